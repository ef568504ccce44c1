// The typed-code search: "2330" and the name's first characters both find 2330.TW; matches sort
// by where the key stands; results come back to the frame from the worker, and one for a text
// the user typed past leaves the combo as it is.
#include "miratholm/frame/SymbolSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <thread>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/common/text/RecentSymbols.h"
#include "miratholm/docview/CPageHostWnd.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/GoxToolBar.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "platform/user/backend.h"
#include "platform/user/monitor.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/mfc_testutil.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"
#include "miratholm/tick/hk/CTaskThreadPool.h"
#include "platform/xtp/CXTPPaintManager.h"

#include <strings.h>

namespace {

class SymbolSearchTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    src_.AddSymbol("2330.TW", "台積電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
    src_.AddSymbol("2317.TW", "鴻海", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
    src_.AddSymbol("5347.TWO", "世界", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 9000);
    src_.AddSymbol("2303.TW", "聯電", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 5000);
    src_.AddSymbol("23300.TW", "台積購", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100);
    ASSERT_TRUE(HalpSetDataSource(&src_));
    // The searches run on the program's task pool, started as the program starts it.
    ASSERT_TRUE(CTaskThreadPool::Get().Start(1, 24, 1024));
  }
  void TearDown() override {
    UserTest::TearDown();
    // A search still running finishes before the quote library goes.
    CTaskThreadPool::Get().Stop();
    HalpFini();
    SetPaintHost(nullptr);
  }
  FrameSchemeHost paint_;
  CHalpTestSource src_;
};

// The symbols the page's window is handed (0x601).
WNDPROC g_pageProc = nullptr;
std::vector<std::string> g_picked;
LRESULT CALLBACK PickSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_GOX_SETSYMBOL && w != 0) g_picked.emplace_back(reinterpret_cast<const char*>(w));
  return ::CallWindowProcA(g_pageProc, h, m, w, l);
}

// A key press and release; ch: the character it types (0: none).
void Press(UINT vk, char ch = 0) {
  UserInjectKey(vk, TRUE, ch ? &ch : nullptr, ch ? 1 : 0);
  UserInjectKey(vk, FALSE, nullptr, 0);
  usertest::Pump();
}

// Types the text as the keyboard (digits) or an input method (double-byte characters) would.
void Type(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x81 && i + 1 < text.size()) {
      UserInjectChar(text.data() + i, 2);
      ++i;
      usertest::Pump();
    } else {
      Press(std::toupper(c), text[i]);
    }
  }
}

// The texts whose search results reached the symbol box's edit, however its messages were run.
WNDPROC g_editProc = nullptr;
std::vector<std::string> g_answered;
LRESULT CALLBACK AnswerSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kMsgSymbolSearchDone && w != 0) g_answered.push_back(reinterpret_cast<CSymbolSearchResult*>(w)->text);
  return ::CallWindowProcA(g_editProc, h, m, w, l);
}
bool Answered(const std::string& text) {
  for (const std::string& t : g_answered)
    if (strcasecmp(t.c_str(), text.c_str()) == 0) return true;
  return false;
}

// Runs the frame's messages until the combo shows the results of the text (the search timer
// and the worker answer as messages); FALSE when they never come. A list still showing an
// earlier text's rows is not enough: that text's answer may still be on its way and would
// refill the list under the keys that follow.
// Runs the thread's messages (the search timer, the worker's answers) until done() holds or sixty
// seconds have passed; done() then.
bool RunMessagesUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  MSG msg;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return done();
}

bool WaitForResults(CMainFrame* frame, CXTPControlComboBox* combo, const std::string& text) {
  if (!RunMessagesUntil([&] {
        return frame->GetLastSearchedText() == text && combo->GetCount() > 0 && (g_editProc == nullptr || Answered(text));
      }))
    return false;
  usertest::Pump();
  return true;
}

