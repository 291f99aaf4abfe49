// RewardPopup: stand-in for the reward popup. Until the popup itself is built, it only
// records the calls the play screen makes on it and shows its root object; it grants nothing.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "flow/config_records.h"

class RewardPopup : public eng::Component {
  public:
    /// The scene's RewardPopup; set when its root is first active, never cleared.
    static eng::Ref<RewardPopup> instance;

    /// Times OpenRewardPopup was called.
    int countOpenRewardPopup = 0;
    /// Argument of the last OpenRewardPopup: entries on offer.
    std::vector<ConfigItemShopData> openListDatas;
    /// Argument of the last OpenRewardPopup: the collect-twice offer.
    bool openIsShowCollectx2 = false;

    void Awake() override;
    /// Opens the popup with the entries on offer (granted only when collected).
    void OpenRewardPopup(const std::vector<ConfigItemShopData>& _listDatas, bool _isShowCollectx2);
};
