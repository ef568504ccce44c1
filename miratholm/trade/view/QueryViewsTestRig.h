// The rig of the query-view tests: the brokerage double and the trade service started, a trade
// desktop frame that hosts the views, and the helpers that run a view's query to its end, press
// a row's button and put orders on the books.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/CViewBase.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace query_views_test {

// A page that answers only when the test opens its gate.
class CGate {
 public:
  void Open() {
    std::lock_guard<std::mutex> lock(mu_);
    open_ = true;
    cv_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mu_);
    cv_.wait_for(lock, std::chrono::seconds(30), [this] { return open_; });
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool open_ = false;
};

// The trade desktop as a view sees it: the frame names the view of its selected tab.
class CHostFrame : public CFrameWnd, public ITradeViewHost {
 public:
  CWnd* GetActiveTabWindow() const override { return m_pActive; }
  CWnd* m_pActive = nullptr;
  // The orders handed to the frame's order channel (0x537, code -11: the frame's to keep).
  std::vector<COrder> m_formOrders;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 0x537 && static_cast<int>(wParam) == -11) {
      std::unique_ptr<COrder> order(reinterpret_cast<COrder*>(lParam));
      if (order) m_formOrders.push_back(*order);
      return 1;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

class QueryViews : public ::testing::Test {
 protected:
  void SetUp() override {
    // No pushes: they would read the pages the tests hold back.
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(
        server_, 1000000,
        "<ServiceInfo><Footer Id='1' Height='22'>&lt;b&gt;Note&lt;/b&gt;</Footer>"
        "<Footer Id='3' Height='0'>none</Footer>"
        "<ActReport Kind='1' Code='42' Flags='4' Option='1' Text='Held' Text2='H'/></ServiceInfo>"));
    ASSERT_NO_FATAL_FAILURE(tradetest::TellMarketClock(*server_));
    sim::BrokerageLedger& books = server_->Ledger();
    books.AddStock("2317", "Hon Hai", 100.0);
    books.SetHolding("A123", "2330", 0, 2000, 500.0);
    StockMgrStart()->Create(nullptr, TRUE);
    frame_ = new CHostFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 500)));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(frame_->GetSafeHwnd()));
    // The login server's trade day, as a real login tells it.
    tradetest::TellTradeDay(books.Today());
    CViewTitleBase::SetMessageSink([this](CWnd*, const CString& text, UINT type) {
      messages_.push_back(text.GetString());
      messageTypes_.push_back(type);
      return IDOK;
    });
  }
  void TearDown() override {
    tradetest::TellTradeDay("");
    CViewTitleBase::SetMessageSink(nullptr);
    if (CDealMgr* deal = DealMgr()) deal->SetOrderConfirm(nullptr);
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    YorvPFini();
    StockMgrStop();
    DealMgrStop();
    server_->Stop();
  }
  template <class V>
  V* MakeView(DWORD dwFooter = 0) {
    auto* view = new V;
    view->SetFooterId(dwFooter);
    views_.emplace_back(view);
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 980, 460), frame_, 59648));
    view->SendMessage(WM_INITIALUPDATE, 0, 0);
    return view;
  }
  // Serves messages until pred holds (bounded, so a lost answer fails the test).
  template <class P>
  bool PumpUntil(P pred) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < end && !pred();) {
      usertest::Pump();
      Sleep(1);
    }
    return pred();
  }
  // Runs one query of the view to its end: the one its showing started, else a new one.
  bool RunQuery(CViewTitleBase* view) {
    usertest::Pump();
    if (view->GetPendingCount() == 0 && !view->Query()) return false;
    return PumpUntil([&] { return view->GetPendingCount() == 0; });
  }
  static CString Cell(CLombReportCtrl* grid, int row, int item) {
    CXTPReportRecord* rec = grid->GetRecords()->GetAt(row);
    CXTPReportRecordItem* cell = rec != nullptr ? rec->GetItem(item) : nullptr;
    return cell != nullptr ? cell->GetCaption(grid->GetColumns()->Find(item)) : CString("<none>");
  }
  // Fills the account's order of that id on the books.
  void FillOrder(long long oid, long long shares, double price) {
    sim::BrokerageLedger& books = server_->Ledger();
    std::string no = books.Query("SELECT order_no FROM orders WHERE oid = ?1", {std::to_string(oid)})[0]["order_no"];
    ASSERT_TRUE(books.Fill(no, shares, price).ok());
  }
  // Confirms every order form and counts them in forms_.
  void ConfirmOrders() {
    DealMgr()->SetOrderConfirm([this](CWnd*, const CString&) {
      ++forms_;
      return IDYES;
    });
  }
  // Presses the button of the row's buttons cell, as the grid tells its press.
  static void PressRowButton(CWnd* view, CLombReportCtrl* grid, int row, int button) {
    XTP_NM_REPORTRECORDITEM nm{};
    nm.hdr.hwndFrom = grid->GetSafeHwnd();
    nm.hdr.idFrom = kReportGridId;
    nm.hdr.code = kNotifyCellButton;
    nm.pRow = grid->GetRows()->GetAt(row);
    nm.pt = CPoint(button, 0);
    view->SendMessage(WM_NOTIFY, kReportGridId, reinterpret_cast<LPARAM>(&nm));
  }
  long long PlaceOrder(const char* stock, const char* bs, const char* lots, const char* price) {
    sim::LedgerOrderRequest o;
    o.aid = "A123";
    o.tt = "0";
    o.ot = "0";
    o.bs = bs;
    o.stock = stock;
    o.quantity = lots;
    o.priceType = "L";
    o.price = price;
    sim::LedgerResult placed = server_->Ledger().PlaceOrder(o);
    EXPECT_TRUE(placed.ok()) << placed.message;
    return placed.id;
  }

  // The customer's futures account F01-A123 beside the stock account, with TXFA7 on the books.
  void AddFuturesAccount() {
    server_->FuturesLedger().AddContract("TXFA7", "TXF01", "0", 22000, 200, 100000);
    ASSERT_NO_FATAL_FAILURE(tradetest::OpenFuturesAccount(*server_));
  }
  // A TXFA7 order on the futures books; its order number.
  std::string PlaceFutures(const char* bs, const char* contracts, const char* price, const char* offset = "0",
                           const char* priceType = "L") {
    sim::FuturesOrderRequest o = tradetest::FuturesOrder("TXFA7", bs, contracts, price);
    o.offset = offset;
    o.priceType = priceType;
    return tradetest::PlaceFutures(server_->FuturesLedger(), o);
  }

  std::unique_ptr<sim::BrokerageServer> server_;
  CHostFrame* frame_ = nullptr;
  std::vector<std::unique_ptr<CWnd>> views_;
  std::vector<std::string> messages_;
  std::vector<UINT> messageTypes_;  // the MB_ type of each message
  int forms_ = 0;
};

}  // namespace query_views_test
