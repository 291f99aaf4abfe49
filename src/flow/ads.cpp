// Ads: the timed video offer (show after 15 s, count down 10 s, reward one of each helper).
#include "flow/ads.h"

#include <string>

#include "ads/qvr_global.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/game_play_manager.h"
#include "state/config.h"

void Ads::Start() {
    // A reloaded play screen starts a fresh 15 s wait.
    QVRGlobal::CancelSchedule("s");
    QVRGlobal::CancelSchedule("t");

    eng::Ref<Ads> self = this;
    if (ad && !ad->GetComponent<eng::Button>()) {
        ad->AddComponent<eng::Button>()->onClick.Add([self] {
            if (self) self->TouchAd();
        });
    }
    // The events live in the advertising layer, which outlives this screen: once the offer
    // is gone they do nothing.
    QVRGlobal::ScheduleOnce(
        "s",
        [self] {
            if (self) self->ShowAd();
        },
        kShowDelay, 0);
}

void Ads::ShowAd() {
    if (ad) ad->SetActive(true);
    n_ = kCountdownSeconds;
    if (time) time->text = "00:" + std::to_string(n_);
    eng::Ref<Ads> self = this;
    QVRGlobal::Schedule(
        "t",
        [self] {
            if (self)
                self->TickAd();
            else
                QVRGlobal::CancelSchedule("t");
        },
        1, 0);
}

void Ads::TickAd() {
    --n_;
    if (time) time->text = "00:0" + std::to_string(n_);
    if (n_ <= 0) {
        QVRGlobal::CancelSchedule("t");
        if (ad) ad->SetActive(false);
    }
}

void Ads::TouchAd() {
    eng::Debug::Log("show");
    eng::Ref<Ads> self = this;
    // The countdown is not stopped by the click; it runs on to 00:00.
    QVRGlobal::StartAds().CallAds("v", [self] {
        for (Config::ITEMHELP_TYPE t : {Config::ITEMHELP_TYPE::SHUFFLE, Config::ITEMHELP_TYPE::UNDO,
                                        Config::ITEMHELP_TYPE::SUGGEST})
            Config::SetCount_ItemHelp(t, Config::SatAdd(Config::GetCount_ItemHelp(t), 1));
        if (GamePlayManager::instance) GamePlayManager::instance->SetUpdate_CountItem();
        if (self && self->ad) self->ad->SetActive(false);
    });
}
