// The named price-level list over a real stock manager and the quote library's test market: the
// day's CDP levels with the current price among them, highest first, the locate button's
// tracking that a hand scroll ends, and the levels read again on a new day.
#include "miratholm/tick/child/CTickRSInfoWnd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "clientlibs/HalpProxy/HalpDBItem.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/TickChildKinds.h"

TEST(RSInfoItems, HighestFirstEqualPricesByTheGreaterText) {
  std::vector<CPriceLevelItem> items = {{100, "B"}, {120, "A"}, {100, "C"}, {90, "Z"}};
  CTickRSInfoWnd::SortItems(items);
  const char* order[] = {"A", "C", "B", "Z"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(CString(order[i]), items[static_cast<size_t>(i)].text);
}

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class RSInfoTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
    QuoteBar prev;
    prev.date = 20250307;
    prev.open = 10000, prev.high = 11000, prev.low = 9000, prev.close = 10000;
    prev.volume = 1000;
    src_.SetHistory(sym_, QUOTE_FREQ_DAY, {prev});
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("rsinfo", 900, 700));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
  }
  void Open(int height) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetSubchart(kTickKindRSInfo);
    CUIntArray kinds;
    kinds.Add(kTickKindRSInfo);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID("2330.TW", TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, height), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    ASSERT_NE(nullptr, Wnd());
    ASSERT_TRUE(Wnd()->m_hWnd);
  }
  CTickRSInfoWnd* Wnd() { return dynamic_cast<CTickRSInfoWnd*>(pane_->GetChild(kTickKindRSInfo)); }
  std::vector<long> Prices() {
    std::vector<long> out;
    for (const CPriceLevelItem& i : Wnd()->GetItems()) out.push_back(i.price);
    return out;
  }

  CHalpTestSource src_;
  int sym_ = 0;
  TestPane* pane_ = nullptr;
};

