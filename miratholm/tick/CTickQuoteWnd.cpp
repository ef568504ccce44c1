/*
 * Paints the quote table of the pane's symbol and repaints only the cells that changed. DrawAll
 * picks a table by the symbol's kind and reaches the cells through drawing methods that first
 * Record rectangle, field and look in m_items, then draw if they were given a dc. HitTest reads
 * that list, and RepaintChanged runs DrawAll with a null dc to compare a new list with the painted
 * one. Notifications come in through OnHalpDataNotify, where ConcernsSymbol reloads the affected
 * data before any repaint. Whatever can move cells must set m_layoutDirty, and MeasureRows must
 * have run before anything is drawn.
 */
#include "miratholm/tick/CTickQuoteWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/style/PaintStepTimer.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

// The command range below has to match the ids CreateMarketButtons hands out, 1101 plus 0 or 1,
// because OnMarketButton turns the id back into market 1 or 2 by subtraction.
IMPLEMENT_DYNCREATE(CTickQuoteWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickQuoteWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_COMMAND_RANGE(1101, 1102, OnMarketButton)
END_MESSAGE_MAP()

namespace {

// Compares in int width, so the one test serves both the int values of cells and the long values
// GetField returns.
bool Missing(long v) { return static_cast<int>(v) == kTickQuoteNoValue; }

// Joins the visible properties of a cell into one string, since RepaintChanged repaints a cell
// only when this string differs. Text "12.5" with mark "^", colours 3, 0 and 3 and triangle 1
// gives "12.5|^|3|0|3|1". A new visible property of a cell has to be added here, or a change of it
// alone would stay unpainted. The colours are scheme indices, not RGB values.
std::string LookOf(const TickQuoteCell& c) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), "|%d|%d|%d|%d", c.color, c.back, c.markColor, c.triangle);
  return std::string(c.text.GetString()) + "|" + c.mark.GetString() + buf;
}

RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// Returning -1 makes the creation of the window fail, here when the base class fails or a market
// button can't be made.
int CTickQuoteWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  CClientDC dc(this);
  // DrawAll and GetMarketButtonRect do nothing while the row height is 0, so it is measured as
  // soon as the window exists.
  MeasureRows(&dc);
  if (!CreateMarketButtons()) return -1;
  return 0;
}

// Recolours field 79 by the sign of the symbol's change and passes other fields through. Special
// quote symbols keep their change in field 479 instead of 78; a missing or zero change is neutral.
TickQuoteCell CTickQuoteWnd::WithSchemeColours(CStockKey* key, int field, TickQuoteCell cell) {
  if (!key || field != 79) return cell;
  const int change = static_cast<int>(key->GetField(IsSpecialQuoteSymbol(key) ? 479 : 78));
  if (change == kTickQuoteNoValue || change == 0) {
    cell.color = kTqNeutral;
    return cell;
  }
  // A rule of -3 swaps the two colours. A change of +5 gives up without the swap (true != false)
  // and down with it (true != true); -5 gives the reverse.
  const bool swap = m_pScheme && GetFieldColorRule(79, m_pScheme) == -3;
  cell.color = (change > 0) != swap ? kTqUp : kTqDown;
  return cell;
}

TickQuoteCell CTickQuoteWnd::WithoutRealtimeRights(CStockKey* key, int field, TickQuoteCell cell) {
  // Without real-time rights the book, the last trade's side and the totals of a Hong Kong share
  // are not shown: their cells stay empty (the values are not drawn past the cell into the next).
  const bool book = (field >= 18 && field <= 26) || (field >= 28 && field <= 36) || field == 469;
  // Only symbols of type 16 on exchange 7 are touched, and of those only the book fields, the last
  // trade's field 51 and the totals 106 and 107.
  if (!key || key->GetSymbolType() != 16 || key->GetExchID() != 7 ||
      (!book && field != 51 && field != 106 && field != 107))
    return cell;
  IPaintHost* host = GetPaintHost();
  // With no host to ask, the cell is left as it is, as if the rights were there.
  if (!host || host->IsRealTimeExchange(7)) return cell;
  const int sub = key->GetSubType();
  // Field 51 loses its side colour for any subtype, while the text goes only for the subtypes
  // listed next. The cell's value stays, so code that reads the number rather than the text still
  // finds it.
  if (field == 51) cell.color = kTqFlat;
  if (sub == 2 || sub == 201 || sub == 203 || sub == 204 || sub == 205) cell.text.Empty();
  return cell;
}

// Takes the taller of the digit font (1) and the text font (0), as a row mixes labels in one with
// values in the other. Has to run again whenever the fonts may have changed.
void CTickQuoteWnd::MeasureRows(CDC* dc) {
  m_rowHeight = std::max(GetFontHeight(dc, 1, FALSE, TRUE), GetFontHeight(dc, 0, FALSE, TRUE));
}

void CTickQuoteWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimized or empty window keeps its layout; the resize that restores it brings a real size
  // and marks the layout dirty then.
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  m_layoutDirty = true;
  PlaceMarketButtons();
}

