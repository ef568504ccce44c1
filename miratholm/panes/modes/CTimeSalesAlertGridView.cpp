/*
 * Trade alerts arrive on the quote library's thread and are shown as rows running down one to five
 * grids side by side. Queue puts each alert into an incoming inbox; Drain, on the UI thread, swaps
 * that inbox out and hands its rows to the store, whose slot numbers the ring keeps in display
 * order. The ring also works out which row to highlight. The mutex guards the two inbox pointers
 * and the pause flag, while store, ring and grids are used without it. Attach has to come before
 * Init, which fails without the inboxes, and a change of size lays the grids out before it refills
 * the ring.
 */
#include "miratholm/panes/modes/CTimeSalesAlertGridView.h"

#include <algorithm>
#include <climits>

#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/codepage.h"

// ---- The ring --------------------------------------------------------------------------------

void TimeSalesAlertRing::Reset() {
  m_ring.clear();
  m_write = 0;
  m_cursor = m_last = Place{};
  m_highlight = Place{-1, 0};
}

// Puts a store slot at the write position and returns false while the ring has no length. With
// more than three rows a grid, one blank always follows the newest row: in a ring of 10 with the
// write position at 9, slot 9 is filled, the position wraps to 0 and slot 0 turns blank, so the
// row shown there goes.
bool TimeSalesAlertRing::Add(int slot, int rows, int grids) {
  if (m_ring.empty()) return false;
  const int len = static_cast<int>(m_ring.size());
  m_write %= len;
  int& at = m_ring[static_cast<size_t>(m_write)];
  const bool blankFollows = rows > 3;
  // The blank row that follows the newest one takes the new row; a grid of three rows or fewer
  // has no blank row and the position moves on.
  if (at == -1 && blankFollows) {
    at = slot;
  } else {
    at = slot;
    ++m_write;
  }
  m_write %= len;
  if (blankFollows) {
    m_write = (m_write + 1) % len;
    m_ring[static_cast<size_t>(m_write)] = -1;
  }
  // The highlight goes to the row just written; the cursor moves on through the grids.
  m_highlight = m_last = m_cursor;
  if (++m_cursor.row >= rows) {
    m_cursor.row = 0;
    m_cursor.grid = grids > 0 ? (m_cursor.grid + 1) % grids : 0;
  }
  // Grids times rows can exceed the capacity; the cursor then starts again at the first grid's top
  // row.
  if (m_cursor.grid * rows + m_cursor.row >= m_capacity) m_cursor = Place{};
  return true;
}

// Fits the ring to the rows now visible and has the store fill it again, unless it already has its
// full length. The first grid's row count stands for every grid when positions are turned into
// grid and row. A grid without visible rows still counts as one.
void TimeSalesAlertRing::Refill(const std::vector<int>& rowsPerGrid, int mode, Store& store) {
  int visible = 0;
  for (int r : rowsPerGrid) visible += std::max(r, 1);
  const int rows = rowsPerGrid.empty() ? 0 : rowsPerGrid.front();
  const int grids = static_cast<int>(rowsPerGrid.size());
  int len = std::min(m_capacity, visible);
  // The capacity goes in hundreds and stays above the visible count: 37 rows give 100, 200 rows
  // give 300.
  const int wanted = visible / 100 * 100 + 100;
  const int size = store.Size();
  // A store too small grows; one much too large shrinks when that frees more than half of it.
  const bool resize = size < visible || (size > visible && m_capacity > 100 && m_capacity / 2 < m_capacity - wanted);
  bool refill = true;
  int start = m_write;
  if (resize) {
    m_capacity = wanted;
    store.Resize(m_capacity);
    len = std::min(m_capacity, visible);
    start = 0;
  } else if (static_cast<int>(m_ring.size()) == m_capacity && len == m_capacity) {
    // The ring is as long as it can be: it stays, and the cursor follows the write position.
    refill = false;
    m_highlight = Place{-1, 0};
    m_cursor = rows > 0 ? Place{m_write / rows, m_write % rows} : Place{};
  } else if (mode == 1) {
    // A write position beyond the shorter ring moves to the same row of the last grid: with 10
    // rows a grid, length 20 and position 34, the start is 4 + 20 - 10 = 14.
    if (len < m_write) start = rows > 0 ? (m_write % rows) + len - rows : 0;
  } else {
    // Position 0 also occurs when a ring has just wrapped, so the start is taken from the old
    // length, cut to the new one. A ring without slots still gives 0.
    if (m_write == 0) start = std::min(static_cast<int>(m_ring.size()), len);
    if (start > len) start = 0;
  }
  if (refill) {
    m_highlight = Place{-1, 0};
    std::vector<int> fresh(static_cast<size_t>(std::max(len, 0)), -1);
    m_write = store.Fill(fresh, std::max(start, 0));
    m_ring.swap(fresh);
    // The cursor goes to the first blank slot (slot 0 of an empty ring), else to the write
    // position of a full ring.
    int blank = -1;
    for (int i = 0; i < static_cast<int>(m_ring.size()); ++i)
      if (m_ring[static_cast<size_t>(i)] == -1) {
        blank = i;
        break;
      }
    const int at = blank >= 0 ? blank : m_write;
    // The modulo brings a position just past the end back to the top: with 2 grids of 10 rows,
    // position 20 gives grid 0, row 0.
    m_cursor = rows > 0 ? Place{grids > 0 ? (at / rows) % grids : 0, at % rows} : Place{};
  }
  if (m_ring.empty()) return;
  m_write = ((m_write % static_cast<int>(m_ring.size())) + static_cast<int>(m_ring.size())) % static_cast<int>(m_ring.size());
  // Add relies on this blank: it overwrites a blank slot without moving on first, which keeps the
  // new rows adjacent.
  if (rows > 3) m_ring[static_cast<size_t>(m_write)] = -1;
  HighlightBefore(rows, grids);
}

