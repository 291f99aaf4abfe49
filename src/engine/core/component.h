// Component: the base of every behaviour on a game object, with its lifecycle, routines,
// named delayed calls and named-method messages.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Transform;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    /// Disabling calls OnDisable (if it was enabled in an active object); routines keep running.
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Lifecycle, in engine order. Awake runs once, when the object is first active in the
    // hierarchy (after its scene or template has been built); Start runs once before the first
    // Update of the component.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// The base versions do nothing; once one has run, the engine knows the component's class
    /// does not override it and leaves the component out of that walk from then on.
    virtual void Update() { wantsUpdate_ = false; }
    virtual void LateUpdate() { wantsLateUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Runs the routine up to its first wait now, then once per frame in the routine phase.
    /// Refused with a warning when the object is not active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// A named delayed call on scaled time. It keeps its timer while the object is inactive
    /// and is cancelled when the component is destroyed.
    void Invoke(const std::string& name, float seconds, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    /// Registers a method reachable by `SendMessage(objectName, method, text)`.
    void RegisterMessage(const std::string& method, std::function<void(const std::string&)> fn);
    /// Delivers a message if this component registered the method; returns whether it did.
    bool ReceiveMessage(const std::string& method, const std::string& text);

  private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool wantsUpdate_ = true;      // false once the base Update has run
    bool wantsLateUpdate_ = true;  // false once the base LateUpdate has run
    std::unordered_map<std::string, std::function<void(const std::string&)>> messages_;
};

}  // namespace eng
