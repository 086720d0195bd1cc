#include "journal/Restore.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "core/Audit.h"
#include "journal/EntryText.h"
#include "journal/JournaledFiles.h"
#include "platform/CodePage.h"
#include "platform/EventLog.h"
#include "platform/ScopedKey.h"

namespace ombrel::journal {

using namespace ombrel::platform;
using core::ChangeKind;
using core::JournalChange;
using core::JournalValue;

namespace {

// The audit records of a restore share the number of the save's records: both change the
// servers' printing settings.
constexpr DWORD kAuditEventId = 1001;

bool sameContent(const JournalValue& a, const JournalValue& b) {
    // A file known only by its size and date (a copied driver file) is compared by presence.
    if (!a.present || !b.present || !a.kept || !b.kept) {
        return a.present == b.present;
    }
    return a.type == b.type && a.data == b.data;
}

// Reading what is there now: false when the registry of the change's machine cannot be
// reached, with the error in error.
bool readNow(Registry& registry, const JournalChange& change, JournalValue& now, LONG& error) {
    ScopedKey connection(registry);
    error = registry.connectRegistry(change.machine, change.root, connection.handle);
    if (error != ERROR_SUCCESS) {
        return false;
    }
    ScopedKey key(registry);
    now = JournalValue{};
    if (registry.openKey(connection.handle, change.key, KEY_READ, key.handle) != ERROR_SUCCESS) {
        return true;  // no key, so no value either
    }
    if (change.kind == ChangeKind::Key) {
        now.present = true;
        return true;
    }
    DWORD type = 0;
    DWORD size = 0;
    if (registry.queryValue(key.handle, change.name, &type, nullptr, &size) != ERROR_SUCCESS) {
        return true;
    }
    std::string data(size, '\0');
    if (registry.queryValue(key.handle, change.name, &type, reinterpret_cast<BYTE*>(data.data()),
                            &size) != ERROR_SUCCESS) {
        return true;
    }
    data.resize(size);
    now.present = true;
    now.type = type;
    now.data = data;
    return true;
}

// A text file as the journal keeps it: its lines joined by CR LF.
JournalValue fileNow(System& system, const std::string& path) {
    JournalValue now;
    std::vector<std::string> lines;
    if (system.getFileAttributes(path) == INVALID_FILE_ATTRIBUTES) {
        return now;
    }
    now.present = true;
    if (!system.readLines(path, lines, kKeptBytes)) {
        now.kept = false;
        return now;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        now.data += (i == 0 ? "" : "\r\n") + lines[i];
    }
    return now;
}

LONG writeFileBack(System& system, const JournalChange& change) {
    const bool done = change.before.present
                          ? system.writeLines(change.key, KeptLines(change.before))
                          : system.deleteFile(change.key);
    return done ? ERROR_SUCCESS : static_cast<LONG>(system.getLastError());
}

LONG writeBack(Registry& registry, const JournalChange& change) {
    ScopedKey connection(registry);
    LONG error = registry.connectRegistry(change.machine, change.root, connection.handle);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    ScopedKey key(registry);
    if (change.kind == ChangeKind::Key || change.before.present) {
        error = registry.createKey(connection.handle, change.key, KEY_ALL_ACCESS, key.handle);
        if (error != ERROR_SUCCESS || change.kind == ChangeKind::Key) {
            return error;
        }
        return registry.setValue(key.handle, change.name, change.before.type,
                                 reinterpret_cast<const BYTE*>(change.before.data.data()),
                                 static_cast<DWORD>(change.before.data.size()));
    }
    error = registry.openKey(connection.handle, change.key, KEY_ALL_ACCESS, key.handle);
    if (error == ERROR_FILE_NOT_FOUND) {
        return ERROR_SUCCESS;  // the key is gone, and the value with it
    }
    if (error != ERROR_SUCCESS) {
        return error;
    }
    error = registry.deleteValue(key.handle, change.name);
    return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

bool wanted(const std::vector<std::string>& servers, const std::string& server) {
    return servers.empty() || std::find(servers.begin(), servers.end(), server) != servers.end();
}

}  // namespace

std::vector<RestoreStep> PlanRestore(const core::AppContext& context,
                                     const std::vector<JournalChange>& changes,
                                     const std::vector<std::string>& servers) {
    // One step for each target: as it was before its first change, as its last change left it.
    using Target = std::tuple<std::string, std::string, int, HKEY, std::string, std::string>;
    std::map<Target, std::size_t> seen;
    std::vector<RestoreStep> steps;
    for (const JournalChange& change : changes) {
        if (!wanted(servers, change.server)) {
            continue;
        }
        const Target target{change.server, change.machine, static_cast<int>(change.kind),
                            change.root,   change.key,     change.name};
        if (const auto found = seen.find(target); found != seen.end()) {
            steps[found->second].change.after = change.after;
            continue;
        }
        seen.emplace(target, steps.size());
        RestoreStep step;
        step.change = change;
        steps.push_back(step);
    }
    std::reverse(steps.begin(), steps.end());

    Registry& registry = context.platform.registry;
    for (RestoreStep& step : steps) {
        if (!step.change.before.kept) {
            step.state = RestoreStep::State::NotRestorable;
            step.why = "its previous content was not kept (" + step.change.before.note + ")";
            continue;
        }
        LONG error = 0;
        const bool read = step.change.kind == ChangeKind::File
                              ? (step.now = fileNow(context.platform.system, step.change.key), true)
                              : readNow(registry, step.change, step.now, error);
        if (!read) {
            step.state = RestoreStep::State::Unreachable;
            step.why = "its registry cannot be reached (error " + std::to_string(error) + ")";
        } else if (sameContent(step.now, step.change.before)) {
            step.state = RestoreStep::State::AlreadyBack;
        } else if (sameContent(step.now, step.change.after)) {
            step.state = RestoreStep::State::Ready;
            step.apply = true;
        } else {
            step.state = RestoreStep::State::Changed;
        }
    }
    return steps;
}

RestoreOutcome ApplyRestore(const core::AppContext& context, const core::JournalEntry& entry,
                            const std::vector<RestoreStep>& steps) {
    // Server by server, in the entry's order.
    std::vector<std::string> servers;
    for (const std::string& server : entry.servers) {
        if (std::any_of(steps.begin(), steps.end(), [&server](const RestoreStep& step) {
                return step.apply && step.change.server == server;
            })) {
            servers.push_back(server);
        }
    }
    const std::string user = fromAnsi(context.platform.system.environmentVariable("username"));
    RestoreOutcome outcome;
    for (const std::string& server : servers) {
        std::string failure;
        for (const RestoreStep& step : steps) {
            if (!step.apply || step.change.server != server) {
                continue;
            }
            const LONG error = step.change.kind == ChangeKind::File
                                   ? writeFileBack(context.platform.system, step.change)
                                   : writeBack(context.platform.registry, step.change);
            if (error != ERROR_SUCCESS && failure.empty()) {
                failure =
                    "error " + std::to_string(error) + " writing " + DescribeTarget(step.change);
            }
        }
        if (!failure.empty()) {
            outcome.failed.emplace_back(server, failure);
            continue;
        }
        outcome.restored.push_back(server);
        core::WriteAuditEvent(context,
                              "Changes of journal entry " + std::to_string(entry.id) +
                                  " restored on server " + server + "." + "\r\n" +
                                  "Entry: " + EntrySummary(entry) + "\r\n" + "Restored by " + user,
                              EVENTLOG_INFORMATION_TYPE, kAuditEventId);
    }
    return outcome;
}

}  // namespace ombrel::journal
