/*
 * Two property pages edit one working copy of the option pane's settings, and the sheet can store
 * that copy as the default. On the general page each combo box is filled from the choice in the
 * one before it: class, then month, then contract. Most controls there write to the working copy
 * as soon as they are clicked, while the cycle seconds and font faces wait for Commit. The column
 * page changes only its two list boxes until Commit stores the column ids. Both page constructors
 * register the dialog templates, so these exist before a page window is created.
 */
#include "miratholm/layout/settings/sheets/option/COptionModePropertySheet.h"

#include <cstdlib>
#include <iterator>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The general page's message map repeats these ids as plain numbers, so an id changed here has to
// be changed there too.
enum : int {
  kCycleSec = 1121, kSeparator = 1141, kType1 = 1161, kType2 = 1162, kShow1 = 1163, kShow2 = 1164, kShow3 = 1165,
  kSort1 = 1166, kSort2 = 1167, kField1 = 1168, kField2 = 1169, kShow4 = 1170, kQuote = 1181, kArbitrage = 1182,
  kCycle = 1185, kContract = 1242, kFontSize = 1243, kTextFace = 1244, kDigitFace = 1245, kClass = 1246,
  kMonth = 1247,
};
// The first six are control ids, again repeated as numbers in the column page's message map.
enum : int { kAdd = 1101, kRemove = 1102, kUp = 1103, kDown = 1104, kAvailable = 1202, kChosen = 1203 };
constexpr UINT kNothingSelected = 43500, kNoColumn = 43524, kMoveUpTip = 43615, kMoveDownTip = 43616;

