// Putting back an entry of the journal: what is already back, what changed since, a server out
// of reach, and the audit record of each server restored.

#include <gmock/gmock.h>

#include "JournaledTool.h"
#include "core/ChangeAction.h"
#include "journal/Restore.h"
#include "remote/RemoteRegistry.h"
#include "support/AuditRecords.h"

namespace ombrel::journal::test {
namespace {

using ombrel::test::dwordValue;
using ombrel::test::textValue;
using platform::HKEY_LOCAL_MACHINE;
using State = RestoreStep::State;
using testing::ElementsAre;

constexpr const char* kPrint = "Software\\Ombrel\\Print";

// Each test starts from entry 1, a Save on both servers made by the constructor. The planned steps
// are read against the farm as it is when plan() runs.
class RestoreTest : public ::testing::Test {
  protected:
    RestoreTest() {
        // The seeds go through tool.registry and are not journaled. SRV2 gets only
        // DefaultPrnFlags, so deleting its IncludeFonts below finds nothing and records nothing.
        // These puts also make the Print key on both servers, so the save creates no keys.
        tool.registry.put("SRV1", HKEY_LOCAL_MACHINE, kPrint, "DefaultPrnFlags", dwordValue(5));
        tool.registry.put("SRV1", HKEY_LOCAL_MACHINE, kPrint, "IncludeFonts", textValue("All"));
        tool.registry.put("SRV2", HKEY_LOCAL_MACHINE, kPrint, "DefaultPrnFlags", dwordValue(64));
        // The action ends with the constructor, so entry 1 is complete before any test body runs.
        const core::ChangeAction action(tool.context, "Save");
        for (const char* server : {"SRV1", "SRV2"}) {
            // DefaultPrnFlags is written twice, 0 then 1. The restore targets the value from
            // before the first change (5 on SRV1, 64 on SRV2), while the farm now holds 1.
            registry.SetValue(HKEY_LOCAL_MACHINE, kPrint, "DefaultPrnFlags", 0.0, 4, server);
            registry.SetValue(HKEY_LOCAL_MACHINE, kPrint, "DefaultPrnFlags", 1.0, 4, server);
            registry.DeleteValue(HKEY_LOCAL_MACHINE, kPrint, "IncludeFonts", server);
            // Type 1 is shown as quoted text. CompressionLevel did not exist before, so restoring
            // it means deleting it.
            registry.SetValue(HKEY_LOCAL_MACHINE, kPrint, "CompressionLevel", "0", 1, server);
        }
    }

    // Each call reloads entry 1 into the entry and changes members, which ApplyRestore later
    // takes, so plan must run first. An empty server list plans every server of the entry; a
    // non-empty one keeps only those named.
    std::vector<RestoreStep> plan(const std::vector<std::string>& servers = {}) {
        tool.journal->entry(1, entry, changes);
        return PlanRestore(tool.context, changes, servers);
    }

    // Each step becomes one line: the server, the value name, the state as its number, the value
    // found now, the value to put back, and "apply" when the step is set to be applied.
    std::vector<std::string> describe(const std::vector<RestoreStep>& steps) {
        std::vector<std::string> lines;
        for (const RestoreStep& step : steps) {
            lines.push_back(step.change.server + " " + step.change.name + " " +
                            std::to_string(static_cast<int>(step.state)) + " " +
                            DescribeValue(step.change, step.now) + " -> " +
                            DescribeValue(step.change, step.change.before) +
                            (step.apply ? " apply" : ""));
        }
        return lines;
    }

