// RewardItem: the label's amount and entrance, the row the popups lay labels out in, and the
// label table.
#include "meta/reward_item.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/ui/text.h"
#include "meta/tb_ui_view.h"

// Fills and reveals single reward labels, spaces them in a row, and supplies the looks of the four
// label kinds. A label is first given its entry and switched off, then laid out by its popup, and
// shown later when the entrance reaches it. The looks start from built-in defaults, and each table
// entry that reads correctly replaces the one for its kind. A faulty entry or a whole faulty
// document is therefore logged and leaves usable looks behind.
void RewardItem::InitSpinItem(const ConfigItemShopData& entry) {
    configItemShopData = entry;
    if (txtCountItem) txtCountItem->text = "+" + std::to_string(entry.countItem);
    if (view) view->gameObject()->SetActive(false);
}

void RewardItem::ShowView() {
    if (!view) return;
    // The object was switched off by InitSpinItem, so it is activated before its entrance is
    // started.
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
    // Half the row's width to the left of the middle. Three labels 100 apart start at -100 and
    // land on -100, 0 and 100; two land on -50 and 50. For an empty row the unsigned size() - 1
    // wraps to a huge number, but the loop below then places nothing.
    const float first = -spacing * float(row.size() - 1) / 2;
    for (size_t i = 0; i < row.size(); ++i)
        row[i]->anchoredPosition = {first + spacing * float(i), 0};
}

// RewardPopup filters its entries with this before choosing a template, because its TemplateOf
// answers with the coin template for any other kind.
bool IsRewardKind(Config::SHOPITEM kind) {
    return kind == Config::SHOPITEM::COIN || kind == Config::SHOPITEM::UNDO ||
           kind == Config::SHOPITEM::SUGGEST || kind == Config::SHOPITEM::SHUFFLE;
}

// ---- The label table ---------------------------------------------------------------------

RewardLabelLooks DefaultRewardLabelLooks() {
    // The order must match the SHOPITEM values, as the array is indexed by them: COIN, UNDO,
    // SUGGEST, SHUFFLE. An empty third text means no disc.
    return {{{"Coins", "ui/coin", ""},
             {"Undo", "ui/icon_undo", "ui/btn_round_blue"},
             {"Hint", "ui/icon_suggest", "ui/btn_round_purple"},
             {"Shuffle", "ui/icon_shuffle", "ui/btn_round_orange"}}};
}

namespace {

// Reads one text field of a label entry. `out` is written only on success and `why` only on
// failure, where it quotes the value found: a caption of 5 gives "caption" is 5, not a text.
bool ReadText(const nlohmann::json& e, const char* key, bool allowEmpty, std::string& out,
              std::string& why) {
    auto it = e.find(key);
    // The end check must come first, since the later tests read through the iterator.
    if (it == e.end() || !it->is_string() || (!allowEmpty && it->get<std::string>().empty())) {
        why = std::string("\"") + key + "\" is " +
              (it == e.end() ? std::string("missing") : it->dump()) +
              (allowEmpty ? ", not a text" : ", not a text that is not empty");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

std::optional<std::pair<Config::SHOPITEM, RewardLabelLook>> ReadLabel(const nlohmann::json& e,
                                                                      std::string& why) {
    if (!e.is_object()) {
        why = "not an object";
        return std::nullopt;
    }
    auto type = e.find("shopItemType");
    // Stays empty when the type is missing or is not text, so those cases share the one error
    // below.
    std::optional<Config::SHOPITEM> kind;
    if (type != e.end() && type->is_string())
        kind = Config::ParseShopItem(type->get<std::string>());
    if (!kind) {
        why = "\"shopItemType\" is " + (type == e.end() ? std::string("missing") : type->dump()) +
              ", not COIN, UNDO, SUGGEST or SHUFFLE";
        return std::nullopt;
    }
    RewardLabelLook look;
    // Stops at the first field that fails, so `why` names that one. Caption and disc may be empty;
    // the icon may not.
    if (!ReadText(e, "caption", true, look.caption, why) ||
        !ReadText(e, "icon", false, look.icon, why) || !ReadText(e, "disc", true, look.disc, why))
        return std::nullopt;
    return std::make_pair(*kind, look);
}

}  // namespace

RewardLabelLooks ReadRewardLabelLooks(const nlohmann::json& doc, const std::string& source) {
    RewardLabelLooks looks = DefaultRewardLabelLooks();
    // The order matters: contains() guards at(), which throws on a missing key.
    if (!doc.is_object() || !doc.contains("labels") || !doc.at("labels").is_array()) {
        eng::Debug::LogError("Reward labels " + source +
                             ": not an object with a \"labels\" list; the built-in looks are used");
        return looks;
    }
    std::array<bool, 4> seen{};
    const nlohmann::json& list = doc.at("labels");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string why;
        auto label = ReadLabel(list[i], why);
        if (!label) {
            eng::Debug::LogError("Reward labels " + source + ": labels[" + std::to_string(i) +
                                 "] left out: " + why);
            continue;
        }
        const size_t k = size_t(label->first);
        // The first readable entry for a kind wins. An entry that failed to read never marks its
        // kind, so a later good entry for the same kind is still taken.
        if (seen[k]) {
            eng::Debug::LogError("Reward labels " + source + ": labels[" + std::to_string(i) +
                                 "] left out: a second label for " + Config::NameOf(label->first));
            continue;
        }
        seen[k] = true;
        looks[k] = label->second;
    }
    // A kind whose only entry was faulty is reported twice: once above for the entry and once here
    // for the kind.
    for (size_t k = 0; k < seen.size(); ++k)
        if (!seen[k])
            eng::Debug::LogError("Reward labels " + source + ": no label for " +
                                 Config::NameOf(Config::SHOPITEM(k)) +
                                 "; its built-in look is used");
    return looks;
}

RewardLabelLooks LoadRewardLabelLooks(const std::string& path) {
    auto doc = eng::Resources::LoadJson(path);
    if (!doc) {
        eng::Debug::LogError("Reward labels " + path +
                             " cannot be read; the built-in looks are used");
        return DefaultRewardLabelLooks();
    }
    return ReadRewardLabelLooks(*doc, path);
}
