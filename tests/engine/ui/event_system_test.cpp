// EventSystem: raycast order, press routing, clicks, blocking and pointer ownership.
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "ui_test_util.h"

namespace eng::testing {
namespace {

// Simulates pointer frames on overlapping rects and checks which object the EventSystem picks,
// what it sends there and whether it reports the pointer as taken. A raycast picks the top-most
// graphic, the press goes to that object or the nearest ancestor with a handler, and that target
// is kept until release unless a drag takes over. Tests observe this through click counters and
// PointerRecorder event lists. Press state is static in EventSystem, so a Down needs its matching
// Up before the next press begins.
class EventSystemTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // A button with its image covering `pixels`; counts its clicks.
    Button* MakeButton(const std::string& name, GameObject* parent, Rect pixels, int* clicks) {
        GameObject* go = MakeRect(name, parent, pixels);
        auto* b = go->AddComponent<Button>();
        // The lambda keeps the raw counter pointer, so the counter must outlive every click on the
        // button; the tests use locals that last for the whole test body.
        b->onClick.Add([clicks] { ++*clicks; });
        return b;
    }
    GameObject* canvas = nullptr;
};

TEST_F(EventSystemTest, RaycastAllIsTopMostFirst) {
    GameObject* back = MakeRect("back", canvas, {0, 0, 500, 500});
    GameObject* front = MakeRect("front", canvas, {100, 100, 200, 200});
    // Created last, yet it is drawn with its parent `back` and so before the later sibling
    // `front`. Hits run in reverse draw order: front, child, back.
    GameObject* child = MakeRect("child", back, {150, 150, 10, 10});  // under `front`
    MakeRect("elsewhere", canvas, {800, 800, 100, 100});

    auto hits = EventSystem::RaycastAll({155, 155});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject, front);
    EXPECT_EQ(hits[1].gameObject, child);
    EXPECT_EQ(hits[2].gameObject, back);
    // `front` ends at 300, so only `back` covers this point.
    EXPECT_EQ(EventSystem::Raycast({400, 400}), back);
    EXPECT_EQ(EventSystem::Raycast({700, 700}), nullptr);
}

TEST_F(EventSystemTest, RaycastSkipsWhatCannotBeHit) {
    GameObject* back = MakeRect("back", canvas, {0, 0, 500, 500});
    // This and the next three objects cover `back` and come later in the draw order, so each would
    // win the raycast if its reason for being skipped were not honoured.
    GameObject* hidden = MakeRect("hidden", canvas, {0, 0, 500, 500});
    hidden->SetActive(false);
    GameObject* noTarget = MakeRect("noTarget", canvas, {0, 0, 500, 500});
    noTarget->GetComponent<Image>()->raycastTarget = false;
    GameObject* disabled = MakeRect("disabled", canvas, {0, 0, 500, 500});
    disabled->GetComponent<Image>()->SetEnabled(false);
    // Without an Image there is no graphic to hit, although the rect covers the point.
    GameObject* plain = MakeRect("plain", canvas, {0, 0, 500, 500}, /*image=*/false);
    (void)plain;
    EXPECT_EQ(EventSystem::Raycast({10, 10}), back);

    // A graphic outside its mask's rect is not hit; inside it is.
    GameObject* mask = MakeRect("mask", canvas, {600, 0, 100, 100}, false);
    mask->AddComponent<RectMask2D>();
    GameObject* clipped = MakeRect("clipped", mask, {0, 0, 300, 100});
    // The mask spans x 600..700 and the graphic 600..900, so 650 is visible and 850 is cut off.
    // `back` ends at 500, which leaves nothing to hit at 850.
    EXPECT_EQ(EventSystem::Raycast({650, 50}), clipped);
    EXPECT_EQ(EventSystem::Raycast({850, 50}), nullptr);
}

