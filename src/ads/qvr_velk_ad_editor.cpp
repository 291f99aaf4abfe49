// The scheduler's settings asset, read from a JSON resource: fields by name, the channel by its
// value name. A missing or damaged file gives the defaults, with a log line.
#include "ads/qvr_velk_ad_editor.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace {

/// Reads the members present in `doc` into `out`; returns the fault, empty when all read.
std::string ReadEditor(const nlohmann::json& doc, QVRVelkAdEditor& out) {
    if (!doc.is_object()) return "not a JSON object";
    if (auto it = doc.find("channel"); it != doc.end()) {
        if (!it->is_string()) return "member \"channel\" must be a value name";
        auto c = QVRType::ParseChannel(it->get_ref<const std::string&>());
        if (!c)
            return "member \"channel\" has the unknown value \"" + it->get<std::string>() + "\"";
        out.channel = *c;
    }
    for (auto [name, field] : {std::pair{"isTest", &QVRVelkAdEditor::isTest},
                               std::pair{"isRefresh", &QVRVelkAdEditor::isRefresh},
                               std::pair{"testAds", &QVRVelkAdEditor::testAds},
                               std::pair{"isLog", &QVRVelkAdEditor::isLog}}) {
        auto it = doc.find(name);
        if (it == doc.end()) continue;
        if (!it->is_boolean()) return std::string("member \"") + name + "\" must be true or false";
        out.*field = it->get<bool>();
    }
    if (auto it = doc.find("setBannerIntervalTime"); it != doc.end()) {
        if (!it->is_number()) return "member \"setBannerIntervalTime\" must be a number";
        out.setBannerIntervalTime = it->get<float>();
    }
    return {};
}

}  // namespace

QVRVelkAdEditor QVRVelkAdEditor::Load(const std::string& resourcePath) {
    auto doc = eng::Resources::LoadJson(resourcePath);  // logs a missing or unreadable file
    if (!doc) {
        eng::Debug::LogError("QVRVelkAdEditor: no settings at \"" + resourcePath +
                             "\"; using the defaults");
        return {};
    }
    QVRVelkAdEditor editor;
    if (std::string fault = ReadEditor(*doc, editor); !fault.empty()) {
        eng::Debug::LogError("QVRVelkAdEditor: \"" + resourcePath + "\" " + fault +
                             "; using the defaults");
        return {};
    }
    return editor;
}
