#pragma once

#include <string>

class COvViewDoc;

namespace app {

class CViewerApp;

// $XDG_STATE_HOME/orvanel/recovery: where edited pictures go when the program is ended from outside.
std::string RecoveryFolder();
// Writes every edited picture of the album there, losslessly, replacing what was there; false when
// one could not be written.
bool WriteRecovery(const COvViewDoc& album);
// Deletes what WriteRecovery wrote (a logout that was called off, then a normal end).
void DiscardRecovery();
// At start, when pictures were written aside: "Orvanel was closed with N edited pictures. Restore
// them?". Yes opens the album they came from with them edited again; No or Cancel deletes them. True
// when an album was opened.
bool OfferRecovery(CViewerApp& app);

}  // namespace app
