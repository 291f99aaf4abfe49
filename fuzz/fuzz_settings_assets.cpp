// Fuzz target: the game's settings assets as files a modder or a broken build could ship: the coin
// shop, the lucky wheel and the reward label tables (assets/tables/), the skin table and the
// rating links (assets/settings/). The first byte picks the file, the rest is its content, read
// through the same resource path as the game's. A bad file is logged and read as empty or
// defaults; what a table accepts keeps the promises its readers make.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "meta/item_shop_table.h"
#include "meta/rate_popup.h"
#include "meta/reward_item.h"
#include "meta/spin_table.h"
#include "state/user_skin.h"

namespace fs = std::filesystem;

namespace {

struct Overlay {
    fs::path dir;
    Overlay() {
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        dir = base / ("fruitstack-fuzz-assets-" + std::to_string(::getpid()));
        fs::create_directories(dir / "tables", ec);
        fs::create_directories(dir / "settings", ec);
        eng::Debug::SetEnabled(false);
    }
    ~Overlay() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    /// Puts `bytes` at `path`.json in the overlay and forgets every cached asset.
    void Put(const std::string& path, const uint8_t* bytes, size_t size) {
        std::ofstream(dir / (path + ".json"), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS, dir);
    }
};

bool CheckEntry(const ConfigItemShopData& d) {
    const int kind = int(d.shopItemType);
    return kind >= 0 && kind <= 3 && d.countItem >= 1 && d.price >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Overlay overlay;
    if (size == 0) return 0;
    switch (data[0] % 5) {
        case 0: {
            overlay.Put(kShopTablePath, data + 1, size - 1);
            ShopTable t = LoadShopTable();
            for (const auto* list : {&t.entries, &t.loadMore})
                for (const ShopTableEntry& e : *list)
                    if (!CheckEntry(e.data)) __builtin_trap();
            break;
        }
        case 1: {
            overlay.Put(kSpinTablePath, data + 1, size - 1);
            SpinTable t = LoadSpinTable();
            if (!t.entries.empty() && !t.IsComplete()) __builtin_trap();  // whole or nothing
            float sum = 0;
            for (float w : t.weights) {
                if (!std::isfinite(w) || w < 0) __builtin_trap();
                sum += w;
            }
            if (t.IsComplete() && !(sum > 0)) __builtin_trap();
            for (const auto& e : t.entries)
                if (!CheckEntry(e)) __builtin_trap();
            break;
        }
        case 2: {
            overlay.Put(kRewardLabelsPath, data + 1, size - 1);
            (void)LoadRewardLabelLooks();
            break;
        }
        case 3: {
            overlay.Put("settings/UserSkin", data + 1, size - 1);
            UserSkin::ResetForTests();
            const std::string state = UserSkin::SavedState();
            for (auto type : {SkinType::MAIN_BG, SkinType::GAME_BG, SkinType::CARD}) {
                UserSkin::SetUse(type, UserSkin::GetUse(type));
                for (const SkinData& d : UserSkin::GetList(type))
                    if (d.price < 0) __builtin_trap();
            }
            (void)state;
            break;
        }
        default: {
            overlay.Put(RatePopup::kLinksAsset, data + 1, size - 1);
            RatePopup popup;
            popup.LoadRateLinks();
            break;
        }
    }
    return 0;
}
