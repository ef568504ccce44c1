/*
 * Runs the wizard page that edits how a time-and-sales pane is displayed. Most settings travel
 * through members: LoadFromModeData fills them, ResetControls shows them, the handlers change them
 * and SaveToModeData writes them back. The symbol list, the screen layout and the sort order have
 * no member; their handlers write straight into the object behind Data() and ResetControls reads
 * them from there. Both screen layouts share one dialog template with overlapping controls, and
 * ShowUIType decides which set is visible. The template has to be registered before the dialog is
 * created, so the constructor does it.
 */
#include "miratholm/panes/wizard/CWizTSPages.h"

#include <cstdlib>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

using namespace wizpage;
using P = CWizTSDisplayPage;

// The last two are bases of consecutive string ids: speed entry i reads 44002 + i for i from 0 to
// 2, and layout t reads 63854 + t.
constexpr UINT kDefaultList = 44001, kMarqueeSpeeds = 44002, kUITypeNames = 63854;
// What each screen layout shows; the other layout's controls are hidden.
constexpr int kLayout0[] = {P::kLabelColumn, P::kLabelMarquee, P::kLabelType, P::kList,     P::kPickList,
                            P::kColumn,      P::kMarquee,      P::kHeader,    P::kShowTitle, P::kUpDown,
                            P::kLock,        P::kTypeMarquee,  P::kTypeList};
// Ids in neither array, such as the layout combo and the font row, stay visible in both layouts.
// kList2 and kPickList2 occupy the same rectangles as kList and kPickList, so an id left out of
// its array would leave two controls on top of each other.
constexpr int kLayout1[] = {P::kSort0, P::kSort1, P::kFilterProd, P::kList2, P::kPickList2};

void RegisterTemplates() {
  // The static initialiser runs once, for the first page constructed; later calls only find it
  // done.
  static const bool registered = [] {
    DialogTemplate g(0, 0, 280, 180, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    g.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("顯示方式:"), 7, 9, 44, 8)
        .ComboBox(P::kUIType, 52, 7, 90, 80, kList)
        .LText(-1, ACP("商品群組:"), 7, 27, 44, 8)
        .EditText(P::kList, 52, 25, 150, 12, ES_READONLY)
        .EditText(P::kList2, 52, 25, 150, 12, ES_READONLY)
        .PushButton(P::kPickList, ACP("選擇..."), 206, 24, 46, 14)
        .PushButton(P::kPickList2, ACP("選擇..."), 206, 24, 46, 14)
        .LText(P::kSeparator1, "", 7, 44, 266, 8)
        .LText(P::kLabelType, ACP("顯示類型:"), 7, 58, 44, 8)
        .RadioButton(P::kTypeList, ACP("列表"), 52, 57, 50, 10, WS_GROUP)
        .RadioButton(P::kTypeMarquee, ACP("跑馬燈"), 106, 57, 50, 10)
        .RadioButton(P::kSort0, ACP("依時間排序"), 7, 58, 70, 10, WS_GROUP)
        .RadioButton(P::kSort1, ACP("依商品排序"), 82, 58, 70, 10)
        .LText(P::kLabelColumn, ACP("欄數:"), 7, 76, 44, 8)
        .ComboBox(P::kColumn, 52, 74, 40, 80, kList)
        .LText(P::kLabelMarquee, ACP("捲動速度:"), 106, 76, 44, 8)
        .ComboBox(P::kMarquee, 152, 74, 50, 80, kList)
        .CheckBox(P::kShowTitle, ACP("顯示標題列"), 7, 94, 70, 10)
        .CheckBox(P::kLock, ACP("鎖定商品"), 82, 94, 60, 10)
        .CheckBox(P::kHeader, ACP("顯示欄位名稱"), 146, 94, 70, 10)
        .CheckBox(P::kUpDown, ACP("顯示漲跌符號"), 7, 110, 80, 10)
        .CheckBox(P::kFilterProd, ACP("過濾商品"), 82, 94, 60, 10)
        .LText(P::kSeparator2, "", 7, 128, 266, 8);
    AddFontRow(g, 142, P::kFontSize, P::kTextFace, P::kDigitFace, kList);
    AddFrame(g);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(P::kTemplate), g) != FALSE;
  }();
  (void)registered;
}

// Null without a stock manager; ShowListName and OnChooseList both test for that.
CGoxSymbolListMgr* SymbolLists() { return g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr; }

}  // namespace

