// RewardPopup stand-in: records the play screen's calls and shows the popup's root.
#include "meta/reward_popup.h"

#include "engine/core/game_object.h"

eng::Ref<RewardPopup> RewardPopup::instance;

void RewardPopup::Awake() {
    instance = this;
}

void RewardPopup::OpenRewardPopup(const std::vector<ConfigItemShopData>& _listDatas,
                                  bool _isShowCollectx2) {
    ++countOpenRewardPopup;
    openListDatas = _listDatas;
    openIsShowCollectx2 = _isShowCollectx2;
    gameObject()->SetActive(true);
}
