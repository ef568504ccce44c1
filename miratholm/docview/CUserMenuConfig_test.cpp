#include "miratholm/docview/CUserMenuConfig.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/DocTestHost.h"
#include "miratholm/layout/CPageNoMap.h"
#include "miratholm/layout/LayoutFiles.h"
#include "platform/win32/pathmap.h"
#include "miratholm/layout/settings/news/CNewsModeData.h"

namespace {

const char kConfig[] = R"(<Configuration>
<TopMenu>
  <Menu ID="0" name="Quote">
    <MenuItem Text="Main" Url="page://[Mirat.RCFILE]\TWQuote" Desc="Main quote" Code="101"/>
    <MenuItem Text=""/>
    <PopupMenu Text="More">
      <MenuItem Text="Tick" Url="page://[Mirat.RCFILE]\TWTick" Code="1a" ExtType="3" ExtParam="p"/>
      <MenuItem Text="NoScheme" Url="www.example.com"/>
      <MenuItem Text="NoUrl"/>
    </PopupMenu>
    <PopupMenu><MenuItem Text="Lost" Url="page://x"/></PopupMenu>
    <MenuItem Url="page://untexted"/>
  </Menu>
  <Menu ID="1" name="Trade"><MenuItem Text="T" Url="module://8"/></Menu>
  <Menu ID="3" name="Gap"/>
</TopMenu>
<Vip7><TopMenu><Menu ID="0" name="VIP"><MenuItem Text="V" Url="http://vip/x"/></Menu></TopMenu></Vip7>
<Urls>
  <Item Type="0" Url="http://info/Main.aspx?%s" Desc="Profile"/>
  <Item Type="1" Url="http://news/List"/>
  <Item Type="5" Url="page://C:\User\Page\A.goxp" Desc="Listed"/>
</Urls>
<ReplaceMenu><Item Text="[HOST]" Url="http://real"/></ReplaceMenu>
<SymbolTickMode>
  <TickMode SymbolType="2">5,7</TickMode>
  <TickMode SymbolType="3" SubType="1"></TickMode>
  <TickMode SymbolType="3" SubType="2"/>
  <TickMode SubType="1">9</TickMode>
  <TickMode SymbolType="4" SubType="-3">8</TickMode>
</SymbolTickMode>
<HomeDoc HomeDocModule="module://5?12" Desc="Home" Code="-1"/>
<SymbolMenu><Menu SymbolType="2"><MenuItem Text="Chart" Url="page://[Mirat.RCFILE]\TWChart"/></Menu></SymbolMenu>
<DefaultPageMap>
  <ExchID ID="TW"><Symbol ST="1" SST="2" MapPage="P1"/><Other/><Symbol ST="1" SST="3" MapPage="P2"/></ExchID>
  <ExchID ID="HK"><Symbol ST="4" SST="0" MapPage="H"/></ExchID>
</DefaultPageMap>
<SpPage><Page Name="Quote"/><Note/><Page Name="Tick"/></SpPage>
</Configuration>)";

class MenuConfig : public ::testing::Test {
 protected:
  void SetUp() override { host.configXml = kConfig; }
  DocTestHost host;
  CUserMenuConfig config;
};

std::string TextOf(const CMenuItemRecord* r) {
  CString t;
  return r && r->GetText(t) ? std::string((LPCSTR)t) : std::string("<none>");
}

