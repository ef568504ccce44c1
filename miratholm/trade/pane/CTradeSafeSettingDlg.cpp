/*
 * Shows and edits the trade safety settings in a property sheet with a stock page and a futures
 * and options page, and a dialog for the stock page's two product lists. The constructors register
 * the dialog templates, so these exist before a window is created from them. A page copies the
 * live settings of the deal manager into its members when it opens, shows them, and on OK checks
 * the limits, writes the controls back to the live object and saves it. The product dialog works
 * on its own maps, which the stock page fills beforehand and reads back only after OK, so nothing
 * reaches the live settings until the page is applied.
 */
#include "miratholm/trade/pane/CTradeSafeSettingDlg.h"

#include <cstdlib>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CTradeSafeSetting.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/mfc/CEdit.h"
#include "platform/controls/commctrl.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// Control ids need to be unique only within one dialog, so the two pages share the switch and
// first limit ids with different meanings. The sub-option ids do not follow the order of their
// bits, so they are handled one by one, while the switches are handled in loops.
enum : UINT {
  kIdBox1 = 1181,  // 1181-1187: the switches of the page
  kIdLimit1 = 1121, kIdLimit2 = 1122, kIdBlockedText = 1123, kIdAllowedText = 1124,
  kIdEditBlocked = 1101, kIdEditAllowed = 1102,
  kIdSubCredit1 = 1297, kIdSubCredit2 = 1298, kIdSubDay1 = 1295, kIdSubDay2 = 1296,
  kIdFutSub1 = 688, kIdFutSub2 = 689,
  kIdKeyStock = 1115, kIdKeyFut = 1116,
  kStrLimitA = 62703, kStrLimitB = 62704, kStrFutLimit = 62705, kStrTooMany = 62701, kStrListed = 62702,
  kStrStocksTab = 51042, kStrFuturesTab = 51043,
};

