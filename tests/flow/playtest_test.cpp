// Playtests: a level held in memory played on the real play screen in test mode as a new
// player, the player's whole store (every key and value, and the file's bytes) as it was after
// a win, a loss or leaving, and the way back to where the playtest came from.
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/level_file.h"
#include "engine/ui/text.h"
#include "flow/playtest.h"
#include "meta/every_interstitial.h"
#include "meta/pause_popup2.h"
#include "meta/store_on_disk.h"
#include "scenes/game_fixture.h"

namespace {

std::string FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Playtest : public GameFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(store.opened());
        // A player well into the game: every kind of stored value, some unlike a new player's.
        Config::SetCoin(777);
        Config::SetCurrLevel(42);
        Config::SetPiggyBank(1234);
        Config::SetChestCountStar(9);
        Config::SetLevelStar(41, 2);
        Config::SetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO, 0);
        Config::SetCount_ItemHelp(Config::ITEMHELP_TYPE::SUGGEST, 1);
        Config::SetCount_ItemHelp(Config::ITEMHELP_TYPE::SHUFFLE, 0);
        Config::SetSound(false);
        Config::SetTut_1_Finished();
        eng::Prefs::SetFloat("someFloat", 0.5f);
        eng::Prefs::SetString("someText", "kept");
        ASSERT_TRUE(eng::Prefs::Save());
        std::optional<LevelFile> file = LoadLevelFile("NewLevel/Level6");  // 7 kinds, 21 tiles
        ASSERT_TRUE(file);
        level = *file;
        BootToLoadScene();
        eng::Debug::TakeCaptured();
    }

    /// Every key and value, and the store's file and journal byte for byte.
    struct Snapshot {
        std::map<std::string, eng::PrefValue> values;
        std::string bytes;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() const {
        Snapshot s;
        for (const eng::PrefEntry& e : eng::Prefs::Entries()) s.values.emplace(e.key, e.value);
        const std::filesystem::path file = eng::Prefs::File();
        s.bytes = FileBytes(file) + "|" + FileBytes(file.string() + "-wal");
        return s;
    }

    GamePlayManager* StartTest(PlaytestReturn to) {
        playtest::Start(level, to);
        EXPECT_TRUE(StepUntil([] {
            return ActiveScene() == "Play" && GamePlayManager::instance &&
                   Config::gameState == Config::GAME_STATE::PLAYING;
        }));
        Step(0.8);  // the HUD has entered
        return GamePlayManager::instance.get();
    }
    /// Clears the level triple by triple (every tile is free on its one floor).
    void Win() {
        std::map<Config::ITEM_TYPE, std::vector<ItemTile*>> byKind;
        for (ItemTile* t : TouchableTiles()) byKind[t->itemData->itemType].push_back(t);
        for (auto& [kind, tiles] : byKind) {
            for (ItemTile* t : tiles) Tap(t);
            Step(0.6);
        }
    }
    /// One tile of each of the seven kinds: the tray fills without a triple.
    void Lose() {
        std::map<Config::ITEM_TYPE, ItemTile*> one;
        for (ItemTile* t : TouchableTiles()) one.emplace(t->itemData->itemType, t);
        ASSERT_EQ(one.size(), 7u);
        for (auto& [kind, tile] : one) Tap(tile);
    }
    /// Waits for the scene, then lets it start and show its buttons.
    bool BackIn(const std::string& scene) {
        if (!StepUntil([&] { return ActiveScene() == scene; }, 6)) return false;
        Step(0.6);
        return true;
    }

    StoreOnDisk store{"playtest"};
    LevelFile level;
};

TEST_F(Playtest, PlaysAsANewPlayerAndAWinOrALossLeavesTheWholeStoreAsItWas) {
    const Snapshot before = Take();

    GamePlayManager* gpm = StartTest(PlaytestReturn::SharedLevel);
    ASSERT_NE(gpm, nullptr);
    EXPECT_TRUE(eng::Prefs::InScratch());
    EXPECT_TRUE(gpm->isTest);
    EXPECT_EQ(gpm->txtLevel->text, "Playtest");
    EXPECT_EQ(int(TouchableTiles().size()), level.CellCount());
    // A new player's coins and helpers, every helper unlocked, the player's muted sound kept.
    EXPECT_EQ(Config::currCoin, 100);
    EXPECT_EQ(gpm->txtUndoCount->text, "3");
    EXPECT_EQ(gpm->txtSuggestCount->text, "4");
    EXPECT_TRUE(gpm->btnShuffle->Interactable());
    EXPECT_FALSE(Config::isSound);
    // A helper used writes to the store like any play would.
    Tap(TouchableTiles().front());
    Step(0.5);
    Press(gpm->btnUndo);
    Step(0.5);
    EXPECT_EQ(Config::GetCount_ItemHelp(Config::ITEMHELP_TYPE::UNDO), 2);

    Win();
    ASSERT_TRUE(BackIn(playtest::kSharedLevelScene));
    EXPECT_EQ(playtest::LastOutcome().result, PlaytestOutcome::Result::Won);
    EXPECT_GE(playtest::LastOutcome().stars, 1);
    EXPECT_FALSE(eng::Prefs::InScratch());
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(Config::currCoin, 777);
    EXPECT_EQ(Config::currLevel, 42);
    EXPECT_EQ(Config::currPiggyBankCoin, 1234);
    EXPECT_EQ(eng::GameObject::Find("Canvas/SafeArea/txtResult")->GetComponent<eng::Text>()->text,
              "You won! " + std::to_string(playtest::LastOutcome().stars) + " stars");

    // "Play again", and this time the tray fills.
    Press("Canvas/SafeArea/btnPlayAgain");
    ASSERT_TRUE(StepUntil([] { return Config::gameState == Config::GAME_STATE::PLAYING; }));
    Step(0.8);
    EXPECT_TRUE(eng::Prefs::InScratch());
    EXPECT_EQ(GamePlayManager::instance->txtUndoCount->text, "3");  // a fresh new player again
    Lose();
    ASSERT_TRUE(BackIn(playtest::kSharedLevelScene));
    EXPECT_EQ(playtest::LastOutcome().result, PlaytestOutcome::Result::Lost);
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(Config::currCoin, 777);
    // Neither popup nor advertisement: the end goes straight back.
    EXPECT_EQ(LogCount(eng::LogLevel::Log, "coinValue "), 0);
}

