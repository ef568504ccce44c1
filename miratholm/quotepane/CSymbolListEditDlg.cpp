/*
 * Builds the dialog from a template made in code and turns its nine buttons into calls or key
 * messages on the quote pane. Clicks arrive through OnCommand and Enter through OnOK; both lead to
 * DoButton, which acts on the pane and then rereads the cursor symbol and the edge flags, so that
 * the enabled buttons match the new state. The dialog changes no list itself: its symbol and flags
 * are only copies for display. Typed text has to resolve to a symbol before anything is inserted
 * or replaced.
 */
#include "miratholm/quotepane/CSymbolListEditDlg.h"

#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "platform/user/dialogtemplate.h"
#include "platform/user/monitor.h"
#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr UINT kBitmapButtons = 55;  // 16 x 16 cells: 2 search, 3 up, 4 down, 7 delete, 8 add before, 9 add after, 10 replace
constexpr COLORREF kMask = RGB(192, 192, 192);
constexpr UINT kStrSearchTip = 43610;
constexpr UINT kStrCaption = 43640;

// The nine buttons: id, picture cell and tool-tip string.
const struct {
  // The array order is both the left-to-right order on the dialog and the index into m_buttons.
  UINT id;
  int cell;
  UINT tip;
} kButtons[9] = {{IDC_SLE_PREV, 3, 43641},   {IDC_SLE_NEXT, 4, 43642},   {IDC_SLE_DELETE, 7, 43618},
                 {IDC_SLE_UP, 3, 43615},     {IDC_SLE_DOWN, 4, 43616},   {IDC_SLE_SEARCH, 2, kStrSearchTip},
                 {IDC_SLE_BEFORE, 8, 43643}, {IDC_SLE_AFTER, 9, 43644},  {IDC_SLE_REPLACE, 10, 43645}};

CString Text(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// The static initialiser runs the lambda once per process, at the first construction, so the
// strings loaded then stay in the template. It has to run before a window is created from the
// dialog id.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 190, 64, Text(kStrCaption), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("目前商品:"), 7, 8, 40, 10)
        .EditText(IDC_SLE_CURRENT, 48, 6, 135, 12, ES_READONLY | ES_AUTOHSCROLL)
        .LText(-1, ACP("新商品:"), 7, 24, 40, 10)
        .EditText(IDC_SLE_NEW, 48, 22, 135, 12, ES_AUTOHSCROLL | WS_TABSTOP);
    // Buttons are 14 units wide at a pitch of 15: the ninth starts at 7 + 8 * 15 = 127 and ends at
    // 141, just short of the cancel button at 143.
    for (int i = 0; i < 9; ++i) t.PushButton(static_cast<int>(kButtons[i].id), "", 7 + i * 15, 42, 14, 14);
    t.PushButton(IDCANCEL, Text(43646), 143, 42, 40, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_SYMBOL_LIST_EDIT), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

CSymbolListEditDlg::CSymbolListEditDlg(const CString& currentSymbol, BOOL atFirst, BOOL atLast, CQuotePaneWnd* pane)
    : CDialog(IDD_SYMBOL_LIST_EDIT, pane), m_strCurrent(currentSymbol), m_bFirst(atFirst), m_bLast(atLast),
      m_pPane(pane) {
  RegisterTemplate();
}

int CSymbolListEditDlg::ButtonCell(UINT id) {
  for (const auto& b : kButtons)
    if (b.id == id) return b.cell;
  return -1;
}

BOOL CSymbolListEditDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tips.Create(this);
  for (int i = 0; i < 9; ++i) {
    // A control that cannot be subclassed gets neither picture nor tip; the others are still set
    // up.
    if (!m_buttons[i].SubclassDlgItem(kButtons[i].id, this)) continue;
    m_buttons[i].SetBitmap(kBitmapButtons, 16, 16, kButtons[i].cell, kMask);
    m_tips.AddWindowTool(&m_buttons[i], Text(kButtons[i].tip));
  }
  ShowState();
  GotoDlgCtrl(GetDlgItem(IDC_SLE_NEW));
  // FALSE tells the dialog manager that the focus was set here; TRUE would move it to the first
  // tab stop.
  return FALSE;
}

