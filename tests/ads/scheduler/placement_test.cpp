// Placement settings: value names of the enumerations, the operation table of records, reading
// one placement file, loading a channel's folder with stable numbers, and the scheduler's own
// settings asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/ad_data.h"
#include "ads/qvr_editor_tools.h"
#include "ads/qvr_type.h"
#include "ads/qvr_velk_ad_editor.h"
#include "engine/core/log.h"
#include "engine/headless_runner.h"
#include "engine/resources/resources.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using QVRType::AlignAdType;
using QVRType::Channel;
using QVRType::InitAdType;
using QVRType::ShowAdType;

// The resource root for PlacementFolderTest. An asset path such as "Ad/Init/OPPO/a_reward" is
// looked up beneath it, so those tests read small fixture files instead of the shipped assets.
const fs::path kFixtures = fs::path(FRUITSTACK_TEST_FIXTURES) / "ads" / "scheduler";

// The loops turn each number into an enumeration value, print its name and parse that name back.
// This relies on the values running without gaps from 0 to the loop bound. A value added at the
// end is not tested until its bound is raised.
TEST(QVRTypeNames, EveryValueNameReadsBackAndUnknownNamesAreRefused) {
    for (int v = 0; v <= 7; ++v)
        EXPECT_EQ(QVRType::ParseChannel(QVRType::Name(Channel(v))), Channel(v)) << v;
    for (int v = 0; v <= 13; ++v)
        EXPECT_EQ(QVRType::ParseInitAdType(QVRType::Name(InitAdType(v))), InitAdType(v)) << v;
    for (int v = 0; v <= 19; ++v)
        EXPECT_EQ(QVRType::ParseShowAdType(QVRType::Name(ShowAdType(v))), ShowAdType(v)) << v;
    for (int v = 0; v <= 5; ++v)
        EXPECT_EQ(QVRType::ParseAlignAdType(QVRType::Name(AlignAdType(v))), AlignAdType(v)) << v;

    // The round trip above would still pass if Name and the parser agreed on a wrong spelling.
    // These literals pin the text that placement files have to contain.
    EXPECT_STREQ(QVRType::Name(Channel::P_4399), "P_4399");
    EXPECT_STREQ(QVRType::Name(InitAdType::initRewardVideo), "initRewardVideo");
    EXPECT_FALSE(QVRType::ParseChannel("oppo"));  // exact spelling only
    EXPECT_FALSE(QVRType::ParseInitAdType(""));
    // The trailing space matters: names are not trimmed before they are compared.
    EXPECT_FALSE(QVRType::ParseShowAdType("showBanner "));
}

// One row of the operation table. `show` is expected for operation 1 and `close` for any other
// number. Where showing and closing share one operation, as for initRewardVideo, both columns hold
// the same value.
struct OperationCase {
    InitAdType kind;
    ShowAdType show;
    ShowAdType close;
};

// The table has a row for each of the 14 kinds, 0 to 13, that the name test walks through. For
// example, initBanner gives showBanner for 1 and closeBanner for 0, while initIcon gives showIcon
// for both. A new kind needs its own row here, since nothing in the loop notices that one is
// absent.
TEST(QVREditorToolsGetTyep, GivesTheShowAndCloseOperationOfEveryKind) {
    const OperationCase cases[] = {
        {InitAdType::initBanner, ShowAdType::showBanner, ShowAdType::closeBanner},
        {InitAdType::initInterstitialAd, ShowAdType::showInterstitialAd,
         ShowAdType::showInterstitialAd},
        {InitAdType::initNativeBanner, ShowAdType::showNativeBanner, ShowAdType::closeNativeBanner},
        {InitAdType::initNativeInterstitialAd, ShowAdType::showNativeInterstitialAd,
         ShowAdType::showNativeInterstitialAd},
        {InitAdType::initRewardVideo, ShowAdType::showRewardVideo, ShowAdType::showRewardVideo},
        {InitAdType::initNativePatch, ShowAdType::showNativePatch, ShowAdType::closeNativePatch},
        {InitAdType::initNativeInterstitialTemplate, ShowAdType::showNativeInterstitialTemplate,
         ShowAdType::showNativeInterstitialTemplate},
        {InitAdType::initNativeBannerTemplate, ShowAdType::showNativeBannerTemplate,
         ShowAdType::closeNativeBannerTemplate},
        {InitAdType::initIcon, ShowAdType::showIcon, ShowAdType::showIcon},
        {InitAdType::initFullVideo, ShowAdType::showFullVideo, ShowAdType::showFullVideo},
        {InitAdType::initInterstitialVideoAd, ShowAdType::showInterstitialVideoAd,
         ShowAdType::showInterstitialVideoAd},
        {InitAdType::initFallsBanner, ShowAdType::showFallsBanner, ShowAdType::closeFallsBanner},
        {InitAdType::initFallsInterstitial, ShowAdType::showFallsInterstitial,
         ShowAdType::showFallsInterstitial},
        {InitAdType::initFallsRewardVideo, ShowAdType::showFallsRewardVideo,
         ShowAdType::showFallsRewardVideo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QVRType::Name(c.kind));
        EXPECT_EQ(QVREditorTools::GetTyep(c.kind, 1), c.show);
        EXPECT_EQ(QVREditorTools::GetTyep(c.kind, 0), c.close);
        EXPECT_EQ(QVREditorTools::GetTyep(c.kind, 2), c.close);  // any value but 1 is "close"
    }
    // A number outside the enumeration falls back to showBanner whatever the operation is. With 0
    // this differs from initBanner itself, which would give closeBanner.
    EXPECT_EQ(QVREditorTools::GetTyep(InitAdType(99), 1), ShowAdType::showBanner);
    EXPECT_EQ(QVREditorTools::GetTyep(InitAdType(99), 0), ShowAdType::showBanner);
}

