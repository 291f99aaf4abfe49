// SoundManager: the one long-lived object that plays every sound effect as an overlapping
// one-shot on its audio source, when sound is on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/resources/assets.h"

namespace eng {
class AudioSource;
}

class SoundManager : public eng::Component {
  public:
    using Clip = std::shared_ptr<const eng::AudioClip>;

    /// One single-clip field: its name (also the clip's file name) and the member.
    struct ClipField {
        const char* name;
        Clip SoundManager::*field;
    };
    /// Every single-clip field, in declaration order (`voice` is a list of its own).
    static const std::vector<ClipField>& ClipFields();

    /// The live sound manager (set when it is created; nothing clears it).
    static inline eng::Ref<SoundManager> instance;

    /// The audio source on the same object, found when created.
    eng::Ref<eng::AudioSource> audioSound;

    // One clip per effect (set by the scene assembly; a missing clip plays nothing).
    Clip click1, click2, click3;
    Clip block_click;
    Clip blockMoveFinish;
    Clip blockCash;
    Clip blockClear;
    /// Voices, played by 1-based index; at least five.
    std::vector<Clip> voice;
    Clip free_block;
    Clip game_over;
    Clip gold;
    Clip horeo;
    Clip no_more_move;
    Clip phaogiay;
    Clip sfx_popup;
    Clip sfx_wind;
    Clip showBoard;
    Clip win;
    Clip showView;
    Clip hideView;
    Clip winstarPop;
    Clip notification;
    Clip reward;
    Clip spin;

    /// Sets `instance`, finds `audioSound` and keeps the object across scene loads.
    void Awake() override;

    // Each plays its clip once when Config::isSound is true; otherwise nothing happens.
    void PlaySound_Click();            ///< click2: every TBUIButton press
    void PlaySound_BlockClick();       ///< block_click: a tile is touched
    void PlaySound_Wind();             ///< sfx_wind: a tile's flight to the tray
    void PlaySound_BlockMoveFinish();  ///< blockMoveFinish: a tile lands in the tray
    void PlaySound_FreeBlock();        ///< free_block: three tiles cleared
    /// voice[index − 1]; an index outside 1..voice.size() is logged and plays nothing.
    void PlaySound_Voice(int index);
    void PlaySound_Clear();         ///< blockClear: level won
    void PlaySound_NoMoreMove();    ///< no_more_move: level lost
    void PlaySound_ShowBoard();     ///< showBoard: the board's entrance
    void PlaySound_GameOver();      ///< game_over: the lose popup opens
    void PlaySound_WinStarPop();    ///< winstarPop: stars and items popping in
    void PlaySound_Popup();         ///< sfx_popup: a popup opens
    void PlaySound_Cash();          ///< blockCash: coins or helpers granted
    void PlaySound_Reward();        ///< reward: the reward popup opens
    void PlaySound_PhaoGiay();      ///< phaogiay: the chest popup's opening effect
    void PlaySound_Spin();          ///< spin: while the wheel turns
    void PlaySound_Notification();  ///< notification: a toast line is added
    void PlaySound_ShowView();      ///< showView: play screen and menu entrances
    void PlaySound_HideView();      ///< hideView: leaving the menu for play
    void PlaySound_Win();           ///< win: no live caller
    void PlaySound_Gold();          ///< gold: no live caller
    void PlaySound_Horeo();         ///< horeo: no live caller

    /// The names played since the last call, in order, and forgets them: the clip field name
    /// of each effect played with sound on ("block_click"; voices as "voice_1" … "voice_5"),
    /// and "music:start" / "music:stop" from the music manager. Process-wide; the latest 8192
    /// names at most (the older half is dropped when the record is full).
    static std::vector<std::string> TakePlayedNames();
    /// Adds a name to that list (the music manager reports through it).
    static void RecordPlayed(std::string name);
    /// Clears the played list and `instance`.
    static void ResetForTests();

  private:
    void PlayOne(const Clip& clip, const char* fieldName);
};
