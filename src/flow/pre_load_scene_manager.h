// PreLoadScenManager: the controller of the first scene. It switches the debug log off, asks
// for 60 frames per second and loads "LoadScene".
#pragma once

#include "engine/core/component.h"

class PreLoadScenManager : public eng::Component {
  public:
    /// Frames per second asked of the engine.
    static constexpr int kTargetFrameRate = 60;
    /// Keeps the debug log on (the command line's --log); process lifetime.
    static inline bool keepDebugLog = false;

    /// Log off (unless kept), frame rate, asynchronous load of "LoadScene".
    void Start() override;
};
