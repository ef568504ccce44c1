/*
 * Shows the two modal alert windows, one to set up alerts and one for the history, on top of a
 * CGoxAlertMgr that has to outlive them. Their templates are built in code and registered once, by
 * whichever dialog is constructed first. The set-up turns its boxes into a GoxAlertItem, asks the
 * manager to check and add it, and puts any refusal in a message line. Its list is read from the
 * manager's map under the lock, with the alert id stored in each row for the buttons to use; the
 * history list works on a copy. After a change made in a window its list is filled again from the
 * manager.
 */
#include "clientlibs/GoxAlert/GoxAlertDlg.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/controls/commctrl.h"
#include "platform/mfc/CComboBox.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/resstrings.h"

namespace {

// A missing string gives an empty text, so a window still opens without that label. The view is
// copied into a std::string first because it need not end in a zero.
CString Text(UINT id) {
  std::string_view s;
  if (!FindResourceString(id, &s)) return CString();
  return CString(std::string(s).c_str());
}

// Texts of the alert windows (string table 39105-39109, 39120-39124, 39138, 39147 and 39148-39158). 39112,
// 39118 and 39119 are the program's own (the tick windows' not-offered notice, the filler and the no-data
// texts), and so are 39101-39104, 39110 and 39111 (the quote windows' units and ratio labels), 39113 (the mark
// of a cell too narrow for its text) and 39114-39117 (names of entries in the quote library's stock data).
enum : UINT {
  kSetupTitle = 39148, kHistoryTitle = 39152, kFieldPrice = 39149, kFieldVolume = 39153, kFieldChange = 39105,
  kAbove = 39106, kBelow = 39107, kAdd = 39108, kDelete = 39109, kRearm = 39150, kClear = 39151,
  kSymbol = 39123, kCondition = 39154, kValue = 39155, kNote = 39156, kActive = 39157, kTime = 39158,
  kNotANumber = 39124, kTooLarge = 39167, kDuplicate = 39168, kNegative = 39147, kClose = 39138, kNoSymbol = 39120, kUnknownSymbol = 39121,
};

// Both the starting width of the condition column and the least it shrinks to when fitted to its
// contents.
constexpr int kConditionWidth = 170;

// The two arrays run in parallel, and their order is also the row order of the field box. A new
// field needs an entry in both, and the bound of 3 in FieldText and OnAdd has to grow with them.
const int kFields[] = {GOXALERT_FIELD_PRICE, GOXALERT_FIELD_VOLUME, GOXALERT_FIELD_CHANGE};
const UINT kFieldTexts[] = {kFieldPrice, kFieldVolume, kFieldChange};

CString FieldText(int field) {
  for (int i = 0; i < 3; ++i)
    if (kFields[i] == field) return Text(kFieldTexts[i]);
  // Load does not check the field of a stored hit, so an unknown number can arrive here; it shows
  // as an empty name.
  return CString();
}

// The threshold stays the text that was entered, so "585.50" keeps its last zero.
CString ConditionText(int field, int compare, const CString& value) {
  CString out;
  out.Format("%s %s %s", FieldText(field).GetString(),
             Text(compare == GOXALERT_AT_OR_ABOVE ? kAbove : kBelow).GetString(), value.GetString());
  return out;
}

void RegisterTemplates() {
  // The initialiser of a static local runs once, at the first call, even if several threads arrive
  // together. The texts are therefore looked up at that moment and stay as they are for later
  // windows.
  static const bool registered = [] {
    // Positions and sizes are in dialog units, which follow the font. The default button only
    // closes the window: each alert takes effect when it is added, so nothing is left to confirm.
    DialogTemplate s(0, 0, 300, 190, Text(kSetupTitle), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    s.Font(9, "MS Shell Dlg")
        .LText(-1, Text(kSymbol), 7, 9, 40, 8)
        .EditText(IDC_GA_SYMBOL, 50, 7, 120, 13, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER)
        .ComboBox(IDC_GA_FIELD, 7, 24, 80, 80, CBS_DROPDOWNLIST | WS_TABSTOP)
        .ComboBox(IDC_GA_COMPARE, 92, 24, 70, 80, CBS_DROPDOWNLIST | WS_TABSTOP)
        .EditText(IDC_GA_VALUE, 167, 24, 60, 13, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER)
        .PushButton(IDC_GA_ADD, Text(kAdd), 236, 23, 57, 14)
        .LText(-1, Text(kNote), 7, 44, 40, 8)
        .EditText(IDC_GA_NOTE, 50, 42, 177, 13, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER)
        .LText(IDC_GA_MESSAGE, "", 7, 60, 286, 8)
        .Control("SysListView32", IDC_GA_LIST, "",
                 LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 7, 72, 220, 110)
        .PushButton(IDC_GA_DELETE, Text(kDelete), 236, 72, 57, 14)
        .PushButton(IDC_GA_REARM, Text(kRearm), 236, 90, 57, 14)
        .DefPushButton(IDOK, Text(kClose), 236, 168, 57, 14);
    DialogTemplate h(0, 0, 320, 180, Text(kHistoryTitle), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    h.Font(9, "MS Shell Dlg")
        .Control("SysListView32", IDC_GA_HISTLIST, "", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
                 7, 7, 306, 146)
        .PushButton(IDC_GA_CLEAR, Text(kClear), 7, 159, 57, 14)
        .DefPushButton(IDOK, Text(kClose), 256, 159, 57, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_GOXALERT_SETUP), s) != FALSE &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_GOXALERT_HISTORY), h) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// Takes the packed time apart: 90507 / 10000 is 9, 90507 / 100 % 100 is 5 and 90507 % 100 is 7,
// shown as 09:05:07. The note is added only when there is one.
CString GoxAlertHitText(const GoxAlertHit& hit) {
  CString text;
  text.Format("%02d:%02d:%02d %s %s (%g)", hit.nTime / 10000, hit.nTime / 100 % 100, hit.nTime % 100,
              hit.strSymbol.GetString(), ConditionText(hit.nFieldID, hit.nCompare, hit.strPrice).GetString(),
              hit.dValue);
  if (!hit.strNote.IsEmpty()) text += " " + hit.strNote;
  return text;
}

// ---- Set-up ------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGoxAlertSetupDlg, CDialog)
  ON_BN_CLICKED(IDC_GA_ADD, OnAdd)
  ON_BN_CLICKED(IDC_GA_DELETE, OnDelete)
  ON_BN_CLICKED(IDC_GA_REARM, OnRearm)
END_MESSAGE_MAP()

CGoxAlertSetupDlg::CGoxAlertSetupDlg(CGoxAlertMgr* mgr, const CString& symbol, double price, CWnd* pParent)
    : CDialog(IDD_GOXALERT_SETUP, pParent), m_pMgr(mgr), m_strSymbol(symbol), m_dPrice(price) {
  // The template must be registered before DoModal looks it up by its id.
  RegisterTemplates();
}

BOOL CGoxAlertSetupDlg::OnInitDialog() {
  // The base class goes first; the controls are filled after it.
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_GA_SYMBOL, m_strSymbol);
  // Opened for one symbol, the set-up keeps to it; opened without one, the user names the symbol
  // of each alert added and the list shows every symbol's alerts.
  if (!m_strSymbol.IsEmpty()) SendDlgItemMessage(IDC_GA_SYMBOL, EM_SETREADONLY, TRUE, 0);
  CComboBox* field = static_cast<CComboBox*>(GetDlgItem(IDC_GA_FIELD));
  CComboBox* compare = static_cast<CComboBox*>(GetDlgItem(IDC_GA_COMPARE));
  if (field != nullptr) {
    for (UINT id : kFieldTexts) field->AddString(Text(id));
    // Row 0 is the price field, which agrees with the fallback in OnAdd.
    field->SetCurSel(0);
  }
  if (compare != nullptr) {
    // OnAdd reads row 1 as "at or below", so these two rows must keep their order.
    compare->AddString(Text(kAbove));
    compare->AddString(Text(kBelow));
    compare->SetCurSel(0);
  }
  // A price of 0 or less means that none was given, and the box stays empty.
  if (m_dPrice > 0) {
    CString v;
    v.Format("%g", m_dPrice);
    SetDlgItemText(IDC_GA_VALUE, v);
  }
  // The list object needs its window before columns can be added; FillList likewise returns at
  // once without one.
  m_list.SubclassDlgItem(IDC_GA_LIST, this);
  m_list.InsertColumn(0, Text(kCondition), LVCFMT_LEFT, kConditionWidth);
  m_list.InsertColumn(1, Text(kActive), LVCFMT_LEFT, 50);
  m_list.InsertColumn(2, Text(kNote), LVCFMT_LEFT, 120);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  FillList();
  return TRUE;
}

// Rebuilds every row from the manager's map, so the selection is lost. In a window for one symbol
// the others are passed over.
void CGoxAlertSetupDlg::FillList() {
  if (m_list.GetSafeHwnd() == nullptr || m_pMgr == nullptr) return;
  m_list.DeleteAllItems();
  // AlertMap returns a reference to the live map, so the lock has to last as long as the loop.
  CGoxAlertLock lock = m_pMgr->AlertWLock();
  int row = 0;
  for (const auto& [symbol, items] : m_pMgr->AlertMap()) {
    if (!m_strSymbol.IsEmpty() && symbol != m_strSymbol) continue;
    for (const GoxAlertItem& a : items) {
      CString condition = ConditionText(a.nFieldID, a.nCompare, a.strPrice);
      // Without a fixed symbol the list mixes symbols, so each row has to name its own.
      if (m_strSymbol.IsEmpty()) condition = symbol + "  " + condition;
      m_list.InsertItem(row, condition);
      m_list.SetItemText(row, 1, a.bActive ? "*" : "");
      m_list.SetItemText(row, 2, a.strNote);
      // The buttons find the alert by this id, which stays right when rows move.
      m_list.SetItemData(row, static_cast<DWORD_PTR>(a.nID));
      ++row;
    }
  }
  // A condition with its symbol and a long value would be cut off in the starting width.
  m_list.SetColumnWidth(0, LVSCW_AUTOSIZE);
  // Fitting alone could make the column narrower than its start, down to nothing in an empty list;
  // the larger of the two widths is used.
  m_list.SetColumnWidth(0, std::max(m_list.GetColumnWidth(0), kConditionWidth));
}

// Gives 0 for a row outside the list. Ids start at 1, so 0 can stand for no alert.
int CGoxAlertSetupDlg::AlertOfRow(int row) const {
  if (row < 0 || row >= m_list.GetItemCount()) return 0;
  return static_cast<int>(m_list.GetItemData(row));
}

// With nothing selected GetNextItem returns -1, which AlertOfRow turns into 0.
int CGoxAlertSetupDlg::SelectedAlert() const { return AlertOfRow(m_list.GetNextItem(-1, LVNI_SELECTED)); }

// An id of 0 clears the line.
void CGoxAlertSetupDlg::ShowMessage(UINT id) { SetDlgItemText(IDC_GA_MESSAGE, id ? Text(id) : CString()); }

// Settles the symbol first, then the condition, then checks range and duplicates before the
// manager is asked to add. Each refusal shows one message and returns without touching what was
// entered, apart from a resolved symbol.
void CGoxAlertSetupDlg::OnAdd() {
  if (m_pMgr == nullptr) return;
  CComboBox* field = static_cast<CComboBox*>(GetDlgItem(IDC_GA_FIELD));
  CComboBox* compare = static_cast<CComboBox*>(GetDlgItem(IDC_GA_COMPARE));
  int f = field != nullptr ? field->GetCurSel() : 0;
  int c = compare != nullptr ? compare->GetCurSel() : 0;
  GoxAlertItem a;
  a.strSymbol = m_strSymbol;
  if (a.strSymbol.IsEmpty()) {
    // Reached only when the window was opened without a symbol; otherwise the fixed one is used
    // and the box is not read.
    GetDlgItemText(IDC_GA_SYMBOL, a.strSymbol);
    a.strSymbol.Trim();
    if (a.strSymbol.IsEmpty()) {
      ShowMessage(kNoSymbol);
      return;
    }
    // A bare code becomes its symbol ("2330" the listed 2330.TW), shown in the box as it is
    // kept; a code that names no symbol, or several, is refused and stays for the user to mend.
    const CString resolved = CGoxAlertMgr::ResolveSymbol(a.strSymbol);
    if (resolved.IsEmpty()) {
      CString message;
      message.Format(Text(kUnknownSymbol), a.strSymbol.GetString());
      SetDlgItemText(IDC_GA_MESSAGE, message);
      return;
    }
    a.strSymbol = resolved;
    SetDlgItemText(IDC_GA_SYMBOL, resolved);
  }
  // GetCurSel gives -1 when no row is selected; the range test turns that into the price field
  // instead of reading before the array.
  a.nFieldID = kFields[f >= 0 && f < 3 ? f : 0];
  // The type follows from the field, as ValidItem refuses any other pairing.
  a.nType = a.nFieldID == GOXALERT_FIELD_PRICE ? GOXALERT_TYPE_PRICE : GOXALERT_TYPE_VALUE;
  a.nCompare = c == 1 ? GOXALERT_AT_OR_BELOW : GOXALERT_AT_OR_ABOVE;
  GetDlgItemText(IDC_GA_VALUE, a.strPrice);
  // The manager's number check fails on trailing blanks, so they are removed before the text is
  // stored.
  a.strPrice.Trim();
  GetDlgItemText(IDC_GA_NOTE, a.strNote);
  // What the user typed stays in the boxes when it is refused.
  if (!a.strPrice.IsEmpty() && !CGoxAlertMgr::IsValueInRange(a.strPrice)) {
    // IsValueInRange also gives FALSE for a text that is no number, so strtod is asked which case
    // it is. "1e20" is read to its end and reported as too large; "abc" is not, and goes on to be
    // refused by AddAlert.
    char* end = nullptr;
    std::strtod(a.strPrice.GetString(), &end);
    if (end != nullptr && end != a.strPrice.GetString() && *end == '\0') {
      ShowMessage(kTooLarge);
      return;
    }
  }
  // A second press of the button (or Return on it) with the same condition adds nothing.
  if (m_pMgr->HasArmedAlert(a)) {
    ShowMessage(kDuplicate);
    return;
  }
  if (m_pMgr->AddAlert(a) == 0) {
    char* end = nullptr;
    const double typed = std::strtod(a.strPrice.GetString(), &end);
    // True only for a complete number below zero. "-5" on the price field gets the message about
    // negative values, while on the change field it is a valid threshold and does not lead here.
    const bool negative = end != nullptr && end != a.strPrice.GetString() && *end == '\0' && typed < 0;
    ShowMessage(negative && a.nFieldID != GOXALERT_FIELD_CHANGE ? kNegative : kNotANumber);
    return;
  }
  ShowMessage(0);
  // Only the note is emptied; symbol, field, comparison and value stay for entering a similar
  // alert next.
  SetDlgItemText(IDC_GA_NOTE, "");
  // Runs after AddAlert has evaluated the alert, so one that fired at once is listed without its
  // active mark.
  FillList();
}

// RemoveAlert gives FALSE when the id is no longer held, and then the list is left alone.
void CGoxAlertSetupDlg::OnDelete() {
  int id = SelectedAlert();
  if (id != 0 && m_pMgr != nullptr && m_pMgr->RemoveAlert(id)) FillList();
}

// An alert whose condition still holds fires again inside SetAlertActive, so after the refill its
// row can be without the mark.
void CGoxAlertSetupDlg::OnRearm() {
  int id = SelectedAlert();
  if (id != 0 && m_pMgr != nullptr && m_pMgr->SetAlertActive(id, TRUE)) FillList();
}

// ---- History -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CGoxAlertHistDlg, CDialog)
  ON_BN_CLICKED(IDC_GA_CLEAR, OnClear)
END_MESSAGE_MAP()

CGoxAlertHistDlg::CGoxAlertHistDlg(CGoxAlertMgr* mgr, CWnd* pParent) : CDialog(IDD_GOXALERT_HISTORY, pParent), m_pMgr(mgr) {
  // As in the set-up, registration comes before DoModal; the second dialog finds it already done.
  RegisterTemplates();
}

BOOL CGoxAlertHistDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Subclassing comes before the columns and FillList, which need the list's window.
  m_list.SubclassDlgItem(IDC_GA_HISTLIST, this);
  m_list.InsertColumn(0, Text(kTime), LVCFMT_LEFT, 110);
  m_list.InsertColumn(1, Text(kSymbol), LVCFMT_LEFT, 70);
  m_list.InsertColumn(2, Text(kCondition), LVCFMT_LEFT, 140);
  m_list.InsertColumn(3, Text(kValue), LVCFMT_RIGHT, 70);
  m_list.InsertColumn(4, Text(kNote), LVCFMT_LEFT, 120);
  m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  FillList();
  return TRUE;
}

