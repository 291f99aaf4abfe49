// The autoplay bot. Each level is a small state machine stepped one frame at a time: enter the
// level (the level list's choice, then the menu's Play or the previous popup's button), play it
// (a decision whenever the board has settled), then the result popups. A watchdog on the game
// clock ends a level that makes no progress.
//
// The bot waits for the game the way a player's eye would: a tile is tapped once the tiles sent
// before it have landed in the tray (their triples are gone by then, and the tiles they covered
// have become touchable), and a helper's effect is awaited before the next decision.
#include "automation/autoplay.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <sstream>

#include "automation/bot.h"
#include "automation/object_lookup.h"
#include "core/game_level_manager.h"
#include "core/item_data.h"
#include "core/item_tile.h"
#include "core/item_tile_slot.h"
#include "core/level_file.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/headless_audio.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "flow/game_play_manager.h"
#include "meta/lose_popup2.h"
#include "meta/win_popup2.h"
#include "solver/solver.h"
#include "state/config.h"

namespace automation {

using nlohmann::json;

// ---- Lines ---------------------------------------------------------------------------------

namespace {
const char* ResultName(LevelReport::Result r) {
    switch (r) {
        case LevelReport::Result::Won:
            return "won";
        case LevelReport::Result::Lost:
            return "lost";
        case LevelReport::Result::Stuck:
            return "stuck";
        case LevelReport::Result::Fault:
            return "fault";
    }
    return "?";
}
std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}
}  // namespace

std::string FormatLevelLine(const LevelReport& r) {
    std::ostringstream s;
    s << "level " << r.level << ": " << ResultName(r.result);
    if (r.result == LevelReport::Result::Fault) {
        s << ", " << r.note;
        return s.str();
    }
    s << ", " << r.stars << (r.stars == 1 ? " star, " : " stars, ") << r.taps << " taps, helpers "
      << r.helpers() << " (undo " << r.undo << ", suggest " << r.suggest << ", shuffle "
      << r.shuffle << "), revive " << r.revive << ", " << Fixed(r.seconds, 1) << " s";
    if (r.result == LevelReport::Result::Stuck) s << " (" << r.note << ")";
    if (!r.modelFits) s << " (played without the model: it does not fit the board)";
    if (r.modelMisses > 0) s << " (" << r.modelMisses << " taps the model allowed were refused)";
    return s.str();
}

std::string FormatSummary(const std::vector<LevelReport>& reports, double wallSeconds) {
    int won = 0, lost = 0, stuck = 0, faults = 0, taps = 0, helpers = 0, revives = 0;
    double seconds = 0;
    for (const auto& r : reports) {
        won += r.result == LevelReport::Result::Won;
        lost += r.result == LevelReport::Result::Lost;
        stuck += r.result == LevelReport::Result::Stuck;
        faults += r.result == LevelReport::Result::Fault;
        taps += r.taps;
        helpers += r.helpers();
        revives += r.revive != "no";
        seconds += r.seconds;
    }
    const int played = int(reports.size());
    std::ostringstream s;
    s << "autoplay: " << played << (played == 1 ? " level, " : " levels, ") << won << " won ("
      << Fixed(played ? 100.0 * won / played : 0.0, 1) << "%), " << lost << " lost, " << stuck
      << " stuck, " << faults << (faults == 1 ? " fault, " : " faults, ") << taps << " taps, "
      << helpers << " helpers, " << revives << (revives == 1 ? " revive, " : " revives, ")
      << Fixed(seconds, 1) << " s of game time in " << Fixed(wallSeconds, 1) << " s wall";
    return s.str();
}

