// GamePlayManager: the end of a playtest (test mode with a level held in memory).
#include "engine/core/routine.h"
#include "flow/game_play_manager.h"
#include "flow/playtest.h"

eng::Routine GamePlayManager::FinishPlaytest_Later(bool won, int stars) {
    co_await eng::WaitForSeconds(playtest::kEndDelay);
    playtest::Finish(won ? PlaytestOutcome::Result::Won : PlaytestOutcome::Result::Lost, stars);
}
