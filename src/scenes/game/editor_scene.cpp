// The "Editor" scene: the level editor's top bar (back, the level's name, undo), the tile count
// with its mark and the kinds, the live difficulty, the grid of the current floor over the floors
// below, the floor controls, the bottom row (My levels, Save, Paste, Share, Play), the
// keep-your-work question, the My levels popup with its rename keys, the toasts, and the
// controller wired to all of them. Layout in canvas units of 1080×1920.
#include <cstring>
#include <string>

#include "editor/editor_popup.h"
#include "editor/editor_screen.h"
#include "editor/my_levels_popup.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/banner_lift.h"
#include "flow/playtest.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/popup_kit.h"
#include "scenes/game/popups.h"
#include "scenes/game/title_art.h"
#include "scenes/game/ui_build.h"

namespace game_scenes {

using game_ui::At;
using game_ui::RectLayout;

namespace {

// Builds the level editor's scene from code and hands the pieces to one EditorScreen component.
// BuildEditor creates the canvas first, then a safe-area HUD holding the bars, the grid and the
// bottom controls, while the popups and the toast layer hang directly on the canvas. The helpers
// build one part each and store pointers to the widgets in the screen or in the popup they return,
// so input and state changes are handled by those components and not here. Later siblings draw
// over earlier ones, so the creation order is also the drawing order. RegisterEditor ties the
// builder to its scene name.
constexpr eng::Vec2 kTopLeft{0, 1}, kTopCenter{0.5f, 1}, kTopRight{1, 1};
constexpr eng::Vec2 kBottomCenter{0.5f, 0};
constexpr eng::Vec2 kCenter{0.5f, 0.5f};

/// The top bar's round buttons: size and centre from the top corners, as on the menu.
constexpr float kCornerButton = 140;
// Measured from the top-left corner with y pointing up, so the 140-unit button covers 25 to 165
// units in from both edges. The right-hand button negates x and keeps y.
constexpr eng::Vec2 kCornerInset{95, -95};
/// The tile count, its mark and the kinds, in one row under the top bar.
constexpr float kCountsY = -245;
/// The live difficulty's two lines.
constexpr float kRateY = -360;
/// The grid: cells this far apart, centred this far below the top.
constexpr float kCellSpacing = 64;
// Smaller than the spacing, which leaves a 4-unit gap between neighbouring cells.
constexpr float kCellSize = 60;
constexpr float kGridY = -930;
/// The floor controls' two rows and the bottom row (from the bottom edge).
constexpr float kFloorRowY = 330;
// With 112-unit buttons the rows cover 19 to 131, 144 to 256 and 274 to 386 units above the bottom
// edge. Moving one row means checking the 13 and 18 units of air between them.
constexpr float kFloorRow2Y = 200;
constexpr float kBottomRowY = 75;
constexpr float kRowButtonHeight = 112;

constexpr eng::Color kMarkRed{0.85f, 0.12f, 0.1f, 1};

/// A small round button with a sign on it ("+", "<").
TBUIButton* SignButton(const std::string& name, eng::Transform* parent, const RectLayout& layout,
                       const std::string& sprite, const std::string& sign) {
    return game_ui::CreateButton(name, parent, layout, sprite, sign, 56);
}

/// The grid of the current floor's cells over a light panel, with the floors below under them.
void CreateGrid(eng::Transform* hud, editor::EditorScreen* screen) {
    // The extra half cell is room for a floor shifted by half a step, and the 24 units are a
    // 12-unit margin on either side. The sum follows kGridSide, so a larger grid also widens the
    // panel.
    const float side = kCellSpacing * (float(editor::kGridSide) + 0.5f) + 24;
    eng::Image* frame =
        game_ui::CreateSprite("editorGrid", hud, At(kTopCenter, {0, kGridY}, {side, side}),
                              "ui/panel_inner", {1, 1, 1, 0.55f}, true);
    eng::Transform* f = frame->transform();
    // Both layers' origins sit on the grid's middle cell (0, 0) of an unshifted floor; the
    // half-cell offsets move them by half a cell up and right, so the panel leaves room there.
    const eng::Vec2 origin{-kCellSpacing / 4, -kCellSpacing / 4};
    // Made before the current floor's rect, so the floors below draw under the cells being edited.
    // Both start at the same origin, a quarter cell (16 units) down and left: unshifted content
    // sits 16 units off centre one way, and a half-cell shift of 32 puts it 16 units off the other
    // way.
    eng::GameObject* below =
        game_ui::CreateRect("belowFloors", f, At(kCenter, origin, {side, side}));
    eng::GameObject* layerRoot =
        game_ui::CreateRect("currentFloorRoot", f, At(kCenter, origin, {side, side}));
    // The quarter-cell offset stays on the outer rect, so this layer's own position starts at
    // zero. Its cells are placed relative to it and move along with it.
    eng::GameObject* layer = game_ui::CreateRect("currentFloor", layerRoot->transform(),
                                                 At(kCenter, {0, 0}, {side, side}));
    // Presses between the cells land on the layer (nothing is painted there).
    layer->AddComponent<editor::EditorGridInput>();

    // Sized up front because the loop writes by index instead of appending. This relies on
    // kGridMin to kGridMax spanning exactly kGridSide values; a wider range would write past the
    // end.
    screen->cells.resize(size_t(editor::kGridSide * editor::kGridSide));
    for (int y = editor::kGridMin; y <= editor::kGridMax; ++y)
        for (int x = editor::kGridMin; x <= editor::kGridMax; ++x) {
            // Cell coordinates are signed steps from the middle, so cell (2, -1) lands at (128,
            // -64) on the layer. Every cell starts with the empty look.
            eng::Image* cell = game_ui::CreateImage(
                "EditorCell_" + std::to_string(x) + "_" + std::to_string(y), layer->transform(),
                At(kCenter, {float(x) * kCellSpacing, float(y) * kCellSpacing},
                   {kCellSize, kCellSize}),
                {1, 1, 1, editor::EditorScreen::kEmptyAlpha}, true);
            auto* c = cell->gameObject()->AddComponent<editor::EditorCell>();
            c->x = x;
            c->y = y;
            // Row by row from the bottom-left: the cell at (kGridMin, kGridMin) has index 0, its
            // right neighbour 1, and the cell above it kGridSide. Code that reads `cells` has to
            // use the same formula.
            screen->cells[size_t((x - editor::kGridMin) +
                                 (y - editor::kGridMin) * editor::kGridSide)] = cell;
        }
    screen->cellLayer = layer->rectTransform();
    screen->belowLayer = below->rectTransform();
    // Passed on so the screen works with the same spacing as the cells built here, instead of
    // keeping a second copy of the number.
    screen->cellSpacing = kCellSpacing;
    screen->tileSprite = eng::Resources::LoadSprite("Skin/0/face");
}

/// The question asked before unsaved work is left: Keep (save, then go on), Discard, or the
/// close button (stay).
editor::KeepWorkPopup* CreateKeepPopup(eng::Transform* root) {
    game_ui::PopupShell s =
        game_ui::CreatePopupShell("KeepWork", root, {860, 720}, "Keep your level?");
    eng::Transform* p = s.panel->transform();
    auto* keep = s.root->AddComponent<editor::KeepWorkPopup>();
    game_ui::CreateText("txtContent", p, At(kCenter, {0, 60}, {740, 200}),
                        "Your level has changes.\nSave them in My levels?", 46, game_ui::kTextDark);
    // At 190 units either side of the centre, two 340-unit buttons leave a 40-unit gap between
    // them.
    keep->btnKeep = game_ui::CreateLabelButton("btnKeep", p, At(kCenter, {-190, -180}, {340, 150}),
                                               "ui/btn_wide_green", "Keep", 56);
    keep->btnDiscard = game_ui::CreateLabelButton(
        "btnDiscard", p, At(kCenter, {190, -180}, {340, 150}), "ui/btn_wide_red", "Discard", 56);
    TBUIButton* close = game_ui::CreateCloseButton(p);
    // CreateCloseButton chooses the object's name itself, so it is renamed to set this close
    // button apart from the one in My levels.
    close->gameObject()->SetName("btnKeepClose");
    keep->btnKeepClose = close;
    // Hung on the popup's root after the panel, not inside it, so it comes later in drawing order
    // than the panel and its buttons.
    keep->lockGroup = game_ui::CreateLockGroup(s.root->transform());
    keep->popup = s.panelView;
    // Hidden until the question is asked. The component's fields are filled before this, and the
    // returned pointer stays valid while the object is inactive.
    s.root->SetActive(false);
    return keep;
}

/// My levels: the page of rows, the page buttons, "New level", and the rename panel with its keys.
editor::MyLevelsPopup* CreateMyLevelsPopup(eng::Transform* root) {
    game_ui::PopupShell s =
        game_ui::CreatePopupShell("MyLevelsPopup", root, {980, 1400}, "My levels");
    eng::Transform* p = s.panel->transform();
    auto* popup = s.root->AddComponent<editor::MyLevelsPopup>();

    for (int i = 0; i < editor::MyLevelsPopup::kRowsPerPage; ++i) {
        // Rows are 150 high and 175 apart, leaving 25 units between them. Row 4 ends 1005 units
        // below the panel's top and the page buttons begin at 1085, so a sixth row would run into
        // them.
        const float y = -230 - float(i) * 175;
        eng::Image* bg =
            game_ui::CreateSprite("MyLevel_" + std::to_string(i), p,
                                  At(kTopCenter, {0, y}, {900, 150}), "ui/panel_inner");
        eng::Transform* r = bg->transform();
        editor::MyLevelsPopup::Row row;
        row.root = bg->gameObject();
        // Across the 900-unit row, the name covers -430 to -130, Open -120 to 60, Rename 65 to 255
        // and Delete 260 to 440. Widening one of them means moving its neighbours.
        row.txtName = game_ui::CreateText("txtName", r, At(kCenter, {-280, 0}, {300, 120}), "", 40,
                                          game_ui::kTextDark);
        row.btnOpen = game_ui::CreateLabelButton("btnOpen", r, At(kCenter, {-30, 0}, {180, 112}),
                                                 "ui/btn_wide_green", "Open", 40);
        row.btnRename = game_ui::CreateLabelButton(
            "btnRename", r, At(kCenter, {160, 0}, {190, 112}), "ui/btn_wide_blue", "Rename", 38);
        row.btnDelete = game_ui::CreateLabelButton(
            "btnDelete", r, At(kCenter, {350, 0}, {180, 112}), "ui/btn_wide_red", "Delete", 38);
        // Keeps the button's own text at hand so the popup can reword it. The lookup goes by name,
        // so it depends on CreateLabelButton calling its text child "label".
        row.txtDelete =
            row.btnDelete->transform()->Find("label")->gameObject()->GetComponent<eng::Text>();
        popup->rows.push_back(row);
    }
    popup->txtEmpty = game_ui::CreateText("txtEmpty", p, At(kCenter, {0, 200}, {800, 200}),
                                          "No saved levels yet.\nSave one from the editor.", 46,
                                          game_ui::kTextDark);
    popup->btnPrev = SignButton("btnPrev", p, At(kBottomCenter, {-260, 260}, {110, 110}),
                                "ui/btn_round_blue", "<");
    popup->txtPage = game_ui::CreateText("txtPage", p, At(kBottomCenter, {0, 260}, {300, 100}),
                                         "1/1", 48, game_ui::kTextDark);
    popup->btnNext = SignButton("btnNext", p, At(kBottomCenter, {260, 260}, {110, 110}),
                                "ui/btn_round_blue", ">");
    popup->btnNew = game_ui::CreateLabelButton("btnNew", p, At(kBottomCenter, {0, 120}, {420, 130}),
                                               "ui/btn_wide_orange", "New level", 50);

    // The rename panel covers the list while a name is typed.
    eng::Image* panel = game_ui::CreateSprite("renamePanel", p, game_ui::Stretched(),
                                              "ui/panel_popup", eng::Color::White(), true);
    eng::Transform* rp = panel->transform();
    game_ui::CreateText("txtRenameTitle", rp, At(kTopCenter, {0, -120}, {800, 90}), "New name", 54,
                        game_ui::kTextDark);
    game_ui::CreateSprite("renameField", rp, At(kTopCenter, {0, -240}, {840, 120}),
                          "ui/panel_inner");
    popup->txtRename = game_ui::CreateText("txtRename", rp, At(kTopCenter, {0, -240}, {820, 110}),
                                           "_", 50, game_ui::kTextDark);
    // A zero-terminated list with one key per character, so adding a character there adds a key
    // here.
    const char* keys = editor::MyLevelsPopup::kKeys;
    constexpr int kPerRow = 9;
    constexpr float kKey = 88, kKeyStep = 96;
    for (int i = 0; keys[i] != '\0'; ++i) {
        const char letter = keys[i];
        const bool space = letter == ' ';
        const std::string name = space ? "Key_Space" : std::string("Key_") + letter;
        const int col = i % kPerRow, line = i / kPerRow;
        RectLayout at =
            At(kTopCenter,
               {(float(col) - (kPerRow - 1) / 2.0f) * kKeyStep, -400 - float(line) * kKeyStep},
               {kKey, kKey});
        // The space key leaves the raster for a wide place on the fifth line, beside Del. The
        // other characters must therefore fit in four lines, 36 keys. A space in the middle of the
        // list would leave a hole, since the index still advances.
        if (space) at = At(kTopCenter, {-150, -400 - 4 * kKeyStep}, {380, kKey + 24});
        // The space key is appended like the others, so `keys[i]` stays the button for character i
        // of kKeys.
        popup->keys.push_back(
            game_ui::CreateButton(name, rp, at, space ? "ui/btn_wide_grey" : "ui/btn_round_yellow",
                                  space ? "Space" : std::string(1, letter), 44));
    }
    popup->btnKeyBack = game_ui::CreateLabelButton(
        "btnKeyBack", rp, At(kTopCenter, {230, -400 - 4 * kKeyStep}, {260, kKey + 24}),
        "ui/btn_wide_grey", "Del", 44);
    popup->btnRenameOk =
        game_ui::CreateLabelButton("btnRenameOk", rp, At(kBottomCenter, {190, 130}, {320, 140}),
                                   "ui/btn_wide_green", "OK", 52);
    popup->btnRenameCancel = game_ui::CreateLabelButton("btnRenameCancel", rp,
                                                        At(kBottomCenter, {-190, 130}, {320, 140}),
                                                        "ui/btn_wide_red", "Cancel", 52);
    // The panel stretches over the whole popup and was made after the list, so showing this one
    // object covers the rows and page buttons, and hiding it brings them back.
    popup->renamePanel = panel->gameObject();
    panel->gameObject()->SetActive(false);

    // Made after the rename panel, so it is drawn above it and stays visible while a name is
    // typed.
    popup->btnClose = game_ui::CreateCloseButton(p);
    popup->lockGroup = game_ui::CreateLockGroup(s.root->transform());
    popup->popup = s.panelView;
    s.root->SetActive(false);
    return popup;
}

}  // namespace

// Run by the scene manager each time the "Editor" scene is built. The screen component is created
// before the widgets because the later steps store their pointers in it.
void BuildEditor() {
    CreateCameraAndBackground();
    eng::GameObject* canvas = game_ui::CreateCanvas("Canvas");
    eng::Transform* root = canvas->transform();
    eng::Transform* hud = game_ui::CreateSafeArea(root)->transform();

    auto* screen = eng::GameObject::Create("EditorScreen")->AddComponent<editor::EditorScreen>();

    // ---- Top bar: back, the level's name, undo ----------------------------------------------
    const eng::Vec2 corner{kCornerButton, kCornerButton};
    screen->btnBack = game_ui::CreateIconButton("btnBack", hud, At(kTopLeft, kCornerInset, corner),
                                                "ui/btn_round_blue", "ui/icon_home", 0.6f);
    game_ui::CreateSprite("namePanel", hud, At(kTopCenter, {0, kCornerInset.y}, {600, 120}),
                          "ui/panel_inner");
    screen->txtName =
        game_ui::CreateText("txtName", hud, At(kTopCenter, {0, kCornerInset.y}, {570, 110}),
                            "New level", 50, game_ui::kTextDark);
    screen->btnUndo = game_ui::CreateIconButton(
        "btnUndo", hud, At(kTopRight, {-kCornerInset.x, kCornerInset.y}, corner),
        "ui/btn_round_orange", "ui/icon_undo", 0.6f);

    // ---- Tile count and its mark, kinds -------------------------------------------------------
    screen->txtTiles =
        game_ui::CreateText("txtTiles", hud, At(kTopLeft, {150, kCountsY}, {260, 90}), "Tiles: 0",
                            50, game_ui::kTextDark);
    // At 1080 units wide the row is tight: the count ends at 280, the mark covers 285 to 615, and
    // the kinds group starts at 635. The two halves hang from opposite corners, so a narrower safe
    // area brings them closer together.
    eng::Image* mark = game_ui::CreateImage(
        "markTiles", hud, At(kTopLeft, {450, kCountsY}, {330, 70}), kMarkRed, false);
    game_ui::CreateText("txtMark", mark->transform(), game_ui::Stretched(), "Not a multiple of 3",
                        30);
    // The caption is a child of the red bar, so switching this one object shows or hides both.
    screen->markTiles = mark->gameObject();
    game_ui::CreateText("txtKindsLabel", hud, At(kTopRight, {-365, kCountsY}, {160, 90}), "Kinds",
                        46, game_ui::kTextDark);
    screen->btnKindsLess = SignButton(
        "btnKindsLess", hud, At(kTopRight, {-235, kCountsY}, {96, 96}), "ui/btn_round_blue", "-");
    screen->txtKinds = game_ui::CreateText(
        "txtKinds", hud, At(kTopRight, {-145, kCountsY}, {84, 90}), "4", 46, game_ui::kTextDark);
    screen->btnKindsMore = SignButton("btnKindsMore", hud, At(kTopRight, {-55, kCountsY}, {96, 96}),
                                      "ui/btn_round_blue", "+");

    // ---- The live difficulty ------------------------------------------------------------------
    game_ui::CreateSprite("ratePanel", hud, At(kTopCenter, {0, kRateY}, {1000, 130}),
                          "ui/panel_inner");
    screen->txtWinRate = game_ui::CreateText(
        "txtWinRate", hud, At(kTopCenter, {0, kRateY}, {980, 124}), "", 40, game_ui::kTextDark);

    // Placed on the HUD and not in the bottom group, so the grid keeps its place when a banner
    // lifts the controls.
    CreateGrid(hud, screen);

    // ---- The controls along the bottom, moved up by an ad banner that reaches past them ------
    eng::GameObject* group = game_ui::CreateRect("groupBottom", hud, game_ui::Stretched());
    // The free space under the bottom row: 75 - 112 / 2 = 19 units. It is derived from the row
    // constants so that it follows a change to the layout.
    group->AddComponent<BannerLift>()->clearance = kBottomRowY - kRowButtonHeight / 2;
    eng::Transform* bottom = group->transform();

    // ---- Floors: choose, add, remove; move and shift the current one ---------------------------
    screen->btnFloorDown =
        SignButton("btnFloorDown", bottom, At(kBottomCenter, {-450, kFloorRowY}, {110, 110}),
                   "ui/btn_round_blue", "<");
    screen->txtFloor =
        game_ui::CreateText("txtFloor", bottom, At(kBottomCenter, {-270, kFloorRowY}, {240, 100}),
                            "Floor 1/1", 46, game_ui::kTextDark);
    screen->btnFloorUp =
        SignButton("btnFloorUp", bottom, At(kBottomCenter, {-90, kFloorRowY}, {110, 110}),
                   "ui/btn_round_blue", ">");
    screen->btnAddFloor = game_ui::CreateLabelButton(
        "btnAddFloor", bottom, At(kBottomCenter, {140, kFloorRowY}, {250, kRowButtonHeight}),
        "ui/btn_wide_green", "+ Floor", 42);
    screen->btnRemoveFloor = game_ui::CreateLabelButton(
        "btnRemoveFloor", bottom, At(kBottomCenter, {400, kFloorRowY}, {250, kRowButtonHeight}),
        "ui/btn_wide_red", "- Floor", 42);

    screen->btnMoveFloorDown = game_ui::CreateLabelButton(
        "btnMoveFloorDown", bottom, At(kBottomCenter, {-400, kFloorRow2Y}, {250, kRowButtonHeight}),
        "ui/btn_wide_purple", "Lower", 42);
    screen->btnMoveFloorUp = game_ui::CreateLabelButton(
        "btnMoveFloorUp", bottom, At(kBottomCenter, {-140, kFloorRow2Y}, {250, kRowButtonHeight}),
        "ui/btn_wide_purple", "Raise", 42);
    screen->btnHalfX = game_ui::CreateLabelButton(
        "btnHalfX", bottom, At(kBottomCenter, {140, kFloorRow2Y}, {250, kRowButtonHeight}),
        "ui/btn_wide_yellow", "Half X: off", 36);
    screen->btnHalfY = game_ui::CreateLabelButton(
        "btnHalfY", bottom, At(kBottomCenter, {400, kFloorRow2Y}, {250, kRowButtonHeight}),
        "ui/btn_wide_yellow", "Half Y: off", 36);
    // The two half-step labels show a state ("off" at the start), so their texts are kept as well
    // as the buttons. Like the Delete label, they are found by the child name "label".
    screen->txtHalfX =
        screen->btnHalfX->transform()->Find("label")->gameObject()->GetComponent<eng::Text>();
    screen->txtHalfY =
        screen->btnHalfY->transform()->Find("label")->gameObject()->GetComponent<eng::Text>();

    // ---- Bottom row ---------------------------------------------------------------------------
    constexpr float kStep = 208, kWide = 200;
    // Five 200-unit buttons 208 apart cover -516 to 516, which leaves 24 units at either side of a
    // 1080-unit canvas.
    screen->btnMyLevels = game_ui::CreateLabelButton(
        "btnMyLevels", bottom,
        At(kBottomCenter, {-2 * kStep, kBottomRowY}, {kWide, kRowButtonHeight}), "ui/btn_wide_blue",
        "My levels", 34);
    screen->btnSave = game_ui::CreateLabelButton(
        "btnSave", bottom, At(kBottomCenter, {-kStep, kBottomRowY}, {kWide, kRowButtonHeight}),
        "ui/btn_wide_blue", "Save", 42);
    screen->btnPaste = game_ui::CreateLabelButton(
        "btnPaste", bottom, At(kBottomCenter, {0, kBottomRowY}, {kWide, kRowButtonHeight}),
        "ui/btn_wide_orange", "Paste", 42);
    screen->btnShare = game_ui::CreateLabelButton(
        "btnShare", bottom, At(kBottomCenter, {kStep, kBottomRowY}, {kWide, kRowButtonHeight}),
        "ui/btn_wide_orange", "Share", 42);
    screen->btnPlaytest = game_ui::CreateLabelButton(
        "btnPlaytest", bottom,
        At(kBottomCenter, {2 * kStep, kBottomRowY}, {kWide, kRowButtonHeight}), "ui/btn_wide_green",
        "Play", 46);

    // ---- Popups, then the toasts above them ---------------------------------------------------
    screen->keepPopup = CreateKeepPopup(root);
    // Comes after the keep-your-work question, so My levels would draw over it if both were open.
    // Both use the full canvas, not the safe area.
    screen->myLevelsPopup = CreateMyLevelsPopup(root);
    // Has to stay last: anything added to the canvas root after it would cover the toasts.
    CreateNotificationLayer(root);
}

void RegisterEditor() {
    eng::SceneManager::Register(playtest::kEditorScene, BuildEditor);
    // "Edit" on a shared level opens it here.
    playtest::SetEditorOpener([](const LevelFile& level) {
        // The level goes into the editor's session first, and the scene is loaded only if that
        // succeeds. When OpenInSession returns false, no scene change is started.
        if (editor::OpenInSession(level)) eng::SceneManager::LoadSceneAsync(playtest::kEditorScene);
    });
}

}  // namespace game_scenes
