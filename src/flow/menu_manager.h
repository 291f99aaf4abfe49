// MenuManager: the controller of the menu scene. So far only the play button and the level
// label; the other menu buttons, the hidden mode and the level list come with the full menu.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace eng {
class Text;
}
class TBUIButton;

class MenuManager : public eng::Component {
  public:
    /// The live menu controller; set when created, never cleared.
    static eng::Ref<MenuManager> instance;

    eng::Ref<TBUIButton> btnPlay;
    /// Current level label ("Level:{0}").
    eng::Ref<eng::Text> txtLevel;
    /// Full-screen input blocker.
    eng::Ref<eng::GameObject> lockGroup;

    void Awake() override;
    /// Binds the play button, writes the level label, hides lockGroup.
    void Start() override;
    /// Hide-view sound, input blocked, asynchronous load of "Play".
    void TouchPlay();
};
