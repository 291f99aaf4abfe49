// Canvas: screen layout and the registry that gives canvases in draw order.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_scaler.h"

namespace eng {
namespace {

// Every live Canvas component; each registers in its constructor and leaves in its destructor,
// so the list never holds a dead pointer.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}

// Position of an object in the hierarchy, for ordering: scene rank, then sibling indices from
// the root down.
std::vector<int> HierarchyKey(const GameObject* go) {
    std::vector<int> path;
    const Transform* t = go->transform();
    while (t->parent()) {
        path.push_back(t->GetSiblingIndex());
        t = t->parent();
    }
    const GameObject* root = t->gameObject();
    int rootIndex = 0;
    int sceneRank = 1;
    if (Scene* scene = root->scene()) {
        const auto& roots = scene->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), root);
        rootIndex = it == roots.end() ? int(roots.size()) : int(it - roots.begin());
        if (scene == SceneManager::GetActiveScene()) sceneRank = 0;
        if (scene == SceneManager::DontDestroyScene()) sceneRank = 2;
    }
    path.push_back(rootIndex);
    path.push_back(sceneRank);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

Canvas::Canvas() {
    Registry().push_back(this);
}

Canvas::~Canvas() {
    std::erase(Registry(), this);
}

CanvasScaler* Canvas::scaler() const {
    return GetComponent<CanvasScaler>();
}

float Canvas::referencePixelsPerUnit() const {
    const CanvasScaler* s = rootCanvas()->scaler();
    return s && s->referencePixelsPerUnit > 0 ? s->referencePixelsPerUnit : 100.0f;
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* top = const_cast<Canvas*>(this);
    if (!gameObject()) return top;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) top = c;
    return top;
}

void Canvas::UpdateLayout() {
    if (!gameObject() || !isRootCanvas()) return;
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) {
        if (!warnedNoRect_)
            Debug::LogWarning("Canvas on '" + name() + "' has no RectTransform; not laid out");
        warnedNoRect_ = true;
        return;
    }
    float s = 1;
    if (const CanvasScaler* sc = scaler(); sc && sc->enabled()) s = sc->scaleFactor();
    if (!(s > 0)) s = 1;
    float w = float(Screen::width());
    float h = float(Screen::height());
    scaleFactor_ = s;
    size_ = {w / s, h / s};
    rt->anchorMin = {0.5f, 0.5f};
    rt->anchorMax = {0.5f, 0.5f};
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size_;
    rt->SetLocalEulerZ(0);
    rt->SetLocalScale({s, s, 1});
    // The centre of the canvas on the centre of the screen: its corners land on (0, 0) and
    // (W, H) in world space, so world units under the canvas are screen pixels.
    rt->SetPosition({w / 2, h / 2, 0});
}

std::vector<Canvas*> Canvas::All() {
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (Canvas* c : Registry()) {
        if (!c->gameObject() || c->IsDestroyPending() || c->gameObject()->IsDestroyPending())
            continue;
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        entries.push_back({c, HierarchyKey(c->gameObject())});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(e.canvas);
    return out;
}

void Canvas::UpdateAllLayouts() {
    for (Canvas* c : All()) c->UpdateLayout();
}

}  // namespace eng
