/*
 * Builds the sector pane's settings page and keeps its controls in step with the working copy.
 * ResetControls loads the controls from the copy; most handlers write a change back at once, while
 * the periods, the shown fields and the font faces wait for Commit. SectorGroupTables::Build turns
 * the sector rows into the lists behind the two group combo boxes. The chosen group decides
 * m_bNational, which rules out some chart types, fields and options, so it has to be set before
 * the methods that enable controls run.
 */
#include "miratholm/layout/settings/sheets/sector/CSectorModePropertySheet.h"

#include "miratholm/common/paint/WndDCHelpers.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The words in place of the group list when the sector groups have not come.
constexpr UINT kStrGroupsMissing = 36122;

// The message map below repeats these ids as plain numbers, so the two have to change together.
enum : int {
  kCycleSec = 1121, kChartCycle = 1122, kSeparator1 = 1141, kSeparator2 = 1142, kType1 = 1161, kType2 = 1162,
  kType3 = 1163, kLayout1 = 1166, kLayout2 = 1167, kTab = 1181, kTable = 1182, kChart = 1183, kTitle = 1184,
  kCycle = 1185, kChartRotate = 1186, kHeader = 1188, kUpDown = 1189, kIdxInfo = 1190, kScatter = 1198,
  kSubGroup = 1242, kFontSize = 1243, kGroup = 1244, kTextFace = 1245, kDigitFace = 1246,
};
// Position i is field i of the settings and also label i in RegisterTemplate, so all these orders
// must agree. Fields from 4 on are not offered for a national group. The ids jump from 1187 to
// 1191 because the header, up-down and index boxes lie between.
constexpr int kFieldIds[CSectorModeData::kFields] = {1187, 1191, 1192, 1193, 1194, 1195, 1196, 1197};
constexpr UINT kNoPart = 43504, kNoField = 43522;

// The local static runs the registration once, when the first page is constructed, and so before
// any dialog is created from the template.
void RegisterTemplate() {
  static const bool registered = [] {
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    DialogTemplate t(0, 0, 300, 240, ACP("類股"), WS_CHILD | WS_CAPTION | DS_CONTROL);
    t.Font(9, "MS Shell Dlg")
        .LText(-1, ACP("類股:"), 7, 9, 26, 8)
        .ComboBox(kGroup, 34, 7, 90, 100, list)
        .ComboBox(kSubGroup, 130, 7, 90, 100, list)
        .CheckBox(kTitle, ACP("顯示標題列"), 226, 8, 70, 10)
        .LText(kSeparator1, "", 7, 24, 286, 8)
        .CheckBox(kTable, ACP("顯示表格"), 7, 36, 56, 10)
        .CheckBox(kHeader, ACP("顯示欄位名稱"), 70, 36, 70, 10)
        .CheckBox(kUpDown, ACP("顯示漲跌符號"), 144, 36, 70, 10)
        .CheckBox(kCycle, ACP("輪播, 每"), 7, 52, 50, 10)
        .EditText(kCycleSec, 60, 50, 36, 13)
        .LText(-1, ACP("秒"), 100, 53, 20, 8);
    static const char* const fields[] = {"指數", "漲跌", "幅度", "成交量", "成交值", "比重", "家數", "漲停"};
    for (int i = 0; i < CSectorModeData::kFields; ++i) {
      // Four boxes to a row: field 5 stands in the second column of the second row, at x = 7 + 60
      // = 67 and y = 68 + 14 = 82.
      t.CheckBox(kFieldIds[i], ACP(fields[i]), 7 + (i % 4) * 60, 68 + (i / 4) * 14, 56, 10);
    }
    t.LText(kSeparator2, "", 7, 98, 286, 8)
        .CheckBox(kChart, ACP("顯示圖形"), 7, 110, 56, 10)
        .RadioButton(kType1, ACP("柱狀"), 70, 110, 40, 10, WS_GROUP)
        .RadioButton(kType2, ACP("線圖"), 112, 110, 40, 10)
        .RadioButton(kType3, ACP("面積"), 154, 110, 40, 10)
        .RadioButton(kLayout1, ACP("上下"), 70, 126, 40, 10, WS_GROUP)
        .RadioButton(kLayout2, ACP("左右"), 112, 126, 40, 10)
        .CheckBox(kTab, ACP("顯示頁籤"), 154, 126, 56, 10)
        .CheckBox(kChartRotate, ACP("圖形輪播, 每"), 7, 142, 60, 10)
        .EditText(kChartCycle, 70, 140, 36, 13)
        .LText(-1, ACP("秒"), 110, 143, 20, 8)
        .CheckBox(kIdxInfo, ACP("顯示指數資訊"), 7, 160, 70, 10)
        .CheckBox(kScatter, ACP("顯示散佈圖"), 84, 160, 70, 10);
    AddFontRow(t, 188, kFontSize, kTextFace, kDigitFace, list, true);
    return DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(IDD_SECTOR_PAGE), t) != FALSE;
  }();
  (void)registered;
}

}  // namespace

