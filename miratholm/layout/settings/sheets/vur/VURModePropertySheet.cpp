/*
 * Builds the two dialog templates in code and connects their controls to the sheet's working copy.
 * The general page stores most changes as they are made and leaves only the two font faces to
 * Commit. The field page works on one of two select and check pairs, picked by the user-interface
 * type set on the general page. It therefore refills its boxes when it becomes active and stores
 * them when it is left. Its local arrays mirror the working copy, while the order on screen lives
 * in the chosen box until WriteLists reads it.
 */
#include "miratholm/layout/settings/sheets/vur/VURModePropertySheet.h"
#include "miratholm/layout/settings/sheets/vur/VURFieldLists.h"

#include <cstdlib>

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/layout/settings/ModeDataAttrs.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

enum : int {
  kPickList = 1101, kPickList2 = 1102, kList = 1121, kList2 = 1122, kLabelColumn = 1141, kLabelMarquee = 1142,
  kLabelType = 1143, kSeparator1 = 1146, kSeparator2 = 1147, kType2 = 1161, kType1 = 1162, kSort0 = 1163,
  kSort1 = 1164, kLock = 1181, kShowTitle = 1182, kHeader = 1183, kUpDown = 1184, kFilterProd = 1185,
  kTextFace = 1242, kMarquee = 1243, kFontSize = 1244, kColumn = 1245, kDigitFace = 1246, kUIType = 1247,
};
// These ids overlap those of the general page, for example 1101 and 1181. That works because ids
// are looked up within one dialog; a constant must not be used on the other page.
enum : int {
  kAdd = 1101, kRemove = 1102, kUp = 1103, kDown = 1104, kSymbolID = 1181, kSymbolName = 1182, kAvailable = 1202,
  kChosen = 1203, kNameField = 1242,
};
constexpr UINT kNothingSelected = 43500, kNeedIdOrName = 43521, kMoveUpTip = 43615, kMoveDownTip = 43616;
// Group A is shown for user-interface type 0 and group B for the others. Controls in neither
// group, such as the title check box and the font row, stay visible for both.
constexpr int kGroupA[] = {1141, 1142, 1143, 1101, 1245, 1243, 1183, 1184, 1181, 1161, 1162, 1121};
constexpr int kGroupB[] = {1163, 1164, 1185, 1122, 1102};

