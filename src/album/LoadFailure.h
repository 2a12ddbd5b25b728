#pragma once

#include <QString>

class Image;

// What the user learns of a picture that did not decode. Decodes run on worker threads too, which only
// leave the cause on the record; these run on the interface thread.

// The cause as a sentence in the program's language; empty for a record that is not known to fail.
QString LoadFailureText(const Image& picture);
// The same in a few words, for a line with little room ("Access denied").
QString LoadFailureShortText(const Image& picture);

// The message box that tells a picture too large to be held, the one failure a box has always told.
// Nothing for any other cause: the view says why.
void ShowLoadFailure(const Image& picture);

// For a picture marked missing by a look at its folder (no decode said why): whether its file is gone
// or cannot be read, asked of the file once, so the view does not call a refused file missing.
void NoteWhyMissing(Image& picture);