// The field check boxes and the two font face combos have no entry here: Commit reads them. The
// range 1188 to 1190 takes in the header, up-down and index boxes.
BEGIN_MESSAGE_MAP(CSectorSettingsPage, CModePropertyPage)
  ON_WM_PAINT()
  ON_BN_CLICKED(1183, OnChart)
  ON_BN_CLICKED(1182, OnTable)
  ON_BN_CLICKED(1161, OnType)
  ON_BN_CLICKED(1162, OnType)
  ON_BN_CLICKED(1163, OnType)
  ON_BN_CLICKED(1166, OnLayout)
  ON_BN_CLICKED(1167, OnLayout)
  ON_BN_CLICKED(1185, OnCycle)
  ON_BN_CLICKED(1186, OnChartRotate)
  ON_CONTROL_RANGE(BN_CLICKED, 1181, 1181, OnFlag)
  ON_CONTROL_RANGE(BN_CLICKED, 1184, 1184, OnFlag)
  ON_CONTROL_RANGE(BN_CLICKED, 1188, 1190, OnFlag)
  ON_CONTROL_RANGE(BN_CLICKED, 1198, 1198, OnFlag)
  ON_CBN_SELCHANGE(1243, OnFontSize)
  ON_CBN_SELCHANGE(1244, OnGroup)
  ON_CBN_SELCHANGE(1242, OnSubGroup)
END_MESSAGE_MAP()

CSectorSettingsPage::CSectorSettingsPage() : CModePropertyPage(IDD_SECTOR_PAGE) { RegisterTemplate(); }

// Null when there is no working copy or it is of another type, which is why many callers test the
// result.
CSectorModeData* CSectorSettingsPage::Data() const { return dynamic_cast<CSectorModeData*>(GetWorkingCopy()); }

