// The preference store on SQLite: opening (moving a damaged file aside, leaving one it merely
// cannot use alone), loading into memory, writing pending changes in one transaction, and
// keeping them pending through a full disk or a lock held by another process.
#include "engine/prefs/prefs.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite";
// Bumped when the table layout changes; a file with another version belongs to another build
// and is left alone.
constexpr int kSchemaVersion = 1;

// How long SQLite waits for a lock held by another process: a save during play must not hold
// up a frame (it stays pending and `Update` retries it); the opening and the last save at exit
// run outside the frames and may wait.
constexpr int kSaveBusyMs = 2;
constexpr int kOpenBusyMs = 2000;
// After a failed save, `Update` tries again this often.
constexpr double kRetrySeconds = 0.25;
// A lock held through retries for this long is reported as `PrefsTrouble::Busy`.
constexpr double kBusyReportSeconds = 5;
// The write-ahead journal is checkpointed into the file once it holds this many pages (SQLite's
// default is 1000, 4 MB, which a nearly full disk cannot give), and cut back to this size after
// a checkpoint has emptied it.
constexpr int kWalAutoCheckpointPages = 32;
constexpr int kWalSizeLimitBytes = 64 * 1024;

/// The statements every save runs, compiled once per open file: a save that compiled them
/// again each time made some twenty allocations per statement (SQLite's parser alone takes
/// 2.4 kB), a thousand times a level once the piggy bank and the stars are saved at each triple.
struct SaveStatements {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* clear = nullptr;
};

struct PrefsState {
    std::map<std::string, PrefValue, std::less<>> values;
    std::set<std::string, std::less<>> dirty;  // keys changed or deleted since the last Save
    bool clearAll = false;                     // DeleteAll since the last Save
    sqlite3* db = nullptr;
    SaveStatements save;  // prepared on the first save after opening; finalised with the file
    fs::path folder;

    bool unavailable = false;  // Open wanted a file and could not use one
    PrefsTrouble trouble = PrefsTrouble::None;
    std::function<void(PrefsTrouble)> listener;
    bool quiet = false;     // Close's last save tells the listener nothing
    double now = 0;         // the clock of the last Update
    bool retry = false;     // the last save failed: Update tries again
    double failedAt = 0;    // when (on Update's clock)
    double busySince = -1;  // when saves began to find the file locked (-1: they do not)
    std::string lastError;  // the failure already logged, so retries do not repeat it
    int failedSaves = 0;    // saves failed in a row

    /// The player's values, set aside while a scratch store is in use (BeginScratch).
    struct SetAside {
        std::map<std::string, PrefValue, std::less<>> values;
        std::set<std::string, std::less<>> dirty;
        bool clearAll = false;
    };
    std::optional<SetAside> setAside;
};

PrefsState& State() {
    static PrefsState s;
    return s;
}

/// A prepared statement, finalised on scope exit.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

/// Why opening failed; `damaged` says whether the file itself is at fault (so moving it aside
/// helps). Only SQLite's own verdict (not a database, corrupt) or a readable header that is not
/// SQLite's counts: anything else (a lock, permissions, file handles, a full disk, I/O errors, a
/// layout of another build) is trouble of the moment or of the machine, and the file is kept.
struct OpenError {
    std::string reason;
    bool damaged = false;
};

bool IsDamage(int rc) {
    return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
}

OpenError ErrorOf(sqlite3* db, int rc, std::string_view what) {
    OpenError e;
    e.reason = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    e.damaged = IsDamage(rc);
    return e;
}

/// Runs a statement that returns at most one text row, e.g. a pragma; `out` gets that row.
int QueryText(sqlite3* db, const char* sql, std::string* out) {
    Statement st(db, sql);
    if (!st.ok()) return st.rc() == SQLITE_OK ? SQLITE_ERROR : st.rc();
    int rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        if (out) {
            const unsigned char* t = sqlite3_column_text(st.get(), 0);
            *out = t ? reinterpret_cast<const char*>(t) : "";
        }
        while (rc == SQLITE_ROW) rc = sqlite3_step(st.get());
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<OpenError> CreateSchema(sqlite3* db) {
    char* msg = nullptr;
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
        "PRAGMA user_version = " +
        std::to_string(kSchemaVersion) + "; COMMIT;";
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) return std::nullopt;
    OpenError e = ErrorOf(db, sqlite3_extended_errcode(db), "cannot create the table");
    if (msg) e.reason = std::string("cannot create the table: ") + msg;
    sqlite3_free(msg);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return e;
}

