/*
 * Edits the general settings of a multi-chart pane in a working copy. Check boxes, line width,
 * font size and the picked list go into the copy as soon as they change, while rows, columns,
 * cycle time, faces and the marked symbol wait for Commit. ResetControls loads the controls from
 * the copy and can run again. The marked symbol is resolved by one path, ResolveBusy and
 * ResolveMark, whether it starts from a key, the search button, loss of focus, a page change or
 * Commit, with m_busy guarding against a second run.
 */
#include "miratholm/layout/settings/sheets/multichart/CMultiChartModePropertySheet.h"

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The message map repeats some of these ids as plain numbers, so a changed value must be changed
// there as well.
enum : int {
  kPickList = 1101, kSearch = 1102, kListName = 1121, kCycleTime = 1122, kRow = 1123, kCol = 1124, kMark = 1125,
  kSeparator1 = 1146, kSeparator2 = 1147, kLock = 1181, kMarkOn = 1182, kVolChart = 1183, kShowSymbolID = 1184,
  kCycle = 1185, kLineWidth = 1242, kTextFace = 1243, kDigitFace = 1244, kFontSize = 1245,
};
constexpr UINT kSearchTip = 43610;
constexpr UINT kDigitFaceDefault = 36022;
constexpr UINT kMarkMissing = 43519;
constexpr int kMode = 12;

void RegisterTemplate() {
  // The static initializer runs once per process, so constructing further pages does not register
  // the template again.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 146, ACP("一般"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("清單:"), 7, 9, 30, 8)
        .EditText(kListName, 40, 7, 110, 12, ES_READONLY)
        .PushButton(kPickList, ACP("選擇..."), 153, 6, 46, 14)
        .CheckBox(kLock, ACP("鎖定清單"), 206, 8, 66, 10)
        .LText(-1, ACP("欄數:"), 7, 26, 30, 8)
        .EditText(kCol, 40, 24, 36, 13)
        .LText(-1, ACP("列數:"), 90, 26, 24, 8)
        .EditText(kRow, 116, 24, 36, 13)
        .LText(kSeparator1, "", 7, 42, 266, 8)
        .CheckBox(kMarkOn, ACP("標示商品:"), 7, 55, 50, 10)
        .EditText(kMark, 60, 53, 110, 12, ES_AUTOHSCROLL)
        .PushButton(kSearch, "", 173, 52, 16, 14)
        .CheckBox(kVolChart, ACP("顯示分量"), 7, 72, 60, 10)
        .CheckBox(kShowSymbolID, ACP("顯示代碼"), 74, 72, 60, 10)
        .LText(-1, ACP("線寬:"), 150, 72, 24, 8)
        .ComboBox(kLineWidth, 176, 70, 60, 100, list | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)
        .LText(kSeparator2, "", 7, 88, 266, 8);
    AddFontRow(t, 99, kFontSize, kTextFace, kDigitFace, list)
        .CheckBox(kCycle, ACP("自動換頁, 每"), 7, 124, 64, 10)
        .EditText(kCycleTime, 74, 122, 36, 13)
        .LText(-1, ACP("秒"), 114, 124, 12, 8);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_MULTICHART_GENERAL_PAGE), t) != FALSE;
  }();
  (void)registered;
}

CString Str(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

// ---- Page ----

BEGIN_MESSAGE_MAP(CMultiChartGeneralPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1101, OnPickList)
  ON_BN_CLICKED(1102, OnSearch)
  ON_BN_CLICKED(1181, OnLock)
  ON_BN_CLICKED(1182, OnMark)
  ON_BN_CLICKED(1183, OnVolChart)
  ON_BN_CLICKED(1184, OnShowSymbolID)
  ON_BN_CLICKED(1185, OnCycle)
  ON_CBN_SELCHANGE(1242, OnLineWidth)
  ON_CBN_SELCHANGE(1245, OnFontSize)
  ON_EN_KILLFOCUS(1125, OnMarkKillFocus)
END_MESSAGE_MAP()

CMultiChartGeneralPage::CMultiChartGeneralPage() : CModePropertyPage(IDD_MULTICHART_GENERAL_PAGE) {
  // The page's dialog exists only as this registered template, so it has to be in place before the
  // page window is created.
  RegisterTemplate();
  m_btnSearch.SetNoFocus(FALSE);
}

CMultiChartModeData* CMultiChartGeneralPage::Data() const {
  // Gives null when there is no working copy or it is of another type; the handlers then skip the
  // write.
  return dynamic_cast<CMultiChartModeData*>(GetWorkingCopy());
}

void CMultiChartGeneralPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kPickList, m_btnList);
  DDX_Control(pDX, kSearch, m_btnSearch);
  DDX_Control(pDX, kListName, m_edList);
  DDX_Control(pDX, kMark, m_edMark);
  DDX_Control(pDX, kLock, m_chkLock);
  DDX_Control(pDX, kMarkOn, m_chkMark);
  DDX_Control(pDX, kVolChart, m_chkVolChart);
  DDX_Control(pDX, kShowSymbolID, m_chkShowSymbolID);
  DDX_Control(pDX, kCycle, m_chkCycle);
  DDX_Control(pDX, kLineWidth, m_cbLineWidth);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_SpinBox(pDX, kRow, m_spRow, 1, 5, 0, m_row);
  DDV_MinMaxSpinBox(pDX, kRow, m_spRow, 1, 5, 0, m_row);
  DDX_SpinBox(pDX, kCol, m_spCol, 1, 5, 0, m_col);
  DDV_MinMaxSpinBox(pDX, kCol, m_spCol, 1, 5, 0, m_col);
  DDX_SpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, m_cycleTime);
  CMultiChartModeData* d = Data();
  // The cycle time is checked only while cycling is on, so a value in the disabled box can't block
  // leaving the page. The mode is current here because OnCycle writes it at once.
  if (d && d->GetCycleMode()) DDV_MinMaxSpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, m_cycleTime);
}

