#pragma once

#include <QMimeData>
#include <memory>
#include <vector>

class COvViewDoc;

// What dragging pictures out of a view gives another program: their files as a text/uri-list, for a
// copy. Pictures whose device path has no host form are left out; null when none is left.
std::unique_ptr<QMimeData> PictureDragData(const COvViewDoc& album, const std::vector<int>& pictures);
