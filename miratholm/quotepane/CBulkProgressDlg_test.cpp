// The bulk-request progress dialogs: what the bar and the text show at each step, when they close,
// and what the owner hears.
#include "miratholm/quotepane/CBulkProgressDlg.h"

#include <string>
#include <vector>

#include "miratholm/quotepane/QuotePaneTestRig.h"
#include "platform/controls/commctrl.h"

namespace {

using namespace quotepane_test;

// An owner that keeps the completion messages it is sent.
class Owner : public CWnd {
 public:
  std::vector<WPARAM> done;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_BULK_PROGRESS_DONE) {
      done.push_back(wParam);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

std::string Text(CDialog& dlg) {
  CString text;
  dlg.GetDlgItem(IDC_BULK_PROGRESS_TEXT)->GetWindowText(text);
  return text.GetString();
}

int Position(CDialog& dlg) { return static_cast<int>(dlg.SendDlgItemMessage(IDC_BULK_PROGRESS_BAR, PBM_GETPOS, 0, 0)); }

class BulkProgressTest : public QuotePaneTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(QuotePaneTest::SetUp());
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  }
  void TearDown() override {
    owner_.DestroyWindow();
    QuotePaneTest::TearDown();
  }
  Owner owner_;
};

TEST_F(BulkProgressTest, TheDisplayOnlyDialogShowsThePercentageAndTellsItsOwnerOfTheEnd) {
  CBackFillProgressDlg dlg(&owner_);
  ASSERT_TRUE(dlg.Create(IDD_BULK_PROGRESS, &owner_));
  dlg.ShowWindow(SW_SHOW);
  dlg.SetDlgItemText(IDC_BULK_PROGRESS_TEXT, "Loading");  // a label without a colon stays whole
  dlg.UpdateProgress(5);                                  // no total yet: nothing moves
  EXPECT_EQ("Loading", Text(dlg));
  EXPECT_EQ(0, Position(dlg));
  dlg.SetTotal(200);
  const struct {
    int done;
    const char* text;
    int pos;
  } steps[] = {{1, "Loading: 0%", 0}, {99, "Loading: 49%", 49}, {150, "Loading: 75%", 75}, {300, "Loading: 150%", 100}};
  for (const auto& s : steps) {
    dlg.UpdateProgress(s.done);
    EXPECT_EQ(s.text, Text(dlg)) << s.done;
    EXPECT_EQ(s.pos, Position(dlg)) << s.done;  // the bar's range is 0 to 100
  }
  // More than the total never ends it by itself; exactly the total does, and the owner hears so.
  EXPECT_TRUE(owner_.done.empty());
  EXPECT_TRUE(dlg.IsWindowVisible());
  dlg.UpdateProgress(200);
  EXPECT_EQ("Loading: 100%", Text(dlg));
  EXPECT_EQ(std::vector<WPARAM>({1}), owner_.done);
  EXPECT_FALSE(dlg.IsWindowVisible());
  dlg.DestroyWindow();

  CBackFillProgressDlg cancelled(&owner_, 500);
  ASSERT_TRUE(cancelled.Create(IDD_BULK_PROGRESS, &owner_));
  cancelled.SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_EQ(std::vector<WPARAM>({1, 2}), owner_.done);
  cancelled.DestroyWindow();
}

TEST_F(BulkProgressTest, TheRunningDialogFollowsOnlyItsOwnRequestAndClosesWhenItIsFinished) {
  CBackProcProgressDlg dlg(nullptr);
  ASSERT_TRUE(dlg.StartRequest("1101.TW,1102.TW"));
  ASSERT_NE(0, dlg.GetHandle());
  ASSERT_TRUE(dlg.Create(IDD_BULK_PROGRESS, nullptr));
  dlg.ShowWindow(SW_SHOW);
  auto notify = [&](WPARAM kind, int total, int done, int handle, int finished) {
    HalpNotifyRecord rec;
    rec.Clear();
    rec.SetInt32(0, total);
    rec.SetInt32(4, done);
    rec.SetInt32(8, handle);
    rec.SetInt32(12, finished);
    return dlg.SendMessage(WM_HALP_DATANOTIFY, kind, reinterpret_cast<LPARAM>(rec.data));
  };
  EXPECT_EQ(0, notify(HALPS_BACKPROC + 1, 10, 5, dlg.GetHandle(), 0));  // not a progress report
  EXPECT_EQ(1, notify(HALPS_BACKPROC, 10, 5, dlg.GetHandle() + 1, 0));  // another request's
  EXPECT_EQ(0, Position(dlg));
  EXPECT_EQ(1, notify(HALPS_BACKPROC, 10, 4, dlg.GetHandle(), 0));
  EXPECT_EQ(40, Position(dlg));
  EXPECT_EQ(10, dlg.GetTotal());
  auto ends = [&](const char* tail) {
    const std::string text = Text(dlg), t(tail);
    return text.size() >= t.size() && text.compare(text.size() - t.size(), t.size(), t) == 0;
  };
  EXPECT_TRUE(ends(": 40")) << Text(dlg);
  // Past the total the text says so and the dialog stays; the finished flag ends it with OK.
  EXPECT_EQ(1, notify(HALPS_BACKPROC, 10, 12, dlg.GetHandle(), 0));
  EXPECT_TRUE(ends(": 120")) << Text(dlg);
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(1, notify(HALPS_BACKPROC, 10, 12, dlg.GetHandle(), 1));
  EXPECT_FALSE(dlg.IsWindowVisible());
  dlg.DestroyWindow();
}

}  // namespace
