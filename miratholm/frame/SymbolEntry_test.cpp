// What a text typed into the main frame's symbol box does on Enter: a page code opens its page
// (not on the trade desktop), a symbol's id, code or name goes to the current page's active
// pane, and a text nothing knows keeps the box's text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "miratholm/frame/FrameSchemeHost_test.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/docview/SystemPages.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/SearchDialogUser_test.h"
#include "miratholm/tick/hk/CTaskThreadPool.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/tempdir_testutil.h"
#include "platform/xtp/CXTPControl.h"

namespace {

// Menu code 12 is the chart page.
const char kConfig[] = R"(<Configuration><TopMenu>
  <Menu ID="0" name="Quotes"><MenuItem Text="Chart" Url="page://[Mirat.RCFILE]\TWChart" Code="12"/></Menu>
</TopMenu></Configuration>)";

// The symbols the page's window is handed (0x601).
WNDPROC g_oldProc = nullptr;
std::vector<std::string> g_shown;
LRESULT CALLBACK SpyProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_GOX_SETSYMBOL && w != 0) g_shown.emplace_back(reinterpret_cast<const char*>(w));
  return ::CallWindowProcA(g_oldProc, h, m, w, l);
}

class SymbolEntryTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src_.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
    src_.AddSymbol("5347.TWO", "VIS", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 9000);
    ASSERT_TRUE(HalpSetDataSource(&src_));
    // The typed searches run on the program's task pool.
    ASSERT_TRUE(CTaskThreadPool::Get().Start(1, 24, 1024));
  }
  void TearDown() override {
    UserTest::TearDown();
    CTaskThreadPool::Get().Stop();
    HalpFini();
    SetPaintHost(nullptr);
  }
  // A main frame of the configuration, painted once; NULL when it could not be made.
  static CMainFrame* MakeFrame(const char* config) {
    CMainFrameInit init;
    init.frameIndex = 9;
    init.userConfigXml = config;
    HWND h = CreateMiratMainFrame(init);
    if (h == nullptr) return nullptr;
    usertest::Pump();
    return static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  }
  // Types the text into the box and presses Enter there.
  static void Enter(CMainFrame* frame, const char* text) {
    CXTPControlComboBox* combo = frame->GetSymbolCombo();
    ASSERT_NE(combo, nullptr);
    combo->SetEditText(text);
    combo->OnExecute();
    usertest::Pump();
  }
  static std::string Address(CMainFrame* frame) {
    CgoxDoc* doc = frame->GetCurrentDoc();
    return doc ? std::string(doc->GetAddress()) : std::string();
  }
  FrameSchemeHost paint_;
  CHalpTestSource src_;
};

