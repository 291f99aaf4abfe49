// The automation protocol on a small scene: replies, bad commands and the engine-level commands.
#include <gtest/gtest.h>
#include <chrono>

#include <sstream>

#include "ads/sdk_standin.h"
#include "automation/script_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using nlohmann::json;
using namespace eng;

namespace {

// Sends JSON command lines to a ScriptRunner over a small hand-built scene and checks both the
// replies and what the commands did. The scene builder fills the fixture's button, lock and
// receiver pointers while the scene boots, so they are null until SetUp has run. Single commands
// go through ExecuteLine; tests of line handling and of quitting give Run a whole stream and
// examine the text it prints. The click counter and the receiver's stored messages show which
// input and messages got through to the scene.
struct Receiver : Component {
    std::vector<std::string> got;
    void Awake() override {
        RegisterMessage("onAdComplete", [this](const std::string& t) { got.push_back(t); });
    }
};

struct AutomationTest : ::testing::Test {
    HeadlessRunner runner;
    // Must stay below runner: members are built in declaration order, and the script is given the
    // runner. The empty hooks matter too, since sdkcalls is refused without one.
    automation::ScriptRunner script{runner, {}};
    Button* button = nullptr;
    GameObject* lock = nullptr;
    int clicks = 0;
    Receiver* sdk = nullptr;

    void SetUp() override {
        SceneManager::Register("Test", [this] {
            GameObject* canvas = GameObject::CreateUI("Canvas");
            canvas->AddComponent<Canvas>();
            GameObject* popup = GameObject::CreateUI("WinPopup2", canvas->transform());
            popup->rectTransform()->Stretch();
            // No position is set, so the button sits in the middle of the stretched popup; the
            // tests meet its centre at 540, 960.
            GameObject* btn = GameObject::CreateUI("btnNextLevel", popup->transform());
            btn->rectTransform()->sizeDelta = {300, 120};
            btn->AddComponent<Image>();
            button = btn->AddComponent<Button>();
            GameObject* label = GameObject::CreateUI("txtLevel", canvas->transform());
            label->AddComponent<Text>()->text = "Level: 3";
            label->SetActive(false);
            // Created after the popup and stretched over the whole canvas, so once active it lies
            // in front of the button. Its image is fully transparent yet still takes the press.
            lock = GameObject::CreateUI("lockGroup", canvas->transform());
            lock->rectTransform()->Stretch();
            lock->AddComponent<Image>()->color = Color(0, 0, 0, 0);
            lock->SetActive(false);
            sdk = GameObject::Create("SDKManager")->AddComponent<Receiver>();
        });
        runner.Boot("Test");
        // Has to follow Boot, which runs the builder above; before that button is still null.
        button->onClick.Add([this] { ++clicks; });
    }
    json Run(const std::string& line) { return script.ExecuteLine(line); }
};

}  // namespace

TEST_F(AutomationTest, BadCommandsFailWithAnErrorAndDoNotStopTheScript) {
    const char* cases[] = {
        "not json",
        "[1, 2]",
        R"({"no":"command"})",
        R"({"command":"fly"})",
        R"({"command":"wait"})",
        R"({"command":"wait","seconds":-1})",
        R"({"command":"frames","n":1.5})",
        R"({"command":"until"})",
        R"({"command":"until","scene":"A","active":"b"})",
        R"({"command":"load","scene":"Nowhere"})",
        R"({"command":"tap"})",
        R"({"command":"tap","tile":"99"})",
        R"({"command":"press","button":"nothing"})",
        R"({"command":"wheel","x":10,"y":10})",
        R"({"command":"wheel","y":10,"dy":-1})",
        R"({"command":"wheel","x":10,"y":10,"dy":"up"})",
        R"({"command":"wheel","x":10,"y":10,"dy":1000})",
        R"({"command":"key","key":"F1"})",
        R"({"command":"setpref","key":"k"})",
        R"({"command":"setpref","key":"k","int":"3"})",
        R"({"command":"sdk"})",
        R"({"command":"sdkcalls"})",
        R"({"command":"screenshot","path":"x.png"})",
    };
    // All of these run on one session, so a refused command must also leave the runner able to
    // answer the next.
    for (const char* line : cases) {
        json r = Run(line);
        EXPECT_EQ(r["ok"], false) << line;
        // r is not const, so a missing "error" key reads as null and fails this check.
        EXPECT_TRUE(r["error"].is_string()) << line;
    }
    // A value 100000 deep, passed on to the SDK as text, is refused before it is parsed.
    const std::string deep = R"({"command":"sdk","method":"x","json":)" + std::string(100000, '[') +
                             std::string(100000, ']') + "}";
    EXPECT_EQ(Run(deep), json::parse(R"({"ok":false,"error":"nested deeper than 64"})"));
    // Three lines go in, the middle one empty, and two replies come out: a blank line gets none,
    // and the bad command before it does not end the script.
    std::istringstream in(
        std::string("{\"command\":\"fly\"}\n\n{\"command\":\"frames\",\"n\":2}\n"));
    std::ostringstream out;
    script.Run(in, out);
    // The text can be compared exactly because nlohmann's json writes object keys in alphabetical
    // order, "error" and "frames" before "ok".
    EXPECT_EQ(out.str(),
              "{\"error\":\"unknown command 'fly'\",\"ok\":false}\n{\"frames\":2,\"ok\":true}\n");
}

