// ChestPopup: drawing the rewards, the chest's timed entrance, the video that grants them,
// closing. ParticleBurst: the opening's effects.
#include "meta/chest_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tweens.h"
#include "meta/notification_popup.h"
#include "meta/play_screen.h"
#include "meta/popup_parts.h"
#include "meta/reward_item.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"

// Runs the star chest from draw to payout. OpenChestPopup draws the rewards into listDatas, and
// InitViews resets what an earlier opening left behind, builds the labels and schedules the whole
// entrance as one sequence. A press on the video button goes through TouchWatchAds and
// OnVideoResult to WatchAds_Finished, which grants listDatas once, guarded by isCollected. Both
// that path and TouchClose hide the panel, whose hide-completed event ends in HidePopup_Finished.
eng::Ref<ChestPopup> ChestPopup::instance;

using popup_parts::SetActive;
using popup_parts::ShowButton;
using popup_parts::ViewOf;

namespace {
// Price is 0 because these entries are given away, not sold.
ConfigItemShopData Entry(Config::SHOPITEM kind, int count) {
    ConfigItemShopData e;
    e.shopItemType = kind;
    e.countItem = count;
    e.price = 0;
    return e;
}
}  // namespace

// ---- ParticleBurst -----------------------------------------------------------------------------

void ParticleBurst::Awake() {
    // Play moves the pieces, so recording again later could store a position in mid-flight as a
    // piece's end.
    if (recorded_) return;
    recorded_ = true;
    for (eng::Transform* piece : transform()->children())
        if (eng::RectTransform* rt = piece->gameObject()->rectTransform())
            ends_.push_back(rt->anchoredPosition);
}

void ParticleBurst::Play() {
    ++countPlay;
    // Activation comes before the loop because Awake, which fills ends_, waits for the first
    // activation.
    gameObject()->SetActive(true);
    size_t i = 0;
    for (eng::Transform* piece : transform()->children()) {
        eng::RectTransform* rt = piece->gameObject()->rectTransform();
        // ends_ follows the order of the children, so a child added after Awake has no recorded
        // end and stops the loop.
        if (!rt || i >= ends_.size()) break;
        // Stops what an earlier Play left running on this piece. The position and fade tweens
        // below name the piece as their target so that this one call reaches them too.
        eng::tween::Kill(piece);
        rt->anchoredPosition = {0, 0};
        piece->SetLocalScale({0.4f, 0.4f, 1});
        eng::tween::AnchorPos(rt, ends_[i], seconds).SetEase(eng::Ease::OutQuad).SetTarget(piece);
        // With seconds at 0.9, the piece reaches full size at 0.45 s, starts to fade at 0.36 s and
        // is both invisible and at its end at 0.9 s.
        eng::tween::Scale(piece, 1.0f, seconds * 0.5f).SetEase(eng::Ease::OutBack);
        if (auto* g = piece->gameObject()->GetComponent<eng::Graphic>()) {
            g->color.a = 1;
            eng::tween::Fade(g, 0, seconds * 0.6f)
                .SetDelay(seconds * 0.4f)
                .SetEase(eng::Ease::InQuad)
                .SetTarget(piece);
        }
        ++i;
    }
}

// ---- ChestPopup --------------------------------------------------------------------------------

ChestPopup::ChestPopup() {
    instance = this;
}

void ChestPopup::Awake() {
    instance = this;
    // A second set of handlers would request two videos for one press.
    if (bound_) return;
    bound_ = true;
    eng::Ref<ChestPopup> self = this;
    if (btnClose)
        btnClose->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchClose();
        });
    if (btnWatchAds)
        btnWatchAds->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchWatchAds();
        });
    if (TBUIView* v = ViewOf(popup.get()))
        v->HideBehavior.onCallback_Completed.Add([self] {
            if (self) self->HidePopup_Finished();
        });
}

void ChestPopup::OnDestroy() {
    // Clears the events completely, since Awake stores no tokens for its own handlers.
    if (btnClose) btnClose->OnPointerClickCallBack_Completed.RemoveAll();
    if (btnWatchAds) btnWatchAds->OnPointerClickCallBack_Completed.RemoveAll();
    if (TBUIView* v = ViewOf(popup.get())) v->HideBehavior.onCallback_Completed.RemoveAll();
}

