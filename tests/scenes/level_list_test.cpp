// The menu's level list: its counter and timings, the cells' locks and stars, the grid binding
// only what shows, choosing a level, and closing the list in the menu and over a play screen.
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/virtual_grid.h"
#include "scenes/game/popups.h"
#include "scenes/menu_fixture.h"

namespace {

// Boots the real menu, opens the list through its button and reads the popup, its cells and the
// saved state that results. Time moves only when a test runs frames or steps seconds, so the
// timing checks depend on the order of those calls. Progress is written to the preferences before
// booting, and cells are then looked up by level through the fixture, which finds one only while
// the grid shows it. Choosing or closing is checked through the popup's action, the shared Config
// flags and the scene that ends up active.
class LevelList : public MenuFixture {
  protected:
    // Null when no object has that name or it carries no grid; callers here use it only once the
    // list has been opened.
    static eng::VirtualGrid* Grid() {
        eng::GameObject* view = FindInScene("scrollView");
        return view ? view->GetComponent<eng::VirtualGrid>() : nullptr;
    }
    /// Earned (true) or empty (false) per star image, or nothing when the stars are hidden.
    static std::vector<bool> Stars(const ItemLevel* cell) {
        // Entries keep the order of listStars, and a star counts as earned when it holds the
        // cell's own "on" sprite. One earned star gives {true, false, false}, while a cell with
        // its stars hidden gives an empty vector.
        std::vector<bool> out;
        for (const auto& s : cell->listStars)
            if (s->gameObject()->activeSelf()) out.push_back(s->sprite == cell->spriteStar_On);
        return out;
    }
};

TEST_F(LevelList, OpensWithTheStarCounterThenThePanelThenTheCloseButton) {
    MenuManager* menu = BootToMenuShown();
    LevelPopup* list = menu->levelPopup.get();
    ASSERT_FALSE(list->gameObject()->activeSelf());
    EXPECT_EQ(LevelPopup::instance, list) << "set when the popup is made, before it first shows";

    runner.Tap(eng::EventSystem::ScreenCenter(menu->btnLevel->gameObject()));
    ASSERT_TRUE(StepUntil([&] { return list->gameObject()->activeSelf(); }, 1));
    EXPECT_EQ(LogExact(eng::LogLevel::Log, "OpenPopupLevel"), 1);
    EXPECT_EQ(list->txtCounStar->text, "0/3000");  // a fresh install
    EXPECT_FALSE(list->lockGroup->activeSelf());
    EXPECT_FALSE(list->btnClose->gameObject()->activeSelf());
    runner.Frames(1);
    EXPECT_TRUE(list->popup->activeSelf()) << "the panel comes in at 0.01 s";
    // The steps add up from the opening: about 0.3 s is short of the close button's 0.4, about
    // 0.45 is past it but short of the records' 0.5, and about 0.55 is past both.
    Step(0.3);
    EXPECT_FALSE(list->btnClose->gameObject()->activeSelf());
    EXPECT_EQ(Grid()->itemCount(), 0) << "the records arrive 0.5 s after the grid starts";
    Step(0.15);
    EXPECT_TRUE(list->btnClose->gameObject()->activeSelf()) << "the close button at 0.4 s";
    Step(0.1);
    EXPECT_EQ(Grid()->itemCount(), 1000);
}

TEST_F(LevelList, CellsShowStarsUpToTheCurrentLevelAndLocksAboveIt) {
    eng::Prefs::SetInt("CURR_LEVEL", 5);
    // Level 4's record holds more stars than a level has: it counts as three.
    eng::Prefs::SetString("levelStar", R"(["1_3","2_1","3_2","4_7"])");
    MenuManager* menu = BootToMenuShown();
    OpenLevelList(menu);
    // 3 + 1 + 2 and the capped 3 make 9, out of three stars for each of the 1000 levels.
    EXPECT_EQ(menu->levelPopup->txtCounStar->text, "9/3000");

    struct Expect {
        int level;
        bool open;
        std::vector<bool> stars;  // empty: hidden
    };
    // The cases straddle the current level, 5: it is open with no record, so it shows three empty
    // stars, whereas 6, the first locked level, shows none at all.
    const Expect cases[] = {
        {1, true, {true, true, true}},
        {2, true, {true, false, false}},
        {3, true, {true, true, false}},
        {4, true, {true, true, true}},
        {5, true, {false, false, false}},
        {6, false, {}},
        {7, false, {}},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.level);
        ItemLevel* cell = Cell(e.level);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->btnLevel->Interactable(), e.open);
        EXPECT_EQ(cell->iconLock->gameObject()->activeSelf(), !e.open);
        EXPECT_EQ(cell->txtLevel->gameObject()->activeSelf(), e.open);
        EXPECT_EQ(cell->txtLevel->text, std::to_string(e.level)) << "set even when hidden";
        // A locked cell keeps its number, dimmed, clear of the lock.
        eng::Text* locked = cell->txtLevelLocked.get();
        ASSERT_NE(locked, nullptr);
        EXPECT_EQ(locked->gameObject()->activeSelf(), !e.open);
        EXPECT_EQ(locked->text, std::to_string(e.level));
        EXPECT_LT(locked->color.a, 1.0f);
        // World rectangles put the number and the lock in the same coordinates whatever their
        // parents.
        EXPECT_FALSE(locked->rectTransform()->WorldRect().Overlaps(
            cell->iconLock->rectTransform()->WorldRect()));
        EXPECT_EQ(Stars(cell), e.stars);
    }
    EXPECT_EQ(Cell(4)->infoLevel.star, 3) << "lowered to three in the record";

    // A locked cell cannot be pressed: nothing hides, nothing loads.
    PressCell(6);
    // Long enough for a hide to have finished if the press had started one.
    Step(0.5);
    EXPECT_TRUE(menu->levelPopup->popup->activeSelf());
    EXPECT_FALSE(Config::isSelectLevel);
    EXPECT_EQ(ActiveScene(), "Menu");
}