// Called by the constructors of both pages and of the product dialog; the flag lets only the first
// call register the three templates.
void RegisterTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  const DWORD page = WS_CHILD | WS_CAPTION | DS_MODALFRAME;
  // ES_NUMBER stops typed non-digits but not pasted ones, so OnApply cannot rely on it and checks
  // the range itself.
  const DWORD number = ES_AUTOHSCROLL | ES_NUMBER;
  const DWORD shown = ES_MULTILINE | ES_READONLY | WS_VSCROLL;
  // The switch box with id kIdBox1 + n is bit n of the saved switches: the last box here, 1187, is
  // bit 6 (0x40). Renumbering a box changes what settings already saved mean.
  DialogTemplate stock(0, 0, 300, 226, "", page);
  stock.Font(9, "MS Shell Dlg")
      .CheckBox(kIdBox1, ACP("單筆委託金額超過"), 7, 8, 86, 10)
      .EditText(kIdLimit1, 96, 6, 30, 13, number)
      .LText(-1, ACP("萬元時再次確認"), 130, 8, 100, 10)
      .CheckBox(kIdBox1 + 1, ACP("單筆委託張數超過"), 7, 26, 86, 10)
      .EditText(kIdLimit2, 96, 24, 30, 13, number)
      .LText(-1, ACP("張時再次確認"), 130, 26, 100, 10)
      .CheckBox(kIdBox1 + 2, ACP("信用交易委託再次確認"), 7, 44, 110, 10)
      .CheckBox(kIdSubCredit1, ACP("融資"), 130, 44, 50, 10)
      .CheckBox(kIdSubCredit2, ACP("融券"), 185, 44, 50, 10)
      .CheckBox(kIdBox1 + 3, ACP("當沖委託再次確認"), 7, 60, 110, 10)
      .CheckBox(kIdSubDay1, ACP("先買"), 130, 60, 50, 10)
      .CheckBox(kIdSubDay2, ACP("先賣"), 185, 60, 50, 10)
      .CheckBox(kIdBox1 + 4, ACP("禁止交易下列商品"), 7, 78, 110, 10)
      .PushButton(kIdEditBlocked, ACP("設定..."), 240, 76, 50, 14)
      .EditText(kIdBlockedText, 7, 92, 283, 36, shown)
      .CheckBox(kIdBox1 + 5, ACP("只可交易下列商品"), 7, 134, 110, 10)
      .PushButton(kIdEditAllowed, ACP("設定..."), 240, 132, 50, 14)
      .EditText(kIdAllowedText, 7, 148, 283, 36, shown)
      .CheckBox(kIdBox1 + 6, ACP("市價委託再次確認"), 7, 192, 150, 10);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CTradeSafeStockTab::IDD), stock);

  // The same ids carry other switches here: kIdBox1 + 1 confirms market orders, while on the stock
  // page it belongs to the quantity limit. The two pages therefore save into separate fields.
  DialogTemplate fut(0, 0, 300, 226, "", page);
  fut.Font(9, "MS Shell Dlg")
      .CheckBox(kIdBox1, ACP("單筆委託口數超過"), 7, 8, 86, 10)
      .EditText(kIdLimit1, 96, 6, 30, 13, number)
      .LText(-1, ACP("口時再次確認"), 130, 8, 100, 10)
      .CheckBox(kIdBox1 + 1, ACP("市價委託再次確認"), 7, 26, 150, 10)
      .CheckBox(kIdBox1 + 2, ACP("複式單委託再次確認"), 7, 44, 110, 10)
      .CheckBox(kIdFutSub1, ACP("期貨價差"), 130, 44, 60, 10)
      .CheckBox(kIdFutSub2, ACP("選擇權組合"), 195, 44, 70, 10)
      .CheckBox(kIdBox1 + 3, ACP("平倉委託再次確認"), 7, 62, 150, 10);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CTradeSafeTFXTab::IDD), fut);

  // The list has no header because its single column is only a carrier for the names; single
  // selection fits RemoveProduct, which takes out one row at a time.
  const DWORD list = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_BORDER | WS_TABSTOP;
  // OnCommand works out the list and the action from the button ids, so 1101-1103 must stay find,
  // add, remove of the blocked list and 1104-1106 the same three of the allowed list.
  DialogTemplate prod(0, 0, 300, 190, ACP("商品清單"));
  prod.Font(9, "MS Shell Dlg")
      .LText(-1, ACP("禁止交易的商品"), 7, 6, 140, 10)
      .EditText(CTradeSafeProdDlg::kIdEdit1, 7, 18, 86, 13, ES_AUTOHSCROLL)
      .PushButton(1101, ACP("查詢"), 96, 18, 46, 13)
      .PushButton(1102, ACP("加入"), 7, 34, 66, 14)
      .PushButton(1103, ACP("移除"), 76, 34, 66, 14)
      .Control(WC_LISTVIEW, CTradeSafeProdDlg::kIdList1, "", list, 7, 52, 135, 110)
      .LText(-1, ACP("可交易的商品"), 155, 6, 140, 10)
      .EditText(CTradeSafeProdDlg::kIdEdit2, 155, 18, 86, 13, ES_AUTOHSCROLL)
      .PushButton(1104, ACP("查詢"), 244, 18, 46, 13)
      .PushButton(1105, ACP("加入"), 155, 34, 66, 14)
      .PushButton(1106, ACP("移除"), 224, 34, 66, 14)
      .Control(WC_LISTVIEW, CTradeSafeProdDlg::kIdList2, "", list, 155, 52, 135, 110)
      .DefPushButton(IDOK, ACP("確定"), 186, 170, 50, 14)
      .PushButton(IDCANCEL, ACP("取消"), 240, 170, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CTradeSafeProdDlg::IDD), prod);
}

int Message(CWnd* owner, UINT id) { return CViewTitleBase::ShowViewMessage(owner, TradeString(id), MB_OK); }

