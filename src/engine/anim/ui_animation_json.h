// Reading a view animation from its JSON preset form (the format is in docs/PRESETS.md).
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/ui_animation.h"

namespace eng {

/// Reads an animation from a preset document. A missing field keeps its default; an ill-typed
/// or out-of-range field (a duration or delay outside 0..60 s, a from/to/punch beyond +-10000,
/// a vibrato outside 0..1000), an unknown key or an unknown name is logged (naming `source` and
/// the key) and takes its default; an elasticity above 1 is held at 1. Returns false, with a log
/// line, when the document is not an object.
bool UIAnimationFromJson(const nlohmann::json& doc, const std::string& source, UIAnimation& out);

}  // namespace eng