void RegisterTemplates() {
  // The static initializer runs once, though both page constructors call this function. Its result
  // is kept, so a failed registration is not tried again.
  static const bool registered = [] {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    // Controls of the two groups share places on purpose: both list boxes sit at 52,25, the type
    // and sort buttons are on nearly the same row, and kLock and kFilterProd both start at 82,94.
    // ShowUIGroups has to hide one group or they would overlap.
    DialogTemplate g(0, 0, 280, 214, ACP("一般"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    g.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("顯示方式:"), 7, 9, 44, 8)
        .ComboBox(kUIType, 52, 7, 90, 80, list)
        .LText(-1, ACP("商品群組:"), 7, 27, 44, 8)
        .EditText(kList, 52, 25, 150, 12, ES_READONLY)
        .EditText(kList2, 52, 25, 150, 12, ES_READONLY)
        .PushButton(kPickList, ACP("選擇..."), 206, 24, 46, 14)
        .PushButton(kPickList2, ACP("選擇..."), 206, 24, 46, 14)
        .LText(kSeparator1, "", 7, 44, 266, 8)
        .LText(kLabelType, ACP("顯示類型:"), 7, 58, 44, 8)
        .RadioButton(kType1, ACP("列表"), 52, 57, 50, 10, WS_GROUP)
        .RadioButton(kType2, ACP("跑馬燈"), 106, 57, 50, 10)
        .RadioButton(kSort0, ACP("依時間排序"), 7, 58, 70, 10, WS_GROUP)
        .RadioButton(kSort1, ACP("依商品排序"), 82, 58, 70, 10)
        .LText(kLabelColumn, ACP("欄數:"), 7, 76, 44, 8)
        .ComboBox(kColumn, 52, 74, 40, 80, list)
        .LText(kLabelMarquee, ACP("捲動速度:"), 106, 76, 44, 8)
        .ComboBox(kMarquee, 152, 74, 50, 80, list)
        .CheckBox(kShowTitle, ACP("顯示標題列"), 7, 94, 70, 10)
        .CheckBox(kLock, ACP("鎖定商品"), 82, 94, 60, 10)
        .CheckBox(kHeader, ACP("顯示欄位名稱"), 146, 94, 70, 10)
        .CheckBox(kUpDown, ACP("顯示漲跌符號"), 7, 110, 80, 10)
        .CheckBox(kFilterProd, ACP("過濾商品"), 82, 94, 60, 10)
        .LText(kSeparator2, "", 7, 128, 266, 8);
    AddFontRow(g, 142, kFontSize, kTextFace, kDigitFace, list);
    // The chosen box is owner-drawn with strings because CCheckListBox needs both styles to paint
    // its check marks. Neither box has LBS_SORT, so entries keep the order in which they are put
    // in.
    DialogTemplate f(0, 0, 280, 214, ACP("欄位"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    f.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("可選欄位:"), 7, 7, 80, 8)
        .ListBox(kAvailable, 7, 18, 100, 130, WS_VSCROLL | LBS_NOTIFY)
        .PushButton(kAdd, ACP("加入 >"), 114, 50, 46, 14)
        .PushButton(kRemove, ACP("< 移除"), 114, 70, 46, 14)
        .LText(-1, ACP("顯示欄位:"), 167, 7, 80, 8)
        .ListBox(kChosen, 167, 18, 86, 130, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(kUp, "", 257, 50, 16, 14)
        .PushButton(kDown, "", 257, 70, 16, 14)
        .CheckBox(kSymbolID, ACP("顯示商品代碼"), 7, 160, 80, 10)
        .CheckBox(kSymbolName, ACP("顯示商品名稱"), 7, 176, 80, 10)
        .ComboBox(kNameField, 92, 174, 90, 80, CBS_DROPDOWNLIST | WS_VSCROLL);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_VUR_GENERAL_PAGE), g) != FALSE &&
           DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_VUR_FIELD_PAGE), f) != FALSE;
  }();
  (void)registered;
}

using vur_fields::CodeText;
using vur_fields::FieldData;

}  // namespace

// The sign selects the string range: 2 reads string 42004 and -1 reads string 63856, while 0 reads
// none. FillAvailable takes an empty name as the end of the alert-only codes.
CString VURFieldName(int code) {
  CString name;
  if (code > 0) {
    name = SheetString(42002 + static_cast<UINT>(code));
    name.Remove('%');
  } else if (code < 0) {
    name = SheetString(63855 + static_cast<UINT>(-code));
  }
  return name;
}

// ---- general page ----

BEGIN_MESSAGE_MAP(VURGeneralPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1101, OnPickList)
  ON_BN_CLICKED(1102, OnPickList)
  ON_BN_CLICKED(1161, OnType2)
  ON_BN_CLICKED(1162, OnType1)
  ON_BN_CLICKED(1163, OnSort0)
  ON_BN_CLICKED(1164, OnSort1)
  ON_CONTROL_RANGE(BN_CLICKED, 1181, 1185, OnCheck)
  ON_CBN_SELCHANGE(1243, OnMarquee)
  ON_CBN_SELCHANGE(1244, OnFontSize)
  ON_CBN_SELCHANGE(1245, OnColumn)
  ON_CBN_SELCHANGE(1247, OnUIType)
END_MESSAGE_MAP()

VURGeneralPage::VURGeneralPage() : CModePropertyPage(IDD_VUR_GENERAL_PAGE) { RegisterTemplates(); }

// The cast gives null when there is no working copy or it is of another type, hence the checks in
// the handlers.
VURModeData* VURGeneralPage::Data() const { return dynamic_cast<VURModeData*>(GetWorkingCopy()); }

void VURGeneralPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kColumn, m_cbColumn);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kList, m_edList);
  DDX_Control(pDX, kList2, m_edList2);
  DDX_Control(pDX, kShowTitle, m_chkShowTitle);
  DDX_Control(pDX, kLock, m_chkLock);
  DDX_Control(pDX, kMarquee, m_cbMarquee);
  DDX_Control(pDX, kType1, m_rdType1);
  DDX_Control(pDX, kType2, m_rdType2);
  DDX_Control(pDX, kHeader, m_chkHeader);
  DDX_Control(pDX, kUpDown, m_chkUpDown);
  DDX_Control(pDX, kFilterProd, m_chkFilterProd);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  DDX_Control(pDX, kUIType, m_cbUIType);
  DDX_Control(pDX, kSort0, m_rdSort0);
  DDX_Control(pDX, kSort1, m_rdSort1);
}

BOOL VURGeneralPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  // The separator statics are hidden because OnPaint draws the separators itself, using their ids.
  ShowPageItem(this, kSeparator1, false);
  ShowPageItem(this, kSeparator2, false);
  ResetControls();
  return TRUE;
}

// Both list buttons (one per UI type) choose the working copy's list, which takes it at once.
void VURGeneralPage::OnPickList() {
  VURModeData* d = Data();
  CListID* list = d ? d->GetListID(TRUE) : nullptr;
  if (!list || !g_pStockMgr || !g_pStockMgr->GetSymbolListMgr()) return;
  // The picker works on local copies, so returning without a choice leaves the working copy's list
  // as it was.
  int type = list->GetType();
  CString id = list->GetID();
  if (!PickSymbolList(this, type, id, 0)) return;
  // The working copy's list takes the chosen list's name and symbols with it.
  FillListIDFromType(list, &type, &id);
  ShowListName();
}

void VURGeneralPage::OnPaint() {
  CPaintDC dc(this);
  DrawGroupSeparator(&dc, this, kSeparator1, 7);
  DrawGroupSeparator(&dc, this, kSeparator2, 7);
}

void VURGeneralPage::ShowListName() {
  VURModeData* d = Data();
  CGoxSymbolListMgr* lists = g_pStockMgr ? g_pStockMgr->GetSymbolListMgr() : nullptr;
  if (!d) return;
  const CListID& listID = *d->GetListID(TRUE);
  if (!lists) {
    m_edList.SetWindowText(ShownListName("", listID));
    m_edList2.SetWindowText(ShownListName("", listID));
    return;
  }
  // The text is split at the first comma: "1,A,B" gives type 1 and id "A,B". Without a comma the
  // type stays 0 and the id empty, which ends in the default-list branch below.
  const CString text = listID.ToString();
  int type = 0;
  CString id;
  const int comma = text.Find(',');
  if (comma >= 0) {
    type = std::atoi(text.Left(comma).GetString());
    id = text.Mid(comma + 1);
  }
  CString name;
  if (type == 1 || type == 6) {
    if (!lists->GetGoxSymbolListName(id, name, type)) name.Empty();
  } else if (type == 2 || type == 3) {
    // List type 2 is looked up as group type 1, while type 3 keeps its number.
    if (!lists->GetGroupName(type == 2 ? 1 : 3, id, name, 1)) name.Empty();
  } else if (type == 4) {
    name = SheetString(46003);
  } else if (type < 103) {
    // Takes the remaining types below 103, such as 0 and 5. The default list's name is added in
    // parentheses only if its index, info and name can all be read; otherwise the plain string
    // stands.
    name = SheetString(44001);
    const int index = lists->GetDefaultListIdx();
    GoxSymbolListInfo info{};
    CString listName;
    if (index >= 0 && lists->GetGoxSymbolListInfo(index, &info, 1) &&
        lists->GetGoxSymbolListName(info.szID, listName, 1) && !listName.IsEmpty()) {
      CString both;
      both.Format("%s(%s)", name.GetString(), listName.GetString());
      name = both;
    }
  } else {
    lists->GetGroupName(type, id, name, 1);
  }
  name = ShownListName(name, listID);
  // Both boxes get the same text, so switching the user-interface type needs no new lookup.
  m_edList.SetWindowText(name);
  m_edList2.SetWindowText(name);
}

