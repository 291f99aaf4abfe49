// ButtonItemLockManager: switches a helper button between its locked, open and "add" looks.
#include "meta/button_item_lock_manager.h"

#include "engine/core/game_object.h"
#include "meta/popup_parts.h"

using popup_parts::SetActive;

namespace {
// Gives every object in the list the same state and skips references that resolve to null, so an
// empty list or an unset entry is fine.
void SetAllActive(const std::vector<eng::Ref<eng::GameObject>>& objs, bool active) {
    for (const auto& o : objs)
        if (eng::GameObject* go = o.get()) go->SetActive(active);
}
}  // namespace

void ButtonItemLockManager::Awake() {
    SetActive(addObj, false);
}

void ButtonItemLockManager::ShowButtonItem_Lock(bool isLock) {
    SetAllActive(listObj_Locks, isLock);
    SetAllActive(listObj_Opens, !isLock);
    SetActive(addObj, false);
}

void ButtonItemLockManager::ShowAddIcon() {
    // Neither look stays visible beside addObj; a later ShowButtonItem_Lock brings one of them
    // back and hides addObj again.
    SetAllActive(listObj_Locks, false);
    SetAllActive(listObj_Opens, false);
    SetActive(addObj, true);
}
