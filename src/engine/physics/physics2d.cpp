// The trigger pass and pointer picking.
//
// Broad phase, two ways, each where it is cheap. Every collider in the pass keeps the list of
// colliders it overlaps (partner_list.h), and its box sits in a uniform grid (contact_grid.h)
// and, as a min and a (slop-shrunk) max endpoint per axis, in two lists kept sorted on x and on
// y, which also know where each endpoint sits.
//   - A box that moved a little gets new keys for its endpoints in place and is re-sorted by
//     insertion sort, and pairs begin or end at the swaps: two boxes can only start or stop
//     overlapping when a min endpoint of one passes a max endpoint of the other, and the sort
//     swaps every such pair once. A swap that opens an overlap on its axis adds the pair if the
//     boxes now overlap on both, one that closes it removes the pair. This costs the swaps,
//     however many pairs the box has, which wins for small steps among many overlaps.
//   - A box that moved far (the swaps would be many), was just enabled or flipped its trigger
//     flag looks up the boxes near its new place in the grid and compares what it overlaps with
//     its list: new partners begin, missing ones end. A box that moved far leaves the lists and
//     stays out while it goes on moving far (a floor of tiles flying in is taken out and put
//     back once, not every pass); once it stands still or slows down, it goes back in where it
//     was at the last pass, and the sort takes it on from there.
// Unchanged colliders cost a check of their change stamp: no pair of two of them can change.
// Every transform on the way from an enabled collider to the root is watched (Transform::Watch),
// so while no watched transform has changed since the last pass, not even the stamps along the
// chains need reading: only a collider's own size, offset and trigger flag can have changed,
// and their writes are counted (ColliderField). A pass that finds nothing changed at all (no
// watched transform, no collider setting, no collider enabled or disabled) and no collider it
// must recompute every time has no collider to look at; the pointer's lookup keeps its answer
// for as long.
// Each pass:
//   1. colliders disabled (or gone bad) since the last pass end all their pairs and leave;
//      every other enabled collider whose box may have changed (its transform or an ancestor
//      was set since its box was computed, or its size, offset or trigger flag differs) gets its
//      box recomputed, and if it really changed, becomes a near or a far mover (a near mover's
//      grid entry is brought up to date only when a lookup needs it);
//   2. the lists drop what left, take back what stopped moving far, the near movers are sorted,
//      then each far mover updates its pairs from the grid (both lists of a pair at once, so a
//      pair of two far movers is settled by the first); colliders new to the pass are merged in;
//   3. the queued events are delivered, ends first. Callbacks may enable, disable or destroy
//      colliders: the queue is walked by index and every collider is re-resolved by handle;
//      what each collider's object has listening is kept until something changes who listens.
// Nothing here allocates once the lists have grown to the scene's size.
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider_box.h"
#include "engine/physics/contact_grid.h"
#include "engine/physics/partner_list.h"
#include "engine/render/camera.h"

