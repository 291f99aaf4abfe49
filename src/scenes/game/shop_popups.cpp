// The coin shop with its entries from the shop table, the single-helper popups, the toast layer
// and the "+" badges of used-up helpers. Layout in canvas units of the 1080×1920 reference.
#include <string>

#include "engine/anim/ui_animations.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "flow/item_look_video_get_coins.h"
#include "meta/back_light_rotate_effect.h"
#include "meta/buy_item_popup.h"
#include "meta/free_item_popup.h"
#include "meta/item_shop.h"
#include "meta/item_shop_free_coin.h"
#include "meta/item_shop_helper_offer.h"
#include "meta/item_shop_list.h"
#include "meta/item_shop_table.h"
#include "meta/item_shop_video_coin.h"
#include "meta/notification_popup.h"
#include "meta/shop_popup2.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "scenes/game/coin_displays.h"
#include "scenes/game/popup_kit.h"
#include "scenes/game/popups.h"
#include "scenes/game/ui_build.h"
#include "state/config.h"

namespace game_scenes {

using game_ui::AddIcon;
using game_ui::At;
using game_ui::RectLayout;

namespace {

// Anchors are fractions of the parent's rect with y growing upwards, so offsets paired with
// kCenter count from the parent's middle and those paired with kTopCenter from the middle of its
// top edge.
constexpr eng::Vec2 kCenter{0.5f, 0.5f};
constexpr eng::Vec2 kTopCenter{0.5f, 1};

// ---- The shop ----------------------------------------------------------------------------------
/// The shop's panel, a little below the centre so the ribbon clears the top bar.
constexpr eng::Vec2 kShopPanelSize{1000, 1600};
constexpr eng::Vec2 kShopPanelOffset{0, -50};
/// The balance under the ribbon (its centre below the panel's top edge), so a purchase shows.
constexpr eng::Vec2 kCoinPill{280, 72};
constexpr float kCoinPillY = -140;
/// The scrolled list inside the panel: below the balance, above the frame's lower edge.
constexpr eng::Vec2 kListSize{920, 1352};
constexpr float kListY = -76;
/// One entry row and the pieces on it (x from the row's centre).
constexpr eng::Vec2 kRowSize{870, 200};
// The 150 wide picture covers -405 to -255, between the row's left edge at -435 and the text edge
// at -235. Changing one of these values means checking the others.
constexpr float kRowIconX = -330;
constexpr float kRowIconSize = 150;
constexpr float kRowTextX = -235;  // left edge of the title and amount
constexpr float kRowTextWidth = 320;
constexpr eng::Vec2 kRowButtonSize{270, 124};
// Puts the button's centre 30 units plus half its width in from the row's right edge: 435 - 30 -
// 135 = 270. The button then covers 135 to 405, clear of the title, which ends at -235 + 320 = 85.
constexpr float kRowButtonX = kRowSize.x / 2 - 30 - kRowButtonSize.x / 2;
constexpr eng::Vec2 kLoadMoreRowSize{870, 150};
/// Toast text and the dark pill behind it.
const eng::Color kToastPill{0.22f, 0.14f, 0.10f, 0.9f};

// The look of one item kind. The pointers refer to string literals, so the struct owns nothing and
// can be copied freely.
struct HelperArt {
    const char* title;
    const char* disc;
    const char* icon;
};

// Maps an item kind to its title and sprite paths. WireItemPopup loads the same three helper icons
// by path, so a renamed sprite has to change in both places.
HelperArt ArtOf(Config::SHOPITEM kind) {
    switch (kind) {
        case Config::SHOPITEM::UNDO:
            return {"Undo", "ui/btn_round_blue", "ui/icon_undo"};
        case Config::SHOPITEM::SUGGEST:
            return {"Hint", "ui/btn_round_purple", "ui/icon_suggest"};
        case Config::SHOPITEM::SHUFFLE:
            return {"Shuffle", "ui/btn_round_orange", "ui/icon_shuffle"};
        // Coins and any kind without a case of its own land here. The empty disc path makes
        // RowPicture draw the picture alone.
        default:
            return {"Coins", "", "ui/coin"};
    }
}

/// The name of a row: the automation and the tests reach entries by it.
std::string RowName(const ShopTableEntry& e) {
    // The first three kinds return a fixed name, so two entries of such a kind would share it.
    // Only Item goes on to build a name from its type and count.
    switch (e.kind) {
        case ShopTableEntry::Kind::FreeCoin:
            return "ItemShop_FreeCoin";
        case ShopTableEntry::Kind::VideoCoin:
            return "ItemShop_VideoCoin";
        case ShopTableEntry::Kind::LookVideo:
            return "Item_LookVideo_GetCoins";
        case ShopTableEntry::Kind::Item:
            break;
    }
    // "Coin" is the fallback, as in ArtOf: it stays unless the type is one of the three helpers.
    const char* kind = "Coin";
    if (e.data.shopItemType == Config::SHOPITEM::UNDO) kind = "Undo";
    if (e.data.shopItemType == Config::SHOPITEM::SUGGEST) kind = "Suggest";
    if (e.data.shopItemType == Config::SHOPITEM::SHUFFLE) kind = "Shuffle";
    // An UNDO entry with a count of 3 becomes "ItemShop_Undo3". Two Item entries with the same
    // type and count get the same name.
    return std::string("ItemShop_") + kind + std::to_string(e.data.countItem);
}

// Creates a text whose left edge sits at kRowTextX whatever its width. The box is placed by its
// centre, so half the width is added: a width of 320 gives -235 + 160 = -75.
eng::Text* LeftText(const std::string& name, eng::Transform* parent, float y, float width,
                    const std::string& text, int fontSize, eng::Color color) {
    eng::Text* t = game_ui::CreateText(
        name, parent, At(kCenter, {kRowTextX + width / 2, y}, {width, 70}), text, fontSize, color);
    t->alignment = eng::TextAnchor::MiddleLeft;
    return t;
}

/// The picture at a row's left: a helper on its coloured disc, or a plain picture.
void RowPicture(eng::Transform* row, const std::string& disc, const std::string& picture) {
    // An empty disc path is the signal for a plain picture at full size.
    if (disc.empty()) {
        AddIcon("icon", row, picture, kRowIconSize, {kRowIconX, 0});
        return;
    }
    // The picture becomes a child of the disc, so it draws over the disc and moves with it. At 0.6
    // of the disc it measures 90 units, which leaves a coloured rim.
    eng::Image* d = AddIcon("iconBG", row, disc, kRowIconSize, {kRowIconX, 0});
    AddIcon("icon", d->transform(), picture, kRowIconSize * 0.6f, {0, 6});
}

/// The amount under a row's title: a coin and the number for coins, the number alone for
/// helpers (their picture is on the left already).
eng::Text* RowAmount(const std::string& name, eng::Transform* row, bool coins,
                     const std::string& text, float y = -36) {
    // x is the left edge of the number. The 58 wide coin starts at that same edge, centred 29
    // further right, and then pushes the number on by 68, which leaves a gap of 10.
    float x = kRowTextX;
    if (coins) {
        AddIcon("coin", row, "ui/coin", 58, {kRowTextX + 29, y});
        x += 68;
    }
    // The box is 220 wide and placed by its centre, hence x + 110 to keep its left edge at x.
    eng::Text* t = game_ui::CreateText(name, row, At(kCenter, {x + 110, y}, {220, 70}), text, 50,
                                       game_ui::kTextDark);
    t->alignment = eng::TextAnchor::MiddleLeft;
    return t;
}

eng::GameObject* CreateRowBase(const std::string& name, eng::Transform* content) {
    // Each row is created at offset zero under the content's top edge. The spacing between rows is
    // not set here.
    eng::Image* bg = game_ui::CreateSprite(
        name, content, RectLayout{kTopCenter, kTopCenter, kTopCenter, {0, 0}, kRowSize},
        "ui/panel_inner");
    return bg->gameObject();
}

TBUIButton* RowButton(eng::Transform* row, const std::string& sprite, const std::string& label,
                      const std::string& icon = {}) {
    // The button is called "btnBuy" in every row, whatever its label says. With no icon given, the
    // label keeps the place CreateLabelButton gave it.
    TBUIButton* b = game_ui::CreateLabelButton(
        "btnBuy", row, At(kCenter, {kRowButtonX, 0}, kRowButtonSize), sprite, label, 46, icon);
    // On a row's narrow button the label makes room for the picture at its left.
    if (!icon.empty())
        if (eng::Transform* text = b->transform()->Find("label"))
            if (eng::RectTransform* rt = text->gameObject()->rectTransform())
                rt->anchoredPosition.x += 46;
    return b;
}

/// One shop row for a table entry, with the component its kind calls for.
eng::GameObject* CreateShopRow(const ShopTableEntry& e, eng::Transform* content) {
    eng::GameObject* row = CreateRowBase(RowName(e), content);
    eng::Transform* t = row->transform();
    // This follows the item type and not the entry's kind, so an Item entry that sells coins also
    // shows the coin beside its amount.
    const bool coins = e.data.shopItemType == Config::SHOPITEM::COIN;
    // Only the Item case uses this; the other kinds name their pictures directly.
    const HelperArt art = ArtOf(e.data.shopItemType);
    switch (e.kind) {
        case ShopTableEntry::Kind::FreeCoin: {
            RowPicture(t, "", "ui/gift");
            LeftText("txtTitle", t, 38, kRowTextWidth, "Daily Gift", 44, game_ui::kTextDark);
            auto* item = row->AddComponent<ItemShop_FreeCoin>();
            item->itemShopData = e.data;
            // The amount starts out empty and is handed to the component through this field, as in
            // the VideoCoin and Item rows.
            item->txtCounItem = RowAmount("txtCounItem", t, coins, "");
            item->btnBuy = RowButton(t, "ui/btn_wide_green", "Claim");
            break;
        }
        case ShopTableEntry::Kind::VideoCoin: {
            RowPicture(t, "", "ui/icon_video");
            // This row holds three lines instead of two, so the title moves up to 52, the daily
            // count sits at 4 and the amount drops to -50.
            LeftText("txtTitle", t, 52, kRowTextWidth, "Video Coins", 44, game_ui::kTextDark);
            LeftText("txtLeftToday", t, 4, 200, "Left today:", 30, game_ui::kTextDark);
            auto* item = row->AddComponent<ItemShop_VideoCoin>();
            item->itemShopData = e.data;
            // Starts 172 units right of the text edge, just after "Left today:", in a text of its
            // own so that the number can change without touching the caption. The added 40 is half
            // the box's width.
            eng::Text* left = game_ui::CreateText("txtCountVideo", t,
                                                  At(kCenter, {kRowTextX + 172 + 40, 4}, {80, 60}),
                                                  "", 34, game_ui::kTextDark);
            left->alignment = eng::TextAnchor::MiddleLeft;
            item->txtCountVideo = left;
            item->txtCounItem = RowAmount("txtCounItem", t, coins, "", -50);
            item->btnBuy = RowButton(t, "ui/btn_wide_purple", "Watch", "ui/icon_video");
            // Created after the button so that it lies over it. Of the four kinds, only this one
            // gets a lock layer on its row.
            item->lockGroup = game_ui::CreateLockGroup(t);
            break;
        }
        case ShopTableEntry::Kind::LookVideo: {
            RowPicture(t, "", "ui/icon_video");
            LeftText("txtTitle", t, 38, kRowTextWidth, "Watch a video", 44, game_ui::kTextDark);
            // The amount is written once here, for example "+50" for a count of 50, because this
            // component is given no text to fill.
            RowAmount("txtCounItem", t, coins, "+" + std::to_string(e.data.countItem));
            auto* item = row->AddComponent<Item_LookVideo_GetCoins>();
            item->itemShopData = e.data;
            TBUIButton* buy = RowButton(t, "ui/btn_wide_purple", "Watch", "ui/icon_video");
            // This component takes the inner button that Button() returns, while the other rows
            // hand over the TBUIButton itself.
            item->btnBuy = buy->Button();
            break;
        }
        case ShopTableEntry::Kind::Item: {
            RowPicture(t, art.disc, art.icon);
            LeftText("txtTitle", t, 38, kRowTextWidth, art.title, 44, game_ui::kTextDark);
            auto* item = row->AddComponent<ItemShop>();
            item->itemShopData = e.data;
            item->txtCounItem = RowAmount("txtCounItem", t, coins, "");
            // The label is left empty because the face is made of the coin and the price text
            // placed on the button below.
            TBUIButton* buy = RowButton(t, "ui/btn_wide_orange", "");
            AddIcon("coin", buy->transform(), "ui/coin", 66, {-62, 6});
            item->txtPrice = game_ui::CreateText("txtPrice", buy->transform(),
                                                 At(kCenter, {38, 6}, {150, 90}), "", 48);
            item->btnBuy = buy;
            break;
        }
    }
    return row;
}

// ---- The single-helper popups
// --------------------------------------------------------------------
constexpr eng::Vec2 kItemPanelSize{820, 940};

/// The parts both helper popups share.
struct ItemPopupParts {
    game_ui::PopupShell shell;
    eng::Image* icon = nullptr;
    eng::Text* count = nullptr;
    // CreateItemPopupParts leaves this null. The caller creates the button and must store it here
    // before calling WireItemPopup.
    TBUIButton* action = nullptr;
    TBUIButton* close = nullptr;
    eng::GameObject* lock = nullptr;
};

/// The panel: a turning light behind the helper on its disc with the amount badge, a line of
/// text, the action button and the close button; the lock layer on top.
ItemPopupParts CreateItemPopupParts(const std::string& className, const std::string& title,
                                    const std::string& body, eng::Transform* parent) {
    ItemPopupParts p;
    p.shell = game_ui::CreatePopupShell(className, parent, kItemPanelSize, title);
    eng::Transform* panel = p.shell.panel->transform();

    eng::Image* light = game_ui::CreateSprite("backLight", panel, At(kCenter, {0, 130}, {560, 560}),
                                              "ui/glow_rays", {1, 0.82f, 0.35f, 0.9f});
    // The effect sits on the light it turns and is also given the panel's view.
    auto* effect = light->gameObject()->AddComponent<BackLightRotateEffect>();
    effect->view = p.shell.panelView;
    effect->objBackLight = light->gameObject();

    // Shares the light's centre and is created after it, so the disc covers the middle and the
    // rays show around it: 250 units against 560.
    eng::Image* disc = AddIcon("iconBG", panel, "ui/btn_round_blue", 250, {0, 130});
    // The undo picture is only the starting one. WireItemPopup gives the popup this image along
    // with the sprites of all three helpers.
    p.icon = AddIcon("icon", disc->transform(), "ui/icon_undo", 150, {0, 8});
    // Anchored to the disc's top right corner and pulled in by 28, so its centre lies at 125 - 28
    // = 97 units right of and above the disc's centre.
    eng::Image* badge = game_ui::CreateSprite("countBG", disc->transform(),
                                              At({1, 1}, {-28, -28}, {90, 90}), "ui/badge_count");
    p.count = game_ui::CreateText("txtCount", badge->transform(), game_ui::Stretched(), "1", 50);
    p.count->rectTransform()->anchoredPosition = {0, 3};

    game_ui::CreateText("txtContent", panel, At(kCenter, {0, -150}, {700, 100}), body, 42,
                        game_ui::kTextDark);
    p.close = game_ui::CreateCloseButton(panel);
    // Hangs from the popup's root and not from the panel. It exists before the action button does,
    // which is why both callers move it to the end afterwards.
    p.lock = game_ui::CreateLockGroup(p.shell.root->transform());
    return p;
}

// Copies the shared parts into the popup's fields. As a template it needs no common base class,
// only that Popup has members with these names. Call it once p.action is set, since the pointers
// are read at that moment.
template <class Popup>
void WireItemPopup(Popup* popup, const ItemPopupParts& p) {
    popup->popup = p.shell.panel;
    popup->btnClose = p.close;
    popup->btnWatchAds = p.action;
    popup->lockGroup = p.lock;
    popup->icon = p.icon;
    popup->txtCount = p.count;
    popup->sprite_Undo = eng::Resources::LoadSprite("ui/icon_undo");
    popup->sprite_Suggest = eng::Resources::LoadSprite("ui/icon_suggest");
    popup->sprite_Shuffle = eng::Resources::LoadSprite("ui/icon_shuffle");
}

constexpr eng::Vec2 kItemActionSize{460, 150};
// Height of the action button's lower edge above the panel's bottom. The callers add half the
// button's height to get its centre: 110 + 75 = 185. Its top edge at 260 ends 10 units below the
// text box.
constexpr float kItemActionY = 110;

}  // namespace

ShopPopup2* CreateShopPopup(eng::Transform* parent) {
    game_ui::PopupShell s =
        game_ui::CreatePopupShell("ShopPopup2", parent, kShopPanelSize, "Shop", kShopPanelOffset);
    eng::Transform* panel = s.panel->transform();
    auto* shop = s.root->AddComponent<ShopPopup2>();
    CreateCoinGroup(panel, At(kTopCenter, {0, kCoinPillY}, kCoinPill));

    // The list: a clipped window with a transparent face (so a drag anywhere scrolls it) and
    // the content, anchored at the top, that the rows stack on.
    eng::Image* list = game_ui::CreateImage(
        "scrollView", panel, At(kCenter, {0, kListY}, kListSize), eng::Color::Clear(), true);
    list->gameObject()->AddComponent<eng::RectMask2D>();
    eng::GameObject* content = game_ui::CreateRect(
        "content", list->transform(), RectLayout{{0, 1}, {1, 1}, kTopCenter, {0, 0}, {0, 0}});
    content->AddComponent<ItemShopList>();
    auto* scroll = list->gameObject()->AddComponent<eng::ScrollRect>();
    scroll->content = content->rectTransform();
    scroll->horizontal = false;
    scroll->vertical = true;
    scroll->movementType = eng::ScrollRect::MovementType::Elastic;

    const ShopTable table = LoadShopTable();
    for (const ShopTableEntry& e : table.entries) CreateShopRow(e, content->transform());

    // The row that offers the further entries, then those entries, hidden.
    eng::GameObject* more = game_ui::CreateRect(
        "loadMoreObj", content->transform(),
        RectLayout{kTopCenter, kTopCenter, kTopCenter, {0, 0}, kLoadMoreRowSize});
    TBUIButton* btnMore = game_ui::CreateLabelButton(
        "btnLoadMores", more->transform(), At(kCenter, {0, 0}, {520, 130}), "ui/btn_wide_blue",
        "More offers", 46, "ui/icon_plus");
    for (const ShopTableEntry& e : table.loadMore) {
        eng::GameObject* row = CreateShopRow(e, content->transform());
        row->SetActive(false);
        shop->listLoadMore_ItemShops.push_back(row);
    }
    more->SetActive(!table.loadMore.empty());

    shop->popup = s.panelView;
    shop->btnClose = game_ui::CreateCloseButton(panel);
    shop->scrollView = scroll;
    shop->btnLoadMores = btnMore;
    shop->loadMoreObj = more;
    shop->lockGroup = game_ui::CreateLockGroup(s.root->transform());
    s.root->SetActive(false);
    return shop;
}

FreeItemPopup* CreateFreeItemPopup(eng::Transform* parent) {
    ItemPopupParts p = CreateItemPopupParts("FreeItemPopup", "Free Helper",
                                            "Watch a video to get one free!", parent);
    // Must be stored in p.action before WireItemPopup runs, or the popup would be given a null
    // button.
    p.action = game_ui::CreateLabelButton(
        "btnWatchAds", p.shell.panel->transform(),
        At({0.5f, 0}, {0, kItemActionY + kItemActionSize.y / 2}, kItemActionSize),
        "ui/btn_wide_green", "Free", 56, "ui/icon_video");
    // The lock layer must stay the last child so it covers the button.
    p.lock->transform()->SetAsLastSibling();
    auto* popup = p.shell.root->AddComponent<FreeItemPopup>();
    WireItemPopup(popup, p);
    p.shell.root->SetActive(false);
    return popup;
}

BuyItemPopup* CreateBuyItemPopup(eng::Transform* parent) {
    // One constant feeds both the sentence and the button's label, so the two show the same price.
    const std::string price = std::to_string(Config::COIN_PRICE_ITEM);
    ItemPopupParts p =
        CreateItemPopupParts("BuyItemPopup", "Get More", "Buy one for " + price + " coins", parent);
    // The button goes by "btnWatchAds" here too, matching the field that WireItemPopup fills for
    // both popups, although its face shows a coin and the price.
    p.action = game_ui::CreateLabelButton(
        "btnWatchAds", p.shell.panel->transform(),
        At({0.5f, 0}, {0, kItemActionY + kItemActionSize.y / 2}, kItemActionSize),
        "ui/btn_wide_orange", price, 56, "ui/coin");
    // The lock was created before this button, so it has to move behind it in the child order to
    // cover it.
    p.lock->transform()->SetAsLastSibling();
    auto* popup = p.shell.root->AddComponent<BuyItemPopup>();
    WireItemPopup(popup, p);
    p.shell.root->SetActive(false);
    return popup;
}

eng::GameObject* CreateNotificationLayer(eng::Transform* parent) {
    // The layer fills its parent and, unlike the popups, is returned active. It shows nothing by
    // itself: the template below is the recipe for one toast. Its lambda captures nothing, so it
    // can safely outlive this call.
    eng::GameObject* layer = game_ui::CreateRect("NotificationPopup", parent, game_ui::Stretched());
    auto* popup = layer->AddComponent<NotificationPopup>();
    popup->itemNotification = eng::Template([](eng::Transform* p) {
        // A dark rounded pill with white text reads over the light panels and the dimmers alike.
        eng::Image* bg = game_ui::CreateSprite(
            "ItemNotification", p, At(kCenter, {0, 260}, {820, 130}), "ui/panel_inner", kToastPill);
        auto* item = bg->gameObject()->AddComponent<ItemNotification>();
        item->bg = bg;
        eng::Text* text = game_ui::CreateText("txtContent", bg->transform(), game_ui::Stretched(),
                                              "", 50, eng::Color::White());
        // Best fit shrinks a long message from 50 down to 28 at the smallest, so that it stays
        // within the pill.
        text->bestFit = true;
        text->resizeTextMinSize = 28;
        text->resizeTextMaxSize = 50;
        item->txtContent = text;
        return bg->gameObject();
    });
    return layer;
}

// Turns the "+" text of a used-up helper into a button that offers that helper. A null text is
// ignored. Call it once per text, since each call adds another set of components.
void AddHelperOfferButton(eng::Text* add, Config::ITEMHELP_TYPE type) {
    if (!add) return;
    eng::GameObject* go = add->gameObject();
    // The badge's picture takes the touch; the button sits on the badge so it punches as a whole.
    if (eng::Transform* plus = go->transform()->Find("badgePlus"))
        if (auto* img = plus->gameObject()->GetComponent<eng::Image>()) img->raycastTarget = true;
    // The plain button's own colour or sprite change is turned off, which leaves the punch preset
    // below as the response to a tap.
    go->AddComponent<eng::Button>()->transition = eng::Selectable::Transition::None;
    auto* button = go->AddComponent<TBUIButton>();
    button->OnPointerClick_TBUIButtonBehavior.uiAnimationData =
        eng::UIAnimations::Load("presets/Punch/ButtonPunch");
    auto* offer = go->AddComponent<ItemShopHelperOffer>();
    // Tells the offer which helper this badge stands for; nothing else set here differs between
    // helpers.
    offer->itemType = type;
    offer->btnAdd = button;
}

}  // namespace game_scenes