/// Reads every row into `out`. Rows whose stored value does not fit their type are skipped
/// with a warning (a hand-edited file), not treated as damage.
std::optional<OpenError> LoadRows(sqlite3* db, std::map<std::string, PrefValue, std::less<>>& out) {
    Statement st(db, "SELECT key, type, value FROM prefs");
    if (!st.ok()) return ErrorOf(db, st.rc(), "unexpected table layout");
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = st.get();
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(k ? k : "", size_t(sqlite3_column_bytes(s, 0)));
        int type = sqlite3_column_int(s, 1);
        int stored = sqlite3_column_type(s, 2);
        if (type == int(PrefType::Int) && stored == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= INT_MIN && v <= INT_MAX) {
                out[key] = int(v);
                continue;
            }
        } else if (type == int(PrefType::Float) &&
                   (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
            out[key] = float(sqlite3_column_double(s, 2));
            continue;
        } else if (type == int(PrefType::String) && stored == SQLITE_TEXT) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            out[key] = std::string(t ? t : "", size_t(sqlite3_column_bytes(s, 2)));
            continue;
        }
        Debug::LogWarning("Prefs: skipping key '" + key +
                          "' with a value that does not fit its type");
    }
    if (rc != SQLITE_DONE) return ErrorOf(db, rc, "cannot read the values");
    return std::nullopt;
}

/// Looks at the file before SQLite opens it. A readable non-empty file without SQLite's magic
/// header is not ours (damaged): checked first because SQLite would rewrite or delete the
/// -wal/-shm files found beside it. Something other than a file in its place (a folder, a pipe
/// SQLite would wait on for ever), or a file that cannot be read (permissions, no file handle
/// left, an I/O error) is trouble, not damage.
std::optional<OpenError> CheckHeader(const fs::path& file) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    // (A folder the user may not read hides whether the file is there at all.)
    if (ec && ec != std::errc::no_such_file_or_directory)
        return OpenError{"cannot look at it: " + ec.message()};
    if (!fs::exists(st)) return std::nullopt;  // created by SQLite
    if (!fs::is_regular_file(st))
        return OpenError{fs::is_directory(st) ? "a folder is in its place"
                                              : "something other than a file is in its place"};
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    char head[sizeof kMagic] = {};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return OpenError{std::string("cannot read its header: ") + std::strerror(errno)};
    size_t got = 0;
    while (got < sizeof head) {
        const ssize_t n = ::read(fd, head + got, sizeof head - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return OpenError{std::string("cannot read its header: ") + std::strerror(err)};
        }
        if (n == 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (got == 0 || (got == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0))
        return std::nullopt;
    return OpenError{"not a database: no SQLite header", true};
}

/// Whether the -wal beside `file` may hold saves not yet folded into it (a game that ended
/// without closing the store leaves them there).
bool WalMayHoldSaves(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file.string() + "-wal", ec);
    return ec ? ec != std::errc::no_such_file_or_directory : size > 0;
}

/// While the file is not known to be usable, closing the connection must leave the file and a
/// -wal holding saves as they were: no checkpoint into the file, no -wal deleted. (Without such
/// a -wal SQLite's own close removes the empty -wal and -shm it made.)
void KeepFilesOnClose(sqlite3* db, bool keep) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
    int persist = keep ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
}

