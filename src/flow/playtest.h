// Playtests: a level held in memory (from the editor, a share code or a link) played on the real
// play screen in its test mode, with the normal rules and a new player's helpers. For the time of
// it the player's whole preference store is set aside (`eng::Prefs::BeginScratch`): the game
// reads and writes a throw-away store that starts as a fresh install's, so coins, stars, the
// current level, the chest, the piggy bank, the helper counts and every other stored value come
// back exactly as they were, and nothing of the playtest is ever saved.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/level_file.h"

/// Where a playtest goes when it ends.
enum class PlaytestReturn {
    /// The level editor ("Editor"), which keeps its own level.
    Editor,
    /// The shared level's screen ("SharedLevel"): the result, "Play again" and "Edit".
    SharedLevel,
};

/// How the last playtest ended.
struct PlaytestOutcome {
    enum class Result { None, Won, Lost, Left };
    Result result = Result::None;
    /// The star bar's stars at a win (0 otherwise).
    int stars = 0;
};

namespace playtest {

inline constexpr const char* kEditorScene = "Editor";
inline constexpr const char* kSharedLevelScene = "SharedLevel";
/// The level number the play screen runs a playtest as: past the tutorials (levels 1-4) and the
/// helpers' unlocks (up to level 4), and not level 5 with its one-time wheel offer.
inline constexpr int kPlayLevel = 6;
/// Game seconds between the last triple or the full tray and the return, so the end is seen.
inline constexpr float kEndDelay = 1.2f;

/// Sets the player's store aside, starts a new player's scratch store (the sound and music
/// settings kept), reloads Config's mirrors from it and loads "Play" in test mode with `level`.
/// A playtest already running is ended first (its store discarded, the player's put back).
void Start(LevelFile level, PlaytestReturn returnTo);
/// Whether a playtest is running (from `Start` until `Finish`).
bool Active();
/// The level of the running or last playtest (null before the first).
std::shared_ptr<const LevelFile> Level();
/// Where the running or last playtest returns.
PlaytestReturn ReturnTo();
/// Ends the running playtest (nothing otherwise): the scratch store is dropped, the player's
/// store is back as it was, Config's mirrors are reloaded from it, the outcome is kept for the
/// return scene and that scene is loaded ("Menu" when it is not registered).
void Finish(PlaytestOutcome::Result result, int stars = 0);
/// How the last playtest ended (`Result::None` before the first).
PlaytestOutcome LastOutcome();

/// How the editor opens a level (set by the editor's scene registration).
void SetEditorOpener(std::function<void(const LevelFile&)> open);
/// Whether "Edit" can open the current level: an editor opener is set, or the playtest came
/// from the editor.
bool CanEdit();
/// "Edit": ends a running playtest (`Left`) and opens its level in the editor: back to the
/// editor when it came from there, else through the editor opener. Nothing when it cannot.
void Edit();

/// A level to play as soon as the loading scene is done (`--play-code`, a link): the loading
/// scene starts it instead of loading the menu.
void SetStartLevel(LevelFile level, PlaytestReturn returnTo);
/// A level given at start that cannot be played (a damaged link): the loading scene shows the
/// shared level's screen with `message` (for the player) instead of the menu.
void SetStartError(std::string message);
/// The message of `SetStartError` (empty when none, and once a playtest starts).
const std::string& StartError();
/// Starts the level set by `SetStartLevel`, or shows the shared level's screen with the start
/// error, once; false when there is neither.
bool StartPendingLevel();

/// Forgets every playtest (ending a running one's scratch store) and the editor opener.
void ResetForTests();

}  // namespace playtest
