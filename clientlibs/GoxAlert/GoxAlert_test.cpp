/*
 * Tests the alert manager without any dialog: deals are put into a test quote source, the matching
 * notification is handed to the manager, and the outcome is read from its history, its alert map,
 * the symbols it holds subscribed and the notices its owner window receives. The order in each
 * step is deal, notification, message pump, because the manager looks at the quote when notified
 * and the notices are counted only once dispatched. Each test has its own folder, and several
 * start a second manager on it to see what the first one stored.
 */
#include "clientlibs/GoxAlert/GoxAlert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "platform/win32/pathmap.h"

namespace {

// Counts the notices the owner window has received. It is global because the window procedure is a
// plain function with no access to the fixture.
int g_notices = 0;
WPARAM g_lastAlert = 0;

// Stands in for the program window that is told of fired alerts. The notice carries the alert's id
// in its WPARAM.
LRESULT CALLBACK OwnerProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_GOXALERT_NOTIFY) {
    ++g_notices;
    g_lastAlert = w;
  }
  // Other messages, including those sent while the window is being created, need the default
  // handling, or CreateWindowExA would fail.
  return DefWindowProcA(h, msg, w, l);
}

// Owns the quote source, the folder and the owner window. The managers are locals of the tests, so
// that a test can stop one and start another on the same files.
class GoxAlertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    ASSERT_TRUE(HalpSetDataSource(&src_));
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/goxalert.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Only the top folder exists at this point: user/data below it is left for the manager to
    // make.
    folder_ = WinPathFromPosix(dir_ + "/user/data/");
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "GoxAlertOwner";
    RegisterClassA(&wc);
    // A message-only window is never shown but still has a queue to take notices from. Attach ties
    // it to owner_, and TearDown detaches the handle again before destroying it.
    owner_.Attach(CreateWindowExA(0, "GoxAlertOwner", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    g_notices = 0;
  }
  void TearDown() override {
    HalpFini();
    DestroyWindow(owner_.Detach());
    std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  // Empties the message queue so that a notice waiting there is counted before the checks.
  // PM_REMOVE is needed for the loop to end.
  static void Pump() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
  }
  // A deal of the symbol and its data notification handed to the manager, as the alert module
  // relays it.
  void Deal(CGoxAlertMgr& mgr, int32_t price, int32_t volume) {
    // The deal goes to whichever source is current, and each one is a second later than the last:
    // 32401, then 32402.
    cur_->Deal(sym_, 32400 + ++ticks_, price, volume);
    HalpNotifyRecord rec{};
    std::strcpy(reinterpret_cast<char*>(rec.data), "2330.TW");
    mgr.OnHalpSDataNotify(HALPS_SYMBOLTICK, reinterpret_cast<LPARAM>(rec.data));
    Pump();
  }
  // Builds an otherwise valid alert whose type follows from its field, PRICE for the price and
  // VALUE for the rest. The manager refuses a pair that does not fit.
  static GoxAlertItem Item(int field, int compare, const char* threshold) {
    GoxAlertItem a;
    a.strSymbol = "2330.TW";
    a.nFieldID = field;
    a.nType = field == GOXALERT_FIELD_PRICE ? GOXALERT_TYPE_PRICE : GOXALERT_TYPE_VALUE;
    a.nCompare = compare;
    a.strPrice = threshold;
    return a;
  }

  CHalpTestSource src_;
  // Lets Deal work on another source than the fixture's own. Whoever changes it must also set sym_
  // to that source's symbol.
  CHalpTestSource* cur_ = &src_;
  int sym_ = 0, ticks_ = 0;
  std::string dir_, folder_;
  CWnd owner_;
};

