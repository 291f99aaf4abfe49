// Resources: lookup under the asset root and the overlay, the per-type loads and their caching,
// folder listings, refused paths and the errors logged for missing or bad files.
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;
using eng::Resources;

namespace {

// base and overlay are laid over each other by most tests here; broken is used as a root of its
// own by the tests for bad files.
const fs::path kFixtures = fs::path(FRUITSTACK_TEST_FIXTURES) / "resources";

// Resources and the log capture are static state shared by all tests in the process. Each test
// therefore starts from a reset with both roots set, and leaves no roots, cached assets or capture
// behind for the next one.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset comes first because it clears the roots too; after SetRoots it would leave the
        // lookups with nowhere to search.
        Resources::Reset();
        Resources::SetRoots(kFixtures / "base", kFixtures / "overlay");
        eng::Debug::SetCapture(true);
    }
    void TearDown() override {
        Resources::Reset();
        eng::Debug::SetCapture(false);
    }
    /// The error lines logged since the last call.
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        // Taking the lines empties the capture, so warnings picked up here are discarded. A test
        // that expects a warning has to call TakeCaptured itself.
        for (auto& l : eng::Debug::TakeCaptured())
            if (l.level == eng::LogLevel::Error) out.push_back(l.text);
        return out;
    }
    /// Exactly one error was logged, and it contains every fragment.
    static void ExpectOneError(std::initializer_list<std::string> fragments) {
        auto errors = Errors();
        // Guards errors[0] below. A failed ASSERT leaves this helper only, and the calling test
        // carries on.
        ASSERT_EQ(errors.size(), 1u);
        for (const auto& f : fragments)
            EXPECT_NE(errors[0].find(f), std::string::npos) << "'" << f << "' in " << errors[0];
    }
};

// Reduces sprites to their paths, so that one comparison checks both the contents and the order of
// a listing.
std::vector<std::string> Paths(const std::vector<std::shared_ptr<const eng::Sprite>>& v) {
    std::vector<std::string> out;
    for (auto& s : v) out.push_back(s->path);
    return out;
}

}  // namespace

// --- single loads ------------------------------------------------------------------------------

TEST_F(ResourcesTest, SpriteCarriesItsPathFileAndPixelSize) {
    auto s = Resources::LoadSprite("Skin/0/fruits/0");
    ASSERT_TRUE(s);
    // The path stays as it was asked for, without an extension, while file is the full name found
    // on disk.
    EXPECT_EQ(s->path, "Skin/0/fruits/0");
    EXPECT_EQ(s->file, kFixtures / "base/Skin/0/fruits/0.png");
    EXPECT_TRUE(s->file.is_absolute());
    EXPECT_EQ(s->width, 2);
    EXPECT_EQ(s->height, 3);
    EXPECT_EQ(s->pixelsPerUnit, 100.f);
    // 3 pixels / 100 pixels per unit = 0.03 units.
    EXPECT_FLOAT_EQ(s->worldHeight(), 0.03f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ResourcesTest, TheOverlayIsSearchedFirst) {
    auto over = Resources::LoadSprite("Skin/0/fruits/1");
    ASSERT_TRUE(over);
    EXPECT_EQ(over->file, kFixtures / "overlay/Skin/0/fruits/1.png");
    // Picture 1 exists in both roots, 8 pixels wide in the overlay and 4 in the base, so the width
    // tells which file was read.
    EXPECT_EQ(over->width, 8);
    // Without the overlay the base file is used.
    Resources::SetRoots(kFixtures / "base");
    auto base = Resources::LoadSprite("Skin/0/fruits/1");
    ASSERT_TRUE(base);
    EXPECT_EQ(base->width, 4);
    EXPECT_TRUE(Resources::Roots().overlay.empty());
    EXPECT_FALSE(Resources::LoadSprite("Skin/0/fruits/5"));  // only in the overlay
}

TEST_F(ResourcesTest, TheSameAssetIsSharedWhateverTheSpelling) {
    auto a = Resources::LoadSprite("Skin/0/fruits/0");
    EXPECT_EQ(Resources::LoadSprite("Skin/0/fruits/0"), a);
    // A leading "./", a doubled slash and a written extension all lead to the same cache entry.
    // The comparison is of pointers, so an equal but separate copy would fail.
    EXPECT_EQ(Resources::LoadSprite("./Skin//0/fruits/0.png"), a);
    EXPECT_EQ(Resources::LoadJson("data/config"), Resources::LoadJson("data/config.json"));
    // New roots mean new files: the cache is dropped.
    Resources::SetRoots(kFixtures / "base", kFixtures / "overlay");
    // The old sprite is still held by a, so its address cannot be reused and a different pointer
    // means a new load.
    EXPECT_NE(Resources::LoadSprite("Skin/0/fruits/0"), a);
}

TEST_F(ResourcesTest, UnloadUnusedAssetsKeepsOnlyHeldOnes) {
    auto held = Resources::LoadSprite("Skin/0/fruits/0");
    // The weak pointer watches the sprite without keeping it alive. The returned shared pointer
    // ends with this statement, which leaves the cache as the owner.
    std::weak_ptr<const eng::Sprite> unused = Resources::LoadSprite("Skin/0/fruits/10");
    EXPECT_FALSE(unused.expired());  // the cache holds it
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(unused.expired());
    // The same pointer as before shows that the held sprite stayed in the cache and was not merely
    // loaded again with equal values.
    EXPECT_EQ(Resources::LoadSprite("Skin/0/fruits/0"), held);
    auto again = Resources::LoadSprite("Skin/0/fruits/10");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->width, 1);
}

