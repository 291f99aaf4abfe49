// Shared fixture of the SDL backend tests: SDL's dummy video and audio drivers (no display, no
// sound card), a fresh engine on a small screen, an offscreen platform, and helpers that write
// pictures and read screenshots back.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/resources/assets.h"
#include "engine/runtime.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui/canvas.h"

namespace eng::testing {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

/// A PNG read back into RGBA bytes.
class Picture {
  public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    /// Window pixels: origin top-left.
    Rgba At(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    /// Share of the pixels in [x0, x1) × [y0, y1) for which `pred` holds.
    double Share(int x0, int y0, int x1, int y1, const std::function<bool(Rgba)>& pred) const {
        long hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all)
                if (pred(At(x, y))) ++hits;
        return all ? double(hits) / double(all) : 0.0;
    }
    double Share(const std::function<bool(Rgba)>& pred) const {
        return Share(0, 0, width(), height(), pred);
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

inline bool Near(Rgba c, int r, int g, int b, int tolerance = 12) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}
inline bool IsBlack(Rgba c) {
    return Near(c, 0, 0, 0, 8);
}

/// Forces the dummy drivers: the tests must never open a real window or sound device.
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

class SdlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UseDummyDrivers();
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("fruitstack-sdl-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        platform_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    /// An offscreen platform on a screen of `w` × `h` pixels, attached to the runtime.
    SdlPlatform& Offscreen(int w, int h, SdlPlatformOptions options = {}) {
        Screen::Set(w, h);
        options.window = false;
        options.audio = false;
        platform_ = std::make_unique<SdlPlatform>(options);
        runtime_.SetPlatform(platform_.get());
        return *platform_;
    }

    /// A root canvas at one canvas unit per pixel.
    GameObject* MakeCanvas() {
        GameObject* go = GameObject::CreateUI("Canvas");
        go->AddComponent<Canvas>();
        return go;
    }
    /// A UI object covering engine pixels [x, x+w) × [y, y+h) (origin bottom-left) of a canvas
    /// laid out one unit per pixel.
    GameObject* MakeRect(const std::string& name, Transform* parent, float x, float y, float w,
                         float h) {
        GameObject* go = GameObject::CreateUI(name, parent);
        RectTransform* rt = go->rectTransform();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return go;
    }

    /// Writes a `w` × `h` PNG whose pixels `colorAt(x, y)` gives (0xRRGGBB), and returns a
    /// sprite of it at `pixelsPerUnit`.
    /// A picture of `colorAt(x, y)` = 0xRRGGBB, or 0xAARRGGBB with `withAlpha`.
    std::shared_ptr<Sprite> MakeSprite(const std::string& name, int w, int h,
                                       const std::function<Uint32(int, int)>& colorAt,
                                       float pixelsPerUnit = 100, bool withAlpha = false) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint32 c = colorAt(x, y);
                Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = Uint8(c >> 16);
                p[1] = Uint8(c >> 8);
                p[2] = Uint8(c);
                p[3] = withAlpha ? Uint8(c >> 24) : 255;
            }
        auto sprite = std::make_shared<Sprite>();
        sprite->path = name;
        sprite->file = dir_ / (name + ".png");
        sprite->width = w;
        sprite->height = h;
        sprite->pixelsPerUnit = pixelsPerUnit;
        EXPECT_EQ(IMG_SavePNG(s, sprite->file.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        return sprite;
    }

    /// Runs one frame, writes the screenshot and reads it back.
    std::unique_ptr<Picture> Shot(const std::string& name = "shot") {
        runtime_.Step(1.0 / 60.0);
        std::string path = (dir_ / (name + ".png")).string();
        EXPECT_TRUE(platform_->WriteScreenshot(path));
        return std::make_unique<Picture>(path);
    }

    Runtime runtime_;
    std::unique_ptr<SdlPlatform> platform_;
    std::filesystem::path dir_;
};

}  // namespace eng::testing
