/*
 * Exercises the link parser, the symbol grammar, the handlers behind CShellCmdAction, the pending
 * record and the URL template functions. The fixture installs a fake common host that logs each
 * page or URL request as one string, so a test compares a list of calls and nothing is really
 * opened. A link passes through ParseShellCmd into a record, then through Execute, which reaches
 * the fake host.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "miratholm/common/system/CShellCmdAction.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/common/system/ShellCmd.h"

namespace {

TEST(ShellCmd, ParsesLinks) {
  const struct {
    const char* text;
    BOOL ok;
    int cmd;
    const char* param;
  } cases[] = {
      {"x,TICK,2330.TW", TRUE, 9, "2330.TW"},
      {"x,tick,2330,", TRUE, 9, "2330"},  // the arguments x, tick, 2330 as start-up joins them
      {"x,,tick,,2330", TRUE, 9, "2330"},
      {",,x,K,0005.hk,,", TRUE, 10, "0005.hk"},
      {"x,BaseInfo,FITX*1.TF", TRUE, 11, "FITX*1.TF"},
      {"x,industry,2330.TW,more,pieces", TRUE, 12, "2330.TW"},
      {"x,k, 2330", TRUE, 10, " 2330"},
      {"tick,2330", FALSE, 0, ""},
      {"/SetVorn,10.0.0.1", FALSE, 0, ""},
      {"x,chart,2330", FALSE, 0, ""},
      {"x, tick,2330", FALSE, 0, ""},
      {"x,ticks,2330", FALSE, 0, ""},
      {"", FALSE, 0, ""},
      {",,,", FALSE, 0, ""},
  };
  for (const auto& c : cases) {
    CShellCmdData out;
    // The marker would be lost if a refused link wrote to the record, so the else branch can prove
    // that nothing was touched.
    out.m_strParam = "untouched";
    EXPECT_EQ(ParseShellCmd(c.text, &out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out.m_nValid, 1);
      EXPECT_EQ(out.m_nGroup, 2);
      EXPECT_EQ(out.m_nCmd, c.cmd) << c.text;
      EXPECT_EQ(out.m_strParam, CString(c.param)) << c.text;
    } else {
      EXPECT_EQ(out.m_nValid, 0);
      EXPECT_EQ(out.m_strParam, CString("untouched")) << c.text;
    }
  }
  // Null arguments are answered with FALSE before the text is split.
  EXPECT_FALSE(ParseShellCmd(nullptr, nullptr));
}

TEST(ShellCmd, SymbolGrammar) {
  for (const char* ok : {"2330.TW", "0005.hk", "FITX*1.TF", "000001.SH", "01AA.SH", "TXO17000L3.TF", "^DJI"})
    EXPECT_TRUE(IsShellCmdSymbol(ok)) << ok;
  // The digit string has 20 characters, one above the limit; the \xa4 bytes lie outside the ASCII
  // letters and digits the grammar takes.
  for (const char* bad : {"", " 2330", "2330 ", "a/b", "x%s", "x%n", "a\"b", "a?b=c", "12345678901234567890", "\xa4\xa4",
                          ".", "..", "...", "../etc", "2330..TW", "a/../b"})
    EXPECT_FALSE(IsShellCmdSymbol(bad)) << bad;
}

// What the handlers ask of the main frame and the configuration.
struct LinkHost : ICommonHost {
  BOOL OpenSymbolPage(CMainFrame*, LPCSTR symbol, int mode, int retry) override {
    calls.push_back("page " + std::string(symbol) + " " + std::to_string(mode) + " " + std::to_string(retry));
    return FALSE;  // the handlers ignore the result
  }
  BOOL OpenUrl(CMainFrame*, CString& url, int flags) override {
    calls.push_back("url " + std::string(url) + " " + std::to_string(flags));
    return FALSE;
  }
  BOOL GetUrlByType(int type, CString& url) override {
    // A type without an entry answers FALSE, while an entry holding an empty text answers TRUE.
    // That lets a test tell a missing URL item from an empty one.
    if (!urls.count(type)) return FALSE;
    url = urls[type].c_str();
    return TRUE;
  }
  CString ExpandMacros(const CString& text, LPCSTR symbol) override {
    CString out = text;
    out.Replace("[Mirat.HOST]", "h.example");
    // The symbol macro is replaced only when a symbol is passed. The industry test relies on this:
    // the macro survives in its expected URL, which shows that the handler expands without a
    // symbol.
    if (symbol) out.Replace("[Mirat.SYMBOL]", symbol);
    return out;
  }
  std::map<int, std::string> urls;
  std::vector<std::string> calls;
};

class ShellCmdActionTest : public ::testing::Test {
 protected:
  void SetUp() override { SetCommonHost(&host_); }
  // The host pointer is withdrawn before host_ is destroyed, and the pending record is emptied
  // because it outlives the test and would carry a link into the next one.
  void TearDown() override {
    SetCommonHost(nullptr);
    ClearPendingShellCmd();
  }
  bool Run(const char* link) {
    CShellCmdData d;
    EXPECT_TRUE(ParseShellCmd(link, &d)) << link;
    return CShellCmdAction::Instance()->Execute(&d, frame_);
  }
  LinkHost host_;
  // This is the address of host_ under another type. It only has to be non-null, so nothing may
  // dereference it.
  CMainFrame* frame_ = reinterpret_cast<CMainFrame*>(&host_);  // opaque to the handlers
};

TEST_F(ShellCmdActionTest, TickAndKLineOpenTheSymbolsPage) {
  EXPECT_TRUE(Run("x,TICK,2330.TW"));
  EXPECT_TRUE(Run("x,k,0005.hk"));
  // The handlers differ in the mode they ask for: tick opens the page with mode 1, k with mode 0,
  // and both pass -1 as retry.
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"page 2330.TW 1 -1", "page 0005.hk 0 -1"}));
}

TEST_F(ShellCmdActionTest, WebPagesFillTheirTemplatesAndExpandTheMacros) {
  // There is one argument to fill in: the first %s becomes 2330.TW, %% shrinks to %, and the
  // second %s stays because no argument is left. %d and %n pass through as plain text.
  host_.urls[10] = "http://[Mirat.HOST]/ind/%s/%d%%/%s%n?k=[Mirat.SYMBOL]";
  EXPECT_TRUE(Run("x,industry,2330.TW"));
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"url http://h.example/ind/2330.TW/%d%/%s%n?k=[Mirat.SYMBOL] 0"}));
  // Both c parameters, the "&amp;c=%s" spelling included, disappear before filling, so the two
  // arguments land in a and s. The host macro stays, since this function does not expand macros.
  EXPECT_EQ(BuildBaseInfoUrl("http://[Mirat.HOST]/info?a=%s&c=%s&amp;c=%s&s=%s", "TW1", "2330.TW"),
            CString("http://[Mirat.HOST]/info?a=TW1&s=2330.TW"));
}

TEST_F(ShellCmdActionTest, NothingOpensWithoutWhatTheLinkNeeds) {
  host_.urls[4] = "http://i/%s/%s";
  EXPECT_FALSE(Run("x,baseinfo,9999.TW")) << "no static data (no quote source here)";
  EXPECT_FALSE(Run("x,industry,2330.TW")) << "no URL item 10";
  host_.urls[10] = "";
  EXPECT_FALSE(Run("x,industry,2330.TW")) << "empty URL item";
  // Run expects the parse to succeed here, as the parser takes any third piece; it is Execute that
  // refuses the symbol. The same holds for the leading blank in the next link.
  EXPECT_FALSE(Run("x,tick,2330.TW/../x")) << "not a symbol";
  EXPECT_FALSE(Run("x,k, 2330"));
  CShellCmdData d;
  ASSERT_TRUE(ParseShellCmd("x,tick,2330.TW", &d));
  EXPECT_FALSE(CShellCmdAction::Instance()->Execute(&d, nullptr)) << "no frame";
  EXPECT_FALSE(CShellCmdAction::Instance()->Execute(nullptr, frame_));
  // From here on the record is altered by hand to reach states that no parsed link has: an unknown
  // command, a foreign group and an empty symbol.
  d.m_nCmd = 13;
  EXPECT_FALSE(CShellCmdAction::Instance()->Execute(&d, frame_));
  d.m_nGroup = 1;
  d.m_nCmd = 9;
  EXPECT_FALSE(CShellCmdAction::Instance()->Execute(&d, frame_));
  d = CShellCmdData();
  d.m_nGroup = 2;
  d.m_nCmd = 9;
  EXPECT_FALSE(CShellCmdAction::Instance()->Execute(&d, frame_)) << "empty symbol";
  // Checked once at the end, this covers all the refusals above: none of them got as far as asking
  // the host for a page or URL.
  EXPECT_TRUE(host_.calls.empty());
}

TEST_F(ShellCmdActionTest, APendingLinkRunsOnceAfterLogin) {
  // Two links before login: only the second stays.
  for (const char* link : {"x,tick,1101.TW", "x,k,2330.TW"}) {
    CShellCmdData d;
    ASSERT_TRUE(ParseShellCmd(link, &d));
    SetPendingShellCmd(&d);
  }
  // The main frame on login state 2: run the pending link, then clear it.
  auto onLogin = [&] {
    CShellCmdData* p = GetPendingShellCmd();
    if (p && p->m_nValid == 1) CShellCmdAction::Instance()->Execute(p, frame_);
    ClearPendingShellCmd();
  };
  onLogin();
  // The second login finds m_nValid at 0 and runs nothing, so the call list below holds a single
  // entry.
  onLogin();
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"page 2330.TW 0 -1"}));
  CShellCmdData* p = GetPendingShellCmd();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->m_nValid, 0);
  EXPECT_EQ(p->m_nGroup, 0);
  EXPECT_EQ(p->m_nCmd, 0);
  EXPECT_TRUE(p->m_strParam.IsEmpty());
  EXPECT_EQ(GetPendingShellCmd(), p) << "one record for the process";
}

TEST(FillUrlTemplate, SubstitutesOnlyItsArguments) {
  // The second argument contains %s itself, to show that inserted text is not scanned again. In
  // the next case %%s gives a literal %s and uses up no argument.
  const CString two[2] = {"A", "B%s"};
  EXPECT_EQ(FillUrlTemplate("%s-%s-%s", two, 2), CString("A-B%s-%s"));
  EXPECT_EQ(FillUrlTemplate("%%s %x %", two, 2), CString("%s %x %"));
  EXPECT_EQ(FillUrlTemplate("no conversions", two, 0), CString("no conversions"));
}

}  // namespace
