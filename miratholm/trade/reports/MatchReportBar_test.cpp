// The match-report bar: its settings in the configuration's "Setting" section (accounts kept
// under their branch, kinds, lines, fonts), and the bar in a frame fed by the simulated
// brokerage's order and fill pushes over the push-message module.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/marquee/MarqueePushLogin_test.h"
#include "miratholm/trade/reports/MatchReportBar.h"
#include "platform/controls/controls.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"

namespace {

// A configuration section as one element's attributes.
struct Section {
  CXmlDoc doc;
  CXmlAttrSet* set = nullptr;
  Section() {
    doc.LoadString("<Setting/>");
    set = CXmlAttrSet::Create(doc.GetRoot(), true);
  }
  ~Section() {
    if (set) set->Release();
  }
  std::string Get(const char* name) {
    CString v;
    return set->GetAttrText(name, v) ? std::string(v.GetString()) : "<none>";
  }
  void Put(const char* name, const char* value) { set->SetAttrText(name, value); }
};

std::vector<std::string> AccountsOf(const CMatchReportBarData& d) {
  CStringArray a;
  d.GetAccounts(&a, nullptr);
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) out.emplace_back(a[i].GetString());
  return out;
}

std::vector<UINT> KindsOf(const CMatchReportBarData& d) {
  CMatchReportBarData copy(d);
  CUIntArray k;
  copy.GetShowTypes(&k);
  return std::vector<UINT>(k.GetData(), k.GetData() + k.GetSize());
}

void SetAccounts(CMatchReportBarData& d, std::vector<const char*> accounts) {
  CStringArray a;
  for (const char* s : accounts) a.Add(s);
  d.SetAccounts(&a);
}

}  // namespace

TEST(MatchReportBarSettings, AccountsAreKeptUnderTheirBranchAndComeBackOnlyForIt) {
  const CString branch("9A95");
  CMatchReportBarData d;
  SetAccounts(d, {"0000123", "D0001", "9A950000456"});
  CUIntArray kinds;
  kinds.Add(2);
  d.SetShowTypes(&kinds);
  d.m_nMatchRows = 5;
  d.SetFontSize(12);
  d.SetTextFontFace("Face A");
  Section s;
  ASSERT_TRUE(d.SaveToConfig(s.set, &branch));
  EXPECT_EQ(s.Get("BID"), "9A95");
  EXPECT_EQ(s.Get("Accounts"), "9A950000123,D0001,9A950000456");
  EXPECT_EQ(s.Get("DisType"), "2");
  EXPECT_EQ(s.Get("MatchTextFontFace"), "Face A");

  CMatchReportBarData back;
  ASSERT_TRUE(back.LoadFromConfig(s.set, &branch));
  // Only entries under the branch come back: the short entry was written bare.
  EXPECT_EQ(AccountsOf(back), (std::vector<std::string>{"0000123", "0000456"}));
  EXPECT_EQ(KindsOf(back), std::vector<UINT>{2});
  EXPECT_EQ(back.m_nMatchRows, 5);
  EXPECT_EQ(back.GetFontSize(), 12);
  EXPECT_EQ(std::string(back.GetTextFontFace().GetString()), "Face A");
  // Loaded twice: the lists are replaced, not added to.
  ASSERT_TRUE(back.LoadFromConfig(s.set, &branch));
  EXPECT_EQ(AccountsOf(back).size(), 2u);
  EXPECT_EQ(KindsOf(back), std::vector<UINT>{2});

  // Written while the branch cannot be read: the stored accounts stay as they were.
  d.SetFontSize(16);
  SetAccounts(d, {"0000999"});
  ASSERT_TRUE(d.SaveToConfig(s.set, nullptr));
  EXPECT_EQ(s.Get("Accounts"), "9A950000123,D0001,9A950000456");
  EXPECT_EQ(s.Get("BID"), "9A95");
  EXPECT_EQ(s.Get("MatchFontSize"), "16");

  // Stored under another branch: loaded, but never handed out for this one.
  const CString other("8B01");
  CStringArray out;
  EXPECT_FALSE(back.GetAccounts(&out, &other));
  EXPECT_EQ(out.GetSize(), 0);
  EXPECT_TRUE(back.GetAccounts(&out, &branch));
}

// The attribute form: the bar's own keys; accounts behind the branch read while logged in, and
// back only for the branch read now.
TEST(MatchReportBarSettings, TheAttributeFormKeepsTheBarsKeysAndTheBranchsAccounts) {
  bool loggedIn = true;
  CString branch("9A95");
  CMatchReportModeData::SetBranchSource([&](CString* out, BOOL needLogin) {
    if (needLogin && !loggedIn) return FALSE;
    *out = branch;
    return TRUE;
  });
  CMatchReportBarData d;
  SetAccounts(d, {"0000123", "0000456"});
  d.m_nMatchRows = 6;
  CXmlDoc doc;
  ASSERT_TRUE(doc.LoadString("<Bar/>"));
  CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetRoot(), true);
  ASSERT_TRUE(d.Save(set, 0));
  CString xml;
  set->GetXml(xml);
  EXPECT_EQ(xml.Find("MatchFontSize"), -1) << "no fonts before the settings are initialised";
  EXPECT_NE(xml.Find("BID=\"9A95\""), -1) << xml.GetString();
  EXPECT_NE(xml.Find("9A950000123"), -1) << xml.GetString();
  EXPECT_NE(xml.Find("MatchRows=\"6\""), -1) << xml.GetString();
  CMatchReportBarData back;
  ASSERT_TRUE(back.Load(set, 0));
  EXPECT_EQ(AccountsOf(back), (std::vector<std::string>{"0000123", "0000456"}));
  EXPECT_EQ(back.m_nMatchRows, 6);
  branch = "8B01";
  CMatchReportBarData elsewhere;
  ASSERT_TRUE(elsewhere.Load(set, 0));
  EXPECT_TRUE(AccountsOf(elsewhere).empty()) << "another branch's accounts";
  // Written while logged out: no branch, the accounts as they are.
  loggedIn = false;
  d.SetInitialized(1);
  ASSERT_TRUE(d.Save(set, 0));
  set->GetXml(xml);
  EXPECT_NE(xml.Find("BID=\"\""), -1) << xml.GetString();
  EXPECT_EQ(xml.Find("9A950000123"), -1) << xml.GetString();
  EXPECT_NE(xml.Find("MatchFontSize"), -1) << xml.GetString();
  set->Release();
  CMatchReportModeData::SetBranchSource({});
}

