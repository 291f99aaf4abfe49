// ChestPopup: the menu's star chest. Opened when the full chest is pressed, it draws a random
// set of rewards (coins, and maybe one of each helper), lets the closed chest fly in and shake,
// bursts it open over the rewards, and grants them when the player watches a rewarded video;
// closing without the video forfeits them. One per menu scene (the play scene has one too).
//
// ParticleBurst: the opening's effects: pieces flying out from the effect's centre and fading.
#pragma once

#include <vector>

#include "ads/admob_manager.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/resources/template.h"
#include "state/config_records.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class TBUIButton;

class ParticleBurst : public eng::Component {
  public:
    /// Seconds a piece takes to fly out and fade.
    float seconds = 0.9f;

    /// Remembers where each piece ends (its anchored position as built).
    void Awake() override;
    /// Activates the effect and sends every piece from the centre out to its end, fading.
    void Play();
    /// Times Play was called.
    int countPlay = 0;

  private:
    std::vector<eng::Vec2> ends_;
    bool recorded_ = false;
};

class ChestPopup : public eng::Component {
  public:
    /// The scene's ChestPopup; set when the component is made (its root is built inactive, and
    /// Awake waits for the first activation), never cleared.
    static eng::Ref<ChestPopup> instance;

    // ---- Scene references --------------------------------------------------------------------
    /// Leave without the rewards.
    eng::Ref<TBUIButton> btnClose;
    /// Watch a video to take the rewards.
    eng::Ref<TBUIButton> btnWatchAds;
    /// The reward panel (carries a TBUIView).
    eng::Ref<eng::GameObject> popup;
    /// Input lock layer over the popup.
    eng::Ref<eng::GameObject> lockGroup;
    /// The light turning behind the chest.
    eng::Ref<eng::GameObject> objLight;
    /// The open chest.
    eng::Ref<eng::GameObject> objChest;
    /// The closed chest that flies in and shakes.
    eng::Ref<eng::GameObject> objChest2;
    /// Label templates by kind: coin, undo, suggest, shuffle.
    eng::Template itemCoin, itemUndo, itemSuggest, itemShuffle;
    /// Parent of the reward labels.
    eng::Ref<eng::Transform> contentReward;
    /// Canvas units between the centres of neighbouring labels.
    float labelSpacing = 210;
    /// The opening's effects: two bursts as the chest opens, one as the rewards show.
    eng::Ref<ParticleBurst> fx1, fx2, fx3;

    // ---- State of the opening ----------------------------------------------------------------
    /// The drawn rewards; empty when the popup is created.
    std::vector<ConfigItemShopData> listDatas;
    /// The rewards of this opening have been granted.
    bool isCollected = false;

    /// Where the closed chest starts and where it lands (anchored positions, canvas units).
    static constexpr eng::Vec2 kChest2From{390, -173};
    static constexpr eng::Vec2 kChest2To{0, -338};
    /// Its scale as it starts to fly, and the seconds of the flight.
    static constexpr float kChest2StartScale = 0.35f;
    static constexpr float kFlySeconds = 0.3f;
    /// The shake: when, how long (seconds), position and rotation (degrees) strengths.
    static constexpr float kShakeAt = 0.5f;
    static constexpr float kShakeSeconds = 2.0f;
    static constexpr float kShakePosition = 10;
    static constexpr float kShakeDegrees = 20;
    static constexpr int kShakeVibrato = 10;
    static constexpr float kShakeElasticity = 3;
    /// Seconds after opening: panel, the chest bursting open, light turn with the rewards,
    /// the video button, the close button.
    static constexpr float kShowPopupAt = 2.6f;
    static constexpr float kOpenChestAt = 2.7f;
    static constexpr float kOpenSeconds = 0.3f;
    static constexpr float kRewardsAt = 3.1f;
    static constexpr float kShowWatchAdsAt = 3.5f;
    static constexpr float kShowCloseAt = 6.5f;
    /// Degrees per second the light turns (clockwise).
    static constexpr float kLightDegreesPerSecond = -90;

    ChestPopup();
    /// Binds the buttons and the panel's hide-completed event.
    void Awake() override;
    void OnDestroy() override;

    /// Draws this chest's rewards and plays the opening. `isFullStar`: the chest was full
    /// (then at least one hint is among the rewards).
    void OpenChestPopup(bool isFullStar);
    /// Take the rewards: a rewarded video.
    void TouchWatchAds();
    /// The video's answer.
    void OnVideoResult(AdmobManager::ADS_CALLBACK_STATE state);
    /// Leave without the rewards.
    void TouchClose();
    /// The panel has hidden: the effects stop and the popup closes.
    void HidePopup_Finished();

    /// Forgets `instance` (every test starts a fresh engine).
    static void ResetForTests();

  private:
    void InitViews();
    void WatchAds_Finished();
    const eng::Template& TemplateOf(Config::SHOPITEM kind) const;

    bool bound_ = false;
};
