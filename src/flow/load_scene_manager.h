// LoadSceneManager: the controller of the loading scene. It asks for the banner, loads the
// player's persistent state, starts the music and after 2 s loads "Menu".
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class LoadSceneManager : public eng::Component {
  public:
    /// The live controller; set when created, never cleared.
    static eng::Ref<LoadSceneManager> instance;
    /// The menu load has been requested.
    bool isLoadMenu = false;

    /// Seconds of game time the loading scene stays before the menu is loaded.
    static constexpr float kMenuDelay = 2;

    void Awake() override;
    /// Banner "sb", the scene-change hook, the persistent mirrors, music, the menu timer.
    void Start() override;
    /// Requests the scene "Menu" (asynchronously) once; a level set to be played at start
    /// (`playtest::SetStartLevel`) is started instead.
    void LoadMenuScene();
    /// Forgets the process-wide scene-change hook (every test starts a fresh engine).
    static void ResetForTests();

  private:
    eng::Routine LoadMenu_Later();
};
