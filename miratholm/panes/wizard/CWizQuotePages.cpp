/*
 * Builds four wizard pages for a quote pane: the symbol list, the title set with its grid, the
 * display options, and the groups with their alerts. Data makes a round trip: LoadFromModeData
 * copies the settings into page members, OnInitDialog shows them, the control handlers change the
 * members, and SaveToModeData writes them back. Cancelled dialogs therefore leave nothing behind
 * in the settings. The message column is the exception, since its click writes to the wizard's
 * settings object directly. The dialog templates are built in code and registered from the page
 * constructors, before a page window exists.
 */
#include "miratholm/panes/wizard/CWizQuotePages.h"

#include <memory>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxTitle/CGoxTitle.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/multichart/CMultiChartModePropertySheet.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/grid/sheet/CQuoteGeneralPage.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using namespace wizpage;

// These limits serve the rows and the columns alike, in the spin boxes and again in
// SaveToModeData.
constexpr int kRowMin = 1, kRowMax = 5;

// The three accessors give NULL while there is no stock manager, so a non-null Lists() or Titles()
// also proves that Mgr() is non-null.
CStockMgr* Mgr() { return CStockMgr::Get(); }
CGoxSymbolListMgr* Lists() { return Mgr() ? Mgr()->GetSymbolListMgr() : nullptr; }
CGoxTitleMgr* Titles() { return Mgr() ? Mgr()->GetTitleMgr() : nullptr; }

// The title set at index of the title manager, owned by the caller; NULL when there is none.
std::unique_ptr<CGoxTitle> TitleAt(int index) {
  CGoxTitleMgr* titles = Titles();
  CGoxTitle* title = nullptr;
  // An index of -1, which a combo box without a selection reports, ends here as "no title", so
  // callers can pass GetCurSel() unchecked.
  if (!titles || index < 0 || !titles->GetTitle(index, &title)) {
    // A title handed out together with a failure result is freed here; when the call was never
    // made the pointer is still NULL and the delete does nothing.
    delete title;
    return nullptr;
  }
  return std::unique_ptr<CGoxTitle>(title);
}

// Gives the id back unchanged when it is valid or when there is no manager to ask; an id the
// manager rejects is replaced by the manager's default id.
CString ValidTitleID(const CString& id) {
  CStockMgr* mgr = Mgr();
  if (!mgr || mgr->IsTitleValid(id)) return id;
  CString def;
  mgr->GetDefaultTitleID(&def);
  return def;
}

