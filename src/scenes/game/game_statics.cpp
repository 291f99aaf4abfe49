// Back to a fresh launch: the statics of Config, the managers, the buttons and the ad layer.
#include "scenes/game/game_statics.h"

#include "ads/ad_data.h"
#include "ads/admob_manager.h"
#include "ads/qvr_bridge.h"
#include "ads/qvr_global.h"
#include "ads/qvr_velk_ad_manager.h"
#include "editor/editor_screen.h"
#include "flow/game_play_manager.h"
#include "flow/load_scene_manager.h"
#include "flow/playtest.h"
#include "flow/pre_load_scene_manager.h"
#include "flow/save_trouble_notice.h"
#include "meta/buy_item_popup.h"
#include "meta/chest_popup.h"
#include "meta/free_item_popup.h"
#include "meta/lose_popup2.h"
#include "meta/notification_popup.h"
#include "meta/pause_popup2.h"
#include "meta/piggy_bank_popup.h"
#include "meta/quit_confirm.h"
#include "meta/reward_popup.h"
#include "meta/shop_popup2.h"
#include "meta/spin_popup.h"
#include "meta/tb_ui_button.h"
#include "meta/win_popup2.h"
#include "scenes/game/game_scenes.h"
#include "sound/music_manager.h"
#include "sound/sound_manager.h"
#include "state/config.h"
#include "state/user_skin.h"

// Puts process-wide state back by calling the reset function of one class after another, then
// setting directly the few values that are handled here: the debug-log flag, the ad channel
// override and the ad layer's init flag. Statics outlive an engine reset, so without this a value
// left by one run would carry over into the next. It rebuilds nothing and registers nothing, so
// scenes and templates have to be registered separately afterwards. A class that gains a static
// value needs that value covered by its own reset function or by a line here, otherwise it keeps
// its old contents.
void ResetGameStatics() {
    Config::ResetForTests();
    SoundManager::ResetForTests();
    MusicManager::ResetForTests();
    TBUIButton::ResetForTests();
    AdmobManager::ResetForTests();
    LoadSceneManager::ResetForTests();
    GamePlayManager::ResetForTests();
    playtest::ResetForTests();
    NotificationPopup::ResetForTests();
    SaveTroubleNotice::ResetForTests();
    ShopPopup2::ResetForTests();
    FreeItemPopup::ResetForTests();
    BuyItemPopup::ResetForTests();
    WinPopup2::ResetForTests();
    LosePopup2::ResetForTests();
    PausePopup2::ResetForTests();
    PiggyBankPopup::ResetForTests();
    UserSkin::ResetForTests();
    ChestPopup::ResetForTests();
    RewardPopup::ResetForTests();
    SpinPopup::ResetForTests();
    QuitConfirm::ResetForTests();
    editor::EditorScreen::ResetForTests();
    PreLoadScenManager::keepDebugLog = false;
    QVRAdManager::QVRVelkAdManager::ResetStatics();
    QVRAdManager::QVRVelkAdManager::channelOverride.reset();
    QVRInit::isInit = false;
    QVRBridge::ResetStatics();
    ResetAdDataNumbers();
}
