// The quote grid's alert marks under the symbol-alert manager: registered with the frame's bar
// when a name cell paints, drawn for symbols with alerts in the colour of the newest one,
// withdrawn from a cell too narrow for the square, hidden by scrolling, dropped with the list,
// and a click on one that opens the bar; without a manager or a bar nothing is registered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/quotepane/grid/AlertMarkTestSupport.h"
#include "miratholm/quotepane/grid/QuoteColumnFit.h"
#include "miratholm/quotepane/grid/QuoteGridTestSupport.h"

namespace {

using namespace quotegridtest;

// The bar as the manager drives it: what it was asked.
class RecordingBar : public IAlertInspectSink {
 public:
  void ReloadList() override { calls.push_back("reload"); }
  void ReloadListAndRedraw() override { calls.push_back("redraw"); }
  void MoveTo(const POINT* pt) override {
    calls.push_back("move:" + std::to_string(pt->x) + "," + std::to_string(pt->y));
  }
  void Show(BOOL show) override { calls.push_back(show ? "show" : "hide"); }
  void ClearList() override {}
  void SetSymbol(const CString& s) override {
    symbol = s;
    calls.push_back("symbol:" + std::string(s.GetString()));
  }
  CString GetSymbol() override { return symbol; }
  void SetTag(int) override {}
  int GetTag() override { return 0; }
  CString symbol;
  std::vector<std::string> calls;
};

struct BarSource : IQuoteAlertBarSource {
  IAlertInspectSink* bar = nullptr;
  IAlertInspectSink* GetAlertBar(CWnd*) override { return bar; }
};

class QuoteGridAlertMarks : public GridFixture {
 protected:
  void SetUp() override {
    GridFixture::SetUp();
    source_.bar = &bar_;
    SetQuoteAlertBarSource(&source_);
  }
  void TearDown() override {
    grid_.ResetAlertMarks();
    FiniKelvoSymbolAlertMgr();
    SetQuoteAlertBarSource(nullptr);
    GridFixture::TearDown();
  }
  void Paint() {
    grid_.Invalidate();
    grid_.UpdateWindow();
  }
  COLORREF Pixel(int x, int y) {
    HDC dc = ::GetDC(grid_.m_hWnd);
    const COLORREF c = ::GetPixel(dc, x, y);
    ::ReleaseDC(grid_.m_hWnd, dc);
    return c;
  }
  static bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

  alertmarktest::AlertList data_;
  RecordingBar bar_;
  BarSource source_;
};

TEST_F(QuoteGridAlertMarks, NothingIsRegisteredWithoutTheManagerOrTheFramesBar) {
  Paint();
  EXPECT_EQ(grid_.GetAlertMarkRect(kIds[1]), nullptr) << "no manager";
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&data_, nullptr));
  source_.bar = nullptr;
  data_.Fire(kIds[1], 1, 1);
  Paint();
  EXPECT_EQ(grid_.GetAlertMarkRect(kIds[1]), nullptr) << "no bar";
  CClientDC dc(&grid_);
  const RECT name = Cell(1, 1);
  EXPECT_FALSE(grid_.DrawAlertMark(&dc, name, 1));
}

TEST_F(QuoteGridAlertMarks, MarksShowForSymbolsWithAlertsAndAClickOpensTheBar) {
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&data_, nullptr));
  data_.Fire(kIds[1], 2, 1);  // a buy: red
  data_.Fire(kIds[2], 1, 2);  // a sell: green
  Paint();
  for (int row = 0; row < 3; ++row) {
    const RECT* mark = grid_.GetAlertMarkRect(kIds[row]);
    ASSERT_NE(mark, nullptr) << row;  // every painted name registers, alert or not
    const RECT name = Cell(row, 1);
    EXPECT_EQ(mark->right - mark->left, mark->bottom - mark->top) << row;
    EXPECT_EQ(mark->right, name.right - 1) << row;  // the right end of the value area
    EXPECT_EQ(mark->top, name.top + 1) << row;
    const COLORREF want[] = {CLR_INVALID, AlertMarkColor(1), AlertMarkColor(2)};
    const COLORREF got = Pixel(mark->left + 2, mark->top + 2);
    if (row == 0) {
      EXPECT_NE(got, AlertMarkColor(0));
    }
    else EXPECT_EQ(got, want[row]) << row;
  }

  // A click on the mark opens the bar on the symbol beside the point; elsewhere nothing.
  const RECT square = *grid_.GetAlertMarkRect(kIds[1]);
  const CPoint inside(square.left + 2, square.top + 2);
  grid_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, inside.y));
  EXPECT_TRUE(bar_.calls.empty());
  grid_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
  CPoint screen = inside;
  grid_.ClientToScreen(&screen);
  EXPECT_EQ(bar_.calls, (std::vector<std::string>{"symbol:" + std::string(kIds[1]),
                                                   "move:" + std::to_string(screen.x) + "," + std::to_string(screen.y),
                                                   "show"}));

  // Scrolling hides every mark: a click where one was opens nothing.
  bar_.calls.clear();
  grid_.SetFirstRow(1);
  EXPECT_TRUE(Empty(*grid_.GetAlertMarkRect(kIds[1])));
  EXPECT_TRUE(Empty(*grid_.GetAlertMarkRect(kIds[0])));
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  POINT at = inside;
  mgr->OnMarkMouse(1, grid_.m_hWnd, &at, 0);
  EXPECT_TRUE(bar_.calls.empty());
  // The next paint places the marks of the rows now shown; a new list drops them all.
  Paint();
  ASSERT_NE(grid_.GetAlertMarkRect(kIds[1]), nullptr);
  const RECT moved = *grid_.GetAlertMarkRect(kIds[1]);
  EXPECT_EQ(moved.top, Cell(0, 1).top + 1);
  grid_.ResetAlertMarks();
  EXPECT_EQ(grid_.GetAlertMarkRect(kIds[1]), nullptr);
  at = POINT{moved.left + 2, moved.top + 2};
  mgr->OnMarkMouse(1, grid_.m_hWnd, &at, 0);
  EXPECT_TRUE(bar_.calls.empty());
}

