// The coin displays hold one subscription to the coin event from before their first frame
// until they are destroyed, and show the balance at once and after every change.
#include "meta/coin_group.h"
#include "engine/ui/text.h"
#include "meta/menu_coin_group.h"
#include "scenes/game/coin_displays.h"
#include "scenes/game_fixture.h"

namespace {

// Runs one test body over two different coin displays. Build turns the parameter string into a
// real display and hands back only its root object and its text, so the test needs neither class.
// The test compares the coin event's subscriber count before building, while the display lives and
// after it is destroyed.
struct Display {
    eng::GameObject* root;
    eng::Text* txtCoin;
};

class CoinDisplays : public GameFixture, public ::testing::WithParamInterface<const char*> {
  protected:
    Display Build(eng::Transform* parent) {
        const game_ui::RectLayout at = game_ui::At({0.5f, 0.5f}, {0, 0}, {300, 90});
        // Only the exact string "CoinGroup" selects this branch; any other parameter builds a
        // Menu_CoinGroup.
        if (std::string(GetParam()) == "CoinGroup") {
            CoinGroup* g = game_scenes::CreateCoinGroup(parent, at);
            return {g->gameObject(), g->txtCoin.get()};
        }
        Menu_CoinGroup* g = game_scenes::CreateMenuCoinGroup(parent, at);
        return {g->gameObject(), g->txtCoin.get()};
    }
};

TEST_P(CoinDisplays, OneSubscriptionForItsLife) {
    BootToLoadScene();
    eng::GameObject* canvas = game_ui::CreateCanvas("Canvas");
    // A baseline, not an assumed zero: whatever the booted scene has already subscribed must not
    // affect the checks.
    const size_t before = Config::OnChangeCoin.Count();
    Display d = Build(canvas->transform());
    runner.Frames(1);
    EXPECT_EQ(Config::OnChangeCoin.Count(), before + 1);
    EXPECT_EQ(d.txtCoin->text, std::to_string(Config::currCoin)) << "shown at once";
    Config::SetCoin(42);
    EXPECT_EQ(d.txtCoin->text, "42");

    eng::Destroy(d.root);
    // The count is read after one more frame, so unsubscribing need not happen inside the Destroy
    // call itself.
    runner.Frames(1);
    EXPECT_EQ(Config::OnChangeCoin.Count(), before);
}

INSTANTIATE_TEST_SUITE_P(Displays, CoinDisplays, ::testing::Values("CoinGroup", "Menu_CoinGroup"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