// Every page constructor calls this, but the static initializer runs the building and registering
// once per process, on the first call. A page's template has to be registered by the time its
// window is created.
void RegisterTemplates() {
  static const bool registered = [] {
    DialogTemplate list(0, 0, 280, 150, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    list.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("商品清單:"), 7, 9, 44, 8)
        .EditText(CWizQuoteListPage::kListName, 52, 7, 120, 13, WS_DISABLED)
        .PushButton(CWizQuoteListPage::kPickList, ACP("選擇..."), 176, 6, 46, 14)
        .PushButton(CWizQuoteListPage::kEditList, ACP("編輯..."), 226, 6, 46, 14)
        .CheckBox(CWizQuoteListPage::kLockSymbol, ACP("鎖定商品"), 7, 30, 84, 10)
        .CheckBox(CWizQuoteListPage::kLockGroup, ACP("鎖定類股"), 7, 44, 84, 10);
    AddFrame(list);
    DialogTemplate title(0, 0, 280, 170, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    // WS_GROUP on the first sort radio button starts a new group, and the second one, without the
    // flag, belongs to it.
    title.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("欄位組合:"), 7, 9, 44, 8)
        .ComboBox(CWizQuoteTitlePage::kTitleSet, 52, 7, 160, 120, kList)
        .PushButton(CWizQuoteTitlePage::kNewTitle, "", 216, 6, 16, 14)
        .PushButton(CWizQuoteTitlePage::kEditTitle, "", 234, 6, 16, 14)
        .EditText(CWizQuoteTitlePage::kFields, 52, 24, 221, 26, ES_MULTILINE | ES_READONLY)
        .LText(-1, ACP("列數:"), 7, 60, 24, 8)
        .EditText(CWizQuoteTitlePage::kRow, 32, 58, 36, 13)
        .LText(-1, ACP("欄數:"), 80, 60, 24, 8)
        .EditText(CWizQuoteTitlePage::kColumn, 104, 58, 36, 13)
        .CheckBox(CWizQuoteTitlePage::kShowHeader, ACP("顯示欄位名稱"), 7, 80, 84, 10)
        .CheckBox(CWizQuoteTitlePage::kUpDown, ACP("顯示漲跌符號"), 7, 93, 84, 10)
        .CheckBox(CWizQuoteTitlePage::kSuttle, ACP("顯示價格標記"), 7, 106, 84, 10)
        .CheckBox(CWizQuoteTitlePage::kCursor, ACP("顯示游標列"), 7, 119, 84, 10)
        .CheckBox(CWizQuoteTitlePage::kSubTitle, ACP("顯示分類標題"), 120, 80, 84, 10)
        .RadioButton(CWizQuoteTitlePage::kAllSort, ACP("全部排序"), 130, 93, 74, 10, WS_GROUP)
        .RadioButton(CWizQuoteTitlePage::kPartialSort, ACP("分類內排序"), 130, 106, 74, 10);
    AddFrame(title);
    DialogTemplate display(0, 0, 280, 150, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    display.Font(9, "MS Shell Dlg")
        .CheckBox(CWizQuoteDisplayPage::kShowTitle, ACP("顯示標題列"), 7, 8, 84, 10)
        .CheckBox(CWizQuoteDisplayPage::kBkCue, ACP("更新時閃爍底色"), 100, 8, 88, 10)
        .CheckBox(CWizQuoteDisplayPage::kCycle, ACP("自動換頁, 每"), 7, 26, 64, 10)
        .EditText(CWizQuoteDisplayPage::kCycleTime, 72, 24, 36, 13)
        .LText(-1, ACP("秒"), 112, 26, 12, 8);
    AddFontRow(display, 46, CWizQuoteDisplayPage::kFontSize, CWizQuoteDisplayPage::kTextFace,
               CWizQuoteDisplayPage::kDigitFace, kList);
    AddFrame(display);
    DialogTemplate alert(0, 0, 280, 330, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    const DWORD box = LBS_NOTIFY | WS_VSCROLL | WS_BORDER;
    // The owner-drawn lists also carry LBS_HASSTRINGS, so the list box itself keeps the item
    // texts; without it an owner-drawn list box stores only item data.
    alert.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("可選類股:"), 7, 7, 100, 8)
        .ListBox(1202, 7, 18, 110, 150, box)
        .PushButton(1103, ACP("加入 >>"), 122, 50, 36, 14)
        .PushButton(1104, ACP("<< 移除"), 122, 70, 36, 14)
        .LText(-1, ACP("已選類股 (勾選者顯示):"), 163, 7, 110, 8)
        .ListBox(1203, 163, 18, 110, 150, box | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(1101, "", 237, 172, 16, 14)
        .PushButton(1102, "", 257, 172, 16, 14)
        .CheckBox(CWizQuoteAlertPage::kMessageField, ACP("顯示訊息欄"), 7, 176, 100, 10)
        .CheckBox(1181, ACP("台股單筆成交量大於"), 7, 194, 104, 10)
        .EditText(1121, 114, 192, 50, 13)
        .LText(-1, ACP("張"), 168, 194, 12, 8)
        .LText(-1, ACP("警示:"), 7, 214, 30, 8)
        .ComboBox(CWizQuoteAlertPage::kAlertGroup, 38, 212, 90, 100, kList)
        .ComboBox(CWizQuoteAlertPage::kAlertSubGroup, 134, 212, 90, 100, kList)
        .ListBox(1204, 7, 230, 110, 78, box | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS)
        .PushButton(1107, ACP("加入 >>"), 122, 250, 36, 14)
        .PushButton(1108, ACP("<< 移除"), 122, 270, 36, 14)
        .ListBox(1205, 163, 230, 110, 78, box | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(1105, "", 237, 312, 16, 14)
        .PushButton(1106, "", 257, 312, 16, 14);
    AddFrame(alert);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizQuoteListPage::kTemplate), list) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizQuoteTitlePage::kTemplate), title) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizQuoteDisplayPage::kTemplate), display) &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizQuoteAlertPage::kTemplate), alert);
  }();
  (void)registered;
}

}  // namespace

// ---- Symbol list ----

BEGIN_MESSAGE_MAP(CWizQuoteListPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizQuoteListPage::kPickList, OnChooseList)
  ON_BN_CLICKED(CWizQuoteListPage::kEditList, OnEditGroupList)
  ON_BN_CLICKED(CWizQuoteListPage::kLockSymbol, OnLockSymbol)
  ON_BN_CLICKED(CWizQuoteListPage::kLockGroup, OnLockGroup)
