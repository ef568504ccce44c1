// Printing the page view: the scale from the device and the view, every cell's pane painted at
// its place, a zoomed cell printed alone, and the header only for jobs that know their pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "miratholm/layout/PageTestFixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CPrintDialog.h"

namespace pagetest {
namespace {

// A quote pane that records where it was painted (device units) and how.
class CPrintRecordingPane : public CCountingPane {
  DECLARE_DYNCREATE(CPrintRecordingPane)
 public:
  struct Call {
    CPaneWnd* pane;
    bool page;  // PrintPage (else Paint)
    CPoint origin;
    int scale;
  };
  static std::vector<Call> s_calls;
  void Paint(CDC* dc, int scale) override { s_calls.push_back({this, false, dc->GetViewportOrg(), scale}); }
  void PrintPage(CDC* dc, int scale, int, const CRect&, int, int) override {
    s_calls.push_back({this, true, dc->GetViewportOrg(), scale});
  }
};
IMPLEMENT_DYNCREATE(CPrintRecordingPane, CCountingPane)
std::vector<CPrintRecordingPane::Call> CPrintRecordingPane::s_calls;

TEST(PagePrintScale, TheScaleFitsThePaperAndIsNeverBelowOne) {
  const struct {
    int horz, vert, w, h, scale;
  } cases[] = {{4800, 6600, 1000, 600, 4},   // fits the width: (4800 - 300) / 1000
               {4800, 3000, 1000, 1000, 2},  // fits the height: (3000 - 400) / 1000
               {300, 300, 1000, 600, 1},     // a tiny device
               {2480, 3508, 0, 0, 1}};
  for (const auto& c : cases) EXPECT_EQ(CPageViewWnd::ComputePrintScale(c.horz, c.vert, c.w, c.h), c.scale) << c.horz << "x" << c.vert;
}

class PagePrintTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    SetPaneWndClass(4, RUNTIME_CLASS(CPrintRecordingPane));
    AddPage("P", {4, 4, 4, 4});
    Open();
    info_.m_pPD->m_nOrientation = DMORIENT_PORTRAIT;
    ASSERT_NE(info_.m_pPD->CreatePrinterDC(), nullptr);
    dc_.Attach(info_.m_pPD->GetPrinterDC());
    CPrintRecordingPane::s_calls.clear();
  }
  void TearDown() override {
    dc_.Detach();
    PageFixture::TearDown();
  }
  CPrintInfo info_;
  CDC dc_;
};

TEST_F(PagePrintTest, EveryCellsPaneIsPaintedAtItsPlaceAndAZoomedCellPrintsAlone) {
  const int horz = dc_.GetDeviceCaps(HORZRES), vert = dc_.GetDeviceCaps(VERTRES);
  CRect client;
  view.GetClientRect(&client);
  const int scale = CPageViewWnd::ComputePrintScale(horz, vert, client.Width(), client.Height());
  ASSERT_GT(scale, 1);
  // Portrait: 200 units down, centred across.
  const int offX = (horz - client.Width() * scale) / 2;
  view.OnPrint(&dc_, 1, 1, &info_);
  ASSERT_EQ(CPrintRecordingPane::s_calls.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const auto& call = CPrintRecordingPane::s_calls[(size_t)i];
    CPaneWnd* pane = view.GetPaneFrame(i)->GetActivePane();
    EXPECT_EQ(call.pane, pane) << i;
    EXPECT_FALSE(call.page);
    const CRect at = ChildRect(&view, pane);
    EXPECT_EQ(call.origin, CPoint(offX + scale * at.left, 200 + scale * at.top)) << i;
    EXPECT_EQ(call.scale, scale);
  }
  // Any other mode places the page at the corner.
  CPrintRecordingPane::s_calls.clear();
  view.OnPrint(&dc_, 1, 0, &info_);
  const CRect first = ChildRect(&view, view.GetPaneFrame(0)->GetActivePane());
  ASSERT_FALSE(CPrintRecordingPane::s_calls.empty());
  EXPECT_EQ(CPrintRecordingPane::s_calls[0].origin, CPoint(scale * first.left, scale * first.top));

  // Type 3 prints the active pane one page at a time; so does any type while a cell is zoomed.
  ASSERT_TRUE(view.ActivatePaneFrame(2, TRUE));
  for (int type : {3, 1}) {
    if (type == 1) {
      ASSERT_TRUE(view.Zoom(TRUE));
    }
    CPrintRecordingPane::s_calls.clear();
    info_.SetMaxPage(1);
    view.OnPrint(&dc_, type, 1, &info_);
    ASSERT_EQ(CPrintRecordingPane::s_calls.size(), 1u) << type;
    EXPECT_EQ(CPrintRecordingPane::s_calls[0].pane, view.GetPaneFrame(2)->GetActivePane());
    EXPECT_TRUE(CPrintRecordingPane::s_calls[0].page);
  }
  // A quote pane in a job without a last page paints instead.
  view.Zoom(FALSE);
  CPrintRecordingPane::s_calls.clear();
  info_.SetMaxPage(0);
  view.OnPrint(&dc_, 3, 1, &info_);
  ASSERT_EQ(CPrintRecordingPane::s_calls.size(), 1u);
  EXPECT_FALSE(CPrintRecordingPane::s_calls[0].page);
}

// The printed page with placeholder panes, kept as a picture when GOX_SHOT_DIR is set: every cell
// and the page's tabs in place, the title and page number above.
TEST_F(PageFixture, APrintedPageHoldsEveryCellInPlace) {
  CColorScheme::LoadColorsetResource(141);
  paint.scheme.LoadStyle(1);
  AddPage("P", {1, 2, 10, 11});
  AddPage("Q", {1, 1, 1, 1});
  Open();
  CClientDC screen(&top);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  const int w = mem.GetDeviceCaps(HORZRES), h = mem.GetDeviceCaps(VERTRES);
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, w, h));
  CBitmap* old = mem.SelectObject(&bitmap);
  mem.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
  CPrintInfo info;
  info.SetMaxPage(1);
  view.OnPrint(&mem, 1, 1, &info);
  mem.SelectObject(old);
  const GdiSurface* pic = GdiGetBitmapSurface(static_cast<HBITMAP>(bitmap.GetSafeHandle()));
  ASSERT_NE(pic, nullptr);
  // The first cell's placeholder (colour 20) lies inside the page area.
  CRect cell;
  view.GetPaneFrame(0)->GetActivePane()->GetWindowRect(&cell);
  view.ScreenToClient(&cell);
  CRect client;
  view.GetClientRect(&client);
  const int scale = CPageViewWnd::ComputePrintScale(w, h, client.Width(), client.Height());
  const int x = (w - client.Width() * scale) / 2 + scale * (cell.left + cell.Width() / 2);
  const int y = 200 + scale * (cell.top + cell.Height() / 2);
  ASSERT_LT(x, w);
  ASSERT_LT(y, h);
  const COLORREF want = paint.scheme.GetColor(20);
  const uint32_t got = pic->Row(y)[x];
  EXPECT_EQ(RGB((got >> 16) & 0xFF, (got >> 8) & 0xFF, got & 0xFF), want);
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(pic->WritePng(std::string(keep) + "/page_print.png"));
  }
}

}  // namespace
}  // namespace pagetest
