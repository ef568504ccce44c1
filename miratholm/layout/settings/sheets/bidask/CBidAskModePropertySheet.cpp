/*
 * Edits the settings of pane mode 7 on two pages that share one working copy. On the general page
 * the chart, table, tab, title, rotation, frequency, type, font size and market handlers write to
 * the working copy at once. Columns, data mode, limit display and data choices are held in
 * members, and these, the cycle, the line width and the font faces are written by Commit after its
 * checks. The chart page edits two list boxes and stores the chosen and checked kinds in its own
 * Commit. In both pages ResetControls reloads everything from the working copy.
 */
#include "miratholm/layout/settings/sheets/bidask/CBidAskModePropertySheet.h"

#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

enum : int {
  kCycle = 1121, kSeparator1 = 1141, kSeparator2 = 1142, kSeparator3 = 1143, kFreq105 = 1162, kFreq101 = 1163,
  kModeOn = 1164, kModeOff = 1165, kLimitOn = 1166, kLimitOff = 1167, kAllData = 1168, kChosenData = 1169,
  kFreq115 = 1170, kTab = 1181, kChart = 1182, kTable = 1183, kTitle = 1184, kRotate = 1185, kFirstColumn = 1186,
  kMarket = 1242, kType = 1243, kFontSize = 1244, kLineWidth = 1245, kTextFace = 1246, kDigitFace = 1247,
};
// The ids are not consecutive, so choice i is reached through this table. Its order is also the
// digit order of the data type, and entries 4 and 5 are the two that depend on the market.
constexpr int kChoiceIds[] = {1198, 1199, 1200, 1201, 1283, 1284};
enum : int { kAdd = 1101, kRemove = 1102, kUp = 1103, kDown = 1104, kAvailable = 1202, kChosen = 1203 };
constexpr UINT kNothingSelected = 43500, kNoChartOrTable = 43504, kNoChoice = 43533, kNoColumn = 43524,
               kMoveUpTip = 43615, kMoveDownTip = 43616, kKindNames = 44030;

