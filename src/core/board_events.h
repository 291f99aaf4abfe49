// BoardEvents: what the board tells the screen it is played on (the start of play, a win, a loss,
// a suggestion carried out, a triple's points, the first levels' tutorial steps and the idle
// gift) and the two things it asks of it (the level number and the play-test flag). The play
// screen implements it and registers itself (SetCurrent) when it is created; the board reaches
// it through Current() and does nothing where there is none.
#pragma once

#include "engine/core/interface_ref.h"

class BoardEvents : public eng::Registered<BoardEvents> {
  public:
    virtual ~BoardEvents() = default;

    // Asked by the board.
    /// The level being played.
    virtual int GetLevel() const = 0;
    /// Whether tall levels are rescaled to fit (the play-test flag).
    virtual bool IsPlayTest() const = 0;

    // Reported by the board.
    /// Every floor has flown in: play starts.
    virtual void SetStartPlayingGame() = 0;
    /// The board is empty.
    virtual void SetGameWin() = 0;
    /// The tray is full.
    virtual void SetGameLose() = 0;
    /// The suggest helper has sent its tiles to the tray.
    virtual void SetSuggestSuccess() = 0;
    /// A triple was cleared: its points go on the score bar.
    virtual void SetAddScore() = 0;
    /// The first level's guided tap is done.
    virtual void HideTut1() = 0;
    /// The tray first holds enough tiles for the undo tutorial.
    virtual void ShowTut2() = 0;
    /// A tile was touched or the gift comes up: the pointing hand goes.
    virtual void HideTut_HandGuide() = 0;
    /// The idle gift's offer is shown.
    virtual void ShowGift() = 0;
};
