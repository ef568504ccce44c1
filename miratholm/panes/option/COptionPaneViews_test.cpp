// The option chain pane on the headless display, continued: the split of the body, the grids' columns,
// the quote windows and lines, the row buttons, the derived figures, the spread grid, scrolling
// and centring, the detail windows and the arrow keys.
#include "miratholm/panes/option/OptionPaneTestSupport.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"

namespace {

// The body splits around the middle column: halves for the two sides (what the halving leaves
// goes to the middle), thirds with the parity columns, which widen the put side.
TEST(OptionGridSplit, TheSidesShareTheWidthAroundTheMiddleColumn) {
  const struct {
    int width, middle;
    bool arbitrage;
    int call, mid, put;
  } cases[] = {
      {401, 101, false, 150, 101, 150}, {402, 101, false, 150, 102, 150},
      {401, 101, true, 100, 101, 200},  {50, 101, false, 0, 50, 0},
  };
  for (const auto& c : cases) {
    RECT call, mid, put;
    COptionPaneWnd::SplitGridArea(RECT{10, 5, 10 + c.width, 90}, c.middle, c.arbitrage, &call, &mid, &put);
    EXPECT_EQ(call.left, 10) << c.width;
    EXPECT_EQ(call.right - call.left, c.call) << c.width << " " << c.arbitrage;
    EXPECT_EQ(mid.left, call.right);
    EXPECT_EQ(mid.right - mid.left, c.mid) << c.width << " " << c.arbitrage;
    EXPECT_EQ(put.left, mid.right);
    EXPECT_EQ(put.right - put.left, c.put) << c.width << " " << c.arbitrage;
    EXPECT_EQ(put.top, 5);
    EXPECT_EQ(put.bottom, 90);
  }
}

// The sides are grid windows beside the strikes: the call grid's columns stand against the
// strikes, each column as wide as its widest text; a width the user drags is both sides', is
// stored, and comes back when the page opens again; 9157 measures the columns afresh.
TEST_F(OptionPaneTest, TheGridsColumnsAreMeasuredResizedStoredAndReadBack) {
  TestPane* pane = Open(500);
  COptionGridWnd& call = pane->CallGrid();
  COptionGridWnd& put = pane->PutGrid();
  ASSERT_TRUE(call.GetSafeHwnd() && put.GetSafeHwnd());
  EXPECT_EQ(call.GetDlgCtrlID(), 10);
  EXPECT_EQ(put.GetDlgCtrlID(), 11);
  const int n = static_cast<int>(pane->Columns().size());
  ASSERT_EQ(call.GetColumnCount(), n);
  ASSERT_EQ(put.GetColumnCount(), n);
  CRect rc;
  call.GetClientRect(&rc);
  CGridColumn last;
  ASSERT_TRUE(call.GetColumnInfo(n - 1, &last));
  EXPECT_EQ(last.rect.right, rc.right) << "the call side's columns stand against the strikes";
  CGridColumn first;
  ASSERT_TRUE(put.GetColumnInfo(0, &first));
  EXPECT_EQ(first.rect.left, 0);
  // A column of the last price fits the template and every row's text with its mark.
  CClientDC dc(pane);
  CUIntArray computed;
  call.GetComputedWidths(computed);
  const int priceAt = static_cast<int>(std::find(pane->Columns().begin(), pane->Columns().end(), SF_PRICE) - pane->Columns().begin());
  ASSERT_LT(priceAt, n);
  EXPECT_GE(static_cast<int>(computed[priceAt]), pane->MeasureColumnWidth(&dc, SF_PRICE));
  EXPECT_GE(static_cast<int>(computed[priceAt]), pane->MeasureColumnTitle(&dc, SF_PRICE));
  EXPECT_GE(pane->MeasureColumnWidth(&dc, COptionPaneWnd::kArbFirst), pane->MeasureColumnWidth(&dc, 51));
  EXPECT_EQ(pane->settings.GetCallGridColWidth().GetSize(), n) << "the shown widths are kept";

  // The user drags column 1 of the put grid to 77 pixels.
  NMHDR hdr{put.GetSafeHwnd(), 77, 1};
  pane->SendMessage(WM_NOTIFY, GRIDN_COLUMNWIDTH, reinterpret_cast<LPARAM>(&hdr));
  for (COptionGridWnd* g : {&call, &put}) {
    CGridColumn c;
    ASSERT_TRUE(g->GetColumnInfo(1, &c));
    EXPECT_EQ(c.width, 77);
  }
  EXPECT_FALSE(pane->IsAutoColumnWidth());
  EXPECT_EQ(pane->settings.GetCallGridColWidth()[1], 77u);
  EXPECT_EQ(pane->settings.GetPutGridColWidth()[1], 77u);
  // A width below the least is the least.
  NMHDR narrow{call.GetSafeHwnd(), 3, 0};
  pane->SendMessage(WM_NOTIFY, GRIDN_COLUMNWIDTH, reinterpret_cast<LPARAM>(&narrow));
  EXPECT_EQ(pane->settings.GetCallGridColWidth()[0], static_cast<UINT>(kGridMinColumnWidth));

  // The page opens again with the stored widths.
  COptionModeData stored;
  stored.CopyFrom(&pane->settings);
  pane_->DestroyWindow();
  Pump();
  TestPane* again = Open(500, [&](COptionModeData& s) { s.CopyFrom(&stored); });
  CGridColumn c1;
  ASSERT_TRUE(again->CallGrid().GetColumnInfo(1, &c1));
  EXPECT_EQ(c1.width, 77);
  EXPECT_FALSE(again->IsAutoColumnWidth());
  // Widths that no longer match the columns are dropped for measured ones.
  pane_->DestroyWindow();
  Pump();
  TestPane* other = Open(500, [&](COptionModeData& s) {
    s.CopyFrom(&stored);
    CUIntArray two;
    two.Add(SF_BID);
    two.Add(SF_ASK);
    s.SetTitleID(two);
  });
  EXPECT_TRUE(other->IsAutoColumnWidth());
  EXPECT_EQ(other->CallGrid().GetColumnCount(), 2);
  pane_->DestroyWindow();
  Pump();
  again = Open(500, [&](COptionModeData& s) { s.CopyFrom(&stored); });
  again->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdFitColumns, 0);
  EXPECT_TRUE(again->IsAutoColumnWidth());
  ASSERT_TRUE(again->CallGrid().GetColumnInfo(1, &c1));
  CUIntArray fresh;
  again->CallGrid().GetComputedWidths(fresh);
  EXPECT_EQ(c1.width, static_cast<int>(fresh[1]));
  EXPECT_EQ(again->settings.GetCallGridColWidth()[1], fresh[1]);
}

