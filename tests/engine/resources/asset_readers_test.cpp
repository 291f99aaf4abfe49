// Header readers: PNG size, WAV and Ogg lengths, and the reasons given for files that are not
// what their extension says.
#include "engine/resources/asset_readers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The tests read from three folders below this one: base, overlay and broken. The root itself
// comes from a macro that must be defined when the tests are compiled.
const fs::path kFixtures = fs::path(FRUITSTACK_TEST_FIXTURES) / "resources";

struct PngCase {
    const char* file;
    int width, height;
};

}  // namespace

TEST(AssetReaders, PngSizeComesFromTheHeader) {
    const PngCase cases[] = {
        {"base/Skin/0/fruits/0.png", 2, 3},
        {"base/Skin/0/fruits/10.png", 1, 1},
        {"overlay/Skin/0/fruits/1.png", 8, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The size is written through the pointer, so a new struct per file keeps the numbers of
        // the previous case from passing for this one.
        eng::PngInfo info;
        EXPECT_EQ(eng::ReadPngInfo(kFixtures / c.file, &info), "");
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
    }
}

TEST(AssetReaders, WavLengthFromFormatAndDataChunks) {
    eng::AudioInfo info;
    // 800 frames at 8 kHz, after an odd-sized chunk that needs its pad byte skipped.
    ASSERT_EQ(eng::ReadWavInfo(kFixtures / "base/sounds/beep.wav", &info), "");
    // 800 frames / 8000 frames per second = 0.1 s.
    EXPECT_FLOAT_EQ(info.length, 0.1f);
    EXPECT_EQ(info.frequency, 8000);
    EXPECT_EQ(info.channels, 1);
}

TEST(AssetReaders, WavDataSizeBeyondTheFileIsClamped) {
    // A recorder's placeholder size: 0xFFFFFFFF, with 1600 bytes (0.05 s at 16 kHz mono 16-bit).
    std::string bytes = "RIFF\xff\xff\xff\xffWAVEfmt ";
    // WAV numbers are little-endian, so the low byte goes first whatever the host's order: 16000 =
    // 0x3E80 becomes 80 3E 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        bytes.push_back(char(v & 0xff));
        bytes.push_back(char(v >> 8));
    };
    // The 16 bytes of the format chunk in their fixed order: format 1 (PCM), 1 channel, 16000
    // frames per second, 16000 × 2 = 32000 bytes per second, 2 bytes per frame, 16 bits per
    // sample.
    u32(16);
    u16(1);
    u16(1);
    u32(16000);
    u32(32000);
    u16(2);
    u16(16);
    bytes += "data";
    u32(0xffffffffu);
    bytes += std::string(1600, '\0');
    // The process id in the name keeps test processes running side by side from writing the same
    // file.
    const fs::path file =
        fs::path(::testing::TempDir()) / ("streamed_" + std::to_string(getpid()) + ".wav");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    std::ofstream(file, std::ios::binary) << bytes;

    eng::AudioInfo info;
    EXPECT_EQ(eng::ReadWavInfo(file, &info), "");
    // Clamped to the file, 1600 / 32000 = 0.05 s; taking the header at its word would give about
    // 134218 s.
    EXPECT_FLOAT_EQ(info.length, 0.05f);
    fs::remove(file);
}

TEST(AssetReaders, OggVorbisLengthFromTheLastGranulePosition) {
    eng::AudioInfo info;
    ASSERT_EQ(eng::ReadOggInfo(kFixtures / "base/sounds/tone.ogg", &info), "");
    // A Vorbis granule position counts frames, not single samples, so 2 s at 22050 Hz ends at
    // 44100 and the two channels do not double it.
    EXPECT_FLOAT_EQ(info.length, 2.0f);
    EXPECT_EQ(info.frequency, 22050);
    EXPECT_EQ(info.channels, 2);
}

TEST(AssetReaders, FilesThatAreNotWhatTheySayGiveAReason) {
    struct Case {
        const char* file;
        // A plain function pointer lets one table hold readers that fill different structs; the
        // lambdas below convert to it because they capture nothing.
        std::string (*read)(const fs::path&);
        const char* reason;
    };
    auto png = [](const fs::path& f) {
        eng::PngInfo i;
        return eng::ReadPngInfo(f, &i);
    };
    auto wav = [](const fs::path& f) {
        eng::AudioInfo i;
        return eng::ReadWavInfo(f, &i);
    };
    auto ogg = [](const fs::path& f) {
        eng::AudioInfo i;
        return eng::ReadOggInfo(f, &i);
    };
    // Reasons are compared whole, so rewording one in a reader breaks its row. A missing file and
    // a folder share the same reason.
    const Case cases[] = {
        {"broken/not_png.png", png, "not a PNG (bad signature)"},
        {"broken/no_ihdr.png", png, "not a PNG (no IHDR header)"},
        {"broken/not_riff.wav", wav, "not a WAV (no RIFF/WAVE header)"},
        {"broken/no_data.wav", wav, "WAV without a data chunk"},
        {"broken/not_ogg.ogg", ogg, "not an Ogg file (no OggS page)"},
        {"broken/missing.png", png, "not a regular file"},
        {"broken", png, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.read(kFixtures / c.file), c.reason);
    }
}
