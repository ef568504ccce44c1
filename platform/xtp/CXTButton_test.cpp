// The toolkit's button over a button of the controls library: still a button (clicks, state),
// drawn flat in its states, with its image beside the text.
#include "platform/xtp/CXTButton.h"

#include <vector>

#include "platform/controls/controls_testutil.h"
#include "platform/xtp/CXTPPaintManager.h"

using namespace ctltest;

namespace {

class XTButtonTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    h_ = Make("Button", "Query", BS_PUSHBUTTON | WS_TABSTOP, {10, 10, 110, 40}, 743);
    ASSERT_TRUE(button_.SubclassDlgItem(743, CWnd::FromHandle(parent_)));
  }
  void TearDown() override {
    button_.UnsubclassWindow();
    ControlTest::TearDown();
  }
  HWND h_ = nullptr;
  CXTButton button_;
  CXTPPaintManager* pm_ = CXTPPaintManager::XTPPaintManager();
};

TEST_F(XTButtonTest, ItStaysAButtonAndDrawsEachStateFlat) {
  Click(h_, 50, 15);
  EXPECT_EQ(Codes(743), std::vector<int>{BN_CLICKED});
  struct Case {
    DWORD style;
    bool hot;
    bool pushed;
    COLORREF face, edge;
  } cases[] = {
      {BS_XT_SEMIFLAT, false, false, ::GetSysColor(COLOR_BTNFACE), pm_->m_clrBarBorder},
      {BS_XT_FLAT, false, false, ::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNFACE)},  // no border at rest
      {BS_XT_FLAT, true, false, pm_->m_clrHighlight, pm_->m_clrHighlightBorder},
      {BS_XT_SEMIFLAT, false, true, pm_->m_clrPressed, pm_->m_clrHighlightBorder},
  };
  for (const Case& c : cases) {
    button_.SetXButtonStyle(c.style);
    Mouse(h_, c.hot ? 50 : -200, c.hot ? 15 : -200, USER_MOUSE_MOVE);
    button_.SendMessage(BM_SETSTATE, c.pushed);
    Snapshot shot(h_);
    EXPECT_EQ(button_.IsHot(), c.hot);
    EXPECT_EQ(shot.At(3, 3), c.face) << c.style << c.hot << c.pushed;
    EXPECT_EQ(shot.At(0, 10), c.edge) << c.style << c.hot << c.pushed;
    button_.SendMessage(BM_SETSTATE, FALSE);
  }
}

TEST_F(XTButtonTest, TheImageSitsBesideTheTextItsGreyIsTransparentAndDisabledTextIsGrey) {
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 16, 16);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  RECT all = {0, 0, 16, 16}, mid = {4, 4, 12, 12};
  HBRUSH grey = ::CreateSolidBrush(RGB(192, 192, 192)), red = ::CreateSolidBrush(RGB(255, 0, 0));
  ::FillRect(mem, &all, grey);
  ::FillRect(mem, &mid, red);
  ::SelectObject(mem, old);
  ::DeleteDC(mem);
  ::DeleteObject(grey);
  ::DeleteObject(red);
  ASSERT_TRUE(button_.SetBitmap(CSize(16, 16), bmp));
  Snapshot shot(h_);
  CRect rc = shot.Rect();
  int redLeft = -1;
  for (int x = 0; x < rc.right && redLeft < 0; ++x)
    if (shot.At(x, rc.bottom / 2) == RGB(255, 0, 0)) redLeft = x;
  ASSERT_GT(redLeft, 0);
  EXPECT_LT(redLeft, rc.right / 2);  // left of the centre: the text follows it
  EXPECT_EQ(shot.Count(rc, RGB(192, 192, 192)), 0);
  EXPECT_EQ(shot.Count(rc, RGB(255, 0, 0)), 64);
  ::EnableWindow(h_, FALSE);
  Snapshot off(h_);
  EXPECT_EQ(off.Count(rc, pm_->m_clrBarText), 0);
  EXPECT_GT(off.Count(rc, pm_->m_clrDisabledText), 0);
}

// A program's owner-drawn button: the toolkit draws the face, then the program its mark.
class CMarkButton : public CXTButton {
 public:
  std::vector<UINT> states;
  CRect lastRect;
  void DrawItem(LPDRAWITEMSTRUCT lpDIS) override {
    CXTButton::DrawItem(lpDIS);
    states.push_back(lpDIS->itemState);
    lastRect = lpDIS->rcItem;
    CRect mark(lpDIS->rcItem);
    mark.DeflateRect(mark.Width() / 2 - 2, mark.Height() / 2 - 2);
    ::FillRect(lpDIS->hDC, &mark, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  }
};

TEST_F(ControlTest, AnOwnerDrawnXTButtonDrawsOverTheToolkitsFaceInEachState) {
  HWND h = Make("Button", "Sell", BS_PUSHBUTTON, {10, 50, 90, 80}, 744);
  CMarkButton b;
  ASSERT_TRUE(b.SubclassDlgItem(744, CWnd::FromHandle(parent_)));
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  for (BOOL pushed : {FALSE, TRUE}) {
    b.SendMessage(BM_SETSTATE, pushed);
    Snapshot shot(h);
    ASSERT_FALSE(b.states.empty());
    EXPECT_EQ((b.states.back() & ODS_SELECTED) != 0, pushed != FALSE);
    EXPECT_EQ(b.lastRect, CRect(0, 0, 80, 30));
    EXPECT_EQ(shot.At(3, 3), pushed ? pm->m_clrPressed : ::GetSysColor(COLOR_BTNFACE)) << "the toolkit's face";
    EXPECT_EQ(shot.At(40, 15), RGB(0, 0, 0)) << "the program's mark over it";
  }
  b.SendMessage(BM_SETSTATE, FALSE);
  b.UnsubclassWindow();
}

}  // namespace
