/*
 * Implements the tick pane's wizard pages for the symbol, the layout, the chart, the volume and
 * the tab list, and registers the dialog templates of the first four. On those four
 * LoadFromModeData copies settings into members, ResetControls shows them, and SaveToModeData
 * writes them back after the handlers have changed them; the tab list keeps its state in the list
 * box itself. The pages meet in the object returned by GetWorkingCopy: the symbol page puts a
 * resolved symbol there at once, and the chart page reads it to decide which options to show.
 * ResetControls may run before a page has windows and then leaves the controls alone.
 */
#include "miratholm/panes/wizard/CWizTickPages.h"

#include <algorithm>
#include <memory>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using namespace wizpage;
using Page = CWizTickLayoutPage;
using SymbolPage = CWizTickSymbolPage;
using ChartPage = CWizTickChartPage;
using VolumePage = CWizTickVolumePage;

// Kinds are numbered 1 to 45. FillKindCombo builds its list from this count and needs a name
// string for each.
constexpr int kKinds = 45;
// A kind's name has the id base plus kind, so kind 1 reads string 39051.
constexpr UINT kKindNameBase = 39050;
// Tips are counted from the icon index and not from the layout number: layout 1 has tip 43600 and
// layout 5 has tip 43604.
constexpr UINT kLayoutTipBase = 43600;
constexpr UINT kLayoutBitmap = 54;
constexpr UINT kSearchTip = 43610;

// Whichever page is constructed first registers all four templates, so the order in which the
// wizard creates its pages does not matter.
void RegisterTemplates() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 190, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg");
    // These five buttons are placeholders 54 units apart, the last at 7 + 54 * 4 = 223.
    // CreateLayoutIcon replaces each with a picture control of the same id and rectangle.
    for (int i = 0; i < 5; ++i) t.PushButton(Page::kFirstLayout + i, "", 7 + 54 * i, 7, 46, 46);
    t.LText(-1, ACP("視窗:"), 7, 63, 30, 8)
        .ComboBox(Page::kKind, 40, 61, 110, 160, kList)
        .LText(Page::kSeparator1, "", 7, 78, 266, 8)
        .CheckBox(Page::kShowTab, ACP("顯示頁籤"), 7, 91, 60, 10)
        .RadioButton(Page::kAlignTop, ACP("上方"), 70, 91, 40, 10, WS_GROUP)
        .RadioButton(Page::kAlignBottom, ACP("下方"), 112, 91, 40, 10)
        .CheckBox(Page::kRotate, ACP("頁籤輪播, 每"), 7, 107, 64, 10)
        .EditText(Page::kCycleTime, 74, 105, 36, 13)
        .LText(-1, ACP("秒"), 114, 107, 12, 8)
        .CheckBox(Page::kShowTitle, ACP("顯示標題列"), 7, 123, 60, 10)
        .CheckBox(Page::kShowGroupInfo, ACP("顯示類股"), 80, 123, 52, 10)
        .LText(Page::kSeparator2, "", 7, 136, 266, 8);
    AddFontRow(t, 148, Page::kFontSize, Page::kTextFace, Page::kDigitFace, kList);
    AddFrame(t);
    DialogTemplate sym(0, 0, 280, 120, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    sym.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("商品:"), 7, 9, 30, 8)
        .EditText(SymbolPage::kSymbol, 40, 7, 110, 13)
        .PushButton(SymbolPage::kSearch, "", 152, 7, 14, 13)
        .RadioButton(SymbolPage::kLocked, ACP("固定商品"), 172, 8, 50, 10, WS_GROUP)
        .RadioButton(SymbolPage::kFollows, ACP("連動商品"), 224, 8, 50, 10)
        .LText(-1, ACP("清單:"), 7, 29, 30, 8)
        .EditText(SymbolPage::kListName, 40, 27, 110, 13, ES_READONLY)
        .PushButton(SymbolPage::kPickList, "...", 152, 27, 14, 13)
        .CheckBox(SymbolPage::kRotate, ACP("商品輪播, 每"), 7, 49, 64, 10)
        .EditText(SymbolPage::kCycleTime, 74, 47, 36, 13)
        .LText(-1, ACP("秒"), 114, 49, 12, 8)
        .CheckBox(SymbolPage::kShowSymbolID, ACP("顯示商品代碼"), 7, 67, 80, 10);
    AddFrame(sym);
    DialogTemplate chart(0, 0, 280, 140, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    chart.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("圖形:"), 7, 9, 30, 8)
        .RadioButton(ChartPage::kChart1, ACP("走勢線"), 40, 8, 56, 10, WS_GROUP)
        .RadioButton(ChartPage::kChart2, ACP("柱狀線"), 100, 8, 56, 10)
        .RadioButton(ChartPage::kChart3, ACP("面積圖"), 160, 8, 56, 10)
        .RadioButton(ChartPage::kChart4, ACP("分時K線"), 40, 20, 56, 10)
        .RadioButton(ChartPage::kChart5, ACP("美國線"), 100, 20, 56, 10)
        .RadioButton(ChartPage::kChart6, ACP("階梯線"), 160, 20, 56, 10)
        .LText(-1, ACP("座標:"), 7, 35, 30, 8)
        .RadioButton(ChartPage::kScale1, ACP("固定"), 40, 34, 46, 10, WS_GROUP)
        .RadioButton(ChartPage::kScale2, ACP("自動"), 90, 34, 46, 10)
        .RadioButton(ChartPage::kScale3, ACP("漲跌停"), 140, 34, 46, 10)
        .RadioButton(ChartPage::kScale5, ACP("對稱"), 40, 46, 46, 10)
        .RadioButton(ChartPage::kScale4, ACP("百分比"), 90, 46, 46, 10)
        .EditText(ChartPage::kPercent, 140, 44, 40, 13)
        .LText(-1, "%", 184, 46, 10, 8)
        .LText(-1, ACP("標示:"), 7, 61, 30, 8)
        .RadioButton(ChartPage::kLabel1, ACP("價格"), 40, 60, 46, 10, WS_GROUP)
        .RadioButton(ChartPage::kLabel2, ACP("漲跌幅"), 90, 60, 46, 10)
        .LText(-1, ACP("顏色:"), 7, 73, 30, 8)
        .RadioButton(ChartPage::kColour1, ACP("單色"), 40, 72, 46, 10, WS_GROUP)
        .RadioButton(ChartPage::kColour2, ACP("漲跌色"), 90, 72, 46, 10)
        .LText(-1, ACP("線寬:"), 150, 73, 24, 8)
        .ComboBox(ChartPage::kLineWidth, 176, 71, 60, 100, kList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)
        .CheckBox(ChartPage::kBenchmark, ACP("顯示大盤"), 7, 92, 76, 10)
        .CheckBox(ChartPage::kCDP, ACP("顯示CDP"), 90, 92, 76, 10)
        .CheckBox(ChartPage::kAvgLine, ACP("顯示均價線"), 173, 92, 90, 10)
        .CheckBox(ChartPage::kPriceDiff, ACP("顯示價差"), 7, 106, 76, 10)
        .CheckBox(ChartPage::kOddPriceDif, ACP("零股價差"), 90, 106, 76, 10)
        .CheckBox(ChartPage::kOddPrice, ACP("零股價格"), 173, 106, 90, 10)
        .CheckBox(ChartPage::kMOPrice, ACP("市價單價格"), 7, 120, 76, 10)
        .CheckBox(ChartPage::kAlertPrice, ACP("警示價格"), 90, 120, 76, 10);
    AddFrame(chart);
    DialogTemplate volume(0, 0, 280, 80, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    // The volume box is a plain BS_CHECKBOX, which does not change its own mark on a click, unlike
    // an automatic one; OnShowVolume depends on this.
    volume.Font(9, "MS Shell Dlg")
        .Control("Button", VolumePage::kVolume, ACP("顯示成交量"), BS_CHECKBOX | WS_TABSTOP | WS_VISIBLE | WS_CHILD, 7,
                 8, 76, 10)
        .LText(-1, ACP("刻度:"), 90, 9, 22, 8)
        .RadioButton(VolumePage::kScale1, ACP("一般"), 114, 8, 40, 10, WS_GROUP)
        .RadioButton(VolumePage::kScale2, ACP("放大"), 156, 8, 40, 10)
        .CheckBox(VolumePage::kSecond, ACP("累計成交量"), 7, 22, 76, 10)
        .LText(VolumePage::kSeparator, "", 7, 36, 266, 8)
        .CheckBox(VolumePage::kShowInd, ACP("顯示指標"), 7, 48, 76, 10);
    AddFrame(volume);
    // The chain stops at the first template that fails, and the static keeps the result, so no
    // later call tries again.
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(Page::kTemplate), t) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(SymbolPage::kTemplate), sym) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(ChartPage::kTemplate), chart) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(VolumePage::kTemplate), volume);
  }();
  (void)registered;
}

