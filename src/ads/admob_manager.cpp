// AdmobManager: popups' rewarded videos through the advertising layer, interstitials at once.
#include "ads/admob_manager.h"

#include <memory>
#include <string>
#include <utility>

#include "ads/qvr_global.h"

eng::Ref<AdmobManager> AdmobManager::instance;

void AdmobManager::Awake() {
    instance = this;
}

void AdmobManager::ShowRewardAd_CallBack(AdsCallback _rewardAd_CallBack, const std::string& where,
                                         int level, std::function<void()> heldBack) {
    (void)where;
    (void)level;
    // The callback is shared by both paths; either may be the one that ever runs.
    auto cb = std::make_shared<AdsCallback>(std::move(_rewardAd_CallBack));
    QVRGlobal::StartAds().CallAds(
        "v",
        [cb] {
            if (*cb) (*cb)(ADS_CALLBACK_STATE::SUCCESS);
        },
        [cb] {
            if (*cb) (*cb)(ADS_CALLBACK_STATE::FAIL);
        },
        std::move(heldBack));
}

void AdmobManager::ShowInterstitialAd_CallBack(AdsCallback _interstitialAd_CallBack) {
    if (_interstitialAd_CallBack) _interstitialAd_CallBack(ADS_CALLBACK_STATE::SUCCESS);
}

void AdmobManager::ResetForTests() {
    instance.reset();
}