/// Opens the file, sets the journal, checks the layout and loads the values.
std::optional<OpenError> OpenFile(const fs::path& file, sqlite3** outDb,
                                  std::map<std::string, PrefValue, std::less<>>& values) {
    if (auto e = CheckHeader(file)) return e;
    const bool walMayHoldSaves = WalMayHoldSaves(file);
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](OpenError e) {
        sqlite3_close(db);
        return std::optional<OpenError>(std::move(e));
    };
    if (rc != SQLITE_OK) return fail(ErrorOf(db, rc, "cannot open"));
    sqlite3_extended_result_codes(db, 1);
    if (walMayHoldSaves) KeepFilesOnClose(db, true);
    // SQLite opens a file it may not write read-only without a word; every save would fail.
    if (sqlite3_db_readonly(db, "main") == 1) return fail({"the file is read-only"});
    // Another running copy of the game may hold a write lock for a moment.
    sqlite3_busy_timeout(db, kOpenBusyMs);

    std::string check;
    rc = QueryText(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return fail(ErrorOf(db, rc, "cannot check the file"));
    if (check != "ok") return fail({"integrity check failed: " + check, true});

    std::string version, tables;
    rc = QueryText(db, "PRAGMA user_version", &version);
    if (rc == SQLITE_OK) rc = QueryText(db, "SELECT count(*) FROM sqlite_master", &tables);
    if (rc != SQLITE_OK) return fail(ErrorOf(db, rc, "cannot read the layout"));
    const bool fresh = tables == "0";
    if (!fresh && version != std::to_string(kSchemaVersion))
        return fail({"layout version " + version + " of another build of the game"});
    std::map<std::string, PrefValue, std::less<>> loaded;
    if (!fresh) {
        if (auto e = LoadRows(db, loaded)) return fail(*e);
    }

    // The journal is switched only once the file is known to be ours: a foreign or damaged file
    // is moved aside, or left, exactly as it was found. The switch is a transaction of its own:
    // when it fails the file is as before.
    std::string mode;
    rc = QueryText(db, "PRAGMA journal_mode = WAL", &mode);
    if (rc != SQLITE_OK) return fail(ErrorOf(db, rc, "cannot set the journal"));
    if (mode != "wal") return fail({"cannot use a write-ahead journal (got '" + mode + "')"});
    for (const std::string& pragma :
         {std::string("PRAGMA synchronous = FULL"),
          "PRAGMA wal_autocheckpoint = " + std::to_string(kWalAutoCheckpointPages),
          "PRAGMA journal_size_limit = " + std::to_string(kWalSizeLimitBytes)}) {
        rc = QueryText(db, pragma.c_str(), nullptr);
        if (rc != SQLITE_OK) return fail(ErrorOf(db, rc, "cannot set up the journal"));
    }
    if (fresh) {
        if (auto e = CreateSchema(db)) return fail(*e);
    }
    KeepFilesOnClose(db, false);  // closing folds the -wal into the file again
    sqlite3_busy_timeout(db, kSaveBusyMs);
    values = std::move(loaded);
    *outDb = db;
    return std::nullopt;
}

/// Renames `from` to `to`. The error of a failed rename, `no_such_file_or_directory` when
/// there was nothing to move, or no error when it moved.
std::error_code Move(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec)))
        return ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory);
    fs::rename(from, to, ec);
    return ec;
}

/// What moving a damaged file aside did, for a log line that says only that.
struct MovedAside {
    std::optional<fs::path> target;   // the database's new name; nothing when it did not move
    std::string error;                // why it did not move; empty when it was gone already
    std::vector<std::string> stayed;  // its -wal or -shm that could not follow it, with why
};

/// Moves the database and its -wal/-shm files aside under one new name.
MovedAside MoveAside(const fs::path& file) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    const std::string base = file.string() + ".damaged-" + std::to_string(seconds);
    auto taken = [](const fs::path& p) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"})
            if (fs::exists(fs::symlink_status(p.string() + suffix, ec))) return true;
        return false;
    };
    fs::path target = base;
    // Two damaged files in the same second must not overwrite each other (nor their -wal).
    for (int i = 1; taken(target); ++i) target = base + "-" + std::to_string(i);
    MovedAside moved;
    std::error_code ec = Move(file, target);
    if (ec == std::errc::no_such_file_or_directory) return moved;
    if (ec) {
        moved.error = ec.message();
        return moved;
    }
    moved.target = target;
    for (const char* suffix : {"-wal", "-shm"}) {
        ec = Move(file.string() + suffix, target.string() + suffix);
        if (ec && ec != std::errc::no_such_file_or_directory)
            moved.stayed.push_back("'" + file.string() + suffix + "' (" + ec.message() + ")");
    }
    return moved;
}

