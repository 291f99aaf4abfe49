// "My levels": the levels a player made, kept in the preference store (so the browser keeps them
// in IndexedDB with the rest of the save) under one key of their own, as JSON:
//   {"version": 1, "next": 5, "levels": [{"id": 3, "name": "Tower", "code": "FS1..."},
//                                        {"id": 4, "name": "Half done", "level": {...}}]}
// A level that can be played is stored as its share code, so it is checked like a pasted one. A
// draft (a tile count that is not a positive multiple of three yet) has no code: it is stored as
// the level file's JSON ("level"), and read back like a level file the editor opens.
//
// The stored text is outside input too. An entry that is damaged (not an object, no name, a code
// that does not decode, a level the editor cannot show) is left out of the list, logged once with
// the fault, and kept in the stored text as it was; a text that is not such a document at all is
// moved aside to the key kDamagedKey (numbered when one is there already), logged, and the list
// starts empty. So nothing a player saved is ever overwritten.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/level_file.h"

namespace editor::my_levels {

/// The preference key holding the list.
inline constexpr const char* kKey = "EditorMyLevels";
/// Where a damaged list is moved aside ("EditorMyLevels.damaged", then ".damaged2", …).
inline constexpr const char* kDamagedKey = "EditorMyLevels.damaged";
/// A name's length in bytes (UTF-8), after trimming white space.
inline constexpr int kMaxNameBytes = 40;
/// Levels kept at most.
inline constexpr int kMaxLevels = 200;

struct SavedLevel {
    int id = 0;  ///< stable while the level is kept; never reused
    std::string name;
    std::string code;  ///< its share code; empty for a draft
    LevelFile level;   ///< what the entry holds
    /// The level cannot be played yet (stored without a code).
    bool draft() const { return code.empty(); }
};

/// The saved levels, in the order they were first saved.
std::vector<SavedLevel> List();
/// The entry with `id`, if listed.
std::optional<SavedLevel> Find(int id);
/// The level of entry `id`; nullopt with `error` when there is none.
std::optional<LevelFile> Open(int id, std::string* error = nullptr);

/// Saves a new entry and writes the store; returns its id. A level the share code cannot carry
/// for its tile count alone is kept as a draft. Refuses (nullopt, `error` for the player) an empty
/// or too long name, a level the editor cannot show, a full list, or a stored list that could not
/// be read. The store is unchanged then.
std::optional<int> SaveNew(std::string_view name, const LevelFile& level,
                           std::string* error = nullptr);
/// Replaces entry `id`'s level (its name stays). False (with `error`) as SaveNew, or no such id.
bool Overwrite(int id, const LevelFile& level, std::string* error = nullptr);
/// Renames entry `id`. False (with `error`) for a bad name or no such id.
bool Rename(int id, std::string_view name, std::string* error = nullptr);
/// Removes entry `id` from the list. False when there is none.
bool Remove(int id);

}  // namespace editor::my_levels