// The check box range runs from 1181 to 1185 and takes in header, title, up/down marks, lock and
// filter. A new check box outside these ids needs its own entry here, and one inside them needs a
// case in OnCheck.
BEGIN_MESSAGE_MAP(CWizTSDisplayPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizTSDisplayPage::kPickList, OnChooseList)
  ON_BN_CLICKED(CWizTSDisplayPage::kPickList2, OnChooseList)
  ON_BN_CLICKED(CWizTSDisplayPage::kTypeMarquee, OnTypeRadio)
  ON_BN_CLICKED(CWizTSDisplayPage::kTypeList, OnTypeRadio)
  ON_BN_CLICKED(CWizTSDisplayPage::kSort0, OnSort0)
  ON_BN_CLICKED(CWizTSDisplayPage::kSort1, OnSort1)
  ON_CONTROL_RANGE(BN_CLICKED, CWizTSDisplayPage::kHeader, CWizTSDisplayPage::kFilterProd, OnCheck)
  ON_CBN_SELCHANGE(CWizTSDisplayPage::kMarquee, OnMarquee)
  ON_CBN_SELCHANGE(CWizTSDisplayPage::kColumn, OnColumn)
  ON_CBN_SELCHANGE(CWizTSDisplayPage::kUIType, OnUITypeChange)
  ON_CBN_SELCHANGE(CWizTSDisplayPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizTSDisplayPage::kTextFace, OnTextFace)
  ON_CBN_SELCHANGE(CWizTSDisplayPage::kDigitFace, OnDigitFace)
END_MESSAGE_MAP()

CWizTSDisplayPage::CWizTSDisplayPage() : CModePropertyPage(kTemplate, kTitle) { RegisterTemplates(); }

// Null when the wizard has no settings object or one of another kind, so callers have to test the
// result. It is fetched anew each time and not kept.
VURModeData* CWizTSDisplayPage::Data() const { return dynamic_cast<VURModeData*>(GetWorkingCopy()); }

// Values are copied as stored, even those no control can show; settings of another kind leave the
// members as they are.
void CWizTSDisplayPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<VURModeData*>(data);
  if (!d) return;
  m_nType = d->GetType();
  m_nMarquee = d->GetMarqueeData();
  m_nColumn = d->GetColumn();
  m_nShowHeader = d->GetShowHeader();
  m_nShowUpDown = d->GetShowUpDownSymbol();
  m_nShowTitle = d->GetShowTitle();
  m_nFontSize = d->GetFontSize();
  m_strTextFace = d->GetTextFontFace();
  m_strDigitFace = d->GetDigitFontFace();
  m_nLock = d->IsSymbolLocked();
  m_nFilterProd = d->GetFilterProd();
}

// The list, the layout and the sort order are absent here because their handlers have already put
// them into the working copy.
void CWizTSDisplayPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<VURModeData*>(data);
  if (!d) return;
  d->SetType(m_nType);
  d->SetMarqueeData(m_nMarquee);
  d->SetColumn(m_nColumn);
  d->SetShowHeader(m_nShowHeader);
  d->SetShowTitle(m_nShowTitle);
  d->SetShowUpDownSymbol(m_nShowUpDown);
  d->SetFontSize(m_nFontSize);
  d->SetTextFontFace(m_strTextFace);
  d->SetDigitFontFace(m_strDigitFace);
  d->SetLockSymbol(m_nLock);
  d->SetFilterProd(m_nFilterProd);
}

// Only windows are attached here, no values are exchanged. A control's value reaches its member
// through its click or selection handler.
void CWizTSDisplayPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_edList);
  DDX_Control(pDX, kList2, m_edList2);
  DDX_Control(pDX, kTypeList, m_rdTypeList);
  DDX_Control(pDX, kTypeMarquee, m_rdTypeMarquee);
  DDX_Control(pDX, kColumn, m_cbColumn);
  DDX_Control(pDX, kMarquee, m_cbMarquee);
  DDX_Control(pDX, kHeader, m_chkHeader);
  DDX_Control(pDX, kUpDown, m_chkUpDown);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
  DDX_Control(pDX, kLock, m_chkLock);
  DDX_Control(pDX, kFilterProd, m_chkFilterProd);
  DDX_Control(pDX, kSort0, m_rdSort0);
  DDX_Control(pDX, kSort1, m_rdSort1);
  DDX_Control(pDX, kUIType, m_cbUIType);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
}

BOOL CWizTSDisplayPage::OnInitDialog() {
  // The base call comes first because it attaches the controls; ResetControls does nothing while
  // the font face combo has no window.
  CModePropertyPage::OnInitDialog();
  HideFrame(this);
  for (int id : {kSeparator1, kSeparator2}) ShowPageItem(this, id, false);
  ResetControls();
  return TRUE;
}