TEST_F(SymbolSearchTest, CodeAndNameBothFindTheSymbol) {
  const struct {
    std::string text;
    std::vector<std::string> ids;
  } cases[] = {
      // Equal key positions: by match text, "23300TW..." before "2330TW...".
      {"2330", {"23300.TW", "2330.TW"}},
      {ACP("台積"), {"2330.TW", "23300.TW"}},
      {"2330.tw", {"2330.TW"}},
      {"23", {"2303.TW", "2317.TW", "23300.TW", "2330.TW"}},
      {"9999", {}},
      {"", {}},
      {".", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CSymbolSearcher::Search(c.text), c.ids) << c.text;
  EXPECT_EQ(CSymbolSearcher::Search("23", 2).size(), 2u);
}

TEST_F(SymbolSearchTest, AnExchangeOrderSearchesItsExchangesInTurn) {
  HalpFini();
  src_.AddSymbol("2345.TWO", "智邦", QUOTE_EXCH_OTC, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 30000);
  ASSERT_TRUE(HalpSetDataSource(&src_));
  const struct {
    std::vector<int> order;
    int limit;
    std::vector<std::string> ids;
  } cases[] = {
      {{QUOTE_EXCH_OTC, QUOTE_EXCH_TSE}, 51, {"2345.TWO", "2303.TW", "2317.TW", "23300.TW", "2330.TW"}},
      {{QUOTE_EXCH_TSE, QUOTE_EXCH_OTC}, 51, {"2303.TW", "2317.TW", "23300.TW", "2330.TW", "2345.TWO"}},
      {{QUOTE_EXCH_OTC}, 51, {"2345.TWO"}},
      // A limit takes each exchange's first matches in table order, then sorts them.
      {{QUOTE_EXCH_TSE, QUOTE_EXCH_OTC}, 2, {"2317.TW", "2330.TW"}},
      {{QUOTE_EXCH_OTC, QUOTE_EXCH_TSE}, 2, {"2345.TWO", "2317.TW", "2330.TW"}},
      {{}, 51, {"2303.TW", "2317.TW", "23300.TW", "2330.TW", "2345.TWO"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CSymbolSearcher::Search("23", c.limit, c.order), c.ids) << c.order.size() << "/" << c.limit;
  // A code with the suffix of a known symbol finds that symbol, whichever exchanges the order
  // holds; an unknown one is searched across the exchanges with the whole text.
  EXPECT_EQ(CSymbolSearcher::Search("2345.two", 51, {QUOTE_EXCH_TSE}), std::vector<std::string>{"2345.TWO"});
  EXPECT_EQ(CSymbolSearcher::Search("2345.tw", 51, {QUOTE_EXCH_OTC}), std::vector<std::string>{"2345.TWO"});

  // The user's own order comes first (the login here names no exchanges).
  CUIntArray mine;
  mine.Add(QUOTE_EXCH_OTC);
  mine.Add(QUOTE_EXCH_TSE);
  GetSysParam().SetUserDefExch(mine);
  EXPECT_EQ(CMainFrame::BuildExchangeOrder(), (std::vector<int>{QUOTE_EXCH_OTC, QUOTE_EXCH_TSE}));
  GetSysParam().SetUserDefExch(CUIntArray());
  EXPECT_TRUE(CMainFrame::BuildExchangeOrder().empty());
}

TEST(SymbolSearchSort, KeyPositionFirstThenMatchText) {
  SymbolInfo recs[4] = {};
  const char* ids[] = {"1234.TW", "3412.TW", "2412.TW", "9999.TW"};
  for (int i = 0; i < 4; ++i) std::snprintf(recs[i].szSymbol, sizeof recs[i].szSymbol, "%s", ids[i]);
  std::snprintf(recs[3].szName, sizeof recs[3].szName, "x12");
  EXPECT_EQ(CSymbolSearcher::FilterAndSort(recs, 4, "12"),
            (std::vector<std::string>{"1234.TW", "2412.TW", "3412.TW", "9999.TW"}));
  EXPECT_EQ(CSymbolSearcher::FilterAndSort(recs, 4, "4.12"), (std::vector<std::string>{"2412.TW", "3412.TW"}));
  EXPECT_TRUE(CSymbolSearcher::FilterAndSort(nullptr, 4, "12").empty());
  EXPECT_EQ(CSymbolSearcher::FilterKey("23.tw"), "23TW");
}

TEST_F(SymbolSearchTest, FrameFillsTheComboFromTheWorkerAndDropsStaleResults) {
  GetRecentSymbols()->Clear();
  CMainFrameInit init;
  CMainFrame* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(frame, nullptr);
  CXTPControlComboBox* combo = frame->GetSymbolCombo();
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(frame->StartSymbolSearch(ACP("台積")));
  // The result comes back as a posted message.
  RunMessagesUntil([combo] { return combo->GetCount() != 0; });
  ASSERT_EQ(combo->GetCount(), 2);
  EXPECT_EQ(std::string(combo->GetLBText(0)), "2330.TW");

  // A result for an earlier text changes nothing.
  frame->StartSymbolSearch("2317");
  auto* stale = new CSymbolSearchResult{"2330", {"2330.TW"}};
  HWND edit = combo->GetEditWindow();
  ASSERT_NE(edit, nullptr);
  ::SendMessageA(edit, kMsgSymbolSearchDone, reinterpret_cast<WPARAM>(stale), 0);
  EXPECT_EQ(combo->GetCount(), 0) << "the list holds the recent symbols for the new text (none)";
  RunMessagesUntil([combo] { return combo->GetCount() != 0; });
  ASSERT_EQ(combo->GetCount(), 1);
  EXPECT_EQ(std::string(combo->GetLBText(0)), "2317.TW");
  EXPECT_EQ(::SendMessageA(edit, kMsgSymbolSearchDone, 0, 0), 0);
  // A search that finds nothing leaves the recent symbols shown when it started.
  ASSERT_TRUE(frame->StartSymbolSearch("9999"));
  ::SendMessageA(edit, kMsgSymbolSearchDone, reinterpret_cast<WPARAM>(new CSymbolSearchResult{"9999", {}}), 0);
  EXPECT_EQ(combo->GetCount(), 0);
  // The searches are the task pool's: with the pool stopped none starts.
  CTaskThreadPool::Get().Stop();
  EXPECT_FALSE(frame->StartSymbolSearch("2303"));
  frame->DestroyWindow();
}

// Once a searcher is gone no result of its searches arrives any more: its owner, draining its
// queue then, frees every result, whether the search was still queued or already running.
TEST_F(SymbolSearchTest, NoResultArrivesAfterItsSearcherIsGone) {
  HWND owner = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  const auto drain = [owner] {
    int n = 0;
    MSG msg;
    while (::PeekMessageA(&msg, owner, kMsgSymbolSearchDone, kMsgSymbolSearchDone, PM_REMOVE)) {
      delete reinterpret_cast<CSymbolSearchResult*>(msg.wParam);
      ++n;
    }
    return n;
  };
  for (int round = 0; round < 40; ++round) {
    auto searcher = std::make_unique<CSymbolSearcher>();
    for (const char* text : {"23", "2330", ACP("台積")}) ASSERT_TRUE(searcher->StartSearch(owner, text));
    searcher.reset();
    drain();
    // Every task the pool still holds ends here.
    CTaskThreadPool::Get().Stop();
    EXPECT_EQ(drain(), 0) << "round " << round;
    ASSERT_TRUE(CTaskThreadPool::Get().Start(1, 24, 1024));
  }
  ::DestroyWindow(owner);
}

TEST(SymbolSearchSort, RecentSymbolsForATextAreThoseWhoseMatchTextHoldsTheKey) {
  const std::vector<std::pair<std::string, std::string>> history = {
      {"2330.TW", ACP("台積電")}, {"", ""}, {"2317.TW", ACP("鴻海")}, {"23300.TW", ACP("台積購")}};
  const struct {
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"", {"2330.TW", "2317.TW", "23300.TW"}},  // every one, as they came
      {"2330", {"2330.TW", "23300.TW"}},
      {ACP("台積"), {"2330.TW", "23300.TW"}},     // by the name
      {"2330.tw", {"2330.TW"}},                  // the key has no dot and no case
      {"tw", {"2330.TW", "2317.TW", "23300.TW"}},
      {"9999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CSymbolSearcher::FilterHistory(history, c.text), c.rows) << c.text;
}

// The symbol box offers the recent symbols for the typed text at once; the search's results
// follow them below a "-" row, which chooses nothing.
TEST_F(SymbolSearchTest, RecentSymbolsHeadTheListAboveASeparatorAndTheResults) {
  CRecentSymbols* recent = GetRecentSymbols();
  recent->Clear();
  recent->Add("2317.TW");
  recent->Add("2330.TW");
  CMainFrameInit init;
  CMainFrame* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(frame, nullptr);
  CXTPControlComboBox* combo = frame->GetSymbolCombo();
  ASSERT_NE(combo, nullptr);
  const auto rows = [combo] {
    std::vector<std::string> v;
    for (int i = 0; i < combo->GetCount(); ++i) v.push_back(combo->GetLBText(i).GetString());
    return v;
  };
  // The results come back as a posted message: wait for the list to change.
  const auto waitForChange = [&rows] {
    const std::vector<std::string> before = rows();
    RunMessagesUntil([&] { return rows() != before; });
  };
  combo->SetEditText("2330");
  ASSERT_TRUE(frame->StartSymbolSearch("2330"));
  EXPECT_EQ(rows(), (std::vector<std::string>{"2330.TW"}));
  waitForChange();
  EXPECT_EQ(rows(), (std::vector<std::string>{"2330.TW", "-", "23300.TW", "2330.TW"}));
  EXPECT_EQ(std::string(combo->GetEditText()), "2330");
  combo->SetCurSel(1);
  combo->SetEditText("-");
  combo->OnExecute();
  EXPECT_EQ(std::string(combo->GetEditText()), "2330");
  EXPECT_FALSE(frame->IsFullSearchRequested());
  // No recent symbol for the text: the search starts from an empty list (never rows of the
  // earlier text), and the results come alone.
  combo->SetEditText("5347");
  ASSERT_TRUE(frame->StartSymbolSearch("5347"));
  EXPECT_TRUE(rows().empty());
  waitForChange();
  EXPECT_EQ(rows(), (std::vector<std::string>{"5347.TWO"}));
  // A text nothing matches: the earlier text's rows go as its search starts.
  combo->SetEditText("5347X");
  ASSERT_TRUE(frame->StartSymbolSearch("5347X"));
  EXPECT_TRUE(rows().empty());
  frame->DestroyWindow();
  recent->Clear();
}

// A main frame whose delivered menus hold the chart page (code 12); null when it fails.
CMainFrame* MakeChartFrame(int index) {
  CMainFrameInit init;
  init.frameIndex = index;
  init.userConfigXml = R"(<Configuration><TopMenu>
    <Menu ID="0" name="Quotes"><MenuItem Text="Chart" Url="page://[Mirat.RCFILE]\TWChart" Code="12"/></Menu>
  </TopMenu></Configuration>)";
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  usertest::Pump();
  return frame;
}

// The user types into the main frame's box: the list drops down and fills with the matches while
// the text and its caret stay as typed; Enter takes the typed code, Down then Enter a listed row.
TEST_F(SymbolSearchTest, TypingIntoTheFramesBoxListsTheMatchesAndPicksOne) {
  CMainFrame* frame = MakeChartFrame(12);
  ASSERT_NE(frame, nullptr);
  CXTPControlComboBox* combo = frame->GetSymbolCombo();
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->GetDropDownListStyle());
  HWND edit = combo->GetEditWindow();
  ASSERT_NE(edit, nullptr);
  // The chart page's view takes the picked symbols.
  combo->SetEditText("12");
  combo->OnExecute();
  usertest::Pump();
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetHostedWnd(), nullptr);
  HWND page = view->GetHostedWnd()->GetSafeHwnd();
  g_picked.clear();
  g_pageProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PickSpy)));
  g_answered.clear();
  g_editProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnswerSpy)));

  const struct {
    std::string first, rest;  // typed, then typed again once the first part's results are shown
    std::vector<std::string> rows;
    std::vector<UINT> keys;  // what picks the symbol
  } cases[] = {
      {"233", "0", {"23300.TW", "2330.TW"}, {VK_RETURN}},
      // The symbol picked before is a recent one, but without a stock manager no name of it matches.
      {ACP("台"), ACP("積"), {"2330.TW", "23300.TW"}, {VK_DOWN, VK_RETURN}},
  };
  GetRecentSymbols()->Clear();
  for (const auto& c : cases) {
    const std::string text = c.first + c.rest;
    ::SetFocus(edit);
    combo->SetEditText("");
    usertest::Pump();
    Type(c.first);
    EXPECT_TRUE(combo->GetDroppedState()) << text << ": typing drops the list";
    ASSERT_TRUE(WaitForResults(frame, combo, c.first)) << text;
    Type(c.rest);
    EXPECT_EQ(std::string(combo->GetEditText()), text);
    const DWORD sel = static_cast<DWORD>(::SendMessageA(edit, EM_GETSEL, 0, 0));
    EXPECT_EQ(LOWORD(sel), text.size()) << text << ": the caret stays at the end";
    ASSERT_TRUE(WaitForResults(frame, combo, text)) << text;
    EXPECT_EQ(std::string(combo->GetEditText()), text);
    ASSERT_TRUE(combo->GetDroppedState()) << text;
    std::vector<std::string> rows;
    for (int i = 0; i < combo->GetCount(); ++i) rows.emplace_back(combo->GetLBText(i).GetString());
    EXPECT_EQ(rows, c.rows) << text;
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0' && c.keys.size() > 1) {
      EXPECT_TRUE(DisplayScreenshot(frame->m_hWnd, (std::string(keep) + "/symbol_combo_list.png").c_str()));
    }
    g_picked.clear();
    for (UINT vk : c.keys) {
      if (vk == VK_RETURN && combo->GetCurSel() >= 0) {
        // The row moved to is no text to search: the list keeps its rows and the selection.
        ::SendMessageA(edit, WM_TIMER, CLuskSymbolComboEdit::kSearchTimer, 0);
        usertest::Pump();
        EXPECT_EQ(frame->GetLastSearchedText(), text);
        EXPECT_EQ(combo->GetCurSel(), 0) << text;
        EXPECT_EQ(std::string(combo->GetEditText()), "2330.TW");
      }
      Press(vk);
    }
    EXPECT_EQ(g_picked, std::vector<std::string>{"2330.TW"}) << text;
    EXPECT_FALSE(combo->GetDroppedState()) << text;
  }
  ::SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pageProc));
  ::SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_editProc));
  g_editProc = nullptr;
  frame->DestroyWindow();
  usertest::Pump();
  GetRecentSymbols()->Clear();
}

