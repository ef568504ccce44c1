#include "miratholm/app/AppMacros.h"
#include "miratholm/common/global/SysParam.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "miratholm/app/GoxApp.h"
#include "miratholm/app/AppPluginHost.h"
#include "miratholm/common/system/UserFolders.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "miratholm/docview/CUrlInfo.h"
#include "miratholm/docview/DocHost.h"
#include "platform/xml/msxml.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/resstrings.h"

namespace {

CMacroSources Sources(const char* userPart = "") {
  CMacroSources src;
  src.userPart = userPart;
  src.installRoot = "C:\\Mirat";
  src.htmlServer = "www.html.example";
  src.quoteKey = "QK1";
  src.appName = "MiratHolm";
  src.appId = "MIRATHOLM";
  src.userId = "U9";
  src.sessionServer = [] { return CString("vorn.example"); };
  src.helpHost = [] { return CString("help.example"); };
  return src;
}

TEST(AppMacros, ExpandReplacesEveryMacroInItsOrder) {
  struct Case {
    const char* text;
    const char* symbol;
    const char* userPart;
    const char* want;
  } cases[] = {
      {"http://[Mirat.HTMLSERVER]/a?k=[Mirat.HalpKEY]", nullptr, "", "http://www.html.example/a?k=QK1"},
      {"[Mirat.HTMLSERVER]|[Mirat.HTMLSERVER]", nullptr, "", "www.html.example|www.html.example"},
      {"[Mirat.INSTALLFOLDER]\\x", nullptr, "", "C:\\Mirat\\x"},
      {"[Mirat.SYSTEMPAGEFOLDER]\\p.xml", nullptr, "", "C:\\Mirat\\System\\Page\\p.xml"},
      {"[Gox.APPNAME] [Gox.MiratAPPID] [Gox.USERID]", nullptr, "", "MiratHolm MIRATHOLM U9"},
      {"http://[Mirat.Vorn]/s http://[Tarq.HTMLSERVER]/h", nullptr, "", "http://vorn.example/s http://help.example/h"},
      // The user folder, with and without a user part; a text already holding it or a ".tmp"
      // keeps its "\User" alone.
      {"[Mirat.INSTALLFOLDER]\\[Mirat.USER]\\Page", nullptr, "", "C:\\Mirat\\User\\Page"},
      {"[Mirat.INSTALLFOLDER]\\[Mirat.USER]\\Page", nullptr, "bob", "C:\\Mirat\\User\\bob\\Page"},
      {"C:\\Mirat\\User\\Page\\a.xml", nullptr, "bob", "C:\\Mirat\\User\\bob\\Page\\a.xml"},
      {"C:\\Mirat\\User\\bob\\Page\\[Mirat.USER]", nullptr, "bob", "C:\\Mirat\\User\\bob\\Page\\[Mirat.USER]"},
      {"C:\\Mirat\\User\\a.tmp\\[Mirat.USER]", nullptr, "bob", "C:\\Mirat\\User\\a.tmp\\[Mirat.USER]"},
      // Symbols: the whole symbol, and the one cut at "|" without its exchange.
      {"page://p?[Mirat.SYMBOL]&[Mirat.SYMBOLUNEXCH]", "2330.TW|x", "", "page://p?2330.TW|x&2330"},
      {"[Mirat.SYMBOLUNEXCH]", "A.B.TW", "", "A.B"},
      {"[Mirat.SYMBOLUNEXCH]", "2330", "", "[Mirat.SYMBOLUNEXCH]"},
      {"page://p?[Mirat.SYMBOL]", nullptr, "", "page://p?[Mirat.SYMBOL]"},
      // An outside-browser address is cut at its "|"; others keep it.
      {"ohttp://x.example/a|b", nullptr, "", "ohttp://x.example/a"},
      {"ohttps://x.example/a?q=1|b", nullptr, "", "ohttps://x.example/a?q=1"},
      {"http://x.example/a|b", nullptr, "", "http://x.example/a|b"},
      {"[Mirat.UNKNOWN] [Mirat.HTMLSERVER", nullptr, "", "[Mirat.UNKNOWN] [Mirat.HTMLSERVER"},
      {"", nullptr, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(ExpandAppMacros(c.text, c.symbol, Sources(c.userPart)), c.want) << c.text;
  }
}

TEST(AppMacros, SourcesOnDemandAreAskedOnlyForTheirMacro) {
  int asked = 0;
  CMacroSources src = Sources();
  src.sessionServer = [&asked] { ++asked; return CString("v"); };
  src.helpHost = [&asked] { ++asked; return CString("h"); };
  EXPECT_STREQ(ExpandAppMacros("page://a", nullptr, src), "page://a");
  EXPECT_EQ(asked, 0);
  EXPECT_STREQ(ExpandAppMacros("[Mirat.Vorn][Mirat.Vorn]", nullptr, src), "vv");
  EXPECT_EQ(asked, 1);
  src.sessionServer = nullptr;  // none at all: the macro goes
  EXPECT_STREQ(ExpandAppMacros("a[Mirat.Vorn]", nullptr, src), "a");
}

TEST(AppMacros, CollapsePutsFoldersAndServerBackAndRoundTrips) {
  struct Case {
    const char* text;
    const char* userPart;
    const char* want;
  } cases[] = {
      {"page://C:\\Mirat\\User\\Page\\a.xml", "", "page://[Mirat.INSTALLFOLDER]\\[Mirat.USER]\\Page\\a.xml"},
      {"page://C:\\Mirat\\User\\bob\\Page\\a.xml", "bob", "page://[Mirat.INSTALLFOLDER]\\[Mirat.USER]\\Page\\a.xml"},
      {"http://www.html.example/UserGuide", "", "http://[Mirat.HTMLSERVER]/UserGuide"},
      {"D:\\Other\\x", "", "D:\\Other\\x"},
  };
  for (const Case& c : cases) {
    const CMacroSources src = Sources(c.userPart);
    const CString collapsed = CollapseAppMacros(c.text, src);
    EXPECT_STREQ(collapsed, c.want) << c.text;
    EXPECT_STREQ(ExpandAppMacros(collapsed, nullptr, src), c.text) << c.text;
  }
  CMacroSources none;  // no server, no root: nothing but the user folder changes
  EXPECT_STREQ(CollapseAppMacros("http://h/a", none), "http://h/a");
}

TEST(AppMacros, StripRcFileMacro) {
  EXPECT_STREQ(StripAppRcFileMacro("[Mirat.RCFILE]\\a\\[Mirat.RCFILE]\\b"), "a\\b");
  EXPECT_STREQ(StripAppRcFileMacro("[Mirat.RCFILE]x"), "[Mirat.RCFILE]x");
  EXPECT_STREQ(StripAppRcFileMacro("a\\[Mirat.RCFILE]\\b"), "");
  EXPECT_STREQ(StripAppRcFileMacro(""), "");
}

TEST(AppMacros, DefaultSymbolsComeFromTheFirstNonEmptyStringThatMatches) {
  std::string dir = std::filesystem::temp_directory_path().string() + "/appmacrosXXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  {
    std::ofstream f(dir + "/" + GetResourceLanguage() + ".txt");
    f << "47271\t,9999.TW\n47272\t2330.TW,Name\n47273\t1101.TW\n";
  }
  SetResourceFolder(dir.c_str());
  struct Case {
    const char* text;
    BOOL marker;
    const char* want;
  } cases[] = {
      {"page://p?[Mirat.DEFSYMBOL1]", TRUE, "page://p?2330.TW"},
      // The first replacement made ends the search.
      {"[Mirat.DEFSYMBOL1] [Mirat.DEFSYMBOL2]", TRUE, "2330.TW [Mirat.DEFSYMBOL2]"},
      {"[Mirat.DEFSYMBOL2]", TRUE, "1101.TW"},
      {"[Mirat.DEFSYMBOL0] [Mirat.DEFSYMBOL5]", TRUE, "[Mirat.DEFSYMBOL0] [Mirat.DEFSYMBOL5]"},
      {"page://p", FALSE, "page://p"},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    EXPECT_EQ(ExpandAppDefaultSymbols(&text), c.marker) << c.text;
    EXPECT_STREQ(text, c.want) << c.text;
  }
  EXPECT_FALSE(ExpandAppDefaultSymbols(nullptr));
  SetResourceFolder(nullptr);
  std::filesystem::remove_all(dir);
}

// The program's own string tables give the six default symbols, in every language, and the
// splash screen's text places.
TEST(AppMacros, TheProgramsStringsGiveTheDefaultSymbols) {
  SetResourceFolder(nullptr);
  const char* symbols[] = {"2330.TW", "5274.TW", "TSE.TW", "FITX*1.TF", "0050.TW", "0700.hk"};
  for (const char* lang : {"zh-TW", "en"}) {
    SetResourceLanguage(lang);
    for (int i = 0; i < 6; ++i) {
      CString text(("[Mirat.DEFSYMBOL" + std::to_string(i) + "]").c_str());
      EXPECT_TRUE(ExpandAppDefaultSymbols(&text));
      EXPECT_STREQ(text, symbols[i]) << lang << " " << i;
    }
    for (UINT id : {10050u, 10051u}) {
      std::string_view place;
      int x = 0, y = 0;
      ASSERT_TRUE(FindResourceString(id, &place)) << lang << " " << id;
      EXPECT_EQ(std::sscanf(std::string(place).c_str(), "%d,%d", &x, &y), 2) << lang << " " << id;
    }
  }
  SetResourceLanguage("zh-TW");
}

TEST(AppMacros, TheApplicationHostExpandsWithTheApplicationsValues) {
  CAppHost host("", FALSE);
  EXPECT_STREQ(host.ExpandMacros("[Gox.APPNAME]", nullptr), "[Gox.APPNAME]");  // no application
  {
    CgoxApp app;
    EXPECT_STREQ(host.ExpandMacros("[Gox.APPNAME]/[Gox.MiratAPPID]/[Mirat.SYMBOL]", "2330.TW"),
                 "MiratHolm/MIRATHOLM/2330.TW");
    EXPECT_STREQ(app.CollapseMacros("a\\User\\b"), "a\\[Mirat.USER]\\b");
    // The main page lies in the install's System\WebTemplate folder, under the application id.
    EXPECT_EQ(std::string(host.GetMainPagePath()),
              WinPathFromPosix(app.Paths().GetRoot()) + "\\System\\WebTemplate\\MIRATHOLM\\MainPage\\MainPage.html");
  }
  EXPECT_STREQ(host.GetMainPagePath(), "");
}

// What a document stores (its link's URL) goes through the application's collapse, so a page of
// the user folder is found again after a change of user or install folder; without the
// application the text is stored as it is.
TEST(AppMacros, DocumentsStoreTheirUrlsCollapsed) {
  auto stored = [](const char* text) {
    MSXML2::IXMLDOMDocument doc;
    doc.CreateInstance(MSXML2::CLSID_DOMDocument);
    EXPECT_TRUE(doc.loadXML("<Link/>"));
    CXmlAttrSet* set = CXmlAttrSet::Create(doc.GetdocumentElement(), true);
    CUrlInfo url;
    EXPECT_TRUE(url.Parse(text)) << text;
    EXPECT_TRUE(url.Save(set));
    CString value;
    IAttrSet* param = set->GetChild("Param");
    if (param) {
      param->GetAttrText("Url", value);
      param->Release();
    }
    set->Release();
    return value;
  };
  const char* page = "page://C:\\mira\\User\\Page\\a.goxp?Tab";
  CAppHost host("", FALSE);
  host.Install();
  EXPECT_STREQ(stored(page), page);  // no application: nothing to put back
  {
    CgoxApp app;
    EXPECT_STREQ(stored(page), "page://C:\\mira\\[Mirat.USER]\\Page\\a.goxp?Tab");
    EXPECT_STREQ(GetDocHost()->CollapseMacros("http://h/UserGuide"), "http://h/UserGuide");
  }
  host.Uninstall();
  EXPECT_STREQ(GetDocHost()->CollapseMacros("a\\User\\b"), "a\\User\\b");
}

// The symbol pages are the menu configuration's addresses of types 0 (with the frame) and 1, the
// symbol cut at its list and the macros expanded; no key names a page of the system parameters.
TEST(AppMacros, SymbolPagesComeFromTheMenuConfiguration) {
  struct ConfigHost : IDocHost {
    const char* xml = nullptr;
    BOOL LoadMenuConfigDoc(CXmlDoc& doc) override { return xml && doc.LoadStringA(xml); }
  } docs;
  docs.xml = R"(<Configuration><Urls>
    <Item Type="0" Url="page://[Mirat.RCFILE]\TWTick?%s"/>
    <Item Type="1" Url="http://h/co?id=[Mirat.SYMBOL]&amp;app=[Gox.MiratAPPID]"/>
  </Urls></Configuration>)";
  SetDocHost(&docs);
  {
    CgoxApp app;
    EXPECT_STREQ(app.GetSymbolPageUrl(TRUE, "2330.TW|3,12"), "page://[Mirat.RCFILE]\\TWTick?2330.TW");
    EXPECT_STREQ(app.GetSymbolPageUrl(FALSE, "2330.TW|3,12"), "http://h/co?id=2330.TW&app=MIRATHOLM");
    EXPECT_STREQ(app.GetSysParamPageUrl(TRUE, "K", "2330.TW"), "");
    EXPECT_STREQ(app.GetPageUrl("K", "2317.TW"), "http://h/co?id=2317.TW&app=MIRATHOLM");
    docs.xml = "<Configuration><Urls/></Configuration>";
    EXPECT_STREQ(app.GetPageUrl("K", "2317.TW"), "");
  }
  SetDocHost(nullptr);
}

