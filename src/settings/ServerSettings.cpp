/*
 * Reads the printing values of one server's registry into AppState, and writes a set of them back
 * to one server or to every server of the selection. Each read goes through a
 * remote::RemoteRegistry for the computer CurrentServer names. The word, the UPD2 setting and
 * three text values fall back to 0 or "" when absent, and the word does so as well when it is not
 * a number. A save writes DefaultPrnFlags first and reads it back to decide on the audit record.
 * It then sets or deletes the five values ValuesLeftBy lists.
 */
#include "settings/ServerSettings.h"

#include "core/Text.h"

#include <limits>
#include <optional>

#include "core/Audit.h"
#include "core/OSCode.h"
#include "platform/CodePage.h"
#include "platform/EventLog.h"
#include "remote/RegistryConversions.h"
#include "remote/RemoteRegistry.h"
#include "settings/FlagWord.h"

namespace ombrel::settings {

using platform::HKEY_LOCAL_MACHINE;
using remote::RegValue;

namespace {

// Registry type codes handed to SetValue: 1 for a text value, 4 for a 32-bit number.
constexpr int kTypeText = 1;
constexpr int kTypeNumber = 4;
// Event id of every audit record a save writes.
constexpr platform::DWORD kAuditEventId = 1001;

// The value read as a signed 32-bit number: a number as it is, a text when it reads as one.
std::optional<std::int32_t> numberOf(const RegValue& value) {
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        return *number;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return remote::toLong(*text);
    }
    // Any other kind of value gives no number; each caller then takes 0.
    return std::nullopt;
}

// Names the computer in messages; an empty CurrentServer is shown as the local computer.
std::string whereRead(const core::AppContext& context) {
    const std::string& server = context.state.CurrentServer;
    return server.empty() ? "the local computer" : server;
}

// Leaves OMBFlags at the stored number, or at 0 when the value is absent or does not read as a
// number; only the second case raises a message box naming the server.
void readFlagWord(core::AppContext& context, remote::RemoteRegistry& registry) {
    core::AppState& state = context.state;
    const RegValue value =
        registry.GetValue(HKEY_LOCAL_MACHINE, kPrintKey, "DefaultPrnFlags", state.CurrentServer);
    const std::string text = remote::textOf(value);
    // The raw text is traced before any check, so a refused value still shows in the trace.
    context.WriteTrace("ReadDefaultPrnFlags    bvalue " + text);
    if (text.empty()) {
        // Without the value the server runs with none of the bits set; the previous server's
        // word would show settings this server does not have.
        state.OMBFlags = 0;
        return;
    }
    if (const std::optional<std::int32_t> word = numberOf(value)) {
        state.OMBFlags = *word;
        return;
    }
    state.OMBFlags = 0;
    context.WriteTrace("ReadDefaultPrnFlags    not a number, the word shown is 0");
    context.boxes.message("The DefaultPrnFlags value on " + whereRead(context) +
                              " is not a number : " + text + "\r\n" +
                              "The flag boxes show 0. A save replaces the value with the word "
                              "of the ticked boxes.",
                          core::BoxIcon::Exclamation);
}

void readUpd2Optimization(core::AppContext& context, remote::RemoteRegistry& registry) {
    const RegValue value = registry.GetValue(
        HKEY_LOCAL_MACHINE, kPcl5cKey, "DisablePrintOptimizations", context.state.CurrentServer);
    // 0 stands for absent, unreadable and out-of-range values alike.
    short setting = 0;
    if (!remote::textOf(value).empty()) {
        const std::optional<std::int32_t> number = numberOf(value);
        // The value is taken only within the short range: 65537 is 0x10001 and would become 1 by
        // the cast, ticking the box.
        if (number && *number >= std::numeric_limits<short>::min() &&
            *number <= std::numeric_limits<short>::max()) {
            setting = static_cast<short>(*number);
        } else {
            // Only 1 ticks the box: a value that would wrap to 1 must not.
            context.WriteTrace("Optimization UPD2 not a 16-bit number, taken as 0 : " +
                               remote::textOf(value));
        }
    }
    context.state.DisablePrintOptimizations = setting;
    context.WriteTrace("Optimization UPD2 from registry : " + std::to_string(setting));
}

// The value as text on CurrentServer, "" when it is absent.
std::string readText(core::AppContext& context, remote::RemoteRegistry& registry, const char* key,
                     const char* name) {
    return remote::textOf(
        registry.GetValue(HKEY_LOCAL_MACHINE, key, name, context.state.CurrentServer));
}

// An empty text deletes the value instead of writing an empty one; otherwise the number flag picks
// the registry type.
void setOrDelete(remote::RemoteRegistry& registry, const std::string& server,
                 const SavedValue& value) {
    if (value.text.empty()) {
        registry.DeleteValue(HKEY_LOCAL_MACHINE, value.key, value.name, server);
    } else {
        registry.SetValue(HKEY_LOCAL_MACHINE, value.key, value.name, value.text,
                          value.number ? kTypeNumber : kTypeText, server);
    }
}

}  // namespace

