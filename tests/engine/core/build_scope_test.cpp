// Closing a build scope: every object of the built trees gets Awake and OnEnable once, parents
// before children and in component order, however many components each object was given; and
// a component added to an object that was already awake wakes alone.
#include <algorithm>

#include "core_fixture.h"

using namespace eng;
using coretest::CoreTest;
using coretest::Recorder;
using Journal = std::vector<std::string>;

TEST_F(CoreTest, ABuiltTreeWakesOnceParentsFirstWhateverItsComponentCount) {
    {
        BuildScope scope;
        GameObject* root = GameObject::Create("root");
        root->AddComponent<Recorder>(&journal, "root1");
        GameObject* a = GameObject::Create("a", root->transform());
        a->AddComponent<Recorder>(&journal, "a1");
        GameObject* b = GameObject::Create("b", a->transform());
        b->AddComponent<Recorder>(&journal);
        GameObject* off = GameObject::Create("off", root->transform());
        off->AddComponent<Recorder>(&journal);
        off->SetActive(false);
        // Components added after the children exist still come in their object's turn.
        root->AddComponent<Recorder>(&journal, "root2");
        a->AddComponent<Recorder>(&journal, "a2");
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal,
              (Journal{"root1:Awake", "root1:OnEnable", "root2:Awake", "root2:OnEnable", "a1:Awake",
                       "a1:OnEnable", "a2:Awake", "a2:OnEnable", "b:Awake", "b:OnEnable"}));
    Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:Start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "off:Awake"), 0);
}

TEST_F(CoreTest, AComponentAddedInAScopeToAnAwakeObjectWakesAloneWhenItCloses) {
    GameObject* kept = GameObject::Create("kept");
    kept->AddComponent<Recorder>(&journal, "old");
    GameObject* child = GameObject::Create("child", kept->transform());
    child->AddComponent<Recorder>(&journal, "oldChild");
    journal.clear();
    {
        BuildScope scope;
        kept->AddComponent<Recorder>(&journal, "new");
        GameObject* made = GameObject::Create("made", child->transform());
        made->AddComponent<Recorder>(&journal);
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (Journal{"new:Awake", "new:OnEnable", "made:Awake", "made:OnEnable"}));
}
