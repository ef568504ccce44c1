#include "miratholm/layout/settings/sheets/kchart/CKChartPropertySheet.h"

namespace {
constexpr UINT kRestoreDefaults = 5052;
constexpr UINT kSaveAsDefault = 5051;
constexpr UINT kFirstShortcut = 1115;
constexpr int kMode = 10;
constexpr const char* kShortcutCaptions[4] = {"(&G)", "(&M)", "(&I)", "(&B)"};

CKChartModeData* DefaultKChartSettings() {
  IDefaultModeSet* set = CModePropertySheet::GetDefaultModeSet();
  return set ? dynamic_cast<CKChartModeData*>(set->GetDefaultModeData(kMode)) : nullptr;
}
}  // namespace

CKChartPropertySheet::CKChartPropertySheet(CWnd* pParent, int type) : CModePropertySheet(kKind, pParent, kMode) {
  SetWorkingCopy(&m_data);
  if (type == 2) {
    m_pageShown = {0, 0, 1, 1};
    AddPage(&m_pageOverlay);
    AddPage(&m_pageSub);
  } else if (type == 3) {
    m_pageShown = {0, 0, 1, 0};
    AddPage(&m_pageOverlay);
  } else {
    for (int i = 0; i < 4; ++i) AddPage(PageAt(i));
  }
}

CKChartPropertySheet::CKChartPropertySheet(CWnd* pParent) : CModePropertySheet(kKind, pParent, kMode) {
  SetWorkingCopy(&m_data);
}

CKChartPropertySheet::~CKChartPropertySheet() = default;

CModePropertyPage* CKChartPropertySheet::PageAt(int i) {
  switch (i) {
    case 0: return &m_pageGeneral;
    case 1: return &m_pageMain;
    case 2: return &m_pageOverlay;
    case 3: return &m_pageSub;
    default: return nullptr;
  }
}

void CKChartPropertySheet::AddPagesByLevel(int level) {
  for (int i = 0; i < 4; ++i) m_pageShown[static_cast<size_t>(i)] = m_data.GetShowPan(i);
  if (level == 0) {
    m_pageShown[0] = m_pageShown[2] = m_pageShown[3] = 0;
  } else if (level == 1) {
    m_pageShown[0] = m_pageShown[1] = 0;
  }
  for (int i = 0; i < 4; ++i) {
    if (m_pageShown[static_cast<size_t>(i)]) AddPage(PageAt(i));
  }
}

BOOL CKChartPropertySheet::OnInitDialog() {
  CModePropertySheet::OnInitDialog();
  for (int i = 0; i < 4; ++i) {
    m_shortcuts[i].Create(kShortcutCaptions[i], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this,
                          kFirstShortcut + static_cast<UINT>(i));
  }
  return TRUE;
}

void CKChartPropertySheet::JumpToPage(int i) {
  if (!IsPageInSheet(i)) return;
  int index = -1;
  for (int k = 0; k <= i; ++k) index += m_pageShown[static_cast<size_t>(k)] ? 1 : 0;
  SetActivePage(index);
}

BOOL CKChartPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED) {
    if (id == kRestoreDefaults) {
      RestoreKChartDefaults();
      return TRUE;
    }
    if (id == kSaveAsDefault) {
      SaveKChartAsDefault();
      return TRUE;
    }
    if (id >= kFirstShortcut && id < kFirstShortcut + 4) {
      JumpToPage(static_cast<int>(id - kFirstShortcut));
      return TRUE;
    }
  }
  return CModePropertySheet::OnCommand(wParam, lParam);
}

void CKChartPropertySheet::RestoreKChartDefaults() {
  if (!AskYesNo(kRestoreDefaults)) return;
  CKChartModeData* def = DefaultKChartSettings();
  if (!def) return;
  m_data.AssignFrom(*def);
  m_data.Validate();
  for (int i = 0; i < GetPageCount(); ++i) {
    auto* page = DYNAMIC_DOWNCAST(CModePropertyPage, GetPage(i));
    if (page && page->GetSafeHwnd()) page->ResetControls();
  }
}

BOOL CKChartPropertySheet::SaveKChartAsDefault() {
  if (!CommitPages()) return FALSE;
  if (!AskYesNo(kSaveAsDefault)) return FALSE;
  CKChartModeData* def = DefaultKChartSettings();
  if (!def) return FALSE;
  def->AssignFrom(m_data);
  const int freq = def->GetFreqType();
  def->GetMainSetting(freq)->SetY(0);
  for (int slot = 0; slot < CKChartModeData::kSlotCount; ++slot) def->GetSubChartSetting(freq, slot)->SetY(0);
  def->ResetStatusIdx();
  def->SetInitialized(1);
  return GetDefaultModeSet()->SaveDefaultModeSet();
}
