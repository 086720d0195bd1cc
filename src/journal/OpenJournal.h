#pragma once
// The journal of changes kept in file for user.

#include <filesystem>
#include <memory>
#include <string>

#include "core/ChangeJournal.h"

namespace ombrel::journal {

// Opens nothing yet: the file is made when the first action begins.
std::unique_ptr<core::ChangeJournal> OpenJournal(const std::filesystem::path& file,
                                                 const std::string& user);

// The file of a farm's journal in the user's data folder: farmKey names the farm, and is made
// fit for a file name.
std::filesystem::path JournalFile(const std::filesystem::path& dataFolder,
                                  const std::string& farmKey);

}  // namespace ombrel::journal