// Brings the minute bars up to the symbol's newest deal and rebuilds the bar row's values from
// them. m_barsFolded counts the deals already in m_minuteBars: with 500 folded and 503 now
// present, only the last three are added. Pass whole as true after a change of symbol, because 500
// deals of the old symbol followed by 800 of the new one would look like a mere extension.
void CTickQuoteWnd::RefillBarValues(bool whole) {
  CStockKey* key = GetStockKey();
  // Emptied before the key is checked, so a table without a symbol does not keep the former one's
  // bar.
  m_barValues.clear();
  if (!key) return;
  CKeySideSource src(key);
  const int n = key->GetTickCurrentIndex(1);
  // New deals only extend the day: folding the whole day again on every quote of a busy
  // symbol would cost the UI thread a pass over its 100,000 deals each time.
  if (whole || n < m_barsFolded) {
    // Bars, side ring and count go back to the start together; clearing only some of them would
    // count deals twice or lose them. A count lower than the folded one means the series began
    // anew.
    m_minuteBars.Clear();
    m_minuteBars.ResetSideRing();
    m_barsFolded = 0;
  }
  if (n > m_barsFolded) m_minuteBars.UpdateMinuteBars(&src, m_barsFolded, n);
  m_barsFolded = n;
  // Runs even when no deal was added, because the values were cleared above.
  m_minuteBars.FillSideVolumeStats(&src, &m_barValues);
}

// Drops what was remembered of the former symbol, requests the new one's data, then loads and
// repaints. The widths are zeroed because they are carried from paint to paint, and m_volumeWidest
// only grows: without the reset a heavily traded symbol would leave its wide columns to the next
// one.
void CTickQuoteWnd::OnSymbolChanged() {
  m_layoutDirty = true;
  // Another contract may have another number of levels.
  m_depthLevels = -1;
  m_volumeWidest = 0;
  std::fill(std::begin(m_upperWidths), std::end(m_upperWidths), 0);
  if (CStockKey* key = GetStockKey()) {
    const int t = key->GetSymbolType();
    RequestDetailTicks();
    RequestInfoData();
    key->UpdateTick(1, 0, 0);
    // The members' halves of an index's market, which the market less the members leaves out.
    if (t == 2) {
      key->UpdateTick(36, 0, 0);
      key->UpdateTick(37, 0, 0);
    }
    // Remembered so that OnHalpDataNotify can tell when a tick reset has brought other price
    // limits.
    m_limitUp = static_cast<int>(key->GetField(10));
    m_limitDown = static_cast<int>(key->GetField(11));
  }
  RefillBarValues(true);
  LoadDealerQuotes();
  PlaceMarketButtons();
  Invalidate();
}

void CTickQuoteWnd::OnSettingsChanged() {
  m_layoutDirty = true;
  m_volumeWidest = 0;
  if (m_hWnd) {
    CClientDC dc(this);
    MeasureRows(&dc);
  }
  // Has to follow MeasureRows, as the buttons' position and height are computed from the row
  // height.
  PlaceMarketButtons();
  Invalidate();
}

// Showing the table goes through the full symbol load, so it does not depend on what was kept up
// to date while hidden. Hiding it only measures the rows.
void CTickQuoteWnd::OnShowChanged(BOOL show) {
  if (m_hWnd) {
    CClientDC dc(this);
    MeasureRows(&dc);
  }
  if (show) OnSymbolChanged();
}

// The format must hold exactly one %s, which receives the symbol's id, or an empty string without
// a symbol. Writes to the host's log if there is one, else to the main log.
void CTickQuoteWnd::LogNotice(const char* fmt) {
  CStockKey* key = GetStockKey();
  CString id;
  if (key) key->GetID(id);
  IPaintHost* host = GetPaintHost();
  CGoxLog* log = host ? host->GetAppLog() : nullptr;
  (log ? *log : GoxMainLog())(64).Write(fmt, id.GetString());
}

// Series 9 is the list of dealers or market makers that ConcernsSymbol watches for types 12 and
// 27; index and other listed types take series 5 instead. Types in neither group request nothing.
void CTickQuoteWnd::RequestDetailTicks() {
  CStockKey* key = GetStockKey();
  if (!key) return;
  const int t = key->GetSymbolType();
  if (t == 2 || t == 3 || t == 4 || t == 11 || t == 15) key->UpdateTick(5, 0, 0);
  else if (t == 12 || t == 27) key->UpdateTick(9, 0, 0);
}

// The pairing of type 12 with kind 1 and type 27 with kind 5 also stands in LoadDealerQuotes and
// in the HALPS_INFOCHANGE case of ConcernsSymbol. The three must agree, or arriving names would
// not refresh the list.
void CTickQuoteWnd::RequestInfoData() {
  CStockKey* key = GetStockKey();
  if (!key) return;
  const int t = key->GetSymbolType();
  // The names of a bond's market makers (12) or dealers (27).
  if (t == 12) CStockKey::AddInfoData(1);
  else if (t == 27) CStockKey::AddInfoData(5);
}

void CTickQuoteWnd::OnColorSchemeChanged() {
  // The buttons show for an index only; a scheme change may come before any symbol change.
  PlaceMarketButtons();
  // The whole window, because looks hold colour indices: after a scheme change RepaintChanged
  // would find the same strings and repaint nothing.
  Invalidate();
}

// Reads the data afresh and marks the layout dirty before the base class takes over, so that a
// paint from there shows the new values.
void CTickQuoteWnd::RedrawNow() {
  if (GetStockKey()) {
    RefillBarValues(true);
    RequestInfoData();
    LoadDealerQuotes();
    m_layoutDirty = true;
  }
  CTickChildWnd::RedrawNow();
}

