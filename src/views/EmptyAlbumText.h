#pragma once

#include <QString>

class COvViewDoc;

// What a view says that has no picture to show: "No Picture Files", or, when View > Show Only Rated
// set every picture aside, that none has so many stars and how many the album holds.
QString EmptyAlbumText(const COvViewDoc* album);

// Only the second case: empty for an album without pictures, where a view keeps its own look.
QString NoneRatedText(const COvViewDoc* album);