TEST_F(Playtest, LeavingThroughThePauseHomeReturnsToTheEditorWithTheStoreAsItWas) {
    std::vector<bool> scratchWhileBuilt;
    eng::SceneManager::Register(playtest::kEditorScene,
                                [&] { scratchWhileBuilt.push_back(eng::Prefs::InScratch()); });
    const Snapshot before = Take();
    GamePlayManager* gpm = StartTest(PlaytestReturn::Editor);
    ASSERT_NE(gpm, nullptr);
    Tap(TouchableTiles().front());
    Step(0.5);
    Press(gpm->btnPause);
    Step(0.5);
    Press(gpm->pausePopup->btnHome);
    ASSERT_TRUE(BackIn(playtest::kEditorScene)) << ActiveScene();
    EXPECT_EQ(scratchWhileBuilt, std::vector<bool>{false});
    EXPECT_EQ(playtest::LastOutcome().result, PlaytestOutcome::Result::Left);
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(Config::currCoin, 777);
}

TEST_F(Playtest, EditOnASharedLevelOpensTheEditorWithThePlayersStoreBack) {
    struct Seen {
        int cells = -1;
        bool scratch = true;
        int coin = 0;
    } seen;
    eng::SceneManager::Register(playtest::kEditorScene, [&] {
        seen.scratch = eng::Prefs::InScratch();
        seen.coin = Config::GetCoin();
    });
    playtest::SetEditorOpener([&](const LevelFile& l) {
        seen.cells = l.CellCount();
        eng::SceneManager::LoadScene(playtest::kEditorScene);
    });
    const Snapshot before = Take();
    StartTest(PlaytestReturn::SharedLevel);
    Press("Canvas/SafeArea/btnEdit");
    ASSERT_TRUE(BackIn(playtest::kEditorScene));
    EXPECT_EQ(seen.cells, level.CellCount());
    EXPECT_FALSE(seen.scratch);
    EXPECT_EQ(seen.coin, 777);
    EXPECT_TRUE(Take() == before);
}

TEST_F(Playtest, WithoutAnEditorTheEditButtonIsHidden) {
    playtest::SetEditorOpener(nullptr);
    GamePlayManager* gpm = StartTest(PlaytestReturn::SharedLevel);
    ASSERT_NE(gpm, nullptr);
    eng::Transform* edit = gpm->btnWatchVideo->transform()->parent()->Find("btnEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(edit->gameObject()->activeSelf());
}

// Interstitials shown on every request: pausing, restarting and winning a playtest ask for none.
class PlaytestAds : public Playtest {
  protected:
    EveryInterstitial ads{"playtest"};
};

TEST_F(PlaytestAds, NoInterstitialIsAskedForOnTheWayThroughAPlaytest) {
    GamePlayManager* gpm = StartTest(PlaytestReturn::SharedLevel);
    ASSERT_NE(gpm, nullptr);
    EveryInterstitial::Shown();  // the loading scene's
    Press(gpm->btnPause);
    Step(0.5);
    eng::Ref<GamePlayManager> old = GamePlayManager::instance;
    Press(gpm->pausePopup->btnRestart);
    ASSERT_TRUE(StepUntil([&] {
        return !old && GamePlayManager::instance &&
               Config::gameState == Config::GAME_STATE::PLAYING;
    }));
    EXPECT_TRUE(eng::Prefs::InScratch());
    Step(0.8);
    Win();
    ASSERT_TRUE(BackIn(playtest::kSharedLevelScene));
    EXPECT_EQ(playtest::LastOutcome().result, PlaytestOutcome::Result::Won);
    EXPECT_EQ(EveryInterstitial::Shown(), 0);
}

using PlaytestLink = GameFixture;

TEST_F(PlaytestLink, ALinkWithoutALevelShowsWhyAndOffersOnlyTheMenu) {
    playtest::SetStartError("This level code is damaged (its check does not match).");
    BootToLoadScene();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == playtest::kSharedLevelScene; }, 4));
    Step(0.6);
    EXPECT_EQ(eng::GameObject::Find("Canvas/SafeArea/txtInfo")->GetComponent<eng::Text>()->text,
              "This level code is damaged (its check does not match).");
    EXPECT_EQ(eng::GameObject::Find("Canvas/SafeArea/btnPlayAgain"), nullptr);  // hidden
    EXPECT_FALSE(eng::Prefs::InScratch());
    Press("Canvas/SafeArea/btnMenu");
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "Menu"; }, 2));
}

}  // namespace
