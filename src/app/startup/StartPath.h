#pragma once

#include <QString>

class COvViewDoc;

namespace app {

// What a picture path given at start (command line, hand-over, drop) names.
// Denied: it, or a folder on the way to it, cannot be read (not the same as not being there).
enum class StartPathKind { Missing, Denied, Folder, Picture };
StartPathKind ClassifyStartPath(const QString& devicePath);

// Fills a new album from a start path: a folder's pictures (without its sub-folders), or the
// pictures of a picture's folder with that one current. A picture whose type the folder scan does
// not take (a TGA, say) still joins, at the end. Returns the index to show.
int FillAlbumFromStartPath(COvViewDoc& album, const QString& devicePath, StartPathKind kind);

// "PATH\nThis file or folder does not exist.", or for Denied that it cannot be read, under the
// program's name.
void ShowStartPathMissing(const QString& devicePath, StartPathKind kind = StartPathKind::Missing);

}  // namespace app
