#pragma once
// Where the journal of changes of the farm that this Windows machine belongs to is kept: the
// user's local application data folder, one file for each farm, named after the farm.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "journal/OpenJournal.h"
#include "platform/FarmLibrary.h"

namespace ombrel {

inline std::filesystem::path win32FarmJournal(platform::FarmLibrary& library) {
    const char* localAppData = std::getenv("LOCALAPPDATA");
    std::string farm = "farm";
    std::unique_ptr<platform::FarmObject> object;
    if (library.createFarm(object) == platform::S_OK && object &&
        object->initialize(platform::ObjectKindFarm) == platform::S_OK) {
        farm = object->farmName();
    }
    const std::filesystem::path base(localAppData != nullptr ? localAppData : ".");
    return journal::JournalFile(base / "Ombrel Printing Tool", farm);
}

}  // namespace ombrel
