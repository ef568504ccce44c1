// Property sheets and wizards: the order of the page notifications for page changes, OK,
// Apply and Cancel, refusals at each step, the wizard's Back, Next and Finish, pages added and
// removed while the sheet runs, the buttons the header flags ask for, and the keyboard.
#include "platform/mfc/CPropertySheet.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/commctrl.h"
#include "platform/mfc/DDX.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/dialog_testutil.h"

using namespace dlgtest;
using Strings = std::vector<std::string>;

namespace {

constexpr UINT kPageA = 30201, kPageB = 30202, kPageC = 30203;

Strings g_log;

void RegisterPages() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterFakeControls();
  const struct {
    UINT id;
    const char* caption;
    int cx;
  } pages[] = {{kPageA, "Alpha", 150}, {kPageB, "Beta", 180}, {kPageC, "Gamma", 120}};
  for (const auto& p : pages) {
    DialogTemplate t(0, 0, p.cx, 80, p.caption, WS_CHILD | WS_CAPTION | DS_MODALFRAME);
    t.Font(9, "MS Shell Dlg").EditText(101, 10, 10, 60, 12).CheckBox(102, "&Flag", 10, 30, 60, 10);
    DialogRegisterTemplate(nullptr, MAKEINTRESOURCE(p.id), t);
  }
}

// A page that writes down what it hears and answers as the test says.
class CLogPage : public CPropertyPage {
 public:
  CLogPage(UINT id, const char* name) : CPropertyPage(id), m_name(name) {}
  std::string m_name;
  int m_value = 5;  // kept in 1..10 by the page's data exchange
  bool refuseSetActive = false, refuseApply = false, refuseCancel = false, refuseFinish = false;
  LRESULT nextResult = 0, backResult = 0;
  DWORD wizButtons = 0;  // set on activation when not 0
  std::function<void(CLogPage*)> onWizardNext;

  void Log(const char* what) { g_log.push_back(m_name + ":" + what); }
  BOOL OnInitDialog() override {
    Log("Init");
    return CPropertyPage::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 101, m_value);
    DDV_MinMaxInt(pDX, m_value, 1, 10);
  }
  BOOL OnSetActive() override {
    Log("SetActive");
    if (refuseSetActive) return FALSE;
    if (wizButtons) static_cast<CPropertySheet*>(GetParent())->SetWizardButtons(wizButtons);
    return CPropertyPage::OnSetActive();
  }
  BOOL OnKillActive() override {
    BOOL ok = CPropertyPage::OnKillActive();
    Log(ok ? "KillActive" : "KillActive refused");
    return ok;
  }
  BOOL OnApply() override {
    Log("Apply");
    return refuseApply ? FALSE : CPropertyPage::OnApply();
  }
  void OnReset() override { Log("Reset"); }
  BOOL OnQueryCancel() override {
    Log("QueryCancel");
    return !refuseCancel;
  }
  LRESULT OnWizardNext() override {
    Log("WizNext");
    if (onWizardNext) onWizardNext(this);
    return nextResult;
  }
  LRESULT OnWizardBack() override {
    Log("WizBack");
    return backResult;
  }
  BOOL OnWizardFinish() override {
    Log("WizFinish");
    return !refuseFinish;
  }
};

// A sheet whose modal run is scripted: one step each time its loop goes idle.
class CScriptSheet : public CPropertySheet {
 public:
  CScriptSheet(CWnd* pParent) : CPropertySheet("Settings", pParent) {}
  std::deque<std::function<void(CScriptSheet*)>> steps;
  afx_msg LRESULT OnKickIdle(WPARAM, LPARAM) {
    if (!steps.empty() && IsWindowVisible()) {
      auto step = std::move(steps.front());
      steps.pop_front();
      step(this);
      // The next step waits for the loop to go idle again.
      if (!steps.empty()) PostMessage(WM_NULL);
    }
    return 0;
  }
  HWND Btn(int id) { return ::GetDlgItem(m_hWnd, id); }
  void Click(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), (LPARAM)Btn(id)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptSheet, CPropertySheet)
  ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

bool Visible(HWND h) { return h != nullptr && (::GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE); }
bool Enabled(HWND h) { return h != nullptr && ::IsWindowEnabled(h); }
Strings TakeLog() {
  Strings s = std::move(g_log);
  g_log.clear();
  return s;
}

class PropertySheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFakeControls();
    RegisterPages();
    g_log.clear();
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600,
                                400, nullptr, nullptr));
    sheet_.AddPage(&a_);
    sheet_.AddPage(&b_);
    sheet_.AddPage(&c_);
  }
  void TearDown() override {
    owner_.DestroyWindow();
    UnregisterFakeControls();
  }
  CWnd owner_;
  CScriptSheet sheet_{&owner_};
  CLogPage a_{kPageA, "A"}, b_{kPageB, "B"}, c_{kPageC, "C"};
};

// ---- Tabbed sheets --------------------------------------------------------------------------

TEST_F(PropertySheetTest, PageChangeThenOkNotifyInWin32Order) {
  sheet_.steps.push_back([&](CScriptSheet* s) {
    EXPECT_EQ(TakeLog(), (Strings{"A:Init", "A:SetActive"}));
    EXPECT_EQ(b_.m_hWnd, nullptr);  // pages are made when first shown
    // The tab strip, and OK, Cancel and a disabled Apply; no Help without PSH_HASHELP.
    HWND tab = (HWND)s->SendMessage(PSM_GETTABCONTROL);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(s->GetTabControl(), reinterpret_cast<CTabCtrl*>(CWnd::FromHandle(tab)));
    EXPECT_EQ(Data(tab)->items, (Strings{"Alpha", "Beta", "Gamma"}));
    EXPECT_TRUE(Visible(s->Btn(IDOK)) && Visible(s->Btn(IDCANCEL)) && Visible(s->Btn(ID_APPLY_NOW)));
    EXPECT_FALSE(Enabled(s->Btn(ID_APPLY_NOW)));
    EXPECT_FALSE(Visible(s->Btn(IDHELP)));
    EXPECT_EQ((HWND)s->SendMessage(PSM_GETCURRENTPAGEHWND), a_.m_hWnd);
    // The page sits inside the tab strip; the buttons below it, OK left of Cancel left of Apply.
    CRect rTab, rPage, rOk, rCancel, rApply;
    ::GetWindowRect(tab, &rTab);
    a_.GetWindowRect(&rPage);
    ::GetWindowRect(s->Btn(IDOK), &rOk);
    ::GetWindowRect(s->Btn(IDCANCEL), &rCancel);
    ::GetWindowRect(s->Btn(ID_APPLY_NOW), &rApply);
    EXPECT_TRUE(rTab.PtInRect(rPage.TopLeft()) && rTab.PtInRect(CPoint(rPage.right - 1, rPage.bottom - 1)));
    EXPECT_GE(rOk.top, rTab.bottom);
    EXPECT_LT(rOk.right, rCancel.left);
    EXPECT_LT(rCancel.right, rApply.left);
    EXPECT_EQ(rApply.right, rTab.right);
    // The page is as large as the largest page (Beta is wider than Alpha).
    CRect du(0, 0, 180, 80);
    ::MapDialogRect(s->m_hWnd, &du);
    EXPECT_EQ(rPage.Width(), du.Width());
    EXPECT_TRUE(SelectTab(tab, 1));
  });
  sheet_.steps.push_back([&](CScriptSheet* s) {
    EXPECT_EQ(TakeLog(), (Strings{"A:KillActive", "B:Init", "B:SetActive"}));
    EXPECT_FALSE(a_.IsWindowVisible());
    EXPECT_TRUE(b_.IsWindowVisible());
    EXPECT_EQ(s->GetActiveIndex(), 1);
    Press(VK_RETURN, "\r");  // OK is the default button
  });
  EXPECT_EQ(sheet_.DoModal(), IDOK);
  // The active page is left, then every page that was shown applies, in order; Gamma never
  // was shown and hears nothing.
  EXPECT_EQ(TakeLog(), (Strings{"B:KillActive", "A:Apply", "B:Apply"}));
  EXPECT_TRUE(owner_.IsWindowEnabled());
  EXPECT_EQ(::GetActiveWindow(), owner_.m_hWnd);
}

