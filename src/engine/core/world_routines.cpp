// The routine scheduler and named delayed calls, run once per frame after the tweens.
#include "engine/core/world.h"

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {
namespace {
// Waits compare accumulated frame deltas; this absorbs float rounding of 1/60 steps.
constexpr double kWaitEpsilon = 1e-6;
}  // namespace

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy() ||
        owner->IsDestroyPending() || owner->gameObject()->IsDestroyPending()) {
        Debug::LogWarning("Routine '" + owner->name() +
                          "' could not be started because its object is inactive");
        return {};
    }
    auto e = std::make_unique<RoutineEntry>();
    e->id = ++lastRoutineId_;
    e->owner = owner;
    e->root = routine.Release();
    RoutineEntry* raw = e.get();
    routines_.push_back(std::move(e));
    RoutineHandle h{raw->id};
    Resume(*raw);  // runs up to its first wait now
    CollectRoutines();
    return h;
}

void World::Resume(RoutineEntry& e) {
    Routine::promise_type& root = e.root.promise();
    Routine::Handle leaf = Routine::Handle::from_promise(*root.current);
    e.running = true;
    leaf.resume();
    e.running = false;
    if (root.done) e.dead = true;
}

void World::StopRoutine(Component* owner, RoutineHandle h) {
    for (auto& e : routines_)
        if (e->id == h.id && e->owner.get() == owner) e->dead = true;
    CollectRoutines();
}

void World::StopRoutines(Component* owner) {
    bool any = false;
    for (auto& e : routines_) {
        Component* o = e->owner.get();
        if (!e->dead && (o == owner || !o)) {
            e->dead = true;
            any = true;
        }
    }
    if (any) CollectRoutines();
}

void World::CollectRoutines() {
    // A routine that is running (it stopped itself, or another routine stopped it from inside
    // a nested call) keeps its frame until it has suspended again.
    for (auto& e : routines_) {
        if (e->dead && !e->running && e->root) {
            Routine::Handle h = e->root;
            e->root = {};
            h.destroy();
        }
    }
}

size_t World::RoutineCount() const {
    size_t n = 0;
    for (auto& e : routines_) n += (!e->dead && e->root) ? 1 : 0;
    return n;
}

void World::RunRoutines() {
    const uint64_t frame = Time::frameCount();
    const double dt = Time::deltaTime();
    const double udt = Time::unscaledDeltaTime();
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.dead || !e.root) continue;
        if (!e.owner) {
            e.dead = true;
            continue;
        }
        RoutineWait& w = e.root.promise().current->wait;
        if (frame <= w.sinceFrame) continue;  // began this frame: nothing resumes before the next
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame:
                ready = true;
                break;
            case RoutineWait::Kind::ScaledSeconds:
                w.elapsed += dt;
                // A stopped clock never releases a scaled wait, not even one of 0 seconds.
                ready = dt > 0 && w.elapsed + kWaitEpsilon >= w.seconds;
                break;
            case RoutineWait::Kind::RealSeconds:
                w.elapsed += udt;
                ready = w.elapsed + kWaitEpsilon >= w.seconds;
                break;
            case RoutineWait::Kind::Until:
                ready = !w.until || w.until();
                break;
            case RoutineWait::Kind::Child:
                break;
        }
        if (ready && !e.dead) {
            Resume(e);
            CollectRoutines();
        }
    }
    CollectRoutines();
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->root; });

    // Named delayed calls: scaled time, kept while the object is inactive.
    size_t m = invokes_.size();
    for (size_t i = 0; i < m; ++i) {
        if (invokes_[i].dead) continue;
        if (!invokes_[i].owner) {
            invokes_[i].dead = true;
            continue;
        }
        if (frame <= invokes_[i].sinceFrame) continue;
        invokes_[i].remaining -= dt;
        if (dt > 0 && invokes_[i].remaining <= kWaitEpsilon) {
            invokes_[i].dead = true;
            std::function<void()> fn = std::move(invokes_[i].fn);  // the call may add invokes
            if (fn) fn();
        }
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.dead; });
}

void World::AddInvoke(Component* owner, const std::string& name, float seconds,
                      std::function<void()> fn) {
    invokes_.push_back({Ref<Component>(owner), owner, name, double(seconds), Time::frameCount(),
                        std::move(fn), false});
}

void World::CancelInvokes(Component* owner, const std::string* name) {
    for (auto& e : invokes_)
        if (e.ownerKey == owner && (!name || e.name == *name)) e.dead = true;
}

bool World::IsInvoking(const Component* owner, const std::string& name) const {
    for (auto& e : invokes_)
        if (!e.dead && e.ownerKey == owner && e.name == name) return true;
    return false;
}

}  // namespace eng