// The kind a layout offers first: the chart alone, the quote table beside or below the chart, or
// time and sales where the layout shows both itself; 0 for no layout.
int DefaultKind(int layout) {
  switch (layout) {
    case 1: return 1;
    case 2: case 3: return 2;
    case 4: case 5: return 3;
    default: return 0;
  }
}

// Whether the layout leaves the kind to its free slot.
bool Offers(int layout, int kind) {
  // Layout 1 thus offers kinds 1 to 45, layouts 2 and 3 offer 2 to 45, and layouts 4 and 5 offer 3
  // to 45. What DefaultKind returns for a layout has to pass this test, or FillKindCombo would
  // find no entry to select.
  if (kind == 1 && layout != 1) return false;
  if (kind == 2 && (layout == 4 || layout == 5)) return false;
  return true;
}

// Entries are found by item data because their order and number change with the layout. Without a
// match the selection stays as it was and the result is false.
bool SelectData(CComboBox& box, int data) {
  for (int i = 0; i < box.GetCount(); ++i) {
    if (static_cast<int>(box.GetItemData(i)) == data) {
      box.SetCurSel(i);
      return true;
    }
  }
  return false;
}

// The symbol types of the settings object's symbol and whether it has odd-lot trading times;
// FALSE without a symbol or without a stock key of it.
bool SymbolTypes(CModeData* d, int* type, int* subType, bool* oddLot) {
  CString symbol;
  // The outputs are written only on success, so callers set them beforehand.
  if (!d || !d->GetSymbolID(&symbol) || symbol.IsEmpty()) return false;
  CStockMgr* mgr = CStockMgr::Get();
  CStockKey* raw = nullptr;
  if (!mgr || !mgr->CreateStockKey(symbol, &raw, 0) || !raw) return false;
  // This function owns the created key; the unique_ptr deletes it on return.
  std::unique_ptr<CStockKey> key(raw);
  *type = key->GetSymbolType();
  *subType = key->GetSubType();
  // Both 0 and the smallest int mean that there is no odd-lot time.
  const int odd = key->GetOddTradeTime(0);
  *oddLot = odd != 0 && odd != static_cast<int>(0x80000000u);
  return true;
}

// The 1-based place of the first checked of ids; 1 when none is.
int FirstChecked(const CWnd* page, std::initializer_list<int> ids) {
  int n = 1;
  for (int id : ids) {
    if (page->IsDlgButtonChecked(id) == BST_CHECKED) return n;
    ++n;
  }
  return 1;
}

}  // namespace

// ---- Symbol and watch list ----

BEGIN_MESSAGE_MAP(CWizTickSymbolPage, CWizTipPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizTickSymbolPage::kSearch, OnSymbolSearch)
  ON_EN_KILLFOCUS(CWizTickSymbolPage::kSymbol, OnSymbolKillFocus)
  ON_BN_CLICKED(CWizTickSymbolPage::kPickList, OnChooseList)
  ON_BN_CLICKED(CWizTickSymbolPage::kShowSymbolID, OnShowSymbolID)
  ON_BN_CLICKED(CWizTickSymbolPage::kRotate, OnRotate)
  ON_BN_CLICKED(CWizTickSymbolPage::kLocked, OnLock)
  ON_BN_CLICKED(CWizTickSymbolPage::kFollows, OnLock)
END_MESSAGE_MAP()

CWizTickSymbolPage::CWizTickSymbolPage() : CWizTipPage(kTemplate, kTitle) {
  RegisterTemplates();
  m_btnSearch.SetNoFocus(FALSE);
}

// For a page that reuses this behaviour with another template, whose rotate and show-id boxes have
// their own ids. RegisterTemplates is not called here, so the template passed in has to be
// registered elsewhere. With giveSymbol set, ResetControls also hands its starting symbol to the
// settings.
CWizTickSymbolPage::CWizTickSymbolPage(UINT templateID, UINT title, int rotateID, int showSymbolID, bool giveSymbol)
    : CWizTipPage(templateID, title), m_idRotate(rotateID), m_idShowSymbolID(showSymbolID), m_bGiveSymbol(giveSymbol) {
  m_btnSearch.SetNoFocus(FALSE);
}

// The symbol and the watch list are not loaded here; ResetControls takes them from the working
// copy, because they need a fallback and a text to show.
void CWizTickSymbolPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CTickModeData*>(data);
  if (!d) return;
  m_nShowSymbolID = d->GetShowSymbolID();
  m_nRotate = d->GetSymbolRotate();
  m_nCycleTime = d->GetSymbolCycleTime();
  m_nLock = d->IsSymbolLocked() ? 1 : 0;
}

void CWizTickSymbolPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CTickModeData*>(data);
  if (!d) return;
  d->SetSymbolID(m_strSymbol, FALSE, FALSE);
  d->SetShowSymbolID(m_nShowSymbolID);
  d->SetSymbolRotate(m_nRotate);
  int value = 0;
  // The cycle box has no change handler, so it is read here. If the page has no windows or the box
  // gives no value, the last known time stands, and with rotation off the stored time is not
  // touched.
  if (m_spCycleTime.GetSafeHwnd() && m_spCycleTime.GetValue(value)) m_nCycleTime = value;
  if (m_nRotate) d->SetSymbolCycleTime(m_nCycleTime);
  d->SetLockSymbol(m_nLock);
  // Until now the picked list lived only in m_listID; this puts its type and id into the settings.
  d->GetListID(TRUE)->SetData(m_listID.GetType(), m_listID.GetID(), TRUE);
}

void CWizTickSymbolPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kSearch, m_btnSearch);
  DDX_Control(pDX, kSymbol, m_edSymbol);
  DDX_Control(pDX, kListName, m_edList);
  DDX_Control(pDX, kLocked, m_rdLocked);
  DDX_Control(pDX, kFollows, m_rdFollows);
  DDX_Control(pDX, kPickList, m_btnList);
  // The two ids come from members because a derived page may have passed its own to the
  // constructor.
  DDX_Control(pDX, m_idRotate, m_chkRotate);
  DDX_Control(pDX, m_idShowSymbolID, m_chkShowSymbolID);
  DDX_Control(pDX, kCycleTime, m_spCycleTime);
  // This has to follow the DDX_Control calls, as it works on the attached cycle box. The rotation
  // flag goes along because the time matters only while rotation is on.
  wizpage::ExchangeCycle(pDX, kCycleTime, m_spCycleTime, m_nCycleTime, m_nRotate != 0,
                         wizpage::CycleForm::kCheckedWhileOn);
}

BOOL CWizTickSymbolPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (m_tip.GetSafeHwnd()) m_tip.AddWindowTool(&m_btnSearch, SheetString(kSearchTip));
  m_btnSearch.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
  m_btnSearch.SetDisplayStyle(2);
  // Set before ResetControls, which ends in ShowListName and looks the name up through this
  // pointer. Without a stock manager it is null and the list name stays empty.
  m_pLists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  HideFrame(this);
  ResetControls();
  return TRUE;
}

// Finish and Cancel answer Alt+K and Alt+C.
BOOL CWizTickSymbolPage::OnSetActive() {
  const BOOL active = CModePropertyPage::OnSetActive();
  wizpage::AddFinishCancelKeys(GetParent());
  return active;
}

void CWizTickSymbolPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

// Compares the box with the text last put there for a resolved symbol, ignoring case, so retyping
// the same text in lower case counts as unchanged. The current text is handed out in either case.
bool CWizTickSymbolPage::TextUnchanged(CString* out) {
  CString text;
  m_edSymbol.GetWindowText(text);
  if (out) *out = text;
  return text.CompareNoCase(m_strShown) == 0;
}

void CWizTickSymbolPage::ApplySymbolText(const CString& text) {
  CString id, shown;
  // The id and the shown text change together or not at all. After a failed or cancelled lookup
  // the former symbol stays in force.
  if (ResolveSymbolBox(this, text, m_edSymbol, id, shown)) {
    m_strSymbol = id;
    m_strShown = shown;
  }
  // The settings get the symbol at once and not on Finish, because the chart page asks the working
  // copy for the symbol's type when it is shown.
  if (CModeData* d = GetWorkingCopy()) d->SetSymbolID(m_strSymbol, FALSE, FALSE);
}

BOOL CWizTickSymbolPage::PreTranslateMessage(MSG* pMsg) {
  // Alt+X opens the symbol search from anywhere on the page, as long as the button is enabled.
  if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == 'X' || pMsg->wParam == 'x') &&
      m_btnSearch.GetSafeHwnd() && m_btnSearch.IsWindowEnabled()) {
    OnSymbolSearch();
    return TRUE;
  }
  // Enter in the symbol box resolves the text. It is consumed even when the text is unchanged,
  // since it would otherwise go on to the dialog's default button.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_edSymbol.GetSafeHwnd()) {
    CString text;
    if (!TextUnchanged(&text)) {
      // Resolving may take the focus from the box. The flag keeps OnSymbolKillFocus from resolving
      // the same text a second time.
      m_bSuppress = TRUE;
      ApplySymbolText(text);
      m_edSymbol.SetFocus();
      m_bSuppress = FALSE;
    }
    return TRUE;
  }
  // The tip window sees only messages that neither shortcut has consumed.
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

// Leaving with a changed text resolves it once; the focus loss of the page switch then does not.
BOOL CWizTickSymbolPage::OnKillActive() {
  CString text;
  // Three cases: an unchanged text needs nothing, a changed one is resolved with the focus handler
  // silenced, and an empty box is silenced but not resolved, so m_strSymbol keeps the former
  // symbol.
  if (TextUnchanged(&text) && !text.IsEmpty()) {
    m_bSuppress = FALSE;
  } else {
    m_bSuppress = TRUE;
    if (!text.IsEmpty()) ApplySymbolText(text);
  }
  return CModePropertyPage::OnKillActive();
}

void CWizTickSymbolPage::OnCancel() {
  // Set before the base call and not cleared afterwards, so that the box losing the focus while
  // the wizard closes starts no lookup.
  m_bSuppress = TRUE;
  CModePropertyPage::OnCancel();
}

void CWizTickSymbolPage::OnSymbolSearch() {
  m_bSuppress = TRUE;
  CString text;
  // The button over the symbol already shown opens the search empty.
  ApplySymbolText(TextUnchanged(&text) ? CString() : text);
  m_bSuppress = FALSE;
}

void CWizTickSymbolPage::OnSymbolKillFocus() {
  if (m_bSuppress) return;
  CWnd* to = CWnd::GetFocus();
  // No focus window means that the focus went outside this thread's windows, and a move to Cancel
  // means that the text is being given up; neither should start a lookup.
  if (!to || to->GetDlgCtrlID() == IDCANCEL) return;
  CString text;
  if (TextUnchanged(&text)) return;
  // An emptied box is accepted as it is: nothing is resolved, and m_strSymbol still holds the
  // former symbol for Finish.
  if (text.IsEmpty()) {
    m_edSymbol.SetWindowText("");
    return;
  }
  ApplySymbolText(text);
  // The focus returns to the box after the lookup, so leaving it with a changed text takes a
  // second step.
  m_edSymbol.SetFocus();
}

// The chosen list shows at once; the settings take it on Finish.
void CWizTickSymbolPage::OnChooseList() {
  // The picker works on the page's copy m_listID and not on the settings' list, so cancelling the
  // wizard discards the choice.
  if (PickSymbolListInto(this, m_listID, 0, FALSE)) ShowListName();
}

void CWizTickSymbolPage::ShowListName() {
  CString name;
  if (m_pLists) {
    const int type = m_listID.GetType();
    // Only types 1, 6 and 2 have a name to look up. For any other type, or without the symbol
    // lists, the box is emptied.
    if (type == 1 || type == 6) {
      m_pLists->GetGoxSymbolListName(m_listID.GetID(), name, type);
    } else if (type == 2) {
      m_pLists->GetGroupName(1, m_listID.GetID(), name, 1);
    }
  }
  m_edList.SetWindowText(name);
}

