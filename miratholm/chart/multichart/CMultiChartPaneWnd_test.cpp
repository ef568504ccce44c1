// The multi-chart pane on the headless display over a real stock manager and the quote
// library's test market: the page of cells over an explicit list, the shared scale following
// deals, paging by keys and wheel, a linked symbol and the pane-mode table.
#include "miratholm/chart/multichart/CMultiChartPaneWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpTestSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CToolDataFile.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/multichart/CMultiChartModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/grid/AlertMarkTestSupport.h"
#include "platform/win32/date_testutil.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/resstrings.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

class TestPane : public CMultiChartPaneWnd {
 public:
  CMultiChartModeData settings;
  CPaneModeSet* tab = nullptr;  // the pane tab that keeps the drawings
  CMultiChartModeData* GetMultiChartModeData() override { return &settings; }
  CPaneModeSet* GetModeDataSet() override { return tab ? tab : CMultiChartPaneWnd::GetModeDataSet(); }
};

constexpr int kToday = 20250310;

class MultiChartPaneTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    src_.SetDate(kToday);
    for (int i = 0; i < 12; ++i) {
      const std::string id = std::to_string(1101 + i) + ".TW";
      syms_.push_back(src_.AddSymbol(id.c_str(), id.c_str(), QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 1000));
      ids_.push_back(id);
    }
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("multichartpane", 900, 600));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override { StopAll(pane_); }
  TestPane* Open(int cols, int rows, const char* mark = nullptr, bool volumes = false) {
    pane_ = new TestPane;
    CMultiChartModeData& s = pane_->settings;
    s.SetVolChart(volumes ? 1 : 0);
    if (mark) {
      s.SetMark(1);
      s.SetMarkID(mark);
    }
    std::string list = "5";
    for (const std::string& id : ids_) list += "," + id;
    CListID id;
    EXPECT_TRUE(id.FromString(list.c_str()));
    s.SetListID(&id);
    s.SetCol(cols);
    s.SetRow(rows);
    EXPECT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), &parent_, 110));
    pane_->OnInitialUpdate();
    Pump();
    return pane_;
  }
  void Deal(int sym, int seconds, int price) {
    src_.Deal(sym, seconds, price, 5);
    Pump();
  }
  void Key(UINT vk) {
    pane_->SendMessage(WM_KEYDOWN, vk, 0);
    Pump();
  }
  CString CellSymbol(int position) {
    CString id;
    if (CStockKey* key = pane_->GetGrid().GetCellKey(position)) key->GetID(id);
    return id;
  }

  CHalpTestSource src_;
  std::vector<int> syms_;
  std::vector<std::string> ids_;
  CPaneModeSet tab_;  // the drawings' tab, for the panes that keep drawings
  TestPane* pane_ = nullptr;
};

TEST_F(MultiChartPaneTest, APageOfCellsFollowsDealsOnOneScale) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  EXPECT_EQ(grid.GetListCount(), 12);
  ASSERT_EQ(grid.GetVisibleCount(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_STREQ(CellSymbol(i), ids_[static_cast<size_t>(i)].c_str()) << i;
  EXPECT_EQ(grid.GetCellKey(9), nullptr);
  // Nothing traded yet: no scale.
  EXPECT_EQ(grid.GetScale().top, grid.GetScale().bottom);
  // One symbol up 2.7 % and another down 1.2 %: the shared scale is +-3 %.
  Deal(syms_[0], 32460, 1027);
  Deal(syms_[4], 32460, 988);
  EXPECT_EQ(grid.GetScale().top, 300);
  EXPECT_EQ(grid.GetScale().bottom, -300);
  // A symbol off the page moves nothing.
  Deal(syms_[11], 32520, 1100);
  EXPECT_EQ(grid.GetScale().top, 300);
  // The cells are laid out side by side, three to a row.
  const RECT a = grid.GetCell(0).GetCellRect(), b = grid.GetCell(1).GetCellRect(), d = grid.GetCell(3).GetCellRect();
  EXPECT_GT(b.left, a.left);
  EXPECT_EQ(b.top, a.top);
  EXPECT_GT(d.top, a.top);
  EXPECT_EQ(d.left, a.left);
}

TEST_F(MultiChartPaneTest, SeriesBegunAgainMeasureTheTitleAnewAndLeaveTheScale) {
  Open(2, 2);
  CMultiChartBase& grid = pane_->GetGrid();
  Deal(syms_[0], 32460, 1027);
  ASSERT_EQ(grid.GetScale().top, 300);
  ASSERT_EQ(grid.GetCell(0).GetTitleMode(), 0);
  // The pane's font grows while nothing is laid out again: the title no longer fits its line.
  pane_->settings.SetFontSize(48);
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetSymbol(ids_[0].c_str());
  rec.SetInt32(20, 0);
  grid.OnDataNotify(HALPS_TICKRESET, reinterpret_cast<LPARAM>(&rec));
  EXPECT_GT(grid.GetCell(0).GetTitleMode(), 0);
  EXPECT_EQ(grid.GetCell(1).GetTitleMode(), 0);
  EXPECT_EQ(grid.GetScale().top, 300);
  // Series codes without the minute series change nothing.
  pane_->settings.SetFontSize(0);
  rec.SetInt32(20, 1);
  rec.SetInt16(24, HALP_SERIES_BOOK);
  const int mode = grid.GetCell(0).GetTitleMode();
  grid.OnDataNotify(HALPS_TICKRESET, reinterpret_cast<LPARAM>(&rec));
  EXPECT_EQ(grid.GetCell(0).GetTitleMode(), mode);
}

// The cell's pixels as the window shows them.
std::vector<COLORREF> CellPixels(CMultiChartBase& grid, int position) {
  const RECT r = grid.GetCell(position).GetCellRect();
  CClientDC dc(&grid);
  std::vector<COLORREF> out;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) out.push_back(dc.GetPixel(x, y));
  return out;
}

TEST_F(MultiChartPaneTest, ADealRepaintsItsStripAsAFullPaintWould) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  // The scale is fixed at +-3 % first; then every cell trades each minute inside it.
  Deal(syms_[0], 32460, 1027);
  Deal(syms_[4], 32460, 988);
  // Many minutes reach the grid in one notification: what changed since the last is repainted.
  for (int m = 2; m < 40; ++m)
    for (int i = 0; i < 9; ++i) src_.Deal(syms_[static_cast<size_t>(i)], 32400 + m * 60, 1000 + (m * 7 + i * 5) % 30 - 15, 2);
  Pump();
  grid.UpdateWindow();
  ASSERT_EQ(grid.GetScale().top, 300);
  const std::vector<COLORREF> before = CellPixels(grid, 4);
  // A deal in the newest minute, its own strip and title lines repainted.
  Deal(syms_[4], 32400 + 39 * 60 + 20, 1019);
  grid.UpdateWindow();
  ASSERT_EQ(grid.GetScale().top, 300);
  const std::vector<COLORREF> partial = CellPixels(grid, 4);
  EXPECT_NE(partial, before);
  grid.Invalidate();
  grid.UpdateWindow();
  // Nothing else of the cell changed: a full repaint shows the same picture.
  EXPECT_TRUE(CellPixels(grid, 4) == partial);
}

