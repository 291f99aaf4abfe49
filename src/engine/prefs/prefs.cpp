// The preference store on SQLite: opening (and moving a damaged file aside), loading into memory,
// and writing pending changes in one transaction.
#include "engine/prefs/prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.sqlite";
// Bumped when the table layout changes; a file with another version is treated as damaged.
constexpr int kSchemaVersion = 1;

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
/// helps) rather than the machine (a lock held by another process, a full disk).
struct OpenError {
    std::string reason;
    bool damaged = true;
};

OpenError ErrorOf(sqlite3* db, int rc, std::string_view what) {
    OpenError e;
    e.reason = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            e.damaged = false;
            break;
        default:
            break;
    }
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
    OpenError e = ErrorOf(db, rc, "cannot create the table");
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

/// A non-empty file without SQLite's magic header is not ours. Checked before SQLite opens it,
/// because SQLite would rewrite or delete the -wal/-shm files found beside it.
std::optional<OpenError> CheckHeader(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0 || ec) return std::nullopt;
    static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    char head[sizeof kMagic] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(head, sizeof head);
    if (in.gcount() == std::streamsize(sizeof head) && std::memcmp(head, kMagic, sizeof head) == 0)
        return std::nullopt;
    return OpenError{"not a database: no SQLite header"};
}

/// Opens the file, sets the journal, checks the layout and loads the values.
std::optional<OpenError> OpenFile(const fs::path& file, sqlite3** outDb,
                                  std::map<std::string, PrefValue, std::less<>>& values) {
    if (auto e = CheckHeader(file)) return e;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](OpenError e) {
        sqlite3_close(db);
        return std::optional<OpenError>(std::move(e));
    };
    if (rc != SQLITE_OK) return fail(ErrorOf(db, rc, "cannot open"));
    // Another running copy of the game may hold a write lock for a moment.
    sqlite3_busy_timeout(db, 2000);

    std::string check;
    rc = QueryText(db, "PRAGMA quick_check", &check);
    if (rc != SQLITE_OK) return fail(ErrorOf(db, rc, "integrity check failed"));
    if (check != "ok") return fail({"integrity check failed: " + check});

    std::string version, tables;
    rc = QueryText(db, "PRAGMA user_version", &version);
    if (rc == SQLITE_OK) rc = QueryText(db, "SELECT count(*) FROM sqlite_master", &tables);
    if (rc != SQLITE_OK) return fail(ErrorOf(db, rc, "cannot read the layout"));
    const bool fresh = tables == "0";
    if (!fresh && version != std::to_string(kSchemaVersion))
        return fail({"unknown layout version " + version});
    std::map<std::string, PrefValue, std::less<>> loaded;
    if (!fresh) {
        if (auto e = LoadRows(db, loaded)) return fail(*e);
    }

    // The journal is switched only once the file is known to be ours: a foreign or damaged file
    // is moved aside exactly as it was found.
    std::string mode;
    rc = QueryText(db, "PRAGMA journal_mode = WAL", &mode);
    if (rc != SQLITE_OK) return fail(ErrorOf(db, rc, "cannot set the journal"));
    if (mode != "wal") return fail({"cannot use a write-ahead journal (got '" + mode + "')"});
    rc = QueryText(db, "PRAGMA synchronous = FULL", nullptr);
    if (rc != SQLITE_OK) return fail(ErrorOf(db, rc, "cannot set synchronous writes"));
    if (fresh) {
        if (auto e = CreateSchema(db)) return fail(*e);
    }
    values = std::move(loaded);
    *outDb = db;
    return std::nullopt;
}

/// Renames `from` to `to` when `from` exists; returns false only when a rename failed.
bool MoveIfPresent(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec))) return true;
    fs::rename(from, to, ec);
    return !ec;
}

