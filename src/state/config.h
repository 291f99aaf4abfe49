// Config: the game-wide constants, the run state shared between scenes, and the player's
// persistent state (coins, helpers, stars, level, tutorials, settings, daily and spin stamps,
// piggy bank, star chest) kept in the preference store. Every write is saved at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/event.h"

struct ConfigItemShopData;

namespace config_detail {
/// An event that already holds one handler doing nothing, so raising it needs no test.
template <class... Args>
eng::Event<Args...> EventWithEmptyHandler() {
    eng::Event<Args...> e;
    e.Add([](Args...) {});
    return e;
}
}  // namespace config_detail

class Config {
  public:
    // ---- Shared enumerations --------------------------------------------------------------

    /// The item kind shown by a tile; its decimal value names the tile picture.
    enum class ITEM_TYPE {
        ITEM_1 = 1,
        ITEM_2,
        ITEM_3,
        ITEM_4,
        ITEM_5,
        ITEM_6,
        ITEM_7,
        ITEM_8,
        ITEM_9,
        ITEM_10,
        ITEM_11,
        ITEM_12,
        ITEM_13,
        ITEM_14,
        ITEM_15,
        ITEM_16,
        ITEM_17,
        ITEM_18,
        ITEM_19,
        ITEM_20
    };
    /// The side from which a floor flies in.
    enum class START_MOVE_TYPE { TOP = 0, LEFT = 1, RIGHT = 2, BOTTOM = 3 };
    enum class ITEMTILE_STATE {
        START = 0,
        START_TO_FLOOR = 1,
        FLOOR = 2,
        HOVER = 3,
        MOVE_TO_SLOT = 4,
        SLOT = 5
    };
    /// `END` and `REWARD` are never set.
    enum class GAME_STATE {
        START = 0,
        PLAYING = 1,
        SHOP = 2,
        PAUSE = 3,
        END = 4,
        WIN = 5,
        LOSE = 6,
        REWARD = 7
    };
    /// The value's name is also the preference key of the helper's count.
    enum class ITEMHELP_TYPE { UNDO = 0, SUGGEST = 1, SHUFFLE = 2 };
    /// What a reward or shop entry grants.
    enum class SHOPITEM { COIN = 0, UNDO = 1, SUGGEST = 2, SHUFFLE = 3 };
    /// Tile art theme; its name is part of the tile sprite path.
    enum class THEME_TYPE { fruits = 0, test = 1 };
    /// One-time offers; the value's name is the preference key.
    enum class TUT { TUT_NEXTLEVEL_LEVEL1 = 0, TUT_TOUCHSPIN_LEVEL5 = 1 };
    /// Argument of a countdown's finished event.
    enum class COUNTDOWN_TIME_TYPE { END = 0 };

    // Value names (for keys, logs and the automation dump). An out-of-range value gives "".
    static const char* NameOf(ITEM_TYPE v);
    static const char* NameOf(START_MOVE_TYPE v);
    static const char* NameOf(ITEMTILE_STATE v);
    static const char* NameOf(GAME_STATE v);
    static const char* NameOf(ITEMHELP_TYPE v);
    static const char* NameOf(SHOPITEM v);
    static const char* NameOf(THEME_TYPE v);
    static const char* NameOf(TUT v);
    static const char* NameOf(COUNTDOWN_TIME_TYPE v);
    // Parsing value names back; nullopt for an unknown name.
    static std::optional<GAME_STATE> ParseGameState(std::string_view name);
    static std::optional<ITEMTILE_STATE> ParseItemTileState(std::string_view name);
    static std::optional<ITEMHELP_TYPE> ParseItemHelpType(std::string_view name);
    static std::optional<SHOPITEM> ParseShopItem(std::string_view name);
    static std::optional<START_MOVE_TYPE> ParseStartMoveType(std::string_view name);

    // ---- Constants ------------------------------------------------------------------------

