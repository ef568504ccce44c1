// The stock manager over the quote library's test market: the notify-window registry and the
// relay of every message in registration order, the manager's own share of notifications, stock
// keys, list ids and first symbols, exchange rights and column-title sets.
#include "miratholm/quote/CStockMgr.h"

#include <gtest/gtest.h>

#include "clientlibs/DrixProxy/DrixProxy.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/ExchAuth.h"
#include "miratholm/quote/CIntTextTable.h"
#include "miratholm/quote/CQuoteTitleSet.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/StockMgrTestRig.h"
#include "miratholm/session/quote/CMgrHalp.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "miratholm/session/quote/CServerGroupChangeSvc.h"
#include "platform/mfc/CWinApp.h"

using stockmgr_test::Log;
using stockmgr_test::MakeRecordingWindow;
using stockmgr_test::Pump;
using stockmgr_test::Received;

namespace {

class StockMgrTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.ok); }
  stockmgr_test::Rig rig;
  CStockMgr& mgr = *rig.mgr;
};

// Init keeps the HTML host the login library gives (empty before a login), read afresh at
// each start.
TEST(StockMgrInit, KeepsTheHtmlHostTheLoginLibraryGives) {
  for (const char* host : {"", "html.example:8080"}) {
    ASSERT_TRUE(VornSetHalpSInfo(HalpSInfo::HTML, host));
    HWND parent = stockmgr_test::MakeRecordingWindow();
    CStockMgr mgr;
    const std::string dir = gox::test::MakeTempDir("stockmgr-init");
    mgr.SetUserFolder(dir.c_str());
    ASSERT_TRUE(mgr.CreateWnd(parent));
    EXPECT_TRUE(mgr.Init()) << host;
    EXPECT_EQ(CString(host), mgr.GetHtmlServer());
    DestroyWindow(parent);
    std::filesystem::remove_all(dir);
  }
  VornSetHalpSInfo(HalpSInfo::HTML, "");
}

TEST_F(StockMgrTest, SharesOneIntegerTextTable) {
  IIntTextTable* table = mgr.GetIntTextTable();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Get(7), CString()) << "a key never set";
  table->Set(7, "seven");
  table->Set(-1, "minus one");
  EXPECT_EQ(mgr.GetIntTextTable()->Get(7), CString("seven"));
  CIntTextTable a;
  a.Set(1, "one");
  CIntTextTable b(a), c;
  c = a;
  a.Set(1, "changed");
  EXPECT_EQ(b.Get(1), CString("one"));
  EXPECT_EQ(c.Get(1), CString("one"));
}

