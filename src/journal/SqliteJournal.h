#pragma once
// The journal of changes in an SQLite file of the user's own, one file per farm. The file is
// opened when first needed; an entry is made when an action begins, so a journal that cannot
// be written refuses the action before anything changes, and each change is committed as it
// is recorded, so a change cut short still leaves what it overwrote. Several programs may use
// the file at once, and every thread of one program may record through one object.

#include <filesystem>
#include <memory>
#include <mutex>

#include "core/ChangeJournal.h"

namespace SQLite {
class Database;
}

namespace ombrel::journal {

class SqliteJournal : public core::ChangeJournal {
  public:
    // user names who makes the changes.
    SqliteJournal(std::filesystem::path file, std::string user);
    ~SqliteJournal() override;

    bool beginAction(std::string_view action, std::string& reason) override;
    void endAction() override;
    bool inAction() const override;
    std::int64_t record(const core::JournalChange& change) override;
    void forget(std::int64_t changeId) override;
    std::vector<core::JournalEntry> entries() override;
    bool entry(std::int64_t id, core::JournalEntry& entry,
               std::vector<core::JournalChange>& changes) override;

    const std::filesystem::path& file() const { return file_; }

  private:
    // Opens the file, making it and its folder when create is set; false with why in reason.
    bool open(bool create, std::string& reason);
    std::vector<std::string> serversOf(std::int64_t entryId);
    bool readEntry(std::int64_t id, core::JournalEntry& entry,
                   std::vector<core::JournalChange>& changes);

    const std::filesystem::path file_;
    const std::string user_;
    mutable std::mutex mutex_;
    std::unique_ptr<SQLite::Database> db_;
    int depth_ = 0;
    std::int64_t current_ = 0;
};

}  // namespace ombrel::journal
