// The mini-window library: hot keys read from and written to minimode.xml (bad files and keys
// read as nothing, a write keeps the rest of the file and leaves no temporary file), and the
// mini window: made only with an owner, shown and hidden, asking its owner for the normal view
// by the first hot key, keeping its place for the next one.
#include "clientlibs/miniKelvo/miniKelvo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <ctime>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/goxStockApi.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/user/message.h"
#include "platform/user/window.h"
#include "platform/win32/pathmap.h"

namespace {

std::vector<WPARAM> g_asked;
// The symbol popup commands a main frame was sent: the command, the symbol and the place.
std::vector<std::string> g_popups;

LRESULT CALLBACK OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_APP + 101) g_asked.push_back(w);
  if (m == mOwnerCommandMessage && w == mSymbolPopupAction) {
    const auto* c = reinterpret_cast<const mSymbolPopupCommand*>(l);
    g_popups.push_back(std::to_string(c->nCommand) + " " + c->szSymbol + " " + std::to_string(c->x) + "," +
                       std::to_string(c->y));
  }
  return DefWindowProcA(h, m, w, l);
}

class MiniKelvo : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "minikelvo_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    m_posix = m_dir + "/User/Data/minimode.xml";
    m_file = WinPathFromPosix(m_posix);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  void Write(const std::string& text) const {
    std::filesystem::create_directories(std::filesystem::path(m_posix).parent_path());
    std::ofstream(m_posix) << text;
  }
  std::string Read() const {
    std::ifstream f(m_posix);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static bool StartDisplay() {
    char arg0[] = "minikelvo_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    return DisplayInit(2, argv);
  }
  // The mini window's owner: it records the hot keys the window asks for the normal view with.
  static HWND MakeOwner() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "MiniOwner";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "MiniOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  std::string m_dir, m_posix, m_file;
};

TEST_F(MiniKelvo, HotKeysComeFromTheFileAndAreWrittenBackWhole) {
  int key = -1;
  EXPECT_FALSE(GetHotkey(0, &key, m_file.c_str(), TRUE));  // no file
  struct {
    const char* file;
    int index;
    BOOL found;
    int key;
  } cases[] = {
      {"not xml at all", 0, FALSE, 0},
      {"<Other><HotKey Index='0' Key='114'/></Other>", 0, FALSE, 0},
      {"<MiniMode><HotKey Index='0' Key='114'/></MiniMode>", 0, TRUE, 114},
      {"<MiniMode><HotKey Index='0' Key='114'/></MiniMode>", 1, FALSE, 0},
      {"<MiniMode><HotKey Index='0' Key='114'/></MiniMode>", 2, FALSE, 0},
      {"<MiniMode><HotKey Index='1' Key='300'/></MiniMode>", 1, FALSE, 0},
      {"<MiniMode><HotKey Index='1' Key='x'/></MiniMode>", 1, FALSE, 0},
  };
  for (const auto& c : cases) {
    Write(c.file);
    key = -1;
    EXPECT_EQ(GetHotkey(c.index, &key, m_file.c_str(), TRUE), c.found) << c.file << " " << c.index;
    EXPECT_EQ(key, c.found ? c.key : -1) << c.file;
  }

  // A file that does not parse is replaced; keys and the window's place stay side by side.
  Write("<MiniMode");
  EXPECT_TRUE(SetHotkey(1, 115, m_file.c_str(), TRUE));
  Write(Read().replace(Read().find("</MiniMode>"), 0, "<Window Left='5' Top='6'/>"));
  EXPECT_TRUE(SetHotkey(0, 114, m_file.c_str(), TRUE));
  EXPECT_TRUE(SetHotkey(0, 116, m_file.c_str(), TRUE));
  for (auto [index, want] : {std::pair{0, 116}, std::pair{1, 115}}) {
    ASSERT_TRUE(GetHotkey(index, &key, m_file.c_str(), TRUE)) << index;
    EXPECT_EQ(key, want);
  }
  EXPECT_NE(Read().find("<Window Left=\"5\" Top=\"6\""), std::string::npos) << Read();
  EXPECT_EQ(Read().find("116"), Read().rfind("116")) << "one entry per key";
  for (auto [index, vk] : {std::pair{2, 112}, std::pair{0, 0}, std::pair{1, 255}})
    EXPECT_FALSE(SetHotkey(index, vk, m_file.c_str(), TRUE)) << index << " " << vk;
  EXPECT_FALSE(std::filesystem::exists(m_posix + ".tmp"));
  EXPECT_FALSE(SetHotkey(0, 112, "", TRUE));
}

