// The Android activity call interface: named Java methods called on the game's activity with
// text (or null) and 32-bit integer arguments, and a recording stand-in for tests and
// `--sdk record`.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

/// A Java String as the game holds it: a text, or none for a Java null.
using JavaString = std::optional<std::string>;
/// One argument of an activity call: a Java String, a Java null where a String is expected
/// (`nullptr`), or a Java int.
using ActivityArg = std::variant<std::string, int, std::nullptr_t>;
/// The String argument for `text`: a missing text goes to Java as null, never as "".
ActivityArg StringArg(const JavaString& text);

/// The running Android activity (absent off Android).
class AndroidActivity {
  public:
    virtual ~AndroidActivity() = default;
    /// Calls a void Java method by name.
    virtual void Call(const std::string& method, const std::vector<ActivityArg>& args) = 0;
    /// Calls a Java method returning a String by name (none for a null result).
    virtual JavaString CallString(const std::string& method,
                                  const std::vector<ActivityArg>& args) = 0;
};

/// Records every call; `CallString` answers with the result set for its method (an empty text
/// if none was set).
class RecordingActivity : public AndroidActivity {
  public:
    struct CallRecord {
        std::string method;
        std::vector<ActivityArg> args;
        bool operator==(const CallRecord&) const = default;
    };

    void Call(const std::string& method, const std::vector<ActivityArg>& args) override;
    JavaString CallString(const std::string& method, const std::vector<ActivityArg>& args) override;

    /// What `CallString(method, …)` returns from now on (none: a Java null).
    void SetStringResult(const std::string& method, JavaString result);
    const std::vector<CallRecord>& calls() const { return calls_; }
    /// Returns the recorded calls and forgets them.
    std::vector<CallRecord> TakeCalls();

  private:
    std::vector<CallRecord> calls_;
    std::map<std::string, JavaString> results_;
};

/// `{"method": …, "args": [...]}` with texts as JSON strings, Java nulls as JSON null and ints
/// as JSON numbers.
nlohmann::json ActivityCallToJson(const RecordingActivity::CallRecord& call);

}  // namespace eng
