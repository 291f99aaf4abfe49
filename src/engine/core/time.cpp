// Frame time state, advanced once per frame by the runtime.
#include "engine/core/time.h"

#include <algorithm>

namespace eng {
namespace {
struct TimeState {
    // The running totals are doubles, so that small frame deltas are not lost as a session grows
    // long; the float getters round only the result.
    double time = 0;
    double realtime = 0;
    double unscaledTime = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float timeScale = 1;
    float maxDelta = 1.0f / 3.0f;
    uint64_t frame = 0;
    int targetFrameRate = -1;
};
TimeState& S() {
    static TimeState s;
    return s;
}
}  // namespace

float Time::deltaTime() {
    return S().delta;
}
float Time::unscaledDeltaTime() {
    return S().unscaledDelta;
}
float Time::timeScale() {
    return S().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, so scaled time can stop but not run backwards.
    S().timeScale = std::max(0.0f, scale);
}
float Time::time() {
    return float(S().time);
}
double Time::timeAsDouble() {
    return S().time;
}
float Time::realtimeSinceStartup() {
    return float(S().realtime);
}
double Time::realtimeAsDouble() {
    return S().realtime;
}
float Time::unscaledTime() {
    return float(S().unscaledTime);
}
uint64_t Time::frameCount() {
    return S().frame;
}
float Time::maximumDeltaTime() {
    return S().maxDelta;
}
void Time::SetMaximumDeltaTime(float seconds) {
    S().maxDelta = std::max(0.0f, seconds);
}
int Time::targetFrameRate() {
    return S().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}

void Time::BeginFrame(double realSeconds) {
    TimeState& s = S();
    realSeconds = std::max(0.0, realSeconds);
    ++s.frame;
    s.unscaledDelta = float(realSeconds);
    // The cap applies before the scale, so a scale above 1 can push the delta past maxDelta.
    s.delta = float(std::min(realSeconds, double(s.maxDelta)) * s.timeScale);
    s.time += s.delta;
    // Real totals take the uncapped length, so they run ahead of scaled time after a long frame.
    s.unscaledTime += realSeconds;
    s.realtime += realSeconds;
}

void Time::Reset() {
    S() = TimeState{};
}

}  // namespace eng
