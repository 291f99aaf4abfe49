// MyLevelsPopup: the editor's list of the player's saved levels, a page of rows at a time, each
// with Open, Rename and Delete (pressed twice: the first press asks "Sure?"), a button for a new
// level, and the rename panel with its own keys (the game has no text field; a phone's keyboard
// is not asked for).
#pragma once

#include <string>
#include <vector>

#include "editor/editor_popup.h"
#include "engine/core/ref.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng
class TBUIButton;
class TBUIView;

namespace editor {

class MyLevelsPopup : public EditorPopup {
  public:
    /// Rows on a page.
    static constexpr int kRowsPerPage = 5;
    /// The letters of the rename keys, in their order on the panel; ' ' is the space bar.
    static constexpr const char* kKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";

    /// One row: the level's name and its buttons (the row itself is "MyLevel_{i}").
    struct Row {
        eng::Ref<eng::GameObject> root;
        eng::Ref<eng::Text> txtName;
        eng::Ref<TBUIButton> btnOpen, btnRename, btnDelete;
        eng::Ref<eng::Text> txtDelete;
    };

    // ---- Scene references --------------------------------------------------------------------
    eng::Ref<TBUIButton> btnClose, btnPrev, btnNext, btnNew;
    eng::Ref<eng::Text> txtPage, txtEmpty;
    std::vector<Row> rows;
    /// The rename panel over the list: the name so far, a key per letter of kKeys (in that
    /// order), the key that takes the last letter back, OK and Cancel.
    eng::Ref<eng::GameObject> renamePanel;
    eng::Ref<eng::Text> txtRename;
    std::vector<eng::Ref<TBUIButton>> keys;
    eng::Ref<TBUIButton> btnKeyBack, btnRenameOk, btnRenameCancel;

    void Start() override;

    /// The back key: closes the rename panel, or the list; false when neither was up.
    bool Back();

    void TouchOpen(int row);
    void TouchRename(int row);
    void TouchDelete(int row);
    void TouchPrev();
    void TouchNext();
    void TouchNew();
    void TouchKey(char letter);
    void TouchKeyBack();
    void TouchRenameOk();
    void TouchRenameCancel();

  protected:
    /// Opens on the first page, the list read afresh.
    void Opening() override;
    void Closing() override;

  private:
    /// Shows the page's rows from the stored list.
    void ShowPage();
    void ShowRename();
    /// The stored entry shown on `row` of this page, or 0.
    int IdOnRow(int row) const;

    int page_ = 0;
    /// Ids of the listed levels (the page's rows are a slice of it).
    std::vector<int> ids_;
    /// The row whose Delete asks "Sure?" (-1 for none).
    int armedRow_ = -1;
    /// The level being renamed (0 for none) and its name so far.
    int renaming_ = 0;
    std::string name_;
};

}  // namespace editor
