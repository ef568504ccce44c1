// The news marquee: the headline buffer's order and refills, the item's time and title, the
// symbol links, and the marquee scrolling the quote library's headlines at its own pulse.
#include "miratholm/marquee/NewsMarquee.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"

namespace {

// The title's first character also goes into the first header byte, so "c" and "b" differ there
// while "p1" and "p2" do not; an empty title stores its terminating 0.
CNewsHeadline Headline(const char* time, const char* title, const char* symbols = "") {
  CNewsHeadline h;
  h.time = time;
  h.title = title;
  h.symbols = symbols;
  h.header[0] = static_cast<unsigned char>(title[0]);
  return h;
}

// The headlines share one time, so the order a test sees comes from their places in the lists and
// not from their times.
CNewsHeaderList List(std::initializer_list<const char*> titles) {
  CNewsHeaderList list;
  for (const char* t : titles) list.Add(Headline("0900", t));
  return list;
}

// "-" stands for a GetNext that found nothing, so no test headline may have that title.
std::string Next(CNewsTickerBuffer& b, const CNewsHeaderList* list = nullptr) {
  CNewsHeadline h;
  return b.GetNext(&h, list) ? std::string((LPCSTR)h.title) : std::string("-");
}

TEST(NewsTickerBuffer, NewHeadlinesFirstThenThePanesListOrTheKeptOnesAgain) {
  CNewsTickerBuffer b;
  EXPECT_EQ(Next(b), "-");
  // The later batch goes ahead of the whole earlier one and each keeps its own order: e, d, c, b,
  // a.
  b.AddNews(List({"c", "b", "a"}));  // the pane's lists are newest first
  b.AddNews(List({"e", "d"}));
  EXPECT_EQ(b.GetQueuedCount(), 5);
  EXPECT_EQ(Next(b), "e");
  EXPECT_EQ(Next(b), "d");
  EXPECT_EQ(Next(b), "c");
  // Three headlines have been taken by now, yet all five are still kept: taking one from the queue
  // does not drop it from the kept ones.
  EXPECT_EQ(b.GetKeptCount(), 5);
  // These two calls take "b" and "a" and empty the queue, so the next call has to refill it.
  Next(b);
  Next(b);
  // Nothing new: the pane's list (its first ten) comes round again, or else the kept ones.
  const CNewsHeaderList pane = List({"p1", "p2"});
  EXPECT_EQ(Next(b, &pane), "p1");
  EXPECT_EQ(Next(b, &pane), "p2");
  EXPECT_EQ(Next(b), "e");
  // At most ten of each are held; the oldest go.
  CNewsTickerBuffer full;
  // Twelve batches of one title each, "0" to "11"; the limit of ten leaves "11" down to "2". The
  // temporary string lives until the end of the statement, so its pointer holds while List reads
  // it.
  for (int i = 0; i < 12; ++i) full.AddNews(List({std::to_string(i).c_str()}));
  EXPECT_EQ(full.GetQueuedCount(), 10);
  EXPECT_EQ(full.GetKeptCount(), 10);
  EXPECT_EQ(Next(full), "11");
  // Clear has to drop the kept headlines as well, or the next call would start them again with
  // "11".
  full.Clear();
  EXPECT_EQ(Next(full), "-");
}

TEST(NewsMarqueeItem, TimeFromItsFirstFourCharactersAndTitleWithoutTrailingBlanks) {
  // The colon comes in from two characters on, so "14" already shows as "14:", and what follows
  // the fourth character, the seconds, is dropped.
  const struct {
    const char* time;
    const char* shown;
  } cases[] = {{"093015", "09:30"}, {"1405", "14:05"}, {"140", "14:0"}, {"14", "14:"}, {"1", "1"}, {"", ""}};
  for (const auto& c : cases) {
    CNewsMarqueeItem item;
    item.SetFromHeadline(Headline(c.time, "Rates rise  \t "), nullptr, nullptr);
    EXPECT_EQ(std::string((LPCSTR)item.m_strTime), c.shown) << c.time;
    EXPECT_EQ(std::string((LPCSTR)item.m_strHeadline), "Rates rise");
    // Not measured: twenty times the least item height.
    EXPECT_EQ(item.GetWidth(), 200);
  }
  std::unique_ptr<CFontRef> font(CFontMgr2::CreateFontRef("Arial", 12, FALSE));
  ASSERT_NE(font, nullptr);
  CNewsMarqueeItem item;
  item.SetFromHeadline(Headline("1405", "Rates"), nullptr, font.get());
  // The layout in pixels: 20 free at the left, the time, a gap of 10, the headline; the width ends
  // with the headline and adds nothing after it.
  EXPECT_EQ(item.m_rcTime.left, 20);
  EXPECT_EQ(item.m_rcHeadline.left, item.m_rcTime.right + 10);
  EXPECT_EQ(item.GetWidth(), item.m_rcHeadline.right);
  // Part 1 is the time and part 2 the headline; x = 5 lies in the free 20 pixels and hits neither.
  EXPECT_EQ(item.HitTest(item.m_rcTime.left, 1), 1);
  EXPECT_EQ(item.HitTest(item.m_rcHeadline.left, 1), 2);
  EXPECT_EQ(item.HitTest(5, 1), 0);
  EXPECT_EQ(std::string((LPCSTR)item.GetToolTipText(2)), "Rates");
}

// A stock manager that knows one symbol.
class OneSymbolStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  // Only field 2 of 2330.TW has an answer, in upper or lower case; the 0 for other symbols is what
  // keeps 9999.TW from getting a link.
  int LookUpSymbolGetString(int field, const CString& symbol, const CString&, CString& out) override {
    if (field != 2 || symbol.CompareNoCase("2330.TW") != 0) return 0;
    out = "TSMC";
    return 1;
  }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    // Without its suffix the symbol appears as 2330 in the expected link text.
    out->Replace(".TW", "");
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
};

