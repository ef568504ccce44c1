/*
 * Runs real modal sheets with two small pages and checks what reaches the working copy and the
 * defaults. A test queues steps, and OnKickIdle runs them one at a time inside DoModal, in the
 * place of a user. The pages and the replaced question write to g_log, which shows the order of
 * calls. Host, default set and log are shared by the whole process, so SetUp sets them and
 * TearDown takes the host and the default set out again.
 */
#include "miratholm/layout/settings/sheets/CModePropertySheet.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "clientlibs/goxUtil/CProcessMsg.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/DDX.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialog_testutil.h"

namespace {

constexpr UINT kPageA = 30801, kPageB = 30802;
constexpr const char* kQuoteGuid = "{5B0C8A63-SETTINGS-QUOTE}";
std::vector<std::string> g_log;

// The runtime class matters: the sheet's default commands compare it before they copy.
class CTestModeData : public CModeData {
  DECLARE_DYNCREATE(CTestModeData)

 public:
  CTestModeData() : CModeData(4) {}
  void CopyFrom(const CModeData* other) override {
    CopyBaseFrom(other);
    // Relies on the caller having checked the class of other.
    m_rows = static_cast<const CTestModeData*>(other)->m_rows;
  }
  // Differs from the 42 the fixture puts into the defaults, so a result shows which object it came
  // from.
  int m_rows = 5;
};
IMPLEMENT_DYNCREATE(CTestModeData, CModeData)

void RegisterPages() {
  // Templates stay registered for the whole process, while SetUp runs once per test.
  static bool done = false;
  if (done) return;
  done = true;
  for (UINT id : {kPageA, kPageB}) {
    DialogTemplate t(0, 0, 160, 80, id == kPageA ? "General" : "Alerts", WS_CHILD | WS_CAPTION | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg").EditText(101, 10, 10, 60, 12);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(id), t);
  }
}

// A page whose edit holds the working copy's rows (1..99), written on commit.
class CRowsPage : public CModePropertyPage {
 public:
  CRowsPage(UINT id, const char* name) : CModePropertyPage(id), m_name(name) {}
  void LoadFromWorkingCopy() override {
    g_log.push_back(m_name + ":Load");
    // The cast holds because these pages are put into a CTestSheet alone, whose working copy is a
    // CTestModeData.
    m_rows = static_cast<CTestModeData*>(GetWorkingCopy())->m_rows;
  }
  void ResetControls() override {
    g_log.push_back(m_name + ":Reset");
    SetDlgItemInt(101, m_rows);
  }
  BOOL Commit() override {
    g_log.push_back(m_name + ":Commit");
    // Text that is no number gives 0 with ok FALSE, so ok tells an empty field from a typed 0.
    // Both are refused, and so is 200; the working copy is written after the checks, so a refusal
    // leaves it alone.
    BOOL ok = FALSE;
    const int rows = static_cast<int>(GetDlgItemInt(101, &ok, TRUE));
    if (!ok || rows < 1 || rows > 99) return FALSE;
    static_cast<CTestModeData*>(GetWorkingCopy())->m_rows = rows;
    return TRUE;
  }
  std::string m_name;
  int m_rows = 0;
};

class CTestSheet : public CModePropertySheet {
 public:
  CTestSheet(LPCSTR guid, CWnd* parent) : CModePropertySheet(guid, parent, 4) {
    // By the time the body runs the members exist, so their addresses can be handed to the base,
    // which is built before them.
    SetWorkingCopy(&m_working);
    AddPage(&m_a);
    AddPage(&m_b);
  }
  // Answers without a message box, which would otherwise hold up the modal run.
  BOOL AskYesNo(UINT id) override {
    g_log.push_back("Ask:" + std::to_string(id));
    return m_answer;
  }
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
    // Steps wait for the window to be visible, since they work on its controls.
    if (!m_steps.empty() && IsWindowVisible()) {
      // Taken off the queue before it runs: a step may close the sheet or pump messages, and a
      // nested idle call must not run it again.
      auto step = std::move(m_steps.front());
      m_steps.pop_front();
      step(this);
      // Wakes the modal loop so that it goes idle once more; without it the next step would wait
      // for some other message.
      if (!m_steps.empty()) PostMessage(WM_NULL);
    }
    return 0;
  }
  // Sent as a real button would send it, so the click has been handled when the call returns.
  void Click(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, id)); }
  void SetRows(CRowsPage& page, const char* text) { page.SetDlgItemText(101, text); }
  LRESULT Sheet(WPARAM w, LPARAM l) { return OnSheetMessage(w, l); }

  CTestModeData m_working;
  CRowsPage m_a{kPageA, "A"}, m_b{kPageB, "B"};
  BOOL m_answer = TRUE;
  std::deque<std::function<void(CTestSheet*)>> m_steps;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestSheet, CModePropertySheet)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

