// "My levels" in the preference store: each call reads the stored document, changes it and
// writes it back whole, so what is listed is always what is stored. Damaged entries ride along
// untouched in the document's list; a damaged document is moved aside before anything is written.
#include "editor/my_levels.h"

#include <algorithm>
#include <set>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/level_code.h"
#include "editor/editor_level.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace editor::my_levels {

namespace {

using json = nlohmann::json;
using eng::Prefs;

constexpr int kStoreVersion = 1;

/// The stored document and what of it is usable.
struct Stored {
    json doc;                       ///< {"version", "next", "levels"}
    std::vector<SavedLevel> valid;  ///< the entries that read well, in stored order
    std::vector<size_t> validAt;    ///< each one's index in doc["levels"]
    int next = 1;                   ///< the id the next new entry gets
};

/// Faults already logged this run (one line each, not one per read).
std::set<std::string>& LoggedFaults() {
    static std::set<std::string> logged;
    return logged;
}

void LogOnce(const std::string& text) {
    if (LoggedFaults().insert(text).second) eng::Debug::LogError(text);
}

/// Whether the store's JSON writer takes the text (it refuses text that is not UTF-8).
bool ValidUtf8(std::string_view s) {
    try {
        (void)json(std::string(s)).dump();
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

/// The name as it is kept (trimmed), or nullopt with the reason.
std::optional<std::string> CleanName(std::string_view name, std::string* error) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!name.empty() && space(name.front())) name.remove_prefix(1);
    while (!name.empty() && space(name.back())) name.remove_suffix(1);
    auto fail = [&](const char* why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (name.empty()) return fail("The level needs a name.");
    if (int(name.size()) > kMaxNameBytes) return fail("The name is too long.");
    if (!ValidUtf8(name)) return fail("The name is not valid text.");
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20)
            return fail("The name holds a control character.");
    return std::string(name);
}

json EmptyDoc() {
    return json{{"version", kStoreVersion}, {"next", 1}, {"levels", json::array()}};
}

/// The stored value as text, whatever its type; `isText` tells whether it was stored as text.
std::string StoredText(bool& isText) {
    isText = false;
    for (const eng::PrefEntry& e : Prefs::Entries())
        if (e.key == kKey) {
            isText = e.type() == eng::PrefType::String;
            return std::visit(
                [](const auto& v) -> std::string {
                    if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                        return v;
                    else
                        return std::to_string(v);
                },
                e.value);
        }
    return {};
}

/// Moves a damaged document to the first free damaged key, so the next write loses nothing.
void MoveAside(const std::string& text, const std::string& why) {
    std::string key = kDamagedKey;
    for (int n = 2; Prefs::HasKey(key); ++n) key = std::string(kDamagedKey) + std::to_string(n);
    Prefs::SetString(key, text);
    Prefs::DeleteKey(kKey);
    Prefs::Save();
    eng::Debug::LogError(std::string("My levels: the stored list cannot be read (") + why +
                         "); it was kept as \"" + key + "\" and the list starts empty");
}

/// Reads an entry's level into `out` (its share code, or a draft's level file); the fault, or
/// empty when it reads well.
std::string ReadLevel(const json& entry, SavedLevel& out) {
    std::string error;
    if (auto code = entry.find("code"); code != entry.end()) {
        if (!code->is_string()) return "no code";
        std::optional<LevelFile> level = level_code::Decode(code->get<std::string>(), &error);
        if (!level) return error;
        out.code = code->get<std::string>();
        out.level = std::move(*level);
        return {};
    }
    auto draft = entry.find("level");
    if (draft == entry.end()) return "no code and no level";
    std::optional<LevelFile> level = ParseLevelFile(*draft, "draft", &error);
    if (!level || !EditorLevel::FromLevel(*level, &error)) return error;
    out.level = std::move(*level);
    return {};
}

Stored Read() {
    Stored s;
    s.doc = EmptyDoc();
    if (!Prefs::HasKey(kKey)) return s;
    bool isText = false;
    const std::string text = StoredText(isText);
    std::string why;
    json doc = json::parse(text, nullptr, false);
    if (!isText)
        why = "it is not text";
    else if (doc.is_discarded())
        why = "it is not JSON";
    else if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array())
        why = "it has no list of levels";
    else if (!doc.contains("version") || doc["version"] != kStoreVersion)
        why = "it is not of version " + std::to_string(kStoreVersion);
    if (!why.empty()) {
        MoveAside(text, why);
        return s;
    }
    s.doc = std::move(doc);
    int maxId = 0;
    const json& levels = s.doc["levels"];
    for (size_t i = 0; i < levels.size(); ++i) {
        const json& e = levels[i];
        std::string fault;
        SavedLevel level;
        if (!e.is_object()) {
            fault = "not an object";
        } else {
            if (auto id = e.find("id"); id != e.end() && id->is_number_integer() &&
                                        id->get<int64_t>() > 0 && id->get<int64_t>() < (1 << 30))
                level.id = int(id->get<int64_t>());
            else
                fault = "no id";
            maxId = std::max(maxId, level.id);
            auto name = e.find("name");
            std::string nameError;
            if (fault.empty() && (name == e.end() || !name->is_string() ||
                                  !CleanName(name->get<std::string>(), &nameError)))
                fault = "no usable name";
            else if (fault.empty())
                fault = ReadLevel(e, level);
            if (fault.empty()) {
                level.name = name->get<std::string>();
                for (const SavedLevel& other : s.valid)
                    if (other.id == level.id) fault = "its id is another entry's";
            }
        }
        if (!fault.empty()) {
            LogOnce("My levels: entry " + std::to_string(i + 1) + " is left out (" + fault +
                    "); it stays stored as it is");
            continue;
        }
        s.valid.push_back(level);
        s.validAt.push_back(i);
    }
    s.next = maxId + 1;
    if (auto next = s.doc.find("next"); next != s.doc.end() && next->is_number_integer() &&
                                        next->get<int64_t>() > maxId &&
                                        next->get<int64_t>() < (1 << 30))
        s.next = int(next->get<int64_t>());
    return s;
}

