#include "clientlibs/goxUI/CGoxHtmlCtrl.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "platform/controls/ControlSupport.h"

namespace {

class CRecordingHtml : public CGoxHtmlCtrl {
 public:
  std::string asked;
  BOOL allow = FALSE;
  BOOL OnBeforeNavigate(LPCSTR url) override {
    asked = url;
    return allow;
  }
};

class Html : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(top.CreateEx(0, nullptr, "html", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr));
    ASSERT_TRUE(html.Create(&top, CRect(0, 0, 320, 240), 10));
    const char* src = getenv("GOX_SOURCE_DIR");
    resources = std::string(src ? src : ".") + "/resources/";
  }
  void TearDown() override { top.DestroyWindow(); }
  COLORREF At(int x, int y) {
    HDC dc = ::GetDC(html.m_hWnd);
    COLORREF c = ::GetPixel(dc, x, y) & 0xFFFFFF;
    ::ReleaseDC(html.m_hWnd, dc);
    return c;
  }
  int Count(int x0, int y0, int x1, int y1, COLORREF c) {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) n += At(x, y) == c;
    return n;
  }
  CWnd top;
  CRecordingHtml html;
  std::string resources;
};

TEST_F(Html, ASmallPageRendersTextTableImageAndLink) {
  const std::string page =
      "<html><head><title>Quotes</title></head><body style=\"margin:0\">"
      "<p style=\"margin:0;height:20px\">Text</p>"
      "<table style=\"border-spacing:0\"><tr>"
      "<td style=\"width:50px;height:30px;background:#00ff00;border:2px solid #ff0000\">A</td>"
      "<td style=\"width:50px;height:30px;background:#0000ff\">B</td></tr></table>"
      "<img src=\"bitmaps/55.png\" style=\"display:block\">"
      "<a href=\"detail.html\" style=\"display:block;height:20px;background:#ffff00\">more</a>"
      "</body></html>";
  ASSERT_TRUE(html.SetHtml(page.c_str(), (resources + "index.html").c_str()));
  top.UpdateWindow();
  EXPECT_EQ(html.GetTitle(), "Quotes");
  // Text: some dark pixels in the first line.
  EXPECT_GT(Count(0, 0, 40, 20, RGB(0, 0, 0)), 5);
  // The first cell: red border, green inside; the second cell blue.
  EXPECT_EQ(At(1, 21), RGB(255, 0, 0));
  EXPECT_EQ(At(20, 35), RGB(0, 255, 0));
  EXPECT_EQ(At(80, 35), RGB(0, 0, 255));
  // The image below the table (row 20 + 34 of the table): its up arrow in cell 3 is blue.
  EXPECT_GT(Count(48, 54, 64, 70, RGB(0, 64, 160)), 10) << "the picture of bitmap 55";
  // The link's yellow block, and a click on it asks to open the address next to the page.
  EXPECT_EQ(At(200, 75), RGB(255, 255, 0));
  html.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 75));
  html.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 75));
  EXPECT_EQ(html.asked, resources + "detail.html");
  EXPECT_GT(html.GetPageHeight(), 80);
}

// A control whose own paint covers its client area (here in magenta) still shows its page: the
// page lies in a window of its own over the client, which the control's paints repaint and the
// mouse passes through to the control.
class CBackedHtml : public CGoxHtmlCtrl {
 protected:
  BOOL ShowsPageInChild() const override { return TRUE; }
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(255, 0, 255));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBackedHtml, CGoxHtmlCtrl)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(HtmlPageWindow, APageInItsOwnWindowShowsOverTheControlsPaint) {
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "html", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr));
  CBackedHtml html;
  ASSERT_TRUE(html.Create(&top, CRect(10, 10, 210, 130), 11));
  CWnd* page = html.GetPageWnd();
  ASSERT_NE(nullptr, page);
  auto at = [&](int x, int y) {
    HDC dc = ::GetDC(page->m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y) & 0xFFFFFF;
    ::ReleaseDC(page->m_hWnd, dc);
    return c;
  };
  auto show = [&](const char* back) {
    const std::string text = std::string("<body style=\"margin:0;background:") + back +
                             "\"><a href=\"x.html\" style=\"display:block;height:20px;background:#ffff00\">go</a></body>";
    ASSERT_TRUE(html.SetHtml(text.c_str()));
    html.UpdateWindow();
    page->UpdateWindow();
  };
  show("#00ff00");
  CRect client, placed;
  html.GetClientRect(&client);
  page->GetWindowRect(&placed);
  html.ScreenToClient(&placed);
  EXPECT_EQ(client, placed);
  EXPECT_EQ(RGB(0, 255, 0), at(100, 60));
  EXPECT_EQ(RGB(255, 255, 0), at(150, 5));
  show("#0000ff");
  EXPECT_EQ(RGB(0, 0, 255), at(100, 60)) << "a new page, painted again";
  CPoint over(100, 60);
  html.ClientToScreen(&over);
  EXPECT_EQ(html.m_hWnd, ::WindowFromPoint(over)) << "the mouse is the control's";
  // A plain control paints its page itself.
  CGoxHtmlCtrl plain;
  ASSERT_TRUE(plain.Create(&top, CRect(0, 140, 100, 200), 12));
  EXPECT_EQ(nullptr, plain.GetPageWnd());
  top.DestroyWindow();
}

