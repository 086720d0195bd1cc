#pragma once
// The journal of changes: before the tool changes a value, a key or a file on a server or on
// the local machine, it records what was there and what it writes, under the user's action,
// so that an administrator can see what changed and put it back. Every change happens inside
// an action (one press of a button, one command of the command line); an action on several
// servers is one entry of the journal with the changes of each server.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WinTypes.h"

namespace ombrel::core {

// One side of a change: what was there, or what was written.
struct JournalValue {
    bool present = false;      // false: the value, key or file was absent
    platform::DWORD type = 0;  // the registry type of a value
    std::string data;          // a value's bytes; a file's bytes when kept
    bool kept = true;          // false for a file too large to keep: only note describes it
    std::string note;          // a file's size and date when its bytes were not kept; the
                               // word a controller's configuration holds
    bool operator==(const JournalValue&) const = default;
};

enum class ChangeKind {
    Value,
    Key,
    File,
    // A list the farm library keeps for the whole farm (the fallback exclusion list): key is
    // the list's name, the data its entries, each ended by a zero as in a REG_MULTI_SZ.
    FarmList,
    // The Pellion controller's configuration, as the tool hands it to the controller's own
    // program in the exchange file: key is the file's path, the data its lines.
    ControllerConfig,
};

struct JournalChange {
    std::int64_t id = 0;
    std::string server;   // the computer's name as the administrator knows it; the farm's
                          // name for a list of the farm
    std::string machine;  // as the registry was reached: "" for the local machine
    ChangeKind kind = ChangeKind::Value;
    platform::HKEY root = 0;  // the hive of a value or key
    std::string key;          // the key's path; a file's path
    std::string name;         // the value's name
    JournalValue before;
    JournalValue after;
};

struct JournalEntry {
    std::int64_t id = 0;
    std::int64_t at = 0;  // seconds since 1970-01-01 00:00 UTC
    std::string user;
    std::string action;
    // By name: the workers of the command line change several servers at once, and the
    // journal lists them the same way however their changes fell in time.
    std::vector<std::string> servers;
};

class ChangeJournal {
  public:
    virtual ~ChangeJournal() = default;

    // Starts an action; an action begun inside another belongs to the outer one. False, with
    // why in reason, when the journal cannot be written: then nothing may be changed.
    virtual bool beginAction(std::string_view action, std::string& reason) = 0;
    virtual void endAction() = 0;
    virtual bool inAction() const = 0;

    // Records a change of the current action before it is made; 0 when it cannot be
    // recorded, and then the change must not be made.
    virtual std::int64_t record(const JournalChange& change) = 0;
    // A recorded change that did not happen after all.
    virtual void forget(std::int64_t changeId) = 0;

    // The entries, newest first.
    virtual std::vector<JournalEntry> entries() = 0;
    // One entry's changes server by server, in the servers' order, each server's in the order
    // they were made; false when there is no such entry.
    virtual bool entry(std::int64_t id, JournalEntry& entry,
                       std::vector<JournalChange>& changes) = 0;
};

}  // namespace ombrel::core