bool WriteValue(sqlite3_stmt* upsert, const std::string& key, const PrefValue& v) {
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, int(v.index()));
    if (auto* i = std::get_if<int>(&v)) {
        sqlite3_bind_int64(upsert, 3, *i);
    } else if (auto* f = std::get_if<float>(&v)) {
        sqlite3_bind_double(upsert, 3, double(*f));
    } else {
        const auto& s = std::get<std::string>(v);
        sqlite3_bind_text(upsert, 3, s.data(), int(s.size()), SQLITE_STATIC);
    }
    return sqlite3_step(upsert) == SQLITE_DONE;
}

bool DeleteRow(sqlite3_stmt* del, const std::string& key) {
    sqlite3_reset(del);
    sqlite3_bind_text(del, 1, key.data(), int(key.size()), SQLITE_STATIC);
    return sqlite3_step(del) == SQLITE_DONE;
}

/// Runs a statement that returns no rows and resets it, so that it holds no lock afterwards.
int RunOnce(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc;
}

void FinalizeSaveStatements(SaveStatements& st) {
    for (sqlite3_stmt** p : {&st.begin, &st.commit, &st.rollback, &st.upsert, &st.del, &st.clear}) {
        sqlite3_finalize(*p);
        *p = nullptr;
    }
}

/// Compiles the save's statements once for the open file; false when one does not compile
/// (nothing is kept then, and the next save tries again).
bool PrepareSaveStatements(sqlite3* db, SaveStatements& st) {
    if (st.begin) return true;
    const std::pair<sqlite3_stmt**, const char*> all[] = {
        {&st.begin, "BEGIN IMMEDIATE"},
        {&st.commit, "COMMIT"},
        {&st.rollback, "ROLLBACK"},
        {&st.upsert, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
        {&st.del, "DELETE FROM prefs WHERE key = ?1"},
        {&st.clear, "DELETE FROM prefs"},
    };
    for (const auto& [stmt, sql] : all) {
        if (sqlite3_prepare_v2(db, sql, -1, stmt, nullptr) != SQLITE_OK || !*stmt) {
            FinalizeSaveStatements(st);
            return false;
        }
    }
    return true;
}

/// Writes the dirty keys in one transaction. Returns SQLITE_OK, or (after a rollback) SQLite's
/// extended code of the first failure, with its message in `error`.
int WritePending(PrefsState& s, std::string* error) {
    sqlite3* db = s.db;
    SaveStatements& st = s.save;
    if (!PrepareSaveStatements(db, st) || RunOnce(st.begin) != SQLITE_DONE) {
        *error = sqlite3_errmsg(db);
        return sqlite3_extended_errcode(db);
    }
    bool ok = true;
    if (s.clearAll) ok = RunOnce(st.clear) == SQLITE_DONE;
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
        auto v = s.values.find(*it);
        ok = v != s.values.end() ? WriteValue(st.upsert, *it, v->second) : DeleteRow(st.del, *it);
    }
    int rc = ok ? SQLITE_OK : sqlite3_extended_errcode(db);
    if (!ok) *error = sqlite3_errmsg(db);
    // The bound texts belong to the map: nothing may point at them once the save is over.
    sqlite3_reset(st.upsert);
    sqlite3_clear_bindings(st.upsert);
    sqlite3_reset(st.del);
    sqlite3_clear_bindings(st.del);
    if (ok && RunOnce(st.commit) != SQLITE_DONE) {
        rc = sqlite3_extended_errcode(db);
        *error = sqlite3_errmsg(db);
        ok = false;
    }
    // (SQLite may have rolled back on its own after a full disk; then this finds no transaction.)
    if (!ok && !sqlite3_get_autocommit(db)) RunOnce(st.rollback);
    return ok ? SQLITE_OK : (rc == SQLITE_OK ? SQLITE_ERROR : rc);
}

void CloseDb(PrefsState& s) {
    // A connection with statements still compiled does not close.
    FinalizeSaveStatements(s.save);
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
}

void MarkDirty(std::string_view key) {
    State().dirty.emplace(key);
}

