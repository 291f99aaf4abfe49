// RewardItem: the label's amount and entrance, the row the popups lay labels out in, and the
// label table.
#include "meta/reward_item.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/resources/json_reader.h"
#include "engine/resources/resources.h"
#include "engine/ui/text.h"
#include "meta/tb_ui_view.h"

// Fills and reveals reward labels, lays them out in a row, and reads the table of their looks. A
// label is used in two steps: InitSpinItem stores the entry and hides the label, then ShowView
// brings it in, so a caller can lay out the row in between. The table starts from the built-in
// looks and is overwritten kind by kind, so a bad or missing entry costs that kind its custom look
// and leaves the others alone.
void RewardItem::InitSpinItem(const ConfigItemShopData& entry) {
    configItemShopData = entry;
    if (txtCountItem) txtCountItem->text = "+" + std::to_string(entry.countItem);
    if (view) view->gameObject()->SetActive(false);
}

void RewardItem::ShowView() {
    if (!view) return;
    view->gameObject()->SetActive(true);
    view->ShowView();
}

void RewardItem::LayoutRow(eng::Transform* content, float spacing) {
    if (!content) return;
    std::vector<eng::RectTransform*> row;
    for (eng::Transform* child : content->children()) {
        eng::GameObject* go = child->gameObject();
        // Labels of the last opening are destroyed at the end of the frame: skip them.
        if (!go->GetComponent<RewardItem>() || go->IsDestroyPending()) continue;
        if (eng::RectTransform* rt = go->rectTransform()) row.push_back(rt);
    }
    // Half the row's width to the left of the middle: three labels at spacing 230 land at -230, 0
    // and 230; two land at -115 and 115.
    const float first = -spacing * float(row.size() - 1) / 2;
    for (size_t i = 0; i < row.size(); ++i)
        row[i]->anchoredPosition = {first + spacing * float(i), 0};
}

bool IsRewardKind(Config::SHOPITEM kind) {
    return kind == Config::SHOPITEM::COIN || kind == Config::SHOPITEM::UNDO ||
           kind == Config::SHOPITEM::SUGGEST || kind == Config::SHOPITEM::SHUFFLE;
}

// ---- The label table ---------------------------------------------------------------------

RewardLabelLooks DefaultRewardLabelLooks() {
    // The order must follow the SHOPITEM values, since ReadRewardLabelLooks indexes this array by
    // them.
    return {{{"Coins", "ui/coin", ""},
             {"Undo", "ui/icon_undo", "ui/btn_round_blue"},
             {"Hint", "ui/icon_suggest", "ui/btn_round_purple"},
             {"Shuffle", "ui/icon_shuffle", "ui/btn_round_orange"}}};
}

namespace {

// Writes to out only after the text has passed the checks; allowEmpty lets a caption or disc be
// blank, while an icon must name something.
bool ReadText(const eng::JsonReader& v, bool allowEmpty, std::string& out) {
    std::string text;
    if (!v.Require() || !v.Read(text)) return false;
    if (!allowEmpty && text.empty()) {
        v.Expected("a text that is not empty");
        return false;
    }
    out = std::move(text);
    return true;
}

// Gives a label only if its kind and its three texts all read; otherwise nullopt, so a half-read
// look never reaches the table.
std::optional<std::pair<Config::SHOPITEM, RewardLabelLook>> ReadLabel(const eng::JsonReader& e) {
    if (!e.ExpectObject()) return std::nullopt;
    std::string name;
    if (!e["shopItemType"].Require() || !e["shopItemType"].Read(name)) return std::nullopt;
    std::optional<Config::SHOPITEM> kind = Config::ParseShopItem(name);
    if (!kind) {
        e["shopItemType"].Expected("COIN, UNDO, SUGGEST or SHUFFLE");
        return std::nullopt;
    }
    RewardLabelLook look;
    if (!ReadText(e["caption"], true, look.caption) || !ReadText(e["icon"], false, look.icon) ||
        !ReadText(e["disc"], true, look.disc))
        return std::nullopt;
    return std::make_pair(*kind, look);
}

}  // namespace

RewardLabelLooks ReadRewardLabelLooks(const nlohmann::json& json, const std::string& source) {
    RewardLabelLooks looks = DefaultRewardLabelLooks();
    const eng::JsonReader doc(json, "Reward labels " + source);
    if (!doc.IsObject() || !doc["labels"].IsArray()) {
        doc.Fault("not an object with a \"labels\" list; the built-in looks are used");
        return looks;
    }
    std::array<bool, 4> seen{};
    const eng::JsonReader list = doc["labels"];
    for (size_t i = 0; i < list.size(); ++i) {
        auto label = ReadLabel(list[i].Noting("the label is left out"));
        if (!label) continue;
        const size_t k = size_t(label->first);
        // The first readable label of a kind wins. A rejected entry does not set seen, so a later
        // good one for the same kind is still accepted.
        if (seen[k]) {
            list[i].Fault("a second label for " + std::string(Config::NameOf(label->first)) +
                          "; the label is left out");
            continue;
        }
        seen[k] = true;
        looks[k] = label->second;
    }
    // Runs after the whole list, so a kind whose entry was rejected is reported here as well: with
    // readable labels for COIN and UNDO alone, SUGGEST and SHUFFLE are logged and keep their
    // default looks.
    for (size_t k = 0; k < seen.size(); ++k)
        if (!seen[k])
            doc["labels"].Fault("no label for " + std::string(Config::NameOf(Config::SHOPITEM(k))) +
                                "; its built-in look is used");
    return looks;
}

RewardLabelLooks LoadRewardLabelLooks(const std::string& path) {
    auto doc = eng::Resources::LoadJson(path);
    if (!doc) {
        eng::Resources::LogErrorOnce("Reward labels " + path +
                                     " cannot be read; the built-in looks are used");
        return DefaultRewardLabelLooks();
    }
    return ReadRewardLabelLooks(*doc, path);
}
