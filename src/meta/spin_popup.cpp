// SpinPopup: the opening with its sector layout, the two ways to pay for a spin, the turn with
// its ticks, the prize, and the closing.
#include "meta/spin_popup.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "ads/admob_manager.h"
#include "core/game_level_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/text.h"
#include "meta/notification_popup.h"
#include "meta/play_screen.h"
#include "meta/popup_parts.h"
#include "meta/spin_item.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"
#include "state/config.h"
#include "state/pending_rewards.h"
#include "tamber/random_extension.h"

// Runs the lucky wheel from opening to prize. InitViews hides the parts, lays out a shuffled table
// and starts a timed entrance. The two ways to pay, video and coins, both end in
// WatchAds_Finished, which draws the sector, stores the prize and starts the turn; Spin_Finished
// then hands the prize to the play screen. Labels, resting angle and prize agree because they all
// use the same sector index into listSpinDatas, so that table must stay unchanged during a turn.
eng::Ref<SpinPopup> SpinPopup::instance;

void SpinPopup::ResetForTests() {
    instance.reset();
}

using popup_parts::ShowButton;

namespace {

SoundManager* Sound() {
    return SoundManager::instance.get();
}

eng::GameObject* ObjectOf(const eng::Ref<TBUIButton>& b) {
    return b ? b->gameObject() : nullptr;
}

}  // namespace

SpinPopup::SpinPopup() {
    instance = this;
}

void SpinPopup::Start() {
    eng::Ref<SpinPopup> self = this;
    BindClick(btnClose, this, &SpinPopup::TouchClose);
    BindClick(btnWatchAds, this, &SpinPopup::TouchWatchAds);
    BindClick(btnCoin, this, &SpinPopup::TouchSpinCoin);
    // Added once here, not at each opening, so one hide runs HidePopup_Finished once however often
    // the wheel was opened.
    if (popup)
        popup->HideBehavior.onCallback_Completed.Add([self] {
            if (self) self->HidePopup_Finished();
        });
}

