// Level file parsing and checks: kinds 1..20, at least one floor, rows of one length, the size
// limits (cells, floors, kinds, the cell range) and the board's scale and positions within
// range, config fields with their defaults.
#include "core/level_file.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/item_data.h"
#include "engine/core/log.h"
#include "engine/resources/json_reader.h"
#include "engine/resources/resources.h"

namespace {

using json = nlohmann::json;
namespace lim = level_limits;

// What the readers below throw at the first thing they refuse. ParseLevelFile catches it and puts
// the source in front of the text, so the text itself names only the place in the document.
struct Fault {
    std::string text;
};

bool IsNumber(const json& v) {
    return v.is_number();
}

/// A number as a message shows it: 1e+308, 0.5, -3.
std::string Shown(double d) {
    char text[32];
    // %g keeps six significant digits, so 1000.0001 is shown as 1000 in a message.
    std::snprintf(text, sizeof text, "%g", d);
    return text;
}

/// A number as T; a whole-number T must hold it (a float beyond int's range cannot be cast).
template <class T>
T NumberAs(const json& v, const std::string& what) {
    // The range is tested on the double before any cast, because casting a double that an int
    // cannot hold is undefined. The test is written as a negated "within", so NaN fails it too.
    if constexpr (std::is_integral_v<T>) {
        const double d = v.get<double>();
        if (!(d >= double(std::numeric_limits<T>::min()) &&
              d <= double(std::numeric_limits<T>::max())))
            throw Fault{what + " holds a number out of range"};
        if (v.is_number_integer()) return static_cast<T>(v.get<int64_t>());
        // A fraction is cut toward zero without a fault: 2.9 becomes 2 and -2.9 becomes -2.
        return static_cast<T>(d);
    } else {
        // A double beyond a float's range would turn infinite.
        const double d = v.get<double>();
        // A float ends near 3.4e38, so 1e39 is refused here although it is a valid double.
        if (!(std::abs(d) <= double(std::numeric_limits<T>::max())))
            throw Fault{what + " holds a number out of range"};
        return static_cast<T>(d);
    }
}

/// A number within lo … hi as a float; `key` names it in the fault.
float Bounded(double d, const std::string& key, double lo, double hi, const char* unit) {
    // NaN compares false with both limits, so the negated form refuses it; testing d < lo || d >
    // hi would let it through.
    if (!(d >= lo && d <= hi))
        throw Fault{key + " is " + Shown(d) + ", outside " + Shown(lo) + ".." + Shown(hi) + unit};
    return float(d);
}

/// A position or offset pair within the board's reach.
std::pair<float, float> Position(std::pair<double, double> xy, const std::string& key) {
    constexpr double m = lim::kMaxPosition;
    // The index joins the key so the message names the coordinate at fault, as in "floor
    // 2.offset[1]".
    return {Bounded(xy.first, key + "[0]", -m, m, " world units"),
            Bounded(xy.second, key + "[1]", -m, m, " world units")};
}

// An absent key leaves `out` with the defaults it came with. A list that is present replaces them
// whole, even when it is empty; nothing is merged entry by entry.
template <class T>
void ReadList(const json& obj, const char* key, std::vector<T>& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_array()) throw Fault{std::string("config.") + key + " is not a list"};
    // The numbers gather in a list of their own, so `out` changes only after every entry has
    // passed.
    std::vector<T> values;
    for (const json& v : *it) {
        if (!IsNumber(v)) throw Fault{std::string("config.") + key + " holds a non-number"};
        values.push_back(NumberAs<T>(v, std::string("config.") + key));
    }
    out = std::move(values);
}

/// Two numbers [x, y].
std::pair<double, double> ReadPair(const json& obj, const char* key, const std::string& where,
                                   std::pair<double, double> fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    // The size is tested before the elements are touched: indexing a const json array past its end
    // is undefined, and || stops at the first failed test.
    if (!it->is_array() || it->size() != 2 || !IsNumber((*it)[0]) || !IsNumber((*it)[1]))
        throw Fault{where + "." + key + " is not a pair of numbers"};
    // The pair stays in doubles so that the caller can test range and wholeness on the exact
    // values before narrowing them.
    return {(*it)[0].get<double>(), (*it)[1].get<double>()};
}

