#pragma once
// A server's settings as one reading (the values of the settings tab and the component files),
// and the rows that set servers side by side: one row per setting, each with every server's
// text. The command line's diff and the window's comparison both stand on these rows, so the
// two never disagree on what a setting reads as.

#include <string>
#include <vector>

#include "core/AppContext.h"
#include "diagnostics/FileInformation.h"
#include "settings/ServerSettings.h"

namespace ombrel::diagnostics {

struct ServerReading {
    settings::ServerValues values;
    ComponentInventory inventory;  // empty without the files
};

// Reads the server CurrentServer names as the window reads it. A read warning about a second
// ombprn.dll is part of the inventory here, so it is not left waiting in PendingWarning.
ServerReading ReadServerSettings(core::AppContext& context, bool withFiles = true);

// A file's release as the settings are compared and shown: the release table's label without
// the " - " that runs it on from the date in the window's caption.
std::string ReleaseText(const ComponentFile& file);

struct SettingRow {
    std::string setting;
    std::vector<std::string> texts;  // one per server, in the servers' order
};

// Every setting in the order the command line's show lists them: each box of the flag word
// by name ("on"/"off"), the bits without a box, CompressionLevel, DebugFlags, IncludeFonts,
// DisablePrintOptimizations ("(absent)" for a value the server does not hold), and each
// component file's release, or why it could not be examined. The files come from readings
// with files only.
std::vector<SettingRow> SettingRows(const std::vector<ServerReading>& servers);

// Whether every server's text is the first one's.
bool Agree(const SettingRow& row);

}  // namespace ombrel::diagnostics
