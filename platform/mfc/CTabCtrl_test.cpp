// The tab control: items by message, selection by click and key with the parent's veto,
// geometry (sizes, padding, minimum width, the display rectangle), and scrolling of a row of
// tabs that does not fit.
#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/mfc/afxcmn.h"

using namespace usertest;

namespace {

class TabCtrlTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    parent = Top(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    Pump();
  }
  void TearDown() override {
    SetHook(nullptr);
    UserTest::TearDown();
  }
  HWND Make(DWORD style, int width = 300, int id = 6945) {
    return CreateWindowExA(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | style, 0, 0, width, 100, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  void Add(HWND tc, std::initializer_list<const char*> texts) {
    for (const char* s : texts) {
      TCITEMA it = {};
      it.mask = TCIF_TEXT | TCIF_PARAM;
      it.pszText = const_cast<char*>(s);
      it.lParam = static_cast<LPARAM>(strlen(s));
      SendMessageA(tc, TCM_INSERTITEM, SendMessageA(tc, TCM_GETITEMCOUNT, 0, 0), reinterpret_cast<LPARAM>(&it));
    }
  }
  // The notifications are read while they are sent: their headers live on the sender's stack.
  void Record(bool* refuse = nullptr) {
    SetHook([this, refuse](HWND, UINT m, WPARAM, LPARAM lp, LRESULT* r) {
      if (m != WM_NOTIFY) return false;
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      if (hdr->code != NM_SETFOCUS && hdr->code != NM_KILLFOCUS && hdr->code != TCN_KEYDOWN) {
        codes.push_back(hdr->code);
        ids.push_back(hdr->idFrom);
      }
      *r = hdr->code == TCN_SELCHANGING && refuse && *refuse;
      return true;
    });
  }
  std::vector<UINT> Codes() {
    std::vector<UINT> v;
    v.swap(codes);
    return v;
  }
  std::vector<UINT> codes;
  std::vector<UINT_PTR> ids;
  RECT Item(HWND tc, int i) {
    RECT r{};
    SendMessageA(tc, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  void Click(HWND tc, int x, int y) {
    SendMessageA(tc, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(tc, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  void ClickTab(HWND tc, int i) {
    RECT r = Item(tc, i);
    Click(tc, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  HWND parent = nullptr;
};

TEST_F(TabCtrlTest, FrameworkWrapperInsertsAndComesFromGetDlgItem) {
  CTabCtrl tabs;
  ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 60), CWnd::FromHandle(parent), 40));
  EXPECT_EQ(tabs.InsertItem(0, "A"), 0);
  EXPECT_EQ(tabs.InsertItem(TCIF_TEXT | TCIF_PARAM, 1, "B", 0, 77), 1);
  TCITEM it = {};
  it.mask = TCIF_PARAM;
  tabs.GetItem(1, &it);
  EXPECT_EQ(it.lParam, 77);
  EXPECT_TRUE(CWnd::FromHandle(parent)->GetDlgItem(40) == &tabs);
  // Tips of tabs: the tab control relays its mouse moves to the control it was given.
  ControlsRegisterClasses();
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(CWnd::FromHandle(parent)));
  tabs.SetToolTips(&tip);
  EXPECT_EQ(tabs.GetToolTips(), &tip);
  CRect r;
  tabs.GetItemRect(1, &r);
  ASSERT_TRUE(tip.AddTool(&tabs, "second tab", &r, 5));
  tabs.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(r.left + 2, r.top + 2));
  tip.SendMessage(WM_TIMER, TOOLTIP_TIMER_SHOW);
  EXPECT_TRUE(tip.IsWindowVisible());
  tip.DestroyWindow();
  HWND raw = Make(0, 100, 41);
  ASSERT_NE(raw, nullptr);
  EXPECT_TRUE(CWnd::FromHandle(parent)->GetDlgItem(41)->IsKindOf(RUNTIME_CLASS(CTabCtrl)));
}

}  // namespace