TEST_F(MiniKelvo, WindowShowsAsksForTheNormalViewAndKeepsItsPlace) {
  ASSERT_TRUE(StartDisplay());
  HWND owner = MakeOwner();
  ASSERT_NE(owner, nullptr);
  mInitParameter p;
  EXPECT_EQ(mCreateMiniKelvo(&p), nullptr);  // no owner
  EXPECT_EQ(mCreateMiniKelvo(nullptr), nullptr);
  p.hOwner = owner;
  mSetParameterText(p.szTitle, "Mini");
  mSetParameterText(p.szFile, m_file.c_str());
  ASSERT_TRUE(SetHotkey(0, 114, m_file.c_str(), TRUE));

  IMiniWindow* mini = mCreateMiniKelvo(&p);
  ASSERT_NE(mini, nullptr);
  HWND h = mini->GetHwnd();
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_TRUE(mini->Show(TRUE));
  EXPECT_TRUE(IsWindowVisible(h));
  char title[16] = {};
  GetWindowTextA(h, title, sizeof title);
  EXPECT_STREQ(title, "Mini");
  // Its button and its close box both ask for the normal view, by the first hot key.
  g_asked.clear();
  SendMessageA(h, WM_COMMAND, 1, 0);
  SendMessageA(h, WM_CLOSE, 0, 0);
  HeadlessPump();
  EXPECT_EQ(g_asked, (std::vector<WPARAM>{114, 114}));
  EXPECT_TRUE(IsWindow(h)) << "the owner ends the window, not a click";
  EXPECT_TRUE(mini->Show(FALSE));
  EXPECT_FALSE(IsWindowVisible(h));

  // The symbol popup stands beside the window again once the window moved, until it was placed.
  EXPECT_FALSE(mini->ShouldResetPopup());
  SetWindowPos(h, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_TRUE(mini->ShouldResetPopup());
  mini->OnPopupPlacing(0);
  EXPECT_FALSE(mini->ShouldResetPopup());
  mini->Release();
  EXPECT_FALSE(IsWindow(h));
  IMiniWindow* again = mCreateMiniKelvo(&p);
  ASSERT_NE(again, nullptr);
  RECT rc;
  GetWindowRect(again->GetHwnd(), &rc);
  EXPECT_EQ(rc.left, 40);
  EXPECT_EQ(rc.top, 50);
  again->Release();
  DestroyWindow(owner);
  DisplayShutdown();
}

// The clock shows the server's time once it is told it, and goes on from there with the machine's
// clock; a date or time that names no moment changes nothing.
TEST_F(MiniKelvo, ClockShowsTheServersTime) {
  ASSERT_TRUE(StartDisplay());
  HWND owner = MakeOwner();
  ASSERT_NE(owner, nullptr);
  mInitParameter p;
  p.hOwner = owner;
  mSetParameterText(p.szFile, m_file.c_str());
  IMiniWindow* mini = mCreateMiniKelvo(&p);
  ASSERT_NE(mini, nullptr);
  // The text of hhmmss moved on by the seconds that passed since the server time was sent.
  auto shows = [&](int hhmmss, time_t sentAt) {
    const std::string text = mini->GetClockText();
    for (time_t late = 0; late <= time(nullptr) - sentAt; ++late) {
      const long s = (hhmmss / 10000 * 3600L + hhmmss / 100 % 100 * 60 + hhmmss % 100 + late) % 86400;
      auto two = [](long v) { return std::string(1, static_cast<char>('0' + v / 10)) + static_cast<char>('0' + v % 10); };
      if (text == two(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60)) return true;
    }
    ADD_FAILURE() << text << " for " << hhmmss;
    return false;
  };
  struct Case {
    int date, hhmmss;
    bool taken;
  };
  int shown = 0;
  time_t shownAt = 0;
  for (const Case c : {Case{20261229, 132248, true}, Case{20261229, 235959, true}, Case{20270101, 1, true},
                       Case{20261329, 90000, false}, Case{20261229, 250000, false}, Case{20261229, 126000, false},
                       Case{0, 90000, false}}) {
    const time_t sent = time(nullptr);
    SendMessageA(mini->GetHwnd(), mServerTimeMessage, static_cast<WPARAM>(c.date), c.hhmmss);
    if (c.taken) {
      shown = c.hhmmss;
      shownAt = sent;
    }
    EXPECT_TRUE(shows(shown, shownAt)) << c.date << " " << c.hhmmss;
  }
  mini->Release();
  DestroyWindow(owner);
  DisplayShutdown();
}

// The quote rows: the first symbols of the user's default list (its section headers skipped),
// with their names, prices and changes from the quote library, kept up to date by its
// notifications; a symbol the library does not know shows as itself, without values.
TEST_F(MiniKelvo, QuoteRowsShowTheUsersDefaultList) {
  char arg0[] = "minikelvo_test", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_TRUE(DisplayInit(2, argv));
  CHalpTestSource src;
  const int tsmc = src.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 58500);
  const int hon = src.AddSymbol("2317.TW", "Hon Hai", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 15000);
  ASSERT_TRUE(HalpSetDataSource(&src));
  CGoxSymbolListMgr lists;
  ASSERT_NE(lists.AddSymbolList("L1", 1, "Mine", "Stocks:,2330.TW,9999.TW,2317.TW", FALSE), 0);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = OwnerProc;
  wc.lpszClassName = "MiniQuoteOwner";
  RegisterClassA(&wc);
  HWND owner = CreateWindowExA(0, "MiniQuoteOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  mInitParameter p;
  p.hOwner = owner;
  p.hMainFrame = owner;
  p.pListMgr = &lists;
  mSetParameterText(p.szFile, m_file.c_str());
  IMiniWindow* mini = mCreateMiniKelvo(&p);
  ASSERT_NE(mini, nullptr);
  ASSERT_TRUE(HalpSInit(mini->GetHwnd(), 1, "", "", 0));
  src.Deal(tsmc, 32400, 58600, 3);
  src.Deal(hon, 32401, 14950, 2);
  HeadlessPump();
  const std::vector<std::string> rows = {"TSMC\t586.00\t+1.00", "9999.TW\t--\t--", "Hon Hai\t149.50\t-0.50", ""};
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(mini->GetQuoteRowText(static_cast<int>(i)), rows[i]) << i;
  RECT rc;
  GetWindowRect(mini->GetHwnd(), &rc);
  EXPECT_EQ(rc.bottom - rc.top, 96 + 3 * 18);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    mini->Show(TRUE);
    HeadlessPump();
    EXPECT_TRUE(DisplayScreenshot(mini->GetHwnd(), (std::string(keep) + "/mini-window.png").c_str()));
  }
  // A click on a quote row asks the main frame for that row's symbol popup beside the window; a
  // click on the clock or below the last row asks for nothing.
  g_popups.clear();
  for (int y : {10, 30 + 18 + 5, 30 + 3 * 18 + 5}) {
    SendMessageA(mini->GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(20, y));
  }
  EXPECT_EQ(g_popups, std::vector<std::string>{"2 9999.TW " + std::to_string(rc.right + 4) + "," +
                                               std::to_string(rc.top + 30 + 18)});
  // The rows' list is the window's current list.
  CListID list;
  ASSERT_TRUE(mini->GetCurrentList(&list));
  EXPECT_EQ(list, CListID(LISTID_USER, "L1"));
  // Without a list manager the window shows the time only, from no list.
  mInitParameter none = p;
  none.pListMgr = nullptr;
  ASSERT_TRUE(mini->ReInit(&none));
  EXPECT_EQ(mini->GetQuoteRowText(0), "");
  EXPECT_FALSE(mini->GetCurrentList(&list));
  GetWindowRect(mini->GetHwnd(), &rc);
  EXPECT_EQ(rc.bottom - rc.top, 96);
  mini->Release();
  HalpFini();
  goxStockFini();
  DestroyWindow(owner);
  DisplayShutdown();
}

}  // namespace
