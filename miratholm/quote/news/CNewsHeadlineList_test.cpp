// A window's filtered headline list and the ticker queue over the news cache of a simulated
// market: the filters, the announced headlines' places, the trimming, and the order in which
// the ticker hands headlines out.
#include "miratholm/quote/news/CNewsHeadlineList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/quote/news/CNewsTickerQueue.h"
#include "miratholm/quote/news/NewsTestMarket.h"

using namespace newstest;

namespace {

// Reads the titles back in list order, so a test can check content and order with one vector
// comparison.
std::vector<std::string> Titles(const CNewsHeadlineList& list) {
  std::vector<std::string> out;
  NEWS_HEADER h;
  for (int i = 0; i < list.GetCount(); ++i)
    if (list.GetHeader(i, &h)) out.emplace_back(h.szTitle);
  return out;
}

// Adds checks to those already set and clears none, because the old state is ORed in. An empty id
// list changes nothing, so an exact selection needs a freshly filled source list.
void CheckProviders(CNewsSourceList& src, const std::vector<std::string>& ids) {
  NEWS_PROVIDER p;
  for (int i = 0; i < src.GetProviderCount(); ++i)
    if (src.GetProvider(i, &p))
      for (const std::string& id : ids) src.SetProviderChecked(i, src.IsProviderChecked(i) || id == p.szID);
}

void CheckCategories(CNewsSourceList& src, const std::vector<std::string>& codes) {
  NEWS_CATEGORY c;
  for (int i = 0; i < src.GetCategoryCount(); ++i)
    if (src.GetCategory(i, &c))
      for (const std::string& code : codes) {
        // The stored code may be padded with blanks at its end; trimmed, it compares equal to a
        // plain "05".
        CString id(c.szID);
        id.TrimRight();
        src.SetCategoryChecked(i, src.IsCategoryChecked(i) || code == static_cast<LPCSTR>(id));
      }
}

using HeadlineListTest = NewsMarketTest;

// Each case builds its own source list and headline list, so checks and filter flags do not leak
// from one case into the next.
TEST_F(HeadlineListTest, TheFiltersChooseTheStoredHeadlinesNewestFirst) {
  struct Case {
    const char* what;
    bool byProvider, byCategory, bySymbol;
    std::vector<std::string> providers, categories, watched;
    int max;
    std::vector<std::string> titles;
  };
  // The expected titles follow the fixture's four headlines by date and time, latest first. "mon
  // one" and "two" share 20240603 09:30, and the one with the higher id comes first. Category "05"
  // therefore gives "mon one", "two", and provider CNA with category "01" gives "next day",
  // "open".
  const std::vector<Case> cases = {
      {"no filter", false, false, false, {}, {}, {}, -1, {"next day", "mon one", "two", "open"}},
      {"at most two", false, false, false, {}, {}, {}, 2, {"next day", "mon one"}},
      {"none asked for", false, false, false, {}, {}, {}, 0, {}},
      {"one provider", true, false, false, {"MON"}, {}, {}, -1, {"mon one"}},
      {"provider filter, none checked", true, false, false, {}, {}, {}, -1, {}},
      {"one category", false, true, false, {}, {"05"}, {}, -1, {"mon one", "two"}},
      {"category filter, none checked", false, true, false, {}, {}, {}, -1, {}},
      {"provider and category", true, true, false, {"CNA"}, {"01"}, {}, -1, {"next day", "open"}},
      {"watched symbol", false, false, true, {}, {}, {"2330.TW"}, -1, {"open"}},
  };
  for (const Case& c : cases) {
    CNewsSourceList src;
    // The checks are set by index, so the providers and categories must be filled in before
    // CheckProviders and CheckCategories run.
    ASSERT_TRUE(cage.FillSourceList(&src));
    src.SetFilterProvider(c.byProvider);
    src.SetFilterCategory(c.byCategory);
    src.SetFilterSymbol(c.bySymbol);
    CheckProviders(src, c.providers);
    CheckCategories(src, c.categories);
    CNewsHeadlineList list;
    list.SetCage(&cage);
    CStringArray codes, symbols;
    ASSERT_TRUE(list.GetCheckedCategoryCodes(&src, &codes));
    std::vector<CString> watched;
    for (const std::string& s : c.watched) watched.emplace_back(s.c_str());
    // Without watched symbols the array stays empty; these cases leave the symbol filter off and
    // still expect headlines.
    list.CollectSymbols(watched, &symbols);
    ASSERT_TRUE(list.Query(&src, &symbols, &codes, "", "", c.max)) << c.what;
    EXPECT_EQ(c.titles, Titles(list)) << c.what;
  }
  // This list was given no cage, so even a query without a filter reports FALSE.
  CNewsHeadlineList unbound;
  EXPECT_FALSE(unbound.Query(nullptr, nullptr, nullptr, "", "", -1));
}

TEST_F(HeadlineListTest, EntriesCarryTheirCodesStripesAndTexts) {
  CNewsHeadlineList list;
  list.SetCage(&cage);
  ASSERT_TRUE(list.Query(nullptr, nullptr, nullptr, "", "", -1));
  ASSERT_EQ(4, list.GetCount());
  // Entry 3 is the oldest headline, "open", the fixture's only one that names 2330.TW.
  EXPECT_EQ("2330.TW", std::string(list.GetItem(3)->m_strSymbols));
  EXPECT_EQ("01", std::string(list.GetItem(3)->m_strCategories));
  // Neighbours must differ in their stripe; which of the two values the first entry has is left
  // open.
  for (int i = 1; i < list.GetCount(); ++i) EXPECT_NE(list.GetItem(i)->m_bStripe, list.GetItem(i - 1)->m_bStripe);
  NEWS_HEADER h;
  ASSERT_TRUE(list.GetHeader(3, &h));
  EXPECT_EQ(nullptr, h.pCodes) << "a copy owns no buffer";
  EXPECT_EQ(3, list.FindHeader(&h));
  EXPECT_FALSE(list.GetHeader(4, &h));
  char* text = nullptr;
  int len = 0;
  ASSERT_TRUE(list.GetDetail(3, &text, &len));
  // The text is compared by the returned length, so the check does not rely on a terminating zero.
  EXPECT_EQ("body one", std::string(text, static_cast<size_t>(len)));
  delete[] text;
  EXPECT_FALSE(list.GetDetail(9, &text, &len));

  CNewsSourceList src;
  ASSERT_TRUE(cage.FillSourceList(&src));
  src.SetFilterDate(TRUE);
  // Of the fixture's dates, 20240603 three times and 20240604 once, the range from 20240604 to
  // 20240630 leaves just "next day".
  ASSERT_TRUE(list.Query(&src, nullptr, nullptr, "20240604", "20240630", -1));
  EXPECT_EQ(std::vector<std::string>{"next day"}, Titles(list));
  ASSERT_TRUE(list.Query(&src, nullptr, nullptr, "", "20240630", -1));
  EXPECT_EQ(4, list.GetCount()) << "an empty bound lets every date pass";
}

TEST_F(HeadlineListTest, AnnouncedHeadlinesTakeTheirPlaceAndTheListIsCutBack) {
  CNewsSourceList src;
  ASSERT_TRUE(cage.FillSourceList(&src));
  src.SetFilterProvider(TRUE);
  CheckProviders(src, {"CNA"});
  CNewsHeadlineList list;
  list.SetCage(&cage);
  // The provider filter drops "mon one", and the three CNA headlines fill the list exactly to its
  // limit of 3.
  ASSERT_TRUE(list.Query(&src, nullptr, nullptr, "", "", 3));
  ASSERT_EQ((std::vector<std::string>{"next day", "two", "open"}), Titles(list));

  std::vector<NEWS_NOTICE> notices;
  // The notice is copied because the record lives on the window procedure's stack and is gone when
  // the listener returns.
  Hub::Get().listener = [&](int kind, const void* data) {
    if (kind == HALPS_NEWSHEADLINE || kind == HALPS_NEWSHEADLINES) {
      NEWS_NOTICE n;
      std::memcpy(&n, data, sizeof n);
      notices.push_back(n);
    }
  };
  // 09:00 on 20240604 is later than "next day" at 08:00, so the headline goes to the head. That
  // makes four entries against a limit of 3, and "open" falls off.
  server.IssueNews(News(10, 20240604, 90000, "CNA", "01", "fresh"), "b");
  Pump();
  ASSERT_EQ(1u, notices.size());
  EXPECT_EQ(1, list.InsertNew(&notices[0], &src, nullptr, nullptr, "", "", 3));
  EXPECT_EQ((std::vector<std::string>{"fresh", "next day", "two"}), Titles(list)) << "the oldest dropped";
  EXPECT_NE(list.GetItem(0)->m_bStripe, list.GetItem(1)->m_bStripe);
  EXPECT_TRUE(list.IsSameNews(0, &notices[0]));
  EXPECT_EQ(0, list.InsertNew(&notices[0], &src, nullptr, nullptr, "", "", 3)) << "already listed";

  // The listener records this notice too, as it knows no filter; InsertNew has to turn the
  // headline away by its provider.
  server.IssueNews(News(11, 20240604, 91000, "MON", "05", "other provider"), "b");
  Pump();
  ASSERT_EQ(2u, notices.size());
  EXPECT_EQ(0, list.InsertNew(&notices[1], &src, nullptr, nullptr, "", "", 3));
  EXPECT_EQ(3, list.GetCount());

  list.RequestUpdate(nullptr);
  EXPECT_EQ(0, list.GetCount());
  // Cleared after the request and before the pump, so what is recorded next was delivered by this
  // pump.
  Hub::Get().forwarded.clear();
  Pump();
  EXPECT_FALSE(Hub::Get().forwarded.empty()) << "the quote library sends the started providers' news again";
}

// Replaces the fixture's four headlines with 25, one a minute: h1 at 09:01:00 up to h25 at 90000 +
// 2500 = 09:25:00.
class TickerQueueTest : public NewsMarketTest {
 protected:
  void AddHeadlines() override {
    for (int i = 1; i <= 25; ++i)
      market.AddNews(News(i, 20240603, 90000 + i * 100, "CNA", "01", ("h" + std::to_string(i)).c_str()), "b");
  }
};

// Follows one queue through its sources in turn: new headlines, a late arrival, the list's newest
// again, its own recent items and, after Reset, nothing.
TEST_F(TickerQueueTest, NewHeadlinesComeFirstAndTheNewestAreReplayed) {
  CNewsHeadlineList list;
  list.SetCage(&cage);
  ASSERT_TRUE(list.Query(nullptr, nullptr, nullptr, "", "", -1));
  ASSERT_EQ(25, list.GetCount());
  CNewsTickerQueue q;
  q.AddFrom(&list);
  // All 25 pass through the queue, oldest first, and each one beyond the tenth pushes out the
  // oldest, which leaves h25 to h16.
  EXPECT_EQ(10, q.GetPendingCount());
  EXPECT_EQ(10, q.GetRecentCount());
  EXPECT_STREQ("h25", q.GetLastHeader().szTitle);
  // The last header taken is now entry 0, so there is nothing in front of it to take.
  q.AddFrom(&list);
  EXPECT_EQ(10, q.GetPendingCount()) << "nothing newer";

  NEWS_TICKER_ITEM item;
  ASSERT_TRUE(q.GetNext(&item, &list));
  EXPECT_EQ("h25", std::string(item.title));
  EXPECT_EQ("092500", std::string(item.time));

  // One more headline arrives at the head of the list.
  Hub::Get().listener = [&](int kind, const void* data) {
    // The notice is used inside the callback, while the record it points to still exists.
    if (kind == HALPS_NEWSHEADLINE) list.InsertNew(static_cast<const NEWS_NOTICE*>(data), nullptr, nullptr, nullptr, "", "", -1);
  };
  server.IssueNews(News(30, 20240603, 140000, "CNA", "01", "late"), "b");
  Pump();
  ASSERT_EQ(26, list.GetCount());
  q.AddFrom(&list);
  ASSERT_TRUE(q.GetNext(&item, &list));
  EXPECT_EQ("late", std::string(item.title));

  // Drained: refilled from the list's ten newest, the newest first.
  while (q.GetPendingCount() > 0) ASSERT_TRUE(q.GetNext(&item, &list));
  // The refill takes the newest ten of the 26 entries, "late" and h25 to h17; one is handed out at
  // once and 9 remain.
  ASSERT_TRUE(q.GetNext(&item, &list));
  EXPECT_EQ("late", std::string(item.title));
  EXPECT_EQ(9, q.GetPendingCount());

  // No source: the recent items again, newest first; with nothing recent, none.
  while (q.GetPendingCount() > 0) ASSERT_TRUE(q.GetNext(&item, nullptr));
  ASSERT_TRUE(q.GetNext(&item, nullptr));
  EXPECT_EQ("late", std::string(item.title));
  q.Reset();
  // Reset empties the recent items as well, so without a list nothing is left to replay.
  EXPECT_FALSE(q.GetNext(&item, nullptr));
  EXPECT_FALSE(q.GetNext(nullptr, &list));

  CNewsHeadlineList three;
  three.SetCage(&cage);
  ASSERT_TRUE(three.Query(nullptr, nullptr, nullptr, "", "", 3));
  // A list shorter than ten refills with what it has: three entries, one handed out, two pending.
  ASSERT_TRUE(q.GetNext(&item, &three));
  EXPECT_EQ("late", std::string(item.title));
  EXPECT_EQ(2, q.GetPendingCount());
}

}  // namespace