// The entering trace shows the word the previous read left, before readFlagWord replaces it; every
// step reads from CurrentServer.
void ReadServerValues(core::AppContext& context) {
    core::AppState& state = context.state;
    remote::RemoteRegistry registry(context);
    context.WriteTrace("-- Entering  ReadDefaultPrnFlags()    OMBFlags " +
                       FlagDecimal(state.OMBFlags));
    readFlagWord(context, registry);
    readUpd2Optimization(context, registry);
    state.CompressionLevel = readText(context, registry, kPrintKey, "CompressionLevel");
    context.WriteTrace("Compression from registry : " + state.CompressionLevel);
    state.DebugFlags = readText(context, registry, kPrintKey, "DebugFlags");
    context.WriteTrace("Debug VQSVC from registry : " + state.DebugFlags);
    state.FontSettings = readText(context, registry, kPrintKey, "IncludeFonts");
    context.WriteTrace("Font Handling from registry : " + state.FontSettings);
}

ServerValues ReadValues(core::AppContext& context) {
    ReadServerValues(context);
    const core::AppState& state = context.state;
    ServerValues values;
    // flagWordToInt32 comes before the unsigned cast, so a negative OMBFlags keeps its bits:
    // -2147483616 becomes 0x80000020.
    values.word = static_cast<std::uint32_t>(flagWordToInt32(state.OMBFlags));
    values.compressionLevel = state.CompressionLevel;
    values.debugFlags = state.DebugFlags;
    values.includeFonts = state.FontSettings;
    values.disablePrintOptimizations = state.DisablePrintOptimizations;
    return values;
}

XpsAvailability CheckXpsAvailability(core::AppContext& context) {
    XpsAvailability result;
    // OSVersion refreshes OSCode first; any code but "W2K8" returns both fields false without
    // touching the registry.
    core::OSVersion(context);
    context.WriteTrace("---- Checking XPS availability ----");
    if (context.state.OSCode != "W2K8") {
        return result;
    }
    result.w2k8 = true;
    remote::RemoteRegistry registry(context);
    const std::string list = readText(context, registry, kUpdKey, "Driver List");
    context.WriteTrace("This is a Win2008 5.0 server, registry is " + list);
    // A 1-based position of "XPS", 0 when absent: "XPS;EMF;PCL5c;PCL4;PS" gives 1 and xpsFirst,
    // "EMF;XPS;PCL5c;PCL4;PS" gives 5 and not.
    const std::size_t found = list.find("XPS");
    const std::size_t position = found == std::string::npos ? 0 : found + 1;
    context.WriteTrace(std::to_string(position));
    result.xpsFirst = position == 1;
    return result;
}

// Each box counts as ticked only for one stored form: UPD2 for 1, compression off for "0", font
// handling for any non-empty IncludeFonts. A CompressionLevel of "1" thus leaves its box clear,
// and a save without an exact entry deletes it.
ServerValuesToSave ValuesAsRead(const core::AppState& state) {
    ServerValuesToSave values;
    values.flags = state.OMBFlags;
    values.upd2Optimization = state.DisablePrintOptimizations == 1 ? 1 : 0;
    values.fontHandling = state.FontSettings.empty() ? 0 : 1;
    values.fontSettings = state.FontSettings;
    values.compressionOff = state.CompressionLevel == "0" ? 1 : 0;
    // Only an insider sees the capture of vqsvc's DEVModes; for anybody else its box stays
    // clear, and a save switches the capture off.
    values.vqsvcDevMode = state.InsiderMode && state.DebugFlags == "1" ? 1 : 0;
    return values;
}