void CWizTickSymbolPage::OnShowSymbolID() { m_nShowSymbolID = ButtonChecked(m_chkShowSymbolID); }

void CWizTickSymbolPage::OnRotate() {
  m_nRotate = ButtonChecked(m_chkRotate);
  // The cycle time can be edited only while rotation is on; ResetControls sets the same state.
  m_spCycleTime.EnableWindow(m_nRotate != 0);
}

void CWizTickSymbolPage::OnLock() {
  // The locked radio gives 1 and the following radio gives 1 - 1 = 0. With neither checked the
  // symbol counts as locked.
  m_nLock = ButtonChecked(m_rdLocked) ? 1 : 1 - ButtonChecked(m_rdFollows);
}

void CWizTickSymbolPage::ResetControls() {
  if (!m_edSymbol.GetSafeHwnd()) return;
  // OnKillActive and OnCancel can leave the flag set; clearing it here makes the focus handler
  // work again.
  m_bSuppress = FALSE;
  CModeData* d = GetWorkingCopy();
  CString symbol;
  // Without a symbol the watch list's first one, else the market index.
  if (d && (!d->GetSymbolID(&symbol) || symbol.IsEmpty())) {
    // A failed GetSymbolID may have left text in the string, so it is cleared before the fallbacks
    // test for empty.
    symbol.Empty();
    if (CStockMgr* mgr = CStockMgr::Get()) mgr->GetFirstSymbol(&symbol, d->GetListID(TRUE));
    if (symbol.IsEmpty()) symbol = "TSE.TW";
  }
  m_strSymbol = symbol;
  // Only pages constructed with giveSymbol pass the starting symbol, fallback included, on to the
  // settings here; otherwise it waits for a lookup or Finish.
  if (d && m_bGiveSymbol) d->SetSymbolID(m_strSymbol, FALSE, FALSE);
  CString shown;
  // If no text can be found for the symbol the box stays empty, but m_strSymbol keeps the symbol
  // and an empty box is never resolved, so Finish still writes it.
  if (!symbol.IsEmpty() && GetSymbolCodeNameText(symbol, &shown)) {
    m_strShown = shown;
    m_edSymbol.SetWindowText(shown);
  } else {
    m_edSymbol.SetWindowText("");
  }
  CheckButton(m_chkShowSymbolID, m_nShowSymbolID);
  CheckButton(m_chkRotate, m_nRotate);
  m_spCycleTime.EnableWindow(m_nRotate != 0);
  m_spCycleTime.SetValue(m_nCycleTime);
  CheckButton(m_rdLocked, m_nLock);
  CheckButton(m_rdFollows, !m_nLock);
  if (d) {
    const CListID* list = d->GetListID(TRUE);
    // A copy is taken so that the picker can change it without touching the settings.
    m_listID.SetData(list->GetType(), list->GetID(), FALSE);
  }
  ShowListName();
}

// ---- Layout and sub-windows ----

BEGIN_MESSAGE_MAP(CWizTickLayoutPage, CWizTipPage)
  ON_WM_PAINT()
  ON_CONTROL_RANGE(BN_CLICKED, CWizTickLayoutPage::kFirstLayout, CWizTickLayoutPage::kLastLayout, OnLayoutIcon)
  ON_CBN_SELCHANGE(CWizTickLayoutPage::kKind, OnKind)
  ON_CBN_SELCHANGE(CWizTickLayoutPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizTickLayoutPage::kTextFace, OnTextFace)
  ON_CBN_SELCHANGE(CWizTickLayoutPage::kDigitFace, OnDigitFace)
  ON_BN_CLICKED(CWizTickLayoutPage::kShowTab, OnShowTab)
  ON_CONTROL_RANGE(BN_CLICKED, CWizTickLayoutPage::kAlignTop, CWizTickLayoutPage::kAlignBottom, OnAlign)
  ON_BN_CLICKED(CWizTickLayoutPage::kRotate, OnRotate)
  ON_BN_CLICKED(CWizTickLayoutPage::kShowTitle, OnShowTitle)
  ON_BN_CLICKED(CWizTickLayoutPage::kShowGroupInfo, OnShowGroupInfo)
END_MESSAGE_MAP()

CWizTickLayoutPage::CWizTickLayoutPage() : CWizTipPage(kTemplate, kTitle) { RegisterTemplates(); }

void CWizTickLayoutPage::LoadFromModeData(CModeData* data) {
  // Settings of another kind leave the members at their former values, as on the other pages.
  auto* d = dynamic_cast<CTickModeData*>(data);
  if (!d) return;
  m_nFontSize = d->GetFontSize();
  m_nKind = d->GetSubchart();
  // A single view shown for a while opens the page on that layout.
  m_nLayout = d->GetEffectiveLayout();
  m_strTextFace = d->GetTextFontFace();
  m_strDigitFace = d->GetDigitFontFace();
  m_nShowTitle = d->GetShowTitle();
  m_nShowGroupInfo = d->GetShowGroupInfo();
  m_nRotate = d->GetRotate();
  m_nCycleTime = d->GetCycleTime();
  m_nShowTab = d->GetShowTab();
  m_nTabAlign = d->GetTabAlignType();
}

void CWizTickLayoutPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CTickModeData*>(data);
  if (!d) return;
  // The value came from GetEffectiveLayout, so that layout is what gets stored unless another icon
  // was clicked.
  d->SetLayout(m_nLayout);
  d->SetSubchart(m_nKind);
  d->SetShowTab(m_nShowTab);
  d->SetTabAlignType(m_nTabAlign);
  d->SetRotate(m_nRotate);
  // Without rotation the box may hold anything; the stored cycle time stays.
  int value = 0;
  if (m_spCycleTime.GetSafeHwnd() && m_spCycleTime.GetValue(value)) m_nCycleTime = value;
  // The time is written only with rotation on, so a number typed before rotation was switched off
  // does not replace the stored one.
  if (m_nRotate) d->SetCycleTime(m_nCycleTime);
  d->SetFontSize(m_nFontSize);
  d->SetTextFontFace(m_strTextFace);
  d->SetDigitFontFace(m_strDigitFace);
  d->SetShowTitle(m_nShowTitle);
  d->SetShowGroupInfo(m_nShowGroupInfo);
}

void CWizTickLayoutPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kKind, m_cbKind);
  DDX_Control(pDX, kShowTab, m_chkShowTab);
  DDX_Control(pDX, kAlignTop, m_rdAlignTop);
  DDX_Control(pDX, kAlignBottom, m_rdAlignBottom);
  DDX_Control(pDX, kRotate, m_chkRotate);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
  DDX_Control(pDX, kShowGroupInfo, m_chkShowGroupInfo);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  DDX_Control(pDX, kCycleTime, m_spCycleTime);
  wizpage::ExchangeCycle(pDX, kCycleTime, m_spCycleTime, m_nCycleTime, m_nRotate != 0,
                         wizpage::CycleForm::kCheckedWhileOn);
}

