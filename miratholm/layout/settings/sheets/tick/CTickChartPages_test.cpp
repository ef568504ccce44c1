// The chart and rotation pages of the tick pane's settings sheet on their settings object: what
// they show, what the chart page keeps of the volume options, the percent checked only for its
// scale, the rotation lists' moves and their refusals, and what OK writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/settings/sheets/tick/CTickModePropertySheet.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

int g_boxes = 0;
HWND g_lastBox = nullptr;
// Closes every message box as it comes up, counting them.
LRESULT CALLBACK CloseBoxes(int code, WPARAM wParam, LPARAM lParam) {
  if (code == MSGF_MESSAGEBOX) {
    HWND box = ::GetActiveWindow();
    if (box && box != g_lastBox) {
      g_lastBox = box;
      ++g_boxes;
      ::PostMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

class CStepSheet : public CTickModePropertySheet {
 public:
  explicit CStepSheet(CWnd* parent) : CTickModePropertySheet(parent) {}
  std::deque<std::function<void(CStepSheet*)>> steps;
  BOOL AskYesNo(UINT) override { return TRUE; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KICKIDLE && !steps.empty() && IsWindowVisible()) {
      auto step = std::move(steps.front());
      steps.pop_front();
      step(this);
      PostMessage(WM_NULL);
      return 0;
    }
    return CTickModePropertySheet::WindowProc(message, wParam, lParam);
  }
  static int Checked(CWnd* page, int id) { return static_cast<CButton*>(page->GetDlgItem(id))->GetCheck(); }
  static void Set(CWnd* page, int id, BOOL on) {
    static_cast<CButton*>(page->GetDlgItem(id))->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  }
  static void Send(CWnd* page, int id, int code = BN_CLICKED) {
    page->SendMessage(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(page->GetDlgItem(id)->m_hWnd));
  }
  static bool Visible(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowVisible() != FALSE; }
  static bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
  void Press(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
};

class CHost : public ICommonHost {
 public:
  int AppMessageBoxId(CWnd*, UINT id, UINT) override {
    shown.push_back(id);
    return IDOK;
  }
  std::vector<UINT> shown;
};

class TickPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "tick_pages_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    GetFontMgr()->Init();
    SetCommonHost(&host_);
    g_boxes = 0;
    g_lastBox = nullptr;
    hook_ = ::SetWindowsHookExA(WH_MSGFILTER, CloseBoxes, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                nullptr));
  }
  void TearDown() override {
    owner_.DestroyWindow();
    if (hook_) ::UnhookWindowsHookEx(hook_);
    CTickRotatePage::SetSystemPagesEditable(FALSE);
    SetCommonHost(nullptr);
    HeadlessPump();
    DisplayShutdown();
  }
  void Shot(CWnd* w, const char* name) {
    const char* keep = std::getenv("GOX_SHOT_DIR");
    if (keep == nullptr || *keep == '\0') return;
    EXPECT_TRUE(DisplayScreenshot(w->m_hWnd, (std::string(keep) + "/" + name).c_str()));
  }
  HHOOK hook_ = nullptr;
  CHost host_;
  CWnd owner_;
};

std::vector<int> Kinds(CListBox& box) {
  std::vector<int> kinds;
  for (int i = 0; i < box.GetCount(); ++i) kinds.push_back(static_cast<int>(box.GetItemData(i)));
  return kinds;
}

