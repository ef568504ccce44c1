/*
 * Carries three steps of the K-line chart's settings wizard: general options, chart type and
 * fonts. A page takes its values from the settings object into members, ResetControls shows them,
 * the control handlers keep the members current, and SaveToModeData writes them back. The chart's
 * symbol, its list, the compare symbol and the general page's frequency take a shorter path: they
 * go into the working copy while the pages are being used, so that another step can already read
 * them. The dialog templates are built in code and must be registered before a page's window is
 * created, so the page constructors see to it.
 */
#include "miratholm/panes/wizard/CWizKChartPages.h"

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/kchart/KChartPageHelpers.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using General = CWizKChartGeneralPage;
using Font = CWizKChartFontPage;
using Type = CWizKChartTypePage;
constexpr UINT kSearchTip = 43610;

// Each page constructor calls this. The static initialiser runs its lambda once, so whichever page
// is made first registers all three templates, and later calls do nothing. A failed registration
// is not tried again.
void RegisterTemplates() {
  static const bool registered = [] {
    using wizpage::kList;
    // Positions and sizes are dialog units, which scale with the template's font, so a changed
    // font size moves and resizes everything here. WS_GROUP on the first radio button opens the
    // pair; the second one must stay without it to exclude the first.
    DialogTemplate g(0, 0, 280, 130, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    g.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("商品:"), 7, 9, 30, 8)
        .EditText(General::kSymbol, 40, 7, 110, 13)
        .PushButton(General::kSearch, "", 152, 7, 14, 13)
        .RadioButton(General::kLocked, ACP("固定商品"), 172, 8, 50, 10, WS_GROUP)
        .RadioButton(General::kFollows, ACP("連動商品"), 224, 8, 50, 10)
        .LText(-1, ACP("清單:"), 7, 29, 30, 8)
        .EditText(General::kListName, 40, 27, 110, 13, ES_READONLY)
        .PushButton(General::kPickList, "...", 152, 27, 14, 13)
        .CheckBox(General::kShowSymbolID, ACP("顯示商品代碼"), 172, 28, 80, 10)
        .LText(-1, ACP("週期:"), 7, 49, 30, 8)
        .ComboBox(General::kFreq, 40, 47, 90, 160, kList)
        .LText(-1, ACP("線寬:"), 150, 49, 24, 8)
        .ComboBox(General::kLineWidth, 176, 47, 60, 100, kList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)
        .CheckBox(General::kGrid, ACP("顯示格線"), 7, 66, 60, 10)
        .CheckBox(General::kHighLow, ACP("顯示最高最低價"), 74, 66, 80, 10)
        .CheckBox(General::kInspect, ACP("固定顯示查價視窗"), 160, 66, 100, 10)
        .CheckBox(General::kRotate, ACP("商品輪播, 每"), 7, 84, 64, 10)
        .EditText(General::kCycleTime, 74, 82, 36, 13)
        .LText(-1, ACP("秒"), 114, 84, 12, 8);
    wizpage::AddFrame(g);
    DialogTemplate f(0, 0, 280, 60, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    f.Font(9, "MS Shell Dlg");
    AddFontRow(f, 8, Font::kFontSize, Font::kTextFace, Font::kDigitFace, kList);
    wizpage::AddFrame(f);
    // Two radio sets share this dialog. WS_GROUP on the first type button and again on kLinear
    // separates them; without the second one, choosing a coordinate would clear the chosen chart
    // type.
    DialogTemplate t(0, 0, 280, 172, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .GroupBox(-1, ACP("圖形"), 7, 4, 266, 66)
        .RadioButton(Type::kTypeIds[0], ACP("美國線"), 14, 16, 60, 10, WS_GROUP)
        .RadioButton(Type::kTypeIds[1], ACP("K線"), 80, 16, 60, 10)
        .RadioButton(Type::kTypeIds[2], ACP("收盤線"), 146, 16, 60, 10)
        .RadioButton(Type::kTypeIds[3], ACP("點數圖"), 14, 30, 60, 10)
        .RadioButton(Type::kTypeIds[4], ACP("雙商品比較"), 80, 30, 60, 10)
        .RadioButton(Type::kTypeIds[5], ACP("無主圖"), 146, 30, 60, 10)
        .RadioButton(Type::kTypeIds[6], ACP("三線反轉"), 212, 30, 58, 10)
        .LText(-1, ACP("比較商品:"), 14, 48, 40, 8)
        .EditText(Type::kCompare, 56, 46, 110, 12, ES_AUTOHSCROLL)
        .PushButton(Type::kSearch, "", 169, 45, 16, 14)
        .GroupBox(-1, ACP("座標"), 7, 74, 266, 24)
        .RadioButton(Type::kLinear, ACP("一般座標"), 14, 84, 60, 10, WS_GROUP)
        .RadioButton(Type::kLog, ACP("對數座標"), 80, 84, 60, 10)
        .GroupBox(-1, ACP("點數圖"), 7, 102, 266, 30)
        .ComboBox(Type::kBoxMethod, 14, 113, 60, 60, kList)
        .LText(-1, ACP("格值:"), 80, 115, 22, 8)
        .EditText(Type::kBoxSize, 104, 113, 56, 13)
        .LText(Type::kPercentMark, "%", 162, 115, 8, 8)
        .LText(-1, ACP("反轉格數:"), 176, 115, 40, 8)
        .EditText(Type::kReversal, 218, 113, 40, 13)
        .LText(Type::kSpare, "", 262, 115, 8, 8)
        .GroupBox(-1, ACP("三線反轉"), 7, 136, 136, 26)
        .LText(-1, ACP("反轉線數:"), 14, 147, 40, 8)
        .EditText(Type::kLineCount, 56, 145, 48, 13);
    wizpage::AddFrame(t);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(General::kTemplate), g) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(Type::kTemplate), t) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(Font::kTemplate), f);
  }();
  (void)registered;
}

}  // namespace

