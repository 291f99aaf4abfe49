// Config: constants, run state and the persistent player state in the preference store.
#include "state/config.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/json_reader.h"
#include "engine/resources/resources.h"
#include "state/config_records.h"

namespace {

using Prefs = eng::Prefs;

// Open Config::SaveScope objects; their writes wait for the outermost one to end.
int saveScopeDepth = 0;

// Inside a SaveScope the value has already been handed to Prefs; just the save is put off until
// the depth is back at zero.
void SaveUnlessInScope() {
    if (saveScopeDepth == 0) Prefs::Save();
}

// Every write is saved at once, so a value survives a crash right after its setter returns.
void StoreInt(std::string_view key, int value) {
    Prefs::SetInt(key, value);
    SaveUnlessInScope();
}

void StoreString(std::string_view key, std::string_view value) {
    Prefs::SetString(key, value);
    SaveUnlessInScope();
}

// Upper limit for a star count read back from the stored record.
constexpr int kMaxStars = 3;

// The enum value is used directly as the index, so each name table must follow its enum's order
// from 0 without gaps. A value outside the table gives an empty string instead of reading past its
// end.
template <class E, size_t N>
const char* NameIn(const char* const (&names)[N], E v) {
    auto i = static_cast<int>(v);
    return (i >= 0 && size_t(i) < N) ? names[i] : "";
}

// The reverse of NameIn: the match is exact and case-sensitive, and an unknown name gives no
// value.
template <class E, size_t N>
std::optional<E> ParseIn(const char* const (&names)[N], std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

constexpr const char* kItemTileStateNames[] = {"START", "START_TO_FLOOR", "FLOOR",
                                               "HOVER", "MOVE_TO_SLOT",   "SLOT"};
constexpr const char* kGameStateNames[] = {"START", "PLAYING", "SHOP", "PAUSE",
                                           "END",   "WIN",     "LOSE", "REWARD"};
constexpr const char* kStartMoveTypeNames[] = {"TOP", "LEFT", "RIGHT", "BOTTOM"};
// These names are also the preference keys of the helper counts, so changing one would cut players
// off from their saved count and bring back the default.
constexpr const char* kItemHelpTypeNames[] = {"UNDO", "SUGGEST", "SHUFFLE"};
constexpr const char* kShopItemNames[] = {"COIN", "UNDO", "SUGGEST", "SHUFFLE"};
constexpr const char* kThemeTypeNames[] = {"fruits", "test"};
// Also used as preference keys, by SetTut_Finished and GetTut_Finished.
constexpr const char* kTutNames[] = {"TUT_NEXTLEVEL_LEVEL1", "TUT_TOUCHSPIN_LEVEL5"};
constexpr const char* kCountdownTimeTypeNames[] = {"END"};
// The blank at index 0 lines the table up so that value 1 gives "ITEM_1".
constexpr const char* kItemTypeNames[] = {
    "",        "ITEM_1",  "ITEM_2",  "ITEM_3",  "ITEM_4",  "ITEM_5",  "ITEM_6",
    "ITEM_7",  "ITEM_8",  "ITEM_9",  "ITEM_10", "ITEM_11", "ITEM_12", "ITEM_13",
    "ITEM_14", "ITEM_15", "ITEM_16", "ITEM_17", "ITEM_18", "ITEM_19", "ITEM_20"};

/// Parses a whole decimal text (optional sign) as a 64-bit integer.
std::optional<int64_t> ParseInt64(std::string_view text) {
    int64_t v = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a leading minus but not a plus, so the plus is skipped by hand.
    if (first != last && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, v);
    // Stopping before the end rejects trailing text such as "12a"; the error code covers text with
    // no digits and numbers too large for 64 bits.
    if (ec != std::errc() || ptr != last || first == last) return std::nullopt;
    return v;
}

// The count a player has before one is stored: three undos, four of each other helper.
int HelpDefault(Config::ITEMHELP_TYPE type) {
    return type == Config::ITEMHELP_TYPE::UNDO ? 3 : 4;
}

}  // namespace

// ---- Value names ---------------------------------------------------------------------------

const char* Config::NameOf(ITEM_TYPE v) {
    return NameIn(kItemTypeNames, v);
}
const char* Config::NameOf(START_MOVE_TYPE v) {
    return NameIn(kStartMoveTypeNames, v);
}
const char* Config::NameOf(ITEMTILE_STATE v) {
    return NameIn(kItemTileStateNames, v);
}
const char* Config::NameOf(GAME_STATE v) {
    return NameIn(kGameStateNames, v);
}
const char* Config::NameOf(ITEMHELP_TYPE v) {
    return NameIn(kItemHelpTypeNames, v);
}
const char* Config::NameOf(SHOPITEM v) {
    return NameIn(kShopItemNames, v);
}
const char* Config::NameOf(THEME_TYPE v) {
    return NameIn(kThemeTypeNames, v);
}
const char* Config::NameOf(TUT v) {
    return NameIn(kTutNames, v);
}
const char* Config::NameOf(COUNTDOWN_TIME_TYPE v) {
    return NameIn(kCountdownTimeTypeNames, v);
}

std::optional<Config::GAME_STATE> Config::ParseGameState(std::string_view name) {
    return ParseIn<GAME_STATE>(kGameStateNames, name);
}
std::optional<Config::ITEMTILE_STATE> Config::ParseItemTileState(std::string_view name) {
    return ParseIn<ITEMTILE_STATE>(kItemTileStateNames, name);
}
std::optional<Config::ITEMHELP_TYPE> Config::ParseItemHelpType(std::string_view name) {
    return ParseIn<ITEMHELP_TYPE>(kItemHelpTypeNames, name);
}
std::optional<Config::SHOPITEM> Config::ParseShopItem(std::string_view name) {
    return ParseIn<SHOPITEM>(kShopItemNames, name);
}
std::optional<Config::START_MOVE_TYPE> Config::ParseStartMoveType(std::string_view name) {
    return ParseIn<START_MOVE_TYPE>(kStartMoveTypeNames, name);
}

// ---- Saturating arithmetic -----------------------------------------------------------------

int Config::SatAdd(int a, int b) {
    // The sum is formed in 64 bits, where two ints cannot overflow, and then held to int's range:
    // 2147483647 + 1 stays 2147483647.
    return int(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX));
}

