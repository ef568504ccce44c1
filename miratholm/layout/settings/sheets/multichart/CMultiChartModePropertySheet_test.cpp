// The multi-chart pane's settings sheet on its settings object: what the page shows, what it
// writes at once and on OK, the refused grid, interval and marked symbol keeping the sheet open,
// Cancel, and restore and save of mode 12's defaults.
#include "miratholm/layout/settings/sheets/multichart/CMultiChartModePropertySheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/system/CommonHost.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"

namespace {

// Closes every message box as it comes up, counting them.
int g_boxes = 0;
HWND g_lastBox = nullptr;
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

class CStepSheet : public CMultiChartModePropertySheet {
 public:
  explicit CStepSheet(CWnd* parent) : CMultiChartModePropertySheet(parent) {}
  std::deque<std::function<void(CStepSheet*)>> steps;
  BOOL answer = TRUE;
  int questions = 0;
  BOOL AskYesNo(UINT) override {
    ++questions;
    return answer;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KICKIDLE && !steps.empty() && IsWindowVisible()) {
      auto step = std::move(steps.front());
      steps.pop_front();
      step(this);
      PostMessage(WM_NULL);
      return 0;
    }
    return CMultiChartModePropertySheet::WindowProc(message, wParam, lParam);
  }
  void Click(int id) {
    auto* b = static_cast<CButton*>(m_page.GetDlgItem(id));
    ASSERT_NE(nullptr, b);
    b->SetCheck(b->GetCheck() ? BST_UNCHECKED : BST_CHECKED);
    m_page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(b->m_hWnd));
  }
  void Pick(int id, int index) {
    auto* box = static_cast<CComboBox*>(m_page.GetDlgItem(id));
    box->SetCurSel(index);
    m_page.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box->m_hWnd));
  }
  int Checked(int id) { return static_cast<CButton*>(m_page.GetDlgItem(id))->GetCheck(); }
  void Press(int id) { SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
};

class CDefaults : public IDefaultModeSet {
 public:
  CModeData* GetDefaultModeData(int mode) override { return mode == 12 ? &multi : nullptr; }
  BOOL SaveDefaultModeSet() override {
    ++saves;
    return TRUE;
  }
  CMultiChartModeData multi;
  int saves = 0;
};

class CHost : public ICommonHost {
 public:
  int AppMessageBoxId(CWnd*, UINT id, UINT) override {
    shown.push_back(id);
    return IDOK;
  }
  std::vector<UINT> shown;
};

class CFakeStockMgr : public IStockMgr {
 public:
  int LookUpSymbolGetValue(int, const CString&, const CString&, long*) override { return 0; }
  int LookUpSymbolGetString(int, const CString&, const CString&, CString&) override { return 0; }
  int LookUpSymbolGetInt(int, const CString&, const CString&, int*) override { return 0; }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
};

class MultiChartSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char arg0[] = "multichart_sheet_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ControlsRegisterClasses();
    GetFontMgr()->Init();
    saved_ = g_pStockMgr;
    g_pStockMgr = &stocks_;
    SetCommonHost(&host_);
    CModePropertySheet::SetDefaultModeSet(&defaults_);
    g_boxes = 0;
    g_lastBox = nullptr;
    hook_ = ::SetWindowsHookExA(WH_MSGFILTER, CloseBoxes, nullptr, ::GetCurrentThreadId());
    ASSERT_TRUE(owner_.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                nullptr));
  }
  void TearDown() override {
    owner_.DestroyWindow();
    if (hook_) ::UnhookWindowsHookEx(hook_);
    CModePropertySheet::SetDefaultModeSet(nullptr);
    SetCommonHost(nullptr);
    g_pStockMgr = saved_;
    HeadlessPump();
    DisplayShutdown();
  }
  void Shot(CWnd* w, const char* name) {
    const char* keep = std::getenv("GOX_SHOT_DIR");
    if (keep == nullptr || *keep == '\0') return;
    EXPECT_TRUE(DisplayScreenshot(w->m_hWnd, (std::string(keep) + "/" + name).c_str()));
  }
  CFakeStockMgr stocks_;
  IStockMgr* saved_ = nullptr;
  HHOOK hook_ = nullptr;
  CHost host_;
  CDefaults defaults_;
  CWnd owner_;
};

int Value(CGoxSpinBox& box) {
  int v = -999;
  box.GetValue(v);
  return v;
}