void SetTrouble(PrefsState& s, PrefsTrouble trouble) {
    const PrefsTrouble was = s.trouble;
    s.trouble = trouble;
    if (was != PrefsTrouble::None || trouble == PrefsTrouble::None || s.quiet || !s.listener)
        return;
    // A copy: the listener may replace itself.
    auto listener = s.listener;
    listener(trouble);
}

bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

/// A write that failed for want of space (or of I/O) may pass once the write-ahead journal is
/// folded into the file and cut to nothing.
bool MayNeedSpace(int rc) {
    return (rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR;
}

// The save journal, for the crash-safety check: when the environment names a file in
// FRUITSTACK_PREFS_JOURNAL, every save appends one JSON line with what it is about to commit
// ({"begin": n, "clear": bool, "set": [[key, type, value], ...], "del": [key, ...]}) and one
// once the commit has returned ({"done": n}, or {"failed": n}). A process killed at any moment
// leaves a journal that says which values were durable. Without the variable a save pays one
// test of an int.
struct Journal {
    int fd = -1;
    long long seq = 0;
};

Journal& TheJournal() {
    static Journal j;
    return j;
}

/// Reads the variable again (a forked process may set it after its parent opened the store).
void OpenJournal() {
    Journal& j = TheJournal();
    if (j.fd >= 0) ::close(j.fd);
    j.fd = -1;
    const char* path = std::getenv("FRUITSTACK_PREFS_JOURNAL");
    if (!path || !*path) return;
    j.fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (j.fd < 0)
        Debug::LogError(std::string("Prefs: cannot open the save journal '") + path + "'");
}

void JournalWrite(const nlohmann::json& line) {
    // Invalid UTF-8 in a stored text is written replaced; the reader compares the same way.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(TheJournal().fd, p, left);
        if (n <= 0) return;
        p += n;
        left -= size_t(n);
    }
}

void JournalBegin(const PrefsState& s) {
    nlohmann::json set = nlohmann::json::array(), del = nlohmann::json::array();
    for (const std::string& key : s.dirty) {
        auto v = s.values.find(key);
        if (v == s.values.end()) {
            del.push_back(key);
            continue;
        }
        nlohmann::json value;
        std::visit([&](const auto& x) { value = x; }, v->second);
        set.push_back({key, int(v->second.index()), value});
    }
    JournalWrite(
        {{"begin", ++TheJournal().seq}, {"clear", s.clearAll}, {"set", set}, {"del", del}});
}

}  // namespace

const char* PrefsTroubleName(PrefsTrouble trouble) {
    switch (trouble) {
        case PrefsTrouble::None:
            return "none";
        case PrefsTrouble::Unavailable:
            return "unavailable";
        case PrefsTrouble::SaveFailed:
            return "save failed";
        case PrefsTrouble::Busy:
            return "busy";
    }
    return "none";
}

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "int";
}

bool Prefs::Open(const fs::path& folder) {
    EndScratch();
    PrefsState& s = State();
    if (s.db) Close();
    s.folder = folder;
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.unavailable = true;  // until a file is in use
    s.trouble = PrefsTrouble::None;
    s.retry = false;
    s.busySince = -1;
    s.lastError.clear();
    s.failedSaves = 0;

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        std::error_code lookEc;
        const bool there = fs::exists(fs::status(folder, lookEc));
        Debug::LogError("Prefs: " +
                        (there ? "'" + folder.string() + "' is not a folder"
                               : "cannot create the folder '" + folder.string() + "' (" +
                                     (ec ? ec.message() : std::string("not a folder")) + ")") +
                        "; keeping preferences in memory only");
        return false;
    }
    OpenJournal();
    const fs::path file = File();
    auto error = OpenFile(file, &s.db, s.values);
    if (!error) {
        s.unavailable = false;
        return true;
    }

    if (!error->damaged) {
        std::error_code lookEc;
        const bool there = fs::exists(fs::symlink_status(file, lookEc));
        Debug::LogError("Prefs: cannot open '" + file.string() + "' (" + error->reason +
                        "); keeping preferences in memory only; " +
                        (there ? "the file is left as it is" : "nothing was changed") +
                        " and it is tried again at the next start");
        return false;
    }
    const MovedAside moved = MoveAside(file);
    if (!moved.target && !moved.error.empty()) {
        Debug::LogError("Prefs: '" + file.string() + "' is damaged (" + error->reason +
                        ") and cannot be moved aside (" + moved.error +
                        "); keeping preferences in memory only");
        return false;
    }
    if (!moved.target) {
        Debug::LogError("Prefs: '" + file.string() + "' is damaged (" + error->reason +
                        ") and was gone before it could be moved aside; starting from defaults");
    } else {
        std::string stayed;
        for (const auto& one : moved.stayed) stayed += (stayed.empty() ? "" : ", ") + one;
        Debug::LogError("Prefs: '" + file.string() + "' is damaged (" + error->reason +
                        "); moved it to '" + moved.target->string() + "'" +
                        (stayed.empty() ? "" : "; could not move " + stayed) +
                        " and starting from defaults");
    }
    auto retry = OpenFile(file, &s.db, s.values);
    if (!retry) {
        s.unavailable = false;
        return true;
    }
    Debug::LogError("Prefs: cannot create '" + file.string() + "' (" + retry->reason +
                    "); keeping preferences in memory only");
    return false;
}

