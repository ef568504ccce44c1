// A symbol's news over the test market: which headlines a handle sees, their records, their
// texts, and the handles' life.
#include "clientlibs/HalpProxy/HalpNews.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "platform/win32/codepage.h"

namespace {

// Dates and times are plain numbers, so a morning time has no leading zero: 90000 is 09:00:00 and
// comes back from the library as "090000". Each headline gets category "01" unless the test
// changes it afterwards.
QuoteNews News(int id, int date, int time, const char* provider, const char* title, const char* symbols) {
  QuoteNews n;
  n.id = id;
  n.date = date;
  n.time = time;
  n.provider = provider;
  n.category = "01";
  n.title = title;
  n.symbols = symbols;
  return n;
}

// The ids here are not the serials. In the order added, ids 1, 2 and 5 become serials 1, 2 and 3
// of CNA on 20240603, id 3 becomes serial 1 of MON, and id 4 starts again at serial 1 because its
// date is new. Changing the order of the AddNews calls changes the serials the tests expect.
class HalpNewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src.AddSymbol("2317.TW", "鴻海", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
    src.AddNews(News(1, 20240603, 90000, "CNA", "台積電法說會", "2330.TW"), "全文一");
    // The blank after the comma and the lower-case code are deliberate input: this headline must
    // still be found for 2330.TW.
    src.AddNews(News(2, 20240603, 93000, "CNA", "two", "2317.TW, 2330.tw"), "body two");
    src.AddNews(News(3, 20240603, 91500, "MON", "three", "2330.TW"), "body three");
    src.AddNews(News(4, 20240604, 80000, "CNA", "next day", "2330.TW"), "body four");
    // 2330.TWX begins with 2330.TW, so a search for the bare text would wrongly find this
    // headline; codes have to match whole.
    src.AddNews(News(5, 20240603, 95000, "CNA", "other", "2317.TW,2330.TWX"), "body five");
    ASSERT_TRUE(HalpSetDataSource(&src));
  }
  // The library was given the address of src, so it has to let go before the fixture destroys that
  // member.
  void TearDown() override { HalpFini(); }
  CHalpTestSource src;
};

// Both outputs start with values the call has to overwrite, so an output left unset shows up. An
// empty result is NULL with length 0, which gives an empty vector and a harmless delete[].
std::vector<StockNewsHeadline> Read(HSTOCKNEWS h) {
  StockNewsHeadline* recs = reinterpret_cast<StockNewsHeadline*>(1);
  int n = -1;
  EXPECT_TRUE(HalpGetStockNewsHeadline(h, &recs, &n, "ED"));
  std::vector<StockNewsHeadline> out(recs, recs + n);
  delete[] recs;
  return out;
}

TEST_F(HalpNewsTest, HeadlinesOfTheSymbolAndDaysNewestFirstWithSerialsPerProviderAndDate) {
  // The handle is asked for in lower case, yet the records carry the market's own spelling,
  // 2330.TW.
  HSTOCKNEWS h = HalpGetStockNewsSymbol("2330.tw", "20240603", 1);
  ASSERT_NE(nullptr, h);
  std::vector<StockNewsHeadline> r = Read(h);
  // Four headlines fall on or near the symbol that day, but id 5 names only 2330.TWX and id 4 is a
  // day later. The rest come by time, 093000, 091500, 090000, with the providers mixed.
  ASSERT_EQ(3u, r.size());
  EXPECT_STREQ("2330.TW", r[0].symbol);
  EXPECT_STREQ("CNA", r[0].provider);
  EXPECT_STREQ("20240603", r[0].date);
  EXPECT_STREQ("093000", r[0].time);
  EXPECT_STREQ("two", r[0].title);
  EXPECT_EQ(2, r[0].serial);
  EXPECT_STREQ("MON", r[1].provider);
  EXPECT_EQ(1, r[1].serial);
  EXPECT_STREQ(ACP("台積電法說會"), r[2].title);
  EXPECT_EQ(1, r[2].serial);

  // Two days take the next day's headline too; a headline pushed later is seen by the next read.
  HSTOCKNEWS h2 = HalpGetStockNewsSymbol("2330.TW", "20240603", 2);
  // The second day adds only id 4, so 3 + 1 = 4.
  EXPECT_EQ(4u, Read(h2).size());
  // CNA already has one headline on 20240604, so this one gets serial 2, and its later day puts it
  // first in the list.
  src.PushNews(News(6, 20240604, 100000, "CNA", "pushed", "2330.TW"));
  r = Read(h2);
  ASSERT_EQ(5u, r.size());
  EXPECT_STREQ("pushed", r[0].title);
  EXPECT_EQ(2, r[0].serial);
  // The one-day handle ends with 20240603 and must not pick up the pushed headline.
  EXPECT_EQ(3u, Read(h).size());

  // Clearing only makes the next read start afresh; the handle stays valid and finds the same
  // three headlines.
  EXPECT_TRUE(HalpClearStockNewsHeadline(h, 0));
  EXPECT_EQ(3u, Read(h).size());
  HalpReleaseStockNewsSymbol(h);
  HalpReleaseStockNewsSymbol(h2);
}

