// The signal marquee: the list's turn (at most the first 50), messages with their alert's
// parameters, the price and change colours, names and changes made from the quote data, the
// placeholder, and the strip scrolling signals added while it runs, with clicks and menus on
// the names only.
#include "miratholm/marquee/SignalMarquee.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/marquee/MarqueeTestUtil.h"
#include "platform/user/user_testutil.h"

namespace {

// Names are "N" and the symbol; counts the look-ups.
class NamingStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int field, const CString& symbol, const CString&, CString& out) override {
    if (field != 2) return 0;
    ++lookups;
    out = "N" + symbol;
    return 1;
  }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& s) override {
    *out = s;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
  int lookups = 0;
};

CSignalRecordPtr Signal(const char* symbol, int price, int reference, const char* alert = "AL000001.TW") {
  auto r = std::make_shared<CSignalRecord>();
  r->symbol = symbol;
  r->time = "09:30:15";
  r->price = "585.00";
  r->priceValue = price;
  r->reference = reference;
  r->message = "Volume above %1 lots";
  r->alertId = alert;
  return r;
}

std::string Str(const CString& s) { return std::string((LPCSTR)s); }

class SignalMarqueeTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
    g_pStockMgr = &mgr_;
  }
  void TearDown() override {
    g_pStockMgr = nullptr;
    HalpFini();
    UserTest::TearDown();
  }
  CHalpTestSource src_;
  NamingStockMgr mgr_;
};

TEST(SignalTickerList, TurnsThroughTheFirstFiftyAndExpandsMessages) {
  CSignalTickerList list;
  EXPECT_EQ(list.GetNextTickerSignal(), nullptr);
  std::vector<CSignalRecordPtr> signals;
  for (int i = 0; i < 60; ++i) signals.push_back(Signal(std::to_string(i).c_str(), 1, 1));
  list.SetSignals(signals);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(list.GetNextTickerSignal(), signals[static_cast<size_t>(i)]);
  EXPECT_EQ(list.GetNextTickerSignal(), signals[0]);
  // A short list starts again at its end; a new signal goes first.
  list.SetSignals({signals[0], signals[1]});
  list.GetNextTickerSignal();
  list.GetNextTickerSignal();
  EXPECT_EQ(list.GetNextTickerSignal(), signals[0]);
  list.AddSignal(signals[5]);
  list.Clear();
  EXPECT_EQ(list.GetNextTickerSignal(), nullptr);
  // Signals go in newest first by their time, however late an earlier one comes; repeats of a
  // record id are known, a group's oldest leave past its limit and another group's stay.
  for (const char* t : {"10:00:01", "10:00:05", "10:00:03", "09:59:59", "10:00:05"}) {
    CSignalRecordPtr r = Signal(t, 1, 1, std::string(t) == "09:59:59" ? "AL2" : "AL1");
    r->time = t;
    r->recordId = t;
    list.AddSignal(r);
  }
  std::vector<std::string> times;
  for (const CSignalRecordPtr& r : list.GetSignals()) times.push_back(static_cast<LPCSTR>(r->time));
  EXPECT_EQ((std::vector<std::string>{"10:00:05", "10:00:05", "10:00:03", "10:00:01", "09:59:59"}), times);
  EXPECT_TRUE(list.HasRecordId("10:00:03"));
  list.KeepNewestPerAlert(2);
  times.clear();
  for (const CSignalRecordPtr& r : list.GetSignals()) times.push_back(static_cast<LPCSTR>(r->time));
  EXPECT_EQ((std::vector<std::string>{"10:00:05", "10:00:05", "09:59:59"}), times);
  EXPECT_FALSE(list.HasRecordId("10:00:03"));
  list.Clear();

  list.SetAlert("AL1", 0, {"500", "3%1", "c", "d", "e", "f", "g", "h", "i", "ten"});
  const struct {
    const char *in, *out;
  } cases[] = {
      {"Volume above %1 lots", "Volume above 500 lots"},
      {"%2 and %1", "3%1 and 500"},  // a parameter's own text stays as it is
      {"%10!", "ten!"},
      {"%11 of 10", "500"
                    "1 of 10"},  // no eleventh: the first and a digit
      {"100% up, %0", "100% up, %0"},
  };
  CSignalRecord r;
  r.alertId = "AL1";
  for (const auto& c : cases) {
    CString text = c.in;
    list.ExpandMessage(r, &text);
    EXPECT_EQ(Str(text), c.out) << c.in;
  }
  r.alertId = "AL2";  // an alert without a definition keeps its placeholders
  CString text = "above %1";
  list.ExpandMessage(r, &text);
  EXPECT_EQ(Str(text), "above %1");
  EXPECT_EQ(list.GetAlertDirection("AL1"), 0);
  EXPECT_EQ(list.GetAlertDirection("AL2"), -1);
}

