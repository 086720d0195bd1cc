// A save on a Pellion controller in the journal of changes, and its restore: the controller's
// own program, run as the separate process it is, takes the configuration back.

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "ControllerFixture.h"
#include "controller/ControllerSave.h"
#include "core/ChangeAction.h"
#include "journal/EntryText.h"
#include "journal/JournaledPlatform.h"
#include "journal/OpenJournal.h"
#include "journal/Restore.h"
#include "platform/sim/ControllerConfiguration.h"
#include "support/AuditRecords.h"

namespace ombrel::test {
namespace {

using journal::RestoreStep;
using ::testing::ElementsAre;

// Full path of the exchange file that the controller's program imports. The journal names it as
// the target of the file change, and the expected journal lines are built from it.
constexpr const char* kExchange =
    "C:\\Documents and Settings\\Administrator\\Local Settings\\Temp\\PLconfig.xml";

// The exchange file as the controller's program exports the demo controller's configuration.
const std::vector<std::string> kExported{
    R"(<?xml version="1.0" encoding="UTF-8"?>)",
    R"(<PellionConfiguration xmlns="urn:ombrel:pellion:configuration">)",
    "  <Controller>",
    "    <ListenPort>8081</ListenPort>",
    "    <Name>PLC01</Name>",
    "  </Controller>",
    "  <Session>",
    "    <IdleTimeout>30</IdleTimeout>",
    "    <MaxSessions>50</MaxSessions>",
    "    <PrinterManagement>",
    "      <DefaultSessionFlags>32</DefaultSessionFlags>",
    "    </PrinterManagement>",
    "  </Session>",
    "</PellionConfiguration>"};

// The fixture keeps two contexts. The fixture's own context acts directly. The journaled one sends
// each change through the journal in the temporary directory, so a save becomes entry 1 and its
// restore becomes entry 2.
class ControllerJournalTest : public ControllerFixture {
  protected:
    ControllerJournalTest() {
        // Every launch_map row is pointed at the built PORTZRP_SETDEFAULTS program. Whatever the
        // tool launches is therefore the real controller program, running as its own process.
        farm->store().db().exec("UPDATE launch_map SET executable = '" +
                                std::string(PORTZRP_SETDEFAULTS) + "'");
        // The journaled context shares the fixture's state, boxes and wait window, so traces and
        // audit texts from either context land in the same records.
        journaledContext.journal = journal.get();
        journaledContext.waitWindow = &wait;
        // Written before each test, so the save's "before" side and the restore's expected bytes
        // are both kExported.
        writeExchange(kExported);
    }

    // The word the controller holds; "" when it holds none.
    std::string controllerWord() {
        // The configuration is read back from the farm registry, where the controller's program
        // leaves what it imported.
        const sim::ControllerSection configuration =
            sim::readControllerConfiguration(farm->farm().registry());
        // A missing Session, PrinterManagement or DefaultSessionFlags level stops the walk and
        // yields "".
        const sim::ControllerSection* session = configuration.section("Session");
        const sim::ControllerSection* printing =
            session != nullptr ? session->section("PrinterManagement") : nullptr;
        const sim::ControllerSetting* word =
            printing != nullptr ? printing->setting("DefaultSessionFlags") : nullptr;
        return word != nullptr ? word->text : "";
    }

