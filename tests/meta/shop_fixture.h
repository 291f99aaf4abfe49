// The play screen with its coin shop, helper popups and toast layer, on the headless runner:
// a settable local date, the toasts on screen, and a way to make the next rewarded video fail
// (the ad layer on a channel whose video the test answers with the SDK's failure message).
#pragma once

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "meta/notification_popup.h"
#include "meta/shop_popup2.h"
#include "meta/tb_ui_button.h"
#include "meta/tb_ui_view.h"
#include "scenes/game_fixture.h"

class ShopFixture : public GameFixture {
  protected:
    using Clock = std::chrono::system_clock;

    /// A local date and time, as the device's clock would read it.
    static Clock::time_point LocalTime(int year, int month, int day, int hour, int minute) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_isdst = -1;
        return Clock::from_time_t(std::mktime(&tm));
    }
    void SetNow(Clock::time_point t) {
        now_ = t;
        Config::nowProvider = [this] { return now_; };
    }

    /// The play screen of level 6 (every helper unlocked), playing, with `coins`.
    GamePlayManager* PlayWithCoins(int coins) {
        eng::Prefs::SetInt("CURR_LEVEL", 6);
        eng::Prefs::SetInt("coin", coins);
        return StartPlaying();
    }

    /// Opens the coin shop as the play screen does and waits until it takes touches.
    ShopPopup2* OpenShop() {
        ShopPopup2* shop = GamePlayManager::instance->shopPopup.get();
        EXPECT_NE(shop, nullptr);
        if (!shop) return nullptr;
        GamePlayManager::instance->OpenShopPopup();
        EXPECT_TRUE(StepUntil([&] { return !shop->lockGroup->activeSelf(); }, 2));
        return shop;
    }
    /// Closes it through its close button and waits until it is gone.
    void CloseShop(ShopPopup2* shop) {
        Press(shop->btnClose);
        EXPECT_TRUE(StepUntil([&] { return !shop->gameObject()->activeSelf(); }, 2));
    }

    /// A descendant of `root` by name, active ones first (as the automation's paths look up).
    static eng::GameObject* Descendant(eng::GameObject* root, const std::string& name) {
        eng::GameObject* inactive = nullptr;
        std::vector<eng::Transform*> todo(root->transform()->children());
        for (size_t i = 0; i < todo.size(); ++i) {
            eng::GameObject* go = todo[i]->gameObject();
            if (go->name() == name) {
                if (go->activeInHierarchy()) return go;
                if (!inactive) inactive = go;
            }
            for (eng::Transform* c : todo[i]->children()) todo.push_back(c);
        }
        return inactive;
    }
    /// An object of the coin shop's row ("ItemShop_FreeCoin", "btnBuy"), or null.
    static eng::GameObject* RowPart(const std::string& row, const std::string& part) {
        if (!ShopPopup2::instance) return nullptr;
        eng::GameObject* r = Descendant(ShopPopup2::instance->gameObject(), row);
        return r ? Descendant(r, part) : nullptr;
    }
    static TBUIButton* RowButton(const std::string& row) {
        eng::GameObject* go = RowPart(row, "btnBuy");
        return go ? go->GetComponent<TBUIButton>() : nullptr;
    }
    static std::string RowText(const std::string& row, const std::string& text) {
        eng::GameObject* go = RowPart(row, text);
        auto* t = go ? go->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<none>";
    }

    /// The toasts alive now, oldest first.
    static std::vector<ItemNotification*> Toasts() {
        std::vector<ItemNotification*> out;
        if (!NotificationPopup::instance) return out;
        for (eng::Transform* t : NotificationPopup::instance->transform()->children())
            if (auto* item = t->gameObject()->GetComponent<ItemNotification>())
                if (!item->gameObject()->IsDestroyPending()) out.push_back(item);
        return out;
    }
    static std::vector<std::string> ToastTexts() {
        std::vector<std::string> out;
        for (ItemNotification* n : Toasts()) out.push_back(n->txtContent->text);
        return out;
    }

    /// Rewarded videos go to the SDK and wait for its answer (call before the game starts).
    static void UseAnsweringChannel() {
        QVRAdManager::QVRVelkAdManager::channelOverride = QVRType::Channel::OPPO;
    }
    /// The SDK reports the pending rewarded video failed, or watched to the end.
    void FailVideo() { AnswerVideo("onAdFailed"); }
    void CompleteVideo() { AnswerVideo("onAdComplete"); }

  private:
    void AnswerVideo(const std::string& method) {
        runner.Frames(1);  // the layer hands the request to the bridge a frame later
        auto* layer = QVRAdManager::QVRVelkAdManager::Get();
        ASSERT_NE(layer, nullptr);
        auto video = layer->SearchAdParam("v");
        ASSERT_NE(video, nullptr);
        const nlohmann::json msg{
            {"type", "40"}, {"param", std::to_string(video->param)}, {"msg", ""}};
        eng::SendMessage("SDKManager", method, msg.dump());
        runner.Frames(2);
        Collect();
    }

  protected:
    static bool Played(const std::vector<std::string>& played, const std::string& name) {
        return std::find(played.begin(), played.end(), name) != played.end();
    }

  private:
    Clock::time_point now_;
};
