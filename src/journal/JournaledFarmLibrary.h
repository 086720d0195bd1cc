#pragma once
// The farm library with the tool's change of the farm's fallback exclusion list recorded in
// the journal of changes before it is stored: the list as it was and as it is stored. Outside
// an action the calls only pass on; a change that cannot be recorded is not made.

#include <memory>
#include <string>
#include <vector>

#include "core/ChangeJournal.h"
#include "platform/FarmLibrary.h"

namespace ombrel::journal {

// The name the journal gives the farm's exclusion list, as the library names it.
inline constexpr const char* kExclusionListName = "CompatiblePrinterDrivers";

class JournaledFarmLibrary : public platform::FarmLibrary {
  public:
    JournaledFarmLibrary(platform::FarmLibrary& library, core::ChangeJournal& journal)
        : library_(library), journal_(journal) {}

    platform::HRESULT createFarm(std::unique_ptr<platform::FarmObject>& object) override;
    platform::HRESULT createServer(std::unique_ptr<platform::ServerObject>& object) override {
        return library_.createServer(object);
    }
    platform::HRESULT createSession(std::unique_ptr<platform::SessionObject>& object) override {
        return library_.createSession(object);
    }

  private:
    platform::FarmLibrary& library_;
    core::ChangeJournal& journal_;
};

// A list of driver names as the journal keeps it: a REG_MULTI_SZ, read back with
// MultiTextItems.
core::JournalValue FarmListValue(const std::vector<std::string>& names);

}  // namespace ombrel::journal
