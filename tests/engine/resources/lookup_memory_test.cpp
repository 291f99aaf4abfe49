// Resources remember where a path was found: a cached asset comes back without a look at the
// disk, and files that come, change or go between the roots are seen after the next scene load
// (`UnloadUnusedAssets`) or a change of roots, never through a stale answer after that.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace fs = std::filesystem;
using eng::Resources;

namespace {

const fs::path kFixtures = fs::path(FRUITSTACK_TEST_FIXTURES) / "resources";
// Two pictures of known size to copy around: 2 × 3 and 8 × 2 pixels.
const fs::path kSmall = kFixtures / "base/Skin/0/fruits/0.png";
const fs::path kWide = kFixtures / "overlay/Skin/0/fruits/1.png";

/// Roots in a folder of this test process's own, whose files the tests add and remove.
class LookupMemoryTest : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() /
                   ("fruitstack-lookup-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path base = dir / "base";
    fs::path overlay = dir / "overlay";

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(base / "pics");
        fs::create_directories(overlay / "pics");
        Resources::Reset();
        Resources::SetRoots(base, overlay);
        eng::Debug::SetCapture(true);
    }
    void TearDown() override {
        Resources::Reset();
        eng::Debug::SetCapture(false);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void Put(const fs::path& from, const fs::path& to) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    }
    /// The error lines logged since the last call.
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (auto& l : eng::Debug::TakeCaptured())
            if (l.level == eng::LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

}  // namespace

TEST_F(LookupMemoryTest, ACachedSpriteComesBackWithoutTheFileSystem) {
    Put(kSmall, base / "pics/a.png");
    auto held = Resources::LoadSprite("pics/a");
    ASSERT_TRUE(held);
    fs::remove(base / "pics/a.png");
    // Within the scene the asset stands, however the path is spelt, and "is there" says yes.
    EXPECT_EQ(Resources::LoadSprite("pics/a"), held);
    EXPECT_EQ(Resources::LoadSprite("./pics//a"), held);
    EXPECT_EQ(Resources::FindFile("pics/a", {".png"}), base / "pics/a.png");
    EXPECT_TRUE(Errors().empty());
    // The next scene load looks again, even for an asset still held, and finds it gone.
    Resources::UnloadUnusedAssets();
    EXPECT_FALSE(Resources::LoadSprite("pics/a"));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot find sprite 'pics/a'"), std::string::npos) << errors[0];
    EXPECT_TRUE(Resources::FindFile("pics/a", {".png"}).empty());
}

TEST_F(LookupMemoryTest, AFileLaidOverTheBaseIsSeenAfterTheNextSceneLoad) {
    Put(kSmall, base / "pics/a.png");
    auto fromBase = Resources::LoadSprite("pics/a");
    ASSERT_TRUE(fromBase);
    Put(kWide, overlay / "pics/a.png");
    EXPECT_EQ(Resources::LoadSprite("pics/a"), fromBase);  // the answer of this scene
    Resources::UnloadUnusedAssets();
    auto fromOverlay = Resources::LoadSprite("pics/a");
    ASSERT_TRUE(fromOverlay);
    EXPECT_EQ(fromOverlay->file, overlay / "pics/a.png");
    EXPECT_EQ(fromOverlay->width, 8);
    EXPECT_EQ(fromBase->width, 2);  // the holder's copy is untouched
    // Taken away again, the base file answers once more; so it does after new roots at once.
    fs::remove(overlay / "pics/a.png");
    Resources::SetRoots(base, overlay);
    auto again = Resources::LoadSprite("pics/a");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->file, base / "pics/a.png");
}

TEST_F(LookupMemoryTest, AFileChangedBetweenScenesIsReadAgainOnceNobodyHoldsIt) {
    Put(kSmall, base / "pics/a.png");
    EXPECT_EQ(Resources::LoadSprite("pics/a")->width, 2);
    Put(kWide, base / "pics/a.png");
    Resources::UnloadUnusedAssets();
    auto changed = Resources::LoadSprite("pics/a");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->width, 8);
    EXPECT_EQ(changed->height, 2);
}

TEST_F(LookupMemoryTest, AMissingFileIsLookedForAgainEachTime) {
    EXPECT_TRUE(Resources::FindFile("pics/b", {".png"}).empty());
    EXPECT_FALSE(Resources::LoadSprite("pics/b"));
    EXPECT_EQ(Errors().size(), 1u);
    Put(kSmall, base / "pics/b.png");  // no scene load in between
    EXPECT_EQ(Resources::FindFile("pics/b", {".png"}), base / "pics/b.png");
    auto b = Resources::LoadSprite("pics/b");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 2);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LookupMemoryTest, WhatWasFoundForOneTypeDoesNotAnswerForAnother) {
    // "pics/c" is a picture and a text file; each type finds its own, however they are asked.
    Put(kSmall, base / "pics/c.png");
    { std::ofstream(base / "pics/c.txt") << "words"; }
    struct Case {
        std::initializer_list<std::string_view> extensions;
        fs::path file;
    };
    const Case cases[] = {
        {{".png"}, base / "pics/c.png"},
        {{".txt"}, base / "pics/c.txt"},
        {{".json"}, {}},
        {{".txt", ".json"}, base / "pics/c.txt"},
    };
    for (int round = 0; round < 2; ++round) {  // the second round answers from memory
        for (const auto& c : cases) {
            SCOPED_TRACE(round);
            EXPECT_EQ(Resources::FindFile("pics/c", c.extensions), c.file);
        }
        ASSERT_TRUE(Resources::LoadSprite("pics/c"));
        EXPECT_EQ(Resources::LoadSprite("pics/c")->width, 2);
        ASSERT_TRUE(Resources::LoadText("pics/c"));
        EXPECT_EQ(*Resources::LoadText("pics/c"), "words");
        EXPECT_FALSE(Resources::LoadJson("pics/c"));
    }
    // What is remembered never lets a path through that would be refused.
    Errors();
    EXPECT_FALSE(Resources::LoadText(std::string_view("pics/c\0", 7)));
    EXPECT_FALSE(Resources::LoadSprite("pics/../pics/c"));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("NUL in path"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'..' in path"), std::string::npos) << errors[1];
}
