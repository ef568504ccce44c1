/*
 * Runs the one-page settings dialog for a pane that compares a main symbol with others over a
 * period. LoadFromWorkingCopy takes most settings into page members, while ResetControls reads the
 * symbol and the list straight from the working copy and then shows everything. Handlers keep the
 * members in step with the controls; typed dates reach them in OnApply, which checks them, and the
 * rotation period through DoDataExchange. SaveToWorkingCopy, called by Commit, writes the members
 * back. The m_busy flag is shared by the symbol and date handlers so that a running symbol search
 * does not set off another one.
 */
#include "miratholm/layout/settings/sheets/effect/CEffectModePropertySheet.h"

#include <cstdlib>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxUI/goxSelectDate.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// Handlers compute with these ids, so the runs must stay consecutive and in step. A picture
// button's id plus 20 is its edit: 1103 to 1108 go with 1123 to 1128, and 1109 to 1111 with 1129
// to 1131. The message map repeats the numbers as literals, so a changed id has to be changed
// there too.
enum : int {
  kSearch = 1101, kPickList = 1102, kFirstOtherButton = 1103, kHistButton = 1109, kEndButton = 1111, kSymbol = 1121,
  kListName = 1122, kFirstOther = 1123, kHistDate = 1129, kStartDate = 1130, kEndDate = 1131, kCycleTime = 1132,
  kFirstSeparator = 1141, kLocked = 1161, kUnlocked = 1162, kFirstRange = 1163, kShowSymbolID = 1181,
  kRotate = 1182, kDrawGrid = 1183, kDrawTitle = 25002, kHidePrice = 25003, kFreq = 1242, kRange = 1243,
  kFontSize = 1244, kTextFace = 1245, kDigitFace = 1246, kLineWidth = 1247,
};
// kFreqNames and kRangeNames are the first ids of runs of strings: ResetControls reads 60002 to
// 60007 and 60012 to 60021.
constexpr UINT kFreqNames = 60002, kRangeNames = 60012, kRangeFormat = 60050, kDuplicates = 60071, kBadDate = 60072,
               kDateOutOfRange = 60073, kSearchTip = 43610, kDigitFaceDefault = 36022;

// The function-local static makes the registration run once, however many pages are constructed.
// The page has no other template here, so this must have run before its window is created.
void RegisterTemplate() {
  static const bool registered = [] {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate t(0, 0, 300, 232, ACP("一般"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("商品:"), 7, 9, 30, 8)
        .EditText(kSymbol, 40, 7, 90, 12, ES_AUTOHSCROLL)
        .PushButton(kSearch, "", 133, 6, 16, 14)
        .RadioButton(kLocked, ACP("鎖定"), 156, 8, 40, 10, WS_GROUP)
        .RadioButton(kUnlocked, ACP("連動"), 198, 8, 40, 10)
        .CheckBox(kShowSymbolID, ACP("顯示代碼"), 240, 8, 56, 10)
        .LText(-1, ACP("清單:"), 7, 26, 30, 8)
        .EditText(kListName, 40, 24, 90, 12, ES_READONLY)
        .PushButton(kPickList, ACP("選擇..."), 133, 23, 46, 14)
        .CheckBox(kRotate, ACP("輪播, 每"), 186, 25, 44, 10)
        .EditText(kCycleTime, 232, 23, 36, 13)
        .LText(-1, ACP("秒"), 272, 25, 12, 8)
        .LText(kFirstSeparator, "", 7, 40, 286, 8)
        .LText(-1, ACP("比較商品:"), 7, 52, 60, 8);
    // Lays the comparison edits out in two rows of three, with the search button to the right of
    // the edit. For i = 4 the column and row are both 1, so edit 1127 sits at x 104, y 82 and
    // button 1107 at x 180, y 81.
    for (int i = 0; i < 6; ++i) {
      const int x = 7 + (i % 3) * 97, y = 64 + (i / 3) * 18;
      t.EditText(kFirstOther + i, x, y, 74, 12, ES_AUTOHSCROLL).PushButton(kFirstOtherButton + i, "", x + 76, y - 1, 16, 14);
    }
    t.LText(kFirstSeparator + 1, "", 7, 98, 286, 8)
        .LText(-1, ACP("週期:"), 7, 112, 30, 8)
        .ComboBox(kFreq, 40, 110, 70, 120, list)
        .RadioButton(kFirstRange, ACP("區間:"), 7, 129, 40, 10, WS_GROUP)
        .ComboBox(kRange, 50, 127, 70, 120, list)
        .RadioButton(kFirstRange + 1, ACP("自"), 128, 129, 24, 10)
        .EditText(kHistDate, 154, 127, 52, 12)
        .PushButton(kHistButton, "", 208, 126, 16, 14)
        .LText(-1, ACP("至今"), 228, 129, 24, 8)
        .RadioButton(kFirstRange + 2, ACP("自"), 7, 146, 24, 10)
        .EditText(kStartDate, 34, 144, 52, 12)
        .PushButton(kHistButton + 1, "", 88, 143, 16, 14)
        .LText(-1, ACP("至"), 110, 146, 12, 8)
        .EditText(kEndDate, 124, 144, 52, 12)
        .PushButton(kEndButton, "", 178, 143, 16, 14)
        .LText(kFirstSeparator + 2, "", 7, 160, 286, 8)
        .LText(-1, ACP("字型大小:"), 7, 174, 40, 8)
        .ComboBox(kFontSize, 48, 172, 50, 120, list)
        .LText(-1, ACP("文字:"), 104, 174, 24, 8)
        .ComboBox(kTextFace, 128, 172, 74, 120, list)
        .LText(-1, ACP("數字:"), 208, 174, 22, 8)
        .ComboBox(kDigitFace, 232, 172, 61, 120, list)
        .LText(kFirstSeparator + 3, "", 7, 188, 286, 8)
        .LText(-1, ACP("線寬:"), 7, 202, 30, 8)
        .ComboBox(kLineWidth, 40, 200, 50, 100, list | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)
        .CheckBox(kDrawGrid, ACP("格線"), 100, 202, 44, 10)
        .CheckBox(kDrawTitle, ACP("標題列"), 148, 202, 50, 10)
        .CheckBox(kHidePrice, ACP("隱藏價格"), 202, 202, 60, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_EFFECT_GENERAL_PAGE), t) != FALSE;
  }();
  (void)registered;
}

