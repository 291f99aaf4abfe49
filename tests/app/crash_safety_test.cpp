// Crash safety of the player's save: the real game, played headless by the autoplay bot, is killed
// with SIGKILL at a random moment; the store is reopened and must hold every value whose save had
// returned before the kill. Trials follow each other on the same save, as a player's launches do.
// The setters the bot never reaches (daily stamps, the spin stamp, skins) get the same treatment,
// called in a loop through the game's persistent state.
//
// The game runs in a forked child with the store's save journal on (FRUITSTACK_PREFS_JOURNAL):
// every save writes what it is about to commit, then that the commit returned. A value is
// acknowledged once its "done" line is there; a save begun but not acknowledged may or may not
// have landed, but only as a whole.
//
// A few trials run with the suite; FRUITSTACK_CRASH_TRIALS=200 (scripts/crash-test.sh) is the long
// run. FRUITSTACK_CRASH_SEED picks other kill moments.
//
// Then a store that the game finds truncated, filled with garbage or locked by another process:
// the game starts all the same, says so in its log and plays from defaults; a damaged file is
// kept aside under a new name, a locked one is left as it is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "ads/qvr_velk_ad_manager.h"
#include "app/lib/app.h"
#include "app/lib/game_session.h"
#include "app/lib/options.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/headless_runner.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/resources.h"
#include "flow/game_play_manager.h"
#include "flow/menu_manager.h"
#include "meta/chest_popup.h"
#include "meta/piggy_bank_popup.h"
#include "meta/reward_popup.h"
#include "meta/spin_popup.h"
#include "meta/star_chest_button.h"
#include "meta/tb_ui_button.h"
#include "scenes/game/game_scenes.h"
#include "scenes/game/game_statics.h"
#include "state/config.h"
#include "state/config_records.h"
#include "state/pending_rewards.h"
#include "state/user_skin.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// key → [type, value] as the journal writes it.
using Store = std::map<std::string, json>;

std::string Text(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

/// The store as the engine reads it after a restart.
Store ReadStore() {
    Store out;
    for (const auto& e : eng::Prefs::Entries()) {
        json value;
        std::visit([&](const auto& x) { value = x; }, e.value);
        // Through text, so a value compares as the journal wrote it.
        out[e.key] = json::parse(Text(json::array({int(e.type()), value})));
    }
    return out;
}

/// One save as the journal tells it.
struct Save {
    bool clear = false;
    Store set;
    std::vector<std::string> del;
    void ApplyTo(Store& s) const {
        if (clear) s.clear();
        for (const auto& [k, v] : set) s[k] = v;
        for (const auto& k : del) s.erase(k);
    }
};

struct JournalRead {
    Store acknowledged;            // the store after every acknowledged save
    std::optional<Save> inFlight;  // begun, not acknowledged
    int saves = 0;
    std::set<std::string> keys;  // every key an acknowledged save wrote
};

JournalRead ReadJournal(const fs::path& file, Store start) {
    JournalRead r;
    r.acknowledged = std::move(start);
    std::ifstream in(file);
    std::map<long long, Save> begun;
    for (std::string line; std::getline(in, line);) {
        json j = json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;  // a line cut by the kill: its save never started
        if (j.contains("begin")) {
            Save s;
            s.clear = j["clear"].get<bool>();
            for (const auto& e : j["set"])
                s.set[e[0].get<std::string>()] = json::array({e[1], e[2]});
            for (const auto& k : j["del"]) s.del.push_back(k.get<std::string>());
            begun[j["begin"].get<long long>()] = std::move(s);
        } else if (j.contains("done")) {
            auto it = begun.find(j["done"].get<long long>());
            if (it == begun.end()) continue;
            it->second.ApplyTo(r.acknowledged);
            for (const auto& [k, v] : it->second.set) r.keys.insert(k);
            ++r.saves;
            begun.erase(it);
        } else if (j.contains("failed")) {
            begun.erase(j["failed"].get<long long>());
        }
    }
    if (!begun.empty()) r.inFlight = begun.rbegin()->second;
    return r;
}

bool JournalHasAck(const fs::path& file) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.find("{\"done\":") != std::string::npos;
}