TEST_F(QuoteGridAlertMarks, ANameCellTooNarrowForTheSquareWithdrawsItsMark) {
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&data_, nullptr));
  data_.Fire(kIds[1], 1, 1);
  Paint();
  ASSERT_NE(grid_.GetAlertMarkRect(kIds[1]), nullptr);
  ASSERT_FALSE(Empty(*grid_.GetAlertMarkRect(kIds[1])));
  CClientDC dc(&grid_);
  const RECT name = Cell(1, 1);
  struct Case {
    RECT rect;
    BOOL drawn;
  } cases[] = {
      {RECT{name.left + 10, name.top + 1, name.left + 14, name.bottom - 1}, FALSE},  // narrower than high
      {RECT{name.left + 10, name.top + 1, name.left + 5, name.bottom - 1}, FALSE},   // inverted
      {RECT{name.left + 1, name.top + 1, name.right - 1, name.bottom - 1}, TRUE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid_.DrawAlertMark(&dc, c.rect, 1), c.drawn) << c.rect.left << "-" << c.rect.right;
    const RECT* mark = grid_.GetAlertMarkRect(kIds[1]);
    ASSERT_NE(mark, nullptr) << "the symbol stays registered";
    EXPECT_EQ(!Empty(*mark), c.drawn != FALSE);
  }
  // A symbol beyond the list draws nothing.
  EXPECT_FALSE(grid_.DrawAlertMark(&dc, name, kSymbols + 1));
}

// Over a mark of a symbol with alerts the grid gives no symbol tip: the manager's lists them.
TEST_F(QuoteGridAlertMarks, OverAMarkTheSymbolTipGivesWayToTheAlertsTip) {
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&data_, nullptr));
  data_.Fire(kIds[1], 1, 1);
  Deal(1, 6100, 3);
  Deal(2, 7100, 3);
  Paint();
  const RECT name = Cell(1, 1);
  grid_.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(name.left + 4, (name.top + name.bottom) / 2 + 1));  // the hot link
  ASSERT_NE(grid_.GetAlertMarkRect(kIds[1]), nullptr);
  ASSERT_NE(grid_.GetAlertMarkRect(kIds[2]), nullptr);
  const RECT withAlert = *grid_.GetAlertMarkRect(kIds[1]), quiet = *grid_.GetAlertMarkRect(kIds[2]);
  CString tip;
  EXPECT_TRUE(grid_.GetToolText(101, CPoint(name.left + 4, name.top + 4), &tip));
  EXPECT_FALSE(grid_.GetToolText(101, CPoint(withAlert.left + 2, withAlert.top + 2), &tip));
  EXPECT_TRUE(grid_.GetToolText(102, CPoint(quiet.left + 2, quiet.top + 2), &tip)) << "no alert, no manager's tip";
}

// The name column's fitted width makes room for the square (two wide characters) while the
// manager exists; the symbol column does not change.
TEST_F(QuoteGridAlertMarks, TheFittedNameColumnMakesRoomForTheMark) {
  CClientDC dc(&grid_);
  QuoteFitContext c;
  c.host = &pane_;
  c.dc = &dc;
  c.textFont = pane_.text;
  c.digitFont = pane_.digit;
  const CString name = ACP("鴻海");
  const int nameWithout = CQuoteColumnFit(c).MeasureFieldText(2, name);
  const int codeWithout = CQuoteColumnFit(c).MeasureFieldText(1, "2317");
  ASSERT_TRUE(InitKelvoSymbolAlertMgr(&data_, nullptr));
  const int e = pane_.text->DoCalcTextSize(&dc, ACP("國")).cx;
  ASSERT_GT(e, 0);
  EXPECT_EQ(CQuoteColumnFit(c).MeasureFieldText(2, name), nameWithout + 2 * e);
  EXPECT_EQ(CQuoteColumnFit(c).MeasureFieldText(1, "2317"), codeWithout);
}

}  // namespace