bool ParseLevelRange(const std::string& text, int maxLevel, int& first, int& last,
                     std::string& error) {
    auto number = [](std::string_view t, int& out) {
        auto r = std::from_chars(t.data(), t.data() + t.size(), out);
        return !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size();
    };
    const std::string want =
        "--levels wants A-B (or N) with 1 <= A <= B <= " + std::to_string(maxLevel) + ", got '" +
        text + "'";
    int a = 0, b = 0;
    size_t dash = text.find('-');
    bool ok = dash == std::string::npos ? number(text, a) && (b = a, true)
                                        : number(std::string_view(text).substr(0, dash), a) &&
                                              number(std::string_view(text).substr(dash + 1), b);
    if (!ok || a < 1 || b < a || b > maxLevel) {
        error = want;
        return false;
    }
    first = a;
    last = b;
    return true;
}

// ---- The bot -------------------------------------------------------------------------------

namespace {

/// Board tiles into `out`: children of the floor objects, floor by floor. The caller keeps
/// `out` from frame to frame: a list grown afresh each frame, as long as the board (up to 300
/// tiles), made the bot the run's largest source of short-lived blocks.
void BoardTiles(const GameLevelManager& board, std::vector<ItemTile*>& out) {
    out.clear();
    for (const auto& floor : board.listFloors) {
        eng::Transform* f = floor.get();
        if (!f) continue;
        for (eng::Transform* child : f->children())
            if (auto* tile = child->gameObject()->GetComponent<ItemTile>()) out.push_back(tile);
    }
}
std::vector<ItemTile*> TrayTiles(const std::vector<eng::Ref<ItemTileSlot>>& slots) {
    std::vector<ItemTile*> out;
    for (const auto& slot : slots)
        if (ItemTileSlot* s = slot.get())
            if (ItemTile* t = s->itemTile.get()) out.push_back(t);
    return out;
}
int KindOf(const ItemTile& t) {
    return t.itemData ? int(t.itemData->itemType) : 0;
}

/// The level file as the game's loader would read it, or the reason it cannot be.
std::optional<LevelFile> ReadLevel(int level, std::string& error) {
    const std::string path = "NewLevel/Level" + std::to_string(level);
    auto file = eng::Resources::FindFile(path, {".json"});
    if (file.empty()) {
        error = "no level file " + path + ".json";
        return std::nullopt;
    }
    auto text = eng::Resources::LoadText(path);
    if (!text) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    auto parsed = ParseLevelText(*text, file.string(), &error);
    return parsed;
}

double Now() {
    return eng::Time::realtimeAsDouble();  // the game's clock without its time scale
}

constexpr double kTouchWait = 0.3;   // s: a tile uncovered a moment ago becomes touchable
constexpr double kPressRetry = 0.1;  // s between presses that did not reach their button
constexpr double kHelperWait = 1.0;  // s for a helper button's effect after the press
constexpr double kLossCheck = 1.05;  // s: a landing's loss check comes 1 s later

}  // namespace

struct Autoplay::Impl {
    ScriptRunner& script;
    eng::HeadlessRunner& runner;
    AutoplayOptions opt;

    enum class Phase { Enter, Play, Won, Lost, Done };

    // ---- Per level ----
    LevelReport rep;
    Phase phase = Phase::Enter;
    std::optional<LevelFile> file;
    eng::Ref<GamePlayManager> play;     // the play screen of this level
    std::string leave;                  // the button that leaves the previous level's popup
    eng::Ref<GamePlayManager> leaving;  // the play screen being left
    double startTime = 0;
    double readyAt = 0;       // no decision before this time
    double calmSince = -1;    // every tile at rest since this time; -1 after an action
    double pressAgainAt = 0;  // no press before this time
    double enterAgainAt = 0;  // no second press of the menu's Play before this time
    int entries = 0;          // presses of the menu's Play for this level
    double lastProgress = 0;
    uint64_t nextLook = 0;  // frame of the watchdog's next look
    std::string progressKey;
    bool claimed = false;
    bool declined = false;
    std::string reviveTried;  // "coins" or "video" while a revive is under way
    double reviveDeadline = 0;
    // A helper press waiting for its effect.
    struct Expect {
        solver::Action::Kind kind = solver::Action::GiveUp;
        int countBefore = 0;
        double deadline = 0;
    };
    std::optional<Expect> expect;
    bool suggestUseless = false;  // the last suggest found nothing; until the next tap
    // A tap that waits for its tile to become touchable.
    int waitCell = -1;
    double waitUntil = 0;
    // The model of the level and the policy that plays it.
    solver::Board model;
    bool modelOk = false;
    solver::Policy policy;
    int lastUndone = -1;  // the cell the last undo took back; -1 after any other action

