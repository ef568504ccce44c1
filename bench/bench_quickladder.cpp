// The quick-trade price ladder at 20 quote updates a second with 20 working orders: one second's
// updates (each a new quote taken and the ladder painted), against the notification path alone
// in the same run (the 20 posted messages dispatched to a window that does nothing with them);
// and one click: the press and release on a row to the host's order request.
#include <benchmark/benchmark.h>

#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/quick/CQTLadderWnd.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/passquit.h"

namespace {

constexpr int kUpdatesPerSecond = 20;
constexpr UINT kMsgQuote = WM_APP + 7;

struct CountingHost : quicktrade::IQuickTradeHost {
  int placed = 0;
  BOOL PlaceOrder(int, int, double) override { return ++placed, TRUE; }
  BOOL CancelPriceOrders(double, int) override { return TRUE; }
};

HWND Top() {
  return ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 420, 700, nullptr, nullptr, nullptr, nullptr);
}

void Pump() {
  MSG m;
  while (::PeekMessagePassQuit(&m, nullptr, 0, 0)) {
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
}

std::vector<COrder> WorkingOrders() {
  std::vector<COrder> orders;
  for (int i = 0; i < 20; ++i) {
    COrder o;
    o.ProdID = "2330";
    o.BS = i % 2 ? 'S' : 'B';
    o.Price = i % 2 ? 581 + i / 2 : 579 - i / 2;
    o.Vol = 2000;
    o.RemainVol = 2000;
    orders.push_back(o);
  }
  return orders;
}

LadderQuote QuoteAt(int step) {
  LadderQuote q;
  q.last = 580 + (step % 3);
  q.up = 638;
  q.down = 522;
  for (int i = 0; i < 5; ++i) {
    q.bid[i] = q.last - 1 - i;
    q.ask[i] = q.last + 1 + i;
    q.bidVol[i] = 10 + (step + i) % 40;
    q.askVol[i] = 12 + (step * 3 + i) % 40;
  }
  return q;
}

void BM_LadderOneSecondOfQuotes(benchmark::State& state) {
  HWND top = Top();
  CQTLadderWnd ladder;
  ladder.CreateLadder(CWnd::FromHandle(top), CRect(0, 0, 400, 680));
  ladder.SetSymbol("2330", 0, 1000);
  ladder.SetQuote(QuoteAt(0));
  ladder.SetOrders(WorkingOrders());
  int step = 0;
  for (auto _ : state) {
    for (int i = 0; i < kUpdatesPerSecond; ++i) {
      ladder.SetQuote(QuoteAt(++step));
      ladder.UpdateWindow();
    }
  }
  ladder.DestroyWindow();
  ::DestroyWindow(top);
}

void BM_NotificationPathAlone(benchmark::State& state) {
  HWND top = Top();
  for (auto _ : state) {
    for (int i = 0; i < kUpdatesPerSecond; ++i) ::PostMessageA(top, kMsgQuote, 0, 0);
    Pump();
  }
  ::DestroyWindow(top);
}

void BM_LadderClickToRequest(benchmark::State& state) {
  HWND top = Top();
  CQTLadderWnd ladder;
  CountingHost host;
  ladder.CreateLadder(CWnd::FromHandle(top), CRect(0, 0, 400, 680));
  ladder.SetHost(&host);
  ladder.SetDblClk(FALSE);
  ladder.SetSymbol("2330", 0, 1000);
  ladder.SetQuote(QuoteAt(0));
  ladder.SetOrders(WorkingOrders());
  // The rows are the ladder grid's: the clicks go to it, in its client area.
  CPoint at = ladder.GetCellRect(ladder.FindPriceRow(578), CQTLadderWnd::kColBid).CenterPoint();
  ladder.MapWindowPoints(&ladder.GetGrid(), &at, 1);
  for (auto _ : state) {
    ladder.GetGrid().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ladder.GetGrid().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  }
  state.counters["requests"] = host.placed;
  ladder.DestroyWindow();
  ::DestroyWindow(top);
}

}  // namespace

BENCHMARK(BM_LadderOneSecondOfQuotes);
BENCHMARK(BM_NotificationPathAlone);
BENCHMARK(BM_LadderClickToRequest);
BENCHMARK_MAIN();
