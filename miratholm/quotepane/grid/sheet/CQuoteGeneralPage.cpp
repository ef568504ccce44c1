/*
 * Binds a dialog page to the quote settings held in the sheet's working copy. Construction
 * registers the layout, OnInitDialog prepares the buttons, ResetControls copies the settings into
 * the controls, and the handlers and Commit carry them back. Title sets, symbol lists and the
 * installed dialogs are looked up afresh at each use and may be null, so the methods test them
 * before acting. The title combo is tied to the title manager by index: row i stands for the
 * manager's title i, and the code that reads the selection depends on that.
 */
#include "miratholm/quotepane/grid/sheet/CQuoteGeneralPage.h"

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The message map below repeats some of these numbers as literals, so a changed id has to be
// changed there as well.
enum : int {
  kListButton = 1101, kNewTitle = 1102, kEditTitle = 1103, kEditList = 1104, kListName = 1121, kCycleTime = 1122,
  kFieldNames = 1123, kRow = 1124, kColumn = 1125, kSeparator1 = 1146, kSeparator2 = 1147, kAllSort = 1161,
  kPartialSort = 1162, kLockSymbol = 1181, kShowTitle = 1182, kShowHeader = 1183, kUpDown = 1184, kCycle = 1185,
  kSuttle = 1186, kCursor = 1187, kLockGroup = 1188, kShowSubTitle = 1189, kBkCue = 1190, kTitle = 1242,
  kTextFace = 1243, kFontSize = 1245, kDigitFace = 1246,
};

// The page's layout, registered once under its resource number.
void RegisterTemplate() {
  // The initializer of a function-local static runs once, so later pages reuse the first
  // registration.
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 214, ACP("一般"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    // Positions and sizes are dialog units, which scale with the font named here; another font
    // resizes the whole page.
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("欄位組合:"), 7, 9, 44, 8)
        .ComboBox(kTitle, 52, 7, 160, 120, list)
        .PushButton(kNewTitle, "", 216, 6, 16, 14)
        .PushButton(kEditTitle, "", 234, 6, 16, 14)
        .EditText(kFieldNames, 52, 24, 221, 26, ES_MULTILINE | ES_READONLY)
        .LText(-1, ACP("商品清單:"), 7, 57, 44, 8)
        .EditText(kListName, 52, 55, 120, 12, WS_DISABLED)
        .PushButton(kListButton, ACP("選擇..."), 176, 54, 46, 14)
        .PushButton(kEditList, ACP("編輯..."), 226, 54, 46, 14)
        .LText(kSeparator1, "", 7, 72, 266, 8)
        .LText(-1, ACP("字型大小:"), 7, 84, 44, 8)
        .ComboBox(kFontSize, 52, 82, 50, 120, list)
        .LText(-1, ACP("文字:"), 108, 84, 24, 8)
        .ComboBox(kTextFace, 132, 82, 62, 120, list)
        .LText(-1, ACP("數字:"), 198, 84, 22, 8)
        .ComboBox(kDigitFace, 220, 82, 53, 120, list)
        .LText(kSeparator2, "", 7, 99, 266, 8)
        .CheckBox(kShowTitle, ACP("顯示標題列"), 7, 110, 84, 10)
        .CheckBox(kShowSubTitle, ACP("顯示分類標題"), 7, 123, 84, 10)
        .RadioButton(kAllSort, ACP("全部排序"), 17, 136, 74, 10, WS_GROUP)
        .RadioButton(kPartialSort, ACP("分類內排序"), 17, 149, 74, 10)
        .CheckBox(kShowHeader, ACP("顯示欄位名稱"), 96, 110, 84, 10)
        .CheckBox(kUpDown, ACP("顯示漲跌符號"), 96, 123, 84, 10)
        .CheckBox(kSuttle, ACP("顯示價格標記"), 96, 136, 84, 10)
        .CheckBox(kCursor, ACP("顯示游標列"), 96, 149, 84, 10)
        .CheckBox(kLockSymbol, ACP("鎖定商品"), 186, 110, 84, 10)
        .CheckBox(kLockGroup, ACP("鎖定類股"), 186, 123, 84, 10)
        .CheckBox(kBkCue, ACP("更新時閃爍底色"), 186, 136, 88, 10)
        .CheckBox(kCycle, ACP("自動換頁, 每"), 7, 168, 64, 10)
        .EditText(kCycleTime, 72, 166, 36, 13)
        .LText(-1, ACP("秒"), 112, 168, 12, 8)
        .LText(-1, ACP("列數:"), 7, 188, 24, 8)
        .EditText(kRow, 32, 186, 36, 13)
        .LText(-1, ACP("欄數:"), 80, 188, 24, 8)
        .EditText(kColumn, 104, 186, 36, 13);
    // The number is the one the constructor hands to the base class, which is how the page and
    // this layout find each other.
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_QUOTE_GENERAL_PAGE), t) != FALSE;
  }();
  (void)registered;
}