// A header click sorts by the grid's column; the parity columns are the put grid's alone, and
// the arrows scroll the columns while not all of them fit.
TEST_F(OptionPaneTest, TheGridHeadersSortAndTheArrowsScrollColumnsThatDoNotFit) {
  TestPane* pane = Open(500, [](COptionModeData& s) {
    s.SetShowArbitrage(1);
    CUIntArray many;
    for (UINT id : {49u, 50u, 48u, 78u, 51u, 52u, 79u, 6u, 42u, 43u, 44u, 45u}) many.Add(id);
    s.SetTitleID(many);
  });
  COptionGridWnd& call = pane->CallGrid();
  COptionGridWnd& put = pane->PutGrid();
  const int n = static_cast<int>(pane->Columns().size());
  EXPECT_EQ(call.GetColumnCount(), n);
  EXPECT_EQ(put.GetColumnCount(), n + 4);
  CRect cr, pr;
  call.GetWindowRect(&cr);
  put.GetWindowRect(&pr);
  EXPECT_GT(pr.Width(), cr.Width()) << "the parity columns widen the put side";

  NMHDR click{put.GetSafeHwnd(), 11, 2};
  pane->SendMessage(WM_NOTIFY, GRIDN_HEADERCLICK, reinterpret_cast<LPARAM>(&click));
  EXPECT_EQ(pane->SortState(), 2);
  EXPECT_EQ(pane->SortColumn(), pane->Columns()[2]);
  EXPECT_EQ(pane->settings.GetSortCall(), 0);
  int state = 0, grid = 0;
  EXPECT_EQ(pane->GetSortMark(&state, &grid), 2);
  EXPECT_EQ(grid, 11);

  // Twelve columns do not fit: the forward arrows show, the back arrows not. With the parity
  // columns each side scrolls on its own and the page keeps no column position.
  int whole = 0;
  auto lastShown = [&](COptionGridWnd& g) {
    const int last = g.GetLastVisibleColumn(whole);
    return last - (whole ? 0 : 1);
  };
  const int callLast = lastShown(call), putLast = lastShown(put);
  ASSERT_LT(callLast, n - 1);
  EXPECT_TRUE(pane->IsArrowShown(COptionPaneWnd::kIdArrowCallFwd));
  EXPECT_TRUE(pane->IsArrowShown(COptionPaneWnd::kIdArrowPutFwd));
  EXPECT_FALSE(pane->IsArrowShown(COptionPaneWnd::kIdArrowCallBack));
  EXPECT_FALSE(pane->IsArrowShown(COptionPaneWnd::kIdArrowPutBack));
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kIdArrowCallFwd, 0);
  EXPECT_GT(lastShown(call), callLast);
  EXPECT_EQ(lastShown(put), putLast) << "the put side stays";
  EXPECT_EQ(pane->settings.GetGridAlign(), 1);
  EXPECT_TRUE(pane->IsArrowShown(COptionPaneWnd::kIdArrowCallBack));
  EXPECT_FALSE(pane->IsArrowShown(COptionPaneWnd::kIdArrowPutBack));
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kIdArrowPutFwd, 0);
  EXPECT_GT(lastShown(put), putLast);

  // Without them both sides scroll together and the page keeps where.
  pane_->DestroyWindow();
  Pump();
  pane = Open(500, [](COptionModeData& s) {
    CUIntArray many;
    for (UINT id : {49u, 50u, 48u, 78u, 51u, 52u, 79u, 6u, 42u, 43u, 44u, 45u}) many.Add(id);
    s.SetTitleID(many);
  });
  COptionGridWnd& c2 = pane->CallGrid();
  COptionGridWnd& p2 = pane->PutGrid();
  const int c2Last = lastShown(c2), p2Last = lastShown(p2);
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kIdArrowPutFwd, 0);
  EXPECT_GT(lastShown(c2), c2Last);
  EXPECT_GT(lastShown(p2), p2Last);
  EXPECT_EQ(pane->settings.GetGridAlign(), 2);
  EXPECT_EQ(pane->settings.GetFirstCol(), c2.GetFirstColumn());
  EXPECT_TRUE(pane->IsArrowShown(COptionPaneWnd::kIdArrowCallBack));
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kIdArrowCallBack, 0);
  EXPECT_EQ(pane->settings.GetGridAlign(), 1);
  // Scrolled forward, then widened until every column fits: back to column 0 from the left.
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kIdArrowPutFwd, 0);
  ASSERT_EQ(p2.GetFitMode(), 2);
  // Laid out from the right, a column cut on the left keeps its right edge draggable.
  for (int i = 0; i < p2.GetColumnCount(); ++i) {
    CGridColumn col;
    ASSERT_TRUE(p2.GetColumnInfo(i, &col));
    if (col.shown) {
      EXPECT_TRUE(col.whole) << i;
    }
  }
  CRect wide;
  p2.GetWindowRect(&wide);
  pane->ScreenToClient(&wide);
  // A resize that still leaves columns out lays them out again from the first scrolled one.
  const int firstScrolled = p2.GetFirstColumn();
  p2.MoveWindow(wide.left, wide.top, wide.Width() - 7, wide.Height(), FALSE);
  EXPECT_EQ(p2.GetFitMode(), 3);
  EXPECT_EQ(p2.GetFirstColumn(), firstScrolled);
  CGridColumn firstCol;
  ASSERT_TRUE(p2.GetColumnInfo(firstScrolled, &firstCol));
  EXPECT_EQ(firstCol.rect.left, 0);
  EXPECT_EQ(firstCol.rect.right - firstCol.rect.left, firstCol.width);
  p2.MoveWindow(wide.left, wide.top, 3000, wide.Height(), FALSE);
  EXPECT_EQ(p2.GetFitMode(), 1);
  EXPECT_EQ(p2.GetFirstVisibleColumn(whole), 0);
  EXPECT_TRUE(whole);
}

}  // namespace