void CSectorSettingsPage::DoDataExchange(CDataExchange* pDX) {
  CModePropertyPage::DoDataExchange(pDX);
  DDX_Control(pDX, kGroup, m_cbGroup);
  DDX_Control(pDX, kSubGroup, m_cbSubGroup);
  DDX_Control(pDX, kTitle, m_chkTitle);
  DDX_Control(pDX, kTable, m_chkTable);
  DDX_Control(pDX, kChart, m_chkChart);
  DDX_Control(pDX, kType1, m_rdType1);
  DDX_Control(pDX, kType2, m_rdType2);
  DDX_Control(pDX, kType3, m_rdType3);
  DDX_Control(pDX, kLayout1, m_rdLayout1);
  DDX_Control(pDX, kLayout2, m_rdLayout2);
  DDX_Control(pDX, kTab, m_chkTab);
  DDX_Control(pDX, kCycle, m_chkCycle);
  DDX_Control(pDX, kChartRotate, m_chkChartRotate);
  DDX_Control(pDX, kHeader, m_chkHeader);
  DDX_Control(pDX, kUpDown, m_chkUpDown);
  DDX_Control(pDX, kIdxInfo, m_chkIdxInfo);
  DDX_Control(pDX, kScatter, m_chkScatter);
  for (int i = 0; i < CSectorModeData::kFields; ++i) DDX_Control(pDX, kFieldIds[i], m_chkField[i]);
  DDX_Control(pDX, kCycleSec, m_spCycle);
  DDX_Control(pDX, kChartCycle, m_spChartCycle);
  DDX_Control(pDX, kFontSize, m_cbFontSize);
  DDX_Control(pDX, kTextFace, m_cbTextFace);
  DDX_Control(pDX, kDigitFace, m_cbDigitFace);
  CSectorModeData* d = Data();
  DDX_SpinBox(pDX, kCycleSec, m_spCycle, 3, 180, 0, m_nCycleSec);
  // The range is enforced only while cycling is on, so a bad number in a disabled box cannot keep
  // the page from closing. The check directly follows its own exchange, as MFC expects; the chart
  // period below works in the same way.
  if (d && d->GetCycleMode()) DDV_MinMaxSpinBox(pDX, kCycleSec, m_spCycle, 3, 180, 0, m_nCycleSec);
  DDX_SpinBox(pDX, kChartCycle, m_spChartCycle, 3, 180, 0, m_nChartCycleTime);
  if (d && d->GetChartRotate()) DDV_MinMaxSpinBox(pDX, kChartCycle, m_spChartCycle, 3, 180, 0, m_nChartCycleTime);
}

BOOL CSectorSettingsPage::OnInitDialog() {
  CModePropertyPage::OnInitDialog();
  // The two labels only mark where the separators go; OnPaint draws by their ids.
  ShowPageItem(this, kSeparator1, false);
  ShowPageItem(this, kSeparator2, false);
  ResetControls();
  return TRUE;
}

void CSectorSettingsPage::OnPaint() {
  CPaintDC dc(this);
  DrawGroupSeparator(&dc, this, kSeparator1, 7);
  DrawGroupSeparator(&dc, this, kSeparator2, 7);
}

// Rows of one group, and of one subgroup within it, must stand together, because each row is
// compared only with the one in progress. Rows with key 10, a marker other than "0" and subkeys 1,
// 1, 2 give the entries "10,1" and "10,2". With marker "0" the same rows give the single entry
// "10," with an empty name.
void SectorGroupTables::Build() {
  groupKeys.clear();
  allEntries.clear();
  groupNames.clear();
  groupMarkers.clear();
  subNames.clear();
  groupEntries.clear();
  CString group, sub, marker;
  bool started = false;
  std::vector<CString> gathering;
  for (const CSectorGroupTable::Row& row : CSectorGroupTable::Get().Rows()) {
    // Five columns are read below, so a shorter row is passed over.
    if (row.size() < 5) continue;
    const CString name = row[0].c_str(), key = row[1].c_str(), mark = row[2].c_str(), subName = row[3].c_str(),
                  subKey = row[4].c_str();
    bool taken = false;
    CString takenName;
    // The started flag tells the first row from a change of group, even if the first key is empty.
    // A change files the finished group's entries before the next ones are gathered.
    if (!started || key != group) {
      if (started) groupEntries[group] = gathering;
      gathering.clear();
      started = true;
      group = key;
      marker = mark;
      sub = marker != "0" ? subKey : CString();
      takenName = marker != "0" ? subName : CString();
      groupKeys.push_back(key);
      groupNames[key] = name;
      groupMarkers[key] = marker;
      taken = true;
    } else if (subKey != sub && marker != "0") {
      // Reached only in a group that has subgroups; further rows of a "0" group add nothing.
      sub = subKey;
      takenName = subName;
      taken = true;
    }
    // A row that repeats the current subgroup brings no new entry.
    if (!taken) continue;
    const CString entry = group + "," + sub;
    gathering.push_back(entry);
    allEntries.push_back(entry);
    subNames[entry] = takenName;
  }
  // The last group has no following row to file it, so it is done here.
  if (started) groupEntries[group] = gathering;
}

