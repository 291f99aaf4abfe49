// SdlPlatform: SDL start-up and shut-down, the window or offscreen surface, events turned into
// engine input, the screen size and safe area, presenting and screenshots.
#include "engine/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/audio/audio_backend.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/world.h"
#include "engine/device/application.h"
#include "engine/device/cursor.h"
#include "engine/device/device.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_device.h"
#include "engine/sdl/sdl_renderer.h"
#include "engine/ui/canvas.h"

namespace eng {
namespace {

using Clock = std::chrono::steady_clock;
// Taken while static objects are initialised, so times measured from it include the start-up work
// done before any platform is constructed.
const Clock::time_point g_processStart = Clock::now();

// A window larger than this share of the display's usable area is shrunk (keeping its aspect).
constexpr float kMaxDisplayShare = 0.92f;

// Keys without a mapping give no value, and PollEvents drops them before they reach the engine's
// input.
std::optional<Key> MapKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:  // Android's back button
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_F11:
            return Key::F11;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        default:
            return std::nullopt;
    }
}

void QueuePointer(InputEvent::Type type, float x, float y) {
    Input::Queue({type, Vec2(x, y)});
}

// The renderer draws through an OpenGL that Mesa rasterises on the CPU (llvmpipe, softpipe).
bool IsSoftwareOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Renderers of other kinds have no OpenGL to ask, so the name must begin with "opengl", which
    // also covers the OpenGL ES ones.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string_view(info.name).substr(0, 6) != "opengl")
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // The lookup relies on the OpenGL context of the renderer that was just created.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    // Without an answer the renderer is taken as hardware and kept.
    if (!name) return false;
    std::string_view r(reinterpret_cast<const char*>(name));
    return r.find("llvmpipe") != std::string_view::npos ||
           r.find("softpipe") != std::string_view::npos;
}

void QueueTouches(int count) {
    InputEvent e{InputEvent::Type::TouchCount, {}};
    e.touches = count;
    Input::Queue(e);
}

}  // namespace

GameBox FitGameBox(int width, int height, float tallest, float widest) {
    GameBox box{0, 0, std::max(0, width), std::max(0, height)};
    if (box.width == 0 || box.height == 0) return box;
    const float aspect = float(box.width) / float(box.height);
    if (widest > 0 && aspect > widest) {
        box.width = std::clamp(int(std::lround(float(box.height) * widest)), 1, box.width);
        box.x = (width - box.width) / 2;
    } else if (tallest > 0 && aspect < tallest) {
        box.height = std::clamp(int(std::lround(float(box.width) / tallest)), 1, box.height);
        box.y = (height - box.height) / 2;
    }
    return box;
}

std::optional<Vec2> PointInBox(const GameBox& box, Vec2 window) {
    const float x = window.x - float(box.x), y = window.y - float(box.y);
    if (x < 0 || y < 0 || x >= float(box.width) || y >= float(box.height)) return std::nullopt;
    return Vec2(x, y);
}

Vec2 ClampToBox(const GameBox& box, Vec2 window) {
    const float right = float(std::max(0, box.width - 1)),
                bottom = float(std::max(0, box.height - 1));
    return Vec2(std::clamp(window.x - float(box.x), 0.0f, right),
                std::clamp(window.y - float(box.y), 0.0f, bottom));
}

// Accepts exactly four non-negative integers separated by commas, such as "0,88,0,68", and stores
// them in the field order of SafeAreaInsets. Spaces, a sign, a missing number or a value too large
// for int give no result.
std::optional<SafeAreaInsets> ParseSafeAreaInsets(std::string_view text) {
    int values[4] = {};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (p == end || *p != ',') return std::nullopt;
            ++p;
        }
        auto [next, ec] = std::from_chars(p, end, values[i]);
        if (ec != std::errc() || next == p || values[i] < 0) return std::nullopt;
        p = next;
    }
    // Text left after the fourth number, as in "1,2,3,4,5", rejects the whole input.
    if (p != end) return std::nullopt;
    return SafeAreaInsets{values[0], values[1], values[2], values[3]};
}

