/*
 * Provides the option pane's three wizard pages: the product, the display settings and the
 * columns. The product page fills exchange, group and product lists from the option table, each
 * from the selection in the list before it, so they must be filled in that order. The display page
 * edits member values and writes them in SaveToModeData. The column page keeps its state in two
 * list boxes, which ResetControls fills from the working copy through m_lists and SaveToModeData
 * reads back. The product page also writes its group text straight into the working copy whenever
 * a selection is settled.
 */
#include "miratholm/panes/wizard/CWizOptionPages.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using namespace wizpage;
using P = CWizOptionProductPage;
using D = CWizOptionDisplayPage;
using C = CWizOptionColumnPage;


// Whichever of the three pages is constructed first registers the templates of them all; the local
// static keeps later constructors from doing it again.
void RegisterTemplates() {
  static const bool registered = [] {
    DialogTemplate p(0, 0, 280, 150, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    p.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("交易所:"), 7, 9, 40, 8)
        .ComboBox(P::kExchange, 52, 7, 110, 160, kList)
        .LText(-1, ACP("類別:"), 7, 28, 40, 8)
        .ComboBox(P::kGroup, 52, 26, 110, 160, kList)
        .LText(-1, ACP("商品:"), 7, 47, 40, 8)
        .ComboBox(P::kProduct, 52, 45, 110, 160, kList);
    AddFrame(p);
    DialogTemplate d(0, 0, 280, 200, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    // WS_GROUP on the first radio of each row splits the buttons into four groups (type, show,
    // sort, field), so that a choice in one row is separate from the others.
    d.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("報價方式:"), 7, 9, 44, 8)
        .RadioButton(D::kType1, ACP("T字報價"), 52, 8, 60, 10, WS_GROUP)
        .RadioButton(D::kType2, ACP("列表報價"), 116, 8, 60, 10)
        .LText(-1, ACP("顯示:"), 7, 25, 44, 8)
        .RadioButton(D::kShow1, ACP("買權及賣權"), 52, 24, 56, 10, WS_GROUP)
        .RadioButton(D::kShow2, ACP("買權"), 110, 24, 40, 10)
        .RadioButton(D::kShow3, ACP("賣權"), 152, 24, 40, 10)
        .RadioButton(D::kShow4, ACP("價差報價"), 194, 24, 60, 10)
        .LText(-1, ACP("履約價排序:"), 7, 41, 44, 8)
        .RadioButton(D::kSort1, ACP("由小到大"), 52, 40, 56, 10, WS_GROUP)
        .RadioButton(D::kSort2, ACP("由大到小"), 110, 40, 56, 10)
        .LText(-1, ACP("欄位:"), 7, 57, 44, 8)
        .RadioButton(D::kField1, ACP("價格"), 52, 56, 56, 10, WS_GROUP)
        .RadioButton(D::kField2, ACP("漲跌"), 110, 56, 56, 10)
        .CheckBox(D::kQuote, ACP("顯示標的報價"), 7, 73, 80, 10)
        .CheckBox(D::kArbitrage, ACP("顯示套利"), 92, 73, 80, 10)
        .CheckBox(D::kCycle, ACP("自動輪播, 每"), 7, 89, 70, 10)
        .EditText(D::kCycleSec, 78, 87, 36, 13)
        .LText(-1, ACP("秒"), 118, 90, 20, 8);
    AddFontRow(d, 110, D::kFontSize, D::kTextFace, D::kDigitFace, kList);
    AddFrame(d);
    DialogTemplate c(0, 0, 280, 214, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    // The up and down buttons get no text here; OnInitDialog passes them to ReadyListPairPage
    // together with their tip ids.
    c.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("可選欄位:"), 7, 7, 80, 8)
        .ListBox(C::kAvailable, 7, 18, 100, 180, WS_VSCROLL | LBS_NOTIFY)
        .PushButton(C::kAdd, ACP("加入 >"), 114, 60, 46, 14)
        .PushButton(C::kRemove, ACP("< 移除"), 114, 80, 46, 14)
        .LText(-1, ACP("顯示欄位:"), 167, 7, 80, 8)
        .ListBox(C::kChosen, 167, 18, 86, 180, WS_VSCROLL | LBS_NOTIFY)
        .PushButton(C::kUp, "", 257, 60, 16, 14)
        .PushButton(C::kDown, "", 257, 80, 16, 14);
    AddFrame(c);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(P::kTemplate), p) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(D::kTemplate), d) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(C::kTemplate), c);
  }();
  (void)registered;
}

