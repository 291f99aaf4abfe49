// Preset parsing: each channel field read with its type and range checked (durations and delays
// 0 to 60 s, values within +-10000), defaults kept on bad input.
#include "engine/anim/ui_animation_json.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/json_reader.h"

namespace eng {
namespace {

using nlohmann::json;

/// Seconds a channel may last or wait, and the largest offset, angle, scale or alpha factor.
constexpr float kMaxSeconds = 60;
constexpr float kMaxMagnitude = 1e4f;

/// A number (uniform on every axis) or an array of 2 or 3 numbers (z 0 when missing), each
/// within +-kMaxMagnitude.
void Read(const JsonReader& v, Vec3& out) {
    if (!v.exists()) return;
    const double m = kMaxMagnitude;
    auto inRange = [&](const json& e) {
        return e.is_number() && std::isfinite(e.get<double>()) && std::fabs(e.get<double>()) <= m;
    };
    const json& j = v.value();
    if (inRange(j)) {
        const float s = j.get<float>();
        out = {s, s, s};
        return;
    }
    if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
        bool numbers = true;
        for (const json& e : j) numbers = numbers && inRange(e);
        if (numbers) {
            out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
            return;
        }
    }
    v.Expected("a number or an array of 2 or 3 numbers, each from -10000 to 10000");
}

void Read(const JsonReader& v, float& out) {
    v.Read(out, -kMaxMagnitude, kMaxMagnitude);
}

void ReadEase(const JsonReader& v, Ease& out) {
    if (!v.exists()) return;
    Ease parsed;
    if (v.value().is_string() && ParseEase(v.value().get_ref<const std::string&>().c_str(), parsed))
        out = parsed;
    else
        v.Expected("the name of an ease (\"OutQuad\")");
}

void UnknownKeys(const JsonReader& obj, std::initializer_list<const char*> known) {
    obj.ForEachMember([&](const std::string& key, const JsonReader& member) {
        for (const char* k : known)
            if (key == k) return;
        member.Fault("unknown key, ignored");
    });
}

template <class T>
void Channel(const JsonReader& obj, UIAnimationChannel<T>& ch) {
    if (!obj.ExpectObject()) return;
    UnknownKeys(obj, {"enabled", "from", "to", "punch", "duration", "delay", "ease", "vibrato",
                      "elasticity"});
    obj["enabled"].Read(ch.enabled);
    Read(obj["from"], ch.from);
    Read(obj["to"], ch.to);
    Read(obj["punch"], ch.punch);
    obj["duration"].Read(ch.duration, 0, kMaxSeconds);
    obj["delay"].Read(ch.delay, 0, kMaxSeconds);
    ReadEase(obj["ease"], ch.ease);
    // Oscillations per second: a whole number, a fraction rounded.
    float vibrato = float(ch.vibrato);
    if (obj["vibrato"].Read(vibrato, 0, 1000)) ch.vibrato = int(std::lround(vibrato));
    // A rebound past 1 is held at 1.
    if (obj["elasticity"].Read(ch.elasticity, 0, kMaxMagnitude) && ch.elasticity > 1) {
        obj["elasticity"].Fault("should be from 0 to 1; 1 is used");
        ch.elasticity = 1;
    }
}

}  // namespace

bool UIAnimationFromJson(const json& doc, const std::string& source, UIAnimation& out) {
    if (!doc.is_object()) {
        Debug::LogWarning("preset " + source + ": the document is not a JSON object");
        return false;
    }
    JsonReader r(doc, source);
    UIAnimation a;
    UnknownKeys(r, {"type", "move", "rotate", "scale", "fade"});
    if (JsonReader type = r["type"]; type.exists()) {
        if (!type.value().is_string() ||
            !ParseUIAnimationType(type.value().get_ref<const std::string&>(), a.type))
            type.Expected("one of Show, Hide, Punch, State, Loop");
    }
    Channel(r["move"], a.move);
    Channel(r["rotate"], a.rotate);
    Channel(r["scale"], a.scale);
    Channel(r["fade"], a.fade);
    out = a;
    return true;
}

}  // namespace eng
