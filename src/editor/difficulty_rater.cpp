// The live difficulty measure: one job per Rate(), played deal by deal (solver::MeasureDeal) on
// the worker thread or in Step(). A deal is played outside the lock on the job's own board, and
// its result counts only if the job is still the current one when it is done.
#include "editor/difficulty_rater.h"

#include <chrono>
#include <random>

#include "solver/solver.h"

namespace editor {

Difficulty DifficultyFor(double winNoHelpers, double winWithHelpers) {
    if (winWithHelpers < 0.9 || winNoHelpers < 0.40) return Difficulty::VeryHard;
    if (winNoHelpers < 0.60) return Difficulty::Hard;
    if (winNoHelpers < 0.85) return Difficulty::Fair;
    return Difficulty::Easy;
}

const char* DifficultyWord(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Easy:
            return "Easy";
        case Difficulty::Fair:
            return "Fair";
        case Difficulty::Hard:
            return "Hard";
        case Difficulty::VeryHard:
            return "Very hard";
    }
    return "?";
}

struct DifficultyRater::Job {
    LevelFile file;
    solver::Board board;
    std::mt19937_64 seeds;
    uint64_t generation = 0;
    int wins = 0, winsHelped = 0;
};

DifficultyRater::DifficultyRater(int deals, Mode mode, uint64_t seed)
    : mode_(mode), deals_(deals < 1 ? 1 : deals), seed_(seed) {
#ifdef __EMSCRIPTEN__
    mode_ = Mode::Inline;  // no threads in the browser build
#endif
    if (mode_ == Mode::Worker) worker_ = std::thread([this] { WorkerLoop(); });
}

DifficultyRater::~DifficultyRater() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void DifficultyRater::Rate(const LevelFile& level, uint64_t revision) {
    auto job = std::make_shared<Job>();
    job->file = level;
    job->board = solver::Layout(level, kRatedAsLevel);
    job->seeds.seed(seed_);
    Rating fresh;
    fresh.revision = revision;
    fresh.dealsWanted = deals_;
    if (const int cells = level.CellCount(); cells == 0)
        fresh.error = "The level has no tiles.";
    else if (cells % 3 != 0)
        fresh.error = "The level has " + std::to_string(cells) + " tiles, not a multiple of three.";
    else if (!job->board.error.empty())
        fresh.error = job->board.error;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job->generation = ++generation_;
        rating_ = fresh;
        job_ = fresh.error.empty() ? std::move(job) : nullptr;
    }
    wake_.notify_all();
    if (!fresh.error.empty()) doneSignal_.notify_all();
}

bool DifficultyRater::PlayOne() {
    std::shared_ptr<Job> job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!job_ || rating_.dealsDone >= rating_.dealsWanted) return false;
        job = job_;
    }
    // Only this thread plays a job's deals (the worker, or Step's caller), so its board and seeds
    // need no lock.
    const solver::DealOutcome o =
        solver::MeasureDeal(job->board, job->file, kRatedAsLevel, job->seeds);
    bool finished = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (job->generation != generation_) return true;  // dropped meanwhile
        job->wins += o.wonNoHelpers;
        job->winsHelped += o.wonWithHelpers;
        ++rating_.dealsDone;
        rating_.winNoHelpers = double(job->wins) / rating_.dealsDone;
        rating_.winWithHelpers = double(job->winsHelped) / rating_.dealsDone;
        if (rating_.dealsDone >= rating_.dealsWanted) {
            job_ = nullptr;
            finished = true;
        }
    }
    if (finished) doneSignal_.notify_all();
    return true;
}

void DifficultyRater::WorkerLoop() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || job_ != nullptr; });
            if (stop_) return;
        }
        PlayOne();
    }
}

void DifficultyRater::Step() {
    if (mode_ != Mode::Inline) return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto until = start + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(kStepSeconds));
    // Another deal only when one more as long as the last still ends within the slice.
    for (Clock::time_point before = start; PlayOne();) {
        const Clock::time_point after = Clock::now();
        if (after + (after - before) > until) break;
        before = after;
    }
}

void DifficultyRater::Step(int deals) {
    if (mode_ != Mode::Inline) return;
    for (int i = 0; i < deals && PlayOne(); ++i) {
    }
}

Rating DifficultyRater::Current() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rating_;
}

Rating DifficultyRater::Wait() {
    if (mode_ == Mode::Inline) {
        while (PlayOne()) {
        }
        return Current();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    doneSignal_.wait(lock, [this] { return rating_.Done() || rating_.dealsWanted == 0; });
    return rating_;
}

}  // namespace editor