CStockMgr* Mgr() { return CStockMgr::Get(); }

// Shared by the pages and not deleted here: whoever installs the object keeps it alive for as long
// as a page may call it.
IQuoteSheetDialogs* g_dialogs = nullptr;
IQuoteSheetDialogs* Dialogs() { return g_dialogs; }

// Null while there is no stock manager; callers treat that as having no titles.
CGoxTitleMgr* Titles() { return Mgr() ? Mgr()->GetTitleMgr() : nullptr; }

// The title id the page shows selected: the working copy's, or the default when it is unknown.
CString ShownTitleID(const CString& id) {
  // Without a manager nothing can be judged, so the id goes back unchanged.
  CStockMgr* mgr = Mgr();
  if (!mgr || mgr->IsTitleValid(id)) return id;
  CString def;
  mgr->GetDefaultTitleID(&def);
  return def;
}

}  // namespace

// The header, up/down, price mark and cursor check boxes and the two face combos have no entry
// here: a click on them changes nothing in the data until Commit reads them.
BEGIN_MESSAGE_MAP(CQuoteGeneralPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1101, OnPickList)
  ON_BN_CLICKED(1104, OnEditList)
  ON_BN_CLICKED(1102, OnNewTitle)
  ON_BN_CLICKED(1103, OnEditTitle)
  ON_CBN_SELCHANGE(1242, OnTitleChange)
  ON_CBN_SELCHANGE(1245, OnFontSizeChange)
  ON_BN_CLICKED(1185, OnCycle)
  ON_BN_CLICKED(1189, OnShowSubTitle)
  ON_BN_CLICKED(1161, OnSortKind)
  ON_BN_CLICKED(1162, OnSortKind)
  ON_BN_CLICKED(1182, OnShowTitle)
  ON_BN_CLICKED(1181, OnLockSymbol)
  ON_BN_CLICKED(1188, OnLockGroup)
  ON_BN_CLICKED(1190, OnBkCue)
END_MESSAGE_MAP()

CQuoteGeneralPage::CQuoteGeneralPage() : CModePropertyPage(IDD_QUOTE_GENERAL_PAGE) {
  // Has to happen before the page's window is created, since creation looks the layout up by
  // number.
  RegisterTemplate();
  m_btnNewTitle.SetNoFocus(FALSE);
  m_btnEditTitle.SetNoFocus(FALSE);
}

// The cast gives null when the sheet has no working copy or one of another mode, so callers must
// test the result.
CQuoteModeData* CQuoteGeneralPage::Data() const { return dynamic_cast<CQuoteModeData*>(GetWorkingCopy()); }

