// GamePlayManager: the tutorials of levels 1-4 and the pointing hand that the helper
// tutorials and the idle hint share.
#include "core/game_level_manager.h"
#include "engine/core/game_object.h"
#include "engine/resources/resources.h"
#include "flow/game_play_manager.h"
#include "meta/tb_ui_button.h"

namespace {

// Usual sibling indices of the helper buttons in their parent; moving one to the last index
// draws it above the tutorial overlay.
constexpr int kSiblingUndo = 1;
constexpr int kSiblingSuggest = 2;
constexpr int kSiblingShuffle = 3;

void SetSibling(const eng::Ref<TBUIButton>& button, int index) {
    if (button) button->transform()->SetSiblingIndex(index);
}

void SetLastSibling(const eng::Ref<TBUIButton>& button) {
    if (button) button->transform()->SetAsLastSibling();
}

}  // namespace

// The hand of this tutorial comes from the board, not from ShowHandOn, so handGuild stays
// untouched.
void GamePlayManager::ShowTut1() {
    if (tut1Obj) tut1Obj->SetActive(true);
    if (GameLevelManager::instance) GameLevelManager::instance->ShowTut1_HandGuild();
}

void GamePlayManager::HideTut1() {
    if (tut1Obj) tut1Obj->SetActive(false);
    Config::SetTut_1_Finished();
}

// Raises the button above the overlay so that it stays visible there. The flag set here is what
// lets TouchUndo recognise the tutorial and close it.
void GamePlayManager::ShowTut2() {
    Config::isShowTut2 = true;
    SetLastSibling(btnUndo);
    if (tut2Obj) tut2Obj->SetActive(true);
    ShowTut2_HandGuild();
}

void GamePlayManager::HideTut2() {
    if (handGuild) eng::Destroy(handGuild.get());
    handGuild.reset();
    if (tut2Obj) tut2Obj->SetActive(false);
    // Puts the button back in its usual place among its siblings, undoing the move to the end made
    // by ShowTut2.
    SetSibling(btnUndo, kSiblingUndo);
    Config::isShowTut2 = false;
    Config::SetTut_2_Finished();
}

void GamePlayManager::ShowTut3() {
    Config::isShowTut3 = true;
    SetLastSibling(btnSuggest);
    if (tut3Obj) tut3Obj->SetActive(true);
    ShowTut3_HandGuild();
}

// Reverses ShowTut3 and records the tutorial as finished. It is reached from TouchSuggest as soon
// as the board has been asked, whether or not the search found tiles.
void GamePlayManager::HideTut3() {
    HideTut_HandGuide();
    if (tut3Obj) tut3Obj->SetActive(false);
    SetSibling(btnSuggest, kSiblingSuggest);
    Config::isShowTut3 = false;
    Config::SetTut_3_Finished();
}

void GamePlayManager::ShowTut4() {
    Config::isShowTut4 = true;
    SetLastSibling(btnShuffle);
    if (tut4Obj) tut4Obj->SetActive(true);
    ShowTut4_HandGuild();
}

void GamePlayManager::HideTut4() {
    HideTut_HandGuide();
    if (tut4Obj) tut4Obj->SetActive(false);
    SetSibling(btnShuffle, kSiblingShuffle);
    Config::isShowTut4 = false;
    Config::SetTut_4_Finished();
}

void GamePlayManager::ShowTut2_HandGuild() {
    ShowHandOn(btnUndo);
}

void GamePlayManager::ShowTut3_HandGuild() {
    ShowHandOn(btnSuggest);
}

void GamePlayManager::ShowTut4_HandGuild() {
    ShowHandOn(btnShuffle);
}

// Shared by the helper tutorials and the idle hint. There is one hand at most: an existing one is
// moved to the new button instead of creating a second.
void GamePlayManager::ShowHandOn(const eng::Ref<TBUIButton>& button) {
    // The idle gift on screen takes precedence over any hand.
    if (GameLevelManager::instance && GameLevelManager::instance->isShow) return;
    if (!handGuild) handGuild = eng::Resources::LoadTemplate("HandGuide2").Instantiate(transform());
    if (!handGuild || !button) return;
    handTarget_ = button;
    const eng::Vec3 p = button->transform()->position();
    // Takes x and y from the button and fixes z at 0, so a button at (3, -4, 5) puts the hand at
    // (3, -4, 0).
    handGuild->transform()->SetPosition({p.x, p.y, 0});
}

// Follows the button that handTarget_ names, writing the position only when x or y differs.
void GamePlayManager::LateUpdate() {
    if (!handGuild || !handTarget_) return;
    const eng::Vec3 p = handTarget_->transform()->position();
    const eng::Vec3 now = handGuild->transform()->position();
    if (now.x != p.x || now.y != p.y) handGuild->transform()->SetPosition({p.x, p.y, 0});
}

void GamePlayManager::HideTut_HandGuide() {
    if (handGuild) eng::Destroy(handGuild.get());
    // Dropping the reference makes the next ShowHandOn create a new hand and stops LateUpdate from
    // following.
    handGuild.reset();
    handTarget_.reset();
    // Every caller thereby restarts the idle wait from zero and allows the hint to fire again.
    timeAutoSuggest_Shuffle = 0;
    isShowAutoSuggest_Shuffle = false;
}

// Uses its own template, and an existing hand is left on the button it already points at. Setting
// handTarget_ lets LateUpdate keep this hand in place too.
void GamePlayManager::ShowTut_TouchSpin() {
    if (handGuild) return;
    handGuild = eng::Resources::LoadTemplate("HandGuide").Instantiate(transform());
    if (!handGuild || !btnWatchVideo) return;
    handTarget_ = btnWatchVideo;
    const eng::Vec3 p = btnWatchVideo->transform()->position();
    handGuild->transform()->SetPosition({p.x, p.y, 0});
}