// Gives null when there is no working copy or it belongs to another kind of pane, so callers have
// to test the result.
COptionModeData* OptionData(const CModePropertyPage* page) {
  return dynamic_cast<COptionModeData*>(page->GetWorkingCopy());
}

// The last index whose texts equal the wanted ones (the row's texts from first on); 0 for none.
int LastMatch(const CStringArray& a, const CStringArray* b, const CStringArray& row, int first) {
  // The 0 means both "first entry" and "no match", so an unknown product simply selects the top of
  // a list. With a = {X, Y, X}, b = {1, 2, 3} and the row's texts X, 3 the result is 2: entry 0
  // has the right name but the wrong second text.
  int found = 0;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) {
    // The row must reach the last text compared: with b given and first = 3 it needs five texts.
    // An empty row ends the loop at once.
    if (row.GetSize() <= first + (b ? 1 : 0)) break;
    if (a[i] != row[first]) continue;
    if (b && (i >= b->GetSize() || (*b)[i] != row[first + 1])) continue;
    found = static_cast<int>(i);
  }
  return found;
}

// Guards the use of a list position as an index into the array filled beside it; an empty
// selection is -1 and fails the first test.
bool ValidSel(CComboBox& box, const CStringArray& parallel) {
  const int at = box.GetCurSel();
  return at >= 0 && at < parallel.GetSize();
}

// The option table as the product page reads it: only rows of five texts at least count, and a
// row whose sixth text reads as the number 1 is no product on offer.
using Row = COptionTable::Row;
bool Counts(const Row& r) { return r.size() >= 5; }
// A missing or empty sixth text leaves the product on offer, and so does one without a leading
// number, since atoi reads that as 0.
bool Offered(const Row& r) { return r.size() < 6 || r[5].empty() || std::atoi(r[5].c_str()) != 1; }
bool Has(const CStringArray& a, const std::string& s) {
  for (INT_PTR i = 0; i < a.GetSize(); ++i) {
    if (s == a[i].GetString()) return true;
  }
  return false;
}

// Takes the first row whose fifth text is the id, and leaves the row empty when none matches.
// Offered is not asked here, so a product that is no longer on offer still positions the exchange
// and group lists.
void ProductRow(const CString& id, CStringArray& row) {
  row.RemoveAll();
  for (const Row& r : COptionTable::Get().Rows()) {
    if (!Counts(r) || r[4] != id.GetString()) continue;
    for (const std::string& t : r) row.Add(t.c_str());
    return;
  }
}

// Lists an exchange name once, in table order, with the key of the first row that has it. The two
// arrays stay parallel: keys[i] belongs to names[i].
void Exchanges(CStringArray& names, CStringArray& keys) {
  names.RemoveAll();
  keys.RemoveAll();
  for (const Row& r : COptionTable::Get().Rows()) {
    if (!Counts(r) || Has(names, r[0])) continue;
    names.Add(r[0].c_str());
    keys.Add(r[1].c_str());
  }
}

// Collects the distinct groups (third text) of the rows with this exchange key, in the order they
// first appear.
void Groups(const CString& key, CStringArray& groups) {
  groups.RemoveAll();
  for (const Row& r : COptionTable::Get().Rows()) {
    if (Counts(r) && r[1] == key.GetString() && !Has(groups, r[2])) groups.Add(r[2].c_str());
  }
}

