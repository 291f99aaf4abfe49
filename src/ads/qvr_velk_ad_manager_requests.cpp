// QVRVelkAdManager, part two: a request by key through the show rules (first-time lock,
// interval, delay, cooldown, pause, remove-key) to the bridge call; the SDK's results turned into
// the callers' callbacks; rewarded readiness; banner switching and per-scene banners.
#include <charconv>
#include <exception>
#include <optional>
#include <system_error>

#include "ads/qvr_banner_area.h"
#include "ads/qvr_bridge.h"
#include "ads/qvr_velk_ad_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/device/device.h"

namespace QVRAdManager {

using QVRType::Channel;
using QVRType::ShowAdType;

namespace {

/// Runs a caller's callback (if any). A callback that throws is logged and goes no further, so
/// the steps after it (restoring a held time scale) still run and no exception reaches the
/// frame loop.
void RunCallback(const QVRCallback& callBack) {
    if (!callBack) return;
    try {
        callBack();
    } catch (const std::exception& e) {
        eng::Debug::LogError(std::string("QVRVelkAdManager: an ad callback failed: ") + e.what());
    } catch (...) {
        eng::Debug::LogError("QVRVelkAdManager: an ad callback failed");
    }
}

/// Takes the callback stored under `param` out of `dict` and runs it. The entry is removed
/// before the call: a callback that asks for another advertisement may store a new one under
/// the same number, and that one must survive.
void RunAndRemove(std::map<int32_t, QVRCallback>& dict, int32_t param) {
    auto it = dict.find(param);
    if (it == dict.end()) return;
    QVRCallback callBack = std::move(it->second);
    dict.erase(it);
    RunCallback(callBack);
}

/// The placement number of an SDK result: a decimal int32 and nothing else; none otherwise.
std::optional<int32_t> ReadParam(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

bool IsPausingOperation(ShowAdType op) {
    return op == ShowAdType::showInterstitialAd || op == ShowAdType::showInterstitialVideoAd ||
           op == ShowAdType::showNativeInterstitialAd ||
           op == ShowAdType::showNativeInterstitialTemplate;
}

}  // namespace

// ---- Requests --------------------------------------------------------------------------------

void QVRVelkAdManager::ShowAD(const std::string& key, QVRCallback callBack,
                              QVRCallback failCallBack, QVRCallback heldBack) {
    if (channel == Channel::NONE) {
        // A build without advertisements grants at once, inside this call.
        RunCallback(callBack);
        return;
    }
    // Whatever the key and the rules decide: one failure slot for every key. It is taken
    // before the rules run, so a held-back callback that asks again finds the slot settled.
    // (No rule answers inside this call otherwise: the SDK call always waits for a frame.)
    if (failCallBack) rewardFailDict[0] = std::move(failCallBack);
    ShowAdData(key, std::move(callBack), std::move(heldBack));
}

void QVRVelkAdManager::ShowAdData(const std::string& key, QVRCallback callBack,
                                  QVRCallback heldBack) {
    std::shared_ptr<QVRShowAD> record;
    if (const std::shared_ptr<QVRShowAD>* pooled = adParamPool.find(key)) {
        record = *pooled;
        if (!record) {
            RunCallback(heldBack);
            return;
        }
    } else {
        try {
            record = SearchAdParam(key);
        } catch (const std::exception&) {
            ShowLog("error!!!!! advertisement request fail");
            RunCallback(heldBack);
            return;
        }
        if (!record) {
            ShowLog("error!!!!! the key is null");
            RunCallback(heldBack);
            return;
        }
        adParamPool[key] = record;
        record->key = key;
    }

    if (record->isClose) {
        StartRoutine(DelayTimeAd(0, record, std::move(callBack), std::move(heldBack)));
        return;
    }

    if (record->isRefresh && !adRefreshPool.contains(key))
        adRefreshPool[key] = float(record->refreshTime);

    if (!record->isFirst) {
        // First-time lock: this request only arms the interval count and the cooldown.
        ShowLog("lock for first");
        record->isFirst = true;
        if (record->isInterval) {
            ShowLog("lock!!! , number of intervals - 1.");
            if (!intervalPool.contains(key)) intervalPool[key] = record->interval - 1;
        }
        if (record->isCD) {
            ShowLog("lock!!!，open timekeeper");
            CDTimePool[key] = float(record->CDTime);
        }
        RunCallback(heldBack);
        return;
    }

    const float delay = record->isDealyTime ? float(record->delayTime) : 0.0f;
    if (record->isInterval) {
        if (int32_t* left = intervalPool.find(key)) {
            if (*left != 0) {  // compared for equality only
                ShowLog("lock!!! , number of intervals - 1.");
                --*left;
                RunCallback(heldBack);
                return;
            }
            ShowLog("unlock!!! , show advertisement.");
            if (record->stopInterval) record->isInterval = false;
        }
        StartRoutine(DelayTimeAd(delay, record, std::move(callBack), std::move(heldBack)));
        intervalPool[key] = record->interval;
        return;
    }
    StartRoutine(DelayTimeAd(delay, record, std::move(callBack), std::move(heldBack)));
}

eng::Routine QVRVelkAdManager::DelayTimeAd(float time, std::shared_ptr<QVRShowAD> showAdData,
                                           QVRCallback callBack, QVRCallback heldBack) {
    // Game time: the wait stands still while the time scale is 0, and even a 0 s wait defers the
    // request to a later frame.
    co_await eng::WaitForSeconds(time);
    const int32_t param = showAdData ? showAdData->param : 0;
    RequestAd(std::move(showAdData), param, std::move(callBack), std::move(heldBack));
}

void QVRVelkAdManager::RequestAd(std::shared_ptr<QVRShowAD> adShow, int32_t param,
                                 QVRCallback callBack, QVRCallback heldBack) {
    if (!adShow) {
        ShowLog("error !!!!!! request losed");
        RunCallback(heldBack);
        return;
    }
    QVRCallback resume;
    if (!adShow->isClose) {
        if (adShow->isCD) {
            const float* left = CDTimePool.find(adShow->key);
            if (left && *left > 0) {
                ShowLog("存在间隔剩余间隔" + NumberText(*left) + "秒");
                RunCallback(heldBack);
                return;
            }
            ShowLog("无间隔 ，弹出 ，开始计时");
            const bool existed = left != nullptr;
            CDTimePool[adShow->key] = float(adShow->CDTime);
            if (existed && adShow->stopCDTime) adShow->isCD = false;
        }
        if (adShow->isPause && IsPausingOperation(adShow->showAdType)) {
            const float saved = eng::Time::timeScale();
            isPause = true;
            ShowLog("game pause");
            eng::Ref<QVRVelkAdManager> self(this);
            resume = [self, saved] {
                QVRVelkAdManager* m = self.get();
                if (!m) return;
                m->isPause = false;
                eng::Time::SetTimeScale(saved);
                m->ShowLog("game resum : timeScale = " + NumberText(saved));
            };
        }
    }

    if (adShow->isRemoveKey && adRefreshPool.contains(adShow->removeKey))
        adRefreshPool.erase(adShow->removeKey);

    const bool close = adShow->isClose;
    QVRBridge* b = bridge();
    // Whether an SDK call is made: cleared by a closed placement's shows and by splash.
    bool placed = b != nullptr;
    // Banners, patches and icons never call back: their callback is dropped here.
    switch (adShow->showAdType) {
        case ShowAdType::showBanner:
            if (b) b->ShowBanner(param);
            break;
        case ShowAdType::closeBanner:
            if (b) b->CloseBanner(param);
            QVRBannerArea::Closed();
            break;
        case ShowAdType::showNativeBanner:
        case ShowAdType::showNativeBannerTemplate:
            if (b) b->ShowNativeBanner(param);
            break;
        case ShowAdType::closeNativeBanner:
        case ShowAdType::closeNativeBannerTemplate:
            if (b) b->CloseNativeBanner(param);
            QVRBannerArea::Closed();
            break;
        case ShowAdType::showInterstitialAd:
        case ShowAdType::showInterstitialVideoAd:
            if (close) {
                placed = false;
                break;
            }
            interstitialCloseDict[param] = std::move(callBack);
            interstitialClosePauseDict[param] = std::move(resume);
            if (b) b->ShowInterstitialAd(param);
            break;
        case ShowAdType::showRewardVideo:
            if (!close)
                ShowRewardVideo(param, std::move(callBack), false);
            else
                placed = false;
            break;
        case ShowAdType::showNativeInterstitialAd:
        case ShowAdType::showNativeInterstitialTemplate:
            if (close) {
                placed = false;
                break;
            }
            nativeInterstitialCloseDict[param] = std::move(callBack);
            nativeInterstitialClosePauseDict[param] = std::move(resume);
            if (b) b->ShowNativeInterstitialAd(param);
            break;
        case ShowAdType::showSplashAd:
            placed = false;
            break;
        case ShowAdType::showNativePatch:
            if (b) b->ShowNativePatch(param);
            break;
        case ShowAdType::closeNativePatch:
            if (b) b->CloseNativePatch(param);
            break;
        case ShowAdType::showIcon:
            if (b) b->ShowSpecAd(param);
            break;
        case ShowAdType::showFullVideo:
            if (!close && b)
                b->ShowFullVideo(param);
            else
                placed = false;
            break;
        case ShowAdType::showFallsBanner:
            if (b) b->ShowFallsBanner(param);
            break;
        case ShowAdType::closeFallsBanner:
            if (b) b->CloseFallsBanner(param);
            QVRBannerArea::Closed();
            break;
        case ShowAdType::showFallsInterstitial:
            if (b) b->ShowFallsInterstitial(param);
            break;
        case ShowAdType::showFallsRewardVideo:
            ShowRewardVideo(param, std::move(callBack), true);
            break;
    }
    if (!placed) RunCallback(heldBack);
}

void QVRVelkAdManager::ShowRewardVideo(int32_t param, QVRCallback callBack, bool isFalls) {
    if (QVRBridge* b = bridge()) {
        if (isFalls)
            b->ShowFallsRewardVideo(param);
        else
            b->ShowRewardVideo(param);
    }
    rewardCompleteDict[param] = std::move(callBack);  // a later request replaces an earlier one
}

bool QVRVelkAdManager::IsRewardAdAvaliable(const std::string& key) {
    const std::shared_ptr<QVRShowAD> record = SearchAdParam(key);
    if (!record) return false;
    auto it = rewardReadyDict.find(record->param);
    return it != rewardReadyDict.end() && it->second;
}

// ---- Results from the SDK --------------------------------------------------------------------

void QVRVelkAdManager::RewardVideo(const std::string& param) {
    if (auto n = ReadParam(param)) RunAndRemove(rewardCompleteDict, *n);
}

void QVRVelkAdManager::RewardFailVideo(const std::string& param) {
    // The number is not used (the slot is shared), but a message whose number does not read
    // is ignored like every other.
    if (ReadParam(param)) RunAndRemove(rewardFailDict, 0);
}

void QVRVelkAdManager::RewardIsReady(const std::string& param) {
    if (auto n = ReadParam(param)) rewardReadyDict[*n] = true;
}

void QVRVelkAdManager::InterstitialClose(const std::string& param) {
    auto n = ReadParam(param);
    if (!n) return;
    // The game's callback runs before the held time scale is given back.
    RunAndRemove(interstitialCloseDict, *n);
    RunAndRemove(interstitialClosePauseDict, *n);
}

void QVRVelkAdManager::NativeInterstitialClose(const std::string& param) {
    auto n = ReadParam(param);
    if (!n) return;
    RunAndRemove(nativeInterstitialCloseDict, *n);
    RunAndRemove(nativeInterstitialClosePauseDict, *n);
}

void QVRVelkAdManager::NativeBannerClose(const std::string&) {}

void QVRVelkAdManager::NativePatchClose(const std::string&) {}

// ---- Banners ---------------------------------------------------------------------------------

const std::pair<std::string, bool>& QVRVelkAdManager::ShowBannerAble() const {
    return showBannerAble;
}

void QVRVelkAdManager::SetShowBannerAble(const std::pair<std::string, bool>& value) {
    showBannerAble = value;
    const std::pair<std::string, bool> pair = value;  // `value` may be the stored pair itself
    if (!isRefresh || !SearchAdParam(pair.first)) return;
    if (!pair.second) {
        if (bannerParam) CloseCurrentBanner();  // bannerParam stays set
        return;
    }
    timer = 0;
    if (bannerParam) CloseCurrentBanner();
    bannerParam = SearchAdParam(pair.first);
    // Only cooldown, remove-key and the dispatch apply: not the show rules of a request.
    RequestAd(bannerParam, bannerParam->param, {});
}

void QVRVelkAdManager::CloseCurrentBanner() {
    if (!bannerParam) return;
    QVRBannerArea::Closed();
    if (!eng::Device::activity()) {
        // No native SDK here: the desktop ad simulator, when present, closes its placeholder.
        if (eng::GameObject::Find("QVRTestAds"))
            eng::SendMessage("QVRTestAds", "CloseNativeBanner");
        return;
    }
    QVRBridge* b = bridge();
    if (!b) return;
    switch (bannerParam->showAdType) {
        case ShowAdType::showNativeBanner:
            b->CloseNativeBanner(bannerParam->param);
            break;
        case ShowAdType::showFallsBanner:
            b->CloseFallsBanner(bannerParam->param);
            break;
        default:
            b->CloseBanner(bannerParam->param);
            break;
    }
}

void QVRVelkAdManager::OnSceneLoaded(eng::Scene* scene) {
    if (!isRefresh || !scene) return;
    // When several match, each is switched on in turn and the last one stays current.
    for (size_t i = 0; i < sceneBanners.size(); ++i) {
        const std::shared_ptr<QVRShowAD> record = sceneBanners[i];
        if (record->sceneName == scene->name()) SetShowBannerAble({record->key, true});
    }
}

}  // namespace QVRAdManager
