// The tele page view over the simulated quote server's pages: the default page, typed page
// numbers against the directory, page changes in the text screen, a page shown as HTML, and
// the layout with its scroll bars.
#include "miratholm/docview/CTeleViewWnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/display/display.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/tempdir_testutil.h"
#include "sim/quote/SimQuoteServer.h"

namespace {

// Stands in for the program's message box: it keeps the id and answers IDOK at once, so a refused
// page does not stop the test. An empty list after a typed page means that the page was opened.
class CMessageHost : public ICommonHost {
 public:
  int AppMessageBoxId(CWnd*, UINT nId, UINT) override {
    messages.push_back(nId);
    return IDOK;
  }
  std::vector<UINT> messages;
};

// The screen as a PNG file of that name in GOX_SHOT_DIR (nothing when it is not set).
void KeepShot(const char* name) {
  // An unset and an empty variable both skip the screenshot, so an ordinary run writes no picture.
  const char* keep = std::getenv("GOX_SHOT_DIR");
  if (keep == nullptr || *keep == '\0') return;
  usertest::Pump();
  EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/" + name).c_str()));
}

class TeleView : public usertest::UserTest {
 protected:
  // The steps build on each other: the parent window carries the stock manager's window, whose
  // handle HalpSInit takes, and the simulated server is set before the connection is made. The
  // message host comes last, so only boxes raised after the setup are counted.
  void SetUp() override {
    UserTest::SetUp();
    dir = gox::test::MakeTempDir("teleview");
    market.AddSymbol("0005.hk", "HSBC", QUOTE_EXCH_HK, QUOTE_TYPE_HKSTOCK, 2, 65000);
    ASSERT_TRUE(top.CreateEx(0, nullptr, "tele", WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr, nullptr));
    mgr = new CStockMgr;
    mgr->SetUserFolder(dir.c_str());
    ASSERT_TRUE(mgr->CreateWnd(top.m_hWnd) && mgr->Init());
    g_pStockMgr = mgr;
    ASSERT_TRUE(HalpSInit(mgr->GetSafeHwnd(), 1, "", "", 0));
    ASSERT_TRUE(HalpSetAuth("key-1", "1", "1", "7"));
    ASSERT_TRUE(HalpSetQuoteServer(&server));
    ConnectionInfo info;
    std::memset(&info, 0, sizeof info);
    std::strcpy(info.szPushHost, "127.0.0.1");
    info.nPort = 9301;
    info.nDetectTime = 30;
    ASSERT_TRUE(HalpRTConnect(&info));
    usertest::Pump();
    SetCommonHost(&host);
  }
  void TearDown() override {
    // IsWindow guards against a view whose window is already gone. There is no delete here, since
    // destroying the window also frees the object.
    if (view && ::IsWindow(view->m_hWnd)) view->DestroyWindow();  // the view deletes itself
    view = nullptr;
    SetCommonHost(nullptr);
    HalpRTDisconnect();
    HalpFini();
    // The global is cleared before the manager is deleted, so it does not point at a freed object.
    g_pStockMgr = nullptr;
    delete mgr;
    if (::IsWindow(top.m_hWnd)) top.DestroyWindow();
    std::filesystem::remove_all(dir);
    UserTest::TearDown();
  }
  // No frame creates the view here, so OnInitialUpdate is called by hand. The size sets the room
  // for the content: the default holds it without scroll bars, while 300 x 200 does not.
  void Open(int width = 900, int height = 600) {
    view = new CTeleViewWnd;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &top, 0xE900));
    view->OnInitialUpdate();
    usertest::Pump();
  }
  // Takes the path of a typed number without a key press. The Pump lets posted messages arrive
  // before the caller looks at the screen.
  void Type(const char* text) {
    view->GetPageEdit().SetWindowText(text);
    view->OpenTypedPage();
    usertest::Pump();
  }
  std::string Line(int row) { return std::string(view->GetTextScreen()->GetLine(row).GetString()); }

  std::string dir;
  CHalpTestSource market;
  // Keeps a pointer to the market, so it is declared after it: members are built in this order and
  // destroyed in reverse.
  sim::SimQuoteServer server{&market};
  CWnd top;
  CStockMgr* mgr = nullptr;
  CTeleViewWnd* view = nullptr;
  CMessageHost host;
};