TEST_F(SignalMarqueeTest, PricesTakeTheirColoursAndNamesAndChangesComeFromTheQuoteData) {
  const struct {
    int price, reference, limitUp, limitDown;
    int color, back, direction;
  } cases[] = {
      {63800, 70000, 63800, 52200, 347, 31, -1},  // at a positive limit up, whatever the reference
      {52200, 50000, 63800, 52200, 348, 33, 1},
      {58500, 58000, 63800, 52200, 28, 0, 1},
      {57500, 58000, 63800, 52200, 29, 0, -1},
      {58000, 58000, 63800, 52200, 27, 0, 0},
      {0, 58000, 0, 0, 27, 0, 0},  // no price: neither limit nor direction
      {58500, 0, 63800, 52200, 27, 0, 0},
  };
  for (const auto& c : cases) {
    CSignalRecordPtr r = Signal("2330.TW", c.price, c.reference);
    r->limitUp = c.limitUp;
    r->limitDown = c.limitDown;
    CSignalMarqueeItem item;
    item.SetFromRecord(r, r->message);
    int back = -1;
    EXPECT_EQ(item.GetPriceColor(&back), c.color) << c.price;
    EXPECT_EQ(back, c.back) << c.price;
    EXPECT_EQ(item.GetDirection(), c.direction) << c.price;
  }

  HWND parent = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 600, 100});
  std::unique_ptr<CFontRef> font(CFontMgr2::CreateFontRef("Arial", 12, FALSE));
  CWnd* host = CWnd::FromHandle(parent);
  CClientDC dc(host);
  // The name made once from the symbol and kept; the change from the quote's reference.
  CSignalRecordPtr r = Signal("2330.TW", 58500, 58000);
  CSignalMarqueeItem item;
  EXPECT_EQ(item.GetWidth(), 200);  // not measured: 20 times the least height
  item.SetFromRecord(r, "Volume above 500 lots");
  item.Measure(&dc, font.get(), font.get());
  item.Measure(&dc, font.get(), font.get());
  EXPECT_EQ(Str(r->name), "N2330.TW");
  EXPECT_EQ(mgr_.lookups, 1);
  EXPECT_EQ(Str(r->change), "+5.00");
  EXPECT_EQ(item.m_rcTime.left, 50);
  EXPECT_EQ(item.m_rcName.left, item.m_rcTime.right + 5);
  EXPECT_GT(item.m_rcChange.Width(), item.m_rcChange.Height());  // text and the triangle's square
  EXPECT_EQ(item.GetWidth(), item.m_rcMessage.right);
  EXPECT_EQ(Str(item.GetToolTipText(1)), "N2330.TW");
  // A symbol the quote data lacks gets no change; without a record nothing is measured.
  CSignalRecordPtr unknown = Signal("9999.TW", 100, 90);
  item.SetFromRecord(unknown, "x");
  item.Measure(&dc, font.get(), font.get());
  EXPECT_TRUE(unknown->change.IsEmpty());
  CSignalMarqueeItem empty;
  empty.Measure(&dc, font.get(), font.get());
  EXPECT_EQ(empty.GetWidth(), 200);
  EXPECT_TRUE(empty.GetToolTipText(1).IsEmpty());
}