void Prefs::Close() {
    EndScratch();  // the player's values are the ones to save
    PrefsState& s = State();
    if (!s.db) {
        s.unavailable = false;  // closed on purpose from here on
        return;
    }
    // No frame runs any more: the last save may wait for another process's lock.
    sqlite3_busy_timeout(s.db, kOpenBusyMs);
    s.quiet = true;
    if (!Save())
        Debug::LogError("Prefs: closing '" + File().string() +
                        "' with unsaved changes; they are lost");
    s.quiet = false;
    CloseDb(s);
    s.unavailable = false;
    s.retry = false;
    s.busySince = -1;
    s.trouble = PrefsTrouble::None;
}

bool Prefs::IsOpen() {
    return State().db != nullptr;
}
const fs::path& Prefs::Folder() {
    return State().folder;
}
fs::path Prefs::File() {
    return State().folder / kFileName;
}

fs::path Prefs::DefaultFolder() {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "fruitstack";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "fruitstack";
    return fs::path(".") / "fruitstack-data";
}

int Prefs::GetInt(std::string_view key, int def) {
    auto& v = State().values;
    auto it = v.find(key);
    if (it == v.end()) return def;
    const int* p = std::get_if<int>(&it->second);
    return p ? *p : def;
}

float Prefs::GetFloat(std::string_view key, float def) {
    auto& v = State().values;
    auto it = v.find(key);
    if (it == v.end()) return def;
    const float* p = std::get_if<float>(&it->second);
    return p ? *p : def;
}

std::string Prefs::GetString(std::string_view key, std::string_view def) {
    auto& v = State().values;
    auto it = v.find(key);
    if (it == v.end()) return std::string(def);
    const std::string* p = std::get_if<std::string>(&it->second);
    return p ? *p : std::string(def);
}

void Prefs::SetInt(std::string_view key, int value) {
    State().values.insert_or_assign(std::string(key), value);
    MarkDirty(key);
}

void Prefs::SetFloat(std::string_view key, float value) {
    State().values.insert_or_assign(std::string(key), value);
    MarkDirty(key);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    State().values.insert_or_assign(std::string(key), std::string(value));
    MarkDirty(key);
}

bool Prefs::HasKey(std::string_view key) {
    return State().values.count(key) != 0;
}

void Prefs::DeleteKey(std::string_view key) {
    auto& v = State().values;
    auto it = v.find(key);
    if (it == v.end()) return;
    v.erase(it);
    MarkDirty(key);
}

void Prefs::DeleteAll() {
    PrefsState& s = State();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = true;
}

namespace {

/// One attempt at writing the pending changes, framed in the save journal.
int SaveOnce(PrefsState& s, std::string* error) {
    const bool journal = TheJournal().fd >= 0;
    if (journal) JournalBegin(s);
    const int rc = WritePending(s, error);
    if (journal) JournalWrite({{rc == SQLITE_OK ? "done" : "failed", TheJournal().seq}});
    return rc;
}

}  // namespace

