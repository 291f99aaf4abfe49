// LosePopup2: the play screen's popup for a full tray. It offers one revive per level, for a
// rewarded video or for coins, and otherwise lets the player restart the level or go home.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng
class TBUIButton;
class TBUIView;

class LosePopup2 : public eng::Component {
  public:
    /// What to do once the revive panel has hidden.
    enum class REWARD_ACTION { REVIVE = 0, CLOSE = 1 };

    /// The scene's lose popup: set when the component is created (its root is built inactive,
    /// and Awake would wait for the first opening); never cleared.
    static eng::Ref<LosePopup2> instance;

    LosePopup2();

    // ---- Scene references --------------------------------------------------------------------
    /// The revive panel.
    eng::Ref<TBUIView> popupReward;
    /// Decoration of the revive panel (not driven by code).
    eng::Ref<eng::RectTransform> txtCleanAllBoxs;
    eng::Ref<TBUIButton> btnContinue_Video;
    eng::Ref<TBUIButton> btnContinue_Coin;
    eng::Ref<TBUIButton> btnNoThanks;
    /// The panel with restart and home.
    eng::Ref<TBUIView> popupAction;
    eng::Ref<TBUIButton> btnRestart;
    eng::Ref<TBUIButton> btnHome;
    /// The popup's input lock layer.
    eng::Ref<eng::GameObject> lockGroup;

    // ---- State -------------------------------------------------------------------------------
    REWARD_ACTION rewardAction = REWARD_ACTION::REVIVE;
    /// The level being played.
    int level = 0;
    /// A revive was already used in this level.
    bool isRevive = false;

    /// Binds the button and view handlers (before the popup's first frame).
    void Start() override;

    /// Opens the popup for a lost level: the revive offer, or straight the action panel when
    /// the level's revive was used.
    void ShowLosePopup(int _level, bool _isRevive);

    // Button handlers.
    void TouchContinue_Video();
    void TouchContinue_Coin();
    void TouchNoThank();
    void TouchRestart();
    void TouchHome();

    // View handlers (only the revive panel's hide does anything).
    void PopupReward_ShowView_Finished() {}
    void PopupReward_HideView_Finished();
    void PopupAction_ShowView_Finished() {}
    void PopupAction_HideView_Finished() {}

    /// Forgets `instance` (every test starts a fresh engine).
    static void ResetForTests();

  private:
    eng::Routine ShowPopupReward_Routine();
    eng::Routine ShowPopupAction_Routine();
    /// The revive itself, after the video or the coins: the panel hides, the board empties the
    /// tray and shuffles, and play resumes.
    void Revive();
    void SetLock(bool on);
};
