/*
 * Runs the sector pane's three wizard pages: the choice of group and subgroup, the table and chart
 * layout, and the fonts with the title line. Each page copies its values from the wizard's
 * settings object in LoadFromModeData, changes the copy as the user clicks and writes it back in
 * SaveToModeData. The exception is the national-index flag, which the group page puts into the
 * settings object at once, because the layout page reads it there each time it is activated to
 * decide which controls to offer. The pages' dialog templates are built in code and registered by
 * the constructors.
 */
#include "miratholm/panes/wizard/CWizSectorPages.h"

#include <initializer_list>
#include <vector>

#include "miratholm/panes/wizard/WizPageKit.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The fields a national index has no values for.
constexpr int kFirstNationalGap = 4, kLastNationalGap = 7;

// The static runs the registration once, when the first page of this kind is constructed, and
// later pages reuse the template. The outcome is kept either way, so a failed registration is not
// tried again.
void RegisterGroupTemplate() {
  static const bool registered = [] {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate t(0, 0, 280, 120, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("類股:"), 7, 11, 30, 8)
        .ComboBox(CWizSectorGroupPage::kGroup, 40, 9, 110, 100, list)
        .ComboBox(CWizSectorGroupPage::kSubGroup, 156, 9, 110, 100, list)
        .Control("Static", CWizSectorGroupPage::kStepPlace, "", WS_CHILD, 0, 0, 1, 1)
        .Control("Static", CWizSectorGroupPage::kDivider, "", WS_CHILD, 2, 50, 1, 60);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(CWizSectorGroupPage::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWizSectorGroupPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(CWizSectorGroupPage::kGroup, OnGroup)
  ON_CBN_SELCHANGE(CWizSectorGroupPage::kSubGroup, OnSubGroup)
END_MESSAGE_MAP()

CWizSectorGroupPage::CWizSectorGroupPage() : CModePropertyPage(kTemplate, kTitle) { RegisterGroupTemplate(); }

void CWizSectorGroupPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CSectorModeData*>(data);
  if (!d) return;
  m_groupId = d->GetGroupID();
  m_group = d->GetGroupIdx();
  m_subGroup = d->GetGroupSubIdx();
  // The stored flag is not taken over: it follows from the group, and NoteNational works it out
  // from the group's marker when the combo is filled.
  m_national = false;
}

void CWizSectorGroupPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CSectorModeData*>(data);
  if (!d) return;
  d->SetGroupID(m_groupId);
  d->SetGroupIdx(m_group);
  d->SetGroupSubIdx(m_subGroup);
  d->SetNationalIndex(m_national ? 1 : 0);
  // The flag has to be set before this test, which reads it back from the settings object. For a
  // national index, fields 4, 5, 6 and 7 are switched off and fields 0 to 3 keep their values.
  if (d->GetNationalIndex() == 1) {
    for (int i = kFirstNationalGap; i <= kLastNationalGap; ++i) d->SetShowField(i, 0);
  }
}

void CWizSectorGroupPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kSubGroup, m_cbSubGroup);
  DDX_Control(pDX, kGroup, m_cbGroup);
}

BOOL CWizSectorGroupPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  if (CWnd* divider = GetDlgItem(kDivider)) divider->ShowWindow(SW_HIDE);
  // The wizard's own step list stands for the page's.
  if (CWnd* place = GetDlgItem(kStepPlace)) place->ShowWindow(SW_HIDE);
  // Must follow the base call, whose data exchange attaches the combo members to their windows;
  // until then ResetControls finds no window and returns.
  ResetControls();
  return TRUE;
}

// The order matters: the tables feed both combos, and the subgroups depend on the group selected
// and on the national flag, both of which FillGroups settles.
void CWizSectorGroupPage::ResetControls() {
  if (!m_cbGroup.GetSafeHwnd()) return;
  m_tables.Build();
  FillGroups();
  FillSubGroups();
}

