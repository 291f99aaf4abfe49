// ButtonItemLockManager: the locked, unlocked and "add more" looks of a helper button.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class GameObject;
}

class ButtonItemLockManager : public eng::Component {
  public:
    /// Shown while the helper is unlocked.
    std::vector<eng::Ref<eng::GameObject>> listObj_Opens;
    /// Shown while the helper is locked (the lock decoration).
    std::vector<eng::Ref<eng::GameObject>> listObj_Locks;
    /// The "add more" icon shown when the helper's count is used up.
    eng::Ref<eng::GameObject> addObj;

    /// Hides addObj.
    void Awake() override;
    /// Lock objects active = isLock, open objects active = !isLock, addObj hidden.
    void ShowButtonItem_Lock(bool isLock);
    /// Every lock and open object hidden, addObj shown.
    void ShowAddIcon();
};
