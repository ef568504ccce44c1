// The main frame: its number and window class, menus from the delivered configuration (markers,
// codes, the nine-menu limit) or the built-in ones with a note, the symbol combo, the status
// bar's clock and connection, and the common-page file.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <chrono>
#include <functional>
#include <set>
#include <vector>
#include <cstdlib>
#include <memory>
#include <thread>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>

#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/docview/CAutoPlayList.h"
#include "miratholm/docview/CAutoPlayListDlg.h"
#include "miratholm/layout/ExplorerHelpPages.h"
#include "miratholm/docview/CChildFrame.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/docview/SystemPages.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/frame/CommonPages.h"
#include "miratholm/frame/FunctionMenus.h"
#include "miratholm/frame/MainFrameServices.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"
#include "miratholm/bookmark/CBMAddDlg.h"
#include "miratholm/layout/CPageFileDlgs.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/AboutBoxDlg.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/frame/BarsMgr.h"
#include "miratholm/marquee/NewsMarquee.h"
#include "miratholm/frame/PluginColorService.h"
#include "miratholm/bookmark/BookmarkFile.h"
#include "miratholm/frame/plugins/PluginRegistry.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/panes/signals/CHtmlMessageDlg.h"
#include "platform/win32/pathmap.h"
#include <sys/stat.h>
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "platform/display/display.h"
#include "platform/controls/controls.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "platform/win32/killwrite_testutil.h"

namespace {

std::string TempDir() {
  // Inside the private data root, which goes with the test run.
  std::string tmpl = GetDataRoot() + "/frame_test.XXXXXX";
  char* made = mkdtemp(tmpl.data());
  return made ? std::string(made) : std::string();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string MenuText(HMENU m, int pos) {
  char buf[256] = {};
  GetMenuStringA(m, static_cast<UINT>(pos), buf, sizeof buf, MF_BYPOSITION);
  return buf;
}

// ---- Common pages -------------------------------------------------------------------------------

TEST(CommonPages, ReadSkipsBadEntriesAndKeepsUnmentionedSlots) {
  std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  std::string file = dir + "/CommonPage.xml";
  WriteAll(file,
           "<?xml version='1.0' encoding='big5' ?>\n<COMMONUSEPAGE>\n"
           "\t<PAGE Index='0' Url='page://a' Name='A'/>\n"
           "\t<PAGE Index='1' Url='page://b'/>\n"         // no Name: skipped, reading goes on
           "\t<PAGE Index='x' Url='page://c' Name='C'/>\n"  // no integer Index
           "\t<PAGE Index='20' Url='page://d' Name='D'/>\n"
           "\t<PAGE Index='-1' Url='page://e' Name='E'/>\n"
           "\t<PAGE Index='3' Url='' Name='F'/>\n"          // empty: keeps the slot's text
           "\t<PAGE Index='4' Url='page://g' Name='G &amp; &apos;H&apos;'/>\n"
           "</COMMONUSEPAGE>\n");
  CCommonPages pages;
  pages.url[3] = "keep";
  pages.name[3] = "Keep";
  ASSERT_TRUE(pages.Read(file));
  EXPECT_EQ(pages.url[0], "page://a");
  EXPECT_EQ(pages.url[1], "");
  EXPECT_EQ(pages.url[3], "keep");
  EXPECT_EQ(pages.name[4], "G & 'H'");
  EXPECT_EQ(pages.url[4], "page://g");
  for (int i : {2, 5, 19}) EXPECT_EQ(pages.url[i], "") << i;

  CCommonPages untouched;
  untouched.url[0] = "u";
  EXPECT_FALSE(untouched.Read(dir + "/missing.xml"));
  WriteAll(dir + "/bad.xml", "<COMMONUSEPAGE><PAGE");
  EXPECT_FALSE(untouched.Read(dir + "/bad.xml"));
  EXPECT_EQ(untouched.url[0], "u");
}

TEST(CommonPages, WriteEscapesNamesDropsIncompleteSlotsAndReadsBack) {
  std::string dir = TempDir();
  ASSERT_FALSE(dir.empty());
  std::string file = dir + "/CommonPage.xml";
  CCommonPages pages;
  pages.url[0] = "quote/list";
  pages.name[0] = std::string(ACP("台積")) + " <'&\">";  // a page name a user typed
  pages.url[2] = "page://x";                             // no name: dropped and cleared
  pages.url[7] = "http://h/?a=1&b=2";
  pages.name[7] = "web";
  ASSERT_TRUE(pages.Write(file));
  EXPECT_EQ(pages.url[2], "");
  std::string text = ReadAll(file);
  EXPECT_EQ(text.rfind("<?xml version='1.0' encoding='big5' ?>\n<COMMONUSEPAGE>\n", 0), 0u);
  EXPECT_NE(text.find("\t<PAGE Index='0' Url='page://quote/list' Name='"), std::string::npos);
  EXPECT_NE(text.find("Url='http://h/?a=1&amp;b=2'"), std::string::npos);
  EXPECT_EQ(text.find("Index='2'"), std::string::npos);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(text.c_str()));

  CCommonPages back;
  ASSERT_TRUE(back.Read(file));
  EXPECT_EQ(back.name[0], pages.name[0]);
  EXPECT_EQ(back.url[0], "page://quote/list");
  EXPECT_EQ(back.url[7], "http://h/?a=1&b=2");
  EXPECT_FALSE(pages.Write(dir + "/no/such/folder/CommonPage.xml"));

  // A writer killed while it saves leaves the list whole.
  EXPECT_EQ(gox::test::KillsWhileWriting(file,
                                         [&](int n) {
                                           pages.name[7] = n ? "web" : "the web";
                                           return pages.Write(file);
                                         }),
            "");
  EXPECT_TRUE(back.Read(file));
}

// ---- Function menus ---------------------------------------------------------------------------

const char* kMenuConfig = R"(<Configuration><TopMenu>
  <Menu ID="0" name="Quotes &amp; more">
    <MenuItem Text="Seven" Url="page://7" Desc="d7" Code="7"/>
    <MenuItem Text="Hundred" Url="page://120" Code="120"/>
    <MenuItem Text="Six hundred" Url="page://600" Code="600"/>
    <MenuItem Text=""/>
    <MenuItem Url="page://no-text"/>
    <MenuItem Text="No url"/>
    <MenuItem Text="R&amp;D" Url="page://rd"/>
  </Menu>
  <Menu ID="1" name="Marks">
    <MenuItem Text="Chart" Url="page://chart;FUNC:Chart"/>
    <MenuItem Text="Hidden" Url="page://h;FUNC:Nope"/>
    <MenuItem Text="Tse" Url="http://q/tse?EXCHAUTH:TSE,OTC;x"/>
    <MenuItem Text="Fut" Url="http://q/fut?EXCHAUTH:FUT"/>
    <MenuItem Text="Wilm" Url="page://w?WILM"/>
    <PopupMenu Text="Empty"><MenuItem Text="Gone" Url="page://g;FUNC:Nope"/></PopupMenu>
    <PopupMenu Text="Kept"><MenuItem Text="In" Url="page://in"/></PopupMenu>
  </Menu>
  <Menu name="2"/><Menu name="3"/><Menu name="4"/><Menu name="5"/><Menu name="6"/><Menu name="7"/>
  <Menu name="8"/><Menu name="9"/><Menu name="10"/><Menu name="11"/>
</TopMenu></Configuration>)";

TEST(FunctionMenus, BuildsNineTopMenusWithCodesMarkersAndSeparators) {
  CFunctionMenus menus;
  ASSERT_TRUE(menus.LoadConfiguration(kMenuConfig));
  CMenuAuthority auth;
  auth.features = "Trade;Chart";
  auth.exchangeAuthorised = [](const std::string& ex) { return ex == "OTC"; };
  menus.SetAuthority(auth);
  ASSERT_TRUE(menus.BuildTopMenus());
  ASSERT_EQ(menus.GetTopMenuCount(), 9);

  HMENU quotes = menus.GetTopMenu(0);
  ASSERT_EQ(GetMenuItemCount(quotes), 5);
  EXPECT_EQ(MenuText(quotes, 0), "Seven [07]");
  EXPECT_EQ(MenuText(quotes, 1), "Hundred [120]");
  EXPECT_EQ(MenuText(quotes, 2), "Six hundred");
  EXPECT_TRUE(GetMenuState(quotes, 3, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(MenuText(quotes, 4), "R&&D");
  EXPECT_EQ(menus.PageCodes().count(7), 1u);
  EXPECT_EQ(menus.PageCodes().at(7).desc, "d7");
  EXPECT_EQ(menus.PageCodes().at(120).desc, "Hundred");
  EXPECT_EQ(menus.PageCodes().count(600), 0u);

  HMENU marks = menus.GetTopMenu(1);
  std::vector<std::string> shown;
  for (int i = 0; i < GetMenuItemCount(marks); ++i) shown.push_back(MenuText(marks, i));
  EXPECT_EQ(shown, (std::vector<std::string>{"Chart", "Tse", "Kept"}));
  const CCmdIdPool::Entry* chart = menus.FunctionPool().Find(GetMenuItemID(marks, 0));
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->url, "page://chart");
  EXPECT_EQ(menus.FunctionPool().Find(GetMenuItemID(marks, 1))->url, "http://q/tse;x");
  // The ids are handed out from one above the pool's first.
  for (UINT id = 2002; id < 2002u + menus.FunctionPool().GetCount(); ++id)
    EXPECT_NE(menus.FunctionPool().Find(id), nullptr);

  HMENU bar = menus.CreateMenuBar();
  ASSERT_EQ(GetMenuItemCount(bar), 9);
  EXPECT_EQ(MenuText(bar, 0), "Quotes && more");
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 3);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetSubMenu(bar, 1), 2)), 1);
  DestroyMenu(bar);

  CFunctionMenus none;
  EXPECT_FALSE(none.LoadConfiguration("<Configuration/>"));
  EXPECT_FALSE(none.LoadConfiguration("not xml"));
  EXPECT_FALSE(none.BuildTopMenus());
}

// An entry of ExtType 2 stands for the news providers (one item alone, or a pop-up of the
// all-news item and each provider), its URL their pattern, which the news providers' map takes
// too; ExtType 1 lists nothing without the stock manager's symbol lists.
TEST(FunctionMenus, NewsProviderEntriesListTheProvidersByTheirPattern) {
  const char config[] = R"(<Configuration><TopMenu><Menu ID="0" name="News">
    <MenuItem Text="Providers" Url="page://news?p=%s" ExtType="2" Desc="n"/>
    <MenuItem Text="Group" Url="page://g?%s" ExtType="1" ExtParam="24"/>
    <MenuItem Text="After" Url="page://after"/>
  </Menu></TopMenu></Configuration>)";
  const auto text = [](UINT id) {
    CString t;
    t.LoadString(id);
    return std::string(t);
  };
  const std::string all = text(43692), allCode = text(43696), news = text(36012);
  ASSERT_FALSE(all.empty());
  ASSERT_FALSE(allCode.empty());
  std::vector<std::pair<std::string, std::string>> providers;
  CNewsSourceRecords::SetFiller([&providers](CNewsSourceRecords& list) {
    for (const auto& p : providers) list.AddProvider(p.first.c_str(), p.second.c_str());
  });
  const struct {
    std::vector<std::pair<std::string, std::string>> providers;
    std::vector<std::string> items;  // caption=url, "-" a separator, "[caption]" a pop-up and its items
  } cases[] = {
      {{{"A", "Wire A"}}, {all + "=page://news?p=" + allCode, "-", "After=page://after"}},
      {{{"A", "Wire A"}, {"B", "B&C"}},
       {"[" + news + "]", all + "=page://news?p=" + allCode, "Wire A=page://news?p=A", "B&&C=page://news?p=B", "-",
        "After=page://after"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.providers.size());
    providers = c.providers;
    GetUserMenuConfig().SetNewsProviderPattern("");
    CFunctionMenus menus;
    ASSERT_TRUE(menus.LoadConfiguration(config));
    ASSERT_TRUE(menus.BuildTopMenus());
    std::vector<std::string> items;
    std::function<void(HMENU)> walk = [&](HMENU m) {
      for (int i = 0; i < GetMenuItemCount(m); ++i) {
        if (HMENU sub = GetSubMenu(m, i)) {
          items.push_back("[" + MenuText(m, i) + "]");
          walk(sub);
        } else if (GetMenuState(m, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
          items.push_back("-");
        } else {
          const CCmdIdPool::Entry* e = menus.FunctionPool().Find(GetMenuItemID(m, i));
          items.push_back(MenuText(m, i) + "=" + (e ? std::string(e->url) : std::string("?")));
        }
      }
    };
    walk(menus.GetTopMenu(0));
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(std::string(GetUserMenuConfig().GetNewsProviderPattern()), "page://news?p=%s");
  }
  GetUserMenuConfig().SetNewsProviderPattern("");
  CNewsSourceRecords::SetFiller(nullptr);
}

// The stock manager's side the function menus read: its symbol lists.
class GroupStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& s) override {
    *out = s;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return &lists; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return &lists.m_symbolTable; }
  CGoxSymbolListMgr lists;
};

// An entry of ExtType 1 stands for the members of the symbol-list group ExtParam names (the
// industries, group 1): each member's item has the pattern with "2,<group>,<member>" and the
// group's and member's names as its description; an unknown group lists nothing.
TEST(FunctionMenus, GroupEntriesListTheGroupsMembers) {
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  src.SetGroups({{1, "24", "Semis", {0}}, {1, "28", "Parts & more", {0}}, {2, "AI", "AI", {0}}});
  ASSERT_TRUE(HalpSetDataSource(&src));
  std::string dir = GetDataRoot() + "/fm_groups.XXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  GroupStockMgr stocks;
  ASSERT_TRUE(stocks.lists.Init(dir.c_str()));
  g_pStockMgr = &stocks;
  CString industries;
  stocks.lists.GetGroupName(1, "1", industries, 0);
  const char config[] = R"(<Configuration><TopMenu><Menu ID="0" name="Groups">
    <MenuItem Text="Industries" Url="page://sector?%s" ExtType="1" ExtParam="1"/>
    <MenuItem Text="Nothing" Url="page://sector?%s" ExtType="1" ExtParam="99"/>
    <MenuItem Text="After" Url="page://after"/>
  </Menu></TopMenu></Configuration>)";
  CFunctionMenus menus;
  ASSERT_TRUE(menus.LoadConfiguration(config));
  ASSERT_TRUE(menus.BuildTopMenus());
  HMENU top = menus.GetTopMenu(0);
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(top); ++i) {
    const CCmdIdPool::Entry* e = menus.FunctionPool().Find(GetMenuItemID(top, i));
    items.push_back(MenuText(top, i) + "=" + (e ? std::string(e->url) + " (" + std::string(e->title) + ")" : std::string("?")));
  }
  const std::string group(industries);
  EXPECT_EQ(items, (std::vector<std::string>{"Semis=page://sector?2,1,24 (" + group + " - Semis)",
                                             "Parts && more=page://sector?2,1,28 (" + group + " - Parts & more)",
                                             "After=page://after ()"}));
  g_pStockMgr = nullptr;
  HalpFini();
  std::filesystem::remove_all(dir);
}

// The frame's menus take their ids from the four pools, each within its own range: the limit is
// never handed out, and a full pool answers 0.
TEST(FunctionMenus, EachPoolHandsOutItsOwnRangeOnly) {
  CFunctionMenus menus;
  CMainFrame frame;
  struct Case {
    CCmdIdPool* pool;
    WORD first, limit;
  } cases[] = {{&menus.FunctionPool(), 2001, 3500}, {&menus.FavoritePool(), 20001, 24000},
               {&frame.GetSymbolItemPool(), 3501, 4000}, {&menus.UserIdPool(), 24001, 25000}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.pool->First(), c.first);
    EXPECT_EQ(c.pool->Limit(), c.limit);
    std::set<WORD> ids;
    for (WORD id; (id = c.pool->Add("u", "c", "t")) != 0;) ids.insert(id);
    EXPECT_EQ(ids.size(), static_cast<size_t>(c.limit - c.first)) << c.first;
    EXPECT_EQ(*ids.begin(), c.first);
    EXPECT_EQ(*ids.rbegin(), c.limit - 1);
    c.pool->Clear();
    EXPECT_EQ(c.pool->Add("u", "c", "t"), c.first + 1) << "the first id after a clear is one above the first";
  }
}

