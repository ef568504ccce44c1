// The option chain pane on the headless display over a real stock manager and the simulated
// market's TXO chain: the pane-mode table, the month and rows it opens on, the subscription of
// the rows in view only, scrolling and month changes by key and by click, the stored month and
// first row, and the cells of the parity columns.
#include "miratholm/panes/option/OptionPaneTestSupport.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include <limits>

namespace {

TEST_F(OptionPaneTest, ModeSixOpensTheNearMonthAroundTheMoneyAndSubscribesOnlyTheRowsInView) {
  RegisterOptionPaneMode();
  EXPECT_EQ(GetPaneWndClass(6), RUNTIME_CLASS(COptionPaneWnd));
  EXPECT_EQ(GetModeDataClass(6), RUNTIME_CLASS(COptionModeData));
  // Cycling pages are never centred: the chain opens around the money with cycling off.
  TestPane* pane = Open(260, [](COptionModeData& md) { md.SetCycleMode(0); });
  ASSERT_EQ(pane->Chain().Months().size(), 2u);
  EXPECT_EQ(pane->Underlying(), "TSE.TW");
  EXPECT_EQ(pane->MonthIndex(), 0);
  const int v = pane->VisibleRows();
  ASSERT_GT(v, 2);
  ASSERT_GT(pane->RowCount(), v);
  // The row nearest the month's futures price is in view.
  CStockKey* futures = nullptr;
  ASSERT_TRUE(mgr_->CreateStockKey(pane->Chain().Months()[0].futuresId.c_str(), &futures, 0));
  futures->UpdateQuote();
  const double price = futures->GetField(SF_REFERENCE) / std::pow(10.0, futures->GetDecimalPt());
  delete futures;
  const int atm = pane->Chain().AtTheMoneyRow(0, price);
  EXPECT_GE(atm, pane->TopRow());
  EXPECT_LT(atm, pane->TopRow() + v);
  EXPECT_EQ(Subscribed(), RowIds(pane->TopRow(), v));
  // Not every row fits: the scroll bar shows and scrolls.
  EXPECT_TRUE(pane->IsScrollBarShown());
  CWnd* bar = pane->GetDlgItem(COptionPaneWnd::kIdScrollBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsWindowVisible());
  const int before = pane->TopRow();
  pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(bar->m_hWnd));
  EXPECT_EQ(pane->TopRow(), std::min(before + 1, pane->RowCount() - v));
  pane->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 2), reinterpret_cast<LPARAM>(bar->m_hWnd));
  EXPECT_EQ(pane->TopRow(), 2);
  EXPECT_EQ(Subscribed(), RowIds(2, v));
  // The settings and the option table name the underlying and its months.
  CString symbol;
  pane->settings.GetSymbolID(&symbol);
  EXPECT_EQ(std::string(symbol.GetString()), "TSE.TW");
  CStringArray months;
  COptionTable::Get().GetOptionMonths("TXO", months);
  ASSERT_EQ(months.GetSize(), 2);
  EXPECT_EQ(std::string(months[0].GetString()), pane->Chain().Months()[0].label);

  // Keys scroll (kept inside the rows) and move between months; the subscription follows.
  pane->SendMessage(WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(pane->TopRow(), 0);
  EXPECT_EQ(Subscribed(), RowIds(0, v));
  pane->SendMessage(WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(pane->TopRow(), 0);
  pane->SendMessage(WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(pane->TopRow(), pane->RowCount() - v);
  pane->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(pane->TopRow(), pane->RowCount() - v);
  EXPECT_EQ(Subscribed(), RowIds(pane->RowCount() - v, v));
  // The wheel moves a page per whole notches and nothing for a part of one.
  pane->SendMessage(WM_KEYDOWN, VK_HOME, 0);
  const struct {
    short delta;
    int top;
  } wheel[] = {{-240, v}, {60, v}, {0, v}, {120, 0}, {-120, v}, {-121, v}};
  for (const auto& w : wheel) {
    pane->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(w.delta)), MAKELPARAM(100, 100));
    EXPECT_EQ(pane->TopRow(), std::min(w.top, pane->RowCount() - v)) << w.delta;
  }
  // Page Down and the bar's page step move by the rows in view, as the wheel.
  pane->SendMessage(WM_KEYDOWN, VK_HOME, 0);
  pane->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(pane->TopRow(), std::min(v, pane->RowCount() - v));
  // Only the scroll bar's own messages scroll.
  pane->SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(pane->TopRow(), std::min(v, pane->RowCount() - v));
  pane->SendMessage(WM_VSCROLL, SB_PAGEUP, reinterpret_cast<LPARAM>(bar->m_hWnd));
  EXPECT_EQ(pane->TopRow(), 0);
  pane->SendMessage(WM_KEYDOWN, VK_END, 0);
  pane->SelectMonth(-1);  // before the first month: the first
  EXPECT_EQ(pane->MonthIndex(), 0);
  pane->SelectMonth(1);
  EXPECT_EQ(pane->MonthIndex(), 1);
  EXPECT_EQ(Subscribed(), RowIds(pane->TopRow(), v));
  pane->SelectMonth(2);  // past the last month: the last
  EXPECT_EQ(pane->MonthIndex(), 1);
  const std::string label = pane->Chain().Months()[1].label;
  EXPECT_EQ(std::string(pane->settings.GetActiveItem().GetString()), "1," + label);
  EXPECT_EQ(std::string(pane->settings.GetScrollPosInfo().GetString()),
            "1," + label + "," + std::to_string(pane->TopRow()));
  // A click on a month's tab picks it; a click elsewhere changes nothing.
  CPaintDC dc(pane);
  pane->Draw(&dc);
  pane->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 250));
  EXPECT_EQ(pane->MonthIndex(), 1);

  // Calls only, puts only and both again: the subscription holds the shown side's contracts.
  const struct {
    UINT command;
    int type;
    bool calls, puts;
  } modes[] = {{COptionPaneWnd::kCmdShowCalls, 2, true, false},
               {COptionPaneWnd::kCmdShowPuts, 3, false, true},
               {COptionPaneWnd::kCmdShowBoth, 1, true, true}};
  for (const auto& m : modes) {
    pane->SendMessage(WM_COMMAND, m.command, 0);
    EXPECT_EQ(pane->ShowType(), m.type);
    EXPECT_EQ(pane->settings.GetShowType(), m.type);
    std::set<std::string> want;
    const OptionMonth& month = pane->Chain().Months()[1];
    for (int r = pane->TopRow(); r < pane->TopRow() + v; ++r) {
      if (m.calls) want.insert(month.rows[static_cast<size_t>(r)].callId);
      if (m.puts) want.insert(month.rows[static_cast<size_t>(r)].putId);
    }
    EXPECT_EQ(Subscribed(), want) << m.type;
    pane->Draw(&dc);
  }
}

TEST_F(OptionPaneTest, TheUnderlyingsQuotesPaintTheCellsOfField272AtOnce) {
  TestPane* pane = Open(400, [](COptionModeData& s) {
    CUIntArray ids;
    ids.Copy(s.GetTitleID());
    ids.Add(COptionPaneWnd::kUnderlyingField);
    s.SetTitleID(ids);
  });
  const int rows = std::min(pane->VisibleRows(), pane->RowCount() - pane->TopRow());
  ASSERT_GT(rows, 0);
  // Both grids, every row in view.
  EXPECT_EQ(pane->RefreshUnderlyingColumn(), 2 * rows);
  for (int i = 0; i < 30 && pane->UnderlyingCellRepaints() == 0; ++i) {
    clock_.Advance(10000);
    market_->Pump();
    Pump();
  }
  EXPECT_GT(pane->UnderlyingCellRepaints(), 0);
  EXPECT_EQ(pane->UnderlyingCellRepaints() % (2 * rows), 0) << "whole columns at a time";
  // A cell outside the rows in view or the columns paints nothing.
  EXPECT_FALSE(pane->CallGrid().RefreshCell(-1, 0));
  EXPECT_FALSE(pane->CallGrid().RefreshCell(0, 99));
}

TEST_F(OptionPaneTest, WithoutAColumnOfField272TheUnderlyingPaintsNoSingleCells) {
  TestPane* pane = Open(400);
  EXPECT_EQ(pane->RefreshUnderlyingColumn(), 0);
  for (int i = 0; i < 10; ++i) {
    clock_.Advance(10000);
    market_->Pump();
    Pump();
  }
  EXPECT_EQ(pane->UnderlyingCellRepaints(), 0);
}

TEST_F(OptionPaneTest, TheMarketsChangesRepaintThePaneAndHiddenItWaits) {
  TestPane* pane = Open(400);
  const int before = pane->NotifiedRepaints();
  for (int i = 0; i < 30 && pane->NotifiedRepaints() == before; ++i) {
    clock_.Advance(10000);
    market_->Pump();
    Pump();
  }
  EXPECT_GT(pane->NotifiedRepaints(), before);
  pane->ShowWindow(SW_HIDE);
  const int hidden = pane->NotifiedRepaints();
  for (int i = 0; i < 6; ++i) {
    clock_.Advance(10000);
    market_->Pump();
    Pump();
  }
  EXPECT_EQ(pane->NotifiedRepaints(), hidden);
  EXPECT_TRUE(pane->NeedsRefresh());
  pane->ShowWindow(SW_SHOW);
  pane->OnShowPane(TRUE);
  EXPECT_FALSE(pane->NeedsRefresh());
}

TEST_F(OptionPaneTest, TheStoredMonthAndFirstRowComeBackAndBadOnesAreLeft) {
  const struct {
    const char *item, *scroll;
    int month, top;  // top -1: centred
  } cases[] = {
      {"1,%s", "%s,2", 1, 2},
      {"1,209912", "209912,3", 0, -1},  // a month the chain does not have
      {"garbage", ",", 0, -1},
      {"1,%s", "%s,-7", 1, -1},         // a negative first row: centred
      {"1,%s", "%s,9999", 1, 9999},     // kept inside the rows
  };
  std::string next;
  {
    const OptionChain chain = OptionChain::Build(LoadOptionContracts("TSE.TW"));
    ASSERT_EQ(chain.Months().size(), 2u);
    next = chain.Months()[1].label;
  }
  for (const auto& c : cases) {
    char item[64], scroll[64];
    std::snprintf(item, sizeof item, c.item, next.c_str());
    std::snprintf(scroll, sizeof scroll, c.scroll, next.c_str());
    TestPane* pane = Open(260, [&](COptionModeData& s) {
      s.SetActiveItem(item);
      s.SetScrollPosInfo(scroll);
    });
    EXPECT_EQ(pane->MonthIndex(), c.month) << item;
    if (c.top == 9999) {
      EXPECT_EQ(pane->TopRow(), pane->RowCount() - pane->VisibleRows()) << scroll;
    } else if (c.top >= 0) {
      EXPECT_EQ(pane->TopRow(), c.top) << scroll;
    }
    pane->DestroyWindow();
    pane_ = nullptr;
    Pump();
  }
}