TEST(MatchReportBarSettings, StoredValuesAreReadByTheirRules) {
  const CString branch("9A95");
  const struct {
    const char *bid, *accounts, *kinds, *rows;
    std::vector<std::string> wantAccounts;
    std::vector<UINT> wantKinds;
    int wantRows;
    const char* wantBid;
  } cases[] = {
      // This branch's entry, an empty one, a bare account and another branch's: one account.
      {"9A95", "9A950000001,,0000002,8B010000003", "2,5,1", "4", {"0000001"}, {2, 1}, 4, "9A95"},
      {"9A95", "", "", "11", {}, {1, 2}, 3, "9A95"},  // no kinds: both; 11 lines: 3
      {nullptr, "9A95D0001", "x,1,1", "2", {"D0001"}, {1}, 3, "9A95"},  // no BID: the current branch
      {"9A95", "9A95", "2", "10", {}, {2}, 10, "9A95"},  // the branch id alone is no account
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accounts);
    Section s;
    if (c.bid) s.Put("BID", c.bid);
    s.Put("Accounts", c.accounts);
    s.Put("DisType", c.kinds);
    s.Put("MatchRows", c.rows);
    CMatchReportBarData d;
    ASSERT_TRUE(d.LoadFromConfig(s.set, &branch));
    EXPECT_EQ(AccountsOf(d), c.wantAccounts);
    EXPECT_EQ(KindsOf(d), c.wantKinds);
    EXPECT_EQ(d.m_nMatchRows, c.wantRows);
    EXPECT_EQ(std::string(d.m_strBID.GetString()), c.wantBid);
    EXPECT_GT(d.GetFontSize(), 0) << "validated: a size of 0 is the system's";
  }
  EXPECT_FALSE(CMatchReportBarData().LoadFromConfig(nullptr, &branch));

  const struct {
    const char *text, *token, *rest;
    BOOL ok;
  } tokens[] = {{"a,b", "a", "b", TRUE}, {"a", "a", "", TRUE}, {",b", "", "b", TRUE}, {"", "", "", FALSE}};
  for (const auto& c : tokens) {
    CString text(c.text), token;
    EXPECT_EQ(PopToken(text, ',', token), c.ok) << c.text;
    EXPECT_EQ(std::string(token.GetString()), c.token) << c.text;
    EXPECT_EQ(std::string(text.GetString()), c.rest) << c.text;
  }
}

class MatchReportBarTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 50000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
  }
  void TearDown() override {
    RegisterMatchReportBar({});
    HalpFini();
    UserTest::TearDown();
  }
  CHalpTestSource src_;
};

namespace {

// The account's pushes come under the order routing's fill message (RTFIL), as the routing
// service's channel carries them.
class CRoutedPushAccounts : public CTestPushAccounts {
 public:
  BOOL FillAccount(int n, int i, BYTE* rec) override {
    if (!CTestPushAccounts::FillAccount(n, i, rec)) return FALSE;
    std::memset(rec + 0x850, 0, 128);
    std::strcpy(reinterpret_cast<char*>(rec + 0x850), "RTFIL");
    return TRUE;
  }
};

}  // namespace

