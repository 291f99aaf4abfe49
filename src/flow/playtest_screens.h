// The playtest's controls: the play screen's "Edit" button in a playtest, and the shared level's
// screen (the result of the last playtest, "Play again", "Edit" and the menu).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "flow/playtest.h"

namespace eng {
class Text;
}
class TBUIButton;

/// On the play screen in a playtest: opens the level in the editor (`playtest::Edit`); hidden
/// when no editor can open it.
class PlaytestEditButton : public eng::Component {
  public:
    eng::Ref<TBUIButton> button;
    void Start() override;
};

/// The controller of the "SharedLevel" scene.
class SharedLevelScreen : public eng::Component {
  public:
    /// "You won!" with the stars, "Out of moves", or the level's invitation before a first try.
    eng::Ref<eng::Text> txtResult;
    /// The level's size: tiles, floors, kinds.
    eng::Ref<eng::Text> txtInfo;
    eng::Ref<TBUIButton> btnPlayAgain, btnEdit, btnMenu;

    void Start() override;

    /// The result line for an outcome.
    static std::string ResultText(const PlaytestOutcome& outcome);
};