// The floating symbol-entry bar carries the symbol entry group: typing into its box searches that
// box's text, Enter opens the symbol in the current page, and the bar hides once the box loses
// the focus. The web bar is named as a bar, not with the box's prompt.
TEST_F(SymbolSearchTest, TypingIntoTheFloatingBarsBoxOpensTheSymbol) {
  CMainFrame* frame = MakeChartFrame(13);
  ASSERT_NE(frame, nullptr);
  CXTPControlComboBox* main = frame->GetSymbolCombo();
  ASSERT_NE(main, nullptr);
  main->SetEditText("12");
  main->OnExecute();
  usertest::Pump();
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetHostedWnd(), nullptr);
  main->SetEditText("");
  const std::string web = frame->GetToolBarSlot(10)->GetTitle().GetString();
  EXPECT_TRUE(web == "Web" || web == ACP("網頁")) << web;

  auto* floating = dynamic_cast<CGoxToolBar*>(frame->GetToolBarSlot(5));
  ASSERT_NE(floating, nullptr);
  ASSERT_TRUE(floating->IsGroupBuilt(CGoxToolBar::kGroupSymbolEntry));
  for (UINT id : {5014u, 5015u, 5016u, 5017u}) {
    int n = 0;
    for (int i = 0; i < floating->GetControlCount(); ++i) n += floating->GetControl(i)->GetID() == static_cast<int>(id);
    EXPECT_EQ(n, 1) << id;
  }
  floating->SetVisible(TRUE);
  frame->RecalcLayout();
  usertest::Pump();
  CSymbolComboBox* combo = floating->GetSymbolCombo();
  ASSERT_NE(combo, nullptr);
  ASSERT_NE(combo->GetEditWindow(), nullptr);
  HWND page = view->GetHostedWnd()->GetSafeHwnd();
  g_picked.clear();
  g_pageProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PickSpy)));
  GetRecentSymbols()->Clear();
  ::SetFocus(combo->GetEditWindow());
  usertest::Pump();
  EXPECT_EQ(frame->GetSymbolCombo(), combo) << "the box with the focus is the frame's symbol box";
  Type("2330");
  ASSERT_TRUE(WaitForResults(frame, combo, "2330"));
  EXPECT_EQ(main->GetCount(), 0) << "the results go to the box typed into";
  Press(VK_RETURN);
  EXPECT_EQ(g_picked, std::vector<std::string>{"2330.TW"});
  EXPECT_EQ(std::string(main->GetEditText()), "");
  ::SetFocus(frame->m_hWnd);
  usertest::Pump();
  EXPECT_FALSE(floating->IsVisible()) << "leaving the box hides the floating bar";
  EXPECT_EQ(frame->GetSymbolCombo(), main) << "a hidden bar's box is no longer the one worked in";
  ::SetWindowLongPtrA(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pageProc));
  frame->DestroyWindow();
  usertest::Pump();
  GetRecentSymbols()->Clear();
}