END_MESSAGE_MAP()

CWizQuoteListPage::CWizQuoteListPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

// Settings of another type are ignored and the members keep their values; the other pages' load
// and save methods begin with the same test.
void CWizQuoteListPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CQuoteModeData*>(data);
  if (!d) return;
  // The type is the text form's first digit, the id what follows its comma.
  const CString text = d->GetListID(TRUE)->ToString();
  // For example "1,AB" gives type 1 and id "AB", while "0," has length 2 and gives type 0 with an
  // empty id. Only one digit is read, so this form holds types 0 to 9.
  m_nListType = text.IsEmpty() ? 0 : text[0] - '0';
  m_strListID = text.GetLength() > 2 ? text.Mid(2) : CString();
  m_nLockSymbol = d->IsSymbolLocked();
  m_byLockGroup = d->IsGroupLocked() ? 1 : 0;
}

void CWizQuoteListPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CQuoteModeData*>(data);
  if (!d) return;
  CString text;
  // Writes the form that LoadFromModeData reads: type 1 with id "AB" becomes "1,AB". The list id
  // object inside the settings is changed in place through its pointer.
  text.Format("%d,%s", m_nListType, m_strListID.GetString());
  d->GetListID(TRUE)->FromString(text);
  d->SetLockSymbol(m_nLockSymbol);
  d->SetLockGroup(m_byLockGroup);
}

void CWizQuoteListPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kListName, m_edList);
  DDX_Control(pDX, kEditList, m_btnEditList);
  DDX_Control(pDX, kLockSymbol, m_chkLockSymbol);
  DDX_Control(pDX, kLockGroup, m_chkLockGroup);
}

// The base class comes first because its initial data exchange binds the control members through
// DoDataExchange; ResetControls returns early while they have no window.
BOOL CWizQuoteListPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  ResetControls();
  return TRUE;
}