TEST_F(Html, FilesOpenByPathAndMissingOnesKeepThePage) {
  ASSERT_TRUE(html.SetHtml("<body style=\"margin:0;background:#123456\">x</body>"));
  EXPECT_FALSE(html.Navigate((resources + "no-such-page.html").c_str()));
  top.UpdateWindow();
  EXPECT_EQ(At(200, 200), RGB(0x12, 0x34, 0x56)) << "the page stays";
  EXPECT_FALSE(html.Navigate(""));
}

// The fields' windows go with their page and with the control, wherever the parser put the
// elements (a field in the head, in a table outside its cells, inside another field).
TEST(HtmlFields, FieldWindowsGoWithTheirPageAndTheControl) {
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "html", WS_POPUP | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr));
  const int before = ctl::ControlState::LiveStates().load();
  const char* pages[] = {
      "<form><input name=a><input type=password name=p><textarea name=t>x</textarea><select name=s><option>1</select>"
      "<input type=submit></form>",
      "<html><head><input name=h><title>t</title></head><body><table><input name=x><tr><input name=y><td>"
      "<input name=z></td></tr></table></body></html>",
      "<select><option><input name=in-option></option></select><textarea><input name=in-text></textarea>"
      "<button><input name=in-button></button><input name=last",
  };
  for (const char* page : pages) {
    auto* html = new CGoxHtmlCtrl;
    ASSERT_TRUE(html->Create(&top, CRect(0, 0, 320, 240), 10));
    for (const char* again : pages) {
      ASSERT_TRUE(html->SetHtml(page));
      html->SetWindowPos(nullptr, 0, 0, 200, 100, SWP_NOZORDER);
      ASSERT_TRUE(html->SetHtml(again));
    }
    html->DestroyWindow();
    delete html;
    EXPECT_EQ(ctl::ControlState::LiveStates().load(), before) << page;
    // A control deleted with its window still open takes its fields' windows along too.
    html = new CGoxHtmlCtrl;
    ASSERT_TRUE(html->Create(&top, CRect(0, 0, 320, 240), 10));
    ASSERT_TRUE(html->SetHtml(page));
    delete html;
    EXPECT_EQ(ctl::ControlState::LiveStates().load(), before) << page;
  }
  // A control made again after its window went places the new page's fields.
  CGoxHtmlCtrl again;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(again.Create(&top, CRect(0, 0, 320, 240), 10));
    ASSERT_TRUE(again.SetHtml(pages[0]));
    EXPECT_NE(again.GetFieldWindow("a"), nullptr) << round;
    again.DestroyWindow();
    EXPECT_EQ(again.GetFieldWindow("a"), nullptr) << "no handle outlives its window";
    EXPECT_EQ(ctl::ControlState::LiveStates().load(), before);
  }
  top.DestroyWindow();
}

