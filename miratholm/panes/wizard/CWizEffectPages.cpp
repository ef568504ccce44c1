/*
 * Implements three wizard pages that edit a CEffectModeData: the symbol with its watch list, the
 * compared symbols with their period, and the fonts with the display switches. The load methods
 * copy settings into page members, control handlers change those members, and the save methods
 * write them back, so a page can load and save without its window. The compare page checks its
 * active dates and duplicate symbols before it is left or finished. Its symbol boxes share
 * m_bSuppress, which keeps a focus change caused by a lookup from starting a second one. The
 * dialog templates are built in code and registered by whichever page is constructed first.
 */
#include "miratholm/panes/wizard/CWizEffectPages.h"

#include "clientlibs/goxUI/goxSelectDate.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/settings/effect/CEffectModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/effect/CEffectModePropertySheet.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/DDX.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using namespace wizpage;

// The name ids are bases of consecutive runs: frequency i reads string 60002 + i, so 60002..60007,
// and range i reads 60012 + i, so 60012..60021.
constexpr UINT kSearchTip = 43610, kDateTip = 43611, kFreqNames = 60002, kRangeNames = 60012, kRangeFormat = 60050,
               kDuplicates = 60071, kBadDate = 60072, kDateOutOfRange = 60073;
// These counts bound the combo fills, so they must match the runs of name strings above.
constexpr int kFreqs = 6, kRanges = 10;

// Called by the constructor of each page, as a template must be registered before its page window
// is created. The function-local static makes the work run once, however many pages are
// constructed.
void RegisterTemplates() {
  static const bool registered = [] {
    using S = CWizEffectSymbolPage;
    DialogTemplate sym(0, 0, 280, 90, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    sym.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("商品:"), 7, 9, 30, 8)
        .EditText(S::kSymbol, 40, 7, 110, 13)
        .PushButton(S::kSearch, "", 152, 7, 14, 13)
        .RadioButton(S::kLocked, ACP("固定商品"), 172, 8, 50, 10, WS_GROUP)
        .RadioButton(S::kFollows, ACP("連動商品"), 224, 8, 50, 10)
        .LText(-1, ACP("清單:"), 7, 29, 30, 8)
        .EditText(S::kListName, 40, 27, 110, 13, ES_READONLY)
        .PushButton(S::kPickList, "...", 152, 27, 14, 13)
        .CheckBox(S::kRotate, ACP("商品輪播, 每"), 7, 49, 64, 10)
        .EditText(S::kCycleTime, 74, 47, 36, 13)
        .LText(-1, ACP("秒"), 114, 49, 12, 8)
        .CheckBox(S::kShowSymbolID, ACP("顯示商品代碼"), 7, 67, 80, 10);
    AddFrame(sym);
    using C = CWizEffectComparePage;
    DialogTemplate cmp(0, 0, 280, 190, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    cmp.Font(9, "MS Shell Dlg").LText(-1, ACP("比較商品:"), 7, 7, 60, 8);
    // Two columns, 18 units a row: i = 3 gives x = 143, y = 38, with its search button at x = 255.
    // A seventh symbol would start at y = 74 and run into the period row at 78. The message map's
    // ranges also end at a fixed + 5.
    for (int i = 0; i < C::kSymbols; ++i) {
      const int x = 7 + (i % 2) * 136, y = 20 + (i / 2) * 18;
      cmp.EditText(C::kFirstSymbol + i, x, y, 110, 13).PushButton(C::kFirstSearch + i, "", x + 112, y, 14, 13);
    }
    cmp.LText(-1, ACP("週期:"), 7, 80, 30, 8)
        .ComboBox(C::kFreq, 40, 78, 90, 120, kList)
        .RadioButton(C::kFirstRange, ACP("區間:"), 7, 100, 50, 10, WS_GROUP)
        .RadioButton(C::kFirstRange + 1, ACP("起始日至今:"), 7, 118, 60, 10)
        .RadioButton(C::kFirstRange + 2, ACP("自訂:"), 7, 136, 50, 10)
        .ComboBox(C::kRange, 70, 98, 90, 120, kList)
        .EditText(C::kHistDate, 70, 116, 60, 13)
        .PushButton(C::kHistButton, "", 132, 116, 14, 13)
        .EditText(C::kStartDate, 70, 134, 60, 13)
        .PushButton(C::kStartButton, "", 132, 134, 14, 13)
        .LText(-1, "~", 150, 136, 8, 8)
        .EditText(C::kEndDate, 160, 134, 60, 13)
        .PushButton(C::kEndButton, "", 222, 134, 14, 13);
    AddFrame(cmp);
    using D = CWizEffectDisplayPage;
    DialogTemplate disp(0, 0, 280, 110, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    disp.Font(9, "MS Shell Dlg");
    AddFontRow(disp, 8, D::kFontSize, D::kTextFace, D::kDigitFace, kList);
    disp.LText(-1, ACP("線寬:"), 7, 30, 30, 8)
        .ComboBox(D::kLineWidth, 40, 28, 50, 100, kList | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)
        .CheckBox(D::kDrawGrid, ACP("顯示格線"), 7, 50, 70, 10)
        .CheckBox(D::kDrawTitle, ACP("顯示標題"), 90, 50, 70, 10)
        .CheckBox(D::kHidePrice, ACP("隱藏價格"), 173, 50, 70, 10);
    AddFrame(disp);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(S::kTemplate), sym) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(C::kTemplate), cmp) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(D::kTemplate), disp);
  }();
  (void)registered;
}

