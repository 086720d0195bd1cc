/*
 * Opens a journal action when built and ends it when destroyed, but only if it was begun, so a
 * refused action shows its box once and ends nothing.
 */
#include "core/ChangeAction.h"

#include <string>

namespace ombrel::core {

std::string JournalRefusalText(const std::string& reason) {
    return "The journal of changes cannot be written, so nothing was changed." +
           std::string("\r\n") + reason;
}

ChangeAction::ChangeAction(const AppContext& context, std::string_view action)
    : journal_(context.journal) {
    // Without a journal, begun_ keeps its default true, so the caller goes ahead unrecorded.
    if (journal_ == nullptr) {
        return;
    }
    std::string reason;
    begun_ = journal_->beginAction(action, reason);
    if (!begun_) {
        context.boxes.messageBox(JournalRefusalText(reason), BoxButtons::Ok, BoxIcon::Critical,
                                 kAppTitle);
    }
}

ChangeAction::~ChangeAction() {
    if (journal_ != nullptr && begun_) {
        journal_->endAction();
    }
}

}  // namespace ombrel::core