namespace {

// The quote windows beside the chain are part of the option pane: a right click off the title's
// symbol opens the pane's menu, and the main frame's symbol commands go to the main frame.
TEST_F(OptionPaneTest, TheQuoteWindowsHandTheirMenuAndTheFramesCommandsOn) {
  TestPane* pane = Open(600, [](COptionModeData& s) { s.SetShowQuote(1); });
  OfferFrame& frame = host_.frame;
  ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  for (COptQuotePaneWnd* q : {pane->CallQuoteWnd(), pane->PutQuoteWnd()}) {
    ASSERT_NE(q, nullptr);
    // Each side's window and quote table are that side's own kinds.
    EXPECT_TRUE(q->GetChild(kTickKindQuote)->IsKindOf(q == pane->CallQuoteWnd() ? RUNTIME_CLASS(CCallReportTickQuoteWnd) : RUNTIME_CLASS(CPutReportTickQuoteWnd)));
    pane->recordMenus = true;
    pane->menusFrom.clear();
    CRect rc;
    q->GetWindowRect(&rc);
    q->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(q->GetSafeHwnd()), MAKELPARAM(rc.right - 2, rc.bottom - 2));
    ASSERT_EQ(pane->menusFrom.size(), 1u);
    EXPECT_EQ(pane->menusFrom[0], q->GetSafeHwnd());
    for (UINT id : {3600u, 3501u, 4000u, 6729u, 6730u}) {
      frame.commands.clear();
      q->SendMessage(WM_COMMAND, id, 0);
      ASSERT_EQ(frame.commands.size(), 1u) << id;
      EXPECT_EQ(frame.commands[0].first, id);
      EXPECT_EQ(frame.commands[0].second, 0);
    }
  }
  pane->recordMenus = false;
  frame.DestroyWindow();
}

}  // namespace

