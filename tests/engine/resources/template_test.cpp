// Templates: registration by path, loaders by prefix, instantiation inside a build scope so a
// tree is complete before its first Awake.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"

namespace fs = std::filesystem;
using eng::GameObject;
using eng::Resources;
using eng::Template;
using eng::Transform;

namespace {

// Only the base folder below this is used as a root; the data file for Level3 comes from there.
const fs::path kFixtures = fs::path(FRUITSTACK_TEST_FIXTURES) / "resources";

/// Records, at Awake, how much of its tree already existed.
class Probe : public eng::Component {
  public:
    void Awake() override {
        childrenAtAwake = transform()->childCount();
        Transform* c = transform()->Find("Child");
        // Find may return null, and the && then leaves the flag false instead of dereferencing it.
        childProbeAtAwake = c && c->gameObject()->GetComponent<Probe>();
        ++awakeCount;
    }
    // Starts at -1 so that "Awake has not run" differs from "Awake saw no children", which is 0.
    int childrenAtAwake = -1;
    bool childProbeAtAwake = false;
    int awakeCount = 0;
};

/// A root with a Probe and a child with a Probe: the root's Awake must see the child.
GameObject* BuildPair(Transform* parent) {
    GameObject* root = GameObject::Create("Pair", parent);
    // The Probe is added before the child exists. The root can count 1 child in Awake only if
    // Awake is held back until the whole tree is built.
    root->AddComponent<Probe>();
    GameObject* child = GameObject::Create("Child", root->transform());
    child->AddComponent<Probe>();
    return root;
}

// The world, Resources and the log capture are all static state. They are reset on both sides of a
// test, so objects, registrations and lines from one do not reach the next.
class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::World::Reset();
        Resources::Reset();
        Resources::SetRoots(kFixtures / "base");
        eng::Debug::SetCapture(true);
    }
    void TearDown() override {
        eng::World::Reset();
        Resources::Reset();
        eng::Debug::SetCapture(false);
    }
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        // Warnings and other lines taken here are discarded, and a second call returns just what
        // was logged after this one.
        for (auto& l : eng::Debug::TakeCaptured())
            if (l.level == eng::LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

}  // namespace

TEST_F(TemplateTest, ARegisteredTemplateBuildsItsWholeTreeBeforeAwake) {
    Resources::RegisterTemplate("HandGuide", BuildPair);
    Template t = Resources::LoadTemplate("HandGuide");
    ASSERT_TRUE(t);
    EXPECT_EQ(t.path(), "HandGuide");
    // A second load hands out an equal Template, not a new one wrapped around the same function.
    EXPECT_EQ(Resources::LoadTemplate("HandGuide"), t);

    GameObject* parent = GameObject::Create("Canvas");
    // The typed form returns the Probe on the new root, whose parent is the transform passed in.
    Probe* probe = t.Instantiate<Probe>(parent->transform());
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->transform()->parent(), parent->transform());
    EXPECT_EQ(probe->awakeCount, 1);
    // The counter of 1 above and this child count belong together: Awake ran once, and not before
    // the child was attached.
    EXPECT_EQ(probe->childrenAtAwake, 1);
    EXPECT_TRUE(probe->childProbeAtAwake);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TemplateTest, EachInstantiateMakesANewTree) {
    Template t(BuildPair);
    EXPECT_TRUE(t);
    // A Template made straight from a factory needs no registration, and so it has no path.
    EXPECT_TRUE(t.path().empty());
    GameObject* a = t.Instantiate();
    GameObject* b = t.Instantiate();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->transform()->parent(), nullptr);
    // Copies compare equal because they share one factory. Wrapping the same function again makes
    // a factory of its own, so equality is about identity and not about what gets built.
    Template copy = t;
    EXPECT_EQ(copy, t);
    EXPECT_FALSE(Template(BuildPair) == t);  // another factory
}

TEST_F(TemplateTest, InsideAnOuterBuildScopeAwakeWaitsForIt) {
    // A scene builder instantiating a template: Awake runs when the scene's scope closes.
    Probe* probe = nullptr;
    {
        eng::BuildScope scene;
        // Instantiate opens and closes a scope of its own inside this one. Closing the inner scope
        // wakes nothing; the outermost one decides.
        probe = Template(BuildPair).Instantiate<Probe>();
        ASSERT_TRUE(probe);
        EXPECT_EQ(probe->awakeCount, 0);
    }
    EXPECT_EQ(probe->awakeCount, 1);
}

// A template a loader built is kept while somebody holds it, and made again once nobody does.
TEST_F(TemplateTest, UnloadingUnusedAssetsLetsGoOfLoadedTemplatesNobodyHolds) {
    // Counts loader runs. The lambda holds it by reference, so the loader must not run once the
    // test body is over; TearDown's Reset drops the registration.
    int calls = 0;
    Resources::RegisterTemplateLoader("NewLevel/Level",
                                      [&calls](const std::string&) -> eng::TemplateFactory {
                                          ++calls;
                                          return BuildPair;
                                      });
    {
        // The block ends the life of held, so the second unload finds the template without a
        // holder.
        Template held = Resources::LoadTemplate("NewLevel/Level3");
        Resources::UnloadUnusedAssets();
        EXPECT_EQ(Resources::LoadTemplate("NewLevel/Level3"), held) << "still held: kept";
        // The load after the unload did not run the loader again.
        EXPECT_EQ(calls, 1);
    }
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(Resources::LoadTemplate("NewLevel/Level3"));
    EXPECT_EQ(calls, 2) << "nobody held it: made again";
}

