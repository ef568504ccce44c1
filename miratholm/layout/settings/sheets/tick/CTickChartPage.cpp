/*
 * Edits the tick chart settings on one property page, from a dialog template built in memory.
 * OnInitDialog creates the controls and ResetControls fills them from the CTickModeData working
 * copy; the click and focus handlers then change only the controls, and Commit validates them and
 * writes them back. OnShowWindow is the exception, as it can clear the CDP setting in the data at
 * once. What the page offers depends on the symbol in the data, which SymbolTypes looks up through
 * the stock manager. The remembered volume choices live in the page and outlast switching the
 * volume off and on.
 */
#include "miratholm/layout/settings/sheets/tick/CTickChartPage.h"

#include <memory>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The message map below repeats 1181 and 1121 as plain numbers for kVolume and kPercent, so a
// change to either id has to be made in both places.
enum : int {
  kPercent = 1121, kSeparator1 = 1141, kSeparator2 = 1142, kGroupTop = 1143, kGroupLabel = 1144, kChart1 = 1161,
  kChart2 = 1162, kChart3 = 1163, kScale1 = 1164, kScale2 = 1165, kScale3 = 1166, kScalePercent = 1167,
  kLabelPrice = 1168, kLabelChange = 1169, kColorOne = 1170, kColorTwo = 1171, kVolScale1 = 1172, kVolScale2 = 1173,
  kScale5 = 1174, kChart4 = 1177, kChart5 = 1178, kChart6 = 1179, kVolume = 1181, kVolumeSecond = 1182,
  kShowInd = 1183, kBenchmark = 1184, kMOPrice = 1185, kAlertPrice = 1186, kCDP = 1188, kPriceDiff = 1189,
  kAvgLine = 1191, kOddPriceDif = 1192, kOddPrice = 1193, kLineWidth = 1242,
};

// The function-local static makes the registration run once, however many pages are constructed.
// The constructor calls it because the base class is given only the template's id, and the
// template has to be there before the page's window is created.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 182, ACP("走勢圖"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("圖形:"), 7, 9, 30, 8)
        .RadioButton(kChart1, ACP("走勢線"), 40, 8, 56, 10, WS_GROUP)
        .RadioButton(kChart2, ACP("柱狀線"), 100, 8, 56, 10)
        .RadioButton(kChart3, ACP("面積圖"), 160, 8, 56, 10)
        .RadioButton(kChart4, ACP("分時K線"), 40, 20, 56, 10)
        .RadioButton(kChart5, ACP("美國線"), 100, 20, 56, 10)
        .RadioButton(kChart6, ACP("階梯線"), 160, 20, 56, 10)
        .LText(-1, ACP("座標:"), 7, 35, 30, 8)
        .RadioButton(kScale1, ACP("固定"), 40, 34, 46, 10, WS_GROUP)
        .RadioButton(kScale2, ACP("自動"), 90, 34, 46, 10)
        .RadioButton(kScale3, ACP("漲跌停"), 140, 34, 46, 10)
        .RadioButton(kScale5, ACP("對稱"), 40, 46, 46, 10)
        .RadioButton(kScalePercent, ACP("百分比"), 90, 46, 46, 10)
        .EditText(kPercent, 140, 44, 40, 13)
        .LText(-1, "%", 184, 46, 10, 8)
        .LText(-1, ACP("標示:"), 7, 61, 30, 8)
        .RadioButton(kLabelPrice, ACP("價格"), 40, 60, 46, 10, WS_GROUP)
        .RadioButton(kLabelChange, ACP("漲跌幅"), 90, 60, 46, 10)
        .LText(-1, ACP("顏色:"), 7, 73, 30, 8)
        .RadioButton(kColorOne, ACP("單色"), 40, 72, 46, 10, WS_GROUP)
        .RadioButton(kColorTwo, ACP("漲跌色"), 90, 72, 46, 10)
        .LText(-1, ACP("線寬:"), 150, 73, 24, 8)
        .ComboBox(kLineWidth, 176, 71, 60, 100, CBS_DROPDOWNLIST | WS_VSCROLL | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)
        .LText(kSeparator1, "", 7, 86, 266, 8)
        .CheckBox(kBenchmark, ACP("顯示大盤"), 7, 97, 76, 10)
        .CheckBox(kCDP, ACP("顯示CDP"), 90, 97, 76, 10)
        .CheckBox(kAvgLine, ACP("顯示均價線"), 173, 97, 90, 10)
        .CheckBox(kPriceDiff, ACP("顯示價差"), 7, 111, 76, 10)
        .CheckBox(kOddPriceDif, ACP("零股價差"), 90, 111, 76, 10)
        .CheckBox(kOddPrice, ACP("零股價格"), 173, 111, 90, 10)
        .CheckBox(kMOPrice, ACP("市價單價格"), 7, 125, 76, 10)
        .CheckBox(kAlertPrice, ACP("警示價格"), 90, 125, 76, 10)
        .LText(kGroupTop, "", 7, 139, 8, 8)
        .LText(kSeparator2, "", 7, 139, 266, 8)
        .Control(0x0080, kVolume, ACP("顯示成交量"), BS_CHECKBOX | WS_TABSTOP | WS_VISIBLE, 7, 152, 76, 10)
        .LText(kGroupLabel, ACP("刻度:"), 90, 153, 22, 8)
        .RadioButton(kVolScale1, ACP("一般"), 114, 152, 40, 10, WS_GROUP)
        .RadioButton(kVolScale2, ACP("放大"), 156, 152, 40, 10)
        .CheckBox(kVolumeSecond, ACP("累計成交量"), 7, 166, 76, 10)
        .CheckBox(kShowInd, ACP("顯示指標"), 90, 166, 76, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_TICK_CHART_PAGE), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTickChartPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(1181, OnVolume)
  ON_EN_SETFOCUS(1121, OnPercentFocus)
