// RewardItem: one reward entry's label in the star chest and the reward popups ("+{0}" with
// the entry's amount, popping in through its view), and the looks of the four label
// templates read from assets/tables/chest_labels.json:
//
//   {"labels": [{"shopItemType": "COIN", "caption": "Coins", "icon": "ui/coin",
//                "disc": "ui/btn_round_yellow"}, ...]}
//
// One entry per SHOPITEM kind; "caption" names the reward under its amount, "icon" is the
// picture, "disc" the round backing behind it ("" for none).
#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "state/config.h"
#include "state/config_records.h"

namespace eng {
class Text;
class Transform;
}  // namespace eng
class TBUIView;

class RewardItem : public eng::Component {
  public:
    /// "+{0}" with the entry's countItem.
    eng::Ref<eng::Text> txtCountItem;
    /// The entry shown.
    ConfigItemShopData configItemShopData;
    /// The label's pop-in view (on the label's own object).
    eng::Ref<TBUIView> view;

    /// Stores the entry, shows its amount and switches the label off until ShowView.
    void InitSpinItem(const ConfigItemShopData& entry);
    /// Switches the label on and plays its entrance.
    void ShowView();

    /// Places the labels under `content` side by side, `spacing` canvas units apart, centred
    /// on the content's middle (the row the popups show their rewards in).
    static void LayoutRow(eng::Transform* content, float spacing);
};

/// Whether `kind` is one of the four kinds a label exists for (COIN … SHUFFLE).
bool IsRewardKind(Config::SHOPITEM kind);

/// How one kind's label looks.
struct RewardLabelLook {
    std::string caption;
    std::string icon;
    /// Round backing behind the icon; empty for none.
    std::string disc;
};

/// The four looks, indexed by SHOPITEM value (COIN, UNDO, SUGGEST, SHUFFLE).
using RewardLabelLooks = std::array<RewardLabelLook, 4>;

/// Resource path of the shipped label table.
inline constexpr const char* kRewardLabelsPath = "tables/chest_labels";

/// The looks the game falls back to for a kind its table does not describe.
RewardLabelLooks DefaultRewardLabelLooks();
/// Reads a label table. A document that is not an object with a "labels" list is one error
/// and the default looks; an entry that does not read is one error naming it, and its kind
/// keeps the default look; a kind the table leaves out is one error too. `source` names the
/// document in the errors.
RewardLabelLooks ReadRewardLabelLooks(const nlohmann::json& doc, const std::string& source);
/// Loads and reads the table at `path`; a missing or unparsable file is an error and the
/// default looks.
RewardLabelLooks LoadRewardLabelLooks(const std::string& path = kRewardLabelsPath);
