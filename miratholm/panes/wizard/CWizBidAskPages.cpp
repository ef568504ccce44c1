/*
 * Builds and runs the wizard's pages for the bid/ask pane: symbol, chart and table options, chart
 * list, and fonts. LoadFromModeData copies settings into a page's members, ResetControls shows
 * those members once the window exists, the handlers update them as the user clicks, and
 * SaveToModeData writes them back. Two pages depart from this path. The symbol page also writes a
 * new choice into the sheet's working copy at once, because the chart page reads the symbol there
 * when it becomes active. The chart list page lets its list box hold the edits and reads them back
 * only on saving.
 */
#include "miratholm/panes/wizard/CWizBidAskPages.h"

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/bidask/CBidAskModeData.h"
#include "miratholm/layout/settings/sheets/bidask/CBidAskModePropertySheet.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using namespace wizpage;
using S = CWizBidAskSymbolPage;
using G = CWizBidAskChartPage;
using L = CWizBidAskChartListPage;
using F = CWizBidAskFontPage;

constexpr int kMarketGroups = 4;
// Compared with the symbol ID in the working copy in OnSetActive, to decide which market-specific
// data kind the chart page offers.
constexpr const char* kExchangeMarket = "TSE.TW";
constexpr const char* kCounterMarket = "OTC.TW";

// Builds the dialog templates in code and registers them under the pages' template numbers. Each
// page constructor calls this, so the templates are in place before a page window is created from
// its number.
void RegisterTemplates() {
  // The static initializer runs the lambda once, on the first page constructed; later constructors
  // find the work done.
  static const bool registered = [] {
    DialogTemplate s(0, 0, 280, 150, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    s.Font(9, "MS Shell Dlg").LText(-1, ACP("市場:"), 7, 9, 40, 8).ComboBox(S::kSymbol, 52, 7, 110, 160, kList);
    AddFrame(s);
    DialogTemplate g(0, 0, 300, 200, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    g.Font(9, "MS Shell Dlg")
        .CheckBox(G::kChart, ACP("顯示圖形"), 7, 8, 56, 10)
        .ComboBox(G::kType, 66, 6, 80, 100, kList)
        .CheckBox(G::kTab, ACP("顯示頁籤"), 152, 8, 56, 10)
        .LText(-1, ACP("線寬:"), 212, 8, 24, 8)
        .ComboBox(G::kLineWidth, 238, 6, 40, 100, kList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)
        .RadioButton(G::kFreq105, ACP("五分"), 7, 24, 40, 10, WS_GROUP)
        .RadioButton(G::kFreq101, ACP("一分"), 50, 24, 40, 10)
        .RadioButton(G::kFreq115, ACP("每筆"), 93, 24, 40, 10)
        .CheckBox(G::kRotate, ACP("輪播, 每"), 152, 24, 50, 10)
        .EditText(G::kCycle, 204, 22, 36, 13)
        .LText(-1, ACP("秒"), 244, 25, 20, 8)
        .LText(G::kSeparator, "", 7, 40, 286, 8)
        .CheckBox(G::kTable, ACP("顯示表格"), 7, 52, 56, 10)
        .RadioButton(G::kModeOn, ACP("累計"), 66, 52, 40, 10, WS_GROUP)
        .RadioButton(G::kModeOff, ACP("單筆"), 108, 52, 40, 10);
    static const char* const columns[] = {"買量", "買價", "賣價", "賣量", "成交", "漲跌",
                                          "單量", "總量", "時間", "筆數", "均價", "幅度"};
    // Twelve columns in two rows of six: i = 7 gives x = 7 + 1 * 48 = 55 and y = 68 + 14 = 82. The
    // IDs must stay consecutive from kFirstColumn, since DoDataExchange and OnColumn convert
    // between ID and index by plain arithmetic.
    for (int i = 0; i < G::kColumns; ++i) {
      g.CheckBox(G::kFirstColumn + i, ACP(columns[i]), 7 + (i % 6) * 48, 68 + (i / 6) * 14, 46, 10);
    }
    // WS_GROUP starts a new radio set; without it these two buttons would join the data mode pair
    // above.
    g.RadioButton(G::kAllData, ACP("全部資料"), 7, 102, 56, 10, WS_GROUP)
        .RadioButton(G::kChosenData, ACP("指定資料:"), 66, 102, 56, 10);
    static const char* const kinds[] = {"一般", "零股", "盤後", "鉅額", "上市", "上櫃"};
    // Four to a row, so i = 5 lands at x = 124 + 42 = 166, y = 116. The kind IDs are not
    // consecutive, hence the kKindIds table here and the separate message map entries.
    for (int i = 0; i < G::kKinds; ++i) {
      g.CheckBox(G::kKindIds[i], ACP(kinds[i]), 124 + (i % 4) * 42, 102 + (i / 4) * 14, 40, 10);
    }
    g.RadioButton(G::kLimitOn, ACP("顯示漲跌停"), 7, 134, 70, 10, WS_GROUP)
        .RadioButton(G::kLimitOff, ACP("不顯示漲跌停"), 80, 134, 70, 10);
    AddFrame(g);
    DialogTemplate l(0, 0, 300, 200, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    l.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("可選圖形:"), 7, 7, 80, 8)
        .ListBox(L::kAvailable, 7, 18, 110, 150, WS_VSCROLL | LBS_NOTIFY)
        .PushButton(L::kAdd, ACP("加入 >"), 124, 60, 46, 14)
        .PushButton(L::kRemove, ACP("< 移除"), 124, 80, 46, 14)
        .LText(-1, ACP("顯示圖形:"), 177, 7, 80, 8)
        .ListBox(L::kChosen, 177, 18, 96, 150, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(L::kUp, "", 277, 60, 16, 14)
        .PushButton(L::kDown, "", 277, 80, 16, 14);
    AddFrame(l);
    DialogTemplate f(0, 0, 300, 150, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    f.Font(9, "MS Shell Dlg").CheckBox(F::kShowTitle, ACP("顯示標題列"), 7, 8, 80, 10);
    AddFontRow(f, 26, F::kFontSize, F::kTextFace, F::kDigitFace, kList, true);
    AddFrame(f);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(S::kTemplate), s) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(G::kTemplate), g) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(L::kTemplate), l) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(F::kTemplate), f);
  }();
  (void)registered;
}

