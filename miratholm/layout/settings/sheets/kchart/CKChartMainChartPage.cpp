/*
 * Edits the main chart's part of the working copy: chart type, axis, comparison symbol and the
 * numbers for two of the chart types. Type, axis, box kind and symbol are stored as soon as they
 * are chosen. Box size, reversal and line count stay in members filled by UpdateData until Commit,
 * which stores them just for the type they belong to. Symbol look-ups go through
 * ResolveCompareSymbol, whose callers set m_busy around it so that the box's kill-focus handler
 * does not start another. OnKillActive keeps the user on the page while a look-up fails.
 */
#include "miratholm/layout/settings/sheets/kchart/CKChartMainChartPage.h"

#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/kchart/KChartPageHelpers.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

using namespace kchart_pages;

namespace {

// The chart type radios have a table of their own because their ids are not consecutive: 1165 and
// 1167, which lie between them, are the axis radios. The message map repeats these ids as plain
// numbers and has to be kept in step.
enum : int {
  kSearch = 1101, kReversal = 1123, kBoxSize = 1124, kCompare = 1125, kLineCount = 1126, kPercentMark = 1141,
  kSpare = 1142, kLinear = 1165, kLog = 1167, kPageFlag = 1195, kBoxKind = 1244,
};
// The radio of each chart type 0-6.
constexpr int kTypeIds[7] = {1164, 1166, 1168, 1169, 1170, 1171, 1172};
constexpr UINT kSearchTip = 43610;
constexpr UINT kBoxKindText = 44060;

void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 172, ACP("主圖"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    // WS_GROUP on the first type radio and again on the linear axis radio makes two separate
    // groups. Without the second one, choosing an axis would clear the chosen chart type.
    t.Font(9, "MS Shell Dlg")
        .GroupBox(-1, ACP("圖形"), 7, 4, 266, 66)
        .RadioButton(kTypeIds[0], ACP("美國線"), 14, 16, 60, 10, WS_GROUP)
        .RadioButton(kTypeIds[1], ACP("K線"), 80, 16, 60, 10)
        .RadioButton(kTypeIds[2], ACP("收盤線"), 146, 16, 60, 10)
        .RadioButton(kTypeIds[3], ACP("點數圖"), 14, 30, 60, 10)
        .RadioButton(kTypeIds[4], ACP("雙商品比較"), 80, 30, 60, 10)
        .RadioButton(kTypeIds[5], ACP("無主圖"), 146, 30, 60, 10)
        .RadioButton(kTypeIds[6], ACP("三線反轉"), 212, 30, 58, 10)
        .LText(-1, ACP("比較商品:"), 14, 48, 40, 8)
        .EditText(kCompare, 56, 46, 110, 12, ES_AUTOHSCROLL)
        .PushButton(kSearch, "", 169, 45, 16, 14)
        .GroupBox(-1, ACP("座標"), 7, 74, 266, 24)
        .RadioButton(kLinear, ACP("一般座標"), 14, 84, 60, 10, WS_GROUP)
        .RadioButton(kLog, ACP("對數座標"), 80, 84, 60, 10)
        .GroupBox(-1, ACP("點數圖"), 7, 102, 266, 30)
        .ComboBox(kBoxKind, 14, 113, 60, 60, CBS_DROPDOWNLIST | WS_VSCROLL)
        .LText(-1, ACP("格值:"), 80, 115, 22, 8)
        .EditText(kBoxSize, 104, 113, 56, 13)
        .LText(kPercentMark, "%", 162, 115, 8, 8)
        .LText(-1, ACP("反轉格數:"), 176, 115, 40, 8)
        .EditText(kReversal, 218, 113, 40, 13)
        .LText(kSpare, "", 262, 115, 8, 8)
        .GroupBox(-1, ACP("三線反轉"), 7, 136, 136, 26)
        .LText(-1, ACP("反轉線數:"), 14, 147, 40, 8)
        .EditText(kLineCount, 56, 145, 48, 13)
        .CheckBox(kPageFlag, ACP("設定指令顯示此頁"), 150, 147, 120, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_KCHART_MAIN_PAGE), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKChartMainChartPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1164, OnType)
  ON_BN_CLICKED(1166, OnType)
  ON_BN_CLICKED(1168, OnType)
  ON_BN_CLICKED(1169, OnType)
  ON_BN_CLICKED(1170, OnType)
  ON_BN_CLICKED(1171, OnType)
  ON_BN_CLICKED(1172, OnType)
  ON_BN_CLICKED(1165, OnAxis)
  ON_BN_CLICKED(1167, OnAxis)
  ON_BN_CLICKED(1101, OnSearch)
  ON_CBN_SELCHANGE(1244, OnBoxKind)
  ON_BN_CLICKED(1195, OnPageFlag)
  ON_EN_KILLFOCUS(1125, OnCompareKillFocus)
END_MESSAGE_MAP()

CKChartMainChartPage::CKChartMainChartPage() : CModePropertyPage(IDD_KCHART_MAIN_PAGE) {
  RegisterTemplate();
  m_btnSearch.SetNoFocus(FALSE);
}

CKChartModeData* CKChartMainChartPage::Data() const { return dynamic_cast<CKChartModeData*>(GetWorkingCopy()); }

void CKChartMainChartPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  for (int t = 0; t < 7; ++t) DDX_Control(pDX, kTypeIds[t], m_rdType[t]);
  DDX_Control(pDX, kSearch, m_btnSearch);
  DDX_Control(pDX, kCompare, m_edCompare);
  DDX_Control(pDX, kLinear, m_rdLinear);
  DDX_Control(pDX, kLog, m_rdLog);
  DDX_Control(pDX, kBoxKind, m_cbBoxKind);
  DDX_Control(pDX, kPageFlag, m_chkPage);
  // The box size keeps the decimals and range its kind gave it.
  int lo = 0, hi = 0, dp = 0;
  // The decimals are needed because the value is a whole number with an implied decimal point: 150
  // stands for 0.0150 with 4 decimals and for 1.50 with 2.
  m_spBoxSize.GetRange(lo, hi, dp);
  DDX_SpinBox(pDX, kBoxSize, m_spBoxSize, -32767, 32767, dp, m_boxSize);
  DDX_SpinBox(pDX, kReversal, m_spReversal, 1, 10, 0, m_reversal);
  DDX_SpinBox(pDX, kLineCount, m_spLineCount, 1, 1000, 0, m_lineCount);
  // Limits are checked for the chosen chart type alone, so a value in a group that is not in use
  // cannot fail the check. The radios can be read here because the DDX_Control calls above have
  // attached them.
  if (Checked(m_rdType[3])) {
    DDV_MinMaxSpinBox(pDX, kBoxSize, m_spBoxSize, -32767, 32767, dp, m_boxSize);
    DDV_MinMaxSpinBox(pDX, kReversal, m_spReversal, 1, 10, 0, m_reversal);
  }
  if (Checked(m_rdType[6])) DDV_MinMaxSpinBox(pDX, kLineCount, m_spLineCount, 1, 1000, 0, m_lineCount);
}