// ---- One placement file ------------------------------------------------------------------------

TEST(ParseAdData, AnEmptyObjectGivesTheNewAssetValuesOfTheChannelKind) {
    // An empty object is valid input, and each member it leaves out takes the value checked below.
    // Changing one of these defaults therefore changes every placement file that omits that
    // member.
    std::string error;
    auto ad = ParseAdData(json::object(), Channel::VIVO, "Ad/Init/VIVO/x", error);
    ASSERT_TRUE(ad) << error;
    // The channel argument selects the derived class that is created, even though the `channel`
    // field is still NONE at this point.
    EXPECT_TRUE(dynamic_cast<VIVOData*>(ad.get()));
    EXPECT_EQ(ad->assetPath, "Ad/Init/VIVO/x");
    EXPECT_EQ(ad->channel, Channel::NONE);  // set by the load step, not by reading
    EXPECT_EQ(ad->adType, InitAdType::initNativeBanner);
    EXPECT_EQ(ad->param, 0);
    EXPECT_EQ(ad->limit, -1);
    EXPECT_TRUE(ad->isFirst);
    EXPECT_FALSE(ad->isInterval);
    EXPECT_FALSE(ad->hasAdId);
    EXPECT_EQ(ad->alignAdType, AlignAdType::TOP_LEFT);
    EXPECT_TRUE(ad->showKey.empty() && ad->closeKey.empty() && ad->style.empty());
}

