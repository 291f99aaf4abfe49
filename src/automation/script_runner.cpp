// The automation commands: each takes a JSON object and answers with one.
#include "automation/script_runner.h"

#include <chrono>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <thread>
#include <vector>

#include "automation/object_lookup.h"
#include "engine/audio/audio_backend.h"
#include "engine/audio/headless_audio.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/device/application.h"
#include "engine/prefs/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/assets.h"
#include "engine/resources/json_reader.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace automation {

using nlohmann::json;

namespace {
// Commands report bad input by returning this value rather than throwing, so one failed command
// does not stop the script.
json Fail(const std::string& error) {
    return {{"ok", false}, {"error", error}};
}
json Ok() {
    return {{"ok", true}};
}

// Whole numbers and fractions both pass. A missing key or a wrong type leaves `out` as it was, but
// a value that is not finite has already been stored when false comes back, so callers must not
// use `out` after a failure.
bool GetNumber(const json& c, const char* key, double& out) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_number()) return false;
    out = it->get<double>();
    return std::isfinite(out);
}
// A value of another type counts as missing. An empty text passes, so commands that can't work
// with one test for it themselves.
bool GetString(const json& c, const char* key, std::string& out) {
    auto it = c.find(key);
    if (it == c.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

/// Points a drag may pass at most.
constexpr size_t kMaxDragPoints = 1000;

// A finger put down on the first point of `path`, moved to each later one a frame at a time
// and lifted on the last, through the platform's input; a point is an object's name or path
// (its centre) or [x, y] in window pixels.
json Drag(eng::HeadlessRunner& runner, const json& c) {
    auto path = c.find("path");
    if (path == c.end() || !path->is_array() || path->size() < 2 || path->size() > kMaxDragPoints)
        return Fail("drag needs a \"path\" of 2 to " + std::to_string(kMaxDragPoints) +
                    " points, each an object's name or [x, y]");
    // Every point is resolved before any input is queued: a bad point fails the command with no
    // finger left down. It also means an object's place is the one it had before the drag, even if
    // it moves during it.
    std::vector<eng::Vec2> points;  // window pixels
    for (const json& p : *path) {
        if (p.is_string()) {
            const std::string name = p.get<std::string>();
            eng::GameObject* g = FindObject(name);
            std::optional<eng::Vec2> at =
                g && g->activeInHierarchy() ? ScreenPoint(g) : std::nullopt;
            if (!at) return Fail("no active object '" + name + "'");
            points.push_back(ToWindow(*at));
        } else if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number() &&
                   std::isfinite(p[0].get<double>()) && std::isfinite(p[1].get<double>())) {
            points.push_back({p[0].get<float>(), p[1].get<float>()});
        } else {
            return Fail("a drag point is an object's name or [x, y], got " + p.dump());
        }
    }
    // One event per frame, so the game sees the finger at each point instead of only at the last
    // one queued.
    eng::Input::Queue({eng::InputEvent::Type::PointerDown, points.front()});
    runner.Frames(1);
    for (size_t i = 1; i < points.size(); ++i) {
        eng::Input::Queue({eng::InputEvent::Type::PointerMove, points[i]});
        runner.Frames(1);
    }
    // The finger lifts in a frame of its own, after the last move has been handled at the same
    // place.
    eng::Input::Queue({eng::InputEvent::Type::PointerUp, points.back()});
    runner.Frames(1);
    json r = Ok();
    // One frame for the press, one for each later point and one for the lift: 3 points take 1 + 2
    // + 1 = 4 frames.
    r["frames"] = int(points.size()) + 1;
    return r;
}

// A turn of the mouse wheel at a window point, `dy` notches with SDL's sign (negative: towards
// the user, the content moves up), and one frame; says which scroll view was under the point.
json Wheel(eng::HeadlessRunner& runner, const json& c) {
    double x = 0, y = 0, dy = 0;
    if (!GetNumber(c, "x", x) || !GetNumber(c, "y", y)) return Fail("wheel needs \"x\" and \"y\"");
    if (!GetNumber(c, "dy", dy) || std::fabs(dy) > 100)
        return Fail(
            "wheel needs \"dy\", notches from -100 to 100 (negative: the content moves up)");
    // Scripts count y from the top and the engine from the bottom: on a screen 1000 pixels high, y
    // 100 becomes 900. ToWindow below is the same flip and gives the script's own point back.
    const eng::Vec2 point = FromWindow({float(x), float(y)});
    const eng::ScrollRect* target = eng::ScrollRect::WheelTarget(point);
    runner.Wheel(point, {0, float(dy)});
    runner.Frames(1);
    json r = Ok();
    const eng::Vec2 w = ToWindow(point);
    r["x"] = w.x;
    r["y"] = w.y;
    r["scrollView"] = target ? json(target->name()) : json(nullptr);
    r["frames"] = 1;
    return r;
}
}  // namespace

