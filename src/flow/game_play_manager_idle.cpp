// GamePlayManager: the idle hint (after 10 s of play without a press, point at suggest or
// shuffle) and the idle gift's buttons.
#include "ads/qvr_global.h"
#include "core/game_level_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "flow/game_play_manager.h"
#include "meta/free_item_popup.h"
#include "meta/piggy_bank_popup.h"
#include "meta/shop_popup2.h"
#include "meta/spin_popup.h"

namespace {

// Points the hand at a helper when the player idles, and handles the idle gift's buttons. Update
// adds up time only while the state is PLAYING and the level is 5 or higher, then sets a fired
// flag so the hint comes once until a reset clears both fields. The gift's buttons end in
// CloseGift, which hands control back to the board's own idle tracking.
template <class T>
bool IsOpen(const eng::Ref<T>& popup) {
    return popup && popup->gameObject()->activeInHierarchy();
}

}  // namespace

void GamePlayManager::Update() {
    if (Config::gameState != Config::GAME_STATE::PLAYING || level < 5 || isShowAutoSuggest_Shuffle)
        return;
    timeAutoSuggest_Shuffle += eng::Time::deltaTime();
    if (timeAutoSuggest_Shuffle < Config::AUTO_TIME_TO_SUGGEST_SHUFFLE) return;
    timeAutoSuggest_Shuffle = 0;
    isShowAutoSuggest_Shuffle = true;

    // Over an open popup the hint is skipped; it stays fired until the next reset.
    if (IsOpen(SpinPopup::instance) || IsOpen(PiggyBankPopup::instance) ||
        IsOpen(FreeItemPopup::instance) || IsOpen(ShopPopup2::instance))
        return;

    GameLevelManager* board = GameLevelManager::instance.get();
    const int suggests = Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::SUGGEST);
    const int shuffles = Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::SHUFFLE);
    // Suggest also wins when there is no shuffle left: with both counts at 0 the hand points at
    // suggest, whose press then offers a video. With 0 suggests and 2 shuffles it points at
    // shuffle.
    if ((board && board->CheckSuggestAvaiable() && suggests >= 1) || shuffles < 1)
        ShowTut3_HandGuild();
    else
        ShowTut4_HandGuild();
}

void GamePlayManager::ResetTimeAutoSuggest() {
    timeAutoSuggest_Shuffle = 0;
    isShowAutoSuggest_Shuffle = false;
}

void GamePlayManager::GiftAdd() {
    eng::Ref<GamePlayManager> self = this;
    QVRGlobal::StartAds().CallAds("v", [self] {
        // Adds one to each helper on top of what is there, whereas CallVideoForHelper overwrites
        // the count with 1.
        for (Config::ITEMHELP_TYPE t : {Config::ITEMHELP_TYPE::UNDO, Config::ITEMHELP_TYPE::SHUFFLE,
                                        Config::ITEMHELP_TYPE::SUGGEST})
            Config::SetCount_ItemHelp(t, Config::SatAdd(Config::GetCount_ItemHelp(t), 1));
        if (!self) return;
        self->SetUpdate_CountItem();
        self->CloseGift();
    });
}

void GamePlayManager::CloseGift() {
    if (gift) gift->SetActive(false);
    if (!isTest) QVRGlobal::StartAds().CallAds("ins");
    if (GameLevelManager* board = GameLevelManager::instance.get()) {
        // While isShow is true ShowHandOn refuses to place a hand, so it has to be cleared here
        // for hints to return.
        board->isShow = false;
        board->playTime = 0;
    }
}
