// Item_LookVideo_GetCoins: a rewarded video that grants the item's entry.
#include "flow/item_look_video_get_coins.h"

#include "ads/qvr_global.h"
#include "engine/ui/button.h"
#include "sound/sound_manager.h"
#include "state/config.h"

void Item_LookVideo_GetCoins::Start() {
    if (!btnBuy) return;
    eng::Ref<Item_LookVideo_GetCoins> self = this;
    btnBuy->onClick.Add([self] {
        if (self) self->TouchBuy();
    });
}

void Item_LookVideo_GetCoins::TouchBuy() {
    // The entry is copied: the reward may arrive after the shop has gone.
    const ConfigItemShopData data = itemShopData;
    QVRGlobal::StartAds().CallAds("v", [data] {
        if (SoundManager::instance) SoundManager::instance->PlaySound_Cash();
        Config::BuySucces_ItemShop(data);
    });
}