// Loads the whole page from the working copy and can be called again whenever that copy changes.
// Setting a selection or check mark from code sends no change notification, so the fill does not
// run the handlers that store values.
void VURGeneralPage::ResetControls() {
  VURModeData* d = Data();
  if (!d) return;
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  m_edList.EnableWindow(FALSE);
  m_edList2.EnableWindow(FALSE);
  ShowListName();
  m_cbColumn.ResetContent();
  for (int i = 1; i <= 5; ++i) m_cbColumn.AddString(CodeText(i));
  // Column count 3 selects entry 2. A value outside 1 to 5, such as 6, selects nothing and stays
  // stored until the user picks another.
  m_cbColumn.SetCurSel(d->GetColumn() >= 1 && d->GetColumn() <= 5 ? d->GetColumn() - 1 : -1);
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  SelectModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  CheckButton(m_chkShowTitle, d->GetShowTitle());
  CheckButton(m_chkLock, d->IsSymbolLocked());
  m_cbMarquee.ResetContent();
  for (UINT id : {44002u, 44003u, 44004u}) m_cbMarquee.AddString(SheetString(id));
  // The three entries stand for the stored values 0, 3 and 6, so 6 selects entry 2. OnMarquee
  // multiplies by the same 3.
  m_cbMarquee.SetCurSel(d->GetMarqueeData() / 3);
  // Both buttons are cleared first, so a stored type other than 1 or 2 leaves neither checked.
  CheckButton(m_rdType1, 0);
  CheckButton(m_rdType2, 0);
  if (d->GetType() == 1 || d->GetType() == 2) ApplyType(d->GetType());
  CheckButton(m_chkHeader, d->GetShowHeader());
  CheckButton(m_chkUpDown, d->GetShowUpDownSymbol());
  FillUITypes();
  CheckButton(m_rdSort1, d->GetSortField() != 0);
  CheckButton(m_rdSort0, d->GetSortField() == 0);
  CheckButton(m_chkFilterProd, d->GetFilterProd());
}

// Type 1 is the list (columns, header, up/down marks), type 2 the scrolling display.
void VURGeneralPage::ApplyType(int type) {
  const bool list = type == 1;
  CheckButton(m_rdType1, list);
  CheckButton(m_rdType2, !list);
  // Controls of the other type are only disabled here; hiding is left to ShowUIGroups, so the two
  // states do not disturb each other.
  for (int id : {kHeader, kUpDown, kColumn}) EnablePageItem(this, id, list);
  EnablePageItem(this, kMarquee, !list);
}

void VURGeneralPage::FillUITypes() {
  VURModeData* d = Data();
  m_cbUIType.ResetContent();
  int select = -1;
  for (int type : {0, 1}) {
    if (!d->AcceptsUIType(type) || (type == 1 && !d->IsAlertUIAvailable())) continue;
    const int at = m_cbUIType.AddString(SheetString(63854 + static_cast<UINT>(type)));
    // The type goes into the item data because the index may differ from it: if only type 1 is
    // accepted, it is entry 0.
    m_cbUIType.SetItemData(at, static_cast<DWORD_PTR>(type));
    if (type == d->GetUIType()) select = at;
  }
  // If the stored type is not on offer, the first entry is displayed but nothing is stored. The
  // groups below still follow the stored type until the user makes a choice in the combo.
  if (select < 0 && m_cbUIType.GetCount() > 0) select = 0;
  m_cbUIType.SetCurSel(select);
  ShowUIGroups(d->GetUIType());
}

void VURGeneralPage::ShowUIGroups(int type) {
  for (int id : kGroupA) ShowPageItem(this, id, type == 0);
  for (int id : kGroupB) ShowPageItem(this, id, type != 0);
}

void VURGeneralPage::OnType2() {
  if (VURModeData* d = Data()) d->SetType(2);
  ApplyType(2);
}

void VURGeneralPage::OnType1() {
  if (VURModeData* d = Data()) d->SetType(1);
  ApplyType(1);
}

