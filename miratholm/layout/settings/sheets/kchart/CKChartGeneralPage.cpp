/*
 * Shows the general settings of a chart's working copy on a dialog page whose template is built in
 * code. OnInitDialog attaches the controls and has ResetControls load them; after that most
 * handlers store their one setting straight away, while the rotation interval and the font faces
 * wait for Commit. A typed symbol goes through ResolveSymbol, which looks it up, completes the
 * text in the edit and stores the id. m_busy ties the symbol methods together: while it is set,
 * the edit's kill-focus handler does not start a look-up. The working copy is fetched anew through
 * Data wherever it is needed, and may be null.
 */
#include "miratholm/layout/settings/sheets/kchart/CKChartGeneralPage.h"

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/kchart/KChartPageHelpers.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

using namespace kchart_pages;

namespace {

// The message map repeats the ids of its controls as plain numbers, so a change here must be made
// there too. The separators have to stay consecutive from 1141 to 1144, because two loops count
// from kSeparator1 to kSeparator4.
enum : int {
  kSearch = 1101, kPickList = 1102, kSymbol = 1121, kListName = 1122, kCycleTime = 1123, kSeparator1 = 1141,
  kSeparator4 = 1144, kLocked = 1161, kFollows = 1162, kGrid = 1181, kRotate = 1182, kShowSymbolID = 1183,
  kHighLow = 1184, kInspect = 1185, kPageFlag = 1195, kFreq = 1242, kFontSize = 1243, kLineWidth = 1244,
  kTextFace = 1245, kDigitFace = 1246,
};
constexpr UINT kSearchTip = 43610, kNoSuchSymbol = 64340;
constexpr UINT kDigitFaceDefault = 36022;

// The static's initialiser runs on the first call only, so the template is registered once however
// many pages are made. The constructor calls this, which puts the template in place before the
// page's window is created.
void RegisterTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 172, ACP("一般"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    t.Font(9, "MS Shell Dlg");
    AddSymbolRows(t, {kSymbol, kSearch, kLocked, kFollows, kListName, kPickList, kShowSymbolID, kSeparator1})
        .LText(-1, ACP("週期:"), 7, 53, 30, 8)
        .ComboBox(kFreq, 40, 51, 90, 160, list)
        .LText(-1, ACP("線寬:"), 150, 53, 24, 8)
        .ComboBox(kLineWidth, 176, 51, 60, 100, list | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS)
        .CheckBox(kGrid, ACP("顯示格線"), 7, 70, 60, 10)
        .CheckBox(kHighLow, ACP("顯示最高最低價"), 74, 70, 80, 10)
        .CheckBox(kInspect, ACP("固定顯示查價視窗"), 160, 70, 100, 10)
        .LText(1142, "", 7, 84, 266, 8);
    AddFontRow(t, 95, kFontSize, kTextFace, kDigitFace, list)
        .LText(1143, "", 7, 112, 266, 8)
        .CheckBox(kRotate, ACP("商品輪播, 每"), 7, 126, 64, 10)
        .EditText(kCycleTime, 74, 124, 36, 13)
        .LText(-1, ACP("秒"), 114, 126, 12, 8)
        .LText(kSeparator4, "", 7, 142, 266, 8)
        .CheckBox(kPageFlag, ACP("設定指令顯示此頁"), 7, 155, 120, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_KCHART_GENERAL_PAGE), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CKChartGeneralPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1101, OnSearch)
  ON_BN_CLICKED(1102, OnPickList)
  ON_BN_CLICKED(1161, OnLock)
  ON_BN_CLICKED(1162, OnLock)
  ON_CBN_SELCHANGE(1242, OnFreq)
  ON_CBN_SELCHANGE(1243, OnFontSize)
  ON_CBN_SELCHANGE(1244, OnLineWidth)
  ON_BN_CLICKED(1181, OnGrid)
  ON_BN_CLICKED(1182, OnRotate)
  ON_BN_CLICKED(1183, OnShowSymbolID)
  ON_BN_CLICKED(1184, OnHighLow)
  ON_BN_CLICKED(1185, OnInspect)
  ON_BN_CLICKED(1195, OnPageFlag)
  ON_EN_KILLFOCUS(1121, OnSymbolKillFocus)
END_MESSAGE_MAP()

CKChartGeneralPage::CKChartGeneralPage() : CModePropertyPage(IDD_KCHART_GENERAL_PAGE) {
  RegisterTemplate();
  m_btnSearch.SetNoFocus(FALSE);
}

// Null when there is no working copy or when it is of another type, so callers test the result
// before using it.
CKChartModeData* CKChartGeneralPage::Data() const { return dynamic_cast<CKChartModeData*>(GetWorkingCopy()); }

void CKChartGeneralPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kSymbol, m_edSymbol);
  DDX_Control(pDX, kListName, m_edList);
  DDX_Control(pDX, kFreq, m_cbFreq);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kLocked, m_rdLocked);
  DDX_Control(pDX, kFollows, m_rdFollows);
  DDX_Control(pDX, kSearch, m_btnSearch);
  DDX_Control(pDX, kPickList, m_btnList);
  DDX_Control(pDX, kHighLow, m_chkHighLow);
  DDX_Control(pDX, kInspect, m_chkInspect);
  DDX_Control(pDX, kGrid, m_chkGrid);
  DDX_Control(pDX, kLineWidth, m_cbLineWidth);
  DDX_Control(pDX, kRotate, m_chkRotate);
  DDX_Control(pDX, kShowSymbolID, m_chkShowSymbolID);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  DDX_Control(pDX, kPageFlag, m_chkPage);
  DDX_SpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, m_cycleTime);
  // The test reads the stored flag and not the check box; OnRotate stores the box at once, so the
  // two agree. With rotation off, the check is skipped and an interval that has no effect cannot
  // fail it.
  CKChartModeData* d = Data();
  if (d && d->GetSymbolRotate()) DDV_MinMaxSpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, m_cycleTime);
}

