/*
 * Wraps the registry so that each write made during a journal action is first recorded with what
 * it replaces. Handles from connect, open and create are mapped in handles_ to a Where (machine,
 * hive, path, access), which is how a later write learns which key it touches; closeKey drops the
 * mapping. setValue and deleteValue read the current value and record it through writeRecorded.
 * createKey records each key level it will make, and deleteKey records every value of a key
 * without subkeys and then the key itself. Recorded ids are forgotten when the underlying write
 * fails.
 */
#include "journal/JournaledRegistry.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace ombrel::journal {

using namespace ombrel::platform;
using core::ChangeKind;
using core::JournalChange;
using core::JournalValue;

namespace {

bool isPredefined(HKEY key) {
    // Only these three roots resolve without a handle entry.
    return key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE || key == HKEY_USERS;
}

std::string joined(const std::string& path, std::string_view subKey) {
    // Leading backslashes are dropped and one backslash joins the parts: joined("Software",
    // "\Ombrel") gives Software\Ombrel, and an empty side leaves the other unchanged.
    while (!subKey.empty() && subKey.front() == '\\') {
        subKey.remove_prefix(1);
    }
    if (path.empty()) {
        return std::string(subKey);
    }
    return subKey.empty() ? path : path + "\\" + std::string(subKey);
}

JournalValue absent() {
    return JournalValue{};
}

}  // namespace

JournaledRegistry::Where JournaledRegistry::whereOf(HKEY key) const {
    if (const auto found = handles_.find(key); found != handles_.end()) {
        return found->second;
    }
    if (isPredefined(key)) {
        return Where{"", key, "", KEY_ALL_ACCESS};
    }
    // An unknown handle gets root 0 and access 0, so current reopens it for reading before
    // querying.
    return Where{};
}

JournalChange JournaledRegistry::changeAt(const Where& where, ChangeKind kind) const {
    JournalChange change;
    change.server = where.machine.empty() ? localName_ : where.machine;
    change.machine = where.machine;
    change.kind = kind;
    change.root = where.root;
    change.key = where.path;
    return change;
}

LONG JournaledRegistry::connectRegistry(std::string_view machine, HKEY root, HKEY& result) {
    const LONG error = registry_.connectRegistry(machine, root, result);
    if (error == ERROR_SUCCESS) {
        // A remote root keeps its machine name, so keys opened under it carry that name into their
        // changes.
        handles_[result] = Where{std::string(machine), root, "", KEY_ALL_ACCESS};
    }
    return error;
}

