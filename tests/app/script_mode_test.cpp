// Script mode end to end: the advertising layer with a channel and the recording SDK stand-in,
// driven through the automation protocol's sdk and sdkcalls commands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/lib/app.h"
#include "app/script_run.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
std::vector<json> RunScript(const std::vector<std::string>& lines, app::Options o) {
    o.seed = 3;
    return app_test::RunScript(lines, o, "fruitstack-script");
}
}  // namespace

TEST(ScriptMode, RecordedSdkCallsFollowTheChannelsPlacements) {
    app::Options o;
    o.channel = "OPPO";
    o.sdk = "record";
    auto r = RunScript(
        {R"({"command":"frames","n":2})", R"({"command":"sdkcalls"})", R"({"command":"sdkcalls"})"},
        o);
    // Guards the indexing below: r[1] and r[2] answer the two identical sdkcalls commands.
    ASSERT_EQ(r.size(), 3u);
    std::vector<std::string> methods;
    for (const auto& c : r[1]["calls"]) methods.push_back(c["method"]);
    // Every OPPO placement is prepared once the layer has started after the first scene.
    EXPECT_NE(std::find(methods.begin(), methods.end(), "initRewardVideo"), methods.end());
    EXPECT_EQ(r[2]["calls"].size(), 0u);  // taken calls are gone
}

TEST(ScriptMode, SdkMessagesReachTheBridgeAndBadOnesAreIgnored) {
    app::Options o;
    o.channel = "VIVO";
    o.sdk = "record";
    o.log = true;
    // The json field takes three forms here: a string holding JSON with its inner quotes escaped,
    // a string that is not JSON, and a plain object.
    auto r = RunScript(
        {R"({"command":"frames","n":2})", R"({"command":"log"})",
         R"({"command":"sdk","method":"onAdReady","json":"{\"type\":\"40\",\"param\":\"12\",\"msg\":\"\"}"})",
         R"({"command":"sdk","method":"onAdFailed","json":"not json at all"})",
         R"({"command":"sdk","method":"onAdClose","json":{"type":30}})", R"({"command":"log"})",
         R"({"command":"find","name":"SDKManager"})"},
        o);
    ASSERT_EQ(r.size(), 7u);
    // The unparsable payload must also be answered with ok, so a bad message does not fail its
    // command.
    for (const auto& reply : r) EXPECT_EQ(reply["ok"], true) << reply.dump();
    // r[5] is the second log reply, which comes after the three sdk messages.
    for (const auto& line : r[5]["lines"]) {
        const std::string text = line["text"];
        EXPECT_EQ(text.find("no receiver"), std::string::npos) << text;
        EXPECT_EQ(text.find("no active object"), std::string::npos) << text;
    }
    EXPECT_EQ(r[6]["found"], true);
}

TEST(ScriptMode, WithoutARecordingStandInSdkCallsIsRefused) {
    app::Options o;
    // The sdk option keeps its default here. Only the command is refused: RunScript still expects
    // the run itself to return 0.
    auto r = RunScript({R"({"command":"sdkcalls"})"}, o);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]["ok"], false);
}

// A script that cannot be read ends the run with 2 before any game starts: nothing is written
// to standard output and no data folder is made.
TEST(ScriptMode, AnUnreadableScriptExitsWithTwo) {
    fs::path dir =
        fs::temp_directory_path() / ("fruitstack-script-bad-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    for (const fs::path& script : {dir / "folder", dir / "missing.jsonl"}) {
        SCOPED_TRACE(script.string());
        app::Options o;
        o.headless = true;
        o.script = script.string();
        o.dataDir = (dir / "data").string();
        std::ostringstream out, err;
        EXPECT_EQ(app::Run(o, FRUITSTACK_SOURCE_ASSETS "/../build/fruitstack", out, err), 2);
        EXPECT_EQ(out.str(), "");
        EXPECT_NE(err.str().find("'" + script.string() + "'"), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(dir / "data"));
    }
    fs::remove_all(dir);
}