BOOL Checked(CWnd* dlg, UINT id) { return dlg->IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
void Check(CWnd* dlg, UINT id, BOOL on) { dlg->CheckDlgButton(static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED); }
void Enable(CWnd* dlg, UINT id, BOOL on) {
  if (CWnd* w = dlg->GetDlgItem(static_cast<int>(id))) w->EnableWindow(on);
}
// A limit edit's number; text that is no number reads as 0.
int ReadInt(CWnd* dlg, UINT id) {
  // Leading digits count, so "12x" reads as 12 and an empty edit as 0. The callers' range check
  // turns a 0 away, but only while the limit's switch is on.
  CString text;
  dlg->GetDlgItemText(static_cast<int>(id), text);
  return std::atoi(text.Trim());
}
void WriteInt(CWnd* dlg, UINT id, int value) {
  CString text;
  text.Format("%d", value);
  dlg->SetDlgItemText(static_cast<int>(id), text);
}

// The product's display name of the stock manager (code and name), or empty.
CString DisplayName(const CString& symbolId) {
  CString text;
  return GetSymbolCodeNameText(symbolId, &text) ? text : CString();
}

}  // namespace

// Hands out the deal manager's own object, not a copy: a field written through it is changed at
// once, before Save. NULL without a deal manager; the pages then show their members' values and
// refuse to apply.
CTradeSafeSetting* GetLiveTradeSafeSetting() {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->GetTradeSafeSetting() : nullptr;
}

// ---- The product dialog ----

CTradeSafeProdDlg::CTradeSafeProdDlg(CWnd* pParent) : CDialog(IDD, pParent) { RegisterTemplates(); }

// Fills only the maps and touches no control, so it can run before the dialog has a window;
// OnInitDialog builds the rows from them. Key and value are the same id, and an id given twice is
// kept once.
void CTradeSafeProdDlg::SetProducts(const CStringArray& blocked, const CStringArray& allowed) {
  const CStringArray* lists[2] = {&blocked, &allowed};
  for (int l = 0; l < 2; ++l) {
    m_maps[l].clear();
    for (INT_PTR i = 0; i < lists[l]->GetSize(); ++i) {
      const std::string id = static_cast<LPCSTR>((*lists[l])[i]);
      m_maps[l][id] = id;
    }
  }
}

// Reads the maps and not the rows, so a product without a display name, which has no row, still
// survives an OK. The ids come back in the map's order, not in the order SetProducts received
// them.
void CTradeSafeProdDlg::GetProducts(CStringArray& blocked, CStringArray& allowed) const {
  CStringArray* lists[2] = {&blocked, &allowed};
  for (int l = 0; l < 2; ++l) {
    lists[l]->RemoveAll();
    for (const auto& [key, value] : m_maps[l])
      if (!value.empty()) lists[l]->Add(value.c_str());
  }
}

BOOL CTradeSafeProdDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int l = 0; l < 2; ++l) {
    CListCtrl* list = ListView(l);
    if (list == nullptr) continue;
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect rc;
    list->GetClientRect(&rc);
    // A report view shows rows only through a column, so this must come before FillList.
    list->InsertColumn(0, "", LVCFMT_LEFT, rc.Width());
  }
  FillList(0);
  FillList(1);
  return TRUE;
}

// Attaches the list object to its control on first use, so callers need no set order. NULL while
// the dialog has no window or the control is not found; callers must check for it.
CListCtrl* CTradeSafeProdDlg::ListView(int nList) {
  CListCtrl& list = m_lists[nList];
  if (list.GetSafeHwnd() == nullptr && GetSafeHwnd() != nullptr)
    list.SubclassDlgItem(nList == 0 ? kIdList1 : kIdList2, this);
  return list.GetSafeHwnd() != nullptr ? &list : nullptr;
}