// Drops the time of day, so that two moments on one date compare as equal.
CTime Midnight(const CTime& t) { return CTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }

// The target is emptied before the copy, so both arguments must not be the same array. Afterwards
// it has exactly the source's size, which may differ from the number of slots the page wants.
void CopyStrings(CStringArray& to, const CStringArray& from) {
  to.RemoveAll();
  for (INT_PTR i = 0; i < from.GetSize(); ++i) to.Add(from[i]);
}

// Gives an empty string both for an empty symbol and for one whose lookup fails; ResolveSymbolEdit
// takes the empty result as not found.
CString DisplayText(const CString& symbol) {
  CString text;
  if (symbol.IsEmpty() || !GetSymbolCodeNameText(symbol, &text)) text.Empty();
  return text;
}

}  // namespace

// Reads year/month/day and tells two failures apart: text of the wrong shape, and a well-shaped
// date with a part out of bounds. On the first, outOfRange is not written at all, so a caller that
// reads it must set it to 0 beforehand. Both pointers may be null, and out is written on success
// alone.
BOOL ParseEffectDate(const CString& typed, CTime* out, int* outOfRange) {
  CString text;
  for (int i = 0; i < typed.GetLength(); ++i) {
    if (typed[i] != ' ' && typed[i] != '@') text += typed[i];
  }
  const int first = text.Find('/');
  const int last = text.ReverseFind('/');
  // The shortest accepted form is 2024/1/5 with 8 characters, the longest 2024/01/05 with 10. An
  // equal first and last position means there is a single slash.
  if (text.GetLength() < 8 || text.GetLength() > 10 || first < 0 || first == last) return FALSE;
  // atoi gives 0 for text that does not start with a number, so letters in place of the year fail
  // the bounds below and count as out of range, not as a wrong shape.
  const int year = std::atoi(text.Left(first));
  const int month = std::atoi(text.Mid(first + 1, last - first - 1));
  const int day = std::atoi(text.Mid(last + 1));
  if (outOfRange) *outOfRange = 0;
  if (year < 1970 || year > 3000 || month < 1 || month > 12 || day < 1 || day > 31) {
    if (outOfRange) *outOfRange = 1;
    return FALSE;
  }
  if (out) *out = CTime(year, month, day, 0, 0, 0);
  return TRUE;
}