TEST_F(OptionPaneTest, AnUnknownUnderlyingShowsAnEmptyChainAndCellsWithoutValues) {
  TestPane* pane = Open(300, [](COptionModeData& s) { s.SetSymbolID("NOSUCH.TW", TRUE, FALSE); });
  // The settings take only a symbol of the option table: the pane starts from the TAIEX chain.
  EXPECT_EQ(pane->Underlying(), "TSE.TW");
  pane->DestroyWindow();
  pane_ = nullptr;
  Pump();
  COptionTable::Get().SetRows({{"TF", "ZZO", "209901", "ZZO", "NOSUCH.TW"}});
  pane = Open(300, [](COptionModeData& s) { s.SetSymbolID("NOSUCH.TW", TRUE, FALSE); });
  EXPECT_EQ(pane->Underlying(), "NOSUCH.TW");
  EXPECT_TRUE(pane->Chain().Months().empty());
  EXPECT_EQ(pane->RowCount(), 0);
  EXPECT_TRUE(pane->SubscribedIds().empty());
  EXPECT_EQ(std::string(pane->CellText(0, true, SF_PRICE).GetString()), "--");
  EXPECT_EQ(std::string(pane->CellText(0, false, COptionPaneWnd::kArbFirst + 1).GetString()), "--");
  pane->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  pane->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(pane->TopRow(), 0);
  CPaintDC dc(pane);
  pane->Draw(&dc);
}

TEST_F(OptionPaneTest, TheParityColumnsFollowTheRowsQuotes) {
  TestPane* pane = Open(400, [](COptionModeData& s) { s.SetShowArbitrage(1); });
  const int row = pane->TopRow() + pane->VisibleRows() / 2;
  const ParityFigures f = pane->RowParity(row);
  ASSERT_TRUE(std::isfinite(f.syntheticLong)) << row;
  const double strike = pane->Chain().Months()[0].rows[static_cast<size_t>(row)].strike;
  // The simulated market keeps parity: a bought synthetic costs about what the futures bring.
  ASSERT_TRUE(std::isfinite(f.sellFutures));
  EXPECT_LT(std::fabs(f.sellFutures), strike * 0.01);
  EXPECT_GT(f.syntheticShort, f.syntheticLong - strike * 0.01);
  const CString text = pane->CellText(row, false, COptionPaneWnd::kArbFirst);
  EXPECT_NEAR(std::atof(text.GetString()), f.syntheticLong, 0.051);
  EXPECT_EQ(std::string(pane->CellText(-1, false, COptionPaneWnd::kArbFirst).GetString()), "--");
}

// A call at the at-the-money strike (the strike nearest the spot's last price in whole points)
// whose quote state is '4' or '5' blanks the parity columns of every row; any other state, or the
// state on another strike's call, leaves them.
TEST_F(OptionPaneTest, AFlaggedAtTheMoneyCallBlanksTheParityColumns) {
  // Opened around the money (cycling pages are not centred).
  TestPane* pane = Open(400, [](COptionModeData& s) {
    s.SetShowArbitrage(1);
    s.SetCycleMode(0);
  });
  const auto& rows = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())].rows;
  ASSERT_FALSE(rows.empty());
  CStockKey spot;
  ASSERT_TRUE(spot.Setup(pane->Underlying().c_str(), 0, nullptr, "", 0, false));
  spot.UpdateQuote();
  const double s = static_cast<double>(spot.GetField(SF_PRICE)) / std::pow(10.0, spot.GetDecimalPt());
  size_t atm = 0;
  for (size_t i = 1; i < rows.size(); ++i)
    if (static_cast<long long>(std::fabs(s - rows[i].strike)) < static_cast<long long>(std::fabs(s - rows[atm].strike))) atm = i;
  ASSERT_FALSE(rows[atm].callId.empty());
  const size_t other = atm > 0 ? atm - 1 : atm + 1;
  ASSERT_LT(other, rows.size());
  const int view = pane->TopRow() + pane->VisibleRows() / 2;
  auto blank = [&] {
    for (int r = pane->TopRow(); r < pane->TopRow() + pane->VisibleRows() && r < pane->RowCount(); ++r) {
      const ParityFigures f = pane->RowParity(r);
      if (std::isfinite(f.syntheticLong) || std::isfinite(f.syntheticShort) || std::isfinite(f.sellFutures) ||
          std::isfinite(f.buyFutures))
        return false;
      for (UINT c = COptionPaneWnd::kArbFirst; c <= COptionPaneWnd::kArbLast; ++c)
        if (std::string(pane->CellText(r, false, c).GetString()) != "--") return false;
    }
    return true;
  };
  EXPECT_TRUE(std::isfinite(pane->RowParity(view).syntheticLong));
  for (long state : {48L, 50L, 51L, 54L, 10L}) {
    pane->states = {{rows[atm].callId, state}};
    EXPECT_FALSE(pane->IsAtTheMoneyFlagged()) << state;
    EXPECT_TRUE(std::isfinite(pane->RowParity(view).syntheticLong)) << state;
  }
  for (long state : {52L, 53L}) {
    pane->states = {{rows[atm].callId, state}};
    EXPECT_TRUE(pane->IsAtTheMoneyFlagged()) << state;
    EXPECT_TRUE(blank()) << state;
    pane->states = {{rows[other].callId, state}, {rows[atm].putId, state}};
    EXPECT_FALSE(pane->IsAtTheMoneyFlagged()) << state;
    EXPECT_TRUE(std::isfinite(pane->RowParity(view).syntheticLong)) << state;
  }
}

// With the market's delayed close on, the closing call of the at-the-money call outlasts the
// night session's close in its own state ('4'): the pane shows the label at the strip's left and
// blanks the parity columns until the close comes, then lays the strip out without it.
class OptionDelayedCloseTest : public OptionPaneTest {
 protected:
  OptionDelayedCloseTest() {
    closeDelaySeconds_ = 300;
    clock_.Set(SimMsFromDate(20260601, 28 * 3600 + 58 * 60));
  }
  // The market and the pane's notifications up to that second of the trading day.
  void PlayTo(int secondOfDay) {
    while (clock_.NowMs() < SimMsFromDate(20260601, secondOfDay)) {
      clock_.Advance(10000);
      market_->Pump();
      Pump();
    }
  }
};

TEST_F(OptionDelayedCloseTest, TheAtTheMoneyLabelShowsWhileTheCloseIsDelayed) {
  TestPane* pane = Open(400, [](COptionModeData& s) {
    s.SetShowArbitrage(1);
    s.SetCycleMode(0);
  });
  ASSERT_GT(pane->RowCount(), 0);
  const int view = pane->TopRow() + pane->VisibleRows() / 2;
  const struct {
    int second;
    bool flagged;
  } kSteps[] = {{28 * 3600 + 59 * 60, false}, {29 * 3600 + 60, true}, {29 * 3600 + 4 * 60, true}, {29 * 3600 + 6 * 60, false}};
  for (const auto& s : kSteps) {
    PlayTo(s.second);
    SCOPED_TRACE(testing::Message() << "second " << s.second);
    ASSERT_TRUE(pane->states.empty()) << "the market's own state decides";
    EXPECT_EQ(pane->IsAtTheMoneyFlagged(), s.flagged);
    const RECT& label = pane->AtmLabelRect();
    EXPECT_EQ(label.right > label.left, s.flagged);
    if (s.flagged) {
      // As wide as the label's text in the bold larger text font it is drawn in.
      LOGFONT lf{};
      pane->settings.GetLargerFont(0)->GetFont()->GetLogFont(&lf);
      lf.lfWeight = FW_BOLD;
      CFont bold;
      bold.CreateFontIndirect(&lf);
      CString text;
      text.LoadString(43460);
      CClientDC dc(pane);
      CFont* old = dc.SelectObject(&bold);
      EXPECT_EQ(label.right - label.left, static_cast<int>(dc.GetTextExtent(text).cx));
      dc.SelectObject(old);
    }
    EXPECT_EQ(std::string(pane->CellText(view, false, COptionPaneWnd::kArbFirst).GetString()) == "--", s.flagged);
  }
}