TEST_F(SymbolEntryTest, PageCodesOpenTheirPageAndSymbolsGoToTheActivePane) {
  CMainFrameInit init;
  init.frameIndex = 9;
  init.userConfigXml = kConfig;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  ASSERT_TRUE(frame->HasUserMenus());

  // 12 is the chart page; a four-digit text is never a page code.
  Enter(frame, " 12 ");
  EXPECT_NE(Address(frame).find("TWChart"), std::string::npos) << Address(frame);
  EXPECT_FALSE(frame->TryPageCode("0012"));
  EXPECT_FALSE(frame->TryPageCode("13"));
  EXPECT_FALSE(frame->TryPageCode("1a"));
  ASSERT_NE(frame->GetActivePaneMode(), 4) << "the chart page's pane takes symbols";

  CString symbol;
  const struct {
    const char* text;
    const char* id;  // nullptr: unknown
  } cases[] = {{"2330.tw", "2330.TW"}, {"2317", "2317.TW"}, {"VIS", "5347.TWO"}, {"5347", "5347.TWO"}, {"9999", nullptr}};
  for (const auto& c : cases) {
    EXPECT_EQ(CMainFrame::ResolveSymbol(c.text, symbol), c.id != nullptr) << c.text;
    if (c.id) {
      EXPECT_EQ(std::string(symbol), c.id) << c.text;
    }
  }

  // Enter with a code: the page's view is handed the symbol's id, the page stays.
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetHostedWnd(), nullptr);
  HWND page = view->GetHostedWnd()->GetSafeHwnd();
  g_shown.clear();
  g_oldProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpyProc)));
  const std::string before = Address(frame);
  Enter(frame, "2317");
  EXPECT_EQ(Address(frame), before);
  Enter(frame, "TSMC");
  // Unknown: the search dialog opens; cancelled, nothing goes to the view and the box keeps the text.
  {
    SearchDialogUser user;
    Enter(frame, "9999");
    EXPECT_EQ(user.opened, std::vector<std::string>{"9999"});
  }
  EXPECT_EQ(std::string(frame->GetSymbolCombo()->GetEditText()), "9999");
  EXPECT_EQ(g_shown, (std::vector<std::string>{"2317.TW", "2330.TW"}));
  ::SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_oldProc));

  // On the trade desktop a page code is no page code.
  frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId, 0);
  EXPECT_FALSE(frame->TryPageCode("12"));
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(SymbolEntryTest, TheSearchDialogChoosesASymbolAsIfTyped) {
  CMainFrameInit init;
  init.frameIndex = 9;
  init.userConfigXml = kConfig;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  // The chart page's pane takes symbols.
  Enter(frame, "12");
  ASSERT_NE(frame->GetActivePaneMode(), 4);
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetHostedWnd(), nullptr);
  HWND page = view->GetHostedWnd()->GetSafeHwnd();
  g_shown.clear();
  g_oldProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpyProc)));
  CXTPControlComboBox* combo = frame->GetSymbolCombo();
  ASSERT_NE(combo, nullptr);
  SearchDialogUser user;
  user.answer = "2317";

  // A text nothing knows: the chosen symbol goes to the view.
  Enter(frame, "hon");
  ASSERT_EQ(frame->GetCurrentView(), view);
  ASSERT_EQ(view->GetHostedWnd()->GetSafeHwnd(), page);
  // 5015 searches even a known text.
  user.answer = "5347";
  combo->SetEditText(" 2330 ");
  frame->SendMessage(WM_COMMAND, kCmdSymbolSearch, 0);
  // The drop-down's last row asks for the full search of the text searched for: the page code
  // and the known symbol are passed over.
  CString more;
  more.LoadString(kIdsMoreResults);
  const char* answers[] = {"2330", "2317"};
  for (const char* searched : {"12", "2330"}) {
    user.answer = answers[searched[0] == '1' ? 0 : 1];
    ASSERT_TRUE(frame->StartSymbolSearch(searched));
    combo->ResetContent();
    combo->AddString("2330.TW");
    combo->AddString(more);
    combo->SetCurSel(1);
    combo->SetEditText(more);
    combo->OnExecute();
    usertest::Pump();
    EXPECT_FALSE(frame->IsFullSearchRequested()) << searched;
    EXPECT_EQ(std::string(combo->GetEditText()), searched);
  }
  EXPECT_EQ(user.opened, (std::vector<std::string>{"hon", "2330", "12", "2330"}));
  EXPECT_EQ(g_shown, (std::vector<std::string>{"2317.TW", "5347.TWO", "2330.TW", "2317.TW"}));

  // Cancelled, a requested search is used up and nothing opens.
  user.answer.clear();
  frame->RequestFullSearch();
  EXPECT_FALSE(frame->ProcessSymbolEntry("2330", kCmdSymbolEnter));
  EXPECT_FALSE(frame->IsFullSearchRequested());
  EXPECT_FALSE(frame->SearchSymbol("2330"));
  EXPECT_TRUE(frame->ProcessSymbolEntry("2330", kCmdSymbolEnter));
  EXPECT_EQ(user.opened.size(), 6u);
  EXPECT_EQ(g_shown.back(), "2330.TW");
  ::SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_oldProc));
  frame->DestroyWindow();
  usertest::Pump();
}

