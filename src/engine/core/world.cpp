// Objects and their lifecycle: creation, activation, enable/disable, build scopes and the
// end-of-frame destroy queue.
#include "engine/core/world.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

World& World::Get() {
    static World* w = new World();  // lives for the process; Reset empties it
    return *w;
}

World::World() {
    dontDestroy_.name_ = "DontDestroyOnLoad";
    dontDestroy_.loaded_ = true;
    dontDestroy_.handle_ = -1;
}

void World::Reset() {
    World& w = Get();
    // Destroy everything with callbacks so components can let go of what they hold.
    std::vector<Ref<GameObject>> roots;
    for (Scene* s : w.LoadedScenes())
        for (GameObject* g : s->roots_) roots.emplace_back(g);
    for (auto& r : roots)
        if (GameObject* g = r.get()) w.DestroyNow(g);
    // Objects never placed in a scene (created before any scene existed) go too.
    while (!w.owned_.empty()) {
        GameObject* g = w.owned_.back().get();
        while (g->transform()->parent()) g = g->transform()->parent()->gameObject();
        w.DestroyNow(g);
    }
    for (auto& e : w.routines_)
        if (e->root) e->root.destroy();
    w.routines_.clear();
    w.invokes_.clear();
    w.components_.clear();
    w.updaters_.clear();
    w.lateUpdaters_.clear();
    w.updatersDirty_ = false;
    w.keptUpdates_ = {};
    w.keptLateUpdates_ = {};
    w.startQueue_.clear();
    w.destroyQueue_.clear();
    w.delayedDestroys_.clear();
    w.built_.clear();
    w.buildDepth_ = 0;
    w.builders_.clear();
    w.active_.reset();
    w.dontDestroy_.roots_.clear();
    w.firstSceneLoaded_ = false;
    w.pendingLoads_.clear();
    w.messages_.clear();
    w.sceneLoaded.RemoveAll();
    w.activeSceneChanged.RemoveAll();
    w.sceneUnloaded.RemoveAll();
    w.startupHooks.clear();
}

GameObject* World::NewGameObject(std::string name, Transform* parent, bool ui) {
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* g = go.get();
    g->name_ = std::move(name);
    g->ui_ = ui;
    g->ownerIndex_ = owned_.size();
    owned_.push_back(std::move(go));
    std::unique_ptr<Transform> t =
        ui ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    g->transform_ = t.get();
    t->gameObject_ = g;
    g->components_.push_back(std::move(t));
    // The transform has no per-frame work, so it stays out of the Update and LateUpdate walks.
    if (buildDepth_ > 0) {
        g->building_ = true;
        built_.emplace_back(g);
    }
    if (parent) {
        Transform* tr = g->transform_;
        tr->parent_ = parent;
        parent->children_.push_back(tr);
        g->scene_ = parent->gameObject()->scene_;
    } else {
        Scene* s = active_.get();
        if (!s) {
            // No scene yet (engine start-up or a test without scenes): an anonymous one.
            active_ = std::make_unique<Scene>();
            active_->name_ = "Untitled";
            active_->loaded_ = true;
            active_->handle_ = ++lastSceneHandle_;
            s = active_.get();
        }
        AddRoot(s, g);
    }
    if (!g->building_ && g->activeInHierarchy()) Activate(g);
    return g;
}

void World::Attach(GameObject* go, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = go;
    go->components_.push_back(std::move(c));
    Object::StateChanged();
    components_.push_back(raw);
    updatersDirty_ = true;
    if (buildDepth_ > 0) {
        built_.emplace_back(go);
        return;
    }
    if (!go->building_ && go->activeInHierarchy()) AwakeAndEnable(raw);
}

void World::AwakeAndEnable(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->IsDestroyPending()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have switched the object off or disabled the component.
    if (c->enabled_ && !c->enableCalled_ && go->activeInHierarchy() && !c->IsDestroyPending()) {
        c->enableCalled_ = true;
        c->OnEnable();
    }
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
}

void World::Activate(GameObject* go) {
    if (go->building_ || go->IsDestroyPending() || !go->activeInHierarchy()) return;
    Ref<GameObject> keep(go);
    // Components added by an Awake are handled by Attach itself, so a snapshot is enough.
    std::vector<Ref<Component>> comps = ComponentRefs(go);
    for (auto& rc : comps) {
        if (!keep || !go->activeInHierarchy()) return;
        if (Component* c = rc.get()) AwakeAndEnable(c);
    }
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : go->transform_->children_) kids.emplace_back(t->gameObject());
    for (auto& k : kids) {
        if (!keep || !go->activeInHierarchy()) return;
        if (GameObject* g = k.get()) {
            if (g->activeSelf_) Activate(g);
        }
    }
}

void World::Deactivate(GameObject* go) {
    Ref<GameObject> keep(go);
    std::vector<Ref<Component>> comps = ComponentRefs(go);
    for (auto& rc : comps) {
        Component* c = rc.get();
        if (!c) continue;
        StopRoutines(c);
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    }
    if (!keep) return;
    std::vector<Ref<GameObject>> kids;
    for (Transform* t : go->transform_->children_) kids.emplace_back(t->gameObject());
    for (auto& k : kids)
        if (GameObject* g = k.get())
            if (g->activeSelf_) Deactivate(g);
}