// ---- General ----

BEGIN_MESSAGE_MAP(CWizKChartGeneralPage, CWizTipPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizKChartGeneralPage::kSearch, OnSearch)
  ON_EN_KILLFOCUS(CWizKChartGeneralPage::kSymbol, OnSymbolKillFocus)
  ON_BN_CLICKED(CWizKChartGeneralPage::kLocked, OnLock)
  ON_BN_CLICKED(CWizKChartGeneralPage::kFollows, OnLock)
  ON_BN_CLICKED(CWizKChartGeneralPage::kPickList, OnPickList)
  ON_CBN_SELCHANGE(CWizKChartGeneralPage::kFreq, OnFreq)
  ON_BN_CLICKED(CWizKChartGeneralPage::kGrid, OnGrid)
  ON_CBN_SELCHANGE(CWizKChartGeneralPage::kLineWidth, OnLineWidth)
  ON_BN_CLICKED(CWizKChartGeneralPage::kRotate, OnRotate)
  ON_BN_CLICKED(CWizKChartGeneralPage::kShowSymbolID, OnShowSymbolID)
  ON_BN_CLICKED(CWizKChartGeneralPage::kHighLow, OnHighLow)
  ON_BN_CLICKED(CWizKChartGeneralPage::kInspect, OnInspect)
END_MESSAGE_MAP()

CWizKChartGeneralPage::CWizKChartGeneralPage() : CWizTipPage(kTemplate, kTitle) {
  RegisterTemplates();
  m_btnSearch.SetNoFocus(FALSE);
}

// Null when there is no working copy or it belongs to another kind of pane, so callers test the
// result before using it.
CKChartModeData* CWizKChartGeneralPage::Data() const { return dynamic_cast<CKChartModeData*>(GetWorkingCopy()); }

// Settings of another kind leave the members as they were. The symbol and the list are not taken
// here: ResetControls and ShowListName read them from the working copy when the controls are
// filled.
void CWizKChartGeneralPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CKChartModeData*>(data);
  if (!d) return;
  m_nLock = d->GetLockSymbol();
  m_nGrid = d->GetShowGrid();
  m_nRotate = d->GetSymbolRotate();
  m_nShowSymbolID = d->GetShowSymbolID();
  m_nLineWidth = d->GetLineWidth();
  m_nFreq = d->GetFreq();
  m_nCycleTime = d->GetSymbolCycleTime();
  m_nHighLow = d->GetShowHighLowPrice();
  m_byInspect = d->GetFixedShowInspectWnd() ? 1 : 0;
}

// The symbol and the list are absent here because ResolveSymbol, TakeDefaultSymbol and OnPickList
// have already stored them.
void CWizKChartGeneralPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CKChartModeData*>(data);
  if (!d) return;
  d->SetShowSymbolID(m_nShowSymbolID);
  d->SetSymbolRotate(m_nRotate);
  int value = 0;
  // A page that was never opened has no spin box window, so the loaded cycle time stands. The same
  // holds when the box has no readable value.
  if (m_spCycleTime.GetSafeHwnd() && m_spCycleTime.GetValue(value)) m_nCycleTime = value;
  // With rotation off the stored cycle time is left alone, whatever the disabled box shows.
  if (m_nRotate) d->SetSymbolCycleTime(m_nCycleTime);
  d->SetFreq(m_nFreq);
  d->SetShowGrid(m_nGrid);
  d->SetLineWidth(m_nLineWidth);
  d->SetLockSymbol(m_nLock);
  d->SetShowHighLowPrice(m_nHighLow);
  d->SetFixedShowInspectWnd(m_byInspect);
}

void CWizKChartGeneralPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kSearch, m_btnSearch);
  DDX_Control(pDX, kPickList, m_btnList);
  DDX_Control(pDX, kSymbol, m_edSymbol);
  DDX_Control(pDX, kListName, m_edList);
  DDX_Control(pDX, kFreq, m_cbFreq);
  DDX_Control(pDX, kLineWidth, m_cbLineWidth);
  DDX_Control(pDX, kLocked, m_rdLocked);
  DDX_Control(pDX, kFollows, m_rdFollows);
  DDX_Control(pDX, kGrid, m_chkGrid);
  DDX_Control(pDX, kRotate, m_chkRotate);
  DDX_Control(pDX, kShowSymbolID, m_chkShowSymbolID);
  DDX_Control(pDX, kHighLow, m_chkHighLow);
  DDX_Control(pDX, kInspect, m_chkInspect);
  DDX_Control(pDX, kCycleTime, m_spCycleTime);
  // This has to follow the DDX_Control calls: on the first exchange they bind m_chkRotate and the
  // spin box, and the check box's state is read right here.
  wizpage::ExchangeCycle(pDX, kCycleTime, m_spCycleTime, m_nCycleTime, ButtonChecked(m_chkRotate) != 0,
                         wizpage::CycleForm::kBothWays);
}

BOOL CWizKChartGeneralPage::OnInitDialog() {
  // The base call runs the first data exchange, which binds the control members. Everything below
  // that touches a control depends on it.
  CPropertyPage::OnInitDialog();
  wizpage::HideFrame(this);
  if (m_tip.GetSafeHwnd()) m_tip.AddWindowTool(&m_btnSearch, SheetString(kSearchTip));
  m_btnSearch.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
  m_btnSearch.SetDisplayStyle(2);
  // Set before ResetControls, which reaches ShowListName; without the list manager that method
  // returns before it writes a name.
  m_pLists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  ResetControls();
  return TRUE;
}

// Finish and Cancel answer Alt+K and Alt+C.
BOOL CWizKChartGeneralPage::OnSetActive() {
  const BOOL active = CModePropertyPage::OnSetActive();
  wizpage::AddFinishCancelKeys(GetParent());
  return active;
}

void CWizKChartGeneralPage::OnPaint() {
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}

// Turns the chart's list reference into a name for the read-only box. The list type picks the
// lookup: 1 and 6 are named by the symbol list call, 2 and 3 by the group call. The box is
// disabled first, so it is greyed even when nothing can be looked up.
void CWizKChartGeneralPage::ShowListName() {
  m_edList.EnableWindow(FALSE);
  CKChartModeData* d = Data();
  if (!d || !m_pLists) return;
  const CListID* list = d->GetListID(TRUE);
  CString name;
  BOOL ok = FALSE;
  switch (list->GetType()) {
    case 1:
    case 6: ok = m_pLists->GetGoxSymbolListName(list->GetID(), name, list->GetType()); break;
    case 2: ok = m_pLists->GetGroupName(1, list->GetID(), name, 1); break;
    case 3: ok = m_pLists->GetGroupName(3, list->GetID(), name, 1); break;
    // Any other type shows the default list's name. ok is set whether or not that list is found,
    // so a missing default list blanks the box, while a failed lookup in the cases above keeps the
    // old text.
    default: {
      GoxSymbolListInfo info{};
      if (m_pLists->GetGoxSymbolListInfo(m_pLists->GetDefaultListIdx(), &info, 1)) {
        m_pLists->GetGoxSymbolListName(info.szID, name, 1);
      }
      ok = TRUE;
      break;
    }
  }
  if (ok) m_edList.SetWindowText(name);
}

