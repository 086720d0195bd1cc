#pragma once
// The controller branch of a save: FlagsToSave into the exchange file, the file imported back
// by PortZRPSetDefaults.exe, the audit record and the closing message.

#include <string>

#include "controller/XMLFileHandling.h"
#include "core/AppContext.h"
#include "core/ChangeJournal.h"

namespace ombrel::controller {

// A save is reported as done, and audited, only when the file was written and the program
// was started; otherwise the closing message says what failed and nothing is recorded.
void SaveControllerFlags(core::AppContext& context, XMLFileHandling& xml);

// Hands the exchange file a restore put back (handOver.key) to PortZRPSetDefaults.exe, as a
// save does, the hand-over journaled first like a save's: empty when the program was started,
// else why not.
std::string HandBackConfiguration(core::AppContext& context, const core::JournalChange& handOver);

}  // namespace ombrel::controller