void CWizQuoteListPage::OnPaint() {
  // The paint DC has to be created even if little is drawn: it validates the update region, and
  // without that Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

// Shows the members in the controls. The window test makes a call before the page is created
// harmless. The name box stays disabled because the list is changed only through the choose
// button.
void CWizQuoteListPage::ResetControls() {
  if (!m_edList.GetSafeHwnd()) return;
  m_edList.EnableWindow(FALSE);
  ShowListName(m_nListType, m_strListID);
  // Only a type 1 list can be edited; OnChooseList applies the same rule after a new choice, and
  // OnEditGroupList tests the type again.
  m_btnEditList.EnableWindow(m_nListType == 1);
  CheckButton(m_chkLockSymbol, m_nLockSymbol);
  CheckButton(m_chkLockGroup, m_byLockGroup);
}

void CWizQuoteListPage::ShowListName(int type, const CString& id) {
  // The multi-chart list page names its list by the same rule.
  CString name;
  // When no name is found for the type and id, the box keeps the text it had.
  if (MultiChartListName(Lists(), type, id, name)) m_edList.SetWindowText(name);
}

void CWizQuoteListPage::OnChooseList() {
  IQuoteSheetDialogs* dialogs = GetQuoteSheetDialogs();
  if (!Lists() || !dialogs) return;
  // The dialog works on copies, so when SelectList returns false the page still holds the former
  // type and id as a matching pair.
  int type = m_nListType;
  CString id = m_strListID;
  if (!dialogs->SelectList(this, type, id)) return;
  m_nListType = type;
  m_strListID = id;
  ShowListName(type, id);
  m_btnEditList.EnableWindow(type == 1);
}

void CWizQuoteListPage::OnEditGroupList() {
  IQuoteSheetDialogs* dialogs = GetQuoteSheetDialogs();
  CGoxSymbolListMgr* lists = Lists();
  // Mgr() can be dereferenced without its own test because lists comes from it and was found
  // non-null just before.
  if (!lists || !Mgr()->GetSymbolTableMgr() || !dialogs || m_nListType != 1) return;
  // The id may name a list that is no longer there, so its existence is checked before the editor
  // opens.
  if (lists->CheckSymbolListExist(m_strListID, 1)) dialogs->EditList(this, m_strListID);
}

void CWizQuoteListPage::OnLockSymbol() { m_nLockSymbol = ButtonChecked(m_chkLockSymbol); }
void CWizQuoteListPage::OnLockGroup() { m_byLockGroup = m_chkLockGroup.GetCheck() == BST_CHECKED ? 1 : 0; }

// ---- Title set and grid ----

BEGIN_MESSAGE_MAP(CWizQuoteTitlePage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(CWizQuoteTitlePage::kTitleSet, OnTitleChange)
  ON_BN_CLICKED(CWizQuoteTitlePage::kNewTitle, OnNewTitle)
  ON_BN_CLICKED(CWizQuoteTitlePage::kEditTitle, OnEditTitle)
  ON_CONTROL_RANGE(BN_CLICKED, CWizQuoteTitlePage::kShowHeader, CWizQuoteTitlePage::kCursor, OnFlag)
  ON_BN_CLICKED(CWizQuoteTitlePage::kSubTitle, OnSubTitle)
  ON_BN_CLICKED(CWizQuoteTitlePage::kAllSort, OnSortKind)
  ON_BN_CLICKED(CWizQuoteTitlePage::kPartialSort, OnSortKind)
END_MESSAGE_MAP()

CWizQuoteTitlePage::CWizQuoteTitlePage() : CModePropertyPage(kTemplate, kTitle) {
  RegisterTemplates();
  m_btnNewTitle.SetNoFocus(FALSE);
  m_btnEditTitle.SetNoFocus(FALSE);
}

// NULL when the working copy is missing or is not a quote pane's; the methods that use it test for
// that.
CQuoteModeData* CWizQuoteTitlePage::SheetData() const { return dynamic_cast<CQuoteModeData*>(GetWorkingCopy()); }

void CWizQuoteTitlePage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CQuoteModeData*>(data);
  if (!d) return;
  m_strTitleID = d->GetTitleListID();
  m_nRow = d->GetRow();
  m_nColumn = d->GetColumn();
  m_nShowHeader = d->GetShowHeader();
  m_nUpDown = d->GetShowUpDownSymbol();
  m_nSuttle = d->GetShowSuttle();
  m_nCursor = d->GetShowCursor();
  m_nSubTitle = d->GetShowSubTitle();
  // Reduced to 0 or 1 because ShowPartialSortState compares with exactly these two values; another
  // non-zero number would leave both radio buttons unchecked.
  m_byPartialSort = d->GetPartialSort() ? 1 : 0;
}

// The flags and the title id come from the members, which the click handlers keep current, while
// rows and columns are read from their spin boxes at this moment.
void CWizQuoteTitlePage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CQuoteModeData*>(data);
  if (!d) return;
  d->SetTitleListID(m_strTitleID);
  d->SetShowHeader(m_nShowHeader);
  d->SetShowUpDownSymbol(m_nUpDown);
  d->SetShowSuttle(m_nSuttle);
  d->SetShowCursor(m_nCursor);
  d->SetShowSubTitle(m_nSubTitle);
  d->SetPartialSort(m_byPartialSort);
  // A value off 1..5 keeps what the settings hold.
  int row = m_nRow, column = m_nColumn;
  // A failed read becomes 0, which lies below kRowMin and so falls under the keep rule: with 3
  // rows stored, an unreadable box or a 7 leaves 3. If the page was never created there is no spin
  // box, and the loaded number is used.
  if (m_spRow.GetSafeHwnd() && !m_spRow.GetValue(row)) row = 0;
  if (m_spColumn.GetSafeHwnd() && !m_spColumn.GetValue(column)) column = 0;
  d->SetRow(row >= kRowMin && row <= kRowMax ? row : d->GetRow());
  d->SetColumn(column >= kRowMin && column <= kRowMax ? column : d->GetColumn());
}

void CWizQuoteTitlePage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kNewTitle, m_btnNewTitle);
  DDX_Control(pDX, kEditTitle, m_btnEditTitle);
  DDX_Control(pDX, kTitleSet, m_cbTitle);
  DDX_Control(pDX, kFields, m_edFields);
  DDX_Control(pDX, kShowHeader, m_chkShowHeader);
  DDX_Control(pDX, kUpDown, m_chkUpDown);
  DDX_Control(pDX, kSuttle, m_chkSuttle);
  DDX_Control(pDX, kCursor, m_chkCursor);
  DDX_Control(pDX, kSubTitle, m_chkSubTitle);
  DDX_Control(pDX, kAllSort, m_rdAllSort);
  DDX_Control(pDX, kPartialSort, m_rdPartialSort);
  // The DDV calls are what make UpdateData(TRUE) fail for a number outside 1..5, and
  // OnWizardFinish relies on that result.
  DDX_SpinBox(pDX, kRow, m_spRow, kRowMin, kRowMax, 0, m_nRow);
  DDV_MinMaxSpinBox(pDX, kRow, m_spRow, kRowMin, kRowMax, 0, m_nRow);
  DDX_SpinBox(pDX, kColumn, m_spColumn, kRowMin, kRowMax, 0, m_nColumn);
  DDV_MinMaxSpinBox(pDX, kColumn, m_spColumn, kRowMin, kRowMax, 0, m_nColumn);
}

