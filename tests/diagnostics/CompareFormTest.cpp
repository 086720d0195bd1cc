// "Compare..." on the settings tab: offered while two servers or more are ticked, and the
// Compare window it opens on the demo farm, whose servers differ in their words, their other
// values and the releases of their files.

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/DemoStart.h"
#include "diagnostics/CompareForm.h"
#include "settings/SettingsTab.h"
#include "support/NamedControl.h"
#include "support/RecordingWaitWindow.h"

namespace ombrel::diagnostics {
namespace {

using app::DemoStart;
using testing::ElementsAre;

class CompareTest : public ::testing::Test {
  protected:
    // EXPECT rather than ASSERT, since a constructor cannot return early. A failed start is
    // recorded, and the test still runs.
    CompareTest() { EXPECT_TRUE(start.start()); }

    // Looks a node up in the window's tree by its key. The tests use server names and "Farm".
    QTreeWidgetItem* node(const std::string& key) {
        return farm::ServerTree::nodeByKey(start.window.TreeView1, key);
    }
    // Sets the check state the way a click would, so the tree's own handlers decide whether the
    // tick holds.
    void userTick(const std::string& key, bool tick) {
        node(key)->setCheckState(0, tick ? Qt::Checked : Qt::Unchecked);
    }
    QPushButton* compareButton() {
        return test::control<QPushButton>(*start.window.settingsTab, "CompareBtn");
    }
    // Opens Compare the way the administrator does. It throws when no form appears, so the test
    // fails instead of dereferencing null.
    CompareForm& compare() {
        compareButton()->click();
        CompareForm* form = start.window.compareForm();
        if (form == nullptr) {
            throw std::logic_error("no Compare window");
        }
        return *form;
    }

    // Header texts, left to right. The first column is the server the others are compared to.
    static std::vector<std::string> columns(const CompareForm& form) {
        std::vector<std::string> texts;
        for (int c = 0; c < form.CompareGrid->columnCount(); ++c) {
            texts.push_back(form.CompareGrid->horizontalHeaderItem(c)->text().toStdString());
        }
        return texts;
    }
    static std::string setting(const CompareForm& form, int row) {
        return form.CompareGrid->verticalHeaderItem(row)->text().toStdString();
    }
    // Each highlighted cell as "setting column: text", row by row.
    static std::vector<std::string> highlighted(const CompareForm& form) {
        std::vector<std::string> cells;
        const QTableWidget& grid = *form.CompareGrid;
        for (int r = 0; r < grid.rowCount(); ++r) {
            for (int c = 0; c < grid.columnCount(); ++c) {
                // A cell counts as highlighted only when its background is exactly
                // differenceColour. Offline cells, drawn in offlineColour, are left out.
                if (grid.item(r, c)->background().color() == CompareForm::differenceColour()) {
                    cells.push_back(setting(form, r) + " " +
                                    grid.horizontalHeaderItem(c)->text().toStdString() + ": " +
                                    grid.item(r, c)->text().toStdString());
                }
            }
        }
        return cells;
    }
    // Every row whose setting name is bold, as "setting: text | text | ...".
    static std::vector<std::string> boldRows(const CompareForm& form) {
        std::vector<std::string> rows;
        const QTableWidget& grid = *form.CompareGrid;
        for (int r = 0; r < grid.rowCount(); ++r) {
            // The row header's bold font marks a setting where at least one server differs.
            if (!grid.verticalHeaderItem(r)->font().bold()) {
                continue;
            }
            std::string row = setting(form, r) + ":";
            for (int c = 0; c < grid.columnCount(); ++c) {
                // Cells are joined with " | " after the first, giving for example "CPRetention: on
                // | off | off".
                row += (c == 0 ? " " : " | ") + grid.item(r, c)->text().toStdString();
            }
            rows.push_back(row);
        }
        return rows;
    }