// Gives an empty text for an empty symbol or one the lookup does not find. Clearing after a failed
// lookup drops whatever it may have left in the buffer.
CString DisplayText(const CString& symbol) {
  CString text;
  if (symbol.IsEmpty() || !GetSymbolCodeNameText(symbol, &text)) text.Empty();
  return text;
}

// The target is emptied first, so both arguments must not be the same array.
void CopyStrings(CStringArray& to, const CStringArray& from) {
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}

// Pads with zeros, so 5 March 2024 reads "2024/03/05". The date boxes are filled in this one form.
CString DateText(const CTime& t) {
  CString s;
  s.Format("%04d/%02d/%02d", t.GetYear(), t.GetMonth(), t.GetDay());
  return s;
}

// Without a host no message appears, but callers still refuse or go on as they would have.
void Tell(CWnd* page, UINT id) {
  if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(page, id, MB_OK);
}

}  // namespace

// ---- Symbol and watch list ----

BEGIN_MESSAGE_MAP(CWizEffectSymbolPage, CWizTickSymbolPage)
  ON_BN_CLICKED(CWizEffectSymbolPage::kRotate, OnRotate)
  ON_BN_CLICKED(CWizEffectSymbolPage::kShowSymbolID, OnShowSymbolID)
END_MESSAGE_MAP()

CWizEffectSymbolPage::CWizEffectSymbolPage() : CWizTickSymbolPage(kTemplate, kTitle, kRotate, kShowSymbolID, false) {
  RegisterTemplates();
}

void CWizEffectSymbolPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CEffectModeData*>(data);
  // Settings of another mode fail the cast and leave the page's values as they were; the other
  // load and save methods here guard themselves in the same way.
  if (!d) return;
  m_nShowSymbolID = d->m_nShowSymbolID;
  m_nRotate = d->m_nRotate;
  m_nCycleTime = d->m_nCycleTime;
  m_nLock = d->m_nLockSymbol;
}

void CWizEffectSymbolPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CEffectModeData*>(data);
  if (!d) return;
  d->SetSymbolID(m_strSymbol, FALSE, FALSE);
  d->m_nShowSymbolID = m_nShowSymbolID;
  d->m_nRotate = m_nRotate;
  int value = 0;
  // The period has no change handler here, so it is read at save time. A page without its window,
  // or a box whose value cannot be read, keeps the loaded period.
  if (m_spCycleTime.GetSafeHwnd() && m_spCycleTime.GetValue(value)) m_nCycleTime = value;
  // With rotation off the stored period is left alone: 30 typed over a stored 9 leaves 9 in the
  // settings.
  if (m_nRotate) d->m_nCycleTime = m_nCycleTime;
  d->m_nLockSymbol = m_nLock;
  d->GetListID(TRUE)->SetData(m_listID.GetType(), m_listID.GetID(), TRUE);
}

// ---- Compared symbols and period ----