TEST(FunctionMenus, CaptionsDoubleAmpersandsButNotDoubleByteTrails) {
  std::string big5 = ACP("台積");
  EXPECT_EQ(CFunctionMenus::MenuCaption("A&B&&"), "A&&B&&&&");
  EXPECT_EQ(CFunctionMenus::MenuCaption(big5 + "&"), big5 + "&&");
  std::string trailAmp = "\xA4\x26";  // a lead byte whose trail is the '&' byte stays whole
  EXPECT_EQ(CFunctionMenus::MenuCaption(trailAmp), trailAmp);
}

// ---- Frame ------------------------------------------------------------------------------------

class MainFrameTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
  }
  void TearDown() override {
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  FrameSchemeHost paint_;
  CMainFrame* Make(const std::string& config, int index = 3) {
    CMainFrameInit init;
    init.frameIndex = index;
    init.userConfigXml = config;
    init.connectionState = 2;
    HWND h = CreateMiratMainFrame(init);
    EXPECT_NE(h, nullptr);
    return h ? static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h)) : nullptr;
  }
  // The frame's current document recorded in its recent files as "Quote" (its link file first).
  static void RecordCurrentDocument(CMainFrame* frame) {
    CgoxDoc* doc = frame->GetCurrentDoc();
    ASSERT_NE(doc, nullptr);
    doc->SetTitle("Quote");
    doc->AddToRecentList();
  }
  static std::string DemoConfig() {
    const char* src = std::getenv("GOX_SOURCE_DIR");
    return src ? ReadAll(std::string(src) + "/resources/login/UserConfig.xml") : std::string();
  }
};

TEST_F(MainFrameTest, NumberedWindowOfItsOwnClassIsRecognisedAndGoesAway) {
  CMainFrame* frame = Make("", 3);
  ASSERT_NE(frame, nullptr);
  HWND h = frame->GetSafeHwnd();
  char cls[64] = {};
  GetClassNameA(h, cls, sizeof cls);
  EXPECT_STREQ(cls, "MiratMainWnd");
  EXPECT_EQ(CMainFrame::FindMainFrameIndex(h), 3);
  EXPECT_FALSE(GetWindowLongA(h, GWL_STYLE) & FWS_ADDTOTITLE);
  EXPECT_TRUE(GetWindowLongA(h, GWL_STYLE) & WS_CLIPCHILDREN);
  EXPECT_EQ(CMainFrame::FindMainFrameIndex(Top()), 0);
  EXPECT_EQ(CMainFrame::FindMainFrameIndex(nullptr), 0);
  CMainFrame* second = Make("", 4);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CMainFrame::FindMainFrameIndex(second->GetSafeHwnd()), 4);
  frame->DestroyWindow();
  usertest::Pump();
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(CMainFrame::FindMainFrameIndex(second->GetSafeHwnd()), 4);
}

TEST_F(MainFrameTest, DeliveredMenusTakeThePlacesAfterTheFileMenuAndNoneLeavesTheBuiltInOnesWithANote) {
  const auto captions = [](CXTPCommandBar* bar) {
    std::vector<std::string> v;
    for (int i = 0; i < bar->GetControlCount(); ++i) v.push_back(bar->GetControl(i)->GetCaption().GetString());
    return v;
  };
  const auto popupOf = [](CXTPCommandBar* bar, int i) {
    auto* popup = dynamic_cast<CXTPControlPopup*>(bar->GetControl(i));
    return popup != nullptr ? popup->GetCommandBar() : nullptr;
  };
  std::string config = DemoConfig();
  ASSERT_FALSE(config.empty());
  CMainFrame* withConfig = Make(config);
  ASSERT_NE(withConfig, nullptr);
  EXPECT_TRUE(withConfig->HasUserMenus());
  CXTPMenuBar* bar = withConfig->GetCommandBars()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  // The demo user's nine menus in their places, one help menu, every name in the user's language.
  const std::vector<std::string> names = {"檔案(&F)", "報價", "圖表", "交易", "回報",   "新聞",   "警示",
                                          "工具",     "設定", "服務", "檢視(&V)", "我的最愛(&A)", "說明(&H)"};
  std::vector<std::string> want;
  for (const std::string& n : names) want.push_back(ACP(n.c_str()));
  EXPECT_EQ(captions(bar), want);
  for (int i = 1; i <= 9; ++i) {
    CXTPCommandBar* items = popupOf(bar, i);
    ASSERT_NE(items, nullptr) << i;
    EXPECT_EQ(bar->GetControl(i)->GetID(), static_cast<int>(kCmdFirstTopMenu) + i - 1);
    HMENU top = withConfig->GetFunctionMenus().GetTopMenu(i - 1);
    int entries = 0;  // separators begin a group of the bar's controls
    for (int k = 0; k < GetMenuItemCount(top); ++k)
      if (GetSubMenu(top, k) != nullptr || !(GetMenuState(top, static_cast<UINT>(k), MF_BYPOSITION) & MF_SEPARATOR)) ++entries;
    EXPECT_EQ(items->GetControlCount(), entries) << i;
  }
  EXPECT_EQ(std::string(popupOf(bar, 1)->GetControl(0)->GetCaption()), ACP("大盤總覽 [01]"));
  // The news menu's provider entry gives the news providers' map (module 5000) its links.
  EXPECT_NE(std::string(GetUserMenuConfig().GetNewsProviderPattern()).find("TWNews?%s"), std::string::npos);
  EXPECT_EQ(std::string(withConfig->GetMainStatusBar()->GetNote()), "");

  // Fewer top menus leave the other places out; a name's '&' is shown as it stands.
  CMainFrame* two = Make(R"(<Configuration><TopMenu>
    <Menu ID="0" name="R&amp;D"><MenuItem Text="A" Url="page://a"/></Menu>
    <Menu ID="1" name="Two"><MenuItem Text="B" Url="page://b"/></Menu></TopMenu></Configuration>)");
  ASSERT_NE(two, nullptr);
  CXTPCommandBar* twoBar = two->GetCommandBars()->GetMenuBar();
  EXPECT_EQ(captions(twoBar),
            (std::vector<std::string>{ACP("檔案(&F)"), "R&&D", "Two", ACP("檢視(&V)"), ACP("我的最愛(&A)"), ACP("說明(&H)")}));
  ASSERT_NE(popupOf(twoBar, 2), nullptr);
  EXPECT_EQ(std::string(popupOf(twoBar, 2)->GetControl(0)->GetCaption()), "B");

  CMainFrame* builtIn = Make("<not xml");
  ASSERT_NE(builtIn, nullptr);
  EXPECT_FALSE(builtIn->HasUserMenus());
  EXPECT_EQ(captions(builtIn->GetCommandBars()->GetMenuBar()),
            (std::vector<std::string>{ACP("檔案(&F)"), ACP("檢視(&V)"), ACP("我的最愛(&A)"), ACP("說明(&H)")}));
  EXPECT_NE(std::string(builtIn->GetMainStatusBar()->GetNote()), "");
  ASSERT_NE(builtIn->GetSymbolCombo(), nullptr);
  EXPECT_TRUE(builtIn->GetSymbolToolBar()->IsVisible());
}

// The pointer and the button as the desktop reports them, on a window's drop-downs: the drop-down
// menus the frame opens are seen through a window-procedure hook, and each time a menu loop
// waits for input the next step of the script runs.
class MenuScript {
 public:
  using Step = std::function<void(MenuScript&)>;
  explicit MenuScript(HWND frame) : frame_(frame) {
    t_script = this;
    hook_ = ::SetWindowsHookExA(WH_CALLWNDPROC, Watch, nullptr, ::GetCurrentThreadId());
  }
  ~MenuScript() {
    ::UnhookWindowsHookEx(hook_);
    t_script = nullptr;
  }
  void Click(POINT p) {
    Move(p);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, t_ += 50);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, t_ += 50);
  }
  void Move(POINT p) { UserInjectMouse(p.x, p.y, USER_MOUSE_MOVE, 0, 0, t_ += 50); }
  void Key(UINT vk) {
    UserInjectKey(vk, TRUE, nullptr, 0, t_ += 50);
    UserInjectKey(vk, FALSE, nullptr, 0, t_ += 50);
  }
  // The centre of item i of the drop-down opened last (level 0 the first of the loop).
  POINT Item(size_t level, int i) const {
    RECT r{};
    if (level < menus_.size()) ::GetMenuItemRect(nullptr, menus_[level], static_cast<UINT>(i), &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // Runs the steps, one each time a menu loop waits; a loop still open when they are spent is
  // ended (and counted).
  void Run(POINT start, std::vector<Step> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    leftOpen_ = 0;
    commands_.clear();
    Click(start);
    usertest::Pump();
    usertest::Pump();
  }
  const std::vector<UINT>& Commands() const { return commands_; }
  int LeftOpen() const { return leftOpen_; }

 private:
  static LRESULT CALLBACK Watch(int code, WPARAM wp, LPARAM lp) {
    MenuScript* s = t_script;
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (s != nullptr && code == HC_ACTION && cwp != nullptr && cwp->hwnd == s->frame_) {
      if (cwp->message == WM_ENTERMENULOOP) s->menus_.clear();
      if (cwp->message == WM_INITMENUPOPUP) s->menus_.push_back(reinterpret_cast<HMENU>(cwp->wParam));
      if (cwp->message == WM_COMMAND) s->commands_.push_back(LOWORD(cwp->wParam));
      if (cwp->message == WM_ENTERIDLE && cwp->wParam == MSGF_MENU) {
        if (s->next_ < s->steps_.size()) {
          s->steps_[s->next_++](*s);
        } else {
          ++s->leftOpen_;
          ::EndMenu();
        }
      }
    }
    return ::CallNextHookEx(s != nullptr ? s->hook_ : nullptr, code, wp, lp);
  }
  static inline MenuScript* t_script = nullptr;
  HWND frame_;
  HHOOK hook_ = nullptr;
  std::vector<HMENU> menus_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int leftOpen_ = 0;
  std::vector<UINT> commands_;
  // The injected times move on from script to script: a press that seemed to come before the last
  // one on the same title would be taken for a double click.
  static inline DWORD t_ = 700000;
};

TEST_F(MainFrameTest, ClicksInTheMenuBarsDropDownsRunTheDeliveredItems) {
  CMainFrame* frame = Make(DemoConfig());
  ASSERT_NE(frame, nullptr);
  frame->SetWindowPos(nullptr, 20, 20, 900, 600, SWP_NOZORDER);
  ::SetActiveWindow(frame->GetSafeHwnd());
  usertest::Pump();
  CXTPMenuBar* bar = frame->GetCommandBars()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  auto title = [&](const std::string& caption) {
    for (int i = 0; i < bar->GetControlCount(); ++i) {
      CXTPControl* c = bar->GetControl(i);
      if (std::string(c->GetCaption()) != caption) continue;
      CRect r = c->GetRect();
      bar->ClientToScreen(&r);
      return POINT{r.CenterPoint().x, r.CenterPoint().y};
    }
    ADD_FAILURE() << "no top menu " << caption;
    return POINT{0, 0};
  };
  // The function item a command id stands for.
  auto texts = [&](const std::vector<UINT>& ids) {
    std::vector<std::string> v;
    for (UINT id : ids)
      if (const CCmdIdPool::Entry* e = frame->GetFunctionMenus().FunctionPool().Find(id)) v.push_back(std::string(e->caption));
    return v;
  };
  using S = MenuScript;
  const POINT grid{200, 400};
  struct Case {
    const char* what;
    std::string open;
    std::vector<S::Step> steps;
    std::vector<std::string> ran;
  } cases[] = {
      {"an item of a drop-down", ACP("圖表"), {[](S& s) { s.Click(s.Item(0, 1)); }}, {ACP("走勢圖")}},
      {"an item of a drop-down's own drop-down", ACP("設定"),
       {[](S& s) { s.Click(s.Item(0, 0)); }, [](S& s) { s.Click(s.Item(1, 1)); }}, {ACP("配色二")}},
      {"the pointer moved along the bar opens the next drop-down", ACP("報價"),
       {[&](S& s) { s.Move(title(ACP("交易"))); }, [&](S& s) { s.Move(title(ACP("圖表"))); },
        [](S& s) { s.Click(s.Item(0, 0)); }},
       {ACP("K線圖")}},
      {"Right goes to the next drop-down", ACP("報價"), {[](S& s) { s.Key(VK_RIGHT); }, [](S& s) { s.Click(s.Item(0, 1)); }},
       {ACP("走勢圖")}},
      {"the drop-down Right goes to has its first item chosen", ACP("報價"),
       {[](S& s) { s.Key(VK_RIGHT); }, [](S& s) { s.Key(VK_RETURN); }}, {ACP("K線圖")}},
      {"Left goes to the one before", ACP("交易"), {[](S& s) { s.Key(VK_LEFT); }, [](S& s) { s.Click(s.Item(0, 0)); }},
       {ACP("K線圖")}},
      {"Right on an item with its own drop-down opens that one", ACP("設定"),
       {[](S& s) { s.Key(VK_DOWN); }, [](S& s) { s.Key(VK_RIGHT); }, [](S& s) { s.Click(s.Item(1, 1)); }},
       {ACP("配色二")}},
      {"a press on the open drop-down's title closes it", ACP("報價"), {[&](S& s) { s.Click(title(ACP("報價"))); }}, {}},
      {"a press beside the drop-down closes it", ACP("工具"), {[&](S& s) { s.Click(grid); }}, {}},
      {"and Down and Up go on from it", ACP("交易"),
       {[](S& s) { s.Key(VK_LEFT); }, [](S& s) { s.Key(VK_DOWN); }, [](S& s) { s.Key(VK_UP); },
        [](S& s) { s.Key(VK_RETURN); }},
       {ACP("K線圖")}},
  };
  for (Case& c : cases) {
    MenuScript script(frame->GetSafeHwnd());
    script.Run(title(c.open), std::move(c.steps));
    EXPECT_EQ(texts(script.Commands()), c.ran) << c.what;
    EXPECT_EQ(script.LeftOpen(), 0) << c.what;
  }
  // The chosen items did their work: the colour set and the page chosen last.
  EXPECT_EQ(frame->GetColorSet(), 1);
  EXPECT_NE(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()).find("TWChart"), std::string::npos);
  frame->DestroyWindow();
  usertest::Pump();
}

