// Settings assets with a wrong-typed value anywhere: every leaf of the shipped slice table, coin
// shop and wheel table is replaced in turn by values of other types or out of range, and each
// reader keeps its promise (the damaged entry, or the whole table, falls back to its default,
// the rest reads as shipped) without throwing; the game starts with every slice border damaged.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "meta/item_shop_table.h"
#include "meta/spin_table.h"
#include "scenes/game/ui_build.h"
#include "scenes/menu_fixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// The JSON pointer of every leaf (a value that is not an array or an object) in `doc`.
void Leaves(const json& doc, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    if (doc.is_object()) {
        for (auto it = doc.begin(); it != doc.end(); ++it) Leaves(it.value(), at / it.key(), out);
    } else if (doc.is_array()) {
        for (size_t i = 0; i < doc.size(); ++i) Leaves(doc[i], at / i, out);
    } else {
        out.push_back(at);
    }
}

/// Values that are wrong for every leaf of these tables: another type, an unknown name, or a
/// number out of every field's range.
const std::vector<json>& WrongValues() {
    static const std::vector<json> values = {
        "x", json::object({{"a", 1}}), json::array({1}), nullptr, -1, 2147483648.0, 9.2e18};
    return values;
}

json Shipped(const std::string& path) {
    std::ifstream in(fs::path(FRUITSTACK_SOURCE_ASSETS) / (path + ".json"));
    return json::parse(in);
}

/// Calls `check(damaged, leaf)` for the document with each leaf set to each wrong value.
void ForEachDamage(const json& shipped,
                   const std::function<void(const json&, const json::json_pointer&)>& check) {
    std::vector<json::json_pointer> leaves;
    Leaves(shipped, json::json_pointer(), leaves);
    ASSERT_FALSE(leaves.empty());
    for (const auto& leaf : leaves) {
        for (const json& wrong : WrongValues()) {
            json damaged = shipped;
            damaged[leaf] = wrong;
            SCOPED_TRACE(leaf.to_string() + " = " + wrong.dump());
            check(damaged, leaf);
        }
    }
}

class DamagedSettings : public MenuFixture {
  protected:
    fs::path overlay =
        fs::path(::testing::TempDir()) / ("damaged-settings-" + std::to_string(::getpid()));
    ~DamagedSettings() override {
        std::error_code ec;
        fs::remove_all(overlay, ec);
    }
    /// Puts `doc` at `path`.json in an overlay over the shipped assets.
    void Put(const std::string& path, const json& doc) {
        fs::create_directories((overlay / path).parent_path());
        std::ofstream(overlay / (path + ".json")) << doc.dump();
        eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS, overlay);
    }
    int Errors() {
        Collect();
        int n = 0;
        for (const auto& l : lines) n += l.level == eng::LogLevel::Error;
        lines.clear();
        return n;
    }
};

}  // namespace

TEST_F(DamagedSettings, ASliceEntryWithAWrongValueDrawsUnslicedAndTheOthersKeepTheirBorders) {
    const json shipped = Shipped(game_ui::kSlicesPath);
    ForEachDamage(shipped, [&](const json& damaged, const json::json_pointer& leaf) {
        Put(game_ui::kSlicesPath, damaged);
        const std::string entry = leaf.parent_pointer().back();
        for (auto it = shipped.begin(); it != shipped.end(); ++it) {
            eng::Image::Border border;
            const bool sliced = game_ui::SliceBorderOf(it.key(), border);
            if (it.key() == entry) {
                EXPECT_FALSE(sliced) << it.key();
                continue;
            }
            ASSERT_TRUE(sliced) << it.key();
            EXPECT_EQ(border.left, it.value().value("left", 0.f)) << it.key();
            EXPECT_EQ(border.top, it.value().value("top", 0.f)) << it.key();
        }
        EXPECT_EQ(Errors(), 1);  // one line for the fault, however many sprites asked
    });
}

TEST_F(DamagedSettings, AShopEntryWithAWrongValueIsLeftOutAndTheRestRead) {
    const json shipped = Shipped(kShopTablePath);
    const ShopTable whole = ReadShopTable(shipped, "shop");
    const size_t all = whole.entries.size() + whole.loadMore.size();
    ForEachDamage(shipped, [&](const json& damaged, const json::json_pointer&) {
        Put(kShopTablePath, damaged);
        const ShopTable t = LoadShopTable();
        EXPECT_EQ(t.entries.size() + t.loadMore.size(), all - 1);
        EXPECT_EQ(Errors(), 1);
    });
}

TEST_F(DamagedSettings, AWheelTableWithAWrongValueIsRefusedWhole) {
    ForEachDamage(Shipped(kSpinTablePath), [&](const json& damaged, const json::json_pointer&) {
        Put(kSpinTablePath, damaged);
        const SpinTable t = LoadSpinTable();
        EXPECT_FALSE(t.IsComplete());
        EXPECT_TRUE(t.entries.empty());
        EXPECT_EQ(Errors(), 1);
    });
}

TEST_F(DamagedSettings, TheGameStartsWithEverySliceBorderWrongTyped) {
    json slices = Shipped(game_ui::kSlicesPath);
    for (auto& entry : slices)
        for (auto& border : entry) border = "x";
    Put(game_ui::kSlicesPath, slices);
    ASSERT_NE(BootToMenu(), nullptr);
    int reported = 0;
    for (const auto& l : lines)
        reported +=
            l.text.find("ui/slices.json: ui/btn_wide.left: expected a number") != std::string::npos;
    EXPECT_EQ(reported, 1);
}
