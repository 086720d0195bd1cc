// diff: the selected servers side by side, one line for each setting on which they do not
// agree: the boxes of the flag word by name, the bits without a box, the other values and
// the releases of the component files.

#include <iomanip>

#include "diagnostics/SettingRows.h"
#include "printctl/Commands.h"
#include "printctl/ServerReading.h"

namespace ombrel::printctl {

namespace {

constexpr int kSettingWidth = 28;
constexpr int kServerWidth = 18;

using Row = std::vector<std::string>;  // one text per server

// Columns padded to their width, the last one not.
void printRow(std::ostream& out, const std::string& first, const Row& row) {
    out << std::left << std::setw(kSettingWidth) << first;
    for (std::size_t i = 0; i + 1 < row.size(); ++i) {
        out << std::setw(kServerWidth) << row[i];
    }
    out << row.back() << "\n";
}

}  // namespace

int Diff(Session& session, const Invocation& invocation) {
    std::vector<std::string> selected;
    if (!session.select(invocation, selected)) {
        return kBadInput;
    }
    if (selected.size() < 2) {
        session.err() << "ombrel-printctl: diff compares two servers or more\n";
        return kBadInput;
    }
    const std::vector<ServerReport> reports = session.eachServer<ServerReport>(
        selected,
        [&selected](Session& worker, std::size_t i) { return ReadServer(worker, selected[i]); });
    bool troubled = false;
    std::vector<diagnostics::ServerReading> servers;
    for (const ServerReport& report : reports) {
        troubled = troubled || report.troubled;
        servers.push_back(report.reading);
    }

    nlohmann::json differences = nlohmann::json::array();
    std::ostream& out = session.out();
    if (!invocation.json) {
        printRow(out, "SETTING", selected);
    }
    for (const diagnostics::SettingRow& row : diagnostics::SettingRows(servers)) {
        if (diagnostics::Agree(row)) {
            continue;
        }
        nlohmann::json values;
        for (std::size_t i = 0; i < row.texts.size(); ++i) {
            values[selected[i]] = row.texts[i];
        }
        differences.push_back({{"setting", row.setting}, {"values", values}});
        if (!invocation.json) {
            printRow(out, row.setting, row.texts);
        }
    }
    if (invocation.json) {
        out << nlohmann::json{{"servers", selected}, {"differences", differences}}.dump(2) << "\n";
    }
    return troubled || !differences.empty() ? kSomeFailed : kDone;
}

}  // namespace ombrel::printctl
