/*
 * Checks a pane layout: each pane must lie inside the area, meet the minimum size and overlap no
 * earlier pane.
 */
#include "miratholm/common/store/AreaShim.h"

#ifdef GOX_AREA_SHIM

CArea::CArea() : m_nPaneCount(0), m_rcPane(), m_nBar(0), m_nBorder(0), m_nMinSize(0) {}

CArea::~CArea() = default;

BOOL CArea::IsValid() const {
  if (m_size.cx <= 0 || m_size.cy <= 0 || m_nPaneCount < 1 || m_nPaneCount > AREA_MAX_PANES) return FALSE;
  for (int i = 0; i < m_nPaneCount; i++) {
    const RECT& r = m_rcPane[i];
    if (r.right - r.left < m_nMinSize || r.bottom - r.top < m_nMinSize || r.right <= r.left || r.bottom <= r.top) return FALSE;
    if (r.left < 0 || r.top < 0 || r.right > m_size.cx || r.bottom > m_size.cy) return FALSE;
    for (int j = 0; j < i; j++) {
      const RECT& o = m_rcPane[j];
      // Strict comparisons let panes share an edge: one ending at 100 and one starting at 100 do
      // not overlap.
      if (r.left < o.right && o.left < r.right && r.top < o.bottom && o.top < r.bottom) return FALSE;
    }
  }
  return TRUE;
}

#endif