TEST_F(StockMgrTest, RegistryKeepsOneEntryPerWindow) {
  HWND a = MakeRecordingWindow(), b = MakeRecordingWindow();
  EXPECT_TRUE(mgr.AddNotifyWnd(a));
  EXPECT_FALSE(mgr.AddNotifyWnd(a));
  EXPECT_TRUE(mgr.AddNotifyWnd(b));
  EXPECT_EQ(2, mgr.GetNotifyWndCount());
  EXPECT_TRUE(mgr.RemoveNotifyWnd(a));
  EXPECT_FALSE(mgr.RemoveNotifyWnd(a));
  EXPECT_EQ(1, mgr.GetNotifyWndCount());
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(StockMgrTest, EveryMessageReachesRegisteredWindowsInOrderAndDeadOnesAreSkipped) {
  HWND a = MakeRecordingWindow(), dead = MakeRecordingWindow(), b = MakeRecordingWindow();
  mgr.AddNotifyWnd(b);
  mgr.AddNotifyWnd(dead);
  mgr.AddNotifyWnd(a);
  DestroyWindow(dead);
  HWND self = mgr.GetSafeHwnd();
  int32_t state = 5;
  for (UINT msg : {WM_STOCKMGR_SESSION, WM_STOCKMGR_PUSH, WM_STOCKMGR_CHANNEL1, WM_STOCKMGR_CHANNEL2})
    EXPECT_EQ(1, SendMessage(self, msg, 7, reinterpret_cast<LPARAM>(&state)));
  ASSERT_EQ(8u, Log().size());
  for (size_t i = 0; i < Log().size(); i++) {
    EXPECT_EQ(i % 2 ? a : b, Log()[i].wnd) << i;
    EXPECT_EQ(7u, Log()[i].kind);
  }
  // A live quote for a subscribed symbol goes the same way.
  Log().clear();
  CListID id(LISTID_BASEATTR, "2330.TW");
  CStockList* list = nullptr;
  ASSERT_TRUE(mgr.CreateStockListFor(&id, &list, 1));
  ASSERT_TRUE(list->SubscribeRows(nullptr, 1));
  rig.src.Deal(0, 32400, 58600, 3);
  Pump();
  std::vector<HWND> order;
  for (const Received& r : Log())
    if (r.message == WM_STOCKMGR_HALPDATA && r.symbol == "2330.TW") order.push_back(r.wnd);
  EXPECT_EQ((std::vector<HWND>{b, a}), order);
  EXPECT_EQ(1, mgr.GetDataMode());
  list->Release();
  mgr.RemoveNotifyWnd(dead);
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(StockMgrTest, StatusAndNewsKindsAreHandledBeforeOrInsteadOfTheRelay) {
  HWND a = MakeRecordingWindow();
  mgr.AddNotifyWnd(a);
  HWND self = mgr.GetSafeHwnd();
  struct Case {
    int kind;
    int32_t value;
    LRESULT result;
    size_t relayed;  // notifications seen by the window so far
    int dataMode;
  } cases[] = {
      {0, 100, 1, 1, 1}, {0, 102, 1, 2, 1}, {0, 101, 1, 3, 0}, {0, 108, 1, 4, 1},
      // The news kinds reach the panes once the news cage took them.
      {12, 0, 1, 5, 1},  {16, 0, 1, 6, 1},  {23, 0, 1, 7, 1},  {31, 1, 1, 8, 1},
  };
  for (const Case& c : cases) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetInt32(0, c.value);
    EXPECT_EQ(c.result, SendMessage(self, WM_STOCKMGR_HALPDATA, c.kind, reinterpret_cast<LPARAM>(rec.data)))
        << c.kind;
    EXPECT_EQ(c.relayed, Log().size()) << c.kind << " " << c.value;
    EXPECT_EQ(c.dataMode, mgr.GetDataMode()) << c.kind << " " << c.value;
  }
  EXPECT_EQ(108, mgr.GetLastDataStatus());
  // A news kind without its data is declined and never relayed.
  for (int kind : {12, 16, 17, 18, 19, 23}) {
    EXPECT_EQ(0, SendMessage(self, WM_STOCKMGR_HALPDATA, kind, 0)) << kind;
    EXPECT_EQ(8u, Log().size()) << kind;
  }
  mgr.RemoveNotifyWnd(a);
  DestroyWindow(a);
}

// A push update's trade-data-ready notice ("12" and the ready id) that the order-routing library
// takes is consumed; any other push goes on to the panes.
TEST_F(StockMgrTest, TakenTradeDataReadyNoticesAreNotRelayed) {
  HWND a = MakeRecordingWindow();
  mgr.AddNotifyWnd(a);
  std::vector<std::string> asked;
  CStockMgr::SetTradeDataReady([&](const char* id) {
    asked.push_back(id);
    return std::string(id) == "ABCDEFGHIJKLMNOP";
  });
  struct Case {
    int kind;
    std::vector<const char*> items;
    int first, count;
    std::vector<std::string> asked;
    size_t relayed;
  } cases[] = {
      {2, {"12ABCDEFGHIJKLMNOPQ"}, 0, 1, {"ABCDEFGHIJKLMNOP"}, 0},
      {2, {"12OTHER", "0912ABCDEFGHIJKLMNOP", "12ABCDEFGHIJKLMNOP"}, 0, 3, {"OTHER", "ABCDEFGHIJKLMNOP"}, 0},
      {2, {"12ABCDEFGHIJKLMNOP", "12OTHER"}, 1, 1, {"OTHER"}, 1},  // only the updated range counts
      {2, {"12OTHER"}, 0, 1, {"OTHER"}, 1},
      {2, {"11ABCDEFGHIJKLMNOP"}, 0, 1, {}, 1},
      {3, {"12ABCDEFGHIJKLMNOP"}, 0, 1, {}, 1},
  };
  for (const Case& c : cases) {
    Log().clear();
    asked.clear();
    CMsgSymbol msg;
    for (const char* item : c.items) msg.m_items.Add(item);
    msg.m_nFirst = c.first;
    msg.m_nCount = c.count;
    EXPECT_EQ(1, SendMessage(mgr.GetSafeHwnd(), WM_STOCKMGR_PUSH, c.kind, reinterpret_cast<LPARAM>(&msg)));
    EXPECT_EQ(c.asked, asked) << c.items[0];
    EXPECT_EQ(c.relayed, Log().size()) << c.items[0];
  }
  CStockMgr::SetTradeDataReady({});
  mgr.RemoveNotifyWnd(a);
  DestroyWindow(a);
}

TEST_F(StockMgrTest, KeysAreMadeOnlyForKnownSymbols) {
  CStockKey* key = nullptr;
  EXPECT_FALSE(mgr.CreateStockKey(nullptr, &key, 0));
  EXPECT_FALSE(mgr.CreateStockKey("", &key, 0));
  EXPECT_FALSE(mgr.CreateStockKey("9999.TW", &key, 0));
  EXPECT_EQ(nullptr, key);
  EXPECT_TRUE(mgr.CreateStockKey("2330.TW", nullptr, 0));
  ASSERT_TRUE(mgr.CreateStockKey("2330.TW", &key, 0));
  CString id;
  key->GetID(id);
  EXPECT_STREQ("2330.TW", id.GetString());
  delete key;
}

TEST_F(StockMgrTest, ListIdsResolveToWhatCanBeLoaded) {
  CGoxSymbolListMgr* lm = mgr.GetSymbolListMgr();
  ASSERT_NE(nullptr, lm);
  CListID def;
  ASSERT_TRUE(mgr.GetDefaultListID(lm, &def, FALSE));
  EXPECT_EQ(LISTID_USER, def.GetType());

  CListID missing(LISTID_USER, "ID_77");
  EXPECT_TRUE(mgr.ResolveListID(lm, &missing, FALSE));
  EXPECT_TRUE(missing == def);
  CListID base(LISTID_BASEATTR, "2330.TW");
  EXPECT_TRUE(mgr.ResolveListID(lm, &base, FALSE));
  CListID group(LISTID_GROUP, "Industries,Semis");
  EXPECT_FALSE(mgr.ResolveListID(lm, &group, FALSE));

  // The first sub-group that has symbols: "Empty" is passed over.
  CListID first;
  ASSERT_TRUE(mgr.GetFirstGroupListID(lm, &first, FALSE));
  EXPECT_EQ(LISTID_GROUP, first.GetType());
  EXPECT_NE(-1, first.GetID().Find(",Semis")) << first.GetID().GetString();

  // A user list that does not exist is re-pointed to that group, which loads.
  CListID gone(LISTID_USER, "ID_55");
  CStockList* list = nullptr;
  ASSERT_TRUE(mgr.CreateStockListFor(&gone, &list, 1));
  EXPECT_TRUE(gone == first);
  ASSERT_EQ(2, list->GetCount());
  CString s;
  list->GetSymbolID(1, s, FALSE);
  EXPECT_STREQ("12330.TW", s.GetString());
  CString name;
  list->GetName(name);
  EXPECT_STREQ("Semis", name.GetString());
  list->Release();

  // No manager's window: nothing is made.
  CListID all(LISTID_ALL, "");
  EXPECT_FALSE(mgr.CreateStockListFor(&all, nullptr, 1));
  EXPECT_FALSE(mgr.CreateStockListFor(nullptr, &list, 1));
}

TEST_F(StockMgrTest, FirstSymbolComesFromTheListThenTheDefaultThenTheIndex) {
  CGoxSymbolListMgr* lm = mgr.GetSymbolListMgr();
  ASSERT_TRUE(lm->AddSymbolList("ID_9", LISTID_USER, "mine", "2317.TW,2330.TW", FALSE));
  ASSERT_TRUE(lm->AddSymbolList("ID_8", LISTID_USER, "empty", "", FALSE));
  CString sym;
  CListID mine(LISTID_USER, "ID_9");
  EXPECT_TRUE(mgr.GetFirstSymbol(&sym, &mine));
  EXPECT_STREQ("2317.TW", sym.GetString());

  // An empty list falls back to the default list; the id keeps the list that loaded first.
  CListID def;
  mgr.GetDefaultListID(lm, &def, FALSE);
  CStockList* dl = nullptr;
  ASSERT_TRUE(mgr.CreateStockListFor(&def, &dl, 1));
  CString expected;
  dl->GetSymbolID(0, expected, FALSE);
  dl->Release();
  sym.Empty();
  CListID empty(LISTID_USER, "ID_8");
  mgr.GetFirstSymbol(&sym, &empty);
  EXPECT_STREQ(expected.GetString(), sym.GetString());
  EXPECT_STREQ("ID_8", empty.GetID().GetString());

  // Without any loadable list the answer is the index.
  sym.Empty();
  CStockMgr bare;
  EXPECT_FALSE(bare.GetFirstSymbol(&sym, nullptr));
  EXPECT_STREQ("TSE.TW", sym.GetString());
}

TEST_F(StockMgrTest, ExchangeRightsStopAtTheFirstAuthorisedCode) {
  CSymbolTableMgr* t = mgr.GetSymbolTableMgr();
  ASSERT_NE(nullptr, t);
  t->InitAuthorizedExch("OT");
  int out = -1;
  CString none;
  EXPECT_FALSE(mgr.CheckExchListAuth(&none, &out));
  EXPECT_EQ(0, out);
  struct Case {
    const char* codes;
    int auth;
  } cases[] = {{"TW,OT,TF", 1}, {"TW", 0}, {"TF,TW", 0}, {"OT", 1}};
  for (const Case& c : cases) {
    CString codes(c.codes);
    EXPECT_TRUE(mgr.CheckExchListAuth(&codes, &out)) << c.codes;
    EXPECT_EQ(c.auth, out) << c.codes;
  }
  // An authorised exchange without a rights record of the login counts as authorised.
  EXPECT_EQ(1, mgr.CheckSymbolExchAuth("6488.TWO", &out));
  EXPECT_EQ(1, out);
  mgr.CheckSymbolExchAuth("2330.TW", &out);
  EXPECT_EQ(0, out);
}

TEST_F(StockMgrTest, TitleSetsAreChosenByPositionAndIdWithTheDefaultInPlaceOfUnknownOnes) {
  CGoxTitleMgr* tm = mgr.GetTitleMgr();
  ASSERT_NE(nullptr, tm);
  ASSERT_TRUE(tm->AddNewTitle("U1", "mine", 5, "2,48/49,50"));
  CString def;
  ASSERT_TRUE(mgr.GetDefaultTitleID(&def));
  EXPECT_TRUE(mgr.IsTitleValid("U1"));
  EXPECT_FALSE(mgr.IsTitleValid("NOPE"));
  EXPECT_FALSE(mgr.IsTitleValid(""));
  struct Case {
    const char* id;  // NULL: by position
    int index;
    const char* expect;
  } cases[] = {{"U1", 0, "U1"}, {"NOPE", 0, nullptr}, {nullptr, 0, nullptr}, {nullptr, 9999, nullptr},
               {nullptr, -1, nullptr}};
  for (const Case& c : cases) {
    CQuoteTitleSet* set = nullptr;
    ASSERT_TRUE(c.id ? mgr.CreateTitle(c.id, &set) : mgr.CreateTitleAt(c.index, &set)) << c.index;
    CString got;
    set->GetID(got);
    EXPECT_STREQ(c.expect ? c.expect : def.GetString(), got.GetString()) << (c.id ? c.id : "") << c.index;
    delete set;
  }
  CQuoteTitleSet* last = nullptr;
  ASSERT_TRUE(mgr.CreateTitleAt(tm->GetCount() - 1, &last));
  CString lastID;
  last->GetID(lastID);
  EXPECT_STREQ("U1", lastID.GetString());
  delete last;
}

}  // namespace

