// StarChestButton: the menu's star chest button. It shows the chest's progress as "{0}/{1}"
// with a fill, is pressable only when the chest is full, and pulses once the menu has shown
// its views. Pressing the full chest empties it and opens the chest popup through the menu.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class TBUIButton;

class StarChestButton : public eng::Component {
  public:
    eng::Ref<TBUIButton> btnChest;
    eng::Ref<eng::Text> txtChest;
    /// The progress fill.
    eng::Ref<eng::Image> imgChest;

    /// Times SetAnimation was called.
    int countSetAnimation = 0;

    /// Seconds the fill takes from 0 to the chest's share.
    static constexpr float kFillSeconds = 0.2f;
    /// The full chest's pulse: scale added (relative) and seconds per half cycle.
    static constexpr float kPulseScale = 0.1f;
    static constexpr float kPulseSeconds = 0.3f;

    /// Binds the press and draws the button.
    void Start() override;
    /// Removes the press binding.
    void OnDestroy() override;
    /// Label, fill and interactability from the chest's stars.
    void Init_Button();
    /// Called by the menu once its views have shown: a full chest pulses for ever.
    void SetAnimation();
    /// The press: the chest is emptied (0/15 at once) and the menu opens the chest popup.
    void TouchChest();
    /// The stored chest stars, read inside 0 … CHEST_STAR_MAX.
    static int StoredCount();
};
