// ShopPopup2: opening (scrolled to the top, load-more row reset, panel then close button in
// steps), closing, and revealing the further entries.
#include "meta/shop_popup2.h"

#include "engine/core/game_object.h"
#include "engine/ui/scroll_rect.h"
#include "meta/popup_parts.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "sound/sound_manager.h"

eng::Ref<ShopPopup2> ShopPopup2::instance;

using popup_parts::SetActive;

ShopPopup2::ShopPopup2() {
    instance = this;
}

void ShopPopup2::Awake() {
    instance = this;
    if (bound_) return;
    bound_ = true;
    eng::Ref<ShopPopup2> self = this;
    if (btnClose)
        btnClose->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchClose();
        });
    if (btnLoadMores)
        btnLoadMores->OnPointerClickCallBack_Completed.Add([self] {
            if (self) self->TouchLoadMore();
        });
    if (popup) {
        popup->ShowBehavior.onCallback_Completed.Add([self] {
            if (self) self->ShowView_Finished();
        });
        popup->HideBehavior.onCallback_Completed.Add([self] {
            if (self) self->HideView_Finished();
        });
    }
}

void ShopPopup2::OnDestroy() {
    if (btnClose) btnClose->OnPointerClickCallBack_Completed.RemoveAll();
    if (btnLoadMores) btnLoadMores->OnPointerClickCallBack_Completed.RemoveAll();
    if (popup) {
        popup->ShowBehavior.onCallback_Completed.RemoveAll();
        popup->HideBehavior.onCallback_Completed.RemoveAll();
    }
}

void ShopPopup2::OpenPopup() {
    SetActive(lockGroup, true);
    gameObject()->SetActive(true);
    InitLoadMores();
    if (eng::ScrollRect* scroll = scrollView.get()) {
        // The panel still has the zero scale its last hide left it at, and the scroll view
        // measures its list through the panel: put the panel back to its own size first. It is
        // switched off by the routine below before it is drawn.
        if (popup) popup->ResetScale();
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1);
    }
    if (SoundManager::instance) SoundManager::instance->PlaySound_Popup();
    SetActive(lockGroup, true);
    StartRoutine(ShowPopup_Routine());
}

eng::Routine ShopPopup2::ShowPopup_Routine() {
    if (popup) popup->gameObject()->SetActive(false);
    if (btnClose) btnClose->gameObject()->SetActive(false);
    co_await eng::WaitForSeconds(kShowStepSeconds);
    if (popup) popup->ShowView();  // activates the panel, then plays its entrance
    co_await eng::WaitForSeconds(kShowStepSeconds);
    if (btnClose)
        if (auto* view = btnClose->gameObject()->GetComponent<TBUIView>()) view->ShowView();
}

void ShopPopup2::InitLoadMores() {
    // The entries keep whatever state they are in; the row that reveals them is offered only
    // while one of them is still hidden, so a player can always reach them.
    bool anyHidden = false;
    for (const auto& o : listLoadMore_ItemShops)
        if (o && !o->activeSelf()) anyHidden = true;
    SetActive(loadMoreObj, anyHidden);
}

void ShopPopup2::ShowView_Finished() {
    SetActive(lockGroup, false);
}

void ShopPopup2::TouchClose() {
    SetActive(lockGroup, true);
    if (popup) popup->HideView();
}

void ShopPopup2::HideView_Finished() {
    gameObject()->SetActive(false);
}

void ShopPopup2::TouchLoadMore() {
    for (const auto& o : listLoadMore_ItemShops) SetActive(o, true);
    SetActive(loadMoreObj, false);
}

void ShopPopup2::ResetForTests() {
    instance = nullptr;
}
