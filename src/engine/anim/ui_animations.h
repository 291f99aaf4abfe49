// Preset assets: view animations loaded from JSON files under assets/presets/ and kept for the
// rest of the process.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/ui_animation.h"

namespace eng {

class UIAnimations {
  public:
    /// The preset at a resource path ("presets/Show/ScaleIn", the ".json" may be given), read
    /// through `Resources::LoadJson` once and shared afterwards. A missing or unreadable file, or a
    /// document that is not a JSON object, is logged and gives null; an ill-typed field is
    /// logged and takes its default.
    static std::shared_ptr<const UIAnimationData> Load(const std::string& path);
    /// "presets/{type}/{name}", the folder layout of the shipped presets.
    static std::string PresetPath(UIAnimationType type, const std::string& name);
    /// A preset from a document already in memory (null when it is not an object).
    static std::shared_ptr<const UIAnimationData> FromJson(const nlohmann::json& doc,
                                                           const std::string& path);
    /// Forgets the loaded presets.
    static void Reset();
};

}  // namespace eng
