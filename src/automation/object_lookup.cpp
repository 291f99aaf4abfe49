// Object lookup and screen positions for the automation protocol.
#include "automation/object_lookup.h"

#include <vector>

#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace automation {

namespace {
void Collect(eng::GameObject* g, std::string_view first, std::string_view rest,
             std::vector<eng::GameObject*>& out) {
    if (g->name() == first) {
        if (rest.empty()) {
            out.push_back(g);
        } else if (eng::Transform* t = g->transform()->Find(rest)) {
            out.push_back(t->gameObject());
        }
    }
    for (eng::Transform* c : g->transform()->children()) Collect(c->gameObject(), first, rest, out);
}
}  // namespace

eng::GameObject* FindObject(std::string_view nameOrPath) {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    std::vector<eng::GameObject*> found;
    for (eng::Scene* s :
         {eng::SceneManager::GetActiveScene(), eng::SceneManager::DontDestroyScene()}) {
        if (!s) continue;
        for (eng::GameObject* root : s->GetRootGameObjects()) Collect(root, first, rest, found);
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

eng::Vec2 ToWindow(eng::Vec2 s) {
    return {s.x, float(eng::Screen::height()) - s.y};
}
eng::Vec2 FromWindow(eng::Vec2 w) {
    return {w.x, float(eng::Screen::height()) - w.y};
}

}  // namespace automation
