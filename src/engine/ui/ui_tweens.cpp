// Tween shortcuts on UI elements. Getters and setters hold weak handles, so a tween that
// outlives its element does nothing (the tween engine also kills it).
#include "engine/ui/ui_tweens.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace eng::tween {
namespace {

// A float property of T read and written through a weak handle.
template <class T, class Get, class SetFn>
Tween FloatTween(T* obj, const char* what, Get get, SetFn set, float end, float seconds) {
    // A null target is logged and yields a default Tween, so callers need not check first.
    if (!obj) {
        Debug::LogWarning(std::string("tween::") + what + ": no target");
        return Tween();
    }
    // The lambdas capture this handle and not `obj`, because they can run after the component is
    // gone. The getter then returns 0 and the setter does nothing.
    Ref<T> ref(obj);
    Tween t = To([ref, get]() -> float { return ref ? get(ref.get()) : 0.0f; },
                 [ref, set](float v) {
                     if (T* o = ref.get()) set(o, v);
                 },
                 end, seconds);
    // Ties the tween to the component, which lets a kill by target find it.
    t.SetTarget(obj);
    return t;
}

template <class T, class Get, class SetFn>
Tween Vec2Tween(T* obj, const char* what, Get get, SetFn set, Vec2 end, float seconds) {
    if (!obj) {
        Debug::LogWarning(std::string("tween::") + what + ": no target");
        return Tween();
    }
    // Same scheme as FloatTween, with a zero vector as the fallback for a lost target.
    Ref<T> ref(obj);
    Tween t = To([ref, get]() -> Vec2 { return ref ? get(ref.get()) : Vec2{}; },
                 [ref, set](Vec2 v) {
                     if (T* o = ref.get()) set(o, v);
                 },
                 end, seconds);
    t.SetTarget(obj);
    return t;
}

}  // namespace

// Reads and writes the alpha alone, so red, green and blue can be changed by other code while the
// fade runs. A Color tween on the same graphic would write alpha as well and compete with it.
Tween Fade(Graphic* g, float alpha, float seconds) {
    return FloatTween(
        g, "Fade", [](Graphic* o) { return o->color.a; },
        [](Graphic* o, float v) { o->color.a = v; }, alpha, seconds);
}

Tween Fade(CanvasGroup* group, float alpha, float seconds) {
    return FloatTween(
        group, "Fade", [](CanvasGroup* o) { return o->alpha; },
        [](CanvasGroup* o, float v) { o->alpha = v; }, alpha, seconds);
}

// Written out because the helpers above handle only float and Vec2. The type is spelled eng::Color
// since plain Color names this function inside the tween namespace.
Tween Color(Graphic* g, eng::Color end, float seconds) {
    if (!g) {
        Debug::LogWarning("tween::Color: no target");
        return Tween();
    }
    Ref<Graphic> ref(g);
    Tween t = To([ref]() -> eng::Color { return ref ? ref->color : eng::Color(); },
                 [ref](eng::Color c) {
                     if (Graphic* o = ref.get()) o->color = c;
                 },
                 end, seconds);
    t.SetTarget(g);
    return t;
}

// The end is clamped here as well as the values set: a linear tween from 0 to 1.5 would be full
// after two thirds of its time and then stand still.
Tween FillAmount(Image* image, float end, float seconds) {
    return FloatTween(
        image, "FillAmount", [](Image* o) { return o->fillAmount(); },
        [](Image* o, float v) { o->SetFillAmount(v); }, math::Clamp01(end), seconds);
}

Tween AnchorPos(RectTransform* rt, Vec2 end, float seconds) {
    return Vec2Tween(
        rt, "AnchorPos", [](RectTransform* o) { return o->anchoredPosition; },
        [](RectTransform* o, Vec2 v) { o->anchoredPosition = v; }, end, seconds);
}

// Touches x only, so it can run beside AnchorPosY on the same rect. AnchorPos writes both axes and
// would overwrite either of them.
Tween AnchorPosX(RectTransform* rt, float x, float seconds) {
    return FloatTween(
        rt, "AnchorPosX", [](RectTransform* o) { return o->anchoredPosition.x; },
        [](RectTransform* o, float v) { o->anchoredPosition.x = v; }, x, seconds);
}

Tween AnchorPosY(RectTransform* rt, float y, float seconds) {
    return FloatTween(
        rt, "AnchorPosY", [](RectTransform* o) { return o->anchoredPosition.y; },
        [](RectTransform* o, float v) { o->anchoredPosition.y = v; }, y, seconds);
}

// The size delta is relative to the anchors: on an axis where they are stretched, 0 means exactly
// as large as the span between them.
Tween SizeDelta(RectTransform* rt, Vec2 end, float seconds) {
    return Vec2Tween(
        rt, "SizeDelta", [](RectTransform* o) { return o->sizeDelta; },
        [](RectTransform* o, Vec2 v) { o->sizeDelta = v; }, end, seconds);
}

// Goes through SetValue, so the slider's clamping and rounding apply at each step. With whole
// numbers, a smooth run from 0 to 3 raises the event for 1, 2 and 3, not on each frame. An end
// beyond the slider's bounds leaves it resting at the bound.
Tween SliderValue(Slider* slider, float end, float seconds) {
    return FloatTween(
        slider, "SliderValue", [](Slider* o) { return o->value(); },
        [](Slider* o, float v) { o->SetValue(v); }, end, seconds);
}

}  // namespace eng::tween