TEST_F(HalpNewsTest, DetailByProviderDateAndSerialInTheCodePage) {
  HSTOCKNEWS h = HalpGetStockNewsSymbol("2330.TW", "20240603", 1);
  ASSERT_NE(nullptr, h);
  char* text = nullptr;
  int len = -1;
  ASSERT_TRUE(HalpGetStockNewsDetail(h, "CNA", "20240603", 1, &text, &len, "ED"));
  EXPECT_STREQ(ACP("全文一"), text);
  // The length counts bytes of the code-page text, not characters and not the bytes of the UTF-8
  // literal.
  EXPECT_EQ(static_cast<int>(std::strlen(ACP("全文一"))), len);
  delete[] text;
  // Serial 3 is the headline that does not name 2330.TW. Its text is served all the same, because
  // provider, date and serial decide and the handle's symbol does not filter.
  ASSERT_TRUE(HalpGetStockNewsDetail(h, "CNA", "20240603", 3, &text, &len, "ED"));
  EXPECT_STREQ("body five", text);
  delete[] text;

  // In turn: one past the highest serial, an unknown provider, a day without headlines, a date of
  // seven digits, a NULL provider, and a serial below the first.
  struct Case {
    const char* provider;
    const char* date;
    int serial;
  } bad[] = {{"CNA", "20240603", 4}, {"XYZ", "20240603", 1}, {"CNA", "20240605", 1}, {"CNA", "2024063", 1},
             {nullptr, "20240603", 1}, {"CNA", "20240603", 0}};
  for (const Case& c : bad) {
    // A pointer that is not NULL goes in, so the check below proves that a refusal resets the
    // output.
    text = reinterpret_cast<char*>(1);
    EXPECT_FALSE(HalpGetStockNewsDetail(h, c.provider, c.date, c.serial, &text, &len, "ED")) << c.serial;
    EXPECT_EQ(nullptr, text);
  }
  EXPECT_FALSE(HalpGetStockNewsDetail(h, "CNA", "20240603", 1, nullptr, &len, "ED"));
  HalpReleaseStockNewsSymbol(h);
  EXPECT_FALSE(HalpGetStockNewsDetail(h, "CNA", "20240603", 1, &text, &len, "ED"));
}

