// The program's looks of the toolkit's bars and panes:
// - CAppMenuTheme: the command-bar theme of the whole program (a ribbon theme the session window
//   installs as the toolkit's custom theme): pop-up bars framed and filled in the toolkit's
//   colours 43 and 30, with the gripper column of menus.
// - CGroupViewFlatTheme and CGroupViewGradientTheme: the trade desktop's GroupView toolbar (1013),
//   the flat one when its layout's "BmpBar" is 2, the gradient one otherwise. Both draw plain
//   buttons themselves (caption buttons on a face of their own, picture buttons at the bar's icon
//   size); the flat one gives highlighted and checked buttons the context-tab look, the gradient
//   one fills the bar with a vertical gradient crossed by a line every third row.
// - CTradePaneDockingTheme (Office 2003 docking look) with CVerticalTabPaintManager: the trade
//   panes' captions, their service-page button 6620 and their tabs.
// - CIconGalleryItem: an item of the session menu's value gallery that shows its picture on a
//   button face, or else its caption in a frame.
// UI thread only, as the toolkit's painters are.
#pragma once

#include "platform/xtp/CXTPControlGallery.h"
#include "platform/xtp/CXTPDockingPanePaintManager.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/CXTPTabControl.h"

// The context-tab colour names: 1 "BLUE", 2 "YELLOW", 3 "GREEN", 4 "RED", 5 "PURPLE", 6 "CYAN",
// 7 "ORANGE", anything else "".
CString GetContextColorName(int nColor);

class CAppMenuTheme : public CXTPRibbonTheme {
 public:
  CAppMenuTheme();
  // A pop-up bar opened by a control fills itself; every other bar as the base does.
  void FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) override;
};

class CGroupViewFlatTheme : public CXTPRibbonTheme {
 public:
  CGroupViewFlatTheme();
  CSize DrawControlToolBarParent(CDC* pDC, CXTPControl* pButton, BOOL bDraw) override;
  CRect GetCommandBarBorders(CXTPCommandBar* pBar) override;
  // The face behind a caption button: the context tab while highlighted or checked, and the
  // separators of a group's edges.
  virtual void DrawControlEntryBackground(CDC* pDC, CXTPControl* pButton);
  // The context tab of the colour name in image state 3 (highlighted) or 4 (pressed or checked).
  static void AFX_CDECL DrawContextTab(CDC* pDC, CRect rc, const CString& strColorName, int nState);

 protected:
  // What a button adds to its picture's width and to its caption's width.
  int m_nIconExtra = 2;
  int m_nTextExtra = 4;
};

class CGroupViewGradientTheme : public CGroupViewFlatTheme {
 public:
  // The gradient from the trade palette's colour 4 to its colour 6 (trade/grid/TradeColors.h),
  // or between two colours of the caller's.
  CGroupViewGradientTheme();
  CGroupViewGradientTheme(COLORREF clrGradientStart, COLORREF clrGradientEnd);
  void FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) override;
  void DrawControlEntryBackground(CDC* pDC, CXTPControl* pButton) override;
  void DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped,
                     int barType, int barPosition) override;
  COLORREF GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, int barType,
                                 int barPosition) override;
  CRect GetCommandBarBorders(CXTPCommandBar* pBar) override;
  // The rectangle drawn as a button face and the text colour set for it.
  void DrawRectangleAndTextColor(CDC* pDC, CRect rc, BOOL bEnabled, BOOL bSelected, int nPressed, BOOL bChecked,
                                 BOOL bPopuped, int barPosition);

  COLORREF m_clrGradientStart, m_clrGradientEnd;
  static constexpr COLORREF kLineDark = RGB(0x4A, 0x6E, 0xA5);
  static constexpr COLORREF kLineLight = RGB(0x7A, 0x95, 0xBB);
};

// Tabs whose turned captions use the system's message font under the toolkit's vertical face,
// 12 pixels high.
class CVerticalTabPaintManager : public CXTPTabPaintManager {
 public:
  void RefreshMetrics() override;
  // Set: the straight captions take the system's icon-title font.
  BOOL m_bUseOwnFont = FALSE;
};

class CTradePaneDockingTheme : public CXTPDockingPaneOffice2003Theme {
 public:
  // The trade panes' service-page caption button.
  static constexpr UINT kServicePageButton = 6620;
  CTradePaneDockingTheme();
  void RefreshMetrics() override;
  void DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clrGlyph) override;
  // The vertical caption font the metrics give (no handle without the system's metrics).
  CFont m_fntVerticalCaption;
};

class CIconGalleryItem : public CXTPControlGalleryItem {
 public:
  CIconGalleryItem(int nId, LPCTSTR lpszCaption) {
    SetID(nId);
    SetCaption(lpszCaption);
  }
  // With the gallery drawing its items the toolkit's way, that; an item with a picture: the
  // toolkit's button face (bar kind 1, position 5) with the picture centred; one without: the
  // face inset by 2 with the caption centred in the regular font.
  void Draw(CDC* pDC, CXTPControlGallery* pGallery, CRect rcItem, BOOL bEnabled, BOOL bSelected, BOOL bPressed,
            BOOL bChecked) override;
};