TEST(ParseAdData, ReadsEveryMemberByFieldNameAndEnumerationsByValueName) {
    // Values are chosen to differ from the defaults checked in the test above, so a member that is
    // not read shows up: isFirst is false here because it defaults to true, and limit is 5 rather
    // than -1. The last key is unknown to the reader and must be ignored, not refused, so that a
    // file with additional members still loads.
    const json doc = {{"adType", "initNativeBannerTemplate"},
                      {"showKey", "sb"},
                      {"closeKey", "cb"},
                      {"openId", "app"},
                      {"param", 42},
                      {"limit", 5},
                      {"style", "A"},
                      {"adId", "123"},
                      {"testAdId", "t"},
                      {"isFirst", false},
                      {"isInterval", true},
                      {"interval", 2},
                      {"stopInterval", true},
                      {"isPause", true},
                      {"isCD", true},
                      {"CDTime", 30},
                      {"stopCDTime", true},
                      {"isDealyTime", true},
                      {"delayTime", 2},
                      {"isRefresh", true},
                      {"refreshTime", 15},
                      {"isRemoveKey", true},
                      {"removeKey", "x"},
                      {"isBannerRefreshForScene", true},
                      {"sceneName", "Menu"},
                      {"height", "100"},
                      {"width", "200"},
                      {"alignAdType", "BOTTOM_CENTER"},
                      {"top", "1"},
                      {"left", "2"},
                      {"bottom", "3"},
                      {"right", "4"},
                      {"someFutureMember", json::array({1, 2})}};
    std::string error;
    auto ad = ParseAdData(doc, Channel::OPPO, "p", error);
    ASSERT_TRUE(ad) << error;
    EXPECT_EQ(ad->adType, InitAdType::initNativeBannerTemplate);
    EXPECT_EQ(ad->showKey, "sb");
    EXPECT_EQ(ad->closeKey, "cb");
    EXPECT_EQ(ad->openId, "app");
    EXPECT_EQ(ad->param, 42);
    EXPECT_EQ(ad->limit, 5);
    EXPECT_EQ(ad->style, "A");
    EXPECT_TRUE(ad->hasAdId);
    EXPECT_EQ(ad->adId, "123");
    EXPECT_EQ(ad->testAdId, "t");
    EXPECT_FALSE(ad->isFirst);
    EXPECT_TRUE(ad->isInterval && ad->stopInterval && ad->isPause && ad->isCD && ad->stopCDTime);
    EXPECT_EQ(ad->interval, 2);
    EXPECT_EQ(ad->CDTime, 30);
    EXPECT_TRUE(ad->isDealyTime);
    EXPECT_EQ(ad->delayTime, 2);
    EXPECT_TRUE(ad->isRefresh);
    EXPECT_EQ(ad->refreshTime, 15);
    EXPECT_TRUE(ad->isRemoveKey);
    EXPECT_EQ(ad->removeKey, "x");
    EXPECT_TRUE(ad->isBannerRefreshForScene);
    EXPECT_EQ(ad->sceneName, "Menu");
    EXPECT_EQ(ad->alignAdType, AlignAdType::BOTTOM_CENTER);
    // The six sizes and margins are strings, so + joins them: "100", "200", "1", "2", "3" and "4"
    // give "1002001234". Each has a different text, so two swapped members would change the
    // result.
    EXPECT_EQ(ad->height + ad->width + ad->top + ad->left + ad->bottom + ad->right,
              "100200"
              "1234");
}

// hasAdId keeps apart two cases that the text of adId alone could not: no id given, and an id
// given as "". Null counts as absent for this member, whereas a null showKey is refused in the
// next test.
TEST(ParseAdData, AnAbsentOrNullAdIdIsMissingButAnEmptyOneIsText) {
    struct Case {
        json doc;
        bool hasAdId;
    };
    // The nested braces build JSON objects: nlohmann::json turns a list made up of pairs that
    // start with a string into an object.
    const Case cases[] = {
        {json::object(), false},
        {{{"adId", nullptr}}, false},
        {{{"adId", ""}}, true},
        {{{"adId", "9"}}, true},
    };
    for (const auto& c : cases) {
        std::string error;
        auto ad = ParseAdData(c.doc, Channel::OPPO, "p", error);
        ASSERT_TRUE(ad) << c.doc.dump();
        EXPECT_EQ(ad->hasAdId, c.hasAdId) << c.doc.dump();
    }
}

TEST(ParseAdData, RefusesAFileOfTheWrongShapeAndNamesTheFaultyMember) {
    struct Case {
        json doc;
        std::string fault;  // a part of the error
    };
    // Nothing is converted to fit: 1 and "true" are not booleans, "30" is not a number, and 1.5 is
    // not rounded. 3000000000 is refused because it exceeds the int32 maximum of 2147483647. An
    // adType of 4 is refused although InitAdType has a value 4, because enumerations are read by
    // name only. A bad channel name also fails the file, even though the folder decides the
    // channel later.
    const Case cases[] = {
        {json::array(), "p.json: the document: got []"},
        {json("text"), "p.json: the document: got \"text\""},
        {{{"isFirst", 1}}, "p.json: isFirst: got 1"},
        {{{"isCD", "true"}}, "isCD: got \"true\""},
        {{{"CDTime", "30"}}, "CDTime: got \"30\""},
        {{{"CDTime", 1.5}}, "CDTime: got 1.5"},
        {{{"param", 3000000000LL}}, "param: got 3000000000"},
        {{{"interval", -3000000000LL}}, "interval: got -3000000000"},
        {{{"showKey", 7}}, "showKey: got 7"},
        {{{"showKey", nullptr}}, "showKey: got null"},
        {{{"adId", 123}}, "adId: got 123"},
        {{{"adType", 4}}, "adType: got 4"},
        {{{"adType", "initHologram"}}, "adType: got \"initHologram\""},
        {{{"alignAdType", "MIDDLE"}}, "alignAdType: got \"MIDDLE\""},
        {{{"channel", "AMAZON"}}, "channel: got \"AMAZON\""},
    };
    // Each fault is searched for as a part of the error, so the wording between the pieces may
    // change. The "p.json" in the first rows is the path argument "p" with the extension added by
    // the reader.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseAdData(c.doc, Channel::OPPO, "p", error)) << c.doc.dump();
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.doc.dump() << " -> " << error;
    }
}

