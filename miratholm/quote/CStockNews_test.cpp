// The news accessor over the quote library's test market: opening, reloading on its own
// notification, finding and comparing headlines, and the text of one.
#include "miratholm/quote/CStockNews.h"

#include <gtest/gtest.h>

#include <cstring>

#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/StockMgrTestRig.h"

namespace {

// The date is fixed at 20240603, the same day as the key the tests open with, so an item shows up
// for its symbol without further setup.
QuoteNews News(int id, int time, const char* provider, const char* title, const char* symbols) {
  QuoteNews n;
  n.id = id;
  n.date = 20240603;
  n.time = time;
  n.provider = provider;
  n.title = title;
  n.symbols = symbols;
  return n;
}

StockNewsNotify Notify(const char* symbol, const char* key, int kind, int serial) {
  // Zeroing the struct and copying at most size minus one characters leaves both texts terminated,
  // even when an argument is too long for its array.
  StockNewsNotify n{};
  std::strncpy(n.symbol, symbol, sizeof n.symbol - 1);
  std::strncpy(n.key, key, sizeof n.key - 1);
  n.kind = kind;
  n.serial = static_cast<int16_t>(serial);
  return n;
}

// Both headlines belong to one symbol and day. The accessor lists the later one first, so "second"
// is at index 0 and "first" at index 1; the tests rely on that order.
class StockNewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.ok);
    rig.src.AddNews(News(1, 90000, "CNA", "first", "2330.TW"), "text one");
    rig.src.AddNews(News(2, 91000, "CNA", "second", "2330.TW"), "text two");
  }
  stockmgr_test::Rig rig;
};

TEST_F(StockNewsTest, ManagerHandsOutOpenedAccessorsOnly) {
  // A non-null start value lets the null check below prove that the failed call itself cleared the
  // pointer.
  CStockNews* news = reinterpret_cast<CStockNews*>(1);
  EXPECT_FALSE(rig.mgr->CreateStockNews("2330.TW", "20240603", 1, nullptr));
  EXPECT_FALSE(rig.mgr->CreateStockNews("9999.TW", "20240603", 1, &news));
  EXPECT_EQ(nullptr, news);
  ASSERT_TRUE(rig.mgr->CreateStockNews("2330.TW", "20240603", 1, &news));
  ASSERT_NE(nullptr, news);
  EXPECT_EQ(2, news->GetCount());
  EXPECT_EQ(1, news->GetKind());
  // The caller owns the accessor it was handed and deletes it.
  delete news;

  CStockNews closed;
  // Each row spoils one argument: kind 0, an empty or null symbol, an empty key, a key that is no
  // date. A refused Open must leave nothing behind that Reload could use.
  struct Case {
    const char* symbol;
    const char* key;
    int kind;
  } bad[] = {{"2330.TW", "20240603", 0}, {"", "20240603", 1}, {nullptr, "20240603", 1}, {"2330.TW", "", 1},
             {"2330.TW", "junk", 1}};
  for (const Case& c : bad) {
    EXPECT_FALSE(closed.Open(c.symbol, c.key, c.kind));
    EXPECT_EQ(0, closed.GetKind());
    EXPECT_EQ(0, closed.GetCount());
    EXPECT_FALSE(closed.Reload());
  }
}

