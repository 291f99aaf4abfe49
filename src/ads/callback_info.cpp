// Decoding the JSON record that the native SDK sends with each message.
#include "ads/callback_info.h"

#include <nlohmann/json.hpp>

namespace {

/// Copies the member `name` into `out` when present; false when it is there but not a text.
bool ReadText(const nlohmann::json& obj, const char* name, std::string& out) {
    auto it = obj.find(name);
    if (it == obj.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<CallBackInfo> CallBackInfo::Decode(std::string_view text) {
    // No exceptions: a text that does not parse comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    CallBackInfo info;
    if (!ReadText(doc, "type", info.type) || !ReadText(doc, "param", info.param) ||
        !ReadText(doc, "msg", info.msg))
        return std::nullopt;
    return info;
}