// The settings object the wizard's pages share while it is open, or null when it is not of the
// bid/ask type; callers must test the result.
CBidAskModeData* BidAskData(const CModePropertyPage* page) {
  return dynamic_cast<CBidAskModeData*>(page->GetWorkingCopy());
}

}  // namespace

// ---- Symbol ----

BEGIN_MESSAGE_MAP(CWizBidAskSymbolPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(CWizBidAskSymbolPage::kSymbol, OnSymbolChange)
END_MESSAGE_MAP()

CWizBidAskSymbolPage::CWizBidAskSymbolPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

// Settings of another type are ignored and leave m_strID as it was; the other pages' load and save
// methods follow the same rule.
void CWizBidAskSymbolPage::LoadFromModeData(CModeData* data) {
  if (auto* d = dynamic_cast<CBidAskModeData*>(data)) m_strID = d->GetID();
}

void CWizBidAskSymbolPage::SaveToModeData(CModeData* data) {
  if (auto* d = dynamic_cast<CBidAskModeData*>(data)) d->SetID(m_strID);
}

void CWizBidAskSymbolPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kSymbol, m_cbSymbol);
}

BOOL CWizBidAskSymbolPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  ResetControls();
  return TRUE;
}

void CWizBidAskSymbolPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

// Does nothing before the combo is attached to a window. OnInitDialog calls it again once
// DoDataExchange has bound the control.
void CWizBidAskSymbolPage::ResetControls() {
  if (m_cbSymbol.GetSafeHwnd()) FillSymbols();
}