class CDefaults : public IDefaultModeSet {
 public:
  // Mode 4 is the one CTestSheet passes, so the lookup by mode is tested as well.
  CModeData* GetDefaultModeData(int mode) override { return mode == 4 ? &m_quote : nullptr; }
  BOOL SaveDefaultModeSet() override {
    ++m_saves;
    return TRUE;
  }
  CTestModeData m_quote;
  int m_saves = 0;
};

// The session window's display mode the sheets see.
struct DisplayModeHost : ICommonHost {
  int displayMode = 0;
  int GetDisplayMode(CFrameMgr*) override { return displayMode; }
};

class ModeSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    previousHost_ = GetCommonHost();
    // In place before any sheet opens, because OnInitDialog asks the host for the display mode.
    SetCommonHost(&host_);
    dlgtest::RegisterFakeControls();
    RegisterPages();
    g_log.clear();
    defaults_.m_quote.m_rows = 42;
    CModePropertySheet::SetDefaultModeSet(&defaults_);
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600,
                                400, nullptr, nullptr));
  }
  void TearDown() override {
    // defaults_ goes away with the fixture, and the sheet class would keep pointing at it.
    CModePropertySheet::SetDefaultModeSet(nullptr);
    owner_.DestroyWindow();
    dlgtest::UnregisterFakeControls();
    SetCommonHost(previousHost_);
  }
  DisplayModeHost host_;
  ICommonHost* previousHost_ = nullptr;
  CWnd owner_;
  CDefaults defaults_;
};

// Compares the whole log, so an extra, missing or misplaced call fails. In the refused case the
// first OK commits 0, gets FALSE and leaves the sheet open; the second commits 9, hence two
// A:Commit entries and one result. In the cancel case 30 is typed but not committed, so the copy
// still holds 5.
TEST_F(ModeSheet, ShowApplyCancelAndRestoreInTheSheetsOrder) {
  struct Case {
    const char* name;
    std::vector<std::function<void(CTestSheet*)>> steps;
    INT_PTR result;
    int rows;
    std::vector<std::string> log;
  } cases[] = {
      {"OK commits the shown pages in order",
       {[](CTestSheet* s) { s->SetActivePage(1); }, [](CTestSheet* s) { s->SetRows(s->m_b, "12"); },
        [](CTestSheet* s) { s->Click(IDOK); }},
       IDOK, 12,
       {"A:Load", "A:Reset", "B:Load", "B:Reset", "A:Commit", "B:Commit"}},
      {"a page that was never shown is not committed",
       {[](CTestSheet* s) { s->SetRows(s->m_a, "7"); }, [](CTestSheet* s) { s->Click(IDOK); }},
       IDOK, 7,
       {"A:Load", "A:Reset", "A:Commit"}},
      {"a refused value keeps the sheet open until it is mended",
       {[](CTestSheet* s) { s->SetRows(s->m_a, "0"); }, [](CTestSheet* s) { s->Click(IDOK); },
        [](CTestSheet* s) { s->SetRows(s->m_a, "9"); }, [](CTestSheet* s) { s->Click(IDOK); }},
       IDOK, 9,
       {"A:Load", "A:Reset", "A:Commit", "A:Commit"}},
      {"cancel keeps the working copy as it was",
       {[](CTestSheet* s) { s->SetRows(s->m_a, "30"); }, [](CTestSheet* s) { s->Click(IDCANCEL); }},
       IDCANCEL, 5,
       {"A:Load", "A:Reset"}},
      {"restore-defaults reloads and refreshes every shown page",
       {[](CTestSheet* s) { s->SetActivePage(1); }, [](CTestSheet* s) { s->Click(5052); },
        [](CTestSheet* s) { s->Click(IDOK); }},
       IDOK, 42,
       {"A:Load", "A:Reset", "B:Load", "B:Reset", "Ask:5052", "A:Load", "A:Reset", "B:Load", "B:Reset", "A:Commit",
        "B:Commit"}},
      {"No to restore-defaults changes nothing",
       {[](CTestSheet* s) { s->m_answer = FALSE; }, [](CTestSheet* s) { s->Click(5052); },
        [](CTestSheet* s) { s->Click(IDOK); }},
       IDOK, 5,
       {"A:Load", "A:Reset", "Ask:5052", "A:Commit"}},
  };
  for (Case& c : cases) {
    g_log.clear();
    // A fresh sheet for each case: its destructor closes the mutex, so the next one under the same
    // GUID finds no older sheet.
    CTestSheet sheet(kQuoteGuid, &owner_);
    for (auto& step : c.steps) sheet.m_steps.push_back(step);
    EXPECT_EQ(c.result, sheet.DoModal()) << c.name;
    EXPECT_EQ(c.rows, sheet.m_working.m_rows) << c.name;
    EXPECT_EQ(c.log, g_log) << c.name;
  }
}