struct SdlPlatform::Impl {
    bool events = false, video = false, image = false, ttf = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* offscreen = nullptr;  // the target without a window
    std::unique_ptr<SdlRenderer> drawer;
    std::shared_ptr<SdlAudio> audio;  // null: the headless backend records sounds
    std::shared_ptr<SdlUrlOpener> urlOpener = std::make_shared<SdlUrlOpener>();
    SystemLanguage language = SystemLanguage::Unknown;
    bool quit = false;
    bool safeAreaSet = false;
    int width = 0, height = 0;               // the game's screen: the box, drawable pixels
    GameBox box;                             // in the window's drawable pixels
    int outputWidth = 0, outputHeight = 0;   // the window's drawable pixels
    bool mouseHeld = false;                  // a press that began in the box
    float pointScaleX = 1, pointScaleY = 1;  // drawable pixels per window point
    std::optional<SDL_FingerID> primaryFinger;
    std::set<SDL_FingerID> fingers;
    std::string defaultFont;
    // The page's canvas shown through a 2D context: SDL's software renderer draws into
    // `offscreen` (the canvas's size), and only the rectangles a frame drew are copied out.
    bool canvas2d = false;
    std::vector<uint32_t> canvasPixels;  // RGBA as the canvas takes it
    std::vector<int> canvasRects;        // x, y, w, h of each rectangle to copy

    void MakeDrawer() {
        drawer = renderer ? std::make_unique<SdlRenderer>(renderer, defaultFont) : nullptr;
        // The software renderer draws into the window's surface or the offscreen one.
        if (drawer && drawer->keepsOutput())
            drawer->SetTarget([this]() {
                return window && !canvas2d ? SDL_GetWindowSurface(window) : offscreen;
            });
    }
    void DestroyRenderer() {
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        if (offscreen) SDL_FreeSurface(offscreen);
        offscreen = nullptr;
    }
    /// Offscreen: the surface follows the engine's Screen size.
    void EnsureOffscreen() {
        EnsureSurface(std::max(1, Screen::width()), std::max(1, Screen::height()));
    }
    /// A software renderer over a `w` × `h` surface of our own (made again when the size
    /// changes).
    void EnsureSurface(int w, int h) {
        if (offscreen && offscreen->w == w && offscreen->h == h) return;
        DestroyRenderer();
        offscreen = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (offscreen) renderer = SDL_CreateSoftwareRenderer(offscreen);
        if (!renderer) {
            Debug::LogError(std::string("SdlPlatform: no offscreen renderer: ") + SDL_GetError());
            DestroyRenderer();
            return;
        }
        width = outputWidth = w;
        height = outputHeight = h;
        box = {0, 0, w, h};
        MakeDrawer();
    }
    /// Copies the rectangles in `canvasRects` (output pixels) from the surface to the page's
    /// canvas.
    void PutOnCanvas();
};

#ifdef __EMSCRIPTEN__
// clang-format off
// Puts `count` / 4 rectangles (x, y, w, h in `rects`) of a `w` × `h` RGBA picture on the page's
// canvas, through its 2D context. The picture is a view of the game's memory: nothing is copied
// on the way (the view is made again when the memory grows or the picture moves).
EM_JS(void, PutRectsOnCanvas, (const uint32_t* pixels, int w, int h, const int* rects, int count), {
    var canvas = Module["canvas"];
    var s = Module["fruitstackCanvas"] || (Module["fruitstackCanvas"] = {});
    if (s.canvas !== canvas) {
        s.ctx = canvas.getContext("2d", {alpha: false});
        s.canvas = canvas;
        s.image = null;
    }
    if (!s.ctx) return;
    if (!s.image || s.image.width !== w || s.image.height !== h || s.pixels !== pixels ||
        s.image.data.buffer !== HEAPU8.buffer) {
        s.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, w * h * 4), w, h);
        s.pixels = pixels;
    }
    for (var i = 0; i < count; i += 4) {
        var r = (rects >> 2) + i;
        s.ctx.putImageData(s.image, 0, 0, HEAP32[r], HEAP32[r + 1], HEAP32[r + 2], HEAP32[r + 3]);
    }
});

