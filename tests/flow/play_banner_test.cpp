// The play screen with an ad banner along the bottom (the simulated SDK on a channel that shows
// one): the helper panel and the tray move up by the banner's height and back when it goes, the
// helper buttons stay clear of it, the board keeps clear of the tray and the top bar, and the
// tutorial that waits for a helper can be finished by a tap on the button's centre; the menu's
// bottom buttons rise over a banner that reaches them.
#include <algorithm>
#include <cmath>
#include <optional>

#include "ads/qvr_banner_area.h"
#include "ads/qvr_test_ads.h"
#include "ads/sdk_standin.h"
#include "editor/editor_screen.h"
#include "engine/core/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "flow/banner_camera_fit.h"
#include "flow/banner_lift.h"
#include "scenes/game_fixture.h"

namespace {

/// Screen pixels (from the bottom) of a world height through the play camera as CameraFitWidth
/// leaves it: at the origin, 11.04 world units of half height at 9:16, the width kept.
float UnliftedPixels(float worldY) {
    const float aspect = float(eng::Screen::width()) / float(eng::Screen::height());
    const float size = 11.04f * (0.5625f / aspect);
    return (worldY + size) / (2 * size) * float(eng::Screen::height());
}

class PlayBanner : public GameFixture {
  protected:
    PlayBanner() {
        QVRAdManager::QVRVelkAdManager::channelOverride = QVRType::Channel::OPPO;
        InstallSdkStandIn(SdkMode::Sim);
    }

    /// Boots, waits in the loading scene until its banner is on screen (or, `closeIt`, has
    /// come and been closed again), then plays `level` until the HUD has entered.
    GamePlayManager* PlayAfterBanner(int level, bool closeIt = false) {
        eng::Prefs::SetInt("CURR_LEVEL", level);
        BootToLoadScene();
        EXPECT_TRUE(StepUntil([] { return QVRBannerArea::shown(); }, 1.5));
        if (closeIt) QVRGlobal::StartAds().CallAds("cb");
        eng::SceneManager::LoadScene("Play");
        EXPECT_TRUE(StepUntil([] { return ActiveScene() == "Play" && GamePlayManager::instance; }));
        EXPECT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PLAYING; }, 3));
        Step(0.8);
        return GamePlayManager::instance.get();
    }

    static eng::Rect Rect(const eng::Ref<TBUIButton>& b) {
        return b->gameObject()->rectTransform()->WorldRect();
    }
    static BannerLift* Lift() {
        eng::GameObject* go = eng::GameObject::Find("groupHelpers");
        return go ? go->GetComponent<BannerLift>() : nullptr;
    }
    /// The strip the simulated SDK draws, screen pixels.
    static eng::Rect BannerRect() {
        eng::GameObject* strip = eng::GameObject::Find("BannerStrip");
        EXPECT_TRUE(strip && strip->activeInHierarchy());
        return strip ? strip->rectTransform()->WorldRect() : eng::Rect{};
    }
    /// The tray's screen height now and without a banner.
    static float TrayPixels() {
        const eng::Vec3 p = GameLevelManager::instance->slotBG->transform()->parent()->position();
        return eng::Camera::main()->WorldToScreenPoint(p).y;
    }
    static float TrayUnliftedPixels() {
        return UnliftedPixels(
            GameLevelManager::instance->slotBG->transform()->parent()->position().y);
    }
    /// The tray's picture, screen pixels.
    static eng::Rect TrayRect() {
        auto* sr = GameLevelManager::instance->slotBG->GetComponent<eng::SpriteRenderer>();
        const eng::Rect w = sr->WorldBounds();
        const eng::Vec3 lo = eng::Camera::main()->WorldToScreenPoint({w.x, w.y, 0});
        const eng::Vec3 hi = eng::Camera::main()->WorldToScreenPoint({w.xMax(), w.yMax(), 0});
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    /// The lowest and highest screen pixel of the board's tiles at their places, now and (the
    /// top) without a banner.
    struct BoardSpan {
        float bottom, top, unliftedTop;
    };
    static BoardSpan Board() {
        BoardSpan span{1e9f, -1e9f, -1e9f};
        eng::Camera* cam = eng::Camera::main();
        for (const auto& t : GameLevelManager::instance->GatherBoardTiles()) {
            eng::Transform* floor = t->transform()->parent();
            const eng::Vec3 c = floor->TransformPoint(t->BoardPosition());
            const float half = 0.5f * ItemTile::TILE_SIZE * floor->lossyScale().y;
            span.bottom = std::min(span.bottom, cam->WorldToScreenPoint({c.x, c.y - half, 0}).y);
            span.top = std::max(span.top, cam->WorldToScreenPoint({c.x, c.y + half, 0}).y);
            span.unliftedTop = std::max(span.unliftedTop, UnliftedPixels(c.y + half));
        }
        return span;
    }
    static float CentreY(const eng::Ref<TBUIButton>& b) {
        return eng::EventSystem::ScreenCenter(b->gameObject()).y;
    }
};

