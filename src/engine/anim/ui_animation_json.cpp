// Preset parsing: each channel field read with its type checked, defaults kept on bad input.
#include "engine/anim/ui_animation_json.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace eng {
namespace {

using nlohmann::json;

// Reads single fields into variables that already hold their defaults. A missing key changes
// nothing and says nothing; a value of the wrong kind is logged through Bad and the variable stays
// as it was.
class Reader {
  public:
    explicit Reader(const std::string& source) : source_(source) {}

    void Bad(const std::string& field, const char* want) const {
        Debug::LogWarning("preset " + source_ + ": '" + field + "' should be " + want +
                          "; the default is used");
    }

    void Bool(const json& obj, const std::string& where, const char* key, bool& out) const {
        const json* v = Find(obj, key);
        if (!v) return;
        if (v->is_boolean())
            out = v->get<bool>();
        else
            Bad(where + key, "true or false");
    }

    // A finite number; with `minimum`, values below it are refused.
    void Number(const json& obj, const std::string& where, const char* key, float& out,
                float minimum = -INFINITY) const {
        const json* v = Find(obj, key);
        if (!v) return;
        // The type is tested first because get<double>() throws on a value such as a string. The
        // default minimum of minus infinity lets every finite number through.
        if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= minimum)
            out = v->get<float>();
        else
            Bad(where + key, minimum == 0 ? "a number, 0 or more" : "a number");
    }

    void Int(const json& obj, const std::string& where, const char* key, int& out) const {
        const json* v = Find(obj, key);
        if (!v) return;
        // The range is checked on the double, before the conversion, so the cast to int cannot
        // overflow. A fraction is rounded, not refused: 2.6 becomes 3.
        if (v->is_number() && std::isfinite(v->get<double>()) && v->get<double>() >= 0 &&
            v->get<double>() <= 1000) {
            out = int(std::lround(v->get<double>()));
            return;
        }
        Bad(where + key, "a whole number from 0 to 1000");
    }

    // A number (uniform on every axis) or an array of 2 or 3 numbers (z 0 when missing).
    void Vector(const json& obj, const std::string& where, const char* key, Vec3& out) const {
        const json* v = Find(obj, key);
        if (!v) return;
        // A single 1.5 becomes (1.5, 1.5, 1.5), while [1, 2] becomes (1, 2, 0).
        if (v->is_number()) {
            float s = v->get<float>();
            out = {s, s, s};
            return;
        }
        if (v->is_array() && (v->size() == 2 || v->size() == 3)) {
            // Every element is checked before `out` is written, so one bad element leaves the
            // whole default in place rather than a mix.
            bool numbers = true;
            for (const json& e : *v) numbers = numbers && e.is_number();
            if (numbers) {
                out = {(*v)[0].get<float>(), (*v)[1].get<float>(),
                       v->size() == 3 ? (*v)[2].get<float>() : 0.0f};
                return;
            }
        }
        Bad(where + key, "a number or an array of 2 or 3 numbers");
    }

    void EaseName(const json& obj, const std::string& where, Ease& out) const {
        const json* v = Find(obj, "ease");
        if (!v) return;
        // Parsed into a separate variable, so a failed parse cannot disturb the default.
        Ease parsed;
        if (v->is_string() && ParseEase(v->get<std::string>().c_str(), parsed))
            out = parsed;
        else
            Bad(where + "ease", "the name of an ease (\"OutQuad\")");
    }

    void UnknownKeys(const json& obj, const std::string& where,
                     std::initializer_list<const char*> known) const {
        // Unknown keys only give a warning, which makes a misspelt field name visible while the
        // rest of the preset still loads.
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok)
                Debug::LogWarning("preset " + source_ + ": unknown key '" + where + it.key() +
                                  "' ignored");
        }
    }

    template <class T>
    void Channel(const json& doc, const char* name, UIAnimationChannel<T>& ch) const {
        // A channel that is left out stays disabled, and so does one that is present without
        // "enabled": true.
        const json* obj = Find(doc, name);
        if (!obj) return;
        std::string where = std::string(name) + ".";
        if (!obj->is_object()) {
            Bad(name, "an object");
            return;
        }
        // This list must match the reads below: a field added there but not here would be read and
        // still reported as unknown.
        UnknownKeys(*obj, where,
                    {"enabled", "from", "to", "punch", "duration", "delay", "ease", "vibrato",
                     "elasticity"});
        Bool(*obj, where, "enabled", ch.enabled);
        // The overloads of Value pick the reader by the channel's type: Vector for move and scale,
        // Number for rotate and fade.
        Value(*obj, where, "from", ch.from);
        Value(*obj, where, "to", ch.to);
        Value(*obj, where, "punch", ch.punch);
        Number(*obj, where, "duration", ch.duration, 0);
        Number(*obj, where, "delay", ch.delay, 0);
        EaseName(*obj, where, ch.ease);
        Int(*obj, where, "vibrato", ch.vibrato);
        Number(*obj, where, "elasticity", ch.elasticity, 0);
        // Number checks only the lower bound, so 1.5 has been stored by now; it is reported and
        // brought down to 1, not to the default.
        if (ch.elasticity > 1) {
            Bad(where + "elasticity", "from 0 to 1");
            ch.elasticity = 1;
        }
    }

  private:
    // The pointer leads into the document itself, so it is good only while the document lives
    // unchanged.
    static const json* Find(const json& obj, const char* key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }
    void Value(const json& obj, const std::string& where, const char* key, Vec3& out) const {
        Vector(obj, where, key, out);
    }
    void Value(const json& obj, const std::string& where, const char* key, float& out) const {
        Number(obj, where, key, out);
    }

    // A reference, not a copy: the string passed to the constructor must outlive the reader.
    const std::string& source_;
};

}  // namespace

// Returns false only when the document is not an object. Bad fields cost a warning each and the
// result is still true.
bool UIAnimationFromJson(const json& doc, const std::string& source, UIAnimation& out) {
    if (!doc.is_object()) {
        Debug::LogWarning("preset " + source + ": the document is not a JSON object");
        return false;
    }
    Reader r(source);
    // Built from fresh defaults and assigned at the end, so nothing `out` held before mixes with
    // the preset, and a false return leaves it untouched.
    UIAnimation a;
    r.UnknownKeys(doc, "", {"type", "move", "rotate", "scale", "fade"});
    if (auto it = doc.find("type"); it != doc.end()) {
        // An unknown name leaves a.type alone, so the type stays Show.
        if (!it->is_string() || !ParseUIAnimationType(it->get<std::string>(), a.type))
            r.Bad("type", "one of Show, Hide, Punch, State, Loop");
    }
    r.Channel(doc, "move", a.move);
    r.Channel(doc, "rotate", a.rotate);
    r.Channel(doc, "scale", a.scale);
    r.Channel(doc, "fade", a.fade);
    out = a;
    return true;
}

}  // namespace eng
