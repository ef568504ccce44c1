// The split window inside a pane that divides it into sub-windows of different classes (the
// bid/ask and news panes), and the area that lays out one or two stacked sub-windows.
#pragma once
#include "clientlibs/goxUI/CGoxSplitWnd.h"
#include "miratholm/common/store/CPageArea.h"

class CPaneSplitArea : public CPageArea {
 public:
  CPaneSplitArea() { m_nPaneCount = 0; }

  // Two panes stacked with the boundary at H * top / (top + bottom) (H when that is 0 or the
  // weights add up to 0) when first and second are both set; otherwise one pane. Every pane
  // keeps margin pixels free around it.
  void LayoutPanes(BOOL first, BOOL second, const int* topWeight, const int* bottomWeight);

  int margin = 1;
};

class CPaneSplitWnd : public CGoxSplitWnd {
  DECLARE_DYNCREATE(CPaneSplitWnd)

 public:
  using CGoxSplitWnd::CreatePanes;
  // Pane i of the layout from classes[i], each with the value *createValue, shown. FALSE at the
  // first pane that cannot be made (those made stay; the layout is then not saved as the last).
  BOOL CreatePanes(CArea layout, const LONG* createValue, CRuntimeClass* const* classes);
  // The pane that holds the split window.
  CWnd* GetHostWnd() const { return GetParent(); }
};