// Runs each condition through the same steps: a first deal, a second one that must stay silent,
// and, for those that fired, a third after the alert is armed again.
TEST_F(GoxAlertTest, ConditionsFireOnceWhenTheQuoteMeetsThem) {
  // Prices are in hundredths, so 58500 meets a threshold of 585 exactly, and equality counts in
  // both directions. The change is measured in percent against the reference of 58500: 59085 /
  // 58500 = 1.01, or +1.00 %. A deal at 58500 is a change of 0, which is not at or below -1.
  struct Case { int field; int compare; const char* threshold; int32_t price; int volume; bool fires; } cases[] = {
      {GOXALERT_FIELD_PRICE, GOXALERT_AT_OR_ABOVE, "585", 58500, 1, true},
      {GOXALERT_FIELD_PRICE, GOXALERT_AT_OR_ABOVE, "585.50", 58500, 1, false},
      {GOXALERT_FIELD_PRICE, GOXALERT_AT_OR_ABOVE, "585.5", 58550, 1, true},
      {GOXALERT_FIELD_PRICE, GOXALERT_AT_OR_BELOW, "585", 58500, 1, true},
      {GOXALERT_FIELD_PRICE, GOXALERT_AT_OR_BELOW, "584.99", 58500, 1, false},
      {GOXALERT_FIELD_VOLUME, GOXALERT_AT_OR_ABOVE, "5", 58500, 5, true},
      {GOXALERT_FIELD_VOLUME, GOXALERT_AT_OR_ABOVE, "6", 58500, 5, false},
      {GOXALERT_FIELD_CHANGE, GOXALERT_AT_OR_ABOVE, "1", 59085, 1, true},   // +1.00 %
      {GOXALERT_FIELD_CHANGE, GOXALERT_AT_OR_BELOW, "-1", 58500, 1, false},
  };
  // A new source for each case starts the volume at zero, so deals of earlier cases cannot meet a
  // later volume threshold.
  for (const Case& c : cases) {
    CHalpTestSource fresh;
    sym_ = fresh.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    ASSERT_TRUE(HalpSetDataSource(&fresh));
    cur_ = &fresh;
    CGoxAlertMgr mgr(TRUE);
    ASSERT_TRUE(mgr.Init(folder_.c_str(), "TW", &owner_, ""));
    int id = mgr.AddAlert(Item(c.field, c.compare, c.threshold));
    ASSERT_GT(id, 0);
    g_notices = 0;
    Deal(mgr, c.price, c.volume);
    EXPECT_EQ(g_notices, c.fires ? 1 : 0) << c.field << " " << c.threshold;
    EXPECT_EQ(mgr.GetHistory().size(), c.fires ? 1u : 0u);
    {
      CGoxAlertLock lock = mgr.AlertWLock();
      EXPECT_EQ(mgr.AlertMap()["2330.TW"].front().bActive, !c.fires);
    }
    // A fired alert stays quiet until it is set again.
    int more = c.field == GOXALERT_FIELD_VOLUME ? 0 : c.volume;
    // Volume adds up over the deals. In the case with threshold 6, another deal of 5 would bring
    // it to 10 and fire, so volume cases repeat the deal with 0 and stay at 5.
    Deal(mgr, c.price, more);
    EXPECT_EQ(g_notices, c.fires ? 1 : 0);
    if (c.fires) {
      EXPECT_EQ(g_lastAlert, static_cast<WPARAM>(id));
      ASSERT_TRUE(mgr.SetAlertActive(id, TRUE));
      // Arming an alert that the quote already meets fires it at once, and the deal then finds it
      // quiet, so the total is two and not three.
      Deal(mgr, c.price, more);
      EXPECT_EQ(g_notices, 2);
      EXPECT_EQ(mgr.GetHistory().size(), 2u);
    }
    // All cases share one folder and the manager stores its alerts and history there. Without this
    // clean-up the next manager would load them, and the counts and front() would be wrong.
    mgr.ClearHistory();
    mgr.RemoveAlert(id);
    mgr.Fini();
    HalpFini();
    // fresh ends with this round, so cur_ must not keep pointing at it.
    cur_ = &src_;
  }
}