TEST_F(TemplateTest, LoadersTurnDataFilesIntoTemplates) {
    int calls = 0;
    Resources::RegisterTemplateLoader(
        "NewLevel/Level", [&calls](const std::string& path) -> eng::TemplateFactory {
            ++calls;
            // A loader is given the full path and not the part after its prefix, so
            // "NewLevel/Level3" can be used directly to find the data file.
            auto json = Resources::LoadJson(path);
            // A null factory tells LoadTemplate that this loader has nothing for the path.
            if (!json) return nullptr;
            // The shared pointer is captured by value, so the document lives as long as the
            // factory, even after the asset cache has let go of it.
            return [json](Transform* parent) {
                GameObject* root = GameObject::Create((*json)["name"], parent);
                for (const auto& child : (*json)["children"])
                    GameObject::Create(child.get<std::string>(), root->transform());
                return root;
            };
        });
    // "New" also matches the paths used below and is registered later, so neither a match on any
    // prefix nor "the latest wins" would keep this loader from being called.
    Resources::RegisterTemplateLoader("New", [](const std::string&) -> eng::TemplateFactory {
        ADD_FAILURE() << "the longer prefix must win";
        return nullptr;
    });

    Template level = Resources::LoadTemplate("NewLevel/Level3");
    ASSERT_TRUE(level);
    EXPECT_TRUE(Resources::HasTemplate("NewLevel/Level3"));
    GameObject* root = level.Instantiate();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), "Level3");
    ASSERT_EQ(root->transform()->childCount(), 2);
    // Children keep the order of the names in the data file, so index 1 is the second name.
    EXPECT_EQ(root->transform()->GetChild(1)->gameObject()->name(), "Floor1");
    // The loader ran once; the same Template comes back.
    EXPECT_EQ(Resources::LoadTemplate("NewLevel/Level3"), level);
    EXPECT_EQ(calls, 1);

    // An exact registration wins over a loader.
    Resources::RegisterTemplate("NewLevel/Level3", BuildPair);
    // The path already had a template from the loader, and the exact registration still replaces
    // it.
    EXPECT_EQ(Resources::LoadTemplate("NewLevel/Level3").Instantiate()->name(), "Pair");

    // A loader that finds nothing: the loader's own error, then "cannot find template".
    EXPECT_FALSE(Resources::LoadTemplate("NewLevel/Level999"));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("cannot find JSON document 'NewLevel/Level999'"), std::string::npos);
    EXPECT_NE(errors[1].find("cannot find template 'NewLevel/Level999'"), std::string::npos);
}

TEST_F(TemplateTest, AMissingTemplateIsEmptyAndInstantiatesNothing) {
    Template t = Resources::LoadTemplate("QVRTools");
    EXPECT_FALSE(t);
    EXPECT_FALSE(Resources::HasTemplate("QVRTools"));
    EXPECT_EQ(t.Instantiate(), nullptr);
    EXPECT_EQ(t.Instantiate<Probe>(), nullptr);
    auto errors = Errors();
    // One error from LoadTemplate and one from each Instantiate; HasTemplate asks without logging.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("cannot find template 'QVRTools'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("empty template"), std::string::npos) << errors[1];
}

TEST_F(TemplateTest, AFailingFactoryIsLoggedNotThrown) {
    // One factory throws and the other returns null. The caller sees a null object in both cases,
    // and only the log tells them apart.
    Template throws([](Transform*) -> GameObject* { throw std::runtime_error("no board data"); });
    Template nothing([](Transform*) -> GameObject* { return nullptr; });
    EXPECT_EQ(throws.Instantiate(), nullptr);
    EXPECT_EQ(nothing.Instantiate(), nullptr);
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("no board data"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("built nothing"), std::string::npos) << errors[1];
    // The engine's build scope was closed on the way out.
    EXPECT_FALSE(eng::World::Get().Building());
}

TEST_F(TemplateTest, ResetForgetsRegistrationsAndLoaders) {
    Resources::RegisterTemplate("HandGuide", BuildPair);
    Resources::RegisterTemplateLoader(
        "NewLevel/Level", [](const std::string&) { return eng::TemplateFactory(BuildPair); });
    Resources::Reset();
    EXPECT_FALSE(Resources::HasTemplate("HandGuide"));
    // This path was covered by the loader's prefix alone, so it shows that loaders are dropped
    // along with exact registrations.
    EXPECT_FALSE(Resources::HasTemplate("NewLevel/Level1"));
    EXPECT_TRUE(Resources::Roots().base.empty());
}
