#pragma once

#include <QMimeData>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class COvViewDoc;
class QWidget;

// What dragging pictures out of a view gives another program: their files as a text/uri-list, for a
// copy. Pictures whose device path has no host form are left out; null when none is left.
std::unique_ptr<QMimeData> PictureDragData(const COvViewDoc& album, const std::vector<int>& pictures);

// The pictures a drag from `pressed` takes: every selected one when `pressed` is among them, else
// `pressed` alone.
std::vector<int> DraggedPictures(int count, int pressed, const std::function<bool(int)>& isSelected);

// Drags the pictures' files out of `source` for a copy; nothing when none has a host file.
void DragPicturesOut(QWidget* source, const COvViewDoc& album, const std::vector<int>& pictures);

// The files the last drag out gave, for the scripted state.
const QStringList& LastDraggedFiles();