void CTradeSafeProdDlg::FillList(int nList) {
  CListCtrl* list = ListView(nList);
  if (list == nullptr) return;
  list->DeleteAllItems();
  // A product whose name cannot be found stays in the list but has no row.
  for (auto& [key, value] : m_maps[nList]) {
    const CString name = DisplayName(value.c_str());
    if (name.IsEmpty()) continue;
    const int row = list->InsertItem(list->GetItemCount(), name);
    // The row points at the string inside the map, and RemoveProduct reads the id back through it.
    // An entry must therefore not be erased while its row stays.
    if (row >= 0) list->SetItemData(row, reinterpret_cast<DWORD_PTR>(&value));
  }
}

// TRUE only when the text resolves to an id and that id has a display name; only then is the edit
// rewritten, with the name.
BOOL CTradeSafeProdDlg::LookupProduct(int nList, const CString& strText) {
  m_current[nList].Empty();
  CString id;
  if (!ResolveSymbolText(GetSafeHwnd(), strText, &id)) {
    m_current[nList] = strText;
    return FALSE;
  }
  m_current[nList] = id;
  // The id is already stored in m_current at this point, so it stays there even when no name is
  // found and FALSE is returned.
  const CString name = DisplayName(id);
  if (name.IsEmpty()) return FALSE;
  SetDlgItemText(static_cast<int>(nList == 0 ? kIdEdit1 : kIdEdit2), name);
  return TRUE;
}

BOOL CTradeSafeProdDlg::AddProduct(int nList) {
  CString text;
  GetDlgItemText(static_cast<int>(nList == 0 ? kIdEdit1 : kIdEdit2), text);
  // Counts the map, so products without a row use up places too. With exactly kMaxProducts entries
  // the next one is refused.
  if (static_cast<int>(m_maps[nList].size()) >= CTradeSafeSetting::kMaxProducts) {
    Message(this, kStrTooMany);
    return FALSE;
  }
  // The edit shows the product looked up last (its code before the first blank), else what was
  // typed is looked up.
  CString code = m_current[nList];
  if (code.Find('.') > 0) code = code.Left(code.Find('.'));
  CString shown = text;
  if (shown.Find(' ') > 0) shown = shown.Left(shown.Find(' '));
  if (m_current[nList].IsEmpty() || shown != code) m_current[nList] = text;
  if (!LookupProduct(nList, m_current[nList])) return FALSE;
  const std::string id = static_cast<LPCSTR>(m_current[nList]);
  // Compares the id the lookup stored, so it has to follow the lookup; a listed product leaves map
  // and rows unchanged.
  if (m_maps[nList].count(id) != 0) {
    Message(this, kStrListed);
    return FALSE;
  }
  m_maps[nList][id] = id;
  FillList(nList);
  return TRUE;
}

// Does nothing and returns FALSE without a selection mark or when the row carries no id.
BOOL CTradeSafeProdDlg::RemoveProduct(int nList) {
  CListCtrl* list = ListView(nList);
  const int sel = list != nullptr ? list->GetSelectionMark() : -1;
  if (sel < 0) return FALSE;
  const auto* value = reinterpret_cast<const std::string*>(list->GetItemData(sel));
  if (value == nullptr || value->empty()) return FALSE;
  // Erasing by the value works because key and value are equal. The erase destroys the string the
  // row points at, so the row is deleted straight after and value must not be used again.
  m_maps[nList].erase(*value);
  list->DeleteItem(sel);
  return TRUE;
}

