// The quote pane's settings as the pane reads them.
#include <gtest/gtest.h>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/PaintTestCanvas.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/quotepane/QuotePaneTestRig.h"

namespace {

using namespace quotepane_test;

TEST_F(QuotePaneTest, AUserListThatIsGoneGivesWayToTheDefaultList) {
  TestPane* pane = Open(LISTID_USER, "ID_404");
  EXPECT_EQ(kSymbols, pane->GetRowCount());
  EXPECT_STREQ("ID_1", pane->settings.GetListID(FALSE)->GetID().GetString());
}

// New settings: a lock disables both combo boxes, other column widths reach the grids, another
// group choice reloads the list.
TEST_F(QuotePaneTest, NewSettingsLockTheCombosAndHandTheirWidthsToTheGrids) {
  TestPane* pane = Open();
  CWnd* combos[] = {pane->GetDlgItem(IDC_QUOTE_GROUP_COMBO), pane->GetDlgItem(IDC_QUOTE_LIST_COMBO)};
  for (CWnd* combo : combos) ASSERT_NE(nullptr, combo);
  CQuoteModeData next;
  next.CopyFrom(&pane->settings);
  next.SetLockSymbol(1);
  next.SetColumnWidth(2, 123, FALSE);
  pane->OnModeDataChanged(&next);
  for (CWnd* combo : combos) EXPECT_FALSE(combo->IsWindowEnabled());
  CGridColumn column;
  ASSERT_TRUE(pane->GetGrid(0)->GetColumnInfo(2, &column));
  EXPECT_EQ(123, column.width);
  next.SetLockSymbol(0);
  next.SetCycleMode(1);
  pane->OnModeDataChanged(&next);
  for (CWnd* combo : combos) EXPECT_TRUE(combo->IsWindowEnabled());
  // The cycle button shows cycling as the settings have it.
  EXPECT_EQ(1, pane->GetCycleButton().GetCheck());
  next.SetCycleMode(0);
  pane->OnModeDataChanged(&next);
  EXPECT_EQ(0, pane->GetCycleButton().GetCheck());

  CQuoteModeData a, b;
  struct Case {
    std::vector<const char*> idsA, idsB;
    std::vector<unsigned> selA, selB;
    bool differs;
  } cases[] = {
      {{"G1", "G2"}, {"G1", "G2"}, {1}, {1}, false},
      {{"G1", "G2"}, {"G1", "G3"}, {0}, {0}, true},
      {{"G1"}, {"G1"}, {0}, {0, 0}, true},
      {{"G1", "G2"}, {"G1", "G2"}, {0}, {1}, true},
  };
  for (const Case& c : cases) {
    CStringArray ia, ib;
    for (const char* t : c.idsA) ia.Add(t);
    for (const char* t : c.idsB) ib.Add(t);
    CUIntArray sa, sb;
    for (unsigned v : c.selA) sa.Add(v);
    for (unsigned v : c.selB) sb.Add(v);
    a.SetGroupID(ia);
    b.SetGroupID(ib);
    a.SetSelectedGroup(sa);
    b.SetSelectedGroup(sb);
    EXPECT_EQ(c.differs, TestPane::GroupChoiceDiffers(&a, &b) != FALSE) << c.idsB.back();
  }
}

// The column buttons scroll only columns that do not all fit into one grid.
TEST_F(QuotePaneTest, ColumnsThatFitDoNotScroll) {
  TestPane* pane = Open();  // five columns of 80 in a pane 600 wide
  pane->settings.SetGridAlign(1);
  pane->settings.SetAutoWidthPending(1);
  EXPECT_TRUE(pane->DoCommand(IDC_QUOTE_COLUMN_FORWARD));
  EXPECT_EQ(1, pane->settings.GetGridAlign());
  EXPECT_EQ(1, pane->settings.GetAutoWidthPending());
  // Narrowed below the columns' width they scroll.
  pane->MoveWindow(0, 0, 250, 300);
  HeadlessPump();
  EXPECT_TRUE(pane->DoCommand(IDC_QUOTE_COLUMN_FORWARD));
  EXPECT_EQ(2, pane->settings.GetGridAlign());
  EXPECT_EQ(0, pane->settings.GetAutoWidthPending());
}

// The column buttons show their cells of the arrow strip: one column per button and colour style,
// the enabled row framed, the disabled row without a frame.
TEST_F(QuotePaneTest, TheColumnButtonsShowTheirCellsOfTheArrowStrip) {
  TestPane* pane = Open();
  CBitmap strip;
  ASSERT_TRUE(strip.LoadBitmap(CQuoteArrowButton::kStripBitmap));
  const int style = host_.scheme.GetStyle();
  for (bool forward : {false, true}) {
    CQuoteArrowButton& button = pane->GetColumnButton(forward);
    for (BOOL enabled : {TRUE, FALSE}) {
      SCOPED_TRACE(testing::Message() << forward << enabled);
      button.EnableWindow(enabled);
      painttest::Canvas drawn(32, 18), expected(32, 18);
      button.Draw(drawn.dc(), CRect(0, 0, 32, 18), &host_.scheme);
      CDC mem;
      ASSERT_TRUE(mem.CreateCompatibleDC(expected.dc()));
      CBitmap* old = mem.SelectObject(&strip);
      const int column = CQuoteArrowButton::CellColumn(static_cast<UINT>(button.GetDlgCtrlID()), style);
      expected.dc()->StretchBlt(0, 0, 32, 18, &mem, column * 16, enabled ? 0 : 9, 16, 9, SRCCOPY);
      mem.SelectObject(old);
      // The inside is the cell; the edge is the frame of an enabled button.
      for (int y = 1; y < 17; ++y)
        for (int x = 1; x < 31; ++x) ASSERT_EQ(expected.At(x, y), drawn.At(x, y)) << x << "," << y;
      EXPECT_EQ(enabled != FALSE, drawn.At(0, 0) == host_.scheme.GetColor(52));
    }
  }
}

// A new day of the list's exchange reaches the list: its rows drop the keys of the day before.
TEST_F(QuotePaneTest, ANewDayOfTheExchangeDropsTheListsKeysOfTheDayBefore) {
  TestPane* pane = Open();
  CClientDC dc(pane);
  pane->PreparePrint(&dc, 1, RECT{0, 0, 2000, 2000});  // every row gets its key
  ASSERT_NE(nullptr, pane->GetStockList()->GetStockKey(0));
  HalpNotifyRecord rec;
  rec.Clear();
  rec.SetInt16(0, QUOTE_EXCH_TSE);
  pane->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHCHANGE, reinterpret_cast<LPARAM>(&rec));
  EXPECT_EQ(nullptr, pane->GetStockList()->GetStockKey(0));
  EXPECT_EQ(kSymbols, pane->GetRowCount());
}

