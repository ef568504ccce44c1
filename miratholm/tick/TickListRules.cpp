/*
 * Picks the colours of deals, matches notifications to a symbol, and keeps a list's scroll bar in
 * step with its rows. FollowTickListRows reads the bar's old state, lets TickListScrollPos choose
 * the first row and writes the new range back. The position lives in the bar between calls, not
 * here.
 */
#include "miratholm/tick/TickListRules.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/tick/TickQuoteFields.h"

namespace {
bool Missing(long v) { return static_cast<int>(v) == kTickQuoteNoValue; }
bool ComparesPrices(int t) { return t == 2 || t == 3 || t == 4 || t == 11 || t == 15 || t == 17; }
}  // namespace

void TickPriceColours(long price, long limitUp, long limitDown, long reference, int* color, int* back) {
  *back = 0;
  // The limits come before the reference, so a price at the up limit gets the limit's colours and
  // not the plain up colour.
  if (!Missing(limitUp) && price == limitUp) {
    *back = kTqUpLimitBack, *color = kTqUpLimitText;
  } else if (!Missing(limitDown) && price == limitDown) {
    *back = kTqDownLimitBack, *color = kTqDownLimitText;
  } else {
    *color = reference == 0 || Missing(reference) || price == reference ? kTqFlat : price > reference ? kTqUp : kTqDown;
  }
}

int TickVolumeColour(int symbolType, long price, long previousPrice, long side) {
  if (ComparesPrices(symbolType)) return price > previousPrice ? kTqUp : price < previousPrice ? kTqDown : kTqFlat;
  return side == '1' ? kTqDown : side == '2' ? kTqUp : kTqFlat;
}

int TickListScrollPos(int reason, const SCROLLINFO& si, int newest) {
  if (reason == 1 || reason == 5) return newest;
  const bool unset = si.nPage == 0 && si.nMax == 0;
  const bool atEnd = si.nPos + static_cast<int>(si.nPage) == si.nMax + 1;
  // The last test also covers a list that became shorter, where the old position would lie past
  // the new last page.
  return unset || atEnd || si.nPos >= newest ? newest : si.nPos;
}

int TickListScrollTarget(const SCROLLINFO& si, UINT code) {
  const int page = static_cast<int>(si.nPage);
  int pos = si.nPos;
  switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= page - 1; break;
    case SB_PAGEDOWN: pos += page - 1; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: pos = si.nTrackPos; break;
    default: break;
  }
  // The inner max handles a page larger than the range: with rows 0 to 5 and a page of 10 the last
  // start would be -4, so the view stays at nMin.
  return std::max(si.nMin, std::min(pos, std::max(si.nMin, si.nMax - page + 1)));
}

TickKeyNames::TickKeyNames(CStockKey* key) {
  key->GetID(id);
  key->GetReadID(readId);
}

bool TickKeyNames::NamedBy(const HalpNotifyRecord* rec) const {
  if (!rec) return false;
  const CString sym(rec->Symbol());
  // Without the emptiness test, a key that has no read id would match a record with an empty
  // symbol.
  return sym.CompareNoCase(id) == 0 || (!readId.IsEmpty() && sym.CompareNoCase(readId) == 0);
}

SCROLLINFO TickListScrollInfo(const CFlatScrollbar& bar) {
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  bar.GetScrollInfo(&si);
  return si;
}

void FollowTickListRows(CFlatScrollbar& bar, int reason, int lastRow, int page) {
  SCROLLINFO set = {};
  set.cbSize = sizeof set;
  set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  set.nMin = 0;
  set.nMax = std::max(lastRow, 0);
  set.nPage = static_cast<UINT>(page);
  // The bar must be read before SetScrollInfo replaces its range, because whether the view was at
  // the end is judged by the old rows.
  set.nPos = TickListScrollPos(reason, TickListScrollInfo(bar), lastRow - page + 1);
  bar.SetScrollInfo(&set, TRUE);
}

void ClearTickListScroll(CFlatScrollbar& bar) {
  SCROLLINFO none = {};
  none.cbSize = sizeof none;
  none.fMask = SIF_ALL;
  bar.SetScrollInfo(&none, TRUE);
  bar.ShowWindow(SW_HIDE);
}