BOOL CTradeSafeProdDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // For example 1105 is above 1103, so it means list 1, and (1105 - 1101) % 3 = 1 means add: the
  // product goes to the allowed list.
  if (HIWORD(wParam) == BN_CLICKED && id >= 1101 && id <= 1106) {
    const int list = id <= 1103 ? 0 : 1;
    switch ((id - 1101) % 3) {
      // Find: the symbol search opens and the user picks the product (Enter in the edit looks
      // up what was typed).
      case 0: LookupProduct(list, CString()); break;
      case 1: AddProduct(list); break;
      default: RemoveProduct(list); break;
    }
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Takes Enter in the two edits before the dialog sees it; otherwise it would press the default OK
// button and close the dialog. The key is consumed even when the lookup fails, and the focus then
// returns to the edit.
BOOL CTradeSafeProdDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    for (int l = 0; l < 2; ++l) {
      CWnd* edit = GetDlgItem(static_cast<int>(l == 0 ? kIdEdit1 : kIdEdit2));
      if (edit == nullptr || pMsg->hwnd != edit->GetSafeHwnd()) continue;
      CString text;
      edit->GetWindowText(text);
      if (!LookupProduct(l, text)) edit->SetFocus();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

// ---- The stock page ----

CTradeSafeStockTab::CTradeSafeStockTab() : CPropertyPage(IDD, kStrStocksTab) { RegisterTemplates(); }

// Without live settings the members keep the values they had.
void CTradeSafeStockTab::LoadSettings() {
  const CTradeSafeSetting* s = GetLiveTradeSafeSetting();
  if (s == nullptr) return;
  m_nSwitches = s->nStockSwitches;
  m_nLimitA = s->nStockLimitA;
  m_nLimitB = s->nStockLimitB;
  m_nSubOptions = s->nStockSubOptions;
  s->GetArNoProd(m_blocked);
  s->GetArUseProd(m_allowed);
}

BOOL CTradeSafeStockTab::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  LoadSettings();
  ShowSettings();
  return TRUE;
}

void CTradeSafeStockTab::ShowSettings() {
  // Bit i drives box kIdBox1 + i: switches of 0x05 check 1181 and 1183 and clear the other five.
  for (int i = 0; i < 7; ++i) Check(this, kIdBox1 + i, (m_nSwitches >> i) & 1);
  Check(this, kIdSubCredit1, m_nSubOptions & 0x01);
  Check(this, kIdSubCredit2, m_nSubOptions & 0x02);
  Check(this, kIdSubDay1, m_nSubOptions & 0x04);
  Check(this, kIdSubDay2, m_nSubOptions & 0x08);
  WriteInt(this, kIdLimit1, m_nLimitA);
  WriteInt(this, kIdLimit2, m_nLimitB);
  // Reads the check boxes, so it must run after they are set.
  EnableDependants();
  ShowProductList(kIdBlockedText, m_blocked);
  ShowProductList(kIdAllowedText, m_allowed);
}

// Goes by the boxes on screen and not by m_nSwitches, which changes only on load and apply, so it
// also fits a click not yet applied. Disabling a control leaves its number or mark in place.
void CTradeSafeStockTab::EnableDependants() {
  Enable(this, kIdLimit1, Checked(this, kIdBox1));
  Enable(this, kIdLimit2, Checked(this, kIdBox1 + 1));
  Enable(this, kIdSubCredit1, Checked(this, kIdBox1 + 2));
  Enable(this, kIdSubCredit2, Checked(this, kIdBox1 + 2));
  Enable(this, kIdSubDay1, Checked(this, kIdBox1 + 3));
  Enable(this, kIdSubDay2, Checked(this, kIdBox1 + 3));
  Enable(this, kIdEditBlocked, Checked(this, kIdBox1 + 4));
  Enable(this, kIdEditAllowed, Checked(this, kIdBox1 + 5));
}

// Breaks the lines itself so that a name is not split at the edit's edge. With a width of 400,
// names of 150 and a blank of 5, the first leaves 250 and the second (155) leaves 95; the third
// does not fit, starts a new line without the blank and leaves 250 there.
void CTradeSafeStockTab::ShowProductList(UINT nEdit, const CStringArray& list) {
  CWnd* edit = GetDlgItem(static_cast<int>(nEdit));
  if (edit == nullptr) return;
  edit->SetWindowText("");
  CRect rc;
  edit->GetWindowRect(&rc);
  const int full = rc.Width();
  int left = full;
  CString text;
  CClientDC dc(this);
  // A new device context starts with the system font; measuring without the dialog's font would
  // give wrong widths.
  CFont* old = dc.SelectObject(GetFont());
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    const CString name = DisplayName(list[i]);
    // Such a product is left out of the text only; it stays in the page's list and is saved with
    // it.
    if (name.IsEmpty()) continue;
    const CString piece = text.IsEmpty() ? name : " " + name;
    const int width = dc.GetTextExtent(piece).cx;
    if (left >= width) {
      text += piece;
      left -= width;
    } else {
      text += "\r\n" + name;
      left = full - dc.GetTextExtent(name).cx;
    }
  }
  if (old != nullptr) dc.SelectObject(old);
  edit->SetWindowText(text);
}