    Impl(ScriptRunner& s, eng::HeadlessRunner& r, AutoplayOptions o)
        : script(s), runner(r), opt(o) {
        policy.lookahead = opt.lookahead;
        policy.useHelpers = opt.helpers != BotHelpers::None;
    }

    // The board's tiles, gathered once per frame (every command and step runs frames).
    mutable uint64_t tilesFrame = ~uint64_t(0);
    mutable const GameLevelManager* tilesBoard = nullptr;
    mutable std::vector<ItemTile*> tiles;
    const std::vector<ItemTile*>& Tiles(const GameLevelManager& b) const {
        if (tilesFrame != eng::Time::frameCount() || tilesBoard != &b) {
            BoardTiles(b, tiles);
            tilesFrame = eng::Time::frameCount();
            tilesBoard = &b;
        }
        return tiles;
    }

    json Do(const json& command) { return script.Execute(command); }

    /// What the game keeps for a script to read (the sounds played, the captured log, the
    /// headless backend's audio events) is read by nobody during a run of the bot: it is let go
    /// after each level instead of filling the records up to their bounds.
    void ForgetRecords() {
        Do({{"command", "sounds"}});
        Do({{"command", "log"}});
        if (eng::HeadlessAudio* a = eng::Audio::headless()) a->TakeEvents();
    }
    void Frame() { runner.Frames(1); }

    static std::string SceneName() {
        eng::Scene* s = eng::SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    }

    /// An active, interactable button: pressed through the UI event system. True when the
    /// press reached it.
    bool Press(const std::string& path) {
        if (Now() < pressAgainAt) return false;
        eng::GameObject* g = FindObject(path);
        if (!g || !g->activeInHierarchy()) return false;
        auto* b = g->GetComponent<eng::Button>();
        if (b && !b->interactable()) return false;
        json r = Do({{"command", "press"}, {"button", path}});
        bool reached = r.value("ok", false) && r.value("reached", false);
        pressAgainAt = Now() + kPressRetry;
        return reached;
    }
    static bool Active(const std::string& path) {
        eng::GameObject* g = FindObject(path);
        return g && g->activeInHierarchy();
    }

    /// What the watchdog counts as progress: anything the player would see change.
    std::string ProgressKey() const {
        // Built in a string, not a stream: a stream's buffer is a 512-byte block each time.
        std::string k = SceneName();
        for (int v : {int(Config::gameState), int(phase), Config::currCoin})
            k.append("|").append(std::to_string(v));
        k.append("|").append(std::to_string(claimed)).append(std::to_string(declined));
        k.append("|");
        for (auto t : {Config::ITEMHELP_TYPE::UNDO, Config::ITEMHELP_TYPE::SUGGEST,
                       Config::ITEMHELP_TYPE::SHUFFLE})
            k.append(std::to_string(Config::GetCount_ItemHelp(t))).append(",");
        if (GameLevelManager* b = GameLevelManager::instance.get()) {
            uint32_t kinds = 0;  // a hash: wraps around
            const auto& board = Tiles(*b);
            for (ItemTile* t : board)
                kinds = kinds * 31u + uint32_t(KindOf(*t) + int(t->itemTileState));
            k.append(std::to_string(board.size())).append("|");
            k.append(std::to_string(b->listItemSlots.size())).append("|");
            k.append(std::to_string(kinds));
        }
        return k;
    }