namespace eng {

struct physics_detail::Access {
    static uint32_t Proxy(const BoxCollider2D& c) { return c.proxy_; }
};

namespace {

using physics_detail::Box;
using physics_detail::ComputeWorldBox;
using physics_detail::ContactGrid;
using physics_detail::Overlap;
using physics_detail::PartnerList;
using physics_detail::SameBox;
using physics_detail::WorldBox;

Box SweepBox(const WorldBox& wb) {
    constexpr float s = Physics2D::kContactSlop;
    // + 0.0f turns -0 into +0, so the integer keys below order values as floats compare.
    return {{wb.minX + 0.0f, wb.minY + 0.0f, std::max(wb.minX, wb.maxX - s) + 0.0f,
             std::max(wb.minY, wb.maxY - s) + 0.0f}};
}

// A box that moved more than this (world units) on some edge since the last pass is looked up
// in the grid instead of being sorted in. Measured on stacked floors of 1.1–1.2 unit tiles:
// below it the swaps of one box cost less than a lookup (0.3 and 0.8 measured slower).
constexpr float kFarMove = 0.5f;

// One endpoint in a sorted list, as one integer key: the value (as bits that sort like the
// float), then a min flag, then the proxy. At equal values a max sorts before a min, so boxes
// that only meet at an edge are never seen as overlapping.
struct Endpoint {
    uint64_t key;
    uint32_t id() const { return uint32_t(key) & 0x7FFFFFFFu; }
    bool isMin() const { return (key >> 31) & 1u; }
};

inline uint64_t Key(float value, bool isMin, uint32_t id) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    return (uint64_t(bits) << 32) | (uint64_t(isMin) << 31) | id;
}

inline bool Before(const Endpoint& a, const Endpoint& b) {
    return a.key < b.key;
}

// The endpoint's place in World2D::posX / posY.
inline uint32_t PosSlot(const Endpoint& e) {
    return (e.id() << 1) | uint32_t(e.isMin());
}

// The same bits (so a changed sign of zero counts as a change, which only costs a recompute).
inline bool SameBits(Vec2 a, Vec2 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class L>
struct ListenerEntry {
    Ref<Component> component;
    L* listener = nullptr;
};

// The listeners of one kind on an object, remembered until the object's components change.
template <class L>
struct ListenerCache {
    std::vector<ListenerEntry<L>> entries;
    size_t componentCount = size_t(-1);
    ObjectId lastComponent;
};

// Per collider, what the first part of the pass reads of every collider.
struct Watch {
    BoxCollider2D* collider = nullptr;  // null: free slot
    const Transform* transform = nullptr;
    // The box in `World2D::boxes` still holds while no transform on the way to the root has
    // changed since `stamp` and the collider's size and offset (local units) are these.
    uint64_t stamp = 0;
    Vec2 size, offset;
    bool untracked = false;   // under a RectTransform: recomputed every pass
    bool rectSelf = false;    // its own transform is not a plain Transform
    bool enabled = false;     // between OnEnable and OnDisable
    bool endPending = false;  // disabled since the last pass
    bool inSweep = false;     // in the grid, and in the lists or to be merged into them
};

// Per collider, what neighbour lookups and queued events read.
struct PairInfo {
    const GameObject* object = nullptr;
};

// What decides whether two colliders may pair: their object (its slot in the object table,
// unique among live objects) and the trigger flag, in one word so that lookups stay in cache.
inline uint32_t PairKey(const GameObject* go, bool trigger) {
    return ((go ? go->id().index : 0u) << 1) | uint32_t(trigger);
}
inline bool Trigger(uint32_t key) {
    return (key & 1u) != 0;
}
// Colliders of two different objects, at least one a trigger.
inline bool Pairable(uint32_t a, uint32_t b) {
    return ((a ^ b) >> 1) != 0 && ((a | b) & 1u) != 0;
}

// Per collider, what delivering an event to it needs. `self` and `creation` are the
// collider's own (null once it is gone); the rest holds while Object::StateStamp() is `stamp`
// (see Know).
struct Hearing {
    ObjectId self;
    uint64_t creation = 0;
    uint64_t stamp = 0;
    BoxCollider2D* collider = nullptr;  // null: gone
    TriggerListener* only = nullptr;    // the listening listener, when there is one
    uint32_t listening = 0;             // listening listeners, counted up to 2
};

// Per collider, the rest.
struct Proxy {
    ListenerCache<TriggerListener> triggerListeners;
    ListenerCache<PointerListener> pointerListeners;
};

// A pair event between two proxies. No proxy is given to another collider while a pass runs
// (see Physics2D::Unregister), so the proxies name the colliders until it is delivered.
struct QueuedEvent {
    uint32_t pa = 0, pb = 0;
    bool begin = false;
    bool done = false;
};

// The places in one sorted list whose keys changed this pass, one bit each.
class Changed {
  public:
    void Reset(size_t n) {
        bits_.assign(n / 64 + 1, 0);
        any_ = false;
    }
    void Add(size_t at) {
        bits_[at >> 6] |= uint64_t(1) << (at & 63);
        any_ = true;
    }
    bool any() const { return any_; }
    bool Has(size_t at) const { return (bits_[at >> 6] >> (at & 63)) & 1u; }
    /// The first changed place from `from` on, or `n` when there is none (n: the list's size).
    size_t Next(size_t from, size_t n) const {
        size_t word = from >> 6;
        if (word >= bits_.size()) return n;
        uint64_t m = bits_[word] & (~uint64_t(0) << (from & 63));
        while (m == 0) {
            if (++word >= bits_.size()) return n;
            m = bits_[word];
        }
        return std::min(n, (word << 6) + size_t(std::countr_zero(m)));
    }

  private:
    std::vector<uint64_t> bits_;
    bool any_ = false;
};

struct World2D {
    // Indexed by proxy id.
    std::vector<Watch> watch;
    std::vector<PairInfo> info;
    std::vector<Proxy> proxies;
    std::vector<PartnerList> partners;  // the proxies each one overlaps
    std::vector<Hearing> hearing;
    std::vector<uint32_t> keys;    // see PairKey
    std::vector<uint32_t> marks;   // see UpdateContacts
    std::vector<Box> boxes;        // of the proxies in the pass, as of now
    std::vector<Box> previous;     // as of the last pass (for the ends of near movers)
    std::vector<uint8_t> leaving;  // endpoints to drop at the next compaction
    std::vector<uint8_t> outside;  // see Outside
    // Near movers' grid entries are brought up to date only when a lookup needs them.
    std::vector<uint8_t> gridStale;
    std::vector<uint32_t> staleList;
    std::vector<ContactGrid::Slot> slots;

    ContactGrid grid;
    std::vector<Endpoint> xs, ys;
    // Where each endpoint sits in `xs` and `ys`, at 2 × proxy (max) and 2 × proxy + 1 (min).
    std::vector<uint32_t> posX, posY;
    Changed changedX, changedY;  // near movers' new keys, per pass
    // One bit per proxy that a pass must look at: enabled, or disabled with ends to report.
    // The pass walks these (in proxy order) instead of every slot, half of which belong to
    // colliders switched off (a tile covered by another has its touch box disabled).
    std::vector<uint64_t> visit;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> freeAfterCompaction;  // slots whose endpoints are still listed
    std::vector<uint32_t> freeAfterPass;        // slots freed while a pass ran
    bool anyLeaving = false;
    size_t live = 0;  // registered colliders
    uint64_t nextCreation = 1;
    // Transform::ChangeStamp() as the last pass began: the boxes it filed hold while
    // Transform::WatchedChangeStamp() is not above it (and the colliders' fields are the same).
    uint64_t passStamp = 0;
    // physics_detail::fieldWrites as the last pass began.
    uint64_t passFieldWrites = 0;
    // A collider registered, unregistered, enabled, disabled or destroyed since the last pass
    // began (or the state was reset).
    bool changed = true;
    // The last pass left no enabled collider that every pass must look at again: none under a
    // RectTransform, none whose box was not finite.
    bool settled = false;
    uint32_t markEpoch = 0;
    bool stepping = false;

    // Per-pass scratch.
    std::vector<uint32_t> outsideList;  // the proxies that are Outside
    std::vector<uint32_t> visiting;     // this pass's, from `visit`
    std::vector<uint32_t> nearMovers, farMovers, joinBefore, joinAfter, begun, found;
    std::vector<Endpoint> adding, merged;
    std::vector<QueuedEvent> ends, begins;

    // Events being delivered, the ends then the begins; walked by index, entries only ever
    // marked done. The one being delivered is delivering[deliverList][deliverPos].
    std::vector<QueuedEvent> delivering[2];
    int deliverList = 0;
    size_t deliverPos = 0;

    // Pointer.
    Ref<BoxCollider2D> pressed, hovered;
    bool warnedNoCamera = false;
    // The last OverlapPoint's answer, while nothing it depends on has changed: no watched
    // transform (every enabled collider's chain is watched), no collider setting, no object
    // state (enabling, activation, destroy requests and destroys all move Object::StateStamp).
    struct Lookup {
        bool valid = false;
        Vec2 world;
        uint64_t watched = 0, state = 0, fieldWrites = 0;
        BoxCollider2D* hit = nullptr;  // alive while `state` is Object::StateStamp()
    } lookup;
};

// How many entries ahead the passes ask for memory they will read.
constexpr uint32_t kAhead = 8;

inline void Prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

World2D& W() {
    static World2D w;
    return w;
}

bool HasPartner(const World2D& w, uint32_t a, uint32_t b) {
    const PartnerList& pa = w.partners[a];
    const PartnerList& pb = w.partners[b];
    return pa.size() <= pb.size() ? pa.contains(b) : pb.contains(a);
}

// Queues a pair event; the earlier-created collider hears it first.
void QueueEvent(std::vector<QueuedEvent>& q, uint32_t a, uint32_t b, bool begin) {
    q.push_back({a, b, begin, false});
}

// Ends every pair of the proxy, queueing the ends.
void EndAllPairs(World2D& w, uint32_t id) {
    auto& mine = w.partners[id];
    for (uint32_t q : mine) {
        w.partners[q].erase_one(id);
        QueueEvent(w.ends, id, q, false);
    }
    mine.clear();
}

// Where a proxy in the pass keeps its endpoints (World2D::outside). A proxy that moved far
// leaves the lists and keeps its pairs up to date from the grid for as long as it goes on
// moving, so that a floor of tiles flying in is taken out and merged back once, not every pass.
enum Outside : uint8_t {
    kListed = 0,   // in the lists
    kOut = 1,      // out of the lists; its box has not changed this pass (yet)
    kOutFar = 2,   // out, and moved far this pass: stays out
    kOutNear = 3,  // out, and moved a little this pass: back in, sorted like a near mover
};

// Takes the proxy out of the grid, and its endpoints out of the lists (at the next compaction).
void LeaveSweep(World2D& w, uint32_t id) {
    if (!w.watch[id].inSweep) return;
    w.grid.Remove(id, w.slots);
    w.watch[id].inSweep = false;
    if (w.outside[id] != kListed) {
        w.outside[id] = kListed;
        auto it = std::find(w.outsideList.begin(), w.outsideList.end(), id);
        if (it != w.outsideList.end()) {
            *it = w.outsideList.back();
            w.outsideList.pop_back();
        }
        return;
    }
    w.leaving[id] = 1;
    w.anyLeaving = true;
}

// Takes out of one list the endpoints of proxies marked as leaving.
void CompactAxis(const World2D& w, std::vector<Endpoint>& list, std::vector<uint32_t>& pos) {
    size_t kept = 0;
    for (const Endpoint& e : list) {
        list[kept] = e;
        pos[PosSlot(e)] = uint32_t(kept);
        kept += w.leaving[e.id()] == 0;
    }
    list.resize(kept);
}

void Compact(World2D& w) {
    if (!w.anyLeaving) return;
    CompactAxis(w, w.xs, w.posX);
    CompactAxis(w, w.ys, w.posY);
    std::fill(w.leaving.begin(), w.leaving.end(), 0);
    w.anyLeaving = false;
    for (uint32_t id : w.freeAfterCompaction) w.freeSlots.push_back(id);
    w.freeAfterCompaction.clear();
}

void AddPair(World2D& w, uint32_t a, uint32_t b) {
    w.partners[a].push_back(b);
    w.partners[b].push_back(a);
    QueueEvent(w.begins, a, b, true);
}

void RemovePair(World2D& w, uint32_t a, uint32_t b) {
    w.partners[a].erase_one(b);
    w.partners[b].erase_one(a);
    QueueEvent(w.ends, a, b, false);
}

// One endpoint's new key, in place.
inline void Rekey(std::vector<Endpoint>& list, uint32_t at, uint64_t key, Changed& changed) {
    if (list[at].key == key) return;
    list[at].key = key;
    changed.Add(at);
}

// New keys for the near movers' endpoints, in place, on the axes where they moved (the listed
// keys are those of the box at the last pass).
void RekeyNearMovers(World2D& w, Changed& cx, Changed& cy) {
    cx.Reset(w.xs.size());
    cy.Reset(w.ys.size());
    for (uint32_t id : w.nearMovers) {
        const Box& b = w.boxes[id];
        const Box& was = w.previous[id];
        if (b.c[0] != was.c[0] || b.c[2] != was.c[2]) {
            Rekey(w.xs, w.posX[2 * id + 1], Key(b.c[0], true, id), cx);
            Rekey(w.xs, w.posX[2 * id], Key(b.c[2], false, id), cx);
        }
        if (b.c[1] != was.c[1] || b.c[3] != was.c[3]) {
            Rekey(w.ys, w.posY[2 * id + 1], Key(b.c[1], true, id), cy);
            Rekey(w.ys, w.posY[2 * id], Key(b.c[3], false, id), cy);
        }
    }
}

// Re-sorts one axis after the near movers got new keys, adding and removing pairs at the swaps
// that open or close an overlap on this axis (see the top of the file). Endpoints whose keys
// did not change keep their order among themselves, so from one of them in place the walk goes
// straight on to the next new key.
template <bool kX>
void SortAxis(World2D& w, std::vector<Endpoint>& list, std::vector<uint32_t>& pos,
              const Changed& changed) {
    const size_t n = list.size();
    if (!changed.any()) return;
    size_t i = std::max<size_t>(changed.Next(0, n), 1);
    uint64_t previousKey = i < n ? list[i - 1].key : 0;  // the largest key before place i
    while (i < n) {
        const Endpoint e = list[i];
        if (previousKey <= e.key) {
            previousKey = e.key;
            if (!changed.Has(i)) {
                // So is every unchanged endpoint up to the next new key.
                const size_t next = changed.Next(i + 1, n);
                if (next >= n) break;
                if (next > i + 1) previousKey = list[next - 1].key;
                i = next;
                continue;
            }
            ++i;
            continue;
        }
        size_t j = i;
        while (j > 0 && Before(e, list[j - 1])) {
            const Endpoint f = list[j - 1];
            const uint32_t a = e.id(), b = f.id();
            if (e.isMin() && !f.isMin()) {
                // a's min moved below b's max: an overlap may have opened.
                if (Pairable(w.keys[a], w.keys[b]) && Overlap(w.boxes[a], w.boxes[b]) &&
                    !HasPartner(w, a, b))
                    AddPair(w, a, b);
            } else if (!e.isMin() && f.isMin()) {
                // a's max moved below b's min: an overlap may have closed.
                if (a != b && Overlap(w.previous[a], w.previous[b]) && HasPartner(w, a, b))
                    RemovePair(w, a, b);
            }
            list[j] = f;
            pos[PosSlot(f)] = uint32_t(j);
            --j;
        }
        list[j] = e;
        pos[PosSlot(e)] = uint32_t(j);
        ++i;
    }
}

// Puts the endpoints of `ids` (proxies in the pass whose endpoints are not listed) into one
// sorted list, keyed from their current boxes.
void MergeAxis(World2D& w, std::vector<Endpoint>& list, std::vector<uint32_t>& pos,
               const std::vector<uint32_t>& ids, const std::vector<Box>& boxes, int axis) {
    if (ids.empty()) return;
    std::vector<Endpoint>& add = w.adding;
    add.clear();
    for (uint32_t id : ids) {
        const Box& b = boxes[id];
        add.push_back({Key(b.c[axis], true, id)});
        add.push_back({Key(b.c[axis + 2], false, id)});
    }
    // Proxies that move together (a floor of tiles) come in order, so insertion sort often has
    // little to do; floors crossing each other do not, so past a budget of shifts it hands over
    // to a full sort.
    const size_t n = add.size();
    size_t budget = 8 * n;
    for (size_t i = 1; i < n; ++i) {
        Endpoint e = add[i];
        size_t j = i;
        for (; j > 0 && Before(e, add[j - 1]); --j) add[j] = add[j - 1];
        add[j] = e;
        const size_t shifts = i - j;
        if (shifts > budget) {
            std::sort(add.begin(), add.end(), Before);
            break;
        }
        budget -= shifts;
    }
    w.merged.resize(list.size() + add.size());
    std::merge(list.begin(), list.end(), add.begin(), add.end(), w.merged.begin(), Before);
    list.swap(w.merged);
    for (size_t i = 0; i < list.size(); ++i) pos[PosSlot(list[i])] = uint32_t(i);
}

// Files the near movers' current boxes in the grid before a lookup.
void RefreshGrid(World2D& w) {
    for (uint32_t id : w.staleList) {
        w.gridStale[id] = 0;
        if (w.watch[id].inSweep) w.grid.Move(id, w.boxes[id], w.slots);
    }
    w.staleList.clear();
}

// A fresh mark value for UpdateContacts (it uses the value and the one above it).
uint32_t NextMark(World2D& w) {
    if (w.markEpoch >= UINT32_MAX - 4) {
        std::fill(w.marks.begin(), w.marks.end(), 0u);
        w.markEpoch = 0;
    }
    w.markEpoch += 2;
    return w.markEpoch;
}

// Brings the pairs of a changed proxy in line with what its box overlaps now. Its partners are
// marked; a neighbour found overlapping either had the mark (kept: the mark goes up by one) or
// begins; partners still holding the plain mark end.
void UpdateContacts(World2D& w, uint32_t a) {
    const Box box = w.boxes[a];
    const uint32_t mark = NextMark(w);
    PartnerList& mine = w.partners[a];
    uint32_t* marks = w.marks.data();
    const uint32_t* keys = w.keys.data();
    PartnerList* lists = w.partners.data();
    for (uint32_t q : mine) {
        marks[q] = mark;
        Prefetch(&lists[q]);  // read again when the pair ends or stays, after the lookup
    }
    w.begun.clear();
    const uint32_t key = keys[a];
    const size_t found = ContactGrid::IsLoose(w.slots[a]) ? w.grid.CollectAll(box, w.found)
                                                          : w.grid.CollectNear(box, w.found);
    for (size_t i = 0; i < found; ++i) {
        const uint32_t b = w.found[i];
        if (!Pairable(key, keys[b])) continue;  // also drops `a` itself
        if (marks[b] == mark) {
            marks[b] = mark + 1;
        } else {
            w.begun.push_back(b);
            Prefetch(&lists[b]);
        }
    }

    uint32_t kept = 0;
    for (uint32_t q : mine) {
        if (marks[q] == mark) {
            w.partners[q].erase_one(a);
            QueueEvent(w.ends, a, q, false);
        } else {
            mine.data()[kept++] = q;
        }
    }
    mine.shrink_to(kept);
    for (uint32_t q : w.begun) {
        mine.push_back(q);
        w.partners[q].push_back(a);
        QueueEvent(w.begins, a, q, true);
    }
}

// Snapshot of an object's listeners of one kind, refreshed when its components changed.
template <class L>
const std::vector<ListenerEntry<L>>& Listeners(ListenerCache<L>& cache, const GameObject* go) {
    const auto& comps = go->components();
    ObjectId last = comps.empty() ? ObjectId{} : comps.back()->id();
    if (cache.componentCount != comps.size() || !(cache.lastComponent == last)) {
        cache.entries.clear();
        for (const auto& c : comps)
            if (auto* l = dynamic_cast<L*>(c.get())) cache.entries.push_back({c.get(), l});
        cache.componentCount = comps.size();
        cache.lastComponent = last;
    }
    return cache.entries;
}

bool Listening(const Component* c) {
    // Component::isActiveAndEnabled, spelled out so that it inlines.
    return c && !c->IsDestroyPending() && c->enabled() && c->gameObject() &&
           c->gameObject()->activeInHierarchy();
}

// A copy of the listeners, so the callbacks may add or destroy components (or colliders)
// without changing what is being walked. Plain ids, so the copy costs no initialisation.
template <class L>
struct ListenerSnapshot {
    struct Entry {
        uint32_t index, generation;
        L* listener;
    };
    Entry inline_[4];  // most objects have one or two listeners
    std::vector<Entry> more;
    size_t count = 0;
    explicit ListenerSnapshot(const std::vector<ListenerEntry<L>>& from) : count(from.size()) {
        Entry* out = inline_;
        if (count > std::size(inline_)) {
            more.resize(count);
            out = more.data();
        }
        for (size_t i = 0; i < count; ++i) {
            ObjectId id = from[i].component.id();
            out[i] = {id.index, id.generation, from[i].listener};
        }
    }
    /// The listener if its component is still alive and listening, else null.
    L* operator[](size_t i) const {
        const Entry& e = count > std::size(inline_) ? more[i] : inline_[i];
        auto* c = static_cast<Component*>(ObjectTable::Get(ObjectId{e.index, e.generation}));
        return Listening(c) ? e.listener : nullptr;
    }
};

// What delivery needs of a collider, worked out once and kept while nothing that could change
// it has happened (see Object::StateStamp): the collider, if alive, and who on its object
// listens.
void Know(World2D& w, Hearing& h, uint32_t proxy, uint64_t now) {
    h.stamp = now;
    h.collider = static_cast<BoxCollider2D*>(ObjectTable::Get(h.self));
    h.only = nullptr;
    h.listening = 0;
    const GameObject* go = w.info[proxy].object;
    if (!h.collider || !go) return;
    for (const auto& e : Listeners(w.proxies[proxy].triggerListeners, go)) {
        if (!Listening(static_cast<Component*>(ObjectTable::Get(e.component.id())))) continue;
        h.only = e.listener;
        if (++h.listening > 1) break;
    }
}

inline const Hearing& Heard(World2D& w, uint32_t proxy, uint64_t now) {
    Hearing& h = w.hearing[proxy];
    if (h.stamp != now) Know(w, h, proxy, now);
    return h;
}

// Several listeners on `self`'s object: each one's callback may change what the next one is,
// so each is looked at again just before it is called.
void HearEach(World2D& w, ObjectId self, uint32_t proxy, ObjectId other, bool begin) {
    ListenerSnapshot<TriggerListener> ls(
        Listeners(w.proxies[proxy].triggerListeners, w.info[proxy].object));
    for (size_t i = 0; i < ls.count; ++i) {
        auto* live = static_cast<BoxCollider2D*>(ObjectTable::Get(other));
        if (!live || !ObjectTable::Get(self)) return;
        TriggerListener* l = ls[i];
        if (!l) continue;
        if (begin)
            l->OnTriggerEnter2D(*live);
        else
            l->OnTriggerExit2D(*live);
    }
}

// The listeners of `h` (collider `self`, proxy `proxy`, alive) hear a begin or end with `o`
// (collider `other`, alive).
inline void Hear(World2D& w, const Hearing& h, ObjectId self, uint32_t proxy, BoxCollider2D& o,
                 ObjectId other, bool begin) {
    if (h.listening == 1) {
        // The common case: one listener, and nothing has changed since it was found listening.
        if (begin)
            h.only->OnTriggerEnter2D(o);
        else
            h.only->OnTriggerExit2D(o);
    } else if (h.listening > 1) {
        HearEach(w, self, proxy, other, begin);
    }
}

// Proxy `proxy` hears a begin or end with `otherProxy`, if both colliders are still alive.
void DeliverTrigger(World2D& w, uint32_t proxy, uint32_t otherProxy, bool begin) {
    const uint64_t now = Object::StateStamp();
    const Hearing& o = Heard(w, otherProxy, now);
    const Hearing& h = Heard(w, proxy, now);
    if (o.collider && h.collider) Hear(w, h, h.self, proxy, *o.collider, o.self, begin);
}

// Both colliders of an event hear it, the earlier-created first, each while both are alive.
void DeliverPair(World2D& w, const QueuedEvent& e) {
    uint64_t now = Object::StateStamp();
    uint32_t pa = e.pa, pb = e.pb;
    const Hearing* ha = &Heard(w, pa, now);
    const Hearing* hb = &Heard(w, pb, now);
    if (!ha->collider || !hb->collider) return;
    if (hb->creation < ha->creation) {
        std::swap(pa, pb);
        std::swap(ha, hb);
    }
    Hear(w, *ha, ha->self, pa, *hb->collider, hb->self, e.begin);
    if (Object::StateStamp() != now) {
        // The first callback changed something: look again.
        now = Object::StateStamp();
        ha = &Heard(w, pa, now);
        hb = &Heard(w, pb, now);
        if (!ha->collider || !hb->collider) return;
    }
    Hear(w, *hb, hb->self, pb, *ha->collider, ha->self, e.begin);
}

enum class PointerKind { Down, Up, UpAsButton, Enter, Exit };

void DeliverPointer(const Ref<BoxCollider2D>& target, PointerKind kind) {
    BoxCollider2D* t = target.get();
    if (!t || !t->gameObject()) return;
    World2D& w = W();
    ListenerSnapshot<PointerListener> ls(
        Listeners(w.proxies[physics_detail::Access::Proxy(*t)].pointerListeners, t->gameObject()));
    for (size_t i = 0; i < ls.count; ++i) {
        if (!target) return;
        PointerListener* l = ls[i];
        if (!l) continue;
        switch (kind) {
            case PointerKind::Down:
                l->OnMouseDown();
                break;
            case PointerKind::Up:
                l->OnMouseUp();
                break;
            case PointerKind::UpAsButton:
                l->OnMouseUpAsButton();
                break;
            case PointerKind::Enter:
                l->OnMouseEnter();
                break;
            case PointerKind::Exit:
                l->OnMouseExit();
                break;
        }
    }
}

void Deliver(World2D& w) {
    for (auto& list : w.delivering) list.clear();
    w.delivering[0].swap(w.ends);
    w.delivering[1].swap(w.begins);
    for (w.deliverList = 0; w.deliverList < 2; ++w.deliverList) {
        for (w.deliverPos = 0; w.deliverPos < w.delivering[w.deliverList].size(); ++w.deliverPos) {
            // A copy, as the callbacks may clear `delivering`. Only events after the current
            // one are ever marked done (by Destroyed), so this one needs no mark.
            const QueuedEvent e = w.delivering[w.deliverList][w.deliverPos];
            if (!e.done) DeliverPair(w, e);
        }
    }
    for (auto& list : w.delivering) list.clear();
    w.deliverList = 0;
    w.deliverPos = 0;
}

void Unvisit(World2D& w, uint32_t id) {
    w.visit[id >> 6] &= ~(uint64_t(1) << (id & 63));
}

// The proxies a pass looks at, in order.
void ListVisits(const World2D& w, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t word = 0; word < w.visit.size(); ++word)
        for (uint64_t m = w.visit[word]; m; m &= m - 1)
            out.push_back(uint32_t(word * 64 + size_t(std::countr_zero(m))));
}

void EnsureSize(World2D& w, size_t n) {
    if (w.watch.size() >= n) return;
    w.watch.resize(n);
    w.info.resize(n);
    w.keys.resize(n, 0);
    w.marks.resize(n, 0);
    w.proxies.resize(n);
    w.partners.resize(n);
    w.hearing.resize(n);
    w.boxes.resize(n);
    w.previous.resize(n);
    w.leaving.resize(n, 0);
    w.outside.resize(n, 0);
    w.posX.resize(2 * n, 0);
    w.posY.resize(2 * n, 0);
    w.gridStale.resize(n, 0);
    w.slots.resize(n);
    w.visit.resize(n / 64 + 1, 0);
}

// Every collider is gone (a scene was unloaded, say): the slots start again from 0, so that the
// next colliders are numbered in the order they are made. Slots handed out again in the order
// they were freed would scatter what one pass reads in order over the per-collider tables.
void StartAfresh(World2D& w) {
    w.changed = true;
    w.lookup = {};
    w.watch.clear();
    w.info.clear();
    w.proxies.clear();
    w.partners.clear();
    w.hearing.clear();
    w.keys.clear();
    w.marks.clear();
    w.boxes.clear();
    w.previous.clear();
    w.leaving.clear();
    w.outside.clear();
    w.gridStale.clear();
    w.slots.clear();
    w.visit.clear();
    w.posX.clear();
    w.posY.clear();
    w.xs.clear();
    w.ys.clear();
    w.grid.Clear();
    w.staleList.clear();
    w.outsideList.clear();
    w.freeSlots.clear();
    w.freeAfterCompaction.clear();
    w.freeAfterPass.clear();
    w.anyLeaving = false;
}

}  // namespace

