// SpinPopup: the play screen's lucky wheel. Eight sectors each hold one reward entry, laid out
// in a new random order at every opening; a spin (for a rewarded video once a day, or for
// Config::SPIN_PRICE coins) draws a sector by weight, turns the wheel for 5 s onto it and hands
// the prize to the reward popup, which grants it once or, after a video, twice.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/resources/template.h"
#include "engine/tween/tween.h"
#include "state/config_records.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class TBUIButton;
class TBUIView;

class SpinPopup : public eng::Component {
  public:
    /// The scene's spin popup: set when the component is created (its root is built inactive);
    /// never cleared.
    static eng::Ref<SpinPopup> instance;

    static constexpr int kSectorCount = 8;
    /// Degrees between two sectors; sector i is under the pointer at a wheel rotation of 45 i.
    static constexpr float kSectorDegrees = 45;
    /// The turn: five full turns below the drawn sector's angle, over this many seconds.
    static constexpr float kSpinTurnsDegrees = 1800;
    static constexpr float kSpinSeconds = 5;

    SpinPopup();

    // ---- Scene references --------------------------------------------------------------------
    eng::Ref<TBUIButton> btnClose;
    /// Spin by rewarded video; its child "Text" reads "Free".
    eng::Ref<TBUIButton> btnWatchAds;
    /// Spin for coins.
    eng::Ref<TBUIButton> btnCoin;
    /// The wheel panel.
    eng::Ref<TBUIView> popup;
    /// The popup's input lock layer.
    eng::Ref<eng::GameObject> lockGroup;
    /// The wheel that turns about z.
    eng::Ref<eng::GameObject> spinObj;
    /// Sector label templates, one per reward kind.
    eng::Template itemCoin, itemUndo, itemSuggest, itemShuffle;
    /// The sector anchors on the wheel, sector 0 first; each carries a TBUIView.
    std::vector<eng::Ref<eng::Transform>> listItemsPos;

    // ---- Table (assets/tables/spin.json) --------------------------------------------------------
    /// The eight reward entries.
    std::vector<ConfigItemShopData> listDatas;
    /// The eight sector weights: weight i belongs to sector (i + 1) mod 8.
    std::vector<float> listPercents;

    // ---- State -------------------------------------------------------------------------------
    /// listDatas in this opening's order: entry i sits in sector i.
    std::vector<ConfigItemShopData> listSpinDatas;
    /// Last 45° step at which the tick sound played.
    int rotateSoundIndex = 0;
    /// The sector won by the current spin (0..7).
    int indexResult = 0;
    /// The wheel is turning.
    bool isSpin = false;
    /// Times OpenSpinPopup was called.
    int countOpenSpinPopup = 0;
    /// The video button waits for a spin to complete (after a press, and after a failed video).
    bool isWatchAdsWaiting = false;
    /// The stored record of the prize drawn by the last spin (PendingRewards), collected
    /// through the reward popup.
    int pendingRewardId = 0;

    /// Binds the button and view handlers (before the popup's first frame).
    void Start() override;
    /// One tick per sector passed while the wheel turns.
    void Update() override;

    /// Shows the popup with its sectors laid out afresh.
    void OpenSpinPopup();

    // Button and view handlers.
    void TouchClose();
    void TouchWatchAds();
    void TouchSpinCoin();
    void HidePopup_Finished();
    /// The spin itself: draws a sector and turns the wheel onto it.
    void WatchAds_Finished();

    /// The sector a RandomPercentage result stands for: 1..7 → itself, 8 (the last weight) and
    /// 0 (no weight matched) → 0.
    static int SectorOfDraw(int r) { return r == kSectorCount ? 0 : r; }
    /// The wheel rotation (degrees) seen in 0..360.
    static float WheelDegrees(float z);

    /// Forgets `instance` (every test starts a fresh engine).
    static void ResetForTests();

  private:
    void InitViews();
    void InitListItems();
    void SetLock(bool on);
    /// The video spin is offered while no failed video holds it back.
    void RefreshWatchAds();
    /// Whether the wheel can turn (eight sectors laid out, a wheel object); logs when not.
    bool HasSectorTable() const;
    void Spin_Finished();
    eng::Sequence entrance_;
    eng::Tween spinTween_;
};
