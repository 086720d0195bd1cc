/*
 * Reads a server into its values and, optionally, its component-file inventory. It then lays any
 * number of such readings side by side as rows of display texts, one text per reading, and Agree
 * tests whether a row holds a single shared text.
 */
#include "diagnostics/SettingRows.h"

#include <algorithm>

#include "settings/FlagWord.h"

namespace ombrel::diagnostics {

namespace {

std::string textOrAbsent(const std::string& text) {
    return text.empty() ? "(absent)" : text;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : " ") + name;
    }
    return text.empty() ? "none" : text;
}

}  // namespace

ServerReading ReadServerSettings(core::AppContext& context, bool withFiles) {
    ServerReading reading;
    reading.values = settings::ReadValues(context);
    if (withFiles) {
        reading.inventory = ExamineComponentFiles(context);
        // Examining the files can leave a warning in PendingWarning. It is cleared here because
        // the reading carries it, and only when files were examined.
        context.state.PendingWarning.clear();
    }
    return reading;
}

std::string ReleaseText(const ComponentFile& file) {
    // rfind with position 0 matches only at the start, so " - 7.2" becomes "7.2", and a release
    // without that prefix is returned as it is.
    return file.release.rfind(" - ", 0) == 0 ? file.release.substr(3) : file.release;
}

std::vector<SettingRow> SettingRows(const std::vector<ServerReading>& servers) {
    std::vector<SettingRow> rows;
    // With no servers there are no rows, which keeps servers.front() below from being read on an
    // empty list.
    if (servers.empty()) {
        return rows;
    }
    const auto add = [&](const std::string& setting, const auto& textFor) {
        SettingRow row{setting, {}};
        for (const ServerReading& server : servers) {
            row.texts.push_back(textFor(server));
        }
        rows.push_back(std::move(row));
    };
    for (const settings::FlagBit& bit : settings::flagBits()) {
        add(bit.box,
            [&](const ServerReading& s) { return (s.values.word & bit.mask) != 0 ? "on" : "off"; });
    }
    add("unknownBits",
        [](const ServerReading& s) { return joined(settings::UnknownBitNames(s.values.word)); });
    add("CompressionLevel",
        [](const ServerReading& s) { return textOrAbsent(s.values.compressionLevel); });
    add("DebugFlags", [](const ServerReading& s) { return textOrAbsent(s.values.debugFlags); });
    add("IncludeFonts", [](const ServerReading& s) { return textOrAbsent(s.values.includeFonts); });
    add("DisablePrintOptimizations",
        [](const ServerReading& s) { return std::to_string(s.values.disablePrintOptimizations); });
    const ComponentInventory& first = servers.front().inventory;
    // The file rows are named from the first reading's files and stop at the first empty name.
    // Every server's text comes from its own file at the same index: the error when there is one,
    // otherwise the release.
    for (std::size_t i = 0; i < first.files.size() && !first.files[i].name.empty(); ++i) {
        add(first.files[i].name, [i](const ServerReading& s) {
            const ComponentFile& file = s.inventory.files[i];
            return file.error.empty() ? ReleaseText(file) : file.error;
        });
    }
    return rows;
}

bool Agree(const SettingRow& row) {
    // A row with no texts counts as agreeing.
    return std::all_of(row.texts.begin(), row.texts.end(),
                       [&row](const std::string& text) { return text == row.texts.front(); });
}

}  // namespace ombrel::diagnostics