namespace {

// The quote lines: a price coloured against its reference, and after it the quote state's mark
// (the spot's alone for '4' and '5'), "=" at the comparison price or the tick arrow.
TEST_F(OptionPaneTest, TheQuoteLinesMarkThePriceByStateAndTick) {
  const struct {
    long price, reference;
    int colour;
  } colours[] = {{100, 100, 27}, {101, 100, 28}, {99, 100, 29}, {100, static_cast<long>(static_cast<int>(0x80000000u)), 27}};
  for (const auto& c : colours)
    EXPECT_EQ(COptionPaneWnd::QuoteLinePriceColor(c.price, c.reference), c.colour) << c.price << " " << c.reference;

  TestPane* pane = Open(500);
  CStockKey* key = nullptr;
  ASSERT_TRUE(CStockMgr::Get()->CreateStockKey("TSE.TW", &key, 1) && key);
  std::unique_ptr<CStockKey> owned(key);
  key->UpdateQuote();
  Pump();
  ASSERT_NE(key->GetField(SF_PRICE), static_cast<long>(static_cast<int>(0x80000000u)));
  const struct {
    long state;
    bool spot;
    const char* mark;
    int colour;
  } cases[] = {
      {49, true, "s", 21}, {50, false, "!", 447}, {52, true, "*", 451}, {53, true, "#", 451},
      {52, false, "", 21}, {53, false, "", 21},
  };
  for (const auto& c : cases) {
    pane->states["TSE.TW"] = c.state;
    int colour = 0;
    EXPECT_STREQ(pane->QuoteLineMark(key, c.spot, &colour).GetString(), c.mark) << c.state << " " << c.spot;
    EXPECT_EQ(colour, c.colour) << c.state;
  }
  pane->states["TSE.TW"] = 48;
  int colour = 0;
  const long price = key->GetField(SF_PRICE), compare = key->GetField(SF_COMPARE);
  const std::string tick = pane->QuoteLineMark(key, true, &colour).GetString();
  EXPECT_EQ(tick, compare == price ? "=" : compare < price ? "^" : "v");
  // The spot's line starts at the strip's left; the linked symbol's follows it.
  const RECT& spot = pane->SpotInfoRect();
  const RECT& linked = pane->LinkedInfoRect();
  EXPECT_GT(spot.right, spot.left);
  EXPECT_GE(linked.left, spot.right);
  RECT name;
  EXPECT_EQ(pane->TrackHoverName(&name, spot.left + 1, (spot.top + spot.bottom) / 2), 1);
  EXPECT_EQ(name.left, spot.left);
  EXPECT_EQ(pane->TrackHoverName(&name, linked.right - 1, (linked.top + linked.bottom) / 2), 2);
  EXPECT_EQ(pane->TrackHoverName(&name, spot.left, spot.bottom + 40), 0);
  // On the line but past its name (its price) the line is hovered, yet no name is hit: a click
  // or menu there acts on nothing.
  const int mid = (spot.top + spot.bottom) / 2;
  ASSERT_EQ(pane->TrackHoverName(&name, spot.left + 1, mid), 1);
  ASSERT_LT(name.right, spot.right);
  EXPECT_EQ(pane->NameHitAt(spot.left + 1, mid), 1);
  EXPECT_EQ(pane->NameHitAt(static_cast<int>(spot.right) - 1, mid), 0);
  EXPECT_EQ(pane->HoverName(), 1);
  // Leaving the pane ends the hover.
  pane->SendMessage(WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(pane->HoverName(), 0);
}

}  // namespace

namespace {

// The middle column's row buttons: one a side and row in the two-sided view (calls' at the left,
// puts' at the right), one at the right in the calls-only view; a press hands the row's
// contracts to the detail windows and the page's settings.
TEST_F(OptionPaneTest, TheRowButtonsChooseTheRowsContracts) {
  TestPane* pane = Open(600, [](COptionModeData& s) { s.SetShowQuote(1); });
  const std::vector<COptionPaneWnd::RowHit>& calls = pane->CallHits();
  const std::vector<COptionPaneWnd::RowHit>& puts = pane->PutHits();
  const int shown = std::min(pane->VisibleRows(), pane->RowCount() - pane->TopRow());
  ASSERT_GT(shown, 1);
  ASSERT_EQ(static_cast<int>(calls.size()), shown);
  ASSERT_EQ(static_cast<int>(puts.size()), shown);
  EXPECT_EQ(calls[1].id, 101u);
  EXPECT_EQ(puts[1].id, 201u);
  EXPECT_LT(calls[0].rc.right, puts[0].rc.left);
  EXPECT_EQ(calls[1].rc.top - calls[0].rc.top, pane->RowHeight());
  // Each button's tip names its contract, with the name the symbol table has for it.
  {
    const OptionChainRow& r1 = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())].rows[static_cast<size_t>(pane->TopRow() + 1)];
    EXPECT_EQ(std::string(pane->RowTipText(101).GetString()).rfind(r1.callId, 0), 0u);
    EXPECT_EQ(std::string(pane->RowTipText(201).GetString()).rfind(r1.putId, 0), 0u);
    EXPECT_TRUE(pane->RowTipText(299).IsEmpty());
  }
  // A press and release on the put button of the second row.
  const CPoint at((puts[1].rc.left + puts[1].rc.right) / 2, (puts[1].rc.top + puts[1].rc.bottom) / 2);
  pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  const OptionChainRow& row = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())].rows[static_cast<size_t>(pane->TopRow() + 1)];
  EXPECT_EQ(pane->SelectedRow(), pane->TopRow() + 1);
  EXPECT_EQ(std::string(pane->settings.GetCallProdID().GetString()), row.callId);
  EXPECT_EQ(std::string(pane->settings.GetPutProdID().GetString()), row.putId);
  ASSERT_NE(pane->ContractWnd(), nullptr);
  EXPECT_EQ(std::string(pane->ContractWnd()->PutSymbol().GetString()), row.putId);
  // A release off the pressed button does nothing.
  pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(calls[0].rc.left + 1, calls[0].rc.top + 1));
  pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(calls[0].rc.left - 40, calls[0].rc.top + 1));
  EXPECT_EQ(pane->SelectedRow(), pane->TopRow() + 1);

  // The bar above the detail windows moves where it is dragged (its middle on the cursor) and
  // the page keeps it.
  const RECT bar = pane->SeparatorRect();
  ASSERT_GT(bar.right, bar.left);
  const int x = (bar.left + bar.right) / 2;
  pane->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, bar.top));
  pane->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, bar.top + 30));
  pane->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, bar.top + 30));
  EXPECT_EQ(pane->SeparatorRect().top, bar.top + 29);
  EXPECT_EQ(CRect(pane->settings.GetSeparator()).top, bar.top + 29);

  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowCalls, 0);
  ASSERT_FALSE(pane->CallHits().empty());
  EXPECT_TRUE(pane->PutHits().empty());
  EXPECT_EQ(pane->CallHits()[0].id, 100u);
  CRect callGrid;
  pane->CallGrid().GetWindowRect(&callGrid);
  pane->ScreenToClient(&callGrid);
  EXPECT_EQ(pane->CallHits()[0].rc.right, callGrid.left) << "at the right, next to the calls";
  CGridColumn first;
  ASSERT_TRUE(pane->CallGrid().GetColumnInfo(0, &first));
  EXPECT_EQ(first.rect.left, 0) << "a side shown alone starts at its left";
  // With the calls alone a button of the puts' range names the row's call.
  pane->SendMessage(WM_COMMAND, 202, 0);
  const OptionChainRow& third = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())].rows[static_cast<size_t>(pane->TopRow() + 2)];
  EXPECT_EQ(std::string(pane->settings.GetCallProdID().GetString()), third.callId);
  EXPECT_TRUE(pane->settings.GetPutProdID().IsEmpty());
}

}  // namespace

