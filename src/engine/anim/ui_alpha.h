// The alpha a view animation fades: a CanvasGroup's on the object if it has one, else its
// Graphic's colour alpha.
#pragma once

namespace eng {

class Component;
class GameObject;

/// The CanvasGroup on `go` if present, else its Graphic, else null.
Component* UIAlphaTarget(const GameObject* go);
/// The target's alpha (0..1); 1 when the object has neither.
float GetUIAlpha(const GameObject* go);
/// Sets the target's alpha, clamped to 0..1; does nothing when the object has neither.
void SetUIAlpha(const GameObject* go, float alpha);

/// Sets the alpha of a CanvasGroup or Graphic, clamped to 0..1; other components are ignored.
void SetComponentAlpha(Component* target, float alpha);

}  // namespace eng
