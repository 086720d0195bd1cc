#pragma once
// The tool's context on a fresh simulated farm with two servers, its writes recorded in a
// journal of its own in a temporary data folder.

#include <memory>
#include <string>
#include <vector>

#include "core/AppContext.h"
#include "journal/EntryText.h"
#include "journal/JournaledPlatform.h"
#include "journal/OpenJournal.h"
#include "settings/FarmRegistry.h"
#include "support/ScriptedBoxes.h"
#include "support/TempFarm.h"

namespace ombrel::journal::test {

struct JournaledTool {
    JournaledTool() {
        farm.addMachine("SRV1", "10.0.0.2");
        farm.addMachine("SRV2", "10.0.0.3");
        context.journal = journal.get();
    }

    // Each change of an entry as the history lists it: "SRV1: target before -> after".
    std::vector<std::string> changesOf(std::int64_t id) {
        core::JournalEntry entry;
        std::vector<core::JournalChange> changes;
        std::vector<std::string> lines;
        if (!journal->entry(id, entry, changes)) {
            return {"no entry " + std::to_string(id)};
        }
        for (const core::JournalChange& change : changes) {
            lines.push_back(change.server + ": " + DescribeTarget(change) + " " +
                            DescribeValue(change, change.before) + " -> " +
                            DescribeValue(change, change.after));
        }
        return lines;
    }

    ombrel::test::TempFarm farm;
    ombrel::test::TempDir data;
    std::unique_ptr<core::ChangeJournal> journal =
        OpenJournal(data.path() / "journal" / "farm.db", "Administrator");
    JournaledPlatform journaled{farm.platform(), *journal};
    core::AppState state;
    ombrel::test::ScriptedBoxes boxes;
    core::AppContext context{journaled.platform(), state, boxes};
    ombrel::test::FarmRegistry registry{farm};
};

}  // namespace ombrel::journal::test