TEST_F(SymbolEntryTest, TheSearchDialogListsTheUsersExchangesInTheirOrder) {
  CMainFrame* frame = MakeFrame(kConfig);
  ASSERT_NE(frame, nullptr);
  // "3" is in every symbol's code; OK takes the first row the dialog lists.
  const struct {
    std::vector<UINT> order;
    const char* first;
  } cases[] = {{{2, 1}, "5347.TWO"}, {{1, 2}, "2330.TW"}, {{}, "2330.TW"}};
  for (const auto& c : cases) {
    CUIntArray order;
    for (UINT id : c.order) order.Add(id);
    GetSysParam().SetUserDefExchOrder(order);
    SearchDialogUser user;
    user.answer = "3";
    CString symbol;
    EXPECT_TRUE(frame->RunSymbolSearch("3", symbol)) << c.first;
    EXPECT_EQ(std::string(symbol), c.first);
  }
  GetSysParam().SetUserDefExchOrder(CUIntArray());
  frame->DestroyWindow();
  usertest::Pump();
}

// The symbol pages: type 0 is the tick page, type 1 the chart page of the configuration.
const char kPageConfig[] = R"(<Configuration><TopMenu>
  <Menu ID="0" name="Quotes"><MenuItem Text="Chart" Url="page://[Mirat.RCFILE]\TWChart" Code="12"/></Menu>
</TopMenu><Urls>
  <Item Type="0" Url="page://[Mirat.RCFILE]\TWChart?%s" Desc="Tick"/>
  <Item Type="1" Url="page://[Mirat.RCFILE]\TWQuote?%s" Desc="Chart"/>
</Urls></Configuration>)";

// Answers the question about the user's own page and counts it.
struct AnsweringHost : ICommonHost {
  int answer = IDYES;
  std::vector<UINT> asked;
  int AppMessageBoxId(CWnd*, UINT nId, UINT) override {
    asked.push_back(nId);
    return answer;
  }
};

TEST_F(SymbolEntryTest, SymbolPagesPreferTheUsersPageAndFallBackToTheConfigurationsOnRequest) {
  std::string folder = GetDataRoot() + "/sympage.XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  CSysParam& sp = GetSysParam();
  sp.Load(folder.c_str());
  AnsweringHost host;
  SetCommonHost(&host);
  CMainFrameInit init;
  init.frameIndex = 9;
  init.userConfigXml = kPageConfig;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();

  // The list after the bar never reaches the address; each mode has its own type.
  EXPECT_EQ(std::string(CMainFrame::GetSymbolPageUrl(1, "2330.TW|3,12")), "page://[Mirat.RCFILE]\\TWChart?2330.TW");
  EXPECT_EQ(std::string(CMainFrame::GetSymbolPageUrl(0, "2330.TW")), "page://[Mirat.RCFILE]\\TWQuote?2330.TW");
  EXPECT_FALSE(frame->OpenSymbolPage("", 1, FALSE));
  // The frame's own page is the user's tick page only: none chosen, none given.
  CString own = "kept";
  sp.SetCustomPage1(CString());
  EXPECT_FALSE(frame->GetOwnPageUrl("2330.TW|3,12", &own));
  EXPECT_EQ(std::string(own), "kept");

  const std::string missing = folder + "/Gone.goxp";
  const struct {
    int answer;
    BOOL opened;
    bool kept;  // the user's page setting survives
  } cases[] = {{IDNO, TRUE, true}, {IDYES, TRUE, false}};
  for (const auto& c : cases) {
    sp.SetCustomPage1(missing.c_str());
    EXPECT_NE(std::string(CMainFrame::GetSymbolPageUrl(1, "2317.TW")).find("Gone.goxp?2317.TW"), std::string::npos);
    ASSERT_TRUE(frame->GetOwnPageUrl("2317.TW|3,12", &own));
    EXPECT_EQ(std::string(own).rfind("page://", 0), 0u) << own.GetString();
    EXPECT_NE(std::string(own).find("Gone.goxp?2317.TW"), std::string::npos) << own.GetString();
    EXPECT_EQ(std::string(own).find('|'), std::string::npos) << own.GetString();
    host.answer = c.answer;
    host.asked.clear();
    frame->SendMessage(WM_COMMAND, kCmdFirstDesktop + kTradeDesktopId, 0);
    EXPECT_EQ(frame->OpenSymbolPage("2317.TW", 1, FALSE), c.opened) << c.answer;
    usertest::Pump();
    EXPECT_EQ(host.asked, std::vector<UINT>{47090}) << c.answer;
    EXPECT_EQ(std::string(sp.GetCustomPage1()), c.kept ? missing : std::string()) << c.answer;
    EXPECT_EQ(frame->GetActiveDesktopID(), 0) << "the page opens on a page desktop";
    if (!c.kept) {
      EXPECT_NE(Address(frame).find("TWChart"), std::string::npos) << Address(frame);
      // The cleared setting was written.
      CSysParam stored;
      stored.Load(folder.c_str());
      EXPECT_TRUE(stored.GetCustomPage1().IsEmpty());
    }
  }
  // The configuration's own page opens without a question; the chart page of mode 0 too.
  host.asked.clear();
  EXPECT_TRUE(frame->OpenSymbolPage("2330.TW", 0, FALSE));
  usertest::Pump();
  EXPECT_NE(Address(frame).find("TWQuote"), std::string::npos) << Address(frame);
  EXPECT_TRUE(host.asked.empty());
  frame->DestroyWindow();
  usertest::Pump();
  SetCommonHost(nullptr);
  sp.Load(CString());
}

}  // namespace

