// The trigger pass and pointer picking.
//
// Broad phase: incremental sweep and prune. The endpoints of every box (its min and, shrunk by
// the contact slop, its max) are kept sorted on x and on y between passes. Each pass:
//   1. colliders disabled (or gone bad) since the last pass end all their pairs and leave the
//      lists; every other enabled collider's world box is recomputed;
//   2. both lists are re-sorted by insertion sort. Boxes move little from one frame to the next,
//      so this costs the number of endpoints plus the number of swaps, whatever the number of
//      overlaps. Two boxes can only start or stop overlapping when a min endpoint of one passes
//      a max endpoint of the other on some axis, and insertion sort swaps every such pair exactly
//      once: a swap that opens an overlap on its axis adds the pair if the boxes now overlap on
//      both, a swap that closes one removes the pair if it was there. Still boxes cost one
//      comparison per endpoint and are never re-inserted;
//   3. colliders whose trigger flag changed are compared against every box, and colliders just
//      enabled are inserted (one by one, or in a single sort and sweep when there are many);
//   4. the queued events are delivered, ends first. Callbacks may enable, disable or destroy
//      colliders: the queue is walked by index and every collider is re-resolved by handle.
// Each collider keeps its list of partners, so ends on disable or destroy need no search.
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider_box.h"
#include "engine/render/camera.h"

namespace eng {

struct physics_detail::Access {
    static uint32_t Proxy(const BoxCollider2D& c) { return c.proxy_; }
};

namespace {

using physics_detail::ComputeWorldBox;
using physics_detail::WorldBox;

// Above this many colliders enabled in one pass, they are inserted by one sort and sweep.
constexpr size_t kBatchInsert = 16;

// A box as the sweep sees it: the max edges are pulled in by the contact slop, so two boxes
// overlap exactly when each one's min is below the other's shrunk max on both axes.
// c = {min x, min y, max x, max y}.
struct Box {
    float c[4] = {0, 0, 0, 0};
};

inline bool Overlap(const Box& a, const Box& b) {
    return a.c[0] < b.c[2] && b.c[0] < a.c[2] && a.c[1] < b.c[3] && b.c[1] < a.c[3];
}

inline bool SameBox(const Box& a, const Box& b) {
    return a.c[0] == b.c[0] && a.c[1] == b.c[1] && a.c[2] == b.c[2] && a.c[3] == b.c[3];
}

Box SweepBox(const WorldBox& wb) {
    constexpr float s = Physics2D::kContactSlop;
    // + 0.0f turns -0 into +0, so the integer keys below order values as floats compare.
    return {{wb.minX + 0.0f, wb.minY + 0.0f, std::max(wb.minX, wb.maxX - s) + 0.0f,
             std::max(wb.minY, wb.maxY - s) + 0.0f}};
}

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

struct Proxy {
    BoxCollider2D* collider = nullptr;  // null: free slot
    const GameObject* object = nullptr;
    const Transform* transform = nullptr;
    uint64_t creation = 0;
    bool enabled = false;     // between OnEnable and OnDisable
    bool inSweep = false;     // endpoints are in the sorted lists
    bool endPending = false;  // disabled since the last pass
    bool trigger = true;
    std::vector<uint32_t> partners;  // proxies overlapping this one
    ListenerCache<TriggerListener> triggerListeners;
    ListenerCache<PointerListener> pointerListeners;
};

struct QueuedEvent {
    Ref<BoxCollider2D> a, b;
    bool begin = false;
    bool done = false;
};

struct World2D {
    std::vector<Proxy> proxies;
    std::vector<Box> boxes;        // current box of each proxy in the sweep
    std::vector<Box> previous;     // the box as of the last pass (for movers' ends)
    std::vector<uint8_t> leaving;  // endpoints to drop at the next compaction
    std::vector<uint8_t> fresh;    // being inserted this pass
    std::vector<Endpoint> xs, ys;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> freeAfterCompaction;  // slots whose endpoints are still listed
    uint64_t nextCreation = 1;
    bool stepping = false;
    bool anyLeaving = false;

    // Per-pass scratch.
    std::vector<uint32_t> movers, inserts, triggerChanged, active;
    std::vector<QueuedEvent> ends, begins;

