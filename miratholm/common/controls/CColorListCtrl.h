// CColorListCtrl: an owner-drawn report list in which chosen columns hold colours. A colour cell
// keeps its colour as six hex digits (red, green, blue) in the item text and shows a framed
// swatch with a drop-down arrow; a click on it opens the colour pop-up over the cell, and the
// choice is written back and told to the parent with WM_COMMAND (control id, 10028), a pop-up
// closed without a choice with (control id, 10029). Other columns are plain text.
//
// Subclasses supply the palette and may store the special values -1 (drawn half white, half
// black), -2 (half red, half green) and -3 (half green, half red) through their own colour text.
// UI thread only.
#pragma once
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/afxcmn.h"

class CColorListCtrl : public CListCtrl {
 public:
  CColorListCtrl();
  ~CColorListCtrl() override = default;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  // FALSE unless 0 <= col < the column count; the owner adds its columns first.
  BOOL SetColorColumn(int col);
  BOOL IsColorColumn(int col);
  int GetColumnCount();
  // Makes the list ask for its item height again (after a font change).
  void RemeasureItems();
  int GetCurrentRow() const { return m_nCurrentRow; }
  // The sub-item bounds of the cell narrowed by 4 pixels on each side.
  BOOL GetCellRect(int row, int col, CRect* out);

  virtual BOOL SetCellColor(int row, int col, COLORREF colour);
  virtual BOOL GetCellColor(int row, int col, COLORREF* out);
  virtual BOOL GetPalette(int row, int col, int* count, COLORREF** colours, COLORREF* defaultColour) { return FALSE; }
  virtual void OnColorCellClick(int row, int col);
  // "%02X%02X%02X" of red, green and blue.
  virtual CString ColorToHexString(COLORREF colour);
  // The colour of the first six hex digits (either case); -1 for a text shorter than six.
  virtual COLORREF HexStringToColor(const CString& text);

 protected:
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnColorChosen(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColorCancelled(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  void DrawColorCell(CDC* dc, CRect rect, COLORREF colour, BOOL disabled);
  void NotifyParent(WORD code);

  CUIntArray m_colorColumns;
  int m_nEditRow = -1;
  int m_nEditColumn = -1;
  int m_nCurrentRow = -1;
  static int s_arrowWidth;
};
