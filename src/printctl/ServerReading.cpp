/*
 * Reads one server's printing settings through a session and turns them into JSON fields and
 * aligned text rows. ReadServer marks the session before the read, so that only warnings or errors
 * raised while reading that server make the report troubled. ValuesJson and FilesJson build the
 * JSON parts, and PrintRow and PrintFiles the table lines.
 */
#include "printctl/ServerReading.h"

#include <iomanip>

#include "platform/Registry.h"
#include "remote/RemoteRegistry.h"
#include "settings/FlagWord.h"
#include "settings/ServerSettings.h"

namespace ombrel::printctl {

namespace {

// An absent value is null, not an empty text the server does not hold.
nlohmann::json textOrNull(const std::string& text) {
    // For example, a CompressionLevel read as "" appears as null in the JSON, not as an empty
    // string.
    return text.empty() ? nlohmann::json(nullptr) : nlohmann::json(text);
}

}  // namespace

ServerValues ReadSavedValues(Session& session) {
    // driverList is overwritten below, whatever ReadValues leaves in it, with the value read from
    // the current server's update key.
    ServerValues values = settings::ReadValues(session.context());
    // The window reads the list only on a system with XPS, but a save writes it everywhere.
    values.driverList =
        remote::textOf(remote::RemoteRegistry(session.context())
                           .GetValue(platform::HKEY_LOCAL_MACHINE, settings::kUpdKey, "Driver List",
                                     session.context().state.CurrentServer));
    return values;
}

ServerReport ReadServer(Session& session, const std::string& server, bool withFiles) {
    ServerReport report;
    // The mark lets troubledSince at the end count only the trouble raised while this server was
    // read.
    const int mark = session.beginServer(server);
    report.reading = diagnostics::ReadServerSettings(session.context(), withFiles);
    // online is set true unconditionally; any trouble in the read is carried by troubled instead.
    report.json = {{"server", server}, {"online", true}};
    // update merges the value fields in beside server and online; a value field of the same name
    // would overwrite them, though ValuesJson uses neither.
    report.json.update(ValuesJson(report.reading.values));
    if (withFiles) {
        const diagnostics::ComponentInventory& inventory = report.reading.inventory;
        report.json["files"] = FilesJson(inventory);
        // An empty duplicate becomes null, so a reader of the JSON tests for null rather than for
        // an empty string.
        report.json["duplicate"] = inventory.duplicate.empty()
                                       ? nlohmann::json(nullptr)
                                       : nlohmann::json(inventory.duplicate);
    }
    report.troubled = session.troubledSince(mark);
    return report;
}

nlohmann::json ValuesJson(const ServerValues& values) {
    // hex, flags and unknownBits all come from the same word; for example, word 0x4020 gives hex
    // 4020, flags OUPD and admin_manage, and no unknown bits.
    return {{"DefaultPrnFlags", values.word},
            {"hex", settings::FlagHex(static_cast<std::int32_t>(values.word))},
            {"flags", settings::FlagNames(values.word)},
            {"unknownBits", settings::UnknownBitNames(values.word)},
            {"CompressionLevel", textOrNull(values.compressionLevel)},
            {"DebugFlags", textOrNull(values.debugFlags)},
            {"IncludeFonts", textOrNull(values.includeFonts)},
            {"DisablePrintOptimizations", values.disablePrintOptimizations}};
}

nlohmann::json FilesJson(const diagnostics::ComponentInventory& inventory) {
    nlohmann::json files = nlohmann::json::array();
    for (const diagnostics::ComponentFile& file : inventory.files) {
        // A file whose examination failed carries only its name and the error, with no size, date
        // or release.
        if (!file.error.empty()) {
            files.push_back({{"file", file.name}, {"error", file.error}});
            continue;
        }
        files.push_back({{"file", file.name},
                         {"size", file.size},
                         {"date", file.date},
                         {"release", diagnostics::ReleaseText(file)},
                         {"private", file.privateBuild}});
    }
    return files;
}

void PrintRow(std::ostream& out, const std::string& name, const std::string& value) {
    // Names are left-justified in a 27-character column, and a longer name pushes its value right
    // rather than being cut; std::left stays set on out after the call.
    out << "  " << std::left << std::setw(27) << name << value << "\n";
}

void PrintFiles(std::ostream& out, const diagnostics::ComponentInventory& inventory) {
    for (const diagnostics::ComponentFile& file : inventory.files) {
        PrintRow(out, file.name, diagnostics::CaptionOf(file).text);
    }
    // The duplicate row appears only when the inventory found a second copy.
    if (!inventory.duplicate.empty()) {
        PrintRow(out, "duplicate ombprn.dll", inventory.duplicate);
    }
}

}  // namespace ombrel::printctl