// Every market sub-group stands for its first symbol (each holds one); those without a symbol
// are not offered.
void CWizBidAskSymbolPage::FillSymbols() {
  // Both are emptied before the early return below, so without a symbol manager no old symbols
  // remain behind an empty combo.
  m_cbSymbol.ResetContent();
  m_symbols.RemoveAll();
  CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (!lists) return;
  // Walks two levels: the groups under handle 0, then the sub-groups under each group's own
  // handle. An entry whose lookup fails is skipped and the walk goes on with the next.
  const int tops = lists->GetGroupCount(kMarketGroups, 0);
  for (int t = 0; t < tops; ++t) {
    HalpGroupInfo top{};
    int hTop = 0;
    if (!lists->GetGroupInfo(kMarketGroups, 0, t, &top) || !lists->GetGroupHandle(kMarketGroups, top.szID, &hTop, 0)) {
      continue;
    }
    const int subs = lists->GetGroupCount(kMarketGroups, hTop);
    for (int s = 0; s < subs; ++s) {
      HalpGroupInfo sub{};
      int hSub = 0;
      if (!lists->GetGroupInfo(kMarketGroups, hTop, s, &sub)) continue;
      // A sub-group's handle is looked up by its path from the top, the two IDs joined by a comma,
      // and not by its own ID alone.
      CString path;
      path.Format("%s,%s", top.szID, sub.szID);
      if (!lists->GetGroupHandle(kMarketGroups, path, &hSub, 0) || lists->GetGroupSymbolCount(hSub) <= 0) continue;
      SymbolInfo info{};
      if (!lists->GetGroupSymbolInfo(hSub, 0, &info)) continue;
      // Name and symbol are added together, after the last lookup that can fail, so a skipped
      // sub-group leaves no gap. OnSymbolChange indexes m_symbols by combo row, so the combo must
      // keep the order of insertion.
      m_cbSymbol.AddString(sub.szName);
      m_symbols.Add(info.szSymbol);
    }
  }
  // Row 0 is the choice when the stored symbol is not in the list. With an empty list nothing is
  // selected.
  int select = 0;
  for (INT_PTR i = 0; i < m_symbols.GetSize(); ++i) {
    if (m_symbols[i] == m_strID) {
      select = static_cast<int>(i);
      break;
    }
  }
  if (m_symbols.GetSize() > 0) m_cbSymbol.SetCurSel(select);
}

void CWizBidAskSymbolPage::OnSymbolChange() {
  const int at = m_cbSymbol.GetCurSel();
  // GetCurSel returns CB_ERR, which is negative, when no row is selected; the symbol chosen before
  // then stays.
  if (at < 0 || at >= m_symbols.GetSize()) return;
  m_strID = m_symbols[at];
  // The chart page offers the market's own data kind by the symbol in the settings.
  if (CBidAskModeData* d = BidAskData(this)) d->SetID(m_strID);
}

// ---- Chart ----

BEGIN_MESSAGE_MAP(CWizBidAskChartPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizBidAskChartPage::kChart, OnChart)
  ON_BN_CLICKED(CWizBidAskChartPage::kTable, OnTable)
  ON_BN_CLICKED(CWizBidAskChartPage::kTab, OnTab)
  ON_BN_CLICKED(CWizBidAskChartPage::kRotate, OnRotate)
  ON_CBN_SELCHANGE(CWizBidAskChartPage::kType, OnType)
  ON_CBN_SELCHANGE(CWizBidAskChartPage::kLineWidth, OnLineWidth)
  ON_BN_CLICKED(CWizBidAskChartPage::kFreq101, OnFreq)
  ON_BN_CLICKED(CWizBidAskChartPage::kFreq105, OnFreq)
  ON_BN_CLICKED(CWizBidAskChartPage::kFreq115, OnFreq)
  ON_BN_CLICKED(CWizBidAskChartPage::kModeOn, OnDataMode)
  ON_BN_CLICKED(CWizBidAskChartPage::kModeOff, OnDataMode)
  ON_BN_CLICKED(CWizBidAskChartPage::kLimitOn, OnUpDownLimit)
  ON_BN_CLICKED(CWizBidAskChartPage::kLimitOff, OnUpDownLimit)
  ON_BN_CLICKED(CWizBidAskChartPage::kAllData, OnDataKind)
  ON_BN_CLICKED(CWizBidAskChartPage::kChosenData, OnDataKind)
  ON_BN_CLICKED(1198, OnKind)
  ON_BN_CLICKED(1199, OnKind)
  ON_BN_CLICKED(1200, OnKind)
  ON_BN_CLICKED(1201, OnKind)
  ON_BN_CLICKED(1283, OnKind)
  ON_BN_CLICKED(1284, OnKind)
  ON_CONTROL_RANGE(BN_CLICKED, 1185, 1196, OnColumn)
END_MESSAGE_MAP()

CWizBidAskChartPage::CWizBidAskChartPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

void CWizBidAskChartPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CBidAskModeData*>(data);
  if (!d) return;
  m_nShowChart = d->GetShowChart();
  m_nShowTable = d->GetShowTable();
  m_nType = d->GetType();
  m_nShowTab = d->GetShowTab();
  m_nRotate = d->GetRotate();
  m_nCycleTime = d->GetCycleTime();
  // Counted afresh on each load. From here on OnColumn keeps the count equal to the number of
  // nonzero m_nColumn entries, and Commit relies on it.
  m_nColumnsOn = 0;
  for (int i = 0; i < kColumns; ++i) {
    m_nColumn[i] = d->GetShowCol(i);
    if (m_nColumn[i]) ++m_nColumnsOn;
  }
  m_nFreq = d->GetFreq();
  m_nLineWidth = d->GetLineWidth();
  m_nDataMode = d->GetDataMode();
  m_nDataType = d->GetDataType();
  for (int i = 0; i < kKinds; ++i) m_nKind[i] = d->GetBidAskSet(i);
  m_nUpDownLimit = d->GetUpDownLimit();
}

void CWizBidAskChartPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CBidAskModeData*>(data);
  if (!d) return;
  d->SetShowChart(m_nShowChart);
  d->SetShowTable(m_nShowTable);
  d->SetType(m_nType);
  d->SetShowTab(m_nShowTab);
  d->SetRotate(m_nRotate);
  // The period has no change handler, so its current value is fetched here. If the page's window
  // was never created, the loaded value stands.
  if (m_spCycle.GetSafeHwnd()) m_spCycle.GetValue(m_nCycleTime);
  // Without rotation the settings keep the period they already had.
  if (m_nRotate) d->SetCycleTime(m_nCycleTime);
  // The thirteenth column flag is not the page's: it keeps its value.
  for (int i = 0; i < kColumns; ++i) d->SetShowCol(i, m_nColumn[i]);
  d->SetFreq(m_nFreq);
  d->SetLineWidth(m_nLineWidth);
  d->SetDataMode(m_nDataMode);
  d->SetDataType(m_nDataType);
  for (int i = 0; i < kKinds; ++i) d->SetBidAskSet(i, m_nKind[i]);
  d->SetUpDownLimit(m_nUpDownLimit);
}

void CWizBidAskChartPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kChart, m_chkChart);
  DDX_Control(pDX, kTable, m_chkTable);
  DDX_Control(pDX, kTab, m_chkTab);
  DDX_Control(pDX, kType, m_cbType);
  DDX_Control(pDX, kFreq101, m_rdFreq101);
  DDX_Control(pDX, kFreq105, m_rdFreq105);
  DDX_Control(pDX, kFreq115, m_rdFreq115);
  DDX_Control(pDX, kRotate, m_chkRotate);
  DDX_Control(pDX, kLineWidth, m_cbLineWidth);
  for (int i = 0; i < kColumns; ++i) DDX_Control(pDX, kFirstColumn + i, m_chkColumn[i]);
  DDX_Control(pDX, kModeOn, m_rdModeOn);
  DDX_Control(pDX, kModeOff, m_rdModeOff);
  DDX_Control(pDX, kLimitOn, m_rdLimitOn);
  DDX_Control(pDX, kLimitOff, m_rdLimitOff);
  DDX_Control(pDX, kAllData, m_rdAllData);
  DDX_Control(pDX, kChosenData, m_rdChosenData);
  for (int i = 0; i < kKinds; ++i) DDX_Control(pDX, kKindIds[i], m_chkKind[i]);
  // Runs only when UpdateData(TRUE) is called, as Commit does; the call that binds the controls
  // skips it. Fail throws, so the user gets one message at a time and UpdateData returns FALSE.
  if (pDX->m_bSaveAndValidate && !ButtonChecked(m_chkChart) && !ButtonChecked(m_chkTable)) {
    TellSheetUser(this, kNoChartOrTable);
    pDX->Fail();
  }
  // The period is read and checked only while the chart rotates.
  wizpage::ExchangeCycle(pDX, kCycle, m_spCycle, m_nCycleTime, m_nRotate != 0, wizpage::CycleForm::kReadWhileOn);
  // Chosen data with no kind checked would be stored as data type 0, which ResetControls shows as
  // all data. Refusing it here keeps the two choices distinct.
  if (pDX->m_bSaveAndValidate && ButtonChecked(m_rdChosenData)) {
    bool any = false;
    for (CButton& b : m_chkKind) any = any || ButtonChecked(b);
    if (!any) {
      TellSheetUser(this, kNoKind);
      pDX->Fail();
    }
  }
}