TEST_F(MatchReportBarTest, TheBarShowsTheFollowedAccountsReportsAndListensAnewOnlyWhenTheyChange) {
  sim::SimPeers peers;
  CWnd session, notify;
  CRoutedPushAccounts pushAccounts;
  std::unique_ptr<CMgrMsg> msg;
  ASSERT_NO_FATAL_FAILURE(StartPushAccount(peers, session, notify, pushAccounts, msg));
  sim::BrokerageLedger& books = peers.Brokerage().Ledger();
  CMgrMsg* module = msg.get();
  auto book = [](int) {
    ActReportBook b;
    CActReportInfo info;
    info.Code = 10;
    info.Flags = ACT_HANDLE_FILL;
    b.Add(1, info);
    return b;
  };
  std::vector<std::pair<HWND, BOOL>> joins;
  CMatchReportAccountHost host;
  host.isAuthorized = [](const CString& a) { return a != "9801-9" ? TRUE : FALSE; };
  host.broker = [](CString* b) {
    *b = "B1";
    return TRUE;
  };
  host.channel = [](int kind, CString* id) {
    *id = kind == kMatchReportOrderKind ? "RTORD" : "RTFIL";
    return TRUE;
  };
  // A window on the stock manager's notify list hears the module's push notices (0x478).
  host.notify = [&joins, module](HWND h, BOOL join) {
    joins.emplace_back(h, join);
    if (join) module->RegisterWnd(kMsgPushNotice, h);
    else module->UnregisterWnd(kMsgPushNotice, h);
  };
  std::vector<std::pair<std::string, int>> opened;
  host.openRow = [&opened](CWnd*, const CString& text, int market) {
    opened.emplace_back(text.GetString(), market);
    return TRUE;
  };
  RegisterMatchReportBar({[module] { return module; }, book, host});

  CMatchReportBarHost bar;
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 500)));
  ASSERT_TRUE(bar.CreateBar(frame));
  ASSERT_EQ(joins.size(), 1u) << "the bar hears the stock manager's notices";
  CMatchReportBarData settings;
  SetAccounts(settings, {"9801-1", "9801-9"});
  settings.m_strBID = "B1";
  settings.Validate();
  bar.Apply(settings, TRUE, TRUE);
  frame->RecalcLayout();
  usertest::Pump();
  CMatchReportBarWnd& wnd = bar.Bar();
  ASSERT_TRUE(wnd.IsReady());
  EXPECT_EQ(wnd.GetShownAccounts(), (std::set<std::string>{"9801-1"})) << "a refused account is not listened to";
  EXPECT_EQ(msg->GetRefCount("RTORD", "9801-1"), 1);
  EXPECT_EQ(msg->GetRefCount("RTORD", "9801-9"), 0);
  const int oneLine = wnd.GetLineHeight();
  ASSERT_GT(oneLine, 0);
  EXPECT_EQ(wnd.CalcHeight(), 3 * oneLine + wnd.GetHeaderHeight() + 6);
  // The host gives its window all of its client area but a 2-pixel left margin.
  CRect client, placed;
  bar.GetClientRect(&client);
  wnd.GetWindowRect(&placed);
  bar.ScreenToClient(&placed);
  ASSERT_GT(client.Width(), 2);
  EXPECT_EQ(placed, CRect(2, 0, client.Width(), client.Height()));
  // The host is docked at the frame's bottom, as high as its window's lines.
  EXPECT_TRUE((bar.GetBarStyle() & CBRS_ALIGN_BOTTOM) != 0);
  EXPECT_FALSE(bar.IsFloating());
  EXPECT_EQ(bar.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK | LM_STRETCH), CSize(32767, wnd.CalcHeight()));

  // A fill of the followed account reaches the list.
  CMatchReportGridWnd& list = wnd.GetList();
  ASSERT_TRUE(msg->Connect(1, 0));
  ASSERT_TRUE(books.PlaceOrder(PushAccountBuyOrder()).ok());
  ASSERT_TRUE(books.Fill("A0001", 1000, 502).ok());
  ASSERT_TRUE(PumpUntil([&] { return list.GetRowCount() >= 1; }));
  usertest::Pump();
  EXPECT_EQ(std::string(list.GetRow(0).qtyText.GetString()), "1,000") << "the fill, newest on top";

  // The account's query page opens by the fill's account and flag code, which the list's link
  // sends to the bar (0x6c1); this fill's line carries no account digits, so its link sends
  // nothing.
  list.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(4, list.GetHeaderHeight() + 2));
  EXPECT_TRUE(opened.empty());
  CMatchReportRowOpen query{"0012345", 5};
  EXPECT_TRUE(wnd.SendMessage(kMsgOpenAccountQuery, reinterpret_cast<WPARAM>(&query), kMsgOpenAccountQuery));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], (std::pair<std::string, int>("0012345", 5)));
  opened.clear();

  // A change of the fonts or lines only keeps the list and the listening; the bar is resized.
  const int rows = list.GetRowCount();
  CMatchReportBarData bigger(wnd.GetSettings());
  bigger.m_nMatchRows = 6;
  bigger.SetFontSize(bigger.GetFontSize() + 4);
  EXPECT_TRUE(wnd.ApplySettings(bigger));
  EXPECT_EQ(list.GetRowCount(), rows);
  EXPECT_EQ(msg->GetRefCount("RTORD", "9801-1"), 1);
  EXPECT_GT(wnd.GetLineHeight(), oneLine);
  // The same accounts in another order change nothing either.
  CMatchReportBarData reordered(wnd.GetSettings());
  SetAccounts(reordered, {"9801-9", "9801-1"});
  EXPECT_FALSE(wnd.ApplySettings(reordered));
  EXPECT_EQ(list.GetRowCount(), rows);

  // Fills only: the list starts again and the order routing's order message is dropped; the
  // next fill comes, an order report of the account does not.
  CMatchReportBarData fills(wnd.GetSettings());
  CUIntArray two;
  two.Add(2);
  fills.SetShowTypes(&two);
  EXPECT_FALSE(wnd.ApplySettings(fills));
  EXPECT_EQ(list.GetRowCount(), 0);
  EXPECT_EQ(msg->GetRefCount("RTORD", "9801-1"), 0);
  for (const auto& [id, mine] : std::vector<std::pair<const char*, BOOL>>{{"RTFIL", TRUE}, {"RTORD", FALSE}, {"TSMSG", FALSE}}) {
    CMsgSymbol push;
    push.m_strMsgID = id;
    push.m_strMsgKey = "9801-1";
    EXPECT_EQ(wnd.IsMyID(push), mine) << id;
  }
  ASSERT_TRUE(books.Fill("A0001", 1000, 501).ok());
  ASSERT_TRUE(PumpUntil([&] { return list.GetRowCount() == 1; }));
  EXPECT_EQ(std::string(list.GetRow(0).qtyText.GetString()), "1,000");

  // Accounts of another branch than the login's: nothing is listened to.
  CMatchReportBarData foreign(wnd.GetSettings());
  foreign.m_strBID = "B2";
  wnd.ApplySettings(foreign);
  EXPECT_TRUE(wnd.GetShownAccounts().empty());
  wnd.ApplySettings(fills);
  EXPECT_FALSE(wnd.GetShownAccounts().empty());

  // The order routing's state notices: 0 stops the listening, 2 starts it again; a new trading
  // day empties the list.
  std::vector<char> rec(512, 0);
  const int32_t code = 18;
  std::memcpy(rec.data() + 72, &code, sizeof code);
  for (const auto& [text, listening] : std::vector<std::pair<const char*, bool>>{{"0 Down", false}, {"2 Up", true}}) {
    std::strncpy(rec.data() + 76, text, 400);
    EXPECT_EQ(wnd.SendMessage(0x46e, 3, reinterpret_cast<LPARAM>(rec.data())), 1);
    EXPECT_EQ(!wnd.GetShownAccounts().empty(), listening) << text;
  }
  ASSERT_TRUE(books.Fill("A0001", 1000, 500).ok());
  ASSERT_TRUE(PumpUntil([&] { return list.GetRowCount() == 1; }));
  wnd.SendMessage(0x464, 2, 0);
  EXPECT_EQ(list.GetRowCount(), 1);
  wnd.SendMessage(0x464, 1, 0);
  EXPECT_EQ(list.GetRowCount(), 0);
  // The push notices answer by kind: 0 and a notice without its record are taken, others not.
  for (const auto& [kind, answer] : std::vector<std::pair<WPARAM, LRESULT>>{{0, 1}, {2, 1}, {4, 1}, {5, 0}})
    EXPECT_EQ(wnd.SendMessage(0x478, kind, 0), answer) << kind;

  // A length change while the host floats leaves its docked size alone.
  const CSize docked = bar.m_sizeDocked;
  EXPECT_EQ(bar.CalcDynamicLayout(120, LM_LENGTHY).cy, 120);
  EXPECT_EQ(bar.m_sizeDocked, docked);

  frame->DestroyWindow();
  usertest::Pump();
  ASSERT_EQ(joins.size(), 2u);
  EXPECT_EQ(joins[1].second, FALSE) << "the bar left the notify list";
  RegisterMatchReportBar({});
  ASSERT_TRUE(msg->Connect(0, 0));
  msg->TermPre();
  msg->TermPos();
  YorvMFini();
  msg.reset();
  VornLogout(nullptr);
  VornFini();
  notify.DestroyWindow();
  session.DestroyWindow();
}