TEST_F(PropertySheetTest, PagesGoWhereTheTabStripNowIs) {
  // A sheet that moves its tab strip after the layout still shows every later page in the
  // strip's display area.
  auto area = [](HWND tab) {
    CRect r;
    ::GetWindowRect(tab, &r);
    ::SendMessageA(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return r;
  };
  sheet_.steps.push_back([&](CScriptSheet* s) {
    HWND tab = (HWND)s->SendMessage(PSM_GETTABCONTROL);
    CRect r;
    ::GetWindowRect(tab, &r);
    s->ScreenToClient(&r);
    r.OffsetRect(0, 6);
    ::MoveWindow(tab, r.left, r.top, r.Width(), r.Height(), TRUE);
    s->SetActivePage(1);
    CRect page;
    b_.GetWindowRect(&page);
    EXPECT_EQ(area(tab).TopLeft(), page.TopLeft());
    s->SetActivePage(0);
    a_.GetWindowRect(&page);
    EXPECT_EQ(area(tab).TopLeft(), page.TopLeft());
    s->Click(IDCANCEL);
  });
  EXPECT_EQ(sheet_.DoModal(), IDCANCEL);
}

TEST_F(PropertySheetTest, ApplyFollowsSetModifiedAndCancelResetsShownPages) {
  sheet_.m_psh.nStartPage = 1;
  sheet_.steps.push_back([&](CScriptSheet* s) {
    EXPECT_EQ(TakeLog(), (Strings{"B:Init", "B:SetActive"}));
    b_.SetModified();
    EXPECT_TRUE(Enabled(s->Btn(ID_APPLY_NOW)));
    b_.SetModified(FALSE);
    EXPECT_FALSE(Enabled(s->Btn(ID_APPLY_NOW)));
    b_.SetModified();
    EXPECT_TRUE(s->SetActivePage(0));
    TakeLog();
    s->Click(ID_APPLY_NOW);
    // Apply: as OK without closing, and the active page is active again.
    EXPECT_EQ(TakeLog(), (Strings{"A:KillActive", "A:Apply", "B:Apply", "A:SetActive"}));
    EXPECT_FALSE(Enabled(s->Btn(ID_APPLY_NOW)));
    EXPECT_TRUE(s->IsWindowVisible());
    Press(VK_ESCAPE, "\x1b");
  });
  EXPECT_EQ(sheet_.DoModal(), IDCANCEL);
  EXPECT_EQ(TakeLog(), (Strings{"A:QueryCancel", "A:Reset", "B:Reset"}));
}

TEST_F(PropertySheetTest, RefusalsKeepTheSheetWhereItIs) {
  sheet_.steps.push_back([&](CScriptSheet* s) {
    TakeLog();
    HWND tab = (HWND)s->SendMessage(PSM_GETTABCONTROL);
    // A value the page's check refuses: the page cannot be left, OK does not apply.
    ::SetWindowTextA(::GetDlgItem(a_.m_hWnd, 101), "99");
    EXPECT_FALSE(SelectTab(tab, 2));
    EXPECT_EQ(s->GetActiveIndex(), 0);
    EXPECT_FALSE(s->SetActivePage(1));
    s->Click(IDOK);
    EXPECT_EQ(TakeLog(), (Strings{"A:KillActive refused", "A:KillActive refused", "A:KillActive refused"}));
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(a_.m_hWnd, 101));
    // A page that refuses to apply keeps the sheet open; the pages after it hear nothing.
    ::SetWindowTextA(::GetDlgItem(a_.m_hWnd, 101), "7");
    EXPECT_TRUE(s->SetActivePage(1));
    a_.refuseApply = true;
    TakeLog();
    s->Click(IDOK);
    EXPECT_EQ(TakeLog(), (Strings{"B:KillActive", "A:Apply"}));
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ(a_.m_value, 7);
    // Cancel refused by the active page: nothing is reset.
    b_.refuseCancel = true;
    s->Click(IDCANCEL);
    EXPECT_EQ(TakeLog(), (Strings{"B:QueryCancel"}));
    // A page that refuses to be shown: the old one stays.
    c_.refuseSetActive = true;
    EXPECT_FALSE(s->SetActivePage(2));
    EXPECT_EQ(TakeLog(), (Strings{"B:KillActive", "C:Init", "C:SetActive", "B:SetActive"}));
    EXPECT_EQ(s->GetActiveIndex(), 1);
    EXPECT_EQ(Data(tab)->cur, 1);
    s->EndDialog(IDABORT);
  });
  EXPECT_EQ(sheet_.DoModal(), IDABORT);
}