// A local page takes its style sheets from the machine's files; a page from the network takes
// none (not even by a file: address), and no page reads a device that would never end.
TEST_F(Html, OnlyLocalPagesTakeLocalFilesAndOnlyRegularOnes) {
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/goxhtmlXXXXXX";
  std::vector<char> dir(pattern.begin(), pattern.end());
  dir.push_back(0);
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string css = std::string(dir.data()) + "/tall.css";
  FILE* f = fopen(css.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("p { height: 900px; margin: 0 }", f);
  fclose(f);
  const std::string page = "<html><head><link rel=\"stylesheet\" href=\"file:" + css +
                           "\"><link rel=\"stylesheet\" href=\"file:/dev/zero\"></head><body style=\"margin:0\"><p>x</p></body></html>";
  struct {
    std::string base;
    bool tall;
  } cases[] = {{std::string(dir.data()) + "/here.html", true}, {"http://example.invalid/page.html", false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(html.SetHtml(page.c_str(), c.base.c_str())) << c.base;
    EXPECT_EQ(html.GetPageHeight() >= 900, c.tall) << c.base << ": " << html.GetPageHeight();
  }
  remove(css.c_str());
  rmdir(dir.data());
}

// A form's fields are windows over their boxes; the submit button sends them by the form's
// method: GET puts them in the address (asked first, here refused), POST sends them as the body
// and shows the answer; the reset button brings back what the page gave; scripts never run.
TEST_F(Html, FormsSendTheirFieldsByTheirMethodAndResetRestoresThem) {
  std::string body, type;
  httplib::Server http;
  http.Post("/order", [&](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    type = req.get_header_value("Content-Type");
    res.set_content("<html><head><title>Done</title></head><body>ok</body></html>", "text/html");
    res.set_header("Connection", "close");  // the server stops at once after the test
  });
  const int port = http.bind_to_any_port("127.0.0.1");
  std::thread server([&] { http.listen_after_bind(); });
  while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string base = "http://127.0.0.1:" + std::to_string(port) + "/pages/form.html";
  const std::string page =
      "<html><body style=\"margin:0\">"
      "<form action=\"/order\" method=\"post\" onsubmit=\"return false\">"
      "<input name=\"code\" value=\"2330\"> <input type=\"password\" name=\"pw\">"
      "<input type=\"hidden\" name=\"t\" value=\"a b&c\">"
      "<input type=\"checkbox\" name=\"rt\" checked> <input type=\"checkbox\" name=\"odd\" value=\"1\">"
      "<input type=\"radio\" name=\"side\" value=\"B\" checked><input type=\"radio\" name=\"side\" value=\"S\">"
      "<select name=\"mkt\"><option value=\"TW\">Taiwan</option><option value=\"US\" selected>US</option></select>"
      "<textarea name=\"memo\">hi</textarea>"
      "<input type=\"submit\" name=\"go\" value=\"Send\"><input type=\"reset\" value=\"Again\">"
      "<script>document.forms[0].code.value='x'</script>"
      "</form>"
      "<form action=\"find\"><input name=\"q\" value=\"MediaTek 2454\"><button>Find</button></form>"
      "</body></html>";
  ASSERT_TRUE(html.SetHtml(page.c_str(), base.c_str()));
  top.UpdateWindow();
  HWND code = html.GetFieldWindow("code"), sell = html.GetFieldWindow("side", 1), go = html.GetFieldWindow("go");
  ASSERT_NE(code, nullptr);
  ASSERT_NE(sell, nullptr);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(html.GetFieldWindow("t"), nullptr) << "a hidden field has no window";
  char text[64] = "";
  ::GetWindowTextA(code, text, sizeof text);
  EXPECT_STREQ(text, "2330") << "the script did not run";
  RECT rc;
  ::GetWindowRect(code, &rc);
  EXPECT_GT(rc.right - rc.left, 60) << "a text field is about 20 characters wide";
  EXPECT_TRUE(::IsWindowVisible(code));

  // Edited, then reset: the page's values come back.
  ::SetWindowTextA(code, "9999");
  ::SendMessageA(sell, BM_CLICK, 0, 0);
  EXPECT_EQ(::SendMessageA(html.GetFieldWindow("side", 0), BM_GETCHECK, 0, 0), BST_UNCHECKED) << "one radio of a name";
  auto byText = [&](const char* want) {
    for (HWND c = ::GetWindow(html.m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      char t[16] = "";
      ::GetWindowTextA(c, t, sizeof t);
      if (std::string(t) == want) return c;
    }
    return HWND(nullptr);
  };
  HWND reset = byText("Again");
  ASSERT_NE(reset, nullptr);
  ::SendMessageA(reset, BM_CLICK, 0, 0);
  ::GetWindowTextA(code, text, sizeof text);
  EXPECT_STREQ(text, "2330");
  EXPECT_EQ(::SendMessageA(html.GetFieldWindow("side", 0), BM_GETCHECK, 0, 0), BST_CHECKED);

  // The GET form: its fields go in the address, which is asked for first.
  ASSERT_NE(byText("Find"), nullptr);
  ::SendMessageA(byText("Find"), BM_CLICK, 0, 0);
  EXPECT_EQ(html.asked, "http://127.0.0.1:" + std::to_string(port) + "/pages/find?q=MediaTek+2454");

  // The POST form with edits: the body holds every field of the form, the answer shows.
  ::SetWindowTextA(code, "2454");
  ::SetWindowTextA(html.GetFieldWindow("pw"), "s3cret");
  ::SendMessageA(sell, BM_CLICK, 0, 0);
  ::SendMessageA(html.GetFieldWindow("mkt"), CB_SETCURSEL, 0, 0);
  html.allow = TRUE;
  ::SendMessageA(go, BM_CLICK, 0, 0);
  EXPECT_EQ(html.asked, "http://127.0.0.1:" + std::to_string(port) + "/order");
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end && html.GetTitle() != "Done";) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(html.GetTitle(), "Done");
  EXPECT_EQ(body, "code=2454&pw=s3cret&t=a+b%26c&rt=on&side=S&mkt=TW&memo=hi&go=Send");
  EXPECT_EQ(type, "application/x-www-form-urlencoded");
  EXPECT_EQ(html.GetFieldWindow("code"), nullptr) << "the answer page has no fields";
  http.stop();
  server.join();

  // A form whose action is a file: the page changes after the click, its button going with it.
  const char* tmp = getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/goxhtmlXXXXXX";
  std::vector<char> dir(pattern.begin(), pattern.end());
  dir.push_back(0);
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string next = std::string(dir.data()) + "/next.html";
  FILE* f = fopen(next.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("<html><head><title>Next</title></head><body>next</body></html>", f);
  fclose(f);
  const std::string local = "<form action=\"next.html\"><input type=\"submit\" name=\"go\" value=\"Go\"></form>";
  ASSERT_TRUE(html.SetHtml(local.c_str(), (std::string(dir.data()) + "/here.html").c_str()));
  ASSERT_NE(html.GetFieldWindow("go"), nullptr);
  ::SendMessageA(html.GetFieldWindow("go"), BM_CLICK, 0, 0);
  EXPECT_EQ(html.asked, next + "?go=Go");
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
  EXPECT_EQ(html.GetTitle(), "Next") << "a file address with a query opens the file";
  remove(next.c_str());
  rmdir(dir.data());
}

}  // namespace

namespace {

// A control made with its kind and colour style keeps both, takes exactly the window styles it
// was given (a child in any case) and shows pages as any other.
TEST(HtmlCreate, KindStyleAndWindowStylesAreKept) {
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "html", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr));
  struct Case {
    DWORD style;
    BOOL visible;
  };
  for (const Case& c : {Case{WS_CHILD | WS_VISIBLE, TRUE}, Case{0, FALSE}}) {
    CGoxHtmlCtrl html;
    ASSERT_TRUE(html.Create(CRect(0, 0, 0, 0), &top, 1, 3, 2, c.style));
    EXPECT_EQ(3, html.GetKind());
    EXPECT_EQ(2, html.GetColorStyle());
    const DWORD got = static_cast<DWORD>(::GetWindowLongA(html.m_hWnd, GWL_STYLE));
    EXPECT_NE(0u, got & WS_CHILD);
    EXPECT_EQ(c.visible, (got & WS_VISIBLE) != 0 ? TRUE : FALSE);
    EXPECT_EQ(&top, html.GetParent());
    EXPECT_TRUE(html.SetHtml("<html><head><title>T</title></head><body>x</body></html>"));
    EXPECT_EQ(CString("T"), html.GetTitle());
    html.DestroyWindow();
  }
  top.DestroyWindow();
}

}  // namespace

