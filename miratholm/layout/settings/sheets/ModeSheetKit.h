// What the settings sheets and pages of the pane modes share: string and list helpers, the font
// block of the general pages, the pair-of-lists buttons, the sheets' hidden page shortcuts and a
// sheet template that restores and saves its mode's defaults with the settings class's own copy
// operation (never the shared flag words). UI thread only.
#pragma once
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CCheckListBox.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CListBox.h"

CString SheetString(UINT id);
// The text of the selected entry; empty without a selection.
CString SelectedComboText(CComboBox& box);
CString ListItemText(CListBox& box, int index);
// A check box or radio button set from a flag, and its flag (1 when checked, else 0).
inline void CheckButton(CButton& b, int on) { b.SetCheck(on ? BST_CHECKED : BST_UNCHECKED); }
inline int ButtonChecked(CButton& b) { return b.GetCheck() == BST_CHECKED ? 1 : 0; }
// A flag check box's click: its flag into the working copy through set (nothing without one);
// follower, when given, enabled while the box is checked.
template <class D>
void StoreCheckFlag(D* d, void (D::*set)(int), CButton& box, CWnd* follower = nullptr) {
  const int on = ButtonChecked(box);
  if (d) (d->*set)(on);
  if (follower) follower->EnableWindow(on);
}
// Message id with one OK button over the page.
void TellSheetUser(CWnd* page, UINT id);
// Whether the page is shown in a sheet run as a wizard (the pane settings wizard), where some
// choices take another course than in the mode's own settings sheet.
bool InWizardSheet(const CWnd* page);
// The name the symbol lists gave a list, or, when they gave none for a named list (a list or a
// group: they have not been loaded yet), words that say so with the list's id.
class CListID;
CString ShownListName(const CString& name, const CListID& list);
// A choice that stays empty because its data has not come: text is shown in the control's place
// (to the page's right edge, two lines high at least) and the control hidden; an empty text shows
// the control again.
void NoteMissingData(CWnd* page, CWnd& control, const CString& text);
// The note shown in the control's place; NULL while there is none.
CWnd* GetMissingDataNote(CWnd* page, CWnd& control);
// Each of the boxes emptied and filled with the installed font faces.
void FillFontFaceCombos(std::initializer_list<CComboBox*> boxes);
// The face a box commits: the stored one while the box shows the family that draws it (a face
// the machine draws with another family keeps its name in the settings), else the box's.
CString CommittedFace(CComboBox& box, const CString& stored);
// Selects the entry that starts with the settings' text face (the system face when it is empty or
// not installed) and the one of its digit face (string 36022 likewise).
void SelectModeFontFaces(CModeData& d, CComboBox& textFace, CComboBox& digitFace);
// Selects the entry for face (the system face when face is empty or not in the box): with exact
// the entry must equal it, else the first entry that starts with it.
void SelectTextFontFace(CComboBox& box, const CString& face, bool exact);
// Selects the first entry that starts with face (without case), else the first that starts with
// fallback.
void SelectFaceOr(CComboBox& box, const CString& face, const CString& fallback);
// The two faces from the boxes into the settings.
void CommitModeFontFaces(CModeData& d, CComboBox& textFace, CComboBox& digitFace);
// Shows or enables a control of the page by id; a control the template lacks is skipped.
void ShowPageItem(CWnd* page, int id, bool show);
void EnablePageItem(CWnd* page, int id, bool enable);
// The buttons of a page that moves entries between two lists: Add while the available list holds
// an entry, Remove while the chosen one does; a button that is disabled first gives the focus to
// the other one.
void UpdateListPairAddRemove(CListBox& available, CListBox& chosen, CButton& add, CButton& remove);
// Add enabled when canAdd, else Remove takes the focus and Add is disabled; Remove likewise.
void EnableListPairAdd(bool canAdd, CButton& add, CButton& remove);
void EnableListPairRemove(bool canRemove, CButton& add, CButton& remove);
// Up and down for entry index of the first count entries (none outside them, none past their ends).
void EnableMoveArrows(int index, int count, CButton& up, CButton& down);
// Up and down for the chosen list's entry index (neither outside the list, none past its ends),
// and Remove as above.
void UpdateListPairMoveButtons(CListBox& chosen, int index, CButton& up, CButton& down, CButton& add,
                               CButton& remove);
// The controls of a pair-of-lists page bound to their members: the available list 1202, the
// chosen list 1203, Add 1101, Remove 1102, Up 1103 and Down 1104.
class CDataExchange;
void BindListPairControls(CDataExchange* pDX, CListBox& available, CListBox& chosen, CButton& add, CButton& remove,
                          CButton& up, CButton& down);
