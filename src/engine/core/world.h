// The engine's object world: every live game object and component, the lifecycle queues, the
// destroy queue, build scopes, scenes, routines, delayed calls and queued messages.
// Engine-internal: game code uses GameObject, Component, SceneManager and friends.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"

namespace eng {

/// Weak handles to every component of an object, for walks that call into game code.
inline std::vector<Ref<Component>> ComponentRefs(const GameObject* go) {
    std::vector<Ref<Component>> out;
    out.reserve(go->components().size());
    for (auto& c : go->components()) out.emplace_back(c.get());
    return out;
}

class World {
  public:
    static World& Get();
    /// Destroys every object (with OnDisable/OnDestroy) and forgets scenes, builders, hooks,
    /// routines and messages: a fresh engine.
    static void Reset();

    // Objects and lifecycle.
    GameObject* NewGameObject(std::string name, Transform* parent, bool ui);
    void Attach(GameObject* go, std::unique_ptr<Component> c);
    /// Awake/OnEnable for every component of `go` and its active children that needs it.
    void Activate(GameObject* go);
    /// OnDisable for the enabled components of `go` and its children; stops their routines.
    void Deactivate(GameObject* go);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void RequestDestroy(Object* obj, float delaySeconds);
    void DestroyNow(Object* obj);
    void OpenBuildScope();
    void CloseBuildScope();
    bool Building() const { return buildDepth_ > 0; }

    // Frame phases.
    void DeliverMessages();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunRoutines();
    void RunDestroys();
    void RunPendingSceneLoad();

    // Routines.
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(Component* owner, RoutineHandle h);
    void StopRoutines(Component* owner);
    void AddInvoke(Component* owner, const std::string& name, float seconds,
                   std::function<void()> fn);
    void CancelInvokes(Component* owner, const std::string* name);
    bool IsInvoking(const Component* owner, const std::string& name) const;
    size_t RoutineCount() const;

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder b);
    bool HasScene(const std::string& name) const { return builders_.count(name) != 0; }
    void RequestLoad(const std::string& name, std::shared_ptr<AsyncOperation> op);
    void LoadNow(const std::string& name);
    /// Scenes loaded so far (each load, by name, counts once).
    uint64_t sceneLoads() const { return sceneLoads_; }
    Scene* ActiveScene() const { return active_.get(); }
    Scene* DontDestroyScene() { return &dontDestroy_; }
    void MoveToDontDestroy(GameObject* go);
    void AddRoot(Scene* scene, GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);
    void SetSceneRecursive(GameObject* go, Scene* scene);
    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*, Scene*> activeSceneChanged;
    Event<Scene*, const std::string&> sceneUnloaded;
    std::vector<std::function<void()>> startupHooks;

    // Messages.
    void QueueMessage(const std::string& object, const std::string& method,
                      const std::string& text);

    /// Every scene the finders look in: the active one, then the kept-across-loads one.
    std::vector<Scene*> LoadedScenes();

  private:
    World();
    void DestroyTree(GameObject* go);
    void FreeTree(GameObject* go);
    /// The Update and LateUpdate walks from `components_` (see RunUpdates).
    void RebuildWalks();
    /// Clears `c`'s slots in the walks (a component destroyed while they run).
    void ForgetInWalks(const Component* c);
    void AwakeAndEnable(Component* c);
    void CollectRoutines();

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<Component*> components_;
    std::vector<Component*> startQueue_;
    std::vector<Component*> updaters_, lateUpdaters_;
    bool updatersDirty_ = false;
    /// The places of a walk's list that its last run called, kept while nothing that decides
    /// who is called has changed: the object state stamp (enabling, activation, re-parenting,
    /// creation, destruction), the Starts run and the lists themselves.
    struct KeptWalk {
        std::vector<uint32_t> called;
        uint64_t stamp = 0, starts = 0, lists = 0;
        bool valid = false;
    };
    KeptWalk keptUpdates_, keptLateUpdates_;
    uint64_t startsRun_ = 0;   // Starts called so far
    uint64_t walksBuilt_ = 0;  // RebuildWalks calls so far
    template <class Call, class Wants>
    void Walk(std::vector<Component*>& list, KeptWalk& kept, Call call, Wants wants);
    std::vector<Ref<Object>> destroyQueue_;
    struct Delayed {
        Ref<Object> obj;
        double remaining;
    };
    std::vector<Delayed> delayedDestroys_;
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> built_;
    bool componentsDirty_ = false;

    struct RoutineEntry {
        uint64_t id;
        Ref<Component> owner;
        Routine::Handle root;
        bool dead = false;
        bool running = false;
    };
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    uint64_t lastRoutineId_ = 0;
    uint64_t sceneLoads_ = 0;
    struct InvokeEntry {
        Ref<Component> owner;
        const Component* ownerKey;
        std::string name;
        double remaining;
        uint64_t sinceFrame;
        std::function<void()> fn;
        bool dead = false;
    };
    std::vector<InvokeEntry> invokes_;
    void Resume(RoutineEntry& e);

    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    Scene dontDestroy_;
    int lastSceneHandle_ = 0;
    bool firstSceneLoaded_ = false;
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
        uint64_t requestFrame;
    };
    std::vector<PendingLoad> pendingLoads_;

    struct Message {
        std::string object, method, text;
    };
    std::vector<Message> messages_;
};

}  // namespace eng