// The newest row is the one before the cursor. From row 0 that is the last row of the grid before,
// and from grid 0 of the last grid: cursor (0, 0) with 3 grids of 10 rows gives (2, 9). An
// entirely blank ring has no highlight there.
void TimeSalesAlertRing::HighlightBefore(int rows, int grids) {
  if (m_cursor.row > 0) {
    m_highlight = m_last = Place{m_cursor.grid, m_cursor.row - 1};
    return;
  }
  if (std::all_of(m_ring.begin(), m_ring.end(), [](int s) { return s == -1; }) || rows <= 0 || grids <= 0) {
    m_highlight = Place{-1, 0};
    return;
  }
  m_highlight = m_last = Place{m_cursor.grid == 0 ? grids - 1 : m_cursor.grid - 1, rows - 1};
}

// ---- The view --------------------------------------------------------------------------------

class CTimeSalesAlertGridView::StoreAdapter : public TimeSalesAlertRing::Store {
 public:
  explicit StoreAdapter(CTradeAlertRing& store) : m_store(store) {}
  int Size() const override { return m_store.GetCapacity(); }
  void Resize(int capacity) override { m_store.Resize(capacity); }
  int Fill(std::vector<int>& ring, int start) override { return m_store.FillOrder(ring, start); }

 private:
  CTradeAlertRing& m_store;
};

// Starts with new inboxes and new grids, dropping any earlier grids even when the host is null.
// Every grid gets the same store and the same order array, and its page number tells it apart. The
// count is held to 1 to 5.
BOOL CTimeSalesAlertGridView::Attach(CWnd* hostWnd, const CRect& view, const CRect& band, int gridCount) {
  {
    std::lock_guard<std::mutex> lock(m_mu);
    m_incoming = std::make_unique<CTradeAlertInbox>();
    m_draining = std::make_unique<CTradeAlertInbox>();
  }
  m_hostWnd = hostWnd;
  for (auto& g : m_grids) g->DestroyWindow();
  m_grids.clear();
  if (hostWnd == nullptr) return FALSE;
  const int n = std::clamp(gridCount, 1, 5);
  for (int i = 0; i < n; ++i) {
    auto g = std::make_unique<CTradeAlertGridWnd>();
    if (g->Create(hostWnd, m_host, kFirstGridId + static_cast<UINT>(i)) != 0) return FALSE;
    g->SetRowStore(&m_store);
    g->SetOrderArray(m_ring.SlotArray());
    g->SetPage(i);
    g->ApplyFonts();
    m_grids.push_back(std::move(g));
  }
  LayoutAndRefill(view, band, 2);
  return TRUE;
}

// The inboxes go first, under the lock, so that an alert queued from then on is ignored while the
// grids and rows are torn down. A window that fails to close makes the result FALSE but does not
// stop the rest.
BOOL CTimeSalesAlertGridView::Detach() {
  {
    std::lock_guard<std::mutex> lock(m_mu);
    m_incoming.reset();
    m_draining.reset();
  }
  BOOL ok = TRUE;
  for (auto& g : m_grids) {
    g->ResetColumns();
    if (g->GetSafeHwnd() && !g->DestroyWindow()) ok = FALSE;
  }
  m_grids.clear();
  m_store.Clear();
  m_ring.Reset();
  m_shown = TimeSalesAlertRing::Place{-1, 0};
  m_hostWnd = nullptr;
  return ok;
}