void Write(Stored& s) {
    s.doc["next"] = s.next;
    Prefs::SetString(kKey, s.doc.dump());
    Prefs::Save();  // a failed save stays pending and is retried by the store
}

/// The index of entry `id` among the valid ones, or -1.
int IndexOf(const Stored& s, int id) {
    for (size_t i = 0; i < s.valid.size(); ++i)
        if (s.valid[i].id == id) return int(i);
    return -1;
}

/// Sets the members of entry `id` to `members` and writes the store (a level's "code" or "level"
/// replaces the other one); false (with `error`) when there is none.
bool SetMembers(int id, const json& members, std::string* error) {
    Stored s = Read();
    const int i = IndexOf(s, id);
    if (i < 0) {
        if (error) *error = "There is no such saved level.";
        return false;
    }
    json& entry = s.doc["levels"][s.validAt[size_t(i)]];
    if (members.contains("code")) entry.erase("level");
    if (members.contains("level")) entry.erase("code");
    entry.update(members);
    Write(s);
    return true;
}

/// The members that store `level`: {"code": ...} for a level that can be played, {"level": ...}
/// for a draft. Nullopt (with `error` for the player) for a level the editor cannot show or, when
/// it can be played, one the share code cannot carry.
std::optional<json> LevelMembers(const LevelFile& level, std::string* error) {
    std::string why;
    auto fail = [&] {
        if (error) *error = "The level cannot be saved: " + why;
        return std::nullopt;
    };
    const int cells = level.CellCount();
    if (cells > 0 && cells % 3 == 0) {
        std::optional<std::string> code = level_code::Encode(level, &why);
        if (!code) return fail();
        return json{{"code", *code}};
    }
    // A draft is written as it will be read back: the level file's text, parsed, that the editor
    // can show.
    const json text = json::parse(level_code::ToJsonText(level), nullptr, false);
    std::optional<LevelFile> back = ParseLevelFile(text, "draft", &why);
    if (!back || !EditorLevel::FromLevel(*back, &why)) return fail();
    return json{{"level", text}};
}

}  // namespace

std::vector<SavedLevel> List() {
    return Read().valid;
}

std::optional<SavedLevel> Find(int id) {
    Stored s = Read();
    const int i = IndexOf(s, id);
    if (i < 0) return std::nullopt;
    return s.valid[size_t(i)];
}

std::optional<LevelFile> Open(int id, std::string* error) {
    const auto entry = Find(id);
    if (!entry) {
        if (error) *error = "There is no such saved level.";
        return std::nullopt;
    }
    return entry->level;
}

std::optional<int> SaveNew(std::string_view name, const LevelFile& level, std::string* error) {
    const auto clean = CleanName(name, error);
    if (!clean) return std::nullopt;
    const auto members = LevelMembers(level, error);
    if (!members) return std::nullopt;
    Stored s = Read();
    if (int(s.valid.size()) >= kMaxLevels) {
        if (error)
            *error = "There are " + std::to_string(kMaxLevels) + " saved levels; delete one first.";
        return std::nullopt;
    }
    const int id = s.next++;
    json entry{{"id", id}, {"name", *clean}};
    entry.update(*members);
    s.doc["levels"].push_back(std::move(entry));
    Write(s);
    return id;
}

bool Overwrite(int id, const LevelFile& level, std::string* error) {
    const auto members = LevelMembers(level, error);
    return members && SetMembers(id, *members, error);
}

bool Rename(int id, std::string_view name, std::string* error) {
    const auto clean = CleanName(name, error);
    return clean && SetMembers(id, json{{"name", *clean}}, error);
}

bool Remove(int id) {
    Stored s = Read();
    const int i = IndexOf(s, id);
    if (i < 0) return false;
    s.doc["levels"].erase(s.validAt[size_t(i)]);
    Write(s);
    return true;
}

}  // namespace editor::my_levels
