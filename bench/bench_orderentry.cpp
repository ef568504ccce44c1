// A 50-row multi-row order grid: filled from a basket of 50 orders and every row validated (the
// view's checks, the grid's rows and their cells), against the same field checks on a plain
// array of the 50 orders in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "platform/mfc/afxwin.h"

namespace {

constexpr int kRows = 50;

std::vector<COrder> Basket() {
  std::vector<COrder> basket;
  for (int i = 0; i < kRows; ++i) {
    COrder o;
    o.AccDeal = "B01-A123";
    o.ProdID.Format("%04d", 1101 + i * 7);
    o.BS = i % 2 ? 'S' : 'B';
    o.Price = 100 + (i % 40) * 0.5;
    o.Vol = 1000 * (1 + i % 5);
    basket.push_back(o);
  }
  return basket;
}

void BM_MultiRowGridFillAndValidate(benchmark::State& state) {
  DealMgrStart()->SetVolUnit(0, 0, 1000);
  HWND top = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 720, nullptr, nullptr, nullptr, nullptr);
  auto* view = new CViewTradeM;
  view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1280, 720), CWnd::FromHandle(top), 1);
  const std::vector<COrder> basket = Basket();
  int valid = 0;
  for (auto _ : state) {
    view->UncheckAll();
    view->CheckAll();
    view->DeleteChecked();
    view->LoadOrders(basket);
    valid = 0;
    for (int i = 0; i < view->GetRowCount(); ++i) valid += view->CheckFieldsQuietly(view->GetRow(i)->GetOrder()) ? 1 : 0;
    benchmark::DoNotOptimize(valid);
  }
  state.counters["valid_rows"] = valid;
  state.SetItemsProcessed(state.iterations() * kRows);
  view->DestroyWindow();
  delete view;
  ::DestroyWindow(top);
  DealMgrStop();
}

void BM_PlainArrayValidate(benchmark::State& state) {
  const std::vector<COrder> basket = Basket();
  const OrderPriceLimits limits{110, 121, 99};
  int valid = 0;
  for (auto _ : state) {
    std::vector<COrder> rows = basket;
    valid = 0;
    for (const COrder& o : rows) valid += CheckStockOrderFields(o, 1000, &limits).ok() ? 1 : 0;
    benchmark::DoNotOptimize(valid);
  }
  state.counters["valid_rows"] = valid;
  state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_MultiRowGridFillAndValidate);
BENCHMARK(BM_PlainArrayValidate);
BENCHMARK_MAIN();