// With nothing selected, GetCurSel gives -1 and the key comes back empty, which OnGroup takes as
// no choice.
CString CWizSectorGroupPage::SelectedGroupKey() const {
  const int at = m_cbGroup.GetCurSel();
  return at >= 0 && at < static_cast<int>(m_tables.groupKeys.size()) ? m_tables.groupKeys[static_cast<size_t>(at)]
                                                                       : CString();
}

// The layout page offers what the group allows, so the flag is the one value the wizard's
// settings object takes before Finish.
void CWizSectorGroupPage::NoteNational() {
  // A marker of "0" means a national index. A group with no marker gives an empty string and so
  // counts as an ordinary group.
  m_national = m_tables.groupMarkers[m_group] == "0";
  if (auto* d = dynamic_cast<CSectorModeData*>(GetWorkingCopy())) d->SetNationalIndex(m_national ? 1 : 0);
}

void CWizSectorGroupPage::FillGroups() {
  m_cbGroup.ResetContent();
  std::vector<CString> shown;
  // Keys without a display name are left out, and shown records the key behind each combo row so
  // that the stored group can be found by position.
  for (const CString& key : m_tables.groupKeys) {
    if (m_tables.groupNames.count(key) == 0) continue;
    m_cbGroup.AddString(m_tables.groupNames[key]);
    shown.push_back(key);
  }
  if (shown.empty()) return;  // no table: the keys stay as loaded
  if (m_group.IsEmpty()) m_group = shown.front();
  // Position 0 is the fallback, so a stored group that is no longer offered gives way to the first
  // one.
  size_t at = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].CompareNoCase(m_group) == 0) at = i;
  }
  // Takes the table's own spelling, since the match ignored case: a stored "ab" matching "AB"
  // becomes "AB". NoteNational looks the marker up by this key, so it has to come after.
  m_group = shown[at];
  NoteNational();
  // Selecting from code sends no CBN_SELCHANGE, so OnGroup does not run and ResetControls has to
  // fill the subgroups itself.
  m_cbGroup.SetCurSel(static_cast<int>(at));
}

void CWizSectorGroupPage::FillSubGroups() {
  m_cbSubGroup.ResetContent();
  std::vector<CString> shown;
  for (const CString& entry : m_tables.groupEntries[SelectedGroupKey()]) {
    if (m_tables.subNames.count(entry) == 0) continue;
    m_cbSubGroup.AddString(m_tables.subNames[entry]);
    shown.push_back(entry);
  }
  // Set before the early return, so the combo is enabled or disabled correctly even for a group
  // without subgroups. A national index has no subgroup to choose.
  m_cbSubGroup.EnableWindow(!m_national);
  if (shown.empty()) return;
  if (m_subGroup.IsEmpty()) m_subGroup = shown.front();
  size_t at = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].CompareNoCase(m_subGroup) == 0) {
      at = i;
      break;
    }
  }
  // After a change of group the old subgroup is usually not among the new entries, and the first
  // one is then taken; a subgroup that is still present, compared without case, stays selected.
  m_subGroup = shown[at];
  m_cbSubGroup.SetCurSel(static_cast<int>(at));
}

BOOL CWizSectorGroupPage::OnSetActive() {
  wizpage::AddFinishCancelKeys(GetParent());
  return CModePropertyPage::OnSetActive();
}

void CWizSectorGroupPage::OnGroup() {
  const CString key = SelectedGroupKey();
  if (key.IsEmpty()) return;
  m_group = key;
  // Comes before the subgroups are filled, because FillSubGroups enables its combo by the flag set
  // here.
  NoteNational();
  FillSubGroups();
}

void CWizSectorGroupPage::OnSubGroup() {
  const std::vector<CString>& entries = m_tables.groupEntries[SelectedGroupKey()];
  const int at = m_cbSubGroup.GetCurSel();
  if (m_cbGroup.GetCurSel() >= 0 && at >= 0 && at < static_cast<int>(entries.size())) {
    m_subGroup = entries[static_cast<size_t>(at)];
  }
}