namespace {

// A stock fill line: order number, quantity, time HHMMSS and serial number (at 500.00, or the
// price's eight digits).
std::string StockFill(int order, int qty, int time, int tail, const char* kind = "01", const char* price = "00050000") {
  std::string s(77, ' ');
  char text[16];
  auto put = [&s](size_t at, const std::string& v) { s.replace(at, v.size(), v); };
  put(0, "10");
  put(2, kind);
  put(4, "0012345");
  std::snprintf(text, sizeof text, "%05d", order);
  put(11, text);
  put(16, "0");
  put(18, "B");
  put(19, "2330");
  put(25, price);
  std::snprintf(text, sizeof text, "%08d", qty);
  put(33, text);
  put(55, "20240603");
  std::snprintf(text, sizeof text, "%06d", time);
  put(63, text);
  std::snprintf(text, sizeof text, "%08d", tail);
  put(69, text);
  return s;
}

}  // namespace

// With the stock manager's batch subscription the bar gives each kind's accounts at once: a
// kind given up only drops, a kind taken only subscribes, and the bar's end drops what is left.
TEST_F(MatchReportBarTest, EachKindsAccountsAreSubscribedAtOnceThroughTheHost) {
  std::vector<std::string> calls;
  CMatchReportAccountHost host;
  host.isAuthorized = [](const CString& a) { return a != "9801-9" ? TRUE : FALSE; };
  host.channel = [](int kind, CString* id) {
    *id = kind == kMatchReportOrderKind ? "RTORD" : "RTFIL";
    return TRUE;
  };
  host.subscribeAccounts = [&calls](const CStringArray& add, const CStringArray& remove, int kind) {
    std::string c = std::to_string(kind) + ":";
    for (INT_PTR i = 0; i < add.GetSize(); ++i) c += "+" + std::string(add[i]);
    for (INT_PTR i = 0; i < remove.GetSize(); ++i) c += "-" + std::string(remove[i]);
    calls.push_back(c);
    return TRUE;
  };
  RegisterMatchReportBar({nullptr, nullptr, host});
  auto* bar = new CMatchReportBarHost;
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 500)));
  ASSERT_TRUE(bar->CreateBar(frame));
  const auto apply = [&](std::vector<UINT> kinds) {
    CMatchReportBarData settings;
    SetAccounts(settings, {"9801-1", "9801-9"});
    CUIntArray types;
    for (UINT k : kinds) types.Add(k);
    settings.SetShowTypes(&types);
    settings.Validate();
    bar->Apply(settings, TRUE, TRUE);
    usertest::Pump();
  };
  const std::string order = std::to_string(kMatchReportOrderKind), fill = std::to_string(kMatchReportFillKind);
  apply({static_cast<UINT>(kMatchReportOrderKind)});
  EXPECT_EQ(calls, std::vector<std::string>{order + ":+9801-1"}) << "a refused account is not named";
  calls.clear();
  apply({static_cast<UINT>(kMatchReportFillKind)});
  EXPECT_EQ(calls, (std::vector<std::string>{order + ":-9801-1", fill + ":+9801-1"}));
  calls.clear();
  // Only the shown service's messages of a followed account the login may see are the bar's.
  const struct {
    const char* id;
    const char* key;
    BOOL mine;
  } pushes[] = {{"RTFIL", "9801-1", TRUE},  {"RTORD", "9801-1", FALSE}, {"rtfil", "9801-1", FALSE},
                {"RTFIL", "9801-9", FALSE}, {"RTFIL", "9801-5", FALSE}, {"", "9801-1", FALSE}};
  for (const auto& p : pushes) {
    CMsgSymbol push;
    push.m_strMsgID = p.id;
    push.m_strMsgKey = p.key;
    EXPECT_EQ(bar->Bar().IsMyID(push), p.mine) << p.id << " " << p.key;
  }
  frame->DestroyWindow();
  delete bar;
  usertest::Pump();
  EXPECT_EQ(calls, std::vector<std::string>{fill + ":-9801-1"});
  RegisterMatchReportBar({});
}

