#include "miratholm/layout/CPaneSplitWnd.h"

void CPaneSplitArea::LayoutPanes(BOOL first, BOOL second, const int* topWeight, const int* bottomWeight) {
  const int m = margin;
  const int w = m_size.cx;
  const int h = m_size.cy;
  if (first && second) {
    const int top = topWeight ? *topWeight : 0;
    const int bottom = bottomWeight ? *bottomWeight : 0;
    int c = top + bottom != 0 ? static_cast<int>(static_cast<long long>(h) * top / (top + bottom)) : 0;
    if (c == 0) c = h;
    m_nPaneCount = 2;
    m_rcPane[0] = RECT{m, m, w - m, c - m};
    m_rcPane[1] = RECT{m, c + m, w - m, h - m};
    return;
  }
  m_nPaneCount = 1;
  m_rcPane[0] = RECT{m, m, w - m, h - m};
}

IMPLEMENT_DYNCREATE(CPaneSplitWnd, CGoxSplitWnd)

BOOL CPaneSplitWnd::CreatePanes(CArea layout, const LONG* createValue, CRuntimeClass* const* classes) {
  m_area = layout;
  for (int i = 0; i < m_area.m_nPaneCount; ++i) {
    m_pPaneClass = classes[i];
    const UINT id = GetNextPaneID();
    CWnd* pane = CreatePaneWindow(i, m_area.m_rcPane[i], id, createValue ? *createValue : 0);
    if (pane == nullptr) return FALSE;
    pane->ShowWindow(SW_SHOW);
  }
  SaveLastArea();
  return TRUE;
}