// Unlike the exchanges and groups, repeated names are kept, because ids[i] tells the products
// apart.
void Products(const CString& key, const CString& group, CStringArray& names, CStringArray& ids) {
  names.RemoveAll();
  ids.RemoveAll();
  for (const Row& r : COptionTable::Get().Rows()) {
    if (!Counts(r) || r[1] != key.GetString() || r[2] != group.GetString() || !Offered(r)) continue;
    names.Add(r[3].c_str());
    ids.Add(r[4].c_str());
  }
}

}  // namespace

// ---- Product ----

BEGIN_MESSAGE_MAP(CWizOptionProductPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(CWizOptionProductPage::kExchange, OnExchange)
  ON_CBN_SELCHANGE(CWizOptionProductPage::kGroup, OnGroup)
  ON_CBN_SELCHANGE(CWizOptionProductPage::kProduct, OnProduct)
END_MESSAGE_MAP()

CWizOptionProductPage::CWizOptionProductPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

void CWizOptionProductPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<COptionModeData*>(data);
  if (!d) return;
  // Emptied first, so that an id from an earlier load cannot remain if GetSymbolID leaves the
  // string alone.
  m_symbol.Empty();
  d->GetSymbolID(&m_symbol);
}

void CWizOptionProductPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<COptionModeData*>(data);
  // The settings take only a product of the table; another keeps the stored one.
  if (d) d->SetSymbolID(m_symbol, TRUE, FALSE);
}

void CWizOptionProductPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kProduct, m_cbProduct);
  DDX_Control(pDX, kExchange, m_cbExchange);
  DDX_Control(pDX, kGroup, m_cbGroup);
}

BOOL CWizOptionProductPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  ResetControls();
  return TRUE;
}

void CWizOptionProductPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

void CWizOptionProductPage::ResetControls() {
  // The wizard may ask for a reset before the window exists; the lists can be filled only after
  // DoDataExchange has bound them.
  if (!m_cbExchange.GetSafeHwnd()) return;
  // The row of the symbol loaded now: a row found on an earlier showing never positions the lists.
  ProductRow(m_symbol, m_row);
  // The order matters: FillGroups reads the exchange selected here, and FillProducts reads both
  // selections. SetCurSel raises no CBN_SELCHANGE, so OnProduct does not run and m_symbol keeps
  // the loaded id even when the lists fall back to their first entries.
  m_cbExchange.SetCurSel(FillExchanges());
  m_cbGroup.SetCurSel(FillGroups());
  m_cbProduct.SetCurSel(FillProducts());
  StoreSymbolGroupInfo();
}

// Fills the exchange list and m_keys side by side and returns the position to select, leaving the
// selecting to the caller. The other two fill methods work the same way.
int CWizOptionProductPage::FillExchanges() {
  m_keys.RemoveAll();
  CStringArray names;
  Exchanges(names, m_keys);
  // Only the exchanges the login has rights on; without rights (or without the exchange list)
  // none at all.
  const EntitledExchanges entitled = GetEntitledExchanges();
  // Walks backwards so that RemoveAt does not shift entries still to be tested. The right is
  // matched against the exchange name, not its key, and the key at the same position goes too, to
  // keep the arrays parallel.
  for (INT_PTR n = names.GetSize() - 1; n >= 0; --n) {
    bool allowed = false;
    if (entitled) {
      for (const EntitledExchange& e : *entitled) allowed = allowed || e.code == names[n].GetString();
    }
    if (allowed) continue;
    names.RemoveAt(n);
    if (n < m_keys.GetSize()) m_keys.RemoveAt(n);
  }
  m_cbExchange.ResetContent();
  // Both arrays are cut to one length, so a position in the list box is also a valid index into
  // m_keys.
  const INT_PTR count = std::min(names.GetSize(), m_keys.GetSize());
  names.SetSize(count);
  m_keys.SetSize(count);
  for (INT_PTR i = 0; i < count; ++i) m_cbExchange.AddString(names[i]);
  // Searched after the filtering, so the result is a position in the shortened list. Name and key
  // must both match the first two texts of the symbol's row.
  return LastMatch(names, &m_keys, m_row, 0);
}