TEST_F(MultiChartSheetTest, ShowsTheWorkingCopyAndWritesItBack) {
  CStepSheet sheet(&owner_);
  CMultiChartModeData& d = sheet.m_data;
  d.SetCol(4);
  d.SetRow(2);
  d.SetLineWidth(3);
  d.SetCycleTime(30);
  d.SetMarkID("TSE.TW");  // unknown to the symbol lists: not shown
  d.m_nUseUserFont = 1;
  CMultiChartGeneralPage& page = sheet.m_page;
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_EQ(4, Value(page.m_spCol));
    EXPECT_EQ(2, Value(page.m_spRow));
    EXPECT_EQ(30, Value(page.m_spCycleTime));
    EXPECT_FALSE(page.m_spCycleTime.IsWindowEnabled());
    EXPECT_EQ(2, page.m_cbLineWidth.GetCurSel());
    EXPECT_FALSE(page.m_edList.IsWindowEnabled());
    EXPECT_FALSE(page.m_btnList.IsWindowEnabled());
    EXPECT_TRUE(page.m_markID.IsEmpty());
    EXPECT_NE(CB_ERR, page.m_cbTextFace.GetCurSel());
    EXPECT_NE(CB_ERR, page.m_cbDigitFace.GetCurSel());
    Shot(s, "multichart_sheet_general.png");
    // Written at once.
    for (int id : {1181, 1183, 1184}) s->Click(id);
    EXPECT_TRUE(d.IsSymbolLocked());
    EXPECT_EQ(1, d.GetVolChart());
    EXPECT_EQ(1, d.GetShowSymbolID());
    s->Pick(1242, 4);
    EXPECT_EQ(5, d.GetLineWidth());
    // Only on OK; the interval is neither checked nor stored while paging is off.
    page.m_spCol.SetWindowText("5");
    page.m_spRow.SetWindowText("1");
    page.m_spCycleTime.SetWindowText("999");
    EXPECT_EQ(4, d.GetCol());
    s->Press(IDOK);
  });
  EXPECT_EQ(IDOK, sheet.DoModal());
  EXPECT_EQ(5, d.GetCol());
  EXPECT_EQ(1, d.GetRow());
  EXPECT_EQ(30, d.GetCycleTime());
  EXPECT_STREQ("TSE.TW", d.GetMarkID());  // the mark is off: its symbol stays
  EXPECT_EQ(1, d.m_nUseUserFont);
  EXPECT_FALSE(d.GetTextFontFace().IsEmpty());
}

TEST_F(MultiChartSheetTest, RefusedValuesKeepTheSheetOpen) {
  CStepSheet sheet(&owner_);
  CMultiChartModeData& d = sheet.m_data;
  CMultiChartGeneralPage& page = sheet.m_page;
  sheet.steps.push_back([&](CStepSheet* s) {
    page.m_spCol.SetWindowText("6");
    s->Press(IDOK);  // the spin box's message
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ(1, g_boxes);
    page.m_spCol.SetWindowText("2");
    s->Click(1185);  // paging on: its interval is checked now
    EXPECT_EQ(1, d.GetCycleMode());
    page.m_spCycleTime.SetWindowText("2");
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ(2, g_boxes);
    page.m_spCycleTime.SetWindowText("180");
    s->Click(1182);  // a mark without a symbol
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ((std::vector<UINT>{43519}), host_.shown);
    page.m_edMark.SetWindowText("nothing");  // names no symbol
    s->Press(IDOK);
  });
  sheet.steps.push_back([&](CStepSheet* s) {
    EXPECT_TRUE(s->IsWindowVisible());
    EXPECT_EQ(1u, host_.shown.size());
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  EXPECT_EQ(2, d.GetCol());  // the refused commits wrote the working copy, never the pane
}

TEST_F(MultiChartSheetTest, RestoresAndSavesTheDefaultsInOrder) {
  defaults_.multi.SetCol(5);
  defaults_.multi.SetVolChart(1);
  defaults_.multi.m_nUseUserList = 1;
  CStepSheet sheet(&owner_);
  CMultiChartModeData& d = sheet.m_data;
  CMultiChartGeneralPage& page = sheet.m_page;
  sheet.steps.push_back([&](CStepSheet* s) {
    s->answer = FALSE;
    s->Press(5052);
    EXPECT_EQ(3, d.GetCol());
    s->answer = TRUE;
    s->Press(5052);
    EXPECT_EQ(5, d.GetCol());
    EXPECT_EQ(0, d.m_nUseUserList);  // the flag words stay the pane's
    EXPECT_EQ(5, Value(page.m_spCol));
    EXPECT_EQ(BST_CHECKED, s->Checked(1183));
    page.m_spRow.SetWindowText("4");
    s->answer = FALSE;
    s->Press(5051);
    EXPECT_EQ(4, d.GetRow());
    EXPECT_EQ(3, defaults_.multi.GetRow());
    s->answer = TRUE;
    s->Press(5051);
    EXPECT_EQ(4, defaults_.multi.GetRow());
    EXPECT_EQ(1, defaults_.multi.IsInitialized());
    EXPECT_EQ(1, defaults_.multi.m_nUseUserList);
    EXPECT_EQ(1, defaults_.saves);
    s->Press(IDCANCEL);
  });
  EXPECT_EQ(IDCANCEL, sheet.DoModal());
  EXPECT_EQ(4, sheet.questions);
}

}  // namespace