BOOL CKChartMainChartPage::OnInitDialog() {
  // The base call attaches the control members, so the tool tip, the button set-up and
  // ResetControls have to follow it.
  CPropertyPage::OnInitDialog();
  GetDlgItem(kSpare)->ShowWindow(SW_HIDE);
  if (m_tip.Create(this)) m_tip.AddWindowTool(&m_btnSearch, Str(kSearchTip));
  m_btnSearch.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
  m_btnSearch.SetDisplayStyle(2, TRUE);
  ResetControls();
  return TRUE;
}

// Nothing is drawn, but constructing the CPaintDC calls BeginPaint, which marks the area as
// painted. Without it Windows would go on sending WM_PAINT.
void CKChartMainChartPage::OnPaint() { CPaintDC dc(this); }

// Gives the chart type of the checked radio, or -1 when none is checked, in which case OnType
// stores nothing.
int CKChartMainChartPage::CheckedType() {
  // The order the radios are read in; the first chosen one counts.
  for (int t : {0, 1, 2, 3, 4, 6, 5}) {
    if (Checked(m_rdType[t])) return t;
  }
  return -1;
}

// Loads the kind, size and reversal held under indexes 0, 1 and 2. With a kind other than 0 or 1
// the combo, the percent mark and the box size control stay as they were, while the reversal is
// still loaded.
void CKChartMainChartPage::ShowBox() {
  CKChartModeData* d = Data();
  if (!d) return;
  int kind = 0, size = 0, reversal = 0;
  d->GetOX(0, &kind);
  d->GetOX(1, &size);
  d->GetOX(2, &reversal);
  // Added once and in the order of the kinds, so that the combo index can serve as the kind: 0 is
  // the price step and 1 the percentage.
  if (m_cbBoxKind.GetCount() == 0) {
    m_cbBoxKind.AddString(Str(kBoxKindText));
    m_cbBoxKind.AddString(Str(kBoxKindText + 1));
  }
  if (kind == 0 || kind == 1) {
    GetDlgItem(kPercentMark)->ShowWindow(kind == 1 ? SW_SHOW : SW_HIDE);
    m_cbBoxKind.SetCurSel(kind);
    // A price step of 0.0001 to 32767 or a percentage of 0.01 to 100.
    m_spBoxSize.SetRange(1, kind == 0 ? 327670000 : 10000);
    // Has to change together with the range, which counts in units of the last decimal: 10000 is
    // 100.00 with 2 decimals but would be 1.0000 with 4.
    m_spBoxSize.SetDP(kind == 0 ? 4 : 2);
    m_spBoxSize.SetUsePrecision(true);
    m_spBoxSize.SetUseInnerMinMax(TRUE);
    m_spBoxSize.SetValue(size);
  }
  m_spReversal.SetRange(1, 10);
  m_spReversal.SetDP(0);
  m_spReversal.SetValue(reversal);
  // The members follow what the controls now hold; a control that gives no value leaves the stored
  // number to be used.
  if (!m_spBoxSize.GetValue(m_boxSize)) m_boxSize = size;
  if (!m_spReversal.GetValue(m_reversal)) m_reversal = reversal;
}

