#include "clientlibs/goxTrade/CMaintAcctDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr UINT kMsgStep = WM_APP + 7;

// Runs a step once the dialog stands, inside its modal loop.
class ScriptedDlg : public CMaintAcctDlg {
 public:
  using CMaintAcctDlg::CMaintAcctDlg;
  std::function<void(ScriptedDlg&)> step;

 protected:
  BOOL OnInitDialog() override {
    CMaintAcctDlg::OnInitDialog();
    PostMessage(kMsgStep);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kMsgStep) {
      step(*this);
      return 0;
    }
    return CMaintAcctDlg::WindowProc(message, wParam, lParam);
  }
};

CListBox* List(CDialog& d) { return static_cast<CListBox*>(d.GetDlgItem(CMaintAcctDlg::kIdList)); }

}  // namespace

// The list offers "none" before the accounts with the kept one selected; OK and a double click
// keep the selection, a cancel keeps nothing.
TEST(MaintAcctDlg, TheListOffersNoneAndTheAccountsAndOkKeepsTheChoice) {
  const std::vector<CString> accounts = {"B01-A123 stock", "B01-F777 foreign"};
  {
    ScriptedDlg d(nullptr, accounts, 1);
    d.step = [](ScriptedDlg& dlg) {
      ASSERT_EQ(List(dlg)->GetCount(), 3);
      EXPECT_EQ(List(dlg)->GetCurSel(), 2);
      List(dlg)->SetCurSel(1);
      dlg.SendMessage(WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.GetChosen(), 0);
  }
  {
    ScriptedDlg d(nullptr, accounts, 0);
    d.step = [](ScriptedDlg& dlg) {
      List(dlg)->SetCurSel(0);
      dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CMaintAcctDlg::kIdList, LBN_DBLCLK),
                      reinterpret_cast<LPARAM>(List(dlg)->GetSafeHwnd()));
    };
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(d.GetChosen(), -1) << "none";
  }
  {
    ScriptedDlg d(nullptr, accounts, 0);
    d.step = [](ScriptedDlg& dlg) { dlg.SendMessage(WM_COMMAND, IDCANCEL, 0); };
    EXPECT_EQ(d.DoModal(), IDCANCEL);
  }
}