BOOL CWizBidAskChartPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  // The empty label is only a placeholder: it stays hidden, and OnPaint passes its ID to
  // DrawGroupSeparator.
  ShowPageItem(this, kSeparator, false);
  ResetControls();
  return TRUE;
}

void CWizBidAskChartPage::OnPaint() {
  CPaintDC dc(this);
  DrawGroupSeparator(&dc, this, kSeparator, 7);
  PaintDivider(dc, this);
}

// Shows the members without changing them. The enable helpers read the members too, not the check
// boxes, so they can run at any point in here.
void CWizBidAskChartPage::ResetControls() {
  if (!m_chkChart.GetSafeHwnd()) return;
  CheckButton(m_chkChart, m_nShowChart);
  CheckButton(m_chkTable, m_nShowTable);
  EnableTableControls();
  CheckButton(m_rdModeOn, m_nDataMode);
  CheckButton(m_rdModeOff, !m_nDataMode);
  m_cbType.ResetContent();
  for (UINT i = 0; i < 10; ++i) m_cbType.AddString(SheetString(kTypeNames + i));
  // The stored type counts from 1 and the combo rows from 0: type 3 selects row 2, and OnType adds
  // the 1 back.
  m_cbType.SetCurSel(m_nType - 1);
  CheckButton(m_chkTab, m_nShowTab);
  CheckButton(m_rdFreq101, m_nFreq == 101);
  CheckButton(m_rdFreq115, m_nFreq == 115);
  // 105 is also the button shown for a stored value that is none of the three, so one of them is
  // always checked. OnFreq has the same fallback.
  CheckButton(m_rdFreq105, m_nFreq != 101 && m_nFreq != 115);
  CheckButton(m_chkRotate, m_nRotate);
  // The rotation period is in seconds, from 3 to 180.
  m_spCycle.SetRange(3, 180);
  m_spCycle.SetDP(0);
  m_spCycle.SetUseInnerMinMax(TRUE);
  m_spCycle.SetValue(m_nCycleTime);
  EnableChartControls();
  // Line widths count from 1 as well: width 1 is row 0, and OnLineWidth reverses it.
  ShowLineWidths(m_cbLineWidth, m_nLineWidth - 1);
  for (int i = 0; i < kColumns; ++i) CheckButton(m_chkColumn[i], m_nColumn[i]);
  for (int i = 0; i < kKinds; ++i) CheckButton(m_chkKind[i], m_nKind[i]);
  CheckButton(m_rdChosenData, m_nDataType != 0);
  CheckButton(m_rdAllData, m_nDataType == 0);
  EnableKinds(m_nDataType != 0);
  CheckButton(m_rdLimitOn, m_nUpDownLimit);
  CheckButton(m_rdLimitOff, !m_nUpDownLimit);
}

// The market's own data kind: the fifth for the exchange market, the sixth for the
// over-the-counter one; another market shows neither and leaves both as they are.
BOOL CWizBidAskChartPage::OnSetActive() {
  // Done at each activation and not once in OnInitDialog, since the user can go back, pick another
  // market and return.
  if (m_chkChart.GetSafeHwnd()) {
    CBidAskModeData* d = BidAskData(this);
    const CString id = d ? d->GetID() : CString();
    m_chkKind[4].ShowWindow(SW_HIDE);
    m_chkKind[5].ShowWindow(SW_HIDE);
    const bool exchange = id == kExchangeMarket, counter = id == kCounterMarket;
    if (exchange || counter) {
      m_chkKind[exchange ? 4 : 5].ShowWindow(SW_SHOW);
      // The other market's kind is unchecked so that it no longer counts. With the exchange
      // market, 110001 loses its last digit and becomes 110000.
      CheckButton(m_chkKind[exchange ? 5 : 4], 0);
      // Under all data m_nDataType has to stay 0, so the word is recomputed only when chosen data
      // is selected.
      if (ButtonChecked(m_rdChosenData)) UpdateDataType();
    }
  }
  return CModePropertyPage::OnSetActive();
}

