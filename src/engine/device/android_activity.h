// The Android activity call interface: named Java methods called on the game's activity with
// text and 32-bit integer arguments, and a recording stand-in for tests and `--sdk record`.
#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

/// One argument of an activity call: a Java String or a Java int.
using ActivityArg = std::variant<std::string, int>;

/// The running Android activity (absent off Android).
class AndroidActivity {
  public:
    virtual ~AndroidActivity() = default;
    /// Calls a void Java method by name.
    virtual void Call(const std::string& method, const std::vector<ActivityArg>& args) = 0;
    /// Calls a Java method returning a String by name (empty for a null result).
    virtual std::string CallString(const std::string& method,
                                   const std::vector<ActivityArg>& args) = 0;
};

/// Records every call; `CallString` answers with the result set for its method (empty if none).
class RecordingActivity : public AndroidActivity {
  public:
    struct CallRecord {
        std::string method;
        std::vector<ActivityArg> args;
        bool operator==(const CallRecord&) const = default;
    };

    void Call(const std::string& method, const std::vector<ActivityArg>& args) override;
    std::string CallString(const std::string& method,
                           const std::vector<ActivityArg>& args) override;

    /// What `CallString(method, …)` returns from now on.
    void SetStringResult(const std::string& method, std::string result);
    const std::vector<CallRecord>& calls() const { return calls_; }
    /// Returns the recorded calls and forgets them.
    std::vector<CallRecord> TakeCalls();

  private:
    std::vector<CallRecord> calls_;
    std::map<std::string, std::string> results_;
};

/// `{"method": …, "args": [...]}` with texts as JSON strings and ints as JSON numbers.
nlohmann::json ActivityCallToJson(const RecordingActivity::CallRecord& call);

}  // namespace eng