// A line through the centre of the hidden divider.
void CWizSectorGroupPage::OnPaint() {
  // CPaintDC validates the update region; without it Windows would go on sending WM_PAINT.
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}

namespace {

// Texts of the two refusals: kNoPart when neither table nor chart is ticked, kNoField when no
// field is chosen.
constexpr UINT kNoPart = 43504, kNoField = 43522;
// Limits in seconds, shared by the table's cycling and the chart's rotation.
constexpr int kMinCycle = 3, kMaxCycle = 180;

void RegisterLayoutTemplate() {
  static const bool registered = [] {
    using P = CWizSectorLayoutPage;
    DialogTemplate t(0, 0, 280, 170, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .CheckBox(P::kTable, ACP("顯示表格"), 7, 8, 56, 10)
        .CheckBox(P::kHeader, ACP("顯示欄位名稱"), 70, 8, 70, 10)
        .CheckBox(P::kUpDown, ACP("顯示漲跌符號"), 144, 8, 70, 10)
        .CheckBox(P::kCycle, ACP("輪播, 每"), 7, 24, 50, 10)
        .EditText(P::kCycleSec, 60, 22, 36, 13)
        .LText(-1, ACP("秒"), 100, 25, 20, 8);
    static const char* const fields[] = {"指數", "漲跌", "幅度", "成交量", "成交值", "比重", "家數", "漲停"};
    // Four boxes to a row, 60 units apart, with rows 14 units apart: field 5 lands at x = 7 + 1 *
    // 60 = 67 and y = 40 + 1 * 14 = 54. The ids must run on from kField0 in field order, as OnFlag
    // turns an id back into an index by subtraction.
    for (int i = 0; i < CSectorModeData::kFields; ++i) {
      t.CheckBox(P::kField0 + i, ACP(fields[i]), 7 + (i % 4) * 60, 40 + (i / 4) * 14, 56, 10);
    }
    // WS_GROUP on kType1 and kLayout1 starts a new radio group at each, so choosing a layout does
    // not clear the chart type.
    t.CheckBox(P::kChart, ACP("顯示圖形"), 7, 76, 56, 10)
        .RadioButton(P::kType1, ACP("柱狀"), 70, 76, 40, 10, WS_GROUP)
        .RadioButton(P::kType2, ACP("線圖"), 112, 76, 40, 10)
        .RadioButton(P::kType3, ACP("面積"), 154, 76, 40, 10)
        .RadioButton(P::kLayout1, ACP("上下"), 70, 92, 40, 10, WS_GROUP)
        .RadioButton(P::kLayout2, ACP("左右"), 112, 92, 40, 10)
        .CheckBox(P::kTab, ACP("顯示頁籤"), 154, 92, 56, 10)
        .CheckBox(P::kChartRotate, ACP("圖形輪播, 每"), 7, 108, 60, 10)
        .EditText(P::kChartCycle, 70, 106, 36, 13)
        .LText(-1, ACP("秒"), 110, 109, 20, 8)
        .CheckBox(P::kIdxInfo, ACP("顯示指數資訊"), 7, 126, 70, 10)
        .CheckBox(P::kScatter, ACP("顯示散佈圖"), 84, 126, 70, 10)
        .Control("Static", P::kStepPlace, "", WS_CHILD, 0, 0, 1, 1)
        .Control("Static", P::kDivider, "", WS_CHILD, 2, 50, 1, 60);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(P::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

void EnableIf(CWnd& w, bool on) { w.EnableWindow(on ? TRUE : FALSE); }

}  // namespace

// OnFlag needs the id of the box clicked, which ON_BN_CLICKED does not pass, so even single boxes
// are mapped as ranges of one id. The map is searched from the top, so a control with its own
// entry reaches that handler first.
BEGIN_MESSAGE_MAP(CWizSectorLayoutPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(CWizSectorLayoutPage::kTable, OnTable)
  ON_BN_CLICKED(CWizSectorLayoutPage::kChart, OnChart)
  ON_BN_CLICKED(CWizSectorLayoutPage::kType1, OnType)
  ON_BN_CLICKED(CWizSectorLayoutPage::kType2, OnType)
  ON_BN_CLICKED(CWizSectorLayoutPage::kType3, OnType)
  ON_BN_CLICKED(CWizSectorLayoutPage::kLayout1, OnLayout)
  ON_BN_CLICKED(CWizSectorLayoutPage::kLayout2, OnLayout)
  ON_BN_CLICKED(CWizSectorLayoutPage::kCycle, OnCycle)
  ON_BN_CLICKED(CWizSectorLayoutPage::kChartRotate, OnChartRotate)
  ON_CONTROL_RANGE(BN_CLICKED, CWizSectorLayoutPage::kTab, CWizSectorLayoutPage::kTab, OnFlag)
  ON_CONTROL_RANGE(BN_CLICKED, CWizSectorLayoutPage::kIdxInfo, CWizSectorLayoutPage::kIdxInfo, OnFlag)
  ON_CONTROL_RANGE(BN_CLICKED, CWizSectorLayoutPage::kUpDown, CWizSectorLayoutPage::kScatter, OnFlag)
END_MESSAGE_MAP()

CWizSectorLayoutPage::CWizSectorLayoutPage() : CModePropertyPage(kTemplate, kTitle) { RegisterLayoutTemplate(); }

void CWizSectorLayoutPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CSectorModeData*>(data);
  if (!d) return;
  // The whole object is copied, but the two times are also held as plain integers, because the
  // data exchange reads and checks them there.
  m_w = *d;
  m_nCycleSec = d->GetCycleSec();
  m_nChartCycleTime = d->GetChartCycleTime();
}

void CWizSectorLayoutPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CSectorModeData*>(data);
  if (!d) return;
  d->SetShowTable(m_w.GetShowTable());
  d->SetCycleMode(m_w.GetCycleMode());
  if (m_spCycle.GetSafeHwnd()) m_spCycle.GetValue(m_nCycleSec);
  // While cycling is off the time stored before is kept, whatever the box shows.
  if (m_w.GetCycleMode()) d->SetCycleSec(m_nCycleSec);
  const bool national = d->GetNationalIndex() == 1;
  if (national) {
    // Cleared in the working copy as well, so the loop below writes zeros for fields 4 and up.
    for (int i = 4; i < CSectorModeData::kFields; ++i) m_w.SetShowField(i, 0);
  }
  for (int i = 0; i < CSectorModeData::kFields; ++i) d->SetShowField(i, m_w.GetShowField(i));
  d->SetShowHeader(m_w.GetShowHeader());
  d->SetShowUpDownSymbol(m_w.GetShowUpDownSymbol());
  d->SetShowChart(m_w.GetShowChart());
  d->SetType(m_w.GetType());
  d->SetLayout(m_w.GetLayout());
  d->SetShowTab(m_w.GetShowTab());
  if (m_spChartCycle.GetSafeHwnd()) m_spChartCycle.GetValue(m_nChartCycleTime);
  // A page that was never created has no controls to read and counts as exchanged. If the exchange
  // fails, the stored chart time stays and the remaining values are still written.
  const bool exchanged = !GetSafeHwnd() || UpdateData(TRUE);
  if (m_w.GetChartRotate() && exchanged) d->SetChartCycleTime(m_nChartCycleTime);
  // Rotation, index information and the scatter plot are written as 0 for a national index, while
  // m_w keeps the user's own choices for these three.
  d->SetChartRotate(national ? 0 : m_w.GetChartRotate());
  d->SetShowIdxInfo(national ? 0 : m_w.GetShowIdxInfo());
  d->SetShowScatter(national ? 0 : m_w.GetShowScatter());
}

void CWizSectorLayoutPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kTab, m_chkTab);
  DDX_Control(pDX, kType1, m_rdType1);
  DDX_Control(pDX, kType2, m_rdType2);
  DDX_Control(pDX, kType3, m_rdType3);
  DDX_Control(pDX, kLayout1, m_rdLayout1);
  DDX_Control(pDX, kLayout2, m_rdLayout2);
  DDX_Control(pDX, kChart, m_chkChart);
  DDX_Control(pDX, kTable, m_chkTable);
  DDX_Control(pDX, kScatter, m_chkScatter);
  // Checked only when reading from the controls, and after both boxes are attached, since it reads
  // their ticks. Fail throws, so nothing below runs and UpdateData returns FALSE to Commit.
  if (pDX->m_bSaveAndValidate && !ButtonChecked(m_chkTable) && !ButtonChecked(m_chkChart)) {
    TellSheetUser(this, kNoPart);
    pDX->Fail();
  }
  DDX_Control(pDX, kCycle, m_chkCycle);
  DDX_Control(pDX, kChartRotate, m_chkChartRotate);
  DDX_Control(pDX, kCycleSec, m_spCycle);
  DDX_Control(pDX, kChartCycle, m_spChartCycle);
  // The on/off state comes from m_w and not from the box, so OnCycle and OnChartRotate must have
  // recorded the click before an exchange runs.
  wizpage::ExchangeCycle(pDX, kCycleSec, m_spCycle, m_nCycleSec, m_w.GetCycleMode() != 0,
                         wizpage::CycleForm::kCheckedWhileOn, kMinCycle, kMaxCycle);
  wizpage::ExchangeCycle(pDX, kChartCycle, m_spChartCycle, m_nChartCycleTime, m_w.GetChartRotate() != 0,
                         wizpage::CycleForm::kCheckedWhileOn, kMinCycle, kMaxCycle);
  DDX_Control(pDX, kHeader, m_chkHeader);
  DDX_Control(pDX, kUpDown, m_chkUpDown);
  DDX_Control(pDX, kIdxInfo, m_chkIdxInfo);
  for (int i = 0; i < CSectorModeData::kFields; ++i) DDX_Control(pDX, kField0 + i, m_chkField[i]);
}

BOOL CWizSectorLayoutPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  if (CWnd* divider = GetDlgItem(kDivider)) divider->ShowWindow(SW_HIDE);
  if (CWnd* place = GetDlgItem(kStepPlace)) place->ShowWindow(SW_HIDE);
  ResetControls();
  return TRUE;
}

