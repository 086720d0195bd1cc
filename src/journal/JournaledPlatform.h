#pragma once
// A platform whose writes are recorded in the journal of changes before they are made.

#include <string>

#include "core/ChangeJournal.h"
#include "journal/JournaledFarmLibrary.h"
#include "journal/JournaledFiles.h"
#include "journal/JournaledRegistry.h"
#include "platform/Platform.h"

namespace ombrel::journal {

class JournaledPlatform {
  public:
    JournaledPlatform(platform::Platform inner, core::ChangeJournal& journal);
    // The inner platform's services, with the writes journaled. Valid while this lives.
    platform::Platform platform();

  private:
    platform::Platform inner_;
    JournaledRegistry registry_;
    JournaledFiles files_;
    JournaledFarmLibrary farm_;
};

// Who the journal says made the changes: the user the platform's system runs the tool for.
std::string JournalUser(platform::System& system);

}  // namespace ombrel::journal
