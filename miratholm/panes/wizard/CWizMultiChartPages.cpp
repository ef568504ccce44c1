/*
 * Two property pages edit a multi-chart pane's settings through working copies held in their
 * members. LoadFromModeData fills the members, ResetControls shows them, the click and selection
 * handlers change them, and SaveToModeData writes them back. Spin box values are the exception:
 * they reach the members only through data exchange or at the start of a save. On the second page
 * the typed mark symbol is resolved by ApplyMarkText, which Commit, the search button, key
 * handling and leaving the box or the page share. The m_busy flag keeps the focus handler out
 * while such a resolve or a cancel is under way.
 */
#include "miratholm/panes/wizard/CWizMultiChartPages.h"

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/multichart/CMultiChartModePropertySheet.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using namespace wizpage;
using L = CWizMultiChartListPage;
using G = CWizMultiChartLayoutPage;

constexpr UINT kMarkMissing = 43519, kSearchTip = 43610;

// The function-local static makes the lambda run once per process, however many pages are built.
// Both page constructors call this, so either page can come first, and each call covers both
// templates. It has to happen before a page window is created, since the dialogs are found by
// these numeric ids.
void RegisterTemplates() {
  static const bool registered = [] {
    DialogTemplate list(0, 0, 280, 150, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    list.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("清單:"), 7, 9, 30, 8)
        .EditText(L::kListName, 40, 7, 110, 12, ES_READONLY)
        .PushButton(L::kPickList, ACP("選擇..."), 153, 6, 46, 14)
        .CheckBox(L::kLock, ACP("鎖定清單"), 7, 28, 66, 10)
        .CheckBox(L::kShowSymbolID, ACP("顯示代碼"), 7, 44, 66, 10);
    AddFrame(list);
    // The separator label has no text of its own: OnInitDialog hides it and OnPaint passes its id
    // to the separator drawing. The line width list is owner-drawn with fixed height, so
    // ResetControls has to set its height itself.
    DialogTemplate grid(0, 0, 280, 150, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    grid.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("欄數:"), 7, 9, 30, 8)
        .EditText(G::kCol, 40, 7, 36, 13)
        .LText(-1, ACP("列數:"), 90, 9, 24, 8)
        .EditText(G::kRow, 116, 7, 36, 13)
        .CheckBox(G::kCycle, ACP("自動換頁, 每"), 7, 28, 64, 10)
        .EditText(G::kCycleTime, 74, 26, 36, 13)
        .LText(-1, ACP("秒"), 114, 28, 12, 8)
        .LText(G::kSeparator, "", 7, 44, 266, 8)
        .CheckBox(G::kMarkOn, ACP("標示商品:"), 7, 57, 50, 10)
        .EditText(G::kMark, 60, 55, 110, 12, ES_AUTOHSCROLL)
        .PushButton(G::kSearch, "", 173, 54, 16, 14)
        .CheckBox(G::kVolChart, ACP("顯示分量"), 7, 74, 60, 10)
        .LText(-1, ACP("線寬:"), 150, 74, 24, 8)
        .ComboBox(G::kLineWidth, 176, 72, 60, 100, kList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    AddFontRow(grid, 92, G::kFontSize, G::kTextFace, G::kDigitFace, kList);
    AddFrame(grid);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(L::kTemplate), list) != FALSE &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(G::kTemplate), grid) != FALSE;
  }();
  (void)registered;
}

// Null when there is no stock manager, so callers must be ready for a null list manager.
CGoxSymbolListMgr* SymbolLists() { return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }

}  // namespace

// ---- Symbol list ----

BEGIN_MESSAGE_MAP(CWizMultiChartListPage, CModePropertyPage)
  ON_BN_CLICKED(CWizMultiChartListPage::kPickList, OnChooseList)
  ON_BN_CLICKED(CWizMultiChartListPage::kLock, OnLock)
  ON_BN_CLICKED(CWizMultiChartListPage::kShowSymbolID, OnShowSymbolID)