    /// Seconds that must pass after a spin before the next free spin.
    static constexpr int TIME_SPIN = 86400;
    /// Highest level number the play screen accepts.
    static constexpr int MAX_LEVEL = 1000;
    /// Video-coin claims allowed per day.
    static constexpr int DAILY_VIDEOCOIN_MAX = 10;
    /// Coins a revive costs on the lose popup.
    static constexpr int PRICE_COIN_REVIVE = 100;

    // Tuning values (nothing in the game changes them).
    /// Coins for a paid spin.
    static inline int SPIN_PRICE = 150;
    /// Coins added to the piggy bank per cleared triple.
    static inline int ADD_PIGGYBANK_COIN = 5;
    /// Piggy bank fill limit and the full mark of its progress bar.
    static inline int PIGGYBANK_COIN_MAX = 2000;
    /// Amount from which the piggy bank can be broken.
    static inline int PIGGYBANK_COIN_MIN = 1000;
    /// Multiplier applied to the piggy bank's content when it is broken.
    static inline int PIGGYBANK_COIN_xVALUE = 1;
    /// Stars that fill the star chest; the stored count never exceeds it.
    static inline int CHEST_STAR_MAX = 15;
    /// Seconds of idle play before the play screen points at the suggest or shuffle button.
    static inline float AUTO_TIME_TO_SUGGEST_SHUFFLE = 10.0f;
    /// Coin price of one helper in the buy-helper popup.
    static inline int COIN_PRICE_ITEM = 100;

    // ---- Preference keys ------------------------------------------------------------------

    static constexpr const char* COIN = "coin";
    static constexpr const char* SOUND = "sound";
    static constexpr const char* MUSIC = "music";
    static constexpr const char* SPIN_LASTTIME = "spin_lastTime";
    static constexpr const char* PIGGYBANK = "piggyBank";
    static constexpr const char* CHEST_STAR = "chest_countStar";
    static constexpr const char* LEVEL_STAR = "levelStar";
    static constexpr const char* CURR_LEVEL = "CURR_LEVEL";
    static constexpr const char* TUT_1 = "tut_1";
    static constexpr const char* TUT_2 = "tut_2";
    static constexpr const char* TUT_3 = "tut_3";
    static constexpr const char* TUT_4 = "tut_4";
    static constexpr const char* RATE = "rate";
    static constexpr const char* DAILY_FREECOIN = "daily_freecoin";
    static constexpr const char* DAILY_VIDEOCOIN = "daily_videocoin";
    static constexpr const char* DAILY_VIDEOCOIN_COUNT = "daily_videocoin_count";
    static constexpr const char* DAILY_FREEREVIVE = "daily_freerevive";

    // ---- Run state (process lifetime, not persisted) --------------------------------------

    /// State of the running play screen (written by the play-screen controller).
    static inline GAME_STATE gameState = GAME_STATE::START;
    static inline THEME_TYPE currTheme = THEME_TYPE::fruits;
    /// Board entry directions shared by the board and its tiles.
    static inline std::vector<START_MOVE_TYPE> listStartMoveType;
    /// The player picked a level in the level list; consumed by the next play screen.
    static inline bool isSelectLevel = false;
    /// The level picked in the level list, and after a win the new current level.
    static inline int currSelectLevel = 1;
    /// Hidden mode: the level list opens levels above the current one.
    static inline bool isHackMode = false;
    /// A playtest runs on the play screen (flow/playtest.h): it asks for no advertisement.
    static inline bool isPlaytest = false;
    /// Where the play screen's Home leads: the menu, or back where a playtest came from.
    static inline std::string homeScene = "Menu";
    /// A play-screen tutorial is on screen.
    static inline bool isShowTut2 = false;
    static inline bool isShowTut3 = false;
    static inline bool isShowTut4 = false;

    // ---- Mirrors of persistent values (kept equal to the store by the setters) ------------