TEST_F(OptionPaneTest, TheSpreadViewPairsStrikesByItsControlsAndHighlightsWhatMoved) {
  TestPane* pane = Open(400);
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowSpread, 0);
  ASSERT_EQ(pane->ShowType(), 4);
  EXPECT_EQ(pane->settings.GetShowType(), 4);
  const OptionMonth& month = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())];
  ASSERT_EQ(pane->SpreadRows().size(), BuildSpreadRows(month, true, 1).size());
  ASSERT_GT(pane->RowCount(), pane->VisibleRows());
  // Only the legs of the rows in view are held, and those rows have their figures.
  std::set<std::string> legs;
  for (int r = pane->TopRow(); r < pane->TopRow() + pane->VisibleRows(); ++r) {
    legs.insert(pane->SpreadRows()[static_cast<size_t>(r)].def.lowId);
    legs.insert(pane->SpreadRows()[static_cast<size_t>(r)].def.highId);
  }
  EXPECT_EQ(Subscribed(), legs);
  const COptionPaneWnd::SpreadRow& first = pane->SpreadRows()[static_cast<size_t>(pane->TopRow())];
  EXPECT_EQ(first.cells[kSpreadLongStrike].text, first.def.lowStrike);
  EXPECT_NE(first.cells[kSpreadOpen].text, "--");
  EXPECT_FALSE(first.cells[kSpreadOpen].highlight);  // a full computation marks nothing
  CPaintDC dc(pane);
  pane->Draw(&dc);

  // The header's month selector lists the months, shows the open one, and a choice there opens
  // that month's spreads.
  CWnd* months = pane->GetDlgItem(COptionPaneWnd::kIdSpreadMonth);
  ASSERT_TRUE(months);
  EXPECT_TRUE(months->IsWindowVisible());
  ASSERT_EQ(months->SendMessage(CB_GETCOUNT), static_cast<LRESULT>(pane->Chain().Months().size()));
  ASSERT_GT(months->SendMessage(CB_GETCOUNT), 1);
  EXPECT_EQ(months->SendMessage(CB_GETCURSEL), pane->MonthIndex());
  CRect header;
  months->GetWindowRect(&header);
  pane->ScreenToClient(&header);
  EXPECT_GT(header.left, 0);  // over the strike columns, not at the header's start
  const int before = pane->MonthIndex(), other = before == 0 ? 1 : 0;
  months->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(other));
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(COptionPaneWnd::kIdSpreadMonth, CBN_SELCHANGE), reinterpret_cast<LPARAM>(months->m_hWnd));
  EXPECT_EQ(pane->MonthIndex(), other);
  EXPECT_EQ(pane->SpreadRows().size(), BuildSpreadRows(pane->Chain().Months()[static_cast<size_t>(other)], true, 1).size());
  months->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(before));
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(COptionPaneWnd::kIdSpreadMonth, CBN_SELCHANGE), reinterpret_cast<LPARAM>(months->m_hWnd));
  ASSERT_EQ(pane->MonthIndex(), before);

  // The radio buttons choose puts and bear; the distance selector two strikes; both are kept.
  CWnd* put = pane->GetDlgItem(COptionPaneWnd::kIdSpreadPut);
  CWnd* bear = pane->GetDlgItem(COptionPaneWnd::kIdSpreadBear);
  ASSERT_TRUE(put && bear);
  EXPECT_TRUE(put->IsWindowVisible());
  put->SendMessage(BM_CLICK, 0, 0);
  EXPECT_EQ(pane->SpreadType(), 3);
  bear->SendMessage(BM_CLICK, 0, 0);
  EXPECT_EQ(pane->SpreadType(), 4);
  EXPECT_EQ(pane->settings.GetSpreadQuoteType(), 4);
  EXPECT_EQ(pane->SpreadRows()[0].def.lowId, month.rows[0].putId);
  CWnd* gap = pane->GetDlgItem(COptionPaneWnd::kIdSpreadGap);
  ASSERT_TRUE(gap);
  gap->SendMessage(CB_SETCURSEL, 1, 0);
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(COptionPaneWnd::kIdSpreadGap, CBN_SELCHANGE), reinterpret_cast<LPARAM>(gap->m_hWnd));
  EXPECT_EQ(pane->SpreadDistance(), 2);
  EXPECT_EQ(std::string(pane->settings.GetPriceGapInfo().GetString()), "2");
  ASSERT_EQ(pane->SpreadRows().size(), BuildSpreadRows(month, false, 2).size());
  EXPECT_EQ(pane->SpreadRows()[0].def.highId, month.rows[2].putId);

  // The market moves: a leg's change recomputes its rows with the changed cells marked, and the
  // marks end two seconds after the change (the once-a-second pass is driven by hand here).
  auto marked = [&] {
    long long latest = 0;
    for (const auto& row : pane->SpreadRows())
      for (const auto& cell : row.cells)
        if (cell.highlight) latest = std::max(latest, cell.changeTime);
    return latest;
  };
  for (int i = 0; i < 120 && !marked(); ++i) {
    clock_.Advance(10000);
    market_->Pump();
    Pump();
  }
  const long long changed = marked();
  ASSERT_GT(changed, 0) << "no leg's quote moved";
  pane->ExpireSpreadHighlights(changed);
  EXPECT_EQ(marked(), changed);
  pane->ExpireSpreadHighlights(changed + 1);
  EXPECT_EQ(marked(), 0);
  pane->Draw(&dc);

  // Back to the chain: the controls hide and the strike rows are counted again.
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowBoth, 0);
  EXPECT_FALSE(put->IsWindowVisible());
  EXPECT_TRUE(pane->SpreadRows().empty());
  EXPECT_EQ(pane->RowCount(), static_cast<int>(month.rows.size()));
}

TEST_F(OptionPaneTest, TheSpreadViewOpensFromItsStoredSettings) {
  TestPane* pane = Open(300, [](COptionModeData& s) {
    s.SetShowType(4);
    s.SetSpreadQuoteType(2);
    s.SetPriceGapInfo("3");
  });
  EXPECT_EQ(pane->ShowType(), 4);
  EXPECT_EQ(pane->SpreadType(), 2);
  EXPECT_EQ(pane->SpreadDistance(), 3);
  const OptionMonth& month = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())];
  ASSERT_FALSE(pane->SpreadRows().empty());
  EXPECT_EQ(pane->SpreadRows()[0].def.highId, month.rows[3].callId);
  // A bear call buys the higher strike.
  EXPECT_EQ(pane->SpreadRows()[0].cells[kSpreadLongStrike].text, pane->SpreadRows()[0].def.highStrike);
  auto* bull = static_cast<CButton*>(pane->GetDlgItem(COptionPaneWnd::kIdSpreadBull));
  ASSERT_TRUE(bull);
  EXPECT_EQ(bull->GetCheck(), BST_UNCHECKED);
}

TEST_F(OptionPaneTest, TheContractWindowShowsTheChosenRowsAnalytics) {
  TestPane* pane = Open(600, [](COptionModeData& s) { s.SetShowQuote(1); });
  COptCallPutContractWnd* contract = pane->ContractWnd();
  ASSERT_NE(contract, nullptr);
  EXPECT_TRUE(contract->IsWindowVisible());
  const OptionMonth& month = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())];
  // The month's first contracts until a row is chosen; then the at-the-money row's.
  EXPECT_EQ(pane->SelectedRow(), 0);
  EXPECT_EQ(std::string(contract->CallSymbol().GetString()), month.rows[0].callId);
  EXPECT_EQ(std::string(contract->PutSymbol().GetString()), month.rows[0].putId);
  const int atm = AtTheMoneyRow();
  ASSERT_GT(atm, 0);
  pane->SelectChainRow(atm);
  ASSERT_EQ(pane->SelectedRow(), atm);
  EXPECT_EQ(std::string(contract->CallSymbol().GetString()), month.rows[static_cast<size_t>(atm)].callId);
  EXPECT_EQ(std::string(contract->PutSymbol().GetString()), month.rows[static_cast<size_t>(atm)].putId);
  // The quote windows beside it follow the same contracts.
  auto quoteId = [](COptQuotePaneWnd* wnd) {
    CString id;
    if (wnd && wnd->GetStockKey()) wnd->GetStockKey()->GetID(id);
    return std::string(id.GetString());
  };
  ASSERT_NE(pane->CallQuoteWnd(), nullptr);
  ASSERT_NE(pane->PutQuoteWnd(), nullptr);
  EXPECT_EQ(quoteId(pane->CallQuoteWnd()), month.rows[static_cast<size_t>(atm)].callId);
  EXPECT_EQ(quoteId(pane->PutQuoteWnd()), month.rows[static_cast<size_t>(atm)].putId);
  // The page keeps the contracts shown.
  EXPECT_EQ(std::string(pane->settings.GetCallProdID().GetString()), month.rows[static_cast<size_t>(atm)].callId);
  EXPECT_EQ(std::string(pane->settings.GetPutProdID().GetString()), month.rows[static_cast<size_t>(atm)].putId);
  EXPECT_EQ(pane->CallQuoteWnd()->GetSlotKind(0), 2);  // the quote table alone
  {
    auto* q = dynamic_cast<CTickQuoteWnd*>(pane->CallQuoteWnd()->GetChild(2));
    ASSERT_NE(q, nullptr);
    // The chain's painting leaves the windows in its detail strip.
    EXPECT_TRUE(pane->GetStyle() & WS_CLIPCHILDREN);
    q->Invalidate(TRUE);
    q->UpdateWindow();
    Pump();
    EXPECT_GT(q->GetItems().size(), 10u);
  }
  // Near the money the model gives a volatility, a call's delta near a half and a put's near
  // minus a half; the last price's distance from the theoretical one is theirs.
  const double iv = std::atof(contract->ValueText(true, 0).GetString());
  EXPECT_GT(iv, 1);
  EXPECT_LT(iv, 200);
  const double callDelta = std::atof(contract->ValueText(true, 1).GetString());
  const double putDelta = std::atof(contract->ValueText(false, 1).GetString());
  EXPECT_GT(callDelta, 0.2);
  EXPECT_LT(callDelta, 0.8);
  EXPECT_LT(putDelta, -0.2);
  EXPECT_GT(putDelta, -0.8);
  EXPECT_LT(std::atof(contract->ValueText(true, 2).GetString()), 0);  // time decays the premium
  for (int row = 0; row < COptCallPutContractWnd::kRows; ++row) {
    EXPECT_FALSE(COptCallPutContractWnd::RowLabel(row).IsEmpty());
    EXPECT_NE(contract->ValueText(true, row), CString("")) << row;
  }
  if (contract->ValueText(true, 6) != "--") {
    CStockKey* key = nullptr;
    ASSERT_TRUE(mgr_->CreateStockKey(contract->CallSymbol(), &key, 0));
    key->UpdateQuote();
    CString last;
    key->GetFieldString(SF_PRICE, last);
    delete key;
    EXPECT_NEAR(std::atof(contract->ValueText(true, 7).GetString()),
                std::atof(last.GetString()) - std::atof(contract->ValueText(true, 6).GetString()), 0.011);
  }
  CPaintDC dc(pane);
  pane->Draw(&dc);
  contract->Draw(&dc);
  // The table: the labels between the call's and the put's values, which share the rest of the
  // width; shown alone, one side follows its labels.
  CRect client;
  contract->GetClientRect(&client);
  {
    const std::vector<CRect>& cols = contract->Painter().GetCellColumns();
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[0].left, client.left);
    EXPECT_EQ(cols[0].Width(), cols[2].Width());
    EXPECT_EQ(cols[1].left, cols[0].right);
    EXPECT_GT(cols[1].Width(), 0);
    EXPECT_NEAR(cols[2].right, client.right, 1);
    EXPECT_EQ(contract->Painter().GetCellCount(), 3 * COptCallPutContractWnd::kRows);
  }
  contract->SetShowType(2);
  contract->Draw(&dc);
  {
    const std::vector<CRect>& cols = contract->Painter().GetCellColumns();
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[1].left, cols[0].right);
    EXPECT_EQ(cols[1].right, client.right);
  }
  contract->SetShowType(1);

  // A click on another strike row hands its contracts over, once.
  const int other = atm == pane->TopRow() ? atm + 1 : pane->TopRow();
  CRect rc;
  pane->GetClientRect(&rc);
  const int computations = contract->CallComputations();
  for (int y = 0; y < rc.bottom && pane->SelectedRow() != other; y += 2)
    if (pane->SelectedRow() == atm) pane->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(rc.Width() / 2, y));
  ASSERT_EQ(pane->SelectedRow(), other);
  EXPECT_EQ(std::string(contract->CallSymbol().GetString()), month.rows[static_cast<size_t>(other)].callId);
  EXPECT_EQ(quoteId(pane->CallQuoteWnd()), month.rows[static_cast<size_t>(other)].callId);
  EXPECT_EQ(quoteId(pane->PutQuoteWnd()), month.rows[static_cast<size_t>(other)].putId);
  const int after = contract->CallComputations();
  EXPECT_GT(after, computations);
  CString same(month.rows[static_cast<size_t>(other)].callId.c_str());
  EXPECT_EQ(contract->SendMessage(COptCallPutContractWnd::kMsgSetCall, reinterpret_cast<WPARAM>(&same), 0), 0);
  EXPECT_EQ(contract->CallComputations(), after);

  // Calls only: the window shows the labels and the call; the spread view has no detail strip.
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowCalls, 0);
  ASSERT_NE(pane->ContractWnd(), nullptr);
  EXPECT_EQ(pane->ContractWnd()->ShowType(), 2);
  EXPECT_TRUE(pane->ContractWnd()->PutSymbol().IsEmpty());
  EXPECT_NE(pane->CallQuoteWnd(), nullptr);
  EXPECT_EQ(pane->PutQuoteWnd(), nullptr);
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowSpread, 0);
  EXPECT_EQ(pane->ContractWnd(), nullptr);
  EXPECT_EQ(pane->CallQuoteWnd(), nullptr);
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowBoth, 0);
  ASSERT_NE(pane->ContractWnd(), nullptr);
  pane->settings.SetShowQuote(0);
  pane->OnModeDataChanged(&pane->settings);
  EXPECT_EQ(pane->ContractWnd(), nullptr);
}

