// The recording activity and the JSON form of its calls.
#include "engine/device/android_activity.h"

#include <nlohmann/json.hpp>

namespace eng {

// Activity calls are kept in one list in the order they were made, whether or not they return a
// text, until TakeCalls empties it; ActivityCallToJson turns a single record into JSON.
ActivityArg StringArg(const JavaString& text) {
    if (text) return *text;
    return nullptr;
}

void RecordingActivity::Call(const std::string& method, const std::vector<ActivityArg>& args) {
    calls_.push_back({method, args});
}

JavaString RecordingActivity::CallString(const std::string& method,
                                         const std::vector<ActivityArg>& args) {
    calls_.push_back({method, args});
    auto it = results_.find(method);
    // A result explicitly set to none is returned as none, so a Java null stays distinct from a
    // method with no result set, which gives an empty text.
    return it == results_.end() ? JavaString(std::string()) : it->second;
}

void RecordingActivity::SetStringResult(const std::string& method, JavaString result) {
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
        // Once string and int are ruled out, the only alternative left is the null pointer, hence
        // the JSON null.
        if (const auto* s = std::get_if<std::string>(&a))
            args.push_back(*s);
        else if (const int* i = std::get_if<int>(&a))
            args.push_back(*i);
        else
            args.push_back(nullptr);
    }
    return {{"method", call.method}, {"args", std::move(args)}};
}

}  // namespace eng