// The runner is held by reference and must outlive this object; the hooks are moved in, and any of
// them may be empty, so each is tested before it is called.
ScriptRunner::ScriptRunner(eng::HeadlessRunner& runner, Hooks hooks)
    : runner_(runner), hooks_(std::move(hooks)) {
    // Every line written from now on can be read back with `log`.
    eng::Debug::SetCapture(true);
}

void ScriptRunner::Run(std::istream& script, std::ostream& out) {
    std::string line;
    // The game may end the run itself (its quit confirmation): no command runs after that.
    while (!quit_ && !eng::Application::quitRequested() && std::getline(script, line)) {
        // Blank lines get no reply, so replies pair up with the non-blank lines only. The \r
        // covers scripts with Windows line ends.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // A reply may quote the line, and a line need not be UTF-8: such bytes are written
        // replaced rather than ending the program.
        out << ExecuteLine(line).dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
        // Flushed after each reply, so a driver on the other end of a pipe can read it before
        // sending its next command.
        out.flush();
    }
}

json ScriptRunner::ExecuteLine(const std::string& line) {
    // A value nested without end would overflow the stack where it is passed on as text.
    if (eng::JsonNestingDepth(line) > eng::kMaxJsonDepth)
        return Fail("nested deeper than " + std::to_string(eng::kMaxJsonDepth));
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches along with arrays and bare values.
    json command = json::parse(line, nullptr, false);
    if (command.is_discarded() || !command.is_object())
        return Fail("not a JSON object: " + line.substr(0, 120));
    return Execute(command);
}

// Names must match exactly, case included, and fields a command does not read are ignored. A new
// command needs its line here.
json ScriptRunner::Execute(const json& c) {
    std::string name;
    if (!GetString(c, "command", name)) return Fail("the command object needs a \"command\" text");
    if (name == "wait") return Wait(c);
    if (name == "frames") return Frames(c);
    if (name == "until") return Until(c);
    if (name == "load") return Load(c);
    if (name == "tap") return Tap(c);
    if (name == "press") return Press(c);
    if (name == "wheel") return Wheel(runner_, c);
    if (name == "drag") return Drag(runner_, c);
    if (name == "key") return Key(c);
    if (name == "find") return Find(c);
    if (name == "state") return State();
    if (name == "prefs") return PrefsDump();
    if (name == "setpref") return SetPref(c);
    if (name == "sounds") return Sounds();
    if (name == "log") return Log();
    if (name == "sdk") return Sdk(c);
    if (name == "sdkcalls") return SdkCalls();
    if (name == "screenshot") return Screenshot(c);
    if (name == "quit") {
        // Only sets the flag: the reply to `quit` is still written, and Run stops before it reads
        // another line.
        quit_ = true;
        return Ok();
    }
    return Fail("unknown command '" + name + "'");
}

// Hands the count back so that a command can run frames and report them in one expression.
int ScriptRunner::RunFrames(int n) {
    runner_.Frames(n);
    return n;
}

json ScriptRunner::Wait(const json& c) {
    double seconds = 0;
    if (!GetNumber(c, "seconds", seconds) || seconds < 0 || seconds > 86400)
        return Fail("wait needs \"seconds\" between 0 and 86400");
    json r = Ok();
    // The type is tested before get<bool>, which throws on anything else; a "paced" that is not a
    // boolean therefore means an ordinary, unpaced wait.
    if (c.contains("paced") && c["paced"].is_boolean() && c["paced"].get<bool>()) {
        // Frames at the pace of the wall clock, as the window's own loop runs them: for
        // watching the game, or measuring what it costs while a person plays.
        const double step = runner_.frameSeconds();
        // Rounded to the nearest frame, so a quotient just under a whole number loses none:
        // 59.9999 gives 60.
        const int frames = int(std::lround(seconds / step));
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            runner_.Frames(1);
            // Each deadline is counted from the start, not from the frame before, so errors do not
            // add up. After a slow frame the deadline may already be past; the sleep then returns
            // at once and the loop catches up.
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(step * double(i + 1))));
        }
        r["frames"] = frames;
        return r;
    }
    r["frames"] = runner_.Seconds(seconds);
    return r;
}

