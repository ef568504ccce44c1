// The installed-software page: one item per available program and the history summary.
#include "miratholm/session/UserUpDlg.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/session/UserForm.h"
#include "miratholm/session/session_testutil.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

// Stands in for the host that opens pages: it records the title of each request and reports
// success, so the test can tell which message was asked for. It is installed through SetCommonHost
// just for the button step.
struct CBrowserHost : ICommonHost {
  std::vector<std::string> titles;
  BOOL OpenUrlInExplorer(const CString&, const CString&, const CString& title, const CString&) override {
    titles.emplace_back(title.GetString());
    return TRUE;
  }
};

TEST(UserUpDlg, AvailableProgramsAreListedAndSummarisedWithTheirHistory) {
  char arg0[] = "userup_test", arg1[] = "--headless";
  char* argv[] = {arg0, arg1, nullptr};
  ASSERT_TRUE(DisplayInit(2, argv));
  ControlsRegisterClasses();
  CAppList list;
  // Hidden has a history but available is 0, so its absence below shows that a history alone does
  // not list a program. Tool has no history, so its summary must consist of the current version
  // alone.
  struct Spec { const char* name; const char* version; const char* date; int available; bool history; } specs[] = {
      {"Terminal", "2.0.0", "20261201", 1, true}, {"Hidden", "1.0.0", "20250101", 0, true},
      {"Tool", "1.1.0", "20261101", 1, false}};
  for (const Spec& s : specs) {
    auto item = std::make_unique<CAppItem>();
    item->m_strName = s.name;
    item->m_strVersion = s.version;
    item->m_strInstallDate = s.date;
    item->m_nAvailable = s.available;
    if (s.history) item->m_history = {{"20260101", "1.5.0"}, {"20260601", "1.9.0"}};
    // Computed before Add, so the size is the number of items already in the list and the ids run
    // 1900, 1901, 1902.
    item->m_nCommandId = 1900 + static_cast<int>(list.Items().size());
    list.Add(std::move(item));
  }
  {
    // The dialog sits in its own block so that it is gone before the final pump and
    // DisplayShutdown. It works on the list declared outside, which must outlive it.
    CUserUpDlg dlg(&list);
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    ASSERT_EQ(dlg.Programs().GetCount(), 2);
    // The labels come from the session's string table, so the expected texts hold whatever wording
    // the table has.
    std::string v = sessiontest::Text(37105), d = sessiontest::Text(37106);
    EXPECT_EQ(std::string(dlg.Programs().GetText(0)), "Terminal\n" + v + ": 2.0.0\n" + d + ": 20261201");
    CString summary;
    dlg.GetDlgItemText(IDC_UP_SUMMARY, summary);
    // Past versions come first in stored order, then the current one with its install date: 1.5.0,
    // 1.9.0, 2.0.0 for Terminal. An empty line closes each program, the last included.
    EXPECT_EQ(std::string(summary), "Terminal: \r\n" + v + ": 1.5.0 ( 20260101 )\r\n" + v + ": 1.9.0 ( 20260601 )\r\n" + v +
                                        ": 2.0.0 ( 20261201 )\r\n\r\nTool: \r\n" + v + ": 1.1.0 ( 20261101 )\r\n\r\n");
    // The list shows no selection: a click changes nothing.
    CRect r = dlg.Programs().GetItemRect(1);
    // GetItemRect gives client coordinates while the simulated click needs screen coordinates, so
    // the rectangle is converted first.
    dlg.Programs().ClientToScreen(&r);
    HeadlessClick(r.CenterPoint().x, r.CenterPoint().y);
    HeadlessPump();
    EXPECT_EQ(dlg.Programs().GetCurSel(), -1);
    // The list scrolls in its pager, three icon heights per program.
    EXPECT_EQ(dlg.Programs().GetParent(), &dlg.Pager());
    dlg.Pager().RecalcSize();
    // Two listed programs at three icon heights each: with 32-pixel icons the extent is 192.
    EXPECT_EQ(dlg.Pager().GetContentExtent(), 2 * 3 * ::GetSystemMetrics(SM_CYICON));
    // The message button opens the version message in a browser window.
    CBrowserHost browser;
    SetCommonHost(&browser);
    ASSERT_NE(dlg.GetDlgItem(IDC_UP_MESSAGE), nullptr);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_UP_MESSAGE, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_UP_MESSAGE)->GetSafeHwnd()));
    // The recording host is a local object, so the global pointer is cleared before it goes out of
    // scope.
    SetCommonHost(nullptr);
    EXPECT_EQ(browser.titles, std::vector<std::string>{sessiontest::Text(37093)});
    // The summary follows the page's size; the pager its height only.
    CRect page, edit, pager;
    auto rects = [&](CRect& e, CRect& p) {
      dlg.GetDlgItem(IDC_UP_SUMMARY)->GetWindowRect(&e);
      dlg.Pager().GetWindowRect(&p);
    };
    rects(edit, pager);
    dlg.GetWindowRect(&page);
    // SWP_NOMOVE makes the two zeros meaningless: the size alone changes, by 100 across and 60
    // down, which are the differences checked below.
    dlg.SetWindowPos(nullptr, 0, 0, page.Width() + 100, page.Height() + 60, SWP_NOMOVE | SWP_NOZORDER);
    CRect edit2, pager2;
    rects(edit2, pager2);
    EXPECT_EQ(edit2.Width(), edit.Width() + 100);
    EXPECT_EQ(edit2.Height(), edit.Height() + 60);
    EXPECT_EQ(pager2.Width(), pager.Width());
    EXPECT_EQ(pager2.Height(), pager.Height() + 60);
    CRect button;
    dlg.GetDlgItem(IDC_UP_MESSAGE)->GetWindowRect(&button);
    EXPECT_GE(button.top, edit2.bottom) << "the button stays below the summary";
    const char* keep = std::getenv("GOX_SHOT_DIR");
    if (keep != nullptr && *keep != '\0') DisplayScreenshot(dlg.GetSafeHwnd(), (std::string(keep) + "/user_software.png").c_str());
    dlg.DestroyWindow();
  }
  // In the user-information dialog the page is filled once: showing it again adds nothing.
  {
    CUserInfoDlg info(&list);
    ASSERT_TRUE(info.CreateModeless(nullptr));
    CString first, again;
    ASSERT_TRUE(info.SelectTab(1));
    info.SoftwarePage()->GetDlgItemText(IDC_UP_SUMMARY, first);
    // Leaving the page and coming back is what would append a second copy of the text if the page
    // were filled on each showing.
    ASSERT_TRUE(info.SelectTab(0));
    ASSERT_TRUE(info.SelectTab(1));
    info.SoftwarePage()->GetDlgItemText(IDC_UP_SUMMARY, again);
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_EQ(std::string(again), std::string(first));
    EXPECT_EQ(info.SoftwarePage()->Programs().GetCount(), 2);
    info.DestroyWindow();
  }
  HeadlessPump();
  DisplayShutdown();
}

}  // namespace