namespace {

TEST(TypedCode, KindsFollowTheDotAndTheKeyboardsCommandPrefix) {
  const struct {
    int keyboard;
    const char* text;
    BOOL typed;
    int kind;
  } cases[] = {
      {0, "", FALSE, -1},      {0, ".23", TRUE, 0},    {0, ".2", FALSE, -1},   {0, "*23", TRUE, 1},
      {0, "*2", TRUE, 2},      {0, "*", FALSE, -1},    {0, "/23", FALSE, -1},  {0, "2330", FALSE, -1},
      {1, "*23", FALSE, -1},   {1, "/23", TRUE, 1},    {1, "/2", TRUE, 2},     {1, "/", FALSE, -1},
      {1, ".TSMC", TRUE, 0},
  };
  for (const auto& c : cases) {
    GetSysParam().SetKeyBoardType(c.keyboard);
    int kind = 5;
    EXPECT_EQ(ClassifyTypedCode(c.text, &kind), c.typed) << c.keyboard << " '" << c.text << "'";
    EXPECT_EQ(kind, c.kind) << c.keyboard << " '" << c.text << "'";
  }
  GetSysParam().SetKeyBoardType(0);

  CString code = "x";
  EXPECT_TRUE(CMainFrame::LookupReportQuickCode("98", code));
  EXPECT_EQ(std::string(code), "981");
  EXPECT_TRUE(CMainFrame::LookupReportQuickCode("89", code));
  EXPECT_EQ(std::string(code), "891");
  EXPECT_FALSE(CMainFrame::LookupReportQuickCode("981", code));
  EXPECT_TRUE(code.IsEmpty());
}

// A login that gave the order-routing and report service.
struct ReportAppHost : ICommonHost {
  BOOL HasApp() override { return TRUE; }
  int GetRunMode() override { return mode; }
  int mode = 1;
};

TEST(TypedCode, ReportCodesAreTheServicesOnlyWithIt) {
  EXPECT_FALSE(CMainFrame::IsDrixReportCode(981)) << "no application";
  ReportAppHost host;
  SetCommonHost(&host);
  for (int code : {891, 893, 895, 981, 983, 985}) EXPECT_TRUE(CMainFrame::IsDrixReportCode(code)) << code;
  for (int code : {892, 980, 12}) EXPECT_FALSE(CMainFrame::IsDrixReportCode(code)) << code;
  host.mode = 0;
  EXPECT_FALSE(CMainFrame::IsDrixReportCode(891));
  SetCommonHost(nullptr);
}

}  // namespace

