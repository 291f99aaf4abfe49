// The quit confirmation in the shared popup look, and the back key's answer that builds it over
// the current screen the first time a scene needs it.
#include "editor/editor_screen.h"
#include "engine/core/game_object.h"
#include "meta/quit_confirm.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "scenes/game/popup_kit.h"
#include "scenes/game/popups.h"

namespace game_scenes {

using game_ui::At;

namespace {
constexpr eng::Vec2 kCenter{0.5f, 0.5f};
constexpr eng::Vec2 kPanel{860, 780};
/// The two answers side by side along the bottom of the panel.
constexpr eng::Vec2 kAnswerSize{340, 160};
constexpr float kAnswerX = 190;
constexpr float kAnswerY = -210;
}  // namespace

QuitConfirm* CreateQuitConfirm(eng::Transform* parent) {
    game_ui::PopupShell s = game_ui::CreatePopupShell("QuitConfirm", parent, kPanel, "Quit game?");
    eng::Transform* p = s.panel->transform();
    game_ui::AddIcon("picture", p, "ui/icon_home", 170, {0, 150});
    game_ui::CreateText("txtContent", p, At(kCenter, {0, -20}, {740, 150}),
                        "Do you want to leave?\nYour progress is saved.", 46, game_ui::kTextDark);
    TBUIButton* stay =
        game_ui::CreateLabelButton("btnStay", p, At(kCenter, {-kAnswerX, kAnswerY}, kAnswerSize),
                                   "ui/btn_wide_green", "Stay", 58);
    TBUIButton* quit =
        game_ui::CreateLabelButton("btnQuit", p, At(kCenter, {kAnswerX, kAnswerY}, kAnswerSize),
                                   "ui/btn_wide_red", "Quit", 58);
    eng::GameObject* lock = game_ui::CreateLockGroup(s.root->transform());

    auto* confirm = s.root->AddComponent<QuitConfirm>();
    confirm->popup = s.panelView;
    confirm->btnStay = stay;
    confirm->btnQuit = quit;
    confirm->lockGroup = lock;
    s.root->SetActive(false);
    return confirm;
}

void ToggleQuitConfirm() {
    // The level editor answers the back key itself (its popup, or the menu after asking to keep
    // its work), on the desktop and in a page alike.
    if (editor::EditorScreen::instance) return;
    if (QuitConfirm* up = QuitConfirm::instance.get()) {
        up->Toggle();
        return;
    }
    QuitConfirm* confirm = nullptr;
    {
        // Its own canvas above every other (the ad layer's placeholders too), in the current
        // scene: the question goes with the screen it was asked over.
        eng::BuildScope scope;
        eng::GameObject* canvas = game_ui::CreateCanvas("QuitConfirmCanvas", kQuitConfirmOrder);
        confirm = CreateQuitConfirm(canvas->transform());
    }
    confirm->Open();
}

}  // namespace game_scenes
