// SdlPlatform: the desktop backend. A resizable portrait window (or an offscreen surface when
// there is none), input from SDL events, drawing of the world and the UI, screenshots, the
// sound device and the device services. The only part of the game that touches SDL.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform.h"

namespace eng {

class SdlRenderer;

/// A simulated notch: pixels kept free at each edge of the drawable area.
struct SafeAreaInsets {
    int left = 0, top = 0, right = 0, bottom = 0;  // pixels
    bool operator==(const SafeAreaInsets&) const = default;
};

/// "L,T,R,B" (four non-negative integers, pixels) → insets; nothing for anything else.
std::optional<SafeAreaInsets> ParseSafeAreaInsets(std::string_view text);

/// The part of the window the game draws in, in drawable pixels; the rest shows plain bars.
struct GameBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const GameBox&) const = default;
};

/// The largest centred box in a `width` × `height` window whose aspect (width / height) lies
/// between `tallest` and `widest`: the whole window when its own aspect does, else bars at the
/// sides (wider than `widest`) or above and below (taller than `tallest`). A limit of 0 (or
/// less) is no limit on that side.
GameBox FitGameBox(int width, int height, float tallest, float widest);

/// A window point (drawable pixels, origin top-left) in the box's own pixels; nothing when it
/// lies outside the box.
std::optional<Vec2> PointInBox(const GameBox& box, Vec2 window);
/// A window point in the box's own pixels, moved onto the box's edge when it lies outside (a
/// press that began in the box and ends beside it).
Vec2 ClampToBox(const GameBox& box, Vec2 window);

struct SdlPlatformOptions {
    /// Open a window. Without one (or when no window can be opened) frames are drawn offscreen
    /// by a software renderer at the engine's Screen size.
    bool window = true;
    /// Window size in window points before high-DPI scaling (shrunk to fit the display).
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    /// The aspects (width / height) the game's screen may take in a window; beyond them it is
    /// drawn in a centred box of the nearest one with plain bars around it. 0: no limit.
    float tallestAspect = 0;
    float widestAspect = 0;
    bool vsync = true;
    /// Use SDL's software renderer in the window too (CI, measurements).
    bool softwareRenderer = false;
    std::string title = "Fruit Stack";
    /// Simulated notch; none keeps the safe area at the whole screen.
    std::optional<SafeAreaInsets> safeArea;
    /// Open the sound device (falls back to the headless backend when it cannot).
    bool audio = true;
    /// Take over the device services: the application platform (Desktop), the system
    /// language, the URL opener and the DPI. Off for an offscreen renderer that only takes
    /// screenshots of a headless run, which must stay repeatable and open nothing.
    bool deviceServices = true;
    /// Font used by texts without a font of their own; empty: assets/fonts/ or a system font.
    std::string defaultFont;
    /// Offscreen only: draw every frame in `Render` (off: frames are drawn only for a
    /// screenshot, which keeps headless runs fast).
    bool offscreenDrawEveryFrame = false;
};

/// What the last frames cost, for the window runner's statistics.
struct SdlFrameTiming {
    double drawSeconds = 0;     // building and submitting the draw calls, seconds
    double presentSeconds = 0;  // SDL_RenderPresent (includes a vsync wait), seconds
    bool presented = false;     // false: the frame looked like the last one, nothing was shown
};

/// The SDL backend. Construct it after the `Runtime` (the runtime resets the screen and device
/// state it sets) and before booting the first scene (scenes read the screen size when built),
/// then `runtime.SetPlatform(&platform)`.
class SdlPlatform : public Platform {
  public:
    explicit SdlPlatform(SdlPlatformOptions options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    /// "sdl" with a window, "sdl-offscreen" without.
    const char* Name() const override;
    /// Drains SDL's event queue into `Input`; keeps `Screen` at the drawable size.
    void PollEvents() override;
    /// Draws and presents the frame (unless `SetPresentInRender(false)`; offscreen: only with
    /// `offscreenDrawEveryFrame`).
    void Render() override;
    /// The window was closed (or `Application::Quit` was called).
    bool QuitRequested() const override;

    /// Whether SDL came up with a renderer (window or offscreen). When false nothing is drawn
    /// and screenshots fail; input and the frame loop still work.
    bool ok() const;
    bool windowed() const;
    /// Where the game's screen lies in the window (the whole output offscreen).
    GameBox gameBox() const;

    /// Sets Screen size and safe area, and (with `deviceServices`) the DPI, the system
    /// language, the URL opener and the application platform, and the audio backend when the
    /// device opened. The constructor calls it; call it again after creating a new Runtime
    /// (which resets those).
    void ApplyToEngine();

    /// The window runner draws once per loop itself: with false, `Render` does nothing.
    void SetPresentInRender(bool on) { presentInRender_ = on; }
    /// Draws the current state of the world and UI and presents it.
    void DrawAndPresent();
    /// Renders the current frame and writes it as PNG. Returns false (with a log line) when it
    /// cannot. Works with or without a window.
    bool WriteScreenshot(const std::string& pngPath);

    /// The next frame is drawn whole, even where it looks like the last one.
    void RedrawWhole();
    /// Window mode only: between windowed and desktop fullscreen (F11).
    void ToggleFullscreen();
    void SetSafeAreaInsets(std::optional<SafeAreaInsets> insets);

    /// Frames presented so far (a frame that looks like the last one is not presented).
    int presentedFrames() const { return presentedFrames_; }
    const SdlFrameTiming& lastTiming() const { return timing_; }
    /// What the last frame drawn put on the output (the window's drawable pixels, or the
    /// offscreen surface's): the whole output, bars too, when it was drawn whole, else the
    /// rectangles where it differs from the frame before; none when it looked like that one.
    /// The browser copies exactly these to its canvas.
    const std::vector<GameBox>& drawnAreas() const { return drawnAreas_; }
    /// When the first frame was presented (nothing before that).
    std::optional<std::chrono::steady_clock::time_point> firstPresentTime() const {
        return firstPresent_;
    }
    /// A time taken while the program's statics were set up: launch, near enough.
    static std::chrono::steady_clock::time_point ProcessStartTime();

  private:
    struct Impl;
    void UpdateScreen();
    /// False when the frame looked like the last one (nothing drawn).
    bool Draw();
    /// The page's 2D canvas: copies `drawnAreas_` out to it.
    void PresentCanvas();
    std::unique_ptr<Impl> impl_;
    SdlPlatformOptions options_;
    bool presentInRender_ = true;
    int presentedFrames_ = 0;
    SdlFrameTiming timing_;
    std::vector<GameBox> drawnAreas_;
    std::optional<std::chrono::steady_clock::time_point> firstPresent_;
    /// The world's scene loads counted at the last frame's render point (none before one).
    std::optional<uint64_t> loadsAtRender_;
};

}  // namespace eng