BOOL CKChartGeneralPage::OnInitDialog() {
  // Loaded before the base call, which runs UpdateData(FALSE) and so carries m_cycleTime into the
  // spin box. The same call attaches the control members, so the code below that uses them has to
  // come after it.
  if (CKChartModeData* d = Data()) m_cycleTime = d->GetSymbolCycleTime();
  CPropertyPage::OnInitDialog();
  // These controls stay hidden; OnPaint passes their ids to DrawGroupSeparator. The template must
  // contain a control for each id in the range, as the pointer from GetDlgItem is used directly.
  for (int id = kSeparator1; id <= kSeparator4; ++id) GetDlgItem(id)->ShowWindow(SW_HIDE);
  if (m_tip.Create(this)) m_tip.AddWindowTool(&m_btnSearch, Str(kSearchTip));
  m_btnSearch.SetBitmap(55, 16, 16, 2, RGB(192, 192, 192));
  m_btnSearch.SetDisplayStyle(2, TRUE);
  // Without a stock manager this stays null: ShowListName then works without a looked-up name and
  // OnPickList does nothing.
  m_pLists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  ResetControls();
  return TRUE;
}

void CKChartGeneralPage::OnPaint() {
  CPaintDC dc(this);
  for (int id = kSeparator1; id <= kSeparator4; ++id) DrawGroupSeparator(&dc, this, id, 7);
}

// Shows the stored symbol or, when there is none, the first symbol of the chart's list. That
// fallback is for display, as nothing is written to the working copy here. If no code and name
// text is found, the edit keeps what it has.
void CKChartGeneralPage::ShowSymbol() {
  // Ends the busy state that a failed look-up leaves behind, so the kill-focus handler works
  // again.
  m_busy = FALSE;
  CKChartModeData* d = Data();
  if (!d) return;
  CString symbol;
  if (!d->GetSymbolID(&symbol)) symbol.Empty();
  if (symbol.IsEmpty()) {
    if (CStockMgr* mgr = CStockMgr::Get()) mgr->GetFirstSymbol(&symbol, d->GetListID(TRUE));
  }
  CString text;
  if (!symbol.IsEmpty() && GetSymbolCodeNameText(symbol, &text)) {
    m_symbolText = text;
    m_edSymbol.SetWindowText(text);
  }
  Check(m_chkShowSymbolID, d->GetShowSymbolID());
}