// The third line puts a two-byte character at bytes 120 and 121, so a quote cut after 120 bytes
// would split it and leave invalid UTF-8 in the reply.
TEST_F(AutomationTest, ALineThatIsNotUtf8GetsAWritableReply) {
    // The replies quote the bad line; its bytes come out replaced, one reply per line.
    std::istringstream in(std::string("{\"command\":\"\xb8\"}\nnot json \xff\xfe\n") +
                          std::string(119, 'x') + "\xc3\xa9\n{\"command\":\"frames\",\"n\":1}\n");
    std::ostringstream out;
    script.Run(in, out);
    std::istringstream replies(out.str());
    std::vector<json> r;
    // Parsing is itself a check: json::parse throws on bytes that are not valid UTF-8.
    for (std::string line; std::getline(replies, line);) r.push_back(json::parse(line));
    ASSERT_EQ(r.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r[i]["ok"], false);
        EXPECT_TRUE(r[i]["error"].is_string());
    }
    EXPECT_EQ(r[3]["ok"], true);
}

TEST_F(AutomationTest, WaitAndFramesRunRealTimeFrames) {
    // Frames are 1/60 s long, so 0.5 s takes 30 of them.
    EXPECT_EQ(Run(R"({"command":"wait","seconds":0.5})")["frames"], 30);
    EXPECT_EQ(Run(R"({"command":"frames","n":3})")["frames"], 3);
    json s = Run(R"({"command":"state"})")["state"];
    EXPECT_EQ(s["scene"], "Test");
    // The 30 waited frames and the 3 counted ones; 33 / 60 gives the 0.55 s below.
    EXPECT_EQ(s["frame"], 33);
    EXPECT_NEAR(s["realtime"].get<double>(), 0.55, 1e-6);
    EXPECT_TRUE(s["board"].is_null());
}

TEST_F(AutomationTest, APacedWaitKeepsToTheWallClock) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(R"({"command":"wait","seconds":0.2,"paced":true})")["frames"], 12);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Only a lower bound, so a slow machine cannot fail it. Twelve frames have eleven gaps between
    // them, about 0.183 s, which still passes if nothing is waited after the last.
    EXPECT_GE(wall, 0.18) << "twelve frames of 1/60 s, one after the other in real time";
    // The game's clock advances by frame length, 12 / 60, however long the wall clock took.
    EXPECT_NEAR(Run(R"({"command":"state"})")["state"]["realtime"].get<double>(), 0.2, 1e-6);
}

TEST_F(AutomationTest, FindReportsInactiveObjectsAndPaths) {
    json r = Run(R"({"command":"find","name":"txtLevel"})");
    EXPECT_EQ(r["found"], true);
    EXPECT_EQ(r["active"], false);
    EXPECT_EQ(r["text"], "Level: 3");
    r = Run(R"({"command":"find","name":"WinPopup2/btnNextLevel"})");
    EXPECT_EQ(r["interactable"], true);
    EXPECT_NEAR(r["x"].get<double>(), 540, 1e-3);
    EXPECT_NEAR(r["y"].get<double>(), 960, 1e-3);  // window coordinates, origin top-left
    EXPECT_EQ(Run(R"({"command":"find","name":"ghost"})")["found"], false);
}