// The work sits in the initialiser of a static local, so it runs on the first call only, although
// both page constructors call it.
void RegisterTemplates() {
  static const bool registered = [] {
    // CBS_DROPDOWNLIST leaves no field to type in, so a choice is an index into the list. The page
    // relies on this to look the choice up in its parallel arrays.
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate g(0, 0, 280, 214, ACP("顯示"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    // WS_GROUP on kType1, kShow1, kSort1 and kField1 starts a new group at each, which keeps the
    // four radio sets apart. Grouping follows the order of creation, not the id: kShow4 (1170)
    // belongs with kShow1 to kShow3 because it is added before kSort1.
    g.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("類別:"), 7, 9, 26, 8)
        .ComboBox(kClass, 34, 7, 60, 100, list)
        .LText(-1, ACP("月份:"), 100, 9, 26, 8)
        .ComboBox(kMonth, 127, 7, 50, 100, list)
        .LText(-1, ACP("履約價:"), 182, 9, 30, 8)
        .ComboBox(kContract, 212, 7, 61, 100, list)
        .LText(-1, ACP("報價方式:"), 7, 28, 44, 8)
        .RadioButton(kType1, ACP("T字報價"), 52, 27, 60, 10, WS_GROUP)
        .RadioButton(kType2, ACP("列表報價"), 116, 27, 60, 10)
        .LText(-1, ACP("顯示:"), 7, 44, 44, 8)
        .RadioButton(kShow1, ACP("買權及賣權"), 52, 43, 56, 10, WS_GROUP)
        .RadioButton(kShow2, ACP("買權"), 110, 43, 40, 10)
        .RadioButton(kShow3, ACP("賣權"), 152, 43, 40, 10)
        .RadioButton(kShow4, ACP("價差報價"), 194, 43, 60, 10)
        .LText(-1, ACP("履約價排序:"), 7, 60, 44, 8)
        .RadioButton(kSort1, ACP("由小到大"), 52, 59, 56, 10, WS_GROUP)
        .RadioButton(kSort2, ACP("由大到小"), 110, 59, 56, 10)
        .LText(-1, ACP("欄位:"), 7, 76, 44, 8)
        .RadioButton(kField1, ACP("價格"), 52, 75, 56, 10, WS_GROUP)
        .RadioButton(kField2, ACP("漲跌"), 110, 75, 56, 10)
        .CheckBox(kQuote, ACP("顯示標的報價"), 7, 92, 80, 10)
        .CheckBox(kArbitrage, ACP("顯示套利"), 92, 92, 80, 10)
        .CheckBox(kCycle, ACP("自動輪播, 每"), 7, 108, 70, 10)
        .EditText(kCycleSec, 78, 106, 36, 13)
        .LText(-1, ACP("秒"), 118, 109, 20, 8)
        .LText(kSeparator, "", 7, 128, 266, 8);
    AddFontRow(g, 142, kFontSize, kTextFace, kDigitFace, list);
    // LBS_NOTIFY is what makes the lists report selection changes and double clicks to the page.
    // The up and down buttons have no caption, since OnInitDialog gives them images and tips.
    DialogTemplate t(0, 0, 280, 214, ACP("欄位"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("可選欄位:"), 7, 7, 80, 8)
        .ListBox(kAvailable, 7, 18, 100, 180, WS_VSCROLL | LBS_NOTIFY)
        .PushButton(kAdd, ACP("加入 >"), 114, 60, 46, 14)
        .PushButton(kRemove, ACP("< 移除"), 114, 80, 46, 14)
        .LText(-1, ACP("顯示欄位:"), 167, 7, 80, 8)
        .ListBox(kChosen, 167, 18, 86, 180, WS_VSCROLL | LBS_NOTIFY)
        .PushButton(kUp, "", 257, 60, 16, 14)
        .PushButton(kDown, "", 257, 80, 16, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_OPTION_GENERAL_PAGE), g) != FALSE &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_OPTION_TITLE_PAGE), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// ---- general page ----

BEGIN_MESSAGE_MAP(COptionGeneralPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1161, OnType)
  ON_BN_CLICKED(1162, OnType)
  ON_BN_CLICKED(1163, OnShowType)
  ON_BN_CLICKED(1164, OnShowType)
  ON_BN_CLICKED(1165, OnShowType)
  ON_BN_CLICKED(1170, OnShowType)
  ON_BN_CLICKED(1166, OnPriceSort)
  ON_BN_CLICKED(1167, OnPriceSort)
  ON_BN_CLICKED(1168, OnFieldType)
  ON_BN_CLICKED(1169, OnFieldType)
  ON_BN_CLICKED(1181, OnQuote)
  ON_BN_CLICKED(1182, OnArbitrage)
  ON_BN_CLICKED(1185, OnCycle)
  ON_CBN_SELCHANGE(1242, OnContractChanged)
  ON_CBN_SELCHANGE(1243, OnFontSize)
  ON_CBN_SELCHANGE(1246, OnClassChanged)
  ON_CBN_SELCHANGE(1247, OnMonthChanged)
END_MESSAGE_MAP()

COptionGeneralPage::COptionGeneralPage() : CModePropertyPage(IDD_OPTION_GENERAL_PAGE) { RegisterTemplates(); }

// Gives null when there is no working copy or it is of another type, so callers test the result
// before using it.
COptionModeData* COptionGeneralPage::Data() const { return dynamic_cast<COptionModeData*>(GetWorkingCopy()); }

void COptionGeneralPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kType1, m_rdType1);
  DDX_Control(pDX, kType2, m_rdType2);
  DDX_Control(pDX, kShow1, m_rdShow1);
  DDX_Control(pDX, kShow2, m_rdShow2);
  DDX_Control(pDX, kShow3, m_rdShow3);
  DDX_Control(pDX, kShow4, m_rdShow4);
  DDX_Control(pDX, kSort1, m_rdSort1);
  DDX_Control(pDX, kSort2, m_rdSort2);
  DDX_Control(pDX, kField1, m_rdField1);
  DDX_Control(pDX, kField2, m_rdField2);
  DDX_Control(pDX, kQuote, m_chkQuote);
  DDX_Control(pDX, kArbitrage, m_chkArbitrage);
  DDX_Control(pDX, kCycle, m_chkCycle);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kClass, m_cbClass);
  DDX_Control(pDX, kMonth, m_cbMonth);
  DDX_Control(pDX, kContract, m_cbContract);
  DDX_Control(pDX, kCycleSec, m_spCycle);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  // The limits 3 and 180 stand here, in the check below and in ResetControls, and have to agree.
  DDX_SpinBox(pDX, kCycleSec, m_spCycle, 3, 180, 0, m_nCycleSec);
  COptionModeData* d = Data();
  // The range is checked only while cycling is on. With cycling off the box is disabled, and a
  // stray 999 in it must not keep the user from pressing OK.
  if (d && d->GetCycleMode()) DDV_MinMaxSpinBox(pDX, kCycleSec, m_spCycle, 3, 180, 0, m_nCycleSec);
}

