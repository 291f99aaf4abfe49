// The platform contract: what a backend (headless, SDL window) does for the runtime each frame.
#pragma once

#include <string>

namespace eng {

class Platform {
  public:
    virtual ~Platform() = default;
    virtual const char* Name() const = 0;
    /// Turns the backend's own events into `Input::Queue` calls.
    virtual void PollEvents() {}
    /// Draws the finished frame.
    virtual void Render() {}
    /// The user closed the window (or a quit was asked for).
    virtual bool QuitRequested() const { return false; }
};

/// No window, no audio device: frames are counted, nothing is drawn.
class HeadlessPlatform : public Platform {
  public:
    const char* Name() const override { return "headless"; }
    void Render() override { ++renderedFrames_; }
    int renderedFrames() const { return renderedFrames_; }

  private:
    int renderedFrames_ = 0;
};

}  // namespace eng