// Both setting buttons come here, since the dialog edits the two lists together. Cancel leaves the
// page's lists as they were, and OK changes only the page's copies until OnApply.
void CTradeSafeStockTab::OnEditProducts() {
  CTradeSafeProdDlg dialog(this);
  dialog.SetProducts(m_blocked, m_allowed);
  if (goxDoModal(&dialog, FALSE, TRUE, FALSE) != IDOK) return;
  dialog.GetProducts(m_blocked, m_allowed);
  ShowProductList(kIdBlockedText, m_blocked);
  ShowProductList(kIdAllowedText, m_allowed);
}

BOOL CTradeSafeStockTab::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id >= kIdBox1 && id <= kIdBox1 + 6) {
      EnableDependants();
      return CPropertyPage::OnCommand(wParam, lParam);
    }
    if (id == kIdEditBlocked || id == kIdEditAllowed) {
      OnEditProducts();
      return TRUE;
    }
  }
  return CPropertyPage::OnCommand(wParam, lParam);
}

// Checks everything before the first write, so a refused limit leaves the live settings untouched.
// Returning FALSE keeps the sheet open. The property sheet applies only pages that were created,
// so a page the user never opened does not write its fields.
BOOL CTradeSafeStockTab::OnApply() {
  int switches = 0;
  for (int i = 0; i < 7; ++i) switches |= Checked(this, kIdBox1 + i) ? (1 << i) : 0;
  const int limitA = ReadInt(this, kIdLimit1);
  // The amount is in units of ten thousand, so the range 1 to 100 means 10,000 to 1,000,000. An
  // edit whose switch is off is not checked.
  if ((switches & 0x01) && (limitA < 1 || limitA > 100)) {
    Message(this, kStrLimitA);
    return FALSE;
  }
  const int limitB = ReadInt(this, kIdLimit2);
  if ((switches & 0x02) && (limitB < 1 || limitB > 100)) {
    Message(this, kStrLimitB);
    return FALSE;
  }
  // A sub-option keeps its mark while its switch is off, and is written as it stands.
  const int sub = (Checked(this, kIdSubCredit1) ? 0x01 : 0) | (Checked(this, kIdSubCredit2) ? 0x02 : 0) |
                  (Checked(this, kIdSubDay1) ? 0x04 : 0) | (Checked(this, kIdSubDay2) ? 0x08 : 0);
  CTradeSafeSetting* s = GetLiveTradeSafeSetting();
  if (s == nullptr) return FALSE;
  s->nStockSwitches = m_nSwitches = switches;
  // A limit is stored only with its switch on, because only then was it checked. With switches
  // 0x02, an empty first edit and 50 in the second, limit A keeps its old value and limit B
  // becomes 50.
  if (switches & 0x01) s->nStockLimitA = m_nLimitA = limitA;
  if (switches & 0x02) s->nStockLimitB = m_nLimitB = limitB;
  s->nStockSubOptions = m_nSubOptions = sub;
  // The lists are written even when their switches are off, so a product list is kept for when its
  // switch is turned on again.
  s->SetArNoProd(m_blocked);
  s->SetArUseProd(m_allowed);
  s->Save();
  return TRUE;
}

// ---- The futures and options page ----

CTradeSafeTFXTab::CTradeSafeTFXTab() : CPropertyPage(IDD, kStrFuturesTab) { RegisterTemplates(); }