// The hot keys of the two mini-window commands show as their key texts in the view menu; the
// path of captions finds the pop-up the command lies in, and a path that leads nowhere changes
// nothing.
TEST_F(MainFrameTest, TheViewMenuShowsTheHotKeysOfTheMiniWindowCommands) {
  CMainFrame* frame = Make(std::string());
  ASSERT_NE(frame, nullptr);
  CXTPMenuBar* bar = frame->GetCommandBars()->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  CXTPPopupBar* view = nullptr;
  for (int i = 0; i < bar->GetControlCount() && view == nullptr; ++i)
    if (std::string(bar->GetControl(i)->GetCaption()) == ACP("檢視(&V)"))
      view = dynamic_cast<CXTPPopupBar*>(dynamic_cast<CXTPControlPopup*>(bar->GetControl(i))->GetCommandBar());
  ASSERT_NE(view, nullptr);
  // The view menu's own mini-window and hide-all items.
  CXTPControl* mini = view->GetControls()->FindControl(6266);
  CXTPControl* hidden = view->GetControls()->FindControl(6267);
  ASSERT_NE(mini, nullptr);
  ASSERT_NE(hidden, nullptr);
  mini->SetCaption("mini");
  frame->SetMenuShortcutText(6266, VK_F1);
  frame->SetMenuShortcutText(6267, VK_F12);
  EXPECT_EQ(std::string(mini->GetShortcutText()), "F1");
  EXPECT_EQ(std::string(hidden->GetShortcutText()), "F12");
  frame->SetMenuShortcutText(6266, 0);  // no key: the text stays
  EXPECT_EQ(std::string(mini->GetShortcutText()), "F1");
  HMENU built = view->BuildMenu();
  char text[64] = {};
  ::GetMenuStringA(built, 6266, text, sizeof text, MF_BYCOMMAND);
  EXPECT_EQ(std::string(text), "mini\tF1");
  ::DestroyMenu(built);

  const CString viewCaption = ACP("檢視");
  const struct {
    const char* what;
    std::vector<CString> path;
    CXTPCommandBar* bar;
    int type;
    BOOL result;
    const char* caption;
    const char* key;
  } cases[] = {
      {"a caption", {viewCaption}, bar, 0, TRUE, "small", "F1"},
      {"a key text", {viewCaption}, bar, 1, TRUE, "small", "F3"},
      {"a path that leads nowhere", {CString("nowhere")}, bar, 1, TRUE, "small", "F3"},
      {"a path past the view menu", {viewCaption, CString("more")}, bar, 1, TRUE, "small", "F3"},
      {"no path", {}, bar, 1, FALSE, "small", "F3"},
      {"no bar", {viewCaption}, nullptr, 1, FALSE, "small", "F3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CMainFrame::SetMenuItemTextByPath(c.path, c.bar, 6266, c.type == 0 ? "small" : "F3", c.type), c.result)
        << c.what;
    EXPECT_EQ(std::string(mini->GetCaption()), c.caption) << c.what;
    EXPECT_EQ(std::string(mini->GetShortcutText()), c.key) << c.what;
  }
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, DeliveredItemsWhoseCommandNothingRunsSaySoInTheStatusBar) {
  CMainFrame* frame = Make(DemoConfig());
  ASSERT_NE(frame, nullptr);
  usertest::Pump();  // the frame's first idle text
  CCmdIdPool& pool = frame->GetFunctionMenus().FunctionPool();
  const auto idOf = [&pool](const char* text) {
    for (UINT id = pool.First(); id < pool.Limit(); ++id)
      if (const CCmdIdPool::Entry* e = pool.Find(id); e != nullptr && e->caption == ACP(text)) return id;
    ADD_FAILURE() << "no item " << text;
    return 0u;
  };
  CMainStatusBar* status = frame->GetMainStatusBar();
  const int message = status->CommandToIndex(0);
  const struct {
    const char* item;
    bool said;
  } cases[] = {
      {"商品管理", true},   // the symbol-list editor: nothing here runs it
      {"配色二", false},    // a colour set: the frame runs it
      {"使用者資訊", false},  // the session window runs it
  };
  for (const auto& c : cases) {
    status->SetPaneText(message, "");
    frame->SendMessage(WM_COMMAND, idOf(c.item), 0);
    usertest::Pump();
    const std::string text = status->GetPaneText(message).GetString();
    EXPECT_EQ(text.find(ACP(c.item)) != std::string::npos, c.said) << c.item << ": " << text;
  }
  EXPECT_EQ(frame->GetColorSet(), 1);
  frame->DestroyWindow();
  usertest::Pump();
}

// The login and quote panes follow the connection modules' states: enabled with the connected
// tool tip, disabled with the lost one; connecting keeps the login pane as it was and sets the
// quote pane's light going round (one timer however often it is told).
TEST_F(MainFrameTest, StatusBarShowsConnectionStateAndClock) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CMainStatusBar* bar = frame->GetMainStatusBar();
  auto pane = [&](UINT id) { return bar->FindPane(id); };
  auto text = [](UINT id) {
    CString s;
    s.LoadString(id);
    return std::string(s.GetString());
  };
  ASSERT_NE(pane(kIdStatusLogin), nullptr);
  ASSERT_NE(pane(kIdStatusQuote), nullptr);
  // Panes in their order: tabs, message, note, login, quote, clock.
  EXPECT_LT(bar->CommandToIndex(0), bar->CommandToIndex(kIdStatusLogin));
  EXPECT_EQ(bar->CommandToIndex(kIdStatusLogin) + 1, bar->CommandToIndex(kIdStatusQuote));
  EXPECT_EQ(bar->CommandToIndex(kIdStatusQuote) + 1, bar->CommandToIndex(kIdStatusClock));
  EXPECT_EQ(std::string(pane(kIdStatusLogin)->GetText()), text(38248));
  EXPECT_EQ(std::string(pane(kIdStatusQuote)->GetText()), text(38249));
  EXPECT_TRUE(pane(kIdStatusLogin)->IsEnabled()) << "the frame came with the login connected";
  EXPECT_FALSE(pane(kIdStatusQuote)->IsEnabled());
  const HICON lost = bar->GetPaneIcon(kIdStatusQuote);
  ASSERT_NE(lost, nullptr);
  const struct {
    int state;
    bool login, quote, animating;
    UINT loginTip, quoteTip;
  } cases[] = {{1, true, false, false, 43781, 43779}, {0, false, false, false, 43782, 43779},
               {4, false, true, true, 43782, 43780},  {4, false, true, true, 43782, 43780},
               {3, false, true, false, 43782, 43778}, {2, true, true, false, 43781, 43778},
               {5, true, false, false, 43781, 43779}, {4, true, true, true, 43781, 43780},
               {9, true, false, false, 43781, 43779}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    bar->SetConnectionState(c.state);
    EXPECT_EQ(bar->GetConnectionState(), c.state);
    EXPECT_EQ(pane(kIdStatusLogin)->IsEnabled() != FALSE, c.login);
    EXPECT_EQ(pane(kIdStatusQuote)->IsEnabled() != FALSE, c.quote);
    EXPECT_EQ(std::string(pane(kIdStatusLogin)->GetTooltip()), text(c.loginTip));
    EXPECT_EQ(std::string(pane(kIdStatusQuote)->GetTooltip()), text(c.quoteTip));
    EXPECT_EQ(bar->IsAnimating() != FALSE, c.animating);
    if (c.state == 3) {
      EXPECT_NE(bar->GetPaneIcon(kIdStatusQuote), lost) << "the connected light";
    }
    if (!c.quote) {
      EXPECT_EQ(bar->GetPaneIcon(kIdStatusQuote), lost);
    }
    if (c.animating) {
      // The light goes round four pictures, one a tick (the first tick shows the first again).
      std::set<HICON> seen;
      for (int tick = 0; tick < 5; ++tick) {
        seen.insert(bar->GetPaneIcon(kIdStatusQuote));
        bar->SendMessage(WM_TIMER, 2, 0);
      }
      EXPECT_EQ(seen.size(), 4u);
      EXPECT_EQ(seen.count(lost), 0u);
    } else {
      EXPECT_EQ(bar->GetAnimationFrame(), 0);
    }
  }
  // Hovering a connection pane shows its tool tip.
  const CRect rc = pane(kIdStatusQuote)->GetRect();
  TOOLINFOA ti = {};
  EXPECT_EQ(bar->OnToolHitTest(rc.CenterPoint(), &ti), static_cast<INT_PTR>(kIdStatusQuote));
  EXPECT_EQ(std::string(ti.lpszText), text(43779));
  std::tm tm{};
  tm.tm_year = 126;
  tm.tm_mon = 11;
  tm.tm_mday = 19;
  tm.tm_hour = 9;
  tm.tm_min = 5;
  tm.tm_sec = 7;
  tm.tm_isdst = -1;
  bar->SetClock(std::mktime(&tm));
  EXPECT_EQ(std::string(bar->GetClockText()), "09:05:07");
}

// The periodic tip takes the message pane when due and stands against the idle text; another
// message ends it early (the next one a fifth of the period later, at least 10 s), its own time
// ends it with the next a whole period later. Without a text nothing shows and the tip stays due.
TEST_F(MainFrameTest, StatusBarTipComesPeriodicallyAndGivesWayToMessages) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CMainStatusBar* bar = frame->GetMainStatusBar();
  CString tip, idle;
  tip.LoadString(43784);
  idle.LoadString(57345);
  ASSERT_FALSE(tip.IsEmpty());
  const int message = bar->CommandToIndex(0);
  const std::time_t due = bar->GetNextTipTime();
  EXPECT_GE(due, std::time(nullptr) + 299) << "the first tip comes a period after the start";
  bar->CheckTip(due - 1);
  EXPECT_FALSE(bar->IsTipShowing());
  bar->CheckTip(due);
  ASSERT_TRUE(bar->IsTipShowing());
  EXPECT_EQ(bar->GetNextTipTime(), due + 300);
  usertest::Pump();
  EXPECT_EQ(bar->GetPaneText(message), tip);
  // The framework's idle text or nothing leaves it standing; a prompt ends it.
  bar->SetWindowText(idle);
  bar->SetWindowText("");
  EXPECT_TRUE(bar->IsTipShowing());
  EXPECT_EQ(bar->GetPaneText(message), tip);
  std::time_t before = std::time(nullptr);
  bar->SetWindowText("Open a page");
  EXPECT_FALSE(bar->IsTipShowing());
  EXPECT_EQ(bar->GetPaneText(message), CString("Open a page"));
  EXPECT_GE(bar->GetNextTipTime(), before + 60);
  EXPECT_LE(bar->GetNextTipTime(), std::time(nullptr) + 60);
  // A tip due while one shows puts the next off; the tip's own time ends it.
  bar->CheckTip(bar->GetNextTipTime());
  ASSERT_TRUE(bar->IsTipShowing());
  const std::time_t showing = bar->GetNextTipTime();
  bar->CheckTip(showing);
  EXPECT_EQ(bar->GetNextTipTime(), showing + 60);
  before = std::time(nullptr);
  bar->SendMessage(WM_USER + 999, 1, 0);
  EXPECT_FALSE(bar->IsTipShowing());
  EXPECT_EQ(bar->GetPaneText(message), idle);
  EXPECT_GE(bar->GetNextTipTime(), before + 300);
  // No text: nothing, and still due for the first second with one.
  bar->SetTipStringId(0);
  const std::time_t next = bar->GetNextTipTime();
  bar->CheckTip(next + 5);
  EXPECT_FALSE(bar->IsTipShowing());
  EXPECT_EQ(bar->GetNextTipTime(), next);
  bar->SetTipStringId(43784);
  bar->CheckTip(next + 6);
  EXPECT_TRUE(bar->IsTipShowing());
  // A system command of the frame ends it.
  frame->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(bar->IsTipShowing());
  frame->DestroyWindow();
  usertest::Pump();
}

// When a tip comes up, the paint that follows draws the message pane alone (into a buffer over
// it): the rest of the bar stays as it was drawn. Any other paint draws the whole bar.
TEST_F(MainFrameTest, StatusBarTipPaintsTheMessagePaneAlone) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  // A clock that stands still: no other pane changes meanwhile.
  frame->SetClockSource([] { return static_cast<std::time_t>(1700000000); });
  frame->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
  usertest::Pump();
  CMainStatusBar* bar = frame->GetMainStatusBar();
  bar->UpdateWindow();
  const CRect login = bar->FindPane(kIdStatusLogin)->GetRect();
  const CRect message = bar->GetPane(bar->CommandToIndex(0))->GetRect();
  ASSERT_FALSE(login.IsRectEmpty());
  ASSERT_FALSE(message.IsRectEmpty());
  constexpr COLORREF kMark = RGB(1, 2, 3);
  {
    CClientDC dc(bar);
    dc.FillSolidRect(login, kMark);
    dc.FillSolidRect(message, kMark);
  }
  bar->CheckTip(bar->GetNextTipTime());
  ASSERT_TRUE(bar->IsTipShowing());
  usertest::Pump();
  EXPECT_FALSE(bar->IsTipRepaintPending());
  {
    CClientDC dc(bar);
    EXPECT_EQ(dc.GetPixel(login.CenterPoint().x, login.CenterPoint().y), kMark) << "the other panes are left as they were";
    EXPECT_NE(dc.GetPixel(message.right - 2, message.top + 1), kMark) << "the message pane is drawn anew";
    CString tip;
    tip.LoadString(43784);
    EXPECT_EQ(bar->GetPaneText(bar->CommandToIndex(0)), tip);
    bar->Invalidate(FALSE);
    bar->UpdateWindow();
    EXPECT_NE(dc.GetPixel(login.CenterPoint().x, login.CenterPoint().y), kMark);
  }
  frame->DestroyWindow();
  usertest::Pump();
}

// The push pane comes after the quote pane: no connection (poor connection said), some or all
// connected; a connection listed twice shows once in the tool tip but counts twice.
TEST_F(MainFrameTest, StatusBarPushPaneSumsUpThePushConnections) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CMainStatusBar* bar = frame->GetMainStatusBar();
  CString tip = "kept";
  int state = -1;
  bar->UpdatePushConnPane(nullptr, &tip, &state);
  EXPECT_EQ(state, -1) << "without the pane nothing is told";
  ASSERT_TRUE(bar->AddPushConnPane());
  EXPECT_EQ(bar->CommandToIndex(kIdStatusQuote) + 1, bar->CommandToIndex(kIdStatusPush));
  CXTPStatusBarPane* pane = bar->FindPane(kIdStatusPush);
  ASSERT_NE(pane, nullptr);
  auto text = [](UINT id) {
    CString s;
    s.LoadString(id);
    return std::string(s.GetString());
  };
  const CPushConnInfo up{"RT", "10.0.0.1", 7000, TRUE}, down{"RT", "10.0.0.1", 7000, FALSE}, other{"Order", "10.0.0.2", 7001, FALSE};
  const struct {
    std::vector<CPushConnInfo> conns;
    int state;
    bool enabled;
    std::string tip;
  } cases[] = {
      {{}, 0, false, text(37173) + ": " + text(37377)},
      {{down, other}, 2, false, text(37173) + ":RT[10.0.0.1:7000]-" + text(38992) + " Order[10.0.0.2:7001]-" + text(38992) + " "},
      {{up, down}, 2, true, text(37173) + ":RT[10.0.0.1:7000]-" + text(38993) + " "},
      {{up, up}, 1, true, text(37173) + ":RT[10.0.0.1:7000]-" + text(38993) + " "},
  };
  std::set<HICON> lights;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    bar->UpdatePushConnPane(&c.conns, &tip, &state);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(pane->IsEnabled() != FALSE, c.enabled);
    EXPECT_EQ(std::string(tip), c.tip);
    EXPECT_EQ(std::string(pane->GetTooltip()), c.tip);
    lights.insert(bar->GetPaneIcon(kIdStatusPush));
  }
  EXPECT_EQ(lights.size(), 3u) << "off, some and all have lights of their own";
  frame->DestroyWindow();
  usertest::Pump();
}

// The session window hands each frame the server's time; before the quote service gave one (0)
// the clock shows the machine's time.
TEST_F(MainFrameTest, TheClockShowsTheServersTimeOnceItIsKnown) {
  const auto at = [](int h, int m, int s) {
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 19;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
  };
  const auto text = [](std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
    return std::string(buf);
  };
  auto server = std::make_shared<std::time_t>(0);
  CMainFrameInit init;
  init.frameIndex = 3;
  init.connectionState = 2;
  init.clock = [server] { return *server; };
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  CMainStatusBar* bar = frame->GetMainStatusBar();
  const std::string before = text(std::time(nullptr));
  frame->UpdateIdleUI(FALSE);
  const std::string shown = bar->GetClockText().GetString();
  EXPECT_TRUE(shown == before || shown == text(std::time(nullptr))) << shown;
  for (std::time_t t : {at(13, 29, 58), at(0, 0, 1), at(23, 59, 59)}) {
    *server = t;
    frame->UpdateIdleUI(FALSE);
    EXPECT_EQ(std::string(bar->GetClockText()), text(t));
    EXPECT_EQ(frame->GetClockTime(), t);
  }
  // The idle command update of the pane takes the same time.
  *server = at(9, 5, 7);
  frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
  EXPECT_EQ(std::string(bar->GetClockText()), "09:05:07");
  frame->DestroyWindow();
  usertest::Pump();
}

