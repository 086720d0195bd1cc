#include "controller/ControllerSave.h"

#include <optional>

#include "core/Audit.h"
#include "core/ChangeJournal.h"
#include "journal/JournaledFiles.h"
#include "platform/CodePage.h"
#include "settings/FlagWord.h"

namespace ombrel::controller {

namespace {

constexpr platform::WORD EVENTLOG_INFORMATION_TYPE = 4;
constexpr platform::DWORD kAuditEventId = 1001;

void notSaved(core::AppContext& context, const std::string& problem) {
    context.wait().hideWindow();
    context.WriteTrace("Changes for Pellion Controller not saved");
    context.boxes.message(
        "Changes for Pellion Controller were not saved." + std::string("\r\n") + problem,
        core::BoxIcon::Exclamation);
}

// What the journal shows of a configuration: the word it holds.
void describeWord(core::JournalValue& value) {
    if (value.present && value.kept) {
        const std::optional<double> word = DefaultSessionFlagsIn(value.data);
        value.note =
            word ? "DefaultSessionFlags " + settings::FlagHex(*word) : "no DefaultSessionFlags";
    }
}

// Journals a hand-over of the exchange file to the controller before it is made: what the
// controller held and what it is handed. The change's number; 0 when there is nothing to
// record, -1 when the journal cannot record it.
std::int64_t recordHandOver(core::AppContext& context, core::JournalChange change) {
    if (context.journal == nullptr || !context.journal->inAction()) {
        return 0;
    }
    describeWord(change.before);
    describeWord(change.after);
    if (change.before == change.after) {
        return 0;
    }
    const std::int64_t id = context.journal->record(change);
    return id != 0 ? id : -1;
}

}  // namespace

std::string HandBackConfiguration(core::AppContext& context, const core::JournalChange& handOver) {
    const std::int64_t recorded = recordHandOver(context, handOver);
    if (recorded < 0) {
        return "the journal of changes cannot be written";
    }
    context.WriteTrace("calling PortZRPSetDefaults.exe to import restored settings");
    const double task = context.platform.system.launchProgram(
        platform::toAnsi(ProgramCommand(context, "/i", platform::fromAnsi(handOver.key))),
        platform::SW_HIDE);
    if (task == 0) {
        if (recorded > 0) {
            context.journal->forget(recorded);
        }
        return "PortZRPSetDefaults.exe could not be started";
    }
    // As after a save: the program is not waited for, it has a second to take the file.
    context.platform.system.sleep(1000);
    context.WriteTrace(std::to_string(static_cast<long long>(task)) + "Import done.");
    return {};
}

void SaveControllerFlags(core::AppContext& context, XMLFileHandling& xml) {
    core::AppState& state = context.state;
    core::WaitWindow& wait = context.wait();
    wait.setMaximum(10);
    wait.setValue(1);
    wait.setMessage("Writing information to Pellion Configuration file");
    wait.showWindow();

    const bool journaled = context.journal != nullptr && context.journal->inAction();
    core::JournalChange handOver;
    if (journaled) {
        handOver.kind = core::ChangeKind::ControllerConfig;
        handOver.server = context.platform.system.environmentVariable("computername");
        handOver.key = platform::toAnsi(ExchangeFile(context));
        // The controller holds what it was last handed: the exchange file before this save.
        handOver.before = journal::FileValue(context.platform.system, handOver.key);
    }

    std::string problem = xml.WriteFlagsToXml(state.FlagsToSave);
    wait.setValue(2);
    if (problem.empty() && !xml.XmlFlagFound) {
        problem = xml.RemoveEmptyNamespace(state.FlagsToSave);
    }
    // The file does not hold the word: importing it would hand the controller the old one.
    if (!problem.empty()) {
        notSaved(context, problem);
        return;
    }

    std::int64_t recorded = 0;
    if (journaled) {
        handOver.after = journal::FileValue(context.platform.system, handOver.key);
        recorded = recordHandOver(context, handOver);
    }
    if (recorded < 0) {
        notSaved(context, "The journal of changes cannot be written.");
        return;
    }

    wait.setValue(5);
    wait.setValue(6);
    wait.setMessage("Importing Configuration to the Pellion Controler");
    context.WriteTrace("calling PortZRPSetDefaults.exe to import new settings");
    const double task = context.platform.system.launchProgram(
        platform::toAnsi(ProgramCommand(context, "/i")), platform::SW_HIDE);
    if (task == 0) {
        if (recorded > 0) {
            context.journal->forget(recorded);
        }
        notSaved(context, "PortZRPSetDefaults.exe could not be started.");
        return;
    }
    wait.setValue(8);
    // The program is not waited for: it has a second to take the file.
    context.platform.system.sleep(1000);
    context.WriteTrace(std::to_string(static_cast<long long>(task)) + "Import done.");
    wait.setValue(10);
    wait.hideWindow();

    const std::string saved = "Changes for Pellion Controller saved." + std::string("\r\n") +
                              "New settings=" + settings::FlagHex(state.FlagsToSave);
    core::WriteAuditEvent(
        context,
        saved + "\r\n" + "Changed by " +
            platform::fromAnsi(context.platform.system.environmentVariable("username")),
        EVENTLOG_INFORMATION_TYPE, kAuditEventId);
    context.boxes.message(saved);
}

}  // namespace ombrel::controller