// A drag over the text selects from the press to the pointer, highlighted; a click ends it;
// select all takes every line (CR LF between them, a space between words), and Copy puts the
// selection on the clipboard; a drag over a link does not follow it.
TEST_F(Html, DragSelectsTextSelectAllAndCopy) {
  const std::string page =
      "<html><body style=\"margin:0\">"
      "<p style=\"margin:0;height:20px\">Hello world</p>"
      "<p style=\"margin:0;height:20px\"><a href=\"http://x/y\">Second</a> line</p>"
      "</body></html>";
  ASSERT_TRUE(html.SetHtml(page.c_str()));
  top.UpdateWindow();
  EXPECT_FALSE(html.IsSelectedNow());
  EXPECT_FALSE(html.Copy()) << "nothing selected";
  // From the first letter to far right of the first line: the whole first line.
  html.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 8));
  html.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 8));
  html.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 8));
  ASSERT_TRUE(html.IsSelectedNow());
  EXPECT_EQ(CString("Hello world"), html.GetSelectedText());
  html.Invalidate();
  top.UpdateWindow();
  EXPECT_GT(Count(0, 0, 120, 20, RGB(51, 153, 255)), 20) << "the selection is highlighted";
  // Into the second line: part of it.
  html.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 8));
  html.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 28));
  html.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 28));
  EXPECT_EQ(CString("Hello world\r\nSecond line"), html.GetSelectedText());
  EXPECT_TRUE(html.asked.empty()) << "the drag ended on the line, not a click on its link";
  // A click ends the selection.
  html.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 8));
  html.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 8));
  EXPECT_FALSE(html.IsSelectedNow());
  // Select all (the browser command 17) and copy.
  EXPECT_TRUE(html.ExecWB(17, 2));
  EXPECT_EQ(CString("Hello world\r\nSecond line"), html.GetSelectedText());
  ASSERT_TRUE(html.Copy());
  ASSERT_TRUE(::OpenClipboard(nullptr));
  HANDLE m = ::GetClipboardData(CF_TEXT);
  ASSERT_NE(nullptr, m);
  EXPECT_STREQ("Hello world\r\nSecond line", static_cast<const char*>(::GlobalLock(m)));
  ::GlobalUnlock(m);
  ::CloseClipboard();
  // A new page ends the selection.
  ASSERT_TRUE(html.SetHtml("<p>Other</p>"));
  EXPECT_FALSE(html.IsSelectedNow());
}