void CWizSectorLayoutPage::TakeNational() {
  auto* d = dynamic_cast<CSectorModeData*>(GetWorkingCopy());
  // The settings object comes first because the group page writes the flag there; the copy made at
  // load time would miss a change of group made since.
  m_national = d ? d->GetNationalIndex() == 1 : m_w.GetNationalIndex() == 1;
}

void CWizSectorLayoutPage::EnableTable(bool on) {
  for (CWnd* w : std::initializer_list<CWnd*>{&m_chkHeader, &m_chkUpDown, &m_chkCycle}) EnableIf(*w, on);
  for (CButton& b : m_chkField) EnableIf(b, on);
  EnableIf(m_spCycle, on && ButtonChecked(m_chkCycle));
  // Refines the line that enabled all fields: with the table on and a national index, fields 0 to
  // 3 stay enabled and the rest are disabled. With the table off this must not run, or it would
  // enable the later fields again.
  if (m_w.GetShowTable()) {
    for (int i = 4; i < CSectorModeData::kFields; ++i) EnableIf(m_chkField[i], !m_national);
  }
}

void CWizSectorLayoutPage::EnableChart(bool on) {
  // Only the controls are disabled. The chart type, layout and rotation stay in m_w, so ticking
  // the chart again brings them back.
  if (!on) {
    for (CWnd* w : std::initializer_list<CWnd*>{&m_rdType1, &m_rdType2, &m_rdType3, &m_rdLayout1, &m_rdLayout2,
                                                &m_chkTab, &m_chkChartRotate, &m_spChartCycle}) {
      EnableIf(*w, false);
    }
    return;
  }
  EnableIf(m_rdType1, true);
  // A national index allows only the first chart type. The buttons are set to it and OnType is
  // called directly, so that m_w holds type 1 as well.
  if (m_national) {
    CheckButton(m_rdType1, 1);
    CheckButton(m_rdType2, 0);
    CheckButton(m_rdType3, 0);
    EnableIf(m_rdType2, false);
    EnableIf(m_rdType3, false);
    OnType();
  } else {
    EnableIf(m_rdType2, true);
    EnableIf(m_rdType3, true);
  }
  for (CWnd* w : std::initializer_list<CWnd*>{&m_rdLayout1, &m_rdLayout2, &m_chkTab, &m_chkChartRotate}) EnableIf(*w, true);
  EnableIf(m_spChartCycle, ButtonChecked(m_chkChartRotate) != 0);
}

