// A fresh engine world for each test and a frame stepper that runs the core's phases in the
// runtime's order (the modules above the core are not part of these tests).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace coretest {

class CoreTest : public ::testing::Test {
  protected:
    /// Lifecycle journal that outlives the objects (their OnDestroy runs in TearDown).
    std::vector<std::string> journal;
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        eng::World::Reset();
        eng::Time::Reset();
        eng::Input::Reset();
        eng::Screen::Reset();
        eng::Debug::SetEnabled(true);
        eng::Debug::SetCapture(false);
    }
    /// One frame of `dt` real seconds.
    static void Step(double dt = 1.0 / 60.0) {
        eng::World& w = eng::World::Get();
        eng::Time::BeginFrame(dt);
        w.DeliverMessages();
        eng::Input::Poll();
        w.RunStarts();
        w.RunUpdates();
        w.RunRoutines();
        w.RunLateUpdates();
        w.RunDestroys();
        w.RunPendingSceneLoad();
    }
    static void StepSeconds(double seconds, double dt = 1.0 / 60.0) {
        int frames = int(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) Step(dt);
    }
};

/// Records lifecycle calls as "name:Event" lines into a shared journal.
class Recorder : public eng::Component {
  public:
    explicit Recorder(std::vector<std::string>* journal, std::string label = {})
        : journal_(journal), label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) {
        journal_->push_back((label_.empty() ? name() : label_) + ":" + what);
    }

  private:
    std::vector<std::string>* journal_;
    std::string label_;
};

}  // namespace coretest