TEST_F(PlayBanner, TheHelperPanelMovesUpByTheBannerAndBackWhenItCloses) {
    // Without a banner first: where the panel and the tray belong.
    GamePlayManager* gpm = PlayAfterBanner(4, true);
    ASSERT_NE(gpm, nullptr);
    ASSERT_FALSE(QVRBannerArea::shown());
    ASSERT_NE(Lift(), nullptr);
    EXPECT_EQ(Lift()->lift(), 0);
    const float undo = CentreY(gpm->btnUndo), suggest = CentreY(gpm->btnSuggest),
                shuffle = CentreY(gpm->btnShuffle), tray = TrayPixels();
    EXPECT_NEAR(tray, TrayUnliftedPixels(), 0.5);
    ASSERT_TRUE(Config::isShowTut4);  // the hand waits on shuffle

    // The banner comes while the level is played: the panel glides up by its height.
    QVRGlobal::StartAds().CallAds("sb");
    ASSERT_TRUE(StepUntil([] { return QVRBannerArea::shown(); }, 1.5));
    const float h = QVRBannerArea::heightPixels();
    EXPECT_FLOAT_EQ(h, 150);
    EXPECT_NEAR(BannerRect().yMax(), h, 0.5);
    Step(0.1);
    EXPECT_GT(CentreY(gpm->btnSuggest), suggest + 1);  // on its way
    EXPECT_LT(CentreY(gpm->btnSuggest), suggest + h - 1);
    Step(0.3);
    EXPECT_NEAR(CentreY(gpm->btnUndo), undo + h, 0.5);
    EXPECT_NEAR(CentreY(gpm->btnSuggest), suggest + h, 0.5);
    EXPECT_NEAR(CentreY(gpm->btnShuffle), shuffle + h, 0.5);
    EXPECT_NEAR(TrayPixels(), tray + h, 0.5);  // the tray rose with the panel
    ASSERT_TRUE(gpm->handGuild);               // and the hand with its button
    EXPECT_NEAR(gpm->handGuild->transform()->position().y,
                gpm->btnShuffle->transform()->position().y, 0.5);

    // It closes: everything goes back.
    QVRGlobal::StartAds().CallAds("cb");
    Step(0.5);
    EXPECT_FALSE(QVRBannerArea::shown());
    EXPECT_NEAR(CentreY(gpm->btnUndo), undo, 0.5);
    EXPECT_NEAR(CentreY(gpm->btnSuggest), suggest, 0.5);
    EXPECT_NEAR(CentreY(gpm->btnShuffle), shuffle, 0.5);
    EXPECT_NEAR(TrayPixels(), tray, 0.5);
    EXPECT_NEAR(gpm->handGuild->transform()->position().y,
                gpm->btnShuffle->transform()->position().y, 0.5);
}

TEST_F(PlayBanner, ABannerUpAtTheStartLeavesTheTutorialsButtonFreeForATapOnItsCentre) {
    GamePlayManager* gpm = PlayAfterBanner(3);
    ASSERT_TRUE(Config::isShowTut3);
    const eng::Rect banner = BannerRect();
    // Already in place: no glide at the start of the scene.
    EXPECT_NEAR(Lift()->liftPixels(), QVRBannerArea::heightPixels(), 0.5);
    for (const auto* b : {&gpm->btnUndo, &gpm->btnSuggest, &gpm->btnShuffle})
        EXPECT_GE(Rect(*b).y, banner.yMax() - 0.5) << (*b)->gameObject()->name();
    Press(gpm->btnSuggest);  // through the pointer, at the button's centre
    EXPECT_FALSE(Config::isShowTut3);
    EXPECT_TRUE(Config::GetTut_3_Finished());
}

TEST_F(PlayBanner, TheMenusBottomButtonsRiseOnlyOverABannerPastTheirLowestEdge) {
    BootToLoadScene();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu" && MenuManager::instance; }, 3));
    Step(1.2);  // the entrance
    ASSERT_TRUE(QVRBannerArea::shown());
    MenuManager* menu = MenuManager::instance.get();
    eng::GameObject* bottom = eng::GameObject::Find("groupBottom");
    ASSERT_NE(bottom, nullptr);
    BannerLift* lift = bottom->GetComponent<BannerLift>();
    ASSERT_NE(lift, nullptr);
    // The standard 150 px stay under the chest's bar and the skin button's label.
    EXPECT_EQ(lift->lift(), 0);
    const float chest = CentreY(menu->btnChest), skin = CentreY(menu->btnSkin);

    // A placement of 120 dp (360 px) reaches past them: they rise by the difference.
    const int32_t param = QVRAdManager::QVRVelkAdManager::Get()->SearchAdParam("sb")->param;
    QVRBannerArea::SetPlacementHeight(param, "120", "Ad/Init/OPPO/banner");
    Step(0.5);
    EXPECT_NEAR(lift->lift(), 360 - 180, 0.5);
    EXPECT_NEAR(CentreY(menu->btnChest), chest + 180, 0.5);
    EXPECT_NEAR(CentreY(menu->btnSkin), skin + 180, 0.5);
    EXPECT_GE(Rect(menu->btnChest).y, 360);
    EXPECT_GE(Rect(menu->btnSkin).y, 360);
}

