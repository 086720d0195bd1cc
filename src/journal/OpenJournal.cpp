/*
 * Gives a ChangeJournal kept by SqliteJournal in the given file for the given user.
 */
#include "journal/OpenJournal.h"

#include "journal/SqliteJournal.h"

namespace ombrel::journal {

std::unique_ptr<core::ChangeJournal> OpenJournal(const std::filesystem::path& file,
                                                 const std::string& user) {
    return std::make_unique<SqliteJournal>(file, user);
}

}  // namespace ombrel::journal