namespace {

// The model's figures are computed when their basis changes, not at every paint: sub-kinds 14
// and 15 of notification 11 compute the shown derived columns of the rows in view again and
// repaint just those cells.
TEST_F(OptionPaneTest, DerivedFiguresAreRefreshedForTheRowsInViewOnly) {
  TestPane* pane = Open(500, [](COptionModeData& s) {
    CUIntArray ids;
    for (UINT id : {49u, 138u, 48u, 137u}) ids.Add(id);
    s.SetTitleID(ids);
  });
  CPaintDC dc(pane);
  pane->Draw(&dc);
  for (COptionGridWnd* g : {&pane->CallGrid(), &pane->PutGrid()}) g->UpdateWindow();
  Pump();
  const int inView = std::min(pane->VisibleRows(), pane->RowCount() - pane->TopRow());
  ASSERT_GT(inView, 0);
  ASSERT_LT(inView, pane->RowCount());
  const int once = pane->DerivedComputations();
  (void)pane->CellText(pane->TopRow(), true, 138);
  (void)pane->CellText(pane->TopRow(), false, 137);
  EXPECT_LE(pane->DerivedComputations(), once + 2);
  const int before = pane->DerivedComputations();
  (void)pane->CellText(pane->TopRow(), true, 138);
  EXPECT_EQ(pane->DerivedComputations(), before) << "a second look computes nothing";
  // Two derived columns a side, the rows in view only.
  EXPECT_EQ(pane->OnProductDataNotify(14), 2 * 2 * inView);
  EXPECT_EQ(pane->DerivedComputations(), before + 2 * 2 * inView);
  EXPECT_EQ(pane->OnProductDataNotify(15), 2 * 2 * inView);
  EXPECT_EQ(pane->OnProductDataNotify(16), 0);
  // Through the quote service's notification.
  int16_t record[8] = {14};
  const int at = pane->DerivedComputations();
  pane->SendMessage(WM_HALP_DATANOTIFY, 11, reinterpret_cast<LPARAM>(record));
  EXPECT_EQ(pane->DerivedComputations(), at + 2 * 2 * inView);
  // Exactly the derived cells are repainted; under an open menu or sheet the values are still
  // computed, and the grids repaint when it closes.
  RECT dirty, cell;
  for (COptionGridWnd* g : {&pane->CallGrid(), &pane->PutGrid()}) g->ValidateRect(nullptr);
  EXPECT_EQ(pane->OnProductDataNotify(14), 2 * 2 * inView);
  ASSERT_TRUE(pane->CallGrid().GetUpdateRect(&dirty));
  ASSERT_TRUE(pane->CallGrid().GetCellRect(0, 0, &cell));
  const bool overlaps = std::max(dirty.left, cell.left) < std::min(dirty.right, cell.right) &&
                        std::max(dirty.top, cell.top) < std::min(dirty.bottom, cell.bottom);
  EXPECT_FALSE(overlaps) << "the first column (49) is no derived one";
  for (COptionGridWnd* g : {&pane->CallGrid(), &pane->PutGrid()}) g->ValidateRect(nullptr);
  pane->HoldCycling(true);
  const int held = pane->DerivedComputations();
  EXPECT_EQ(pane->OnProductDataNotify(15), 2 * 2 * inView);
  EXPECT_EQ(pane->DerivedComputations(), held + 2 * 2 * inView);
  EXPECT_FALSE(pane->CallGrid().GetUpdateRect(&dirty));
  EXPECT_FALSE(pane->PutGrid().GetUpdateRect(&dirty));
  pane->HoldCycling(false);
  EXPECT_TRUE(pane->CallGrid().GetUpdateRect(&dirty));
  EXPECT_TRUE(pane->PutGrid().GetUpdateRect(&dirty));

  // Without a derived column nothing is computed.
  pane_->DestroyWindow();
  Pump();
  pane = Open(500);
  EXPECT_EQ(pane->OnProductDataNotify(14), 0);
}

}  // namespace

namespace {

// The spread view is a grid of its own (id 12) in place of the two sides; the month selector
// stands over its strike columns, and a group narrower than its child widens its columns.
TEST_F(OptionPaneTest, TheSpreadViewIsItsOwnGridWithTheMonthOverTheStrikes) {
  TestPane* pane = Open(500, [](COptionModeData& s) { s.SetShowType(4); });
  CSpreadQuoteGridWnd* grid = pane->SpreadGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetDlgCtrlID(), 12);
  EXPECT_TRUE(grid->IsWindowVisible());
  EXPECT_FALSE(pane->CallGrid().IsWindowVisible());
  EXPECT_FALSE(pane->PutGrid().IsWindowVisible());
  ASSERT_EQ(grid->GetColumnCount(), kSpreadColumns);
  EXPECT_EQ(grid->GetHeaderRows(), 2);
  CGridColumn low, high;
  ASSERT_TRUE(grid->GetColumnInfo(kSpreadLongStrike, &low));
  ASSERT_TRUE(grid->GetColumnInfo(kSpreadShortStrike, &high));
  CRect month, at;
  pane->GetDlgItem(COptionPaneWnd::kIdSpreadMonth)->GetWindowRect(&month);
  grid->GetWindowRect(&at);
  month.OffsetRect(-at.left, -at.top);
  EXPECT_GE(month.left, low.rect.left);
  EXPECT_LE(month.right, high.rect.right);
  EXPECT_LT(month.top, low.rect.top) << "above the strike captions";
  // The spread grid's widths are kept, come back with the page, and 9157 measures them again.
  CUIntArray measured;
  grid->GetCurrentWidths(measured);
  ASSERT_EQ(pane->settings.GetSpreadQuoteGridColWidth().GetSize(), kSpreadColumns);
  CUIntArray kept;
  for (int c = 0; c < kSpreadColumns; ++c) kept.Add(static_cast<UINT>(70 + c));
  pane_->DestroyWindow();
  Pump();
  pane = Open(500, [&](COptionModeData& s) {
    s.SetShowType(4);
    s.SetSpreadQuoteGridColWidth(kept);
  });
  grid = pane->SpreadGrid();
  ASSERT_NE(grid, nullptr);
  CGridColumn c3;
  ASSERT_TRUE(grid->GetColumnInfo(3, &c3));
  EXPECT_EQ(c3.width, 73);
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdFitColumns, 0);
  ASSERT_TRUE(grid->GetColumnInfo(3, &c3));
  EXPECT_EQ(c3.width, static_cast<int>(measured[3]));
  EXPECT_EQ(pane->settings.GetSpreadQuoteGridColWidth()[3], measured[3]);
  // Back to the chain: the spread grid goes.
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowBoth, 0);
  EXPECT_EQ(pane->SpreadGrid(), nullptr);
  EXPECT_TRUE(pane->CallGrid().IsWindowVisible());

  // Two columns of 40 under a child group 120 wide become 60 each; the next one moves on.
  CSpreadQuoteGridWnd lone;
  ASSERT_TRUE(lone.Create(&parent_, RECT{0, 0, 400, 100}, 12));
  lone.InitGridLayout();
  lone.SetHeaderRows(2);
  CStringArray titles;
  CUIntArray widths;
  for (int i = 0; i < 3; ++i) {
    titles.Add("t");
    widths.Add(40);
  }
  CSpreadHeaderDef group;
  group.kind = 2;
  group.minWidth = 120;
  group.columns = {0, 1};
  lone.SetHeaderGroups({group});
  lone.SetColumns(titles, widths, widths);
  lone.RecalcLayout();
  CGridColumn c0, c1, c2;
  ASSERT_TRUE(lone.GetColumnInfo(0, &c0) && lone.GetColumnInfo(1, &c1) && lone.GetColumnInfo(2, &c2));
  EXPECT_EQ(c0.rect.right - c0.rect.left, 60);
  EXPECT_EQ(c1.rect.right - c1.rect.left, 60);
  EXPECT_EQ(c2.rect.left, c1.rect.right);
  EXPECT_EQ(lone.GetHeaderGroups()[0].rect.right - lone.GetHeaderGroups()[0].rect.left, 120);
  lone.DestroyWindow();
}

