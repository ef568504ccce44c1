// The small bar controls on a real main frame's toolbar: the row-limited drop-down's height, the
// pane-mode titles by run mode, the tip over clipped rows only, the symbol edit box's keys and the
// drop-down widths.
#include "miratholm/frame/ToolbarControls.h"

#include <gtest/gtest.h>

#include <string>

#include "miratholm/common/system/CommonHost.h"
#include "miratholm/frame/FrameSchemeHost_test.h"
#include "miratholm/frame/MainFrame.h"
#include "platform/controls/controls.h"
#include "platform/user/backend.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPCommandBars.h"

namespace {

class ToolbarControlsTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    SetPaintHost(&paint_);
    CMainFrameInit init;
    frame_ = static_cast<CMainFrame*>(CWnd::FromHandlePermanent(CreateMiratMainFrame(init)));
    ASSERT_NE(frame_, nullptr);
    bar_ = frame_->GetSymbolToolBar();
    ASSERT_NE(bar_, nullptr);
  }
  void TearDown() override {
    if (frame_ && frame_->GetSafeHwnd()) frame_->DestroyWindow();
    usertest::Pump();
    UserTest::TearDown();
    SetPaintHost(nullptr);
  }
  // A control of the frame's own toolbar, laid out and with its window.
  template <class T>
  T* AddControl(T* control, int id) {
    bar_->GetControls()->Add(control, id);
    frame_->RecalcLayout();
    bar_->OnRecalcLayout();
    bar_->UpdateWindow();
    usertest::Pump();
    return control;
  }
  FrameSchemeHost paint_;
  CMainFrame* frame_ = nullptr;
  CXTPToolBar* bar_ = nullptr;
};

TEST_F(ToolbarControlsTest, RowLimitedDropDownIsAsHighAsItsRowsWithinTheLimit) {
  auto* combo = AddControl(new CToolbarComboBox, 5023);
  combo->SetDropDownItemCount(30);
  EXPECT_FALSE(combo->SetRowLimit(12));
  EXPECT_FALSE(combo->SetRowLimit(17));
  ASSERT_TRUE(combo->SetRowLimit(16));
  EXPECT_EQ(combo->GetRowLimit(), 16);
  const struct {
    int rows, shown;
  } cases[] = {{0, 1}, {5, 5}, {30, 16}};
  for (const auto& c : cases) {
    combo->ResetContent();
    for (int i = 0; i < c.rows; ++i) combo->AddString(std::to_string(i).c_str());
    combo->ShowDropDown(TRUE);
    CXTPControlComboBoxList* list = combo->GetListBox();
    ASSERT_TRUE(IsComboListTracking(combo)) << c.rows;
    CRect rc;
    list->GetWindowRect(&rc);
    EXPECT_EQ(rc.Height(), c.shown * list->GetItemHeight() + 4) << c.rows;
    combo->ShowDropDown(FALSE);
    EXPECT_FALSE(IsComboListTracking(combo));
  }
}

struct RunModeHost : ICommonHost {
  BOOL HasApp() override { return app; }
  int GetRunMode() override { return mode; }
  BOOL app = TRUE;
  int mode = 0;
};

TEST_F(ToolbarControlsTest, PaneModeComboListsModeFourteenOnlyInRunModesOneAndTwo) {
  auto* combo = AddControl(new CToolbarComboBox, 5023);
  RunModeHost host;
  SetCommonHost(&host);
  const struct {
    BOOL app;
    int mode;
    bool fourteen;
  } cases[] = {{FALSE, 1, false}, {TRUE, 0, false}, {TRUE, 1, true}, {TRUE, 2, true}, {TRUE, 3, false}};
  for (const auto& c : cases) {
    host.app = c.app;
    host.mode = c.mode;
    ASSERT_TRUE(FillPaneModeCombo(bar_, combo));
    std::vector<DWORD_PTR> modes;
    for (int i = 0; i < combo->GetCount(); ++i) modes.push_back(combo->GetItemData(i));
    std::vector<DWORD_PTR> want;
    for (DWORD_PTR m = 1; m <= 15; ++m)
      if (m != 14 || c.fourteen) want.push_back(m);
    EXPECT_EQ(modes, want) << c.app << " " << c.mode;
    CString title;
    ASSERT_TRUE(title.LoadString(36005));
    EXPECT_EQ(combo->GetLBText(3), title) << "titles are the mode strings";
  }
  SetCommonHost(nullptr);
  EXPECT_FALSE(FillPaneModeCombo(bar_, nullptr));
  // The drop-down and the control are as wide as the widest title needs.
  EXPECT_GT(combo->GetDropDownWidth(), 0);
  EXPECT_EQ(combo->GetWidth(), combo->GetDropDownWidth());
}