// Only state 1 makes a box write a text; any other state gives "", a delete. Driver List always
// gets one of the two full lists, so the boxes alone never delete it.
std::array<SavedValue, 5> ValuesLeftBy(const ServerValuesToSave& values) {
    std::array<SavedValue, 5> left{{
        {kPcl5cKey, "DisablePrintOptimizations", true, values.upd2Optimization == 1 ? "1" : ""},
        {kUpdKey, "Driver List", false,
         values.enableXps == 1 ? kDriverListXpsFirst : kDriverListEmfFirst},
        {kPrintKey, "IncludeFonts", false,
         values.fontHandling == 1 ? values.fontSettings : std::string()},
        {kPrintKey, "CompressionLevel", true, values.compressionOff == 1 ? "0" : ""},
        {kPrintKey, "DebugFlags", true, values.vqsvcDevMode == 1 ? "1" : ""},
    }};
    for (SavedValue& value : left) {
        // An exact entry replaces the box's text, an empty one included, so {"CompressionLevel",
        // "1"} writes 1, which no box gives.
        if (const auto exact = values.exact.find(value.name); exact != values.exact.end()) {
            value.text = exact->second;
        }
    }
    return left;
}

// The answer reports only the word; the five later writes are neither checked nor counted.
bool SaveToServer(core::AppContext& context, const ServerValuesToSave& values,
                  const std::string& server) {
    remote::RemoteRegistry registry(context);
    context.WriteTrace("SaveRegistry : " + server);

    registry.SetValue(HKEY_LOCAL_MACHINE, kPrintKey, "DefaultPrnFlags", values.flags, kTypeNumber,
                      server);
    // SetValue answers true whether or not the server took the value, so the word is read
    // back: only a server that holds it now gets an audit record saying it was saved.
    const bool stored =
        remote::textOf(registry.GetValue(HKEY_LOCAL_MACHINE, kPrintKey, "DefaultPrnFlags",
                                         server)) == FlagDecimal(values.flags);
    if (stored) {
        // The record names the user from the username environment variable, converted by
        // platform::fromAnsi.
        const std::string user =
            platform::fromAnsi(context.platform.system.environmentVariable("username"));
        core::WriteAuditEvent(context,
                              "Changes for DefaultPrnFlags saved on server " + server + "." +
                                  "\r\n" + "New settings=" + FlagHex(values.flags) + "\r\n" +
                                  "Changed by " + user,
                              platform::EVENTLOG_INFORMATION_TYPE, kAuditEventId);
    } else {
        context.WriteTrace("SaveRegistry : could not save on " + server);
    }

    // The remaining values are written whether or not the word was stored, in ValuesLeftBy's
    // order.
    for (const SavedValue& value : ValuesLeftBy(values)) {
        const std::string name = value.name;
        // Only these two values get a trace line before their write, Driver List only when XPS is
        // ticked.
        if (name == "Driver List" && values.enableXps == 1) {
            context.WriteTrace("EnableXPS =" + std::to_string(values.enableXps));
        } else if (name == "IncludeFonts") {
            context.WriteTrace("FontSettings=" + values.fontSettings);
        }
        setOrDelete(registry, server, value);
    }
    return stored;
}

std::vector<std::string> SaveToServers(core::AppContext& context,
                                       const ServerValuesToSave& values) {
    core::WaitWindow& wait = context.wait();
    const auto farmServers = static_cast<int>(context.state.FarmServers.size()) - 1;
    wait.setMaximum(10);
    wait.setMaximum(farmServers);
    context.WriteTrace("CurrentServer " + context.state.CurrentServer);
    wait.setMessage("Saving data to registry, please wait...");
    wait.showWindow();
    wait.setBusy(true);
    core::OSVersion(context);

    std::vector<std::string> notStored;
    // The servers come from CurrentServer through core::selectionParts, one save per name it
    // returns.
    const std::vector<std::string> names = core::selectionParts(context.state.CurrentServer);
    for (std::size_t i = 0; i < names.size(); ++i) {
        wait.setMaximum(static_cast<int>(names.size()));
        wait.setValue(static_cast<int>(i + 1));
        // Offline names are skipped and not reported among those not stored, though the progress
        // still counts them.
        if (names[i].find("[Offline]") != std::string::npos) {
            continue;
        }
        if (!SaveToServer(context, values, names[i])) {
            notStored.push_back(names[i]);
        }
    }
    // Empty when every online name kept the word.
    return notStored;
}

}  // namespace ombrel::settings
