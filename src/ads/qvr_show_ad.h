// QVRShowAD: the run-time record of one placement key, built from an AdData asset.
#pragma once

#include <cstdint>
#include <string>

#include "ads/qvr_type.h"

class QVRShowAD {
  public:
    QVRType::ShowAdType showAdType = QVRType::ShowAdType::showBanner;
    std::string key;
    bool isFirst = true;
    bool isInterval = false;
    int32_t interval = 0;
    bool stopInterval = false;
    int32_t param = 0;
    bool isPause = false;
    bool isCD = false;
    int32_t CDTime = 0;  // seconds of real time
    bool stopCDTime = false;
    bool isDealyTime = false;
    int32_t delayTime = 0;  // seconds of game time
    bool isRefresh = false;
    int32_t refreshTime = 0;  // seconds of real time
    bool isRemoveKey = false;
    std::string removeKey;
    bool isBannerRefreshForScene = false;
    std::string sceneName;
    bool isClose = false;
};
