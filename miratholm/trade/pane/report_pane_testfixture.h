// The trade report pane against the brokerage double: a pane of its own over a stock login with
// two accounts, the helpers that place orders in the books and push their reports.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientlibs/YorvObj/YorvObj.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxUtil/CRegConfig.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "miratholm/trade/pane/CTradeReportModeData.h"
#include "miratholm/trade/pane/CTradeReportPane.h"
#include "miratholm/trade/pane/CTradeReportRecords.h"
#include "miratholm/trade/pane/CTradeReportSources.h"
#include "miratholm/trade/pane/CTradeReportSortKeys.h"
#include "miratholm/trade/pane/report_testutil.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "miratholm/trade/pane/CTradeSafeSettingDlg.h"
#include "clientlibs/goxTrade/CTradeSafeSetting.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/view/COrderDetailDlg.h"
#include "miratholm/trade/view/COrderModifyDlg.h"
#include "miratholm/trade/view/CViewErrMsgBox.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/display/display.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/COleDateTime.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace reporttest {

// Runs each test against a live broker double, trade service and pane window. SetUp builds from
// the bottom up: server and ledger, stock manager, frame, service, second account, then the pane;
// TearDown takes the windows down before the service, managers and server they sit on. Place sends
// an order through the deal manager without touching the pane, and Push then hands the pane a
// report record. Work that finishes later is waited for with PumpUntil, for example with Idle as
// its condition.
class TradeReportPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion leaves only the helper it fails in; this wrapper makes SetUp stop as well.
    // TearDown still runs then, hence its null checks on the pane and the frame.
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server_, 5000000));
    server_->AddAccount({"A789", "pw1", "B01", "C01", "Wang"});
    server_->Ledger().AddAccount("A789", "Wang", 5000000, "BANK-2");
    server_->Ledger().AddStock("2317", "Hon Hai", 100.0);
    StockMgrStart()->Create(nullptr, TRUE);
    // An MFC frame deletes itself once its window is destroyed, so it is held by a raw pointer and
    // TearDown calls DestroyWindow, not delete.
    frame_ = new CFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 400)));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(frame_->GetSafeHwnd()));
    // A second stock account of the same login.
    ITSObject* ts = YorvPGetTSObject("BRK");
    YorvP_ACCOUNT_INFO a{};
    a.Type = 1;
    // Branch and account joined by a dash: "B01" and "A789" as registered with the server above.
    // The user id and password repeat that entry too.
    YorvCopyField(a.TradeID, sizeof a.TradeID, "B01-A789");
    YorvCopyField(a.UID, sizeof a.UID, "C01");
    YorvCopyField(a.Password, sizeof a.Password, "pw1");
    ts->AddAccount(&a);
    ts->Release();
    // Answers yes at once, so that Place is not held up by a confirmation box.
    DealMgr()->SetOrderConfirm([](CWnd*, const CString&) { return IDYES; });
    // The sink captures this fixture, so TearDown has to clear it before messages_ is gone.
    CViewTitleBase::SetMessageSink([this](CWnd*, const CString& text, UINT) {
      messages_.push_back(text.GetString());
      return IDOK;
    });
    data_.SetLayout(2);
    pane_ = std::make_unique<CTradeReportPane>();
    ASSERT_TRUE(pane_->CreatePane(frame_, 2, &data_));
    pane_->MoveWindow(0, 0, 880, 360);
    pane_->ShowWindow(SW_SHOW);
    c_ = pane_->GetController();
  }
  void TearDown() override {
    tradetest::TellTradeDay("");
    CViewTitleBase::SetMessageSink(nullptr);
    if (pane_ && pane_->GetSafeHwnd()) pane_->DestroyWindow();
    pane_.reset();
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    // Handles what the destroyed windows left in the queue while the service and managers are
    // still up.
    usertest::Pump();
    YorvPFini();
    StockMgrStop();
    DealMgrStop();
    server_->Stop();
  }
  template <class P>
  bool PumpUntil(P pred) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < end && !pred();) {
      usertest::Pump();
      Sleep(1);
    }
    // Asks once more after the deadline, so the predicate must bear repeated calls. A timeout
    // gives false and fails nothing by itself: the caller has to check the result.
    return pred();
  }
  std::string Place(const char* account, const char* symbol, int vol, double price) {
    COrder o;
    o.TSID = "BRK";
    o.AccDeal = account;
    o.ProdID = symbol;
    o.BS = 'B';
    o.Vol = vol;
    o.Price = price;
    int out = 0;
    // ASSERT_TRUE cannot be used in a function that returns a value; after a refusal the test goes
    // on with whatever OrderNo holds.
    EXPECT_TRUE(DealMgr()->SendOrder(&o, AUTH_NEW, &out, nullptr)) << o.StatusText;
    return std::string(o.OrderNo);
  }
  void Push(const char* account, WPARAM kind) {
    YorvNotifyRecord r{};
    YorvCopyField(r.TSID, sizeof r.TSID, "BRK");
    YorvCopyField(r.Account, sizeof r.Account, account);
    // SendMessage returns only after the pane has handled the message, so the record may live on
    // this stack; PostMessage would leave a dangling pointer.
    pane_->SendMessage(kMsgReportTradePush, kind, reinterpret_cast<LPARAM>(&r));
  }
  bool Idle() { return !c_->IsBusy(); }

  std::unique_ptr<sim::BrokerageServer> server_;
  CFrameWnd* frame_ = nullptr;
  // Declared before pane_, which is given its address, so it is destroyed after the pane.
  CTradeReportModeData data_;
  std::unique_ptr<CTradeReportPane> pane_;
  CTradeReportController* c_ = nullptr;
  std::vector<std::string> messages_;
};

}  // namespace reporttest
