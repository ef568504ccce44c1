// Fixed pages, the tele page directory and info data from the simulated quote server through the
// quote library to a stock key: directory records and their changes, page attributes and layout,
// reads, the change notifications of added pages with their cell ranges, damaged pages, page
// templates and info tables with their arrival.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpFixPage.h"
#include "clientlibs/HalpProxy/HalpInfoData.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CParamParser.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "platform/mfc/CStringArray.h"
#include "platform/win32/codepage.h"
#include "sim/quote/SimQuoteServer.h"
#include "tests/quote_client_testutil.h"

namespace {

// One page notification. ranges lists changed cells as start:count pairs, such as 3:3,12:2; an
// empty text means that the whole page is to be read again.
struct PageNote {
  std::string symbol;
  int page;
  std::string ranges;
};
// These are globals because a window procedure is a plain function without access to the fixture;
// SetUp clears the lists.
std::vector<PageNote> g_notes;
// While set, page notifications are also handed to this key. It must be null again before the key
// is bound to another symbol or goes away.
CStockKey* g_key = nullptr;
// What the key returned for each notification passed on to it, 1 when it took it as its own.
std::vector<int> g_keyTook;
// Notifications 11 and 14: the kind, the 16-bit value at 0 and the text at 2.
struct OtherNote {
  int kind;
  int value;
  std::string text;
  bool operator==(const OtherNote&) const = default;
};
std::vector<OtherNote> g_others;

LRESULT CALLBACK PageProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_HALP_DATANOTIFY && wp == HALPS_FIXPAGE) {
    HalpNotifyRecord rec;
    int kind = -1;
    // HalpGetNotify turns lp into a record. The page number is the 16-bit value at 20 and the
    // ranges are the text from 22 on.
    if (HalpGetNotify(lp, rec.data, &kind)) {
      g_notes.push_back({rec.Symbol(), rec.GetInt16(20), reinterpret_cast<const char*>(rec.data + 22)});
      // The key receives the address of the unpacked record in place of lp, since it reads the
      // record's bytes.
      if (g_key) g_keyTook.push_back(g_key->OnHalpSDataNotify(wp, reinterpret_cast<LPARAM>(rec.data)));
    }
    return 0;
  }
  if (msg == WM_HALP_DATANOTIFY && (wp == HALPS_INFOCHANGE || wp == HALPS_GROUPCHANGE)) {
    HalpNotifyRecord rec;
    if (HalpGetNotify(lp, rec.data, nullptr))
      g_others.push_back({static_cast<int>(wp), rec.GetInt16(0), reinterpret_cast<const char*>(rec.data + 2)});
    if (wp == HALPS_INFOCHANGE) CStockKey::SetInfoData(rec.GetInt16(0));  // as the stock manager does
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// Empties the queue once and returns without waiting, which lets a test also check that nothing
// was announced.
void Pump() {
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

// The return value counts bytes, not cells: 6 cells of 34 bytes give 204. The text is built by
// length, so zero bytes inside cells survive. Nothing to read and a failed read both end as an
// empty string, and deleting a null buffer does no harm.
std::string Read(const char* symbol, int page, int start, int count) {
  char* buf = nullptr;
  const int n = HalpReadFixPage(symbol, page, start, count, &buf);
  std::string out = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  delete[] buf;
  return out;
}

class FixPages : public ::testing::Test {
 protected:
  void SetUp() override {
    // Prices are in hundredths, so 65000 is 650.00, and they are the reference for later changes.
    // The order of these calls gives the index that Deal uses: 0 for 0005.hk, 1 for HSI.hk.
    market.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 65000);
    market.AddSymbol("HSI.hk", "HSI", QUOTE_EXCH_HK, QUOTE_TYPE_INDEX, 2, 1800000);
    market.AddSymbol("0700.hk", "Tencent", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 30000);
    wnd = StartQuoteClient("FixPageTestWnd", PageProc, server);
    ASSERT_NE(nullptr, wnd);
    // Notifications from the start-up are delivered first and then thrown away, so a test sees
    // only its own.
    Pump();
    g_notes.clear();
    g_keyTook.clear();
    g_others.clear();
  }
  void TearDown() override {
    g_key = nullptr;
    // The tables are static in CStockKey and would otherwise carry over into the next test.
    CStockKey::FreeInfoData();
    HalpRTDisconnect();
    HalpFini();
    DestroyWindow(wnd);
  }
  // Declared before the server, which holds its address: members are destroyed in reverse order,
  // so the market outlives the server.
  CHalpTestSource market;
  sim::SimQuoteServer server{&market};
  HWND wnd = nullptr;
};

TEST_F(FixPages, TheTeleDirectoryAndItsPagesAsTheServerKeepsThem) {
  HalpGroupInfo* groups = nullptr;
  int n = 0;
  // An empty id asks for the top of the directory. The array belongs to the caller, who frees it
  // with delete[].
  ASSERT_TRUE(HalpGetSubGroup(7, "", &groups, &n));
  ASSERT_EQ(1, n);
  EXPECT_EQ(7, groups[0].nType);
  EXPECT_STREQ("TELE", groups[0].szID);
  EXPECT_EQ(1, groups[0].bHasSub);
  delete[] groups;
  ASSERT_TRUE(HalpGetSubGroup(7, "TELE", &groups, &n));
  ASSERT_EQ(2, n);
  EXPECT_STREQ("MKT", groups[0].szID);
  delete[] groups;
  HalpGroupSymbol* pages = nullptr;
  ASSERT_TRUE(HalpGetGroupSymbol(7, "MKT", &pages, &n, 1));
  ASSERT_EQ(3, n);
  EXPECT_STREQ("8001.HK", pages[0].szSymbol);
  delete[] pages;
  EXPECT_FALSE(HalpGetSubGroup(3, "", &groups, &n));
  EXPECT_FALSE(HalpGetGroupSymbol(7, "NONE", &pages, &n, 1));

  HalpFixPageAttr attr;
  // The symbol is found although it is written in lower case here and in upper case in the
  // directory.
  ASSERT_TRUE(HalpGetFixPageAttr("8001.hk", 0, &attr));
  EXPECT_EQ(1, attr.nKind);
  EXPECT_EQ(23 * 80, attr.nCount);
  EXPECT_EQ(1, attr.nSize);
  HalpFixPageLayout layout;
  ASSERT_TRUE(HalpGetFixPageLayout("9999.HK", 0, &layout));
  EXPECT_EQ(23, layout.nRows);
  EXPECT_EQ(80, layout.nColumns);
  EXPECT_EQ(0, Read("8001.HK", 0, 0, 80).find("8001.HK"));
  EXPECT_NE(std::string::npos, Read("8001.HK", 0, 0, 23 * 80).find("0005.hk")) << "the market's symbols are listed";
  // The last row starts at cell 1760 of 1840, so only 80 of the 500 cells asked for are left.
  EXPECT_EQ(80u, Read("8001.HK", 0, 22 * 80, 500).size()) << "a read stops at the page's end";
  EXPECT_EQ(1, HalpGetFixPageCount("8010.HK"));
  // A stock in the symbol table has no pages, which is a count of 0 and not an error.
  EXPECT_EQ(0, HalpGetFixPageCount("0005.hk"));

  // A stock key of a page symbol outside the symbol table: its pages and page records.
  CStockKey key;
  ASSERT_EQ(1, key.Setup("9999.HK", 0, nullptr, "ED", 1, false));
  EXPECT_EQ(1, key.GetFixPageAttrCount());
  BYTE* recs = nullptr;
  ASSERT_TRUE(key.ReadExtendAttr(&recs, &n));
  ASSERT_EQ(1, n);
  int16_t kind;
  // The kind is the first two bytes of a record and its text starts at 2; memcpy reads the number
  // without any demand on alignment.
  std::memcpy(&kind, recs, 2);
  EXPECT_EQ(201, kind);
  // V3 and V4 repeat the layout read above, 80 columns and 23 rows.
  EXPECT_STREQ("Type=\"1\" V1=\"0\" V3=\"80\" V4=\"23\"", reinterpret_cast<const char*>(recs + 2));
  char* text = nullptr;
  ASSERT_EQ(23 * 80, key.ReadFixPageField(0, 0, 23 * 80, &text));
  EXPECT_EQ(0, std::strncmp(text, "9999.HK", 7));
  CStockKey none;
  EXPECT_EQ(0, none.Setup("7777.HK", 0, nullptr, "ED", 1, false));
}

TEST_F(FixPages, ChangesOfAddedPagesReachTheWindowsWithTheirCells) {
  QuoteFixPage page;
  page.rows = 2;
  page.columns = 10;
  page.cellCount = 20;
  page.data = std::string(20, '.');
  server.PutFixPage("7001.HK", 0, page);
  Pump();
  EXPECT_TRUE(g_notes.empty()) << "nobody added the page";
  CStockKey key;
  ASSERT_EQ(1, key.Setup("7001.HK", 0, nullptr, "ED", 1, false));
  // Pages count from 0, so page 1 does not exist here.
  EXPECT_FALSE(key.AddFixPage(1, 1)) << "the symbol has one page";
  ASSERT_TRUE(key.AddFixPage(0, 1));
  g_key = &key;

  // Two writes before the loop runs: one notification with both ranges.
  ASSERT_TRUE(server.WriteFixPage("7001.HK", 0, 3, "abc"));
  ASSERT_TRUE(server.WriteFixPage("7001.HK", 0, 12, "XY"));
  Pump();
  ASSERT_EQ(1u, g_notes.size());
  EXPECT_EQ("7001.HK", g_notes[0].symbol);
  EXPECT_EQ(0, g_notes[0].page);
  // "abc" written at cell 3 gives 3:3 and "XY" at cell 12 gives 12:2, in the order of the writes.
  EXPECT_EQ("3:3,12:2", g_notes[0].ranges);
  EXPECT_EQ(g_keyTook, std::vector<int>{1});
  EXPECT_TRUE(key.IsFixPageUpdated(0));
  CParamParser parser;
  ASSERT_TRUE(parser.fnParseParam(g_notes[0].ranges.c_str()));
  int start = 0, count = 0;
  // Pairs count from 0, so this is the second range, start 12 and count 2, which goes straight
  // into the read below.
  ASSERT_TRUE(parser.fnGetParamPair(1, start, count));
  char* text = nullptr;
  ASSERT_EQ(2, key.ReadFixPageField(0, start, count, &text));
  EXPECT_EQ("XY", std::string(text, 2));
  EXPECT_FALSE(key.IsFixPageUpdated(0)) << "a read takes the mark away";
  EXPECT_EQ("...abc......XY......", Read("7001.HK", 0, 0, 20));

  // A new page content asks for the whole page; a page nobody added is not announced.
  g_notes.clear();
  server.PutFixPage("7001.HK", 0, page);
  server.PutFixPage("7002.HK", 0, page);
  Pump();
  ASSERT_EQ(1u, g_notes.size());
  EXPECT_EQ("", g_notes[0].ranges);

  // The key ends its subscriptions when it is unbound.
  g_key = nullptr;
  key.Setup("7002.HK", 0, nullptr, "ED", 1, false);
  g_notes.clear();
  server.WriteFixPage("7001.HK", 0, 0, "z");
  Pump();
  EXPECT_TRUE(g_notes.empty());
  // Rebinding the key has already removed its subscription, so there is nothing left to take away.
  EXPECT_FALSE(HalpRemoveFixPage("7001.HK", 0)) << "no adds are left";
}

TEST_F(FixPages, AMarketPageSendsTheRowsThatTheMarketChanged) {
  ASSERT_TRUE(HalpAddFixPage("8001.HK", 0));
  server.RefreshTelePages();  // what the client has read so far
  Pump();
  EXPECT_TRUE(g_notes.empty());
  const std::string before = Read("8001.HK", 0, 0, 23 * 80);
  // The integer division turns the position of the symbol into its row: anywhere from 240 to 319
  // is row 3, announced as 240:80.
  const size_t row = before.find("0005.hk") / 80;
  market.Deal(0, 34200, 65500, 4000);
  server.RefreshTelePages();
  Pump();
  ASSERT_EQ(1u, g_notes.size());
  // One changed price sends the whole row of 80 cells, and no other row.
  EXPECT_EQ(std::to_string(row * 80) + ":80", g_notes[0].ranges);
  const std::string line = Read("8001.HK", 0, static_cast<int>(row * 80), 80);
  EXPECT_NE(std::string::npos, line.find("655.00")) << line;
  EXPECT_NE(std::string::npos, line.find("+")) << line;
  EXPECT_TRUE(HalpRemoveFixPage("8001.HK", 0));
}

TEST_F(FixPages, DamagedPagesAndBadReadsGiveNothing) {
  QuoteFixPage bad;
  bad.cellCount = 4;
  bad.cellSize = 0;  // no cells can be read
  server.PutFixPage("7003.HK", 0, bad);
  QuoteFixPage shortPage;
  shortPage.cellCount = 6;
  shortPage.cellSize = 2;
  shortPage.data = "ab";  // fewer bytes than its cells: blank-filled
  server.PutFixPage("7003.HK", 1, shortPage);
  HalpFixPageAttr attr;
  EXPECT_FALSE(HalpGetFixPageAttr("7003.HK", 0, &attr));
  EXPECT_EQ("", Read("7003.HK", 0, 0, 4));
  // 6 cells of 2 bytes make 12 bytes: the two given ones and ten blanks.
  EXPECT_EQ("ab          ", Read("7003.HK", 1, 0, 6));
  // Cell 5 is the last one, so of the 9 cells asked for a single one, two bytes wide, comes back.
  EXPECT_EQ("  ", Read("7003.HK", 1, 5, 9));
  // Starting exactly at the end is a valid read of nothing, 0. A negative start, a count of 0, a
  // missing page and an empty or null symbol are errors, -1.
  struct Case {
    const char* symbol;
    int page, start, count;
    int want;
  } cases[] = {{"7003.HK", 1, 6, 1, 0},  {"7003.HK", 1, -1, 1, -1}, {"7003.HK", 1, 0, 0, -1},
               {"7003.HK", 2, 0, 1, -1}, {"", 0, 0, 1, -1},         {nullptr, 0, 0, 1, -1}};
  for (const Case& c : cases) {
    // The pointer starts as a non-null dummy, so the check below proves that the call itself sets
    // it to null.
    char* buf = reinterpret_cast<char*>(1);
    EXPECT_EQ(c.want, HalpReadFixPage(c.symbol, c.page, c.start, c.count, &buf)) << c.page << " " << c.start;
    EXPECT_EQ(nullptr, buf);
  }
  EXPECT_FALSE(HalpAddFixPage("7003.HK", 5));
  // The page exists but was never added, and a remove needs an add before it.
  EXPECT_FALSE(HalpRemoveFixPage("7003.HK", 1));
}

TEST_F(FixPages, ADirectoryChangeIsToldOncePerGroupAndReadAnew) {
  ASSERT_TRUE(server.ListPage("INFO", "8011.HK", true));
  ASSERT_TRUE(server.ListPage("INFO", "8012.HK", true));
  ASSERT_TRUE(server.ListPage("MKT", "8003.HK", false));
  EXPECT_FALSE(server.ListPage("NONE", "8011.HK", true));
  Pump();
  // Three changes to the directory, but the two in INFO are told together. The refused change to
  // the unknown group leaves no notice.
  EXPECT_EQ(g_others, (std::vector<OtherNote>{{HALPS_GROUPCHANGE, 7, "INFO"}, {HALPS_GROUPCHANGE, 7, "MKT"}}));
  auto symbols = [](const char* group) {
    HalpGroupSymbol* list = nullptr;
    int n = 0;
    std::vector<std::string> out;
    if (HalpGetGroupSymbol(7, group, &list, &n, 1))
      for (int i = 0; i < n; ++i) out.emplace_back(list[i].szSymbol);
    delete[] list;
    return out;
  };
  EXPECT_EQ(symbols("INFO"), (std::vector<std::string>{"8010.HK", "8011.HK", "8012.HK"}));
  EXPECT_EQ(symbols("MKT"), (std::vector<std::string>{"8001.HK", "8002.HK"}));
  g_others.clear();
  ASSERT_TRUE(server.ListPage("MKT", "8003.HK", true));
  Pump();
  EXPECT_EQ(g_others, (std::vector<OtherNote>{{HALPS_GROUPCHANGE, 7, "MKT"}}));
  EXPECT_EQ(symbols("MKT"), (std::vector<std::string>{"8001.HK", "8002.HK", "8003.HK"}));
}

TEST_F(FixPages, APageShownAsHtmlNamesItsTemplateAndFillsItsCells) {
  market.Deal(0, 34200, 64000, 1000);        // 0005.hk down
  market.Deal(1, 34200, 1810000, 1);         // the index up 100.00
  CStockKey key;
  ASSERT_EQ(1, key.Setup("8011.HK", 0, nullptr, "ED", 1, false));
  BYTE* recs = nullptr;
  int n = 0;
  ASSERT_TRUE(key.ReadExtendAttr(&recs, &n));
  ASSERT_EQ(1, n);
  // V2 names the info table that holds the page's template, the 301 fetched below.
  EXPECT_STREQ("Type=\"0\" V1=\"0\" V2=\"301\" V3=\"0\" V4=\"0\"", reinterpret_cast<const char*>(recs + 2));
  EXPECT_EQ(-1, HalpGetFixPageInfoID("8001.HK", 0)) << "a text page has no template";

  ASSERT_TRUE(HalpAddInfoData(301));
  char* data = nullptr;
  int length = 0;
  ASSERT_TRUE(HalpGetInfoData(301, &data, &length));
  ASSERT_NE(nullptr, data);
  // Copied by length before the buffer is given back to the library.
  const std::string xml(data, static_cast<size_t>(length));
  HalpFreeInfoData(data);
  EXPECT_EQ(0u, xml.find("<Template><![CDATA[<html>")) << xml;
  for (const char* cell : {"sp001", "sp002", "sp003", "sp004", "sp005", "sp006"})
    EXPECT_NE(std::string::npos, xml.find(cell)) << cell;

  // Cells of 32 bytes of text and a colour flag: the index up (1), one stock down, none up.
  const std::string cells = Read("8011.HK", 0, 0, 6);
  ASSERT_EQ(6u * 34u, cells.size());
  // Each cell takes 34 bytes, the text ends at its first zero byte, and the flag follows at 32
  // with the low byte first. Cell 1 thus starts at 34 and has its flag at 66 and 67.
  auto cell = [&](int i) { return std::string(cells.c_str() + 34 * i); };
  auto flag = [&](int i) { return static_cast<int>(cells[34 * i + 32]) | (static_cast<int>(cells[34 * i + 33]) << 8); };
  EXPECT_EQ("18100.00", cell(0));
  EXPECT_EQ("+100.00", cell(1));
  EXPECT_EQ(1, flag(1));
  EXPECT_EQ("0", cell(3));
  EXPECT_EQ("1", cell(4));
  EXPECT_EQ(2, flag(4));

  // Only the cells the market changed are pushed.
  ASSERT_TRUE(HalpAddFixPage("8011.HK", 0));
  server.RefreshTelePages();
  Pump();
  // The refresh above brings the added page up to date; clearing here leaves only what the next
  // deal changes.
  g_notes.clear();
  market.Deal(0, 34300, 65000, 1000);  // 0005.hk back to its reference: turnover and counts move
  server.RefreshTelePages();
  Pump();
  ASSERT_EQ(1u, g_notes.size());
  // At 650.00 the stock equals its reference and no longer counts as down, so cell 4 changes,
  // while the count of rising stocks in cell 3 stays 0. Neighbouring cells 4 and 5 are listed one
  // by one, not joined into 4:2.
  EXPECT_EQ("2:1,4:1,5:1", g_notes[0].ranges);
}

TEST_F(FixPages, InfoTablesArriveAndAreReadAgainWhenTheyChange) {
  market.SetGroups({QuoteGroupInfo{1, "24", "半導體", {0}}, QuoteGroupInfo{1, "28", "金融", {}},
                    QuoteGroupInfo{3, "TXO202406", "TXO", {}}});
  struct Case {
    int id;
    BOOL known;
  } cases[] = {{25, TRUE}, {17, TRUE}, {301, TRUE}, {77, FALSE}, {-1, FALSE}, {40000, FALSE}};
  for (const Case& c : cases) {
    // Dummy values again, to show that an unknown id sets the pointer to null.
    char* data = reinterpret_cast<char*>(1);
    int length = -1;
    EXPECT_EQ(c.known, HalpGetInfoData(c.id, &data, &length)) << c.id;
    if (!c.known) {
      EXPECT_EQ(nullptr, data) << c.id;
    }
    HalpFreeInfoData(c.known ? data : nullptr);
    EXPECT_EQ(c.known, HalpAddInfoData(c.id)) << c.id;
    // Gives back the add just made. The later check that table 17 is not announced depends on
    // this.
    EXPECT_EQ(c.known, HalpRemoveInfoData(c.id)) << c.id;
  }
  EXPECT_FALSE(HalpGetInfoData(25, nullptr, nullptr));

  // Industries: one row per industry of the market, in the active code page.
  CStockKey::AddInfoData(25);
  CPtrArray* rows = CStockKey::GetInfoArray(25);
  ASSERT_NE(nullptr, rows);
  // Two of the three groups are industries; the one of type 3 gives no row here.
  ASSERT_EQ(2, rows->GetSize());
  // The outer array holds plain pointers, and each one is a CStringArray with the fields of a row.
  auto field = [&](int row, int f) { return std::string(static_cast<CStringArray*>(rows->GetAt(row))->GetAt(f)); };
  EXPECT_EQ("24", field(0, 0));
  EXPECT_EQ(Utf8ToAcp("半導體"), field(0, 1));

  // Data still on its way reads as none; when it comes the windows are told (added ids only).
  server.HoldInfoData(26, true);
  server.HoldInfoData(17, true);
  // Lines are rows and tabs separate fields. The empty second line gives no row, while the third
  // has three fields, the first and last of them empty.
  server.PutInfoData(26, "a\tb\r\n\n\tc\t\nlast");
  server.PutInfoData(90, "x");
  CStockKey::AddInfoData(26);
  EXPECT_EQ(0, CStockKey::GetInfoArray(26)->GetSize());
  char* data = reinterpret_cast<char*>(1);
  int length = -1;
  // A known table that has not arrived yet succeeds with a null pointer and length 0; an unknown
  // one fails.
  ASSERT_TRUE(HalpGetInfoData(26, &data, &length));
  EXPECT_EQ(nullptr, data);
  EXPECT_EQ(0, length);
  Pump();
  g_others.clear();
  server.HoldInfoData(26, false);
  server.HoldInfoData(17, false);  // nobody added it
  server.PutInfoData(25, "01\t水泥\n");
  Pump();
  // Table 26 is told when it is released and 25 when its content is replaced. Tables 17 and 90
  // have no adds, so they stay silent.
  EXPECT_EQ(g_others, (std::vector<OtherNote>{{HALPS_INFOCHANGE, 26, ""}, {HALPS_INFOCHANGE, 25, ""}}));
  ASSERT_EQ(3, CStockKey::GetInfoArray(26)->GetSize()) << "empty rows are left out";
  CStringArray* mid = static_cast<CStringArray*>(CStockKey::GetInfoArray(26)->GetAt(1));
  ASSERT_EQ(3, mid->GetSize());
  EXPECT_EQ(CString(""), mid->GetAt(0));
  EXPECT_EQ(CString("c"), mid->GetAt(1));
  // The new content has one line in place of two industries; the array was read anew because
  // PageProc passed the notice on through SetInfoData.
  EXPECT_EQ(1, CStockKey::GetInfoArray(25)->GetSize());

  // A table given back is no longer announced.
  CStockKey::RemoveInfoData(26);
  g_others.clear();
  server.PutInfoData(26, "new");
  Pump();
  EXPECT_TRUE(g_others.empty());
}

TEST(ParamParser, ListsOfChangedCells) {
  // A start without a count means one cell, so 7 reads as 7:1, and an empty list is valid. A fault
  // anywhere voids the whole list: "1:2;3:4" yields no pair, not even the first.
  struct Case {
    const char* text;
    BOOL ok;
    std::vector<std::pair<int, int>> pairs;
  } cases[] = {
      {"3:3,12:2", TRUE, {{3, 3}, {12, 2}}},
      {"7", TRUE, {{7, 1}}},
      {"", TRUE, {}},
      {"1:2,", FALSE, {}},
      {"1:0", FALSE, {}},
      {"a:1", FALSE, {}},
      {"1:2;3:4", FALSE, {}},
      {"99999999999:1", FALSE, {}},
      {nullptr, FALSE, {}},
  };
  for (const Case& c : cases) {
    CParamParser p;
    EXPECT_EQ(c.ok, p.fnParseParam(c.text)) << (c.text ? c.text : "null");
    std::vector<std::pair<int, int>> got;
    int s = 0, n = 0;
    // fnGetParamPair returns false past the last pair, which ends the loop; after a failed parse
    // it does so at once.
    for (int i = 0; p.fnGetParamPair(i, s, n); ++i) got.emplace_back(s, n);
    EXPECT_EQ(c.pairs, got) << (c.text ? c.text : "null");
    EXPECT_EQ(static_cast<int>(c.pairs.size()), p.fnGetLength());
  }
}

}  // namespace