// Tells whether a notification changes anything shown, and reloads the data it affects on the way.
// It is therefore more than a test: skipping the call would leave the bar values and dealers'
// quotes old. What data points to depends on kind: a symbol name, a notify record or a 16-bit
// number.
BOOL CTickQuoteWnd::ConcernsSymbol(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!key) return FALSE;
  // Only a view of the pointer; it may be read only in the cases below whose data is a notify
  // record.
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  // Accepts the symbol's id or its read id, ignoring case. An empty read id is skipped, since it
  // would otherwise match an empty name.
  auto matchesName = [&](const char* name) {
    CString id, readId;
    key->GetID(id);
    key->GetReadID(readId);
    const CString sym(name);
    return sym.CompareNoCase(id) == 0 || (!readId.IsEmpty() && sym.CompareNoCase(readId) == 0);
  };
  // A change of series 9 repaints the table; only a bond quoted by market makers or dealers reads
  // its dealers' list again (series 9 of another symbol is no such list). Other series refill the
  // bar row.
  const bool dealerList = key->GetSymbolType() == 12 || key->GetSymbolType() == 27;
  // Without a tick or dealer change there is nothing to do. A reread dealers' list marks the
  // layout dirty, because its row count and column widths may differ.
  auto apply = [&](bool tick, bool dealer, bool whole) -> BOOL {
    if (!tick && !dealer) return FALSE;
    if (tick) RefillBarValues(whole);
    if (dealer && dealerList) {
      LoadDealerQuotes();
      m_layoutDirty = true;
    }
    return TRUE;
  };
  switch (kind) {
    case 1: case 2:
      // For another symbol nothing is reloaded, but the answer is still TRUE, so the caller
      // compares the cells.
      if (mine) {
        RefillBarValues(true);
        RequestInfoData();
        RequestDetailTicks();
      }
      return TRUE;
    case HALPS_SUNRISE:
      if (!data) {
        LogNotice("[%s]CTickQuoteWnd::OnActiveSymbolHalpDataNotify null SunriseParam!");
        return FALSE;
      }
      // Here data is the symbol's name itself, not a record that contains one.
      if (!matchesName(reinterpret_cast<const char*>(data))) return FALSE;
      RequestInfoData();
      LoadDealerQuotes();
      m_layoutDirty = true;
      RefillBarValues(true);
      return TRUE;
    case HALPS_TICKRESET: case HALPS_SYMBOLTICK: {
      if (!rec) {
        LogNotice(kind == HALPS_TICKRESET ? "[%s]CTickQuoteWnd::OnActiveSymbolHalpDataNotify null SymbolChangeParam!"
                                          : "[%s]CTickQuoteWnd::OnActiveSymbolHalpDataNotify null SymbolTickParam!");
        return FALSE;
      }
      if (!matchesName(rec->Symbol())) return FALSE;
      // The record holds the number of series at offset 20 and their 16-bit ids from offset 24, so
      // three series are read at 24, 26 and 28. The clamp turns a negative count into 0 and keeps
      // the loop within the record's maximum.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      // An empty list, or a notice for the pane's own symbol, counts as a deal change whatever
      // series are named; the loop can only add to that.
      bool tick = n == 0 || mine, dealer = false;
      for (int i = 0; i < n; ++i) {
        const int s = rec->GetInt16(24 + 2 * i);
        if (s == 1) tick = true;
        if (s == 9) dealer = true;
      }
      // A reset folds the day again from its first deal, while a plain tick only appends the new
      // ones.
      return apply(tick, dealer, kind == HALPS_TICKRESET);
    }
    case HALPS_SYMBOLTICKLISTCHANGE: {
      if (!rec) {
        LogNotice("[%s]CTickQuoteWnd::OnActiveSymbolHalpDataNotify null SymbolListChangeParam!");
        return FALSE;
      }
      if (!matchesName(rec->Symbol())) return FALSE;
      const int s = rec->GetInt16(20);
      if (mine && s == 0 && rec->GetInt32(28) == 0) {
        LogNotice("[%s]CTickQuoteWnd::OnActiveSymbolHalpDataNotify empty SymbolListChangeParam and break!");
        return FALSE;
      }
      // Folds the whole day again, because a changed list may alter deals already folded, which an
      // unchanged or larger count would not reveal.
      return apply(s == 1 || s == 5, s == 9, true);
    }
    case HALPS_INFOCHANGE: {
      // The dealers' (5) or market makers' (1) names arrived.
      if (!data) return FALSE;
      const int info = *reinterpret_cast<const int16_t*>(data);
      const int t = key->GetSymbolType();
      // Other combinations of information kind and symbol type leave this table's names as they
      // are.
      if (!((info == 5 && t == 27) || (info == 1 && t == 12))) return FALSE;
      LoadDealerQuotes();
      m_layoutDirty = true;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Calls ConcernsSymbol first, whatever follows, for the reloading it does. The further checks can
// only turn its answer from FALSE to TRUE.
void CTickQuoteWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  BOOL changed = ConcernsSymbol(kind, data, mine);
  CStockKey* key = GetStockKey();
  if (kind == HALPS_TICKRESET && key) {
    const int up = static_cast<int>(key->GetField(10)), down = static_cast<int>(key->GetField(11));
    // Price limits may change with a reset even when ConcernsSymbol saw nothing of interest, so
    // they are compared with the stored pair and force a repaint.
    if (up != m_limitUp || down != m_limitDown) {
      m_limitUp = up;
      m_limitDown = down;
      changed = TRUE;
    }
  }
  // The quote itself moves with every deal and book change of the symbol.
  if (!changed && mine && (kind == HALPS_SYMBOLTICK || kind == HALPS_TICKRESET)) changed = TRUE;
  if (!changed || !m_hWnd) return;
  // While a splitter is dragged the repaint is put off and the pane marked as needing a refresh.
  if (IsPaneSplitterTracking()) {
    SetPaneNeedRefresh(TRUE);
    return;
  }
  RepaintChanged();
}

// Invalidates as little as possible. DrawAll runs once without a dc, which only records cells, and
// the result is compared with what the last paint recorded. m_lastInvalidated notes the rectangles
// chosen.
void CTickQuoteWnd::RepaintChanged() {
  m_lastInvalidated.clear();
  RECT client;
  GetClientRect(&client);
  // With a dirty layout or an empty list there is nothing valid to compare with.
  if (m_layoutDirty || m_items.empty()) {
    m_lastInvalidated.push_back(client);
    Invalidate();
    return;
  }
  const std::vector<Item> before = m_items;
  RECT area = Rect(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
  m_items.clear();
  DrawAll(nullptr, area);
  std::vector<Item> after = std::move(m_items);
  // The painted list goes back in place, because the screen still shows it until the next paint.
  // HitTest then answers for what is visible, and another notification before that paint compares
  // with the screen too.
  m_items = before;
  bool same = after.size() == before.size();
  // Cells are matched by their position in the list, so both runs must record the same cells in
  // the same order. An added, removed or moved cell ends the comparison.
  for (size_t i = 0; same && i < after.size(); ++i)
    same = SameRect(after[i].rc, before[i].rc) && after[i].field == before[i].field;
  if (!same) {
    // The layout moved (a column grew): the whole table.
    m_lastInvalidated.push_back(client);
    Invalidate();
    return;
  }
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i].look == before[i].look) continue;
    m_lastInvalidated.push_back(after[i].rc);
    // FALSE leaves out the background erase, as OnDraw fills the background itself.
    InvalidateRect(&after[i].rc, FALSE);
  }
}

