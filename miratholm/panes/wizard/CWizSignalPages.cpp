/*
 * Builds four pages of the signal pane's wizard: conditions, display, filters and alerts. Each
 * constructor registers the page's dialog template once per process, so the window can be created
 * from it later. On the first three pages, LoadFromModeData copies settings into members,
 * ResetControls puts them into the controls, and click handlers and data exchange bring edits
 * back. SaveToModeData then writes the result to the CSignalModeData it is given, and for a page
 * never shown it leaves control-only settings as stored. The alert page instead edits the sheet's
 * working copy through its base class and copies the outcome when saved.
 */
#include "miratholm/panes/wizard/CWizSignalPages.h"

#include <tuple>

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/settings/sheets/ModeSheetKit.h"
#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The static's initializer runs on the first call only, so constructing the page again registers
// nothing more. A failed registration is not tried again either.
void RegisterConditionTemplate() {
  static const bool registered = [] {
    DialogTemplate t(0, 0, 280, 150, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg");
    // Check box, value box and label in the order the page lists them.
    static const struct {
      int check, value;
      const char* label;
    } rows[] = {{1181, 1121, "台股 成交量大於"}, {1184, 1124, "台股 連續次數"}, {1182, 1122, "港股 成交量大於"},
                {1185, 1125, "港股 連續次數"},   {1183, 1123, "陸股 成交量大於"}, {1186, 1126, "陸股 連續次數"}};
    // Rows start at 10, 30, 50, 70, 90 and 110 dialog units. The value box sits two units higher
    // than its check box because it is taller, 13 units against 10, which lines up the text.
    int y = 10;
    for (const auto& r : rows) {
      t.CheckBox(r.check, ACP(r.label), 7, y, 100, 10).EditText(r.value, 112, y - 2, 60, 13);
      y += 20;
    }
    t.Control("Static", CWizSignalConditionPage::kStepPlace, "", WS_CHILD, 0, 0, 1, 1)
        .Control("Static", CWizSignalConditionPage::kDivider, "", WS_CHILD, 2, 130, 1, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizSignalConditionPage::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

// Returns the first entry matching both market and kind, or null. The pointer leads into the list
// passed in, so it must not be used after that list is changed or destroyed.
const CAlertCondition* FindCondition(const std::vector<CAlertCondition>& list, int market, int kind) {
  for (const CAlertCondition& c : list) {
    if (c.Market == market && c.Kind == kind) return &c;
  }
  return nullptr;
}

}  // namespace

// Finish and Cancel belong to the sheet, not to the page, so they are reached through the parent,
// and a page without a parent changes nothing. This runs on activation, when the page is already
// inside its sheet.
void AddWizardAccessKeys(CWnd* page) {
  CWnd* sheet = page->GetParent();
  if (!sheet) return;
  for (const auto& [id, key, suffix] : {std::tuple{ID_WIZFINISH, "&K", "(&K)"}, std::tuple{IDCANCEL, "&C", "(&C)"}}) {
    CWnd* button = sheet->GetDlgItem(id);
    if (!button) continue;
    CString text;
    button->GetWindowText(text);
    // The search keeps repeated activation from piling up suffixes: "Finish" becomes "Finish(&K)",
    // and the next time "&K" is found and the text stays. The search is case-sensitive.
    if (text.Find(key) < 0) button->SetWindowText(text + suffix);
  }
}

// ---- condition page ----

BEGIN_MESSAGE_MAP(CWizSignalConditionPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CONTROL_RANGE(BN_CLICKED, CWizSignalConditionPage::kFirstCheck, CWizSignalConditionPage::kLastCheck, OnCheck)
END_MESSAGE_MAP()

CWizSignalConditionPage::CWizSignalConditionPage() : CModePropertyPage(kTemplate, kTitle) {
  // The template must be registered before the page's window is created from it, and the
  // constructor is early enough for that.
  RegisterConditionTemplate();
}

// Builds the flat table that drives the condition page. Each line gives two rows: a type 0 row for
// the check box and a type 1 row for its value box, tied together by the value row's owner, which
// is the check box id. The line {7, 0, 1182, 2, 1122, 4, 15, 999999} gives check box 1182 in
// m_checks[2] and value box 1122 in m_values[4], starting at 15 and owned by 1182.
const std::vector<SignalConditionControl>& CWizSignalConditionPage::ControlTable() {
  // A value box starts at its minimum until a stored value replaces it.
  static const std::vector<SignalConditionControl> table = [] {
    static const struct {
      int market, kind, check, checkIndex, value, valueIndex, min, max;
    } lines[] = {{1, 0, 1181, 0, 1121, 0, 100, 999999}, {1, 1, 1184, 1, 1124, 1, 3, 10},
                 {7, 0, 1182, 2, 1122, 4, 15, 999999},  {7, 1, 1185, 3, 1125, 5, 3, 10},
                 {8, 0, 1183, 4, 1123, 2, 1000, 999999}, {8, 1, 1186, 5, 1126, 3, 3, 10}};
    // The check box and value indexes differ on some lines, so a control must be reached through
    // its own row's index and not through the row's position or its partner's index.
    std::vector<SignalConditionControl> rows;
    for (const auto& l : lines) {
      rows.push_back({l.market, l.kind, 0, l.check, -1, l.checkIndex, 0, -1, -1, -1});
      rows.push_back({l.market, 2, 1, l.value, l.check, l.valueIndex, l.min, l.min, l.max, 0});
    }
    return rows;
  }();
  return table;
}

// An object of another type leaves the earlier list in place. The controls are not touched here;
// ShowConditions brings the list to them.
void CWizSignalConditionPage::LoadFromModeData(CModeData* data) {
  if (auto* d = dynamic_cast<CSignalModeData*>(data)) m_conditions = d->GetConditions();
}

void CWizSignalConditionPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CSignalModeData*>(data);
  if (!d) return;
  // The collecting step reads the object's old conditions for the switched-off ones, so it has to
  // come before SetConditions replaces them.
  CollectConditions(*d);
  d->SetConditions(m_conditions);
}

void CWizSignalConditionPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  // The page works on its own copy because the exchange writes typed numbers into r.value. The
  // copy is made on the first exchange, and an empty table tells ResetControls and
  // CollectConditions that the controls are not bound yet.
  if (m_table.empty()) m_table = ControlTable();
  for (SignalConditionControl& r : m_table) {
    if (r.type == 0) {
      DDX_Control(pDX, r.id, m_checks[r.index]);
    } else {
      DDX_DeltaSpinBox(pDX, r.id, m_values[r.index], r.min, r.max, r.decimals, r.value);
    }
  }
  // Only a switched-on condition's value must lie in its range.
  for (const SignalConditionControl& box : m_table) {
    // The tick is read from the control itself, which the loop above has bound by now, so the two
    // loops cannot be merged or swapped. With 1181 ticked, the number in 1121 is checked against
    // 100 to 999999; with it unticked, this loop skips that number.
    if (box.type != 0 || m_checks[box.index].GetCheck() != BST_CHECKED) continue;
    for (SignalConditionControl& r : m_table) {
      if (r.owner == box.id) DDV_MinMaxDeltaSpinBox(pDX, r.id, m_values[r.index], r.min, r.max, r.decimals, r.value);
    }
  }
}

BOOL CWizSignalConditionPage::OnInitDialog() {
  // The base call runs the first data exchange, which fills m_table and binds the controls. The
  // steps and ResetControls below depend on both.
  CModePropertyPage::OnInitDialog();
  if (CWnd* divider = GetDlgItem(kDivider)) divider->ShowWindow(SW_HIDE);
  // The wizard's own step list stands for the page's.
  if (CWnd* place = GetDlgItem(kStepPlace)) place->ShowWindow(SW_HIDE);
  // The value indexes do not follow the market order: 0 is market 1 with minimum 100, 2 is market
  // 8 with minimum 1000 and 4 is market 7 with minimum 15. Each step is half or a third of its
  // minimum. The boxes at 1, 3 and 5, which run from 3 to 10, are given no step here.
  m_values[0].SetDelta(50);
  m_values[2].SetDelta(500);
  m_values[4].SetDelta(5);
  ResetControls();
  return TRUE;
}

void CWizSignalConditionPage::ResetControls() {
  if (!GetSafeHwnd() || m_table.empty()) return;
  // The order matters. EnableValues looks at whether a check box is enabled and ticked, so the
  // entitlements and the stored ticks must be in place first. Setting a tick from code sends no
  // click message, which is why the value boxes are enabled explicitly for every check box id.
  EnableByAuthorisation();
  ShowConditions();
  for (int id = kFirstCheck; id <= kLastCheck; ++id) EnableValues(id);
}

void CWizSignalConditionPage::EnableByAuthorisation() {
  // Without the quote service's exchange list the check boxes keep the template's state.
  const EntitledExchanges entitled = GetEntitledExchanges();
  // A missing list and an empty one differ: without a list nothing is changed, while an empty list
  // disables the check box of every row.
  if (!entitled) return;
  for (const SignalConditionControl& r : m_table) {
    if (r.type != 0 || !GetDlgItem(r.id)) continue;
    bool on = false;
    for (const EntitledExchange& e : *entitled) on = on || e.id == r.market;
    m_checks[r.index].EnableWindow(on);
  }
}

// Shows the loaded conditions. A market and kind with no stored entry keeps its present tick and
// value, which on first showing is the minimum from the table.
void CWizSignalConditionPage::ShowConditions() {
  for (const SignalConditionControl& box : m_table) {
    if (box.type != 0) continue;
    const CAlertCondition* found = FindCondition(m_conditions, box.market, box.kind);
    if (!found) continue;
    if (GetDlgItem(box.id)) m_checks[box.index].SetCheck(found->Enabled ? BST_CHECKED : BST_UNCHECKED);
    size_t k = 0;
    for (const SignalConditionControl& r : m_table) {
      // Parameters go to the owned value boxes in table order, with k advancing only when one is
      // used. The table has one value box for each check box, so Params[0] is shown and an empty
      // Params leaves the box as it was.
      if (r.owner != box.id || k >= found->Params.size()) continue;
      m_values[r.index].SetValue(found->Params[k++]);
    }
  }
}

void CWizSignalConditionPage::EnableValues(int checkId) {
  for (const SignalConditionControl& box : m_table) {
    if (box.type != 0 || box.id != checkId) continue;
    const CButton& check = m_checks[box.index];
    // Being ticked is not enough: a stored condition for a market the user is not entitled to can
    // be ticked in a disabled check box, and its value box must stay disabled too.
    const bool on = check.IsWindowEnabled() && check.GetCheck() == BST_CHECKED;
    for (const SignalConditionControl& r : m_table) {
      if (r.owner == checkId) m_values[r.index].EnableWindow(on);
    }
  }
}

BOOL CWizSignalConditionPage::OnSetActive() {
  AddWizardAccessKeys(this);
  return CModePropertyPage::OnSetActive();
}

void CWizSignalConditionPage::OnCheck(UINT id) { EnableValues(static_cast<int>(id)); }

void CWizSignalConditionPage::OnPaint() {
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}

// Rebuilds m_conditions from the controls, giving one entry for each check box in table order,
// whether it is switched on or off.
void CWizSignalConditionPage::CollectConditions(const CSignalModeData& stored) {
  // Before the page was ever shown its controls hold nothing: the loaded list stands.
  if (!GetSafeHwnd() || m_table.empty()) return;
  m_conditions.clear();
  for (const SignalConditionControl& box : m_table) {
    if (box.type != 0) continue;
    CAlertCondition c;
    c.Market = box.market;
    c.Kind = box.kind;
    c.Enabled = m_checks[box.index].GetCheck() == BST_CHECKED ? 1 : 0;
    // A switched-on condition takes its number from the value box. A switched-off one takes the
    // parameters already stored in the target object, so a number left in a disabled box is never
    // saved. With 1181 unticked and 500 stored, 500 is kept whatever 1121 shows; if nothing was
    // stored, Params stays empty.
    if (c.Enabled) {
      for (const SignalConditionControl& r : m_table) {
        if (r.owner != box.id) continue;
        int v = 0;
        m_values[r.index].GetValue(v);
        c.Params.push_back(v);
      }
    } else if (const CAlertCondition* old = FindCondition(stored.GetConditions(), c.Market, c.Kind)) {
      c.Params = old->Params;
    }
    m_conditions.push_back(c);
  }
}

// ---- display page ----

namespace {

constexpr UINT kNoColumn = 43529, kMoveUpTip = 43615, kMoveDownTip = 43616, kDigitFaceDefault = 36022;

// Both list styles on the column list are needed by a check list box: it draws its own entries
// with their check marks, and LBS_HASSTRINGS keeps the text in the list.
void RegisterDisplayTemplate() {
  static const bool registered = [] {
    using P = CWizSignalDisplayPage;
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate t(0, 0, 280, 214, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .RadioButton(P::kType1, ACP("列表"), 7, 8, 50, 10, WS_GROUP)
        .RadioButton(P::kType2, ACP("跑馬燈"), 7, 24, 50, 10)
        .LText(-1, ACP("速度:"), 60, 25, 24, 8)
        .ComboBox(P::kSpeed, 86, 23, 50, 80, list)
        .CheckBox(P::kShowTab, ACP("顯示頁籤"), 146, 8, 60, 10)
        .CheckBox(P::kRotate, ACP("輪播, 每"), 146, 24, 50, 10)
        .EditText(P::kCycle, 198, 22, 36, 13)
        .LText(-1, ACP("秒"), 238, 25, 20, 8)
        .LText(-1, ACP("顯示欄位:"), 7, 44, 80, 8)
        .ListBox(P::kColumns, 7, 55, 120, 80, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(P::kUp, "", 131, 74, 16, 14)
        .PushButton(P::kDown, "", 131, 94, 16, 14);
    AddFontRow(t, 146, P::kFontSize, P::kTextFace, P::kDigitFace, list);
    t.Control("Static", P::kStepPlace, "", WS_CHILD, 0, 0, 1, 1)
        .Control("Static", P::kDivider, "", WS_CHILD, 2, 170, 1, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(P::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

// Gives an empty string when nothing is selected, because the text is fetched only for a valid
// index.
CString SelectedText(CComboBox& box) {
  CString text;
  const int at = box.GetCurSel();
  if (at != CB_ERR) box.GetLBText(at, text);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWizSignalDisplayPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizSignalDisplayPage::kType1, OnType)
  ON_BN_CLICKED(CWizSignalDisplayPage::kType2, OnType)
  ON_CBN_SELCHANGE(CWizSignalDisplayPage::kSpeed, OnSpeed)
  ON_BN_CLICKED(CWizSignalDisplayPage::kShowTab, OnShowTab)
  ON_BN_CLICKED(CWizSignalDisplayPage::kRotate, OnRotate)
  ON_CBN_SELCHANGE(CWizSignalDisplayPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizSignalDisplayPage::kTextFace, OnTextFace)
  ON_CBN_SELCHANGE(CWizSignalDisplayPage::kDigitFace, OnDigitFace)
  ON_BN_CLICKED(CWizSignalDisplayPage::kUp, OnUp)
  ON_BN_CLICKED(CWizSignalDisplayPage::kDown, OnDown)
  ON_LBN_SELCHANGE(CWizSignalDisplayPage::kColumns, OnColumnSelChanged)
END_MESSAGE_MAP()

CWizSignalDisplayPage::CWizSignalDisplayPage() : CModePropertyPage(kTemplate, kTitle) { RegisterDisplayTemplate(); }

void CWizSignalDisplayPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CSignalModeData*>(data);
  if (!d) return;
  m_nType = d->m_nType;
  m_nSpeed = d->m_nSpeed;
  m_nShowTab = d->m_nShowTab;
  m_nRotate = d->m_nRotate;
  m_nCycleTime = d->m_nCycleTime;
  m_nFontSize = d->GetFontSize();
  m_strTextFace = d->GetTextFontFace();
  m_strDigitFace = d->GetDigitFontFace();
}

// Type, speed, tab, cycling and font values are kept current by the click and selection handlers,
// so they are written as they stand, even for a page never shown. The cycle time and the columns
// need the extra steps below.
void CWizSignalDisplayPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CSignalModeData*>(data);
  if (!d) return;
  d->m_nType = m_nType;
  d->m_nSpeed = m_nSpeed;
  d->m_nShowTab = m_nShowTab;
  d->m_nRotate = m_nRotate;
  if (m_spCycle.GetSafeHwnd()) {
    m_spCycle.GetValue(m_nCycleTime);
    // The stored cycle time changes only when the exchange succeeds and cycling is on. With
    // cycling off, or with a number the exchange refuses, the target keeps its old time.
    if (UpdateData(TRUE) && m_nRotate) d->m_nCycleTime = m_nCycleTime;
  }
  // The columns come from the list on Commit; a page never shown leaves the stored ones.
  if (m_order.GetSize() == 8) {
    // The order and the shown columns go in before the start columns are asked for, because the
    // start columns depend on both.
    d->SetAllFieldSort(m_order);
    d->SetSelectField(m_shown);
    // Each tab scrolls from the first column still shown.
    CUIntArray starts;
    d->GetDefaultStartColumns(starts);
    d->SetStartColumns(starts);
  }
  d->SetFontSize(m_nFontSize);
  d->SetTextFontFace(m_strTextFace);
  d->SetDigitFontFace(m_strDigitFace);
}

void CWizSignalDisplayPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kSpeed, m_cbSpeed);
  DDX_Control(pDX, kType2, m_rdType2);
  DDX_Control(pDX, kType1, m_rdType1);
  DDX_Control(pDX, kShowTab, m_chkShowTab);
  DDX_Control(pDX, kRotate, m_chkRotate);
  // The cycling check box must be bound before this call, because its state is passed as an
  // argument.
  wizpage::ExchangeCycle(pDX, kCycle, m_spCycle, m_nCycleTime, ButtonChecked(m_chkRotate) != 0,
                         wizpage::CycleForm::kBothWays);
  DDX_Control(pDX, kColumns, m_lbColumns);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  DDX_Control(pDX, kUp, m_btnUp);
  DDX_Control(pDX, kDown, m_btnDown);
}

BOOL CWizSignalDisplayPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  if (CWnd* divider = GetDlgItem(kDivider)) divider->ShowWindow(SW_HIDE);
  // The wizard's own step list stands for the page's.
  if (CWnd* place = GetDlgItem(kStepPlace)) place->ShowWindow(SW_HIDE);
  // The range and the decimal places are set before ResetControls puts the stored time into the
  // box.
  m_spCycle.SetRange(3, 180);
  m_spCycle.SetDP(0);
  ResetControls();
  if (m_tip.Create(this)) {
    m_tip.AddWindowTool(&m_btnUp, SheetString(kMoveUpTip));
    m_tip.AddWindowTool(&m_btnDown, SheetString(kMoveDownTip));
  }
  SetMoveButtonImage(m_btnUp, true);
  SetMoveButtonImage(m_btnDown, false);
  return TRUE;
}

void CWizSignalDisplayPage::OnPaint() {
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}

void CWizSignalDisplayPage::ResetControls() {
  // The column list's window stands for the whole page: without it no control is bound and the
  // members alone hold the values.
  if (!m_lbColumns.GetSafeHwnd()) return;
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  // This ticks the type's radio button, which FillColumnList reads further down to decide whether
  // the list and its arrows are enabled. It must therefore come first.
  ApplyType(m_nType);
  m_cbSpeed.ResetContent();
  for (UINT id : {44002u, 44003u, 44004u}) m_cbSpeed.AddString(SheetString(id));
  // Speeds count from 1 and list entries from 0, so speed 2 selects entry 1. OnSpeed adds the 1
  // back.
  m_cbSpeed.SetCurSel(m_nSpeed - 1);
  CheckButton(m_chkShowTab, m_nShowTab);
  CheckButton(m_chkRotate, m_nRotate);
  m_spCycle.SetValue(m_nCycleTime);
  FillColumnList();
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(m_nFontSize);
  CFontMgr2* fonts = GetFontMgr();
  const CString system = fonts ? fonts->GetSystemFaceName() : CString();
  // An empty stored face is replaced in the member and not just on screen, so saving after the
  // page was shown writes the actual face name. The digit face below is treated the same way with
  // its own default.
  if (m_strTextFace.IsEmpty()) m_strTextFace = system;
  SelectFaceOr(m_cbTextFace, m_strTextFace, system);
  const CString digits = SheetString(kDigitFaceDefault);
  if (m_strDigitFace.IsEmpty()) m_strDigitFace = digits;
  SelectFaceOr(m_cbDigitFace, m_strDigitFace, digits);
}

// The speed list is the ticker's; the page never disables it for the list.
void CWizSignalDisplayPage::ApplyType(int type) {
  // Everything that depends on the type is first cleared and disabled, then the chosen type
  // switches its own controls on. A type other than 1 or 2 thus leaves both radio buttons unticked
  // and the list's controls disabled.
  CheckButton(m_rdType1, 0);
  CheckButton(m_rdType2, 0);
  for (CWnd* w : {static_cast<CWnd*>(&m_chkShowTab), static_cast<CWnd*>(&m_chkRotate), static_cast<CWnd*>(&m_spCycle),
                  static_cast<CWnd*>(&m_lbColumns), static_cast<CWnd*>(&m_btnUp), static_cast<CWnd*>(&m_btnDown)}) {
    w->EnableWindow(FALSE);
  }
  if (type == 2) {
    CheckButton(m_rdType2, 1);
    m_cbSpeed.EnableWindow(TRUE);
  } else if (type == 1) {
    CheckButton(m_rdType1, 1);
    for (CWnd* w : {static_cast<CWnd*>(&m_chkShowTab), static_cast<CWnd*>(&m_chkRotate),
                    static_cast<CWnd*>(&m_lbColumns), static_cast<CWnd*>(&m_btnUp), static_cast<CWnd*>(&m_btnDown)}) {
      w->EnableWindow(TRUE);
    }
    // The cycle time has a second condition besides the type, so it is left out of the loop above:
    // it is usable only while cycling is switched on.
    m_spCycle.EnableWindow(m_nRotate != 0);
  }
}

void CWizSignalDisplayPage::FillColumnList() {
  // Each reset takes the order and the shown columns afresh from the working copy, dropping moves
  // and ticks made in the list since. If there is no signal working copy, the arrays keep what
  // they held.
  if (auto* d = dynamic_cast<CSignalModeData*>(GetWorkingCopy())) {
    m_order.Copy(d->GetAllFieldSort());
    m_shown.Copy(d->GetSelectField());
  }
  m_lbColumns.ResetContent();
  const BOOL list = ButtonChecked(m_rdType1);
  m_lbColumns.EnableWindow(list);
  m_btnUp.EnableWindow(list);
  m_btnDown.EnableWindow(list);
  for (INT_PTR i = 0; i < m_order.GetSize(); ++i) {
    const UINT id = m_order[i];
    // Only columns 2 to 6 can be moved or hidden, so only they get an entry: id 4 shows string
    // 60068. Ids 0, 1 and 7 are put back at fixed places by CheckColumns.
    if (id < 2 || id > 6) continue;
    const int at = m_lbColumns.AddString(SheetString(60066 + (id - 2)));
    // The id travels with the entry as item data, which lets CheckColumns read the new order after
    // entries have been moved.
    m_lbColumns.SetItemData(at, id);
    for (INT_PTR k = 0; k < m_shown.GetSize(); ++k) {
      if (m_shown[k] == id) m_lbColumns.SetCheck(at, 1);
    }
  }
  // Selects the last entry, or nothing when the list is empty, since the index is then -1.
  // Selecting from code sends no selection message, so the arrows are updated by hand below.
  m_lbColumns.SetCurSel(m_lbColumns.GetCount() - 1);
  // The ticker has no column order: its move buttons stay off.
  if (list) UpdateMoveButtons(m_lbColumns.GetCount() - 1);
}

void CWizSignalDisplayPage::UpdateMoveButtons(int index) {
  EnableMoveArrows(index, m_lbColumns.GetCount(), m_btnUp, m_btnDown);
}

void CWizSignalDisplayPage::OnType() {
  // If neither radio button is ticked, the earlier type stays and is applied again.
  if (ButtonChecked(m_rdType2)) {
    m_nType = 2;
  } else if (ButtonChecked(m_rdType1)) {
    m_nType = 1;
  }
  ApplyType(m_nType);
}

void CWizSignalDisplayPage::OnSpeed() { m_nSpeed = m_cbSpeed.GetCurSel() + 1; }
void CWizSignalDisplayPage::OnShowTab() { m_nShowTab = ButtonChecked(m_chkShowTab); }
void CWizSignalDisplayPage::OnRotate() {
  m_nRotate = ButtonChecked(m_chkRotate);
  m_spCycle.EnableWindow(m_nRotate != 0);
}
void CWizSignalDisplayPage::OnFontSize() { m_nFontSize = m_cbFontSize.GetSelSize(); }
void CWizSignalDisplayPage::OnTextFace() { m_strTextFace = SelectedText(m_cbTextFace); }
void CWizSignalDisplayPage::OnDigitFace() { m_strDigitFace = SelectedText(m_cbDigitFace); }
void CWizSignalDisplayPage::OnColumnSelChanged() { UpdateMoveButtons(m_lbColumns.GetCurSel()); }

void CWizSignalDisplayPage::MoveColumn(bool up) {
  const int at = m_lbColumns.GetCurSel();
  if (at == LB_ERR) return;
  const int other = MoveCheckListEntry(m_lbColumns, at, up);
  // LB_ERR means nothing was moved, so the arrows keep their state. Otherwise they are set for the
  // entry's new place.
  if (other != LB_ERR) UpdateMoveButtons(other);
}

// Reads the column order and the shown columns back from the list. Entries standing as 3, 2, 4, 5,
// 6 give the order 0, 1, 3, 2, 4, 5, 6, 7.
void CWizSignalDisplayPage::CheckColumns() {
  m_order.RemoveAll();
  m_order.Add(0);
  m_order.Add(1);
  bool whole = m_lbColumns.GetCount() == 5;
  for (int i = 0; i < 5 && whole; ++i) {
    const DWORD_PTR id = m_lbColumns.GetItemData(i);
    whole = id >= 2 && id <= 6;
    m_order.Add(static_cast<UINT>(id));
  }
  m_order.Add(7);
  // A list without exactly five entries, or with an id outside 2 to 6, falls back to the plain
  // order 0 to 7. The partly built order is discarded, so m_order has eight ids either way.
  if (!whole) {
    m_order.RemoveAll();
    for (UINT id = 0; id < 8; ++id) m_order.Add(id);
  }
  // The shown columns are gathered in list order and hold only ticked entries, so the fixed ids 0,
  // 1 and 7 are never among them.
  m_shown.RemoveAll();
  for (int i = 0; i < m_lbColumns.GetCount(); ++i) {
    if (m_lbColumns.GetCheck(i)) m_shown.Add(static_cast<UINT>(m_lbColumns.GetItemData(i)));
  }
}

BOOL CWizSignalDisplayPage::Commit() {
  if (!UpdateData(TRUE)) return FALSE;
  CheckColumns();
  // At least one column must be ticked whichever type is chosen, so the ticker is refused as well
  // when no column is. The arrays have already been updated by then, and the page stays open for
  // correction.
  if (m_shown.GetSize() == 0) {
    TellSheetUser(this, kNoColumn);
    return FALSE;
  }
  return TRUE;
}

// ---- filter page ----

namespace {

constexpr UINT kNoExchange = 43512;

void RegisterFilterTemplate() {
  static const bool registered = [] {
    using P = CWizSignalFilterPage;
    DialogTemplate t(0, 0, 280, 250, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg");
    // The position in this array is the row number used for the floors' flags and values across
    // the page. A label may not be moved without moving the matching row in the mode data, and
    // there must be kRows labels.
    static const char* const rows[] = {"上海A股", "上海B股", "深圳A股", "深圳B股", "港股", "台股"};
    for (int i = 0; i < P::kRows; ++i) {
      const int y = 10 + i * 18;
      // Control ids run on from the first of their kind, so row r has the check box
      // kFirstPriceCheck + r. The click handlers get the row back by subtracting.
      t.CheckBox(P::kFirstPriceCheck + i, "", 7, y, 10, 10)
          .LText(P::kFirstPriceLabel + i, ACP(rows[i]), 19, y + 1, 40, 8)
          .EditText(P::kFirstPrice + i, 60, y - 2, 60, 13)
          .CheckBox(P::kFirstVolumeCheck + i, "", 140, y, 10, 10)
          .LText(P::kFirstVolumeLabel + i, ACP(rows[i]), 152, y + 1, 40, 8)
          .EditText(P::kFirstVolume + i, 193, y - 2, 60, 13);
    }
    t.CheckBox(P::kExch, ACP("依交易所過濾"), 7, 124, 80, 10)
        .ListBox(P::kExchList, 7, 137, 160, 70, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .CheckBox(P::kList, ACP("依商品群組過濾"), 7, 214, 80, 10)
        .EditText(P::kListName, 92, 212, 120, 12, ES_READONLY)
        .PushButton(P::kPickList, ACP("選擇..."), 216, 211, 46, 14)
        .Control("Static", P::kStepPlace, "", WS_CHILD, 0, 0, 1, 1)
        .Control("Static", P::kDivider, "", WS_CHILD, 2, 230, 1, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(P::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// The two numeric ranges cover six ids each, one for each row. They have to match the ids starting
// at kFirstPriceCheck and kFirstVolumeCheck, because the handlers use the difference as an array
// index without checking it.
BEGIN_MESSAGE_MAP(CWizSignalFilterPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CONTROL_RANGE(BN_CLICKED, 1181, 1186, OnPriceCheck)
  ON_CONTROL_RANGE(BN_CLICKED, 1187, 1192, OnVolumeCheck)
  ON_BN_CLICKED(CWizSignalFilterPage::kExch, OnExchCheck)
  ON_CONTROL(CLBN_CHKCHANGE, CWizSignalFilterPage::kExchList, OnExchChange)
  ON_BN_CLICKED(CWizSignalFilterPage::kList, OnListCheck)
  ON_BN_CLICKED(CWizSignalFilterPage::kPickList, OnChooseList)
END_MESSAGE_MAP()

CWizSignalFilterPage::CWizSignalFilterPage() : CModePropertyPage(kTemplate, kTitle) { RegisterFilterTemplate(); }

void CWizSignalFilterPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CSignalModeData*>(data);
  if (!d) return;
  for (int r = 0; r < kRows; ++r) {
    m_nPriceFlag[r] = d->GetFilterByPrice(r) ? 1 : 0;
    m_nVolumeFlag[r] = d->GetFilterByAvgVol(r) ? 1 : 0;
  }
  m_nFilterByExch = d->m_nFilterByExch;
  m_nSymbolList = d->m_nSymbolList;
  for (int r = 0; r < kRows; ++r) {
    // A floor's value is taken over only when the floor is on. For one that is off, the member
    // keeps the value it already had, and that is what the box shows.
    if (m_nPriceFlag[r]) m_nPrice[r] = d->GetPrice(r);
    if (m_nVolumeFlag[r]) m_nVolume[r] = d->GetAvgVol(r);
  }
}

// The floors are written from the members, not read from the boxes. Typed numbers reach the
// members through the exchange that Commit runs, so Commit has to succeed before this is called.
// The value of a switched-off floor is not written, which leaves the target's stored one in place.
void CWizSignalFilterPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CSignalModeData*>(data);
  if (!d) return;
  for (int r = 0; r < kRows; ++r) {
    if (m_nVolumeFlag[r]) d->SetAvgVol(m_nVolume[r], r);
  }
  for (int r = 0; r < kRows; ++r) d->SetFilterByAvgVol(m_nVolumeFlag[r], r);
  for (int r = 0; r < kRows; ++r) {
    if (m_nPriceFlag[r]) d->SetPrice(m_nPrice[r], r);
  }
  for (int r = 0; r < kRows; ++r) d->SetFilterByPrice(m_nPriceFlag[r], r);
  d->m_nFilterByExch = m_nFilterByExch;
  // The exchanges and the list come from the controls; a page never shown leaves them stored.
  if (m_lbExch.GetSafeHwnd()) {
    CUIntArray ids;
    for (int i = 0; i < m_lbExch.GetCount(); ++i) {
      if (m_lbExch.GetCheck(i)) ids.Add(static_cast<UINT>(m_lbExch.GetItemData(i)));
    }
    d->SetExchIDs(ids);
    int* flags[6] = {&d->m_nTSE, &d->m_nOTC, &d->m_nHKStock, &d->m_nHKFutOpt, &d->m_nShanghai, &d->m_nShenzhen};
    // m_nFlagEntry holds, for each of the six flags in this order, the index of its list entry, or
    // a negative number if it has none. Entry 2 in the first place makes m_nTSE follow the tick of
    // list entry 2; -1 makes it 0. The order of the pointers must stay in step with the one
    // FillSignalExchanges uses.
    for (int f = 0; f < 6; ++f) *flags[f] = m_nFlagEntry[f] >= 0 && m_lbExch.GetCheck(m_nFlagEntry[f]) ? 1 : 0;
    d->GetListID(TRUE)->SetData(m_listID.GetType(), m_listID.GetID(), TRUE);
  }
  d->m_nSymbolList = m_nSymbolList;
}

void CWizSignalFilterPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  // Binding and filling are left to the pass that fills the controls, which also comes first when
  // the window is created. Doing the same on the saving pass would read the box of an unticked
  // floor into its member.
  if (!pDX->m_bSaveAndValidate) {
    for (int r = 0; r < kRows; ++r) {
      DDX_Control(pDX, kFirstPriceCheck + r, m_chkPrice[r]);
      DDX_SpinBox(pDX, kFirstPrice + r, m_spPrice[r], 1, 999999, 2, m_nPrice[r]);
      DDX_Control(pDX, kFirstPriceLabel + r, m_stPrice[r]);
      DDX_Control(pDX, kFirstVolumeCheck + r, m_chkVolume[r]);
      DDX_SpinBox(pDX, kFirstVolume + r, m_spVolume[r], 1, 100000, 0, m_nVolume[r]);
      DDX_Control(pDX, kFirstVolumeLabel + r, m_stVolume[r]);
    }
  }
  // Only a switched-on floor is read back and must lie in its range; one switched off keeps the
  // value it had.
  for (int r = 0; r < kRows; ++r) {
    // On the first filling pass no box is ticked yet, because ResetControls sets the ticks
    // afterwards, so nothing is checked then. When saving, a ticked price must lie between 1 and
    // 999999 with two decimals, and a ticked volume between 1 and 100000 with none.
    if (!ButtonChecked(m_chkPrice[r])) continue;
    if (pDX->m_bSaveAndValidate) DDX_SpinBox(pDX, kFirstPrice + r, m_spPrice[r], 1, 999999, 2, m_nPrice[r]);
    DDV_MinMaxSpinBox(pDX, kFirstPrice + r, m_spPrice[r], 1, 999999, 2, m_nPrice[r]);
  }
  for (int r = 0; r < kRows; ++r) {
    if (!ButtonChecked(m_chkVolume[r])) continue;
    if (pDX->m_bSaveAndValidate) DDX_SpinBox(pDX, kFirstVolume + r, m_spVolume[r], 1, 100000, 0, m_nVolume[r]);
    DDV_MinMaxSpinBox(pDX, kFirstVolume + r, m_spVolume[r], 1, 100000, 0, m_nVolume[r]);
  }
  DDX_Control(pDX, kExchList, m_lbExch);
  DDX_Control(pDX, kExch, m_chkExch);
  DDX_Control(pDX, kList, m_chkList);
  DDX_Control(pDX, kListName, m_edList);
  DDX_Control(pDX, kPickList, m_btnList);
}

BOOL CWizSignalFilterPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  if (CWnd* divider = GetDlgItem(kDivider)) divider->ShowWindow(SW_HIDE);
  // The wizard's own step list stands for the page's.
  if (CWnd* place = GetDlgItem(kStepPlace)) place->ShowWindow(SW_HIDE);
  ResetControls();
  return TRUE;
}

void CWizSignalFilterPage::OnPaint() {
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}

void CWizSignalFilterPage::ResetControls() {
  if (!m_lbExch.GetSafeHwnd()) return;
  m_nMask = SignalMarketMask();
  // A row whose market the catalogue lacks keeps its stored flag and value untouched.
  for (int r = 0; r < kRows; ++r) {
    const bool offered = (m_nMask & RowBit(r)) != 0;
    m_chkVolume[r].EnableWindow(offered);
    // The value box needs both conditions: the market is offered and the floor is on.
    // OnVolumeCheck later looks at the tick alone, which is enough because a disabled check box
    // cannot be clicked.
    m_spVolume[r].EnableWindow(offered && m_nVolumeFlag[r]);
    m_stVolume[r].EnableWindow(offered);
    // A row that is not offered gets no tick even if its stored flag is set. The exchange goes by
    // ticks, so on a freshly opened page it passes over the row, and the save writes back the
    // loaded flag and value.
    if (offered) {
      CheckButton(m_chkVolume[r], m_nVolumeFlag[r]);
      m_spVolume[r].SetValue(m_nVolume[r]);
    }
  }
  for (int r = 0; r < kRows; ++r) {
    const bool offered = (m_nMask & RowBit(r)) != 0;
    m_chkPrice[r].EnableWindow(offered);
    m_spPrice[r].EnableWindow(offered && m_nPriceFlag[r]);
    m_stPrice[r].EnableWindow(offered);
    if (offered) {
      CheckButton(m_chkPrice[r], m_nPriceFlag[r]);
      m_spPrice[r].SetValue(m_nPrice[r]);
    }
  }
  // The exchanges and the symbol list come from the working copy and not from the loaded members.
  // Without one, the floors are still shown and the rest is left alone.
  auto* d = dynamic_cast<CSignalModeData*>(GetWorkingCopy());
  if (!d) return;
  FillSignalExchanges(m_lbExch, m_nFlagEntry, *d);
  CheckButton(m_chkExch, m_nFilterByExch);
  CheckButton(m_chkList, m_nSymbolList);
  const CListID* list = d->GetListID(TRUE);
  // The page keeps its own copy of the list id, so choosing another list changes nothing in the
  // working copy until the page is saved.
  m_listID.SetData(list->GetType(), list->GetID(), TRUE);
  m_edList.SetWindowText(SignalWatchListName(m_listID));
}

void CWizSignalFilterPage::OnPriceCheck(UINT id) {
  const int r = static_cast<int>(id) - kFirstPriceCheck;
  m_nPriceFlag[r] = ButtonChecked(m_chkPrice[r]);
  m_spPrice[r].EnableWindow(m_nPriceFlag[r]);
}

void CWizSignalFilterPage::OnVolumeCheck(UINT id) {
  const int r = static_cast<int>(id) - kFirstVolumeCheck;
  m_nVolumeFlag[r] = ButtonChecked(m_chkVolume[r]);
  m_spVolume[r].EnableWindow(m_nVolumeFlag[r]);
}

void CWizSignalFilterPage::OnExchCheck() {
  m_nFilterByExch = ButtonChecked(m_chkExch);
  // Switching the filter off also clears the exchange ticks. Switching it on ticks nothing, so the
  // user still has to choose at least one exchange before Commit accepts the page.
  if (m_nFilterByExch) return;
  for (int i = 0; i < m_lbExch.GetCount(); ++i) m_lbExch.SetCheck(i, 0);
}

void CWizSignalFilterPage::OnExchChange() {
  bool any = false;
  for (int i = 0; i < m_lbExch.GetCount(); ++i) any = any || m_lbExch.GetCheck(i) != 0;
  // The flag follows the ticks in both directions: the first exchange ticked switches the filter
  // on, and unticking the last one switches it off.
  m_nFilterByExch = any ? 1 : 0;
  CheckButton(m_chkExch, m_nFilterByExch);
}

void CWizSignalFilterPage::OnListCheck() { m_nSymbolList = ButtonChecked(m_chkList); }

void CWizSignalFilterPage::OnChooseList() {
  // Leaving the picker without a choice keeps the list, its name and the check box as they were. A
  // choice also switches the list filter on, so no separate click is needed.
  if (!PickSymbolListInto(this, m_listID, 0, FALSE, TRUE)) return;
  m_edList.SetWindowText(SignalWatchListName(m_listID));
  m_nSymbolList = 1;
  CheckButton(m_chkList, 1);
}

BOOL CWizSignalFilterPage::Commit() {
  // A filter by exchange with no exchange ticked is refused before the floors are looked at, so
  // the user gets that message first. If the page was never shown there is no list to count, and
  // this test is skipped.
  if (m_nFilterByExch && m_lbExch.GetSafeHwnd()) {
    bool any = false;
    for (int i = 0; i < m_lbExch.GetCount(); ++i) any = any || m_lbExch.GetCheck(i) != 0;
    if (!any) {
      TellSheetUser(this, kNoExchange);
      return FALSE;
    }
  }
  return UpdateData(TRUE);
}

// ---- alert page ----

namespace {

// The four buttons use ids 1101 to 1104, which this page's own message map does not name. Their
// clicks therefore fall through to the map of CSignalAlertPage, and the ids must stay the ones
// handled there.
void RegisterAlertTemplate() {
  static const bool registered = [] {
    using P = CWizSignalAlertPage;
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate t(0, 0, 280, 214, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .ComboBox(P::kGroup, 7, 7, 100, 100, list)
        .ComboBox(P::kSubGroup, 7, 24, 100, 100, list)
        .ListBox(P::kAvailable, 7, 42, 100, 150, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS)
        .PushButton(1103, ACP("加入 >"), 114, 70, 46, 14)
        .PushButton(1104, ACP("< 移除"), 114, 90, 46, 14)
        .LText(-1, ACP("選取的警示:"), 167, 9, 80, 8)
        .ListBox(P::kChosen, 167, 24, 86, 168, WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS)
        .PushButton(1101, "", 257, 70, 16, 14)
        .PushButton(1102, "", 257, 90, 16, 14)
        .Control("Static", P::kStepPlace, "", WS_CHILD, 0, 0, 1, 1)
        .Control("Static", P::kDivider, "", WS_CHILD, 2, 196, 1, 10);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(P::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// The sheet's map names the sheet dialog's ids; these take the wizard dialog's first, and a
// double click in the chosen list does nothing here.
BEGIN_MESSAGE_MAP(CWizSignalAlertPage, CSignalAlertPage)
  ON_WM_PAINT()
  ON_LBN_DBLCLK(CWizSignalAlertPage::kAvailable, OnAdd)
  ON_LBN_DBLCLK(CWizSignalAlertPage::kChosen, OnChosenDoubleClick)
  ON_LBN_SELCHANGE(CWizSignalAlertPage::kChosen, OnChosenSelChanged)
  ON_CBN_SELENDOK(CWizSignalAlertPage::kGroup, OnGroupChanged)
  ON_CBN_SELENDOK(CWizSignalAlertPage::kSubGroup, OnSubGroupChanged)
END_MESSAGE_MAP()

CWizSignalAlertPage::CWizSignalAlertPage()
    : CSignalAlertPage(kTemplate, kTitle, ListIds{kGroup, kSubGroup, kAvailable, kChosen}) {
  RegisterAlertTemplate();
}

BOOL CWizSignalAlertPage::OnInitDialog() {
  // The base class sets up the lists using the control ids passed to it in the constructor; only
  // the wizard's two placeholder controls are left to hide here.
  CSignalAlertPage::OnInitDialog();
  if (CWnd* divider = GetDlgItem(kDivider)) divider->ShowWindow(SW_HIDE);
  // The wizard's own step list stands for the page's.
  if (CWnd* place = GetDlgItem(kStepPlace)) place->ShowWindow(SW_HIDE);
  return TRUE;
}

BOOL CWizSignalAlertPage::OnSetActive() {
  AddWizardAccessKeys(this);
  return CSignalAlertPage::OnSetActive();
}

void CWizSignalAlertPage::OnPaint() {
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}

void CWizSignalAlertPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CSignalModeData*>(data);
  auto* own = dynamic_cast<CSignalModeData*>(GetWorkingCopy());
  // Nothing is copied if either object is not a signal one. When the target is the working copy
  // itself, the choice is already in place.
  if (!d || !own || d == own) return;
  d->SetAlertSelectIDs(own->GetAlertSelectIDs());
  d->SetAlertIDs(own->GetAlertIDs());
  d->SetAllColumnWidths(own->GetAllColumnWidths());
  // The display page also writes start columns to the object it saves to, so when both pages save
  // to the same object, the later save decides them.
  d->SetStartColumns(own->GetStartColumns());
}
