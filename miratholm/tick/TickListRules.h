// The rules the tick pane's time-and-sales lists share: the colours of a deal's price and
// volume, where the view stands after the rows changed and where a scroll request takes it, the
// reading and setting of their scroll bar by those rules, and the names a quote notification
// gives their symbol by.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/user/winuser.h"

class CFlatScrollbar;
class CStockKey;
struct HalpNotifyRecord;

// The colour ids of a price (kTq...): at the day's up or down limit the limit's text colour on
// its background, else up, down or flat against the reference (flat without one); *back is 0
// but at a limit. A missing limit or reference is the quote library's no-value.
void TickPriceColours(long price, long limitUp, long limitDown, long reference, int* color, int* back);
// The colour id of a deal's volume: for the symbol types whose deals compare prices (futures,
// options, warrants...) the price against the previous deal's; else by the deal's side ('1' a
// sale: down, '2' a purchase: up), flat when it has none.
int TickVolumeColour(int symbolType, long price, long previousPrice, long side);
// The first row in view once the list of rows changed, newest being the first row of the last
// page. Reasons: 1 another symbol and 5 a redraw asked at once take the last page; any other
// keeps to it only while the last row was in view (or no range was set yet), so that a user
// who scrolled up keeps his rows.
int TickListScrollPos(int reason, const SCROLLINFO& si, int newest);
// Where a scroll-bar request (SB_...) takes the first row in view, within the range: a line, a
// page less one row, or the thumb's track position.
int TickListScrollTarget(const SCROLLINFO& si, UINT code);

// The names a quote notification gives the list's symbol by: its id and its read id.
struct TickKeyNames {
  explicit TickKeyNames(CStockKey* key);
  // Whether the record names the symbol by either, in either case (no record names none).
  bool NamedBy(const HalpNotifyRecord* rec) const;
  CString id, readId;
};

// The whole state of a list's scroll bar (SIF_ALL).
SCROLLINFO TickListScrollInfo(const CFlatScrollbar& bar);
// The bar over the rows 0..lastRow a page at a time, its first row in view where
// TickListScrollPos puts it for the reason.
void FollowTickListRows(CFlatScrollbar& bar, int reason, int lastRow, int page);
// The bar emptied (no range) and hidden: the rows all fit.
void ClearTickListScroll(CFlatScrollbar& bar);
