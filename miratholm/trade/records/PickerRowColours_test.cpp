// The holding and position picker rows stand in main-frame panes: they take the pane's colour
// scheme for their text, and their links follow the row's text colour.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/trade/records/HKRecords.h"
#include "miratholm/trade/records/HoldingPickerRecords.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRecordItem.h"

namespace {

// Hands the same scheme to whatever window asks, so the test and the rows it paints read the same
// colours.
struct SchemeHost : IPaintHost {
  CColorScheme scheme;
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
};

class PickerRowColours : public ::testing::Test {
 protected:
  void SetUp() override {
    DealMgrStart()->SetVolUnit(0, 0, 1000);
    SetPaintHost(&host_);
  }
  void TearDown() override {
    // The paint host was set to a member of this fixture, so it is cleared here, before host_ is
    // destroyed.
    SetPaintHost(nullptr);
    DealMgrStop();
  }
  SchemeHost host_;
};

TEST_F(PickerRowColours, TheRowsTextTakesThePanesSchemeAndItsLinksFollow) {
  auto holding = std::make_shared<COrder>();
  holding->ProdID = "2330";
  holding->QtyAry[0] = 2000;
  holding->QtyAry[21] = 300;
  COrder position;
  position.DealType = 1;
  position.ProdID = "TXFA7";
  position.BS = 'B';
  position.Vol = 2;
  // Each factory runs inside the loop, so a row is built under its own trace. The lambdas refer to
  // holding and position, which must outlive them.
  const std::function<CStockTradeRec*()> rows[] = {
      [&] { return new CModeViewStockHoldingTT3Rec(holding, FALSE, FALSE); },
      [&] { return new CModeViewStockHoldingTT1Rec(holding); },
      [&] { return new CModeViewStockHoldingTT9Rec(holding); },
      [&] { return new CModeViewHKStockHoldingRec(holding); },
      [&] { return new CModeViewSkavHoldingRec(holding); },
      [&] { return new CModeViewFutOptOIRec(position, 0); },
  };
  const COLORREF text = host_.scheme.GetColor(21);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    CXTPReportControl grid;
    std::unique_ptr<CStockTradeRec> row(rows[i]());
    CXTPReportRecordItem* link = nullptr;
    // Stops at the first cell with a link; a row that has none fails the assertion below.
    for (int c = 0; c < row->GetItemCount() && link == nullptr; ++c)
      if (row->GetItem(c)->GetHyperlinksCount() > 0) link = row->GetItem(c);
    ASSERT_NE(link, nullptr);
    XTP_REPORTRECORDITEM_DRAWARGS args{};
    args.pControl = &grid;
    args.pItem = link;
    XTP_REPORTRECORDITEM_METRICS metrics;
    // The exclusive-or flips all 24 colour bits, so both starting colours differ from the expected
    // one whatever the scheme holds: black 0x000000 would start as white 0xFFFFFF. The
    // expectations can pass only if GetItemMetrics writes the text colour and the link colour.
    metrics.clrForeground = text ^ 0xFFFFFF;
    grid.GetPaintManager()->m_clrHyper = text ^ 0xFFFFFF;
    row->GetItemMetrics(&args, &metrics);
    EXPECT_EQ(metrics.clrForeground, text);
    EXPECT_EQ(grid.GetPaintManager()->m_clrHyper, text);
  }
}

}  // namespace