// A matrix of grids without grid lines has a line of colour 0 between its grids; with grid lines
// the grids' own lines part them.
TEST_F(QuotePaneTest, TheGridsOfAMatrixArePartedByALineOnlyWithoutGridLines) {
  pane_ = new TestPane;
  TestPane* pane = pane_;
  pane->settings.SetFontSize(14);
  CListID id(LISTID_USER, "ID_1");
  pane->settings.SetListID(&id);
  pane->settings.SetTitleListID("P1");
  pane->settings.SetRow(2);
  pane->settings.SetColumn(2);
  ASSERT_TRUE(pane->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 400), &parent_, 104));
  pane->OnInitialUpdate();
  pane->OnShowPane(TRUE);
  HeadlessPump();
  ASSERT_EQ(4, pane->GetGridCount());
  const COLORREF line = host_.scheme.GetColor(0);
  ASSERT_NE(line, host_.scheme.GetColor(20));
  CRect first;
  pane->GetGrid(0)->GetWindowRect(&first);
  pane->ScreenToClient(&first);
  const int saved = GetSysParam().GetGridLineType();
  for (int lines : {0, 1}) {
    GetSysParam().SetGridLineType(lines);
    painttest::Canvas canvas(800, 400);
    pane->Draw(canvas.dc());
    const bool parted = lines == 0;
    EXPECT_EQ(parted, canvas.At(first.left + 5, first.bottom) == line) << lines;   // below the first grid
    EXPECT_EQ(parted, canvas.At(first.right, first.top + 5) == line) << lines;     // right of it
  }
  GetSysParam().SetGridLineType(saved);
}

}  // namespace

namespace {

using namespace quotepane_test;

// A new layout (the pane resized, or shown again on a page gone back to) repaints the list combo:
// the band under it is painted afresh, and a combo left as it was would show as a blank strip.
TEST_F(QuotePaneTest, ANewLayoutRepaintsTheListCombo) {
  TestPane* pane = Open();
  CWnd* combo = pane->GetDlgItem(IDC_QUOTE_LIST_COMBO);
  ASSERT_NE(nullptr, combo);
  ASSERT_TRUE(combo->IsWindowVisible());
  HeadlessPump();
  ::ValidateRect(combo->m_hWnd, nullptr);
  RECT dirty{};
  ASSERT_FALSE(::GetUpdateRect(combo->m_hWnd, &dirty, FALSE));
  pane->MoveWindow(0, 0, 640, 320, FALSE);  // the pane itself is not repainted: the combo must be
  EXPECT_TRUE(::GetUpdateRect(combo->m_hWnd, &dirty, FALSE));
}

}  // namespace
