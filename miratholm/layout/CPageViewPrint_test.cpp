// Printing the page view: the scale from the device and the view, every cell's pane painted at
// its place, a zoomed cell printed alone, and the header only for jobs that know their pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <fstream>
#include <sstream>

#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/layout/PageTestFixture.h"
#include "platform/win32/tempdir_testutil.h"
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

// A pane that writes its own number where it is painted ("Cell 1" for the first made).
class CPrintTextPane : public CCountingPane {
  DECLARE_DYNCREATE(CPrintTextPane)
 public:
  CPrintTextPane() : m_nNumber(++s_made) {}
  void Paint(CDC* dc, int) override {
    CString text;
    text.Format("Cell %d", m_nNumber);
    dc->SetBkMode(TRANSPARENT);
    dc->TextOut(4, 4, text);
  }
  static int s_made;

 private:
  int m_nNumber;
};
IMPLEMENT_DYNCREATE(CPrintTextPane, CCountingPane)
int CPrintTextPane::s_made = 0;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What a poppler tool prints for a PDF (its standard output); empty when it is missing or fails.
std::string Poppler(const std::string& command, const std::string& out) {
  if (std::system((command + " > '" + out + "' 2>/dev/null").c_str()) != 0) return {};
  return ReadFile(out);
}

TEST(PagePrintScale, TheScaleFitsThePaperAndIsNeverBelowOne) {
  const struct {
    int horz, vert, w, h, scale;
  } cases[] = {{4800, 6600, 1000, 600, 4},   // fits the width: (4800 - 300) / 1000
               {4800, 3000, 1000, 1000, 2},  // fits the height: (3000 - 400) / 1000
               {300, 300, 1000, 600, 1},     // a tiny device
               {2480, 3508, 0, 0, 1}};
  for (const auto& c : cases) EXPECT_EQ(CPageViewWnd::ComputePrintScale(c.horz, c.vert, c.w, c.h), c.scale) << c.horz << "x" << c.vert;
}

// A page is fitted to the paper less its margins, by the width or the height, whichever is
// tighter: not by whole steps (a page half as wide as the paper would stay half as wide), and a
// page larger than the paper is made smaller.
TEST(PagePrintScale, ThePageIsFittedToThePaper) {
  const struct {
    int horz, vert, w, h;
    double fit;
  } cases[] = {{4800, 6600, 1000, 600, 4.5},           // (4800 - 300) / 1000
               {2480, 3508, 1280, 800, 2180.0 / 1280},  // A4 at 300 dpi: not 1
               {4800, 3000, 1000, 1000, 2.6},           // (3000 - 400) / 1000
               {1300, 1400, 4000, 2000, 0.25}};         // larger than the paper
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(CPageViewWnd::ComputePrintFit(c.horz, c.vert, c.w, c.h), c.fit) << c.w;
}

