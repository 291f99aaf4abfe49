// The menu's settings popup: its opening, the sound and music switches with their icons, rating
// and closing, and the privacy and age links of the build's channel.
#include "meta/setting_popup.h"
#include "ads/qvr_velk_ad_manager.h"
#include "engine/ui/image.h"
#include "meta/rate_popup.h"
#include "scenes/menu_fixture.h"

namespace {

// Drives the settings popup by button presses and stepped time, then checks which objects show,
// what is stored and which sound names were played. Each test boots to the shown menu first; a
// stored preference or channel override is set before that boot. Most tests then open the popup
// through OpenSettings, while SettingsSwitch runs one test body for both switches.
class Settings : public MenuFixture {
  protected:
    // Does not wait for the entrance. Callers that press something inside the popup step 0.5 s
    // first, which is past the close button's 0.4 s.
    SettingPopup* OpenSettings(MenuManager* menu) {
        Press(menu->btnSetting);
        return menu->settingPopup.get();
    }
};

TEST_F(Settings, OpensWithASoundThenThePanelThenTheCloseButton) {
    MenuManager* menu = BootToMenuShown();
    SettingPopup* popup = menu->settingPopup.get();
    EXPECT_EQ(SettingPopup::instance, popup) << "set when the popup is made, before it first shows";
    // Drops the names played so far, so an earlier sfx_popup cannot satisfy the check below.
    SoundManager::TakePlayedNames();
    popup->OpenSettingPopup();
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    const auto played = SoundManager::TakePlayedNames();
    EXPECT_NE(std::find(played.begin(), played.end(), "sfx_popup"), played.end());
    EXPECT_FALSE(popup->popup->activeSelf());
    EXPECT_FALSE(popup->lockGroup->activeSelf());
    // Relies on one frame lasting longer than 0.01 s.
    runner.Frames(1);
    EXPECT_TRUE(popup->popup->activeSelf()) << "the panel comes in at 0.01 s";
    // One frame plus 0.35 s must still fall short of 0.4 s; the next 0.1 s brings the total past
    // 0.45 s.
    Step(0.35);
    EXPECT_FALSE(popup->btnClose->gameObject()->activeSelf());
    Step(0.1);
    EXPECT_TRUE(popup->btnClose->gameObject()->activeSelf()) << "the close button at 0.4 s";
}

struct SwitchCase {
    const char* name;
    const char* key;
    // Reads the live setting, apart from the stored one; a lambda without captures converts to
    // this pointer type.
    bool (*value)();
    const char* offSound;  // what the player hears change, "" for nothing
    const char* onSound;
};

// WithParamInterface adds only the parameter, because the fixture already brings the test base
// class that TestWithParam would add a second time.
class SettingsSwitch : public Settings, public ::testing::WithParamInterface<SwitchCase> {};

// Two presses return the stored setting and the icon to their first state.
TEST_P(SettingsSwitch, TogglesTwiceBackToTheFirstState) {
    const SwitchCase& c = GetParam();
    MenuManager* menu = BootToMenuShown();
    SettingPopup* popup = OpenSettings(menu);
    Step(0.5);
    // Any name other than "sound" selects the music widgets, so a third switch needs its own
    // branch here.
    const bool sound = std::string(c.name) == "sound";
    TBUIButton* button = sound ? popup->btnSound.get() : popup->btnMusic.get();
    eng::Image* icon = sound ? popup->icon_Sound.get() : popup->icon_Music.get();
    const auto on = sound ? popup->sprite_SoundOn : popup->sprite_MusicOn;
    const auto off = sound ? popup->sprite_SoundOff : popup->sprite_MusicOff;
    // The body assumes a switch that starts on; without this the two presses would be checked the
    // wrong way round.
    ASSERT_TRUE(c.value());
    EXPECT_EQ(icon->sprite, on);
    SoundManager::TakePlayedNames();

    Press(button);
    EXPECT_FALSE(c.value());
    // The default of -1 differs from both stored values, so a key that was never written fails
    // instead of passing as off.
    EXPECT_EQ(eng::Prefs::GetInt(c.key, -1), 0);
    EXPECT_EQ(icon->sprite, off);
    EXPECT_EQ(icon->rectTransform()->sizeDelta, eng::Vec2(float(off->width), float(off->height)))
        << "sized to the sprite";
    auto played = SoundManager::TakePlayedNames();
    // An empty name has the terminator as its first character, which skips the check; silence
    // itself is not asserted.
    if (*c.offSound) {
        EXPECT_NE(std::find(played.begin(), played.end(), c.offSound), played.end());
    }

    Press(button);
    EXPECT_TRUE(c.value());
    EXPECT_EQ(eng::Prefs::GetInt(c.key, -1), 1);
    EXPECT_EQ(icon->sprite, on);
    played = SoundManager::TakePlayedNames();
    if (*c.onSound) {
        EXPECT_NE(std::find(played.begin(), played.end(), c.onSound), played.end());
    }
}

// The case name becomes the test's suffix, as in TogglesTwiceBackToTheFirstState/music, so names
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Switches, SettingsSwitch,
    ::testing::Values(SwitchCase{"sound", "sound", [] { return Config::isSound; }, "", ""},
                      SwitchCase{"music", "music", [] { return Config::isMusic; }, "music:stop",
                                 "music:start"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, IconsShowTheStoredSettingsWhenOpened) {
    // Only sound is stored as off; music has no stored value here and must come up on.
    eng::Prefs::SetInt("sound", 0);
    MenuManager* menu = BootToMenuShown();
    SettingPopup* popup = OpenSettings(menu);
    EXPECT_EQ(popup->icon_Sound->sprite, popup->sprite_SoundOff);
    EXPECT_EQ(popup->icon_Music->sprite, popup->sprite_MusicOn);
}

TEST_F(Settings, RateClosesThePopupThenCallsTheMenuRatingEntry) {
    MenuManager* menu = BootToMenuShown();
    SettingPopup* popup = OpenSettings(menu);
    Step(0.5);
    Press(popup->btnRate);
    // The press records the choice and raises the lock at once; the popup is checked as gone only
    // after the 0.3 s step.
    EXPECT_EQ(popup->stateClosePopup, SettingPopup::STATE_CLOSEPOPUP::RATE);
    EXPECT_TRUE(popup->lockGroup->activeSelf());
    Step(0.3);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(menu->ratePopup->countOpenRatePopup, 1);
    EXPECT_FALSE(menu->ratePopup->gameObject()->activeSelf()) << "the rating entry shows nothing";
}

TEST_F(Settings, CloseOnlyCloses) {
    MenuManager* menu = BootToMenuShown();
    SettingPopup* popup = OpenSettings(menu);
    Step(0.5);
    Press(popup->btnClose);
    Step(0.3);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // The count separates a plain close from the rate path, which leaves it at 1.
    EXPECT_EQ(menu->ratePopup->countOpenRatePopup, 0);
    EXPECT_TRUE(Config::isSound);
    EXPECT_TRUE(Config::isMusic);
}

// Suffixes of the link objects' names: "btnPrivacy_" and "VIVO" give btnPrivacy_VIVO.
const char* const kNoticeChannels[] = {"HUAWEI", "XIAOMI", "VIVO", "OPPO", "P_4399"};

TEST_F(Settings, XiaomiBuildShowsItsNoticeLinksAndPrivacyOpensThePolicy) {
    QVRAdManager::QVRVelkAdManager::channelOverride = QVRType::Channel::XIAOMI;
    MenuManager* menu = BootToMenuShown();
    OpenSettings(menu);
    Step(0.5);
    for (const char* channel : kNoticeChannels) {
        for (const std::string kind : {"btnPrivacy_", "btnAge_"}) {
            eng::GameObject* go = FindInScene(kind + channel);
            // Links of the other channels must exist too, merely hidden, so the lookup has to find
            // inactive objects.
            ASSERT_NE(go, nullptr) << kind << channel;
            EXPECT_EQ(go->activeInHierarchy(), std::string(channel) == "XIAOMI") << kind << channel;
        }
    }
    // Absent before the press, so the notice found afterwards was brought up by it.
    ASSERT_EQ(FindInScene("QVRPrivacyPolicy"), nullptr);
    Press(FindInScene("btnPrivacy_XIAOMI")->GetComponent<TBUIButton>());
    eng::GameObject* notice = FindInScene("QVRPrivacyPolicy");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
}

TEST_F(Settings, DesktopBuildShowsNoNoticeLinks) {
    MenuManager* menu = BootToMenuShown();
    OpenSettings(menu);
    Step(0.5);
    for (const char* channel : kNoticeChannels)
        for (const std::string kind : {"btnPrivacy_", "btnAge_"})
            EXPECT_FALSE(FindInScene(kind + channel)->activeInHierarchy()) << kind << channel;
}

}  // namespace
