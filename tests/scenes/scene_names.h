// The play scene's referenced objects paired with the name each must carry (the field name,
// or the class name for a popup root), as the automation protocol finds them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/star_group.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "flow/game_play_manager.h"
#include "meta/buy_item_popup.h"
#include "meta/chest_popup.h"
#include "meta/free_item_popup.h"
#include "meta/lose_popup2.h"
#include "meta/pause_popup2.h"
#include "meta/piggy_bank_popup.h"
#include "meta/rate_popup.h"
#include "meta/reward_popup.h"
#include "meta/shop_popup2.h"
#include "meta/spin_popup.h"
#include "meta/tb_ui_button.h"
#include "meta/win_popup2.h"

// Flattens a GamePlayManager's references into an ordered list of pairs, an expected name and the
// object found behind it. PlaySceneReferences passes each field through ObjectOf, which evens out
// the two sorts of reference: a component reference gives the object the component sits on, a
// GameObject reference gives that object itself. An unset component reference stays in the list as
// a null under its name, so a caller can report which one is missing. The pointers are raw and own
// nothing.
template <class T>
eng::GameObject* ObjectOf(const eng::Ref<T>& r) {
    return r ? r->gameObject() : nullptr;
}
// Overload resolution prefers this plain function to the equally good template, so a GameObject
// reference never goes through gameObject().
inline eng::GameObject* ObjectOf(const eng::Ref<eng::GameObject>& r) {
    return r.get();
}

// Reads g without a check, so it must not be null. As a plain function in a header it needs
// inline, or two source files including it would clash at link time.
inline std::vector<std::pair<std::string, eng::GameObject*>> PlaySceneReferences(
    GamePlayManager* g) {
    // Nothing ties the strings to the fields, so a renamed or added field needs its entry edited
    // by hand.
    return {
        {"btnPause", ObjectOf(g->btnPause)},
        {"btnUndo", ObjectOf(g->btnUndo)},
        {"btnSuggest", ObjectOf(g->btnSuggest)},
        {"btnShuffle", ObjectOf(g->btnShuffle)},
        {"btnWatchVideo", ObjectOf(g->btnWatchVideo)},
        {"btnPigBank", ObjectOf(g->btnPigBank)},
        {"txtUndoCount", ObjectOf(g->txtUndoCount)},
        {"txtSuggestCount", ObjectOf(g->txtSuggestCount)},
        {"txtShuffleCount", ObjectOf(g->txtShuffleCount)},
        {"txtUndoAdd", ObjectOf(g->txtUndoAdd)},
        {"txtSuggestAdd", ObjectOf(g->txtSuggestAdd)},
        {"txtShuffleAdd", ObjectOf(g->txtShuffleAdd)},
        {"objUndoBG", ObjectOf(g->objUndoBG)},
        {"objSuggestBG", ObjectOf(g->objSuggestBG)},
        {"objShuffleBG", ObjectOf(g->objShuffleBG)},
        {"txtLevel", ObjectOf(g->txtLevel)},
        {"bgFooter", ObjectOf(g->bgFooter)},
        {"starGroup", ObjectOf(g->starGroup)},
        {"lockGroup", ObjectOf(g->lockGroup)},
        {"gift", ObjectOf(g->gift)},
        {"tut1Obj", ObjectOf(g->tut1Obj)},
        {"tut2Obj", ObjectOf(g->tut2Obj)},
        {"tut3Obj", ObjectOf(g->tut3Obj)},
        {"tut4Obj", ObjectOf(g->tut4Obj)},
        {"slotBGTranform", ObjectOf(g->slotBGTranform)},
        {"PausePopup2", ObjectOf(g->pausePopup)},
        {"WinPopup2", ObjectOf(g->winPopup)},
        {"LosePopup2", ObjectOf(g->losePopup)},
        {"FreeItemPopup", ObjectOf(g->freeItemPopup)},
        {"BuyItemPopup", ObjectOf(g->buyItemPopup)},
        {"SpinPopup", ObjectOf(g->spinPopup)},
        {"ChestPopup", ObjectOf(g->chestPopup)},
        {"RewardPopup", ObjectOf(g->rewardPopup)},
        {"PiggyBankPopup", ObjectOf(g->piggyBankPopup)},
        {"RatePopup", ObjectOf(g->ratePopup)},
        {"ShopPopup2", ObjectOf(g->shopPopup)},
    };
}