// With selection switched off a drag, select all and copy select nothing, and a selection there
// was ends; switched on again the drag selects.
TEST_F(Html, SelectionSwitchedOffSelectsNothing) {
  ASSERT_TRUE(html.SetHtml("<html><body style=\"margin:0\"><p style=\"margin:0;height:20px\">Hello world</p></body></html>"));
  top.UpdateWindow();
  EXPECT_TRUE(html.HasSelection());
  EXPECT_TRUE(html.ExecWB(17, 2));
  ASSERT_TRUE(html.IsSelectedNow());
  html.SetSelection(FALSE);
  EXPECT_FALSE(html.HasSelection());
  EXPECT_FALSE(html.IsSelectedNow()) << "the selection there was ended";
  const auto drag = [&] {
    html.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 8));
    html.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 8));
    html.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 8));
  };
  drag();
  EXPECT_FALSE(html.IsSelectedNow());
  html.ExecWB(17, 2);
  EXPECT_FALSE(html.IsSelectedNow());
  EXPECT_FALSE(html.Copy());
  html.SetSelection(TRUE);
  drag();
  EXPECT_EQ(CString("Hello world"), html.GetSelectedText());
}

namespace {

class CClickCounter : public CWnd {
 public:
  int notices = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CGoxHtmlCtrl::kHtmlClickNotice) ++notices;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

}  // namespace

// A control told to take no focus hands it back; one told to notice its parent tells it of each
// press before handling it.
TEST(HtmlFocus, NoFocusHandsTheFocusBackAndPressesAreNoticed) {
  CClickCounter top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "html", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
  CGoxHtmlCtrl html;
  ASSERT_TRUE(html.Create(&top, CRect(0, 0, 200, 100), 1));
  ASSERT_TRUE(html.SetHtml("<p>x</p>"));
  struct Case {
    BOOL noFocus, notice;
    bool focused;
    int notices;
  };
  const Case cases[] = {{FALSE, FALSE, true, 0}, {TRUE, TRUE, false, 1}};
  for (const Case& c : cases) {
    top.notices = 0;
    top.SetFocus();
    html.SetNoFocus(c.noFocus);
    html.SetNoticeParent(c.notice);
    html.SetFocus();
    EXPECT_EQ(c.focused, ::GetFocus() == html.m_hWnd) << c.noFocus;
    html.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    html.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(c.notices, top.notices) << c.notice;
  }
  html.DestroyWindow();
  top.DestroyWindow();
}