TEST_F(ResourcesTest, AudioClipsByExtensionWithTheirLength) {
    struct Case {
        const char* path;
        const char* name;
        const char* file;
        float length;
    };
    // None of the paths has an extension, so each lookup has to find its own file type. The MP3
    // loads with length 0, so a caller cannot take 0 to mean that loading failed.
    const Case cases[] = {
        {"sounds/beep", "beep", "base/sounds/beep.wav", 0.1f},
        {"sounds/tone", "tone", "base/sounds/tone.ogg", 2.0f},
        {"sounds/pop", "pop", "base/sounds/pop.mp3", 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto clip = Resources::LoadAudioClip(c.path);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->path, c.path);
        EXPECT_EQ(clip->file, kFixtures / c.file);
        EXPECT_FLOAT_EQ(clip->length, c.length);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ResourcesTest, JsonTextAndFonts) {
    auto json = Resources::LoadJson("data/config");
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["name"], "base");
    EXPECT_EQ((*json)["values"].size(), 3u);

    auto text = Resources::LoadText("text/readme");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "line one\nline two\n");
    // The same path was just loaded as JSON. The text load still gives a string of its own, so
    // what is cached for one type does not stand in for another.
    auto raw = Resources::LoadText("data/config");  // .json as raw text
    ASSERT_TRUE(raw);
    // The first 9 characters include the blank after the colon, as written in the file.
    EXPECT_EQ(raw->substr(0, 9), "{\"name\": ");

    auto font = Resources::LoadFont("fonts/main");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->path, "fonts/main");
    EXPECT_EQ(font->file, kFixtures / "base/fonts/main.ttf");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ResourcesTest, FindFileResolvesWithoutLogging) {
    EXPECT_EQ(Resources::FindFile("Skin/0/fruits/5", {".png"}),
              kFixtures / "overlay/Skin/0/fruits/5.png");
    // A missing file and a refused path both come back as an empty path, so the caller cannot tell
    // them apart from the result.
    EXPECT_TRUE(Resources::FindFile("Skin/0/fruits/99", {".png"}).empty());
    EXPECT_TRUE(Resources::FindFile("../base/data/config", {".json"}).empty());
    // Checks the whole capture and not just Errors(), so a warning would fail the test as well.
    EXPECT_TRUE(eng::Debug::TakeCaptured().empty());
}

// --- missing, bad and refused ------------------------------------------------------------------

TEST_F(ResourcesTest, AMissingAssetIsOneErrorAndNull) {
    EXPECT_FALSE(Resources::LoadSprite("Skin/9/fruits/7"));
    // The message has to name the path as asked, the extensions tried and both roots searched,
    // which is what someone needs to find a misplaced file.
    ExpectOneError({"cannot find sprite 'Skin/9/fruits/7'", ".png",
                    (kFixtures / "overlay").string(), (kFixtures / "base").string()});
    EXPECT_FALSE(Resources::LoadAudioClip("sounds/none"));
    ExpectOneError({"cannot find audio clip 'sounds/none'", ".wav/.ogg/.mp3"});
    EXPECT_FALSE(Resources::LoadJson("text/readme"));  // a .txt is not JSON
    ExpectOneError({"cannot find JSON document 'text/readme'"});

    // The font exists in the fixtures, but without roots there is nowhere to look, and the error
    // says so instead of listing folders.
    Resources::Reset();
    EXPECT_FALSE(Resources::LoadFont("fonts/main"));
    ExpectOneError({"cannot find font 'fonts/main'", "no asset root set"});
}