// Both page constructors call this, and the static makes the first call register both templates.
// They must exist before the sheet creates its pages.
void RegisterTemplates() {
  static const bool registered = [] {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate g(0, 0, 300, 240, ACP("一般"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    // WS_GROUP on the first button of a radio set starts a new group. Without it, choosing a data
    // mode, for instance, would clear the chosen frequency.
    g.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("市場:"), 7, 9, 30, 8)
        .ComboBox(kMarket, 38, 7, 90, 100, list)
        .CheckBox(kTitle, ACP("顯示標題列"), 140, 8, 70, 10)
        .LText(kSeparator1, "", 7, 24, 286, 8)
        .CheckBox(kChart, ACP("顯示圖形"), 7, 36, 56, 10)
        .ComboBox(kType, 66, 34, 80, 100, list)
        .CheckBox(kTab, ACP("顯示頁籤"), 152, 36, 56, 10)
        .LText(-1, ACP("線寬:"), 212, 36, 24, 8)
        .ComboBox(kLineWidth, 238, 34, 40, 100, list | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)
        .RadioButton(kFreq105, ACP("五分"), 7, 52, 40, 10, WS_GROUP)
        .RadioButton(kFreq101, ACP("一分"), 50, 52, 40, 10)
        .RadioButton(kFreq115, ACP("每筆"), 93, 52, 40, 10)
        .CheckBox(kRotate, ACP("輪播, 每"), 152, 52, 50, 10)
        .EditText(kCycle, 204, 50, 36, 13)
        .LText(-1, ACP("秒"), 244, 53, 20, 8)
        .LText(kSeparator2, "", 7, 68, 286, 8)
        .CheckBox(kTable, ACP("顯示表格"), 7, 80, 56, 10)
        .RadioButton(kModeOn, ACP("累計"), 66, 80, 40, 10, WS_GROUP)
        .RadioButton(kModeOff, ACP("單筆"), 108, 80, 40, 10);
    // One caption for each column check box, so kColumns may not exceed the number of names here.
    static const char* const columns[] = {"買量", "買價", "賣價", "賣量", "成交", "漲跌",
                                          "單量", "總量", "時間", "筆數", "均價", "幅度"};
    for (int i = 0; i < CBidAskGeneralPage::kColumns; ++i) {
      // Six boxes to a row: column 7 lands at x = 7 + 1 * 48 = 55, y = 96 + 1 * 14 = 110. The ids
      // run on from 1186, which lets one range entry in the message map serve them.
      g.CheckBox(kFirstColumn + i, ACP(columns[i]), 7 + (i % 6) * 48, 96 + (i / 6) * 14, 46, 10);
    }
    g.LText(kSeparator3, "", 7, 126, 286, 8)
        .RadioButton(kAllData, ACP("全部資料"), 7, 138, 56, 10, WS_GROUP)
        .RadioButton(kChosenData, ACP("指定資料:"), 66, 138, 56, 10);
    static const char* const choices[] = {"一般", "零股", "盤後", "鉅額", "上市", "上櫃"};
    for (int i = 0; i < CBidAskGeneralPage::kChoices; ++i) {
      // Four boxes to a row: choice 5 lands at x = 124 + 1 * 42 = 166, y = 138 + 14 = 152.
      g.CheckBox(kChoiceIds[i], ACP(choices[i]), 124 + (i % 4) * 42, 138 + (i / 4) * 14, 40, 10);
    }
    g.RadioButton(kLimitOn, ACP("顯示漲跌停"), 7, 170, 70, 10, WS_GROUP)
        .RadioButton(kLimitOff, ACP("不顯示漲跌停"), 80, 170, 70, 10);
    AddFontRow(g, 188, kFontSize, kTextFace, kDigitFace, list, true);
    DialogTemplate c(0, 0, 300, 240, ACP("圖形"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    c.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("可選圖形:"), 7, 7, 80, 8)
        .ListBox(kAvailable, 7, 18, 110, 150, WS_VSCROLL | LBS_NOTIFY)
        .PushButton(kAdd, ACP("加入 >"), 124, 60, 46, 14)
        .PushButton(kRemove, ACP("< 移除"), 124, 80, 46, 14)
        .LText(-1, ACP("顯示圖形:"), 177, 7, 80, 8)
        .ListBox(kChosen, 177, 18, 96, 150, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(kUp, "", 277, 60, 16, 14)
        .PushButton(kDown, "", 277, 80, 16, 14);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_BIDASK_GENERAL_PAGE), g) != FALSE &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_BIDASK_CHART_PAGE), c) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// ---- general page ----

BEGIN_MESSAGE_MAP(CBidAskGeneralPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1181, OnTab)
  ON_BN_CLICKED(1182, OnChartOrTable)
  ON_BN_CLICKED(1183, OnChartOrTable)
  ON_BN_CLICKED(1162, OnFreq)
  ON_BN_CLICKED(1163, OnFreq)
  ON_BN_CLICKED(1170, OnFreq)
  ON_BN_CLICKED(1164, OnDataMode)
  ON_BN_CLICKED(1165, OnDataMode)
  ON_BN_CLICKED(1166, OnUpDownLimit)
  ON_BN_CLICKED(1167, OnUpDownLimit)
  ON_BN_CLICKED(1168, OnDataKind)
  ON_BN_CLICKED(1169, OnDataKind)
  ON_BN_CLICKED(1184, OnTitle)
  ON_BN_CLICKED(1185, OnRotate)
  ON_CONTROL_RANGE(BN_CLICKED, 1186, 1197, OnColumn)
  ON_BN_CLICKED(1198, OnChoice)
  ON_BN_CLICKED(1199, OnChoice)
  ON_BN_CLICKED(1200, OnChoice)
  ON_BN_CLICKED(1201, OnChoice)
  ON_BN_CLICKED(1283, OnChoice)
  ON_BN_CLICKED(1284, OnChoice)
  ON_CBN_SELCHANGE(1242, OnMarket)
  ON_CBN_SELCHANGE(1243, OnType)
  ON_CBN_SELCHANGE(1244, OnFontSize)
END_MESSAGE_MAP()

CBidAskGeneralPage::CBidAskGeneralPage() : CModePropertyPage(IDD_BIDASK_GENERAL_PAGE) { RegisterTemplates(); }

// Null without a working copy or with one of another type, which is why the methods test the
// result before using it.
CBidAskModeData* CBidAskGeneralPage::Data() const { return dynamic_cast<CBidAskModeData*>(GetWorkingCopy()); }

void CBidAskGeneralPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kChart, m_chkChart);
  DDX_Control(pDX, kTab, m_chkTab);
  DDX_Control(pDX, kTable, m_chkTable);
  DDX_Control(pDX, kType, m_cbType);
  DDX_Control(pDX, kMarket, m_cbMarket);
  DDX_Control(pDX, kFreq101, m_rdFreq101);
  DDX_Control(pDX, kFreq105, m_rdFreq105);
  DDX_Control(pDX, kFreq115, m_rdFreq115);
  DDX_Control(pDX, kModeOn, m_rdModeOn);
  DDX_Control(pDX, kModeOff, m_rdModeOff);
  DDX_Control(pDX, kAllData, m_rdAllData);
  DDX_Control(pDX, kChosenData, m_rdChosenData);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTitle, m_chkTitle);
  DDX_Control(pDX, kLimitOn, m_rdLimitOn);
  DDX_Control(pDX, kLimitOff, m_rdLimitOff);
  // The array index of a choice or column is what the rest of the page works with; the control id
  // matters only here and in the message map.
  for (int i = 0; i < kChoices; ++i) DDX_Control(pDX, kChoiceIds[i], m_chkChoice[i]);
  DDX_Control(pDX, kCycle, m_spCycle);
  DDX_Control(pDX, kLineWidth, m_cbLineWidth);
  DDX_Control(pDX, kRotate, m_chkRotate);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  for (int i = 0; i < kColumns; ++i) DDX_Control(pDX, kFirstColumn + i, m_chkColumn[i]);
  // Moves the cycle between the spin box and m_nCycleTime. The range check below has to follow the
  // exchange of the same control.
  DDX_SpinBox(pDX, kCycle, m_spCycle, 3, 180, 0, m_nCycleTime);
  CBidAskModeData* d = Data();
  // The range is enforced only while rotation is on, so a cycle that is not in use can't hold the
  // user on the page.
  if (d && d->GetRotate()) DDV_MinMaxSpinBox(pDX, kCycle, m_spCycle, 3, 180, 0, m_nCycleTime);
}