uint32_t Physics2D::Register(BoxCollider2D* c) {
    World2D& w = W();
    w.changed = true;
    if (w.live == 0 && !w.watch.empty() && !w.stepping) StartAfresh(w);
    ++w.live;
    uint32_t id;
    if (!w.freeSlots.empty()) {
        id = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        id = uint32_t(w.watch.size());
        EnsureSize(w, id + 1);
    }
    w.watch[id] = Watch{};
    w.watch[id].collider = c;
    w.info[id] = PairInfo{};
    w.keys[id] = PairKey(nullptr, true);

    w.proxies[id] = Proxy{};
    w.partners[id] = PartnerList{};
    w.hearing[id] = Hearing{};
    w.hearing[id].self = c->id();
    w.hearing[id].creation = w.nextCreation++;
    c->creationIndex_ = w.hearing[id].creation;
    return id;
}

void Physics2D::Unregister(BoxCollider2D* c) {
    World2D& w = W();
    uint32_t id = c->proxy_;
    if (id >= w.watch.size() || w.watch[id].collider != c) return;
    w.changed = true;
    --w.live;
    // Pairs left here belong to a collider destroyed without its OnDestroy (never awoken, or
    // torn down with its object): dropped without callbacks.
    for (uint32_t q : w.partners[id]) w.partners[q].erase_one(id);
    const bool listed = (w.watch[id].inSweep && w.outside[id] == kListed) || w.leaving[id] != 0;
    LeaveSweep(w, id);
    w.watch[id] = Watch{};
    Unvisit(w, id);
    w.info[id] = PairInfo{};
    w.keys[id] = PairKey(nullptr, true);
    w.proxies[id] = Proxy{};
    w.partners[id] = PartnerList{};
    w.hearing[id] = Hearing{};
    // The slot is reused only once its endpoints are out of the lists, and not while a pass
    // runs (its queued events name colliders by slot).
    (listed ? w.freeAfterCompaction : w.stepping ? w.freeAfterPass : w.freeSlots).push_back(id);
}