BEGIN_MESSAGE_MAP(CWizEffectComparePage, CWizTipPage)
  ON_WM_PAINT()
  ON_CONTROL_RANGE(BN_CLICKED, CWizEffectComparePage::kFirstSearch, CWizEffectComparePage::kFirstSearch + 5,
                   OnSymbolSearch)
  ON_CONTROL_RANGE(EN_KILLFOCUS, CWizEffectComparePage::kFirstSymbol, CWizEffectComparePage::kFirstSymbol + 5,
                   OnSymbolKillFocus)
  ON_CONTROL_RANGE(BN_CLICKED, CWizEffectComparePage::kHistButton, CWizEffectComparePage::kEndButton, OnDateButton)
  ON_CONTROL_RANGE(BN_CLICKED, CWizEffectComparePage::kFirstRange, CWizEffectComparePage::kFirstRange + 2,
                   OnRangeModeRadio)
  ON_CBN_SELCHANGE(CWizEffectComparePage::kFreq, OnFreq)
  ON_CBN_SELCHANGE(CWizEffectComparePage::kRange, OnRangeType)
END_MESSAGE_MAP()

CWizEffectComparePage::CWizEffectComparePage() : CWizTipPage(kTemplate, kTitle) {
  RegisterTemplates();
  // Gives every symbol box an entry from the start, as the handlers index m_others by box number
  // without checking its size.
  m_others.SetSize(kSymbols);
}

void CWizEffectComparePage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CEffectModeData*>(data);
  if (!d) return;
  m_nFreq = d->m_nFreqType;
  m_nRangeMode = d->m_nRangeMode;
  m_nRangeType = d->m_nRangeType;
  m_histDate = d->m_tmHistDate;
  m_startDate = d->m_tmStartDate;
  m_endDate = d->m_tmEndDate;
  CopyStrings(m_others, d->m_arOthersID);
  // The settings may hold a list of another length. This pads it with empty strings or cuts it to
  // one entry per box; two stored symbols leave the remaining boxes empty.
  m_others.SetSize(kSymbols);
  m_nRadio = m_nRangeMode;
}

// Reads the main symbol from the sheet's working copy, since the compare page holds none itself.
// The result is empty when there is no copy or no symbol.
CString CWizEffectComparePage::MainSymbol() const {
  CString main;
  CModeData* d = GetWorkingCopy();
  if (!d || !d->GetSymbolID(&main)) main.Empty();
  return main;
}

void CWizEffectComparePage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CEffectModeData*>(data);
  if (!d) return;
  d->m_nFreqType = m_nFreq;
  d->m_nRangeMode = m_nRangeMode;
  d->m_nRangeType = m_nRangeType;
  d->m_tmHistDate = m_histDate;
  d->m_tmStartDate = m_startDate;
  d->m_tmEndDate = m_endDate;
  // A save that the page's own check did not see still keeps no symbol twice: it says so and
  // goes on.
  CString main;
  // The main symbol comes from the settings being written, which need not be the working copy that
  // MainSymbol reads.
  if (!d->GetSymbolID(&main)) main.Empty();
  if (RemoveDuplicateSymbols(main, m_others) > 0) {
    Tell(this, kDuplicates);
    // The symbols are cleaned up even without a window; only the redraw needs the boxes.
    if (GetSafeHwnd()) ShowOtherSymbols();
  }
  CopyStrings(d->m_arOthersID, m_others);
}

void CWizEffectComparePage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  for (int i = 0; i < kSymbols; ++i) {
    DDX_Control(pDX, kFirstSearch + i, m_btnSearch[i]);
    DDX_Control(pDX, kFirstSymbol + i, m_edSymbols[i]);
  }
  // The three radios, date boxes and date buttons each need consecutive ids. For the dates, index
  // 0 is the history date, 1 the start and 2 the end, the order ShowDates relies on.
  for (int i = 0; i < 3; ++i) {
    DDX_Control(pDX, kFirstRange + i, m_rdRange[i]);
    DDX_Control(pDX, kHistDate + i, m_edDates[i]);
    DDX_Control(pDX, kHistButton + i, m_btnDates[i]);
  }
  DDX_Control(pDX, kFreq, m_cbFreq);
  DDX_Control(pDX, kRange, m_cbRange);
  // DDX_Radio needs WS_GROUP on the first radio, which the template sets. m_nRadio mirrors
  // m_nRangeMode so that an exchange towards the controls checks the right one.
  DDX_Radio(pDX, kFirstRange, m_nRadio);
}