BOOL CWizTickLayoutPage::LoadLayoutImages() {
  // An existing image list is kept, so a second call does not load the pictures again.
  if (m_images.GetSafeHandle()) return TRUE;
  CBitmap pictures;
  if (!pictures.LoadBitmap(kLayoutBitmap)) return FALSE;
  // Five pictures of 64 by 64 pixels lie side by side in one bitmap. Add cuts it up from the left,
  // so image i belongs to layout i + 1, and black becomes the transparent colour.
  if (!m_images.Create(64, 64, ILC_COLOR24 | ILC_MASK, 5, 0)) return FALSE;
  return m_images.Add(&pictures, RGB(0, 0, 0)) >= 0;
}

// Replaces placeholder i by a picture control. If this fails, m_icons[i] has no window, and code
// that uses the icons tests for that.
BOOL CWizTickLayoutPage::CreateLayoutIcon(int i) {
  CWnd* place = GetDlgItem(kFirstLayout + i);
  if (!place) return FALSE;
  CRect r;
  place->GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, while Create needs them relative to the page. The
  // rectangle must be read before the placeholder is destroyed.
  ScreenToClient(&r);
  place->ShowWindow(SW_HIDE);
  place->DestroyWindow();
  // Keeping the placeholder's id lets the icon's clicks arrive at OnLayoutIcon through the message
  // map's id range.
  if (!m_icons[i].Create("", WS_CHILD | WS_VISIBLE, r, this, static_cast<UINT>(kFirstLayout + i))) return FALSE;
  if (m_tip.GetSafeHwnd()) m_tip.AddWindowTool(&m_icons[i], SheetString(kLayoutTipBase + static_cast<UINT>(i)));
  return TRUE;
}

BOOL CWizTickLayoutPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (!LoadLayoutImages()) {
    // Without its pictures the page cannot be used: the whole wizard ends as cancelled.
    EndDialog(IDCANCEL);
    // Posted and not sent, so that the sheet handles the cancel only after the creation of this
    // page has returned.
    if (CWnd* sheet = GetParent()) sheet->PostMessage(WM_COMMAND, IDCANCEL);
    return -1;
  }
  for (int i = 0; i < 5; ++i) {
    if (CreateLayoutIcon(i)) m_icons[i].SetImage(&m_images, i, 64, 64);
  }
  // This mark is provisional: ResetControls below sets the icons again from m_nLayout.
  if (m_icons[0].GetSafeHwnd()) m_icons[0].SetCheck(TRUE);
  HideFrame(this);
  for (int id : {kSeparator1, kSeparator2}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }
  ResetControls();
  return TRUE;
}

void CWizTickLayoutPage::OnPaint() {
  CPaintDC dc(this);
  for (int id : {kSeparator1, kSeparator2}) DrawGroupSeparator(&dc, this, id, 7);
  PaintDivider(dc, this);
  for (CGoxModeIcon& icon : m_icons) {
    if (!icon.GetSafeHwnd()) continue;
    CRect r;
    icon.GetWindowRect(&r);
    ScreenToClient(&r);
    // The frame lies one pixel outside the icon, on the page's own surface, where the icon does
    // not paint over it. Shadow above and highlight below make it look sunken.
    r.InflateRect(1, 1);
    dc.Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  }
}

// Gives the kinds in the order the combo shows them, read from the item data.
std::vector<int> CWizTickLayoutPage::OfferedKinds() {
  std::vector<int> kinds;
  for (int i = 0; i < m_cbKind.GetCount(); ++i) kinds.push_back(static_cast<int>(m_cbKind.GetItemData(i)));
  return kinds;
}

// Rebuilds the combo for a layout. With keep set, the given kind stays selected if the layout
// offers it; otherwise the layout's default is selected.
void CWizTickLayoutPage::FillKindCombo(int layout, BOOL keep, int kind) {
  std::vector<int> kinds;
  for (int k = 1; k <= kKinds; ++k) kinds.push_back(k);
  // Each moved kind stands directly in front of its anchor.
  for (const auto& [moved, anchor] : CTickModeData::GetKindOrderPairs()) {
    auto from = std::find(kinds.begin(), kinds.end(), moved);
    // A pair naming a kind outside 1 to 45 is skipped.
    if (from == kinds.end()) continue;
    kinds.erase(from);
    // The anchor is searched again because the erase has shifted the elements. With 1 2 3 4 5,
    // moving 5 in front of 3 gives 1 2 5 3 4. If the anchor is not in the list, the kind goes to
    // the end. Pairs apply in turn, so a later one sees the places left by the earlier ones.
    kinds.insert(std::find(kinds.begin(), kinds.end(), anchor), moved);
  }
  // Kinds the layout does not offer are removed only after the moves, so that they can still serve
  // as anchors.
  kinds.erase(std::remove_if(kinds.begin(), kinds.end(), [layout](int k) { return !Offers(layout, k); }),
              kinds.end());
  m_cbKind.ResetContent();
  for (int k : kinds) {
    const int at = m_cbKind.AddString(SheetString(kKindNameBase + static_cast<UINT>(k)));
    m_cbKind.SetItemData(at, static_cast<DWORD_PTR>(k));
  }
  // For example, going from layout 1 with kind 1 to layout 4 cannot keep kind 1, so the combo
  // selects DefaultKind(4), which is 3.
  if (keep && Offers(layout, kind)) {
    SelectData(m_cbKind, kind);
    return;
  }
  SelectData(m_cbKind, DefaultKind(layout));
}

// Takes a control id, marks that icon and clears the others, and sets the layout to the index plus
// one: kFirstLayout + 2 gives layout 3. An id outside the five clears each mark and leaves
// m_nLayout alone.
void CWizTickLayoutPage::SelectLayoutIcon(int id) {
  for (int i = 0; i < 5; ++i) {
    const bool on = kFirstLayout + i == id;
    if (m_icons[i].GetSafeHwnd()) m_icons[i].SetCheck(on);
    if (on) m_nLayout = i + 1;
  }
}

