// ButtonItemLockManager: the lock, open and add looks of a helper button.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/headless_runner.h"
#include "meta/button_item_lock_manager.h"

// Builds a button with four child objects by hand, then drives one manager through lock, add, open
// and lock again. The steps share that instance, so each starts from the look the one before left,
// and their order matters.
TEST(ButtonItemLockManager, SwitchesBetweenLockedOpenAndAddLooks) {
    eng::HeadlessRunner runner;
    ButtonItemLockManager* m = nullptr;
    eng::GameObject *lock, *open1, *open2, *add;
    {
        // The lists and addObj are filled while this scope is open; the checks after it run with
        // no frame stepped in between.
        eng::BuildScope scope;
        auto* btn = eng::GameObject::Create("btnUndo");
        lock = eng::GameObject::Create("lock", btn->transform());
        open1 = eng::GameObject::Create("icon", btn->transform());
        open2 = eng::GameObject::Create("count", btn->transform());
        add = eng::GameObject::Create("add", btn->transform());
        m = btn->AddComponent<ButtonItemLockManager>();
        m->listObj_Locks = {lock};
        m->listObj_Opens = {open1, open2};
        m->addObj = add;
    }
    EXPECT_FALSE(add->activeSelf()) << "hidden before the first frame";
    EXPECT_TRUE(lock->activeSelf());

    struct Step {
        // Lambdas without captures convert to this plain pointer, so the manager comes in as an
        // argument.
        void (*act)(ButtonItemLockManager*);
        bool lock, open, add;
    } steps[] = {
        {[](ButtonItemLockManager* b) { b->ShowButtonItem_Lock(true); }, true, false, false},
        {[](ButtonItemLockManager* b) { b->ShowAddIcon(); }, false, false, true},
        {[](ButtonItemLockManager* b) { b->ShowButtonItem_Lock(false); }, false, true, false},
        {[](ButtonItemLockManager* b) { b->ShowButtonItem_Lock(true); }, true, false, false},
    };
    // Row three starts from the add look, so it also proves that unlocking hides the add icon.
    for (const Step& s : steps) {
        s.act(m);
        EXPECT_EQ(lock->activeSelf(), s.lock);
        EXPECT_EQ(open1->activeSelf(), s.open);
        EXPECT_EQ(open2->activeSelf(), s.open);
        EXPECT_EQ(add->activeSelf(), s.add);
    }
    // A destroyed decoration is skipped.
    eng::DestroyImmediate(open2);
    // The last row left open1 inactive, so only this call can turn it on.
    m->ShowButtonItem_Lock(false);
    EXPECT_TRUE(open1->activeSelf());
}
