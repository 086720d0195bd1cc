/*
 * Implements a test double for message boxes. Each call first records what was shown in boxes,
 * then takes the next scripted reply from the front of a queue. File dialogs also record their
 * arguments in their own list, then go through inputBox. That means each dialog lands in boxes as
 * well and takes its path from typedTexts.
 */
#include "support/ScriptedBoxes.h"

namespace ombrel::test {

using core::BoxAnswer;
using core::BoxButtons;

BoxAnswer ScriptedBoxes::messageBox(const std::string& text, BoxButtons buttons, core::BoxIcon icon,
                                    const std::string& title) {
    boxes.push_back({text, title, icon, buttons});
    if (!answers.empty()) {
        BoxAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // With no scripted answer, a Yes/No or Yes/No/Cancel box gets No and any other box gets Ok, so
    // an unscripted question is declined.
    return buttons == BoxButtons::YesNo || buttons == BoxButtons::YesNoCancel ? BoxAnswer::No
                                                                              : BoxAnswer::Ok;
}

std::string ScriptedBoxes::inputBox(const std::string& prompt, const std::string& title,
                                    const std::string&) {
    // Recorded as an OkCancel box with no icon. When typedTexts is empty, the reply is an empty
    // string.
    boxes.push_back({prompt, title, core::BoxIcon::None, BoxButtons::OkCancel});
    std::string text;
    if (!typedTexts.empty()) {
        text = typedTexts.front();
        typedTexts.pop_front();
    }
    return text;
}

std::string ScriptedBoxes::openFileName(const std::string& filter,
                                        const std::string& defaultExtension,
                                        const std::string& initialFolder,
                                        const std::string& title) {
    fileDialogs.push_back({filter, defaultExtension, initialFolder, title});
    // An empty prompt means the box recorded for a file dialog carries only the dialog's title.
    return inputBox("", title, "");
}

std::string ScriptedBoxes::saveFileName(const std::string& filter,
                                        const std::string& defaultExtension,
                                        const std::string& initialFolder,
                                        const std::string& title) {
    saveDialogs.push_back({filter, defaultExtension, initialFolder, title});
    return inputBox("", title, "");
}

}  // namespace ombrel::test
