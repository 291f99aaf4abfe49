// The play model's rules: touchability, the tray's insertion and triple, win and loss, and the
// helpers (undo, suggest with the board's search, shuffle) and the revive.
#include <algorithm>
#include <utility>

#include "core/board_rules.h"
#include "solver/solver.h"
#include "solver/solver_random.h"

namespace solver {

namespace {

constexpr size_t kTrayCapacity = size_t(board_rules::TRAY_CAPACITY);

/// Kinds with their cells, in the order the kinds were first added (the board's maps).
using KindLists = std::vector<std::pair<int, std::vector<int>>>;

const std::vector<int>& Lookup(const KindLists& map, int kind) {
    static const std::vector<int> empty;
    for (const auto& [k, list] : map)
        if (k == kind) return list;
    return empty;
}

std::vector<int>& Entry(KindLists& map, int kind) {
    for (auto& [k, list] : map)
        if (k == kind) return list;
    map.emplace_back(kind, std::vector<int>{});
    return map.back().second;
}

/// Puts a board cell into the tray right after the rightmost cell of its kind.
void Send(State& s, int cell) {
    s.onBoard[size_t(cell)] = 0;
    size_t at = s.tray.size();
    for (size_t i = s.tray.size(); i-- > 0;)
        if (s.kinds[size_t(s.tray[i])] == s.kinds[size_t(cell)]) {
            at = i + 1;
            break;
        }
    s.tray.insert(s.tray.begin() + std::ptrdiff_t(at), cell);
    s.arrivals.push_back(cell);
}

/// A sent tile lands: the first three tray cells of its kind, left to right, go together.
void Land(State& s, int cell) {
    const int kind = s.kinds[size_t(cell)];
    int found[3], n = 0;
    for (int c : s.tray)
        if (s.kinds[size_t(c)] == kind && n < 3) found[n++] = c;
    if (n < 3) return;
    auto gone = [&](int c) { return c == found[0] || c == found[1] || c == found[2]; };
    std::erase_if(s.tray, gone);
    std::erase_if(s.arrivals, gone);
}

/// A tray tile goes back to its board cell, at the end of its floor's tiles.
void Return(State& s, int cell) {
    s.onBoard[size_t(cell)] = 1;
    s.order[size_t(cell)] = s.nextOrder++;
}

void Shuffle(State& s, std::mt19937_64& rng) {
    const std::vector<int> cells = s.BoardCells();
    std::vector<int> copy = cells, kinds;
    kinds.reserve(cells.size());
    while (!copy.empty()) {
        const size_t pick = Pick(rng, copy.size());
        kinds.push_back(s.kinds[size_t(copy[pick])]);
        copy.erase(copy.begin() + std::ptrdiff_t(pick));
    }
    for (size_t j = 0; j < cells.size(); ++j) s.kinds[size_t(cells[j])] = kinds[j];
}

}  // namespace

State State::Start(const Board& board, Helpers helpers) {
    State s;
    s.board = &board;
    const size_t n = board.cells.size();
    s.onBoard.assign(n, 1);
    s.kinds.resize(n);
    s.order.resize(n);
    for (size_t i = 0; i < n; ++i) {
        s.kinds[i] = board.cells[i].kind;
        s.order[i] = int(i);
    }
    s.nextOrder = int(n);
    s.left = helpers;
    return s;
}

bool State::Touchable(int cell) const {
    if (cell < 0 || size_t(cell) >= onBoard.size() || !onBoard[size_t(cell)]) return false;
    for (int above : board->coveredBy[size_t(cell)])
        if (onBoard[size_t(above)]) return false;
    return true;
}

bool State::Won() const {
    return tray.empty() &&
           std::none_of(onBoard.begin(), onBoard.end(), [](uint8_t b) { return b; });
}

bool State::Lost() const {
    if (tray.size() < kTrayCapacity) return false;
    for (int c : tray)
        if (TrayCount(kinds[size_t(c)]) >= 3) return false;
    return true;
}

std::vector<int> State::BoardCells() const {
    std::vector<int> out;
    for (size_t i = 0; i < onBoard.size(); ++i)
        if (onBoard[i]) out.push_back(int(i));
    std::sort(out.begin(), out.end(), [&](int a, int b) {
        const int fa = board->cells[size_t(a)].floor, fb = board->cells[size_t(b)].floor;
        return fa != fb ? fa < fb : order[size_t(a)] < order[size_t(b)];
    });
    return out;
}

int State::TrayCount(int kind) const {
    int n = 0;
    for (int c : tray) n += kinds[size_t(c)] == kind;
    return n;
}

std::vector<int> SuggestCells(const State& s) {
    // The board's maps: walking the gathered tiles from the last to the first, the touchable
    // ones by kind and all of them by kind.
    const std::vector<int> gathered = s.BoardCells();
    KindLists touchable, all;
    for (auto it = gathered.rbegin(); it != gathered.rend(); ++it) {
        const int kind = s.kinds[size_t(*it)];
        if (s.Touchable(*it)) Entry(touchable, kind).push_back(*it);
        Entry(all, kind).push_back(*it);
    }
    const int n = int(s.tray.size());

    // 1. Complete a pair or a single from touchable tiles, walking the tray's groups; the walk
    // ends at the first kind seen twice.
    if (n >= 1) {
        std::vector<int> examined;
        for (int c : s.tray) {
            const int k = s.kinds[size_t(c)];
            if (std::find(examined.begin(), examined.end(), k) != examined.end()) break;
            examined.push_back(k);
            const int count = s.TrayCount(k);
            const std::vector<int>& t = Lookup(touchable, k);
            if (count == 2 && n <= 6 && !t.empty()) return {t[0]};
            if (count == 1 && n <= 5 && t.size() >= 2) return {t[0], t[1]};
        }
    }
    // 2. A whole triple, touchable first, then covered tiles too.
    if (n <= 4) {
        for (const auto& [kind, list] : touchable)
            if (list.size() >= 3) return {list[0], list[1], list[2]};
        for (const auto& [kind, list] : all)
            if (list.size() >= 3) return {list[0], list[1], list[2]};
        return {};
    }
    // 3. Fallbacks that may take covered tiles.
    if (n == 5) {
        for (int c : s.tray) {
            const std::vector<int>& a = Lookup(all, s.kinds[size_t(c)]);
            if (a.size() >= 2) return {a[a.size() - 1], a[a.size() - 2]};
        }
        return {};
    }
    if (n == 6) {
        std::vector<int> examined;
        for (int c : s.tray) {
            const int k = s.kinds[size_t(c)];
            if (std::find(examined.begin(), examined.end(), k) != examined.end()) return {};
            examined.push_back(k);
            if (s.TrayCount(k) == 2) {
                const std::vector<int>& a = Lookup(all, k);
                if (!a.empty()) return {a.back()};
            }
        }
        return {};
    }
    return {};
}

bool TryApply(State& s, const Action& a, std::mt19937_64& rng) {
    switch (a.kind) {
        case Action::Tap:
            if (!s.Touchable(a.cell) || s.tray.size() >= kTrayCapacity) return false;
            Send(s, a.cell);
            Land(s, a.cell);
            ++s.taps;
            s.lastUndone = -1;
            return true;
        case Action::Undo: {
            if (s.left.undo <= 0 || s.arrivals.empty()) return false;
            const int cell = s.arrivals.back();
            s.arrivals.pop_back();
            std::erase(s.tray, cell);
            Return(s, cell);
            --s.left.undo;
            ++s.undoUsed;
            s.lastUndone = cell;
            return true;
        }
        case Action::Suggest: {
            if (s.left.suggest <= 0) return false;
            const std::vector<int> cells = SuggestCells(s);
            if (cells.empty()) return false;  // nothing found, nothing spent
            --s.left.suggest;
            ++s.suggestUsed;
            s.lastUndone = -1;
            // The tiles are sent 0.1 s apart and each lands 0.3 s after its start, so every one
            // is in the tray before the first lands.
            std::vector<int> sent;
            for (int c : cells)
                if (s.onBoard[size_t(c)] && s.tray.size() < kTrayCapacity) {
                    Send(s, c);
                    sent.push_back(c);
                }
            for (int c : sent) Land(s, c);
            return true;
        }
        case Action::Shuffle:
            if (s.left.shuffle <= 0) return false;
            --s.left.shuffle;
            ++s.shuffleUsed;
            s.lastUndone = -1;
            Shuffle(s, rng);
            return true;
        case Action::Revive:
            if (!s.left.revive || !s.Lost()) return false;
            s.left.revive = false;
            s.revived = true;
            s.lastUndone = -1;
            // Every tray tile jumps back, the last to arrive first; then the board is shuffled.
            for (size_t i = s.arrivals.size(); i-- > 0;) Return(s, s.arrivals[i]);
            s.arrivals.clear();
            s.tray.clear();
            Shuffle(s, rng);
            return true;
        case Action::GiveUp:
            return false;
    }
    return false;
}

void Apply(State& s, const Action& a, std::mt19937_64& rng) {
    TryApply(s, a, rng);
}

}  // namespace solver
