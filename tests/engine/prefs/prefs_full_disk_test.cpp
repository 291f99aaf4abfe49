// Preference store on a full disk: saves that fail keep every change and write them all once
// space returns, the write-ahead journal is kept small, and the game is told once. The disk is
// modelled by a SQLite file system that wraps the real one and refuses to grow files past a
// budget of free bytes (the error SQLite returns for ENOSPC); a second case fills a real file
// system's limit through RLIMIT_FSIZE in a child process.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"

namespace fs = std::filesystem;
using eng::Prefs;
using eng::PrefsTrouble;
using prefs_test::CaseFolder;
using prefs_test::Errors;
using prefs_test::ReadAll;
using prefs_test::ReportFromChild;

namespace {

// ---- a disk with a budget of free bytes --------------------------------------------------------

constexpr long long kUnlimited = LLONG_MAX / 4;
std::atomic<long long> g_freeBytes{kUnlimited};

struct DiskFile {
    sqlite3_file base;
    sqlite3_file* real;  // the wrapped file, allocated right after this struct
    const char* name;    // SQLite keeps it until the file is closed
};

sqlite3_vfs* RealVfs() {
    static sqlite3_vfs* unix = sqlite3_vfs_find("unix");
    return unix;
}

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<DiskFile*>(f)->real;
}

sqlite3_int64 SizeOf(sqlite3_file* real) {
    sqlite3_int64 size = 0;
    return real->pMethods->xFileSize(real, &size) == SQLITE_OK ? size : 0;
}

int DiskClose(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int DiskRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), p, n, off);
}
int DiskWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    // Overwriting blocks a file already has costs nothing; growing it takes free space.
    const long long growth = std::max<long long>(0, off + n - SizeOf(Real(f)));
    long long free = g_freeBytes.load();
    if (growth > free) return SQLITE_FULL;
    g_freeBytes -= growth;
    return Real(f)->pMethods->xWrite(Real(f), p, n, off);
}
int DiskTruncate(sqlite3_file* f, sqlite3_int64 size) {
    const sqlite3_int64 before = SizeOf(Real(f));
    const int rc = Real(f)->pMethods->xTruncate(Real(f), size);
    if (rc == SQLITE_OK && size < before) g_freeBytes += before - size;
    return rc;
}
int DiskSync(sqlite3_file*, int) {
    return SQLITE_OK;  // this disk never loses power: the tests need no flushes
}
int DiskFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int DiskLock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int DiskUnlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int DiskCheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int DiskFileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int DiskSectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DiskDeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int DiskShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    // The -shm beside the file grows by 32 kB regions; SQLite's own file system reports a
    // region it cannot allocate this way.
    const char* name = reinterpret_cast<DiskFile*>(f)->name;
    struct stat st {};
    const long long have =
        name && ::stat((std::string(name) + "-shm").c_str(), &st) == 0 ? st.st_size : 0;
    const long long growth = std::max<long long>(0, (long long)(page + 1) * size - have);
    if (extend && growth > 0) {
        if (growth > g_freeBytes.load()) return SQLITE_IOERR_SHMSIZE;
        g_freeBytes -= growth;
    }
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int DiskShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void DiskShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int DiskShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int DiskFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), off, n, out);
}
int DiskUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), off, p);
}

const sqlite3_io_methods kDiskMethods = {
    3,
    DiskClose,
    DiskRead,
    DiskWrite,
    DiskTruncate,
    DiskSync,
    DiskFileSize,
    DiskLock,
    DiskUnlock,
    DiskCheckReservedLock,
    DiskFileControl,
    DiskSectorSize,
    DiskDeviceCharacteristics,
    DiskShmMap,
    DiskShmLock,
    DiskShmBarrier,
    DiskShmUnmap,
    DiskFetch,
    DiskUnfetch,
};

int DiskOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<DiskFile*>(f);
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->name = name;
    const int rc = RealVfs()->xOpen(RealVfs(), name, file->real, flags, outFlags);
    if (file->real->pMethods) file->base.pMethods = &kDiskMethods;
    return rc;
}
int DiskDelete(sqlite3_vfs*, const char* name, int syncDir) {
    struct stat st {};
    const long long size = ::stat(name, &st) == 0 ? st.st_size : 0;
    const int rc = RealVfs()->xDelete(RealVfs(), name, syncDir);
    if (rc == SQLITE_OK) g_freeBytes += size;
    return rc;
}
int DiskAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return RealVfs()->xAccess(RealVfs(), name, flags, out);
}
int DiskFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return RealVfs()->xFullPathname(RealVfs(), name, n, out);
}
void* DiskDlOpen(sqlite3_vfs*, const char* name) {
    return RealVfs()->xDlOpen(RealVfs(), name);
}
void DiskDlError(sqlite3_vfs*, int n, char* out) {
    RealVfs()->xDlError(RealVfs(), n, out);
}
void (*DiskDlSym(sqlite3_vfs*, void* lib, const char* sym))(void) {
    return RealVfs()->xDlSym(RealVfs(), lib, sym);
}
void DiskDlClose(sqlite3_vfs*, void* lib) {
    RealVfs()->xDlClose(RealVfs(), lib);
}
int DiskRandomness(sqlite3_vfs*, int n, char* out) {
    return RealVfs()->xRandomness(RealVfs(), n, out);
}
int DiskSleep(sqlite3_vfs*, int us) {
    return RealVfs()->xSleep(RealVfs(), us);
}
int DiskCurrentTime(sqlite3_vfs*, double* out) {
    return RealVfs()->xCurrentTime(RealVfs(), out);
}
int DiskGetLastError(sqlite3_vfs*, int n, char* out) {
    return RealVfs()->xGetLastError(RealVfs(), n, out);
}
int DiskCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return RealVfs()->xCurrentTimeInt64(RealVfs(), out);
}

sqlite3_vfs& DiskVfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs v{};
        v.iVersion = 2;
        v.szOsFile = int(sizeof(DiskFile)) + RealVfs()->szOsFile;
        v.mxPathname = RealVfs()->mxPathname;
        v.zName = "limited-disk";
        v.xOpen = DiskOpen;
        v.xDelete = DiskDelete;
        v.xAccess = DiskAccess;
        v.xFullPathname = DiskFullPathname;
        v.xDlOpen = DiskDlOpen;
        v.xDlError = DiskDlError;
        v.xDlSym = DiskDlSym;
        v.xDlClose = DiskDlClose;
        v.xRandomness = DiskRandomness;
        v.xSleep = DiskSleep;
        v.xCurrentTime = DiskCurrentTime;
        v.xGetLastError = DiskGetLastError;
        v.xCurrentTimeInt64 = DiskCurrentTimeInt64;
        return v;
    }();
    return vfs;
}

/// The store's folder on the limited disk, which is SQLite's default file system meanwhile.
class PrefsFullDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        Prefs::Reset();
        eng::Debug::SetCapture(true);
        g_freeBytes = kUnlimited;
        ASSERT_EQ(sqlite3_vfs_register(&DiskVfs(), 1), SQLITE_OK);
        dir_ = CaseFolder("prefs_full_disk");
        fs::remove_all(dir_);
    }
    void TearDown() override {
        Prefs::Reset();
        sqlite3_vfs_unregister(&DiskVfs());
        g_freeBytes = kUnlimited;
        eng::Debug::SetCapture(false);
        fs::remove_all(dir_);
    }

    fs::path File() const { return dir_ / "prefs.sqlite"; }
    fs::path Wal() const { return dir_ / "prefs.sqlite-wal"; }

    /// A store holding coin = 250 and gem = 4, closed and opened again (so its write-ahead
    /// journal is empty: nothing a checkpoint could give back).
    void OpenSeededStore() {
        ASSERT_TRUE(Prefs::Open(dir_));
        Prefs::SetInt("coin", 250);
        Prefs::SetInt("gem", 4);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(dir_));
    }

    fs::path dir_;
};

