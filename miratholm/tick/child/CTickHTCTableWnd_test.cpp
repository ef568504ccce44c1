// The symbol-list tick table over a real stock manager and the quote library's test market: the
// notice without a type, the deals of type 2 naming their symbol in either order, types that keep
// the time order, and the column widths' floor and the gap's ceiling.
#include "miratholm/tick/child/CTickHTCTableWnd.h"

#include <gtest/gtest.h>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/PaneTestRig.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/StatTestSource.h"
#include "miratholm/tick/child/TickChildKinds.h"

namespace {

class TestPane : public CTickPaneWnd {
 public:
  CTickModeData settings;
  CTickModeData* GetTickModeData() override { return &settings; }
};

class EditingHost : public IDocHost {
 public:
  BOOL editing = FALSE;
  BOOL IsEditSystemPage() override { return editing; }
};

class HTCTableTest : public pane_test::Fixture<> {
 protected:
  void SetUp() override {
    RegisterTickChildWnds();
    SetDocHost(&host_);
    src_.SetDate(20250310);
    sym_ = src_.AddSymbol("2330.TW", "TSMC", QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON, 100000);
    ASSERT_NO_FATAL_FAILURE(OpenDisplay("htctable", 900, 1000));
    ASSERT_NO_FATAL_FAILURE(StartStockMgr(&src_));
  }
  void TearDown() override {
    if (pane_) pane_->DestroyWindow();
    StopAll(nullptr);
    SetDocHost(nullptr);
  }
  void Open(int type, int height = 300) {
    pane_ = new TestPane;
    pane_->settings.SetFontSize(12);
    pane_->settings.SetLayout(1);
    pane_->settings.SetHTType(type);
    pane_->settings.SetSubchart(kTickKindHTCTable);
    CUIntArray kinds;
    kinds.Add(kTickKindHTCTable);
    pane_->settings.SetRotatePaneIDs(kinds);
    pane_->settings.SetSymbolID("2330.TW", TRUE, FALSE);
    ASSERT_TRUE(pane_->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, height), &parent_, 101));
    pane_->OnInitialUpdate();
    Pump();
    ASSERT_TRUE(Table() && Table()->m_hWnd);
  }
  CTickHTCTableWnd* Table() { return dynamic_cast<CTickHTCTableWnd*>(pane_->GetChild(kTickKindHTCTable)); }
  void Paint() {
    Table()->Invalidate();
    Table()->UpdateWindow();
    Pump();
  }

  EditingHost host_;
  CStatTestSource src_;
  int sym_ = 0;
  TestPane* pane_ = nullptr;
};

}  // namespace

// Without a type there is no stream: the notice, no rows, no order button; editing system pages
// shows the (empty) table instead.
TEST_F(HTCTableTest, WithoutATypeOnlyTheNoticeShows) {
  src_.Deal(sym_, 9 * 3600, 100000, 1);
  ASSERT_NO_FATAL_FAILURE(Open(0));
  CTickHTCTableWnd* t = Table();
  int kind = -1;
  EXPECT_FALSE(t->GetHTKind(&kind));
  Paint();
  EXPECT_TRUE(t->GetRows().empty());
  EXPECT_FALSE(t->GetOrderButton().IsWindowVisible());
  EXPECT_FALSE(t->GetScrollBar().IsWindowVisible());
  pane_->settings.SetHTType(7);
  EXPECT_EQ(0, pane_->settings.GetHTType()) << "a type off 1-4 is none";
}

// Type 2 lists the deals, each naming its symbol (shown by name) with its prices and volume;
// the shared order flag turns it newest first, and the view at the end follows a new deal.
TEST_F(HTCTableTest, TypeTwoListsTheDealsInEitherOrder) {
  for (int i = 0; i < 30; ++i) src_.Deal(sym_, 9 * 3600 + i * 10, 100000 + i * 5, 1 + i % 3);
  ASSERT_NO_FATAL_FAILURE(Open(2));
  CTickHTCTableWnd* t = Table();
  int kind = 0;
  ASSERT_TRUE(t->GetHTKind(&kind));
  EXPECT_EQ(39, kind);
  ASSERT_EQ(30u, t->GetRows().size());
  int color;
  UINT align;
  EXPECT_EQ(CString("TSMC"), t->CellText(1, 0, &color, &align));
  EXPECT_EQ(CString("1000.05"), t->CellText(48, 1, &color, &align));
  EXPECT_TRUE(align & DT_RIGHT);
  Paint();
  EXPECT_TRUE(t->GetOrderButton().IsWindowVisible());
  EXPECT_TRUE(t->GetScrollBar().IsWindowVisible());
  int first, last;
  t->GetVisibleRange(true, &first, &last);
  EXPECT_EQ(29, last) << "oldest first opens at the end";
  t->SendMessage(WM_COMMAND, 1103);
  Pump();
  EXPECT_TRUE(t->IsNewestFirst());
  EXPECT_EQ(1, pane_->settings.GetTickTableOrder());
  t->GetVisibleRange(true, &first, &last);
  EXPECT_EQ(29, first) << "newest first starts with the newest";
  src_.Deal(sym_, 9 * 3600 + 400, 100000, 2);
  Pump();
  EXPECT_EQ(31u, t->GetRows().size());
  t->GetVisibleRange(true, &first, &last);
  EXPECT_EQ(30, first);
}

// Columns are never narrower than the body's share and the gap between them never exceeds 70;
// the types whose streams are unordered keep the time order whatever the flag.
TEST_F(HTCTableTest, ColumnsShareTheBodyAndUnorderedTypesKeepTheTimeOrder) {
  src_.Deal(sym_, 9 * 3600, 100000, 1);
  ASSERT_NO_FATAL_FAILURE(Open(2));
  CTickHTCTableWnd* t = Table();
  for (size_t c = 0; c < 6; ++c) EXPECT_GE(t->GetColumnWidths()[c], 590 / 6 - 1) << c;
  EXPECT_LE(t->GetColumnGap(), 70);
  pane_->settings.SetTickTableOrder(1);
  t->OnShowChanged(TRUE);
  EXPECT_TRUE(t->IsNewestFirst());
  for (int type : {1, 3}) {
    pane_->settings.SetHTType(type);
    t->OnSettingsChanged();
    EXPECT_FALSE(t->IsNewestFirst()) << type;
    EXPECT_FALSE(t->GetOrderButton().IsWindowVisible()) << type;
  }
}