void CWizTSDisplayPage::OnPaint() {
  CPaintDC dc(this);
  for (int id : {kSeparator1, kSeparator2}) DrawGroupSeparator(&dc, this, id, 7);
  PaintDivider(dc, this);
}

void CWizTSDisplayPage::ResetControls() {
  VURModeData* d = Data();
  if (!d || !m_cbTextFace.GetSafeHwnd()) return;
  // The face combos need their entries before ShowFonts below can show the stored faces.
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  // A type other than 1 or 2 leaves both radios clear, and m_nType keeps it until a radio is
  // clicked.
  CheckButton(m_rdTypeList, m_nType == 1);
  CheckButton(m_rdTypeMarquee, m_nType == 2);
  ShowTypeGroups(m_nType);
  m_cbMarquee.ResetContent();
  for (UINT i = 0; i < 3; ++i) m_cbMarquee.AddString(SheetString(kMarqueeSpeeds + i));
  // Speeds are stored in steps of three: 0, 3 and 6 select entries 0, 1 and 2. A value in between
  // rounds down, so 5 shows entry 1, but the member keeps 5 until an entry is picked.
  m_cbMarquee.SetCurSel(m_nMarquee / 3);
  m_cbColumn.ResetContent();
  for (int i = 1; i <= 5; ++i) {
    CString text;
    text.Format("%d", i);
    m_cbColumn.AddString(text);
  }
  // Columns 1 to 5 select entries 0 to 4. A stored 9 shows no selection and stays 9 unless an
  // entry is picked.
  m_cbColumn.SetCurSel(m_nColumn >= 1 && m_nColumn <= 5 ? m_nColumn - 1 : CB_ERR);
  m_edList.EnableWindow(FALSE);
  // The list's text holds the type as its first digit, one character that is skipped, and the id
  // from the third character on. An empty text counts as type 0, which shows the default list.
  const CString listText = d->GetListID(TRUE)->ToString();
  ShowListName(listText.IsEmpty() ? 0 : listText[0] - '0', listText.GetLength() > 2 ? listText.Mid(2) : CString());
  CheckButton(m_chkHeader, m_nShowHeader);
  CheckButton(m_chkUpDown, m_nShowUpDown);
  CheckButton(m_chkShowTitle, m_nShowTitle);
  CheckButton(m_chkLock, m_nLock);
  ShowFonts(m_cbFontSize, m_nFontSize, m_cbTextFace, m_strTextFace, m_cbDigitFace, m_strDigitFace);
  FillUITypeCombo();
  CheckButton(m_rdSort1, d->GetSortField() != 0);
  CheckButton(m_rdSort0, d->GetSortField() == 0);
  CheckButton(m_chkFilterProd, m_nFilterProd);
}

// The list's columns, header and up/down marks are the list display's, the speed the marquee's;
// a type that is neither enables none of them.
void CWizTSDisplayPage::ShowTypeGroups(int type) {
  for (int id : {kHeader, kUpDown, kColumn}) EnablePageItem(this, id, type == 1);
  EnablePageItem(this, kMarquee, type == 2);
}

// Named lists and groups whose name the symbol lists cannot give keep the text shown.
void CWizTSDisplayPage::ShowListName(int type, const CString& id) {
  CGoxSymbolListMgr* lists = SymbolLists();
  CString name;
  // Types 1 and 6 are looked up as named lists, types 2 and 3 as groups with 1 or 3 as the group
  // argument. Type 4 shows its id as it is, and any other type shows the default list.
  if (type == 1 || type == 6 || type == 2 || type == 3) {
    const BOOL found = lists && (type == 1 || type == 6 ? lists->GetGoxSymbolListName(id, name, type)
                                                        : lists->GetGroupName(type == 2 ? 1 : 3, id, name, 1));
    if (!found) return;
  } else if (type == 4) {
    name = id;
  } else {
    name = SheetString(kDefaultList);
    const int index = lists ? lists->GetDefaultListIdx() : -1;
    GoxSymbolListInfo info{};
    CString listName;
    // The default list's own name is added only if each lookup succeeds and the name is not empty,
    // giving the form default(name). Otherwise the plain default text stays.
    if (index >= 0 && lists->GetGoxSymbolListInfo(index, &info, 1) &&
        lists->GetGoxSymbolListName(info.szID, listName, 1) && !listName.IsEmpty()) {
      CString both;
      both.Format("%s(%s)", name.GetString(), listName.GetString());
      name = both;
    }
  }
  // Each layout has its own box for the name. Both are set, so that a layout switch only has to
  // show the other box.
  m_edList.SetWindowText(name);
  m_edList2.SetWindowText(name);
}