// Whether the page asks for SDL's WebGL renderer instead (?renderer=webgl, for comparisons).
EM_JS(int, PageAsksForWebGl, (), { return Module["fruitstackRenderer"] === "webgl" ? 1 : 0; });
// clang-format on

// The canvas's own pixel size (its backing store, which SDL sets from the page's layout and
// the screen's pixel density).
static SDL_Point CanvasPixelSize() {
    int w = 0, h = 0;
    if (emscripten_get_canvas_element_size("#canvas", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS)
        return {0, 0};
    return {w, h};
}

void SdlPlatform::Impl::PutOnCanvas() {
    if (!offscreen || canvasRects.empty()) return;
    SDL_RenderFlush(renderer);
    const int w = offscreen->w, h = offscreen->h;
    canvasPixels.resize(size_t(w) * size_t(h));
    size_t out = 0;
    for (size_t i = 0; i + 3 < canvasRects.size(); i += 4) {
        SDL_Rect r{canvasRects[i], canvasRects[i + 1], canvasRects[i + 2], canvasRects[i + 3]};
        SDL_Rect all{0, 0, w, h};
        if (!SDL_IntersectRect(&r, &all, &r)) continue;
        // ARGB words (bytes B, G, R, A) → bytes R, G, B, A, opaque.
        for (int y = r.y; y < r.y + r.h; ++y) {
            const auto* src =
                reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(offscreen->pixels) +
                                                  size_t(y) * size_t(offscreen->pitch));
            uint32_t* dst = canvasPixels.data() + size_t(y) * size_t(w);
            for (int x = r.x; x < r.x + r.w; ++x) {
                const uint32_t p = src[x];
                dst[x] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
            }
        }
        canvasRects[out++] = r.x;
        canvasRects[out++] = r.y;
        canvasRects[out++] = r.w;
        canvasRects[out++] = r.h;
    }
    if (out == 0) return;
    PutRectsOnCanvas(canvasPixels.data(), w, h, canvasRects.data(), int(out));
}
#else
void SdlPlatform::Impl::PutOnCanvas() {}
#endif

SdlPlatform::SdlPlatform(SdlPlatformOptions options)
    : impl_(std::make_unique<Impl>()), options_(std::move(options)) {
    Impl& m = *impl_;
    m.defaultFont = options_.defaultFont;
    // Touches also arrive as synthetic mouse events; those are told apart by their mouse id
    // and ignored, so a tap is one press.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    m.events = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!m.events) Debug::LogError(std::string("SdlPlatform: no SDL events: ") + SDL_GetError());
    m.image = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!m.image) Debug::LogError(std::string("SdlPlatform: no PNG support: ") + IMG_GetError());
    m.ttf = TTF_Init() == 0;
    if (!m.ttf) Debug::LogError(std::string("SdlPlatform: no font support: ") + TTF_GetError());

    if (options_.window) {
        m.video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!m.video)
            Debug::LogWarning(std::string("SdlPlatform: no display (") + SDL_GetError() +
                              "); drawing offscreen");
    }
    if (m.video) {
        int w = std::max(1, options_.windowWidth), h = std::max(1, options_.windowHeight);
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            float k = std::min({1.0f, kMaxDisplayShare * float(usable.w) / float(w),
                                kMaxDisplayShare * float(usable.h) / float(h)});
            w = std::max(1, int(float(w) * k));
            h = std::max(1, int(float(h) * k));
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        m.window = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!m.window) {
            Debug::LogWarning(std::string("SdlPlatform: cannot open a window (") + SDL_GetError() +
                              "); drawing offscreen");
        } else {
#ifdef __EMSCRIPTEN__
            // In the page SDL's software renderer draws into a surface of our own and the
            // rectangles a frame changed are put on the canvas through its 2D context: a still
            // frame costs the browser nothing, a moving one little (the page asks for WebGL
            // with ?renderer=webgl).
            m.canvas2d = !PageAsksForWebGl();
            if (m.canvas2d) {
                SDL_Point size = CanvasPixelSize();
                m.EnsureSurface(std::max(1, size.x), std::max(1, size.y));
                if (!m.renderer) m.canvas2d = false;
            }
#endif
            if (!options_.softwareRenderer && !m.canvas2d) {
                Uint32 rf = SDL_RENDERER_ACCELERATED |
                            (options_.vsync ? Uint32(SDL_RENDERER_PRESENTVSYNC) : Uint32(0));
                m.renderer = SDL_CreateRenderer(m.window, -1, rf);
            }
            if (m.renderer && !m.canvas2d && IsSoftwareOpenGl(m.renderer)) {
                // Mesa's software OpenGL (a display without a GPU, e.g. Xvfb) presents much
                // slower than SDL's own software renderer.
                Debug::Log(
                    "SdlPlatform: OpenGL is rasterised in software; using SDL's "
                    "software renderer instead");
                SDL_DestroyRenderer(m.renderer);
                m.renderer = nullptr;
            }
            if (!m.renderer) {
                // Draw straight into the window's shared-memory surface: otherwise SDL first
                // opens a trial OpenGL context (tens of milliseconds) to decide whether to put
                // the surface on a texture.
                SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
                m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
            }
            if (!m.renderer)
                Debug::LogError(std::string("SdlPlatform: no renderer for the window: ") +
                                SDL_GetError());
            if (!m.canvas2d) m.MakeDrawer();
        }
    }
    if (!m.window) m.EnsureOffscreen();
    if (options_.audio) m.audio = SdlAudio::Open();
    if (options_.deviceServices) m.language = DetectSystemLanguage();
    ApplyToEngine();
}

