// GamePlayManager: the controller of the "Play" scene. It picks the level, creates its board from
// the level template, builds the heads-up display, turns button presses into helper actions and
// popups, owns Config::gameState while the play scene runs, reacts to the board's win and loss,
// runs the helper tutorials of levels 1-4, the idle hint and the idle gift.
//
// The implementation is split along its seams:
//   game_play_manager.cpp          start-up, level load, display build, helper counts, popups
//   game_play_manager_helpers.cpp  undo, suggest, shuffle, pause, spin and piggy bank entries
//   game_play_manager_result.cpp   win, loss, revive and the popup callbacks
//   game_play_manager_idle.cpp     idle hint and gift
//   game_play_manager_tut.cpp      tutorials and the pointing hand
//   game_play_manager_playtest.cpp the end of a playtest
#pragma once

#include <vector>

#include "core/board_events.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/resources/template.h"
#include "meta/play_screen.h"
#include "state/config.h"
#include "state/config_records.h"

namespace eng {
class Text;
}

class TBUIButton;
class StarGroup;
class PausePopup2;
class WinPopup2;
class LosePopup2;
class FreeItemPopup;
class BuyItemPopup;
class SpinPopup;
class ChestPopup;
class RewardPopup;
class PiggyBankPopup;
class RatePopup;
class ShopPopup2;

/// The board reports to it (BoardEvents) and the popups call it (PlayScreen).
class GamePlayManager : public eng::Component, public BoardEvents, public PlayScreen {
  public:
    /// The live controller; set when the object is created (Awake), never cleared.
    static eng::Ref<GamePlayManager> instance;

    /// Level number being played; 1 when created.
    int level = 1;
    /// Editor flag: play the editor-set `level` instead of the stored one.
    bool isTest = false;
    /// Test mode: the level to build (a level held in memory, see flow/playtest.h) instead of
    /// "NewLevel/Level{level}". A win or a loss then ends the playtest, without popups or ads.
    eng::Template testLevel;
    /// Play-test flag read by the board's sizing (set in the play scene, never written by code).
    bool isPlayTest = false;

    // The six play-screen buttons; btnWatchVideo opens the lucky spin.
    eng::Ref<TBUIButton> btnPause, btnUndo, btnSuggest, btnShuffle, btnWatchVideo, btnPigBank;
    /// Helper count labels.
    eng::Ref<eng::Text> txtUndoCount, txtSuggestCount, txtShuffleCount;
    /// "+" badges shown when a helper count is 0.
    eng::Ref<eng::Text> txtUndoAdd, txtSuggestAdd, txtShuffleAdd;
    /// Background of each helper button.
    eng::Ref<eng::GameObject> objUndoBG, objSuggestBG, objShuffleBG;
    /// The level label ("Level: {0}").
    eng::Ref<eng::Text> txtLevel;
    /// Footer panel behind the helper buttons (carries a TBUIView).
    eng::Ref<eng::GameObject> bgFooter;
    /// Level timer and star bar.
    eng::Ref<StarGroup> starGroup;
    /// Full-screen input blocker shown while the level starts.
    eng::Ref<eng::GameObject> lockGroup;
    /// The idle gift offer.
    eng::Ref<eng::GameObject> gift;
    /// The level instance created from the template "NewLevel/Level{n}".
    eng::Ref<eng::GameObject> levelGame;

    eng::Ref<PausePopup2> pausePopup;
    eng::Ref<WinPopup2> winPopup;
    eng::Ref<LosePopup2> losePopup;
    eng::Ref<FreeItemPopup> freeItemPopup;
    eng::Ref<BuyItemPopup> buyItemPopup;
    eng::Ref<SpinPopup> spinPopup;
    eng::Ref<ChestPopup> chestPopup;
    eng::Ref<RewardPopup> rewardPopup;
    eng::Ref<PiggyBankPopup> piggyBankPopup;
    eng::Ref<RatePopup> ratePopup;
    eng::Ref<ShopPopup2> shopPopup;

    /// The player has revived in this level; false at start.
    bool isRevive = false;

    /// Tutorial overlays of levels 1-4 (inactive until shown).
    eng::Ref<eng::GameObject> tut1Obj, tut2Obj, tut3Obj, tut4Obj;
    /// The pointing hand currently shown, or none.
    eng::Ref<eng::GameObject> handGuild;
    /// Marks where the tray sits on the screen.
    eng::Ref<eng::Transform> slotBGTranform;