/// The stored value of `key` as text, read through a connection of its own.
std::optional<std::string> Stored(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

struct TroubleLog {
    std::vector<PrefsTrouble> calls;
    void Listen() {
        Prefs::SetTroubleListener([this](PrefsTrouble t) { calls.push_back(t); });
    }
};

}  // namespace

TEST_F(PrefsFullDisk, EveryUnsavedChangeIsKeptAndWrittenOnceSpaceReturns) {
    OpenSeededStore();
    TroubleLog told;
    told.Listen();
    g_freeBytes = 0;

    // Several saves fail, each with other changes: a set, a new key, a deletion.
    Prefs::Update(1.0);
    Prefs::SetInt("coin", 240);
    EXPECT_FALSE(Prefs::Save());
    Prefs::SetString("levelStar", "3,3,2");
    EXPECT_FALSE(Prefs::Save());
    Prefs::DeleteKey("gem");
    EXPECT_FALSE(Prefs::Save());
    EXPECT_TRUE(Prefs::HasPendingChanges());
    EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::SaveFailed);
    EXPECT_EQ(told.calls, std::vector<PrefsTrouble>{PrefsTrouble::SaveFailed});
    EXPECT_EQ(Errors().size(), 1u) << "a failure is logged once, not at every retry";
    // Play reads its own values all along.
    EXPECT_EQ(Prefs::GetInt("coin"), 240);
    EXPECT_FALSE(Prefs::HasKey("gem"));
    // Retries meanwhile fail too, and the file still holds what was last saved.
    Prefs::Update(1.3);
    Prefs::Update(1.6);
    EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::SaveFailed);
    EXPECT_EQ(told.calls.size(), 1u);
    EXPECT_EQ(Stored(File(), "coin"), "250");

    // Space returns: the next retry writes every change at once, without a new save.
    g_freeBytes = kUnlimited;
    Prefs::Update(1.9);
    EXPECT_FALSE(Prefs::HasPendingChanges());
    EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::None);
    EXPECT_EQ(Stored(File(), "coin"), "240");
    EXPECT_EQ(Stored(File(), "levelStar"), "3,3,2");
    EXPECT_FALSE(Stored(File(), "gem"));

    // A second full disk later in the session is a new trouble, told again.
    Prefs::Close();  // empties the journal, so nothing can be given back
    ASSERT_TRUE(Prefs::Open(dir_));
    g_freeBytes = 0;
    Prefs::SetInt("coin", 230);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(told.calls,
              (std::vector<PrefsTrouble>{PrefsTrouble::SaveFailed, PrefsTrouble::SaveFailed}));

    // What was written is there after a restart.
    g_freeBytes = kUnlimited;
    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("coin"), 240);
    EXPECT_EQ(Prefs::GetString("levelStar"), "3,3,2");
    EXPECT_FALSE(Prefs::HasKey("gem"));
}

TEST_F(PrefsFullDisk, AStartWithTooLittleSpaceForTheJournalLeavesTheStoreAsItIs) {
    OpenSeededStore();
    Prefs::Reset();  // a clean end: no -wal or -shm left, so the next start must make them
    const std::string before = ReadAll(File());
    g_freeBytes = 16 * 1024;  // less than the -shm's first region
    EXPECT_FALSE(Prefs::Open(dir_));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'" + File().string() + "'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("memory only"), std::string::npos) << errors[0];
    Prefs::SetInt("coin", 1);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::Unavailable);
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    EXPECT_TRUE(ReadAll(File()) == before);

    // Space again at the next start: the player's values are there.
    g_freeBytes = kUnlimited;
    Prefs::Reset();
    ASSERT_TRUE(Prefs::Open(dir_));
    EXPECT_EQ(Prefs::GetInt("coin"), 250);
}

