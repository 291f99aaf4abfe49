// The checked JSON reader, the bounded preview and the depth-limited parse.
#include "engine/resources/json_reader.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace eng {

using nlohmann::json;

namespace {

/// Appends the value's text to `out` while it is shorter than `max`; sets `cut` when it stops
/// early. Each level of nesting writes a bracket before going down, so the recursion is no
/// deeper than `max`.
void Preview(const json& v, size_t max, std::string& out, bool& cut) {
    if (out.size() >= max) {
        cut = true;
        return;
    }
    // For a long string, one byte more than the room left is taken and the quotes come on top, so
    // the result ends up longer than `max`. `JsonPreview` sees the cut from that length, as `cut`
    // is not set here.
    auto text = [&](const std::string& s) {
        // Only the part that can show is copied and escaped; a cut inside a UTF-8 sequence is
        // replaced rather than thrown about.
        json part = s.substr(0, max - out.size() + 1);
        out += part.dump(-1, ' ', false, json::error_handler_t::replace);
    };
    switch (v.type()) {
        case json::value_t::array: {
            out += '[';
            bool first = true;
            for (const json& e : v) {
                if (out.size() >= max) return void(cut = true);
                if (!first) out += ',';
                first = false;
                Preview(e, max, out, cut);
            }
            // Written even after a nested call has cut, so closing brackets can run past `max`;
            // `JsonPreview` trims them.
            out += ']';
            break;
        }
        case json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (out.size() >= max) return void(cut = true);
                if (!first) out += ',';
                first = false;
                text(it.key());
                out += ':';
                Preview(it.value(), max, out, cut);
            }
            out += '}';
            break;
        }
        case json::value_t::string:
            text(v.get_ref<const std::string&>());
            break;
        default:
            out += v.dump();
            break;
    }
}

// Words a range for `Expected`, leaving out a side that is in effect open: 0 to 4096 gives "a
// number from 0 to 4096", while a maximum of `kFloatMax` (about 3.4e38) lies above 3e38 and gives
// "a number of at least 0".
std::string Range(double min, double max, bool whole) {
    auto num = [&](double v) {
        const bool integral = whole || (std::floor(v) == v && std::fabs(v) < 1e15);
        return integral ? std::to_string(int64_t(v)) : json(v).dump();
    };
    const char* what = whole ? "a whole number" : "a number";
    // The largest int64_t becomes 2^63 as a double, which would overflow when cast back in `num`;
    // limits beyond 9.2e18 count as open and are not printed.
    const double lowest = whole ? -9.2e18 : -3e38, highest = whole ? 9.2e18 : 3e38;
    const bool hasMin = min > lowest, hasMax = max < highest;
    if (hasMin && hasMax) return std::string(what) + " from " + num(min) + " to " + num(max);
    if (hasMin) return std::string(what) + " of at least " + num(min);
    if (hasMax) return std::string(what) + " of at most " + num(max);
    return what;
}

}  // namespace

std::string JsonPreview(const json& value, size_t max) {
    std::string out;
    bool cut = false;
    Preview(value, max, out, cut);
    if (!cut && out.size() <= max) return out;
    // The marker is added after this, so a cut preview can be `max` + 3 bytes long.
    out.resize(std::min(out.size(), max));
    // Not in the middle of a UTF-8 sequence.
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xc0) == 0x80) out.pop_back();
    // The loop has removed the continuation bytes and their lead byte goes too, so even a complete
    // character at the very end is dropped: of a tail c3 a9, first a9 goes, then c3.
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xc0) out.pop_back();
    return out + "...";
}

size_t JsonNestingDepth(std::string_view text, size_t limit) {
    size_t depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The escaped character is skipped, so \" does not end the string and brackets after
            // it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Raises the maximum and tests it in one condition: "[[],[]]" reaches depths 1, 2, 1,
            // 2 and gives 2; with a limit of 64, the 65th open bracket returns 65 at once.
            if (++depth > deepest && (deepest = depth) > limit) return limit + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A closer with nothing open is passed over, since the unsigned depth would wrap below
            // zero.
            --depth;
        }
    }
    return deepest;
}

std::string CheckJsonDepth(std::string_view text) {
    if (JsonNestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth)
        return "nested deeper than " + std::to_string(kMaxJsonDepth);
    return {};
}

// `out` is assigned only after a successful parse, so a refusal leaves it as it was. Only the
// library's own exceptions become text; running out of memory still throws.
std::string ParseJsonDocument(std::string_view text, json* out) {
    if (auto e = CheckJsonDepth(text); !e.empty()) return e;
    try {
        *out = json::parse(text);
    } catch (const json::exception& e) {
        return e.what();  // names the line and column
    }
    return {};
}

JsonReader::JsonReader(const nlohmann::json& doc, std::string file)
    : shared_(std::make_shared<Shared>(Shared{std::move(file), 0, {}})), value_(&doc) {}

