// Preset loading and the process-lifetime preset cache (cleared by UIAnimations::Reset).
#include "engine/anim/ui_animations.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/anim/ui_animation_json.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace eng {
namespace {
// Loads animation presets by resource path and shares each parsed result through one map. Load
// looks in the map first, then reads the JSON and hands it to FromJson, which builds a new object
// without touching the map. The key is the path string exactly as passed, so the same preset asked
// for with and without ".json" gets two entries.
std::unordered_map<std::string, std::shared_ptr<const UIAnimationData>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const UIAnimationData>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const UIAnimationData> UIAnimations::FromJson(const nlohmann::json& doc,
                                                              const std::string& path) {
    auto data = std::make_shared<UIAnimationData>();
    if (!UIAnimationFromJson(doc, path, data->animation)) return nullptr;
    data->path = path;
    // The name is the last path part without its extension: "presets/Show/ScaleIn.json" gives
    // "ScaleIn".
    data->name = std::filesystem::path(path).stem().string();
    return data;
}

std::shared_ptr<const UIAnimationData> UIAnimations::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<const nlohmann::json> doc = Resources::LoadJson(path);
    if (!doc) {
        Debug::LogWarning("UIAnimations: no preset at '" + path + "' (missing or unreadable)");
        return nullptr;
    }
    auto data = FromJson(*doc, path);
    // Failures are not kept, so a preset fixed in an overlay folder loads on the next try.
    if (data) cache[path] = data;
    return data;
}

std::string UIAnimations::PresetPath(UIAnimationType type, const std::string& name) {
    return std::string("presets/") + UIAnimationTypeName(type) + "/" + name;
}

void UIAnimations::Reset() {
    // This drops only the map's references; presets still held elsewhere live on through their
    // shared pointers.
    Cache().clear();
}

}  // namespace eng