int CWizOptionProductPage::FillGroups() {
  // Without a valid exchange the list and m_groups are left untouched.
  if (!ValidSel(m_cbExchange, m_keys)) return 0;
  Groups(m_keys[m_cbExchange.GetCurSel()], m_groups);
  m_cbGroup.ResetContent();
  for (INT_PTR i = 0; i < m_groups.GetSize(); ++i) m_cbGroup.AddString(m_groups[i]);
  // Groups have no parallel key, so the third text of the row is compared alone.
  return LastMatch(m_groups, nullptr, m_row, 2);
}

int CWizOptionProductPage::FillProducts() {
  // The product list depends on both earlier selections; if either is missing, the list and m_ids
  // stay as they were.
  if (m_keys.GetSize() == 0 || m_groups.GetSize() == 0 || !ValidSel(m_cbExchange, m_keys) ||
      !ValidSel(m_cbGroup, m_groups)) {
    return 0;
  }
  CStringArray names;
  Products(m_keys[m_cbExchange.GetCurSel()], m_groups[m_cbGroup.GetCurSel()], names, m_ids);
  m_cbProduct.ResetContent();
  const INT_PTR count = std::min(names.GetSize(), m_ids.GetSize());
  for (INT_PTR i = 0; i < count; ++i) m_cbProduct.AddString(names[i]);
  // Name and id are compared with the row's fourth and fifth texts, so of two products with the
  // same name the one with the symbol's id is selected.
  return LastMatch(names, &m_ids, m_row, 3);
}

// A position outside m_ids, such as -1 for no selection, keeps the symbol chosen before.
void CWizOptionProductPage::SelectProduct(int index) {
  if (index >= 0 && index < m_ids.GetSize()) m_symbol = m_ids[index];
}

void CWizOptionProductPage::StoreSymbolGroupInfo() {
  if (!ValidSel(m_cbExchange, m_keys) || !ValidSel(m_cbGroup, m_groups) || !ValidSel(m_cbProduct, m_ids)) return;
  const CString text = m_keys[m_cbExchange.GetCurSel()] + "," + m_groups[m_cbGroup.GetCurSel()] + "," +
                       m_ids[m_cbProduct.GetCurSel()];
  if (COptionModeData* d = OptionData(this); d && !text.IsEmpty()) d->SetSymbolGroupInfo(text);
}

// A change of exchange runs down the chain by direct calls, since SetCurSel would not trigger
// OnGroup. m_row is still the row of the symbol last loaded, so returning to its exchange and
// group selects that product again if it is listed.
void CWizOptionProductPage::OnExchange() {
  m_cbGroup.SetCurSel(FillGroups());
  OnGroup();
}

// Shared by a click in the group list and by OnExchange; ending in OnProduct keeps m_symbol in
// step with the refilled product list.
void CWizOptionProductPage::OnGroup() {
  m_cbProduct.SetCurSel(FillProducts());
  OnProduct();
}

// Also reached from OnGroup, so an exchange or group change replaces the symbol too when the new
// product list has a selection.
void CWizOptionProductPage::OnProduct() {
  SelectProduct(m_cbProduct.GetCurSel());
  StoreSymbolGroupInfo();
}

// ---- Display ----

BEGIN_MESSAGE_MAP(CWizOptionDisplayPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizOptionDisplayPage::kType1, OnType)
  ON_BN_CLICKED(CWizOptionDisplayPage::kType2, OnType)
  ON_BN_CLICKED(CWizOptionDisplayPage::kShow1, OnShowType)
  ON_BN_CLICKED(CWizOptionDisplayPage::kShow2, OnShowType)
  ON_BN_CLICKED(CWizOptionDisplayPage::kShow3, OnShowType)
  ON_BN_CLICKED(CWizOptionDisplayPage::kShow4, OnShowType)
  ON_BN_CLICKED(CWizOptionDisplayPage::kSort1, OnPriceSort)
  ON_BN_CLICKED(CWizOptionDisplayPage::kSort2, OnPriceSort)
  ON_BN_CLICKED(CWizOptionDisplayPage::kField1, OnFieldType)
  ON_BN_CLICKED(CWizOptionDisplayPage::kField2, OnFieldType)
  ON_BN_CLICKED(CWizOptionDisplayPage::kQuote, OnQuote)
  ON_BN_CLICKED(CWizOptionDisplayPage::kArbitrage, OnArbitrage)
  ON_BN_CLICKED(CWizOptionDisplayPage::kCycle, OnCycle)
  ON_CBN_SELCHANGE(CWizOptionDisplayPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizOptionDisplayPage::kTextFace, OnTextFace)
  ON_CBN_SELCHANGE(CWizOptionDisplayPage::kDigitFace, OnDigitFace)
