// Cost of a drawn frame on the SDL backend: a busy play screen (150 tiles with card and fruit
// pictures on three floors, a background and a full HUD canvas), drawn offscreen by the
// software renderer and, under a display (xvfb-run), in a window. `--launch` instead measures
// the time from launch to the first presented frame of that scene in a window.
//
// It needs the SDL backend, so it is its own program (not part of engine_bench): target
// `sdl_frame_bench` = this file + eng_sdl + benchmark, in a Release build with SDL on.
//
//   xvfb-run -s "-screen 0 1080x1920x24" build/<rel>/sdl_frame_bench
//   xvfb-run -s "-screen 0 1080x1920x24" build/<rel>/sdl_frame_bench --launch
//   build/<rel>/sdl_frame_bench --screenshot busy.png
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/assets.h"
#include "engine/runtime.h"
#include "engine/sdl/sdl_platform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {

constexpr int kTiles = 150;
constexpr int kKinds = 20;

// Pictures written once per run into a temporary folder.
struct Art {
    fs::path dir;
    std::shared_ptr<Sprite> card, background, panel, icon;
    std::vector<std::shared_ptr<Sprite>> fruits;
};

std::shared_ptr<Sprite> WritePicture(const fs::path& dir, const std::string& name, int w, int h,
                                     Uint32 (*pixel)(int, int, int, int, int), int seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 c = pixel(x, y, w, h, seed);
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, &c, 4);
        }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = name;
    sprite->file = dir / (name + ".png");
    sprite->width = w;
    sprite->height = h;
    IMG_SavePNG(s, sprite->file.c_str());
    SDL_FreeSurface(s);
    return sprite;
}

Uint32 Rgba(int r, int g, int b, int a) {
    return Uint32(r) | Uint32(g) << 8 | Uint32(b) << 16 | Uint32(a) << 24;
}

// A rounded card, a coloured disc per kind, a vertical gradient, a panel.
Uint32 CardPixel(int x, int y, int w, int h, int) {
    float dx = std::max(0.0f, std::fabs(float(x) - w / 2.0f) - w * 0.32f);
    float dy = std::max(0.0f, std::fabs(float(y) - h / 2.0f) - h * 0.32f);
    return dx * dx + dy * dy < (w * 0.18f) * (w * 0.18f) ? Rgba(250, 244, 230, 255) : 0;
}
Uint32 FruitPixel(int x, int y, int w, int h, int kind) {
    float dx = float(x) - w / 2.0f, dy = float(y) - h / 2.0f;
    if (dx * dx + dy * dy > (w * 0.4f) * (w * 0.4f)) return 0;
    return Rgba(60 + kind * 9, 200 - kind * 7, 80 + (kind * 37) % 150, 255);
}
Uint32 GradientPixel(int, int y, int, int h, int) {
    return Rgba(40 + 80 * y / h, 90 + 60 * y / h, 160, 255);
}
Uint32 PanelPixel(int x, int y, int w, int h, int) {
    bool edge = x < 12 || y < 12 || x >= w - 12 || y >= h - 12;
    return edge ? Rgba(120, 70, 30, 255) : Rgba(240, 210, 150, 230);
}

Art MakeArt() {
    Art art;
    art.dir = fs::temp_directory_path() / ("fruitstack-sdl-bench-" + std::to_string(::getpid()));
    fs::create_directories(art.dir);
    art.card = WritePicture(art.dir, "card", 128, 128, CardPixel, 0);
    art.background = WritePicture(art.dir, "background", 540, 960, GradientPixel, 0);
    art.panel = WritePicture(art.dir, "panel", 64, 64, PanelPixel, 0);
    art.icon = WritePicture(art.dir, "icon", 96, 96, FruitPixel, 3);
    for (int k = 0; k < kKinds; ++k)
        art.fruits.push_back(
            WritePicture(art.dir, "fruit" + std::to_string(k), 128, 128, FruitPixel, k));
    return art;
}

GameObject* UiRect(const char* name, Transform* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* go = GameObject::CreateUI(name, parent);
    RectTransform* rt = go->rectTransform();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
}

Text* Label(Transform* parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& text, int fontSize) {
    auto* t = UiRect(name, parent, anchor, position, size)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    return t;
}

/// Changes the timer label every frame, as the play screen's clock does.
struct Ticker : Component {
    Text* label = nullptr;
    Image* bar = nullptr;
    int frame = 0;
    void Update() override {
        ++frame;
        label->text = std::to_string(frame / 3600) + ":" + std::to_string(frame / 60 % 60);
        bar->SetFillAmount(float(frame % 600) / 600.0f);
    }
};

