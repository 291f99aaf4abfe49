// The operation a run-time record performs, by its placement kind and whether it is the show
// or the close record. Kinds without a close operation repeat their show operation.
#include "ads/qvr_editor_tools.h"

using QVRType::InitAdType;
using QVRType::ShowAdType;

// Picks the operation from the placement kind first and looks at `type` only for the five kinds
// that can be closed: the three banner kinds, the falls banner and the native patch. For example,
// initNativePatch gives showNativePatch for 1 and closeNativePatch for 2, while initRewardVideo
// gives showRewardVideo for both, so its close record shows again.
ShowAdType QVREditorTools::GetTyep(InitAdType initType, int type) {
    // Only 1 means show; 0 and negative numbers count as close too.
    const bool show = type == 1;
    switch (initType) {
        case InitAdType::initBanner:
            return show ? ShowAdType::showBanner : ShowAdType::closeBanner;
        case InitAdType::initInterstitialAd:
            return ShowAdType::showInterstitialAd;
        case InitAdType::initNativeBanner:
            return show ? ShowAdType::showNativeBanner : ShowAdType::closeNativeBanner;
        case InitAdType::initNativeInterstitialAd:
            return ShowAdType::showNativeInterstitialAd;
        case InitAdType::initRewardVideo:
            return ShowAdType::showRewardVideo;
        case InitAdType::initNativePatch:
            return show ? ShowAdType::showNativePatch : ShowAdType::closeNativePatch;
        case InitAdType::initNativeInterstitialTemplate:
            return ShowAdType::showNativeInterstitialTemplate;
        case InitAdType::initNativeBannerTemplate:
            return show ? ShowAdType::showNativeBannerTemplate
                        : ShowAdType::closeNativeBannerTemplate;
        case InitAdType::initIcon:
            return ShowAdType::showIcon;
        case InitAdType::initFullVideo:
            return ShowAdType::showFullVideo;
        case InitAdType::initInterstitialVideoAd:
            return ShowAdType::showInterstitialVideoAd;
        case InitAdType::initFallsBanner:
            return show ? ShowAdType::showFallsBanner : ShowAdType::closeFallsBanner;
        case InitAdType::initFallsInterstitial:
            return ShowAdType::showFallsInterstitial;
        case InitAdType::initFallsRewardVideo:
            return ShowAdType::showFallsRewardVideo;
    }
    // Reached when no case matches, such as a number cast to the enum. `type` plays no part here,
    // so even a close record becomes showBanner.
    return ShowAdType::showBanner;  // any other value
}