TEST_F(TickPagesTest, ChartPageShowsTheWorkingCopyAndWritesItOnOk) {
  CStepSheet sheet(&owner_);
  CTickModeData& d = sheet.m_data;
  d.SetChart(9);   // unknown: shown as 3
  d.SetYScale(2);
  d.SetPercent(40);
  d.SetYLabel(2);
  d.SetLineColor(1);
  d.SetVolume(1);  // off
  d.SetVolumeScale(1);
  d.SetShowInd(1);  // never shown
  d.SetShowCDP(1);
  d.SetLineWidth(4);
  d.SetOddPrice(1);
  CTickChartPage& page = sheet.m_pageChart;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->Press(1116);  // Alt+P
    EXPECT_EQ(1, s->GetActiveIndex());
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1163));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1165));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1169));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1170));
    EXPECT_EQ(BST_UNCHECKED, s->Checked(&page, 1183));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1188));
    EXPECT_TRUE(s->Enabled(&page, 1188));
    EXPECT_EQ(3, page.m_cbLineWidth.GetCurSel());
    EXPECT_FALSE(s->Visible(&page, 1185));
    EXPECT_FALSE(s->Visible(&page, 1186));
    EXPECT_FALSE(s->Visible(&page, 1192));  // no symbol: no odd-lot marks
    EXPECT_FALSE(s->Visible(&page, 1193));
    // The volume group took the place of the hidden price boxes.
    CRect group, hidden;
    page.GetDlgItem(1143)->GetWindowRect(&group);
    page.GetDlgItem(1185)->GetWindowRect(&hidden);
    EXPECT_EQ(hidden.top, group.top);
    Shot(s, "tick_sheet_chart.png");
    // Volume off: its options are off and disabled; turning it on offers the stored scale.
    EXPECT_EQ(BST_UNCHECKED, s->Checked(&page, 1181));
    EXPECT_FALSE(s->Enabled(&page, 1172));
    s->Send(&page, 1181);
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1181));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1172));
    EXPECT_EQ(BST_UNCHECKED, s->Checked(&page, 1182));
    s->Set(&page, 1172, FALSE);
    s->Set(&page, 1173, TRUE);
    s->Set(&page, 1182, TRUE);
    s->Send(&page, 1181);  // off again: remembered ...
    EXPECT_EQ(BST_UNCHECKED, s->Checked(&page, 1173));
    s->Send(&page, 1181);  // ... and given back
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1173));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1182));
    // The percent counts only for the percent scale; its edit chooses that scale.
    page.m_spPercent.SetWindowText("500");
    EXPECT_TRUE(page.Commit());
    EXPECT_EQ(40, d.GetPercent());
    page.SendMessage(WM_COMMAND, MAKEWPARAM(1121, EN_SETFOCUS), reinterpret_cast<LPARAM>(page.m_spPercent.m_hWnd));
    EXPECT_EQ(BST_CHECKED, s->Checked(&page, 1167));
    EXPECT_EQ(BST_UNCHECKED, s->Checked(&page, 1165));
    s->Press(IDOK);  // 500 is refused
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ(1, g_boxes);
    page.m_spPercent.SetWindowText("25");
    s->Set(&page, 1163, FALSE);
    s->Set(&page, 1179, TRUE);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(6, d.GetChart());
  EXPECT_EQ(4, d.GetYScale());
  EXPECT_EQ(25, d.GetPercent());
  EXPECT_EQ(2, d.GetYLabel());
  EXPECT_EQ(3, d.GetVolume());
  EXPECT_EQ(2, d.GetVolumeScale());
  EXPECT_EQ(0, d.GetStoredShowInd());
  EXPECT_EQ(4, d.GetLineWidth());
  EXPECT_EQ(0, d.GetOddPrice());  // hidden without odd-lot times: stored off
  EXPECT_EQ(0, d.GetShowMOPrice());
}

