/*
 * Chooses which of the four pages the sheet holds, by opener type or by level and page flags, and
 * turns a page number into a tab position. m_pageShown must agree with the pages added, in the
 * same order, because JumpToPage counts its flags to find the tab.
 */
#include "miratholm/layout/settings/sheets/kchart/CKChartPropertySheet.h"

namespace {
constexpr int kMode = 10;
}  // namespace

// Alt+G, Alt+M, Alt+I and Alt+B.
CKChartPropertySheet::CKChartPropertySheet(CWnd* pParent, int type)
    : TModePropertySheet(kKind, pParent, kMode, {"(&G)", "(&M)", "(&I)", "(&B)"}) {
  if (type == 2) {
    m_pageShown = {0, 0, 1, 1};
    AddPage(&m_pageOverlay);
    AddPage(&m_pageSub);
  } else if (type == 3) {
    m_pageShown = {0, 0, 1, 0};
    AddPage(&m_pageOverlay);
  } else {
    // m_pageShown keeps its initial ones here, matching all four pages.
    for (int i = 0; i < 4; ++i) AddPage(PageAt(i));
  }
}

CKChartPropertySheet::CKChartPropertySheet(CWnd* pParent)
    : TModePropertySheet(kKind, pParent, kMode, {"(&G)", "(&M)", "(&I)", "(&B)"}) {}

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
  // The flags come first and the level can only clear some: at level 1, flags 1, 1, 0, 1 leave
  // just the sub-chart page.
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

void CKChartPropertySheet::JumpToPage(int i) {
  if (!IsPageInSheet(i)) return;
  int index = -1;
  // Counts the pages present up to i: with only overlay and sub-charts, page 3 gives -1 + 2 = 1,
  // the second tab.
  for (int k = 0; k <= i; ++k) index += m_pageShown[static_cast<size_t>(k)] ? 1 : 0;
  SetActivePage(index);
}

// Clears the heights in def alone, so the working copy keeps its own.
void CKChartPropertySheet::PrepareDefault(CKChartModeData& def) {
  const int freq = def.GetFreqType();
  def.GetMainSetting(freq)->SetY(0);
  for (int slot = 0; slot < CKChartModeData::kSlotCount; ++slot) def.GetSubChartSetting(freq, slot)->SetY(0);
  def.ResetStatusIdx();
}