BOOL CTimeSalesAlertGridView::Init() {
  {
    std::lock_guard<std::mutex> lock(m_mu);
    if (!m_incoming || !m_draining) return FALSE;
    for (CTradeAlertInbox* q : {m_incoming.get(), m_draining.get()}) {
      q->DeleteAll();
      q->SetMaxCount(kQueueRoom);
    }
  }
  // The store takes the ring's capacity before the refill, which compares the store's size with
  // the visible rows to decide on resizing.
  m_store.SetCapacity(m_ring.Capacity());
  m_ring.Reset();
  m_shown = TimeSalesAlertRing::Place{-1, 0};
  for (auto& g : m_grids) g->ClearSelection(FALSE);
  Refill(2);
  return TRUE;
}

void CTimeSalesAlertGridView::SetColumns(const std::vector<CString>& titles, BOOL showHeader) {
  m_titles = titles;
  for (auto& g : m_grids) {
    g->ResetColumns();
    // The 60 is only a starting width; ApplyWidths replaces it once there is a host to measure
    // with.
    for (const CString& t : titles) g->AddColumn(t, 60, TRUE);
    g->ShowHeader(showHeader);
  }
  ApplyWidths();
}

CFont* CTimeSalesAlertGridView::Font(int kind) {
  VURModeData* md = m_host ? m_host->AlertSettings() : nullptr;
  CFontRef* f = md ? md->GetFont(kind) : nullptr;
  return f ? f->GetFont() : nullptr;
}

// Measures the two units of the width rules: a wide character in font 0, which the titles use, and
// the digit 8 in font 1, which the cells use.
CTimeSalesAlertGridView::Units CTimeSalesAlertGridView::MeasureUnits(CDC* dc) {
  Units u;
  if (dc == nullptr) return u;
  CFont* old = Font(0) ? dc->SelectObject(Font(0)) : nullptr;
  u.cjk = static_cast<int>(dc->GetTextExtent(CString(Utf8ToAcp("國").c_str())).cx);
  if (Font(1)) dc->SelectObject(Font(1));
  u.digit = static_cast<int>(dc->GetTextExtent("8").cx);
  if (old) dc->SelectObject(old);
  return u;
}

// Widths come from character counts over the slots the ring shows, not from measured text. A field
// of INT_MIN gives width 0, and another negative field is sized by its title alone. For field 47
// with a digit of 8 pixels the cells need 9 * 8 + 4 = 76; a title of 4 bytes with a wide character
// of 16 needs (4 / 2 + 1) * 16 = 48, so the column gets 76.
std::vector<int> CTimeSalesAlertGridView::MeasureWidths() {
  std::vector<int> widths;
  if (m_hostWnd == nullptr || m_host == nullptr) return widths;
  CClientDC dc(m_hostWnd);
  const Units u = MeasureUnits(&dc);
  for (size_t c = 0; c < m_titles.size(); ++c) {
    const int field = m_host->AlertColumnField(static_cast<int>(c));
    if (field == INT_MIN) {
      widths.push_back(0);
      continue;
    }
    int w = 0;
    if (field >= 0) {
      for (int slot : m_ring.Slots()) {
        if (slot < 0) continue;
        CString text("88:88:888");
        if (field != 47) m_store.GetFieldText(slot, field, &text, field == 78 ? 1 : 0);
        w = std::max(w, text.GetLength() * u.digit);
      }
      w += field == 78 ? 2 * u.digit : u.digit / 2;
    }
    widths.push_back(std::max(w, (m_titles[c].GetLength() / 2 + 1) * u.cjk));
  }
  return widths;
}

void CTimeSalesAlertGridView::ApplyWidths() {
  const std::vector<int> widths = MeasureWidths();
  for (auto& g : m_grids) {
    for (size_t c = 0; c < widths.size() && static_cast<int>(c) < g->GetColumnCount(); ++c)
      g->SetColumnWidth(static_cast<int>(c), widths[c], FALSE);
    g->RecalcLayout();
  }
}

