// The pane layout of one page: an extent and up to 32 pane rectangles inside it. Page layouts
// live in the 1000 x 1000 space whatever the window's size. The layout is read from and written
// to a layout element (Version 100, a Param child with Size and PaneNo, one Pane child per pane
// with Index and Rect), and drawn as a small preview.
#pragma once
#include "clientlibs/goxUI/CArea.h"
#include "clientlibs/goxUtil/CAttrSetHelper.h"
#include "clientlibs/goxUtil/IAttrSet.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/CRect.h"

class CDC;

class CPageArea : public CArea {
 public:
  // Bar 2, border 1, minimum pane size 1; cleared.
  CPageArea();
  ~CPageArea() override;

  // Extent 0 x 0 and no panes (the rectangles stay as they were).
  void Clear();
  BOOL IsEmpty() const { return m_size.cx == 0; }
  // One pane filling the extent inside the border: (1, 1, 999, 999) for 1000 x 1000.
  void SetExtent(int cx, int cy);
  // For the page model handing its layout over: the extent and pane count, then each pane.
  void SetPaneCount(int nCount);
  void SetPaneRect(int nIndex, const RECT& rect);

  CSize GetExtent() const { return m_size; }
  int GetPaneCount() const { return m_nPaneCount; }
  // No range test: callers pass 0 .. GetPaneCount() - 1.
  CRect GetPaneRect(int nIndex) const { return CRect(m_rcPane[nIndex]); }
  BOOL IsValid() const { return CArea::IsValid(); }

  // FALSE for a layout that breaks the grammar (Version other than 100, no Param, a size not
  // above 0, PaneNo outside 1..32, a missing Pane or an empty Rect); what was read before the
  // fault stays. Never raises.
  BOOL Load(IAttrSet* pSet);
  // Writes what it holds, untested; FALSE when the set refuses.
  BOOL Save(IAttrSet* pSet);

  // White background, then each pane's outline in the button-shadow colour, scaled into the
  // target: inner panes reach over the splitter bar to the right and downward, panes on the far
  // edges are pulled in by the border. Always TRUE.
  BOOL DrawPreview(HDC hDC, const RECT& rcTarget);
  BOOL DrawPreview(CDC* pDC, const RECT& rcTarget);
};
