#pragma once
// Putting back what an entry of the journal of changes overwrote or deleted: each value as it
// was before the entry, written through the tool's registry, so the restore is itself
// journaled and audited like any change. What changed again since the entry is not
// overwritten without the caller's say.

#include <functional>
#include <string>
#include <vector>

#include "core/AppContext.h"
#include "core/ChangeJournal.h"

namespace ombrel::journal {

struct RestoreStep {
    enum class State {
        Ready,          // the entry's value is still there: it is put back
        Changed,        // changed since the entry: put back only when the caller says so
        AlreadyBack,    // it already is as it was before the entry
        Unreachable,    // the server's registry, or the farm library, cannot be reached
        NotRestorable,  // the journal did not keep what was there
    };
    core::JournalChange change;  // before: as it was before the entry; after: as it left it
    core::JournalValue now;
    State state = State::Ready;
    std::string why;     // for Unreachable and NotRestorable
    bool apply = false;  // Ready steps start applied; the caller decides on Changed ones
};

// Hands the exchange file just put back (handOver.key) to the Pellion controller's own program,
// which alone can change the controller's configuration; handOver says what the controller
// held and what it is handed, for the journal. Empty when it was handed over, else why not.
// Only the window running on a controller has one; without it a change of the controller's
// configuration cannot be put back.
using ControllerImport = std::function<std::string(const core::JournalChange& handOver)>;

// The steps to put back the entry's changes on the given servers (every server of the entry
// when none are given), newest change first; one step for each value however often the entry
// changed it.
std::vector<RestoreStep> PlanRestore(const core::AppContext& context,
                                     const std::vector<core::JournalChange>& changes,
                                     const std::vector<std::string>& servers,
                                     const ControllerImport& controllerImport = {});

struct RestoreOutcome {
    std::vector<std::string> restored;                        // servers, in the entry's order
    std::vector<std::pair<std::string, std::string>> failed;  // server, why
};

// Writes the steps marked apply, server by server, and writes an audit record for each server
// restored. The caller has begun the action in the journal.
RestoreOutcome ApplyRestore(const core::AppContext& context, const core::JournalEntry& entry,
                            const std::vector<RestoreStep>& steps,
                            const ControllerImport& controllerImport = {});

}  // namespace ombrel::journal