END_MESSAGE_MAP()

CWizMultiChartListPage::CWizMultiChartListPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

// Settings of another type are ignored and the members keep what they had. No control is touched
// here, so this can run before the window exists; ResetControls shows the values later.
void CWizMultiChartListPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CMultiChartModeData*>(data);
  if (!d) return;
  const CListID* list = d->GetListID(TRUE);
  m_nListType = list->GetType();
  m_strListID = list->GetID();
  m_nLock = d->IsSymbolLocked();
  m_nShowSymbolID = d->GetShowSymbolID();
}

// The list through its text form, as the settings take a list.
void CWizMultiChartListPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CMultiChartModeData*>(data);
  if (!d) return;
  CString text;
  // Type 1 with the id "A" becomes "1,A".
  text.Format("%d,%s", m_nListType, m_strListID.GetString());
  d->GetListID(TRUE)->FromString(text);
  d->SetLockSymbol(m_nLock);
  d->SetShowSymbolID(m_nShowSymbolID);
}

// Only attaches the control objects. The values are not exchanged here, because the click handlers
// keep the members current.
void CWizMultiChartListPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kListName, m_edList);
  DDX_Control(pDX, kLock, m_chkLock);
  DDX_Control(pDX, kShowSymbolID, m_chkShowSymbolID);
}

// The base call runs the data exchange that attaches the controls, so ResetControls has to come
// after it.
BOOL CWizMultiChartListPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  ResetControls();
  return TRUE;
}

// Does nothing until the controls are attached, so a call on a page not yet shown is harmless;
// OnInitDialog calls it again once they are.
void CWizMultiChartListPage::ResetControls() {
  if (!m_edList.GetSafeHwnd()) return;
  m_edList.EnableWindow(FALSE);
  ShowListName();
  CheckButton(m_chkLock, m_nLock);
  CheckButton(m_chkShowSymbolID, m_nShowSymbolID);
}

// When the lookup fails the box keeps the text it had.
void CWizMultiChartListPage::ShowListName() {
  CString name;
  if (MultiChartListName(SymbolLists(), m_nListType, m_strListID, name)) m_edList.SetWindowText(name);
}

// The picker edits the page's list; the settings take it on Finish.
void CWizMultiChartListPage::OnChooseList() {
  if (!SymbolLists()) return;
  // The picker works on a local copy, so a cancelled choice leaves the type and id as they were.
  CListID list(m_nListType, m_strListID);
  if (!PickSymbolListInto(this, list, 1, TRUE)) return;
  m_nListType = list.GetType();
  m_strListID = list.GetID();
  ShowListName();
}

void CWizMultiChartListPage::OnLock() { m_nLock = ButtonChecked(m_chkLock); }
void CWizMultiChartListPage::OnShowSymbolID() { m_nShowSymbolID = ButtonChecked(m_chkShowSymbolID); }

// ---- Grid, cycling, mark and fonts ----

BEGIN_MESSAGE_MAP(CWizMultiChartLayoutPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizMultiChartLayoutPage::kCycle, OnCycle)
  ON_BN_CLICKED(CWizMultiChartLayoutPage::kMarkOn, OnMarkOn)
  ON_BN_CLICKED(CWizMultiChartLayoutPage::kVolChart, OnVolChart)
  ON_BN_CLICKED(CWizMultiChartLayoutPage::kSearch, OnMarkSearch)
  ON_EN_KILLFOCUS(CWizMultiChartLayoutPage::kMark, OnMarkKillFocus)
  ON_CBN_SELCHANGE(CWizMultiChartLayoutPage::kLineWidth, OnLineWidth)
  ON_CBN_SELCHANGE(CWizMultiChartLayoutPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizMultiChartLayoutPage::kTextFace, OnTextFace)
  ON_CBN_SELCHANGE(CWizMultiChartLayoutPage::kDigitFace, OnDigitFace)
