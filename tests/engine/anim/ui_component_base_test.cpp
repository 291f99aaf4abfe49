// UIComponentBase: start values recorded at Awake and put back by the resets.
#include "engine/anim/ui_component_base.h"
#include "anim_test_util.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

using testing_anim::AnimTest;

// Checks that UIComponentBase remembers an element's position, rotation, scale and alpha and can
// put them back. The values are recorded when the component wakes, so a test places the element
// first, adds the component, then disturbs the element and calls the resets. The helper sets each
// transform value away from its default, so a reset to defaults instead of recorded values would
// be noticed.
class UIComponentBaseTest : public AnimTest {
  protected:
    void PlaceElement() {
        rect->anchoredPosition = Vec2(30, -40);
        rect->SetLocalEulerZ(15);
        rect->SetLocalScale(Vec3(2, 2, 1));
    }
};

TEST_F(UIComponentBaseTest, RecordsTheStartValuesAtAwake) {
    GameObject* view;
    {
        // Awake waits until this scope closes, so the checks on the recorded values have to come
        // after its closing brace.
        BuildScope scope;  // as a scene builder would: values set before the lifecycle starts
        view = GameObject::CreateUI("View");
        view->rectTransform()->anchoredPosition = Vec2(30, -40);
        view->rectTransform()->SetLocalEulerZ(15);
        view->rectTransform()->SetLocalScale(Vec3(2, 2, 1));
        view->AddComponent<CanvasGroup>()->alpha = 0.75f;
        view->AddComponent<UIComponentBase>();
    }
    auto* base = view->GetComponent<UIComponentBase>();
    EXPECT_EQ(base->rectTransform(), view->rectTransform());
    // The anchored position has two axes; it is handed out as a Vec3 with z at 0, the form
    // UIAnimator::Move takes.
    EXPECT_EQ(base->startPosition(), Vec3(30, -40, 0));
    EXPECT_FLOAT_EQ(base->startRotation(), 15);
    EXPECT_EQ(base->startScale(), Vec3(2, 2, 1));
    EXPECT_FLOAT_EQ(base->startAlpha(), 0.75f);
}

TEST_F(UIComponentBaseTest, ResetsPutEachValueBack) {
    PlaceElement();
    auto* graphic = go->AddComponent<Graphic>();
    // There is no CanvasGroup here, so the recorded alpha is the graphic's.
    graphic->color.a = 0.5f;
    auto* base = go->AddComponent<UIComponentBase>();

    rect->anchoredPosition = Vec2(0, -900);
    rect->SetLocalEulerZ(180);
    rect->SetLocalScale(Vec3(0, 0, 0));
    graphic->color.a = 0;

    base->ResetPosition();
    EXPECT_EQ(rect->anchoredPosition, Vec2(30, -40));
    EXPECT_FLOAT_EQ(rect->localEulerZ(), 180);  // each reset touches its own channel only
    base->ResetRotation();
    EXPECT_FLOAT_EQ(rect->localEulerZ(), 15);
    base->ResetScale();
    EXPECT_EQ(rect->localScale(), Vec3(2, 2, 1));
    EXPECT_FLOAT_EQ(graphic->color.a, 0);
    base->ResetAlpha();
    EXPECT_FLOAT_EQ(graphic->color.a, 0.5f);
}

TEST_F(UIComponentBaseTest, ResetAfterAnAnimationRestoresTheElement) {
    auto* base = go->AddComponent<UIComponentBase>();
    UIAnimation a;
    a.type = UIAnimationType::Hide;
    a.scale.enabled = true;
    a.scale.to = Vec3(0, 0, 0);
    a.move.enabled = true;
    a.move.to = Vec3(0, -600, 0);
    UIAnimator::Scale(rect, a, base->startScale());
    UIAnimator::Move(rect, a, base->startPosition());
    // One second is enough for both channels to finish with the timings left at their defaults.
    testing_anim::AnimTest::Frames(64);
    EXPECT_EQ(rect->localScale(), Vec3(0, 0, 0));
    base->ResetToStartValues();
    EXPECT_EQ(rect->localScale(), Vec3::One());
    EXPECT_EQ(rect->anchoredPosition, Vec2(0, 0));
}

TEST_F(UIComponentBaseTest, SubclassesCanOverrideAReset) {
    struct Counting : UIComponentBase {
        int positionResets = 0;
        void ResetPosition() override {
            ++positionResets;
            UIComponentBase::ResetPosition();
        }
    };
    auto* c = go->AddComponent<Counting>();
    // Calls through the base type, so the count rises only if ResetToStartValues reaches
    // ResetPosition by virtual dispatch.
    UIComponentBase* base = c;
    base->ResetToStartValues();
    EXPECT_EQ(c->positionResets, 1);
}

TEST_F(UIComponentBaseTest, OnANonUIObjectItWarnsAndResetsNothing) {
    GameObject* plain = GameObject::Create("NotUI");
    // A plain transform has a scale as well; it is set away from 1 so that a reset that wrote to
    // it would show.
    plain->transform()->SetLocalScale(Vec3(3, 3, 3));
    auto* base = plain->AddComponent<UIComponentBase>();
    EXPECT_TRUE(Logged("not a UI object"));
    // Callers must expect null here: the component stays on the object, but has no element to work
    // on.
    EXPECT_EQ(base->rectTransform(), nullptr);
    base->ResetToStartValues();
    EXPECT_EQ(plain->transform()->localScale(), Vec3(3, 3, 3));
}

}  // namespace
}  // namespace eng
