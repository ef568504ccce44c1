// goxKelvoSymbolAlertMgr: the symbol-alert manager. Windows that show symbols register a mark
// per symbol (a small rectangle beside its name, in the window's client coordinates); the manager
// draws a mark for each symbol that has alerts in the symbol-alert data service (red for a buy
// alert, green for a sell alert, orange otherwise, by the newest alert), and a click on a mark
// opens the window's alert inspection bar (IAlertInspectSink) on that symbol, next to the point.
// The bar then reads the symbol's alerts from the manager a page at a time. While the mouse rests
// on a mark, the window's tool tip (the one it registered its marks with) holds a tool over the
// mark (kAlertMarkTipTool) whose text lists the symbol's alerts, newest first. When alerts come or
// go, the windows with marks of the symbols concerned are invalidated, open bars reload and a
// shown tip takes the new list. UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/windows.h"

class CDC;
class CFont;
class CToolTipCtrl;
class IKelvoApp;
class IKelvoSymbolAlertData;

// The id of the marks' tool in a window's tool tip, and the alerts its text lists at most (one
// line each: the time it fired, the sensor's name and the message; a last line "+N" tells how many
// more there are).
inline constexpr UINT_PTR kAlertMarkTipTool = 0x414C;
inline constexpr int kAlertMarkTipLines = 5;

// One mark: the symbol, its rectangle (empty: not shown), an index the caller keeps and flags:
// the tab the mark belongs to (windows without tabs use 0).
struct AlertSymbolItem {
  CString strSymbol;
  RECT rect{0, 0, 0, 0};
  int nIndex = 0;
  int nFlags = 0;
};

// The alert inspection bar, as the manager drives it.
class IAlertInspectSink {
 public:
  virtual ~IAlertInspectSink() = default;
  virtual void ReloadList() = 0;
  virtual void ReloadListAndRedraw() = 0;
  virtual void MoveTo(const POINT* ptScreen) = 0;
  virtual void Show(BOOL bShow) = 0;
  virtual void ClearList() = 0;
  virtual void SetSymbol(const CString& symbol) = 0;
  virtual CString GetSymbol() = 0;
  virtual void SetTag(int nTag) = 0;
  virtual int GetTag() = 0;
};

// One row of the inspection bar: when the alert fired (hhmmss), the sensor's name and the
// alert's message.
struct AlertInspectRecord {
  int nTime = 0;
  CString strName;
  CString strText;
};

class IKelvoSymbolAlertMgr {
 public:
  // Registers (or moves) the window's marks and names the bar the marks open and the tool tip
  // their tips go in (it must stay until the window's marks are dropped); non-zero when a listed
  // mark is shown and has alerts (the window should draw them).
  virtual BYTE AddMarks(HWND hWnd, std::vector<AlertSymbolItem>* pItems, int nReserved, IAlertInspectSink* pSink,
                        CToolTipCtrl* pToolTip) = 0;
  // New rectangles for the listed marks of the tab (an empty rectangle withdraws the mark);
  // non-zero when a listed mark is shown and has alerts.
  virtual BYTE UpdateMarks(HWND hWnd, std::vector<AlertSymbolItem>* pItems, int nReserved, int nTab) = 0;
  // The listed marks move to their rectangles (bShow non-zero) or are hidden.
  virtual BYTE MoveMarks(HWND hWnd, std::vector<AlertSymbolItem>* pItems, int bShow, int nTab) = 0;
  // Draws the listed marks that are shown and have alerts; TRUE when one was drawn.
  virtual BOOL DrawMarks(HWND hWnd, CDC* pDC, std::vector<AlertSymbolItem>* pItems, int nTab) = 0;
  // Drops the symbol's marks of the window; an empty symbol drops all of them.
  virtual void RemoveMarks(HWND hWnd, const CString& symbol) = 0;
  // nAction 0 a mouse move, 1 a left click, at a client point of the window.
  virtual void OnMarkMouse(int nAction, HWND hWnd, const POINT* ptClient, int nTab) = 0;
  virtual void OnMarkMouseLeave(HWND hWnd) = 0;
  virtual void OnWindowColorsChanged(HWND hWnd) = 0;
  virtual void SetMarkFont(CFont* pFont, HWND hWnd) = 0;
  // Up to nCount records of the bar's symbol from index nFirst (0 the newest), as of the bar's
  // last GetSymbolAlertCount; they stay the manager's and are valid until the bar's next count.
  virtual void GetSymbolAlerts(IAlertInspectSink* pSink, int nFirst, int nCount,
                               std::vector<AlertInspectRecord*>* pOut) = 0;
  // Takes a new look at the bar's symbol and gives its number of records.
  virtual int GetSymbolAlertCount(IAlertInspectSink* pSink) = 0;
  // The bar is gone: nothing refers to it any more.
  virtual void ReleaseAlertBar(IAlertInspectSink* pSink) = 0;
  // The bar was hidden: its records are let go.
  virtual void OnAlertBarHidden(IAlertInspectSink* pSink) = 0;
  virtual BOOL HasAlert(const CString& symbol) = 0;
  // Whether a click on the mark should open its symbol in the full program: the symbol has
  // alerts to look at there.
  virtual BOOL ShouldOpenSymbol(const AlertSymbolItem& item) = 0;

 protected:
  ~IKelvoSymbolAlertMgr() = default;
};

// Makes the manager over the data service (FALSE without one, or when it exists already);
// Fini ends it, before the data service ends.
BOOL InitKelvoSymbolAlertMgr(IKelvoSymbolAlertData* pData, IKelvoApp* pApp);
void FiniKelvoSymbolAlertMgr();
// NULL without a manager.
IKelvoSymbolAlertMgr* GetIKelvoSymbolAlertMgr();

// The colours of a mark: by the side of the symbol's newest alert.
COLORREF AlertMarkColor(int nSide);
