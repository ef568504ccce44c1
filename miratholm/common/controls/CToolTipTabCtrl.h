// CToolTipTabCtrl: the tab strip of the panes and child windows. goxUI's tab strip with a
// 12-pixel tab font, labels measured in it, a button strip of four squares as tall as the strip,
// painting in the colours of the window's colour scheme, slanted separators whose two halves
// belong to the tabs on either side (clicks follow the slant), tool tips on its buttons (and on
// the tabs and in a right-click menu of the tabs, where a derived strip names them), printing, and
// the arrow cursor everywhere over it. UI thread only.
#pragma once

#include "clientlibs/goxUI/CGoxTabCtrl.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "platform/mfc/CMenu.h"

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

  // What a derived strip tells of its tabs: the tip over a tab's face, and the tab's entry in the
  // strip's menu (a right click lists the tabs; the chosen one is selected and the parent told
  // as by a click). FALSE for none: a strip that answers neither has no tab tips and no menu.
  virtual BOOL GetToolTipText(int nTab, CString& text) { return FALSE; }
  virtual BOOL GetMenuText(int nTab, CString& text) { return FALSE; }
  // The face of a visible tab in client coordinates; empty for another tab.
  CRect GetTabFaceRect(int nTab);
  // The strip's menu: one item a tab (command 1 + tab, the current one checked). FALSE when no
  // tab has an entry.
  BOOL BuildTabMenu(CMenu& menu);
  // A command of that menu selects its tab, telling the parent; FALSE for another command.
  BOOL OnTabMenuCommand(UINT nCmd);
  CGoxToolTip& GetTips() { return m_tips; }
  // The tool id of a tab's tip.
  static constexpr UINT kTabTipBase = 1000;

 protected:
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF SchemeColor(int id, COLORREF fallback);

  // The tab tips as the strip laid out last: their texts by tab.
  void UpdateTabTips();

  CGoxToolTip m_tips;
  BOOL m_bTipsMade = FALSE;
  int m_nTabTips = 0;
};
