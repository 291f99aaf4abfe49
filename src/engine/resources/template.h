// Templates: factories that build a game object tree ("prefabs"), held by value and
// instantiated inside a build scope so the whole tree exists before any Awake.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"

namespace eng {

/// Builds a template's tree under `parent` (null: a scene root) and returns its root.
using TemplateFactory = std::function<GameObject*(Transform* parent)>;

/// A buildable tree. Copies share one factory and compare equal; an empty template (a failed
/// `Resources::LoadTemplate`) reads false and instantiates nothing.
class Template {
  public:
    Template() = default;
    explicit Template(TemplateFactory factory, std::string path = {});

    /// The resource path it was registered or loaded under (empty when made in code).
    const std::string& path() const { return path_; }
    explicit operator bool() const { return factory_ && *factory_; }
    bool operator==(const Template& o) const { return factory_ == o.factory_; }
    /// Copies of this template alive (the caches' own included).
    long useCount() const { return factory_.use_count(); }

    /// Builds a new tree inside a build scope: Awake and OnEnable of the whole tree run after
    /// the factory returns (or when an enclosing scope closes). Null, with an error logged, for
    /// an empty template or a factory that fails.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    /// Instantiates and returns the root's component of type T (null when it has none).
    template <class T>
    T* Instantiate(Transform* parent = nullptr) const {
        GameObject* root = Instantiate(parent);
        return root ? root->GetComponent<T>() : nullptr;
    }

  private:
    std::shared_ptr<const TemplateFactory> factory_;
    std::string path_;
};

}  // namespace eng
