/*
 * Implements the change journal on one SQLite connection that open makes when first needed and
 * keeps in db_ until the object goes. beginAction inserts an entries row and keeps its id in
 * current_; record adds one changes row under that id; endAction drops the entry again when no
 * change was recorded. depth_ counts nested beginAction calls, so only the outermost pair makes
 * and closes an entry. Every public method locks mutex_ before touching db_, depth_ or current_.
 * Each value is stored as five columns, written by bindValue and read by valueAt, and their order
 * must match the schema and both statements.
 */
#include "journal/SqliteJournal.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <ctime>
#include <system_error>

namespace ombrel::journal {

namespace {

using core::ChangeKind;
using core::JournalChange;
using core::JournalEntry;
using core::JournalValue;

// IF NOT EXISTS lets open run this on every connection, new file or old. The index serves the
// "entry = ?" lookups in serversOf, readEntry and endAction's NOT EXISTS.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS entries(
    id INTEGER PRIMARY KEY,
    at INTEGER NOT NULL,
    user TEXT NOT NULL,
    action TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS changes(
    id INTEGER PRIMARY KEY,
    entry INTEGER NOT NULL REFERENCES entries(id) ON DELETE CASCADE,
    server TEXT NOT NULL,
    machine TEXT NOT NULL,
    kind INTEGER NOT NULL,
    root INTEGER NOT NULL,
    key TEXT NOT NULL,
    name TEXT NOT NULL,
    before_present INTEGER NOT NULL,
    before_type INTEGER NOT NULL,
    before_data BLOB NOT NULL,
    before_kept INTEGER NOT NULL,
    before_note TEXT NOT NULL,
    after_present INTEGER NOT NULL,
    after_type INTEGER NOT NULL,
    after_data BLOB NOT NULL,
    after_kept INTEGER NOT NULL,
    after_note TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS changes_of_entry ON changes(entry);
)";

// Fills five placeholders from first in the column order present, type, data, kept, note: record
// passes 8 for before (8 to 12) and 13 for after (13 to 17).
void bindValue(SQLite::Statement& insert, int first, const JournalValue& value) {
    insert.bind(first, value.present ? 1 : 0);
    insert.bind(first + 1, static_cast<std::int64_t>(value.type));
    // Bound as a blob of exact size, so zero bytes inside a registry value are kept.
    insert.bind(first + 2, value.data.data(), static_cast<int>(value.data.size()));
    insert.bind(first + 3, value.kept ? 1 : 0);
    insert.bind(first + 4, value.note);
}

// Reads the five columns bindValue wrote; readEntry's SELECT puts id in column 0, so before starts
// at 7 and after at 12, one less than the placeholders 8 and 13.
JournalValue valueAt(SQLite::Statement& query, int first) {
    JournalValue value;
    value.present = query.getColumn(first).getInt() != 0;
    value.type = static_cast<platform::DWORD>(query.getColumn(first + 1).getInt64());
    const SQLite::Column data = query.getColumn(first + 2);
    value.data.assign(static_cast<const char*>(data.getBlob()), data.getBytes());
    value.kept = query.getColumn(first + 3).getInt() != 0;
    value.note = query.getColumn(first + 4).getString();
    return value;
}

}  // namespace

SqliteJournal::SqliteJournal(std::filesystem::path file, std::string user)
    : file_(std::move(file)), user_(std::move(user)) {}

SqliteJournal::~SqliteJournal() = default;

// create is false for readers, so viewing the history never makes a file; without OPEN_CREATE a
// missing file throws and is reported in reason.
bool SqliteJournal::open(bool create, std::string& reason) {
    if (db_) {
        return true;
    }
    try {
        if (create) {
            std::error_code error;
            // With an error_code this reports through error instead of throwing, and a folder that
            // already exists is no error.
            std::filesystem::create_directories(file_.parent_path(), error);
            if (error) {
                reason = "The folder " + file_.parent_path().string() +
                         " cannot be made: " + error.message() + ".";
                return false;
            }
        }
        auto db = std::make_unique<SQLite::Database>(
            file_.string(),
            create ? SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE : SQLite::OPEN_READWRITE);
        // The window and the command line may write at the same time.
        db->setBusyTimeout(10000);
        db->exec("PRAGMA journal_mode=WAL");
        // A commit reaches the disk at the next checkpoint: an action on a thousand servers
        // records thousands of changes, and one flush each would cost more than the changes.
        db->exec("PRAGMA synchronous=NORMAL");
        // SQLite leaves foreign keys off on each new connection, so without this the ON DELETE
        // CASCADE in kSchema would not remove an entry's changes.
        db->exec("PRAGMA foreign_keys=ON");
        db->exec(kSchema);
        // db_ is set only after every step succeeded, so a failed open leaves it null and the next
        // call tries again.
        db_ = std::move(db);
        return true;
    } catch (const std::exception& error) {
        reason = "The journal " + file_.string() + " cannot be opened: " + error.what() + ".";
        return false;
    }
}

// A nested call only raises depth_ and shares the outer entry without touching the file. On
// failure depth_ stays 0, so record returns 0 and endAction does nothing.
bool SqliteJournal::beginAction(std::string_view action, std::string& reason) {
    const std::lock_guard lock(mutex_);
    if (depth_ > 0) {
        ++depth_;
        return true;
    }
    if (!open(true, reason)) {
        return false;
    }
    try {
        SQLite::Statement insert(*db_, "INSERT INTO entries(at, user, action) VALUES(?, ?, ?)");
        // Seconds from std::time, stored as a 64-bit integer.
        insert.bind(1, static_cast<std::int64_t>(std::time(nullptr)));
        insert.bind(2, user_);
        insert.bind(3, std::string(action));
        insert.exec();
        current_ = db_->getLastInsertRowid();
    } catch (const std::exception& error) {
        reason = "The journal " + file_.string() + " cannot be written: " + error.what() + ".";
        return false;
    }
    depth_ = 1;
    return true;
}

// Each successful beginAction needs one endAction; calls at depth 0 are ignored. Example: begin,
// begin, end leaves depth 1 and the entry open; the next end reaches 0 and runs the delete.
void SqliteJournal::endAction() {
    const std::lock_guard lock(mutex_);
    if (depth_ == 0 || --depth_ > 0) {
        return;
    }
    // An action that changed nothing (the user said no, every server failed) leaves no entry.
    try {
        // An entry keeps itself only while at least one change row points at it, so forgetting all
        // of its changes also removes it here.
        SQLite::Statement drop(*db_,
                               "DELETE FROM entries WHERE id = ? AND NOT EXISTS "
                               "(SELECT 1 FROM changes WHERE entry = entries.id)");
        drop.bind(1, current_);
        drop.exec();
    } catch (const std::exception&) {
        // An empty entry left behind is harmless: the history shows it without changes.
    }
    current_ = 0;
}

bool SqliteJournal::inAction() const {
    const std::lock_guard lock(mutex_);
    return depth_ > 0;
}

// Gives the new change's row id for a later forget, or 0 when no action is open or the insert
// throws. With no explicit transaction, the insert is committed on its own.
std::int64_t SqliteJournal::record(const JournalChange& change) {
    const std::lock_guard lock(mutex_);
    if (depth_ == 0) {
        return 0;
    }
    try {
        SQLite::Statement insert(
            *db_,
            "INSERT INTO changes(entry, server, machine, kind, root, key, name, before_present, "
            "before_type, before_data, before_kept, before_note, after_present, after_type, "
            "after_data, after_kept, after_note) "
            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        insert.bind(1, current_);
        insert.bind(2, change.server);
        insert.bind(3, change.machine);
        insert.bind(4, static_cast<int>(change.kind));
        // The 64-bit root handle is stored as a signed 64-bit integer and cast back in readEntry.
        insert.bind(5, static_cast<std::int64_t>(change.root));
        insert.bind(6, change.key);
        insert.bind(7, change.name);
        bindValue(insert, 8, change.before);
        bindValue(insert, 13, change.after);
        insert.exec();
        return db_->getLastInsertRowid();
    } catch (const std::exception&) {
        return 0;
    }
}

// Does nothing while the journal has not been opened.
void SqliteJournal::forget(std::int64_t changeId) {
    const std::lock_guard lock(mutex_);
    if (!db_) {
        return;
    }
    try {
        SQLite::Statement drop(*db_, "DELETE FROM changes WHERE id = ?");
        drop.bind(1, changeId);
        drop.exec();
    } catch (const std::exception&) {
        // The change stays recorded: a restore then finds the value as it was and skips it.
    }
}

// Takes no lock: entries and readEntry call it while already holding mutex_, and locking the
// std::mutex again would deadlock. The second ORDER BY term breaks case ties, so "srv2", "SRV1",
// "srv1" come back as SRV1, srv1, srv2.
std::vector<std::string> SqliteJournal::serversOf(std::int64_t entryId) {
    std::vector<std::string> servers;
    SQLite::Statement query(*db_,
                            "SELECT DISTINCT server FROM changes WHERE entry = ? "
                            "ORDER BY server COLLATE NOCASE, server");
    query.bind(1, entryId);
    while (query.executeStep()) {
        servers.push_back(query.getColumn(0).getString());
    }
    return servers;
}

// Newest entry first. A missing file gives an empty list without making one. Servers are filled in
// a second pass, after the first query has finished stepping.
std::vector<JournalEntry> SqliteJournal::entries() {
    const std::lock_guard lock(mutex_);
    std::vector<JournalEntry> result;
    std::string reason;
    if (!std::filesystem::exists(file_) || !open(false, reason)) {
        return result;
    }
    // A journal that another program damaged shows what could be read, never ends the tool.
    try {
        SQLite::Statement query(*db_, "SELECT id, at, user, action FROM entries ORDER BY id DESC");
        while (query.executeStep()) {
            JournalEntry entry;
            entry.id = query.getColumn(0).getInt64();
            entry.at = query.getColumn(1).getInt64();
            entry.user = query.getColumn(2).getString();
            entry.action = query.getColumn(3).getString();
            result.push_back(entry);
        }
        for (JournalEntry& entry : result) {
            entry.servers = serversOf(entry.id);
        }
    } catch (const std::exception&) {
    }
    return result;
}

// False when the file is missing, the id has no entry or reading throws; after a throw, changes
// may hold the rows read before it.
bool SqliteJournal::entry(std::int64_t id, JournalEntry& entry,
                          std::vector<JournalChange>& changes) {
    const std::lock_guard lock(mutex_);
    std::string reason;
    if (!std::filesystem::exists(file_) || !open(false, reason)) {
        return false;
    }
    try {
        return readEntry(id, entry, changes);
    } catch (const std::exception&) {
        return false;
    }
}

// The caller holds mutex_ and catches exceptions.
bool SqliteJournal::readEntry(std::int64_t id, JournalEntry& entry,
                              std::vector<JournalChange>& changes) {
    SQLite::Statement head(*db_, "SELECT at, user, action FROM entries WHERE id = ?");
    head.bind(1, id);
    if (!head.executeStep()) {
        return false;
    }
    entry.id = id;
    entry.at = head.getColumn(0).getInt64();
    entry.user = head.getColumn(1).getString();
    entry.action = head.getColumn(2).getString();
    entry.servers = serversOf(id);
    changes.clear();
    SQLite::Statement query(
        *db_,
        "SELECT id, server, machine, kind, root, key, name, before_present, before_type, "
        "before_data, before_kept, before_note, after_present, after_type, after_data, "
        "after_kept, after_note FROM changes WHERE entry = ? "
        "ORDER BY server COLLATE NOCASE, server, id");
    query.bind(1, id);
    while (query.executeStep()) {
        JournalChange change;
        change.id = query.getColumn(0).getInt64();
        change.server = query.getColumn(1).getString();
        change.machine = query.getColumn(2).getString();
        change.kind = static_cast<ChangeKind>(query.getColumn(3).getInt());
        change.root = static_cast<platform::HKEY>(query.getColumn(4).getInt64());
        change.key = query.getColumn(5).getString();
        change.name = query.getColumn(6).getString();
        change.before = valueAt(query, 7);
        change.after = valueAt(query, 12);
        changes.push_back(change);
    }
    return true;
}

}  // namespace ombrel::journal
