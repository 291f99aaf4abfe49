// EditorPopup: how the level editor's popups come and go. Opening activates the root (a dimmer
// that takes every touch meant for the editor below) and scales the panel in with the popup
// sound; closing covers the panel with the lock layer while it scales out, then deactivates the
// root.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class GameObject;
}
class TBUIButton;
class TBUIView;

namespace editor {

class EditorPopup : public eng::Component {
  public:
    // ---- Scene references --------------------------------------------------------------------
    /// The panel, with a TBUIView.
    eng::Ref<TBUIView> popup;
    /// Input lock layer over the panel while it leaves.
    eng::Ref<eng::GameObject> lockGroup;

    /// Binds the panel's hide-completed event.
    void Start() override;

    /// Brings the popup in (nothing when it is up).
    void Open();
    /// Takes the panel out; the root goes inactive once it has hidden.
    void Close();
    /// Open or opening (a closing one counts as down).
    bool IsUp() const { return up_; }

  protected:
    /// Called as the popup opens, before the panel comes in.
    virtual void Opening() {}
    /// Called as the popup starts to close.
    virtual void Closing() {}

  private:
    void Hidden();
    bool up_ = false;
};

/// The question before unsaved work is left: Keep (save it, then go on), Discard, or the close
/// button (stay). The editor screen answers the buttons.
class KeepWorkPopup : public EditorPopup {
  public:
    eng::Ref<TBUIButton> btnKeep, btnDiscard, btnKeepClose;
};

}  // namespace editor
