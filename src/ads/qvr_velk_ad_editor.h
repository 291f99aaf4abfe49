// QVRVelkAdEditor: the scheduler's own settings asset ("ads/QVRVelkAdEditor"), and QVRConfig.
#pragma once

#include <string>

#include "ads/qvr_type.h"

class QVRVelkAdEditor {
  public:
    QVRType::Channel channel = QVRType::Channel::NONE;
    bool isTest = false;
    bool isRefresh = false;
    float setBannerIntervalTime = 30;  // seconds of real time
    bool testAds = false;
    bool isLog = false;

    /// Reads the asset; a missing or damaged file logs and gives the defaults above.
    static QVRVelkAdEditor Load(const std::string& resourcePath = "ads/QVRVelkAdEditor");
};

namespace QVRConfig {
class QVRConfig {
  public:
    static inline const std::string Version = "Version-3.1.2";
};
}  // namespace QVRConfig