BOOL CTradeSafeTFXTab::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Unlike the stock page there are no product lists here; without live settings the members are
  // shown as they stand.
  if (const CTradeSafeSetting* s = GetLiveTradeSafeSetting()) {
    m_nSwitches = s->nFutSwitches;
    m_nLimit = s->nFutLimit;
    m_nSubOptions = s->nFutSubOptions;
  }
  for (int i = 0; i < 4; ++i) Check(this, kIdBox1 + i, (m_nSwitches >> i) & 1);
  Check(this, kIdFutSub1, m_nSubOptions & 0x01);
  Check(this, kIdFutSub2, m_nSubOptions & 0x02);
  WriteInt(this, kIdLimit1, m_nLimit);
  EnableDependants();
  return TRUE;
}

// Only the quantity limit and the two combination kinds depend on a switch; the market order and
// closing order boxes stand alone.
void CTradeSafeTFXTab::EnableDependants() {
  Enable(this, kIdLimit1, Checked(this, kIdBox1));
  Enable(this, kIdFutSub1, Checked(this, kIdBox1 + 2));
  Enable(this, kIdFutSub2, Checked(this, kIdBox1 + 2));
}

BOOL CTradeSafeTFXTab::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= kIdBox1 && id <= kIdBox1 + 3) EnableDependants();
  return CPropertyPage::OnCommand(wParam, lParam);
}

// Follows the stock page's order: check, fetch the live object, write, save. Only the futures
// fields are set, so the stock settings in the same object stay as they are.
BOOL CTradeSafeTFXTab::OnApply() {
  int switches = 0;
  for (int i = 0; i < 4; ++i) switches |= Checked(this, kIdBox1 + i) ? (1 << i) : 0;
  const int limit = ReadInt(this, kIdLimit1);
  if ((switches & 0x01) && (limit < 1 || limit > 100)) {
    Message(this, kStrFutLimit);
    return FALSE;
  }
  const int sub = (Checked(this, kIdFutSub1) ? 0x01 : 0) | (Checked(this, kIdFutSub2) ? 0x02 : 0);
  CTradeSafeSetting* s = GetLiveTradeSafeSetting();
  if (s == nullptr) return FALSE;
  s->nFutSwitches = m_nSwitches = switches;
  // The unchecked number of a switched-off limit must not replace the stored one.
  if (switches & 0x01) s->nFutLimit = m_nLimit = limit;
  s->nFutSubOptions = m_nSubOptions = sub;
  s->Save();
  return TRUE;
}

// ---- The sheet ----

CTradeSafeSettingDlg::CTradeSafeSettingDlg(LPCTSTR pszTitle, CWnd* pParent, int nPageMask, UINT nStartPage)
    : CPropertySheet(pszTitle, pParent, nStartPage) {
  m_psh.dwFlags |= PSH_NOAPPLYNOW;  // the pages are written on OK only
  // Mask 0 or 3 adds both pages, 1 only the stock page, 2 only the futures page. The start page
  // counts the pages as added, so with mask 2 the futures page is page 0.
  if (nPageMask == 0 || (nPageMask & 0x01)) AddPage(&m_stock);
  if (nPageMask == 0 || (nPageMask & 0x02)) AddPage(&m_fut);
}

BOOL CTradeSafeSettingDlg::OnInitDialog() {
  const BOOL result = CPropertySheet::OnInitDialog();
  // Invisible buttons that carry only the mnemonics, so that Alt+S and Alt+T pick the pages.
  m_keys[0].Create("(&S)", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kIdKeyStock);
  m_keys[1].Create("(&T)", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kIdKeyFut);
  return result;
}

BOOL CTradeSafeSettingDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (id == kIdKeyStock || id == kIdKeyFut) {
    // The two key ids must stay consecutive and in page order: 1115 gives index 0 and 1116 gives
    // index 1.
    SetActivePage(static_cast<int>(id - kIdKeyStock));
    return TRUE;
  }
  return CPropertySheet::OnCommand(wParam, lParam);
}