BOOL COptionGeneralPage::OnInitDialog() {
  // The base call comes first because it runs the data exchange that ties the control members to
  // their windows; ResetControls needs them.
  CModePropertyPage::OnInitDialog();
  // The static control only marks a place: OnPaint draws the separator from its id.
  ShowPageItem(this, kSeparator, false);
  ResetControls();
  return TRUE;
}

void COptionGeneralPage::OnPaint() {
  // The CPaintDC is needed even for this small drawing: it validates the update region, without
  // which Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  DrawGroupSeparator(&dc, this, kSeparator, 7);
}

// Loads the whole page from the working copy. The three fill calls must run in this order, as each
// reads the selection the one before has made.
void COptionGeneralPage::ResetControls() {
  COptionModeData* d = Data();
  if (!d) return;
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  CString symbol;
  d->GetSymbolID(&symbol);
  // m_row holds the table row of the current symbol: class, product, month, contract name, symbol,
  // for instance TF, TXO, 202702, C18000, TXO18000B7. The fill methods test its size before
  // reading a field and otherwise select the first entry.
  COptionTable::Get().FindOptionRow(symbol, m_row);
  FillClasses();
  FillMonths();
  FillContracts();
  // Writes to the working copy even while loading, so the stored series text agrees with what the
  // combo boxes show before the user touches them.
  ComposeGroupInfo();
  CheckButton(m_rdType1, d->GetType() == 1);
  CheckButton(m_rdType2, d->GetType() == 2);
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  SelectModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  CheckButton(m_chkCycle, d->GetCycleMode() != 0);
  m_nCycleSec = d->GetCycleSec();
  m_spCycle.SetRange(3, 180);
  m_spCycle.SetDP(0);
  m_spCycle.SetUseInnerMinMax(TRUE);
  m_spCycle.SetValue(m_nCycleSec);
  m_spCycle.EnableWindow(d->GetCycleMode() != 0);
  CButton* shows[] = {&m_rdShow1, &m_rdShow2, &m_rdShow3, &m_rdShow4};
  // ShowType counts from 1, so button i stands for i + 1: type 2 checks m_rdShow2. A value outside
  // 1 to 4 leaves all four unchecked.
  for (int i = 0; i < 4; ++i) CheckButton(*shows[i], d->GetShowType() == i + 1);
  // Has to follow the loop, because ApplyShowType reads the check state of m_rdShow4.
  ApplyShowType();
  CheckButton(m_rdSort1, d->GetPriceSortType() == 1);
  CheckButton(m_rdSort2, d->GetPriceSortType() == 2);
  CheckButton(m_rdField1, d->GetFieldType() == 1);
  CheckButton(m_rdField2, d->GetFieldType() == 2);
  CheckButton(m_chkQuote, d->GetShowQuote() != 0);
  CheckButton(m_chkArbitrage, d->GetShowArbitrage() != 0);
}

// Lists the classes whose code is among the login's exchanges. m_products is filled in step with
// the combo box, so one index serves both: with rights to TF and OT, a table of TF, OT and XX
// gives TF and OT in the box and TXO and TEO in m_products.
void COptionGeneralPage::FillClasses() {
  m_cbClass.ResetContent();
  m_products.RemoveAll();
  CStringArray classes, products;
  COptionTable::Get().GetOptionClasses(classes, products);
  const EntitledExchanges entitled = GetEntitledExchanges();
  std::vector<std::string> allowed;
  // Without an answer on the rights, allowed stays empty and so does the class list. The note then
  // names missing products, not missing rights.
  if (entitled) {
    for (const EntitledExchange& e : *entitled) allowed.push_back(e.code);
  }
  CStringArray kept;
  for (INT_PTR i = 0; i < classes.GetSize(); ++i) {
    for (const std::string& code : allowed) {
      if (code == classes[i].GetString()) {
        kept.Add(classes[i]);
        m_products.Add(products[i]);
        // Stops at the first match, so an exchange code listed twice among the rights does not add
        // the class twice.
        break;
      }
    }
  }
  // An empty list says why: the option products have not come, or the login may see none of them.
  m_nMissing = classes.GetSize() == 0 || !entitled ? kStrProductsMissing : m_products.GetSize() == 0 ? kStrNoRights : 0;
  // The reason is also kept in m_nMissing, from which Commit tells the user why OK is refused.
  // Once a class is listed it is 0 and the note text is empty.
  NoteMissingData(this, m_cbClass, m_nMissing ? SheetString(m_nMissing) : CString());
  if (m_products.GetSize() == 0) return;
  int select = 0;
  for (INT_PTR i = 0; i < kept.GetSize(); ++i) {
    m_cbClass.AddString(kept[i]);
    // Class and product must both match, so equal class codes with different products are told
    // apart. With no match the first class is selected.
    if (m_row.GetSize() >= 2 && kept[i] == m_row[0] && m_products[i] == m_row[1]) select = static_cast<int>(i);
  }
  // SetCurSel sends no CBN_SELCHANGE, so whoever calls this must also run FillMonths and
  // FillContracts.
  m_cbClass.SetCurSel(select);
}