// Walks the document in a fixed order: kinds, config, board, floors. "kinds" and "floors" must be
// there, "config" and "board" may be absent. The first fault throws, so a half-filled LevelFile
// never reaches a caller.
LevelFile Read(const json& doc) {
    if (!doc.is_object()) throw Fault{"the document is not an object"};
    LevelFile out;

    auto kinds = doc.find("kinds");
    if (kinds == doc.end() || !kinds->is_array()) throw Fault{"\"kinds\" is missing or not a list"};
    if (kinds->empty()) throw Fault{"\"kinds\" lists no kind"};
    if (kinds->size() > size_t(lim::kMaxKinds))
        throw Fault{"\"kinds\" lists " + std::to_string(kinds->size()) + " entries; at most " +
                    std::to_string(lim::kMaxKinds) + " (each kind once)"};
    // A kind has to be written as an integer: 3.0 is a float to the JSON library and is refused,
    // unlike in the config lists. IsValid is asked last, once the number is known to fit an int.
    for (const json& k : *kinds) {
        // Checked as a 64-bit number first: 4294967297 must not pass as kind 1.
        if (!k.is_number_integer() || k.get<int64_t>() < 1 || k.get<int64_t>() > 20 ||
            !ItemData::IsValid(int(k.get<int64_t>())))
            throw Fault{"kind " + eng::JsonPreview(k) + " is outside 1..20"};
        out.kinds.push_back(int(k.get<int64_t>()));
    }

    // Without "config" the fields keep ConfigLevelGame's own defaults. A null counts as present
    // and is refused as not an object.
    if (auto cfg = doc.find("config"); cfg != doc.end()) {
        if (!cfg->is_object()) throw Fault{"\"config\" is not an object"};
        if (auto t = cfg->find("timeA"); t != cfg->end()) {
            if (!IsNumber(*t)) throw Fault{"config.timeA is not a number"};
            out.config.timeA = NumberAs<float>(*t, "config.timeA");
        }
        ReadList(*cfg, "listScrore_Stars", out.config.listScrore_Stars);
        ReadList(*cfg, "listRewards_CoinValue", out.config.listRewards_CoinValue);
        ReadList(*cfg, "listXReward_Value", out.config.listXReward_Value);
        ReadList(*cfg, "listXReward_Percent", out.config.listXReward_Percent);
    }

    if (auto board = doc.find("board"); board != doc.end()) {
        if (!board->is_object()) throw Fault{"\"board\" is not an object"};
        if (auto s = board->find("scale"); s != board->end()) {
            if (!IsNumber(*s)) throw Fault{"board.scale is not a number"};
            out.boardScale =
                Bounded(s->get<double>(), "board.scale", lim::kMinScale, lim::kMaxScale, "");
        }
        // Runs with or without a scale; a missing position reads as (0, 0).
        std::tie(out.boardX, out.boardY) =
            Position(ReadPair(*board, "position", "board", {0, 0}), "board.position");
    }

    auto floors = doc.find("floors");
    if (floors == doc.end() || !floors->is_array() || floors->empty())
        throw Fault{"the level has no floors"};
    if (floors->size() > size_t(lim::kMaxFloors))
        throw Fault{"the level has " + std::to_string(floors->size()) + " floors; at most " +
                    std::to_string(lim::kMaxFloors)};
    // Floors are counted from 0 in these messages, bottom floor first, while the rows of a floor
    // count from its top.
    for (size_t f = 0; f < floors->size(); ++f) {
        const json& fl = (*floors)[f];
        const std::string where = "floor " + std::to_string(f);
        if (!fl.is_object()) throw Fault{where + " is not an object"};
        LevelFloorLayout layout;
        std::tie(layout.offsetX, layout.offsetY) =
            Position(ReadPair(fl, "offset", where, {0, 0}), where + ".offset");
        auto [cx, cy] = ReadPair(fl, "origin", where, {0, 0});
        const std::string cellRange = "cells lie within -" + std::to_string(lim::kMaxCell) + ".." +
                                      std::to_string(lim::kMaxCell);
        // Has to come before the casts to int below, which are undefined for a value such as
        // 1e300.
        if (!(std::abs(cx) <= lim::kMaxCell && std::abs(cy) <= lim::kMaxCell))
            throw Fault{where + ".origin is out of range (" + cellRange + ")"};
        layout.originX = int(cx);
        layout.originY = int(cy);
        // Casting back shows a lost fraction: 2.5 becomes 2, and 2.0 differs from 2.5. An origin
        // written as 2.0 passes.
        if (double(layout.originX) != cx || double(layout.originY) != cy)
            throw Fault{where + ".origin is not a pair of whole numbers"};
        auto rows = fl.find("rows");
        if (rows == fl.end() || !rows->is_array()) throw Fault{where + ".rows is missing"};
        // Only the upper count is limited. An empty list passes and gives a floor of width and
        // height 0.
        if (rows->size() > size_t(lim::kMaxFloorSide))
            throw Fault{where + " has " + std::to_string(rows->size()) + " rows; at most " +
                        std::to_string(lim::kMaxFloorSide)};
        for (size_t r = 0; r < rows->size(); ++r) {
            const json& row = (*rows)[r];
            if (!row.is_string()) throw Fault{where + " row " + std::to_string(r) + " is not text"};
            // The row is known to be a string by now, so the reference cannot throw; it points
            // into the document, and the push_back below makes the copy.
            const std::string& text = row.get_ref<const std::string&>();
            if (text.size() > size_t(lim::kMaxFloorSide))
                throw Fault{where + " row " + std::to_string(r) + " has " +
                            std::to_string(text.size()) + " cells; at most " +
                            std::to_string(lim::kMaxFloorSide)};
            for (char c : text)
                if (c != '#' && c != '.')
                    throw Fault{where + " row " + std::to_string(r) + " has the character '" +
                                std::string(1, c) + "' (only '#' and '.')"};
            // Row 0 sets the width and every later row is held to it. width() and HasTile measure
            // only the first row, so they depend on this.
            if (!layout.rows.empty() && text.size() != layout.rows.front().size())
                throw Fault{where + " has rows of unequal length (row " + std::to_string(r) +
                            " has " + std::to_string(text.size()) + ", row 0 has " +
                            std::to_string(layout.rows.front().size()) + ")"};
            layout.rows.push_back(text);
        }
        // The far corner of the tilemap (the origin is its near corner).
        const int farX = layout.originX + layout.width() - 1,
                  farY = layout.originY + layout.height() - 1;
        // Only the upper side needs a test, since the origin is already at least -kMaxCell. With
        // originX 950, 51 columns end at cell 1000 and pass; 52 end at 1001 and fail.
        if (farX > lim::kMaxCell || farY > lim::kMaxCell)
            throw Fault{where + " reaches cell (" + std::to_string(farX) + ", " +
                        std::to_string(farY) + "), out of range (" + cellRange + ")"};
        out.floors.push_back(std::move(layout));
    }
    // Counted once all floors are in, as the limit is for the whole level. The limits above cap
    // the count at 20 * 100 * 100 = 200000, so the int cannot overflow. A level without a tile
    // passes.
    if (const int cells = out.CellCount(); cells > lim::kMaxCells)
        throw Fault{"the level has " + std::to_string(cells) + " cells; at most " +
                    std::to_string(lim::kMaxCells)};
    return out;
}

}  // namespace

