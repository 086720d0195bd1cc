/*
 * A modal dialog edits the advanced options of the Ombrel Universal Printer, where each setting's
 * tick box decides whether its options or its field can be used. The constructor builds the
 * controls and lays them out in two columns of frames. It then sets every box to 0 with its
 * options and fields disabled, and only after that connects the handlers, so this starting state
 * fires none of them. Each box's handler enables or disables its own options or field for values 1
 * and 0. A disabled field shows a hint text, and an enabled one is emptied. Re-Read hands over to
 * DisplayUPDDevmode, and Save passes a ChangeAction gate before SaveUPDDevmode stores choices().
 */
#include "upd/OUPProperties.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/ChangeAction.h"
#include "upd/PaperSizes.h"

namespace ombrel::upd {

using widgets::makeBox;
using widgets::makeButton;
using widgets::makeFrame;
using widgets::makeLabel;

namespace {

QLineEdit* makeField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

QRadioButton* makeOption(QWidget* parent, QButtonGroup* group, const char* name,
                         const char* caption) {
    auto* option = new QRadioButton(QString::fromLatin1(caption), parent);
    option->setObjectName(QString::fromLatin1(name));
    group->addButton(option);
    return option;
}

// A field that becomes usable starts empty, so the hint it showed while disabled is not taken as
// its value.
void enableEmptied(QLineEdit* field) {
    field->setEnabled(true);
    field->clear();
}

// A disabled field shows the hint in place of a value.
void disableWithHint(QLineEdit* field, const char* hint) {
    field->setEnabled(false);
    field->setText(QString::fromLatin1(hint));
}

// A frame holding a setting's box and, below it, its options or its field.
QGroupBox* settingFrame(QWidget* parent, const char* name, std::initializer_list<QWidget*> rows) {
    QGroupBox* frame = makeFrame(parent, name, "");
    auto* layout = new QVBoxLayout(frame);
    // The first row is the setting's box. Every later row is indented by 20 pixels so its options
    // read as belonging to that box, and the trailing stretch keeps the rows at the top when the
    // frame grows.
    bool first = true;
    for (QWidget* row : rows) {
        if (!first) {
            layout->addWidget(row, 0);
            row->setContentsMargins(20, 0, 0, 0);
        } else {
            layout->addWidget(row);
        }
        first = false;
    }
    layout->addStretch();
    return frame;
}

}  // namespace

OUPProperties::OUPProperties(core::AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("OUPProperties"));
    setWindowTitle(QStringLiteral("Ombrel Universal Printer"));
    setModal(true);
    buildControls();
    buildLayout();
    setInitialState();
    connectHandlers();
}