TEST(SymbolSearchRows, FiftyResultsThenAMoreRow) {
  std::vector<std::string> ids;
  for (int i = 0; i < 60; ++i) ids.push_back(std::to_string(1000 + i) + ".TW");
  std::vector<std::string> rows = CMainFrame::ResultRows(ids);
  ASSERT_EQ(rows.size(), 51u);
  EXPECT_EQ(rows[49], "1049.TW");
  EXPECT_EQ(rows[50], ">");
  ids.resize(50);
  EXPECT_EQ(CMainFrame::ResultRows(ids).size(), 50u);
}

// The toolbars' box is the searching combo: results follow the recent symbols after a "-" row
// (none without recent ones), at most 50 and then the more-results row. The plain combo offers
// the recent symbols the text matches, in their order.
TEST_F(SymbolSearchTest, TheToolbarsBoxIsTheSearchingComboAndThePlainOneListsTheRecentSymbols) {
  GetRecentSymbols()->Clear();
  CMainFrameInit init;
  CMainFrame* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(frame, nullptr);
  auto* combo = dynamic_cast<CLuskSymbolComboBox*>(frame->GetSymbolCombo());
  ASSERT_NE(combo, nullptr);
  std::vector<std::string> ids;
  for (int i = 0; i < 60; ++i) ids.push_back(std::to_string(1000 + i) + ".TW");
  CString more;
  more.LoadString(60560);
  const auto rows = [combo] {
    std::vector<std::string> v;
    for (int i = 0; i < combo->GetCount(); ++i) v.emplace_back(combo->GetLBText(i).GetString());
    return v;
  };
  combo->ShowResults("1", ids);
  std::vector<std::string> shown = rows();
  ASSERT_EQ(shown.size(), 51u);
  EXPECT_EQ(shown[0], "1000.TW") << "no line without recent symbols";
  EXPECT_EQ(shown[50], std::string(more.GetString()));

  GetRecentSymbols()->Add("2330.TW");
  GetRecentSymbols()->Add("2317.TW");
  combo->ShowResults("233", {"2330.TW", "23300.TW"});
  EXPECT_EQ(rows(), (std::vector<std::string>{"2330.TW", "-", "2330.TW", "23300.TW"}));

  CSymbolComboBox plain;
  const struct {
    const char* text;
    std::vector<std::string> rows;
  } cases[] = {{"", {"2317.TW", "2330.TW"}}, {"2330.tw", {"2330.TW"}}, {"99", {}}};
  for (const auto& c : cases) {
    plain.FillFromHistory(c.text);
    std::vector<std::string> got;
    for (int i = 0; i < plain.GetCount(); ++i) got.emplace_back(plain.GetLBText(i).GetString());
    EXPECT_EQ(got, c.rows) << c.text;
  }
  frame->DestroyWindow();
  usertest::Pump();
  GetRecentSymbols()->Clear();
}