void CWizBidAskChartPage::EnableChartControls() {
  const bool chart = m_nShowChart != 0;
  // The casts give the list a single element type; the controls are of different classes, and the
  // type could not be deduced otherwise.
  for (CWnd* w : {static_cast<CWnd*>(&m_cbType), static_cast<CWnd*>(&m_chkTab), static_cast<CWnd*>(&m_chkRotate),
                  static_cast<CWnd*>(&m_cbLineWidth)}) {
    w->EnableWindow(chart);
  }
  // The period needs both the chart and its rotation, so turning the chart back on does not enable
  // it while rotation is off.
  m_spCycle.EnableWindow(chart && m_nRotate);
}

void CWizBidAskChartPage::EnableTableControls() {
  const bool table = m_nShowTable != 0;
  m_rdModeOn.EnableWindow(table);
  m_rdModeOff.EnableWindow(table);
  for (CButton& b : m_chkColumn) b.EnableWindow(table);
}

// Only enables or disables: the check marks stay, so going to all data and back brings the earlier
// choice of kinds with it.
void CWizBidAskChartPage::EnableKinds(bool on) {
  for (CButton& b : m_chkKind) b.EnableWindow(on);
}

// The kinds as one decimal word, the first kind the highest digit (110001: kinds 1, 2 and 6).
void CWizBidAskChartPage::UpdateDataType() {
  // Refreshes m_nKind along with the word, so the flags and m_nDataType that SaveToModeData writes
  // agree. The weights run 100000, 10000, 1000, 100, 10, 1; kinds 1 and 3 alone give 101000.
  int type = 0, weight = 100000;
  for (int i = 0; i < kKinds; ++i, weight /= 10) {
    m_nKind[i] = ButtonChecked(m_chkKind[i]);
    if (m_nKind[i]) type += weight;
  }
  m_nDataType = type;
}

void CWizBidAskChartPage::OnChart() {
  m_nShowChart = ButtonChecked(m_chkChart);
  EnableChartControls();
}

void CWizBidAskChartPage::OnTable() {
  m_nShowTable = ButtonChecked(m_chkTable);
  EnableTableControls();
}

void CWizBidAskChartPage::OnTab() { m_nShowTab = ButtonChecked(m_chkTab); }

void CWizBidAskChartPage::OnRotate() {
  m_nRotate = ButtonChecked(m_chkRotate);
  // m_nShowChart need not be tested: the rotation box is disabled while the chart is off, so the
  // user can click it only with the chart on.
  m_spCycle.EnableWindow(m_nRotate != 0);
}

void CWizBidAskChartPage::OnType() {
  // With no row selected the previous type is kept; 0 would lie outside the numbering from 1.
  if (m_cbType.GetCurSel() != CB_ERR) m_nType = m_cbType.GetCurSel() + 1;
}

void CWizBidAskChartPage::OnLineWidth() {
  if (m_cbLineWidth.GetCurSel() != CB_ERR) m_nLineWidth = m_cbLineWidth.GetCurSel() + 1;
}

void CWizBidAskChartPage::OnFreq() {
  m_nFreq = ButtonChecked(m_rdFreq105) ? 105 : ButtonChecked(m_rdFreq101) ? 101 : ButtonChecked(m_rdFreq115) ? 115 : 105;
}

void CWizBidAskChartPage::OnDataMode() {
  // With neither button checked the mode is 1, the first button of the pair.
  m_nDataMode = ButtonChecked(m_rdModeOn) ? 1 : ButtonChecked(m_rdModeOff) ? 0 : 1;
}

void CWizBidAskChartPage::OnUpDownLimit() {
  m_nUpDownLimit = ButtonChecked(m_rdLimitOn);
  // The second button is set from the first, so the pair stays opposite whichever one was clicked.
  CheckButton(m_rdLimitOff, !m_nUpDownLimit);
}

void CWizBidAskChartPage::OnDataKind() {
  if (ButtonChecked(m_rdAllData)) {
    m_nDataType = 0;
    EnableKinds(false);
  } else {
    // UpdateDataType rebuilds the word from the check marks, which replaces the 0 left by all
    // data.
    EnableKinds(true);
    UpdateDataType();
  }
}

void CWizBidAskChartPage::OnKind() { UpdateDataType(); }

void CWizBidAskChartPage::OnColumn(UINT id) {
  const int n = static_cast<int>(id) - kFirstColumn;
  if (n < 0 || n >= kColumns) return;
  m_nColumn[n] = ButtonChecked(m_chkColumn[n]);
  // Each click flips one box, so the count moves by one: with three columns on, unchecking one
  // leaves two. Code that changes m_nColumn elsewhere must adjust the count as well.
  m_nColumnsOn += m_nColumn[n] ? 1 : -1;
}