    // The program runs detached, as the tool starts it: waits until the controller holds the
    // word, for as long as a slow machine may need.
    bool controllerTakes(const std::string& word) {
        // Polls at most 600 times at 50 ms, about 30 seconds, and stops as soon as the word
        // matches.
        for (int i = 0; i < 600 && controllerWord() != word; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // Checked once more after the loop, so a timeout returns false and the ASSERT stops the
        // test.
        return controllerWord() == word;
    }

    TempDir data;
    // Members are built in declaration order. data must come before the journal opened inside it,
    // the journal before journaled, and journaled before the context and XML handler that use its
    // platform.
    std::unique_ptr<core::ChangeJournal> journal =
        journal::OpenJournal(data.path() / "controller.db", "Administrator");
    journal::JournaledPlatform journaled{farm->platform(), *journal};
    core::AppContext journaledContext{journaled.platform(), state, boxes};
    controller::XMLFileHandling journaledXml{journaledContext};
};

TEST_F(ControllerJournalTest, ASaveIsJournaledAndItsRestoreHandsTheControllerItsWordBack) {
    // 0x4020 is 16416 in decimal, which is the text controllerTakes waits for below.
    state.FlagsToSave = 0x4020;
    {
        // Scoped, so the action has ended before entry 1 is read back.
        const core::ChangeAction action(journaledContext, "Save");
        controller::SaveControllerFlags(journaledContext, journaledXml);
    }
    ASSERT_TRUE(controllerTakes("16416"));

    core::JournalEntry entry;
    std::vector<core::JournalChange> changes;
    ASSERT_TRUE(journal->entry(1, entry, changes));
    EXPECT_THAT(entry.servers, ElementsAre("PLC01"));
    // The 32 in the export becomes 16416 after the save: five digits in place of two, which is
    // three bytes more. That makes after equal to before plus 3.
    const std::string before = std::to_string(crlf(kExported).size() - 2) + " bytes";
    const std::string after = std::to_string(crlf(kExported).size() - 2 + 3) + " bytes";
    // The held word 32 is described in hex as 20, and the handed word as 4020.
    const std::string heldWord = "DefaultSessionFlags 20 (" + before + ")";
    const std::string handedWord = "DefaultSessionFlags 4020 (" + after + ")";
    std::vector<std::string> lines;
    for (const core::JournalChange& change : changes) {
        lines.push_back(change.server + ": " + journal::DescribeTarget(change) + " " +
                        journal::DescribeValue(change, change.before) + " -> " +
                        journal::DescribeValue(change, change.after));
    }
    // One save gives two changes: the exchange file's bytes, and the controller's import of that
    // file.
    EXPECT_THAT(lines,
                ElementsAre("PLC01: " + std::string(kExchange) + " " + before + " -> " + after,
                            "PLC01: Pellion Controller configuration, imported from " +
                                std::string(kExchange) + " " + heldWord + " -> " + handedWord));

    // The command line has no controller to hand the file to, and says so.
    const std::vector<RestoreStep> withoutController =
        journal::PlanRestore(journaledContext, changes, {});
    ASSERT_EQ(withoutController.size(), 2U);
    EXPECT_EQ(withoutController[0].state, RestoreStep::State::NotRestorable);
    EXPECT_EQ(withoutController[0].why,
              "only the window running on the controller can hand it back to the controller");

    // Captures this so the hand-back runs through the journaled context and is journaled itself.
    const journal::ControllerImport handBack = [this](const core::JournalChange& handOver) {
        return controller::HandBackConfiguration(journaledContext, handOver);
    };
    const std::vector<RestoreStep> steps =
        journal::PlanRestore(journaledContext, changes, {}, handBack);
    ASSERT_EQ(steps.size(), 2U);
    EXPECT_TRUE(steps[0].apply && steps[1].apply);
    // Read and dropped, so the check after the restore sees only the restore's two traces.
    traces();
    {
        const core::ChangeAction action(journaledContext, "Restore of entry 1");
        const journal::RestoreOutcome outcome =
            journal::ApplyRestore(journaledContext, entry, steps, handBack);
        EXPECT_THAT(outcome.restored, ElementsAre("PLC01"));
        EXPECT_TRUE(outcome.failed.empty());
    }
    // The file gets its exported bytes back before the controller is asked to import it.
    EXPECT_EQ(exchangeBytes(), crlf(kExported));
    // 32 is the word the export held, now taken back by the separate process.
    ASSERT_TRUE(controllerTakes("32"));
    EXPECT_THAT(traces(), ElementsAre("calling PortZRPSetDefaults.exe to import restored settings",
                                      "2Import done."));
    EXPECT_THAT(auditTexts(),
                ElementsAre("Changes for Pellion Controller saved.\r\nNew settings=4020\r\n"
                            "Changed by Administrator",
                            "Changes of journal entry 1 restored on server PLC01.\r\nEntry: " +
                                journal::EntrySummary(entry) + "\r\nRestored by Administrator"));

    // The restore's hand-over is journaled in turn, so it can be undone like a save.
    ASSERT_TRUE(journal->entry(2, entry, changes));
    // Entry 2 mirrors entry 1: its controller change runs from the handed word back to the held
    // one.
    ASSERT_EQ(changes.size(), 2U);
    EXPECT_EQ(changes[1].kind, core::ChangeKind::ControllerConfig);
    EXPECT_EQ(journal::DescribeValue(changes[1], changes[1].before), handedWord);
    EXPECT_EQ(journal::DescribeValue(changes[1], changes[1].after), heldWord);
}

}  // namespace
}  // namespace ombrel::test
