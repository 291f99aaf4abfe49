// PausePopup2: the play screen's pause popup: resume, restart, home, the sound and music
// switches and the rating popup.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {
class GameObject;
class Image;
struct Sprite;
}  // namespace eng
class TBUIButton;
class TBUIView;

class PausePopup2 : public eng::Component {
  public:
    /// How the popup is being left.
    enum class STATE_CLOSEPOPUP { CONTINNUE = 0, RESTART = 1, HOME = 2, LEVELSELECT = 3 };

    /// The scene's pause popup: set when the component is created (its root is built inactive,
    /// and Awake would wait for the first opening); never cleared.
    static eng::Ref<PausePopup2> instance;

    PausePopup2();

    // ---- Scene references --------------------------------------------------------------------
    /// The pause panel.
    eng::Ref<TBUIView> popup;
    eng::Ref<TBUIButton> btnMusic, btnSound, btnRate;
    /// Shows soundOn or soundOff.
    eng::Ref<eng::Image> iconSound;
    std::shared_ptr<const eng::Sprite> soundOn, soundOff;
    /// Shows musicOn or musicOff.
    eng::Ref<eng::Image> iconMusic;
    std::shared_ptr<const eng::Sprite> musicOn, musicOff;
    /// Leave, replay, resume.
    eng::Ref<TBUIButton> btnHome, btnRestart, btnClose;
    /// The popup's input lock layer.
    eng::Ref<eng::GameObject> lockGroup;

    // ---- State -------------------------------------------------------------------------------
    STATE_CLOSEPOPUP stateClosePopup = STATE_CLOSEPOPUP::CONTINNUE;
    /// The level being played.
    int level = 0;

    /// Binds the button and view handlers and sets the icons from the stored switches
    /// (before the popup's first frame).
    void Start() override;

    /// Opens the popup; the play screen has already set the paused state.
    void OpenPausePopup(int _level);

    // Button handlers.
    void TouchClose();
    void TouchRestart();
    void TouchHome();
    void TouchSound();
    void TouchMusic();
    void TouchRate();

    // View handlers.
    void ShowView_Finished();
    void HideView_Finished();

    /// The two icons from Config::isSound and Config::isMusic.
    void UpdateIcons();

    /// Forgets `instance` (every test starts a fresh engine).
    static void ResetForTests();

  private:
    eng::Routine OpenPausePopup_Routine();
    void SetLock(bool on);
    /// The board's paused flag (blocks the idle gift while the popup is open).
    static void SetBoardPaused(bool paused);
};