TEST_F(ToolbarControlsTest, TipShowsAClippedRowsWholeTextAndGoesOnARowThatFits) {
  auto* combo = AddControl(new CTipComboBox, 25348);
  combo->SetWidth(80);
  combo->AddString("A");
  combo->AddString("A row far too long for the eighty pixels of this list");
  combo->AddString("B");
  combo->ShowDropDown(TRUE);
  auto* list = dynamic_cast<CGoxControlTipComboBoxList*>(combo->GetListBox());
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->GetTipWindow(), nullptr);
  const int h = list->GetItemHeight();
  const struct {
    int row, tip;
  } moves[] = {{0, -1}, {1, 1}, {2, -1}, {1, 1}};
  for (const auto& m : moves) {
    list->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, m.row * h + h / 2));
    EXPECT_EQ(list->GetTipRow(), m.tip) << m.row;
    EXPECT_EQ(::IsWindowVisible(list->GetTipWindow()) != FALSE, m.tip >= 0) << m.row;
  }
  combo->ShowDropDown(FALSE);
}

// What reaches the window the frame gives the keys to after the box lets a key through.
WNDPROC g_focusProc = nullptr;
std::vector<UINT> g_focusKeys;
LRESULT CALLBACK FocusKeySpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_KEYDOWN) g_focusKeys.push_back(static_cast<UINT>(w));
  return ::CallWindowProcA(g_focusProc, h, m, w, l);
}

TEST_F(ToolbarControlsTest, SymbolEditBoxGivesEscapeAndTheFunctionKeysBackToTheFrame) {
  auto* box = AddControl(new CSymbolEditBox, 5013);
  HWND edit = box->GetEditWindow();
  ASSERT_NE(edit, nullptr);
  const auto press = [](UINT vk) {
    UserInjectKey(vk, TRUE, nullptr, 0);
    UserInjectKey(vk, FALSE, nullptr, 0);
    usertest::Pump();
  };
  // Where the frame puts the keys (its active view).
  ::SetFocus(edit);
  press(VK_ESCAPE);
  HWND target = ::GetFocus();
  ASSERT_NE(target, edit);
  ASSERT_TRUE(target == frame_->m_hWnd || ::IsChild(frame_->m_hWnd, target));
  g_focusProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FocusKeySpy)));
  const struct {
    UINT vk;
    bool leaves, passedOn;
  } cases[] = {{VK_ESCAPE, true, false}, {VK_F8, true, true}, {VK_INSERT, true, true}, {'A', false, false}};
  for (const auto& c : cases) {
    ::SetFocus(edit);
    g_focusKeys.clear();
    press(c.vk);
    EXPECT_EQ(::GetFocus() == target, c.leaves) << c.vk;
    EXPECT_EQ(g_focusKeys == std::vector<UINT>{c.vk}, c.passedOn) << c.vk;
  }
  ::SetWindowLongPtrA(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_focusProc));
  g_focusProc = nullptr;
  // Without the focus the box leaves every key alone.
  ::SetFocus(target);
  EXPECT_EQ(box->OnHookKeyDown(VK_ESCAPE, 0), kHookNotHandled);
}

TEST_F(ToolbarControlsTest, DropDownWidensToItsWidestRowAndBack) {
  auto* combo = AddControl(new CXTPControlComboBox, 5003);
  CClientDC dc(bar_);
  combo->AddString("X");
  AutoSizeComboDropDown(combo, &dc, FALSE, 50);
  EXPECT_EQ(combo->GetDropDownWidth(), 50 + 2 + 2) << "the minimum, the margin and the list's edge";
  const int control = combo->GetWidth();
  combo->AddString("A far wider row than fifty pixels");
  AutoSizeComboDropDown(combo, &dc, TRUE, 50);
  const int wide = dc.GetTextExtent(CString("A far wider row than fifty pixels")).cx + 2 + ::GetSystemMetrics(SM_CXHTHUMB);
  EXPECT_EQ(combo->GetDropDownWidth(), wide);
  EXPECT_EQ(combo->GetWidth(), wide);
  EXPECT_NE(control, wide);
  // A list widened past the setting goes back to it when the rows need less.
  combo->GetListBox()->SetWidth(wide + 40);
  AutoSizeComboDropDown(combo, &dc, FALSE, 0);
  EXPECT_EQ(combo->GetListBox()->GetWidth(), wide);
}

}  // namespace