void CSectorSettingsPage::BuildTables() { m_tables.Build(); }

// A combo position is used directly as an index into groupKeys, so the combo must keep the order
// in which FillGroups adds its entries. Empty when nothing is selected.
CString CSectorSettingsPage::SelectedGroupKey() const {
  const int at = m_cbGroup.GetCurSel();
  return at >= 0 && at < static_cast<int>(m_tables.groupKeys.size()) ? m_tables.groupKeys[static_cast<size_t>(at)] : CString();
}

void CSectorSettingsPage::FillGroups() {
  CSectorModeData* d = Data();
  m_cbGroup.ResetContent();
  // When the stored group is not in the table, the first one is shown.
  int select = 0;
  for (size_t i = 0; i < m_tables.groupKeys.size(); ++i) {
    m_cbGroup.AddString(m_tables.groupNames[m_tables.groupKeys[i]]);
    if (m_tables.groupKeys[i] == d->GetGroupIdx()) select = static_cast<int>(i);
  }
  m_cbGroup.SetCurSel(m_tables.groupKeys.empty() ? -1 : select);
  // A group that is gone stays stored as it was.
  NoteMissingData(this, m_cbGroup, m_tables.groupKeys.empty() ? SheetString(kStrGroupsMissing) : CString());
  // With no groups the key and its marker are both empty, so the page counts as not national.
  m_bNational = m_tables.groupMarkers[SelectedGroupKey()] == "0";
  d->SetNationalIndex(m_bNational ? 1 : 0);
}

// Needs the group combo filled and m_bNational set. A stored subgroup that does not belong to the
// selected group is replaced by the group's first entry, in the settings as well. A national group
// has just its one nameless entry, so its combo is disabled.
void CSectorSettingsPage::FillSubGroups() {
  CSectorModeData* d = Data();
  m_cbSubGroup.ResetContent();
  const std::vector<CString>& entries = m_tables.groupEntries[SelectedGroupKey()];
  int remembered = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    m_cbSubGroup.AddString(m_tables.subNames[entries[i]]);
    if (entries[i] == d->GetGroupSubIdx()) remembered = static_cast<int>(i);
  }
  if (!entries.empty()) d->SetGroupSubIdx(entries[static_cast<size_t>(remembered)]);
  m_cbSubGroup.SetCurSel(entries.empty() ? -1 : remembered);
  m_cbSubGroup.EnableWindow(!m_bNational);
}

void CSectorSettingsPage::EnableChart(bool enable) {
  CSectorModeData* d = Data();
  // Turning the chart off only disables the controls; their checks and the stored type and layout
  // stay for when it is turned on again.
  if (!enable) {
    for (CWnd* w : std::initializer_list<CWnd*>{&m_rdType1, &m_rdType2, &m_rdType3, &m_rdLayout1, &m_rdLayout2,
                                                &m_chkTab, &m_chkChartRotate, &m_spChartCycle}) {
      w->EnableWindow(FALSE);
    }
    return;
  }
  m_rdType1.EnableWindow(TRUE);
  // A national group has the first chart type only and no rotation, so both are forced here and
  // stored at once.
  if (m_bNational) {
    CheckButton(m_rdType1, true);
    CheckButton(m_rdType2, false);
    CheckButton(m_rdType3, false);
    m_rdType2.EnableWindow(FALSE);
    m_rdType3.EnableWindow(FALSE);
    // Reads the three buttons just set and so stores type 1.
    OnType();
    m_chkChartRotate.EnableWindow(FALSE);
    m_spChartCycle.EnableWindow(FALSE);
    if (d) d->SetChartRotate(0);
  } else {
    m_rdType2.EnableWindow(TRUE);
    m_rdType3.EnableWindow(TRUE);
    m_chkChartRotate.EnableWindow(TRUE);
    m_spChartCycle.EnableWindow(ButtonChecked(m_chkChartRotate));
  }
  m_rdLayout1.EnableWindow(TRUE);
  m_rdLayout2.EnableWindow(TRUE);
  m_chkTab.EnableWindow(TRUE);
}