// Returns the field of the first recorded value under the point, or 0 for none. Labels and bars
// are recorded with value false and are passed over; right and bottom edges are exclusive, so
// adjoining cells share no pixel.
int CTickQuoteWnd::HitTest(POINT pt) const {
  for (const Item& it : m_items)
    if (it.value && pt.x >= it.rc.left && pt.x < it.rc.right && pt.y >= it.rc.top && pt.y < it.rc.bottom) return it.field;
  return 0;
}

// Call it before testing for a null dc, in an order that depends on the data alone; a cell
// recorded only while painting would make RepaintChanged see a different list each time.
void CTickQuoteWnd::Record(const RECT& rc, int field, bool value, const std::string& look) {
  Item it;
  it.rc = rc;
  it.field = field;
  it.value = value;
  it.look = look;
  m_items.push_back(std::move(it));
}

void CTickQuoteWnd::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(kTqBack));
    // Cleared even if the pane is not ready. The list is then empty, and the next RepaintChanged
    // asks for a full repaint.
    m_items.clear();
    if (IsPaneReady()) {
      RECT area = Rect(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
      // Draws the entire table even when only a small box is being painted, because m_items must
      // list the cells outside the box too.
      DrawAll(target, area);
      m_layoutDirty = false;
    }
  });
}

// Paints the background and the full table straight onto the given dc, without a memory dc. It
// rebuilds m_items as OnDraw does, but leaves m_layoutDirty set for OnDraw to clear.
void CTickQuoteWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(kTqBack));
  if (!IsPaneReady()) return;
  m_items.clear();
  DrawAll(dc, Rect(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1));
}

// A null dc means record only. Kinds 1 and 2 have just the upper grid; kind 3 adds the bar, an
// index's buttons and a second grid; kinds 4 and 5 add the bar and the depth table; 6 and 7 have
// tables of their own. Any other kind draws nothing.
void CTickQuoteWnd::DrawAll(CDC* dc, const RECT& area) {
  CStockKey* key = GetStockKey();
  if (!key || !GetTickModeData() || m_rowHeight <= 0) return;
  const int t = key->GetSymbolType(), sub = key->GetSubType();
  if (IsTickQuoteRefused(t)) return;
  const int kind = TickQuoteKind(t, sub);
  if (kind == 6) {
    DrawHongKong(dc, area);
    return;
  }
  if (kind == 7) {
    // The upper grid in columns measured while painting (widened to fit the book's texts, as
    // the other tables' grids line up with their depth tables), then the dealers' quotes
    // directly below it.
    const TickQuoteLists lists = TickQuoteLayout(t, sub);
    CClientDC measure(this);
    CDC* mdc = dc ? dc : &measure;
    if (m_layoutDirty) std::fill(std::begin(m_upperWidths), std::end(m_upperWidths), 0);
    MeasureGrid(mdc, lists.upper, m_upperWidths);
    MeasureDepthInto(mdc, m_upperWidths);
    // A copy, since TickDistributeWidths gets the array to write to, while m_upperWidths has to
    // keep the measured widths for the next pass.
    int w[4] = {m_upperWidths[0], m_upperWidths[1], m_upperWidths[2], m_upperWidths[3]};
    int gap = 5;
    TickDistributeWidths(area.right - area.left, &gap, w);
    const int rows = DrawGridNow(dc, lists.upper, area, w, gap, false);
    DrawDealerList(dc, Rect(area.left, area.top + rows * m_rowHeight, area.right, area.bottom));
    return;
  }
  if (kind < 1 || kind > 5) return;
  const TickQuoteLists lists = TickQuoteLayout(t, sub);
  const int h = m_rowHeight;
  // With performance logging the paints of kinds 3 and 4 are timed, and their three parts for
  // kind 3 and for a type 6 symbol's kind 4.
  CPaintStepTimer whole, step;
  // Restarting the timer after each part, logged or not, keeps one part's time out of the next.
  const bool steps = kind == 3 || (kind == 4 && t == 6);
  CString id;
  if (whole.IsOn()) key->GetID(id);
  auto logStep = [&](const char* fmt) {
    if (steps && step.IsOn()) step.LogIfOver(fmt, id.GetString(), step.ElapsedMs());
    step.Restart();
  };
  RECT upper = area;
  const int rows = DrawGrid(dc, lists.upper, upper, nullptr, kind);
  if (kind <= 2) return;
  logStep("[%s]TickQuoteWnd DrawUpperPart over elapse(%d millisecs)!");
  // With area.top 1, 7 rows drawn and a row height of 18, barTop is 127, the bar takes 128 to 146
  // and the lower part starts at 147. GetMarketButtonRect arrives at the same 147 by its own sum,
  // so the two must be changed together.
  const int barTop = area.top + rows * h;
  DrawBar(dc, Rect(area.left, barTop + 1, area.right, barTop + h + 1));
  logStep("[%s]TickQuoteWnd DrawBar over elapse(%d millisecs)!");
  RECT lower = Rect(area.left, barTop + h + 2, area.right, area.bottom);
  // An index's market buttons take the row under the bar.
  if (kind == 3 && HasMarketButtons()) {
    const RECT buttons = GetMarketButtonRect();
    // An empty rectangle means the window is too short for the buttons; the lower grid then stays
    // directly under the bar.
    if (buttons.bottom > buttons.top) lower.top = buttons.bottom;
  }
  // Six rows are the header and five levels. A type 6 symbol also passes its own row count; 0
  // keeps the six.
  if (kind == 3) DrawGrid(dc, lists.lower, lower, nullptr, kind);
  else DrawDepth(dc, lower, 6, t == 6 ? FuturesDepthRows() : 0);
  logStep("[%s]TickQuoteWnd DrawDownPart over elapse(%d millisecs)!");
  if ((kind == 3 || kind == 4) && whole.IsOn())
    whole.LogIfOver("[%s]TickQuoteWnd DrawAll over elapse(%d millisecs)!", id.GetString(), whole.ElapsedMs());
}