// Depends on the class selection and leaves the list empty without one, which in turn empties the
// contract list. m_row is renewed only by ResetControls, so after a change of class the month of
// the symbol loaded then is still preferred: from TXO 202702 to TEO the month stays 202702. If it
// is not offered, the first month is taken.
void COptionGeneralPage::FillMonths() {
  m_cbMonth.ResetContent();
  m_months.RemoveAll();
  const int cls = m_cbClass.GetCurSel();
  if (cls == CB_ERR || cls >= m_products.GetSize()) return;
  COptionTable::Get().GetOptionMonths(m_products[cls], m_months);
  int select = 0;
  for (INT_PTR i = 0; i < m_months.GetSize(); ++i) {
    m_cbMonth.AddString(m_months[i]);
    if (m_row.GetSize() >= 3 && m_months[i] == m_row[2] && select == 0) select = static_cast<int>(i);
  }
  if (m_months.GetSize() > 0) m_cbMonth.SetCurSel(select);
}

// The combo box shows the contract names, while m_symbols keeps the symbol for each index;
// OnContractChanged and Commit take the symbol from there.
void COptionGeneralPage::FillContracts() {
  m_cbContract.ResetContent();
  m_symbols.RemoveAll();
  const int cls = m_cbClass.GetCurSel(), month = m_cbMonth.GetCurSel();
  if (cls == CB_ERR || month == CB_ERR || cls >= m_products.GetSize() || month >= m_months.GetSize()) return;
  CStringArray names;
  COptionTable::Get().GetOptionContracts(m_products[cls], m_months[month], names, m_symbols);
  int select = 0;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    m_cbContract.AddString(names[i]);
    // The name alone would not do, since it recurs in other months: with TXO18000B7 loaded, the
    // C18000 of 202701 carries TXO18000A7 and is no match.
    if (m_row.GetSize() >= 5 && names[i] == m_row[3] && m_symbols[i] == m_row[4]) select = static_cast<int>(i);
  }
  if (names.GetSize() > 0) m_cbContract.SetCurSel(select);
}

// Stores the chosen series as one text. Unless class, month and contract are all selected it
// returns early and the stored text stays as it was; CB_ERR is -1, so the tests for a negative
// index cover it.
void COptionGeneralPage::ComposeGroupInfo() {
  COptionModeData* d = Data();
  const int cls = m_cbClass.GetCurSel(), month = m_cbMonth.GetCurSel(), contract = m_cbContract.GetCurSel();
  if (!d || cls < 0 || month < 0 || contract < 0 || cls >= m_products.GetSize() || month >= m_months.GetSize() ||
      contract >= m_symbols.GetSize()) {
    return;
  }
  CString info;
  // The first part is the product, not the class code shown in the box: class TF, month 202702 and
  // contract C18000 give "TXO,202702,TXO18000B7".
  info.Format("%s,%s,%s", m_products[cls].GetString(), m_months[month].GetString(), m_symbols[contract].GetString());
  if (!info.IsEmpty()) d->SetSymbolGroupInfo(info);
}

// Changes only which controls can be used and leaves their settings alone, so an earlier choice is
// back when the user leaves type 4.
void COptionGeneralPage::ApplyShowType() {
  COptionModeData* d = Data();
  const bool spread = ButtonChecked(m_rdShow4);
  for (CButton* b : {&m_rdType1, &m_rdType2, &m_rdSort1, &m_rdSort2, &m_rdField1, &m_rdField2, &m_chkQuote}) {
    b->EnableWindow(!spread);
  }
  // This reads the stored type, while spread above comes from the button, so a new type must be
  // stored before the call. Type 2 enables the other controls but not arbitrage, which needs type
  // 1.
  m_chkArbitrage.EnableWindow(!spread && d && d->GetShowType() == 1);
}