// Needs both the working copy and a created window, and returns quietly without either. It may run
// more than once, so it also clears m_bLeaving from an earlier attempt to leave.
void CWizKChartGeneralPage::ResetControls() {
  CKChartModeData* d = Data();
  if (!d || !m_edSymbol.GetSafeHwnd()) return;
  m_bLeaving = FALSE;
  CString symbol;
  if (!d->GetSymbolID(&symbol)) symbol.Empty();
  // A chart without a symbol shows the first symbol of its list, or TSE.TW if the list gives none.
  // This is display only: nothing here puts the substitute into the settings.
  if (symbol.IsEmpty()) {
    if (CStockMgr* mgr = CStockMgr::Get()) mgr->GetFirstSymbol(&symbol, d->GetListID(TRUE));
    if (symbol.IsEmpty()) symbol = "TSE.TW";
  }
  CString shown;
  if (GetSymbolCodeNameText(symbol, &shown)) {
    // m_strShown holds the last text the page itself put into the box. OnSymbolKillFocus and
    // OnKillActive compare the box with it to see whether the user typed something, so the two
    // must be set together.
    m_strShown = shown;
    m_edSymbol.SetWindowText(shown);
  }
  if (m_pLists) CheckButton(m_chkShowSymbolID, m_nShowSymbolID);
  CheckButton(m_chkRotate, m_nRotate);
  m_spCycleTime.EnableWindow(m_nRotate != 0);
  m_spCycleTime.SetValue(m_nCycleTime);
  ShowListName();
  // The tick frequency is not offered: it shows as the next one and is saved so.
  if (m_nFreq == 1) m_nFreq = 2;
  kchart_pages::FillFreqCombo(m_cbFreq, m_nFreq);
  CheckButton(m_chkGrid, m_nGrid);
  // Widths 1 to 5 are entries 0 to 4: a stored width of 3 selects entry 2, and OnLineWidth adds
  // the 1 back. A width outside that range selects nothing and stays in the member until the user
  // picks one.
  wizpage::ShowLineWidths(m_cbLineWidth, m_nLineWidth >= 1 && m_nLineWidth <= 5 ? m_nLineWidth - 1 : CB_ERR);
  CheckButton(m_rdLocked, m_nLock);
  CheckButton(m_rdFollows, !m_nLock);
  CheckButton(m_chkHighLow, m_nHighLow);
  CheckButton(m_chkInspect, m_byInspect);
}

// Looks the text up and, on success, updates the box, m_strShown and the working copy together. On
// failure none of them changes, so a typed text still differs from m_strShown and is looked up
// again the next time the box or the page is left. OnSearch passes an empty text.
BOOL CWizKChartGeneralPage::ResolveSymbol(const CString& text) {
  if (!m_pLists) return FALSE;
  CString id, shown;
  if (!ResolveSymbolAndText(this, text, &id, &shown)) return FALSE;
  m_strShown = shown;
  m_edSymbol.SetWindowText(shown);
  if (CKChartModeData* d = Data()) {
    // The compare symbol is refilled only when SetSymbolID reports success, since it goes with the
    // chart's own symbol.
    if (d->SetSymbolID(id, FALSE, TRUE)) d->FillCompareSymbol();
  }
  return TRUE;
}

// The default list's first symbol, for a box left empty.
void CWizKChartGeneralPage::TakeDefaultSymbol() {
  if (!m_pLists) return;
  GoxSymbolListInfo list{};
  SymbolInfo first{};
  const int index = m_pLists->GetDefaultListIdx();
  // If there is no default list, or it has no first symbol, the settings and the empty box stay as
  // they are.
  if (index < 0 || !m_pLists->GetGoxSymbolListInfo(index, &list, 1) ||
      !m_pLists->GetGoxSymbolInfo(list.szID, 0, &first, 1)) {
    return;
  }
  const CString symbol(first.szSymbol);
  if (CKChartModeData* d = Data()) {
    if (d->SetSymbolID(symbol, FALSE, TRUE)) d->FillCompareSymbol();
  }
  // The symbol is already stored by now; a missing display name only leaves the box and m_strShown
  // unchanged.
  CString shown;
  if (GetSymbolCodeNameText(symbol, &shown)) {
    m_strShown = shown;
    m_edSymbol.SetWindowText(shown);
  }
}

// Catches Alt+X for the search button before the dialog's own key handling sees it, and only while
// that button is enabled. Virtual key codes of letters are the upper-case characters.
BOOL CWizKChartGeneralPage::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == 'X' || pMsg->wParam == 'x') &&
      m_btnSearch.GetSafeHwnd() && m_btnSearch.IsWindowEnabled()) {
    OnSearch();
    return TRUE;
  }
  // A tooltip control sees the mouse only through relayed messages. The relay comes before the
  // base call, which may consume the message.
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

void CWizKChartGeneralPage::OnSearch() { ResolveSymbol(CString()); }

// Looks up a typed symbol when the focus moves elsewhere in the program. Nothing happens when no
// window of this thread has the focus, when the user is heading for Cancel, or when the page is
// already being left.
void CWizKChartGeneralPage::OnSymbolKillFocus() {
  CWnd* to = CWnd::GetFocus();
  if (!to || to->GetDlgCtrlID() == IDCANCEL || m_bLeaving) return;
  CString text;
  m_edSymbol.GetWindowText(text);
  // An unchanged text, ignoring case, needs no lookup. An empty box is left to OnKillActive, which
  // fills in the default symbol.
  if (text.CompareNoCase(m_strShown) == 0 || text.IsEmpty()) return;
  ResolveSymbol(text);
  // The focus returns to the box after a success as well as a failure. After a success the text
  // equals m_strShown, so the next attempt to leave the box returns early above.
  m_edSymbol.SetFocus();
}

