// CTimeSalesAlertGridView: the deal list of the time-and-sales pane. The alert deals of the
// pane's list come in on the quote library's thread into one of two queues; the UI thread swaps
// the queues under the view's lock and moves the deals into a store of the newest rows, and the
// grids (one to five, side by side) show a ring of store slots as one long list that fills
// column by column and wraps around: the newest row is highlighted and, while a grid shows more
// than three rows, a blank row follows it.
//
// TimeSalesAlertRing is the ring's bookkeeping without windows: the slots shown, the write
// position, the cursor (the next row to be written) and the last written row, and the capacity
// of the store (a multiple of 100).
#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "miratholm/panes/signals/CTradeAlertGridWnd.h"
#include "miratholm/panes/signals/TradeAlertRows.h"
#include "platform/mfc/CRect.h"

class CDC;
class CWnd;

class TimeSalesAlertRing {
 public:
  struct Place {
    int grid = 0, row = 0;
    bool operator==(const Place& o) const { return grid == o.grid && row == o.row; }
  };
  static constexpr int kInitialCapacity = 100;

  int Capacity() const { return m_capacity; }
  const std::vector<int>& Slots() const { return m_ring; }
  std::vector<int>* SlotArray() { return &m_ring; }
  int WritePosition() const { return m_write; }
  Place Cursor() const { return m_cursor; }
  // The highlighted row; grid -1 when none is.
  Place Highlight() const { return m_highlight; }
  void Reset();
  // Puts the store slot of a new row into the ring; rows is the first grid's row count and
  // grids the number of grids. FALSE (nothing done) while the ring has no slot.
  bool Add(int slot, int rows, int grids);
  // Sizes the ring for grids of these row counts (mode 1 keeps the rows nearest the write
  // position, mode 2 the newest). store is asked to take a new capacity (when it changes) and
  // to fill a ring of a length from a start position, returning the new write position.
  struct Store {
    virtual ~Store() = default;
    virtual int Size() const = 0;
    virtual void Resize(int capacity) = 0;
    virtual int Fill(std::vector<int>& ring, int start) = 0;
  };
  void Refill(const std::vector<int>& rowsPerGrid, int mode, Store& store);

 private:
  void HighlightBefore(int rows, int grids);
  int m_capacity = kInitialCapacity;
  std::vector<int> m_ring;
  int m_write = 0;
  Place m_cursor, m_last;
  Place m_highlight{-1, 0};
};

class CTimeSalesAlertGridView {
 public:
  static constexpr UINT kFirstGridId = 9032;
  static constexpr int kQueueRoom = 400;

  explicit CTimeSalesAlertGridView(ITradeAlertGridHost* host) : m_host(host) {}
  ~CTimeSalesAlertGridView() { Detach(); }
  CTimeSalesAlertGridView(const CTimeSalesAlertGridView&) = delete;
  CTimeSalesAlertGridView& operator=(const CTimeSalesAlertGridView&) = delete;

  // Makes gridCount grids (1 to 5) as children of the host window, lays them out below the band
  // and fills them; FALSE when a grid cannot be made.
  BOOL Attach(CWnd* hostWnd, const CRect& view, const CRect& band, int gridCount);
  BOOL Detach();
  // The store and the queues start empty, the cursor at the first row of the first grid.
  BOOL Init();
  // Each grid takes the columns (their titles) and shows its header or not; the widths follow
  // the deals kept (ApplyWidths).
  void SetColumns(const std::vector<CString>& titles, BOOL showHeader);
  // Every column as wide as the widest text of the deals in the ring (a time as "88:88:888"),
  // counted in digit widths, with a margin; never narrower than its title. Every grid takes them.
  void ApplyWidths();
  std::vector<int> MeasureWidths();
  void Resize(const CRect& view, const CRect& band);
  void LayoutAndRefill(const CRect& view, const CRect& band, int mode);
  int InvalidateAll();
  // Each grid paints itself into dc at scale times its place in the host window (printing).
  void Print(CDC* dc, int scale);
  // The previous flag; while paused, queued rows stay queued.
  int SetPaused(int paused);
  // Any thread: a deal for the incoming queue (its row made from the record and the symbol).
  void Queue(int rowId, const TradeAlertRecord& rec, int trigger, const TradeAlertSymbol& sym);
  // UI thread: the queued rows into the store and the ring, the grids repainted; their number.
  int OnDataReady();

  int GridCount() const { return static_cast<int>(m_grids.size()); }
  CTradeAlertGridWnd* Grid(int i) const { return m_grids[static_cast<size_t>(i)].get(); }
  const CTradeAlertRing& Store() const { return m_store; }
  const TimeSalesAlertRing& Ring() const { return m_ring; }
  // The rows waiting in the incoming queue.
  int Waiting();
  // Appends to text (comma-separated) the symbol of every stored deal that text does not hold
  // yet, oldest first; the number appended.
  int GetSymbolsText(CString& text) const;

 private:
  class StoreAdapter;
  std::vector<int> RowsPerGrid() const;
  void Layout(const CRect& view, const CRect& band);
  void Refill(int mode);
  void ShowHighlight();
  int Drain();
  // The fonts' units: a full-width character of the text font, "8" of the digit font.
  struct Units {
    int cjk = 0, digit = 0;
  };
  Units MeasureUnits(CDC* dc);
  CFont* Font(int kind);
  // A new deal's texts widen the columns that are too narrow for them, in every grid.
  void WidenFor(int slot);

  ITradeAlertGridHost* m_host;
  CWnd* m_hostWnd = nullptr;
  std::vector<std::unique_ptr<CTradeAlertGridWnd>> m_grids;
  std::mutex m_mu;
  std::unique_ptr<CTradeAlertInbox> m_incoming, m_draining;
  int m_paused = 0;
  CTradeAlertRing m_store;
  TimeSalesAlertRing m_ring;
  TimeSalesAlertRing::Place m_shown{-1, 0};
  std::vector<CString> m_titles;
};