// Several deals in one pixel column: the line covers their whole spread, not only the closes.
TEST_F(MultiChartPaneTest, AColumnOfTheLineShowsItsHighestAndLowestPrice) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  Deal(syms_[0], 32460, 1027);
  Deal(syms_[0], 32520, 973);  // the scale is +-3 %
  for (int price : {1000, 1024, 976, 1001}) src_.Deal(syms_[4], 32400 + 5 * 60 + 10, price, 1);
  src_.Deal(syms_[4], 32400 + 6 * 60 + 10, 1002, 1);
  Pump();
  grid.Invalidate();
  grid.UpdateWindow();
  ASSERT_EQ(grid.GetScale().top, 300);
  CStockKey* key = grid.GetCellKey(4);
  ASSERT_NE(nullptr, key);
  long t = -1;
  for (int i = 0; i < key->GetTickCurrentIndex(TS_MINUTE); i++)
    if (key->GetTickField(TS_MINUTE, i, SF_BARHIGH) == 1024) t = key->GetTickField(TS_MINUTE, i, SF_TIME);
  ASSERT_GT(t, 0);
  const CMultiChartCell& cell = grid.GetCell(4);
  const RECT plot = cell.GetPlotRect();
  const int x = cell.TimeToX(plot, static_cast<int>(t) / 60 * 60);
  const COLORREF line = host_.scheme.GetColor(78);
  CClientDC dc(&grid);
  int lit = 0;
  for (int y = plot.top; y < plot.bottom; ++y) lit += dc.GetPixel(x, y) == line;
  // +2.4 % to -2.4 % of a +-3 % plot: four fifths of its height.
  EXPECT_GT(lit, (plot.bottom - plot.top) * 7 / 10);
}

// A minute's volume bar rises from the volume area's last row to the height its share of the
// scale gives over the rows above that row; the scale's full volume reaches the top.
TEST_F(MultiChartPaneTest, AVolumeBarRisesToItsShareOfTheScale) {
  Open(3, 3, nullptr, true);
  CMultiChartBase& grid = pane_->GetGrid();
  src_.Deal(syms_[4], 32400 + 5 * 60 + 10, 1000, 40);
  src_.Deal(syms_[4], 32400 + 6 * 60 + 10, 1001, 7);
  Pump();
  grid.Invalidate();
  grid.UpdateWindow();
  const CMultiChartCell& cell = grid.GetCell(4);
  const RECT vol = cell.GetVolumeRect();
  ASSERT_GT(vol.bottom - vol.top, 10);
  const long long scale = cell.GetVolumeScale();
  ASSERT_GT(scale, 40);
  EXPECT_EQ(cell.VolumeToY(0, vol), vol.bottom - 1);
  EXPECT_EQ(cell.VolumeToY(scale, vol), vol.top);
  EXPECT_EQ(cell.VolumeToY(3 * scale, vol), vol.top);
  const int b = vol.bottom - 1;
  EXPECT_EQ(cell.VolumeToY(40, vol), b - static_cast<int>((b - vol.top) * 40.0 / static_cast<double>(scale)));
  // A minute is stamped with its end.
  const int x = cell.TimeToX(vol, 32400 + 6 * 60);
  const int top = cell.VolumeToY(40, vol);
  const COLORREF bar = host_.scheme.GetColor(75);
  CClientDC dc(&grid);
  EXPECT_EQ(dc.GetPixel(x, top), bar);
  EXPECT_NE(dc.GetPixel(x, top - 1), bar);
}

// The shared scale reaches the highest and lowest deal of every minute, not only the closes, so
// the spread a column draws is never clipped.
TEST_F(MultiChartPaneTest, TheScaleCoversEveryMinutesHighAndLowDeal) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  // Closes stay within 0.2 %: a scale of closes would be +-1 %.
  for (int price : {1000, 1035, 1001}) src_.Deal(syms_[4], 32400 + 5 * 60 + 10, price, 1);
  for (int price : {1000, 962, 999}) src_.Deal(syms_[5], 32400 + 6 * 60 + 10, price, 1);
  src_.Deal(syms_[4], 32400 + 7 * 60 + 10, 1002, 1);
  Pump();
  EXPECT_EQ(grid.GetScale().top, 400);
  EXPECT_EQ(grid.GetScale().bottom, -400);
  // Scanned again from the whole day.
  grid.RescaleAndRedraw();
  EXPECT_EQ(grid.GetScale().top, 400);
  EXPECT_EQ(grid.GetScale().bottom, -400);
}

// A market of end-of-day rights only shows the notice in its cells instead of a price line.
TEST_F(MultiChartPaneTest, AnEndOfDayOnlyMarketShowsTheNoticeInsteadOfTheLine) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  Deal(syms_[0], 32460, 1027);
  Deal(syms_[0], 32520, 973);
  // The line runs at +2 % and more, in the top third of the plot; the notice sits in the middle.
  for (int m = 2; m < 60; ++m) src_.Deal(syms_[4], 32400 + m * 60, 1020 + m % 10, 1);
  Pump();
  const RECT plot = grid.GetCell(4).GetPlotRect();
  const int third = (plot.bottom - plot.top) / 3;
  auto count = [&](COLORREF colour, int top, int bottom) {
    grid.Invalidate();
    grid.UpdateWindow();
    CClientDC dc(&grid);
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = plot.left; x < plot.right; ++x) n += dc.GetPixel(x, y) == colour;
    return n;
  };
  const COLORREF line = host_.scheme.GetColor(78), notice = host_.scheme.GetColor(21);
  EXPECT_GT(count(line, plot.top, plot.top + third), 50);
  // Only the line's rise from the reference crosses the middle before.
  const int middleBefore = count(notice, plot.top + third, plot.bottom - third);
  // The cell's hour labels stand below its plot.
  const RECT cell = grid.GetCell(4).GetCellRect();
  const COLORREF hours = host_.scheme.GetColor(74);
  auto labelled = [&] {
    grid.Invalidate();
    grid.UpdateWindow();
    CClientDC dc(&grid);
    int n = 0;
    for (int y = plot.bottom; y < cell.bottom; ++y)
      for (int x = plot.left; x < plot.right; ++x) n += dc.GetPixel(x, y) == hours;
    return n;
  };
  EXPECT_GT(labelled(), 10);
  CExchAuthUtil::SetRight(QUOTE_EXCH_TSE, EXCH_RIGHT_EOD);
  const int lineAfter = count(line, plot.top, plot.top + third);
  const int text = count(notice, plot.top + third, plot.bottom - third);
  const int labelsAfter = labelled();
  CExchAuthUtil::ClearRights();
  EXPECT_EQ(0, lineAfter);
  EXPECT_GT(text, middleBefore + 40);  // the notice's letters
  EXPECT_EQ(0, labelsAfter) << "no time axis under an end-of-day-only cell";
  CString s;
  EXPECT_TRUE(s.LoadString(64614));
}

// The pixels of a rectangle of the window.
std::vector<COLORREF> Pixels(CWnd& wnd, const RECT& r) {
  CClientDC dc(&wnd);
  std::vector<COLORREF> out;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) out.push_back(dc.GetPixel(x, y));
  return out;
}
bool Has(const std::vector<COLORREF>& pixels, COLORREF c) {
  return std::find(pixels.begin(), pixels.end(), c) != pixels.end();
}