TEST_F(LevelList, AfterTheLastLevelEveryCellIsOpen) {
    // One past the last of the 1000 levels, so no level lies above the current one.
    eng::Prefs::SetInt("CURR_LEVEL", 1001);
    MenuManager* menu = BootToMenuShown();
    EXPECT_EQ(menu->txtLevel->text, "Level:1001");
    OpenLevelList(menu);
    // Indices start at 0, so 999 is level 1000.
    Grid()->ScrollTo(999);
    for (int level : {995, 1000}) {
        ItemLevel* cell = Cell(level);
        ASSERT_NE(cell, nullptr) << level;
        EXPECT_TRUE(cell->btnLevel->Interactable()) << level;
        EXPECT_FALSE(cell->iconLock->gameObject()->activeSelf()) << level;
    }
}

TEST_F(LevelList, OnlyTheCellsInViewExistAndTheyFollowTheScroll) {
    eng::Prefs::SetInt("CURR_LEVEL", 600);
    MenuManager* menu = BootToMenuShown();
    OpenLevelList(menu);
    eng::VirtualGrid* grid = Grid();
    // Taken before scrolling, to show later that the number of cells stays the same.
    const int cells = grid->cellCount();
    EXPECT_GT(cells, 0);
    EXPECT_LT(cells, 100);
    ASSERT_NE(Cell(1), nullptr);

    grid->ScrollTo(500);  // level 501's row at the top
    runner.Frames(1);
    EXPECT_EQ(grid->cellCount(), cells) << "scrolling reuses the cells";
    EXPECT_EQ(Cell(1), nullptr);
    for (int index : grid->ShownIndices()) {
        eng::GameObject* go = grid->CellForIndex(index);
        // Names count from 1 and indices from 0: index 500 must carry the name of level 501.
        EXPECT_EQ(go->name(), BasicGridAdapter::CellName(index + 1)) << "renamed when rebound";
    }
    ItemLevel* cell = Cell(501);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->txtLevel->text, "501");
    EXPECT_EQ(cell->infoLevel.level, 501);
    // Past the current level a reused cell shows its own number under the lock, not the one it
    // was last bound to.
    grid->ScrollTo(640);
    runner.Frames(1);
    ItemLevel* far = Cell(641);
    ASSERT_NE(far, nullptr);
    EXPECT_TRUE(far->txtLevelLocked->gameObject()->activeSelf());
    EXPECT_EQ(far->txtLevelLocked->text, "641");
}