// Runs in both directions: towards the controls when the dialog starts, and back into the members,
// with range checks, when Commit calls UpdateData(TRUE).
void CQuoteGeneralPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kNewTitle, m_btnNewTitle);
  DDX_Control(pDX, kEditTitle, m_btnEditTitle);
  DDX_Control(pDX, kTitle, m_cbTitle);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kListName, m_edList);
  DDX_Control(pDX, kFieldNames, m_edFields);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
  DDX_Control(pDX, kShowSubTitle, m_chkShowSubTitle);
  DDX_Control(pDX, kCycle, m_chkCycle);
  DDX_Control(pDX, kAllSort, m_rdAllSort);
  DDX_Control(pDX, kPartialSort, m_rdPartialSort);
  DDX_Control(pDX, kLockSymbol, m_chkLockSymbol);
  DDX_Control(pDX, kLockGroup, m_chkLockGroup);
  DDX_Control(pDX, kEditList, m_btnEditList);
  DDX_Control(pDX, kShowHeader, m_chkShowHeader);
  DDX_Control(pDX, kUpDown, m_chkUpDown);
  DDX_Control(pDX, kSuttle, m_chkSuttle);
  DDX_Control(pDX, kBkCue, m_chkBkCue);
  DDX_Control(pDX, kCursor, m_chkCursor);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  DDX_Control(pDX, kCycleTime, m_spCycleTime);
  DDX_Control(pDX, kRow, m_spRow);
  DDX_Control(pDX, kColumn, m_spColumn);
  // The spin boxes must already be bound by the DDX_Control lines above before their values can be
  // exchanged.
  DDX_SpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, m_nCycleTime);
  // The range is enforced only while cycling is on in the working copy, which OnCycle keeps
  // current. With cycling off the box is disabled, and a number the user cannot edit must not
  // block the commit.
  CQuoteModeData* d = Data();
  if (d && d->GetCycleMode()) DDV_MinMaxSpinBox(pDX, kCycleTime, m_spCycleTime, 3, 180, 0, m_nCycleTime);
  DDX_SpinBox(pDX, kRow, m_spRow, 1, 5, 0, m_nRow);
  DDV_MinMaxSpinBox(pDX, kRow, m_spRow, 1, 5, 0, m_nRow);
  DDX_SpinBox(pDX, kColumn, m_spColumn, 1, 5, 0, m_nColumn);
  DDV_MinMaxSpinBox(pDX, kColumn, m_spColumn, 1, 5, 0, m_nColumn);
}

BOOL CQuoteGeneralPage::OnInitDialog() {
  // The members are loaded before the base call, because the base's dialog start pushes them into
  // the spin boxes. Done later, the boxes would start with the member defaults 3, 1 and 1.
  if (CQuoteModeData* d = Data()) {
    m_nRow = d->GetRow();
    m_nColumn = d->GetColumn();
    m_nCycleTime = d->GetCycleTime();
  }
  CModePropertyPage::OnInitDialog();
  // The two separators are just position markers: they stay hidden, and OnPaint draws a line where
  // each one lies.
  GetDlgItem(kSeparator1)->ShowWindow(SW_HIDE);
  GetDlgItem(kSeparator2)->ShowWindow(SW_HIDE);
  m_btnNewTitle.SetBitmap(55, 16, 16, 5, RGB(192, 192, 192));
  m_btnEditTitle.SetBitmap(55, 16, 16, 6, RGB(192, 192, 192));
  m_btnNewTitle.SetDisplayStyle(1);
  m_btnEditTitle.SetDisplayStyle(1);
  // Without the title library's editors and the symbol library's list dialogs the buttons stay
  // disabled; with them ResetControls enables what can act.
  for (int id : {kNewTitle, kEditTitle, kListButton, kEditList}) GetDlgItem(id)->EnableWindow(FALSE);
  // This is the one place that enables the new-title and list buttons, so dialogs installed after
  // the page has opened do not bring them to life.
  if (Dialogs()) {
    GetDlgItem(kNewTitle)->EnableWindow(TRUE);
    GetDlgItem(kListButton)->EnableWindow(TRUE);
    UpdateListButtons();
    UpdateEditTitle();
  }
  m_edFields.SetReadOnly(TRUE);
  return TRUE;
}

// Draws the two separator lines. A hidden window still has a rectangle, so the markers can be
// measured although they are not shown.
void CQuoteGeneralPage::OnPaint() {
  CPaintDC dc(this);
  for (int id : {kSeparator1, kSeparator2}) {
    CWnd* marker = GetDlgItem(id);
    if (!marker) continue;
    CRect r;
    marker->GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates, while the paint DC works in client coordinates.
    ScreenToClient(&r);
    // Turns a margin of 7 dialog units, the same as the layout's left margin, into pixels. With a
    // base unit 8 pixels wide this gives 7 * 8 / 4 = 14.
    CRect margin(0, 0, 7, 0);
    MapDialogRect(&margin);
    const int y = (r.top + r.bottom) / 2;
    CRect client;
    GetClientRect(&client);
    // A dark line with a light one directly below looks like an engraved groove. The width comes
    // from the client area and not from the marker, so the line reaches the right margin.
    dc.FillSolidRect(r.left, y, client.right - margin.right - r.left, 1, ::GetSysColor(COLOR_3DSHADOW));
    dc.FillSolidRect(r.left, y + 1, client.right - margin.right - r.left, 1, ::GetSysColor(COLOR_3DHILIGHT));
  }
}

