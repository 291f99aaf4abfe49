// ItemLevel: one cell of the level list (its number, lock and stars), and InfoLevel, the record
// of the level a cell shows.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/resources/assets.h"

namespace eng {
class Image;
class Text;
}  // namespace eng
class TBUIButton;

/// A level and its best stars (0 for none).
struct InfoLevel {
    int level = 0;
    int star = 0;
    InfoLevel() = default;
    InfoLevel(int level_, int star_) : level(level_), star(star_) {}
};

class ItemLevel : public eng::Component {
  public:
    /// Most stars a cell shows; a record with more is lowered to this.
    static constexpr int kMaxStars = 3;

    eng::Ref<eng::Text> txtLevel;
    /// The number of a locked level, dimmed under its lock, so a player scrolling the list
    /// still sees where they are.
    eng::Ref<eng::Text> txtLevelLocked;
    eng::Ref<eng::Image> iconLock;
    /// The star images, in order.
    std::vector<eng::Ref<eng::Image>> listStars;
    std::shared_ptr<const eng::Sprite> spriteStar_On, spriteStar_Off;
    eng::Ref<TBUIButton> btnLevel;
    InfoLevel infoLevel;

    /// Binds btnLevel to TouchLevel.
    void Start() override;
    /// Stores the record (stars lowered to kMaxStars) and redraws the cell.
    void SetInitItemLevel(const InfoLevel& info);
    /// Draws the cell for Config::currLevel and the hidden mode: open levels show their number
    /// and stars, levels above the current one show a lock over their dimmed number and cannot
    /// be pressed.
    void ShowInfoLevel();
    /// Hands the cell's level to the level list.
    void TouchLevel();
};
