// Resources under its limits: files beyond the size for their kind, a picture declaring more than
// 4096x4096, a document nested too deep and a read failing with an I/O error are each one error
// naming the file and the limit, and a null asset; nothing is read whole or thrown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/asset_limits.h"
#include "engine/resources/resources.h"

namespace fs = std::filesystem;
using eng::Resources;

namespace {

// Runs the static resource loaders on files written to a temporary directory, and checks both what
// they return and which error lines they log. The fixture makes that directory the root and turns
// log capture on before each test, and the helpers build files just over or exactly at a limit.
// Loader state and capture are shared by the whole process, so both are reset around a test.
// Errors() empties the capture, so it is called after the loads it should count.
class ResourceLimitsTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        // The process id and the test name keep tests running at the same time in separate
        // directories.
        dir = fs::temp_directory_path() /
              ("fruitstack-limits-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an earlier run that had the same process id would otherwise show up in
        // this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Resources::Reset();
        Resources::SetRoots(dir);
        eng::Debug::SetCapture(true);
    }
    void TearDown() override {
        Resources::Reset();
        eng::Debug::SetCapture(false);
        fs::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& bytes) {
        // Names may hold folders, as in "ui/wide.png", and an ofstream does not create them.
        fs::create_directories((dir / name).parent_path());
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before Sparse resizes it or a loader opens it.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    /// A file of `size` bytes that takes no room on disk.
    void Sparse(const std::string& name, uint64_t size, const std::string& head = "") {
        Write(name, head);
        // Growing the file keeps the head and fills the rest with zeros, so it still starts with
        // the signature of its kind.
        fs::resize_file(dir / name, size);
    }
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (auto& l : eng::Debug::TakeCaptured())
            if (l.level == eng::LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

// Builds a signature, the IHDR length and type, both sides, then 17 zero bytes: 9 for the other
// header fields and the checksum, 8 to spare. With no pixel data, 41 bytes can declare a picture
// of any size.
std::string Png(uint32_t w, uint32_t h) {
    std::string b = "\x89PNG\r\n\x1a\n";
    b += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG numbers go high byte first: 4097 is 0x1001, written as 00 00 10 01.
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(char((v >> s) & 0xff));
    return b + std::string(17, '\0');
}

std::string Nested(size_t depth) {
    return std::string(depth, '[') + "1" + std::string(depth, ']');
}

}  // namespace

TEST_F(ResourceLimitsTest, EachKindIsRefusedPastItsLimitWithTheFileNamed) {
    // The explicit length keeps the zero bytes; without it the string would end after "RIFF".
    const std::string riff = std::string("RIFF\0\0\0\0WAVE", 12);
    Sparse("big.json", 6ull << 30, "{");                          // a 6 GB sparse file
    Sparse("NewLevel/Level9.json", eng::kMaxTextBytes + 1, "{");  // read as text
    Sparse("sounds/long.wav", eng::kMaxAudioBytes + 1, riff);
    Sparse("fonts/huge.ttf", eng::kMaxFontBytes + 1, std::string("\0\1\0\0", 4));
    Sparse("ui/heavy.png", eng::kMaxPictureBytes + 1, Png(16, 16));
    Write("ui/wide.png", Png(16384, 16384));
    Write("ui/tall.png", Png(1, eng::kMaxPictureSide + 1));
    Write("deep.json", Nested(100000));
    // The enclosing object adds a level to the arrays. The file is loaded as text below, yet the
    // depth limit is expected to hold for it too.
    Write("NewLevel/Level8.json", "{\"kinds\": " + Nested(eng::kMaxJsonDepth + 1) + "}");
    struct Case {
        const char* what;
        bool loaded;
        std::string file, reason;
    };
    // The loads run inside this initializer, and a braced list is evaluated in order, so the error
    // at index i belongs to case i.
    const Case cases[] = {
        {"json", bool(Resources::LoadJson("big")), "big.json",
         "is 6442450944 bytes, over the 8 MB limit for a JSON document"},
        {"text", bool(Resources::LoadText("NewLevel/Level9")), "NewLevel/Level9.json",
         "is 4194305 bytes, over the 4 MB limit for a text file"},
        {"audio", bool(Resources::LoadAudioClip("sounds/long")), "sounds/long.wav",
         "over the 32 MB limit for a sound"},
        {"font", bool(Resources::LoadFont("fonts/huge")), "fonts/huge.ttf",
         "over the 32 MB limit for a font"},
        {"picture file", bool(Resources::LoadSprite("ui/heavy")), "ui/heavy.png",
         "over the 32 MB limit for a picture"},
        {"picture size", bool(Resources::LoadSprite("ui/wide")), "ui/wide.png",
         "a picture of 16384x16384, over the 4096x4096 limit"},
        {"picture height", bool(Resources::LoadSprite("ui/tall")), "ui/tall.png",
         "a picture of 1x4097, over the 4096x4096 limit"},
        {"deep json", bool(Resources::LoadJson("deep")), "deep.json", "nested deeper than 64"},
        {"deep level text", bool(Resources::LoadText("NewLevel/Level8")), "NewLevel/Level8.json",
         "nested deeper than 64"},
    };
    auto errors = Errors();
    // Stops the test on a missing or extra error, which would shift the pairing or make the loop
    // index past the end.
    ASSERT_EQ(errors.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_FALSE(cases[i].loaded);
        EXPECT_NE(errors[i].find((dir / cases[i].file).string()), std::string::npos) << errors[i];
        EXPECT_NE(errors[i].find(cases[i].reason), std::string::npos) << errors[i];
    }
}

TEST_F(ResourceLimitsTest, ValuesAtTheLimitsStillLoad) {
    Write("ui/square.png", Png(eng::kMaxPictureSide, eng::kMaxPictureSide));
    Write("at_depth.json", Nested(eng::kMaxJsonDepth));
    Write("notes.txt", Nested(1000));  // plain text is not JSON: no depth limit
    auto sprite = Resources::LoadSprite("ui/square");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, eng::kMaxPictureSide);
    EXPECT_TRUE(Resources::LoadJson("at_depth"));
    EXPECT_TRUE(Resources::LoadText("notes"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ResourceLimitsTest, AReadFailingWithAnIoErrorIsAFailedLoadReportedOnce) {
    // Reading /proc/self/mem from offset 0 fails with EIO: the stream throws std::ios_failure.
    std::error_code ec;
    // With the error code, a symlink that cannot be made leads to the skip below instead of an
    // exception.
    fs::create_symlink("/proc/self/mem", dir / "eio.json", ec);
    if (ec || !fs::is_regular_file(dir / "eio.json")) GTEST_SKIP() << "no /proc/self/mem";
    // Six failed loads in all, from which one error for JSON and one for text are expected, in the
    // order of the first round.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Resources::LoadJson("eio"));
        EXPECT_FALSE(Resources::LoadText("eio"));
    }
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);  // once per kind, however often it is asked for
    EXPECT_NE(errors[0].find("cannot load JSON document 'eio'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("read error"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("cannot load text 'eio'"), std::string::npos) << errors[1];
    // A new root set says it again.
    Resources::SetRoots(dir);
    EXPECT_FALSE(Resources::LoadJson("eio"));
    EXPECT_EQ(Errors().size(), 1u);
}