TEST_F(PropertySheetTest, HeaderFlagsChooseTheButtons) {
  sheet_.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
  sheet_.steps.push_back([&](CScriptSheet* s) {
    EXPECT_FALSE(Visible(s->Btn(ID_APPLY_NOW)));
    ASSERT_TRUE(Visible(s->Btn(IDHELP)));
    CRect rTab, rCancel, rHelp;
    ::GetWindowRect((HWND)s->SendMessage(PSM_GETTABCONTROL), &rTab);
    ::GetWindowRect(s->Btn(IDCANCEL), &rCancel);
    ::GetWindowRect(s->Btn(IDHELP), &rHelp);
    EXPECT_EQ(rHelp.right, rTab.right);  // Apply's place is closed up
    EXPECT_LT(rCancel.right, rHelp.left);
    // Changes that cannot be undone: OK becomes Close and Cancel goes grey.
    a_.CancelToClose();
    EXPECT_FALSE(Enabled(s->Btn(IDCANCEL)));
    EXPECT_NE(Text(s->Btn(IDOK)), "OK");
    s->EndDialog(IDOK);
  });
  EXPECT_EQ(sheet_.DoModal(), IDOK);
}

TEST_F(PropertySheetTest, KeyboardTurnsPagesAndTabsThroughTheWholeSheet) {
  sheet_.steps.push_back([&](CScriptSheet* s) {
    HWND tab = (HWND)s->SendMessage(PSM_GETTABCONTROL);
    EXPECT_EQ(::GetFocus(), tab);  // the first tab stop of the sheet
    TakeLog();
    Key(VK_CONTROL, true);
    Press(VK_TAB);
    Key(VK_CONTROL, false);
  });
  sheet_.steps.push_back([&](CScriptSheet* s) {
    EXPECT_EQ(TakeLog(), (Strings{"A:KillActive", "B:Init", "B:SetActive"}));
    Key(VK_CONTROL, true);
    Press(VK_PRIOR);
    Key(VK_CONTROL, false);
  });
  sheet_.steps.push_back([&](CScriptSheet* s) {
    EXPECT_EQ(TakeLog(), (Strings{"B:KillActive", "A:SetActive"}));
    Press(VK_TAB);
  });
  // Tab: from the strip into the page, through its controls, to OK and Cancel (Apply is
  // disabled) and round to the strip.
  for (size_t i = 0; i < 5; ++i)
    sheet_.steps.push_back([&, i](CScriptSheet* s) {
      HWND w = i == 0 ? ::GetDlgItem(a_.m_hWnd, 101)
               : i == 1 ? ::GetDlgItem(a_.m_hWnd, 102)
               : i == 2 ? s->Btn(IDOK)
               : i == 3 ? s->Btn(IDCANCEL)
                        : (HWND)s->SendMessage(PSM_GETTABCONTROL);
      EXPECT_EQ(::GetFocus(), w) << i;
      if (i < 4) Press(VK_TAB);
      else Press(VK_ESCAPE, "\x1b");
    });
  EXPECT_EQ(sheet_.DoModal(), IDCANCEL);
}

// ---- Wizards --------------------------------------------------------------------------------

TEST_F(PropertySheetTest, WizardWalksBackNextAndFinish) {
  sheet_.SetWizardMode();
  a_.wizButtons = PSWIZB_NEXT;
  b_.wizButtons = PSWIZB_BACK | PSWIZB_NEXT;
  c_.wizButtons = PSWIZB_BACK | PSWIZB_FINISH;
  sheet_.steps.push_back([&](CScriptSheet* s) {
    EXPECT_EQ(TakeLog(), (Strings{"A:Init", "A:SetActive"}));
    EXPECT_FALSE(Visible((HWND)s->SendMessage(PSM_GETTABCONTROL)));
    EXPECT_FALSE(Enabled(s->Btn(ID_WIZBACK)));
    EXPECT_TRUE(Visible(s->Btn(ID_WIZNEXT)) && Enabled(s->Btn(ID_WIZNEXT)));
    EXPECT_FALSE(Visible(s->Btn(ID_WIZFINISH)));
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(a_.m_hWnd, 101));
    Press(VK_RETURN, "\r");  // Next is the default button
  });
  sheet_.steps.push_back([&](CScriptSheet* s) {
    EXPECT_EQ(TakeLog(), (Strings{"A:WizNext", "A:KillActive", "B:Init", "B:SetActive"}));
    EXPECT_TRUE(Enabled(s->Btn(ID_WIZBACK)));
    s->Click(ID_WIZBACK);
    EXPECT_EQ(TakeLog(), (Strings{"B:WizBack", "B:KillActive", "A:SetActive"}));
    s->Click(ID_WIZNEXT);
    s->Click(ID_WIZNEXT);
    EXPECT_EQ(TakeLog(), (Strings{"A:WizNext", "A:KillActive", "B:SetActive", "B:WizNext", "B:KillActive",
                                  "C:Init", "C:SetActive"}));
    // The last page asks for Finish: it takes Next's place.
    EXPECT_FALSE(Visible(s->Btn(ID_WIZNEXT)));
    EXPECT_TRUE(Visible(s->Btn(ID_WIZFINISH)) && Enabled(s->Btn(ID_WIZFINISH)));
    c_.refuseFinish = true;
    Press(VK_RETURN, "\r");  // now Finish is the default
  });
  sheet_.steps.push_back([&](CScriptSheet* s) {
    EXPECT_EQ(TakeLog(), (Strings{"C:WizFinish"}));
    EXPECT_TRUE(s->IsWindowVisible());
    c_.refuseFinish = false;
    s->PostMessage(WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, 0), (LPARAM)s->Btn(ID_WIZFINISH));
  });
  EXPECT_EQ(sheet_.DoModal(), ID_WIZFINISH);
  // Finish reaches the active page only.
  EXPECT_EQ(TakeLog(), (Strings{"C:WizFinish"}));
}

