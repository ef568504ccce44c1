// The symbol-list tick table over a real stock manager and the quote library's test market: the
// notice without a type, the deals of type 2 naming their symbol in either order, types that keep
// the time order, and the column widths' floor and the gap's ceiling.
#include "miratholm/tick/child/CTickHTCTableWnd.h"

#include <gtest/gtest.h>

#include "miratholm/tick/child/TickTableTestRig.h"

namespace {

class HTCTableTest : public tick_table_test::Rig<CTickHTCTableWnd, kTickKindHTCTable> {
 protected:
  HTCTableTest() : Rig("htctable", FALSE) {}
  void Open(int type, int height = 300) { OpenPane("2330.TW", height, type); }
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
  // The 16 x 16 corner holds a picture: a caption would be cut off there.
  CString caption;
  t->GetOrderButton().GetWindowText(caption);
  EXPECT_TRUE(caption.IsEmpty()) << caption.GetString();
  EXPECT_EQ(static_cast<UINT>(BS_OWNERDRAW), t->GetOrderButton().GetButtonStyle() & 0x0F);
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

// The widths are measured on the row's name, a volume as the quote formatter writes it and the
// tick's own text of the other fields.
TEST_F(HTCTableTest, WidthsMeasureTheNamesTheVolumesAndTheTicksOwnTexts) {
  for (int i = 0; i < 3; ++i) src_.Deal(sym_, 9 * 3600 + i * 10, 100000 + i * 5, 1200 + i);
  ASSERT_NO_FATAL_FAILURE(Open(2));
  CTickHTCTableWnd* t = Table();
  int kind = 0;
  ASSERT_TRUE(t->GetHTKind(&kind));
  ASSERT_EQ(3u, t->GetRows().size());
  CStockKey* key = pane_->GetStockKey();
  ASSERT_NE(nullptr, key);
  int color;
  UINT align;
  for (int field : {1, 47, 48, 49, 50, 51}) {
    CString own;
    key->GetTickFieldString(kind, t->GetRows()[1].tick, field, own, 0);
    const CString want = field == 1 || field == 51 ? t->CellText(field, 1, &color, &align) : own;
    EXPECT_EQ(want, t->MeasureText(field, 1)) << field;
  }
  EXPECT_EQ(CString("TSMC"), t->MeasureText(1, 1));
  EXPECT_EQ(CString(), t->MeasureText(48, 7)) << "no such row";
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

// Types 1, 3 and 4 have streams of their own: the book a level a row, the book's priced levels
// grouped by side, the odd-lot deals grouped by minute; each row names its symbol.
TEST_F(HTCTableTest, TheBookAndTheOddLotDealsFillTheOtherTypes) {
  src_.Book(sym_, 99950, 12, 100000, 7);
  src_.OddDeal(sym_, 9 * 3600 + 5, 100000, 150);
  src_.OddDeal(sym_, 9 * 3600 + 40, 100050, 20);
  src_.OddDeal(sym_, 9 * 3600 + 70, 99950, 300);
  ASSERT_NO_FATAL_FAILURE(Open(1));
  CTickHTCTableWnd* t = Table();
  int color;
  UINT align;
  ASSERT_EQ(5u, t->GetRows().size()) << "the five levels";
  EXPECT_EQ(CString("TSMC"), t->CellText(1, 0, &color, &align));
  EXPECT_EQ(CString("999.50"), t->CellText(49, 0, &color, &align));
  EXPECT_EQ(CString("1000.00"), t->CellText(50, 0, &color, &align));
  EXPECT_EQ(CString("1000.20"), t->CellText(50, 4, &color, &align)) << "the fifth ask";
  EXPECT_NE(CString("--"), t->CellText(101, 0, &color, &align));

  pane_->settings.SetHTType(3);
  t->OnSettingsChanged();
  ASSERT_EQ(10u, t->GetRows().size());
  const CString bidSide = t->CellText(71, 0, &color, &align), askSide = t->CellText(71, 5, &color, &align);
  CString bidWord, askWord;
  bidWord.LoadString(40240);
  askWord.LoadString(40241);
  EXPECT_EQ(bidWord, bidSide);
  EXPECT_EQ(askWord, askSide);
  EXPECT_EQ(t->GetRows()[0].band, t->GetRows()[4].band) << "each side its own band";
  EXPECT_NE(t->GetRows()[4].band, t->GetRows()[5].band);

  pane_->settings.SetHTType(4);
  t->OnSettingsChanged();
  ASSERT_EQ(3u, t->GetRows().size());
  EXPECT_EQ(t->GetRows()[0].band, t->GetRows()[1].band) << "one minute, one band";
  EXPECT_NE(t->GetRows()[1].band, t->GetRows()[2].band);
  EXPECT_EQ(CString("1000.50"), t->CellText(48, 1, &color, &align));
  // A new odd-lot deal reaches the table.
  src_.OddDeal(sym_, 9 * 3600 + 90, 100000, 10);
  Pump();
  EXPECT_EQ(4u, t->GetRows().size());
}