// What a national-index group cannot have: rotation, index information and the scatter plot.
void CWizSectorLayoutPage::ShowNationalRules() {
  CheckButton(m_chkChartRotate, m_w.GetChartRotate());
  if (m_national) {
    EnableIf(m_chkChartRotate, false);
    EnableIf(m_spChartCycle, false);
  } else if (m_w.GetShowChart()) {
    EnableIf(m_spChartCycle, m_w.GetChartRotate() != 0);
  }
  CheckButton(m_chkScatter, m_w.GetShowScatter());
  CheckButton(m_chkIdxInfo, m_w.GetShowIdxInfo());
  EnableIf(m_chkScatter, !m_national);
  EnableIf(m_chkIdxInfo, !m_national);
}

void CWizSectorLayoutPage::ResetControls() {
  if (!m_chkTable.GetSafeHwnd()) return;
  // Comes first, since both EnableTable and EnableChart read m_national.
  TakeNational();
  CheckButton(m_chkTable, m_w.GetShowTable());
  EnableTable(m_w.GetShowTable() != 0);
  for (CGoxSpinBox* s : {&m_spCycle, &m_spChartCycle}) {
    s->SetRange(kMinCycle, kMaxCycle);
    s->SetDP(0);
    s->SetUseInnerMinMax(TRUE);
  }
  m_spCycle.SetValue(m_nCycleSec);
  // EnableTable has already run, but it looked at the cycle box before that box was ticked from
  // the settings. The time box is therefore set again here from the stored mode, or it would stay
  // disabled while cycling is on.
  if (m_w.GetShowTable()) EnableIf(m_spCycle, m_w.GetCycleMode() != 0);
  CheckButton(m_chkCycle, m_w.GetCycleMode());
  for (int i = 0; i < CSectorModeData::kFields; ++i) CheckButton(m_chkField[i], m_w.GetShowField(i));
  CheckButton(m_chkHeader, m_w.GetShowHeader());
  CheckButton(m_chkUpDown, m_w.GetShowUpDownSymbol());
  CheckButton(m_rdLayout1, m_w.GetLayout() != 2);
  CheckButton(m_rdLayout2, m_w.GetLayout() == 2);
  // The type buttons must be set before EnableChart, which replaces them with type 1 for a
  // national index; in the other order the stored type would be shown again.
  CheckButton(m_rdType1, m_w.GetType() == 1);
  CheckButton(m_rdType2, m_w.GetType() == 2);
  CheckButton(m_rdType3, m_w.GetType() == 3);
  CheckButton(m_chkChart, m_w.GetShowChart());
  EnableChart(m_w.GetShowChart() != 0);
  CheckButton(m_chkTab, m_w.GetShowTab());
  m_spChartCycle.SetValue(m_nChartCycleTime);
  // Has to come last: EnableChart enables the rotation box whenever the chart is on, and this call
  // disables it again for a national index.
  ShowNationalRules();
}

