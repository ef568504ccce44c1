// A 50-row multi-row order grid: filled from a basket of 50 orders and every row validated (the
// view's checks, the grid's rows and their cells), against the same field checks on a plain
// array of the 50 orders in the same run; and one keystroke in a row's quantity cell: the cell
// takes the typed text, the row is checked again and the grid painted.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/orderentry/CViewTradeM.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTPReportRecordItem.h"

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

void BM_MultiRowGridKeystrokeToPaintedCell(benchmark::State& state) {
  DealMgrStart()->SetVolUnit(0, 0, 1000);
  HWND top = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 1280, 720, nullptr, nullptr, nullptr, nullptr);
  auto* view = new CViewTradeM;
  view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1280, 720), CWnd::FromHandle(top), 1);
  view->LoadOrders(Basket());
  CLombReportCtrl* grid = view->GetGrid();
  COrderEntryRec* row = view->GetRow(kRows / 2);
  const char* texts[2] = {"2", "3"};
  int n = 0;
  // The grid paints into an off-screen bitmap of its size, as its window would.
  CRect rc;
  grid->GetClientRect(&rc);
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, std::max(1, rc.Width()), std::max(1, rc.Height()));
  HGDIOBJ old = ::SelectObject(mem, bitmap);
  grid->Populate();
  for (auto _ : state) {
    // The text after one more key, as the in-place editor hands it on.
    row->GetItem(COrderEntryRec::kVolume)->OnEditChanged(nullptr, texts[n++ % 2]);
    view->ApplyCellEdit(row, COrderEntryRec::kVolume);
    static_cast<CXTPReportControl*>(grid)->OnDraw(CDC::FromHandle(mem));
  }
  ::SelectObject(mem, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
  state.SetItemsProcessed(state.iterations());
  view->DestroyWindow();
  delete view;
  ::DestroyWindow(top);
  DealMgrStop();
}

}  // namespace

BENCHMARK(BM_MultiRowGridFillAndValidate);
BENCHMARK(BM_MultiRowGridKeystrokeToPaintedCell);
BENCHMARK(BM_PlainArrayValidate);
BENCHMARK_MAIN();