// Returns 0 when start lies in an earlier day, week or month than end, otherwise the id of the
// string that says why not. Two dates in the same period are refused. A frequency type outside 0
// to 5 passes unchecked.
UINT CheckEffectDateRange(int freqType, const CTime& start, const CTime& end) {
  switch (freqType) {
    case 0: case 3:
      return Midnight(start) < Midnight(end) ? 0 : 60051;
    case 1: case 4: {
      // Each date moves back to the Saturday before its Sunday-to-Saturday week.
      auto week = [](const CTime& t) { return Midnight(t) - CTimeSpan(t.GetDayOfWeek(), 0, 0, 0); };
      // GetDayOfWeek is 1 for Sunday and 7 for Saturday. Sunday 2024/01/07 goes back 1 day and
      // Saturday 2024/01/13 goes back 7, both to 2024/01/06, so this pair is refused with 60052.
      return week(start) < week(end) ? 0 : 60052;
    }
    case 2: case 5: {
      auto month = [](const CTime& t) { return CTime(t.GetYear(), t.GetMonth(), 1, 0, 0, 0); };
      // Months are compared by their first day: 2024/01/31 to 2024/02/01 passes though it is one
      // day long, while 2024/02/01 to 2024/02/28 gives 60053.
      return month(start) < month(end) ? 0 : 60053;
    }
    default:
      return 0;
  }
}

// Blanks repeated symbols in place rather than removing the entries, because an index in the array
// is also the number of an edit. The first occurrence stays, and main wins over the others. With
// main A, the entries B, A, B, C become B, empty, empty, C and the result is 2.
int RemoveDuplicateSymbols(const CString& main, CStringArray& others) {
  int removed = 0;
  for (INT_PTR i = 0; i < others.GetSize(); ++i) {
    if (others[i].IsEmpty()) continue;
    if (others[i] == main) {
      others.SetAt(i, "");
      ++removed;
      continue;
    }
    for (INT_PTR j = i + 1; j < others.GetSize(); ++j) {
      if (!others[j].IsEmpty() && others[j] == others[i]) {
        others.SetAt(j, "");
        ++removed;
      }
    }
  }
  return removed;
}

BEGIN_MESSAGE_MAP(CEffectGeneralPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1101, OnSearch)
  ON_CONTROL_RANGE(BN_CLICKED, 1103, 1108, OnSearchOther)
  ON_CONTROL_RANGE(BN_CLICKED, 1109, 1111, OnDate)
  ON_BN_CLICKED(1102, OnPickList)
  ON_CONTROL_RANGE(BN_CLICKED, 1163, 1165, OnRangeMode)
  ON_BN_CLICKED(1161, OnLock)
  ON_BN_CLICKED(1162, OnLock)
  ON_CONTROL_RANGE(BN_CLICKED, 1181, 1183, OnFlag)
  ON_CONTROL_RANGE(BN_CLICKED, 25002, 25003, OnFlag)
  ON_CONTROL_RANGE(CBN_SELCHANGE, 1242, 1247, OnComboChange)
  ON_EN_KILLFOCUS(1121, OnSymbolKillFocus)
  ON_CONTROL_RANGE(EN_KILLFOCUS, 1123, 1128, OnOtherKillFocus)
END_MESSAGE_MAP()

CEffectGeneralPage::CEffectGeneralPage() : CModePropertyPage(IDD_EFFECT_GENERAL_PAGE) {
  RegisterTemplate();
  // Creates the empty slots at once, since the handlers use SetAt, which needs an index that
  // already exists.
  for (int i = 0; i < CEffectModeData::kOthers; ++i) m_others.Add("");
}

// Null when there is no working copy or it is of another type; the methods that load, show and
// save then leave without doing anything.
CEffectModeData* CEffectGeneralPage::Data() const { return dynamic_cast<CEffectModeData*>(GetWorkingCopy()); }

// Ties the controls to their members in both directions, but the rotation period is the one value
// carried here. Symbols, dates and the other choices are moved by ResetControls and the handlers.
void CEffectGeneralPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kSearch, m_btnSearch);
  for (int i = 0; i < 6; ++i) {
    DDX_Control(pDX, kFirstOtherButton + i, m_btnOthers[i]);
    DDX_Control(pDX, kFirstOther + i, m_edOthers[i]);
  }
  for (int i = 0; i < 3; ++i) {
    DDX_Control(pDX, kHistButton + i, m_btnDates[i]);
    DDX_Control(pDX, kHistDate + i, m_edDates[i]);
    DDX_Control(pDX, kFirstRange + i, m_rdRange[i]);
  }
  DDX_Control(pDX, kPickList, m_btnList);
  DDX_Control(pDX, kSymbol, m_edSymbol);
  DDX_Control(pDX, kListName, m_edList);
  DDX_Control(pDX, kCycleTime, m_spCycleTime);
  DDX_Control(pDX, kLocked, m_rdLocked);
  DDX_Control(pDX, kUnlocked, m_rdUnlocked);
  DDX_Control(pDX, kShowSymbolID, m_chkShowSymbolID);
  DDX_Control(pDX, kRotate, m_chkRotate);
  DDX_Control(pDX, kDrawGrid, m_chkDrawGrid);
  DDX_Control(pDX, kDrawTitle, m_chkDrawTitle);
  DDX_Control(pDX, kHidePrice, m_chkHidePrice);
  DDX_Control(pDX, kFreq, m_cbFreq);
  DDX_Control(pDX, kRange, m_cbRange);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  DDX_Control(pDX, kLineWidth, m_cbLineWidth);
  DDX_SpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, m_cycleTime);
  // The period is checked only while rotation is on, so a value left in the disabled box cannot
  // make UpdateData fail. MFC wants the check directly after the exchange of the same control, so
  // that a failure puts the focus there.
  if (m_rotate) DDV_MinMaxSpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, m_cycleTime);
}