void CWizTickLayoutPage::ResetControls() {
  if (!m_cbKind.GetSafeHwnd()) return;
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  // Turns the layout number back into its control id: layout 3 is kFirstLayout + 2.
  SelectLayoutIcon(m_nLayout + kFirstLayout - 1);
  FillKindCombo(m_nLayout, FALSE, 0);
  // FillKindCombo has just selected the layout's default. The stored kind replaces it if there is
  // an entry for it; otherwise the default stays selected.
  SelectData(m_cbKind, m_nKind);
  CheckButton(m_chkShowTab, m_nShowTab);
  m_rdAlignTop.EnableWindow(m_nShowTab != 0);
  m_rdAlignBottom.EnableWindow(m_nShowTab != 0);
  // The side is stored as 1 for top and 2 for bottom; any other value leaves both radios clear and
  // stays in the member.
  CheckButton(m_rdAlignTop, m_nTabAlign == 1);
  CheckButton(m_rdAlignBottom, m_nTabAlign == 2);
  CheckButton(m_chkShowTitle, m_nShowTitle);
  CheckButton(m_chkShowGroupInfo, m_nShowGroupInfo);
  ShowFonts(m_cbFontSize, m_nFontSize, m_cbTextFace, m_strTextFace, m_cbDigitFace, m_strDigitFace);
  CheckButton(m_chkRotate, m_nRotate);
  m_spCycleTime.EnableWindow(m_nRotate != 0);
  m_spCycleTime.SetValue(m_nCycleTime);
}

void CWizTickLayoutPage::OnLayoutIcon(UINT id) {
  SelectLayoutIcon(static_cast<int>(id));
  // The selected kind has to be read before FillKindCombo empties the combo.
  const int at = m_cbKind.GetCurSel();
  const int kind = at == CB_ERR ? 0 : static_cast<int>(m_cbKind.GetItemData(at));
  FillKindCombo(static_cast<int>(id) - (kFirstLayout - 1), TRUE, kind);
}

void CWizTickLayoutPage::OnKind() {
  const int at = m_cbKind.GetCurSel();
  if (at != CB_ERR) m_nKind = static_cast<int>(m_cbKind.GetItemData(at));
}

void CWizTickLayoutPage::OnFontSize() { m_nFontSize = m_cbFontSize.GetSelSize(); }
void CWizTickLayoutPage::OnTextFace() { m_strTextFace = SelectedText(m_cbTextFace); }
void CWizTickLayoutPage::OnDigitFace() { m_strDigitFace = SelectedText(m_cbDigitFace); }

// The side radios keep their checks while the strip is off; the side is still written.
void CWizTickLayoutPage::OnShowTab() {
  m_nShowTab = ButtonChecked(m_chkShowTab);
  m_rdAlignTop.EnableWindow(m_nShowTab != 0);
  m_rdAlignBottom.EnableWindow(m_nShowTab != 0);
}

void CWizTickLayoutPage::OnAlign(UINT id) {
  CButton& radio = id == static_cast<UINT>(kAlignTop) ? m_rdAlignTop : m_rdAlignBottom;
  // Only a radio that is now checked changes the side, so a click notice from the unchecked one
  // has no effect.
  if (ButtonChecked(radio)) m_nTabAlign = id == static_cast<UINT>(kAlignTop) ? 1 : 2;
}

void CWizTickLayoutPage::OnRotate() {
  m_nRotate = ButtonChecked(m_chkRotate);
  m_spCycleTime.EnableWindow(m_nRotate != 0);
}

void CWizTickLayoutPage::OnShowTitle() { m_nShowTitle = ButtonChecked(m_chkShowTitle); }
void CWizTickLayoutPage::OnShowGroupInfo() { m_nShowGroupInfo = ButtonChecked(m_chkShowGroupInfo); }

// ---- Chart options ----

BEGIN_MESSAGE_MAP(CWizTickChartPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_EN_SETFOCUS(CWizTickChartPage::kPercent, OnPercentFocus)
  ON_CBN_SELCHANGE(CWizTickChartPage::kLineWidth, OnLineWidth)
END_MESSAGE_MAP()

CWizTickChartPage::CWizTickChartPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

bool CWizTickChartPage::IsChecked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
void CWizTickChartPage::Check(int id, bool on) { CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }

// Values are taken as stored, even out of range. ResetControls picks something to show for them
// without changing the chart, scale or width members.
void CWizTickChartPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CTickModeData*>(data);
  if (!d) return;
  m_nPercent = d->GetPercent();
  m_nChart = d->GetChart();
  m_nYScale = d->GetYScale();
  m_nYLabel = d->GetYLabel();
  m_nLineColor = d->GetLineColor();
  m_nLineWidth = d->GetLineWidth();
  m_nBenchmark = d->GetShowBenchmark();
  m_nMOPrice = d->GetShowMOPrice();
  m_nAlertPrice = d->GetShowAlertPrice();
  m_nCDP = d->GetShowCDP();
  m_nPriceDiff = d->GetShowPriceDiff();
  m_nAvgLine = d->GetShowAvgLine();
  m_nOddPriceDif = d->GetOddPriceDif();
  m_nOddPrice = d->GetOddPrice();
}

void CWizTickChartPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CTickModeData*>(data);
  if (!d) return;
  d->SetChart(m_nChart);
  d->SetYScale(m_nYScale);
  // The percent belongs to scale 4 alone; with another scale the stored percent is kept.
  if (m_nYScale == 4) d->SetPercent(m_nPercent);
  d->SetYLabel(m_nYLabel);
  d->SetLineColor(m_nLineColor);
  // This flag and the odd-lot difference below are reduced to 0 or 1; the other flags go out as
  // the members hold them.
  d->SetShowBenchmark(m_nBenchmark ? 1 : 0);
  d->SetShowMOPrice(m_nMOPrice);
  d->SetShowAlertPrice(m_nAlertPrice);
  d->SetShowCDP(m_nCDP);
  d->SetShowAvgLine(m_nAvgLine);
  d->SetShowPriceDiff(m_nPriceDiff);
  d->SetLineWidth(m_nLineWidth);
  d->SetOddPriceDif(m_nOddPriceDif ? 1 : 0);
  d->SetOddPrice(m_nOddPrice);
}

void CWizTickChartPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kLineWidth, m_cbLineWidth);
  DDX_Control(pDX, kPercent, m_spPercent);
  // The percent is always shown but read back only while the percent scale is checked, so an
  // unusable number in the box cannot hold up the page when another scale is in use.
  if (!pDX->m_bSaveAndValidate) {
    DDX_SpinBox(pDX, kPercent, m_spPercent, 1, 100, 0, m_nPercent);
  } else if (IsChecked(kScale4)) {
    // A local takes the text first. A failed range check leaves by an exception, as MFC
    // validations do, so m_nPercent only ever receives a number from 1 to 100 here.
    int shown = m_nPercent;
    DDX_SpinBox(pDX, kPercent, m_spPercent, 1, 100, 0, shown);
    DDV_MinMaxSpinBox(pDX, kPercent, m_spPercent, 1, 100, 0, shown);
    m_nPercent = shown;
  }
}

BOOL CWizTickChartPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  HideFrame(this);
  ResetControls();
  return TRUE;
}

void CWizTickChartPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

