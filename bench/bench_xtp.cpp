// The report control in virtual mode at full-screen size: 10,000 rows of 20 columns in a
// 1920x1080 window. A full repaint, one row's update and a page of scrolling, each against a
// memcpy of the window's surface in the same run; and the control's memory per row.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstring>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"

namespace {

constexpr int kRows = 10000, kColumns = 20, kWidth = 1920, kHeight = 1080;

long long g_cells = 0;  // cells asked for their text: what a repaint drew

// The caller's side of virtual mode: one record whose cells are formatted from the row index.
class QuoteRecord : public CXTPReportRecord {
 public:
  QuoteRecord() {
    for (int i = 0; i < kColumns; ++i) AddItem(new CXTPReportRecordItemText(""));
  }
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* a, XTP_REPORTRECORDITEM_METRICS* m) override {
    ++g_cells;
    int row = a->pRow->GetIndex(), col = a->pColumn->GetItemIndex();
    if (col == 0) m->strText.Format("%04d", 1000 + row);
    else m->strText.Format("%d.%02d", (row * 7 + col * 13) % 1000, (row + col) % 100);
    if (row % 2) m->clrBackground = RGB(0xF6, 0xF8, 0xFA);
  }
};

struct Grid {
  HWND top = nullptr;
  CXTPReportControl* ctl = nullptr;
  Grid() {
    top = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    ctl = new CXTPReportControl;
    ctl->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, CRect(0, 0, kWidth, kHeight), CWnd::FromHandle(top), 1);
    for (int i = 0; i < kColumns; ++i) ctl->AddColumn(new CXTPReportColumn(i, "Column", 90));
    ctl->SetVirtualMode(new QuoteRecord, kRows);
    ctl->Populate();
    ::UpdateWindow(ctl->GetSafeHwnd());
  }
  ~Grid() {
    delete ctl;
    ::DestroyWindow(top);
  }
  void Paint() { ::UpdateWindow(ctl->GetSafeHwnd()); }
};

void BM_SurfaceMemcpy(benchmark::State& state) {
  std::vector<uint32_t> a(static_cast<size_t>(kWidth) * kHeight, 0xFFFFFF), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SurfaceMemcpy)->Unit(benchmark::kMillisecond);

void BM_ReportFullRepaint(benchmark::State& state) {
  Grid g;
  g_cells = 0;
  for (auto _ : state) {
    g.ctl->Invalidate(FALSE);
    g.Paint();
  }
  state.counters["cells"] = benchmark::Counter(static_cast<double>(g_cells), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReportFullRepaint)->Unit(benchmark::kMillisecond);

void BM_ReportRowUpdate(benchmark::State& state) {
  Grid g;
  g_cells = 0;
  CRect area = g.ctl->GetReportRectangle();
  int h = g.ctl->GetPaintManager()->m_nRowHeight;
  int n = 0;
  for (auto _ : state) {
    int row = n++ % 20;
    CRect rc(area.left, area.top + row * h, area.right, area.top + (row + 1) * h);
    g.ctl->InvalidateRect(&rc, FALSE);
    g.Paint();
  }
  state.counters["cells"] = benchmark::Counter(static_cast<double>(g_cells), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReportRowUpdate)->Unit(benchmark::kMillisecond);

void BM_ReportPageScroll(benchmark::State& state) {
  Grid g;
  int page = g.ctl->GetReportAreaRows(0, TRUE);
  int top = 0;
  for (auto _ : state) {
    top = (top + page) % (kRows - page);
    g.ctl->SetTopRow(top);
    g.Paint();
  }
}
BENCHMARK(BM_ReportPageScroll)->Unit(benchmark::kMillisecond);

// Heap the control holds per virtual row: what it allocates for 10,000 rows beyond one row.
void BM_ReportBytesPerRow(benchmark::State& state) {
  Grid g;
  double perRow = 0;
  for (auto _ : state) {
    g.ctl->SetVirtualMode(new QuoteRecord, 1);
    g.ctl->Populate();
    size_t before = mallinfo2().uordblks;
    g.ctl->SetVirtualMode(new QuoteRecord, kRows);
    g.ctl->Populate();
    size_t after = mallinfo2().uordblks;
    perRow = (static_cast<double>(after) - static_cast<double>(before)) / (kRows - 1);
  }
  state.counters["bytes_per_row"] = perRow;
}
BENCHMARK(BM_ReportBytesPerRow)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