TEST_F(MenuConfig, TopMenusStopAtTheFirstMissingIdAndDropBadItems) {
  ASSERT_TRUE(config.Load());
  ASSERT_EQ(config.GetTopMenuCount(), 2);
  CTopMenu* quote = config.GetTopMenu(0);
  EXPECT_STREQ(quote->m_strName, "Quote");
  EXPECT_EQ(quote->m_nID, 0);
  ASSERT_EQ(quote->GetChildCount(), 3);  // item, separator, popup with text
  int code = 0;
  EXPECT_TRUE(quote->GetChild(0)->GetCode(&code));
  EXPECT_EQ(code, 101);
  EXPECT_EQ(TextOf(quote->GetChild(1)), "");
  CMenuItemRecord* more = quote->GetChild(2);
  ASSERT_EQ(more->GetChildCount(), 1);
  CMenuItemRecord* tick = more->GetChild(0);
  EXPECT_FALSE(tick->GetCode(&code));  // "1a" is no code, the item stays
  int ext = 0;
  CString param;
  EXPECT_TRUE(tick->GetExtType(&ext));
  EXPECT_EQ(ext, 3);
  EXPECT_TRUE(tick->GetExtParam(param));
  EXPECT_STREQ(param, "p");
  EXPECT_EQ(config.GetTopMenu(2), nullptr);

  UINT id = 0;
  EXPECT_TRUE(config.LookUpCommandKey("sz_MAP_Plugin", id));
  EXPECT_EQ(id, 9450u);
  EXPECT_FALSE(config.LookUpCommandKey("", id));
  EXPECT_FALSE(config.LookUpCommandKey("sz_Nothing", id));
}

TEST_F(MenuConfig, TheUsersSectionReplacesTheCommonOneWhenItHasMenuZero) {
  host.fullMenuKey = "Vip7";
  ASSERT_TRUE(config.Load());
  ASSERT_EQ(config.GetTopMenuCount(), 1);
  EXPECT_STREQ(config.GetTopMenu(0)->m_strName, "VIP");
  host.fullMenuKey = "Nobody";
  ASSERT_TRUE(config.Reload());
  EXPECT_EQ(config.GetTopMenuCount(), 2);
}

TEST_F(MenuConfig, UserInformationElevenAddsMenusOnlyWhenItFitsItsBuffer) {
  host.userInfo11 =
      "<Configuration><TopMenu><Menu ID=\"0\" name=\"Extra\"><MenuItem Text=\"E\" Url=\"[HOST]/a?[HOST]\"/>"
      "</Menu></TopMenu></Configuration>";
  ASSERT_TRUE(config.Load());
  ASSERT_EQ(config.GetTopMenuCount(), 3);
  EXPECT_STREQ(config.GetTopMenu(2)->m_strName, "Extra");
  EXPECT_EQ(config.GetTopMenu(2)->m_nID, 2);
  CString url;
  ASSERT_TRUE(config.GetTopMenu(2)->GetChild(0)->GetUrl(url));
  EXPECT_STREQ(url, "http://real/a?http://real");  // every occurrence replaced
  EXPECT_EQ(config.GetReplacementCount(), 1);

  // A document longer than the 784-byte buffer is not read at all, not even cut short.
  host.userInfo11 = "<Configuration><TopMenu><Menu ID=\"0\" name=\"Long\">" + std::string(800, ' ') +
                    "</Menu></TopMenu></Configuration>";
  ASSERT_TRUE(config.Reload());
  EXPECT_EQ(config.GetTopMenuCount(), 2);
}

TEST_F(MenuConfig, UrlTypesAndTitles) {
  ASSERT_TRUE(config.Load());
  CString url, title;
  ASSERT_TRUE(config.GetUrlByType(0, url));
  EXPECT_STREQ(url, "http://info/Main.aspx?%s");
  EXPECT_TRUE(config.GetUrlTitle("info/Main.aspx", title));
  EXPECT_STREQ(title, "Profile");
  EXPECT_FALSE(config.GetUrlByType(9, url));
  EXPECT_TRUE(config.GetUrlTitle("C:\\User\\Page\\A.goxp?;PG,12", title));  // the list's title
  EXPECT_STREQ(title, "Listed");
  EXPECT_TRUE(config.GetUrlTitle("module://5?12;PG,3", title));  // the home document's
  EXPECT_STREQ(title, "Home");
  config.SetUrlTitle("addr", "Mine");
  config.SetUrlTitle("", "x");
  EXPECT_TRUE(config.GetUrlTitle("addr;extra", title));
  EXPECT_STREQ(title, "Mine");
  EXPECT_STREQ(config.GetHomeDocModule(), "module://5?12");

  host.configXml.clear();  // no document: nothing changes
  EXPECT_FALSE(config.Load());
  EXPECT_FALSE(config.GetUrlByType(0, url));
  EXPECT_EQ(config.GetTopMenuCount(), 2);
}