TEST_F(HalpNewsTest, ProvidersAndCategoriesOfTheSourcesNewsInTheirFirstOrder) {
  NEWS_PROVIDER* providers = nullptr;
  int n = 0;
  ASSERT_TRUE(HalpGetNewsProviderInfos(&providers, &n));
  // Five headlines give two providers, since each code is listed once, at its first appearance.
  ASSERT_EQ(n, 2);
  EXPECT_STREQ(providers[0].szID, "CNA");
  EXPECT_STREQ(providers[1].szID, "MON");
  // This source gives no names, so the code stands in for the name.
  EXPECT_STREQ(providers[1].szName, "MON");
  delete[] providers;
  NEWS_CATEGORY* categories = nullptr;
  ASSERT_TRUE(HalpGetNewsCategoryInfos(&categories, &n));
  ASSERT_EQ(n, 1);
  EXPECT_STREQ(categories[0].szID, "01");
  EXPECT_STREQ(categories[0].szParent, "");
  delete[] categories;
  EXPECT_FALSE(HalpGetNewsProviderInfos(nullptr, &n));
  // Detaches the source early. TearDown calls HalpFini again, so a second call has to be harmless.
  HalpFini();
  providers = reinterpret_cast<NEWS_PROVIDER*>(1);
  EXPECT_FALSE(HalpGetNewsProviderInfos(&providers, &n));  // no source
  EXPECT_EQ(providers, nullptr);
  EXPECT_EQ(n, 0);
}

TEST_F(HalpNewsTest, BadRequestsAndDeadHandlesAreRefused) {
  EXPECT_EQ(nullptr, HalpGetStockNewsSymbol("9999.TW", "20240603", 1));
  EXPECT_EQ(nullptr, HalpGetStockNewsSymbol("", "20240603", 1));
  EXPECT_EQ(nullptr, HalpGetStockNewsSymbol(nullptr, "20240603", 1));
  // Eight digits, but June has 30 days: the date must exist in the calendar.
  EXPECT_EQ(nullptr, HalpGetStockNewsSymbol("2330.TW", "20240631", 1));
  // This text is also eight characters long, so a check of the length alone would let it through.
  EXPECT_EQ(nullptr, HalpGetStockNewsSymbol("2330.TW", "2024-6-3", 1));
  EXPECT_EQ(nullptr, HalpGetStockNewsSymbol("2330.TW", "20240603", 0));

  HSTOCKNEWS h = HalpGetStockNewsSymbol("2330.TW", "20240603", 1);
  ASSERT_NE(nullptr, h);
  int n = 0;
  EXPECT_FALSE(HalpGetStockNewsHeadline(h, nullptr, &n, "ED"));
  // The variable h keeps its old value after this, so the calls below have to recognise a dead
  // handle and not just a NULL one.
  HalpReleaseStockNewsSymbol(h);
  StockNewsHeadline* recs = nullptr;
  EXPECT_FALSE(HalpGetStockNewsHeadline(h, &recs, &n, "ED"));
  EXPECT_FALSE(HalpClearStockNewsHeadline(h, 0));
  HalpReleaseStockNewsSymbol(h);  // a second release is ignored
  HalpReleaseStockNewsSymbol(nullptr);

  // A long title is cut at a whole character and stays terminated.
  std::string title;
  // Each character takes two bytes in the code page, 120 in all. The title field holds 81 bytes
  // and a NUL, and 81 would split the 41st character, so 40 characters or 80 bytes remain.
  for (int i = 0; i < 60; ++i) title += "字";
  src.AddNews(News(9, 20240610, 90000, "CNA", title.c_str(), "2317.TW"), "");
  h = HalpGetStockNewsSymbol("2317.TW", "20240610", 1);
  std::vector<StockNewsHeadline> r = Read(h);
  ASSERT_EQ(1u, r.size());
  EXPECT_EQ(80u, std::strlen(r[0].title));
  EXPECT_EQ(0, std::strncmp(ACP(title.c_str()), r[0].title, 80));
  HalpReleaseStockNewsSymbol(h);
}

}  // namespace