// The pointer resting on the desktop tabs or the clock brings up the frame's tool tips: the
// tabs' text and the server's date and time; the connection panes keep their own.
TEST_F(MainFrameTest, TheDesktopTabsAndTheClockShowTheFramesToolTips) {
  std::tm tm{};
  tm.tm_year = 126;
  tm.tm_mon = 1;
  tm.tm_mday = 3;
  tm.tm_hour = 4;
  tm.tm_min = 5;
  tm.tm_sec = 6;
  tm.tm_isdst = -1;
  const std::time_t server = std::mktime(&tm);
  CMainFrameInit init;
  init.frameIndex = 3;
  init.connectionState = 2;
  init.clock = [server] { return server; };
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  CMainStatusBar* bar = frame->GetMainStatusBar();
  frame->RecalcLayout();
  usertest::Pump();
  auto load = [](UINT id) {
    CString s;
    s.LoadString(id);
    return std::string(s.GetString());
  };
  CString when;
  when.Format(load(43777).c_str(), 2026, 2, 3, 4, 5, 6);
  ASSERT_FALSE(load(43770).empty());
  // The tip the pointer at the centre of a pane brings up.
  auto tipAt = [&](const CRect& r) {
    MSG m{bar->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y), 0, {}};
    bar->PreTranslateMessage(&m);
    CToolTipCtrl* t = AfxGetThreadToolTip();
    if (t == nullptr) return std::string("<no tip>");
    t->SendMessage(WM_TIMER, TOOLTIP_TIMER_SHOW);
    char buf[128] = {};
    ::GetWindowTextA(t->m_hWnd, buf, sizeof buf);
    return ::IsWindowVisible(t->m_hWnd) ? std::string(buf) : std::string("<hidden>");
  };
  const CRect tabs = bar->GetPane(bar->CommandToIndex(kIdStatusDesktopTabs))->GetRect();
  const CRect clock = bar->GetPane(bar->CommandToIndex(kIdStatusClock))->GetRect();
  const CRect login = bar->GetPane(bar->CommandToIndex(kIdStatusLogin))->GetRect();
  ASSERT_FALSE(tabs.IsRectEmpty());
  ASSERT_FALSE(clock.IsRectEmpty());
  EXPECT_EQ(tipAt(clock), std::string(when.GetString()));
  EXPECT_EQ(tipAt(tabs), load(43770));
  EXPECT_EQ(tipAt(login), load(43781));
  EXPECT_EQ(tipAt(clock), std::string(when.GetString()));
  // The wide form is answered alike, cut to its buffer; other tools are not the frame's.
  NMTTDISPINFOW wide = {};
  wide.hdr.hwndFrom = frame->m_hWnd;
  wide.hdr.idFrom = reinterpret_cast<UINT_PTR>(bar->GetDesktopTabs().m_hWnd);
  wide.hdr.code = TTN_NEEDTEXTW;
  wide.uFlags = TTF_IDISHWND;
  EXPECT_EQ(frame->SendMessage(WM_NOTIFY, wide.hdr.idFrom, reinterpret_cast<LPARAM>(&wide)), 0);
  EXPECT_NE(wide.szText[0], 0);
  EXPECT_EQ(wide.szText[79], 0);
  NMTTDISPINFOA other = {};
  other.hdr.hwndFrom = frame->m_hWnd;
  other.hdr.idFrom = kIdStatusQuote;
  other.hdr.code = TTN_NEEDTEXTA;
  frame->SendMessage(WM_NOTIFY, other.hdr.idFrom, reinterpret_cast<LPARAM>(&other));
  EXPECT_EQ(other.szText[0], 0);
  EXPECT_EQ(frame->GetStatusToolTipText(kIdStatusQuote), "");
  frame->DestroyWindow();
  usertest::Pump();
}

// A map URL whose query is no map number opens no empty map: the page stays as it was and the
// user is told why; a map number opens the map view.
TEST_F(MainFrameTest, AMapUrlWithoutAMapNumberLeavesThePageAsItWas) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  auto shown = [frame] { return std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()); };
  ASSERT_EQ(shown(), kDefaultPageUrl);
  for (const char* bad : {"module://5?../../x", "module://5?%s%n", "module://5", "module://5?1000,x"}) {
    CString url = bad;
    goxResetErrCode();
    EXPECT_FALSE(frame->OpenUrl(url, 2)) << bad;
    EXPECT_EQ(goxGetErrCode(), 35065) << bad;
    EXPECT_EQ(shown(), kDefaultPageUrl) << bad;
    EXPECT_EQ(frame->GetCurrentDoc()->GetModuleId(), 0) << bad;
  }
  // Opened as the user does, the refusal says why (the test's display writes its boxes out).
  CString typed = "module://5?%s%n";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(frame->OpenUrl(typed, 0));
  const std::string boxes = ::testing::internal::GetCapturedStderr();
  CString why;
  why.LoadString(35065);
  ASSERT_FALSE(why.IsEmpty());
  EXPECT_NE(boxes.find(AcpToUtf8(why.GetString())), std::string::npos) << boxes;
  EXPECT_EQ(shown(), kDefaultPageUrl);
  CString map = "module://5?1000";
  EXPECT_TRUE(frame->OpenUrl(map, 2));
  EXPECT_EQ(shown(), "module://5?1000");
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, StatusBarCommandHidesAndShowsTheBar) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  frame->SendMessage(WM_COMMAND, kCmdToggleStatusBar, 0);
  EXPECT_FALSE(frame->GetMainStatusBar()->IsWindowVisible());
  frame->SendMessage(WM_COMMAND, kCmdToggleStatusBar, 0);
  EXPECT_TRUE(frame->GetMainStatusBar()->IsWindowVisible());
}

TEST_F(MainFrameTest, OpensItsPageDesktopsWithTheStartPageAndSwitchesBetweenThem) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  // Desktops 0 and 1 and the trade desktop have their frames; 0 is shown with the system quote
  // page.
  EXPECT_EQ(frame->GetDesktopFrameCount(), 3);
  EXPECT_EQ(frame->GetActiveDesktopID(), 0);
  CgoxDoc* doc = frame->GetCurrentDoc();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(std::string(doc->GetUrlInfo().GetUrl()), kDefaultPageUrl);
  ASSERT_NE(doc->GetPageDocData(), nullptr);
  EXPECT_EQ(frame->FindDesktopFrame(0)->GetGoxDoc(), doc);
  // Its page shows in the desktop's page view, pane frames and all, over the whole frame.
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(view, nullptr);
  auto* host = dynamic_cast<CPageHostWnd*>(view->GetChildViewWnd());
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->GetPageView(), nullptr);
  EXPECT_GT(host->GetPageView()->GetPaneCount(), 0);
  CRect client, shown;
  ::GetClientRect(frame->m_hWndMDIClient, &client);
  frame->FindDesktopFrame(0)->GetWindowRect(&shown);
  EXPECT_EQ(shown.Size(), client.Size());
  EXPECT_TRUE(frame->IsInActiveDesktop(frame->GetCurrentView()));
  EXPECT_FALSE(frame->IsInActiveDesktop(frame->FindDesktopFrame(1)));
  // Desktop 1 still shows its first document until it is switched to.
  EXPECT_TRUE(frame->FindDesktopFrame(1)->GetGoxDoc()->IsModuleZero());

  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + 1, 0);
  EXPECT_EQ(frame->GetActiveDesktopID(), 1);
  EXPECT_EQ(frame->GetPreviousDesktopID(), 0);
  EXPECT_FALSE(frame->FindDesktopFrame(1)->GetGoxDoc()->IsModuleZero());
  EXPECT_EQ(frame->MDIGetActive(), frame->FindDesktopFrame(1));
  struct Case {
    int desktop;
    int result;
    int active;
  };
  // The active desktop answers its id; desktops without frame or service change nothing.
  for (const Case& c : {Case{1, 1, 1}, Case{2, 0, 1}, Case{5, 0, 1}, Case{3, 3, 3}, Case{0, 0, 0}}) {
    EXPECT_EQ(frame->SwitchDesktop(c.desktop, TRUE, TRUE), c.result) << c.desktop;
    EXPECT_EQ(frame->GetActiveDesktopID(), c.active) << c.desktop;
  }
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, RecordedDocumentsReopenFromTheRecentListAndBrokenItemsGo) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  ASSERT_NO_FATAL_FAILURE(RecordCurrentDocument(frame));
  CRecentList& list = frame->GetRecentList();
  EXPECT_EQ(list.GetSize(), 8);
  ASSERT_EQ(CRecentList::DisplayTitle(list.GetAt(0)), "Quote");
  const CString recorded = list.GetAt(0);
  EXPECT_TRUE(frame->OpenRecentItem(0));
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kDefaultPageUrl);
  // The reopened document is recorded under its own title; the chosen item stays.
  EXPECT_EQ(CRecentList::DisplayTitle(list.GetAt(0)), frame->GetCurrentDoc()->GetTitle());
  EXPECT_EQ(list.GetAt(1), recorded);
  // An item whose link file is gone leaves the list when chosen.
  const CString gone = recorded.Left(recorded.ReverseFind('\\')) + "\\Gone.goxl";
  list.AddPath(gone);
  frame->SendMessage(WM_COMMAND, kRecentFirstCommand, 0);
  EXPECT_NE(list.GetAt(0), gone);
  EXPECT_EQ(list.GetAt(1), recorded);
  frame->DestroyWindow();
  usertest::Pump();
}

// The page's home command (6480) opens the active desktop's home page again.
TEST_F(MainFrameTest, TheHomeCommandOpensTheDesktopsHomePage) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CString title;
  const CString home = frame->GetDesktopHomePage(frame->GetActiveDesktopID(), title);
  ASSERT_FALSE(home.IsEmpty());
  CString chart = kChartPageUrl;
  ASSERT_TRUE(frame->OpenUrl(chart, 2));
  ASSERT_NE(frame->GetCurrentDoc()->GetUrlInfo().GetUrl(), home);
  frame->SendMessage(WM_COMMAND, 6480, 0);
  usertest::Pump();
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), std::string(home));
  frame->DestroyWindow();
  usertest::Pump();
}

// A page file's path (as the shell or a plug-in hands it, quoted or not) opens the URL the file
// stores; one that does not open leaves the recent files.
TEST_F(MainFrameTest, APageFilesPathOpensTheUrlItStores) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  ASSERT_NO_FATAL_FAILURE(RecordCurrentDocument(frame));
  CRecentList& list = frame->GetRecentList();
  const CString file = list.GetAt(0);
  ASSERT_FALSE(file.IsEmpty());
  const CString gone = file.Left(file.ReverseFind('\\')) + "\\Gone.goxl";
  for (const CString& text : {file, "\"" + file + "\"", "\"" + file + "\" /open"}) {
    CString chart = kChartPageUrl;
    ASSERT_TRUE(frame->OpenUrl(chart, 2));
    CString path = text;
    EXPECT_TRUE(frame->OpenUrl(path, 2)) << (LPCSTR)text;
    EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kDefaultPageUrl) << (LPCSTR)text;
  }
  list.AddPath(gone);
  CString missing = "\"" + gone + "\"";
  EXPECT_FALSE(frame->OpenUrl(missing, 2));
  for (int i = 0; i < list.GetSize(); ++i) EXPECT_NE(list.GetAt(i), gone);
  // A file that names no document opens nothing.
  CString none = "no such page";
  EXPECT_FALSE(frame->OpenUrl(none, 2));
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kDefaultPageUrl);
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, UrlsRunTheirCommandGoOutsideOrOpenInTheActiveDesktop) {
  // The outside browser is a command that does nothing here.
  ::setenv("GOX_OPEN_COMMAND", "/bin/true", 1);
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  struct Case {
    const char* url;
    BOOL result;
    UINT posted;  // the command posted to the frame, 0 for none
  };
  const Case cases[] = {
      {"command://sz_Map_SymbolMgr", TRUE, 6410},
      {"command://sz_Map_WorkspaceTrade", TRUE, 6469},
      {"run command://sz_MAP_Plugin", TRUE, 9450},       // other text before the command
      {"page://x?command://sz_MAP_Plugin", FALSE, 0},    // a '?' before it: no name, no page
      {"command://sz_map_symbolmgr", FALSE, 0},          // names are exact; not a document either
      {"command://sz_Map_SymbolMgr?", TRUE, 0},          // parameter text never reaches the table
      {"command://sz_Map_SymbolMgr?/bin/sh", TRUE, 0},
      {"command://sz_SelfCmd?12", TRUE, 0},
      {"command://xsz_PublicInfox", TRUE, 0},
      {"command://nothing", FALSE, 0},
      {"ohttp/help://www.example.com/a?b=1", FALSE, 0},  // outside: no document
      {"ohttps://www.example.com/", FALSE, 0},
      {"module://01", FALSE, 0},
      {kTickPageUrl, TRUE, 0},
  };
  for (const Case& c : cases) {
    CString url = c.url;
    EXPECT_EQ(frame->OpenUrl(url, 2), c.result) << c.url;
    // Only command URLs post commands (a page's panes may post their own once shown).
    if (std::strstr(c.url, "command://") == nullptr) continue;
    MSG m;
    BOOL posted = ::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE);
    EXPECT_EQ(posted ? (UINT)m.wParam : 0u, c.posted) << c.url;
  }
  // Every command item of the delivered demo menus names a command the frame runs, or one of the
  // web views' commands, which the program's web command hook takes.
  const std::string config = DemoConfig();
  ASSERT_FALSE(config.empty());
  const MainFrameServiceHooks saved = GetMainFrameServiceHooks();
  MainFrameServiceHooks hooks = saved;
  std::vector<std::string> webCommands;
  hooks.webCommand = [&](CWnd*, const CString& text) {
    const bool web = text.Find("sz_WebTrade") == 0 || text.Find("sz_WebMenu") == 0;
    if (web) webCommands.push_back((LPCSTR)text);
    return web ? TRUE : FALSE;
  };
  // The strategy store's item the frame runs itself, through the store hooks.
  int storeRuns = 0;
  hooks.strategyStoreAvailable = [&]() -> BOOL {
    ++storeRuns;
    return FALSE;
  };
  SetMainFrameServiceHooks(hooks);
  int items = 0;
  for (size_t at = config.find("command://"); at != std::string::npos; at = config.find("command://", at + 1)) {
    CString url = config.substr(at, config.find('"', at) - at).c_str();
    UINT cmd = 0;
    const size_t before = webCommands.size();
    const int storeBefore = storeRuns;
    EXPECT_TRUE(frame->RunCommandUrl(url, &cmd)) << (LPCSTR)url;
    if (webCommands.size() == before && storeRuns == storeBefore) {
      EXPECT_NE(cmd, 0u) << (LPCSTR)url;
    }
    ++items;
  }
  SetMainFrameServiceHooks(saved);
  EXPECT_GT(items, 20);
  EXPECT_FALSE(webCommands.empty());
  // The last page went into the active desktop's document.
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kTickPageUrl);
  EXPECT_EQ(frame->GetDesktopFrameCount(), 3);

  // Views hand their URLs to the frame by message.
  CString viewUrl = kChartPageUrl;
  EXPECT_EQ(frame->SendMessage(kMsgOpenViewUrl, reinterpret_cast<WPARAM>(&viewUrl), 0), 1);
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kChartPageUrl);

  CString link = kChartPageUrl;
  ASSERT_TRUE(frame->AppendActiveSymbolToUrl(link) || link == kChartPageUrl);
  CString web = "http://www.example.com/";
  EXPECT_FALSE(frame->AppendActiveSymbolToUrl(web));
  EXPECT_EQ(web, "http://www.example.com/");
  ::unsetenv("GOX_OPEN_COMMAND");
  frame->DestroyWindow();
  usertest::Pump();
}