BOOL CWizQuoteTitlePage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  m_btnNewTitle.SetBitmap(55, 16, 16, 5, RGB(192, 192, 192));
  m_btnEditTitle.SetBitmap(55, 16, 16, 6, RGB(192, 192, 192));
  m_btnNewTitle.SetDisplayStyle(16);
  m_btnEditTitle.SetDisplayStyle(16);
  m_edFields.SetReadOnly(TRUE);
  HideFrame(this);
  ResetControls();
  return TRUE;
}

BOOL CWizQuoteTitlePage::OnWizardFinish() {
  // Finished from this page, rows and columns out of range keep the wizard open.
  if (!UpdateData(TRUE)) return FALSE;
  return CModePropertyPage::OnWizardFinish();
}

void CWizQuoteTitlePage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

// The order matters. The title box is filled before ShowFieldPreview, which reads its selection,
// and ShowSubTitleState runs before ShowPartialSortState, which asks whether the subtitle check
// box is enabled.
void CWizQuoteTitlePage::ResetControls() {
  if (!m_cbTitle.GetSafeHwnd()) return;
  FillTitleCombo();
  for (CGoxSpinBox* spin : {&m_spRow, &m_spColumn}) {
    spin->SetRange(kRowMin, kRowMax);
    spin->SetDP(0);
    spin->SetUseInnerMinMax(TRUE);
  }
  m_spRow.SetValue(m_nRow);
  m_spColumn.SetValue(m_nColumn);
  CheckButton(m_chkShowHeader, m_nShowHeader);
  CheckButton(m_chkUpDown, m_nUpDown);
  CheckButton(m_chkSuttle, m_nSuttle);
  CheckButton(m_chkCursor, m_nCursor);
  ShowSubTitleState();
  ShowPartialSortState();
  ShowFieldPreview();
}

// Refills the box and settles which title is current. m_strTitleID can change here, first when its
// id is no longer valid and again when the list does not contain it. Positions in the box are
// later passed to TitleAt as manager indexes, so the titles are added in index order.
void CWizQuoteTitlePage::FillTitleCombo() {
  CGoxTitleMgr* titles = Titles();
  m_strTitleID = ValidTitleID(m_strTitleID);
  m_cbTitle.ResetContent();
  int found = CB_ERR;
  const int count = titles ? titles->GetCount() : 0;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CGoxTitle> title = TitleAt(i);
    if (!title) continue;
    m_cbTitle.AddString(title->GetDispName());
    // The first title with the id wins if several share it.
    if (found == CB_ERR && title->GetID() == m_strTitleID) found = i;
  }
  if (found != CB_ERR) {
    // Three outcomes: the current title is selected; failing that, the default title is selected
    // and its id taken over, so that the box and the member agree; failing that too, nothing is
    // selected. In the second case titles is non-null, since TitleAt would have returned NULL
    // without a manager.
    m_cbTitle.SetCurSel(found);
  } else if (std::unique_ptr<CGoxTitle> def = TitleAt(titles ? titles->GetDefaultIndex() : -1)) {
    m_strTitleID = def->GetID();
    m_cbTitle.SetCurSel(titles->GetDefaultIndex());
  } else {
    m_cbTitle.SetCurSel(-1);
  }
  UpdateEditButton();
}

void CWizQuoteTitlePage::UpdateEditButton() {
  // With no selection GetCurSel() is -1, TitleAt gives NULL, and the edit button is disabled.
  m_btnEditTitle.EnableWindow(TitleAt(m_cbTitle.GetCurSel()) != nullptr);
  m_btnNewTitle.EnableWindow(TRUE);
}

