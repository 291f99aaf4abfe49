// GameObject: a named node of a scene with a transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace eng {

class Scene;

class GameObject : public Object {
  public:
    /// Creates an object under `parent` (or as a root of the scene being built, else of the
    /// active scene). `ui` gives it a RectTransform. Outside a build scope its components'
    /// Awake and OnEnable run as they are added.
    static GameObject* Create(std::string name, Transform* parent = nullptr, bool ui = false);
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr) {
        return Create(std::move(name), parent, true);
    }

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    /// Active, and every ancestor active too. Cached until the next SetActive or re-parenting
    /// anywhere.
    bool activeInHierarchy() const {
        if (activeSeen_ == activeEpoch_) return activeCached_;
        return ComputeActiveInHierarchy();
    }
    /// Invalidates every cached `activeInHierarchy` (engine use: a change of parent).
    static void ActivationChanged() {
        ++activeEpoch_;
        Object::StateChanged();
    }

    Transform* transform() const { return transform_; }
    /// The RectTransform of a UI object, null otherwise.
    RectTransform* rectTransform() const;
    Scene* scene() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    /// Depth first from this object; inactive objects only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* p = GetComponent<T>()) return p;
        for (Transform* child : transform_->children())
            if (auto* p = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g;
             g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
            if (auto* p = g->GetComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// An active object by name, or by a path of names joined by '/' starting at a root.
    static GameObject* Find(std::string_view nameOrPath);
    /// Active objects carrying the tag.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  private:
    friend class World;
    friend class Transform;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* p : GetComponents<T>()) out.push_back(p);
        for (Transform* child : transform_->children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool ui_ = false;
    bool ComputeActiveInHierarchy() const;
    static inline uint64_t activeEpoch_ = 1;
    mutable uint64_t activeSeen_ = 0;
    mutable bool activeCached_ = false;
    bool building_ = false;  // built inside an open build scope: no lifecycle yet
    size_t ownerIndex_ = 0;  // slot in the world's list of owned objects
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

/// Destroys a game object (with its children) or a component at the end of this frame:
/// OnDisable then OnDestroy. With `delaySeconds`, after that much scaled time.
void Destroy(Object* obj, float delaySeconds = 0);
/// Destroys at once; for tools and tests.
void DestroyImmediate(Object* obj);
/// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* go);

/// While a build scope is open, objects and components are created without their lifecycle;
/// when the outermost scope closes, every object built inside it that is active in the
/// hierarchy gets Awake and OnEnable, parents before children. Scene builders and template
/// factories build inside one, as a stored scene would be deserialised.
class BuildScope {
  public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace eng