BOOL CBidAskGeneralPage::OnInitDialog() {
  // Binds the controls, so it has to run before ResetControls touches them.
  CModePropertyPage::OnInitDialog();
  // The statics stay hidden; OnPaint passes their ids to DrawGroupSeparator.
  for (int id : {kSeparator1, kSeparator2, kSeparator3}) ShowPageItem(this, id, false);
  ResetControls();
  return TRUE;
}

void CBidAskGeneralPage::OnPaint() {
  // Needed even if nothing were drawn: it validates the update region, and WM_PAINT would
  // otherwise keep coming.
  CPaintDC dc(this);
  for (int id : {kSeparator1, kSeparator2, kSeparator3}) DrawGroupSeparator(&dc, this, id, 7);
}

void CBidAskGeneralPage::FillMarkets() {
  // Rebuilt together with the combo box, because OnMarket looks the selected index up in this
  // string.
  m_strMarketSymbols.Empty();
  m_cbMarket.ResetContent();
  CBidAskModeData* d = Data();
  if (!d) return;
  int select = -1;
  CBidAskModeData::WalkMarketGroups([&](int, const CString& name, const std::vector<CString>& list) {
    CString symbols;
    for (const CString& s : list) {
      if (!symbols.IsEmpty()) symbols += ",";
      symbols += s;
    }
    const int at = m_cbMarket.AddString(name);
    if (!m_strMarketSymbols.IsEmpty()) m_strMarketSymbols += ",";
    m_strMarketSymbols += symbols;
    // The first group that equals the stored ID wins; later ones do not replace it.
    if (select < 0 && symbols == d->GetID()) select = at;
    return false;
  });
  // Without a match the first market is shown, but the stored ID stays until the user picks an
  // entry.
  m_cbMarket.SetCurSel(select >= 0 ? select : 0);
}