void OUPProperties::buildControls() {
    Label1 =
        makeLabel(this, "Label1", "Select the advanced Options for the Ombrel Universal Printer");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    orientationGroup_ = new QButtonGroup(this);
    Orientation = makeBox(this, "Orientation", "Orientation");
    Portrait = makeOption(this, orientationGroup_, "Portrait", "Portrait");
    Landscape = makeOption(this, orientationGroup_, "Landscape", "Landscape");

    PaperSize = makeBox(this, "PaperSize", "Paper Size  :");
    dmPaperSize = new QComboBox(this);
    dmPaperSize->setObjectName(QStringLiteral("dmPaperSize"));
    // The combo's items follow the order of paperSizeNames, so a combo index is the same index
    // dmPaperSize_Click compares with kUserDefinedPaper.
    for (const char* name : paperSizeNames()) {
        dmPaperSize->addItem(QString::fromLatin1(name));
    }
    dmPaperSize->setMaxVisibleItems(20);
    dmPaperLength = makeField(this, "dmPaperLength");
    dmPaperWidth = makeField(this, "dmPaperWidth");

    qualityGroup_ = new QButtonGroup(this);
    PrintQuality = makeBox(this, "PrintQuality", "Print Quality");
    Draft = makeOption(this, qualityGroup_, "Draft", "Draft");
    Low = makeOption(this, qualityGroup_, "Low", "Low");
    Medium = makeOption(this, qualityGroup_, "Medium", "Medium");
    High = makeOption(this, qualityGroup_, "High", "High");

    YResolution = makeBox(this, "YResolution", "YResolution");
    dmYResolution = makeField(this, "dmYResolution");

    colorGroup_ = new QButtonGroup(this);
    dmColor = makeBox(this, "dmColor", "Output");
    MonoChrome = makeOption(this, colorGroup_, "MonoChrome", "Monochrome");
    Color = makeOption(this, colorGroup_, "Color", "Color");

    duplexGroup_ = new QButtonGroup(this);
    Duplexing = makeBox(this, "Duplexing", "Duplexing");
    Vertical = makeOption(this, duplexGroup_, "Vertical", "Long-edge binding");
    Horizontal = makeOption(this, duplexGroup_, "Horizontal", "Short-edge binding");

    ttGroup_ = new QButtonGroup(this);
    TTOption = makeBox(this, "TTOption", "TrueType Font Handling");
    TTBitmap = makeOption(this, ttGroup_, "TTBitmap",
                          "Prints as graphics (default on dot-matric printers)");
    TTDownload = makeOption(this, ttGroup_, "TTDownload",
                            "Downloads as soft fonts (default on PCL printers)");
    TTSubDev =
        makeOption(this, ttGroup_, "TTSubDev", "Substitutes device fonts (default on PS printers)");
    TTDownloadOut = makeOption(this, ttGroup_, "TTDownloadOut",
                               "Downloads TrueType fonts as outline soft fonts");

    // The Misc. boxes and fields are children of Frame1 itself. The other settings are parented to
    // the dialog and placed into frames later by settingFrame.
    Frame1 = makeFrame(this, "Frame1", " Misc.  ");
    DefaultSource = makeBox(Frame1, "DefaultSource", "Default Source");
    dmDefaultSource = makeField(Frame1, "dmDefaultSource");
    FormName = makeBox(Frame1, "FormName", "Form Name");
    dmFormName = makeField(Frame1, "dmFormName");
    Scale1 = makeBox(Frame1, "Scale1", "Scale");
    dmScale = makeField(Frame1, "dmScale");
    Copies = makeBox(Frame1, "Copies", "Copies");
    dmCopies = makeField(Frame1, "dmCopies");
    dmCollate = makeBox(Frame1, "dmCollate", "Use Collation");

    Command2 = makeButton(this, "Command2", "Save to Registry");
    Command1 = makeButton(this, "Command1", "Re-Read from Registry");
    Command3 = makeButton(this, "Command3", "Close");
}

