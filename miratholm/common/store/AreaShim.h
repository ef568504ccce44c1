// The layout area of the maker's user-interface library (goxUI CArea), as far as the page
// layouts use it: an extent, up to 32 pane rectangles inside it, the splitter bar and border
// widths and a minimum pane size. This is a stand-in until that library is part of the build;
// when clientlibs/goxUI/CArea.h exists, it is used instead.
#pragma once
#if __has_include("clientlibs/goxUI/CArea.h")
#include "clientlibs/goxUI/CArea.h"
#else
#define GOX_AREA_SHIM 1
#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"

#define AREA_MAX_PANES 32

class CArea : public CObject {
 public:
  CArea();
  ~CArea() override;

  void SetBar(int nBar) { m_nBar = nBar; }
  void SetBorder(int nBorder) { m_nBorder = nBorder; }
  void SetMinSize(int nMinSize) { m_nMinSize = nMinSize; }
  // A layout that splitter lines can be made of: an extent, 1..32 panes, each inside the extent,
  // at least the minimum size wide and high, and no two overlapping.
  BOOL IsValid() const;

  // Fields the program reads directly.
  CSize m_size;
  int m_nPaneCount;
  RECT m_rcPane[AREA_MAX_PANES];
  int m_nBar;
  int m_nBorder;
  int m_nMinSize;
};
#endif