TEST_F(GoxAlertTest, HiddenMessagesStillRecordTheHistory) {
  CGoxAlertMgr mgr(TRUE);
  ASSERT_TRUE(mgr.Init(folder_.c_str(), "TW", &owner_, ""));
  mgr.SetShowAletMsg(FALSE);
  GoxAlertItem a = Item(GOXALERT_FIELD_PRICE, GOXALERT_AT_OR_ABOVE, "580");
  a.strNote = "take profit";
  ASSERT_GT(mgr.AddAlert(a), 0);
  Deal(mgr, 58100, 1);
  EXPECT_EQ(g_notices, 0);
  auto h = mgr.GetHistory();
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(std::string(h[0].strSymbol), "2330.TW");
  EXPECT_DOUBLE_EQ(h[0].dValue, 581.0);
  EXPECT_EQ(std::string(h[0].strNote), "take profit");
  EXPECT_GT(h[0].nDate, 20000101);
  // Other notification kinds and symbols without alerts are ignored.
  HalpNotifyRecord rec{};
  std::strcpy(reinterpret_cast<char*>(rec.data), "2330.TW");
  EXPECT_EQ(mgr.OnHalpSDataNotify(HALPS_STATUS, reinterpret_cast<LPARAM>(rec.data)), 0);
  // A tick with no record must return 0 instead of reading a symbol from it.
  EXPECT_EQ(mgr.OnHalpSDataNotify(HALPS_SYMBOLTICK, 0), 0);
}

// An armed alert holds its symbol subscribed itself, so its ticks come whether or not a window
// shows it; the symbol is let go when no armed alert is left on it.
TEST_F(GoxAlertTest, ArmedAlertsHoldTheirSymbolsSubscribed) {
  const int other = src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 10000);
  // SetUp installed the source when it had one symbol, so it is installed anew with both in the
  // table.
  HalpFini();
  ASSERT_TRUE(HalpSetDataSource(&src_));
  auto held = [&](int sym) { return static_cast<int>(src_.Subscribed().count(sym)); };
  CGoxAlertMgr mgr(TRUE);
  ASSERT_TRUE(mgr.Init(folder_.c_str(), "TW", &owner_, ""));
  EXPECT_EQ(held(sym_), 0);
  const int fires = mgr.AddAlert(Item(GOXALERT_FIELD_PRICE, GOXALERT_AT_OR_ABOVE, "580"));
  const int waits = mgr.AddAlert(Item(GOXALERT_FIELD_PRICE, GOXALERT_AT_OR_ABOVE, "900"));
  GoxAlertItem second = Item(GOXALERT_FIELD_PRICE, GOXALERT_AT_OR_BELOW, "50");
  second.strSymbol = "2317.TW";
  const int off = mgr.AddAlert(second);
  ASSERT_TRUE(fires > 0 && waits > 0 && off > 0);
  EXPECT_EQ(held(sym_), 1) << "one subscription for the symbol's alerts";
  EXPECT_EQ(held(other), 1);
  // The list comes sorted by symbol, not in the order of adding: 2330.TW was added first.
  EXPECT_EQ(std::string(mgr.WatchedSymbols()), "2317.TW,2330.TW");
  // One fires; the other still watches the symbol.
  Deal(mgr, 58500, 1);
  EXPECT_EQ(g_notices, 1);
  EXPECT_EQ(held(sym_), 1);
  // Switched off, removed: let go; armed again: held again.
  ASSERT_TRUE(mgr.SetAlertActive(off, FALSE));
  EXPECT_EQ(held(other), 0);
  // The alert at 580 has fired and no longer counts, so removing the one at 900 leaves nothing
  // armed on 2330.TW.
  ASSERT_TRUE(mgr.RemoveAlert(waits));
  EXPECT_EQ(held(sym_), 0);
  EXPECT_TRUE(mgr.WatchedSymbols().IsEmpty());
  // Armed while the quote meets it already: it fires at once, and its symbol is let go again.
  ASSERT_TRUE(mgr.SetAlertActive(fires, TRUE));
  Pump();
  EXPECT_EQ(g_notices, 2);
  EXPECT_EQ(held(sym_), 0);
  // This one waits for 50 or less and does not fire, so it is still armed when the manager stops
  // and is what the next manager finds in the folder.
  ASSERT_TRUE(mgr.SetAlertActive(off, TRUE));
  EXPECT_EQ(held(other), 1);
  mgr.AlertIdleProc();
  mgr.Fini();
  EXPECT_EQ(held(other), 0) << "a stopped manager holds nothing";

  // Started before the market is there: the list is made when the library tells its status.
  HalpFini();
  CGoxAlertMgr early(TRUE);
  ASSERT_TRUE(early.Init(folder_.c_str(), "TW", &owner_, ""));
  EXPECT_TRUE(early.WatchedSymbols().IsEmpty());
  ASSERT_TRUE(HalpSetDataSource(&src_));
  HalpNotifyRecord rec{};
  early.OnHalpSDataNotify(HALPS_STATUS, reinterpret_cast<LPARAM>(rec.data));
  // 2330.TW is absent because its remaining alert was stored as fired.
  EXPECT_EQ(std::string(early.WatchedSymbols()), "2317.TW");
  EXPECT_EQ(held(other), 1);
  early.Fini();
}

