// A fresh engine world and trigger state per test, boxes with a listener that journals what it
// hears, and the end-of-frame destroy phase.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"

namespace physicstest {

/// Journals trigger and pointer events as "<object> <event> [<other object>]".
class Probe : public eng::Component, public eng::TriggerListener, public eng::PointerListener {
  public:
    explicit Probe(std::vector<std::string>* journal) : journal_(journal) {}
    void OnTriggerEnter2D(eng::BoxCollider2D& other) override {
        Note("enter " + other.gameObject()->name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit2D(eng::BoxCollider2D& other) override {
        Note("exit " + other.gameObject()->name());
    }
    void OnMouseDown() override { Note("down"); }
    void OnMouseUp() override { Note("up"); }
    void OnMouseUpAsButton() override { Note("click"); }
    void OnMouseEnter() override { Note("hover"); }
    void OnMouseExit() override { Note("leave"); }
    std::function<void(eng::BoxCollider2D&)> onEnter;

  private:
    void Note(const std::string& what) { journal_->push_back(name() + " " + what); }
    std::vector<std::string>* journal_;
};

class PhysicsTest : public ::testing::Test {
  protected:
    std::vector<std::string> journal;

    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        eng::World::Reset();
        eng::Physics2D::Reset();
        eng::Time::Reset();
        eng::Input::Reset();
        eng::Screen::Reset();
        eng::Debug::SetEnabled(true);
        eng::Debug::SetCapture(false);
    }

    /// A root object at `pos` with a box collider of `size` (world units) and a probe.
    eng::BoxCollider2D* Box(const std::string& name, eng::Vec3 pos, eng::Vec2 size = {1, 1}) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform()->SetLocalPosition(pos);
        auto* c = go->AddComponent<eng::BoxCollider2D>();
        c->size = size;
        go->AddComponent<Probe>(&journal);
        return c;
    }
    /// The journal since the last call.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }
    /// The end-of-frame destroy phase.
    static void EndFrame() { eng::World::Get().RunDestroys(); }
};

}  // namespace physicstest
