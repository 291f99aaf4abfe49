// Debug log state: the switch, the stderr echo and the test capture.
#include "engine/core/log.h"

#include <cstdio>

namespace eng {
namespace {
// Routes each log line through Write, which checks the switches in one shared state and then
// echoes the line, stores it, does both or drops it. The captured lines grow without limit until
// TakeCaptured or SetCapture(false) empties them.
struct LogState {
    bool enabled = true;
    bool echo = false;
    bool capture = false;
    bool captureWhileDisabled = false;
    std::vector<LogLine> lines;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Debug::Log(std::string_view text) {
    Write(LogLevel::Log, text);
}
void Debug::LogWarning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Debug::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (!s.enabled) {
        // The switch being off blocks the echo in every case; the capture still gets the line if
        // both flags are set.
        if (s.capture && s.captureWhileDisabled) s.lines.push_back({level, std::string(text)});
        return;
    }
    if (s.echo) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (s.capture) s.lines.push_back({level, std::string(text)});
}

void Debug::SetEnabled(bool on) {
    State().enabled = on;
}
bool Debug::Enabled() {
    return State().enabled;
}
void Debug::SetEcho(bool on) {
    State().echo = on;
}
void Debug::SetCapture(bool on) {
    State().capture = on;
    // Turning the capture off discards lines not yet taken, so take them first.
    if (!on) State().lines.clear();
}
void Debug::SetCaptureWhileDisabled(bool on) {
    State().captureWhileDisabled = on;
}
std::vector<LogLine> Debug::TakeCaptured() {
    std::vector<LogLine> out;
    // The swap empties the stored list without copying and leaves the capture running.
    out.swap(State().lines);
    return out;
}

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Log:
            return "log";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}

}  // namespace eng