void CSectorSettingsPage::ApplyNationalFields() {
  // With the table off, the fields are disabled already, and the loop below would enable some of
  // them again.
  if (!ButtonChecked(m_chkTable)) return;
  for (int i = 4; i < CSectorModeData::kFields; ++i) m_chkField[i].EnableWindow(!m_bNational);
}

// The order matters: all fields follow the table first, then ApplyNationalFields takes away those
// a national group lacks. That method reads the table check box and not the argument, so the box
// must already show the same state.
void CSectorSettingsPage::EnableTable(bool on) {
  for (CWnd* w : std::initializer_list<CWnd*>{&m_chkHeader, &m_chkUpDown, &m_chkCycle}) w->EnableWindow(on);
  for (CButton& b : m_chkField) b.EnableWindow(on);
  m_spCycle.EnableWindow(on && ButtonChecked(m_chkCycle));
  ApplyNationalFields();
}

// For a national group the settings become 0 but the boxes keep their ticks. A ticked box is
// therefore stored as 0 on the way into such a group and as 1 again on the way out.
void CSectorSettingsPage::ApplyIdxInfoRule() {
  CSectorModeData* d = Data();
  m_chkIdxInfo.EnableWindow(!m_bNational);
  m_chkScatter.EnableWindow(!m_bNational);
  if (m_bNational) {
    d->SetShowIdxInfo(0);
    d->SetShowScatter(0);
  } else {
    d->SetShowIdxInfo(ButtonChecked(m_chkIdxInfo) ? 1 : 0);
    d->SetShowScatter(ButtonChecked(m_chkScatter) ? 1 : 0);
  }
}

void CSectorSettingsPage::ResetControls() {
  CSectorModeData* d = Data();
  if (!d) return;
  FillFontFaceCombos({&m_cbTextFace, &m_cbDigitFace});
  m_cbFontSize.FillSizes();
  m_cbFontSize.SelectSize(d->GetFontSize());
  SelectModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  BuildTables();
  // Comes early because it sets m_bNational, on which the enabling steps below depend.
  FillGroups();
  CheckButton(m_chkTitle, d->GetShowTitle() != 0);
  CheckButton(m_chkChart, d->GetShowChart() != 0);
  // The layout buttons are set before OnChart, which stores the layout from them; the other way
  // round, stale buttons would overwrite the stored layout.
  CheckButton(m_rdLayout1, d->GetLayout() != 2);
  CheckButton(m_rdLayout2, d->GetLayout() == 2);
  OnChart();
  // Read after OnChart, since with the chart shown a national group has had its type changed to 1
  // there.
  CheckButton(m_rdType1, d->GetType() == 1);
  CheckButton(m_rdType2, d->GetType() == 2);
  CheckButton(m_rdType3, d->GetType() == 3);
  CheckButton(m_chkTable, d->GetShowTable() != 0);
  EnableTable(d->GetShowTable() != 0);
  FillSubGroups();
  CheckButton(m_chkTab, d->GetShowTab() != 0);
  m_spCycle.SetRange(3, 180);
  m_spCycle.SetDP(0);
  m_spCycle.SetUseInnerMinMax(TRUE);
  m_nCycleSec = d->GetCycleSec();
  m_spCycle.SetValue(m_nCycleSec);
  // Set from the settings once more: EnableTable went by the cycle check box, which is filled only
  // on the next line.
  if (d->GetShowTable()) m_spCycle.EnableWindow(d->GetCycleMode() != 0);
  CheckButton(m_chkCycle, d->GetCycleMode() != 0);
  CheckButton(m_chkHeader, d->GetShowHeader() != 0);
  CheckButton(m_chkUpDown, d->GetShowUpDownSymbol() != 0);
  m_spChartCycle.SetRange(3, 180);
  m_spChartCycle.SetDP(0);
  m_spChartCycle.SetUseInnerMinMax(TRUE);
  m_nChartCycleTime = d->GetChartCycleTime();
  m_spChartCycle.SetValue(m_nChartCycleTime);
  // The rotation box was not filled yet when OnChart ran, so its period is enabled anew. With the
  // chart hidden it stays disabled from there.
  if (m_bNational) {
    m_spChartCycle.EnableWindow(FALSE);
    m_chkChartRotate.EnableWindow(FALSE);
  } else if (d->GetShowChart()) {
    m_spChartCycle.EnableWindow(d->GetChartRotate() != 0);
  }
  CheckButton(m_chkChartRotate, d->GetChartRotate() != 0);
  for (int i = 0; i < 4; ++i) CheckButton(m_chkField[i], d->GetShowField(i) != 0);
  ApplyNationalFields();
  for (int i = 4; i < CSectorModeData::kFields; ++i) CheckButton(m_chkField[i], d->GetShowField(i) != 0);
  CheckButton(m_chkIdxInfo, d->GetShowIdxInfo() != 0);
  CheckButton(m_chkScatter, d->GetShowScatter() != 0);
  // Has to be last: it stores what the two boxes show, and before they were filled it would have
  // written their old ticks over the settings.
  ApplyIdxInfoRule();
}

