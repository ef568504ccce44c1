// CDialog: modal runs driven by injected keys (OK, Cancel, a failed check that keeps the dialog
// open, a modal inside a modal), centring over the owner, modeless dialogs and their keyboard,
// and the operations on the dialog. Controls are the stand-ins of dialog_testutil.h.
#include "platform/mfc/CDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/mfc/DDX.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialog_testutil.h"

using namespace dlgtest;

namespace {

constexpr UINT kDlgMain = 30001, kDlgInner = 30002, kDlgBroken = 30003, kDlgCentered = 30004;

void RegisterTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterFakeControls();
  DialogTemplate t(0, 0, 220, 140, "Main");
  t.Font(9, "MS Shell Dlg")
      .LText(100, "&Name", 5, 5, 40, 8)
      .EditText(101, 50, 5, 100, 12)
      .EditText(102, 50, 20, 40, 12)
      .CheckBox(103, "&Check", 5, 40, 60, 10)
      .RadioButton(104, "One", 5, 55, 40, 10, WS_GROUP | WS_TABSTOP)
      .RadioButton(105, "Two", 5, 67, 40, 10)
      .RadioButton(106, "Three", 5, 79, 40, 10)
      .ComboBox(108, 100, 55, 80, 60, WS_GROUP)
      .DefPushButton(IDOK, "OK", 110, 120, 50, 14, WS_GROUP)
      .PushButton(IDCANCEL, "Cancel", 165, 120, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kDlgMain), t);
  DialogTemplate inner(0, 0, 100, 50, "Inner");
  inner.DefPushButton(IDOK, "OK", 5, 30, 40, 14).PushButton(IDCANCEL, "Cancel", 50, 30, 40, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kDlgInner), inner);
  DialogTemplate broken(0, 0, 100, 50, "Broken");
  broken.DefPushButton(IDOK, "OK", 5, 30, 40, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kDlgBroken), broken);
  DialogTemplate centered(0, 0, 100, 50, "Centered", WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(kDlgCentered), centered);
}

// A dialog whose modal run is scripted: each step runs when the loop has gone idle again, so
// every step sees the effect of the keys the one before injected.
class CScriptDlg : public CDialog {
 public:
  CScriptDlg(UINT id, CWnd* pParent) : CDialog(id, pParent) {}
  std::deque<std::function<void(CScriptDlg*)>> steps;
  std::vector<std::string> log;
  CString m_name = "Alice";
  int m_count = 3;
  int m_check = 1;
  int m_radio = 1;
  CString m_combo = "Beta";
  bool exchange = true;  // the full DoDataExchange, or none
  bool missingControl = false;

  BOOL OnInitDialog() override {
    log.push_back("OnInitDialog");
    if (HWND combo = ::GetDlgItem(m_hWnd, 108))
      for (const char* s : {"Alpha", "Beta", "Gamma"}) ::SendMessageA(combo, kCB_ADDSTRING, 0, (LPARAM)s);
    return CDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    log.push_back(pDX->m_bSaveAndValidate ? "save" : "load");
    if (missingControl) {
      DDX_Text(pDX, 999, m_name);
      return;
    }
    if (!exchange) return;
    DDX_Text(pDX, 101, m_name);
    DDV_MaxChars(pDX, m_name, 8);
    DDX_Text(pDX, 102, m_count);
    DDV_MinMaxInt(pDX, m_count, 1, 10);
    DDX_Check(pDX, 103, m_check);
    DDX_Radio(pDX, 104, m_radio);
    DDX_CBString(pDX, 108, m_combo);
  }
  void OnOK() override {
    log.push_back("OnOK");
    CDialog::OnOK();
  }
  void OnCancel() override {
    log.push_back("OnCancel");
    CDialog::OnCancel();
  }
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
    if (!steps.empty() && IsWindowVisible()) {
      auto step = std::move(steps.front());
      steps.pop_front();
      step(this);
    }
    return 0;
  }
  // A message box of the window system (when there is one) is answered at once.
  afx_msg LRESULT OnEnterIdle(WPARAM wParam, LPARAM) {
    if (wParam == MSGF_MESSAGEBOX) Press(VK_RETURN, "\r");
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptDlg, CDialog)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
  ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

HWND Ctl(CDialog* d, int id) { return ::GetDlgItem(d->m_hWnd, id); }
int FocusId() { return ::GetFocus() ? ::GetDlgCtrlID(::GetFocus()) : 0; }

class CDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFakeControls();
    RegisterTemplates();
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600,
                                400, nullptr, nullptr));
    Pump();
  }
  void TearDown() override {
    owner_.DestroyWindow();
    Pump();
    UnregisterFakeControls();
  }
  // What a thread of the framework does with its queue.
  static void Pump() {
    MSG m;
    for (int n = 0; n < 10000 && ::PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE); ++n)
      if (!AfxPumpMessage()) {
        ::PostQuitMessage(0);
        break;
      }
  }
  CWnd owner_;
};