TEST_F(MatchReportBarTest, TheListKeepsTheNewestDistinctFillsInTimeOrder) {
  CMatchReportBarWnd bar;
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 300)));
  ASSERT_TRUE(bar.Create(frame));
  CMatchReportGridWnd& list = bar.GetList();
  ASSERT_NE(list.GetSafeHwnd(), nullptr);

  // 1,000 fills arriving out of order, every fourth push sent again right after it.
  auto timeOf = [](int i) { return 90000 + (i * 37 % 1000) / 60 * 100 + (i * 37 % 1000) % 60; };
  int taken = 0;
  for (int i = 0; i < 1000; ++i) {
    const std::string line = StockFill(i + 1, 1000, timeOf(i), i + 1);
    taken += list.AddReports({line}, "8450");
    if (i % 4 == 0) {
      EXPECT_EQ(list.AddReports({line}, "8450"), 0) << "a fill sent again, " << i;
    }
  }
  EXPECT_GT(taken, 300);
  ASSERT_EQ(list.GetRowCount(), CMatchReportGridWnd::kMaxRows);
  std::set<std::string> orders;
  for (int r = 0; r < list.GetRowCount(); ++r) {
    orders.insert(list.GetRow(r).orderNo.GetString());
    if (r > 0) {
      EXPECT_GE(list.GetRow(r - 1).time, list.GetRow(r).time) << r;
    }
  }
  EXPECT_EQ(orders.size(), 300u) << "no fill listed twice";
  // The 300 newest are kept: the last row is the 300th latest time of the day.
  std::vector<int> times;
  for (int i = 0; i < 1000; ++i) times.push_back(timeOf(i));
  std::sort(times.rbegin(), times.rend());
  EXPECT_EQ(list.GetRow(0).time, times.front());
  EXPECT_EQ(list.GetRow(299).time, times[299]);

  // An older fill than all of a full list is not taken; a newer one pushes the oldest out.
  EXPECT_EQ(list.AddReports({StockFill(5001, 1, 80000, 1)}, "8450"), 0);
  EXPECT_EQ(list.AddReports({StockFill(5002, 1, 150000, 2)}, "8450"), 1);
  EXPECT_EQ(list.GetRowCount(), 300);
  EXPECT_EQ(std::string(list.GetRow(0).orderNo.GetString()), "05002");

  // Same second: other quantities are other fills, the later arrival first; a day trade is told
  // apart by its serial number alone.
  list.Rebuild();
  const struct {
    std::string line;
    int taken;
  } cases[] = {
      {StockFill(7, 1000, 100000, 1), 1},
      {StockFill(7, 2000, 100000, 2), 1},
      {StockFill(7, 1000, 100000, 3), 0},  // same order, class and quantity
      {StockFill(8, 1000, 100000, 1, "88"), 1},
      {StockFill(8, 2000, 100000, 1, "88"), 0},  // same serial number
      {StockFill(8, 1000, 100000, 2, "88"), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(list.AddReports({c.line}, "8450"), c.taken) << c.line;
  ASSERT_EQ(list.GetRowCount(), 4);
  EXPECT_EQ(list.GetRow(0).tailNo, 2);
  EXPECT_EQ(list.GetRow(0).cls, 4);
  EXPECT_EQ(list.GetRow(3).qty, 1000);
  EXPECT_EQ(list.GetRow(3).cls, 1);

  // A two-leg futures fill is two rows, the first leg's then the second's, which shows no link,
  // time, order or account of its own; sent again it adds nothing.
  std::string spread(94, ' ');
  auto put = [&spread](size_t at, const std::string& v) { spread.replace(at, v.size(), v); };
  put(0, "11");
  put(2, "1");
  put(3, "01");
  put(5, "0012345");
  put(12, "S0001");
  put(17, "B");
  put(21, "TXFF6");
  put(31, "B");
  put(32, "0017000000");
  put(42, "TXFG6");
  put(52, "S");
  put(53, "0017050000");
  put(63, "   1");
  put(72, "20240603");
  put(80, "110000");
  put(86, "00000009");
  EXPECT_EQ(list.AddReports({spread}, "8450"), 2);
  EXPECT_EQ(list.AddReports({spread}, "8450"), 0);
  ASSERT_EQ(list.GetRowCount(), 6);
  EXPECT_FALSE(list.GetRow(0).secondLeg);
  EXPECT_TRUE(list.GetRow(1).secondLeg);
  EXPECT_FALSE(list.CellTextOf(0, CMatchReportGridWnd::kOrderNo).IsEmpty());
  for (int c : {CMatchReportGridWnd::kLink, CMatchReportGridWnd::kTime, CMatchReportGridWnd::kOrderNo, CMatchReportGridWnd::kAccount})
    EXPECT_TRUE(list.CellTextOf(1, c).IsEmpty()) << c;
  EXPECT_FALSE(list.CellTextOf(1, CMatchReportGridWnd::kName).IsEmpty());
  EXPECT_FALSE(list.CellTextOf(1, CMatchReportGridWnd::kSide).IsEmpty());
  frame->DestroyWindow();
  usertest::Pump();
}

// A push message's update: the rows made earlier from a slot it replaced leave the list (only
// the message's own branch and account), then the lines of the updated slots come in, each row
// naming its slot; empty slots and slots outside the update add nothing.
TEST_F(MatchReportBarTest, AReplacedSlotTakesItsEarlierRowsOutBeforeItsNewLineComesIn) {
  CMatchReportBarWnd bar;
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 300)));
  ASSERT_TRUE(bar.Create(frame));
  CMatchReportGridWnd& list = bar.GetList();
  auto orders = [&] {
    std::vector<int> out;
    for (int r = 0; r < list.GetRowCount(); ++r) out.push_back(std::atoi(list.GetRow(r).orderNo.GetString()));
    return out;
  };
  CMatchReportLines msg;
  msg.branch = "8450";
  msg.account = "A1";
  msg.slots = {StockFill(1, 1000, 90000, 1), "", StockFill(2, 1000, 90100, 2), StockFill(3, 1000, 90200, 3),
               StockFill(9, 1000, 90300, 9)};
  msg.first = 0;
  msg.count = 4;
  EXPECT_EQ(list.AddFromMessage(msg), 3) << "the empty slot and the slot past the update add nothing";
  EXPECT_EQ(orders(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(list.GetRow(0).lineIndex, 3);
  // The same slots under another account.
  CMatchReportLines other = msg;
  other.account = "A2";
  other.slots[3] = StockFill(4, 1000, 90200, 4);
  EXPECT_EQ(list.AddFromMessage(other), 1) << "the fills already listed come again";
  // Slot 3 of A1 replaced by a line of another fill.
  msg.slots[3] = StockFill(5, 2000, 90400, 5);
  msg.first = 3;
  msg.count = 1;
  msg.replaced = {3};
  EXPECT_EQ(list.AddFromMessage(msg), 1);
  EXPECT_EQ(orders(), (std::vector<int>{5, 4, 2, 1})) << "A1's slot 3 row out, A2's stays";
  // Replaced slots of a branch no row came from remove nothing.
  CMatchReportLines elsewhere = msg;
  elsewhere.branch = "9100";
  elsewhere.count = 0;
  EXPECT_EQ(list.RemoveReplaced(elsewhere), 0);
  msg.replaced = {0, 2};
  EXPECT_EQ(list.RemoveReplaced(msg), 2);
  EXPECT_EQ(orders(), (std::vector<int>{5, 4}));
  frame->DestroyWindow();
  usertest::Pump();
}

// A push notice as the list hears it: every updated slot's push record becomes its fill, a fill
// the ticker handed over first takes its slot's name, a replaced slot takes its row out, and a
// reset message takes out its account's rows.
TEST_F(MatchReportBarTest, PushNoticesFillTheListBySlotAndAReplacedSlotTakesItsRowOut) {
  CMatchReportBarWnd bar;
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 300)));
  ASSERT_TRUE(bar.Create(frame));
  CMatchReportGridWnd& list = bar.GetList();
  ActReportBook book;
  CActReportInfo filled;
  filled.Code = 2;
  filled.Flags = ACT_HANDLE_FILL;
  book.Add(1, filled);
  // A stock fill record of the push channel (type 3, code 02) on a pinned day.
  auto fill = [](const char* orderNo, const char* qty, const char* clock) {
    const std::pair<int, std::string> body[] = {{1, "02"}, {4, orderNo}, {8, "B"}, {9, "2330"}, {18, "502"},
                                                {22, qty},  {30, "20260105"}, {31, clock}};
    std::string s = "1\x06" "2\x07" "5\x06" "3\x05";
    for (const auto& [field, text] : body) s += std::to_string(field) + '\x06' + text + '\x07';
    s.pop_back();
    return CString(s.c_str());
  };
  auto orders = [&] {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetRowCount(); ++r) out.push_back(list.GetRow(r).orderNo.GetString());
    return out;
  };
  CMsgSymbol msg;
  msg.m_strMsgID = "TSMSG";
  msg.m_strMsgKey = "A1";
  msg.m_items.Add(fill("A0001", "1000", "093015"));
  msg.m_items.Add(fill("A0002", "2000", "093115"));
  msg.m_items.Add("12ready");  // a query's ready notice, no report
  msg.m_nFirst = 0;
  msg.m_nCount = 3;
  const CMatchReportLines lines = MatchReportLinesOf(msg, book, nullptr);
  ASSERT_EQ(lines.slots.size(), 3u);
  EXPECT_TRUE(lines.slots[2].empty());
  // The first fill came as the ticker's push before its slot was told.
  ASSERT_EQ(list.AddReports({lines.slots[0]}, CString(), "A1"), 1);
  EXPECT_TRUE(ApplyMatchReportPush(list, 3, &msg, book, nullptr));
  EXPECT_EQ(orders(), (std::vector<std::string>{"A0002", "A0001"}));
  EXPECT_EQ(list.GetRow(1).lineIndex, 0) << "the ticker's fill is known by its slot";
  // A filter that refuses the message adds nothing.
  CMsgSymbol other;
  other.m_strMsgID = "TSMSG";
  other.m_strMsgKey = "A2";
  other.m_items.Add(fill("A0009", "9000", "093215"));
  other.m_nCount = 1;
  EXPECT_FALSE(ApplyMatchReportPush(list, 3, &other, book, [](const CString&, const CString&, int) { return FALSE; }));
  // Slot 0 replaced by another fill.
  msg.m_items[0] = fill("A0003", "3000", "093315");
  msg.m_nFirst = 0;
  msg.m_nCount = 1;
  msg.m_changed.Add(0);
  EXPECT_TRUE(ApplyMatchReportPush(list, 2, &msg, book, nullptr));
  EXPECT_EQ(orders(), (std::vector<std::string>{"A0003", "A0002"}));
  // Kinds other than 1 to 4 change nothing; a reset message takes its account's rows out.
  EXPECT_FALSE(ApplyMatchReportPush(list, 7, &msg, book, nullptr));
  EXPECT_FALSE(ApplyMatchReportPush(list, 4, &other, book, nullptr));
  EXPECT_TRUE(ApplyMatchReportPush(list, 4, &msg, book, nullptr));
  EXPECT_EQ(list.GetRowCount(), 0);
  frame->DestroyWindow();
  usertest::Pump();
}