// The title's fields take the colours of the price against its bounds and reference; a symbol
// under a trading mark gets its badge square before the name, with the mark's tip.
TEST_F(MultiChartPaneTest, TheTitleColoursItsFieldsAndABadgeMarksAHaltedSymbol) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  Deal(syms_[0], 32460, 1100);  // at the day's upper bound
  Deal(syms_[1], 32460, 980);   // below the reference
  src_.State(syms_[2], QUOTE_STATE_HALTED);
  Pump();
  grid.RescaleAndRedraw();
  grid.UpdateWindow();
  const COLORREF upBound = host_.scheme.GetColor(31), down = host_.scheme.GetColor(29), up = host_.scheme.GetColor(28);
  auto title = [&](int i) {
    RECT a, b;
    grid.GetCell(i).GetTitleRects(&a, &b);
    return Pixels(grid, a);
  };
  const std::vector<COLORREF> t0 = title(0), t1 = title(1);
  EXPECT_TRUE(Has(t0, upBound));
  EXPECT_FALSE(Has(t1, upBound));
  EXPECT_TRUE(Has(t1, down));
  EXPECT_FALSE(Has(t1, up));

  const CMultiChartCell& halted = grid.GetCell(2);
  EXPECT_FALSE(grid.GetCell(3).GetShowBadge());
  ASSERT_TRUE(halted.GetShowBadge());
  const RECT b = halted.GetBadgeRect();
  RECT line1, line2;
  halted.GetTitleRects(&line1, &line2);
  EXPECT_EQ(b.right - b.left, b.bottom - b.top) << "a square";
  EXPECT_GT(b.right - b.left, 4);
  EXPECT_GE(line1.left, b.right) << "the name starts right of the badge";
  const POINT mid{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  TOOLINFOA ti{};
  EXPECT_EQ(1, grid.OnToolHitTest(CPoint(mid), &ti));
  EXPECT_FALSE(grid.GetTipText(1, mid).IsEmpty());
  // The same place of a cell without a mark is no tool.
  const POINT other{mid.x - halted.GetCellRect().left + grid.GetCell(3).GetCellRect().left,
                    mid.y - halted.GetCellRect().top + grid.GetCell(3).GetCellRect().top};
  EXPECT_NE(1, grid.OnToolHitTest(CPoint(other), &ti));
  EXPECT_TRUE(grid.GetTipText(1, other).IsEmpty());
  if (const char* keep = std::getenv("GOX_SHOT_DIR"); keep && *keep) {
    EXPECT_TRUE(DisplayScreenshot(nullptr, (std::string(keep) + "/multichart-titles.png").c_str()));
  }
}

// A cell's title drawn into a bitmap of the grid's size over a background of its own, so that
// only what the title itself paints differs from it.
class TitleShot {
 public:
  explicit TitleShot(CWnd& wnd) : screen_(&wnd) {
    wnd.GetClientRect(&rc_);
    EXPECT_TRUE(mem_.CreateCompatibleDC(&screen_));
    EXPECT_TRUE(bmp_.CreateCompatibleBitmap(&screen_, rc_.Width(), rc_.Height()));
    old_ = mem_.SelectObject(&bmp_);
    mem_.FillSolidRect(&rc_, kFill);
  }
  ~TitleShot() { mem_.SelectObject(old_); }
  CDC* dc() { return &mem_; }
  std::vector<COLORREF> Pixels(const RECT& r) {
    std::vector<COLORREF> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(mem_.GetPixel(x, y));
    return out;
  }
  // The topmost row of the rectangle holding the colour; -1 when none does.
  int TopRow(const RECT& r, COLORREF c) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (mem_.GetPixel(x, y) == c) return y;
    return -1;
  }
  static constexpr COLORREF kFill = RGB(1, 2, 3);

 private:
  CClientDC screen_;
  CRect rc_;
  CDC mem_;
  CBitmap bmp_;
  CBitmap* old_ = nullptr;
};

// The title's quote fields: a price at either bound of the day stands on its bound's colours; a
// falling change gets its down triangle before the text and the text a pixel lower than a rising
// one's; no price reads "--" in the flat colour with no mark after it; a field without room
// draws nothing and takes no width; in the third title mode the name keeps the title line and
// every field moves to the second line.
TEST_F(MultiChartPaneTest, TheTitlesFieldsFollowTheirColourAndPlacementRules) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  Deal(syms_[0], 32460, 1100);  // the upper bound
  Deal(syms_[1], 32460, 900);   // the lower bound
  Deal(syms_[2], 32460, 980);   // falling
  Deal(syms_[3], 32460, 1020);  // rising
  CMultiChartModeData* s = &pane_->settings;
  s->SetFontSize(12);
  CFontRef* digit = s->GetFont(1);
  const auto color = [&](int id) { return host_.scheme.GetColor(id); };
  const auto line = [&](int i) {
    RECT a, b;
    grid.GetCell(i).GetTitleRects(&a, &b);
    ++a.bottom;
    return a;
  };
  // One field drawn at the title line's left: its width and the pixels of the line.
  const auto field = [&](int i, char code, int right, std::vector<COLORREF>* px, TitleShot* shot) {
    const RECT l = line(i);
    const int w = grid.GetCell(i).DrawQuoteField(shot->dc(), grid.GetCellKey(i), s, digit, l.left + 2, right, l, code,
                                                 FALSE, FALSE);
    if (px) *px = shot->Pixels(l);
    return w;
  };
  {
    const struct {
      int cell, back, text;
    } kBounds[] = {{0, 31, 347}, {1, 33, 348}};
    for (const auto& c : kBounds) {
      TitleShot shot(grid);
      std::vector<COLORREF> px;
      EXPECT_GT(field(c.cell, '0', line(c.cell).right, &px, &shot), 0);
      EXPECT_TRUE(Has(px, color(c.back))) << c.cell;
      EXPECT_TRUE(Has(px, color(c.text))) << c.cell;
    }
  }
  {
    TitleShot down(grid), up(grid);
    std::vector<COLORREF> px;
    EXPECT_GT(field(2, 'N', line(2).right, &px, &down), 0);
    EXPECT_GT(field(3, 'N', line(3).right, nullptr, &up), 0);
    // The arrow's box, the font size and 2 wide, comes first: its left part holds the colour.
    RECT l = line(2), box = l;
    box.left += 2;
    box.right = box.left + s->GetFontSize() + 2;
    EXPECT_TRUE(Has(down.Pixels(box), color(29)));
    RECT text = l;
    text.left = box.right + 2;
    RECT upText = line(3);
    upText.left = text.left - l.left + upText.left;
    const int dy = down.TopRow(text, color(29)) - l.top, uy = up.TopRow(upText, color(28)) - line(3).top;
    ASSERT_GE(uy, 0);
    EXPECT_EQ(uy + 1, dy);
  }
  {
    // A symbol without a deal: "--" in the flat colour, as wide as its text and the gap.
    TitleShot shot(grid);
    std::vector<COLORREF> px;
    const int w = field(4, '0', line(4).right, &px, &shot);
    CFont* font = digit ? digit->GetFont() : nullptr;
    CFont* old = font ? shot.dc()->SelectObject(font) : nullptr;
    const int dashes = static_cast<int>(shot.dc()->GetTextExtent("--").cx);
    if (old) shot.dc()->SelectObject(old);
    EXPECT_EQ(dashes + 8, w);
    EXPECT_TRUE(Has(px, color(27)));
    for (int id : {28, 29, 546, 545, 547, 447, 451}) EXPECT_FALSE(Has(px, color(id))) << id;
  }
  {
    // Two pixels of room: nothing drawn, nothing taken.
    TitleShot shot(grid);
    std::vector<COLORREF> px;
    const RECT l = line(3);
    EXPECT_EQ(0, field(3, '0', l.left + 4, &px, &shot));
    EXPECT_EQ(0, field(3, 'N', l.left + 4, &px, &shot));
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](COLORREF c) { return c == TitleShot::kFill; }));
  }
  {
    TitleShot shot(grid);
    grid.GetCell(3).DrawTitle(shot.dc(), grid.GetCellKey(3), s, 2, digit, s->GetFont(0), grid.GetCell(3).GetCellRect(),
                              FALSE);
    RECT a, b;
    grid.GetCell(3).GetTitleRects(&a, &b);
    const std::vector<COLORREF> first = shot.Pixels(a), second = shot.Pixels(b);
    EXPECT_FALSE(Has(first, color(28)));
    EXPECT_TRUE(Has(second, color(28)));
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](COLORREF c) { return c != TitleShot::kFill && c != color(20); }))
        << "the name stays on the title line";
  }
}

