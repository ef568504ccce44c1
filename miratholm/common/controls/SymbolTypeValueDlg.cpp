/*
 * Keeps a table of the numbered values each symbol type and sub-type allows, and offers them in a
 * list box for the user to pick one. Lookups go through Find, and AllowedValues expands the
 * matching row; both the unshown queries and the dialog's list use that result. The constructor
 * registers the dialog template, so it exists before either a modal or a modeless window is made.
 * OnInitDialog stores each value as its row's item data, and OnOK reads it back into the public
 * fields, which Cancel leaves alone.
 */
#include "miratholm/common/controls/SymbolTypeValueDlg.h"

#include <string>

#include "platform/mfc/DDX.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/resstrings.h"

namespace {
// Markers inside the value lists: both lie outside the values 0 to 78 that have texts, so they
// cannot be mistaken for one.
constexpr int kRange = 85, kEnd = -1;

// Gives an empty string for an id that is not found. The view goes through std::string because
// CString needs a terminated text.
CString Text(UINT id) {
  std::string_view s;
  return FindResourceString(id, &s) ? CString(std::string(s).c_str()) : CString();
}

void RegisterTemplate() {
  // A function-local static, so the template is registered once however many dialogs are
  // constructed.
  static const bool registered = [] {
    // Wide enough for the longest value text of the string tables.
    DialogTemplate t(0, 0, 220, 170, "", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    // LBS_NOTIFY makes the list report the double-clicks that the message map handles. There is no
    // LBS_SORT, so rows keep the table's order.
    t.Font(9, "MS Shell Dlg")
        .CheckBox(IDC_STV_ENABLED, "", 7, 6, 206, 10)
        .ListBox(IDC_STV_LIST, 7, 20, 206, 124, LBS_NOTIFY | WS_VSCROLL | WS_BORDER)
        .DefPushButton(IDOK, Text(900), 109, 149, 50, 14)
        .PushButton(IDCANCEL, Text(901), 163, 149, 50, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_SYMBOL_TYPE_VALUE), t) != FALSE;
  }();
  (void)registered;
}
}  // namespace

BEGIN_MESSAGE_MAP(CSymbolTypeValueDlg, CDialog)
  ON_BN_CLICKED(IDC_STV_ENABLED, OnEnabledClicked)
  ON_LBN_DBLCLK(IDC_STV_LIST, OnListDblClk)
END_MESSAGE_MAP()

CSymbolTypeValueDlg::CSymbolTypeValueDlg(BOOL enabled, int symbolType, int subType, int value, CWnd* pParent)
    : CDialog(IDD_SYMBOL_TYPE_VALUE, pParent), m_bEnabled(enabled), m_nSymbolType(symbolType), m_nSubType(subType),
      m_nValue(value) {
  RegisterTemplate();
  const int R = kRange, E = kEnd;
  // Among rows of one type the first is the fallback for unlisted sub-types, so 603 has to stay
  // ahead of 301 to 304 for type 6. A row such as R, 1, 8, 78, E stands for 1 to 8 and 78.
  m_table = {
      {1, 603, {R, 1, 8, 78, E}},
      {2, 603, {R, 9, 15, 45, R, 17, 18, 5, 6, 19, 20, R, 23, 35, 7, 8, E}},
      {3, 603, {R, 9, 12, 5, 6, 19, 20, R, 23, 36, 7, 8, E}},
      {4, 603, {9, 10, 11, 12, 31, 32, 33, 34, 35, 7, 8, E}},
      {5, 603, {E}},
      {6, 603, {1, 2, R, 47, 50, 7, 8, 37, 63, R, 38, 43, E}},
      {6, 301, {1, 2, R, 47, 48, 7, 8, 37, 63, E}},
      {6, 302, {1, 2, R, 47, 48, 7, 8, 37, 63, E}},
      {6, 303, {1, 2, R, 47, 48, 7, 8, 37, 63, E}},
      {6, 304, {1, 2, R, 47, 48, 7, 8, 37, 63, E}},
      {7, 603, {E}},
      {8, 603, {R, 1, 8, 37, 63, R, 38, 43, E}},
      {9, 603, {1, 2, R, 47, 50, 7, 8, R, 38, 43, 44, 62, 55, 60, 57, 51, 52, 53, 54, 58, 56, 61, 59, E}},
      {11, 603, {R, 13, 15, 45, 17, 18, 31, 32, 34, 35, 7, 8, E}},
      {12, 603, {7, 8, 78, E}},
      {13, 603, {37, 63, 7, 8, E}},
      {14, 603, {E}},
      {15, 603, {9, 10, 11, 12, 31, 32, 33, 34, 35, 7, 8, E}},
  };
  // These types are known but offer nothing, so their default is 0 and not the -100 of a type
  // without rows.
  for (int type = 16; type <= 27; ++type) m_table.push_back({type, 603, {E}});
}

// An exact match wins, otherwise the type's first row: (6, 302) has its own row, (6, 999) gets
// that of 603, and type 10 gives null.
const CSymbolTypeValueDlg::Entry* CSymbolTypeValueDlg::Find(int symbolType, int subType) const {
  const Entry* first = nullptr;
  for (const Entry& e : m_table) {
    if (e.type != symbolType) continue;
    if (e.subType == subType) return &e;
    if (first == nullptr) first = &e;
  }
  return first;
}