int EnvInt(const char* name, int def) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : def;
}

/// What a child process runs on the store until it is killed; returns an exit code.
using ChildBody = std::function<int(const fs::path& store, unsigned seed)>;

/// The real game under the autoplay bot, from the save's current level on; once the save is
/// near the last level, from level 1 again (else a long run reaches the end, and the game
/// finishes before the kill).
int PlayUnderTheBot(const fs::path& store, unsigned seed) {
    std::vector<std::string> args = {"fruitstack",         "--headless", "--autoplay",  "--seed",
                                     std::to_string(seed), "--data-dir", store.string()};
    if (eng::Prefs::Open(store)) {
        const int level = eng::Prefs::GetInt(Config::CURR_LEVEL, 1);
        eng::Prefs::Reset();
        if (level > 900) {
            args.push_back("--levels");
            args.push_back("1-1000");
        }
    }
    app::Options options;
    app::ParseResult parsed = app::ParseCommandLine(args, options);
    return parsed.run
               ? app::Run(options, FRUITSTACK_SOURCE_ASSETS "/../build/x", std::cout, std::cerr)
               : 3;
}

/// The setters the bot never reaches (daily stamps, the spin stamp, skins, the undo count) and
/// the others beside them, called one after another through the game's own persistent state.
int CallEverySetter(const fs::path& store, unsigned seed) {
    eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS);
    if (!eng::Prefs::Open(store)) return 4;
    Config::currCoin = Config::GetCoin();
    Config::GetCurrLevel();
    Config::currPiggyBankCoin = Config::GetPiggyBank();
    Config::GetLevelStar();
    UserSkin::ResetForTests();
    const auto& cards = UserSkin::GetList(SkinType::CARD);
    const auto& backgrounds = UserSkin::GetList(SkinType::GAME_BG);
    if (cards.empty() || backgrounds.empty()) return 5;
    for (unsigned i = seed;; ++i) {
        switch (i % 12) {
            case 0:
                Config::SetCoin(Config::currCoin + 7);
                break;
            case 1:
                Config::SetDaily_FreeCoin();
                break;
            case 2:
                Config::SetDaily_VideoCoin();
                break;
            case 3:
                Config::SetDaily_VideoCoin_Count(int(i % 11));
                break;
            case 4:
                Config::SetDaily_FreeRevive();
                break;
            case 5:
                Config::SetSpin_LastTime();
                break;
            case 6:
                UserSkin::SetLock(SkinType::CARD, cards[i % cards.size()].skinId);
                break;
            case 7:
                UserSkin::SetUse(SkinType::GAME_BG, backgrounds[i % backgrounds.size()].skinId);
                break;
            case 8:
                Config::SetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO, int(i % 9));
                break;
            case 9:
                Config::SetLevelStar(int(i % 40) + 1, int(i % 4));
                break;
            case 10:
                Config::SetChestCountStar(int(i % 16));
                break;
            default:
                Config::SetCurrLevel(Config::currLevel + 1);
                break;
        }
    }
}

// ---- rewards in flight ---------------------------------------------------------------------