// Loads the controls and the held members from the working copy. It may run again on an open page,
// so the combo boxes are cleared first or, like the line widths, filled only when empty.
void CBidAskGeneralPage::ResetControls() {
  CBidAskModeData* d = Data();
  if (!d) return;
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  FillMarkets();
  CheckButton(m_chkChart, d->GetShowChart() != 0);
  m_cbType.ResetContent();
  for (UINT i = 0; i < 10; ++i) m_cbType.AddString(SheetString(kKindNames + i));
  // The stored type counts from 1 and the list from 0: type 4 selects entry 3, string 44033. The
  // chart page stores the same kinds counted from 0.
  m_cbType.SetCurSel(d->GetType() - 1);
  const bool chart = ButtonChecked(m_chkChart);
  for (CWnd* w : {static_cast<CWnd*>(&m_cbType), static_cast<CWnd*>(&m_cbLineWidth), static_cast<CWnd*>(&m_chkRotate)}) {
    w->EnableWindow(chart);
  }
  CheckButton(m_chkTab, d->GetShowTab() != 0);
  m_chkTab.EnableWindow(chart);
  CheckButton(m_chkTable, d->GetShowTable() != 0);
  const bool table = d->GetShowTable() != 0;
  m_rdModeOn.EnableWindow(table);
  m_rdModeOff.EnableWindow(table);
  for (CButton& b : m_chkColumn) b.EnableWindow(table);
  CheckButton(m_rdFreq101, d->GetFreq() == 101);
  CheckButton(m_rdFreq115, d->GetFreq() == 115);
  // A frequency other than 101 and 115 shows as the 105 button, so one of the three is checked.
  // The stored value changes only on a click.
  CheckButton(m_rdFreq105, d->GetFreq() != 101 && d->GetFreq() != 115);
  CheckButton(m_chkTitle, d->GetShowTitle() != 0);
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  SelectModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  m_spCycle.EnableWindow(FALSE);
  CheckButton(m_chkRotate, d->GetRotate() != 0);
  m_spCycle.SetRange(3, 180);
  m_spCycle.SetDP(0);
  // The cycle can be edited only while both rotation and the chart are on; OnChartOrTable applies
  // the same rule.
  m_spCycle.EnableWindow(d->GetRotate() && d->GetShowChart());
  m_nCycleTime = d->GetCycleTime();
  m_spCycle.SetValue(m_nCycleTime);
  if (m_cbLineWidth.GetCount() == 0) {
    for (const char* w : {"1", "2", "3", "4", "5"}) m_cbLineWidth.AddString(w);
  }
  // Width 1 is entry 0; Commit adds the 1 again.
  m_cbLineWidth.SetCurSel(d->GetLineWidth() - 1);
  {
    // Measures a digit in the combo box's own font to size the selection field (index -1) of the
    // owner-drawn box. The old font goes back before the block releases the DC, as the DC must not
    // go while it holds a font it doesn't own.
    CClientDC dc(&m_cbLineWidth);
    CFont* old = dc.SelectObject(m_cbLineWidth.GetFont());
    m_cbLineWidth.SetItemHeight(-1, dc.GetTextExtent("1").cy);
    dc.SelectObject(old);
  }
  // Counted afresh on each reset. OnColumn keeps it up to date afterwards, and Commit relies on
  // it.
  m_nColumnsOn = 0;
  for (int i = 0; i < kColumns; ++i) {
    m_nColumn[i] = d->GetShowCol(i);
    if (m_nColumn[i]) ++m_nColumnsOn;
    CheckButton(m_chkColumn[i], m_nColumn[i] != 0);
  }
  m_nDataMode = d->GetDataMode();
  CheckButton(m_rdModeOn, m_nDataMode != 0);
  CheckButton(m_rdModeOff, m_nDataMode == 0);
  m_nDataType = d->GetDataType();
  for (int i = 0; i < kChoices; ++i) m_nChoice[i] = d->GetBidAskSet(i);
  // Type 0 means all data; another value means the chosen kinds, and only then are the choice
  // boxes enabled.
  CheckButton(m_rdAllData, m_nDataType == 0);
  CheckButton(m_rdChosenData, m_nDataType != 0);
  for (int i = 0; i < kChoices; ++i) CheckButton(m_chkChoice[i], m_nChoice[i] != 0);
  EnableChoices(m_nDataType != 0);
  m_chkChoice[4].ShowWindow(SW_HIDE);
  m_chkChoice[5].ShowWindow(SW_HIDE);
  m_nUpDownLimit = d->GetUpDownLimit();
  CheckButton(m_rdLimitOn, m_nUpDownLimit != 0);
  CheckButton(m_rdLimitOff, m_nUpDownLimit == 0);
  // Has to come after the data radio buttons and choice boxes are set, since it may recompute the
  // data type from their checks.
  ApplyMarketRule();
}