TEST_F(PrefsFullDisk, ASaveThatFindsTheDiskFullGivesBackTheJournalsSpaceAndSucceeds) {
    ASSERT_TRUE(Prefs::Open(dir_));
    Prefs::SetString("levelStar", std::string(3000, 's'));
    Prefs::Close();  // the file has its pages now
    ASSERT_TRUE(Prefs::Open(dir_));
    TroubleLog told;
    told.Listen();
    for (int i = 1; i <= 4; ++i) {
        Prefs::SetString("levelStar", std::string(size_t(3000 + i), 's'));
        ASSERT_TRUE(Prefs::Save());
    }
    ASSERT_GT(fs::file_size(Wal()), 8192u);
    // Not one byte free, but the journal holds pages the file already has room for.
    g_freeBytes = 0;
    Prefs::SetInt("coin", 7);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_FALSE(Prefs::HasPendingChanges());
    EXPECT_EQ(Prefs::Trouble(), PrefsTrouble::None);
    EXPECT_TRUE(told.calls.empty());
    EXPECT_EQ(Stored(File(), "coin"), "7");
    EXPECT_EQ(Stored(File(), "levelStar"), std::string(3004, 's'));
}

TEST_F(PrefsFullDisk, TheWriteAheadJournalStaysSmallOverThousandsOfSaves) {
    // The pattern of a long session: the coins and the piggy bank at every triple, the stars
    // record growing at each level won.
    ASSERT_TRUE(Prefs::Open(dir_));
    std::string stars;
    uintmax_t largest = 0;
    for (int i = 0; i < 2000; ++i) {
        Prefs::SetInt("coin", i);
        Prefs::SetInt("piggy", i * 3);
        if (i % 20 == 0) {
            stars += "3,";
            Prefs::SetString("levelStar", stars);
            Prefs::SetInt("CURR_LEVEL", i / 20 + 1);
        }
        ASSERT_TRUE(Prefs::Save());
        std::error_code ec;
        largest = std::max(largest, fs::file_size(Wal(), ec));
    }
    // The journal is folded into the file every 32 pages: 32 frames of 4 kB and one save's
    // pages on top (SQLite's default lets it reach 4 MB).
    EXPECT_LE(largest, 40u * (4096 + 24) + 32) << largest;
    EXPECT_EQ(Stored(File(), "coin"), "1999");
    EXPECT_EQ(Stored(File(), "levelStar"), stars);
}

TEST(PrefsFileSizeLimit, ASaveBeyondTheLimitStaysPendingAndIsWrittenOnceTheLimitGoes) {
    // A real file system refusing to grow the files (EFBIG, as a quota does), in a child so the
    // limit stays there.
    Prefs::Reset();
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("prefs_fsize_" + std::to_string(getpid()));
    fs::remove_all(dir);
    const std::string report =
        ReportFromChild([&] {
            std::string report;
            eng::Debug::SetCapture(true);
            signal(SIGXFSZ, SIG_IGN);
            if (Prefs::Open(dir)) {
                Prefs::SetInt("coin", 250);
                Prefs::Save();
                int told = 0;
                Prefs::SetTroubleListener([&](PrefsTrouble) { ++told; });
                rlimit lim{};
                getrlimit(RLIMIT_FSIZE, &lim);
                const rlim_t old = lim.rlim_cur;
                lim.rlim_cur = 1024;
                setrlimit(RLIMIT_FSIZE, &lim);
                Prefs::SetString("levelStar", std::string(5000, 's'));
                report += Prefs::Save() ? "saved " : "failed ";
                Prefs::SetInt("coin", 240);
                report += Prefs::Save() ? "saved " : "failed ";
                report += std::string(eng::PrefsTroubleName(Prefs::Trouble())) + " told " +
                          std::to_string(told) + " ";
                lim.rlim_cur = old;
                setrlimit(RLIMIT_FSIZE, &lim);
                Prefs::Update(1.0);
                report += Prefs::HasPendingChanges() ? "pending" : "written";
                report += std::string(" ") + eng::PrefsTroubleName(Prefs::Trouble());
            } else {
                report = "not opened";
            }
            return report;
        }).value_or("the child did not start");
    EXPECT_EQ(report, "failed failed save failed told 1 written none");

    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(Prefs::GetInt("coin"), 240);
    EXPECT_EQ(Prefs::GetString("levelStar"), std::string(5000, 's'));
    Prefs::Reset();
    fs::remove_all(dir);
}