/// What the player owns, rewards waiting to be collected included: coins (the piggy bank's
/// among them) and the three helper counts.
struct Wealth {
    long long coins = 0;
    long long helpers[3] = {};
    bool operator==(const Wealth&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Wealth& w) {
    return out << w.coins << " coins, " << w.helpers[0] << "/" << w.helpers[1] << "/"
               << w.helpers[2] << " helpers";
}

constexpr Config::ITEMHELP_TYPE kHelpers[] = {
    Config::ITEMHELP_TYPE::UNDO, Config::ITEMHELP_TYPE::SUGGEST, Config::ITEMHELP_TYPE::SHUFFLE};

/// The player's wealth as the open store holds it.
Wealth WealthInStore() {
    Wealth w;
    w.coins = Config::GetCoin() + Config::GetPiggyBank();
    for (int i = 0; i < 3; ++i) w.helpers[i] = Config::GetCount_ItemHelp(kHelpers[i]);
    for (const PendingReward& r : PendingRewards::List())
        for (const ConfigItemShopData& item : r.items) {
            if (item.shopItemType == Config::SHOPITEM::COIN)
                w.coins += item.countItem;
            else
                w.helpers[int(item.shopItemType) - 1] += item.countItem;
        }
    return w;
}

// The driver's own account of what the player should own, kept in the store beside the values
// and changed in the same save as whatever adds to the player's wealth.
std::string LedgerKey(int i) {
    return i < 0 ? "crash_ledger_coins"
                 : std::string("crash_ledger_") + Config::NameOf(kHelpers[size_t(i)]);
}

Wealth LedgerInStore() {
    Wealth w;
    w.coins = eng::Prefs::GetInt(LedgerKey(-1), -1);
    for (int i = 0; i < 3; ++i) w.helpers[i] = eng::Prefs::GetInt(LedgerKey(i), -1);
    return w;
}

/// Adds to the ledger; the caller's SaveScope saves it with what it accounts for.
void AddToLedger(const std::vector<ConfigItemShopData>& items) {
    Wealth w = LedgerInStore();
    for (const ConfigItemShopData& item : items) {
        if (item.shopItemType == Config::SHOPITEM::COIN)
            w.coins += item.countItem;
        else
            w.helpers[int(item.shopItemType) - 1] += item.countItem;
    }
    eng::Prefs::SetInt(LedgerKey(-1), int(w.coins));
    for (int i = 0; i < 3; ++i) eng::Prefs::SetInt(LedgerKey(i), int(w.helpers[i]));
}

ConfigItemShopData Coins(int n) {
    return {Config::SHOPITEM::COIN, n, 0};
}

/// The real game, headless, breaking the piggy bank, spinning the wheel for coins and taking
/// the star chest, round after round, with a player's pauses while a reward waits on screen.
/// Each moment a reward is in flight is announced by a line in FRUITSTACK_CRASH_MARKS ("bank":
/// the bank broken and its coins on the reward popup; "spin": the wheel paid for and turning;
/// "chest": the chest pressed and its popup opening), written once the save behind it returned.
int PlayRewards(const fs::path& store, unsigned seed) {
    eng::HeadlessRunner runner;  // a fresh engine first: it starts with empty resources and store
    ResetGameStatics();
    eng::Resources::SetRoots(FRUITSTACK_SOURCE_ASSETS);
    RegisterGameScenes();
    QVRAdManager::QVRVelkAdManager::channelOverride = QVRType::Channel::NONE;  // videos at once
    if (!eng::Prefs::Open(store)) return 4;
    eng::Random::InitState(seed);
    const char* marksPath = std::getenv("FRUITSTACK_CRASH_MARKS");
    const int marks = marksPath ? ::open(marksPath, O_WRONLY | O_APPEND | O_CREAT, 0644) : -1;
    auto mark = [&](const std::string& what) {
        const std::string line = what + "\n";
        if (marks >= 0) (void)!::write(marks, line.data(), line.size());
    };
    // Paced frames take at least 2 ms of wall time: the player looking at a reward.
    auto frames = [&](int n, bool paced = false) {
        for (int i = 0; i < n; ++i) {
            runner.Frames(1);
            if (paced) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 600 && !done(); ++i) runner.Frames(1);
        return done();
    };
    auto scene = [] {
        eng::Scene* s = eng::SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    };

    runner.Boot(game_scenes::kFirstScene);
    if (!until([&] { return scene() == "Menu" && MenuManager::instance; })) return 6;
    frames(90);  // the menu's entrance; a reward kept from the last run is granted here
    if (!eng::Prefs::HasKey(LedgerKey(-1))) {
        Config::SaveScope save;
        const Wealth w = WealthInStore();
        eng::Prefs::SetInt(LedgerKey(-1), int(w.coins));
        for (int i = 0; i < 3; ++i) eng::Prefs::SetInt(LedgerKey(i), int(w.helpers[i]));
    }
    for (;;) {
        // The piggy bank, filled to 1000 and broken.
        Config::isSelectLevel = true;
        Config::currSelectLevel = 10;
        Config::gameState = Config::GAME_STATE::START;  // until the new play screen starts play
        eng::SceneManager::LoadScene("Play");
        if (!until([&] {
                return scene() == "Play" && GamePlayManager::instance &&
                       Config::gameState == Config::GAME_STATE::PLAYING;
            }))
            return 7;
        GamePlayManager* gpm = GamePlayManager::instance.get();
        {
            Config::SaveScope save;
            const int add = std::max(0, 1000 - Config::currPiggyBankCoin);
            AddToLedger({Coins(add)});
            Config::SetPiggyBank(Config::currPiggyBankCoin + add);
        }
        gpm->TouchPiggyBank();
        frames(90);
        if (!PiggyBankPopup::instance) return 8;
        PiggyBankPopup::instance->TouchBuy();
        mark("bank");
        frames(100 + int(seed % 40), true);
        RewardPopup::instance->TouchClose();
        frames(40);

        // A coin spin whose every sector holds 400 coins.
        if (Config::gameState != Config::GAME_STATE::PLAYING) return 9;
        gpm->TouchWatchVideo();
        frames(150);
        SpinPopup* spin = SpinPopup::instance.get();
        if (!spin) return 10;
        spin->listSpinDatas.assign(8, Coins(400));
        if (Config::currCoin < Config::SPIN_PRICE) {
            Config::SaveScope save;
            AddToLedger({Coins(Config::SPIN_PRICE)});
            Config::SetCoin(Config::currCoin + Config::SPIN_PRICE);
        }
        {
            Config::SaveScope save;
            AddToLedger({Coins(400 - Config::SPIN_PRICE)});
            spin->TouchSpinCoin();
        }
        mark("spin");
        frames(int(SpinPopup::kSpinSeconds * 60) + 70, true);  // the turn, the prize's entrance
        RewardPopup::instance->TouchClose();
        frames(40);
        spin->TouchClose();
        frames(60);

        // The star chest on the menu, taken with a video.
        eng::SceneManager::LoadScene("Menu");
        if (!until([&] { return scene() == "Menu" && MenuManager::instance; })) return 11;
        frames(90);
        Config::SetChestCountStar(Config::CHEST_STAR_MAX);
        MenuManager* menu = MenuManager::instance.get();
        menu->btnChest->gameObject()->GetComponent<StarChestButton>()->TouchChest();
        mark("chest");
        frames(150, true);
        frames(250);  // the rest of the entrance
        ChestPopup* chest = menu->chestPopup.get();
        {
            Config::SaveScope save;
            AddToLedger(chest->listDatas);
            chest->TouchWatchAds();
        }
        frames(90);
    }
}

/// The real game launched to its menu and ended there, as a player's next launch.
int LaunchToTheMenu(const fs::path& store, unsigned seed) {
    std::vector<std::string> args = {"fruitstack", "--headless",  "--script",
                                     "-",          "--seed",      std::to_string(seed),
                                     "--data-dir", store.string()};
    app::Options options;
    if (!app::ParseCommandLine(args, options).run) return 3;
    std::istringstream script(R"({"command": "until", "scene": "Menu"})"
                              "\n"
                              R"({"command": "wait", "seconds": 1.5})"
                              "\n"
                              R"({"command": "quit"})"
                              "\n");
    std::cin.rdbuf(script.rdbuf());
    return app::Run(options, FRUITSTACK_SOURCE_ASSETS "/../build/x", std::cout, std::cerr);
}

/// Runs `body` in a child process on `store`, journalling to `journal`.
pid_t Start(const ChildBody& body, const fs::path& store, const fs::path& journal, unsigned seed,
            const fs::path& marks = {}) {
    eng::Prefs::Reset();  // the child must not share the parent's open file
    pid_t pid = fork();
    if (pid != 0) return pid;
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    setenv("FRUITSTACK_PREFS_JOURNAL", journal.c_str(), 1);
    if (!marks.empty()) setenv("FRUITSTACK_CRASH_MARKS", marks.c_str(), 1);
    _exit(body(store, seed));
}

/// How many lines of `file` read `what`.
int MarksOf(const fs::path& file, const std::string& what) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line == what;
    return n;
}

