// The command bars' painter: the theme of menu bars, toolbars and pop-ups (fonts, colours,
// borders and the drawing of bars and controls). One paint manager serves the process
// (XTPPaintManager); a program installs its own subclass with SetCustomTheme and overrides the
// drawing hooks. Themes are looks only: every theme number gives this one flat look.
#pragma once

#include "platform/mfc/afxwin.h"

class CXTPCommandBar;
class CXTPControl;
class CXTPCommandBars;

enum XTPPaintTheme {
  xtpThemeOffice2000 = 0,
  xtpThemeOfficeXP = 1,
  xtpThemeOffice2003 = 2,
  xtpThemeNativeWinXP = 3,
  xtpThemeOffice2007 = 5,
  xtpThemeRibbon = 6,
  xtpThemeCustom = 8,  // a program's own paint manager of no theme of ours
};

// The toolkit's colour table: indices below 31 are the system colours (GetSysColor), the others
// the bars' own colours in the flat look. The Parts use 30 (a pop-up bar's face), 43 (bar and
// pop-up borders), 45 (the text of a highlighted row) and 55 (a grip band's face).
COLORREF AFX_CDECL GetXtremeColor(UINT nIndex);

// The same table as an object, as programs reach it.
class CXTPColorManager {
 public:
  COLORREF GetColor(int nIndex) const { return GetXtremeColor(static_cast<UINT>(nIndex)); }
};
CXTPColorManager* AFX_CDECL XTPColorManager();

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
  // A bar's borders; a docked toolbar's include its gripper (kGripperSize) at its start.
  virtual CRect GetCommandBarBorders(CXTPCommandBar* pBar);
  static constexpr int kGripperSize = 6;
  // The rectangle of a button in its state, and the text colour that goes with it.
  virtual void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                             BOOL bPopuped, int barType, int barPosition);
  // The toolbar control drawing of controls that open their parent's pop-up (the base draws the
  // control as any other).
  virtual CSize DrawControlToolBarParent(CDC* pDC, CXTPControl* pButton, BOOL bDraw) { return DrawControlEntry(pDC, pButton, bDraw); }
  // The gripper column of pop-up bars.
  virtual int GetPopupBarGripperWidth(CXTPCommandBar*) { return m_nPopupBarGripperWidth; }
  // Fills rc except where it meets rcExclude.
  static void AFX_CDECL FillIntersectRect(CDC* pDC, CRect rc, CRect rcExclude, COLORREF clr);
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
  int m_nPopupBarGripperWidth = 22;

 protected:
  XTPPaintTheme m_themeCurrent = xtpThemeOffice2000;
};

// The Office 2007 theme: the flat look, with the theme's image resources kept (their module and
// the INI file naming the colour set) for a program that reads them.
class CXTPOffice2007Theme : public CXTPPaintManager {
  DECLARE_DYNCREATE(CXTPOffice2007Theme)
 public:
  CXTPOffice2007Theme();
  // The module whose resources hold the theme's images and its INI file (NULL: the program's).
  void SetImageHandle(HMODULE hResource, LPCTSTR lpszIniFileName);
  HMODULE GetImageHandle() const { return m_hImageModule; }
  CString GetImageIniFileName() const { return m_strIniFileName; }

 protected:
  HMODULE m_hImageModule = nullptr;
  CString m_strIniFileName;
};

// The ribbon theme (theme 6): the Office 2007 look of bars and tabs.
class CXTPRibbonTheme : public CXTPOffice2007Theme {
  DECLARE_DYNCREATE(CXTPRibbonTheme)
 public:
  CXTPRibbonTheme();
};
