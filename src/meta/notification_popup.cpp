// NotificationPopup: toasts made from the template under the layer, removed after a moment.
#include "meta/notification_popup.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

eng::Ref<NotificationPopup> NotificationPopup::instance;

void NotificationPopup::Awake() {
    instance = this;
}

void NotificationPopup::AddNotification(const std::string& content) {
    ItemNotification* item = itemNotification.Instantiate<ItemNotification>(transform());
    if (!item) return;
    if (item->txtContent) item->txtContent->text = content;
    eng::Destroy(item->gameObject(), 0.6f);
}

void NotificationPopup::ResetForTests() {
    instance = nullptr;
}