// Works from the list's text form, a type digit, a comma and an id, and falls back to the default
// list's name when the stored list has no name to show.
void CQuoteGeneralPage::ShowListName() {
  CQuoteModeData* d = Data();
  CGoxSymbolListMgr* lists = Mgr() ? Mgr()->GetSymbolListMgr() : nullptr;
  if (!d || !lists) return;
  const CListID* id = d->GetListID(TRUE);
  const CString text = id->ToString();
  // "1,ABC" gives type 1 and id "ABC"; "2," gives type 2 and an empty id; an empty text counts as
  // type 0. The type must be a single digit, because the id is taken from the third character on.
  const int type = text.IsEmpty() ? 0 : text[0] - '0';
  const CString listID = text.GetLength() > 2 ? text.Mid(2) : CString();
  // Gives an empty name when there is no default list or its record cannot be read.
  auto defaultName = [&] {
    CString name;
    GoxSymbolListInfo info{};
    const int index = lists->GetDefaultListIdx();
    if (index >= 0 && lists->GetGoxSymbolListInfo(index, &info, 1)) lists->GetGoxSymbolListName(info.szID, name, 1);
    return name;
  };
  CString name;
  switch (type) {
    case 1:
    case 6:
      // A list that has been deleted or was stored without an id shows the default list's name
      // instead of an empty box.
      if (listID.IsEmpty() || !lists->GetGoxSymbolListName(listID, name, type)) name = defaultName();
      break;
    case 2:
    case 3:
      // List types 2 and 3 are the manager's group types 1 and 3, the same pairing the group page
      // uses when it builds its entries.
      if (!lists->GetGroupName(type == 2 ? 1 : 3, listID, name, 1)) return;  // the old text stays
      break;
    default:
      name = defaultName();
      break;
  }
  m_edList.SetWindowText(name);
}

// Rebuilds the combo in the manager's order. The combo is created without a sort style, so row
// numbers and manager indexes stay equal.
bool CQuoteGeneralPage::FillTitles() {
  CQuoteModeData* d = Data();
  CGoxTitleMgr* titles = Titles();
  m_cbTitle.ResetContent();
  if (!d || !titles) return true;
  const CString current = ShownTitleID(d->GetTitleListID());
  // Stays CB_ERR, and so selects nothing, when no title carries the wanted id.
  int selected = CB_ERR;
  for (int i = 0; i < titles->GetCount(); ++i) {
    CGoxTitle* title = nullptr;
    // Leaves early with the rows added so far and without a selection.
    if (!titles->GetTitle(i, &title) || !title) return false;
    m_cbTitle.AddString(title->GetDispName());
    if (title->GetID() == current) selected = i;
    // GetTitle hands over an object that the caller has to delete, here and in the methods below.
    delete title;
  }
  m_cbTitle.SetCurSel(selected);
  return true;
}

void CQuoteGeneralPage::ShowFieldNames() {
  CGoxTitleMgr* titles = Titles();
  CGoxTitle* title = nullptr;
  const int at = m_cbTitle.GetCurSel();
  if (!titles || at == CB_ERR || !titles->GetTitle(at, &title) || !title) {
    delete title;
    m_edFields.SetWindowText("");
    return;
  }
  CClientDC dc(this);
  // Text is measured with the page's own font so that the widths fit what the edit box shows; the
  // old font must go back before the DC is released.
  CFont* old = dc.SelectObject(GetFont());
  CString text;
  // The whole text so far is measured as one run, so the limit grows with each break instead of
  // the width starting again at 0. With 350 pixels of text and a name of 40, 390 exceeds 370: the
  // name starts a new line and the limit becomes 740.
  int limit = 370;
  for (int i = 0; i < title->GetCount(); ++i) {
    GoxTitleField field{};
    char name[CGoxTitleMgr::kFieldNameBuffer] = "";
    // A field that cannot be read or has no name is left out, and the rest still appear.
    if (!title->GetTitleField(i, &field) || !title->GetFieldName(field.nField[0], name)) continue;
    if (text.IsEmpty()) {
      text = name;
    } else if (dc.GetTextExtent(text).cx + dc.GetTextExtent(name).cx > limit) {
      text += CString("\r\n") + name;
      limit += 370;
    } else {
      text += CString(" ") + name;
    }
  }
  dc.SelectObject(old);
  delete title;
  m_edFields.SetWindowText(text);
}