TEST_F(ModeSheet, SaveAsDefaultCommitsFirstAndLeavesThePaneAlone) {
  CTestSheet sheet(kQuoteGuid, &owner_);
  // 200 lies outside 1..99, so CommitPages fails and neither the question nor the save is reached.
  sheet.m_steps.push_back([](CTestSheet* s) { s->SetRows(s->m_a, "200"); });
  sheet.m_steps.push_back([](CTestSheet* s) { s->Click(5051); });  // refused value: nothing saved
  // Runs after the refused attempt: the default must still be 42 with no save. Then 17 passes and
  // is saved once.
  sheet.m_steps.push_back([&](CTestSheet* s) {
    EXPECT_EQ(0, defaults_.m_saves);
    EXPECT_EQ(42, defaults_.m_quote.m_rows);
    s->SetRows(s->m_a, "17");
    s->Click(5051);
  });
  sheet.m_steps.push_back([](CTestSheet* s) { s->Click(IDCANCEL); });
  // The sheet is cancelled, yet the saved default of 17 stays, for it was written at the command
  // and not on OK.
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  EXPECT_EQ(1, defaults_.m_saves);
  EXPECT_EQ(17, defaults_.m_quote.m_rows);
  EXPECT_EQ(1, defaults_.m_quote.IsInitialized());
}

TEST_F(ModeSheet, OpeningASheetOfTheSameKindCancelsTheFirstOnly) {
  // The second GUID is the counter-check: a sheet of another kind must leave the first one open.
  for (const char* second : {kQuoteGuid, "{5B0C8A63-SETTINGS-TICK}"}) {
    const bool same = std::string(second) == kQuoteGuid;
    CTestSheet first(kQuoteGuid, &owner_);
    first.m_steps.push_back([&](CTestSheet* s) {
      // Constructing it is enough, since the cancel is sent from the constructor; it is not shown
      // and is gone when the step ends.
      CTestSheet other(second, &owner_);
      if (!same) s->Click(IDOK);  // still open: close it here
    });
    EXPECT_EQ(same ? IDCANCEL : IDOK, first.DoModal()) << second;
  }
}

int g_popupCloses = 0;
LRESULT CALLBACK PopupProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Counted before DefWindowProc, which destroys the window on WM_CLOSE.
  if (m == WM_CLOSE) ++g_popupCloses;
  return DefWindowProcA(h, m, w, l);
}

// The sheet that a newer one of its kind cancels first closes the pop-ups it opened.
TEST_F(ModeSheet, ACancelledSheetClosesItsPopupsFirst) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = PopupProc;
  wc.lpszClassName = "ModeSheetPopup";
  RegisterClassA(&wc);
  g_popupCloses = 0;
  HWND popup = nullptr;
  CTestSheet first(kQuoteGuid, &owner_);
  first.m_steps.push_back([&](CTestSheet* s) {
    // For a WS_POPUP window the parent argument names the owner, by which the sheet finds its
    // pop-ups.
    popup = CreateWindowExA(0, "ModeSheetPopup", "", WS_POPUP, 0, 0, 10, 10, s->m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    CTestSheet other(kQuoteGuid, &owner_);
  });
  EXPECT_EQ(IDCANCEL, first.DoModal());
  // The close is posted, so whatever is still queued after the modal run is dispatched before the
  // count is read.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(g_popupCloses, 1);
  // The close may already have destroyed it.
  if (IsWindow(popup)) DestroyWindow(popup);
}