// Every page the delivered menus open has a title of the configuration for its frame and
// desktop tab (else the tab would read the page's file name, TWWeb or TWNews).
TEST_F(MenuConfig, EveryPageOfTheDeliveredMenusHasATitle) {
  const char* src = std::getenv("GOX_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/resources/login/UserConfig.xml", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  host.configXml = text;
  ASSERT_TRUE(config.Load());
  int pages = 0;
  for (size_t at = text.find("<MenuItem "); at != std::string::npos; at = text.find("<MenuItem ", at + 1)) {
    const std::string item = text.substr(at, text.find('>', at) - at);
    const size_t url = item.find("Url=\"page://");
    if (url == std::string::npos) continue;
    const std::string address = item.substr(url + 5, item.find('"', url + 5) - url - 5);
    CUrlInfo info;
    ASSERT_TRUE(info.Parse(address.c_str())) << address;
    CString title;
    EXPECT_TRUE(config.GetUrlTitle(info.GetUrl(), title) || config.GetUrlTitle(info.GetAddress(), title)) << address;
    ++pages;
  }
  EXPECT_GT(pages, 5);
}

TEST_F(MenuConfig, TickModes) {
  ASSERT_TRUE(config.Load());
  CString modes;
  EXPECT_TRUE(config.GetTickModes(2, 0, modes));
  EXPECT_STREQ(modes, "1,2,3,5,7");
  EXPECT_TRUE(config.GetTickModes(2, 9, modes));  // by symbol type alone
  EXPECT_STREQ(modes, "1,2,3,5,7");
  EXPECT_FALSE(config.GetTickModes(3, 1, modes));  // no text node: discarded
  EXPECT_TRUE(config.GetTickModes(4, 0, modes));   // a negative sub type counts as 0
  EXPECT_STREQ(modes, "1,2,3,8");
  EXPECT_FALSE(config.GetTickModes(7, 0, modes));
  EXPECT_TRUE(CUserMenuConfig::GetDefaultTickModes(modes));
  EXPECT_STREQ(modes, "1,2,3");
}

// The user's branch of the tick-mode table counts only with both the FullMenuKey and a symbol
// table that offers the branch's exchanges, and only when the branch has the table.
TEST_F(MenuConfig, TheUsersTickModesNeedTheKeyAndTheExchanges) {
  host.configXml = R"(<Configuration>
<SymbolTickMode><TickMode SymbolType="2">5</TickMode></SymbolTickMode>
<Full><SymbolTickMode><TickMode SymbolType="2">9</TickMode></SymbolTickMode></Full>
</Configuration>)";
  const struct {
    const char* key;
    BOOL ujk;
    const char* modes;
  } cases[] = {{"Full", TRUE, "1,2,3,9"}, {"Full", FALSE, "1,2,3,5"}, {"", TRUE, "1,2,3,5"}, {"Other", TRUE, "1,2,3,5"}};
  for (const auto& c : cases) {
    host.fullMenuKey = c.key;
    host.ujk = c.ujk;
    ASSERT_TRUE(config.Load());
    CString modes;
    EXPECT_TRUE(config.GetTickModes(2, 0, modes)) << c.key << c.ujk;
    EXPECT_STREQ(modes, c.modes) << c.key << c.ujk;
  }
}