// Widens columns for one new row without measuring the whole ring again. It never narrows a
// column; that is left to ApplyWidths at a refill. All grids are given equal widths, so the first
// grid's are the ones compared.
void CTimeSalesAlertGridView::WidenFor(int slot) {
  if (m_grids.empty() || m_hostWnd == nullptr || m_host == nullptr) return;
  CClientDC dc(m_hostWnd);
  const Units u = MeasureUnits(&dc);
  CTradeAlertGridWnd* first = Grid(0);
  bool wider = false;
  for (int c = 0; c < first->GetColumnCount() && c < static_cast<int>(m_titles.size()); ++c) {
    const int field = m_host->AlertColumnField(c);
    const int kind = m_host->AlertColumnKind(c);
    int w = 0;
    if (field != INT_MIN && kind < 16) {
      CString text;
      if (field >= 0) m_store.GetFieldText(slot, field, &text, field == 78 ? 1 : 0);
      CFont* old = Font(1) ? dc.SelectObject(Font(1)) : nullptr;
      const int extent = text.IsEmpty() ? 0 : std::max(static_cast<int>(dc.GetTextExtent(text).cx), 0);
      if (Font(0)) dc.SelectObject(Font(0));
      const int title = static_cast<int>(dc.GetTextExtent(m_titles[static_cast<size_t>(c)]).cx);
      if (old) dc.SelectObject(old);
      // Never narrower than the rule of the whole ring gives for the same text, so that a
      // refill does not find the column too narrow.
      const int pad = field == 78 ? 2 * u.digit : u.digit / 2;
      const int counted = field == 47 ? 9 * u.digit : text.GetLength() * u.digit;
      w = std::max({extent + pad, counted + pad, title + u.cjk});
    }
    CGridColumn col;
    if (!first->GetColumnInfo(c, &col) || w <= col.width) continue;
    for (auto& g : m_grids) g->SetColumnWidth(c, w, FALSE);
    wider = true;
  }
  if (!wider) return;
  for (auto& g : m_grids) {
    g->RecalcLayout();
    g->Invalidate(FALSE);
  }
}

void CTimeSalesAlertGridView::Resize(const CRect& view, const CRect& band) { LayoutAndRefill(view, band, 2); }

void CTimeSalesAlertGridView::LayoutAndRefill(const CRect& view, const CRect& band, int mode) {
  // The layout has to come first, because the refill reads how many rows each grid shows at its
  // new size.
  Layout(view, band);
  Refill(mode);
}

void CTimeSalesAlertGridView::Layout(const CRect& view, const CRect& band) {
  const int n = GridCount();
  if (n == 0) return;
  // Below the band, 2 pixels in from either side; one pixel between the grids.
  const int top = view.top + band.Height(), left = view.left + 2, right = view.right - 2;
  // With a view 604 wide and 3 grids, (600 - 3 - 1) / 3 gives 198 pixels each, at x 2, 201 and
  // 400. The remainder of the division stays free at the right.
  const int w = std::max((right - left - n - 1) / n, 1);
  for (int i = 0; i < n; ++i) {
    CTradeAlertGridWnd* g = Grid(i);
    const int x = left + i * (w + 1);
    g->MoveWindow(x, top, w, std::max(view.bottom - top, 0), FALSE);
    g->RecalcLayout();
    g->ShowWindow(SW_SHOWNA);
    g->Invalidate(FALSE);
  }
}

std::vector<int> CTimeSalesAlertGridView::RowsPerGrid() const {
  std::vector<int> rows;
  for (const auto& g : m_grids) rows.push_back(std::max(g->GetVisibleRowCount(), 0));
  return rows;
}

void CTimeSalesAlertGridView::Refill(int mode) {
  if (m_grids.empty()) return;
  StoreAdapter store(m_store);
  m_ring.Refill(RowsPerGrid(), mode, store);
  // The widths follow the deals the ring shows now.
  if (!m_titles.empty()) ApplyWidths();
  ShowHighlight();
}

void CTimeSalesAlertGridView::ShowHighlight() {
  const TimeSalesAlertRing::Place h = m_ring.Highlight();
  // The same place needs no work, which spares the grids a repaint when a refill leaves the
  // highlight where it was.
  if (h == m_shown) return;
  if (m_shown.grid >= 0 && m_shown.grid < GridCount()) Grid(m_shown.grid)->ClearSelection(TRUE);
  if (h.grid >= 0 && h.grid < GridCount()) Grid(h.grid)->SelectLine(h.row, TRUE);
  m_shown = h;
}

