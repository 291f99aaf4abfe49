// QuitConfirm: the question a phone's back button asks before the game ends, drawn by the game
// where the native side is this program's own (the desktop window and headless runs). It
// opens over whatever screen is up, holds the game's clock while it is up and swallows every
// touch meant for what lies below; the back key again or "Stay" closes it, "Quit" ends the
// program as closing the window does.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class GameObject;
}
class TBUIButton;
class TBUIView;

class QuitConfirm : public eng::Component {
  public:
    /// The current scene's confirmation (null before the first back key of a scene: the
    /// scene assembly builds it then).
    static eng::Ref<QuitConfirm> instance;

    QuitConfirm();

    // ---- Scene references --------------------------------------------------------------------
    /// The panel, with a TBUIView.
    eng::Ref<TBUIView> popup;
    eng::Ref<TBUIButton> btnQuit, btnStay;
    /// Input lock layer over the panel while it moves.
    eng::Ref<eng::GameObject> lockGroup;

    /// Binds the buttons and the panel's hide-completed event.
    void Start() override;
    /// A confirmation destroyed while up (its scene unloaded) gives the clock back.
    void OnDestroy() override;

    /// Up: open or opening (a closing one counts as down).
    bool IsUp() const { return up_; }
    /// The back key: opens the confirmation, or closes it when it is up.
    void Toggle();
    /// Activates the root, stops the game's clock (time scale 0; the view animations run on
    /// real time) and brings the panel in.
    void Open();
    /// Takes the panel out; the root goes inactive and the clock runs again as it ran before
    /// the opening once the panel has hidden.
    void Close();

    // Button handlers.
    /// Ends the program as closing the window does (the session saves on its way out).
    void TouchQuit();
    void TouchStay();

    /// Forgets `instance` (every test starts a fresh engine).
    static void ResetForTests();

  private:
    void HideView_Finished();
    void SetLock(bool on);
    void ResumeClock();

    bool up_ = false;
    bool clockHeld_ = false;
    float savedTimeScale_ = 1;
};
