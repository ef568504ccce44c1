// The desk the account views' tests run on: the brokerage double with its customer (see
// trade_testutil.h), the stock manager, a frame that hosts the views and the trade service
// logged in; the views' messages are collected instead of shown. A fixture seeds its books in
// SeedBooks, before the service starts.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/CViewBase.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "sim/brokerage/BrokerageServer.h"

namespace accounttest {

// The simulated certificate authority's certificates in the test's data root, issued once per
// process: issued again, they would no longer match what the certificate plug-in loaded.
inline void IssueSimCertificates() {
  const std::string root = GetDataRoot();
  if (FILE* ca = std::fopen((root + "/Certificates/CA/ca.pem").c_str(), "r")) {
    std::fclose(ca);
    return;
  }
  const char* source = std::getenv("GOX_SOURCE_DIR");
  const std::string command = std::string(source != nullptr ? source : "..") + "/scripts/sim-ca --home '" + root + "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

class CHostFrame : public CFrameWnd, public ITradeViewHost {
 public:
  CWnd* GetActiveTabWindow() const override { return active; }
  int GetServiceKind() const override { return serviceKind; }
  CWnd* active = nullptr;  // the view a test makes the selected tab
  int serviceKind = -1;    // the desktop's trade group a test sets
};

class AccountViewTest : public ::testing::Test {
 protected:
  // The desk with the customer's cash and a frame of that width.
  void StartDesk(long long cash, int width) {
    width_ = width;
    ASSERT_NO_FATAL_FAILURE(tradetest::StartBroker(server_, cash, serviceInfo_));
    ASSERT_NO_FATAL_FAILURE(tradetest::TellMarketClock(*server_));
    SeedBooks();
    StockMgrStart()->Create(nullptr, TRUE);
    frame_ = new CHostFrame;
    ASSERT_TRUE(frame_->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, width, 500)));
    ASSERT_NO_FATAL_FAILURE(tradetest::StartService(frame_->GetSafeHwnd()));
    CViewTitleBase::SetMessageSink([this](CWnd*, const CString& text, UINT) {
      messages_.push_back(text.GetString());
      return IDOK;
    });
  }
  virtual void SeedBooks() {}
  void TearDown() override {
    CViewTitleBase::SetMessageSink(nullptr);
    if (frame_ != nullptr && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    YorvPFini();
    StockMgrStop();
    DealMgrStop();
    if (server_) server_->Stop();
  }
  // A view of the class in the frame, initially updated; its footer id is also the id of the
  // broker's setting for it.
  template <class V>
  V* MakeView(DWORD dwFooterId = 0) {
    auto* view = new V;
    views_.emplace_back(view);
    view->SetFooterId(dwFooterId);
    view->SetOwner(frame_);
    EXPECT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width_ - 20, 460), frame_, 59648));
    view->SendMessage(WM_INITIALUPDATE, 0, 0);
    return view;
  }
  template <class P>
  bool PumpUntil(P pred) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         std::chrono::steady_clock::now() < end && !pred();) {
      usertest::Pump();
      Sleep(1);
    }
    return pred();
  }
  // A user's query of the view, run until no request of it is pending.
  bool RunQuery(CViewTitleBase* view) {
    usertest::Pump();
    view->SetUserQuery(TRUE);
    if (!view->Query()) return false;
    return PumpUntil([&] { return view->GetPendingCount() == 0; });
  }
  static CString Cell(CLombReportCtrl* grid, int row, int item) {
    // A grid of virtual rows shows a row's cells when it hands that row out.
    CXTPReportRow* shown = grid->IsVirtualMode() ? grid->GetRows()->GetAt(row) : nullptr;
    CXTPReportRecord* rec = shown != nullptr ? shown->GetRecord() : grid->GetRecords()->GetAt(row);
    CXTPReportRecordItem* cell = rec != nullptr ? rec->GetItem(item) : nullptr;
    return cell != nullptr ? cell->GetCaption(grid->GetColumns()->Find(item)) : CString("<none>");
  }
  static int Rows(CLombReportCtrl* grid) { return grid->GetRecords()->GetCount(); }
  // The text colour a row gives a cell as the grid draws it.
  static COLORREF DrawnColor(CLombReportCtrl* grid, int row, int item) {
    CXTPReportRow* r = grid->GetRows()->GetAt(row);
    XTP_REPORTRECORDITEM_DRAWARGS args;
    args.pControl = grid;
    args.pRow = r;
    args.pItem = r->GetRecord()->GetItem(item);
    args.pColumn = grid->GetColumns()->Find(item);
    XTP_REPORTRECORDITEM_METRICS metrics;
    r->GetRecord()->GetItemMetrics(&args, &metrics);
    return metrics.clrForeground;
  }
  size_t Requests() const { return server_->Requests().size(); }

  std::unique_ptr<sim::BrokerageServer> server_;
  CHostFrame* frame_ = nullptr;
  std::vector<std::unique_ptr<CWnd>> views_;
  std::vector<std::string> messages_;
  int width_ = 1200;
  std::string serviceInfo_;  // more of the service's settings (a CA element)
};

}  // namespace accounttest