namespace {

// A parent that keeps the link notices and counts the context menus its control sends it.
class CLinkParent : public CWnd {
 public:
  std::vector<std::pair<UINT, std::string>> notices;
  int menus = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CGoxHtmlCtrl::kHtmlLinkNotice || message == CGoxHtmlCtrl::kHtmlLinkMenuNotice)
      notices.emplace_back(message, reinterpret_cast<LPCSTR>(wParam));
    if (message == WM_CONTEXTMENU) ++menus;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

}  // namespace

// With its links handled by the parent the control follows none: a click on a link and a right
// click on one reach the parent with the link's address; off a link the right click is the
// ordinary context menu, as it is on a link without the switch.
TEST(HtmlLinks, TheParentHandlesTheLinksWhileTheSwitchIsOn) {
  CLinkParent top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "html", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  CGoxHtmlCtrl html;
  ASSERT_TRUE(html.Create(&top, CRect(0, 0, 300, 200), 1));
  ASSERT_TRUE(html.SetHtml("<body style=\"margin:0\"><a href=\"KelvoEvent?2330.TW\" style=\"display:block;height:40px\">"
                           "link</a><p style=\"margin:0;height:40px\">text</p></body>"));
  html.SetbHandleLink(TRUE);
  auto click = [&](UINT down, UINT up, int y) {
    html.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, y));
    html.SendMessage(down, 0, MAKELPARAM(5, y));
    html.SendMessage(up, 0, MAKELPARAM(5, y));
  };
  click(WM_LBUTTONDOWN, WM_LBUTTONUP, 10);
  click(WM_RBUTTONDOWN, WM_RBUTTONUP, 10);
  const std::vector<std::pair<UINT, std::string>> want = {{CGoxHtmlCtrl::kHtmlLinkNotice, "KelvoEvent?2330.TW"},
                                                          {CGoxHtmlCtrl::kHtmlLinkMenuNotice, "KelvoEvent?2330.TW"}};
  EXPECT_EQ(want, top.notices);
  EXPECT_EQ(0, top.menus) << "a link's right click is no context menu";
  top.notices.clear();
  click(WM_RBUTTONDOWN, WM_RBUTTONUP, 60);
  click(WM_LBUTTONDOWN, WM_LBUTTONUP, 60);
  EXPECT_TRUE(top.notices.empty());
  EXPECT_EQ(1, top.menus);
  html.SetbHandleLink(FALSE);
  click(WM_RBUTTONDOWN, WM_RBUTTONUP, 10);
  EXPECT_TRUE(top.notices.empty());
  EXPECT_EQ(2, top.menus);
  html.DestroyWindow();
  top.DestroyWindow();
}

namespace {

// A parent that counts the context menus and the keys its control hands it.
class CKeyCounter : public CWnd {
 public:
  int menus = 0;
  std::vector<WPARAM> keys;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CONTEXTMENU) ++menus;
    if (message == WM_KEYDOWN) keys.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

}  // namespace