TEST_F(PlayBanner, TheEditorsBottomControlsRiseAboveATallBanner) {
    BootToLoadScene();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu" && MenuManager::instance; }, 3));
    eng::SceneManager::LoadScene("Editor");
    ASSERT_TRUE(StepUntil([] { return editor::EditorScreen::instance.get() != nullptr; }, 1));
    Step(0.3);
    ASSERT_TRUE(QVRBannerArea::shown());
    editor::EditorScreen* screen = editor::EditorScreen::instance.get();
    const int32_t param = QVRAdManager::QVRVelkAdManager::Get()->SearchAdParam("sb")->param;
    QVRBannerArea::SetPlacementHeight(param, "120", "Ad/Init/OPPO/banner");  // 360 px
    Step(0.5);
    const float banner = QVRBannerArea::heightPixels();
    ASSERT_GT(banner, 300);
    for (const auto* b : {&screen->btnMyLevels, &screen->btnPlaytest, &screen->btnShare,
                          &screen->btnMoveFloorDown, &screen->btnAddFloor})
        EXPECT_GE(Rect(*b).y, banner - 0.5) << (*b)->gameObject()->name();
}

struct ScreenCase {
    const char* what;
    int level;
    int width, height;
    float safeBottom, safeTop;  // insets, pixels
    /// The board is made smaller to stay under the top bar (none: as the level needs).
    std::optional<bool> shrinks;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.what;
}

class PlayBannerScreens : public PlayBanner, public ::testing::WithParamInterface<ScreenCase> {
  protected:
    ~PlayBannerScreens() override { eng::Screen::Reset(); }
};

TEST_P(PlayBannerScreens, TheTrayAndTheBoardStayClearOfThePanelAndTheTopBar) {
    const ScreenCase& c = GetParam();
    eng::Screen::Set(c.width, c.height);
    if (c.safeBottom > 0 || c.safeTop > 0)
        eng::Screen::SetSafeArea(
            {0, c.safeBottom, float(c.width), float(c.height) - c.safeBottom - c.safeTop});
    GamePlayManager* gpm = PlayAfterBanner(c.level);
    ASSERT_NE(gpm, nullptr);

    const float h = QVRBannerArea::heightPixels();
    EXPECT_NEAR(h, 50 * float(std::min(c.width, c.height)) / 360.0f, 0.5);
    // The panel rises by the part of the banner above the safe area's bottom edge.
    EXPECT_NEAR(Lift()->liftPixels(), h - c.safeBottom, 0.5);
    const eng::Rect banner = BannerRect();
    for (const auto* b : {&gpm->btnUndo, &gpm->btnSuggest, &gpm->btnShuffle})
        EXPECT_GE(Rect(*b).y, banner.yMax() - 0.5) << (*b)->gameObject()->name();

    // The tray by exactly as much, above the footer; the board above the tray.
    EXPECT_NEAR(TrayPixels(), TrayUnliftedPixels() + h - c.safeBottom, 0.5);
    const eng::Rect footer = gpm->bgFooter->rectTransform()->WorldRect();
    const eng::Rect trayRect = TrayRect();
    EXPECT_GE(trayRect.y, footer.yMax() - 0.5);
    const BoardSpan board = Board();
    EXPECT_GT(board.bottom, trayRect.yMax());
    // Under the top bar, or no higher than it reached without a banner.
    const float limit = eng::GameObject::Find("boardTopLimit")->rectTransform()->WorldRect().y;
    EXPECT_LE(board.top, std::max(limit, board.unliftedTop) + 0.5);
    auto* fit = eng::Camera::main()->gameObject()->GetComponent<BannerCameraFit>();
    ASSERT_NE(fit, nullptr);
    EXPECT_GE(fit->scale(), fit->minScale);
    if (c.shrinks) {
        EXPECT_EQ(fit->scale() < 1, *c.shrinks) << fit->scale();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PlayBannerScreens,
    ::testing::Values(ScreenCase{"a small board moves up", 3, 1080, 1920, 0, 0, false},
                      ScreenCase{"a tall board shrinks", 1000, 1080, 1920, 0, 0, true},
                      ScreenCase{"a tall phone with a gesture bar and a notch", 1000, 1080, 2400,
                                 60, 110, false},
                      ScreenCase{"a tablet", 40, 1536, 2048, 0, 0, std::nullopt}));

}  // namespace
