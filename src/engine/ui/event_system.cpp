// EventSystem: raycasting the canvases and routing the pointer to handler components.
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"

namespace eng {
namespace {

constexpr float kDefaultDragThresholdPixels = 10;

struct PointerState {
    bool pressActive = false;  // a press is held (wherever it began)
    bool pressOnUI = false;    // ... and it began over a raycast target
    Ref<GameObject> press;     // handler object that received the press
    Ref<GameObject> pressRaycast;
    Ref<GameObject> drag;  // drag handler object for this press
    bool dragging = false;
    bool eligibleForClick = false;
    Vec2 pressPosition;
    Vec2 lastPosition;
    std::vector<Ref<GameObject>> hovered;  // the hovered chain, leaf first
    bool overUI = false;                   // last idle answer
    float dragThreshold = kDefaultDragThresholdPixels;
};

PointerState& S() {
    static PointerState s;
    return s;
}

bool Usable(const Component* c) {
    return c->isActiveAndEnabled() && !c->IsDestroyPending();
}

// The handler components of type H on one object (a snapshot: a handler may add components).
template <class H>
std::vector<H*> HandlersOn(GameObject* go) {
    std::vector<H*> out;
    if (!go || go->IsDestroyPending()) return out;
    for (auto& c : go->components())
        if (Usable(c.get()))
            if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
    return out;
}

template <class H>
bool HasHandler(GameObject* go) {
    return !HandlersOn<H>(go).empty();
}

// The first object from `go` upwards with a handler of type H.
template <class H>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (HasHandler<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

template <class H, class F>
void Execute(GameObject* go, F fn) {
    for (H* h : HandlersOn<H>(go)) fn(h);
}

void CollectHits(GameObject* go, Canvas* canvas, Vec2 p, bool blocking,
                 std::vector<RaycastResult>& out) {
    if (!go->activeSelf() || go->IsDestroyPending()) return;
    for (auto* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled() || g->IsDestroyPending()) continue;
        blocking = g->ignoreParentGroups ? g->blocksRaycasts : blocking && g->blocksRaycasts;
    }
    // A clipper hides its whole subtree outside its rect.
    if (ui::IsClipper(go) && !ui::InsideClipping(go, p)) return;
    if (blocking)
        if (Graphic* g = go->GetComponent<Graphic>())
            if (Usable(g) && g->raycastTarget && g->IsRaycastLocationValid(p))
                out.push_back({go, g, canvas});
    // Copy: nothing should change the hierarchy during a raycast, but stay safe.
    std::vector<Transform*> children = go->transform()->children();
    for (Transform* child : children) CollectHits(child->gameObject(), canvas, p, blocking, out);
}

// Hover: exits for objects no longer under the pointer (leaf first), then enters for the new
// ones (leaf first).
void UpdateHover(GameObject* hit, const PointerEventData& e) {
    PointerState& s = S();
    std::vector<GameObject*> chain;
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        chain.push_back(t->gameObject());
    std::vector<GameObject*> old;
    for (auto& r : s.hovered)
        if (GameObject* g = r.get()) old.push_back(g);
    for (GameObject* g : old)
        if (std::find(chain.begin(), chain.end(), g) == chain.end())
            Execute<PointerExitHandler>(g, [&](PointerExitHandler* h) { h->OnPointerExit(e); });
    for (GameObject* g : chain)
        if (std::find(old.begin(), old.end(), g) == old.end())
            Execute<PointerEnterHandler>(g, [&](PointerEnterHandler* h) { h->OnPointerEnter(e); });
    s.hovered.clear();
    for (GameObject* g : chain) s.hovered.emplace_back(g);
}

PointerEventData MakeData(const PointerFrame& p, GameObject* hit) {
    PointerState& s = S();
    PointerEventData e;
    e.position = p.position;
    e.delta = p.position - p.previous;
    e.pressPosition = s.pressPosition;
    e.pointerCurrentRaycast = hit;
    e.pointerPressRaycast = s.pressRaycast.get();
    e.pointerPress = s.press.get();
    e.pointerDrag = s.drag.get();
    e.dragging = s.dragging;
    e.eligibleForClick = s.eligibleForClick;
    return e;
}

void ClearPress() {
    PointerState& s = S();
    s.pressActive = false;
    s.pressOnUI = false;
    s.press.reset();
    s.pressRaycast.reset();
    s.drag.reset();
    s.dragging = false;
    s.eligibleForClick = false;
}

void BeginPress(const PointerFrame& p, GameObject* hit) {
    PointerState& s = S();
    s.pressActive = true;
    s.pressOnUI = hit != nullptr;
    s.pressPosition = p.position;
    s.lastPosition = p.position;
    if (!hit) return;
    s.pressRaycast = hit;
    s.eligibleForClick = true;
    PointerEventData e = MakeData(p, hit);
    UpdateHover(hit, e);
    // The press goes to the first down handler up the hierarchy; an object that only
    // handles clicks still becomes the pressed object. With neither, the hit object itself
    // holds the press (it took the pointer).
    GameObject* target = FindHandler<PointerDownHandler>(hit);
    if (target) {
        e.pointerPress = target;
        Execute<PointerDownHandler>(target, [&](PointerDownHandler* h) { h->OnPointerDown(e); });
    } else {
        target = FindHandler<PointerClickHandler>(hit);
    }
    s.press = target;
    s.drag = FindHandler<DragHandler>(hit);
    if (GameObject* d = s.drag.get()) {
        e = MakeData(p, hit);
        Execute<DragHandler>(d, [&](DragHandler* h) { h->OnInitializePotentialDrag(e); });
    }
}

void HeldMove(const PointerFrame& p, GameObject* hit) {
    PointerState& s = S();
    UpdateHover(hit, MakeData(p, hit));
    GameObject* d = s.drag.get();
    if (d && !s.dragging && (p.position - s.pressPosition).Length() >= s.dragThreshold) {
        s.dragging = true;
        // A drag that belongs to another object (a scroll view behind a button) takes the
        // press over: the pressed object is released and will not click.
        if (GameObject* pressed = s.press.get(); pressed && pressed != d) {
            PointerEventData e = MakeData(p, hit);
            Execute<PointerUpHandler>(pressed, [&](PointerUpHandler* h) { h->OnPointerUp(e); });
            s.press.reset();
        }
        s.eligibleForClick = false;
        PointerEventData e = MakeData(p, hit);
        Execute<DragHandler>(d, [&](DragHandler* h) { h->OnBeginDrag(e); });
    }
    if (s.dragging && (d = s.drag.get()) && !(p.position == s.lastPosition)) {
        PointerEventData e = MakeData(p, hit);
        Execute<DragHandler>(d, [&](DragHandler* h) { h->OnDrag(e); });
    }
    s.lastPosition = p.position;
}

void Release(const PointerFrame& p, GameObject* hit) {
    PointerState& s = S();
    if (s.pressOnUI) {
        if (!(p.position == s.lastPosition)) HeldMove(p, hit);
        PointerEventData e = MakeData(p, hit);
        if (GameObject* pressed = s.press.get()) {
            Execute<PointerUpHandler>(pressed, [&](PointerUpHandler* h) { h->OnPointerUp(e); });
            // A click only when the release is over the object that took the press.
            if (s.eligibleForClick && pressed->activeInHierarchy() &&
                FindHandler<PointerClickHandler>(hit) == pressed)
                Execute<PointerClickHandler>(pressed,
                                             [&](PointerClickHandler* h) { h->OnPointerClick(e); });
        }
        if (GameObject* d = s.drag.get(); d && s.dragging)
            Execute<DragHandler>(d, [&](DragHandler* h) { h->OnEndDrag(e); });
        // Fingers do not hover: leaving the screen leaves every object.
        UpdateHover(nullptr, e);
    }
    ClearPress();
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) {
    std::vector<RaycastResult> hits;
    for (Canvas* c : Canvas::All()) CollectHits(c->gameObject(), c, screenPoint, true, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::Raycast(Vec2 screenPoint) {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

bool EventSystem::Process(const PointerFrame& p) {
    PointerState& s = S();
    if (!p.down && !p.up && !p.held && !p.moved && !s.pressActive) return s.overUI;
    GameObject* hit = Raycast(p.position);
    bool took = false;
    if (p.down) {
        // A press whose release was never seen is ended without a click first.
        if (s.pressActive) Release(PointerFrame{s.lastPosition, s.lastPosition}, nullptr);
        BeginPress(p, hit);
        took = s.pressOnUI;
    } else if (s.pressActive && !p.up) {
        took = s.pressOnUI;
        if (p.held) {
            if (s.pressOnUI) HeldMove(p, hit);
        } else {
            // Not held any more, yet no release came: end the press without a click.
            Release(PointerFrame{s.lastPosition, s.lastPosition}, nullptr);
        }
    }
    if (p.up && s.pressActive) {
        took = took || s.pressOnUI;
        Release(p, hit);
    }
    bool idle = !p.down && !p.up && !s.pressActive && !took;
    if (idle) s.overUI = hit != nullptr;
    return took || (idle && hit != nullptr);
}

Vec2 EventSystem::ScreenCenter(const GameObject* go) {
    if (!go) return {};
    if (const RectTransform* rt = go->rectTransform()) {
        Rect r = rt->rect();
        return rt->TransformPoint(Vec3(r.center().x, r.center().y, 0)).xy();
    }
    return go->transform()->position().xy();
}

bool EventSystem::Click(GameObject* go) {
    if (!go) {
        Debug::LogWarning("EventSystem::Click: no object");
        return false;
    }
    if (!go->activeInHierarchy()) {
        Debug::LogWarning("EventSystem::Click: '" + go->name() + "' is not active");
        return false;
    }
    Canvas::UpdateAllLayouts();
    Vec2 c = ScreenCenter(go);
    GameObject* hit = Raycast(c);
    bool reached = hit && (hit == go || hit->transform()->IsChildOf(go->transform()));
    PointerFrame down;
    down.position = down.previous = c;
    down.down = down.held = true;
    Process(down);
    PointerFrame up;
    up.position = up.previous = c;
    up.up = true;
    Process(up);
    return reached;
}

GameObject* EventSystem::pressedObject() {
    return S().press.get();
}
bool EventSystem::pressOnUI() {
    return S().pressActive && S().pressOnUI;
}
float EventSystem::dragThreshold() {
    return S().dragThreshold;
}
void EventSystem::SetDragThreshold(float pixels) {
    S().dragThreshold = std::max(0.0f, pixels);
}
void EventSystem::Reset() {
    S() = PointerState{};
}

}  // namespace eng
