/*
 * Keeps a flat scroll bar stretched over the window and turns its scroll messages into a position.
 * SetScrollParams stores the range's end, the page and the position and hands them to the bar;
 * OnHScroll works out the next position from them, stores it, moves the bar and invalidates the
 * parent. The stored values stand beside the bar's own, so both must change together.
 */
#include "miratholm/common/controls/CScrollContainerWnd.h"
#include "miratholm/common/controls/ScrollInfo.h"

#include <algorithm>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CScrollContainerWnd, CWnd)

BEGIN_MESSAGE_MAP(CScrollContainerWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

namespace {

CColorScheme* SchemeOf(CWnd* wnd) {
  IPaintHost* host = GetPaintHost();
  return host ? host->GetColorScheme(wnd) : nullptr;
}

}  // namespace

int CScrollContainerWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CColorScheme* scheme = SchemeOf(this);
  // A -1 makes the window's creation fail, so a paint host with a scheme must be in place before
  // it.
  if (!scheme) return -1;
  if (!m_bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | 0x300, CRect(0, 0, lpcs->cx, lpcs->cy), this, kIdBar, nullptr,
                    scheme->GetStyle()))
    return -1;
  return 0;
}

void CScrollContainerWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_bar.GetSafeHwnd()) m_bar.MoveWindow(0, 0, cx, cy, TRUE);
}

void CScrollContainerWnd::OnPaint() {
  CPaintDC dc(this);
  CRect box;
  dc.GetClipBox(&box);
  CColorScheme* scheme = SchemeOf(this);
  dc.FillSolidRect(&box, scheme ? scheme->GetColor(20) : ::GetSysColor(COLOR_BTNFACE));
}

void CScrollContainerWnd::OnHScroll(UINT nCode, UINT nPos, CScrollBar*) {
  int pos = m_bar.GetSafeHwnd() ? m_bar.GetScrollPos() : m_nPos;
  const int last = m_nMax - m_nPage + 1;  // the position that shows the last page
  switch (nCode) {
    case SB_PAGELEFT:
      pos = std::max(pos - m_nPage, 0);
      break;
    case SB_PAGERIGHT:
      // With m_nMax 9 and m_nPage 3, last is 7. From 3 the sum is 8 and the position becomes 6;
      // from 4 it is 9, so it stops at 7 and the last page stays full.
      pos = pos + 2 * m_nPage - 1 >= m_nMax ? last : pos + m_nPage;
      break;
    case SB_THUMBPOSITION:
      pos = static_cast<int>(nPos);
      break;
    // The arrows step by one, as the ends' codes do.
    case SB_LINELEFT:
    case SB_LEFT:
      pos -= 1;
      break;
    case SB_LINERIGHT:
    case SB_RIGHT:
      pos = std::min(pos + 1, last);
      break;
    default:
      break;
  }
  if (pos < 0) {
    m_nPos = 0;
  } else if (pos < m_nMax + 1) {
    m_nPos = pos;
    if (m_bar.GetSafeHwnd()) m_bar.SetScrollPos(pos, TRUE);
  }
  // The parent is repainted even when the code moved nothing.
  if (CWnd* parent = GetParent()) parent->Invalidate(FALSE);
}

void CScrollContainerWnd::SetScrollParams(int nMin, int nMax, int nPos, int nPage) {
  SCROLLINFO si = ScrollInfoOf(nMin, nMax, nPos, nPage);
  // A value whose mask bit is not set leaves the stored one alone, so the position can change
  // without the page.
  if (si.fMask & SIF_RANGE) m_nMax = nMax;
  if (si.fMask & SIF_POS) m_nPos = nPos;
  if (si.fMask & SIF_PAGE) m_nPage = nPage;
  if (!m_bar.GetSafeHwnd()) return;
  m_bar.ShowWindow(SW_SHOW);
  m_bar.SetScrollInfo(&si, TRUE);
}

void CScrollContainerWnd::HideScrollBar() {
  if (m_bar.GetSafeHwnd()) m_bar.ShowWindow(SW_HIDE);
}

void CScrollContainerWnd::PrintScrollBar(CDC* pDC) {
  if (pDC && m_bar.GetSafeHwnd()) m_bar.Printing(pDC);
}
