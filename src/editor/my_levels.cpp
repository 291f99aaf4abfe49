// "My levels" in the preference store: each call reads the stored document, changes it and
// writes it back whole, so what is listed is always what is stored. Damaged entries ride along
// untouched in the document's list; a damaged document is moved aside before anything is written.
#include "editor/my_levels.h"

#include <algorithm>
#include <set>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/level_code.h"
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
            auto code = e.find("code");
            std::string nameError, codeError;
            if (fault.empty() && (name == e.end() || !name->is_string() ||
                                  !CleanName(name->get<std::string>(), &nameError)))
                fault = "no usable name";
            else if (fault.empty() && (code == e.end() || !code->is_string()))
                fault = "no code";
            else if (fault.empty() && !level_code::Decode(code->get<std::string>(), &codeError))
                fault = codeError;
            if (fault.empty()) {
                level.name = name->get<std::string>();
                level.code = code->get<std::string>();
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

/// Sets one member of entry `id` and writes the store; false (with `error`) when there is none.
bool SetMember(int id, const char* member, const std::string& value, std::string* error) {
    Stored s = Read();
    const int i = IndexOf(s, id);
    if (i < 0) {
        if (error) *error = "There is no such saved level.";
        return false;
    }
    s.doc["levels"][s.validAt[size_t(i)]][member] = value;
    Write(s);
    return true;
}

std::optional<std::string> CodeFor(const LevelFile& level, std::string* error) {
    std::string why;
    auto code = level_code::Encode(level, &why);
    if (!code && error) *error = "The level cannot be saved: " + why;
    return code;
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
    return level_code::Decode(entry->code, error);
}

std::optional<int> SaveNew(std::string_view name, const LevelFile& level, std::string* error) {
    const auto clean = CleanName(name, error);
    if (!clean) return std::nullopt;
    const auto code = CodeFor(level, error);
    if (!code) return std::nullopt;
    Stored s = Read();
    if (int(s.valid.size()) >= kMaxLevels) {
        if (error)
            *error = "There are " + std::to_string(kMaxLevels) + " saved levels; delete one first.";
        return std::nullopt;
    }
    const int id = s.next++;
    s.doc["levels"].push_back(json{{"id", id}, {"name", *clean}, {"code", *code}});
    Write(s);
    return id;
}

bool Overwrite(int id, const LevelFile& level, std::string* error) {
    const auto code = CodeFor(level, error);
    return code && SetMember(id, "code", *code, error);
}

bool Rename(int id, std::string_view name, std::string* error) {
    const auto clean = CleanName(name, error);
    return clean && SetMember(id, "name", *clean, error);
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