void BuildScene(const Art& art) {
    SortingLayers::Set({"Default", "Floor1", "Floor2", "Floor3", "Move", "Hover"});
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 11.04f;

    auto* bg = GameObject::Create("background")->AddComponent<SpriteRenderer>();
    bg->sprite = art.background;
    bg->SetSize({12.42f, 22.08f});

    // Three floors of 50 tiles, each floor offset by half a cell, as stacked boards are.
    const float cell = 1.2f;
    for (int i = 0; i < kTiles; ++i) {
        int floor = i / 50, n = i % 50;
        float x = (float(n % 7) - 3.0f) * cell + 0.6f * float(floor % 2);
        float y = (float(n / 7) - 3.0f) * cell + 1.5f + 0.6f * float(floor / 2);
        GameObject* tile = GameObject::Create(std::to_string(i));
        tile->transform()->SetLocalPosition({x, y, 0});
        auto* card = tile->AddComponent<SpriteRenderer>();
        card->sprite = art.card;
        card->SetSize({cell, cell});
        card->SetSortingLayerName("Floor" + std::to_string(floor + 1));
        card->sortingOrder = n * 2;
        GameObject* fruit = GameObject::Create("fruit", tile->transform());
        auto* pic = fruit->AddComponent<SpriteRenderer>();
        pic->sprite = art.fruits[size_t(i % kKinds)];
        pic->SetSize({cell * 0.8f, cell * 0.8f});
        pic->SetSortingLayerName(card->sortingLayerName());
        pic->sortingOrder = n * 2 + 1;
        if (floor < 2) card->color = pic->color = Color(0.6f, 0.6f, 0.6f, 1);  // covered tiles
    }

    // The HUD: top bar with level, coins and timer, score bar with stars, the tray with seven
    // cells, three helper buttons with counts, and a pause button.
    GameObject* canvasGo = GameObject::CreateUI("Canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasScaler>();
    Transform* c = canvasGo->transform();
    auto sliced = [&](GameObject* go) {
        auto* im = go->AddComponent<Image>();
        im->sprite = art.panel;
        im->type = Image::Type::Sliced;
        im->sliceBorder = {12, 12, 12, 12};
        return im;
    };
    sliced(UiRect("topBar", c, {0.5f, 1}, {0, -90}, {1080, 180}));
    Label(c, "txtLevel", {0.5f, 1}, {0, -60}, {400, 80}, "Level: 37", 56);
    UiRect("coinIcon", c, {0, 1}, {90, -60}, {80, 80})->AddComponent<Image>()->sprite = art.icon;
    Label(c, "txtCoin", {0, 1}, {230, -60}, {200, 70}, "12345", 48);
    Text* timer = Label(c, "txtTimer", {1, 1}, {-160, -60}, {220, 70}, "0:00", 48);
    sliced(UiRect("scoreBG", c, {0.5f, 1}, {0, -150}, {800, 40}));
    auto* fill = UiRect("imgProgress", c, {0.5f, 1}, {0, -150}, {780, 28})->AddComponent<Image>();
    fill->color = Color(0.3f, 0.9f, 0.3f, 1);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    for (int s = 0; s < 3; ++s)
        UiRect("star", c, {0.5f, 1}, {-200.0f + 200.0f * float(s), -150}, {60, 60})
            ->AddComponent<Image>()
            ->sprite = art.icon;
    sliced(UiRect("trayBG", c, {0.5f, 0}, {0, 420}, {1000, 180}));
    for (int s = 0; s < 7; ++s)
        sliced(UiRect("slotBG", c, {0.5f, 0}, {-420.0f + 140.0f * float(s), 420}, {128, 128}));
    const char* helpers[] = {"btnUndo", "btnSuggest", "btnShuffle"};
    for (int h = 0; h < 3; ++h) {
        GameObject* btn =
            UiRect(helpers[h], c, {0.5f, 0}, {-300.0f + 300.0f * float(h), 160}, {200, 200});
        sliced(btn);
        UiRect("icon", btn->transform(), {0.5f, 0.5f}, {0, 0}, {120, 120})
            ->AddComponent<Image>()
            ->sprite = art.icon;
        auto* badge =
            UiRect("badge", btn->transform(), {1, 1}, {-20, -20}, {64, 64})->AddComponent<Image>();
        badge->color = Color(0.9f, 0.2f, 0.2f, 1);
        badge->type = Image::Type::Filled;
        badge->fillMethod = Image::FillMethod::Radial360;
        Label(btn->transform(), "txtCount", {1, 1}, {-20, -20}, {64, 64}, std::to_string(h + 1),
              40);
    }
    sliced(UiRect("btnPause", c, {1, 1}, {-80, -250}, {120, 120}));
    Label(c, "txtHint", {0.5f, 0}, {0, 560}, {900, 100},
          "Tap three of a kind to clear them from the tray", 40);
    auto* ticker = canvasGo->AddComponent<Ticker>();
    ticker->label = timer;
    ticker->bar = fill;
}

struct Session {
    Art art = MakeArt();
    Runtime runtime;
    std::unique_ptr<SdlPlatform> platform;
    Session(bool window, int w, int h, bool software) {
        Screen::Set(w, h);
        SdlPlatformOptions o;
        o.window = window;
        o.windowWidth = w;
        o.windowHeight = h;
        o.softwareRenderer = software;
        o.vsync = false;
        o.audio = false;
        platform = std::make_unique<SdlPlatform>(o);
        runtime.SetPlatform(platform.get());
        platform->SetPresentInRender(false);
        BuildScene(art);
        for (int i = 0; i < 3; ++i) runtime.Step(1.0 / 60.0);  // load textures and fonts
    }
    ~Session() {
        platform.reset();
        std::error_code ec;
        fs::remove_all(art.dir, ec);
    }
};

// Offscreen: drawing only (software renderer into a surface).
void BM_DrawBusySceneOffscreen(benchmark::State& state) {
    Session s(false, int(state.range(0)), int(state.range(1)), true);
    for (auto _ : state) s.platform->DrawAndPresent();
}
BENCHMARK(BM_DrawBusySceneOffscreen)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

// In a window: a whole frame (engine step, drawing, presenting). Needs a display.
void BM_WindowFrameBusyScene(benchmark::State& state) {
    bool software = state.range(2) != 0;
    Session s(true, int(state.range(0)), int(state.range(1)), software);
    if (!s.platform->windowed()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    double draw = 0, present = 0, step = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        s.runtime.Step(1.0 / 60.0);
        step += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        s.platform->DrawAndPresent();
        draw += s.platform->lastTiming().drawSeconds;
        present += s.platform->lastTiming().presentSeconds;
    }
    double n = double(state.iterations());
    state.counters["step_ms"] = 1000 * step / n;
    state.counters["draw_ms"] = 1000 * draw / n;
    state.counters["present_ms"] = 1000 * present / n;
    state.SetLabel(software ? "software" : "default renderer");
}
BENCHMARK(BM_WindowFrameBusyScene)
    ->Args({540, 960, 1})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond);

