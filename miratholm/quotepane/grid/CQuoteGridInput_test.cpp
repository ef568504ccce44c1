// Pointer input of the quote grid from injected mouse messages: hot links, clicks, double
// clicks, context menus, and the tool tips of headers and symbols.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/quotepane/grid/QuoteGridTestSupport.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CToolTipCtrl.h"

namespace {

using namespace quotegridtest;

class QuoteGridInputTest : public GridFixture {
 protected:
  // A point on the link text of a cell (the grid sits at the screen's origin).
  CPoint OnText(int row, int col) {
    RECT r = Cell(row, col);
    const int prefix = col == 0 ? pane_.text->CalcTextSizeCached(nullptr, ">>").cx : 0;
    return CPoint(r.left + prefix + 3, (r.top + r.bottom) / 2);
  }
  std::vector<std::string> Take() {
    HeadlessPump();
    std::vector<std::string> v;
    v.swap(pane_.calls);
    return v;
  }
};

TEST_F(QuoteGridInputTest, OnlySymbolTextsInFixedColumnsBecomeHotLinks) {
  struct Case {
    int row, col;
    int hotRow, hotCol;
  } cases[] = {{0, 2, -1, -1}, {0, 0, 0, 0}, {3, 1, 3, 1}, {2, 4, -1, -1}};
  for (const Case& c : cases) {
    const CPoint p = OnText(c.row, c.col);
    HeadlessMouseMove(p.x, p.y);
    HeadlessPump();
    EXPECT_EQ(c.hotRow, grid_.GetHotRow()) << c.row << "," << c.col;
    EXPECT_EQ(c.hotCol, grid_.GetHotColumn()) << c.row << "," << c.col;
  }
  HeadlessMouseMove(Cell(0, 3).left + 5, 3);  // the header
  HeadlessPump();
  EXPECT_EQ(3, grid_.GetHotHeaderColumn());
  EXPECT_EQ(-1, grid_.GetHotRow());
}

TEST_F(QuoteGridInputTest, ClicksHandLinksToThePageAndCellsToTheTradePane) {
  Take();
  CPoint p = OnText(1, 0);
  HeadlessMouseMove(p.x, p.y);
  HeadlessClick(p.x, p.y);
  EXPECT_EQ((std::vector<std::string>{"page:2317.TW,,-1", "notify:8065,1"}), Take());
  // Elsewhere on a symbol's row the click selects the row (the pane moves its cursor and links
  // the page), as the arrow keys do; a group row's cells select nothing.
  HeadlessClick(Cell(3, 3).left + 5, Cell(3, 3).top + 3);
  EXPECT_EQ((std::vector<std::string>{"notify:8065,3"}), Take());

  pane_.tradeTakes = TRUE;
  const RECT price = Cell(2, 2);
  HeadlessDoubleClick(price.left + 5, price.top + 3);
  std::vector<std::string> calls = Take();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ("notify:8065,2", calls[0]) << "the first click selects the row";
  EXPECT_EQ("trade:48", calls[1]);
  EXPECT_EQ("page:2454.TW,,0", calls[2]);

  SetRows({0, -1, 1});
  HeadlessPump();
  Take();
  HeadlessDoubleClick(Cell(1, 2).left + 5, Cell(1, 2).top + 3);  // a group row
  EXPECT_TRUE(Take().empty());
  HeadlessClick(Cell(1, 3).left + 5, Cell(1, 3).top + 3);
  EXPECT_TRUE(Take().empty());
}

TEST_F(QuoteGridInputTest, ContextMenusOpenOnLinksOrGoToThePane) {
  const CPoint p = OnText(2, 1);
  HeadlessMouseMove(p.x, p.y);
  HeadlessPump();
  Take();
  grid_.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid_.m_hWnd), MAKELPARAM(p.x, p.y));
  const RECT cell = Cell(2, 1);
  EXPECT_EQ((std::vector<std::string>{"menu:2,2," + std::to_string(cell.left) + "," + std::to_string(cell.bottom)}),
            Take());

  const int x = Cell(0, 4).left + 4;
  grid_.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid_.m_hWnd), MAKELPARAM(x, 3));
  EXPECT_EQ((std::vector<std::string>{"context:" + std::to_string(x) + ",3"}), Take());
  int col = -1;
  EXPECT_TRUE(grid_.GetContextHeader(&col));
  EXPECT_EQ(4, col);
}

TEST_F(QuoteGridInputTest, ToolTipsOfHeadersAndSymbols) {
  TOOLINFOA ti{};
  EXPECT_EQ(2, grid_.OnToolHitTest(CPoint(Cell(0, 2).left + 3, 3), &ti));
  EXPECT_EQ(101, grid_.OnToolHitTest(CPoint(Cell(1, 1).left + 3, Cell(1, 1).top + 3), &ti));
  EXPECT_EQ(-1, grid_.OnToolHitTest(CPoint(Cell(1, 3).left + 3, Cell(1, 3).top + 3), &ti));

  CString tip;
  ASSERT_TRUE(grid_.GetToolText(2, CPoint(0, 0), &tip));
  EXPECT_EQ(pane_.GetTitleFieldName(0, 2), tip);
  pane_.sortKey = 48;
  grid_.SetSortState(1);
  ASSERT_TRUE(grid_.GetToolText(2, CPoint(0, 0), &tip));
  EXPECT_EQ(pane_.GetTitleFieldName(0, 2), tip);  // the sort text only for the pressed column
  HeadlessClick(Cell(0, 2).left + 5, 3);
  HeadlessPump();
  ASSERT_TRUE(grid_.GetToolText(2, CPoint(0, 0), &tip));
  EXPECT_EQ(pane_.GetTitleFieldName(0, 2) + " descending", tip);
  EXPECT_FALSE(grid_.GetToolText(6, CPoint(0, 0), &tip));

  Deal(1, 6100, 3);
  const CString symbolTip = grid_.GetSymbolTip(pane_.pool.GetPoolStockKey(kIds[1]));
  int lines = 0;
  for (int i = 0; i < symbolTip.GetLength(); ++i) lines += symbolTip[i] == '\n';
  EXPECT_EQ(9, lines);  // no status line for a symbol trading normally
  EXPECT_EQ(0, symbolTip.Find("Code"));
  EXPECT_GE(symbolTip.Find(ACP("鴻海")), 0);
  EXPECT_TRUE(grid_.GetBadgeTip(pane_.pool.GetPoolStockKey(kIds[1])).IsEmpty());
}

TEST_F(QuoteGridInputTest, TheThreadsTipShowsAHeaderTitleUnwrappedAndWithoutPrefixes) {
  // The framework's tip of the thread asks the grid for the text of the header under the mouse.
  const CPoint p(Cell(0, 2).left + 5, 3);
  MSG m{grid_.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y), 0, {p.x, p.y}};
  grid_.PreTranslateMessage(&m);
  CToolTipCtrl* tip = AfxGetThreadToolTip();
  ASSERT_NE(nullptr, tip);
  tip->ModifyStyle(TTS_NOPREFIX, 0);
  tip->SendMessage(WM_TIMER, TOOLTIP_TIMER_SHOW);
  char text[128] = {};
  ::GetWindowTextA(tip->m_hWnd, text, sizeof text);
  EXPECT_STREQ(pane_.GetTitleFieldName(0, 2).GetString(), text);
  EXPECT_EQ(32767, static_cast<int>(tip->SendMessage(TTM_GETMAXTIPWIDTH)));
  EXPECT_NE(0u, tip->GetStyle() & TTS_NOPREFIX) << "a '&' of a name is shown as it is";
}

}  // namespace
