/*
 * Builds the Compare dialog from a ComparisonGrid that was read beforehand. The constructor makes
 * the controls. fillGrid copies the grid's columns, rows and cell colours into the table, and
 * sizeToGrid then fits the window to the filled table within nine tenths of the screen. The grid
 * is kept as a const member, so the CSV button saves what the table shows. The dialog deletes
 * itself when it is closed.
 */
#include "diagnostics/CompareForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "widgets/Controls.h"

namespace ombrel::diagnostics {

namespace {

constexpr const char* kCsvFilter = "CSV files (*.csv)|*.csv";
// What the window leaves of the screen around itself, frame and panels included.
constexpr double kScreenShare = 0.9;
// Room for a release ("LMS4.5 UPK03") without the columns of short texts looking cramped.
constexpr int kLeastColumnWidth = 110;

// A negative reference means no server answered. Otherwise the legend names the reference column
// and adds one note, returned at the first offline server found.
std::string legendOf(const ComparisonGrid& grid) {
    if (grid.reference < 0) {
        return "None of the servers answered: there is nothing to compare.";
    }
    std::string legend =
        "Cells that differ from " + grid.columns[grid.reference] + " are highlighted.";
    for (const bool online : grid.online) {
        if (!online) {
            return legend + " Offline servers could not be read.";
        }
    }
    return legend;
}

}  // namespace

QColor CompareForm::differenceColour() {
    return {0xFF, 0xE0, 0x8A};
}

QColor CompareForm::offlineColour() {
    return {0xE4, 0xE4, 0xE4};
}

CompareForm::CompareForm(core::AppContext& context, ComparisonGrid grid, QWidget* parent)
    : QDialog(parent), context_(context), grid_(std::move(grid)) {
    setObjectName(QStringLiteral("CompareForm"));
    setWindowTitle(QStringLiteral("Compare servers"));
    // The dialog frees itself on close, so the caller need not keep or delete it.
    setAttribute(Qt::WA_DeleteOnClose);

    CompareLegend = widgets::makeLabel(this, "CompareLegend", legendOf(grid_));
    CompareLegend->setWordWrap(true);
    CompareGrid = new QTableWidget(this);
    CompareGrid->setObjectName(QStringLiteral("CompareGrid"));
    CompareGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CompareGrid->setAlternatingRowColors(false);
    SaveCsvBtn = widgets::makeButton(this, "SaveCsvBtn", "Save as CSV...");
    // There is nothing to save when no server answered.
    SaveCsvBtn->setEnabled(grid_.reference >= 0);
    CloseBtn = widgets::makeButton(this, "CloseBtn", "Close");
    CloseBtn->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SaveCsvBtn);
    buttons->addStretch();
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CompareLegend);
    layout->addWidget(CompareGrid, 1);
    layout->addLayout(buttons);

    connect(SaveCsvBtn, &QPushButton::clicked, this, &CompareForm::SaveCsvBtn_Click);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
    // The grid is filled before sizing, because sizeToGrid measures header lengths that exist only
    // after the columns were fitted to their contents.
    fillGrid();
    sizeToGrid();
}

void CompareForm::fillGrid() {
    CompareGrid->setColumnCount(static_cast<int>(grid_.columns.size()));
    CompareGrid->setRowCount(static_cast<int>(grid_.rows.size()));
    QStringList columns;
    for (const std::string& column : grid_.columns) {
        columns << widgets::toWidgetText(column);
    }
    CompareGrid->setHorizontalHeaderLabels(columns);
    for (std::size_t r = 0; r < grid_.rows.size(); ++r) {
        const ComparisonGrid::Row& row = grid_.rows[r];
        auto* setting = new QTableWidgetItem(widgets::toWidgetText(row.setting));
        bool differs = false;
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            auto* cell = new QTableWidgetItem(widgets::toWidgetText(row.cells[c]));
            // Offline is checked first, so an offline cell never gets the difference colour and
            // never makes the row's name bold.
            if (!grid_.online[c]) {
                cell->setBackground(offlineColour());
            } else if (row.differs[c]) {
                cell->setBackground(differenceColour());
                differs = true;
            }
            CompareGrid->setItem(static_cast<int>(r), static_cast<int>(c), cell);
        }
        // The settings on which the servers disagree stand out in the column of names too.
        QFont font = setting->font();
        font.setBold(differs);
        setting->setFont(font);
        CompareGrid->setVerticalHeaderItem(static_cast<int>(r), setting);
    }
    CompareGrid->resizeColumnsToContents();
    CompareGrid->resizeRowsToContents();
    // Rows are fitted to their contents first, and then fixed so they keep that height.
    CompareGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < CompareGrid->columnCount(); ++c) {
        // Columns narrower than 110 pixels are widened to it: a 60-pixel column becomes 110, and a
        // 150-pixel one stays 150.
        CompareGrid->setColumnWidth(c, std::max(CompareGrid->columnWidth(c), kLeastColumnWidth));
    }
    // Nothing chosen yet: no cell stands out but the differences.
    CompareGrid->setCurrentCell(-1, -1);
}

void CompareForm::sizeToGrid() {
    // The parent's screen is used when there is a parent, so the dialog fits the screen the parent
    // window is on.
    const QSize screen = (parentWidget() != nullptr ? parentWidget()->screen() : this->screen())
                             ->availableGeometry()
                             .size();
    // For example, an available area of 1920 by 1040 allows at most 1728 by 936.
    const QSize most(static_cast<int>(screen.width() * kScreenShare),
                     static_cast<int>(screen.height() * kScreenShare));
    // The legend, the buttons and the margins around the grid.
    const QSize around = sizeHint() - CompareGrid->sizeHint();
    QSize grid;
    // The table's full width is the row-name header, plus the horizontal header's length (the sum
    // of all column widths), plus the frame on both sides; the height is built the same way.
    grid.rwidth() = CompareGrid->verticalHeader()->sizeHint().width() +
                    CompareGrid->horizontalHeader()->length() + 2 * CompareGrid->frameWidth();
    grid.rheight() = CompareGrid->horizontalHeader()->sizeHint().height() +
                     CompareGrid->verticalHeader()->length() + 2 * CompareGrid->frameWidth();
    QSize size = grid + around;
    // A grid cut short in one direction scrolls, and its scroll bar takes room in the other.
    if (size.height() > most.height()) {
        size.rwidth() += CompareGrid->verticalScrollBar()->sizeHint().width();
    }
    if (size.width() > most.width()) {
        size.rheight() += CompareGrid->horizontalScrollBar()->sizeHint().height();
    }
    // The size never goes below the minimum hint or above the screen share; beyond that the table
    // scrolls.
    resize(size.expandedTo(minimumSizeHint()).boundedTo(most));
}

void CompareForm::SaveCsvBtn_Click() {
    const std::string path =
        context_.boxes.saveFileName(kCsvFilter, "csv", "", "Save the comparison as CSV");
    // An empty path means the user cancelled, so nothing is written.
    if (!path.empty()) {
        SaveCsv(context_, grid_, path);
    }
}

}  // namespace ombrel::diagnostics