TEST_F(OptionPaneTest, DerivedColumnsShowTheModelsFiguresOfEachSide) {
  TestPane* pane = Open(400, [](COptionModeData& s) {
    CUIntArray titles;
    for (UINT id : {48u, 137u, 138u, 151u}) titles.Add(id);
    s.SetTitleID(titles);
  });
  const int atm = AtTheMoneyRow();
  ASSERT_GE(atm, 0);
  const double callDelta = std::atof(pane->CellText(atm, true, 138).GetString());
  const double putDelta = std::atof(pane->CellText(atm, false, 138).GetString());
  EXPECT_GT(callDelta, 0.2);
  EXPECT_LT(putDelta, -0.2);
  EXPECT_GT(std::atof(pane->CellText(atm, true, 137).GetString()), 1);
  // The lowest strike in view: the call is in the money, the put beside it has no value inside.
  ASSERT_LT(pane->TopRow(), atm);
  EXPECT_GT(std::atof(pane->CellText(pane->TopRow(), true, 151).GetString()), 0);
  EXPECT_EQ(std::string(pane->CellText(pane->TopRow(), false, 151).GetString()), "0.00");
  CPaintDC dc(pane);
  pane->Draw(&dc);
}

TEST_F(OptionPaneTest, ATitleClickSortsDescendingThenAscendingThenByStrike) {
  TestPane* pane = Open(900);
  ASSERT_GE(pane->VisibleRows(), pane->RowCount());  // every row in view: every row has its quotes
  auto strikes = [&] {
    std::vector<double> out;
    for (const OptionChainRow& r : pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())].rows) out.push_back(r.strike);
    return out;
  };
  const std::vector<double> natural = strikes();
  ASSERT_TRUE(std::is_sorted(natural.begin(), natural.end()));
  auto column = [&](bool call) {
    std::vector<double> v;
    for (int r = 0; r < pane->RowCount(); ++r) {
      const CString t = pane->CellText(r, call, SF_PRICE);
      v.push_back(t == "--" ? -1 : std::atof(t.GetString()));
    }
    return v;
  };
  // The call's last price: descending first (rows without a price last), then ascending.
  pane->SortByColumn(true, SF_PRICE);
  EXPECT_EQ(pane->SortState(), 2);
  std::vector<double> prices = column(true);
  EXPECT_TRUE(std::is_sorted(prices.rbegin(), prices.rend())) << "descending";
  EXPECT_EQ(pane->settings.GetSortColumn(), static_cast<int>(SF_PRICE));
  EXPECT_EQ(pane->settings.GetAscending(), 2);
  EXPECT_EQ(pane->settings.GetSortCall(), 1);
  // Calls and puts of a strike stay on one row.
  for (const OptionChainRow& r : pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())].rows)
    EXPECT_EQ(r.callId.substr(3, 5), r.putId.substr(3, 5));
  pane->SortByColumn(true, SF_PRICE);
  EXPECT_EQ(pane->SortState(), 1);
  prices = column(true);
  std::vector<double> valued;
  for (double p : prices)
    if (p >= 0) valued.push_back(p);
  EXPECT_TRUE(std::is_sorted(valued.begin(), valued.end())) << "ascending";
  pane->SortByColumn(true, SF_PRICE);
  EXPECT_EQ(pane->SortState(), 0);
  EXPECT_EQ(strikes(), natural);
  EXPECT_EQ(pane->settings.GetSortColumn(), -1);
  // Another column (the put's) starts descending again; a click on its title does the same.
  pane->SortByColumn(true, SF_PRICE);
  pane->SortByColumn(false, SF_PRICE);
  EXPECT_EQ(pane->SortState(), 2);
  prices = column(false);
  EXPECT_TRUE(std::is_sorted(prices.rbegin(), prices.rend()));
  // The spread view counts strikes upwards whatever the sort.
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowSpread, 0);
  EXPECT_EQ(strikes(), natural);
  CPaintDC dc(pane);
  pane->Draw(&dc);
}

TEST_F(OptionPaneTest, EveryRowInViewNeedsNoScrollBar) {
  TestPane* pane = Open(900);
  ASSERT_GE(pane->VisibleRows(), pane->RowCount());
  EXPECT_FALSE(pane->IsScrollBarShown());
  EXPECT_FALSE(pane->GetDlgItem(COptionPaneWnd::kIdScrollBar)->IsWindowVisible());
}

TEST_F(OptionPaneTest, StrikesRunDownwardsWhenTheSettingsSaySo) {
  TestPane* pane = Open(400, [](COptionModeData& s) { s.SetPriceSortType(2); });
  const std::vector<OptionChainRow>& rows = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())].rows;
  ASSERT_GT(rows.size(), 2u);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_GT(rows[i - 1].strike, rows[i].strike);
}

TEST_F(OptionPaneTest, AValueThatChangesIsMarkedForTwoSeconds) {
  TestPane* pane = Open(400);
  // The once-a-second pass is driven by hand here.
  const OptionMonth& month = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())];
  auto markedCell = [&]() -> std::pair<std::string, UINT> {
    for (int r = pane->TopRow(); r < pane->TopRow() + pane->VisibleRows() && r < pane->RowCount(); ++r)
      for (const std::string* id : {&month.rows[static_cast<size_t>(r)].callId, &month.rows[static_cast<size_t>(r)].putId})
        for (UINT f : pane->Columns())
          if (pane->IsCellMarked(*id, f)) return {*id, f};
    return {};
  };
  EXPECT_TRUE(markedCell().first.empty());  // the first values mark nothing
  for (int i = 0; i < 200 && markedCell().first.empty(); ++i) {
    clock_.Advance(5000);
    market_->Pump();
    Pump();
  }
  const auto [id, f] = markedCell();
  ASSERT_FALSE(id.empty()) << "no quote in view moved";
  const long long now = static_cast<long long>(time(nullptr));
  pane->ExpireChainMarks(now - 100);
  EXPECT_TRUE(pane->IsCellMarked(id, f));
  CPaintDC dc(pane);
  pane->Draw(&dc);
  pane->ExpireChainMarks(now + 2);
  EXPECT_FALSE(pane->IsCellMarked(id, f));
}

// A contract's quote goes into its row's entry of its side's cache. A kind-5 notice that lists
// the price (48) among its changed fields marks the price cell even at an unchanged value; a
// kind-5 notice without it, and kind 4, mark nothing unchanged. Only rows in view have entries.
TEST_F(OptionPaneTest, AContractsQuoteUpdatesItsRowsCacheEntry) {
  TestPane* pane = Open(400, [](COptionModeData& s) {
    CUIntArray ids;
    for (UINT id : {48u, 49u, 114u, 151u}) ids.Add(id);
    s.SetTitleID(ids);
  });
  ASSERT_TRUE(pane->CallCache() && pane->PutCache());
  const OptionMonth& month = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())];
  int row = -1;
  for (int r = pane->TopRow(); r < pane->TopRow() + pane->VisibleRows() && r < pane->RowCount(); ++r)
    if (!month.rows[static_cast<size_t>(r)].callId.empty() && !month.rows[static_cast<size_t>(r)].putId.empty()) {
      row = r;
      break;
    }
  ASSERT_GE(row, 0);
  ASSERT_LT(pane->VisibleRows(), pane->RowCount() - pane->TopRow());
  EXPECT_NE(pane->CallCache()->FindEntry(row), nullptr);
  EXPECT_EQ(pane->CallCache()->FindEntry(pane->TopRow() + pane->VisibleRows()), nullptr) << "a row out of view";
  const std::string call = month.rows[static_cast<size_t>(row)].callId, put = month.rows[static_cast<size_t>(row)].putId;
  auto notice = [](const std::string& id, std::initializer_list<int16_t> fields) {
    std::vector<char> rec(HALP_NOTIFY_SIZE, 0);
    std::memcpy(rec.data(), id.data(), std::min<size_t>(19, id.size()));
    int i = 0;
    for (int16_t f : fields) std::memcpy(rec.data() + 24 + 2 * i++, &f, sizeof f);
    return rec;
  };
  EXPECT_FALSE(pane->IsCellMarked(call, 48)) << "the first values mark nothing";
  const struct {
    WPARAM kind;
    bool onCall;
    std::initializer_list<int16_t> fields;
    bool callMarked, putMarked;
  } cases[] = {
      {5, true, {1, 3, 48}, true, false},
      {5, false, {48}, false, true},
      {5, true, {1, 3, 49}, false, false},
      {4, true, {48}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << (c.onCall ? " call" : " put"));
    std::vector<char> rec = notice(c.onCall ? call : put, c.fields);
    EXPECT_EQ(COptionPaneWnd::IsFieldInChangeList(c.kind, rec.data(), 48), c.kind == 5 && c.callMarked + c.putMarked);
    pane->SendMessage(WM_HALP_DATANOTIFY, c.kind, reinterpret_cast<LPARAM>(rec.data()));
    EXPECT_EQ(pane->IsCellMarked(call, 48), c.callMarked);
    EXPECT_EQ(pane->IsCellMarked(put, 48), c.putMarked);
    // The once-a-second pass ends every mark.
    pane->ExpireChainMarks(std::numeric_limits<int32_t>::max() - 10);
    EXPECT_FALSE(pane->IsCellMarked(call, 48));
    EXPECT_FALSE(pane->IsCellMarked(put, 48));
  }
}

