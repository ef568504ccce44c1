/*
 * Fills, binds and updates the dialog controls that the settings pages share, and reads back what
 * the user chose in them. Almost every helper works on the controls and settings object passed in,
 * so the list boxes, combo boxes and windows themselves hold the state between calls. The font
 * helpers agree on one mapping, from a face name to the family that draws it, for filling,
 * selecting and committing. The exchange reader and the symbol list picker each look first at a
 * replaceable function kept for the whole program, and go to the client libraries when it is
 * empty.
 */
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "clientlibs/goxUI/CGoxIconButton.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {
// "No symbol %s": the text that named none, and the form a full symbol takes.
constexpr UINT kStrSymbolNotFound = 39121;
}  // namespace

CString SheetString(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

CString ShownListName(const CString& name, const CListID& list) {
  const int type = list.GetType();
  // A name already given wins, even for these types. Any other type, or a list without an id,
  // returns the name as it came, so the result can still be empty.
  if (!name.IsEmpty() || list.GetID().IsEmpty() || (type != 1 && type != 2 && type != 3 && type != 6)) return name;
  CString text;
  text.Format(36118, list.GetID().GetString());
  return text;
}

namespace {
// The note's id follows the control's, out of the way of the templates' own ids.
int NoteID(CWnd& control) { return 0x6000 + (control.GetDlgCtrlID() & 0x0FFF); }
}  // namespace

CWnd* GetMissingDataNote(CWnd* page, CWnd& control) {
  // Nothing remembers the note: it is found again by the id worked out from the control's. Control
  // 1202 (0x4B2) has its note at 0x64B2. Only the low 12 bits count, so two controls of one page
  // that need notes must differ in them.
  CWnd* note = page && control.GetSafeHwnd() ? page->GetDlgItem(NoteID(control)) : nullptr;
  // The note's own style bit is tested, so a note that was hidden counts as none, while one on a
  // page that is itself hidden still counts.
  return note && (note->GetStyle() & WS_VISIBLE) ? note : nullptr;
}

void NoteMissingData(CWnd* page, CWnd& control, const CString& text) {
  if (!page || !control.GetSafeHwnd()) return;
  const UINT id = static_cast<UINT>(NoteID(control));
  CWnd* note = page->GetDlgItem(static_cast<int>(id));
  // The note is hidden rather than destroyed, and a later call with a text finds it and uses it
  // again.
  if (text.IsEmpty()) {
    if (note) note->ShowWindow(SW_HIDE);
    control.ShowWindow(SW_SHOW);
    return;
  }
  // In dialog units: 7 is the margin kept free at the page's right edge and 20 the least height.
  // MapDialogRect turns both into pixels for the page's font.
  CRect r, client, unit(0, 0, 7, 20);
  control.GetWindowRect(&r);
  page->ScreenToClient(&r);
  page->GetClientRect(&client);
  ::MapDialogRect(page->GetSafeHwnd(), &unit);
  // The rectangle only grows. With the control ending at 100, a client width of 300 and a margin
  // of 12 pixels, the note ends at 288; a control that already reaches further keeps its own right
  // edge.
  r.right = std::max(r.right, client.right - unit.left);
  r.bottom = std::max(r.bottom, r.top + unit.bottom);
  if (!note) {
    // A plain window of the page, gone with it.
    HWND made = ::CreateWindowExA(0, "STATIC", text, WS_CHILD | SS_LEFT, r.left, r.top, r.Width(), r.Height(),
                                  page->GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                                  nullptr);
    if (!made) return;
    ::SendMessageA(made, WM_SETFONT, static_cast<WPARAM>(page->SendMessage(WM_GETFONT)), FALSE);
    note = page->GetDlgItem(static_cast<int>(id));
    if (!note) return;
  } else {
    note->SetWindowText(text);
    note->MoveWindow(&r);
  }
  // The control goes only once the note exists. The returns above, taken when the note could not
  // be made, leave the control in view.
  control.ShowWindow(SW_HIDE);
  note->ShowWindow(SW_SHOW);
}

CString SelectedComboText(CComboBox& box) {
  CString text;
  if (box.GetCurSel() != CB_ERR) box.GetLBText(box.GetCurSel(), text);
  return text;
}

CString ListItemText(CListBox& box, int index) {
  CString text;
  if (index >= 0 && index < box.GetCount()) box.GetText(index, text);
  return text;
}

void TellSheetUser(CWnd* page, UINT id) {
  if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(page, id, MB_OK);
}

bool InWizardSheet(const CWnd* page) {
  // A null page, or a parent that is not a property sheet, ends up as a null sheet and so as
  // false.
  const auto* sheet = dynamic_cast<const CPropertySheet*>(page ? page->GetParent() : nullptr);
  return sheet && (sheet->m_psh.dwFlags & PSH_WIZARD) != 0;
}

void FillFontFaceCombos(std::initializer_list<CComboBox*> boxes) {
  CFontMgr2* fonts = GetFontMgr();
  CMapStringToString* faces = fonts ? fonts->GetInstalledFaces() : nullptr;
  // The faces this machine has: a Windows name that another family stands in for is not one, and
  // the user is shown the family that would draw it instead.
  std::vector<CString> drawn;
  // Without a font manager or its face map the list stays empty, and the boxes below are still
  // cleared.
  if (faces) {
    POSITION pos = faces->GetStartPosition();
    while (pos) {
      CString key, value;
      faces->GetNextAssoc(pos, key, value);
      // A face drawn by another family is left out here, so selecting or committing such a face
      // has to go through DrawnFace, as SelectFace and CommittedFace do.
      if (CFontMgr2::DrawnFace(key) == key) drawn.push_back(key);
    }
  }
  for (CComboBox* box : boxes) {
    box->ResetContent();
    for (const CString& face : drawn) box->AddString(face);
  }
}

namespace {
// Whether the machine knows the face: a family of its own or a Windows name it draws with another.
bool KnownFace(const CString& face) {
  CFontMgr2* fonts = GetFontMgr();
  CMapStringToString* faces = fonts ? fonts->GetInstalledFaces() : nullptr;
  CString value;
  return !face.IsEmpty() && faces != nullptr && faces->Lookup(face, value);
}

// The box shows the family that draws the face, or the fallback's when the machine does not know
// the face at all.
void SelectFace(CComboBox& box, const CString& face, const CString& fallback, bool exact = false) {
  // FindString takes the first entry that begins with the text, FindStringExact the whole entry;
  // neither minds case, and -1 starts the search at the top.
  auto find = [&](const CString& text) { return exact ? box.FindStringExact(-1, text) : box.FindString(-1, text); };
  // Four tries, each made only when those before found nothing: the family that draws the face,
  // the face's own name, the family that draws the fallback, the fallback's own name. If A is
  // drawn by B, the box lists only B, and the first try selects it.
  int at = KnownFace(face) ? box.FindStringExact(-1, CFontMgr2::DrawnFace(face)) : CB_ERR;
  if (at == CB_ERR && !face.IsEmpty()) at = find(face);
  if (at == CB_ERR && !fallback.IsEmpty()) at = box.FindStringExact(-1, CFontMgr2::DrawnFace(fallback));
  if (at == CB_ERR) at = find(fallback);
  // When every try failed, at is CB_ERR (-1), which clears the selection.
  box.SetCurSel(at);
}

CString SystemFace() {
  CFontMgr2* fonts = GetFontMgr();
  return fonts ? fonts->GetSystemFaceName() : CString();
}
}  // namespace

void SelectTextFontFace(CComboBox& box, const CString& face, bool exact) { SelectFace(box, face, SystemFace(), exact); }

void SelectFaceOr(CComboBox& box, const CString& face, const CString& fallback) { SelectFace(box, face, fallback); }

void SelectModeFontFaces(CModeData& d, CComboBox& textFace, CComboBox& digitFace) {
  SelectFace(textFace, d.GetTextFontFace(), SystemFace());
  SelectFace(digitFace, d.GetDigitFontFace(), SheetString(36022));
}

CString CommittedFace(CComboBox& box, const CString& stored) {
  const CString shown = SelectedComboText(box);
  // Without this, committing an untouched page would overwrite the stored name. With A stored and
  // drawn by B, a box showing B gives back A; once the user picks C, C is returned. A box without
  // a selection shows an empty text.
  return KnownFace(stored) && CFontMgr2::DrawnFace(stored) == shown ? stored : shown;
}

void CommitModeFontFaces(CModeData& d, CComboBox& textFace, CComboBox& digitFace) {
  d.SetTextFontFace(CommittedFace(textFace, d.GetTextFontFace()));
  d.SetDigitFontFace(CommittedFace(digitFace, d.GetDigitFontFace()));
}

void ShowPageItem(CWnd* page, int id, bool show) {
  if (CWnd* w = page->GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void EnablePageItem(CWnd* page, int id, bool enable) {
  if (CWnd* w = page->GetDlgItem(id)) w->EnableWindow(enable);
}

int DeleteListEntry(CListBox& list, int at) {
  const int count = list.GetCount();
  // Worked out from the count before the deletion. Of 5 entries, deleting 2 selects 2 again, which
  // is the former 3; deleting 4 selects 3; deleting the only entry selects nothing.
  const int next = count == 1 ? LB_ERR : at < count - 1 ? at : at - 1;
  list.DeleteString(static_cast<UINT>(at));
  if (next != LB_ERR) list.SetCurSel(next);
  return next;
}

int MoveCheckListEntry(CCheckListBox& list, int at, bool up) {
  const int other = up ? at - 1 : at + 1;
  if (at < 0 || at >= list.GetCount() || other < 0 || other >= list.GetCount()) return LB_ERR;
  // Text, item data and check mark go with the deleted entry, so all three are read first.
  const CString text = ListItemText(list, at);
  const DWORD_PTR data = list.GetItemData(at);
  const int check = list.GetCheck(at);
  list.DeleteString(static_cast<UINT>(at));
  // The same index serves both directions because the deletion has already closed the gap. Moving
  // A down in A B C leaves B C, and inserting at 1 gives B A C.
  list.InsertString(other, text);
  list.SetItemData(other, data);
  list.SetCheck(other, check);
  list.SetCurSel(other);
  return other;
}

void SetMoveButtonImage(CGoxIconButton& button, bool up) {
  button.SetBitmap(55, 16, 16, up ? 3 : 4, RGB(192, 192, 192));
  button.SetDisplayStyle(2);
}

void CPageShortcuts::Create(CPropertySheet* sheet, const std::vector<const char*>& captions) {
  m_count = 0;
  for (const char* caption : captions) {
    // Captions beyond the size of m_buttons are dropped. The others get consecutive ids, so the
    // third caption has 1117.
    if (m_count >= static_cast<int>(std::size(m_buttons))) break;
    m_buttons[m_count].Create(caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), sheet,
                              kFirst + static_cast<UINT>(m_count));
    ++m_count;
  }
}

BOOL CPageShortcuts::OnCommand(CPropertySheet* sheet, UINT id) const {
  if (id < kFirst || id >= kFirst + static_cast<UINT>(m_count)) return FALSE;
  // A shortcut whose page the sheet lacks changes nothing, but the command still counts as
  // handled.
  if (static_cast<int>(id - kFirst) < sheet->GetPageCount()) sheet->SetActivePage(static_cast<int>(id - kFirst));
  return TRUE;
}

int CPageShortcuts::IndexOf(UINT id) const {
  return id >= kFirst && id < kFirst + static_cast<UINT>(m_count) ? static_cast<int>(id - kFirst) : -1;
}

void ResetCreatedPages(CPropertySheet* sheet) {
  for (int i = 0; i < sheet->GetPageCount(); ++i) {
    auto* page = DYNAMIC_DOWNCAST(CModePropertyPage, sheet->GetPage(i));
    // A property sheet makes a page's window when the page is first shown. Pages without a window
    // have no controls to refill and are passed over, as are pages of another class.
    if (!page || !page->GetSafeHwnd()) continue;
    page->LoadFromWorkingCopy();
    page->ResetControls();
  }
}

namespace {
// One function object for the whole program, made on first use. The reference lets the setter
// replace it and the getter call it.
std::function<EntitledExchanges()>& EntitledSource() {
  static std::function<EntitledExchanges()> source;
  return source;
}

EntitledExchanges ReadEntitledExchanges() {
  HalpExchInfo* exchanges = nullptr;
  int exchangeCount = 0;
  // No exchange list gives nullopt, whereas a list without matching rights gives an empty vector;
  // callers can tell the two apart.
  if (!HalpGetExch(&exchanges, &exchangeCount, 1)) return std::nullopt;
  std::vector<EntitledExchange> out;
  unsigned char* rights = nullptr;
  int rightCount = 0;
  if (VornGetLoginInfoAuth(0, &rights, &rightCount)) {
    for (int i = 0; i < rightCount; ++i) {
      // The rights come as records of 412 bytes, so record 2 starts at byte 824. Each begins with
      // the exchange number as text, and strnlen keeps the reading inside the record when no
      // terminator is found.
      const char* entry = reinterpret_cast<const char*>(rights + static_cast<size_t>(i) * 412);
      const int number = std::atoi(std::string(entry, strnlen(entry, 412)).c_str());
      // The result follows the order of the rights, not that of the exchange list. The loop goes
      // on after a match, so every exchange with that number is added.
      for (int k = 0; k < exchangeCount; ++k) {
        if (exchanges[k].nExchID != number) continue;
        out.push_back({exchanges[k].nExchID,
                       std::string(exchanges[k].szCode, strnlen(exchanges[k].szCode, sizeof(exchanges[k].szCode)))});
      }
    }
    delete[] rights;
  }
  // Both arrays are freed here. The codes were copied into strings before, so nothing in the
  // result points into them.
  delete[] exchanges;
  return out;
}
}  // namespace

// Nothing is cached: each call asks the source again.
EntitledExchanges GetEntitledExchanges() { return EntitledSource() ? EntitledSource()() : ReadEntitledExchanges(); }

void SetEntitledExchangeSource(std::function<EntitledExchanges()> source) { EntitledSource() = std::move(source); }

namespace {

SymbolListPicker& ListPicker() {
  static SymbolListPicker picker;
  return picker;
}

}  // namespace

BOOL PickSymbolList(CWnd* page, int& type, CString& id, int nFlag) {
  // The replacement comes before the stock manager is looked at, so it works in a program that has
  // none.
  if (ListPicker()) return ListPicker()(page, type, id, nFlag);
  CGoxSymbolListMgr* lists = g_pStockMgr != nullptr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (lists == nullptr) return FALSE;
  return CGoxSymbolListMgr::DoSelectUI(lists, g_pStockMgr->GetSymbolTableMgr(), page ? page->GetSafeHwnd() : nullptr,
                                       &type, id, nFlag, FALSE) != 0;
}

void SetSymbolListPicker(SymbolListPicker picker) { ListPicker() = std::move(picker); }

BOOL PickSymbolListInto(CWnd* page, CListID& list, int nFlag, BOOL bAsText, BOOL bNotify) {
  // The picker works on copies, so a cancelled choice leaves the list as it was.
  int type = list.GetType();
  CString id = list.GetID();
  if (!PickSymbolList(page, type, id, nFlag)) return FALSE;
  if (bAsText) {
    CString text;
    // Type 2 with id ABC becomes "2,ABC". bNotify plays no part on this path.
    text.Format("%d,%s", type, id.GetString());
    list.FromString(text);
  } else {
    list.SetData(type, id, bNotify);
  }
  return TRUE;
}

void EnableListPairAdd(bool canAdd, CButton& add, CButton& remove) {
  if (!canAdd) {
    // The focus moves before the button is disabled, since Windows does not take it off a window
    // being disabled and key presses would then go nowhere.
    remove.SetFocus();
    add.EnableWindow(FALSE);
  } else {
    add.EnableWindow(TRUE);
  }
}

void EnableListPairRemove(bool canRemove, CButton& add, CButton& remove) {
  if (!canRemove) {
    add.SetFocus();
    remove.EnableWindow(FALSE);
  } else {
    remove.EnableWindow(TRUE);
  }
}

void EnableMoveArrows(int index, int count, CButton& up, CButton& down) {
  // An index of -1, as a list without a selection gives, disables both arrows. Of 3 entries, 0
  // allows only down, 1 both and 2 only up; a single entry allows neither.
  const bool inside = index >= 0 && index < count;
  up.EnableWindow(inside && index > 0);
  down.EnableWindow(inside && index < count - 1);
}

void UpdateListPairAddRemove(CListBox& available, CListBox& chosen, CButton& add, CButton& remove) {
  EnableListPairAdd(available.GetCount() > 0, add, remove);
  EnableListPairRemove(chosen.GetCount() > 0, add, remove);
}

void UpdateListPairMoveButtons(CListBox& chosen, int index, CButton& up, CButton& down, CButton& add,
                               CButton& remove) {
  EnableMoveArrows(index, chosen.GetCount(), up, down);
  // Add is passed only to receive the focus when the chosen list is empty; whether it is enabled
  // does not change here.
  EnableListPairRemove(chosen.GetCount() > 0, add, remove);
}

void BindListPairControls(CDataExchange* pDX, CListBox& available, CListBox& chosen, CButton& add, CButton& remove,
                          CButton& up, CButton& down) {
  DDX_Control(pDX, 1202, available);
  DDX_Control(pDX, 1203, chosen);
  DDX_Control(pDX, 1101, add);
  DDX_Control(pDX, 1102, remove);
  DDX_Control(pDX, 1103, up);
  DDX_Control(pDX, 1104, down);
}

int AddAvailableToChosen(CWnd* page, CListBox& available, CCheckListBox& chosen, CButton& add, CButton& remove,
                         UINT nothingSelected) {
  const int at = available.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(page, nothingSelected);
    return LB_ERR;
  }
  const CString name = ListItemText(available, at);
  // Entries are compared by their whole text, not by item data. A duplicate stays in the available
  // list.
  if (chosen.FindStringExact(-1, name) != LB_ERR) {
    remove.SetFocus();
    add.EnableWindow(FALSE);
    return LB_ERR;
  }
  // The sheets put an entry added without a chosen one selected first, the wizard last, after
  // what the pane shows already.
  const int below = chosen.GetCurSel();
  // With entry 1 selected the new one goes to 2. For -1 InsertString appends, so the index used
  // from here on must be the one it returns.
  const int to = chosen.InsertString(below != LB_ERR ? below + 1 : InWizardSheet(page) ? -1 : 0, name);
  chosen.SetItemData(to, available.GetItemData(at));
  chosen.SetCheck(to, 1);
  chosen.SetCurSel(to);
  available.DeleteString(static_cast<UINT>(at));
  const int left = available.GetCount();
  // Of 3 available entries, adding entry 0 selects the new 0, and adding entry 2 leaves 2 and
  // selects 1. After the last entry is taken, -1 clears the selection.
  available.SetCurSel(left == 0 ? -1 : at < left ? at : left - 1);
  return to;
}

BOOL ResolveSymbolBox(CWnd* page, const CString& text, CWnd& edit, CString& id, CString& shown) {
  CString symbol, display;
  if (!ResolveSymbolAndText(page, text, &symbol, &display)) {
    // A text that names no symbol is told, not dropped: the box keeps it for the user to mend.
    CString typed = text;
    // Trimming serves the message only; the look-up had the text as typed. A blank text fails
    // without a message.
    typed.Trim();
    ICommonHost* host = GetCommonHost();
    if (!typed.IsEmpty() && host) {
      CString message;
      message.Format(SheetString(kStrSymbolNotFound), typed.GetString());
      host->AppMessageBoxText(page, message, MB_OK | MB_ICONWARNING);
    }
    return FALSE;
  }
  // The look-up wrote to local strings, and the caller's are set only now, so a failure leaves
  // them alone.
  id = symbol;
  shown = display;
  edit.SetWindowText(display);
  return TRUE;
}

BOOL CreateMoveButtonTips(CWnd* page, CGoxToolTip*& tip, CGoxIconButton& up, CGoxIconButton& down, UINT upTip,
                          UINT downTip) {
  tip = new CGoxToolTip;
  if (!tip->Create(page)) {
    // The caller's pointer is cleared along with the object, so DestroyMoveButtonTips can still be
    // called after a failure.
    delete tip;
    tip = nullptr;
    return FALSE;
  }
  tip->AddWindowTool(&up, SheetString(upTip));
  tip->AddWindowTool(&down, SheetString(downTip));
  SetMoveButtonImage(up, true);
  SetMoveButtonImage(down, false);
  return TRUE;
}

void DestroyMoveButtonTips(CGoxToolTip*& tip) {
  if (!tip) return;
  // The window goes before the object that wraps it. Clearing the pointer afterwards makes a
  // second call do nothing.
  if (tip->GetSafeHwnd()) tip->DestroyWindow();
  delete tip;
  tip = nullptr;
}

BOOL HandleSymbolBoxKeys(MSG* pMsg, CWnd& edit, CWnd& search, const SymbolResolver& resolve,
                         const std::function<void()>& search_) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == edit.GetSafeHwnd()) {
    CString text;
    edit.GetWindowText(text);
    // Enter is taken whether or not the text resolves, so it does not go on to press the dialog's
    // default button.
    if (!resolve(text)) edit.SetFocus();
    return TRUE;
  }
  // Alt+letter arrives as WM_SYSKEYDOWN. Unlike Enter, it is taken whichever window of the page
  // the message is for.
  if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == 'X' || pMsg->wParam == 'x') && search.GetSafeHwnd() &&
      search.IsWindowEnabled()) {
    search_();
    return TRUE;
  }
  return FALSE;
}