// The radios and check boxes tell the page their state; the settings see it on Finish.
BOOL CWizTickChartPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The buttons have changed their marks by the time the click arrives, so the current state can
  // be read back. Other notifications fall through to the base class, as do these after being
  // noted.
  if (HIWORD(wParam) == BN_CLICKED) {
    const int id = LOWORD(wParam);
    switch (id) {
      case kChart1: case kChart2: case kChart3: case kChart4: case kChart5: case kChart6:
        m_nChart = FirstChecked(this, {kChart1, kChart2, kChart3, kChart4, kChart5, kChart6});
        break;
      case kScale1: case kScale2: case kScale3: case kScale4: case kScale5:
        // The value follows the order of this list and not the places on the page, where kScale5
        // comes before kScale4: with kScale5 checked the result is 5.
        m_nYScale = FirstChecked(this, {kScale1, kScale2, kScale3, kScale4, kScale5});
        break;
      case kLabel1: case kLabel2: m_nYLabel = IsChecked(kLabel1) ? 1 : IsChecked(kLabel2) ? 2 : 1; break;
      case kColour1: case kColour2: m_nLineColor = IsChecked(kColour1) ? 1 : IsChecked(kColour2) ? 2 : 1; break;
      case kBenchmark: m_nBenchmark = IsChecked(id); break;
      case kMOPrice: m_nMOPrice = IsChecked(id); break;
      case kAlertPrice: m_nAlertPrice = IsChecked(id); break;
      case kCDP: m_nCDP = IsChecked(id); break;
      case kAvgLine: m_nAvgLine = IsChecked(id); break;
      case kPriceDiff: m_nPriceDiff = IsChecked(id); break;
      case kOddPriceDif: m_nOddPriceDif = IsChecked(id); break;
      case kOddPrice: m_nOddPrice = IsChecked(id); break;
      default: break;
    }
  }
  return CModePropertyPage::OnCommand(wParam, lParam);
}

// Typing a percent chooses the percent scale.
void CWizTickChartPage::OnPercentFocus() {
  // CheckDlgButton changes one button only and sends no click, so the other radios are cleared by
  // hand and m_nYScale is set directly instead of through OnCommand.
  for (int id : {kScale1, kScale2, kScale3, kScale5}) Check(id, false);
  Check(kScale4, true);
  m_nYScale = 4;
}

void CWizTickChartPage::OnLineWidth() {
  // Entry 0 is width 1. ResetControls subtracts the one again, so width 5 shows entry 4.
  if (m_cbLineWidth.GetCurSel() != CB_ERR) m_nLineWidth = m_cbLineWidth.GetCurSel() + 1;
}

void CWizTickChartPage::ResetControls() {
  // The line width combo stands for the whole page: without its window none of the controls exists
  // yet.
  if (!m_cbLineWidth.GetSafeHwnd()) return;
  const int charts[] = {kChart1, kChart2, kChart3, kChart4, kChart5, kChart6};
  for (int id : charts) Check(id, false);
  // Kind 3 stands for any value off 1..6, which stays stored until a radio is clicked.
  Check(m_nChart >= 1 && m_nChart <= 6 ? charts[m_nChart - 1] : kChart3, true);
  const int scales[] = {kScale1, kScale2, kScale3, kScale4, kScale5};
  for (int id : scales) Check(id, false);
  // Scales 1 to 5 check their own radio. Any other value shows the percent scale, while m_nYScale
  // keeps it until a radio is clicked or the percent box gets the focus.
  Check(m_nYScale >= 1 && m_nYScale <= 5 ? scales[m_nYScale - 1] : kScale4, true);
  m_spPercent.SetValue(m_nPercent);
  Check(kLabel1, m_nYLabel == 1);
  // Any label value but 1 shows as the second choice; the colour radios below follow the same
  // rule.
  Check(kLabel2, m_nYLabel != 1);
  Check(kColour1, m_nLineColor == 1);
  Check(kColour2, m_nLineColor != 1);
  Check(kBenchmark, m_nBenchmark != 0);
  // The page does not offer these two options: their boxes are hidden and disabled and the members
  // cleared, so once the page has been set up Finish writes 0 for both.
  m_nMOPrice = m_nAlertPrice = 0;
  for (int id : {kMOPrice, kAlertPrice}) {
    Check(id, false);
    if (CWnd* w = GetDlgItem(id)) {
      w->EnableWindow(FALSE);
      w->ShowWindow(SW_HIDE);
    }
  }
  // A width outside 1 to 5 shows no selection and stays stored until an entry is picked.
  ShowLineWidths(m_cbLineWidth, m_nLineWidth >= 1 && m_nLineWidth <= 5 ? m_nLineWidth - 1 : CB_ERR);
  Check(kCDP, m_nCDP != 0);
  Check(kAvgLine, m_nAvgLine != 0);
  Check(kPriceDiff, m_nPriceDiff != 0);
  Check(kOddPriceDif, m_nOddPriceDif != 0);
  Check(kOddPrice, m_nOddPrice != 0);
  UpdateOptionVisibility();
}

void CWizTickChartPage::UpdateOptionVisibility() {
  int type = 0, subType = 0;
  bool oddLot = false;
  // Without a symbol or a stock key for it nothing is known, and the three options below are
  // hidden.
  const bool known = SymbolTypes(GetWorkingCopy(), &type, &subType, &oddLot);
  // The price difference is offered for symbols of type 6 unless their subtype is 1. Hiding a box
  // does not clear its member, so Finish still writes the value it had.
  const bool diff = known && type == 6 && subType != 1;
  if (CWnd* w = GetDlgItem(kPriceDiff)) w->ShowWindow(diff ? SW_SHOW : SW_HIDE);
  for (int id : {kOddPriceDif, kOddPrice}) {
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(known && oddLot ? SW_SHOW : SW_HIDE);
  }
}

// Each time the page shows: CDP is not offered for symbols of types 26 and 27.
void CWizTickChartPage::OnShowWindow(BOOL bShow, UINT nStatus) {
  CModePropertyPage::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  CWnd* cdp = GetDlgItem(kCDP);
  // Enabled first, because the symbol may have changed on another page since this one was last
  // shown; the test below disables the box again if needed.
  if (cdp) cdp->EnableWindow(TRUE);
  if (CWnd* avg = GetDlgItem(kAvgLine)) avg->EnableWindow(TRUE);
  int type = 0, subType = 0;
  bool oddLot = false;
  if (SymbolTypes(GetWorkingCopy(), &type, &subType, &oddLot) && (type == 26 || type == 27)) {
    // The choice is dropped and not just greyed out, so Finish writes 0. Going back to another
    // symbol enables the box again but does not bring the mark back.
    m_nCDP = 0;
    Check(kCDP, false);
    if (cdp) cdp->EnableWindow(FALSE);
  }
  UpdateOptionVisibility();
}

// ---- Volume and indicator ----

BEGIN_MESSAGE_MAP(CWizTickVolumePage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizTickVolumePage::kVolume, OnShowVolume)
  ON_BN_CLICKED(CWizTickVolumePage::kShowInd, OnShowInd)
END_MESSAGE_MAP()

CWizTickVolumePage::CWizTickVolumePage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