SdlPlatform::~SdlPlatform() {
    Impl& m = *impl_;
    // Detaches the audio only if it is still the installed backend; one set by someone else in the
    // meantime stays. The same test guards the URL opener below.
    if (m.audio && &Audio::backend() == m.audio.get()) Audio::SetBackend(nullptr);
    // Releases this reference while SDL is still running, because the audio destructor closes the
    // mixer and its own SDL subsystem.
    m.audio.reset();
    if (&Device::urlOpener() == m.urlOpener.get()) Device::SetUrlOpener(nullptr);
    // Drawing objects go before the window and before the font and image libraries shut down, as
    // they may hold resources of these.
    m.DestroyRenderer();
    if (m.window) SDL_DestroyWindow(m.window);
    if (m.ttf) TTF_Quit();
    if (m.image) IMG_Quit();
    if (m.video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (m.events) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

std::chrono::steady_clock::time_point SdlPlatform::ProcessStartTime() {
    return g_processStart;
}

const char* SdlPlatform::Name() const {
    return impl_->window ? "sdl" : "sdl-offscreen";
}

bool SdlPlatform::ok() const {
    return impl_->renderer != nullptr;
}

bool SdlPlatform::windowed() const {
    return impl_->window != nullptr;
}

GameBox SdlPlatform::gameBox() const {
    return impl_->box;
}

// Either the user closed the window or the program asked to quit; the window's flag is never
// cleared here.
bool SdlPlatform::QuitRequested() const {
    return impl_->quit || Application::quitRequested();
}

// Writes this platform's screen, audio and device settings into the engine's global modules.
// Runtime::ResetEngine resets those same modules, so this can be called again afterwards; it
// creates no SDL objects.
void SdlPlatform::ApplyToEngine() {
    Impl& m = *impl_;
    // Forgets insets applied earlier, so that without insets in the options the engine's own safe
    // area is not overwritten.
    m.safeAreaSet = false;
    UpdateScreen();
    if (m.audio) Audio::SetBackend(m.audio);
    if (!options_.deviceServices) return;
    Application::SetPlatform(RuntimePlatform::Desktop);
    if (m.window) {
        float ddpi = 0;
        // SDL returns a negative display index on failure, in which case the first display is
        // used.
        if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(m.window)), &ddpi, nullptr,
                              nullptr) == 0 &&
            ddpi > 0)
            Screen::SetDpi(ddpi * m.pointScaleX);
    }
    // An unknown language is not passed on, so the engine keeps the one it has.
    if (m.language != SystemLanguage::Unknown) Device::SetSystemLanguage(m.language);
    Device::SetUrlOpener(m.urlOpener);
}

// Passing no value removes the insets, and UpdateScreen then restores the whole screen as the safe
// area.
void SdlPlatform::SetSafeAreaInsets(std::optional<SafeAreaInsets> insets) {
    options_.safeArea = insets;
    UpdateScreen();
}

