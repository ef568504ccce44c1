// A window that holds one horizontal flat scroll bar (9683) filling it, for a parent that pages
// through what it draws itself: the parent sets the range, position and page, reads the position
// and is repainted on every scroll.
#pragma once
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "platform/mfc/afxwin.h"

class CScrollContainerWnd : public CWnd {
  DECLARE_DYNCREATE(CScrollContainerWnd)

 public:
  static constexpr UINT kIdBar = 9683;

  CScrollContainerWnd() = default;
  ~CScrollContainerWnd() override = default;

  // Range min..max when neither is -1, position when not -1, page when neither 0 nor -1; the
  // bar is shown. A range the page covers disables the bar.
  void SetScrollParams(int nMin, int nMax, int nPos, int nPage);
  CFlatScrollbar& GetScrollBar() { return m_bar; }
  int GetScrollPos() const { return m_nPos; }
  void HideScrollBar();
  // The bar as it looks now, drawn into a printer's (or any) DC.
  void PrintScrollBar(CDC* pDC);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg void OnHScroll(UINT nCode, UINT nPos, CScrollBar* pBar);
  DECLARE_MESSAGE_MAP()

 private:
  CFlatScrollbar m_bar;
  int m_nPos = 0, m_nPage = 0, m_nMax = 0;
};
