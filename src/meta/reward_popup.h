// RewardPopup: presents the entries a player has won (the lucky wheel's prize) and grants
// them when collected: once through its collect button, or each doubled through a rewarded
// video. One per menu scene and one per play scene.
#pragma once

#include <vector>

#include "ads/admob_manager.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/resources/template.h"
#include "state/config_records.h"

namespace eng {
class GameObject;
class Text;
class Transform;
}  // namespace eng
class TBUIButton;
class TBUIView;

class RewardPopup : public eng::Component {
  public:
    /// The scene's RewardPopup; set when the component is created (its root is built inactive,
    /// and Awake waits for the first opening), never cleared.
    static eng::Ref<RewardPopup> instance;

    // ---- Scene references --------------------------------------------------------------------
    /// Collects the rewards once.
    eng::Ref<TBUIButton> btnClose;
    /// The panel (carries a TBUIView).
    eng::Ref<eng::GameObject> popup;
    /// Input lock layer over the popup.
    eng::Ref<eng::GameObject> lockGroup;
    /// The light turning behind the rewards.
    eng::Ref<eng::GameObject> objLight;
    /// The collect button's label (set by the scene, not driven here).
    eng::Ref<eng::Text> txtCollect;
    /// Label templates by kind: coin, undo, suggest, shuffle.
    eng::Template itemCoin, itemUndo, itemSuggest, itemShuffle;
    /// Parent of the reward labels.
    eng::Ref<eng::Transform> contentReward;
    /// Canvas units between the centres of neighbouring labels.
    float labelSpacing = 230;

    // ---- State of the opening ----------------------------------------------------------------
    /// The entries shown and granted.
    std::vector<ConfigItemShopData> listDatas;
    /// Stored from the caller.
    bool isShowCollectx2 = false;
    /// The entries of this opening have been granted (once or doubled).
    bool isCollected = false;
    /// The stored reward these entries are (0: none; they are granted as they stand).
    int pendingRewardId = 0;

    /// Seconds after opening: panel, light scale-in, light turn and labels, collect button.
    static constexpr float kShowPopupAt = 0.1f;
    static constexpr float kLightInAt = 0.2f;
    static constexpr float kLightInSeconds = 0.3f;
    static constexpr float kLabelsAt = 0.6f;
    static constexpr float kShowCloseAt = 1.0f;
    /// Degrees per second the light turns (clockwise).
    static constexpr float kLightDegreesPerSecond = -90;
    /// Seconds of game time between collecting once and the panel starting to hide.
    static constexpr float kCollectHideDelay = 0.1f;

    RewardPopup();
    /// Binds the collect button and the panel's hide-completed event.
    void Awake() override;
    void OnDestroy() override;

    /// Opens the popup with the entries on offer; `_isShowCollectx2` is kept as given. With a
    /// `_pendingRewardId` (PendingRewards), the entries were stored when they were paid for and
    /// collecting grants that stored record.
    void OpenRewardPopup(const std::vector<ConfigItemShopData>& _listDatas, bool _isShowCollectx2,
                         int _pendingRewardId = 0);
    /// Collect once: every entry granted as it stands, then the panel hides.
    void TouchClose();
    /// Collect twice: a rewarded video, then every entry granted at twice its amount.
    void TouchWatchAds();
    /// The video's answer.
    void OnVideoResult(AdmobManager::ADS_CALLBACK_STATE state);
    /// The panel has hidden: the menu or the play screen takes over again.
    void HidePopup_Finished();

    /// Forgets `instance` (every test starts a fresh engine).
    static void ResetForTests();

  private:
    void InitViews();
    const eng::Template& TemplateOf(Config::SHOPITEM kind) const;
    eng::Routine HideAfterCollect_Routine();
    void GrantTimes(int times);

    bool bound_ = false;
};
