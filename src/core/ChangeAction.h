#pragma once
// One action of the user that changes servers, as the journal of changes sees it: begun before
// the first change, ended when the action is done. When the journal cannot be written the
// action is refused with a box saying why, and the caller changes nothing.

#include <string_view>

#include "core/AppContext.h"
#include "core/ChangeJournal.h"

namespace ombrel::core {

class ChangeAction {
  public:
    ChangeAction(const AppContext& context, std::string_view action);
    ~ChangeAction();
    ChangeAction(const ChangeAction&) = delete;
    ChangeAction& operator=(const ChangeAction&) = delete;

    // False when the journal refused: the box has told the user, and nothing may be changed.
    explicit operator bool() const { return begun_; }

  private:
    ChangeJournal* journal_;
    bool begun_ = true;
};

// The box of a refused action.
std::string JournalRefusalText(const std::string& reason);

}  // namespace ombrel::core