void SdlPlatform::UpdateScreen() {
    Impl& m = *impl_;
    if (m.window) {
        int w = 0, h = 0, pw = 0, ph = 0;
#ifdef __EMSCRIPTEN__
        if (m.canvas2d) {
            // The surface follows the canvas (a new one is drawn whole).
            SDL_Point size = CanvasPixelSize();
            if (size.x > 0 && size.y > 0) m.EnsureSurface(size.x, size.y);
        }
#endif
        if (m.renderer)
            SDL_GetRendererOutputSize(m.renderer, &w, &h);
        else
            SDL_GetWindowSizeInPixels(m.window, &w, &h);
        SDL_GetWindowSize(m.window, &pw, &ph);
        if (w > 0 && h > 0) {
            GameBox box = FitGameBox(w, h, options_.tallestAspect, options_.widestAspect);
            // A new box leaves old pictures where the bars go: everything is drawn again.
            if (m.drawer && (box != m.box || w != m.outputWidth || h != m.outputHeight))
                m.drawer->Invalidate();
            m.box = box;
            m.outputWidth = w;
            m.outputHeight = h;
            m.width = box.width;
            m.height = box.height;
            Screen::Set(box.width, box.height);
            m.pointScaleX = pw > 0 ? float(w) / float(pw) : 1.0f;
            m.pointScaleY = ph > 0 ? float(h) / float(ph) : 1.0f;
        }
    } else {
        // Offscreen the engine's Screen is the truth (the headless runner sets it).
        m.width = m.outputWidth = Screen::width();
        m.height = m.outputHeight = Screen::height();
        m.box = {0, 0, m.width, m.height};
        m.pointScaleX = m.pointScaleY = 1;
    }
    if (options_.safeArea) {
        const SafeAreaInsets& s = *options_.safeArea;
        Screen::SetSafeArea(Rect(float(s.left), float(s.bottom),
                                 float(std::max(0, m.width - s.left - s.right)),
                                 float(std::max(0, m.height - s.top - s.bottom))));
        m.safeAreaSet = true;
    } else if (m.safeAreaSet) {
        Screen::SetSafeArea(Rect(0, 0, float(m.width), float(m.height)));
    }
}

void SdlPlatform::ToggleFullscreen() {
    Impl& m = *impl_;
    if (!m.window) return;
    // SDL's desktop flag includes the plain fullscreen bit, so either kind of fullscreen counts
    // and is left on toggle.
    bool full = (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(m.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Debug::LogWarning(std::string("SdlPlatform: fullscreen toggle failed: ") + SDL_GetError());
    UpdateScreen();
}

void SdlPlatform::PollEvents() {
    Impl& m = *impl_;
    UpdateScreen();
    if (!m.events) return;
    // A custom pointer sprite hides the system one.
    const int wantCursor = eng::Cursor::visible() ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_ShowCursor(SDL_QUERY) != wantCursor) SDL_ShowCursor(wantCursor);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                m.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) m.quit = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen();
                // The window's picture must be drawn and shown again, whole.
                if (m.drawer && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                 e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                 e.window.event == SDL_WINDOWEVENT_SHOWN ||
                                 e.window.event == SDL_WINDOWEVENT_RESTORED))
                    m.drawer->Invalidate();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                Vec2 at(float(e.button.x) * m.pointScaleX, float(e.button.y) * m.pointScaleY);
                // A press on the bars is ignored; a release there ends a press made in the box.
                std::optional<Vec2> p =
                    down || !m.mouseHeld ? PointInBox(m.box, at) : ClampToBox(m.box, at);
                if (!p || down == m.mouseHeld) break;
                m.mouseHeld = down;
                QueuePointer(down ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp,
                             p->x, p->y);
                QueueTouches(down ? 1 : 0);
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Vec2 at(float(e.motion.x) * m.pointScaleX, float(e.motion.y) * m.pointScaleY);
                // A drag carries on along the box's edge; a hover over the bars is nothing.
                std::optional<Vec2> p = m.mouseHeld ? ClampToBox(m.box, at) : PointInBox(m.box, at);
                if (p) QueuePointer(InputEvent::Type::PointerMove, p->x, p->y);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // Where the mouse is, mapped as its motion is; a turn over the bars is nothing.
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
#if SDL_VERSION_ATLEAST(2, 26, 0)
                Vec2 at(float(e.wheel.mouseX) * m.pointScaleX,
                        float(e.wheel.mouseY) * m.pointScaleY);