BOOL LeaveSymbolBox(CWnd& edit, const SymbolResolver& resolve, const std::function<void()>& onEmpty) {
  CString text;
  edit.GetWindowText(text);
  // Only a box without any character counts as empty; one holding blanks is passed to resolve.
  if (!text.IsEmpty()) {
    if (!resolve(text)) {
      edit.SetFocus();
      return FALSE;
    }
  } else if (onEmpty) {
    onEmpty();
  }
  return TRUE;
}

DialogTemplate& AddFontRow(DialogTemplate& t, int y, int sizeId, int textId, int digitId, DWORD comboStyle, bool wide) {
  // The wide form widens both face boxes by 10 and moves what follows the first by 10: the text
  // box ends at 202 instead of 192, the digit box at 293 instead of 273. The combo boxes' height
  // of 120 includes their dropped list.
  return t.LText(-1, ACP("字型大小:"), 7, y + 2, 40, 8)
      .ComboBox(sizeId, 48, y, 50, 120, comboStyle)
      .LText(-1, ACP("文字:"), 104, y + 2, 24, 8)
      .ComboBox(textId, 128, y, wide ? 74 : 64, 120, comboStyle)
      .LText(-1, ACP("數字:"), wide ? 208 : 198, y + 2, 22, 8)
      .ComboBox(digitId, wide ? 230 : 220, y, wide ? 63 : 53, 120, comboStyle);
}

