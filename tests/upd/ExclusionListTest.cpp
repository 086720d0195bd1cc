/*
 * Tests the "Select drivers to disable" flow: opening the dialog, what it offers and preselects,
 * saving, permissions, and journaling. Each test builds a farm with makeFarm, then clicks through
 * openAnd. openAnd queues a zero-delay timer that inspects and drives the modal dialog while
 * UPDFallBackDrivers_Click waits on it. Results are read back three ways. takeTraces gives the
 * tool's trace lines, stored gives the list as the farm now holds it, and applicationRecords gives
 * the audit records written on SRV1.
 */
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "app/MainWindow.h"
#include "core/ChangeAction.h"
#include "journal/EntryText.h"
#include "journal/JournaledPlatform.h"
#include "journal/OpenJournal.h"
#include "journal/Restore.h"
#include "settings/SettingsTab.h"
#include "support/AuditRecords.h"
#include "support/NamedControl.h"
#include "support/ToolContext.h"
#include "upd/DisabledDriversSelection.h"
#include "upd/ExclusionList.h"

namespace ombrel::upd {
namespace {

using nlohmann::json;
using test::AuditRecord;
using test::RecordedBox;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Names = std::vector<std::string>;

// Builds a one-server farm, F on SRV1, from which ToolContext is made. farmDrivers become the
// farm's installed drivers and excluded becomes the stored compatibility list. mayOpen and
// mayChange fill the permissions under keys "8" and "10". The tests pass 0 to deny opening and
// changing respectively.
json farmDescription(const Names& farmDrivers, const Names& excluded, int mayOpen = 1,
                     int mayChange = 1) {
    return {{"farmName", "F"},
            {"localMachine", "SRV1"},
            {"permissions", {{"8", mayOpen}, {"10", mayChange}}},
            {"farmDrivers", farmDrivers},
            {"compatibleDrivers", excluded},
            {"machines",
             {{{"name", "SRV1"},
               {"address", "10.0.0.1"},
               {"farmServer", true},
               {"product", {{"major", 4}, {"minor", 0}}},
               {"environment", {{"computername", "SRV1"}, {"username", "Administrator"}}}}}}};
}

// The names the tests expect to be skipped as universal drivers.
// AFarmOfUniversalDriversOnlyGivesAnEmptyList expects one distinct skip trace for each, five in
// all.
const Names kUniversal{"Ombrel Universal Printer", "Ombrel XPS Universal Printer",
                       "HP Color LaserJet 4500", "HP Color LaserJet PS", "HP LaserJet Series II"};

class ExclusionListTest : public testing::Test {
  protected:
    // Replaces the whole tool context, so any earlier farm and traces are gone. A refused open
    // leaves the button disabled, so it is re-enabled here for each test.
    void makeFarm(const json& description) {
        tool = std::make_unique<test::ToolContext>(description);
        tool->context.platform.farm.createFarm(tool->state.FarmObject);
        tool->state.FarmObject->initialize(platform::ObjectKindFarm);
        button.setEnabled(true);
    }

    // Clicks "Select drivers to disable" and lets act work in the dialog while it is shown.
    // The answer: the list's entries as the dialog opened, a selected one marked "*".
    Names openAnd(const std::function<void(DisabledDriversSelection&)>& act,
                  const core::AppContext* context = nullptr) {
        Names shown;
        // The timer fires from the event loop that runs while the modal dialog is open. This is
        // how the lambda can reach the dialog before UPDFallBackDrivers_Click returns.
        QTimer::singleShot(0, [&] {
            auto* dialog = owner.findChild<DisabledDriversSelection*>();
            // ASSERT only returns from this lambda. The failure is still reported for the test.
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isModal());
            const auto* list = test::control<QListWidget>(*dialog, "ServerDriversToDisable");
            for (int i = 0; i < list->count(); ++i) {
                const QListWidgetItem* item = list->item(i);
                // Entries are captured before act runs, so shown is the list as opened, with its
                // preselection, not the state after act's changes.
                shown.push_back((item->isSelected() ? "*" : "") + item->text().toStdString());
            }
            act(*dialog);
            // If act left the dialog open, rejecting it ends the modal loop so the click returns
            // instead of blocking the test.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->reject();
            }
        });
        // A caller's context replaces the tool's. The journal test uses this to send the store
        // through its journaled platform.
        UPDFallBackDrivers_Click(context != nullptr ? *context : tool->context, &button, &owner);
        return shown;
    }

