// WinPopup2: the play screen's popup for a won level. It records the level's stars, feeds the
// star chest, and pays the level's coins either plainly or multiplied by a moving pointer for a
// rewarded video; then it offers the next level or the menu.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

namespace eng {
class GameObject;
class Slider;
class Text;
}  // namespace eng
class TBUIButton;
class TBUIView;

class WinPopup2 : public eng::Component {
  public:
    /// The scene's win popup: set when the component is created (its root is built inactive,
    /// and Awake would wait for the first opening); never cleared.
    static eng::Ref<WinPopup2> instance;

    WinPopup2();

    // ---- Scene references --------------------------------------------------------------------
    /// The three star images, lowest first; each carries a TBUIView.
    std::vector<eng::Ref<eng::GameObject>> listStars;
    /// Background of the stars (not driven by code).
    eng::Ref<eng::GameObject> bgStars;
    /// The reward panel: stars, multiplier bar, claim buttons.
    eng::Ref<TBUIView> popupReward;
    /// The multiplier bar's pointer (value 0..1).
    eng::Ref<eng::Slider> sliderReward;
    eng::Ref<TBUIButton> btnClaim;
    /// "+{0}" with coinValue.
    eng::Ref<eng::Text> txtClaimCoin;
    eng::Ref<TBUIButton> btnClaimxReward;
    /// "+{0}" with coinValue × xReward, following the pointer.
    eng::Ref<eng::Text> txtClaimxRewardCoin;
    /// The panel with the next-level and home buttons.
    eng::Ref<TBUIView> popupAction;
    eng::Ref<TBUIButton> btnNextLevel;
    eng::Ref<TBUIButton> btnHome;
    /// The popup's input lock layer.
    eng::Ref<eng::GameObject> lockGroup;

    // ---- State of the opening ----------------------------------------------------------------
    /// The multiplier under the pointer; 2 when created and when the popup opens.
    int xReward = 2;
    /// Stars earned in this level (0..3).
    int countStar = 0;
    /// Coins of the plain reward.
    int coinValue = 0;
    /// Change of the level's best star count, added to the chest stars.
    int addStar = 0;
    /// The level that was won.
    int level = 0;

    /// Binds the button and view handlers (before the popup's first frame, once its buttons
    /// have added their click sound).
    void Start() override;
    /// Removes every listener from the events it bound.
    void OnDestroy() override;

    /// Opens the popup for a won level. The coin reward depends on the stars alone;
    /// `_coinValue` (the level's reward table entry) is not used.
    void ShowWinPopup(int _level, int _countStar, int _coinValue);
    /// Shows the reward panel, the stars, the video button with the moving bar and, 0.3 s
    /// later, the plain claim button.
    void ShowViews();
    /// Starts the pointer: 0 → 1 in 1 s, linear, back and forth for ever.
    void InitSlider_Reward();
    /// Reads the multiplier under the pointer and relabels the video button.
    void Slider_UpdateValue();
    /// The multiplier for a pointer value: the zones ×2 ×3 ×4 ×5 ×4 ×3 ×2 of the bar.
    static int XRewardAt(float v);

    /// Which claim the player took: the first accepted press of either claim button decides,
    /// and the other is refused until a failed or unavailable video hands the choice back.
    enum class Claim { None, Plain, Video };
    Claim claim = Claim::None;
    /// The level's coins have been paid.
    bool isPaid = false;

    // Button handlers.
    /// At the press of the plain claim button: the choice is made (the other button is refused).
    void TouchClaim_Start();
    void TouchClaim();
    /// At the press of the video button: the multiplier shown now is the one paid.
    void TouchClaimxReward_Start();
    void TouchClaimxReward();
    void TouchNextLevel();
    void TouchHome();

    // View handlers.
    void PopupReward_ShowView_Finished() {}
    void PopupReward_HideView_Finished();
    void PopupAction_ShowView_Finished() {}
    void PopupAction_HideView_Finished() {}

    /// Whether the pointer is moving.
    bool IsSliderMoving() const { return sliderTween_.IsActive(); }

    /// Forgets `instance` (every test starts a fresh engine).
    static void ResetForTests();

  private:
    eng::Routine ShowViews_Routine();
    eng::Routine ClosePopupReward_Routine();
    eng::Routine ShowPopupAction_Routine();
    void SetLock(bool on);
    void StopSlider();
    /// The video claim did not happen: the player may choose again.
    void VideoClaimFailed(const char* notice);

    eng::Tween sliderTween_;
};
