/*
 * Builds the dialog templates of the signal sheet in code, runs its display page and assembles the
 * sheet from its four pages. Page constructors register the templates, so these exist before a
 * page window is created. On the display page the tab, rotation and history boxes write to the
 * working copy as soon as they are clicked, while type, speed, fonts, cycle and columns wait for
 * Commit. The type decides which controls are usable: the ticker has only its speed, the list has
 * tabs, rotation and columns.
 */
#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"

#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

enum : int {
  kUp = 1101, kDown = 1102, kCycle = 1122, kType2 = 1161, kType1 = 1162, kShowTab = 1181, kRotate = 1182,
  kShowDB = 1183, kShowDBCommand = 1188, kColumns = 1202, kFontSize = 1243, kTextFace = 1244, kSpeed = 1245,
  kDigitFace = 1246,
};
constexpr UINT kNoColumn = 43529, kMoveUpTip = 43615, kMoveDownTip = 43616;

}  // namespace

// The static's initializer runs once, on the first call, so each page and filter dialog can call
// this freely. Control ids are unique only within one template: 1181 is the tab box on the display
// page but the price filter box on the exchange page.
void RegisterSignalTemplates() {
  static const bool registered = [] {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate d(0, 0, 280, 214, ACP("顯示"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    d.Font(9, "MS Shell Dlg")
        .RadioButton(kType1, ACP("列表"), 7, 8, 50, 10, WS_GROUP)
        .RadioButton(kType2, ACP("跑馬燈"), 7, 24, 50, 10)
        .LText(-1, ACP("速度:"), 60, 25, 24, 8)
        .ComboBox(kSpeed, 86, 23, 50, 80, list)
        .CheckBox(kShowTab, ACP("顯示頁籤"), 146, 8, 60, 10)
        .CheckBox(kRotate, ACP("輪播, 每"), 146, 24, 50, 10)
        .EditText(kCycle, 198, 22, 36, 13)
        .LText(-1, ACP("秒"), 238, 25, 20, 8)
        .CheckBox(kShowDB, ACP("顯示歷史訊號"), 7, 42, 80, 10)
        .LText(-1, ACP("顯示欄位:"), 7, 60, 80, 8)
        .ListBox(kColumns, 7, 71, 120, 80, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(kUp, "", 131, 90, 16, 14)
        .PushButton(kDown, "", 131, 110, 16, 14);
    AddFontRow(d, 162, kFontSize, kTextFace, kDigitFace, list);
    DialogTemplate a(0, 0, 280, 214, ACP("警示"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    a.Font(9, "MS Shell Dlg")
        .ComboBox(1242, 7, 7, 100, 100, list)
        .ComboBox(1243, 7, 24, 100, 100, list)
        .ListBox(1202, 7, 42, 100, 160, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS)
        .PushButton(1103, ACP("加入 >"), 114, 70, 46, 14)
        .PushButton(1104, ACP("< 移除"), 114, 90, 46, 14)
        .LText(-1, ACP("選取的警示:"), 167, 9, 80, 8)
        .ListBox(1203, 167, 24, 86, 178, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(1101, "", 257, 70, 16, 14)
        .PushButton(1102, "", 257, 90, 16, 14);
    DialogTemplate c(0, 0, 280, 214, ACP("條件"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    c.Font(9, "MS Shell Dlg");
    static const char* const labels[] = {"台股 成交量大於", "台股 連續次數", "港股 成交量大於",
                                         "港股 連續次數", "陸股 成交量大於", "陸股 連續次數"};
    for (int i = 0; i < 6; ++i) {
      // The ids must agree with the condition page's table: i = 2 gives box 1183 and field 1123,
      // the Hong Kong volume row. The labels therefore have to stay in id order.
      c.CheckBox(1181 + i, ACP(labels[i]), 7, 10 + i * 20, 100, 10).EditText(1121 + i, 112, 8 + i * 20, 60, 13);
    }
    DialogTemplate e(0, 0, 280, 214, ACP("過濾"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    e.Font(9, "MS Shell Dlg")
        .CheckBox(1181, ACP("依價格過濾"), 7, 9, 80, 10)
        .PushButton(1101, ACP("設定..."), 92, 7, 46, 14)
        .CheckBox(1182, ACP("依均量過濾"), 7, 27, 80, 10)
        .PushButton(1102, ACP("設定..."), 92, 25, 46, 14)
        .CheckBox(1183, ACP("依交易所過濾"), 7, 45, 80, 10)
        .ListBox(1202, 7, 58, 160, 90, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .CheckBox(1184, ACP("依商品群組過濾"), 7, 156, 80, 10)
        .EditText(1121, 92, 154, 120, 12, ES_READONLY)
        .PushButton(1103, ACP("選擇..."), 216, 153, 46, 14);
    bool ok = DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_SIGNAL_DISPLAY_PAGE), d) != FALSE &&
              DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_SIGNAL_ALERT_PAGE), a) != FALSE &&
              DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_SIGNAL_CONDITION_PAGE), c) != FALSE &&
              DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_SIGNAL_EXCHANGE_PAGE), e) != FALSE;
    // The row order is fixed by CSignalFilterDlg::RowOffered: four mainland rows for bit 4, then
    // Hong Kong for bit 2 and Taiwan for bit 1.
    static const char* const rows[] = {"上海A股", "上海B股", "深圳A股", "深圳B股", "港股", "台股"};
    // Both filter dialogs share one layout and differ only in id and caption, which lets a single
    // dialog class serve them.
    for (UINT id : {IDD_SIGNAL_PRICE_FILTER, IDD_SIGNAL_VOLUME_FILTER}) {
      DialogTemplate f(0, 0, 180, 164, ACP(id == IDD_SIGNAL_PRICE_FILTER ? "價格過濾" : "均量過濾"),
                       WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
      f.Font(9, "MS Shell Dlg");
      for (int i = 0; i < CSignalModeData::kRows; ++i) {
        f.LText(1141 + i, ACP(rows[i]), 7, 10 + i * 20, 50, 8)
            .CheckBox(1181 + i, ACP("大於"), 60, 9 + i * 20, 36, 10)
            .EditText(1121 + i, 100, 7 + i * 20, 70, 13);
      }
      f.DefPushButton(IDOK, ACP("確定"), 70, 140, 46, 14).PushButton(IDCANCEL, ACP("取消"), 124, 140, 46, 14);
      // Registration stands before ok in the condition, so the second dialog is still registered
      // when an earlier one failed.
      ok = DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(id), f) != FALSE && ok;
    }
    return ok;
  }();
  (void)registered;
}

// ---- display page ----

BEGIN_MESSAGE_MAP(CSignalDisplayPage, CModePropertyPage)
  ON_BN_CLICKED(1161, OnType)
  ON_BN_CLICKED(1162, OnType)
  ON_BN_CLICKED(1181, OnShowTab)
  ON_BN_CLICKED(1182, OnRotate)
  ON_BN_CLICKED(1183, OnShowDB)
  ON_BN_CLICKED(1188, OnShowDB)
  ON_BN_CLICKED(1101, OnUp)
  ON_BN_CLICKED(1102, OnDown)
  ON_LBN_SELCHANGE(1202, OnColumnSelChanged)
END_MESSAGE_MAP()

CSignalDisplayPage::CSignalDisplayPage() : CModePropertyPage(IDD_SIGNAL_DISPLAY_PAGE) { RegisterSignalTemplates(); }

CSignalModeData* CSignalDisplayPage::Data() const { return dynamic_cast<CSignalModeData*>(GetWorkingCopy()); }

void CSignalDisplayPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kType2, m_rdType2);
  DDX_Control(pDX, kType1, m_rdType1);
  DDX_Control(pDX, kSpeed, m_cbSpeed);
  DDX_Control(pDX, kShowTab, m_chkShowTab);
  DDX_Control(pDX, kRotate, m_chkRotate);
  DDX_Control(pDX, kCycle, m_spCycle);
  DDX_Control(pDX, kShowDB, m_chkShowDB);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  DDX_Control(pDX, kColumns, m_lbColumns);
  DDX_Control(pDX, kUp, m_btnUp);
  DDX_Control(pDX, kDown, m_btnDown);
  DDX_SpinBox(pDX, kCycle, m_spCycle, 3, 180, 0, m_nCycleTime);
  CSignalModeData* d = Data();
  // The period is range-checked only while rotation is on, so an unused bad value does not block
  // the page. The test can rely on the working copy because OnRotate updates it on each click.
  if (d && d->m_nRotate) DDV_MinMaxSpinBox(pDX, kCycle, m_spCycle, 3, 180, 0, m_nCycleTime);
}

BOOL CSignalDisplayPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  m_spCycle.SetRange(3, 180);
  m_spCycle.SetDP(0);
  // Has to follow the base call, whose data exchange attaches the controls that are filled here.
  ResetControls();
  if (m_tip.Create(this)) {
    m_tip.AddWindowTool(&m_btnUp, SheetString(kMoveUpTip));
    m_tip.AddWindowTool(&m_btnDown, SheetString(kMoveDownTip));
  }
  SetMoveButtonImage(m_btnUp, true);
  SetMoveButtonImage(m_btnDown, false);
  return TRUE;
}