void CTickQuoteWnd::DistributeWidths(int width, int* gap, int* w) {
  TickDistributeWidths(width, gap, w,
                       [this](int total, int* widths, int count) { return FitColumnWidths(total, widths, count); });
}

// The grid of a list: row i holds field i on the left and field i + n/2 on the right; labels
// take their own width, the left value ends in the middle, the right value at the right edge.
int CTickQuoteWnd::DrawGrid(CDC* dc, const std::vector<int>& fields, RECT area, const int*, int kind) {
  // A list of 14 fields makes 7 rows, the first pairing fields 0 and 7. The number of rows that
  // fitted is returned, and DrawAll places the bar by it.
  const int n = static_cast<int>(fields.size()) / 2;
  const int h = m_rowHeight;
  CClientDC measure(this);
  CDC* mdc = dc ? dc : &measure;
  // One full-width character separates the two halves. For an area from 0 to 300 and a character
  // of 12, the left half ends at 144.
  const int g = GetTextWidthCached(mdc, 0, "國", FALSE);
  const int L = area.left, R = area.right;
  const int mid = L + (R - g - L) / 2;
  CStockKey* key = GetStockKey();
  const int t = key->GetSymbolType();
  int drawn = 0;
  for (int i = 0; i < n; ++i) {
    const int top = area.top + i * h, bottom = top + h;
    // A row may pass the area's end by one pixel; the first that passes it further ends the grid,
    // so no row is cut in half.
    if (bottom > area.bottom + 1) break;
    const int a = fields[i], b = fields[i + n];
    const int wa = GetTextWidthCached(mdc, 0, FieldLabel(a, t), FALSE);
    const int wb = GetTextWidthCached(mdc, 0, FieldLabel(b, t), FALSE);
    const int pad = kind <= 2 ? 10 : 5;
    RECT la = Rect(L, top, L + wa + 5, bottom);
    // Below kind 4 a long label pushes the right half along: with mid 144, label 150 and pad 5 the
    // value cell is empty at 155 and the right half starts at 155 plus the gap. From kind 4 on the
    // middle is fixed, so the right halves line up in all rows.
    RECT va = Rect(L + wa + pad, top, kind >= 4 ? mid : std::max(mid, L + wa + pad), bottom);
    const int x = kind >= 4 ? mid + g : va.right + g;
    RECT lb = Rect(x, top, x + wb + (kind <= 2 ? 0 : 5), bottom);
    RECT vb = Rect(lb.right, top, std::max(R, static_cast<int>(lb.right)), bottom);
    DrawLabel(dc, la, a, DT_LEFT);
    DrawValue(dc, va, a);
    DrawLabel(dc, lb, b, DT_LEFT);
    DrawValue(dc, vb, b);
    ++drawn;
  }
  return drawn;
}