// A narrow list leaves out the note, then the quantity, price, side, name, kind and account; the
// link, time and order number stay. Only the link's own text underlines under the mouse and
// opens its fill; Backspace and Space go to the pane.
// The rows of a branch and an account (each of its own list) leave the list, or alone stay; the
// order of the others stays.
TEST_F(MatchReportBarTest, TheListKeepsOrDropsTheRowsOfBranchesAndAccounts) {
  CMatchReportBarWnd bar;
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 300)));
  ASSERT_TRUE(bar.Create(frame));
  CMatchReportGridWnd& list = bar.GetList();
  auto fill = [&](const char* branch, const char* account, int order, int time) {
    ASSERT_EQ(list.AddReports({StockFill(order, 1000, time, order)}, branch, account), 1);
  };
  auto orders = [&] {
    std::vector<int> out;
    for (int r = 0; r < list.GetRowCount(); ++r) out.push_back(std::atoi(list.GetRow(r).orderNo.GetString()));
    return out;
  };
  const struct {
    std::vector<CString> branches, accounts;
    BOOL remove;
    std::vector<int> left;
  } cases[] = {{{"8450"}, {"A1"}, TRUE, {4, 3, 2}},
               {{"8450", "9100"}, {"A1"}, TRUE, {4, 2}},
               {{"8450"}, {"A1", "A2"}, FALSE, {2, 1}},
               {{"9100"}, {"A2"}, FALSE, {}},
               {{}, {}, FALSE, {}},
               {{}, {}, TRUE, {4, 3, 2, 1}}};
  for (const auto& c : cases) {
    list.Rebuild();
    fill("8450", "A1", 1, 90000);
    fill("8450", "A2", 2, 90100);
    fill("9100", "A1", 3, 90200);
    fill("9100", "A3", 4, 90300);
    ASSERT_EQ(orders(), (std::vector<int>{4, 3, 2, 1}));
    list.FilterAccounts(c.branches, c.accounts, c.remove);
    EXPECT_EQ(orders(), c.left) << c.branches.size() << " " << c.accounts.size() << " " << c.remove;
  }
  EXPECT_EQ(list.GetBranches(), (std::vector<CString>{"9100", "8450"}));
  frame->DestroyWindow();
  usertest::Pump();
}

