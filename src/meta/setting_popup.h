// SettingPopup: the menu's settings popup: the sound and music switches, and the way to the
// rating entry. The panel and its close button come in on a short sequence; when the panel has
// hidden, the popup goes inactive, after calling the menu's rating entry if that was chosen.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/resources/assets.h"

namespace eng {
class Image;
}
class TBUIButton;

class SettingPopup : public eng::Component {
  public:
    /// What to do once the panel has hidden.
    enum class STATE_CLOSEPOPUP { CLOSE = 0, RATE = 1 };
    using Sprite = std::shared_ptr<const eng::Sprite>;

    /// The scene's SettingPopup; set when the component is made (its root is built inactive,
    /// and Awake waits for the first activation), never cleared.
    static eng::Ref<SettingPopup> instance;

    /// The panel, with a TBUIView.
    eng::Ref<eng::GameObject> popup;
    eng::Ref<TBUIButton> btnClose, btnRate, btnSound, btnMusic;
    eng::Ref<eng::Image> icon_Sound;
    Sprite sprite_SoundOn, sprite_SoundOff;
    eng::Ref<eng::Image> icon_Music;
    Sprite sprite_MusicOn, sprite_MusicOff;
    /// Input lock layer.
    eng::Ref<eng::GameObject> lockGroup;
    STATE_CLOSEPOPUP stateClosePopup = STATE_CLOSEPOPUP::CLOSE;

    /// Seconds from the opening: the panel comes in, then the close button.
    static constexpr float kShowPopupAt = 0.01f;
    static constexpr float kShowCloseAt = 0.4f;

    SettingPopup();
    void Awake() override;
    /// Binds the four buttons and the panel's hide-completed event.
    void Start() override;

    void OpenSettingPopup();
    void TouchSound();
    void TouchMusic();
    void TouchClose();
    void TouchRate();
    void PopupHideView_Finished();

    /// Each icon shows its on or off sprite at the sprite's own size.
    void UpdateSoundIcon();
    void UpdateMusicIcon();
};