// The rows the frame's symbol list was last painted with: selected or not, per row.
WNDPROC g_drawProc = nullptr;
HWND g_drawList = nullptr;
std::map<int, bool> g_painted;
// A result held back from the frame (0: none) while the user goes on.
bool g_holdAnswers = false;
std::vector<WPARAM> g_held;
LRESULT CALLBACK DrawSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_DRAWITEM && l != 0) {
    const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
    if (dis->hwndItem == g_drawList) g_painted[static_cast<int>(dis->itemID)] = (dis->itemState & ODS_SELECTED) != 0;
  }
  return ::CallWindowProcA(g_drawProc, h, m, w, l);
}
LRESULT CALLBACK HoldingAnswerSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kMsgSymbolSearchDone && w != 0) {
    g_answered.push_back(reinterpret_cast<CSymbolSearchResult*>(w)->text);
    if (g_holdAnswers) {
      g_held.push_back(w);
      return 1;
    }
  }
  return ::CallWindowProcA(g_editProc, h, m, w, l);
}

// The list as the user sees it: which rows are painted selected.
std::vector<int> PaintedSelected(CXTPControlComboBoxList* list) {
  g_painted.clear();
  list->Invalidate(FALSE);
  list->UpdateWindow();
  std::vector<int> rows;
  for (const auto& [row, selected] : g_painted)
    if (selected) rows.push_back(row);
  return rows;
}

// A row the user moved to with Down stays chosen, and painted so, when the answer of a search
// that was under way arrives and refills the list; the keys step over the "-" row; Escape and
// F8 close the list and give the keys back to the frame.
TEST_F(SymbolSearchTest, RowsChosenByKeyStayChosenAndPaintedWhileResultsArrive) {
  CRecentSymbols* recent = GetRecentSymbols();
  recent->Clear();
  recent->Add("2317.TW");
  recent->Add("2330.TW");
  CMainFrameInit init;
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CXTPControlComboBox* combo = frame->GetSymbolCombo();
  ASSERT_NE(combo, nullptr);
  HWND edit = combo->GetEditWindow();
  ASSERT_NE(edit, nullptr);
  g_answered.clear();
  g_drawProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DrawSpy)));
  g_editProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HoldingAnswerSpy)));
  ::SetFocus(edit);
  usertest::Pump();
  // The rows once the answer for a text is in (the recent symbols show before it).
  const auto waitForAnswer = [](const std::string& text) {
    RunMessagesUntil([&text] { return Answered(text); });
    usertest::Pump();
    return Answered(text);
  };
  Type("23");
  ::SendMessageA(edit, WM_TIMER, CLuskSymbolComboEdit::kSearchTimer, 0);
  ASSERT_TRUE(waitForAnswer("23"));
  ASSERT_TRUE(combo->GetDroppedState());
  CXTPControlComboBoxList* list = combo->GetListBox();
  g_drawList = list->GetSafeHwnd();
  const auto rowText = [combo](int row) { return std::string(combo->GetLBText(row)); };
  const auto rows = [combo] {
    std::vector<std::string> v;
    for (int i = 0; i < combo->GetCount(); ++i) v.emplace_back(combo->GetLBText(i).GetString());
    return v;
  };
  ASSERT_EQ(rowText(2), "-") << "two recent symbols, the line, then the results";

  // The search of the text typed on is under way when the user moves down the list.
  Type("3");
  g_holdAnswers = true;
  ::SendMessageA(edit, WM_TIMER, CLuskSymbolComboEdit::kSearchTimer, 0);
  ASSERT_EQ(frame->GetLastSearchedText(), "233");
  RunMessagesUntil([] { return !g_held.empty(); });
  ASSERT_EQ(g_held.size(), 1u);
  Press(VK_DOWN);
  ASSERT_EQ(combo->GetCurSel(), 0);
  const std::string chosen = rowText(0);
  EXPECT_EQ(std::string(combo->GetEditText()), chosen);
  g_holdAnswers = false;
  for (WPARAM w : g_held) ::SendMessageA(edit, kMsgSymbolSearchDone, w, 0);
  g_held.clear();
  usertest::Pump();
  ASSERT_TRUE(combo->GetDroppedState());
  const int row = combo->FindStringExact(-1, chosen.c_str());
  ASSERT_GE(row, 0);
  EXPECT_EQ(combo->GetCurSel(), row) << "the refilled list keeps the chosen row";
  EXPECT_EQ(list->GetCurSel(), row);
  EXPECT_EQ(PaintedSelected(list), std::vector<int>{row});
  EXPECT_EQ(std::string(combo->GetEditText()), chosen);

  // Down and Up never stop on the line between the recent symbol and the results.
  ASSERT_EQ(rows(), (std::vector<std::string>{"2330.TW", "-", "23300.TW", "2330.TW"}));
  const struct {
    UINT vk;
    int row;
  } steps[] = {{VK_DOWN, 2}, {VK_UP, 0}, {VK_DOWN, 2}, {VK_DOWN, 3}, {VK_UP, 2}};
  combo->SetCurSel(0);
  list->SetCurSel(0);
  for (const auto& s : steps) {
    Press(s.vk);
    EXPECT_EQ(combo->GetCurSel(), s.row) << s.vk;
    EXPECT_EQ(PaintedSelected(list), std::vector<int>{s.row}) << s.vk;
  }

  // Escape: the text the box had when it took the focus, the list closed, the keys to the frame.
  ASSERT_TRUE(combo->GetDroppedState());
  ASSERT_EQ(::GetFocus(), edit);
  Press(VK_ESCAPE);
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_EQ(std::string(combo->GetEditText()), "");
  EXPECT_NE(::GetFocus(), edit);
  // F8 closes the list and leaves the typed text.
  ::SetFocus(edit);
  usertest::Pump();
  Type("2");
  ASSERT_TRUE(combo->GetDroppedState());
  Press(VK_F8);
  EXPECT_FALSE(combo->GetDroppedState());
  EXPECT_EQ(std::string(combo->GetEditText()), "2");
  EXPECT_NE(::GetFocus(), edit);

  ::SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_drawProc));
  ::SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_editProc));
  g_drawProc = nullptr;
  g_editProc = nullptr;
  g_drawList = nullptr;
  frame->DestroyWindow();
  usertest::Pump();
  recent->Clear();
}

