// Shop2: the skin shop popup. Opened by activating its object; it refreshes its skin buttons,
// plays its entrance, and after a choice re-applies the background named "bg". Closed through
// its panel's HideView (the close button is bound to it by the scene).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {
class GameObject;
}
class TBUIView;

class Shop2 : public eng::Component {
  public:
    /// The shop's panel.
    eng::Ref<TBUIView> popup;
    /// Input lock layer over the shop.
    eng::Ref<eng::GameObject> lockGroup;
    /// The close button's object (carries a TBUIView).
    eng::Ref<eng::GameObject> btnClose;
    /// The skin buttons' objects, each with a SkinBtn.
    std::vector<eng::Ref<eng::GameObject>> skinList;
    /// The notice that the player lacks coins.
    eng::Ref<eng::GameObject> Toast;

    /// Seconds the notice stays up.
    static constexpr float kToastSeconds = 3;
    /// Seconds (game time) from opening to the panel, and from the panel to the close button.
    static constexpr float kShowStepSeconds = 0.1f;

    /// Locked while entering: refreshes the list and shows the views.
    void OnEnable() override;
    /// Drops the panel's show and hide listeners.
    void OnDisable() override;

    /// Every skin button redrawn, its callbacks pointing at this shop.
    void RefreshList();
    /// A skin was chosen: redraw, then put the new background on the object "bg".
    void OnChange();
    /// Shows the notice for kToastSeconds, unless it is already up.
    void ShowToast();
    void HideToast();

    void ShowView_Finished();
    void HideView_Finished();

  private:
    void ShowViews();
    eng::Routine ShowViews_Routine();
};