std::string Describe(const Store& s, const std::string& key) {
    auto it = s.find(key);
    return it == s.end() ? "absent" : Text(it->second);
}

}  // namespace

/// Where a trial kills: after the `count`-th line `mark` of the marks file, `delayMs` later.
struct KillPoint {
    std::string mark;
    int count = 1;
    int delayMs = 0;
};

/// `trials` kills of `body` at random moments up to `windowMs` after each trial's first
/// acknowledged save (or, with `killAt`, at the point it picks for the trial), each followed
/// by a reopen, a comparison and `afterReopen` (the store open); the keys written go to `keys`.
void KillAndCompare(const char* what, const ChildBody& body, int trials, int windowMs,
                    std::set<std::string>& keys,
                    const std::function<KillPoint(int trial, std::mt19937&)>& killAt = {},
                    const std::function<void(int trial, const KillPoint&)>& afterReopen = {}) {
    const unsigned seed = unsigned(EnvInt("FRUITSTACK_CRASH_SEED", 12));
    const fs::path dir = fs::temp_directory_path() /
                         ("fruitstack-crash-test-" + std::to_string(getpid()) + "-" + what);
    const fs::path store = dir / "store";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> afterFirstSave(0, windowMs);

    Store current;  // what the store held when the trial started
    int saves = 0, inFlightLanded = 0, inFlightLost = 0, lost = 0;
    for (int t = 0; t < trials; ++t) {
        SCOPED_TRACE("trial " + std::to_string(t + 1));
        const fs::path journal = dir / ("journal-" + std::to_string(t) + ".jsonl");
        const fs::path marks = dir / ("marks-" + std::to_string(t) + ".txt");
        const KillPoint point = killAt ? killAt(t, random) : KillPoint{};
        pid_t pid = Start(body, store, journal, seed + unsigned(t), killAt ? marks : fs::path());
        ASSERT_GT(pid, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        auto ready = [&] {
            return killAt ? MarksOf(marks, point.mark) >= point.count : JournalHasAck(journal);
        };
        int status = 0;
        pid_t ended = 0;
        while (!ready() && std::chrono::steady_clock::now() < deadline &&
               (ended = waitpid(pid, &status, WNOHANG)) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (ended == 0) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(killAt ? point.delayMs : afterFirstSave(random)));
            kill(pid, SIGKILL);
            ended = waitpid(pid, &status, 0);
        }
        ASSERT_EQ(ended, pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the game ended by itself before the kill (status " << status << ")";

        JournalRead j = ReadJournal(journal, current);
        ASSERT_GT(j.saves, 0) << "no save was acknowledged before the kill";
        saves += j.saves;
        keys.insert(j.keys.begin(), j.keys.end());

        eng::Debug::SetCapture(true);
        eng::Debug::TakeCaptured();
        ASSERT_TRUE(eng::Prefs::Open(store)) << "the store does not open after the kill";
        for (const auto& line : eng::Debug::TakeCaptured())
            EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
        eng::Debug::SetCapture(false);
        for (const auto& e : fs::directory_iterator(store))
            EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();

        const Store reopened = ReadStore();
        Store landed = j.acknowledged;
        if (j.inFlight) j.inFlight->ApplyTo(landed);
        if (reopened == j.acknowledged) {
            if (j.inFlight && landed != j.acknowledged) ++inFlightLost;
        } else if (j.inFlight && reopened == landed) {
            ++inFlightLanded;
        } else {
            std::set<std::string> all;
            for (const Store* s :
                 std::initializer_list<const Store*>{&reopened, &j.acknowledged, &landed})
                for (const auto& [k, v] : *s) all.insert(k);
            for (const auto& k : all) {
                if (Describe(reopened, k) == Describe(j.acknowledged, k)) continue;
                ++lost;
                ADD_FAILURE() << "\"" << k << "\": acknowledged " << Describe(j.acknowledged, k)
                              << ", in flight " << Describe(landed, k) << ", reopened "
                              << Describe(reopened, k);
            }
        }
        if (afterReopen) {
            afterReopen(t, point);  // may launch the game again on the store
            current = ReadStore();
        } else {
            current = reopened;
        }
        eng::Prefs::Reset();
    }
    std::string written;
    for (const auto& k : keys) written += " " + k;
    std::cout << "crash safety, " << what << ": " << trials << " trials, " << saves
              << " saves acknowledged, the save in flight at the kill landed " << inFlightLanded
              << " times and was dropped whole " << inFlightLost << " times, " << lost
              << " values lost\ncrash safety, " << what << ": keys written:" << written
              << "\ncrash safety, " << what << ": final store: " << Text(json(current)) << "\n";
    EXPECT_EQ(lost, 0);
    fs::remove_all(dir);
}

TEST(CrashSafety, EveryAcknowledgedValueSurvivesAKillDuringPlay) {
    // Kill moments up to 1.2 s after the trial's first acknowledged save: anywhere from the menu
    // to a few levels into play, often inside a save.
    std::set<std::string> keys;
    KillAndCompare("bot", PlayUnderTheBot, EnvInt("FRUITSTACK_CRASH_TRIALS", 4), 1200, keys);
    for (const char* key : {"coin", "CURR_LEVEL", "levelStar", "piggyBank", "chest_countStar"})
        EXPECT_TRUE(keys.count(key)) << key << " was never written: the check saw too little play";
}

TEST(CrashSafety, ARewardInFlightAtTheKillIsGrantedOnceAtTheNextLaunch) {
    // Trials kill in turn with the broken bank's coins on the reward popup, with the paid wheel
    // turning, and with the chest's popup opening; each reopened store must hold exactly what the
    // player earned (a reward paid for is waiting, or granted, never both, never neither), and
    // the next launch grants what waits, once.
    const char* kinds[] = {"bank", "spin", "chest"};
    auto killAt = [&](int trial, std::mt19937& random) {
        KillPoint p;
        p.mark = kinds[trial % 3];
        p.count = 1 + trial / 3 % 2;
        // Well inside the pause the player takes before collecting (at least 200 ms for the
        // bank, 740 ms for the wheel), so a busy machine still kills with the reward in flight.
        p.delayMs = std::uniform_int_distribution<int>(0, p.mark == "bank" ? 20 : 300)(random);
        return p;
    };
    int waitingAtTheKill = 0;
    auto check = [&](int trial, const KillPoint& p) {
        SCOPED_TRACE("killed after \"" + p.mark + "\"");
        const Wealth ledger = LedgerInStore();
        ASSERT_GE(ledger.coins, 0) << "the driver's ledger never reached the store";
        EXPECT_EQ(WealthInStore(), ledger);
        const std::vector<PendingReward> waiting = PendingRewards::List();
        // At most the one reward in flight waits: an earlier one was granted at this launch.
        EXPECT_LE(waiting.size(), 1u);
        if (p.mark != "chest" && !waiting.empty()) {
            ++waitingAtTheKill;
            EXPECT_EQ(waiting[0].source, p.mark == "bank" ? "piggyBank" : "spin");
            if (p.mark == "bank") {
                EXPECT_EQ(Config::GetPiggyBank(), 0);
            }
        }
        long long waitingCoins = 0;
        for (const PendingReward& r : waiting)
            for (const ConfigItemShopData& item : r.items)
                if (item.shopItemType == Config::SHOPITEM::COIN) waitingCoins += item.countItem;
        const int coins = Config::GetCoin();

        // The next launch, left to run to its menu and ended there.
        eng::Prefs::Reset();
        const fs::path store = fs::temp_directory_path() /
                               ("fruitstack-crash-test-" + std::to_string(getpid()) + "-rewards") /
                               "store";
        const fs::path journal =
            store.parent_path() / ("launch-" + std::to_string(trial) + ".jsonl");
        pid_t pid = Start(LaunchToTheMenu, store, journal, 99);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        ASSERT_TRUE(eng::Prefs::Open(store));
        EXPECT_TRUE(PendingRewards::List().empty()) << "the launch grants what waited";
        EXPECT_EQ(Config::GetCoin(), coins + waitingCoins);
        EXPECT_EQ(WealthInStore(), ledger) << "granted once: the wealth is what it was";
    };
    std::set<std::string> keys;
    KillAndCompare("rewards", PlayRewards, std::max(6, EnvInt("FRUITSTACK_CRASH_TRIALS", 6)), 0,
                   keys, killAt, check);
    std::cout << "crash safety, rewards: " << waitingAtTheKill
              << " kills with a reward waiting, each granted once at the next launch\n";
    EXPECT_GE(waitingAtTheKill, 2) << "too few kills came with a reward in flight";
    for (const char* key : {"pendingRewards", "piggyBank", "chest_countStar", "coin"})
        EXPECT_TRUE(keys.count(key)) << key << " was never written";
}

TEST(CrashSafety, EveryAcknowledgedValueSurvivesAKillAmongTheOtherSetters) {
    std::set<std::string> keys;
    KillAndCompare("setters", CallEverySetter, EnvInt("FRUITSTACK_CRASH_TRIALS", 4), 300, keys);
    for (const char* key : {"daily_freecoin", "daily_videocoin", "daily_videocoin_count",
                            "daily_freerevive", "spin_lastTime", "skins", "UNDO"})
        EXPECT_TRUE(keys.count(key)) << key << " was never written";
}

// ---- a store the game cannot use --------------------------------------------------------------

namespace {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A player's store with 555 coins and enough other values to span several pages.
void MakePlayersStore(const fs::path& dir) {
    eng::Prefs::Reset();
    ASSERT_TRUE(eng::Prefs::Open(dir));
    eng::Prefs::SetInt("coin", 555);
    eng::Prefs::SetInt("CURR_LEVEL", 9);
    for (int i = 0; i < 300; ++i)
        eng::Prefs::SetString("filler" + std::to_string(i), std::string(64, char('a' + i % 26)));
    ASSERT_TRUE(eng::Prefs::Save());
    eng::Prefs::Reset();  // closes: the journal is folded into the file
}

/// Holds an exclusive lock on the store file from another process while it lives.
class OtherProcessLock {
  public:
    explicit OtherProcessLock(const fs::path& file) {
        int ready[2], release[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(release), 0);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release[1]);
            sqlite3* db = nullptr;
            bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                                   nullptr, nullptr) == SQLITE_OK;
            char c = ok ? 'y' : 'n';
            (void)!write(ready[1], &c, 1);
            (void)!read(release[0], &c, 1);  // until the parent closes its end
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        release_ = release[1];
        char c = 'n';
        EXPECT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        EXPECT_EQ(c, 'y');
    }
    ~OtherProcessLock() {
        close(release_);
        waitpid(pid_, nullptr, 0);
    }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
};

