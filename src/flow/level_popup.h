// LevelPopup: the menu's level list. It shows the stars collected, lets the player pick an open
// level from its grid, and once its panel has hidden after a choice, stores the choice and loads
// the play screen (after an interstitial where one is available).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "flow/item_level.h"

namespace eng {
class Text;
}
class TBUIButton;

/// Why the panel is hiding.
enum class LEVELPOPUP_ACTION_TYPE { SelectLevel = 0, Close = 1 };

class LevelPopup : public eng::Component {
  public:
    /// The scene's level list; set when the component is made (its root is built inactive, and
    /// Awake waits for the first activation), never cleared.
    static eng::Ref<LevelPopup> instance;

    eng::Ref<TBUIButton> btnClose;
    /// The animated panel, with a TBUIView.
    eng::Ref<eng::GameObject> popup;
    /// Input blocker while the panel hides.
    eng::Ref<eng::GameObject> lockGroup;
    /// Stars collected over stars possible.
    eng::Ref<eng::Text> txtCounStar;
    LEVELPOPUP_ACTION_TYPE typeAction = LEVELPOPUP_ACTION_TYPE::Close;
    InfoLevel infoLevelSelect;

    /// Stars possible: three for each level.
    static constexpr int kStarsPossible = 3000;
    /// Seconds from the opening: the panel comes in, then the close button.
    static constexpr float kShowPopupAt = 0.01f;
    static constexpr float kShowCloseAt = 0.4f;

    LevelPopup();
    void Awake() override;
    /// Binds btnClose and the panel's hide-completed event.
    void Start() override;

    void ShowLevelPopup();
    /// Hides the panel; over a running play screen, play resumes.
    void TouchClose();
    /// Hides the panel to play `info`'s level.
    void SelectLevel(const InfoLevel& info);
    /// After a choice: stores it and loads "Play"; in every case the popup goes inactive.
    void HidePopup_Finished();
};