namespace {

// The list and title set-up, at start and at every login, reads the auto-play lists of the
// manager's user folder (the account's own when settings follow the account).
TEST_F(StockMgrTest, TheListAndTitleSetUpReadsTheAutoPlayListsOfTheUserFolder) {
  std::vector<std::string> folders;
  mgr.SetAutoPlayListLoader([&](const CString& folder) { folders.push_back(folder.GetString()); });
  ASSERT_TRUE(mgr.InitListAndTitleMgrs());
  mgr.SetAutoPlayListLoader({});
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0], mgr.GetUserFolder().GetString());
}

// With the default-exchange mode 1 the list and title set-up makes the user's exchanges the
// default ones; mode 0 keeps the market's.
TEST_F(StockMgrTest, TheUsersDefaultExchangesAreTheListManagersInMode1) {
  CUIntArray user;
  user.Add(QUOTE_EXCH_OTC);
  GetSysParam().SetUserDefExch(user);
  CGoxSymbolListMgr* list = mgr.GetSymbolListMgr();
  ASSERT_NE(list, nullptr);
  const BOOL marketsOtc = list->IsDefaultExchange(QUOTE_EXCH_OTC), marketsTse = list->IsDefaultExchange(QUOTE_EXCH_TSE);
  for (int mode : {1, 0}) {
    SCOPED_TRACE(mode);
    GetSysParam().SetDefExchMode(mode);
    list->SetUseUserDefExch(FALSE);
    ASSERT_TRUE(mgr.InitListAndTitleMgrs());
    EXPECT_EQ(list->IsDefaultExchange(QUOTE_EXCH_OTC), mode == 1 ? TRUE : marketsOtc);
    EXPECT_EQ(list->IsDefaultExchange(QUOTE_EXCH_TSE), mode == 1 ? FALSE : marketsTse);
  }
  GetSysParam().SetDefExchMode(0);
  GetSysParam().SetUserDefExch(CUIntArray());
}