// The chosen list goes into the settings at once.
void CWizTSDisplayPage::OnChooseList() {
  VURModeData* d = Data();
  CListID* list = d ? d->GetListID(TRUE) : nullptr;
  if (!list || !SymbolLists()) return;
  // The picker works on the settings' own list object, so a choice needs no later write. The name
  // changes only when the picker reports a choice.
  if (PickSymbolListInto(this, *list, 0, TRUE)) ShowListName(list->GetType(), list->GetID());
}

void CWizTSDisplayPage::OnTypeRadio() {
  if (ButtonChecked(m_rdTypeMarquee)) {
    m_nType = 2;
    CheckButton(m_rdTypeList, 0);
  } else if (ButtonChecked(m_rdTypeList)) {
    m_nType = 1;
    CheckButton(m_rdTypeMarquee, 0);
  } else {
    // With neither radio checked both groups are disabled, but m_nType keeps the last type and
    // Finish writes that.
    ShowTypeGroups(0);
    return;
  }
  ShowTypeGroups(m_nType);
}

void CWizTSDisplayPage::OnSort0() {
  if (VURModeData* d = Data()) d->SetSortField(0);
}

void CWizTSDisplayPage::OnSort1() {
  if (VURModeData* d = Data()) d->SetSortField(1);
}

void CWizTSDisplayPage::OnCheck(UINT id) {
  const int on = ButtonChecked(*static_cast<CButton*>(GetDlgItem(static_cast<int>(id))));
  switch (id) {
    case kHeader: m_nShowHeader = on; break;
    case kShowTitle: m_nShowTitle = on; break;
    case kUpDown: m_nShowUpDown = on; break;
    case kLock: m_nLock = on; break;
    case kFilterProd: m_nFilterProd = on; break;
    default: break;
  }
}

void CWizTSDisplayPage::OnMarquee() {
  const int at = m_cbMarquee.GetCurSel();
  // The reverse of the division in ResetControls: entry 2 stores 6.
  if (at != CB_ERR) m_nMarquee = 3 * at;
}

void CWizTSDisplayPage::OnColumn() {
  const int at = m_cbColumn.GetCurSel();
  if (at == CB_ERR) return;
  CString text;
  m_cbColumn.GetLBText(at, text);
  // The number comes from the entry's text and not its index: the entry at index 3 reads "4" and
  // stores 4.
  m_nColumn = std::atoi(text.GetString());
}

// Data() must not be null here; ResetControls has tested it before the call.
void CWizTSDisplayPage::FillUITypeCombo() {
  VURModeData* d = Data();
  m_cbUIType.ResetContent();
  const int current = d->GetUIType();
  int select = -1;
  for (int type : {0, 1}) {
    if (!d->AcceptsUIType(type) || (type == 1 && !d->IsAlertUIAvailable())) continue;
    const int at = m_cbUIType.AddString(SheetString(kUITypeNames + static_cast<UINT>(type)));
    // The type is kept as item data because a skipped layout shifts the indexes: if layout 0 is
    // not accepted, layout 1 stands at index 0.
    m_cbUIType.SetItemData(at, static_cast<DWORD_PTR>(type));
    if (type == current) select = at;
  }
  // A stored layout that is not offered selects the first entry, yet the controls still follow the
  // stored layout, and the setting changes only when an entry is picked.
  if (select < 0 && m_cbUIType.GetCount() > 0) select = 0;
  m_cbUIType.SetCurSel(select);
  ShowUIType(current);
}

// The layout goes into the settings at once.
void CWizTSDisplayPage::OnUITypeChange() {
  VURModeData* d = Data();
  const int at = m_cbUIType.GetCurSel();
  if (!d || at < 0 || at >= m_cbUIType.GetCount()) return;
  const int type = static_cast<int>(m_cbUIType.GetItemData(at));
  d->SetUIType(type);
  ShowUIType(type);
}

// Every type but 0 shows the second set. Each id of both arrays is either shown or hidden, so one
// call makes the whole switch.
void CWizTSDisplayPage::ShowUIType(int type) {
  for (int id : kLayout0) ShowPageItem(this, id, type == 0);
  for (int id : kLayout1) ShowPageItem(this, id, type != 0);
}

void CWizTSDisplayPage::OnFontSize() { m_nFontSize = m_cbFontSize.GetSelSize(); }
void CWizTSDisplayPage::OnTextFace() { m_strTextFace = SelectedText(m_cbTextFace); }
void CWizTSDisplayPage::OnDigitFace() { m_strDigitFace = SelectedText(m_cbDigitFace); }