void CSignalDisplayPage::ResetControls() {
  CSignalModeData* d = Data();
  if (!d) return;
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  CheckButton(m_rdType1, d->m_nType == 1);
  CheckButton(m_rdType2, d->m_nType != 1);
  m_cbSpeed.ResetContent();
  for (UINT id : {44002u, 44003u, 44004u}) m_cbSpeed.AddString(SheetString(id));
  // Speeds 1 and 2 select entries 0 and 1, and any other value selects the last. Commit maps back
  // the same way, so having no selection is stored as 3.
  m_cbSpeed.SetCurSel(d->m_nSpeed == 1 ? 0 : d->m_nSpeed == 2 ? 1 : 2);
  m_cbSpeed.EnableWindow(ButtonChecked(m_rdType2));
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  SelectModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  m_lbColumns.ResetContent();
  const bool list = ButtonChecked(m_rdType1);
  for (CWnd* w : {static_cast<CWnd*>(&m_lbColumns), static_cast<CWnd*>(&m_btnUp), static_cast<CWnd*>(&m_btnDown)}) {
    w->EnableWindow(list);
  }
  const CUIntArray& order = d->GetAllFieldSort();
  const CUIntArray& chosen = d->GetSelectField();
  for (INT_PTR i = 0; i < order.GetSize(); ++i) {
    const UINT id = order[i];
    // Only fields 2 to 6 can be arranged by the user; Commit puts 0, 1 and 7 back in their fixed
    // places.
    if (id < 2 || id > 6) continue;
    // Names follow the field number: field 4 shows string 60066 + 2 = 60068. The number itself is
    // kept as item data, because the position changes when columns are moved.
    const int at = m_lbColumns.AddString(SheetString(60066 + (id - 2)));
    m_lbColumns.SetItemData(at, id);
    for (INT_PTR k = 0; k < chosen.GetSize(); ++k) {
      if (chosen[k] == id) m_lbColumns.SetCheck(at, 1);
    }
  }
  // Selects the last column. An empty list gives -1, which clears the selection.
  m_lbColumns.SetCurSel(m_lbColumns.GetCount() - 1);
  UpdateArrows(m_lbColumns.GetCount() - 1);
  // UpdateArrows sets the arrows by position without regard to the type, so the ticker has to grey
  // them again afterwards.
  if (!list) {
    m_btnUp.EnableWindow(FALSE);
    m_btnDown.EnableWindow(FALSE);
  }
  m_chkRotate.EnableWindow(list);
  CheckButton(m_chkRotate, d->m_nRotate != 0);
  m_chkShowTab.EnableWindow(list);
  CheckButton(m_chkShowTab, d->m_nShowTab != 0);
  m_nCycleTime = d->m_nCycleTime;
  m_spCycle.SetValue(m_nCycleTime);
  m_spCycle.EnableWindow(list && ButtonChecked(m_chkRotate));
  CheckButton(m_chkShowDB, d->GetShowDB() != 0);
}

