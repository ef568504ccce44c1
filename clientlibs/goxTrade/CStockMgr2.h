// CStockMgr2: the trade API's stock manager, one per process while trading is set up. It pools
// quote keys per symbol for the trade windows and keeps a list of notify windows, to which its
// own window hands every quote notification (0x464), service-state or notice message (0x46e),
// refresh broadcast (0x563) and trade notification (1174) it receives. UI thread only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "platform/mfc/afx.h"

#define WM_STOCKMGR2_QUOTE 0x464
#define WM_STOCKMGR2_SERVICE 0x46e
#define WM_STOCKMGR2_REFRESH 0x563
#define WM_STOCKMGR2_TRADE 1174

class CWnd;
class CGoxSymbolListMgr;
class CStringArray;

// One month of an option chain: its underlying and its options with their strikes (in points),
// in the chain's order.
struct CStrikeMonth {
  CString strId;
  CString strUnderlying;
  std::vector<std::pair<double, CString>> options;
  // The options of the strike nearest the price, in the chain's order (of two strikes equally
  // near, the lower); empty for a month without strikes.
  std::vector<CString> GetNearestStrikeList(double dPrice) const;
};

class CStockMgr2 {
 public:
  CStockMgr2();
  ~CStockMgr2();
  CStockMgr2(const CStockMgr2&) = delete;
  CStockMgr2& operator=(const CStockMgr2&) = delete;

  // Creates the manager's own (hidden) window, owned by pParent's window when given. FALSE when
  // it already exists or cannot be made.
  BOOL Create(CWnd* pParent, BOOL bNotify);
  // Readies the key pool under the edition's name; pSymbolList (may be null) is the program's
  // symbol-list manager (a CGoxSymbolListMgr), whose symbol table the trade API's symbol
  // dialogs search. FALSE without a window.
  BOOL Init(LPCSTR szEdition, LPCSTR szArg2, LPCSTR szArg3, BOOL bFlag, void* pSymbolList);
  CGoxSymbolListMgr* GetSymbolListMgr() const { return m_pSymbolList; }
  // Every pooled key goes, the window is destroyed and the notify list emptied.
  void Fini();
  HWND GetSafeHwnd() const { return m_hWnd; }

  // A window is listed once; removing one that is not listed does nothing.
  void AddNotifyWnd(HWND hWnd);
  void RemoveNotifyWnd(HWND hWnd);
  int GetNotifyWndCount() const { return static_cast<int>(m_notify.size()); }
  // Sends the message to every listed window that still exists, in the order they were added;
  // the number of windows reached.
  int Broadcast(UINT msg, WPARAM wParam, LPARAM lParam);

  CStockKey* AddPoolStockKey(LPCSTR szSymbol, int nFlag = 0);
  CStockKey* GetPoolStockKey(LPCSTR szSymbol) const;
  BOOL DelPoolStockKey(LPCSTR szSymbol);
  BOOL ReclaimPoolStockKey(LPCSTR szSymbol) { return DelPoolStockKey(szSymbol); }
  // A key of the symbol for one caller's use, refreshed by the caller (UpdateQuote): the pool's
  // key, held until DelThreadUseStockkey. NULL for an unknown symbol.
  CStockKey* AddThreadUseStockkey(LPCSTR szSymbol) { return AddPoolStockKey(szSymbol); }
  void DelThreadUseStockkey(LPCSTR szSymbol) { DelPoolStockKey(szSymbol); }
  // The ids the quote library relates to the key's symbol, in its table order, appended to out:
  // kind 3 the underlying, 1 the futures, 2 the options on it; the number appended (0 for
  // another kind or without a key).
  static int GetRelationIDs(const CStockKey* pKey, int nKind, CStringArray& out);
  // The option months: the option chains of the symbol-list manager (the quote's option-chain
  // groups), each with the options the quote knows a strike of; empty without the manager.
  std::vector<CStrikeMonth> GetOptionMonths() const;
  // The trading unit of a product (the deal manager's lot table): TRUE with *pLot and *pFlag
  // (1: the unit is the product's own) when known; else *pLot 1 and *pFlag 0.
  BOOL GetProdLotSize(LPCSTR szProdID, int* pLot, int* pFlag) const;

  // The price arithmetic of the order grids. Quote prices are integers in units of 1 / the
  // decimal base of their symbol; order prices are those integers divided by the base.
  // The decimal base of a key's prices (10 to the power of its decimals); 1 without a key, so a
  // division by it never fails.
  static int GetDecimalBase(const CStockKey* pKey, int nReserved);
  // The price the symbol trades at now: the last deal, or the reference price before the first
  // deal, divided by the decimal base; 0 when the key has neither. *pText (may be null) gets the
  // price's text, or szNone (null: "") when there is no price.
  static double GetPriceNow(const CStockKey* pKey, CString* pText, LPCSTR szNone);
  // The valid price nearest to nPrice (quote units) on the key's tick ladder; of two equally
  // near the lower. nPrice itself without a key or for the no-value mark.
  static int FindNearestPrice(int nPrice, const CStockKey* pKey);
  // The day's limit-up and limit-down prices (quote units); FALSE, with both outs untouched,
  // when the quote gives either limit not.
  static BOOL GetProdUpDowmLimit(const CStockKey* pKey, int* pUp, int* pDown);
  // nPrice kept inside the day's limits when the quote gives them.
  static int ClampToLimits(int nPrice, const CStockKey* pKey);

 private:
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

  HWND m_hWnd = nullptr;
  std::vector<HWND> m_notify;
  std::unique_ptr<CStockkeyPoolMgr> m_pool;
  CGoxSymbolListMgr* m_pSymbolList = nullptr;
};

// The process-wide stock manager; NULL before trading is set up and after it ends.
CStockMgr2* StockMgr();
CStockMgr2* StockMgrStart();
void StockMgrStop();
