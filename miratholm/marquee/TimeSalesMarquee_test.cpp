// The time-and-sales marquee: alerts of the pane's symbols become display entries (time, price,
// change, to the precision of the price's tick), one per symbol and at most 400, the strip takes
// them in turn (the kept ones again when nothing is new) and shows a placeholder that cannot be
// clicked while there is none.
#include "miratholm/marquee/TimeSalesMarquee.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/marquee/TimeSalesAlertHub.h"
#include "miratholm/marquee/MarqueeTestUtil.h"
#include "miratholm/marquee/SpreadRules.h"
#include "platform/user/user_testutil.h"

namespace {

// Every symbol is a stock with two decimals, named after its code.
class StockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int field, const CString& symbol, const CString&, CString& out) override {
    if (field != 2) return 0;
    out = "N" + symbol;
    return 1;
  }
  int LookUpSymbolGetInt(int field, const CString&, const CString&, int* out) override {
    if (field == 110) *out = 1;
    else if (field == 111) *out = 0;
    else if (field == 1005) *out = 2;
    else if (field == 1006 && rule != 0) *out = rule;
    else return 0;
    return 1;
  }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& s) override {
    *out = s;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return withTable ? &table : nullptr; }
  int rule = 0;  // the price-step rule of every symbol (1006); 0 none
  CSymbolTableMgr table;
  bool withTable = true;
};

// The pane's list: any symbol but "9999.TW", keyed by its number.
class List : public IAlertSymbolList {
 public:
  BOOL FindSymbol(const CString& s, int* key) override {
    if (s == "9999.TW") return FALSE;
    *key = std::atoi(s);
    names[*key] = s;
    return TRUE;
  }
  CString GetSymbolOfKey(int key) override { return names.count(key) ? names[key] : CString(); }
  std::map<int, CString> names;
};

CAlertTSEvent Event(const char* code, int price, int reference, int time = 34215) {
  CAlertTSEvent e;
  std::strncpy(e.code, code, sizeof e.code - 1);
  e.price = price;
  e.reference = reference;
  e.time = time;
  e.limitUp = 63800;
  e.limitDown = 52200;
  return e;
}

class TimeSalesTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    g_pStockMgr = &mgr_;
  }
  void TearDown() override {
    g_pStockMgr = nullptr;
    UserTest::TearDown();
  }
  StockMgr mgr_;
  List list_;
};

TEST_F(TimeSalesTest, AlertsBecomeEntriesWithTimePriceAndChange) {
  const struct {
    int price, reference, time;
    const char *timeText, *priceText, *changeText;
  } cases[] = {
      {58550, 58000, 34215, "09:30:15", "585.50", "5.50"},
      {57500, 58000, 0, "", "575.00", "-5.00"},
      {58550, INT_MIN, 34215, "09:30:15", "585.50", "--"},  // no reference: no change
      {0, 58000, 34215, "09:30:15", "", ""},                // no price: neither
  };
  for (const auto& c : cases) {
    list_.names[2330] = "2330.TW";
    const CAlertTickerEntry e = CAlertTickerQueue::BuildEntry(2330, Event("2330", c.price, c.reference, c.time), &list_);
    EXPECT_EQ(std::string((LPCSTR)e.timeText), c.timeText) << c.price;
    EXPECT_EQ(std::string((LPCSTR)e.priceText), c.priceText) << c.price;
    EXPECT_EQ(std::string((LPCSTR)e.changeText), c.changeText) << c.price;
    EXPECT_EQ(std::string((LPCSTR)e.name), "N2330.TW");
  }
  // A price at the limit is drawn as such even without a change.
  CTimeSalesMarqueeItem item;
  item.SetPrice(63800);
  item.SetLimitUp(63800);
  item.SetChange(0);
  EXPECT_EQ(item.GetState(), 4);
  item.SetPrice(57000);
  item.SetChange(-1000);
  EXPECT_EQ(item.GetState(), 3);
}

TEST_F(TimeSalesTest, PricesShowThePrecisionOfTheirTickUnderTheSymbolsRule) {
  CHalpTestSource src;  // its ladder is rule 1: 0.05 below 50.00, 1.00 from 500.00 to 1000.00
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
  EXPECT_TRUE(HalpSetDataSource(&src));
  GetSpreadRuleTable()->Reset();
  mgr_.rule = 1;
  list_.names[2330] = "2330.TW";
  const struct {
    int price, reference;
    const char *priceText, *changeText;
  } cases[] = {{58500, 58000, "585", "5"}, {4550, 4500, "45.50", "0.50"}};
  for (const auto& c : cases) {
    const CAlertTickerEntry e = CAlertTickerQueue::BuildEntry(2330, Event("2330", c.price, c.reference), &list_);
    EXPECT_EQ(std::string((LPCSTR)e.priceText), c.priceText) << c.price;
    EXPECT_EQ(std::string((LPCSTR)e.changeText), c.changeText) << c.price;
  }
  mgr_.rule = 0;
  HalpFini();
  GetSpreadRuleTable()->Reset();
}

