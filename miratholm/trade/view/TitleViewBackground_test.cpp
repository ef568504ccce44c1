// The backgrounds of the two grid bases of the trade views: both paint the trade colours'
// gradient, colour 6 at the top to colour 4 at the bottom.
#include <gtest/gtest.h>

#include <memory>

#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/view/CViewTitleListView.h"
#include "miratholm/trade/view/CViewTitleReport.h"
#include "platform/mfc/CDC.h"

namespace {

TEST(TitleViewBackground, ListAndReportViewsPaintTheTradeGradient) {
  ASSERT_NE(GetColor(6), GetColor(4)) << "the gradient's ends must differ for the test to tell";
  std::unique_ptr<CViewBase> views[] = {std::make_unique<CViewTitleListView>(), std::make_unique<CViewTitleReport>()};
  HDC screen = ::GetDC(nullptr);
  for (auto& view : views) {
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 40, 200);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    CDC* dc = CDC::FromHandle(mem);
    view->PaintBackground(dc, CRect(0, 0, 40, 200));
    EXPECT_EQ(::GetPixel(mem, 20, 0), GetColor(6)) << view->GetRuntimeClass()->m_lpszClassName;
    EXPECT_EQ(::GetPixel(mem, 20, 199), GetColor(4)) << view->GetRuntimeClass()->m_lpszClassName;
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
  }
  ::ReleaseDC(nullptr, screen);
}

}  // namespace
