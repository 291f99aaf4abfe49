// Frame time: scaled and unscaled delta, time scale and the delta cap.
#pragma once

#include <cstdint>

namespace eng {

class Time {
  public:
    /// Scaled seconds of this frame: min(frame, maximumDeltaTime) × timeScale.
    static float deltaTime();
    /// Real seconds of this frame.
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    /// Scaled seconds since start-up.
    static float time();
    static double timeAsDouble();
    /// Real seconds since start-up.
    static float realtimeSinceStartup();
    static double realtimeAsDouble();
    static float unscaledTime();
    static uint64_t frameCount();
    /// Cap on one frame's scaled delta (seconds); default 1/3.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    /// −1 means the platform default.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    /// Called by the runtime at the start of a frame of `realSeconds`.
    static void BeginFrame(double realSeconds);
    static void Reset();
};

}  // namespace eng
