// What the colour, font and painting helpers ask of the subsystems above them: the colour scheme
// and frame of a window (application shell, main frame), the stock manager's symbol table and
// title manager, the system parameters, the exchange-rights tests and the application's log.
// The helpers sit below those subsystems, so they never include them; the program installs a
// host at start-up. Until then every question gets the answer of a program without that piece:
// no scheme, no frame, unknown symbols, no titles, default parameters, no exchange state, no log.
//
// Everything here runs on the UI thread, as its callers do.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CWnd;
class CFrameWnd;
class CColorScheme;
class CGoxTitleMgr;
class CGoxLog;

class IPaintHost {
 public:
  virtual ~IPaintHost() = default;

  // ---- Application shell and main frame ----
  // The scheme of the main frame (or mini trade quote window) that holds the window; NULL when
  // there is none. A NULL window asks for the first main frame's scheme.
  virtual CColorScheme* GetColorScheme(CWnd* pWnd) { return nullptr; }
  // The window's main frame or session window; for NULL the first main frame; NULL when none.
  virtual CFrameWnd* FindOwnerFrame(CWnd* pWnd) { return nullptr; }
  // The sales-menu kind of the window's main frame; -1 when the window has no main frame.
  virtual int GetSalesMenuKind(CWnd* pWnd) { return -1; }
  // Whether the frame shows full screen without its floating toolbar (display mode 2).
  virtual BOOL IsFullScreenNoToolBar(CFrameWnd* pFrame) { return FALSE; }
  // Whether the current view of the window's main frame is in print preview; FALSE without a
  // frame or a current view.
  virtual BOOL IsInPrintPreview(CWnd* pWnd) { return FALSE; }
  // Whether the window's main frame has a current document whose view holds a window; a host
  // that knows no main frame answers TRUE.
  virtual BOOL HasCurrentHostedView(CWnd* pWnd) { return TRUE; }

  // ---- Stock manager ----
  // Value nKind of a symbol in the symbol table (172 the category code); FALSE when unknown.
  virtual BOOL LookUpSymbolValue(int nKind, const CString& strSymbol, const CString& strExchange, long* pOut) {
    return FALSE;
  }
  // Whether the symbol's exchange is authorised for the user (0 when the symbol is unknown).
  virtual int IsExchAuthorized(const CString& strSymbol) { return 0; }
  // The title manager of the quote fields, or NULL.
  virtual CGoxTitleMgr* GetTitleMgr() { return nullptr; }
  // The column titles of a quote list's title window: the number of columns, the number of field
  // lines they use (at most 3), and the field of a line of a column (the nearest lower line that
  // has one; 0 when none). All 0 for a window without titles.
  virtual int GetTitleCount(CWnd* pTitleWnd) { return 0; }
  virtual int GetTitleLineCount(CWnd* pTitleWnd) { return 0; }
  virtual int GetTitleFieldAt(CWnd* pTitleWnd, int nLine, int nColumn) { return 0; }

  // ---- System parameters ----
  // The per-field colour rules and the per-category symbol colours as number-list texts.
  virtual CString GetFieldColorText() { return CString(); }
  virtual CString GetSymbolColorText() { return CString(); }
  // A per-field colour list saved for another number of fields is of no use any more: it is
  // emptied in the saved parameters and the login library is told.
  virtual void ClearFieldColorText() {}
  // The default font size ("DefaultFont"); 0 lets the font manager choose by screen width.
  virtual int GetDefaultFontSize() { return 0; }
  // Whether simulated-quote marks are shown (ShowSimQuote).
  virtual BOOL GetShowSimQuote() { return FALSE; }

  // ---- Exchange rights and states ----
  // Whether the quote state code (a character "1" to "9") falls in trading time.
  virtual BOOL IsInTradingTime(int nStatus) { return FALSE; }
  // End of day, delayed data and Taiwan close of an exchange and market segment.
  virtual BOOL IsEOD(int nExchange, int nSegment) { return FALSE; }
  virtual BOOL IsDelay(int nExchange, int nSegment) { return FALSE; }
  virtual BOOL IsTWClose(int nExchange, int nSegment) { return FALSE; }
  // Whether the user has real-time rights on an exchange.
  virtual BOOL IsRealTimeExchange(int nExchange) { return TRUE; }

  // ---- Logging and performance ----
  virtual CGoxLog* GetAppLog() { return nullptr; }
  virtual BOOL IsPerformanceLogging() { return FALSE; }
};

// The installed host, or the default host described above.
IPaintHost* GetPaintHost();
// Installs the host (NULL returns to the default); the caller keeps it alive while installed.
void SetPaintHost(IPaintHost* pHost);