TEST_F(EventSystemTest, AGraphicScaledToNothingCoversNoPoint) {
    // The first frame of a scale-in: the button is there but has no area yet; a tap anywhere,
    // even far from it, must reach what lies below instead.
    GameObject* back = MakeRect("back", canvas, {0, 0, 1000, 1000});
    GameObject* popping = MakeRect("popping", canvas, {400, 400, 200, 200});
    // Zero on both axes and on each axis alone: one zero is enough to remove the area and make the
    // transform impossible to invert. The points lie inside and far outside the unscaled rect.
    for (Vec3 scale : {Vec3(0, 0, 1), Vec3(0, 1, 1), Vec3(1, 0, 1)}) {
        popping->transform()->SetLocalScale(scale);
        for (Vec2 p : {Vec2{10, 10}, Vec2{500, 500}, Vec2{990, 990}})
            EXPECT_EQ(EventSystem::Raycast(p), back) << p.x << "," << p.y;
    }
    popping->transform()->SetLocalScale(Vec3::One());
    EXPECT_EQ(EventSystem::Raycast({500, 500}), popping);
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTop) {
    GameObject* popup = MakeCanvas("Popup", 10);
    GameObject* top = MakeRect("top", popup, {0, 0, 100, 100});
    // Being newest would put this on top if creation order decided between canvases; the sorting
    // order has to win.
    MakeRect("below", canvas, {0, 0, 100, 100});
    // Created after `popup` but drawn under it.
    EXPECT_EQ(EventSystem::Raycast({50, 50}), top);
}

TEST_F(EventSystemTest, TargetOverAnotherTakesThePress) {
    GameObject* back = MakeRect("back", canvas, {0, 0, 500, 500});
    GameObject* front = MakeRect("front", canvas, {0, 0, 200, 200});
    auto* backRec = back->AddComponent<PointerRecorder>();
    auto* frontRec = front->AddComponent<PointerRecorder>();

    Tap({100, 100});
    EXPECT_EQ(frontRec->Count("down"), 1);
    EXPECT_EQ(frontRec->Count("click"), 1);
    EXPECT_TRUE(backRec->events.empty());

    // Outside `front`, which ends at 200, so only the click count of `back` goes up.
    Tap({300, 300});
    EXPECT_EQ(backRec->Count("click"), 1);
    EXPECT_EQ(frontRec->Count("click"), 1);
}