// Type 2 is the ticker (speed only); type 1 the list (tabs, rotation, columns).
void CSignalDisplayPage::ApplyType() {
  const bool list = ButtonChecked(m_rdType1);
  m_cbSpeed.EnableWindow(!list);
  m_chkRotate.EnableWindow(list);
  m_chkShowTab.EnableWindow(list);
  m_spCycle.EnableWindow(list && ButtonChecked(m_chkRotate));
  m_lbColumns.EnableWindow(list);
  if (list) {
    UpdateArrows(m_lbColumns.GetCurSel());
  } else {
    m_btnUp.EnableWindow(FALSE);
    m_btnDown.EnableWindow(FALSE);
  }
}

void CSignalDisplayPage::OnType() { ApplyType(); }

// Writes at once because Commit does not store this flag; the same holds for the rotation and
// history boxes.
void CSignalDisplayPage::OnShowTab() {
  if (CSignalModeData* d = Data()) d->m_nShowTab = ButtonChecked(m_chkShowTab) ? 1 : 0;
}

void CSignalDisplayPage::OnRotate() {
  if (CSignalModeData* d = Data()) d->m_nRotate = ButtonChecked(m_chkRotate) ? 1 : 0;
  m_spCycle.EnableWindow(ButtonChecked(m_chkRotate));
}