void VURGeneralPage::OnSort0() {
  if (VURModeData* d = Data()) d->SetSortField(0);
}

void VURGeneralPage::OnSort1() {
  if (VURModeData* d = Data()) d->SetSortField(1);
}

// Serves the whole id range 1181 to 1185. The box has already toggled when the click arrives, so
// its current state is the new value. A new id in the range needs its own case, or its clicks
// store nothing.
void VURGeneralPage::OnCheck(UINT id) {
  VURModeData* d = Data();
  auto* box = static_cast<CButton*>(GetDlgItem(static_cast<int>(id)));
  if (!d || !box) return;
  const int on = box->GetCheck() == BST_CHECKED ? 1 : 0;
  switch (id) {
    case kLock: d->SetLockSymbol(on); break;
    case kShowTitle: d->SetShowTitle(on); break;
    case kHeader: d->SetShowHeader(on); break;
    case kUpDown: d->SetShowUpDownSymbol(on); break;
    case kFilterProd: d->SetFilterProd(on); break;
    default: break;
  }
}

void VURGeneralPage::OnMarquee() {
  // Without the CB_ERR check, an empty selection of -1 would be stored as -3.
  if (VURModeData* d = Data(); d && m_cbMarquee.GetCurSel() != CB_ERR) d->SetMarqueeData(3 * m_cbMarquee.GetCurSel());
}

void VURGeneralPage::OnFontSize() {
  if (VURModeData* d = Data()) d->SetFontSize(m_cbFontSize.GetSelSize());
}

void VURGeneralPage::OnColumn() {
  if (VURModeData* d = Data(); d && m_cbColumn.GetCurSel() != CB_ERR) {
    d->SetColumn(std::atoi(SelectedComboText(m_cbColumn).GetString()));
  }
}

void VURGeneralPage::OnUIType() {
  VURModeData* d = Data();
  const int at = m_cbUIType.GetCurSel();
  if (!d || at == CB_ERR) return;
  d->SetUIType(static_cast<int>(m_cbUIType.GetItemData(at)));
  // The type is read back from the object, so the visible group matches what it holds after the
  // call.
  ShowUIGroups(d->GetUIType());
}

BOOL VURGeneralPage::Commit() {
  // The faces are the page's only settings that wait until now; an unknown stored face is thus
  // kept if the sheet is cancelled.
  if (VURModeData* d = Data()) CommitModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  return TRUE;
}

// ---- field page ----

BEGIN_MESSAGE_MAP(VURFieldPage, CModePropertyPage)
  ON_BN_CLICKED(1101, OnAdd)
  ON_BN_CLICKED(1102, OnRemove)
  ON_BN_CLICKED(1103, OnUp)
  ON_BN_CLICKED(1104, OnDown)
  ON_BN_CLICKED(1182, OnSymbolName)
  ON_LBN_DBLCLK(1202, OnAdd)
  ON_LBN_SELCHANGE(1203, OnChosenSelChanged)
END_MESSAGE_MAP()

VURFieldPage::VURFieldPage() : CModePropertyPage(IDD_VUR_FIELD_PAGE) { RegisterTemplates(); }

VURFieldPage::~VURFieldPage() { DestroyMoveButtonTips(m_pTip); }

VURModeData* VURFieldPage::Data() const { return dynamic_cast<VURModeData*>(GetWorkingCopy()); }

// Decides which pair PageSelect, PageCheck and StoreCurrentPair use, and is asked anew each time.
// The type must not change between filling the chosen box and storing it, or the codes would go
// into the other pair.
bool VURFieldPage::AlertPair() const {
  VURModeData* d = Data();
  return d && d->GetUIType() == 1;
}

void VURFieldPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  BindListPairControls(pDX, m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove, m_btnUp, m_btnDown);
  DDX_Control(pDX, kSymbolID, m_chkSymbolID);
  DDX_Control(pDX, kSymbolName, m_chkSymbolName);
  DDX_Control(pDX, kNameField, m_cbNameField);
}