BOOL CWizEffectComparePage::OnInitDialog() {
  // The base call runs the data exchange that attaches the control members; before it the buttons
  // below have no window to set up.
  CModePropertyPage::OnInitDialog();
  for (CGoxIconButton& b : m_btnSearch) {
    if (m_tip.GetSafeHwnd()) m_tip.AddWindowTool(&b, SheetString(kSearchTip));
    b.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
    b.SetDisplayStyle(2);
  }
  for (CGoxIconButton& b : m_btnDates) {
    if (m_tip.GetSafeHwnd()) m_tip.AddWindowTool(&b, SheetString(kDateTip));
    b.SetBitmap(55, 16, 16, 0, RGB(192, 192, 192));
    b.SetDisplayStyle(2);
    b.SetNoFocus(FALSE);
  }
  HideFrame(this);
  ResetControls();
  return TRUE;
}

// Finish and Cancel answer Alt+K and Alt+C.
BOOL CWizEffectComparePage::OnSetActive() {
  const BOOL active = CModePropertyPage::OnSetActive();
  wizpage::AddFinishCancelKeys(GetParent());
  return active;
}

BOOL CWizEffectComparePage::OnKillActive() {
  // The check comes before the base call, so a refused page stays active with its boxes still open
  // for correction. OnWizardFinish does the same for Finish.
  if (!ValidatePeriod()) return FALSE;
  return CModePropertyPage::OnKillActive();
}

BOOL CWizEffectComparePage::OnWizardFinish() {
  if (!ValidatePeriod()) return FALSE;
  return CModePropertyPage::OnWizardFinish();
}

void CWizEffectComparePage::OnCancel() {
  // Closing the page can take the focus from a symbol box; the flag keeps that from starting a
  // lookup. It stays set, as the page is going away.
  m_bSuppress = TRUE;
  CModePropertyPage::OnCancel();
}

void CWizEffectComparePage::TellText(const CString& text) {
  if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxText(this, text, MB_OK);
}

void CWizEffectComparePage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

void CWizEffectComparePage::ResetControls() {
  // The page can be reset before its window exists; the members then wait for OnInitDialog, which
  // calls this again.
  if (!m_cbFreq.GetSafeHwnd()) return;
  m_cbFreq.ResetContent();
  // The position in the list is the stored value: OnFreq and OnRangeType save GetCurSel, not the
  // item data. Reordering or sorting the entries would change what saved settings mean.
  for (int i = 0; i < kFreqs; ++i) m_cbFreq.SetItemData(m_cbFreq.AddString(SheetString(kFreqNames + static_cast<UINT>(i))), static_cast<DWORD_PTR>(i));
  m_cbFreq.SetCurSel(m_nFreq);
  m_cbRange.ResetContent();
  for (int i = 0; i < kRanges; ++i) {
    m_cbRange.SetItemData(m_cbRange.AddString(SheetString(kRangeNames + static_cast<UINT>(i))), static_cast<DWORD_PTR>(i));
  }
  m_cbRange.SetCurSel(m_nRangeType);
  ShowDates();
  UpdateRangeControls();
  ShowOtherSymbols();
}

void CWizEffectComparePage::ShowDates() {
  m_edDates[0].SetWindowText(DateText(m_histDate));
  m_edDates[1].SetWindowText(DateText(m_startDate));
  m_edDates[2].SetWindowText(DateText(m_endDate));
}

// Enables only the inputs of the chosen mode: 0 the list of ranges, 1 the history date, 2 the
// start and end dates. ValidatePeriod parses by the same numbers, so a disabled date box is not
// checked.
void CWizEffectComparePage::UpdateRangeControls() {
  m_nRadio = m_nRangeMode;
  for (int i = 0; i < 3; ++i) CheckButton(m_rdRange[i], i == m_nRangeMode);
  m_cbRange.EnableWindow(m_nRangeMode == 0);
  m_edDates[0].EnableWindow(m_nRangeMode == 1);
  m_edDates[1].EnableWindow(m_nRangeMode == 2);
  m_edDates[2].EnableWindow(m_nRangeMode == 2);
}