void CWizTickVolumePage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CTickModeData*>(data);
  if (!d) return;
  // The indicator strip is never shown, so the page always opens with it off.
  m_nShowInd = d->GetShowInd();
  // The stored volume packs two choices into one number: 1 is off, 2 is bars alone and 3 is bars
  // with the second option.
  m_nStored = d->GetVolume();
  m_nStoredScale = d->GetVolumeScale();
  // Bars that are off give back the stored scale without the second option when turned on.
  m_nScale = m_nStoredScale == 1 ? 1 : 2;
  m_nSecond = 0;
  if (m_nStored == 1) {
    m_nShown = 0;
  } else {
    // Any value but 1 counts as shown. An unexpected 0 thus opens as bars without the second
    // option and is written back as 2.
    m_nShown = 1;
    m_nSecond = m_nStored == 3 ? 1 : 0;
  }
}

void CWizTickVolumePage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CTickModeData*>(data);
  if (!d) return;
  d->SetShowInd(m_nShowInd);
  // The scale radios and the second box have no click handlers, so their state is collected here.
  // Without windows the loaded values stand.
  if (m_rdScale1.GetSafeHwnd()) RememberSubOptions();
  // The reverse of the unpacking in LoadFromModeData: hidden gives 1, shown with the second option
  // gives 3, and shown without it gives 2.
  d->SetVolume(!m_nShown ? 1 : m_nSecond ? 3 : 2);
  // With the bars off neither scale radio is checked: the second scale is written.
  d->SetVolumeScale(m_rdScale1.GetSafeHwnd() && ButtonChecked(m_rdScale1) ? 1 : 2);
}

void CWizTickVolumePage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kVolume, m_chkVolume);
  DDX_Control(pDX, kScale1, m_rdScale1);
  DDX_Control(pDX, kScale2, m_rdScale2);
  DDX_Control(pDX, kSecond, m_chkSecond);
  DDX_Control(pDX, kShowInd, m_chkShowInd);
}

BOOL CWizTickVolumePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  HideFrame(this);
  // The label only marks the place; OnPaint draws the separator line for it.
  if (CWnd* w = GetDlgItem(kSeparator)) w->ShowWindow(SW_HIDE);
  ResetControls();
  return TRUE;
}

void CWizTickVolumePage::OnPaint() {
  CPaintDC dc(this);
  DrawGroupSeparator(&dc, this, kSeparator, 7);
  PaintDivider(dc, this);
}

void CWizTickVolumePage::RememberSubOptions() {
  // Only what the radios show while the bars are on is worth keeping.
  if (!ButtonChecked(m_chkVolume)) return;
  // Anything but a checked first radio counts as scale 2.
  m_nScale = ButtonChecked(m_rdScale1) ? 1 : 2;
  m_nSecond = ButtonChecked(m_chkSecond);
}

void CWizTickVolumePage::EnableSubOptions(BOOL on) {
  // Switching off also clears the marks, so whoever turns the bars off has to call
  // RememberSubOptions first.
  if (!on) {
    CheckButton(m_rdScale1, 0);
    CheckButton(m_rdScale2, 0);
    CheckButton(m_chkSecond, 0);
  }
  m_rdScale1.EnableWindow(on);
  m_rdScale2.EnableWindow(on);
  m_chkSecond.EnableWindow(on);
}

void CWizTickVolumePage::RestoreSubOptions() {
  CheckButton(m_rdScale1, m_nScale == 1);
  CheckButton(m_rdScale2, m_nScale != 1);
  CheckButton(m_chkSecond, m_nSecond);
}

// The box is a plain check box: the page turns it over itself.
void CWizTickVolumePage::OnShowVolume() {
  if (ButtonChecked(m_chkVolume)) {
    // This must come before the next two calls: it does nothing once the volume box is unchecked,
    // and EnableSubOptions(FALSE) wipes the marks it reads.
    RememberSubOptions();
    CheckButton(m_chkVolume, 0);
    EnableSubOptions(FALSE);
    m_nShown = 0;
  } else {
    CheckButton(m_chkVolume, 1);
    EnableSubOptions(TRUE);
    // Brings back what was remembered: bars with scale 1 and the second option return with both
    // after being switched off and on again.
    RestoreSubOptions();
    m_nShown = 1;
  }
}

void CWizTickVolumePage::OnShowInd() { m_nShowInd = ButtonChecked(m_chkShowInd); }

void CWizTickVolumePage::ResetControls() {
  if (!m_chkVolume.GetSafeHwnd()) return;
  CheckButton(m_chkShowInd, m_nShowInd);
  CheckButton(m_chkVolume, m_nShown);
  if (!m_nShown) {
    // m_nScale and m_nSecond are left alone here, so the first click on the volume box can restore
    // them.
    EnableSubOptions(FALSE);
    return;
  }
  EnableSubOptions(TRUE);
  // The scale returns to the value that was loaded, dropping a choice made on the page since.
  m_nScale = m_nStoredScale == 1 ? 1 : 2;
  RestoreSubOptions();
}

// ---- Tab list ----

void CWizTickTabListPage::ResetControls() {
  // The base class call comes first, since the marks below are set on the entries already in the
  // list.
  CTickRotatePage::ResetControls();
  auto* d = dynamic_cast<CTickModeData*>(GetWorkingCopy());
  if (!d || !m_lbRotation.GetSafeHwnd()) return;
  // The marks are cleared before the stored ones are set, so that only panes named in the settings
  // end up checked.
  for (int i = 0; i < m_lbRotation.GetCount(); ++i) m_lbRotation.SetCheck(i, 0);
  const CUIntArray& checked = d->GetSelectRotatePaneIDs();
  for (INT_PTR k = 0; k < checked.GetSize(); ++k) {
    for (int i = 0; i < m_lbRotation.GetCount(); ++i) {
      // Entries are matched by the pane id in their item data, and only the first match is
      // checked. A stored id without an entry is passed over, and SaveToModeData then no longer
      // writes it.
      if (static_cast<UINT>(m_lbRotation.GetItemData(i)) == checked[k]) {
        m_lbRotation.SetCheck(i, 1);
        break;
      }
    }
  }
}

void CWizTickTabListPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CTickModeData*>(data);
  // Without the list window nothing is written, so the stored tabs survive a wizard run in which
  // this page was never created.
  if (!d || !m_lbRotation.GetSafeHwnd()) return;
  CUIntArray all, checked;
  for (int i = 0; i < m_lbRotation.GetCount(); ++i) {
    const UINT kind = static_cast<UINT>(m_lbRotation.GetItemData(i));
    all.Add(kind);
    // Both arrays follow the order of the list: entries 4, 7, 2 with 7 and 2 checked give 4, 7, 2
    // as the tabs and 7, 2 as the selected ones.
    if (m_lbRotation.GetCheck(i)) checked.Add(kind);
  }
  d->SetRotatePaneIDs(all);
  d->SetSelectRotatePaneIDs(checked);
}