// Shows the stored comparison symbol or, when there is none, the first symbol of the chart's list.
// Nothing is stored here, but a text put in the box this way is resolved and stored like a typed
// one when the page is left.
void CKChartMainChartPage::ShowCompareSymbol() {
  m_busy = FALSE;
  CKChartModeData* d = Data();
  if (!d) return;
  CString symbol;
  d->GetCompareSymbol(&symbol);
  if (symbol.IsEmpty()) {
    if (CStockMgr* mgr = CStockMgr::Get()) mgr->GetFirstSymbol(&symbol, d->GetListID(TRUE));
  }
  CString text;
  if (!symbol.IsEmpty() && GetSymbolCodeNameText(symbol, &text)) {
    m_symbolText = text;
    m_edCompare.SetWindowText(text);
  }
}

void CKChartMainChartPage::ResetControls() {
  CKChartModeData* d = Data();
  if (!d) return;
  // The type is asked for by frequency, so the current one is used. Numbers outside 1 to 6 become
  // 0: a stored 7 checks the first radio, and exactly one radio ends up checked.
  int type = d->GetChartType(d->GetFreq());
  if (type < 1 || type > 6) type = 0;
  for (int t = 0; t < 7; ++t) Check(m_rdType[t], t == type);
  ShowBox();
  int lines = 0;
  d->GetTLB(&lines);
  m_spLineCount.SetRange(1, 1000);
  m_spLineCount.SetDP(0);
  m_spLineCount.SetUseInnerMinMax(TRUE);
  m_spLineCount.SetValue(lines);
  const int coord = d->GetCoordType();
  // Coordinate type 2 is the logarithmic axis. Other numbers show as linear, for which OnAxis
  // stores 1.
  Check(m_rdLog, coord == 2);
  Check(m_rdLinear, coord != 2);
  ShowCompareSymbol();
  Check(m_chkPage, d->GetShowPan(1));
}

// UpdateData brings the typed numbers into the members; if it fails, nothing is stored and the
// FALSE is passed on.
BOOL CKChartMainChartPage::Commit() {
  const BOOL ok = UpdateData(TRUE);
  CKChartModeData* d = Data();
  if (!ok || !d) return ok;
  // The numbers of a type that is not chosen have skipped their range check in DoDataExchange, so
  // they are not stored either.
  if (Checked(m_rdType[3])) {
    d->SetOXAll(1, m_boxSize);
    d->SetOXAll(2, m_reversal);
  }
  if (Checked(m_rdType[6])) d->SetTLBAll(m_lineCount);
  return TRUE;
}