bool Prefs::Save() {
    PrefsState& s = State();
    if (s.setAside) {
        // Scratch values are never written anywhere.
        s.dirty.clear();
        s.clearAll = false;
        return true;
    }
    const bool pending = !s.dirty.empty() || s.clearAll;
    if (!s.db) {
        // Memory only: nothing to write, and nothing to keep pending for a file opened later
        // (Open replaces the values with the file's).
        s.dirty.clear();
        s.clearAll = false;
        if (pending && s.unavailable) SetTrouble(s, PrefsTrouble::Unavailable);
        return false;
    }
    if (!pending) return true;
    std::string error;
    int rc = SaveOnce(s, &error);
    if (MayNeedSpace(rc)) {
        // Fold the write-ahead journal into the file and cut it to nothing, then try once more:
        // the space the journal held is often all a nearly full disk needs.
        sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        std::string again;
        rc = SaveOnce(s, &again);
        if (rc != SQLITE_OK) error = again;
    }
    if (rc == SQLITE_OK) {
        s.dirty.clear();
        s.clearAll = false;
        if (s.failedSaves > 0)
            Debug::Log("Prefs: saved to '" + File().string() + "' again after " +
                       std::to_string(s.failedSaves) + " failed attempts");
        s.failedSaves = 0;
        s.lastError.clear();
        s.retry = false;
        s.busySince = -1;
        SetTrouble(s, PrefsTrouble::None);
        return true;
    }

    ++s.failedSaves;
    s.retry = true;
    s.failedAt = s.now;
    // Logged once per kind of failure, not at every retry.
    if (error != s.lastError)
        Debug::LogError("Prefs: cannot save to '" + File().string() + "' (" + error +
                        "); the changes stay in memory and are retried");
    s.lastError = error;
    if (IsBusy(rc)) {
        if (s.busySince < 0) s.busySince = s.now;
        if (s.now - s.busySince >= kBusyReportSeconds) SetTrouble(s, PrefsTrouble::Busy);
    } else {
        s.busySince = -1;
        SetTrouble(s, PrefsTrouble::SaveFailed);
    }
    return false;
}

void Prefs::Update(double realtimeSeconds) {
    PrefsState& s = State();
    s.now = realtimeSeconds;
    // A retry saves the player's changes, which wait set aside until the scratch store ends.
    if (!s.retry || s.setAside) return;
    // (A clock that went back, a new session's, retries at once.)
    if (realtimeSeconds - s.failedAt < kRetrySeconds && realtimeSeconds >= s.failedAt) return;
    if (!s.db || (s.dirty.empty() && !s.clearAll)) {
        s.retry = false;
        return;
    }
    Save();
}

PrefsTrouble Prefs::Trouble() {
    return State().trouble;
}

void Prefs::SetTroubleListener(std::function<void(PrefsTrouble)> listener) {
    State().listener = std::move(listener);
}

bool Prefs::HasPendingChanges() {
    const PrefsState& s = State();
    return !s.dirty.empty() || s.clearAll;
}

std::vector<PrefEntry> Prefs::Entries() {
    std::vector<PrefEntry> out;
    out.reserve(State().values.size());
    for (const auto& [key, value] : State().values) out.push_back({key, value});
    return out;
}

void Prefs::BeginScratch(const std::vector<PrefEntry>& seed) {
    PrefsState& s = State();
    if (!s.setAside)
        s.setAside = PrefsState::SetAside{std::move(s.values), std::move(s.dirty), s.clearAll};
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    for (const PrefEntry& e : seed) s.values.insert_or_assign(e.key, e.value);
}

void Prefs::EndScratch() {
    PrefsState& s = State();
    if (!s.setAside) return;
    s.values = std::move(s.setAside->values);
    s.dirty = std::move(s.setAside->dirty);
    s.clearAll = s.setAside->clearAll;
    s.setAside.reset();
}

bool Prefs::InScratch() {
    return State().setAside.has_value();
}

void Prefs::Reset() {
    PrefsState& s = State();
    CloseDb(s);
    s = PrefsState{};
}

}  // namespace eng