// URLs an outside page or file could hand the frame: none opens a file outside the data root,
// starts a program or hands the outside browser anything but a web address, and none changes
// the page the desktop shows.
TEST_F(MainFrameTest, HostileUrlsOpenNothingElsewhereAndLeaveThePageAsItWas) {
  // The outside browser: a script that writes down each address it is given.
  const std::string root = GetDataRoot();
  const std::string log = root + "/browser.log";
  const std::string script = root + "/browser.sh";
  {
    std::ofstream out(script);
    out << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log << "'\n";
  }
  ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
  ::setenv("GOX_OPEN_COMMAND", script.c_str(), 1);
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CString start = kTickPageUrl;
  ASSERT_TRUE(frame->OpenUrl(start, 2));
  usertest::Pump();
  const std::string longText(5000, 'A');
  const std::string cases[] = {
      "",
      "module://",
      "module://..\\..\\secret",
      "module://5/../../etc/passwd",
      "module://-1",
      "module://99999999999999999999",
      "page://..\\..\\..\\etc\\passwd",
      "page:///etc/passwd",
      "page://%s%n%s%n.goxp",
      "page://" + longText + ".goxp",
      "http-F10://127.0.0.1/../../etc/passwd",
      "http-F10:///etc/passwd",
      "http2://127.0.0.1/x",
      "file:///etc/passwd",
      "/etc/passwd",
      "command://",
      "command://?",
      "command://sz_Unknown",
      "command://../../bin/sh",
      "command://sz_Map_SymbolMgr;rm -rf /",
      "command://" + longText,
  };
  for (const std::string& c : cases) {
    CString url = c.c_str();
    frame->OpenUrl(url, 2);
    MSG m;
    if (::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      ADD_FAILURE() << c.substr(0, 80) << " posted " << LOWORD(m.wParam);
    usertest::Pump();
    ASSERT_NE(frame->GetCurrentDoc(), nullptr) << c.substr(0, 80);
    const std::string now = (LPCSTR)frame->GetCurrentDoc()->GetUrlInfo().GetUrl();
    EXPECT_EQ(now, kTickPageUrl) << c.substr(0, 80) << " -> " << now.substr(0, 80);
  }
  // Outside addresses reach the browser as web addresses only, one argument each.
  const std::string outside[] = {
      "ohttp://www.example.com/a?b=1;rm -rf /",
      "ohttps://www.example.com/$(id)",
      "ohttp/help://-version",
      "ohttp://" + longText,
  };
  for (const std::string& c : outside) {
    CString url = c.c_str();
    EXPECT_FALSE(frame->OpenUrl(url, 2)) << c.substr(0, 80);
    const std::string now = (LPCSTR)frame->GetCurrentDoc()->GetUrlInfo().GetUrl();
    EXPECT_EQ(now, kTickPageUrl) << c.substr(0, 80) << " -> " << now.substr(0, 80);
  }
  // The browser runs apart from the frame: wait for its four lines.
  std::vector<std::string> lines;
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
       lines.size() < 4 && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(log);
    lines.clear();
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& line : lines)
    EXPECT_TRUE(line.rfind("http://", 0) == 0 || line.rfind("https://", 0) == 0) << line.substr(0, 80);
  ::unsetenv("GOX_OPEN_COMMAND");
  frame->DestroyWindow();
  usertest::Pump();
}

// The key a URL is known by to the companion program's page tags.
TEST(CompanionKey, ReducesEachKindOfUrl) {
  const struct {
    const char* url;
    const char* key;
  } cases[] = {
      {"http://h/p?a=1;KelvoHELP&b=2&c=3", "a=1&c=3"},
      {"HTTP://h/p?a=1&b=2", "a=1&b=2"},  // no parameter after b: kept
      {"http://h/p?x;KelvoHELP;KelvoHELP", "x"},
      {"http://h/p", "http://h/p"},
      {"page://us?;PG,AAPL", "page://us"},
      {"Page://us??", "Page://us"},
      {"module://7?x", "module://7?x"},
      {"https://h/p?a=1&b=2&c=3", "https://h/p?a=1&b=2&c=3"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CompanionKeyOfUrl(c.url), c.key) << c.url;
}

// A URL whose companion key a menu item tags opens the companion program's page instead of a
// document, while the user has realtime rights on the US markets; every other URL, and every URL
// without the companion, goes on as before.
TEST_F(MainFrameTest, UrlsTaggedInTheMenusOpenTheCompanionsPage) {
  CMainFrame* frame = Make(R"(<Configuration><TopMenu><Menu ID="0" name="US">
    <MenuItem Text="Quotes" Url="page://us;FUNC:US" KelvoUSTag="US01"/>
    <MenuItem Text="News" Url="http://n/us?id=5;KelvoHELP&amp;b=9&amp;lang=en" KelvoUSTag="US02"/>
    <MenuItem Text="Local" Url="page://local"/>
    <MenuItem Text="Tick" Url="page://[Mirat.RCFILE]\TWTick" KelvoUSTag="US03"/>
  </Menu></TopMenu></Configuration>)");
  ASSERT_NE(frame, nullptr);
  std::vector<std::string> opened;
  BOOL endOfDay = FALSE;
  MainFrameServiceHooks hooks;
  hooks.companionEndOfDay = [&](int exchange) {
    EXPECT_EQ(exchange, 12);
    return endOfDay;
  };
  hooks.companionOpenPage = [&](const CString& tag) {
    opened.emplace_back(tag.GetString());
    return TRUE;
  };
  SetMainFrameServiceHooks(std::move(hooks));
  // The hooks point at this test's locals: gone with them, whatever stops the test.
  struct Unhook {
    ~Unhook() { SetMainFrameServiceHooks({}); }
  } unhook;
  const struct {
    const char* url;
    BOOL endOfDay;
    const char* tag;  // the companion's page, nullptr when the URL went on to the document
  } cases[] = {
      {"page://us?;PG,AAPL", FALSE, "US01"},
      {"http://other/x?id=5&b=1&lang=en", FALSE, "US02"},
      {"page://local", FALSE, nullptr},
      {"page://us", TRUE, nullptr},
  };
  for (const auto& c : cases) {
    opened.clear();
    endOfDay = c.endOfDay;
    CString url = c.url;
    const BOOL taken = frame->HandleKelvoUS(url);
    EXPECT_EQ(taken, c.tag != nullptr) << c.url;
    EXPECT_EQ(opened, c.tag ? std::vector<std::string>{c.tag} : std::vector<std::string>{}) << c.url;
  }
  // Through the frame's one way in: the companion's page, not the active desktop's document.
  endOfDay = FALSE;
  opened.clear();
  const CgoxDoc* before = frame->GetCurrentDoc();
  const CString beforeUrl = before ? before->GetUrlInfo().GetUrl() : CString();
  ASSERT_NE(beforeUrl, kTickPageUrl);
  CString url = kTickPageUrl;
  EXPECT_TRUE(frame->OpenUrl(url, 2));
  EXPECT_EQ(opened, std::vector<std::string>{"US03"});
  EXPECT_EQ(frame->GetCurrentDoc() ? frame->GetCurrentDoc()->GetUrlInfo().GetUrl() : CString(), beforeUrl);
  // Without the companion the same URL is the desktop's page.
  SetMainFrameServiceHooks({});
  EXPECT_TRUE(frame->OpenUrl(url, 2));
  EXPECT_EQ(opened.size(), 1u);
  ASSERT_NE(frame->GetCurrentDoc(), nullptr);
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kTickPageUrl);
  frame->DestroyWindow();
  usertest::Pump();
}

// The bars' right-click menu is the program's: menu 10 without a running program or in another
// display mode, 21 in a running program's display mode 1; the match-report bar's items only where
// feature 14 is allowed (run modes 0 and 4 refuse it); no menu on the trade desktop.
TEST_F(MainFrameTest, TheBarsRightClickMenuIsTheProgramsOwn) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  auto* bars = dynamic_cast<CGoxBarsMgr*>(frame->GetCommandBars());
  ASSERT_NE(bars, nullptr);
  struct Host : ICommonHost {
    BOOL HasApp() override { return TRUE; }
    int GetRunMode() override { return runMode; }
    int GetDisplayMode(CFrameMgr*) override { return displayMode; }
    int runMode = 1, displayMode = 1;
  };
  static Host host;  // outlives the test, whatever stops it
  struct Restore {
    ICommonHost* previous = GetCommonHost();
    ~Restore() { SetCommonHost(previous); }
  } restore;
  const struct {
    bool app;
    int runMode, displayMode;
    bool customise, matchReport;  // 6220 (menu 21 only), 6262/6263
  } cases[] = {{false, 0, 1, false, true}, {true, 1, 1, true, true}, {true, 0, 1, true, false},
               {true, 4, 2, false, false}, {true, 2, 2, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.app << " " << c.runMode << " " << c.displayMode);
    host.runMode = c.runMode;
    host.displayMode = c.displayMode;
    SetCommonHost(c.app ? &host : restore.previous);
    CMenu menu;
    ASSERT_TRUE(bars->LoadContextMenu(menu));
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    auto has = [&](UINT id) { return popup->GetMenuState(id, MF_BYCOMMAND) != static_cast<UINT>(-1); };
    EXPECT_TRUE(has(kCmdToggleFavoritesBar));
    EXPECT_TRUE(has(kCmdToggleStatusBar));
    EXPECT_EQ(has(6220), c.customise);
    EXPECT_EQ(has(6262), c.matchReport);
    EXPECT_EQ(has(6263), c.matchReport);
    menu.DestroyMenu();
  }
  SetCommonHost(restore.previous);
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + 3, 0);
  ASSERT_EQ(frame->GetActiveDesktopID(), 3);
  CMenu none;
  EXPECT_FALSE(bars->LoadContextMenu(none));
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, StatusBarTabsShowTheDesktopsAndAClickSwitches) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  frame->SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER);
  usertest::Pump();
  CMainStatusBar* bar = frame->GetMainStatusBar();
  CDesktopTabCtrl& tabs = bar->GetDesktopTabs();
  ASSERT_EQ(tabs.GetItemCount(), 3);
  struct Tab {
    int id;
    int kind;
  };
  const Tab expected[] = {{0, 1}, {1, 1}, {3, 3}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tabs.GetTabDesktopId(i), expected[i].id) << i;
    EXPECT_EQ(bar->GetDesktopKind(expected[i].id), expected[i].kind) << i;
  }
  EXPECT_EQ(bar->GetDesktopKind(2), 0);
  EXPECT_EQ(tabs.FindTradeDesktopId(), 3);
  EXPECT_EQ(tabs.CalcWidth(), tabs.GetItem(2)->GetRect().right - tabs.GetItem(0)->GetRect().left + 9);
  // The shown page desktop's tab carries its document's title.
  EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), std::string(frame->GetCurrentDoc()->GetTitle()).substr(0, 16));
  EXPECT_EQ(std::string(tabs.GetItem(1)->GetCaption()), " 2 ");

  // A click on the second tab shows desktop 1, one on the trade tab the trade desktop; a tab
  // that does not exist changes nothing.
  auto click = [&](int index) {
    CRect r = tabs.GetItem(index)->GetRect();
    CPoint p = r.CenterPoint();
    tabs.ClientToScreen(&p);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LDOWN, 0, 0, 1000u + 100u * (DWORD)index);
    UserInjectMouse(p.x, p.y, USER_MOUSE_LUP, 0, 0, 1010u + 100u * (DWORD)index);
    usertest::Pump();
  };
  click(1);
  EXPECT_EQ(frame->GetActiveDesktopID(), 1);
  EXPECT_EQ(bar->GetSelectedDesktopId(), 1);
  click(2);
  EXPECT_EQ(frame->GetActiveDesktopID(), 3);
  EXPECT_EQ(bar->GetSelectedDesktopId(), 3);
  bar->SelectDesktopTab(5);  // no such tab
  EXPECT_EQ(bar->GetSelectedDesktopId(), 3);
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop, 0);
  EXPECT_EQ(bar->GetSelectedDesktopId(), 0);
  frame->DestroyWindow();
  usertest::Pump();
}

// A page desktop that still shows its first document is titled after the home page it will
// open, when that page has a title; the shown desktop keeps its page's title.
TEST_F(MainFrameTest, DesktopTabsOfUnshownDesktopsTakeTheirHomePagesTitles) {
  const std::string longTitle = ACP("一個標題長過十六個位元組的首頁");
  const struct {
    std::string entry;
    std::string caption;
  } cases[] = {
      {ACP("自選股@http://127.0.0.1/mine"), ACP("自選股")},
      {longTitle + "@http://127.0.0.1/long", ""},  // shortened to the tab's limit
      {"http://127.0.0.1/untitled", " 2 "},         // no title: the numbered caption stays
      {ACP("遺失@page://missing.goxp"), " 2 "},     // a page file that is gone: the start page
  };
  for (const auto& c : cases) {
    GetSysParam().SetHomePageType(1, 2);
    GetSysParam().SetHomePageUrl(1, c.entry.c_str());
    CMainFrame* frame = Make("");
    ASSERT_NE(frame, nullptr) << c.entry;
    CDesktopTabCtrl& tabs = frame->GetMainStatusBar()->GetDesktopTabs();
    const std::string caption = tabs.GetItem(1)->GetCaption().GetString();
    if (c.caption.empty()) {
      // Twelve bytes of the title (six characters) and "...".
      EXPECT_EQ(caption, longTitle.substr(0, 12) + "...") << c.entry;
    } else {
      EXPECT_EQ(caption, c.caption) << c.entry;
    }
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0' && &c == &cases[0]) {
      frame->SetWindowPos(nullptr, 0, 0, 900, 600, SWP_NOZORDER);
      usertest::Pump();
      EXPECT_TRUE(DisplayScreenshot(frame->m_hWnd, (std::string(keep) + "/desktop_tab_title.png").c_str()));
    }
    EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), std::string(frame->GetCurrentDoc()->GetTitle()).substr(0, 16));
    frame->DestroyWindow();
    usertest::Pump();
  }
  // The shown desktop has its page: a title of its home page does not replace that page's.
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CDesktopTabCtrl& tabs = frame->GetMainStatusBar()->GetDesktopTabs();
  const std::string shown = tabs.GetItem(0)->GetCaption().GetString();
  GetSysParam().SetHomePageType(0, 2);
  GetSysParam().SetHomePageUrl(0, ACP("首頁@http://127.0.0.1/zero"));
  frame->UpdateDesktopTabTitles();
  EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), shown);
  EXPECT_NE(shown, ACP("首頁"));
  frame->DestroyWindow();
  usertest::Pump();
  for (int id : {0, 1}) {
    GetSysParam().SetHomePageType(id, 0);
    GetSysParam().SetHomePageUrl(id, "");
  }
}

// A page the delivered configuration names with a title shows that title in its desktop's tab,
// not its file's name: the start page opens before the login that brings the configuration, and
// takes its title then; a page opened later has it at once.
TEST_F(MainFrameTest, PageTabsShowThePagesConfiguredTitles) {
  CMainFrame* frame = Make(std::string());
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  ASSERT_NE(frame->GetCurrentDoc(), nullptr);
  ASSERT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kDefaultPageUrl);
  CDesktopTabCtrl& tabs = frame->GetMainStatusBar()->GetDesktopTabs();
  // Before any configuration is known the start page is titled by its file's name (earlier tests
  // of this program may have left titles in the process's configuration).
  frame->GetCurrentDoc()->SetTitle("TWQuote");
  // The login brings the configuration: the menus and titles are read from it again.
  frame->SetUserConfiguration(DemoConfig(), CMenuAuthority());
  frame->ApplyDeliveredConfiguration();
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetTitle()), ACP("大盤報價"));
  EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), ACP("大盤報價"));
  CString chart = kChartPageUrl;
  ASSERT_TRUE(frame->OpenUrl(chart, 0));
  usertest::Pump();
  EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), ACP("K線"));
  frame->DestroyWindow();
  usertest::Pump();
  CMainFrame::RememberDeliveredConfiguration("");
}