BOOL CMultiChartGeneralPage::OnInitDialog() {
  // The members are filled before the base call because that call runs the data exchange towards
  // the controls, which would otherwise show the members' previous values.
  if (CMultiChartModeData* d = Data()) {
    m_cycleTime = d->GetCycleTime();
    m_row = d->GetRow();
    m_col = d->GetCol();
  }
  CPropertyPage::OnInitDialog();
  // The two statics stay hidden and only mark where the separators belong; OnPaint hands their ids
  // to the drawing helper, so they must remain in the template.
  GetDlgItem(kSeparator1)->ShowWindow(SW_HIDE);
  GetDlgItem(kSeparator2)->ShowWindow(SW_HIDE);
  if (m_tip.Create(this)) m_tip.AddWindowTool(&m_btnSearch, Str(kSearchTip));
  m_btnSearch.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
  m_btnSearch.SetDisplayStyle(2, TRUE);
  // This has to be set before ResetControls, which looks up the list name through it.
  m_pLists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  // The list picker is the symbol lists' own: without them there is nothing to pick.
  m_btnList.EnableWindow(m_pLists != nullptr);
  ResetControls();
  return TRUE;
}

void CMultiChartGeneralPage::OnPaint() {
  CPaintDC dc(this);
  for (int id : {kSeparator1, kSeparator2}) DrawGroupSeparator(&dc, this, id, 7);
}

// Types 1 and 6 name a symbol list, 2 and 3 a group, and any other type stands for the default
// list. FALSE comes back only without a list manager or when a group lookup fails; an unknown
// symbol list falls back to the default name instead.
BOOL MultiChartListName(CGoxSymbolListMgr* lists, int type, const CString& id, CString& name) {
  if (!lists) return FALSE;
  // If the default list's data can't be read, the name stays empty and the function still returns
  // TRUE.
  auto defaultName = [lists] {
    CString listName;
    GoxSymbolListInfo info{};
    if (lists->GetGoxSymbolListInfo(lists->GetDefaultListIdx(), &info, 1)) {
      lists->GetGoxSymbolListName(info.szID, listName, 1);
    }
    return listName;
  };
  name.Empty();
  switch (type) {
    case 1:
    case 6:
      if (id.IsEmpty() || !lists->GetGoxSymbolListName(id, name, type)) name = defaultName();
      return TRUE;
    case 2:
    case 3: return lists->GetGroupName(type == 2 ? 1 : 3, id, name, 1);
    default: name = defaultName(); return TRUE;
  }
}

void CMultiChartGeneralPage::ShowListName(int type, const CString& id) {
  CString name;
  // On failure the edit keeps the name it had.
  if (MultiChartListName(m_pLists, type, id, name)) m_edList.SetWindowText(name);
}

