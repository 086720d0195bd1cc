// The journal from the window: a save on two servers put back with "Restore", a value changed
// since asked about first, and a journal that cannot be written stopping the save.

#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <fstream>

#include "app/HistoryWindow.h"
#include "app/MainWindow.h"
#include "journal/EntryText.h"
#include "journal/JournaledPlatform.h"
#include "journal/OpenJournal.h"
#include "settings/FarmRegistry.h"
#include "settings/ServerSettings.h"
#include "settings/SettingsTab.h"
#include "support/AuditRecords.h"
#include "support/NamedControl.h"
#include "support/ScriptedBoxes.h"
#include "support/TempFarm.h"

namespace ombrel::app {
namespace {

using platform::HKEY_LOCAL_MACHINE;
using settings::kPcl5cKey;
using settings::kPrintKey;
using settings::kUpdKey;
using test::dwordValue;
using test::RecordedBox;
using test::StoredValue;
using test::textValue;
using testing::ElementsAre;

// Every value a save from tab 0 may write, as the registry holds it.
using Values = std::vector<std::optional<StoredValue>>;

// Builds a farm of two servers, SRV1 and SRV2, each already holding some tab-0 values, and a main
// window whose platform writes through a journal kept in a temporary data folder. The members are
// built in the order they are declared, so farm and data exist before the journal opens its file,
// the journal exists before journaled wraps it, and context exists before window is built on it.
class HistoryWindowTest : public ::testing::Test {
  protected:
    // Both servers get the same address and are listed in state.FarmServers. The window's
    // FileInformation seam is set to an empty value. The values below are what a restore must put
    // back.
    HistoryWindowTest() {
        for (const char* server : {"SRV1", "SRV2"}) {
            farm.addMachine(server, "10.0.0.2");
            state.FarmServers.emplace_back(server);
        }
        context.journal = journal.get();
        window.seams.FileInformation = {};
        // 0x1240 is 4672 in decimal, which the Changes table shows as the old value of this entry.
        put("SRV1", kPrintKey, "DefaultPrnFlags", dwordValue(0x1240));
        put("SRV1", kPrintKey, "CompressionLevel", textValue("5"));
        put("SRV1", kPrintKey, "IncludeFonts", textValue("All"));
        put("SRV2", kPrintKey, "DefaultPrnFlags", dwordValue(0x40));
        put("SRV2", kPcl5cKey, "DisablePrintOptimizations", dwordValue(1));
        put("SRV2", kPrintKey, "DebugFlags", dwordValue(1));
    }

    void put(const std::string& machine, const std::string& key, const std::string& name,
             const StoredValue& value) {
        // Every value goes under HKEY_LOCAL_MACHINE of the named machine, straight into the farm's
        // registry rather than through the journal.
        registry.put(machine, HKEY_LOCAL_MACHINE, key, name, value);
    }
    Values values(const std::string& server) {
        // A snapshot of the six values a save from tab 0 may write, always in the same order.
        // Tests compare a whole snapshot before and after, so any one value left changed fails the
        // test.
        Values held;
        for (const auto& [key, name] : std::vector<std::pair<std::string, std::string>>{
                 {kPrintKey, "DefaultPrnFlags"},
                 {kPrintKey, "CompressionLevel"},
                 {kPrintKey, "DebugFlags"},
                 {kPrintKey, "IncludeFonts"},
                 {kPcl5cKey, "DisablePrintOptimizations"},
                 {kUpdKey, "Driver List"}}) {
            held.push_back(registry.get(server, HKEY_LOCAL_MACHINE, key, name));
        }
        return held;
    }
    std::vector<std::string> auditTexts() {
        // Keeps only application records with event id 1001 and type 4. Tests count them before
        // acting and compare only the records added after that.
        std::vector<std::string> texts;
        for (const test::AuditRecord& record : test::applicationRecords(farm)) {
            if (record.eventId == 1001 && record.type == 4) {
                texts.push_back(record.text);
            }
        }
        return texts;
    }
    // Tab 0 as the window starts with two servers ticked: every box clear, the word 0.
    void saveOnBothServers() {
        // A comma-joined list selects both servers. The one box the save asks is answered No, and
        // the recorded boxes are then cleared so that a test sees only the boxes that come after
        // the save.
        state.CurrentServer = "SRV1,SRV2";
        boxes.answers = {core::BoxAnswer::No};  // no restart of the print service
        test::control<QPushButton>(*window.settingsTab, "SaveRegistryBtn")->click();
        boxes.boxes.clear();
    }
    std::string entryText(const HistoryWindow& history, int row, int column) {
        // Reads one cell of the Entries table. The tests use column 0 for the entry number, 2 for
        // the user, 3 for the kind and 4 for the servers.
        return history.Entries->item(row, column)->text().toStdString();
    }

