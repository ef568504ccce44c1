/*
 * Builds the setting that the edition view tests run in. The fixture starts the desk and adds one
 * stock to the ledger, and its helpers then place orders straight into that ledger and drive a
 * view's combo boxes as a user would. A test trades first and queries its view afterwards, so its
 * expected rows and totals depend on the exact orders and fills made here.
 */
#pragma once

// The edition views' tests share one desk: the brokerage double, an account and its books, and
// a day of stock trading on them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "miratholm/trade/broker/account_view_testutil.h"
#include "miratholm/trade/edition/EditionAccountViews.h"
#include "miratholm/trade/edition/EditionHistory.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/common/controls/CMiratVariantReportCtrl.h"
#include "miratholm/trade/edition/EditionHoldingDetail.h"
#include "miratholm/trade/edition/EditionHoldingOrders.h"
#include "miratholm/trade/edition/EditionSubscription.h"
#include "clientlibs/YorvObj/YorvObj.h"
#include "miratholm/trade/edition/EditionTradeM.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/trade/orderentry/CTradeBarFutOpt.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/edition/EditionViews.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "miratholm/trade/edition/EditionWithdraw.h"
#include "miratholm/trade/view/CViewErrMsgBox.h"
#include "miratholm/trade/orderentry/trade_testutil.h"
#include "platform/display/display.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "sim/brokerage/BrokerageForeignLedger.h"
#include "sim/brokerage/BrokerageFuturesLedger.h"
#include "sim/brokerage/BrokerageServer.h"

namespace editiontest {

// Builds a sparse record from index and text pairs. Indices must be zero or more; {{1, "0"}, {8,
// "A1"}} gives nine fields, with 0 and 2 to 7 left default. A repeated index keeps the last text.
inline YorvP_RECORD Row(std::vector<std::pair<int, const char*>> fields) {
  YorvP_RECORD r;
  for (auto& [n, v] : fields) {
    // Growing only when too short lets the pairs come in any order without cutting off fields
    // already set.
    if (static_cast<int>(r.fields.size()) <= n) r.fields.resize(n + 1);
    r.fields[n] = v;
  }
  return r;
}

class EditionViews : public accounttest::AccountViewTest {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartDesk(100000000, 1400)); }
  void SeedBooks() override { server_->Ledger().AddStock("2317", "HonHai", 100.0); }
  static void Select(CComboBox& combo, int index, CWnd* view, UINT id) {
    combo.SetCurSel(index);
    // SetCurSel sends no CBN_SELCHANGE itself, so the notice is sent by hand, after the new index
    // is in place for the handler to read.
    view->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.GetSafeHwnd()));
  }
  // Returns the order number that Fill and ChangeOrder take. With tt "0" qty counts lots of 1000
  // shares, with "1" single shares. StockOrder takes tt last, and as every argument is a string, a
  // swap would still compile.
  std::string Place(const char* stock, const char* bs, const char* tt, const char* qty, const char* price) {
    return tradetest::PlaceStock(server_->Ledger(), tradetest::StockOrder(stock, bs, qty, price, tt));
  }
  // The day: TSMC bought (2 lots at 580, filled in two fills at 580 and 579), a working Hon Hai
  // purchase of 3 lots at 99, an odd-lot Hon Hai purchase of 400 shares at 100 partly filled
  // (150) and a TSMC sale of 1 lot at 600 cancelled.
  void TradeTheDay() {
    sim::BrokerageLedger& books = server_->Ledger();
    const std::string tsmc = Place("2330", "B", "0", "2", "580");
    ASSERT_TRUE(books.Fill(tsmc, 1000, 580).ok());
    // The differing prices give the grouped row a mean of 579.50: 1,159,000 over 2,000 shares.
    ASSERT_TRUE(books.Fill(tsmc, 1000, 579).ok());
    Place("2317", "B", "0", "3", "99");
    // Leaves 250 of the 400 shares open, so the order counts as open though it has a fill.
    ASSERT_TRUE(books.Fill(Place("2317", "B", "1", "400", "100"), 150, 100).ok());
    const std::string sale = Place("2330", "S", "0", "1", "600");
    // Quantity 0 cancels the whole sale. With nothing filled it is neither open nor done, yet
    // still one of the day's four orders.
    ASSERT_TRUE(books.ChangeOrder("A123", sale, "", 0, "", "", "", "").ok());
  }

};

}  // namespace editiontest