void CBidAskGeneralPage::EnableChoices(bool on) {
  for (CButton& b : m_chkChoice) b.EnableWindow(on);
}

// The choice 1283 belongs to the exchange market and 1284 to the over-the-counter one.
void CBidAskGeneralPage::ApplyMarketRule() {
  CBidAskModeData* d = Data();
  if (!d) return;
  m_chkChoice[4].ShowWindow(SW_HIDE);
  m_chkChoice[5].ShowWindow(SW_HIDE);
  // Only the choice of the current market is shown. The other one is unchecked as well, so that a
  // hidden box can't add its digit to the data type.
  if (d->GetID() == "TSE.TW") {
    m_chkChoice[4].ShowWindow(SW_SHOW);
    CheckButton(m_chkChoice[5], false);
  } else if (d->GetID() == "OTC.TW") {
    CheckButton(m_chkChoice[4], false);
    m_chkChoice[5].ShowWindow(SW_SHOW);
  } else {
    return;
  }
  // Needed because setting a check from code sends no BN_CLICKED, so OnChoice does not run for the
  // box just cleared.
  RecomputeDataType();
}

// Packs the six checks into a decimal number with one digit for each, choice 0 as the highest.
// Choices 0 and 2 checked give 100000 + 1000 = 101000; choice 5 alone gives 1.
void CBidAskGeneralPage::RecomputeDataType() {
  int type = 0, weight = 100000;
  for (int i = 0; i < kChoices; ++i, weight /= 10) {
    m_nChoice[i] = ButtonChecked(m_chkChoice[i]) ? 1 : 0;
    if (m_nChoice[i]) type += weight;
  }
  // While all data is selected the type stays 0, though m_nChoice still follows the boxes.
  if (ButtonChecked(m_rdChosenData)) m_nDataType = type;
}

void CBidAskGeneralPage::OnChoice() { RecomputeDataType(); }

void CBidAskGeneralPage::OnDataKind() {
  if (ButtonChecked(m_rdAllData)) {
    // The checks themselves are kept, so switching back to chosen data rebuilds the same type from
    // them.
    m_nDataType = 0;
    EnableChoices(false);
  } else {
    EnableChoices(true);
    // With no box checked this gives 0, the value for all data; Commit refuses that state, so the
    // two can't be confused once stored.
    RecomputeDataType();
  }
}

// Serves both check boxes and stores both flags on each click. Turning both off is allowed here
// and refused only by Commit.
void CBidAskGeneralPage::OnChartOrTable() {
  CBidAskModeData* d = Data();
  if (!d) return;
  const bool chart = ButtonChecked(m_chkChart), table = ButtonChecked(m_chkTable);
  d->SetShowChart(chart ? 1 : 0);
  for (CWnd* w : {static_cast<CWnd*>(&m_cbType), static_cast<CWnd*>(&m_chkTab), static_cast<CWnd*>(&m_cbLineWidth),
                  static_cast<CWnd*>(&m_chkRotate)}) {
    w->EnableWindow(chart);
  }
  m_spCycle.EnableWindow(chart && ButtonChecked(m_chkRotate));
  d->SetShowTable(table ? 1 : 0);
  m_rdModeOn.EnableWindow(table);
  m_rdModeOff.EnableWindow(table);
  for (CButton& b : m_chkColumn) b.EnableWindow(table);
}

