// The game-facing entry points: QVRGlobal forwards to the scheduler and the tools object, both
// looked up at each call; QVRResolve chains requests; QVRInit creates the layer once per run.
#include "ads/qvr_global.h"

#include <utility>

#include "ads/qvr_banner_area.h"
#include "ads/qvr_tools.h"
#include "ads/qvr_velk_ad_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"

namespace {
// May be null, so each caller below tests the result; a call made without a scheduler is dropped,
// not queued for later.
QVRAdManager::QVRVelkAdManager* Scheduler() {
    return QVRAdManager::QVRVelkAdManager::Get();
}
}  // namespace

QVRResolve& QVRResolve::CallAds(const std::string& key, QVRCallback callBack,
                                QVRCallback failCallBack, QVRCallback heldBack) {
    // Without a scheduler none of the three callbacks runs, not even failCallBack, so a caller
    // must not count on being answered.
    if (auto* s = Scheduler())
        s->ShowAD(key, std::move(callBack), std::move(failCallBack), std::move(heldBack));
    return *this;
}

QVRResolve& QVRResolve::CallRefreshBanner(const std::string& key, bool isShow) {
    if (auto* s = Scheduler()) s->SetShowBannerAble({key, isShow});
    return *this;
}

// QVRResolve has no state, so a fresh one per chain costs nothing. The chained calls return a
// reference to this temporary, which dies at the end of the full expression: don't keep that
// reference.
QVRResolve QVRGlobal::StartAds() {
    return QVRResolve{};
}

// Reads the banner state directly, so it needs no scheduler.
float QVRGlobal::BannerHeightPixels() {
    return QVRBannerArea::heightPixels();
}

QVRType::Channel QVRGlobal::GetChannel() {
    auto* s = Scheduler();
    // NONE therefore also stands for "no scheduler yet".
    return s ? s->channel : QVRType::Channel::NONE;
}

void QVRGlobal::MoreGame() {
    if (auto* s = Scheduler()) s->ShowMoreGame();
}

bool QVRGlobal::IsRewardAdAvaliable(const std::string& key) {
    auto* s = Scheduler();
    return s ? s->IsRewardAdAvaliable(key) : false;
}

void QVRGlobal::ShowToast(const std::string& msg) {
    if (auto* s = Scheduler()) s->ShowToast(msg);
}

void QVRGlobal::Schedule(const std::string& key, QVRCallback action, float intervalTime,
                         float dealyTime) {
    // Execute takes the interval before the key and the delay last, unlike this signature; the
    // bool is the only difference from ScheduleOnce.
    if (auto* t = QVRTools::Get())
        t->Execute(std::move(action), intervalTime, key, false, dealyTime);
}

void QVRGlobal::ScheduleOnce(const std::string& key, QVRCallback action, float intervalTime,
                             float dealyTime) {
    if (auto* t = QVRTools::Get())
        t->Execute(std::move(action), intervalTime, key, true, dealyTime);
}

void QVRGlobal::CancelSchedule(const std::string& key) {
    if (auto* t = QVRTools::Get()) t->RemoveKey(key);
}

void QVRInit::AdManageInit() {
    if (isInit) return;
    // Set before the template loads, so a failed load is not tried again by later calls.
    isInit = true;
    eng::Template scheduler = eng::Resources::LoadTemplate("QVRVelkAdMananger");
    if (!scheduler) return;  // LoadTemplate has logged the missing template
    // The scheduler's own start-up (its Awake) creates the bridge and the tools object.
    if (eng::GameObject* go = scheduler.Instantiate()) go->SetName("QVRVelkAdMananger");
}

void QVRInit::Install() {
    // Only registers the hook; nothing is created until the engine runs it.
    eng::SceneManager::AddStartupHook([] { AdManageInit(); });
}