END_MESSAGE_MAP()

CWizOptionDisplayPage::CWizOptionDisplayPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

void CWizOptionDisplayPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<COptionModeData*>(data);
  if (!d) return;
  m_nType = d->GetType();
  m_nShowType = d->GetShowType();
  m_nPriceSortType = d->GetPriceSortType();
  m_nFieldType = d->GetFieldType();
  m_nShowQuote = d->GetShowQuote();
  m_nShowArbitrage = d->GetShowArbitrage();
  m_nCycleMode = d->GetCycleMode();
  m_nCycleSec = d->GetCycleSec();
  m_nFontSize = d->GetFontSize();
  m_strDigitFace = d->GetDigitFontFace();
  m_strTextFace = d->GetTextFontFace();
}

void CWizOptionDisplayPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<COptionModeData*>(data);
  if (!d) return;
  d->SetType(m_nType);
  d->SetCycleMode(m_nCycleMode);
  // The seconds have no change handler, so they are fetched from the control here; a page without
  // a window keeps the loaded value.
  if (m_spCycleSec.GetSafeHwnd()) m_spCycleSec.GetValue(m_nCycleSec);
  // With cycling off the seconds are not written, and the settings keep the ones they had.
  if (m_nCycleMode) d->SetCycleSec(m_nCycleSec);
  d->SetFontSize(m_nFontSize);
  d->SetTextFontFace(m_strTextFace);
  d->SetDigitFontFace(m_strDigitFace);
  d->SetShowType(m_nShowType);
  d->SetPriceSortType(m_nPriceSortType);
  d->SetFieldType(m_nFieldType);
  d->SetShowQuote(m_nShowQuote);
  d->SetShowArbitrage(m_nShowArbitrage);
}

void CWizOptionDisplayPage::DoDataExchange(CDataExchange* pDX) {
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
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  // The seconds are read and checked only while the pane cycles; off, a stray text is no fault.
  wizpage::ExchangeCycle(pDX, kCycleSec, m_spCycleSec, m_nCycleSec, m_nCycleMode != 0, wizpage::CycleForm::kReadWhileOn);
}

BOOL CWizOptionDisplayPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  ResetControls();
  return TRUE;
}

void CWizOptionDisplayPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

void CWizOptionDisplayPage::ResetControls() {
  if (!m_cbTextFace.GetSafeHwnd()) return;
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  CheckButton(m_rdType1, m_nType == 1);
  CheckButton(m_rdType2, m_nType == 2);
  CheckButton(m_chkCycle, m_nCycleMode);
  // The cycle seconds run from 3 to 180; the limits are given to the control before the value is
  // set.
  m_spCycleSec.SetRange(3, 180);
  m_spCycleSec.SetDP(0);
  m_spCycleSec.SetUseInnerMinMax(TRUE);
  m_spCycleSec.SetValue(m_nCycleSec);
  m_spCycleSec.EnableWindow(m_nCycleMode != 0);
  ShowFonts(m_cbFontSize, m_nFontSize, m_cbTextFace, m_strTextFace, m_cbDigitFace, m_strDigitFace);
  CButton* shows[] = {&m_rdShow1, &m_rdShow2, &m_rdShow3, &m_rdShow4};
  // Show types 1 to 4 map to array positions 0 to 3, so type 3 checks m_rdShow3. A stored value
  // outside that range checks none.
  for (int i = 0; i < 4; ++i) CheckButton(*shows[i], m_nShowType == i + 1);
  // Has to follow the show radios, because it reads the check state of m_rdShow4.
  UpdateShowTypeControls();
  CheckButton(m_rdSort1, m_nPriceSortType == 1);
  CheckButton(m_rdSort2, m_nPriceSortType == 2);
  CheckButton(m_rdField1, m_nFieldType == 1);
  CheckButton(m_rdField2, m_nFieldType == 2);
  CheckButton(m_chkQuote, m_nShowQuote);
  CheckButton(m_chkArbitrage, m_nShowArbitrage);
}