TEST_F(SymbolEntryTest, QuickCodesChooseDesktopsAndPaneModesAndTypedSymbolsOpenInTheView) {
  CMainFrameInit init;
  init.frameIndex = 11;
  init.userConfigXml = kConfig;
  HWND h = CreateMiratMainFrame(init);
  ASSERT_NE(h, nullptr);
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(h));
  usertest::Pump();
  Enter(frame, "12");  // the chart page, whose pane takes symbols
  ASSERT_EQ(frame->GetActiveDesktopID(), 0);

  // "*2" is desktop 1, "*1" desktop 0; a quick code the frame lacks is looked up as a symbol.
  Enter(frame, "*2");
  EXPECT_EQ(frame->GetActiveDesktopID(), 1);
  Enter(frame, "*1");
  EXPECT_EQ(frame->GetActiveDesktopID(), 0);
  {
    SearchDialogUser user;
    Enter(frame, "*9");
    EXPECT_EQ(user.opened, std::vector<std::string>{"*9"});
    EXPECT_EQ(frame->GetActiveDesktopID(), 0);
  }

  // With the slash keyboard the star is no prefix, and the frame's codes are star codes only:
  // both texts are looked up as symbols.
  GetSysParam().SetKeyBoardType(1);
  frame->ReloadQuickCodes();
  {
    SearchDialogUser user;
    Enter(frame, "*2");
    Enter(frame, "/2");
    EXPECT_EQ(user.opened, (std::vector<std::string>{"*2", "/2"}));
  }
  EXPECT_EQ(frame->GetActiveDesktopID(), 0);
  GetSysParam().SetKeyBoardType(0);
  frame->ReloadQuickCodes();

  // Dot codes: a letter after the dot names the symbol without the dot; a digit keeps the dot.
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(view, nullptr);
  HWND page = view->GetHostedWnd()->GetSafeHwnd();
  g_shown.clear();
  g_oldProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SpyProc)));
  EXPECT_TRUE(frame->RunTypedCode(".TSMC", 0, kCmdSymbolEnter));
  {
    SearchDialogUser user;
    EXPECT_FALSE(frame->RunTypedCode(".2330", 0, kCmdSymbolEnter));
    EXPECT_EQ(user.opened, std::vector<std::string>{".2330"});
  }
  EXPECT_FALSE(frame->RunTypedCode(".", 0, kCmdSymbolEnter));
  EXPECT_TRUE(frame->RunTypedCode("*", -1, kCmdSymbolEnter)) << "taken without action";
  ::SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_oldProc));
  EXPECT_EQ(g_shown, std::vector<std::string>{"2330.TW"});

  // A longer code goes to the page view first: the system chart page keeps its panes (the code
  // is then looked up as a symbol); on the user's own page "*22" switches the active cell to mode 2.
  {
    SearchDialogUser user;
    Enter(frame, "*22");
    EXPECT_EQ(user.opened, std::vector<std::string>{"*22"});
  }
  ASSERT_NE(frame->OpenUrlInDocument(BuildBlankPageUrl(), 0), nullptr);
  view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(view, nullptr);
  auto* host = dynamic_cast<CPageHostWnd*>(view->GetHostedWnd());
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->GetPageView(), nullptr);
  CPaneFrame* cell = host->GetPageView()->GetActivePaneFrame();
  ASSERT_NE(cell, nullptr);
  {
    SearchDialogUser user;
    Enter(frame, "*22");
    EXPECT_TRUE(user.opened.empty());
  }
  EXPECT_EQ(cell->GetActiveModeSet()->GetMode(), 2);
  frame->DestroyWindow();
  usertest::Pump();
}

namespace {

// A view that takes no symbol (0x601 answers -1).
WNDPROC g_refusingOld = nullptr;
LRESULT CALLBACK RefusingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_GOX_SETSYMBOL) return -1;
  return ::CallWindowProcA(g_refusingOld, h, m, w, l);
}

}  // namespace