void World::EnableComponent(Component* c) {
    GameObject* go = c->gameObject_;
    if (go->building_ || !go->activeInHierarchy()) return;
    AwakeAndEnable(c);
}

void World::DisableComponent(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
}

void World::OpenBuildScope() {
    ++buildDepth_;
}

void World::CloseBuildScope() {
    if (buildDepth_ == 0) return;
    if (--buildDepth_ > 0) return;
    std::vector<Ref<GameObject>> built;
    built.swap(built_);
    for (auto& r : built)
        if (GameObject* g = r.get()) g->building_ = false;
    // Whether Activate(g) would call anything: an active object below it, itself included,
    // with a component that still awaits Awake, OnEnable or its Start queueing. It reads only.
    auto pending = [](auto& self, const GameObject* g) -> bool {
        if (g->building_ || g->IsDestroyPending() || !g->activeInHierarchy()) return false;
        for (const auto& c : g->components_)
            if (!c->IsDestroyPending() && (!c->awoken_ || (c->enabled_ && !c->enableCalled_) ||
                                           (!c->started_ && !c->startQueued_)))
                return true;
        for (const Transform* t : g->transform_->children_)
            if (t->gameObject()->activeSelf_ && self(self, t->gameObject())) return true;
        return false;
    };
    // Parents come before their children in creation order, and Activate walks down, so the
    // first built object of a tree activates all of it. The list holds an object once for its
    // creation and once per component added: most entries find nothing left to do, and are
    // passed over without Activate's copies of the component and child lists.
    for (auto& r : built) {
        GameObject* g = r.get();
        if (!g || !pending(pending, g)) continue;
        Activate(g);
    }
}

void World::RequestDestroy(Object* obj, float delaySeconds) {
    if (!obj || obj->destroyPending_) return;
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({Ref<Object>(obj), double(delaySeconds)});
        return;
    }
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("Destroy: a Transform cannot be destroyed on its own; destroy its object");
        return;
    }
    obj->destroyPending_ = true;
    Object::StateChanged();
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        // Children count as destroyed from now on, as the whole tree goes at the end of frame.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->destroyPending_ = true;
            for (Transform* t : g->transform_->children_) stack.push_back(t->gameObject());
        }
    }
    destroyQueue_.emplace_back(obj);
}

void World::RunDestroys() {
    // Delayed destroys count scaled time.
    if (!delayedDestroys_.empty()) {
        double dt = Time::deltaTime();
        std::vector<Delayed> due;
        for (auto& d : delayedDestroys_) {
            d.remaining -= dt;
            if (d.remaining <= 1e-6) due.push_back(d);
        }
        std::erase_if(delayedDestroys_,
                      [](const Delayed& d) { return d.remaining <= 1e-6 || !d.obj; });
        for (auto& d : due)
            if (Object* o = d.obj.get()) RequestDestroy(o, 0);
    }
    // OnDestroy handlers may destroy more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& r : batch)
            if (Object* o = r.get()) DestroyNow(o);
    }
    if (componentsDirty_) {
        std::erase(components_, nullptr);
        std::erase(startQueue_, nullptr);
        componentsDirty_ = false;
        updatersDirty_ = true;
    }
}

void World::DestroyNow(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyTree(go);
        return;
    }
    auto* c = dynamic_cast<Component*>(obj);
    if (!c || dynamic_cast<Transform*>(c)) return;
    GameObject* go = c->gameObject_;
    c->destroyPending_ = true;
    Object::StateChanged();
    StopRoutines(c);
    CancelInvokes(c, nullptr);
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    for (auto& slot : components_)
        if (slot == c) slot = nullptr;
    for (auto& slot : startQueue_)
        if (slot == c) slot = nullptr;
    ForgetInWalks(c);
    componentsDirty_ = true;
    auto it = std::find_if(go->components_.begin(), go->components_.end(),
                           [c](auto& p) { return p.get() == c; });
    if (it != go->components_.end()) go->components_.erase(it);
    Object::StateChanged();
}

void World::DestroyTree(GameObject* go) {
    Ref<GameObject> keep(go);
    // Mark the whole tree first, so handlers see it as going.
    std::vector<GameObject*> all{go};
    Object::StateChanged();
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->destroyPending_ = true;
        for (auto& c : all[i]->components_) c->destroyPending_ = true;
        for (Transform* t : all[i]->transform_->children_) all.push_back(t->gameObject());
    }
    std::vector<Ref<GameObject>> refs(all.begin(), all.end());
    // OnDisable of everything that is enabled, parents first.
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            StopRoutines(c);
            CancelInvokes(c, nullptr);
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
        }
    }
    // Then OnDestroy of everything that was ever awoken.
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            StopRoutines(c);
            if (c->awoken_) c->OnDestroy();
        }
    }
    if (!keep) return;
    // Unlink from the parent or the scene, then free bottom-up.
    if (Transform* p = go->transform_->parent_) {
        std::erase(p->children_, go->transform_);
        go->transform_->parent_ = nullptr;
        GameObject::ActivationChanged();
    } else {
        RemoveRoot(go);
    }
    // The tree's components leave the world's lists in one pass over each (a scene's tree has
    // thousands), then the objects are freed.
    std::unordered_set<const Component*> going;
    std::vector<GameObject*> tree{go};
    for (size_t i = 0; i < tree.size(); ++i) {
        for (auto& c : tree[i]->components_) going.insert(c.get());
        for (Transform* t : tree[i]->transform_->children_) tree.push_back(t->gameObject());
    }
    for (auto* list : {&components_, &startQueue_, &updaters_, &lateUpdaters_})
        for (auto& slot : *list)
            if (slot && going.count(slot)) slot = nullptr;
    componentsDirty_ = true;
    updatersDirty_ = true;
    FreeTree(go);
}

