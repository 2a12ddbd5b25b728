#pragma once

#include <QStringList>

class COvViewDoc;

namespace app {

class CViewerApp;

// Files and folders dropped on a desktop's window join the album: each folder's pictures (not its
// sub-folders) and each picture, the first of them made current. An album file among them is opened
// instead, as naming it on the command line would.
void JoinDroppedPaths(CViewerApp& app, COvViewDoc& album, const QStringList& hostPaths);

}  // namespace app