json ScriptRunner::Frames(const json& c) {
    double n = 0;
    // The upper bound keeps the cast to int below in range, and the floor test refuses fractions
    // such as 2.5. Zero is allowed and runs nothing.
    if (!GetNumber(c, "n", n) || n < 0 || n > 5184000 || n != std::floor(n))
        return Fail("frames needs a whole \"n\" of at least 0");
    json r = Ok();
    r["frames"] = RunFrames(int(n));
    return r;
}

json ScriptRunner::Until(const json& c) {
    double timeout = 10;
    // A "timeout" that is present but unusable is an error; only a missing one falls back to the
    // 10 seconds above.
    if (c.contains("timeout") &&
        (!GetNumber(c, "timeout", timeout) || timeout < 0 || timeout > 86400))
        return Fail("until: \"timeout\" must be seconds between 0 and 86400");
    std::string scene, gameState, active;
    bool hasScene = GetString(c, "scene", scene);
    bool hasState = GetString(c, "gameState", gameState);
    bool hasActive = GetString(c, "active", active);
    // A condition of the wrong type counts as absent, so {"scene": 5} alone ends up here too.
    if (int(hasScene) + int(hasState) + int(hasActive) != 1)
        return Fail("until needs exactly one of \"scene\", \"gameState\", \"active\"");
    // Tested once up front, because calling an empty hook inside the loop would throw.
    if (hasState && !hooks_.gameState) return Fail("until gameState: there is no game state yet");
    // Looks everything up again on each call, since the scene may change, or the object be
    // created, while the frames run.
    auto reached = [&] {
        if (hasScene) {
            eng::Scene* s = eng::SceneManager::GetActiveScene();
            return s && s->name() == scene;
        }
        if (hasState) {
            auto st = hooks_.gameState();
            return st && *st == gameState;
        }
        eng::GameObject* g = FindObject(active);
        return g && g->activeInHierarchy();
    };
    int frames = 0;
    // A timeout that is not a whole number of frames is rounded up: 0.25 s at 0.1 s a frame allows
    // 3. The small subtraction keeps division error from adding a frame, so a quotient a hair
    // above 600 stays 600.
    const int limit = int(std::ceil(timeout / runner_.frameSeconds() - 1e-9));
    // Tested before the first frame and again after the last one allowed. A condition that already
    // holds replies with 0 frames, and a timeout of 0 is a single check.
    while (!reached()) {
        if (frames >= limit) {
            json r = Fail("timed out after " + std::to_string(timeout) + " s");
            r["frames"] = frames;
            return r;
        }
        runner_.Frames(1);
        ++frames;
    }
    json r = Ok();
    r["frames"] = frames;
    return r;
}

json ScriptRunner::Load(const json& c) {
    std::string scene;
    if (!GetString(c, "scene", scene)) return Fail("load needs a \"scene\" name");
    // Checked first, so a misspelt name gets an error reply and LoadScene is not called with it.
    if (!eng::SceneManager::IsRegistered(scene)) return Fail("no scene named '" + scene + "'");
    // No frame is run here; a script that needs the scene in place follows with `until` and its
    // "scene" condition.
    eng::SceneManager::LoadScene(scene);
    return Ok();
}

json ScriptRunner::Tap(const json& c) {
    std::optional<eng::Vec2> point;
    std::string tile;
    double x = 0, y = 0;
    // "tile" wins when a command also carries coordinates.
    if (GetString(c, "tile", tile)) {
        if (hooks_.tilePoint) point = hooks_.tilePoint(tile);
        if (!point) {
            // Not a board tile, or no hook to ask: any active scene object with this name or path
            // will do.
            eng::GameObject* g = FindObject(tile);
            if (g && g->activeInHierarchy()) point = ScreenPoint(g);
        }
        if (!point) return Fail("no tile named '" + tile + "' on the board");
    } else if (GetNumber(c, "x", x) && GetNumber(c, "y", y)) {
        point = FromWindow({float(x), float(y)});
    } else {
        return Fail("tap needs \"tile\" or \"x\" and \"y\"");
    }
    runner_.Tap(*point);
    json r = Ok();
    // The reply tells where the tap went, which a script that gave only a name could not know.
    eng::Vec2 w = ToWindow(*point);
    r["x"] = w.x;
    r["y"] = w.y;
    return r;
}

