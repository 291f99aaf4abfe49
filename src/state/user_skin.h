// UserSkin: the skin table. Three lists (menu background, play background, tile pictures) of
// skins with their price, ownership and use, read from the settings asset "settings/UserSkin"
// on first use. Which skins the player owns and uses is kept in the preference store under
// "skins" and laid over the asset's values when the table is first used.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "state/config_records.h"

/// The three kinds of skin.
enum class SkinType { MAIN_BG = 0, GAME_BG = 1, CARD = 2 };

/// One skin of one list.
struct SkinData {
    /// The skin's number (its pictures live under "Skin/{skinId}/").
    int skinId = 0;
    /// True while the player does not own the skin.
    bool isLock = true;
    /// True for the skin in use.
    bool use = false;
    /// Coins the player must hold to unlock it (none are taken).
    int price = 0;
};

class UserSkin : public SingleSettingsAsset<UserSkin> {
  public:
    /// The earlier name of SkinType, kept for the tile code.
    using SKIN_TYPE = SkinType;

    static constexpr const char* kTypeName = "UserSkin";
    /// Preference key of the stored ownership and use (a JSON text).
    static constexpr const char* kPrefsKey = "skins";

    std::vector<SkinData> mainBgskinDataList;
    std::vector<SkinData> gameBgskinDataList;
    std::vector<SkinData> gameCardskinDataList;

    /// Reads the three lists of the asset; a bad entry is logged and skipped. The stored
    /// ownership and use are then laid over them.
    void LoadFromJson(const nlohmann::json& doc);

    // Every operation picks its list by type: MAIN_BG, GAME_BG, anything else the cards.
    static std::vector<SkinData>& GetList(SkinType type);
    /// The id of the first skin in use that is owned; 0 when there is none.
    static int GetUse(SkinType type);
    /// Marks every entry with that id in use and all others not; an id missing from a
    /// non-empty list falls back to the list's first skin. Stores the table's state.
    static void SetUse(SkinType type, int skinId);
    /// The price of the first entry with that id; 0 when none.
    static int GetPrice(SkinType type, int skinId);
    /// Whether the first entry with that id is locked; true when none.
    static bool GetLock(SkinType type, int skinId);
    /// Unlocks every entry with that id. Stores the table's state.
    static void SetLock(SkinType type, int skinId);

    /// The owned ids and the id in use of each list as JSON text:
    /// {"mainBg": {"owned": [0, 4], "use": 4}, "gameBg": {…}, "card": {…}}.
    static std::string SavedState();
    /// Writes SavedState under "skins" and saves the store.
    static void Store();

    /// Forgets the loaded table (the next use loads the asset and the stored state again).
    static void ResetForTests();

  private:
    /// Lays the stored state (if any, and if it reads) over the lists.
    void ApplyStored();
};