std::vector<int> CSymbolTypeValueDlg::AllowedValues(int symbolType, int subType) const {
  std::vector<int> out;
  const Entry* e = Find(symbolType, subType);
  if (e == nullptr) return out;
  const std::vector<int>& l = e->list;
  for (size_t i = 0; i < l.size() && l[i] != kEnd; ++i) {
    // The bounds are inclusive: R, 47, 50 yields 47, 48, 49 and 50. The size check keeps the two
    // reads inside the list, and the extra advance of 2 skips the bounds.
    if (l[i] == kRange && i + 2 < l.size()) {
      for (int v = l[i + 1]; v <= l[i + 2]; ++v) out.push_back(v);
      i += 2;
    } else {
      out.push_back(l[i]);
    }
  }
  return out;
}

BOOL CSymbolTypeValueDlg::IsValueAllowed(int symbolType, int subType, int value) const {
  if (Find(symbolType, subType) == nullptr) return FALSE;
  for (int v : AllowedValues(symbolType, subType))
    if (v == value) return TRUE;
  return FALSE;
}

int CSymbolTypeValueDlg::GetDefaultValue(int symbolType, int subType) const {
  if (Find(symbolType, subType) == nullptr) return -100;
  std::vector<int> values = AllowedValues(symbolType, subType);
  return values.empty() ? 0 : values.front();
}

UINT CSymbolTypeValueDlg::ValueTextId(int value) {
  // Ids run on from 43300 up to value 68; from 69 they are irregular and are looked up by value -
  // 69, so 78 takes the last entry, 43734.
  static const UINT kHigh[] = {43399, 43725, 43726, 43369, 43727, 43730, 43731, 43732, 43733, 43734};
  if (value >= 0 && value <= 68) return 43300 + static_cast<UINT>(value);
  if (value >= 69 && value <= 78) return kHigh[value - 69];
  return 0;
}

BOOL CSymbolTypeValueDlg::CreateModeless(CWnd* pParent) {
  // Tells Finish to hide the window instead of ending a modal loop.
  m_bModeless = TRUE;
  return CDialog::Create(IDD_SYMBOL_TYPE_VALUE, pParent);
}

BOOL CSymbolTypeValueDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // m_list has no window until this attaches it to the template's control, so all the uses below
  // depend on it.
  m_list.SubclassDlgItem(IDC_STV_LIST, this);
  if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
  if (!m_strCheck.IsEmpty()) SetDlgItemText(IDC_STV_ENABLED, m_strCheck);
  CheckDlgButton(IDC_STV_ENABLED, m_bEnabled ? BST_CHECKED : BST_UNCHECKED);
  m_list.EnableWindow(m_bEnabled);
  for (int v : AllowedValues(m_nSymbolType, m_nSubType)) {
    // A value whose text the string table lacks shows its number.
    std::string_view text;
    UINT id = ValueTextId(v);
    CString label = id != 0 && FindResourceString(id, &text) ? CString(std::string(text).c_str()) : CString();
    if (label.IsEmpty()) label.Format("%d", v);
    int item = m_list.AddString(label);
    // The row shows only a text, so the value travels as item data for the preselection and for
    // OnOK.
    m_list.SetItemData(item, static_cast<DWORD_PTR>(v));
  }
  // A nonzero value is preselected only while the choice is on; when off it stays in m_nValue with
  // no row marked. Zero counts as no choice yet and marks the first row in either state.
  if (m_nValue != 0 && m_bEnabled) {
    for (int i = 0; i < m_list.GetCount(); ++i)
      if (static_cast<int>(m_list.GetItemData(i)) == m_nValue) {
        m_list.SetCurSel(i);
        break;
      }
  } else if (m_nValue == 0 && m_list.GetCount() > 0) {
    m_list.SetCurSel(0);
  }
  return TRUE;
}

void CSymbolTypeValueDlg::OnEnabledClicked() {
  // Clears the selection on both checking and unchecking; OnOK then keeps a nonzero earlier value
  // unless a row is picked.
  m_list.SetCurSel(-1);
  m_list.EnableWindow(IsDlgButtonChecked(IDC_STV_ENABLED) == BST_CHECKED);
}

void CSymbolTypeValueDlg::OnListDblClk() {
  // A double-click with no row selected does not close the dialog.
  if (m_list.GetCurSel() >= 0) OnOK();
}

void CSymbolTypeValueDlg::OnOK() {
  m_bEnabled = IsDlgButtonChecked(IDC_STV_ENABLED) == BST_CHECKED;
  // A picked row wins. Without one, an empty list gives 0, a value of 0 becomes the first row's,
  // and any other value is kept: with type 2, 0 turns into 9 while 17 stays 17.
  int sel = m_list.GetCurSel();
  if (sel >= 0)
    m_nValue = static_cast<int>(m_list.GetItemData(sel));
  else if (m_list.GetCount() == 0)
    m_nValue = 0;
  else if (m_nValue == 0)
    m_nValue = static_cast<int>(m_list.GetItemData(0));
  Finish(IDOK);
}

void CSymbolTypeValueDlg::OnCancel() { Finish(IDCANCEL); }

// A modeless window is only hidden, so its owner reads m_nResult and destroys it; EndDialog is for
// the modal loop.
void CSymbolTypeValueDlg::Finish(int code) {
  m_nResult = code;
  if (m_bModeless)
    ShowWindow(SW_HIDE);
  else
    EndDialog(code);
}