json ScriptRunner::Press(const json& c) {
    std::string name;
    if (!GetString(c, "button", name)) return Fail("press needs a \"button\" name or path");
    eng::GameObject* g = FindObject(name);
    // FindObject returns an inactive object when no active one matches, so finding something is
    // not enough.
    if (!g || !g->activeInHierarchy()) return Fail("no active object '" + name + "'");
    auto point = ScreenPoint(g);
    if (!point) return Fail("'" + name + "' has no place on the screen");
    json r = Ok();
    // Asked before the press, because the press may itself disable or hide the button. A false
    // here does not stop the press; it is only reported.
    r["interactable"] = TakesPresses(g);
    // Press in one frame, release in the next, and tell whether the press landed on this object
    // (or went to something above it, such as a lock layer).
    runner_.Press(*point);
    runner_.Frames(1);
    eng::GameObject* pressed = eng::EventSystem::pressedObject();
    // Read while the press is still held. Either direction counts: a hit on a label inside the
    // button, or on a parent that takes the press for it. A layer elsewhere in the tree that
    // covers the button gives false.
    r["reached"] = pressed && (pressed->transform()->IsChildOf(g->transform()) ||
                               g->transform()->IsChildOf(pressed->transform()));
    runner_.Release(*point);
    runner_.Frames(1);
    return r;
}

json ScriptRunner::Key(const json& c) {
    std::string key;
    if (!GetString(c, "key", key)) return Fail("key needs a \"key\" name");
    eng::Key k;
    if (key == "Escape")
        k = eng::Key::Escape;
    else if (key == "Backspace")
        k = eng::Key::Backspace;
    else
        return Fail("unknown key '" + key + "' (Escape, Backspace)");
    // The key gets a frame of its own, so its effect can show before the next command runs.
    runner_.PressKey(k);
    RunFrames(1);
    return Ok();
}

json ScriptRunner::Find(const json& c) {
    std::string name;
    if (!GetString(c, "name", name)) return Fail("find needs a \"name\" or path");
    json r = Ok();
    eng::GameObject* g = FindObject(name);
    // Finding nothing is a successful answer, not a failure, so scripts can check that something
    // is gone.
    r["found"] = g != nullptr;
    if (!g) return r;
    r["active"] = g->activeSelf();
    r["activeInHierarchy"] = g->activeInHierarchy();
    // From here on a key appears only if the object has the matching part; a missing "text" means
    // no Text component, while an empty one means a Text with nothing in it.
    if (auto* t = g->GetComponent<eng::Text>()) r["text"] = t->text;
    // The same test as in Press, so it covers the button's graphic and place as well as its
    // interactable flag.
    if (g->GetComponent<eng::Button>()) r["interactable"] = TakesPresses(g);
    // An Image takes precedence: the sprite renderer is looked at only when there is none.
    if (auto* img = g->GetComponent<eng::Image>()) {
        if (img->type == eng::Image::Type::Filled) r["fill"] = img->fillAmount();
        if (img->sprite) r["sprite"] = img->sprite->path;
    } else if (auto* sr = g->GetComponent<eng::SpriteRenderer>()) {
        if (sr->sprite) r["sprite"] = sr->sprite->path;
    }
    // Left out when the object has no screen point, as for a world object without a main camera.
    if (auto p = ScreenPoint(g)) {
        eng::Vec2 w = ToWindow(*p);
        r["x"] = w.x;
        r["y"] = w.y;
    }
    return r;
}

json ScriptRunner::State() {
    json s;
    eng::Scene* scene = eng::SceneManager::GetActiveScene();
    s["scene"] = scene ? json(scene->name()) : json(nullptr);
    s["frame"] = eng::Time::frameCount();
    s["time"] = eng::Time::timeAsDouble();
    s["realtime"] = eng::Time::realtimeAsDouble();
    s["timeScale"] = eng::Time::timeScale();
    // This key and the four nulls below are set before the hooks run, so they are in the reply
    // even when there is no game to fill them.
    s["gameState"] = nullptr;
    if (hooks_.gameState)
        if (auto st = hooks_.gameState()) s["gameState"] = *st;
    s["level"] = nullptr;
    s["config"] = nullptr;
    s["board"] = nullptr;
    s["stars"] = nullptr;
    // Called last, so what the game writes replaces the nulls above.
    if (hooks_.fillState) hooks_.fillState(s);
    json r = Ok();
    r["state"] = s;
    return r;
}

