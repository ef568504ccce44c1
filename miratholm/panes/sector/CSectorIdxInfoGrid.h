// CSectorIdxInfoGrid: the list of a sector index window (child 8889), a grid whose columns are
// the window's column set: the header cells raised, the one held down sunken, the sort arrow
// in the sorted one; rows in alternating colours with the system's grid lines; the name after
// the selection marker (the hovered name underlined), the other cells right-aligned in the digit
// font with their change colours and the changed cells marked. The window keeps the list, its
// order, selection and sort and takes the mouse (the grid lies at the window's origin and hands
// its mouse messages on unchanged); the grid draws. UI thread only.
#pragma once
#include <vector>

#include "miratholm/common/controls/CGridWnd.h"

class CSectorIdxInfoWnd;

class CSectorIdxInfoGrid : public CGridWnd {
 public:
  static constexpr UINT kId = 8889;

  BOOL Create(CSectorIdxInfoWnd* owner);
  // TRUE when a point lies on the name of a listed symbol (an index of the window's symbols) in
  // its name cell: from the cell's left edge after the selection marker, as wide as the name in
  // the settings' text font, to the cell's right edge at most. FALSE without that font.
  BOOL HitTestLink(CPoint point, const RECT& cell, int symbol);
  // The columns: one per width with its title, all fixed; a width of 0 hides its column.
  void SetColumnsWithTitles(const std::vector<int>& widths, const std::vector<CString>& titles);

  // ---- CGridWnd ----
  void DrawHeaderCell(int col, const RECT* cell, CDC* dc) override;
  void DrawBackground(CDC* dc, const RECT* area) override;
  int GetFontHeight() override;
  void DrawRow(int row, const RECT* rowRect, CDC* dc) override;
  void DrawCell(int row, int col, const RECT* cell, CDC* dc) override;
  void DrawHeader(const RECT* header, CDC* dc, RECT clip) override;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Forward(UINT message, UINT flags, CPoint point);

  CSectorIdxInfoWnd* m_owner = nullptr;
  bool m_tracking = false;
};
