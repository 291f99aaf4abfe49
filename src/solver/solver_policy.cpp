// The play model's player: a greedy search a few taps deep over the touchable cells, the
// helpers spent when every line ahead fills the tray, and the level measure built on it.
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "core/board_rules.h"
#include "solver/solver.h"

namespace solver {

namespace {

constexpr int kTrayCapacity = board_rules::TRAY_CAPACITY;
/// Values of the search (arbitrary units): a full tray is a loss, a cleared board a win.
constexpr double kLoss = -1e6;
constexpr double kWin = 1e6;
constexpr double kTriple = 1000;
/// Cells the search tries at the root and further down, best quick scores first.
constexpr size_t kRootBranch = 8;
constexpr size_t kInnerBranch = 5;
/// Deeper searches grow fivefold per tap; this keeps a deal within seconds.
constexpr int kMaxLookahead = 6;

/// A scratch copy of a State for the search: cover counts, touchable and tray counts by kind
/// kept up to date tap by tap, and taken back in reverse.
class Sim {
  public:
    explicit Sim(const State& s) : board_(*s.board) {
        const size_t n = board_.cells.size();
        on_ = s.onBoard;
        kind_.resize(n);
        for (size_t i = 0; i < n; ++i) kind_[i] = Dense(s.kinds[i]);
        for (int c : s.tray) ++trayOf_[size_t(Dense(s.kinds[size_t(c)]))];
        trayN_ = int(s.tray.size());
        coverLeft_.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            for (int above : board_.coveredBy[i]) coverLeft_[i] += on_[size_t(above)];
            if (on_[i]) {
                ++boardN_;
                if (coverLeft_[i] == 0) {
                    ++touchOf_[size_t(kind_[i])];
                    ++touchN_;
                }
            }
        }
        uncover_.assign(n, 0);
        for (size_t i = 0; i < n; ++i)
            if (on_[i] && coverLeft_[i] == 1) ++uncover_[size_t(LastCover(int(i)))];
    }

    bool TouchableNow(int c) const { return on_[size_t(c)] && coverLeft_[size_t(c)] == 0; }
    int Kind(int c) const { return kind_[size_t(c)]; }
    int TrayOf(int k) const { return trayOf_[size_t(k)]; }
    int TouchOf(int k) const { return touchOf_[size_t(k)]; }
    int trayN() const { return trayN_; }
    int boardN() const { return boardN_; }

    /// What a tap changed, to take it back.
    struct Undo {
        int cell, trayOfBefore, trayNBefore;
        bool triple;
    };

    /// Taps `c`; the cells it uncovers are appended to `uncovered`.
    Undo Tap(int c, std::vector<int>& uncovered) {
        const int k = kind_[size_t(c)];
        Undo u{c, trayOf_[size_t(k)], trayN_, false};
        on_[size_t(c)] = 0;
        --boardN_;
        --touchOf_[size_t(k)];
        --touchN_;
        for (int j : board_.covers[size_t(c)]) {
            const int left = --coverLeft_[size_t(j)];
            if (!on_[size_t(j)]) continue;
            if (left == 0) {
                ++touchOf_[size_t(kind_[size_t(j)])];
                ++touchN_;
                uncovered.push_back(j);
            } else if (left == 1) {
                ++uncover_[size_t(LastCover(j))];
            }
        }
        ++trayN_;
        if (++trayOf_[size_t(k)] == 3) {
            trayOf_[size_t(k)] = 0;
            trayN_ -= 3;
            u.triple = true;
        }
        return u;
    }

    void Untap(const Undo& u) {
        const int c = u.cell, k = kind_[size_t(c)];
        trayOf_[size_t(k)] = u.trayOfBefore;
        trayN_ = u.trayNBefore;
        for (int j : board_.covers[size_t(c)]) {
            const int left = coverLeft_[size_t(j)]++;
            if (!on_[size_t(j)]) continue;
            if (left == 0) {
                --touchOf_[size_t(kind_[size_t(j)])];
                --touchN_;
            } else if (left == 1) {
                --uncover_[size_t(LastCover(j))];
            }
        }
        on_[size_t(c)] = 1;
        ++boardN_;
        ++touchOf_[size_t(k)];
        ++touchN_;
    }