void CTimeSalesAlertGridView::Print(CDC* dc, int scale) {
  if (dc == nullptr || m_hostWnd == nullptr) return;
  for (auto& g : m_grids) {
    if (!g->GetSafeHwnd() || !g->IsWindowVisible()) continue;
    CRect rc;
    g->GetWindowRect(&rc);
    m_hostWnd->ScreenToClient(&rc);
    // The grid paints from its own origin, so the viewport is moved to its scaled place in the
    // host and put back for the next grid.
    const CPoint old = dc->OffsetViewportOrg(rc.left * scale, rc.top * scale);
    g->Paint(dc);
    dc->SetViewportOrg(old);
  }
}

int CTimeSalesAlertGridView::InvalidateAll() {
  for (auto& g : m_grids)
    if (g->GetSafeHwnd()) g->Invalidate(FALSE);
  return GridCount();
}

// Returns the former value. While it is not 0, Queue still takes alerts and Drain leaves them
// waiting; the first Drain after it returns to 0 shows them.
int CTimeSalesAlertGridView::SetPaused(int paused) {
  std::lock_guard<std::mutex> lock(m_mu);
  const int old = m_paused;
  m_paused = paused;
  return old;
}

void CTimeSalesAlertGridView::Queue(int rowId, const TradeAlertRecord& rec, int trigger, const TradeAlertSymbol& sym) {
  std::lock_guard<std::mutex> lock(m_mu);
  if (m_incoming) m_incoming->AddAlert(rowId, rec, trigger, sym);
}

int CTimeSalesAlertGridView::Waiting() {
  std::lock_guard<std::mutex> lock(m_mu);
  return m_incoming ? m_incoming->GetCount() : 0;
}

// Moves the waiting alerts into the store and the ring and returns how many were placed. The lock
// covers only the swap, so measuring and drawing do not hold up the thread that queues.
int CTimeSalesAlertGridView::Drain() {
  {
    std::lock_guard<std::mutex> lock(m_mu);
    if (m_paused || !m_incoming || !m_draining || m_incoming->GetCount() == 0) return 0;
    m_incoming.swap(m_draining);
  }
  // The swapped-out queue is the UI thread's alone now: the quote library's thread appends to
  // the other one meanwhile.
  const std::vector<int> rows = RowsPerGrid();
  const int first = rows.empty() ? 0 : rows.front();
  int moved = 0;
  CTradeAlertRow* row = nullptr;
  for (int i = 0; m_draining->GetAt(i, row); ++i) {
    // With no ring slot to show it the row is not stored, and as the queue gives up its rows it
    // has to be deleted here.
    if (m_ring.Slots().empty()) {
      delete row;
      continue;
    }
    const int slot = m_store.Add(row);
    m_ring.Add(slot, first, GridCount());
    WidenFor(slot);
    ++moved;
  }
  // Each row has been deleted or handed to the store by now, hence RemoveAll and not the DeleteAll
  // of Init. The queue must be empty here, since the next swap makes it the incoming one.
  m_draining->RemoveAll();
  m_draining->SetMaxCount(kQueueRoom);
  // Called once after the loop, so a batch highlights only its last row.
  ShowHighlight();
  return moved;
}

int CTimeSalesAlertGridView::OnDataReady() {
  const int moved = Drain();
  InvalidateAll();
  return moved;
}

// Appends the symbols of the stored rows, oldest first, to the caller's comma-separated text and
// returns how many were new. With "2330.TW" given and rows of 2330.TW, 2317.TW and 2317.TW, the
// text becomes "2330.TW,2317.TW" and the result is 1, because the check also sees what was just
// added.
int CTimeSalesAlertGridView::GetSymbolsText(CString& text) const {
  // Whole entries count: "2330.TW" is not held by a text naming "12330.TW".
  auto held = [&](const CString& symbol) {
    int start = 0;
    while (start <= text.GetLength()) {
      int end = text.Find(',', start);
      if (end < 0) end = text.GetLength();
      if (text.Mid(start, end - start) == symbol) return true;
      start = end + 1;
    }
    return false;
  };
  int added = 0;
  int slot = m_store.GetOldestSlot();
  for (int i = 0; i < m_store.GetStoredCount(); ++i, slot = m_store.NextSlot(slot)) {
    const CTradeAlertRow* row = m_store.GetAt(slot);
    if (row == nullptr || row->symbol.IsEmpty() || held(row->symbol)) continue;
    if (!text.IsEmpty()) text += ",";
    text += row->symbol;
    ++added;
  }
  return added;
}