TEST_F(TimeSalesTest, OneEntryPerSymbolAtMostTheCapacityAndTheKeptOnesComeRoundAgain) {
  CTimeSalesMarqueeWnd m(&list_);
  m.ApplySettings(3);
  m.OnAlertTSEvent(nullptr);
  const CAlertTSEvent unknown = Event("9999", 100, 100);
  m.OnAlertTSEvent(&unknown);  // not in the pane's list
  const CAlertTSEvent first = Event("2330   ", 58000, 58000), second = Event("2330", 58550, 58000);
  m.OnAlertTSEvent(&first);
  m.OnAlertTSEvent(&second);
  // Without the symbol table an alert cannot be placed: it is dropped.
  mgr_.withTable = false;
  const CAlertTSEvent unplaced = Event("2317", 10450, 10450);
  m.OnAlertTSEvent(&unplaced);
  mgr_.withTable = true;
  m.WithQueue([](CAlertTickerQueue& q) {
    ASSERT_EQ(q.GetQueuedCount(), 1);
    EXPECT_EQ(std::string((LPCSTR)q.GetQueue().front().symbol), "2330.TW");  // blanks gone, TW added
    EXPECT_EQ(std::string((LPCSTR)q.GetQueue().front().priceText), "585.50");
  });
  for (int i = 1; i <= 400; ++i) {
    const CAlertTSEvent e = Event(std::to_string(10000 + i).c_str(), 1000, 1000);
    m.OnAlertTSEvent(&e);
  }
  m.WithQueue([](CAlertTickerQueue& q) {
    EXPECT_EQ(q.GetQueuedCount(), 400);
    EXPECT_EQ(q.GetKeptCount(), 400);
    EXPECT_EQ(std::string((LPCSTR)q.GetQueue().back().symbol), "10001.TW");  // 2330 went first
    // Nothing queued, three kept: one handed out, two queued again.
    q.ClearQueue();
    q.ClearKept();
  });
  for (const char* code : {"1101", "1102", "1103"}) {
    const CAlertTSEvent e = Event(code, 1000, 1000);
    m.OnAlertTSEvent(&e);
  }
  m.WithQueue([](CAlertTickerQueue& q) {
    q.ClearQueue();
    CTimeSalesMarqueeItem item;
    CTimeSalesMarqueeItem* items[1] = {&item};
    ASSERT_TRUE(q.FillItems(items, 1));
    EXPECT_EQ(std::string((LPCSTR)item.GetSymbol()), "1103.TW");
    EXPECT_EQ(q.GetQueuedCount(), 2);
  });
  // The symbols of both lists, each once; one inside another already listed is left out.
  CString text;
  EXPECT_EQ(m.GetQueueText(&text), 3);
  EXPECT_EQ(std::string((LPCSTR)text), "1102.TW,1101.TW,1103.TW");
  const CAlertTSEvent long1 = Event("2330", 1, 1), short1 = Event("330", 1, 1);
  m.WithQueue([&](CAlertTickerQueue& q) {
    q.ClearQueue();
    q.ClearKept();
    q.Add(2330, &long1);
    list_.names[330] = "330.TW";
    q.Add(330, &short1);
    q.ClearQueue();
    CString t;
    EXPECT_EQ(q.GetText(t), 2);  // 330.TW first, then 2330.TW: both
    q.ClearKept();
    q.Add(330, &short1);
    q.Add(2330, &long1);
    CString u;
    EXPECT_EQ(q.GetText(u), 1);  // 2330.TW first: 330.TW is inside it
  });
}