// The whole scale a page is drawn at before it is fitted to the paper.
int PictureScale(int horz, int vert, int w, int h) {
  return std::max(1, static_cast<int>(std::ceil(CPageViewWnd::ComputePrintFit(horz, vert, w, h) - 1e-9)));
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
  const int scale = PictureScale(horz, vert, client.Width(), client.Height());
  ASSERT_GT(scale, 1);
  // Each pane at its place in the page's picture, which then goes onto the paper.
  view.OnPrint(&dc_, 1, 1, &info_);
  ASSERT_EQ(CPrintRecordingPane::s_calls.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const auto& call = CPrintRecordingPane::s_calls[(size_t)i];
    CPaneWnd* pane = view.GetPaneFrame(i)->GetActivePane();
    EXPECT_EQ(call.pane, pane) << i;
    EXPECT_FALSE(call.page);
    const CRect at = ChildRect(&view, pane);
    EXPECT_EQ(call.origin, CPoint(scale * at.left, scale * at.top)) << i;
    EXPECT_EQ(call.scale, scale);
  }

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
  GetFontMgr()->Init();  // the faces, as the application's start makes them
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
  const double fit = CPageViewWnd::ComputePrintFit(w, h, client.Width(), client.Height());
  const int outW = static_cast<int>(std::lround(client.Width() * fit)), outH = static_cast<int>(std::lround(client.Height() * fit));
  const int left = (w - outW) / 2;
  const int x = left + static_cast<int>(fit * (cell.left + cell.Width() / 2));
  const int y = 200 + static_cast<int>(fit * (cell.top + cell.Height() / 2));
  ASSERT_LT(x, w);
  ASSERT_LT(y, h);
  const COLORREF want = paint.scheme.GetColor(20);
  auto at = [&](int px, int py) {
    const uint32_t got = pic->Row(py)[px];
    return RGB((got >> 16) & 0xFF, (got >> 8) & 0xFF, got & 0xFF);
  };
  EXPECT_EQ(at(x, y), want);
  // The page fills the paper less its margins across or down: drawn up to the fitted edge, white
  // past it.
  const bool fillsAcross = outW >= w - 300 - 1;
  const int edgeX = left + outW - 2, edgeY = 200 + outH - 2;
  EXPECT_TRUE(fillsAcross || outH >= h - 400 - 1) << outW << "x" << outH;
  EXPECT_NE(at(edgeX, 200 + outH / 2), RGB(255, 255, 255)) << "the page reaches its fitted right edge";
  EXPECT_NE(at(left + outW / 2, edgeY), RGB(255, 255, 255)) << "and its fitted bottom";
  if (fillsAcross && edgeX + 4 < w) {
    EXPECT_EQ(at(edgeX + 4, 200 + outH / 2), RGB(255, 255, 255));
  }
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep != nullptr && *keep != '\0') {
    EXPECT_TRUE(pic->WritePng(std::string(keep) + "/page_print.png"));
  }
  // The title band above the page (device rows 30 to 200) holds text only for a job that knows
  // its last page; without one the band stays blank (a paper of a colour no text here has).
  const COLORREF paper = RGB(1, 2, 3);
  auto bandInk = [&](UINT lastPage) {
    CBitmap* was = mem.SelectObject(&bitmap);
    mem.FillSolidRect(0, 0, w, h, paper);
    info.SetMaxPage(lastPage);
    view.OnPrint(&mem, 1, 1, &info);
    mem.SelectObject(was);
    int ink = 0;
    for (int py = 30; py < 200; ++py)
      for (int px = 0; px < w; ++px) ink += at(px, py) != paper;
    return ink;
  };
  EXPECT_GT(bandInk(1), 0);
  EXPECT_EQ(bandInk(0), 0);
  EXPECT_EQ(at(x, y), want);
}

// A page printed on a printer goes into the printed page itself, not as a picture of it: every
// cell's text is text of the PDF, and no picture covers the sheet.
TEST_F(PageFixture, APrintedPageCarriesItsTextAsText) {
  if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfimages >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "poppler-utils is not installed";
  CPrintTextPane::s_made = 0;
  SetPaneWndClass(4, RUNTIME_CLASS(CPrintTextPane));
  AddPage("P", {4, 4, 4, 4});
  Open();
  CPrintInfo info;
  info.m_pPD->m_nOrientation = DMORIENT_PORTRAIT;
  ASSERT_NE(info.m_pPD->CreatePrinterDC(), nullptr);
  CDC dc;
  dc.Attach(info.m_pPD->GetPrinterDC());
  const std::string dir = gox::test::MakeTempDir("page_print_");
  const std::string pdf = dir + "/page.pdf";
  DOCINFOA doc{sizeof(doc), "Page", pdf.c_str(), nullptr, 0};
  ASSERT_GT(dc.StartDoc(&doc), 0);
  ASSERT_GT(dc.StartPage(), 0);
  info.SetMaxPage(1);
  info.m_nCurPage = 1;
  view.OnPrint(&dc, 1, 1, &info);
  EXPECT_GT(dc.EndPage(), 0);
  EXPECT_GT(dc.EndDoc(), 0);
  const int sheetW = dc.GetDeviceCaps(PHYSICALWIDTH), sheetH = dc.GetDeviceCaps(PHYSICALHEIGHT);
  dc.Detach();
  const std::string text = Poppler("pdftotext -enc UTF-8 '" + pdf + "' -", dir + "/text.txt");
  ASSERT_EQ(CPrintTextPane::s_made, 4);
  for (int i = 1; i <= 4; ++i) EXPECT_NE(text.find("Cell " + std::to_string(i)), std::string::npos) << i << ": " << text;
  std::istringstream images(Poppler("pdfimages -list '" + pdf + "'", dir + "/images.txt"));
  for (std::string line; std::getline(images, line);) {
    int page = 0, num = 0, w = 0, h = 0;
    char type[16] = {};
    if (std::sscanf(line.c_str(), "%d %d %15s %d %d", &page, &num, type, &w, &h) != 5) continue;
    EXPECT_LT(static_cast<long long>(w) * h, static_cast<long long>(sheetW) * sheetH / 4) << line;
  }
}

}  // namespace
}  // namespace pagetest
