// The toast layer: each toast holds 0.1 s, then fades and rises 300 units over 0.5 s on its own
// sequence and is destroyed when it ends, however many are alive.
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "shop_fixture.h"

namespace {

class NotificationPopupTest : public ShopFixture {
  protected:
    static float BgAlpha(ItemNotification* n) { return n->bg->color.a; }
    static float TextAlpha(ItemNotification* n) { return n->txtContent->color.a; }
    static float Y(ItemNotification* n) {
        return n->bg->gameObject()->rectTransform()->anchoredPosition.y;
    }
};

TEST_F(NotificationPopupTest, TwoToastsInOneFrameEachFadeAndRiseThenGo) {
    PlayWithCoins(100);
    ASSERT_TRUE(NotificationPopup::instance);
    SoundManager::TakePlayedNames();
    NotificationPopup::instance->AddNotification("Not enough Coin!");
    NotificationPopup::instance->AddNotification("Buy Success!");
    const auto played = SoundManager::TakePlayedNames();
    EXPECT_EQ(std::count(played.begin(), played.end(), "notification"), 2);
    EXPECT_EQ(ToastTexts(), (std::vector<std::string>{"Not enough Coin!", "Buy Success!"}));
    const std::vector<ItemNotification*> toasts = Toasts();
    ASSERT_EQ(toasts.size(), 2u);
    const float y0 = Y(toasts[0]);

    Step(0.08);  // still holding
    for (ItemNotification* n : toasts) {
        EXPECT_FLOAT_EQ(BgAlpha(n), 0.9f);
        EXPECT_FLOAT_EQ(TextAlpha(n), 1);
        EXPECT_FLOAT_EQ(Y(n), y0);
    }
    Step(0.32);  // 0.4 s: 0.6 of the way, in-expo fades are still near full, the rise well on
    for (ItemNotification* n : toasts) {
        EXPECT_LT(TextAlpha(n), 1);
        EXPECT_GT(TextAlpha(n), 0.8f);
        EXPECT_NEAR(Y(n) - y0, 300 * (1 - 0.4f * 0.4f), 12);  // out-quad at 0.6
    }
    Step(0.25);
    EXPECT_TRUE(Toasts().empty());
    EXPECT_EQ(NotificationPopup::instance->transform()->childCount(), 0);
}

TEST_F(NotificationPopupTest, ALaterToastRunsItsOwnCourse) {
    PlayWithCoins(100);
    NotificationPopup::instance->AddNotification("first");
    Step(0.3);
    NotificationPopup::instance->AddNotification("second");
    Step(0.35);  // the first has ended, the second is half way
    EXPECT_EQ(ToastTexts(), std::vector<std::string>{"second"});
    ItemNotification* second = Toasts().front();
    EXPECT_GT(TextAlpha(second), 0);
    Step(0.3);
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(NotificationPopupTest, AnEmptyToastStillRunsAndGoes) {
    PlayWithCoins(100);
    NotificationPopup::instance->AddNotification("");
    EXPECT_EQ(ToastTexts(), std::vector<std::string>{""});
    Step(0.7);
    EXPECT_TRUE(Toasts().empty());
}

// A toast asked for where no toast layer is alive (the loading scene) waits for the next one.
TEST_F(NotificationPopupTest, AToastAskedForWithoutALayerShowsWhenTheNextLayerStarts) {
    NotificationPopup::AddNotificationSoon("Progress cannot be saved!");
    EXPECT_FALSE(NotificationPopup::instance);
    StartPlay();  // the loading scene has no toast layer; the play screen's shows it at once
    EXPECT_EQ(ToastTexts(), (std::vector<std::string>{"Progress cannot be saved!"}));
    // Shown once: the next layer finds nothing waiting.
    ReloadPlay();
    EXPECT_TRUE(ToastTexts().empty());
}

}  // namespace