// A row as painted: the selected background, the searched text in bold, the name in blue, the
// "-" row a line that is never selected.
TEST(SymbolComboRows, SelectedBackgroundBoldMatchBlueNameAndTheLine) {
  mfctest::MemorySurface plain(400, 20), bold(400, 20), selected(400, 20), line(400, 20), named(400, 20);
  for (mfctest::MemorySurface* s : {&plain, &bold, &selected, &line, &named})
    s->dc()->SelectObject(CXTPPaintManager::XTPPaintManager()->GetRegularFont());
  const CRect rc(0, 0, 400, 20);
  const COLORREF window = ::GetSysColor(COLOR_WINDOW) & 0xFFFFFF;
  CSymbolComboBoxList::DrawRow(plain.dc(), rc, "2330.TW", "", "", FALSE);
  CSymbolComboBoxList::DrawRow(bold.dc(), rc, "2330.TW", "", "2330", FALSE);
  CSymbolComboBoxList::DrawRow(selected.dc(), rc, "2330.TW", "", "", TRUE);
  CSymbolComboBoxList::DrawRow(line.dc(), rc, "-", "", "", TRUE);
  CSymbolComboBoxList::DrawRow(named.dc(), rc, "2330.TW", ACP("台積電"), "", FALSE);
  EXPECT_EQ(plain.At(1, 1), window);
  EXPECT_EQ(selected.At(1, 1), ::GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
  EXPECT_EQ(line.At(1, 1), window) << "the line is never selected";
  EXPECT_GT(line.Count(CRect(3, 9, 400, 11), ::GetSysColor(COLOR_GRAYTEXT) & 0xFFFFFF), 300);
  // The bold match inks more of the identifier than the plain one.
  const int id = plain.dc()->GetTextExtent(CString("XXXXXXXXXXX.XX")).cx;
  const CRect idZone(0, 0, 3 + id, 20);
  const int plainInk = idZone.Width() * idZone.Height() - plain.Count(idZone, window);
  const int boldInk = idZone.Width() * idZone.Height() - bold.Count(idZone, window);
  EXPECT_GT(plainInk, 0);
  EXPECT_GT(boldInk, plainInk);
  // A name is drawn in blue right of the widest identifier.
  const CRect nameZone(3 + id, 0, 400, 20);
  EXPECT_GT(named.Count(nameZone, RGB(0, 0, 255)), 0);
  EXPECT_EQ(plain.Count(nameZone, RGB(0, 0, 255)), 0);
}

class CHeightApp : public CWinApp {
 public:
  CHeightApp() : CWinApp("MiratSymbolListHeight") {}
};

// The list's bottom edge is the only one that sizes it; dragged up it stops at five rows of wide
// characters, and the height the user leaves is the next frame's first height.
TEST_F(SymbolSearchTest, TheListsGripSizesItFromTheBottomAndTheHeightIsKept) {
  CHeightApp app;
  app.SetRegistryKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
  GetRecentSymbols()->Clear();
  const auto dropped = [](CMainFrame* frame) {
    CXTPControlComboBox* combo = frame->GetSymbolCombo();
    combo->AddString("2330.TW");
    combo->ShowDropDown(TRUE);
    return dynamic_cast<CSymbolComboBoxList*>(combo->GetListBox());
  };
  CMainFrameInit init;
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  CSymbolComboBoxList* list = dropped(frame);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->IsTrackingMode());
  CRect rc, client;
  list->GetWindowRect(&rc);
  list->GetClientRect(&client);
  list->ClientToScreen(&client);
  EXPECT_EQ(rc.Height(), 10 * list->GetItemHeight() + 4);
  EXPECT_GT(list->GetMinHeight(), 0);
  const struct {
    CPoint at;
    LRESULT hit;
  } hits[] = {{CPoint(rc.CenterPoint().x, rc.bottom - 2), HTBOTTOM},
              {CPoint(rc.left + 1, rc.bottom - 2), HTBOTTOM},
              {CPoint(rc.left, rc.CenterPoint().y), HTBORDER},
              {CPoint(rc.CenterPoint().x, client.top + 2), HTCLIENT}};
  for (const auto& h : hits)
    EXPECT_EQ(list->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(h.at.x, h.at.y)), h.hit) << h.at.x << "," << h.at.y;
  // A drag of the grip far upwards: the list stops at its least height.
  const CPoint grip(rc.CenterPoint().x, rc.bottom - 3);
  DWORD t = 1000;
  UserInjectMouse(grip.x, grip.y, USER_MOUSE_MOVE, 0, 0, t += 10);
  UserInjectMouse(grip.x, grip.y, USER_MOUSE_LDOWN, 0, 0, t += 1000);
  UserInjectMouse(grip.x, grip.y - 400, USER_MOUSE_MOVE, 0, 0, t += 10);
  UserInjectMouse(grip.x, grip.y - 400, USER_MOUSE_LUP, 0, 0, t += 10);
  usertest::Pump();
  list->GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), list->GetMinHeight());
  EXPECT_EQ(LoadSymbolWindowHeight(), list->GetMinHeight());
  EXPECT_TRUE(list->IsTrackingMode()) << "the list stays down";
  // Down again by 40: kept, and the next frame's list opens that high.
  const CPoint grip2(rc.CenterPoint().x, rc.bottom - 3);
  UserInjectMouse(grip2.x, grip2.y, USER_MOUSE_LDOWN, 0, 0, t += 1000);
  UserInjectMouse(grip2.x, grip2.y + 40, USER_MOUSE_MOVE, 0, 0, t += 10);
  UserInjectMouse(grip2.x, grip2.y + 40, USER_MOUSE_LUP, 0, 0, t += 10);
  usertest::Pump();
  const int kept = list->GetMinHeight() + 40;
  list->GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), kept);
  frame->DestroyWindow();
  usertest::Pump();
  auto* again = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(again, nullptr);
  CSymbolComboBoxList* next = dropped(again);
  ASSERT_NE(next, nullptr);
  next->GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), kept);
  again->DestroyWindow();
  usertest::Pump();
}

