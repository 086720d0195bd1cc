/*
 * Shows a start-up error without touching the main process's Qt state: when a display exists, a
 * forked child builds its own QApplication, shows a modal critical box and leaves, while the
 * parent waits for it to close.
 */
#include "app/StartUpErrorBox.h"

#include <QApplication>
#include <QMessageBox>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "app/Pictures.h"
#include "core/MessageBoxes.h"
#include "widgets/Controls.h"

namespace ombrel::app {

namespace {

// A variable set to an empty value counts as unset.
bool isSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

bool HasDisplay() {
    // Platforms that draw nowhere would leave the box waiting for an answer nobody can give.
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr &&
        (std::strcmp(platform, "offscreen") == 0 || std::strcmp(platform, "minimal") == 0)) {
        return false;
    }
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

void ShowStartUpErrorBox(int argc, char* argv[], const std::string& text) {
    if (!HasDisplay()) {
        return;
    }
    // Flushed before the fork so output buffered so far is written once, not copied into the
    // child.
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = fork();
    if (child == 0) {
        QApplication application(argc, argv);
        QApplication::setWindowIcon(applicationIcon());
        QMessageBox box(QMessageBox::Critical, QString::fromLatin1(core::kAppTitle),
                        widgets::toWidgetText(text), QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText);
        box.exec();
        // _exit leaves without running the parent's exit handlers and static destructors.
        _exit(0);
    }
    // When the fork fails, no box is shown and the call returns.
    if (child > 0) {
        waitpid(child, nullptr, 0);
    }
}

}  // namespace ombrel::app
