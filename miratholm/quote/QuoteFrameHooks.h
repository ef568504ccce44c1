// What the quote panes ask of the main frame, which lies above them: the frame installs these
// at start-up, and the panes go without them (fewer menu items, no typed symbol) until it does.
// UI thread only.
#pragma once
#include "platform/mfc/afx.h"

class CStockKey;

// The main frame's symbol menu: a new popup menu for a known symbol, which the caller
// destroys; NULL for an unknown one.
class IQuoteSymbolMenuSource {
 public:
  virtual ~IQuoteSymbolMenuSource() = default;
  virtual HMENU CreateSymbolMenu(CStockKey* key, const CString& symbol) = 0;
};
void SetQuoteSymbolMenuSource(IQuoteSymbolMenuSource* source);
IQuoteSymbolMenuSource* GetQuoteSymbolMenuSource();

// The main frame's symbol box.
class IQuoteSymbolBox {
 public:
  virtual ~IQuoteSymbolBox() = default;
  // The box's text, trimmed on both sides; empty when there is no box.
  virtual CString GetSymbolBoxText() = 0;
  // A typed text as a symbol id, through the frame's look-up (and its search window when the
  // text is not unique); FALSE when nothing was found or chosen.
  virtual BOOL ResolveSymbolText(const CString& text, CString& symbolId) = 0;
};
void SetQuoteSymbolBox(IQuoteSymbolBox* box);
IQuoteSymbolBox* GetQuoteSymbolBox();

// The main frame's alert inspection bar, which the alert marks of a window open: the bar of the
// frame that holds the window, NULL when that frame has none (or no window for it).
class IAlertInspectSink;
class CWnd;
class IQuoteAlertBarSource {
 public:
  virtual ~IQuoteAlertBarSource() = default;
  virtual IAlertInspectSink* GetAlertBar(CWnd* pWnd) = 0;
  // Hides the bar of the frame that holds the window (a pane that takes another symbol or list).
  virtual void HideAlertBar(CWnd* pWnd) {}
};
void SetQuoteAlertBarSource(IQuoteAlertBarSource* source);
// Hides the bar for the window; nothing without a source.
void HideQuoteAlertBar(CWnd* pWnd);
// The bar for the window; NULL without a source.
IAlertInspectSink* GetQuoteAlertBar(CWnd* pWnd);

// The main frames' desktops as the match-report mode uses them: desktop 2 shows the page of the
// login's mode, and it goes away with the login.
class IMatchReportFrames {
 public:
  virtual ~IMatchReportFrames() = default;
  virtual int GetFrameCount() = 0;
  virtual int GetActiveDesktop(int nFrame) = 0;
  virtual void SwitchToDesktop(int nFrame, int nDesktop) = 0;
  virtual BOOL IsDesktopTabShown(int nFrame, int nDesktop) = 0;
  virtual void HideDesktopTab(int nFrame, int nDesktop) = 0;
  // Opens the function page of the mode from the frame's user menu on the desktop; FALSE when
  // the menu has no page for the mode.
  virtual BOOL OpenModePage(int nFrame, int nMiratMode, int nDesktop) = 0;
};
void SetMatchReportFrames(IMatchReportFrames* frames);
IMatchReportFrames* GetMatchReportFrames();
