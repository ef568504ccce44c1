// The option pane test fixture: a pane whose settings and quote states the test sets, a main
// frame that records what the pane hands it, and a real stock manager over the simulated
// market's TXO chain on the headless display.
#pragma once

#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/panes/option/COptionPaneWnd.h"

#include "miratholm/panes/option/COptContractWnd.h"

#include "clientlibs/goxExcelAp/goxExcelAp.h"
#include "miratholm/panes/option/COptQuotePaneWnd.h"
#include "miratholm/panes/option/CSpreadQuoteGridWnd.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/tick/CTickQuoteWnd.h"
#include "miratholm/tick/TickLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "miratholm/layout/CPaneFrame.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/CPtrArray.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/ExchAuth.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/option/COptionModeData.h"
#include "miratholm/layout/settings/option/COptionTable.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/PaneTestRig.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"
#include "sim/market/SimCalendar.h"
#include "sim/market/SimClock.h"
#include "sim/market/SimMarket.h"

// A named namespace: both test files share one fixture class (a suite needs one).
namespace option_pane_test {

class TestPane : public COptionPaneWnd {
 public:
  COptionModeData settings;
  COptionModeData* GetOptionModeData() override { return &settings; }
  // Contracts whose quote state the test sets (the simulated market quotes '0', '2' and '3' only).
  std::map<std::string, long> states;
  // What "add to list" handed the user's list dialog: symbol and list.
  std::vector<std::pair<std::string, std::string>> added;
  // The windows whose context menus came to the pane, while recordMenus is set (no menu opens).
  bool recordMenus = false;
  std::vector<HWND> menusFrom;
  // While set, neither the futures nor the spot has a price yet.
  bool noPrice = false;
  // The level the pane last marked its page changed at (-1: never).
  int marked = -1;
  void MarkPageModified(int level) override { marked = level; }
  // The contracts the pane handed its page, in order.
  std::vector<std::string> synced;
  void SyncContractToPage(const CString& symbol) override { synced.emplace_back(symbol.GetString()); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CONTEXTMENU && recordMenus) {
      menusFrom.push_back(reinterpret_cast<HWND>(wParam));
      return 0;
    }
    return COptionPaneWnd::WindowProc(message, wParam, lParam);
  }
  void AddSymbolToUserList(const CString& symbol, const CString& list) override {
    added.emplace_back(symbol.GetString(), list.GetString());
  }
  double AtTheMoneyPrice() const override {
    return noPrice ? std::nan("") : COptionPaneWnd::AtTheMoneyPrice();
  }
  long QuoteStateOf(CStockKey* key) const override {
    CString id;
    if (key) key->GetID(id);
    const auto it = states.find(id.GetString());
    return it != states.end() ? it->second : COptionPaneWnd::QuoteStateOf(key);
  }
};

// The main frame's side of an offered cell: it records the offer and takes it (a test offer too).
class OfferFrame : public CFrameWnd, public IDesktopFrame {
 public:
  // The trade pane that is active in this frame.
  CString tradePaneKey = "TS01";
  CString GetActiveTradePaneKey() override { return tradePaneKey; }
  int GetActiveDesktopID() const override { return -1; }
  void SetActiveDesktopID(int) override {}
  void AddChildFrame(CChildFrame*) override {}
  void RemoveChildFrame(CChildFrame*) override {}
  BOOL HasDesktopFrame(int) override { return FALSE; }
  CChildFrame* FindDesktopFrame(int) override { return nullptr; }
  BOOL ActivateDesktop(int, BOOL, BOOL) override { return FALSE; }
  std::vector<CQuoteTradeOffer> offers;
  // While set, the trade pane takes nothing (no trade connection).
  bool refuse = false;
  std::string lastSymbol;
  // The order baskets posted to the frame (the frame owns them).
  std::vector<std::vector<COrder>> baskets;
  // The orders handed to the trade pane's order entry (the frame owns them).
  std::vector<COrder> entries;
  // The commands sent to the frame: id and lParam.
  std::vector<std::pair<UINT, LPARAM>> commands;

