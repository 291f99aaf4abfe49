// A playtest's part of the play screen (the level held in memory, the "Edit" button) and the
// shared level's screen "SharedLevel".
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/template.h"
#include "engine/ui/text.h"
#include "flow/game_play_manager.h"
#include "flow/playtest.h"
#include "flow/playtest_screens.h"
#include "meta/tb_ui_button.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/level_template.h"
#include "scenes/game/popup_kit.h"
#include "scenes/game/title_art.h"
#include "scenes/game/ui_build.h"

namespace game_scenes {

using game_ui::At;

namespace {
// Anchor in the middle of the parent, so offsets count from there, with positive y going up.
constexpr eng::Vec2 kCenter{0.5f, 0.5f};
constexpr eng::Vec2 kWideButton{560, 170};
}  // namespace

// Call it after the controller has its button references, as BuildPlay does by running HandOver
// first: with btnWatchVideo still null the level is set up but no "Edit" button is made. Outside a
// playtest, or with no level held, the controller is left untouched.
void AddPlaytest(GamePlayManager* gpm) {
    const std::shared_ptr<const LevelFile> level = playtest::Level();
    if (!playtest::Active() || !level) return;
    gpm->isTest = true;
    gpm->level = playtest::kPlayLevel;
    // The lambda captures the shared pointer by value, so the level data lives as long as the
    // template does and the tree can be built from it after this function returns.
    gpm->testLevel = eng::Template(
        [level](eng::Transform* parent) { return BuildLevelTree(*level, parent); }, "Playtest");

    // "Edit" takes the wheel's corner, which a playtest leaves out.
    if (!gpm->btnWatchVideo) return;
    const eng::RectTransform* corner = gpm->btnWatchVideo->gameObject()->rectTransform();
    // Copying the wheel button's parent, anchors, pivot, position and size keeps "Edit" in that
    // corner if the top bar's layout constants change.
    TBUIButton* edit = game_ui::CreateButton(
        "btnEdit", corner->parent(),
        game_ui::RectLayout{corner->anchorMin, corner->anchorMax, corner->pivot,
                            corner->anchoredPosition, corner->sizeDelta},
        "ui/btn_round_yellow", "Edit", 40);
    edit->gameObject()->AddComponent<PlaytestEditButton>()->button = edit;
}

void BuildSharedLevel() {
    CreateCameraAndBackground();
    eng::GameObject* canvas = game_ui::CreateCanvas("Canvas");
    eng::Transform* root = canvas->transform();
    eng::Transform* safe = game_ui::CreateSafeArea(root)->transform();
    CreateFruitRow(safe, 620, 170, {3, 7, 5});
    game_ui::CreateOutlinedText("txtTitle", safe, At(kCenter, {0, 380}, {1000, 180}),
                                "Shared level", 110, kLogo, kLogoOutline, 6);
    eng::Text* result = game_ui::CreateText("txtResult", safe, At(kCenter, {0, 170}, {960, 120}),
                                            "", 72, game_ui::kTextDark);
    eng::Text* info = game_ui::CreateText("txtInfo", safe, At(kCenter, {0, 60}, {960, 90}), "", 44,
                                          game_ui::kTextDark);
    // The three buttons step down by 210 units; at 170 high that leaves gaps of 40. The lowest
    // ends at -580 - 85 = -665, inside the canvas's half height of 960.
    TBUIButton* again =
        game_ui::CreateLabelButton("btnPlayAgain", safe, At(kCenter, {0, -160}, kWideButton),
                                   "ui/btn_wide_green", "Play again", 58, "ui/icon_replay");
    TBUIButton* edit = game_ui::CreateLabelButton(
        "btnEdit", safe, At(kCenter, {0, -370}, kWideButton), "ui/btn_wide_yellow", "Edit", 58);
    TBUIButton* menu =
        game_ui::CreateLabelButton("btnMenu", safe, At(kCenter, {0, -580}, kWideButton),
                                   "ui/btn_wide_blue", "Menu", 58, "ui/icon_home");

    // The references are assigned only after AddComponent returns, so the component's constructor
    // can't use them.
    auto* screen = canvas->AddComponent<SharedLevelScreen>();
    screen->txtResult = result;
    screen->txtInfo = info;
    screen->btnPlayAgain = again;
    screen->btnEdit = edit;
    screen->btnMenu = menu;
}

}  // namespace game_scenes