TEST_F(SignalMarqueeTest, TheStripShowsThePlaceholderThenTheSignalsAndOnlyTheNamesAct) {
  HWND parent = Top(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 700, 100});
  std::unique_ptr<CFontRef> font(CFontMgr2::CreateFontRef("Arial", 12, FALSE));
  CSignalTickerList list;
  list.SetAlert("AL000001.TW", 0, {"500"});
  CSignalMarqueeWnd m;
  m.SetFonts(font.get(), font.get());
  ASSERT_TRUE(m.Create(CWnd::FromHandle(parent), 9181));
  m.MoveWindow(0, 0, 600, 28);
  // Without a data manager an item shows nothing and the load still succeeds.
  std::unique_ptr<CSignalMarqueeItem> bare(m.BuildItem());
  EXPECT_EQ(bare->GetRecord(), nullptr);
  m.SetDataManager(&list);
  std::vector<std::string> symbols, menus;
  int backgroundMenus = 0;
  m.SetSymbolHandler([&](const CString& s, BOOL dbl) { symbols.push_back(Str(s) + (dbl ? "*2" : "")); });
  m.SetSymbolMenuHandler([&](CWnd*, int, int, const CString& s) { menus.push_back(Str(s)); });
  m.SetMenuHandler([&](CWnd*, int, int) { ++backgroundMenus; });
  m.ApplySpeedSetting(1);
  m.SetRunning(1);
  m.SendMessage(WM_TIMER, 1, 0);
  ASSERT_TRUE(m.IsLoaded());
  ASSERT_EQ(m.GetItems(0).size(), 1u);
  auto* placeholder = static_cast<CSignalMarqueeItem*>(m.GetItems(0)[0]);
  ASSERT_NE(placeholder->GetRecord(), nullptr);
  EXPECT_EQ(placeholder->GetShownMessage(), LoadMarqueeString(47247));  // not logged in
  EXPECT_TRUE(placeholder->GetRecord()->time.IsEmpty());

  // A signal arrives while the strip runs: it is the next item, its message expanded.
  list.AddSignal(Signal("2330.TW", 58500, 58000));
  const int start = m.GetScrollPos();
  ASSERT_TRUE(PumpUntil([&] { return m.GetItems(0).size() >= 2; }));
  EXPECT_GT(m.GetScrollPos(), start);
  auto* signal = static_cast<CSignalMarqueeItem*>(m.GetItems(0)[1]);
  EXPECT_EQ(Str(signal->GetShownMessage()), "Volume above 500 lots");
  EXPECT_EQ(Str(signal->GetRecord()->name), "N2330.TW");

  // Clicks: the name acts on the symbol, the rest presses like the background.
  m.Pause(1);
  m.SetScrollPos(0);
  const int origin = placeholder->GetWidth();
  const int y = 14;
  const CPoint name(origin + signal->m_rcName.CenterPoint().x, y), time(origin + signal->m_rcTime.CenterPoint().x, y);
  m.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(name.x, name.y));
  m.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(name.x, name.y));
  m.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(name.x, name.y));
  m.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(name.x, name.y));
  m.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(time.x, time.y));
  m.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(time.x, time.y));
  EXPECT_EQ(symbols, (std::vector<std::string>{"2330.TW", "2330.TW*2"}));
  for (CPoint p : {name, time}) {
    m.ClientToScreen(&p);
    m.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m.m_hWnd), MAKELPARAM(p.x, p.y));
  }
  EXPECT_EQ(menus, std::vector<std::string>{"2330.TW"});
  EXPECT_EQ(backgroundMenus, 1);
  // The pane rebuilt its list: the strip starts again.
  m.ResetAndRedraw();
  EXPECT_TRUE(m.GetItems(0).empty());
  m.DestroyWindow();
}

}  // namespace