// The frequency goes into the settings at once, for the later pages; an unresolved symbol does
// not keep the page.
BOOL CWizKChartGeneralPage::OnKillActive() {
  if (CKChartModeData* d = Data()) d->SetFreq(m_nFreq);
  CString text;
  m_edSymbol.GetWindowText(text);
  if (text.CompareNoCase(m_strShown) != 0) {
    // Set before the lookup, so that a loss of focus during it or during the page change does not
    // make OnSymbolKillFocus look the same text up again.
    m_bLeaving = TRUE;
    if (text.IsEmpty()) {
      TakeDefaultSymbol();
    } else {
      ResolveSymbol(text);
    }
  } else {
    m_bLeaving = FALSE;
  }
  return CModePropertyPage::OnKillActive();
}

// The flag goes up before the base closes anything: the box may lose the focus on the way, and a
// half-typed symbol must not be looked up then.
void CWizKChartGeneralPage::OnCancel() {
  m_bLeaving = TRUE;
  CModePropertyPage::OnCancel();
}

void CWizKChartGeneralPage::OnLock() { m_nLock = ButtonChecked(m_rdLocked); }

// The chosen list goes into the settings at once.
void CWizKChartGeneralPage::OnPickList() {
  CKChartModeData* d = Data();
  if (!d || !m_pLists) return;
  if (PickSymbolListInto(this, *d->GetListID(TRUE), 0, TRUE)) ShowListName();
}

// A result of 0 means nothing usable is selected, and the previous frequency is kept.
void CWizKChartGeneralPage::OnFreq() {
  if (const int code = kchart_pages::SelectedFreq(m_cbFreq)) m_nFreq = code;
}

void CWizKChartGeneralPage::OnGrid() { m_nGrid = ButtonChecked(m_chkGrid); }

void CWizKChartGeneralPage::OnLineWidth() {
  if (m_cbLineWidth.GetCurSel() != CB_ERR) m_nLineWidth = m_cbLineWidth.GetCurSel() + 1;
}

// The cycle time can be edited only while rotation is on, the same condition under which
// SaveToModeData writes it.
void CWizKChartGeneralPage::OnRotate() {
  m_nRotate = ButtonChecked(m_chkRotate);
  m_spCycleTime.EnableWindow(m_nRotate != 0);
}

void CWizKChartGeneralPage::OnShowSymbolID() { m_nShowSymbolID = ButtonChecked(m_chkShowSymbolID); }
void CWizKChartGeneralPage::OnHighLow() { m_nHighLow = ButtonChecked(m_chkHighLow); }
void CWizKChartGeneralPage::OnInspect() { m_byInspect = ButtonChecked(m_chkInspect) != 0 ? 1 : 0; }

// ---- Chart type ----

BEGIN_MESSAGE_MAP(CWizKChartTypePage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1164, OnType)
  ON_BN_CLICKED(1166, OnType)
  ON_BN_CLICKED(1168, OnType)
  ON_BN_CLICKED(1169, OnType)
  ON_BN_CLICKED(1170, OnType)
  ON_BN_CLICKED(1171, OnType)
  ON_BN_CLICKED(1172, OnType)
  ON_BN_CLICKED(CWizKChartTypePage::kLinear, OnCoord)
  ON_BN_CLICKED(CWizKChartTypePage::kLog, OnCoord)
  ON_CBN_SELCHANGE(CWizKChartTypePage::kBoxMethod, OnBoxMethod)
  ON_BN_CLICKED(CWizKChartTypePage::kSearch, OnSearch)
  ON_EN_KILLFOCUS(CWizKChartTypePage::kCompare, OnCompareKillFocus)
END_MESSAGE_MAP()

CWizKChartTypePage::CWizKChartTypePage() : CModePropertyPage(kTemplate, kTitle) {
  RegisterTemplates();
  m_btnSearch.SetNoFocus(FALSE);
}

CKChartModeData* CWizKChartTypePage::Data() const { return dynamic_cast<CKChartModeData*>(GetWorkingCopy()); }

// The type is an index from 0 to 6 into kTypeIds and is not range-checked. The answer comes from
// the live button, not from m_nType, so the page's window must exist.
bool CWizKChartTypePage::TypeChecked(int type) const { return IsDlgButtonChecked(kTypeIds[type]) == BST_CHECKED; }

