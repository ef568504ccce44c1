// Picture buttons drawn by us over the window system's owner-drawn button.
//
// CGoxIconButton shows one cell of a bitmap resource (a strip of equal cells; pixels of the
// transparent colour show the button face). Display styles (SetDisplayStyle): 1 the picture
// then the caption, 2 the picture alone, centred, 16 the picture alone on a flat face that shows
// an edge only while pressed. Pressed buttons move the picture one pixel down and right; a
// disabled button shows the picture in the grey-text colour. The focus rectangle is drawn unless
// SetNoFocus(TRUE). Clicks reach the parent as BN_CLICKED.
//
// CGoxTwoStateBtn is an icon button with two states, toggled by each click before the parent
// hears BN_CLICKED: state 0 shows the cell given to SetBitmap, state 1 the next cell and a
// pressed face. Printing draws the button into any DC (a print or preview page).
//
// A button given a toolkit button theme (SetTheme, the button owns it) draws its face through the
// theme: held down as pressed, state 1 as checked.
//
// CGoxModeIcon shows image i of an image list and a checked state (sunken, highlighted); the
// page keeps one icon of a group on.
#pragma once
#include <memory>
#include <vector>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CImageList.h"
#include "platform/xtp/CXTButtonTheme.h"

class CGoxIconButton : public CButton {
  DECLARE_DYNCREATE(CGoxIconButton)

 public:
  CGoxIconButton();
  ~CGoxIconButton() override;

  // FALSE when the bitmap cannot be loaded or has no such cell.
  BOOL SetBitmap(UINT nBitmapID, int cx, int cy, int nIndex, COLORREF crTransparent);
  void SetNoFocus(BOOL bNoFocus) { m_bNoFocus = bNoFocus; }
  virtual void SetDisplayStyle(int nStyle, BOOL bRedraw = TRUE);
  int GetDisplayStyle() const { return m_nStyle; }
  // The theme that draws the face from now on (owned; a previous one is deleted; none: the
  // button's own face).
  void SetTheme(CXTButtonTheme* pTheme);
  CXTButtonTheme* GetTheme() const { return m_pTheme.get(); }

  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
  // Draws the button as it looks now into pDC at its client origin.
  void Printing(CDC* pDC);

 protected:
  void PreSubclassWindow() override;
  // The cell drawn now and whether the face is pressed.
  virtual int CurrentCell() const { return m_nCell; }
  virtual BOOL ShowsPressed() const { return FALSE; }
  // Whether the button stays pushed in by its own state rather than by a press.
  virtual BOOL ShowsChecked() const { return FALSE; }
  void Paint(CDC* pDC, const CRect& rc, UINT state);
  std::unique_ptr<CXTButtonTheme> m_pTheme;

  std::vector<COLORREF> m_pixels;  // the whole strip, row by row
  int m_nStripWidth = 0, m_nCellWidth = 0, m_nCellHeight = 0, m_nCell = 0, m_nCells = 0;
  COLORREF m_crTransparent = 0;
  BOOL m_bNoFocus = FALSE;
  int m_nStyle = 2;
};

class CGoxTwoStateBtn : public CGoxIconButton {
  DECLARE_DYNCREATE(CGoxTwoStateBtn)

 public:
  // Cell nIndex of bitmap nBitmapID cut into cells of the size, light grey transparent; FALSE
  // as SetBitmap.
  BOOL InitBitmap(UINT nBitmapID, CSize size, int nIndex) {
    return SetBitmap(nBitmapID, size.cx, size.cy, nIndex, RGB(192, 192, 192));
  }
  void SetState(int nState);
  int GetState() const { return m_nState; }
  void SetCheck(int nCheck) { SetState(nCheck ? 1 : 0); }
  int GetCheck() const { return m_nState; }

 protected:
  int CurrentCell() const override { return m_nCell + (m_nState && m_nCell + 1 < m_nCells ? 1 : 0); }
  BOOL ShowsPressed() const override { return m_nState != 0; }
  BOOL ShowsChecked() const override { return m_nState != 0; }
  afx_msg BOOL OnClicked();
  DECLARE_MESSAGE_MAP()

  int m_nState = 0;
};

class CGoxModeIcon : public CButton {
  DECLARE_DYNCREATE(CGoxModeIcon)

 public:
  // The image list stays the caller's.
  void SetImage(CImageList* pImages, int nIndex, int cx, int cy);
  void SetCheck(BOOL bCheck);
  BOOL IsChecked() const { return m_bChecked; }
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

 protected:
  void PreSubclassWindow() override;
  CImageList* m_pImages = nullptr;
  int m_nImage = 0, m_cx = 16, m_cy = 16;
  BOOL m_bChecked = FALSE;
};