END_MESSAGE_MAP()

CWizMultiChartLayoutPage::CWizMultiChartLayoutPage() : CModePropertyPage(kTemplate, kTitle) {
  RegisterTemplates();
  m_btnSearch.SetNoFocus(FALSE);
}

void CWizMultiChartLayoutPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CMultiChartModeData*>(data);
  if (!d) return;
  m_strMarkID = d->GetMarkID();
  m_nCycleMode = d->GetCycleMode();
  m_nCycleTime = d->GetCycleTime();
  m_nRow = d->GetRow();
  m_nCol = d->GetCol();
  m_nLineWidth = d->GetLineWidth();
  m_nFontSize = d->GetFontSize();
  m_strTextFace = d->GetTextFontFace();
  m_strDigitFace = d->GetDigitFontFace();
  m_nMark = d->GetMark();
  m_nVolChart = d->GetVolChart();
}

// Rows, columns and interval are read from the spin boxes first, as no handler tracks them. A page
// never shown has no boxes and writes back the values it loaded.
void CWizMultiChartLayoutPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CMultiChartModeData*>(data);
  if (!d) return;
  if (m_spRow.GetSafeHwnd()) {
    m_spRow.GetValue(m_nRow);
    m_spCol.GetValue(m_nCol);
    m_spCycleTime.GetValue(m_nCycleTime);
  }
  d->SetRow(m_nRow);
  d->SetCol(m_nCol);
  d->SetCycleMode(m_nCycleMode);
  // With cycling off the stored interval is left alone: if the settings hold 40 and the user
  // switches cycling off, they still hold 40 whatever the box shows. The mark symbol below follows
  // the same rule, so switching the mark off does not erase its stored id.
  if (m_nCycleMode) d->SetCycleTime(m_nCycleTime);
  d->SetMark(m_nMark);
  if (m_nMark) d->SetMarkID(m_strMarkID);
  d->SetFontSize(m_nFontSize);
  d->SetTextFontFace(m_strTextFace);
  d->SetDigitFontFace(m_strDigitFace);
  d->SetVolChart(m_nVolChart);
  d->SetLineWidth(m_nLineWidth);
}

void CWizMultiChartLayoutPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kCycle, m_chkCycle);
  DDX_Control(pDX, kMarkOn, m_chkMark);
  DDX_Control(pDX, kSearch, m_btnSearch);
  DDX_Control(pDX, kMark, m_edMark);
  DDX_Control(pDX, kVolChart, m_chkVolChart);
  DDX_Control(pDX, kLineWidth, m_cbLineWidth);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  // Each range check directly follows the exchange of its own control, because a failed check
  // returns the focus to the control exchanged last. Rows and columns are whole numbers from 1 to
  // 5; a typed 9 makes UpdateData fail, and Commit then refuses. The same limits are set again in
  // ResetControls and must be changed together.
  DDX_SpinBox(pDX, kRow, m_spRow, 1, 5, 0, m_nRow);
  DDV_MinMaxSpinBox(pDX, kRow, m_spRow, 1, 5, 0, m_nRow);
  DDX_SpinBox(pDX, kCol, m_spCol, 1, 5, 0, m_nCol);
  DDV_MinMaxSpinBox(pDX, kCol, m_spCol, 1, 5, 0, m_nCol);
  // The interval is checked only while the pane cycles.
  wizpage::ExchangeCycle(pDX, kCycleTime, m_spCycleTime, m_nCycleTime, m_nCycleMode != 0,
                         wizpage::CycleForm::kCheckedWhileOn);
}

// The base call attaches the controls, which the button, tooltip and ResetControls steps below
// depend on. The tooltip is registered only if its window could be created; the page works without
// it.
BOOL CWizMultiChartLayoutPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  ShowPageItem(this, kSeparator, false);
  if (m_tip.Create(this)) m_tip.AddWindowTool(&m_btnSearch, SheetString(kSearchTip));
  m_btnSearch.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
  m_btnSearch.SetDisplayStyle(2, TRUE);
  ResetControls();
  return TRUE;
}