// fmod keeps the sign of z, so negative angles are lifted by one turn: -1755 gives -315, then 45.
// A tiny negative angle plus 360 can round to exactly 360 in float; the last line turns that into
// 0, which keeps Update's step within 0..7.
float SpinPopup::WheelDegrees(float z) {
    float d = std::fmod(z, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}

void SpinPopup::Update() {
    if (!isSpin || !spinObj) return;
    // The step is the angle divided by 45, rounded down: 100 degrees gives 2. Only a change of
    // step is noticed, so a frame that crosses several sectors plays one tick.
    const int k =
        int(std::floor(WheelDegrees(spinObj->transform()->localEulerZ()) / kSectorDegrees));
    if (k != rotateSoundIndex) {
        rotateSoundIndex = k;
        if (SoundManager* s = Sound()) s->PlaySound_Spin();
    }
}

// ---- Opening ---------------------------------------------------------------------------------

void SpinPopup::OpenSpinPopup() {
    ++countOpenSpinPopup;
    gameObject()->SetActive(true);
    InitViews();
}

void SpinPopup::InitViews() {
    if (SoundManager* s = Sound()) s->PlaySound_Popup();

    SetLock(false);
    if (popup) popup->gameObject()->SetActive(false);
    for (const eng::Ref<TBUIButton>* b : {&btnWatchAds, &btnCoin, &btnClose})
        if (eng::GameObject* go = ObjectOf(*b)) go->SetActive(false);
    for (const eng::Ref<eng::Transform>& anchor : listItemsPos)
        if (anchor) anchor->gameObject()->SetActive(false);
    if (eng::GameObject* go = ObjectOf(btnWatchAds)) {
        if (eng::Transform* label = go->transform()->Find("Text"))
            if (eng::Text* t = label->gameObject()->GetComponent<eng::Text>()) t->text = "Free";
    }
    AdmobManager* ads = AdmobManager::instance.get();
    eng::Debug::Log(std::string("isRewardAds_Avaiable") +
                    (ads && ads->isRewardAds_Avaiable() ? "True" : "False"));
    RefreshWatchAds();

    InitListItems();

    // The entrance: the panel, then the sectors one by one, then the buttons.
    if (entrance_.IsActive()) entrance_.Kill(false);
    eng::Ref<SpinPopup> self = this;
    // The whole entrance hangs on this one sequence, so killing entrance_ at a quick reopening
    // cancels every step still to come from the earlier one.
    eng::Sequence seq = eng::tween::NewSequence();
    seq.InsertCallback(0.1f, [self] {
        if (!self || !self->popup) return;
        self->popup->gameObject()->SetActive(true);
        self->popup->ShowView();
    });
    // Sector 0 appears at 0.5 s and sector 7 at 1.2 s, ahead of the first button at 1.5 s. The pop
    // sound comes before the anchor check, so a sector without an anchor still sounds.
    for (int i = 0; i < kSectorCount; ++i) {
        seq.InsertCallback(0.5f + 0.1f * float(i), [self, i] {
            if (!self) return;
            if (SoundManager* s = Sound()) s->PlaySound_WinStarPop();
            if (size_t(i) >= self->listItemsPos.size() || !self->listItemsPos[size_t(i)]) return;
            popup_parts::ShowElement(self->listItemsPos[size_t(i)]);
        });
    }
    seq.InsertCallback(1.5f, [self] {
        if (self) ShowButton(self->btnWatchAds);
    });
    seq.InsertCallback(1.7f, [self] {
        if (self) ShowButton(self->btnCoin);
    });
    seq.InsertCallback(2.0f, [self] {
        if (self) ShowButton(self->btnClose);
    });
    seq.SetTarget(this);
    entrance_ = seq;
}

void SpinPopup::InitListItems() {
    // The labels of the previous opening go.
    for (const eng::Ref<eng::Transform>& anchor : listItemsPos) {
        if (!anchor) continue;
        for (eng::Transform* child : anchor->children()) eng::Destroy(child->gameObject());
    }

    // A new random order of the entries.
    listSpinDatas = eng::Random::Shuffled(listDatas);

    for (size_t i = 0; i < listSpinDatas.size() && i < listItemsPos.size(); ++i) {
        if (!listItemsPos[i]) continue;
        // Stays null for a kind outside the four cases. Such a sector, like one whose template is
        // empty, gets no label, but its entry remains in listSpinDatas and can still be won.
        const eng::Template* label = nullptr;
        switch (listSpinDatas[i].shopItemType) {
            case Config::SHOPITEM::COIN:
                label = &itemCoin;
                break;
            case Config::SHOPITEM::UNDO:
                label = &itemUndo;
                break;
            case Config::SHOPITEM::SUGGEST:
                label = &itemSuggest;
                break;
            case Config::SHOPITEM::SHUFFLE:
                label = &itemShuffle;
                break;
        }
        if (!label || !*label) continue;
        if (SpinItem* item = label->Instantiate<SpinItem>(listItemsPos[i].get()))
            item->InitSpinItem(listSpinDatas[i]);
    }
}

// ---- Paying for a spin -----------------------------------------------------------------------

bool SpinPopup::HasSectorTable() const {
    // Tests the laid-out table, not listDatas, so it fails until an opening has filled it. The
    // exact count matters because a drawn sector from 0 to 7 is used as an index without another
    // check.
    if (int(listSpinDatas.size()) == kSectorCount && spinObj) return true;
    eng::Debug::LogError("SpinPopup: the wheel has no table of eight sectors; no spin");
    return false;
}

void SpinPopup::TouchWatchAds() {
    if (isSpin) return;
    // A wheel that cannot turn takes no video for it.
    if (!HasSectorTable()) return;
    // Set before the request and cleared by a completed spin or by the held-back handler below.
    // After a failed video it stays set, so the video button remains disabled until a coin spin
    // completes.
    isWatchAdsWaiting = true;
    RefreshWatchAds();
    SetLock(true);
    AdmobManager* ads = AdmobManager::instance.get();
    if (!ads) {
        eng::Debug::LogWarning("SpinPopup: no AdmobManager; no video can be shown");
        SetLock(false);
        return;
    }
    eng::Ref<SpinPopup> self = this;
    ads->ShowRewardAd_CallBack(
        [self](AdmobManager::ADS_CALLBACK_STATE state) {
            SpinPopup* p = self.get();
            if (!p) return;  // the scene was left while the video ran
            const bool ok = state == AdmobManager::ADS_CALLBACK_STATE::SUCCESS;
            eng::Debug::Log(std::string("SpinPopup TouchWatchAdsTouchWatchAds:") +
                            (ok ? "SUCCESS" : "FAIL"));
            // Lifted for both outcomes, since a failure must give the popup back; after a success
            // WatchAds_Finished locks it again for the turn.
            p->SetLock(false);
            if (!ok) return;
            p->WatchAds_Finished();
        },
        "", 0,
        [self] {
            // Held back by the layer's rules: no answer will come; the wheel is the player's
            // again, video button included.
            SpinPopup* p = self.get();
            if (!p) return;
            p->SetLock(false);
            p->isWatchAdsWaiting = false;
            p->RefreshWatchAds();
            NotificationPopup::Notify("No Video Available!");
        });
}

void SpinPopup::TouchSpinCoin() {
    if (isSpin) return;
    // Holding exactly the price is enough. A player with less is sent to the coin shop and nothing
    // is charged.
    if (Config::currCoin < Config::SPIN_PRICE) {
        NotificationPopup::Notify("Not enough Coin!");
        if (PlayScreen* play = PlayScreen::Current()) play->OpenShopPopup();
        return;
    }
    // Checked before the charge, because WatchAds_Finished would return without a prize after the
    // coins were gone.
    if (!HasSectorTable()) return;
    // The price and the prize it draws land in one save.
    Config::SaveScope save;
    Config::SetCoin(Config::currCoin - Config::SPIN_PRICE);
    WatchAds_Finished();
}

// ---- The turn --------------------------------------------------------------------------------

void SpinPopup::WatchAds_Finished() {
    if (!HasSectorTable()) return;
    const int r = tamber::RandomExtension::RandomPercentage(listPercents);
    // The draw counts weights from 1, so the weight at index 2 yields 3 and sector 3, while the
    // last weight yields 8 and wraps to sector 0.
    indexResult = SectorOfDraw(r);
    eng::Debug::Log("indexResult" + std::to_string(indexResult));
    // The prize is the player's from this moment: stored until the reward popup collects it.
    pendingRewardId = PendingRewards::Add("spin", {listSpinDatas[size_t(indexResult)]});

    SetLock(true);
    isSpin = true;
    eng::Ref<SpinPopup> self = this;
    // The result is fixed before the wheel moves; the turn only shows it. Sector 3 gives 135 -
    // 1800 = -1665 degrees, which WheelDegrees reads as 135, or 3 times 45. The 1800 is a whole
    // number of turns, so it doesn't affect where the wheel rests.
    spinTween_ = eng::tween::LocalRotateZ(spinObj->transform(),
                                          kSectorDegrees * float(indexResult) - kSpinTurnsDegrees,
                                          kSpinSeconds)
                     .SetEase(eng::Ease::InOutExpo)
                     .OnComplete([self] {
                         if (self) self->Spin_Finished();
                     });
}

void SpinPopup::Spin_Finished() {
    isSpin = false;
    SetLock(false);
    const ConfigItemShopData won = listSpinDatas[size_t(indexResult)];
    eng::Debug::Log(std::string(Config::NameOf(won.shopItemType)) + " " +
                    std::to_string(won.countItem));
    // Any completed spin, paid by coins or by video, makes the video button usable again.
    isWatchAdsWaiting = false;
    RefreshWatchAds();
    // Without a play screen no reward popup opens, and the prize stays in its stored record.
    // Passing the record's id ties the popup to the prize already saved, not to a second one.
    if (PlayScreen* play = PlayScreen::Current())
        play->OpenRewardPopup({won}, true, pendingRewardId);
}

// ---- Closing ---------------------------------------------------------------------------------

void SpinPopup::TouchClose() {
    // The lock stays on while the panel hides and is lifted by InitViews at the next opening.
    // HideView leads to HidePopup_Finished through the hide event; with no panel that event can't
    // come, so the handler is called directly.
    SetLock(true);
    if (popup)
        popup->HideView();
    else
        HidePopup_Finished();
}

void SpinPopup::HidePopup_Finished() {
    if (PlayScreen* play = PlayScreen::Current()) play->CloseShopSucces();
    gameObject()->SetActive(false);
    // This is the board's own flag, separate from the popup's isSpin, which Spin_Finished clears.
    if (GameLevelManager* board = GameLevelManager::instance.get()) board->isSpin = false;
}

// The button doesn't follow isWatchAdsWaiting by itself, so each change of the flag needs a call
// here.
void SpinPopup::RefreshWatchAds() {
    // Each video spin is a video watched: the button is usable whenever no failed video holds
    // it back.
    if (TBUIButton* b = btnWatchAds.get()) b->SetInteractable(!isWatchAdsWaiting);
}

void SpinPopup::SetLock(bool on) {
    if (eng::GameObject* go = lockGroup.get()) go->SetActive(on);
}
