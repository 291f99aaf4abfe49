// Playtests: the scratch store around a level played in test mode, and the way back.
#include "flow/playtest.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "state/config.h"

namespace {

struct PlaytestState {
    /// `Start` asked for the play screen; the scratch store begins when the old scene is gone.
    bool starting = false;
    bool active = false;
    /// `Finish` asked for the return scene; the player's store comes back when "Play" is gone.
    bool ending = false;
    eng::EventToken unloadToken = 0;
    std::shared_ptr<const LevelFile> level;
    PlaytestReturn returnTo = PlaytestReturn::Editor;
    PlaytestOutcome outcome;
    std::function<void(const LevelFile&)> editorOpener;
    std::optional<std::pair<LevelFile, PlaytestReturn>> startLevel;
    std::string startError;
    bool startErrorPending = false;
};

PlaytestState& State() {
    static PlaytestState s;
    return s;
}

/// The scene a playtest returns to; the menu when that scene is not there.
std::string ReturnScene(PlaytestReturn r) {
    const std::string scene =
        r == PlaytestReturn::Editor ? playtest::kEditorScene : playtest::kSharedLevelScene;
    if (eng::SceneManager::IsRegistered(scene)) return scene;
    eng::Debug::LogWarning("Playtest: no scene \"" + scene + "\" to return to; the menu");
    return "Menu";
}

/// The player's settings a new player's store keeps: a muted game stays muted.
std::vector<eng::PrefEntry> KeptSettings() {
    std::vector<eng::PrefEntry> kept;
    for (const char* key : {Config::SOUND, Config::MUSIC})
        for (const eng::PrefEntry& e : eng::Prefs::Entries())
            if (e.key == key) kept.push_back(e);
    return kept;
}

/// Drops the scratch store and reads the player's values into Config again.
void RestorePlayer() {
    eng::Prefs::EndScratch();
    Config::LoadMirrors();
    Config::isPlaytest = false;
    Config::homeScene = "Menu";
    State().active = false;
    State().ending = false;
}

/// The store changes hands between scenes, when nothing of the old scene is left to write and
/// nothing of the new one has read yet: a playtest's first and last frames are its own.
void OnSceneUnloaded(eng::Scene* old, const std::string& next) {
    PlaytestState& s = State();
    const bool toPlay = next == "Play";
    if (s.starting) {
        s.starting = false;
        if (!toPlay) return;  // another scene was asked for after the playtest's start
        if (s.active) RestorePlayer();
        eng::Prefs::BeginScratch(KeptSettings());
        Config::LoadMirrors();
        // A level chosen in the list before must not take the test level's place.
        Config::isSelectLevel = false;
        Config::isPlaytest = true;
        Config::homeScene = ReturnScene(s.returnTo);
        s.active = true;
        return;
    }
    // A replay stays in the playtest; any other scene after the play screen ends it.
    if (s.active && !toPlay && old && old->name() == "Play") {
        if (!s.ending) s.outcome = {PlaytestOutcome::Result::Left, 0};
        RestorePlayer();
    }
}

}  // namespace

namespace playtest {

void Start(LevelFile level, PlaytestReturn returnTo) {
    PlaytestState& s = State();
    s.level = std::make_shared<const LevelFile>(std::move(level));
    s.startError.clear();
    s.returnTo = returnTo;
    s.outcome = {};
    s.starting = true;
    s.ending = false;
    eng::SceneManager::sceneUnloaded().Remove(s.unloadToken);  // one handler in any world
    s.unloadToken = eng::SceneManager::sceneUnloaded().Add(OnSceneUnloaded);
    eng::SceneManager::LoadScene("Play");
}

bool Active() {
    return State().active;
}

std::shared_ptr<const LevelFile> Level() {
    return State().level;
}

PlaytestReturn ReturnTo() {
    return State().returnTo;
}

void Finish(PlaytestOutcome::Result result, int stars) {
    PlaytestState& s = State();
    if (!s.active || s.ending) return;
    s.outcome = {result, result == PlaytestOutcome::Result::Won ? stars : 0};
    s.ending = true;
    eng::SceneManager::LoadScene(Config::homeScene);
}

PlaytestOutcome LastOutcome() {
    return State().outcome;
}

void SetEditorOpener(std::function<void(const LevelFile&)> open) {
    State().editorOpener = std::move(open);
}

bool CanEdit() {
    const PlaytestState& s = State();
    if (!s.level) return false;
    if (s.active && s.returnTo == PlaytestReturn::Editor) return true;
    return bool(s.editorOpener);
}

void Edit() {
    PlaytestState& s = State();
    if (!CanEdit()) return;
    if (s.active && s.returnTo == PlaytestReturn::Editor) {
        Finish(PlaytestOutcome::Result::Left);
        return;
    }
    if (s.active) {
        s.outcome = {PlaytestOutcome::Result::Left, 0};
        s.ending = true;  // the editor's scene takes the play screen's place
    }
    const std::shared_ptr<const LevelFile> level = s.level;  // the opener may start another
    s.editorOpener(*level);
}

void SetStartLevel(LevelFile level, PlaytestReturn returnTo) {
    State().startLevel.emplace(std::move(level), returnTo);
}

void SetStartError(std::string message) {
    State().startError = std::move(message);
    State().startErrorPending = true;
}

const std::string& StartError() {
    return State().startError;
}

bool StartPendingLevel() {
    PlaytestState& s = State();
    if (s.startErrorPending) {
        s.startErrorPending = false;
        eng::Debug::LogError("The shared level cannot be played: " + s.startError);
        eng::SceneManager::LoadScene(playtest::kSharedLevelScene);
        return true;
    }
    if (!s.startLevel) return false;
    auto [level, returnTo] = std::move(*s.startLevel);
    s.startLevel.reset();
    Start(std::move(level), returnTo);
    return true;
}

void ResetForTests() {
    PlaytestState& s = State();
    if (s.active) eng::Prefs::EndScratch();
    eng::SceneManager::sceneUnloaded().Remove(s.unloadToken);
    s = PlaytestState{};
}

}  // namespace playtest