TEST_F(TickPagesTest, VolumeOffAtCommitStoresNoVolumeAndTheSecondScale) {
  CStepSheet sheet(&owner_);
  CTickModeData& d = sheet.m_data;
  d.SetVolume(3);
  d.SetVolumeScale(1);
  sheet.steps.push_back([](CStepSheet* s) {
    s->SetActivePage(1);
    s->Send(&s->m_pageChart, 1181);
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(1, d.GetVolume());
  EXPECT_EQ(2, d.GetVolumeScale());
}

TEST_F(TickPagesTest, RotationPageMovesKindsBetweenItsLists) {
  CStepSheet sheet(&owner_);
  CTickModeData& d = sheet.m_data;
  CUIntArray rotate, chosen;
  for (UINT k : {3u, 38u, 7u}) rotate.Add(k);
  chosen.Add(7);
  d.SetRotatePaneIDs(rotate);
  d.SetSelectRotatePaneIDs(chosen);
  CTickRotatePage& page = sheet.m_pageRotate;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->Press(1117);  // Alt+T
    EXPECT_EQ(2, s->GetActiveIndex());
    EXPECT_EQ((std::vector<int>{3, 38, 7}), Kinds(page.m_lbRotation));  // 38 listed though not offered
    EXPECT_EQ(2, page.m_lbRotation.GetCurSel());
    EXPECT_EQ(0, page.m_lbRotation.GetCheck(0));
    EXPECT_EQ(1, page.m_lbRotation.GetCheck(2));
    std::vector<int> available = Kinds(page.m_lbAvailable);
    EXPECT_EQ(45u - 2u - 2u, available.size());  // less 38 and 39, less 3 and 7
    for (int k : {3, 7, 38, 39}) EXPECT_EQ(available.end(), std::find(available.begin(), available.end(), k)) << k;
    EXPECT_FALSE(page.m_btnDown.IsWindowEnabled());
    EXPECT_TRUE(page.m_btnUp.IsWindowEnabled());
    Shot(s, "tick_sheet_rotate.png");
    // Add goes below the selected rotation entry, checked.
    page.m_lbRotation.SetCurSel(0);
    page.m_lbAvailable.SetCurSel(0);
    const int first = static_cast<int>(page.m_lbAvailable.GetItemData(0));
    page.AddKind();
    EXPECT_EQ((std::vector<int>{3, first, 38, 7}), Kinds(page.m_lbRotation));
    EXPECT_EQ(1, page.m_lbRotation.GetCheck(1));
    EXPECT_EQ(1, page.m_lbRotation.GetCurSel());
    // Up and down exchange entries with their checks.
    page.MoveKind(false);
    EXPECT_EQ((std::vector<int>{3, 38, first, 7}), Kinds(page.m_lbRotation));
    EXPECT_EQ(1, page.m_lbRotation.GetCheck(2));
    page.m_lbRotation.SetCurSel(0);
    page.MoveKind(true);  // the first cannot go up
    EXPECT_EQ((std::vector<int>{3, 38, first, 7}), Kinds(page.m_lbRotation));
    // Remove gives the kind back to the catalogue.
    page.RemoveKind();
    EXPECT_EQ((std::vector<int>{38, first, 7}), Kinds(page.m_lbRotation));
    available = Kinds(page.m_lbAvailable);
    EXPECT_NE(available.end(), std::find(available.begin(), available.end(), 3));
    // Without a selection: message 43500, nothing changes.
    page.m_lbRotation.SetCurSel(-1);
    page.RemoveKind();
    page.MoveKind(true);
    page.m_lbAvailable.SetCurSel(-1);
    page.AddKind();
    EXPECT_EQ((std::vector<UINT>{43500, 43500, 43500}), host_.shown);
    EXPECT_EQ(3, page.m_lbRotation.GetCount());
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  std::vector<int> all, marked;
  for (INT_PTR i = 0; i < d.GetRotatePaneIDs().GetSize(); ++i) all.push_back(static_cast<int>(d.GetRotatePaneIDs()[i]));
  for (INT_PTR i = 0; i < d.GetSelectRotatePaneIDs().GetSize(); ++i) {
    marked.push_back(static_cast<int>(d.GetSelectRotatePaneIDs()[i]));
  }
  EXPECT_EQ(3u, all.size());
  EXPECT_EQ(38, all[0]);
  EXPECT_EQ(7, all[2]);
  EXPECT_EQ((std::vector<int>{all[1], 7}), marked);
}

TEST_F(TickPagesTest, RemovingTheOnlyEntryLeavesOnlyAdd) {
  CTickRotatePage::SetSystemPagesEditable(TRUE);
  CStepSheet sheet(&owner_);
  CUIntArray rotate;
  rotate.Add(5);
  sheet.m_data.SetRotatePaneIDs(rotate);
  CTickRotatePage& page = sheet.m_pageRotate;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->SetActivePage(2);
    EXPECT_EQ(44u, Kinds(page.m_lbAvailable).size());  // 38 and 39 offered, 5 chosen
    page.RemoveKind();
    EXPECT_EQ(0, page.m_lbRotation.GetCount());
    EXPECT_FALSE(page.m_btnRemove.IsWindowEnabled());
    EXPECT_FALSE(page.m_btnUp.IsWindowEnabled());
    EXPECT_FALSE(page.m_btnDown.IsWindowEnabled());
    EXPECT_EQ(page.m_btnAdd.m_hWnd, ::GetFocus());
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  EXPECT_EQ(1, sheet.m_data.GetRotatePaneIDs().GetSize());  // Cancel takes nothing
}

}  // namespace