TEST_F(MenuConfig, SymbolMenusAndPageMap) {
  ASSERT_TRUE(config.Load());
  std::unique_ptr<CTopMenu> menu(config.FindSymbolMenu(2, 5, "2330"));
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(menu->GetChildCount(), 1);
  EXPECT_EQ(TextOf(menu->GetChild(menu->GetChildCount() - 1)), "Chart");
  EXPECT_EQ(config.FindSymbolMenu(9, 0, "x"), nullptr);

  CSymbolPageMap& map = config.GetSymbolPageMap();
  EXPECT_STREQ(map.LookUpPage("TW,1,2"), "P1");
  EXPECT_STREQ(map.LookUpPage("TW,1,3"), "");  // after a foreign element the ExchID ends
  EXPECT_STREQ(map.LookUpPage("HK,4,0"), "H");
  EXPECT_TRUE(map.IsSpecialPage("  [Mirat.RCFILE]\\Quote\\\\ "));
  EXPECT_TRUE(map.IsSpecialPage("[Mirat.RCFILE]\\Tick"));
  EXPECT_FALSE(map.IsSpecialPage("Quote"));
  EXPECT_FALSE(map.IsSpecialPage("[Mirat.RCFILE]\\Chart"));
}

// The user's section of symbol menus (found by probing type 1 and sub type 1) serves only a
// symbol whose exchange the user holds; other symbols get the common menus.
TEST_F(MenuConfig, TheUsersSymbolMenusServeOnlySymbolsOfAuthorisedExchanges) {
  host.configXml = R"(<Configuration>
<SymbolMenu><Menu SymbolType="2"><MenuItem Text="Common" Url="page://c"/></Menu></SymbolMenu>
<Vip7><SymbolMenu><Menu SymbolType="1" SubType="1"/><Menu SymbolType="2"><MenuItem Text="Vip" Url="page://v"/></Menu></SymbolMenu></Vip7>
</Configuration>)";
  const struct {
    const char* key;
    BOOL authorized;
    const char* last;
  } cases[] = {{"Vip7", TRUE, "Vip"}, {"Vip7", FALSE, "Common"}, {"", TRUE, "Common"}, {"Other", TRUE, "Common"}};
  for (const auto& c : cases) {
    host.fullMenuKey = c.key;
    host.exchAuthorized = c.authorized;
    std::unique_ptr<CTopMenu> menu(config.FindSymbolMenu(2, 5, "2330"));
    ASSERT_NE(menu, nullptr) << c.key << c.authorized;
    ASSERT_GE(menu->GetChildCount(), 1);
    EXPECT_EQ(TextOf(menu->GetChild(menu->GetChildCount() - 1)), c.last) << c.key << c.authorized;
  }
}

}  // namespace