void CSignalDisplayPage::OnShowDB() {
  if (CSignalModeData* d = Data()) d->SetShowDB(ButtonChecked(m_chkShowDB) ? 1 : 0);
}

void CSignalDisplayPage::UpdateArrows(int index) {
  EnableMoveArrows(index, m_lbColumns.GetCount(), m_btnUp, m_btnDown);
}

void CSignalDisplayPage::OnColumnSelChanged() { UpdateArrows(m_lbColumns.GetCurSel()); }

void CSignalDisplayPage::MoveColumn(bool up) {
  const int at = m_lbColumns.GetCurSel();
  const int other = MoveCheckListEntry(m_lbColumns, at, up);
  // LB_ERR means that nothing was moved, so the arrows still fit the selection.
  if (other != LB_ERR) UpdateArrows(other);
}

BOOL CSignalDisplayPage::Commit() {
  CSignalModeData* d = Data();
  if (!d) return TRUE;
  d->m_nType = ButtonChecked(m_rdType2) ? 2 : 1;
  const int speed = m_cbSpeed.GetCurSel();
  d->m_nSpeed = speed == 0 ? 1 : speed == 1 ? 2 : 3;
  d->SetFontSize(m_cbFontSize.GetSelSize());
  CommitModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  m_spCycle.GetValue(m_nCycleTime);
  // A cycle out of range has been named to the user: the page stays for it to be put right.
  if (!UpdateData(TRUE)) return FALSE;
  // With rotation off the stored period is kept, whatever the spin box holds.
  if (d->m_nRotate) d->m_nCycleTime = m_nCycleTime;
  CUIntArray order, chosen;
  order.Add(0);
  order.Add(1);
  // Rebuilds the full field order from the five list rows between the fixed fields: rows 4, 2, 3,
  // 5, 6 give 0, 1, 4, 2, 3, 5, 6, 7. Fewer than five rows, or an id outside 2 to 6, makes the
  // result unusable.
  bool whole = m_lbColumns.GetCount() >= 5;
  for (int i = 0; i < 5 && whole; ++i) {
    const DWORD_PTR id = m_lbColumns.GetItemData(i);
    if (id < 2 || id > 6) whole = false;
    order.Add(static_cast<UINT>(id));
  }
  order.Add(7);
  // Falls back to the natural order 0 to 7, so a partial order is not stored.
  if (!whole) {
    order.RemoveAll();
    for (UINT id = 0; id < 8; ++id) order.Add(id);
  }
  for (int i = 0; i < m_lbColumns.GetCount(); ++i) {
    if (m_lbColumns.GetCheck(i)) chosen.Add(static_cast<UINT>(m_lbColumns.GetItemData(i)));
  }
  // Tested before either list is stored, so a refusal leaves the previous columns and their order
  // in place. The chosen ids are gathered from top to bottom, in the order shown.
  if (chosen.GetSize() == 0) {
    TellSheetUser(this, kNoColumn);
    return FALSE;
  }
  d->SetAllFieldSort(order);
  d->SetSelectField(chosen);
  return TRUE;
}

// ---- sheet ----

CSignalModePropertySheet::CSignalModePropertySheet(CWnd* pPane)
    : TModePropertySheet<CSignalModeData>(kKind, pPane, 8, {"(&G)", "(&F)", "(&H)", "(&N)"}) {
  // The order of these calls is the order of the tabs. The sheet keeps pointers to the pages,
  // which are its own members and so live as long as it does.
  AddPage(&m_pageDisplay);
  AddPage(&m_pageAlert);
  AddPage(&m_pageCondition);
  AddPage(&m_pageExchange);
}