void CWizEffectComparePage::OnRangeModeRadio(UINT id) {
  // The mode is the radio's offset: kFirstRange + 2 gives 2, the custom period.
  m_nRangeMode = static_cast<int>(id) - kFirstRange;
  UpdateRangeControls();
}

void CWizEffectComparePage::OnFreq() { m_nFreq = m_cbFreq.GetCurSel(); }

void CWizEffectComparePage::OnRangeType() {
  m_nRangeType = m_cbRange.GetCurSel();
  m_nRadio = 0;
}

void CWizEffectComparePage::ShowOtherSymbols() {
  for (int i = 0; i < kSymbols; ++i) {
    m_edSymbols[i].SetWindowText("");
    const CString shown = DisplayText(m_others[i]);
    if (!shown.IsEmpty()) m_edSymbols[i].SetWindowText(shown);
  }
}

// Compares with the display text of the stored symbol, ignoring case, so a box nobody edited needs
// no new lookup. A stored symbol without display text matches an empty box and is therefore kept.
bool CWizEffectComparePage::IsSymbolTextUnchanged(int i) {
  CString text;
  m_edSymbols[i].GetWindowText(text);
  return text.CompareNoCase(DisplayText(m_others[i])) == 0;
}

// Resolves the text and stores the symbol found. A result that can be displayed replaces the box's
// text; otherwise typed text is dropped together with the entry. When the text was empty and
// nothing was found, the previous symbol and the box stay as they are.
void CWizEffectComparePage::ApplySymbolText(int i, const CString& text) {
  CString found;
  if (ResolveSymbolText(m_hWnd, text, &found)) m_others.SetAt(i, found);
  const CString shown = found.IsEmpty() ? CString() : DisplayText(found);
  if (!shown.IsEmpty()) {
    m_edSymbols[i].SetWindowText(shown);
  } else if (!text.IsEmpty()) {
    m_others.SetAt(i, "");
    m_edSymbols[i].SetWindowText("");
  }
}

BOOL CWizEffectComparePage::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    for (int i = 0; i < kSymbols; ++i) {
      if (pMsg->hwnd != m_edSymbols[i].GetSafeHwnd()) continue;
      CString text;
      m_edSymbols[i].GetWindowText(text);
      // Enter on an unchanged symbol does nothing, while Enter on an empty box still goes to the
      // lookup with an empty text.
      if (!IsSymbolTextUnchanged(i) || text.IsEmpty()) {
        // The lookup can take the focus from the box; without the flag, OnSymbolKillFocus would
        // then apply the same text a second time. It is cleared only after the focus is back.
        m_bSuppress = TRUE;
        ApplySymbolText(i, text);
        m_edSymbols[i].SetFocus();
        m_bSuppress = FALSE;
      }
      // Swallows Enter in a symbol box even when nothing changed, as it would otherwise reach the
      // dialog's default button and move the wizard on.
      return TRUE;
    }
  }
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

void CWizEffectComparePage::OnSymbolSearch(UINT id) {
  const int i = static_cast<int>(id) - kFirstSearch;
  // Held over the whole lookup for the same reason as in PreTranslateMessage.
  m_bSuppress = TRUE;
  CString text;
  m_edSymbols[i].GetWindowText(text);
  // The button over the symbol already shown opens the search empty.
  ApplySymbolText(i, IsSymbolTextUnchanged(i) ? CString() : text);
  m_bSuppress = FALSE;
}

void CWizEffectComparePage::OnSymbolKillFocus(UINT id) {
  const int i = static_cast<int>(id) - kFirstSymbol;
  if (m_bSuppress) return;
  CWnd* to = CWnd::GetFocus();
  // No focus window means the focus left this thread's windows, for instance to another program.
  // In that case, or when the user goes to Cancel, the typed text stays unresolved instead of
  // raising a lookup.
  if (!to || to->GetDlgCtrlID() == IDCANCEL) return;
  if (IsSymbolTextUnchanged(i)) return;
  CString text;
  m_edSymbols[i].GetWindowText(text);
  if (!text.IsEmpty()) {
    ApplySymbolText(i, text);
  } else {
    // Emptying a box and leaving it is how a compared symbol is removed.
    m_edSymbols[i].SetWindowText("");
    m_others.SetAt(i, "");
  }
}