void COptionGeneralPage::OnType() {
  if (COptionModeData* d = Data()) d->SetType(ButtonChecked(m_rdType2) ? 2 : 1);
}

void COptionGeneralPage::OnShowType() {
  COptionModeData* d = Data();
  if (!d) return;
  // All four buttons share this handler, so the type is worked out from their check states, not
  // from the button clicked. 0 means that none is checked.
  d->SetShowType(ButtonChecked(m_rdShow4) ? 4 : ButtonChecked(m_rdShow3) ? 3 : ButtonChecked(m_rdShow2) ? 2 : ButtonChecked(m_rdShow1) ? 1 : 0);
  ApplyShowType();
}

void COptionGeneralPage::OnPriceSort() {
  if (COptionModeData* d = Data()) d->SetPriceSortType(ButtonChecked(m_rdSort2) ? 2 : ButtonChecked(m_rdSort1) ? 1 : 0);
}

void COptionGeneralPage::OnFieldType() {
  if (COptionModeData* d = Data()) d->SetFieldType(ButtonChecked(m_rdField2) ? 2 : 1);
}

void COptionGeneralPage::OnQuote() { StoreCheckFlag(Data(), &COptionModeData::SetShowQuote, m_chkQuote); }
void COptionGeneralPage::OnArbitrage() {
  StoreCheckFlag(Data(), &COptionModeData::SetShowArbitrage, m_chkArbitrage);
}
// Unlike the two flags above, this one passes the seconds box along, whose enabling ResetControls
// ties to the same flag.
void COptionGeneralPage::OnCycle() { StoreCheckFlag(Data(), &COptionModeData::SetCycleMode, m_chkCycle, &m_spCycle); }

// Refills the lists from left to right, as the old months and symbols belong to the former
// product. Only the series text is stored here; SymbolID gets the new contract in Commit or when a
// contract is picked.
void COptionGeneralPage::OnClassChanged() {
  FillMonths();
  FillContracts();
  ComposeGroupInfo();
}

void COptionGeneralPage::OnMonthChanged() {
  FillContracts();
  ComposeGroupInfo();
}

void COptionGeneralPage::OnContractChanged() {
  COptionModeData* d = Data();
  const int at = m_cbContract.GetCurSel();
  if (d && at >= 0 && at < m_symbols.GetSize()) d->SetSymbolID(m_symbols[at], TRUE, FALSE);
  ComposeGroupInfo();
}

void COptionGeneralPage::OnFontSize() {
  if (COptionModeData* d = Data()) d->SetFontSize(m_cbFontSize.GetSelSize());
}

// Everything that can refuse the input on this page, the contract index and the seconds, is tested
// before the first value is stored. Without a working copy there is nothing to store, and TRUE
// lets the sheet go on.
BOOL COptionGeneralPage::Commit() {
  COptionModeData* d = Data();
  if (!d) return TRUE;
  const int at = m_cbContract.GetCurSel();
  if (at < 0 || at >= m_symbols.GetSize()) {
    if (m_nMissing) TellSheetUser(this, m_nMissing);
    return FALSE;
  }
  m_spCycle.GetValue(m_nCycleSec);
  // A period out of range has been named to the user: the page stays for it to be put right.
  if (!UpdateData(TRUE)) return FALSE;
  // Seconds typed while cycling is off are dropped: with 999 in the disabled box, a stored 5 stays
  // 5.
  if (d->GetCycleMode()) d->SetCycleSec(m_nCycleSec);
  // Needed although OnContractChanged stores the symbol too: after a change of class or month the
  // contract was selected by code, and that handler has not run.
  const BOOL taken = d->SetSymbolID(m_symbols[at], TRUE, FALSE);
  CommitModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  return taken;
}

// ---- column page ----

BEGIN_MESSAGE_MAP(COptionTitlePage, CModePropertyPage)
  ON_BN_CLICKED(1101, OnAdd)
  ON_BN_CLICKED(1102, OnRemove)
  ON_BN_CLICKED(1103, OnUp)
  ON_BN_CLICKED(1104, OnDown)
  ON_LBN_DBLCLK(1202, OnAdd)
  ON_LBN_SELCHANGE(1202, OnAvailableSelChanged)
  ON_LBN_SELCHANGE(1203, OnChosenSelChanged)
END_MESSAGE_MAP()

