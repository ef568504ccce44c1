// CTickSingleBAOrderWnd: tick-window kind 48, the single large bid/ask orders of a Shanghai or
// Shenzhen stock (tick list 32 of the pane's key) as a time-and-sales list: time, price and
// volume, oldest at the top, under one caption. Several entries of one time show a running count
// (2, 3, ...) in place of the time, except at the top of the view. Offered only for symbols of
// exchanges 8 and 9 whose rank mark the login grants. UI thread only.
#pragma once
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "miratholm/tick/rank/VURBaseWnd.h"

constexpr int kTickKindSingleOrder = 48;

// The rows of list 32 from its entries' (place, index) pairs: sorted by place then index, walked
// from the last, each complement (~index) put at its place, or at the end past it.
std::vector<int> SingleOrderRows(std::vector<std::pair<int, int>> places);
// The running counts of rows that repeat the time of the row before them ("--" is skipped):
// the second of a run is 2, the third 3. Keyed by row value.
std::unordered_map<int, int> SingleOrderRepeatCounts(const std::vector<int>& rows,
                                                     const std::function<CString(int)>& timeText);
// The entries still to load for a view of rows first..last: those without a price from 500 rows
// above the view (not above row 0) to its end; FALSE when none or the view is empty.
BOOL SingleOrderUnloaded(int first, int last, const std::function<long(int)>& priceOfRow, int* lo, int* hi);
// The count of a page record: -1 means 1; any other negative count is no page (-1 returned).
int SingleOrderPageCount(int count);
// The list's rectangle above the bottom band of tick-pane layouts 3 and 4 (a band of 3h/2 + 3
// pixels, h the height of "00:00" in the smaller digit font), 20 pixels lower again when the
// tab strip shows aligned at 2; never above the top.
RECT SingleOrderBottomReserve(RECT rc, int layout, int showTab, int tabAlign, int digitHeight);

class CTickSingleBAOrderWnd : public VURBaseWnd {
  DECLARE_DYNCREATE(CTickSingleBAOrderWnd)

 public:
  CTickSingleBAOrderWnd();
  ~CTickSingleBAOrderWnd() override;

  void OnDraw(CDC* dc) override;
  void OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) override;
  void OnShowChanged(BOOL show) override;
  void DrawBackground(CDC* dc, int scale) override;
  BOOL IsAvailable() override;

  RECT GetHeaderRect(CDC* dc, BOOL scroll) override;
  RECT GetScrollBarRect(CDC* dc) override;
  RECT GetRowsRect(CDC* dc, BOOL scroll) override;
  void OnTicksAppended(BOOL lastOnly) override;
  void OnLastTickChanged() override;
  void RebuildRows(BOOL reset) override;
  void DrawColumns(CDC* dc, const RECT& header, const RECT& rows, int n, const int* codes, int first, int last,
                   const RECT& clip) override;
  void DrawHeader(CDC* dc, const RECT& header, const int* x, int n, const int* codes) override;
  void DrawRows(CDC* dc, const RECT& rows, const int* x, int n, const int* codes, int first, int last,
                const RECT& clip) override;
  void DrawTimeCell(CDC* dc, CFontRef* font, const RECT& cell, int rowValue, int row) override;
  int GetColumnSet(int) override { return 0; }
  BOOL RequestExTicks(CStockKey* key, BOOL ex) override;
  BOOL WantsExTicks(CStockKey*) override { return TRUE; }
  int ExTable() const override { return 32; }

  // A page of list 32 arrived: entries start..start+count-1 (count as SingleOrderPageCount).
  void AppendPage(int table, int start, int count);
  // The count a row shows in place of its time (0: none).
  int RepeatCount(int rowValue) const;
  BOOL IsEnabled() const { return m_enabled; }

 protected:
  afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

  RECT Reserved(CDC* dc, RECT rc);
  void RebuildRepeatCounts();
  // The background, the frame of the list and the list over clip; frameFirst frames it also
  // while the pane is not ready.
  void PaintList(CDC* dc, const RECT& clip, BOOL frameFirst);
  void RepaintNow();

  std::unordered_map<int, int> m_repeatCounts;
  BOOL m_enabled = FALSE;
};