int Config::SatMul(int a, int b) {
    // The product of two 32-bit values fits in 64 bits, so the clamp sees the true result.
    return int(std::clamp<int64_t>(int64_t(a) * b, INT32_MIN, INT32_MAX));
}

// ---- Saving in one transaction -------------------------------------------------------------

Config::SaveScope::SaveScope() {
    // Scopes may nest: each adds one to the depth, and an inner one ending does not save.
    ++saveScopeDepth;
}

Config::SaveScope::~SaveScope() {
    if (--saveScopeDepth == 0) Prefs::Save();
}

// ---- Coins and helpers ---------------------------------------------------------------------

int Config::GetCoin() {
    // A player with nothing stored starts with 100 coins. This reads the store and leaves currCoin
    // alone.
    return Prefs::GetInt(COIN, 100);
}

// The event fires last, so a listener that reads either currCoin or the store finds the new
// balance.
void Config::SetCoin(int coinValue) {
    StoreInt(COIN, coinValue);
    currCoin = coinValue;
    OnChangeCoin.Invoke(coinValue);
}

int Config::GetCount_ItemHelp(ITEMHELP_TYPE type) {
    return Prefs::GetInt(NameOf(type), HelpDefault(type));
}

// Helper counts have no in-memory copy and raise no event; GetCount_ItemHelp reads the store each
// time.
void Config::SetCount_ItemHelp(ITEMHELP_TYPE type, int count) {
    StoreInt(NameOf(type), count);
}

// Coins are added to the in-memory currCoin while helpers are added to the stored count, so
// currCoin must have been loaded first. Otherwise the sum would start from the wrong balance and
// replace the stored one.
void Config::BuySucces_ItemShop(const ConfigItemShopData& data) {
    auto addHelp = [&](ITEMHELP_TYPE t) {
        SetCount_ItemHelp(t, SatAdd(GetCount_ItemHelp(t), data.countItem));
    };
    switch (data.shopItemType) {
        case SHOPITEM::COIN:
            SetCoin(SatAdd(currCoin, data.countItem));
            break;
        case SHOPITEM::UNDO:
            addHelp(ITEMHELP_TYPE::UNDO);
            break;
        case SHOPITEM::SUGGEST:
            addHelp(ITEMHELP_TYPE::SUGGEST);
            break;
        case SHOPITEM::SHUFFLE:
            addHelp(ITEMHELP_TYPE::SHUFFLE);
            break;
    }
}

