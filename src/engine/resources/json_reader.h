// Checked reading of JSON assets: the one way the engine and the game read a value out of a
// settings document. A value of the wrong type or out of its range is reported with the file and
// the key path ("ui/slices: ui/btn_wide.left: expected a number from 0 to 4096, got \"x\"") and
// the caller's default stays; nothing throws. Also the bounded parse every document goes through
// and a short preview for putting a rejected value into a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "engine/resources/asset_limits.h"

namespace eng {

/// At most this many characters of a value go into a message.
inline constexpr size_t kJsonPreviewLength = 60;

/// The value's JSON text cut to `max` characters ("..." marks a cut). Only what is printed is
/// visited, so a value nested however deep, or however long, costs about `max` steps.
std::string JsonPreview(const nlohmann::json& value, size_t max = kJsonPreviewLength);

/// How deep arrays and objects nest in a JSON text (0 for a scalar), strings skipped; the scan
/// stops once it passes `limit`, returning `limit + 1`. Malformed text is the parser's business.
size_t JsonNestingDepth(std::string_view text, size_t limit = kMaxJsonDepth);

/// An empty string when `text` nests at most `kMaxJsonDepth` deep; otherwise why not ("nested
/// deeper than 64"). Every JSON text the engine reads goes through it.
std::string CheckJsonDepth(std::string_view text);
/// Parses a whole document, refusing one nested deeper than `kMaxJsonDepth` before parsing it.
/// Returns an empty string and fills `out`, or why the text is refused ("nested deeper than 64",
/// or the parser's message with its line and column).
std::string ParseJsonDocument(std::string_view text, nlohmann::json* out);

/// A view of one value in a document, with the document's name and the value's key path.
/// Members and elements are readers too; a missing one reads as absent (`exists()` false), and
/// reading an absent value leaves the default without a fault. Each fault is logged as an error
/// (once: the same line is not repeated until the asset folders change, so a table read again in
/// every scene reports its fault once) and counted in
/// `faults()`, shared by a reader and every reader taken from it.
class JsonReader {
  public:
    static constexpr float kFloatMax = std::numeric_limits<float>::max();

    /// Reads `doc`, named `file` in faults. `doc` must outlive the reader.
    JsonReader(const nlohmann::json& doc, std::string file);

    bool exists() const { return value_ != nullptr; }
    /// The value (null when absent).
    const nlohmann::json& value() const;
    const std::string& file() const { return shared_->file; }
    /// "entries[2].countItem"; empty for the document itself.
    const std::string& path() const { return path_; }
    /// Faults reported through this reader or any taken from it.
    int faults() const { return shared_->faults; }

    bool IsObject() const { return value_ && value_->is_object(); }
    bool IsArray() const { return value_ && value_->is_array(); }
    /// Elements of an array or members of an object; 0 otherwise.
    size_t size() const;

    /// A member of an object (absent when this is not an object or has no such key).
    JsonReader operator[](std::string_view key) const;
    /// An element of an array (absent past the end or when this is not an array).
    JsonReader operator[](size_t index) const;
    /// Calls `f(key, reader)` for every member of an object, in the document's key order.
    template <class F>
    void ForEachMember(F&& f) const {
        if (!IsObject()) return;
        for (auto it = value_->begin(); it != value_->end(); ++it)
            f(it.key(), Member(it.key(), *it));
    }

    /// Each `Read` sets `out` and returns true when the value is there with the right type and
    /// in range; returns false leaving `out` as it was otherwise (a fault unless it is absent).
    /// A whole number within [min, max] (a fraction like 2.5 is refused).
    bool Read(int& out, int min = std::numeric_limits<int>::min(),
              int max = std::numeric_limits<int>::max()) const;
    bool Read(int64_t& out, int64_t min, int64_t max) const;
    /// A finite number within [min, max] (as a float: 1e300 is out of range).
    bool Read(float& out, float min = -kFloatMax, float max = kFloatMax) const;
    bool Read(double& out, double min, double max) const;
    bool Read(bool& out) const;
    /// A text of at most `maxLength` bytes.
    bool Read(std::string& out, size_t maxLength = 4096) const;

    /// Whether the value is an object (an array); a fault when it is there and is not.
    bool ExpectObject() const;
    bool ExpectArray() const;
    /// Whether the value is there; a fault ("missing") when it is not.
    bool Require() const;

    /// Reports "<file>: <path>: expected <what>, got <preview>" (or "..., it is missing").
    void Expected(std::string_view what) const;
    /// Reports "<file>: <path>: <text>".
    void Fault(std::string_view text) const;

    /// This reader with `consequence` added to each fault reported through it or the readers
    /// taken from it ("...; the entry is left out"), so one line says what went wrong and what
    /// the game does instead.
    JsonReader Noting(std::string consequence) const;

  private:
    struct Shared {
        std::string file;
        int faults = 0;
        std::set<std::string> said;
    };
    JsonReader(const JsonReader& from, const nlohmann::json* value, std::string path)
        : shared_(from.shared_), note_(from.note_), value_(value), path_(std::move(path)) {}
    JsonReader Member(std::string_view key, const nlohmann::json& value) const;

    std::shared_ptr<Shared> shared_;
    std::shared_ptr<const std::string> note_;
    const nlohmann::json* value_;
    std::string path_;
};

}  // namespace eng