// An absent value and a JSON null look the same here; `exists()` tells them apart. The static
// gives the returned reference something lasting to point at.
const nlohmann::json& JsonReader::value() const {
    static const nlohmann::json null;
    return value_ ? *value_ : null;
}

// The library gives a scalar the size 1, hence the type check.
size_t JsonReader::size() const {
    return value_ && (value_->is_array() || value_->is_object()) ? value_->size() : 0;
}

JsonReader JsonReader::Member(std::string_view key, const nlohmann::json& value) const {
    std::string path = path_;
    if (!path.empty()) path += '.';
    path += key;
    return JsonReader(*this, &value, std::move(path));
}

// The path grows even when nothing is found, so a later `Require` can name the place: on `{}`,
// `["a"]["b"]` is absent with the path "a.b".
JsonReader JsonReader::operator[](std::string_view key) const {
    std::string path = path_;
    if (!path.empty()) path += '.';
    path += key;
    const nlohmann::json* found = nullptr;
    if (IsObject())
        if (auto it = value_->find(key); it != value_->end()) found = &*it;
    return JsonReader(*this, found, std::move(path));
}

JsonReader JsonReader::operator[](size_t index) const {
    // The library does not check the index of a const array, so the bound is tested first.
    const nlohmann::json* found = IsArray() && index < value_->size() ? &(*value_)[index] : nullptr;
    return JsonReader(*this, found, path_ + "[" + std::to_string(index) + "]");
}

bool JsonReader::Read(int& out, int min, int max) const {
    // Read at 64 bits so that 3000000000 fails the range test instead of wrapping; the int bounds
    // then make the cast lossless.
    int64_t v = out;
    if (!Read(v, min, max)) return false;
    out = int(v);
    return true;
}

bool JsonReader::Read(int64_t& out, int64_t min, int64_t max) const {
    if (!value_) return false;
    bool ok = false;
    int64_t v = 0;
    if (value_->is_number_integer()) {
        if (value_->is_number_unsigned()) {
            const uint64_t u = value_->get<uint64_t>();
            // Values above the int64_t maximum are refused here; the cast below may then yield a
            // negative number, but `ok` keeps it from being used.
            ok = u <= uint64_t(std::numeric_limits<int64_t>::max());
            v = int64_t(u);
        } else {
            ok = true;
            v = value_->get<int64_t>();
        }
    }
    if (!ok || v < min || v > max) {
        Expected(Range(double(min), double(max), true));
        return false;
    }
    out = v;
    return true;
}

bool JsonReader::Read(float& out, float min, float max) const {
    double v = out;
    if (!Read(v, min, max)) return false;
    out = float(v);
    return true;
}

bool JsonReader::Read(double& out, double min, double max) const {
    if (!value_) return false;
    // NAN stands for any non-number, so the one finite test below also catches a wrong type. Whole
    // numbers are accepted.
    const double v = value_->is_number() ? value_->get<double>() : NAN;
    if (!std::isfinite(v) || v < min || v > max) {
        Expected(Range(min, max, false));
        return false;
    }
    out = v;
    return true;
}

bool JsonReader::Read(bool& out) const {
    if (!value_) return false;
    if (!value_->is_boolean()) {
        Expected("true or false");
        return false;
    }
    out = value_->get<bool>();
    return true;
}

bool JsonReader::Read(std::string& out, size_t maxLength) const {
    if (!value_) return false;
    if (!value_->is_string() || value_->get_ref<const std::string&>().size() > maxLength) {
        Expected("a text of at most " + std::to_string(maxLength) + " bytes");
        return false;
    }
    out = value_->get_ref<const std::string&>();
    return true;
}

// An absent value returns false silently, which suits optional parts; call `Require` as well when
// the value must be there.
bool JsonReader::ExpectObject() const {
    if (IsObject()) return true;
    if (value_) Expected("an object");
    return false;
}

bool JsonReader::ExpectArray() const {
    if (IsArray()) return true;
    if (value_) Expected("a list");
    return false;
}

// A JSON null counts as present and passes.
bool JsonReader::Require() const {
    if (value_) return true;
    Fault("missing");
    return false;
}

void JsonReader::Expected(std::string_view what) const {
    std::string text = "expected " + std::string(what);
    text += value_ ? ", got " + JsonPreview(*value_) : ", it is missing";
    Fault(text);
}

void JsonReader::Fault(std::string_view text) const {
    // Counted before the duplicate check, so `faults()` also rises for a line that is not logged
    // again.
    ++shared_->faults;
    std::string line = shared_->file + ": " + (path_.empty() ? "the document" : path_) + ": ";
    line += text;
    if (note_) line += "; " + *note_;
    // Once per reading, and once for the run: a table read again in every scene says it once.
    if (shared_->said.insert(line).second) Resources::LogErrorOnce(line);
}

JsonReader JsonReader::Noting(std::string consequence) const {
    JsonReader r = *this;
    // Replaces an earlier note rather than adding to it. The copy still shares the fault count,
    // and the original reader keeps its own note.
    r.note_ = std::make_shared<const std::string>(std::move(consequence));
    return r;
}

}  // namespace eng
