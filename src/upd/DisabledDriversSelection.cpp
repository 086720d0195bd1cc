/*
 * A modal dialog lists the print drivers returned by OfferedDrivers and selects those whose
 * selected flag is set, so the administrator can mark which drivers have UPD fallback disabled.
 * UPDFallBackDrivers_Click is the way in. It checks the farm's open permission, then builds the
 * dialog, whose constructor lays out the controls and calls Form_Load. Saving reads every row back
 * with its selection state. It then passes the ChangeAction gate and hands the whole list to
 * StoreExclusionList before closing with accept.
 */
#include "upd/DisabledDriversSelection.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <vector>

#include "core/ChangeAction.h"
#include "upd/ExclusionList.h"
#include "widgets/Controls.h"

namespace ombrel::upd {

using widgets::fromWidgetText;
using widgets::makeButton;
using widgets::makeLabel;
using widgets::toWidgetText;

namespace {
// Permission codes passed to the farm's checkPermission: the first to open the dialog, the second
// to save from it.
constexpr int kMayOpen = 8;
constexpr int kMayChange = 10;
}  // namespace

DisabledDriversSelection::DisabledDriversSelection(const core::AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("DisabledDriversSelection"));
    setWindowTitle(QStringLiteral("Print Drivers Selection"));
    Label1 =
        makeLabel(this, "Label1", "Select the print drivers which will have UPD fallback disabled");
    Label2 = makeLabel(this, "Label2",
                       "Note : the Ombrel Universal Drivers have been removed from the list");
    Label3 = makeLabel(this, "Label3", "CAUTION : This is a Farm wide setting");
    QFont caution = Label3->font();
    caution.setBold(true);
    Label3->setFont(caution);
    ServerDriversToDisable = new QListWidget(this);
    ServerDriversToDisable->setObjectName(QStringLiteral("ServerDriversToDisable"));
    // Several drivers can be chosen at once, and a click toggles one row without clearing the
    // others.
    ServerDriversToDisable->setSelectionMode(QAbstractItemView::MultiSelection);
    Command1 = makeButton(this, "Command1", "Save changes");
    Command2 = makeButton(this, "Command2", "Cancel");

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(ServerDriversToDisable, 1);
    layout->addWidget(Label2);
    layout->addWidget(Label3);
    layout->addLayout(buttons);
    resize(460, 420);

    connect(Command1, &QPushButton::clicked, this, &DisabledDriversSelection::SaveExclusionList);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
    // Form_Load runs last, after the list and the save button exist, because it fills the one and
    // may disable the other.
    Form_Load();
}

void DisabledDriversSelection::Form_Load() {
    platform::FarmObject* farm = context_.state.FarmObject.get();
    // With no farm object, or a zero answer for the change permission, saving is disabled, but the
    // list is still filled so it can be viewed.
    if (farm == nullptr || farm->checkPermission(kMayChange) == 0) {
        Command1->setEnabled(false);
        context_.boxes.message("You do not have enough permissions to modify the settings");
    }
    ServerDriversToDisable->clear();
    // The list is cleared first so a second load shows each driver once; each row's selection
    // comes from the driver's selected flag.
    for (const OfferedDriver& driver : OfferedDrivers(context_)) {
        auto* item = new QListWidgetItem(toWidgetText(driver.name), ServerDriversToDisable);
        item->setSelected(driver.selected);
    }
}

void DisabledDriversSelection::SaveExclusionList() {
    std::vector<OfferedDriver> entries;
    // Every row is kept, selected or not, so the store receives each driver with its state rather
    // than only the selected ones.
    for (int i = 0; i < ServerDriversToDisable->count(); ++i) {
        const QListWidgetItem* item = ServerDriversToDisable->item(i);
        entries.push_back({fromWidgetText(item->text()), item->isSelected()});
    }
    const core::ChangeAction action(context_, "Select drivers to disable");
    // When the change action refuses, nothing is stored and the dialog stays open with the choices
    // as made.
    if (!action) {
        return;
    }
    StoreExclusionList(context_, entries);
    accept();
}

void UPDFallBackDrivers_Click(const core::AppContext& context, QPushButton* button,
                              QWidget* owner) {
    platform::FarmObject* farm = context.state.FarmObject.get();
    // Opening needs an answer of exactly 1. No farm, or any other answer, disables the calling
    // button after the message.
    if (farm == nullptr || farm->checkPermission(kMayOpen) != 1) {
        context.boxes.message("You do not have the required permissions");
        button->setEnabled(false);
        return;
    }
    // Loaded afresh at every opening, so the list always shows the farm as it is now.
    DisabledDriversSelection dialog(context, owner);
    dialog.exec();
}

}  // namespace ombrel::upd