// A paint redraws the cells that data touched since the last one, and a slow paint logs their
// count and symbols; with nothing touched, or a scale that moved, it redraws everything.
TEST_F(MultiChartPaneTest, APaintRedrawsTheCellsDataTouchedSinceTheLastOne) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  Deal(syms_[0], 32460, 1027);
  Deal(syms_[0], 32520, 973);  // the scale is +-3 %
  grid.Invalidate();
  grid.UpdateWindow();
  ASSERT_EQ(grid.GetScale().top, 300);
  // Hidden, the window gets no paint: the touched cells wait for the next one.
  grid.ShowWindow(SW_HIDE);
  EXPECT_TRUE(grid.NeedsFullRedraw());
  EXPECT_EQ(CString("MChart fnOnDraw ReDraw All ([12]millisecs)!"), grid.PaintLogText(12));
  Deal(syms_[8], 32580, 1001);
  Deal(syms_[4], 32580, 999);
  Deal(syms_[8], 32640, 1002);
  EXPECT_FALSE(grid.NeedsFullRedraw());
  EXPECT_EQ(CString("MChart fnOnDraw Draw 2 (1105.TW,1109.TW) Charts ([12]millisecs)!"), grid.PaintLogText(12));
  Deal(syms_[4], 32700, 1060);  // +6 %: the scale moves
  EXPECT_TRUE(grid.NeedsFullRedraw());
  // A paint clears the cells it redrew.
  grid.ShowWindow(SW_SHOW);
  grid.UpdateWindow();
  Pump();
  grid.ShowWindow(SW_HIDE);
  Deal(syms_[4], 32760, 1000);
  EXPECT_EQ(CString("MChart fnOnDraw Draw 1 (1105.TW) Charts ([3]millisecs)!"), grid.PaintLogText(3));
}

// The title is drawn twice around the lines: under them its second line's fields are filled on
// the chart's colour, over them they are drawn on what lies there; a title outside the clip
// rectangle draws nothing, the name of a cell without a quote neither.
TEST_F(MultiChartPaneTest, TheSecondTitleLineIsFilledUnderTheLinesAndDrawnOverThem) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  Deal(syms_[3], 32460, 1020);
  CMultiChartModeData* s = &pane_->settings;
  s->SetFontSize(12);
  const COLORREF chart = host_.scheme.GetColor(41);
  const CMultiChartCell& cell = grid.GetCell(3);
  RECT a, b;
  cell.GetTitleRects(&a, &b);
  const RECT away = {cell.GetCellRect().right + 1, 0, cell.GetCellRect().right + 2, 1};
  const struct {
    RECT clip;
    BOOL opaque;
    bool chartColour, anything;
  } cases[] = {{cell.GetCellRect(), TRUE, true, true}, {cell.GetCellRect(), FALSE, false, true}, {away, TRUE, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.opaque << " " << c.anything);
    TitleShot shot(grid);
    grid.GetCell(3).DrawTitle(shot.dc(), grid.GetCellKey(3), s, 2, s->GetFont(1), s->GetFont(0), c.clip, c.opaque);
    const std::vector<COLORREF> second = shot.Pixels(b);
    EXPECT_EQ(c.chartColour, Has(second, chart));
    std::vector<COLORREF> both = shot.Pixels(a);
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(c.anything, std::any_of(both.begin(), both.end(), [](COLORREF p) { return p != TitleShot::kFill; }));
    TitleShot plain(grid);
    grid.GetCell(3).DrawTitleText(plain.dc(), "1104.TW", s->GetFont(0), c.clip);
    const std::vector<COLORREF> name = plain.Pixels(a);
    EXPECT_EQ(c.anything, std::any_of(name.begin(), name.end(), [](COLORREF p) { return p != TitleShot::kFill; }));
  }
}

// A symbol in its call auction's trial match shows its simulated quote: the price mark is the
// trial mark while simulated quotes are shown, the direction arrow when they are not.
TEST_F(MultiChartPaneTest, ASymbolShowingItsSimulatedQuoteIsMarkedAsSuch) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  src_.TrialMatch(syms_[0], 32390, 1050, 7);
  Deal(syms_[1], 32460, 1050);
  Pump();
  const COLORREF trial = host_.scheme.GetColor(451);
  auto title = [&](int i) {
    grid.RescaleAndRedraw();
    grid.UpdateWindow();
    RECT a, b;
    grid.GetCell(i).GetTitleRects(&a, &b);
    return Pixels(grid, a);
  };
  const BOOL was = GetSysParam().GetShowSimQuote();
  GetSysParam().SetShowSimQuote(TRUE);
  EXPECT_TRUE(Has(title(0), trial));
  EXPECT_FALSE(Has(title(1), trial)) << "a symbol that dealt shows its own quote";
  GetSysParam().SetShowSimQuote(FALSE);
  EXPECT_FALSE(Has(title(0), trial));
  EXPECT_TRUE(Has(title(0), host_.scheme.GetColor(28))) << "the price above its reference, the arrow up";
  GetSysParam().SetShowSimQuote(was);
}

// A tip over a price line names its symbol; away from every line there is none.
TEST_F(MultiChartPaneTest, ALinesTipNamesItsSymbol) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  for (int m = 1; m < 120; ++m) src_.Deal(syms_[4], 32400 + m * 60, 1000 + m % 20, 1);
  Pump();
  grid.Invalidate();
  grid.UpdateWindow();
  const RECT plot = grid.GetCell(4).GetPlotRect();
  const COLORREF line = host_.scheme.GetColor(78);
  CClientDC dc(&grid);
  POINT on{-1, -1};
  for (int x = plot.left + 10; x < plot.right && on.x < 0; ++x)
    for (int y = plot.top; y < plot.bottom; ++y)
      if (dc.GetPixel(x, y) == line) {
        on = {x, y};
        break;
      }
  ASSERT_GE(on.x, 0);
  TOOLINFOA ti{};
  const INT_PTR id = grid.OnToolHitTest(CPoint(on), &ti);
  ASSERT_GT(id, 1000000);
  EXPECT_EQ(5, id / 1000000) << "position 4";
  EXPECT_STREQ(grid.GetTipText(static_cast<UINT_PTR>(id), on), ids_[4].c_str());
  EXPECT_EQ(0, grid.OnToolHitTest(CPoint(plot.right - 3, plot.bottom - 3), &ti));
}