BOOL VURFieldPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  if (!CreateMoveButtonTips(this, m_pTip, m_btnUp, m_btnDown, kMoveUpTip, kMoveDownTip)) return FALSE;
  ResetControls();
  return TRUE;
}

// Both pairs are copied, so the arrays are current whichever one the type selects.
void VURFieldPage::CopyLists() {
  VURModeData* d = Data();
  CopyModeList(m_arSelect, *d->GetSelectField());
  CopyModeList(m_arCheck, *d->GetCheckField());
  CopyModeList(m_arAlertSelect, *d->GetAlertSelectField());
  CopyModeList(m_arAlertCheck, *d->GetAlertCheckField());
}

// Empties both boxes, so FillChosen has to follow. Chosen codes are left out of the offer from the
// start.
void VURFieldPage::FillAvailable() {
  m_lbAvailable.ResetContent();
  m_lbChosen.ResetContent();
  VURModeData* d = Data();
  const CStringArray& chosen = AlertPair() ? *d->GetAlertSelectField() : *d->GetSelectField();
  vur_fields::OfferDataFields(m_lbAvailable, chosen);
  if (!AlertPair()) return;
  for (int code = -1; code >= -9; --code) {
    const CString name = VURFieldName(code);
    // The first code without a name ends the offer, so a gap in the strings would also hide the
    // codes after it.
    if (name.IsEmpty()) break;
    // Alert-only code -3 is stored as item data 14, clear of the data fields, which end at 11.
    if (!vur_fields::Lists(chosen, code)) m_lbAvailable.SetItemData(m_lbAvailable.AddString(name), FieldData(code));
  }
}

void VURFieldPage::FillChosen() {
  CopyLists();
  vur_fields::ListChosen(m_lbAvailable, m_lbChosen, PageSelect(), PageCheck(), VURFieldName);
  // ListChosen has selected the last entry, so the buttons are set for that index, or for -1 when
  // the box is empty.
  UpdateMoveButtons(m_lbChosen.GetCount() - 1);
}

void VURFieldPage::StoreCurrentPair() {
  VURModeData* d = Data();
  if (AlertPair()) {
    d->SetAlertSelectField(m_arAlertSelect);
    d->SetAlertCheckField(m_arAlertCheck);
  } else {
    d->SetSelectField(m_arSelect);
    d->SetCheckField(m_arCheck);
  }
}

// Rebuilds the current pair from the box, which is how a new order reaches the working copy. The
// check list becomes a subset of the select list in the same order. The pair of the other type is
// not touched.
void VURFieldPage::WriteLists() {
  vur_fields::ChosenCodes(m_lbChosen, false, -1, &PageSelect());
  vur_fields::ChosenCodes(m_lbChosen, true, -1, &PageCheck());
  StoreCurrentPair();
}

void VURFieldPage::UpdateAddRemove() {
  UpdateListPairAddRemove(m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove);
}

void VURFieldPage::UpdateMoveButtons(int index) {
  UpdateListPairMoveButtons(m_lbChosen, index, m_btnUp, m_btnDown, m_btnAdd, m_btnRemove);
}

void VURFieldPage::ResetControls() {
  VURModeData* d = Data();
  if (!d) return;
  CheckButton(m_chkSymbolID, d->GetShowSymbolIDField());
  CheckButton(m_chkSymbolName, d->GetShowSymbolnNameField());
  m_cbNameField.ResetContent();
  // Item data runs from 0 to 4 in the order added, so string 42014 gets 1 although the ids are not
  // consecutive. The selection below uses the stored value as an index, so the combo must stay
  // unsorted.
  int data = 0;
  for (UINT id : {42003u, 42014u, 42015u, 42016u, 42017u}) {
    m_cbNameField.SetItemData(m_cbNameField.AddString(SheetString(id)), static_cast<DWORD_PTR>(data++));
  }
  m_cbNameField.SetCurSel(d->GetNameField());
  m_cbNameField.EnableWindow(ButtonChecked(m_chkSymbolName));
  FillAvailable();
  FillChosen();
  UpdateAddRemove();
}