// Loads the page from the working copy. The order matters in places: face lists are filled before
// a face is selected, and the subtitle box gets its state before the sort buttons look at it.
void CQuoteGeneralPage::ResetControls() {
  CQuoteModeData* d = Data();
  if (!d) return;
  CFontMgr2* fonts = GetFontMgr();
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  ShowListName();
  UpdateListButtons();
  m_edList.EnableWindow(FALSE);
  // A title the manager cannot give stops the fill; the edit button then keeps its state.
  if (FillTitles()) UpdateEditTitle();
  // The bounds 1 to 5 also stand in DoDataExchange, and Commit tests against kMaxGridRows and
  // kMaxGridColumns; they have to change together.
  m_spRow.SetRange(1, 5);
  m_spRow.SetDP(0);
  m_spRow.SetUseInnerMinMax(TRUE);
  m_spRow.SetValue(d->GetRow());
  m_spColumn.SetRange(1, 5);
  m_spColumn.SetDP(0);
  m_spColumn.SetUseInnerMinMax(TRUE);
  m_spColumn.SetValue(d->GetColumn());
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  const CString systemFace = fonts ? fonts->GetSystemFaceName() : CString();
  CString digitDefault;
  digitDefault.LoadString(36022);
  // An empty stored face means the default, which is the system face for text and a string
  // resource for digits, so the combo shows the face really meant.
  SelectFaceOr(m_cbTextFace, d->GetTextFontFace().IsEmpty() ? systemFace : d->GetTextFontFace(), systemFace);
  SelectFaceOr(m_cbDigitFace, d->GetDigitFontFace().IsEmpty() ? digitDefault : d->GetDigitFontFace(), digitDefault);
  CheckButton(m_chkShowTitle, d->GetShowTitle());
  CheckButton(m_chkShowSubTitle, d->GetShowSubTitle());
  CheckButton(m_chkCycle, d->GetCycleMode());
  CheckButton(m_chkLockSymbol, d->IsSymbolLocked());
  CheckButton(m_chkLockGroup, d->IsGroupLocked());
  // Subtitles can be switched only if the data has at least one and the list is of type 0 or 1.
  if (CListID* id = d->GetListID(TRUE))
    m_chkShowSubTitle.EnableWindow(d->GetSubTitleCnt() >= 1 && (id->GetType() == 0 || id->GetType() == 1));
  // Both are cleared first, because setting one radio button from code does not clear its
  // neighbour.
  m_rdAllSort.SetCheck(BST_UNCHECKED);
  m_rdPartialSort.SetCheck(BST_UNCHECKED);
  (d->GetPartialSort() ? m_rdPartialSort : m_rdAllSort).SetCheck(BST_CHECKED);
  // Sorting within subtitles makes sense only when they are shown. With two subtitles but a list
  // of type 2, the check box is disabled and so are both sort buttons, even if the stored flag is
  // on.
  const BOOL sortKinds = m_chkShowSubTitle.IsWindowEnabled() && d->GetShowSubTitle() && d->GetSubTitleCnt() > 0;
  m_rdAllSort.EnableWindow(sortKinds);
  m_rdPartialSort.EnableWindow(sortKinds);
  m_spCycleTime.SetRange(3, 180);
  m_spCycleTime.SetDP(0);
  m_spCycleTime.SetUseInnerMinMax(TRUE);
  m_nCycleTime = d->GetCycleTime();
  m_spCycleTime.SetValue(m_nCycleTime);
  m_spCycleTime.EnableWindow(d->GetCycleMode() != 0);
  CheckButton(m_chkShowHeader, d->GetShowHeader());
  CheckButton(m_chkUpDown, d->GetShowUpDownSymbol());
  CheckButton(m_chkSuttle, d->GetShowSuttle());
  CheckButton(m_chkBkCue, d->GetBkCue());
  CheckButton(m_chkCursor, d->GetShowCursor());
  // Reads the combo's selection, so it has to come after FillTitles.
  ShowFieldNames();
}