// Where a cell's line and the benchmark's meet, the tip names both symbols, one to a line.
TEST_F(MultiChartPaneTest, WhereTheLineMeetsTheBenchmarksTheTipNamesBoth) {
  Open(3, 3, ids_[11].c_str());
  CMultiChartBase& grid = pane_->GetGrid();
  for (int m = 1; m < 60; ++m) {
    src_.Deal(syms_[4], 32400 + m * 60, 1000 + m % 20, 1);
    src_.Deal(syms_[11], 32400 + m * 60, 1000 - m % 15, 1);
  }
  Pump();
  grid.RescaleAndRedraw();
  ASSERT_NE(grid.GetScale().top, grid.GetScale().bottom);
  // Both lines start at the reference price at the open.
  const CMultiChartCell& cell = grid.GetCell(4);
  int date = 0, start = 0, end = 0;
  cell.GetTradePeriod(0, &date, &start, &end);
  const CPoint at(cell.TimeToX(cell.GetPlotRect(), start), cell.PercentToY(0, grid.GetScale().top, grid.GetScale().bottom));
  TOOLINFOA ti{};
  const INT_PTR id = grid.OnToolHitTest(at, &ti);
  ASSERT_GT(id, 1000000);
  EXPECT_EQ(CString((ids_[4] + "\r\n" + ids_[11]).c_str()), grid.GetTipText(static_cast<UINT_PTR>(id), at));
}

// The searches over a cell's minute ticks: a column's time, the tick at a column (one exactly
// there, else the nearer neighbour, the right one on a tie), the window narrowed towards a time,
// and the price band around the reference with its inverse.
TEST_F(MultiChartPaneTest, TheTickSearchesFindTheMinuteUnderAColumn) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  for (int m = 0; m < 200; m += 2) src_.Deal(syms_[4], 32400 + m * 60, 1000 + m % 7, 1);  // every other minute
  Pump();
  grid.RescaleAndRedraw();
  const CMultiChartCell& cell = grid.GetCell(4);
  CStockKey* key = grid.GetCellKey(4);
  ASSERT_NE(key, nullptr);
  ASSERT_EQ(key->GetTickCurrentIndex(TS_MINUTE), 100);
  const RECT plot = cell.GetPlotRect();
  int date = 0, start = 0, end = 0;
  cell.GetTradePeriod(0, &date, &start, &end);
  EXPECT_EQ(cell.XToTime(plot.left, plot), start);
  EXPECT_EQ(cell.XToTime(plot.right - 1, plot), end);
  const int x10 = cell.TimeToX(plot, 32400 + 20 * 60), x11 = cell.TimeToX(plot, 32400 + 22 * 60);
  ASSERT_LT(x10 + 1, x11) << "the test needs a column between two ticks";
  struct Case {
    int x, index;
  } cases[] = {{x10, 10}, {x11, 11}, {x10 + 1, x11 - (x10 + 1) <= 1 ? 11 : 10}, {plot.left, 0}};
  for (const Case& c : cases) {
    int index = -1;
    EXPECT_TRUE(cell.FindTickAtX(key, plot, c.x, &index)) << c.x;
    EXPECT_EQ(index, c.index) << c.x;
  }
  int index = -1;
  EXPECT_FALSE(cell.FindTickAtX(key, plot, plot.right - 1, &index)) << "right of the last tick";
  EXPECT_TRUE(cell.FindTicksAroundX(nullptr, key, plot, x10 + 1, FALSE, &index));
  EXPECT_EQ(index, 11) << "the first at or right of x";
  int lo = 0, hi = 99;
  EXPECT_TRUE(CMultiChartCell::NarrowTickWindow(key, 32400 + 101 * 60, &lo, &hi));
  EXPECT_LE(key->GetTickField(TS_MINUTE, lo, SF_TIME), 32400 + 101 * 60);
  EXPECT_GE(key->GetTickField(TS_MINUTE, hi, SF_TIME), 32400 + 101 * 60);
  EXPECT_LT(hi - lo, 99);
  // The band: +/- p ten-thousandths; the plot's bottom row is its low, the top its high.
  double high = 0, low = 0, price = 0;
  EXPECT_FALSE(CMultiChartCell::CalcPriceBand(0, 100, &high, &low));
  ASSERT_TRUE(CMultiChartCell::CalcPriceBand(1000, 100, &high, &low));
  EXPECT_DOUBLE_EQ(high, 1000 * (1 + 100.5 * 0.0001));
  EXPECT_DOUBLE_EQ(low, 1000 - 1000 * 99.5 * 0.0001);
  ASSERT_TRUE(cell.YToPrice(plot.bottom - 1, high, low, &price));
  EXPECT_DOUBLE_EQ(price, low);
  ASSERT_TRUE(cell.YToPrice(plot.top, high, low, &price));
  EXPECT_DOUBLE_EQ(price, high);
  EXPECT_EQ(cell.PriceToY(high, high, low), plot.top);
  EXPECT_EQ(cell.PriceToY(low, high, low), plot.bottom - 1);
  // A segment meets the probe its line crosses, not one beside it.
  EXPECT_TRUE(CMultiChartCell::SegmentHitsRect(0, 0, 10, 10, RECT{4, 4, 7, 7}));
  EXPECT_FALSE(CMultiChartCell::SegmentHitsRect(0, 0, 10, 10, RECT{7, 0, 10, 3}));
}

// A comparison symbol with a night session is drawn in a day-only cell from its first tick after
// the day's start: the night's ticks are left off, and so is the segment they would lead in.
class MultiChartNightTest : public MultiChartPaneTest {
 protected:
  void SetUp() override {
    night_ = src_.AddSymbol("TXN", "TXN", QUOTE_EXCH_TSE, 13, 0, 2000);
    src_.Info(night_).tradeTime[0] = 8451345;
    src_.Info(night_).tradeTime[1] = 15000500;
    MultiChartPaneTest::SetUp();
  }
  int night_ = 0;
};

TEST_F(MultiChartNightTest, AComparisonSymbolsNightSessionIsLeftOffItsRange) {
  Open(3, 3, "TXN");
  CMultiChartBase& grid = pane_->GetGrid();
  for (int t : {1800, 3600}) src_.Deal(night_, t, 1900, 1);  // the night before
  for (int m = 1; m <= 5; ++m) src_.Deal(night_, 31500 + m * 60, 2000 + m, 1);
  src_.Deal(syms_[4], 32460, 1001, 1);
  Pump();
  CStockKey* mark = grid.GetMarkKey();
  CStockKey* own = grid.GetCellKey(4);
  ASSERT_NE(mark, nullptr);
  ASSERT_EQ(mark->GetTickCurrentIndex(TS_MINUTE), 7);
  int first = -1, last = -1, count = 0;
  ASSERT_TRUE(CMultiChartCell::GetCompareRange(mark, own, &first, &last, &count));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 6);
  // Against a symbol of its own kind, nothing is left off.
  ASSERT_TRUE(CMultiChartCell::GetCompareRange(mark, mark, &first, &last, &count));
  EXPECT_EQ(first, 0);
}