// Add on a pair-of-lists page: the available list's selected entry goes into the chosen list below
// its selection (with none, at the top, or in the wizard at the end), checked and selected, and
// the available entry that takes its place is selected.
// The chosen index; LB_ERR when nothing is selected (the user told nothingSelected over the page)
// or the entry is chosen already (Remove takes the focus, Add is disabled).
int AddAvailableToChosen(CWnd* page, CListBox& available, CCheckListBox& chosen, CButton& add, CButton& remove,
                         UINT nothingSelected);
// Deletes entry at (an entry of the list) and selects the one that takes its place, or the one
// before when it was the last; the new selection, LB_ERR when the list is left empty.
int DeleteListEntry(CListBox& list, int at);
// Moves the checked list's entry at one place up or down with its text, item data and check, and
// selects it there. The index it went to; LB_ERR (nothing changed) when at is no entry or the
// entry would leave the list.
int MoveCheckListEntry(CCheckListBox& list, int at, bool up);
// The same for the list's selected entry; without a selection the user is told nothingSelected
// over the page and nothing moves (LB_ERR).
int MoveSelectedCheckListEntry(CWnd* page, CCheckListBox& list, bool up, UINT nothingSelected);
// Gives a move-up or move-down icon button image 3 or 4 of bitmap 55.
class CGoxIconButton;
void SetMoveButtonImage(CGoxIconButton& button, bool up);
// The tip window of a page's move-up and move-down buttons (strings upTip and downTip) and their
// images; FALSE, tip NULL, when the tip window cannot be made.
class CGoxToolTip;
BOOL CreateMoveButtonTips(CWnd* page, CGoxToolTip*& tip, CGoxIconButton& up, CGoxIconButton& down, UINT upTip,
                          UINT downTip);
// The tip window made there gone (tip NULL).
void DestroyMoveButtonTips(CGoxToolTip*& tip);

// A page's symbol box: an edit and its search button. The keys: Alt+X runs search while the button
// is enabled; Enter in the edit resolves its text, a text that does not resolve keeping the focus
// there. TRUE when pMsg was one of them.
using SymbolResolver = std::function<BOOL(const CString& text)>;
BOOL HandleSymbolBoxKeys(MSG* pMsg, CWnd& edit, CWnd& search, const SymbolResolver& resolve,
                         const std::function<void()>& search_);
// resolve(text) with busy set while it runs, so that the page's kill-focus handler leaves alone the
// focus moves the look-up makes.
inline BOOL ResolveWhileBusy(BOOL& busy, const SymbolResolver& resolve, const CString& text) {
  busy = TRUE;
  const BOOL ok = resolve(text);
  busy = FALSE;
  return ok;
}
// The symbol box's text looked up: TRUE with the symbol in id, its shown text in shown and in the
// edit; FALSE (nothing changed) when it does not resolve, a text that is not blank being told to the user.
BOOL ResolveSymbolBox(CWnd* page, const CString& text, CWnd& edit, CString& id, CString& shown);
// A symbol-box page's messages before dispatch: the box's keys (resolve should run the look-up
// busy, see ResolveWhileBusy) and the tip window's relay. TRUE when pMsg was taken.
template <class Tip>
BOOL PreTranslateSymbolPage(MSG* pMsg, CWnd& edit, CWnd& search, const SymbolResolver& resolve,
                            const std::function<void()>& onSearch, Tip& tip) {
  if (HandleSymbolBoxKeys(pMsg, edit, search, resolve, onSearch)) return TRUE;
  if (tip.GetSafeHwnd()) tip.RelayEvent(pMsg);
  return FALSE;
}
// Leaving the page: a typed text must resolve (FALSE, the focus in the edit, when it does not); an
// empty box calls onEmpty when there is one. TRUE: the page may be left.
BOOL LeaveSymbolBox(CWnd& edit, const SymbolResolver& resolve, const std::function<void()>& onEmpty);

// The exchanges the login may see: those of the quote service's exchange list whose numbers the
// login's exchange rights name (none when the login has no rights); nullopt when the quote service
// gives no exchange list. Tests give their own source (an empty function restores the real one).
struct EntitledExchange {
  int id;
  std::string code;
};
using EntitledExchanges = std::optional<std::vector<EntitledExchange>>;
EntitledExchanges GetEntitledExchanges();
void SetEntitledExchangeSource(std::function<EntitledExchanges()> source);

// The symbol library's list picker over the page, opened on the list type and id and, when the
// user chose one, TRUE with them changed; FALSE (nothing changed) when the user cancelled or the
// program has no symbol lists. nFlag is the library's. Tests give their own picker (an empty
// function restores the library's).
BOOL PickSymbolList(CWnd* page, int& type, CString& id, int nFlag);
using SymbolListPicker = std::function<BOOL(CWnd* page, int& type, CString& id, int nFlag)>;
void SetSymbolListPicker(SymbolListPicker picker);
// The picker opened on the list; a chosen list becomes its type and id (bAsText: through the
// list's text form "type,id", as the settings' own lists take it; else SetData with bNotify).
// FALSE when nothing was chosen.
BOOL PickSymbolListInto(CWnd* page, CListID& list, int nFlag, BOOL bAsText, BOOL bNotify = FALSE);