    JournaledTool tool;
    remote::RemoteRegistry registry{tool.context};
    core::JournalEntry entry;
    std::vector<core::JournalChange> changes;
};

TEST_F(RestoreTest, EachValueIsPutBackAsItWasBeforeItsFirstChangeNewestFirst) {
    // Steps come newest change first, reversing the recording order, so SRV2 precedes SRV1. A
    // value written twice still appears once.
    std::vector<RestoreStep> steps = plan();
    // State 0: ready; 2: already back (SRV2 never had IncludeFonts, so nothing is recorded).
    EXPECT_THAT(describe(steps), ElementsAre("SRV2 CompressionLevel 0 \"0\" -> (absent) apply",
                                             "SRV2 DefaultPrnFlags 0 1 -> 64 apply",
                                             "SRV1 CompressionLevel 0 \"0\" -> (absent) apply",
                                             "SRV1 IncludeFonts 0 (absent) -> \"All\" apply",
                                             "SRV1 DefaultPrnFlags 0 1 -> 5 apply"));
    // The farm's records are counted first, so that only those the restore adds are compared.
    const std::size_t auditsBefore = ombrel::test::applicationRecords(tool.farm).size();
    {
        // Inside its own action the restore is journaled like any other write and becomes entry 2.
        const core::ChangeAction action(tool.context, "Restore of entry 1");
        // ApplyRestore reports the servers restored and, separately, the servers that failed, each
        // with a reason.
        const RestoreOutcome outcome = ApplyRestore(tool.context, entry, steps);
        EXPECT_THAT(outcome.restored, ElementsAre("SRV1", "SRV2"));
        EXPECT_TRUE(outcome.failed.empty());
    }
    const auto get = [&](const char* server, const char* name) {
        return tool.registry.get(server, HKEY_LOCAL_MACHINE, kPrint, name);
    };
    EXPECT_EQ(get("SRV1", "DefaultPrnFlags"), dwordValue(5));
    EXPECT_EQ(get("SRV1", "IncludeFonts"), textValue("All"));
    EXPECT_EQ(get("SRV1", "CompressionLevel"), std::nullopt);
    EXPECT_EQ(get("SRV2", "DefaultPrnFlags"), dwordValue(64));
    EXPECT_EQ(get("SRV2", "CompressionLevel"), std::nullopt);

    std::vector<ombrel::test::AuditRecord> audits = ombrel::test::applicationRecords(tool.farm);
    audits.erase(audits.begin(), audits.begin() + static_cast<long>(auditsBefore));
    // The summary formats the entry's own time, so the expected text does not depend on the clock.
    const std::string summary = "Save of " + FormatTime(entry.at) + " by Administrator";
    const auto restoredOn = [&](const std::string& server) {
        return ombrel::test::AuditRecord{1001, 4, "Ombrel Printing Tool",
                                         "Changes of journal entry 1 restored on server " + server +
                                             ".\r\nEntry: " + summary +
                                             "\r\nRestored by Administrator"};
    };
    // There is one record per restored server, SRV1 then SRV2.
    EXPECT_THAT(audits, ElementsAre(restoredOn("SRV1"), restoredOn("SRV2")));
    // The restore is an entry of its own, which can be undone in turn.
    EXPECT_EQ(tool.journal->entries().front().action, "Restore of entry 1");
    // Entry 2's changes run from the value the restore found to the one it put back: 1 -> 5 for
    // SRV1's word, and "0" -> (absent) for CompressionLevel.
    EXPECT_THAT(tool.changesOf(2),
                ElementsAre("SRV1: HKLM\\Software\\Ombrel\\Print\\CompressionLevel \"0\" -> "
                            "(absent)",
                            "SRV1: HKLM\\Software\\Ombrel\\Print\\IncludeFonts (absent) -> \"All\"",
                            "SRV1: HKLM\\Software\\Ombrel\\Print\\DefaultPrnFlags 1 -> 5",
                            "SRV2: HKLM\\Software\\Ombrel\\Print\\CompressionLevel \"0\" -> "
                            "(absent)",
                            "SRV2: HKLM\\Software\\Ombrel\\Print\\DefaultPrnFlags 1 -> 64"));
}

TEST_F(RestoreTest, WhatChangedSinceWaitsForTheCallerAndAServerOutOfReachIsSaidSo) {
    // This write comes after entry 1 and is not journaled. The 7 differs from both the 1 the entry
    // left and the 5 before it, so this step counts as changed since. IncludeFonts is already back
    // at All.
    tool.registry.put("SRV1", HKEY_LOCAL_MACHINE, kPrint, "DefaultPrnFlags", dwordValue(7));
    tool.registry.put("SRV1", HKEY_LOCAL_MACHINE, kPrint, "IncludeFonts", textValue("All"));
    // With SRV2 offline, its steps cannot read the current value, which shows as (absent), and
    // they are marked out of reach.
    tool.farm.setOnline("SRV2", false);
    const std::vector<RestoreStep> steps = plan();
    // State 1: changed since; 2: already back; 3: out of reach.
    EXPECT_THAT(describe(steps), ElementsAre("SRV2 CompressionLevel 3 (absent) -> (absent)",
                                             "SRV2 DefaultPrnFlags 3 (absent) -> 64",
                                             "SRV1 CompressionLevel 0 \"0\" -> (absent) apply",
                                             "SRV1 IncludeFonts 2 \"All\" -> \"All\"",
                                             "SRV1 DefaultPrnFlags 1 7 -> 5"));
    EXPECT_EQ(steps[0].state, State::Unreachable);
    // A step carries its reason as plain text for the caller to show.
    EXPECT_EQ(steps[0].why, "its registry cannot be reached (error 1722)");

    // Only steps with apply set are run. SRV1's CompressionLevel goes and its word stays at 7, yet
    // SRV1 is still listed as restored.
    const RestoreOutcome outcome = ApplyRestore(tool.context, entry, steps);
    EXPECT_THAT(outcome.restored, ElementsAre("SRV1"));
    EXPECT_EQ(tool.registry.get("SRV1", HKEY_LOCAL_MACHINE, kPrint, "DefaultPrnFlags"),
              dwordValue(7));
    EXPECT_EQ(tool.registry.get("SRV1", HKEY_LOCAL_MACHINE, kPrint, "CompressionLevel"),
              std::nullopt);
}

TEST_F(RestoreTest, OnlyTheServersAskedForArePlanned) {
    // Naming only SRV2 leaves just SRV2's two steps, still newest first.
    EXPECT_THAT(describe(plan({"SRV2"})),
                ElementsAre("SRV2 CompressionLevel 0 \"0\" -> (absent) apply",
                            "SRV2 DefaultPrnFlags 0 1 -> 64 apply"));
}

}  // namespace
}  // namespace ombrel::journal::test

