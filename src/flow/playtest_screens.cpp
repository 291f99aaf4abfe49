// The playtest's controls on the play screen and the shared level's screen.
#include "flow/playtest_screens.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "meta/tb_ui_button.h"

// Wires the playtest functions to buttons on two screens: "Edit" on the play screen, and "Play
// again", "Edit" and the menu button on the shared level's screen. Each Start reads the playtest
// state once to write texts and hide buttons that cannot be used; the "Play again" and "Edit"
// handlers look at that state afresh when pressed.
void PlaytestEditButton::Start() {
    if (!button) return;
    button->gameObject()->SetActive(playtest::CanEdit());
    button->OnPointerClickCallBack_Completed.Add([] { playtest::Edit(); });
}

// Stars are held to 0-3 before the wording is chosen: 5 reads "You won! 3 stars" and 1 reads "You
// won! 1 star". With no outcome yet, the text after the switch is used.
std::string SharedLevelScreen::ResultText(const PlaytestOutcome& outcome) {
    switch (outcome.result) {
        case PlaytestOutcome::Result::Won: {
            const int stars = outcome.stars < 0 ? 0 : outcome.stars > 3 ? 3 : outcome.stars;
            return "You won! " + std::to_string(stars) + (stars == 1 ? " star" : " stars");
        }
        case PlaytestOutcome::Result::Lost:
            return "Out of moves";
        case PlaytestOutcome::Result::Left:
            return "Not finished yet";
        case PlaytestOutcome::Result::None:
            break;
    }
    return "A level made by a friend";
}

void SharedLevelScreen::Start() {
    if (btnMenu)
        btnMenu->OnPointerClickCallBack_Completed.Add([] { eng::SceneManager::LoadScene("Menu"); });
    const auto level = playtest::Level();
    // playtest::Start clears the error, so this view no longer applies once a level has been
    // started.
    const bool broken = !playtest::StartError().empty();
    if (broken) {
        // A link that holds no level: say why, and offer the menu only.
        if (txtResult) txtResult->text = "This link has no level to play";
        if (txtInfo) txtInfo->text = playtest::StartError();
    } else {
        if (txtResult) txtResult->text = ResultText(playtest::LastOutcome());
        if (txtInfo && level)
            txtInfo->text = std::to_string(level->CellCount()) + " tiles on " +
                            std::to_string(level->floors.size()) +
                            (level->floors.size() == 1 ? " floor, " : " floors, ") +
                            std::to_string(level->kinds.size()) + " kinds of fruit";
    }
    if (btnPlayAgain) {
        btnPlayAgain->gameObject()->SetActive(!broken && level);
        btnPlayAgain->OnPointerClickCallBack_Completed.Add([] {
            // Start takes its level by value, so this passes a copy; the playtest then returns to
            // this screen.
            if (auto l = playtest::Level()) playtest::Start(*l, PlaytestReturn::SharedLevel);
        });
    }
    if (btnEdit) {
        // With no playtest running, CanEdit needs both a level and a set editor opener.
        btnEdit->gameObject()->SetActive(!broken && playtest::CanEdit());
        btnEdit->OnPointerClickCallBack_Completed.Add([] { playtest::Edit(); });
    }
}
