// Scenes: builders, loads at the end of a frame, objects kept across loads, and messages.
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace eng {

// Keeps one active scene beside a persistent one, and replaces the active one by destroying its
// roots before running a registered builder. Load requests and text messages are queued and
// drained by separate calls, so neither takes effect inside the call that asks for it; LoadNow is
// the path that skips the queue. The facades at the end forward to the World returned by
// World::Get().
std::vector<Scene*> World::LoadedScenes() {
    std::vector<Scene*> out;
    if (active_) out.push_back(active_.get());
    out.push_back(&dontDestroy_);
    return out;
}

// An index outside the list, such as -1 or its size, appends; with three roots, 1 inserts before
// the second. The object is not taken off its former list here, so a move needs RemoveRoot first.
void World::AddRoot(Scene* scene, GameObject* go, int index) {
    auto& roots = scene->roots_;
    if (index < 0 || index >= int(roots.size()))
        roots.push_back(go);
    else
        roots.insert(roots.begin() + index, go);
    SetSceneRecursive(go, scene);
}

// Searches the scene the object still points to, so it must run before scene_ changes.
void World::RemoveRoot(GameObject* go) {
    if (Scene* s = go->scene_) std::erase(s->roots_, go);
}

void World::SetSceneRecursive(GameObject* go, Scene* scene) {
    go->scene_ = scene;
    for (Transform* t : go->transform_->children_) SetSceneRecursive(t->gameObject(), scene);
}

void World::MoveToDontDestroy(GameObject* go) {
    if (go->transform_->parent_) {
        Debug::LogWarning("DontDestroyOnLoad only works for root objects: '" + go->name_ + "'");
        return;
    }
    // Moving it again would only shift it to the end of the root list.
    if (go->scene_ == &dontDestroy_) return;
    RemoveRoot(go);
    AddRoot(&dontDestroy_, go);
}

void World::RegisterScene(const std::string& name, SceneBuilder b) {
    builders_[name] = std::move(b);
}

void World::RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op) {
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    // The frame number lets RunPendingSceneLoad age an asynchronous request; a null op marks a
    // synchronous one.
    pendingLoads_.push_back({name, std::move(op), Time::frameCount()});
}

void World::RunPendingSceneLoad() {
    if (pendingLoads_.empty()) return;
    const uint64_t frame = Time::frameCount();
    std::vector<PendingLoad> pending;
    // Emptying the member list first lets builders and handlers request further loads during the
    // loop; those wait for the next call, as do requests put back below.
    pending.swap(pendingLoads_);
    for (size_t i = 0; i < pending.size(); ++i) {
        PendingLoad& p = pending[i];
        if (p.op) {
            // Asynchronous: at the end of the second frame after the request, so always later
            // than a synchronous load asked for at the same moment.
            if (frame < p.requestFrame + 2 || !p.op->allowSceneActivation) {
                p.op->progress = 0.9f;
                pendingLoads_.push_back(std::move(p));
                continue;
            }
        }
        LoadNow(p.name);
        if (p.op) {
            // Set before the event, so listeners find the operation already finished.
            p.op->progress = 1;
            p.op->isDone = true;
            p.op->completed.Invoke(p.op.get());
        }
    }
}

void World::LoadNow(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return;
    }
    ++sceneLoads_;
    std::unique_ptr<Scene> old = std::move(active_);
    if (old) {
        // Destroying one root may take others with it, so the loop works on a copy of references
        // and skips those that have become null.
        std::vector<Ref<GameObject>> roots(old->roots_.begin(), old->roots_.end());
        // The new scene is not there yet: objects made by OnDestroy handlers land in `old`.
        active_ = std::move(old);
        for (auto& r : roots)
            if (GameObject* g = r.get()) DestroyNow(g);
        while (!active_->roots_.empty()) DestroyNow(active_->roots_.back());
        // From here until the new scene is installed active_ is null, so LoadedScenes called from
        // a sceneUnloaded handler lists only the persistent scene.
        old = std::move(active_);
        old->loaded_ = false;
        sceneUnloaded.Invoke(old.get(), name);
    }
    auto scene = std::make_unique<Scene>();
    scene->name_ = name;
    scene->handle_ = ++lastSceneHandle_;
    active_ = std::move(scene);
    SceneBuilder builder = it->second;  // a builder may register scenes
    {
        BuildScope scope;
        builder();
    }
    active_->loaded_ = true;
    Scene* now = active_.get();
    // The old scene is empty but still allocated, and is freed when this method returns; on the
    // first load it is null.
    activeSceneChanged.Invoke(old.get(), now);
    sceneLoaded.Invoke(now, LoadSceneMode::Single);
    if (!firstSceneLoaded_) {
        // Set before the hooks run, so a hook that calls LoadNow does not start them again.
        firstSceneLoaded_ = true;
        auto hooks = startupHooks;
        for (auto& h : hooks) h();
    }
}

void World::QueueMessage(const std::string& object, const std::string& method,
                         const std::string& text) {
    // The object is looked up by name on delivery, so it may be created after the message is sent.
    messages_.push_back({object, method, text});
}

void World::DeliverMessages() {
    if (messages_.empty()) return;
    std::vector<Message> batch;
    batch.swap(messages_);  // messages sent while delivering wait for the next frame
    for (auto& m : batch) {
        GameObject* go = GameObject::Find(m.object);
        if (!go) {
            Debug::LogWarning("SendMessage " + m.method + ": no active object named '" + m.object +
                              "'");
            continue;
        }
        bool handled = false;
        // References, because a receiver may destroy components that come after it.
        std::vector<Ref<Component>> comps = ComponentRefs(go);
        // ReceiveMessage stands left of the ||, so later components still get the message after
        // one has handled it.
        for (auto& rc : comps)
            if (Component* c = rc.get()) handled = c->ReceiveMessage(m.method, m.text) || handled;
        if (!handled)
            Debug::LogWarning("SendMessage " + m.method + " has no receiver on '" + m.object + "'");
    }
}

// ---- public facades ----

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    World::Get().RegisterScene(name, std::move(builder));
}
bool SceneManager::IsRegistered(const std::string& name) {
    return World::Get().HasScene(name);
}
void SceneManager::LoadScene(const std::string& name) {
    World::Get().RequestLoad(name, nullptr);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (!World::Get().HasScene(name)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not registered");
        return op;
    }
    World::Get().RequestLoad(name, op);
    return op;
}
void SceneManager::LoadSceneNow(const std::string& name) {
    World::Get().LoadNow(name);
}
Scene* SceneManager::GetActiveScene() {
    return World::Get().ActiveScene();
}
Scene* SceneManager::DontDestroyScene() {
    return World::Get().DontDestroyScene();
}
Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() {
    return World::Get().sceneLoaded;
}
Event<Scene*, Scene*>& SceneManager::activeSceneChanged() {
    return World::Get().activeSceneChanged;
}
Event<Scene*, const std::string&>& SceneManager::sceneUnloaded() {
    return World::Get().sceneUnloaded;
}
void SceneManager::AddStartupHook(std::function<void()> hook) {
    World::Get().startupHooks.push_back(std::move(hook));
}

void SendMessage(const std::string& objectName, const std::string& method,
                 const std::string& text) {
    World::Get().QueueMessage(objectName, method, text);
}

}  // namespace eng