TEST_F(OptionPaneTest, TheChainByStrikeListsAStrikesMonths) {
  TestPane* pane = Open(400);
  const OptionChain byMonth = pane->Chain();
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdByStrike, 0);
  ASSERT_EQ(pane->ChainType(), 2);
  EXPECT_EQ(pane->settings.GetType(), 2);
  // A group a strike, a row a month with that strike's call and put.
  const OptionMonth& group = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())];
  ASSERT_EQ(group.rows.size(), byMonth.Months().size());
  for (size_t m = 0; m < group.rows.size(); ++m) {
    EXPECT_EQ(group.rows[m].label, byMonth.Months()[m].label);
    bool found = false;
    for (const OptionChainRow& r : byMonth.Months()[m].rows)
      if (r.strike == group.rows[m].strike) found = r.callId == group.rows[m].callId && r.putId == group.rows[m].putId;
    EXPECT_TRUE(found) << group.rows[m].callId;
  }
  // The selector chooses the strike, and the choice is kept as "2,<strike>".
  auto* selector = static_cast<CComboBox*>(pane->GetDlgItem(COptionPaneWnd::kIdGroupSelector));
  ASSERT_NE(selector, nullptr);
  EXPECT_TRUE(selector->IsWindowVisible());
  EXPECT_EQ(selector->GetCount(), static_cast<int>(pane->Chain().Months().size()));
  selector->SetCurSel(0);
  pane->SendMessage(WM_COMMAND, MAKEWPARAM(COptionPaneWnd::kIdGroupSelector, CBN_SELCHANGE), reinterpret_cast<LPARAM>(selector->m_hWnd));
  EXPECT_EQ(pane->MonthIndex(), 0);
  EXPECT_EQ(std::string(pane->settings.GetActiveItem().GetString()), "2," + pane->Chain().Months()[0].label);
  EXPECT_EQ(Subscribed().count(pane->Chain().Months()[0].rows[0].callId), 1u);
  CPaintDC dc(pane);
  pane->Draw(&dc);
  // The spread view lists the chain by month again; so does 9151.
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowSpread, 0);
  EXPECT_EQ(pane->ChainType(), 1);
  EXPECT_FALSE(pane->SpreadRows().empty());
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowBoth, 0);
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdByStrike, 0);
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdByMonth, 0);
  EXPECT_EQ(pane->ChainType(), 1);
  EXPECT_EQ(pane->Chain().Months().size(), byMonth.Months().size());
  EXPECT_EQ(selector->GetCount(), static_cast<int>(byMonth.Months().size()));  // now the months
}

TEST_F(OptionPaneTest, AServiceNoticeTurnsTheOnceASecondPassOffAndOn) {
  TestPane* pane = Open(300);
  ASSERT_TRUE(pane->IsFlashPassOn());
  auto notice = [&](int type, const char* text) {
    char record[128] = {};
    const int32_t t = type;
    std::memcpy(record + 72, &t, sizeof t);
    std::strncpy(record + 76, text, sizeof record - 77);
    pane->SendMessage(WM_STOCKMGR_SESSION, STOCKMGR_SESSION_MESSAGE, reinterpret_cast<LPARAM>(record));
  };
  const struct {
    int type;
    const char* text;
    bool on;
  } steps[] = {{18, "1", true}, {18, "0", false}, {17, "2", false}, {18, "1", false}, {18, "2", true}};
  for (const auto& s : steps) {
    notice(s.type, s.text);
    EXPECT_EQ(pane->IsFlashPassOn(), s.on) << s.type << " " << s.text;
  }
  // The lists' colour and name notices (28, 29) paint both grids again.
  for (const int type : {28, 29}) {
    for (COptionGridWnd* g : {&pane->CallGrid(), &pane->PutGrid()}) g->UpdateWindow();
    notice(type, "");
    for (COptionGridWnd* g : {&pane->CallGrid(), &pane->PutGrid()}) {
      RECT r{};
      EXPECT_TRUE(g->GetUpdateRect(&r, FALSE)) << type;
    }
  }
}

TEST_F(OptionPaneTest, ExportWritesEveryContractOfTheShownSidesWithItsColumns) {
  TestPane* pane = Open(260);
  ASSERT_LT(pane->VisibleRows(), pane->RowCount());  // rows out of view are exported too
  const OptionMonth& month = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())];
  std::vector<std::vector<std::string>> rows = pane->ExportRows();
  ASSERT_EQ(rows.size(), 1 + 2 * month.rows.size());
  EXPECT_EQ(rows[0].size(), 2 + pane->Columns().size());
  EXPECT_EQ(rows[1][0], month.rows[0].callId);
  EXPECT_EQ(rows[1 + month.rows.size()][0], month.rows[0].putId);
  // A contract out of view has its own quote: the last price column holds a number.
  const size_t price = 2 + static_cast<size_t>(std::find(pane->Columns().begin(), pane->Columns().end(), SF_PRICE) -
                                                pane->Columns().begin());
  ASSERT_LT(price, rows[1].size());
  EXPECT_NE(rows[1][price], "--");
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowCalls, 0);
  EXPECT_EQ(pane->ExportRows().size(), 1 + month.rows.size());
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdExport, 0);
  EXPECT_TRUE(std::filesystem::exists(ExcelSheetPath("MIRAT", kExcelSheetSelection)));
}

TEST_F(OptionPaneTest, ADoubleClickHandsTheCellsContractAndPriceToTheTradePane) {
  TestPane* pane = Open(400);
  ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  CPaintDC dc(pane);
  pane->Draw(&dc);
  // Find the call's last price cell and the put's of the first row in view by the pane's own hit test.
  const OptionChainRow& row = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())].rows[static_cast<size_t>(pane->TopRow())];
  CRect rc;
  pane->GetClientRect(&rc);
  int callX = -1, putX = -1, y = -1;
  for (int py = 0; py < rc.bottom && y < 0; ++py)
    for (int px = 0; px < rc.right; px += 3) {
      int r = 0;
      bool call = true;
      UINT f = 0;
      if (!pane->CellAt(CPoint(px, py), &r, &call, &f) || r != pane->TopRow() || f != SF_PRICE) continue;
      y = py;
      (call ? callX : putX) = px;
    }
  ASSERT_GE(y, 0);
  ASSERT_GE(callX, 0);
  for (int px = callX; px < rc.right && putX < 0; px += 3) {
    int r = 0;
    bool call = true;
    UINT f = 0;
    if (pane->CellAt(CPoint(px, y), &r, &call, &f) && !call && f == SF_PRICE) putX = px;
  }
  ASSERT_GE(putX, 0);
  pane->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(callX, y));
  ASSERT_EQ(host_.frame.offers.size(), 1u);
  EXPECT_EQ(host_.frame.lastSymbol, row.callId);
  EXPECT_EQ(host_.frame.offers[0].nField, static_cast<int>(SF_PRICE));
  EXPECT_FALSE(host_.frame.offers[0].bTest) << "the form takes it; the pane sends no order";
  pane->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(putX, y));
  EXPECT_EQ(host_.frame.lastSymbol, row.putId);
  // The strikes and the header offer nothing.
  const size_t before = host_.frame.offers.size();
  pane->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(rc.Width() / 2, y));
  pane->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(callX, 5));
  EXPECT_EQ(host_.frame.offers.size(), before);
  host_.frame.DestroyWindow();
}

TEST_F(OptionPaneTest, TheGridModeShowsAStrikesFieldsAsRowsAndItsMonthsAsColumns) {
  TestPane* pane = Open(400, [](COptionModeData& s) {
    s.SetType(2);
    s.SetFieldType(2);
  });
  ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ASSERT_EQ(pane->ChainType(), 2);
  ASSERT_TRUE(pane->IsGridMode());
  CPaintDC dc(pane);
  pane->Draw(&dc);
  const OptionMonth& group = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())];
  ASSERT_EQ(group.rows.size(), 2u);
  ASSERT_GE(pane->Columns().size(), 2u);
  // Walk the body: every cell's field is the column list's entry of its row, its chain row the
  // month of its column, on both sides.
  CRect rc;
  pane->GetClientRect(&rc);
  std::set<std::pair<int, UINT>> callCells, putCells;
  int lastField = -1;
  for (int py = 0; py < rc.bottom; py += 2)
    for (int px = 0; px < rc.right; px += 7) {
      int r = 0;
      bool call = true;
      UINT f = 0;
      if (!pane->CellAt(CPoint(px, py), &r, &call, &f)) continue;
      (call ? callCells : putCells).insert({r, f});
      const auto at = std::find(pane->Columns().begin(), pane->Columns().end(), f) - pane->Columns().begin();
      EXPECT_GE(static_cast<int>(at), lastField) << "fields run down the rows";
      lastField = std::max(lastField, static_cast<int>(at));
    }
  for (size_t m = 0; m < group.rows.size(); ++m)
    for (UINT f : pane->Columns()) {
      EXPECT_EQ(callCells.count({static_cast<int>(m), f}), 1u) << m << " " << f;
      EXPECT_EQ(putCells.count({static_cast<int>(m), f}), 1u) << m << " " << f;
    }
  // A double click on the second month's call price hands that contract on.
  for (int py = 0; py < rc.bottom; ++py)
    for (int px = 0; px < rc.right; px += 3) {
      int r = 0;
      bool call = true;
      UINT f = 0;
      if (!pane->CellAt(CPoint(px, py), &r, &call, &f) || r != 1 || !call || f != SF_PRICE) continue;
      pane->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(px, py));
      ASSERT_EQ(host_.frame.offers.size(), 1u);
      EXPECT_EQ(host_.frame.lastSymbol, group.rows[1].callId);
      py = rc.bottom;
      break;
    }
  EXPECT_EQ(host_.frame.offers.size(), 1u);
  // Field layout 1 lists the months as rows again.
  pane->settings.SetFieldType(1);
  pane->OnModeDataChanged(&pane->settings);
  EXPECT_FALSE(pane->IsGridMode());
  host_.frame.DestroyWindow();
}

