// QVRVelkAdManager: the ad show scheduler. Prepares the channel's placements with the SDK,
// keeps one record per key and decides for every request by key whether it is shown now,
// later or not at all; turns the SDK's results into the callers' callbacks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_data.h"
#include "ads/qvr_callback.h"
#include "ads/qvr_show_ad.h"
#include "ads/qvr_type.h"
#include "ads/qvr_velk_ad_editor.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class QVRBridge;

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace QVRAdManager {

/// A small map that keeps its entries in insertion order and can be walked by position, so a
/// walk that re-reads `size()` at every step survives entries added or removed by the step.
template <class K, class V>
class OrderedMap {
  public:
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool contains(const K& key) const { return Index(key) != npos; }
    /// The value under `key`, or null.
    V* find(const K& key) {
        const size_t i = Index(key);
        return i == npos ? nullptr : &items_[i].second;
    }
    const V* find(const K& key) const {
        const size_t i = Index(key);
        return i == npos ? nullptr : &items_[i].second;
    }
    /// The value under `key`, appended with a default value when absent.
    V& operator[](const K& key) {
        if (V* v = find(key)) return *v;
        items_.emplace_back(key, V{});
        return items_.back().second;
    }
    void erase(const K& key) {
        const size_t i = Index(key);
        if (i != npos) items_.erase(items_.begin() + std::ptrdiff_t(i));
    }
    /// The entry at `position` (0 … size() − 1), in insertion order.
    std::pair<K, V>& at(size_t position) { return items_.at(position); }
    const std::pair<K, V>& at(size_t position) const { return items_.at(position); }

  private:
    static constexpr size_t npos = size_t(-1);
    size_t Index(const K& key) const {
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].first == key) return i;
        return npos;
    }
    std::vector<std::pair<K, V>> items_;
};

class QVRVelkAdManager : public eng::Component {
  public:
    /// The single scheduler of the run (null before the start-up hook has run).
    static QVRVelkAdManager* Get();
    /// `--channel NAME`: replaces the settings asset's channel when set. A command-line value:
    /// `ResetStatics` leaves it alone.
    static inline std::optional<QVRType::Channel> channelOverride;
    /// Forgets the process-wide state (a new runtime): the "already started" flag and the
    /// single instance.
    static void ResetStatics();

    /// The settings asset (editor value, set by the template before Awake).
    QVRVelkAdEditor adEditor;

    // Fields, in the order the scheduler declares them. Times are seconds.
    QVRType::Channel channel = QVRType::Channel::NONE;
    /// Set once this instance has started.
    bool isLoad = false;
    /// The record list, in build order.
    std::vector<std::shared_ptr<QVRShowAD>> showAdList;
    /// The loaded settings assets of the channel.
    std::vector<std::shared_ptr<AdData>> adParam;
    std::map<int32_t, QVRCallback> rewardCompleteDict;
    /// Only entry 0 is used: one failure slot shared by every key.
    std::map<int32_t, QVRCallback> rewardFailDict;
    std::map<int32_t, bool> rewardReadyDict;
    std::map<int32_t, QVRCallback> nativeInterstitialCloseDict;
    std::map<int32_t, QVRCallback> nativeInterstitialClosePauseDict;
    std::map<int32_t, QVRCallback> interstitialCloseDict;
    std::map<int32_t, QVRCallback> interstitialClosePauseDict;
    bool isTest = false;  // copied from the settings asset; not read
    /// Master switch of the timed banner re-show, banner switching and per-scene banners.
    bool isRefresh = false;
    std::pair<std::string, bool> showBannerAble;
    /// Record of the banner currently up, or null.
    std::shared_ptr<QVRShowAD> bannerParam;
    float setBannerIntervalTime = 0;  // period of the timed banner re-show, seconds of real time
    float timer = 0;                  // real seconds accumulated towards the next re-show
    /// Interval counters (requests still to skip), by key.
    OrderedMap<std::string, int32_t> intervalPool;
    /// The scheduler's own working copy of each record, by key.
    OrderedMap<std::string, std::shared_ptr<QVRShowAD>> adParamPool;
    /// Remaining cooldown, seconds of real time, by key.
    OrderedMap<std::string, float> CDTimePool;
    /// Remaining time to the next automatic refresh, seconds of real time, by key.
    OrderedMap<std::string, float> adRefreshPool;
    /// The last preparation per ad unit id.
    OrderedMap<std::string, QVRType::Ads> adInitPool;
    bool testAds = false;  // copied from the settings asset; not read
    bool isLog = false;
    bool isSceneRefresh = false;  // not read
    /// Per-scene banner records, in build order.
    std::vector<std::shared_ptr<QVRShowAD>> sceneBanners;
    eng::Ref<QVRBridge> qvrBridge;
    /// The time-scale hold: set while a pausing interstitial is up.
    bool isPause = false;
    eng::Ref<eng::GameObject> qvrToolsObj;
    /// Toasts waiting for the tools object.
    std::vector<std::string> msgArr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Preparation.
    void InitAdParam();
    /// `adId` none: the asset has no ad unit id; the bare id then reaches the SDK as null.
    void InitAd(QVRType::InitAdType adType, const std::optional<std::string>& adId,
                const std::string& openId, int32_t param, int32_t limit, const std::string& style);