// Stores what the click handlers have not stored yet. A failed exchange keeps the cycle time out
// and is reported to the caller, while the other settings are still written.
BOOL CQuoteGeneralPage::Commit() {
  CQuoteModeData* d = Data();
  if (!d) return TRUE;
  m_spCycleTime.GetValue(m_nCycleTime);
  const BOOL exchanged = UpdateData(TRUE);
  if (d->GetCycleMode() && exchanged) d->SetCycleTime(m_nCycleTime);
  d->SetShowHeader(m_chkShowHeader.GetCheck());
  d->SetShowUpDownSymbol(m_chkUpDown.GetCheck());
  d->SetShowSuttle(m_chkSuttle.GetCheck());
  d->SetTextFontFace(CommittedFace(m_cbTextFace, d->GetTextFontFace()));
  d->SetDigitFontFace(CommittedFace(m_cbDigitFace, d->GetDigitFontFace()));
  d->SetShowCursor(m_chkCursor.GetCheck());
  int row = d->GetRow(), column = d->GetColumn();
  // A number that cannot be read or lies out of range is replaced by the stored one: with 2 rows
  // stored, an entry of 0 leaves 2.
  if (!m_spRow.GetValue(row) || row < 1 || row > kMaxGridRows) row = d->GetRow();
  if (!m_spColumn.GetValue(column) || column < 1 || column > kMaxGridColumns) column = d->GetColumn();
  d->SetRow(row);
  d->SetColumn(column);
  return exchanged;
}

// Passing null removes the dialogs; the handlers test for that at each click.
void SetQuoteSheetDialogs(IQuoteSheetDialogs* dialogs) { g_dialogs = dialogs; }
IQuoteSheetDialogs* GetQuoteSheetDialogs() { return g_dialogs; }

// Also called directly by OnNewTitle, because selecting a combo row from code sends no change
// message.
void CQuoteGeneralPage::OnTitleChange() {
  CQuoteModeData* d = Data();
  CGoxTitleMgr* titles = Titles();
  CGoxTitle* title = nullptr;
  const int at = m_cbTitle.GetCurSel();
  if (!d || !titles || at == CB_ERR || !titles->GetTitle(at, &title) || !title) {
    delete title;
    return;
  }
  // The id is stored, not the row, so the choice survives a change in the order of titles.
  d->SetTitleListID(title->GetID());
  delete title;
  ShowFieldNames();
  UpdateEditTitle();
}

void CQuoteGeneralPage::UpdateListButtons() {
  if (!Dialogs()) return;
  CQuoteModeData* d = Data();
  // Only lists of type 1 can be edited; OnEditList applies the same test.
  m_btnEditList.EnableWindow(d && d->GetListID(TRUE)->GetType() == 1);
}

void CQuoteGeneralPage::UpdateEditTitle() {
  if (!Dialogs()) return;
  CGoxTitleMgr* titles = Titles();
  CGoxTitle* title = nullptr;
  const int at = m_cbTitle.GetCurSel();
  // The button follows what the manager can deliver: a selected row whose title cannot be fetched
  // leaves it disabled.
  const bool named = titles && at != CB_ERR && titles->GetTitle(at, &title) && title;
  delete title;
  m_btnEditTitle.EnableWindow(named);
}

void CQuoteGeneralPage::OnPickList() {
  CQuoteModeData* d = Data();
  CGoxSymbolListMgr* lists = Mgr() ? Mgr()->GetSymbolListMgr() : nullptr;
  if (!d || !lists || !Dialogs()) return;
  CListID* list = d->GetListID(TRUE);
  // The dialog works on copies, so cancelling leaves the working copy's list as it was.
  int type = list->GetType();
  CString id = list->GetID();
  if (!Dialogs()->SelectList(this, type, id)) return;
  CString text;
  // Builds the text form that ShowListName takes apart again: type 2 with id "A5" becomes "2,A5".
  text.Format("%d,%s", type, id.GetString());
  list->FromString(text);
  ShowListName();
  UpdateListButtons();
}