void CMultiChartGeneralPage::ResetControls() {
  CMultiChartModeData* d = Data();
  if (!d) return;
  // OnCancel leaves the flag set; clearing it here lets the symbol box resolve again when the page
  // is reloaded.
  m_busy = FALSE;
  CFontMgr2* fonts = GetFontMgr();
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  m_edList.EnableWindow(FALSE);
  const CString listText = d->GetListID(FALSE)->ToString();
  // The text holds the type as its first digit, one character that is skipped, and the id from the
  // third on: "1,ABC" gives type 1 and id "ABC". An empty text counts as type 0, which shows the
  // default list.
  ShowListName(listText.IsEmpty() ? 0 : listText[0] - '0', listText.GetLength() > 2 ? listText.Mid(2) : CString());
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  const CString systemFace = fonts ? fonts->GetSystemFaceName() : CString();
  const CString digitDefault = Str(kDigitFaceDefault);
  // An empty stored face means the default: the system face for text, and the face named by a
  // string resource for digits.
  SelectFaceOr(m_cbTextFace, d->GetTextFontFace().IsEmpty() ? systemFace : d->GetTextFontFace(), systemFace);
  SelectFaceOr(m_cbDigitFace, d->GetDigitFontFace().IsEmpty() ? digitDefault : d->GetDigitFontFace(), digitDefault);
  CheckButton(m_chkCycle, d->GetCycleMode());
  CheckButton(m_chkLock, d->IsSymbolLocked());
  m_spCycleTime.SetRange(3, 180);
  m_spCycleTime.SetDP(0);
  m_spCycleTime.SetUseInnerMinMax(TRUE);
  m_spCycleTime.SetValue(d->GetCycleTime());
  m_spCycleTime.EnableWindow(d->GetCycleMode() != 0);
  for (CGoxSpinBox* box : {&m_spRow, &m_spCol}) {
    // The range is set before the value is put in below, so that the box already has its limits
    // when it receives the number.
    box->SetRange(1, 5);
    box->SetDP(0);
    box->SetUseInnerMinMax(TRUE);
  }
  m_spRow.SetValue(d->GetRow());
  m_spCol.SetValue(d->GetCol());
  CheckButton(m_chkMark, d->GetMark());
  CString text;
  // A stored symbol that no longer resolves leaves the edit, m_markID and m_markText empty. The
  // working copy keeps its id, as nothing is written back here.
  if (!d->GetMarkID().IsEmpty() && GetSymbolCodeNameText(d->GetMarkID(), &text)) {
    m_markID = d->GetMarkID();
    m_markText = text;
  } else {
    m_markID.Empty();
    m_markText.Empty();
  }
  m_edMark.SetWindowText(m_markText);
  CheckButton(m_chkVolChart, d->GetVolChart());
  // ResetControls may run more than once, so the widths are added and the height measured only
  // while the box is empty.
  if (m_cbLineWidth.GetCount() == 0) {
    for (const char* w : {"1", "2", "3", "4", "5"}) m_cbLineWidth.AddString(w);
    CClientDC dc(&m_cbLineWidth);
    // The box's font is selected so that the text is measured as it will appear; the old one goes
    // back before the DC is destroyed.
    CFont* old = dc.SelectObject(m_cbLineWidth.GetFont());
    const CSize size = dc.GetTextExtent("1", 1);
    if (old) dc.SelectObject(old);
    // Index -1 sets the height of the selection field, not that of the list items.
    m_cbLineWidth.SetItemHeight(-1, static_cast<UINT>(size.cy));
  }
  // Widths 1 to 5 sit at positions 0 to 4, so width 3 selects position 2. OnLineWidth adds the 1
  // back.
  m_cbLineWidth.SetCurSel(d->GetLineWidth() - 1);
  CheckButton(m_chkShowSymbolID, d->GetShowSymbolID());
}

BOOL CMultiChartGeneralPage::Commit() {
  // A failed range check returns before anything is written to the working copy.
  if (!UpdateData(TRUE)) return FALSE;
  CMultiChartModeData* d = Data();
  if (!d) return TRUE;
  d->SetRow(m_row);
  d->SetCol(m_col);
  // With cycling off the value was not checked by the exchange, so the stored time is kept.
  if (d->GetCycleMode()) d->SetCycleTime(m_cycleTime);
  d->SetTextFontFace(CommittedFace(m_cbTextFace, d->GetTextFontFace()));
  d->SetDigitFontFace(CommittedFace(m_cbDigitFace, d->GetDigitFontFace()));
  // Without the mark the symbol is not required and the stored id stays as it is. The refusals
  // below do not take back the rows, columns and faces already written.
  if (!ButtonChecked(m_chkMark)) return TRUE;
  CString text;
  m_edMark.GetWindowText(text);
  if (text.IsEmpty()) {
    GetCommonHost()->AppMessageBoxId(this, kMarkMissing, 0);
    return FALSE;
  }
  // Resolving the text again brings m_markID in line with what the edit shows now, before the id
  // is stored.
  if (!ResolveBusy(text)) {
    m_edMark.SetFocus();
    return FALSE;
  }
  d->SetMarkID(m_markID);
  return TRUE;
}

BOOL CMultiChartGeneralPage::ResolveMark(const CString& text) {
  return ResolveSymbolBox(this, text, m_edMark, m_markID, m_markText);
}