END_MESSAGE_MAP()

CTickChartPage::CTickChartPage() : CModePropertyPage(IDD_TICK_CHART_PAGE) { RegisterTemplate(); }

// Null when there is no working copy or it is of another type, so callers test the result before
// using it.
CTickModeData* CTickChartPage::Data() const { return dynamic_cast<CTickModeData*>(GetWorkingCopy()); }

// A control that does not exist reads as 0, the same as an unchecked one.
int CTickChartPage::Checked(int id) const {
  CWnd* w = GetDlgItem(id);
  return w && static_cast<CButton*>(w)->GetCheck() == BST_CHECKED ? 1 : 0;
}

void CTickChartPage::SetChecked(int id, BOOL on) {
  if (CWnd* w = GetDlgItem(id)) static_cast<CButton*>(w)->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

void CTickChartPage::Show(int id, BOOL show) {
  if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CTickChartPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kLineWidth, m_cbLineWidth);
  DDX_SpinBox(pDX, kPercent, m_spPercent, 1, 100, 0, m_percent);
  // The range is enforced only while the percent scale is chosen, so a bad number in a box that is
  // not in use does not hold up Commit. On the first load no radio button is checked yet, and the
  // check is skipped.
  if (Checked(kScalePercent)) DDV_MinMaxSpinBox(pDX, kPercent, m_spPercent, 1, 100, 0, m_percent);
}

BOOL CTickChartPage::OnInitDialog() {
  // Has to come before the base call, whose data exchange writes m_percent into the spin box.
  if (CTickModeData* d = Data()) m_percent = d->GetPercent();
  CPropertyPage::OnInitDialog();
  // The separator controls stay hidden and OnPaint draws the lines by their ids.
  Show(kSeparator1, FALSE);
  Show(kSeparator2, FALSE);
  ResetControls();
  return TRUE;
}

