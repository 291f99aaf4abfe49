// QVRBtn: a scene button of the advertising layer: opens a notice, requests an ad on click or
// whenever it is shown, or opens the SDK's page of further games; on other channels it is inert.
#pragma once

#include <cstdint>
#include <string>

#include "ads/qvr_type.h"
#include "engine/core/component.h"

/// What a QVRBtn does.
enum class BtnType : int32_t {
    AGE = 0,
    PRIVACY = 1,
    AD_CLICK_EVENT = 2,
    ACCOMPANYING = 3,
    MORE_GAME = 4
};
/// How it is pressed: a UI button, or a scene object with a collider hit by the pointer.
enum class UseType : int32_t { UGUI = 0, COLLISION = 1 };

class QVRBtn : public eng::Component {
  public:
    /// The channel the button belongs to; NONE: every channel.
    QVRType::Channel channel = QVRType::Channel::NONE;
    /// Visibility of the button on the other channels.
    bool isActive = true;
    BtnType btnType = BtnType::AGE;
    UseType useType = UseType::UGUI;
    /// The ad key it requests.
    std::string key;
    /// A second ad key, requested after the first one's success; empty for none.
    std::string callBack;

    /// Binds the click (UI buttons) or, on another channel, only sets the visibility.
    void Start() override;
    /// ACCOMPANYING buttons request their key each time they are shown.
    void OnEnable() override;
    /// COLLISION buttons: a press this frame on this object's own collider runs the action.
    void Update() override;

    /// The action of the button type.
    void RunAction();

  private:
    bool ChannelMatches() const;
    void RequestKey();
};
