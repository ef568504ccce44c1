// A trade report grid of 5,000 order rows (CLombReportCtrl with the day's-order rows of the
// query view): populating it, sorting it by a column and one pushed fill replacing one row,
// each against the report control's own figures for the same 5,000 rows of plain text and
// number cells in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <type_traits>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/records/QueryRecords.h"
#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace {

// Measures filling, sorting and updating a grid of generated orders, once with CLombReportCtrl and
// its order records and once with the plain report control. MakeOrder supplies the same values to
// both, and Grid owns the host window, the control and its columns. A pass changes the records or
// the sort column, then calls Populate and UpdateWindow, so the pending paint falls inside the
// timed loop. Column numbers double as cell numbers: 10 is the price and 12 the plain grid's
// updated cell.
constexpr int kRows = 5000, kWidth = 1280, kHeight = 720;
constexpr int kItems = 19;

// The values depend on i alone, so every run sees the same rows. Order 2500 gets ProdID 1801,
// price 100 and volume 8000 with nothing matched. Prices repeat every 500 orders, so each one
// occurs ten times in the grid and the price sort meets ties. The caller receives a heap object.
COrder* MakeOrder(int i) {
  auto* o = new COrder;
  o->ProdID.Format("%04d", 1101 + i % 900);
  o->ProdName = "Name";
  o->BS = i % 2 ? 'S' : 'B';
  o->Price = 100 + i % 500 * 0.5;
  o->PriceDecimals = 2;
  o->Vol = 1000 * (1 + i % 9);
  o->MatchVol = i % 3 ? 0 : 1000;
  o->RemainVol = o->Vol - o->MatchVol;
  o->Price2 = o->Price;
  o->OrderNo.Format("A%05d", i);
  o->AccDeal = "B01-A123";
  o->StatusText = "ok";
  return o;
}

// The control's own cells for the same values.
CXTPReportRecord* PlainRecord(const COrder& o) {
  auto* rec = new CXTPReportRecord;
  for (int k = 0; k < kItems; ++k) {
    // Cells 9 to 13 are numbers, the rest text. Cell 12 must stay a number cell, because
    // BM_PlainReportFillUpdate casts it without a check.
    if (k == 9 || k == 10 || k == 11 || k == 12 || k == 13)
      rec->AddItem(new CXTPReportRecordItemNumber(k == 10 ? o.Price : o.Vol / 1000.0, "%.2f"));
    else
      rec->AddItem(new CXTPReportRecordItemText(k == 8 ? o.ProdID : o.OrderNo));
  }
  return rec;
}

template <class Ctrl>
struct Grid {
  HWND top = nullptr;
  std::unique_ptr<Ctrl> ctl = std::make_unique<Ctrl>();
  explicit Grid(bool trade) {
    top = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    // Resolved at compile time, so the plain control need not have a CreateControl.
    if constexpr (std::is_same_v<Ctrl, CLombReportCtrl>)
      ctl->CreateControl(CWnd::FromHandle(top), 1, CRect(0, 0, kWidth, kHeight), 32, 16, 74, 0x50810115);
    else
      ctl->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(0, 0, kWidth, kHeight), CWnd::FromHandle(top), 1);
    for (int k = 0; k < kItems; ++k) {
      auto* col = new CLombReportCol;
      col->Init(k, "Column", 64, 0, -1, TRUE, DT_LEFT, FALSE, TRUE, TRUE);
      ctl->AddColumn(col);
    }
    (void)trade;
  }
  ~Grid() {
    // The control goes before its parent window, which would otherwise take the child window down
    // while the C++ object still stood.
    ctl->DestroyWindow();
    ctl.reset();
    ::DestroyWindow(top);
  }
  void Fill(bool trade) {
    // Emptying first keeps each refill at 5,000 rows instead of adding to the last pass's.
    ctl->ResetContent(FALSE);
    for (int i = 0; i < kRows; ++i) {
      if (trade) ctl->AddRecord(new CStockQueryOrderRec(FALSE, nullptr, MakeOrder(i), TRUE, nullptr));
      else {
        // The order is freed at the end of this pass, so the plain cells must not refer back to
        // it.
        std::unique_ptr<COrder> o(MakeOrder(i));
        ctl->AddRecord(PlainRecord(*o));
      }
    }
  }
};

