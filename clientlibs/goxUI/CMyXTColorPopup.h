// The colour pop-up: a palette of swatches under a cell or button, with the default colour on a
// row of its own above them. Clicking a swatch (or Enter on the one under the keyboard cursor)
// sends the owner 10028 with the colour in wParam; Escape, a click outside or losing the focus
// sends 10029. Either way the pop-up then closes, and deletes itself when made with
// bAutoDelete. The current colour's swatch is framed; arrows move the cursor.
//
// Layout: 8 swatches a row, each 18 x 18 pixels with 2 pixels between them and around; the
// default row is as wide as the grid and 20 pixels high, then the grid.
//
// CMyXTColorPopup3 is the same palette laid over the rectangle it is given (a box's dropped-down
// list, say) in place of below it, in a window class with the arrow cursor.
#pragma once
#include <vector>

#include "platform/mfc/afxwin.h"

#define WM_GOX_COLOR_SELECTED 10028
#define WM_GOX_COLOR_CANCELLED 10029

class CMyXTColorPopup : public CWnd {
 public:
  CMyXTColorPopup(BOOL bAutoDelete, int nFlags);
  ~CMyXTColorPopup() override;

  // Opens below rcScreen (screen coordinates) for pParent. FALSE without colours.
  BOOL Create(const CRect& rcScreen, CWnd* pParent, int nColors, const COLORREF* pColors, COLORREF crCurrent,
              COLORREF crDefault);

  // Where swatch i lies in client coordinates; -1 is the default row. Past the end: empty.
  CRect GetSwatchRect(int nIndex) const;
  int HitTest(CPoint pt) const;  // swatch index, -1 for the default row, -2 for none
  int GetCursor() const { return m_nCursor; }

 protected:
  // Where the window goes for a given rectangle and the palette's size: below it, as large as
  // the palette.
  virtual CRect PlaceWindow(const CRect& rcScreen, int cx, int cy) const;
  virtual LPCTSTR GetWindowClass() const { return nullptr; }
  void PostNcDestroy() override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  void Finish(BOOL bChosen, COLORREF color);
  BOOL m_bAutoDelete;
  CWnd* m_pOwner = nullptr;
  std::vector<COLORREF> m_colors;
  COLORREF m_crCurrent = 0, m_crDefault = 0;
  int m_nCursor = -1;
  bool m_bDone = false;
};

class CMyXTColorPopup3 : public CMyXTColorPopup {
 public:
  CMyXTColorPopup3(BOOL bAutoDelete, int nFlags) : CMyXTColorPopup(bAutoDelete, nFlags) {}

 protected:
  // The given rectangle itself; an empty one gets the palette's size at its corner.
  CRect PlaceWindow(const CRect& rcScreen, int cx, int cy) const override;
  LPCTSTR GetWindowClass() const override;
};