namespace ombrel::journal::test {
namespace {

// A save on a server without the keys makes them; its restore takes them away again, innermost
// first, but leaves a key that holds something put there since, and says so.
TEST(CreatedKeyRestoreTest, TheKeysASaveMadeGoAgainUnlessTheyHoldSomethingNew) {
    JournaledTool tool;
    remote::RemoteRegistry registry{tool.context};
    // Only Software exists on each server, so the save makes Ombrel and Print before writing the
    // value.
    tool.registry.makeKey("SRV1", HKEY_LOCAL_MACHINE, "Software");
    tool.registry.makeKey("SRV2", HKEY_LOCAL_MACHINE, "Software");
    {
        const core::ChangeAction action(tool.context, "Save");
        for (const char* server : {"SRV1", "SRV2"}) {
            registry.SetValue(HKEY_LOCAL_MACHINE, kPrint, "DefaultPrnFlags", 1.0, 4, server);
        }
    }
    // This value is put after the save and not journaled, so the journal knows nothing of it.
    tool.registry.put("SRV2", HKEY_LOCAL_MACHINE, "Software\\Ombrel", "Since",
                      ombrel::test::dwordValue(7));

    core::JournalEntry entry;
    std::vector<core::JournalChange> changes;
    ASSERT_TRUE(tool.journal->entry(1, entry, changes));
    const std::vector<RestoreStep> steps = PlanRestore(tool.context, changes, {});
    // Each of the two servers has three changes: the Ombrel key, the Print key and the value.
    ASSERT_EQ(steps.size(), 6u);
    // Even the step for SRV2's Ombrel key is planned for applying. The value found inside that key
    // only matters when the restore runs.
    EXPECT_TRUE(std::all_of(steps.begin(), steps.end(),
                            [](const RestoreStep& step) { return step.apply; }));
    const RestoreOutcome outcome = ApplyRestore(tool.context, entry, steps);
    // SRV2 is not listed as restored because one of its keys stayed, and its reason names that
    // key.
    EXPECT_THAT(outcome.restored, ElementsAre("SRV1"));
    EXPECT_THAT(
        outcome.failed,
        ElementsAre(std::pair<std::string, std::string>(
            "SRV2", "HKLM\\Software\\Ombrel (key) holds what was put there since, so it stays")));
    EXPECT_FALSE(tool.registry.exists("SRV1", HKEY_LOCAL_MACHINE, "Software\\Ombrel"));
    // Software predates the entry and was never recorded, so the restore leaves it.
    EXPECT_TRUE(tool.registry.exists("SRV1", HKEY_LOCAL_MACHINE, "Software"));
    // SRV2's empty Print key went; its Ombrel key keeps the value put there since.
    EXPECT_FALSE(tool.registry.exists("SRV2", HKEY_LOCAL_MACHINE, kPrint));
    EXPECT_EQ(tool.registry.get("SRV2", HKEY_LOCAL_MACHINE, "Software\\Ombrel", "Since"),
              ombrel::test::dwordValue(7));
}

TEST(FileRestoreTest, ARewrittenTextFileKeepsItsLinesAndGetsThemBack) {
    JournaledTool tool;
    platform::System& system = tool.context.platform.system;
    // LOCALSRV's C drive is a folder of the simulated store, and the ini path below lands in it.
    std::filesystem::create_directories(tool.farm.store().machineDir("LOCALSRV") / "C" / "Temp");
    const std::string ini = "C:\\Temp\\appsrv.ini";
    // This first write happens outside any action, so it becomes the file's unrecorded starting
    // content.
    ASSERT_TRUE(system.writeLines(ini, {"[WFClient]", "DriverMapping=Off"}));
    {
        const core::ChangeAction action(tool.context, "Save client settings");
        ASSERT_TRUE(system.writeLines(ini, {"[WFClient]", "DriverMapping=On", "Extra=1"}));
    }
    // A rewritten file is recorded by its size. The 29 and 37 bytes fit lines joined by a two-byte
    // break with none after the last: 10+17+2 and 10+16+7+4.
    EXPECT_THAT(tool.changesOf(1), ElementsAre("LOCALSRV: " + ini + " 29 bytes -> 37 bytes"));

    core::JournalEntry entry;
    std::vector<core::JournalChange> changes;
    ASSERT_TRUE(tool.journal->entry(1, entry, changes));
    const std::vector<RestoreStep> steps = PlanRestore(tool.context, changes, {});
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].state, State::Ready);
    const RestoreOutcome outcome = ApplyRestore(tool.context, entry, steps);
    EXPECT_THAT(outcome.restored, ElementsAre("LOCALSRV"));
    // The streamed message is built only when the expectation fails, so front() is read only when
    // failed holds a reason.
    EXPECT_TRUE(outcome.failed.empty()) << outcome.failed.front().second;
    std::vector<std::string> lines;
    ASSERT_TRUE(system.readLines(ini, lines));
    EXPECT_THAT(lines, ElementsAre("[WFClient]", "DriverMapping=Off"));
}

}  // namespace
}  // namespace ombrel::journal::test
