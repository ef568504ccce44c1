// CQuoteArrowButton: one of the quote pane's two column-scroll buttons (8068 back, 8069
// forward). It shows its arrow from the shared arrow strip, bitmap 90: cells of 16 x 9 pixels,
// the enabled look in the top row and the disabled one below, one column per button and colour
// style (column = control id - 8068 + 2 x style). An enabled button has a raised frame, sunken
// while it is pressed. The pane draws it through Draw, for the screen as for its printed image.
#pragma once
#include "platform/mfc/CButton.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

class CColorScheme;

class CQuoteArrowButton : public CButton {
 public:
  static constexpr int kCellWidth = 16;
  static constexpr int kCellHeight = 9;
  static constexpr UINT kStripBitmap = 90;

  // The strip; FALSE when it cannot be loaded (the button then draws nothing).
  BOOL LoadImage();
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  // The arrow of the button's id and the scheme's colour style stretched over rc.
  void Draw(CDC* dc, const CRect& rc, CColorScheme* scheme);
  // The strip column of a button id and a colour style.
  static int CellColumn(UINT id, int style) { return static_cast<int>(id) - 8068 + 2 * (style % 3); }

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Frame(bool pressed);
  CBitmap m_bitmap;
};