json ScriptRunner::PrefsDump() {
    // Made an object at once, so an empty store is dumped as {} and not as null.
    json p = json::object();
    for (const auto& e : eng::Prefs::Entries()) {
        // The JSON type follows the type the entry is stored with.
        std::visit([&](const auto& v) { p[e.key] = v; }, e.value);
    }
    json r = Ok();
    r["prefs"] = p;
    return r;
}

json ScriptRunner::SetPref(const json& c) {
    std::string key;
    if (!GetString(c, "key", key) || key.empty()) return Fail("setpref needs a \"key\"");
    // Tried in the order int, float, string; the first key present decides, and the others are
    // ignored even if that one is invalid.
    auto it = c.find("int");
    if (it != c.end()) {
        if (!it->is_number_integer()) return Fail("setpref: \"int\" must be a whole number");
        long long v = it->get<long long>();
        // Checked while still wide: 2147483648 is refused here instead of being cut down to a
        // different int.
        if (v < INT32_MIN || v > INT32_MAX) return Fail("setpref: \"int\" is out of range");
        eng::Prefs::SetInt(key, int(v));
    } else if ((it = c.find("float")) != c.end()) {
        // A whole number is accepted too, so 1 is stored as the float 1.0.
        if (!it->is_number()) return Fail("setpref: \"float\" must be a number");
        eng::Prefs::SetFloat(key, it->get<float>());
    } else if ((it = c.find("string")) != c.end()) {
        if (!it->is_string()) return Fail("setpref: \"string\" must be a text");
        eng::Prefs::SetString(key, it->get<std::string>());
    } else {
        return Fail("setpref needs one of \"int\", \"float\", \"string\"");
    }
    // In memory only (no data folder) there is nothing to write to.
    if (!eng::Prefs::Save() && eng::Prefs::IsOpen())
        return Fail("setpref: the store could not be saved");
    return Ok();
}

json ScriptRunner::Sounds() {
    std::vector<std::string> names;
    if (hooks_.takeSounds) {
        names = hooks_.takeSounds();
    } else if (eng::HeadlessAudio* a = eng::Audio::headless()) {
        // Keeps only the events that start a clip; other kinds are passed over.
        for (const auto& e : a->TakeEvents())
            if (e.kind == eng::AudioEventKind::OneShot || e.kind == eng::AudioEventKind::Play)
                names.push_back(e.clip);
    }
    json r = Ok();
    r["sounds"] = names;
    return r;
}

json ScriptRunner::Log() {
    // Stays an empty array when nothing was logged, so a reader can loop over it without a null
    // test.
    json lines = json::array();
    for (const auto& l : eng::Debug::TakeCaptured())
        lines.push_back({{"level", eng::LogLevelName(l.level)}, {"text", l.text}});
    json r = Ok();
    r["lines"] = lines;
    return r;
}

json ScriptRunner::Sdk(const json& c) {
    std::string method;
    if (!GetString(c, "method", method) || method.empty()) return Fail("sdk needs a \"method\"");
    std::string text;
    auto it = c.find("json");
    // Without "json" the message carries an empty text. A string goes out without its quotes, and
    // any other value as compact JSON: {"a": 1} is sent as {"a":1}.
    if (it != c.end()) {
        // The text is passed on as it is: deciding what it means is the receiver's job.
        if (it->is_string())
            text = it->get<std::string>();
        else
            text = it->dump();
    }
    eng::SendMessage("SDKManager", method, text);
    json r = Ok();
    r["frames"] = RunFrames(1);  // messages arrive between frames
    return r;
}

json ScriptRunner::SdkCalls() {
    // An empty hook is an error here, unlike in Sounds, so a script can tell "nothing records"
    // from "no calls were made".
    if (!hooks_.takeSdkCalls)
        return Fail("no SDK stand-in records calls (start with --sdk record or sim)");
    json r = Ok();
    r["calls"] = hooks_.takeSdkCalls();
    return r;
}

json ScriptRunner::Screenshot(const json& c) {
    std::string path;
    if (!GetString(c, "path", path) || path.empty()) return Fail("screenshot needs a \"path\"");
    if (!hooks_.screenshot)
        return Fail("screenshots need the desktop renderer, which this build lacks");
    // The hook answers with an error text, and an empty one means success.
    std::string error = hooks_.screenshot(path);
    if (!error.empty()) return Fail(error);
    return Ok();
}

}  // namespace automation