void CBidAskGeneralPage::OnTab() { StoreCheckFlag(Data(), &CBidAskModeData::SetShowTab, m_chkTab); }
void CBidAskGeneralPage::OnTitle() { StoreCheckFlag(Data(), &CBidAskModeData::SetShowTitle, m_chkTitle); }
// The flag must reach the working copy at the click, because the range check in DoDataExchange and
// the cycle in Commit both depend on GetRotate.
void CBidAskGeneralPage::OnRotate() { StoreCheckFlag(Data(), &CBidAskModeData::SetRotate, m_chkRotate, &m_spCycle); }

void CBidAskGeneralPage::OnFreq() {
  CBidAskModeData* d = Data();
  if (!d) return;
  if (ButtonChecked(m_rdFreq115)) {
    d->SetFreq(115);
  } else if (ButtonChecked(m_rdFreq101)) {
    d->SetFreq(101);
  } else if (ButtonChecked(m_rdFreq105)) {
    d->SetFreq(105);
  }
}

void CBidAskGeneralPage::OnType() {
  // Entry 0 is type 1. The CB_ERR test matters because -1 + 1 would store type 0, which is no
  // entry of the list.
  if (CBidAskModeData* d = Data(); d && m_cbType.GetCurSel() != CB_ERR) d->SetType(m_cbType.GetCurSel() + 1);
}

void CBidAskGeneralPage::OnFontSize() {
  if (CBidAskModeData* d = Data()) d->SetFontSize(m_cbFontSize.GetSelSize());
}

// Held until Commit. Should neither button be checked, the mode falls back to 1.
void CBidAskGeneralPage::OnDataMode() { m_nDataMode = ButtonChecked(m_rdModeOn) ? 1 : ButtonChecked(m_rdModeOff) ? 0 : 1; }

void CBidAskGeneralPage::OnUpDownLimit() {
  m_nUpDownLimit = ButtonChecked(m_rdLimitOn) ? 1 : 0;
  CheckButton(m_rdLimitOff, m_nUpDownLimit == 0);
}

void CBidAskGeneralPage::OnColumn(UINT id) {
  // Id 1188 is column 2; the test below keeps an id outside the array from being used as an index.
  const int n = static_cast<int>(id) - kFirstColumn;
  if (n < 0 || n >= kColumns) return;
  m_nColumn[n] = ButtonChecked(m_chkColumn[n]) ? 1 : 0;
  // Correct as long as a click toggles the box: each one then changes the count by exactly one.
  // Code that sets a column's check by itself must adjust m_nColumn and the count too.
  m_nColumnsOn += m_nColumn[n] ? 1 : -1;
}

void CBidAskGeneralPage::OnMarket() {
  CBidAskModeData* d = Data();
  const int at = m_cbMarket.GetCurSel();
  if (!d || at == CB_ERR) return;
  // Finds the selected entry by counting pieces. In "TSE.TW,OTC.TW" with entry 1 selected, the
  // piece from 0 to 6 takes index 0, the next starts at 7 and runs to the end, and OTC.TW becomes
  // the ID.
  int index = 0, start = 0;
  const CString& all = m_strMarketSymbols;
  while (start <= all.GetLength()) {
    int comma = all.Find(',', start);
    if (comma < 0) comma = all.GetLength();
    const CString piece = all.Mid(start, comma - start);
    start = comma + 1;
    if (piece.IsEmpty()) continue;
    if (index++ == at) {
      d->SetID(piece);
      break;
    }
  }
  // Comes after SetID, since the rule reads the market from the working copy.
  ApplyMarketRule();
}

