// The folder browser walks into and out of folders and answers the folder picked.
#include "platform/xtp/CXTBrowseDialog.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/mfc/AfxWinDefs.h"
#include "platform/user/user_testutil.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// Each step runs when the modal loop has gone idle again.
class CScriptedBrowse : public CXTBrowseDialog {
 public:
  std::deque<std::function<void(CScriptedBrowse*)>> steps;
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
    if (!steps.empty() && IsWindowVisible()) {
      auto step = std::move(steps.front());
      steps.pop_front();
      step(this);
    }
    return !steps.empty();  // the steps send, not post: keep idling while some are left
  }
  std::vector<std::string> Entries() {
    std::vector<std::string> out;
    int n = (int)SendDlgItemMessage(lst1, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
      char buf[256] = {};
      SendDlgItemMessage(lst1, LB_GETTEXT, i, (LPARAM)buf);
      out.push_back(buf);
    }
    return out;
  }
  std::string Text(int id) {
    CString s;
    GetDlgItemText(id, s);
    return (LPCSTR)s;
  }
  void Open(int index) {
    SendDlgItemMessage(lst1, LB_SETCURSEL, index, 0);
    SendMessage(WM_COMMAND, MAKEWPARAM(lst1, LBN_DBLCLK), (LPARAM)GetDlgItem(lst1)->m_hWnd);
  }
  void Press(int id) { SendDlgItemMessage(id, BM_CLICK, 0, 0); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptedBrowse, CXTBrowseDialog)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class BrowseDialogTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    root_ = gox::test::MakeTempDir("xtpbrowse.");
    ASSERT_FALSE(root_.empty());
    const char* old = getenv("MIRATHOLM_HOME");
    hadHome_ = old != nullptr;
    if (old) oldHome_ = old;
    setenv("MIRATHOLM_HOME", root_.c_str(), 1);
    for (const char* d : {"/Data", "/Data/Alpha", "/Data/Alpha/Inner", "/Data/beta"}) mkdir((root_ + d).c_str(), 0700);
    std::ofstream(root_ + "/Data/file.txt") << "x";
  }
  void TearDown() override {
    if (hadHome_) setenv("MIRATHOLM_HOME", oldHome_.c_str(), 1);
    else unsetenv("MIRATHOLM_HOME");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    UserTest::TearDown();
  }
  std::string root_, oldHome_;
  bool hadHome_ = false;
};

TEST_F(BrowseDialogTest, WalksFoldersAndAnswersThePickedOne) {
  CScriptedBrowse dlg;
  dlg.SetTitle("Choose the log folder");
  dlg.SetSelPath("C:\\Data\\");
  std::vector<std::string> seen;
  dlg.steps.push_back([&](CScriptedBrowse* d) {
    EXPECT_EQ(d->Text(stc1), "Choose the log folder");
    EXPECT_EQ(d->Text(stc4), "C:\\Data");
    EXPECT_EQ(d->Entries(), (std::vector<std::string>{"[..]", "[Alpha]", "[beta]"})) << "folders only";
    d->Open(1);
  });
  dlg.steps.push_back([&](CScriptedBrowse* d) {
    EXPECT_EQ(d->Text(stc4), "C:\\Data\\Alpha");
    EXPECT_EQ(d->Entries(), (std::vector<std::string>{"[..]", "[Inner]"}));
    d->Open(0);
  });
  dlg.steps.push_back([&](CScriptedBrowse* d) {
    EXPECT_EQ(d->Text(stc4), "C:\\Data");
    d->SendDlgItemMessage(lst1, LB_SETCURSEL, 2, 0);
    d->Press(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(std::string((LPCSTR)dlg.GetSelPath()), "C:\\Data\\beta");
}

TEST_F(BrowseDialogTest, OkWithoutSelectionPicksTheFolderShownAndCancelKeepsThePath) {
  struct Case {
    const char* start;
    int button;
    INT_PTR result;
    const char* path;
  } cases[] = {{"C:\\Data\\Alpha", IDOK, IDOK, "C:\\Data\\Alpha"},
               {"C:\\Data\\Alpha", IDCANCEL, IDCANCEL, "C:\\Data\\Alpha"},
               {"C:\\Data\\missing", IDCANCEL, IDCANCEL, "C:\\Data\\missing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    CScriptedBrowse dlg;
    dlg.SetSelPath(c.start);
    std::string shown;
    dlg.steps.push_back([&](CScriptedBrowse* d) {
      shown = d->Text(stc4);
      d->Press(c.button);
    });
    EXPECT_EQ(dlg.DoModal(), c.result);
    EXPECT_EQ(std::string((LPCSTR)dlg.GetSelPath()), c.path);
    if (std::string(c.start).find("missing") != std::string::npos) {
      EXPECT_NE(shown, c.start) << "a missing start folder shows the current folder";
    }
  }
  CXTBrowseDialog probe;
  EXPECT_FALSE(probe.BrowseTo("C:\\Data\\file.txt")) << "a file is not a folder";
  EXPECT_TRUE(probe.BrowseTo("C:\\Data"));
  EXPECT_TRUE(probe.BrowseTo("Alpha"));
  EXPECT_EQ(std::string((LPCSTR)probe.GetFolder()), "C:\\Data\\Alpha");
}

}  // namespace