    /// Seconds (scaled game time) counted toward the idle hint.
    float timeAutoSuggest_Shuffle = 0.0f;
    /// The idle hint has fired and waits for a reset.
    bool isShowAutoSuggest_Shuffle = false;

    // Engine lifecycle.
    /// Sets `instance`, registers the screen with the board and the popups, and makes this
    /// screen's level the one Config's tutorial checks read.
    void Awake() override;
    /// Start-up: level choice, level load, display build.
    void Start() override;
    /// The idle hint timer.
    void Update() override;
    /// Keeps the pointing hand on its button while the bottom panel moves (an ad banner).
    void LateUpdate() override;
    /// Stops Config's tutorial checks from reading a controller that is gone.
    void OnDestroy() override;

    // Start-up pieces (called by Start, in this order).
    /// Loads "NewLevel/Level{level}" under the scene and hands the tray position to the board.
    /// A level without a template logs an error naming it, loads "Menu" instead and returns
    /// false.
    bool LoadLevel();
    /// Hides the HUD, locks helpers by level, refreshes counts and shows the HUD in steps.
    void InitView();

    // Play-screen buttons (bound to OnPointerClickCallBack_Completed before the first frame).
    void TouchPause();
    void TouchUndo();
    void TouchSuggest();
    void TouchShuffle();
    void TouchWatchVideo();
    void TouchPiggyBank();

    // Scene bindings.
    void GiftAdd();
    void CloseGift();
    void OpenFreeItemPopup(Config::ITEMHELP_TYPE type) override;
    void OpenBuyItemPopup(Config::ITEMHELP_TYPE type) override;
    void ResetTimeAutoSuggest();
    void SetAddScore() override;
    void OpenSpinPopup();

    // Called by the board (BoardEvents).
    /// `level`.
    int GetLevel() const override;
    /// `isPlayTest`.
    bool IsPlayTest() const override;
    void SetStartPlayingGame() override;
    void SetGameWin() override;
    void SetGameLose() override;
    void SetSuggestSuccess() override;
    /// Shows `gift`.
    void ShowGift() override;

    // Called by the popups (PlayScreen).
    void SetUnPause() override;
    void CloseShopSucces() override;
    void SetRevive_Success() override;
    void SetNextGame() override;
    void SetReplayGame() override;
    void OpenShopPopup() override;
    /// `pendingRewardId`: the stored record of a reward already paid for (PendingRewards).
    void OpenRewardPopup(const std::vector<ConfigItemShopData>& list, bool isShowCollectx2,
                         int pendingRewardId = 0) override;
    /// Back to playing, or to the wheel's state while the wheel is still open under the popup.
    void SetRewardPpopup_Finished() override;
    void SetFreeItem_Success() override;
    /// Refreshes the three helper count labels, "+" badges and lock decorations.
    void SetUpdate_CountItem() override;
    void OpenRatePopup() override;

    // Tutorials and the pointing hand.
    void ShowTut1();
    void HideTut1() override;
    void ShowTut2() override;
    void HideTut2();
    void ShowTut3();
    void HideTut3();
    void ShowTut4();
    void HideTut4();
    void ShowTut2_HandGuild();
    void ShowTut3_HandGuild();
    void ShowTut4_HandGuild();
    /// Destroys the hand if any and resets the idle hint.
    void HideTut_HandGuide() override;
    void ShowTut_TouchSpin();

    /// Forgets `instance` and the registrations (every test starts a fresh engine).
    static void ResetForTests();

  private:
    /// Places the hand ("HandGuide2") on a helper button, unless the idle gift is on screen.
    void ShowHandOn(const eng::Ref<TBUIButton>& button);
    /// The button the hand points at (none without a hand).
    eng::Ref<TBUIButton> handTarget_;
    /// Makes the six buttons non-interactable (end of level).
    void SetFinishLevel();
    /// Asks for the interstitial "ins" whose completion registers the empty timed event "ccc".
    void CallInterstitial();
    /// Asks for a rewarded video ("v"); on completion sets that helper's count to 1.
    void CallVideoForHelper(Config::ITEMHELP_TYPE type);
    eng::Routine SetSlotPosition_Later();
    /// Test mode: the playtest's end, a moment after the last triple or the full tray.
    eng::Routine FinishPlaytest_Later(bool won, int stars);
    eng::Routine OpenRatePopup_Later();
};