TEST_F(TeleView, TheDefaultPageAndTypedPagesOfTheDirectory) {
  Open();
  EXPECT_EQ(GetModuleViewClass(3), RUNTIME_CLASS(CTeleViewWnd));
  EXPECT_EQ(1u, view->GetDirectoryCount());
  EXPECT_TRUE(view->IsTeleMode());
  ASSERT_NE(nullptr, view->GetStockKey()) << "the default page is the server's index";
  EXPECT_EQ(0u, Line(0).find("9999.HK")) << Line(0);
  EXPECT_EQ(80u, Line(0).size());
  EXPECT_TRUE(::IsWindowVisible(view->GetTextScreen()->m_hWnd));
  EXPECT_FALSE(::IsWindowVisible(view->GetHtmlCtrl()->m_hWnd));

  // The order of the rows matters, because a refused entry must leave the page of the last
  // accepted one. "12345" therefore still expects 8001.HK, and "1", which becomes 0001.HK and is
  // not in the directory, still expects 8002.HK.
  struct Case {
    const char* typed;
    bool opens;
    const char* symbol;  // the shown page afterwards
  } cases[] = {
      {"8001", true, "8001.HK"},    {"12345", false, "8001.HK"}, {"7.TW", false, "8001.HK"},
      {"8002.hk", true, "8002.HK"}, {"1", false, "8002.HK"},     {"x1", false, "8002.HK"},
      {"8002", true, "8002.HK"},    {"9999", true, "9999.HK"},
  };
  for (const Case& c : cases) {
    // Emptied for each row, or one refusal would make the later rows look refused too.
    host.messages.clear();
    Type(c.typed);
    EXPECT_EQ(c.opens, host.messages.empty()) << c.typed;
    EXPECT_EQ(c.symbol, std::string(view->GetSymbol().GetString())) << c.typed;
  }
  EXPECT_EQ(std::vector<UINT>{}, host.messages);
  // Enter in the page edit opens the typed page; the view takes the key.
  view->GetPageEdit().SetFocus();
  view->GetPageEdit().SetWindowText("8001");
  // The message is built by hand and given to the view directly, since the test has no message
  // loop of a frame to filter it.
  MSG enter{view->GetPageEdit().m_hWnd, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  EXPECT_TRUE(view->PreTranslateMessage(&enter));
  usertest::Pump();
  EXPECT_EQ("8001.HK", std::string(view->GetSymbol().GetString()));
  // The market's only symbol, added in SetUp, shows up in the text of page 8001.
  EXPECT_NE(std::string::npos, Line(3).find("0005.hk")) << Line(3);
  KeepShot("tele_view.png");
  // And when the key goes straight to the edit.
  view->GetPageEdit().SetWindowText("8002");
  // SendMessage goes straight to the edit's window procedure and past PreTranslateMessage, so the
  // edit's own key handler has to open the page. No Pump follows: the symbol must have changed by
  // the time the call returns.
  view->GetPageEdit().SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ("8002.HK", std::string(view->GetSymbol().GetString()));
}

// On a page of 10 columns, offset 7 is row 0, column 7. "ABC" fills columns 7 to 9 and "DEF" goes
// on at row 1, column 0.
TEST_F(TeleView, PageChangesFillTheScreenFromTheirCell) {
  QuoteFixPage page;
  page.rows = 3;
  page.columns = 10;
  page.cellCount = 30;
  page.data = std::string(30, '.');
  // Put on the server before the view opens, so the page is there when its number is typed.
  server.PutFixPage("8010.HK", 0, page);  // the directory lists it
  Open();
  Type("8010");
  ASSERT_NE(nullptr, view->GetStockKey());
  EXPECT_EQ(3, view->GetTextScreen()->GetRows());
  EXPECT_EQ(10, view->GetTextScreen()->GetColumns());
  // A change starting in the middle of a row runs on into the next one.
  ASSERT_TRUE(server.WriteFixPage("8010.HK", 0, 7, "ABCDEF"));
  // 25 = 2 x 10 + 5, so "xy" lands in row 2 at columns 5 and 6.
  ASSERT_TRUE(server.WriteFixPage("8010.HK", 0, 25, "xy"));
  usertest::Pump();
  EXPECT_EQ(".......ABC", Line(0));
  EXPECT_EQ("DEF.......", Line(1));
  EXPECT_EQ(".....xy...", Line(2));
  // A page of another symbol leaves the screen alone.
  server.PutFixPage("8001.HK", 0, page);
  usertest::Pump();
  EXPECT_EQ(".......ABC", Line(0));
}

// The data holds characters with a meaning in HTML, so the test also shows that page text is
// escaped and not taken as markup.
TEST_F(TeleView, APageOfKindZeroIsShownAsHtml) {
  QuoteFixPage page;
  page.kind = 0;
  page.rows = 1;
  page.columns = 8;
  page.cellCount = 8;
  page.data = "a<b>&c  ";
  server.PutFixPage("8003.HK", 0, page);
  Open();
  Type("8003");
  EXPECT_FALSE(view->IsTeleMode());
  EXPECT_FALSE(::IsWindowVisible(view->GetTextScreen()->m_hWnd));
  EXPECT_TRUE(::IsWindowVisible(view->GetHtmlCtrl()->m_hWnd));
  EXPECT_NE(-1, view->GetShownHtml().Find("a&lt;b&gt;&amp;c")) << view->GetShownHtml().GetString();
  // Only the first cell changes, yet the HTML must hold the whole page again: "Z" followed by the
  // escaped "<b>" that was there before.
  ASSERT_TRUE(server.WriteFixPage("8003.HK", 0, 0, "Z"));
  usertest::Pump();
  EXPECT_NE(-1, view->GetShownHtml().Find("Z&lt;b&gt;")) << view->GetShownHtml().GetString();
  // The mode belongs to the page, not to the view: the next page of another kind brings the text
  // screen back.
  Type("8001");
  EXPECT_TRUE(view->IsTeleMode());
}

TEST_F(TeleView, ANarrowWindowScrollsAndAWideOneCentresTheScreen) {
  Open(300, 200);
  EXPECT_TRUE(view->HasHorzBar());
  EXPECT_TRUE(view->HasVertBar());
  SCROLLINFO si;
  std::memset(&si, 0, sizeof si);
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(view->GetScrollInfo(SB_HORZ, &si));
  // The range is the whole content and the page is the visible part, which lets the thumb show how
  // much of the content is in view.
  EXPECT_EQ(view->GetContentWidth(), si.nMax);
  CRect client;
  view->GetClientRect(&client);
  EXPECT_EQ(static_cast<UINT>(client.Width()), si.nPage);
  view->SendMessage(WM_HSCROLL, SB_LINEDOWN, 0);
  // One line step moves the view by 6.
  EXPECT_EQ(6, view->GetScrollPos(SB_HORZ));
  view->SendMessage(WM_HSCROLL, SB_LINEUP, 0);
  // The first step up returns from 6 to 0, and the second must stop there rather than go negative.
  view->SendMessage(WM_HSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(0, view->GetScrollPos(SB_HORZ));

  view->MoveWindow(0, 0, 900, 600);
  usertest::Pump();
  EXPECT_FALSE(view->HasHorzBar());
  EXPECT_FALSE(view->HasVertBar());
  CRect screen;
  view->GetTextScreen()->GetWindowRect(&screen);
  view->ScreenToClient(&screen);
  // Read again after the resize, since the width taken for the narrow window no longer holds.
  view->GetClientRect(&client);
  // Half of the spare width lies to the left, plus a margin of 4. With a client 900 wide and
  // content 700 wide, the screen would start at 4 + 100 = 104.
  EXPECT_EQ(4 + (client.Width() - view->GetContentWidth()) / 2, screen.left);
  CRect edit;
  view->GetPageEdit().GetWindowRect(&edit);
  view->ScreenToClient(&edit);
  // The edit ends flush with the right side of the text screen and sits 4 pixels above it.
  EXPECT_EQ(screen.right, edit.right);
  EXPECT_EQ(screen.top - 4, edit.bottom);
}

}  // namespace