BOOL CEffectGeneralPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The separator labels serve as place holders: they stay hidden, and OnPaint passes their ids to
  // the drawing helper.
  for (int i = 0; i < 4; ++i) GetDlgItem(kFirstSeparator + i)->ShowWindow(SW_HIDE);
  auto picture = [](CGoxIconButton& b, int image) {
    b.SetBitmap(55, 16, 16, image, RGB(192, 192, 192));
    b.SetDisplayStyle(2);
  };
  picture(m_btnSearch, 2);
  for (CGoxIconButton& b : m_btnOthers) picture(b, 2);
  for (CGoxIconButton& b : m_btnDates) picture(b, 0);
  if (m_tip.Create(this)) m_tip.AddWindowTool(&m_btnSearch, SheetString(kSearchTip));
  // Must be set before ResetControls, which reaches ShowListName and looks up the list's name
  // through this pointer.
  m_listMgr = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  m_edList.SetReadOnly(TRUE);
  // Loading comes first because ResetControls shows the page's members; in the other order the
  // controls would show the values from construction.
  LoadFromWorkingCopy();
  ResetControls();
  return TRUE;
}

void CEffectGeneralPage::OnPaint() {
  CPaintDC dc(this);
  for (int i = 0; i < 4; ++i) DrawGroupSeparator(&dc, this, kFirstSeparator + i, 7);
}

void CEffectGeneralPage::Tell(const CString& text) {
  // The program's own message box, with its caption, as for the page's other messages.
  if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxText(this, text, MB_OK);
  else AfxMessageBox(text, MB_OK);
}