// The frame's alert bar as the alert manager drives it: the symbol it was opened on.
struct AlertBar : IAlertInspectSink, IQuoteAlertBarSource {
  void ReloadList() override {}
  void ReloadListAndRedraw() override {}
  void MoveTo(const POINT*) override {}
  void Show(BOOL show) override { shown = show; }
  void ClearList() override {}
  void SetSymbol(const CString& s) override { symbol = s; }
  CString GetSymbol() override { return symbol; }
  void SetTag(int) override {}
  int GetTag() override { return 0; }
  IAlertInspectSink* GetAlertBar(CWnd*) override { return this; }
  CString symbol;
  BOOL shown = FALSE;
};

// Every shown symbol's alert mark is registered beside its name; the manager paints a symbol's
// in its alert's colour and a click on it opens the bar on that symbol; paging takes the marks
// along with the symbols.
TEST_F(MultiChartPaneTest, EveryCellRegistersItsSymbolsAlertMark) {
  alertmarktest::AlertList alerts;
  AlertBar bar;
  SetQuoteAlertBarSource(&bar);
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&alerts, nullptr));
  struct Cleanup {
    ~Cleanup() {
      FiniKelvoSymbolAlertMgr();
      SetQuoteAlertBarSource(nullptr);
    }
  } cleanup;
  alerts.Fire(ids_[1].c_str(), 1, 1);
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  auto redraw = [&] { grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
  redraw();
  auto symbols = [&] {
    std::vector<std::string> out;
    for (const AlertSymbolItem& m : grid.GetAlertMarks()) out.emplace_back(static_cast<LPCSTR>(m.strSymbol));
    return out;
  };
  EXPECT_EQ(symbols(), std::vector<std::string>(ids_.begin(), ids_.begin() + 9));
  const RECT m = grid.GetCell(1).GetAlertItem().rect;
  ASSERT_LT(m.left, m.right);
  EXPECT_GE(m.left, grid.GetCell(1).GetNameRect().right) << "beside the name";
  {
    CClientDC dc(&grid);
    EXPECT_EQ(AlertMarkColor(1), dc.GetPixel(m.left + 2, m.top + 2));
  }
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((m.left + m.right) / 2, (m.top + m.bottom) / 2));
  Pump();
  EXPECT_EQ(CString(ids_[1].c_str()), bar.symbol);
  EXPECT_TRUE(bar.shown);
  Key(VK_NEXT);
  redraw();
  EXPECT_EQ(symbols(), std::vector<std::string>(ids_.begin() + 3, ids_.end()));
}

// The frame's symbol menu, with one item of its own, for the symbol it was asked for.
struct SymbolMenu : IQuoteSymbolMenuSource {
  HMENU CreateSymbolMenu(CStockKey*, const CString& symbol) override {
    asked = symbol;
    CMenu m;
    if (!m.CreatePopupMenu()) return nullptr;
    m.AppendMenu(MF_STRING, 32999, "frame item");
    return m.Detach();
  }
  CString asked;
};

// A right click on a hovered name gives the frame's menu of that symbol with the add-to-list
// item; anywhere else there is no symbol menu.
TEST_F(MultiChartPaneTest, AHoveredNamesMenuIsTheFramesSymbolMenu) {
  SymbolMenu source;
  SetQuoteSymbolMenuSource(&source);
  struct Cleanup {
    ~Cleanup() { SetQuoteSymbolMenuSource(nullptr); }
  } cleanup;
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  CMenu menu;
  CPoint at(0, 0);
  EXPECT_EQ(nullptr, grid.BuildContextMenu(&at, menu));
  const RECT name = grid.GetCell(4).GetNameRect();
  ASSERT_LT(name.left, name.right);
  // (The headless pointer is elsewhere: a pump would deliver the leave that ends the hover.)
  grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(name.left + 2, (name.top + name.bottom) / 2));
  ASSERT_EQ(4, grid.GetHoverCell());
  CMenu* m = grid.BuildContextMenu(&at, menu);
  ASSERT_NE(nullptr, m);
  EXPECT_EQ(CString(ids_[4].c_str()), source.asked);
  EXPECT_NE(0xFFFFFFFFu, m->GetMenuState(32999, MF_BYCOMMAND));
  EXPECT_NE(0xFFFFFFFFu, m->GetMenuState(6120, MF_BYCOMMAND));
  EXPECT_EQ(4, grid.GetContextCell());
  // Outside a name the pane's own menu, without the page command off a system page.
  CMenu own;
  CMenu* p = pane_->BuildPaneMenu(own);
  ASSERT_NE(nullptr, p);
  EXPECT_NE(0xFFFFFFFFu, p->GetMenuState(6115, MF_BYCOMMAND));
  EXPECT_EQ(0xFFFFFFFFu, p->GetMenuState(6121, MF_BYCOMMAND));
}

TEST_F(MultiChartPaneTest, KeysWheelAndLinkedSymbolsPageOverTheList) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  pane_->settings.SetCycleMode(1);
  Key(VK_NEXT);
  EXPECT_EQ(grid.GetFirstIndex(), 3);  // the last full page
  EXPECT_STREQ(CellSymbol(0), ids_[3].c_str());
  Key(VK_NEXT);  // from the keyboard even cycling stops at the last page
  EXPECT_EQ(grid.GetFirstIndex(), 3);
  Key(VK_PRIOR);
  EXPECT_EQ(grid.GetFirstIndex(), 0);
  // Wheel steps are whole notches only.
  pane_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
  Pump();
  EXPECT_EQ(grid.GetFirstIndex(), 0);
  pane_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0);
  Pump();
  EXPECT_EQ(grid.GetFirstIndex(), 3);
  // A linked symbol already shown keeps the page; one off it moves there.
  pane_->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(ids_[5].c_str()), 0);
  EXPECT_EQ(grid.GetFirstIndex(), 3);
  pane_->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(ids_[1].c_str()), 0);
  EXPECT_EQ(grid.GetFirstIndex(), 0);
  EXPECT_EQ(pane_->settings.GetScreenStart(), 0);
}

// A list linked to the pane hides the main frame's alert bar, a new list or the one shown; with
// the symbol lock the link is ignored and the bar left.
TEST_F(MultiChartPaneTest, ALinkedListHidesTheAlertBarUnlessTheSymbolIsLocked) {
  struct Bars : IQuoteAlertBarSource {
    int hidden = 0;
    IAlertInspectSink* GetAlertBar(CWnd*) override { return nullptr; }
    void HideAlertBar(CWnd*) override { ++hidden; }
    ~Bars() override { SetQuoteAlertBarSource(nullptr); }
  } bars;
  Open(3, 3);
  SetQuoteAlertBarSource(&bars);
  CListID other(LISTID_BASEATTR, ids_[0].c_str());
  const struct {
    BOOL locked;
    int hidden;
  } cases[] = {{FALSE, 1}, {FALSE, 1}, {TRUE, 0}};
  for (const auto& c : cases) {
    pane_->settings.SetLockSymbol(c.locked);
    const int before = bars.hidden;
    pane_->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(&other), 0);
    EXPECT_EQ(c.hidden, bars.hidden - before) << c.locked;
  }
}

TEST_F(MultiChartPaneTest, OneRowPagesSidewaysAndTheModeTableNamesThePane) {
  Open(4, 1);
  CMultiChartBase& grid = pane_->GetGrid();
  EXPECT_TRUE(grid.IsHorizontalMode());
  Key(VK_RIGHT);
  EXPECT_EQ(grid.GetFirstIndex(), 1);
  Key(VK_NEXT);
  EXPECT_EQ(grid.GetFirstIndex(), 5);
  Key(VK_NEXT);
  EXPECT_EQ(grid.GetFirstIndex(), 8);
  RegisterMultiChartPaneMode();
  EXPECT_EQ(GetPaneWndClass(12), RUNTIME_CLASS(CMultiChartPaneWnd));
}