void CTickChartPage::OnPaint() {
  // Constructing the CPaintDC validates the update region; without it Windows would go on sending
  // WM_PAINT.
  CPaintDC dc(this);
  for (int id : {kSeparator1, kSeparator2}) DrawGroupSeparator(&dc, this, id, 7);
}

// Returns FALSE without data, symbol, manager or key, and then leaves the three outputs untouched,
// so callers set them to 0 and FALSE first.
BOOL CTickChartPage::SymbolTypes(int* type, int* subType, BOOL* oddLot) const {
  CTickModeData* d = Data();
  CString symbol;
  if (!d || !d->GetSymbolID(&symbol) || symbol.IsEmpty()) return FALSE;
  CStockMgr* mgr = CStockMgr::Get();
  CStockKey* raw = nullptr;
  if (!mgr || !mgr->CreateStockKey(symbol, &raw, 0) || !raw) return FALSE;
  // The caller of CreateStockKey owns the key; the smart pointer frees it when this function
  // returns.
  std::unique_ptr<CStockKey> key(raw);
  *type = key->GetSymbolType();
  *subType = key->GetSubType();
  // Odd lots trade when any of the four odd-lot sessions has a time.
  *oddLot = FALSE;
  for (int i = 0; i < 4; ++i)
    if (key->GetOddTradeTime(i) > 0) *oddLot = TRUE;
  return TRUE;
}