// Brings the array up to the full number of slots when the settings hold fewer symbols. The main
// symbol and the list are left out; ResetControls fetches those.
void CEffectGeneralPage::LoadFromWorkingCopy() {
  CEffectModeData* d = Data();
  if (!d) return;
  CopyStrings(m_others, d->m_arOthersID);
  while (m_others.GetSize() < CEffectModeData::kOthers) m_others.Add("");
  m_showSymbolID = d->m_nShowSymbolID;
  m_rotate = d->m_nRotate;
  m_lockSymbol = d->m_nLockSymbol;
  m_cycleTime = d->m_nCycleTime;
  m_fontSize = d->GetFontSize();
  m_textFace = d->GetTextFontFace();
  m_digitFace = d->GetDigitFontFace();
  m_lineWidth = d->m_nLineWidth;
  m_drawGrid = d->m_nDrawGrid;
  m_freqType = d->m_nFreqType;
  m_rangeType = d->m_nRangeType;
  m_rangeMode = d->m_nRangeMode;
  m_histDate = d->m_tmHistDate;
  m_startDate = d->m_tmStartDate;
  m_endDate = d->m_tmEndDate;
  m_drawTitle = d->m_nDrawTitle;
  m_hidePrice = d->m_nHidePrice;
  // UpdateData needs the page's window, so a load before its creation fills the members alone.
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// The fixed form of 10 characters with two slashes is one that ParseEffectDate accepts, so a shown
// date can be read back from its edit.
void CEffectGeneralPage::ShowDate(int editId, const CTime& t) {
  CString s;
  s.Format("%04d/%02d/%02d", t.GetYear(), t.GetMonth(), t.GetDay());
  SetDlgItemText(editId, s);
}

// The list type decides where the name comes from. For types 1, 2 and 6 without a list manager the
// name stays empty and the field is blanked.
void CEffectGeneralPage::ShowListName() {
  CString name;
  const int type = m_listId.GetType();
  if (type == 1 || type == 6) {
    if (m_listMgr) m_listMgr->GetGoxSymbolListName(m_listId.GetID(), name, type);
  } else if (type == 2) {
    if (m_listMgr) m_listMgr->GetGroupName(1, m_listId.GetID(), name, 1);
  } else if (CEffectModeData* d = Data()) {
    name = d->GetListID(TRUE)->ToString().Mid(2);
  }
  m_edList.SetWindowText(name);
}

// Blanks the edit first, so a slot that is empty or whose symbol has no display text does not keep
// showing an earlier symbol.
void CEffectGeneralPage::ShowOtherSymbols() {
  for (int i = 0; i < 6; ++i) {
    m_edOthers[i].SetWindowText("");
    if (i < m_others.GetSize() && !m_others[i].IsEmpty()) m_edOthers[i].SetWindowText(DisplayText(m_others[i]));
  }
}

// Fills the controls from the page's members and may run repeatedly, hence the emptied combo
// boxes. The symbol and the list are taken afresh from the working copy, so a choice of either not
// yet saved is replaced.
void CEffectGeneralPage::ResetControls() {
  CEffectModeData* d = Data();
  if (!d) return;
  CString symbol;
  if (!d->GetSymbolID(&symbol) || symbol.IsEmpty()) {
    // Without a symbol of its own the pane shows its watch list's first symbol.
    symbol.Empty();
    if (CStockMgr* mgr = CStockMgr::Get()) mgr->GetFirstSymbol(&symbol, d->GetListID(TRUE));
  }
  m_symbol = symbol;
  m_edSymbol.SetWindowText(DisplayText(m_symbol));
  ShowOtherSymbols();
  CheckButton(m_rdLocked, m_lockSymbol);
  CheckButton(m_rdUnlocked, !m_lockSymbol);
  // The limits 3 and 180 appear in DoDataExchange as well and have to be changed together.
  m_spCycleTime.SetRange(3, 180);
  m_spCycleTime.SetDP(0);
  m_spCycleTime.EnableWindow(m_rotate != 0);
  m_spCycleTime.SetValue(m_cycleTime);
  if (const CListID* list = d->GetListID(TRUE)) {
    m_listId.SetData(list->GetType(), list->GetID(), FALSE);
    ShowListName();
  }
  CheckButton(m_chkShowSymbolID, m_showSymbolID);
  CheckButton(m_chkRotate, m_rotate);
  CheckButton(m_chkDrawGrid, m_drawGrid);
  CheckButton(m_chkDrawTitle, m_drawTitle);
  CheckButton(m_chkHidePrice, m_hidePrice);
  m_cbFreq.ResetContent();
  // The combo boxes are created without CBS_SORT, so an entry's position equals its type value.
  // SetCurSel here and GetCurSel in OnComboChange both rely on that.
  for (int i = 0; i < 6; ++i) m_cbFreq.SetItemData(m_cbFreq.AddString(SheetString(kFreqNames + static_cast<UINT>(i))), i);
  m_cbFreq.SetCurSel(m_freqType);
  m_cbRange.ResetContent();
  for (int i = 0; i < 10; ++i) m_cbRange.SetItemData(m_cbRange.AddString(SheetString(kRangeNames + static_cast<UINT>(i))), i);
  m_cbRange.SetCurSel(m_rangeType);
  for (int i = 0; i < 3; ++i) CheckButton(m_rdRange[i], i == m_rangeMode);
  // OnRangeMode also enables the fields that go with the mode. A stored mode outside 0 to 2 is not
  // passed on: no radio button is checked and the fields keep their state.
  if (m_rangeMode >= 0 && m_rangeMode <= 2) OnRangeMode(static_cast<UINT>(kFirstRange + m_rangeMode));
  ShowDate(kHistDate, m_histDate);
  ShowDate(kStartDate, m_startDate);
  ShowDate(kEndDate, m_endDate);
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(m_fontSize);
  CFontMgr2* fonts = GetFontMgr();
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  // FindString matches a beginning of the entry, ignoring case. When neither the face nor the
  // fallback is listed, SetCurSel gets CB_ERR and the box shows nothing. SetCurSel sends no change
  // notification, so a fallback is merely shown: an empty stored face stays empty in the member
  // and is saved so.
  auto select = [](CComboBox& box, const CString& face, const CString& fallback) {
    int at = face.IsEmpty() ? CB_ERR : box.FindString(-1, face);
    if (at == CB_ERR) at = box.FindString(-1, fallback);
    box.SetCurSel(at);
  };
  select(m_cbTextFace, m_textFace, fonts ? fonts->GetSystemFaceName() : CString());
  select(m_cbDigitFace, m_digitFace, SheetString(kDigitFaceDefault));
  if (m_cbLineWidth.GetCount() == 0) {
    for (const char* w : {"1", "2", "3", "4", "5"}) m_cbLineWidth.AddString(w);
  }
  CClientDC dc(&m_cbLineWidth);
  CFont* old = dc.SelectObject(m_cbLineWidth.GetFont());
  // Index -1 sets the height of the closed box's own field, measured with the font the box uses.
  // The old font goes back into the device context before that is released.
  m_cbLineWidth.SetItemHeight(-1, dc.GetTextExtent("1").cy);
  dc.SelectObject(old);
  // Widths start at 1 and positions at 0: width 3 is entry 2. OnComboChange adds the 1 back.
  m_cbLineWidth.SetCurSel(m_lineWidth - 1);
  UpdateData(FALSE);
  Invalidate();
}

// Turns an edit's text into a symbol id, shows the symbol's display text and returns the id, or an
// empty string if none was found. An empty edit that loses focus is left alone, while the search
// button passes the empty text on to ResolveSymbolText. The caller stores the result.
CString CEffectGeneralPage::ResolveSymbolEdit(int editId, BOOL onKillFocus) {
  CString text;
  GetDlgItemText(editId, text);
  if (onKillFocus && text.IsEmpty()) return CString();
  // While this is set, the kill-focus handlers return at once. Without it, a focus change during
  // the search would start a second search from inside the first.
  m_busy = TRUE;
  CString id;
  if (!ResolveSymbolText(m_hWnd, text, &id)) {
    SetDlgItemText(editId, "");
    // The focus returns to the edit while m_busy is still set, so the edit that loses it through
    // this call does not start a search of its own.
    if (CWnd* edit = GetDlgItem(editId)) edit->SetFocus();
    m_busy = FALSE;
    return CString();
  }
  m_busy = FALSE;
  CString shown = DisplayText(id);
  if (shown.IsEmpty()) return CString();
  if (!onKillFocus && shown.CompareNoCase(text) == 0) {
    // The edit already shows a found symbol: the button searches afresh.
    m_busy = TRUE;
    CString again;
    const BOOL found = ResolveSymbolText(m_hWnd, CString(), &again);
    m_busy = FALSE;
    if (!found) return CString();
    shown = DisplayText(again);
    if (shown.IsEmpty()) return CString();
    id = again;
  }
  SetDlgItemText(editId, shown);
  return id;
}

// Handles Alt+X as the search for the main symbol and Enter in a symbol edit before the dialog
// sees them. Returning TRUE ends the key's handling, so Enter does not press the sheet's default
// button.
BOOL CEffectGeneralPage::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_SYSKEYDOWN && (pMsg->wParam == 'X' || pMsg->wParam == 'x') && m_btnSearch.IsWindowEnabled()) {
    ResolveSymbolEdit(kSymbol, FALSE);
    return TRUE;
  }
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
    const int id = ::GetDlgCtrlID(pMsg->hwnd);
    // The parent test limits this to the page's direct children, since a control id alone need not
    // be unique across windows.
    if (::GetParent(pMsg->hwnd) == m_hWnd && (id == kSymbol || (id >= kFirstOther && id < kFirstOther + 6))) {
      CString text;
      GetDlgItemText(id, text);
      if (text.IsEmpty()) {
        ResolveSymbolEdit(id, FALSE);
        return TRUE;
      }
      m_busy = TRUE;
      CString symbol;
      if (ResolveSymbolText(m_hWnd, text, &symbol)) {
        m_busy = FALSE;
        const CString shown = DisplayText(symbol);
        // Enter changes just the text shown. The symbol gets into m_symbol or m_others when the
        // edit later loses focus and its handler resolves the text again.
        if (!shown.IsEmpty()) SetDlgItemText(id, shown);
      } else {
        SetDlgItemText(id, "");
        GetDlgItem(id)->SetFocus();
        m_busy = FALSE;
      }
      return TRUE;
    }
  }
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