// ---- The cells as a surface of the drawing tools ----

// Each traded minute of a cell maps to its column and back, an anchor beside the data takes the
// first or the last minute, and the value at a height is the percent on the shared scale there.
TEST_F(MultiChartPaneTest, ACellsAnchorIsItsMinuteAndThePercentAtItsHeight) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  for (int m = 1; m <= 100; m += 11) src_.Deal(syms_[0], 32400 + m * 60 + 10, 1000 + m / 10, 1);
  Deal(syms_[4], 32460, 1027);
  Deal(syms_[4], 32520, 973);
  ASSERT_EQ(grid.GetScale().top, 300);
  ASSERT_EQ(grid.GetScale().bottom, -300);
  CStockKey* key = grid.GetCellKey(0);
  ASSERT_NE(key, nullptr);
  const int n = key->GetTickCurrentIndex(TS_MINUTE);
  ASSERT_GE(n, 2);
  const RECT plot = grid.GetCell(0).GetPlotRect();
  const double pixel = 600.0 / (plot.bottom - 1 - plot.top);
  for (int k = 0; k < n; ++k) {
    CToolChartPos at, back;
    BOOL in = FALSE;
    POINT p{};
    ASSERT_TRUE(grid.ResolveAnchor(0, TS_MINUTE, kToday, k, 150, &at, &in)) << k;
    EXPECT_TRUE(in) << k;
    ASSERT_TRUE(grid.AnchorToViewPoint(0, &p, &at, FALSE)) << k;
    ASSERT_TRUE(grid.PointToAnchor(0, &p, &back)) << k;
    EXPECT_EQ(back.nTime, k);
    EXPECT_EQ(back.nBar, k);
    EXPECT_EQ(back.nDate, kToday);
    EXPECT_NEAR(back.dValue, 150, pixel) << k;
  }
  const int mid = (plot.left + plot.right) / 2, midY = (plot.top + plot.bottom - 1) / 2;
  struct Case {
    const char* what;
    POINT pt;
    BOOL ok;
    int minute;
    double value;
  } cases[] = {
      {"left of the first minute, top row", {plot.left, plot.top}, TRUE, 0, 300},
      {"right of the last minute, bottom row", {plot.right - 1, plot.bottom - 1}, TRUE, n - 1, -300},
      {"the middle row", {plot.right - 1, midY}, TRUE, n - 1, 0},
      {"above the plot", {plot.right - 1, plot.top - 1}, FALSE, n - 1, 300},
      {"below the plot", {plot.right - 1, plot.bottom}, FALSE, n - 1, -300},
  };
  for (const Case& c : cases) {
    CToolChartPos pos;
    EXPECT_EQ(grid.PointToAnchor(0, &c.pt, &pos), c.ok) << c.what;
    EXPECT_EQ(pos.nTime, c.minute) << c.what;
    EXPECT_NEAR(pos.dValue, c.value, pixel) << c.what;
    EXPECT_EQ(pos.anBarValue[3], static_cast<int>(pos.dValue)) << c.what;
  }
  CToolChartPos pos;
  const POINT inPlot{mid, midY};
  // A cell without deals and a position past the page are no areas.
  EXPECT_FALSE(grid.PointToAnchor(1, &inPlot, &pos));
  EXPECT_FALSE(grid.GetAreaInfo(9, nullptr));
  // A minute of another day, one past the series, or a K-line frequency is not placed; a value
  // off the scale is not either, and is held at the nearer edge.
  BOOL in = TRUE;
  struct Resolve {
    int freq, date, time;
  } away[] = {{TS_MINUTE, gox::test::AddDays(kToday, -1), 0}, {TS_MINUTE, kToday, n}, {1, kToday, 0}};
  for (const Resolve& r : away) {
    EXPECT_TRUE(grid.ResolveAnchor(0, r.freq, r.date, r.time, 0, &pos, &in));
    EXPECT_FALSE(in) << r.freq << " " << r.date << " " << r.time;
  }
  POINT p{};
  pos = CToolChartPos();
  pos.dValue = 450;
  EXPECT_FALSE(grid.AnchorToViewPoint(0, &p, &pos, TRUE));
  EXPECT_EQ(p.y, plot.top);
  pos.dValue = -450;
  EXPECT_FALSE(grid.AnchorToViewPoint(0, &p, &pos, TRUE));
  EXPECT_EQ(p.y, plot.bottom - 1);
}

// The status text of an anchor names the symbol, the minute's time, price and volumes and the
// day's open, high, low and reference.
TEST_F(MultiChartPaneTest, AnAnchorsStatusTextTellsItsMinute) {
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  src_.Deal(syms_[2], 32400 + 60 + 10, 1010, 3);
  src_.Deal(syms_[2], 32400 + 120 + 10, 1020, 4);
  src_.Deal(syms_[2], 32400 + 120 + 20, 990, 6);
  Pump();
  CToolChartPos pos;
  BOOL in = FALSE;
  ASSERT_TRUE(grid.ResolveAnchor(2, TS_MINUTE, kToday, 1, 100, &pos, &in));
  CString text;
  grid.FormatStatusText(2, &pos, &text);
  EXPECT_STREQ(text, "1103.TW 09:03:00 Price 9.90 Vol 10 O 10.10 H 10.20 L 9.90 Ref 10.00 Total 13");
  pos.nTime = 5;
  grid.FormatStatusText(2, &pos, &text);
  EXPECT_TRUE(text.IsEmpty());
}

// The cells take the tools of their kind only: the selection tool (both of its types), not the
// drawing tools, which give way to it when the pane becomes active.
TEST_F(MultiChartPaneTest, TheCellsTakeTheSelectionToolOnly) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  Open(3, 3);
  CMultiChartBase& grid = pane_->GetGrid();
  for (int type = 0; type < kToolTypeCount; ++type) {
    if (!tools.FindTool(type)) continue;
    EXPECT_EQ(grid.CanUseTool(type), type == kToolModify || type == kToolModify2) << type;
  }
  ASSERT_TRUE(tools.SelectTool(kToolTrend));
  grid.SendMessage(kMsgToolPaneActivated, 0, reinterpret_cast<LPARAM>(pane_->GetSafeHwnd()));
  EXPECT_EQ(tools.GetCurrentToolType(), kToolModify);
}

constexpr COLORREF kInk = RGB(255, 0, 255);

// A thick line of the symbol's cell from minute 5 to minute 50 at 0 %, as the tab keeps it.
void StoreZeroLine(CPaneModeSet* tab, const std::string& symbol) {
  CToolObject line;
  line.nType = kToolLine;
  line.strArea = symbol.c_str();
  line.nFreq = TS_MINUTE;
  line.anchors[0] = {kToday, 5, 0.0, 5};
  line.anchors[1] = {kToday, 50, 0.0, 50};
  line.crLine = kInk;
  line.nLineWidth = 3;
  tab->SetToolDataCommand(CToolDataFile::ReplaceSection("MultiChart", "", CToolDataFile::FormatList({line})));
}