    /// "coin"; loaded by the loading scene.
    static inline int currCoin = 0;
    /// "sound", "music".
    static inline bool isSound = true;
    static inline bool isMusic = true;
    /// "piggyBank"; loaded by the loading scene.
    static inline int currPiggyBankCoin = 0;
    /// "CURR_LEVEL".
    static inline int currLevel = 1;
    /// "levelStar": (level, best stars) in the order the levels were first recorded.
    static inline std::vector<std::pair<int, int>> currDic_LevelStars;

    // ---- Change events (each holds an empty handler from the start) -----------------------

    /// Raised by SetCoin with the new balance.
    static inline eng::Event<int> OnChangeCoin = config_detail::EventWithEmptyHandler<int>();
    /// Raised by SetSpin_LastTime.
    static inline eng::Event<> OnChangeSpin_LastTime = config_detail::EventWithEmptyHandler<>();
    /// Raised by SetPiggyBank.
    static inline eng::Event<> OnChange_PiggyBank_Coin = config_detail::EventWithEmptyHandler<>();

    // ---- Hooks -----------------------------------------------------------------------------

    /// The running play screen's level number. The play-screen controller sets this when it is
    /// created and clears it when it is destroyed; empty means no play screen, and the
    /// tutorial checks are then false.
    static inline std::function<int()> playLevelProvider;
    /// The clock behind GetTimeStamp and GetCurrDayTime; empty means the system clock. Tests
    /// replace it to set the date.
    static inline std::function<std::chrono::system_clock::time_point()> nowProvider;

    // ---- Saturating arithmetic ---------------------------------------------------------------
    /// a + b held to int's range: a balance, a count or a star total never wraps.
    static int SatAdd(int a, int b);
    /// a × b held to int's range.
    static int SatMul(int a, int b);

    // ---- Saving in one transaction -----------------------------------------------------------
    /// While one exists, the setters keep their writes pending; the outermost scope saves them
    /// all in one transaction when it ends, so a payment and what it pays for land together.
    class SaveScope {
      public:
        SaveScope();
        ~SaveScope();
        SaveScope(const SaveScope&) = delete;
        SaveScope& operator=(const SaveScope&) = delete;
    };

    // ---- Coins and helpers -----------------------------------------------------------------

    /// The stored balance (default 100); leaves currCoin alone.
    static int GetCoin();
    /// Stores, saves, sets currCoin, raises OnChangeCoin(coinValue). Stores whatever it gets.
    static void SetCoin(int coinValue);
    /// Defaults: 3 for UNDO, 4 for SUGGEST and SHUFFLE.
    static int GetCount_ItemHelp(ITEMHELP_TYPE type);
    static void SetCount_ItemHelp(ITEMHELP_TYPE type, int count);
    /// Grants an entry (coins or helpers); the price is not deducted here.
    static void BuySucces_ItemShop(const ConfigItemShopData& data);
    /// Grants every entry `times` over (copies: the entries keep their amounts), in one save.
    static void GrantAll(const std::vector<ConfigItemShopData>& entries, int times = 1);
    /// UNDO → UNDO, SUGGEST → SUGGEST, anything else → SHUFFLE.
    static SHOPITEM ConvertItemHelpTypeToShopItem(ITEMHELP_TYPE type);

    // ---- Settings --------------------------------------------------------------------------

    static void SetSound(bool on);
    static void SetMusic(bool on);
    /// Refresh the mirrors from the store (default on).
    static void GetSound();
    static void GetMusic();

    // ---- Levels and stars ------------------------------------------------------------------

    /// currLevel = stored "CURR_LEVEL" (default 1), held to 1 … MAX_LEVEL + 1.
    static void GetCurrLevel();
    /// A stored level read as the nearest of 1 … MAX_LEVEL + 1.
    static int ClampLevel(int level);
    /// Only a level above currLevel is taken (set, stored, saved); others are ignored.
    static void SetCurrLevel(int level);
    /// Keeps the better result per level and stores the whole map.
    static void SetLevelStar(int level, int star);
    /// Rebuilds currDic_LevelStars from the store. A stored text that does not parse reads as
    /// no stars, with a log line; a star count outside 0..3 reads as the nearest of them.
    static void GetLevelStar();
    /// Stars recorded for the level, 0 if none.
    static int LevelStar(int level);
    /// Sum of the stars of all recorded levels.
    static int GetCountStars();