void ChestPopup::OpenChestPopup(bool isFullStar) {
    // Each chest pays its own draw: rewards of an earlier opening in this scene are not
    // offered (or paid) again.
    listDatas.clear();
    // Reopens the payout for this chest; left true, it would make TouchWatchAds return at once.
    isCollected = false;
    listDatas.push_back(Entry(Config::SHOPITEM::COIN, eng::Random::Range(50, 100)));
    const int undo = eng::Random::Range(0, 2);
    // A draw of 0 adds no entry, so no label with a zero count is shown. Coins are always in the
    // list.
    if (undo >= 1) listDatas.push_back(Entry(Config::SHOPITEM::UNDO, undo));
    // A full chest draws from 1 upwards, so the test below always passes for it; otherwise 0 is
    // possible and the hint may be missing.
    const int suggest = isFullStar ? eng::Random::Range(1, 3) : eng::Random::Range(0, 2);
    if (suggest >= 1) listDatas.push_back(Entry(Config::SHOPITEM::SUGGEST, suggest));
    const int shuffle = eng::Random::Range(0, 2);
    if (shuffle >= 1) listDatas.push_back(Entry(Config::SHOPITEM::SHUFFLE, shuffle));
    // listDatas has to be complete by now, because InitViews builds one label per entry.
    gameObject()->SetActive(true);
    InitViews();
}

const eng::Template& ChestPopup::TemplateOf(Config::SHOPITEM kind) const {
    switch (kind) {
        case Config::SHOPITEM::UNDO:
            return itemUndo;
        case Config::SHOPITEM::SUGGEST:
            return itemSuggest;
        case Config::SHOPITEM::SHUFFLE:
            return itemShuffle;
        // Coins land here, as would any unlisted kind; InitViews filters with IsRewardKind before
        // it asks for a template.
        default:
            return itemCoin;
    }
}

void ChestPopup::InitViews() {
    if (SoundManager::instance) SoundManager::instance->PlaySound_Popup();
    SetActive(lockGroup, false);
    SetActive(popup, false);
    if (btnWatchAds) btnWatchAds->gameObject()->SetActive(false);
    if (btnClose) btnClose->gameObject()->SetActive(false);
    if (btnWatchAds) btnWatchAds->SetInteractable(true);
    // Ends the sequence of an earlier opening, which carries this popup as its target. Its
    // leftover callbacks would otherwise show buttons or burst the chest at the wrong time.
    eng::tween::Kill(this);
    std::vector<eng::Ref<RewardItem>> labels;
    if (eng::Transform* content = contentReward.get()) {
        for (eng::Transform* child : content->children()) eng::Destroy(child->gameObject());
    }
    for (const eng::Ref<eng::GameObject>& o : {objLight, objChest, objChest2})
        if (eng::GameObject* go = o.get()) {
            // This also stops the light's endless turn from the last opening; a second turn on top
            // of it would double the speed from 90 to 180 degrees per second. Scale 0 then keeps
            // the objects invisible until their tweens start.
            eng::tween::Kill(go->transform());
            go->transform()->SetLocalScale({0, 0, 1});
        }
    eng::GameObject* chest2 = objChest2.get();
    if (chest2)
        if (eng::RectTransform* rt = chest2->rectTransform()) {
            // The last opening left the chest at its landing place, so it is put back at the start
            // and upright.
            rt->anchoredPosition = kChest2From;
            chest2->transform()->SetLocalEulerZ(0);
        }
    if (eng::Transform* content = contentReward.get()) {
        for (const ConfigItemShopData& entry : listDatas) {
            if (!IsRewardKind(entry.shopItemType)) continue;
            RewardItem* item = TemplateOf(entry.shopItemType).Instantiate<RewardItem>(content);
            if (!item) continue;
            item->InitSpinItem(entry);
            // Kept for the callback at kRewardsAt, which shows the labels; until then they exist
            // but have not been told to appear.
            labels.push_back(item);
        }
        RewardItem::LayoutRow(content, labelSpacing);
    }

    eng::Ref<ChestPopup> self = this;
    eng::Sequence seq = eng::tween::NewSequence();
    if (chest2) {
        eng::Transform* t = chest2->transform();
        // 0 s: the closed chest appears small where it starts and flies to its place.
        chest2->SetActive(true);
        t->SetLocalScale({kChest2StartScale, kChest2StartScale, 1});
        if (eng::RectTransform* rt = chest2->rectTransform())
            seq.Insert(0, eng::tween::AnchorPos(rt, kChest2To, kFlySeconds)
                              .SetEase(eng::Ease::OutQuad)
                              .SetTarget(t));
        seq.Insert(0, eng::tween::Scale(t, 1.0f, kFlySeconds).SetEase(eng::Ease::OutBack));
        // The shake runs from 0.5 s to 2.5 s: after the flight has ended at 0.3 s, so two tweens
        // don't move the chest at once, and before the panel comes at 2.6 s.
        seq.Insert(kShakeAt,
                   eng::tween::PunchPosition(t, {kShakePosition, kShakePosition, kShakePosition},
                                             kShakeSeconds, kShakeVibrato, kShakeElasticity)
                       .SetEase(eng::Ease::InQuart));
        seq.Insert(kShakeAt, eng::tween::PunchRotation(t, kShakeDegrees, kShakeSeconds,
                                                       kShakeVibrato, kShakeElasticity)
                                 .SetEase(eng::Ease::InQuart));
    }
    seq.InsertCallback(kShowPopupAt, [self] {
        if (!self) return;
        SetActive(self->popup, true);
        if (TBUIView* v = ViewOf(self->popup.get())) v->ShowView();
    });
    seq.InsertCallback(kOpenChestAt, [self] {
        if (!self) return;
        // The closed chest vanishes at the moment the open one starts to grow from scale 0. That
        // growth ends at 3.0 s, just before the rewards at 3.1 s.
        SetActive(self->objChest2, false);
        if (self->fx1) self->fx1->Play();
        if (self->fx2) self->fx2->Play();
        if (SoundManager::instance) SoundManager::instance->PlaySound_PhaoGiay();
    });
    for (const eng::Ref<eng::GameObject>& o : {objLight, objChest})
        if (eng::GameObject* go = o.get())
            seq.Insert(
                kOpenChestAt,
                eng::tween::Scale(go->transform(), 1.0f, kOpenSeconds).SetEase(eng::Ease::OutBack));
    seq.InsertCallback(kRewardsAt, [self, labels] {
        if (!self) return;
        // The turn is endless, so it starts as a tween of its own instead of being inserted into
        // the sequence. Each one-second step adds to the last: -90, -180, -270 degrees and so on.
        if (eng::GameObject* light = self->objLight.get())
            eng::tween::LocalRotateZ(light->transform(), kLightDegreesPerSecond, 1.0f)
                .SetRelative()
                .SetEase(eng::Ease::Linear)
                .SetLoops(-1, eng::LoopType::Incremental);
        if (self->fx3) self->fx3->Play();
        for (const eng::Ref<RewardItem>& label : labels)
            if (label) label->ShowView();
    });
    seq.InsertCallback(kShowWatchAdsAt, [self] {
        if (self) ShowButton(self->btnWatchAds);
    });
    // The close button follows the video button by 3 seconds, at 6.5 s against 3.5 s.
    seq.InsertCallback(kShowCloseAt, [self] {
        if (self) ShowButton(self->btnClose);
    });
    // Lets the Kill(this) at the next opening find this sequence.
    seq.SetTarget(this);
}