TEST_F(ResourcesTest, ABadFileIsOneErrorWithItsReason) {
    Resources::SetRoots(kFixtures / "broken");
    struct Case {
        const char* what;
        bool loaded;
        std::vector<std::string> fragments;
    };
    // The loads run while this array is being built. Braced initialisers are evaluated from left
    // to right, so the errors come in row order and rows can be moved or added without breaking
    // the match by index.
    const Case cases[] = {
        {"sprite",
         bool(Resources::LoadSprite("not_png")),
         {"cannot load sprite 'not_png'", (kFixtures / "broken/not_png.png").string(),
          "not a PNG (bad signature)"}},
        {"json",
         bool(Resources::LoadJson("bad")),
         {"cannot load JSON document 'bad'", "parse error at line 3, column"}},
        {"wav", bool(Resources::LoadAudioClip("not_riff")), {"not a WAV"}},
        {"ogg", bool(Resources::LoadAudioClip("not_ogg")), {"not an Ogg file"}},
        {"mp3", bool(Resources::LoadAudioClip("not_mp3")), {"not an MP3"}},
        {"font", bool(Resources::LoadFont("not_font")), {"not a TrueType or OpenType font"}},
    };
    // The loads above ran in order; their errors were captured in the same order.
    auto errors = Errors();
    // Has to stop the test on a mismatch, because the loop indexes errors by the row number of
    // cases.
    ASSERT_EQ(errors.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_FALSE(cases[i].loaded);
        for (const auto& f : cases[i].fragments)
            EXPECT_NE(errors[i].find(f), std::string::npos) << "'" << f << "' in " << errors[i];
    }
}

TEST_F(ResourcesTest, PathsThatCouldLeaveTheRootsAreRefused) {
    struct Case {
        const char* path;
        const char* reason;
    };
    // The first two paths lead to a picture file that does exist beside the base root, so a lookup
    // that followed the dots would find it and log a different error. In "./" nothing is left to
    // look up once the dot is dropped.
    const Case cases[] = {
        {"../broken/not_png", "'..' in path"},
        {"Skin/../../broken/not_png", "'..' in path"},
        {"/etc/passwd", "absolute path"},
        {"Skin\\0\\fruits\\0", "'\\' in path"},
        {"", "empty path"},
        {"./", "empty path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(Resources::LoadSprite(c.path));
        // A refusal is the single error for that path; no "cannot find" line follows it.
        ExpectOneError({"refusing sprite path", c.reason});
    }
    // Templates and folder listings refuse such paths as well, each naming its own type in the
    // message.
    EXPECT_FALSE(Resources::LoadTemplate("../x"));
    ExpectOneError({"refusing template path '../x'"});
    EXPECT_TRUE(Resources::LoadAllJson("data/../..").empty());
    ExpectOneError({"refusing JSON document folder"});
}

// --- folders -----------------------------------------------------------------------------------

TEST_F(ResourcesTest, LoadAllSpritesMergesBothRootsSortedByName) {
    auto all = Resources::LoadAllSprites("Skin/0/fruits");
    // Names sort as text, so "10" comes before "5". Picture 1 is in both roots but is listed once,
    // and 5 comes from the overlay.
    EXPECT_EQ(Paths(all), (std::vector<std::string>{"Skin/0/fruits/0", "Skin/0/fruits/1",
                                                    "Skin/0/fruits/10", "Skin/0/fruits/5"}));
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1]->width, 8);  // the overlay's picture
    // Listing and single loads hand out the same shared assets.
    EXPECT_EQ(all[0], Resources::LoadSprite("Skin/0/fruits/0"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ResourcesTest, LoadAllJsonAndAudioClips) {
    auto docs = Resources::LoadAllJson("data/list");
    ASSERT_EQ(docs.size(), 3u);
    // Pairs of document name and the root it should come from; each file states its root in its
    // "from" field.
    const char* expected[][2] = {{"a", "base"}, {"b", "overlay"}, {"c", "overlay"}};
    for (size_t i = 0; i < docs.size(); ++i) {
        EXPECT_EQ(docs[i].name, expected[i][0]);
        EXPECT_EQ(docs[i].path, std::string("data/list/") + expected[i][0]);
        EXPECT_EQ((*docs[i].json)["from"], expected[i][1]);
    }
    auto clips = Resources::LoadAllAudioClips("sounds");
    // The order goes by name across file types: a .wav, an .mp3, then an .ogg.
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0]->name, "beep");
    EXPECT_EQ(clips[1]->name, "pop");
    EXPECT_EQ(clips[2]->name, "tone");
}

TEST_F(ResourcesTest, LoadAllSkipsBadFilesAndWarnsOnAMissingFolder) {
    Resources::SetRoots(kFixtures / "broken");
    EXPECT_TRUE(Resources::LoadAllSprites("").empty());  // both PNGs there are broken
    // One error for each broken file: the first failure does not end the listing.
    EXPECT_EQ(Errors().size(), 2u);

    Resources::SetRoots(kFixtures / "base");
    EXPECT_TRUE(Resources::LoadAllSprites("Skin/7").empty());
    // A missing folder gives a warning, not an error, so the raw capture is read here; Errors()
    // would drop the line.
    auto lines = eng::Debug::TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, eng::LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("'Skin/7'"), std::string::npos) << lines[0].text;
}