TEST_F(CDialogTest, OkMovesTheControlsIntoTheMembers) {
  CScriptDlg dlg(kDlgMain, &owner_);
  bool ownerDisabled = false;
  dlg.steps.push_back([&](CScriptDlg* d) {
    ownerDisabled = !owner_.IsWindowEnabled();
    // Loaded from the members.
    EXPECT_EQ(Text(Ctl(d, 101)), "Alice");
    EXPECT_EQ(Text(Ctl(d, 102)), "3");
    EXPECT_EQ(Data(Ctl(d, 103))->check, 1);
    EXPECT_EQ(Data(Ctl(d, 104))->check, 0);
    EXPECT_EQ(Data(Ctl(d, 105))->check, 1);
    EXPECT_EQ(Text(Ctl(d, 108)), "Beta");
    EXPECT_EQ(FocusId(), 101);
    // The user's changes, then Enter.
    ::SetWindowTextA(Ctl(d, 101), "Bob");
    ::SetWindowTextA(Ctl(d, 102), " 7 ");
    ::SendMessageA(Ctl(d, 103), kBM_CLICK, 0, 0);
    ::SendMessageA(Ctl(d, 106), kBM_CLICK, 0, 0);
    ::SendMessageA(Ctl(d, 108), kCB_SETCURSEL, 2, 0);
    Press(VK_RETURN, "\r");
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(owner_.IsWindowEnabled());
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(dlg.m_name, "Bob");
  EXPECT_EQ(dlg.m_count, 7);
  EXPECT_EQ(dlg.m_check, 0);
  EXPECT_EQ(dlg.m_radio, 2);
  EXPECT_EQ(dlg.m_combo, "Gamma");
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"OnInitDialog", "load", "OnOK", "save"}));
}

TEST_F(CDialogTest, FailedCheckKeepsTheDialogOpenOnTheOffendingControl) {
  CScriptDlg dlg(kDlgMain, &owner_);
  struct {
    const char* count;
    bool closes;
  } tries[] = {{"11", false}, {"abc", false}, {"99999999999", false}, {"", false}, {"5", true}};
  for (const auto& t : tries) {
    dlg.steps.push_back([t](CScriptDlg* d) {
      ::SetWindowTextA(Ctl(d, 101), "Carol");
      ::SetWindowTextA(Ctl(d, 102), t.count);
      ::SetFocus(Ctl(d, 103));
      Press(VK_RETURN, "\r");
    });
    if (!t.closes)
      dlg.steps.push_back([t](CScriptDlg* d) {
        EXPECT_TRUE(d->IsWindowVisible()) << t.count;
        EXPECT_EQ(FocusId(), 102) << t.count;
        EXPECT_EQ(Data(Ctl(d, 102))->selEnd, 0xFFFFFFFFu) << t.count;
        // The members before the failed one were read already.
        EXPECT_EQ(d->m_name, "Carol");
        Press(VK_F1);  // a step of its own, so the next try starts from an idle loop
      });
  }
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_count, 5);
  EXPECT_EQ(::GetActiveWindow(), owner_.m_hWnd);
}