namespace {

// A notification reduced to the fields the tests compare; day is empty and first and count are 0
// for kinds that do not carry them.
struct NewsNote {
  int kind;
  std::string code;  // the provider or category code at 0
  std::string day;
  int first, count;
};
// Global because a window procedure has no other way to reach the test. Each step clears it first,
// so it compares only its own notifications.
std::vector<NewsNote> g_notes;

// Records the directory notice and kinds 16 to 23 and leaves everything else to the default
// handling.
LRESULT CALLBACK NewsProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_HALP_DATANOTIFY && (wp == HALPS_NEWSDIRECTORY || (wp >= 16 && wp <= 23))) {
    NEWS_NOTICE n;
    std::memcpy(&n, reinterpret_cast<const void*>(lp), sizeof n);
    // Terminates both texts in the copy, so reading them as strings cannot run past their fields.
    n.szID[4] = n.szDay[8] = 0;
    bool run = wp == HALPS_NEWSHEADLINE || wp == HALPS_NEWSHEADLINES;
    // A provider's notices, and the directory's, carry the day of the headline that brought them
    // after the code.
    bool dated = run || wp == HALPS_NEWSPROVIDERS || wp == HALPS_NEWSPROVIDER || wp == HALPS_NEWSDIRECTORY;
    // For kinds other than 18 and 19 the code is read from the record itself and not from szID,
    // since a category code may be longer than the four characters of a provider code.
    g_notes.push_back({static_cast<int>(wp), run ? n.szID : reinterpret_cast<const char*>(lp), dated ? n.szDay : "",
                       run ? n.nFirst : 0, run ? n.nCount : 0});
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// Returns once the thread's queue is empty, so a test can compare the list right after it without
// waiting.
void PumpNews() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

bool operator==(const NewsNote& a, const NewsNote& b) {
  return a.kind == b.kind && a.code == b.code && a.day == b.day && a.first == b.first && a.count == b.count;
}
// Lets a failed comparison print the notifications in readable form.
std::ostream& operator<<(std::ostream& os, const NewsNote& n) {
  return os << n.kind << " " << n.code << " " << n.day << " " << n.first << "+" << n.count;
}

TEST_F(HalpNewsTest, PushedHeadlinesAreAnnouncedToWindowsAsNewsNotifications) {
  WNDCLASSA wc;
  std::memset(&wc, 0, sizeof(wc));
  wc.lpfnWndProc = NewsProc;
  wc.lpszClassName = "HalpNewsWnd";
  RegisterClassA(&wc);
  // A message-only window is never shown and gets no broadcasts, which keeps unrelated messages
  // out of the test.
  HWND wnd = CreateWindowExA(0, "HalpNewsWnd", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  g_notes.clear();
  ASSERT_TRUE(HalpSInit(wnd, 0, "ED", "", 0));
  // The headlines the source held when it was attached were never pushed: their providers and
  // categories are announced as new, and each later news day of the directory before them.
  PumpNews();
  // Follows the headlines in the order added: id 1 brings the first day, CNA and category 01, id 3
  // brings MON, and id 4 brings the later day. Ids 2 and 5 bring nothing new. No headline notice
  // appears, since no provider was started.
  EXPECT_EQ(g_notes, (std::vector<NewsNote>{{HALPS_NEWSDIRECTORY, "", "20240603", 0, 0},
                                            {HALPS_NEWSPROVIDERS, "CNA", "20240603", 0, 0},
                                            {HALPS_NEWSCATEGORIES, "01", "", 0, 0},
                                            {HALPS_NEWSPROVIDERS, "MON", "20240603", 0, 0},
                                            {HALPS_NEWSDIRECTORY, "", "20240604", 0, 0}}));
  g_notes.clear();
  EXPECT_FALSE(HalpAddNews(""));
  EXPECT_FALSE(HalpRemoveNews("CNA")) << "not started";
  ASSERT_TRUE(HalpAddNews("CNA"));

  // Two headlines of a known day in a row, a new provider with a new category (not started), and
  // a started provider's new day.
  src.PushNews(News(6, 20240604, 90000, "CNA", "six", "2330.TW"));
  // With the push before it, this makes serials 2 and 3 of CNA on 20240604, next to each other, so
  // one notification can cover both.
  src.PushNews(News(7, 20240604, 91000, "CNA", "seven", ""));
  QuoteNews other = News(8, 20240605, 90000, "NEW", "eight", "");
  other.category = "09";
  src.PushNews(other);
  // The day is new for CNA but not for the directory, which id 8 already took to 20240605. So it
  // brings kind 17 and no second kind 12.
  src.PushNews(News(9, 20240605, 92000, "CNA", "nine", ""));
  PumpNews();
  // Headline notices come after all the announcements, although the CNA headlines of 20240604 were
  // pushed first. Serials 2 and 3 share one kind 19 (first 2, count 2), while the single one of
  // 20240605 is a kind 18. NEW was not started, so its headline is not told, only its code and
  // category.
  std::vector<NewsNote> want = {{HALPS_NEWSDIRECTORY, "", "20240605", 0, 0},
                                {HALPS_NEWSPROVIDERS, "NEW", "20240605", 0, 0},
                                {HALPS_NEWSCATEGORIES, "09", "", 0, 0},
                                {HALPS_NEWSPROVIDER, "CNA", "20240605", 0, 0},
                                {HALPS_NEWSHEADLINES, "CNA", "20240604", 2, 2},
                                {HALPS_NEWSHEADLINE, "CNA", "20240605", 1, 1}};
  EXPECT_EQ(g_notes, want);

  // Stopped: its headlines go by unannounced.
  g_notes.clear();
  ASSERT_TRUE(HalpRemoveNews("CNA"));
  // Provider, category and day are all known by now, so without a start there is nothing left to
  // announce.
  src.PushNews(News(10, 20240605, 93000, "CNA", "ten", ""));
  PumpNews();
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(g_notes.empty()) << g_notes.front();

  // A source that already lists headlines whose pushes are still on their way: the first push
  // of a provider the windows were never told of announces it all the same.
  g_notes.clear();
  // AddNews puts headlines in the source without a push, so the windows hear nothing of LAT yet.
  src.AddNews(News(11, 20240605, 94000, "LAT", "eleven", ""), "");
  src.AddNews(News(12, 20240605, 94100, "LAT", "twelve", ""), "");
  // The same headline as the first one added above, now arriving as a push. Its category and day
  // are known and LAT is not started, so kind 16 alone is expected.
  src.PushNews(News(11, 20240605, 94000, "LAT", "eleven", ""));
  PumpNews();
  EXPECT_EQ(g_notes, (std::vector<NewsNote>{{HALPS_NEWSPROVIDERS, "LAT", "20240605", 0, 0}}));
  // The windows are unregistered before the window is destroyed, so the library no longer holds
  // its handle.
  HalpSFini();
  DestroyWindow(wnd);
}

}  // namespace

namespace {

// The entries have no NUL between them, so each is cut by length: entry 1 starts at byte 19. The
// padding blanks are kept for the tests to check.
std::vector<std::string> Codes(const NEWS_HEADER& h) {
  std::vector<std::string> out;
  for (int i = 0; i < h.nCodes; ++i) out.emplace_back(h.pCodes + i * NEWS_CODE_LENGTH, NEWS_CODE_LENGTH);
  return out;
}

TEST_F(HalpNewsTest, AProvidersDaysHeadlinesByRangeOfSerialsAndTheirTexts) {
  NEWS_SYMBOL_INFO* days = nullptr;
  int n = 0;
  ASSERT_TRUE(HalpGetNewsSymbolInfos("CNA", &days, &n));
  ASSERT_EQ(2, n);
  EXPECT_STREQ("CNA", days[0].szID);
  EXPECT_STREQ("20240603", days[0].szDay);
  // Ids 1, 2 and 5 fell on this day for CNA, hence 3 as the highest serial.
  EXPECT_EQ(3, days[0].nSerial);
  EXPECT_STREQ("20240604", days[1].szDay);
  EXPECT_EQ(1, days[1].nSerial);
  delete[] days;

  HNEWSSYMBOL h = HalpGetNewsSymbol("CNA", "20240603");
  ASSERT_NE(nullptr, h);
  NEWS_HEADER buf[4];
  // The zeros show which entries the call left alone, and they make pCodes NULL there for the
  // clean-up loop.
  std::memset(buf, 0, sizeof buf);
  // Asks for serials 2 to 5. The missing 4 and 5 are skipped, and the return value counts only the
  // filled headers.
  ASSERT_EQ(2, HalpGetNewsHeadline(h, buf, 2, 4, "ED")) << "serials 2 and 3 exist";
  EXPECT_STREQ("CNA", buf[0].szID);
  EXPECT_STREQ("20240603", buf[0].szDate);
  EXPECT_STREQ("093000", buf[0].szTime);
  EXPECT_EQ(2, buf[0].nSerial);
  EXPECT_STREQ("two", buf[0].szTitle);
  // The symbol codes come first, without the source's blank after the comma but in its own
  // spelling, and the category code follows as the last entry.
  EXPECT_EQ(Codes(buf[0]), (std::vector<std::string>{"2317.TW            ", "2330.tw            ",
                                                       "01                 "}));
  EXPECT_EQ(3, buf[1].nSerial);
  EXPECT_STREQ("other", buf[1].szTitle);
  EXPECT_EQ(0, buf[2].nSerial) << "the rest of the buffer is left alone";
  // Covers the unfilled entries too, where delete[] of a NULL pointer does nothing.
  for (NEWS_HEADER& x : buf) delete[] x.pCodes;

  char* text = nullptr;
  int len = 0;
  ASSERT_TRUE(HalpGetNewsDetail(h, 1, &text, &len, "ED"));
  EXPECT_STREQ(ACP("全文一"), text);
  EXPECT_EQ(static_cast<int>(std::strlen(text)), len);
  delete[] text;

  // A headline issued later is served by the handle already held, with the next serial.
  src.PushNews(News(6, 20240603, 100000, "CNA", "late", ""));
  // Also wipes the pointers freed above, so none of them can be taken for a new buffer.
  std::memset(buf, 0, sizeof buf);
  ASSERT_EQ(1, HalpGetNewsHeadline(h, buf, 4, 1, "ED"));
  EXPECT_STREQ("late", buf[0].szTitle);
  // The headline names no symbol, so its category is the only related code.
  ASSERT_EQ(1, buf[0].nCodes);
  delete[] buf[0].pCodes;
  HalpReleaseNewsSymbol(h);
}

TEST_F(HalpNewsTest, DamagedHeadlinesOfTheServerAndBadRequestsAreRefusedOrLeftOut) {
  // Codes that do not fit, a date that is no date, a time that is no time of day.
  QuoteNews longProvider = News(20, 20240603, 90000, "TOOLONG", "long provider", "");
  // Month 13 and day 41: the headline is in the source but belongs to no news day.
  QuoteNews badDate = News(21, 20241341, 90000, "CNA", "bad date", "");
  // The time would be 25:61:99. Of the three entries in the list, one is 25 characters long
  // against the 19 a code may have, and the trailing comma leaves an empty one.
  QuoteNews badTime = News(22, 20240603, 256199, "CNA", "bad time", "2330.TW,THIS.CODE.IS.FAR.TOO.LONG,");
  badTime.category = "ABCDEFGHIJKLMNOPQRSTU";
  for (const QuoteNews& q : {longProvider, badDate, badTime}) src.AddNews(q, "body");
  NEWS_PROVIDER* providers = nullptr;
  int n = 0;
  ASSERT_TRUE(HalpGetNewsProviderInfos(&providers, &n));
  EXPECT_EQ(2, n) << "the long code names no provider";
  delete[] providers;
  NEWS_SYMBOL_INFO* days = nullptr;
  ASSERT_TRUE(HalpGetNewsSymbolInfos("CNA", &days, &n));
  EXPECT_EQ(2, n) << "the bad date is no news day";
  // The headline with the bad time still counts and becomes serial 4; only its time is left empty.
  EXPECT_EQ(4, days[0].nSerial);
  delete[] days;
  HNEWSSYMBOL h = HalpGetNewsSymbol("CNA", "20240603");
  NEWS_HEADER hd;
  std::memset(&hd, 0, sizeof hd);
  ASSERT_EQ(1, HalpGetNewsHeadline(h, &hd, 4, 1, "ED"));
  EXPECT_STREQ("bad time", hd.szTitle);
  EXPECT_STREQ("", hd.szTime);
  // The overlong symbol, the empty entry and the 21-character category are left out whole, not cut
  // to fit.
  EXPECT_EQ(Codes(hd), std::vector<std::string>{"2330.TW            "});
  delete[] hd.pCodes;

  EXPECT_EQ(-1, HalpGetNewsHeadline(h, nullptr, 1, 1, "ED"));
  EXPECT_EQ(-1, HalpGetNewsHeadline(h, &hd, 1, 0, "ED"));
  // A valid request that finds nothing returns 0, which a caller can tell from the -1 of a bad
  // request.
  EXPECT_EQ(0, HalpGetNewsHeadline(h, &hd, 40, 1, "ED"));
  char* text = reinterpret_cast<char*>(1);
  int len = 0;
  EXPECT_FALSE(HalpGetNewsDetail(h, 9, &text, &len, "ED"));
  EXPECT_EQ(nullptr, text);
  HalpReleaseNewsSymbol(h);
  EXPECT_EQ(-1, HalpGetNewsHeadline(h, &hd, 1, 1, "ED")) << "a released handle";
  EXPECT_FALSE(HalpGetNewsDetail(h, 1, &text, &len, "ED"));
  HalpReleaseNewsSymbol(h);

  // An impossible day, seven digits, an empty text, and a letter O where a zero belongs.
  for (const char* day : {"20240631", "2024063", "", "2024O603"}) EXPECT_EQ(nullptr, HalpGetNewsSymbol("CNA", day)) << day;
  EXPECT_EQ(nullptr, HalpGetNewsSymbol("", "20240603"));
  EXPECT_EQ(nullptr, HalpGetNewsSymbol("TOOLONG", "20240603"));
  days = reinterpret_cast<NEWS_SYMBOL_INFO*>(1);
  EXPECT_FALSE(HalpGetNewsSymbolInfos("XYZ", &days, &n));
  EXPECT_EQ(nullptr, days);
  EXPECT_FALSE(HalpGetNewsSymbolInfos(nullptr, &days, &n));
}

}  // namespace

namespace {

// A source that names some of its news codes.
class NamingSource : public CHalpTestSource {
 public:
  // The flag that starts each entry is true for a category and false for a provider; then come the
  // code, the parent code and the name. MON is left out on purpose, and 05 sits under 01.
  void GetNewsNames(std::vector<QuoteNewsName>& out) const override {
    out = {{false, "CNA", "", "中央社"}, {true, "01", "", "焦點"}, {true, "05", "01", "營收"}};
  }
};

TEST(HalpNewsNames, ProvidersAndCategoriesTakeTheNamesTheSourceGives) {
  NamingSource src;
  src.AddSymbol("2330.TW", "2330", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  QuoteNews a = News(1, 20240603, 90000, "CNA", "one", "");
  QuoteNews b = News(2, 20240603, 90000, "MON", "two", "");
  b.category = "05";
  src.AddNews(a, "");
  src.AddNews(b, "");
  ASSERT_TRUE(HalpSetDataSource(&src));
  NEWS_PROVIDER* providers = nullptr;
  int n = 0;
  ASSERT_TRUE(HalpGetNewsProviderInfos(&providers, &n));
  ASSERT_EQ(2, n);
  EXPECT_STREQ(ACP("中央社"), providers[0].szName);
  EXPECT_STREQ("MON", providers[1].szName) << "a code the source does not name";
  delete[] providers;
  NEWS_CATEGORY* categories = nullptr;
  ASSERT_TRUE(HalpGetNewsCategoryInfos(&categories, &n));
  ASSERT_EQ(2, n);
  EXPECT_STREQ(ACP("焦點"), categories[0].szName);
  EXPECT_STREQ("", categories[0].szParent);
  EXPECT_STREQ("05", categories[1].szID);
  EXPECT_STREQ("01", categories[1].szParent);
  delete[] categories;
  // There is no fixture here, so the test itself detaches the source before the local src goes out
  // of scope.
  HalpFini();
}

}  // namespace

namespace {

std::vector<StockNewsNotify> g_stockNotes;

// Keeps only the stock-news kind; the directory and provider notices the same pushes cause go to
// the default handling.
LRESULT CALLBACK StockNewsProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_HALP_DATANOTIFY && wp == HALPS_STOCKNEWSHEADLINE) {
    StockNewsNotify n;
    std::memcpy(&n, reinterpret_cast<const void*>(lp), sizeof n);
    g_stockNotes.push_back(n);
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// A pushed headline that names the symbol of an open stock-news handle, on one of its days, is
// told to the windows with the handle's symbol, key and days and the headline's serial, whether
// or not its provider was started; other symbols, other days and a released handle hear nothing.
TEST_F(HalpNewsTest, AStockNewsHandleHearsOfNewHeadlinesOfItsSymbolAndDays) {
  WNDCLASSA wc;
  std::memset(&wc, 0, sizeof(wc));
  wc.lpfnWndProc = StockNewsProc;
  wc.lpszClassName = "HalpStockNewsWnd";
  RegisterClassA(&wc);
  HWND wnd = CreateWindowExA(0, "HalpStockNewsWnd", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(HalpSInit(wnd, 0, "ED", "", 0));
  // Two days from 20240604 cover 20240604 and 20240605, so 20240606 is the first day outside.
  HSTOCKNEWS h = HalpGetStockNewsSymbol("2330.tw", "20240604", 2);
  ASSERT_NE(nullptr, h);
  PumpNews();
  // Drops whatever attaching the window brought, so each case below counts only its own push.
  g_stockNotes.clear();
  const struct {
    QuoteNews news;
    bool told;
  } cases[] = {{News(20, 20240605, 90000, "CNA", "in range", "2317.TW,2330.TW"), true},
               {News(21, 20240605, 90100, "CNA", "other symbol", "2317.TW"), false},
               {News(22, 20240606, 90000, "CNA", "after its days", "2330.TW"), false},
               {News(23, 20240604, 91000, "NEW", "its first day", "2330.TW"), true}};
  for (const auto& c : cases) {
    g_stockNotes.clear();
    src.PushNews(c.news);
    PumpNews();
    ASSERT_EQ(c.told ? 1u : 0u, g_stockNotes.size()) << c.news.title;
    if (!c.told) continue;
    const StockNewsNotify& n = g_stockNotes[0];
    EXPECT_STREQ("2330.TW", n.symbol);
    // The key is read with a length limit, so the check does not depend on a NUL inside the 12
    // bytes.
    EXPECT_EQ(std::string("20240604"), std::string(n.key, strnlen(n.key, sizeof n.key)));
    EXPECT_EQ(2, n.kind);
    // The serial the handle's headlines carry for it.
    bool found = false;
    // The serial alone would not prove a match: NEW's first headline has serial 1, and so has
    // CNA's "next day" on the same date. The title settles which one it is.
    for (const StockNewsHeadline& r : Read(h)) found = found || (r.serial == n.serial && std::strcmp(r.title, c.news.title.c_str()) == 0);
    EXPECT_TRUE(found) << c.news.title;
  }
  HalpReleaseStockNewsSymbol(h);
  g_stockNotes.clear();
  // Symbol and day would both match the handle, so only the release explains the silence.
  src.PushNews(News(24, 20240605, 93000, "CNA", "released", "2330.TW"));
  PumpNews();
  EXPECT_TRUE(g_stockNotes.empty());
  HalpSFini();
  DestroyWindow(wnd);
}

}  // namespace