TEST_F(AutomationTest, PressClicksThroughTheEventSystemAndALockLayerBlocksIt) {
    json r = Run(R"({"command":"press","button":"WinPopup2/btnNextLevel"})");
    EXPECT_EQ(r["ok"], true);
    EXPECT_EQ(r["reached"], true);
    EXPECT_EQ(clicks, 1);

    lock->SetActive(true);
    // "reached" tells whether the press got to the button; here the lock in front takes it, so the
    // count stays at 1.
    r = Run(R"({"command":"press","button":"btnNextLevel"})");
    EXPECT_EQ(r["reached"], false);
    EXPECT_EQ(clicks, 1);

    // A tap at the button's window point goes through the same input path.
    lock->SetActive(false);
    Run(R"({"command":"tap","x":540,"y":960})");
    EXPECT_EQ(clicks, 2);
}

TEST_F(AutomationTest, UntilWaitsForAnObjectAndTimesOut) {
    json r = Run(R"({"command":"until","active":"txtLevel","timeout":0.2})");
    EXPECT_EQ(r["ok"], false);
    // The timeout is counted in game time: 0.2 s is 12 frames.
    EXPECT_EQ(r["frames"], 12);
    GameObject::Find("Canvas")->transform()->Find("txtLevel")->gameObject()->SetActive(true);
    // The condition is tested before any frame is run, so one that already holds costs none.
    EXPECT_EQ(Run(R"({"command":"until","active":"txtLevel"})")["frames"], 0);
    EXPECT_EQ(Run(R"({"command":"until","scene":"Test"})")["ok"], true);
}

TEST_F(AutomationTest, PrefsSetprefLogAndSdkMessages) {
    EXPECT_EQ(Run(R"({"command":"setpref","key":"coin","int":250})")["ok"], true);
    EXPECT_EQ(Run(R"({"command":"setpref","key":"levelStar","string":"{}"})")["ok"], true);
    json p = Run(R"({"command":"prefs"})")["prefs"];
    EXPECT_EQ(p["coin"], 250);
    EXPECT_EQ(p["levelStar"], "{}");
    // The command writes to the same store the game reads through Prefs.
    EXPECT_EQ(Prefs::GetInt("coin"), 250);

    // Takes whatever was logged so far, so that the next log reply holds the warning alone.
    Run(R"({"command":"log"})");
    Debug::LogWarning("careful");
    json lines = Run(R"({"command":"log"})")["lines"];
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["level"], "warning");
    EXPECT_EQ(lines[0]["text"], "careful");

    EXPECT_EQ(Run(R"({"command":"sdk","method":"onAdComplete","json":"{\"type\":\"40\"}"})")["ok"],
              true);
    // The receiver gets the inner text with one level of escaping removed by the command's own
    // parse.
    EXPECT_EQ(sdk->got, (std::vector<std::string>{R"({"type":"40"})"}));
}

TEST_F(AutomationTest, SdkcallsShowAJavaNullAsJsonNull) {
    InstallSdkStandIn(SdkMode::Record);
    automation::Hooks hooks;
    hooks.takeSdkCalls = TakeSdkCalls;  // as the game session wires it
    // A second runner on the same scene, because the fixture's has no hook for sdkcalls.
    automation::ScriptRunner withSdk{runner, hooks};
    // Null and the empty string stand side by side to prove that the reply keeps them apart, and
    // that numbers stay numbers.
    eng::Device::activity()->Call("initBanner", {nullptr, std::string(""), 7, -1});
    json calls = withSdk.ExecuteLine(R"({"command":"sdkcalls"})")["calls"];
    EXPECT_EQ(calls, json::parse(R"([{"method":"initBanner","args":[null,"",7,-1]}])"));
}

TEST_F(AutomationTest, QuitEndsTheScript) {
    std::istringstream in("{\"command\":\"quit\"}\n{\"command\":\"frames\",\"n\":1}\n");
    std::ostringstream out;
    script.Run(in, out);
    // One reply for two commands: quit is answered, and the frames line after it is not run.
    EXPECT_EQ(out.str(), "{\"ok\":true}\n");
    EXPECT_TRUE(script.quitRequested());
}
