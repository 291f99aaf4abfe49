// Object lookup and screen positions for the automation protocol.
#include "automation/object_lookup.h"

#include <unordered_set>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace automation {

namespace {
// Every object called `name` in `g`'s subtree (`g` included when `self`), depth first.
void CollectNamed(eng::GameObject* g, std::string_view name, bool self,
                  std::vector<eng::GameObject*>& out) {
    if (self && g->name() == name) out.push_back(g);
    for (eng::Transform* c : g->transform()->children())
        CollectNamed(c->gameObject(), name, true, out);
}
}  // namespace

eng::GameObject* FindObject(std::string_view nameOrPath) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    // The first name anywhere in the scenes; each later name anywhere below an object found
    // for the name before it (not only among its children: a button may sit in a panel of its
    // popup). Every match is kept at each step, so an inactive twin earlier in the tree cannot
    // hide the active object the path leads to.
    std::vector<eng::GameObject*> found;
    size_t slash = nameOrPath.find('/');
    std::string_view name = nameOrPath.substr(0, slash);
    for (eng::Scene* s :
         {eng::SceneManager::GetActiveScene(), eng::SceneManager::DontDestroyScene()}) {
        if (!s) continue;
        for (eng::GameObject* root : s->GetRootGameObjects()) CollectNamed(root, name, true, found);
    }
    while (slash != std::string_view::npos && !found.empty()) {
        nameOrPath.remove_prefix(slash + 1);
        slash = nameOrPath.find('/');
        name = nameOrPath.substr(0, slash);
        std::vector<eng::GameObject*> next;
        for (eng::GameObject* g : found) CollectNamed(g, name, false, next);
        // A match below two nested matches of the name before it is one object.
        std::unordered_set<eng::GameObject*> seen;
        std::erase_if(next, [&](eng::GameObject* g) { return !seen.insert(g).second; });
        found = std::move(next);
    }
    for (eng::GameObject* g : found)
        if (g->activeInHierarchy()) return g;
    return found.empty() ? nullptr : found.front();
}

std::optional<eng::Vec2> ScreenPoint(const eng::GameObject* go) {
    if (!go) return std::nullopt;
    if (go->rectTransform()) {
        eng::Canvas::UpdateAllLayouts();  // a scene built this frame has not been laid out yet
        return eng::EventSystem::ScreenCenter(go);
    }
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return std::nullopt;
    eng::Vec3 p = cam->WorldToScreenPoint(go->transform()->position());
    return eng::Vec2{p.x, p.y};
}

bool TakesPresses(const eng::GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    const auto* button = go->GetComponent<eng::Button>();
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
    const eng::Graphic* graphic =
        button->targetGraphic ? button->targetGraphic.get() : go->GetComponent<eng::Graphic>();
    std::optional<eng::Vec2> centre = ScreenPoint(go);
    return graphic && graphic->raycastTarget && centre && graphic->IsRaycastLocationValid(*centre);
}

eng::Vec2 ToWindow(eng::Vec2 s) {
    return {s.x, float(eng::Screen::height()) - s.y};
}
eng::Vec2 FromWindow(eng::Vec2 w) {
    return {w.x, float(eng::Screen::height()) - w.y};
}

}  // namespace automation