// Writes to the box and to *date only after the text parsed; on failure both keep what they had.
// The out-of-range flag is optional, and OnDateButton passes none.
BOOL CWizEffectComparePage::ParseDateEdit(int id, CTime* date, int* outOfRange) {
  CString text;
  GetDlgItemText(id, text);
  CTime t;
  if (!ParseEffectDate(text, &t, outOfRange)) return FALSE;
  SetDlgItemText(id, DateText(t));
  *date = t;
  return TRUE;
}

// CheckEffectDateRange answers 0 for an accepted period, otherwise the id of a string with the
// reason, which is set into the common message format.
BOOL CWizEffectComparePage::CheckRange(int freq, const CTime& start, const CTime& end) {
  const UINT why = CheckEffectDateRange(freq, start, end);
  if (why == 0) return TRUE;
  CString text;
  text.Format(SheetString(kRangeFormat), SheetString(why).GetString());
  TellText(text);
  return FALSE;
}

BOOL CWizEffectComparePage::ParseOrTell(int id, CTime* date) {
  int outOfRange = 0;
  if (ParseDateEdit(id, date, &outOfRange)) return TRUE;
  Tell(this, outOfRange ? kDateOutOfRange : kBadDate);
  // The focus moves after the message, so the user lands in the box to correct.
  if (CWnd* edit = GetDlgItem(id)) edit->SetFocus();
  return FALSE;
}

// Checks the dates of the active mode first and the symbols last, stopping at the first problem so
// that one message appears at a time. Mode 0 has no dates to parse.
BOOL CWizEffectComparePage::ValidatePeriod() {
  // A page that was never opened has no boxes to read, so it does not hold up the wizard;
  // SaveToModeData still removes its duplicates.
  if (!GetSafeHwnd()) return TRUE;
  if (m_nRangeMode == 1) {
    if (!ParseOrTell(kHistDate, &m_histDate)) return FALSE;
    if (!CheckRange(m_nFreq, m_histDate, CTime::GetCurrentTime())) return FALSE;
  } else if (m_nRangeMode == 2) {
    // A start date that does not parse ends the check before the end date is read, leaving the
    // focus in the start box.
    if (!ParseOrTell(kStartDate, &m_startDate) || !ParseOrTell(kEndDate, &m_endDate)) return FALSE;
    if (!CheckRange(m_nFreq, m_startDate, m_endDate)) return FALSE;
  }
  // The duplicates are already removed when this refuses, so the user sees the shortened choice
  // and can simply press the button again.
  if (RemoveDuplicateSymbols(MainSymbol(), m_others) > 0) {
    Tell(this, kDuplicates);
    ShowOtherSymbols();
    return FALSE;
  }
  return TRUE;
}

void CWizEffectComparePage::OnDateButton(UINT id) {
  const int k = static_cast<int>(id) - kHistButton;
  // The button's range mode, even when the picker is then cancelled.
  m_nRangeMode = k == 0 ? 1 : 2;
  UpdateRangeControls();
  // Points at the member behind the button, so that one loop serves all three dates and stores the
  // accepted one.
  CTime* stored = k == 0 ? &m_histDate : k == 1 ? &m_startDate : &m_endDate;
  const int edit = kHistDate + k;
  // The picker opens again until a date passes or the user cancels.
  for (;;) {
    CTime picked;
    // The picker starts at the date in the box, or at the stored date when the text does not
    // parse. A refused pick changes neither, so the next round starts there again.
    if (!ParseDateEdit(edit, &picked, nullptr)) picked = *stored;
    if (!goxSelectDate(&picked, this)) return;
    // The history date is checked against now; start and end are checked against the stored other
    // end, so m_startDate and m_endDate are compared in the same order whichever button was
    // pressed.
    const BOOL ok = k == 0   ? CheckRange(m_nFreq, picked, CTime::GetCurrentTime())
                    : k == 1 ? CheckRange(m_nFreq, picked, m_endDate)
                             : CheckRange(m_nFreq, m_startDate, picked);
    if (ok) {
      SetDlgItemText(edit, DateText(picked));
      *stored = picked;
      return;
    }
  }
}

// ---- Fonts and display ----