COptionTitlePage::COptionTitlePage() : CModePropertyPage(IDD_OPTION_TITLE_PAGE) { RegisterTemplates(); }

COptionModeData* COptionTitlePage::Data() const { return dynamic_cast<COptionModeData*>(GetWorkingCopy()); }

// The buttons and list boxes are inherited members, and m_lists works on the same controls, so
// they must be attached before it is used.
void COptionTitlePage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kAdd, m_btnAdd);
  DDX_Control(pDX, kRemove, m_btnRemove);
  DDX_Control(pDX, kUp, m_btnUp);
  DDX_Control(pDX, kDown, m_btnDown);
  DDX_Control(pDX, kAvailable, m_lbAvailable);
  DDX_Control(pDX, kChosen, m_lbChosen);
}

BOOL COptionTitlePage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  // If the tip window cannot be created, the page works on without tips.
  if (m_tip.Create(this)) {
    m_tip.AddWindowTool(&m_btnUp, SheetString(kMoveUpTip));
    m_tip.AddWindowTool(&m_btnDown, SheetString(kMoveDownTip));
  }
  SetMoveButtonImage(m_btnUp, true);
  SetMoveButtonImage(m_btnDown, false);
  ResetControls();
  return TRUE;
}

// Takes each chosen column out of the available list, comparing by the displayed text, and then
// makes sure both lists have a selection where they can.
void COptionTitlePage::SyncAvailable() {
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    const CString text = ListItemText(m_lbChosen, i);
    // Runs backwards because DeleteString moves the later entries down by one; counting up would
    // skip the entry after a deleted one.
    for (int j = m_lbAvailable.GetCount() - 1; j >= 0; --j) {
      if (ListItemText(m_lbAvailable, j) == text) m_lbAvailable.DeleteString(static_cast<UINT>(j));
    }
  }
  m_lbAvailable.SetCurSel(0);
  // An existing selection is kept; the first entry is selected only when there is none.
  if (m_lbChosen.GetCount() > 0 && m_lbChosen.GetCurSel() == LB_ERR) m_lbChosen.SetCurSel(0);
  m_lists.UpdateAddRemove();
}

// Fills the available list with the columns on offer and leaves it to SyncAvailable to take out
// the chosen ones, so that call comes last. Without a title manager the chosen list stays empty,
// without even its end marker.
void COptionTitlePage::ResetControls() {
  COptionModeData* d = Data();
  if (!d) return;
  m_lists.FillAvailable();
  m_lbChosen.ResetContent();
  if (CGoxTitleMgr* titles = COptionColumnLists::Titles()) {
    CopyModeList(m_arTitleID, d->GetTitleID());
    m_lists.ListColumns(titles, m_arTitleID);
  }
  SyncAvailable();
}

void COptionTitlePage::OnAvailableSelChanged() {
  const int at = m_lbAvailable.GetCurSel();
  if (at == LB_ERR) return;
  if (m_lbChosen.FindStringExact(-1, ListItemText(m_lbAvailable, at)) != LB_ERR) {
    // The focus moves before the button is disabled: a disabled window that still holds the focus
    // would leave the keyboard without effect.
    m_btnRemove.SetFocus();
    m_btnAdd.EnableWindow(FALSE);
  } else {
    m_btnAdd.EnableWindow(TRUE);
  }
}

void COptionTitlePage::OnChosenSelChanged() { m_lists.UpdateMoveButtons(m_lbChosen.GetCurSel()); }

