// The text views' pieces: the character grid (sizes, writes cut at the line end, double-byte
// characters never split), page bytes laid row by row from any offset, typed page numbers, and
// the base view's life cycle in order.
#include "miratholm/docview/CTextViewWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/codepage.h"

namespace {

// Gives each test a visible top window with an unsized grid as its child. The grid already has its
// font, so tests can call SetSize at once.
class TextScreen : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ASSERT_TRUE(top_.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    // The border is asked for on purpose: the first test checks that PreCreateWindow takes it
    // away.
    ASSERT_TRUE(screen_.Create("", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), &top_, 6504));
    ASSERT_TRUE(screen_.SetFontFace("Monospace"));
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when there may be no window. Destroying the parent
    // takes the grid's window with it, before the base fixture shuts down.
    if (::IsWindow(top_.m_hWnd)) top_.DestroyWindow();
    UserTest::TearDown();
  }
  CWnd top_;
  CTextScreenWnd screen_;
};

TEST_F(TextScreen, TheGridSizesItselfAndCutsWritesAtTheLineEnd) {
  EXPECT_EQ(screen_.GetStyle() & WS_BORDER, 0u);
  EXPECT_FALSE(screen_.SetSize(0, 10));
  ASSERT_TRUE(screen_.SetSize(3, 10));
  CRect rc;
  screen_.GetWindowRect(&rc);
  // Holds only because the window has no border, which would otherwise count in the window
  // rectangle.
  EXPECT_EQ(rc.Width(), 10 * screen_.GetCharWidth());
  EXPECT_EQ(rc.Height(), 3 * screen_.GetLineHeight());
  EXPECT_EQ(screen_.GetLine(2), "          ");

  // Converted to the ANSI code page, where it has to take two bytes for the cases below to mean
  // what they say.
  const CString big5 = ACP("國");  // two bytes
  const struct {
    int row, column;
    CString text;
    bool ok;
    const char* line;  // row's line afterwards ("" when refused)
  } cases[] = {
      {0, 0, "HELLO", true, "HELLO     "},
      {0, 7, "WORLD", true, "HELLO  WOR"},  // cut at the end
      {1, 9, CString("A") + big5, true, "         A"},
      {1, 8, CString("B") + big5, true, "        BA"},  // the lead byte would be alone: left out
      {2, 8, big5, true, nullptr},
      {3, 0, "X", false, ""},  {0, 10, "X", false, ""}, {-1, 0, "X", false, ""},
  };
  // The cases build on each other: the "A" expected after the "B" in row 1 was written by the case
  // before it. Refused writes are checked by their result alone.
  for (const auto& c : cases) {
    EXPECT_EQ(screen_.WriteText(c.row, c.column, c.text, FALSE) != FALSE, c.ok) << c.row << "," << c.column;
    if (c.ok && c.line) {
      EXPECT_EQ(screen_.GetLine(c.row), c.line) << c.row << "," << c.column;
    }
  }
  // Checked apart from the table because its expected text is built at run time, which the table's
  // const char* cannot hold.
  EXPECT_EQ(screen_.GetLine(2), CString("        ") + big5);
  // A new size blanks every line.
  ASSERT_TRUE(screen_.SetSize(2, 4));
  EXPECT_EQ(screen_.GetLine(0), "    ");
  // Row 2 no longer exists, so GetLine gives an empty string instead of blanks.
  EXPECT_EQ(screen_.GetLine(2), "");
  screen_.Invalidate();
  // Forces the paint at once, so OnPaint and Draw run over the new grid.
  screen_.UpdateWindow();
}

TEST_F(TextScreen, PageBytesFillRowsFromTheirOffset) {
  ASSERT_TRUE(screen_.SetSize(3, 5));
  EXPECT_FALSE(WriteTeleCells(screen_, 0, nullptr, 4));
  EXPECT_FALSE(WriteTeleCells(screen_, 0, "ABC", 0));
  // Starts at row 0, column 3: two bytes there, then row 1 from column 0.
  ASSERT_TRUE(WriteTeleCells(screen_, 3, "abcdefghij", 10));
  EXPECT_EQ(screen_.GetLine(0), "   ab");
  EXPECT_EQ(screen_.GetLine(1), "cdefg");
  EXPECT_EQ(screen_.GetLine(2), "hij  ");
  // Bytes past the last row are dropped.
  ASSERT_TRUE(WriteTeleCells(screen_, 12, "XYZUVW", 6));
  // Offset 12 with 5 columns is row 2, column 2. XYZ fills the row behind the "hi" left from the
  // previous write; UVW would need row 3.
  EXPECT_EQ(screen_.GetLine(2), "hiXYZ");
}

