// EditorScreen: the controller of the "Editor" scene. It shows the level being drawn (the current
// floor's grid of cells over the floors below, dimmed), turns taps and drags on the grid and the
// button presses into edits of the model, keeps the tile count, the floor and the kinds on screen,
// runs the live difficulty measure after every change and shows it in `txtWinRate`, and opens
// My levels, the keep-your-work question, playtests and share codes.
//
// The level lives in the editor's session for the whole run, not in the scene: a playtest loads
// the play screen and comes back to the same level, with its undo.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/level_file.h"
#include "editor/editor_level.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_events.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
struct Sprite;
class Text;
}  // namespace eng
class TBUIButton;
class TBUIView;

namespace editor {

class DifficultyRater;
class KeepWorkPopup;
class MyLevelsPopup;

/// What the editor keeps between its scenes (the run's lifetime): the level, its undo, and
/// which saved entry it is.
struct EditorSession {
    EditorLevel level;
    /// The My levels entry the level was opened from or saved as (none for a new level).
    std::optional<int> savedId;
    /// The level's revision when it was last opened or saved: unsaved work is a later one.
    uint64_t savedRevision = 0;
    /// A playtest from this editor is waiting to tell how it went.
    bool playtestPending = false;
};

/// The run's editor session.
EditorSession& Session();
/// A new blank level with nothing saved (a fresh engine, or work thrown away).
void ResetSession();
/// Opens `level` as the session's level (a pasted code, a shared link's "Edit"): a new, unsaved
/// entry. False (with `error`) when the editor cannot show it; the session is unchanged then.
bool OpenInSession(const LevelFile& level, std::string* error = nullptr);

/// A cell of the current floor's grid: which one it is.
class EditorCell : public eng::Component {
  public:
    int x = 0, y = 0;
};

/// The grid's touch surface (on the parent of the cells): a press on a cell flips it, and a drag
/// from there paints the cells it passes the same way (places tiles when the first cell was
/// empty, removes them when it held one), as one undo step.
class EditorGridInput : public eng::Component,
                        public eng::PointerDownHandler,
                        public eng::PointerUpHandler,
                        public eng::DragHandler {
  public:
    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;
    void OnDrag(const eng::PointerEventData& e) override;
    void OnEndDrag(const eng::PointerEventData& e) override;
    void OnDisable() override;

  private:
    void Paint(const eng::PointerEventData& e);
    /// Sets one cell the stroke's way; a tile the full level refuses is said once a stroke.
    void Set(int x, int y);
    void EndStroke();
    bool stroke_ = false;
    bool fill_ = true;
    bool warned_ = false;
    /// The cell the stroke last painted.
    int lastX_ = 0, lastY_ = 0;
};

class EditorScreen : public eng::Component {
  public:
    /// The live editor; set when created, cleared when destroyed.
    static eng::Ref<EditorScreen> instance;

    // ---- Scene references (set by the scene assembly) -------------------------------------------
    /// The current floor's cells, row by row from the grid's bottom row (kGridMin), each row from
    /// the left column: (x - kGridMin) + (y - kGridMin) * kGridSide. Named EditorCell_{x}_{y}.
    std::vector<eng::Ref<eng::Image>> cells;
    /// The parent of `cells`; shifted by the current floor's half-cell offsets.
    eng::Ref<eng::RectTransform> cellLayer;
    /// Where the floors below the current one are drawn, dimmed (pictures made as needed).
    eng::Ref<eng::RectTransform> belowLayer;
    /// Canvas units from one cell's centre to the next.
    float cellSpacing = 64;
    /// A tile's picture, and the dimmed tint of the floors below.
    std::shared_ptr<const eng::Sprite> tileSprite;

    eng::Ref<TBUIButton> btnBack, btnUndo, btnSave;
    eng::Ref<TBUIButton> btnKindsLess, btnKindsMore;
    eng::Ref<TBUIButton> btnFloorDown, btnFloorUp, btnAddFloor, btnRemoveFloor;
    eng::Ref<TBUIButton> btnMoveFloorDown, btnMoveFloorUp, btnHalfX, btnHalfY;
    eng::Ref<TBUIButton> btnMyLevels, btnPaste, btnShare, btnPlaytest;
    /// "Tiles: 27"; red with `markTiles` shown when the count is not a multiple of three.
    eng::Ref<eng::Text> txtTiles;
    eng::Ref<eng::GameObject> markTiles;
    eng::Ref<eng::Text> txtKinds, txtFloor, txtName;
    /// The labels of the half-cell buttons ("Half X: on").
    eng::Ref<eng::Text> txtHalfX, txtHalfY;
    /// The live difficulty: both win rates and the word.
    eng::Ref<eng::Text> txtWinRate;

