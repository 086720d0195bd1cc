// The main window's answers to the server tree: the summary under it, the settings shown for
// the selection, the notices that depend on the tab shown, and the comparison of the ticked
// servers.

#include "app/MainWindow.h"
#include "client/ClientTab.h"
#include "diagnostics/CompareForm.h"
#include "diagnostics/ServerComparison.h"
#include "farm/FarmDiscovery.h"
#include "farm/Selection.h"
#include "farm/ServerTree.h"
#include "settings/SettingsTab.h"
#include "widgets/Controls.h"

namespace ombrel::app {

namespace {

// Caption of every notice box in SeveralSelected.
constexpr const char* kCaution = "Caution";

}  // namespace

// Label26 is emptied before the tree fills; only SummaryChanged or SeveralSelected sets it again.
void MainWindow::POPULATESERVERLIST() {
    Label25->setText(widgets::toWidgetText(farm::serverTotalText(context_.state)));
    Label26->setText(QString());
    TreeView1->Populate();
}

// Called from connectHandlers, once Label26 and both tabs exist.
void MainWindow::connectServerTree() {
    connect(TreeView1, &farm::ServerTree::SettingsToClear, this, &MainWindow::ClearAllSettings);
    connect(TreeView1, &farm::ServerTree::SummaryChanged, Label26, &QLabel::setText);
    connect(TreeView1, &farm::ServerTree::WholeFarmSelected, this,
            [this] { clientTab->SetRenderingAvailable(false); });
    connect(TreeView1, &farm::ServerTree::SeveralSelected, this, &MainWindow::SeveralSelected);
    connect(TreeView1, &farm::ServerTree::SelectionChanged, this,
            &MainWindow::ReadSingleSelectedServer);
    // The tree's own signals are blocked while code ticks its nodes; its model still reports
    // every tick.
    const QAbstractItemModel* ticks = TreeView1->model();
    connect(ticks, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // An empty roles list means any role may have changed, so it is treated as a
                // possible tick.
                if (roles.isEmpty() || roles.contains(Qt::CheckStateRole)) {
                    UpdateCompareAvailable();
                }
            });
    // Rows added or removed and a reset can each change how many servers are ticked.
    connect(ticks, &QAbstractItemModel::rowsInserted, this, &MainWindow::UpdateCompareAvailable);
    connect(ticks, &QAbstractItemModel::rowsRemoved, this, &MainWindow::UpdateCompareAvailable);
    connect(ticks, &QAbstractItemModel::modelReset, this, &MainWindow::UpdateCompareAvailable);
    connect(settingsTab, &settings::SettingsTab::CompareRequested, this,
            &MainWindow::CompareBtn_Click);
}

void MainWindow::UpdateCompareAvailable() {
    // Compare is enabled only with two or more ticked servers: one tick, or none, disables it.
    settingsTab->SetCompareAvailable(TreeView1->TickedServers().size() >= 2);
}

void MainWindow::CompareBtn_Click() {
    std::vector<diagnostics::ServerToCompare> servers;
    for (const farm::ServerTree::TickedServer& server : TreeView1->TickedServers()) {
        servers.push_back({server.name, server.offline});
    }
    context_.WriteTrace("Comparing " + std::to_string(servers.size()) + " servers");
    // Every ticked server is read before an open Compare window is closed, so the old window stays
    // up during the read.
    diagnostics::ComparisonGrid grid =
        diagnostics::GridOf(diagnostics::ReadServersToCompare(context_, servers));
    if (compareForm_ != nullptr) {
        compareForm_->close();
    }
    // The QPointer now tracks the new window, a child of this one.
    compareForm_ = new diagnostics::CompareForm(context_, std::move(grid), this);
    compareForm_->show();
}

void MainWindow::SeveralSelected(int count, const QString& summary) {
    const int tab = SSTab1->currentIndex();
    const auto caution = [this](const std::string& text, core::BoxIcon icon) {
        context_.boxes.messageBox(text, core::BoxButtons::Ok, icon, kCaution);
    };
    // The long-operation notices come once, on the step from one server to two.
    if (tab == SettingsTabIndex) {
        // On tab 0 the boxes are cleared, since no single server's values apply, and client
        // rendering is turned off. The other tabs only update the summary.
        ClearAllSettings();
        context_.WriteTrace("change label26 in TAB 0");
        Label26->setText(summary);
        if (count == 2) {
            caution(std::string("When selecting several servers in the farm, registry settings "
                                "will not be displayed.") +
                        "\r" + "However, saving will apply to all selected servers",
                    core::BoxIcon::Information);
        }
        clientTab->SetRenderingAvailable(false);
        return;
    }
    context_.WriteTrace("change label26 in other TAB");
    Label26->setText(summary);
    // A third or later tick, count 3 or more, brings no notice. Tabs 2, 3 and 5 never show one.
    if (count == 2 && tab == SessionsTabIndex) {
        caution(std::string("When selecting several servers in the farm, session enumeration "
                            "can take a long time.") +
                    "\r" + "You need to manually refresh the sessions.",
                core::BoxIcon::Exclamation);
    }
    if (count == 2 && tab == EventLogTabIndex) {
        caution(
            "When selecting several servers in the farm,  event log filtering can take a long "
            "time.",
            core::BoxIcon::Exclamation);
    }
}

void MainWindow::ReadSingleSelectedServer() {
    const core::AppState& state = context_.state;
    if (SSTab1->currentIndex() != SettingsTabIndex ||
        !farm::isSingleSelection(state.CurrentServer)) {
        return;
    }
    context_.WriteTrace("***  Calling Fillout from NodeCheck function ***");
    context_.WriteTrace("NodeCheck--- Current Server = " + state.CurrentServer);
    // kServerTickRead clears the boxes first and turns rendering back on, undoing what
    // SeveralSelected or WholeFarmSelected had switched off.
    ReadAndShowSettings(kServerTickRead);
}

}  // namespace ombrel::app
