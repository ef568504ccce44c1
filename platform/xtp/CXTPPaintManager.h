// The command bars' painter: the theme of menu bars, toolbars and pop-ups (fonts, colours,
// borders and the drawing of bars and controls). One paint manager serves the process
// (XTPPaintManager); a program installs its own subclass with SetCustomTheme and overrides the
// drawing hooks; a bar may have a painter of its own (CXTPCommandBar::SetPaintManager). Each theme
// has its colours: theme 0 the flat grey look, Office XP a light one, Office 2003 a blue one,
// Office 2007 and the ribbon the colour set their image INI file names (black, blue or aqua).
#pragma once

#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTPImageManager.h"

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

// The toolkit's colour table: indices below 30 are the system colours (GetSysColor), the others
// the bars' own colours in the theme: 30 a pop-up bar's face, 40 disabled text, 43 bar and pop-up
// borders, 44 the text of pop-up rows, 45 the text of a highlighted or checked control, 46 the
// text of bar controls (and of an opened pop-up's control), 47 the text of a pressed control,
// 55 a grip band's face.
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
  // The rectangle the bar's background fills: its client area, for an open pop-up bar its
  // pop-up's (CXTPPopupBar::GetPopupRect).
  static CRect AFX_CDECL GetBarClientRect(CXTPCommandBar* pBar);
  // The icon size a bar draws at: its own, else its image manager's, else 16 x 16.
  static CSize AFX_CDECL GetBarIconSize(CXTPCommandBar* pBar);
  // The picture a control shows for its state: the disabled one, the checked (or pressed) one,
  // the hot one under the pointer, else the normal one.
  static XTPImageState AFX_CDECL GetControlImageState(CXTPControl* pControl);
  // A bar's borders; a docked toolbar's include its gripper (kGripperSize) at its start.
  virtual CRect GetCommandBarBorders(CXTPCommandBar* pBar);
  static constexpr int kGripperSize = 6;
  // The rectangle of a button in its state, and the text colour that goes with it.
  virtual void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                             BOOL bPopuped, int barType, int barPosition);
  // DrawControlEntry sends a control of a pop-up bar to DrawControlPopupParent and any other to
  // DrawControlToolBarParent.
  // A control on a toolbar or menu bar: its face, icon (at the bar's icon size, the hot or
  // checked picture where the image manager has one) and caption.
  virtual CSize DrawControlToolBarParent(CDC* pDC, CXTPControl* pButton, BOOL bDraw);
  // A control as a row of a pop-up bar: the gripper column with its icon or check mark, the
  // caption, the key text and a submenu's arrow; highlighted while selected.
  virtual CSize DrawControlPopupParent(CDC* pDC, CXTPControl* pButton, BOOL bDraw);
  // A separator row of a pop-up bar, and its height.
  virtual void DrawPopupBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CRect rc);
  virtual int GetPopupBarSeparatorHeight(CXTPCommandBar*) { return 7; }
  // A pop-up row's room left of its caption (the gripper column and a gap) and right of it (the
  // submenu arrow's column).
  int GetPopupBarTextMarginLeft(CXTPCommandBar* pBar) { return GetPopupBarGripperWidth(pBar) + kPopupTextGap; }
  static int GetPopupBarTextMarginRight() { return kPopupArrowColumn; }
  static constexpr int kPopupTextGap = 6, kPopupArrowColumn = 18;
  // The gripper column of pop-up bars.
  virtual int GetPopupBarGripperWidth(CXTPCommandBar*) { return m_nPopupBarGripperWidth; }
  // A toolbar's expand button (the chevron that opens the controls without room), and its width.
  virtual void DrawExpandButton(CDC* pDC, CXTPCommandBar* pBar, CRect rc, BOOL bSelected, BOOL bPressed);
  static constexpr int kExpandButtonWidth = 13;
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
  COLORREF m_clrMenuBarFace;     // the menu bar's background
  COLORREF m_clrPopupFace;       // a pop-up bar's rows (colour 30)
  COLORREF m_clrPopupGripper;    // a pop-up bar's gripper column
  COLORREF m_clrPopupText;       // colour 44
  COLORREF m_clrHighlightText;   // colour 45
  COLORREF m_clrPressedText;     // colour 47
  int m_nTextHeight = 0;
  int m_nPopupBarGripperWidth = 22;

 protected:
  XTPPaintTheme m_themeCurrent = xtpThemeOffice2000;
};

// The Office 2007 theme: the theme's image resources kept (their module and the INI file naming
// the colour set: "OFFICE2007BLACK.INI", "OFFICE2007BLUE.INI", anything else the aqua set), its
// colours those of the set. RefreshMetrics takes a new set.
class CXTPOffice2007Theme : public CXTPPaintManager {
  DECLARE_DYNCREATE(CXTPOffice2007Theme)
 public:
  CXTPOffice2007Theme();
  void RefreshMetrics() override;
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