// Can run again on a page already filled: the width list is filled once, the lower group moves
// once, and remembered volume choices are not overwritten while the volume is off.
void CTickChartPage::ResetControls() {
  CTickModeData* d = Data();
  if (!d) return;
  const int chart = d->GetChart();
  const struct {
    int value, id;
  } charts[] = {{1, kChart1}, {2, kChart2}, {3, kChart3}, {4, kChart4}, {5, kChart5}, {6, kChart6}};
  // Value 3 is left out because it shares the fallback: 3 and an unknown value such as 9 both
  // check kChart3 alone. Commit falls back to 3 in the same way.
  const bool knownChart = chart == 1 || chart == 2 || (chart >= 4 && chart <= 6);
  for (const auto& c : charts) SetChecked(c.id, knownChart ? c.value == chart : c.id == kChart3);
  const int scale = d->GetYScale();
  const struct {
    int value, id;
  } scales[] = {{1, kScale1}, {2, kScale2}, {3, kScale3}, {4, kScalePercent}, {5, kScale5}};
  // Here 4 is the fallback, so 4 and unknown values both check kScalePercent.
  const bool knownScale = scale == 1 || scale == 2 || scale == 3 || scale == 5;
  for (const auto& s : scales) SetChecked(s.id, knownScale ? s.value == scale : s.id == kScalePercent);
  SetChecked(kLabelPrice, d->GetYLabel() == 1);
  SetChecked(kLabelChange, d->GetYLabel() != 1);
  SetChecked(kColorOne, d->GetLineColor() == 1);
  SetChecked(kColorTwo, d->GetLineColor() != 1);
  m_spPercent.SetRange(1, 100);
  m_spPercent.SetDP(0);
  m_spPercent.SetValue(d->GetPercent());
  if (m_cbLineWidth.GetCount() == 0) {
    for (const char* w : {"1", "2", "3", "4", "5"}) m_cbLineWidth.AddString(w);
    // The height of the closed box (index -1) is taken from a digit measured in the combo's own
    // font. The old font goes back into the DC before the DC is released.
    CClientDC dc(&m_cbLineWidth);
    CFont* old = dc.SelectObject(m_cbLineWidth.GetFont());
    const CSize size = dc.GetTextExtent("1", 1);
    if (old) dc.SelectObject(old);
    m_cbLineWidth.SetItemHeight(-1, static_cast<UINT>(size.cy));
  }
  // Widths 1 to 5 map to indexes 0 to 4, so width 3 selects index 2. A width outside that range
  // leaves nothing selected, and Commit then keeps the stored width.
  m_cbLineWidth.SetCurSel(d->GetLineWidth() - 1);
  SetChecked(kBenchmark, d->GetShowBenchmark());
  SetChecked(kShowInd, d->GetShowInd());
  for (int id : {kMOPrice, kAlertPrice}) {
    SetChecked(id, FALSE);
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
    Show(id, FALSE);
  }
  SetChecked(kCDP, d->GetShowCDP());
  SetChecked(kAvgLine, d->GetShowAvgLine());
  int type = 0, subType = 0;
  BOOL oddLot = FALSE;
  CString symbol;
  const BOOL hasSymbol = d->GetSymbolID(&symbol) && !symbol.IsEmpty();
  const BOOL hasKey = SymbolTypes(&type, &subType, &oddLot);
  if (hasSymbol) {
    // With a symbol, the price difference box shows only for type 6 with a subtype other than 1,
    // and is hidden if the key cannot be made. Without a symbol it stays visible with the stored
    // value.
    const BOOL diff = hasKey && type == 6 && subType != 1;
    Show(kPriceDiff, diff);
    SetChecked(kPriceDiff, diff && d->GetShowPriceDiff());
  } else {
    SetChecked(kPriceDiff, d->GetShowPriceDiff());
  }
  // The lower group takes the place of the two hidden price boxes; a second run moves nothing.
  CWnd* top = GetDlgItem(kGroupTop);
  CWnd* hidden = GetDlgItem(kMOPrice);
  if (top && hidden) {
    CRect from, to;
    top->GetWindowRect(&from);
    hidden->GetWindowRect(&to);
    // In template units the first run gives 125 - 139 = -14, a move upwards. kGroupTop moves along
    // with the others, so the next run finds both tops equal and dy is 0.
    const int dy = to.top - from.top;
    for (int id : {kGroupTop, kSeparator2, kVolume, kGroupLabel, kVolScale1, kVolScale2, kVolumeSecond, kShowInd}) {
      CWnd* w = GetDlgItem(id);
      if (!w || dy == 0) continue;
      CRect r;
      w->GetWindowRect(&r);
      // GetWindowRect gives screen coordinates, while MoveWindow on a child expects those of the
      // parent's client area.
      ScreenToClient(&r);
      r.OffsetRect(0, dy);
      w->MoveWindow(&r);
    }
  }
  const BOOL odd = hasKey && oddLot;
  Show(kOddPriceDif, odd);
  Show(kOddPrice, odd);
  SetChecked(kOddPriceDif, odd && d->GetOddPriceDif());
  SetChecked(kOddPrice, odd && d->GetOddPrice());
  // Volume is stored as 1 for off, 2 for on and 3 for on with kVolumeSecond checked.
  if (d->GetVolume() == 1) {
    SetChecked(kVolume, FALSE);
    // Only a scale of 0, meaning nothing remembered yet, is filled from the data; otherwise a
    // second run would lose what OnVolume kept.
    if (m_rememberedScale == 0) {
      m_rememberedScale = d->GetVolumeScale() == 1 ? 1 : 2;
      m_rememberedSecond = 0;
    }
    for (int id : {kVolScale1, kVolScale2, kVolumeSecond}) {
      SetChecked(id, FALSE);
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
    }
  } else {
    SetChecked(kVolume, TRUE);
    for (int id : {kVolScale1, kVolScale2, kVolumeSecond}) {
      if (CWnd* w = GetDlgItem(id)) w->EnableWindow(TRUE);
    }
    SetChecked(kVolScale1, d->GetVolumeScale() == 1);
    SetChecked(kVolScale2, d->GetVolumeScale() != 1);
    SetChecked(kVolumeSecond, d->GetVolume() == 3);
    m_rememberedScale = d->GetVolumeScale() == 1 ? 1 : 2;
    m_rememberedSecond = d->GetVolume() == 3 ? 1 : 0;
  }
}

