// Shared fixture of the UI tests: a fresh engine, a 1080×1920 screen and small builders for
// canvases and rects placed in screen pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui.h"

namespace eng::testing {

/// Records every pointer event an object receives, in order ("down", "up", "click", ...).
class PointerRecorder : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public PointerEnterHandler,
                        public PointerExitHandler {
  public:
    std::vector<std::string> events;
    void OnPointerDown(const PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(const PointerEventData&) override { events.push_back("click"); }
    void OnPointerEnter(const PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(const PointerEventData&) override { events.push_back("exit"); }
    int Count(const std::string& e) const {
        return int(std::count(events.begin(), events.end(), e));
    }
};

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        World::Reset();
        Screen::Reset();
        tween::Reset();
        ui::Reset();
        Debug::SetCapture(true);
        Debug::SetCaptureWhileDisabled(true);
    }
    void TearDown() override {
        World::Reset();
        tween::Reset();
        ui::Reset();
        Debug::TakeCaptured();
        Debug::SetCapture(false);
        Debug::SetCaptureWhileDisabled(false);
    }

    /// A root canvas scaled against 1080×1920, matching the width.
    static GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::CreateUI(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        go->AddComponent<CanvasScaler>();
        c->UpdateLayout();
        return go;
    }

    /// A UI child whose rect is `pixels` in its parent's lower-left-anchored space (screen
    /// pixels directly under a canvas of scale 1). With `image` it carries an Image.
    static GameObject* MakeRect(const std::string& name, GameObject* parent, Rect pixels,
                                bool image = true) {
        GameObject* go = GameObject::CreateUI(name, parent->transform());
        RectTransform* rt = go->rectTransform();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {pixels.x, pixels.y};
        rt->sizeDelta = {pixels.width, pixels.height};
        if (image) go->AddComponent<Image>();
        return go;
    }

    static PointerFrame Down(Vec2 p) {
        PointerFrame f;
        f.position = f.previous = p;
        f.down = f.held = true;
        return f;
    }
    static PointerFrame Held(Vec2 from, Vec2 to) {
        PointerFrame f;
        f.previous = from;
        f.position = to;
        f.held = true;
        f.moved = !(from == to);
        return f;
    }
    static PointerFrame Up(Vec2 p) {
        PointerFrame f;
        f.position = f.previous = p;
        f.up = true;
        return f;
    }
    /// Press at `down`, release at `up` in the next frame.
    static void Tap(Vec2 down, Vec2 up) {
        EventSystem::Process(Down(down));
        if (!(down == up)) EventSystem::Process(Held(down, up));
        EventSystem::Process(Up(up));
    }
    static void Tap(Vec2 p) { Tap(p, p); }
};

}  // namespace eng::testing