// Runs the queued messages as the program's loop does, the windows' own key handling first (a
// page takes a typed character to the symbol box there).
void PumpTranslated(HWND top) {
  MSG m;
  while (::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(m.wParam));
      return;
    }
    if (CWnd::WalkPreTranslateTree(top, &m)) continue;
    ::TranslateMessage(&m);
    ::DispatchMessageA(&m);
  }
}

void TypeInto(HWND top, char ch) {
  UserInjectKey(static_cast<UINT>(std::toupper(static_cast<unsigned char>(ch))), TRUE, &ch, 1);
  UserInjectKey(static_cast<UINT>(std::toupper(static_cast<unsigned char>(ch))), FALSE, nullptr, 0);
  PumpTranslated(top);
}

// A character typed into a page goes to a shown symbol box; with none shown (the symbol bar
// hidden) the floating symbol-entry bar comes up at the frame's top right corner with the
// character in its box, takes what is typed next, and goes when the box loses the focus.
TEST_F(SymbolSearchTest, TypingIntoAPageWithoutAShownBoxBringsTheFloatingBar) {
  CMainFrame* frame = MakeChartFrame(15);
  ASSERT_NE(frame, nullptr);
  CXTPControlComboBox* main = frame->GetSymbolCombo();
  ASSERT_NE(main, nullptr);
  main->SetEditText("12");
  main->OnExecute();
  usertest::Pump();
  main->SetEditText("");
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetHostedWnd(), nullptr);
  const HWND page = view->GetHostedWnd()->GetSafeHwnd();
  auto* floating = dynamic_cast<CGoxToolBar*>(frame->GetToolBarSlot(5));
  ASSERT_NE(floating, nullptr);
  CXTPToolBar* symbols = frame->GetSymbolToolBar();
  ASSERT_NE(symbols, nullptr);

  // The symbol bar shows: its box takes the character.
  ::SetFocus(page);
  usertest::Pump();
  TypeInto(frame->m_hWnd, '5');
  EXPECT_EQ(std::string(main->GetEditText()), "5");
  EXPECT_EQ(::GetFocus(), main->GetEditWindow());
  EXPECT_FALSE(floating->IsVisible());
  main->SetEditText("");

  // No box shows: the floating bar comes with its box.
  symbols->SetVisible(FALSE);
  frame->RecalcLayout();
  usertest::Pump();
  ::SetFocus(page);
  usertest::Pump();
  TypeInto(frame->m_hWnd, '2');
  ASSERT_TRUE(floating->IsVisible());
  ASSERT_TRUE(CGoxToolBar::IsFloatingToolBar(floating));
  CSymbolComboBox* box = floating->GetSymbolCombo();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(std::string(box->GetEditText()), "2");
  EXPECT_EQ(::GetFocus(), box->GetEditWindow());
  CRect at, outer;
  floating->GetWindowRect(&at);
  frame->GetWindowRect(&outer);
  EXPECT_EQ(at.right, outer.right - ::GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(at.top, outer.top + ::GetSystemMetrics(SM_CYFRAME));
  EXPECT_EQ(frame->FindSymbolBox(FALSE), box) << "a shown floating bar's box comes first";
  TypeInto(frame->m_hWnd, '3');
  EXPECT_EQ(std::string(box->GetEditText()), "23");
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(DisplayScreenshot(frame->m_hWnd, (std::string(keep) + "/floating_symbol_bar.png").c_str()));
  }
  EXPECT_EQ(std::string(main->GetEditText()), "");
  ::SetFocus(frame->m_hWnd);
  usertest::Pump();
  EXPECT_FALSE(floating->IsVisible()) << "leaving the box hides the floating bar";
  EXPECT_EQ(frame->FindSymbolBox(FALSE), nullptr);
  frame->DestroyWindow();
  usertest::Pump();
}

// On a docked bar the list keeps the height of its first drop; on the floating symbol-entry bar
// each drop takes it afresh from the recent symbols and goes above the box when there is no room
// below it on the screen.
TEST_F(SymbolSearchTest, TheListOfAFloatingBarsBoxTakesItsHeightAndPlaceAtEachDrop) {
  CHeightApp app;
  app.SetRegistryKey(::testing::UnitTest::GetInstance()->current_test_info()->name());
  CRecentSymbols* recent = GetRecentSymbols();
  recent->Clear();
  for (int i = 0; i < 3; ++i) recent->Add((std::to_string(1100 + i) + ".TW").c_str());
  CMainFrameInit init;
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
  auto* docked = dynamic_cast<CGoxToolBar*>(frame->GetSymbolToolBar());
  auto* floating = dynamic_cast<CGoxToolBar*>(frame->GetToolBarSlot(5));
  ASSERT_NE(docked, nullptr);
  ASSERT_NE(floating, nullptr);
  floating->SetVisible(TRUE);
  frame->RecalcLayout();
  usertest::Pump();
  // The height and place of a drop of the bar's box.
  const auto drop = [](CGoxToolBar* bar) {
    CSymbolComboBox* combo = bar->GetSymbolCombo();
    combo->ResetContent();
    combo->AddString("2330.TW");
    combo->ShowDropDown(TRUE);
    CRect rc;
    combo->GetListBox()->GetWindowRect(&rc);
    combo->ShowDropDown(FALSE);
    return rc;
  };
  const int row = [&] {
    docked->GetSymbolCombo()->ShowDropDown(TRUE);
    const int h = docked->GetSymbolCombo()->GetListBox()->GetItemHeight();
    docked->GetSymbolCombo()->ShowDropDown(FALSE);
    return h;
  }();
  docked->GetSymbolCombo()->GetListBox()->SetTrackingMode(FALSE);
  auto* dockedList = dynamic_cast<CSymbolComboBoxList*>(docked->GetSymbolCombo()->GetListBox());
  ASSERT_NE(dockedList, nullptr);
  const int least = dockedList->GetMinHeight();
  const auto height = [&](int rows) { return std::max(rows * row + 4, least); };
  EXPECT_EQ(drop(docked).Height(), height(10));
  EXPECT_EQ(drop(floating).Height(), height(10));
  for (int i = 3; i < 25; ++i) recent->Add((std::to_string(1100 + i) + ".TW").c_str());
  EXPECT_EQ(drop(docked).Height(), height(10)) << "a docked bar's list keeps its first height";
  EXPECT_EQ(drop(floating).Height(), height(20)) << "a floating bar's list takes it afresh";

  // Carried near the bottom of the screen, the box drops its list above itself.
  MONITORINFO info = {};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromWindow(floating->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &info));
  const CRect work(info.rcWork);
  CRect bar;
  floating->GetWindowRect(&bar);
  floating->SetWindowPos(nullptr, work.left + 40, work.bottom - bar.Height() - 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  usertest::Pump();
  CRect box = floating->GetSymbolCombo()->GetRect();
  floating->ClientToScreen(&box);
  CRect above = drop(floating);
  EXPECT_EQ(above.bottom, box.top);
  EXPECT_EQ(above.left, box.left);
  EXPECT_EQ(above.Height(), height(20));
  // The rule itself: below when it fits, above when only that fits, below when neither does.
  const CRect screen(0, 0, 800, 600);
  EXPECT_EQ(CSymbolComboBoxList::PlaceBelowOrAbove(CRect(10, 100, 90, 120), CSize(80, 200), screen),
            CRect(10, 120, 90, 320));
  EXPECT_EQ(CSymbolComboBoxList::PlaceBelowOrAbove(CRect(10, 500, 90, 520), CSize(80, 200), screen),
            CRect(10, 300, 90, 500));
  EXPECT_EQ(CSymbolComboBoxList::PlaceBelowOrAbove(CRect(10, 150, 90, 170), CSize(80, 500), screen),
            CRect(10, 170, 90, 670));
  frame->DestroyWindow();
  usertest::Pump();
  recent->Clear();
}

}  // namespace

