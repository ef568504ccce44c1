// The customer's own orders and fills on the intraday chart: where they come from (a source the
// program hands the tick library, since the trade layer sits above it) and the rules of their
// marks without windows: which records are marked, in which state, and where the chain of
// labelled boxes of one side goes.
#pragma once
#include <ctime>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/afxwin.h"

// Sent to a watching window when the customer's orders or fills changed (wParam, lParam 0).
constexpr UINT kMsgTickOrdersChanged = 0x538;

class ITickOrderSource {
 public:
  virtual ~ITickOrderSource() = default;
  // The day's records of a quote symbol (as its key reads it: "2330.TW", a futures contract's
  // own month "FITXA7.TF") as last answered by the trade service, over every logged-in account:
  // kind 0 the orders, kind 1 the fills. The source knows how the trade service names the
  // symbol. FALSE (and nothing) without a trade login.
  virtual BOOL GetSymbolOrders(const CString& symbol, int kind, std::vector<COrder>* out) = 0;
  // The window hears kMsgTickOrdersChanged from now on (once a window); until it is removed.
  virtual void AddWatcher(HWND wnd) = 0;
  virtual void RemoveWatcher(HWND wnd) = 0;
};

// The source the program set (NULL: no trade road).
void SetTickOrderSource(ITickOrderSource* source);
ITickOrderSource* GetTickOrderSource();

// How the trade service names a quote symbol's deals: the program knows its contracts' trade
// ids (set NULL: a stock of the exchange's boards without its market suffix, others as they are).
using TickTradeSymbolMapper = CString (*)(const CString& quoteSymbol);
void SetTickTradeSymbolMapper(TickTradeSymbolMapper mapper);
CString TickTradeSymbolId(const CString& quoteSymbol);

// One mark of the chain: side 'B' or 'S', state 1 (a working order) or 4 (a fill), the price
// as the trade service gives it, the order's price kind (0 its own price, 1 limit up, 2 limit
// down, 3 the reference price), market order, and the time of the order or fill.
struct TickOrderMark {
  int side = 0;
  int state = 0;
  double price = 0;
  int priceKind = 0;
  BOOL market = FALSE;
  std::time_t time = 0;
};

// The price kind of a trade-service price type (2 limit up, 3 limit down, 1 the reference
// price; others the order's own price) and whether it is a market order (4).
int TickOrderPriceKind(int priceType);
BOOL TickOrderIsMarket(int priceType);

// The marks of the symbol's orders and fills, split by side in the records' order: a working
// order (some quantity still open) as state 1, then the fills as state 4; fills of one minute
// at one price share one mark. Records of another side or without an open quantity are left out.
void TickCollectOrderMarks(const std::vector<COrder>& orders, const std::vector<COrder>& fills,
                           std::vector<TickOrderMark>* buys, std::vector<TickOrderMark>* sells);

// The measures of one mark: caption width, price text width and the box height (the taller of
// the two texts).
struct TickOrderMarkSize {
  int captionWidth = 0;
  int priceWidth = 0;
  int height = 0;
};

// The first mark at the point pt: the arrow box at the point (2q wide, above it when up), the
// mark's box one line further out, reaching left of the point (left) or right of it, and the
// price rectangle, the box's part right of the caption. FALSE, leaving the rectangles as they
// were, for a point outside the area; else they are written and TRUE only when the box's far
// edges lie inside the area.
BOOL TickPlaceFirstOrderMark(const RECT& area, POINT pt, const TickOrderMarkSize& s, int q, BOOL left, BOOL up,
                             RECT* price, RECT* caption, RECT* arrow);
// A later mark with its corner at pt (its bottom-left when up, its top-left otherwise): TRUE
// when the box lies in the area; FALSE, untouched, for a point outside it.
BOOL TickPlaceNextOrderMark(const RECT& area, POINT pt, const TickOrderMarkSize& s, BOOL up, RECT* price,
                            RECT* caption);
// The chain of one side: the arrow box, then each mark's box and price rectangle (2n + 1
// rectangles). anchor NULL: the first mark has no point (its three rectangles stay empty).
// Each later mark stands at the left of the one before, beyond it (above when up); one that
// does not fit adds two empty rectangles. TRUE when the first mark was placed and fits.
BOOL TickLayoutOrderMarks(const RECT& area, const POINT* anchor, const std::vector<TickOrderMarkSize>& sizes, int q,
                          BOOL left, BOOL up, std::vector<RECT>* rects);
// One side's placement (side 1 buy, 0 sell): both flags start as !side; a failed placement
// flips left, a second failure also up, and only when the other side has no marks
// (bothSides FALSE) a third and fourth attempt follow. FALSE when none fits.
BOOL TickPlaceOrderSide(const RECT& area, const POINT* anchor, const std::vector<TickOrderMarkSize>& sizes, int q,
                        int side, BOOL bothSides, std::vector<RECT>* rects, BOOL* left, BOOL* up);