TEST_F(GoxAlertTest, BadConditionsAreRefused) {
  CGoxAlertMgr idle(TRUE);
  EXPECT_EQ(idle.AddAlert(Item(GOXALERT_FIELD_PRICE, GOXALERT_AT_OR_ABOVE, "1")), 0);  // not started
  EXPECT_FALSE(idle.Init("", "TW", nullptr, ""));
  CGoxAlertMgr mgr(TRUE);
  ASSERT_TRUE(mgr.Init(folder_.c_str(), "TW", nullptr, ""));
  GoxAlertItem noSymbol = Item(GOXALERT_FIELD_PRICE, GOXALERT_AT_OR_ABOVE, "1");
  noSymbol.strSymbol = "";
  GoxAlertItem badField = Item(7, GOXALERT_AT_OR_ABOVE, "1");
  // Field and type are each valid alone, but a volume alert may not have the price type.
  GoxAlertItem wrongType = Item(GOXALERT_FIELD_VOLUME, GOXALERT_AT_OR_ABOVE, "1");
  wrongType.nType = GOXALERT_TYPE_PRICE;
  GoxAlertItem badCompare = Item(GOXALERT_FIELD_PRICE, 3, "1");
  // Each item has one thing wrong. "1e999" is too large for a double, and "12x" begins with a
  // number but must not be read as 12.
  for (const GoxAlertItem& a : {noSymbol, badField, wrongType, badCompare, Item(GOXALERT_FIELD_PRICE, 1, "abc"),
                                Item(GOXALERT_FIELD_PRICE, 1, ""), Item(GOXALERT_FIELD_PRICE, 1, "1e999"),
                                Item(GOXALERT_FIELD_PRICE, 1, "12x"), Item(GOXALERT_FIELD_PRICE, 1, "-5"),
                                Item(GOXALERT_FIELD_VOLUME, 1, "-1")})
    EXPECT_EQ(mgr.AddAlert(a), 0) << a.strPrice.GetString();
  EXPECT_NE(mgr.AddAlert(Item(GOXALERT_FIELD_CHANGE, 1, "-5")), 0);  // a fall is a negative change
  EXPECT_FALSE(mgr.RemoveAlert(99));
  EXPECT_FALSE(mgr.SetAlertActive(99, TRUE));
}

