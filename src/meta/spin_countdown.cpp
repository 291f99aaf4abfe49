// The countdown labels: the spin button's wait for its next free spin, and the decorative loop.
#include "meta/spin_countdown.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

// Counts seconds down on scaled game time and draws them as text, as an image fill, or both.
// InitCountDownTimeGroup sets the length and the time left, StartCountDownTime lets Update run,
// and Update takes off each frame's time until none is left, then stops and raises END. The second
// class has no callback; its routine writes a label from the time since startup.
void CountDownTimeGroup::InitCallBack(Callback callback) {
    // An empty callback is ignored, so the do-nothing default stays and Update can call the member
    // untested; calling an empty std::function throws.
    if (callback) CountDownTimeGroup_Callback = std::move(callback);
}

void CountDownTimeGroup::InitCountDownTimeGroup(float seconds) {
    initTime = countTime = seconds;
    ShowTime();
}

void CountDownTimeGroup::StartCountDownTime() {
    isStartCountTime = true;
    lastCountDownTime = countTime;
}

void CountDownTimeGroup::StopCountDownTime() {
    isStartCountTime = false;
}

void CountDownTimeGroup::ShowTime() {
    ShowText();
    ShowFill();
}

void CountDownTimeGroup::ShowText() {
    if (UseText) {
        if (eng::Text* t = timeTxt.get()) {
            const double left = std::max(0.0, double(countTime));
            // Hours are not wrapped at a day. 3725.9 s gives h = 1, rest = 125, m = 2 and s = 5,
            // shown as "01:02:05".
            const long long h = (long long)std::floor(left / 3600);
            const long long rest = (long long)std::floor(left - 3600.0 * double(h));
            const long long m = rest / 60;
            const long long s = rest - 60 * m;
            char buf[48];
            std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
            t->text = buf;
        }
    }
}

void CountDownTimeGroup::ShowFill() {
    if (UseImage) {
        if (eng::Image* img = timeImg.get())
            img->SetFillAmount(initTime > 0 ? countTime / initTime : 0);
    }
}

void CountDownTimeGroup::Update() {
    if (!isStartCountTime) return;
    countTime -= eng::Time::deltaTime();
    // The text is rebuilt only after 0.1 s of counting, while the fill moves every frame.
    if (lastCountDownTime - countTime >= kTextRefreshSeconds) {
        lastCountDownTime = countTime;
        ShowText();
    }
    ShowFill();
    if (countTime <= 0) {
        // Clamped before the last draw, so that the fill does not end on a negative fraction.
        countTime = 0;
        ShowTime();
        // Stopping comes before the callback because the callback may start a new count, as
        // SpinPopup::RefreshWatchAds does; stopping afterwards would cancel it.
        StopCountDownTime();
        eng::Debug::Log(std::string("AAAAAAAAAAAAAAAAAA:") + (isStartCountTime ? "True" : "False"));
        CountDownTimeGroup_Callback(Config::COUNTDOWN_TIME_TYPE::END);
    }
}

void CountDownTimeGroupFake::OnEnable() {
    StartRoutine(CountDown_Routine());
}

eng::Routine CountDownTimeGroupFake::CountDown_Routine() {
    for (;;) {
        int left = int(std::floor(float(TIME_START) - eng::Time::realtimeSinceStartup()));
        if (left <= 0) left = TIME_START;
        if (eng::Text* t = txtTime.get()) t->text = Config::FormatTime(left);
        co_await eng::WaitForSecondsRealtime(1);
    }
}
