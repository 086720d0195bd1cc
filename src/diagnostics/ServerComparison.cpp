/*
 * Reads several servers' settings one after another, turns them into a grid of one column per
 * server and one row per setting, and writes that grid as CSV. ReadServersToCompare feeds GridOf,
 * and its grid feeds CsvLines and SaveCsv. Only servers that answered supply readings, and the
 * first of them is the reference that every cell is compared against.
 */
#include "diagnostics/ServerComparison.h"

#include "core/WindowsError.h"
#include "farm/Selection.h"
#include "platform/CodePage.h"

namespace ombrel::diagnostics {

namespace {

// A field holding a comma, quote or line break is wrapped in quotes, with each quote doubled: a,b
// becomes "a,b" and 5" becomes "5""".
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string csvLine(const std::string& first, const std::vector<std::string>& rest) {
    std::string line = csvField(first);
    for (const std::string& field : rest) {
        line += "," + csvField(field);
    }
    return line;
}

}  // namespace

std::vector<ComparedServer> ReadServersToCompare(core::AppContext& context,
                                                 const std::vector<ServerToCompare>& servers) {
    // A separate state copies only the debug and insider modes, so each server can be made current
    // without changing the CurrentServer of the context's own state.
    core::AppState state;
    state.DebugMode = context.state.DebugMode;
    state.InsiderMode = context.state.InsiderMode;
    core::AppContext reader(context.platform, state, context.boxes);
    reader.waitWindow = context.waitWindow;

    core::WaitWindow& wait = context.wait();
    wait.setMessage("Reading settings from the servers, please wait...");
    wait.setMaximum(static_cast<int>(servers.size()));
    std::vector<ComparedServer> compared;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        // A box about a server's files hides the wait window: each server brings it back.
        wait.showWindow();
        wait.setBusy(true);
        wait.setValue(static_cast<int>(i + 1));
        ComparedServer server{servers[i].name, false, {}};
        // A server marked offline is never pinged, and only a server that answers the ping is
        // read.
        server.online = !servers[i].markedOffline && farm::pingServer(reader, server.name).online;
        if (server.online) {
            state.CurrentServer = server.name;
            server.reading = ReadServerSettings(reader);
        }
        compared.push_back(std::move(server));
    }
    wait.hideWindow();
    wait.setBusy(false);
    return compared;
}

ComparisonGrid GridOf(const std::vector<ComparedServer>& servers) {
    ComparisonGrid grid;
    std::vector<ServerReading> readings;
    std::vector<std::size_t> readColumns;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const ComparedServer& server = servers[i];
        grid.columns.push_back(server.online ? server.name : farm::kOfflinePrefix + server.name);
        grid.online.push_back(server.online);
        if (server.online) {
            readings.push_back(server.reading);
            readColumns.push_back(i);
        }
    }
    if (readColumns.empty()) {
        return grid;
    }
    // The reference is the first online column: with A offline and B and C online, it is column 1.
    grid.reference = static_cast<int>(readColumns.front());
    for (const SettingRow& row : SettingRows(readings)) {
        // Each row starts blank and unmarked in every column, so offline columns stay that way.
        ComparisonGrid::Row cells{row.setting, std::vector<std::string>(servers.size()),
                                  std::vector<bool>(servers.size(), false)};
        for (std::size_t k = 0; k < readColumns.size(); ++k) {
            // texts holds one entry per reading in readColumns order, so k maps back to the
            // server's column; each entry is compared with the reference's text.
            cells.cells[readColumns[k]] = row.texts[k];
            cells.differs[readColumns[k]] = row.texts[k] != row.texts.front();
        }
        grid.rows.push_back(std::move(cells));
    }
    return grid;
}

std::vector<std::string> CsvLines(const ComparisonGrid& grid) {
    std::vector<std::string> lines{csvLine("Setting", grid.columns)};
    for (const ComparisonGrid::Row& row : grid.rows) {
        lines.push_back(csvLine(row.setting, row.cells));
    }
    return lines;
}

bool SaveCsv(core::AppContext& context, const ComparisonGrid& grid, const std::string& path) {
    std::vector<std::string> lines;
    for (const std::string& line : CsvLines(grid)) {
        // Both the lines and the path are converted to the ANSI code page before writing.
        lines.push_back(platform::toAnsi(line));
    }
    platform::System& system = context.platform.system;
    context.WriteTrace("Saving the comparison to " + path);
    if (system.writeLines(platform::toAnsi(path), lines)) {
        return true;
    }
    // On failure, the system's error text is traced and shown in a box, and false is returned.
    const std::string reason =
        core::windowsErrorText(context.platform.messages, system.getLastError());
    context.WriteTrace("The comparison could not be saved: " + reason);
    context.boxes.message("The comparison could not be saved to " + path + ":\r\n" + reason,
                          core::BoxIcon::Exclamation);
    return false;
}

}  // namespace ombrel::diagnostics