TEST_F(StockMgrTest, SessionNoticesAreActedOnAndRelayed) {
  HWND a = MakeRecordingWindow();
  mgr.AddNotifyWnd(a);
  HWND self = mgr.GetSafeHwnd();
  // Another part of the program adds a title set: the session message of type 5 reloads them.
  CGoxTitleMgr other;
  ASSERT_TRUE(other.Init(rig.dir.c_str()));
  ASSERT_TRUE(other.AddNewTitle("U7", "theirs", 0, "2,48"));
  EXPECT_FALSE(mgr.IsTitleValid("U7"));
  BYTE rec[512] = {};
  int32_t type = 5;
  std::memcpy(rec + 72, &type, 4);
  EXPECT_EQ(1, SendMessage(self, WM_STOCKMGR_SESSION, STOCKMGR_SESSION_MESSAGE, reinterpret_cast<LPARAM>(rec)));
  EXPECT_TRUE(mgr.IsTitleValid("U7"));
  // Type 14: the user's default settings changed elsewhere and are read again.
  int reloads = 0;
  mgr.SetUserDefaultsReloader([&] { ++reloads; });
  type = 14;
  std::memcpy(rec + 72, &type, 4);
  SendMessage(self, WM_STOCKMGR_SESSION, STOCKMGR_SESSION_MESSAGE, reinterpret_cast<LPARAM>(rec));
  EXPECT_EQ(1, reloads);
  mgr.SetUserDefaultsReloader({});
  // Type 13: the page numbers changed elsewhere and are read again from the user folder.
  std::vector<std::string> pageFolders;
  mgr.SetPageNumbersLoader([&](const CString& folder) { pageFolders.push_back(folder.GetString()); });
  type = 13;
  std::memcpy(rec + 72, &type, 4);
  SendMessage(self, WM_STOCKMGR_SESSION, STOCKMGR_SESSION_MESSAGE, reinterpret_cast<LPARAM>(rec));
  mgr.SetPageNumbersLoader({});
  ASSERT_EQ(pageFolders.size(), 1u);
  EXPECT_EQ(pageFolders[0], mgr.GetUserFolder().GetString());
  // Type 19: the menu configuration is read again only for a text that names this edition.
  int menuReloads = 0;
  mgr.SetMenuConfigReloader([&] { ++menuReloads; });
  const CString edition = mgr.GetEditionTag();
  mgr.SetEditionTag("EDT");
  type = 19;
  std::memcpy(rec + 72, &type, 4);
  const struct {
    const char* text;
    int reloads;
  } editions[] = {{"EDT,2026", 1}, {"EDT", 1}, {"OTHER,EDT", 0}, {"", 0}};
  for (const auto& e : editions) {
    menuReloads = 0;
    std::memset(rec + 76, 0, 64);
    std::memcpy(rec + 76, e.text, std::strlen(e.text));
    SendMessage(self, WM_STOCKMGR_SESSION, STOCKMGR_SESSION_MESSAGE, reinterpret_cast<LPARAM>(rec));
    EXPECT_EQ(e.reloads, menuReloads) << e.text;
  }
  std::memset(rec + 76, 0, 64);
  mgr.SetEditionTag(edition);
  mgr.SetMenuConfigReloader({});
  // Type 18 with the number 2: the login's data-server information is in, the server group's
  // services are made (the logout below lets them go) and the exchange rights are read anew;
  // another number does neither.
  struct Login : ICommonHost {
    CString GetLoginValue(const CString& name) override { return name == "EXCHAUTH" ? rights : CString(); }
    CString rights = "3,";
  } login;
  ICommonHost* oldHost = GetCommonHost();
  SetCommonHost(&login);
  LoadExchAuthList();
  login.rights = "4,";
  struct Service : IServerGroupDataService {
    void SetHost(const std::vector<CString>&, const CString&) override {}
    CString GetCurrentHost() override { return "host"; }
    void OnServerGroupChanged(const CString&, int) override {}
    CString GetServiceTypeName() override { return "KelvoServiceHost"; }
  };
  int made = 0;
  SetServerGroupDataServiceFactory([&](int) -> std::shared_ptr<IServerGroupDataService> {
    ++made;
    return std::make_shared<Service>();
  });
  type = 18;
  std::memcpy(rec + 72, &type, 4);
  for (const char* text : {"1", "2"}) {
    std::memset(rec + 76, 0, sizeof rec - 76);
    std::memcpy(rec + 76, text, std::strlen(text));
    SendMessage(self, WM_STOCKMGR_SESSION, STOCKMGR_SESSION_MESSAGE, reinterpret_cast<LPARAM>(rec));
    EXPECT_EQ(text[0] == '2' ? 1 : 0, made) << text;
    EXPECT_EQ(text[0] == '2', IsExchAuthorized(4) == TRUE) << text;
    EXPECT_EQ(text[0] != '2', IsExchAuthorized(3) == TRUE) << text;
  }
  SetCommonHost(oldHost);
  LoadExchAuthList();
  EXPECT_STREQ("host", CServerGroupChangeSvc::GetInstance().GetServiceHost(14));

  // A logout empties the account filter; every kind, with or without a record, is relayed.
  CStringArray ids;
  ids.Add("123");
  mgr.SetAccounts(ids);
  EXPECT_FALSE(mgr.IsAuthorizedAccount("999"));
  int32_t state = 999;
  SendMessage(self, WM_STOCKMGR_SESSION, STOCKMGR_SESSION_LOGIN, reinterpret_cast<LPARAM>(&state));
  EXPECT_TRUE(mgr.IsAuthorizedAccount("999"));
  EXPECT_STREQ("", CServerGroupChangeSvc::GetInstance().GetServiceHost(14));
  SetServerGroupDataServiceFactory(nullptr);
  const int bare[] = {STOCKMGR_SESSION_LOGIN, STOCKMGR_SESSION_TRADELOGIN, STOCKMGR_SESSION_HOLDINGS, 42};
  for (int kind : bare)
    EXPECT_EQ(1, SendMessage(self, WM_STOCKMGR_SESSION, kind, 0)) << kind;
  std::vector<WPARAM> kinds;
  for (const Received& r : Log()) kinds.push_back(r.kind);
  EXPECT_EQ((std::vector<WPARAM>{3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 8, 9, 42}), kinds);
  mgr.RemoveNotifyWnd(a);
  DestroyWindow(a);
}

