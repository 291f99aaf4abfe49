// EditorScreen: the session's level on screen, the grid's taps and drags, the buttons' edits, the
// live measure, the keep-your-work question, playtests and share codes.
#include "editor/editor_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/level_code.h"
#include "editor/difficulty_rater.h"
#include "editor/editor_popup.h"
#include "editor/my_levels.h"
#include "editor/my_levels_popup.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/playtest.h"
#include "meta/notification_popup.h"
#include "meta/tb_ui_button.h"
#include "sound/sound_manager.h"

namespace editor {

namespace {

// A function-local static, built on first use and kept until the program ends, so the level
// outlives the editor scene while a playtest or the menu runs. Replacing the session assigns into
// this one object, so references from Session() stay valid and see the new content.
EditorSession& SessionStore() {
    static EditorSession session;
    return session;
}

/// The tile count's colour while the level cannot be played.
constexpr eng::Color kAlarm{0.85f, 0.12f, 0.1f, 1};

// Row by row from the bottom left: (-7, -7) is 0, (-6, -7) is 1 and (-7, -6) is kGridSide. The
// cells list must be in this order, since ShowCells looks pictures up by it.
int CellIndex(int x, int y) {
    return (x - kGridMin) + (y - kGridMin) * kGridSide;
}

/// The cell a pointer event is over (the object hit or one above it carries the cell).
EditorCell* CellUnder(const eng::PointerEventData& e) {
    // Climbs from the object hit towards the root until something carries an EditorCell. With no
    // object hit, the loop does not run and the result is null, as it is for a hit outside the
    // cells.
    for (eng::GameObject* go = e.pointerCurrentRaycast; go;) {
        if (auto* cell = go->GetComponent<EditorCell>()) return cell;
        eng::Transform* parent = go->transform()->parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

std::string Percent(double rate) {
    char text[16];
    // Adding 0.5 before the cast cuts off the fraction rounds to the nearest whole percent: 0.125
    // gives 12.5 + 0.5 = 13, shown as "13%".
    std::snprintf(text, sizeof text, "%d%%", int(rate * 100 + 0.5));
    return text;
}

/// The next free name "My level N".
std::string NewName() {
    // The search starts at the saved count plus one and goes up past names in use. With "My level
    // 1" and "My level 3" saved it tries 3, finds it taken and returns "My level 4"; the gap at 2
    // is not filled.
    const std::vector<my_levels::SavedLevel> saved = my_levels::List();
    for (int n = int(saved.size()) + 1;; ++n) {
        std::string name = "My level " + std::to_string(n);
        if (std::none_of(saved.begin(), saved.end(),
                         [&](const my_levels::SavedLevel& s) { return s.name == name; }))
            return name;
    }
}

}  // namespace

EditorSession& Session() {
    return SessionStore();
}

// Matching savedRevision to the fresh level's revision makes a blank level count as having nothing
// to save, so leaving it asks no question.
void ResetSession() {
    SessionStore() = EditorSession{};
    SessionStore().savedRevision = SessionStore().level.Revision();
}

bool OpenInSession(const LevelFile& level, std::string* error) {
    // Converted before the session is touched: a refused file leaves the current level, its saved
    // id and its undo steps as they were.
    std::optional<EditorLevel> opened = EditorLevel::FromLevel(level, error);
    if (!opened) return false;
    EditorSession& s = SessionStore();
    s = EditorSession{};
    s.level = std::move(*opened);
    // A level from outside is not in My levels yet: leaving asks whether to keep it.
    s.savedRevision = s.level.Revision() + 1;
    return true;
}

// ---- The grid's touches ------------------------------------------------------------------------

void EditorGridInput::OnPointerDown(const eng::PointerEventData& e) {
    EditorCell* cell = CellUnder(e);
    if (!cell) return;
    EditorLevel& level = Session().level;
    // The first cell decides what the whole drag does: pressing an empty cell fills, pressing a
    // tile erases. Cells crossed later are set to that state rather than flipped, so passing over
    // one twice does no harm.
    fill_ = !level.HasCell(cell->x, cell->y);
    stroke_ = true;
    warned_ = false;
    lastX_ = cell->x;
    lastY_ = cell->y;
    // Opened before the first Set, so the pressed cell and those dragged over afterwards fall into
    // the same undo step.
    level.BeginStroke();
    Set(cell->x, cell->y);
}

void EditorGridInput::Set(int x, int y) {
    EditorLevel& level = Session().level;
    // SetCell also returns false when nothing needed changing, so a refusal is told apart by what
    // is left: the stroke is filling and the cell is still empty. warned_ limits the notice to one
    // per stroke, however many cells are refused.
    if (level.SetCell(x, y, fill_) || !fill_ || level.HasCell(x, y) || warned_) return;
    // An empty cell on the grid refused a tile: the level is full.
    warned_ = true;
    NotificationPopup::Notify("A level holds at most " + std::to_string(level_limits::kMaxCells) +
                              " tiles");
}

void EditorGridInput::OnDrag(const eng::PointerEventData& e) {
    Paint(e);
}

void EditorGridInput::Paint(const eng::PointerEventData& e) {
    // A drag whose press missed the cells has no open stroke and paints nothing.
    if (!stroke_) return;
    EditorCell* cell = CellUnder(e);
    // Off the grid the last cell is kept, so a finger that leaves and comes back is joined by a
    // line from where it left. Skipping the same cell also ensures that steps below is at least 1,
    // so the division has no zero.
    if (!cell || (cell->x == lastX_ && cell->y == lastY_)) return;
    // A quick finger crosses several cells in one frame: the cells on the line from the last one
    // are painted too, so the stroke has no gaps.
    const int dx = cell->x - lastX_, dy = cell->y - lastY_;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    // Steps along the longer axis and rounds the other. From (0, 0) to (3, 1) there are 3 steps:
    // (1, 0), (2, 1), (3, 1). It begins at 1 because the last cell is already painted.
    for (int i = 1; i <= steps; ++i)
        Set(lastX_ + int(std::lround(double(dx) * i / steps)),
            lastY_ + int(std::lround(double(dy) * i / steps)));
    lastX_ = cell->x;
    lastY_ = cell->y;
}

void EditorGridInput::OnPointerUp(const eng::PointerEventData&) {
    EndStroke();
}

void EditorGridInput::OnEndDrag(const eng::PointerEventData&) {
    EndStroke();
}

// The level lives in the session, not in this component, so a stroke left open when the grid is
// disabled would swallow later edits into its undo step.
void EditorGridInput::OnDisable() {
    EndStroke();
}

// Pointer up, end of drag and disabling can all arrive for one gesture. The first closes the
// stroke and clears stroke_; the others find it false and do nothing.
void EditorGridInput::EndStroke() {
    if (!stroke_) return;
    stroke_ = false;
    Session().level.EndStroke();
}

// ---- The screen --------------------------------------------------------------------------------

eng::Ref<EditorScreen> EditorScreen::instance;

// Clears both statics, the instance and the session, so one test's level does not reach the next.
void EditorScreen::ResetForTests() {
    instance.reset();
    ResetSession();
}

EditorScreen::EditorScreen() {
    instance = this;
}

// Defined here, where DifficultyRater is a complete type, because destroying the owned rater_
// needs its full definition.
EditorScreen::~EditorScreen() = default;

void EditorScreen::Start() {
    BindClick(btnBack, this, &EditorScreen::Back);
    BindClick(btnUndo, this, &EditorScreen::TouchUndo);
    BindClick(btnSave, this, &EditorScreen::TouchSave);
    BindClick(btnKindsLess, this, &EditorScreen::TouchKindsLess);
    BindClick(btnKindsMore, this, &EditorScreen::TouchKindsMore);
    BindClick(btnFloorDown, this, &EditorScreen::TouchFloorDown);
    BindClick(btnFloorUp, this, &EditorScreen::TouchFloorUp);
    BindClick(btnAddFloor, this, &EditorScreen::TouchAddFloor);
    BindClick(btnRemoveFloor, this, &EditorScreen::TouchRemoveFloor);
    BindClick(btnMoveFloorDown, this, &EditorScreen::TouchMoveFloorDown);
    BindClick(btnMoveFloorUp, this, &EditorScreen::TouchMoveFloorUp);
    BindClick(btnHalfX, this, &EditorScreen::TouchHalfX);
    BindClick(btnHalfY, this, &EditorScreen::TouchHalfY);
    BindClick(btnMyLevels, this, &EditorScreen::TouchMyLevels);
    BindClick(btnPaste, this, &EditorScreen::TouchPaste);
    BindClick(btnShare, this, &EditorScreen::TouchShare);
    BindClick(btnPlaytest, this, &EditorScreen::TouchPlaytest);
    // The question popup is optional: without it AfterKeepQuestion goes straight on.
    if (keepPopup) {
        BindClick(keepPopup->btnKeep, this, &EditorScreen::TouchKeep);
        BindClick(keepPopup->btnDiscard, this, &EditorScreen::TouchDiscard);
        BindClick(keepPopup->btnKeepClose, this, &EditorScreen::TouchKeepClose);
    }

    // The designed colour must be read before ShowLevel, which may paint the text in kAlarm. The
    // rater must exist by then too, since ShowLevel gives it the first level to measure.
    if (txtTiles) tilesColor_ = txtTiles->color;
    rater_ = std::make_unique<DifficultyRater>();
    ShowLevel();

    // Back from a playtest of this level: how it went.
    EditorSession& s = Session();
    if (s.playtestPending) {
        // Cleared before the outcome is read, so a later visit to the editor does not announce the
        // same test again. Results other than won and lost are passed over without a notice.
        s.playtestPending = false;
        switch (playtest::LastOutcome().result) {
            case PlaytestOutcome::Result::Won: {
                const int stars = playtest::LastOutcome().stars;
                Notify("Test won with " + std::to_string(stars) +
                       (stars == 1 ? " star!" : " stars!"));
                break;
            }
            case PlaytestOutcome::Result::Lost:
                Notify("Test lost: the tray filled up");
                break;
            default:
                break;
        }
    }
}

void EditorScreen::OnDestroy() {
    // Another screen may have registered itself since, and its entry must survive this one's
    // destruction.
    if (instance.get() == this) instance.reset();
    // The worker finishes the deal it is on and stops.
    rater_.reset();
}

void EditorScreen::Update() {
    // The back key is the editor's own wherever the game runs: a page has no quit question to
    // ask for it, and the browser's back button arrives as this key.
    if (eng::Input::GetKeyDown(eng::Key::Escape) || eng::Input::GetKeyDown(eng::Key::Backspace))
        Back();
    const EditorLevel& level = Session().level;
    // Edits do not draw anything themselves; this comparison picks them up on the next frame. The
    // floor is compared separately because selecting one leaves the revision unchanged.
    if (!shownRevision_ || *shownRevision_ != level.Revision() ||
        shownFloor_ != level.CurrentFloor())
        ShowLevel();
    // Stepped before ShowRating, so progress made in this frame is on screen in the same frame.
    if (rater_) rater_->Step();
    ShowRating();
}

// ---- Showing the level -------------------------------------------------------------------------

void EditorScreen::ShowLevel() {
    const EditorLevel& level = Session().level;
    ShowCells();
    ShowBelow();
    ShowCounts();
    // ratedRevision_ is kept apart from shownRevision_ so that a redraw for a floor change or a
    // save does not restart a measure that is still good.
    if (rater_ && (!ratedRevision_ || *ratedRevision_ != level.Revision())) {
        shownRate_.clear();
        rater_->Rate(level.ToLevel(), level.Revision());
        ratedRevision_ = level.Revision();
    }
    shownRevision_ = level.Revision();
    shownFloor_ = level.CurrentFloor();
    ShowRating();
}

// Only marks the picture as stale; the drawing happens in the next Update. The running measure is
// kept, unlike in LevelReplaced.
void EditorScreen::Redraw() {
    shownRevision_.reset();
}

// shownBelow_ needs no reset here, as ShowBelow compares the floors' content and not a revision.
void EditorScreen::LevelReplaced() {
    // Another level's revisions count afresh: its measure starts whatever its number.
    shownRevision_.reset();
    ratedRevision_.reset();
}

void EditorScreen::ShowCells() {
    const EditorLevel& level = Session().level;
    const EditorFloor& floor = level.Floor(level.CurrentFloor());
    // The whole layer moves by half a spacing, so the cells keep their own x and y and touches
    // still map to the right cell on a shifted floor.
    if (cellLayer)
        cellLayer->anchoredPosition = {floor.halfX ? cellSpacing / 2 : 0,
                                       floor.halfY ? cellSpacing / 2 : 0};
    for (int y = kGridMin; y <= kGridMax; ++y)
        for (int x = kGridMin; x <= kGridMax; ++x) {
            const size_t i = size_t(CellIndex(x, y));
            // A short list or an empty reference just leaves that cell undrawn.
            eng::Image* cell = i < cells.size() ? cells[i].get() : nullptr;
            if (!cell) continue;
            if (level.HasCell(x, y)) {
                cell->sprite = tileSprite;
                cell->color = eng::Color::White();
            } else {
                cell->sprite = nullptr;
                cell->color = {1, 1, 1, kEmptyAlpha};
            }
        }
}

void EditorScreen::ShowBelow() {
    if (!belowLayer) return;
    const EditorLevel& level = Session().level;
    // Most changes are on the current floor: the floors below stay as they are drawn.
    const int current = level.CurrentFloor();
    std::vector<EditorFloor> below;
    for (int f = 0; f < current; ++f) below.push_back(level.Floor(f));
    // The comparison covers cells and offsets. The list's length equals the current floor's index,
    // so equal lists also mean equal shades. On the first call shownBelow_ is empty and the
    // drawing goes ahead.
    if (shownBelow_ && *shownBelow_ == below) return;
    shownBelow_ = std::move(below);
    size_t used = 0;
    // Bottom floor first, so a higher floor's tiles cover the lower ones as on the board (the
    // pool's pictures are its children in the pool's order); the lower a floor, the darker.
    for (int f = 0; f < current; ++f) {
        const EditorFloor& floor = level.Floor(f);
        // With floor index 4 current, the floors below get 0.55, 0.65, 0.75 and 0.85 from the
        // bottom up. A single floor below gets 0.85. On the bottom floor the loop does not run, so
        // there is no division by zero.
        const float shade = 0.45f + 0.4f * float(f + 1) / float(current);
        for (const auto& [x, y] : floor.cells) {
            // The pool grows only when every picture is in use; otherwise pictures from earlier
            // draws are shown again with a new place and colour.
            if (used == belowPool_.size()) {
                eng::GameObject* go = eng::GameObject::CreateUI("below", belowLayer->transform());
                auto* image = go->AddComponent<eng::Image>();
                // Lets pointer raycasts pass through these pictures, so a touch can still find its
                // EditorCell.
                image->raycastTarget = false;
                image->sprite = tileSprite;
                eng::RectTransform* rt = go->rectTransform();
                rt->sizeDelta = {cellSpacing * 0.96f, cellSpacing * 0.96f};
                belowPool_.emplace_back(image);
            }
            eng::Image* image = belowPool_[used++].get();
            if (!image) continue;
            image->gameObject()->SetActive(true);
            image->color = {shade, shade * 0.92f, shade * 0.85f, kBelowAlpha};
            // The half-cell offset goes into each picture's position, because floors with
            // different offsets share this layer. Cell x = 2 on a floor shifted right lands at 2.5
            // spacings.
            image->gameObject()->rectTransform()->anchoredPosition = {
                (float(x) + (floor.halfX ? 0.5f : 0)) * cellSpacing,
                (float(y) + (floor.halfY ? 0.5f : 0)) * cellSpacing};
        }
    }
    // Hides what the last draw used beyond this one: going from 40 pictures to 25 switches off the
    // remaining 15.
    for (size_t i = used; i < belowPool_.size(); ++i)
        if (eng::Image* image = belowPool_[i].get()) image->gameObject()->SetActive(false);
}

void EditorScreen::ShowCounts() {
    const EditorLevel& level = Session().level;
    const bool playable = level.Playable();
    if (txtTiles) {
        txtTiles->text = "Tiles: " + std::to_string(level.TileCount());
        // An empty level is not playable either, but it keeps the normal colour, since nothing is
        // wrong yet. 4 tiles raise the alarm; 0 and 6 do not. The mark below follows the same
        // rule.
        txtTiles->color = playable || level.TileCount() == 0 ? tilesColor_ : kAlarm;
    }
    if (markTiles) markTiles->SetActive(!playable && level.TileCount() > 0);
    if (txtKinds) txtKinds->text = std::to_string(level.KindCount());
    if (txtFloor)
        txtFloor->text = "Floor " + std::to_string(level.CurrentFloor() + 1) + "/" +
                         std::to_string(level.FloorCount());
    const EditorFloor& floor = level.Floor(level.CurrentFloor());
    if (txtHalfX) txtHalfX->text = floor.halfX ? "Half X: on" : "Half X: off";
    if (txtHalfY) txtHalfY->text = floor.halfY ? "Half Y: on" : "Half Y: off";
    if (txtName) {
        const EditorSession& s = Session();
        // Looked up by id at each redraw, so a level whose saved entry is gone shows as "New
        // level" again.
        std::optional<my_levels::SavedLevel> saved =
            s.savedId ? my_levels::Find(*s.savedId) : std::nullopt;
        txtName->text =
            (saved ? saved->name : std::string("New level")) + (HasUnsavedWork() ? " *" : "");
    }
    if (btnUndo) btnUndo->SetInteractable(level.CanUndo());
}

std::string EditorScreen::RateText(bool playable, int dealsDone, int dealsWanted,
                                   double winNoHelpers, double winWithHelpers) {
    // The order matters: an unplayable level gets the hint whatever the deal counts say, and the
    // rates are shown only once all wanted deals are done.
    if (!playable) return "Place tiles in threes to see how hard it is";
    if (dealsDone < dealsWanted)
        return "Measuring... " + std::to_string(dealsDone) + "/" + std::to_string(dealsWanted);
    return "No helpers: " + Percent(winNoHelpers) + "   With helpers: " + Percent(winWithHelpers) +
           "\n" + DifficultyWord(DifficultyFor(winNoHelpers, winWithHelpers));
}

void EditorScreen::ShowRating() {
    if (!txtWinRate || !rater_) return;
    const Rating r = rater_->Current();
    const EditorLevel& level = Session().level;
    // A measure of an older revision is on its way out: say nothing of it.
    const bool current = r.revision == level.Revision();
    // A current measure with an error falls back to the placing hint. For an outdated one, the
    // error and progress are ignored and a playable level shows 0 of kRatingDeals, so the old
    // rates passed along are not reached while kRatingDeals is above zero.
    std::string text =
        RateText(level.Playable() && (!current || r.error.empty()), current ? r.dealsDone : 0,
                 current && r.dealsWanted > 0 ? r.dealsWanted : kRatingDeals, r.winNoHelpers,
                 r.winWithHelpers);
    // Runs every frame, so the text object is written only when the words change. ShowLevel clears
    // shownRate_ to force a write when a new measure begins.
    if (text != shownRate_) {
        shownRate_ = text;
        txtWinRate->text = text;
    }
}

void EditorScreen::Notify(const std::string& text) const {
    NotificationPopup::Notify(text);
}

// ---- Edits -------------------------------------------------------------------------------------

void EditorScreen::TouchUndo() {
    Session().level.Undo();
}

void EditorScreen::TouchKindsLess() {
    EditorLevel& level = Session().level;
    // The level itself enforces the range. A step of one always asks for a different count, so
    // false here means that the limit was reached.
    if (!level.SetKindCount(level.KindCount() - 1))
        Notify("A level has at least " + std::to_string(kMinKinds) + " kinds");
}

void EditorScreen::TouchKindsMore() {
    EditorLevel& level = Session().level;
    if (!level.SetKindCount(level.KindCount() + 1))
        Notify("A level has at most " + std::to_string(kMaxKinds) + " kinds");
}

void EditorScreen::TouchFloorDown() {
    EditorLevel& level = Session().level;
    // Below the bottom floor SelectFloor returns false and nothing happens; the floor buttons give
    // no notice at either end.
    level.SelectFloor(level.CurrentFloor() - 1);
}

void EditorScreen::TouchFloorUp() {
    EditorLevel& level = Session().level;
    level.SelectFloor(level.CurrentFloor() + 1);
}

void EditorScreen::TouchAddFloor() {
    if (!Session().level.AddFloor())
        Notify("A level has at most " + std::to_string(kMaxFloors) + " floors");
}

void EditorScreen::TouchRemoveFloor() {
    if (!Session().level.RemoveFloor()) Notify("A level keeps at least one floor");
}

void EditorScreen::TouchMoveFloorDown() {
    EditorLevel& level = Session().level;
    // The moved floor stays current, so repeated presses carry the same floor further down until
    // MoveFloor refuses.
    level.MoveFloor(level.CurrentFloor(), level.CurrentFloor() - 1);
}

void EditorScreen::TouchMoveFloorUp() {
    EditorLevel& level = Session().level;
    level.MoveFloor(level.CurrentFloor(), level.CurrentFloor() + 1);
}

void EditorScreen::TouchHalfX() {
    EditorLevel& level = Session().level;
    const EditorFloor& floor = level.Floor(level.CurrentFloor());
    // SetOffset takes both axes at once, so the untouched one is passed back as it is. Both go by
    // value, so changing the floor behind the reference is harmless.
    level.SetOffset(!floor.halfX, floor.halfY);
}

void EditorScreen::TouchHalfY() {
    EditorLevel& level = Session().level;
    const EditorFloor& floor = level.Floor(level.CurrentFloor());
    level.SetOffset(floor.halfX, !floor.halfY);
}

// ---- Saving, opening, leaving ------------------------------------------------------------------

bool EditorScreen::HasUnsavedWork() const {
    const EditorSession& s = Session();
    // Compares counters, not content. Placing a tile after a save and undoing it raises the
    // revision by two, so the level counts as unsaved although it looks the same.
    return s.level.Revision() != s.savedRevision;
}

bool EditorScreen::SaveWork() {
    EditorSession& s = Session();
    std::string error;
    const LevelFile file = s.level.ToLevel();
    // The entry may have been deleted since the level was opened or saved; then the id leads
    // nowhere and the work is stored as a new entry instead.
    if (s.savedId && my_levels::Find(*s.savedId)) {
        if (!my_levels::Overwrite(*s.savedId, file, &error)) {
            Notify(error);
            return false;
        }
    } else {
        std::optional<int> id = my_levels::SaveNew(NewName(), file, &error);
        if (!id) {
            Notify(error);
            return false;
        }
        // Remembered so that the next save overwrites this entry rather than adding another.
        s.savedId = id;
    }
    // Reached only on success. After a failed save the level still counts as unsaved, and
    // TouchKeep leaves the question open.
    s.savedRevision = s.level.Revision();
    // Saving does not change the revision, so Update would not notice it without this.
    Redraw();  // the name's mark
    Notify(s.level.Playable() ? "Saved in My levels" : "Saved in My levels as a draft");
    return true;
}

void EditorScreen::TouchSave() {
    SaveWork();
}

// Runs the action at once when nothing is at stake; otherwise it waits in afterKeep_ for
// AnswerKeepQuestion. It can therefore run after the caller has returned, and callers must capture
// their locals by value.
void EditorScreen::AfterKeepQuestion(std::function<void()> then) {
    if (!HasUnsavedWork() || !keepPopup) {
        then();
        return;
    }
    afterKeep_ = std::move(then);
    keepPopup->Open();
}

void EditorScreen::AnswerKeepQuestion(bool proceed) {
    // Close marks the popup as down at once, so a second press while the panel is still leaving is
    // ignored.
    if (!keepPopup || !keepPopup->IsUp()) return;
    // Taken out and cleared before anything runs, so the stored action runs at most once and may
    // itself ask a new question without being overwritten afterwards. The explicit null is needed
    // because a moved-from std::function has no specified content.
    std::function<void()> then = std::move(afterKeep_);
    afterKeep_ = nullptr;
    keepPopup->Close();
    if (proceed && then) then();
}

void EditorScreen::TouchKeep() {
    // Checked here as well as in AnswerKeepQuestion, because otherwise a press on a closing popup
    // would still save.
    if (!keepPopup || !keepPopup->IsUp()) return;
    if (!SaveWork()) return;  // the toast says why; the question stays
    AnswerKeepQuestion(true);
}

void EditorScreen::TouchDiscard() {
    // Discards nothing by itself: the waiting action replaces the session, or ToMenu resets it
    // because the work is still unsaved.
    AnswerKeepQuestion(true);
}

void EditorScreen::TouchKeepClose() {
    AnswerKeepQuestion(false);
}

void EditorScreen::Back() {
    if (leaving_) return;
    // Layers are peeled from the top: the levels popup may use up the press first, then an open
    // question is closed as "stay", and only then does the press mean leaving.
    if (myLevelsPopup && myLevelsPopup->Back()) return;
    if (keepPopup && keepPopup->IsUp()) {
        TouchKeepClose();
        return;
    }
    AfterKeepQuestion([this] { ToMenu(); });
}

void EditorScreen::ToMenu() {
    if (leaving_) return;
    // The scene loads asynchronously and this screen keeps updating meanwhile; the flag stops a
    // second press from starting another load.
    leaving_ = true;
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound_HideView();
    // Work left without keeping it is gone: the next visit starts a new level.
    if (HasUnsavedWork()) ResetSession();
    eng::SceneManager::LoadSceneAsync("Menu");
}

void EditorScreen::OpenSaved(int id) {
    AfterKeepQuestion([this, id] {
        std::string error;
        // Read inside the action, after the question is answered: if Keep has just overwritten
        // this same entry, the fresh version is opened.
        std::optional<LevelFile> file = my_levels::Open(id, &error);
        std::optional<EditorLevel> level =
            file ? EditorLevel::FromLevel(*file, &error) : std::nullopt;
        // The session is replaced only once the file has been read and accepted, so a failure
        // leaves the current level in place.
        if (!level) {
            Notify(error);
            return;
        }
        EditorSession& s = Session();
        s = EditorSession{};
        s.level = std::move(*level);
        s.savedId = id;
        s.savedRevision = s.level.Revision();
        LevelReplaced();
    });
}

void EditorScreen::NewLevel() {
    AfterKeepQuestion([this] {
        ResetSession();
        LevelReplaced();
    });
}

void EditorScreen::TouchMyLevels() {
    if (myLevelsPopup) myLevelsPopup->Open();
}

// ---- Playtest and share codes ------------------------------------------------------------------

std::string EditorScreen::RefusePlay() const {
    const EditorLevel& level = Session().level;
    // Zero has its own message because it is a multiple of three, and the text below would be
    // wrong for it.
    if (level.TileCount() == 0) return "Place some tiles first";
    if (!level.Playable())
        return "Tiles: " + std::to_string(level.TileCount()) +
               " is not a multiple of 3: add or remove tiles";
    return {};
}

void EditorScreen::TouchPlaytest() {
    if (std::string refusal = RefusePlay(); !refusal.empty()) {
        Notify(refusal);
        return;
    }
    if (leaving_) return;
    leaving_ = true;
    // Set before the playtest starts, so that Start finds it when the editor scene returns. No
    // keep question is needed: the session holds the level and its unsaved state meanwhile.
    Session().playtestPending = true;
    playtest::Start(Session().level.ToLevel(), PlaytestReturn::Editor);
}

void EditorScreen::TouchShare() {
    // Sharing follows the same rule as playing, so a draft that cannot be played gets no code.
    if (std::string refusal = RefusePlay(); !refusal.empty()) {
        Notify(refusal);
        return;
    }
    std::string error;
    std::optional<std::string> code = level_code::Encode(Session().level.ToLevel(), &error);
    if (!code) {
        Notify(error);
        return;
    }
    if (eng::Device::SetClipboardText(*code))
        Notify("Level code copied: paste it to a friend");
    else
        Notify("The clipboard is not available here");
}

void EditorScreen::TouchPaste() {
    const std::string text = eng::Device::ClipboardText();
    std::string error;
    std::optional<LevelFile> file = level_code::Decode(text, &error);
    // Decoded and checked before the question, so a bad code does not make the player decide about
    // their work for nothing.
    std::optional<EditorLevel> level = file ? EditorLevel::FromLevel(*file, &error) : std::nullopt;
    if (!level) {
        // Nothing changes: the level on screen stays as it was.
        Notify(text.empty() ? "The clipboard holds no level code" : error);
        return;
    }
    LevelFile pasted = *file;
    // The file is captured by value because the answer may come long after this method has
    // returned. OpenInSession converts it again, which the check above has already shown to
    // succeed.
    AfterKeepQuestion([this, pasted] {
        OpenInSession(pasted);
        LevelReplaced();
        Notify("Level opened from its code");
    });
}

}  // namespace editor