// The spread view has no display type, sort, fields, quote or arbitrage; arbitrage needs both
// calls and puts.
void CWizOptionDisplayPage::UpdateShowTypeControls() {
  // Reads the radio for the spread view but m_nShowType for arbitrage, so both must be up to date
  // before the call. Disabling does not clear anything: with show type 2 the arbitrage box turns
  // grey, yet m_nShowArbitrage keeps its value and is saved.
  const bool spread = ButtonChecked(m_rdShow4) != 0;
  for (CButton* b : {&m_rdType1, &m_rdType2, &m_rdSort1, &m_rdSort2, &m_rdField1, &m_rdField2, &m_chkQuote}) {
    b->EnableWindow(!spread);
  }
  m_chkArbitrage.EnableWindow(!spread && m_nShowType == 1);
}

// Falls back to type 1 when neither radio is checked.
void CWizOptionDisplayPage::OnType() {
  m_nType = ButtonChecked(m_rdType1) ? 1 : ButtonChecked(m_rdType2) ? 2 : 1;
}

// The member is set before the controls are updated, because the arbitrage box is enabled from
// m_nShowType. When none of the first three radios is checked the type becomes 4.
void CWizOptionDisplayPage::OnShowType() {
  m_nShowType = ButtonChecked(m_rdShow1) ? 1 : ButtonChecked(m_rdShow2) ? 2 : ButtonChecked(m_rdShow3) ? 3 : 4;
  UpdateShowTypeControls();
}

// With neither radio checked the stored order stays, unlike OnType, which falls back to 1.
void CWizOptionDisplayPage::OnPriceSort() {
  if (ButtonChecked(m_rdSort1)) {
    m_nPriceSortType = 1;
  } else if (ButtonChecked(m_rdSort2)) {
    m_nPriceSortType = 2;
  }
}

void CWizOptionDisplayPage::OnFieldType() {
  if (ButtonChecked(m_rdField1)) {
    m_nFieldType = 1;
  } else if (ButtonChecked(m_rdField2)) {
    m_nFieldType = 2;
  }
}

void CWizOptionDisplayPage::OnQuote() { m_nShowQuote = ButtonChecked(m_chkQuote); }
void CWizOptionDisplayPage::OnArbitrage() { m_nShowArbitrage = ButtonChecked(m_chkArbitrage); }

// m_nCycleMode also tells DoDataExchange whether to read the seconds, so it has to change with the
// box and not first at saving.
void CWizOptionDisplayPage::OnCycle() {
  m_nCycleMode = ButtonChecked(m_chkCycle);
  m_spCycleSec.EnableWindow(m_nCycleMode != 0);
}

void CWizOptionDisplayPage::OnFontSize() { m_nFontSize = m_cbFontSize.GetSelSize(); }
void CWizOptionDisplayPage::OnTextFace() { m_strTextFace = SelectedText(m_cbTextFace); }
void CWizOptionDisplayPage::OnDigitFace() { m_strDigitFace = SelectedText(m_cbDigitFace); }

// ---- Columns ----

BEGIN_MESSAGE_MAP(CWizOptionColumnPage, CModePropertyPage)
  ON_BN_CLICKED(CWizOptionColumnPage::kAdd, OnAdd)
  ON_BN_CLICKED(CWizOptionColumnPage::kRemove, OnRemove)
  ON_BN_CLICKED(CWizOptionColumnPage::kUp, OnUp)
  ON_BN_CLICKED(CWizOptionColumnPage::kDown, OnDown)
  ON_LBN_DBLCLK(CWizOptionColumnPage::kAvailable, OnAdd)
  ON_LBN_SELCHANGE(CWizOptionColumnPage::kAvailable, OnAvailableSelChanged)
  ON_LBN_SELCHANGE(CWizOptionColumnPage::kChosen, OnChosenSelChanged)
