// The engine demo: a few sprites, a UI button, tweens, a routine and a tap on a collider,
// printing what happens. `make play` runs it headless when there is no display.
#pragma once

#include <iosfwd>

namespace app {

inline constexpr const char* kDemoSceneName = "Demo";

/// Registers the "Demo" scene; its lines go to `out`.
void RegisterDemoScene(std::ostream& out);
/// Frames the demo needs to show everything.
int DemoLengthFrames(double frameSeconds);
/// The demo's last step has run.
bool DemoFinished();

}  // namespace app