TEST(ParseAdData, AcceptsTheInt32Limits) {
    std::string error;
    auto ad =
        ParseAdData({{"param", 2147483647}, {"limit", -2147483648LL}}, Channel::OPPO, "p", error);
    ASSERT_TRUE(ad) << error;
    EXPECT_EQ(ad->param, 2147483647);
    // Written as a subtraction because 2147483648 does not fit in a 32-bit int, and the minus sign
    // is applied only after the literal has its type. The input above uses an LL literal for the
    // same reason.
    EXPECT_EQ(ad->limit, -2147483647 - 1);
}

// ---- A channel's folder ------------------------------------------------------------------------

class PlacementFolderTest : public ::testing::Test {
  protected:
    // As a fixture member it is built before SetUp and destroyed after TearDown, so it outlives
    // the engine calls made in both.
    eng::HeadlessRunner runner;  // a fresh engine

    // The placement numbers, the resource roots and the log capture are shared by the whole
    // process, so each test sets them itself. Forgetting the numbers first keeps a result from
    // depending on paths that an earlier test registered.
    void SetUp() override {
        ResetAdDataNumbers();
        eng::Resources::SetRoots(kFixtures);
        eng::Debug::SetCapture(true);
        eng::Debug::SetCaptureWhileDisabled(true);
    }
    // GoogleTest runs this even after a failed ASSERT in the test body, so capture does not stay
    // on for later tests.
    void TearDown() override {
        eng::Debug::SetCapture(false);
        eng::Debug::SetCaptureWhileDisabled(false);
        ResetAdDataNumbers();
    }
    // Taking the captured lines also empties the buffer. A test that checks several lines must
    // keep the returned vector, because a second call would not see them again.
    static std::vector<std::string> Logs() {
        std::vector<std::string> out;
        for (auto& l : eng::Debug::TakeCaptured()) out.push_back(l.text);
        return out;
    }
    // Both parts must occur in the same line, in either order. Finding them in two separate lines
    // does not count.
    static bool Has(const std::vector<std::string>& lines, const std::string& a,
                    const std::string& b) {
        for (const auto& l : lines)
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PlacementFolderTest, SkipsBadFilesWithALogLineAndLoadsTheRestInFileNameOrder) {
    auto ads = LoadAdDataAssets(Channel::OPPO);
    // Taken once and kept, since the three log checks at the end all search the same lines.
    const auto logs = Logs();

    // An ASSERT, because the checks below index into the vector. The b, c and e files are the ones
    // dropped, which leaves a_reward before d_interstitial.
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0]->assetPath, "Ad/Init/OPPO/a_reward");
    EXPECT_EQ(ads[1]->assetPath, "Ad/Init/OPPO/d_interstitial");
    // The folder decides the channel, whatever the file says.
    EXPECT_EQ(ads[0]->channel, Channel::OPPO);
    EXPECT_EQ(ads[1]->channel, Channel::OPPO);
    EXPECT_TRUE(dynamic_cast<OPPOData*>(ads[0].get()));
    EXPECT_EQ(ads[0]->adType, InitAdType::initRewardVideo);
    EXPECT_EQ(ads[0]->CDTime, 30);
    EXPECT_EQ(ads[0]->limit, 3);
    EXPECT_EQ(ads[1]->param, 77);  // a set number stays
    EXPECT_FALSE(ads[1]->hasAdId);

    // The two parts leave out the middle of the message, so this checks the file, the member, the
    // expected type, the quoted value and the outcome, but not the text between them.
    EXPECT_TRUE(Has(logs, "Ad/Init/OPPO/b_bad_flag.json: isFirst: expected true or false",
                    "got \"yes\"; the placement is skipped"));
    EXPECT_TRUE(Has(logs, "Ad/Init/OPPO/e_unknown_kind.json: adType:", "\"initHologram\""));
    EXPECT_TRUE(Has(logs, "c_broken", "Ad/Init/OPPO"));  // the reader names the unreadable file
}

