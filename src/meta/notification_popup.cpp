// NotificationPopup: toasts made from the template under the layer; each fades and rises on its
// own sequence and is destroyed when that sequence ends.
#include "meta/notification_popup.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "sound/sound_manager.h"

eng::Ref<NotificationPopup> NotificationPopup::instance;

namespace {
// Toasts asked for while no toast layer was alive.
std::vector<std::string>& Waiting() {
    static std::vector<std::string> waiting;
    return waiting;
}
}  // namespace

NotificationPopup::NotificationPopup() {
    instance = this;
}

void NotificationPopup::Awake() {
    instance = this;
}

void NotificationPopup::Start() {
    std::vector<std::string> waiting;
    waiting.swap(Waiting());
    for (const std::string& text : waiting) AddNotification(text);
}

void NotificationPopup::Notify(const std::string& content) {
    if (NotificationPopup* layer = instance.get()) layer->AddNotification(content);
}

void NotificationPopup::AddNotificationSoon(const std::string& content) {
    if (NotificationPopup* layer = instance.get();
        layer && layer->gameObject()->activeInHierarchy())
        layer->AddNotification(content);
    else
        Waiting().push_back(content);
}

void NotificationPopup::AddNotification(const std::string& content) {
    if (SoundManager::instance) SoundManager::instance->PlaySound_Notification();
    ItemNotification* item = itemNotification.Instantiate<ItemNotification>(transform());
    if (!item) {
        eng::Debug::LogError("NotificationPopup: the toast template made no ItemNotification; \"" +
                             content + "\" not shown");
        return;
    }
    if (item->txtContent) item->txtContent->text = content;

    // One sequence per toast, so toasts started in the same frame or a moment apart each run
    // their own course. The sequence dies with the toast if the scene goes first.
    eng::Sequence seq = eng::tween::NewSequence();
    if (eng::Image* bg = item->bg.get()) {
        seq.Insert(kHoldSeconds, eng::tween::Fade(bg, 0, kFadeSeconds).SetEase(eng::Ease::InExpo));
        if (eng::RectTransform* rt = bg->gameObject()->rectTransform())
            seq.Insert(kHoldSeconds, eng::tween::AnchorPosY(rt, kRise, kFadeSeconds)
                                         .SetRelative()
                                         .SetEase(eng::Ease::OutQuad));
    }
    if (eng::Text* text = item->txtContent.get())
        seq.Insert(kHoldSeconds,
                   eng::tween::Fade(text, 0, kFadeSeconds).SetEase(eng::Ease::InExpo));
    // Keeps the sequence's length when the template lacks a part.
    seq.InsertCallback(kHoldSeconds + kFadeSeconds, [] {});
    eng::Ref<eng::GameObject> toast = item->gameObject();
    seq.OnComplete([toast] {
        if (toast) eng::Destroy(toast.get());
    });
    seq.SetTarget(item);
}

void NotificationPopup::ResetForTests() {
    instance = nullptr;
    Waiting().clear();
}