std::string JournaledRegistry::keyId(const Where& where) {
    // Key names are compared without regard to case.
    std::string path = where.path;
    std::transform(path.begin(), path.end(), path.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Machine, hive number and lower-cased path are joined by newlines, so Software\X and
    // SOFTWARE\x on one machine share an id.
    return where.machine + '\n' + std::to_string(where.root) + '\n' + path;
}

LONG JournaledRegistry::opened(LONG error, HKEY key, std::string_view subKey, DWORD access,
                               HKEY result) {
    if (error == ERROR_SUCCESS) {
        const Where where = whereOf(key);
        const Where reached{where.machine, where.root, joined(where.path, subKey), access};
        // The new handle takes machine and hive from its parent's Where, and the key counts as
        // existing from then on.
        handles_[result] = reached;
        knownKeys_.insert(keyId(reached));
    }
    return error;
}

LONG JournaledRegistry::createKey(HKEY key, std::string_view subKey, DWORD access, HKEY& result) {
    std::vector<std::int64_t> recorded;
    if (journal_.inAction()) {
        // Levels are recorded before the create is tried; a refusal leaves nothing recorded and
        // nothing created.
        const LONG refused = recordCreatedKeys(key, subKey, recorded);
        if (refused != ERROR_SUCCESS) {
            return refused;
        }
    }
    const LONG error = registry_.createKey(key, subKey, access, result);
    if (error != ERROR_SUCCESS) {
        for (const std::int64_t id : recorded) {
            journal_.forget(id);
        }
    }
    return opened(error, key, subKey, access, result);
}

LONG JournaledRegistry::recordCreatedKeys(HKEY key, std::string_view subKey,
                                          std::vector<std::int64_t>& recorded) {
    // A key that opens is not created. Only a missing one costs a look at each level.
    const Where parent = whereOf(key);
    // A level is missing only when knownKeys_ lacks it and a read open reports
    // ERROR_FILE_NOT_FOUND; any other result, an access error included, counts as existing and is
    // cached.
    const auto missing = [&](std::string_view path) {
        const std::string id =
            keyId(Where{parent.machine, parent.root, joined(parent.path, path), KEY_READ});
        if (knownKeys_.count(id) != 0) {
            return false;
        }
        HKEY probe = 0;
        if (registry_.openKey(key, path, KEY_READ, probe) != ERROR_FILE_NOT_FOUND) {
            if (probe != 0) {
                registry_.closeKey(probe);
            }
            knownKeys_.insert(id);
            return false;
        }
        return true;
    };
    if (!missing(subKey)) {
        return ERROR_SUCCESS;
    }
    // The path of each level, outermost first.
    std::vector<std::string> levels;
    std::size_t start = 0;
    // Each backslash-separated part extends the previous level, with empty parts skipped: A\B\C
    // gives A, A\B, A\B\C.
    while (start <= subKey.size()) {
        const std::size_t end = std::min(subKey.find('\\', start), subKey.size());
        if (end > start) {
            const std::string_view level = subKey.substr(start, end - start);
            levels.push_back(levels.empty() ? std::string(level)
                                            : levels.back() + "\\" + std::string(level));
        }
        start = end + 1;
    }
    // Below the first missing level every level is missing, the deepest one known already.
    // Recorded outermost first, so a restore that walks the changes backwards deletes the
    // innermost first.
    bool creating = false;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Levels are probed from the outermost up to the first missing one, and every level from
        // there on is recorded as created; the last level, the full path already found missing, is
        // not probed again.
        if (!creating && i + 1 < levels.size() && !missing(levels[i])) {
            continue;
        }
        creating = true;
        JournalChange change =
            changeAt(Where{parent.machine, parent.root, joined(parent.path, levels[i]), KEY_READ},
                     ChangeKind::Key);
        change.after.present = true;
        const std::int64_t id = journal_.record(change);
        if (id == 0) {
            for (const std::int64_t done : recorded) {
                journal_.forget(done);
            }
            recorded.clear();
            // The levels already recorded are forgotten and the list is cleared, so createKey has
            // nothing left to forget.
            return ERROR_WRITE_FAULT;
        }
        recorded.push_back(id);
    }
    return ERROR_SUCCESS;
}

LONG JournaledRegistry::openKey(HKEY key, std::string_view subKey, DWORD access, HKEY& result) {
    const LONG error = registry_.openKey(key, subKey, access, result);
    return opened(error, key, subKey, access, result);
}

LONG JournaledRegistry::closeKey(HKEY key) {
    handles_.erase(key);
    return registry_.closeKey(key);
}

JournalValue JournaledRegistry::currentThrough(HKEY readable, std::string_view name) {
    // Most values fit the first buffer, which spares a round trip for the size.
    std::vector<BYTE> data(1024);
    DWORD type = 0;
    auto size = static_cast<DWORD>(data.size());
    LONG error = registry_.queryValue(readable, name, &type, data.data(), &size);
    // ERROR_MORE_DATA leaves the needed size in size, so the buffer grows once and the query is
    // repeated.
    if (error == ERROR_MORE_DATA) {
        data.resize(size);
        error = registry_.queryValue(readable, name, &type, data.data(), &size);
    }
    if (error != ERROR_SUCCESS) {
        return absent();
    }
    JournalValue value;
    value.present = true;
    value.type = type;
    value.data.assign(reinterpret_cast<const char*>(data.data()), size);
    return value;
}

JournalValue JournaledRegistry::current(HKEY key, const Where& where, std::string_view name) {
    if ((where.access & KEY_QUERY_VALUE) != 0) {
        return currentThrough(key, name);
    }
    // A key opened for writing only cannot be read through: the same key is opened again.
    HKEY readable = 0;
    if (registry_.openKey(key, "", KEY_READ, readable) != ERROR_SUCCESS) {
        return absent();
    }
    JournalValue value = currentThrough(readable, name);
    registry_.closeKey(readable);
    return value;
}