// Shows the hits in the manager's order, newest first.
void CGoxAlertHistDlg::FillList() {
  if (m_list.GetSafeHwnd() == nullptr || m_pMgr == nullptr) return;
  m_list.DeleteAllItems();
  int row = 0;
  // GetHistory returns a copy that lives until the loop ends, so no lock is held while the rows
  // are inserted.
  for (const GoxAlertHit& h : m_pMgr->GetHistory()) {
    CString when, value;
    // Date and time are packed decimal numbers; dividing by 10000 and 100 and taking the rest
    // splits them into their parts.
    when.Format("%04d/%02d/%02d %02d:%02d:%02d", h.nDate / 10000, h.nDate / 100 % 100, h.nDate % 100, h.nTime / 10000,
                h.nTime / 100 % 100, h.nTime % 100);
    value.Format("%g", h.dValue);
    m_list.InsertItem(row, when);
    m_list.SetItemText(row, 1, h.strSymbol);
    m_list.SetItemText(row, 2, ConditionText(h.nFieldID, h.nCompare, h.strPrice));
    m_list.SetItemText(row, 3, value);
    m_list.SetItemText(row, 4, h.strNote);
    ++row;
  }
}

// Clears at once, without asking. The stored file follows when the manager next saves.
void CGoxAlertHistDlg::OnClear() {
  if (m_pMgr == nullptr) return;
  m_pMgr->ClearHistory();
  FillList();
}

// ---- The manager's entries ---------------------------------------------------------------------

BOOL CGoxAlertMgr::SetupAlert(LPCSTR, CGoxAlertMgr* mgr, LPCSTR symbol, CWnd* owner, double price) {
  // A manager that is not started would refuse each alert, so the window is not opened at all.
  if (mgr == nullptr || !mgr->IsStarted()) return FALSE;
  // A null symbol becomes an empty one, which opens the set-up for all symbols.
  CGoxAlertSetupDlg dlg(mgr, symbol != nullptr ? symbol : "", price, owner);
  // Returns when the user closes the window, so the dialog can live on the stack. TRUE means that
  // it was shown, not that an alert was added.
  dlg.DoModal();
  return TRUE;
}

BOOL CGoxAlertMgr::AlertHistory(LPCSTR, CGoxAlertMgr* mgr, CWnd* parent, int) {
  // The history is loaded by Init and emptied by Fini, so there is nothing to show outside that
  // time.
  if (mgr == nullptr || !mgr->IsStarted()) return FALSE;
  CGoxAlertHistDlg dlg(mgr, parent);
  dlg.DoModal();
  return TRUE;
}
