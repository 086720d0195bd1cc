/*
 * Builds the history dialog and keeps its views in step: Reload reads every journal entry into
 * entries_ and refills both filters, showEntries lists the entries those filters let through and
 * selects the first, and showChosenEntry fills the changes table and the tickable server list for
 * the selected row. Restore_Click reads the chosen entry again, plans its restore through
 * journal::PlanRestore, asks about each value changed since, applies the kept steps inside one
 * ChangeAction and then reloads. Server names are shown converted from the journal's ANSI text and
 * turned back into ANSI for the restore.
 */
#include "app/HistoryWindow.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <utility>

#include "core/ChangeAction.h"
#include "journal/EntryText.h"
#include "journal/Restore.h"
#include "platform/CodePage.h"
#include "widgets/Controls.h"

namespace ombrel::app {

namespace {

using journal::RestoreStep;
using widgets::toWidgetText;

// The "all" items always sit at index 0 of their filter; the code tests currentIndex() > 0 rather
// than the text, so a server really named "All servers" still filters as a server.
constexpr const char* kAllServers = "All servers";
constexpr const char* kAllActions = "All actions";
constexpr const char* kTitle = "History of changes";

// Rows are read-only and picked whole, one at a time; their height is the font height plus 6, so a
// 14-pixel font gives 20-pixel rows.
QTableWidget* makeTable(QWidget* parent, const char* name, const QStringList& headers) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    return table;
}

// Callers pass one text per header, five for both tables.
void setRow(QTableWidget* table, int row, const std::vector<std::string>& texts) {
    for (std::size_t column = 0; column < texts.size(); ++column) {
        table->setItem(row, static_cast<int>(column),
                       new QTableWidgetItem(toWidgetText(texts[column])));
    }
}

// Keeps the choice by its text across the refill: if "SRV2" was chosen and is still listed,
// findText returns its new index; if it is gone, findText gives -1 and std::max falls back to 0,
// the "all" item. Signals are blocked so that clearing and refilling do not run showEntries at
// each step; Reload calls it once afterwards.
void fillFilter(QComboBox* filter, const char* all, const std::set<std::string>& names) {
    const QString chosen = filter->currentText();
    const QSignalBlocker quiet(filter);
    filter->clear();
    filter->addItem(all);
    for (const std::string& name : names) {
        filter->addItem(toWidgetText(name));
    }
    filter->setCurrentIndex(std::max(filter->findText(chosen), 0));
}

// The journal keeps server names in the ANSI code page; the window shows and compares them
// converted.
std::string serverName(const std::string& ansi) {
    return platform::fromAnsi(ansi);
}

}  // namespace