void Config::GrantAll(const std::vector<ConfigItemShopData>& entries, int times) {
    // Each grant below stores its own value; the scope turns those writes into one save when the
    // function returns.
    SaveScope save;
    for (const ConfigItemShopData& entry : entries) {
        // The copy keeps the caller's entry unchanged. An entry of 5 with times 2 is granted as
        // 10, and a product too large for int stays at the limit.
        ConfigItemShopData granted = entry;
        granted.countItem = SatMul(entry.countItem, times);
        BuySucces_ItemShop(granted);
    }
}

Config::SHOPITEM Config::ConvertItemHelpTypeToShopItem(ITEMHELP_TYPE type) {
    switch (type) {
        case ITEMHELP_TYPE::UNDO:
            return SHOPITEM::UNDO;
        case ITEMHELP_TYPE::SUGGEST:
            return SHOPITEM::SUGGEST;
        // Covers SHUFFLE, and also any value outside the enum.
        default:
            return SHOPITEM::SHUFFLE;
    }
}

// ---- Settings ------------------------------------------------------------------------------

void Config::SetSound(bool on) {
    isSound = on;
    StoreInt(SOUND, on ? 1 : 0);
}

void Config::SetMusic(bool on) {
    isMusic = on;
    StoreInt(MUSIC, on ? 1 : 0);
}

void Config::GetSound() {
    // Sound is on when nothing is stored; otherwise exactly 1 means on and any other number reads
    // as off.
    isSound = Prefs::GetInt(SOUND, 1) == 1;
}
void Config::GetMusic() {
    isMusic = Prefs::GetInt(MUSIC, 1) == 1;
}

// ---- Levels and stars ----------------------------------------------------------------------

int Config::ClampLevel(int level) {
    // The range reaches one past MAX_LEVEL, so that value survives a reload; 0 or a negative level
    // becomes 1.
    return std::clamp(level, 1, MAX_LEVEL + 1);
}

void Config::GetCurrLevel() {
    // A damaged or hand-edited value must not send the player to a level that does not exist.
    currLevel = ClampLevel(Prefs::GetInt(CURR_LEVEL, 1));
}

void Config::SetCurrLevel(int level) {
    // Progress moves forward only: with currLevel at 7, a call with 5 or 7 changes nothing and 8
    // is stored. The comparison uses the in-memory level, so GetCurrLevel has to run before this.
    if (level <= currLevel) return;
    currLevel = level;
    StoreInt(CURR_LEVEL, level);
}

void Config::SetLevelStar(int level, int star) {
    bool found = false;
    for (auto& [lv, st] : currDic_LevelStars) {
        if (lv != level) continue;
        found = true;
        // The best result is kept: a stored 2 rises to 3 but is not lowered by a later 1.
        if (st < star) st = star;
        break;
    }
    // New levels go to the end, so the list is in the order levels were first recorded, not sorted
    // by number.
    if (!found) currDic_LevelStars.emplace_back(level, star);

    // The whole map is rewritten even when nothing changed.
    nlohmann::json arr = nlohmann::json::array();
    // Each pair becomes one string, so level 4 with 3 stars is written as "4_3". GetLevelStar
    // reads the same form, and the two must change together.
    for (auto& [lv, st] : currDic_LevelStars)
        arr.push_back(std::to_string(lv) + "_" + std::to_string(st));
    std::string text = arr.dump();
    eng::Debug::Log(text);
    StoreString(LEVEL_STAR, text);
}

void Config::GetLevelStar() {
    // Clearing first means a missing key leaves an empty list, not the entries of an earlier load.
    currDic_LevelStars.clear();
    if (!Prefs::HasKey(LEVEL_STAR)) return;
    std::string text = Prefs::GetString(LEVEL_STAR);
    // A damaged record reads as no stars at all rather than as a partial map.
    auto bad = [&](const std::string& why) {
        eng::Debug::LogWarning("Config: stored \"levelStar\" is unreadable (" + why +
                               "), reading no stars");
        currDic_LevelStars.clear();
    };
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // line tests.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) return bad("not a JSON array");
    std::vector<std::pair<int, int>> entries;
    for (const auto& el : doc) {
        if (!el.is_string()) return bad("an element is not a string");
        const std::string& s = el.get_ref<const std::string&>();
        // The first underscore splits the pair. In "4_3_1" the star part would be "3_1", which
        // ParseInt64 refuses.
        size_t us = s.find('_');
        if (us == std::string::npos) return bad("no underscore in " + s);
        auto lv = ParseInt64(std::string_view(s).substr(0, us));
        auto st = ParseInt64(std::string_view(s).substr(us + 1));
        // Parsing in 64 bits lets a number such as 3000000000 be seen and refused here instead of
        // being cut down by the cast to int.
        if (!lv || !st || *lv < INT32_MIN || *lv > INT32_MAX || *st < INT32_MIN || *st > INT32_MAX)
            return bad("not two decimal integers in " + s);
        // A star count out of range is corrected, not refused: "4_9" reads as 3 stars and "4_-1"
        // as 0.
        entries.emplace_back(int(*lv), int(std::clamp<int64_t>(*st, 0, kMaxStars)));
    }
    // Reached after all elements have passed, so a fault halfway through cannot leave part of the
    // record in place.
    currDic_LevelStars = std::move(entries);
}