    /// Cells a tap on `c` would uncover.
    int WouldUncover(int c) const { return uncover_[size_t(c)]; }

    /// How good the position is, short of a win or a loss: a tray with room and with groups
    /// that the touchable cells can complete, and many touchable cells.
    double Eval() const {
        static constexpr double kTrayPenalty[kTrayCapacity + 1] = {0,   10,  25,  50,
                                                                   100, 200, 450, 1000};
        double v = -kTrayPenalty[std::min(trayN_, kTrayCapacity)];
        for (size_t k = 0; k < trayOf_.size(); ++k) {
            const int t = trayOf_[k], touch = touchOf_[k];
            if (t == 2)
                v += touch >= 1 ? 300 : -100;
            else if (t == 1)
                v += touch >= 2 ? 120 : touch == 1 ? 20 : -60;
            else if (touch >= 3)
                v += 40;
        }
        return v + 3.0 * touchN_;
    }

    /// A quick score to order the cells worth trying: completing a triple, then pairs whose
    /// third is at hand, triples at hand, and uncovering; a new single costs more the fuller
    /// the tray.
    double Quick(int c) const {
        const int k = kind_[size_t(c)], t = trayOf_[size_t(k)], touch = touchOf_[size_t(k)];
        double q = 100.0 * WouldUncover(c);
        if (t == 2)
            q += 10000;
        else if (t == 1)
            q += touch >= 2 ? 3000 : 500;
        else
            q += (touch >= 3 ? 1500 : 0) - 200.0 * trayN_;
        return q;
    }

  private:
    /// The one cell still covering `j` (when exactly one does).
    int LastCover(int j) const {
        for (int above : board_.coveredBy[size_t(j)])
            if (on_[size_t(above)]) return above;
        return j;  // not reached while the counts hold
    }

    int Dense(int kind) {
        const bool small = kind >= 0 && kind < int(kSmallKinds);
        if (small && small_[size_t(kind)] >= 0) return small_[size_t(kind)];
        if (!small)
            for (size_t i = 0; i < kinds_.size(); ++i)
                if (kinds_[i] == kind) return int(i);
        if (small) small_[size_t(kind)] = int(kinds_.size());
        kinds_.push_back(kind);
        trayOf_.push_back(0);
        touchOf_.push_back(0);
        return int(kinds_.size()) - 1;
    }

    const Board& board_;
    std::vector<uint8_t> on_;
    std::vector<int> kind_;
    std::vector<int> coverLeft_;
    std::vector<int> uncover_;  // per cell: the cells it alone still covers
    std::vector<int> kinds_;    // dense index → kind
    static constexpr size_t kSmallKinds = 64;
    std::array<int, kSmallKinds> small_ = MakeSmall();  // kind → dense index, for small kinds
    static constexpr std::array<int, kSmallKinds> MakeSmall() {
        std::array<int, kSmallKinds> a{};
        a.fill(-1);
        return a;
    }
    std::vector<int> trayOf_, touchOf_;
    int trayN_ = 0, boardN_ = 0, touchN_ = 0;
};

/// The depth-limited search over taps.
class Search {
  public:
    Search(Sim& sim, int depth)
        : sim_(sim),
          depth_(std::clamp(depth, 1, kMaxLookahead)),
          bufs_(size_t(depth_)),
          cands_(size_t(depth_)) {}

    /// The best first tap among `touch` (not `exclude`, unless it is the only one) and the value
    /// of its line; cell -1 when there is nothing to tap.
    std::pair<int, double> Best(const std::vector<int>& touch, int exclude) {
        std::vector<int> pool;
        for (int c : touch)
            if (c != exclude) pool.push_back(c);
        if (pool.empty()) pool = touch;
        int bestCell = -1;
        double best = -std::numeric_limits<double>::infinity();
        std::vector<int> root;
        Candidates(pool, kRootBranch, root);
        for (int c : root) {
            const double v = TryTap(c, touch, depth_);
            if (v > best) {
                best = v;
                bestCell = c;
            }
        }
        return {bestCell, best};
    }