BOOL CWizSectorLayoutPage::OnSetActive() {
  if (m_chkTable.GetSafeHwnd()) {
    // The group page may have changed the group since this page was last shown.
    TakeNational();
    EnableTable(m_w.GetShowTable() != 0);
    for (int i = 0; i < CSectorModeData::kFields; ++i) CheckButton(m_chkField[i], m_w.GetShowField(i));
    CheckButton(m_chkChart, m_w.GetShowChart());
    EnableChart(m_w.GetShowChart() != 0);
    ShowNationalRules();
  }
  return CModePropertyPage::OnSetActive();
}

BOOL CWizSectorLayoutPage::Commit() {
  // A page that was never shown has no input to check, so it does not hold up Finish.
  if (!GetSafeHwnd()) return TRUE;
  if (!UpdateData(TRUE)) return FALSE;
  bool any = false;
  // Looks at the recorded choices and not at the boxes, and applies even when the table itself is
  // switched off.
  for (int i = 0; i < CSectorModeData::kFields; ++i) any = any || m_w.GetShowField(i) != 0;
  if (!any) {
    TellSheetUser(this, kNoField);
    // Finish may have been pressed on another page, so the user is brought to the one where the
    // field has to be chosen.
    if (CPropertySheet* sheet = DYNAMIC_DOWNCAST(CPropertySheet, GetParent())) sheet->SetActivePage(this);
    return FALSE;
  }
  return TRUE;
}