int Config::LevelStar(int level) {
    for (auto& [lv, st] : currDic_LevelStars)
        if (lv == level) return st;
    // A level with no entry reads the same as one recorded with 0 stars.
    return 0;
}

int Config::GetCountStars() {
    // Summed wide and held to int's range: a damaged record may hold any int per level.
    int64_t total = 0;
    for (auto& entry : currDic_LevelStars) total += entry.second;
    return int(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

// ---- Clock ---------------------------------------------------------------------------------

std::chrono::system_clock::time_point Config::Now() {
    // The time stamp and the day number both take their time from here, so setting nowProvider
    // moves the spin wait and the daily allowances together.
    return nowProvider ? nowProvider() : std::chrono::system_clock::now();
}

int64_t Config::GetTimeStamp() {
    using namespace std::chrono;
    // 2020-01-01 00:00:00 UTC in seconds since the Unix epoch.
    constexpr int64_t kEpoch2020 = 1577836800;
    // floor rounds down for times before 1970 too, where a plain duration cast would round towards
    // zero. Midnight UTC on 2 January 2020 gives a final result of 86400.
    int64_t unixSeconds = floor<seconds>(Now().time_since_epoch()).count();
    return unixSeconds - kEpoch2020;
}

// Packs the local year and the day of the year into one number that grows with the date: 1
// February 2024 is 20240032. It also grows over New Year, from 20230365 to 20240001, so days can
// be compared with a plain greater-than.
int Config::GetCurrDayTime() {
    std::time_t t = std::chrono::system_clock::to_time_t(Now());
    std::tm local{};
    // Local time makes the day change at the player's own midnight. localtime_r fills the caller's
    // struct, not a shared one.
    localtime_r(&t, &local);
    return (local.tm_year + 1900) * 10000 + local.tm_yday + 1;
}

// ---- Spin, piggy bank and chest ------------------------------------------------------------

void Config::SetSpin_LastTime() {
    // Kept as text because the stamp is 64 bits wide and StoreInt takes an int.
    StoreString(SPIN_LASTTIME, std::to_string(GetTimeStamp()));
    OnChangeSpin_LastTime.Invoke();
}

int64_t Config::GetSpinLastTime() {
    // Without a stored stamp the last spin counts as made at the start of 2020.
    std::string text = Prefs::GetString(SPIN_LASTTIME, "0");
    auto v = ParseInt64(text);
    if (!v) {
        eng::Debug::LogWarning("Config: stored \"spin_lastTime\" \"" + text +
                               "\" is not a number, reading 0");
        return 0;
    }
    return *v;
}

// The comparison is strict: exactly TIME_SPIN seconds after the last spin the answer is still no,
// and one second later it is yes.
bool Config::CheckSpinAvaiable() {
    // Written as a subtraction from the clock: a damaged stamp near the 64-bit limit must not
    // overflow (the clock is far from either end).
    return GetSpinLastTime() < GetTimeStamp() - TIME_SPIN;
}

void Config::AddPiggyBank_Coin() {
    // The test comes before the addition, so the bank stops one step above the limit (2005).
    if (currPiggyBankCoin > PIGGYBANK_COIN_MAX) return;
    SetPiggyBank(SatAdd(currPiggyBankCoin, ADD_PIGGYBANK_COIN));
}

// Listeners get no amount with this event, so the in-memory value and the store are both updated
// before it fires.
void Config::SetPiggyBank(int coin) {
    currPiggyBankCoin = coin;
    StoreInt(PIGGYBANK, coin);
    OnChange_PiggyBank_Coin.Invoke();
}

int Config::GetPiggyBank() {
    return Prefs::GetInt(PIGGYBANK, 0);
}

void Config::SetChestCountStar(int count) {
    // A replay below a level's best takes stars back; the chest never holds fewer than none.
    StoreInt(CHEST_STAR, std::clamp(count, 0, CHEST_STAR_MAX));
}

// Clamped on reading as well, since a stored number may lie outside the range SetChestCountStar
// keeps to.
int Config::GetChestCountStar() {
    return std::clamp(Prefs::GetInt(CHEST_STAR, 0), 0, CHEST_STAR_MAX);
}

// ---- Tutorials -----------------------------------------------------------------------------

void Config::SetTut_1_Finished() {
    StoreInt(TUT_1, 1);
}
void Config::SetTut_2_Finished() {
    StoreInt(TUT_2, 1);
}
void Config::SetTut_3_Finished() {
    StoreInt(TUT_3, 1);
}
void Config::SetTut_4_Finished() {
    StoreInt(TUT_4, 1);
}

bool Config::GetTut_1_Finished() {
    return Prefs::GetInt(TUT_1, 0) == 1;
}
// Absent counts as done: on a fresh install the level-2 tutorial does not show.
bool Config::GetTut_2_Finished() {
    return Prefs::GetInt(TUT_2, 1) == 1;
}
bool Config::GetTut_3_Finished() {
    return Prefs::GetInt(TUT_3, 0) == 1;
}
bool Config::GetTut_4_Finished() {
    return Prefs::GetInt(TUT_4, 0) == 1;
}

int Config::PlayScreenLevel() {
    // Without a provider the level is 0, which matches none of the four tutorial checks below, so
    // none of them asks for its tutorial.
    return playLevelProvider ? playLevelProvider() : 0;
}

bool Config::CheckTutorial_1() {
    return PlayScreenLevel() == 1 && !GetTut_1_Finished();
}
bool Config::CheckTutorial_2() {
    return PlayScreenLevel() == 2 && !GetTut_2_Finished();
}
bool Config::CheckTutorial_3() {
    return PlayScreenLevel() == 3 && !GetTut_3_Finished();
}
bool Config::CheckTutorial_4() {
    return PlayScreenLevel() == 4 && !GetTut_4_Finished();
}

void Config::SetTut_Finished(TUT tut) {
    // The tutorial's own name is the key, so these flags are separate from the four numbered ones
    // above.
    StoreInt(NameOf(tut), 1);
}
bool Config::GetTut_Finished(TUT tut) {
    return Prefs::GetInt(NameOf(tut), 0) == 1;
}

// ---- Rating --------------------------------------------------------------------------------

void Config::SetRate() {
    StoreInt(RATE, 1);
}
bool Config::GetRate() {
    return Prefs::GetInt(RATE, 0) == 1;
}

// ---- Daily allowances ----------------------------------------------------------------------

void Config::SetDaily_FreeCoin() {
    // The day is stored instead of a flag, so nothing has to reset the allowance: it opens again
    // once the day number has grown.
    StoreInt(DAILY_FREECOIN, GetCurrDayTime());
}
void Config::SetDaily_VideoCoin() {
    StoreInt(DAILY_VIDEOCOIN, GetCurrDayTime());
}
void Config::SetDaily_FreeRevive() {
    StoreInt(DAILY_FREEREVIVE, GetCurrDayTime());
}
int Config::GetDaily_FreeCoin() {
    return Prefs::GetInt(DAILY_FREECOIN, 0);
}
int Config::GetDaily_VideoCoin() {
    return Prefs::GetInt(DAILY_VIDEOCOIN, 0);
}
int Config::GetDaily_FreeRevive() {
    return Prefs::GetInt(DAILY_FREEREVIVE, 0);
}
bool Config::CheckDaily_FreeCoin() {
    // Nothing stored reads as 0, so the first check succeeds. After a claim the two numbers are
    // equal until local midnight, and if the clock is set back the answer stays no until the
    // claimed day has passed.
    return GetCurrDayTime() > GetDaily_FreeCoin();
}
bool Config::CheckDaily_VideoCoin() {
    return GetCurrDayTime() > GetDaily_VideoCoin();
}
bool Config::CheckDaily_FreeRevive() {
    return true;
}

int Config::GetDaily_VideoCoin_Count() {
    // The stored number is how many are left, not how many were used, so it starts at the maximum.
    return Prefs::GetInt(DAILY_VIDEOCOIN_COUNT, DAILY_VIDEOCOIN_MAX);
}

void Config::SetDaily_VideoCoin_Count(int count) {
    StoreInt(DAILY_VIDEOCOIN_COUNT, count);
}

void Config::SetDaily_VideoCoin_AddCount() {
    // Takes one off what is left: 1 becomes 0, and at 0 nothing is written, so the count does not
    // go negative here.
    int n = GetDaily_VideoCoin_Count() - 1;
    if (n >= 0) SetDaily_VideoCoin_Count(n);
}

// ---- Formatting ----------------------------------------------------------------------------

std::string Config::FormatTime(int seconds) {
    // Hours are not wrapped into days: 3725 seconds gives "01:02:05" and 90000 gives "25:00:00".
    int hours = seconds / 3600;
    int minutes = (seconds - hours * 3600) / 60;
    int rest = seconds - hours * 3600 - minutes * 60;
    // Large enough for three ints of full width with their separators.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours, minutes, rest);
    return buf;
}

// ---- Tests ---------------------------------------------------------------------------------

void Config::LoadMirrors() {
    // The load functions that return nothing fill their in-memory copies themselves; coins and the
    // piggy bank are assigned here directly, so loading raises no change events.
    GetSound();
    GetMusic();
    currCoin = GetCoin();
    GetCurrLevel();
    currPiggyBankCoin = GetPiggyBank();
    GetLevelStar();
}

// Resets the values held in memory and leaves the preference store alone, so a following
// LoadMirrors brings the stored values back.
void Config::ResetForTests() {
    gameState = GAME_STATE::START;
    currTheme = THEME_TYPE::fruits;
    listStartMoveType.clear();
    isSelectLevel = false;
    currSelectLevel = 1;
    isHackMode = false;
    isPlaytest = false;
    homeScene = "Menu";
    isShowTut2 = isShowTut3 = isShowTut4 = false;
    // Not the 100 coins of a new player; that default comes from GetCoin when the copies are
    // loaded.
    currCoin = 0;
    isSound = isMusic = true;
    currPiggyBankCoin = 0;
    currLevel = 1;
    currDic_LevelStars.clear();
    // Assigning new event objects drops the handlers that earlier tests attached.
    OnChangeCoin = config_detail::EventWithEmptyHandler<int>();
    OnChangeSpin_LastTime = config_detail::EventWithEmptyHandler<>();
    OnChange_PiggyBank_Coin = config_detail::EventWithEmptyHandler<>();
    playLevelProvider = nullptr;
    nowProvider = nullptr;
}

// ---- Records -------------------------------------------------------------------------------

bool ConfigItemShopDataFromJson(const nlohmann::json& json, const std::string& source,
                                ConfigItemShopData& out) {
    const eng::JsonReader doc(json, source);
    if (!doc.IsObject()) {
        doc.Fault("a shop entry is not a JSON object");
        return false;
    }
    // A member that does not read keeps its value; the others are still read.
    if (const eng::JsonReader type = doc["shopItemType"]; type.exists()) {
        // The type may be given as a name or as an index, and v stays empty if neither form reads.
        std::optional<Config::SHOPITEM> v;
        if (type.value().is_string())
            v = Config::ParseShopItem(type.value().get_ref<const std::string&>());
        int index = 0;
        // The cast relies on SHOPITEM following the order of its name table, where 0 is COIN and 3
        // is SHUFFLE.
        if (type.value().is_number_integer() && type.Read(index, 0, 3))
            v = static_cast<Config::SHOPITEM>(index);
        // With no valid type the record keeps its old one. The general message is given only if
        // Read has not already reported a fault, so one bad value is not reported twice.
        if (v)
            out.shopItemType = *v;
        else if (type.faults() == 0)
            type.Expected("COIN, UNDO, SUGGEST, SHUFFLE or 0 to 3");
    }
    doc["countItem"].Read(out.countItem);
    doc["price"].Read(out.price);
    // True means the entry was an object, not that each member could be read.
    return true;
}

std::shared_ptr<const nlohmann::json> config_detail::LoadSettingsJson(const std::string& path,
                                                                      const std::string& typeName) {
    // A missing settings file is an accepted case, so it is looked for first and answered with a
    // log line and null. The caller has to handle the null.
    if (eng::Resources::FindFile(path, {".json"}).empty()) {
        eng::Debug::Log("SingleSettingsAsset: no resource " + path + ", using an empty " +
                        typeName);
        return nullptr;
    }
    return eng::Resources::LoadJson(path);
}