// A new login may bring other home pages: the page desktops not yet shown take their titles then,
// and only then (not while the login lasts, not at its end).
TEST_F(MainFrameTest, ANewLoginRetitlesTheDesktopTabs) {
  GetSysParam().SetHomePageType(1, 2);
  GetSysParam().SetHomePageUrl(1, ACP("自選股@http://127.0.0.1/mine"));
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CDesktopTabCtrl& tabs = frame->GetMainStatusBar()->GetDesktopTabs();
  const struct {
    const char* entry;
    BOOL loggedIn;
    std::string caption;
  } steps[] = {
      {"A@http://127.0.0.1/a", TRUE, "A"},    // logged in
      {"B@http://127.0.0.1/b", TRUE, "A"},    // still the same login
      {"C@http://127.0.0.1/c", FALSE, "A"},   // the login ended
      {"D@http://127.0.0.1/d", FALSE, "A"},
      {"E@http://127.0.0.1/e", TRUE, "E"},    // a new login
      {"http://127.0.0.1/untitled", FALSE, "E"},
      {"http://127.0.0.1/untitled", TRUE, "E"},  // an untitled page leaves the caption
  };
  for (const auto& s : steps) {
    GetSysParam().SetHomePageUrl(1, s.entry);
    frame->FollowLoginState(s.loggedIn);
    EXPECT_EQ(std::string(tabs.GetItem(1)->GetCaption()), s.caption) << s.entry << " " << s.loggedIn;
  }
  // The shown desktop keeps its page's title.
  EXPECT_EQ(std::string(tabs.GetItem(0)->GetCaption()), std::string(frame->GetCurrentDoc()->GetTitle()).substr(0, 16));
  frame->DestroyWindow();
  usertest::Pump();
  GetSysParam().SetHomePageType(1, 0);
  GetSysParam().SetHomePageUrl(1, "");
}

TEST_F(MainFrameTest, ColourSetCommandsRecolourEveryWindowOfTheFrame) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  const COLORREF before = frame->GetFrameColorScheme()->GetColor(20);
  frame->SendMessage(WM_COMMAND, kCmdFirstColorSet + 1, 0);
  EXPECT_EQ(frame->GetColorSet(), 1);
  EXPECT_EQ(frame->GetFrameColorScheme()->GetStyle(), 1);
  EXPECT_NE(frame->GetFrameColorScheme()->GetColor(20), before);
  frame->SendMessage(WM_COMMAND, kCmdFirstColorSet, 0);
  EXPECT_EQ(frame->GetFrameColorScheme()->GetColor(20), before);
  frame->DestroyWindow();
  usertest::Pump();
}

// How the user leaves the auto-play list editor once it is up: the entry picked (-1: none) and
// the button; run from a thread timer inside the dialog's modal loop.
int g_autoPlayPick = -1;
UINT g_autoPlayButton = IDCANCEL;
int g_autoPlaySeen = 0;
void CALLBACK AnswerAutoPlayEditor(HWND, UINT, UINT_PTR timer, DWORD) {
  auto* dlg = dynamic_cast<CAutoPlayListDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
  if (!dlg) return;
  ::KillTimer(nullptr, timer);
  ++g_autoPlaySeen;
  if (g_autoPlayPick >= 0) dlg->SelectEntry(g_autoPlayPick);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(g_autoPlayButton, BN_CLICKED), 0);
  // OK without a picked entry keeps the editor open: the user then closes it.
  if (g_autoPlayPick < 0 && g_autoPlayButton == IDOK) dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}
void RunAutoPlayCommand(CMainFrame* frame, int pick, UINT button) {
  g_autoPlayPick = pick;
  g_autoPlayButton = button;
  ::SetTimer(nullptr, 0, 20, AnswerAutoPlayEditor);
  frame->SendMessage(WM_COMMAND, kCmdAutoPlay, 0);
}

TEST_F(MainFrameTest, AutoPlayCommandStepsThroughTheFramesListOnItsTimerAndStopsWhenMinimised) {
  CMainFrame* frame = Make("", 3);
  ASSERT_NE(frame, nullptr);
  CAutoPlayListSet& lists = GetAutoPlayListSet();
  lists.RemoveAll();
  g_autoPlaySeen = 0;
  RunAutoPlayCommand(frame, -1, IDOK);  // no list to pick for the frame: nothing plays
  EXPECT_FALSE(frame->IsAutoPlaying());
  auto* list = new CAutoPlayList;
  list->AddItem("tick", kTickPageUrl, 1);
  list->AddItem("chart", kChartPageUrl, 0);  // no time: shown for the shortest time, a second
  ASSERT_TRUE(lists.Add(list));
  // Cancelling the editor plays nothing; OK plays the list picked in it.
  RunAutoPlayCommand(frame, 0, IDCANCEL);
  EXPECT_FALSE(frame->IsAutoPlaying());
  EXPECT_LT(lists.GetSelected(3), 0);
  RunAutoPlayCommand(frame, 0, IDOK);
  EXPECT_EQ(lists.GetSelected(3), 0);
  EXPECT_EQ(g_autoPlaySeen, 3);
  ASSERT_TRUE(frame->IsAutoPlaying());
  auto shown = [&] { return std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()); };
  EXPECT_EQ(shown(), kTickPageUrl);
  const char* expected[] = {kTickPageUrl, kChartPageUrl, kChartPageUrl, kTickPageUrl, kTickPageUrl, kChartPageUrl};
  for (const char* url : expected) {
    frame->SendMessage(WM_TIMER, kIdAutoPlayTimer, 0);  // 500 ms each
    EXPECT_EQ(shown(), url);
  }
  // A modal dialog stops it; so does a minimised frame.
  IncModalDialogDepth();
  frame->SendMessage(WM_TIMER, kIdAutoPlayTimer, 0);
  DecModalDialogDepth();
  EXPECT_FALSE(frame->IsAutoPlaying());
  RunAutoPlayCommand(frame, 0, IDOK);
  ASSERT_TRUE(frame->IsAutoPlaying());
  frame->ShowWindow(SW_MINIMIZE);
  frame->SendMessage(WM_TIMER, kIdAutoPlayTimer, 0);
  EXPECT_FALSE(frame->IsAutoPlaying());
  EXPECT_EQ(shown(), kTickPageUrl);
  lists.RemoveAll();
}

// Escape in a desktop first ends what runs (the auto-play), and else takes the current document
// a page back; outside the desktops the key stays the window's own.
TEST_F(MainFrameTest, EscapeInADesktopStopsTheAutoPlayAndElseGoesBackAPage) {
  CMainFrame* frame = Make("", 3);
  ASSERT_NE(frame, nullptr);
  const auto shown = [&] { return std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()); };
  const auto escape = [&](HWND target) {
    MSG m = {};
    m.hwnd = target;
    m.message = WM_KEYDOWN;
    m.wParam = VK_ESCAPE;
    const BOOL taken = frame->PreTranslateMessage(&m);
    usertest::Pump();
    return taken;
  };
  CAutoPlayList list;
  list.AddItem("tick", kTickPageUrl, 5);
  ASSERT_TRUE(frame->StartAutoPlay(list));
  ASSERT_TRUE(frame->IsAutoPlaying());
  ASSERT_EQ(shown(), kTickPageUrl);
  EXPECT_TRUE(escape(frame->GetCurrentView()->m_hWnd));
  EXPECT_FALSE(frame->IsAutoPlaying());
  EXPECT_EQ(shown(), kTickPageUrl);
  CString chart = kChartPageUrl;
  ASSERT_TRUE(frame->OpenUrl(chart, 0));
  ASSERT_EQ(shown(), kChartPageUrl);
  // The status bar is no desktop: nothing happens.
  EXPECT_FALSE(escape(frame->GetMainStatusBar()->m_hWnd));
  EXPECT_EQ(shown(), kChartPageUrl);
  EXPECT_TRUE(escape(frame->GetCurrentView()->m_hWnd));
  EXPECT_EQ(shown(), kTickPageUrl);
  // The history of the page goes both ways through the frame (the toolbar's and the keys' commands).
  frame->SendMessage(WM_COMMAND, 6202, 0);
  EXPECT_EQ(shown(), kChartPageUrl);
  frame->SendMessage(WM_COMMAND, 6201, 0);
  EXPECT_EQ(shown(), kTickPageUrl);
  EXPECT_TRUE(frame->GetCurrentDoc()->GetNavHistory().CanGoForward());
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(MainFrameTest, LinkViewChoicesAreStoredAndPostedAsTheirTypesCommand) {
  CMainFrame* frame = Make("", 3);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();  // the panes' own start-up commands
  const struct {
    int type;
    UINT posted;  // 0: none
    bool symbol;  // stored as the link symbol (else the link list)
  } cases[] = {{0, kCmdLinkList, false},        {6, kCmdLinkList, false},      {15, kCmdLinkList, false},
               {31, kCmdLinkMenuUrl1, true},    {32, kCmdLinkMenuUrl2, true},  {50, kCmdLinkSymbolUrl, true},
               {51, kCmdLinkSymbolPage1, true}, {52, kCmdLinkSymbolPage0, true}, {3, 0, false},
               {4, 0, false},                   {10, 0, false},                {-1, 0, false},
               {53, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const CString text = ("L" + std::to_string(c.type)).c_str();
    const CString symbol = frame->GetLinkSymbol(), listText = frame->GetLinkList();
    EXPECT_EQ(frame->PostLinkCommand(c.type, text), c.posted != 0);
    MSG m;
    BOOL posted = ::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE);
    EXPECT_EQ(posted ? (UINT)m.wParam : 0u, c.posted);
    EXPECT_EQ(frame->GetLinkType(), c.type);
    EXPECT_EQ(std::string(frame->GetLinkSymbol()), std::string(c.posted && c.symbol ? text : symbol));
    EXPECT_EQ(std::string(frame->GetLinkList()), std::string(c.posted && !c.symbol ? text : listText));
  }
  // A link of a symbol group's member hands the page the group list's id; a plain text stays.
  for (const auto& [type, param, stored] : {std::tuple{15, "TSE,01", "2,TSE,01"}, std::tuple{40, "TSE,01", "2,TSE,01"},
                                            std::tuple{1, "TSE,01", "TSE,01"}}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(frame->PostLinkCommand(type, param));
    MSG m;
    EXPECT_TRUE(::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(std::string(frame->GetLinkList()), stored);
  }
  // A link view's page link (type 50) opens in the active desktop once its command runs.
  ASSERT_TRUE(frame->PostLinkCommand(50, kChartPageUrl));
  usertest::Pump();
  EXPECT_EQ(std::string(frame->GetCurrentDoc()->GetUrlInfo().GetUrl()), kChartPageUrl);
}

// The real frame's title: the base and the desktop part; with a trade manager the quote and the
// push connections' states follow, set again as each changes; the trade desktop names itself.
TEST_F(MainFrameTest, TitleShowsTheDesktopAndWithATradeManagerTheConnections) {
  const auto text = [](UINT id) {
    CString s;
    s.LoadString(id);
    return std::string(s.GetString());
  };
  const CAboutIdentity id = GetAboutIdentity();
  std::string version = id.version.GetString();
  if (!id.build.IsEmpty()) version += std::string(".") + id.build.GetString();
  const std::string base = text(57344) + " [" + text(59401) + " " + version + "][" + text(60110) + "]";
  const auto title = [](CMainFrame* f) {
    CString s;
    f->GetWindowText(s);
    return std::string(s.GetString());
  };
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(DealMgr(), nullptr);
  EXPECT_EQ(title(frame), base + "[1]");
  ASSERT_EQ(frame->SwitchDesktop(1, FALSE, FALSE), 1);
  EXPECT_EQ(title(frame), base + "[2]");
  CDealMgr* deal = DealMgrStart();
  CMainStatusBar* bar = frame->GetMainStatusBar();
  const std::string quote = " [" + text(38249) + " : ", push = "] [" + text(37173) + " : ";
  const struct {
    int quote, push;
    std::string quoteText, pushText;
  } cases[] = {
      {3, 1, text(38993), text(38993)}, {2, 2, text(38993), text(38992)}, {4, 0, text(38992), text(38991)},
      {5, -1, text(38991), text(38992)}, {1, 1, text(38992), text(38993)}, {0, 0, text(38991), text(38991)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quote);
    deal->SetMsgConnState(c.push);
    bar->SetConnectionState(c.quote);
    EXPECT_EQ(title(frame), base + "[2]" + quote + c.quoteText + push + c.pushText + "]");
  }
  // From the push module itself: before a trade login names a channel, nothing was lost, so the
  // title says "not connected"; a named channel that is down or up says so.
  const MainFrameServiceHooks saved = GetMainFrameServiceHooks();
  MainFrameServiceHooks hooks = saved;
  std::vector<CPushConnInfo> channels;
  hooks.pushConnections = [&](std::vector<CPushConnInfo>* out) {
    *out = channels;
    return TRUE;
  };
  SetMainFrameServiceHooks(hooks);
  const auto pushState = [&](BOOL named, BOOL up) {
    channels.clear();
    if (named) channels.push_back({"RT", "127.0.0.1", 7000, up});
    frame->SendMessage(kMsgPushMessage, kPushConnectionState, up ? 101 : 200);
    return title(frame).substr(title(frame).rfind(push) + push.size());
  };
  EXPECT_EQ(pushState(FALSE, FALSE), text(38992) + "]");
  EXPECT_EQ(pushState(TRUE, FALSE), text(38992) + "]");
  EXPECT_EQ(pushState(TRUE, TRUE), text(38993) + "]");
  SetMainFrameServiceHooks(saved);
  EXPECT_EQ(frame->SwitchDesktop(kTradeDesktopId, FALSE, FALSE), kTradeDesktopId);
  EXPECT_EQ(title(frame).rfind(base + "[" + text(38230) + "]" + quote, 0), 0u) << title(frame);
  DealMgrStop();
  frame->DestroyWindow();
  usertest::Pump();
}

TEST(MainFrameTitle, DesktopPartOnlyWithTwoDesktops) {
  EXPECT_EQ(CMainFrame::BuildTitle("T", "V", "1.0", "L", 1, 0), "T [V 1.0][L]");
  EXPECT_EQ(CMainFrame::BuildTitle("T", "V", "1.0", "L", 7, 2), "T [V 1.0][L][3]");
}

}  // namespace