void CEffectGeneralPage::OnSearch() { m_symbol = ResolveSymbolEdit(kSymbol, FALSE); }

void CEffectGeneralPage::OnSearchOther(UINT id) {
  // Button 1105 stands for slot 2 and edit 1125. A search without a result stores an empty string
  // and so clears the slot.
  m_others.SetAt(static_cast<INT_PTR>(id) - kFirstOtherButton, ResolveSymbolEdit(static_cast<int>(id) + 20, FALSE));
}

void CEffectGeneralPage::OnSymbolKillFocus() {
  if (m_busy) return;
  const CString symbol = ResolveSymbolEdit(kSymbol, TRUE);
  // An edit left empty or not resolved keeps the previous main symbol.
  if (!symbol.IsEmpty()) m_symbol = symbol;
}

void CEffectGeneralPage::OnOtherKillFocus(UINT id) {
  if (m_busy) return;
  // Unlike the main symbol, an empty result is stored here: clearing the edit is how a comparison
  // symbol is removed.
  m_others.SetAt(static_cast<INT_PTR>(id) - kFirstOther, ResolveSymbolEdit(static_cast<int>(id), TRUE));
}

// The chosen list shows at once; the settings take it when the sheet commits.
void CEffectGeneralPage::OnPickList() {
  if (PickSymbolListInto(this, m_listId, 0, FALSE, TRUE)) ShowListName();
}

