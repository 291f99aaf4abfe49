// GameObject: creation, activation, finders, destroy entry points and build scopes.
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

// Implements the parts of a game object that need the world or a walk through the hierarchy.
// Creation, attachment, destruction and build scopes are passed on to the world, while activation
// and the finders work here. SetActive changes the object's own flag, invalidates the shared
// activation cache and calls the world only if the effective state changed. The finders go through
// the loaded scenes root by root and skip inactive branches.
GameObject* GameObject::Create(std::string name, Transform* parent, bool ui) {
    return World::Get().NewGameObject(std::move(name), parent, ui);
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c) {
    World::Get().Attach(this, std::move(c));
}

// Climbs from this object to the root and stops at the first inactive one. The result is stamped
// with the current epoch and holds until ActivationChanged raises it; stamps start at 0 and the
// epoch at 1, so the first query always computes.
bool GameObject::ComputeActiveInHierarchy() const {
    bool active = true;
    for (const GameObject* g = this; g;) {
        if (!g->activeSelf_) {
            active = false;
            break;
        }
        Transform* p = g->transform_->parent();
        g = p ? p->gameObject() : nullptr;
    }
    activeCached_ = active;
    activeSeen_ = activeEpoch_;
    return active;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flag changes, as it is the state to compare against.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    ActivationChanged();
    bool now = activeInHierarchy();
    // Under an inactive parent both values are false, so switching the child changes its flag but
    // triggers no activation. An object still being built is left out as well.
    if (was == now || building_) return;
    if (now)
        World::Get().Activate(this);
    else
        World::Get().Deactivate(this);
}

RectTransform* GameObject::rectTransform() const {
    // The unchecked cast relies on `ui_` being set only for objects whose transform is a
    // RectTransform.
    return ui_ ? static_cast<RectTransform*>(transform_) : nullptr;
}

Scene* GameObject::scene() const {
    return scene_;
}

namespace {
GameObject* FindByName(GameObject* g, std::string_view name) {
    // An inactive object hides its whole subtree from the search.
    if (!g->activeSelf()) return nullptr;
    if (g->name() == name) return g;
    for (Transform* t : g->transform()->children())
        if (GameObject* f = FindByName(t->gameObject(), name)) return f;
    return nullptr;
}
GameObject* FindPath(GameObject* g, std::string_view first, std::string_view rest) {
    if (!g->activeSelf()) return nullptr;
    if (g->name() == first) {
        Transform* t = g->transform()->Find(rest);
        // The first name may match while the rest does not, or leads to an inactive object; the
        // search then goes on among the children, so the path can begin at any depth.
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    for (Transform* t : g->transform()->children())
        if (GameObject* f = FindPath(t->gameObject(), first, rest)) return f;
    return nullptr;
}
void CollectTag(GameObject* g, std::string_view tag, std::vector<GameObject*>& out) {
    if (!g->activeSelf()) return;
    if (g->CompareTag(tag)) out.push_back(g);
    for (Transform* t : g->transform()->children()) CollectTag(t->gameObject(), tag, out);
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    // For "/A/B" the slash is dropped, then `first` is "A" and `rest` is "B". A name without a
    // slash takes the plain name search.
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    for (Scene* s : World::Get().LoadedScenes()) {
        for (GameObject* root : s->GetRootGameObjects()) {
            GameObject* f =
                slash == std::string_view::npos
                    ? FindByName(root, nameOrPath)
                    : FindPath(root, nameOrPath.substr(0, slash), nameOrPath.substr(slash + 1));
            if (f) return f;
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : World::Get().LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects()) CollectTag(root, tag, out);
    return out;
}

void Destroy(Object* obj, float delaySeconds) {
    World::Get().RequestDestroy(obj, delaySeconds);
}
void DestroyImmediate(Object* obj) {
    World::Get().DestroyNow(obj);
}
void DontDestroyOnLoad(GameObject* go) {
    if (go) World::Get().MoveToDontDestroy(go);
}

BuildScope::BuildScope() {
    World::Get().OpenBuildScope();
}
BuildScope::~BuildScope() {
    World::Get().CloseBuildScope();
}

}  // namespace eng
