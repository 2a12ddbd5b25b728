#pragma once

#include <QJsonObject>

class Image;

namespace app {

class CMainFrame;

// The thumbnails grid's scroll, the organizer list's rows, headings and panel, as `state` gives them.
// Geometry is in the pixels of the view that holds it.
void AddListViewState(QJsonObject& state, const CMainFrame* frame);

// `view`: which view shows, and the grid's columns, cell pitch and thumbnail size.
void AddShownViewState(QJsonObject& state, const CMainFrame* frame);

// A picture's size, thumbnail and texts.
void AddPictureDetails(QJsonObject& picture, const Image& record);

}  // namespace app
