#include "miratholm/tick/CTickSubWndTabStrip.h"

#include "miratholm/layout/settings/tick/CTickModeData.h"

BOOL CTickSubWndTabStrip::Refresh() {
  CTickModeData* md = m_pOffer ? m_pOffer->SubWndSettings() : nullptr;
  if (!md) return FALSE;
  int wanted = md->GetSubchart();
  // With nothing offered yet (no symbol) the pane keeps what it shows.
  if (m_pOffer->OfferedKindCount() > 0 && TabOf(wanted) < 0) {
    wanted = GetDefaultKind();
    m_pOffer->ShowSubWndKind(wanted);
  } else if (m_pOffer->OfferedKindCount() > 0 && wanted != m_nKind) {
    m_pOffer->ShowSubWndKind(wanted);
  }
  RebuildTabs();
  SelectKind(wanted);
  if (m_hWnd) {
    Invalidate(FALSE);
    UpdateWindow();
  }
  return TRUE;
}

void CTickSubWndTabStrip::RebuildTabs() {
  if (!m_hWnd) return;
  RemoveAllTabs();
  const int n = GetKindCount();
  for (int i = 0; m_pOffer && n > 1 && i < n; ++i) {
    CString name;
    name.LoadString(kKindNameBase + static_cast<UINT>(KindAt(i)));
    InsertTab(i, name);
  }
  RecalcLayout();
}

BOOL CTickSubWndTabStrip::SelectSettingsKind() {
  CTickModeData* md = m_pOffer ? m_pOffer->SubWndSettings() : nullptr;
  return md ? SelectKind(md->GetSubchart()) : FALSE;
}

BOOL CTickSubWndTabStrip::SelectKind(int kind) {
  int tab = TabOf(kind);
  if (tab < 0) {
    kind = KindAt(0);
    tab = 0;
  }
  m_nKind = kind;
  if (!m_hWnd || tab >= GetTabCount()) return FALSE;
  SetCurSel(tab);
  return TRUE;
}

int CTickSubWndTabStrip::GetKindCount() const {
  return m_pOffer ? m_pOffer->OfferedKindCount() : kKindsWithoutPane;
}

int CTickSubWndTabStrip::GetDefaultKind() {
  CTickModeData* md = m_pOffer ? m_pOffer->SubWndSettings() : nullptr;
  return md ? m_pOffer->DefaultSubWndKind(md->GetEffectiveLayout()) : kFirstKind;
}