void CKChartGeneralPage::ShowListName() {
  m_edList.EnableWindow(FALSE);
  CKChartModeData* d = Data();
  if (!d) return;
  if (!m_pLists) {
    m_edList.SetWindowText(ShownListName("", *d->GetListID(TRUE)));
    return;
  }
  const CListID* list = d->GetListID(TRUE);
  const int type = list->GetType();
  CString name;
  BOOL ok = FALSE;
  // The type decides where the name comes from. Types 1 and 6 are looked up as symbol lists with
  // the type passed on. Types 2 and 3 are groups, and their first argument is not simply the type:
  // 2 asks with 1, 3 asks with 3. Other types show the name of the manager's default list.
  switch (type) {
    case 1:
    case 6: ok = m_pLists->GetGoxSymbolListName(list->GetID(), name, type); break;
    case 2: ok = m_pLists->GetGroupName(1, list->GetID(), name, 1); break;
    case 3: ok = m_pLists->GetGroupName(3, list->GetID(), name, 1); break;
    default: {
      GoxSymbolListInfo info{};
      if (m_pLists->GetGoxSymbolListInfo(m_pLists->GetDefaultListIdx(), &info, 1)) {
        m_pLists->GetGoxSymbolListName(info.szID, name, 1);
      }
      ok = TRUE;  // the default list's name is shown even when empty
      break;
    }
  }
  // After a failed look-up an empty name is passed, so nothing the call may have left in name is
  // shown.
  m_edList.SetWindowText(ShownListName(ok ? name : CString(), *list));
}

// Loads the controls from the working copy and can run again on an open page. The face combos are
// filled at the start because SelectFace chooses in them further down.
void CKChartGeneralPage::ResetControls() {
  CKChartModeData* d = Data();
  if (!d) return;
  FillFaces(m_cbTextFace, m_cbDigitFace);
  ShowSymbol();
  Check(m_chkRotate, d->GetSymbolRotate());
  m_spCycleTime.SetRange(3, 180);
  m_spCycleTime.SetDP(0);
  m_spCycleTime.SetValue(d->GetSymbolCycleTime());
  m_spCycleTime.EnableWindow(d->GetSymbolRotate() != 0);
  ShowListName();
  const BOOL locked = d->GetLockSymbol();
  Check(m_rdLocked, locked);
  Check(m_rdFollows, !locked);
  FillFreqCombo(m_cbFreq, d->GetFreq());
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  CFontMgr2* fonts = GetFontMgr();
  const CString systemFace = fonts ? fonts->GetSystemFaceName() : CString();
  const CString digitDefault = Str(kDigitFaceDefault);
  // An empty stored face stands for the default: the system face for text and the
  // kDigitFaceDefault string for digits. Without a font manager the system face is itself empty.
  SelectFace(m_cbTextFace, d->GetTextFontFace().IsEmpty() ? systemFace : d->GetTextFontFace(), systemFace);
  SelectFace(m_cbDigitFace, d->GetDigitFontFace().IsEmpty() ? digitDefault : d->GetDigitFontFace(), digitDefault);
  Check(m_chkGrid, d->GetShowGrid());
  // Filled once, so that another reset does not add the widths again. The height set for index -1
  // is that of the combo's selection field, measured in the combo's own font; the DC gets its old
  // font back afterwards.
  if (m_cbLineWidth.GetCount() == 0) {
    for (const char* w : {"1", "2", "3", "4", "5"}) m_cbLineWidth.AddString(w);
    CClientDC dc(&m_cbLineWidth);
    CFont* old = dc.SelectObject(m_cbLineWidth.GetFont());
    const CSize size = dc.GetTextExtent("1", 1);
    if (old) dc.SelectObject(old);
    m_cbLineWidth.SetItemHeight(-1, static_cast<UINT>(size.cy));
  }
  // Widths count from 1 and combo indexes from 0: width 3 selects index 2, and OnLineWidth adds
  // the 1 again. A width outside 1 to 5 leaves nothing selected.
  m_cbLineWidth.SetCurSel(d->GetLineWidth() - 1);
  Check(m_chkHighLow, d->GetShowHighLowPrice());
  Check(m_chkInspect, d->GetFixedShowInspectWnd());
  Check(m_chkPage, d->GetShowPan(0));
}