// Full screen hides every bar and the caption and maximises; the two variants switch into each
// other; leaving gives back the bars the user had and the exact earlier placement.
TEST_F(MainFrameTest, FullScreenAndBackRestoresBarsAndPlacement) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CXTPMenuBar* menu = frame->GetCommandBars()->GetMenuBar();
  CXTPToolBar* symbols = frame->GetSymbolToolBar();
  CXTPToolBar* fullBar = frame->GetFullScreenToolBar();
  ASSERT_TRUE(menu && symbols && fullBar);
  EXPECT_FALSE(fullBar->IsVisible());
  {
    // Its buttons are the caption glyphs minimise, restore and close, each 16 x 15 on the bar's
    // face, each drawing a glyph of its own.
    ASSERT_EQ(fullBar->GetControlCount(), 3);
    std::vector<std::string> drawn;
    for (int i = 0; i < 3; ++i) {
      CXTPControl* button = fullBar->GetControl(i);
      EXPECT_EQ(button->GetID(), kCmdFullScreenMinimize + i);
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      CBitmap bmp;
      bmp.CreateBitmap(16, 15, 1, 32, nullptr);
      CBitmap* old = dc.SelectObject(&bmp);
      dc.FillSolidRect(0, 0, 16, 15, RGB(255, 255, 255));  // the bar's face under the button
      EXPECT_EQ(button->GetSize(&dc), CSize(16, 15));
      const CRect kept = button->GetRect();
      button->SetRect(CRect(0, 0, 16, 15));
      button->Draw(&dc);
      button->SetRect(kept);
      const COLORREF face = dc.GetPixel(0, 0);
      std::string pixels;
      for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x) pixels += dc.GetPixel(x, y) == face ? '.' : '#';
      dc.SelectObject(old);
      EXPECT_NE(pixels.find('#'), std::string::npos) << i;
      drawn.push_back(pixels);
    }
    EXPECT_NE(drawn[0], drawn[1]);
    EXPECT_NE(drawn[1], drawn[2]);
    EXPECT_NE(drawn[0], drawn[2]);
  }
  auto placement = [&] {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    frame->GetWindowPlacement(&wp);
    return wp;
  };
  const struct {
    bool maximised;
    bool statusBar;
  } starts[] = {{false, true}, {true, true}, {false, false}};
  for (const auto& start : starts) {
    SCOPED_TRACE(testing::Message() << start.maximised << start.statusBar);
    frame->ShowWindow(start.maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    if (!start.statusBar) frame->SendMessage(WM_COMMAND, kCmdToggleStatusBar, 0);
    symbols->SetVisible(!start.statusBar);  // a bar the user hid stays hidden afterwards
    const WINDOWPLACEMENT before = placement();
    const LONG style = GetWindowLongA(frame->m_hWnd, GWL_STYLE);
    CRect beforeRect;
    frame->GetWindowRect(&beforeRect);

    frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
    EXPECT_EQ(frame->GetFullScreenMode(), 1);
    EXPECT_FALSE(menu->IsVisible());
    EXPECT_FALSE(symbols->IsVisible());
    EXPECT_TRUE(fullBar->IsVisible());
    EXPECT_FALSE(frame->GetMainStatusBar()->IsWindowVisible());
    EXPECT_FALSE(GetWindowLongA(frame->m_hWnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongA(frame->m_hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD);
    EXPECT_TRUE(frame->IsZoomed());

    frame->SendMessage(WM_COMMAND, kCmdFullScreenNoToolBar, 0);  // straight to the other variant
    EXPECT_EQ(frame->GetFullScreenMode(), 2);
    EXPECT_FALSE(fullBar->IsVisible());
    frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
    EXPECT_EQ(frame->GetFullScreenMode(), 1);
    EXPECT_TRUE(fullBar->IsVisible());

    frame->SendMessage(WM_COMMAND, kCmdFullScreenLeave, 0);  // the full-screen toolbar's button
    EXPECT_EQ(frame->GetFullScreenMode(), 0);
    EXPECT_TRUE(menu->IsVisible());
    EXPECT_EQ(symbols->IsVisible(), !start.statusBar);
    EXPECT_FALSE(fullBar->IsVisible());
    EXPECT_EQ(frame->GetMainStatusBar()->IsWindowVisible(), start.statusBar);
    EXPECT_EQ(GetWindowLongA(frame->m_hWnd, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), style & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_FALSE(GetWindowLongA(frame->m_hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD);
    const WINDOWPLACEMENT after = placement();
    EXPECT_EQ(after.showCmd, before.showCmd);
    EXPECT_EQ(CRect(after.rcNormalPosition), CRect(before.rcNormalPosition));
    // The window stands where it stood: a maximised one has its borders off the screen again.
    CRect afterRect;
    frame->GetWindowRect(&afterRect);
    EXPECT_TRUE(afterRect == beforeRect) << afterRect.left << "," << afterRect.top << " " << afterRect.Width() << "x"
                                         << afterRect.Height() << " was " << beforeRect.left << "," << beforeRect.top
                                         << " " << beforeRect.Width() << "x" << beforeRect.Height();
    if (!start.statusBar) frame->SendMessage(WM_COMMAND, kCmdToggleStatusBar, 0);
    symbols->SetVisible(TRUE);
  }
  // The toolbar's buttons act only in full screen with the toolbar; a trade desktop never
  // goes full screen.
  frame->SendMessage(WM_COMMAND, kCmdFullScreenMinimize, 0);
  EXPECT_FALSE(frame->IsIconic());
  frame->SetActiveDesktopID(3);
  frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
  frame->SendMessage(WM_COMMAND, kCmdFullScreenNoToolBar, 0);
  EXPECT_EQ(frame->GetFullScreenMode(), 0);
  frame->SetActiveDesktopID(0);
  // Switching to a desktop of another kind leaves full screen; closing does too.
  frame->SendMessage(WM_COMMAND, kCmdFullScreenNoToolBar, 0);
  EXPECT_EQ(frame->GetFullScreenMode(), 2);
  frame->SwitchDesktopBars(3, TRUE);
  EXPECT_EQ(frame->GetFullScreenMode(), 0);
  EXPECT_TRUE(menu->IsVisible());
  frame->DestroyWindow();
  usertest::Pump();
}

// A pane's news strip keeps scrolling the quote library's headlines while the frame shows full
// screen (GOX_SHOT_DIR keeps a picture of it).
TEST_F(MainFrameTest, FullScreenFrameShowsAPanesNewsStripScrolling) {
  CHalpTestSource src;
  src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  QuoteNews n;
  n.date = 20240603;
  n.provider = "CNA";
  n.symbols = "2330.TW";
  const char* titles[] = {"TSMC raises its full-year outlook", "Foundry orders climb for the third month",
                          "Board approves a quarterly dividend"};
  for (int i = 0; i < 3; ++i) {
    n.id = i + 1;
    n.time = 90000 + 1500 * i;
    n.title = titles[i];
    src.AddNews(n, "body");
  }
  ASSERT_TRUE(HalpSetDataSource(&src));
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  frame->SendMessage(WM_COMMAND, kCmdFullScreen, 0);
  ASSERT_TRUE(frame->IsFullScreenWithToolBar());
  CView* view = frame->GetCurrentView();
  ASSERT_NE(view, nullptr);
  CRect rc;
  view->GetClientRect(&rc);

  CNewsHeaderList list;
  ASSERT_TRUE(list.LoadSymbolNews("2330.TW", "20240603", 1));
  std::unique_ptr<CFontRef> font(CFontMgr2::CreateFontRef("Arial", 14, FALSE));
  CNewsMarqueeWnd strip;
  strip.SetFonts(font.get(), font.get());
  strip.SetCurrentList(&list);
  // The strip takes the bottom of the view, as a pane lays out its marquee beside its page.
  for (HWND child = ::GetWindow(view->m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    ::MoveWindow(child, 0, 0, rc.Width(), rc.Height() - 28, TRUE);
  ASSERT_TRUE(strip.Create(view, 9082));
  strip.MoveWindow(0, rc.bottom - 28, rc.Width(), 28);
  strip.SetNews(list);
  strip.SetRunning(1);
  // Scrolling shows as the position moving after the strip has its headlines; how far it got by
  // then depends on the machine's load, so only the movement is asked for.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  auto pumpWhile = [&](const auto& busy) {
    while (busy() && std::chrono::steady_clock::now() < deadline) {
      usertest::Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  pumpWhile([&] { return !strip.IsLoaded(); });
  ASSERT_TRUE(strip.IsLoaded());
  const int loadedAt = strip.GetScrollPos();
  // The headlines come in from the right edge; the picture below wants a third of the view filled,
  // which a loaded machine may not reach in time (then the picture shows less, the test holds).
  pumpWhile([&] { return strip.GetScrollPos() < -rc.Width() / 3; });
  EXPECT_NE(strip.GetScrollPos(), loadedAt) << "the strip scrolls at its timer";
  EXPECT_TRUE(frame->IsFullScreenWithToolBar());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(frame->m_hWnd, (std::string(keep) + "/frame_fullscreen_marquee.png").c_str()));
  }
  strip.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
  HalpFini();
}

// The plug-in host: a command URL opens only the library its key registers, from the data
// root's Plugin folder; the plug-in is loaded once, shown again on the next open, receives its
// commands and messages, closes itself, comes back and goes when the registry is cleared.
TEST_F(MainFrameTest, PluginLoadsFromThePluginFolderReceivesItsCommandsAndUnloads) {
  CPluginRegistry& registry = GetPluginRegistry();
  registry.Clear();
  CPluginAppService service;  // the session window's service object, handed to the plug-ins
  service.Bind(nullptr);
  CPluginAppScope appScope(&service);
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CString url = "command://sz_MAP_Plugin?WILM";
  // Not installed: taken, nothing loaded; the trade service's notice (none without the trade
  // API: a blank page) comes up over the frame with OK alone, under the program's title.
  static struct {
    int seen = 0;
    std::string caption;
    bool okShown = false, cancelShown = true, page = false;
    HWND owner = nullptr;
    CSize size;
  } notice;
  notice = {};
  ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    auto* dlg = dynamic_cast<CHtmlMessageDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    if (!dlg) return;
    ::KillTimer(nullptr, id);
    ++notice.seen;
    CString caption;
    dlg->GetWindowText(caption);
    notice.caption = caption;
    notice.okShown = dlg->GetDlgItem(IDOK)->IsWindowVisible();
    notice.cancelShown = dlg->GetDlgItem(IDCANCEL)->IsWindowVisible();
    notice.page = dlg->GetHtmlWnd() != nullptr && dlg->GetHtmlWnd()->IsWindowVisible();
    notice.owner = ::GetWindow(dlg->m_hWnd, GW_OWNER);
    CRect rc;
    dlg->GetWindowRect(&rc);
    notice.size = rc.Size();
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0')
      DisplayScreenshot(dlg->m_hWnd, (std::string(keep) + "/plugin_not_installed.png").c_str());
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  });
  EXPECT_TRUE(frame->OpenUrl(url, 0));
  EXPECT_TRUE(registry.IsEmpty());
  EXPECT_EQ(notice.seen, 1);
  CString title;
  ASSERT_TRUE(title.LoadString(57344));
  EXPECT_EQ(notice.caption, std::string(title));
  EXPECT_TRUE(notice.okShown);
  EXPECT_FALSE(notice.cancelShown);
  EXPECT_TRUE(notice.page);
  EXPECT_EQ(notice.owner, frame->m_hWnd);
  EXPECT_EQ(notice.size, CSize(400, 100));

  const std::string folder = GetDataRoot() + "/Plugin";
  ::mkdir(folder.c_str(), 0700);
  WriteAll(folder + "/libgoxWilm.so", ReadAll(GOX_TEST_PLUGIN));
  WriteAll(folder + "/libevil.so", ReadAll(GOX_TEST_PLUGIN));
  // A key the table lacks, a path or a library name in the URL load nothing; no '?' is no
  // plug-in request at all.
  for (const char* other : {"command://sz_MAP_Plugin?EVIL", "command://sz_MAP_Plugin?..\\Plugin\\evil.dll",
                            "command://sz_MAP_Plugin?goxWilm.dll", "command://sz_MAP_Plugin?"}) {
    CString u = other;
    EXPECT_TRUE(frame->OpenUrl(u, 0)) << other;
  }
  EXPECT_TRUE(registry.IsEmpty());
  EXPECT_FALSE(frame->OpenPluginCommand("", TRUE));

  auto log = [&]() -> std::string {
    CPluginEntry* e = registry.Find("goxWilm.dll");
    auto read = e ? FindPluginExport<const char* (*)()>(e->module, "TestPluginLog") : nullptr;
    return read ? read() : "-";
  };
  EXPECT_TRUE(frame->OpenUrl(url, 0));
  ASSERT_EQ(registry.GetCount(), 1);
  EXPECT_EQ(log(), "init advise show1");
  EXPECT_EQ(registry.Find("goxWilm.dll")->owner, frame);
  // A second open, from another frame too, only shows it; the first frame stays its owner.
  CMainFrame* second = Make("", 4);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->OpenUrl(url, 0));
  EXPECT_EQ(log(), "canshow show1");
  EXPECT_EQ(registry.Find("goxWilm.dll")->owner, frame);

  // Its commands, the program's announcements and the messages it claims.
  double answer = 0;
  EXPECT_TRUE(registry.RunPluginCommand("goxWilm.dll", 1, nullptr, &answer));
  EXPECT_EQ(answer, 7.0);
  EXPECT_TRUE(registry.RunPluginCommand("goxWilm.dll", 0, "A123456789", &answer));
  EXPECT_EQ(answer, 1.0);
  EXPECT_FALSE(registry.RunPluginCommand("evil.dll", 1, nullptr, &answer));
  registry.BroadcastUIAction(5, nullptr);
  MSG mine{frame->m_hWnd, WM_USER + 77, 0, 0, 0, {0, 0}};
  MSG other{frame->m_hWnd, WM_USER + 78, 0, 0, 0, {0, 0}};
  EXPECT_TRUE(frame->PreTranslateMessage(&mine));
  EXPECT_FALSE(frame->PreTranslateMessage(&other));
  EXPECT_EQ(log(), "cmd1 cmd0:A123456789 action5 pre");

  // It closes itself: advised off and finished, the library stays; the next open starts it anew.
  auto close = FindPluginExport<void (*)()>(registry.Find("goxWilm.dll")->module, "TestPluginClose");
  ASSERT_NE(close, nullptr);
  close();
  EXPECT_EQ(log(), "unadvise fini");
  EXPECT_EQ(registry.Find("goxWilm.dll")->plugin, nullptr);
  EXPECT_TRUE(second->OpenUrl(url, 0));
  EXPECT_EQ(log(), "init advise canshow show1");
  EXPECT_EQ(registry.Find("goxWilm.dll")->owner, second);
  registry.ResetOwnedBy(second);
  EXPECT_EQ(log(), "reset");
  registry.Clear();
  EXPECT_TRUE(registry.IsEmpty());
  second->DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

class CountingListener : public IColorStyleListener {
 public:
  void OnColorStyleChanged() override { ++calls; }
  int calls = 0;
};

TEST_F(MainFrameTest, PluginColourServiceAnswersFromTheFramesSchemeAndTellsListeners) {
  CPluginColorService orphan;
  EXPECT_EQ(orphan.IsAvailable(0), 0);
  EXPECT_EQ(orphan.GetColor(20), 0u);
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  CPluginColorService* service = frame->GetPluginColorService();
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(service->IsAvailable(0), 255);
  EXPECT_EQ(service->IsAvailable2(0, 0), 255);
  EXPECT_EQ(service->GetStyleColor(20, -1), service->GetColor(20));
  EXPECT_EQ(service->GetColor(20), frame->GetFrameColorScheme()->GetColor(20));
  EXPECT_EQ(service->GetStyleColor(619, 0), 0u);
  EXPECT_EQ(service->GetStyleColor(20, 3), 0u);
  EXPECT_EQ(service->GetSymbolColor(""), 0u);
  CountingListener a, b;
  EXPECT_TRUE(service->AddListener(&a));
  EXPECT_FALSE(service->AddListener(&a));
  EXPECT_FALSE(service->AddListener(nullptr));
  EXPECT_TRUE(service->AddListener(&b));
  EXPECT_TRUE(service->RemoveListener(&b));
  EXPECT_TRUE(service->RemoveListener(&b));  // not there: still TRUE, nothing changes
  EXPECT_FALSE(service->RemoveListener(nullptr));
  EXPECT_EQ(service->GetListenerCount(), 1);
  frame->SendMessage(WM_COMMAND, kCmdFirstColorSet + 1, 0);
  EXPECT_EQ(a.calls, 1);
  EXPECT_EQ(b.calls, 0);
  EXPECT_EQ(service->GetStyle(), frame->GetFrameColorScheme()->GetStyle());
  frame->DestroyWindow();
  usertest::Pump();
}

// The favourites bar: the groups of the bookmark file in its combo, the chosen group's entries
// as buttons (captions cut after 16 bytes, tips after 60), folders as drop-downs, a plain entry
// opening its decoded link, another group chosen from the combo, and its visibility toggled.
TEST_F(MainFrameTest, FavouritesBarShowsTheChosenGroupAndOpensItsLinks) {
  CString file;
  GetBookmarkFilePath(file);
  const std::string longText(62, 'L');
  WriteAll(PosixPathFromWin(file), "<?xml version='1.0' encoding='big5' ?>\n<BOOKMARK>"
           "<CATEGORY Name='Daily'>"
           "<ITEM Text='Symbols' Url='command://sz_Map_SymbolMgr'/>"
           "<ITEM Text='abcdefghijklmnopq' Url='x'/>"
           "<FOLDER Name='Charts'><ITEM Text='k' Url='command://sz_Map_SymbolMgr'/></FOLDER>"
           "<ITEM Text='" + longText + "' Url='x'/>"
           "</CATEGORY><CATEGORY Name='Weekly'><ITEM Text='w' Url='y'/></CATEGORY></BOOKMARK>\n");
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  // A last group beyond the file shows the first.
  ASSERT_TRUE(frame->RebuildFavoritesBar(5, TRUE));
  CXTPToolBar* bar = frame->GetFavoritesBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsVisible());
  CXTPControlComboBox* combo = frame->GetFavoriteGroupCombo();
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(combo->GetCount(), 2);
  EXPECT_EQ(std::string((LPCSTR)combo->GetLBText(1)), "Weekly");
  EXPECT_EQ(combo->GetCurSel(), 0);
  auto control = [&](int id) -> CXTPControl* {
    for (int i = 0; i < bar->GetControlCount(); ++i)
      if (bar->GetControl(i)->GetID() == id) return bar->GetControl(i);
    return nullptr;
  };
  ASSERT_NE(control(kCmdFavoriteFirst + 3), nullptr);
  EXPECT_EQ(control(kCmdFavoriteFirst + 4), nullptr);
  EXPECT_EQ(std::string((LPCSTR)control(kCmdFavoriteFirst)->GetCaption()), "Symbols");
  EXPECT_EQ(std::string((LPCSTR)control(kCmdFavoriteFirst + 1)->GetCaption()), "abcdefghijklmnop...");
  EXPECT_NE(dynamic_cast<CBMCtrlPopup*>(control(kCmdFavoriteFirst + 2)), nullptr);
  EXPECT_EQ(std::string((LPCSTR)control(kCmdFavoriteFirst + 3)->GetTooltip()), std::string(60, 'L'));
  EXPECT_TRUE(frame->GetBookmarkMaps().m_bar.at(kCmdFavoriteFirst + 2).m_bFolder);

  // A plain entry opens its link: this one is a command URL, which posts its command.
  MSG m;
  while (::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
  }
  frame->SendMessage(WM_COMMAND, kCmdFavoriteFirst, 0);
  ASSERT_TRUE(::PeekMessageA(&m, frame->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(m.wParam, 6410u);
  EXPECT_FALSE(frame->OpenFavoriteEntry(frame->GetBookmarkMaps().m_bar.at(kCmdFavoriteFirst + 2).m_node));

  // The combo's choice shows the other group.
  combo->SetCurSel(1);
  combo->OnExecute();
  usertest::Pump();
  combo = frame->GetFavoriteGroupCombo();
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->GetCurSel(), 1);
  ASSERT_NE(control(kCmdFavoriteFirst), nullptr);
  EXPECT_EQ(std::string((LPCSTR)control(kCmdFavoriteFirst)->GetCaption()), "w");
  EXPECT_EQ(control(kCmdFavoriteFirst + 1), nullptr);
  // 6217 hides and shows it; on the trade desktop it stays hidden.
  frame->SendMessage(WM_COMMAND, kCmdToggleFavoritesBar, 0);
  EXPECT_FALSE(bar->IsVisible());
  frame->SendMessage(WM_COMMAND, kCmdToggleFavoritesBar, 0);
  EXPECT_TRUE(bar->IsVisible());
  frame->SetActiveDesktopID(3);
  EXPECT_FALSE(frame->RebuildFavoritesBar(0, TRUE));
  EXPECT_FALSE(bar->IsVisible());
  frame->SetActiveDesktopID(0);
  frame->DestroyWindow();
  usertest::Pump();
}

// A page added to the favourites in one main frame shows on the favourites bars of every main
// frame (each shows the same bookmark file).
TEST_F(MainFrameTest, AnAddedFavouriteShowsOnTheBarsOfEveryMainFrame) {
  CString file;
  GetBookmarkFilePath(file);
  WriteAll(PosixPathFromWin(file), "<?xml version='1.0' encoding='big5' ?>\n<BOOKMARK>"
           "<CATEGORY Name='Daily'><ITEM Text='Symbols' Url='command://sz_Map_SymbolMgr'/></CATEGORY></BOOKMARK>\n");
  CMainFrame* first = Make("", 3);
  CMainFrame* second = Make("", 4);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  usertest::Pump();
  const auto entries = [](CMainFrame* frame) {
    int n = 0;
    CXTPToolBar* bar = frame->GetFavoritesBar();
    for (int i = 0; bar && i < bar->GetControlCount(); ++i) {
      const int id = bar->GetControl(i)->GetID();
      if (id >= static_cast<int>(kCmdFavoriteFirst) && id <= static_cast<int>(kCmdFavoriteLast)) ++n;
    }
    return n;
  };
  ASSERT_TRUE(first->RebuildFavoritesBar(0, TRUE));
  ASSERT_TRUE(second->RebuildFavoritesBar(0, TRUE));
  ASSERT_EQ(entries(first), 1);
  ASSERT_EQ(entries(second), 1);
  // The user takes the add dialog's proposal.
  static bool added = false;
  added = false;
  ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR id, DWORD) {
    auto* dlg = dynamic_cast<CBMAddDlg*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
    if (!dlg) return;
    ::KillTimer(nullptr, id);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    added = dlg->IsAdded() != FALSE;
  });
  first->SendMessage(WM_COMMAND, kCmdAddFavorite, 0);
  usertest::Pump();
  ASSERT_TRUE(added);
  EXPECT_EQ(entries(first), 2);
  EXPECT_EQ(entries(second), 2);
  second->DestroyWindow();
  first->DestroyWindow();
  usertest::Pump();
}

// The favourites bar's menu button drops the favourites menu; deleting the shown group asks
// first, and only a yes takes the group from the file and from the bars of every main frame.
struct DeleteAnswer : ICommonHost {
  int answer = IDNO;
  std::vector<UINT> asked;
  int AppMessageBoxId(CWnd*, UINT nId, UINT) override {
    asked.push_back(nId);
    return answer;
  }
};

TEST_F(MainFrameTest, TheFavouritesMenuDeletesTheShownGroupOnlyWhenTheUserAgrees) {
  CString file;
  GetBookmarkFilePath(file);
  WriteAll(PosixPathFromWin(file), "<?xml version='1.0' encoding='big5' ?>\n<BOOKMARK>"
           "<CATEGORY Name='Daily'><ITEM Text='d' Url='x'/></CATEGORY>"
           "<CATEGORY Name='Weekly'><ITEM Text='w' Url='y'/></CATEGORY></BOOKMARK>\n");
  DeleteAnswer host;
  SetCommonHost(&host);
  struct Uninstall {
    ~Uninstall() { SetCommonHost(nullptr); }  // also when an assertion ends the test early
  } uninstall;
  CMainFrame* first = Make("", 3);
  CMainFrame* second = Make("", 4);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  usertest::Pump();
  ASSERT_TRUE(first->RebuildFavoritesBar(0, TRUE));
  ASSERT_TRUE(second->RebuildFavoritesBar(0, TRUE));
  CXTPToolBar* bar = first->GetFavoritesBar();
  ASSERT_NE(bar, nullptr);
  CXTPControlPopup* menu = nullptr;
  for (int i = 0; i < bar->GetControlCount(); ++i)
    if (bar->GetControl(i)->GetID() == static_cast<int>(kCmdFavoritesMenu))
      menu = dynamic_cast<CXTPControlPopup*>(bar->GetControl(i));
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->GetCommandBar(), nullptr);
  std::vector<int> ids;
  CXTPCommandBar* items = menu->GetCommandBar();
  for (int i = 0; i < items->GetControlCount(); ++i) ids.push_back(items->GetControl(i)->GetID());
  EXPECT_EQ(ids, (std::vector<int>{kCmdOrganizeFavorites2, kCmdNewFavoriteGroup, kCmdRenameFavoriteGroup,
                                   kCmdDeleteFavoriteGroup, kCmdOrderFavoriteGroups}));
  const struct {
    int answer;
    int groups;  // on both bars afterwards
    const char* shown;
  } cases[] = {{IDNO, 2, "Daily"}, {IDYES, 1, "Weekly"}};
  for (const auto& c : cases) {
    host.answer = c.answer;
    host.asked.clear();
    first->SendMessage(WM_COMMAND, kCmdDeleteFavoriteGroup, 0);
    usertest::Pump();
    EXPECT_EQ(host.asked, (std::vector<UINT>{37463}));
    for (CMainFrame* frame : {first, second}) {
      CXTPControlComboBox* combo = frame->GetFavoriteGroupCombo();
      ASSERT_NE(combo, nullptr);
      EXPECT_EQ(combo->GetCount(), c.groups) << c.answer;
      EXPECT_EQ(std::string((LPCSTR)combo->GetLBText(0)), c.shown) << c.answer;
    }
  }
  second->DestroyWindow();
  first->DestroyWindow();
  usertest::Pump();
}

