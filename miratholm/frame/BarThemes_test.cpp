// The program's bar and pane themes, drawn into memory: what each paints and the colours and
// borders it gives.
#include "miratholm/frame/BarThemes.h"
#include "miratholm/trade/CLombButtonTheme.h"
#include "miratholm/trade/grid/TradeColors.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/controls.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPCommandBars.h"
#include "platform/xtp/CXTPFrameWnd.h"

namespace {

// A memory canvas of the size; draw() paints into it, at() reads it back.
class Canvas {
 public:
  Canvas(int cx, int cy) {
    dc_.CreateCompatibleDC(nullptr);
    bmp_.CreateBitmap(cx, cy, 1, 32, nullptr);
    old_ = dc_.SelectObject(&bmp_);
    dc_.FillSolidRect(0, 0, cx, cy, RGB(255, 255, 255));
  }
  ~Canvas() { dc_.SelectObject(old_); }
  CDC* dc() { return &dc_; }
  COLORREF at(int x, int y) { return dc_.GetPixel(x, y); }

 private:
  CDC dc_;
  CBitmap bmp_;
  CBitmap* old_ = nullptr;
};

TEST(BarThemes, ContextColourNames) {
  const char* want[] = {"", "BLUE", "YELLOW", "GREEN", "RED", "PURPLE", "CYAN", "ORANGE", ""};
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(std::string(GetContextColorName(i)), want[i]) << i;
  EXPECT_EQ(std::string(GetContextColorName(-1)), "");
}

// The gradient theme's text colour for each state of a button, in the toolkit's colour numbers.
TEST(BarThemes, TheGradientThemesTextColoursFollowTheButtonsState) {
  CGroupViewGradientTheme theme;
  const struct {
    BOOL selected, pressed, enabled, checked, popuped;
    int position;
    UINT colour;
  } cases[] = {
      {TRUE, TRUE, FALSE, TRUE, TRUE, xtpBarTop, 40},    // disabled wins
      {FALSE, FALSE, TRUE, FALSE, TRUE, xtpBarTop, 46},  // popped up
      {FALSE, FALSE, TRUE, TRUE, FALSE, xtpBarTop, 45},  // only checked
      {FALSE, 2, TRUE, FALSE, FALSE, xtpBarTop, 47},     // pressed by the keyboard
      {TRUE, TRUE, TRUE, FALSE, FALSE, xtpBarTop, 47},   // selected and pressed
      {TRUE, FALSE, TRUE, TRUE, FALSE, xtpBarTop, 47},   // selected and checked
      {TRUE, FALSE, TRUE, FALSE, FALSE, xtpBarTop, 45},  // only selected
      {FALSE, TRUE, TRUE, FALSE, FALSE, xtpBarTop, 45},  // pressed, the pointer gone
      {FALSE, FALSE, TRUE, FALSE, FALSE, xtpBarPopup, 44},
      {FALSE, FALSE, TRUE, FALSE, FALSE, xtpBarTop, 46},
  };
  // Colours of their own, so that each number is told apart.
  CXTPPaintManager* pm = CXTPPaintManager::XTPPaintManager();
  pm->m_clrDisabledText = RGB(1, 0, 0);
  pm->m_clrPopupText = RGB(2, 0, 0);
  pm->m_clrHighlightText = RGB(3, 0, 0);
  pm->m_clrBarText = RGB(4, 0, 0);
  pm->m_clrPressedText = RGB(5, 0, 0);
  for (const auto& c : cases)
    EXPECT_EQ(theme.GetRectangleTextColor(c.selected, c.pressed, c.enabled, c.checked, c.popuped, 3, c.position),
              GetXtremeColor(c.colour))
        << c.selected << c.pressed << c.enabled << c.checked << c.popuped << " " << c.position;
  CXTPPaintManager::SetTheme(xtpThemeOffice2000);
}

// The gradient theme's button faces are the trade screens' own (CLombButtonTheme): none at rest or
// disabled, so the bar's gradient shows through; framed in the toolkit's colour 43.
TEST(BarThemes, TheGradientThemesButtonFacesAreTheTradeButtons) {
  CGroupViewGradientTheme theme;
  const COLORREF rest = RGB(1, 2, 3);  // the bar under the button
  const struct {
    BOOL selected, pressed, enabled, checked;
    COLORREF face;
  } cases[] = {
      {FALSE, FALSE, TRUE, FALSE, rest},
      {TRUE, TRUE, FALSE, TRUE, rest},  // disabled: no face
      {TRUE, FALSE, TRUE, FALSE, CLombButtonTheme::clrBackHilite2},
      {TRUE, TRUE, TRUE, FALSE, CLombButtonTheme::clrBackPushed2},
      {FALSE, TRUE, TRUE, FALSE, CLombButtonTheme::clrBackPushed2},
      {FALSE, FALSE, TRUE, TRUE, CLombButtonTheme::clrChecked2},
      {TRUE, FALSE, TRUE, TRUE, CLombButtonTheme::clrBackPushed2},
  };
  for (const auto& c : cases) {
    Canvas canvas(30, 20);
    canvas.dc()->FillSolidRect(0, 0, 30, 20, rest);
    theme.DrawRectangle(canvas.dc(), CRect(2, 2, 28, 18), c.selected, c.pressed, c.enabled, c.checked, FALSE, 3, xtpBarTop);
    EXPECT_EQ(canvas.at(15, 10), c.face) << c.selected << c.pressed << c.enabled << c.checked;
    EXPECT_EQ(canvas.at(2, 2), c.face == rest ? rest : GetXtremeColor(43)) << c.selected << c.pressed << c.checked;
  }
}

class BarThemesTest : public usertest::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    ControlsRegisterClasses();
    frame_ = new CXTPFrameWnd;
    ASSERT_TRUE(frame_->Create(nullptr, "themes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 300)));
    ASSERT_TRUE(frame_->InitCommandBars());
    bar_ = frame_->GetCommandBars()->Add("GroupView", xtpBarTop);
    bar_->GetControls()->Add(xtpControlButton, 500)->SetCaption("Stock");
    frame_->RecalcLayout();
    usertest::Pump();
  }
  void TearDown() override {
    if (frame_ && ::IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    usertest::Pump();
    UserTest::TearDown();
  }
  CXTPFrameWnd* frame_ = nullptr;
  CXTPToolBar* bar_ = nullptr;
};

// The gradient theme fills only toolbars: a vertical gradient with a line every third row, dark
// at the top and light below; its borders depend on the bar's kind, the flat theme's do not.
TEST_F(BarThemesTest, TheGroupThemesFillAndBorderTheirBars) {
  CGroupViewGradientTheme gradient(RGB(250, 250, 250), RGB(200, 200, 200));
  CRect rc;
  bar_->GetClientRect(&rc);
  ASSERT_GE(rc.Height(), 10);
  Canvas canvas(rc.Width(), rc.Height());
  gradient.FillCommandBarEntry(canvas.dc(), bar_);
  const double w1 = 1.0 - 1.0 / rc.Height();
  const auto blend = [](COLORREF a, COLORREF b, double wa) {
    const auto mix = [wa](int x, int y) { return static_cast<int>(x * wa + y * (1.0 - wa) + 0.5); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
  };
  EXPECT_EQ(canvas.at(rc.Width() / 2, 1), blend(CGroupViewGradientTheme::kLineDark, CGroupViewGradientTheme::kLineLight, w1));
  const COLORREF between = canvas.at(rc.Width() / 2, 2);
  EXPECT_GE(GetRValue(between), 200) << "the gradient between the lines";
  EXPECT_EQ(GetRValue(between), GetBValue(between)) << "grey, as its two colours";
  const int lastLine = 1 + 3 * ((rc.Height() - 3) / 3);
  EXPECT_GT(GetBValue(canvas.at(2, lastLine)), GetBValue(canvas.at(2, 1))) << "lighter lines further down";
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(frame_->GetCommandBars());
  popup->SetPopupRect(CRect(0, 0, 40, 40));
  Canvas untouched(40, 40);
  gradient.FillCommandBarEntry(untouched.dc(), popup);
  EXPECT_EQ(untouched.at(20, 20), RGB(255, 255, 255)) << "other bars are left unpainted";
  EXPECT_EQ(gradient.GetCommandBarBorders(bar_), CRect(0, 5, 0, 5));
  EXPECT_EQ(gradient.GetCommandBarBorders(popup), CRect(1, 1, 1, 1));
  EXPECT_EQ(gradient.GetCommandBarBorders(frame_->GetCommandBars()->GetMenuBar()), CRect(0, 0, 0, 0));
  CGroupViewFlatTheme flat;
  EXPECT_EQ(flat.GetCommandBarBorders(bar_), CRect(3, 3, 3, 0));
  // The GroupView bar's own theme runs from the trade palette's colour 4 at the top to its
  // colour 6 at the bottom (the rows between the lines).
  CGroupViewGradientTheme palette;
  Canvas bands(rc.Width(), rc.Height());
  palette.FillCommandBarEntry(bands.dc(), bar_);
  EXPECT_EQ(bands.at(rc.Width() / 2, 0), GetColor(4));
  const int lastRow = rc.Height() - 1;
  const COLORREF bottom = bands.at(rc.Width() / 2, lastRow), six = GetColor(6);
  for (auto [got, want] : {std::pair{GetRValue(bottom), GetRValue(six)}, std::pair{GetBValue(bottom), GetBValue(six)}})
    EXPECT_NEAR(got, want, 2) << "the gradient ends at colour 6";
  EXPECT_EQ(flat.GetCommandBarBorders(popup), CRect(3, 3, 3, 0));
  popup->InternalRelease();
}

// The flat theme draws a caption button on the context tab while it is highlighted or checked,
// in the tab's deeper state when checked; at rest the bar shows through. A picture button of
// the gradient theme is its picture's width plus 5, the flat one's plus 2.
TEST_F(BarThemesTest, TheFlatThemeShowsTheContextTabUnderHighlightedAndCheckedCaptions) {
  CXTPControl* button = bar_->GetControl(0);
  button->SetStyle(xtpButtonCaption);
  button->SetRect(CRect(0, 0, 60, 24));
  CGroupViewFlatTheme flat;
  const struct {
    BOOL selected, checked;
    int state;  // 0: no tab
  } cases[] = {{FALSE, FALSE, 0}, {TRUE, FALSE, 3}, {FALSE, TRUE, 4}, {TRUE, TRUE, 4}};
  for (const auto& c : cases) {
    button->OnSetSelected(c.selected);
    button->SetChecked(c.checked);
    Canvas got(60, 24), want(60, 24);
    flat.DrawControlEntryBackground(got.dc(), button);
    if (c.state) CGroupViewFlatTheme::DrawContextTab(want.dc(), CRect(0, 1, 59, 23), "BLUE", c.state);
    EXPECT_EQ(got.at(30, 12), want.at(30, 12)) << c.selected << c.checked;
    EXPECT_EQ(got.at(30, 3), want.at(30, 3)) << c.selected << c.checked;
  }
  button->OnSetSelected(FALSE);
  button->SetChecked(FALSE);
  button->SetStyle(xtpButtonIcon);
  CGroupViewGradientTheme gradient;
  bar_->SetIconSize(CSize(20, 18));
  Canvas canvas(10, 10);
  EXPECT_EQ(flat.DrawControlToolBarParent(canvas.dc(), button, FALSE), CSize(22, 20));
  EXPECT_EQ(gradient.DrawControlToolBarParent(canvas.dc(), button, FALSE), CSize(25, 20));
  bar_->SetButtonSize(CSize(70, 30));
  EXPECT_EQ(flat.DrawControlToolBarParent(canvas.dc(), button, FALSE), CSize(70, 30)) << "measured: the bar's button size";
}

// The program's menu theme fills a pop-up opened by a control itself: the face and border in the
// toolkit's colours 30 and 43 and a gripper column five pixels wider than the theme's gripper.
TEST_F(BarThemesTest, TheMenuThemeFillsAPopupOpenedByAControlWithItsGripper) {
  CAppMenuTheme theme;
  CXTPControlPopup* opener = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
  bar_->GetControls()->Add(opener, 600);
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(frame_->GetCommandBars());
  opener->SetCommandBar(popup);  // the control holds it
  popup->SetPopupRect(CRect(0, 0, 120, 80));
  const int gripper = theme.GetPopupBarGripperWidth(popup);
  Canvas canvas(120, 80);
  theme.FillCommandBarEntry(canvas.dc(), popup);
  EXPECT_EQ(canvas.at(0, 0), GetXtremeColor(43));
  EXPECT_EQ(canvas.at(119, 79), GetXtremeColor(43));
  EXPECT_EQ(canvas.at(1 + gripper + 4, 40), theme.m_clrPopupGripper) << "the gripper column";
  EXPECT_EQ(canvas.at(1 + gripper + 5, 40), GetXtremeColor(30)) << "the face beside it";
  EXPECT_EQ(canvas.at(5, 78), GetXtremeColor(30)) << "the gripper ends above the bottom";
  // Without an opening control the base fills it: its narrower gripper column.
  CXTPPopupBar* alone = CXTPPopupBar::CreatePopupBar(frame_->GetCommandBars());
  alone->SetPopupRect(CRect(0, 0, 120, 80));
  Canvas base(120, 80);
  theme.FillCommandBarEntry(base.dc(), alone);
  EXPECT_EQ(base.at(1 + gripper + 4, 40), theme.m_clrPopupFace);
  alone->InternalRelease();
}

// The trade panes' theme: tabs in colour set 32 with the turned 12-pixel font, and the service
// page button drawn over as a rounded face with a chevron while the mouse is over it.
// A value gallery's item: with a picture, the face over the whole item and the picture in its
// centre; without one, the face inset by 2 with the caption in its middle; with the gallery
// drawing its items the toolkit's way, the toolkit's face over the whole item.
TEST_F(BarThemesTest, AnIconGalleryItemShowsItsPictureOrItsFramedCaption) {
  CXTPCommandBars* bars = frame_->GetCommandBars();
  CXTPPaintManager* pm = bars->GetPaintManager();
  CXTPPopupBar* popup = CXTPPopupBar::CreatePopupBar(bars);
  auto* gallery = new CXTPControlGallery;
  auto* items = new CXTPControlGalleryItems;
  CXTPControlGalleryItem* item = items->AddItem(new CIconGalleryItem(7, "77"), 7, "77");
  gallery->SetItems(items);
  popup->GetControls()->Add(gallery, 7005);
  const UINT cmds[] = {7};
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateBitmap(8, 8, 1, 32, nullptr));
  {
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 8, 8, RGB(200, 0, 0));
    mem.SelectObject(old);
  }
  const CRect rc(0, 0, 40, 24);
  const auto draw = [&](Canvas& canvas) { item->Draw(canvas.dc(), gallery, rc, TRUE, FALSE, FALSE, TRUE); };
  const auto inkInMiddle = [&](Canvas& canvas, COLORREF face) {
    for (int x = 10; x < 30; ++x)
      for (int y = 6; y < 18; ++y)
        if (canvas.at(x, y) != face) return true;
    return false;
  };

  Canvas caption(40, 24);
  draw(caption);
  EXPECT_EQ(caption.at(1, 12), RGB(255, 255, 255)) << "outside the inset face";
  EXPECT_EQ(caption.at(4, 12), pm->m_clrChecked);
  EXPECT_TRUE(inkInMiddle(caption, pm->m_clrChecked)) << "the caption";

  items->m_bDrawByGallery = TRUE;
  Canvas plain(40, 24);
  draw(plain);
  EXPECT_EQ(plain.at(1, 12), pm->m_clrChecked) << "the toolkit's item: its face over the whole item";
  items->m_bDrawByGallery = FALSE;

  ASSERT_TRUE(bars->GetImageManager()->SetIcons(static_cast<HBITMAP>(bmp.GetSafeHandle()), cmds, 1, CSize(8, 8), xtpImageNormal,
                                                RGB(0, 255, 0)));
  item->SetImageId(7);
  Canvas picture(40, 24);
  draw(picture);
  EXPECT_EQ(picture.at(1, 12), pm->m_clrChecked) << "the face over the whole item";
  EXPECT_EQ(picture.at(20, 12), RGB(200, 0, 0)) << "the picture in the centre";
  EXPECT_EQ(picture.at(14, 12), pm->m_clrChecked);
  popup->InternalRelease();
}

TEST(BarThemes, TheTradePaneThemeDrawsItsServicePageButtonAndTurnedTabs) {
  CTradePaneDockingTheme theme;
  CXTPTabPaintManager* tabs = theme.GetTabPaintManager();
  ASSERT_NE(dynamic_cast<CVerticalTabPaintManager*>(tabs), nullptr);
  EXPECT_EQ(tabs->GetAppearance(), 6);
  EXPECT_EQ(tabs->GetColor(), 32);
  LOGFONT lf = {};
  tabs->GetFont(TRUE, FALSE)->GetLogFont(&lf);
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(lf.lfEscapement, 2700);
  // The side captions take the same turned font; the straight ones keep the platform's.
  LOGFONT caption = {};
  ASSERT_NE(theme.m_fntVerticalCaption.GetSafeHandle(), nullptr);
  theme.m_fntVerticalCaption.GetLogFont(&caption);
  EXPECT_EQ(caption.lfHeight, -12);
  EXPECT_EQ(caption.lfEscapement, 2700);
  EXPECT_EQ(caption.lfOrientation, 900);
  EXPECT_STREQ(caption.lfFaceName, lf.lfFaceName);
  EXPECT_EQ(theme.m_fntCaption.GetSafeHandle(), nullptr);
  EXPECT_EQ(theme.m_nCaptionHeight, 18);  // the trade panes' lower captions
  struct Case {
    BOOL highlighted, pushed;
    COLORREF face;
  } cases[] = {{FALSE, FALSE, RGB(255, 255, 255)},
               {TRUE, FALSE, theme.m_clrButtonHighlighted},
               {FALSE, TRUE, theme.m_clrButtonPushed}};
  for (const Case& c : cases) {
    CXTPDockingPaneCaptionButton button;
    button.nID = CTradePaneDockingTheme::kServicePageButton;
    button.rc = CRect(2, 0, 20, 30);  // taller than the theme's buttons: the face is cut to its size
    button.bHighlighted = c.highlighted;
    button.bPushed = c.pushed;
    Canvas canvas(24, 32);
    theme.DrawCaptionButton(canvas.dc(), &button, RGB(0, 0, 0));
    const int top = 15 - (theme.m_nCaptionButtonSize + 2) / 2;
    EXPECT_EQ(canvas.at(17, top + 3), c.face) << c.highlighted << c.pushed;
    // The rounded face's outline, in the toolkit's border colour, where the base drew its face.
    EXPECT_EQ(canvas.at(14, top), c.highlighted || c.pushed ? GetXtremeColor(43) : RGB(255, 255, 255));
    int ink = 0;
    for (int y = top; y < top + theme.m_nCaptionButtonSize + 2; ++y)
      for (int x = 2; x < 11; ++x) ink += canvas.at(x, y) == RGB(0, 0, 0);
    EXPECT_GE(ink, 10) << "the chevron left of the centre";
  }
}

}  // namespace