void CQuoteGeneralPage::OnEditList() {
  CQuoteModeData* d = Data();
  CGoxSymbolListMgr* lists = Mgr() ? Mgr()->GetSymbolListMgr() : nullptr;
  if (!d || !lists || !Mgr()->GetSymbolTableMgr() || !Dialogs()) return;
  const CListID* list = d->GetListID(TRUE);
  // Checked again at the click, since the list may have gone since the button was enabled.
  if (list->GetType() != 1 || !lists->CheckSymbolListExist(list->GetID(), 1)) return;
  // The other windows hear that a symbol list was edited.
  if (Dialogs()->EditList(this, list->GetID())) VornCall("", -1, 4, "");
}

// A new set is the manager's last, so after the refill it is the combo's last row: with 4 titles
// before, the count is 5 and row 4 is selected.
void CQuoteGeneralPage::OnNewTitle() {
  if (Dialogs() && Dialogs()->NewTitle(this)) {
    FillTitles();
    m_cbTitle.SetCurSel(m_cbTitle.GetCount() - 1);
    OnTitleChange();
    UpdateEditTitle();
  }
  ShowFieldNames();
}

void CQuoteGeneralPage::OnEditTitle() {
  CQuoteModeData* d = Data();
  CGoxTitleMgr* titles = Titles();
  if (!d || !titles || !Dialogs()) return;
  // Edits the title actually shown, which is the default one when the stored id is unknown.
  if (!Dialogs()->EditTitle(this, ShownTitleID(d->GetTitleListID()))) return;
  const int at = m_cbTitle.GetCurSel();
  CGoxTitle* title = nullptr;
  if (at == CB_ERR || !titles->GetTitle(at, &title) || !title) {
    delete title;
    return;
  }
  // The name may have changed, so the row is replaced at its old index to keep rows and manager in
  // step. Deleting the selected row drops the selection, which is why it is set again.
  m_cbTitle.DeleteString(static_cast<UINT>(at));
  m_cbTitle.InsertString(at, title->GetDispName());
  m_cbTitle.SetCurSel(at);
  delete title;
  ShowFieldNames();
}

void CQuoteGeneralPage::OnFontSizeChange() {
  if (CQuoteModeData* d = Data()) d->SetFontSize(m_cbFontSize.GetSelSize());
}

void CQuoteGeneralPage::OnCycle() {
  CQuoteModeData* d = Data();
  if (!d) return;
  const int on = m_chkCycle.GetCheck() == BST_CHECKED;
  // Written at once because DoDataExchange asks the working copy, not the check box, whether to
  // check the cycle time.
  d->SetCycleMode(on);
  m_spCycleTime.EnableWindow(on);
}

void CQuoteGeneralPage::OnShowSubTitle() {
  CQuoteModeData* d = Data();
  if (!d) return;
  const int on = m_chkShowSubTitle.GetCheck() == BST_CHECKED;
  d->SetShowSubTitle(on);
  // A click can arrive only while the box is enabled, so the list type and subtitle count tested
  // in ResetControls need no second look.
  m_rdAllSort.EnableWindow(on);
  m_rdPartialSort.EnableWindow(on);
}

void CQuoteGeneralPage::OnSortKind() {
  // Both radio buttons land here; the state of the partial one decides for the pair.
  if (CQuoteModeData* d = Data()) d->SetPartialSort(m_rdPartialSort.GetCheck() == BST_CHECKED);
}

// This flag, the two locks and the flash setting below are stored at the click, so Commit does not
// read their boxes.
void CQuoteGeneralPage::OnShowTitle() {
  if (CQuoteModeData* d = Data()) d->SetShowTitle(m_chkShowTitle.GetCheck() == BST_CHECKED);
}

void CQuoteGeneralPage::OnLockSymbol() {
  if (CQuoteModeData* d = Data()) d->SetLockSymbol(m_chkLockSymbol.GetCheck() == BST_CHECKED);
}

void CQuoteGeneralPage::OnLockGroup() {
  if (CQuoteModeData* d = Data()) d->SetLockGroup(m_chkLockGroup.GetCheck() == BST_CHECKED);
}

void CQuoteGeneralPage::OnBkCue() {
  if (CQuoteModeData* d = Data()) d->SetBkCue(m_chkBkCue.GetCheck());
}
