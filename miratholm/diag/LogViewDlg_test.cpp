// The log-file viewer: today's log followed as it grows (newest line on top), lines split into
// three words and the message, filtered by name and level, cut to the row maximum, the switch to
// the next day's file, and the folder's loss.
#include "miratholm/diag/LogViewDlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "miratholm/diag/diag_testutil.h"

namespace {

// Overriding Now and ShowMessage puts the clock and the message boxes in the test's hands: a
// refusal becomes an id in messages, with no box waiting for a click.
class CTestLogView : public CLogViewDlg {
 public:
  using CLogViewDlg::CLogViewDlg;
  time_t now = time(nullptr);
  std::vector<UINT> messages;
  // Hands the dialog an Enter key press directly, without a message loop, and returns whether the
  // dialog took it. The tests set a box's text first, since the key is what applies it.
  BOOL Key(CWnd& target) {
    MSG m = {};
    m.hwnd = target.GetSafeHwnd();
    m.message = WM_KEYDOWN;
    m.wParam = VK_RETURN;
    return PreTranslateMessage(&m);
  }
  CWnd& Item(int id) { return *GetDlgItem(id); }

 protected:
  time_t Now() const override { return now; }
  void ShowMessage(UINT textId) override { messages.push_back(textId); }
};

class LogViewTest : public diagtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    folder_ = root_ + "/LOG";
    std::filesystem::create_directories(folder_);
  }
  void Append(CTestLogView& dlg, const std::string& text) {
    // The file name is asked for on each call, so after the clock moves the text goes to the new
    // day's file, created if missing. The temporary stream closes with the statement, so the bytes
    // are written before the caller reads.
    std::ofstream(dlg.TodaysFile(), std::ios::binary | std::ios::app) << text;
  }
  // Pumps the window messages until the condition holds (the watcher's notice comes from its thread).
  static bool PumpUntil(const std::function<bool()>& done) {
    // The condition is tested after each pump; running out of time gives false, which the callers'
    // ASSERT_TRUE turns into a failure instead of a hang.
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < end;) {
      HeadlessPump();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Reads one column from top to bottom, so element 0 is the newest line. Column 0 holds the first
  // word and column 3 the message.
  static std::vector<std::string> Rows(CTestLogView& dlg, int column) {
    std::vector<std::string> out;
    for (int i = 0; i < dlg.List().GetItemCount(); ++i) out.push_back(static_cast<LPCTSTR>(dlg.List().GetItemText(i, column)));
    return out;
  }
  static std::string Today() {
    time_t now = time(nullptr);
    struct tm t = {};
    localtime_r(&now, &t);
    char d[16];
    strftime(d, sizeof d, "%Y%m%d", &t);
    return d;
  }
  std::string folder_;
};