END_MESSAGE_MAP()

CWizOptionColumnPage::CWizOptionColumnPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

// m_tip was handed to ReadyListPairPage in OnInitDialog; it is given up with the page object, not
// with its window.
CWizOptionColumnPage::~CWizOptionColumnPage() { DestroyMoveButtonTips(m_tip); }

void CWizOptionColumnPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<COptionModeData*>(data);
  // Without the title manager the list could not be shown: the stored columns stay.
  if (!d || !m_bListed || !m_lbChosen.GetSafeHwnd()) return;
  CUIntArray ids;
  m_lists.ColumnIds(&ids);
  d->SetTitleID(ids);
}

void CWizOptionColumnPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  BindListPairControls(pDX, m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove, m_btnUp, m_btnDown);
}

BOOL CWizOptionColumnPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  // The buttons and tips are made ready before ResetControls, whose last step updates the state of
  // the add and remove buttons.
  ReadyListPairPage(this, m_tip, m_btnUp, m_btnDown, kUpTip, kDownTip);
  ResetControls();
  return TRUE;
}

// FindStringExact ignores case, and -1 makes it search from the first entry.
bool CWizOptionColumnPage::Chosen(const CString& text) {
  // The very name: one that begins another field's is not that field.
  return m_lbChosen.FindStringExact(-1, text) != LB_ERR;
}

// Keeps a name from standing in both lists by deleting the chosen names from the available ones. A
// chosen entry without a counterpart there is skipped.
void CWizOptionColumnPage::RemoveListedFromAvailable() {
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    const int at = m_lbAvailable.FindStringExact(-1, ListItemText(m_lbChosen, i));
    if (at != LB_ERR) m_lbAvailable.DeleteString(static_cast<UINT>(at));
  }
  // The deletions can drop or shift the selection, so it starts again at the top; on an empty list
  // this leaves nothing selected.
  m_lbAvailable.SetCurSel(0);
  // An existing selection in the chosen list is kept; the first entry is taken only when there is
  // none.
  if (m_lbChosen.GetCount() > 0 && m_lbChosen.GetCurSel() == LB_ERR) m_lbChosen.SetCurSel(0);
  m_lists.UpdateAddRemove();
}

void CWizOptionColumnPage::ResetControls() {
  if (!m_lbChosen.GetSafeHwnd()) return;
  // The available list is filled first and the chosen one next, so that RemoveListedFromAvailable
  // can then take out what both contain.
  m_lists.FillAvailable();
  m_lbChosen.ResetContent();
  // Stays false unless the stored columns were really listed. SaveToModeData and Commit test it,
  // so an unfilled list neither replaces the stored columns nor blocks the wizard.
  m_bListed = false;
  COptionModeData* d = OptionData(this);
  if (CGoxTitleMgr* titles = COptionColumnLists::Titles(); titles && d) {
    m_lists.ListColumns(titles, d->GetTitleID());
    m_bListed = true;
  }
  RemoveListedFromAvailable();
}

// Add follows the available entry of text: no adding what is chosen already.
void CWizOptionColumnPage::FollowAvailable(const CString& text) {
  if (Chosen(text)) {
    // The focus moves on before Add is disabled; a disabled button that still had the focus would
    // leave the keyboard without a working control.
    m_btnRemove.SetFocus();
    m_btnAdd.EnableWindow(FALSE);
  } else {
    m_btnAdd.EnableWindow(TRUE);
  }
}

void CWizOptionColumnPage::OnAvailableSelChanged() {
  const int at = m_lbAvailable.GetCurSel();
  if (at != LB_ERR) FollowAvailable(ListItemText(m_lbAvailable, at));
}