void World::FreeTree(GameObject* go) {
    std::vector<Transform*> kids = go->transform_->children_;
    go->transform_->children_.clear();
    for (Transform* t : kids) {
        t->parent_ = nullptr;
        FreeTree(t->gameObject());
    }
    size_t idx = go->ownerIndex_;
    if (idx < owned_.size() && owned_[idx].get() == go) {
        std::unique_ptr<GameObject> mine = std::move(owned_[idx]);
        if (idx != owned_.size() - 1) {
            owned_[idx] = std::move(owned_.back());
            owned_[idx]->ownerIndex_ = idx;
        }
        owned_.pop_back();
        // `mine` is deleted here: components first, then the object.
    }
}

void World::RunStarts() {
    std::vector<Component*> waiting;
    // Starts of components created by a Start run in the same pass (the queue grows).
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c || c->IsDestroyPending()) {
            if (c) c->startQueued_ = false;
            continue;
        }
        if (!c->enabled_ || !c->gameObject_->activeInHierarchy() || c->gameObject_->building_) {
            waiting.push_back(c);
            continue;
        }
        c->started_ = true;
        c->startQueued_ = false;
        ++startsRun_;
        c->Start();
    }
    startQueue_.swap(waiting);
}

// Each walk goes over the components that may still want the call, in creation order: the
// list is `components_` without those whose class was found not to override the method. A
// component made during the walk waits for the next frame (it has not started anyway); one
// destroyed during it has its slot cleared.
//
// Who is called (started, enabled, active in the hierarchy) changes only with the object state
// stamp or a Start, so a walk remembers the places it called. While the stamp, the Starts and
// the lists are as they were, the next walk calls those places without asking each component
// and its object again; from the first call that moves the stamp on, it asks again.
template <class Call, class Wants>
void World::Walk(std::vector<Component*>& list, KeptWalk& kept, Call call, Wants wants) {
    const uint64_t stamp = Object::StateStamp();
    size_t from = 0;  // the place the walk that asks starts from
    if (kept.valid && kept.stamp == stamp && kept.starts == startsRun_ &&
        kept.lists == walksBuilt_) {
        size_t k = 0;
        for (; k < kept.called.size() && Object::StateStamp() == stamp; ++k) {
            const uint32_t i = kept.called[k];
            Component* c = list[i];
            call(c);
            // A component destroyed in its own call has had its slot cleared.
            if (list[i] == c && !wants(c)) updatersDirty_ = true;
        }
        if (k == kept.called.size()) return;
        from = k == 0 ? 0 : size_t(kept.called[k - 1]) + 1;
    }
    // Kept for the next walk only if nothing moved the stamp while this one ran.
    const bool fresh = from == 0;
    kept.called.clear();
    const size_t n = list.size();
    for (size_t i = from; i < n; ++i) {
        Component* c = list[i];
        if (!c || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy()) continue;
        kept.called.push_back(uint32_t(i));
        call(c);
        if (list[i] == c && !wants(c)) updatersDirty_ = true;
    }
    kept.valid = fresh && Object::StateStamp() == stamp && !updatersDirty_;
    kept.stamp = stamp;
    kept.starts = startsRun_;
    kept.lists = walksBuilt_;
}

void World::RunUpdates() {
    if (updatersDirty_) RebuildWalks();
    Walk(
        updaters_, keptUpdates_, [](Component* c) { c->Update(); },
        [](const Component* c) { return c->wantsUpdate_; });
}

void World::RunLateUpdates() {
    if (updatersDirty_) RebuildWalks();
    Walk(
        lateUpdaters_, keptLateUpdates_, [](Component* c) { c->LateUpdate(); },
        [](const Component* c) { return c->wantsLateUpdate_; });
}

void World::RebuildWalks() {
    ++walksBuilt_;
    updaters_.clear();
    lateUpdaters_.clear();
    for (Component* c : components_) {
        if (!c) continue;
        if (c->wantsUpdate_) updaters_.push_back(c);
        if (c->wantsLateUpdate_) lateUpdaters_.push_back(c);
    }
    updatersDirty_ = false;
}

void World::ForgetInWalks(const Component* c) {
    for (auto* list : {&updaters_, &lateUpdaters_})
        for (auto& slot : *list)
            if (slot == c) slot = nullptr;
    updatersDirty_ = true;
}

}  // namespace eng
