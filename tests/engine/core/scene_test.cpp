// Scenes, objects kept across loads, the start-up hook and named-method messages.
#include "engine/core/scene.h"
#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;
using coretest::Recorder;
using Journal = std::vector<std::string>;

namespace {
// Checks the order in which a scene change runs by writing object lifecycle calls and SceneManager
// events into one journal, j. Scenes A and B each build one object with a Recorder, and the
// handlers add the changed and loaded lines, so a test can compare the whole sequence. Loads asked
// for with LoadScene or LoadSceneAsync finish inside Step, while LoadSceneNow is complete on
// return.
struct SceneTest : CoreTest {
    Journal j;
    void SetUp() override {
        CoreTest::SetUp();
        SceneManager::Register("A",
                               [this] { GameObject::Create("a")->AddComponent<Recorder>(&j); });
        SceneManager::Register("B",
                               [this] { GameObject::Create("b")->AddComponent<Recorder>(&j); });
        SceneManager::activeSceneChanged().Add(
            [this](Scene*, Scene* now) { j.push_back("changed:" + now->name()); });
        SceneManager::sceneLoaded().Add(
            [this](Scene* s, LoadSceneMode) { j.push_back("loaded:" + s->name()); });
    }
};
}  // namespace

TEST_F(SceneTest, LoadTakesEffectAtEndOfFrameInEngineOrder) {
    int hooks = 0;
    SceneManager::AddStartupHook([&] {
        ++hooks;
        j.push_back("hook");
    });
    SceneManager::LoadSceneNow("A");
    // Filled without a Step: the scene is built before LoadSceneNow returns, and the hook comes
    // after the loaded event.
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "changed:A", "loaded:A", "hook"}));
    Step();
    j.clear();

    // Just a request: A stays active and still gets its Update and LateUpdate in the next Step,
    // which ends by tearing it down and building B.
    SceneManager::LoadScene("B");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    Step();
    EXPECT_EQ(j, (Journal{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy", "b:Awake",
                          "b:OnEnable", "changed:B", "loaded:B"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    Step();
    EXPECT_EQ(j.back(), "b:LateUpdate");
    EXPECT_EQ(hooks, 1);
}

TEST_F(SceneTest, UnloadedComesBetweenTheOldScenesDestroyAndTheNewScenesBuild) {
    SceneManager::sceneUnloaded().Add([this](Scene* old, const std::string& next) {
        j.push_back("unloaded:" + old->name() + ">" + next);
    });
    SceneManager::LoadSceneNow("A");  // nothing was there before: nothing unloaded
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "changed:A", "loaded:A"}));
    j.clear();
    SceneManager::LoadSceneNow("B");
    EXPECT_EQ(j, (Journal{"a:OnDisable", "a:OnDestroy", "unloaded:A>B", "b:Awake", "b:OnEnable",
                          "changed:B", "loaded:B"}));
    j.clear();
    SceneManager::LoadSceneNow("B");  // a reload unloads the scene of the same name
    // Entries 0 and 1 are the old object's OnDisable and OnDestroy, so the unloaded line sits at
    // index 2.
    EXPECT_EQ(j.at(2), "unloaded:B>B");
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrame) {
    SceneManager::LoadSceneNow("A");
    auto op = SceneManager::LoadSceneAsync("B");
    Step();
    // A plain LoadScene would be done after this one Step; the async load needs a second.
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST_F(SceneTest, KeptObjectsSurviveAndUnknownScenesAreLogged) {
    SceneManager::LoadSceneNow("A");
    GameObject* keep = GameObject::Create("keeper");
    DontDestroyOnLoad(keep);
    // The Ref reads false once its object is destroyed, so it shows that the keeper lived on
    // before the raw pointer is compared.
    Ref<GameObject> rk(keep);
    SceneManager::LoadScene("B");
    Step();
    EXPECT_TRUE(rk);
    EXPECT_EQ(GameObject::Find("keeper"), keep);
    EXPECT_EQ(GameObject::Find("a"), nullptr);

    Debug::SetCapture(true);
    SceneManager::LoadScene("Nowhere");
    Step();
    auto lines = Debug::TakeCaptured();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find("Nowhere"), std::string::npos);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST_F(SceneTest, MessagesAreDeliveredBetweenFramesToTheNamedObject) {
    struct Receiver : Component {
        std::vector<std::string> got;
        void Awake() override {
            RegisterMessage("onAdComplete", [this](const std::string& t) { got.push_back(t); });
        }
    };
    // With no BuildScope open, AddComponent runs Awake at once, so the handler is registered
    // before the message is sent.
    auto* r = GameObject::Create("SDKManager")->AddComponent<Receiver>();
    SendMessage("SDKManager", "onAdComplete", R"({"type":"40"})");
    EXPECT_TRUE(r->got.empty());
    // Step delivers queued messages right after the clock begins the frame, ahead of input and
    // updates.
    Step();
    EXPECT_EQ(r->got, (std::vector<std::string>{R"({"type":"40"})"}));

    Debug::SetCapture(true);
    // A known object without that method, then an unknown object: each gives one log line and
    // neither reaches the handler.
    SendMessage("SDKManager", "onUnknown", "x");
    SendMessage("Nobody", "onAdComplete", "x");
    Step();
    auto lines = Debug::TakeCaptured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Warning);
    EXPECT_EQ(r->got.size(), 1u);
}