/// Moves the database and its -wal/-shm files aside; returns the new name of the database, or
/// nothing when it could not be moved.
std::optional<fs::path> MoveAside(const fs::path& file) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    std::string base = file.string() + ".damaged-" + std::to_string(seconds);
    fs::path target = base;
    std::error_code ec;
    // Two damaged files in the same second must not overwrite each other.
    for (int i = 1; fs::exists(fs::symlink_status(target, ec)); ++i)
        target = base + "-" + std::to_string(i);
    if (!MoveIfPresent(file, target)) return std::nullopt;
    MoveIfPresent(file.string() + "-wal", target.string() + "-wal");
    MoveIfPresent(file.string() + "-shm", target.string() + "-shm");
    return target;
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

/// Writes the dirty keys in one transaction; false (after a rollback) on any failure, with
/// SQLite's message in `error`.
bool WritePending(PrefsState& s, std::string* error) {
    sqlite3* db = s.db;
    SaveStatements& st = s.save;
    if (!PrepareSaveStatements(db, st) || RunOnce(st.begin) != SQLITE_DONE) {
        *error = sqlite3_errmsg(db);
        return false;
    }
    bool ok = true;
    if (s.clearAll) ok = RunOnce(st.clear) == SQLITE_DONE;
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
        auto v = s.values.find(*it);
        ok = v != s.values.end() ? WriteValue(st.upsert, *it, v->second) : DeleteRow(st.del, *it);
    }
    // The bound texts belong to the map: nothing may point at them once the save is over.
    sqlite3_reset(st.upsert);
    sqlite3_clear_bindings(st.upsert);
    sqlite3_reset(st.del);
    sqlite3_clear_bindings(st.del);
    if (!ok) *error = sqlite3_errmsg(db);
    if (ok && RunOnce(st.commit) != SQLITE_DONE) {
        *error = sqlite3_errmsg(db);
        ok = false;
    }
    if (!ok) RunOnce(st.rollback);
    return ok;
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
    PrefsState& s = State();
    if (s.db) Close();
    s.folder = folder;
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        Debug::LogError("Prefs: cannot create the folder '" + folder.string() + "' (" +
                        (ec ? ec.message() : std::string("not a folder")) +
                        "); keeping preferences in memory only");
        return false;
    }
    OpenJournal();
    const fs::path file = File();
    auto error = OpenFile(file, &s.db, s.values);
    if (!error) return true;

    if (!error->damaged) {
        Debug::LogError("Prefs: cannot open '" + file.string() + "' (" + error->reason +
                        "); keeping preferences in memory only");
        return false;
    }
    auto moved = MoveAside(file);
    if (!moved) {
        Debug::LogError("Prefs: '" + file.string() + "' is unusable (" + error->reason +
                        ") and cannot be moved aside; keeping preferences in memory only");
        return false;
    }
    Debug::LogError("Prefs: '" + file.string() + "' is unusable (" + error->reason +
                    "); moved it to '" + moved->string() + "' and starting from defaults");
    auto retry = OpenFile(file, &s.db, s.values);
    if (!retry) return true;
    Debug::LogError("Prefs: cannot create '" + file.string() + "' (" + retry->reason +
                    "); keeping preferences in memory only");
    return false;
}

void Prefs::Close() {
    PrefsState& s = State();
    if (!s.db) return;
    Save();
    CloseDb(s);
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

bool Prefs::Save() {
    PrefsState& s = State();
    if (!s.db) {
        // Memory only: nothing to write, and nothing to keep pending for a file opened later
        // (Open replaces the values with the file's).
        s.dirty.clear();
        s.clearAll = false;
        return false;
    }
    if (s.dirty.empty() && !s.clearAll) return true;
    const bool journal = TheJournal().fd >= 0;
    if (journal) JournalBegin(s);
    std::string error;
    const bool ok = WritePending(s, &error);
    if (journal) JournalWrite({{ok ? "done" : "failed", TheJournal().seq}});
    if (!ok) {
        Debug::LogError("Prefs: cannot save to '" + File().string() + "' (" + error +
                        "); the changes stay in memory and are retried on the next save");
        return false;
    }
    s.dirty.clear();
    s.clearAll = false;
    return true;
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

void Prefs::Reset() {
    PrefsState& s = State();
    CloseDb(s);
    s = PrefsState{};
}

}  // namespace eng
