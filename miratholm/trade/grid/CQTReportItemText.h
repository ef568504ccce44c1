// The text cell of the quick-trade price ladder: a coloured, optionally framed text that shows
// a frame in its hover colour while the pointer is on it (the ladder's grid marks it with 0x1000
// and clears it with 0x2000), a gradient while it flashes after a click, and an up or down
// block behind its text when a change is marked. The ladder keeps the row's price in the cell
// (its price value, in the quote's units; 0 for a row without a price of its own).
#pragma once
#include "miratholm/trade/grid/CLombCells.h"

// Hover marks of CXTPReportRecordItem::OnMouseMove that the ladder's grid sends.
constexpr UINT kQTHoverFlag = 0x1000;
constexpr UINT kQTLeaveFlag = 0x2000;

class CQTReportItemText : public CLombBaseRecItemText {
  DECLARE_DYNCREATE(CQTReportItemText)
 public:
  explicit CQTReportItemText(const char* pszText = "");
  CQTReportItemText(COLORREF clrBack, COLORREF clrHoverFrame, BOOL bHoverFrame, COLORREF clrFrame, BOOL bFramed,
                    const char* pszText, BOOL bGradient);

  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override;
  void OnMouseMove(UINT nFlags, CPoint point, CXTPReportControl* pControl = nullptr) override;
  // Shows (or, with bErase, takes away) the hover frame at once on the control's window; an
  // empty rectangle stands for the cell's own one in its row.
  void DrawHoverFrameNow(CXTPReportControl* pControl, CRect rc, BOOL bErase);

  void SetBackColor(COLORREF clr) { m_clrBack = clr; }
  COLORREF GetBackColor() const { return m_clrBack; }
  COLORREF GetHoverFrameColor() const { return m_clrHoverFrame; }
  COLORREF GetFrameColor() const { return m_clrFrame; }
  BOOL IsHoverFrameEnabled() const { return m_bHoverFrame; }
  BOOL IsHovered() const { return m_bHovered; }
  void SetFramed(BOOL bFramed) { m_bFramed = bFramed; }
  BOOL IsFramed() const { return m_bFramed; }
  BOOL IsGradientAllowed() const { return m_bGradient; }
  void SetFlash(BOOL bFlash) { m_bFlash = bFlash; }
  BOOL IsFlash() const { return m_bFlash; }
  // 0 none, -1 down, any other value up.
  void SetChangeMarker(int nMarker) { m_nChangeMarker = nMarker; }
  int GetChangeMarker() const { return m_nChangeMarker; }
  void SetPriceValue(long long nValue) { m_nPriceValue = nValue; }
  long long GetPriceValue() const { return m_nPriceValue; }

 protected:
  // The frame's rectangle inside a cell.
  static CRect FrameRect(const CRect& rcCell);
  COLORREF m_clrBack = RGB(255, 0, 0);
  COLORREF m_clrHoverFrame = RGB(255, 255, 0);
  COLORREF m_clrFrame = RGB(255, 255, 0);
  BOOL m_bHovered = FALSE;
  BOOL m_bFramed = FALSE;
  BOOL m_bHoverFrame = FALSE;
  BOOL m_bGradient = FALSE;
  BOOL m_bFlash = FALSE;
  int m_nChangeMarker = 0;
  long long m_nPriceValue = 0;
};
