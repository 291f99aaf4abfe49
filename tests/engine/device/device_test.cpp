// Device services: locale parsing, URL opening, the activity stand-in and application state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/device/device.h"

namespace eng {
namespace {

// Device settings are shared by the whole process, so they are reset both before and after each
// test. Log capture stays on during a test, so refusals can be checked by their log lines.
class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Device::Reset();
        Debug::SetEnabled(true);
        Debug::SetCapture(true);
    }
    void TearDown() override {
        Debug::SetCapture(false);
        Device::Reset();
    }
    // Matches part of a line, so a test depends on the key words and not on the full wording.
    static bool LoggedContaining(const std::string& part) {
        for (const LogLine& l : Debug::TakeCaptured())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

// Puts environment variables back as they were when the test ends.
class EnvGuard {
  public:
    // Create it before the first setenv, or the changed values are what gets saved. The names
    // cover variables that are set as well as ones that are not.
    explicit EnvGuard(std::vector<std::string> names) {
        for (std::string& n : names) {
            const char* v = std::getenv(n.c_str());
            // Copies the text at once, because a later setenv may invalidate the pointer that
            // getenv returned. A missing variable is stored with set = false, to keep it apart
            // from one that is set but empty.
            saved_.push_back({n, v != nullptr, v ? v : ""});
        }
    }
    // Runs on any exit from the test, including an early return from an ASSERT. Variables that did
    // not exist are removed rather than left empty.
    ~EnvGuard() {
        for (const Saved& s : saved_) {
            if (s.set)
                setenv(s.name.c_str(), s.value.c_str(), 1);
            else
                unsetenv(s.name.c_str());
        }
    }

  private:
    struct Saved {
        std::string name;
        bool set;
        std::string value;
    };
    std::vector<Saved> saved_;
};

struct LocaleCase {
    const char* locale;
    SystemLanguage expected;
};

class LocaleParse : public ::testing::TestWithParam<LocaleCase> {};

// The message adds the locale and the name of the language it gave, since the enum values alone
// would be hard to read in a failure.
TEST_P(LocaleParse, MapsToLanguage) {
    EXPECT_EQ(ParseLocaleLanguage(GetParam().locale), GetParam().expected)
        << GetParam().locale << " gave "
        << SystemLanguageName(ParseLocaleLanguage(GetParam().locale));
}

// Letter case, the choice of "-" or "_", and any encoding or modifier suffix do not matter. For
// Chinese the script decides before the region: zh-Hans-HK is simplified although zh_HK is
// traditional, and a bare zh stays plain Chinese. An empty, unknown, C or POSIX locale gives
// Unknown.
INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleParse,
    ::testing::Values(
        LocaleCase{"vi_VN.UTF-8", SystemLanguage::Vietnamese},
        LocaleCase{"en_US.UTF-8", SystemLanguage::English},
        LocaleCase{"EN-gb", SystemLanguage::English},
        LocaleCase{"de_DE@euro", SystemLanguage::German},
        LocaleCase{"pt-BR", SystemLanguage::Portuguese},
        LocaleCase{"in_ID", SystemLanguage::Indonesian},
        LocaleCase{"id-ID", SystemLanguage::Indonesian}, LocaleCase{"th", SystemLanguage::Thai},
        LocaleCase{"ja_JP", SystemLanguage::Japanese}, LocaleCase{"ko-KR", SystemLanguage::Korean},
        LocaleCase{"ru_RU.KOI8-R", SystemLanguage::Russian},
        LocaleCase{"es-419", SystemLanguage::Spanish}, LocaleCase{"fr_CA", SystemLanguage::French},
        LocaleCase{"zh", SystemLanguage::Chinese},
        LocaleCase{"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        LocaleCase{"zh-TW", SystemLanguage::ChineseTraditional},
        LocaleCase{"zh_HK", SystemLanguage::ChineseTraditional},
        LocaleCase{"zh-Hant-TW", SystemLanguage::ChineseTraditional},
        LocaleCase{"zh-Hans-HK", SystemLanguage::ChineseSimplified},
        LocaleCase{"zh-Hant", SystemLanguage::ChineseTraditional},
        LocaleCase{"C", SystemLanguage::Unknown}, LocaleCase{"POSIX", SystemLanguage::Unknown},
        LocaleCase{"C.UTF-8", SystemLanguage::Unknown}, LocaleCase{"", SystemLanguage::Unknown},
        LocaleCase{"_VN", SystemLanguage::Unknown}, LocaleCase{"xx_YY", SystemLanguage::Unknown}));

TEST(LocaleEnvironment, FollowsPosixPrecedence) {
    // Saves all three variables first, so the changes below do not leak into other tests.
    EnvGuard guard({"LC_ALL", "LC_MESSAGES", "LANG"});
    // An empty LC_ALL counts as not set, so the lookup moves on to LC_MESSAGES.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    setenv("LANG", "vi_VN.UTF-8", 1);
    EXPECT_EQ(LanguageFromEnvironment(), SystemLanguage::Japanese);
    // Once it has a value, LC_ALL wins over both others.
    setenv("LC_ALL", "ko_KR", 1);
    EXPECT_EQ(LanguageFromEnvironment(), SystemLanguage::Korean);
    // With the two stronger variables gone, LANG decides.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    EXPECT_EQ(LanguageFromEnvironment(), SystemLanguage::Vietnamese);
    unsetenv("LANG");
    // With nothing set the result is Unknown, not the English that Device uses as its own default.
    EXPECT_EQ(LanguageFromEnvironment(), SystemLanguage::Unknown);
}

TEST_F(DeviceTest, LanguageDefaultsToEnglishAndResets) {
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::English);
    Device::SetSystemLanguage(SystemLanguage::Vietnamese);
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::Vietnamese);
    Device::Reset();
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::English);
}

