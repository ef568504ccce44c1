// CTickHtmlSinkBaseWnd: the base of the tick windows whose content is a server page. Such a
// window owns no browser: the pane hands it its one CTickHtmlSink (SetHtmlSink) when it makes its
// children; while it is shown it takes the sink's window in, gives it its page kind and has it
// load the page of the pane's symbol; the pane's notices go on to the sink. Without a sink (a
// pane that lends none) every step does nothing. The page kinds' windows below only fix their
// kind.
//
// UI thread only.
#pragma once
#include "miratholm/tick/CTickChildWnd.h"

class CTickHtmlSink;

class CTickHtmlSinkBaseWnd : public CTickChildWnd {
  DECLARE_DYNCREATE(CTickHtmlSinkBaseWnd)

 public:
  CTickHtmlSinkBaseWnd() = default;
  explicit CTickHtmlSinkBaseWnd(int pageKind) : m_nPageKind(pageKind) {}

  int GetPageKind() const { return m_nPageKind; }
  // The sink's control's no-focus setting when this window took the sink in (set without one).
  BOOL GetSavedNoFocus() const { return m_bSavedNoFocus; }
  // The sink the pane handed over while it still lives (its window may have gone with another
  // window, and then it is never used); NULL without one.
  CTickHtmlSink* GetHtmlSink();
  // Keeps the pane's sink; a sink refreshes its style text from the colour scheme.
  void SetHtmlSink(CWnd* sink) override;

  void OnSymbolChanged() override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnSettingsChanged() override;
  void OnColorSchemeChanged() override;
  // Shown: the sink is taken in, given this window's page kind and loads; hidden: the page's
  // data subscriptions end (the sink stays here until another page window takes it).
  void OnShowChanged(BOOL show) override;
  void RedrawNow() override;
  // The page as the sink shows it, printed at this window's place.
  void DrawBackground(CDC* dc, int scale) override;

 protected:
  BOOL HasSinkWindow() const;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg LRESULT OnActivatePane(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  CTickHtmlSink* m_pHtmlSink = nullptr;  // the pane's, not owned
  int m_nPageKind = -1;
  BOOL m_bSavedNoFocus = TRUE;
};

// The fund holdings page (tick kind 20).
class CTickFundWnd : public CTickHtmlSinkBaseWnd {
  DECLARE_DYNCREATE(CTickFundWnd)
 public:
  CTickFundWnd() : CTickHtmlSinkBaseWnd(10) {}
};

// The basic information page (tick kind 22); not offered for the Hong Kong warrant-like and
// other derived sub types of symbol type 16 (102, 201, 203, 204).
class CTickBasicInfoWnd : public CTickHtmlSinkBaseWnd {
  DECLARE_DYNCREATE(CTickBasicInfoWnd)
 public:
  CTickBasicInfoWnd() : CTickHtmlSinkBaseWnd(11) {}
  BOOL IsAvailable() override;
  static BOOL IsOfferedFor(int symbolType, int subType);
};

// The dividend policy page (tick kind 23).
class CBenefitsWnd : public CTickHtmlSinkBaseWnd {
  DECLARE_DYNCREATE(CBenefitsWnd)
 public:
  CBenefitsWnd() : CTickHtmlSinkBaseWnd(12) {}
};

// The share capital page (tick kind 24).
class CCapitalWnd : public CTickHtmlSinkBaseWnd {
  DECLARE_DYNCREATE(CCapitalWnd)
 public:
  CCapitalWnd() : CTickHtmlSinkBaseWnd(13) {}
};

// The share price history page (tick kind 25).
class CStockPriceWnd : public CTickHtmlSinkBaseWnd {
  DECLARE_DYNCREATE(CStockPriceWnd)
 public:
  CStockPriceWnd() : CTickHtmlSinkBaseWnd(14) {}
};

// The value analysis page (tick kind 32).
class CValueAnysisWnd : public CTickHtmlSinkBaseWnd {
  DECLARE_DYNCREATE(CValueAnysisWnd)
 public:
  CValueAnysisWnd() : CTickHtmlSinkBaseWnd(19) {}
};

// Has every tick pane make its HTML window when it is created (start-up).
void RegisterTickHtmlSink();
// Names the page windows' classes for their tick kinds, with the panes' HTML window (start-up).
void RegisterTickHtmlKinds();