void Physics2D::Enabled(BoxCollider2D* c) {
    World2D& w = W();
    w.changed = true;
    Watch& p = w.watch[c->proxy_];
    p.enabled = true;
    Transform* t = c->transform();
    p.transform = t;
    if (t) t->Watch();
    w.visit[c->proxy_ >> 6] |= uint64_t(1) << (c->proxy_ & 63);
    p.rectSelf = p.transform && typeid(*p.transform) != typeid(Transform);
    w.info[c->proxy_].object = c->gameObject();
    w.keys[c->proxy_] = PairKey(c->gameObject(), (w.keys[c->proxy_] & 1u) != 0);
}

void Physics2D::Disabled(BoxCollider2D* c) {
    World2D& w = W();
    w.changed = true;
    uint32_t id = c->proxy_;
    w.watch[id].enabled = false;
    // Reported at the next pass, while both sides are still alive.
    if (w.watch[id].inSweep || !w.partners[id].empty()) w.watch[id].endPending = true;
}

void Physics2D::Destroyed(BoxCollider2D* c) {
    World2D& w = W();
    w.changed = true;
    const uint32_t id = c->proxy_;
    // Every object is still alive now; after this phase this collider is gone, so its ends are
    // reported at once, with this collider as a live `other`.
    const std::vector<uint32_t> partners(w.partners[id].begin(), w.partners[id].end());
    w.partners[id].clear();
    for (uint32_t q : partners) w.partners[q].erase_one(id);
    LeaveSweep(w, id);
    w.watch[id].enabled = false;
    w.watch[id].endPending = false;
    // The proxies this collider ends with.
    std::vector<uint32_t> endWith;
    // Events of a pass being delivered right now that involve this collider: a queued end is
    // delivered now; a queued begin never reached the listeners, so it and its end are dropped.
    std::vector<uint32_t> cancelled;
    for (int list = w.deliverList; list < 2; ++list) {
        std::vector<QueuedEvent>& events = w.delivering[list];
        for (size_t i = list == w.deliverList ? w.deliverPos + 1 : 0; i < events.size(); ++i) {
            QueuedEvent& e = events[i];
            if (e.done || (e.pa != id && e.pb != id)) continue;
            e.done = true;
            const uint32_t other = e.pa == id ? e.pb : e.pa;
            (e.begin ? cancelled : endWith).push_back(other);
        }
    }
    for (uint32_t q : partners)
        if (std::find(cancelled.begin(), cancelled.end(), q) == cancelled.end())
            endWith.push_back(q);
    for (uint32_t other : endWith) {
        if (w.hearing[other].creation < w.hearing[id].creation) {
            DeliverTrigger(w, other, id, false);
            DeliverTrigger(w, id, other, false);
        } else {
            DeliverTrigger(w, id, other, false);
            DeliverTrigger(w, other, id, false);
        }
    }
}

