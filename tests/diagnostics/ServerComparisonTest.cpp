// The grid of a comparison and its CSV text, from readings made up here: the edge cases a
// demo farm does not hold.

#include "diagnostics/ServerComparison.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ombrel::diagnostics {
namespace {

using testing::ElementsAre;

ComparedServer online(const std::string& name, std::uint32_t word, const std::string& fonts,
                      const std::string& vqsvcRelease) {
    ComparedServer server{name, true, {}};
    server.reading.values.word = word;
    server.reading.values.includeFonts = fonts;
    server.reading.inventory.files[0].name = "vqsvc.exe";
    server.reading.inventory.files[0].release = vqsvcRelease;
    return server;
}

// The grid's rows of these settings, as "setting: cell | cell | ..." with a "*" after each
// cell that differs from the reference.
std::vector<std::string> rowsOf(const ComparisonGrid& grid,
                                const std::vector<std::string>& settings) {
    std::vector<std::string> rows;
    for (const ComparisonGrid::Row& row : grid.rows) {
        if (std::find(settings.begin(), settings.end(), row.setting) == settings.end()) {
            continue;
        }
        std::string text = row.setting + ":";
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            text += (c == 0 ? " " : " | ") + row.cells[c] + (row.differs[c] ? "*" : "");
        }
        rows.push_back(text);
    }
    return rows;
}

TEST(ServerComparison, AnOfflineFirstServerLeavesTheReferenceToTheNextOne) {
    const ComparisonGrid grid =
        GridOf({ComparedServer{"DOWN", false, {}}, online("A", 0x40, "All", " - LMS4.5 UPK03"),
                online("B", 0x240, "", "Error : 53 File not found")});
    EXPECT_THAT(grid.columns, ElementsAre("[Offline] DOWN", "A", "B"));
    EXPECT_EQ(grid.reference, 1);
    EXPECT_THAT(
        rowsOf(grid, {"NoLPT", "unknownBits", "IncludeFonts", "DebugFlags", "vqsvc.exe"}),
        ElementsAre("NoLPT:  | on | on", "unknownBits:  | none | 200*",
                    "DebugFlags:  | (absent) | (absent)", "IncludeFonts:  | All | (absent)*",
                    "vqsvc.exe:  | LMS4.5 UPK03 | Error : 53 File not found*"));
    // The remaining component files were not examined in these readings: they have no row.
    EXPECT_EQ(grid.rows.back().setting, "vqsvc.exe");
}

TEST(ServerComparison, NoServerAnsweringLeavesNothingToCompare) {
    const ComparisonGrid grid =
        GridOf({ComparedServer{"DOWN", false, {}}, ComparedServer{"GONE", false, {}}});
    EXPECT_EQ(grid.reference, -1);
    EXPECT_TRUE(grid.rows.empty());
    EXPECT_THAT(CsvLines(grid), ElementsAre("Setting,[Offline] DOWN,[Offline] GONE"));
}

TEST(ServerComparison, CsvQuotesTheFieldsThatNeedIt) {
    ComparisonGrid grid;
    grid.columns = {"A", "B"};
    grid.online = {true, true};
    grid.reference = 0;
    grid.rows = {{"plain", {"on", "off"}, {false, true}},
                 {"comma", {"1,2", "say \"hi\""}, {false, true}},
                 {"break", {"two\r\nlines", ""}, {false, true}}};
    EXPECT_THAT(CsvLines(grid),
                ElementsAre("Setting,A,B", "plain,on,off", "comma,\"1,2\",\"say \"\"hi\"\"\"",
                            "break,\"two\r\nlines\","));
}

}  // namespace
}  // namespace ombrel::diagnostics