// The chart type is stored per frequency, and the one of the current frequency is taken. Of the OX
// values only slot 0, the box method, is loaded here; ShowBox reads the size from slot 1 and the
// reversal from slot 2.
void CWizKChartTypePage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CKChartModeData*>(data);
  if (!d) return;
  m_nType = d->GetChartType(d->GetFreq());
  m_nCoord = d->GetCoordType();
  d->GetOX(0, &m_nBoxMethod);
}

// Writes through the setters for all frequencies, so the type read from one frequency ends up on
// every one. A type outside 0 to 6 or a coordinate other than 1 or 2 is not written, which leaves
// the stored value in place.
void CWizKChartTypePage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CKChartModeData*>(data);
  if (!d) return;
  if (m_nType >= 0 && m_nType <= 6) d->SetChartTypeAll(m_nType);
  if (m_nCoord == 1 || m_nCoord == 2) d->SetCoordTypeAll(m_nCoord);
  d->SetOXAll(0, m_nBoxMethod);
  // TypeChecked needs the buttons, so a page that was never opened must not reach it; the && below
  // sees to that. Size and reversal are written only for type 3.
  const bool shown = m_spLineCount.GetSafeHwnd() != nullptr;
  if (shown && TypeChecked(3)) {
    int value = 0;
    if (m_spBoxSize.GetValue(value)) d->SetOXAll(1, value);
    if (m_spReversal.GetValue(value)) d->SetOXAll(2, value);
  }
  // The order matters: the member goes in first, and for type 6 the value now in the spin box then
  // replaces it.
  d->SetTLBAll(m_nLineCount);
  int lines = 0;
  if (shown && TypeChecked(6) && m_spLineCount.GetValue(lines)) d->SetTLBAll(lines);
}

void CWizKChartTypePage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kSearch, m_btnSearch);
  DDX_Control(pDX, kCompare, m_edCompare);
  DDX_Control(pDX, kBoxMethod, m_cbBoxMethod);
  // The box size keeps the decimals its method gave it.
  int lo = 0, hi = 0, dp = 0;
  m_spBoxSize.GetRange(lo, hi, dp);
  DDX_SpinBox(pDX, kBoxSize, m_spBoxSize, -32767, 32767, dp, m_nBoxSize);
  DDX_SpinBox(pDX, kReversal, m_spReversal, 1, 10, 0, m_nReversal);
  // The line count is read back only with its type: another type writes the count the page
  // showed first.
  if (!pDX->m_bSaveAndValidate || TypeChecked(6)) {
    DDX_SpinBox(pDX, kLineCount, m_spLineCount, 1, 1000, 0, m_nLineCount);
  }
  // The limits are enforced only for the chosen type, so a bad number in a box that belongs to
  // another type does not stop the user from leaving the page.
  if (pDX->m_bSaveAndValidate && TypeChecked(3)) {
    DDV_MinMaxSpinBox(pDX, kBoxSize, m_spBoxSize, -32767, 32767, dp, m_nBoxSize);
    DDV_MinMaxSpinBox(pDX, kReversal, m_spReversal, 1, 10, 0, m_nReversal);
  }
  if (pDX->m_bSaveAndValidate && TypeChecked(6)) {
    DDV_MinMaxSpinBox(pDX, kLineCount, m_spLineCount, 1, 1000, 0, m_nLineCount);
  }
}

BOOL CWizKChartTypePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  wizpage::HideFrame(this);
  if (CWnd* spare = GetDlgItem(kSpare)) spare->ShowWindow(SW_HIDE);
  if (!m_tip.GetSafeHwnd()) m_tip.Create(this);
  if (m_tip.GetSafeHwnd()) m_tip.AddWindowTool(&m_btnSearch, SheetString(kSearchTip));
  m_btnSearch.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
  m_btnSearch.SetDisplayStyle(2, TRUE);
  ResetControls();
  return TRUE;
}

void CWizKChartTypePage::OnPaint() {
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}

// Fills the size and reversal boxes from the working copy for the current method. The size is a
// whole number whose decimals depend on the method: a stored 250 shows as 0.0250 with method 0 and
// as 2.50 with method 1. A method other than 0 and 1 leaves the size box untouched.
void CWizKChartTypePage::ShowBox() {
  CKChartModeData* d = Data();
  if (!d) return;
  int size = 0, reversal = 0;
  d->GetOX(1, &size);
  d->GetOX(2, &reversal);
  if (m_nBoxMethod == 0 || m_nBoxMethod == 1) {
    if (CWnd* mark = GetDlgItem(kPercentMark)) mark->ShowWindow(m_nBoxMethod == 1 ? SW_SHOW : SW_HIDE);
    m_cbBoxMethod.SetCurSel(m_nBoxMethod);
    // A price step of 0.0001 to 32767 or a percentage of 0.01 to 100.
    m_spBoxSize.SetRange(1, m_nBoxMethod == 0 ? 327670000 : 10000);
    m_spBoxSize.SetDP(m_nBoxMethod == 0 ? 4 : 2);
    m_spBoxSize.SetUseInnerMinMax(TRUE);
    m_spBoxSize.SetValue(size);
  }
  m_spReversal.SetRange(1, 10);
  m_spReversal.SetDP(0);
  m_spReversal.SetValue(reversal);
  // The members take what the controls report once range and decimals are applied, or the stored
  // number if a control has no readable value.
  if (!m_spBoxSize.GetValue(m_nBoxSize)) m_nBoxSize = size;
  if (!m_spReversal.GetValue(m_nReversal)) m_nReversal = reversal;
}