    /// The board as the policy sees it: every tile landed or at rest.
    bool Settled(const GameLevelManager& b) const {
        for (ItemTile* t : Tiles(b))
            if (t->itemTileState != Config::ITEMTILE_STATE::FLOOR) return false;
        for (ItemTile* t : TrayTiles(b.listItemSlots))
            if (t->itemTileState != Config::ITEMTILE_STATE::SLOT) return false;
        return true;
    }

    ItemTile* TileOfCell(const GameLevelManager& b, int cell) const {
        for (ItemTile* t : Tiles(b))
            if (t->indexShowTile == cell) return t;
        return nullptr;
    }

    static int HelperCount(Config::ITEMHELP_TYPE t) { return Config::GetCount_ItemHelp(t); }

    /// The level list's choice: the next play screen plays `level`.
    static void ChooseLevel(int level) {
        Config::isSelectLevel = true;
        Config::currSelectLevel = level;
    }

    bool CanRevive() const {
        if (opt.helpers == BotHelpers::None) return false;
        GamePlayManager* p = play.get();
        if (p && p->isRevive) return false;
        return Config::currCoin >= Config::PRICE_COIN_REVIVE || opt.videos;
    }

    // ---- Decisions ----

    /// The model of this level: its layout with the kinds the game dealt, read off the tiles
    /// (each tile is named by its cell's creation index) when play begins.
    bool BuildModel(const GameLevelManager& b) {
        model = solver::Layout(*file, rep.level);
        std::vector<int> kinds(model.cells.size(), 0);
        size_t seen = 0;
        std::vector<ItemTile*> now;
        BoardTiles(b, now);
        for (ItemTile* t : now) {
            const size_t cell = size_t(t->indexShowTile);
            if (cell >= kinds.size()) return false;
            kinds[cell] = KindOf(*t);
            ++seen;
        }
        if (!model.error.empty() || seen != model.cells.size()) return false;
        solver::SetKinds(model, kinds);
        return true;
    }

    /// The helpers the play screen would let the bot use now.
    solver::Helpers Available() const {
        solver::Helpers h;
        if (opt.helpers == BotHelpers::None) return h;
        const int level = rep.level;
        GamePlayManager* p = play.get();
        const bool revived = p && p->isRevive;  // a revive opens every button
        h.undo = level >= 2 || revived ? HelperCount(Config::ITEMHELP_TYPE::UNDO) : 0;
        h.suggest = (level >= 3 || revived) && !suggestUseless
                        ? HelperCount(Config::ITEMHELP_TYPE::SUGGEST)
                        : 0;
        h.shuffle = level >= 4 || revived ? HelperCount(Config::ITEMHELP_TYPE::SHUFFLE) : 0;
        h.revive = CanRevive();
        return h;
    }

    /// The running board as a model state: which cells are on the board (in the board's own
    /// order within each floor), the kinds they show, the tray and the order of arrival.
    solver::State ModelState(const GameLevelManager& b) const {
        solver::State s = solver::State::Start(model, Available());
        std::fill(s.onBoard.begin(), s.onBoard.end(), uint8_t(0));
        int order = 0;
        auto cellOf = [&](const ItemTile* t) {
            const int c = t->indexShowTile;
            return c >= 0 && size_t(c) < s.onBoard.size() ? c : -1;
        };
        for (ItemTile* t : Tiles(b)) {
            const int c = cellOf(t);
            if (c < 0) continue;
            s.onBoard[size_t(c)] = 1;
            s.kinds[size_t(c)] = KindOf(*t);
            s.order[size_t(c)] = order++;
        }
        for (ItemTile* t : TrayTiles(b.listItemSlots)) {
            const int c = cellOf(t);
            if (c < 0) continue;
            s.kinds[size_t(c)] = KindOf(*t);
            s.tray.push_back(c);
        }
        for (ItemTile* t : TrayTiles(b.listCheckUndo_ItemTileSlots))
            if (int c = cellOf(t); c >= 0) s.arrivals.push_back(c);
        s.nextOrder = order;
        s.taps = rep.taps;
        s.undoUsed = rep.undo;
        s.suggestUsed = rep.suggest;
        s.shuffleUsed = rep.shuffle;
        s.revived = play && play->isRevive;
        s.lastUndone = lastUndone;
        return s;
    }