// Quote notice 32 goes to the trade library's stock manager, then to the plug-ins (action 9 with
// the kind and its data), then to the panes; notice 38 sets the order-routing library's clock
// only in match-report mode; an account's holdings list (type 3) goes to the companion program.
// The quote status codes tell the plug-ins of the data mode: codes that start the data flow 0,
// those that stop it 1, any other code nothing.
TEST_F(StockMgrTest, QuoteStatusCodesTellThePlugInsTheDataMode) {
  std::vector<int> modes;
  mgr.SetDataModeNotifier([&](int mode) { modes.push_back(mode); });
  for (int32_t code : {100, 101, 102, 106, 107, 108, 109}) {
    EXPECT_EQ(1, SendMessage(mgr.GetSafeHwnd(), WM_STOCKMGR_HALPDATA, 0, reinterpret_cast<LPARAM>(&code)));
    EXPECT_EQ(code, mgr.GetLastDataStatus());
  }
  EXPECT_EQ((std::vector<int>{0, 1, 0, 1, 0, 1}), modes);
  EXPECT_EQ(1, SendMessage(mgr.GetSafeHwnd(), WM_STOCKMGR_HALPDATA, 0, 0));
  EXPECT_EQ(6u, modes.size()) << "no code, no mode";
  mgr.SetDataModeNotifier({});
}

