// The game-facing entry points of the advertising layer: QVRGlobal (static facade), QVRResolve
// (a chainable request object) and QVRInit (the start-up hook that creates the layer).
#pragma once

#include <string>

#include "ads/qvr_callback.h"
#include "ads/qvr_type.h"

class QVRResolve {
  public:
    /// The scheduler's ShowAD(key, callBack, failCallBack, heldBack); nothing without a
    /// scheduler.
    QVRResolve& CallAds(const std::string& key, QVRCallback callBack = {},
                        QVRCallback failCallBack = {}, QVRCallback heldBack = {});
    /// Writes the scheduler's ShowBannerAble = (key, isShow).
    QVRResolve& CallRefreshBanner(const std::string& key, bool isShow);
};

class QVRGlobal {
  public:
    static QVRResolve StartAds();
    static QVRType::Channel GetChannel();
    static void MoreGame();
    static bool IsRewardAdAvaliable(const std::string& key);
    static void ShowToast(const std::string& msg);
    static void Schedule(const std::string& key, QVRCallback action, float intervalTime,
                         float dealyTime);
    static void ScheduleOnce(const std::string& key, QVRCallback action, float intervalTime,
                             float dealyTime);
    static void CancelSchedule(const std::string& key);
    /// Height in screen pixels of the banner along the bottom of the screen, 0 while none is
    /// up (QVRBannerArea); the game keeps its buttons above it.
    static float BannerHeightPixels();
};

class QVRInit {
  public:
    static inline bool isInit = false;
    /// Creates the scheduler from the template "QVRVelkAdMananger", once per run.
    static void AdManageInit();
    /// Registers AdManageInit as the engine's after-first-scene start-up hook.
    static void Install();
};