int MoveSelectedCheckListEntry(CWnd* page, CCheckListBox& list, bool up, UINT nothingSelected) {
  const int at = list.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(page, nothingSelected);
    return LB_ERR;
  }
  // An entry already at the end it would move past gives LB_ERR as well, but without a message.
  return MoveCheckListEntry(list, at, up);
}

DialogTemplate& AddSymbolRows(DialogTemplate& t, const SymbolRowIds& ids) {
  return t.LText(-1, ACP("商品:"), 7, 9, 30, 8)
      .EditText(ids.symbol, 40, 7, 110, 12, ES_AUTOHSCROLL)
      .PushButton(ids.search, "", 153, 6, 16, 14)
      .RadioButton(ids.locked, ACP("鎖定商品"), 176, 8, 48, 10, WS_GROUP)
      .RadioButton(ids.follows, ACP("連動"), 228, 8, 44, 10)
      .LText(-1, ACP("清單:"), 7, 26, 30, 8)
      .EditText(ids.listName, 40, 24, 110, 12, ES_READONLY)
      .PushButton(ids.pickList, ACP("選擇..."), 153, 23, 46, 14)
      .CheckBox(ids.showSymbolID, ACP("顯示代碼"), 206, 25, 66, 10)
      .LText(ids.separator, "", 7, 40, 266, 8);
}