// The zero-size buttons with an accelerator caption that show page (id - 1115) for Alt+letter.
class CPageShortcuts {
 public:
  static constexpr UINT kFirst = 1115;
  void Create(CPropertySheet* sheet, const std::vector<const char*>& captions);
  // TRUE when id is one of the shortcuts (the page is then shown).
  BOOL OnCommand(CPropertySheet* sheet, UINT id) const;
  // Which shortcut id is (0 for the first caption), -1 for none.
  int IndexOf(UINT id) const;

 private:
  CButton m_buttons[4];
  int m_count = 0;
};

// The font row of a page's template at line y (its labels two units lower): the font size, text
// face and digit face boxes with their labels, in that order; wide gives the faces the room the
// sector and bid/ask pages have. The template goes on after it.
class DialogTemplate;
DialogTemplate& AddFontRow(DialogTemplate& t, int y, int sizeId, int textId, int digitId, DWORD comboStyle,
                           bool wide = false);

// The symbol and list rows at the top of a chart page's template: the symbol box with its search
// button and the locked and following choices, the list name with its picker button and the
// symbol-code check box, and the separator below them. The template goes on after it.
struct SymbolRowIds {
  int symbol, search, locked, follows, listName, pickList, showSymbolID, separator;
};
DialogTemplate& AddSymbolRows(DialogTemplate& t, const SymbolRowIds& ids);

// Every created page of the sheet fills its controls afresh from the working copy.
void ResetCreatedPages(CPropertySheet* sheet);

// A settings sheet over Data with the page shortcuts; Copy(to, from) is the class's copy
// operation. 5052 restores mode's default into the working copy (validated, shown pages
// refilled); 5051 commits the shown pages, then the default takes the working copy (less what
// PrepareDefault drops) with Init set and the defaults document is written. The pages stand on
// CModePropertyPage alone, so another holder of a working copy can show them.
template <class Data>
class TModePropertySheet : public CModePropertySheet {
 public:
  TModePropertySheet(LPCSTR kind, CWnd* pPane, int mode, std::initializer_list<const char*> shortcuts)
      : CModePropertySheet(kind, pPane, mode), m_captions(shortcuts) {
    SetWorkingCopy(&m_data);
  }

  Data* GetDefaultData() const {
    IDefaultModeSet* set = GetDefaultModeSet();
    return set ? dynamic_cast<Data*>(set->GetDefaultModeData(GetMode())) : nullptr;
  }
  virtual void RestoreModeDefaults() {
    if (!AskYesNo(kRestoreDefaults)) return;
    Data* def = GetDefaultData();
    if (!def) return;
    Copy(m_data, *def);
    m_data.Validate();
    ResetCreatedPages(this);
  }
  virtual BOOL SaveModeAsDefault() {
    if (!CommitPages()) return FALSE;
    if (!AskYesNo(kSaveAsDefault)) return FALSE;
    Data* def = GetDefaultData();
    if (!def) return FALSE;
    Copy(*def, m_data);
    PrepareDefault(*def);
    def->SetInitialized(1);
    return GetDefaultModeSet()->SaveDefaultModeSet();
  }

  Data m_data;

 protected:
  static constexpr UINT kRestoreDefaults = 5052;
  static constexpr UINT kSaveAsDefault = 5051;
  virtual void Copy(Data& to, const Data& from) = 0;
  // What a saved default leaves out of the working copy (nothing unless a sheet says).
  virtual void PrepareDefault(Data& def) {}
  // The shortcut of caption i: page i when the sheet has it.
  virtual void ShowShortcutPage(int i) {
    if (i < this->GetPageCount()) this->SetActivePage(i);
  }

  BOOL OnInitDialog() override {
    CModePropertySheet::OnInitDialog();
    m_shortcuts.Create(this, m_captions);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
      if (id == kRestoreDefaults) {
        RestoreModeDefaults();
        return TRUE;
      }
      if (id == kSaveAsDefault) {
        SaveModeAsDefault();
        return TRUE;
      }
      if (const int i = m_shortcuts.IndexOf(id); i >= 0) {
        ShowShortcutPage(i);
        return TRUE;
      }
    }
    return CModePropertySheet::OnCommand(wParam, lParam);
  }

 private:
  std::vector<const char*> m_captions;  // string literals
  CPageShortcuts m_shortcuts;
};
