// The browser's own printing of a page: sheets on the chosen printer, and the preview of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>

#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/user/input.h"
#include "platform/win32/pathmap.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

int PdfPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string pdf = ss.str();
  int n = 0;
  for (size_t at = pdf.find("/Type /Page "); at != std::string::npos; at = pdf.find("/Type /Page ", at + 1)) ++n;
  return n;
}

std::string Lines(int n) {
  std::string html = "<html><body>";
  for (int i = 0; i < n; ++i) html += "<p>line " + std::to_string(i) + "</p>";
  return html + "</body></html>";
}

// The window the control lives in; a posted kDrive runs the test's steps inside the preview's loop.
class CDriverWnd : public CWnd {
 public:
  static constexpr UINT kDrive = WM_APP + 7;
  std::function<void()> drive;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kDrive && drive) drive();
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class HtmlPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = gox::test::MakeTempDir("htmlprint");
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(top.CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    ASSERT_TRUE(html.Create(&top, CRect(10, 20, 210, 120), 9084));
  }
  void TearDown() override {
    CPrintDialog::SetChooser({});
    top.DestroyWindow();
    std::filesystem::remove_all(dir);
  }
  // Prints to a PDF file of the test's own; the file's path.
  std::string PrintTo(const std::string& name, INT_PTR answer = IDOK) {
    const std::string pdf = dir + "/" + name;
    CPrintDialog::SetChooser([pdf, answer](CPrintDialog& dlg) {
      dlg.m_strOutput = WinPathFromPosix(pdf).c_str();
      return answer;
    });
    return pdf;
  }
  std::string dir;
  CDriverWnd top;
  CGoxHtmlCtrl html;
};

// A page is cut into as many sheets as its height needs, and the control keeps its place and
// scroll in the window; a cancelled print prints nothing.
TEST_F(HtmlPrint, ThePagePrintsOnAsManySheetsAsItNeeds) {
  const struct {
    int lines;
    bool many;
  } cases[] = {{1, false}, {300, true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(html.SetHtml(Lines(c.lines).c_str()));
    html.SetScrollY(40);
    const int scroll = html.GetScrollY();
    const std::string pdf = PrintTo("p" + std::to_string(c.lines) + ".pdf");
    ASSERT_TRUE(html.IEDefaultPrint("Quotes - page list", "Miratholm")) << c.lines;
    const int pages = PdfPages(pdf);
    if (c.many) EXPECT_GT(pages, 2) << c.lines;
    else EXPECT_EQ(pages, 1) << c.lines;
    CRect rc;
    html.GetWindowRect(&rc);
    top.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(10, 20, 210, 120)) << c.lines;
    EXPECT_EQ(html.GetScrollY(), scroll) << c.lines;
    EXPECT_TRUE(html.IsWindowVisible()) << c.lines;
  }
  const std::string cancelled = PrintTo("cancelled.pdf", IDCANCEL);
  EXPECT_FALSE(html.IEDefaultPrint("h", "f"));
  EXPECT_FALSE(std::filesystem::exists(cancelled));
}

// The preview stands over the window (which takes no input meanwhile) until it is closed; its
// print key prints the same sheets.
TEST_F(HtmlPrint, ThePreviewHoldsTheWindowUntilClosedAndPrintsOnAsking) {
  ASSERT_TRUE(html.SetHtml(Lines(300).c_str()));
  const std::string pdf = PrintTo("preview.pdf");
  struct Step {
    bool print;
    bool printed;
  } steps[] = {{false, false}, {true, true}};
  for (const Step& s : steps) {
    std::filesystem::remove(pdf);
    bool ownerDisabled = false, seen = false;
    top.drive = [&] {
      HWND preview = ::FindWindowA(nullptr, "Header text");
      seen = preview != nullptr;
      ownerDisabled = !top.IsWindowEnabled();
      if (preview == nullptr) return;
      ::SendMessageA(preview, WM_KEYDOWN, VK_NEXT, 0);
      if (s.print) {
        BYTE keys[256] = {};
        keys[VK_CONTROL] = 0x80;
        ::SetKeyboardState(keys);
        ::SendMessageA(preview, WM_KEYDOWN, 'P', 0);
        keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
      } else {
        ::SendMessageA(preview, WM_KEYDOWN, VK_ESCAPE, 0);
      }
    };
    top.PostMessage(CDriverWnd::kDrive);
    EXPECT_TRUE(html.IEDefaultPrintPreview("Header text", "Footer text"));
    EXPECT_TRUE(seen);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(top.IsWindowEnabled());
    EXPECT_EQ(::FindWindowA(nullptr, "Header text"), nullptr) << "the preview is gone";
    EXPECT_EQ(std::filesystem::exists(pdf), s.printed);
    if (s.printed) EXPECT_GT(PdfPages(pdf), 2);
  }
}

}  // namespace
