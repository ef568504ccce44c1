#include "clientlibs/goxUI/CMyXTColorPopup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class COwner : public CWnd {
 public:
  std::vector<std::pair<UINT, COLORREF>> got;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_GOX_COLOR_SELECTED || msg == WM_GOX_COLOR_CANCELLED) got.emplace_back(msg, (COLORREF)wParam);
    return CWnd::WindowProc(msg, wParam, lParam);
  }
};

class ColorPopup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    for (int i = 0; i < 10; i++) colors.push_back(RGB(i * 20, 0, 255 - i * 20));
  }
  void TearDown() override { owner.DestroyWindow(); }
  HWND Open(COLORREF current) {
    auto* popup = new CMyXTColorPopup(TRUE, 0);
    EXPECT_TRUE(popup->Create(CRect(10, 10, 40, 30), &owner, (int)colors.size(), colors.data(), current, RGB(255, 0, 0)));
    popup->SetFocus();
    last = popup;
    return popup->m_hWnd;
  }
  COwner owner;
  std::vector<COLORREF> colors;
  CMyXTColorPopup* last = nullptr;
};

TEST_F(ColorPopup, AClickChoosesASwatchOrTheDefaultAndClosesThePopup) {
  HWND h = Open(colors[3]);
  CRect wr;
  ::GetWindowRect(h, &wr);
  EXPECT_EQ(wr.TopLeft(), CPoint(10, 30)) << "below the cell";
  EXPECT_EQ(last->GetCursor(), 3) << "the current colour";
  CRect r = last->GetSwatchRect(9);
  ::SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
  EXPECT_FALSE(::IsWindow(h));
  ASSERT_EQ(owner.got.size(), 1u);
  EXPECT_EQ(owner.got[0], std::make_pair((UINT)WM_GOX_COLOR_SELECTED, colors[9]));

  h = Open(RGB(1, 1, 1));
  EXPECT_EQ(last->GetCursor(), -1) << "a colour not in the palette: the default row";
  r = last->GetSwatchRect(-1);
  ::SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(r.left + 1, r.top + 1));
  EXPECT_EQ(owner.got.back(), std::make_pair((UINT)WM_GOX_COLOR_SELECTED, RGB(255, 0, 0)));
  EXPECT_EQ(owner.got.size(), 2u) << "one answer only, though the focus went away as it closed";
}

TEST_F(ColorPopup, KeysMoveAndChooseAndEscapeOrLosingTheFocusCancels) {
  HWND h = Open(RGB(1, 1, 1));
  for (UINT key : {VK_DOWN, VK_RIGHT, VK_DOWN}) ::SendMessageA(h, WM_KEYDOWN, key, 0);
  EXPECT_EQ(last->GetCursor(), 9);
  ::SendMessageA(h, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(last->GetCursor(), 1);
  ::SendMessageA(h, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(owner.got.back(), std::make_pair((UINT)WM_GOX_COLOR_SELECTED, colors[1]));

  h = Open(colors[0]);
  ::SendMessageA(h, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_EQ(owner.got.back().first, (UINT)WM_GOX_COLOR_CANCELLED);

  h = Open(colors[0]);
  owner.SetFocus();
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_EQ(owner.got.back().first, (UINT)WM_GOX_COLOR_CANCELLED);
  EXPECT_EQ(owner.got.size(), 3u);

  CMyXTColorPopup empty(FALSE, 0);
  EXPECT_FALSE(empty.Create(CRect(0, 0, 1, 1), &owner, 0, nullptr, 0, 0));
}

}  // namespace

// The over-the-box form lies on the rectangle it is given and answers as the other does.
TEST_F(ColorPopup, TheOverlayFormCoversItsRectangle) {
  auto* popup = new CMyXTColorPopup3(TRUE, 0);
  ASSERT_TRUE(popup->Create(CRect(10, 10, 190, 160), &owner, (int)colors.size(), colors.data(), 0, RGB(255, 255, 255)));
  HWND h = popup->m_hWnd;
  CRect wr;
  ::GetWindowRect(h, &wr);
  EXPECT_EQ(CRect(10, 10, 190, 160), wr);
  const CRect r = popup->GetSwatchRect(2);
  ::SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
  EXPECT_FALSE(::IsWindow(h));
  ASSERT_EQ(owner.got.size(), 1u);
  EXPECT_EQ(owner.got[0], std::make_pair((UINT)WM_GOX_COLOR_SELECTED, colors[2]));
}