void CWizSectorLayoutPage::OnTable() {
  m_w.SetShowTable(ButtonChecked(m_chkTable));
  EnableTable(m_w.GetShowTable() != 0);
}

void CWizSectorLayoutPage::OnChart() {
  m_w.SetShowChart(ButtonChecked(m_chkChart));
  EnableChart(m_w.GetShowChart() != 0);
}

void CWizSectorLayoutPage::OnType() {
  // With none of the three buttons ticked the type becomes 1, so the value recorded here stays
  // within 1 to 3.
  m_w.SetType(ButtonChecked(m_rdType1) ? 1 : ButtonChecked(m_rdType2) ? 2 : ButtonChecked(m_rdType3) ? 3 : 1);
}

void CWizSectorLayoutPage::OnLayout() { m_w.SetLayout(ButtonChecked(m_rdLayout1) ? 1 : ButtonChecked(m_rdLayout2) ? 2 : 1); }

void CWizSectorLayoutPage::OnCycle() {
  m_w.SetCycleMode(ButtonChecked(m_chkCycle));
  EnableIf(m_spCycle, m_w.GetCycleMode() != 0);
}

void CWizSectorLayoutPage::OnChartRotate() {
  m_w.SetChartRotate(ButtonChecked(m_chkChartRotate));
  EnableIf(m_spChartCycle, m_w.GetChartRotate() != 0);
}

void CWizSectorLayoutPage::OnFlag(UINT id) {
  const int on = ButtonChecked(*static_cast<CButton*>(GetDlgItem(static_cast<int>(id))));
  if (id == static_cast<UINT>(kTab)) m_w.SetShowTab(on);
  if (id == static_cast<UINT>(kIdxInfo)) m_w.SetShowIdxInfo(on);
  if (id == static_cast<UINT>(kUpDown)) m_w.SetShowUpDownSymbol(on);
  if (id == static_cast<UINT>(kHeader)) m_w.SetShowHeader(on);
  if (id == static_cast<UINT>(kScatter)) m_w.SetShowScatter(on);
  // The field boxes share this handler: a click on kField0 + 3 records field 3. An id that matches
  // none of these tests changes nothing.
  if (id >= static_cast<UINT>(kField0) && id < static_cast<UINT>(kField0 + CSectorModeData::kFields)) {
    m_w.SetShowField(static_cast<int>(id) - kField0, on);
  }
}

void CWizSectorLayoutPage::OnPaint() {
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}