// The spread grid draws and acts on the rows it was handed: scrolled to row 5, its first shown
// row is data row 5; rows and cells outside change nothing.
TEST_F(OptionPaneTest, TheSpreadGridActsOnTheRowsItWasHandedFromItsTopRow) {
  CSpreadQuoteGridWnd grid;
  ASSERT_TRUE(grid.Create(&parent_, RECT{0, 0, 400, 300}, 12));
  grid.InitGridLayout();
  CStringArray titles;
  CUIntArray widths;
  std::vector<CSpreadHeaderDef> defs(2);
  defs[0].titleId = CSpreadQuoteGridWnd::kOrderTitle;
  for (int i = 0; i < 2; ++i) {
    titles.Add("t");
    widths.Add(80);
  }
  grid.SetColumnDefs(defs);
  grid.SetColumns(titles, widths, widths);
  std::vector<CSpreadRow> rows(7);
  for (int i = 0; i < 7; ++i) {
    rows[static_cast<size_t>(i)].index = i;
    rows[static_cast<size_t>(i)].texts = {"A.TF", "B.TF", "100", "200"};
    rows[static_cast<size_t>(i)].cells.resize(2);
  }
  grid.SetRows(rows);
  grid.SetTopRow(5);
  grid.RecalcLayout();
  EXPECT_EQ(5, grid.DataRow(0));
  EXPECT_EQ(6, grid.DataRow(1));
  EXPECT_EQ(-1, grid.DataRow(2));
  RECT cell;
  ASSERT_TRUE(grid.GetCellRect(0, 0, &cell));
  EXPECT_EQ(5, grid.OrderRowAt(CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2)));
  ASSERT_TRUE(grid.GetCellRect(0, 1, &cell));
  EXPECT_EQ(-1, grid.OrderRowAt(CPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2)));
  CSpreadCell changed;
  changed.text = "1.25";
  changed.highlight = 1;
  grid.SetCellText(5, 1, changed);
  grid.SetCellText(7, 1, changed);
  grid.SetCellText(5, 2, changed);
  EXPECT_TRUE(grid.GetRows()[5].cells[1] == changed);
  CSpreadRow other = rows[0];
  other.texts[0] = "a.tf";
  EXPECT_TRUE(other == rows[0]) << "symbol ids compare without case";
  other.index = 9;
  grid.SetRow(7, other);
  EXPECT_EQ(6, grid.GetRows()[6].index);
  grid.SetRow(6, other);
  EXPECT_EQ(9, grid.GetRows()[6].index);
  EXPECT_EQ(1, grid.GetColumnData(0));
  EXPECT_EQ(0, grid.GetColumnData(2));
  grid.DestroyWindow();
}

}  // namespace

namespace {

// Opened before any price is known the chain shows its first rows and centres on the money when
// the underlying's first price comes, unless the user has moved the rows in the meantime: a
// scroll-bar step, a wheel turn or a key keeps them where they were put. Cycling pages are not
// centred at all.
TEST_F(OptionPaneTest, AScrollBeforeTheFirstPriceIsNotUndoneByTheCentring) {
  enum How { kNone, kBar, kWheel, kKey, kCycling };
  int centred = -1;  // where the price puts the rows nobody moved
  for (How how : {kNone, kBar, kWheel, kKey, kCycling}) {
    TestPane* pane = Open(260, [how](COptionModeData& md) { md.SetCycleMode(how == kCycling ? 1 : 0); }, false);
    const int n = pane->RowCount(), v = pane->VisibleRows();
    ASSERT_GT(v, 0);
    ASSERT_GT(n, v);
    ASSERT_EQ(pane->TopRow(), 0) << how;
    CWnd* bar = pane->GetDlgItem(COptionPaneWnd::kIdScrollBar);
    ASSERT_NE(bar, nullptr);
    int scrolled = 0;
    switch (how) {
      case kNone:
      case kCycling: break;
      case kBar:
        pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(bar->m_hWnd));
        scrolled = 1;
        break;
      case kWheel:
        pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(100, 100));
        scrolled = std::min(v, n - v);
        break;
      case kKey:
        pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
        scrolled = 1;
        break;
    }
    ASSERT_EQ(pane->TopRow(), scrolled) << how;
    // The underlying's first price arrives.
    pane->noPrice = false;
    char id[32] = {};
    std::strncpy(id, pane->Underlying().c_str(), sizeof id - 1);
    pane->SendMessage(WM_HALP_DATANOTIFY, 3, reinterpret_cast<LPARAM>(id));
    if (how == kNone) {
      centred = pane->TopRow();
      const int atm = AtTheMoneyRow();
      EXPECT_GE(atm, centred);
      EXPECT_LT(atm, centred + v);
      ASSERT_NE(centred, 0) << "the centring must move the rows for the other cases to show anything";
    } else {
      ASSERT_NE(centred, scrolled) << how;
      EXPECT_EQ(pane->TopRow(), scrolled) << how;
    }
    pane->DestroyWindow();
    Pump();
    pane_ = nullptr;
  }
}