TEST_F(PlacementFolderTest, AZeroParamBecomesAPositiveNumberStableAcrossLoadsAndRuns) {
    // Index 0 is a_reward, as loading follows file name order. Its number must come from the asset
    // path alone, which the direct StableParamForPath call below confirms.
    const int32_t first = LoadAdDataAssets(Channel::OPPO)[0]->param;
    EXPECT_GT(first, 0);
    EXPECT_EQ(first, StableParamForPath("Ad/Init/OPPO/a_reward"));

    // A second load in the same run keeps the number; so does a new run (numbers forgotten).
    EXPECT_EQ(LoadAdDataAssets(Channel::OPPO)[0]->param, first);
    // Stands in for a process restart: with the registered numbers gone, the same value has to be
    // derived again from the path.
    ResetAdDataNumbers();
    EXPECT_EQ(LoadAdDataAssets(Channel::OPPO)[0]->param, first);

    // Another channel's file of the same name has its own number.
    const int32_t vivo = LoadAdDataAssets(Channel::VIVO)[0]->param;
    EXPECT_GT(vivo, 0);
    EXPECT_NE(vivo, first);
}

TEST_F(PlacementFolderTest, TwoPathsWithTheSameHashGetDifferentNumbersInAFixedWay) {
    // These two paths share their 31-bit hash: the second one probes past the first.
    const std::string a = "Ad/Init/OPPO/p1939", b = "Ad/Init/OPPO/p370080";
    // The order matters: `a` is registered first and keeps the shared hash, so `b` has to move on
    // to another number. Declarators in one declaration are evaluated left to right, which
    // guarantees that order.
    const int32_t na = StableParamForPath(a), nb = StableParamForPath(b);
    EXPECT_GT(na, 0);
    EXPECT_GT(nb, 0);
    EXPECT_NE(na, nb);
    EXPECT_EQ(StableParamForPath(b), nb);  // asked again: the same number

    // The numbers repeat only if the paths are asked for in the same order. With `b` first, it
    // would find the shared hash free and take the number that `a` had.
    ResetAdDataNumbers();  // the next run, same order: the same numbers
    EXPECT_EQ(StableParamForPath(a), na);
    EXPECT_EQ(StableParamForPath(b), nb);
}

// Having nothing to load is a normal result, given as an empty vector. NONE has no advertisements,
// and the fixtures hold no HUAWEI folder.
TEST_F(PlacementFolderTest, NoneAndAChannelWithoutAFolderGiveNoAssets) {
    EXPECT_TRUE(LoadAdDataAssets(Channel::NONE).empty());
    EXPECT_TRUE(LoadAdDataAssets(Channel::HUAWEI).empty());
}

// ---- The scheduler's settings asset ------------------------------------------------------------

TEST_F(PlacementFolderTest, EditorSettingsAreReadByNameWithTheChannelByValueName) {
    // Load without an argument uses its default path, which resolves to the fixture copy because
    // SetUp moved the resource root. The channel, isRefresh and isLog values differ from the
    // defaults checked in the next test, so a silent fallback would fail here.
    const QVRVelkAdEditor e = QVRVelkAdEditor::Load();
    EXPECT_EQ(e.channel, Channel::P_4399);
    EXPECT_TRUE(e.isTest);
    EXPECT_TRUE(e.isRefresh);
    EXPECT_FLOAT_EQ(e.setBannerIntervalTime, 12.5f);
    EXPECT_TRUE(e.testAds);
    EXPECT_TRUE(e.isLog);
}

// The settings are taken whole or not at all: one bad member discards the rest of the file, just
// as a missing file does.
TEST_F(PlacementFolderTest, MissingOrBadEditorSettingsLogAndGiveTheDefaults) {
    for (const char* path : {"ads/NoSuchEditor", "ads/BadChannelEditor"}) {
        const QVRVelkAdEditor e = QVRVelkAdEditor::Load(path);
        EXPECT_EQ(e.channel, Channel::NONE) << path;
        EXPECT_FALSE(e.isRefresh) << path;  // the bad file's other members are not taken either
        EXPECT_FALSE(e.isLog) << path;
        // Logs() empties the buffer on each pass, so the second path cannot be satisfied by a line
        // logged for the first.
        EXPECT_TRUE(Has(Logs(), "QVRVelkAdEditor", path)) << path;
    }
}

}  // namespace