namespace {

void RegisterFontTemplate() {
  static const bool registered = [] {
    using P = CWizSectorFontPage;
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate t(0, 0, 280, 120, "", WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("字型大小:"), 7, 11, 40, 8)
        .ComboBox(P::kFontSize, 50, 9, 50, 100, list)
        .LText(-1, ACP("文字字型:"), 7, 29, 40, 8)
        .ComboBox(P::kTextFace, 50, 27, 110, 100, list)
        .LText(-1, ACP("數字字型:"), 7, 47, 40, 8)
        .ComboBox(P::kDigitFace, 50, 45, 110, 100, list)
        .CheckBox(P::kShowTitle, ACP("顯示標題列"), 7, 66, 70, 10)
        .Control("Static", P::kStepPlace, "", WS_CHILD, 0, 0, 1, 1)
        .Control("Static", P::kDivider, "", WS_CHILD, 2, 50, 1, 60);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(P::kTemplate), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWizSectorFontPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_CBN_SELCHANGE(CWizSectorFontPage::kFontSize, OnFontSize)
  ON_CBN_SELCHANGE(CWizSectorFontPage::kTextFace, OnFace)
  ON_CBN_SELCHANGE(CWizSectorFontPage::kDigitFace, OnFace)
  ON_BN_CLICKED(CWizSectorFontPage::kShowTitle, OnShowTitle)
END_MESSAGE_MAP()

CWizSectorFontPage::CWizSectorFontPage() : CModePropertyPage(kTemplate, kTitle) { RegisterFontTemplate(); }

void CWizSectorFontPage::LoadFromModeData(CModeData* data) {
  auto* d = dynamic_cast<CSectorModeData*>(data);
  if (!d) return;
  // Only these four values are taken, so the rest of m_w keeps its defaults. SaveToModeData must
  // therefore write the same four one by one; assigning the whole object would wipe out what the
  // other pages wrote.
  m_w.SetFontSize(d->GetFontSize());
  m_w.SetTextFontFace(d->GetTextFontFace());
  m_w.SetDigitFontFace(d->GetDigitFontFace());
  m_w.SetShowTitle(d->GetShowTitle());
}

void CWizSectorFontPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CSectorModeData*>(data);
  if (!d) return;
  d->SetFontSize(m_w.GetFontSize());
  d->SetTextFontFace(m_w.GetTextFontFace());
  d->SetDigitFontFace(m_w.GetDigitFontFace());
  d->SetShowTitle(m_w.GetShowTitle());
}

void CWizSectorFontPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kShowTitle, m_chkTitle);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
}

BOOL CWizSectorFontPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  if (CWnd* place = GetDlgItem(kStepPlace)) place->ShowWindow(SW_HIDE);
  ResetControls();
  return TRUE;
}

void CWizSectorFontPage::ResetControls() {
  if (!m_cbFontSize.GetSafeHwnd()) return;
  // The lists have to be filled before anything is selected, as a size or face can only be found
  // among the rows already there.
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(m_w.GetFontSize());
  // The faces shown are the faces kept: one not installed gives way to the default.
  SelectModeFontFaces(m_w, m_cbTextFace, m_cbDigitFace);
  // Writes the faces shown back to m_w without waiting for a click, so Finish stores the default
  // in place of a missing font even if the user changes nothing.
  CommitModeFontFaces(m_w, m_cbTextFace, m_cbDigitFace);
  CheckButton(m_chkTitle, m_w.GetShowTitle());
}

void CWizSectorFontPage::OnFontSize() { m_w.SetFontSize(m_cbFontSize.GetSelSize()); }

// Serves both face combos: whichever changed, both current selections are recorded together.
void CWizSectorFontPage::OnFace() { CommitModeFontFaces(m_w, m_cbTextFace, m_cbDigitFace); }

void CWizSectorFontPage::OnShowTitle() { m_w.SetShowTitle(ButtonChecked(m_chkTitle)); }

void CWizSectorFontPage::OnPaint() {
  CPaintDC dc(this);
  wizpage::PaintDivider(dc, this);
}