// A key of the system parameters' page lists names a page, opened with the symbol; the second
// list is its own; a key without a page falls back to the symbol page.
TEST(AppMacros, SystemParameterPagesByKey) {
  CSysParam& sp = GetSysParam();
  sp.SetPageEntry(FALSE, "Quote", "TWQuote.goxp");
  sp.SetPageEntry(TRUE, "Quote", "Other%s.goxp");
  struct ConfigHost : IDocHost {
    BOOL LoadMenuConfigDoc(CXmlDoc& doc) override {
      return doc.LoadStringA(R"(<Configuration><Urls><Item Type="1" Url="http://h/co?id=%s"/></Urls></Configuration>)");
    }
  } docs;
  SetDocHost(&docs);
  {
    CgoxApp app;
    EXPECT_STREQ(app.GetSysParamPageUrl(FALSE, "quote", "2330.TW|3"), "page://TWQuote.goxp?2330.TW|3");
    EXPECT_STREQ(app.GetSysParamPageUrl(TRUE, "Quote", "2330.TW"), "page://Other%s.goxp?2330.TW");
    EXPECT_STREQ(app.GetSysParamPageUrl(FALSE, "Chart", "2330.TW"), "");
    EXPECT_STREQ(app.GetPageUrl("Quote", "2317.TW"), "page://TWQuote.goxp?2317.TW");
    EXPECT_STREQ(app.GetPageUrl("Chart", "2317.TW"), "http://h/co?id=2317.TW");
  }
  SetDocHost(nullptr);
  sp.SetPageEntry(FALSE, "Quote", "");
  sp.SetPageEntry(TRUE, "Quote", "");
  EXPECT_STREQ(sp.GetPageEntry("Quote"), "");
}

TEST(AppMacros, ExchangeRightsAsNamesAndTheFramesOwnPage) {
  auto nameOf = [](int id) { return id == 1 ? CString("TW") : id == 2 ? CString("OT") : CString(); };
  const struct {
    const char* ids;
    const char* names;
  } kNames[] = {{"1,2", "TW,OT"}, {"1,,9,2,", "TW,OT"}, {" 2 ,x,1", "OT,TW"}, {"", ""}, {"-1,99999", ""}};
  for (const auto& c : kNames) EXPECT_STREQ(MapExchIdsToNames(c.ids, nameOf), c.names) << c.ids;
  EXPECT_STREQ(GetAppLoginValue("RMENUEXCHAUTH"), "");  // no symbol table: no names

  const struct {
    const char* configured;
    BOOL useFrame;
    const char* own;
    const char* url;
  } kPages[] = {
      {"page://[Mirat.RCFILE]\\TWTick?2330.TW", TRUE, "page://My.goxp?2330.TW", "page://My.goxp?2330.TW"},
      {"page://[Mirat.RCFILE]\\TWTick?2330.TW", FALSE, "page://My.goxp?2330.TW", "page://[Mirat.RCFILE]\\TWTick?2330.TW"},
      {"page://[Mirat.RCFILE]\\TWTick?2330.TW", TRUE, "", "page://[Mirat.RCFILE]\\TWTick?2330.TW"},
      {"http://h/co?id=2330.TW", TRUE, "page://My.goxp?2330.TW", "http://h/co?id=2330.TW"},
  };
  for (const auto& c : kPages)
    EXPECT_STREQ(PickSymbolPageUrl(c.configured, c.useFrame, c.own), c.url) << c.configured;
}

TEST(AppMacros, RealTimeExchangeRights) {
  // 1 and 10 have real-time counterparts (101, 110); the others none.
  auto counterpart = [](const CString& id) { return id == "1" ? 101 : id == "10" ? 110 : 0; };
  auto none = [](const CString&) { return 0; };
  struct Case {
    const char* rights;
    BOOL realTimeOnly;
    bool withCounterparts;
    const char* want;
  } cases[] = {
      {"1,2,", FALSE, false, "1,2"},
      {"1,2,10,11", FALSE, true, "101,2,110,11"},
      {"1,2,10,11,12", TRUE, true, "2,110"},
      {"10,11,12", TRUE, false, ""},
      {",,", FALSE, true, ""},
      {"", TRUE, true, ""},
  };
  for (const Case& c : cases) {
    std::function<int(const CString&)> f = c.withCounterparts ? std::function<int(const CString&)>(counterpart)
                                                              : std::function<int(const CString&)>(none);
    EXPECT_STREQ(MapRealTimeExchAuth(c.rights, c.realTimeOnly, f), c.want) << c.rights;
  }
}

TEST(AppMacros, UiFunctionsAllowedByFeatures) {
  struct Case {
    const char* text;
    const char* features;
    const char* uiFunctions;
    BOOL allowed;
    const char* left;
  } cases[] = {
      {"A;FUNC:F1", "X;F1", "", TRUE, "A"},
      {"A;FUNC:F1", "X;F10", "G;F1", TRUE, "A"},
      {"A;FUNC:F1", "X;F10", "", FALSE, "A"},
      {";FUNC:", "X;;", "", FALSE, ""},
      {"A;FUNC:f1", "F1", "", FALSE, "A"},
      {"A;F1", "F1", "", FALSE, "A;F1"},
      {"", "F1", "", FALSE, ""},
  };
  for (const Case& c : cases) {
    CString text(c.text);
    EXPECT_EQ(IsUiFunctionAllowed(&text, c.features, c.uiFunctions), c.allowed) << c.text << " / " << c.features;
    EXPECT_STREQ(text, c.left) << c.text;
  }
  EXPECT_STREQ(GetUiFunctionValue("uifunc"), "");
  CString text("A;FUNC:F1");
  EXPECT_FALSE(IsAppUiFunctionAllowed(&text));  // no login: no features
  EXPECT_STREQ(text, "A");
}

TEST(AppMacros, LoginValuesWithoutALoginAreEmpty) {
  for (const char* name : {"USERIDFULL", "HalpKEY", "FULLMENUKEY", "HTMLKEY", "FEATURES", "DATASET", "RMENUEXCHAUTH",
                           "RTEXCHAUTH", "REALTIMEEXCHAUTH", "KEYTIME", "NewsEmbedAPI", "Other", ""})
    EXPECT_STREQ(GetAppLoginValue(name), "") << name;
  EXPECT_STREQ(MapHtmlKey("CN;US;CN", FALSE), "SZ;SH;US;SZ;SH");
  EXPECT_STREQ(MapHtmlKey("CN;US", TRUE), "CN;US");
  // The login's answer as the login road leaves it: rights with one real-time counterpart.
  VornSetLoginInfo(0, "1,10,2,");
  VornSetLoginInfo(28, "110", "10");
  VornSetLoginInfo(9, "A123  ");
  EXPECT_STREQ(GetAppLoginValue("EXCHAUTH"), "1,10,2,");
  EXPECT_STREQ(GetAppLoginValue("RTEXCHAUTH"), "1,110,2");
  EXPECT_STREQ(GetAppLoginValue("REALTIMEEXCHAUTH"), "1,110,2");
  EXPECT_STREQ(GetAppLoginValue("USERIDFULL"), "A123");
  VornSetLoginInfo(0, nullptr);
  VornSetLoginInfo(28, nullptr, "10");
  VornSetLoginInfo(9, nullptr);
  // The key time comes from the user's information, where the login server puts it; a login
  // result kind of the same number is not it.
  ASSERT_TRUE(VornDefaultLogin("<Result><Data Code='0'><Item Kind='12'>wrong</Item>"
                               "<UserInfo Kind='12'>20261219080000  </UserInfo></Data></Result>"));
  EXPECT_STREQ(GetAppLoginValue("KEYTIME"), "20261219080000");
  ASSERT_TRUE(VornDefaultLogin("<Result><Data Code='0'/></Result>"));
  EXPECT_STREQ(GetAppLoginValue("KEYTIME"), "");
  CString headers("kept");
  EXPECT_FALSE(BuildAppWebHeaders("http://www.html.example/a", &headers));
  EXPECT_STREQ(headers, "kept");
}

TEST(AppMacros, SourceUrlOfPageAndLinkFiles) {
  std::string dir = std::filesystem::temp_directory_path().string() + "/appdocurlXXXXXX";
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const struct {
    const char* name;
    const char* xml;
  } files[] = {
      {"a.goxp", "<Page/>"},
      {"l.xml", "<Link Version=\"100\"><Param Url=\"http://h.example/[Gox.APPNAME]\"/></Link>"},
      {"nourl.xml", "<Link Version=\"100\"/>"},
      {"other.xml", "<Other/>"},
      {"bad.xml", "<Page"},
  };
  for (const auto& f : files) std::ofstream(dir + "/" + f.name) << f.xml;
  auto win = [&dir](const char* name) { return CString(WinPathFromPosix(dir + "/" + name).c_str()); };
  CgoxApp app;
  CAppHost host("", FALSE);
  host.Install();
  struct Case {
    const char* name;
    BOOL ok;
    int err;
    CString want;
  } cases[] = {
      {"a.goxp", TRUE, 0, BuildUrlFromScheme(kSchemePage, win("a.goxp"), CString())},
      {"l.xml", TRUE, 0, "http://h.example/MiratHolm"},
      {"nourl.xml", FALSE, 35053, ""},
      {"other.xml", FALSE, 35056, ""},
      {"bad.xml", FALSE, 35052, ""},
      {"missing.xml", FALSE, 2, ""},
  };
  for (const Case& c : cases) {
    goxSetErrCode(0);
    CString url;
    EXPECT_EQ(GetDocOriUrlFromFile(win(c.name), &url), c.ok) << c.name;
    EXPECT_STREQ(url, c.want) << c.name;
    if (!c.ok) {
      EXPECT_EQ(goxGetErrCode(), c.err) << c.name;
    }
  }
  host.Uninstall();
  std::filesystem::remove_all(dir);
}

}  // namespace