TEST_F(ModeSheet, DefaultButtonsSitAtTheTabRowsRightAndCanBeLeftOut) {
  // The plain display mode (1) has no default buttons, whatever the sheet asks.
  const struct {
    int displayMode;
    BOOL ask;
    // The buttons appear when the sheet asks for them and the mode is not 1: mode 0 without asking
    // shows none, and neither does mode 1 with asking.
    BOOL show;
  } cases[] = {{0, TRUE, TRUE}, {0, FALSE, FALSE}, {2, TRUE, TRUE}, {1, TRUE, FALSE}};
  for (const auto& c : cases) {
    host_.displayMode = c.displayMode;
    const BOOL show = c.show;
    CTestSheet sheet(kQuoteGuid, &owner_);
    // Before DoModal, because the flag is read while the dialog is initialised.
    sheet.SetShowIconButtons(c.ask);
    sheet.m_steps.push_back([show](CTestSheet* s) {
      CWnd* save = s->GetDlgItem(5051);
      CWnd* restore = s->GetDlgItem(5052);
      ASSERT_EQ(show != FALSE, save != nullptr);
      ASSERT_EQ(show != FALSE, restore != nullptr);
      CRect tab, ok, cancel;
      s->GetTabControl()->GetWindowRect(&tab);
      s->GetDlgItem(IDOK)->GetWindowRect(&ok);
      s->GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
      // Holds in all four cases, since OK and Cancel are aligned whether or not the default
      // buttons exist.
      EXPECT_EQ(tab.right, cancel.right);
      EXPECT_LT(ok.right, cancel.left);
      // OK has to stay below the tab control even after the tab row has grown to the height of the
      // buttons.
      EXPECT_GE(ok.top, tab.bottom);
      if (show) {
        CRect rs, rr;
        save->GetWindowRect(&rs);
        restore->GetWindowRect(&rr);
        EXPECT_EQ(tab.right, rs.right);
        // The restore button ends 6 pixels left of the save button.
        EXPECT_EQ(rs.left - 6, rr.right);
        EXPECT_EQ(tab.top, rs.top);
      }
      s->Click(IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, sheet.DoModal());
  }
}

TEST_F(ModeSheet, TheRegisteredMessageOnlyEverCancelsWhenSent) {
  CTestSheet sheet(kQuoteGuid, &owner_);
  const UINT msg = sheet.GetRegisteredMessage();
  ASSERT_NE(0u, msg);
  sheet.m_steps.push_back([msg](CTestSheet* s) {
    // A wParam of 0 asks for the id; the sheet gives the same answer to its own message and to the
    // common probe.
    EXPECT_EQ(static_cast<LRESULT>(msg), s->SendMessage(msg, 0, 0));
    EXPECT_EQ(static_cast<LRESULT>(msg), s->SendMessage(CProcessMsg::GetProbeMessage(), 0, 0));
    // Other commands (OK, a menu command) never run through it.
    EXPECT_EQ(0, s->SendMessage(msg, WM_COMMAND, IDOK));
    EXPECT_EQ(0, s->SendMessage(msg, WM_COMMAND, 6115));
    // Here WM_CLOSE is the wParam; anything there but 0 and WM_COMMAND is answered with 0 and does
    // nothing.
    EXPECT_EQ(0, s->SendMessage(msg, WM_CLOSE, 0));
    // A posted cancel is dropped.
    s->PostMessage(msg, WM_COMMAND, IDCANCEL);
  });
  // Runs after the posted cancel has left the queue, which was posted ahead of the message that
  // wakes this step. Had the cancel worked, DoModal would give IDCANCEL.
  sheet.m_steps.push_back([](CTestSheet* s) { s->Click(IDOK); });
  EXPECT_EQ(IDOK, sheet.DoModal());

  // Without a GUID no message is registered, and the id stays 0.
  CTestSheet plain(nullptr, &owner_);
  EXPECT_EQ(0u, plain.GetRegisteredMessage());
}

}  // namespace