BOOL CMultiChartGeneralPage::ResolveBusy(const CString& text) {
  // m_busy goes along with the call. OnMarkKillFocus returns at once while it is set, so focus
  // leaving the edit during a search does not start another.
  return ResolveWhileBusy(m_busy, [this](const CString& t) { return ResolveMark(t); }, text);
}

BOOL CMultiChartGeneralPage::PreTranslateMessage(MSG* pMsg) {
  const auto resolve = [this](const CString& text) { return ResolveBusy(text); };
  // The symbol box gets the message first; TRUE means it was used up and must not reach the base
  // class.
  if (PreTranslateSymbolPage(pMsg, m_edMark, m_btnSearch, resolve, [this] { OnSearch(); }, m_tip)) return TRUE;
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

// The chosen list goes into the working copy at once.
void CMultiChartGeneralPage::OnPickList() {
  CMultiChartModeData* d = Data();
  if (!d || !m_pLists) return;
  // This is the working copy's own list object, not a copy, so the pick changes the settings
  // directly and only the shown name needs refreshing.
  CListID* list = d->GetListID(FALSE);
  if (list && PickSymbolListInto(this, *list, 1, TRUE)) ShowListName(list->GetType(), list->GetID());
}

void CMultiChartGeneralPage::OnSearch() {
  CString text;
  m_edMark.GetWindowText(text);
  // The button over the symbol already shown opens the search empty.
  if (text.CompareNoCase(m_markText) == 0) text.Empty();
  ResolveBusy(text);
}

void CMultiChartGeneralPage::OnLock() {
  if (CMultiChartModeData* d = Data()) d->SetLockSymbol(ButtonChecked(m_chkLock));
}

void CMultiChartGeneralPage::OnMark() {
  // Only the flag is stored here; the symbol that belongs to it is checked and stored by Commit.
  if (CMultiChartModeData* d = Data()) d->SetMark(ButtonChecked(m_chkMark));
}

void CMultiChartGeneralPage::OnVolChart() {
  if (CMultiChartModeData* d = Data()) d->SetVolChart(ButtonChecked(m_chkVolChart));
}

void CMultiChartGeneralPage::OnShowSymbolID() {
  if (CMultiChartModeData* d = Data()) d->SetShowSymbolID(ButtonChecked(m_chkShowSymbolID));
}

void CMultiChartGeneralPage::OnCycle() {
  if (CMultiChartModeData* d = Data()) d->SetCycleMode(ButtonChecked(m_chkCycle));
  // The box follows the check box, matching the exchange, which checks the time only while the
  // mode is on.
  m_spCycleTime.EnableWindow(ButtonChecked(m_chkCycle));
}

void CMultiChartGeneralPage::OnLineWidth() {
  const int at = m_cbLineWidth.GetCurSel();
  // Without the CB_ERR test, an empty selection (-1) would be stored as width 0.
  if (CMultiChartModeData* d = Data(); d && at != CB_ERR) d->SetLineWidth(at + 1);
}

void CMultiChartGeneralPage::OnFontSize() {
  if (CMultiChartModeData* d = Data()) d->SetFontSize(m_cbFontSize.GetSelSize());
}

void CMultiChartGeneralPage::OnMarkKillFocus() {
  if (m_busy) return;
  CWnd* to = CWnd::GetFocus();
  // Moving to the Cancel button must not force the user to correct the symbol first.
  if (to && to->GetDlgCtrlID() == IDCANCEL) return;
  CString text;
  m_edMark.GetWindowText(text);
  // An empty box may be left and forgets the former symbol; Commit is where it is refused if the
  // mark is on.
  if (text.IsEmpty()) {
    m_markID.Empty();
    m_markText.Empty();
    return;
  }
  if (!ResolveBusy(text)) m_edMark.SetFocus();
}

BOOL CMultiChartGeneralPage::OnKillActive() {
  // Returning FALSE keeps this page active, so an unresolved symbol can't be left behind by
  // switching pages.
  if (!LeaveSymbolBox(m_edMark, [this](const CString& text) { return ResolveBusy(text); }, nullptr)) return FALSE;
  return CModePropertyPage::OnKillActive();
}

void CMultiChartGeneralPage::OnCancel() {
  // Set before the base call, so that focus lost while the sheet closes does not start resolving
  // the symbol.
  m_busy = TRUE;
  CModePropertyPage::OnCancel();
}

// ---- Sheet ----

CMultiChartModePropertySheet::CMultiChartModePropertySheet(CWnd* pPane)
    : TModePropertySheet(kKind, pPane, kMode, {}) {
  // The page is a member and the sheet keeps a pointer to it, so it must live as long as the
  // sheet's window.
  AddPage(&m_page);
}

CMultiChartModePropertySheet::~CMultiChartModePropertySheet() = default;