// The program's values by name, as a plug-in asks for them: the user path follows the account's
// own folder, the default user folder stays the shared one above it.
TEST(AppMacros, AppValuesNameTheProgramAndItsFolders) {
  CAppPaths paths;
  paths.Init("/opt/mirat");
  CAppPluginHost host(nullptr, paths, CAppIdentity());
  EXPECT_STREQ(host.GetAppValue("APPVERSION"), "1.0.0");
  EXPECT_STREQ(host.GetAppValue("APPID"), "MIRATHOLM");
  EXPECT_STREQ(host.GetAppValue("APPLANG"), "TW");
  EXPECT_STREQ(host.GetAppValue("InstallFolder"), WinPathFromPosix("/opt/mirat").c_str());
  for (const char* other : {"appid", "Other", ""}) EXPECT_STREQ(host.GetAppValue(other), "") << other;
  const CString shared = WinPathFromPosix(UserFolderPosix(FALSE)).c_str();
  EXPECT_STREQ(host.GetAppValue("UserPath"), shared);
  EXPECT_STREQ(host.GetAppValue("DefaultUserFolder"), shared);
  ASSERT_TRUE(SetUserFolderPart("A123"));
  EXPECT_STREQ(host.GetAppValue("UserPath"), shared + "\\A123");
  EXPECT_STREQ(host.GetAppValue("DefaultUserFolder"), shared);
  SetUserFolderPart("");
}
