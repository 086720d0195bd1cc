/*
 * Turns the logic's message boxes into single lines on the error stream, each prefixed with the
 * program and the current server, and answers them as if nobody were there. Warning and error
 * icons are counted, so a caller can tell that a server's work raised trouble.
 */
#include "printctl/ConsoleBoxes.h"

namespace ombrel::printctl {

namespace {

// A box's lines joined into one, so each box stays one line of the error stream.
std::string oneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each CR or LF becomes at most one space, and none at the start, so "A\r\nB" gives "A B".
        if (text[i] == '\r' || text[i] == '\n') {
            if (!line.empty() && line.back() != ' ') {
                line += ' ';
            }
            continue;
        }
        line += text[i];
    }
    // Trailing spaces, whether from a final newline or from the text itself, are dropped.
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

}  // namespace

core::BoxAnswer ConsoleBoxes::messageBox(const std::string& text, core::BoxButtons buttons,
                                         core::BoxIcon icon, const std::string& /*title*/) {
    if (icon == core::BoxIcon::Exclamation || icon == core::BoxIcon::Critical) {
        ++troubles_;
    }
    progress_.clear();
    err_ << "ombrel-printctl: " << (server_.empty() ? "" : server_ + ": ") << oneLine(text) << "\n";
    // Ok is answered Ok, a yes/no question No, and any other set of buttons Cancel.
    switch (buttons) {
        case core::BoxButtons::Ok:
            return core::BoxAnswer::Ok;
        case core::BoxButtons::YesNo:
            return core::BoxAnswer::No;
        default:
            return core::BoxAnswer::Cancel;
    }
}

std::string ConsoleBoxes::inputBox(const std::string&, const std::string&, const std::string&) {
    return "";
}

std::string ConsoleBoxes::openFileName(const std::string&, const std::string&, const std::string&,
                                       const std::string&) {
    return "";
}

std::string ConsoleBoxes::saveFileName(const std::string&, const std::string&, const std::string&,
                                       const std::string&) {
    return "";
}

}  // namespace ombrel::printctl