// Checks the radio buttons itself because OnDate and ResetControls call it without a click. The
// date buttons are not disabled with their edits, since pressing one is also a way to switch to
// its mode.
void CEffectGeneralPage::OnRangeMode(UINT id) {
  m_rangeMode = static_cast<int>(id) - kFirstRange;
  for (int i = 0; i < 3; ++i) CheckButton(m_rdRange[i], i == m_rangeMode);
  m_cbRange.EnableWindow(m_rangeMode == 0);
  m_edDates[0].EnableWindow(m_rangeMode == 1);
  m_edDates[1].EnableWindow(m_rangeMode == 2);
  m_edDates[2].EnableWindow(m_rangeMode == 2);
}

void CEffectGeneralPage::OnLock() { m_lockSymbol = ButtonChecked(m_rdLocked); }

void CEffectGeneralPage::OnFlag(UINT id) {
  switch (id) {
    case kShowSymbolID: m_showSymbolID = ButtonChecked(m_chkShowSymbolID); break;
    case kRotate:
      // Has to be up to date from the click on, because DoDataExchange reads it to decide whether
      // the period is checked.
      m_rotate = ButtonChecked(m_chkRotate);
      m_spCycleTime.EnableWindow(m_rotate != 0);
      break;
    case kDrawGrid: m_drawGrid = ButtonChecked(m_chkDrawGrid); break;
    case kDrawTitle: m_drawTitle = ButtonChecked(m_chkDrawTitle); break;
    case kHidePrice: m_hidePrice = ButtonChecked(m_chkHidePrice); break;
    default: break;
  }
}

void CEffectGeneralPage::OnComboChange(UINT id) {
  auto text = [](CComboBox& box) {
    CString s;
    if (box.GetCurSel() != CB_ERR) box.GetLBText(box.GetCurSel(), s);
    return s;
  };
  switch (id) {
    case kFreq: m_freqType = m_cbFreq.GetCurSel(); break;
    case kRange: m_rangeType = m_cbRange.GetCurSel(); break;
    case kFontSize: m_fontSize = m_cbFontSize.GetSelSize(); break;
    case kTextFace: m_textFace = text(m_cbTextFace); break;
    case kDigitFace: m_digitFace = text(m_cbDigitFace); break;
    case kLineWidth: m_lineWidth = m_cbLineWidth.GetCurSel() + 1; break;
    default: break;
  }
}

// On success the edit is rewritten in the full form, so 2024/1/5 becomes 2024/01/05. On failure
// neither the edit nor out is changed.
BOOL CEffectGeneralPage::ParseDateEdit(int editId, CTime* out, int* outOfRange) {
  CString text;
  GetDlgItemText(editId, text);
  CTime t;
  if (!ParseEffectDate(text, &t, outOfRange)) return FALSE;
  ShowDate(editId, t);
  *out = t;
  return TRUE;
}

BOOL CEffectGeneralPage::CheckDateRange(int freq, const CTime& start, const CTime& end) {
  const UINT why = CheckEffectDateRange(freq, start, end);
  if (why == 0) return TRUE;
  CString text;
  text.Format(SheetString(kRangeFormat), SheetString(why).GetString());
  Tell(text);
  return FALSE;
}