CString L(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

TEST_F(RSInfoTest, TheLevelsAndTheCurrentPriceHighestFirst) {
  ASSERT_NO_FATAL_FAILURE(Open(400));
  // CDP 100: AH 120, NH 110, NL 90, AL 80; the reference 100 before the first deal.
  EXPECT_EQ((std::vector<long>{12000, 11000, 10000, 9000, 8000}), Prices());
  EXPECT_EQ(L(40008), Wnd()->GetItems()[2].text);
  EXPECT_EQ(Wnd()->GetItemName(Wnd()->GetItems()[2]), L(40008));
  EXPECT_NE(Wnd()->GetItemName(Wnd()->GetItems()[0]), CString(""));
  // The first deal adds the deal's entry; the reference entry stays.
  src_.Deal(sym_, 9 * 3600, 10500, 3);
  Pump();
  EXPECT_EQ((std::vector<long>{12000, 11000, 10500, 10000, 9000, 8000}), Prices());
  Wnd()->Invalidate();
  Wnd()->UpdateWindow();
}

TEST_F(RSInfoTest, AHandScrollEndsTheTracking) {
  ASSERT_NO_FATAL_FAILURE(Open(60));
  EXPECT_TRUE(Wnd()->IsTracking());
  CGoxIconButton& locate = Wnd()->GetLocateButton();
  ASSERT_TRUE(locate.m_hWnd);
  EXPECT_TRUE(locate.SendMessage(BM_GETSTATE) & BST_PUSHED) << "the button shows the tracking";
  CString tip;
  ASSERT_TRUE(tip.LoadString(43670));
  EXPECT_EQ(std::string(tip), std::string(Wnd()->GetLocateTip()));
  Wnd()->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_FALSE(Wnd()->IsTracking());
  EXPECT_FALSE(locate.SendMessage(BM_GETSTATE) & BST_PUSHED);
  Wnd()->SendMessage(WM_COMMAND, MAKEWPARAM(CTickRSInfoWnd::kLocateId, BN_CLICKED), reinterpret_cast<LPARAM>(locate.m_hWnd));
  EXPECT_TRUE(Wnd()->IsTracking());
  EXPECT_TRUE(locate.SendMessage(BM_GETSTATE) & BST_PUSHED);
}

// A reload notice starts the tracking again only when it names the pane's symbol.
TEST_F(RSInfoTest, OnlyTheSymbolsOwnReloadStartsTheTrackingAgain) {
  ASSERT_NO_FATAL_FAILURE(Open(60));
  Wnd()->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  ASSERT_FALSE(Wnd()->IsTracking());
  struct Case {
    const char* symbol;
    bool tracking;
  };
  for (const Case& c : {Case{"9999.TW", false}, Case{"2330.tw", true}}) {
    char payload[64] = {};
    std::snprintf(payload, sizeof payload, "%s", c.symbol);
    Wnd()->OnHalpDataNotify(3, reinterpret_cast<LPARAM>(payload), TRUE);
    EXPECT_EQ(c.tracking, Wnd()->IsTracking() != FALSE) << c.symbol;
  }
}

// A new day or symbol table has the stock key read the levels again for the next load; the list
// on screen stays as it is until then.
TEST_F(RSInfoTest, ANewDayRereadsTheLevelsForTheNextLoad) {
  ASSERT_NO_FATAL_FAILURE(Open(400));
  CStockKey* key = Wnd()->GetStockKey();
  ASSERT_NE(nullptr, key);
  ASSERT_EQ(4, key->GetDBItemCount(HALP_DBITEM_CDP, ""));
  EXPECT_EQ(CString("AH"), key->GetDBItemStringArrayAt(HALP_DBITEM_CDP, 0, "")->GetAt(0));
  QuoteBar prev;
  prev.date = 20250307;
  prev.open = 20000, prev.high = 22000, prev.low = 18000, prev.close = 20000;
  prev.volume = 1000;
  src_.SetHistory(sym_, QUOTE_FREQ_DAY, {prev});
  Wnd()->OnHalpDataNotify(1, 0, FALSE);  // not the pane's own: nothing
  EXPECT_EQ(120.0, std::atof(key->GetDBItemStringArrayAt(HALP_DBITEM_CDP, 0, "")->GetAt(1).GetString()));
  Wnd()->OnHalpDataNotify(1, 0, TRUE);
  EXPECT_EQ(240.0, std::atof(key->GetDBItemStringArrayAt(HALP_DBITEM_CDP, 0, "")->GetAt(1).GetString()));
  EXPECT_EQ((std::vector<long>{12000, 11000, 10000, 9000, 8000}), Prices());
  Wnd()->RedrawNow();
  EXPECT_EQ(24000, Prices().front());
}

// Every tip request, narrow or wide and of any tool id, is answered by the window itself and
// leaves the request's text as it was; other notifications are not taken.
TEST_F(RSInfoTest, TipRequestsOfAnyIdEndAtTheWindow) {
  ASSERT_NO_FATAL_FAILURE(Open(400));
  struct Probe : CTickRSInfoWnd {
    BOOL Ask(NMHDR* nm, LRESULT* result) { return OnNotify(0, reinterpret_cast<LPARAM>(nm), result); }
  } probe;
  probe.SetOwnerPane(pane_);
  ASSERT_TRUE(probe.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), pane_, 7700));
  char kept[] = "kept";
  for (const UINT code : {static_cast<UINT>(TTN_NEEDTEXTA), static_cast<UINT>(TTN_NEEDTEXTW)})
    for (const UINT_PTR id : {UINT_PTR{0}, UINT_PTR{CTickRSInfoWnd::kLocateId}, UINT_PTR{0xFFFF}}) {
      NMTTDISPINFOA info = {};
      info.hdr.idFrom = id;
      info.hdr.code = code;
      info.lpszText = kept;
      LRESULT result = 0;
      EXPECT_TRUE(probe.Ask(&info.hdr, &result)) << code << " " << id;
      EXPECT_EQ(info.lpszText, kept);
    }
  NMHDR other = {};
  other.code = NM_CLICK;
  LRESULT result = 0;
  EXPECT_FALSE(probe.Ask(&other, &result));
  probe.DestroyWindow();
}
