// The scenes' dressing as a player's screen shows it: the art files found, the tile picture over
// the whole cell with the covered look drawn over it, the game font on every text, the scaler
// switch on every canvas, and the screen fitting of the play scene on tall and wide screens.
#include <algorithm>

#include "core/star_group.h"
#include "engine/core/screen.h"
#include "engine/render/render_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/tb_canvas_scaler.h"
#include "scene_names.h"
#include "scenes/game/ui_build.h"
#include "scenes/game_fixture.h"

namespace {

class SceneArt : public GameFixture {
  protected:
    /// Every component of type T in the active scene, inactive objects included.
    template <class T>
    static std::vector<T*> InScene() {
        std::vector<T*> out;
        for (eng::GameObject* root : eng::SceneManager::GetActiveScene()->GetRootGameObjects())
            for (T* c : root->GetComponentsInChildren<T>(true)) out.push_back(c);
        return out;
    }
    static eng::SpriteRenderer* Background() {
        // The world background is named "bg": the skin shop puts a new skin on it by that name.
        eng::GameObject* go = eng::GameObject::Find("bg");
        return go ? go->GetComponent<eng::SpriteRenderer>() : nullptr;
    }
    /// The main camera's view (world units).
    static eng::Rect View() {
        eng::Camera* cam = eng::Camera::main();
        const float h = cam->orthographicSize, w = h * cam->aspect();
        const eng::Vec3 c = cam->transform()->position();
        return {c.x - w, c.y - h, 2 * w, 2 * h};
    }
    static bool Covers(const eng::Rect& outer, const eng::Rect& inner) {
        return outer.x <= inner.x && outer.y <= inner.y && outer.xMax() >= inner.xMax() &&
               outer.yMax() >= inner.yMax();
    }
    /// The scene's texts in the game font and its canvases with the scaler switch.
    void ExpectFontAndScalers(const std::string& scene) {
        for (eng::Text* t : InScene<eng::Text>())
            EXPECT_EQ(t->font, game_ui::kFont) << scene << ": " << t->name();
        const auto canvases = InScene<eng::Canvas>();
        EXPECT_FALSE(canvases.empty()) << scene;
        for (eng::Canvas* c : canvases) {
            auto* scaler = c->GetComponent<eng::CanvasScaler>();
            ASSERT_NE(scaler, nullptr) << scene << ": " << c->name();
            EXPECT_EQ(scaler->referenceResolution, (eng::Vec2{1080, 1920}));
            EXPECT_NE(c->GetComponent<TBCanvasScaler>(), nullptr) << scene << ": " << c->name();
        }
        ASSERT_NE(Background(), nullptr) << scene;
        EXPECT_NE(Background()->sprite, nullptr) << scene;
        EXPECT_TRUE(Covers(Background()->WorldBounds(), View())) << scene;
    }
};

TEST_F(SceneArt, EveryScreenFindsItsArtAndUsesTheGameFont) {
    BootToLoadScene();
    ExpectFontAndScalers("LoadScene");
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu" && MenuManager::instance; }, 3));
    runner.Frames(1);
    ExpectFontAndScalers("Menu");
    EXPECT_NE(MenuManager::instance->btnPlay->gameObject()->GetComponent<eng::Image>()->sprite,
              nullptr);

    eng::Prefs::SetInt("CURR_LEVEL", 6);
    eng::SceneManager::LoadScene("Play");
    ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PLAYING; }, 5));
    ExpectFontAndScalers("Play");
    EXPECT_EQ(LogCount(eng::LogLevel::Error, "Resources:"), 0) << "an art file is missing";

    GamePlayManager* gpm = GamePlayManager::instance.get();
    for (TBUIButton* b : {gpm->btnPause.get(), gpm->btnUndo.get(), gpm->btnSuggest.get(),
                          gpm->btnShuffle.get(), gpm->btnWatchVideo.get(), gpm->btnPigBank.get()})
        EXPECT_NE(b->gameObject()->GetComponent<eng::Image>()->sprite, nullptr) << b->name();
    EXPECT_NE(gpm->starGroup->spriteStar_Dark, nullptr);
    eng::Image* bar = gpm->starGroup->imgProgress.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->sprite, nullptr);
    EXPECT_EQ(bar->type, eng::Image::Type::Filled);
    EXPECT_EQ(bar->fillMethod, eng::Image::FillMethod::Horizontal);

    // The tray strip: seven cells 1.2 world units apart.
    auto* tray = GameLevelManager::instance->slotBG->GetComponent<eng::SpriteRenderer>();
    EXPECT_NE(tray->sprite, nullptr);
    EXPECT_EQ(tray->Size(), (eng::Vec2{8.6f, 1.5f}));
}