    // A demo start that builds the farm, window and state used by every test here.
    DemoStart start{"demo"};
};

TEST_F(CompareTest, OfferedWhileTwoServersOrMoreAreTicked) {
    // The start-up ticks the local server SRV1 alone.
    EXPECT_FALSE(compareButton()->isEnabled());
    // With srv2 ticked as well, two servers are ticked and the button turns on.
    userTick("srv2", true);
    EXPECT_TRUE(compareButton()->isEnabled());
    userTick("srv2", false);
    EXPECT_FALSE(compareButton()->isEnabled());
    // An offline server's tick is refused: one server stays ticked.
    userTick("Gamma", true);
    // Gamma is offline and the tick is refused, so SRV1 alone stays ticked and the button stays
    // off.
    EXPECT_FALSE(compareButton()->isEnabled());
    // The farm root ticks every server from code; unticking it unticks them all.
    userTick("Farm", true);
    EXPECT_TRUE(compareButton()->isEnabled());
    userTick("Farm", false);
    EXPECT_FALSE(compareButton()->isEnabled());
}

TEST_F(CompareTest, ShowsTheTickedServersSideBySideWithTheirDifferencesHighlighted) {
    userTick("srv2", true);
    userTick("SRV3", true);
    // Snapshot of the selection's state, checked after the form has read the other servers.
    const std::string selection = start.state.CurrentServer;
    const double word = start.state.OMBFlags;
    test::RecordingWaitWindow wait;
    start.context.waitWindow = &wait;
    // Cleared so that the empty check below covers only boxes shown by Compare.
    start.boxes.boxes.clear();

    const CompareForm& form = compare();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.isModal());
    // In the tree's order, compared to the first one.
    EXPECT_THAT(columns(form), ElementsAre("SRV1", "SRV3", "srv2"));
    EXPECT_EQ(form.CompareLegend->text().toStdString(),
              "Cells that differ from SRV1 are highlighted.");
    // 27 rows: sixteen named bits, unknownBits, four other values and six files.
    EXPECT_EQ(form.CompareGrid->rowCount(), 27);
    // SRV1 holds 0x1240 (NoLPT, CPRetention and a bit without a box), SRV3 0x20040 and srv2
    // 0x40; SRV3 runs the 5.0 product with a vqmon.dll of no release.
    EXPECT_THAT(
        highlighted(form),
        ElementsAre("CPRetention SRV3: off", "CPRetention srv2: off", "unknownBits SRV3: 20000",
                    "unknownBits srv2: none", "IncludeFonts SRV3: None",
                    "IncludeFonts srv2: Legacy", "DisablePrintOptimizations srv2: 0",
                    "vqsvc.exe SRV3: AU 5.0 / 2008", "vqprov.dll SRV3: AU 5.0 / 2008",
                    "vqmon.dll SRV3: HF/private", "ombprn.dll SRV3: AU 5.0 / 2008",
                    "vqupdrv.dll SRV3: AU 5.0 / 2008", "vqupdui.dll SRV3: AU 5.0 / 2008"));
    // The first column shows SRV1's values even where only SRV3 or srv2 differ.
    EXPECT_THAT(boldRows(form),
                ElementsAre("CPRetention: on | off | off", "unknownBits: 200 | 20000 | none",
                            "IncludeFonts: Required | None | Legacy",
                            "DisablePrintOptimizations: 1 | 1 | 0",
                            "vqsvc.exe: LMS4.5 UPK03 | AU 5.0 / 2008 | LMS4.5 UPK03",
                            "vqprov.dll: LMS4.5 UPK03 | AU 5.0 / 2008 | LMS4.5 UPK03",
                            "vqmon.dll: LMS4.5 UPK03 | HF/private | LMS4.5 UPK03",
                            "ombprn.dll: LMS4.5 UPK03 | AU 5.0 / 2008 | LMS4.5 UPK03",
                            "vqupdrv.dll: LMS4.5 UPK03 | AU 5.0 / 2008 | LMS4.5 UPK03",
                            "vqupdui.dll: LMS4.5 UPK03 | AU 5.0 / 2008 | LMS4.5 UPK03"));
    // For three servers: max 3, then a show, busy and value step for each server, then hide and
    // idle.
    EXPECT_THAT(wait.calls, ElementsAre("message Reading settings from the servers, please wait...",
                                        "max 3", "show", "busy", "value 1", "show", "busy",
                                        "value 2", "show", "busy", "value 3", "hide", "idle"));
    EXPECT_TRUE(start.boxes.boxes.empty());
    // The servers were read beside the selection: the tab's state is the selection's still.
    EXPECT_EQ(start.state.CurrentServer, selection);
    EXPECT_EQ(start.state.OMBFlags, word);
    start.context.waitWindow = nullptr;
}

TEST_F(CompareTest, OfflineServersAreMarkedAndTheGridIsSavedAsCsv) {
    userTick("srv2", true);
    userTick("SRV3", true);
    // srv2 stops answering after its tick.
    start.farm->setOnline("srv2", false);

    CompareForm& form = compare();
    EXPECT_THAT(columns(form), ElementsAre("SRV1", "SRV3", "[Offline] srv2"));
    EXPECT_EQ(form.CompareLegend->text().toStdString(),
              "Cells that differ from SRV1 are highlighted. Offline servers could not be read.");
    for (int r = 0; r < form.CompareGrid->rowCount(); ++r) {
        SCOPED_TRACE(setting(form, r));
        // Column 2 is srv2: it is empty in every row, and offlineColour marks it rather than the
        // difference colour.
        EXPECT_EQ(form.CompareGrid->item(r, 2)->text().toStdString(), "");
        EXPECT_EQ(form.CompareGrid->item(r, 2)->background().color(), CompareForm::offlineColour());
    }

    // The demo farm maps SRV1's C: drive to this folder under its store, so C:\Reports lands here.
    const std::filesystem::path reports =
        start.farm->store().dir() / "machines" / "SRV1" / "C" / "Reports";
    std::filesystem::create_directories(reports);
    // The queued answer the save dialog returns.
    start.boxes.typedTexts.push_back("C:\\Reports\\compare.csv");
    start.boxes.boxes.clear();
    form.SaveCsvBtn->click();
    EXPECT_THAT(start.boxes.saveDialogs,
                ElementsAre(test::RecordedFileDialog{"CSV files (*.csv)|*.csv", "csv", "",
                                                     "Save the comparison as CSV"}));
    // The file dialog is the only box.
    EXPECT_EQ(start.boxes.boxes.size(), 1u);
    std::ifstream file(reports / "compare.csv", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // The offline column has an empty cell in every row, so each line ends with a comma before
    // CRLF.
    EXPECT_EQ(text.str(),
              "Setting,SRV1,SRV3,[Offline] srv2\r\n"
              "OUPD,off,off,\r\n"
              "NoLPT,on,on,\r\n"
              "OverwriteTSDefault,off,off,\r\n"
              "CPRetention,on,off,\r\n"
              "admin_manage,off,off,\r\n"
              "PreviewOnClient,off,off,\r\n"
              "Preview4OUP,off,off,\r\n"
              "AutoNetPrinters,off,off,\r\n"
              "DiscNetPrinters,off,off,\r\n"
              "CreateAllPorts,off,off,\r\n"
              "CreatePorts,off,off,\r\n"
              "NoPortDelete,off,off,\r\n"
              "LoggingDisabled,off,off,\r\n"
              "NoUPDFallback,off,off,\r\n"
              "User_manage,off,off,\r\n"
              "retainedprinters,off,off,\r\n"
              "unknownBits,200,20000,\r\n"
              "CompressionLevel,0,0,\r\n"
              "DebugFlags,0,0,\r\n"
              "IncludeFonts,Required,None,\r\n"
              "DisablePrintOptimizations,1,1,\r\n"
              "vqsvc.exe,LMS4.5 UPK03,AU 5.0 / 2008,\r\n"
              "vqprov.dll,LMS4.5 UPK03,AU 5.0 / 2008,\r\n"
              "vqmon.dll,LMS4.5 UPK03,HF/private,\r\n"
              "ombprn.dll,LMS4.5 UPK03,AU 5.0 / 2008,\r\n"
              "vqupdrv.dll,LMS4.5 UPK03,AU 5.0 / 2008,\r\n"
              "vqupdui.dll,LMS4.5 UPK03,AU 5.0 / 2008,\r\n");

    // A folder that is not there: the administrator is told, and nothing is written.
    start.boxes.typedTexts.push_back("C:\\Missing\\compare.csv");
    start.boxes.boxes.clear();
    form.SaveCsvBtn->click();
    // Two boxes: the dialog, and the error shown for the missing folder.
    ASSERT_EQ(start.boxes.boxes.size(), 2u);
    EXPECT_EQ(start.boxes.boxes[1],
              (test::RecordedBox{
                  "The comparison could not be saved to C:\\Missing\\compare.csv:\r\n"
                  "The system cannot find the path specified. (error 3)",
                  "Ombrel Printing Tool", core::BoxIcon::Exclamation, core::BoxButtons::Ok}));
    // The failed save leaves no Missing folder on SRV1's drive.
    EXPECT_FALSE(std::filesystem::exists(reports.parent_path() / "Missing"));
}

// As a save leaves them out: the tree's mark stands until the server is ticked again.
TEST_F(CompareTest, ServersTheTreeMarkedOfflineAreNotReadAgain) {
    userTick("Farm", true);
    // Gamma answers again only after the Farm tick. Its column still carries the offline mark,
    // because the tree marked it offline at tick time.
    start.farm->setOnline("Gamma", true);
    const CompareForm& form = compare();
    EXPECT_THAT(columns(form),
                ElementsAre("Beta", "[Offline] Gamma", "SRV1", "SRV3", "alpha", "delta", "srv2"));
}

}  // namespace
}  // namespace ombrel::diagnostics
