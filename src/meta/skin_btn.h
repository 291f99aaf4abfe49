// SkinBtn: one skin's button in the skin shop. It shows whether the skin is in use, owned or
// locked (with its price), and choosing it unlocks the skin (for a player holding at least its
// price in coins, none taken) and puts it in use for the tiles and both backgrounds.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Image;
class Text;
struct Sprite;
}  // namespace eng

class SkinBtn : public eng::Component {
  public:
    /// The skin number this button stands for.
    int Id = 0;
    /// The button's pictures: [0] owned, [1] in use, [2] locked.
    std::array<std::shared_ptr<const eng::Sprite>, 3> btnType;
    /// The button's picture; its object carries the standard button (added by Init).
    eng::Ref<eng::Image> btn;
    /// The price, shown while the skin is locked.
    eng::Ref<eng::Text> price;
    /// "USE" or "IN USE".
    eng::Ref<eng::Text> use;
    /// Raised after the skin was chosen.
    std::function<void()> listenBtn;
    /// Raised when the player cannot afford the skin.
    std::function<void()> showToast;

    /// Texts and picture for the skin's state; adds and binds the standard button once.
    void Init();
    /// The click: unlock if affordable (or raise showToast and stop), then use the skin in all
    /// three lists and raise listenBtn.
    void TouchSkin();
};