BOOL VURFieldPage::OnSetActive() {
  // The type may have changed on the general page since the last visit, so the boxes are filled
  // again. Before the window exists there are no controls to fill.
  if (Data() && GetSafeHwnd()) {
    FillAvailable();
    FillChosen();
  }
  return CModePropertyPage::OnSetActive();
}

BOOL VURFieldPage::OnKillActive() {
  // Leaving the page stores moves and check marks, which do not reach the working copy when they
  // are made.
  if (Data()) WriteLists();
  return CModePropertyPage::OnKillActive();
}

void VURFieldPage::OnSymbolName() { m_cbNameField.EnableWindow(ButtonChecked(m_chkSymbolName)); }

void VURFieldPage::OnChosenSelChanged() { UpdateMoveButtons(m_lbChosen.GetCurSel()); }

void VURFieldPage::AddField() {
  const int to = AddAvailableToChosen(this, m_lbAvailable, m_lbChosen, m_btnAdd, m_btnRemove, kNothingSelected);
  if (to == LB_ERR) return;
  const DWORD_PTR data = m_lbChosen.GetItemData(to);
  UpdateMoveButtons(to);
  const CString code = CodeText(vur_fields::FieldCode(data));
  // The code is appended although the box may show it further up: adding 4 after 3 stores 3,10,5,4
  // while the box reads 3 4 5. The next WriteLists brings the stored order into line.
  PageSelect().Add(code);
  PageCheck().Add(code);
  StoreCurrentPair();
  UpdateAddRemove();
}

void VURFieldPage::RemoveField() {
  const int at = m_lbChosen.GetCurSel();
  if (at == LB_ERR) {
    TellSheetUser(this, kNothingSelected);
    return;
  }
  // Storing the box first makes its index valid for the array. With 4 3 5 on screen, index 1 then
  // removes 3; in an older array the same index could hit another code.
  WriteLists();
  CStringArray& select = PageSelect();
  if (at < select.GetSize()) select.RemoveAt(at);
  VURModeData* d = Data();
  if (AlertPair()) {
    d->SetAlertSelectField(select);
  } else {
    // Only the select list is stored here. The removed code may remain in the check list, where
    // ListChosen ignores it, and the next WriteLists drops it.
    d->SetSelectField(select);
  }
  // Filling both boxes again puts the removed field back among the available ones and reloads the
  // arrays from the working copy.
  FillAvailable();
  FillChosen();
  UpdateAddRemove();
}

// Only the box changes; the new order is stored by the next WriteLists, on removing a field,
// leaving the page or committing.
void VURFieldPage::MoveField(bool up) {
  const int other = MoveSelectedCheckListEntry(this, m_lbChosen, up, kNothingSelected);
  if (other != LB_ERR) UpdateMoveButtons(other);
}

BOOL VURFieldPage::Commit() {
  VURModeData* d = Data();
  if (!d) return TRUE;
  d->SetShowSymbolIDField(ButtonChecked(m_chkSymbolID));
  d->SetShowSymbolnNameField(ButtonChecked(m_chkSymbolName));
  // The combo counts only while the name is shown; otherwise the earlier name field stays stored.
  if (ButtonChecked(m_chkSymbolName) && m_cbNameField.GetCurSel() != CB_ERR) {
    d->SetNameField(static_cast<int>(m_cbNameField.GetItemData(m_cbNameField.GetCurSel())));
  }
  const bool refused = !ButtonChecked(m_chkSymbolID) && !ButtonChecked(m_chkSymbolName);
  if (refused) TellSheetUser(this, kNeedIdOrName);
  // Runs even when the page refuses, so the edits are already in the working copy when the user
  // returns to fix the flags.
  WriteLists();
  return refused ? FALSE : TRUE;
}

// ---- sheet ----

VURModePropertySheet::VURModePropertySheet(CWnd* pPane)
    : TModePropertySheet<VURModeData>(kKind, pPane, 5, {"(&G)", "(&Q)"}) {
  // The order of the pages has to match the shortcut texts above: general for G, field for Q.
  AddPage(&m_pageGeneral);
  AddPage(&m_pageField);
}
