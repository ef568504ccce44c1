// What the quote-table and best bid/ask windows of the tick pane show, without windows: the
// table kind of a symbol type, the field lists of its layout, each field's label, value text and
// colours read from a stock key, and the sharing of a width among columns. The windows paint
// what these answer; the tests read them from a fixture key.
#pragma once
#include <functional>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/win32/wintypes.h"

class CStockKey;

constexpr int kTickQuoteNoValue = static_cast<int>(0x80000000u);
// The special price the quote library delivers with its own text.
constexpr int kTickQuoteSpecialPrice = 999999999;

// Resource strings of the quote windows beyond the field labels.
constexpr UINT kStrTickQuoteTime = 40061;     // the label of field 47
constexpr UINT kStrTickQuoteInner = 39110;    // the in/out bar's bid-side label
constexpr UINT kStrTickQuoteOuter = 39111;    // the in/out bar's ask-side label
constexpr UINT kStrTickQuoteNoFigure = 40064;  // a missing four-decimal figure
constexpr UINT kStrTickQuoteMoneyness = 40065;  // the label of field 114

// Colour ids of the colour scheme.
enum : int {
  kTqBack = 20,
  kTqNeutral = 21,
  kTqFlat = 27,
  kTqUp = 28,
  kTqDown = 29,
  kTqUpLimitBack = 31,
  kTqDownLimitBack = 33,
  kTqLabel = 91,
  kTqDepthBar = 306,
  kTqUpLimitText = 347,
  kTqDownLimitText = 348,
};

// A symbol type the quote windows show nothing for (5, 20-25, 28 and the types above 27).
bool IsTickQuoteRefused(int symbolType);
// The table kind 1-7 of a symbol type (0: nothing is drawn).
int TickQuoteKind(int symbolType, int subType);

// The field lists of a kind: the upper grid and the lower grid (kind 3) as the table rows give
// them; kind 4 has lists of its own; the other kinds use the row of their symbol type.
struct TickQuoteLists {
  std::vector<int> upper;
  std::vector<int> lower;
};
TickQuoteLists TickQuoteLayout(int symbolType, int subType);

// The label of a field for a symbol type; empty for a field without one.
CString TickQuoteFieldLabel(int fieldId, int symbolType);

// A value cell: its text, raw value, text colour and, for a highlighted price, the background
// (0 when the cell keeps the window's background).
struct TickQuoteCell {
  CString text;
  int value = kTickQuoteNoValue;
  int color = kTqFlat;
  int back = 0;
  // The last price's mark (empty: none; "^", "v", "=" the arrow and flat marks) and its colour.
  CString mark;
  int markColor = 0;
  // The change's triangle: 1 up, -1 down, 0 none.
  int triangle = 0;
};
TickQuoteCell TickQuoteFieldCell(CStockKey* key, int fieldId);

// The text of a value with four implied decimals: "%.0f" from 100000 on, "%.2f" from 1000,
// "%.4f" below; a missing value is the no-figure string.
CString TickQuoteFourDecimals(int value);

// Shares total among count columns: the share is total / count; the columns wider than it keep
// their width and leave the total; the rest share what remains the same way. FALSE when every
// column is wider than its share (nothing changes).
BOOL TickFitColumnWidths(int total, int* widths, int count);
// Fits four grid columns into width with gap (in/out): no change when they overflow; shared by
// TickFitColumnWidths when the widest repeated would not fit; else all as wide as the widest and
// the gap widened to fill.
void TickDistributeWidths(int width, int* gap, int* widths,
                          const std::function<BOOL(int total, int* widths, int count)>& fit = TickFitColumnWidths);

// The best bid/ask window's layout kind: 1 five levels (types 1, 6, 9, 12), 2 by the symbol's
// attribute 8 (type 16), 0 nothing.
int TickBestBuySellKind(int symbolType);
// The largest level volume of fields 22-26 and 32-36, from 0 (missing volumes do not count).
int TickLargestLevelVolume(CStockKey* key);

// The price text of an index-like symbol: a real number (value / 10^decimals) with the
// symbol's decimals less the digits the base price has beyond four, so a large index shows
// fewer decimals; none once those digits reach the decimals. The base is the lower of the
// reference and the range's high (the high alone without a reference). oneMore shows one
// decimal more.
CString FormatIndexPriceText(int value, int decimals, int reference, int high, BOOL oneMore);
