// The pager: the parent gives the child's extent, the buttons appear at the ends the child can
// scroll towards, each press scrolls by the step the parent agrees to, and the child's
// notifications reach the pager's parent.
#include "platform/xtp/CXTPagerCtrl.h"

#include "platform/controls/controls_testutil.h"
#include "platform/xtp/CXTMenuListBox.h"

using namespace ctltest;

namespace {

TEST_F(ControlTest, PagerScrollsItsChildByTheParentsStepsBetweenItsButtons) {
  int extent = 300, step = -1;  // step -1: the pager's own proposal stays
  std::vector<NMPGSCROLL> scrolls;
  std::vector<std::pair<WPARAM, LPARAM>> outbar;
  usertest::SetHook([&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    if (h != parent_) return false;
    if (m == XTWM_OUTBAR_NOTIFY) {
      outbar.emplace_back(w, l);
      *r = 0;
      return true;
    }
    if (m != WM_NOTIFY) return false;
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    if (hdr->code == PGN_CALCSIZE) {
      auto* calc = reinterpret_cast<NMPGCALCSIZE*>(l);
      EXPECT_EQ(calc->dwFlag, static_cast<DWORD>(PGF_CALCHEIGHT));
      calc->iHeight = extent;
    } else if (hdr->code == PGN_SCROLL) {
      auto* nm = reinterpret_cast<NMPGSCROLL*>(l);
      scrolls.push_back(*nm);
      if (step >= 0) nm->iScroll = step;
    }
    *r = 0;
    return true;
  });
  CXTPagerCtrl pager;
  ASSERT_TRUE(pager.Create(WS_VISIBLE, CRect(10, 10, 110, 130), CWnd::FromHandle(parent_), 6540));
  CXTMenuListBox list;
  ASSERT_TRUE(list.Create(WS_VISIBLE, CRect(0, 0, 100, 120), &pager, 6659));
  list.AddMenuItem(static_cast<UINT>(-1), "Quotes");
  list.AddMenuItem(static_cast<UINT>(-1), "Trade");
  pager.SetChild(list.GetSafeHwnd());
  pager.SetButtonSize(15);
  pager.SetBorder(0);
  usertest::Pump();
  auto childTop = [&] {
    CRect rc;
    list.GetWindowRect(&rc);
    pager.ScreenToClient(&rc);
    return rc.top;
  };
  auto press = [&](int button) {
    CRect b = pager.GetButtonRect(button);
    ASSERT_FALSE(b.IsRectEmpty());
    CRect win;
    pager.GetWindowRect(&win);
    CPoint c(win.left + b.CenterPoint().x, win.top + b.CenterPoint().y);
    UserInjectMouse(c.x, c.y, USER_MOUSE_LDOWN, 0, 0, NextTime());
    UserInjectMouse(c.x, c.y, USER_MOUSE_LUP, 0, 0, NextTime(10));
    usertest::Pump();
  };

  EXPECT_EQ(pager.GetContentExtent(), 300);
  EXPECT_EQ(pager.GetButtonState(PGB_TOPORLEFT), static_cast<DWORD>(PGF_INVISIBLE));
  EXPECT_EQ(pager.GetButtonState(PGB_BOTTOMORRIGHT), static_cast<DWORD>(PGF_NORMAL));
  CRect client;
  pager.GetClientRect(&client);
  EXPECT_EQ(client.Height(), 120 - 15) << "the bottom button takes its room";
  CRect rc;
  list.GetWindowRect(&rc);
  EXPECT_EQ(rc.Height(), 300);
  EXPECT_EQ(childTop(), 0);

  step = 40;
  press(PGB_BOTTOMORRIGHT);
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_EQ(scrolls[0].iDir, PGF_SCROLLDOWN);
  EXPECT_EQ(scrolls[0].iYpos, 0);
  EXPECT_GT(scrolls[0].iScroll, 0) << "the pager proposes a step";
  EXPECT_EQ(pager.GetPos(), 40);
  EXPECT_EQ(childTop(), -40);
  EXPECT_EQ(pager.GetButtonState(PGB_TOPORLEFT), static_cast<DWORD>(PGF_NORMAL));
  pager.GetClientRect(&client);
  EXPECT_EQ(client.Height(), 120 - 30);

  // Its own steps to the end: the last shows the child's end at the bottom, the bottom button goes.
  step = -1;
  for (int i = 0; i < 20 && pager.GetButtonState(PGB_BOTTOMORRIGHT) != PGF_INVISIBLE; ++i) press(PGB_BOTTOMORRIGHT);
  EXPECT_EQ(pager.GetPos(), pager.GetMaxPos());
  EXPECT_EQ(pager.GetMaxPos(), 300 - (120 - 15));
  pager.GetClientRect(&client);
  list.GetWindowRect(&rc);
  pager.ScreenToClient(&rc);
  EXPECT_EQ(rc.bottom, client.bottom);
  // A step of 0 from the parent keeps the place.
  step = 0;
  press(PGB_TOPORLEFT);
  EXPECT_EQ(pager.GetPos(), pager.GetMaxPos());
  step = 1000;
  press(PGB_TOPORLEFT);
  EXPECT_EQ(pager.GetPos(), 0);
  EXPECT_EQ(scrolls.back().iDir, PGF_SCROLLUP);
  EXPECT_EQ(pager.GetButtonState(PGB_TOPORLEFT), static_cast<DWORD>(PGF_INVISIBLE));

  // The child's clicks reach the pager's parent.
  CRect item = list.GetItemRect(1);
  Click(list.GetSafeHwnd(), item.CenterPoint().x, item.CenterPoint().y);
  ASSERT_EQ(outbar.size(), 1u);
  EXPECT_EQ(outbar[0], std::make_pair(WPARAM(1), LPARAM(6659)));

  // A child that fits needs no buttons.
  extent = 60;
  pager.RecalcSize();
  EXPECT_EQ(pager.GetButtonState(PGB_BOTTOMORRIGHT), static_cast<DWORD>(PGF_INVISIBLE));
  pager.GetClientRect(&client);
  EXPECT_EQ(client.Height(), 120);
  usertest::SetHook(nullptr);
  list.DestroyWindow();
  pager.DestroyWindow();
}

}  // namespace
