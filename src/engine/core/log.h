// The engine's debug log: one switch for all logging, and a capture that tests and the
// automation protocol read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Log, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

/// `Debug::Log` and friends. Lines go to stderr when echo is on and to the capture when a capture
/// is on. `Debug::SetEnabled(false)` drops every line (the first scene turns logging off).
class Debug {
  public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    /// The engine's switch: when off, nothing is written or captured.
    static void SetEnabled(bool on);
    static bool Enabled();
    /// When on (the default is off), lines are also written to stderr.
    static void SetEcho(bool on);
    /// Keeps every line written from now on until `TakeCaptured`.
    static void SetCapture(bool on);
    /// Returns the captured lines and forgets them.
    static std::vector<LogLine> TakeCaptured();
    /// Lines written while logging is off still reach the capture when this is set
    /// (used by tests that check quiet failures with the first scene's switch off).
    static void SetCaptureWhileDisabled(bool on);
};

const char* LogLevelName(LogLevel level);

}  // namespace eng