    /// The next action for the running board: the policy's, on the model of the board.
    solver::Action Decide(const GameLevelManager& b) {
        if (modelOk) return policy.Choose(ModelState(b));
        return Fallback();
    }

    /// A tile the game takes now, chosen from the state dump (when the model does not fit).
    solver::Action Fallback() {
        json board = Do({{"command", "state"}})["state"]["board"];
        const std::string tile = PickTileToClear(board);
        int cell = -1;
        auto r = std::from_chars(tile.data(), tile.data() + tile.size(), cell);
        if (tile.empty() || r.ec != std::errc() || r.ptr != tile.data() + tile.size())
            return {solver::Action::GiveUp, -1};
        return {solver::Action::Tap, cell};
    }

    // ---- Steps ----

    bool PlayBegun() const {
        if (Config::gameState == Config::GAME_STATE::START) return false;
        GameLevelManager* b = GameLevelManager::instance.get();
        if (!b) return false;
        const auto& board = Tiles(*b);
        if (board.empty()) return false;
        for (ItemTile* t : board)
            if (t->itemTileState != Config::ITEMTILE_STATE::FLOOR) return false;
        return true;
    }

    void StepEnter() {
        GamePlayManager* p = GamePlayManager::instance.get();
        const std::string scene = SceneName();
        if (scene == "Play" && p && !leaving && leave.empty()) {
            // The controller picks its level in its first frame: read it once play has begun,
            // that is once the board's tiles have flown in and the state has left START (a popup
            // opened at the start of play, such as level 5's spin offer, may have taken it on).
            if (PlayBegun()) {
                if (p->level != rep.level) {
                    Fail("the game started level " + std::to_string(p->level));
                    return;
                }
                play = p;
                if (GameLevelManager* b = GameLevelManager::instance.get())
                    modelOk = BuildModel(*b);
                rep.modelFits = modelOk;
                phase = Phase::Play;
                startTime = Now();
                readyAt = Now();
                return;
            }
            Frame();
            return;
        }
        if (!leave.empty()) {
            // The previous level's popup: choose this level, then its button reloads "Play".
            ChooseLevel(rep.level);
            if (Press(leave))
                leave.clear();
            else
                Frame();
            return;
        }
        if (leaving) {  // the old play screen is still there until the scene load ends
            Frame();
            return;
        }
        if (scene == "Menu" && Now() >= enterAgainAt) {
            // A level the game cannot build sends it back to the menu: three tries, then a fault.
            if (entries >= 3) {
                Fail("the game did not start the level (it went back to the menu)");
                return;
            }
            ChooseLevel(rep.level);
            // The press starts the scene load at the end of its animation: once is enough.
            if (Press("btnPlay")) {
                ++entries;
                enterAgainAt = Now() + 3;
            } else {
                Frame();
            }
            return;
        }
        Frame();
    }

