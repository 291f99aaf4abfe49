// The live difficulty measure: the same numbers as the level tools' measure whichever way it runs
// (a worker thread, or a few deals a step as in the browser), a restart on a changed level, a level
// that cannot be dealt, and the words for the rates.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "core/level_file.h"
#include "core/shipped_level.h"
#include "editor/difficulty_rater.h"
#include "editor/editor_level.h"
#include "solver/solver.h"

namespace {

using editor::DifficultyRater;
using editor::Rating;

LevelFile Shipped(int n) {
    return shipped_level::Level(n);
}

void ExpectSameAsTheTools(const Rating& r, const LevelFile& file, int deals) {
    const solver::Measure m =
        solver::MeasureLevel(file, editor::kRatedAsLevel, deals, editor::kRatingSeed);
    EXPECT_TRUE(r.Done());
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.dealsDone, deals);
    EXPECT_EQ(r.winNoHelpers, m.winNoHelpers);
    EXPECT_EQ(r.winWithHelpers, m.winWithHelpers);
}

TEST(DifficultyRater, BothWaysMeasureAsTheLevelTools) {
    const LevelFile level = Shipped(235);
    for (auto mode : {DifficultyRater::Mode::Worker, DifficultyRater::Mode::Inline}) {
        SCOPED_TRACE(mode == DifficultyRater::Mode::Worker ? "worker" : "inline");
        DifficultyRater rater(40, mode);
        rater.Rate(level, 7);
        const Rating r = rater.Wait();
        EXPECT_EQ(r.revision, 7u);
        ExpectSameAsTheTools(r, level, 40);
    }
}

TEST(DifficultyRater, InlinePlaysAFewDealsAStep) {
    const LevelFile level = Shipped(40);
    DifficultyRater rater(5, DifficultyRater::Mode::Inline);
    rater.Rate(level, 1);
    EXPECT_EQ(rater.Current().dealsDone, 0) << "nothing is played until a step";
    rater.Step(2);
    EXPECT_EQ(rater.Current().dealsDone, 2);
    EXPECT_FALSE(rater.Current().Done());
    rater.Step(2);
    rater.Step(2);
    EXPECT_EQ(rater.Current().dealsDone, 5) << "no more than the measure's deals";
    ExpectSameAsTheTools(rater.Current(), level, 5);

    // A frame's step plays for a slice of time: at least one deal, never the whole long measure.
    DifficultyRater endless(1 << 20, DifficultyRater::Mode::Inline);
    endless.Rate(level, 2);
    endless.Step();
    EXPECT_GE(endless.Current().dealsDone, 1);
    EXPECT_LT(endless.Current().dealsDone, 1 << 20);
    // The worker's rater plays nothing in a step: its thread does.
    DifficultyRater worker(3, DifficultyRater::Mode::Worker);
    worker.Step(3);
    EXPECT_EQ(worker.Current().dealsWanted, 0) << "nothing to measure yet";
}

TEST(DifficultyRater, AChangedLevelRestartsTheMeasure) {
    const LevelFile a = Shipped(300), b = Shipped(41);
    for (auto mode : {DifficultyRater::Mode::Worker, DifficultyRater::Mode::Inline}) {
        SCOPED_TRACE(mode == DifficultyRater::Mode::Worker ? "worker" : "inline");
        DifficultyRater rater(30, mode);
        rater.Rate(a, 1);
        rater.Step(3);
        if (mode == DifficultyRater::Mode::Worker)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        rater.Rate(b, 2);
        const Rating now = rater.Current();
        EXPECT_EQ(now.revision, 2u);
        if (mode == DifficultyRater::Mode::Inline) {
            EXPECT_EQ(now.dealsDone, 0) << "the old measure's deals are dropped";
        }
        const Rating r = rater.Wait();
        EXPECT_EQ(r.revision, 2u);
        ExpectSameAsTheTools(r, b, 30);
    }
}

TEST(DifficultyRater, ALevelThatCannotBeDealtIsDoneAtOnceWithAReason) {
    editor::EditorLevel e;
    DifficultyRater rater(10, DifficultyRater::Mode::Worker);
    rater.Rate(e.ToLevel(), e.Revision());
    Rating r = rater.Wait();
    EXPECT_TRUE(r.Done());
    EXPECT_EQ(r.dealsDone, 0);
    EXPECT_FALSE(r.error.empty()) << "no tiles";
    e.SetCell(0, 0, true);
    e.SetCell(1, 0, true);
    rater.Rate(e.ToLevel(), e.Revision());
    r = rater.Wait();
    EXPECT_EQ(r.dealsDone, 0);
    EXPECT_FALSE(r.error.empty()) << "two tiles";
    e.SetCell(2, 0, true);
    rater.Rate(e.ToLevel(), e.Revision());
    r = rater.Wait();
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.dealsDone, 10);
    EXPECT_EQ(r.winNoHelpers, 1.0) << "three alike in a row";
}

TEST(DifficultyRater, WordsFollowTheShippedCurvesBands) {
    struct Case {
        double plain, helped;
        const char* word;
    };
    const Case cases[] = {
        {1.00, 1.00, "Easy"},       {0.85, 1.00, "Easy"},       {0.849, 1.00, "Fair"},
        {0.60, 0.99, "Fair"},       {0.599, 0.99, "Hard"},      {0.40, 0.96, "Hard"},
        {0.399, 1.00, "Very hard"}, {0.95, 0.899, "Very hard"}, {0.0, 0.0, "Very hard"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(editor::DifficultyWord(editor::DifficultyFor(c.plain, c.helped)), c.word)
            << c.plain << " / " << c.helped;
}

TEST(DifficultyRater, StopsPromptlyWhenDestroyedMidMeasure) {
    const LevelFile level = Shipped(767);
    const auto start = std::chrono::steady_clock::now();
    {
        DifficultyRater rater(100000, DifficultyRater::Mode::Worker);
        rater.Rate(level, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // It finishes the deal in hand, not the measure (which would take many minutes): a guard
    // against a hang, not a speed figure.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

}  // namespace