TEST(LogViewLines, SplitIntoThreeWordsAndTheMessage) {
  // Runs of blanks and tabs between words count as one separator, while inside the message each
  // tab becomes one blank: two tabs before TimeCost give two blanks. Three words are enough and
  // leave the message empty. For the refused lines only the return value is checked.
  const struct {
    const char* line;
    bool ok;
    const char *first, *second, *level, *message;
  } cases[] = {
      {"Gox 2026/12/19-09:00:00.001 info [42] Gox App InitInstance\r\n", true, "Gox", "2026/12/19-09:00:00.001", "info",
       "[42] Gox App InitInstance"},
      {"TS\t09:00\tERROR   \t spaced message \t\n", true, "TS", "09:00", "ERROR", "spaced message"},
      {"Gox 09:00 info [7] CreateMainFrames\t\tTimeCost: 172\n", true, "Gox", "09:00", "info", "[7] CreateMainFrames  TimeCost: 172"},
      {"Gox 09:00 warn", true, "Gox", "09:00", "warn", ""},
      {"Gox 09:00\n", false, "", "", "", ""},
      {"   \n", false, "", "", "", ""},
  };
  for (const auto& c : cases) {
    LogViewLine l;
    ASSERT_EQ(SplitLogLine(c.line, &l) != FALSE, c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(l.first, CString(c.first));
    EXPECT_EQ(l.second, CString(c.second));
    EXPECT_EQ(l.level, CString(c.level));
    EXPECT_EQ(l.message, CString(c.message));
  }
  const struct {
    const char* word;
    int index;
  } levels[] = {{"error", 0}, {"WARN", 1}, {"Info", 2}, {"debug", 3}, {"notice", -1}, {"[42]", -1}};
  for (const auto& l : levels) EXPECT_EQ(LogLevelIndex(l.word), l.index) << l.word;
}

TEST_F(LogViewTest, FollowsTheGrowingLogNewestOnTopFilteredByLevel) {
  CTestLogView dlg(&owner);
  // Before the dialog: the day's first lines.
  std::ofstream(folder_ + "/Gox" + Today() + ".log", std::ios::binary) << "Gox 09:00:01 info first\n"
                                                                          "Gox 09:00:02\n"  // two words: dropped
                                                                          "Gox 09:00:03 DEBUG hidden\n"  // after info
                                                                          "Gox 09:00:04 notice shown\n";  // no level word
  ASSERT_TRUE(dlg.Show(&owner));
  EXPECT_EQ(dlg.Folder(), folder_);
  // Of the four lines two remain: the list starts at level info, which hides DEBUG, and notice is
  // no level word, so it stays.
  EXPECT_EQ(Rows(dlg, 3), (std::vector<std::string>{"shown", "first"}));
  CString title;
  dlg.GetWindowText(title);
  EXPECT_NE(std::string(title).find(dlg.TodaysFile()), std::string::npos);

  // The file grows: the watcher's notice brings the new lines; a line still being written waits.
  Append(dlg, "TS 09:01:00 error order refused\nGox 09:01:01 info half");
  // Three rows, not four: the text after the last newline does not count as a line yet, and the
  // next append completes it as the single row "half done".
  ASSERT_TRUE(PumpUntil([&] { return dlg.List().GetItemCount() == 3; }));
  EXPECT_EQ(Rows(dlg, 3), (std::vector<std::string>{"order refused", "shown", "first"}));
  EXPECT_EQ(Rows(dlg, 0)[0], "TS");
  Append(dlg, " done\n");
  ASSERT_TRUE(PumpUntil([&] { return dlg.List().GetItemCount() == 4; }));
  EXPECT_EQ(Rows(dlg, 3)[0], "half done");

  // The level list on debug shows the hidden line; the name filter keeps one log (any case).
  dlg.List().DeleteAllItems();
  CComboBox* level = static_cast<CComboBox*>(&dlg.Item(IDC_LOGVIEW_LEVEL));
  level->SetCurSel(3);
  // SetCurSel sends no CBN_SELCHANGE to the parent, so the test sends the notification a user's
  // choice would cause.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGVIEW_LEVEL, CBN_SELCHANGE), reinterpret_cast<LPARAM>(level->GetSafeHwnd()));
  EXPECT_EQ(dlg.List().GetItemCount(), 5);
  dlg.Item(IDC_LOGVIEW_FILTER).SetWindowText("ts");
  EXPECT_TRUE(dlg.Key(dlg.Item(IDC_LOGVIEW_FILTER)));
  EXPECT_EQ(Rows(dlg, 3), (std::vector<std::string>{"order refused"}));
  dlg.DestroyWindow();
}

TEST_F(LogViewTest, RowMaximumKeepsTheNewestAndRefusesTextThatLeadsWithNoPositiveCount) {
  CTestLogView dlg(&owner);
  ASSERT_TRUE(dlg.Show(&owner));
  dlg.Item(IDC_LOGVIEW_MAXROWS).SetWindowText("3");
  EXPECT_TRUE(dlg.Key(dlg.Item(IDC_LOGVIEW_MAXROWS)));
  Append(dlg, "Gox t1 info one\nGox t2 info two\nGox t3 info three\nGox t4 info four\nGox t5 info five\n");
  // Read directly, with no wait for the watcher; of the five lines the two oldest are cut.
  dlg.ReadNewLines();
  EXPECT_EQ(Rows(dlg, 3), (std::vector<std::string>{"five", "four", "three"}));

  // Nothing typed, zero, no digits, a negative number and one above the int range: each must give
  // exactly one message, put the last good text 3 back and leave the rows alone.
  for (const char* bad : {"", "0", "none", "-3", "99999999999"}) {
    dlg.messages.clear();
    dlg.Item(IDC_LOGVIEW_MAXROWS).SetWindowText(bad);
    dlg.Key(dlg.Item(IDC_LOGVIEW_MAXROWS));
    EXPECT_EQ(dlg.messages, std::vector<UINT>{IDS_LOGVIEW_BAD_MAXROWS}) << bad;
    CString text;
    dlg.Item(IDC_LOGVIEW_MAXROWS).GetWindowText(text);
    EXPECT_EQ(text, CString("3"));
    EXPECT_EQ(dlg.List().GetItemCount(), 3);
  }
  // A count followed by other text is its leading number.
  struct Case {
    const char* text;
    int rows;
  } cases[] = {{"2abc", 2}, {"4 5", 4}};
  // The file holds five lines, so the maximum decides the count. Going from 2 rows up to 4 needs
  // lines that were already cut, so a new maximum has to read the file again.
  for (const Case& c : cases) {
    dlg.messages.clear();
    dlg.Item(IDC_LOGVIEW_MAXROWS).SetWindowText(c.text);
    EXPECT_TRUE(dlg.Key(dlg.Item(IDC_LOGVIEW_MAXROWS))) << c.text;
    EXPECT_TRUE(dlg.messages.empty()) << c.text;
    EXPECT_EQ(dlg.List().GetItemCount(), c.rows) << c.text;
  }
  dlg.DestroyWindow();
}

TEST_F(LogViewTest, ShrunkFileAddsNothingUntilItGrowsPastTheOffset) {
  CTestLogView dlg(&owner);
  ASSERT_TRUE(dlg.Show(&owner));
  Append(dlg, "Gox t1 info a long first line of the day\n");
  dlg.ReadNewLines();
  // The first line is 41 bytes long, so the offset stands at 41. The rewritten file has 14 bytes
  // and ends before it: nothing is read and the offset stays. The append brings the file to 63
  // bytes, past the offset, and one more row appears.
  const long offset = dlg.ReadOffset();
  std::ofstream(dlg.TodaysFile(), std::ios::binary | std::ios::trunc) << "Gox t2 info b\n";
  dlg.ReadNewLines();
  EXPECT_EQ(dlg.List().GetItemCount(), 1);
  EXPECT_EQ(dlg.ReadOffset(), offset);
  Append(dlg, "Gox t3 info c grows past the old end of the file\n");
  dlg.ReadNewLines();
  EXPECT_EQ(dlg.List().GetItemCount(), 2);
  dlg.DestroyWindow();
}

TEST_F(LogViewTest, NextDaysFileTakesOverAndTheFolderLossIsShown) {
  CTestLogView dlg(&owner);
  ASSERT_TRUE(dlg.Show(&owner));
  Append(dlg, "Gox t1 info yesterday\n");
  dlg.ReadNewLines();
  ASSERT_EQ(dlg.List().GetItemCount(), 1);
  const std::string before = dlg.FileShown();

  // Midnight: the log starts the new day's file; the viewer switches to it from its first byte.
  dlg.now += 86400;
  Append(dlg, "Gox t2 info today\n");
  // Both conditions are needed: the old list also has one row, so the count alone would hold at
  // once, and the name alone could change before the line is in.
  ASSERT_TRUE(PumpUntil([&] { return dlg.FileShown() != before && dlg.List().GetItemCount() == 1; }));
  EXPECT_EQ(dlg.FileShown(), dlg.TodaysFile());
  EXPECT_EQ(Rows(dlg, 3), (std::vector<std::string>{"today"}));
  CString title;
  dlg.GetWindowText(title);
  EXPECT_NE(std::string(title).find(dlg.TodaysFile()), std::string::npos);
  Append(dlg, "Gox 00:00:01.002 info [4711] Gox App InitInstance\nTS 00:00:01.120 warn [4712] trade service slow: 1200 ms\n"
              "Gox 00:00:02.310 error [4711] quote server lost\n");
  ASSERT_TRUE(PumpUntil([&] { return dlg.List().GetItemCount() == 4; }));
  Shot(dlg, "log_viewer.png");

  // A folder typed into the folder box that does not exist is refused.
  dlg.Item(IDC_LOGVIEW_FOLDER).SetWindowText((root_ + "/nowhere").c_str());
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_LOGVIEW_BROWSE, BN_CLICKED), 0);
  EXPECT_EQ(dlg.messages, std::vector<UINT>{IDS_LOGVIEW_FOLDER_GONE});
  EXPECT_EQ(dlg.Folder(), folder_);

  // Cleared because the refusal above left the same id, which would end the wait before the
  // folder's removal is noticed.
  dlg.messages.clear();
  std::filesystem::remove_all(folder_);
  ASSERT_TRUE(PumpUntil([&] { return !dlg.messages.empty(); }));
  EXPECT_EQ(dlg.messages.back(), static_cast<UINT>(IDS_LOGVIEW_FOLDER_GONE));
  dlg.DestroyWindow();
}

}  // namespace