    void StepPlay() {
        GameLevelManager* b = GameLevelManager::instance.get();
        switch (Config::gameState) {
            case Config::GAME_STATE::WIN:
                // The reward popup holds the WIN state too (a spin's prize): only the win popup
                // ends the level.
                if (!Active("WinPopup2")) {
                    ClosePopups();
                    return;
                }
                phase = Phase::Won;
                if (WinPopup2* w = WinPopup2::instance.get()) rep.stars = w->countStar;
                rep.seconds = Now() - startTime;
                Frame();
                return;
            case Config::GAME_STATE::LOSE:
                phase = Phase::Lost;
                Frame();
                return;
            case Config::GAME_STATE::PLAYING:
                break;
            default:
                ClosePopups();
                return;
        }
        if (!b) {
            Frame();
            return;
        }
        if (expect && !CheckExpect()) {
            Frame();
            return;
        }
        if (Now() < readyAt || !Settled(*b)) {
            Frame();
            return;
        }
        if (calmSince < 0) calmSince = Now();
        // A helper tutorial holds the board until its button is used.
        if (Config::isShowTut2 && Config::CheckTutorial_2())
            return PressHelper("btnUndo", solver::Action::Undo);
        if (Config::isShowTut3 && Config::CheckTutorial_3())
            return PressHelper("btnSuggest", solver::Action::Suggest);
        if (Config::isShowTut4 && Config::CheckTutorial_4())
            return PressHelper("btnShuffle", solver::Action::Shuffle);
        // The first level's guide lets only its tiles through.
        if (Config::CheckTutorial_1()) {
            for (const auto& t : b->listItemTile_Tutorials)
                if (t && t->itemTileState == Config::ITEMTILE_STATE::FLOOR &&
                    t->GetTouch_Avaiable())
                    return TapTile(*t);
            Frame();
            return;
        }
        solver::Action a = Decide(*b);
        switch (a.kind) {
            case solver::Action::Tap: {
                ItemTile* t = TileOfCell(*b, a.cell);
                if (!t) {
                    Frame();
                    return;
                }
                if (!t->GetTouch_Avaiable()) {
                    // Uncovered a moment ago: the tile takes touches 0.1 s after its cover left.
                    if (waitCell != a.cell) {
                        waitCell = a.cell;
                        waitUntil = Now() + kTouchWait;
                    }
                    if (Now() < waitUntil) {
                        Frame();
                        return;
                    }
                    // Still covered in the game: the model was wrong about this tile.
                    ++rep.modelMisses;
                    solver::Action f = Fallback();
                    t = f.kind == solver::Action::Tap ? TileOfCell(*b, f.cell) : nullptr;
                    if (!t || !t->GetTouch_Avaiable()) {
                        Frame();
                        return;
                    }
                }
                waitCell = -1;
                return TapTile(*t);
            }
            case solver::Action::Undo:
                return PressHelper("btnUndo", a.kind);
            case solver::Action::Suggest:
                // Every landing without a triple checks for a loss a second later, and that check
                // sees no triple in a full tray that holds four of a kind. A suggestion can send
                // a third and a fourth tile of a pair: it waits until no check is pending.
                if (Now() < calmSince + kLossCheck) {
                    readyAt = calmSince + kLossCheck;
                    Frame();
                    return;
                }
                return PressHelper("btnSuggest", a.kind);
            case solver::Action::Shuffle:
                return PressHelper("btnShuffle", a.kind);
            default:
                Frame();
                return;  // a full tray: the loss comes a second after the landing
        }
    }

    void TapTile(ItemTile& t) {
        const std::string name = t.gameObject()->name();
        json r = Do({{"command", "tap"}, {"tile", name}});
        if (r.value("ok", false) && t.itemTileState != Config::ITEMTILE_STATE::FLOOR) {
            ++rep.taps;
            suggestUseless = false;
            lastUndone = -1;
        }
        readyAt = Now();
        calmSince = -1;
    }

    static Config::ITEMHELP_TYPE HelperType(solver::Action::Kind k) {
        return k == solver::Action::Undo      ? Config::ITEMHELP_TYPE::UNDO
               : k == solver::Action::Suggest ? Config::ITEMHELP_TYPE::SUGGEST
                                              : Config::ITEMHELP_TYPE::SHUFFLE;
    }

    void PressHelper(const std::string& button, solver::Action::Kind kind) {
        const int before = HelperCount(HelperType(kind));
        int undone = -1;
        if (GameLevelManager* b = GameLevelManager::instance.get()) {
            auto arrivals = TrayTiles(b->listCheckUndo_ItemTileSlots);
            if (!arrivals.empty()) undone = arrivals.back()->indexShowTile;
        }
        if (Press(button)) {
            calmSince = -1;
            lastUndone = kind == solver::Action::Undo ? undone : -1;
            expect = Expect{kind, before, Now() + kHelperWait};
        } else {
            Frame();
        }
    }