TEST(NewsMarquee, SymbolLinksOnlyForKnownSymbolsBehindTheCaption) {
  OneSymbolStockMgr mgr;
  // The global points at a local object, so it must be cleared before the test returns; the checks
  // in between are EXPECTs, which do not leave early.
  g_pStockMgr = &mgr;
  CString caption;
  caption.LoadString(62635);
  // Empty names between the commas make no link, and with no known symbol the caption is left out
  // too.
  const struct {
    const char* symbols;
    std::string links;
  } cases[] = {
      {"", ""},
      {",2330.TW,,", std::string((LPCSTR)caption) + "<a href=KelvoEvent>TSMC(2330)</a> "},
      {"9999.TW,,", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string((LPCSTR)CNewsMarqueeWnd::BuildSymbolLinks(c.symbols)), c.links) << c.symbols;
  g_pStockMgr = nullptr;
}

// The time is a number in the form hhmmss, so 93000 is 09:30:00 and the leading zero is lost.
QuoteNews News(int id, int time, const char* title, const char* symbols) {
  QuoteNews n;
  n.id = id;
  n.date = 20240603;
  n.time = time;
  n.provider = "CNA";
  n.category = "01";
  n.title = title;
  n.symbols = symbols;
  return n;
}

class NewsMarqueeLive : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src.AddNews(News(1, 90000, "Earnings call", "2330.TW"), "one");
    src.AddNews(News(2, 93000, "Dividend up", "2330.TW"), "two");
    ASSERT_TRUE(HalpSetDataSource(&src));
  }
  void TearDown() override {
    // This runs while src still exists, as the fixture's members are destroyed only after
    // TearDown.
    HalpFini();
    UserTest::TearDown();
  }
  CHalpTestSource src;
};

// The quote library's headlines scroll at the marquee's own pulse, newest first; a click on one
// asks for its article.
TEST_F(NewsMarqueeLive, HeadlinesOfTheQuoteLibraryScrollAtThePulseAndAClickAsksForTheArticle) {
  CNewsHeaderList list;
  ASSERT_TRUE(list.LoadSymbolNews("2330.TW", "20240603", 1));
  ASSERT_EQ(list.GetCount(), 2);
  HWND parent = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 500, 100});
  // Font and list are declared before the marquee that is given their addresses, so they are
  // destroyed after it.
  std::unique_ptr<CFontRef> font(CFontMgr2::CreateFontRef("Arial", 12, FALSE));
  CNewsMarqueeWnd m;
  m.SetFonts(font.get(), font.get());
  m.SetCurrentList(&list);
  ASSERT_TRUE(m.Create(CWnd::FromHandle(parent), 9082));
  m.MoveWindow(0, 0, 400, 24);
  m.SetNews(list);
  m.SetRunning(1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The window's messages are handled on this thread, so the wait has to pump them. In a window
  // 400 wide, -380 means the strip has come in by 20 pixels; the deadline ends the wait for a
  // strip that never moves, and the checks below then fail.
  while ((!m.IsLoaded() || m.GetScrollPos() <= -380) && std::chrono::steady_clock::now() < deadline) {
    usertest::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(m.IsLoaded());
  EXPECT_GT(m.GetScrollPos(), -380);
  // Paused, so that the pulse does not move the strip or add items during the checks.
  m.Pause(1);
  ASSERT_EQ(m.GetItems(0).size(), 1u);
  auto* item = dynamic_cast<CNewsMarqueeItem*>(m.GetItems(0)[0]);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(std::string((LPCSTR)item->m_strHeadline), "Dividend up");
  EXPECT_EQ(std::string((LPCSTR)item->m_strTime), "09:30");

  // The strip's next repeat brings the other headline.
  m.Refresh();
  ASSERT_EQ(m.GetItems(0).size(), 2u);
  EXPECT_EQ(std::string((LPCSTR)dynamic_cast<CNewsMarqueeItem*>(m.GetItems(0)[1])->m_strHeadline), "Earnings call");

  int articles = 0;
  m.SetArticleHandler([&](const NewsHeaderBytes& header, const CString&) {
    ++articles;
    // The header names the article by provider, date and serial.
    NewsHeader h;
    // The bytes are copied into a real header instead of being cast, which leaves no question of
    // alignment.
    std::memcpy(&h, header.data(), sizeof h);
    EXPECT_EQ(std::string(h.szID), "CNA");
    EXPECT_EQ(std::string(h.szDate), "20240603");
    // The serial is the id that News was given for "Dividend up".
    EXPECT_EQ(h.nSerial, 2);
    EXPECT_EQ(std::string(h.szTitle), "Dividend up");
  });
  // At position 0 the item's own coordinates are also the window's, so its headline rectangle
  // gives the click point directly.
  m.SetScrollPos(0);
  const int x = item->m_rcHeadline.left + 2;
  // SendMessage returns after the message has been handled, so the count can be checked at once.
  m.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 12));
  m.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 12));
  EXPECT_EQ(articles, 1);
  m.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 12));  // beside the headline
  EXPECT_EQ(articles, 1);
  m.DestroyWindow();
}

}  // namespace