// UpdateData runs the checks in DoDataExchange first; the column check follows only if they pass.
// Having no column is accepted while the table is off.
BOOL CWizBidAskChartPage::Commit() {
  if (!UpdateData(TRUE)) return FALSE;
  if (m_nColumnsOn == 0 && m_nShowTable) {
    TellSheetUser(this, kNoColumn);
    return FALSE;
  }
  return TRUE;
}

// ---- Chart list ----

BEGIN_MESSAGE_MAP(CWizBidAskChartListPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizBidAskChartListPage::kAdd, OnAdd)
  ON_BN_CLICKED(CWizBidAskChartListPage::kRemove, OnRemove)
  ON_BN_CLICKED(CWizBidAskChartListPage::kUp, OnUp)
  ON_BN_CLICKED(CWizBidAskChartListPage::kDown, OnDown)
  ON_LBN_DBLCLK(CWizBidAskChartListPage::kAvailable, OnAdd)
  ON_LBN_SELCHANGE(CWizBidAskChartListPage::kChosen, OnChosenSelChanged)
END_MESSAGE_MAP()

CWizBidAskChartListPage::CWizBidAskChartListPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

// m_tip is set up through ReadyListPairPage in OnInitDialog and given up here, with the page
// object and not with its window.
CWizBidAskChartListPage::~CWizBidAskChartListPage() { DestroyMoveButtonTips(m_tip); }

void CWizBidAskChartListPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CBidAskModeData*>(data);
  if (!d) return;
  m_arChartID.Copy(d->GetChartID());
  m_arSelectChartID.Copy(d->GetSelectChartID());
}

void CWizBidAskChartListPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CBidAskModeData*>(data);
  if (!d) return;
  // Once the window exists the list box is the authority and both arrays are rebuilt from it in
  // list order: 4 checked, 1 unchecked, 7 checked gives charts 4, 1, 7 and selected charts 4, 7. A
  // page that was never opened writes its loaded arrays back unchanged.
  if (m_lbChosen.GetSafeHwnd()) {
    m_arChartID.RemoveAll();
    m_arSelectChartID.RemoveAll();
    for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
      const auto id = static_cast<UINT>(m_lbChosen.GetItemData(i));
      m_arChartID.Add(id);
      if (m_lbChosen.GetCheck(i)) m_arSelectChartID.Add(id);
    }
  }
  d->SetSelectChartID(m_arSelectChartID);
  d->SetChartID(m_arChartID);
}

void CWizBidAskChartListPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  BindListPairControls(pDX, m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove, m_btnUp, m_btnDown);
}

BOOL CWizBidAskChartListPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  ReadyListPairPage(this, m_tip, m_btnUp, m_btnDown, kUpTip, kDownTip);
  ResetControls();
  return TRUE;
}

void CWizBidAskChartListPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

void CWizBidAskChartListPage::FillAvailable() {
  m_lbAvailable.ResetContent();
  // The item data is the chart's number, 0 to 9, which SaveToModeData later stores. It is set at
  // the index AddString returns, so number and name stay paired wherever the row lands.
  for (UINT n = 0; n < 10; ++n) m_lbAvailable.SetItemData(m_lbAvailable.AddString(SheetString(kChartNames + n)), n);
}

void CWizBidAskChartListPage::RemoveListedFromAvailable() {
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    // Entries are matched by their text, not by number, so the chart names must differ from one
    // another. Deleting from the available list does not disturb the loop, which counts over the
    // chosen one.
    const int at = m_lbAvailable.FindStringExact(-1, ListItemText(m_lbChosen, i));
    if (at != LB_ERR) m_lbAvailable.DeleteString(static_cast<UINT>(at));
  }
  m_lbAvailable.SetCurSel(0);
}

// Starts over from the loaded arrays. Add, remove and move change only the list boxes, so calling
// this before a save discards those edits.
void CWizBidAskChartListPage::ResetControls() {
  if (!m_lbChosen.GetSafeHwnd()) return;
  FillAvailable();
  ListChosenCharts(m_lbAvailable, m_lbChosen, m_arChartID, m_arSelectChartID);
  // The last entry's index, or -1 for an empty list, which equals LB_ERR.
  UpdateMoveButtons(m_lbChosen.GetCount() - 1);
  UpdateAddRemove();
}