void CEffectGeneralPage::OnDate(UINT id) {
  if (m_busy) return;
  const int index = static_cast<int>(id) - kHistButton;
  // The mode follows the pressed button even if the date picker is then cancelled: button 1109
  // selects mode 1, the other two mode 2.
  OnRangeMode(static_cast<UINT>(index == 0 ? kFirstRange + 1 : kFirstRange + 2));
  CTime* target = index == 0 ? &m_histDate : index == 1 ? &m_startDate : &m_endDate;
  CTime picked;
  // The picker opens on the date typed in the edit if it can be read, otherwise on the one last
  // accepted.
  if (!ParseDateEdit(static_cast<int>(id) + 20, &picked, nullptr)) picked = *target;
  if (!goxSelectDate(&picked, this)) return;
  picked = Midnight(picked);
  // The new date is tested before it is stored, so a refused choice leaves the member alone. A
  // history date must lie in a period before the current one: with frequency type 0, picking today
  // is refused.
  const BOOL ok = index == 0   ? CheckDateRange(m_freqType, picked, CTime::GetCurrentTime())
                  : index == 1 ? CheckDateRange(m_freqType, picked, m_endDate)
                               : CheckDateRange(m_freqType, m_startDate, picked);
  if (!ok) return;
  *target = picked;
  ShowDate(static_cast<int>(id) + 20, picked);
}

// Checks in order the rotation period, the dates of the chosen mode and the symbols, and stops at
// the first failure. Dates of the modes not chosen are not read, so unreadable text there does not
// hold the page.
BOOL CEffectGeneralPage::OnApply() {
  if (!UpdateData(TRUE)) return FALSE;
  auto date = [this](int editId, CTime* out) {
    int outOfRange = 0;
    if (ParseDateEdit(editId, out, &outOfRange)) return true;
    if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, outOfRange ? kDateOutOfRange : kBadDate, MB_OK);
    GetDlgItem(editId)->SetFocus();
    return false;
  };
  if (m_rangeMode == 1) {
    if (!date(kHistDate, &m_histDate)) return FALSE;
    if (!CheckDateRange(m_freqType, m_histDate, CTime::GetCurrentTime())) {
      // Opens the date picker straight away for a better date. The apply still fails, so the user
      // has to confirm again whatever was picked.
      OnDate(kHistButton);
      return FALSE;
    }
  } else if (m_rangeMode == 2) {
    if (!date(kStartDate, &m_startDate) || !date(kEndDate, &m_endDate)) return FALSE;
    if (!CheckDateRange(m_freqType, m_startDate, m_endDate)) return FALSE;
  }
  if (RemoveDuplicateSymbols(m_symbol, m_others) > 0) {
    if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, kDuplicates, MB_OK);
    ShowOtherSymbols();
    // The repeated symbols are already gone, yet the user gets to see the changed edits first; the
    // next attempt passes this step.
    return FALSE;
  }
  OnOK();
  return TRUE;
}

// Never refuses: the checks that can hold the page are in OnApply.
BOOL CEffectGeneralPage::Commit() {
  SaveToWorkingCopy();
  return TRUE;
}

void CEffectGeneralPage::SaveToWorkingCopy() {
  CEffectModeData* d = Data();
  if (!d) return;
  UpdateData(TRUE);
  d->SetSymbolID(m_symbol, TRUE, FALSE);
  // A save that did not pass the page's own check still keeps no symbol twice: it says so and
  // goes on.
  if (RemoveDuplicateSymbols(m_symbol, m_others) > 0) {
    if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, kDuplicates, MB_OK);
    ShowOtherSymbols();
  }
  CopyStrings(d->m_arOthersID, m_others);
  d->m_nShowSymbolID = m_showSymbolID;
  d->m_nRotate = m_rotate;
  d->m_nLockSymbol = m_lockSymbol;
  // With rotation off the period was not checked, so the settings keep the one they had.
  if (m_rotate) d->m_nCycleTime = m_cycleTime;
  d->SetFontSize(m_fontSize);
  d->SetTextFontFace(m_textFace);
  d->SetDigitFontFace(m_digitFace);
  d->m_nLineWidth = m_lineWidth;
  d->m_nDrawGrid = m_drawGrid;
  d->m_nFreqType = m_freqType;
  d->m_nRangeType = m_rangeType;
  d->m_nRangeMode = m_rangeMode;
  d->m_tmHistDate = m_histDate;
  d->m_tmStartDate = m_startDate;
  d->m_tmEndDate = m_endDate;
  d->SetListID(&m_listId);
  d->m_nDrawTitle = m_drawTitle;
  d->m_nHidePrice = m_hidePrice;
}

CEffectModePropertySheet::CEffectModePropertySheet(CWnd* pPane) : TModePropertySheet(kKind, pPane, 16, {}) {
  // AddPage keeps the page's address, not a copy, so the page has to live as long as the sheet; as
  // a member it does.
  AddPage(&m_pageGeneral);
}

CEffectModePropertySheet::~CEffectModePropertySheet() = default;

