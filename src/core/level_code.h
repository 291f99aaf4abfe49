// Share codes: a whole level as a short text a player can paste into a chat or a link.
//
// A code is "FS", a version digit and the level in URL-safe base64 (A-Z a-z 0-9 - _, no padding):
// the kinds in their order, the board's scale and position, every floor's half-cell offset,
// origin and tilemap (one bit a cell), the level tuning when it differs from the standard one,
// and a CRC-32 of it all. Level 767 (300 cells on 8 floors) takes under 400 characters.
//
// Codes come from outside (a friend, a link, a paste), so the decoder checks everything before
// it builds a level: another version, a damaged checksum, a level beyond what the editor makes
// (floors, kinds, cells, the level file's limits) or a tile count that is not a multiple of three
// are refused with a message for the player, and nothing is built.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/level_file.h"

namespace level_code {

/// The version this game writes and reads (the digit after "FS").
inline constexpr int kVersion = 1;
/// What the editor makes, and so what a code may hold: floors, and entries of `kinds`. The other
/// limits are the level file's (`level_limits`).
inline constexpr int kMaxFloors = 10;
inline constexpr int kMinKinds = 4;
inline constexpr int kMaxKinds = 20;

/// The code of a level. Refuses (nullopt, and `error` says why) a level a code cannot carry: one
/// beyond the limits above or a tile count that is not a multiple of three, or numbers the code
/// keeps in hundredths (the board's scale and position, the floors' offsets, the grace time) with
/// finer digits.
std::optional<std::string> Encode(const LevelFile& level, std::string* error = nullptr);

/// The code of a level's packed bytes (what follows the version in the checksummed bytes): the
/// version and the checksum added and the whole made text. Encode is Seal of the level's bytes;
/// the tests and the fuzz target seal bytes no encoder would write, to reach the level's reader.
std::string Seal(std::string_view levelBytes);

/// The level a code holds. Leading and trailing white space is ignored (a pasted line). On a
/// fault returns nullopt and, when `error` is given, sets it to one sentence for the player
/// ("This level code is damaged (its check does not match).").
std::optional<LevelFile> Decode(std::string_view code, std::string* error = nullptr);

/// The level as a level file's text, laid out as the shipped files are (one line a row);
/// ParseLevelText reads it back to the same level. Numbers are written in hundredths.
std::string ToJsonText(const LevelFile& level);

}  // namespace level_code