void Physics2D::Step() {
    World2D& w = W();
    if (w.stepping) {
        Debug::LogWarning("Physics2D::Step called from inside a trigger callback; ignored");
        return;
    }
    w.stepping = true;
    for (uint32_t id : w.freeAfterPass) w.freeSlots.push_back(id);
    w.freeAfterPass.clear();
    w.nearMovers.clear();
    w.farMovers.clear();
    w.joinBefore.clear();
    w.joinAfter.clear();
    const uint64_t now = Transform::ChangeStamp();
    // No transform on any collider's chain has changed since the last pass.
    const bool chainsStill = Transform::WatchedChangeStamp() <= w.passStamp;
    // ... and nothing else either: no collider has anything new to report.
    const bool still = chainsStill && !w.changed && w.settled &&
                       physics_detail::fieldWrites == w.passFieldWrites && w.outsideList.empty();
    w.passStamp = now;
    w.passFieldWrites = physics_detail::fieldWrites;
    w.changed = false;
    physics_detail::ChainMemos chains;

    if (still)
        w.visiting.clear();
    else
        ListVisits(w, w.visiting);
    bool settled = true;
    for (size_t i = 0; i < w.visiting.size(); ++i) {
        // The collider and transform of each watch entry live apart on the heap: ask for those a
        // few entries ahead while this one is checked (a hint; it reads nothing).
        if (i + kAhead < w.visiting.size()) {
            // The fields read here sit past the component header, in each object's second
            // cache line.
            const Watch& ahead = w.watch[w.visiting[i + kAhead]];
            if (ahead.enabled) {
                Prefetch(reinterpret_cast<const char*>(ahead.collider) + 64);
                if (!chainsStill) Prefetch(reinterpret_cast<const char*>(ahead.transform) + 64);
            }
        }
        const uint32_t id = w.visiting[i];
        Watch& p = w.watch[id];
        PairInfo& in = w.info[id];
        if (p.endPending) {
            EndAllPairs(w, id);
            LeaveSweep(w, id);
            p.endPending = false;
        }
        if (!p.enabled) {
            Unvisit(w, id);
            continue;
        }
        const BoxCollider2D& c = *p.collider;
        const bool trigger = c.isTrigger;
        const Transform* t = p.transform;
        const bool sameFields = p.inSweep && trigger == Trigger(w.keys[id]) && !p.untracked &&
                                SameBits(c.size, p.size) && SameBits(c.offset, p.offset);
        if (sameFields && (chainsStill || p.stamp == now)) continue;
        const physics_detail::ChainMemo& chain = chains.Learn(t->parent());
        if (sameFields && t->lastChange() <= p.stamp && chain.lastChange <= p.stamp) continue;

        p.stamp = now;
        p.size = c.size;
        p.offset = c.offset;
        // A RectTransform's anchors and size are plain fields the change stamps do not follow:
        // a box under one is recomputed every pass.
        p.untracked = !chain.plain || p.rectSelf;
        if (p.untracked) settled = false;
        WorldBox wb = ComputeWorldBox(t, chain, c.offset, c.size);
        if (!wb.valid) {
            settled = false;  // tried again at every pass
            if (p.inSweep || !w.partners[id].empty()) {
                Debug::LogWarning("BoxCollider2D on '" + c.name() +
                                  "' has a box that is not finite; left out of the pass");
                EndAllPairs(w, id);
                LeaveSweep(w, id);
            }
            continue;
        }
        const Box b = SweepBox(wb);
        if (!p.inSweep) {
            w.boxes[id] = b;
            w.keys[id] = PairKey(in.object, trigger);
            p.inSweep = true;
            w.grid.Insert(id, b, w.slots);
            w.farMovers.push_back(id);
            w.joinAfter.push_back(id);
            continue;
        }
        Box& cur = w.boxes[id];
        const bool flipped = trigger != Trigger(w.keys[id]);
        if (SameBox(cur, b) && !flipped) continue;
        float step = 0;
        for (int k = 0; k < 4; ++k) step = std::max(step, std::fabs(b.c[k] - cur.c[k]));
        cur = b;
        // The object part of the key stays as it was filed; only the trigger flag may differ.
        w.keys[id] = (w.keys[id] & ~1u) | uint32_t(trigger);
        const bool far = flipped || !(step <= kFarMove);
        if (w.outside[id] != kListed && far) {
            w.grid.Move(id, b, w.slots);
            w.farMovers.push_back(id);
            w.outside[id] = kOutFar;
        } else if (far) {
            w.grid.Move(id, b, w.slots);
            w.leaving[id] = 1;
            w.anyLeaving = true;
            w.outside[id] = kOutFar;
            w.outsideList.push_back(id);
            w.farMovers.push_back(id);
        } else {
            // A proxy out of the lists that moved a little goes back in where it was at the last
            // pass and is sorted from there like any near mover.
            if (w.outside[id] != kListed) w.outside[id] = kOutNear;
            w.nearMovers.push_back(id);
            if (!w.gridStale[id]) {
                w.gridStale[id] = 1;
                w.staleList.push_back(id);
            }
        }
    }

    if (!still) w.settled = settled;

    // Proxies out of the lists that stood still this pass go back in before the near movers
    // are sorted (so that the sort sees them); those that moved a little go back after their
    // lookup; those that moved far stay out.
    size_t stillOut = 0;
    for (uint32_t id : w.outsideList) {
        if (w.outside[id] == kOutFar) {
            w.outside[id] = kOut;
            w.outsideList[stillOut++] = id;
        } else {
            w.joinBefore.push_back(id);
            w.outside[id] = kListed;
        }
    }
    w.outsideList.resize(stillOut);

    Compact(w);
    // As of the last pass: their pairs are, and the sort takes them on from there.
    MergeAxis(w, w.xs, w.posX, w.joinBefore, w.previous, 0);
    MergeAxis(w, w.ys, w.posY, w.joinBefore, w.previous, 1);
    if (!w.nearMovers.empty()) {
        RekeyNearMovers(w, w.changedX, w.changedY);
        SortAxis<true>(w, w.xs, w.posX, w.changedX);
        SortAxis<false>(w, w.ys, w.posY, w.changedY);
        for (uint32_t id : w.nearMovers) w.previous[id] = w.boxes[id];
    }
    if (!w.farMovers.empty()) {
        RefreshGrid(w);
        for (uint32_t id : w.farMovers) UpdateContacts(w, id);
        MergeAxis(w, w.xs, w.posX, w.joinAfter, w.boxes, 0);
        MergeAxis(w, w.ys, w.posY, w.joinAfter, w.boxes, 1);
        for (uint32_t id : w.farMovers) w.previous[id] = w.boxes[id];
    }

    Deliver(w);
    w.stepping = false;
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world) {
    World2D& w = W();
    World2D::Lookup& kept = w.lookup;
    const uint64_t watched = Transform::WatchedChangeStamp(), state = Object::StateStamp();
    if (kept.valid && SameBits(kept.world, world) && kept.watched == watched &&
        kept.state == state && kept.fieldWrites == physics_detail::fieldWrites)
        return kept.hit;
    // The answer can be kept when every enabled collider's box follows from what the stamps
    // see: none under a RectTransform (its fields are not followed), none the pass has not
    // filed yet (so not known to be under none).
    bool keepable = true;
    BoxCollider2D* best = nullptr;
    float bestZ = 0;
    uint64_t bestCreation = 0;
    // Siblings come one after another: their parent chain is read once (and only for the
    // colliders whose filed box cannot be trusted or that may hold the point).
    physics_detail::ChainMemos chains;
    // As in the pass: while no watched transform changed, the filed boxes hold.
    const bool chainsStill = Transform::WatchedChangeStamp() <= w.passStamp;
    for (size_t word = 0; word < w.visit.size(); ++word)
        for (uint64_t m = w.visit[word]; m; m &= m - 1) {
            const uint32_t id = uint32_t(word * 64 + size_t(std::countr_zero(m)));
            const Watch& p = w.watch[id];
            if (!p.collider || !p.enabled || !p.transform) continue;
            const BoxCollider2D& c = *p.collider;
            const Transform* t = p.transform;
            keepable = keepable && p.inSweep && !p.untracked;
            const physics_detail::ChainMemo* chain = nullptr;
            bool filed = p.inSweep && !p.untracked && SameBits(c.size, p.size) &&
                         SameBits(c.offset, p.offset);
            if (filed && !chainsStill) {
                chain = &chains.Learn(t->parent());
                filed = chain->plain && t->lastChange() <= p.stamp && chain->lastChange <= p.stamp;
            }
            if (filed) {
                // The box the last pass filed still holds (nothing on the chain changed since). It
                // has the exact minimum and the maximum less the contact slop, up to rounding: with
                // the margin, a point outside it is outside the exact box too.
                const Box& sb = w.boxes[id];
                const float mx = 2 * kContactSlop + std::fabs(sb.c[2]) * 1e-6f;
                const float my = 2 * kContactSlop + std::fabs(sb.c[3]) * 1e-6f;
                if (world.x < sb.c[0] || world.y < sb.c[1] || world.x > sb.c[2] + mx ||
                    world.y > sb.c[3] + my)
                    continue;
            }
            if (!chain) chain = &chains.Learn(t->parent());
            WorldBox b = ComputeWorldBox(t, *chain, c.offset, c.size);
            if (!b.valid || world.x < b.minX || world.x > b.maxX || world.y < b.minY ||
                world.y > b.maxY)
                continue;
            // Asked only here: the flag sits in another cache line of the collider than the
            // fields above, and most colliders are far from the point.
            if (c.IsDestroyPending()) continue;
            const uint64_t creation = w.hearing[id].creation;
            if (!best || b.z < bestZ || (b.z == bestZ && creation > bestCreation)) {
                best = p.collider;
                bestZ = b.z;
                bestCreation = creation;
            }
        }
    // The boxes are as the last pass left them only while no watched transform changed since.
    kept = {keepable && chainsStill, world, watched, state, physics_detail::fieldWrites, best};
    return best;
}