// Returns FALSE and stores nothing when UpdateData rejects a value. Without a working copy there
// is nothing to store, and it returns TRUE.
BOOL CKChartGeneralPage::Commit() {
  if (!UpdateData(TRUE)) return FALSE;
  CKChartModeData* d = Data();
  if (!d) return TRUE;
  int value = 0;
  // Stored only while rotation is on, so the earlier interval survives when rotation is switched
  // off.
  if (m_spCycleTime.GetValue(value) && d->GetSymbolRotate() && UpdateData(TRUE)) d->SetSymbolCycleTime(value);
  d->SetTextFontFace(CommittedFace(m_cbTextFace, d->GetTextFontFace()));
  d->SetDigitFontFace(CommittedFace(m_cbDigitFace, d->GetDigitFontFace()));
  return TRUE;
}

// On success the edit gets the completed text and the working copy the id, and the compare symbol
// is filled again if SetSymbolID returns TRUE. On failure the edit and the working copy are left
// as they were.
BOOL CKChartGeneralPage::ResolveSymbol(const CString& text) {
  // Set before the look-up because a window opened on the way takes the focus from the edit, and
  // OnSymbolKillFocus would then start a second look-up inside this one.
  m_busy = TRUE;
  CString id, shown;
  // A failure keeps the page busy: the edit's kill focus then leaves the text alone until a
  // later look-up succeeds or the controls are filled again.
  if (!ResolveSymbolAndText(this, text, &id, &shown)) {
    // A typed text that names no symbol is said so; otherwise 確定 and Return would seem to do
    // nothing while the page keeps the user on the symbol box.
    CString typed = text;
    // An empty text asks for the symbol search, so closing that without a choice brings up no
    // message.
    if (!typed.Trim().IsEmpty()) {
      if (ICommonHost* host = GetCommonHost()) host->AppMessageBoxId(this, kNoSuchSymbol, MB_ICONWARNING);
    }
    return FALSE;
  }
  m_symbolText = shown;
  m_edSymbol.SetWindowText(shown);
  if (CKChartModeData* d = Data()) {
    if (d->SetSymbolID(id, FALSE, TRUE)) d->FillCompareSymbol();
  }
  m_busy = FALSE;
  return TRUE;
}

// The symbol box's keys are handled first, because the dialog handling in the base class would
// take Return for the default button. A message used here goes no further; others pass the tool
// tip and then reach the base class.
BOOL CKChartGeneralPage::PreTranslateMessage(MSG* pMsg) {
  const auto resolve = [this](const CString& text) { return ResolveSymbol(text); };
  if (HandleSymbolBoxKeys(pMsg, m_edSymbol, m_btnSearch, resolve, [this] { OnSearch(); })) return TRUE;
  if (m_tip.GetSafeHwnd()) m_tip.RelayEvent(pMsg);
  return CModePropertyPage::PreTranslateMessage(pMsg);
}

void CKChartGeneralPage::OnSearch() { ResolveSymbol(CString()); }