// The border, context menu, key and scroll-bar switches: each changes what the control does.
TEST(HtmlSwitches, BorderMenuKeysAndTheOwnScrollBarFollowTheirSwitches) {
  CKeyCounter top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "html", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
  CGoxHtmlCtrl html;
  ASSERT_TRUE(html.Create(&top, CRect(0, 0, 200, 100), 1));
  ASSERT_TRUE(html.SetHtml("<body style=\"margin:0\"><p style=\"margin:0\">one two</p></body>"));
  CRect plain;
  html.GetClientRect(&plain);
  html.Set3DBorder(TRUE);
  CRect edged;
  html.GetClientRect(&edged);
  EXPECT_TRUE(html.Has3DBorder());
  EXPECT_LT(edged.Width(), plain.Width());
  html.Set3DBorder(FALSE);
  EXPECT_FALSE(html.Has3DBorder());

  // The right button offers the parent's menu only while the switch is on.
  for (const BOOL menu : {TRUE, FALSE}) {
    top.menus = 0;
    html.SetContextMenu(menu);
    html.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    html.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(top.menus, menu ? 1 : 0) << menu;
  }

  // Ctrl+A selects the page's text unless the keys are not the page's; a function key goes to
  // the parent while the keyboard is filtered.
  const struct {
    BOOL noKeyDown, filter;
    bool selected;
    size_t parentKeys;
  } keys[] = {{FALSE, FALSE, true, 0}, {TRUE, FALSE, false, 0}, {FALSE, TRUE, true, 1}};
  for (const auto& k : keys) {
    html.ClearSelection();
    top.keys.clear();
    html.SetNoKeyDown(k.noKeyDown);
    html.SetbFilterKeyboard(k.filter);
    BYTE state[256] = {};
    state[VK_CONTROL] = 0x80;
    ::SetKeyboardState(state);
    html.SendMessage(WM_KEYDOWN, 'A', 0);
    state[VK_CONTROL] = 0;
    ::SetKeyboardState(state);
    html.SendMessage(WM_KEYDOWN, VK_F5, 0);
    EXPECT_EQ(html.IsSelectedNow() != FALSE, k.selected) << k.noKeyDown << k.filter;
    EXPECT_EQ(top.keys.size(), k.parentKeys) << k.noKeyDown << k.filter;
  }
  html.SetNoKeyDown(FALSE);
  html.SetbFilterKeyboard(FALSE);

  // The own scroll bar: shown for a page taller than the control, hidden for one that fits
  // unless it must stay; the bar scrolls the page.
  EXPECT_FALSE(html.GetStyle() & WS_VSCROLL);
  html.SetScroll(TRUE);
  EXPECT_FALSE(html.GetStyle() & WS_VSCROLL) << "the page fits";
  html.SetMustHaveScroll(TRUE);
  EXPECT_TRUE(html.GetStyle() & WS_VSCROLL);
  html.SetMustHaveScroll(FALSE);
  EXPECT_FALSE(html.GetStyle() & WS_VSCROLL);
  ASSERT_TRUE(html.SetHtml("<body style=\"margin:0\"><div style=\"height:400px\">tall</div></body>"));
  EXPECT_TRUE(html.GetStyle() & WS_VSCROLL);
  EXPECT_FALSE(html.IsNeedRecalcScroll());
  EXPECT_EQ(html.GetHtmlDocHeight(), 400);
  html.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(html.GetScrollY(), 40);
  EXPECT_EQ(::GetScrollPos(html.m_hWnd, SB_VERT), 40);
  html.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
  CRect client;
  html.GetClientRect(&client);
  EXPECT_EQ(html.GetScrollY(), 400 - client.Height());
  html.SetScroll(FALSE);
  EXPECT_FALSE(html.GetStyle() & WS_VSCROLL);
  html.SetScrollBarColor(2);
  EXPECT_EQ(html.GetColorStyle(), 2);
  html.SetScrollBarColor(7);
  EXPECT_EQ(html.GetColorStyle(), 0);
  html.DestroyWindow();
  top.DestroyWindow();
}

// The owner hears a shown page's title and the link under the pointer (empty once it leaves).
TEST(HtmlEvents, APagesTitleAndTheLinkUnderThePointerReachTheOwner) {
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "html", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr));
  CGoxHtmlCtrl html;
  ASSERT_TRUE(html.Create(&top, CRect(0, 0, 300, 100), 1));
  std::vector<std::string> heard;
  html.SetBrowserEventSink([&](int e, const CString& text) { heard.push_back(std::to_string(e) + ":" + (LPCSTR)text); });
  ASSERT_TRUE(html.SetHtml("<html><head><title>Quotes</title></head><body style=\"margin:0\">"
                           "<p style=\"margin:0;height:40px\"><a href=\"http://x.example/a.htm\">link</a></p>"
                           "<p style=\"margin:0\">plain</p></body></html>"));
  html.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 8));
  html.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(8, 9));
  html.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(5, 50));
  EXPECT_EQ(heard, (std::vector<std::string>{"113:Quotes", "102:http://x.example/a.htm", "102:"}));
  html.SetBrowserEventSink(nullptr);
  html.DestroyWindow();
  top.DestroyWindow();
}
