// SoundManager: one-shot sound effects, gated by Config::isSound.
#include "sound/sound_manager.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "state/config.h"

namespace {
/// Names played since the last TakePlayedNames (process lifetime), the latest ones at most.
constexpr size_t kMaxPlayedNames = 8192;
// The list is built on first use, so a caller running during static initialisation still finds it
// constructed. The reference lets callers append to it or empty it in place.
std::vector<std::string>& PlayedNames() {
    static std::vector<std::string> names;
    return names;
}
}  // namespace

void SoundManager::Awake() {
    instance = this;
    audioSound = GetComponent<eng::AudioSource>();
    if (!audioSound) eng::Debug::LogWarning("SoundManager: no AudioSource on its object");
    eng::DontDestroyOnLoad(gameObject());
}

// The name is recorded before the clip is checked, so the record shows which effects were asked
// for with sound on, even where the clip or the audio source is missing.
void SoundManager::PlayOne(const Clip& clip, const char* fieldName) {
    if (!Config::isSound) return;
    RecordPlayed(fieldName);
    if (!clip) {
        eng::Debug::LogWarning(std::string("SoundManager: no clip for ") + fieldName);
        return;
    }
    if (eng::AudioSource* source = audioSound.get()) source->PlayOneShot(clip);
}

void SoundManager::PlaySound_Click() {
    PlayOne(click2, "click2");
}
void SoundManager::PlaySound_BlockClick() {
    PlayOne(block_click, "block_click");
}
void SoundManager::PlaySound_Wind() {
    PlayOne(sfx_wind, "sfx_wind");
}
void SoundManager::PlaySound_BlockMoveFinish() {
    PlayOne(blockMoveFinish, "blockMoveFinish");
}
void SoundManager::PlaySound_FreeBlock() {
    PlayOne(free_block, "free_block");
}

// The sound setting is tested here as well as in PlayOne, so a bad index logs no warning while
// sound is off.
void SoundManager::PlaySound_Voice(int index) {
    if (!Config::isSound) return;
    // The test against 1 comes first, so the cast to size_t never sees a negative number. With
    // five voices, 1 to 5 pass while 0 and 6 are logged.
    if (index < 1 || size_t(index) > voice.size()) {
        eng::Debug::LogWarning("SoundManager: no voice " + std::to_string(index) + " (have " +
                               std::to_string(voice.size()) + ")");
        return;
    }
    // Index 3 plays voice[2] and is recorded as "voice_3". The string must stay alive until
    // PlayOne returns, because only its character pointer is passed on.
    std::string name = "voice_" + std::to_string(index);
    PlayOne(voice[size_t(index) - 1], name.c_str());
}

void SoundManager::PlaySound_Clear() {
    PlayOne(blockClear, "blockClear");
}
void SoundManager::PlaySound_NoMoreMove() {
    PlayOne(no_more_move, "no_more_move");
}
void SoundManager::PlaySound_ShowBoard() {
    PlayOne(showBoard, "showBoard");
}
void SoundManager::PlaySound_GameOver() {
    PlayOne(game_over, "game_over");
}
void SoundManager::PlaySound_WinStarPop() {
    PlayOne(winstarPop, "winstarPop");
}
void SoundManager::PlaySound_Popup() {
    PlayOne(sfx_popup, "sfx_popup");
}
void SoundManager::PlaySound_Cash() {
    PlayOne(blockCash, "blockCash");
}
void SoundManager::PlaySound_Reward() {
    PlayOne(reward, "reward");
}
void SoundManager::PlaySound_PhaoGiay() {
    PlayOne(phaogiay, "phaogiay");
}
void SoundManager::PlaySound_Spin() {
    PlayOne(spin, "spin");
}
void SoundManager::PlaySound_Notification() {
    PlayOne(notification, "notification");
}
void SoundManager::PlaySound_ShowView() {
    PlayOne(showView, "showView");
}
void SoundManager::PlaySound_HideView() {
    PlayOne(hideView, "hideView");
}
void SoundManager::PlaySound_Win() {
    PlayOne(win, "win");
}
void SoundManager::PlaySound_Gold() {
    PlayOne(gold, "gold");
}
void SoundManager::PlaySound_Horeo() {
    PlayOne(horeo, "horeo");
}

std::vector<std::string> SoundManager::TakePlayedNames() {
    // The exchange moves the list out and leaves an empty one behind, so no name is copied and
    // none is returned twice.
    return std::exchange(PlayedNames(), {});
}

// The entries are pointers to members, not clips, so one shared table serves any instance: a
// caller combines an entry's field with a manager to read or set that clip.
const std::vector<SoundManager::ClipField>& SoundManager::ClipFields() {
    static const std::vector<ClipField> kFields = {
        {"click1", &SoundManager::click1},
        {"click2", &SoundManager::click2},
        {"click3", &SoundManager::click3},
        {"block_click", &SoundManager::block_click},
        {"blockMoveFinish", &SoundManager::blockMoveFinish},
        {"blockCash", &SoundManager::blockCash},
        {"blockClear", &SoundManager::blockClear},
        {"free_block", &SoundManager::free_block},
        {"game_over", &SoundManager::game_over},
        {"gold", &SoundManager::gold},
        {"horeo", &SoundManager::horeo},
        {"no_more_move", &SoundManager::no_more_move},
        {"phaogiay", &SoundManager::phaogiay},
        {"sfx_popup", &SoundManager::sfx_popup},
        {"sfx_wind", &SoundManager::sfx_wind},
        {"showBoard", &SoundManager::showBoard},
        {"win", &SoundManager::win},
        {"showView", &SoundManager::showView},
        {"hideView", &SoundManager::hideView},
        {"winstarPop", &SoundManager::winstarPop},
        {"notification", &SoundManager::notification},
        {"reward", &SoundManager::reward},
        {"spin", &SoundManager::spin},
    };
    return kFields;
}

void SoundManager::RecordPlayed(std::string name) {
    // Nobody may ever read the record (a long run of the bot): it keeps the latest names only.
    std::vector<std::string>& names = PlayedNames();
    // At 8192 names the oldest 4096 go, and the push below makes it 4097. Dropping half at once
    // means the remaining names are shifted once per 4096 additions instead of on each one.
    if (names.size() >= kMaxPlayedNames)
        names.erase(names.begin(), names.begin() + std::ptrdiff_t(kMaxPlayedNames / 2));
    names.push_back(std::move(name));
}

void SoundManager::ResetForTests() {
    PlayedNames().clear();
    instance.reset();
}
