// CToolTipTabCtrl: the tab strip of the panes and child windows. goxUI's tab strip with a
// 12-pixel tab font, labels measured in it, a button strip of four squares as tall as the strip,
// painting in the colours of the window's colour scheme, slanted separators whose two halves
// belong to the tabs on either side (clicks follow the slant), tool tips on its buttons,
// printing, and the arrow cursor everywhere over it. UI thread only.
#pragma once

#include "clientlibs/goxUI/CGoxTabCtrl.h"
#include "clientlibs/goxUI/CGoxToolTip.h"

class CToolTipTabCtrl : public CGoxTabCtrl {
 public:
  CToolTipTabCtrl() = default;
  ~CToolTipTabCtrl() override = default;

  // The strip's font: a copy of font at a 12-pixel character height. FALSE for a NULL font.
  BOOL SetTabFont(CFont* font, BOOL redraw);
  CFont* GetTabFont() { return &m_font; }

  void RecalcLayout() override;
  int GetTabTextWidth(int nIndex, BOOL bCurrent, LPCSTR szLabel) override;
  int GetButtonStripWidth() override;
  int HitTestTab(CPoint point) override;
  void DrawTabs(CDC* pDC, const CRect& rect) override;
  void PrintTabs(CDC* pDC) override;

 protected:
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF SchemeColor(int id, COLORREF fallback);

  CGoxToolTip m_tips;
  BOOL m_bTipsMade = FALSE;
};