// kVolume is a BS_CHECKBOX, which Windows does not toggle on a click, so Checked still gives the
// state before it.
void CTickChartPage::OnVolume() {
  // The page toggles the box itself.
  const BOOL on = !Checked(kVolume);
  SetChecked(kVolume, on);
  // The choices must be read before the boxes are cleared below. With kVolScale2 and kVolumeSecond
  // checked, switching off remembers 2 and 1, and switching on again restores both.
  if (!on) {
    m_rememberedScale = Checked(kVolScale1) ? 1 : 2;
    m_rememberedSecond = Checked(kVolumeSecond);
  }
  for (int id : {kVolScale1, kVolScale2, kVolumeSecond}) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
  }
  if (on) {
    SetChecked(kVolScale1, m_rememberedScale == 1);
    SetChecked(kVolScale2, m_rememberedScale != 1);
    SetChecked(kVolumeSecond, m_rememberedSecond);
  } else {
    for (int id : {kVolScale1, kVolScale2, kVolumeSecond}) SetChecked(id, FALSE);
  }
}

// Entering the percent box selects the percent scale. SetCheck does not clear the other radio
// buttons of a group, so that is done by hand.
void CTickChartPage::OnPercentFocus() {
  SetChecked(kScalePercent, TRUE);
  for (int id : {kScale1, kScale2, kScale3, kScale5}) SetChecked(id, FALSE);
}

void CTickChartPage::OnShowWindow(BOOL bShow, UINT nStatus) {
  CModePropertyPage::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  CWnd* cdp = GetDlgItem(kCDP);
  // Enabled first on each showing, so that a box disabled for an earlier symbol becomes usable
  // again if the type is no longer 26 or 27.
  if (cdp) cdp->EnableWindow(TRUE);
  int type = 0, subType = 0;
  BOOL oddLot = FALSE;
  if (SymbolTypes(&type, &subType, &oddLot) && (type == 26 || type == 27)) {
    if (CTickModeData* d = Data()) d->SetShowCDP(0);
    SetChecked(kCDP, FALSE);
    if (cdp) cdp->EnableWindow(FALSE);
  }
}

BOOL CTickChartPage::Commit() {
  // Runs DoDataExchange; if that fails, nothing has been stored and the page refuses the commit.
  if (!UpdateData(TRUE)) return FALSE;
  CTickModeData* d = Data();
  if (!d) return TRUE;
  d->SetChart(Checked(kChart1) ? 1 : Checked(kChart2) ? 2 : Checked(kChart4) ? 4 : Checked(kChart5) ? 5
              : Checked(kChart6) ? 6 : 3);
  d->SetYScale(Checked(kScale1) ? 1 : Checked(kScale2) ? 2 : Checked(kScale3) ? 3 : Checked(kScale5) ? 5 : 4);
  d->SetYLabel(Checked(kLabelPrice) ? 1 : 2);
  d->SetLineColor(Checked(kColorOne) ? 1 : 2);
  d->SetVolumeScale(Checked(kVolScale1) ? 1 : 2);
  // m_percent was range-checked only under this same condition, so under another scale the stored
  // percentage stays as it was.
  if (Checked(kScalePercent)) d->SetPercent(m_percent);
  d->SetShowBenchmark(static_cast<BYTE>(Checked(kBenchmark)));
  d->SetVolume(!Checked(kVolume) ? 1 : Checked(kVolumeSecond) ? 3 : 2);
  d->SetShowInd(Checked(kShowInd));
  const int width = m_cbLineWidth.GetCurSel();
  if (width != CB_ERR) d->SetLineWidth(width + 1);
  d->SetShowMOPrice(Checked(kMOPrice));
  d->SetShowAlertPrice(Checked(kAlertPrice));
  d->SetShowCDP(Checked(kCDP));
  d->SetShowAvgLine(Checked(kAvgLine));
  d->SetShowPriceDiff(Checked(kPriceDiff));
  d->SetOddPriceDif(static_cast<BYTE>(Checked(kOddPriceDif)));
  d->SetOddPrice(Checked(kOddPrice));
  return TRUE;
}