#else
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                Vec2 at(float(mx) * m.pointScaleX, float(my) * m.pointScaleY);
#endif
                std::optional<Vec2> p = PointInBox(m.box, at);
                if (!p) break;
                InputEvent w{InputEvent::Type::Wheel, *p};
                // Notches as SDL gives them (y > 0 away from the user), with the system's
                // scrolling direction (a "natural" setting) left as the user chose it.
                w.wheel = {e.wheel.preciseX, e.wheel.preciseY};
                Input::Queue(w);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are 0..1 of the window; the first finger down is the pointer.
                // A finger put down on the bars is ignored; one that began in the box is
                // followed to the box's edge.
                Vec2 at(e.tfinger.x * float(m.outputWidth), e.tfinger.y * float(m.outputHeight));
                SDL_FingerID id = e.tfinger.fingerId;
                if (e.type == SDL_FINGERDOWN) {
                    std::optional<Vec2> p = PointInBox(m.box, at);
                    if (!p) break;
                    m.fingers.insert(id);
                    if (!m.primaryFinger) {
                        m.primaryFinger = id;
                        QueuePointer(InputEvent::Type::PointerDown, p->x, p->y);
                    }
                    QueueTouches(int(m.fingers.size()));
                } else if (e.type == SDL_FINGERMOTION) {
                    Vec2 p = ClampToBox(m.box, at);
                    if (m.primaryFinger == id)
                        QueuePointer(InputEvent::Type::PointerMove, p.x, p.y);
                } else {
                    if (m.fingers.erase(id) == 0) break;
                    if (m.primaryFinger == id) {
                        m.primaryFinger.reset();
                        Vec2 p = ClampToBox(m.box, at);
                        QueuePointer(InputEvent::Type::PointerUp, p.x, p.y);
                    }
                    QueueTouches(int(m.fingers.size()));
                }
                break;
            }
            case SDL_KEYDOWN: {
                if (e.key.repeat) break;
                std::optional<Key> key = MapKey(e.key.keysym.sym);
                if (!key) break;
                if (*key == Key::F11) ToggleFullscreen();
                InputEvent k{InputEvent::Type::KeyDown, {}};
                k.key = *key;
                Input::Queue(k);
                break;
            }
            default:
                break;
        }
    }
}

bool SdlPlatform::Draw() {
    Impl& m = *impl_;
    drawnAreas_.clear();
    if (!m.window) m.EnsureOffscreen();
    if (!m.renderer || !m.drawer) return false;
    const bool whole = !m.drawer->valid();
    if (m.window) {
        // SDL puts the viewport back to the whole window when the window changes size.
        SDL_RenderSetViewport(m.renderer, nullptr);
        const GameBox& b = m.box;
        // The bars, whenever the frame is drawn whole (a GPU back buffer keeps nothing).
        if ((!m.drawer->valid() || !m.drawer->keepsOutput()) &&
            (b.width < m.outputWidth || b.height < m.outputHeight)) {
            SDL_Rect bars[2];
            if (b.width < m.outputWidth) {
                bars[0] = {0, 0, b.x, m.outputHeight};
                bars[1] = {b.x + b.width, 0, m.outputWidth - b.x - b.width, m.outputHeight};
            } else {
                bars[0] = {0, 0, m.outputWidth, b.y};
                bars[1] = {0, b.y + b.height, m.outputWidth, m.outputHeight - b.y - b.height};
            }
            SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m.renderer, 0, 0, 0, 255);
            SDL_RenderFillRects(m.renderer, bars, 2);
        }
        SDL_Rect view{b.x, b.y, b.width, b.height};
        SDL_RenderSetViewport(m.renderer, &view);
        m.drawer->SetOrigin(b.x, b.y);
    }
    if (!m.drawer->DrawFrame(m.width, m.height)) return false;
    if (whole) {
        drawnAreas_.push_back({0, 0, m.outputWidth, m.outputHeight});  // the bars too
    } else {
        for (const SDL_Rect& r : m.drawer->drawnAreas())
            drawnAreas_.push_back({r.x + m.box.x, r.y + m.box.y, r.w, r.h});
    }
    return true;
}