// The quote server's status 999 and the login server's logout (999) each stop the channel's
// health check once; other codes leave it running, and a stopped check stays at zero.
TEST_F(StockMgrTest, TheQuoteHealthCheckStopsOnStatus999AndOnTheLogout) {
  CMgrHalp halp;
  ASSERT_EQ(&halp, GetMgrHalp());
  halp.StartCheckTimer();
  halp.StartCheckTimer();
  HWND self = mgr.GetSafeHwnd();
  for (int32_t code : {100, 101, 104}) SendMessage(self, WM_STOCKMGR_HALPDATA, 0, reinterpret_cast<LPARAM>(&code));
  EXPECT_EQ(2, halp.GetCheckTimerCount());
  int32_t status = 999;
  SendMessage(self, WM_STOCKMGR_HALPDATA, 0, reinterpret_cast<LPARAM>(&status));
  EXPECT_EQ(1, halp.GetCheckTimerCount());
  int32_t login = 0;
  SendMessage(self, WM_STOCKMGR_SESSION, STOCKMGR_SESSION_LOGIN, reinterpret_cast<LPARAM>(&login));
  EXPECT_EQ(1, halp.GetCheckTimerCount()) << "a login result 0 is no logout";
  int32_t logout = 999;
  SendMessage(self, WM_STOCKMGR_SESSION, STOCKMGR_SESSION_LOGIN, reinterpret_cast<LPARAM>(&logout));
  EXPECT_EQ(0, halp.GetCheckTimerCount());
  SendMessage(self, WM_STOCKMGR_HALPDATA, 0, reinterpret_cast<LPARAM>(&status));
  EXPECT_EQ(0, halp.GetCheckTimerCount());
}

// A trade login has the trade API read the user's trade settings again before the windows hear
// of it; a trade logout does not, and is still relayed.
TEST_F(StockMgrTest, ATradeLoginReadsTheTradeSettingsAgain) {
  CWinApp app("StockMgrTradeTest");
  app.SetRegistryKey("MiratholmTest");
  CDealMgr* deals = DealMgrStart();
  const int before = deals->GetTradeSetting()->nToBarMode;
  app.WriteProfileInt("TradeSetting", "ToBarMode", before == 2 ? 1 : 2);
  HWND pane = MakeRecordingWindow();
  mgr.AddNotifyWnd(pane);
  for (int32_t state : {0, 1}) {
    BYTE rec[64] = {};
    std::memcpy(rec, "TS01", 4);
    std::memcpy(rec + 32, &state, 4);
    Log().clear();
    EXPECT_EQ(1, SendMessage(mgr.GetSafeHwnd(), WM_STOCKMGR_SESSION, STOCKMGR_SESSION_TRADELOGIN,
                             reinterpret_cast<LPARAM>(rec)));
    ASSERT_EQ(1u, Log().size()) << state;
    EXPECT_EQ(pane, Log()[0].wnd);
    EXPECT_EQ(state == 0 ? before : (before == 2 ? 1 : 2), deals->GetTradeSetting()->nToBarMode) << state;
  }
  app.WriteProfileInt("TradeSetting", "ToBarMode", before);

  // The companion program: its flag follows the trade login; its download is asked for only
  // when its installer is missing and the login has the US market live.
  const struct {
    BOOL installed, eod;
    bool asked;
  } cases[] = {{FALSE, FALSE, true}, {TRUE, FALSE, false}, {FALSE, TRUE, false}, {TRUE, TRUE, false}};
  for (const auto& c : cases) {
    std::vector<std::string> heard;
    CStockMgr::CompanionTradeHooks hooks;
    hooks.setTradeLogin = [&](BOOL on) {
      heard.push_back(on ? "on" : "off");
      return TRUE;
    };
    hooks.checkInstaller = [&] { return c.installed; };
    hooks.checkEod = [&](int exchange) {
      heard.push_back("eod" + std::to_string(exchange));
      return c.eod;
    };
    hooks.askDownload = [&] {
      heard.push_back("ask");
      return TRUE;
    };
    mgr.SetCompanionTradeHooks(std::move(hooks));
    for (int32_t state : {1, 0}) {
      BYTE rec[64] = {};
      std::memcpy(rec + 32, &state, 4);
      SendMessage(mgr.GetSafeHwnd(), WM_STOCKMGR_SESSION, STOCKMGR_SESSION_TRADELOGIN, reinterpret_cast<LPARAM>(rec));
    }
    std::vector<std::string> want{"on"};
    if (!c.installed) want.push_back("eod12");
    if (c.asked) want.push_back("ask");
    want.push_back("off");
    EXPECT_EQ(want, heard) << c.installed << c.eod;
  }
  mgr.SetCompanionTradeHooks({});
  mgr.RemoveNotifyWnd(pane);
  DestroyWindow(pane);
  DealMgrStop();
}

