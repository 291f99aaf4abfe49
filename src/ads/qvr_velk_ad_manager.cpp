// QVRVelkAdManager, part one: start-up, preparation of the channel's placements with the SDK,
// building and looking up the run-time records, the per-frame steps, toasts and the log.
// (Requests, the SDK's results and banner switching live in qvr_velk_ad_manager_requests.cpp.)
#include "ads/qvr_velk_ad_manager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ads/qvr_banner_area.h"
#include "ads/qvr_bridge.h"
#include "ads/qvr_editor_tools.h"
#include "ads/qvr_tools.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/resources/resources.h"

namespace QVRAdManager {

using QVRType::Channel;
using QVRType::InitAdType;
using QVRType::ShowAdType;

namespace {

/// The kinds shown as a banner along the bottom of the screen.
bool IsBannerKind(InitAdType type) {
    return type == InitAdType::initBanner || type == InitAdType::initNativeBanner ||
           type == InitAdType::initNativeBannerTemplate || type == InitAdType::initFallsBanner;
}

}  // namespace

// Null until the first Awake has run, and again after ResetStatics.
QVRVelkAdManager* QVRVelkAdManager::Get() {
    return sInstance.get();
}

// Clears both statics together, so that the next scheduler to wake goes through the full start-up
// and does not destroy itself as a second copy. The old object itself is not destroyed here.
void QVRVelkAdManager::ResetStatics() {
    sStarted = false;
    sInstance.reset();
}

// Null when the bridge template could not be made or carries no QVRBridge, so callers check the
// result before each use.
QVRBridge* QVRVelkAdManager::bridge() const {
    return qvrBridge.get();
}

// ---- Start-up --------------------------------------------------------------------------------

void QVRVelkAdManager::Awake() {
    // One scheduler per run: the flag is process-wide, so a second copy removes itself.
    if (sStarted) {
        // Returning before isLoad is set keeps Update idle on this copy, and it has made no
        // bridge, tools or subscriptions of its own.
        eng::Destroy(gameObject());
        return;
    }
    sStarted = true;
    isLoad = true;
    sInstance = this;
    eng::DontDestroyOnLoad(gameObject());

    const QVRVelkAdEditor editor = adEditor;  // a fresh copy of the settings asset
    // An override wins over the channel in the settings asset. The choice must be made before
    // InitAdParam, which loads the placements of that channel.
    channel = channelOverride.value_or(editor.channel);
    isRefresh = editor.isRefresh;
    setBannerIntervalTime = editor.setBannerIntervalTime;
    isTest = editor.isTest;
    testAds = editor.testAds;
    // Set ahead of InitAdParam so that its log lines already follow this setting.
    isLog = editor.isLog;

    if (eng::GameObject* go = eng::Resources::LoadTemplate("QVRAdBridge").Instantiate())
        qvrBridge = go->GetComponent<QVRBridge>();
    QVRBridge* b = bridge();
    // Adds a member function as a listener and keeps the event's address with its token, which
    // Unsubscribe needs to remove it. The listener captures this object, so it must not outlive
    // the scheduler.
    auto subscribe = [this](eng::Event<const std::string&>& event,
                            void (QVRVelkAdManager::*handler)(const std::string&)) {
        eng::EventToken token =
            event.Add([this, handler](const std::string& s) { (this->*handler)(s); });
        bridgeTokens_.emplace_back(&event, token);
    };
    // Toasts are connected before the tools object exists. One that arrives in between is queued
    // in msgArr by ShowToast and shown by the loop below.
    if (b) subscribe(b->ShowToast, &QVRVelkAdManager::ShowToast);

    qvrToolsObj = eng::Resources::LoadTemplate("QVRTools").Instantiate();
    if (eng::GameObject* tools = qvrToolsObj.get())
        if (auto* t = tools->GetComponent<QVRTools>())
            for (const std::string& msg : msgArr) t->ShowToast(msg, 70);

    if (b) {
        subscribe(b->RewardCompleteCallBack, &QVRVelkAdManager::RewardVideo);
        subscribe(b->RewardFailCallBack, &QVRVelkAdManager::RewardFailVideo);
        subscribe(b->NativeInterstitialCloseCallBack, &QVRVelkAdManager::NativeInterstitialClose);
        subscribe(b->NativeBannerCloseCallBack, &QVRVelkAdManager::NativeBannerClose);
        subscribe(b->NativePatchCloseCallBack, &QVRVelkAdManager::NativePatchClose);
        subscribe(b->InterstitialCloseCallBack, &QVRVelkAdManager::InterstitialClose);
        subscribe(b->IsRewardAdAvaliable, &QVRVelkAdManager::RewardIsReady);
    } else {
        eng::Debug::LogError(
            "QVRVelkAdManager: the template \"QVRAdBridge\" has no QVRBridge; "
            "no advertisement can be shown");
    }

    // Runs after the result events are connected, so a callback the SDK makes during preparation
    // already finds its handler.
    InitAdParam();

    // Connected last, so the records and sceneBanners are built before OnSceneLoaded can be called
    // through this event.
    sceneLoadedToken_ = eng::SceneManager::sceneLoaded().Add(
        [this](eng::Scene* scene, eng::LoadSceneMode) { OnSceneLoaded(scene); });
}

void QVRVelkAdManager::OnDestroy() {
    Unsubscribe();
}

// The stored event pointers point into the bridge, so they may only be followed while it is alive.
// Clearing the list and zeroing the scene token makes a repeated call do nothing.
void QVRVelkAdManager::Unsubscribe() {
    // The bridge may already be gone (the whole world is torn down together).
    if (qvrBridge)
        for (auto& [event, token] : bridgeTokens_) event->Remove(token);
    bridgeTokens_.clear();
    if (sceneLoadedToken_ != 0) eng::SceneManager::sceneLoaded().Remove(sceneLoadedToken_);
    sceneLoadedToken_ = 0;
}

// ---- Preparation -----------------------------------------------------------------------------

void QVRVelkAdManager::InitAdParam() {
    ShowLog(std::string("current channel:") + QVRType::Name(channel));
    adParam = LoadAdDataAssets(channel);
    for (const std::shared_ptr<AdData>& ad : adParam) {
        if (!ad->hasAdId) ShowLog("error adid is null");
        const std::optional<std::string> adId =
            ad->hasAdId ? std::optional<std::string>(ad->adId) : std::nullopt;
        const bool waterfall = ad->adType == InitAdType::initFallsBanner ||
                               ad->adType == InitAdType::initFallsInterstitial ||
                               ad->adType == InitAdType::initFallsRewardVideo;
        if (waterfall) {
            InitAd(ad->adType, adId, ad->openId, ad->param, ad->limit, ad->style);
        } else if (const QVRType::Ads* prepared = adInitPool.find(ad->adId);
                   prepared && prepared->adType == ad->adType && prepared->openId == ad->openId) {
            // The same ad unit of the same kind and application id is prepared once; the
            // later asset takes the number the SDK already knows.
            ad->param = prepared->param;
        } else {
            InitAd(ad->adType, adId, ad->openId, ad->param, ad->limit, ad->style);
        }
        if (IsBannerKind(ad->adType))
            QVRBannerArea::SetPlacementHeight(ad->param, ad->height, ad->assetPath);
        if (!ad->closeKey.empty()) CreateQVRShowAD(*ad, 0);
        if (!ad->showKey.empty()) CreateQVRShowAD(*ad, 1);
    }
}

void QVRVelkAdManager::InitAd(InitAdType adType, const std::optional<std::string>& adId,
                              const std::string& openId, int32_t param, int32_t limit,
                              const std::string& style) {
    // A missing id is pooled under "" and joins a prepared id as nothing; sent bare, it goes
    // to the SDK as null.
    const std::string id = adId.value_or("");
    // Pooled even when there is no bridge. The entry is overwritten by each preparation of the
    // same id, so the sharing check sees only the latest kind and openId for that id.
    adInitPool[id] = QVRType::Ads{param, adType, openId};
    QVRBridge* b = bridge();
    if (!b) return;
    // Template placements of the 4399 channel are known to its SDK by their bare id.
    const std::optional<std::string> templateId =
        channel == Channel::P_4399 ? adId : std::optional<std::string>("templet_" + id);
    switch (adType) {
        case InitAdType::initBanner:
            b->InitBanner(adId, openId, param, limit);
            break;
        case InitAdType::initInterstitialAd:
            b->InitInterstitialAd(adId, openId, param, limit);
            break;
        case InitAdType::initNativeBanner:
            // The kind and style travel inside the id text: style "2" with id "77" becomes
            // "NativeBanner2_77".
            b->InitNativeBanner("NativeBanner" + style + "_" + id, openId, param, limit);
            break;
        case InitAdType::initNativeInterstitialAd:
            b->InitNativeInterstitialAd("NativeStyle" + style + "_" + id, openId, param, limit);
            break;
        case InitAdType::initRewardVideo:
            b->InitRewardVideo(adId, openId, param, limit);
            break;
        case InitAdType::initNativePatch:
            b->InitNativePatch("NativePatch" + style + "_" + id, openId, param, limit);
            break;
        // Template placements use the same bridge calls as the self-drawn native ones; only the
        // form of the id tells them apart.
        case InitAdType::initNativeInterstitialTemplate:
            b->InitNativeInterstitialAd(templateId, openId, param, limit);
            break;
        case InitAdType::initNativeBannerTemplate:
            b->InitNativeBanner(templateId, openId, param, limit);
            break;
        case InitAdType::initIcon:
            b->InitSpecAd(adId, openId, param, limit);
            break;
        case InitAdType::initFullVideo:
            break;  // full videos are not prepared
        case InitAdType::initInterstitialVideoAd:
            // Shares the bridge call of plain interstitials, with the "video_" prefix marking the
            // difference.
            b->InitInterstitialAd("video_" + id, openId, param, limit);
            break;
        case InitAdType::initFallsBanner:
            b->InitFallsBanner(param, limit);
            break;
        case InitAdType::initFallsInterstitial:
            b->InitFallsInterstitial(param, limit);
            break;
        case InitAdType::initFallsRewardVideo:
            b->InitFallsRewardVideo(param, limit);
            break;
    }
}

// ---- Records ---------------------------------------------------------------------------------

void QVRVelkAdManager::CreateQVRShowAD(const AdData& ad, int type) {
    // Builds the run-time record for one key of a placement: type 1 is the show key, 0 the close
    // key. The settings are copied, so later changes to the asset do not reach the record.
    auto record = std::make_shared<QVRShowAD>();
    const bool show = type == 1;
    record->isClose = !show;
    record->key = show ? ad.showKey : ad.closeKey;
    record->showAdType = QVREditorTools::GetTyep(ad.adType, type);

    record->isFirst = ad.isFirst;
    record->isInterval = ad.isInterval;
    record->interval = ad.interval;
    record->stopInterval = ad.stopInterval;
    record->param = ad.param;  // after the sharing rule may have replaced it
    record->isPause = ad.isPause;
    record->isCD = ad.isCD;
    record->CDTime = ad.CDTime;
    record->stopCDTime = ad.stopCDTime;
    record->isDealyTime = ad.isDealyTime;
    record->delayTime = ad.delayTime;
    record->isRefresh = ad.isRefresh;
    record->refreshTime = ad.refreshTime;
    record->isRemoveKey = ad.isRemoveKey;
    record->removeKey = ad.removeKey;
    record->isBannerRefreshForScene = ad.isBannerRefreshForScene;
    record->sceneName = ad.sceneName;

    if (show) {
        // Both lists hold the same record, not two copies. This push has to come first, because
        // the next line moves the pointer away.
        if (record->isBannerRefreshForScene) sceneBanners.push_back(record);
        showAdList.push_back(std::move(record));
        return;
    }
    // Requesting the close key of a refreshing placement stops the refresh of its show key.
    if (ad.isRefresh) {
        // Replaces the removal settings copied from the asset above, so on a close record of a
        // refreshing placement the show key takes precedence over the asset's own removeKey.
        record->isRemoveKey = true;
        record->removeKey = ad.showKey;
    }
    showAdList.push_back(std::move(record));
}

// Returns a copy, so a caller can alter what it gets without changing the stored record. With
// duplicate keys the earliest record wins; an unknown key gives null.
std::shared_ptr<QVRShowAD> QVRVelkAdManager::SearchAdParam(const std::string& key) const {
    for (const auto& record : showAdList)
        if (record->key == key) return GetQVRShowAd(*record);
    return nullptr;
}

std::shared_ptr<QVRShowAD> QVRVelkAdManager::GetQVRShowAd(const QVRShowAD& ad) {
    return std::make_shared<QVRShowAD>(ad);
}

// ---- Per frame -------------------------------------------------------------------------------

void QVRVelkAdManager::Update() {
    if (!isLoad) return;  // a second copy waiting for its destruction
    // Cooldowns are counted down before AdRefreshPool makes its requests, so those requests see
    // this frame's time already deducted.
    Subtraction();
    PauseCheck();
    AdRefreshPool();
    if (eng::Input::GetKeyDown(eng::Key::Escape) || eng::Input::GetKeyDown(eng::Key::Backspace))
        if (QVRBridge* b = bridge()) b->OnQuitGame();

    timer += eng::Time::unscaledDeltaTime();
    if (isRefresh && timer >= setBannerIntervalTime) {
        // The timer restarts even when no banner can be requested. With an interval of 30, a
        // banner that becomes available just after this point waits almost 30 seconds for its
        // refresh.
        timer = 0;
        if (showBannerAble.second && bannerParam) RequestAd(bannerParam, bannerParam->param, {});
    }
}

// Finished cooldowns stay in the pool at exactly 0 and are not erased. Unscaled time lets them run
// on while PauseCheck holds the game clock at zero.
void QVRVelkAdManager::Subtraction() {
    for (size_t i = 0; i < CDTimePool.size(); ++i) {
        float& left = CDTimePool.at(i).second;
        left -= eng::Time::unscaledDeltaTime();
        if (left <= 0) left = 0;
    }
}

// Repeated every frame because other code may set the time scale again while the ad is up.
void QVRVelkAdManager::PauseCheck() {
    // While a pausing interstitial is up, nothing else may run the game clock.
    if (isPause && eng::Time::timeScale() != 0) eng::Time::SetTimeScale(0);
}

void QVRVelkAdManager::AdRefreshPool() {
    // By position, re-reading the count: a request made here may change the map.
    for (size_t i = 0; i < adRefreshPool.size(); ++i) {
        float& left = adRefreshPool.at(i).second;
        left -= eng::Time::unscaledDeltaTime();
        if (left > 0) continue;
        // Copied, not referenced, because ShowAD may change the pool that holds it.
        const std::string key = adRefreshPool.at(i).first;
        const std::shared_ptr<QVRShowAD> fresh = SearchAdParam(key);
        // The countdown is rewound before ShowAD, since the reference may no longer be valid after
        // it. Overshoot is dropped: an entry at -0.02 with a refreshTime of 30 restarts at 30. A
        // key without a record gets 0 and is due again next frame if it is still pooled.
        left = fresh ? float(fresh->refreshTime) : 0;
        ShowAD(key, {}, {});
    }
}

// ---- Toasts and log --------------------------------------------------------------------------

void QVRVelkAdManager::ShowToast(const std::string& msg) {
    QVRTools* tools = qvrToolsObj ? qvrToolsObj->GetComponent<QVRTools>() : nullptr;
    if (!tools) {
        // Kept for Awake, which replays the queue once the tools object has been made.
        msgArr.push_back(msg);
        return;
    }
    // The 70 is the font size, which QVRTools also uses as the line spacing.
    tools->ShowToast(msg, 70);
}

void QVRVelkAdManager::ShowMoreGame() {
    if (QVRBridge* b = bridge()) b->MoreGame();
}

void QVRVelkAdManager::ShowLog(const std::string& msg) {
    if (isLog) eng::Debug::Log("qvr:::" + msg);
}

void QVRVelkAdManager::ShowLog(int32_t value) {
    ShowLog(std::to_string(value));
}

// Goes through NumberText because std::to_string would print 1 as "1.000000".
void QVRVelkAdManager::ShowLog(float value) {
    ShowLog(NumberText(value));
}

std::string QVRVelkAdManager::NumberText(float value) {
    // The shortest form that reads back as the same float: 1 → "1", 0.1 → "0.1". (Not
    // std::to_chars: some standard libraries the game builds with have none for floats.)
    if (!std::isfinite(value)) return "?";
    char buf[48];
    // Whole numbers are handled apart because the loop below would stop at "1e+02" for 100, which
    // reads back correctly but is hard to read. From 1e9 upwards the exponent form is accepted.
    if (value == std::trunc(value) && std::fabs(value) < 1e9f) {
        std::snprintf(buf, sizeof buf, "%.0f", double(value));
        return buf;
    }
    // Nine significant digits are enough to restore any finite float, so the loop ends with a text
    // that reads back exactly. For 0.25, one digit gives "0.2", which differs, and two give
    // "0.25", which matches.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(value));
        // Parsed as a float, not a double: "0.1" read as a double would not equal the float 0.1,
        // and the loop would run on to more digits.
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
}

}  // namespace QVRAdManager
