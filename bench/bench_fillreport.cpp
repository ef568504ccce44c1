// The fill report's grouped page against its flat page, 10,000 fills in the same run: the
// rows built into a grid of the report's columns and populated; then on the grouped page
// (2,000 orders of five fills) expanding and collapsing every group and sorting by price.
#include <benchmark/benchmark.h>

#include <vector>

#include "miratholm/trade/reports/CReportMatchView.h"
#include "platform/mfc/afxwin.h"

namespace {

// kFills is a multiple of kPerOrder, so the last order is as full as the rest: 10000 / 5 = 2000
// orders.
constexpr int kFills = 10000, kPerOrder = 5;

std::vector<ReportFill> Fills() {
  std::vector<ReportFill> fills;
  for (int i = 0; i < kFills; ++i) {
    ReportFill f;
    // One fill a second from 09:00:00; the last, i = 9999, reads 11:46:39.
    f.strTime.Format("%02d:%02d:%02d", 9 + i / 3600 % 5, i / 60 % 60, i % 60);
    // Integer division gives five consecutive fills the same order number, side and symbol: fills
    // 5 to 9 are all A00001, 'S', 1102.
    f.strOrderNo.Format("A%05d", i / kPerOrder);
    f.cSide = (i / kPerOrder) % 2 ? 'S' : 'B';
    f.strSymbol.Format("%d", 1101 + (i / kPerOrder) % 300);
    f.nQty = 1000;
    // The price follows the fill and not the order, so it differs within an order and repeats
    // every 97 fills, from 50 to 98.
    f.dPrice = 50 + (i % 97) * 0.5;
    f.dAmount = f.dPrice * 1000;
    f.dFee = 71;
    fills.push_back(f);
  }
  return fills;
}

struct Grid {
  HWND top = nullptr;
  CXTPReportControl* ctl = nullptr;
  Grid() {
    top = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 800, nullptr, nullptr, nullptr, nullptr);
    ctl = new CXTPReportControl;
    ctl->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, 1280, 800), CWnd::FromHandle(top), 1);
    // The item indexes run from 0 to 10; BM_Sort looks its column up by one of them.
    for (int i = 0; i < 11; ++i) ctl->AddColumn(new CXTPReportColumn(i, "Column", 90));
  }
  ~Grid() {
    // The control is a child window of top, so it goes before its parent does.
    delete ctl;
    ::DestroyWindow(top);
  }
  void Build(int page, const std::vector<ReportFill>& fills) {
    // Without the reset each iteration would add its records to those of the one before.
    ctl->ResetContent(FALSE);
    AddFillPageRecords(*ctl, page, fills);
    ctl->Populate();
  }
};

void BM_FlatBuild(benchmark::State& state) {
  const std::vector<ReportFill> fills = Fills();
  Grid g;
  for (auto _ : state) g.Build(0, fills);
  state.counters["rows"] = g.ctl->GetRows()->GetCount();
}
BENCHMARK(BM_FlatBuild)->Unit(benchmark::kMillisecond);

void BM_GroupedBuild(benchmark::State& state) {
  const std::vector<ReportFill> fills = Fills();
  Grid g;
  for (auto _ : state) {
    g.Build(4, fills);
    // Expanding is part of the time measured here, and the row count below is taken with the
    // groups open.
    g.ctl->ExpandAll();
  }
  state.counters["rows"] = g.ctl->GetRows()->GetCount();
}
BENCHMARK(BM_GroupedBuild)->Unit(benchmark::kMillisecond);

void BM_GroupedExpandCollapse(benchmark::State& state) {
  const std::vector<ReportFill> fills = Fills();
  Grid g;
  g.Build(4, fills);
  for (auto _ : state) {
    g.ctl->ExpandAll();
    g.ctl->CollapseAll();
  }
}
BENCHMARK(BM_GroupedExpandCollapse)->Unit(benchmark::kMillisecond);

void BM_Sort(benchmark::State& state) {
  const std::vector<ReportFill> fills = Fills();
  Grid g;
  g.Build(static_cast<int>(state.range(0)), fills);
  g.ctl->ExpandAll();
  bool up = true;
  for (auto _ : state) {
    g.ctl->GetColumns()->SetSortColumn(g.ctl->GetColumns()->Find(6), up);
    g.ctl->Populate();
    // Turning the direction round each time keeps Populate from being handed rows already in the
    // order asked for.
    up = !up;
  }
}
// 0 the flat page, 4 the grouped one.
BENCHMARK(BM_Sort)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
