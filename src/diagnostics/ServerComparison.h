#pragma once
// The comparison of the servers ticked in the window: each server read as diff reads it, then
// a grid of one column per server and one row per setting, the cells that differ from the
// first server that answered, and the grid as CSV. No widget here: the Compare window shows
// the grid.

#include <string>
#include <vector>

#include "core/AppContext.h"
#include "diagnostics/SettingRows.h"

namespace ombrel::diagnostics {

struct ServerToCompare {
    std::string name;
    bool markedOffline = false;  // the tree marked it: it is not pinged again
};

struct ComparedServer {
    std::string name;
    bool online = false;
    ServerReading reading;  // nothing read when offline
};

// Pings and reads each server in turn, with the wait window's progress. The reads run on a
// state of their own, so the selection and the settings tab's values stay as they are; the
// boxes a read raises are the window's, as when a server is ticked alone.
std::vector<ComparedServer> ReadServersToCompare(core::AppContext& context,
                                                 const std::vector<ServerToCompare>& servers);

struct ComparisonGrid {
    std::vector<std::string> columns;  // the servers' names, "[Offline] NAME" for one offline
    std::vector<bool> online;
    // The column the others are compared to: the first that answered, -1 when none did.
    int reference = -1;
    struct Row {
        std::string setting;
        std::vector<std::string> cells;  // "" in an offline column
        std::vector<bool> differs;       // from the reference column's cell
    };
    std::vector<Row> rows;
};

ComparisonGrid GridOf(const std::vector<ComparedServer>& servers);

// The grid as CSV lines: a heading line "Setting" and the columns, then one line per row;
// a field holding a comma, a quote or a line break is quoted.
std::vector<std::string> CsvLines(const ComparisonGrid& grid);

// Writes the CSV lines to path, beside and renamed over a file already there. False, after a
// message saying so, when the file could not be written.
bool SaveCsv(core::AppContext& context, const ComparisonGrid& grid, const std::string& path);

}  // namespace ombrel::diagnostics
