// The assets the game ships (the source tree's assets/ folder) load through Resources: tile
// pictures of every card skin and kind, backgrounds, key UI pictures, every sound clip and
// voice line by name, the music tracks and the UI font.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace fs = std::filesystem;
using eng::Resources;

namespace {

// Used as an exclusive limit, since skins count from 0. Kinds count from 1, so their loop includes
// kKinds.
constexpr int kCardSkins = 6;  // card skins 0..5 have pictures
constexpr int kKinds = 20;     // tile kinds 1..20

/// Every clip field of the sound manager, then the voice lines.
const std::vector<std::string> kClips = {
    "click1",       "click2",       "click3",     "block_click", "blockMoveFinish",
    "blockCash",    "blockClear",   "free_block", "game_over",   "gold",
    "horeo",        "no_more_move", "phaogiay",   "sfx_popup",   "sfx_wind",
    "showBoard",    "win",          "showView",   "hideView",    "winstarPop",
    "notification", "reward",       "spin",       "voice_1",     "voice_2",
    "voice_3",      "voice_4",      "voice_5",
};

// Runs against the real assets with no overlay, so a file missing from the source tree cannot be
// covered by another root. The log is captured during each test and judged in TearDown.
class ShippedAssetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::Reset();
        Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS);
        eng::Debug::SetCapture(true);
    }
    // This adds a check to each test: an error logged along the way fails it even when its own
    // expectations hold. Tests here must therefore avoid loads that are meant to fail.
    void TearDown() override {
        // Nothing the game ships may log an error when loaded.
        for (auto& l : eng::Debug::TakeCaptured())
            EXPECT_NE(l.level, eng::LogLevel::Error) << l.text;
        Resources::Reset();
        eng::Debug::SetCapture(false);
    }
};

TEST_F(ShippedAssetsTest, EveryTilePictureIs128PixelsSquare) {
    for (int skin = 0; skin < kCardSkins; ++skin) {
        // 6 skins × 20 kinds = 120 pictures; skin 2 with kind 7 is "Skin/2/fruits/7".
        for (int kind = 1; kind <= kKinds; ++kind) {
            std::string path = "Skin/" + std::to_string(skin) + "/fruits/" + std::to_string(kind);
            auto s = Resources::LoadSprite(path);
            // A missing picture ends the test here, since s is dereferenced next; a wrong size is
            // reported and the loop goes on.
            ASSERT_TRUE(s) << path;
            EXPECT_EQ(s->width, 128) << path;
            EXPECT_EQ(s->height, 128) << path;
            EXPECT_EQ(s->file.extension(), ".png") << path;
        }
    }
    // One past the last kind has no picture: the kinds are exactly 1..20.
    EXPECT_TRUE(Resources::FindFile("Skin/0/fruits/21", {".png"}).empty());
    // Kind 0 is absent too. Both probes use FindFile because it does not log, while a failed
    // LoadSprite would log an error and fail the test in TearDown.
    EXPECT_TRUE(Resources::FindFile("Skin/0/fruits/0", {".png"}).empty());
}

TEST_F(ShippedAssetsTest, EverySkinHasAPortraitBackground) {
    for (int skin = 0; skin < kCardSkins; ++skin) {
        std::string path = "Skin/" + std::to_string(skin) + "/bg/background";
        auto s = Resources::LoadSprite(path);
        ASSERT_TRUE(s) << path;
        // 1080 × 1920 is a 9:16 portrait picture; both sides are checked exactly, not just the
        // ratio.
        EXPECT_EQ(s->width, 1080) << path;
        EXPECT_EQ(s->height, 1920) << path;
    }
}

TEST_F(ShippedAssetsTest, KeyUiPicturesHaveTheirSizes) {
    struct Case {
        const char* path;
        int width, height;
    };
    // Sizes must match to the pixel, so a picture redrawn at another size needs its row changed as
    // well.
    const Case cases[] = {
        {"ui/tray_bg", 860, 150},        {"ui/icon_undo", 128, 128},
        {"ui/icon_suggest", 128, 128},   {"ui/icon_shuffle", 128, 128},
        {"ui/star_on", 92, 92},          {"ui/star_dark", 92, 92},
        {"ui/hand", 128, 128},           {"ui/hand2", 128, 128},
        {"ui/wheel", 640, 640},          {"ui/wheel_pointer", 96, 128},
        {"ui/tile_shadow", 128, 128},    {"ui/panel_popup", 512, 512},
        {"ui/btn_wide_green", 360, 140}, {"ui/btn_round_blue", 160, 160},
    };
    for (const Case& c : cases) {
        auto s = Resources::LoadSprite(c.path);
        ASSERT_TRUE(s) << c.path;
        EXPECT_EQ(s->width, c.width) << c.path;
        EXPECT_EQ(s->height, c.height) << c.path;
    }
}

TEST_F(ShippedAssetsTest, EverySoundClipLoadsByNameWithALength) {
    for (const std::string& name : kClips) {
        auto clip = Resources::LoadAudioClip("sounds/" + name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->file.extension(), ".wav") << name;
        // The lower limit also catches a clip whose length came back as 0.
        EXPECT_GT(clip->length, 0.01f) << name;
        EXPECT_LT(clip->length, 3.0f) << name;
        EXPECT_EQ(clip->channels, 1) << name;
        // Either rate will do, and clips may differ from each other; the mono check above allows
        // no such choice.
        EXPECT_TRUE(clip->frequency == 22050 || clip->frequency == 44100) << name;
    }
}

TEST_F(ShippedAssetsTest, SoundsFolderHoldsExactlyTheClips) {
    std::vector<std::string> names;
    for (auto& clip : Resources::LoadAllAudioClips("sounds")) names.push_back(clip->name);
    // kClips is not in alphabetical order, so a copy is sorted for the comparison. Comparing whole
    // lists finds a stray file in the folder as well as a missing one, so a new sound needs an
    // entry in kClips.
    std::vector<std::string> expected = kClips;
    std::sort(expected.begin(), expected.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
}

TEST_F(ShippedAssetsTest, MusicTracksLastAtLeastAMinute) {
    for (const char* path : {"music/bg_1", "music/bg_2"}) {
        auto clip = Resources::LoadAudioClip(path);
        ASSERT_TRUE(clip) << path;
        EXPECT_EQ(clip->file.extension(), ".ogg") << path;
        EXPECT_GE(clip->length, 60.0f) << path;
        EXPECT_EQ(clip->frequency, 44100) << path;
        // Keeps the tracks small: 60 s of uncompressed 16-bit mono at 44100 Hz would already take
        // 5,292,000 bytes.
        EXPECT_LT(fs::file_size(clip->file), 1'500'000u) << path;
    }
}

TEST_F(ShippedAssetsTest, UiFontLoads) {
    for (const char* path : {"fonts/Comfortaa-Bold", "fonts/Comfortaa-Regular"}) {
        auto font = Resources::LoadFont(path);
        ASSERT_TRUE(font) << path;
        EXPECT_EQ(font->file.extension(), ".ttf");
        // Loading alone would accept a tiny stub that still counts as a font; the size floor does
        // not.
        EXPECT_GT(fs::file_size(font->file), 10'000u) << path;
    }
}

}  // namespace
