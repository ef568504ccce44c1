// The button-row cells beside CLombButtonsItem: rows of small command buttons in one grid cell
// (labels, icons, optional and spaced buttons, rows that keep the press point) and the quick
// report's button cell with a tooltip per button. The button array (CellButtonInfo*) is the
// cell's and deleted with it. A press (the grid's 0x8000 mark) holds a button down, the click
// that follows reports it to the grid's parent with 1376 and the point (button id, 0); the
// point rows report the click point itself. UI thread only.
#pragma once
#include <vector>

#include "miratholm/trade/grid/CLombCells.h"

class CXTPImageManager;

// The grids' shared image sets, cut from the pictures 74 (32 x 16) and 76 (16 x 16, bSmall);
// built on first use and kept to the process's end. An image set whose picture the resources
// lack is empty (its icons draw nothing).
CXTPImageManager* GetSharedImageManager(BOOL bSmall);

// The common part of the button rows: the owned array, the slots the row lays the buttons in and
// the press and click rules.
class CLombButtonRow : public CLombBaseRecItem {
 public:
  CLombButtonRow(CPtrArray* pButtons, int nWidth);
  ~CLombButtonRow() override;
  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr) override;
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
  int GetButtonCount() const;
  CellButtonInfo* GetButton(int i) const;
  int GetButtonWidth() const { return m_nWidth; }
  // The parent's answer to the last click (0 when nothing was reported).
  LRESULT GetLastAnswer() const { return m_lastAnswer; }
  // Lays the buttons out in a cell (each button's rc; an empty rc: not shown).
  virtual void Layout(const CRect& rcCell);

 protected:
  // Whether button i takes presses and clicks (drawn and given a place).
  virtual BOOL IsShown(int) const { return TRUE; }
  // A press marks the button under the point; FALSE: the others keep their state.
  virtual BOOL PressIsExclusive() const { return TRUE; }
  // Draws a button's picture or label; the width drawn.
  virtual int DrawButtonImage(CDC* pDC, CXTPReportControl* pControl, const CRect& rc, CellButtonInfo* pButton);
  virtual void FillCell(CDC* pDC, const CRect& rcCell, XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs);
  void DrawFrame(CDC* pDC, const CRect& rc, BOOL bSunken);
  CPtrArray* m_pButtons;
  int m_nWidth;
  LRESULT m_lastAnswer = 0;
};

// Buttons with labels (the captions), 76 pixels wide by default, in the trade grids' small font;
// vertically fitted to one line of text in a taller cell. A press leaves the other buttons as they
// are.
class CLombTextButtonsItem : public CLombButtonRow {
 public:
  explicit CLombTextButtonsItem(CPtrArray* pButtons, int nWidth = 76);
  ~CLombTextButtonsItem() override;
  void Layout(const CRect& rcCell) override;

 protected:
  BOOL PressIsExclusive() const override { return FALSE; }
  int DrawButtonImage(CDC* pDC, CXTPReportControl* pControl, const CRect& rc, CellButtonInfo* pButton) override;
  CFont m_font;
  int m_nTextHeight = 0;  // measured while drawing
};

// Buttons the owner shows and hides one by one: hidden ones neither draw nor take space nor
// clicks; a single shown button takes the whole cell.
class CLombOptionalButtonsItem : public CLombButtonRow {
 public:
  explicit CLombOptionalButtonsItem(CPtrArray* pButtons, int nWidth = 38);
  void SetButtonShown(int i, BOOL bShown);
  BOOL IsButtonShown(int i) const { return IsShown(i); }
  void Layout(const CRect& rcCell) override;

 protected:
  BOOL IsShown(int i) const override;
  void FillCell(CDC* pDC, const CRect& rcCell, XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  std::vector<BOOL> m_shown;
};

// Buttons half a width wide in slots a width apart; a press leaves the others as they are.
class CLombSpacedButtonsItem : public CLombButtonRow {
 public:
  explicit CLombSpacedButtonsItem(CPtrArray* pButtons, int nWidth = 38) : CLombButtonRow(pButtons, nWidth) {}
  void Layout(const CRect& rcCell) override;

 protected:
  BOOL PressIsExclusive() const override { return FALSE; }
  void FillCell(CDC* pDC, const CRect& rcCell, XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
};

// Buttons with icons from the grids' image sets (the small set for 16-pixel icons).
class CLombIconButtonsItem : public CLombButtonRow {
 public:
  CLombIconButtonsItem(CPtrArray* pButtons, int a, int nIconSize, int b, int nWidth = 38)
      : CLombButtonRow(pButtons, nWidth), m_nA(a), m_nIconSize(nIconSize), m_nB(b) {}
  int GetIconSize() const { return m_nIconSize; }
  int GetA() const { return m_nA; }
  int GetB() const { return m_nB; }

 protected:
  int DrawButtonImage(CDC* pDC, CXTPReportControl* pControl, const CRect& rc, CellButtonInfo* pButton) override;
  int m_nA, m_nIconSize, m_nB;
};

// A row that keeps the press point instead of marking buttons: it tells 1379 before it paints
// (so the owner can set the buttons), draws the button under the press sunken and reports the
// click point itself with 1376 (the owner finds the button by the rectangles).
class CLombPointButtonsItem : public CLombButtonRow {
 public:
  explicit CLombPointButtonsItem(CPtrArray* pButtons, int nWidth = 38, BOOL bRowBack = FALSE)
      : CLombButtonRow(pButtons, nWidth), m_bRowBack(bRowBack) {}
  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr) override;
  void OnClick(XTP_REPORTRECORDITEM_CLICKARGS* pClickArgs) override;
  CPoint GetPressPoint() const { return m_ptPress; }

 protected:
  CPoint m_ptPress{-1, -1};
  BOOL m_bRowBack;
};

// The same with a slot width of its own and the whole cell on button face.
class CLombPointButtonsItem2 : public CLombPointButtonsItem {
 public:
  CLombPointButtonsItem2(CPtrArray* pButtons, int a, int nIconSize, int b, int nSlotWidth)
      : CLombPointButtonsItem(pButtons, nSlotWidth, FALSE), m_nA(a), m_nIconSize(nIconSize), m_nB(b) {}
  int GetIconSize() const { return m_nIconSize; }
  int GetA() const { return m_nA; }
  int GetB() const { return m_nB; }

 protected:
  void FillCell(CDC* pDC, const CRect& rcCell, XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  // The icon of the set its icon size names (the small set for 16), as the icon rows draw it.
  int DrawButtonImage(CDC* pDC, CXTPReportControl* pControl, const CRect& rc, CellButtonInfo* pButton) override;
  int m_nA, m_nIconSize, m_nB;
};

// The quick report's button cell: each button's id is also the string of its tooltip, and the
// tooltips cut the cell into equal slices, one per button, whatever the buttons' width.
class CQuickRecItemButton : public CLombButtonRow {
  DECLARE_DYNCREATE(CQuickRecItemButton)
 public:
  CQuickRecItemButton() : CLombButtonRow(nullptr, 38) {}
  explicit CQuickRecItemButton(CPtrArray* pButtons, int nWidth = 38) : CLombButtonRow(pButtons, nWidth) {}
  // The tooltip of the slice of rcCell under pt (its area in *pArea); empty outside every slice.
  CString GetButtonTooltip(const CRect& rcCell, CPoint pt, CRect* pArea) const;
};
