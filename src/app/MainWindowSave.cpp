// The main window's procedures over the registry of tab 0 and the client side: reading a
// server's settings, "Re-read", every save, "Delete reg key", "History..." and "Clean Printer
// Properties".
// The registry work itself lives in settings/; here the boxes are read and shown.

#include "app/HistoryWindow.h"
#include "app/MainWindow.h"
#include "client/ClientSettings.h"
#include "client/ClientTab.h"
#include "controller/ControllerSave.h"
#include "core/ChangeAction.h"
#include "core/Text.h"
#include "diagnostics/FileInformation.h"
#include "remote/NTService.h"
#include "remote/RemoteRegistry.h"
#include "settings/FlagWord.h"
#include "settings/RetentionCleanup.h"
#include "settings/ServerSettings.h"
#include "settings/SettingsTab.h"
#include "widgets/Controls.h"

namespace ombrel::app {

namespace {

// A rule of 53 dashes, traced above and below the heading of each save so that saves stand apart
// in the trace.
const std::string kSaveRule(53, '-');

}  // namespace

// Runs once from the constructor, after buildTabs: it dereferences settingsTab and clientTab, and
// fills the seams that SSTab1_Click and ReadAndShowSettings call.
void MainWindow::connectSaveHandlers() {
    seams.ReadDefaultPrnFlags = [this] { ReadDefaultPrnFlags(); };
    // One exchange file handling for the run: it remembers whether the file holds the word.
    auto xml = std::make_shared<controller::XMLFileHandling>(context_);
    seams.ReadFlagsFromXml = [xml] { xml->ReadFlagsFromXml(); };
    seams.SaveControllerFlags = [this, xml] { controller::SaveControllerFlags(context_, *xml); };
    // Each caption goes to the label at its own position, with its own bold flag.
    seams.FileInformation = [this] {
        const diagnostics::FileCaptions captions = diagnostics::FileInformation(context_);
        for (std::size_t i = 0; i < captions.size(); ++i) {
            settingsTab->ShowFileCaption(i, captions[i].text, captions[i].bold);
        }
    };
    // Owned by the client tab, which outlives the seams.
    auto* client = new client::ClientSettings(context_, *clientTab, [this] { ClearAllSettings(); });
    seams.GetZRPClientSettings = [client] { client->GetZRPClientSettings(); };
    seams.SaveZRPClientSettings = [client] { client->SaveZRPClientSettings(); };
    // Both tabs' Save buttons pass the tab current at the click; SaveAllToRegistry takes the
    // settings branch only for index 0 and the client branch only for index 2.
    const auto saveFromActiveTab = [this] { SaveAllToRegistry(SSTab1->currentIndex()); };
    connect(settingsTab, &settings::SettingsTab::SaveRequested, this, saveFromActiveTab);
    connect(clientTab, &client::ClientTab::SaveRequested, this, saveFromActiveTab);
    connect(settingsTab, &settings::SettingsTab::ReReadRequested, this,
            &MainWindow::ReadRegistryBtn_Click);
    // The client tab's Re-read goes to the client settings seam, not to ReadRegistryBtn_Click, so
    // it never touches tab 0's boxes.
    connect(clientTab, &client::ClientTab::ReReadRequested, this, [this] {
        if (seams.GetZRPClientSettings) {
            seams.GetZRPClientSettings();
        }
    });
    connect(settingsTab, &settings::SettingsTab::DeleteKeyRequested, this,
            &MainWindow::DelRegBtn_Click);
    connect(settingsTab, &settings::SettingsTab::HistoryRequested, this,
            &MainWindow::HistoryBtn_Click);
    connect(clientTab, &client::ClientTab::CleanPrinterPropertiesRequested, this,
            &MainWindow::ClientRetention_Click);
}

// The settings tab does the read and calls back to fill the file captions; the warning is queued
// only after the whole read has finished.
void MainWindow::ReadDefaultPrnFlags() {
    settingsTab->ReadDefaultPrnFlags([this] {
        if (seams.FileInformation) {
            seams.FileInformation();
        }
    });
    QueuePendingWarning();
}

// For example, kTabEntryRead {true, false, true} clears the boxes, reads, shows the word, leaves
// rendering as it was and applies the preview rule.
void MainWindow::ReadAndShowSettings(const ReadSteps& steps) {
    const core::AppState& state = context_.state;
    if (steps.clearFirst) {
        ClearAllSettings();
    }
    // In controller mode the exchange file is read, else the registry. If the seam is empty,
    // DisplayFlags still shows whatever OMBFlags already holds.
    const std::function<void()>& read =
        state.ControllerMode ? seams.ReadFlagsFromXml : seams.ReadDefaultPrnFlags;
    if (read) {
        read();
    }
    // DisplayFlags only ticks boxes, so when clearFirst is false, as in kStartUpRead, boxes ticked
    // earlier stay ticked beside the word's own.
    DisplayFlags(settings::flagWordToInt32(state.OMBFlags));
    if (steps.enableRendering) {
        clientTab->SetRenderingAvailable(true);
    }
    if (steps.previewRule) {
        settingsTab->ClearPreviewWithoutOUPD();
    }
}

void MainWindow::ReadRegistryBtn_Click() {
    const core::AppState& state = context_.state;
    // Outside controller mode, two or more parts in CurrentServer refuse the read with a notice
    // that gives the count, for example "3 servers are selected."
    const std::size_t selected = core::selectionParts(state.CurrentServer).size();
    if (!state.ControllerMode && selected >= 2) {
        context_.boxes.messageBox(std::to_string(selected) + " servers are selected." + "\r\n" +
                                      "Reading registry is not available",
                                  core::BoxButtons::Ok, core::BoxIcon::Information, "Information");
        return;
    }
    ReadAndShowSettings(kReReadRead);
}

// If the ChangeAction converts to false, the save ends before any trace or write. It is held until
// the function returns.
void MainWindow::SaveAllToRegistry(int fromTab) {
    core::AppState& state = context_.state;
    const core::ChangeAction action(context_,
                                    fromTab == SettingsTabIndex ? "Save" : "Save client settings");
    if (!action) {
        return;
    }
    context_.WriteTrace(kSaveRule);
    context_.WriteTrace("---- Saving to registry from tab " + std::to_string(fromTab) + "---");
    context_.WriteTrace(kSaveRule);
    settings::ServerValuesToSave values;
    if (fromTab == SettingsTabIndex) {
        // Tab 0 turns its boxes into the word first; FlagsToSave is then traced in hex and in
        // decimal.
        settingsTab->GenerateDefaultPrnFlags();
        values = settingsTab->ValuesToSave();
        context_.WriteTrace(settings::FlagHex(state.FlagsToSave));
        context_.WriteTrace("Flags being saved to registry... " +
                            settings::FlagDecimal(state.FlagsToSave));
    }
    // In controller mode every save, from either tab, goes only to the controller seam and
    // returns: no server write, no client save, no wait window change and no outcome box.
    if (state.ControllerMode) {
        if (seams.SaveControllerFlags) {
            seams.SaveControllerFlags();
        }
        return;
    }

    // This stays empty for a save from the client tab, so that save always reports "Changes are
    // saved to registry".
    std::vector<std::string> notStored;
    if (fromTab == SettingsTabIndex) {
        notStored = settings::SaveToServers(context_, values);
    }
    if (fromTab == ClientTabIndex && seams.SaveZRPClientSettings) {
        seams.SaveZRPClientSettings();
    }

    // The wait window is hidden and its busy state cleared before the outcome box opens.
    core::WaitWindow& wait = context_.wait();
    wait.hideWindow();
    wait.setBusy(false);
    // The word is read back on every server: a server that did not take it is named rather
    // than reported as saved.
    const std::string outcome = notStored.empty() ? std::string("Changes are saved to registry")
                                                  : "Changes could not be saved to registry on " +
                                                        core::joinedNames(notStored);
    // Only tab 0 offers the service restart. If notStored holds S1 and S2, the box names them
    // through joinedNames and shows the exclamation icon instead of the information one.
    if (fromTab != SettingsTabIndex) {
        context_.boxes.message(outcome, core::BoxIcon::Information);
    } else if (context_.boxes.messageBox(
                   outcome + "." + "\r\n" +
                       "Do you want to immediately restart the Ombrel Print Service on the "
                       "selected servers to reflect the changes ?",
                   core::BoxButtons::YesNo,
                   notStored.empty() ? core::BoxIcon::Information : core::BoxIcon::Exclamation,
                   core::kAppTitle) == core::BoxAnswer::Yes) {
        remote::RestartPrintService(context_);
    }
    // The outcome is traced after the box closes, whatever the answer.
    context_.WriteTrace(outcome);
}

// Only a Yes goes on to the ChangeAction; any other answer ends the call with nothing done.
void MainWindow::DelRegBtn_Click() {
    if (context_.boxes.messageBox(
            "Deleting the HKLM\\Software\\Ombrel\\Print key and all its contents. Are you sure ?",
            core::BoxButtons::YesNo, core::BoxIcon::Question,
            "Caution !") != core::BoxAnswer::Yes) {
        return;
    }
    const core::ChangeAction action(context_, "Delete reg key");
    if (!action) {
        return;
    }
    core::AppState& state = context_.state;
    remote::RemoteRegistry registry(context_);
    // The UPDDevmode key is deleted first, then settings::kPrintKey, both on the servers that
    // CurrentServer names.
    registry.DeleteKey(platform::HKEY_LOCAL_MACHINE, "Software\\Ombrel\\Print\\UPDDevmode",
                       state.CurrentServer);
    registry.DeleteKey(platform::HKEY_LOCAL_MACHINE, settings::kPrintKey, state.CurrentServer);
    // The boxes are cleared and the word zeroed, so no later display or save brings back the
    // deleted values.
    ClearAllSettings();
    state.OMBFlags = 0;
}

void MainWindow::HistoryBtn_Click() {
    journal::ControllerImport controllerImport;
    // Outside controller mode controllerImport stays default-constructed.
    if (context_.state.ControllerMode) {
        controllerImport = [this](const core::JournalChange& handOver) {
            return controller::HandBackConfiguration(context_, handOver);
        };
    }
    HistoryWindow history(context_, this, controllerImport);
    history.exec();
    if (!history.RestoredAny()) {
        return;
    }
    // What was put back shows at once on this tab, so that a save from it does not write again
    // the values the restore replaced. Several servers ticked show no values to refresh.
    const std::size_t selected = core::selectionParts(context_.state.CurrentServer).size();
    // Same rule as Re-read, without its notice: several servers ticked outside controller mode are
    // left as shown.
    if (context_.state.ControllerMode || selected < 2) {
        ReadAndShowSettings(kReReadRead);
    }
}

void MainWindow::ClientRetention_Click() {
    if (context_.boxes.messageBox("Deleting the HKCU\\Software\\Ombrel\\PrinterProperties key and "
                                  "all its contents. Are you sure ?",
                                  core::BoxButtons::YesNo, core::BoxIcon::Question,
                                  "Caution !") != core::BoxAnswer::Yes) {
        return;
    }
    const core::ChangeAction action(context_, "Clean Printer Properties");
    if (!action) {
        return;
    }
    core::WaitWindow& wait = context_.wait();
    // The busy state stays on until the result box has been closed.
    wait.setBusy(true);
    const settings::RetentionCleanupResult result = settings::CleanPrinterRetention(context_);
    context_.boxes.messageBox(result.message, core::BoxButtons::Ok, result.icon, core::kAppTitle);
    wait.setBusy(false);
}

}  // namespace ombrel::app