void CWizBidAskChartListPage::UpdateAddRemove() {
  UpdateListPairAddRemove(m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove);
}

void CWizBidAskChartListPage::UpdateMoveButtons(int index) {
  UpdateListPairMoveButtons(m_lbChosen, index, m_btnUp, m_btnDown, m_btnAdd, m_btnRemove);
}

void CWizBidAskChartListPage::OnChosenSelChanged() { UpdateMoveButtons(m_lbChosen.GetCurSel()); }

void CWizBidAskChartListPage::AddChart() {
  // Read before the add, which can change the available list's selection.
  const bool selected = m_lbAvailable.GetCurSel() != LB_ERR;
  // After the selected chart (at the end with none), checked and selected.
  const int to = AddAvailableToChosen(this, m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove, kNothingSelected);
  if (to != LB_ERR) UpdateMoveButtons(to);
  // Skipped in one case only: a chart was selected but could not be added. After an add, or when
  // nothing was selected, the buttons are brought up to date.
  if (to != LB_ERR || !selected) UpdateAddRemove();
}

void CWizBidAskChartListPage::RemoveChart() {
  const int at = m_lbChosen.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(this, kNothingSelected);
  } else {
    // The entry has to leave the chosen list before the refill; otherwise
    // RemoveListedFromAvailable would find its name there and take it out of the available list
    // again.
    UpdateMoveButtons(DeleteListEntry(m_lbChosen, at));
    // Filling the list anew puts the removed chart back at its usual place instead of at the end.
    // With charts 3 and 5 chosen, removing 3 refills all ten and then takes out only 5.
    FillAvailable();
    RemoveListedFromAvailable();
  }
  UpdateAddRemove();
}

void CWizBidAskChartListPage::MoveChart(bool up) {
  // On LB_ERR there is no new position to show, and the move buttons stay as they are.
  const int other = MoveSelectedCheckListEntry(this, m_lbChosen, up, kNothingSelected);
  if (other != LB_ERR) UpdateMoveButtons(other);
}

// ---- Fonts ----

BEGIN_MESSAGE_MAP(CWizBidAskFontPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(CWizBidAskFontPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizBidAskFontPage::kTextFace, OnTextFace)
  ON_CBN_SELCHANGE(CWizBidAskFontPage::kDigitFace, OnDigitFace)
  ON_BN_CLICKED(CWizBidAskFontPage::kShowTitle, OnShowTitle)
END_MESSAGE_MAP()

CWizBidAskFontPage::CWizBidAskFontPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

void CWizBidAskFontPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CBidAskModeData*>(data);
  if (!d) return;
  m_nFontSize = d->GetFontSize();
  m_strTextFace = d->GetTextFontFace();
  m_strDigitFace = d->GetDigitFontFace();
  m_nShowTitle = d->GetShowTitle();
}

// The page's choices reach the settings only here; its handlers change nothing but the members. If
// the page was never opened, the loaded values are written back.
void CWizBidAskFontPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CBidAskModeData*>(data);
  if (!d) return;
  d->SetFontSize(m_nFontSize);
  d->SetTextFontFace(m_strTextFace);
  d->SetDigitFontFace(m_strDigitFace);
  d->SetShowTitle(m_nShowTitle);
}

void CWizBidAskFontPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
}

BOOL CWizBidAskFontPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  ResetControls();
  return TRUE;
}

void CWizBidAskFontPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

void CWizBidAskFontPage::ResetControls() {
  if (!m_cbTextFace.GetSafeHwnd()) return;
  // The faces go in before ShowFonts, since a face can be selected only once its combo holds it.
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  ShowFonts(m_cbFontSize, m_nFontSize, m_cbTextFace, m_strTextFace, m_cbDigitFace, m_strDigitFace);
  CheckButton(m_chkShowTitle, m_nShowTitle);
}

void CWizBidAskFontPage::OnFontSize() { m_nFontSize = m_cbFontSize.GetSelSize(); }
void CWizBidAskFontPage::OnTextFace() { m_strTextFace = SelectedText(m_cbTextFace); }
void CWizBidAskFontPage::OnDigitFace() { m_strDigitFace = SelectedText(m_cbDigitFace); }
void CWizBidAskFontPage::OnShowTitle() { m_nShowTitle = ButtonChecked(m_chkShowTitle); }
