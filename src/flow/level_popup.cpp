// LevelPopup: opening, closing, and playing the chosen level.
#include "flow/level_popup.h"

#include <string>

#include "ads/admob_manager.h"
#include "engine/core/scene.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "flow/game_play_manager.h"
#include "meta/popup_parts.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "state/config.h"

// Shows the level list with a short timed entrance and turns a choice into a level load.
// TouchClose and SelectLevel both record their reason in typeAction and start the panel's hide;
// the rest waits for the hide-completed event, bound in Start, which runs HidePopup_Finished. That
// method reads typeAction to tell a choice from a plain close, so the reason must be set before
// the hide begins.
eng::Ref<LevelPopup> LevelPopup::instance;

using popup_parts::ShowElement;
using popup_parts::ViewOf;

namespace {

void LoadPlay() {
    eng::SceneManager::LoadScene("Play");
}

}  // namespace

LevelPopup::LevelPopup() {
    instance = this;
}

void LevelPopup::Awake() {
    instance = this;
}

void LevelPopup::Start() {
    eng::Ref<LevelPopup> self = this;
    if (btnClose) {
        btnClose->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchClose();
        });
    }
    if (TBUIView* view = ViewOf(popup.get())) {
        view->HideBehavior.onCallback_Completed.Add([self] {
            if (self) self->HidePopup_Finished();
        });
    }
}

void LevelPopup::ShowLevelPopup() {
    gameObject()->SetActive(true);
    // A close or a choice leaves the blocker on, and the end of the hide does not clear it, so the
    // next opening must.
    if (lockGroup) lockGroup->SetActive(false);
    if (popup) popup->SetActive(false);
    if (btnClose) btnClose->gameObject()->SetActive(false);
    if (txtCounStar)
        txtCounStar->text =
            std::to_string(Config::GetCountStars()) + "/" + std::to_string(kStarsPossible);

    eng::Ref<LevelPopup> self = this;
    eng::Sequence seq = eng::tween::NewSequence();
    seq.InsertCallback(kShowPopupAt, [self] {
        if (self) ShowElement(self->popup.get());
    });
    seq.InsertCallback(kShowCloseAt, [self] {
        if (self && self->btnClose) ShowElement(self->btnClose->gameObject());
    });
    seq.SetTarget(this);
}

void LevelPopup::TouchClose() {
    // Replaces a SelectLevel kept from an earlier choice; otherwise the end of this hide would
    // load that level again.
    typeAction = LEVELPOPUP_ACTION_TYPE::Close;
    if (lockGroup) lockGroup->SetActive(true);
    if (TBUIView* view = ViewOf(popup.get())) view->HideView();
    GamePlayManager* play = GamePlayManager::instance.get();
    if (play && play->isActiveAndEnabled()) play->SetUnPause();
}

void LevelPopup::SelectLevel(const InfoLevel& info) {
    // Kept until the hide ends, when its level number is read.
    infoLevelSelect = info;
    typeAction = LEVELPOPUP_ACTION_TYPE::SelectLevel;
    if (lockGroup) lockGroup->SetActive(true);
    if (TBUIView* view = ViewOf(popup.get())) view->HideView();
}

void LevelPopup::HidePopup_Finished() {
    if (typeAction == LEVELPOPUP_ACTION_TYPE::SelectLevel) {
        // The flag makes the play screen take this level over the stored current one, so both
        // values are set before either path loads "Play".
        Config::isSelectLevel = true;
        Config::currSelectLevel = infoLevelSelect.level;
        AdmobManager* ads = AdmobManager::instance.get();
        if (ads && ads->isInterstititalAds_Avaiable()) {
            // The manager runs the callback whatever the interstitial did.
            ads->ShowInterstitialAd_CallBack([](AdmobManager::ADS_CALLBACK_STATE) { LoadPlay(); });
        } else {
            LoadPlay();
        }
    }
    gameObject()->SetActive(false);
}