TEST_F(EventSystemTest, PressBubblesToTheFirstHandlerUpTheHierarchy) {
    GameObject* panel = MakeRect("panel", canvas, {0, 0, 500, 500});
    auto* rec = panel->AddComponent<PointerRecorder>();
    // The icon's image receives the raycast, but with no handler of its own the press climbs to
    // the panel.
    GameObject* icon = MakeRect("icon", panel, {10, 10, 50, 50});  // no handler
    EXPECT_TRUE(EventSystem::Process(Down({20, 20})));
    EXPECT_EQ(EventSystem::pressedObject(), panel);
    EXPECT_TRUE(EventSystem::Process(Up({20, 20})));
    // The click follows the up, and the exit comes last because a released pointer no longer
    // hovers over anything.
    EXPECT_EQ(rec->events, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    (void)icon;
}

struct ReleaseCase {
    // Used as the test name suffix, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Vec2 release;
    int clicksA, clicksB;
};

class ClickRelease : public EventSystemTest, public ::testing::WithParamInterface<ReleaseCase> {};

INSTANTIATE_TEST_SUITE_P(Releases, ClickRelease,
                         ::testing::Values(ReleaseCase{"SameObject", {150, 150}, 1, 0},
                                           ReleaseCase{"SameObjectOtherPoint", {10, 290}, 1, 0},
                                           ReleaseCase{"OverOtherButton", {450, 150}, 0, 0},
                                           ReleaseCase{"OverNothing", {900, 900}, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A click needs the press and the release on the same object; the release always goes to the
// pressed object.
TEST_P(ClickRelease, ClickOnlyWhenReleasedOverThePressedObject) {
    int clicksA = 0, clicksB = 0;
    Button* a = MakeButton("A", canvas, {0, 0, 300, 300}, &clicksA);
    MakeButton("B", canvas, {400, 0, 300, 300}, &clicksB);
    // The recorder shares the object with the Button, and both receive the pointer events.
    auto* recA = a->gameObject()->AddComponent<PointerRecorder>();

    // A covers 0..300 and B 400..700 in x. Releasing at (10, 290) is a long way from the press but
    // still inside A, so it clicks; (450, 150) is over B, which was never pressed, so neither
    // button clicks.
    Tap({150, 150}, GetParam().release);
    EXPECT_EQ(clicksA, GetParam().clicksA);
    EXPECT_EQ(clicksB, GetParam().clicksB);
    // Holds for every row: without the up, a release elsewhere would leave the button stuck in its
    // pressed state.
    EXPECT_EQ(recA->Count("up"), 1);
    EXPECT_FALSE(a->isPointerDown());
}

TEST_F(EventSystemTest, NonInteractableButtonBlocksButDoesNotClick) {
    GameObject* back = MakeRect("back", canvas, {0, 0, 1080, 1920});
    auto* backRec = back->AddComponent<PointerRecorder>();
    int clicks = 0;
    Button* b = MakeButton("btn", canvas, {100, 100, 200, 200}, &clicks);
    b->SetInteractable(false);

    // The press counts as taken although the button ignores it; otherwise it would fall through to
    // `back` or to whatever lies behind the UI.
    EXPECT_TRUE(EventSystem::Process(Down({150, 150})));
    EXPECT_TRUE(EventSystem::Process(Up({150, 150})));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(backRec->events.empty());

    b->SetInteractable(true);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);

    // A CanvasGroup that is not interactable stops the click too.
    b->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, InactiveOrDisabledButtonDoesNotClick) {
    int clicks = 0;
    Button* b = MakeButton("btn", canvas, {100, 100, 200, 200}, &clicks);
    EventSystem::Process(Down({150, 150}));
    // The press was accepted while the button was enabled, so the state has to be checked again at
    // the time of the click.
    b->SetEnabled(false);  // disabled between press and release
    EventSystem::Process(Up({150, 150}));
    EXPECT_EQ(clicks, 0);
    b->SetEnabled(true);
    b->gameObject()->SetActive(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, TransparentLockLayerSwallowsPresses) {
    int clicks = 0;
    MakeButton("btn", canvas, {100, 100, 200, 200}, &clicks);
    GameObject* lock = MakeRect("lockGroup", canvas, {0, 0, 1080, 1920});
    // Zero alpha hides the image but does not stop it from being a raycast target.
    lock->GetComponent<Image>()->color = Color::Clear();

    EXPECT_TRUE(EventSystem::Process(Down({150, 150})));
    EXPECT_TRUE(EventSystem::Process(Up({150, 150})));
    EXPECT_EQ(clicks, 0);

    lock->SetActive(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, CanvasGroupNotBlockingRaycastsLetsThePressThrough) {
    int clicks = 0;
    MakeButton("btn", canvas, {100, 100, 200, 200}, &clicks);
    GameObject* overlay = MakeRect("overlay", canvas, {0, 0, 1080, 1920});
    // The child has its own image over the whole area, so the press gets through only if the
    // group's setting reaches its descendants too.
    MakeRect("overlayChild", overlay, {0, 0, 1080, 1920});
    auto* group = overlay->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;

    Tap({150, 150});
    EXPECT_EQ(clicks, 1);

    group->blocksRaycasts = true;
    // The overlay blocks again, so the count stays at 1.
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, HeldPressKeepsThePointerUntilRelease) {
    MakeRect("panel", canvas, {0, 0, 200, 200});
    // Began on the UI: kept while moving off it, and on the release frame.
    EXPECT_TRUE(EventSystem::Process(Down({100, 100})));
    // The pointer is over empty screen here; the result depends on where the press began, not on
    // where the pointer is.
    EXPECT_TRUE(EventSystem::Process(Held({100, 100}, {900, 900})));
    EXPECT_TRUE(EventSystem::Process(Up({900, 900})));
    // The release frame itself still reports true, but the press state is already cleared once
    // Process returns.
    EXPECT_FALSE(EventSystem::pressOnUI());

    // Began off the UI: not taken, even when dragged over it.
    EXPECT_FALSE(EventSystem::Process(Down({900, 900})));
    // The mirror case: (100, 100) is over the panel, yet a press that began outside stays outside
    // until it is released.
    EXPECT_FALSE(EventSystem::Process(Held({900, 900}, {100, 100})));
    EXPECT_FALSE(EventSystem::Process(Up({100, 100})));
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHeldPointer) {
    GameObject* a = MakeRect("a", canvas, {0, 0, 200, 200});
    GameObject* b = MakeRect("b", canvas, {400, 0, 200, 200});
    auto* recA = a->AddComponent<PointerRecorder>();
    auto* recB = b->AddComponent<PointerRecorder>();
    EventSystem::Process(Down({100, 100}));
    EventSystem::Process(Held({100, 100}, {500, 100}));
    EventSystem::Process(Up({500, 100}));
    // `a` loses the hover before the release but still gets the up, and no click since the pointer
    // is over `b`.
    EXPECT_EQ(recA->events, (std::vector<std::string>{"enter", "down", "exit", "up"}));
    // Hover alone gives `b` an enter with no down; the exit comes from the release.
    EXPECT_EQ(recB->events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(EventSystemTest, ClickPressesTheCentreOfAnObject) {
    int clicks = 0;
    Button* b = MakeButton("btn", canvas, {300, 500, 100, 60}, &clicks);
    // 300 + 100 / 2 = 350 and 500 + 60 / 2 = 530.
    EXPECT_EQ(EventSystem::ScreenCenter(b->gameObject()), Vec2(350, 530));
    EXPECT_TRUE(EventSystem::Click(b->gameObject()));
    EXPECT_EQ(clicks, 1);

    // Covered by a lock layer: the press does not reach it.
    MakeRect("lock", canvas, {0, 0, 1080, 1920});
    // Click goes through the raycast like a real press, so it reports failure when something else
    // covers the centre.
    EXPECT_FALSE(EventSystem::Click(b->gameObject()));
    EXPECT_EQ(clicks, 1);

    Debug::TakeCaptured();
    b->gameObject()->SetActive(false);
    EXPECT_FALSE(EventSystem::Click(b->gameObject()));
    EXPECT_FALSE(EventSystem::Click(nullptr));
    // One message for the inactive object and one for null; the covered case came before the log
    // was emptied.
    EXPECT_EQ(Debug::TakeCaptured().size(), 2u);
}

// Dragging a list whose cells are buttons scrolls it and does not click the pressed cell.
TEST_F(EventSystemTest, DragFromAButtonInsideAScrollViewScrollsWithoutClicking) {
    GameObject* view = MakeRect("view", canvas, {0, 0, 1000, 1000});
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = GameObject::CreateUI("content", view->transform());
    RectTransform* crt = content->rectTransform();
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, 3000};
    scroll->content = crt;
    scroll->horizontal = false;
    int clicks = 0;
    Button* cell = MakeButton("cell", content, {0, 0, 1000, 200}, &clicks);
    // Moves the anchors from where MakeRect put them to the content's top-left corner. The cell
    // then fills the top 200 units of the view, y 800..1000, where the press below lands.
    cell->gameObject()->rectTransform()->anchorMin = {0, 1};
    cell->gameObject()->rectTransform()->anchorMax = {0, 1};
    cell->gameObject()->rectTransform()->pivot = {0, 1};  // top-left of the content

    EXPECT_TRUE(EventSystem::Process(Down({500, 900})));
    EXPECT_EQ(EventSystem::pressedObject(), cell->gameObject());
    // A move of 100 passes the drag threshold, so the scroll view becomes the owner and the cell
    // is released without a click.
    EventSystem::Process(Held({500, 900}, {500, 1000}));
    EXPECT_EQ(EventSystem::pressedObject(), nullptr);  // the drag took the press over
    EXPECT_FALSE(cell->isPointerDown());
    EventSystem::Process(Held({500, 1000}, {500, 1200}));
    EventSystem::Process(Up({500, 1200}));
    EXPECT_EQ(clicks, 0);
    // 100 + 200: the move that started the drag counts in full.
    EXPECT_NEAR(crt->anchoredPosition.y, 300, 0.01f);

    // A short wobble below the drag threshold still clicks.
    scroll->SetVerticalNormalizedPosition(1);
    Vec2 c = EventSystem::ScreenCenter(cell->gameObject());
    Tap(c, c + Vec2(0, 4));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace eng::testing
