#include "miratholm/common/global/SysParam.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/codepage.h"
#include "platform/win32/killwrite_testutil.h"
#include "platform/win32/setaside.h"

namespace {

namespace fs = std::filesystem;

class SysParamFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "sysparamXXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const char* name, const std::string& text) { std::ofstream(dir_ + "/" + name, std::ios::binary) << text; }
  std::string Read(const char* name) {
    std::ifstream in(dir_ + "/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Exists(const char* name) { return fs::exists(dir_ + "/" + name); }
  CString Folder() const { return CString(dir_.c_str()); }

  std::string dir_;
};

TEST(SysParam, OneProcessWideObject) { EXPECT_EQ(&GetSysParam(), &GetSysParam()); }

TEST_F(SysParamFiles, PageEntriesByKeyLoadAndSurviveASave) {
  Write("SysParam.xml",
        "<SysParam DefaultFont='12'>\n"
        "  <PageEntry Key='Quote' Page='TWQuote.goxp' />\n"
        "  <PageEntry Key='quote' Page='Second.goxp' />\n"
        "  <PageEntry Key='' Page='NoKey.goxp' />\n"
        "  <PageEntry Key='Empty' />\n"
        "  <PageEntry2 Key='Quote' Page='It&apos;s &amp; more.goxp' />\n"
        "</SysParam>\n");
  CSysParam p;
  ASSERT_TRUE(p.Load(Folder()));
  const struct {
    BOOL second;
    const char* key;
    const char* page;
  } kCases[] = {{FALSE, "Quote", "TWQuote.goxp"}, {FALSE, "QUOTE", "TWQuote.goxp"}, {TRUE, "Quote", "It's & more.goxp"},
                {FALSE, "Empty", ""},             {FALSE, "", ""},                {TRUE, "Chart", ""}};
  auto check = [&](const CSysParam& q) {
    for (const auto& c : kCases)
      EXPECT_STREQ(c.second ? q.GetPageEntry2(c.key) : q.GetPageEntry(c.key), c.page) << c.key;
  };
  check(p);
  ASSERT_TRUE(p.Save());
  CSysParam again;
  ASSERT_TRUE(again.Load(Folder()));
  check(again);
  EXPECT_EQ(again.GetDefaultFont(), 12);
  again.SetPageEntry(FALSE, "Quote", "");
  again.SetPageEntry(TRUE, "Quote", "");
  ASSERT_TRUE(again.Save());
  EXPECT_EQ(Read("SysParam.xml").find("PageEntry"), std::string::npos);
  EXPECT_NE(Read("SysParam.xml").find("/>"), std::string::npos);
}

TEST_F(SysParamFiles, EveryFieldRoundTripsWithBig5AndReservedCharacters) {
  CSysParam p;
  EXPECT_FALSE(p.Load(Folder()));  // no file yet: the defaults
  const CString big5 = ACP("新細明體 & 'A' <\"B\">");
  p.SetInvalidIDType(2);
  p.SetCustomPage0(big5 + "\\page0.xml");
  p.SetCustomPage1("C:\\P&Q\\it's.xml");
  p.SetDefaultFont(18);
  p.SetDefaultFontFaces(big5, ACP("標楷體"));
  p.m_nAutoSavePage = 0;
  p.SetKeyBoardType(1);
  p.m_nRemRecentSymbol = 0;
  p.SetDefExchMode(3);
  CUIntArray exch, order;
  exch.Add(1);
  exch.Add(7);
  order.Add(9);
  order.Add(8);
  order.Add(1);
  p.SetUserDefExch(exch);
  p.SetUserDefExchOrder(order);
  p.SetHomePageType(0, 2);
  p.SetHomePageType(1, 1);
  p.SetHomePageUrl(0, big5 + "@http://a/?x=1&y='2'");
  p.SetHomePageUrl(1, "B@http://b/");
  p.SetLastPage(1);
  p.SetUseLastPage(1);
  p.SetLastTVMode(0);
  p.SetMiniWarningMsg(1);
  p.SetSingleTab(0);
  p.SetSingleFrameDockingInspect(0);
  p.m_nSaveSettingByAcc = 1;
  p.SetGridLineType(2);
  p.SetShowDataUpdateBkClr(TRUE);
  p.SetShowSimQuote(FALSE);
  ASSERT_TRUE(p.Save());

  const std::string text = Read("SysParam.xml");
  for (const char* name : {"InvalidIDType", "Custom0", "Custom1", "CustomPage0", "CustomPage1", "DefaultFont",
                           "TextFont", "DigitFont", "AutoSavePage", "KeyBoardType", "RemRecentSymbol", "DefExchMode",
                           "UserDefExch", "UserDefExchOrder", "HomePageType", "HomePageUrl", "LastPage", "SingleTab",
                           "SingleBigTab", "SingleFrameDockingInspect", "LastTVMode", "MiniWarningMsg", "UseLastPage",
                           "SaveSettingByAcc", "GridLineType", "ShowDataUpdateBkClr", "AlertHistDlgShow",
                           "ShowSimQuote"}) {
    EXPECT_NE(std::string::npos, text.find(" " + std::string(name) + "='")) << name;
  }
  EXPECT_NE(std::string::npos, text.find("UserDefExchOrder='9,8,1'"));

  CSysParam q;
  ASSERT_TRUE(q.Load(Folder()));
  EXPECT_EQ(2, q.GetInvalidIDType());
  EXPECT_EQ(big5 + "\\page0.xml", q.GetCustomPage0());
  EXPECT_EQ(CString("C:\\P&Q\\it's.xml"), q.GetCustomPage1());
  EXPECT_EQ(18, q.GetDefaultFont());
  CString text2, digit;
  q.GetDefaultFontFaces(text2, digit);
  EXPECT_EQ(big5, text2);
  EXPECT_EQ(CString(ACP("標楷體")), digit);
  EXPECT_EQ(0, q.m_nAutoSavePage);
  EXPECT_EQ(1, q.GetKeyBoardType());
  EXPECT_EQ(0, q.m_nRemRecentSymbol);
  EXPECT_EQ(3, q.GetDefExchMode());
  CUIntArray got;
  q.GetUserDefExch(got);
  ASSERT_EQ(2, got.GetSize());
  EXPECT_EQ(7u, got[1]);
  q.GetUserDefExchOrder(got);
  ASSERT_EQ(3, got.GetSize());
  EXPECT_EQ(9u, got[0]);
  EXPECT_EQ(1u, got[2]);
  EXPECT_EQ(2, q.GetHomePageType(0));
  EXPECT_EQ(1, q.GetHomePageType(1));
  EXPECT_EQ(big5 + "@http://a/?x=1&y='2'", q.GetHomePageUrl(0));
  EXPECT_EQ(CString("B@http://b/"), q.GetHomePageUrl(1));
  EXPECT_EQ(1, q.GetLastPage());
  EXPECT_EQ(1, q.GetUseLastPage());
  EXPECT_EQ(0, q.GetLastTVMode());
  EXPECT_EQ(1, q.GetMiniWarningMsg());
  EXPECT_EQ(0, q.GetSingleTab());
  EXPECT_EQ(0, q.GetSingleFrameDockingInspect());
  EXPECT_EQ(1, q.m_nSaveSettingByAcc);
  EXPECT_EQ(2, q.GetGridLineType());
  EXPECT_TRUE(q.GetShowDataUpdateBkClr());
  EXPECT_FALSE(q.GetShowSimQuote());
}

TEST_F(SysParamFiles, DefaultsAndOutOfRangeIndexes) {
  CSysParam p;
  p.ResetToDefaults();
  EXPECT_EQ(GetDefaultFontSize(), p.GetDefaultFont());
  EXPECT_EQ(1, p.GetInvalidIDType());
  EXPECT_EQ(1, p.m_nAutoSavePage);
  EXPECT_EQ(1, p.GetSingleTab());
  EXPECT_EQ(1, p.GetLastTVMode());
  EXPECT_TRUE(p.GetShowSimQuote());
  EXPECT_EQ(CString(CSysParam::DefaultSymbolColorList()), p.GetSymbolColorList());
  EXPECT_TRUE(p.GetFieldColorList().IsEmpty());
  p.SetHomePageType(2, 5);
  p.SetHomePageUrl(-1, "x");
  EXPECT_EQ(0, p.GetHomePageType(2));
  EXPECT_TRUE(p.GetHomePageUrl(-1).IsEmpty());
}

const char* const kBase = "InvalidIDType='1' Custom0='1' Custom1='1' CustomPage0='' CustomPage1='' ";

// A SysParam element with the required attributes and the given ones.
std::string ParamXml(const char* decl, const char* attrs) {
  std::ostringstream out;
  out << decl << "<SysParam " << kBase << attrs << " />\n";
  return out.str();
}

TEST_F(SysParamFiles, ReadsValuesAsStored) {
  struct Case {
    const char* attrs;
    int (*get)(const CSysParam&);
    int expected;
  } cases[] = {
      {"DefaultFont='8'", [](const CSysParam& p) { return p.GetDefaultFont(); }, GetDefaultFontSize()},
      {"DefaultFont='33'", [](const CSysParam& p) { return p.GetDefaultFont(); }, GetDefaultFontSize()},
      {"DefaultFont='17'", [](const CSysParam& p) { return p.GetDefaultFont(); }, 17},
      {"DefaultFont='12' LastPage='1'", [](const CSysParam& p) { return p.GetUseLastPage(); }, 1},
      {"DefaultFont='12' LastPage='1' UseLastPage='0'", [](const CSysParam& p) { return p.GetUseLastPage(); }, 0},
      {"DefaultFont='12' SingleBigTab='1'", [](const CSysParam& p) { return p.GetSingleBigTab(); }, 0},
      {"DefaultFont='12' HomePageType='2,1,5'", [](const CSysParam& p) { return p.GetHomePageType(0) * 10 + p.GetHomePageType(1); }, 21},
      {"DefaultFont='12' SingleTab='-1'", [](const CSysParam& p) { return p.GetSingleTab(); }, 0},
      {"DefaultFont='12' MiniWarningMsg='5'", [](const CSysParam& p) { return p.GetMiniWarningMsg(); }, 1},
      {"DefaultFont='12' GridLineType='2'", [](const CSysParam& p) { return p.GetGridLineType(); }, 2},
      // A bad value keeps its default; the rest of the file still counts.
      {"DefaultFont='12' GridLineType='x' SingleTab='0'", [](const CSysParam& p) { return p.GetGridLineType() * 10 + p.GetSingleTab(); }, 0},
      {"DefaultFont='big' SingleTab='0'", [](const CSysParam& p) { return p.GetSingleTab() * 100 + (p.GetDefaultFont() == GetDefaultFontSize()); }, 1},
      {"DefaultFont='12' UserDefExch='1,x' SingleTab='0' GridLineType='1'", [](const CSysParam& p) { return p.GetGridLineType(); }, 1},
      {"DefaultFont='99999' SingleTab='0'", [](const CSysParam& p) { return p.GetSingleTab() * 100 + (p.GetDefaultFont() == GetDefaultFontSize()); }, 1},
  };
  for (const Case& c : cases) {
    Write("SysParam.xml", ParamXml("<?xml version='1.0' encoding='big5' ?>", c.attrs));
    CSysParam p;
    EXPECT_TRUE(p.Load(Folder())) << c.attrs;
    EXPECT_EQ(c.expected, c.get(p)) << c.attrs;
    EXPECT_FALSE(Exists("SysParam.xml.bad")) << c.attrs;
  }
}

TEST_F(SysParamFiles, DamagedFileIsSetAsideAndTheDefaultsAreUsed) {
  for (const char* damaged : {"<SysParam InvalidIDType='2' GridLineType='2'", "<Other GridLineType='2'/>", ""}) {
    Write("SysParam.xml", damaged);
    CSysParam p;
    p.m_nSaveSettingByAcc = 1;
    TakeSetAsideNotes();
    EXPECT_FALSE(p.Load(Folder())) << damaged;
    // Noted for the program's status bar, with its own log line already written.
    const std::vector<SetAsideNote> notes = TakeSetAsideNotes();
    ASSERT_EQ(1u, notes.size()) << damaged;
    EXPECT_EQ(dir_ + "/SysParam.xml", notes[0].file);
    EXPECT_EQ(dir_ + "/SysParam.xml.bad", notes[0].aside);
    EXPECT_TRUE(notes[0].logged);
    EXPECT_EQ(0, p.GetGridLineType());
    EXPECT_EQ(1, p.GetInvalidIDType());
    EXPECT_EQ(1, p.m_nSaveSettingByAcc);  // kept across a failed load
    EXPECT_FALSE(Exists("SysParam.xml"));
    EXPECT_EQ(damaged, Read("SysParam.xml.bad"));
    ASSERT_TRUE(p.Save());
    CSysParam q;
    EXPECT_TRUE(q.Load(Folder()));
    EXPECT_EQ(damaged, Read("SysParam.xml.bad"));
    EXPECT_TRUE(TakeSetAsideNotes().empty()) << "a sound file is no note";
  }
}

// The application's log, in the test's folder.
class LogHost : public IPaintHost {
 public:
  explicit LogHost(const std::string& folder) : log_(folder.c_str(), "SysParamTest", "SP", FALSE, TRUE) {}
  CGoxLog* GetAppLog() override { return &log_; }
  CGoxLog log_;
};

TEST_F(SysParamFiles, EachFaultWritesOneLogLine) {
  LogHost host(dir_ + "/log");
  SetPaintHost(&host);
  Write("SysParam.xml", ParamXml("", "DefaultFont='x' GridLineType='y' SingleTab='0'"));
  CSysParam p;
  EXPECT_TRUE(p.Load(Folder()));
  Write("SysParam.xml", "<SysParam");
  EXPECT_FALSE(p.Load(Folder()));
  host.log_.Flush();
  SetPaintHost(nullptr);
  std::vector<std::string> lines;
  std::ifstream in(dir_ + "/log/SysParamTest.log");
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(2u, lines.size());
  EXPECT_NE(std::string::npos, lines[0].find("DefaultFont, GridLineType")) << lines[0];
  EXPECT_NE(std::string::npos, lines[1].find("set aside")) << lines[1];
}

// Categories 1, 2, 45 and 3; fields 10 and 11.
class FakeColorItems : public ISysColorItems {
 public:
  BOOL GetSymbolCategories(CUIntArray& ids) override {
    ids.RemoveAll();
    for (UINT id : {1u, 2u, 45u, 3u}) ids.Add(id);
    return TRUE;
  }
  BOOL GetFieldIds(CUIntArray& ids) override {
    ids.RemoveAll();
    ids.Add(10);
    ids.Add(11);
    return TRUE;
  }
};

TEST_F(SysParamFiles, ColoursRoundTripAndSurviveBadValuesAndDamage) {
  FakeColorItems items;
  CSysParam p;
  p.Load(Folder());
  p.SetColorItems(&items);
  const CString symbols = "12,1,2,3,4,5,6,7,8,9,10,11,12";
  p.SetSymbolColorList(symbols);
  p.SetFieldColorList("6,255,-1,-1,65280,-1,-1");
  ASSERT_TRUE(p.Save());
  const std::string text = Read("SysColor.xml");
  EXPECT_NE(std::string::npos, text.find("<SysColor version='1.0' CCS='3'>\n<SymbolColor>\n<SymbolItem ID='1' Value ='1,2,3' />\n"));
  EXPECT_NE(std::string::npos, text.find("<SymbolItem ID='3' Value ='10,11,12' />\n</SymbolColor>\n<FieldColor>\n"));

  CSysParam q;
  q.SetColorItems(&items);
  q.SetDefaultFont(0);
  ASSERT_TRUE(q.Load(Folder()));
  EXPECT_EQ(symbols, q.GetSymbolColorList());
  EXPECT_EQ(CString("6,255,-1,-1,65280,-1,-1"), q.GetFieldColorList());

  // A short item under CCS 2, a missing category and a missing field take the defaults by position.
  Write("SysColor.xml",
        "<SysColor version='1.0' CCS='2'><SymbolColor><SymbolItem ID='1' Value ='7,8' />"
        "<SymbolItem ID='2' Value ='1,2' /><SymbolItem ID='45' Value ='4,5' /></SymbolColor>"
        "<FieldColor><FieldItem ID='11' Value ='5,6' /></FieldColor></SysColor>");
  EXPECT_EQ(1, q.LoadSymbolColors());
  EXPECT_EQ(CString("12,7,8,0,1,2,0,4,5,0,16777215,0,0"), q.GetSymbolColorList());
  EXPECT_EQ(1, q.LoadFieldColors());
  EXPECT_EQ(CString("6,-1,-1,-1,5,6,-1"), q.GetFieldColorList());

  // A bad value leaves the lists as they were.
  Write("SysColor.xml",
        "<SysColor CCS='3'><SymbolColor><SymbolItem ID='1' Value ='red,0,0' /></SymbolColor>"
        "<FieldColor><FieldItem ID='10' Value ='1,2' /></FieldColor></SysColor>");
  EXPECT_EQ(0, q.LoadSysColor());
  EXPECT_EQ(CString("12,7,8,0,1,2,0,4,5,0,16777215,0,0"), q.GetSymbolColorList());
  EXPECT_EQ(CString("6,-1,-1,-1,5,6,-1"), q.GetFieldColorList());

  // A damaged file is set aside once; the lists stay.
  Write("SysColor.xml", "<SysColor CCS='3'><SymbolColor>");
  TakeSetAsideNotes();
  EXPECT_EQ(2, q.LoadSysColor());
  const std::vector<SetAsideNote> notes = TakeSetAsideNotes();
  ASSERT_EQ(1u, notes.size());
  EXPECT_EQ(dir_ + "/SysColor.xml.bad", notes[0].aside);
  EXPECT_FALSE(Exists("SysColor.xml"));
  EXPECT_EQ("<SysColor CCS='3'><SymbolColor>", Read("SysColor.xml.bad"));
  EXPECT_EQ(CString("12,7,8,0,1,2,0,4,5,0,16777215,0,0"), q.GetSymbolColorList());
}

TEST_F(SysParamFiles, OlderColourAttributesMoveIntoSysColorSkippingCategory45) {
  FakeColorItems items;
  // Old lists: three categories (45 takes none) and two fields.
  Write("SysParam.xml", ParamXml("", "DefaultFont='12' SymbolColor='9,1,2,3,4,5,6,7,8,9' FieldColor='6,1,1,1,2,2,2'"));
  CSysParam p;
  p.SetColorItems(&items);
  ASSERT_TRUE(p.Load(Folder()));
  const std::string text = Read("SysColor.xml");
  EXPECT_NE(std::string::npos, text.find("<SymbolItem ID='2' Value ='4,5,6' />\n<SymbolItem ID='3' Value ='7,8,9' />"));
  EXPECT_EQ(std::string::npos, text.find("ID='45'"));
  EXPECT_NE(std::string::npos, text.find("<FieldItem ID='11' Value ='2,2,2' />"));
  EXPECT_TRUE(p.ConvertSysColor());
  EXPECT_EQ(CString("6,1,1,1,2,2,2"), p.GetFieldColorList());
}

// The start's file check saves the parameters once their colours are in the colour file, so the
// old colour attributes leave the parameter file and cannot replace the user's later choice.
TEST_F(SysParamFiles, TheStartsFileCheckSavesTheParametersWithoutTheOldColours) {
  FakeColorItems items;
  CSysParam none;
  EXPECT_FALSE(none.CheckFileVersion());
  Write("SysParam.xml", ParamXml("", "SymbolColor='9,1,2,3,4,5,6,7,8,9'"));
  CSysParam p;
  p.SetColorItems(&items);
  ASSERT_TRUE(p.Load(Folder()));
  EXPECT_EQ(CString("9,1,2,3,4,5,6,7,8,9"), p.GetSymbolColorList()) << "the old attribute still rules";
  EXPECT_TRUE(p.CheckFileVersion());
  EXPECT_EQ(std::string::npos, Read("SysParam.xml").find("SymbolColor"));
  ASSERT_TRUE(p.Reload());
  EXPECT_EQ(CString("12,1,2,3,4,5,6,16777215,0,0,7,8,9"), p.GetSymbolColorList()) << "the colour file's";
}

TEST_F(SysParamFiles, OlderFieldColoursWithADamagedCountMoveNoItems) {
  FakeColorItems items;
  for (const char* count : {"-9", "x", "99999999999"}) {
    Write("SysParam.xml", ParamXml("", (std::string("FieldColor='") + count + ",1,1,1,2,2,2'").c_str()));
    fs::remove(dir_ + "/SysColor.xml");
    CSysParam p;
    p.SetColorItems(&items);
    ASSERT_TRUE(p.Load(Folder())) << count;
    EXPECT_NE(std::string::npos, Read("SysColor.xml").find("<FieldColor>\n</FieldColor>")) << count;
  }
}

// A save killed at any moment leaves SysParam.xml as it was or as saved, never cut, so the
// user's settings do not fall back to the defaults.
TEST_F(SysParamFiles, AWriterKilledWhileSavingLeavesAWholeFile) {
  CSysParam p;
  p.Load(Folder());
  EXPECT_EQ(gox::test::KillsWhileWriting(dir_ + "/SysParam.xml",
                                         [&](int n) {
                                           p.SetCustomPage0(n ? "C:\\b.xml" : "C:\\a\\first.xml");
                                           return p.Save() != FALSE;
                                         }),
            "");
  CSysParam back;
  EXPECT_TRUE(back.Load(Folder()));
}

TEST_F(SysParamFiles, EmptyListsWriteEmptyBlocksAndNoItemsWriteNoFile) {
  CSysParam p;
  p.Load(Folder());
  p.SetSymbolColorList("");
  ASSERT_TRUE(p.Save());
  EXPECT_FALSE(Exists("SysColor.xml"));  // no categories known
  FakeColorItems items;
  p.SetColorItems(&items);
  ASSERT_TRUE(p.Save());
  const std::string text = Read("SysColor.xml");
  EXPECT_NE(std::string::npos, text.find("<SymbolColor>\n</SymbolColor>\n<FieldColor>\n</FieldColor>\n</SysColor>"));
}

}  // namespace

namespace {

TEST(SysParam, UseMultiMarketLivesInTheRegistry) {
  CWinApp app("SysParamTest");  // the test's private registry, under the application's key
  app.SetRegistryKey("MiratholmTest");
  EXPECT_EQ(0u, CSysParam::GetUseMultiMarket());
  ASSERT_TRUE(CSysParam::SetUseMultiMarket(1));
  EXPECT_EQ(1u, CSysParam::GetUseMultiMarket());
  ASSERT_TRUE(CSysParam::SetUseMultiMarket(0));
  EXPECT_EQ(0u, CSysParam::GetUseMultiMarket());
}

TEST_F(SysParamFiles, RebasingRewritesEveryOldFolderInTheFile) {
  fs::create_directories(dir_ + "/New/Data");
  std::ofstream(dir_ + "/New/Data/SysParam.xml")
      << "  <?xml version='1.0' ?>\r\n<SysParam CustomPage0='C:\\Old\\a.xml' CustomPage1='C:\\Old\\b.xml' />  \n";
  CSysParam p;
  p.RebaseFolderPaths("", (dir_ + "/New").c_str());  // nothing without both folders
  p.RebaseFolderPaths("C:\\Old", (dir_ + "/New").c_str());
  std::ifstream in(dir_ + "/New/Data/SysParam.xml", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  const std::string expected = "<?xml version='1.0' ?>\n<SysParam CustomPage0='" + dir_ + "/New\\a.xml' CustomPage1='" +
                               dir_ + "/New\\b.xml' />\n";
  EXPECT_EQ(expected, s.str());
}

}  // namespace