TEST_F(OptionPaneTest, TheOptionTableListsTheMarketsMonthsBeforeAnyPaneLoadsThem) {
  // A settings sheet or the wizard may open on a new page before any option pane has a chain.
  RegisterOptionPaneMode();
  COptionTable::Get().SetRows({});
  EXPECT_EQ(std::string(COptionTable::Get().GetFirstSymbol().GetString()), "TSE.TW");
  CStringArray months;
  COptionTable::Get().GetOptionMonths("TXO", months);
  EXPECT_EQ(months.GetSize(), 2);
  COptionModeData settings;
  EXPECT_TRUE(settings.SetSymbolID("TSE.TW", TRUE, FALSE));
}

// The login's exchange rights as the product selector reads them.
struct RightsHost : ICommonHost {
  CString exchAuth;
  CString GetLoginValue(const CString& name) override { return name == "EXCHAUTH" ? exchAuth : CString(); }
};

class OptionProductTest : public OptionPaneTest {
 protected:
  // The product table (market code, group, category, name, underlying) and the login's rights.
  void SetUp() override {
    OptionPaneTest::SetUp();
    // The option table lists the market's chains, as the program's start fills it.
    RegisterOptionPaneMode();
    COptionTable::Get().GetFirstSymbol();
    CStockKey::RemoveInfoData(kProducts);
    CStockKey::AddInfoData(kProducts);
    for (const auto& texts : std::vector<std::vector<const char*>>{{"TF", "TXO", "1", "Index options", "TSE.TW"},
                                                                     {"TF", "TXO", "1", "Other options", "OTHER.TW"},
                                                                     {"ST", "STO", "2", "Stock options", "2330.TW"},
                                                                     {"short", "row"}}) {
      auto* row = new CStringArray;
      for (const char* t : texts) row->Add(t);
      CStockKey::GetInfoArray(kProducts)->Add(row);
    }
  }
  void Grant(const char* exchanges) {
    host_.exchAuth = exchanges;
    SetCommonHost(&host_);
    LoadExchAuthList();
  }
  void TearDown() override {
    OptionPaneTest::TearDown();
    CStockKey::RemoveInfoData(kProducts);
    SetCommonHost(nullptr);
    LoadExchAuthList();
  }
  static constexpr int kProducts = 17;
  RightsHost host_;
};

TEST_F(OptionProductTest, TheProductSelectorOffersTheLoginsProductsAndRepairsTheStoredPath) {
  Grant("3");  // the futures exchange (TF)
  TestPane* pane = Open(300, [](COptionModeData& s) { s.SetSymbolGroupInfo("txo,1,GONE.TW"); });
  ASSERT_EQ(pane->ProductSymbols(), (std::vector<std::string>{"TSE.TW", "OTHER.TW"}));
  EXPECT_EQ(pane->ProductSelection(), 0);
  EXPECT_STREQ(pane->settings.GetSymbolGroupInfo(), "TXO,1,TSE.TW");
  EXPECT_EQ(pane->Underlying(), "TSE.TW");
  ASSERT_EQ(pane->Chain().Months().size(), 2u);
  // The title names the product before the mode's own title.
  const CString title = pane->GetTitle(TRUE);
  EXPECT_EQ(title.Find("Index options "), 0) << title.GetString();
  EXPECT_GT(title.GetLength(), 14);
  // Choosing the product shown changes nothing; another one loads its underlying's chain and
  // keeps the choice in the path, and back again.
  EXPECT_FALSE(pane->SelectProduct(0));
  EXPECT_FALSE(pane->SelectProduct(2));
  std::vector<COptionTable::Row> rows = COptionTable::Get().Rows();
  ASSERT_FALSE(rows.empty());
  COptionTable::Row other = rows[0];
  other[4] = "OTHER.TW";
  rows.push_back(other);
  COptionTable::Get().SetRows(rows);
  ASSERT_TRUE(pane->SelectProduct(1));
  EXPECT_EQ(pane->Underlying(), "OTHER.TW");
  EXPECT_TRUE(pane->Chain().Months().empty());
  EXPECT_STREQ(pane->settings.GetSymbolGroupInfo(), "TXO,1,OTHER.TW");
  EXPECT_EQ(pane->GetTitle(TRUE).Find("Other options "), 0);
  ASSERT_TRUE(pane->SelectProduct(0));
  EXPECT_EQ(pane->Chain().Months().size(), 2u);
  EXPECT_STREQ(pane->settings.GetSymbolGroupInfo(), "TXO,1,TSE.TW");
}

TEST_F(OptionProductTest, WithoutTheRightsNoProductIsOfferedAndTheChainStays) {
  Grant("1,2");  // stock exchanges only
  TestPane* pane = Open(300, [](COptionModeData& s) { s.SetSymbolGroupInfo("TXO,1,TSE.TW"); });
  EXPECT_TRUE(pane->ProductSymbols().empty());
  EXPECT_EQ(pane->ProductSelection(), -1);
  EXPECT_EQ(pane->Underlying(), "TSE.TW");
  EXPECT_EQ(pane->Chain().Months().size(), 2u);
}

TEST_F(OptionPaneTest, TheSideSwitchOfAOneSidedViewTurnsToTheOtherSide) {
  TestPane* pane = Open(300, [](COptionModeData& s) { s.SetShowType(2); });
  ASSERT_EQ(pane->ShowType(), 2);
  ASSERT_TRUE(pane->IsSideSwitchShown());
  pane->ChooseOtherSide();
  EXPECT_EQ(pane->ShowType(), 3);
  EXPECT_EQ(pane->settings.GetShowType(), 3);
  EXPECT_TRUE(pane->IsSideSwitchShown());
  pane->ChooseOtherSide();
  EXPECT_EQ(pane->ShowType(), 2);
  EXPECT_EQ(pane->settings.GetShowType(), 2);
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowBoth);
  EXPECT_EQ(pane->ShowType(), 1);
  EXPECT_FALSE(pane->IsSideSwitchShown());
}

}  // namespace

// The quote service's linked futures (21) and multipliers (12), as the simulated server gives them.
class OptionArbitrageTest : public OptionPaneTest {
 protected:
  void SetUp() override {
    OptionPaneTest::SetUp();
    for (const auto& [table, rows] : std::vector<std::pair<int, std::vector<std::vector<const char*>>>>{
             {21, {{"TSE.TW", "FITX*1.TF,FIMTX*1.TF"}}}, {12, {{"FITX", "200", "x"}, {"FIMTX", "50", "x"}, {"TXO", "50", "x"}}}}) {
      CStockKey::AddInfoData(table);
      for (const std::vector<const char*>& texts : rows) {
        auto* row = new CStringArray;
        for (const char* t : texts) row->Add(t);
        CStockKey::GetInfoArray(table)->Add(row);
      }
    }
  }
  void TearDown() override {
    OptionPaneTest::TearDown();
    CStockKey::RemoveInfoData(21);
    CStockKey::RemoveInfoData(12);
  }
};

TEST_F(OptionArbitrageTest, TheLinkedFuturesChooseTheParityColumnsContractOfTheMonth) {
  TestPane* pane = Open(400, [](COptionModeData& s) { s.SetShowArbitrage(1); });
  // The quote service links the near index futures and the mini ones; the near month compares
  // with the first.
  ASSERT_EQ(pane->LinkedCandidates(), (std::vector<std::string>{"FITX*1.TF", "FIMTX*1.TF"}));
  EXPECT_TRUE(pane->IsLinkedSelectorShown());
  EXPECT_EQ(pane->LinkedFutures(), "FITX*1.TF");
  EXPECT_EQ(pane->ArbFutures(), "FITX*1.TF");
  pane->SelectMonth(1);
  EXPECT_EQ(pane->ArbFutures(), "FITX*2.TF") << "the product's contract of the month";
  const int row = pane->TopRow() + pane->VisibleRows() / 2;
  EXPECT_NE(std::string(pane->CellText(row, false, COptionPaneWnd::kArbFirst + 1).GetString()), "--");
  // The mini futures list no second month: its parity cells have nothing to compare with.
  EXPECT_TRUE(pane->SelectLinkedFutures(1));
  EXPECT_EQ(pane->ArbFutures(), "");
  EXPECT_EQ(std::string(pane->CellText(row, false, COptionPaneWnd::kArbFirst + 1).GetString()), "--");
  EXPECT_NE(std::string(pane->CellText(row, false, COptionPaneWnd::kArbFirst).GetString()), "--") << "the synthetic alone";
  std::vector<COrder> orders;
  CString reason;
  EXPECT_FALSE(pane->BuildArbitrageOrders(row, COptionPaneWnd::kArbFirst + 1, &orders, &reason));
  EXPECT_FALSE(reason.IsEmpty());
  pane->SelectMonth(0);
  EXPECT_EQ(pane->ArbFutures(), "FIMTX*1.TF");
  EXPECT_FALSE(pane->SelectLinkedFutures(1)) << "the product already chosen";
  // Without the parity columns the selector goes.
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowCalls, 0);
  EXPECT_FALSE(pane->IsLinkedSelectorShown());
}

TEST_F(OptionArbitrageTest, AParityCellsDoubleClickPutsItsThreeOrdersIntoTheMultiRowView) {
  TestPane* pane = Open(400, [](COptionModeData& s) { s.SetShowArbitrage(1); });
  ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  CPaintDC dc(pane);
  pane->Draw(&dc);
  // The 1001 and 1003 cells of the middle row in view, found by the pane's hit test.
  const int row = pane->TopRow() + pane->VisibleRows() / 2;
  CRect rc;
  pane->GetClientRect(&rc);
  std::map<UINT, CPoint> at;
  for (int py = 0; py < rc.bottom; ++py)
    for (int px = 0; px < rc.right; px += 3) {
      int r = 0;
      UINT c = 0;
      if (pane->ArbitrageCellAt(CPoint(px, py), &r, &c) && r == row && !at.count(c)) at[c] = CPoint(px, py);
    }
  ASSERT_EQ(at.size(), 4u);
  const OptionChainRow& chainRow = pane->Chain().Months()[0].rows[static_cast<size_t>(row)];
  struct Case {
    UINT column;
    char call, put, futures;
  } cases[] = {{COptionPaneWnd::kArbFirst + 1, 'B', 'S', 'S'}, {COptionPaneWnd::kArbLast, 'S', 'B', 'B'}};
  for (const Case& c : cases) {
    host_.frame.baskets.clear();
    pane->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(at[c.column].x, at[c.column].y));
    Pump();
    ASSERT_EQ(host_.frame.baskets.size(), 1u) << c.column;
    const std::vector<COrder>& b = host_.frame.baskets[0];
    ASSERT_EQ(b.size(), 3u);
    // Call, put, futures: the options at the contracts' ratio (200 / 50), one futures, each a
    // market order that fills at once or not at all.
    EXPECT_EQ(std::string(b[0].ProdID.GetString()) + ".TF", chainRow.callId);
    EXPECT_EQ(std::string(b[1].ProdID.GetString()) + ".TF", chainRow.putId);
    EXPECT_EQ(std::string(b[2].ProdID.GetString()).substr(0, 3), "TXF");
    const char sides[] = {c.call, c.put, c.futures};
    const int quantities[] = {4, 4, 1}, deals[] = {2, 2, 1}, markets[] = {6, 6, 5};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(b[i].BS, sides[i]) << c.column << "/" << i;
      EXPECT_EQ(b[i].Vol, quantities[i]);
      EXPECT_EQ(b[i].DealType, deals[i]);
      EXPECT_EQ(b[i].TT, markets[i]) << "a single leg of its market";
      EXPECT_EQ(b[i].PT, 4);
      EXPECT_EQ(b[i].Cond, 'I');
      EXPECT_EQ(std::string(b[i].TSID.GetString()), "TS01") << "sent by the active trade pane";
    }
  }
  // The other parity columns take no order.
  host_.frame.baskets.clear();
  pane->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(at[COptionPaneWnd::kArbFirst].x, at[COptionPaneWnd::kArbFirst].y));
  Pump();
  EXPECT_TRUE(host_.frame.baskets.empty());
  host_.frame.DestroyWindow();
}

