// The runtime: owns one engine session and runs a frame in the engine's fixed order.
//
//   time → messages → input poll → Start → 2D triggers → pointer (UI first, else colliders)
//   → Update → tweens → routines → LateUpdate → audio → destroys → render → pending scene load
//
// The headless runner and the window runner share `Step`; the window feeds it fixed steps.
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform.h"

namespace eng {

class Runtime {
  public:
    /// Starts a fresh engine session: every module's state is reset, the screen is 1080×1920.
    Runtime();
    /// Ends the session: every object is destroyed (with its OnDisable/OnDestroy).
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The platform used by `Step` (not owned); headless when never set.
    void SetPlatform(Platform* platform);
    Platform& platform() { return *platform_; }

    /// Loads the first scene at once, as the engine does on launch, then runs the start-up
    /// hooks.
    void Boot(const std::string& firstScene);
    /// One frame of `realSeconds` of real time.
    void Step(double realSeconds);

    static Runtime* Current();
    /// Resets every engine module (used by the constructor and destructor).
    static void ResetEngine();

  private:
    HeadlessPlatform headless_;
    Platform* platform_ = &headless_;
    Runtime* previous_ = nullptr;
};

}  // namespace eng