void Physics2D::DispatchPointer(const PointerFrame& f) {
    World2D& w = W();
    BoxCollider2D* hit = nullptr;
    if (Camera* cam = Camera::main()) {
        w.warnedNoCamera = false;
        Vec3 p = cam->ScreenToWorldPoint(Vec3{f.position.x, f.position.y, 0});
        hit = OverlapPoint(p.xy());
    } else if (!w.warnedNoCamera) {
        w.warnedNoCamera = true;
        Debug::LogWarning("Physics2D: no camera to turn the pointer into a world point");
    }
    Ref<BoxCollider2D> under(hit);

    if (w.hovered != hit) {
        Ref<BoxCollider2D> left = w.hovered;
        w.hovered = under;
        DeliverPointer(left, PointerKind::Exit);
        DeliverPointer(under, PointerKind::Enter);
    }
    if (f.down) {
        w.pressed = under;
        DeliverPointer(under, PointerKind::Down);
    }
    if (f.up) {
        Ref<BoxCollider2D> target = w.pressed;
        w.pressed = nullptr;
        DeliverPointer(target, PointerKind::Up);
        // Released over the collider that took the press (as it was under the pointer at the
        // start of this dispatch).
        if (target && target == under) DeliverPointer(target, PointerKind::UpAsButton);
    }
}

