// Preset assets: the shipped presets load with their documented values; bad files and
// ill-typed fields are logged and defaulted.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/ui_animations.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace eng {
namespace {

// Loads animation presets and checks the values that come out, the sharing of loaded data and the
// log lines written on the way. The fixture points Resources at the shipped assets plus a folder
// of bad presets and turns on log capture before a test body runs. A test then loads, compares
// fields and reads the captured lines, so a value that fell back to its default also has to show
// up in the log.
class PresetTest : public ::testing::Test {
  protected:
    // The preset cache and the roots are static state shared between tests. A preset left in the
    // cache would be handed back without being read again, and its log lines would be missing.
    void SetUp() override {
        Resources::Reset();
        UIAnimations::Reset();
        // The shipped assets, with the test's bad presets laid over them.
        Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS, FRUITSTACK_TEST_FIXTURES "/anim");
        // Capture alone is not enough: with the log switched off a line is dropped even while
        // capture is on.
        Debug::SetEnabled(true);
        Debug::SetCapture(true);
    }
    void TearDown() override {
        Debug::SetCapture(false);
        UIAnimations::Reset();
        Resources::Reset();
    }
    static std::vector<std::string> Warnings() {
        std::vector<std::string> out;
        for (const LogLine& l : Debug::TakeCaptured()) out.push_back(l.text);
        return out;
    }
    // Plain substring search. Callers keep the colons around a field name: ": rotate:" cannot
    // match a line about ": rotate.enabled:", while a bare "rotate" would.
    static bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PresetTest, ScaleInShowsFromNothingWithAFade) {
    auto data = UIAnimations::Load(UIAnimations::PresetPath(UIAnimationType::Show, "ScaleIn"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->name, "ScaleIn");
    EXPECT_EQ(data->path, "presets/Show/ScaleIn");
    const UIAnimation& a = data->animation;
    EXPECT_EQ(a.type, UIAnimationType::Show);
    EXPECT_FALSE(a.move.enabled);
    EXPECT_FALSE(a.rotate.enabled);
    ASSERT_TRUE(a.scale.enabled);
    EXPECT_EQ(a.scale.from, Vec3(0, 0, 1));
    EXPECT_EQ(a.scale.to, Vec3(1, 1, 1));
    EXPECT_EQ(a.scale.ease, Ease::OutBack);
    ASSERT_TRUE(a.fade.enabled);
    EXPECT_FLOAT_EQ(a.fade.from, 0);
    EXPECT_FLOAT_EQ(a.fade.to, 1);
    EXPECT_FLOAT_EQ(a.TotalDuration(), 0.3f);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(PresetTest, ButtonPunchIsAScalePunchOfATenthOverThreeTenths) {
    auto data = UIAnimations::Load("presets/Punch/ButtonPunch.json");
    ASSERT_NE(data, nullptr);
    const UIAnimation& a = data->animation;
    EXPECT_EQ(a.type, UIAnimationType::Punch);
    ASSERT_TRUE(a.scale.enabled);
    EXPECT_EQ(a.scale.punch, Vec3(0.1f, 0.1f, 0));
    EXPECT_FLOAT_EQ(a.scale.duration, 0.3f);
    EXPECT_EQ(a.scale.vibrato, 10);
    EXPECT_FLOAT_EQ(a.scale.elasticity, 1);
    EXPECT_FLOAT_EQ(a.TotalDuration(), 0.3f);
}

TEST_F(PresetTest, EveryShippedPresetLoadsCleanlyWithItsFolderType) {
    // Each type does two jobs: PresetPath picks the folder from it, and the type read from the
    // file must equal it, so a preset filed in the wrong folder fails.
    const std::pair<UIAnimationType, const char*> presets[] = {
        {UIAnimationType::Show, "ScaleIn"},         {UIAnimationType::Hide, "ScaleOut"},
        {UIAnimationType::Show, "SlideFromBottom"}, {UIAnimationType::Hide, "SlideToBottom"},
        {UIAnimationType::Show, "FadeIn"},          {UIAnimationType::Hide, "FadeOut"},
        {UIAnimationType::Show, "StarPop"},         {UIAnimationType::Punch, "ButtonPunch"},
        {UIAnimationType::State, "ButtonPress"},
    };
    for (auto [type, name] : presets) {
        auto data = UIAnimations::Load(UIAnimations::PresetPath(type, name));
        ASSERT_NE(data, nullptr) << name;
        EXPECT_EQ(data->animation.type, type) << name;
        EXPECT_TRUE(data->animation.Enabled()) << name;
        EXPECT_GT(data->animation.TotalDuration(), 0) << name;
    }
    std::vector<std::string> lines = Warnings();
    // The message after << is evaluated only on failure, when lines has an element, so front() is
    // not reached on an empty vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(PresetTest, LoadsAreSharedUntilReset) {
    auto a = UIAnimations::Load("presets/Show/FadeIn");
    EXPECT_EQ(UIAnimations::Load("presets/Show/FadeIn"), a);
    UIAnimations::Reset();
    auto b = UIAnimations::Load("presets/Show/FadeIn");
    ASSERT_NE(b, nullptr);
    // Pointers are compared, not contents: both loads read the same preset, so equal values could
    // not tell a cached object from a fresh one.
    EXPECT_NE(b, a);
}

TEST_F(PresetTest, MissingBrokenOrNonObjectFilesGiveNull) {
    for (const char* path : {"presets/Show/NoSuchPreset", "presets/Bad/NotJson",
                             "presets/Bad/NotObject", "../outside"}) {
        EXPECT_EQ(UIAnimations::Load(path), nullptr) << path;
        // Checked inside the loop so that each path is tested against its own log line, which must
        // carry the path as the caller wrote it.
        EXPECT_TRUE(AnyContains(Warnings(), path)) << "no log line naming " << path;
    }
}

TEST_F(PresetTest, IllTypedFieldsAreLoggedAndTakeTheirDefaults) {
    auto data = UIAnimations::Load("presets/Bad/IllTyped");
    ASSERT_NE(data, nullptr);
    const UIAnimation& a = data->animation;
    // A default-built animation supplies the expected fallback for the fields compared with it, so
    // those checks follow a changed default.
    const UIAnimation defaults;
    EXPECT_EQ(a.type, UIAnimationType::Show);
    EXPECT_FALSE(a.move.enabled);                              // "yes"
    EXPECT_EQ(a.move.from, defaults.move.from);                // [0, "down"]
    EXPECT_EQ(a.move.to, Vec3(0, 100, 0));                     // two numbers: z is 0
    EXPECT_FLOAT_EQ(a.move.duration, defaults.move.duration);  // -1
    // Refusal goes field by field: this delay is still read although enabled, from and duration
    // beside it were refused.
    EXPECT_FLOAT_EQ(a.move.delay, 0.1f);
    EXPECT_FALSE(a.rotate.enabled);  // not an object
    EXPECT_TRUE(a.scale.enabled);
    EXPECT_EQ(a.scale.from, Vec3(0, 0, 0));                    // one number: every axis
    EXPECT_EQ(a.scale.ease, defaults.scale.ease);              // "Wobbly"
    // Rounding is not logged as an error: 2.5 becomes 3, and vibrato is not among the fields
    // expected in the log below.
    EXPECT_EQ(a.scale.vibrato, 3);                             // 2.5 rounds
    EXPECT_FLOAT_EQ(a.scale.elasticity, 1);                    // 3 is out of range
    EXPECT_FLOAT_EQ(a.fade.from, defaults.fade.from);          // null
    EXPECT_FLOAT_EQ(a.fade.duration, defaults.fade.duration);  // "0.2"
    EXPECT_FLOAT_EQ(a.TotalDuration(), 0.55f);

    std::vector<std::string> lines = Warnings();
    for (const char* field :
         {": type:", ": colour:", ": move.enabled:", ": move.from:", ": move.duration:",
          ": rotate:", ": scale.ease:", ": scale.elasticity:", ": scale.spin:", ": fade.from:",
          ": fade.duration:"})
        EXPECT_TRUE(AnyContains(lines, field)) << "no log line for " << field;
    // Eleven field names were searched for above, so an equal count means one line per bad field
    // and no extra. Two of them, colour and scale.spin, have no value check here.
    EXPECT_EQ(lines.size(), 11u);
    EXPECT_TRUE(AnyContains(lines, "presets/Bad/IllTyped"));
}

TEST_F(PresetTest, RunawayValuesAreRefusedAndTakeTheirDefaults) {
    // ScaleIn as a damaged install ships it: values past an int, a long or any sane screen.
    auto data = UIAnimations::Load("presets/Bad/Runaway");
    ASSERT_NE(data, nullptr);
    const UIAnimation& a = data->animation;
    const UIAnimation defaults;
    // One bad component refuses the whole vector: 0 and 1 are in range here, yet the result is the
    // full default and not a mix.
    EXPECT_EQ(a.scale.from, defaults.scale.from);                // [2147483648, 0, 1]
    EXPECT_EQ(a.scale.to, Vec3(1, 1, 1));                        // kept
    EXPECT_FLOAT_EQ(a.scale.duration, defaults.scale.duration);  // 9.2e18
    EXPECT_FLOAT_EQ(a.scale.delay, defaults.scale.delay);        // 2147483648
    EXPECT_FLOAT_EQ(a.fade.from, defaults.fade.from);            // -1e30
    EXPECT_FLOAT_EQ(a.fade.duration, 60);                        // the longest allowed
    // The limit of 60 itself passes and 60.5 does not; a refused value goes back to the default
    // instead of being clamped to 60.
    EXPECT_FLOAT_EQ(a.fade.delay, defaults.fade.delay);          // 60.5
    EXPECT_EQ(a.move.to, defaults.move.to);                      // 1e5 on one axis
    EXPECT_EQ(a.move.vibrato, defaults.move.vibrato);            // 2147483648
    EXPECT_FLOAT_EQ(a.TotalDuration(), 60);

    std::vector<std::string> lines = Warnings();
    for (const char* field : {": scale.from:", ": scale.duration:", ": scale.delay:",
                              ": fade.from:", ": fade.delay:", ": move.to:", ": move.vibrato:"})
        EXPECT_TRUE(AnyContains(lines, std::string("presets/Bad/Runaway") + field))
            << "no log line for " << field;
    EXPECT_EQ(lines.size(), 7u);
}

TEST(PresetJson, ADocumentThatIsNotAnObjectIsRefused) {
    Debug::SetCapture(true);
    EXPECT_EQ(UIAnimations::FromJson(nlohmann::json("Show"), "inline"), nullptr);
    EXPECT_EQ(Debug::TakeCaptured().size(), 1u);
    auto empty = UIAnimations::FromJson(nlohmann::json::object(), "presets/Show/Empty");
    // An object without fields is valid: it loads with no channel enabled and a total of 0, unlike
    // the JSON string above, which gives null and one log line.
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->animation.Enabled());
    EXPECT_FLOAT_EQ(empty->animation.TotalDuration(), 0);
    Debug::SetCapture(false);
}

}  // namespace
}  // namespace eng