// The refusals come before the writes below, so a refused OK leaves the held columns, modes and
// choices out of the working copy. What the handlers stored at once is there already.
BOOL CBidAskGeneralPage::Commit() {
  CBidAskModeData* d = Data();
  if (!d) return TRUE;
  if (!ButtonChecked(m_chkChart) && !ButtonChecked(m_chkTable)) {
    TellSheetUser(this, kNoChartOrTable);
    return FALSE;
  }
  bool anyChoice = false;
  for (int c : m_nChoice) anyChoice = anyChoice || c != 0;
  // Looks at the held choices, not at the type, and only when chosen data is selected; all data
  // needs no choice.
  if (ButtonChecked(m_rdChosenData) && !anyChoice) {
    TellSheetUser(this, kNoChoice);
    return FALSE;
  }
  if (m_nColumnsOn == 0) {
    TellSheetUser(this, kNoColumn);
    return FALSE;
  }
  m_spCycle.GetValue(m_nCycleTime);
  // The page refuses to be left with a cycle out of range (its kill-active exchange), so a failed
  // exchange here only keeps the stored cycle: the page's other settings are still taken.
  if (UpdateData(TRUE) && d->GetRotate()) d->SetCycleTime(m_nCycleTime);
  d->SetLineWidth(m_cbLineWidth.GetCurSel() + 1);
  CommitModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  // From here on the held members are stored. The data type and the single choices must go
  // together, as the type is computed from them.
  for (int i = 0; i < kColumns; ++i) d->SetShowCol(i, m_nColumn[i]);
  d->SetDataMode(m_nDataMode);
  d->SetUpDownLimit(m_nUpDownLimit);
  d->SetDataType(m_nDataType);
  for (int i = 0; i < kChoices; ++i) d->SetBidAskSet(i, m_nChoice[i]);
  return TRUE;
}

// ---- chart page ----

BEGIN_MESSAGE_MAP(CBidAskChartPage, CModePropertyPage)
  ON_BN_CLICKED(1101, OnAdd)
  ON_BN_CLICKED(1102, OnRemove)
  ON_BN_CLICKED(1103, OnUp)
  ON_BN_CLICKED(1104, OnDown)
  ON_LBN_DBLCLK(1202, OnAdd)
  ON_LBN_SELCHANGE(1203, OnChosenSelChanged)
END_MESSAGE_MAP()

CBidAskChartPage::CBidAskChartPage() : CModePropertyPage(IDD_BIDASK_CHART_PAGE) { RegisterTemplates(); }

// Releases the tip that CreateMoveButtonTips made in OnInitDialog.
CBidAskChartPage::~CBidAskChartPage() { DestroyMoveButtonTips(m_pTip); }

CBidAskModeData* CBidAskChartPage::Data() const { return dynamic_cast<CBidAskModeData*>(GetWorkingCopy()); }

void CBidAskChartPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  // No ids are passed, so the template's button and list ids have to be those the shared helper
  // binds.
  BindListPairControls(pDX, m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove, m_btnUp, m_btnDown);
}

BOOL CBidAskChartPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  // The tips attach to the two move buttons, which the base call above has just bound.
  if (!CreateMoveButtonTips(this, m_pTip, m_btnUp, m_btnDown, kMoveUpTip, kMoveDownTip)) return FALSE;
  ResetControls();
  return TRUE;
}

// Expects available to hold the full catalogue, because it takes each listed kind out of it. Marks
// are then set by id, and a marked id that is not listed is ignored.
void ListChosenCharts(CListBox& available, CCheckListBox& chosen, const CUIntArray& ids, const CUIntArray& marked) {
  chosen.ResetContent();
  for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
    const CString name = SheetString(kKindNames + ids[i]);
    chosen.SetItemData(chosen.AddString(name), ids[i]);
    // The whole label has to match, so an entry that merely begins with it stays.
    const int at = available.FindStringExact(-1, name);
    if (at != LB_ERR) available.DeleteString(static_cast<UINT>(at));
  }
  available.SetCurSel(0);
  // With nothing chosen this is -1, which leaves no selection.
  chosen.SetCurSel(chosen.GetCount() - 1);
  for (INT_PTR i = 0; i < marked.GetSize(); ++i) {
    for (int j = 0; j < chosen.GetCount(); ++j) {
      if (chosen.GetItemData(j) == marked[i]) {
        chosen.SetCheck(j, 1);
        break;
      }
    }
  }
}