TEST_F(TimeSalesTest, TheStripShowsTheNewestAlertOrAPlaceholderThatCannotBeClicked) {
  HWND parent = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 600, 100});
  std::unique_ptr<CFontRef> font(CFontMgr2::CreateFontRef("Arial", 12, FALSE));
  CTimeSalesMarqueeWnd m(&list_);
  m.SetFonts(font.get(), font.get());
  ASSERT_TRUE(m.Create(CWnd::FromHandle(parent), 9031));
  m.MoveWindow(0, 0, 500, 24);
  m.ApplySettings(3);
  m.SetRunning(1);
  m.SendMessage(WM_TIMER, 1, 0);
  ASSERT_TRUE(m.IsLoaded());
  auto* placeholder = dynamic_cast<CTimeSalesMarqueeItem*>(m.GetItems(0).at(0));
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(placeholder->GetKey(), -1);
  EXPECT_EQ(placeholder->HitTest(placeholder->m_rect.left + 1, 1), 0);
  const CAlertTSEvent e = Event("2330", 58550, 58000);
  m.OnAlertTSEvent(&e);
  m.Refresh();
  ASSERT_EQ(m.GetItems(0).size(), 2u);
  auto* alert = dynamic_cast<CTimeSalesMarqueeItem*>(m.GetItems(0)[1]);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(std::string((LPCSTR)alert->GetSymbol()), "2330.TW");
  EXPECT_EQ(std::string((LPCSTR)alert->GetPriceText()), "585.50");
  EXPECT_EQ(alert->GetState(), 2);
  EXPECT_EQ(std::string((LPCSTR)alert->GetToolTipText(1)), "N2330.TW 585.50");
  // A right click on the alert's name opens the alert's menu with the strip held still; on the
  // placeholder's name or the empty background the pane's menu.
  std::vector<std::string> menus;
  m.SetAlertMenuHandler([&](CWnd*, int, int, const CString& symbol, int key) {
    menus.push_back("alert " + std::string((LPCSTR)symbol) + " " + std::to_string(key) + " busy " +
                    std::to_string(m.IsBusy()));
  });
  m.SetMenuHandler([&](CWnd*, int, int) { menus.push_back("pane"); });
  m.SetScrollPos(0);
  const int y = 8;
  const int onAlert = placeholder->GetWidth() + alert->m_rect.left + 1;
  ASSERT_EQ(m.HitTest(onAlert, y), 11);
  for (const int x : {onAlert, placeholder->m_rect.left + 1, 2}) {
    CPoint screen(x, y);
    m.ClientToScreen(&screen);
    m.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m.m_hWnd), MAKELPARAM(screen.x, screen.y));
  }
  EXPECT_EQ(menus, (std::vector<std::string>{"alert 2330.TW 2330 busy 1", "pane", "pane"}));
  EXPECT_EQ(m.IsBusy(), 0);
  m.DestroyWindow();
}

// A big-trade alert of the quote server as the library passes it on (message event 3).
std::string AlertRecord(short exch, const char* code, int price, int reference, int time) {
  HalpAlertTSRecord r{};
  r.nExchID = exch;
  std::memset(r.szCode, ' ', sizeof r.szCode);
  std::memcpy(r.szCode, code, std::strlen(code));
  r.nReference = reference;
  r.nPrice = price;
  r.nAltPrice = INT_MIN;
  r.nLimitUp = 63800;
  r.nLimitDown = 52200;
  r.nTime = time;
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

TEST_F(TimeSalesTest, TheViewHearsTheQuoteLibrarysAlertsFromCreationToDestruction) {
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  HWND parent = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 600, 100});
  std::unique_ptr<CFontRef> font(CFontMgr2::CreateFontRef("Arial", 12, FALSE));
  CTimeSalesAlertHub& registry = CTimeSalesAlertHub::Instance();
  {
    CTimeSalesMarqueeWnd m(&list_);
    m.SetFonts(font.get(), font.get());
    ASSERT_TRUE(m.CreateView(CWnd::FromHandle(parent)));
    EXPECT_EQ(registry.GetListenerCount(), 1);
    EXPECT_TRUE(registry.IsSubscribed());
    m.ApplySettings(0);
    m.PlaceView(CRect(0, 0, 500, 24));
    // A record of another size is no alert; the library's thread keeps the order of the two.
    src.Message(3, AlertRecord(QUOTE_EXCH_TSE, "1101", 4000, 4000, 34215).substr(1));
    src.Message(3, AlertRecord(QUOTE_EXCH_TSE, "2330", 58550, 58000, 34215));
    auto shown = [&] {
      for (CMarqueeItem* item : m.GetItems(0))
        if (auto* a = dynamic_cast<CTimeSalesMarqueeItem*>(item); a && a->GetSymbol() == "2330.TW") return true;
      return false;
    };
    ASSERT_TRUE(PumpUntil(shown));
    CString text;
    m.GetQueueText(&text);
    EXPECT_EQ(text.Find("1101"), -1);
    m.DestroyView();
    EXPECT_EQ(registry.GetListenerCount(), 0);
    EXPECT_FALSE(registry.IsSubscribed());
    // A view made and dropped without DestroyView is never heard again either.
    CTimeSalesMarqueeWnd other(&list_);
    ASSERT_TRUE(other.CreateView(CWnd::FromHandle(parent)));
    EXPECT_EQ(registry.GetListenerCount(), 1);
    other.DestroyWindow();
  }
  EXPECT_EQ(registry.GetListenerCount(), 0);
  // Taking away a listener that was never added leaves the others heard; with none left it
  // still ends the subscription, and a null listener is ignored.
  struct Quiet : ITSAlertListener {
    void OnTSAlert(const void*) override {}
  } heard, stranger;
  registry.AddListener(&heard);
  ASSERT_TRUE(registry.IsSubscribed());
  registry.RemoveListener(&stranger);
  registry.RemoveListener(nullptr);
  EXPECT_EQ(registry.GetListenerCount(), 1);
  EXPECT_TRUE(registry.IsSubscribed());
  registry.RemoveListener(&heard);
  registry.RemoveListener(&stranger);
  EXPECT_EQ(registry.GetListenerCount(), 0);
  EXPECT_FALSE(registry.IsSubscribed());
  HalpFini();
}

}  // namespace
