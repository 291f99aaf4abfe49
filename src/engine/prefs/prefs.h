// The preference store: typed int/float/string values by key, kept in memory and written to
// `prefs.sqlite` (SQLite, WAL journal, synchronous=FULL) in the user's data folder on Save.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

enum class PrefType { Int = 0, Float = 1, String = 2 };

/// "int", "float" or "string".
const char* PrefTypeName(PrefType type);

/// One stored value; the variant's alternative is the key's type.
using PrefValue = std::variant<int, float, std::string>;

/// A key with its typed value, as listed by `Prefs::Entries`.
struct PrefEntry {
    std::string key;
    PrefValue value;
    PrefType type() const { return static_cast<PrefType>(value.index()); }
};

/// Process-wide key-value preferences. A key holds one typed value; reading it as another type
/// returns the default. Without `Open` the store lives in memory only (tests, a missing data
/// folder). Changes are kept in memory until `Save`, which writes them in one transaction; a
/// value is durable once `Save` returns.
class Prefs {
  public:
    /// Creates `folder` (with parents) when missing and opens or creates `prefs.sqlite` in it,
    /// replacing the in-memory values with the file's. A damaged or unreadable file is moved
    /// aside to `prefs.sqlite.damaged-<unix seconds>` (with its -wal/-shm files), logged, and the
    /// store starts empty. When no file can be used the store runs in memory only. Returns
    /// whether a file is in use. An open store is closed (and saved) first.
    static bool Open(const std::filesystem::path& folder);
    /// Saves pending changes and closes the file; the values stay readable in memory.
    static void Close();
    /// Whether a file backs the store.
    static bool IsOpen();
    /// The folder given to the last `Open` (empty when never opened).
    static const std::filesystem::path& Folder();
    /// The database file inside `Folder()`.
    static std::filesystem::path File();

    /// `$XDG_DATA_HOME/fruitstack`, else `$HOME/.local/share/fruitstack`, else
    /// `./fruitstack-data`.
    static std::filesystem::path DefaultFolder();

    /// The value, or `def` when the key is missing or holds another type.
    static int GetInt(std::string_view key, int def = 0);
    static float GetFloat(std::string_view key, float def = 0);
    static std::string GetString(std::string_view key, std::string_view def = {});
    /// Sets the key's value (and type); written on the next `Save`.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    /// Whether the key holds a value of any type.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    /// Writes pending changes in one transaction. Returns false when nothing could be written
    /// (no file, or a failed write, which is logged and retried on the next Save).
    static bool Save();
    /// Whether changes are waiting for `Save`.
    static bool HasPendingChanges();

    /// Every key with its value, sorted by key.
    static std::vector<PrefEntry> Entries();

    /// Closes the file without saving and forgets every value: a fresh in-memory store.
    static void Reset();
};

}  // namespace eng