BEGIN_MESSAGE_MAP(CWizEffectDisplayPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(CWizEffectDisplayPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizEffectDisplayPage::kTextFace, OnTextFace)
  ON_CBN_SELCHANGE(CWizEffectDisplayPage::kDigitFace, OnDigitFace)
  ON_CBN_SELCHANGE(CWizEffectDisplayPage::kLineWidth, OnLineWidth)
  ON_BN_CLICKED(CWizEffectDisplayPage::kDrawGrid, OnDrawGrid)
  ON_BN_CLICKED(CWizEffectDisplayPage::kDrawTitle, OnDrawTitle)
  ON_BN_CLICKED(CWizEffectDisplayPage::kHidePrice, OnHidePrice)
END_MESSAGE_MAP()

CWizEffectDisplayPage::CWizEffectDisplayPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

void CWizEffectDisplayPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CEffectModeData*>(data);
  if (!d) return;
  m_strDigitFace = d->GetDigitFontFace();
  m_strTextFace = d->GetTextFontFace();
  m_nFontSize = d->GetFontSize();
  m_nLineWidth = d->m_nLineWidth;
  m_nDrawGrid = d->m_nDrawGrid;
  m_nDrawTitle = d->m_nDrawTitle;
  m_nHidePrice = d->m_nHidePrice;
}

void CWizEffectDisplayPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CEffectModeData*>(data);
  if (!d) return;
  d->m_nDrawGrid = m_nDrawGrid;
  d->SetDigitFontFace(m_strDigitFace);
  d->SetTextFontFace(m_strTextFace);
  d->SetFontSize(m_nFontSize);
  d->m_nLineWidth = m_nLineWidth;
  d->m_nDrawTitle = m_nDrawTitle;
  d->m_nHidePrice = m_nHidePrice;
}

void CWizEffectDisplayPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  DDX_Control(pDX, kLineWidth, m_cbLineWidth);
  DDX_Control(pDX, kDrawGrid, m_chkDrawGrid);
  // The title and price boxes have no control members. Their values reach the screen through this
  // exchange when the dialog starts, whereas ResetControls sets the grid box.
  DDX_Check(pDX, kDrawTitle, m_nDrawTitle);
  DDX_Check(pDX, kHidePrice, m_nHidePrice);
}

BOOL CWizEffectDisplayPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  ResetControls();
  return TRUE;
}

void CWizEffectDisplayPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

void CWizEffectDisplayPage::ResetControls() {
  // Before the data exchange has attached the combos there is nothing to fill; OnInitDialog calls
  // this again once they exist.
  if (!m_cbTextFace.GetSafeHwnd()) return;
  // The face lists must be filled before ShowFonts can select the stored faces in them.
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  CheckButton(m_chkDrawGrid, m_nDrawGrid);
  ShowFonts(m_cbFontSize, m_nFontSize, m_cbTextFace, m_strTextFace, m_cbDigitFace, m_strDigitFace);
  // A width off 1..5 shows no selection.
  ShowLineWidths(m_cbLineWidth, m_nLineWidth - 1);
}

void CWizEffectDisplayPage::OnFontSize() { m_nFontSize = m_cbFontSize.GetSelSize(); }
void CWizEffectDisplayPage::OnTextFace() { m_strTextFace = SelectedText(m_cbTextFace); }
void CWizEffectDisplayPage::OnDigitFace() { m_strDigitFace = SelectedText(m_cbDigitFace); }
void CWizEffectDisplayPage::OnDrawGrid() { m_nDrawGrid = ButtonChecked(m_chkDrawGrid); }

void CWizEffectDisplayPage::OnLineWidth() {
  // Widths count from 1 and list positions from 0, so position 4 stores width 5. With no selection
  // the stored width is kept, even one the list does not offer.
  if (m_cbLineWidth.GetCurSel() != CB_ERR) m_nLineWidth = m_cbLineWidth.GetCurSel() + 1;
}

void CWizEffectDisplayPage::OnDrawTitle() {
  // The box is found by id, as no member is attached to it; if it is not there, the value stays.
  if (auto* b = static_cast<CButton*>(GetDlgItem(kDrawTitle))) m_nDrawTitle = ButtonChecked(*b);
}

void CWizEffectDisplayPage::OnHidePrice() {
  if (auto* b = static_cast<CButton*>(GetDlgItem(kHidePrice))) m_nHidePrice = ButtonChecked(*b);
}
