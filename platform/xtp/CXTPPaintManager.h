// The command bars' painter: the theme of menu bars, toolbars and pop-ups (fonts, colours,
// borders and the drawing of bars and controls). One paint manager serves the process
// (XTPPaintManager); a program installs its own subclass with SetCustomTheme and overrides the
// drawing hooks. Themes are looks only: every theme number gives this one flat look.
#pragma once

#include "platform/mfc/afxwin.h"

class CXTPCommandBar;
class CXTPControl;
class CXTPCommandBars;

enum XTPPaintTheme { xtpThemeOffice2000 = 0, xtpThemeOfficeXP = 1, xtpThemeOffice2003 = 2, xtpThemeNativeWinXP = 3, xtpThemeCustom = 6 };

class CXTPPaintManager : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPPaintManager)
 public:
  CXTPPaintManager();
  ~CXTPPaintManager() override;

  // The process's paint manager (made on first use, theme 0).
  static CXTPPaintManager* AFX_CDECL XTPPaintManager();
  // Installs the theme; the paint manager takes ownership of a custom one.
  static void AFX_CDECL SetTheme(XTPPaintTheme paintTheme);
  static void AFX_CDECL SetCustomTheme(CXTPPaintManager* pTheme);
  static void AFX_CDECL Done();
  XTPPaintTheme GetCurrentTheme() const { return m_themeCurrent; }
  virtual void RefreshMetrics();

  // "&File" -> "File" ("&&" stays one "&").
  static CString AFX_CDECL StripMnemonics(CString strClear);

  CFont* GetRegularFont() { return &m_fontRegular; }
  CFont* GetRegularBoldFont() { return &m_fontRegularBold; }
  void SetFontHeight(int nFontHeight);

  // ---- Hooks ----
  virtual void FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar);
  // Draws the control in its state; returns its size.
  virtual CSize DrawControlEntry(CDC* pDC, CXTPControl* pControl, BOOL bDraw);
  virtual CRect GetCommandBarBorders(CXTPCommandBar* pBar);
  // The rectangle of a button in its state, and the text colour that goes with it.
  virtual void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                             BOOL bPopuped, int barType, int barPosition);
  virtual COLORREF GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                                         int barType, int barPosition);
  // A control as a row of a list box (the lists of a customise dialog): its icon (from
  // pCommandBars' images, else its bar's; none for the caption-only style) and its caption, in
  // the row's rectangle, highlighted when selected. The row size a list box sets for such rows
  // (the width is the row's need); with bDraw FALSE nothing is drawn.
  virtual CSize DrawListBoxControl(CDC* pDC, CXTPControl* pButton, CRect rcItem, BOOL bSelected, BOOL bDraw,
                                   CXTPCommandBars* pCommandBars = nullptr);
  // The background of such a list box.
  virtual void FillListBox(CDC* pDC, CRect rc);

  CFont m_fontRegular;
  CFont m_fontRegularBold;
  COLORREF m_clrBarFace;
  COLORREF m_clrBarBorder;
  COLORREF m_clrBarText;
  COLORREF m_clrDisabledText;
  COLORREF m_clrHighlight;       // a hot button
  COLORREF m_clrHighlightBorder;
  COLORREF m_clrPressed;
  COLORREF m_clrChecked;
  int m_nTextHeight = 0;

 protected:
  XTPPaintTheme m_themeCurrent = xtpThemeOffice2000;
};