// Turns a cell into a column and a row of the drawing. With originY -1 and three rows, y = -1 is
// row 2, the last one drawn, and y = 1 is row 0. A cell outside the drawing is simply empty, so
// callers may ask beyond the edges.
bool LevelFloorLayout::HasTile(int x, int y) const {
    const int col = x - originX;
    const int row = height() - 1 - (y - originY);  // rows are drawn top first
    if (col < 0 || col >= width() || row < 0 || row >= height()) return false;
    return rows[size_t(row)][size_t(col)] == '#';
}

int LevelFloorLayout::CellCount() const {
    int n = 0;
    for (const std::string& r : rows)
        for (char c : r) n += c == '#';
    return n;
}

int LevelFile::CellCount() const {
    int n = 0;
    for (const LevelFloorLayout& f : floors) n += f.CellCount();
    return n;
}

std::optional<LevelFile> ParseLevelFile(const json& doc, std::string_view source,
                                        std::string* error) {
    // Both kinds of exception end as the same "<source>: <fault>" text; json::exception covers
    // what the library itself throws while values are read.
    try {
        return Read(doc);
    } catch (const Fault& f) {
        if (error) *error = std::string(source) + ": " + f.text;
    } catch (const json::exception& e) {
        if (error) *error = std::string(source) + ": " + e.what();
    }
    return std::nullopt;
}

std::optional<LevelFile> ParseLevelText(std::string_view text, std::string_view source,
                                        std::string* error) {
    json doc;
    // Only the parse sits in this try, so a syntax error gets its own wording. Faults in the
    // content come from ParseLevelFile, which adds the source itself.
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number beyond a double (1e400)
        if (error) *error = std::string(source) + ": does not parse as JSON (" + e.what() + ")";
        return std::nullopt;
    }
    return ParseLevelFile(doc, source, error);
}

std::optional<LevelFile> LoadLevelFile(const std::string& resourcePath) {
    // The file is looked up first to tell a missing file from an unreadable one, and to have its
    // path for the messages.
    auto file = eng::Resources::FindFile(resourcePath, {".json"});
    if (file.empty()) {
        eng::Debug::LogError("Level file " + resourcePath + ".json: there is no such file");
        return std::nullopt;
    }
    auto text = eng::Resources::LoadText(resourcePath);
    if (!text) return std::nullopt;  // the resources logged why
    std::string error;
    auto level = ParseLevelText(*text, file.string(), &error);
    // The error already starts with the file's path, so this one line names both file and fault.
    if (!level) eng::Debug::LogError("Level file " + error);
    return level;
}