TEST_F(LevelList, ChoosingALevelPlaysItOnce) {
    eng::Prefs::SetInt("CURR_LEVEL", 5);
    MenuManager* menu = BootToMenuShown();
    OpenLevelList(menu);
    PressCell(2);
    EXPECT_EQ(menu->levelPopup->typeAction, LEVELPOPUP_ACTION_TYPE::SelectLevel);
    EXPECT_TRUE(menu->levelPopup->lockGroup->activeSelf()) << "no second choice while it hides";
    // Waits for both the scene and its manager, since the level is read from the manager.
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Play" && GamePlayManager::instance; }, 2));
    runner.Frames(1);
    EXPECT_EQ(GamePlayManager::instance->level, 2);
    EXPECT_FALSE(Config::isSelectLevel) << "taken by the play screen";

    // The next Play from the menu is the current level again.
    eng::SceneManager::LoadScene("Menu");
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Menu" && MenuManager::instance; }));
    // The play button appears only during the entrance, so it is pressed once that is over.
    Step(kEntrance);
    Press(MenuManager::instance->btnPlay);
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "Play" && GamePlayManager::instance; }));
    runner.Frames(1);
    // The saved level, 5, differs from the chosen 2, so a choice left over from the first visit
    // would show here.
    EXPECT_EQ(GamePlayManager::instance->level, 5);
}

TEST_F(LevelList, ClosingInTheMenuChangesNothingElse) {
    MenuManager* menu = BootToMenuShown();
    OpenLevelList(menu);
    LevelPopup* list = menu->levelPopup.get();
    Press(list->btnClose);
    EXPECT_EQ(list->typeAction, LEVELPOPUP_ACTION_TYPE::Close);
    Step(0.3);  // the panel's hide
    EXPECT_FALSE(list->gameObject()->activeSelf());
    EXPECT_FALSE(Config::isSelectLevel);
    EXPECT_FALSE(menu->lockGroup->activeSelf());
    runner.Frames(2);
    EXPECT_EQ(ActiveScene(), "Menu");

    // It opens again with its cells.
    Press(menu->btnLevel);
    EXPECT_TRUE(list->gameObject()->activeSelf());
    // Looked up without the fetch wait that the first opening needed.
    ASSERT_NE(Cell(1), nullptr);
}

TEST_F(LevelList, ClosingOverAPausedPlayScreenResumesPlay) {
    GamePlayManager* gpm = StartPlaying();
    ASSERT_NE(gpm, nullptr);
    eng::GameObject* canvas = FindInScene("Canvas");
    ASSERT_NE(canvas, nullptr);
    LevelPopup* list = game_scenes::CreateLevelPopup(canvas->transform());
    // Set by hand, so that the return to PLAYING can only come from closing the list.
    Config::gameState = Config::GAME_STATE::PAUSE;
    list->ShowLevelPopup();
    // Past both the close button's 0.4 s and the records' 0.5 s.
    Step(0.6);
    list->TouchClose();
    // Checked with no step in between: the state changes within the close call itself, not when
    // the panel has finished hiding.
    EXPECT_EQ(Config::gameState, Config::GAME_STATE::PLAYING);
}

}  // namespace