    /// A request by key: NONE runs `callBack` at once; otherwise the show rules decide, and
    /// `failCallBack` (when given) takes the single failure slot. `heldBack` (when given) runs
    /// once if this request never reaches the SDK: dropped by a rule (first-time lock,
    /// interval, cooldown, a closed placement) or not placeable (no record for the key). It
    /// runs in the frame of the drop, which for the cooldown is a later one; never on NONE.
    void ShowAD(const std::string& key, QVRCallback callBack, QVRCallback failCallBack,
                QVRCallback heldBack = {});
    /// The show rules: working copy, first-time lock, interval, then the (delayed) request.
    void ShowAdData(const std::string& key, QVRCallback callBack, QVRCallback heldBack = {});
    /// Waits `time` seconds of game (scaled) time, then sends the request.
    eng::Routine DelayTimeAd(float time, std::shared_ptr<QVRShowAD> showAdData,
                             QVRCallback callBack, QVRCallback heldBack = {});
    /// Cooldown, pause, remove-key and the dispatch to the bridge; `heldBack` runs when no
    /// SDK call is made.
    void RequestAd(std::shared_ptr<QVRShowAD> adShow, int32_t param, QVRCallback callBack,
                   QVRCallback heldBack = {});
    void ShowRewardVideo(int32_t param, QVRCallback callBack, bool isFalls);
    bool IsRewardAdAvaliable(const std::string& key);
    /// The last banner request; writing it switches banners.
    const std::pair<std::string, bool>& ShowBannerAble() const;
    void SetShowBannerAble(const std::pair<std::string, bool>& value);

    // Results from the SDK, as the bridge reports them (the placement number as decimal text).
    void RewardVideo(const std::string& param);
    void RewardFailVideo(const std::string& param);
    void RewardIsReady(const std::string& param);
    void InterstitialClose(const std::string& param);
    void NativeInterstitialClose(const std::string& param);
    void NativeBannerClose(const std::string& param);
    void NativePatchClose(const std::string& param);

    // Per-frame steps.
    void PauseCheck();
    void Subtraction();
    void AdRefreshPool();

    void ShowToast(const std::string& msg);
    void ShowMoreGame();
    void ShowLog(const std::string& msg);
    void ShowLog(int32_t value);
    void ShowLog(float value);

    QVRBridge* bridge() const;

    // Record building and lookup.
    void CreateQVRShowAD(const AdData& ad, int type);
    std::shared_ptr<QVRShowAD> SearchAdParam(const std::string& key) const;
    static std::shared_ptr<QVRShowAD> GetQVRShowAd(const QVRShowAD& ad);

  private:
    /// Closes the banner of `bannerParam` (or tells the desktop simulator to).
    void CloseCurrentBanner();
    void OnSceneLoaded(eng::Scene* scene);
    void Unsubscribe();
    /// A number as the log prints it: the shortest text that reads back (1 → "1").
    static std::string NumberText(float value);

    /// Process-wide "a scheduler has started": a second instance destroys itself.
    static inline bool sStarted = false;
    static inline eng::Ref<QVRVelkAdManager> sInstance;

    std::vector<std::pair<eng::Event<const std::string&>*, eng::EventToken>> bridgeTokens_;
    eng::EventToken sceneLoadedToken_ = 0;
};

}  // namespace QVRAdManager
