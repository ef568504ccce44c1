// CStripCellButton: a button drawn as one cell of the shared arrow strip, bitmap 90: cells of
// 16 x 9 pixels, the enabled look in the top row and the disabled one below, the column chosen by
// the button's id and the frame's colour style (StripColumn). An enabled button has a raised
// frame, sunken while it is pressed; a released button hands the focus back to its parent.
// Without a colour scheme nothing is drawn. The quote pane's column-scroll buttons and the
// signal list's column buttons are the two kinds.
#pragma once
#include "platform/mfc/CButton.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

class CColorScheme;

class CStripCellButton : public CButton {
 public:
  static constexpr int kCellWidth = 16;
  static constexpr int kCellHeight = 9;
  static constexpr UINT kStripBitmap = 90;

  // The strip; FALSE when it cannot be loaded (the button then draws nothing).
  BOOL LoadImage();
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  // The strip column of the button id under a colour style.
  virtual int StripColumn(UINT id, int style) const = 0;
  // The cell of id under the scheme's style stretched over rc (a window-less button counts as
  // enabled: its printed image).
  void DrawCell(CDC* dc, const CRect& rc, CColorScheme* scheme, UINT id);

  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Frame(bool pressed);
  CBitmap m_bitmap;
};