    // Exactly one item must match the name exactly. An unoffered or duplicated name fails the
    // assertion and selects nothing.
    static void select(DisabledDriversSelection& dialog, const std::string& name, bool selected) {
        const auto items = test::control<QListWidget>(dialog, "ServerDriversToDisable")
                               ->findItems(QString::fromStdString(name), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name;
        items[0]->setSelected(selected);
    }

    // Reads the list through a fresh farm object created from the platform, not through the
    // state's FarmObject. This shows what the farm actually holds.
    Names stored() {
        auto farm = std::unique_ptr<platform::FarmObject>();
        tool->context.platform.farm.createFarm(farm);
        farm->initialize(platform::ObjectKindFarm);
        return farm->compatiblePrinterDrivers();
    }

    // The audit record expected after a successful save. The refused-store test expects the same
    // event id with 2 instead of 4 and an error text.
    static AuditRecord saved() {
        return {1001, 4, "Ombrel Printing Tool",
                "Printer Driver Compatibility List saved.\r\nChanged by Administrator"};
    }

    std::unique_ptr<test::ToolContext> tool;
    // The parent the dialog is looked up under with findChild.
    QWidget owner;
    // Passed to the click handler; the permission test checks its enabled state afterwards.
    QPushButton button;
};

TEST_F(ExclusionListTest, OffersNoUniversalDriverAndPreselectsTheListed) {
    makeFarm(farmDescription(
        {"Ombrel Universal Printer", "Lexmark T612", "HP Color LaserJet PS", "Xerox 6250"},
        {"Xerox 6250", "Ombrel Universal Printer"}));
    // Drops the traces from setup so the expectations below see only the click's traces.
    tool->takeTraces();
    const Names shown = openAnd([](DisabledDriversSelection& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Print Drivers Selection");
        EXPECT_EQ(test::control<QLabel>(dialog, "Label1")->text().toStdString(),
                  "Select the print drivers which will have UPD fallback disabled");
        EXPECT_EQ(test::control<QLabel>(dialog, "Label2")->text().toStdString(),
                  "Note : the Ombrel Universal Drivers have been removed from the list");
        EXPECT_EQ(test::control<QLabel>(dialog, "Label3")->text().toStdString(),
                  "CAUTION : This is a Farm wide setting");
        EXPECT_TRUE(test::control<QPushButton>(dialog, "Command1")->isEnabled());
        test::control<QPushButton>(dialog, "Command2")->click();
    });
    // Both universal drivers are left out, including the one already on the list. The one listed
    // driver that is offered comes preselected.
    EXPECT_EQ(shown, (Names{"Lexmark T612", "*Xerox 6250"}));
    // Four drivers are found and two are skipped, which gives "Added 2". The preselection trace
    // comes after the list is filled.
    EXPECT_THAT(
        tool->takeTraces(),
        ElementsAre("Found 4 drivers in the farm", "found : Ombrel Universal Printer",
                    "UPD v3, skipping", "found : Lexmark T612", "found : HP Color LaserJet PS",
                    "UPD v2 PS, skipping", "found : Xerox 6250", "Added 2 drivers in the list",
                    "Xerox 6250 is already in the disabled list, pre-select"));
    // Cancel stores nothing.
    EXPECT_THAT(test::applicationRecords(tool->farm, "SRV1"), IsEmpty());
}

TEST_F(ExclusionListTest, AFarmOfUniversalDriversOnlyGivesAnEmptyList) {
    // Every installed driver is universal, and nothing is stored yet.
    makeFarm(farmDescription(kUniversal, {}));
    tool->takeTraces();
    EXPECT_THAT(openAnd([](DisabledDriversSelection& dialog) {
                    test::control<QPushButton>(dialog, "Command2")->click();
                }),
                IsEmpty());
    const Names traces = tool->takeTraces();
    for (const char* skip : {"UPD v3, skipping", "UPD v3 XPS, skipping", "UPD v2, skipping",
                             "UPD v2 PS, skipping", "UPD v1, skipping"}) {
        EXPECT_THAT(traces, Contains(skip));
    }
    // With all five skipped, the count trace reads 0 and the dialog opens empty.
    EXPECT_THAT(traces, Contains("Added 0 drivers in the list"));
}

TEST_F(ExclusionListTest, SavingWithoutChangeStillStoresAndAudits) {
    // "Gone Driver" is stored but not installed on the farm, so the dialog never offers it.
    makeFarm(farmDescription({"Lexmark T612", "Xerox 6250"}, {"Xerox 6250", "Gone Driver"}));
    tool->takeTraces();
    openAnd([](DisabledDriversSelection& dialog) {
        test::control<QPushButton>(dialog, "Command1")->click();
    });
    const Names traces = tool->takeTraces();
    // Keeps the traces from the save's count line on, dropping those from opening the dialog.
    const Names saveTraces(std::find(traces.begin(), traces.end(),
                                     "Number of drivers in the CompatiblePrinterDrivers 0 =2"),
                           traces.end());
    EXPECT_THAT(saveTraces, ElementsAre("Number of drivers in the CompatiblePrinterDrivers 0 =2",
                                        "driver Xerox 6250 already in list, skip",
                                        "Drivers enumerated from the list 2", "Xerox 6250",
                                        "Gone Driver", "Return code after saving list =0 0"));
    // A save with no selection change still writes both names, including the one not on the farm,
    // and still writes an audit record.
    EXPECT_EQ(stored(), (Names{"Xerox 6250", "Gone Driver"}));
    EXPECT_THAT(test::applicationRecords(tool->farm, "SRV1"), ElementsAre(saved()));
}

TEST_F(ExclusionListTest, SelectingAddsAndDeselectingRemovesLeavingTheUnofferedAlone) {
    makeFarm(farmDescription({"Lexmark T612", "Xerox 6250", "Ombrel Universal Printer"},
                             {"Ombrel Universal Printer", "Xerox 6250"}));
    tool->takeTraces();
    openAnd([](DisabledDriversSelection& dialog) {
        select(dialog, "Lexmark T612", true);
        select(dialog, "Xerox 6250", false);
        test::control<QPushButton>(dialog, "Command1")->click();
    });
    const Names traces = tool->takeTraces();
    for (const char* line :
         {"Lexmark T612 not found, adding", "Return code after adding Lexmark T612 =0 0",
          "driver Xerox 6250 found in list, removing",
          "Return code after removing Xerox 6250 =0 0"}) {
        EXPECT_THAT(traces, Contains(line));
    }
    // The deselected entry is removed and the new one appended. The universal driver that was
    // never offered keeps its place first.
    EXPECT_EQ(stored(), (Names{"Ombrel Universal Printer", "Lexmark T612"}));
    EXPECT_THAT(test::applicationRecords(tool->farm, "SRV1"), ElementsAre(saved()));
}

TEST_F(ExclusionListTest, NoPermissionToOpenRefusesAndDisablesTheButton) {
    makeFarm(farmDescription({"Lexmark T612"}, {}, 0));
    // Called directly rather than through openAnd, because no dialog opens for the timer to find.
    UPDFallBackDrivers_Click(tool->context, &button, &owner);
    EXPECT_EQ(owner.findChild<DisabledDriversSelection*>(), nullptr);
    // The handler disables the button once opening is refused.
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(tool->boxes.boxes,
              (std::vector<RecordedBox>{{"You do not have the required permissions",
                                         "Ombrel Printing Tool", core::BoxIcon::None,
                                         core::BoxButtons::Ok}}));
}

TEST_F(ExclusionListTest, NoPermissionToChangeShowsTheListWithoutSave) {
    makeFarm(farmDescription({"Lexmark T612", "Xerox 6250"}, {"Xerox 6250"}, 1, 0));
    const Names shown = openAnd([](DisabledDriversSelection& dialog) {
        EXPECT_FALSE(test::control<QPushButton>(dialog, "Command1")->isEnabled());
        test::control<QPushButton>(dialog, "Command2")->click();
    });
    // Without the change permission the list and its preselection are still shown; only Command1
    // is disabled.
    EXPECT_EQ(shown, (Names{"Lexmark T612", "*Xerox 6250"}));
    // The missing change permission produces exactly one Ok box, shown when the dialog opens.
    EXPECT_EQ(tool->boxes.boxes,
              (std::vector<RecordedBox>{
                  {"You do not have enough permissions to modify the settings",
                   "Ombrel Printing Tool", core::BoxIcon::None, core::BoxButtons::Ok}}));
}

// A list the farm refuses is not reported as saved.
TEST_F(ExclusionListTest, ARefusedStoreIsRecordedAsNotSaved) {
    // mayChange is 0, so the farm refuses the store that follows.
    makeFarm(farmDescription({"Lexmark T612"}, {}, 1, 0));
    tool->takeTraces();
    // StoreExclusionList is called directly with the driver marked as selected, bypassing the
    // dialog.
    EXPECT_FALSE(StoreExclusionList(tool->context, {{"Lexmark T612", true}}));
    EXPECT_THAT(tool->takeTraces(), Contains("Return code after saving list =-2147024891 0"));
    // The refused store leaves the list empty as it was.
    EXPECT_THAT(stored(), IsEmpty());
    // A failed save is still audited, with the farm's error code in the text.
    EXPECT_THAT(test::applicationRecords(tool->farm, "SRV1"),
                ElementsAre(AuditRecord{1001, 2, "Ombrel Printing Tool",
                                        "Printer Driver Compatibility List could not be saved "
                                        "(error -2147024891).\r\nChanged by Administrator"}));
    // The same error is shown to the user in the last box.
    EXPECT_EQ(tool->boxes.boxes.back().text,
              "The Printer Driver Compatibility List could not be saved (error -2147024891).");
}

// The journal keeps the list as it was before "Save changes", and a restore stores it back
// through the farm library with an audit record of its own; a list changed since waits for the
// caller's say.
TEST_F(ExclusionListTest, ASavedListIsJournaledAndCanBeRestored) {
    makeFarm(farmDescription({"Lexmark T612", "Xerox 6250", "Kyocera FS-1020"}, {"Xerox 6250"}));
    test::TempDir data;
    // The journal file lives in a temporary folder, so each run starts with no entries.
    const std::unique_ptr<core::ChangeJournal> journal =
        journal::OpenJournal(data.path() / "farm.db", "Administrator");
    // Wraps the farm's platform so stores made through context are recorded in the journal.
    journal::JournaledPlatform journaled(tool->farm.platform(), *journal);
    core::AppContext context(journaled.platform(), tool->state, tool->boxes);
    context.journal = journal.get();
    // Recreates the state's farm object from the journaled platform so the click's store goes
    // through it.
    context.platform.farm.createFarm(tool->state.FarmObject);
    tool->state.FarmObject->initialize(platform::ObjectKindFarm);

    openAnd(
        [](DisabledDriversSelection& dialog) {
            select(dialog, "Lexmark T612", true);
            select(dialog, "Xerox 6250", false);
            test::control<QPushButton>(dialog, "Command1")->click();
        },
        &context);
    EXPECT_EQ(stored(), (Names{"Lexmark T612"}));
    core::JournalEntry entry;
    std::vector<core::JournalChange> changes;
    // The save is the journal's first entry, holding one change with the list before and after.
    ASSERT_TRUE(journal->entry(1, entry, changes));
    EXPECT_EQ(entry.action, "Select drivers to disable");
    EXPECT_THAT(entry.servers, ElementsAre("F"));
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(journal::DescribeTarget(changes[0]), "farm library: CompatiblePrinterDrivers");
    EXPECT_EQ(journal::DescribeSetting(changes[0]), "Printer Driver Compatibility List");
    EXPECT_EQ(journal::DescribeValue(changes[0], changes[0].before), "[Xerox 6250]");
    EXPECT_EQ(journal::DescribeValue(changes[0], changes[0].after), "[Lexmark T612]");

    // Changed again since, without the tool: the restore asks first.
    tool->state.FarmObject->setCompatiblePrinterDrivers({"Kyocera FS-1020"});
    // The list was changed after entry 1, so the single step is Changed and not applied until the
    // caller sets apply.
    std::vector<journal::RestoreStep> steps = journal::PlanRestore(context, changes, {});
    ASSERT_EQ(steps.size(), 1U);
    EXPECT_EQ(steps[0].state, journal::RestoreStep::State::Changed);
    EXPECT_FALSE(steps[0].apply);
    EXPECT_EQ(journal::DescribeValue(steps[0].change, steps[0].now), "[Kyocera FS-1020]");

    // Opting in writes entry 1's before value over the current list.
    steps[0].apply = true;
    {
        // The restore runs inside the action's scope, which ends before the checks below.
        const core::ChangeAction action(context, "Restore of entry 1");
        const journal::RestoreOutcome outcome = journal::ApplyRestore(context, entry, steps);
        EXPECT_THAT(outcome.restored, ElementsAre("F"));
        EXPECT_TRUE(outcome.failed.empty());
    }
    // The list is back to its value before the save, replacing the one set since.
    EXPECT_EQ(stored(), (Names{"Xerox 6250"}));
    // The save's record comes first, then the restore's own record naming the entry and the user.
    EXPECT_THAT(test::applicationRecords(tool->farm, "SRV1"),
                ElementsAre(saved(), AuditRecord{1001, 4, "Ombrel Printing Tool",
                                                 "Changes of journal entry 1 restored on the "
                                                 "farm F.\r\nEntry: " +
                                                     journal::EntrySummary(entry) +
                                                     "\r\nRestored by Administrator"}));
    // The restore is journaled in turn.
    ASSERT_TRUE(journal->entry(2, entry, changes));
    // The restore is journal entry 2 with one change; its before value is the list it replaced.
    ASSERT_EQ(changes.size(), 1U);
    EXPECT_EQ(journal::DescribeValue(changes[0], changes[0].before), "[Kyocera FS-1020]");
    EXPECT_EQ(journal::DescribeValue(changes[0], changes[0].after), "[Xerox 6250]");
}

// The settings tab's "Select drivers to disable" opens the dialog over the main window.
TEST_F(ExclusionListTest, OpensFromTheSettingsTab) {
    makeFarm(farmDescription({"Lexmark T612"}, {}));
    app::MainWindow window(tool->context);
    // makeFarm enables only the fixture's button, so the tab's own button is enabled here.
    QPushButton* tabButton = test::control<QPushButton>(*window.settingsTab, "UPDFallBackDrivers");
    tabButton->setEnabled(true);
    bool opened = false;
    // Same timer pattern as openAnd, but the dialog is looked up under the main window, its parent
    // here.
    QTimer::singleShot(0, [&] {
        auto* dialog = window.findChild<DisabledDriversSelection*>();
        ASSERT_NE(dialog, nullptr);
        opened = true;
        test::control<QPushButton>(*dialog, "Command2")->click();
    });
    tabButton->click();
    // opened is true only if the timer found the dialog while the click was running.
    EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace ombrel::upd