LONG JournaledRegistry::writeRecorded(const JournalChange& change,
                                      const std::function<LONG()>& write) {
    const std::int64_t id = journal_.record(change);
    // An id of 0 is the journal's refusal, and the write is then not attempted.
    if (id == 0) {
        return ERROR_WRITE_FAULT;
    }
    const LONG error = write();
    if (error != ERROR_SUCCESS) {
        journal_.forget(id);
    }
    return error;
}

LONG JournaledRegistry::setValue(HKEY key, std::string_view name, DWORD type, const BYTE* data,
                                 DWORD size) {
    const auto write = [&] { return registry_.setValue(key, name, type, data, size); };
    if (!journal_.inAction()) {
        return write();
    }
    const Where where = whereOf(key);
    JournalChange change = changeAt(where, ChangeKind::Value);
    change.name = std::string(name);
    change.before = current(key, where, name);
    change.after.present = true;
    change.after.type = type;
    // A null data pointer is recorded as empty data, whatever size says.
    change.after.data.assign(reinterpret_cast<const char*>(data), data != nullptr ? size : 0);
    if (change.before == change.after) {
        return write();  // a save writes every value; one it leaves as it was is no change
    }
    return writeRecorded(change, write);
}

LONG JournaledRegistry::deleteValue(HKEY key, std::string_view name) {
    const auto write = [&] { return registry_.deleteValue(key, name); };
    if (!journal_.inAction()) {
        return write();
    }
    const Where where = whereOf(key);
    JournalChange change = changeAt(where, ChangeKind::Value);
    change.name = std::string(name);
    change.before = current(key, where, name);
    if (!change.before.present) {
        return write();  // nothing there to lose
    }
    return writeRecorded(change, write);
}

LONG JournaledRegistry::deleteKey(HKEY key, std::string_view subKey) {
    const Where parent = whereOf(key);
    // The key leaves knownKeys_ whether or not an action is running, so a later create probes it
    // again.
    knownKeys_.erase(keyId(Where{parent.machine, parent.root, joined(parent.path, subKey), 0}));
    const auto write = [&] { return registry_.deleteKey(key, subKey); };
    if (!journal_.inAction()) {
        return write();
    }
    HKEY doomed = 0;
    if (registry_.openKey(key, subKey, KEY_READ, doomed) != ERROR_SUCCESS) {
        return write();  // no such key: the delete fails as it would
    }
    const Where where{parent.machine, parent.root, joined(parent.path, subKey), KEY_READ};
    std::vector<JournalChange> changes;
    // 16384 fits the registry's longest value name, 16383 characters, plus its terminator.
    std::vector<char> name(16384);
    bool hasSubkeys = false;
    {
        auto length = static_cast<DWORD>(name.size());
        // Asking for subkey 0 is enough to learn whether any exist; when one does, the value loop
        // does not run.
        hasSubkeys = registry_.enumKey(doomed, 0, name.data(), &length) == ERROR_SUCCESS;
    }
    // Values are enumerated by index until enumValue fails, and each is read in full through the
    // open key.
    for (DWORD index = 0; !hasSubkeys; ++index) {
        auto length = static_cast<DWORD>(name.size());
        DWORD type = 0;
        DWORD size = 0;
        if (registry_.enumValue(doomed, index, name.data(), &length, &type, &size) !=
            ERROR_SUCCESS) {
            break;
        }
        JournalChange change = changeAt(where, ChangeKind::Value);
        change.name.assign(name.data(), length);
        change.before = currentThrough(doomed, change.name);
        changes.push_back(change);
    }
    registry_.closeKey(doomed);
    if (hasSubkeys) {
        return write();  // refused: a key with subkeys is not deleted
    }
    // The key itself last, so a restore that walks the changes backwards makes it first.
    JournalChange keyChange = changeAt(where, ChangeKind::Key);
    keyChange.before.present = true;
    changes.push_back(keyChange);

    std::vector<std::int64_t> recorded;
    // The values are recorded before the key; a failed record forgets those already in, and the
    // key is left untouched.
    for (const JournalChange& change : changes) {
        const std::int64_t id = journal_.record(change);
        if (id == 0) {
            for (const std::int64_t done : recorded) {
                journal_.forget(done);
            }
            return ERROR_WRITE_FAULT;
        }
        recorded.push_back(id);
    }
    const LONG error = write();
    if (error != ERROR_SUCCESS) {
        for (const std::int64_t done : recorded) {
            journal_.forget(done);
        }
    }
    return error;
}

}  // namespace ombrel::journal