void ChestPopup::TouchWatchAds() {
    if (isCollected) return;
    // The lock goes up before the request, so a second press can't ask for another video;
    // OnVideoResult or unavailable takes it down again.
    SetActive(lockGroup, true);
    AdmobManager* ads = AdmobManager::instance.get();
    eng::Ref<ChestPopup> self = this;
    // No video to show (no ad layer, or the layer holds the request back): no answer will come,
    // so the player gets the popup back and may try again or leave.
    auto unavailable = [self] {
        if (!self) return;
        SetActive(self->lockGroup, false);
        NotificationPopup::Notify("No Video Available!");
    };
    if (!ads) return unavailable();
    ads->ShowRewardAd_CallBack(
        [self](AdmobManager::ADS_CALLBACK_STATE state) {
            if (self) self->OnVideoResult(state);
        },
        "", 0, unavailable);
}

void ChestPopup::OnVideoResult(AdmobManager::ADS_CALLBACK_STATE state) {
    // Unlocks for every answer, so a video that did not succeed leaves the popup usable for
    // another try. On success WatchAds_Finished locks it again for the closing.
    SetActive(lockGroup, false);
    if (state == AdmobManager::ADS_CALLBACK_STATE::SUCCESS) WatchAds_Finished();
}

void ChestPopup::WatchAds_Finished() {
    if (isCollected) return;
    // Set before the grant, so a repeated success answer finds it true and pays nothing more.
    isCollected = true;
    if (SoundManager::instance) SoundManager::instance->PlaySound_Cash();
    Config::GrantAll(listDatas);  // the whole chest lands in one save, or none of it
    SetActive(lockGroup, true);
    if (TBUIView* v = ViewOf(popup.get())) v->HideView();
    // Refreshes the helper counts when a play screen is running; in the menu there is none and the
    // step is skipped.
    if (PlayScreen* gpm = PlayScreen::Running()) gpm->SetUpdate_CountItem();
}

void ChestPopup::TouchClose() {
    // listDatas is left unpaid here; the next opening clears it before drawing.
    SetActive(lockGroup, true);
    if (TBUIView* v = ViewOf(popup.get())) v->HideView();
}

void ChestPopup::HidePopup_Finished() {
    // Play activates each effect again, so switching them off here lasts only until the next
    // opening.
    for (const eng::Ref<ParticleBurst>& fx : {fx1, fx2, fx3})
        if (fx) fx->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

void ChestPopup::ResetForTests() {
    instance = nullptr;
}