void CTickQuoteWnd::DrawLabel(CDC* dc, RECT cell, int field, UINT align) {
  CStockKey* key = GetStockKey();
  const CString text = FieldLabel(field, key->GetSymbolType());
  // Recorded with value false, so a label is never a hit.
  Record(cell, field, false, text.GetString());
  if (!dc || text.IsEmpty()) return;
  CFontRef* font = GetPaneFont(0, FALSE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF oldBack = dc->SetBkColor(m_pScheme->GetColor(kTqBack));
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(kTqLabel));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(text, &cell, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

// Returns 0 when no arrow is due: no symbol, type 12, or a notice other than the characters '1'
// and '2'. DrawDepth reserves this width and DrawDepthLabel draws with it, so both must use the
// same rule.
int CTickQuoteWnd::DepthArrowWidth(CDC* dc) {
  CStockKey* key = GetStockKey();
  if (!key || key->GetSymbolType() == 12) return 0;
  const int notice = static_cast<int>(key->GetField(SF_NOTICE));
  return notice == '1' || notice == '2' ? GetTextWidthCached(dc, 1, "s", FALSE) : 0;
}

void CTickQuoteWnd::DrawDepthLabel(CDC* dc, RECT cell, int field) {
  DrawLabel(dc, cell, field, DT_RIGHT);
  CStockKey* key = GetStockKey();
  CClientDC measure(this);
  CDC* mdc = dc ? dc : &measure;
  const int w = DepthArrowWidth(mdc);
  const int notice = static_cast<int>(key->GetField(SF_NOTICE));
  // Notice '1' puts a down arrow at the bid label (17), '2' an up arrow at the ask label (27).
  const bool down = field == 17 && notice == '1', up = field == 27 && notice == '2';
  if (w <= 0 || (!down && !up)) return;
  // Just left of the right-aligned label.
  const int tw = GetTextWidthCached(mdc, 0, FieldLabel(field, key->GetSymbolType()), FALSE);
  // In a cell from 100 to 160 with a label 24 wide, the label begins at 136, and an arrow of 8
  // takes 128 to 136. A label wider than the cell leaves no room, and the arrow is not drawn.
  const int right = std::max(static_cast<int>(cell.left), static_cast<int>(cell.right) - tw);
  const RECT mark = Rect(std::max(static_cast<int>(cell.left), right - w), cell.top, right, cell.bottom);
  // An item of its own: when the arrow comes or goes the number of items changes, and
  // RepaintChanged repaints the whole table.
  Record(mark, field, false, up ? "^" : "v");
  if (!dc || mark.right <= mark.left) return;
  const int h = mark.bottom - mark.top - 4;
  DrawUpDownArrow(dc, up, m_pScheme->GetColor(up ? kTqUp : kTqDown), mark.left, mark.top + 2, mark.right - mark.left, h, h);
}

void CTickQuoteWnd::DrawValue(CDC* dc, RECT cell, int field) {
  CStockKey* key = GetStockKey();
  // Field 1000 is not read from the symbol but computed here from fields 40 and 42.
  if (field == 1000) {
    // The ratio of the bid and ask order totals.
    const TickQuoteCell a = FieldCell(key, 40), b = FieldCell(key, 42);
    CString text = "--";
    const double bv = std::atof(b.text.GetString());
    // Works from the displayed texts, so the ratio agrees with the figures on screen: "12.5" over
    // "10" gives "1.25". A missing side, a "--" or a divisor of 0 leaves "--".
    if (!Missing(a.value) && !Missing(b.value) && bv != 0 && a.text != "--" && b.text != "--") {
      char buf[32];
      std::snprintf(buf, sizeof(buf), "%.2f", std::atof(a.text.GetString()) / bv);
      text = buf;
    }
    Record(cell, field, true, text.GetString());
    if (!dc) return;
    CFontRef* font = GetPaneFont(1, FALSE);
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(kTqFlat));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->DrawText(text, &cell, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(old);
    return;
  }
  const TickQuoteCell c = FieldCell(key, field);
  Record(cell, field, true, LookOf(c));
  if (!dc) return;
  CFontRef* font = GetPaneFont(field == 99 ? 0 : 1, FALSE);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const COLORREF oldBack = dc->SetBkColor(m_pScheme->GetColor(kTqBack));
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(kTqLabel));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  RECT text = cell;
  if (!c.mark.IsEmpty()) {
    // The last price's mark in a cell of its own at the right end.
    const bool arrow = c.mark == "^" || c.mark == "v";
    const bool flat = c.mark == "=";
    const int w = arrow ? GetTextWidthCached(dc, 1, "s", FALSE) : flat ? GetTextWidthCached(dc, 0, "=", FALSE)
                                                                        : GetTextWidthCached(dc, 1, c.mark, FALSE);
    RECT m = Rect(std::max(cell.left, cell.right - w), cell.top, cell.right, cell.bottom);
    const COLORREF mc = m_pScheme->GetColor(c.markColor);
    if (arrow) {
      DrawUpDownArrow(dc, c.mark == "^", mc, m.left, m.top + 2, m.right - m.left, m.bottom - m.top - 4,
                      m.bottom - m.top - 4);
    } else if (flat) {
      DrawFlatMark(dc, mc, m.left, m.top, m.right - m.left, m.bottom - m.top);
    } else {
      dc->SetTextColor(mc);
      dc->DrawText(c.mark, &m, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    // The number ends two pixels before the mark; triangle and highlight below are placed from
    // this reduced right edge.
    text.right = m.left - 2;
  }
  if (c.triangle != 0) {
    // The change's triangle just left of the number.
    const int side = std::max(4, GetFontHeight(dc, 0, FALSE, FALSE) * 2 / 3);
    // The extra "9" leaves one digit's width between triangle and number. With the right edge at
    // 200, 45 for text and digit and a side of 8, the triangle starts at 147.
    const int numW = GetTextWidthCached(dc, 1, c.text + "9", FALSE);
    // Left out when the cell can't hold the triangle and at least one digit.
    if (text.right - text.left >= side + GetTextWidthCached(dc, 1, "1", FALSE)) {
      const int x = std::max(static_cast<int>(text.left), static_cast<int>(text.right) - numW - side);
      const int y = text.top + (text.bottom - text.top - side) / 2;
      FillTriangle(dc, Rect(x, y, x + side, y + side), m_pScheme->GetColor(c.color), c.triangle > 0);
    }
  }
  // A back of 0 means no highlight, so colour index 0 can't serve as one. It covers only the
  // text's width and is filled before the text, which it would otherwise hide.
  if (c.back) {
    const int w = GetTextWidthCached(dc, field == 99 ? 0 : 1, c.text, FALSE);
    RECT hl = Rect(std::max(text.left, text.right - w), text.top, text.right, text.bottom);
    dc->FillSolidRect(&hl, m_pScheme->GetColor(c.back));
  }
  dc->SetTextColor(m_pScheme->GetColor(c.color));
  dc->DrawText(c.text, &text, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

// The in/out bar row: the bid side's label and percentage, the bar, the ask side's.
void CTickQuoteWnd::DrawBar(CDC* dc, RECT row) {
  RECT client;
  GetClientRect(&client);
  // A row that does not fit the window is not recorded either, in a paint as in a comparison run.
  if (client.bottom < row.bottom - 1) return;
  CStockKey* key = GetStockKey();
  CFontRef* digit = GetPaneFont(1, FALSE);
  CFontRef* textFont = GetPaneFont(0, FALSE);
  CString left, right;
  CClientDC measure(this);
  CDC* mdc = dc ? dc : &measure;
  // The empty rectangle makes this call serve only to obtain the two percentage texts, which the
  // look needs even without a dc.
  DrawVolumeRatioBar(mdc, m_pScheme, RECT{0, 0, 0, 0}, key, digit, &left, &right, m_barValues.data(),
                     static_cast<int>(m_barValues.size()));
  std::string look = std::string(left.GetString()) + "|" + right.GetString();
  // The bar can change while the rounded percentages stay the same, so its values are part of the
  // look.
  for (int v : m_barValues) look += "|" + std::to_string(v);
  Record(row, 0, false, look);
  if (!dc) return;
  const CString inner = [] { CString s; s.LoadString(kStrTickQuoteInner); return s; }();
  const CString outer = [] { CString s; s.LoadString(kStrTickQuoteOuter); return s; }();
  // Both percentages get the wider one's width, so the two sides take equal room.
  const int P = std::max(GetTextWidthCached(dc, 1, left, FALSE), GetTextWidthCached(dc, 1, right, FALSE));
  const int d = GetTextWidthCached(dc, 1, "0", FALSE);
  const int w1 = GetTextWidthCached(dc, 0, inner, FALSE);
  const int w2 = GetTextWidthCached(dc, 0, outer, FALSE);
  const int R = row.right;
  const COLORREF oldText = dc->GetTextColor();
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  int x = row.left;
  // Draws one piece at x and moves x to its end. Pieces are cut at the row's right edge, and those
  // that would start beyond it are dropped.
  auto text = [&](const CString& s, int width, CFontRef* f, int colour, UINT align) {
    if (x >= R) return;
    RECT c = Rect(x, row.top, std::min(R, x + width), row.bottom);
    CFontSelector fs(dc, f ? f->GetFont() : nullptr);
    dc->SetTextColor(m_pScheme->GetColor(colour));
    dc->DrawText(s, &c, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    x = c.right;
  };
  text(inner, d / 3 + w1, textFont, kTqDown, DT_LEFT);
  text(left, P + 3 * d / 2, digit, kTqDown, DT_CENTER);
  if (x < R) {
    // The room kept for the ask side; the bar takes the rest, but at least 30 pixels. With R 300,
    // x 80, d 6, w2 14 and P 30, 2 + 9 + 14 + 30 = 55 is kept and the bar gets 165. In a narrow
    // row the minimum wins and the ask side's texts are cut.
    const int fixed = d / 3 + 3 * d / 2 + w2 + P;
    int bw = 30;
    if (R - x - fixed > 30) bw = R - x - fixed;
    RECT bar = Rect(x, row.top + 2, std::min(R, x + bw), row.top + GetFontHeight(dc, 0, FALSE, FALSE));
    DrawVolumeRatioBar(dc, m_pScheme, bar, key, digit, nullptr, nullptr, m_barValues.data(),
                       static_cast<int>(m_barValues.size()));
    x = bar.right + d / 3;
  }
  text(outer, w2, textFont, kTqUp, DT_RIGHT);
  text(right, P + 3 * d / 2, digit, kTqUp, DT_RIGHT);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldText);
}

// The five-level depth table: a header with the side totals and labels, then the levels; with
// room and volumes, a bar beside each volume column.
int CTickQuoteWnd::FuturesDepthRows() {
  // Reads the symbol's level count once and keeps it until OnSymbolChanged sets -1 again. Empty
  // text means 5 levels; "3" gives 4 rows with the header, "8" is held to 5 and gives 6, and text
  // that is no number gives the header alone.
  if (m_depthLevels < 0) {
    CStockKey* key = GetStockKey();
    CString text;
    if (key) key->GetExtAttrField(8, "V1", text);
    const int v = text.IsEmpty() ? 5 : std::atoi(text.GetString());
    // The book holds five levels; a count beyond them has no fields to show.
    m_depthLevels = std::clamp(v, 0, 5);
  }
  return m_depthLevels + 1;
}

// Draws bids on the left and asks on the right, with bars if there is room and volume, otherwise
// in four columns. A wideRows above 0 replaces rows in the form with bars only. The symbol must
// exist, which DrawAll has checked.
void CTickQuoteWnd::DrawDepth(CDC* dc, RECT area, int rows, int wideRows) {
  CStockKey* key = GetStockKey();
  CClientDC measure(this);
  CDC* mdc = dc ? dc : &measure;
  const int t = key->GetSymbolType();
  const int paren = 2 * GetTextWidthCached(mdc, 1, ")", FALSE);
  // Level volumes are inset by one bracket's width on both sides, while the header's totals use
  // the full cell; the volume columns are measured with this room included.
  const int inset = paren / 2;
  auto vw = [&](int f) { return GetTextWidthCached(mdc, 1, TickQuoteFieldCell(key, f).text, FALSE); };
  int w[4] = {};
  w[0] = vw(106) + paren;
  w[3] = vw(107) + paren;
  // All five levels are measured, even where fewer will be drawn.
  for (int k = 0; k < 5; ++k) {
    w[0] = std::max(w[0], vw(22 + k) + paren);
    w[3] = std::max(w[3], vw(32 + k) + paren);
    w[1] = std::max(w[1], vw(17 + k));
    w[2] = std::max(w[2], vw(27 + k));
  }
  const int arrow = DepthArrowWidth(mdc);
  w[1] = std::max(w[1], GetTextWidthCached(mdc, 0, TickQuoteFieldLabel(17, t), FALSE) + arrow);
  w[2] = std::max(w[2], GetTextWidthCached(mdc, 0, TickQuoteFieldLabel(27, t), FALSE) + arrow);
  const int W = area.right - area.left;
  // The wide form: bars as wide as three price columns, shrunk pixel by pixel to fit.
  int bar = std::max(50, 3 * std::max(w[1], w[2]));
  int gap = 10;
  // With four columns of 200 together, two bars, three gaps of 10 and two of 15 must fit: a width
  // of 400 shrinks the bars to 70, one of 350 to 45. Below 50 the form with bars is given up, so
  // it needs at least 360 here.
  const int sum4 = w[0] + w[1] + w[2] + w[3];
  while (bar > 0 && sum4 + 2 * bar + 3 * gap + 30 > W) --bar;
  const int maxVol = TickLargestLevelVolume(key);
  const int h = m_rowHeight;
  // The test for a volume of at least 1 also keeps the bar length below from dividing by zero.
  if (bar >= 50 && maxVol >= 1) {
    // Space left over goes into the three outer gaps. At a width of 600 with columns of 200 and
    // bars of 120 they become 43; the 15 pixels before columns 2 and 4 stay fixed.
    gap = (W - sum4 - 2 * bar - 30) / 3;
    const int cols[6] = {w[0], bar, w[1], w[2], bar, w[3]};
    if (wideRows > 0) rows = wideRows;
    for (int r = 0; r < rows; ++r) {
      const int top = area.top + r * h, bottom = top + h;
      if (bottom > area.bottom + 1) break;
      int x = area.left;
      RECT cell[6];
      for (int c = 0; c < 6; ++c) {
        if (c > 0) x += (c == 2 || c == 4) ? 15 : gap;
        cell[c] = Rect(x, top, x + cols[c], bottom);
        x += cols[c];
      }
      if (r == 0) {
        DrawValue(dc, cell[0], 106);
        DrawDepthLabel(dc, cell[2], 17);
        DrawDepthLabel(dc, cell[3], 27);
        DrawValue(dc, cell[5], 107);
        continue;
      }
      const int k = r - 1;
      RECT v0 = cell[0], v5 = cell[5];
      v0.left += inset, v0.right -= inset;
      v5.left += inset, v5.right -= inset;
      DrawValue(dc, v0, 22 + k);
      DrawValue(dc, cell[2], 17 + k);
      DrawValue(dc, cell[3], 27 + k);
      DrawValue(dc, v5, 32 + k);
      const int barH = GetFontHeight(mdc, 0, FALSE, FALSE);
      // Without real-time rights a Hong Kong share's volumes are not shown as bars either.
      IPaintHost* host = GetPaintHost();
      const bool hidden = t == 16 && key->GetExchID() == 7 && host && !host->IsRealTimeExchange(7);
      for (int side = 0; side < 2; ++side) {
        RECT b = cell[side == 0 ? 1 : 4];
        b.top = std::max(static_cast<int>(b.top), static_cast<int>(b.bottom) - barH);
        b.bottom -= 1;
        const long v = key->GetField(side == 0 ? 22 + k : 32 + k);
        // Scaled to the largest level volume: 250 of 1000 in a bar cell of 120 gives 30. Missing,
        // zero or hidden volumes give 0.
        const int len = hidden || Missing(v) || v <= 0 ? 0 : static_cast<int>(std::min<long>(v, maxVol) * (b.right - b.left) / maxVol);
        char look[48];
        std::snprintf(look, sizeof(look), "bar%d", len);
        // Recorded at length 0 too, so that a bar appearing changes one item's look rather than
        // the number of items.
        Record(b, 0, false, look);
        if (!dc || len <= 0) continue;
        // Bid bars grow from the price column leftwards, ask bars rightwards.
        RECT fill = side == 0 ? Rect(b.right - len, b.top, b.right, b.bottom) : Rect(b.left, b.top, b.left + len, b.bottom);
        dc->FillSolidRect(&fill, m_pScheme->GetColor(kTqDepthBar));
      }
    }
    return;
  }
  // The narrow form: four columns; a share's or a contract's volume columns as wide as the
  // widest seen so far, so the table does not jump as the book changes (a Hong Kong share's
  // table is measured afresh with its grid on every paint).
  if (t != 16) {
    // Both volume columns share the widest width seen, which OnSymbolChanged and OnSettingsChanged
    // set back to 0.
    m_volumeWidest = std::max({m_volumeWidest, w[0], w[3]});
    w[0] = w[3] = m_volumeWidest;
  }
  int g = 5;
  TickDistributeWidths(W, &g, w);
  for (int r = 0; r < rows; ++r) {
    const int top = area.top + r * h, bottom = top + h;
    if (bottom > area.bottom + 1) break;
    RECT cell[4];
    int x = area.left;
    for (int c = 0; c < 4; ++c) {
      if (c > 0) x += g;
      cell[c] = Rect(x, top, x + w[c], bottom);
      x += w[c];
    }
    if (r == 0) {
      DrawValue(dc, cell[0], 106);
      DrawDepthLabel(dc, cell[1], 17);
      DrawDepthLabel(dc, cell[2], 27);
      DrawValue(dc, cell[3], 107);
      continue;
    }
    const int k = r - 1;
    cell[0].left += inset, cell[0].right -= inset;
    cell[3].left += inset, cell[3].right -= inset;
    DrawValue(dc, cell[0], 22 + k);
    DrawValue(dc, cell[1], 17 + k);
    DrawValue(dc, cell[2], 27 + k);
    DrawValue(dc, cell[3], 32 + k);
  }
}