void SdlPlatform::Render() {
    // Here the frame's objects have started and its canvases are laid out; a scene loaded
    // after this point is neither until the next frame.
    loadsAtRender_ = World::Get().sceneLoads();
    if (!presentInRender_) return;
    if (!impl_->window && !options_.offscreenDrawEveryFrame) return;
    DrawAndPresent();
}

void SdlPlatform::DrawAndPresent() {
    Impl& m = *impl_;
    // A minimised window shows nothing: skip the work (the loop still paces the steps).
    if (m.window && (SDL_GetWindowFlags(m.window) & SDL_WINDOW_MINIMIZED)) return;
    // A scene built after the frame's render point has not been laid out or started (its
    // canvases would show at their reference size, unscaled): the window keeps the last frame
    // until the next frame has made it ready.
    if (loadsAtRender_ && *loadsAtRender_ != World::Get().sceneLoads()) {
        timing_ = {};
        return;
    }
    auto t0 = Clock::now();
    bool drawn = Draw();
    auto t1 = Clock::now();
    // A frame that looks like the one on screen is not presented again.
    if (m.canvas2d && drawn) {
        PresentCanvas();
    } else if (m.renderer && drawn) {
        SDL_RenderPresent(m.renderer);
    }
    auto t2 = Clock::now();
    timing_.drawSeconds = std::chrono::duration<double>(t1 - t0).count();
    timing_.presentSeconds = std::chrono::duration<double>(t2 - t1).count();
    timing_.presented = drawn;
    if (!drawn) return;
    ++presentedFrames_;
    if (!firstPresent_) firstPresent_ = t2;
}

void SdlPlatform::PresentCanvas() {
    Impl& m = *impl_;
    m.canvasRects.clear();
    for (const GameBox& r : drawnAreas_)
        m.canvasRects.insert(m.canvasRects.end(), {r.x, r.y, r.width, r.height});
    m.PutOnCanvas();
}

void SdlPlatform::RedrawWhole() {
    if (impl_->drawer) impl_->drawer->Invalidate();
}

bool SdlPlatform::WriteScreenshot(const std::string& pngPath) {
    Impl& m = *impl_;
    if (pngPath.empty()) {
        Debug::LogError("WriteScreenshot: no file name");
        return false;
    }
    if (!m.image) {
        Debug::LogError("WriteScreenshot: no PNG support");
        return false;
    }
    Canvas::UpdateAllLayouts();
    // A GPU renderer's output is gone after a present: draw the frame whole to read it back.
    if (m.drawer && !m.drawer->keepsOutput()) m.drawer->Invalidate();
    Draw();
    if (!m.renderer) {
        Debug::LogError("WriteScreenshot: nothing to draw with (no renderer)");
        return false;
    }
    // The whole window, bars included.
    SDL_RenderSetViewport(m.renderer, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m.renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot && SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                                           shot->pixels, shot->pitch) == 0;
    if (ok) {
        // The frame is opaque whatever the target kept in its alpha channel.
        for (int y = 0; y < h; ++y) {
            Uint8* row = static_cast<Uint8*>(shot->pixels) + size_t(y) * size_t(shot->pitch);
            for (int x = 0; x < w; ++x) row[x * 4 + 3] = 255;
        }
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(pngPath).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        ok = IMG_SavePNG(shot, pngPath.c_str()) == 0;
    }
    if (!ok) Debug::LogError("WriteScreenshot: cannot write '" + pngPath + "': " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    // The window shows the frame it saved.
    if (m.canvas2d) {
        drawnAreas_ = {{0, 0, m.outputWidth, m.outputHeight}};
        PresentCanvas();
    } else if (m.window) {
        SDL_RenderPresent(m.renderer);
    }
    return ok;
}

}  // namespace eng
