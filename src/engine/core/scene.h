// Scenes by name: builders, synchronous and asynchronous loads, the load events, objects kept
// across loads and the start-up hook that runs once after the first scene has loaded.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"

namespace eng {

class GameObject;

class Scene {
  public:
    const std::string& name() const { return name_; }
    /// Root objects in sibling order.
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    bool isLoaded() const { return loaded_; }
    int handle() const { return handle_; }

  private:
    friend class World;
    friend class SceneManager;
    std::string name_;
    std::vector<GameObject*> roots_;
    bool loaded_ = false;
    int handle_ = 0;
};

enum class LoadSceneMode { Single };

/// Progress of an asynchronous scene load.
class AsyncOperation {
  public:
    bool isDone = false;
    float progress = 0;
    /// While false, the load stops at 0.9 and the scene is not switched.
    bool allowSceneActivation = true;
    Event<AsyncOperation*> completed;
};

using SceneBuilder = std::function<void()>;

class SceneManager {
  public:
    /// Registers the code that builds a scene's objects (run inside a build scope).
    static void Register(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);
    /// Loads at the end of this frame: the old scene's objects are destroyed (except those kept
    /// across loads), the new scene is built and awoken, then `activeSceneChanged` and
    /// `sceneLoaded` are raised. An unknown name is logged and ignored.
    static void LoadScene(const std::string& name);
    /// Completes at the end of the second frame after the request: later than a synchronous
    /// load would.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    /// Loads now (used for the first scene and by tests between frames).
    static void LoadSceneNow(const std::string& name);
    static Scene* GetActiveScene();
    /// The scene holding objects kept across loads.
    static Scene* DontDestroyScene();

    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*, Scene*>& activeSceneChanged();
    /// Raised during a load once the old scene's objects are destroyed and before the new scene
    /// is built, with the old scene and the name of the new one: what the old scene held is gone
    /// and nothing of the new one exists yet.
    static Event<Scene*, const std::string&>& sceneUnloaded();
    /// Runs once, right after the first scene has loaded (before its Starts).
    static void AddStartupHook(std::function<void()> hook);
};

/// Messages: `SendMessage("SDKManager", "onAdComplete", json)` queues a named-method call to
/// the active object of that name; queued messages are delivered between frames, in order.
void SendMessage(const std::string& objectName, const std::string& method,
                 const std::string& text = {});

}  // namespace eng
