// ShopPopup2: the coin shop. A scrolling list of entries (helpers for coins, the daily free
// coins, coins for a video) with a row that reveals further entries. One per scene.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {
class GameObject;
class ScrollRect;
}  // namespace eng
class TBUIButton;
class TBUIView;

class ShopPopup2 : public eng::Component {
  public:
    /// The scene's shop; set when the component is created (its root is inactive until the shop
    /// first opens, so Awake would come too late), never cleared.
    static eng::Ref<ShopPopup2> instance;

    /// The shop panel.
    eng::Ref<TBUIView> popup;
    eng::Ref<TBUIButton> btnClose;
    /// Input lock layer over the shop.
    eng::Ref<eng::GameObject> lockGroup;
    /// The list of shop entries.
    eng::Ref<eng::ScrollRect> scrollView;
    /// Reveals the further entries.
    eng::Ref<TBUIButton> btnLoadMores;
    /// The row that offers more entries.
    eng::Ref<eng::GameObject> loadMoreObj;
    /// The entries hidden until btnLoadMores is pressed.
    std::vector<eng::Ref<eng::GameObject>> listLoadMore_ItemShops;

    /// Seconds between opening and the panel's entrance, and between the panel and btnClose.
    static constexpr float kShowStepSeconds = 0.1f;

    ShopPopup2();
    /// Binds the buttons and the panel's show and hide events (the root is first activated by
    /// OpenPopup, before any of them can fire).
    void Awake() override;
    /// Removes the listeners it added.
    void OnDestroy() override;

    /// Opens the shop at the top of its list, locked until the panel has shown.
    void OpenPopup();
    /// The load-more row is shown while some further entry is still hidden.
    void InitLoadMores();
    /// The panel has shown: control goes back to the player.
    void ShowView_Finished();
    /// Locks and hides the panel.
    void TouchClose();
    /// The panel has hidden: the shop closes.
    void HideView_Finished();
    /// Shows every further entry and hides the load-more row.
    void TouchLoadMore();

    /// Forgets `instance` (every test starts a fresh engine).
    static void ResetForTests();

  private:
    eng::Routine ShowPopup_Routine();

    bool bound_ = false;
};
