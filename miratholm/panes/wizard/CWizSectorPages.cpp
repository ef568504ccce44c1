#include "miratholm/panes/wizard/CWizSectorPages.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialogtemplate.h"
#include "platform/win32/codepage.h"

namespace {

// The fields a national index has no values for.
constexpr int kFirstNationalGap = 4, kLastNationalGap = 7;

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
  m_national = false;
}

void CWizSectorGroupPage::SaveToModeData(CModeData* data) {
  auto* d = dynamic_cast<CSectorModeData*>(data);
  if (!d) return;
  d->SetGroupID(m_groupId);
  d->SetGroupIdx(m_group);
  d->SetGroupSubIdx(m_subGroup);
  d->SetNationalIndex(m_national ? 1 : 0);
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
  ResetControls();
  return TRUE;
}

void CWizSectorGroupPage::ResetControls() {
  if (!m_cbGroup.GetSafeHwnd()) return;
  m_tables.Build();
  FillGroups();
  FillSubGroups();
}

CString CWizSectorGroupPage::SelectedGroupKey() const {
  const int at = m_cbGroup.GetCurSel();
  return at >= 0 && at < static_cast<int>(m_tables.groupKeys.size()) ? m_tables.groupKeys[static_cast<size_t>(at)]
                                                                       : CString();
}

// The layout page offers what the group allows, so the flag is the one value the wizard's
// settings object takes before Finish.
void CWizSectorGroupPage::NoteNational() {
  m_national = m_tables.groupMarkers[m_group] == "0";
  if (auto* d = dynamic_cast<CSectorModeData*>(GetWorkingCopy())) d->SetNationalIndex(m_national ? 1 : 0);
}

void CWizSectorGroupPage::FillGroups() {
  m_cbGroup.ResetContent();
  std::vector<CString> shown;
  for (const CString& key : m_tables.groupKeys) {
    if (m_tables.groupNames.count(key) == 0) continue;
    m_cbGroup.AddString(m_tables.groupNames[key]);
    shown.push_back(key);
  }
  if (shown.empty()) return;  // no table: the keys stay as loaded
  if (m_group.IsEmpty()) m_group = shown.front();
  size_t at = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].CompareNoCase(m_group) == 0) at = i;
  }
  m_group = shown[at];
  NoteNational();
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
  m_subGroup = shown[at];
  m_cbSubGroup.SetCurSel(static_cast<int>(at));
}

void CWizSectorGroupPage::OnGroup() {
  const CString key = SelectedGroupKey();
  if (key.IsEmpty()) return;
  m_group = key;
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
  CPaintDC dc(this);
  CWnd* divider = GetDlgItem(kDivider);
  if (!divider) return;
  CRect r;
  divider->GetWindowRect(&r);
  ScreenToClient(&r);
  const int x = r.left + r.Width() / 2;
  dc.MoveTo(x, r.top);
  dc.LineTo(x, r.bottom);
}