TEST_F(GoxAlertTest, ConditionsAndHistoryOutliveTheProgram) {
  int id = 0;
  {
    CGoxAlertMgr mgr(TRUE);
    ASSERT_TRUE(mgr.Init(folder_.c_str(), "TW", nullptr, ""));
    GoxAlertItem a = Item(GOXALERT_FIELD_PRICE, GOXALERT_AT_OR_BELOW, "590");
    // These characters have a meaning in XML, so the note comes back unchanged only if it is
    // escaped on writing and restored on reading.
    a.strNote = "<&\"note\">";
    id = mgr.AddAlert(a);
    ASSERT_GT(mgr.AddAlert(Item(GOXALERT_FIELD_PRICE, GOXALERT_AT_OR_ABOVE, "700")), 0);
    // 585 is at or below 590, while the alert at 700 stays armed. With no owner window, firing
    // still enters the history.
    Deal(mgr, 58500, 1);  // fires the first
    mgr.AlertIdleProc();
    EXPECT_TRUE(std::ifstream(dir_ + "/user/data/Alert.xml").good());
  }
  CGoxAlertMgr again(TRUE);
  ASSERT_TRUE(again.Init(folder_.c_str(), "TW", nullptr, ""));
  {
    CGoxAlertLock lock = again.AlertWLock();
    const auto& items = again.AlertMap()["2330.TW"];
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].nID, id);
    EXPECT_FALSE(items[0].bActive);
    EXPECT_EQ(std::string(items[0].strNote), "<&\"note\">");
    EXPECT_TRUE(items[1].bActive);
  }
  ASSERT_EQ(again.GetHistory().size(), 1u);
  // A new alert never takes the id of a stored one.
  EXPECT_GT(again.AddAlert(Item(GOXALERT_FIELD_PRICE, 1, "1")), id + 1);

  // Another program's change is read back by AlertParamUpdate; damaged entries are left out.
  again.Fini();
  {
    // Written only after Fini, so the stopped manager cannot overwrite it. Alert 6 has an unknown
    // comparison and the third a negative id, which leaves 5 and 7.
    std::ofstream out(dir_ + "/user/data/Alert.xml");
    out << "<Alerts><Alert ID=\"5\" Symbol=\"2330.TW\" Field=\"48\" Type=\"2\" Compare=\"1\" Active=\"1\" Price=\"600\"/>"
           "<Alert ID=\"6\" Symbol=\"2330.TW\" Field=\"48\" Type=\"2\" Compare=\"9\" Active=\"1\" Price=\"600\"/>"
           "<Alert ID=\"-1\" Symbol=\"2330.TW\" Field=\"48\" Type=\"2\" Compare=\"1\" Active=\"1\" Price=\"600\"/>"
           // A negative price a new alert may not take: what the user's file holds is kept.
           "<Alert ID=\"7\" Symbol=\"2330.TW\" Field=\"48\" Type=\"2\" Compare=\"2\" Active=\"1\" Price=\"-5\"/></Alerts>";
  }
  ASSERT_TRUE(again.Init(folder_.c_str(), "TW", nullptr, ""));
  // Init has already read the file, so this second reading must replace what is held: two alerts,
  // not four.
  ASSERT_TRUE(again.AlertParamUpdate());
  {
    CGoxAlertLock lock = again.AlertWLock();
    ASSERT_EQ(again.AlertMap()["2330.TW"].size(), 2u);
    EXPECT_EQ(again.AlertMap()["2330.TW"][0].nID, 5);
    EXPECT_EQ(again.AlertMap()["2330.TW"][1].nID, 7);
  }
  again.Fini();

  // A file that is not XML is not taken: nothing is held.
  {
    std::ofstream out(dir_ + "/user/data/Alert.xml");
    // The text breaks off inside a tag, so it cannot be parsed as a whole.
    out << "<Alerts><Alert";
  }
  CGoxAlertMgr broken(TRUE);
  EXPECT_FALSE(broken.Init(folder_.c_str(), "TW", nullptr, ""));
  EXPECT_FALSE(broken.IsStarted());
}

}  // namespace