// The market's 2330.TW names its adjusted underlying 2330A.TW in its attribute 19.
class OptionFurtherUnderlyingTest : public OptionPaneTest {
 protected:
  OptionFurtherUnderlyingTest() { stockOptions_ = true; }
  // The contracts of the first month shown, by product (their id before the strike).
  std::map<std::string, int> Products() const {
    std::map<std::string, int> out;
    if (pane_->Chain().Months().empty()) return out;
    for (const OptionChainRow& r : pane_->Chain().Months()[0].rows)
      for (const std::string* id : {&r.callId, &r.putId})
        if (!id->empty()) ++out[OptionProductOf(*id)];
    return out;
  }
};

TEST_F(OptionFurtherUnderlyingTest, TheAdjustedSeriesJoinsTheStocksChainButNotTheOtherWayRound) {
  // The settings take a symbol of the option table (the market's clock is at June 2026).
  COptionTable::Get().SetRows({{"TF", "CDO", "202606", "CDO", "2330.TW"}, {"TF", "CDOA", "202606", "CDOA", "2330A.TW"}});
  Open(400, [](COptionModeData& s) { s.SetSymbolID("2330.TW", TRUE, FALSE); });
  ASSERT_EQ(pane_->Underlying(), "2330.TW");
  // Five strikes of the stock's own, three adjusted ones between them; calls and puts.
  EXPECT_EQ(Products(), (std::map<std::string, int>{{"CDO", 10}, {"CDOA", 6}}));
  ASSERT_EQ(pane_->Chain().Months().size(), 1u);
  const std::vector<OptionChainRow>& rows = pane_->Chain().Months()[0].rows;
  ASSERT_EQ(rows.size(), 8u);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].strike, rows[i].strike) << "one row a strike";
  pane_->DestroyWindow();
  pane_ = nullptr;
  Pump();
  // The adjusted underlying names no further one: its own series alone.
  Open(400, [](COptionModeData& s) { s.SetSymbolID("2330A.TW", TRUE, FALSE); });
  EXPECT_EQ(Products(), (std::map<std::string, int>{{"CDOA", 6}}));
}

TEST_F(OptionFurtherUnderlyingTest, APaneTakesTheFuturesOfItsUnderlyingsAndTurnsToTheirChain) {
  COptionTable::Get().SetRows({{"TF", "TXO", "202606", "TXO", "TSE.TW"}, {"TF", "CDO", "202606", "CDO", "2330.TW"}});
  TestPane* pane = Open(400);
  ASSERT_EQ(pane->Underlying(), "TSE.TW");
  // Each underlying with its futures list; an underlying without futures has no entry.
  const std::map<std::string, std::string>& map = pane->RelationMap();
  ASSERT_EQ(map.size(), 2u);
  EXPECT_NE(map.at("TSE.TW").find("FITX*1.TF"), std::string::npos);
  EXPECT_EQ(map.at("2330.TW"), "CDF*1.TF");
  const struct {
    const char* symbol;
    BOOL accepted;
  } cases[] = {{"FITX*1.TF", TRUE}, {"FIMTX", TRUE}, {"CDF*1", TRUE}, {"2330.TW", TRUE}, {"TSE.TW", TRUE},
               {"2317.TW", FALSE}, {"TXO22000F6.TF", FALSE}, {"", FALSE}};
  for (const auto& c : cases) {
    const CString symbol(c.symbol);
    BOOL accepted = 7;
    EXPECT_TRUE(pane->QueryAcceptsSymbol(&symbol, &accepted)) << c.symbol;
    EXPECT_EQ(accepted, c.accepted) << c.symbol;
    EXPECT_EQ(pane->AcceptsSymbol(&symbol), c.accepted) << c.symbol << ": the page's link asks this";
  }
  // A linked futures contract brings its underlying's chain; one of the chain's own underlying
  // changes nothing.
  auto share = [&](const char* symbol) { pane->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(symbol), 0); };
  share("CDF*1.TF");
  EXPECT_EQ(pane->Underlying(), "2330.TW");
  EXPECT_EQ(Products(), (std::map<std::string, int>{{"CDO", 10}, {"CDOA", 6}}));
  share("FITX*2.TF");
  EXPECT_EQ(pane->Underlying(), "TSE.TW");
  share("FIMTX*1.TF");
  EXPECT_EQ(pane->Underlying(), "TSE.TW");
}

TEST_F(OptionPaneTest, ADoubleClickedPriceTheTradePaneTakesBecomesThePagesContract) {
  TestPane* pane = Open(400);
  ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  CPaintDC dc(pane);
  pane->Draw(&dc);
  const int row = 1;
  const OptionChainRow& chainRow = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())]
                                       .rows[static_cast<size_t>(pane->TopRow() + row)];
  RECT cell;
  ASSERT_TRUE(pane->CallGrid().GetCellRect(row, 0, &cell));
  const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  // No trade connection: nothing is taken and the page keeps its symbol.
  host_.frame.refuse = true;
  pane->CallGrid().SendMessage(WM_LBUTTONDBLCLK, 0, at);
  EXPECT_FALSE(host_.frame.offers.empty());
  EXPECT_TRUE(pane->synced.empty());
  host_.frame.refuse = false;
  pane->CallGrid().SendMessage(WM_LBUTTONDBLCLK, 0, at);
  EXPECT_EQ(pane->synced, (std::vector<std::string>{chainRow.callId}));
  host_.frame.DestroyWindow();
}

TEST_F(OptionPaneTest, TheSpreadViewsOpenPremiumCellHandsOneTwoLegOrderToTheOrderEntry) {
  TestPane* pane = Open(400);
  ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdShowSpread, 0);
  CWnd* bear = pane->GetDlgItem(COptionPaneWnd::kIdSpreadBear);
  ASSERT_TRUE(bear);
  bear->SendMessage(BM_CLICK, 0, 0);
  ASSERT_EQ(pane->SpreadType(), 2);
  CPaintDC dc(pane);
  pane->Draw(&dc);
  CRect rc;
  pane->GetClientRect(&rc);
  CPoint cell(-1, -1);
  int row = -1;
  for (int py = 0; py < rc.bottom && row < 0; ++py)
    for (int px = 0; px < rc.right && row < 0; px += 3)
      if ((row = pane->SpreadOrderRowAt(CPoint(px, py))) >= 0) cell = CPoint(px, py);
  ASSERT_GE(row, 0);
  COrder expected;
  CString reason;
  ASSERT_TRUE(pane->BuildSpreadOrder(row, &expected, &reason)) << reason.GetString();
  pane->SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(cell.x, cell.y));
  Pump();
  EXPECT_TRUE(host_.frame.baskets.empty());
  ASSERT_EQ(host_.frame.entries.size(), 1u);
  const COrder& o = host_.frame.entries[0];
  const SpreadRowDef& d = pane->SpreadRows()[static_cast<size_t>(row)].def;
  // The lower strike is the first leg, the higher the second; a bear spread sells the lower at
  // its bid and buys the higher at its ask, for the ask less the bid.
  EXPECT_EQ(std::string(o.ProdID.GetString()) + ".TF", d.lowId);
  EXPECT_EQ(std::string(o.ProdID2.GetString()) + ".TF", d.highId);
  EXPECT_EQ(o.BS, 'S');
  EXPECT_EQ(o.SecondBS(), 'B');
  EXPECT_EQ(o.DealType, 3);
  EXPECT_EQ(o.TT, 8);
  EXPECT_EQ(o.Vol, 1);
  EXPECT_EQ(o.PT, 0) << "a limit order at the legs' quotes";
  CStockKey* low = nullptr;
  CStockKey* high = nullptr;
  ASSERT_TRUE(CStockMgr::Get()->CreateStockKey(d.lowId.c_str(), &low, TRUE) && low);
  const std::unique_ptr<CStockKey> lowOwned(low);
  ASSERT_TRUE(CStockMgr::Get()->CreateStockKey(d.highId.c_str(), &high, TRUE) && high);
  const std::unique_ptr<CStockKey> highOwned(high);
  CString bid, ask;
  low->GetFieldString(SF_BID, bid, 0);
  high->GetFieldString(SF_ASK, ask, 0);
  EXPECT_NEAR(o.Price, std::atof(ask.GetString()) - std::atof(bid.GetString()), 1e-9);
  EXPECT_DOUBLE_EQ(o.Price, expected.Price);
  host_.frame.DestroyWindow();
}