// A fill at the day's limit up shows its price on the limit-up background, one at the limit
// down on the limit-down one, any other on the row's band; the header's cells are raised cells
// of the list colours.
TEST_F(MatchReportBarTest, AFillAtALimitShowsItsPriceOnTheLimitsBackground) {
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 300)));
  // A colour of its own for every id.
  struct Scheme : CColorScheme {
    COLORREF GetColor(int id) override { return RGB(id & 0xFF, (id >> 8) & 0xFF, 7); }
  };
  struct Host : IPaintHost {
    Scheme scheme;
    CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
  } host;
  CColorScheme* scheme = &host.scheme;
  SetPaintHost(&host);
  CMatchReportGridWnd list;
  ASSERT_TRUE(list.Create(frame, CMatchReportGridWnd::kId));
  list.MoveWindow(0, 0, 880, 200);
  const struct {
    const char* price;
    int color;
  } cases[] = {{"00055000", 31}, {"00045000", 33}, {"00050000", 58}};
  for (const auto& c : cases) {
    list.Rebuild();
    ASSERT_EQ(list.AddReports({StockFill(1, 1000, 90000, 1, "01", c.price)}, "8450"), 1) << c.price;
    int x = 0;
    for (int col = 0; col < CMatchReportGridWnd::kPrice; ++col) x += list.GetColumnWidth(col);
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 900, 300);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    list.PrintTo(CDC::FromHandle(mem), 1);
    const COLORREF got = ::GetPixel(mem, x + 1, list.GetHeaderHeight() + 1);
    const COLORREF headerFrame = ::GetPixel(mem, x, 0), headerInside = ::GetPixel(mem, x + 2, 2);
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(got, scheme->GetColor(c.color)) << c.price;
    EXPECT_EQ(headerFrame, scheme->GetColor(52));
    EXPECT_EQ(headerInside, scheme->GetColor(50));
  }
  SetPaintHost(nullptr);
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MatchReportBarTest, ANarrowListDropsItsLastColumnsAndOnlyTheLinkOpensAFill) {
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 300)));
  std::vector<std::string> opened;
  std::vector<UINT> keys;
  struct Parent : CWnd {
    std::vector<std::string>* opened = nullptr;
    std::vector<UINT>* keys = nullptr;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
      if (msg == kMsgOpenReportRow) opened->push_back(reinterpret_cast<CMatchReportRowOpen*>(wParam)->text.GetString());
      if (msg == WM_KEYDOWN) keys->push_back(static_cast<UINT>(wParam));
      return CWnd::WindowProc(msg, wParam, lParam);
    }
  } parent;
  parent.opened = &opened;
  parent.keys = &keys;
  ASSERT_TRUE(parent.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 280), frame, 1));
  CMatchReportGridWnd list;
  ASSERT_TRUE(list.Create(&parent, CMatchReportGridWnd::kId));
  list.ShowWindow(SW_SHOW);
  list.MoveWindow(0, 0, 880, 200);
  ASSERT_EQ(list.AddReports({StockFill(1, 1000, 90000, 1)}, "8450"), 1);
  using G = CMatchReportGridWnd;
  auto shown = [&] {
    std::string s;
    for (int c = 0; c < G::kColumns; ++c) s += list.GetColumnWidth(c) > 0 ? '1' : '0';
    return s;
  };
  auto total = [&] {
    int w = 0;
    for (int c = 0; c < G::kColumns; ++c) w += list.GetColumnWidth(c);
    return w;
  };
  EXPECT_EQ(shown(), "111111111");
  EXPECT_EQ(total(), 880) << "the spare width is shared out";
  // Narrowing step by step drops the columns in their order, never the first three.
  std::vector<std::string> seen;
  for (int width = 880; width > 20; width -= 10) {
    list.MoveWindow(0, 0, width, 200);
    if (seen.empty() || seen.back() != shown()) seen.push_back(shown());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"111111111", "111111110", "111111100", "111111000", "111110000",
                                            "111100000", "111000000"}));
  list.MoveWindow(0, 0, 880, 200);

  // The link's text opens its fill and underlines; the rest of its row and cell do neither.
  const int y = list.GetHeaderHeight() + 2;
  list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, y));
  EXPECT_EQ(list.GetHoverRow(), 0);
  list.UpdateWindow();
  list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(list.GetColumnWidth(G::kLink) - 1, y));
  EXPECT_EQ(list.GetHoverRow(), -1) << "past the link's text";
  list.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, y));
  list.SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(list.GetHoverRow(), -1);
  list.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(list.GetColumnWidth(G::kLink) + 5, y));
  EXPECT_TRUE(opened.empty()) << "the time cell opens nothing";
  list.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(2, y));
  EXPECT_EQ(opened, std::vector<std::string>{"0012345"}) << "the fill's account";
  list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  list.SendMessage(WM_KEYDOWN, VK_BACK, 0);
  list.SendMessage(WM_KEYDOWN, 'A', 0);
  usertest::Pump();
  EXPECT_EQ(keys, (std::vector<UINT>{VK_SPACE, VK_BACK}));
  list.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MatchReportBarTest, TheListLinksEachFillShowsItsAccountAndScrollsWithItsFlatBar) {
  CMatchReportBarWnd bar;
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 300)));
  ASSERT_TRUE(bar.Create(frame));
  CMatchReportGridWnd& list = bar.GetList();
  list.MoveWindow(0, 0, 800, 120);
  CWnd* scroll = list.GetDlgItem(CMatchReportGridWnd::kScrollBarId);
  ASSERT_EQ(scroll, &list.GetScrollBar()) << "the flat bar is the list's child 9192";
  EXPECT_EQ(list.GetStyle() & WS_VSCROLL, 0u) << "no system scroll bar beside it";
  EXPECT_EQ(scroll->GetStyle() & WS_VISIBLE, 0u);

  ASSERT_EQ(list.AddReports({StockFill(1, 1000, 90000, 1)}, "8450"), 1);
  EXPECT_EQ(std::string(list.ColumnTitle(CMatchReportGridWnd::kLink).GetString()),
            std::string(CMatchReportGridWnd::LinkText().GetString()));
  EXPECT_FALSE(list.ColumnTitle(CMatchReportGridWnd::kAccount).IsEmpty());
  EXPECT_EQ(std::string(list.CellTextOf(0, CMatchReportGridWnd::kAccount).GetString()), "0012345");
  EXPECT_EQ(list.CellTextOf(0, CMatchReportGridWnd::kLink), CMatchReportGridWnd::LinkText());
  EXPECT_GT(list.GetColumnWidth(CMatchReportGridWnd::kAccount), 0);

  // Rows past the visible lines: the bar shows at the right edge and pages the list.
  for (int i = 2; i <= 40; ++i) list.AddReports({StockFill(i, 1000, 90000 + i, i)}, "8450");
  ASSERT_GT(list.GetRowCount(), list.GetVisibleRowCount());
  EXPECT_NE(scroll->GetStyle() & WS_VISIBLE, 0u);
  CRect rcBar, rcList;
  scroll->GetWindowRect(&rcBar);
  list.GetWindowRect(&rcList);
  EXPECT_EQ(rcBar.right, rcList.right);
  EXPECT_EQ(rcBar.Width(), CMatchReportGridWnd::kScrollBarWidth);
  list.SendMessage(WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(scroll->m_hWnd));
  EXPECT_EQ(list.GetTopRow(), list.GetVisibleRowCount());
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(list.GetScrollBar().GetScrollInfo(&si));
  EXPECT_EQ(si.nPos, list.GetTopRow());
  EXPECT_EQ(si.nMax, list.GetRowCount() - 1);
  list.Rebuild();
  EXPECT_EQ(scroll->GetStyle() & WS_VISIBLE, 0u) << "no rows to scroll";
  EXPECT_EQ(list.GetTopRow(), 0);
  frame->DestroyWindow();
  usertest::Pump();
}