    // ---- Spin, piggy bank and chest --------------------------------------------------------

    /// Seconds since 2020-01-01 00:00:00 UTC, fraction dropped.
    static int64_t GetTimeStamp();
    /// Stores GetTimeStamp() as decimal text, saves, raises OnChangeSpin_LastTime.
    static void SetSpin_LastTime();
    /// The stored stamp (default 0). A stored text that does not parse reads as 0 (absent),
    /// with a log line.
    static int64_t GetSpinLastTime();
    /// GetSpinLastTime() + TIME_SPIN < GetTimeStamp().
    static bool CheckSpinAvaiable();
    /// Adds ADD_PIGGYBANK_COIN unless currPiggyBankCoin is already above the limit (the test
    /// comes first, so the amount stops at 2005).
    static void AddPiggyBank_Coin();
    /// Sets currPiggyBankCoin, stores, saves, raises OnChange_PiggyBank_Coin.
    static void SetPiggyBank(int coin);
    static int GetPiggyBank();
    /// Stores count clamped to 0..CHEST_STAR_MAX, saves.
    static void SetChestCountStar(int count);
    /// The stored count, held to 0..CHEST_STAR_MAX.
    static int GetChestCountStar();

    // ---- Tutorials and hints ---------------------------------------------------------------

    static void SetTut_1_Finished();
    static void SetTut_2_Finished();
    static void SetTut_3_Finished();
    static void SetTut_4_Finished();
    /// Stored value == 1; "tut_2" defaults to done, the others to not done.
    static bool GetTut_1_Finished();
    static bool GetTut_2_Finished();
    static bool GetTut_3_Finished();
    static bool GetTut_4_Finished();
    /// Tutorial N is due: the play screen's level is N and tutorial N is not done.
    static bool CheckTutorial_1();
    static bool CheckTutorial_2();
    static bool CheckTutorial_3();
    static bool CheckTutorial_4();
    static void SetTut_Finished(TUT tut);
    static bool GetTut_Finished(TUT tut);

    // ---- Rating ----------------------------------------------------------------------------

    static void SetRate();
    static bool GetRate();

    // ---- Daily allowances ------------------------------------------------------------------

    /// Local date as year × 10000 + day of the year (1 January = 1).
    static int GetCurrDayTime();
    static void SetDaily_FreeCoin();
    static void SetDaily_VideoCoin();
    static void SetDaily_FreeRevive();
    static int GetDaily_FreeCoin();
    static int GetDaily_VideoCoin();
    static int GetDaily_FreeRevive();
    /// Today's stamp is above the stored one.
    static bool CheckDaily_FreeCoin();
    static bool CheckDaily_VideoCoin();
    /// Always true.
    static bool CheckDaily_FreeRevive();
    /// Claims left today (default 10).
    static int GetDaily_VideoCoin_Count();
    static void SetDaily_VideoCoin_Count(int count);
    /// Uses up one claim; at 0 nothing changes.
    static void SetDaily_VideoCoin_AddCount();

    // ---- Formatting ------------------------------------------------------------------------

    /// "hh:mm:ss" with at least two digits each (hours may have more).
    static std::string FormatTime(int seconds);

    // ---- Tests -----------------------------------------------------------------------------

    /// Reads the mirrors of the stored values from the preference store, in this order: sound,
    /// music, coins, the current level, the piggy bank, the levels' stars (the loading scene does
    /// it once; a playtest again when the store changes hands).
    static void LoadMirrors();

    /// Puts every static back to its process-start value (run state, mirrors, events holding
    /// only their empty handler, hooks). The preference store is not touched.
    static void ResetForTests();

  private:
    static std::chrono::system_clock::time_point Now();
    static int PlayScreenLevel();
};