 protected:
  void PostNcDestroy() override {}  // a member of the host, not a frame of the heap
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.emplace_back(LOWORD(wParam), lParam);
    if (message == QuoteTradeOfferMessage()) {
      const auto* offer = reinterpret_cast<const CQuoteTradeOffer*>(lParam);
      offers.push_back(*offer);
      if (refuse) return FALSE;
      CString id;
      if (offer->pKey) offer->pKey->GetID(id);
      lastSymbol = id.GetString();
      return TRUE;
    }
    if (message == COptionPaneWnd::kMsgOrder && static_cast<int>(wParam) == COptionPaneWnd::kOrderCodeTradeDesktop) {
      const std::unique_ptr<COrder> order(reinterpret_cast<COrder*>(lParam));
      if (order) entries.push_back(*order);
      return 1;
    }
    if (message == COptionPaneWnd::kMsgOrderBasket) {
      auto* basket = reinterpret_cast<CPtrArray*>(lParam);
      std::vector<COrder> orders;
      for (INT_PTR i = 0; basket && i < basket->GetSize(); ++i) {
        orders.push_back(*static_cast<COrder*>(basket->GetAt(i)));
        delete static_cast<COrder*>(basket->GetAt(i));
      }
      delete basket;
      if (wParam == COptionPaneWnd::kOrderBasketTab) baskets.push_back(std::move(orders));
      return 1;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

class OptionPaneTest : public pane_test::Fixture<pane_test::Host<OfferFrame>> {
 protected:
  OptionPaneTest() : clock_(SimMsFromDate(20260601, 10 * 3600)) {}
  void SetUp() override {
    SimMarketOptions o;
    o.clock = &clock_;
    o.minuteDays = 1;
    o.universe.activityScale = 0.05;
    o.universe.stockOptions = stockOptions_;
    o.closeDelaySeconds = closeDelaySeconds_;
    market_ = std::make_unique<SimMarket>(o);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("optionpane", 1000, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(market_.get()));
    COptionTable::Get().SetRows({});
  }
  void TearDown() override {
    StopAll(pane_);
    COptionTable::Get().SetRows({});
  }
  TestPane* Open(int h, const std::function<void(COptionModeData&)>& adjust = {}, bool priced = true) {
    pane_ = new TestPane;
    pane_->noPrice = !priced;
    pane_->settings.SetFontSize(12);
    if (adjust) adjust(pane_->settings);
    EXPECT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, h), &parent_, 106));
    pane_->OnInitialUpdate();
    Pump();
    return pane_;
  }
  // The ids of the rows first .. first + count - 1 of the month shown.
  std::set<std::string> RowIds(int first, int count) const {
    std::set<std::string> ids;
    const OptionMonth& m = pane_->Chain().Months()[static_cast<size_t>(pane_->MonthIndex())];
    for (int r = first; r < first + count && r < static_cast<int>(m.rows.size()); ++r) {
      ids.insert(m.rows[static_cast<size_t>(r)].callId);
      ids.insert(m.rows[static_cast<size_t>(r)].putId);
    }
    return ids;
  }
  // The row of the strike nearest the month's futures reference price.
  int AtTheMoneyRow() const {
    CStockKey* futures = nullptr;
    const OptionMonth& m = pane_->Chain().Months()[static_cast<size_t>(pane_->MonthIndex())];
    if (!mgr_->CreateStockKey(m.futuresId.c_str(), &futures, 0) || !futures) return -1;
    futures->UpdateQuote();
    const double price = futures->GetField(SF_REFERENCE) / std::pow(10.0, futures->GetDecimalPt());
    delete futures;
    return pane_->Chain().AtTheMoneyRow(pane_->MonthIndex(), price);
  }
  std::set<std::string> Subscribed() const {
    return std::set<std::string>(pane_->SubscribedIds().begin(), pane_->SubscribedIds().end());
  }

  SimManualClock clock_;
  bool stockOptions_ = false;  // the market lists 2330.TW's options and its adjusted series
  int closeDelaySeconds_ = 0;  // the market's closing calls outlast the close by this much
  std::unique_ptr<SimMarket> market_;
  TestPane* pane_ = nullptr;
};

}  // namespace option_pane_test

using option_pane_test::OfferFrame;
using option_pane_test::OptionPaneTest;
using option_pane_test::TestPane;
