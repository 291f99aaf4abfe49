// QVRBtn: channel check, click binding, the per-show request and the collider press test.
#include "ads/qvr_btn.h"

#include "ads/qvr_global.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"

// Turns a press, or the object becoming enabled, into the action chosen by btnType. Start binds UI
// buttons to RunAction and OnEnable requests the key of ACCOMPANYING buttons, both only on a
// matching channel, while Update polls the pointer for COLLISION buttons. Both press paths end in
// RunAction, whose ad case shares RequestKey with OnEnable. The channel is asked anew at each
// check; without a scheduler it reads as NONE, so only buttons set to NONE match.
bool QVRBtn::ChannelMatches() const {
    return channel == QVRType::Channel::NONE || channel == QVRGlobal::GetChannel();
}

void QVRBtn::Start() {
    if (!ChannelMatches()) {
        gameObject()->SetActive(isActive);
        return;
    }
    if (useType != UseType::UGUI) return;
    auto* button = GetComponent<eng::Button>();
    if (!button) button = gameObject()->AddComponent<eng::Button>();
    // The listener keeps a weak handle and tests it on each click, so it does nothing once this
    // component is gone.
    button->onClick.Add([self = eng::Ref<QVRBtn>(this)] {
        if (QVRBtn* b = self.get()) b->RunAction();
    });
}

void QVRBtn::OnEnable() {
    if (ChannelMatches() && btnType == BtnType::ACCOMPANYING) RequestKey();
}

void QVRBtn::Update() {
    // Not gated by the channel: a collider button of another channel that is still shown
    // reacts to presses.
    if (useType != UseType::COLLISION || !eng::Input::GetMouseButtonDown(0)) return;
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Vec2 screen = eng::Input::mousePosition();
    const eng::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    eng::BoxCollider2D* hit = eng::Physics2D::OverlapPoint({world.x, world.y});
    if (hit && hit->gameObject() == gameObject()) RunAction();
}

void QVRBtn::RequestKey() {
    std::string second = callBack;
    // The second key is captured by copy, not through `this`, so the follow-up request does not
    // need the button to exist when the first ad succeeds.
    QVRGlobal::StartAds().CallAds(key, [second] {
        if (!second.empty()) QVRGlobal::StartAds().CallAds(second);
    });
}

void QVRBtn::RunAction() {
    switch (btnType) {
        case BtnType::AGE:
            eng::SendMessage("QVRTools", "ShowAgeAppropriateTips");
            break;
        case BtnType::PRIVACY:
            eng::SendMessage("QVRTools", "ShowPrivacyPolicy");
            break;
        case BtnType::AD_CLICK_EVENT:
            RequestKey();
            break;
        case BtnType::MORE_GAME:
            QVRGlobal::MoreGame();
            break;
        case BtnType::ACCOMPANYING:
            break;
    }
}