// Serves the click, the reset and a change of group, so it stores the layout again and applies the
// national limits each time.
void CSectorSettingsPage::OnChart() {
  CSectorModeData* d = Data();
  if (!d) return;
  if (ButtonChecked(m_chkChart)) {
    EnableChart(true);
    d->SetShowChart(1);
    if (ButtonChecked(m_rdLayout1)) d->SetLayout(1);
    if (ButtonChecked(m_rdLayout2)) d->SetLayout(2);
  } else {
    EnableChart(false);
    d->SetShowChart(0);
  }
}

void CSectorSettingsPage::OnTable() {
  if (CSectorModeData* d = Data()) d->SetShowTable(ButtonChecked(m_chkTable) ? 1 : 0);
  EnableTable(ButtonChecked(m_chkTable));
}

void CSectorSettingsPage::OnType() {
  // Gives 0 when none of the three buttons is checked.
  if (CSectorModeData* d = Data()) d->SetType(ButtonChecked(m_rdType3) ? 3 : ButtonChecked(m_rdType2) ? 2 : ButtonChecked(m_rdType1) ? 1 : 0);
}

void CSectorSettingsPage::OnLayout() {
  if (CSectorModeData* d = Data()) d->SetLayout(ButtonChecked(m_rdLayout2) ? 2 : 1);
}

void CSectorSettingsPage::OnCycle() {
  if (CSectorModeData* d = Data()) d->SetCycleMode(ButtonChecked(m_chkCycle) ? 1 : 0);
  m_spCycle.EnableWindow(ButtonChecked(m_chkCycle));
}

void CSectorSettingsPage::OnChartRotate() {
  CSectorModeData* d = Data();
  if (!d) return;
  // A national group has no rotation, so whatever the box shows, 0 is stored.
  if (m_bNational) {
    d->SetChartRotate(0);
    return;
  }
  d->SetChartRotate(ButtonChecked(m_chkChartRotate) ? 1 : 0);
  m_spChartCycle.EnableWindow(ButtonChecked(m_chkChartRotate));
}