// A symbol the current view refuses follows the system parameters' rule: a beep, the symbol's
// page of mode 1 or of mode 0 (also for the link form), or nothing for a value no rule has.
TEST_F(SymbolEntryTest, ASymbolTheViewRefusesFollowsTheSystemParametersRule) {
  CMainFrame* frame = MakeFrame(kPageConfig);
  ASSERT_NE(frame, nullptr);
  CSysParam& sp = GetSysParam();
  const struct {
    int rule;
    BOOL link;
    BOOL result;
    const char* page;  // the page then shown; nullptr: the page stays
  } cases[] = {
      {1, FALSE, TRUE, "TWChart"}, {2, FALSE, TRUE, "TWQuote"}, {1, TRUE, TRUE, "TWChart"},
      {2, TRUE, TRUE, "TWQuote"},  {0, FALSE, FALSE, nullptr},  {3, FALSE, FALSE, nullptr},
  };
  for (const auto& c : cases) {
    const char* symbol = c.link ? "2330.TW" : "2317.TW";
    CView* view = frame->GetCurrentView();
    ASSERT_NE(view, nullptr);
    const HWND hView = view->GetSafeHwnd();
    g_refusingOld = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hView, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RefusingProc)));
    sp.SetInvalidIDType(c.rule);
    const std::string before = Address(frame);
    EXPECT_EQ(frame->OpenSymbolInView(symbol, c.link), c.result) << c.rule << " " << c.link;
    usertest::Pump();
    if (::IsWindow(hView)) ::SetWindowLongPtrA(hView, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_refusingOld));
    if (c.page == nullptr) {
      EXPECT_EQ(Address(frame), before) << c.rule;
    } else {
      EXPECT_NE(Address(frame).find(c.page), std::string::npos) << c.rule << " " << c.link << ": " << Address(frame);
    }
  }
  sp.SetInvalidIDType(1);
  frame->DestroyWindow();
  usertest::Pump();
}

// A symbol page takes the active pane's list along when the list holds the symbol: anywhere in a
// plain list's symbol text (case ignored, also inside another symbol), never for a special group.
TEST(SymbolPageList, TheActivePanesListGoesAlongWhenItHoldsTheSymbol) {
  CListID plain(1, "L7");
  plain.SetNameAndList("Mine", "2330.TW,12317.TW");
  CListID special(3, "S1");
  special.SetNameAndList("Special", "2330.TW");
  const struct {
    const CListID* list;
    const char* symbol;
    const char* want;
  } cases[] = {
      {&plain, "2330.tw", "2330.tw|1,L7"}, {&plain, "2317.TW", "2317.TW|1,L7"}, {&plain, "5347.TWO", "5347.TWO"},
      {&special, "2330.TW", "2330.TW"},    {nullptr, "2330.TW", "2330.TW"},     {&plain, "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(CMainFrame::AttachPaneList(c.symbol, c.list, nullptr)), c.want) << c.symbol;
  // A group without its manager holds nothing.
  CListID group(2, "1,24");
  EXPECT_EQ(std::string(CMainFrame::AttachPaneList("2330.TW", &group, nullptr)), "2330.TW");
}

// A group holds exactly its members: a symbol that only contains a member's text is not one.
TEST_F(SymbolEntryTest, AGroupListHoldsItsMembersOnly) {
  src_.SetGroups({{1, "24", "Semi", {0, 2}}});
  HalpFini();
  ASSERT_TRUE(HalpSetDataSource(&src_));
  const std::string dir = gox::test::MakeTempDir("grouplist");
  CGoxSymbolListMgr lists;
  ASSERT_TRUE(lists.Init(dir.c_str()));
  CListID group(2, "1,24");
  const struct {
    const char* symbol;
    const char* want;
  } cases[] = {{"2330.tw", "2330.tw|2,1,24"}, {"5347.TWO", "5347.TWO|2,1,24"}, {"2317.TW", "2317.TW"}, {"347.TWO", "347.TWO"}};
  for (const auto& c : cases)
    EXPECT_EQ(std::string(CMainFrame::AttachPaneList(c.symbol, &group, &lists)), c.want) << c.symbol;
  std::filesystem::remove_all(dir);
}
