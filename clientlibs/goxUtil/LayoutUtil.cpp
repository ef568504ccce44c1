/*
 * Lays controls out in two passes: the first shows or hides each one, measures it and adds up the
 * fixed lengths; the second divides what is left among the sharing controls and moves them all.
 */
#include "clientlibs/goxUtil/LayoutUtil.h"

#include <algorithm>
#include <vector>

LayoutUtil::LayoutUtil(const CRect& rect, const LAYOUT_ENTRY* pEntries, int nCount, CWnd* pParent, int nDirection, int nFlags, int nGap) {
  const bool vert = nDirection == LAYOUT_VERT;
  // Set before the early returns, so GetEnd gives the rectangle's start when nothing is placed.
  m_nEnd = vert ? rect.top : rect.left;
  if (pParent == nullptr || pEntries == nullptr || nCount <= 0) return;
  struct Item {
    CWnd* wnd;
    const LAYOUT_ENTRY* e;
    CSize size;
  };
  std::vector<Item> items;
  int fixed = 0, shared = 0;
  for (int i = 0; i < nCount; i++) {
    CWnd* w = pParent->GetDlgItem((int)pEntries[i].nID);
    if (w == nullptr) continue;
    w->ShowWindow(pEntries[i].bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (!pEntries[i].bShow && (nFlags & LAYOUT_SKIP_HIDDEN)) continue;
    CRect wr;
    w->GetWindowRect(&wr);
    items.push_back({w, &pEntries[i], wr.Size()});
    if (pEntries[i].bShare)
      shared++;
    else
      fixed += vert ? wr.Height() : wr.Width();
  }
  if (items.empty()) return;
  const int length = vert ? rect.Height() : rect.Width();
  const int gaps = nGap * (int)(items.size() - 1);
  // The division rounds down: 100 shared by three gives 33 each and leaves 1 unused.
  const int part = shared ? std::max(0, (length - fixed - gaps) / shared) : 0;
  int at = m_nEnd;
  const int end = vert ? rect.bottom : rect.right;
  for (const Item& it : items) {
    int len = it.e->bShare ? part : (vert ? it.size.cy : it.size.cx);
    // Once at has passed the end, end - at is negative and the length becomes 0.
    len = std::max(0, std::min(len, end - at));
    const int breadth = it.e->bFill ? (vert ? rect.Width() : rect.Height()) : (vert ? it.size.cx : it.size.cy);
    if (vert)
      it.wnd->SetWindowPos(nullptr, rect.left, at, breadth, len, SWP_NOZORDER | SWP_NOACTIVATE);
    else
      it.wnd->SetWindowPos(nullptr, at, rect.top, len, breadth, SWP_NOZORDER | SWP_NOACTIVATE);
    at += len + nGap;
  }
  // The loop adds a gap after the last control too; it is taken off here.
  m_nEnd = std::min(end, at - nGap);
}