    /// The keep-your-work question.
    eng::Ref<KeepWorkPopup> keepPopup;
    eng::Ref<MyLevelsPopup> myLevelsPopup;

    /// Colours of an empty cell, a tile on the current floor and a tile on a floor below.
    static constexpr float kEmptyAlpha = 0.3f;
    static constexpr float kBelowAlpha = 0.5f;

    EditorScreen();
    ~EditorScreen() override;
    void Start() override;
    /// Answers the back key, shows the model's changes and restarts the measure after each of
    /// them; steps the measure where there is no worker thread.
    void Update() override;
    void OnDestroy() override;

    /// The back key (Escape, the browser's back button) and the back button: closes the editor's
    /// popup that is up, or leaves for the menu, asking first when there is unsaved work.
    void Back();
    /// The level differs from what was last opened or saved.
    bool HasUnsavedWork() const;
    /// Saves the level to My levels (a new entry, or over the one it came from), a level that
    /// cannot be played yet as a draft. False with a toast saying why (a full list).
    bool SaveWork();
    /// Replaces the level with `level` from My levels entry `id` (asks to keep unsaved work
    /// first).
    void OpenSaved(int id);
    /// Starts a new blank level (asks to keep unsaved work first).
    void NewLevel();
    /// Shows the session again at the next frame (its saved entry changed).
    void Redraw();

    // Button handlers.
    void TouchUndo();
    void TouchSave();
    void TouchKindsLess();
    void TouchKindsMore();
    void TouchFloorDown();
    void TouchFloorUp();
    void TouchAddFloor();
    void TouchRemoveFloor();
    void TouchMoveFloorDown();
    void TouchMoveFloorUp();
    void TouchHalfX();
    void TouchHalfY();
    void TouchMyLevels();
    void TouchPaste();
    void TouchShare();
    void TouchPlaytest();
    void TouchKeep();
    void TouchDiscard();
    void TouchKeepClose();

    /// The text `txtWinRate` shows for a measure of a level that can be played (`playable`) and
    /// has `dealsDone` of `dealsWanted` deals played.
    static std::string RateText(bool playable, int dealsDone, int dealsWanted, double winNoHelpers,
                                double winWithHelpers);

    /// Forgets `instance` and the session (every test starts a fresh engine).
    static void ResetForTests();

  private:
    /// Runs `then` now, or asks to keep the unsaved work first and runs it after the answer.
    void AfterKeepQuestion(std::function<void()> then);
    /// Closes the question, and runs what waited for it when `proceed`.
    void AnswerKeepQuestion(bool proceed);
    void ToMenu();
    /// The session holds another level now: redraw and measure it.
    void LevelReplaced();
    /// The message the play and share buttons give for a level that cannot be played; empty
    /// when it can.
    std::string RefusePlay() const;
    /// Redraws everything from the model.
    void ShowLevel();
    void ShowCells();
    void ShowBelow();
    void ShowCounts();
    void ShowRating();
    void Notify(const std::string& text) const;

    std::unique_ptr<DifficultyRater> rater_;
    /// The tile count's colour as the scene made it (while the level can be played).
    eng::Color tilesColor_ = eng::Color::White();
    /// What is on screen: the model's revision and current floor, and the measure's progress.
    std::optional<uint64_t> shownRevision_;
    /// The revision the measure was started for.
    std::optional<uint64_t> ratedRevision_;
    int shownFloor_ = -1;
    std::string shownRate_;
    /// The pictures of the floors below, made as needed and reused.
    std::vector<eng::Ref<eng::Image>> belowPool_;
    /// The floors below the current one as they are drawn (none before the first drawing).
    std::optional<std::vector<EditorFloor>> shownBelow_;
    /// The menu or a playtest is loading: the back key and Play do nothing more.
    bool leaving_ = false;
    std::function<void()> afterKeep_;
};

/// Cells per side of the editor's grid.
inline constexpr int kGridSide = kGridMax - kGridMin + 1;

}  // namespace editor