    // Events being delivered; walked by index, entries only ever marked done.
    std::vector<QueuedEvent> delivering;
    size_t deliverPos = 0;

    // Pointer.
    Ref<BoxCollider2D> pressed, hovered;
    bool warnedNoCamera = false;
};

World2D& W() {
    static World2D w;
    return w;
}

void EraseOne(std::vector<uint32_t>& v, uint32_t id) {
    auto it = std::find(v.begin(), v.end(), id);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

bool HasPartner(const World2D& w, uint32_t a, uint32_t b) {
    const auto& pa = w.proxies[a].partners;
    const auto& pb = w.proxies[b].partners;
    const auto& shorter = pa.size() <= pb.size() ? pa : pb;
    uint32_t other = pa.size() <= pb.size() ? b : a;
    return std::find(shorter.begin(), shorter.end(), other) != shorter.end();
}

// Whether two proxies form a pair that reports trigger events.
inline bool Pairable(const World2D& w, uint32_t a, uint32_t b) {
    const Proxy& pa = w.proxies[a];
    const Proxy& pb = w.proxies[b];
    return a != b && (pa.trigger || pb.trigger) && pa.object != pb.object;
}

// Queues a pair event; the earlier-created collider hears it first.
void QueueEvent(std::vector<QueuedEvent>& q, const World2D& w, uint32_t a, uint32_t b, bool begin) {
    if (w.proxies[b].creation < w.proxies[a].creation) std::swap(a, b);
    q.push_back({Ref<BoxCollider2D>(w.proxies[a].collider),
                 Ref<BoxCollider2D>(w.proxies[b].collider), begin, false});
}

void AddPair(World2D& w, uint32_t a, uint32_t b) {
    w.proxies[a].partners.push_back(b);
    w.proxies[b].partners.push_back(a);
    QueueEvent(w.begins, w, a, b, true);
}

void RemovePair(World2D& w, uint32_t a, uint32_t b) {
    EraseOne(w.proxies[a].partners, b);
    EraseOne(w.proxies[b].partners, a);
    QueueEvent(w.ends, w, a, b, false);
}

// Ends every pair of the proxy, queueing the ends.
void EndAllPairs(World2D& w, uint32_t id) {
    std::vector<uint32_t> partners;
    partners.swap(w.proxies[id].partners);
    for (uint32_t q : partners) {
        EraseOne(w.proxies[q].partners, id);
        QueueEvent(w.ends, w, id, q, false);
    }
}

// Marks the proxy's endpoints for removal at the next compaction.
void LeaveSweep(World2D& w, uint32_t id) {
    if (!w.proxies[id].inSweep) return;
    w.proxies[id].inSweep = false;
    w.leaving[id] = 1;
    w.anyLeaving = true;
}

void Compact(World2D& w) {
    if (!w.anyLeaving) return;
    auto gone = [&](const Endpoint& e) { return w.leaving[e.id()] != 0; };
    std::erase_if(w.xs, gone);
    std::erase_if(w.ys, gone);
    std::fill(w.leaving.begin(), w.leaving.end(), 0);
    w.anyLeaving = false;
    for (uint32_t id : w.freeAfterCompaction) w.freeSlots.push_back(id);
    w.freeAfterCompaction.clear();
}

// Re-sorts one axis after the boxes changed, adding and removing pairs at the swaps that
// open or close an overlap on this axis (see the top of the file).
template <bool kX>
void SortAxis(World2D& w, std::vector<Endpoint>& list) {
    constexpr int axis = kX ? 0 : 1;
    for (Endpoint& e : list) {
        uint32_t id = e.id();
        bool isMin = e.isMin();
        e.key = Key(w.boxes[id].c[axis + (isMin ? 0 : 2)], isMin, id);
    }
    const size_t n = list.size();
    for (size_t i = 1; i < n; ++i) {
        Endpoint e = list[i];
        size_t j = i;
        while (j > 0 && Before(e, list[j - 1])) {
            const Endpoint f = list[j - 1];
            const uint32_t a = e.id(), b = f.id();
            if (e.isMin() && !f.isMin()) {
                // a's min moved below b's max: an overlap may have opened.
                if (a != b && Overlap(w.boxes[a], w.boxes[b]) && Pairable(w, a, b) &&
                    !HasPartner(w, a, b))
                    AddPair(w, a, b);
            } else if (!e.isMin() && f.isMin()) {
                // a's max moved below b's min: an overlap may have closed.
                if (a != b && Overlap(w.previous[a], w.previous[b]) && HasPartner(w, a, b))
                    RemovePair(w, a, b);
            }
            list[j] = f;
            --j;
        }
        list[j] = e;
    }
}

// Brings a proxy whose trigger flag changed in line with what now overlaps it.
void RecheckPairs(World2D& w, uint32_t a) {
    for (uint32_t b = 0; b < w.proxies.size(); ++b) {
        if (b == a || !w.proxies[b].inSweep) continue;
        bool want = Overlap(w.boxes[a], w.boxes[b]) && Pairable(w, a, b);
        bool have = HasPartner(w, a, b);
        if (want && !have) AddPair(w, a, b);
        if (!want && have) RemovePair(w, a, b);
    }
}

void InsertEndpoints(World2D& w, uint32_t id) {
    const Box& b = w.boxes[id];
    auto put = [](std::vector<Endpoint>& list, Endpoint e) {
        list.insert(std::upper_bound(list.begin(), list.end(), e, Before), e);
    };
    put(w.xs, {Key(b.c[0], true, id)});
    put(w.xs, {Key(b.c[2], false, id)});
    put(w.ys, {Key(b.c[1], true, id)});
    put(w.ys, {Key(b.c[3], false, id)});
}

// Inserts the colliders enabled since the last pass, with their begins.
void InsertFresh(World2D& w) {
    if (w.inserts.empty()) return;
    if (w.inserts.size() <= kBatchInsert) {
        for (uint32_t a : w.inserts) {
            for (uint32_t b = 0; b < w.proxies.size(); ++b)
                if (w.proxies[b].inSweep && Overlap(w.boxes[a], w.boxes[b]) && Pairable(w, a, b))
                    AddPair(w, a, b);
            InsertEndpoints(w, a);
            w.proxies[a].inSweep = true;
        }
        return;
    }
    // Many at once (a scene or a level being built): one sort and one sweep over x, looking
    // only at pairs with a fresh proxy in them.
    for (uint32_t a : w.inserts) {
        const Box& b = w.boxes[a];
        w.xs.push_back({Key(b.c[0], true, a)});
        w.xs.push_back({Key(b.c[2], false, a)});
        w.ys.push_back({Key(b.c[1], true, a)});
        w.ys.push_back({Key(b.c[3], false, a)});
        w.fresh[a] = 1;
    }
    std::sort(w.xs.begin(), w.xs.end(), Before);
    std::sort(w.ys.begin(), w.ys.end(), Before);
    w.active.clear();
    for (const Endpoint& e : w.xs) {
        uint32_t a = e.id();
        if (!e.isMin()) {
            EraseOne(w.active, a);
            continue;
        }
        for (uint32_t b : w.active)
            if ((w.fresh[a] || w.fresh[b]) && Overlap(w.boxes[a], w.boxes[b]) && Pairable(w, a, b))
                AddPair(w, a, b);
        w.active.push_back(a);
    }
    for (uint32_t a : w.inserts) {
        w.fresh[a] = 0;
        w.proxies[a].inSweep = true;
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
    return c && !c->IsDestroyPending() && c->isActiveAndEnabled();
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

void DeliverTrigger(const Ref<BoxCollider2D>& self, const Ref<BoxCollider2D>& other, bool begin) {
    BoxCollider2D* s = self.get();
    if (!s || !other || !s->gameObject()) return;
    World2D& w = W();
    ListenerSnapshot<TriggerListener> ls(
        Listeners(w.proxies[physics_detail::Access::Proxy(*s)].triggerListeners, s->gameObject()));
    for (size_t i = 0; i < ls.count; ++i) {
        BoxCollider2D* o = other.get();
        if (!o) return;
        TriggerListener* l = ls[i];
        if (!l) continue;
        if (begin)
            l->OnTriggerEnter2D(*o);
        else
            l->OnTriggerExit2D(*o);
    }
}

void DeliverPair(const QueuedEvent& e) {
    DeliverTrigger(e.a, e.b, e.begin);
    DeliverTrigger(e.b, e.a, e.begin);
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
    w.delivering.clear();
    w.delivering.reserve(w.ends.size() + w.begins.size());
    for (auto& e : w.ends) w.delivering.push_back(std::move(e));
    for (auto& e : w.begins) w.delivering.push_back(std::move(e));
    w.ends.clear();
    w.begins.clear();
    for (w.deliverPos = 0; w.deliverPos < w.delivering.size(); ++w.deliverPos) {
        QueuedEvent& e = w.delivering[w.deliverPos];
        if (e.done) continue;
        e.done = true;
        QueuedEvent copy = e;  // the callbacks may clear `delivering`
        DeliverPair(copy);
    }
    w.delivering.clear();
    w.deliverPos = 0;
}

void EnsureSize(World2D& w, size_t n) {
    if (w.boxes.size() >= n) return;
    w.boxes.resize(n);
    w.previous.resize(n);
    w.leaving.resize(n, 0);
    w.fresh.resize(n, 0);
}

}  // namespace

uint32_t Physics2D::Register(BoxCollider2D* c) {
    World2D& w = W();
    uint32_t id;
    if (!w.freeSlots.empty()) {
        id = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        id = uint32_t(w.proxies.size());
        w.proxies.emplace_back();
        EnsureSize(w, w.proxies.size());
    }
    Proxy& p = w.proxies[id];
    p = Proxy{};
    p.collider = c;
    p.creation = w.nextCreation++;
    c->creationIndex_ = p.creation;
    return id;
}

void Physics2D::Unregister(BoxCollider2D* c) {
    World2D& w = W();
    uint32_t id = c->proxy_;
    if (id >= w.proxies.size() || w.proxies[id].collider != c) return;
    // Pairs left here belong to a collider destroyed without its OnDestroy (never awoken, or
    // torn down with its object): dropped without callbacks.
    for (uint32_t q : w.proxies[id].partners) EraseOne(w.proxies[q].partners, id);
    bool listed = w.proxies[id].inSweep || w.leaving[id];
    LeaveSweep(w, id);
    w.proxies[id] = Proxy{};
    // The slot is reused only once its endpoints are out of the lists.
    (listed ? w.freeAfterCompaction : w.freeSlots).push_back(id);
}

void Physics2D::Enabled(BoxCollider2D* c) {
    World2D& w = W();
    Proxy& p = w.proxies[c->proxy_];
    p.enabled = true;
    p.object = c->gameObject();
    p.transform = c->transform();
}

void Physics2D::Disabled(BoxCollider2D* c) {
    World2D& w = W();
    Proxy& p = w.proxies[c->proxy_];
    p.enabled = false;
    // Reported at the next pass, while both sides are still alive.
    if (p.inSweep || !p.partners.empty()) p.endPending = true;
}

void Physics2D::Destroyed(BoxCollider2D* c) {
    World2D& w = W();
    uint32_t id = c->proxy_;
    Ref<BoxCollider2D> self(c);
    // Every object is still alive now; after this phase this collider is gone, so its ends are
    // reported at once, with this collider as a live `other`.
    std::vector<uint32_t> partners;
    partners.swap(w.proxies[id].partners);
    for (uint32_t q : partners) EraseOne(w.proxies[q].partners, id);
    LeaveSweep(w, id);
    w.proxies[id].enabled = false;
    w.proxies[id].endPending = false;
    std::vector<Ref<BoxCollider2D>> endWith;
    // Events of a pass being delivered right now that involve this collider: a queued end is
    // delivered now; a queued begin never reached the listeners, so it and its end are dropped.
    std::vector<BoxCollider2D*> cancelled;
    for (size_t i = w.deliverPos + 1; i < w.delivering.size(); ++i) {
        QueuedEvent& e = w.delivering[i];
        if (e.done || (e.a != c && e.b != c)) continue;
        e.done = true;
        BoxCollider2D* other = e.a == c ? e.b.get() : e.a.get();
        if (e.begin)
            cancelled.push_back(other);
        else
            endWith.emplace_back(other);
    }
    for (uint32_t q : partners) {
        BoxCollider2D* other = w.proxies[q].collider;
        if (std::find(cancelled.begin(), cancelled.end(), other) == cancelled.end())
            endWith.emplace_back(other);
    }
    for (auto& other : endWith) {
        BoxCollider2D* o = other.get();
        if (o && o->creationIndex() < c->creationIndex()) {
            DeliverTrigger(other, self, false);
            DeliverTrigger(self, other, false);
        } else {
            DeliverTrigger(self, other, false);
            DeliverTrigger(other, self, false);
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
    w.movers.clear();
    w.inserts.clear();
    w.triggerChanged.clear();

    for (uint32_t id = 0; id < w.proxies.size(); ++id) {
        Proxy& p = w.proxies[id];
        if (!p.collider) continue;
        if (p.endPending) {
            EndAllPairs(w, id);
            LeaveSweep(w, id);
            p.endPending = false;
        }
        if (!p.enabled) continue;
        WorldBox wb = ComputeWorldBox(p.transform, p.collider->offset, p.collider->size);
        if (!wb.valid) {
            if (p.inSweep || !p.partners.empty()) {
                Debug::LogWarning("BoxCollider2D on '" + p.collider->name() +
                                  "' has a box that is not finite; left out of the pass");
                EndAllPairs(w, id);
                LeaveSweep(w, id);
            }
            continue;
        }
        Box b = SweepBox(wb);
        bool trigger = p.collider->isTrigger;
        if (!p.inSweep) {
            w.boxes[id] = b;
            w.previous[id] = b;
            p.trigger = trigger;
            w.inserts.push_back(id);
            continue;
        }
        if (trigger != p.trigger) {
            p.trigger = trigger;
            w.triggerChanged.push_back(id);
        }
        Box& cur = w.boxes[id];
        if (!SameBox(cur, b)) {
            cur = b;
            w.movers.push_back(id);
        }
    }

    Compact(w);
    if (!w.movers.empty()) {
        SortAxis<true>(w, w.xs);
        SortAxis<false>(w, w.ys);
        for (uint32_t id : w.movers) w.previous[id] = w.boxes[id];
    }
    for (uint32_t id : w.triggerChanged) RecheckPairs(w, id);
    InsertFresh(w);

    Deliver(w);
    w.stepping = false;
}

BoxCollider2D* Physics2D::OverlapPoint(Vec2 world) {
    World2D& w = W();
    BoxCollider2D* best = nullptr;
    float bestZ = 0;
    uint64_t bestCreation = 0;
    for (const Proxy& p : w.proxies) {
        if (!p.collider || !p.enabled || p.collider->IsDestroyPending()) continue;
        WorldBox b = ComputeWorldBox(p.transform, p.collider->offset, p.collider->size);
        if (!b.valid || world.x < b.minX || world.x > b.maxX || world.y < b.minY ||
            world.y > b.maxY)
            continue;
        if (!best || b.z < bestZ || (b.z == bestZ && p.creation > bestCreation)) {
            best = p.collider;
            bestZ = b.z;
            bestCreation = p.creation;
        }
    }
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
    if (a.proxy_ >= w.proxies.size() || w.proxies[a.proxy_].collider != &a) return false;
    if (b.proxy_ >= w.proxies.size() || w.proxies[b.proxy_].collider != &b) return false;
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
    for (const Proxy& p : W().proxies) n += p.partners.size();
    return n / 2;
}

void Physics2D::Reset() {
    World2D& w = W();
    w.xs.clear();
    w.ys.clear();
    std::fill(w.leaving.begin(), w.leaving.end(), 0);
    w.anyLeaving = false;
    for (uint32_t id : w.freeAfterCompaction) w.freeSlots.push_back(id);
    w.freeAfterCompaction.clear();
    for (Proxy& p : w.proxies) {
        p.partners.clear();
        p.inSweep = false;
        p.endPending = false;
    }
    w.ends.clear();
    w.begins.clear();
    w.delivering.clear();
    w.deliverPos = 0;
    w.pressed = nullptr;
    w.hovered = nullptr;
    w.warnedNoCamera = false;
}

}  // namespace eng