// The module maps a user gets: the user's branch of the authorised modules (else the common ones),
// the user's version of the sales menu (else the default one), and the news-and-links map made of
// the market map; maps without ID, Name or Col and links without Name or Url are none.
TEST_F(MenuConfig, ModuleMapsFollowTheUsersBranchAndSalesMenuVersion) {
  host.configXml = R"(<Configuration>
<Module>
  <Map ID="1000" Name="Market" Col="3"><Node Name="Overview" Url="page://o"/><Node Name="NoUrl"/></Map>
  <Map ID="1001" Name="NoCol"><Node Name="x" Url="page://x"/></Map>
  <Map ID="1001" Name="Trade" Col="2"><Node Name="Order" Url="command://o" AccFlag="1"/><Node Url="page://n"/></Map>
</Module>
<SalesMenu>
  <DefaultVersion><Map ID="1500" Name="Sales" Col="2"><Node Name="Contact" Url="http://s"/></Map></DefaultVersion>
  <V2><Map ID="1500" Name="Sales 2" Col="2"><Node Name="Contact" Url="http://s"/><Node Name="Research" Url="http://r"/></Map></V2>
</SalesMenu>
<Full><Module>
  <Map ID="1000" Name="Full market" Col="2"><Node Name="Overview" Url="page://o"/><Node Name="Options" Url="page://p"/></Map>
</Module></Full>
</Configuration>)";
  const struct {
    const char* fullKey;
    const char* sales;
    int id;
    bool found;
    const char* name;
    std::vector<std::string> links;  // name=url
    int columns;
  } cases[] = {
      {"", "", 1000, true, "Market", {"Overview=page://o"}, 3},
      {"Full", "", 1000, true, "Full market", {"Overview=page://o", "Options=page://p"}, 2},
      {"Nobody", "", 1000, true, "Market", {"Overview=page://o"}, 3},       // no such branch
      {"Full", "", 1001, false, "", {}, 2},                                // the branch has no such map
      {"", "", 1001, true, "Trade", {"Order=command://o"}, 2},             // the map without Col is skipped
      {"", "", 1500, true, "Sales", {"Contact=http://s"}, 2},
      {"", "V2", 1500, true, "Sales 2", {"Contact=http://s", "Research=http://r"}, 2},
      {"", "V9", 1500, true, "Sales", {"Contact=http://s"}, 2},            // no such version
      {"Full", "", 7000, true, "Full market", {"Overview=page://o", "Options=page://p"}, 2},
      {"", "", 7000, true, "Market", {"Overview=page://o"}, 2},
      {"", "", 1002, false, "", {}, 2},
      {"", "", 6000, false, "", {}, 2},
  };
  for (const auto& c : cases) {
    host.fullMenuKey = c.fullKey;
    host.salesMenu = c.sales;
    CUserMenuConfig::ModuleMap map;
    EXPECT_EQ(config.GetModuleMap(c.id, map) != FALSE, c.found) << c.fullKey << " " << c.sales << " " << c.id;
    std::vector<std::string> links;
    for (const auto& item : map.items) links.push_back(std::string(item.name) + "=" + std::string(item.url));
    EXPECT_EQ(std::string(map.name), c.name) << c.id;
    EXPECT_EQ(links, c.links) << c.fullKey << " " << c.sales << " " << c.id;
    EXPECT_EQ(map.columns, c.columns) << c.id;
  }
  host.fullMenuKey = "";
  host.salesMenu = "";
  CUserMenuConfig::ModuleMap trade;
  ASSERT_TRUE(config.GetModuleMap(1001, trade));
  EXPECT_EQ(trade.items.at(0).accFlag, 1);
}

// The user's maps and the sales menu give their links page numbers: a Code of 0..999 binds the
// link's address with its description; -1, a number outside the range, a link without a name or
// a map without its Col binds nothing; the common maps bind nothing when the user has a branch.
TEST_F(MenuConfig, ModuleMapLinksBindTheirPageNumbers) {
  host.configXml = R"(<Configuration>
<Module><Map ID="1000" Name="Market" Col="2"><Node Name="Common" Url="page://common" Code="301"/></Map></Module>
<Full><Module>
  <Map ID="1000" Name="Market" Col="2">
    <Node Name="Overview" Url="page://o" Desc="Overview page" Code="302"/>
    <Node Name="Plain" Url="page://plain" Code="303"/>
    <Node Name="None" Url="page://none" Code="-1"/>
    <Node Name="Far" Url="page://far" Code="1000"/>
    <Node Url="page://nameless" Code="304"/>
  </Map>
  <Map ID="1001" Name="NoCol"><Node Name="x" Url="page://x" Code="305"/></Map>
</Module></Full>
<SalesMenu><DefaultVersion><Map ID="1500" Name="Sales" Col="2"><Node Name="Contact" Url="http://s" Code="306"/></Map>
</DefaultVersion></SalesMenu>
</Configuration>)";
  host.fullMenuKey = "Full";
  CPageNoMap& numbers = *GetPageNoMap();
  numbers.ClearDefaults();
  numbers.SetDefaultPage(301, "page://stale", "");
  ASSERT_TRUE(config.Load());
  const struct {
    int number;
    const char* url;
    const char* name;
  } cases[] = {{302, "page://o", "Overview page"}, {303, "page://plain", ""}, {306, "http://s", ""},
               {301, nullptr, nullptr},  // the common map is not the user's; the old binding is gone
               {304, nullptr, nullptr}, {305, nullptr, nullptr}};
  for (const auto& c : cases) {
    CString url, name;
    EXPECT_EQ(numbers.Lookup(c.number, url, name) != FALSE, c.url != nullptr) << c.number;
    if (c.url) {
      EXPECT_EQ(std::string(url), c.url) << c.number;
      EXPECT_EQ(std::string(name), c.name) << c.number;
    }
  }
  numbers.ClearDefaults();
}

