// How docking panes are painted: a container's caption and its caption buttons. The manager
// asks its paint manager for both; a program hands its own theme (a subclass) to the manager's
// SetCustomTheme, which owns it. A theme may draw over a button after the base has drawn it.
#pragma once

#include "platform/mfc/afxwin.h"

class CXTPDockingPaneTabbedContainer;

enum XTPDockingPanePaintTheme { xtpPaneThemeDefault = 0, xtpPaneThemeOffice2003 = 2 };
class CXTPTabPaintManager;

// The caption buttons' ids.
enum : UINT {
  XTP_IDS_DOCKINGPANE_AUTOHIDE = 9900,
  XTP_IDS_DOCKINGPANE_CLOSE = 9901,
  // Shown while the container shows its pane at its normal size, and while it shows it maximised.
  XTP_IDS_DOCKINGPANE_MAXIMIZE = 9907,
  XTP_IDS_DOCKINGPANE_RESTORE = 9908,
  XTP_IDS_DOCKINGPANE_MENU = 9909,
};

// The caption buttons' state bits: the pin may show (its container is docked, so it can be
// pinned away), and the pin is pushed in (the container is pinned away).
enum XTPDockingPaneButtonState : DWORD { xtpPanePinVisible = 1, xtpPanePinPushed = 2 };

// One caption button as it is drawn: its id, its rectangle (container client coordinates), its
// state bits (XTPDockingPaneButtonState, given by its container before it asks whether the
// button shows) and its state under the mouse.
struct CXTPDockingPaneCaptionButton {
  UINT nID = 0;
  CRect rc;
  DWORD dwState = 0;
  BOOL bPushed = FALSE;
  BOOL bHighlighted = FALSE;
  // Pinned away: the auto-hide button's pin is drawn folded over.
  BOOL bChecked = FALSE;
};

class CXTPDockingPanePaintManager : public CCmdTarget {
 public:
  CXTPDockingPanePaintManager();
  ~CXTPDockingPanePaintManager() override;

  // Colours and sizes from the system and the toolkit's colours.
  virtual void RefreshMetrics();
  // The caption band with the title, the text ending before rcText's right edge.
  virtual void DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pContainer, CRect rcCaption, CRect rcText, BOOL bActive);
  // A button: its face when pushed or highlighted, then its glyph in clrGlyph.
  virtual void DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clrGlyph);
  // A container's splitter edge (bHorizontal: the edge runs across, dragged up and down), in the
  // bars' face colour.
  virtual void DrawSplitter(CDC* pDC, CRect rc, BOOL bHorizontal);
  // How the containers' tabs and the auto-hide strips' tabs are drawn (the theme owns it;
  // setting another deletes the one before, NULL puts the toolkit's back).
  CXTPTabPaintManager* GetTabPaintManager();
  void SetTabPaintManager(CXTPTabPaintManager* pPaintManager);
  // The glyph colour of the buttons on an active or inactive caption.
  COLORREF GetGlyphColor(BOOL bActive) const { return bActive ? m_clrActiveCaptionText : m_clrCaptionText; }

  COLORREF m_clrActiveCaption = 0, m_clrActiveCaptionGradient = 0, m_clrCaption = 0, m_clrCaptionGradient = 0;
  COLORREF m_clrActiveCaptionText = 0, m_clrCaptionText = 0;
  // Button faces: CLR_NONE draws no face for that state (a pushed button then takes the normal
  // colour when that is set).
  COLORREF m_clrButtonNormal = CLR_NONE, m_clrButtonPushed = 0, m_clrButtonHighlighted = 0;
  COLORREF m_clrButtonBorder = 0;
  // The square a caption button's face fills, in pixels.
  int m_nCaptionButtonSize = 15;
  // The height of a container's caption band, in pixels.
  int m_nCaptionHeight = 19;
  // The caption's font; the toolkit's regular font when it has no handle.
  CFont m_fntCaption;

 private:
  CXTPTabPaintManager* m_pTabPaintManager = nullptr;
};

// The Office 2003 look: captions in a blue (active: orange) gradient, buttons framed in the bar
// border colour when the mouse is over them.
class CXTPDockingPaneOffice2003Theme : public CXTPDockingPanePaintManager {
 public:
  CXTPDockingPaneOffice2003Theme();
  void RefreshMetrics() override;
  void DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pContainer, CRect rcCaption, CRect rcText, BOOL bActive) override;
};