// Lists the field names of the selected title, separated by spaces and broken into lines by their
// measured width. Without a title the preview is emptied.
void CWizQuoteTitlePage::ShowFieldPreview() {
  std::unique_ptr<CGoxTitle> title = m_cbTitle.GetCurSel() == CB_ERR ? nullptr : TitleAt(m_cbTitle.GetCurSel());
  if (!title) {
    m_edFields.SetWindowText("");
    return;
  }
  CClientDC dc(this);
  // A fresh client DC holds the system font, so the dialog's font is selected to get widths that
  // match the text on the page. The old font is put back before the DC goes away.
  CFont* old = dc.SelectObject(GetFont());
  CString text;
  int limit = 370;
  for (int i = 0; i < title->GetCount(); ++i) {
    GoxTitleField field{{-1, -1, -1}};
    char name[CGoxTitleMgr::kFieldNameBuffer] = "";
    title->GetTitleField(i, &field);
    title->GetFieldName(field.nField[0], name);
    if (i == 0) {
      text = name;
    } else if (dc.GetTextExtent(text).cx + dc.GetTextExtent(name).cx > limit) {
      text += CString("\r\n") + name;
      limit += 370;
    } else {
      text += CString(" ") + name;
    }
  }
  dc.SelectObject(old);
  m_edFields.SetWindowText(text);
}

void CWizQuoteTitlePage::ShowSubTitleState() {
  CheckButton(m_chkSubTitle, m_nSubTitle);
  CQuoteModeData* d = SheetData();
  if (!d) return;
  const int type = d->GetListID(TRUE)->GetType();
  // Subtitles can be switched only when the settings have some and the list is of type 0 or 1. The
  // type is read from the wizard's working copy, not from the list page's members.
  m_chkSubTitle.EnableWindow(d->GetSubTitleCnt() > 0 && (type == 0 || type == 1));
}

// Shows the sort choice and enables it only when the subtitle box is enabled, subtitles are on and
// the settings contain some; otherwise both radio buttons are disabled but still show the stored
// choice.
void CWizQuoteTitlePage::ShowPartialSortState() {
  CheckButton(m_rdAllSort, m_byPartialSort == 0);
  CheckButton(m_rdPartialSort, m_byPartialSort == 1);
  CQuoteModeData* d = SheetData();
  const BOOL on = m_chkSubTitle.IsWindowEnabled() && m_nSubTitle && d && d->GetSubTitleCnt() > 0;
  m_rdAllSort.EnableWindow(on);
  m_rdPartialSort.EnableWindow(on);
}

void CWizQuoteTitlePage::OnTitleChange() {
  std::unique_ptr<CGoxTitle> title = TitleAt(m_cbTitle.GetCurSel());
  // Without a title at the selected position the former id stays in force.
  if (!title) return;
  m_strTitleID = title->GetID();
  UpdateEditButton();
  ShowFieldPreview();
}

void CWizQuoteTitlePage::OnNewTitle() {
  IQuoteSheetDialogs* dialogs = GetQuoteSheetDialogs();
  if (!dialogs || !dialogs->NewTitle(this)) return;
  // The refill selects the title that was current before, so the last entry, taken to be the new
  // title, is selected afterwards.
  FillTitleCombo();
  m_cbTitle.SetCurSel(m_cbTitle.GetCount() - 1);
  // Setting the selection from code sends no CBN_SELCHANGE, so the handler is called directly to
  // take over the id and refresh the button and preview.
  OnTitleChange();
}

void CWizQuoteTitlePage::OnEditTitle() {
  IQuoteSheetDialogs* dialogs = GetQuoteSheetDialogs();
  if (!dialogs || !dialogs->EditTitle(this, ValidTitleID(m_strTitleID))) return;
  const int at = m_cbTitle.GetCurSel();
  // Fetched after the dialog has closed, so that the entry gets the name as edited.
  std::unique_ptr<CGoxTitle> title = TitleAt(at);
  if (!title) return;
  // A combo box has no call to change an item's text, so the entry is deleted and inserted at the
  // same position. Deleting the selected entry also clears the selection, which is why it is set
  // again.
  m_cbTitle.DeleteString(static_cast<UINT>(at));
  m_cbTitle.InsertString(at, title->GetDispName());
  m_cbTitle.SetCurSel(at);
  UpdateEditButton();
  ShowFieldPreview();
}

// One handler serves the id range from kShowHeader to kCursor. A new check box with an id inside
// that range arrives here too and needs its own case, or its click is dropped.
void CWizQuoteTitlePage::OnFlag(UINT id) {
  auto* box = static_cast<CButton*>(GetDlgItem(static_cast<int>(id)));
  if (!box) return;
  const int on = ButtonChecked(*box);
  switch (id) {
    case kShowHeader: m_nShowHeader = on; break;
    case kUpDown: m_nUpDown = on; break;
    case kSuttle: m_nSuttle = on; break;
    case kCursor: m_nCursor = on; break;
    default: break;
  }
}

