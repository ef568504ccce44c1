/*
 * Ties the two pages to the working copy and answers the two buttons that exchange it with the
 * stored default settings. Other commands go on to the base sheet.
 */
#include "miratholm/quote/grid/sheet/CQuoteModePropertySheet.h"

namespace {
constexpr UINT kRestoreDefaults = 5052;
constexpr UINT kSaveAsDefault = 5051;

// Gives null when there is no default set or its mode 4 data has another class. The object is the
// set's own: callers change it in place and must not delete it.
CQuoteModeData* DefaultQuoteSettings() {
  IDefaultModeSet* set = CModePropertySheet::GetDefaultModeSet();
  return set ? dynamic_cast<CQuoteModeData*>(set->GetDefaultModeData(4)) : nullptr;
}
}  // namespace

CQuoteModePropertySheet::CQuoteModePropertySheet(CWnd* parent) : CModePropertySheet(kKind, parent, 4) {
  SetWorkingCopy(&m_data);
  AddPage(&m_pageGeneral);
  AddPage(&m_pageGroups);
}

CQuoteModePropertySheet::~CQuoteModePropertySheet() = default;

BOOL CQuoteModePropertySheet::OnInitDialog() {
  CModePropertySheet::OnInitDialog();
  return TRUE;
}

BOOL CQuoteModePropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kRestoreDefaults) {
    RestoreQuoteDefaults();
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kSaveAsDefault) {
    SaveQuoteAsDefault();
    return TRUE;
  }
  return CModePropertySheet::OnCommand(wParam, lParam);
}

void CQuoteModePropertySheet::RestoreQuoteDefaults() {
  if (!AskYesNo(kRestoreDefaults)) return;
  CQuoteModeData* def = DefaultQuoteSettings();
  if (!def) return;
  m_data.AssignSettings(*def);
  m_data.ResetColumnWidths(0);
  m_data.Validate();
  for (int i = 0; i < GetPageCount(); ++i) {
    auto* page = DYNAMIC_DOWNCAST(CModePropertyPage, GetPage(i));
    // MFC creates a page's window when the page is first shown, so pages not yet visited have no
    // controls to refresh.
    if (!page || !page->GetSafeHwnd()) continue;
    page->LoadFromWorkingCopy();
    page->ResetControls();
  }
}

BOOL CQuoteModePropertySheet::SaveQuoteAsDefault() {
  // Committing comes first so that m_data holds the edits still in the controls.
  if (!CommitPages()) return FALSE;
  if (!AskYesNo(kSaveAsDefault)) return FALSE;
  CQuoteModeData* def = DefaultQuoteSettings();
  if (!def) return FALSE;
  def->AssignSettings(m_data);
  // Has to follow AssignSettings, which copies the widths as well.
  def->ResetColumnWidths(0);
  def->SetFirstCol(0);
  def->SetInitialized(1);
  return GetDefaultModeSet()->SaveDefaultModeSet();
}