void CWizKChartTypePage::ResetControls() {
  CKChartModeData* d = Data();
  if (!d || !m_edCompare.GetSafeHwnd()) return;
  // CheckDlgButton does not clear the other buttons of a group, so all seven are cleared before
  // one is set.
  for (int t = 0; t < 7; ++t) CheckDlgButton(kTypeIds[t], BST_UNCHECKED);
  // An unknown type is shown as type 0, but m_nType keeps it: with 9 the first button is checked,
  // and saving skips the type unless the user clicks one.
  CheckDlgButton(kTypeIds[m_nType >= 1 && m_nType <= 6 ? m_nType : 0], BST_CHECKED);
  CheckDlgButton(kLinear, m_nCoord == 2 ? BST_UNCHECKED : BST_CHECKED);
  CheckDlgButton(kLog, m_nCoord == 2 ? BST_CHECKED : BST_UNCHECKED);
  // Emptied first because a second reset would otherwise add the two entries again. Their order is
  // the method number, and ShowBox selects by that index, so it has to come after them.
  m_cbBoxMethod.ResetContent();
  m_cbBoxMethod.AddString(SheetString(44060));
  m_cbBoxMethod.AddString(SheetString(44061));
  ShowBox();
  int lines = 0;
  d->GetTLB(&lines);
  m_spLineCount.SetRange(1, 1000);
  m_spLineCount.SetDP(0);
  m_spLineCount.SetUseInnerMinMax(TRUE);
  m_spLineCount.SetValue(lines);
  if (!m_spLineCount.GetValue(m_nLineCount)) m_nLineCount = lines;
  // The compare symbol is shown, not written: the symbol's benchmark or the list's first symbol
  // stands in for a missing one.
  m_bBusy = FALSE;
  CString symbol;
  d->GetCompareSymbol(&symbol);
  CStockMgr* mgr = CStockMgr::Get();
  if (symbol.IsEmpty() && mgr) {
    CString own;
    // A failed benchmark lookup empties the symbol, so that the next test goes on to the list's
    // first symbol.
    if (d->GetSymbolID(&own) && !own.IsEmpty() && !mgr->GetBenchmarkSymbol(own, &symbol)) symbol.Empty();
    if (symbol.IsEmpty()) mgr->GetFirstSymbol(&symbol, d->GetListID(TRUE));
  }
  CString shown;
  if (!symbol.IsEmpty() && GetSymbolCodeNameText(symbol, &shown)) {
    m_strShown = shown;
    m_edCompare.SetWindowText(shown);
  }
}

// Stores the symbol for all frequencies as soon as it is resolved. On failure the box and the
// settings stay unchanged, and the caller decides where the focus goes.
BOOL CWizKChartTypePage::ResolveCompareSymbol(const CString& text) {
  CString id, shown;
  if (!ResolveSymbolAndText(this, text, &id, &shown)) return FALSE;
  m_strShown = shown;
  m_edCompare.SetWindowText(shown);
  if (CKChartModeData* d = Data()) d->SetCompareSymbolAll(id);
  return TRUE;
}

BOOL CWizKChartTypePage::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == 'X' || pMsg->wParam == 'x') &&
      m_btnSearch.GetSafeHwnd() && m_btnSearch.IsWindowEnabled()) {
    OnSearch();
    return TRUE;
  }
  // Enter in the compare box looks the symbol up and stops there; passed on, it would reach the
  // dialog's default button.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_edCompare.GetSafeHwnd()) {
    CString text;
    m_edCompare.GetWindowText(text);
    // While m_bBusy is set OnCompareKillFocus returns at once. Without it, a lookup that takes the
    // focus from the box would start a second one.
    m_bBusy = TRUE;
    const BOOL ok = ResolveCompareSymbol(text);
    m_bBusy = FALSE;
    if (!ok) m_edCompare.SetFocus();
    return TRUE;
  }
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

