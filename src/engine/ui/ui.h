// The UI module's reset for a fresh runtime.
#pragma once

namespace eng::ui {

/// Clears the process-wide UI state: the EventSystem's press, hover and drag and its drag
/// threshold. Canvases and other components belong to their objects and die with them.
void Reset();

}  // namespace eng::ui