    test::TempFarm farm;
    test::TempDir data;
    std::unique_ptr<core::ChangeJournal> journal =
        journal::OpenJournal(data.path() / "journal" / "farm.db", "Administrator");
    journal::JournaledPlatform journaled{farm.platform(), *journal};
    core::AppState state;
    test::ScriptedBoxes boxes;
    core::AppContext context{journaled.platform(), state, boxes};
    MainWindow window{context};
    test::FarmRegistry registry{farm};
};

TEST_F(HistoryWindowTest, RestoreGivesBothServersTheirWordsAndValuesBackAudited) {
    const Values srv1 = values("SRV1");
    const Values srv2 = values("SRV2");
    saveOnBothServers();
    ASSERT_EQ(registry.get("SRV1", HKEY_LOCAL_MACHINE, kPrintKey, "DefaultPrnFlags"),
              dwordValue(0));
    ASSERT_EQ(registry.get("SRV2", HKEY_LOCAL_MACHINE, kPrintKey, "DefaultPrnFlags"),
              dwordValue(0));

    HistoryWindow history(context);
    ASSERT_EQ(history.Entries->rowCount(), 1);
    EXPECT_EQ(entryText(history, 0, 0), "1");
    EXPECT_EQ(entryText(history, 0, 2), "Administrator");
    EXPECT_EQ(entryText(history, 0, 3), "Save");
    EXPECT_EQ(entryText(history, 0, 4), "SRV1, SRV2");
    EXPECT_EQ(history.Changes->item(0, 1)->text().toStdString(), "DefaultPrnFlags");
    EXPECT_EQ(history.Changes->item(0, 4)->text().toStdString(),
              "HKLM\\Software\\Ombrel\\Print\\DefaultPrnFlags");
    // The old value is SRV1's 0x1240 (4672) and the new value is 0, the word a save with every box
    // clear writes.
    EXPECT_EQ(history.Changes->item(0, 2)->text().toStdString(), "4672");
    EXPECT_EQ(history.Changes->item(0, 3)->text().toStdString(), "0");

    const std::size_t audits = auditTexts().size();
    history.RestoreBtn->click();
    EXPECT_EQ(values("SRV1"), srv1);
    EXPECT_EQ(values("SRV2"), srv2);
    EXPECT_THAT(boxes.boxes,
                ElementsAre(RecordedBox{"Entry 1 is restored on SRV1, SRV2.", "History of changes",
                                        core::BoxIcon::Information, core::BoxButtons::Ok}));
    const std::vector<core::JournalEntry> entries = journal->entries();
    // The restore is journaled too. The time of the save is taken from entries[1], and the
    // saved-entry text is built from it.
    ASSERT_EQ(entries.size(), 2u);
    const std::string saved = "Save of " + journal::FormatTime(entries[1].at) + " by Administrator";
    std::vector<std::string> restored = auditTexts();
    restored.erase(restored.begin(), restored.begin() + static_cast<long>(audits));
    EXPECT_THAT(
        restored,
        ElementsAre("Changes of journal entry 1 restored on server SRV1.\r\nEntry: " + saved +
                        "\r\nRestored by Administrator",
                    "Changes of journal entry 1 restored on server SRV2.\r\nEntry: " + saved +
                        "\r\nRestored by Administrator"));
    // The window lists the restore as the newest entry.
    EXPECT_EQ(entryText(history, 0, 3), "Restore of entry 1");
}

TEST_F(HistoryWindowTest, HistoryOnTheSettingsTabOpensTheJournalModal) {
    saveOnBothServers();
    std::string title;
    int rows = -1;
    // Queued before the click, because the click opens the journal as a modal dialog and does not
    // return until it closes. The dialog's own event loop runs this timer, which records what the
    // dialog shows and then rejects it so the click can return.
    QTimer::singleShot(0, [&] {
        if (auto* shown = dynamic_cast<HistoryWindow*>(QApplication::activeModalWidget())) {
            title = shown->windowTitle().toStdString();
            rows = shown->Entries->rowCount();
            shown->reject();
        }
    });
    test::control<QPushButton>(*window.settingsTab, "HistoryBtn")->click();
    EXPECT_EQ(title, "History of changes");
    EXPECT_EQ(rows, 1);
}

// After a restore the tab shows what was put back, so that a save from it does not write the
// replaced word again.
TEST_F(HistoryWindowTest, TheSettingsTabShowsTheWordARestorePutBack) {
    // The word tab 0 shows in Label3. reRead points the tab at one server and presses Read, so the
    // shown word comes from that server's registry.
    const auto shownWord = [&] {
        return test::control<QLabel>(*window.settingsTab, "Label3")->text().toStdString();
    };
    const auto reRead = [&](const char* server) {
        state.CurrentServer = server;
        test::control<QPushButton>(*window.settingsTab, "ReadRegistryBtn")->click();
        return shownWord();
    };
    saveOnBothServers();
    // After the save, SRV1 holds the word 0.
    ASSERT_EQ(reRead("SRV1"), "0");
    // Runs inside the modal dialog opened by HistoryBtn. It restores the single entry and accepts,
    // which closes the dialog.
    QTimer::singleShot(0, [&] {
        if (auto* shown = dynamic_cast<HistoryWindow*>(QApplication::activeModalWidget())) {
            shown->RestoreBtn->click();
            shown->accept();
        }
    });
    test::control<QPushButton>(*window.settingsTab, "HistoryBtn")->click();
    EXPECT_EQ(registry.get("SRV1", HKEY_LOCAL_MACHINE, kPrintKey, "DefaultPrnFlags"),
              dwordValue(0x1240));
    // SRV1's word 1240 with the font box its IncludeFonts "All" ticks.
    EXPECT_EQ(shownWord(), "3040");
}

TEST_F(HistoryWindowTest, AValueChangedSinceIsShownAndLeftWhenTheAnswerIsNo) {
    // SRV1's DefaultPrnFlags is changed to 7 after the save. The restore then asks about it, and
    // the answer No leaves the 7 in place. The rest of the entry is still put back: SRV2's 0x40
    // and SRV1's CompressionLevel "5".
    saveOnBothServers();
    put("SRV1", kPrintKey, "DefaultPrnFlags", dwordValue(7));
    HistoryWindow history(context);
    boxes.answers = {core::BoxAnswer::No};
    history.RestoreBtn->click();

    EXPECT_EQ(registry.get("SRV1", HKEY_LOCAL_MACHINE, kPrintKey, "DefaultPrnFlags"),
              dwordValue(7));
    EXPECT_EQ(registry.get("SRV2", HKEY_LOCAL_MACHINE, kPrintKey, "DefaultPrnFlags"),
              dwordValue(0x40));
    EXPECT_EQ(registry.get("SRV1", HKEY_LOCAL_MACHINE, kPrintKey, "CompressionLevel"),
              textValue("5"));
    // Two boxes are recorded: the question, whose text gives the current value 7 and the value the
    // entry puts back, 4672, and then the closing notice.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(
        boxes.boxes[0],
        (RecordedBox{"SRV1: HKLM\\Software\\Ombrel\\Print\\DefaultPrnFlags has changed "
                     "since entry 1.\r\nIt is now 7; the entry puts back 4672.\r\n"
                     "Overwrite it?",
                     "History of changes", core::BoxIcon::Question, core::BoxButtons::YesNo}));
    EXPECT_EQ(boxes.boxes[1].text, "Entry 1 is restored on SRV1, SRV2.");
}

TEST_F(HistoryWindowTest, AJournalThatCannotBeWrittenStopsTheSaveWithNothingWritten) {
    // blocked is a plain file, so the journal folder blocked/journal cannot be created inside it.
    const std::filesystem::path blocked = data.path() / "blocked";
    std::ofstream(blocked) << "not a folder";
    const auto unwritable = journal::OpenJournal(blocked / "journal" / "farm.db", "Administrator");
    context.journal = unwritable.get();
    const Values srv1 = values("SRV1");
    const Values srv2 = values("SRV2");
    const std::size_t audits = auditTexts().size();

    state.CurrentServer = "SRV1,SRV2";
    // No answers are queued here, because the save stops before it would ask anything.
    test::control<QPushButton>(*window.settingsTab, "SaveRegistryBtn")->click();

    EXPECT_EQ(values("SRV1"), srv1);
    EXPECT_EQ(values("SRV2"), srv2);
    EXPECT_EQ(auditTexts().size(), audits);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].icon, core::BoxIcon::Critical);
    // rfind from position 0 checks only the start of the message. The reason appended after
    // "cannot be made: " is not compared.
    EXPECT_EQ(boxes.boxes[0].text.rfind("The journal of changes cannot be written, so nothing was "
                                        "changed.\r\nThe folder " +
                                            (blocked / "journal").string() + " cannot be made: ",
                                        0),
              0u)
        << boxes.boxes[0].text;
}

}  // namespace
}  // namespace ombrel::app
