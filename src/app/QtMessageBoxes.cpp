/*
 * Shows the core interface's boxes as Qt dialogs, modal over owner_, converting text through the
 * widget helpers both ways. File requests go either to the host's dialog or, once disks are set,
 * to onDisks, which keeps Qt's own dialog inside the configured drives and translates the chosen
 * path back. A cancelled dialog and a chosen path longer than kMaxChosenPath both give "".
 * fileDialogFilter turns the "|" filter form into Qt's ";;" form for both routes.
 */
#include "app/QtMessageBoxes.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

#include "widgets/Controls.h"

namespace ombrel::app {

namespace {

// None, and any value outside the listed cases, gives a box without an icon.
QMessageBox::Icon toQt(core::BoxIcon icon) {
    switch (icon) {
        case core::BoxIcon::Critical:
            return QMessageBox::Critical;
        case core::BoxIcon::Question:
            return QMessageBox::Question;
        case core::BoxIcon::Exclamation:
            return QMessageBox::Warning;
        case core::BoxIcon::Information:
            return QMessageBox::Information;
        case core::BoxIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// Ok, and any unlisted value, gives a single Ok button.
QMessageBox::StandardButtons toQt(core::BoxButtons buttons) {
    switch (buttons) {
        case core::BoxButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case core::BoxButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case core::BoxButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case core::BoxButtons::Ok:
            break;
    }
    return QMessageBox::Ok;
}

}  // namespace

core::BoxAnswer QtMessageBoxes::messageBox(const std::string& text, core::BoxButtons buttons,
                                           core::BoxIcon icon, const std::string& title) {
    QMessageBox box(toQt(icon), widgets::toWidgetText(title), widgets::toWidgetText(text),
                    toQt(buttons), owner_);
    box.setObjectName(QStringLiteral("MessageBox"));
    // Plain text keeps a message containing "<" from being read as rich text.
    box.setTextFormat(Qt::PlainText);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return core::BoxAnswer::Yes;
        case QMessageBox::No:
            return core::BoxAnswer::No;
        case QMessageBox::Cancel:
            return core::BoxAnswer::Cancel;
        default:
            // The close box of a box without Cancel counts as its only or first answer.
            return buttons == core::BoxButtons::YesNo ? core::BoxAnswer::No : core::BoxAnswer::Ok;
    }
}

std::string QtMessageBoxes::inputBox(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) {
    QInputDialog dialog(owner_);
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(widgets::toWidgetText(title));
    dialog.setLabelText(widgets::toWidgetText(prompt));
    dialog.setTextValue(widgets::toWidgetText(defaultText));
    // A cancelled box returns "", the same as an accepted empty entry.
    if (dialog.exec() != QDialog::Accepted) {
        return "";
    }
    return widgets::fromWidgetText(dialog.textValue());
}

std::string QtMessageBoxes::openFileName(const std::string& filter,
                                         const std::string& defaultExtension,
                                         const std::string& initialFolder,
                                         const std::string& title) {
    if (disks_) {
        return onDisks(false, fileDialogFilter(filter), defaultExtension, initialFolder, title);
    }
    const QString chosen = QFileDialog::getOpenFileName(owner_, widgets::toWidgetText(title),
                                                        widgets::toWidgetText(initialFolder),
                                                        fileDialogFilter(filter));
    std::string path = chosen.toStdString();
    // A path of exactly 256 characters is returned; one of 257 gives "".
    return path.size() > kMaxChosenPath ? std::string() : path;
}

std::string QtMessageBoxes::saveFileName(const std::string& filter,
                                         const std::string& defaultExtension,
                                         const std::string& initialFolder,
                                         const std::string& title) {
    if (disks_) {
        return onDisks(true, fileDialogFilter(filter), defaultExtension, initialFolder, title);
    }
    QFileDialog dialog(owner_, widgets::toWidgetText(title), widgets::toWidgetText(initialFolder),
                       fileDialogFilter(filter));
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt adds this suffix only when the typed name has none.
    dialog.setDefaultSuffix(widgets::toWidgetText(defaultExtension));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return "";
    }
    std::string path = widgets::fromWidgetText(dialog.selectedFiles().front());
    return path.size() > kMaxChosenPath ? std::string() : path;
}

std::string QtMessageBoxes::onDisks(bool saving, const QString& filter,
                                    const std::string& defaultExtension,
                                    const std::string& initialFolder, const std::string& title) {
    QList<QUrl> places;
    // Each drive's host folder becomes a sidebar place, in the order drives_ holds them;
    // firstDrive is the first, or empty when there are none.
    for (const auto& [name, folder] : disks_->drives) {
        places << QUrl::fromLocalFile(QString::fromStdString(folder));
    }
    const QString firstDrive = places.isEmpty() ? QString() : places.front().toLocalFile();
    QString start = QString::fromStdString(disks_->hostPath(initialFolder));
    // An initial folder that translates to nothing, or to something that is not an existing
    // folder, starts the dialog on the first drive.
    if (start.isEmpty() || !QFileInfo(start).isDir()) {
        start = firstDrive;
    }
    QFileDialog dialog(owner_, widgets::toWidgetText(title), start, filter);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    // The sidebar places and the directoryEntered check rely on Qt's own dialog rather than the
    // platform's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Saving accepts a name that does not exist yet; opening only an existing file.
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(widgets::toWidgetText(defaultExtension));
    dialog.setSidebarUrls(places);
    dialog.resize(760, 480);
    // The dialog stays on the machine's disks: a folder above or beside them leads back.
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                     [this, &dialog, firstDrive](const QString& folder) {
                         // A folder with no Windows translation lies outside the drives, so the
                         // dialog is sent back to the first drive; the lambda uses dialog only
                         // while exec runs, since the connection ends with it.
                         if (disks_->windowsPath(folder.toStdString()).empty()) {
                             dialog.setDirectory(firstDrive);
                         }
                     });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return "";
    }
    // The limit is checked on the translated path, not on the host path the dialog returned.
    const std::string path = disks_->windowsPath(dialog.selectedFiles().front().toStdString());
    return path.size() > kMaxChosenPath ? std::string() : path;
}

QString fileDialogFilter(const std::string& filter) {
    const QStringList parts = widgets::toWidgetText(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs: "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log);;All (*.*)",
    // while a description already containing "(" is kept as it is.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The dialog takes its patterns from the parentheses of the description.
        filters << (description.contains(QLatin1Char('('))
                        ? description
                        : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    // An unpaired last part is kept as a filter of its own, as in "Text|*.txt|Extra"; an empty
    // one, from a trailing "|" or an empty filter, is dropped.
    if (parts.size() % 2 == 1 && !parts.back().isEmpty()) {
        filters << parts.back();
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace ombrel::app
