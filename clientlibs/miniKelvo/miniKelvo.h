// The mini-window library: the mini window (mCreateMiniKelvo) and the hot keys kept in the
// user's minimode.xml (GetHotkey / SetHotkey). The window shows the time and a quote row (name,
// last price, change) for each of the first symbols of the user's default list, kept up to date
// by the quote library's data notifications (0x464) it is sent. Its clock shows the server's time
// once it has been sent mServerTimeMessage, as the main frames' clocks do; the machine's own
// time until then.
//
// UI thread only.
#pragma once
#include <cstddef>
#include <string>

#include "clientlibs/goxSymbol/CListID.h"
#include "platform/user/winuser.h"
#include "platform/win32/wintypes.h"

// The owner's hot-key interface: the library hands it the keys the user sets.
class IMiniHotKey {
 public:
  virtual ~IMiniHotKey() = default;
  virtual BOOL SetHotKey(int nIndex, int nKey) = 0;
};

// What the mini window is made with, in this order.
struct mInitParameter {
  HWND hOwner = nullptr;          // the session window: told 32869 (the first hot key) to leave
  void* pReserved = nullptr;
  char szAppId[260] = {};         // the edition identity
  char szTitle[260] = {};         // the application title: the window's caption
  HWND hMainFrame = nullptr;      // the first main frame
  void* pStockMgr = nullptr;      // the stock manager's interface
  void* pFontMgr = nullptr;       // the font manager
  void* pListMgr = nullptr;       // the symbol-list manager (CGoxSymbolListMgr): the user's
                                  // default list gives the quote rows
  int nValue = 3;
  IMiniHotKey* pHotKey = nullptr;
  char szFile[260] = {};          // minimode.xml (program path)
  BYTE bShowSimQuote = 0;
};

// The server's time (wParam YYYYMMDD, lParam HHMMSS), sent to the window on every tick of the
// quote service: the clock keeps its distance from the machine's clock and goes on from there.
constexpr UINT mServerTimeMessage = 1472;

// The owner's symbol popup, asked for by a click on a quote row: sent to the first main frame as
// message mOwnerCommandMessage with wParam mSymbolPopupAction and lParam this record (valid for
// the call only).
constexpr UINT mOwnerCommandMessage = 0x40C;
constexpr WPARAM mSymbolPopupAction = 6;
struct mSymbolPopupCommand {
  int nCommand = 0;       // 0 update the fading, 1 nothing, 2 show the symbol, 3 hide, 4 fade limit
  int nAlpha = 255;       // 0..255
  int nReserved = 0;
  char szSymbol[260] = {};
  int x = 0, y = 0;       // where the popup should stand (screen)
  int nReserved2 = 0;
  int nSide = 0;          // 0 automatic, 1 right of the mini window, 2 left of it
  int nFadeStep = 0;      // the starting fade step (0 opaque .. 10)
  int nFadeLimit = 0;     // how far it may fade while the mouse is away
};
static_assert(offsetof(mSymbolPopupCommand, szSymbol) == 12 && offsetof(mSymbolPopupCommand, x) == 272 &&
              offsetof(mSymbolPopupCommand, nSide) == 284 && offsetof(mSymbolPopupCommand, nFadeLimit) == 292);

// Fills a text field of the parameter block, cut to fit with its terminating zero.
void mSetParameterText(char (&field)[260], const char* text);

class IMiniWindow {
 public:
  virtual HWND GetHwnd() = 0;
  virtual BOOL Show(BOOL bShow) = 0;
  // The block of another main frame (the one it belonged to closed).
  virtual BOOL ReInit(const mInitParameter* pParam) = 0;
  virtual BOOL PreTranslateMessage(MSG* pMsg) = 0;
  // Closes the view the window may have opened beside it (none here).
  virtual void CloseCompanionView(BOOL bClose) = 0;
  // The quote row nRow as the window shows it: name, price and change, tab-separated; "" past
  // the last row.
  virtual std::string GetQuoteRowText(int nRow) = 0;
  // The clock's text as the window shows it now ("HH:MM:SS").
  virtual std::string GetClockText() = 0;
  // The owner's symbol popup beside the window: whether the mouse is over it, its alpha (0..255)
  // and fade step as they change, and that it is about to be placed (nValue 0).
  virtual void OnPopupMouseOver(BOOL bOver) = 0;
  virtual void OnPopupAlpha(int nAlpha) = 0;
  virtual void OnPopupFadeStep(int nStep) = 0;
  virtual void OnPopupPlacing(int nValue) = 0;
  // TRUE when the popup should stand beside the window again, even where the user dragged it:
  // the window moved since the popup was last placed.
  virtual BOOL ShouldResetPopup() = 0;
  // The list the quote rows come from (the user's default list); FALSE when there is none.
  virtual BOOL GetCurrentList(CListID* pList) = 0;
  // Keeps the window's place in minimode.xml and destroys the window and the object.
  virtual void Release() = 0;

 protected:
  virtual ~IMiniWindow() = default;
};

// A new mini window (hidden until shown); NULL without an owner or when it cannot be made.
IMiniWindow* mCreateMiniKelvo(const mInitParameter* pParam);

// Hot key nIndex (0 or 1) of the file (program path) into *pKey; FALSE, *pKey unchanged, when
// the file, the key or the index is missing or invalid. bUser: the user's file (always here).
BOOL GetHotkey(int nIndex, int* pKey, LPCSTR szFile, BOOL bUser);
// Stores hot key nIndex (0 or 1, key 1..254) in the file, keeping the rest of it; FALSE for a
// bad index or key, or when the file cannot be written (the old file stays whole).
BOOL SetHotkey(int nIndex, int nKey, LPCSTR szFile, BOOL bUser);