// The sales-menu codes come from the first link of the map whose query names a map with links.
TEST_F(MenuConfig, SalesMenuCodesAreTheAddressesOfTheFirstLinkedMapWithLinks) {
  host.configXml = R"(<Configuration><Module/>
<SalesMenu><DefaultVersion>
  <Map ID="1500" Name="Sales" Col="2"><Node Name="Web" Url="http://s"/><Node Name="Empty" Url="module://5?1503"/>
    <Node Name="A" Url="module://5?1501"/><Node Name="B" Url="module://5?1502"/></Map>
  <Map ID="1501" Name="A" Col="2"><Node Name="o" Url="module://8"/><Node Name="x" Url=""/><Node Name="r" Url="module://14"/></Map>
  <Map ID="1502" Name="B" Col="2"><Node Name="q" Url="module://3"/></Map>
  <Map ID="1503" Name="Empty" Col="2"/>
</DefaultVersion></SalesMenu></Configuration>)";
  ASSERT_TRUE(GetUserMenuConfig().Load());
  CUIntArray codes;
  EXPECT_TRUE(CUserMenuConfig::CollectSalesMenuCodes(&codes, 1500));
  ASSERT_EQ(codes.GetSize(), 2);
  EXPECT_EQ(codes[0], 8u);
  EXPECT_EQ(codes[1], 14u);
  CUIntArray none;
  EXPECT_FALSE(CUserMenuConfig::CollectSalesMenuCodes(&none, 1503)) << "an empty map";
  EXPECT_FALSE(CUserMenuConfig::CollectSalesMenuCodes(&none, 1504)) << "no such map";
  EXPECT_EQ(none.GetSize(), 0);
}

// The favourite folder's maps: the folder first (with the list's title), each sub-folder after
// every map of the one before it, depth first; a map links its sub-folders and then its link
// files; every map's URL takes its name as its title.
TEST_F(MenuConfig, TheFavouriteFolderIsATreeOfMapsNumberedDepthFirst) {
  std::string root = GetDataRoot() + "/favmapsXXXXXX";
  ASSERT_NE(::mkdtemp(root.data()), nullptr);
  namespace fs = std::filesystem;
  fs::create_directories(root + "/A/A1");
  fs::create_directories(root + "/B");
  std::ofstream(root + "/A/Daily.goxl") << "<Link/>";
  std::ofstream(root + "/A/notes.txt") << "not a link";
  std::ofstream(root + "/B/Week.GOXL") << "<Link/>";
  const CString folder(WinPathFromPosix(root).c_str());
  std::vector<std::pair<int, CUserMenuConfig::ModuleMap>> maps;
  ASSERT_TRUE(config.LoadFolderTree(folder, 2000, "Favourites", maps));
  std::vector<std::string> shown;
  for (const auto& [id, map] : maps) {
    std::string line = std::to_string(id) + " " + std::string(map.name) + ":";
    for (const auto& item : map.items) line += " " + std::string(item.name) + "=" + std::string(item.url);
    shown.push_back(line);
    EXPECT_EQ(map.columns, 2) << id;
  }
  const std::string win(folder);
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "2000 Favourites: A=module://5?2001 B=module://5?2003",
                       "2001 A: A1=module://5?2002 Daily=" + win + "\\A\\Daily.goxl",
                       "2002 A1:",
                       "2003 B: Week=" + win + "\\B\\Week.GOXL",
                   }));
  CString title;
  EXPECT_TRUE(config.GetUrlTitle("module://5?2000", title));
  EXPECT_EQ(std::string(title), "Favourites");
  EXPECT_TRUE(config.GetUrlTitle("module://5?2002", title));
  EXPECT_EQ(std::string(title), "A1");
  EXPECT_FALSE(config.LoadFolderTree(CString(), 2000, "Favourites", maps));
  EXPECT_TRUE(maps.empty());
  fs::remove_all(root);

  // The program's maps 2000-4999 are the user's favourite folder as it is now.
  const std::string mine = PosixPathFromWin(GetUserFavoriteFolder()) + "/Map test folder";
  fs::create_directories(mine);
  CUserMenuConfig::ModuleMap top;
  ASSERT_TRUE(config.GetModuleMap(2000, top));
  bool listed = false;
  for (const auto& item : top.items) listed = listed || std::string(item.name) == "Map test folder";
  EXPECT_TRUE(listed);
  fs::remove_all(mine);
  CUserMenuConfig::ModuleMap none;
  EXPECT_FALSE(config.GetModuleMap(4999, none));
}