// A contract's quote repaints its row in its side's grid, not the chain.
// The grids paint every quote cell from their side's cache. In grid mode a strike's months are
// the columns, so every one of them has its contracts subscribed and an entry, however few field
// rows fit and wherever they are scrolled; the entries' figures are the pane's own, also after
// the underlying moved.
TEST_F(OptionPaneTest, TheGridsCachesHoldEveryContractTheyShowWithThePanesFigures) {
  TestPane* pane = Open(140, [](COptionModeData& s) {
    s.SetType(2);
    s.SetFieldType(2);
    CUIntArray ids;
    for (UINT id : {48u, 137u, 114u, 151u}) ids.Add(id);
    s.SetTitleID(ids);
  });
  ASSERT_TRUE(pane->IsGridMode());
  ASSERT_LT(pane->VisibleRows(), pane->RowCount()) << "fewer field rows than months";
  ASSERT_TRUE(pane->CallCache() && pane->PutCache());
  auto expectFigures = [&](const char* when) {
    SCOPED_TRACE(when);
    const std::set<std::string> subscribed = Subscribed();
    const OptionMonth& group = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())];
    for (int r = 0; r < pane->RowCount(); ++r)
      for (bool call : {true, false}) {
        const std::string& id = call ? group.rows[static_cast<size_t>(r)].callId : group.rows[static_cast<size_t>(r)].putId;
        if (id.empty()) continue;
        SCOPED_TRACE(id);
        EXPECT_EQ(subscribed.count(id), 1u);
        const CDerivedQuoteCache* cache = call ? pane->CallCache() : pane->PutCache();
        ASSERT_NE(cache->FindEntry(r), nullptr);
        for (UINT f : {137u, 114u, 151u}) {
          CString text;
          cache->GetCellText(r, static_cast<int>(f), &text);
          EXPECT_STREQ(text.GetString(), pane->CellText(r, call, f).GetString()) << "field " << f;
        }
      }
  };
  expectFigures("opened");
  CStockKey* under = pane->GetUnderlyingKey();
  ASSERT_NE(under, nullptr);
  const long price = under->GetField(SF_PRICE);
  for (int i = 0; i < 60 && under->GetField(SF_PRICE) == price; ++i) {
    clock_.Advance(10000);
    market_->Pump();
    Pump();
  }
  ASSERT_NE(under->GetField(SF_PRICE), price) << "the underlying never moved";
  expectFigures("the underlying moved");
  // The rows scroll over the fields, down to the last one, and the contracts stay as they are.
  const int fields = static_cast<int>(pane->Columns().size());
  ASSERT_LT(pane->VisibleRows(), fields);
  pane->ScrollByUser(fields);
  EXPECT_EQ(pane->GetScrollPosition(), fields - pane->VisibleRows());
  int chainRow = -1;
  UINT field = 0;
  ASSERT_TRUE(pane->PutGrid().MapCell(pane->VisibleRows() - 1, 1, &chainRow, &field));
  EXPECT_EQ(chainRow, 1);
  EXPECT_EQ(field, pane->Columns().back());
  expectFigures("the fields scrolled");
}

TEST_F(OptionPaneTest, AContractsQuoteRepaintsItsRowAlone) {
  TestPane* pane = Open(500);
  ASSERT_GT(pane->VisibleRows(), 2);
  const OptionChainRow& row = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())].rows[static_cast<size_t>(pane->TopRow() + 2)];
  for (COptionGridWnd* g : {&pane->CallGrid(), &pane->PutGrid()}) g->ValidateRect(nullptr);
  pane->ValidateRect(nullptr);
  char id[32] = {};
  std::strncpy(id, row.callId.c_str(), sizeof id - 1);
  // One cell of the row is marked changed in its cache, the others not.
  CDerivedQuoteCache* cache = pane->GridCache(true);
  ASSERT_NE(cache, nullptr);
  int chainRow = -1;
  UINT field = 0;
  ASSERT_TRUE(pane->CallGrid().MapCell(2, pane->CallGrid().GetFirstColumn(), &chainRow, &field));
  CDerivedQuoteEntry* entry = cache->FindEntry(chainRow);
  ASSERT_NE(entry, nullptr);
  int marked = 0;
  for (int i = 0; i < entry->GetItemCount(); ++i) {
    const bool mark = entry->GetItem(i)->GetFieldId() == static_cast<int>(field);
    entry->GetItem(i)->SetHighlight(mark ? 1 : 0);
    marked += mark;
  }
  ASSERT_EQ(marked, 1);
  const int before = pane->ChangedCellRepaints();
  pane->SendMessage(WM_HALP_DATANOTIFY, 3, reinterpret_cast<LPARAM>(id));
  // That cell alone is painted, at once; nothing waits to be painted.
  EXPECT_EQ(pane->ChangedCellRepaints() - before, 1);
  RECT dirty;
  EXPECT_FALSE(pane->CallGrid().GetUpdateRect(&dirty));
  EXPECT_FALSE(pane->PutGrid().GetUpdateRect(&dirty)) << "the put side did not change";
  EXPECT_FALSE(pane->GetUpdateRect(&dirty)) << "nor the strikes";
}

}  // namespace