TEST(TelePageId, TypedNumbersBecomePageSymbolsOfTheDirectory) {
  const std::set<std::string> listed = {"0001.HK", "0007.HK", "1234.HK"};
  // Stands in for the page directory and receives the padded symbol, never the typed text.
  auto inDirectory = [&](const CString& s) { return listed.count(std::string((LPCSTR)s)) > 0; };
  const struct {
    const char* typed;
    bool ok;
    const char* symbol;
  } cases[] = {
      {"1", true, "0001.HK"},     {"7.hk", true, "0007.HK"}, {"1234.HK", true, "1234.HK"},
      {"9999", true, "9999.HK"},  // the default page, listed or not
      {"2", false, nullptr},      // not in the directory
      {"12345", false, nullptr},  {"7.TW", false, nullptr}, {"1a", false, nullptr},
      {"", false, nullptr},       {".HK", false, nullptr},
  };
  for (const auto& c : cases) {
    CString text = c.typed;
    EXPECT_EQ(NormaliseTelePageId(text, "HK", inDirectory) != FALSE, c.ok) << c.typed;
    // Refused inputs have no expected symbol, so their text afterwards is left unchecked.
    if (c.symbol) {
      EXPECT_EQ(text, c.symbol) << c.typed;
    }
  }
}

// The life cycle a subclass sees, in order.
class RecordingTextView : public CTextViewWnd {
 public:
  // The log belongs to the test and must outlive the view, which writes to it even while being
  // destroyed. content is what CreateContent returns, so false makes creation fail.
  explicit RecordingTextView(std::vector<std::string>* log, bool content) : log_(log), content_(content) {}
  BOOL CreateContent() override {
    log_->push_back("create");
    return content_;
  }
  void DestroyContent() override { log_->push_back("destroy"); }
  BOOL Redraw() override {
    log_->push_back("redraw");
    return TRUE;
  }
  BOOL Subscribe() override {
    log_->push_back("subscribe");
    return TRUE;
  }
  void Unsubscribe() override { log_->push_back("unsubscribe"); }
  void UpdateData() override { log_->push_back("update"); }
  BOOL Reload() override {
    log_->push_back("reload");
    return TRUE;
  }
  void Draw(CDC*) override { log_->push_back("draw"); }

 private:
  std::vector<std::string>* log_;
  bool content_;
};

class TextView : public usertest::UserTest {};

TEST_F(TextView, TheLifeCycleRunsInOrderAndFailedContentFailsCreation) {
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
  std::vector<std::string> log;
  auto* view = new RecordingTextView(&log, true);
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &top, 1));
  // Sent messages are handled before SendMessage returns, which fixes the log order: 0x605 gives
  // update and reload, 0x604 gives redraw.
  view->SendMessage(0x605, 0, 0);
  view->SendMessage(0x604, 0, 0);
  view->Invalidate();
  // Showing the view and invalidating it leave one pending paint between them, so this yields a
  // single "draw".
  view->UpdateWindow();
  view->DestroyWindow();  // deletes itself
  const std::vector<std::string> want = {"create", "subscribe", "update", "reload", "redraw", "draw", "unsubscribe",
                                         "destroy"};
  EXPECT_EQ(log, want);

  log.clear();
  auto* failing = new RecordingTextView(&log, false);
  EXPECT_FALSE(failing->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &top, 2));
  // Only the first entry and the absence of "subscribe" are pinned down; teardown entries may
  // follow. The failing pointer is not used again, since the view may already have deleted itself.
  EXPECT_EQ(log.front(), "create");
  EXPECT_EQ(std::count(log.begin(), log.end(), "subscribe"), 0);
  top.DestroyWindow();
}

}  // namespace