// The floor of a window frame: clearing an empty screen and presenting it.
void BM_WindowEmptyFrame(benchmark::State& state) {
    Screen::Set(540, 960);
    Runtime runtime;
    SdlPlatformOptions o;
    o.softwareRenderer = state.range(0) != 0;
    o.vsync = false;
    o.audio = false;
    SdlPlatform platform(o);
    if (!platform.windowed()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    for (auto _ : state) platform.DrawAndPresent();
    state.SetLabel(o.softwareRenderer ? "software" : "default renderer");
}
BENCHMARK(BM_WindowEmptyFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Launch to first frame: platform, scene and first presented frame, timed from the process
// start (before main).
int MeasureLaunch(bool software) {
    using Clock = std::chrono::steady_clock;
    // The pictures stand in for assets already on disk: writing them is not part of a launch.
    auto artBegin = Clock::now();
    Art art = MakeArt();
    auto artTime = Clock::now() - artBegin;
    auto start = SdlPlatform::ProcessStartTime() + artTime;
    auto mainAt = artBegin;
    Runtime runtime;
    Screen::Set(540, 960);
    SdlPlatformOptions o;
    o.softwareRenderer = software;
    o.audio = true;
    auto platformBegin = Clock::now();
    SdlPlatform platform(o);
    auto platformTime = Clock::now() - platformBegin;
    runtime.SetPlatform(&platform);
    platform.SetPresentInRender(false);
    auto sceneBegin = Clock::now();
    BuildScene(art);
    runtime.Step(1.0 / 60.0);
    auto sceneTime = Clock::now() - sceneBegin;
    platform.DrawAndPresent();
    auto first = *platform.firstPresentTime();
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::printf(
        "launch (%s renderer): first frame %.1f ms after process start (to main %.1f, SDL "
        "window, renderer, sound %.1f, scene and first step %.1f, first draw %.1f); %.1f ms "
        "of writing the bench pictures not counted\n",
        software ? "software" : "default", ms(first - start),
        ms(mainAt - SdlPlatform::ProcessStartTime()), ms(platformTime), ms(sceneTime),
        ms(first - sceneBegin - sceneTime), ms(artTime));
    std::error_code ec;
    fs::remove_all(art.dir, ec);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--launch") == 0) return MeasureLaunch(true);
        if (std::strcmp(argv[i], "--launch-default-renderer") == 0) return MeasureLaunch(false);
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            // The scene as drawn, to look at.
            Session s(false, 540, 960, true);
            return s.platform->WriteScreenshot(argv[i + 1]) ? 0 : 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