namespace {

// The detail windows below the bar: the call quote, the contract and the put quote in thirds;
// with one side, that side's quote in two thirds and then the contract.
TEST_F(OptionPaneTest, TheDetailWindowsShareTheStripBySide) {
  const struct {
    UINT command;
    bool call, put;
  } cases[] = {{COptionPaneWnd::kCmdShowBoth, true, true},
               {COptionPaneWnd::kCmdShowCalls, true, false},
               {COptionPaneWnd::kCmdShowPuts, false, true}};
  TestPane* pane = Open(600, [](COptionModeData& s) { s.SetShowQuote(1); });
  CRect client;
  pane->GetClientRect(&client);
  auto rectOf = [&](CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    pane->ScreenToClient(&r);
    return r;
  };
  for (const auto& c : cases) {
    pane->SendMessage(WM_COMMAND, c.command, 0);
    ASSERT_EQ(pane->CallQuoteWnd() != nullptr, c.call) << c.command;
    ASSERT_EQ(pane->PutQuoteWnd() != nullptr, c.put) << c.command;
    ASSERT_NE(pane->ContractWnd(), nullptr);
    const CRect contract = rectOf(pane->ContractWnd());
    if (c.call && c.put) {
      const CRect call = rectOf(pane->CallQuoteWnd()), put = rectOf(pane->PutQuoteWnd());
      EXPECT_EQ(call.left, client.left);
      EXPECT_EQ(call.Width(), client.Width() / 3);
      EXPECT_EQ(contract.left, call.right + 2);
      EXPECT_EQ(put.left, contract.right + 2);
      EXPECT_EQ(put.right, client.right);
    } else {
      const CRect side = rectOf(c.call ? static_cast<CWnd*>(pane->CallQuoteWnd()) : pane->PutQuoteWnd());
      EXPECT_EQ(side.left, client.left) << c.command;
      EXPECT_EQ(side.Width(), 2 * client.Width() / 3) << c.command;
      EXPECT_EQ(contract.left, side.right + 2) << c.command;
      EXPECT_EQ(contract.right, client.right) << c.command;
    }
  }
}

}  // namespace

namespace {

// Left and Right scroll the columns while not all of them show; Scroll Lock turns the page
// cycling on and off.
TEST_F(OptionPaneTest, TheArrowKeysScrollColumnsAndScrollLockTurnsTheCycling) {
  TestPane* pane = Open(500, [](COptionModeData& s) {
    CUIntArray many;
    for (UINT id : {49u, 50u, 48u, 78u, 51u, 52u, 79u, 6u, 42u, 43u, 44u, 45u}) many.Add(id);
    s.SetTitleID(many);
  });
  COptionGridWnd& call = pane->CallGrid();
  int whole = 0;
  auto lastWhole = [&] {
    const int l = call.GetLastVisibleColumn(whole);
    return whole ? l : l - 1;
  };
  const int last = lastWhole();
  const int month = pane->MonthIndex();
  pane->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_GT(lastWhole(), last);
  EXPECT_EQ(pane->MonthIndex(), month);
  for (int i = 0; i < 20; ++i) pane->SendMessage(WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(call.GetFirstVisibleColumn(whole), 0);
  EXPECT_TRUE(whole);
  const int cycle = pane->settings.GetCycleMode();
  pane->SendMessage(WM_KEYDOWN, VK_SCROLL, 0);
  EXPECT_EQ(pane->settings.GetCycleMode(), cycle ? 0 : 1);
  pane->SendMessage(WM_KEYDOWN, VK_SCROLL, 0);
  EXPECT_EQ(pane->settings.GetCycleMode(), cycle);
  EXPECT_EQ(pane->marked, 2) << "the cycling is a stored setting";
  // Every row in view: the setting still turns (there are no pages to cycle through yet), and
  // the row keys move nothing.
  pane->marked = -1;
  pane->MoveWindow(0, 0, 1200, 200 + 60 * pane->RowCount(), TRUE);
  Pump();
  ASSERT_LE(pane->RowCount(), pane->VisibleRows());
  pane->SendMessage(WM_KEYDOWN, VK_SCROLL, 0);
  EXPECT_EQ(pane->settings.GetCycleMode(), cycle ? 0 : 1);
  EXPECT_EQ(pane->marked, 2);
  const int top = pane->TopRow();
  for (UINT key : {VK_DOWN, VK_NEXT}) {
    pane->SendMessage(WM_KEYDOWN, key, 0);
    EXPECT_EQ(top, pane->TopRow()) << key;
  }
}

}  // namespace

namespace {

// The column arrows take their cell of bitmap 90 by direction and colour style.
TEST(OptionArrowButton, TheCellFollowsTheDirectionAndTheStyle) {
  const struct {
    UINT id;
    int style, column;
  } cases[] = {{1102, 2, 5}, {1103, 2, 5}, {1104, 2, 4}, {1105, 2, 4}, {1102, 0, 1}, {1105, 1, 2}, {1103, 4, 3}};
  for (const auto& c : cases) EXPECT_EQ(COptionArrowButton::CellColumn(c.id, c.style), c.column) << c.id << " " << c.style;
}

}  // namespace

namespace {

// Figures that mean nothing at 0 sort as no value, and field 80 counts only for a contract of
// its own kind that has traded.
TEST(OptionPaneSort, FiguresWithoutMeaningSortAsNoValue) {
  struct Case { UINT column; long value; int type, sub; long traded; bool none; } cases[] = {
      {148, 0, 9, 1, 10, true},   {148, 5, 9, 1, 10, false}, {7, 0, 9, 1, 10, true},    {77, 0, 9, 2, 10, true},
      {47, 0, 9, 1, 10, false},   {80, 7, 15, 2, 10, true},  {80, 7, 15, 1, 10, false}, {80, 7, 18, 1, 10, true},
      {80, 7, 9, 2, 0, true},     {80, 7, 9, 2, 1, false},   {80, 0, 9, 1, 3, false},
      {48, static_cast<long>(static_cast<int>(0x80000000u)), 9, 1, 10, true}};
  for (const Case& c : cases) {
    const double v = COptionPaneWnd::FieldSortValue(c.column, c.value, c.type, c.sub, c.traded);
    EXPECT_EQ(std::isnan(v), c.none) << c.column << " " << c.value << " type " << c.type << "/" << c.sub << " traded " << c.traded;
    if (!c.none) {
      EXPECT_EQ(v, static_cast<double>(c.value)) << c.column;
    }
  }
}

}  // namespace
