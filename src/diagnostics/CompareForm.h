#pragma once
// The Compare window: the settings of the servers ticked in the tree side by side, one column
// per server and one row per setting, the cells that differ from the first server that
// answered highlighted and the offline servers marked, saved as CSV on demand. It shows a
// comparison read beforehand and reads nothing itself.

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "core/AppContext.h"
#include "diagnostics/ServerComparison.h"

namespace ombrel::diagnostics {

class CompareForm : public QDialog {
    Q_OBJECT

  public:
    CompareForm(core::AppContext& context, ComparisonGrid grid, QWidget* parent);

    // The backgrounds of a cell that differs from the reference column and of an offline
    // server's cells.
    static QColor differenceColour();
    static QColor offlineColour();

    QLabel* CompareLegend = nullptr;
    QTableWidget* CompareGrid = nullptr;
    QPushButton* SaveCsvBtn = nullptr;
    QPushButton* CloseBtn = nullptr;

    // "Save as CSV...": the file dialog, then the grid written to the chosen file.
    void SaveCsvBtn_Click();

  private:
    void fillGrid();
    // Room for every column where the screen allows it; the grid scrolls beyond that.
    void sizeToGrid();

    core::AppContext& context_;
    const ComparisonGrid grid_;
};

}  // namespace ombrel::diagnostics