void OUPProperties::buildLayout() {
    // Length and width sit in their own indented grid widget so settingFrame can take them as one
    // row under the paper combo.
    auto* paperFields = new QWidget(this);
    auto* fields = new QGridLayout(paperFields);
    fields->setContentsMargins(20, 0, 0, 0);
    fields->addWidget(makeLabel(paperFields, "Label2", "Length"), 0, 0);
    fields->addWidget(dmPaperLength, 0, 1);
    fields->addWidget(makeLabel(paperFields, "Label3", "Width"), 1, 0);
    fields->addWidget(dmPaperWidth, 1, 1);

    auto* misc = new QGridLayout(Frame1);
    int row = 0;
    // Each box goes in column 0 with its field beside it in column 1, so the four pairs take rows
    // 0 to 3.
    for (auto [box, field] : {std::pair<QWidget*, QWidget*>{DefaultSource, dmDefaultSource},
                              {FormName, dmFormName},
                              {Scale1, dmScale},
                              {Copies, dmCopies}}) {
        misc->addWidget(box, row, 0);
        misc->addWidget(field, row, 1);
        ++row;
    }
    // Use Collation goes under the fields column in row 4, and the stretch on row 5 keeps the grid
    // at the top of the frame.
    misc->addWidget(dmCollate, row, 1);
    misc->setRowStretch(row + 1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(settingFrame(this, "Frame2", {Orientation, Portrait, Landscape}));
    left->addWidget(settingFrame(this, "Frame3", {PaperSize, dmPaperSize, paperFields}));
    left->addWidget(settingFrame(this, "Frame4", {PrintQuality, Draft, Low, Medium, High}));
    left->addWidget(settingFrame(this, "Frame5", {YResolution, dmYResolution}));
    auto* right = new QVBoxLayout;
    right->addWidget(settingFrame(this, "Frame6", {dmColor, MonoChrome, Color}));
    right->addWidget(settingFrame(this, "Frame7", {Duplexing, Vertical, Horizontal}));
    right->addWidget(
        settingFrame(this, "Frame8", {TTOption, TTBitmap, TTDownload, TTSubDev, TTDownloadOut}));
    right->addWidget(Frame1);
    left->addStretch();
    right->addStretch();

    auto* columns = new QHBoxLayout;
    // Both columns get equal stretch, so extra width is shared evenly between them.
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(columns);
    layout->addLayout(buttons);
}

void OUPProperties::setInitialState() {
    // Every box starts at 0 and every field and option starts disabled to match. The handlers are
    // not connected yet, so none of these changes calls them.
    for (widgets::TickBox* box :
         {Orientation, PaperSize, PrintQuality, YResolution, dmColor, Duplexing, TTOption,
          DefaultSource, FormName, Scale1, Copies, dmCollate}) {
        box->setValue(0);
    }
    disableWithHint(dmDefaultSource, kDefaultSourceHint);
    disableWithHint(dmFormName, kFormNameHint);
    disableWithHint(dmScale, kScaleHint);
    disableWithHint(dmCopies, kCopiesHint);
    disableWithHint(dmYResolution, kYResolutionHint);
    disableWithHint(dmPaperLength, kPaperHint);
    disableWithHint(dmPaperWidth, kPaperHint);
    // No paper is chosen until a read or the administrator chooses one.
    dmPaperSize->setCurrentIndex(-1);
    dmPaperSize->setEnabled(false);
    dmCollate->setEnabled(false);
    // The radio options of all five groups stay disabled until their box is ticked.
    for (QButtonGroup* group :
         {orientationGroup_, qualityGroup_, colorGroup_, duplexGroup_, ttGroup_}) {
        for (QAbstractButton* option : group->buttons()) {
            option->setEnabled(false);
        }
    }
    // A starting choice for four of the groups; the duplexing group has none until Duplexing_Click
    // checks Horizontal on a tick.
    Draft->setChecked(true);
    TTDownload->setChecked(true);
    Color->setChecked(true);
    Portrait->setChecked(true);
}

void OUPProperties::connectHandlers() {
    // Each pair connects the box's stateChanged to its handler, so every change of that box's
    // check state runs the handler.
    const std::initializer_list<std::pair<widgets::TickBox*, void (OUPProperties::*)()>> rules{
        {Copies, &OUPProperties::Copies_Click},
        {DefaultSource, &OUPProperties::DefaultSource_Click},
        {FormName, &OUPProperties::FormName_Click},
        {Scale1, &OUPProperties::Scale1_Click},
        {dmColor, &OUPProperties::dmColor_Click},
        {Duplexing, &OUPProperties::Duplexing_Click},
        {Orientation, &OUPProperties::Orientation_Click},
        {PrintQuality, &OUPProperties::PrintQuality_Click},
        {TTOption, &OUPProperties::TTOption_Click},
        {PaperSize, &OUPProperties::PaperSize_Click},
        {YResolution, &OUPProperties::YResolution_Click}};
    for (const auto& [box, rule] : rules) {
        connect(box, &QCheckBox::stateChanged, this, rule);
    }
    // The paper combo is handled apart from the boxes because its index, not a box value, decides
    // the length and width fields.
    connect(dmPaperSize, &QComboBox::currentIndexChanged, this, &OUPProperties::dmPaperSize_Click);
    connect(Command1, &QPushButton::clicked, this, &OUPProperties::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &OUPProperties::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &OUPProperties::Command3_Click);
}

void OUPProperties::enableAll(std::initializer_list<QWidget*> widgets, bool enabled) {
    for (QWidget* widget : widgets) {
        widget->setEnabled(enabled);
    }
}

// Value 1 opens the field empty and value 0 closes it with its hint; any other value, such as 2,
// leaves the field as it is.
void OUPProperties::fieldRule(const widgets::TickBox* box, QLineEdit* field, const char* hint) {
    if (box->value() == 1) {
        enableEmptied(field);
    } else if (box->value() == 0) {
        disableWithHint(field, hint);
    }
}

void OUPProperties::Copies_Click() {
    fieldRule(Copies, dmCopies, kCopiesHint);
    // Collation follows Copies only for values 0 and 1: value 1 enables it, value 0 disables it,
    // and value 2 keeps its current state.
    if (Copies->value() != 2) {
        dmCollate->setEnabled(Copies->value() == 1);
    }
}

void OUPProperties::DefaultSource_Click() {
    fieldRule(DefaultSource, dmDefaultSource, kDefaultSourceHint);
}

void OUPProperties::FormName_Click() {
    fieldRule(FormName, dmFormName, kFormNameHint);
}

void OUPProperties::Scale1_Click() {
    fieldRule(Scale1, dmScale, kScaleHint);
}

void OUPProperties::dmColor_Click() {
    // The two output options follow the box, and Color is checked on every change, ticked or not,
    // so a fresh tick starts from Color.
    enableAll({Color, MonoChrome}, dmColor->value() == 1);
    Color->setChecked(true);
}

void OUPProperties::Duplexing_Click() {
    enableAll({Horizontal, Vertical}, Duplexing->value() == 1);
    // Only a tick resets the choice to short-edge binding; unticking keeps the last choice,
    // disabled.
    if (Duplexing->value() == 1) {
        Horizontal->setChecked(true);
    }
}

void OUPProperties::Orientation_Click() {
    // Only the enabling follows the box, so the orientation chosen earlier is kept across ticks.
    enableAll({Portrait, Landscape}, Orientation->value() == 1);
}

void OUPProperties::PrintQuality_Click() {
    enableAll({Draft, Low, Medium, High}, PrintQuality->value() == 1);
    // Medium is checked on every change, so the first change replaces the Draft set at start-up.
    Medium->setChecked(true);
}

void OUPProperties::TTOption_Click() {
    enableAll({TTBitmap, TTDownload, TTSubDev, TTDownloadOut}, TTOption->value() == 1);
    // Downloads as soft fonts is checked on every change, which is also the option set at
    // start-up.
    TTDownload->setChecked(true);
}

void OUPProperties::PaperSize_Click() {
    // A tick enables only the combo, and length and width stay as they are until the index
    // changes. Unticking closes all three, and value 2 changes nothing.
    if (PaperSize->value() == 1) {
        dmPaperSize->setEnabled(true);
    } else if (PaperSize->value() == 0) {
        dmPaperSize->setEnabled(false);
        disableWithHint(dmPaperLength, kPaperHint);
        disableWithHint(dmPaperWidth, kPaperHint);
    }
}

void OUPProperties::dmPaperSize_Click() {
    // Only the user-defined index opens length and width. Any other index, including -1 when no
    // paper is chosen, closes them with the hint.
    if (dmPaperSize->currentIndex() == kUserDefinedPaper) {
        enableEmptied(dmPaperLength);
        enableEmptied(dmPaperWidth);
    } else {
        disableWithHint(dmPaperLength, kPaperHint);
        disableWithHint(dmPaperWidth, kPaperHint);
    }
}

void OUPProperties::YResolution_Click() {
    // Ticking first asks for confirmation because a Y resolution makes print quality act as X
    // resolution. On Yes the quality box is ticked and its four options enabled, so both
    // resolutions can be set.
    if (YResolution->value() == 1) {
        const core::BoxAnswer answer = context_.boxes.messageBox(
            "Enabling YResolution will cause Print Quality to act as XResolution. Are you sure ?",
            core::BoxButtons::YesNo, core::BoxIcon::Question, "Caution !");
        if (answer == core::BoxAnswer::Yes) {
            enableEmptied(dmYResolution);
            PrintQuality->setValue(1);
            enableAll({Draft, Low, Medium, High}, true);
        } else {
            // On No the box is put back to 0 and the field is not touched here.
            YResolution->setValue(0);
        }
    } else if (YResolution->value() == 0) {
        disableWithHint(dmYResolution, kYResolutionHint);
    }
}

void OUPProperties::Command1_Click() {
    DisplayUPDDevmode();
}

void OUPProperties::Command2_Click() {
    const core::ChangeAction action(context_, "OUP Options");
    // A refused change action stores nothing and leaves the dialog open.
    if (!action) {
        return;
    }
    // The dialog hides only when SaveUPDDevmode reports success, so after a failure the choices
    // stay on screen to try again.
    if (SaveUPDDevmode(context_, choices())) {
        hide();
    }
}

void OUPProperties::Command3_Click() {
    // Close hides the dialog without saving, and the controls keep their values.
    hide();
}

}  // namespace ombrel::upd
