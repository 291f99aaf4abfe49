// Decoding the JSON record that the native SDK sends with each message.
#include "ads/callback_info.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/resources/json_reader.h"

std::optional<CallBackInfo> CallBackInfo::Decode(std::string_view text) {
    // The depth-bounded parse of every document; no exceptions.
    nlohmann::json json;
    if (!eng::ParseJsonDocument(text, &json).empty() || !json.is_object()) return std::nullopt;
    const eng::JsonReader doc =
        eng::JsonReader(json, "SDK message").Noting("the message is ignored");
    // Any text the message holds: its members are as long as the SDK makes them.
    const size_t anyText = text.size();
    CallBackInfo info;
    for (auto [name, out] : {std::pair{"type", &info.type}, std::pair{"param", &info.param},
                             std::pair{"msg", &info.msg}}) {
        const eng::JsonReader v = doc[name];
        if (v.exists() && !v.Read(*out, anyText)) return std::nullopt;
    }
    return info;
}