TEST_F(StockMgrTest, TradeLibraryPlugInsClockAndCompanionHearTheirNotices) {
  HWND pane = MakeRecordingWindow(), trader = MakeRecordingWindow();
  mgr.AddNotifyWnd(pane);
  CStockMgr2* trade = StockMgrStart();
  ASSERT_TRUE(trade->Create(nullptr, TRUE));
  trade->AddNotifyWnd(trader);
  std::vector<std::pair<int, int>> actions;  // action, kind of the pair
  mgr.SetPluginActionBroadcaster([&](int action, void* data) {
    const auto* pair = static_cast<const std::pair<int, LPARAM>*>(data);
    actions.emplace_back(action, pair ? pair->first : -1);
    Log().push_back({nullptr, 0, static_cast<WPARAM>(action), ""});
  });
  int32_t value = 7;
  EXPECT_EQ(1, SendMessage(mgr.GetSafeHwnd(), WM_STOCKMGR_HALPDATA, 32, reinterpret_cast<LPARAM>(&value)));
  ASSERT_EQ(3u, Log().size());
  EXPECT_EQ(trader, Log()[0].wnd);
  EXPECT_EQ(nullptr, Log()[1].wnd);
  EXPECT_EQ(pane, Log()[2].wnd);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{9, 32}}), actions);
  mgr.SetPluginActionBroadcaster({});
  trade->Fini();
  StockMgrStop();

  // 2027-01-03 10:20:30 in the zone the clock is read in.
  struct tm when = {};
  when.tm_year = 127;
  when.tm_mon = 0;
  when.tm_mday = 3;
  when.tm_hour = 10;
  when.tm_min = 20;
  when.tm_sec = 30;
  when.tm_isdst = -1;
  const time_t at = mktime(&when);
  mgr.SetSessionClock([at] { return at; });
  for (int mode : {0, 1}) {
    DrixSetServerTime(0, 0);
    ASSERT_TRUE(YorvSetServerTime(20000101, 0));
    mgr.SetMiratMode(mode);
    EXPECT_EQ(1, SendMessage(mgr.GetSafeHwnd(), WM_STOCKMGR_HALPDATA, 38, 0));
    int date = -1, time = -1;
    DrixGetServerTime(&date, &time);
    EXPECT_EQ(mode ? 20270103 : 0, date) << mode;
    EXPECT_EQ(mode ? 102030 : 0, time) << mode;
    // The trade API hears the time in every mode.
    ASSERT_TRUE(YorvGetServerTime(&date, &time));
    EXPECT_EQ(20270103, date) << mode;
    EXPECT_EQ(102030, time) << mode;
  }
  mgr.SetMiratMode(0);
  mgr.SetSessionClock({});

  std::vector<std::string> synced;
  mgr.SetCompanionListSync([&](int type, const CString& key, const CString&, const CString&) {
    synced.push_back(std::to_string(type) + ":" + key.GetString());
  });
  for (int type : {1, 3}) {
    BYTE rec[128] = {};
    std::memcpy(rec, "ACC1", 4);
    std::memcpy(rec + 32, "9A01", 4);
    std::memcpy(rec + 64, &type, 4);
    EXPECT_EQ(1, SendMessage(mgr.GetSafeHwnd(), WM_STOCKMGR_SESSION, STOCKMGR_SESSION_HOLDINGS,
                             reinterpret_cast<LPARAM>(rec)));
  }
  EXPECT_EQ((std::vector<std::string>{"6:39A01"}), synced);
  mgr.SetCompanionListSync({});
  mgr.RemoveNotifyWnd(pane);
  DestroyWindow(pane);
  DestroyWindow(trader);
}

}  // namespace