namespace {

// A right click on a contract's cell opens the frame's menu of that contract with "add to list",
// which hands that contract to the list dialog; 6105-6107 change the pane's font size, mark the
// page changed and give the rows the new height.
TEST_F(OptionPaneTest, ACellsMenuAddsItsContractAndTheFontCommandsResizeTheRows) {
  TestPane* pane = Open(400);
  CPaintDC dc(pane);
  pane->Draw(&dc);
  const OptionChainRow& row = pane->Chain().Months()[static_cast<size_t>(pane->MonthIndex())].rows[static_cast<size_t>(pane->TopRow())];
  CRect rc;
  pane->GetClientRect(&rc);
  CPoint callAt(-1, -1), putAt(-1, -1);
  for (int py = 0; py < rc.bottom && putAt.x < 0; ++py)
    for (int px = 0; px < rc.right; px += 3) {
      int r = 0;
      bool call = true;
      UINT f = 0;
      if (!pane->CellAt(CPoint(px, py), &r, &call, &f) || r != pane->TopRow()) continue;
      CPoint& at = call ? callAt : putAt;
      if (at.x < 0) at = CPoint(px, py);
    }
  ASSERT_GE(callAt.x, 0);
  ASSERT_GE(putAt.x, 0);
  struct Source : IQuoteSymbolMenuSource {
    std::vector<std::string> asked;
    HMENU CreateSymbolMenu(CStockKey* key, const CString& symbol) override {
      if (!key) return nullptr;
      asked.push_back(symbol.GetString());
      HMENU menu = ::CreatePopupMenu();
      ::AppendMenuA(menu, MF_STRING, 8041, "tick");
      return menu;
    }
  } source;
  CMenu none;
  EXPECT_FALSE(pane->BuildCellMenu(callAt, none));  // no frame menu, no menu
  SetQuoteSymbolMenuSource(&source);
  for (const auto& [at, symbol] : {std::pair<CPoint, std::string>{callAt, row.callId}, {putAt, row.putId}}) {
    CMenu menu;
    ASSERT_TRUE(pane->BuildCellMenu(at, menu)) << symbol;
    EXPECT_EQ(source.asked.back(), symbol);
    ASSERT_EQ(menu.GetMenuItemCount(), 2);
    EXPECT_EQ(menu.GetMenuItemID(0), 8041u);
    EXPECT_EQ(menu.GetMenuItemID(1), COptionPaneWnd::kCmdAddToList);
    menu.DestroyMenu();
    pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdAddToList, 0);
    ASSERT_FALSE(pane->added.empty());
    EXPECT_EQ(pane->added.back().first, symbol);
  }
  CMenu off;
  EXPECT_FALSE(pane->BuildCellMenu(CPoint(rc.right / 2, 2), off));  // the toolbar is no cell
  SetQuoteSymbolMenuSource(nullptr);
  // 6120 without a menu's contract adds nothing.
  const size_t before = pane->added.size();
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdAddToList, 0);
  EXPECT_EQ(pane->added.size(), before);

  const int size = pane->settings.GetFontSize();
  const int height = pane->RowHeight();
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdFontLarger, 0);
  EXPECT_GT(pane->settings.GetFontSize(), size);
  EXPECT_GT(pane->RowHeight(), height);
  pane->SendMessage(WM_COMMAND, COptionPaneWnd::kCmdFontSmaller, 0);
  EXPECT_EQ(pane->settings.GetFontSize(), size);
  EXPECT_EQ(pane->RowHeight(), height);
}

}  // namespace

namespace {

// Notices that can change the chain read it again: a new day, a symbol-change record naming one
// of its contracts, the related-symbol lists' kind of a group notice, the product tables. A
// hidden pane reads it when it is shown; other notices read nothing.
TEST_F(OptionPaneTest, NoticesThatChangeTheChainReadItAgainAHiddenPaneWhenShown) {
  TestPane* pane = Open(400);
  ASSERT_FALSE(pane->Chain().Months().empty());
  const std::string contract = pane->Chain().Months()[0].rows[0].callId;
  auto symbols = [](const std::vector<std::string>& ids) {
    std::vector<char> rec(HALP_NOTIFY_SIZE, 0);
    const int32_t n = static_cast<int32_t>(ids.size());
    std::memcpy(rec.data() + HALP_SYMCHANGE_COUNT, &n, sizeof n);
    for (size_t i = 0; i < ids.size(); ++i) {
      std::memset(rec.data() + HALP_SYMCHANGE_SYMBOLS + 19 * i, ' ', 19);
      std::memcpy(rec.data() + HALP_SYMCHANGE_SYMBOLS + 19 * i, ids[i].data(), std::min<size_t>(19, ids[i].size()));
    }
    return rec;
  };
  auto kindRecord = [](int16_t first) {
    std::vector<char> rec(HALP_NOTIFY_SIZE, 0);
    std::memcpy(rec.data(), &first, sizeof first);
    return rec;
  };
  const struct {
    WPARAM kind;
    std::vector<char> data;
    int reloads;
  } cases[] = {{HALPS_EXCHCHANGE, kindRecord(1), 1},
               {HALPS_EXCHSYMBOLCHANGE, symbols({"2330.TW", contract}), 1},
               {HALPS_EXCHSYMBOLCHANGE, symbols({"2330.TW"}), 0},
               {HALPS_GROUPTYPECHANGE, kindRecord(5), 1},
               {HALPS_GROUPCHANGE, kindRecord(1), 0},
               {HALPS_INFOCHANGE, kindRecord(17), 1},
               {HALPS_INFOCHANGE, kindRecord(14), 0}};
  for (const auto& c : cases) {
    const int before = pane->NoticeReloads();
    pane->SendMessage(WM_HALP_DATANOTIFY, c.kind, reinterpret_cast<LPARAM>(c.data.data()));
    EXPECT_EQ(before + c.reloads, pane->NoticeReloads()) << c.kind;
  }
  EXPECT_FALSE(pane->Chain().Months().empty()) << "the chain read again";
  // Hidden: the contract's record waits for the pane to be shown; a new day reads it at once.
  pane->ShowWindow(SW_HIDE);
  int before = pane->NoticeReloads();
  const std::vector<char> named = symbols({contract});
  pane->SendMessage(WM_HALP_DATANOTIFY, HALPS_EXCHSYMBOLCHANGE, reinterpret_cast<LPARAM>(named.data()));
  EXPECT_EQ(before, pane->NoticeReloads());
  pane->ShowWindow(SW_SHOW);
  pane->OnShowPane(TRUE);
  EXPECT_EQ(before + 1, pane->NoticeReloads());
  pane->OnShowPane(TRUE);
  EXPECT_EQ(before + 1, pane->NoticeReloads()) << "once";
}

// A symbol the page's linked panes share becomes the chain's underlying when a product of the
// product table rests on it; an unknown symbol or the underlying itself changes nothing.
TEST_F(OptionProductTest, ALinkedSymbolThatUnderliesAProductBecomesTheUnderlying) {
  Grant("3");
  TestPane* pane = Open(300);
  const std::string first = pane->Underlying();
  ASSERT_EQ(first, "TSE.TW");
  const std::string other = "OTHER.TW";
  // The settings take an underlying the option table lists.
  std::vector<COptionTable::Row> rows = COptionTable::Get().Rows();
  ASSERT_FALSE(rows.empty());
  COptionTable::Row listed = rows[0];
  listed[4] = other;
  rows.push_back(listed);
  COptionTable::Get().SetRows(rows);
  auto share = [&](const char* symbol) { pane->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(symbol), 0); };
  share("ZZZZ.TW");
  EXPECT_EQ(first, pane->Underlying());
  share(first.c_str());
  EXPECT_EQ(first, pane->Underlying());
  share(other.c_str());
  EXPECT_EQ(other, pane->Underlying());
  CString stored;
  pane->settings.GetSymbolID(&stored);
  EXPECT_EQ(other, std::string(stored.GetString()));
}

// The caption strip's side cells stand in the side header colour with the pane's face between
// them; the middle column's rows alternate, even rows in the middle-cell colour.
TEST_F(OptionPaneTest, TheCaptionAndTheMiddleColumnPaintInTheirColours) {
  TestPane* pane = Open(400);
  Pump();
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(pane);
  ASSERT_NE(scheme, nullptr);
  CRect client;
  pane->GetClientRect(&client);
  CClientDC screen(pane);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  CBitmap bmp;
  ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
  CBitmap* old = mem.SelectObject(&bmp);
  pane->Draw(&mem);
  const RECT call = pane->CallCaptionRect();
  ASSERT_GT(call.right - call.left, 4);
  EXPECT_EQ(scheme->GetColor(211), mem.GetPixel(call.left + 1, call.top + 1));
  const RECT mid = pane->MiddleColumnRect();
  const RECT body = pane->BodyRect();
  ASSERT_GT(mid.right - mid.left, 4);
  EXPECT_EQ(scheme->GetColor(20), mem.GetPixel(mid.left + 1, call.top + 1)) << "the middle caption cell";
  // Of six rows in view the even ones are in 212 and the odd ones in 213 (the at-the-money row,
  // marked, may be one of them); each style's two shades differ.
  ASSERT_NE(scheme->GetColor(212), scheme->GetColor(213));
  int even = 0, odd = 0;
  for (int i = 0; i < 6; ++i) {
    const COLORREF px = mem.GetPixel(mid.left + 1, body.top + i * pane->RowHeight() + 1);
    if (i % 2 == 0) even += px == scheme->GetColor(212) ? 1 : 0;
    else {
      EXPECT_NE(scheme->GetColor(212), px) << i;
      odd += px == scheme->GetColor(213) ? 1 : 0;
    }
  }
  EXPECT_GE(even, 2);
  EXPECT_GE(odd, 2);
  mem.SelectObject(old);
}

// Printed or copied, the chain's picture holds the windows it shows (the contract window and the
// quote windows beside the chain), which its own drawing leaves out.
TEST_F(OptionPaneTest, ThePrintedPictureHoldsTheContractAndQuoteWindows) {
  TestPane* pane = Open(600, [](COptionModeData& s) { s.SetShowQuote(1); });
  ASSERT_NE(pane->ContractWnd(), nullptr);
  ASSERT_NE(pane->CallQuoteWnd(), nullptr);
  Pump();
  CRect client;
  pane->GetClientRect(&client);
  // The pane's picture both ways, pixel by pixel.
  auto picture = [&](bool print) {
    CClientDC screen(pane);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
    CBitmap* old = mem.SelectObject(&bmp);
    if (print) pane->Paint(&mem, 1);
    else pane->Draw(&mem);
    std::vector<COLORREF> px;
    for (int y = 0; y < client.Height(); ++y)
      for (int x = 0; x < client.Width(); ++x) px.push_back(mem.GetPixel(x, y));
    mem.SelectObject(old);
    return px;
  };
  const std::vector<COLORREF> drawn = picture(false), printed = picture(true);
  for (CWnd* child : {static_cast<CWnd*>(pane->ContractWnd()), static_cast<CWnd*>(pane->CallQuoteWnd())}) {
    CRect rc;
    child->GetWindowRect(&rc);
    pane->ScreenToClient(&rc);
    int differ = 0;
    for (int y = 0; y < client.Height(); ++y)
      for (int x = 0; x < client.Width(); ++x) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(client.Width()) + static_cast<size_t>(x);
        if (drawn[i] != printed[i] && rc.PtInRect(CPoint(x, y))) ++differ;
      }
    EXPECT_GT(differ, 100) << "the child's own picture is in the print";
  }
}

}  // namespace