void CWizQuoteTitlePage::OnSubTitle() {
  m_nSubTitle = ButtonChecked(m_chkSubTitle);
  // A click can arrive only while the check box is enabled, so the radio buttons simply follow its
  // state here, without the tests ShowPartialSortState makes.
  m_rdAllSort.EnableWindow(m_nSubTitle);
  m_rdPartialSort.EnableWindow(m_nSubTitle);
}

void CWizQuoteTitlePage::OnSortKind() {
  // "Sort all" takes precedence, and 0 also results when neither button is checked.
  m_byPartialSort = ButtonChecked(m_rdAllSort) ? 0 : ButtonChecked(m_rdPartialSort) ? 1 : 0;
}

// ---- Display ----

BEGIN_MESSAGE_MAP(CWizQuoteDisplayPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizQuoteDisplayPage::kShowTitle, OnShowTitle)
  ON_BN_CLICKED(CWizQuoteDisplayPage::kCycle, OnCycle)
  ON_BN_CLICKED(CWizQuoteDisplayPage::kBkCue, OnBkCue)
  ON_CBN_SELCHANGE(CWizQuoteDisplayPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizQuoteDisplayPage::kTextFace, OnTextFace)
  ON_CBN_SELCHANGE(CWizQuoteDisplayPage::kDigitFace, OnDigitFace)
END_MESSAGE_MAP()

CWizQuoteDisplayPage::CWizQuoteDisplayPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

void CWizQuoteDisplayPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CQuoteModeData*>(data);
  if (!d) return;
  m_nFontSize = d->GetFontSize();
  m_strTextFace = d->GetTextFontFace();
  m_strDigitFace = d->GetDigitFontFace();
  m_nShowTitle = d->GetShowTitle();
  m_nCycle = d->GetCycleMode();
  m_nBkCue = d->GetBkCue();
  m_nCycleTime = d->GetCycleTime();
}

// Flags and fonts are written from the members; only the cycle interval is read from its control
// at this point.
void CWizQuoteDisplayPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CQuoteModeData*>(data);
  if (!d) return;
  d->SetShowTitle(m_nShowTitle);
  d->SetCycleMode(m_nCycle);
  d->SetBkCue(m_nBkCue);
  // The interval only while cycling, and only one that passes its range check.
  if (m_spCycleTime.GetSafeHwnd()) {
    int value = m_nCycleTime;
    // The typed number goes into the member first; UpdateData then runs ExchangeCycle on that
    // member.
    if (m_spCycleTime.GetValue(value)) m_nCycleTime = value;
    const BOOL exchanged = UpdateData(TRUE);
    // GetCycleMode() returns the mode written a few lines above, so the page's current choice
    // decides. With cycling off, the interval stored in the settings stays as it was.
    if (d->GetCycleMode() && exchanged) d->SetCycleTime(m_nCycleTime);
  }
  d->SetFontSize(m_nFontSize);
  d->SetTextFontFace(m_strTextFace);
  d->SetDigitFontFace(m_strDigitFace);
}

void CWizQuoteDisplayPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
  DDX_Control(pDX, kCycle, m_chkCycle);
  DDX_Control(pDX, kBkCue, m_chkBkCue);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  // The cycling flag comes from m_nCycle, which OnCycle updates, so a click on the check box
  // counts from the next exchange on.
  ExchangeCycle(pDX, kCycleTime, m_spCycleTime, m_nCycleTime, m_nCycle != 0, CycleForm::kCheckedWhileOn);
}

BOOL CWizQuoteDisplayPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  ResetControls();
  return TRUE;
}

void CWizQuoteDisplayPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

void CWizQuoteDisplayPage::ResetControls() {
  if (!m_cbTextFace.GetSafeHwnd()) return;
  // The face lists are filled before ShowFonts is given the current faces to show in them.
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  ShowFonts(m_cbFontSize, m_nFontSize, m_cbTextFace, m_strTextFace, m_cbDigitFace, m_strDigitFace);
  CheckButton(m_chkShowTitle, m_nShowTitle);
  CheckButton(m_chkCycle, m_nCycle);
  CheckButton(m_chkBkCue, m_nBkCue);
  m_spCycleTime.SetRange(kMinCycle, kMaxCycle);
  m_spCycleTime.SetDP(0);
  m_spCycleTime.SetUseInnerMinMax(TRUE);
  m_spCycleTime.SetValue(m_nCycleTime);
  // The interval can be typed only while cycling is on; OnCycle repeats this after each click.
  m_spCycleTime.EnableWindow(m_nCycle != 0);
}