  private:
    /// The `branch` cells of `touch` with the best quick scores, best first, into `out` (the
    /// earlier cell first among equal scores).
    void Candidates(const std::vector<int>& touch, size_t branch, std::vector<int>& out) const {
        std::array<std::pair<double, int>, kRootBranch> top;
        size_t kept = 0;
        branch = std::min(branch, top.size());
        for (int c : touch) {
            const double q = sim_.Quick(c);
            if (kept == branch && q <= top[kept - 1].first) continue;
            size_t at = kept < branch ? kept++ : kept - 1;
            while (at > 0 && top[at - 1].first < q) {
                top[at] = top[at - 1];
                --at;
            }
            top[at] = {q, c};
        }
        out.clear();
        for (size_t i = 0; i < kept; ++i) out.push_back(top[i].second);
    }

    /// The value of tapping `c` with `depth` taps to go (this one included).
    double TryTap(int c, const std::vector<int>& touch, int depth) {
        std::vector<int>& next = bufs_[size_t(depth - 1)];
        next.clear();
        for (int t : touch)
            if (t != c) next.push_back(t);
        const Sim::Undo u = sim_.Tap(c, next);
        double v;
        if (u.triple && sim_.boardN() == 0 && sim_.trayN() == 0)
            v = kWin;
        else if (!u.triple && sim_.trayN() >= kTrayCapacity)
            v = kLoss + 10.0 * (depth_ - depth);  // a later loss is a little better
        else {
            v = (u.triple ? kTriple : 0) +
                (depth == 1 || next.empty() ? sim_.Eval() : Inner(next, depth - 1));
        }
        sim_.Untap(u);
        return v;
    }

    /// `touch` is the buffer of the tap above; the taps below write deeper buffers only.
    double Inner(const std::vector<int>& touch, int depth) {
        double best = -std::numeric_limits<double>::infinity();
        std::vector<int>& cands = cands_[size_t(depth - 1)];
        Candidates(touch, kInnerBranch, cands);
        for (int c : cands) best = std::max(best, TryTap(c, touch, depth));
        return best;
    }

    Sim& sim_;
    int depth_;
    std::vector<std::vector<int>> bufs_;   // the touchable cells after a tap, per depth
    std::vector<std::vector<int>> cands_;  // the cells tried, per depth
};

std::vector<int> TouchableCells(const Sim& sim, size_t n) {
    std::vector<int> out;
    for (size_t i = 0; i < n; ++i)
        if (sim.TouchableNow(int(i))) out.push_back(int(i));
    return out;
}

/// The value of the best line from `s` (its tap search), for weighing a helper.
double LineValue(const State& s, int depth) {
    if (s.Won()) return kWin;
    if (s.Lost()) return kLoss;
    Sim sim(s);
    Search search(sim, depth);
    return search.Best(TouchableCells(sim, s.onBoard.size()), s.lastUndone).second;
}

/// Policy::Choose on a state that is neither won nor lost, with a Sim already built for it
/// (the search taps and untaps it, and leaves it as it was).
Action Decide(const Policy& p, const State& s, Sim& sim) {
    const int lookahead = p.lookahead;
    const bool useHelpers = p.useHelpers;

    const std::vector<int> touch = TouchableCells(sim, s.onBoard.size());
    // A triple at hand is always taken: it frees three cells.
    int complete = -1, uncover = -1;
    for (int c : touch)
        if (sim.TrayOf(sim.Kind(c)) == 2 && sim.WouldUncover(c) > uncover) {
            complete = c;
            uncover = sim.WouldUncover(c);
        }
    if (complete >= 0) return {Action::Tap, complete};

    Search search(sim, lookahead);
    const auto [cell, value] = search.Best(touch, s.lastUndone);
    if (useHelpers && value <= kLoss / 2) {
        // Every line ahead fills the tray: a helper, the one that leaves the best line.
        std::mt19937_64 unused(0);
        double bestHelper = value;
        Action choice{Action::Tap, cell};
        if (s.left.suggest > 0) {
            State t = s;
            if (TryApply(t, {Action::Suggest, -1}, unused)) {
                const double v = LineValue(t, lookahead);
                if (v > bestHelper) {
                    bestHelper = v;
                    choice = {Action::Suggest, -1};
                }
            }
        }
        if (s.left.undo > 0 && !s.arrivals.empty()) {
            State t = s;
            if (TryApply(t, {Action::Undo, -1}, unused)) {
                const double v = LineValue(t, lookahead);
                if (v > bestHelper && v > kLoss / 2) {
                    bestHelper = v;
                    choice = {Action::Undo, -1};
                }
            }
        }
        if (bestHelper <= kLoss / 2 && s.left.shuffle > 0) return {Action::Shuffle, -1};
        return choice;
    }
    if (cell < 0) return {Action::GiveUp, -1};
    return {Action::Tap, cell};
}

}  // namespace