namespace {

// A two-leg futures fill of account 0012345 at 11:00:00 (flag code 5).
std::string SpreadFill() {
  std::string spread(94, ' ');
  auto put = [&spread](size_t at, const std::string& v) { spread.replace(at, v.size(), v); };
  const std::pair<size_t, const char*> fields[] = {{0, "11"},         {2, "1"},     {3, "01"},          {5, "0012345"},
                                                   {12, "S0001"},     {17, "B"},    {21, "TXFF6"},      {31, "B"},
                                                   {32, "0017000000"}, {42, "TXFG6"}, {52, "S"},          {53, "0017050000"},
                                                   {63, "   1"},      {72, "20240603"}, {80, "110000"}, {86, "00000009"}};
  for (const auto& [at, v] : fields) put(at, v);
  return spread;
}

}  // namespace

// The bar's list asks the bar (0x6c1) for the account's query page by the fill's account and flag
// code; a second leg's row asks nothing. Its rows grow with a larger font only once the font
// change is applied, and Home and End are not its keys.
TEST_F(MatchReportBarTest, TheBarsListAsksForTheAccountQueryAndTakesItsFontsFromItsCopy) {
  std::vector<std::pair<std::string, int>> opened;
  CMatchReportAccountHost host;
  host.openRow = [&opened](CWnd*, const CString& text, int code) {
    opened.emplace_back(text.GetString(), code);
    return TRUE;
  };
  RegisterMatchReportBar({nullptr, nullptr, host});
  auto* frame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 300)));
  CMatchReportBarWnd bar;
  ASSERT_TRUE(bar.Create(frame));
  // Before Initialize the settings are not applied: the list's copy stays as it was.
  CMatchReportBarData early(bar.GetSettings());
  early.m_nMatchRows = 7;
  EXPECT_FALSE(bar.ApplySettings(early));
  EXPECT_NE(bar.GetSettings().m_nMatchRows, 7);
  bar.Initialize();
  EXPECT_TRUE(bar.ApplySettings(early)) << "the line count changed";
  EXPECT_EQ(bar.GetSettings().m_nMatchRows, 7);
  bar.MoveWindow(0, 0, 880, 200);
  CMatchReportBarListWnd& list = bar.GetList();
  ASSERT_EQ(list.AddReports({StockFill(1, 1000, 90000, 1)}, "8450"), 1);
  ASSERT_EQ(list.AddReports({SpreadFill()}, "8450"), 2);
  ASSERT_EQ(list.GetRowCount(), 3);
  const struct {
    int row;
    std::vector<std::pair<std::string, int>> opened;
  } rows[] = {{0, {{"0012345", 5}}}, {1, {}}, {2, {{"0012345", 1}}}};
  for (const auto& c : rows) {
    opened.clear();
    const int y = list.GetHeaderHeight() + c.row * list.GetRowHeight() + 2;
    list.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(2, y));
    EXPECT_EQ(opened, c.opened) << c.row;
  }

  const int height = list.GetRowHeight();
  CMatchReportBarData bigger(*list.GetSettings());
  bigger.SetFontSize(bigger.GetFontSize() + 10);
  list.SetSettings(&bigger);
  EXPECT_EQ(list.GetRowHeight(), height) << "not before the font change is applied";
  list.OnFontChanged();
  EXPECT_GT(list.GetRowHeight(), height);
  // A line is the text height and three pixels (margins and the rule), the header that and six.
  EXPECT_EQ(list.GetHeaderHeight(), list.GetRowHeight() + 3);
  // A click gives the list the focus, which its scroll keys need.
  frame->ShowWindow(SW_SHOW);
  frame->SetFocus();
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, list.GetHeaderHeight() + 2));
  list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, list.GetHeaderHeight() + 2));
  EXPECT_EQ(::GetFocus(), list.GetSafeHwnd());

  for (int i = 2; i <= 40; ++i) list.AddReports({StockFill(i, 1000, 90000 + i, i)}, "8450");
  ASSERT_GT(list.GetRowCount(), list.GetVisibleRowCount());
  list.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  const int top = list.GetTopRow();
  EXPECT_GT(top, 0);
  for (UINT key : {VK_HOME, VK_END}) {
    list.SendMessage(WM_KEYDOWN, key, 0);
    EXPECT_EQ(list.GetTopRow(), top) << key;
  }
  ::SetCursor(nullptr);
  EXPECT_TRUE(list.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(list.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)));
  EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW)) << "the arrow, over the link too";
  frame->DestroyWindow();
  usertest::Pump();
}
