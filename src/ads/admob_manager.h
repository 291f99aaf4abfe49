// AdmobManager: the advertisement interface of the popups. Rewarded videos go through the
// advertising layer with the key "v"; interstitial requests complete at once, inside the call.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class AdmobManager : public eng::Component {
  public:
    /// The result handed to the popups' ad callbacks.
    enum class ADS_CALLBACK_STATE { SUCCESS = 0, FAIL = 1 };
    using AdsCallback = std::function<void(ADS_CALLBACK_STATE)>;

    /// The most recently created manager; never cleared.
    static eng::Ref<AdmobManager> instance;

    /// Sets `instance` to this manager.
    void Awake() override;

    /// Always true: the callers' "no video" branch is never taken.
    bool isRewardAds_Avaiable() const { return true; }
    /// Asks the layer for the rewarded video "v": SUCCESS when it was watched to the end, FAIL
    /// when the layer's failure slot delivers this request's failure. `heldBack` (when given)
    /// runs instead of either when the layer's rules hold the request back, so the caller can
    /// unlock and say so. `where` and `level` are not used (callers pass "" and 0).
    void ShowRewardAd_CallBack(AdsCallback _rewardAd_CallBack, const std::string& where, int level,
                               std::function<void()> heldBack = {});
    /// Always true.
    bool isInterstititalAds_Avaiable() const { return true; }
    /// Shows nothing; runs the callback with SUCCESS before returning, so the continuation it
    /// carries (loading the next scene, say) always runs.
    void ShowInterstitialAd_CallBack(AdsCallback _interstitialAd_CallBack);

    // Banner entry points; banners are the advertising layer's business.
    void Init_Banner() {}
    void Request_Banner() {}
    void ShowBannerAd() {}
    void HideBannerAd() {}

    /// Forgets `instance` (every test starts a fresh engine).
    static void ResetForTests();
};
