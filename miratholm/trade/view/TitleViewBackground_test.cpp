// The backgrounds of the two grid bases of the trade views: both paint the trade colours'
// gradient, colour 6 at the top to colour 4 at the bottom.
#include <gtest/gtest.h>

#include <memory>

#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/view/CViewTitleListView.h"
#include "miratholm/trade/view/CViewTitleReport.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/user/user_testutil.h"

namespace {

// Neither view gets a window here. PaintBackground is handed a device context and a rectangle, so
// the gradient is read straight from an off-screen bitmap, made anew for each view so that one
// view's pixels cannot pass for the other's.
TEST(TitleViewBackground, ListAndReportViewsPaintTheTradeGradient) {
  ASSERT_NE(GetColor(6), GetColor(4)) << "the gradient's ends must differ for the test to tell";
  std::unique_ptr<CViewBase> views[] = {std::make_unique<CViewTitleListView>(), std::make_unique<CViewTitleReport>()};
  HDC screen = ::GetDC(nullptr);
  for (auto& view : views) {
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 40, 200);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    CDC* dc = CDC::FromHandle(mem);
    // The rectangle's bottom is exclusive, so the painted rows are 0 to 199. The gradient has to
    // reach colour 4 exactly on row 199, not one step short of it.
    view->PaintBackground(dc, CRect(0, 0, 40, 200));
    EXPECT_EQ(::GetPixel(mem, 20, 0), GetColor(6)) << view->GetRuntimeClass()->m_lpszClassName;
    EXPECT_EQ(::GetPixel(mem, 20, 199), GetColor(4)) << view->GetRuntimeClass()->m_lpszClassName;
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
  }
  ::ReleaseDC(nullptr, screen);
}

// A title-bar label shows the view's gradient under its text, wherever it stands.
TEST(TitleViewBackground, ATitleLabelShowsTheViewsGradientUnderIt) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Trade", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
  CViewTitleReport view;
  ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame, 59648));
  // FromHandle gives back the label's own C++ object only for a window the class library already
  // knows, which is what lets the dynamic_cast succeed.
  auto* label = dynamic_cast<CTitleLabel*>(CWnd::FromHandle(::GetWindow(view.GetSafeHwnd(), GW_CHILD)));
  ASSERT_NE(label, nullptr) << "the title label is the view's first child";
  // From here label pixel (x, y) lies over view pixel (8 + x, 100 + y): (2, 1) over (10, 101) and
  // (58, 18) over (66, 118), the pairs compared below.
  label->MoveWindow(8, 100, 60, 20);
  HDC screen = ::GetDC(nullptr);
  HDC viewMem = ::CreateCompatibleDC(screen), labelMem = ::CreateCompatibleDC(screen);
  HBITMAP viewBmp = ::CreateCompatibleBitmap(screen, 300, 200), labelBmp = ::CreateCompatibleBitmap(screen, 60, 20);
  HGDIOBJ oldView = ::SelectObject(viewMem, viewBmp), oldLabel = ::SelectObject(labelMem, labelBmp);
  CRect client;
  view.GetClientRect(&client);
  // The gradient spans the rectangle it is given, so the reference picture must use the client
  // area without the footer; another height would shift the colour of each row.
  view.ExcludeFooter(client);
  view.PaintBackground(CDC::FromHandle(viewMem), client);
  label->Paint(CDC::FromHandle(labelMem));
  // Rules out a label that starts a gradient of its own at its top edge: that would show about
  // colour 6 on row 1.
  EXPECT_NE(::GetPixel(viewMem, 10, 101), GetColor(6)) << "half-way down the gradient has left its top colour";
  EXPECT_EQ(::GetPixel(labelMem, 2, 1), ::GetPixel(viewMem, 10, 101));
  EXPECT_EQ(::GetPixel(labelMem, 58, 18), ::GetPixel(viewMem, 66, 118));
  ::SelectObject(viewMem, oldView);
  ::SelectObject(labelMem, oldLabel);
  ::DeleteObject(viewBmp);
  ::DeleteObject(labelBmp);
  ::DeleteDC(viewMem);
  ::DeleteDC(labelMem);
  ::ReleaseDC(nullptr, screen);
  view.DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
}

// A label's font is the window's font with the label's style bits switched on, then off, and its
// height; a label asking for nothing keeps the window's font.
TEST(TitleLabelFont, TheFlagsSwitchOnThenOffAndAHeightReplacesTheWindowsOwn) {
  CFrameWnd* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Labels", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
  // The base is italic and 15 high so that a cleared style and a replaced height both show in the
  // result.
  LOGFONT base{};
  base.lfHeight = 15;
  base.lfWeight = FW_NORMAL;
  base.lfItalic = TRUE;
  base.lfCharSet = DEFAULT_CHARSET;
  CFont baseFont;
  ASSERT_TRUE(baseFont.CreateFontIndirect(&base));
  const struct {
    const char* what;
    // Set is applied before clear, so a bit in both ends up off: kBold in both takes normal weight
    // to bold and back to FW_NORMAL.
    BYTE set, clear;
    // 0 keeps the base font's height, so those rows expect 15.
    int height;
    LONG weight, wantHeight;
    BYTE italic, underline;
  } cases[] = {
      {"the title bar's bold labels", CTitleLabel::kBold, 0, 20, FW_BOLD, 20, TRUE, FALSE},
      {"bold switched on and off again is normal", CTitleLabel::kBold, CTitleLabel::kBold, 0, FW_NORMAL, 15, TRUE, FALSE},
      {"underlined, no longer italic", CTitleLabel::kUnderline, CTitleLabel::kItalic, 0, FW_NORMAL, 15, FALSE, TRUE},
      {"nothing asked keeps the window's font", 0, 0, 0, FW_NORMAL, 15, TRUE, FALSE},
  };
  for (const auto& c : cases) {
    // The label starts from the font of the window it stands in.
    CStatic host;
    ASSERT_TRUE(host.Create("", WS_CHILD, CRect(0, 0, 200, 40), frame)) << c.what;
    // Set before the label is created, so the label finds this font in its parent from the start.
    host.SetFont(&baseFont, FALSE);
    CTitleLabel label(c.set, c.clear, c.height);
    ASSERT_TRUE(label.Create("Label", WS_CHILD | SS_LEFT, CRect(0, 0, 100, 20), &host)) << c.what;
    LOGFONT got{};
    // GetObject returns 0 for a null font handle, so a label without a font of its own stops the
    // test here.
    ASSERT_NE(::GetObject(reinterpret_cast<HFONT>(label.SendMessage(WM_GETFONT)), sizeof got, &got), 0) << c.what;
    EXPECT_EQ(got.lfWeight, c.weight) << c.what;
    EXPECT_EQ(got.lfHeight, c.wantHeight) << c.what;
    EXPECT_EQ(got.lfItalic, c.italic) << c.what;
    EXPECT_EQ(got.lfUnderline, c.underline) << c.what;
    // The child goes before its parent, and both windows before their C++ objects leave scope at
    // the end of the pass.
    label.DestroyWindow();
    host.DestroyWindow();
  }
  frame->DestroyWindow();
}

}  // namespace
