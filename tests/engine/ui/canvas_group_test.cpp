// CanvasGroups deciding whether a button interacts, as the tree and the groups change after the
// button has already asked (it asks every frame, so what it found is kept).
#include <functional>

#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "ui_test_util.h"

namespace eng::testing {
namespace {

// canvas → panel (group "outer") → inner → button, and a "locked" panel beside them whose group
// does not let anything interact.
struct Tree {
    GameObject* canvas;
    GameObject* panel;
    GameObject* inner;
    GameObject* locked;
    CanvasGroup* outer;
    Button* button;
};

struct GroupCase {
    const char* name;
    std::function<void(Tree&)> setUp;   // before the button first asks
    bool before;                        // what it answers then
    std::function<void(Tree&)> change;  // after it has asked
    bool after;
};

class CanvasGroupChangeTest : public UiTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CanvasGroupChangeTest, ButtonSeesTheChange) {
    const GroupCase& c = GetParam();
    Tree t{};
    t.canvas = MakeCanvas();
    t.panel = MakeRect("panel", t.canvas, {0, 0, 1080, 1920}, false);
    t.outer = t.panel->AddComponent<CanvasGroup>();
    t.inner = MakeRect("inner", t.panel, {0, 0, 1080, 1920}, false);
    t.button = MakeRect("button", t.inner, {100, 100, 200, 200})->AddComponent<Button>();
    t.locked = MakeRect("locked", t.canvas, {0, 0, 1080, 1920}, false);
    t.locked->AddComponent<CanvasGroup>()->interactable = false;
    int clicks = 0;
    t.button->onClick.Add([&clicks] { ++clicks; });
    if (c.setUp) c.setUp(t);

    ASSERT_EQ(t.button->IsInteractable(), c.before);
    c.change(t);
    EXPECT_EQ(t.button->IsInteractable(), c.after);
    EXPECT_EQ(t.button->currentState() == Selectable::State::Disabled, !c.after);
    // The click goes by the same answer.
    Tap({150, 150});
    EXPECT_EQ(clicks, c.after ? 1 : 0);
}

void Lock(Tree& t) {
    t.outer->interactable = false;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CanvasGroupChangeTest,
    ::testing::Values(
        GroupCase{"OuterStopsInteracting", nullptr, true, Lock, false},
        GroupCase{"GroupAddedInBetween", nullptr, true,
                  [](Tree& t) { t.inner->AddComponent<CanvasGroup>()->interactable = false; },
                  false},
        GroupCase{"GroupDisabled", Lock, false, [](Tree& t) { t.outer->SetEnabled(false); }, true},
        GroupCase{"GroupDestroyed", Lock, false, [](Tree& t) { DestroyImmediate(t.outer); }, true},
        GroupCase{"InnerGroupIgnoresItsParents",
                  [](Tree& t) {
                      Lock(t);
                      t.inner->AddComponent<CanvasGroup>();
                  },
                  false,
                  [](Tree& t) { t.inner->GetComponent<CanvasGroup>()->ignoreParentGroups = true; },
                  true},
        GroupCase{"ButtonMovedUnderALockedPanel", nullptr, true,
                  [](Tree& t) { t.button->transform()->SetParent(t.locked->transform()); }, false},
        GroupCase{"AncestorMovedUnderALockedPanel", nullptr, true,
                  [](Tree& t) { t.inner->transform()->SetParent(t.locked->transform()); }, false},
        GroupCase{"ButtonMovedOutOfTheLockedPanel",
                  [](Tree& t) { t.inner->transform()->SetParent(t.locked->transform()); }, false,
                  [](Tree& t) { t.inner->transform()->SetParent(t.panel->transform()); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::testing
