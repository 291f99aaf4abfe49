// Damaged ad settings: every member of a shipped placement file and of the scheduler's settings
// replaced by a value of the wrong type, laid over the shipped assets as a broken install would.
// Nothing throws, the fault is one line naming the file and the key, and what the file sets falls
// back as documented: the placement is skipped, the scheduler settings keep every default.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "ads/ad_data.h"
#include "ads/qvr_velk_ad_editor.h"
#include "engine/core/log.h"
#include "engine/headless_runner.h"
#include "engine/resources/resources.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using QVRType::Channel;

json ReadShipped(const std::string& path) {
    std::ifstream in(fs::path(FRUITSTACK_SOURCE_ASSETS) / (path + ".json"));
    return json::parse(in);
}

/// An object nested `depth` deep with a number at the bottom.
json Nested(int depth) {
    json v = 1;
    for (int i = 0; i < depth; ++i) v = json{{"a", std::move(v)}};
    return v;
}

struct WrongValue {
    const char* name;
    json value;  // null: the kind of the member decides (a string for a number, and back)
};

std::vector<WrongValue> WrongValues() {
    return {
        {"the other kind", nullptr}, {"an array", json::array({1, "x"})}, {"a huge number", 1e300}};
}

json Replacement(const WrongValue& w, const json& shipped) {
    if (!w.value.is_null()) return w.value;
    return shipped.is_string() ? json(7) : json(shipped.dump());  // 30 -> "30", true -> "true"
}

class DamagedAdSettings : public ::testing::Test {
  protected:
    eng::HeadlessRunner runner;  // a fresh engine
    fs::path overlay =
        fs::temp_directory_path() / ("fruitstack_damaged_ads_" + std::to_string(::getpid()));

    void SetUp() override {
        ResetAdDataNumbers();
        eng::Debug::SetCapture(true);
        eng::Debug::SetCaptureWhileDisabled(true);
    }
    void TearDown() override {
        eng::Debug::SetCapture(false);
        eng::Debug::SetCaptureWhileDisabled(false);
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS);
        std::error_code ec;
        fs::remove_all(overlay, ec);
        ResetAdDataNumbers();
    }

    /// Writes `doc` as the overlay's `path`.json and starts reading from a fresh cache.
    void Install(const std::string& path, const json& doc) {
        fs::remove_all(overlay);
        const fs::path file = overlay / (path + ".json");
        fs::create_directories(file.parent_path());
        std::ofstream(file) << doc.dump(2);
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS, overlay);
        eng::Debug::TakeCaptured();
    }

    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (auto& l : eng::Debug::TakeCaptured())
            if (l.level == eng::LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

TEST_F(DamagedAdSettings, AWrongValueAnywhereInAPlacementFileSkipsThatPlacementWithOneLine) {
    const std::string path = "Ad/Init/OPPO/banner";
    const json shipped = ReadShipped(path);
    ASSERT_FALSE(Errors().size());
    for (const WrongValue& w : WrongValues()) {
        for (auto it = shipped.begin(); it != shipped.end(); ++it) {
            SCOPED_TRACE(it.key() + " as " + w.name);
            json doc = shipped;
            doc[it.key()] = Replacement(w, it.value());
            Install(path, doc);

            std::vector<std::shared_ptr<AdData>> ads;
            ASSERT_NO_THROW(ads = LoadAdDataAssets(Channel::OPPO));
            const auto errors = Errors();
            ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
            EXPECT_EQ(errors[0].rfind(path + ".json: " + it.key() + ": expected ", 0), 0u)
                << errors[0];
            EXPECT_NE(errors[0].find("; the placement is skipped"), std::string::npos);
            // The other shipped placements of the channel still load.
            ASSERT_EQ(ads.size(), 2u);
            for (const auto& ad : ads) EXPECT_NE(ad->showKey, "sb");
        }
    }
}

TEST_F(DamagedAdSettings, AValueNestedAHundredDeepIsQuotedShortAndSkipsThePlacement) {
    const std::string path = "Ad/Init/OPPO/banner";
    const json shipped = ReadShipped(path);
    for (auto it = shipped.begin(); it != shipped.end(); ++it) {
        SCOPED_TRACE(it.key());
        json doc = shipped;
        doc[it.key()] = Nested(100);

        // Read as it is: the reader names the key and quotes the start of the value.
        std::string error;
        std::shared_ptr<AdData> ad;
        ASSERT_NO_THROW(ad = ParseAdData(doc, Channel::OPPO, path, error));
        EXPECT_FALSE(ad);
        EXPECT_NE(error.find(path + ".json: " + it.key() + ": got {\"a\":{\"a\":"),
                  std::string::npos)
            << error;
        auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind(path + ".json: " + it.key() + ": expected ", 0), 0u);
        EXPECT_LT(errors[0].size(), 250u) << errors[0];

        // As a file: refused by the loader's depth limit, with the file; the others still load.
        Install(path, doc);
        std::vector<std::shared_ptr<AdData>> ads;
        ASSERT_NO_THROW(ads = LoadAdDataAssets(Channel::OPPO));
        errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("banner.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("nested deeper than 64"), std::string::npos) << errors[0];
        EXPECT_EQ(ads.size(), 2u);
    }
}

TEST_F(DamagedAdSettings, AWrongValueAnywhereInTheSchedulerSettingsGivesEveryDefault) {
    const std::string path = "ads/QVRVelkAdEditor";
    const json shipped = ReadShipped(path);
    std::vector<WrongValue> values = WrongValues();
    values.push_back({"an object nested 100 deep", Nested(100)});
    for (const WrongValue& w : values) {
        for (auto it = shipped.begin(); it != shipped.end(); ++it) {
            SCOPED_TRACE(it.key() + " as " + w.name);
            json doc = shipped;
            doc[it.key()] = Replacement(w, it.value());
            Install(path, doc);

            QVRVelkAdEditor e;
            ASSERT_NO_THROW(e = QVRVelkAdEditor::Load());
            const QVRVelkAdEditor defaults;
            EXPECT_EQ(e.channel, defaults.channel);
            EXPECT_EQ(e.isRefresh, defaults.isRefresh);  // the shipped true is not taken
            EXPECT_EQ(e.setBannerIntervalTime, defaults.setBannerIntervalTime);
            EXPECT_EQ(e.isLog, defaults.isLog);
            EXPECT_EQ(e.isTest, defaults.isTest);
            EXPECT_EQ(e.testAds, defaults.testAds);

            const auto errors = Errors();
            const auto naming = [&](const std::string& text) {
                return std::count_if(errors.begin(), errors.end(), [&](const std::string& l) {
                    return l.find(text) != std::string::npos;
                });
            };
            if (w.value.is_object()) {
                // Refused whole by the loader's depth limit, then the defaults are said.
                EXPECT_EQ(naming(path + ".json': nested deeper than 64"), 1)
                    << ::testing::PrintToString(errors);
                EXPECT_EQ(naming("QVRVelkAdEditor: no settings at \"" + path), 1);
            } else {
                ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
                EXPECT_EQ(errors[0].rfind(path + ".json: " + it.key() + ": expected ", 0), 0u)
                    << errors[0];
                EXPECT_NE(errors[0].find("; QVRVelkAdEditor uses the defaults"), std::string::npos);
            }
        }
    }
}

}  // namespace