TEST_F(DeviceTest, DefaultOpenerRecordsUrls) {
    // The recording opener can be reached only while it is the installed one, so this also proves
    // that it is the default. ASSERT guards the uses below.
    ASSERT_NE(Device::recordingUrlOpener(), nullptr);
    EXPECT_TRUE(Device::OpenURL("https://example.com/privacy"));
    EXPECT_TRUE(Device::OpenURL("market://details?id=x"));  // recorded as asked, not judged
    // Returns the URLs in the order they were opened and empties the record, which the next check
    // confirms.
    EXPECT_EQ(Device::recordingUrlOpener()->TakeOpened(),
              (std::vector<std::string>{"https://example.com/privacy", "market://details?id=x"}));
    EXPECT_TRUE(Device::recordingUrlOpener()->opened().empty());
}

TEST_F(DeviceTest, EmptyUrlIsLoggedAndNotOpened) {
    // The empty string is turned away before the opener sees it, so nothing is recorded and the
    // caller gets false.
    EXPECT_FALSE(Device::OpenURL(""));
    EXPECT_TRUE(Device::recordingUrlOpener()->opened().empty());
    EXPECT_TRUE(LoggedContaining("empty URL"));
}

TEST_F(DeviceTest, ReplacedOpenerReceivesUrls) {
    struct Counting : UrlOpener {
        int count = 0;
        // Counts the call and reports success in one expression, as the count is above zero after
        // the increment.
        bool Open(const std::string&) override { return ++count > 0; }
    };
    // Ownership is shared, so the test can still read the count after handing the opener to
    // Device.
    auto opener = std::make_shared<Counting>();
    Device::SetUrlOpener(opener);
    EXPECT_EQ(Device::recordingUrlOpener(), nullptr);
    Device::OpenURL("https://a");
    EXPECT_EQ(opener->count, 1);
    // Passing null brings back the recording opener rather than leaving Device without one.
    Device::SetUrlOpener(nullptr);
    ASSERT_NE(Device::recordingUrlOpener(), nullptr);
}

TEST(UrlSchemes, OnlyWebAndMailOpen) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"http://example.com", true},
        {"HTTPS://example.com/a?b=c", true},
        {"mailto:support@example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https:", false},
        {"example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"-https://x", false},
    };
    // A URL passes only with a http, https or mailto scheme in any letter case and with something
    // after it; "https:" alone fails. A space, a line break or a leading dash also makes it fail.
    // The URL is printed to show which row went wrong.
    for (const Case& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.ok) << c.url;
}