HistoryWindow::HistoryWindow(core::AppContext& context, QWidget* parent,
                             journal::ControllerImport controllerImport)
    : QDialog(parent), context_(context), controllerImport_(std::move(controllerImport)) {
    setObjectName("HistoryWindow");
    setWindowTitle(kTitle);
    ServerFilter = new QComboBox(this);
    ServerFilter->setObjectName("ServerFilter");
    ActionFilter = new QComboBox(this);
    ActionFilter->setObjectName("ActionFilter");
    Entries = makeTable(this, "Entries", {"Entry", "When", "User", "Action", "Servers"});
    EntryServers = new QListWidget(this);
    EntryServers->setObjectName("EntryServers");
    Changes = makeTable(this, "Changes", {"Server", "Setting", "Before", "After", "Where"});
    RestoreBtn = new QPushButton("Restore", this);
    RestoreBtn->setObjectName("RestoreBtn");
    CloseBtn = new QPushButton("Close", this);
    CloseBtn->setObjectName("CloseBtn");

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel("Server:", this));
    filters->addWidget(ServerFilter, 1);
    filters->addWidget(new QLabel("Action:", this));
    filters->addWidget(ActionFilter, 1);

    auto* serversColumn = new QVBoxLayout;
    serversColumn->addWidget(new QLabel("Restore on:", this));
    serversColumn->addWidget(EntryServers);
    auto* detail = new QHBoxLayout;
    detail->addLayout(serversColumn);
    detail->addWidget(Changes, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(RestoreBtn);
    buttons->addWidget(CloseBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(Entries, 3);
    layout->addLayout(detail, 2);
    layout->addLayout(buttons);
    EntryServers->setMaximumWidth(180);
    resize(900, 560);

    // With fillFilter blocking signals, these fire on the user's choices, not on a refill.
    connect(ServerFilter, &QComboBox::currentIndexChanged, this, [this] { showEntries(); });
    connect(ActionFilter, &QComboBox::currentIndexChanged, this, [this] { showEntries(); });
    connect(Entries, &QTableWidget::itemSelectionChanged, this, [this] { showChosenEntry(); });
    connect(RestoreBtn, &QPushButton::clicked, this, &HistoryWindow::Restore_Click);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    // Called last, once every widget exists and its signals are connected.
    Reload();
}

void HistoryWindow::Reload() {
    // Without a journal the list is empty: each filter holds only its "all" item, and Restore
    // stays disabled because no row can be selected.
    entries_ = context_.journal != nullptr ? context_.journal->entries()
                                           : std::vector<core::JournalEntry>{};
    std::set<std::string> servers;
    std::set<std::string> actions;
    for (const core::JournalEntry& entry : entries_) {
        for (const std::string& server : entry.servers) {
            servers.insert(serverName(server));
        }
        actions.insert(entry.action);
    }
    fillFilter(ServerFilter, kAllServers, servers);
    fillFilter(ActionFilter, kAllActions, actions);
    showEntries();
}

void HistoryWindow::showEntries() {
    const std::string server = ServerFilter->currentIndex() > 0
                                   ? widgets::fromWidgetText(ServerFilter->currentText())
                                   : "";
    const std::string action = ActionFilter->currentIndex() > 0
                                   ? widgets::fromWidgetText(ActionFilter->currentText())
                                   : "";
    // Blocked so that clearing and adding rows does not run showChosenEntry for each row; it is
    // called once at the end.
    const QSignalBlocker quiet(Entries);
    Entries->setRowCount(0);
    for (const core::JournalEntry& entry : entries_) {
        std::string servers;
        // An entry passes when no server is chosen or any of its servers matches, yet the Servers
        // column lists all of them: an entry on A and B, filtered on B, shows "A, B".
        bool onServer = server.empty();
        for (const std::string& name : entry.servers) {
            servers += (servers.empty() ? "" : ", ") + serverName(name);
            onServer = onServer || serverName(name) == server;
        }
        if (!onServer || (!action.empty() && entry.action != action)) {
            continue;
        }
        const int row = Entries->rowCount();
        Entries->insertRow(row);
        setRow(Entries, row,
               {std::to_string(entry.id), journal::FormatTime(entry.at), entry.user, entry.action,
                servers});
    }
    Entries->resizeColumnsToContents();
    // The selection made under the blocker raises no signal, so the call below is what fills the
    // details; with no rows it clears them and disables Restore.
    if (Entries->rowCount() > 0) {
        Entries->selectRow(0);
    }
    showChosenEntry();
}

// The id is read back from column 0's text; 0 stands for no selection, and toLongLong also gives 0
// for text it cannot parse.
std::int64_t HistoryWindow::chosenEntry() const {
    const QList<QTableWidgetItem*> chosen = Entries->selectedItems();
    if (chosen.isEmpty()) {
        return 0;
    }
    return Entries->item(chosen.front()->row(), 0)->text().toLongLong();
}

void HistoryWindow::showChosenEntry() {
    // Cleared first, so an entry the journal no longer returns leaves both panes empty instead of
    // showing the previous one.
    Changes->setRowCount(0);
    EntryServers->clear();
    core::JournalEntry entry;
    std::vector<core::JournalChange> changes;
    const std::int64_t id = chosenEntry();
    // Enabled by the selection alone, before the lookup below succeeds or fails.
    RestoreBtn->setEnabled(id != 0);
    if (id == 0 || context_.journal == nullptr || !context_.journal->entry(id, entry, changes)) {
        return;
    }
    const std::string filtered = ServerFilter->currentIndex() > 0
                                     ? widgets::fromWidgetText(ServerFilter->currentText())
                                     : "";
    for (const std::string& server : entry.servers) {
        auto* item = new QListWidgetItem(toWidgetText(serverName(server)), EntryServers);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // With a server chosen above, the restore is offered for that server alone.
        const bool ticked = filtered.empty() || serverName(server) == filtered;
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    for (const core::JournalChange& change : changes) {
        const int row = Changes->rowCount();
        Changes->insertRow(row);
        setRow(Changes, row,
               {serverName(change.server), journal::DescribeSetting(change),
                journal::DescribeValue(change, change.before),
                journal::DescribeValue(change, change.after), journal::DescribeTarget(change)});
    }
    Changes->resizeColumnsToContents();
}

// Names go back to the ANSI form the journal stores, undoing the conversion made for display.
std::vector<std::string> HistoryWindow::tickedServers() const {
    std::vector<std::string> servers;
    for (int i = 0; i < EntryServers->count(); ++i) {
        if (EntryServers->item(i)->checkState() == Qt::Checked) {
            servers.push_back(
                platform::toAnsi(widgets::fromWidgetText(EntryServers->item(i)->text())));
        }
    }
    return servers;
}

void HistoryWindow::Restore_Click() {
    core::JournalEntry entry;
    std::vector<core::JournalChange> changes;
    const std::int64_t id = chosenEntry();
    // The entry and its changes are read again at click time rather than taken from what the panes
    // show.
    if (id == 0 || !context_.journal->entry(id, entry, changes)) {
        return;
    }
    const std::vector<std::string> servers = tickedServers();
    // With nothing ticked there is nothing to plan; the user is told and nothing changes.
    if (servers.empty()) {
        context_.boxes.messageBox("Tick the servers to restore the entry on.", core::BoxButtons::Ok,
                                  core::BoxIcon::Information, kTitle);
        return;
    }
    std::vector<RestoreStep> steps =
        journal::PlanRestore(context_, changes, servers, controllerImport_);
    std::string skipped;
    for (RestoreStep& step : steps) {
        const std::string server = serverName(step.change.server);
        const std::string target = journal::DescribeTarget(step.change);
        // Only a Changed step asks, and its answer decides apply; the other states keep the apply
        // that PlanRestore gave them.
        if (step.state == RestoreStep::State::Changed) {
            step.apply =
                context_.boxes.messageBox(
                    server + ": " + target + " has changed since entry " +
                        std::to_string(entry.id) + "." + "\r\n" + "It is now " +
                        journal::DescribeValue(step.change, step.now) + "; the entry puts back " +
                        journal::DescribeValue(step.change, step.change.before) + "." + "\r\n" +
                        "Overwrite it?",
                    core::BoxButtons::YesNo, core::BoxIcon::Question,
                    kTitle) == core::BoxAnswer::Yes;
        } else if (step.state == RestoreStep::State::Unreachable ||
                   step.state == RestoreStep::State::NotRestorable) {
            // Each skipped change starts with "\r\n" so the list can be appended under whichever
            // message ends the restore.
            skipped += "\r\n" + server + ": " + target + " not put back: " + step.why;
        }
    }
    const bool anything =
        std::any_of(steps.begin(), steps.end(), [](const RestoreStep& step) { return step.apply; });
    // When no step is to be applied, no ChangeAction is opened; the message still carries the
    // skipped reasons.
    if (!anything) {
        context_.boxes.messageBox("Nothing was put back: the servers hold what entry " +
                                      std::to_string(entry.id) +
                                      " found, or were left as they are." + skipped,
                                  core::BoxButtons::Ok, core::BoxIcon::Information, kTitle);
        return;
    }
    journal::RestoreOutcome outcome;
    {
        // Scoped so the action ends before the result is shown; when it converts to false the
        // restore stops without any message.
        const core::ChangeAction action(context_, "Restore of entry " + std::to_string(entry.id));
        if (!action) {
            return;
        }
        outcome = journal::ApplyRestore(context_, entry, steps, controllerImport_);
    }
    std::string text;
    if (!outcome.restored.empty()) {
        // Set only when at least one server was restored; a restore that failed everywhere leaves
        // it as it was.
        restoredAny_ = true;
        std::string names;
        for (const std::string& server : outcome.restored) {
            names += (names.empty() ? "" : ", ") + serverName(server);
        }
        text = "Entry " + std::to_string(entry.id) + " is restored on " + names + ".";
    }
    // Each failure gets its own line after the success sentence, or starts the text when nothing
    // was restored.
    for (const auto& [server, why] : outcome.failed) {
        text += (text.empty() ? "" : "\r\n") + serverName(server) + ": not restored: " + why;
    }
    context_.boxes.messageBox(
        text + skipped, core::BoxButtons::Ok,
        outcome.failed.empty() ? core::BoxIcon::Information : core::BoxIcon::Exclamation, kTitle);
    // Reloads so the list and filters show the journal as it now stands.
    Reload();
}

}  // namespace ombrel::app