// These handlers only record the choice in the members; the settings receive it in SaveToModeData.
void CWizQuoteDisplayPage::OnShowTitle() { m_nShowTitle = ButtonChecked(m_chkShowTitle); }
void CWizQuoteDisplayPage::OnBkCue() { m_nBkCue = ButtonChecked(m_chkBkCue); }
void CWizQuoteDisplayPage::OnFontSize() { m_nFontSize = m_cbFontSize.GetSelSize(); }
void CWizQuoteDisplayPage::OnTextFace() { m_strTextFace = SelectedText(m_cbTextFace); }
void CWizQuoteDisplayPage::OnDigitFace() { m_strDigitFace = SelectedText(m_cbDigitFace); }

void CWizQuoteDisplayPage::OnCycle() {
  m_nCycle = ButtonChecked(m_chkCycle);
  m_spCycleTime.EnableWindow(m_nCycle != 0);
}

// ---- Groups, condition and alerts ----

BEGIN_MESSAGE_MAP(CWizQuoteAlertPage, CQuoteGroupAlertPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizQuoteAlertPage::kMessageField, OnMessageFieldClick)
  ON_CBN_SELENDOK(CWizQuoteAlertPage::kAlertGroup, OnAlertGroup)
  ON_CBN_SELENDOK(CWizQuoteAlertPage::kAlertSubGroup, OnAlertSubGroup)
END_MESSAGE_MAP()

CWizQuoteAlertPage::CWizQuoteAlertPage() : CQuoteGroupAlertPage(kTemplate, kTitle, kAlertGroup, kAlertSubGroup) {
  RegisterTemplates();
  m_bTickByPosition = true;
}

// Copies the group and alert settings into m_work, which the page edits in place of the settings
// object. The getters return pointers that are dereferenced at once, so they must not be NULL.
void CWizQuoteAlertPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CQuoteModeData*>(data);
  if (!d) return;
  m_work.SetGroupID(*d->GetGroupID());
  m_work.SetGroupType(*d->GetGroupType());
  m_work.SetSelectedGroup(*d->GetSelectedGroup());
  m_work.SetSelectAlertID(*d->GetSelectAlertID());
  m_work.SetCheckedAlertID(*d->GetCheckedAlertID());
  m_work.SetAlertConditions(*d->GetAlertConditions());
  m_work.SetShowMessageField(d->GetShowMessageField());
}

// Returns TRUE in either case, so a rejected condition value does not make the commit fail.
BOOL CWizQuoteAlertPage::Commit() {
  // A condition value out of range keeps the groups as they were; the alerts are taken all the same.
  if (UpdateData(TRUE)) CommitGroups();
  CommitAlerts();
  return TRUE;
}

void CWizQuoteAlertPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CQuoteModeData*>(data);
  if (!d) return;
  // Conditions are taken from the controls only if the page has a window. For a page that was
  // never opened, m_work still holds the loaded values and these are written back. The message
  // column is not among them, because OnMessageFieldClick has already stored it.
  if (GetSafeHwnd()) CommitConditions();
  d->SetGroupID(*m_work.GetGroupID());
  d->SetGroupType(*m_work.GetGroupType());
  d->SetSelectedGroup(*m_work.GetSelectedGroup());
  d->SetSelectAlertID(*m_work.GetSelectAlertID());
  d->SetCheckedAlertID(*m_work.GetCheckedAlertID());
  d->SetAlertConditions(*m_work.GetAlertConditions());
}

BOOL CWizQuoteAlertPage::OnInitDialog() {
  CQuoteGroupAlertPage::OnInitDialog();
  HideFrame(this);
  return TRUE;
}

void CWizQuoteAlertPage::OnPaint() {
  CPaintDC dc(this);
  PaintDivider(dc, this);
}

void CWizQuoteAlertPage::OnMessageFieldClick() {
  // The message column goes into the wizard's settings object at once.
  const int on = ButtonChecked(m_chkMessage);
  // Both copies are set so that m_work, loaded with the earlier value, stays in step with the
  // settings object.
  m_work.SetShowMessageField(on);
  if (auto* d = dynamic_cast<CQuoteModeData*>(GetWorkingCopy())) d->SetShowMessageField(on);
}