void Physics2D::ClearPointer() {
    World2D& w = W();
    Ref<BoxCollider2D> left = w.hovered;
    w.hovered = nullptr;
    DeliverPointer(left, PointerKind::Exit);
}

void Physics2D::ClearPointer(const PointerFrame& f) {
    World2D& w = W();
    ClearPointer();
    if (f.down) w.pressed = nullptr;
    if (f.up) {
        Ref<BoxCollider2D> target = w.pressed;
        w.pressed = nullptr;
        DeliverPointer(target, PointerKind::Up);
    }
}

bool Physics2D::IsTouching(const BoxCollider2D& a, const BoxCollider2D& b) {
    World2D& w = W();
    if (a.proxy_ >= w.watch.size() || w.watch[a.proxy_].collider != &a) return false;
    if (b.proxy_ >= w.watch.size() || w.watch[b.proxy_].collider != &b) return false;
    return HasPartner(w, a.proxy_, b.proxy_);
}

BoxCollider2D* Physics2D::pressed() {
    return W().pressed.get();
}
BoxCollider2D* Physics2D::hovered() {
    return W().hovered.get();
}

size_t Physics2D::PairCount() {
    size_t n = 0;
    for (const PartnerList& p : W().partners) n += p.size();
    return n / 2;
}

void Physics2D::Reset() {
    World2D& w = W();
    w.changed = true;
    w.lookup = {};
    w.grid.Clear();
    std::fill(w.gridStale.begin(), w.gridStale.end(), 0);
    w.staleList.clear();
    w.xs.clear();
    w.ys.clear();
    std::fill(w.leaving.begin(), w.leaving.end(), 0);
    std::fill(w.outside.begin(), w.outside.end(), uint8_t(kListed));
    w.outsideList.clear();
    w.anyLeaving = false;
    for (uint32_t id : w.freeAfterCompaction) w.freeSlots.push_back(id);
    w.freeAfterCompaction.clear();
    for (uint32_t id : w.freeAfterPass) w.freeSlots.push_back(id);
    w.freeAfterPass.clear();
    for (uint32_t id = 0; id < w.watch.size(); ++id) {
        w.partners[id].clear();
        w.watch[id].endPending = false;
        w.watch[id].inSweep = false;
    }
    w.ends.clear();
    w.begins.clear();
    for (auto& list : w.delivering) list.clear();
    w.deliverList = 0;
    w.deliverPos = 0;
    w.pressed = nullptr;
    w.hovered = nullptr;
    w.warnedNoCamera = false;
}

}  // namespace eng