// For check boxes that set one value and affect no other control. A new one needs both a range in
// the message map and a case here.
void CSectorSettingsPage::OnFlag(UINT id) {
  CSectorModeData* d = Data();
  auto* box = static_cast<CButton*>(GetDlgItem(static_cast<int>(id)));
  if (!d || !box) return;
  const int on = box->GetCheck() == BST_CHECKED ? 1 : 0;
  switch (id) {
    case kTitle: d->SetShowTitle(on); break;
    case kTab: d->SetShowTab(on); break;
    case kHeader: d->SetShowHeader(on); break;
    case kUpDown: d->SetShowUpDownSymbol(on); break;
    case kIdxInfo: d->SetShowIdxInfo(on); break;
    case kScatter: d->SetShowScatter(on); break;
    default: break;
  }
}

void CSectorSettingsPage::OnFontSize() {
  if (CSectorModeData* d = Data()) d->SetFontSize(m_cbFontSize.GetSelSize());
}

// m_bNational is renewed before anything else is enabled or filled. The stored subgroup still
// names the old group: "10,2" is not among "20,1" and "20,2", so FillSubGroups selects and stores
// "20,1". OnChart and ApplyIdxInfoRule then bring the chart and index options into line.
void CSectorSettingsPage::OnGroup() {
  CSectorModeData* d = Data();
  const CString key = SelectedGroupKey();
  if (!d || key.IsEmpty()) return;
  d->SetGroupIdx(key);
  m_bNational = m_tables.groupMarkers[key] == "0";
  d->SetNationalIndex(m_bNational ? 1 : 0);
  ApplyNationalFields();
  FillSubGroups();
  OnChart();
  ApplyIdxInfoRule();
}

void CSectorSettingsPage::OnSubGroup() {
  CSectorModeData* d = Data();
  const std::vector<CString>& entries = m_tables.groupEntries[SelectedGroupKey()];
  const int at = m_cbSubGroup.GetCurSel();
  // Both positions are -1 without a selection, and then the stored subgroup stays.
  if (d && m_cbGroup.GetCurSel() >= 0 && at >= 0 && at < static_cast<int>(entries.size())) {
    d->SetGroupSubIdx(entries[static_cast<size_t>(at)]);
  }
}

// FALSE keeps the page open, after the user has been told why. The first two tests come before
// Commit writes anything; the field test comes after the fields have been stored.
BOOL CSectorSettingsPage::Commit() {
  CSectorModeData* d = Data();
  if (!d) return TRUE;
  if (!ButtonChecked(m_chkTable) && !ButtonChecked(m_chkChart)) {
    TellSheetUser(this, kNoPart);
    return FALSE;
  }
  m_spCycle.GetValue(m_nCycleSec);
  m_spChartCycle.GetValue(m_nChartCycleTime);
  // A period out of range has been named to the user: the page stays for it to be put right.
  if (!UpdateData(TRUE)) return FALSE;
  // A period is stored only while its option is on; otherwise the earlier value stays, whatever
  // number the disabled box holds.
  if (d->GetCycleMode()) d->SetCycleSec(m_nCycleSec);
  if (d->GetChartRotate()) d->SetChartCycleTime(m_nChartCycleTime);
  for (int i = 0; i < CSectorModeData::kFields; ++i) {
    // Fields 4 and up are stored as 0 for a national group even if their disabled boxes are still
    // ticked.
    d->SetShowField(i, ButtonChecked(m_chkField[i]) && (i < 4 || !m_bNational) ? 1 : 0);
  }
  CommitModeFontFaces(*d, m_cbTextFace, m_cbDigitFace);
  // Looks at the settings and not at the boxes, so the loop above must have run. It applies with
  // the table hidden too.
  if (!d->FindShownField(nullptr)) {
    TellSheetUser(this, kNoField);
    return FALSE;
  }
  return TRUE;
}

CSectorModePropertySheet::CSectorModePropertySheet(CWnd* pPane)
    : TModePropertySheet<CSectorModeData>(kKind, pPane, 9, {}) {
  // The page is a member of the sheet and so lives as long as the sheet that shows it.
  AddPage(&m_page);
}