TEST_F(CDialogTest, EscapeCancelsAndLeavesTheMembers) {
  CScriptDlg dlg(kDlgMain, &owner_);
  dlg.steps.push_back([](CScriptDlg* d) {
    ::SetWindowTextA(Ctl(d, 101), "Dave");
    Press(VK_ESCAPE, "\x1b");
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_name, "Alice");
  EXPECT_EQ(dlg.log.back(), "OnCancel");
}

// The first answer ends the dialog: a close that comes after it (already in the queue) is no
// second answer.
TEST_F(CDialogTest, AnAnswerIsNotUndoneByALateClose) {
  for (UINT late : {UINT(WM_CLOSE), UINT(WM_COMMAND)}) {
    CScriptDlg dlg(kDlgMain, &owner_);
    dlg.exchange = false;
    dlg.steps.push_back([late](CScriptDlg* d) {
      d->PostMessage(WM_COMMAND, IDOK, 0);
      if (late == WM_CLOSE) d->PostMessage(WM_CLOSE, 0, 0);
      else d->PostMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK) << late;
    Pump();
    EXPECT_EQ(std::count(dlg.log.begin(), dlg.log.end(), "OnOK"), 1) << late;
    EXPECT_EQ(std::count(dlg.log.begin(), dlg.log.end(), "OnCancel"), 0) << late;
  }
}

TEST_F(CDialogTest, ModalInsideModalReturnsEachItsOwnCode) {
  CScriptDlg outer(kDlgMain, &owner_);
  INT_PTR innerResult = 0;
  bool outerDisabled = false, ownerDisabled = false, outerEnabledAfter = false;
  outer.steps.push_back([&](CScriptDlg* d) {
    CScriptDlg inner(kDlgInner, d);
    inner.exchange = false;
    inner.steps.push_back([&](CScriptDlg* in) {
      outerDisabled = !d->IsWindowEnabled();
      ownerDisabled = !owner_.IsWindowEnabled();
      in->EndDialog(77);
    });
    innerResult = inner.DoModal();
    outerEnabledAfter = d->IsWindowEnabled() && ::GetActiveWindow() == d->m_hWnd;
    Press(VK_ESCAPE, "\x1b");
  });
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_EQ(innerResult, 77);
  EXPECT_TRUE(outerDisabled);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(outerEnabledAfter);
  EXPECT_TRUE(owner_.IsWindowEnabled());
}

TEST_F(CDialogTest, ModalDialogIsCentredOverItsOwnerUnlessItPlacesItself) {
  for (UINT id : {kDlgInner, kDlgCentered}) {
    CScriptDlg dlg(id, &owner_);
    dlg.exchange = false;
    CRect r;
    dlg.steps.push_back([&](CScriptDlg* d) {
      d->GetWindowRect(&r);
      d->EndDialog(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    CRect o;
    if (id == kDlgInner) {
      owner_.GetWindowRect(&o);
    } else {
      MONITORINFO mi = {sizeof mi};
      ::GetMonitorInfoA(::MonitorFromWindow(owner_.m_hWnd, MONITOR_DEFAULTTOPRIMARY), &mi);
      o = mi.rcWork;
    }
    EXPECT_LE(std::abs(r.CenterPoint().x - o.CenterPoint().x), 1) << id;
    EXPECT_LE(std::abs(r.CenterPoint().y - o.CenterPoint().y), 1) << id;
  }
}

TEST_F(CDialogTest, FailuresAnswerMinusOne) {
  CScriptDlg missing(12345, &owner_);
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_FALSE(missing.Create(12345, &owner_));
  // Loading into a control the template lacks ends the run at once.
  CScriptDlg broken(kDlgBroken, &owner_);
  broken.missingControl = true;
  EXPECT_EQ(broken.DoModal(), -1);
  EXPECT_TRUE(owner_.IsWindowEnabled());
}

TEST_F(CDialogTest, ModelessDialogTakesKeysThroughPreTranslateMessage) {
  CScriptDlg dlg(kDlgMain, &owner_);
  ASSERT_TRUE(dlg.Create(kDlgMain, &owner_));
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"OnInitDialog", "load"}));
  EXPECT_EQ(Text(Ctl(&dlg, 101)), "Alice");
  dlg.ShowWindow(SW_SHOW);
  Pump();
  EXPECT_EQ(FocusId(), 101);
  struct {
    int op;  // 0 Tab, 1 Shift+Tab, 2 Alt+C
    int focus;
  } steps[] = {{0, 102}, {0, 103}, {0, 104}, {1, 103}, {1, 102}, {2, 103}};
  for (const auto& s : steps) {
    if (s.op == 0) Press(VK_TAB);
    else if (s.op == 1) ShiftPress(VK_TAB);
    else AltPress('C');
    Pump();
    EXPECT_EQ(FocusId(), s.focus);
  }
  EXPECT_EQ(Data(Ctl(&dlg, 103))->check, 0);  // Alt+C clicked it off
  // Enter: OnOK saves and ends; a modeless dialog is only hidden by it.
  Press(VK_RETURN, "\r");
  Pump();
  EXPECT_EQ(dlg.log.back(), "save");
  EXPECT_EQ(dlg.m_check, 0);
  EXPECT_FALSE(dlg.IsWindowVisible());
  HWND h = dlg.m_hWnd;
  dlg.DestroyWindow();
  EXPECT_FALSE(::IsWindow(h));
}

TEST_F(CDialogTest, OperationsMoveTheFocusAndTheDefaultButton) {
  CScriptDlg dlg(kDlgMain, &owner_);
  ASSERT_TRUE(dlg.Create(kDlgMain, &owner_));
  dlg.ShowWindow(SW_SHOW);
  Pump();
  dlg.NextDlgCtrl();
  EXPECT_EQ(FocusId(), 102);
  dlg.PrevDlgCtrl();
  dlg.PrevDlgCtrl();
  EXPECT_EQ(FocusId(), IDCANCEL);
  dlg.GotoDlgCtrl(CWnd::FromHandle(Ctl(&dlg, 102)));
  EXPECT_EQ(FocusId(), 102);
  EXPECT_EQ(Data(Ctl(&dlg, 102))->selEnd, 0xFFFFFFFFu);
  EXPECT_EQ(dlg.GetDefID(), (DWORD)MAKELONG(IDOK, DC_HASDEFID));
  dlg.SetDefID(IDCANCEL);
  EXPECT_EQ(dlg.GetDefID(), (DWORD)MAKELONG(IDCANCEL, DC_HASDEFID));
  CRect r(0, 0, 4, 8);
  dlg.MapDialogRect(&r);
  EXPECT_GT(r.right, 0);
  EXPECT_GT(r.bottom, 0);
  dlg.DestroyWindow();
}

}  // namespace
