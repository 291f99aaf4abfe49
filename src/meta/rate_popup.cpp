// RatePopup stand-in: records the play screen's calls; the popup stays hidden.
#include "meta/rate_popup.h"

eng::Ref<RatePopup> RatePopup::instance;

void RatePopup::Awake() {
    instance = this;
}

void RatePopup::OpenRatePopup() {
    ++countOpenRatePopup;
}
