// The game's sorting layers: one ordered table of names, bottom first, that sprite renderers
// refer to by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The ordered table of sorting layer names. "Default" is always present (at the bottom unless
/// the game's table puts it elsewhere). Process-wide; `Reset` brings back the table of just
/// "Default".
class SortingLayers {
  public:
    /// Replaces the table, bottom first. Empty and repeated names are logged and skipped; a table
    /// without "Default" gets it added at the bottom.
    static void Set(const std::vector<std::string>& names);
    /// The layer's position in the table (0 is the bottom). An unknown name logs a warning once
    /// per name and counts as "Default".
    static int Index(std::string_view name);
    /// True when the name is in the table (no warning).
    static bool Has(std::string_view name);
    static const std::vector<std::string>& Names();
    /// Changes whenever the table changes; lets renderers cache their layer index.
    static uint64_t Version();
    /// Back to the table of just "Default"; forgets which unknown names were warned about.
    static void Reset();
};

}  // namespace eng
