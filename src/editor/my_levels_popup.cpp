// MyLevelsPopup: the page of saved levels, their buttons and the rename keys.
#include "editor/my_levels_popup.h"

#include <algorithm>
#include <cstring>

#include "editor/editor_screen.h"
#include "editor/my_levels.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "meta/notification_popup.h"
#include "meta/tb_ui_button.h"

namespace editor {

// Each row's buttons capture the row number, not an entry id, because a row shows different
// entries as pages turn and entries go; the id is looked up at the press.
void MyLevelsPopup::Start() {
    EditorPopup::Start();
    BindClick(btnClose, this, [](MyLevelsPopup* p) { p->Close(); });
    BindClick(btnPrev, this, &MyLevelsPopup::TouchPrev);
    BindClick(btnNext, this, &MyLevelsPopup::TouchNext);
    BindClick(btnNew, this, &MyLevelsPopup::TouchNew);
    for (int i = 0; i < int(rows.size()); ++i) {
        BindClick(rows[size_t(i)].btnOpen, this, [i](MyLevelsPopup* p) { p->TouchOpen(i); });
        BindClick(rows[size_t(i)].btnRename, this, [i](MyLevelsPopup* p) { p->TouchRename(i); });
        BindClick(rows[size_t(i)].btnDelete, this, [i](MyLevelsPopup* p) { p->TouchDelete(i); });
    }
    // Keys pair with the characters of kKeys by position, and the shorter of the two ends the
    // loop, so a surplus key stays unbound.
    for (size_t i = 0; i < keys.size() && i < std::strlen(kKeys); ++i) {
        const char letter = kKeys[i];
        BindClick(keys[i], this, [letter](MyLevelsPopup* p) { p->TouchKey(letter); });
    }
    BindClick(btnKeyBack, this, &MyLevelsPopup::TouchKeyBack);
    BindClick(btnRenameOk, this, &MyLevelsPopup::TouchRenameOk);
    BindClick(btnRenameCancel, this, &MyLevelsPopup::TouchRenameCancel);
}

// The state is reset before the two Show calls, which draw from it.
void MyLevelsPopup::Opening() {
    page_ = 0;
    armedRow_ = -1;
    renaming_ = 0;
    ShowPage();
    ShowRename();
}

void MyLevelsPopup::Closing() {
    renaming_ = 0;
}

// Undoes one layer per press: a rename in progress is cancelled first, and the next press closes
// the popup. True means the press was used up here.
bool MyLevelsPopup::Back() {
    if (!IsUp()) return false;
    if (renaming_)
        TouchRenameCancel();
    else
        Close();
    return true;
}

// Looks the row up in the ids ShowPage last drew. 0 can mean "no entry" because the store lists
// only ids above 0.
int MyLevelsPopup::IdOnRow(int row) const {
    const size_t i = size_t(page_ * kRowsPerPage + row);
    return row >= 0 && i < ids_.size() ? ids_[i] : 0;
}

// Reads the store afresh, so a change shows as soon as this runs after it. Other methods may leave
// page_ out of range, since it is clamped here.
void MyLevelsPopup::ShowPage() {
    const std::vector<my_levels::SavedLevel> saved = my_levels::List();
    ids_.clear();
    for (const my_levels::SavedLevel& s : saved) ids_.push_back(s.id);
    // Rounds up: with 5 rows a page, 11 entries give (11 + 4) / 5 = 3 pages. An empty list still
    // counts as one page, which keeps the clamp's range valid.
    const int pages = std::max(1, (int(ids_.size()) + kRowsPerPage - 1) / kRowsPerPage);
    page_ = std::clamp(page_, 0, pages - 1);
    for (int r = 0; r < int(rows.size()); ++r) {
        const Row& row = rows[size_t(r)];
        const size_t i = size_t(page_ * kRowsPerPage + r);
        const bool shown = i < saved.size();
        if (row.root) row.root->SetActive(shown);
        // A row past the end has no entry, so saved[i] must not be read for it.
        if (!shown) continue;
        if (row.txtName) row.txtName->text = saved[i].name + (saved[i].draft() ? " (draft)" : "");
        if (row.txtDelete) row.txtDelete->text = r == armedRow_ ? "Sure?" : "Delete";
    }
    if (txtPage) txtPage->text = std::to_string(page_ + 1) + "/" + std::to_string(pages);
    if (txtEmpty) txtEmpty->gameObject()->SetActive(saved.empty());
    if (btnPrev) btnPrev->SetInteractable(page_ > 0);
    if (btnNext) btnNext->SetInteractable(page_ < pages - 1);
}

void MyLevelsPopup::ShowRename() {
    if (renamePanel) renamePanel->SetActive(renaming_ != 0);
    // The underscore is only drawn as a cursor; name_ never receives it here.
    if (txtRename) txtRename->text = name_ + "_";
}

void MyLevelsPopup::TouchOpen(int row) {
    const int id = IdOnRow(row);
    if (!id) return;
    // The popup closes first, as OpenSaved may put up the keep-your-work question.
    Close();
    if (EditorScreen* screen = EditorScreen::instance.get()) screen->OpenSaved(id);
}

void MyLevelsPopup::TouchRename(int row) {
    const int id = IdOnRow(row);
    if (!id) return;
    // Renaming disarms a pending delete; ShowPage below then puts its "Sure?" label back to
    // "Delete".
    armedRow_ = -1;
    std::optional<my_levels::SavedLevel> saved = my_levels::Find(id);
    renaming_ = id;
    name_ = saved ? saved->name : std::string();
    ShowPage();
    ShowRename();
}

void MyLevelsPopup::TouchDelete(int row) {
    const int id = IdOnRow(row);
    if (!id) return;
    // The first press only arms the row. Pressing Delete on row 1 and then on row 2 moves the
    // arming to row 2 and deletes nothing.
    if (armedRow_ != row) {
        armedRow_ = row;  // the second press deletes
        ShowPage();
        return;
    }
    // Later entries move up after the removal, so a row left armed would delete its new entry at a
    // single press.
    armedRow_ = -1;
    my_levels::Remove(id);
    // The editor's level stays on screen; it is a new entry now if it was this one.
    EditorSession& s = Session();
    if (s.savedId == id) {
        // Overwrite refuses an id that is no longer listed, so the session must not keep this one.
        s.savedId.reset();
        s.savedRevision = s.level.Revision() + 1;
    }
    if (EditorScreen* screen = EditorScreen::instance.get()) screen->Redraw();
    NotificationPopup::Notify("Level deleted");
    ShowPage();
}

void MyLevelsPopup::TouchPrev() {
    // armedRow_ is a position on the page, so it would point at a different entry after the turn.
    armedRow_ = -1;
    --page_;
    ShowPage();
}

void MyLevelsPopup::TouchNext() {
    armedRow_ = -1;
    ++page_;
    ShowPage();
}

void MyLevelsPopup::TouchNew() {
    Close();
    if (EditorScreen* screen = EditorScreen::instance.get()) screen->NewLevel();
}

void MyLevelsPopup::TouchKey(char letter) {
    // The limit counts bytes, as the store's own check does; a 40-byte name takes no more keys.
    if (!renaming_ || int(name_.size()) >= my_levels::kMaxNameBytes) return;
    // A word after a space starts with a capital, the rest is small: "My tower 2".
    const bool capital = name_.empty() || name_.back() == ' ';
    // The condition groups as (capital or not A to Z): T gives "t" after "My" but "T" after "My ",
    // and a digit passes unchanged.
    name_ += capital || letter < 'A' || letter > 'Z' ? letter : char(letter - 'A' + 'a');
    ShowRename();
}

void MyLevelsPopup::TouchKeyBack() {
    if (!renaming_ || name_.empty()) return;
    name_.pop_back();
    ShowRename();
}

void MyLevelsPopup::TouchRenameOk() {
    if (!renaming_) return;
    std::string error;
    // Rename trims the name and refuses one left empty, so a name of spaces ends up here with the
    // error text.
    if (!my_levels::Rename(renaming_, name_, &error)) {
        NotificationPopup::Notify(error);  // the panel stays with the name as typed
        return;
    }
    renaming_ = 0;
    ShowPage();
    ShowRename();
    if (EditorScreen* screen = EditorScreen::instance.get()) screen->Redraw();
}

void MyLevelsPopup::TouchRenameCancel() {
    renaming_ = 0;
    ShowRename();
}

}  // namespace editor
