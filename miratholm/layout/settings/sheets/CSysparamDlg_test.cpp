/*
 * Runs the real modal sheet and plays the user by queued steps. Each test fills m_steps, and the
 * test dialog runs one step at a time when its message loop goes idle, so a step sees the finished
 * effects of the one before. The test host records message ids and callbacks in order in m_log,
 * which the tests compare as a whole. The fixture points the shared system parameters at a
 * temporary folder. The last step of a test has to close the sheet, or the modal run would not
 * return.
 */
#include "miratholm/layout/settings/sheets/CSysparamDlg.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "miratholm/common/global/SysParam.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/mfc/afxmsg.h"
#include "platform/mfc/afxwin.h"

namespace {

namespace fs = std::filesystem;
using Step = std::function<void(class CTestDlg*)>;

class CTestDlg : public CSysparamDlg {
 public:
  CTestDlg() : CSysparamDlg("System", nullptr, 0) {}
  // The modal loop sends this message when its queue is empty. Steps wait until the sheet is
  // visible, since the first page does not exist before that.
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
    if (!m_steps.empty() && IsWindowVisible()) {
      // The step leaves the queue before it runs, so an idle message arriving during the step
      // cannot start it again.
      Step step = std::move(m_steps.front());
      m_steps.pop_front();
      step(this);
      // An empty message wakes the loop, which then goes idle again and reaches the next step;
      // without it the sheet would wait for real input.
      if (!m_steps.empty()) PostMessage(WM_NULL);
    }
    return 0;
  }
  CWnd* Item(CPropertyPage& page, int id) { return page.GetDlgItem(id); }
  void Click(CPropertyPage& page, int id) {
    CWnd* w = page.GetDlgItem(id);
    // A failed assertion leaves only this helper; the calling step goes on.
    ASSERT_NE(nullptr, w) << id;
    w->SendMessage(BM_CLICK);
  }
  // OK and Cancel belong to the sheet and not to a page, so the command goes to the sheet's own
  // window.
  void Press(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, id)); }
  void Select(CPropertyPage& page, int id, int index) {
    // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand as a real
    // choice would cause it; OnHomeEntry depends on it.
    page.SendDlgItemMessage(id, CB_SETCURSEL, index);
    page.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)page.GetDlgItem(id)->m_hWnd);
  }
  int Sel(CPropertyPage& page, int id) { return (int)page.SendDlgItemMessage(id, CB_GETCURSEL); }
  int Check(CPropertyPage& page, int id) { return (int)page.SendDlgItemMessage(id, BM_GETCHECK); }
  CString Text(CPropertyPage& page, int id) {
    CString s;
    page.GetDlgItemText(id, s);
    return s;
  }
  // The sheet's picture, kept for viewing when GOX_SHOT_DIR names a folder.
  void Shot(const char* name) {
    // With the variable unset or empty no picture is taken, so the results do not depend on it.
    if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
      UpdateWindow();
      EXPECT_TRUE(DisplayScreenshot(m_hWnd, (std::string(keep) + "/" + name).c_str()));
    }
  }
  std::deque<Step> m_steps;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDlg, CSysparamDlg)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class CTestHost : public ISysparamHost {
 public:
  int GetHotKey(int i) override { return m_keys[i]; }
  void SetHotKey(int i, int key, BOOL) override { m_keys[i] = key; }
  BOOL HasOwnerFrame() override { return m_frame; }
  BOOL GetDefaultHomePage(int i, CString& title, CString& url) override {
    title.Format("Home%d", i + 1);
    url.Format("http://home/%d", i + 1);
    return TRUE;
  }
  BOOL GetActivePageLink(CString& title, CString& url, CString& error) override {
    // An empty m_link plays the case without a usable active document.
    if (m_link.empty()) {
      error = "Unknown";
      return FALSE;
    }
    title = m_link.c_str();
    url = "file:///pages/active.goxp";
    return TRUE;
  }
  BOOL ChoosePageFile(CWnd*, CString& path) override {
    path = m_chosen.c_str();
    // An empty m_chosen plays a cancelled picker.
    return !m_chosen.empty();
  }
  void SetAlertHistSys(BOOL show) override { m_alertHist = show; }
  void OnSysparamChanged() override { m_log.push_back("changed"); }
  void OnSaveSettingByAccChanged(int from, int to) override { m_log.push_back("byacc " + std::to_string(from) + ">" + std::to_string(to)); }
  int MessageBoxId(CWnd*, UINT id, UINT) override {
    m_log.push_back(std::to_string(id));
    // The same answer goes to every box shown by id; it matters only for the Yes/No question about
    // per-account storage.
    return m_answer;
  }
  int MessageBoxText(CWnd*, const CString& text, UINT) override {
    m_log.push_back((LPCSTR)text);
    return IDOK;
  }
  // F11 and F12, entries 10 and 11 of the lists. They differ, so a test that leaves them alone
  // passes the hot-key check.
  int m_keys[2] = {112 + 10, 112 + 11};
  BOOL m_frame = FALSE;
  std::string m_link, m_chosen;
  // -1 tells "never called" apart from the two real values.
  int m_alertHist = -1;
  int m_answer = IDYES;
  std::vector<std::string> m_log;
};

class SysparamDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ControlsRegisterClasses();
    std::string tmpl = (fs::temp_directory_path() / "sysparamdlgXXXXXX").string();
    // mkdtemp writes the generated name over the X characters, so it needs a writable buffer.
    dir_ = mkdtemp(tmpl.data());
    // The parameter object is shared by all tests, so it is reset before it is loaded from the
    // still empty folder. That load also makes Save write there.
    GetSysParam().ResetToDefaults();
    GetSysParam().Load(CString(dir_.c_str()));
    SetSysparamHost(&host_);
    fs::create_directory(dir_ + "/pages");
    std::ofstream(dir_ + "/pages/a.goxp") << "page";
  }
  void TearDown() override {
    // Removed before host_ is destroyed, because the dialog code keeps a plain pointer to it.
    SetSysparamHost(nullptr);
    GetSysParam().ResetToDefaults();
    fs::remove_all(dir_);
  }
  std::string Xml() {
    // A missing file reads as an empty string.
    std::ifstream in(dir_ + "/SysParam.xml", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  CString Page(const char* name) { return CString((dir_ + "/" + name).c_str()); }

  std::string dir_;
  CTestHost host_;
};

TEST_F(SysparamDialog, PagesShowTheLiveValuesAndOkWritesThemAndSaves) {
  CSysParam& sp = GetSysParam();
  // The seeded values differ from one another, so a control bound to the wrong setting would show
  // up in the first checks of each page.
  sp.SetInvalidIDType(1);
  sp.SetCustomPage1(Page("pages/a.goxp"));
  sp.SetKeyBoardType(1);
  sp.SetGridLineType(2);
  sp.SetHomePageType(1, 1);
  const CString pagePath = Page("pages");  // an existing folder passes the check
  CTestDlg dlg;
  dlg.m_steps.push_back([&](CTestDlg* d) {
    CSysparmTab1& p = d->m_tab1;
    d->Shot("sysparam_general.png");
    EXPECT_EQ(BST_CHECKED, d->Check(p, 1164));
    EXPECT_EQ(BST_CHECKED, d->Check(p, 1166));
    EXPECT_FALSE(d->Item(p, 1121)->IsWindowEnabled());
    EXPECT_EQ(BST_CHECKED, d->Check(p, 1169));
    EXPECT_TRUE(d->Item(p, 1122)->IsWindowEnabled());
    EXPECT_EQ(sp.GetCustomPage1(), d->Text(p, 1122));
    EXPECT_EQ(10, d->Sel(p, 1245));
    EXPECT_EQ(11, d->Sel(p, 1246));
    d->Click(p, 1165);
    d->Click(p, 1167);
    EXPECT_TRUE(d->Item(p, 1121)->IsWindowEnabled());
    p.SetDlgItemText(1121, pagePath);
    d->Click(p, 1168);
    // Entry 0 is F1, which must reach the host as 112.
    d->Select(p, 1245, 0);
    // Showing the second page creates it; a page that was never shown is not applied on OK.
    d->SetActivePage(1);
  });
  dlg.m_steps.push_back([&](CTestDlg* d) {
    CSysparmTab2& p = d->m_tab2;
    d->Shot("sysparam_advanced.png");
    EXPECT_EQ(BST_CHECKED, d->Check(p, 1162));
    EXPECT_EQ(2, d->Sel(p, 1243));
    EXPECT_EQ(BST_CHECKED, d->Check(p, 1163));  // entry 0 of type 0
    d->Select(p, 1242, 1);
    EXPECT_EQ(BST_UNCHECKED, d->Check(p, 1163));
    EXPECT_EQ(BST_CHECKED, d->Check(p, 1164));
    EXPECT_EQ(BST_UNCHECKED, d->Check(p, 1165));
    d->Click(p, 1165);  // type 2 without a page of its own: stored as 0
    d->Click(p, 1161);
    d->Select(p, 1243, 0);
    d->Click(p, 1188);
    d->Press(IDOK);
  });
  EXPECT_EQ(IDOK, RunSysparamDialog(dlg));
  // The log holds nothing but the change callback, which proves that no warning or question came
  // up.
  EXPECT_EQ(std::vector<std::string>{"changed"}, host_.m_log);
  EXPECT_EQ(112, host_.m_keys[0]);
  EXPECT_EQ(2, sp.GetInvalidIDType());
  EXPECT_EQ(pagePath, sp.GetCustomPage0());
  EXPECT_TRUE(sp.GetCustomPage1().IsEmpty());
  EXPECT_EQ(0, sp.GetKeyBoardType());
  EXPECT_EQ(0, sp.GetGridLineType());
  EXPECT_EQ(0, sp.GetHomePageType(1));
  // The box was clicked once, so the result must be the opposite of what a newly built parameter
  // object holds, whatever that default is.
  EXPECT_EQ(!CSysParam().GetAlertHistDlgShow(), sp.GetAlertHistDlgShow() != 0);
  EXPECT_EQ(sp.GetAlertHistDlgShow(), host_.m_alertHist);
  // Compares the file with the text built from the live object, so a value changed after the save
  // would be noticed.
  EXPECT_EQ(std::string(sp.BuildXml()), Xml());
}

TEST_F(SysparamDialog, RefusedInputKeepsTheDialogOpenOnItsPage) {
  // Each case makes one input unacceptable and names the expected message and the control that
  // must hold the focus; focus 0 skips that check.
  struct Case {
    const char* name;
    Step bad;
    std::vector<std::string> messages;
    int focus;
  } cases[] = {
      {"same hot keys", [](CTestDlg* d) { d->Select(d->m_tab1, 1246, d->Sel(d->m_tab1, 1245)); }, {"62714"}, 0},
      {"first custom page names nothing",
       [](CTestDlg* d) {
         d->Click(d->m_tab1, 1167);
         d->m_tab1.SetDlgItemText(1121, "/nonexistent/page.goxp");
       },
       {"43505"},
       1121},
      {"second custom page left empty",
       [](CTestDlg* d) { d->Click(d->m_tab1, 1169); },
       {"43506"},
       1122},
  };
  for (Case& c : cases) {
    host_.m_log.clear();
    host_.m_keys[0] = 112 + 10;
    host_.m_keys[1] = 112 + 11;
    GetSysParam().SetCustomPage0("");
    CTestDlg dlg;
    dlg.m_steps.push_back([&](CTestDlg* d) {
      // Visiting both pages creates them both, so a refusal on the first is tested with the second
      // able to apply as well.
      d->SetActivePage(1);
      d->SetActivePage(0);
      // Entry 3 is F4, code 115, a change whose fate shows how far OnApply got.
      d->Select(d->m_tab1, 1245, 3);
      c.bad(d);
      d->Press(IDOK);
    });
    // That this step runs at all shows the OK of the previous step did not close the sheet.
    dlg.m_steps.push_back([&](CTestDlg* d) {
      EXPECT_TRUE(d->IsWindowVisible()) << c.name;
      EXPECT_EQ(0, d->GetActiveIndex()) << c.name;
      if (c.focus) {
        EXPECT_EQ(d->m_tab1.GetDlgItem(c.focus)->m_hWnd, ::GetFocus()) << c.name;
      }
      d->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, RunSysparamDialog(dlg)) << c.name;
    EXPECT_EQ(c.messages, host_.m_log) << c.name;
    EXPECT_FALSE(fs::exists(dir_ + "/SysParam.xml")) << c.name;
    // The hot keys are stored before the custom pages are checked and stay after Cancel.
    EXPECT_EQ(c.focus ? 112 + 3 : 112 + 10, host_.m_keys[0]) << c.name;
  }
}

TEST_F(SysparamDialog, TwoUnlistedHotKeysAreRefusedToo) {
  // Key 0 lies outside the list, so both boxes are left without a selection and compare as equal.
  host_.m_keys[0] = host_.m_keys[1] = 0;
  CTestDlg dlg;
  dlg.m_steps.push_back([](CTestDlg* d) {
    EXPECT_EQ(CB_ERR, d->Sel(d->m_tab1, 1245));
    d->Press(IDOK);
  });
  dlg.m_steps.push_back([](CTestDlg* d) { d->Press(IDCANCEL); });
  EXPECT_EQ(IDCANCEL, RunSysparamDialog(dlg));
  EXPECT_EQ(std::vector<std::string>{"62714"}, host_.m_log);
}

TEST_F(SysparamDialog, CancelChangesNothingAndAnUnopenedPageWritesNothing) {
  CSysParam& sp = GetSysParam();
  // The whole XML text serves as the snapshot, so a change to any parameter in it would be
  // noticed.
  const std::string before(sp.BuildXml());
  {
    CTestDlg dlg;
    dlg.m_steps.push_back([](CTestDlg* d) {
      d->Click(d->m_tab1, 1163);
      d->Click(d->m_tab1, 1181);
      d->SetActivePage(1);
    });
    dlg.m_steps.push_back([](CTestDlg* d) {
      d->Click(d->m_tab2, 1184);
      d->Select(d->m_tab2, 1252, 1);
      d->Press(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, RunSysparamDialog(dlg));
  }
  EXPECT_EQ(before, std::string(sp.BuildXml()));
  EXPECT_FALSE(fs::exists(dir_ + "/SysParam.xml"));

  // Only the first page shown; "No" to the per-account question keeps the stored value.
  sp.SetSingleTab(1);
  sp.SetKeyBoardType(1);
  host_.m_answer = IDNO;
  CTestDlg dlg;
  dlg.m_steps.push_back([](CTestDlg* d) {
    d->Click(d->m_tab1, 1181);
    d->Press(IDOK);
  });
  EXPECT_EQ(IDOK, RunSysparamDialog(dlg));
  // "No" is not a refusal: the question is logged and the run still ends in the change callback
  // and a save.
  EXPECT_EQ((std::vector<std::string>{"62900", "changed"}), host_.m_log);
  EXPECT_EQ(0, sp.m_nSaveSettingByAcc);
  EXPECT_EQ(1, sp.GetSingleTab());
  EXPECT_EQ(1, sp.GetKeyBoardType());
  EXPECT_TRUE(fs::exists(dir_ + "/SysParam.xml"));
}

TEST_F(SysparamDialog, PerAccountYesIsHandedToTheOpener) {
  host_.m_answer = IDYES;
  CTestDlg dlg;
  dlg.m_steps.push_back([](CTestDlg* d) {
    d->Click(d->m_tab1, 1181);
    d->Press(IDOK);
  });
  EXPECT_EQ(IDOK, RunSysparamDialog(dlg));
  // The per-account callback comes last and carries the old and the new value.
  EXPECT_EQ((std::vector<std::string>{"62900", "changed", "byacc 0>1"}), host_.m_log);
  EXPECT_EQ(1, GetSysParam().m_nSaveSettingByAcc);
}

TEST_F(SysparamDialog, AGridLineTypeOutsideTheListIsKept) {
  // The list has entries 0 to 2, so 7 can only survive if OK leaves an empty selection alone.
  GetSysParam().SetGridLineType(7);
  CTestDlg dlg;
  dlg.m_steps.push_back([](CTestDlg* d) { d->SetActivePage(1); });
  dlg.m_steps.push_back([](CTestDlg* d) {
    EXPECT_EQ(CB_ERR, d->Sel(d->m_tab2, 1243));
    d->Press(IDOK);
  });
  EXPECT_EQ(IDOK, RunSysparamDialog(dlg));
  EXPECT_EQ(7, GetSysParam().GetGridLineType());
}

TEST_F(SysparamDialog, FacesNotInstalledShowNoSelectionAndStayStored) {
  CSysParam& sp = GetSysParam();
  // Names that no installed font should have, so neither list can find an entry to select.
  sp.SetDefaultFontFaces("No Such Face", "No Such Digits");
  sp.SetDefaultFont(12);
  CTestDlg dlg;
  dlg.m_steps.push_back([](CTestDlg* d) {
    EXPECT_EQ(CB_ERR, d->Sel(d->m_tab1, 1243));
    EXPECT_EQ(CB_ERR, d->Sel(d->m_tab1, 1244));
    d->Press(IDOK);
  });
  EXPECT_EQ(IDOK, RunSysparamDialog(dlg));
  CString text, digit;
  sp.GetDefaultFontFaces(text, digit);
  EXPECT_EQ(CString("No Such Face"), text);
  EXPECT_EQ(CString("No Such Digits"), digit);
  EXPECT_EQ(12, sp.GetDefaultFont());
}

TEST_F(SysparamDialog, HomePagesComeFromTheFrameAndTheActiveDocument) {
  host_.m_frame = TRUE;
  // Entry 1 has its own page while entry 0 stays empty, which covers both ways of filling the
  // working copies.
  GetSysParam().SetHomePageUrl(1, "Mine@file:///mine.goxp");
  CTestDlg dlg;
  dlg.m_steps.push_back([](CTestDlg* d) { d->SetActivePage(1); });
  dlg.m_steps.push_back([&](CTestDlg* d) {
    CSysparmTab2& p = d->m_tab2;
    EXPECT_EQ(CString("Home1"), d->Text(p, 1121));
    EXPECT_EQ(CString("Home1"), d->Text(p, 1122));  // empty entry: the default page
    EXPECT_FALSE(d->Item(p, 1121)->IsWindowEnabled());
    d->Select(p, 1242, 1);
    EXPECT_EQ(CString("Home2"), d->Text(p, 1121));
    EXPECT_EQ(CString("Mine"), d->Text(p, 1122));
    d->Click(p, 1101);  // no active document: the error text, nothing changes
    EXPECT_EQ(std::vector<std::string>{"Unknown"}, host_.m_log);
    EXPECT_EQ(CString("Mine"), d->Text(p, 1122));
    // From here on the host offers an active document, so the same click that failed now succeeds.
    host_.m_link = "Active";
    d->Click(p, 1101);
    EXPECT_EQ(CString("Active"), d->Text(p, 1122));
    EXPECT_EQ(BST_CHECKED, d->Check(p, 1165));
    d->Click(p, 1102);  // the recent-symbol list is emptied, always with the information
    EXPECT_EQ((std::vector<std::string>{"Unknown", "62504"}), host_.m_log);
    d->Press(IDOK);
  });
  EXPECT_EQ(IDOK, RunSysparamDialog(dlg));
  CSysParam& sp = GetSysParam();
  // The default that was shown for the empty entry has been stored as its page by OK.
  EXPECT_EQ(CString("Home1@http://home/1"), sp.GetHomePageUrl(0));
  EXPECT_EQ(CString("Active@file:///pages/active.goxp"), sp.GetHomePageUrl(1));
  // The type was never clicked; it became 2 because taking the active page selects the custom
  // choice itself.
  EXPECT_EQ(2, sp.GetHomePageType(1));
}

TEST_F(SysparamDialog, PickedPageFileAndAltKeysSwitchPages) {
  host_.m_chosen = std::string(Page("pages/a.goxp"));
  CTestDlg dlg;
  dlg.m_steps.push_back([](CTestDlg* d) {
    d->Click(d->m_tab1, 1167);
    d->Click(d->m_tab1, 1101);
    // The key message is built by hand and passed straight to PreTranslateMessage, so the test
    // needs neither real keyboard input nor the focus.
    MSG msg{};
    msg.hwnd = d->m_hWnd;
    msg.message = WM_SYSKEYDOWN;
    msg.wParam = 'A';
    d->PreTranslateMessage(&msg);
    EXPECT_EQ(1, d->GetActiveIndex());
    msg.wParam = 'G';
    d->PreTranslateMessage(&msg);
    EXPECT_EQ(0, d->GetActiveIndex());
    d->Press(IDOK);
  });
  EXPECT_EQ(IDOK, RunSysparamDialog(dlg));
  // The picked path has passed the existence check, since the fixture created that file.
  EXPECT_EQ(CString(host_.m_chosen.c_str()), GetSysParam().GetCustomPage0());
}

}  // namespace