// How many pixels of the line's colour lie on the cell's row of a percent (and the rows beside).
int InkOnRow(CMultiChartBase& grid, int position, double percent) {
  const RECT plot = grid.GetCell(position).GetPlotRect();
  int y = 0;
  EXPECT_TRUE(grid.PercentToY(position, percent, &y));
  CClientDC dc(&grid);
  int count = 0;
  for (int x = plot.left - 2; x < plot.right + 2; ++x)
    for (int dy = -1; dy <= 1; ++dy) count += dc.GetPixel(x, y + dy) == kInk;
  return count;
}

// A drawing is kept by its symbol: it is painted in the cell that shows the symbol, clipped to
// that cell's plot, and moves with the symbol to another cell when the page changes.
TEST_F(MultiChartPaneTest, ADrawingIsPaintedInTheCellOfItsSymbol) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  for (int m = 1; m <= 60; ++m)
    for (int i = 0; i < 12; ++i) src_.Deal(syms_[static_cast<size_t>(i)], 32400 + m * 60 + 10, 1000 + (m + i) % 20, 1);
  StoreZeroLine(&tab_, ids_[4]);
  Open(3, 3);
  pane_->tab = &tab_;
  CMultiChartBase& grid = pane_->GetGrid();
  grid.Invalidate(FALSE);
  Pump();
  EXPECT_GT(InkOnRow(grid, 4, 0), 20);
  for (int i : {0, 1, 3, 5, 7}) EXPECT_EQ(InkOnRow(grid, i, 0), 0) << i;
  // Paged on by three, the symbol is in the second cell.
  Key(VK_NEXT);
  ASSERT_EQ(grid.GetFirstIndex(), 3);
  ASSERT_STREQ(CellSymbol(1), ids_[4].c_str());
  EXPECT_GT(InkOnRow(grid, 1, 0), 20);
  EXPECT_EQ(InkOnRow(grid, 4, 0), 0);
}

// The selection tool takes a press on a drawing and drags it up the cell: the drawing is kept at
// its new height and repainted there, and Delete removes it; a press beside it stays the cell's.
TEST_F(MultiChartPaneTest, ADrawingDraggedWithTheMouseIsRepaintedWhereItWasDropped) {
  CDrawToolMgr tools;
  ASSERT_TRUE(tools.CreateTools(&parent_));
  for (int m = 1; m <= 60; ++m)
    for (int i = 0; i < 9; ++i) src_.Deal(syms_[static_cast<size_t>(i)], 32400 + m * 60 + 10, 1000 + (m + i) % 20, 1);
  StoreZeroLine(&tab_, ids_[4]);
  Open(3, 3);
  pane_->tab = &tab_;
  CMultiChartBase& grid = pane_->GetGrid();
  grid.Invalidate(FALSE);
  Pump();
  ASSERT_GT(InkOnRow(grid, 4, 0), 20);
  const double top = grid.GetScale().top;
  POINT from{}, to{};
  CToolChartPos a;
  BOOL in = FALSE;
  ASSERT_TRUE(grid.ResolveAnchor(4, TS_MINUTE, kToday, 25, 0, &a, &in));
  ASSERT_TRUE(grid.AnchorToViewPoint(4, &from, &a, FALSE));
  a.dValue = top / 2;
  ASSERT_TRUE(grid.AnchorToViewPoint(4, &to, &a, FALSE));
  ASSERT_LT(to.y, from.y - 5);
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  EXPECT_TRUE(grid.IsToolCapturing());
  grid.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  EXPECT_FALSE(grid.IsToolCapturing());
  Pump();
  std::vector<CToolObject> kept;
  CToolDataFile::ParseSectionItems("MultiChart", tab_.GetToolDataCommand(), &kept);
  ASSERT_EQ(kept.size(), 1u);
  const double pixel = (top - grid.GetScale().bottom) / (grid.GetCell(4).GetPlotRect().bottom - grid.GetCell(4).GetPlotRect().top - 1);
  EXPECT_NEAR(kept[0].anchors[0].dValue, top / 2, 2 * pixel);
  EXPECT_NEAR(kept[0].anchors[1].dValue, top / 2, 2 * pixel);
  EXPECT_EQ(kept[0].anchors[0].nTime, 5);
  EXPECT_EQ(kept[0].anchors[1].nTime, 50);
  EXPECT_EQ(InkOnRow(grid, 4, 0), 0);
  EXPECT_GT(InkOnRow(grid, 4, kept[0].anchors[0].dValue), 20);
  // The dropped drawing stays selected: Delete on the pane removes it.
  Key(VK_DELETE);
  kept.clear();
  CToolDataFile::ParseSectionItems("MultiChart", tab_.GetToolDataCommand(), &kept);
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(InkOnRow(grid, 4, top / 2), 0);
  EXPECT_EQ(grid.GetFirstIndex(), 0);
  // A press away from any drawing is not the tool's.
  const RECT plot = grid.GetCell(4).GetPlotRect();
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(plot.left + 3, plot.bottom - 3));
  EXPECT_FALSE(grid.IsToolCapturing());
  grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(plot.left + 3, plot.bottom - 3));
}

// Settings applied on a page end with the main frame's list bars showing the pane's list.
struct ListBarsHost : IPageViewHost {
  CPageDocData* model = nullptr;
  CWnd* mainFrame = nullptr;
  std::vector<CString> listBars;  // "mode:list id"
  CPageDocData* GetPageDocData() override { return model; }
  CWnd* GetMainFrame() override { return mainFrame; }
  void UpdateListBars(int mode, CListID* list) override {
    CString s;
    s.Format("%d:%s", mode, list ? list->GetID().GetString() : "");
    listBars.push_back(s);
  }
};

TEST_F(MultiChartPaneTest, AppliedSettingsShowThePanesListInTheListBars) {
  RegisterMultiChartPaneMode();
  CPageDocData model;
  CPageArea area;
  area.SetExtent(1000, 1000);
  auto* page = new CPageData;
  page->BuildFromLayout(area);
  page->SetName("Charts");
  CPaneModeSet* set = page->GetActiveTabSet(0);
  set->SetMode(12);
  set->AddNewModeData(12);
  auto* settings = dynamic_cast<CMultiChartModeData*>(set->GetModeData(12));
  ASSERT_NE(nullptr, settings);
  CListID list(LISTID_BASEATTR, "1101.TW,1102.TW");
  settings->SetListID(&list);
  model.pages.push_back(page);
  model.PageNo = 1;
  ListBarsHost host;
  host.model = &model;
  host.mainFrame = &parent_;
  CPageViewWnd view;
  view.SetHost(&host);
  ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 500), &parent_, 1));
  view.OnInitialUpdate();
  Pump();
  auto* pane = dynamic_cast<CMultiChartPaneWnd*>(view.GetPaneFrame(0)->GetPaneWnd(0));
  ASSERT_NE(nullptr, pane);
  CMultiChartModeData* live = pane->GetMultiChartModeData();
  ASSERT_NE(nullptr, live);
  CMultiChartModeData edited;
  edited.CopyFrom(live);
  edited.SetShowSymbolID(!live->GetShowSymbolID());
  host.listBars.clear();
  EXPECT_TRUE(pane->ApplySettings(live, &edited));
  Pump();
  ASSERT_FALSE(host.listBars.empty());
  EXPECT_EQ(CString("12:") + list.GetID(), host.listBars.back());
  view.DestroyWindow();
  Pump();
  SetPaneWndClass(12, nullptr);
  SetModeDataClass(12, nullptr);
}

}  // namespace