// A new page becomes a favourite only once it is saved: without the user's yes nothing opens;
// with it the page is saved under the name the user gives and the favourite leads to it.
TEST_F(MainFrameTest, ANewPageIsSavedBeforeItBecomesAFavourite) {
  CString file;
  GetBookmarkFilePath(file);
  WriteAll(PosixPathFromWin(file), "<?xml version='1.0' encoding='big5' ?>\n<BOOKMARK>"
           "<CATEGORY Name='Daily'><ITEM Text='d' Url='x'/></CATEGORY></BOOKMARK>\n");
  DeleteAnswer host;
  SetCommonHost(&host);
  struct Uninstall {
    ~Uninstall() { SetCommonHost(nullptr); }
  } uninstall;
  CMainFrame* frame = Make("", 3);
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  ASSERT_TRUE(frame->RebuildFavoritesBar(0, TRUE));
  ASSERT_NE(frame->CreateNewPage("Blank", FALSE), nullptr);
  CgoxDoc* doc = frame->GetCurrentDoc();
  ASSERT_TRUE(doc->IsUntitledPage());
  // The dialogs that come up: the save dialog is given a name, the add dialog is taken as it is.
  static std::vector<std::string> shown;
  shown.clear();
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
    CWnd* active = CWnd::FromHandlePermanent(::GetActiveWindow());
    if (auto* save = dynamic_cast<CSavePageAsDlg*>(active)) {
      shown.push_back("save");
      save->SetDlgItemText(CPageFileDlg::kName, "Kept For Later");
      save->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    } else if (auto* add = dynamic_cast<CBMAddDlg*>(active)) {
      shown.push_back("add");
      add->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
  });
  for (int answer : {IDNO, IDCANCEL}) {
    host.answer = answer;
    host.asked.clear();
    frame->SendMessage(WM_COMMAND, kCmdAddFavorite, 0);
    usertest::Pump();
    EXPECT_EQ(host.asked, (std::vector<UINT>{62929})) << answer;
    EXPECT_TRUE(shown.empty()) << answer;
    EXPECT_TRUE(doc->IsUntitledPage()) << answer;
  }
  host.answer = IDYES;
  frame->SendMessage(WM_COMMAND, kCmdAddFavorite, 0);
  usertest::Pump();
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(shown, (std::vector<std::string>{"save", "add"}));
  EXPECT_FALSE(doc->IsUntitledPage());
  EXPECT_NE(ReadAll(PosixPathFromWin(file)).find("Kept For Later.goxp"), std::string::npos) << ReadAll(PosixPathFromWin(file));
  frame->DestroyWindow();
  usertest::Pump();
}

TEST(InspectLayouts, ColumnCountsWithNewRowCountsThatFitTheScreen) {
  std::vector<CInspectLine> lines(10);
  for (auto& l : lines) {
    l.label = "Open";
    l.value = "585.00";
  }
  auto measure = [](const CString& s) { return 6 * s.GetLength(); };
  // Ten lines: 6 to 9 columns give the rows of 5 and are skipped.
  auto all = CalcInspectLayouts(lines, measure, 12, 2, 12, 5000, 5000);
  std::vector<int> columns;
  for (const auto& l : all) columns.push_back(l.columns);
  EXPECT_EQ(columns, (std::vector<int>{1, 2, 3, 4, 5, 10}));
  // One column: (10 + 4) * 2 + 12 * 10 high, (2 + 3) * 2 + 24 + 12 + 38 wide.
  EXPECT_EQ(all[0].height, 148);
  EXPECT_EQ(all[0].width, 84);
  // Exactly as wide as the screen is taken; a height leaving less than 50 pixels free is not.
  EXPECT_EQ(CalcInspectLayouts(lines, measure, 12, 2, 12, 84, 198).size(), 1u);
  EXPECT_TRUE(CalcInspectLayouts(lines, measure, 12, 2, 12, 84, 197).empty());
  EXPECT_TRUE(CalcInspectLayouts({}, measure, 12, 2, 12, 84, 500).empty());
}

// The inspector bar follows a chart's cursor: data show it floating near the chart, the same
// chart's cursor moving within its span moves it along, another tool hides and resets it.
TEST_F(MainFrameTest, InspectorBarShowsAChartsValuesAndFollowsItsCursor) {
  CMainFrame* frame = Make("");
  ASSERT_NE(frame, nullptr);
  frame->ShowWindow(SW_SHOWNORMAL);
  usertest::Pump();
  CView* view = frame->GetCurrentView();
  ASSERT_NE(view, nullptr);
  CRect rc;
  view->GetClientRect(&rc);
  HWND chartWnd = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, rc.Width(), rc.Height(), view->m_hWnd,
                                    nullptr, nullptr, nullptr);
  ASSERT_NE(chartWnd, nullptr);
  CWnd* chart = CWnd::FromHandle(chartWnd);
  CInspectBar* bar = frame->GetInspectBar();
  const CInspectLine lines[3] = {{"Date", "2024/12/19", RGB(0, 0, 0), ""},
                                 {"Close", "585.00", RGB(255, 0, 0), "U"},
                                 {"Volume", "12000", RGB(0, 0, 0), "N"}};
  bar->ShowData(chart, CPoint(rc.Width() / 2, 40), 1, 0, 3, lines, TRUE, TRUE);
  CMiniDockFrameWnd* floating = bar->GetFloatingFrame();
  ASSERT_NE(floating, nullptr);
  EXPECT_TRUE(floating->IsWindowVisible());
  EXPECT_EQ(bar->GetLineCount(), 3);
  ASSERT_FALSE(bar->GetLayouts().empty());
  EXPECT_EQ(bar->GetCurrentLayout(), 0);
  EXPECT_EQ(bar->GetLayouts().front().columns, 1);
  CRect placed;
  floating->GetWindowRect(&placed);
  EXPECT_LT(placed.left, 3000);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/inspector_bar.png").c_str()));
  }

  // The user dragged the bar; the cursor moving within its span moves it to a place near the
  // chart away from the cursor; far from it the bar stays where it is.
  floating->SetWindowPos(nullptr, placed.left + 30, placed.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  CPoint inside(placed.left + 40, placed.top + 40);
  chart->ScreenToClient(&inside);
  bar->ShowData(chart, inside, 1, 0, 0, nullptr, TRUE, TRUE);
  CRect moved;
  floating->GetWindowRect(&moved);
  CPoint cursor(placed.left + 40, placed.top + 40);
  EXPECT_NE(moved.TopLeft(), CPoint(placed.left + 30, placed.top + 30));
  EXPECT_FALSE(cursor.x >= moved.left && cursor.x <= moved.right);  // a corner away from the cursor
  floating->SetWindowPos(nullptr, placed.left + 30, placed.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  floating->GetWindowRect(&moved);
  CPoint far(-5000, 40);
  bar->ShowData(chart, far, 1, 0, 0, nullptr, TRUE, TRUE);
  CRect stayed;
  floating->GetWindowRect(&stayed);
  EXPECT_EQ(stayed, moved);
  // Another tool on another window hides it, and the next data start afresh.
  bar->SendMessage(CInspectBar::kMsgToolChanged, 0, 0);
  EXPECT_FALSE(floating->IsWindowVisible());
  EXPECT_EQ(bar->GetLineCount(), 0);
  EXPECT_EQ(bar->GetChart(), nullptr);
  frame->DestroyWindow();
  usertest::Pump();
}

namespace {

// The explorer's indicator-help page lists the chart's indicator families and their indicators
// once a main frame exists.
TEST_F(MainFrameTest, IndicatorHelpListsTheChartsFamiliesAndTheirIndicators) {
  CMainFrame* frame = Make("", 3);
  ASSERT_NE(frame, nullptr);
  IExplorerHelpHost* host = GetExplorerHelpHost();
  for (int family : CIndicatorHelpPage::kFamilies) {
    CString name;
    const int count = host->GetIndicatorFamily(family, name);
    EXPECT_GT(count, 0) << family;
    EXPECT_FALSE(name.IsEmpty()) << family;
    CString item;
    UINT help = 0;
    EXPECT_TRUE(host->GetIndicatorItem(family, 0, item, help)) << family;
    EXPECT_NE(help, 0u) << family;
    EXPECT_FALSE(host->GetIndicatorItem(family, count, item, help)) << family;
  }
  CString none;
  EXPECT_EQ(host->GetIndicatorFamily(7, none), 0);
  EXPECT_EQ(std::string(host->GetRegionTitle()).rfind("<?xml", 0), 0u);
  frame->DestroyWindow();
  usertest::Pump();
}

}  // namespace