void Populate(benchmark::State& state, bool trade) {
  DealMgrStart();
  if (trade) {
    Grid<CLombReportCtrl> g(true);
    for (auto _ : state) {
      g.Fill(true);
      // Building the orders and records in Fill is timed along with this step, for both kinds of
      // grid.
      g.ctl->Populate();
      ::UpdateWindow(g.ctl->GetSafeHwnd());
    }
  } else {
    Grid<CXTPReportControl> g(false);
    for (auto _ : state) {
      g.Fill(false);
      g.ctl->Populate();
      ::UpdateWindow(g.ctl->GetSafeHwnd());
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  DealMgrStop();
}
void BM_TradeGridPopulate(benchmark::State& state) { Populate(state, true); }
void BM_PlainReportPopulate(benchmark::State& state) { Populate(state, false); }

template <class Ctrl>
void SortBy(benchmark::State& state, bool trade) {
  DealMgrStart();
  Grid<Ctrl> g(trade);
  g.Fill(trade);
  g.ctl->Populate();
  CXTPReportColumn* col = g.ctl->GetColumns()->GetAt(10);  // the price
  bool up = true;
  for (auto _ : state) {
    g.ctl->GetColumns()->SetSortColumn(col, up);
    // Flipping the direction gives the next pass rows in the opposite order; otherwise it would
    // sort rows already in place.
    up = !up;
    g.ctl->Populate();
    ::UpdateWindow(g.ctl->GetSafeHwnd());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  DealMgrStop();
}
void BM_TradeGridSort(benchmark::State& state) { SortBy<CLombReportCtrl>(state, true); }
void BM_PlainReportSort(benchmark::State& state) { SortBy<CXTPReportControl>(state, false); }

// A fill of row 2,500 comes in: its row is rebuilt from the updated order and put in its place.
void BM_TradeGridFillUpdate(benchmark::State& state) {
  DealMgrStart();
  Grid<CLombReportCtrl> g(true);
  g.Fill(true);
  g.ctl->Populate();
  int filled = 0;
  for (auto _ : state) {
    COrder* o = MakeOrder(2500);
    // Runs 1000, 2000 up to 5000 and then starts again, so successive passes differ and the match
    // stays below the order's volume of 8000.
    o->MatchVol = 1000 * (1 + filled++ % 5);
    g.ctl->ReplaceRecord(new CStockQueryOrderRec(FALSE, nullptr, o, TRUE, nullptr), FALSE, 2500);
    g.ctl->Populate();
    ::UpdateWindow(g.ctl->GetSafeHwnd());
  }
  DealMgrStop();
}

// The control's own way: the row's number cell takes the new value.
void BM_PlainReportFillUpdate(benchmark::State& state) {
  DealMgrStart();
  Grid<CXTPReportControl> g(false);
  g.Fill(false);
  g.ctl->Populate();
  int filled = 0;
  for (auto _ : state) {
    // No sort column is set, and Fill adds the orders by index, so record 2500 is the same order
    // that the trade grid's update replaces.
    auto* cell = static_cast<CXTPReportRecordItemNumber*>(g.ctl->GetRecords()->GetAt(2500)->GetItem(12));
    cell->SetValue(1 + filled++ % 5);
    g.ctl->Populate();
    ::UpdateWindow(g.ctl->GetSafeHwnd());
  }
  DealMgrStop();
}

}  // namespace

BENCHMARK(BM_TradeGridPopulate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReportPopulate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradeGridSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReportSort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TradeGridFillUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReportFillUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