Action Policy::Choose(const State& s) const {
    if (!s.board || s.Won()) return {Action::GiveUp, -1};
    if (s.Lost()) {
        // A second to undo before the loss is declared; then the one revive.
        if (useHelpers && s.left.undo > 0 && !s.arrivals.empty()) return {Action::Undo, -1};
        if (useHelpers && s.left.revive) return {Action::Revive, -1};
        return {Action::GiveUp, -1};
    }
    Sim sim(s);
    return Decide(*this, s, sim);
}

Result Play(const Board& dealt, const Helpers& helpers, const Policy& policy,
            std::mt19937_64& rng) {
    Result r;
    if (!dealt.error.empty() || dealt.cells.empty()) return r;
    State s = State::Start(dealt, helpers);
    // The player's scratch copy follows the taps; a helper changes more, so it is built again.
    std::optional<Sim> sim;
    std::vector<int> uncovered;
    // Every action taps a cell or spends a helper, so the play ends well before this.
    const int limit = 4 * int(dealt.cells.size()) + 64;
    for (int i = 0; i < limit && !s.Won(); ++i) {
        if (!sim) sim.emplace(s);
        const Action a = s.Lost() || !s.board ? policy.Choose(s) : Decide(policy, s, *sim);
        if (!TryApply(s, a, rng)) break;
        if (a.kind == Action::Tap)
            sim->Tap(a.cell, uncovered);
        else
            sim.reset();
    }
    r.won = s.Won();
    r.taps = s.taps;
    r.undoUsed = s.undoUsed;
    r.suggestUsed = s.suggestUsed;
    r.shuffleUsed = s.shuffleUsed;
    r.revived = s.revived;
    return r;
}

Helpers PlayerHelpers() {
    return {3, 4, 4, true};
}

Helpers PlayerHelpers(int level) {
    Helpers h = PlayerHelpers();
    if (level < 2) h.undo = 0;
    if (level < 3) h.suggest = 0;
    if (level < 4) h.shuffle = 0;
    return h;
}

DealOutcome MeasureDeal(Board& board, const LevelFile& file, int level, std::mt19937_64& seeds) {
    static const Policy plain{2, false}, helped{2, true};
    std::mt19937_64 dealRng(seeds());
    const uint64_t playSeed = seeds();
    Deal(board, file, level, dealRng);
    std::mt19937_64 rngA(playSeed), rngB(playSeed);
    DealOutcome out;
    out.wonNoHelpers = Play(board, Helpers{}, plain, rngA).won;
    const Result r = Play(board, PlayerHelpers(level), helped, rngB);
    out.wonWithHelpers = r.won;
    out.taps = r.taps;
    return out;
}

Measure MeasureLevel(const LevelFile& file, int level, int deals, uint64_t seed) {
    Measure m;
    Board board = Layout(file, level);
    if (!board.error.empty() || deals <= 0) return m;
    std::mt19937_64 seeds(seed);
    int winsPlain = 0, winsHelped = 0;
    long long taps = 0;
    for (int d = 0; d < deals; ++d) {
        const DealOutcome o = MeasureDeal(board, file, level, seeds);
        winsPlain += o.wonNoHelpers;
        winsHelped += o.wonWithHelpers;
        taps += o.taps;
    }
    m.deals = deals;
    m.winNoHelpers = double(winsPlain) / deals;
    m.winWithHelpers = double(winsHelped) / deals;
    m.meanTaps = double(taps) / deals;
    return m;
}

}  // namespace solver