TEST_F(DeviceTest, DesktopOpenerRefusesOtherSchemesWithALogLine) {
    // A program that would fail the test if it ran: it is never started for a refused URL.
    DesktopUrlOpener opener("/nonexistent/opener");
    // The refusal comes from the scheme check: the log says "refused", not "could not start" as it
    // would for a program that cannot be run.
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    EXPECT_TRUE(LoggedContaining("refused"));
}

TEST_F(DeviceTest, DesktopOpenerStartsTheProgramWithoutAShell) {
    // `true` ignores its argument; a shell would have tried to run the text after ';'.
    DesktopUrlOpener ok("true");
    // The whole URL, with its ";", goes to the program as a single argument.
    EXPECT_TRUE(ok.Open("https://example.com/;false"));
    DesktopUrlOpener missing("fruitstack-no-such-opener");
    // The URL is acceptable here, so the false result comes from the missing program. The failed
    // start has to reach the caller and the log.
    EXPECT_FALSE(missing.Open("https://example.com"));
    EXPECT_TRUE(LoggedContaining("could not start"));
}

TEST_F(DeviceTest, ActivityIsAbsentByDefault) {
    EXPECT_EQ(Device::activity(), nullptr);
    auto activity = std::make_shared<RecordingActivity>();
    // There is no default activity, so callers must expect null until one is set, and again after
    // Reset.
    Device::SetActivity(activity);
    EXPECT_EQ(Device::activity(), activity);
    Device::Reset();
    EXPECT_EQ(Device::activity(), nullptr);
}

TEST(RecordingActivityTest, RecordsCallsAndAnswersStrings) {
    RecordingActivity a;
    a.Call("initBanner", {std::string("ad1"), std::string("open1"), 10, 3});
    // A method with no prepared answer gives an empty string, and the call is still recorded.
    EXPECT_EQ(a.CallString("getWaterFallSetting", {}), "");
    a.SetStringResult("getWaterFallSetting", R"({"x":1})");
    // The answer is looked up by method name only; the argument 7 plays no part in it.
    EXPECT_EQ(a.CallString("getWaterFallSetting", {7}), R"({"x":1})");

    std::vector<RecordingActivity::CallRecord> calls = a.TakeCalls();
    // Call and both CallString uses are recorded in order, which makes three; SetStringResult is
    // not a call. The last record therefore holds the argument 7.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].method, "initBanner");
    EXPECT_EQ(calls[0].args,
              (std::vector<ActivityArg>{std::string("ad1"), std::string("open1"), 10, 3}));
    EXPECT_EQ(calls[2].args, std::vector<ActivityArg>{7});
    EXPECT_TRUE(a.calls().empty());

    // Both sides are compared as JSON values, so the order of the keys does not matter.
    EXPECT_EQ(ActivityCallToJson(calls[0]),
              nlohmann::json::parse(R"({"method":"initBanner","args":["ad1","open1",10,3]})"));
}

TEST_F(DeviceTest, ApplicationStateAndReset) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::Headless);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_FALSE(Application::persistentDataPath().empty());
    Application::SetPlatform(RuntimePlatform::Android);
    Application::Quit();
    Application::SetPersistentDataPath("/tmp/fs-data");
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/fs-data");
    // Device::Reset also resets the Application state: platform, quit request and data path all go
    // back to their defaults.
    Device::Reset();
    EXPECT_EQ(Application::platform(), RuntimePlatform::Headless);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_NE(Application::persistentDataPath(), "/tmp/fs-data");
}

TEST(ApplicationDataPath, FollowsXdgDataHome) {
    // HOME is saved too, because the second half of the test replaces it.
    EnvGuard guard({"XDG_DATA_HOME", "HOME"});
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    // Reset follows each change of the environment, so that the path is worked out from the new
    // values.
    Application::Reset();
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/xdg-test/fruitstack");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/tester", 1);
    // Without XDG_DATA_HOME the path falls back to .local/share under HOME, with the same
    // application folder at the end.
    Application::Reset();
    EXPECT_EQ(Application::persistentDataPath(), "/home/tester/.local/share/fruitstack");
}

}  // namespace
}  // namespace eng
