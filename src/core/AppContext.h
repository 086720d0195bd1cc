#pragma once
// What the tool's modules are handed: the platform, the process-wide state, the trace, the
// boxes and the journal of changes.

#include "core/AppState.h"
#include "core/MessageBoxes.h"
#include "core/Trace.h"
#include "core/WaitWindow.h"
#include "platform/Platform.h"

namespace ombrel::core {

// Only a pointer is kept here, so what the journal records can grow without every module
// that takes a context being built again.
class ChangeJournal;

struct AppContext {
    AppContext(platform::Platform platformServices, AppState& appState, MessageBoxes& messageBoxes)
        : platform(platformServices),
          state(appState),
          boxes(messageBoxes),
          trace(platformServices.system, appState) {}

    void WriteTrace(std::string_view text) const { trace.WriteTrace(text); }

    // The wait window Form1 once the window has attached it; a silent one before.
    WaitWindow& wait() const { return waitWindow != nullptr ? *waitWindow : noWaitWindow; }

    platform::Platform platform;
    AppState& state;
    MessageBoxes& boxes;
    Trace trace;
    WaitWindow* waitWindow = nullptr;
    // Where the changes of the user's actions are recorded; none in tests that do not look.
    ChangeJournal* journal = nullptr;

  private:
    mutable NoWaitWindow noWaitWindow;
};

}  // namespace ombrel::core