TEST_F(StockNewsTest, HeadlinesAreFoundComparedAndReloadedOnTheirOwnNotification) {
  CStockNews news, same, other;
  ASSERT_TRUE(news.Open("2330.TW", "20240603", 1));
  ASSERT_TRUE(same.Open("2330.TW", "20240603", 1));
  EXPECT_TRUE(news.Equals(same));

  StockNewsHeadline rec;
  // With two headlines, index 2 is the first one out of range. Index 0 exists, so the next call
  // fails only because of its null target.
  EXPECT_FALSE(news.GetHeadline(2, &rec));
  EXPECT_FALSE(news.GetHeadline(0, nullptr));
  ASSERT_TRUE(news.GetHeadline(0, &rec));
  EXPECT_STREQ("second", rec.title);
  EXPECT_EQ(0, news.FindHeadline(&rec));
  EXPECT_EQ(-1, news.FindHeadline(nullptr));
  // A headline is found only when all six fields agree, so changing a single one must give -1. The
  // unary plus turns each lambda into a plain function pointer, which gives the list one element
  // type.
  for (auto change : {+[](StockNewsHeadline& r) { r.serial++; }, +[](StockNewsHeadline& r) { r.time[0] = '1'; },
                      +[](StockNewsHeadline& r) { r.title[0] = 'S'; }, +[](StockNewsHeadline& r) { r.provider[0] = 'X'; },
                      +[](StockNewsHeadline& r) { r.date[7] = '4'; }, +[](StockNewsHeadline& r) { r.symbol[0] = '3'; }}) {
    StockNewsHeadline changed = rec;
    change(changed);
    EXPECT_EQ(-1, news.FindHeadline(&changed));
  }

  // A new headline reaches the accessor only through a notification for its symbol, key and kind.
  rig.src.AddNews(News(3, 92000, "CNA", "third", "2330.TW"), "text three");
  // The first three each differ from the matching notification in one field only, so each refusal
  // can be traced to that field.
  StockNewsNotify wrongKind = Notify("2330.TW", "20240603", 2, 3), wrongKey = Notify("2330.TW", "20240604", 1, 3),
                  wrongSymbol = Notify("2317.TW", "20240603", 1, 3), mine = Notify("2330.TW", "20240603", 1, 3);
  EXPECT_FALSE(news.OnNewsNotify(&wrongKind));
  EXPECT_FALSE(news.OnNewsNotify(&wrongKey));
  EXPECT_FALSE(news.OnNewsNotify(&wrongSymbol));
  EXPECT_FALSE(news.OnNewsNotify(nullptr));
  EXPECT_EQ(2, news.GetCount());
  EXPECT_TRUE(news.OnNewsNotify(&mine));
  // The new headline goes to the front: "third" is now index 0, and "second", still held in rec,
  // moves from 0 to 1.
  ASSERT_EQ(3, news.GetCount());
  EXPECT_TRUE(news.MatchesNotify(0, &mine));
  EXPECT_FALSE(news.MatchesNotify(1, &mine));
  // Three headlines end at index 2, so 3 is refused before anything can match.
  EXPECT_FALSE(news.MatchesNotify(3, &mine));
  EXPECT_FALSE(news.MatchesNotify(0, &wrongKind));
  // The other accessor got no notification and still holds two headlines; the two are equal again
  // only after its own Reload.
  EXPECT_FALSE(news.Equals(same));
  EXPECT_EQ(1, news.FindHeadline(&rec));

  // As many headlines, but others, at the same places.
  rig.src.AddNews(News(4, 80000, "CNA", "fourth", "2317.TW"), "");
  rig.src.AddNews(News(5, 80000, "CNA", "fifth", "2317.TW"), "");
  rig.src.AddNews(News(6, 80000, "CNA", "sixth", "2317.TW"), "");
  ASSERT_TRUE(other.Open("2317.TW", "20240603", 1));
  // Equal counts matter here: with three headlines on both sides, only comparing their contents
  // can tell the lists apart.
  ASSERT_EQ(3, other.GetCount());
  EXPECT_FALSE(news.Equals(other));
  ASSERT_TRUE(same.Reload());
  EXPECT_TRUE(news.Equals(same));
}

TEST_F(StockNewsTest, DetailOfAHeadlineAndClosing) {
  CStockNews news;
  ASSERT_TRUE(news.Open("2330.TW", "20240603", 1));
  char* text = nullptr;
  int len = 0;
  // Index 1 is the older headline, hence "text one". The length of 8 leaves out the terminator,
  // and the caller frees the buffer with delete[].
  ASSERT_TRUE(news.RequestDetail(1, &text, &len));
  EXPECT_STREQ("text one", text);
  EXPECT_EQ(8, len);
  delete[] text;
  EXPECT_FALSE(news.RequestDetail(2, &text, &len));
  EXPECT_FALSE(news.RequestDetail(-1, &text, &len));

  // Closing drops the symbol, key and kind along with the headlines, so a later Reload has nothing
  // to ask for and fails.
  news.ClearAndClose();
  EXPECT_EQ(0, news.GetCount());
  EXPECT_EQ(0, news.GetKind());
  EXPECT_FALSE(news.RequestDetail(0, &text, &len));
  EXPECT_FALSE(news.Reload());
}

}  // namespace