    /// True once the awaited helper has acted (or has shown it will not).
    bool CheckExpect() {
        const int now = HelperCount(HelperType(expect->kind));
        if (now < expect->countBefore) {
            switch (expect->kind) {
                case solver::Action::Undo:
                    ++rep.undo;
                    readyAt = Now() + 0.25;
                    break;
                case solver::Action::Suggest:
                    ++rep.suggest;
                    readyAt = Now() + 0.45;
                    break;
                default:
                    ++rep.shuffle;
                    readyAt = Now() + 0.35;
                    break;
            }
            expect.reset();
            return true;
        }
        if (Now() >= expect->deadline) {
            if (expect->kind == solver::Action::Suggest) suggestUseless = true;
            expect.reset();
            return true;
        }
        return false;
    }

    /// A popup over the play screen that the bot did not ask for (the lucky spin's offer, a
    /// pause): closed by its close button.
    void ClosePopups() {
        static const char* kClose[] = {"SpinPopup/btnClose",     "PiggyBankPopup/btnClose",
                                       "FreeItemPopup/btnClose", "BuyItemPopup/btnClose",
                                       "ShopPopup2/btnClose",    "RewardPopup/btnClose",
                                       "PausePopup2/btnClose"};
        for (const char* path : kClose)
            if (Active(path) && Press(path)) return;
        Frame();
    }

    void StepWon() {
        if (!claimed) {
            if (Press("WinPopup2/btnClaim"))
                claimed = true;
            else
                Frame();
            return;
        }
        if (Active("WinPopup2/btnNextLevel")) {
            rep.result = LevelReport::Result::Won;
            leave = "WinPopup2/btnNextLevel";
            phase = Phase::Done;
            return;
        }
        Frame();
    }

    /// The policy's answer to the loss (the undo button is off by now).
    bool WantsRevive() const {
        GameLevelManager* b = GameLevelManager::instance.get();
        if (!CanRevive()) return false;
        if (!modelOk || !b) return true;
        solver::State s = ModelState(*b);
        s.left.undo = 0;
        return policy.Choose(s).kind == solver::Action::Revive;
    }

    void StepLost() {
        GamePlayManager* p = play.get();
        if (Config::gameState == Config::GAME_STATE::PLAYING && p && p->isRevive) {
            rep.revive = reviveTried;
            reviveTried.clear();
            phase = Phase::Play;
            readyAt = Now() + 0.5;  // the tray's tiles fly back, then the board reshuffles
            return;
        }
        if (!reviveTried.empty()) {
            // A video that failed leaves the popup as it was: give up then.
            if (Now() < reviveDeadline) {
                Frame();
                return;
            }
            reviveTried.clear();
            declined = true;
        }
        if (!declined && WantsRevive()) {
            bool coins = Config::currCoin >= Config::PRICE_COIN_REVIVE;
            const std::string button =
                coins ? "LosePopup2/btnContinue_Coin" : "LosePopup2/btnContinue_Video";
            if (Press(button)) {
                reviveTried = coins ? "coins" : "video";
                reviveDeadline = Now() + 3;
            } else {
                Frame();
            }
            return;
        }
        if (Active("LosePopup2/btnRestart")) {
            rep.result = LevelReport::Result::Lost;
            rep.seconds = Now() - startTime;
            leave = "LosePopup2/btnRestart";
            phase = Phase::Done;
            return;
        }
        if (Active("LosePopup2/btnNoThanks")) {
            if (Press("LosePopup2/btnNoThanks"))
                declined = true;
            else
                Frame();
            return;
        }
        Frame();
    }

    void Fail(const std::string& note) {
        rep.result = LevelReport::Result::Fault;
        rep.note = note;
        phase = Phase::Done;
    }

