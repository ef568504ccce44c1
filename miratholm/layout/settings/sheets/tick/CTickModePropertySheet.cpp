#include "miratholm/layout/settings/sheets/tick/CTickModePropertySheet.h"

namespace {
constexpr UINT kRestoreDefaults = 5052;
constexpr UINT kSaveAsDefault = 5051;
constexpr UINT kFirstShortcut = 1115;

// The page shortcuts: Alt plus the letter shows page (id - 1115).
struct Shortcut {
  const char* caption;
  UINT id;
};
constexpr Shortcut kShortcuts[] = {{"(&D)", 1115}, {"(&T)", 1117}, {"(&P)", 1116}};

CTickModeData* DefaultTickSettings() {
  IDefaultModeSet* set = CModePropertySheet::GetDefaultModeSet();
  return set ? dynamic_cast<CTickModeData*>(set->GetDefaultModeData(1)) : nullptr;
}
}  // namespace

CTickModePropertySheet::CTickModePropertySheet(CWnd* pPane) : CModePropertySheet(kKind, pPane, 1) {
  SetWorkingCopy(&m_data);
  AddPage(&m_pageGeneral);
  AddPage(&m_pageChart);
  AddPage(&m_pageRotate);
}

CTickModePropertySheet::~CTickModePropertySheet() = default;

BOOL CTickModePropertySheet::OnInitDialog() {
  CModePropertySheet::OnInitDialog();
  int n = 0;
  for (const Shortcut& s : kShortcuts) {
    if (static_cast<int>(s.id - kFirstShortcut) >= GetPageCount()) continue;
    m_shortcuts[n++].Create(s.caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, s.id);
  }
  return TRUE;
}

BOOL CTickModePropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id == kRestoreDefaults) {
      RestoreTickDefaults();
      return TRUE;
    }
    if (id == kSaveAsDefault) {
      SaveTickAsDefault();
      return TRUE;
    }
    if (id >= kFirstShortcut && id < kFirstShortcut + 3) {
      if (static_cast<int>(id - kFirstShortcut) < GetPageCount()) SetActivePage(static_cast<int>(id - kFirstShortcut));
      return TRUE;
    }
  }
  return CModePropertySheet::OnCommand(wParam, lParam);
}

void CTickModePropertySheet::RestoreTickDefaults() {
  if (!AskYesNo(kRestoreDefaults)) return;
  CTickModeData* def = DefaultTickSettings();
  if (!def) return;
  m_data.CopyValues(*def);
  m_data.Validate();
  for (int i = 0; i < GetPageCount(); ++i) {
    auto* page = DYNAMIC_DOWNCAST(CModePropertyPage, GetPage(i));
    if (!page || !page->GetSafeHwnd()) continue;
    page->LoadFromWorkingCopy();
    page->ResetControls();
  }
}

BOOL CTickModePropertySheet::SaveTickAsDefault() {
  if (!CommitPages()) return FALSE;
  if (!AskYesNo(kSaveAsDefault)) return FALSE;
  CTickModeData* def = DefaultTickSettings();
  if (!def) return FALSE;
  def->CopyValues(m_data);
  def->SetInitialized(1);
  return GetDefaultModeSet()->SaveDefaultModeSet();
}