// The news providers' map 5000: the all-news link, then one link per provider once there are
// two or more, each the menus' pattern with the provider's code; without a pattern no links. Map
// 7000 starts with the same links.
TEST(NewsProviderMap, ListsTheProvidersByTheMenusPattern) {
  DocTestHost host;
  host.configXml = R"(<Configuration><Module>
  <Map ID="1000" Name="Market" Col="3"><Node Name="Overview" Url="page://o"/></Map>
</Module></Configuration>)";
  CUserMenuConfig config;
  CString all, title;
  all.LoadString(43692);
  title.LoadString(36012);
  ASSERT_FALSE(all.IsEmpty());
  const std::string a(all);
  std::vector<std::pair<std::string, std::string>> providers;
  CNewsSourceRecords::SetFiller([&providers](CNewsSourceRecords& list) {
    for (const auto& p : providers) list.AddProvider(p.first.c_str(), p.second.c_str());
  });
  const struct {
    const char* pattern;
    std::vector<std::pair<std::string, std::string>> providers;
    std::vector<std::string> links;  // name=url
  } cases[] = {
      {"", {{"A", "Wire A"}, {"B", "Wire B"}}, {}},
      {"module://2?%s&x=%d", {}, {a + "=module://2?&x=%d"}},
      {"module://2?%s&x=%d", {{"A", "Wire A"}}, {a + "=module://2?&x=%d"}},
      {"module://2?%s&x=%d", {{"A", "Wire A"}, {"B", "Wire B"}},
       {a + "=module://2?&x=%d", "Wire A=module://2?A&x=%d", "Wire B=module://2?B&x=%d"}},
      {"page://news", {{"A", "Wire A"}, {"B", "Wire B"}}, {a + "=page://news", "Wire A=page://news", "Wire B=page://news"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.providers.size()));
    providers = c.providers;
    config.SetNewsProviderPattern(c.pattern);
    CUserMenuConfig::ModuleMap map;
    ASSERT_TRUE(config.GetModuleMap(5000, map));
    EXPECT_EQ(map.name, title);
    EXPECT_EQ(map.columns, 2);
    std::vector<std::string> links;
    for (const auto& item : map.items) links.push_back(std::string(item.name) + "=" + std::string(item.url));
    EXPECT_EQ(links, c.links);
    ASSERT_TRUE(config.GetModuleMap(7000, map));
    EXPECT_EQ(std::string(map.name), "Market");
    std::vector<std::string> combined = c.links;
    combined.push_back("Overview=page://o");
    links.clear();
    for (const auto& item : map.items) links.push_back(std::string(item.name) + "=" + std::string(item.url));
    EXPECT_EQ(links, combined);
  }
  CNewsSourceRecords::SetFiller(nullptr);
}
