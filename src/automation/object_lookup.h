// Finding scene objects for the automation protocol, inactive ones included, and describing
// them in screen terms.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace automation {

/// An object by name, or by a path of names joined by '/': the first name anywhere in the
/// scenes, each later one among all the descendants (not only the children) of an object found
/// for the name before it. An object active in the hierarchy wins over inactive ones; among
/// equals the first in depth-first order.
eng::GameObject* FindObject(std::string_view nameOrPath);
/// Engine screen point (pixels, origin bottom-left) of the object's centre: its rect for UI
/// objects, its position through the main camera otherwise; none without a camera.
std::optional<eng::Vec2> ScreenPoint(const eng::GameObject* go);
/// Whether the object's button would take a press on its centre now: it is active and
/// interactable (its own flag and the canvas groups above it), and its graphic covers that
/// point (one scaled to nothing, as on the first frame of a scale-in, covers none).
bool TakesPresses(const eng::GameObject* go);
/// Window coordinates (origin top-left), as scripts and screenshots use them.
eng::Vec2 ToWindow(eng::Vec2 engineScreen);
eng::Vec2 FromWindow(eng::Vec2 window);

}  // namespace automation