void CWizMultiChartLayoutPage::OnPaint() {
  CPaintDC dc(this);
  DrawGroupSeparator(&dc, this, kSeparator, 7);
  PaintDivider(dc, this);
}

// Shows all members again and may run more than once. It returns early while the controls are not
// attached. The face lists are filled before ShowFonts, which needs entries to select from.
void CWizMultiChartLayoutPage::ResetControls() {
  if (!m_cbTextFace.GetSafeHwnd()) return;
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  ShowFonts(m_cbFontSize, m_nFontSize, m_cbTextFace, m_strTextFace, m_cbDigitFace, m_strDigitFace);
  CheckButton(m_chkCycle, m_nCycleMode);
  // The range is set before the value, so the value is shown under its final limits of 3 to 180.
  // The box is enabled only while cycling is on.
  m_spCycleTime.SetRange(3, 180);
  m_spCycleTime.SetDP(0);
  m_spCycleTime.SetUseInnerMinMax(TRUE);
  m_spCycleTime.SetValue(m_nCycleTime);
  m_spCycleTime.EnableWindow(m_nCycleMode != 0);
  for (CGoxSpinBox* box : {&m_spRow, &m_spCol}) {
    box->SetRange(1, 5);
    box->SetDP(0);
    box->SetUseInnerMinMax(TRUE);
  }
  m_spRow.SetValue(m_nRow);
  m_spCol.SetValue(m_nCol);
  CheckButton(m_chkMark, m_nMark);
  ShowMark();
  CheckButton(m_chkVolChart, m_nVolChart);
  // The entries are added only to an empty list, so a repeated reset does not double them.
  if (m_cbLineWidth.GetCount() == 0) {
    for (const char* w : {"1", "2", "3", "4", "5"}) m_cbLineWidth.AddString(w);
  }
  // Widths count from 1 and list entries from 0: width 3 selects entry 2. The initial width 0
  // gives -1, which leaves nothing selected.
  m_cbLineWidth.SetCurSel(m_nLineWidth - 1);
  CClientDC dc(&m_cbLineWidth);
  CFont* old = dc.SelectObject(m_cbLineWidth.GetFont());
  // Index -1 addresses the selection field, not the list items. Its height is that of a digit in
  // the combo's own font, which is why that font is selected into the context for measuring and
  // the former one is put back before the context is released.
  m_cbLineWidth.SetItemHeight(-1, static_cast<UINT>(dc.GetTextExtent("1", 1).cy));
  if (old) dc.SelectObject(old);
}

// A mark symbol the lists cannot name is dropped.
void CWizMultiChartLayoutPage::ShowMark() {
  // m_strMarkText remembers the text put in the box, so OnMarkSearch can tell whether the user has
  // typed something else since.
  CString text;
  if (m_strMarkID.IsEmpty() || !GetSymbolCodeNameText(m_strMarkID, &text)) {
    m_strMarkID.Empty();
    text.Empty();
  }
  m_strMarkText = text;
  m_edMark.SetWindowText(text);
}

// Resolves the typed text into m_strMarkID and m_strMarkText, and returns FALSE when that fails.
// It runs under m_busy because resolving may move the focus, and OnMarkKillFocus would otherwise
// start a second resolve inside the first.
BOOL CWizMultiChartLayoutPage::ApplyMarkText(const CString& text) {
  return ResolveWhileBusy(
      m_busy, [this](const CString& t) { return ResolveSymbolBox(this, t, m_edMark, m_strMarkID, m_strMarkText); },
      text);
}

