#pragma once
// "History...": the farm's journal of changes, newest first, filtered by server and by
// action; for the chosen entry each change before -> after, and "Restore", which puts the
// entry's previous values back on the servers ticked, asking before it overwrites a value
// changed since.

#include <QDialog>

#include <vector>

#include "core/AppContext.h"
#include "core/ChangeJournal.h"
#include "journal/Restore.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace ombrel::app {

class HistoryWindow : public QDialog {
  public:
    // controllerImport: on a Pellion controller, how a configuration put back is handed to it.
    HistoryWindow(core::AppContext& context, QWidget* parent = nullptr,
                  journal::ControllerImport controllerImport = {});

    // Reads the journal again and shows the entries the filters let through.
    void Reload();
    // Puts back the chosen entry on the ticked servers.
    void Restore_Click();
    // Whether a restore put back anything since the window opened.
    bool RestoredAny() const { return restoredAny_; }

    QComboBox* ServerFilter = nullptr;
    QComboBox* ActionFilter = nullptr;
    QTableWidget* Entries = nullptr;
    QListWidget* EntryServers = nullptr;
    QTableWidget* Changes = nullptr;
    QPushButton* RestoreBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

  private:
    void showEntries();
    void showChosenEntry();
    std::int64_t chosenEntry() const;
    std::vector<std::string> tickedServers() const;

    core::AppContext& context_;
    const journal::ControllerImport controllerImport_;
    std::vector<core::JournalEntry> entries_;
    bool restoredAny_ = false;
};

}  // namespace ombrel::app