// Lists the ten kinds in catalogue order with the kind as item data: kind 3 shows string 44033. It
// sets no selection and includes chosen kinds, so the callers remove those and select an entry
// afterwards.
void CBidAskChartPage::FillAvailable() {
  m_lbAvailable.ResetContent();
  m_arCatalogue.RemoveAll();
  for (UINT kind = 0; kind < 10; ++kind) {
    m_lbAvailable.SetItemData(m_lbAvailable.AddString(SheetString(kKindNames + kind)), kind);
    m_arCatalogue.Add(kind);
  }
}

void CBidAskChartPage::ResetControls() {
  CBidAskModeData* d = Data();
  if (!d) return;
  // Must precede ListChosenCharts, which deletes the chosen kinds from this list.
  FillAvailable();
  CopyModeList(m_arChartID, d->GetChartID());
  CopyModeList(m_arSelectChartID, d->GetSelectChartID());
  ListChosenCharts(m_lbAvailable, m_lbChosen, m_arChartID, m_arSelectChartID);
  UpdateMoveButtons(m_lbChosen.GetCount() - 1);
  UpdateAddRemove();
}

void CBidAskChartPage::UpdateAddRemove() {
  UpdateListPairAddRemove(m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove);
}

void CBidAskChartPage::UpdateMoveButtons(int index) {
  UpdateListPairMoveButtons(m_lbChosen, index, m_btnUp, m_btnDown, m_btnAdd, m_btnRemove);
}

void CBidAskChartPage::OnChosenSelChanged() { UpdateMoveButtons(m_lbChosen.GetCurSel()); }

void CBidAskChartPage::AddKind() {
  const int to = AddAvailableToChosen(this, m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove, kNothingSelected);
  // Nothing was added, so there is no new index for the move buttons.
  if (to == LB_ERR) return;
  UpdateMoveButtons(to);
  UpdateAddRemove();
}

void CBidAskChartPage::RemoveKind() {
  const int at = m_lbChosen.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(this, kNothingSelected);
    return;
  }
  const int next = DeleteListEntry(m_lbChosen, at);
  UpdateMoveButtons(next);
  // Rebuilding the list puts the removed kind back in its catalogue place. With 0, 3 and 7 chosen,
  // removing 3 lists all ten again and then drops 0 and 7, so 3 stands between 2 and 4.
  FillAvailable();
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    const int found = m_lbAvailable.FindStringExact(-1, ListItemText(m_lbChosen, i));
    if (found != LB_ERR) m_lbAvailable.DeleteString(static_cast<UINT>(found));
  }
  m_lbAvailable.SetCurSel(0);
  UpdateAddRemove();
}

void CBidAskChartPage::MoveKind(bool up) {
  const int other = MoveSelectedCheckListEntry(this, m_lbChosen, up, kNothingSelected);
  // On LB_ERR no entry moved and the buttons keep their state.
  if (other != LB_ERR) UpdateMoveButtons(other);
}

// Has no refusal: an empty list is stored as such. The arrays follow the list order, so 4
// unchecked above 2 checked gives ids {4, 2} and marks {2}.
BOOL CBidAskChartPage::Commit() {
  CBidAskModeData* d = Data();
  if (!d) return TRUE;
  CUIntArray ids, marked;
  for (int i = 0; i < m_lbChosen.GetCount(); ++i) {
    ids.Add(static_cast<UINT>(m_lbChosen.GetItemData(i)));
    if (m_lbChosen.GetCheck(i)) marked.Add(static_cast<UINT>(m_lbChosen.GetItemData(i)));
  }
  d->SetChartID(ids);
  d->SetSelectChartID(marked);
  return TRUE;
}

// ---- sheet ----

CBidAskModePropertySheet::CBidAskModePropertySheet(CWnd* pPane)
    : TModePropertySheet<CBidAskModeData>(kKind, pPane, 7, {"(&J)", "(&T)"}) {
  // The order of the two calls is the order of the tabs.
  AddPage(&m_pageGeneral);
  AddPage(&m_pageChart);
}
