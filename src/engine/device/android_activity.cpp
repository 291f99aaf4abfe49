// The recording activity and the JSON form of its calls.
#include "engine/device/android_activity.h"

#include <nlohmann/json.hpp>

namespace eng {

void RecordingActivity::Call(const std::string& method, const std::vector<ActivityArg>& args) {
    calls_.push_back({method, args});
}

std::string RecordingActivity::CallString(const std::string& method,
                                          const std::vector<ActivityArg>& args) {
    calls_.push_back({method, args});
    auto it = results_.find(method);
    return it == results_.end() ? std::string() : it->second;
}

void RecordingActivity::SetStringResult(const std::string& method, std::string result) {
    results_[method] = std::move(result);
}

std::vector<RecordingActivity::CallRecord> RecordingActivity::TakeCalls() {
    std::vector<CallRecord> out;
    out.swap(calls_);
    return out;
}

nlohmann::json ActivityCallToJson(const RecordingActivity::CallRecord& call) {
    nlohmann::json args = nlohmann::json::array();
    for (const ActivityArg& a : call.args) {
        if (const auto* s = std::get_if<std::string>(&a))
            args.push_back(*s);
        else
            args.push_back(std::get<int>(a));
    }
    return {{"method", call.method}, {"args", std::move(args)}};
}

}  // namespace eng