BOOL CSymbolListEditDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Relies on the nine button ids being contiguous, 1101 to 1109. The edits and IDCANCEL lie
  // outside the range and go to the base class.
  if (HIWORD(wParam) == BN_CLICKED && id >= IDC_SLE_PREV && id <= IDC_SLE_REPLACE) {
    DoButton(id);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CSymbolListEditDlg::OnOK() {
  // Enter in the new symbol's edit adds it after the cursor; the dialog stays open.
  CWnd* focus = GetFocus();
  if (focus && focus->GetDlgCtrlID() == static_cast<int>(IDC_SLE_NEW)) {
    DoButton(IDC_SLE_AFTER);
    return;
  }
  CDialog::OnOK();
}

BOOL CSymbolListEditDlg::ResolveTyped(CString* symbol) {
  CWnd* edit = GetDlgItem(IDC_SLE_NEW);
  CString text, shown;
  if (edit) edit->GetWindowText(text);
  text.Trim();
  // A code and its name as the edit shows them: the code is what is looked up.
  const int blank = text.Find(' ');
  // Text such as "1101 NAME" is cut to "1101". The trim above means a blank is never at position
  // 0.
  if (blank > 0) text = text.Left(blank);
  // The empty test also covers a missing edit: text then stays empty and the lookup is not called
  // with a null window.
  if (!text.IsEmpty() && ResolveSymbolInEdit(edit, this, text, symbol, &shown)) return TRUE;
  MessageBeep(MB_ICONEXCLAMATION);
  if (edit) GotoDlgCtrl(edit);
  return FALSE;
}

// Cases that break end in Refresh; those that return leave the display as it was.
void CSymbolListEditDlg::DoButton(UINT id) {
  if (!m_pPane || !m_pPane->m_hWnd) return;
  CString symbol;
  switch (id) {
    case IDC_SLE_PREV:
    case IDC_SLE_NEXT:
      // Sent, not posted, so the pane has handled the key before Refresh reads the cursor.
      m_pPane->SendMessage(WM_KEYDOWN, id == IDC_SLE_PREV ? VK_UP : VK_DOWN, 0);
      break;
    case IDC_SLE_DELETE:
      m_pPane->DeleteCursorSymbol();
      break;
    case IDC_SLE_UP:
    case IDC_SLE_DOWN:
      m_pPane->MoveCursorSymbol(id == IDC_SLE_UP);
      break;
    case IDC_SLE_SEARCH:
      // Search only resolves the text; the symbol found is dropped and the pane is not touched.
      ResolveTyped(&symbol);
      return;
    case IDC_SLE_BEFORE:
    case IDC_SLE_AFTER:
      // On failure the typed text stays in the edit for correction; it is cleared only after an
      // insert.
      if (!ResolveTyped(&symbol)) return;
      m_pPane->InsertSymbol(symbol, id == IDC_SLE_BEFORE);
      SetDlgItemText(IDC_SLE_NEW, "");
      break;
    case IDC_SLE_REPLACE:
      if (!ResolveTyped(&symbol)) return;
      m_pPane->ReplaceCursorSymbol(symbol);
      SetDlgItemText(IDC_SLE_NEW, "");
      break;
    default:
      return;
  }
  Refresh();
}

void CSymbolListEditDlg::Refresh() {
  if (!m_pPane) return;
  m_strCurrent = m_pPane->GetCursorSymbol();
  m_pPane->GetCursorEdgeFlags(m_bFirst, m_bLast);
  // Without a window only the members are updated, as ShowState needs the controls.
  if (m_hWnd) ShowState();
}

void CSymbolListEditDlg::ShowState() {
  CString shown;
  // A symbol the lookup cannot name is shown as its raw id; no symbol leaves the field blank.
  if (!m_strCurrent.IsEmpty() && !GetSymbolCodeNameText(m_strCurrent, &shown)) shown = m_strCurrent;
  SetDlgItemText(IDC_SLE_CURRENT, shown);
  // Moving, deleting and replacing need a cursor symbol, stepping needs only room in that
  // direction. The insert buttons are never disabled here, so a list without a cursor symbol can
  // still be added to.
  const BOOL empty = m_strCurrent.IsEmpty();
  GetDlgItem(IDC_SLE_PREV)->EnableWindow(!m_bFirst);
  GetDlgItem(IDC_SLE_NEXT)->EnableWindow(!m_bLast);
  GetDlgItem(IDC_SLE_UP)->EnableWindow(!empty && !m_bFirst);
  GetDlgItem(IDC_SLE_DOWN)->EnableWindow(!empty && !m_bLast);
  GetDlgItem(IDC_SLE_DELETE)->EnableWindow(!empty);
  GetDlgItem(IDC_SLE_REPLACE)->EnableWindow(!empty);
}