namespace {

// The Delete key reaching the window the frame keeps its focus on (posted there by the box).
WNDPROC g_deleteProc = nullptr;
int g_deletesAtFrame = 0;
LRESULT CALLBACK DeleteSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN && w == VK_DELETE) ++g_deletesAtFrame;
  return ::CallWindowProcA(g_deleteProc, h, m, w, l);
}

}  // namespace

// Delete in the box goes on to the page while its active pane is an effect pane, which removes
// its symbols with it; with any other pane it stays in the box and edits the text (the focus put
// the caret behind it). A click in the box takes its whole text.
TEST_F(SymbolSearchTest, CaretClickAndDeleteInTheBox) {
  CMainFrame* frame = MakeChartFrame(16);
  ASSERT_NE(frame, nullptr);
  CXTPControlComboBox* combo = frame->GetSymbolCombo();
  ASSERT_NE(combo, nullptr);
  combo->SetEditText("12");
  combo->OnExecute();
  usertest::Pump();
  auto* view = dynamic_cast<CgoxView*>(frame->GetCurrentView());
  auto* host = view != nullptr ? dynamic_cast<CPageHostWnd*>(view->GetHostedWnd()) : nullptr;
  CPageViewWnd* page = host != nullptr ? host->GetPageView() : nullptr;
  CPaneFrame* pane = page != nullptr ? page->GetActivePaneFrame() : nullptr;
  CPaneModeSet* set = pane != nullptr ? pane->GetActiveModeSet() : nullptr;
  ASSERT_NE(set, nullptr);
  const int chartMode = set->GetMode();
  ASSERT_NE(chartMode, CSymbolComboBox::kEffectPaneMode);
  HWND edit = combo->GetEditWindow();
  ASSERT_NE(edit, nullptr);
  // An open composition is dropped on focus and finished on focus loss.
  EXPECT_EQ(::SendMessageA(edit, EM_GETIMESTATUS, EMSIS_COMPOSITIONSTRING, 0),
            EIMES_CANCELCOMPSTRINFOCUS | EIMES_COMPLETECOMPSTRKILLFOCUS);
  // The window the frame gives its focus to: the one the box hands the keys back to.
  frame->SetFocus();
  usertest::Pump();
  HWND keys = ::GetFocus();
  ASSERT_NE(keys, nullptr);
  ASSERT_NE(keys, edit);
  g_deleteProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(keys, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DeleteSpy)));
  const struct {
    int mode;
    bool dropped;  // the list is down when the key comes
    bool toFrame;
  } cases[] = {{chartMode, false, false},
               {chartMode, true, false},
               {CSymbolComboBox::kEffectPaneMode, false, true},
               {CSymbolComboBox::kEffectPaneMode, true, true}};
  for (const auto& c : cases) {
    set->SetMode(c.mode);
    ASSERT_EQ(frame->GetActivePaneMode(), c.mode);
    combo->SetEditText("2330");
    ::SetFocus(keys);
    ::SetFocus(edit);
    usertest::Pump();
    ASSERT_EQ(::GetFocus(), edit);
    ASSERT_FALSE(combo->GetDroppedState());
    // The focus leaves the caret behind the text.
    EXPECT_EQ(::SendMessageA(edit, EM_GETSEL, 0, 0), MAKELRESULT(4, 4)) << c.mode;
    if (c.dropped) {
      combo->ShowDropDown(TRUE);
      usertest::Pump();
      ASSERT_TRUE(combo->GetDroppedState());
    }
    g_deletesAtFrame = 0;
    Press(VK_DELETE);
    EXPECT_EQ(::GetFocus() != edit, c.toFrame) << c.mode << c.dropped;
    EXPECT_EQ(g_deletesAtFrame, c.toFrame ? 1 : 0) << c.mode << c.dropped;
    EXPECT_EQ(std::string(combo->GetEditText()), "2330") << c.mode << c.dropped;
    if (c.toFrame) {
      EXPECT_FALSE(combo->GetDroppedState()) << c.mode << c.dropped;
    }
    combo->ShowDropDown(FALSE);
    usertest::Pump();
  }
  ::SetFocus(edit);
  usertest::Pump();
  ::SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  ::SendMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(::SendMessageA(edit, EM_GETSEL, 0, 0), MAKELRESULT(0, 4));
  set->SetMode(chartMode);
  ::SetWindowLongPtrA(keys, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_deleteProc));
  g_deleteProc = nullptr;
  frame->DestroyWindow();
  usertest::Pump();
}