    LevelReport PlayLevel(int level) {
        rep = LevelReport{};
        rep.level = level;
        phase = Phase::Enter;
        play.reset();
        claimed = declined = false;
        enterAgainAt = 0;
        entries = 0;
        reviveTried.clear();
        expect.reset();
        suggestUseless = false;
        waitCell = -1;
        calmSince = -1;
        lastUndone = -1;
        modelOk = false;
        std::string error;
        file = ReadLevel(level, error);
        if (!file) {
            Fail(error);
            return rep;
        }
        if (opt.helpers == BotHelpers::Fresh) {
            for (auto t : {Config::ITEMHELP_TYPE::UNDO, Config::ITEMHELP_TYPE::SUGGEST,
                           Config::ITEMHELP_TYPE::SHUFFLE})
                eng::Prefs::DeleteKey(Config::NameOf(t));  // a new player's counts
            if (Config::currCoin < Config::PRICE_COIN_REVIVE)
                Config::SetCoin(Config::PRICE_COIN_REVIVE);
        }
        lastProgress = Now();
        progressKey = ProgressKey();
        nextLook = 0;
        while (phase != Phase::Done) {
            switch (phase) {
                case Phase::Enter:
                    StepEnter();
                    break;
                case Phase::Play:
                    StepPlay();
                    break;
                case Phase::Won:
                    StepWon();
                    break;
                case Phase::Lost:
                    StepLost();
                    break;
                case Phase::Done:
                    break;
            }
            // The watchdog looks every few frames: it measures seconds, not frames.
            if (phase == Phase::Done || eng::Time::frameCount() < nextLook) continue;
            nextLook = eng::Time::frameCount() + 10;
            std::string key = ProgressKey();
            if (key != progressKey) {
                progressKey = key;
                lastProgress = Now();
            } else if (Now() - lastProgress > opt.watchdogSeconds) {
                Stuck();
            }
        }
        if (!leave.empty()) leaving = play;
        return rep;
    }

    /// No progress for the watchdog's time: the level is reported and the bot goes back to the
    /// menu, as game code would load it.
    void Stuck() {
        rep.result = LevelReport::Result::Stuck;
        rep.seconds = play ? Now() - startTime : 0;
        std::ostringstream note;
        note << "no progress for " << Fixed(opt.watchdogSeconds, 0) << " s in "
             << (SceneName().empty() ? "no scene" : SceneName()) << ", game state "
             << Config::NameOf(Config::gameState);
        rep.note = note.str();
        phase = Phase::Done;
        leave.clear();
        leaving = GamePlayManager::instance;
        Do({{"command", "load"}, {"scene", "Menu"}});
        Frame();
    }
};

Autoplay::Autoplay(ScriptRunner& script, eng::HeadlessRunner& runner, AutoplayOptions options)
    : impl_(std::make_unique<Impl>(script, runner, options)) {}

Autoplay::~Autoplay() = default;

int Autoplay::Run(std::ostream& out, std::ostream& err) {
    const auto wallStart = std::chrono::steady_clock::now();
    json menu = impl_->Do({{"command", "until"}, {"scene", "Menu"}, {"timeout", 30}});
    if (!menu.value("ok", false)) {
        err << "autoplay: the game did not reach its menu\n";
        return 1;
    }
    const AutoplayOptions& opt = impl_->opt;
    int first = opt.first > 0 ? opt.first : std::clamp(Config::currLevel, 1, Config::MAX_LEVEL);
    int last = std::max(first, opt.last);
    bool fault = false;
    for (int level = first; level <= last; ++level) {
        LevelReport r = impl_->PlayLevel(level);
        out << FormatLevelLine(r) << "\n";
        out.flush();
        if (r.result == LevelReport::Result::Fault || r.result == LevelReport::Result::Stuck) {
            err << "autoplay: level " << level << ": " << r.note << "\n";
            fault = true;
        }
        reports_.push_back(r);
        impl_->ForgetRecords();
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    out << FormatSummary(reports_, wall) << "\n";
    return fault ? 1 : 0;
}

}  // namespace automation
