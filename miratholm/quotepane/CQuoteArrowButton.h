// CQuoteArrowButton: one of the quote pane's two column-scroll buttons (8068 back, 8069
// forward), a cell of the shared arrow strip (CStripCellButton): column = control id - 8068 +
// 2 x style. The pane draws it through Draw, for the screen as for its printed image.
#pragma once
#include "miratholm/common/style/CStripCellButton.h"

class CQuoteArrowButton : public CStripCellButton {
 public:
  // The arrow of the button's id (8068 without a window) and the scheme's colour style over rc.
  void Draw(CDC* dc, const CRect& rc, CColorScheme* scheme) {
    DrawCell(dc, rc, scheme, m_hWnd ? static_cast<UINT>(GetDlgCtrlID()) : 8068);
  }
  // The strip column of a button id and a colour style.
  static int CellColumn(UINT id, int style) { return static_cast<int>(id) - 8068 + 2 * (style % 3); }

 protected:
  int StripColumn(UINT id, int style) const override { return CellColumn(id, style); }
};
