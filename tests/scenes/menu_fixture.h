// The menu scene on the headless runner: boot to it, let its entrance play, find its objects by
// name anywhere in the scene (as the automation protocol does), and open the level list.
#pragma once

#include <string>

#include "engine/core/transform.h"
#include "flow/basic_grid_adapter.h"
#include "flow/item_level.h"
#include "flow/level_popup.h"
#include "scenes/game_fixture.h"

class MenuFixture : public GameFixture {
  protected:
    /// Seconds of the menu's entrance, with a little to spare.
    static constexpr double kEntrance = 1.1;

    /// Launches and waits for the menu controller's start-up (the entrance has begun).
    MenuManager* BootToMenu() {
        BootToLoadScene();
        EXPECT_TRUE(StepUntil([] { return ActiveScene() == "Menu" && MenuManager::instance; }, 3));
        runner.Frames(1);
        Collect();
        return MenuManager::instance.get();
    }
    /// BootToMenu, then the whole entrance.
    MenuManager* BootToMenuShown() {
        MenuManager* menu = BootToMenu();
        Step(kEntrance);
        return menu;
    }

    /// An object by name among every descendant of the roots of the active scene and of the
    /// objects kept across loads; one that is active in the hierarchy wins over an inactive one.
    static eng::GameObject* FindInScene(const std::string& name) {
        eng::GameObject* inactive = nullptr;
        eng::GameObject* found = nullptr;
        auto visit = [&](auto&& self, eng::GameObject* go) -> void {
            if (found) return;
            if (go->name() == name) {
                if (go->activeInHierarchy()) {
                    found = go;
                    return;
                }
                if (!inactive) inactive = go;
            }
            for (eng::Transform* child : go->transform()->children())
                self(self, child->gameObject());
        };
        for (eng::Scene* scene :
             {eng::SceneManager::GetActiveScene(), eng::SceneManager::DontDestroyScene()})
            if (scene)
                for (eng::GameObject* root : scene->GetRootGameObjects()) visit(visit, root);
        return found ? found : inactive;
    }

    /// Presses the level list button and waits for the panel and the fetched cells.
    void OpenLevelList(MenuManager* menu) {
        Press(menu->btnLevel);
        Step(BasicGridAdapter::kFetchDelay + 0.1);
    }
    /// The ItemLevel of the cell showing `level`, or null when that level is not shown.
    static ItemLevel* Cell(int level) {
        eng::GameObject* cell = FindInScene(BasicGridAdapter::CellName(level));
        if (!cell || !cell->activeInHierarchy()) return nullptr;
        eng::Transform* view = cell->transform()->Find(MyGridItemViewsHolder::kItemLevelPath);
        return view ? view->gameObject()->GetComponent<ItemLevel>() : nullptr;
    }
    /// Presses the button of the cell showing `level`.
    void PressCell(int level) {
        ItemLevel* cell = Cell(level);
        ASSERT_NE(cell, nullptr) << level;
        Press(cell->btnLevel);
    }
};