namespace {

// Benchmark and related lists: the index 5 TSE.TW counts 2330.TW and 2317.TW; 6 FITX*1.TF is
// its future.
class StockMgrRelationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rig.ok); }
  static void AddFuture(CHalpTestSource& src) {
    src.AddSymbol("FITX*1.TF", "TX near", QUOTE_EXCH_TAIFEX, QUOTE_TYPE_FUTURES, 2, 2000000, "TSE.TW", "TSE.TW");
    src.Info(5).relatedId = "FITX*1.TF";
    src.SetGroups({{4, "TSE.TW", "Index", {0, 1}}});
  }
  static std::vector<std::string> Rows(CStockList* list) {
    std::vector<std::string> out;
    for (int i = 0; list && i < list->GetCount(); i++) {
      CString id;
      list->GetSymbolID(i, id, FALSE);
      out.push_back(static_cast<const char*>(id));
    }
    return out;
  }
  stockmgr_test::Rig rig{AddFuture};
  CStockMgr& mgr = *rig.mgr;
};

using Ids = std::vector<std::string>;

TEST_F(StockMgrRelationTest, BenchmarkAndRelatedListsComeFromTheQuoteLibrary) {
  CStockKey* key = nullptr;
  ASSERT_TRUE(mgr.CreateStockKey("2330.TW", &key, 0));
  CStockList* list = nullptr;
  ASSERT_TRUE(mgr.CreateBenchmarkList(key, &list));
  EXPECT_EQ((Ids{"TSE.TW"}), Rows(list));
  EXPECT_EQ(1, list->GetRowTag(0));  // the first benchmark comes tagged as shown
  EXPECT_TRUE(list->ContainsSymbol("TSE.TW"));
  list->Release();
  list = nullptr;
  ASSERT_TRUE(mgr.GetRelatedSymbolList(key, 6, &list));
  EXPECT_EQ((Ids{"TSE.TW"}), Rows(list));
  list->Release();
  for (int bad : {0, 8}) {
    list = nullptr;
    EXPECT_FALSE(mgr.GetRelatedSymbolList(key, bad, &list));
    EXPECT_EQ(nullptr, list);
  }
  EXPECT_FALSE(mgr.CreateBenchmarkList(nullptr, &list));
  delete key;

  // An index has no benchmark: an empty list, and no benchmark symbol.
  ASSERT_TRUE(mgr.CreateStockKey("TSE.TW", &key, 0));
  list = nullptr;
  ASSERT_TRUE(mgr.CreateBenchmarkList(key, &list));
  EXPECT_EQ(0, list->GetCount());
  list->Release();
  list = nullptr;
  ASSERT_TRUE(mgr.GetRelatedSymbolList(key, 7, &list));
  EXPECT_EQ((Ids{"FITX*1.TF"}), Rows(list));
  list->Release();
  delete key;

  CString bench;
  EXPECT_TRUE(mgr.GetBenchmarkSymbol("FITX*1.TF", &bench));
  EXPECT_STREQ("TSE.TW", bench);
  EXPECT_FALSE(mgr.GetBenchmarkSymbol("TSE.TW", &bench));
  CStringArray ids;
  ids.Add("stale");
  EXPECT_TRUE(mgr.GetRelatedSymbolIDs("TSE.TW", 3, &ids));
  ASSERT_EQ(1, ids.GetSize());
  EXPECT_STREQ("FITX*1.TF", ids[0]);
  EXPECT_FALSE(mgr.GetRelatedSymbolIDs("TSE.TW", 8, &ids));
  EXPECT_FALSE(mgr.GetRelatedSymbolIDs("", 3, &ids));
}

TEST_F(StockMgrRelationTest, AListsExtendAttrsAndReloadsGoThroughTheQuoteLibrary) {
  CStockList* list = nullptr;
  CStockKey* key = nullptr;
  ASSERT_TRUE(mgr.CreateStockKey("2330.TW", &key, 0));
  ASSERT_TRUE(mgr.GetRelatedSymbolList(key, 6, &list));
  delete key;
  CStringArray values;
  CRowSelection one{0};
  EXPECT_TRUE(list->GetExtendAttrs(152, values, &one));
  ASSERT_EQ(1, values.GetSize());
  EXPECT_STREQ("--", values[0]);
  EXPECT_FALSE(list->GetExtendAttrs(152, values, nullptr));
  EXPECT_TRUE(list->UpdateQuoteData(1, nullptr));
  EXPECT_TRUE(list->ClearQuoteBuffer(1));
  list->Release();
}

TEST(StockKeyExtAttr, VersionsOfAnAttributeText) {
  struct Case {
    const char* text;
    const char* version;
    const char* want;
  } cases[] = {{"V1=12;V2=34", "V2", "34"}, {"V1=12;V2=34", "V3", "--"}, {"56", "V2", "56"},
               {"", "V1", "--"},            {"V1=;V2=3", "V1", "--"},     {"--", "V1", "--"}};
  for (const Case& c : cases) {
    CString v;
    EXPECT_TRUE(CStockKey::ParseExtAttr(c.text, c.version, v));
    EXPECT_STREQ(c.want, v) << c.text << " " << c.version;
  }
  CString v;
  EXPECT_FALSE(CStockKey::ParseExtAttr(nullptr, "V1", v));
}

}  // namespace