struct StoreHazard {
    const char* name;
    void (*damage)(const fs::path& file);  // null: the file is locked instead
    const char* logged;                    // part of the log line
};

class UnusableStore : public ::testing::TestWithParam<StoreHazard> {};

}  // namespace

TEST_P(UnusableStore, TheGameStartsSaysSoAndPlaysFromDefaults) {
    const fs::path dir =
        fs::temp_directory_path() / ("fruitstack-store-hazard-" + std::to_string(getpid()));
    const fs::path file = dir / "prefs.sqlite";
    fs::remove_all(dir);
    MakePlayersStore(dir);
    const bool locked = GetParam().damage == nullptr;
    if (!locked) GetParam().damage(file);
    const std::string before = ReadBytes(file);
    {
        std::optional<OtherProcessLock> lock;
        if (locked) lock.emplace(file);
        eng::Debug::SetCapture(true);
        eng::Debug::TakeCaptured();
        app::Options o;
        o.headless = true;
        o.seed = 5;
        o.dataDir = dir.string();
        std::ostringstream err;
        app::GameSession session(o, FRUITSTACK_SOURCE_ASSETS "/../build/x", err);
        ASSERT_TRUE(session.ok()) << err.str();
        std::string said;
        for (const auto& line : eng::Debug::TakeCaptured())
            if (line.level == eng::LogLevel::Error && line.text.find("Prefs:") == 0)
                said += line.text + "\n";
        EXPECT_NE(said.find(GetParam().logged), std::string::npos) << said;
        EXPECT_NE(said.find(file.string()), std::string::npos) << said;

        auto& script = session.script();
        ASSERT_EQ(script.Execute({{"command", "until"}, {"scene", "Menu"}})["ok"], true);
        json state = script.Execute({{"command", "state"}})["state"];
        EXPECT_EQ(state["config"]["currCoin"], 100);
        EXPECT_EQ(state["config"]["currLevel"], 1);
        // Play goes on: after the menu's entrance its play button starts level 1.
        script.Execute({{"command", "wait"}, {"seconds", 1.5}});
        ASSERT_EQ(script.Execute({{"command", "press"}, {"button", "btnPlay"}})["ok"], true);
        EXPECT_EQ(script.Execute({{"command", "until"}, {"gameState", "PLAYING"}})["ok"], true);
        EXPECT_EQ(script.Execute({{"command", "state"}})["state"]["level"], 1);
    }
    std::vector<fs::path> aside;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.sqlite.damaged-", 0) == 0)
            aside.push_back(e.path());
    if (locked) {
        EXPECT_TRUE(aside.empty());
        EXPECT_TRUE(ReadBytes(file) == before) << "a locked store is left as it was";
    } else {
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == before) << "the damaged file is kept as it was found";
    }
    eng::Prefs::Reset();
    eng::Debug::SetCapture(false);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Hazards, UnusableStore,
    ::testing::Values(StoreHazard{"Truncated",
                                  [](const fs::path& f) {
                                      fs::resize_file(f, fs::file_size(f) / 2);
                                  },
                                  "moved it to"},
                      StoreHazard{"Garbage",
                                  [](const fs::path& f) {
                                      std::ofstream(f, std::ios::binary | std::ios::trunc)
                                          << std::string(20000, '\x5a');
                                  },
                                  "moved it to"},
                      StoreHazard{"GarbageAfterTheHeader",
                                  [](const fs::path& f) {
                                      std::fstream io(
                                          f, std::ios::in | std::ios::out | std::ios::binary);
                                      io.seekp(100);
                                      io << std::string(8000, '\x5a');
                                  },
                                  "moved it to"},
                      StoreHazard{"LockedByAnotherProcess", nullptr, "memory only"}),
    [](const auto& info) { return std::string(info.param.name); });
