// The autoplay bot: plays a range of levels through the real game on the headless runner, as a
// player would. Tiles are tapped through the platform's pointer input, helpers and popups are
// pressed through their buttons, and every decision comes from the solver's policy, asked with a
// model of the running board. One report per level and a summary.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "automation/script_runner.h"
#include "engine/headless_runner.h"

namespace automation {

/// How the bot treats the player's helpers and revive.
enum class BotHelpers {
    Own,    // spends what the save holds; revives for coins (or a video when videos answer)
    Fresh,  // before each level: a new player's helper counts and the coins for one revive
    None,   // never uses a helper or the revive
};

struct AutoplayOptions {
    /// Levels to play, inclusive. `first` = 0: the save's current level.
    int first = 0, last = 1000;
    /// Seconds of game time without progress before a level counts as stuck.
    double watchdogSeconds = 30;
    BotHelpers helpers = BotHelpers::Own;
    /// The ad SDK stand-in answers rewarded videos (a revive by video can work).
    bool videos = false;
    /// Look-ahead of the policy, in taps.
    int lookahead = 2;
};

struct LevelReport {
    enum class Result { Won, Lost, Stuck, Fault };
    int level = 0;
    Result result = Result::Fault;
    int stars = 0;
    int taps = 0;
    int undo = 0, suggest = 0, shuffle = 0;
    /// "no", "coins" or "video".
    std::string revive = "no";
    /// Game time from the level's start to its result, in seconds.
    double seconds = 0;
    /// What went wrong, for a stuck level or a fault.
    std::string note;
    /// Taps the model allowed that the game did not take (a tile still covered there).
    int modelMisses = 0;
    /// The model fitted the board (otherwise the bot played from the state dump alone).
    bool modelFits = true;

    int helpers() const { return undo + suggest + shuffle; }
};

/// "level 12: won, 3 stars, 74 taps, helpers 1 (undo 0, suggest 1, shuffle 0), revive no, 41.2 s"
std::string FormatLevelLine(const LevelReport& r);
/// "autoplay: 30 levels, 28 won (93.3%), 2 lost, ... in 12.4 s wall"
std::string FormatSummary(const std::vector<LevelReport>& reports, double wallSeconds);

/// "A-B" or "N" with 1 <= A <= B <= `maxLevel`; false with `error` set otherwise.
bool ParseLevelRange(const std::string& text, int maxLevel, int& first, int& last,
                     std::string& error);

class Autoplay {
  public:
    /// Drives the game booted on `runner` through the protocol's commands of `script`.
    Autoplay(ScriptRunner& script, eng::HeadlessRunner& runner, AutoplayOptions options);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    /// Plays every level of the range, one line per level and the summary to `out`, faults
    /// to `err`. Returns 0 when the run completed (losses are results), 1 after a fault.
    int Run(std::ostream& out, std::ostream& err);
    const std::vector<LevelReport>& reports() const { return reports_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<LevelReport> reports_;
};

}  // namespace automation
