// The play screen's wheel button and its countdown: the time to the next free spin as
// hh:mm:ss, the wobble once a spin is due, and the countdown label on its own.
#include <chrono>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "meta/result_popup_fixture.h"
#include "meta/spin_button_manager.h"
#include "meta/spin_countdown.h"
#include "scenes/game/ui_build.h"

namespace {

class SpinButtonTest : public ResultPopupFixture {
  protected:
    SpinButtonTest() {
        // The wall clock follows the game's own time from a fixed moment.
        Config::nowProvider = [this] {
            return start_ + std::chrono::milliseconds(int64_t(eng::Time::timeAsDouble() * 1000));
        };
    }
    ~SpinButtonTest() override { Config::nowProvider = nullptr; }

    /// The last spin stored so that the next free one is due `seconds` after the game starts.
    void DueIn(int64_t seconds) {
        const int64_t stamp =
            std::chrono::duration_cast<std::chrono::seconds>(start_.time_since_epoch()).count() -
            kEpoch2020 - Config::TIME_SPIN + seconds;
        eng::Prefs::SetString("spin_lastTime", std::to_string(stamp));
    }
    SpinButtonManager* Button() {
        return GamePlayManager::instance->btnWatchVideo->gameObject()
            ->GetComponent<SpinButtonManager>();
    }
    static std::string TimeText(SpinButtonManager* b) {
        return b->countDownTimeGroup->timeTxt->text;
    }
    static bool CountingDown(SpinButtonManager* b) {
        return b->countDownTimeGroup->gameObject()->activeInHierarchy();
    }

    /// Seconds from 1970 to 2020-01-01 00:00:00 UTC.
    static constexpr int64_t kEpoch2020 = 1577836800;
    std::chrono::system_clock::time_point start_ =
        std::chrono::system_clock::time_point(std::chrono::seconds(kEpoch2020 + 220000000));
};

TEST_F(SpinButtonTest, CountsDownToTheNextFreeSpinThenCallsForIt) {
    DueIn(3725);
    StartLevel(6);
    SpinButtonManager* b = Button();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(CountingDown(b));
    EXPECT_FALSE(b->sequence_SpinButton.IsActive());
    EXPECT_TRUE(b->buttonSpin->Interactable()) << "a coin spin can still be had";
    // Started at the play screen's start-up, a little before StartLevel returned.
    const float t0 = b->countDownTimeGroup->initTime;
    EXPECT_NEAR(t0, 3725, 2);
    b->countDownTimeGroup->InitCountDownTimeGroup(3725);
    EXPECT_EQ(TimeText(b), "01:02:05");
    b->countDownTimeGroup->StartCountDownTime();
    Step(64.95);
    EXPECT_EQ(TimeText(b), "01:01:00");

    ASSERT_TRUE(StepUntil([&] { return !CountingDown(b); }, 3725));
    EXPECT_EQ(TimeText(b), "00:00:00");
    EXPECT_TRUE(b->sequence_SpinButton.IsActive()) << "the wobble once the spin is due";
    EXPECT_EQ(LogExact(eng::LogLevel::Log, "AAAAAAAAAAAAAAAAAA:False"), 1);
}

TEST_F(SpinButtonTest, ADueSpinWobblesAndASpinRecordedStartsADaysCountdown) {
    DueIn(-5);
    StartLevel(6);
    SpinButtonManager* b = Button();
    EXPECT_FALSE(CountingDown(b));
    EXPECT_TRUE(b->sequence_SpinButton.IsActive());

    Config::SetSpin_LastTime();
    EXPECT_TRUE(CountingDown(b));
    EXPECT_FALSE(b->sequence_SpinButton.IsActive());
    EXPECT_EQ(TimeText(b), "24:00:00");
}

TEST_F(SpinButtonTest, AStoredStampAtTheEndsOfItsRangeCountsDownOrIsDue) {
    // A damaged save: a stamp near the 64-bit limit is far in the future, one near the other
    // end long past.
    struct Case {
        const char* stamp;
        bool countingDown;
    } cases[] = {{"9223372036854775807", true}, {"-9223372036854775808", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        eng::Prefs::SetString("spin_lastTime", c.stamp);
        StartLevel(6);
        SpinButtonManager* b = Button();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(CountingDown(b), c.countingDown);
        EXPECT_EQ(b->sequence_SpinButton.IsActive(), !c.countingDown);
    }
}

TEST_F(SpinButtonTest, CountdownTextAndFill) {
    StartLevel(6);
    CountDownTimeGroup* cd = Button()->countDownTimeGroup.get();
    cd->gameObject()->SetActive(true);
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{3725, "01:02:05"},
                 {59.9f, "00:00:59"},
                 {0, "00:00:00"},
                 {86400, "24:00:00"},
                 {360000, "100:00:00"}};
    for (const Case& c : cases) {
        cd->InitCountDownTimeGroup(c.seconds);
        EXPECT_EQ(cd->timeTxt->text, c.text) << c.seconds;
    }

    // With a fill: the part left of the start, every frame; the text every 0.1 s.
    eng::Image* fill = game_ui::CreateImage("fill", cd->transform(), game_ui::Stretched(),
                                            eng::Color::White(), false);
    cd->UseImage = true;
    cd->timeImg = fill;
    int ends = 0;
    cd->InitCallBack([&](Config::COUNTDOWN_TIME_TYPE) { ++ends; });
    cd->InitCountDownTimeGroup(4);
    cd->StartCountDownTime();
    Step(1.0);
    EXPECT_NEAR(fill->fillAmount(), 0.75f, 0.01f);
    Step(3.5);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
    EXPECT_FALSE(cd->isStartCountTime);
    EXPECT_EQ(ends, 1) << "END once";
}

TEST_F(SpinButtonTest, DecorativeCountdownLoopsFromItsStartOnRealTime) {
    StartLevel(6);
    eng::Text* label =
        game_ui::CreateText("fakeTime", Button()->transform(), game_ui::Stretched(), "", 30);
    label->gameObject()->SetActive(false);
    auto* fake = label->gameObject()->AddComponent<CountDownTimeGroupFake>();
    fake->txtTime = label;
    struct Case {
        int start;
        bool wraps;  // the app has run longer than the start: the start is shown
    } cases[] = {{171600, false}, {1, true}};
    for (const Case& c : cases) {
        fake->TIME_START = c.start;
        label->gameObject()->SetActive(true);
        const int left = int(std::floor(float(c.start) - eng::Time::realtimeSinceStartup()));
        EXPECT_EQ(label->text, Config::FormatTime(c.wraps ? c.start : left)) << c.start;
        Step(1.0);
        const int later = int(std::floor(float(c.start) - eng::Time::realtimeSinceStartup()));
        EXPECT_EQ(label->text, Config::FormatTime(c.wraps ? c.start : later)) << c.start;
        if (!c.wraps) {
            EXPECT_NE(later, left);
        }
        label->gameObject()->SetActive(false);
    }
}

}  // namespace