// The seven buttons form one radio group, so the first checked one found is the type. If none is
// checked, the old type stays.
void CWizKChartTypePage::OnType() {
  for (int t : {0, 1, 2, 3, 4, 6, 5}) {
    if (TypeChecked(t)) {
      m_nType = t;
      return;
    }
  }
}

void CWizKChartTypePage::OnCoord() {
  m_nCoord = IsDlgButtonChecked(kLinear) == BST_CHECKED ? 1 : IsDlgButtonChecked(kLog) == BST_CHECKED ? 2 : 1;
}

// Another method keeps the raw box value: only its range and decimals change.
void CWizKChartTypePage::OnBoxMethod() {
  if (m_cbBoxMethod.GetCurSel() != CB_ERR) m_nBoxMethod = m_cbBoxMethod.GetCurSel();
  ShowBox();
}

void CWizKChartTypePage::OnSearch() {
  m_bBusy = TRUE;
  ResolveCompareSymbol(CString());
  m_bBusy = FALSE;
}

void CWizKChartTypePage::OnCompareKillFocus() {
  CWnd* to = CWnd::GetFocus();
  if (m_bBusy || !to || to->GetDlgCtrlID() == IDCANCEL) return;
  CString text;
  m_edCompare.GetWindowText(text);
  // An empty box is acceptable unless type 4, the comparison of two symbols, is chosen. Unlike the
  // general page, a text that has not changed is looked up again.
  if (text.IsEmpty() && !TypeChecked(4)) return;
  m_bBusy = TRUE;
  const BOOL ok = ResolveCompareSymbol(text);
  m_bBusy = FALSE;
  if (!ok) m_edCompare.SetFocus();
}

// Leaving the page requires a compare symbol that resolves, if one is entered or type 4 is chosen;
// otherwise FALSE keeps the page open. The text is looked up even if the user never touched it, so
// a substitute shown by ResetControls is stored at this point.
BOOL CWizKChartTypePage::OnKillActive() {
  CString text;
  m_edCompare.GetWindowText(text);
  if (!text.IsEmpty() || TypeChecked(4)) {
    m_bBusy = TRUE;
    const BOOL ok = ResolveCompareSymbol(text);
    m_bBusy = FALSE;
    if (!ok) {
      m_edCompare.SetFocus();
      return FALSE;
    }
  }
  return CModePropertyPage::OnKillActive();
}

// ---- Fonts ----

BEGIN_MESSAGE_MAP(CWizKChartFontPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(CWizKChartFontPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizKChartFontPage::kTextFace, OnTextFace)
  ON_CBN_SELCHANGE(CWizKChartFontPage::kDigitFace, OnDigitFace)
END_MESSAGE_MAP()

CWizKChartFontPage::CWizKChartFontPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

void CWizKChartFontPage::LoadFromModeData(CModeData* data) {
  // The cast only tests the kind of settings; the font values themselves are read through
  // CModeData.
  if (!dynamic_cast<CKChartModeData*>(data)) return;
  m_nFontSize = data->GetFontSize();
  m_strTextFace = data->GetTextFontFace();
  m_strDigitFace = data->GetDigitFontFace();
}

void CWizKChartFontPage::SaveToModeData(CModeData* data) {
  if (!dynamic_cast<CKChartModeData*>(data)) return;
  data->SetFontSize(m_nFontSize);
  data->SetTextFontFace(m_strTextFace);
  data->SetDigitFontFace(m_strDigitFace);
}

void CWizKChartFontPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
}

BOOL CWizKChartFontPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  wizpage::HideFrame(this);
  ResetControls();
  return TRUE;
}

void CWizKChartFontPage::OnPaint() {
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}

// Both face lists are filled before a face is selected in them, and the sizes before a size. The
// text face falls back on the system face, or on an empty name without a font manager, and the
// digit face on a string resource.
void CWizKChartFontPage::ResetControls() {
  if (!m_cbTextFace.GetSafeHwnd()) return;
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(m_nFontSize);
  CFontMgr2* fonts = GetFontMgr();
  wizpage::SelectFace(m_cbTextFace, m_strTextFace, fonts ? fonts->GetSystemFaceName() : CString());
  wizpage::SelectFace(m_cbDigitFace, m_strDigitFace, SheetString(wizpage::kDigitFaceDefault));
}

// The font handlers change only the members; the settings receive them in SaveToModeData.
void CWizKChartFontPage::OnFontSize() { m_nFontSize = m_cbFontSize.GetSelSize(); }
void CWizKChartFontPage::OnTextFace() { m_strTextFace = wizpage::SelectedText(m_cbTextFace); }
void CWizKChartFontPage::OnDigitFace() { m_strDigitFace = wizpage::SelectedText(m_cbDigitFace); }
