// The news cache over the quote library and the simulated quote server: what a set-up loads,
// the store's order, the notifications the server's headlines bring (damaged ones included),
// the snapshot and the texts.
#include "miratholm/quote/news/CNewsCage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "miratholm/quote/news/NewsTestMarket.h"
#include "platform/win32/codepage.h"

namespace {

using newstest::Hub;
using newstest::News;
using newstest::Pump;

std::vector<std::string> Keys(const CNewsCage& cage) {
  std::vector<std::string> out;
  for (int i = 0; i < cage.GetHeadlineCount(); ++i) out.emplace_back(cage.GetHeadline(i)->m_strKey.GetString());
  return out;
}

class NewsCageTest : public newstest::NewsMarketTest {
 protected:
  void AddSymbols() override {
    market.AddSymbol("2330.TW", "2330", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  }
  void AddHeadlines() override {
    market.AddNews(News(1, 20240603, 90000, "CNA", "01", "open"), "全文");
    market.AddNews(News(2, 20240603, 93000, "CNA", "01", "two", "2330.TW"), "body two");
    market.AddNews(News(3, 20240603, 93000, "MON", "05", "mon one"), "body three");
    market.AddNews(News(4, 20240604, 80000, "CNA", "05", "next day"), "body four");
  }
  void SetUp() override {
    CNewsCage::SetEditionIdentity("ED");
    NewsMarketTest::SetUp();
    // What the set-up's loading brought counts for none of the tests.
    Hub::Get().forwarded.clear();
  }
};

TEST_F(NewsCageTest, ASetUpLoadsEveryProvidersDaysAndHeadlinesNewestFirst) {
  ASSERT_EQ(2, cage.GetProviderCount());
  NEWS_PROVIDER rec;
  ASSERT_TRUE(cage.GetProviderRecord(1, &rec));
  EXPECT_STREQ("MON", rec.szID);
  ASSERT_EQ(2, cage.GetCategoryCount());
  CgoxNewsProviderInfo* cna = cage.FindProvider("CNA");
  ASSERT_NE(nullptr, cna);
  ASSERT_EQ(2, cna->GetSymbolInfoCount());
  EXPECT_EQ(1, cna->FindSymbolInfo("20240604"));
  EXPECT_NE(nullptr, cna->GetSymbolHandle(1));
  EXPECT_EQ(nullptr, cage.FindProvider("cna")) << "ids compare exactly";

  // Time, then provider code, then serial, each descending; stripes alternate.
  EXPECT_EQ(Keys(cage), (std::vector<std::string>{"CNA,20240604,1", "MON,20240603,1", "CNA,20240603,2",
                                                   "CNA,20240603,1"}));
  // Each new item takes the other stripe of its neighbour (the one after it, else the last).
  std::vector<int> stripes;
  for (int i = 0; i < cage.GetHeadlineCount(); ++i) stripes.push_back(cage.GetHeadline(i)->m_bStripe);
  EXPECT_EQ(stripes, (std::vector<int>{1, 1, 0, 1}));
  const CNewsHeadlineItem* two = cage.GetHeadline(2);
  EXPECT_STREQ("two", two->m_header.szTitle);
  ASSERT_EQ(2, two->m_header.nCodes) << "the store's item keeps the related codes";
  EXPECT_EQ(0, std::strncmp("2330.TW ", two->m_header.pCodes, 8));
  EXPECT_EQ(ParseNewsTime("20240603", "093000"), two->m_tTime);

  // A window's copy holds no buffers.
  CNewsHeadlineItem copy(*two);
  EXPECT_EQ(nullptr, copy.m_header.pCodes);
  EXPECT_EQ(2, copy.m_header.nCodes);

  EXPECT_EQ(2, cage.FindHeadline("CNA", "20240603", 2));
  EXPECT_EQ(-1, cage.FindHeadline("CNA", "20240603", 9));
  EXPECT_EQ(-1, cage.FindHeadline("CNA", "20240602", 1));
  CString day;
  ASSERT_TRUE(cage.GetLastNewsDay(&day));
  EXPECT_STREQ("20240604", day);
  ASSERT_TRUE(cage.GetFirstNewsDay(&day));
  EXPECT_STREQ("20240603", day);

  char* text = nullptr;
  int len = 0;
  ASSERT_TRUE(cage.GetNewsDetail(&cage.GetHeadline(3)->m_header, &text, &len));
  EXPECT_STREQ(ACP("全文"), text);
  delete[] text;
  NEWS_HEADER unknown = cage.GetHeadline(3)->m_header;
  std::strcpy(unknown.szDate, "20240605");
  EXPECT_FALSE(cage.GetNewsDetail(&unknown, &text, &len));
  EXPECT_FALSE(cage.GetNewsDetail(nullptr, &text, &len));

  // The snapshot (no login: every provider), with fresh marks and switches.
  CNewsSourceList* list = new CNewsSourceList;
  list->SetFilterDate(TRUE);
  ASSERT_TRUE(cage.FillSourceList(list));
  EXPECT_EQ(2, list->GetProviderCount());
  EXPECT_EQ(2, list->GetCategoryCount());
  EXPECT_FALSE(list->GetFilterDate());
  list->SetProviderChecked(1, TRUE);
  list->SetProviderChecked(7, TRUE);
  EXPECT_TRUE(list->IsProviderChecked(1));
  EXPECT_FALSE(list->IsProviderChecked(7));
  NEWS_CATEGORY cat;
  EXPECT_FALSE(list->GetCategory(2, &cat));
  list->Release();
  EXPECT_FALSE(cage.FillSourceList(nullptr));
}

TEST_F(NewsCageTest, TheServersHeadlinesReachTheStoreThroughTheNotifications) {
  // A new headline of a known day, a new day, a new provider with a new category.
  server.IssueNews(News(10, 20240604, 90000, "CNA", "05", "cna two"), "b");
  Pump();
  EXPECT_EQ(Hub::Get().forwarded, std::vector<int>{HALPS_NEWSHEADLINE});
  EXPECT_EQ("CNA,20240604,2", Keys(cage).front());
  server.IssueNews(News(11, 20240605, 90000, "CNA", "05", "new day"), "b");
  server.IssueNews(News(12, 20240605, 91000, "CNA", "05", "new day two"), "b");
  Pump();
  // The directory's later day comes first: the cage reads its providers anew.
  EXPECT_EQ(Hub::Get().forwarded,
            (std::vector<int>{HALPS_NEWSHEADLINE, HALPS_NEWSDIRECTORY, HALPS_NEWSPROVIDER, HALPS_NEWSHEADLINES}));
  EXPECT_EQ(3, cage.FindProvider("CNA")->GetSymbolInfoCount());
  EXPECT_EQ("CNA,20240605,2", Keys(cage).front());
  EXPECT_EQ(7, cage.GetHeadlineCount());
  server.IssueNews(News(13, 20240605, 92000, "ABC", "09", "abc"), "b");
  Pump();
  EXPECT_EQ(3, cage.GetProviderCount()) << "a new provider reloads them all";
  EXPECT_EQ(3, cage.GetCategoryCount());
  EXPECT_EQ(8, cage.GetHeadlineCount());
  EXPECT_EQ("ABC,20240605,1", Keys(cage).front());
  char* text = nullptr;
  int len = 0;
  ASSERT_TRUE(cage.GetNewsDetail(&cage.GetHeadline(0)->m_header, &text, &len));
  EXPECT_STREQ("b", text);
  delete[] text;

  // Damaged records: an empty title, a date that is no date, a code too long, a time of day that
  // is none (kept at midnight, as the day's first).
  const int before = cage.GetHeadlineCount();
  server.IssueNews(News(20, 20240605, 93000, "CNA", "05", ""), "b");
  server.IssueNews(News(21, 20241341, 93000, "CNA", "05", "no date"), "b");
  server.IssueNews(News(22, 20240605, 93000, "TOOLONG", "05", "long code"), "b");
  server.IssueNews(News(23, 20240605, 256199, "CNA", "05", "no time"), "b");
  Pump();
  EXPECT_EQ(before + 1, cage.GetHeadlineCount());
  EXPECT_EQ(3, cage.GetProviderCount());
  const int at = cage.FindHeadline("CNA", "20240605", 4);
  ASSERT_GE(at, 0);
  EXPECT_EQ(ParseNewsTime("20240605", nullptr), cage.GetHeadline(at)->m_tTime);
  EXPECT_EQ(-1, cage.FindHeadline("CNA", "20240605", 3)) << "the empty title is dropped";

  // Dropping one provider's headlines, then all.
  cage.RemoveProviderHeadlines("ABC");
  EXPECT_EQ(before, cage.GetHeadlineCount());
  cage.ClearHeadlines();
  EXPECT_EQ(0, cage.GetHeadlineCount());
}

TEST_F(NewsCageTest, NotificationsWithoutDataOrOfOtherKindsChangeNothing) {
  NEWS_NOTICE far;
  std::memset(&far, 0, sizeof far);
  std::strcpy(far.szID, "CNA");
  std::strcpy(far.szDay, "20240603");
  far.nFirst = 30000;
  far.nCount = 2000000000;  // past every serial there can be
  NEWS_NOTICE unknownDay = far;
  std::strcpy(unknownDay.szDay, "20230101");
  unknownDay.nFirst = 1;
  unknownDay.nCount = 1;
  struct Case {
    int kind;
    const void* data;
    BOOL result;
  } cases[] = {
      {HALPS_NEWSPROVIDER, nullptr, FALSE}, {HALPS_NEWSHEADLINE, nullptr, FALSE}, {HALPS_NEWSHEADLINES, nullptr, FALSE},
      {HALPS_STATUS, "CNA", FALSE},         {24, &far, FALSE},                    {HALPS_NEWSHEADLINE, &unknownDay, TRUE},
      {HALPS_NEWSPROVIDER, "CN", TRUE},     {HALPS_NEWSPROVIDERS, "MON", TRUE},   {HALPS_NEWSCATEGORIES, nullptr, TRUE},
      {HALPS_NEWSHEADLINES, &far, TRUE},
  };
  const std::vector<std::string> keys = Keys(cage);
  for (const Case& c : cases) {
    EXPECT_EQ(c.result, cage.OnNotify(c.kind, c.data)) << c.kind;
    EXPECT_EQ(keys, Keys(cage)) << c.kind;
    EXPECT_EQ(2, cage.GetProviderCount()) << c.kind;
  }
  EXPECT_EQ(32767, cage.FindProvider("CNA")->GetSymbolInfo(0)->nSerial) << "raised to the last serial asked for";
}

TEST_F(NewsCageTest, WindowsCountTheirWishForAProvidersNews) {
  CgoxNewsProviderInfo* mon = cage.FindProvider("MON");
  ASSERT_NE(nullptr, mon);
  cage.AddNews("MON");
  cage.AddNews(nullptr);
  EXPECT_EQ(2, mon->GetRefCount());
  EXPECT_EQ(1, cage.FindProvider("CNA")->GetRefCount());
  cage.RemoveNews("");
  cage.RemoveNews("MON");
  cage.RemoveNews("MON");
  EXPECT_EQ(0, mon->GetRefCount());
  cage.AddNews("XYZ");  // no such provider
  // A reload of one provider keeps the other provider objects.
  cage.AddNews("CNA");
  cage.ReloadProviders("MON");
  EXPECT_EQ(1, cage.FindProvider("CNA")->GetRefCount());
  EXPECT_EQ(4, cage.GetHeadlineCount());
}

TEST(ParseNewsTime, DatesAndTimesOfHeadlines) {
  struct tm lt;
  std::memset(&lt, 0, sizeof lt);
  lt.tm_year = 124;
  lt.tm_mon = 5;
  lt.tm_mday = 3;
  lt.tm_isdst = -1;
  const time_t midnight = mktime(&lt);
  struct Case {
    const char* date;
    const char* time;
    time_t want;
  } cases[] = {
      {"20240603", "093015", midnight + 9 * 3600 + 30 * 60 + 15},
      {"20240603", nullptr, midnight},
      {"20240603", "0930", midnight},
      {"20240603", "09x015", midnight},
      {nullptr, "093015", 0},
      {"2024063", "093015", 0},
      {"00000603", "093015", 0},
      {"20240003", "093015", 0},
      {"20240600", "093015", 0},
      {"2024O603", "093015", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, ParseNewsTime(c.date, c.time)) << (c.date ? c.date : "null");
}

}  // namespace