void CWizOptionColumnPage::OnChosenSelChanged() { m_lists.UpdateMoveButtons(m_lbChosen.GetCurSel()); }

// Moves the selected available field into the chosen list, then selects the next available one so
// that repeated adding works without reselecting. Reached from both the Add button and a double
// click.
void CWizOptionColumnPage::AddColumn() {
  const int at = m_lbAvailable.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(this, kNothingSelected);
    m_lists.UpdateAddRemove();
    return;
  }
  const CString name = ListItemText(m_lbAvailable, at);
  if (Chosen(name)) {
    m_btnRemove.SetFocus();
    m_btnAdd.EnableWindow(FALSE);
    return;
  }
  // In front of the selected entry, so the closing entry stays last.
  const int before = m_lbChosen.GetCurSel();
  // With nothing selected the name goes to the top of the chosen list.
  const int to = m_lbChosen.InsertString(before == LB_ERR ? 0 : before, name);
  // InsertString carries the text alone, so the item data has to be copied before the available
  // entry is deleted.
  m_lbChosen.SetItemData(to, m_lbAvailable.GetItemData(at));
  // The selection stays on the entry that was pushed down. With A, B, end and B selected, adding X
  // gives A, X, B, end with position 2 selected, so the next field lands after X.
  m_lbChosen.SetCurSel(before == LB_ERR ? LB_ERR : to + 1);
  const int count = m_lbAvailable.GetCount();
  // The follower is worked out before the deletion and wraps from the last entry to the first. Of
  // four entries, removing position 1 gives next = 2, which becomes 1 afterwards; removing
  // position 3 gives 0, which stays 0.
  const int next = count == 1 ? at : at == count - 1 ? 0 : at + 1;
  // Read before DeleteString, while next still refers to the old positions. With a single entry
  // this is the name just added.
  const CString nextText = ListItemText(m_lbAvailable, next);
  m_lbAvailable.DeleteString(static_cast<UINT>(at));
  m_lbAvailable.SetCurSel(count == 1 ? LB_ERR : next > at ? next - 1 : next);
  m_lists.UpdateMoveButtons(to + 1);
  // Once nothing is left to add, a selection on the last entry steps back by one: in A, X, end it
  // moves from 2 to 1, the column just added.
  if (m_lbAvailable.GetCount() == 0 && m_lbChosen.GetCurSel() == m_lbChosen.GetCount() - 1) {
    m_lbChosen.SetCurSel(m_lbChosen.GetCount() - 2);
    m_lists.UpdateMoveButtons(m_lbChosen.GetCount() - 2);
  }
  // After the last available field was added, nextText is that same field and is found among the
  // chosen, so Add is disabled and the focus goes to Remove.
  FollowAvailable(nextText);
  m_lists.UpdateAddRemove();
}

// Takes the selected column out of the chosen list; with nothing selected the user gets the same
// message as in AddColumn.
void CWizOptionColumnPage::RemoveColumn() {
  const int at = m_lbChosen.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(this, kNothingSelected);
    m_lists.UpdateAddRemove();
    return;
  }
  // The closing entry is no column: it stays, whatever asks to remove it.
  if (!m_lists.IsColumn(at)) return;
  // RemoveAt returns the position for the move buttons; it is held until the available list has
  // been cleared of chosen names again.
  const int next = m_lists.RemoveAt(at);
  RemoveListedFromAvailable();
  m_lists.UpdateMoveButtons(next);
  m_lists.UpdateAddRemove();
}

// The message id goes along so that Move can tell the user when nothing is selected.
void CWizOptionColumnPage::MoveColumn(bool up) { m_lists.Move(this, kNothingSelected, up); }

// A single remaining entry means no columns, since RemoveColumn cannot take out the closing entry.
// The page then refuses with a message; a page not yet shown, or one whose columns could not be
// listed, passes.
BOOL CWizOptionColumnPage::Commit() {
  if (m_lbChosen.GetSafeHwnd() && m_bListed && m_lbChosen.GetCount() == 1) {
    TellSheetUser(this, kNoColumn);
    return FALSE;
  }
  return TRUE;
}