// The order matters: UpdateData checks the numeric ranges first, and only then is the mark looked
// at. With the mark switched off its text is not examined. An empty box is refused with a message;
// text that does not resolve gets the focus back for correction.
BOOL CWizMultiChartLayoutPage::Commit() {
  if (!UpdateData(TRUE)) return FALSE;
  if (!m_nMark) return TRUE;
  CString text;
  m_edMark.GetWindowText(text);
  if (text.IsEmpty()) {
    GetCommonHost()->AppMessageBoxId(this, kMarkMissing, 0);
    return FALSE;
  }
  if (!ApplyMarkText(text)) {
    m_edMark.SetFocus();
    return FALSE;
  }
  return TRUE;
}

// The symbol box and search button see the message first; what they do not consume goes on to the
// base page.
BOOL CWizMultiChartLayoutPage::PreTranslateMessage(MSG* pMsg) {
  const auto resolve = [this](const CString& text) { return ApplyMarkText(text); };
  if (PreTranslateSymbolPage(pMsg, m_edMark, m_btnSearch, resolve, [this] { OnMarkSearch(); }, m_tip)) return TRUE;
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

// A FALSE return keeps this page active. ShowMark is handed over as the way to put the box back to
// the mark held in m_strMarkID.
BOOL CWizMultiChartLayoutPage::OnKillActive() {
  const auto resolve = [this](const CString& text) { return ApplyMarkText(text); };
  if (!LeaveSymbolBox(m_edMark, resolve, [this] { ShowMark(); })) return FALSE;
  return CModePropertyPage::OnKillActive();
}

void CWizMultiChartLayoutPage::OnCancel() {
  // Set before the base call and not cleared here, so focus changes while the page closes do not
  // resolve half-typed text.
  m_busy = TRUE;
  CModePropertyPage::OnCancel();
}

void CWizMultiChartLayoutPage::OnCycle() {
  m_nCycleMode = ButtonChecked(m_chkCycle);
  m_spCycleTime.EnableWindow(m_nCycleMode != 0);
}

void CWizMultiChartLayoutPage::OnMarkOn() { m_nMark = ButtonChecked(m_chkMark); }
void CWizMultiChartLayoutPage::OnVolChart() { m_nVolChart = ButtonChecked(m_chkVolChart); }

// The button over the symbol already shown opens the search empty.
void CWizMultiChartLayoutPage::OnMarkSearch() {
  CString text;
  m_edMark.GetWindowText(text);
  if (text.CompareNoCase(m_strMarkText) == 0) text.Empty();
  ApplyMarkText(text);
}

void CWizMultiChartLayoutPage::OnMarkKillFocus() {
  if (m_busy) return;
  CWnd* to = CWnd::GetFocus();
  // No focus window means the focus went to another program, and IDCANCEL means the user is giving
  // up; neither should resolve the text or bring up a search.
  if (!to || to->GetDlgCtrlID() == IDCANCEL) return;
  CString text;
  m_edMark.GetWindowText(text);
  // Emptying the box drops the mark's id at once. Commit still refuses an empty box while the mark
  // is switched on.
  if (text.IsEmpty()) {
    m_strMarkID.Empty();
    m_strMarkText.Empty();
    return;
  }
  if (!ApplyMarkText(text)) m_edMark.SetFocus();
}

void CWizMultiChartLayoutPage::OnLineWidth() {
  const int at = m_cbLineWidth.GetCurSel();
  // Entry 4 is width 5, the reverse of the step in ResetControls. Without a selection the former
  // width stays.
  if (at != CB_ERR) m_nLineWidth = at + 1;
}

void CWizMultiChartLayoutPage::OnFontSize() { m_nFontSize = m_cbFontSize.GetSelSize(); }
void CWizMultiChartLayoutPage::OnTextFace() { m_strTextFace = SelectedText(m_cbTextFace); }
void CWizMultiChartLayoutPage::OnDigitFace() { m_strDigitFace = SelectedText(m_cbDigitFace); }
