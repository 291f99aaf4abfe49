// The scheduler's settings asset, read from a JSON resource: fields by name, the channel by its
// value name. A missing or damaged file gives the defaults, with a log line.
#include "ads/qvr_velk_ad_editor.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/resources/json_reader.h"
#include "engine/resources/resources.h"

namespace {

/// Reads the members present in `doc` into `out`; false at the first fault (the reader has
/// logged it with the file and the key).
bool ReadEditor(const eng::JsonReader& doc, QVRVelkAdEditor& out) {
    if (!doc.ExpectObject()) return false;
    if (const eng::JsonReader channel = doc["channel"]; channel.exists()) {
        std::optional<QVRType::Channel> c;
        if (channel.value().is_string())
            c = QVRType::ParseChannel(channel.value().get_ref<const std::string&>());
        if (!c) {
            channel.Expected("a value name of Channel");
            return false;
        }
        out.channel = *c;
    }
    for (auto [name, field] : {std::pair{"isTest", &QVRVelkAdEditor::isTest},
                               std::pair{"isRefresh", &QVRVelkAdEditor::isRefresh},
                               std::pair{"testAds", &QVRVelkAdEditor::testAds},
                               std::pair{"isLog", &QVRVelkAdEditor::isLog}}) {
        const eng::JsonReader v = doc[name];
        if (v.exists() && !v.Read(out.*field)) return false;
    }
    const eng::JsonReader interval = doc["setBannerIntervalTime"];
    return !interval.exists() || interval.Read(out.setBannerIntervalTime);
}

}  // namespace

QVRVelkAdEditor QVRVelkAdEditor::Load(const std::string& resourcePath) {
    auto doc = eng::Resources::LoadJson(resourcePath);  // logs a missing or unreadable file
    if (!doc) {
        eng::Debug::LogError("QVRVelkAdEditor: no settings at \"" + resourcePath +
                             "\"; using the defaults");
        return {};
    }
    // The settings are whole or nothing: a fault anywhere gives every default.
    QVRVelkAdEditor editor;
    const eng::JsonReader reader =
        eng::JsonReader(*doc, resourcePath + ".json").Noting("QVRVelkAdEditor uses the defaults");
    return ReadEditor(reader, editor) ? editor : QVRVelkAdEditor{};
}