// A failed look-up leaves the box and the working copy unchanged. This method does not touch
// m_busy; its callers set it before the call and clear it afterwards.
BOOL CKChartMainChartPage::ResolveCompareSymbol(const CString& text) {
  CString id, shown;
  if (!ResolveSymbolAndText(this, text, &id, &shown)) return FALSE;
  m_symbolText = shown;
  m_edCompare.SetWindowText(shown);
  if (CKChartModeData* d = Data()) d->SetCompareSymbolAll(id);
  return TRUE;
}

BOOL CKChartMainChartPage::PreTranslateMessage(MSG* pMsg) {
  // Alt+X arrives as a system key. It is used up even when the search button is disabled, so it
  // does not travel on to the base class.
  if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == 'X' || pMsg->wParam == 'x')) {
    if (m_btnSearch.GetSafeHwnd() && m_btnSearch.IsWindowEnabled()) OnSearch();
    return TRUE;
  }
  // Return in the compare box is caught before the base class, whose dialog handling would take it
  // for the default button. An empty box leads to the symbol search.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_edCompare.GetSafeHwnd()) {
    CString text;
    m_edCompare.GetWindowText(text);
    m_busy = TRUE;
    const BOOL ok = ResolveCompareSymbol(text);
    m_busy = FALSE;
    if (!ok) m_edCompare.SetFocus();
    return TRUE;
  }
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

void CKChartMainChartPage::OnType() {
  const int type = CheckedType();
  if (CKChartModeData* d = Data(); d && type >= 0) d->SetChartTypeAll(type);
}

void CKChartMainChartPage::OnAxis() {
  if (CKChartModeData* d = Data()) d->SetCoordTypeAll(Checked(m_rdLog) ? 2 : 1);
}

// The kind is stored before ShowBox runs, because ShowBox reads it back to choose the range, the
// decimals and the percent mark.
void CKChartMainChartPage::OnBoxKind() {
  const int at = m_cbBoxKind.GetCurSel();
  if (CKChartModeData* d = Data(); d && at != CB_ERR) d->SetOXAll(0, at);
  ShowBox();
}

// The search takes the focus from the compare box, and m_busy keeps that from starting a look-up
// of the box's old text.
void CKChartMainChartPage::OnSearch() {
  m_busy = TRUE;
  ResolveCompareSymbol(CString());
  m_busy = FALSE;
}

void CKChartMainChartPage::OnPageFlag() {
  if (CKChartModeData* d = Data()) d->SetShowPan(1, Checked(m_chkPage));
}

void CKChartMainChartPage::OnCompareKillFocus() {
  if (m_busy) return;
  CWnd* to = CWnd::GetFocus();
  // A move to the Cancel button is let through, so the user can cancel with a wrong text in the
  // box.
  if (to && to->GetDlgCtrlID() == IDCANCEL) return;
  CString text;
  m_edCompare.GetWindowText(text);
  // An empty box is accepted at this point; passing it on would open the symbol search on a mere
  // change of focus.
  if (text.IsEmpty()) {
    m_edCompare.SetWindowText("");
    return;
  }
  m_busy = TRUE;
  const BOOL ok = ResolveCompareSymbol(text);
  m_busy = FALSE;
  if (!ok) m_edCompare.SetFocus();
}

// An empty box holds the page up only for type 4, the comparison of two symbols, where it leads to
// the symbol search. A text in the box is resolved whatever the type, so even one the user did not
// touch is looked up and stored again. FALSE keeps the sheet on this page.
BOOL CKChartMainChartPage::OnKillActive() {
  CString text;
  m_edCompare.GetWindowText(text);
  if (!text.IsEmpty() || Checked(m_rdType[4])) {
    m_busy = TRUE;
    const BOOL ok = ResolveCompareSymbol(text);
    m_busy = FALSE;
    if (!ok) {
      m_edCompare.SetFocus();
      return FALSE;
    }
  }
  return CModePropertyPage::OnKillActive();
}
