// The preference store: typed int/float/string values by key, kept in memory and written to
// `prefs.sqlite` (SQLite, WAL journal, synchronous=FULL) in the user's data folder on Save.
#pragma once

#include <filesystem>
#include <functional>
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

/// What keeps the store from writing the player's values to its file, as `Prefs::Trouble` reports
/// it. The values themselves stay in memory and readable whatever the trouble.
enum class PrefsTrouble {
    None,
    /// `Open` wanted a file but could not use it (no folder, a file it cannot read or write, one
    /// of another build's layout, a lock held at start-up, too few file handles, a full disk):
    /// play goes on in memory and nothing is written this session. The file is left as it was
    /// and tried again at the next `Open`.
    Unavailable,
    /// The file is open but a save failed (a full disk, an I/O error): the changes are kept and
    /// written by a later save once it succeeds.
    SaveFailed,
    /// Another process has held the file's write lock for 5 s or more of retries: the changes
    /// are kept and written once it lets go.
    Busy,
};

/// "none", "unavailable", "save failed" or "busy".
const char* PrefsTroubleName(PrefsTrouble trouble);

/// Process-wide key-value preferences. A key holds one typed value; reading it as another type
/// returns the default. Without `Open` the store lives in memory only (tests, a missing data
/// folder). Changes are kept in memory until `Save`, which writes them in one transaction; a
/// value is durable once `Save` returns.
class Prefs {
  public:
    /// Creates `folder` (with parents) when missing and opens or creates `prefs.sqlite` in it,
    /// replacing the in-memory values with the file's. Only a damaged file (SQLite finds it is
    /// not a database or is corrupt, or its header is not SQLite's) is moved aside to
    /// `prefs.sqlite.damaged-<unix seconds>` (with its -wal/-shm files), logged, and the store
    /// starts empty. Any other trouble (a lock held by another process for 2 s, permissions,
    /// too few file handles, a full disk, an I/O error, something other than a file in its
    /// place, a layout this build does not know) leaves the file and its -wal/-shm exactly as
    /// they were, is logged with the file and the reason, and the store runs in memory only
    /// (`PrefsTrouble::Unavailable` at the first save with changes). Returns whether a file is
    /// in use. An open store is closed (and saved) first.
    static bool Open(const std::filesystem::path& folder);
    /// Saves pending changes, waiting up to 2 s for a lock held by another process, and closes
    /// the file; the values stay readable in memory. Reports nothing to the trouble listener
    /// (the program is ending).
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

    /// Writes pending changes in one transaction without waiting for a lock held by another
    /// process (at most a couple of milliseconds), so it can run in a frame. Returns false when
    /// nothing could be written: no file, or a failed write, which keeps every unsaved change
    /// pending for the next `Save` or `Update`. On a full disk or an I/O error the write-ahead
    /// journal is checkpointed and truncated to free space and the write tried once more.
    static bool Save();
    /// Whether changes are waiting for `Save`.
    static bool HasPendingChanges();

    /// Called once a frame by the runtime with its real-time clock (seconds). After a failed
    /// save it retries the pending changes at most every 0.25 s; otherwise it costs one test.
    static void Update(double realtimeSeconds);
    /// The current trouble: `None` again once a save succeeds (`Unavailable` lasts until an
    /// `Open` succeeds; `Close` and `Open` clear it). A lock held for less than 5 s of retries
    /// changes nothing here (`HasPendingChanges` says the changes wait). A store that never
    /// called `Open` (memory only on purpose, as tests use) never reports any.
    static PrefsTrouble Trouble();
    /// `listener` (or none) is called on the calling thread (the main thread) each time
    /// `Trouble()` changes from `None` to another value, from within `Save` or `Update`; so a
    /// full disk is told once, and told again only if it comes back after a save succeeded.
    /// `Busy` is reported once the lock has been held through 5 s of retries. `Reset` forgets
    /// the listener.
    static void SetTroubleListener(std::function<void(PrefsTrouble)> listener);

    /// Every key with its value, sorted by key.
    static std::vector<PrefEntry> Entries();

    /// Sets the player's values aside, with their unsaved changes, and continues on a scratch
    /// store holding `seed` only: reads, writes and deletes reach the scratch values, `Save`
    /// writes nothing (and reports success) and `Update` retries nothing, so no value of the
    /// scratch store can reach the file. A second call starts a fresh scratch store over the
    /// same player's values. `Close`, `Open` and `Reset` end the scratch store first.
    static void BeginScratch(const std::vector<PrefEntry>& seed = {});
    /// Drops the scratch values and puts the player's back exactly as they were, unsaved
    /// changes and all (saved by the next `Save` or retry as before). Nothing without a scratch
    /// store.
    static void EndScratch();
    /// Whether a scratch store is in use.
    static bool InScratch();

    /// Closes the file without saving and forgets every value, the trouble and its listener: a
    /// fresh in-memory store.
    static void Reset();
};

}  // namespace eng