// Inserts the column ahead of the selected entry of the chosen list. With the end marker selected
// this appends: in "50 78 marker", 49 goes in at index 2, the marker moves to 3 and stays
// selected. With nothing selected the column goes to the top.
void COptionTitlePage::AddColumn() {
  const int at = m_lbAvailable.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(this, kNothingSelected);
    return;
  }
  const CString name = ListItemText(m_lbAvailable, at);
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    if (ListItemText(m_lbChosen, i) == name) {
      m_btnRemove.SetFocus();
      m_btnAdd.EnableWindow(FALSE);
      return;
    }
  }
  const int before = m_lbChosen.GetCurSel();
  const int to = m_lbChosen.InsertString(before == LB_ERR ? 0 : before, name);
  // The id is read from the available entry, so this must come before that entry is deleted below.
  m_lbChosen.SetItemData(to, m_lbAvailable.GetItemData(at));
  // The insertion has pushed the selected entry down by one; adding 1 keeps the same entry
  // selected, so further columns line up after this one.
  const int selected = before == LB_ERR ? LB_ERR : before + 1;
  m_lbChosen.SetCurSel(selected);
  m_lists.UpdateMoveButtons(selected);
  const int count = m_lbAvailable.GetCount();
  m_lbAvailable.SetCurSel(at + 1 < count ? at + 1 : 0);
  m_lbAvailable.DeleteString(static_cast<UINT>(at));
  const int left = m_lbAvailable.GetCount();
  // After the deletion, index at holds the next entry. If the last one was taken, the selection
  // goes back to the top: at 9 with 9 left gives 0. -1 clears it in an empty list.
  m_lbAvailable.SetCurSel(left == 0 ? -1 : at < left ? at : 0);
  // With nothing left to add, the selection leaves the end marker for the last real column: of 4
  // entries, index 3 gives way to 2.
  if (left == 0 && m_lbChosen.GetCurSel() == m_lbChosen.GetCount() - 1) {
    m_lbChosen.SetCurSel(m_lbChosen.GetCount() - 2);
    m_lists.UpdateMoveButtons(m_lbChosen.GetCount() - 2);
  }
  OnAvailableSelChanged();
  m_lists.UpdateAddRemove();
}

void COptionTitlePage::RemoveColumn() {
  const int at = m_lbChosen.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(this, kNothingSelected);
    return;
  }
  // The end marker is not a column and stays where it is.
  if (!m_lists.IsColumn(at)) return;
  const int next = m_lists.RemoveAt(at);
  // RemoveAt changes the chosen list, so the available list is brought into line with it before
  // the buttons are set.
  SyncAvailable();
  m_lists.UpdateMoveButtons(next);
  m_lists.UpdateAddRemove();
}

void COptionTitlePage::MoveColumn(bool up) { m_lists.Move(this, kNothingSelected, up); }

BOOL COptionTitlePage::Commit() {
  COptionModeData* d = Data();
  if (!d) return TRUE;
  // A single entry that is no column is the end marker alone, meaning nothing is chosen. A list
  // with no entries at all, as without a title manager, passes this test.
  if (m_lbChosen.GetCount() == 1 && !m_lists.IsColumn(0)) {
    TellSheetUser(this, kNoColumn);
    return FALSE;
  }
  CUIntArray ids;
  m_lists.ColumnIds(&ids);
  d->SetTitleID(ids);
  // The call and put widths are emptied each time the columns are stored, even if the columns are
  // unchanged. The spread widths are left alone.
  const CUIntArray none;
  d->SetCallGridColWidth(none);
  d->SetPutGridColWidth(none);
  return TRUE;
}

// ---- sheet ----

COptionModePropertySheet::COptionModePropertySheet(CWnd* pPane)
    : TModePropertySheet<COptionModeData>(kKind, pPane, 6, {"(&D)", "(&Q)"}) {
  // The pages are members, fully built before this body runs, and they live as long as the sheet
  // that refers to them. The order matches the two labels given to the base.
  AddPage(&m_pageGeneral);
  AddPage(&m_pageTitle);
}

BOOL COptionModePropertySheet::SaveModeAsDefault() {
  // Committing first brings the values still held in controls into m_data, and refuses bad input
  // before the user is asked. Answering no leaves the default as it was, but the working copy
  // keeps what was committed.
  if (!CommitPages()) return FALSE;
  if (!AskYesNo(kSaveAsDefault)) return FALSE;
  COptionModeData* def = GetDefaultData();
  if (!def) return FALSE;
  COptionModeData copy;
  copy.CopyValues(m_data);
  def->CopyValues(copy);
  // The resets must follow CopyValues, which would otherwise bring the old values back. They touch
  // the default only, so the open sheet keeps its own widths.
  const CUIntArray none;
  def->SetCallGridColWidth(none);
  def->SetPutGridColWidth(none);
  def->SetSpreadQuoteGridColWidth(none);
  def->SetFirstCol(0);
  CString scroll;
  // The active item is read from the default after the copy, so it is the working copy's: P gives
  // "P,0".
  scroll.Format("%s,%d", def->GetActiveItem().GetString(), 0);
  def->SetScrollPosInfo(scroll);
  // Set before the save, so that the flag is part of what SaveDefaultModeSet writes.
  def->SetInitialized(1);
  GetDefaultModeSet()->SaveDefaultModeSet();
  return TRUE;
}