TEST_F(PropertySheetTest, WizardSkipsRefusingPagesAndJumpsToTemplateIds) {
  sheet_.SetWizardMode();
  sheet_.m_psh.dwFlags |= PSH_WIZARDHASFINISH;
  b_.refuseSetActive = true;
  sheet_.steps.push_back([&](CScriptSheet* s) {
    TakeLog();
    // Finish is there from the start with PSH_WIZARDHASFINISH.
    EXPECT_TRUE(Visible(s->Btn(ID_WIZFINISH)) && Enabled(s->Btn(ID_WIZFINISH)));
    s->Click(ID_WIZNEXT);  // B will not be shown: C is
    EXPECT_EQ(TakeLog(), (Strings{"A:WizNext", "A:KillActive", "B:Init", "B:SetActive", "C:Init", "C:SetActive"}));
    EXPECT_EQ(s->GetActiveIndex(), 2);
    c_.backResult = kPageA;  // Back straight to A by its template id
    s->Click(ID_WIZBACK);
    EXPECT_EQ(TakeLog(), (Strings{"C:WizBack", "C:KillActive", "A:SetActive"}));
    a_.nextResult = -1;  // Next refused: stay
    s->Click(ID_WIZNEXT);
    EXPECT_EQ(TakeLog(), (Strings{"A:WizNext"}));
    EXPECT_EQ(s->GetActiveIndex(), 0);
    s->Click(IDCANCEL);
  });
  EXPECT_EQ(sheet_.DoModal(), IDCANCEL);
  EXPECT_EQ(TakeLog(), (Strings{"A:QueryCancel", "A:Reset", "B:Reset", "C:Reset"}));
}

TEST_F(PropertySheetTest, PagesComeAndGoWhileTheWizardRuns) {
  CScriptSheet wizard(&owner_);
  wizard.SetWizardMode();
  wizard.AddPage(&a_);
  // The first page decides the rest when Next is pressed.
  a_.onWizardNext = [&](CLogPage*) {
    wizard.AddPage(&c_);
    wizard.AddPage(&b_);
  };
  wizard.steps.push_back([&](CScriptSheet* s) {
    EXPECT_EQ(s->GetPageCount(), 1);
    s->Click(ID_WIZNEXT);
    EXPECT_EQ(s->GetPageCount(), 3);
    EXPECT_EQ(s->GetActivePage(), &c_);
    TakeLog();
    // The active page goes: its neighbour is shown first.
    s->RemovePage(&c_);
    EXPECT_EQ(c_.m_hWnd, nullptr);
    EXPECT_EQ(s->GetActivePage(), &b_);
    EXPECT_EQ(s->GetPageCount(), 2);
    EXPECT_EQ(TakeLog(), (Strings{"B:Init", "B:SetActive"}));
    s->Click(ID_WIZBACK);
    EXPECT_EQ(s->GetActivePage(), &a_);
    s->EndDialog(IDCANCEL);
  });
  EXPECT_EQ(wizard.DoModal(), IDCANCEL);
}

}  // namespace