// The chosen list goes into the working copy at once.
void CKChartGeneralPage::OnPickList() {
  CKChartModeData* d = Data();
  if (!d || !m_pLists) return;
  CListID* list = d->GetListID(TRUE);
  // The picker changes the working copy's list in place, so no setter follows; the name is
  // refreshed when it reports a choice.
  if (list && PickSymbolListInto(this, *list, 0, TRUE)) ShowListName();
}

// Serves both radios. Reading the locked one is enough, since ResetControls sets the other as its
// opposite.
void CKChartGeneralPage::OnLock() {
  if (CKChartModeData* d = Data()) d->SetLockSymbol(Checked(m_rdLocked));
}

void CKChartGeneralPage::OnFreq() {
  const int code = SelectedFreq(m_cbFreq);
  // A code of 0 counts as no choice and leaves the stored frequency alone.
  if (CKChartModeData* d = Data(); d && code) d->SetFreq(code);
}

void CKChartGeneralPage::OnFontSize() {
  if (CKChartModeData* d = Data()) d->SetFontSize(m_cbFontSize.GetSelSize());
}

void CKChartGeneralPage::OnLineWidth() {
  const int at = m_cbLineWidth.GetCurSel();
  if (CKChartModeData* d = Data(); d && at != CB_ERR) d->SetLineWidth(at + 1);
}

void CKChartGeneralPage::OnGrid() {
  if (CKChartModeData* d = Data()) d->SetShowGrid(Checked(m_chkGrid));
}

// The flag has to reach the working copy at once, because DoDataExchange and Commit read it there
// to decide whether the interval is checked and stored.
void CKChartGeneralPage::OnRotate() {
  if (CKChartModeData* d = Data()) d->SetSymbolRotate(Checked(m_chkRotate));
  m_spCycleTime.EnableWindow(Checked(m_chkRotate));
}

void CKChartGeneralPage::OnShowSymbolID() {
  if (CKChartModeData* d = Data()) d->SetShowSymbolID(Checked(m_chkShowSymbolID));
}

void CKChartGeneralPage::OnHighLow() {
  if (CKChartModeData* d = Data()) d->SetShowHighLowPrice(Checked(m_chkHighLow));
}

void CKChartGeneralPage::OnInspect() {
  if (CKChartModeData* d = Data()) d->SetFixedShowInspectWnd(Checked(m_chkInspect));
}

// Index 0 is the flag of this page; the main chart page uses index 1.
void CKChartGeneralPage::OnPageFlag() {
  if (CKChartModeData* d = Data()) d->SetShowPan(0, Checked(m_chkPage));
}

// Resolves the typed text when the edit loses the focus. Nothing happens while m_busy is set or
// when the focus goes to the Cancel button, so the user can cancel with a wrong text in the box.
void CKChartGeneralPage::OnSymbolKillFocus() {
  if (m_busy) return;
  CWnd* to = CWnd::GetFocus();
  if (to && to->GetDlgCtrlID() == IDCANCEL) return;
  CString text;
  m_edSymbol.GetWindowText(text);
  // An empty text is not handed to ResolveSymbol, where it would open the symbol search just
  // because the focus moved.
  if (text.IsEmpty()) {
    m_edSymbol.SetWindowText("");
    return;
  }
  if (!ResolveSymbol(text)) m_edSymbol.SetFocus();
}

// The sheet calls this before it leaves the page, and FALSE keeps the page active. The symbol is
// settled before the base class takes its turn; ShowSymbol is handed over as the means to put the
// stored symbol back.
BOOL CKChartGeneralPage::OnKillActive() {
  const auto resolve = [this](const CString& text) { return ResolveSymbol(text); };
  if (!LeaveSymbolBox(m_edSymbol, resolve, [this] { ShowSymbol(); })) return FALSE;
  return CModePropertyPage::OnKillActive();
}

void CKChartGeneralPage::OnCancel() {
  // Set before the base class closes the page, so that the edit losing the focus on the way out
  // does not start a look-up.
  m_busy = TRUE;
  CModePropertyPage::OnCancel();
}
