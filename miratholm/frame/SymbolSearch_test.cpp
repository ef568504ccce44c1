// The typed-code search: "2330" and the name's first characters both find 2330.TW; matches sort
// by where the key stands; results come back to the frame from the worker, and one for a text
// the user typed past leaves the combo as it is.
#include "miratholm/frame/SymbolSearch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/GlobalServices.h"
#include "miratholm/common/text/RecentSymbols.h"
#include "miratholm/docview/CgoxView.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/user/backend.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"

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
  }
  void TearDown() override {
    UserTest::TearDown();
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

// The texts whose search results reached the frame, however its messages were run.
WNDPROC g_frameProc = nullptr;
std::vector<std::string> g_answered;
LRESULT CALLBACK AnswerSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == kMsgSymbolSearchDone && w != 0) g_answered.push_back(reinterpret_cast<CSymbolSearchResult*>(w)->text);
  return ::CallWindowProcA(g_frameProc, h, m, w, l);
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
bool WaitForResults(CMainFrame* frame, CXTPControlComboBox* combo, const std::string& text) {
  MSG msg;
  for (int n = 0; n < 2000; ++n) {
    if (frame->GetLastSearchedText() == text && combo->GetCount() > 0 && (g_frameProc == nullptr || Answered(text))) {
      usertest::Pump();
      return true;
    }
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) return false;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return false;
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
  // The result arrives as a posted message: wait for it without a clock.
  MSG msg;
  for (int n = 0; combo->GetCount() == 0 && n < 400 && GetMessageA(&msg, nullptr, 0, 0) > 0; ++n) DispatchMessageA(&msg);
  ASSERT_EQ(combo->GetCount(), 2);
  EXPECT_EQ(std::string(combo->GetLBText(0)), "2330.TW");

  // A result for an earlier text changes nothing.
  frame->StartSymbolSearch("2317");
  auto* stale = new CSymbolSearchResult{"2330", {"2330.TW"}};
  frame->SendMessage(kMsgSymbolSearchDone, reinterpret_cast<WPARAM>(stale), 0);
  EXPECT_EQ(combo->GetCount(), 2);
  for (int n = 0; combo->GetCount() == 2 && n < 400 && GetMessageA(&msg, nullptr, 0, 0) > 0; ++n) DispatchMessageA(&msg);
  ASSERT_EQ(combo->GetCount(), 1);
  EXPECT_EQ(std::string(combo->GetLBText(0)), "2317.TW");
  EXPECT_EQ(frame->SendMessage(kMsgSymbolSearchDone, 0, 0), 0);
  frame->DestroyWindow();
}

TEST(SymbolSearchSort, RecentSymbolsForATextByWhereTheTypedTextStands) {
  const std::vector<std::pair<std::string, std::string>> history = {
      {"2330.TW", ACP("台積電")}, {"", ""}, {"2317.TW", ACP("鴻海")}, {"23300.TW", ACP("台積購")}};
  const struct {
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"", {"2317.TW", "23300.TW", "2330.TW"}},  // every one, by match text
      {"2330", {"23300.TW", "2330.TW"}},
      {ACP("台積"), {"2330.TW", "23300.TW"}},     // the name stands earlier in the shorter code's text
      {"2330.tw", {"2330.TW"}},                  // the key has no dot; the text as typed is nowhere
      {"TW", {"2317.TW", "2330.TW", "23300.TW"}},
      {"tw", {"2317.TW", "23300.TW", "2330.TW"}},  // the typed case is nowhere: by match text
      {"9999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CSymbolSearcher::SortHistory(history, c.text), c.rows) << c.text;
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
  // The results arrive as a posted message: wait for the list to change, without a clock.
  const auto waitForChange = [&rows] {
    const std::vector<std::string> before = rows();
    MSG msg;
    for (int n = 0; rows() == before && n < 400 && GetMessageA(&msg, nullptr, 0, 0) > 0; ++n) DispatchMessageA(&msg);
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
  // No recent symbol for the text: the list keeps its rows until the results, which come alone.
  combo->SetEditText("5347");
  ASSERT_TRUE(frame->StartSymbolSearch("5347"));
  EXPECT_EQ(combo->GetCount(), 4);
  waitForChange();
  EXPECT_EQ(rows(), (std::vector<std::string>{"5347.TWO"}));
  frame->DestroyWindow();
  recent->Clear();
}

// The user types into the main frame's box: the list drops down and fills with the matches while
// the text and its caret stay as typed; Enter takes the typed code, Down then Enter a listed row.
TEST_F(SymbolSearchTest, TypingIntoTheFramesBoxListsTheMatchesAndPicksOne) {
  CMainFrameInit init;
  init.frameIndex = 12;
  init.userConfigXml = R"(<Configuration><TopMenu>
    <Menu ID="0" name="Quotes"><MenuItem Text="Chart" Url="page://[Mirat.RCFILE]\TWChart" Code="12"/></Menu>
  </TopMenu></Configuration>)";
  auto* frame = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
  ASSERT_NE(frame, nullptr);
  usertest::Pump();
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
  g_frameProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AnswerSpy)));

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
        frame->SendMessage(WM_TIMER, kIdSearchTimer, 0);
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
  ::SetWindowLongPtrA(frame->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
  g_frameProc = nullptr;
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

}  // namespace