TEST_F(SceneArt, TilePictureFillsTheCellAndACoveredTileIsDarkenedOverIt) {
    eng::Prefs::SetInt("CURR_LEVEL", 7);  // a shipped level of several floors
    StartPlaying();
    const auto tiles = GameLevelManager::instance->GatherBoardTiles();
    auto covered = std::find_if(tiles.begin(), tiles.end(), [](const auto& t) {
        return t && t->shadow && t->shadow->gameObject()->activeInHierarchy();
    });
    ASSERT_NE(covered, tiles.end()) << "level 7 has tiles under others";
    ItemTile* tile = covered->get();
    EXPECT_EQ(tile->icon->Size(), (eng::Vec2{ItemTile::TILE_SIZE, ItemTile::TILE_SIZE}));
    EXPECT_NE(tile->icon->sprite, nullptr);
    EXPECT_EQ(tile->bg->sprite, nullptr);
    EXPECT_EQ(tile->bg->color.a, 0.0f) << "the picture carries the face";
    EXPECT_NE(tile->shadow->sprite, nullptr);
    EXPECT_NEAR(tile->shadow->color.a, 0.45f, 0.01f);

    const auto order = eng::RenderList::Collect();
    const auto at = [&](const eng::SpriteRenderer* r) {
        return std::find(order.begin(), order.end(), r) - order.begin();
    };
    ASSERT_LT(at(tile->shadow.get()), std::ssize(order));
    EXPECT_GT(at(tile->shadow.get()), at(tile->icon.get()));
    EXPECT_LT(at(Background()), at(tile->bg.get())) << "the background is below the board";
}

struct ScreenCase {
    const char* name;
    int width, height;      // pixels
    eng::Rect safe;         // pixels
    float cameraSize;       // world units
    float match;            // 0 width, 1 height
    float backgroundScale;  // uniform
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class SceneFit : public SceneArt, public ::testing::WithParamInterface<ScreenCase> {};

// The board keeps its width on every screen, the background covers the view, the canvases
// switch their match value, and the HUD panel follows the safe area.
TEST_P(SceneFit, PlaySceneFitsTheScreen) {
    const ScreenCase& c = GetParam();
    BootToLoadScene();
    eng::Screen::Set(c.width, c.height);
    eng::Screen::SetSafeArea(c.safe);
    eng::Prefs::SetInt("CURR_LEVEL", 6);
    eng::SceneManager::LoadScene("Play");
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Play" && GamePlayManager::instance; }));
    runner.Frames(2);

    EXPECT_NEAR(eng::Camera::main()->orthographicSize, c.cameraSize, 0.01f);
    EXPECT_NEAR(View().width, 12.42f, 0.01f) << "the board's width fits";
    EXPECT_NEAR(Background()->transform()->localScale().x, c.backgroundScale, 0.01f);
    EXPECT_TRUE(Covers(Background()->WorldBounds(), View()));
    for (eng::Canvas* canvas : InScene<eng::Canvas>())
        EXPECT_EQ(canvas->GetComponent<eng::CanvasScaler>()->matchWidthOrHeight, c.match);

    eng::GameObject* safe = eng::GameObject::Find("Canvas/SafeArea");
    ASSERT_NE(safe, nullptr);
    const eng::RectTransform* rt = safe->rectTransform();
    EXPECT_NEAR(rt->anchorMin.y, c.safe.y / float(c.height), 1e-4f);
    EXPECT_NEAR(rt->anchorMax.y, c.safe.yMax() / float(c.height), 1e-4f);
    EXPECT_EQ(GamePlayManager::instance->btnUndo->transform()->parent()->parent(),
              safe->transform());

    // The tray sits just above the footer: where the 9:16 layout puts it, clear of the footer
    // on other screens.
    runner.Seconds(0.1);  // the controller reads the tray marker again after 0.02 s
    const float trayY = GameLevelManager::instance->slotBG->transform()->parent()->position().y;
    const float scale = InScene<eng::Canvas>().front()->scaleFactor();  // pixels per canvas unit
    const float footerTop =
        eng::Camera::main()->ScreenToWorldPoint({0, c.safe.y + 280 * scale, 0}).y;
    const float trayHalf = 0.75f;  // world units
    EXPECT_GT(trayY - trayHalf, footerTop);
    EXPECT_LT(trayY - trayHalf, footerTop + 0.5f) << "the tray stays by the footer";
    if (c.width * 16 == c.height * 9) {
        EXPECT_NEAR(trayY, game_scenes::kTrayMarkerY, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SceneFit,
    ::testing::Values(ScreenCase{"Phone", 1080, 1920, {0, 0, 1080, 1920}, 11.04f, 0, 1},
                      ScreenCase{"TallPhoneWithNotch",
                                 1080,
                                 2340,
                                 {0, 60, 1080, 2160},
                                 11.04f * 0.5625f * 2340 / 1080,
                                 0,
                                 1},
                      ScreenCase{"Tablet",
                                 1536,
                                 2048,
                                 {0, 0, 1536, 2048},
                                 11.04f * 0.5625f * 2048 / 1536,
                                 1,
                                 0.75f / 0.5625f + 0.05f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
