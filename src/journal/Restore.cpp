#include "journal/Restore.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "core/Audit.h"
#include "journal/EntryText.h"
#include "journal/JournaledFarmLibrary.h"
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
// ERROR_DIR_NOT_EMPTY: a key the entry created holds something now.
constexpr LONG kKeyNotEmpty = 145;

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

LONG writeFileBack(System& system, const JournalChange& change) {
    const bool done = change.before.present
                          ? system.writeLines(change.key, KeptLines(change.before))
                          : system.deleteFile(change.key);
    return done ? ERROR_SUCCESS : static_cast<LONG>(system.getLastError());
}

// A key the entry created goes again, but only while it holds nothing: what was put there since
// stays, and the restore says so.
LONG deleteCreatedKey(Registry& registry, HKEY connection, const std::string& path) {
    {
        ScopedKey key(registry);
        const LONG error = registry.openKey(connection, path, KEY_READ, key.handle);
        if (error == ERROR_FILE_NOT_FOUND) {
            return ERROR_SUCCESS;
        }
        if (error != ERROR_SUCCESS) {
            return error;
        }
        char name[256];
        DWORD length = sizeof name;
        DWORD type = 0;
        DWORD size = 0;
        // Anything but "no more items" (a long name too) means something is there.
        const bool holdsValue =
            registry.enumValue(key.handle, 0, name, &length, &type, &size) != ERROR_NO_MORE_ITEMS;
        length = sizeof name;
        if (holdsValue || registry.enumKey(key.handle, 0, name, &length) != ERROR_NO_MORE_ITEMS) {
            return kKeyNotEmpty;
        }
    }
    return registry.deleteKey(connection, path);
}

LONG writeBack(Registry& registry, const JournalChange& change) {
    ScopedKey connection(registry);
    LONG error = registry.connectRegistry(change.machine, change.root, connection.handle);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    if (change.kind == ChangeKind::Key && !change.before.present) {
        return deleteCreatedKey(registry, connection.handle, change.key);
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

// The farm's own object, for a list the farm library keeps; null, with the library's answer in
// error, when it cannot be reached.
std::unique_ptr<FarmObject> openFarm(FarmLibrary& library, HRESULT& error) {
    std::unique_ptr<FarmObject> farm;
    error = library.createFarm(farm);
    if (error == S_OK && farm) {
        error = farm->initialize(ObjectKindFarm);
    }
    if (error != S_OK || !farm) {
        error = error != S_OK ? error : E_FAIL;
        return nullptr;
    }
    return farm;
}

std::string hresultText(HRESULT error) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(error));
    return text;
}

HRESULT writeFarmListBack(FarmLibrary& library, const JournalChange& change) {
    HRESULT error = S_OK;
    const std::unique_ptr<FarmObject> farm = openFarm(library, error);
    return farm ? farm->setCompatiblePrinterDrivers(MultiTextItems(change.before.data)) : error;
}

std::string failedWriting(const std::string& error, const JournalChange& change) {
    return "error " + error + " writing " + DescribeTarget(change);
}

// Puts the controller's configuration back: the exchange file as it was, handed to the
// controller's program. Why it could not be done; empty when it was.
std::string writeControllerBack(const core::AppContext& context, const JournalChange& change,
                                const ControllerImport& controllerImport) {
    System& system = context.platform.system;
    JournalChange handOver = change;
    handOver.before = FileValue(system, change.key);
    handOver.after = change.before;
    const LONG error = writeFileBack(system, change);
    if (error != ERROR_SUCCESS) {
        return failedWriting(std::to_string(error), change);
    }
    return controllerImport(handOver);
}

// Why the change could not be put back; empty when it was.
std::string writeChangeBack(const core::AppContext& context, const JournalChange& change,
                            const ControllerImport& controllerImport) {
    if (change.kind == ChangeKind::ControllerConfig) {
        return writeControllerBack(context, change, controllerImport);
    }
    if (change.kind == ChangeKind::FarmList) {
        const HRESULT error = writeFarmListBack(context.platform.farm, change);
        return error == S_OK ? std::string() : failedWriting(hresultText(error), change);
    }
    const LONG error = change.kind == ChangeKind::File
                           ? writeFileBack(context.platform.system, change)
                           : writeBack(context.platform.registry, change);
    if (error == kKeyNotEmpty) {
        return DescribeTarget(change) + " holds what was put there since, so it stays";
    }
    return error == ERROR_SUCCESS ? std::string() : failedWriting(std::to_string(error), change);
}

// Reads what is there now into step.now; false, with why in step.why, when it cannot be read.
bool readStep(const core::AppContext& context, RestoreStep& step) {
    const JournalChange& change = step.change;
    if (change.kind == ChangeKind::File || change.kind == ChangeKind::ControllerConfig) {
        // The controller holds what it was last handed: the exchange file as the tool left it.
        step.now = FileValue(context.platform.system, change.key);
        return true;
    }
    if (change.kind == ChangeKind::FarmList) {
        HRESULT error = S_OK;
        const std::unique_ptr<FarmObject> farm = openFarm(context.platform.farm, error);
        if (!farm) {
            step.why = "the farm library cannot be reached (error " + hresultText(error) + ")";
            return false;
        }
        step.now = FarmListValue(farm->compatiblePrinterDrivers());
        return true;
    }
    LONG error = 0;
    if (!readNow(context.platform.registry, change, step.now, error)) {
        step.why = "its registry cannot be reached (error " + std::to_string(error) + ")";
        return false;
    }
    return true;
}

bool wanted(const std::vector<std::string>& servers, const std::string& server) {
    return servers.empty() || std::find(servers.begin(), servers.end(), server) != servers.end();
}

}  // namespace

std::vector<RestoreStep> PlanRestore(const core::AppContext& context,
                                     const std::vector<JournalChange>& changes,
                                     const std::vector<std::string>& servers,
                                     const ControllerImport& controllerImport) {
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

    for (RestoreStep& step : steps) {
        if (!step.change.before.kept) {
            step.state = RestoreStep::State::NotRestorable;
            step.why = "its previous content was not kept (" + step.change.before.note + ")";
            continue;
        }
        if (step.change.kind == ChangeKind::ControllerConfig && !controllerImport) {
            step.state = RestoreStep::State::NotRestorable;
            step.why =
                "only the window running on the controller can hand it back to the "
                "controller";
            continue;
        }
        if (!readStep(context, step)) {
            step.state = RestoreStep::State::Unreachable;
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
                            const std::vector<RestoreStep>& steps,
                            const ControllerImport& controllerImport) {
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
        bool farmList = false;
        for (const RestoreStep& step : steps) {
            if (!step.apply || step.change.server != server) {
                continue;
            }
            farmList = step.change.kind == ChangeKind::FarmList;
            const std::string why = writeChangeBack(context, step.change, controllerImport);
            if (!why.empty() && failure.empty()) {
                failure = why;
            }
        }
        if (!failure.empty()) {
            outcome.failed.emplace_back(server, failure);
            continue;
        }
        outcome.restored.push_back(server);
        core::WriteAuditEvent(context,
                              "Changes of journal entry " + std::to_string(entry.id) +
                                  (farmList ? " restored on the farm " : " restored on server ") +
                                  server + "." + "\r\n" + "Entry: " + EntrySummary(entry) + "\r\n" +
                                  "Restored by " + user,
                              EVENTLOG_INFORMATION_TYPE, kAuditEventId);
    }
    return outcome;
}

}  // namespace ombrel::journal
