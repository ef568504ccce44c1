// The trade grid: columns from tables, the total-row sort rule, the three-state header sort, the
// number and type cells, check columns, record replacement and the button cells' press and
// release.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeRow.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/backend.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPImageManager.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"

namespace {

// A grid row that owns its order, as the trade rows do.
class CTestRow : public CXTPReportRecord, public ITradeRow {
 public:
  explicit CTestRow(COrder* order = nullptr) : order_(order) {}
  // The row frees its order here, and a null order is harmless to delete. Two rows that hold the
  // same order would free it twice, so one of them has to be given another pointer, or null,
  // before both go.
  ~CTestRow() override { delete order_; }
  COrder* GetOrder() const override { return order_; }
  // The former order is not freed, which lets a caller take a shared order off a row. Whoever
  // replaces an order that no other row holds has to free the old one.
  void SetOrder(COrder* order) override { order_ = order; }

 private:
  COrder* order_;
};

// The order comes from the heap and belongs to the CTestRow it is passed to, which deletes it.
// Fields not named here keep what COrder's constructor gives them.
COrder* Order(const char* prod, int bs = 'B', int ot = 0, int tt = 0) {
  auto* o = new COrder;
  o->ProdID = prod;
  o->BS = bs;
  o->OT = ot;
  o->TT = tt;
  return o;
}

// The parent of the grid: keeps the cells' notifications (code, point's x).
class CNotifyParent : public CFrameWnd {
 public:
  std::vector<std::pair<int, int>> notes;
  int valueChanges = 0;  // the toolkit's value-changed notices
  std::vector<CXTPReportColumn*> headerClicks;
  int choiceChanges = 0;  // the option cells' choice messages

 protected:
  LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
    // The running count is returned, so the sender of a choice message gets a value above zero.
    // This message and WM_NOTIFY end here; a header click is noted and still goes on to the frame.
    if (msg == kMsgSpinChoiceChanged) return ++choiceChanges;
    if (msg == WM_NOTIFY) {
      // The cells' own codes carry the item block; the control's may be a bare header.
      const int code = (int)reinterpret_cast<NMHDR*>(l)->code;
      if (code == (int)XTP_NM_REPORT_VALUECHANGED) ++valueChanges;
      // A code above zero is taken as a sign that the larger item block lies behind the header, so
      // pt may be read. For kNotifyCellButton the x of that point is no coordinate but the id of
      // the clicked button, such as 6902.
      if (code > 0) notes.emplace_back(code, reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(l)->pt.x);
      return 0;
    }
    if (msg == WM_LOMB_HEADER_CLICK) headerClicks.push_back(reinterpret_cast<CXTPReportColumn*>(w));
    return CFrameWnd::WindowProc(msg, w, l);
  }
};

class TradeGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    DealMgrStart();
    parent_ = new CNotifyParent;
    ASSERT_TRUE(parent_->Create(nullptr, "Grid", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 300)));
    // 74 is the picture id. Because it is not 76, grid_ gets the large shared picture set, on
    // which the later tests with 32 pixel icons rely.
    ASSERT_TRUE(grid_.CreateControl(parent_, 6947, CRect(0, 0, 580, 280), 32, 16, 74, 0x50810115));
  }
  void TearDown() override {
    grid_.DestroyWindow();
    parent_->DestroyWindow();
    usertest::Pump();
    DealMgrStop();
  }
  CLombReportCol* AddColumn(int item, CRuntimeClass* cls = RUNTIME_CLASS(CLombReportCol)) {
    // The cast is unchecked, so cls has to be CLombReportCol or a class derived from it and has to
    // support CreateObject. The new column is handed to the grid, and the pointer returned is for
    // use while the grid keeps it.
    auto* col = static_cast<CLombReportCol*>(cls->CreateObject());
    col->Init(item, "c", 80, 0, -1, TRUE, DT_LEFT, TRUE, TRUE, TRUE);
    grid_.AddColumn(col);
    return col;
  }
  // The values are read through the rows, which follow the sort, and not through the records,
  // which stay in the order they were added. The item number is a place in the record, so it is
  // the same whatever the order of the columns.
  std::vector<double> ShownOrder(int item) {
    std::vector<double> out;
    for (int i = 0; i < grid_.GetRows()->GetCount(); ++i) {
      CXTPReportRecordItem* cell = grid_.GetRows()->GetAt(i)->GetRecord()->GetItem(item);
      auto* n = dynamic_cast<CXTPReportRecordItemNumber*>(cell);
      out.push_back(n != nullptr ? n->GetValue() : -1);  // -1: the total row
    }
    return out;
  }
  CNotifyParent* parent_ = nullptr;
  CLombReportCtrl grid_;
};

TEST_F(TradeGrid, ColumnTablesStopAtTheirFirstUnusableRow) {
  const ReportColumnDef rows[] = {
      {RUNTIME_CLASS(CLombRepColCheck), 0, kStrColFirst, 36, 0, true, DT_CENTER, true, true, false},
      {RUNTIME_CLASS(CLombReportCol), 1, kStrColFirst, 80, -1, true, DT_LEFT, false, true, true},
      {RUNTIME_CLASS(CLombRepColVol), 2, kStrColFirst, 60, -1, true, DT_RIGHT, true, true, false},
      {nullptr, 3, kStrColFirst, 60, -1, true, DT_RIGHT, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 4, kStrColFirst, 60, -1, true, DT_RIGHT, false, true, true},
      {RUNTIME_CLASS(CLombReportCol), 5, kStrColFirst, 60, -1, true, DT_RIGHT, false, true, true},
  };
  // Rows 0 to 2 become columns, then row 3 without a class stops the build and makes it return
  // FALSE. What was added before stays, and the usable rows 4 and 5 are not reached, hence 3
  // columns and not 5.
  EXPECT_FALSE(BuildReportColumns(&grid_, rows, 6));
  ASSERT_EQ(grid_.GetColumns()->GetCount(), 3);
  EXPECT_FALSE(grid_.GetColumns()->GetAt(0)->GetEditOptions()->m_bAllowEdit) << "a check is toggled, not typed";
  EXPECT_FALSE(grid_.GetColumns()->GetAt(0)->IsAutoSize());
  EXPECT_EQ(grid_.GetColumns()->GetAt(2)->GetEditOptions()->GetButtonCount(), 1) << "the volume's combo button";
  EXPECT_TRUE(BuildReportColumns(&grid_, rows, 3));
  EXPECT_EQ(grid_.GetColumns()->GetCount(), 3) << "the old columns go first";
  // A class that can be created is not enough: the plain toolkit column lacks what CLombReportCol
  // adds, so the row is refused. The old columns have been removed by then, which is why a failed
  // build leaves the grid with none.
  const ReportColumnDef notColumn[] = {{RUNTIME_CLASS(CXTPReportColumn), 0, kStrColFirst, 36, 0, true, 0, true, true, false}};
  EXPECT_FALSE(BuildReportColumns(&grid_, notColumn, 1));
  EXPECT_EQ(grid_.GetColumns()->GetCount(), 0);
}

TEST_F(TradeGrid, APickerIsReplacedButNeverEmptiedUnasked) {
  CLombReportCol* col = AddColumn(0);
  auto* picker = new CLombPicker;
  EXPECT_TRUE(col->SetPicker(picker, FALSE));
  // The second argument is the leave to end up without a picker. Null with FALSE is refused and
  // the old picker stays; null with TRUE empties the column.
  EXPECT_FALSE(col->SetPicker(nullptr, FALSE));
  EXPECT_EQ(col->GetPicker(), picker);
  EXPECT_TRUE(col->SetPicker(nullptr, TRUE));
  EXPECT_EQ(col->GetPicker(), nullptr);
}

TEST_F(TradeGrid, PriceColumnsOfferTheKindsOfTheTradeMode) {
  struct Case {
    int simType;
    std::vector<DWORD_PTR> values;
  } cases[] = {{1, {0, 4, 1, 2, 3}}, {0, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    // The mode is set before the column is made, so the choices it is created with already follow
    // it. Mode 1 puts kind 4 right after kind 0; mode 0 does not offer it.
    DealMgr()->SetTradeSimType(c.simType);
    auto* col = static_cast<CLombRepColPrice*>(AddColumn(0, RUNTIME_CLASS(CLombRepColPrice)));
    auto values = [col] {
      std::vector<DWORD_PTR> v;
      CXTPReportRecordItemConstraints* list = col->GetEditOptions()->GetConstraints();
      for (int i = 0; i < list->GetCount(); ++i) v.push_back(list->GetAt(i)->m_dwData);
      return v;
    };
    EXPECT_EQ(values(), c.values) << "simulation type " << c.simType;
    // Switching the kinds off empties the list, and switching them on fills it again in the same
    // order, so a column can be turned on and off repeatedly without collecting duplicates.
    col->EnablePriceKinds(FALSE);
    EXPECT_TRUE(values().empty());
    col->EnablePriceKinds(TRUE);
    EXPECT_EQ(values(), c.values);
    // A value of 0 leaves kind 4 alone in the list. That holds in both modes, even in mode 0,
    // whose own list does not contain a 4.
    col->SetPriceKinds(0);
    EXPECT_EQ(values(), std::vector<DWORD_PTR>{4});
  }
}

TEST_F(TradeGrid, ATotalRowStaysLastWhicheverWayItsColumnSorts) {
  CLombReportCol* col = AddColumn(0);
  for (double v : {3.0, 1.0, 2.0}) {
    auto* rec = new CXTPReportRecord;
    rec->AddItem(new CLombBaseRecItemNumber(v));
    grid_.AddRecord(rec);
  }
  // Two total rows make the sort compare a total with a total as well as with numbers, so that
  // case has to give a consistent answer too.
  for (int i = 0; i < 2; ++i) {
    auto* total = new CXTPReportRecord;
    total->AddItem(new CReportRecordItemAmount);
    grid_.AddRecord(total);
  }
  grid_.GetColumns()->SetSortColumn(col, TRUE);
  grid_.Populate();
  EXPECT_EQ(ShownOrder(0), (std::vector<double>{1, 2, 3, -1, -1}));
  // A descending sort turns comparisons round, so a total that simply counted as the largest value
  // would rise to the top. Its comparison has to look at the column's direction, and only then do
  // the totals stay under 3, 2, 1. Populate rebuilds the rows in the new order.
  grid_.GetColumns()->SetSortColumn(col, FALSE);
  grid_.Populate();
  EXPECT_EQ(ShownOrder(0), (std::vector<double>{3, 2, 1, -1, -1}));
}

TEST_F(TradeGrid, HeaderClicksSortUpThenDownThenNotAtAll) {
  CLombReportCol* col = AddColumn(0);
  auto* header = dynamic_cast<CCustomReportHeader*>(grid_.GetReportHeader());
  ASSERT_NE(header, nullptr);
  std::vector<int> directions;
  for (int i = 0; i < 4; ++i) {
    header->OnColumnClick(col, FALSE);
    directions.push_back(header->GetSortDirection());
  }
  EXPECT_EQ(directions, (std::vector<int>{1, -1, 0, 1}));
  // The fourth click has left the direction at 1, so the next click starts from an ascending sort.
  // With three states it would go to -1; here it goes straight to 0.
  header->SetThreeStateSort(FALSE);
  header->OnColumnClick(col, FALSE);
  EXPECT_EQ(header->GetSortDirection(), 0) << "up to down ends the sort in the other mode";
}

TEST_F(TradeGrid, NumberCellsShowGroupedValuesWithTheirAffixes) {
  struct Case {
    // The cells stand in no record, so the table owns and frees them. In the constructor with a
    // format, the suffix comes before the prefix: " sh" and "$" around 1234.5 give "$1,234.50 sh".
    std::unique_ptr<CReportRecordItemNumber> cell;
    BOOL blank;
    const char* caption;
  };
  Case cases[] = {
      {std::make_unique<CReportRecordItemNumber>(1234567.0, -1, "", "", 0), FALSE, "1,234,567"},
      {std::make_unique<CReportRecordItemNumber>(1234.5, "%.2f", 2, " sh", "$", 0), FALSE, "$1,234.50 sh"},
      {std::make_unique<CReportRecordItemNumber>(0.0, -1, "", "", 0), TRUE, ""},
      {std::make_unique<CReportRecordItemNumber>(CString("--"), -1, "", "", 0), FALSE, "--"},
      {std::make_unique<CReportRecordItemNumber>(CString("12.5"), -1, "", "", 0), FALSE, "12.5"},
      {std::make_unique<CReportRecordItemNumber>(CString("1,160,000"), -1, "", "", 0), FALSE, "1,160,000"},
  };
  for (Case& c : cases) {
    // The flag matters just for a value of zero: the third cell holds 0.0 and shows nothing with
    // it. Text cells such as "--" show their text as given, with no grouping or format applied.
    c.cell->SetBlankWhenZero(c.blank);
    EXPECT_EQ(c.cell->GetCaption(nullptr), c.caption);
  }
  EXPECT_DOUBLE_EQ(cases[4].cell->GetValue(), 12.5) << "a text cell sorts by its number";
  // A plain conversion of "1,160,000" would stop at the first comma and give 1, and the cell would
  // sort below 12.5.
  EXPECT_DOUBLE_EQ(cases[5].cell->GetValue(), 1160000.0) << "its grouping commas left out, not read up to the first";
}

TEST_F(TradeGrid, TypeCellsSortByTheOrdersOfTheirRows) {
  CLombReportCol* col = AddColumn(0);
  struct RowDef {
    int ot, bs, tt;
  } defs[] = {{0, 'S', 1}, {3, 'B', 0}, {0, 'B', 2}, {4, 'S', 7}};
  for (const RowDef& d : defs) {
    auto* rec = new CTestRow(Order("2330", d.bs, d.ot, d.tt));
    // The cells carry the same text, so the order can come just from the COrder behind each row.
    // TT differs in the four orders and serves as the tag by which the shown rows are told apart.
    rec->AddItem(new CReportRecordTypeSortItem("x"));
    grid_.AddRecord(rec);
  }
  auto shown = [this] {
    std::vector<int> out;
    for (int i = 0; i < grid_.GetRows()->GetCount(); ++i)
      out.push_back(dynamic_cast<CTestRow*>(grid_.GetRows()->GetAt(i)->GetRecord())->GetOrder()->TT);
    return out;
  };
  col->SetSortKind(1);  // order type group, then side
  // By kind 1 the two orders of type 0 come first, the buy (tag 2) before the sell (tag 1), then
  // type 3 (tag 0) and type 4 (tag 7). Side counts within a type; if it ruled, the type 3 buy
  // would stand before the type 0 sell.
  grid_.GetColumns()->SetSortColumn(col, TRUE);
  grid_.Populate();
  EXPECT_EQ(shown(), (std::vector<int>{2, 1, 0, 7}));
  col->SetSortKind(2);  // trade type: other, 0, 2, 1
  grid_.Populate();
  EXPECT_EQ(shown(), (std::vector<int>{7, 0, 2, 1}));
}

TEST_F(TradeGrid, CheckColumnsAreSetAndFoundAsAWhole) {
  EXPECT_FALSE(grid_.SetAllChecked(TRUE, 0)) << "no records";
  EXPECT_EQ(grid_.FindFirstCheckedRecord(0), nullptr);
  AddColumn(0, RUNTIME_CLASS(CLombRepColCheck));
  std::vector<CXTPReportRecord*> recs;
  for (int i = 0; i < 3; ++i) {
    auto* rec = new CXTPReportRecord;
    auto* check = new CLombKeyedTextItem(FALSE, "");
    // The middle check is locked, so setting the whole column has to pass it by and still report
    // success for the other two.
    check->SetEditable(i != 1);
    rec->AddItem(check);
    recs.push_back(grid_.AddRecord(rec));
  }
  EXPECT_TRUE(grid_.SetAllChecked(TRUE, 0));
  EXPECT_FALSE(recs[1]->GetItem(0)->IsChecked()) << "a locked check stays";
  EXPECT_EQ(grid_.FindFirstCheckedRecord(0), recs[0]);
  // The toggle clears record 0. Record 1 was locked and stayed unchecked, so the search has to run
  // on to record 2 and not stop at the first miss.
  EXPECT_TRUE(grid_.ToggleRecordCheck(recs[0], 0));
  EXPECT_EQ(grid_.FindFirstCheckedRecord(0), recs[2]);
  EXPECT_FALSE(grid_.ToggleRecordCheck(recs[0], 5)) << "no such item";
}

TEST_F(TradeGrid, AReplacedRecordFreesItsOrderAndKeepsItsPlace) {
  AddColumn(0);
  for (const char* prod : {"1101", "2330", "2317"}) {
    auto* rec = new CTestRow(Order(prod));
    rec->AddItem(new CLombBaseRecItemText(prod));
    grid_.AddRecord(rec);
  }
  // The middle row's second-leg child shares its parent's order.
  auto* middle = dynamic_cast<CTestRow*>(grid_.GetRecords()->GetAt(1));
  // Parent and child now hold one COrder, and both destructors delete what they hold. Replacing
  // the parent therefore has to take the order off one of them before the rows go, or it would be
  // freed twice.
  auto* child = new CTestRow(middle->GetOrder());
  child->AddItem(new CLombBaseRecItemText("leg"));
  middle->GetChilds()->Add(child);
  auto* fresh = new CTestRow(Order("2454"));
  fresh->AddItem(new CLombBaseRecItemText("2454"));
  ASSERT_TRUE(grid_.ReplaceRecord(fresh, FALSE, 1));
  EXPECT_EQ(grid_.GetRecords()->GetAt(1), fresh);
  EXPECT_EQ(grid_.GetRecords()->GetCount(), 3);
  // A refused record is not taken over by the grid, so the caller still owns it, and the
  // unique_ptr frees it. The accepted records in this test are raw pointers because the grid takes
  // them.
  std::unique_ptr<CTestRow> nowhere(new CTestRow);
  EXPECT_FALSE(grid_.ReplaceRecord(nowhere.get(), FALSE, -1)) << "a replacement needs a place";
  auto* appended = new CTestRow(Order("3008"));
  // With TRUE the record goes to the end and the place is not used, so -1 is accepted here
  // although it was refused above. The three records become four and the new one has index 3.
  EXPECT_TRUE(grid_.ReplaceRecord(appended, TRUE, -1));
  EXPECT_EQ(grid_.GetRecords()->GetAt(3), appended);
}

TEST_F(TradeGrid, AButtonCellClicksOnlyWhatWasPressedInside) {
  AddColumn(0);
  auto* buttons = new CPtrArray;
  buttons->Add(MakeCellButton(6901, "Cancel"));
  buttons->Add(MakeCellButton(6902, "Modify"));
  auto* rec = new CXTPReportRecord;
  auto* cell = new CLombButtonsItem(buttons);
  rec->AddItem(cell);
  grid_.AddRecord(rec);
  grid_.Populate();
  usertest::Pump();
  CXTPReportRow* row = grid_.GetRows()->GetAt(0);
  ASSERT_NE(row, nullptr);
  const CRect at = row->GetItemRect(cell);
  ASSERT_FALSE(at.IsRectEmpty());
  // The grid holds a single row, so a point two pixels above the bottom of the report area lies
  // under the last row and belongs to no cell.
  const int y = at.CenterPoint().y, below = grid_.GetReportRectangle().bottom - 2;
  // The press holds a button down and the click on the row reports the held one, wherever in the
  // cell the button goes up; a press between the buttons or a release off the rows reports nothing.
  const struct {
    int downX, upX, upY;
    int reported;  // 0: nothing
  } cases[] = {{40, 40, y, 6902}, {10, 40, y, 6901}, {37, 40, y, 0}, {10, 10, below, 0}};
  for (const auto& c : cases) {
    parent_->notes.clear();
    // The rectangles are set by hand, so that the hits do not depend on font or layout. Counted
    // from the cell's left, the first button covers 0 to 35 and the second 38 to 73; the press at
    // 37 falls in the gap between them.
    cell->GetButton(0)->rc = CRect(at.left, at.top, at.left + 36, at.bottom);
    cell->GetButton(1)->rc = CRect(at.left + 38, at.top, at.left + 74, at.bottom);
    grid_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.left + c.downX, y));
    grid_.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.left + c.upX, c.upY));
    std::vector<std::pair<int, int>> want;
    if (c.reported != 0) want.emplace_back((int)kNotifyCellButton, c.reported);
    // A click on a row can bring the parent other notices too, so the list is reduced to the
    // button notices before it is compared.
    std::vector<std::pair<int, int>> got;
    for (const auto& n : parent_->notes)
      if (n.first == (int)kNotifyCellButton) got.push_back(n);
    EXPECT_EQ(got, want) << c.downX << " -> " << c.upX;
    EXPECT_FALSE(cell->GetButton(0)->bPressed || cell->GetButton(1)->bPressed) << "the release lets every button up";
  }
}

TEST_F(TradeGrid, AllGridsShareOnePainter) {
  CLombReportCtrl second;
  ASSERT_TRUE(second.CreateControl(parent_, 6948, CRect(0, 0, 100, 100), 16, 16, 76, 0x50810115));
  // One painter serves both grids, so a font or setting changed through one grid's painter also
  // changes how the other is drawn, and no grid may treat the painter as its own.
  EXPECT_EQ(second.GetPaintManager(), grid_.GetPaintManager());
  EXPECT_NE(dynamic_cast<CLombRepPaintMgr*>(grid_.GetPaintManager()), nullptr);
  second.DestroyWindow();
}

// A grid shows the pictures of the shared set its picture id names: 76 the small one, any other
// the large one.
TEST_F(TradeGrid, AGridTakesTheSharedPictureSetItsPictureIdNames) {
  EXPECT_EQ(grid_.GetImageManager(), GetSharedImageManager(FALSE));
  CLombReportCtrl small;
  ASSERT_TRUE(small.CreateControl(parent_, 6948, CRect(0, 0, 100, 100), 16, 16, 76, 0x50810115));
  EXPECT_EQ(small.GetImageManager(), GetSharedImageManager(TRUE));
  EXPECT_NE(GetSharedImageManager(TRUE), GetSharedImageManager(FALSE));
  small.DestroyWindow();
}

// A grid with the right-to-left reading style draws its texts in that order; others as the DC was.
TEST_F(TradeGrid, ARightToLeftGridDrawsItsTextsRightToLeft) {
  struct DrawnGrid : CLombReportCtrl {
    using CLombReportCtrl::OnDraw;
  };
  const struct {
    DWORD exStyle;
    UINT align;
  } cases[] = {{0, TA_LEFT}, {WS_EX_RTLREADING, TA_RTLREADING}};
  for (const auto& c : cases) {
    DrawnGrid grid;
    ASSERT_TRUE(grid.CreateControl(parent_, 6948, CRect(0, 0, 100, 100), 16, 16, 76, 0x50810115));
    // ModifyStyleEx first takes the style away and then adds the one of the case. The first case
    // therefore ends up without it, whatever CreateControl had set.
    grid.ModifyStyleEx(WS_EX_RTLREADING, c.exStyle);
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, 100, 100);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    grid.OnDraw(CDC::FromHandle(mem));
    // The alignment is read from the DC after OnDraw has returned, so drawing has to leave it
    // there. TA_LEFT is 0, so the first case expects the reading bit to be clear.
    EXPECT_EQ(::GetTextAlign(mem) & TA_RTLREADING, c.align) << c.exStyle;
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    grid.DestroyWindow();
  }
}

// A DC that measures as a memory DC does and keeps each text it draws with its place and flags.
class TextDC : public CDC {
 public:
  struct Drawn {
    CString text;
    CRect rc;
    UINT format;
  };
  std::vector<Drawn> drawn;
  // Calls with DT_CALCRECT just measure and are not kept. The others are recorded and then really
  // drawn, so the caller gets true sizes back. A negative count means a text that ends at its zero
  // byte, and the text is copied, since the caller's buffer may not last.
  int DrawText(LPCTSTR text, int count, LPRECT rc, UINT format) override {
    if ((format & DT_CALCRECT) == 0)
      drawn.push_back({CString(text, count < 0 ? static_cast<int>(std::strlen(text)) : count), CRect(*rc), format});
    return CDC::DrawText(text, count, rc, format);
  }
};

TEST(TradePainter, CellTextKeepsTwoPixelMarginsAndCentresWrappedText) {
  struct Case {
    const char* text;
    int align;
    CRect cell;
    bool drawn;
    CRect expect;  // where the text goes; top -1: below the cell top by half the room left, less 2
    UINT flags;
  };
  // These flags are expected on top of the alignment when the text is one line. A word-wrapped
  // text gets DT_NOPREFIX alone, since an end ellipsis and a single line would undo the wrapping.
  const UINT line = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE;
  const Case cases[] = {
      {"12.50", DT_RIGHT, CRect(10, 0, 90, 20), true, CRect(12, 0, 88, 20), DT_RIGHT | line},
      {"7", DT_RIGHT | DT_VCENTER, CRect(10, 0, 90, 20), true, CRect(12, 0, 88, 20), DT_RIGHT | DT_VCENTER | line},
      {"abc", DT_CENTER, CRect(0, 5, 60, 25), true, CRect(2, 5, 58, 25), DT_CENTER | line},
      {"", DT_LEFT, CRect(0, 0, 60, 20), false, CRect(), 0},
      {"a b", DT_LEFT | DT_WORDBREAK, CRect(0, 0, 60, 60), true, CRect(2, -1, 58, 60), DT_LEFT | DT_WORDBREAK | DT_NOPREFIX},
  };
  CLombRepPaintMgr paint;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // The arguments name no grid, row or column: the painter has to manage with the DC, the
    // rectangle and the alignment. A cell from 10 to 90 gives a text place from 12 to 88.
    XTP_REPORTRECORDITEM_DRAWARGS args;
    args.pDC = &dc;
    args.rcItem = c.cell;
    args.nTextAlign = c.align;
    XTP_REPORTRECORDITEM_METRICS metrics;
    metrics.strText = c.text;
    paint.DrawItemCaption(&args, &metrics);
    if (!c.drawn) {
      EXPECT_TRUE(dc.drawn.empty());
      continue;
    }
    ASSERT_EQ(1u, dc.drawn.size());
    CRect expect = c.expect;
    // DrawText does not centre wrapped text vertically, so the painter moves the top itself. In
    // the 60 pixel cell a text 16 high starts at (60 - 16) / 2 - 2 = 20, while the bottom of the
    // rectangle stays at 60.
    if (expect.top == -1) {
      const int h = dc.GetTextExtent(c.text).cy;
      expect.top = c.cell.top + (c.cell.Height() - h) / 2 - 2;
    }
    EXPECT_EQ(expect, dc.drawn[0].rc);
    EXPECT_EQ(c.flags, dc.drawn[0].format);
    EXPECT_STREQ(c.text, dc.drawn[0].text);
  }
}

// The grid's cells hand the painter their column's alignment: a single line with the vertical
// centring flag, a word-wrapped text without it (the painter places that one itself).
TEST_F(TradeGrid, ACellsTextIsDrawnWithItsColumnsAlignmentAndASingleLineCentred) {
  struct DrawnGrid : CLombReportCtrl {
    using CLombReportCtrl::OnDraw;
  };
  DrawnGrid grid;
  ASSERT_TRUE(grid.CreateControl(parent_, 6948, CRect(0, 0, 300, 120), 16, 16, 76, 0x50810115));
  const struct {
    const char* text;
    int align;
    UINT want;
  } cases[] = {{"right", DT_RIGHT, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX},
               {"centre", DT_CENTER, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX},
               {"wrapped", DT_LEFT | DT_WORDBREAK, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX}};
  auto* record = new CXTPReportRecord;
  for (int i = 0; i < 3; ++i) {
    auto* col = new CLombReportCol;
    // The columns have a fixed 90 pixels and take up 270 of the grid's 300, so the three cells are
    // in view and are drawn. Each alignment is set on the column, not on the cell, because the
    // column is where the cell gets it.
    col->Init(i, "c", 90, 0, -1, FALSE, cases[i].align, TRUE, TRUE, TRUE);
    grid.AddColumn(col);
    record->AddItem(new CXTPReportRecordItemText(cases[i].text));
  }
  grid.AddRecord(record);
  grid.Populate();
  TextDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  HDC screen = ::GetDC(nullptr);
  // A new memory DC holds a bitmap of one pixel, so one of the grid's size is selected to give the
  // drawing room.
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 300, 120);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bmp);
  grid.OnDraw(&dc);
  ::SelectObject(dc.GetSafeHdc(), old);
  ::DeleteObject(bmp);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int found = 0;
    for (const auto& d : dc.drawn)
      if (d.text == c.text) {
        ++found;
        EXPECT_EQ(c.want, d.format);
      }
    // Exactly one hit per text shows both a cell left out and a cell drawn twice. The header's
    // captions also land in the record and are passed over by their text.
    EXPECT_EQ(1, found);
  }
  grid.DestroyWindow();
}

// A header caption with an icon is centred with the icon at the grid's own picture size: with
// the 32-pixel set the pair is centred as 34 pixels wider than the caption alone.
TEST_F(TradeGrid, AHeaderIconIsCentredAtItsOwnSize) {
  ASSERT_EQ(32, grid_.GetImageManager()->GetIconSize().cx);
  ASSERT_GT(grid_.GetImageManager()->GetCount(), 0);
  auto* column = new CXTPReportColumn(0, "Price", 200, FALSE);
  // A sortable column could need room for a sort mark, which would move the caption; without it
  // just the text and the icon count.
  column->SetSortable(FALSE);
  grid_.AddColumn(column);
  CLombRepPaintMgr paint;
  const CRect cell(0, 0, 200, 30);
  for (int icon : {-1, 0}) {
    SCOPED_TRACE(icon);
    column->SetIconID(icon);
    TextDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // The width has to be taken in the font the painter uses for captions, or the expected place
    // would be off. The old font goes back in before the painter gets the DC.
    CFont* old = dc.SelectObject(&paint.m_fontCaption);
    const int width = dc.GetTextExtent("Price").cx;
    dc.SelectObject(old);
    paint.DrawColumn(&dc, column, grid_.GetReportHeader(), cell, FALSE);
    ASSERT_EQ(1u, dc.drawn.size());
    // The caption has 3 pixels on either side, hence the 6. For a caption 30 wide the text starts
    // at (200 - 36) / 2 + 3 = 85 without an icon and at (200 - 70) / 2 + 34 + 3 = 102 with one:
    // the text moves by 17, half of the icon's 34.
    const int iconRoom = icon < 0 ? 0 : 32 + 2;
    EXPECT_EQ((cell.left + cell.right - (width + 6 + iconRoom)) / 2 + iconRoom + 3, dc.drawn[0].rc.left);
  }
}

// The fit gives a column with an icon the icon's own width and 2 more, at the size of the
// grid's picture set (32 pixels in the large set).
TEST_F(TradeGrid, TheFitCountsAColumnsIconAtItsOwnSize) {
  ASSERT_EQ(32, grid_.GetImageManager()->GetIconSize().cx);
  auto* column = new CXTPReportColumn(0, "Price", 200, TRUE);
  column->SetSortable(FALSE);
  grid_.AddColumn(column);
  int plain = 0;
  // The order of the two passes matters: the one without an icon stores the plain width against
  // which the second is compared. The grid has no records, so the caption alone sets that width.
  for (int icon : {-1, 0}) {
    SCOPED_TRACE(icon);
    column->SetIconID(icon);
    std::vector<CXTPReportColumn*> columns;
    std::vector<int> widths;
    grid_.MeasureColumnWidths(columns, widths);
    ASSERT_EQ(1u, widths.size());
    if (icon < 0) plain = widths[0];
    else EXPECT_EQ(plain + 32 + 2, widths[0]);
  }
  EXPECT_EQ(32, grid_.ColumnIconWidth());
}

TEST(TradePainter, TheGroupByPromptKeepsItsTextAndAnEmptyGridShowsNone) {
  CLombRepPaintMgr paint;
  EXPECT_EQ(TradeString(37474), paint.m_strNoGroupBy) << "the prompt's text, never drawn";
  EXPECT_TRUE(paint.m_strNoItems.IsEmpty());
}

TEST(TradePainter, CheckBoxesAndTreeSignsAreTheGlyphPictures) {
  CLombRepPaintMgr paint;
  ASSERT_EQ(6, paint.GetGlyphImages().GetImageCount()) << "bitmap 75 in 12 x 12 cells";
  HDC screen = ::GetDC(nullptr);
  CDC dc;
  dc.Attach(::CreateCompatibleDC(screen));
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, 80, 20);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), bmp);
  // The background is a colour none of the expected glyph pixels has, so a pixel that still shows
  // it was left untouched by the picture.
  const COLORREF back = RGB(10, 200, 30), white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  const COLORREF grey = RGB(224, 224, 224), greyInk = RGB(128, 128, 128);
  struct Case {
    const char* what;
    int x;
    std::function<void(CDC*, CRect)> draw;
    CPoint ink, face, masked;  // in the cell: an ink pixel, a face one, one the mask lets through
    COLORREF inkColour, faceColour;
  };
  const Case cases[] = {
      {"unchecked", 0, [&](CDC* d, CRect r) { paint.DrawCheckBox(d, r, FALSE, TRUE); }, {-1, -1}, {6, 6}, {-1, -1}, black, white},
      {"checked", 20, [&](CDC* d, CRect r) { paint.DrawCheckBox(d, r, TRUE, TRUE); }, {5, 7}, {2, 2}, {-1, -1}, black, white},
      {"collapsed", 40, [&](CDC* d, CRect r) { paint.DrawTreeGlyph(d, r, FALSE); }, {5, 3}, {3, 3}, {0, 0}, black, white},
      {"expanded", 60, [&](CDC* d, CRect r) { paint.DrawTreeGlyph(d, r, TRUE); }, {3, 5}, {5, 3}, {11, 11}, black, white},
      {"unchecked, no click", 0, [&](CDC* d, CRect r) { paint.DrawCheckBox(d, r, FALSE, FALSE); }, {-1, -1}, {6, 6}, {-1, -1}, black, grey},
      {"checked, no click", 20, [&](CDC* d, CRect r) { paint.DrawCheckBox(d, r, TRUE, FALSE); }, {5, 7}, {2, 2}, {-1, -1}, greyInk, grey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The strip is filled afresh for each case, since the cases without a click reuse the places
    // at 0 and 20, where an earlier glyph would otherwise remain.
    dc.FillSolidRect(0, 0, 80, 20, back);
    c.draw(&dc, CRect(c.x, 0, c.x + 12, 12));
    // A point of -1, -1 means that the case has no such pixel, as with the ink of an unchecked
    // box. The face pixel is checked in each case.
    if (c.ink.x >= 0) EXPECT_EQ(c.inkColour, dc.GetPixel(c.x + c.ink.x, c.ink.y));
    EXPECT_EQ(c.faceColour, dc.GetPixel(c.x + c.face.x, c.face.y));
    if (c.masked.x >= 0) EXPECT_EQ(back, dc.GetPixel(c.x + c.masked.x, c.masked.y)) << "magenta is the mask";
    EXPECT_NE(back, dc.GetPixel(c.x + 1, 1));
  }
  ::SelectObject(dc.GetSafeHdc(), old);
  ::DeleteObject(bmp);
}

TEST(TradeEditCells, TheNumberEditorAdmitsWhatItsDecimalsHold) {
  // A decimals value of -1 sets no limit, so "12.34" still takes a 5. With 0 the point itself is
  // refused, and with 2 a third decimal is. A backspace passes even when the decimals are full, or
  // the user could not delete.
  struct Case {
    const char* text;
    char ch;
    int decimals;
    bool taken;
  } cases[] = {
      {"12", '3', -1, true},    {"12", 'a', -1, false},  {"12", '.', 0, false},   {"12", '.', 2, true},
      {"12.34", '5', 2, false}, {"12.34", '5', -1, true}, {"12.3", '4', 2, true},  {"", '-', 2, true},
      {"12.34", '\b', 2, true}, {"1", '%', 0, true},      {"1", ' ', -1, false},
  };
  // The character goes through unsigned char first, so that one above 127 would not turn into a
  // huge number when it is widened.
  for (const Case& c : cases)
    EXPECT_EQ(LombEditAcceptsChar(c.text, (UINT)(unsigned char)c.ch, c.decimals) != FALSE, c.taken)
        << c.text << " + " << c.ch << " at " << c.decimals;
  // TRUE keeps a minus sign at the very front and drops the others, so "-1-2" becomes "-12" and
  // "1-" becomes "1". FALSE drops them wherever they stand.
  EXPECT_EQ(LombStripMinus("-1-2", TRUE), "-12");
  EXPECT_EQ(LombStripMinus("-1-2", FALSE), "12");
  EXPECT_EQ(LombStripMinus("1-", TRUE), "1");
}

TEST(TradeEditCells, AnEditCellShowsItsNumberWithoutTrailingZeros) {
  struct Case {
    double value;
    const char* caption;
  } cases[] = {{0.1, "0.1"}, {100, "100"}, {12.5, "12.5"}, {3, "3"}, {-0.25, "-0.25"}};
  // Zeros may be taken off just behind a decimal point: 12.50 may shrink to 12.5, but 100 has to
  // stay 100 and not become 1.
  for (const Case& c : cases) EXPECT_EQ(CLombRecItemEdit(c.value).GetCaption(nullptr), c.caption);
  CLombRecItemEdit cell(1);
  cell.OnEditChanged(nullptr, "42.75");
  EXPECT_DOUBLE_EQ(cell.GetValue(), 42.75);
  cell.OnEditChanged(nullptr, "abc");
  EXPECT_DOUBLE_EQ(cell.GetValue(), 0) << "no number is 0";
}

TEST_F(TradeGrid, ComboCellsShowAndTakeTheColumnsChoices) {
  CLombReportCol* col = AddColumn(0, RUNTIME_CLASS(CLombRepColBS));
  CLombRecItemCombo side('B');
  EXPECT_EQ(side.GetCaption(col), TradeString(kStrBuy));
  // The typed text is turned back into a value through the column's choices, so the arguments need
  // the column; the row may be null here.
  XTP_REPORTRECORDITEM_ARGS args(&grid_, nullptr, col);
  side.OnEditChanged(&args, TradeString(kStrSell));
  EXPECT_EQ(side.GetValue(), (UINT)'S');
  side.OnEditChanged(&args, "no such side");
  EXPECT_EQ(side.GetValue(), (UINT)'S') << "a text of no choice changes nothing";
  CLombRecItemCombo unlisted(7);
  unlisted.SetCaption("own");
  EXPECT_EQ(unlisted.GetCaption(col), "own") << "a value of no choice shows the toolkit's caption";
  EXPECT_EQ(CLombRecItemComboOT(7).GetCaption(col), "");
  // The column lists sides, not order types, so this caption comes from the cell's own names. An
  // order type the cell has no name for, such as 7, gives an empty text.
  EXPECT_EQ(CLombRecItemComboOT(0).GetCaption(col), TradeString(37153));
  EXPECT_EQ(CLombRecItemComboTT(2).GetCaption(col), TradeString(kStrTTAfterHours));
  const struct {
    UINT tt;
    CString caption;
  } tradeTypes[] = {{0, TradeString(37145)}, {1, TradeString(38082)}, {2, TradeString(37147)},
                    {11, TradeString(38080)}, {9, ""}, {3, ""}};
  for (const auto& c : tradeTypes) EXPECT_EQ(CLombRecItemComboTT(c.tt).GetCaption(col), c.caption) << c.tt;
  EXPECT_EQ(CLombRecItemComboCond('I').GetCaption(col), TradeString(kStrCondIOC));
  EXPECT_EQ(CLombRecItemComboCond('I').GetCaption(nullptr), "") << "no column, no caption";

  // A press on the drop-down button makes the next edit open the list; a release ends it.
  CLombRecItemComboTT tt(0);
  // The button covers x from 64 to 81, so the press at 70 hits it and the one at 10 does not. A
  // press beside the button also clears a mark left from before, so the next edit cannot open the
  // list by mistake.
  tt.SetButtonRect(CRect(64, 0, 81, 20));
  tt.OnMouseMove(kLombPressFlag, CPoint(70, 5));
  EXPECT_TRUE(tt.IsDropPending());
  tt.OnMouseMove(kLombPressFlag, CPoint(10, 5));
  EXPECT_FALSE(tt.IsDropPending()) << "a press beside the button";
  tt.OnMouseMove(kLombPressFlag, CPoint(70, 5));
  tt.OnMouseMove(kLombReleaseFlag, CPoint(70, 5));
  EXPECT_FALSE(tt.IsDropPending());
  tt.SetEnabled(FALSE);
  tt.OnMouseMove(kLombPressFlag, CPoint(70, 5));
  EXPECT_FALSE(tt.IsDropPending()) << "a disabled combo ignores presses";
}

TEST_F(TradeGrid, AutoFitMeasuresComboCellsByTheirBestWidth) {
  CLombReportCol* combo = AddColumn(0);
  AddColumn(1);
  auto* rec = new CTestRow(Order("2330"));
  rec->AddItem(new CLombRecItemComboOT(0u));
  rec->AddItem(new CXTPReportRecordItemText("1"));
  grid_.AddRecord(rec);
  grid_.Populate();
  std::vector<CXTPReportColumn*> cols;
  std::vector<int> widths;
  // The two vectors are filled side by side: widths[0] belongs to cols[0], and the result is the
  // number of columns measured.
  ASSERT_EQ(2, grid_.MeasureColumnWidths(cols, widths));
  CClientDC dc(&grid_);
  CFont* old = dc.SelectObject(&grid_.GetPaintManager()->m_fontCaption);
  const CString shown = rec->GetItem(0)->GetCaption(combo);
  // The cell is asked with the same font, text width and count of 5 that the fit is expected to
  // use, so the test compares with the cell's own answer and does not repeat its formula.
  const int best = static_cast<CLombRecItemCombo*>(rec->GetItem(0))->GetBestWidth(&dc, combo, dc.GetTextExtent(shown).cx, 5);
  const int caption = dc.GetTextExtent("c").cx;
  const int one = dc.GetTextExtent("1").cx;
  dc.SelectObject(old);
  ASSERT_GT(best, 0);
  EXPECT_EQ(std::max(best, caption) + 6, widths[0]);  // room for five characters and the button
  EXPECT_EQ(std::max(one, caption) + 6, widths[1]);   // a plain cell: its text only
}

// One record that stands for every row of a virtual grid: row 900 alone holds a wide text, which
// the row gives by index through its parent's hook while its parent is a host of such rows. The
// cell it holds says otherwise, so only the hook's text can widen the column.
class CVirtualWideRow : public CXTPReportRecord, public ITradeRow {
 public:
  explicit CVirtualWideRow(bool bHosted = true) : m_bHosted(bHosted) { AddItem(new CXTPReportRecordItemText("1")); }
  COrder* GetOrder() const override { return nullptr; }
  void SetOrder(COrder*) override {}
  // One record stands for the 1000 rows, so the text can depend just on the index of the row
  // passed in. FALSE means the hook has no text to give, which is also the answer without a parent
  // or a row or for another item.
  BOOL GetVirtualCellText(CWnd* pParent, CXTPReportRow* pRow, int nItem, CString* pOut) override {
    if (!m_bHosted || pParent == nullptr || pRow == nullptr || nItem != 0) return FALSE;
    *pOut = pRow->GetIndex() == 900 ? "WWWWWWWWWWWW" : "1";
    return TRUE;
  }

 private:
  bool m_bHosted;
};

// A fit of a virtual grid measures the rows of the pages around the top row, wherever it stands,
// by the texts the row's hook gives; under a parent that is no host nothing is measured.
TEST_F(TradeGrid, AutoFitOfVirtualRowsMeasuresThePagesAroundTheTopRow) {
  AddColumn(0);
  grid_.SetVirtualMode(new CVirtualWideRow(false), 1000);
  grid_.Populate();
  {
    // From row 890 the wide row 900 lies within the pages that get measured, so a fit that ignored
    // the hook's refusal could not hide behind a far-off top row.
    grid_.SetTopRow(890);
    std::vector<CXTPReportColumn*> cols;
    std::vector<int> widths;
    grid_.MeasureColumnWidths(cols, widths);
    CClientDC dc(&grid_);
    CFont* old = dc.SelectObject(&grid_.GetPaintManager()->m_fontCaption);
    const int caption = dc.GetTextExtent("c").cx;
    dc.SelectObject(old);
    EXPECT_EQ(widths[0], caption + 6) << "the caption alone";
  }
  grid_.SetVirtualMode(new CVirtualWideRow, 1000);
  grid_.Populate();
  CClientDC dc(&grid_);
  CFont* old = dc.SelectObject(&grid_.GetPaintManager()->m_fontCaption);
  const int wide = dc.GetTextExtent("WWWWWWWWWWWW").cx, narrow = std::max(dc.GetTextExtent("1").cx, dc.GetTextExtent("c").cx);
  dc.SelectObject(old);
  // Row 900 is found from 890, ten rows above it, and from 905, five rows below it, so the fit
  // looks both ways from the top row. From 0 and from 999 it is too far off, and the column stays
  // narrow.
  const struct {
    int top, width;
  } cases[] = {{0, narrow + 6}, {890, wide + 6}, {905, wide + 6}, {999, narrow + 6}};
  for (const auto& c : cases) {
    grid_.SetTopRow(c.top);
    std::vector<CXTPReportColumn*> cols;
    std::vector<int> widths;
    ASSERT_EQ(1, grid_.MeasureColumnWidths(cols, widths));
    EXPECT_EQ(widths[0], c.width) << "top row " << c.top;
  }
}

TEST_F(TradeGrid, ATotalRowStaysBelowSpinCellsWhicheverWayTheySort) {
  CLombReportCol* col = AddColumn(0);
  CLombRecItemComboSpin price(580, 1);
  CReportRecordItemAmount total;
  for (BOOL up : {TRUE, FALSE}) {
    col->SetSortIncreasing(up);
    // For a descending column the sort reverses the result, so the cells reverse theirs as well
    // and the total still ends up last. Both sides are checked because a sort needs a.Compare(b)
    // and b.Compare(a) to have opposite signs.
    EXPECT_EQ(up ? -1 : 1, price.Compare(col, &total));
    EXPECT_EQ(up ? 1 : -1, total.Compare(col, &price));
  }
}

TEST_F(TradeGrid, OrderTypeCombosSortByTheOrdersType) {
  CLombReportCol* col = AddColumn(0);
  for (int ot : {6, 5, 3, 0}) {
    auto* rec = new CTestRow(Order("2330", 'B', ot));
    rec->AddItem(new CLombRecItemComboOT((UINT)ot));
    grid_.AddRecord(rec);
  }
  // The expected order 3, 0, 5, 6 is neither numeric nor the order of adding, so the cells have to
  // compare by a ranking of the types and not by the bare numbers. 3 is also added ahead of 0;
  // keep that in mind when changing the list.
  grid_.GetColumns()->SetSortColumn(col, TRUE);
  grid_.Populate();
  std::vector<int> shown;
  for (int i = 0; i < grid_.GetRows()->GetCount(); ++i)
    shown.push_back(dynamic_cast<CTestRow*>(grid_.GetRows()->GetAt(i)->GetRecord())->GetOrder()->OT);
  EXPECT_EQ(shown, (std::vector<int>{3, 0, 5, 6}));
}

}  // namespace

namespace {

// A row whose spin table steps prices by 5 and refuses other items.
class CLadderRow : public CTestRow, public ILombSpinTable {
 public:
  explicit CLadderRow(COrder* order) : CTestRow(order) {}
  // The direction is 1 or -1, so 585 goes to 590 or 580. For an item other than 1 the row refuses
  // and leaves *pNext as it was, so a caller has to look at the result before using the value.
  BOOL SpinStep(int nItem, double dValue, int nDirection, double* pNext) override {
    if (nItem != 1) return FALSE;
    *pNext = dValue + 5 * nDirection;
    return TRUE;
  }
};

}  // namespace

TEST(TradeEditCells, SpinCellsCleanWhatIsTypedAndStepWithinTheirBounds) {
  const struct {
    int kind;
    const char* typed;
    CString kept;
  } texts[] = {
      {2, "1.5", "15"}, {2, "1.2.3", "123"}, {2, "-7", "7"}, {1, "12.5", "12.5"},
      {1, "999999999", TradeString(kStrPriceMarket)}, {0, "3.25", "3.25"},
  };
  // Kind 2 keeps digits alone, so "1.5" becomes "15" and "-7" becomes "7". Kind 1 keeps the
  // decimal point and turns the number 999999999 into the market price's name; kind 0 leaves
  // "3.25" as it is.
  for (const auto& c : texts) EXPECT_EQ(CLombRecItemComboSpin(0, c.kind).CleanText(c.typed), c.kept) << c.typed;
  CLombRecItemComboSpin market(999999999, 1);
  EXPECT_EQ(market.GetCaption(nullptr), TradeString(kStrPriceMarket)) << "the value stays, the text names it";
  // The caption has to lead back to the same number when it is typed or committed unchanged; read
  // as a plain number, the name would give 0.
  market.OnEditChanged(nullptr, TradeString(kStrPriceMarket));
  EXPECT_EQ(market.GetValue(), 999999999);

  CLadderRow row(Order("2330"));
  CLombRecItemComboSpin price(585, 1);
  EXPECT_EQ(price.NextValue(&row, 1, 1), 590) << "the row's ladder";
  EXPECT_EQ(price.NextValue(&row, 1, -1), 580);
  EXPECT_EQ(price.NextValue(nullptr, 1, 1), 586) << "by one without a ladder";
  EXPECT_EQ(market.NextValue(&row, 1, 1), 999999999) << "a market price has no steps";
  // Without a ladder the step is 1, so 0.5 would go down to -0.5. Allowing zero is not enough for
  // that, since the result is below zero; it takes the leave for negative values.
  CLombRecItemComboSpin zero(0.5, 0);
  EXPECT_EQ(zero.NextValue(nullptr, 1, -1), 0.5) << "no step to zero unless zero is allowed";
  zero.SetCanZero(TRUE);
  EXPECT_EQ(zero.NextValue(nullptr, 3, -1), 0.5) << "nor below it";
  zero.SetAllowNegative(TRUE);
  EXPECT_EQ(zero.NextValue(nullptr, 3, -1), -0.5) << "below it where a minus sign is taken";
  // The last argument is the maximum. A step that would leave the range from 1 to 499 is dropped:
  // 499 stays 499 going up and 1 stays 1 going down.
  CLombRecItemComboSpinVol vol(499, 2, 499);
  EXPECT_EQ(vol.NextValue(nullptr, 2, 1), 499) << "never above the maximum";
  vol.SetValue(1);
  EXPECT_EQ(vol.NextValue(nullptr, 2, -1), 1) << "nor below one";
}

TEST_F(TradeGrid, TheSharedSpinControlStepsTheEditedCell) {
  AddColumn(0);
  CLombReportCol* priceCol = AddColumn(1);
  priceCol->SetAlignment(DT_RIGHT);
  auto* row = new CLadderRow(Order("2330"));
  row->AddItem(new CXTPReportRecordItemText("2330"));
  auto* price = new CLombRecItemComboSpin(585, 1);
  price->SetButtonShown(FALSE);
  price->SetSpinWithoutButton(TRUE);
  row->AddItem(price);
  grid_.AddRecord(row);
  grid_.Populate();
  grid_.AllowEdit(TRUE);
  usertest::Pump();
  XTP_REPORTRECORDITEM_ARGS args(&grid_, grid_.GetRows()->GetAt(0), priceCol);
  grid_.EditItem(&args);
  ASSERT_EQ(grid_.GetActiveItem()->pItem, price);
  ASSERT_NE(grid_.GetSpinCtrl().GetSafeHwnd(), nullptr);
  EXPECT_TRUE(grid_.GetSpinCtrl().IsWindowVisible());
  CRect spin, cell = grid_.GetActiveItem()->rcItem;
  grid_.GetSpinCtrl().GetWindowRect(&spin);
  grid_.ScreenToClient(&spin);
  // The arrows start 38 pixels from the cell's right edge and are 22 wide, so 16 pixels stay free
  // to their right.
  EXPECT_EQ(spin.left, cell.right - 38);
  EXPECT_EQ(spin.Width(), 22);
  // An arrow press asks the grid first (UDN_DELTAPOS): the cell steps on the row's ladder, the
  // editor shows it and the parent hears of the change; the editing goes on.
  NMUPDOWN nm = {};
  // The message is built by hand, and the sender's handle is what tells the grid that it comes
  // from its own arrows. An iDelta of 1 means a step up, from 585 to 590.
  nm.hdr.hwndFrom = grid_.GetSpinCtrl().GetSafeHwnd();
  nm.hdr.code = UDN_DELTAPOS;
  nm.iDelta = 1;
  EXPECT_NE(grid_.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm)), 0) << "the control's own position stays";
  EXPECT_EQ(price->GetValue(), 590);
  EXPECT_EQ(grid_.GetInplaceEdit()->GetEditText(), "590");
  EXPECT_EQ(parent_->valueChanges, 1);
  // Up-down controls also send scroll messages, with their handle in lParam. The grid has to tell
  // them from its own scroll bar, as real scrolling could end the editing.
  grid_.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(grid_.GetSpinCtrl().GetSafeHwnd()));
  EXPECT_EQ(grid_.GetActiveItem()->pItem, price) << "the arrows' scroll notice is no scrolling";
  // iDelta is set again for each send, since the grid gets a pointer to the structure and might
  // write to it. Two steps down lead from 590 over 585 to 580.
  nm.iDelta = -1;
  grid_.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
  nm.iDelta = -1;
  grid_.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ(price->GetValue(), 580);
  grid_.EndEditing(TRUE);
  EXPECT_FALSE(grid_.GetSpinCtrl().IsWindowVisible()) << "the arrows go with the editor";
  EXPECT_EQ(price->GetValue(), 580);
  EXPECT_FALSE(grid_.StepEditedSpin(1)) << "nothing is edited";
}

TEST_F(TradeGrid, PriceOptionButtonsChooseTheKindAndNameThePrice) {
  CLombReportCol* col = AddColumn(0);
  col->GetEditOptions()->AddConstraint("LMT", 0);
  col->GetEditOptions()->AddConstraint("REF", 1);
  col->GetEditOptions()->AddConstraint("MKT", 4);
  auto* rec = new CXTPReportRecord;
  auto* cell = new CLombRecItemComboSpinButton(585, 0, TRUE, 1);
  // The first argument is the switch and the second the kind: 0 switches kind 1 off. Its button is
  // still laid out, which is why three buttons are expected below, but a press on it has no
  // effect.
  cell->SetOptionEnabled(0, 1);  // the reference price is not offered
  rec->AddItem(cell);
  grid_.AddRecord(rec);
  grid_.Populate();
  XTP_REPORTRECORDITEM_CLICKARGS click;
  click.pControl = &grid_;
  click.pRow = grid_.GetRows()->GetAt(0);
  click.pColumn = col;
  click.pItem = cell;
  click.rcItem = CRect(0, 0, 200, 20);
  CClientDC dc(&grid_);
  // The buttons' widths follow their texts, so the layout has to be measured in the painter's text
  // font. With another font the points pressed below could miss the buttons the cell finds on a
  // click.
  CFont* old = dc.SelectObject(grid_.GetPaintManager()->GetTextFont());
  const auto buttons = cell->LayOutOptions(&dc, col, click.rcItem);
  dc.SelectObject(old);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0].data, 4) << "laid out from the right";
  EXPECT_EQ(buttons[0].rc.right, 200);
  EXPECT_EQ(buttons[1].rc.right, buttons[0].rc.left);
  // The click goes to the centre of the button that carries the given kind. A kind that is not in
  // the strip would leave the point of the previous press in place, so use just kinds that were
  // laid out.
  auto press = [&](int data) {
    for (const auto& b : buttons)
      if (b.data == data) click.ptClient = b.rc.CenterPoint();
    cell->OnClick(&click);
  };
  EXPECT_STREQ(cell->GetCaption(col), "585");
  press(4);
  EXPECT_EQ(cell->GetChoice(), 4);
  EXPECT_EQ(parent_->choiceChanges, 1);
  EXPECT_EQ(cell->GetCaption(col), TradeString(kStrPriceMarket));
  press(1);  // disabled: nothing
  EXPECT_EQ(cell->GetChoice(), 4);
  EXPECT_EQ(parent_->choiceChanges, 1);
  cell->SetActive(FALSE);
  press(0);  // an inactive cell takes no choice
  EXPECT_EQ(cell->GetChoice(), 4);
  cell->SetActive(TRUE);
  press(0);
  EXPECT_EQ(cell->GetChoice(), 0);
  EXPECT_EQ(parent_->choiceChanges, 2);
  // Without choice 4 shown, a market choice leaves the caption empty; the second strip names
  // the limit-down price, the first shows the number for it.
  CLombRecItemComboSpinButton hidden(585, 4, FALSE, 1);
  // The third argument says whether choice 4 is shown. With FALSE the cell has no name for it and
  // must not show 585 either, since that number would look like a limit price.
  EXPECT_TRUE(hidden.GetCaption(col).IsEmpty());
  CLombRecItemComboSpinButton2 second(585, 3, TRUE, 1);
  EXPECT_EQ(second.GetCaption(col), TradeString(kStrPriceDown));
  CLombRecItemComboSpinButton first(585, 3, TRUE, 1);
  EXPECT_STREQ(first.GetCaption(col), "585");
}

TEST_F(TradeGrid, PriceRadioStripsChooseOrToggleTheKind) {
  CLombReportCol* col = AddColumn(0);
  col->GetEditOptions()->AddConstraint("REF", 1);
  col->GetEditOptions()->AddConstraint("MKT", 4);
  auto* rec = new CXTPReportRecord;
  auto* radio = new CLombRecItemComboSpinRadio(585, 0, TRUE, 1);
  auto* check = new CLombRecItemComboSpinRadio(585, 4, FALSE, 1);
  rec->AddItem(radio);
  rec->AddItem(check);
  grid_.AddRecord(rec);
  grid_.Populate();
  XTP_REPORTRECORDITEM_CLICKARGS click;
  click.pControl = &grid_;
  click.pRow = grid_.GetRows()->GetAt(0);
  click.pColumn = col;
  click.rcItem = CRect(0, 0, 200, 20);
  CClientDC dc(&grid_);
  CFont* old = dc.SelectObject(grid_.GetPaintManager()->GetTextFont());
  // The options are measured once, for the radio cell, and used for the check cell as well, since
  // both are clicked with the same column and rectangle.
  const auto hits = radio->HitOptions(&dc, col, click.rcItem);
  dc.SelectObject(old);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].data, 4);
  auto press = [&](CLombRecItemComboSpinRadio* cell, int data) {
    for (const auto& h : hits)
      if (h.data == data) click.ptClient = CPoint(h.rc.left + 4, h.rc.CenterPoint().y);  // at its box
    click.pItem = cell;
    cell->OnClick(&click);
  };
  EXPECT_TRUE(check->GetCaption(col).IsEmpty()) << "a checked market price shows no number";
  press(radio, 1);
  EXPECT_EQ(radio->GetChoice(), 1);
  EXPECT_EQ(radio->GetCaption(col), TradeString(kStrPriceRef));
  press(radio, 1);  // the chosen one again: no change, no message
  EXPECT_EQ(parent_->choiceChanges, 1);
  // The third constructor argument makes the difference: with TRUE a second press on the chosen
  // option changes nothing, with FALSE it takes the choice back to 0. The parent's count goes from
  // 1 to 2, and the number shows again.
  press(check, 4);  // check-box style: the checked option unchecks
  EXPECT_EQ(check->GetChoice(), 0);
  EXPECT_EQ(parent_->choiceChanges, 2);
  EXPECT_STREQ(check->GetCaption(col), "585");
}

namespace {

// A row that offers its picker a fixed ladder of prices.
class CPickerRow : public CTestRow, public IPickerDataProvider {
 public:
  using CTestRow::CTestRow;
  int asked = 0;
  int ProvidePickerData(CLombPicker* pPicker) override {
    ++asked;
    auto* prices = dynamic_cast<CLombPricePicker2*>(pPicker);
    if (prices == nullptr) return 0;
    // The list is untidy on purpose: it is unsorted, has a 0, and holds 580 and 580.001, which are
    // one price at two decimals. The picker makes 582, 581, 580, 579 of it, and the last deal at
    // 581 gets index 1.
    prices->SetPrices({579, 581, 580, 580.001, 0, 582}, 2, 581);
    return 1;
  }
};

}  // namespace

// A price column's drop-down button opens its picker (not the list of price kinds): the row fills
// it, and a picked price goes into the cell as if typed. A column without a picker opens nothing,
// and a pick for a row that has gone since the list opened changes nothing.
TEST_F(TradeGrid, TheDropDownButtonOpensTheColumnsPickerAndAPickIsTyped) {
  CLombReportCol* volCol = AddColumn(0, RUNTIME_CLASS(CLombRepColVol));
  CLombReportCol* priceCol = AddColumn(1, RUNTIME_CLASS(CLombRepColPrice));
  priceCol->SetWidth(200);
  auto* picker = new CLombPricePicker2(&grid_, 0);
  ASSERT_TRUE(priceCol->SetPicker(picker, FALSE));
  auto* row = new CPickerRow(Order("2330"));
  auto* volume = new CLombRecItemComboSpinVol(2, 2, 499);
  row->AddItem(volume);
  auto* price = new CLombRecItemComboSpinButton(575, 0, TRUE, 1);
  row->AddItem(price);
  grid_.AddRecord(row);
  grid_.Populate();
  grid_.AllowEdit(TRUE);
  usertest::Pump();
  // The button is fetched after EditItem in each call, because it belongs to the edit just begun.
  // The messages are sent and not posted, so the picker has been asked and opened by the time the
  // lambda returns.
  auto press = [&](CLombReportCol* col) {
    XTP_REPORTRECORDITEM_ARGS args(&grid_, grid_.GetRows()->GetAt(0), col);
    grid_.EditItem(&args);
    CXTPReportInplaceButton* button = grid_.GetInplaceButton(XTP_ID_REPORT_COMBOBUTTON);
    ASSERT_NE(button, nullptr);
    button->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
    button->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  };
  // A failed ASSERT inside the lambda leaves just the lambda. This wrapper makes it end the test
  // too, before later lines use an editor or button that is not there.
  ASSERT_NO_FATAL_FAILURE(press(volCol));
  EXPECT_EQ(row->asked, 0) << "no picker, nothing asked";
  grid_.EndEditing(FALSE);

  ASSERT_NO_FATAL_FAILURE(press(priceCol));
  EXPECT_EQ(row->asked, 1);
  EXPECT_TRUE(picker->IsOpen());
  EXPECT_EQ(grid_.GetInplaceList()->GetSafeHwnd(), nullptr) << "the price kinds' list stays shut";
  EXPECT_EQ(picker->GetChoices(), (std::vector<CString>{"582", "581", "580", "579"})) << "highest first, each once";
  EXPECT_EQ(picker->GetLastIndex(), 1) << "the last deal is marked";
  // Index 2 is 580 in the list from the highest price down. The pick closes the list, writes the
  // cell and the editor's text, and sends a single notice; ending the edit later must not change
  // the value again.
  ASSERT_TRUE(picker->Pick(2));
  EXPECT_FALSE(picker->IsOpen());
  EXPECT_EQ(price->GetValue(), 580);
  EXPECT_EQ(grid_.GetInplaceEdit()->GetEditText(), "580");
  EXPECT_EQ(parent_->valueChanges, 1);
  grid_.EndEditing(TRUE);
  EXPECT_EQ(price->GetValue(), 580);

  ASSERT_NO_FATAL_FAILURE(press(priceCol));
  ASSERT_TRUE(picker->IsOpen());
  grid_.EndEditing(TRUE);
  EXPECT_FALSE(picker->IsOpen()) << "the list goes with the editing, committed or not";
  grid_.GetRecords()->RemoveAll();
  grid_.Populate();
  // Removing the records has released the row and its cells, so row and price must not be used
  // from here on. The pick has to find its target through the current edit and not through
  // pointers kept from the opening.
  picker->Pick(0);  // the row has gone: the pick reaches no cell
  EXPECT_EQ(parent_->valueChanges, 1);
}

TEST(TradePickers, AVolumePickerOffersWholeUnitsUpToTheMost) {
  CLombVolPicker hk(nullptr, 6, 1);
  // With a unit of 400, a smallest lot of 100 and a maximum of 2000, the list begins with the
  // smallest lot and goes on in multiples of the unit up to 2000. "800" is the third entry, index
  // 2.
  hk.SetVolUnit(400);
  hk.SetMinLotSize(100);
  hk.SetMaximum(2000);
  ASSERT_TRUE(hk.OnPick(CRect(), "800"));
  EXPECT_EQ(hk.GetChoices(), (std::vector<CString>{"100", "400", "800", "1200", "1600", "2000"}));
  EXPECT_EQ(hk.GetSelected(), 2) << "the cell's count is the selected entry";
  CLombVolPicker none(nullptr, 0, 1);
  // A maximum of 0 stands for no bound, not for an empty list.
  none.SetMaximum(0);
  ASSERT_TRUE(none.OnPick(CRect(), ""));
  EXPECT_EQ(none.GetChoices().back(), "500") << "no bound: up to 500 units";
  CLombPricePicker2 empty(nullptr, 0);
  EXPECT_FALSE(empty.OnPick(CRect(), "")) << "no prices, nothing opens";
  EXPECT_FALSE(empty.Pick(0));
}

// A volume typed outside the arrows' range stays as typed (the row's checks name it): a 0 never
// turns into the most lots an order carries.
TEST_F(TradeGrid, AVolumeTypedOutOfRangeStaysAsTyped) {
  CLombReportCol* volCol = AddColumn(0, RUNTIME_CLASS(CLombRepColVol));
  auto* row = new CTestRow(Order("2330"));
  auto* volume = new CLombRecItemComboSpinVol(3, 2, 499);
  row->AddItem(volume);
  grid_.AddRecord(row);
  grid_.Populate();
  grid_.AllowEdit(TRUE);
  usertest::Pump();
  // 0 and 600 lie on either side of the range from 1 to 499. The bounds hold for steps of the
  // arrows, not for typing, so committing must neither raise 0 nor cut 600 down.
  for (const char* typed : {"0", "600"}) {
    XTP_REPORTRECORDITEM_ARGS args(&grid_, grid_.GetRows()->GetAt(0), volCol);
    grid_.EditItem(&args);
    ASSERT_NE(grid_.GetSpinCtrl().GetSafeHwnd(), nullptr) << "the arrows are on the cell";
    grid_.GetInplaceEdit()->SetEditText(typed);
    grid_.EndEditing(TRUE);
    EXPECT_EQ(volume->GetValue(), std::atof(typed)) << typed;
  }
}

// The same with the mouse: a click on the focused row's price cell edits it, one on its
// drop-down button opens the list, and one on an entry types that price; the editing goes on
// through all of it (the list never takes the focus).
TEST_F(TradeGrid, ThePickersListIsWorkedWithTheMouse) {
  CLombReportCol* priceCol = AddColumn(0, RUNTIME_CLASS(CLombRepColPrice));
  priceCol->SetWidth(240);
  priceCol->GetEditOptions()->GetConstraints()->RemoveAll();  // the number alone, no kinds strip
  auto* picker = new CLombPricePicker2(&grid_, 0);
  ASSERT_TRUE(priceCol->SetPicker(picker, FALSE));
  auto* row = new CPickerRow(Order("2330"));
  auto* price = new CLombRecItemComboSpinButton(575, 0, TRUE, 1);
  row->AddItem(price);
  grid_.AddRecord(row);
  grid_.Populate();
  grid_.AllowEdit(TRUE);
  // The row gets the focus first because the click that follows is meant to start the edit at
  // once, not to choose the row.
  grid_.FocusRecord(row);
  usertest::Pump();
  // The mouse input is injected in screen coordinates and goes through the real message path, so
  // the focus and the window under the pointer count. Press and release are both injected before
  // the pump handles them.
  auto click = [](CPoint screen) {
    UserInjectMouse(screen.x, screen.y, USER_MOUSE_LDOWN, 0);
    UserInjectMouse(screen.x, screen.y, USER_MOUSE_LUP, 0);
    usertest::Pump();
  };
  CRect cell = grid_.GetRows()->GetAt(0)->GetItemRect(price);
  ASSERT_FALSE(cell.IsRectEmpty());
  grid_.ClientToScreen(&cell);
  // Ten pixels from the left edge keeps the click on the number, away from the drop-down button at
  // the right.
  click(CPoint(cell.left + 10, cell.CenterPoint().y));
  ASSERT_EQ(grid_.GetActiveItem()->pItem, price) << "the click edits the focused row's cell";
  CXTPReportInplaceButton* button = grid_.GetInplaceButton(XTP_ID_REPORT_COMBOBUTTON);
  ASSERT_NE(button, nullptr);
  CRect drop;
  button->GetWindowRect(&drop);
  click(drop.CenterPoint());
  ASSERT_TRUE(picker->IsOpen());
  // Entries are 18 pixels high under a one-pixel border, right-aligned under the button.
  click(CPoint(drop.right - 10, drop.bottom + 1 + 2 * 18 + 9));
  // The click was 46 pixels under the button: 1 for the border, 36 for the two entries 582 and
  // 581, and 9 to reach the middle of the third.
  EXPECT_FALSE(picker->IsOpen());
  EXPECT_EQ(price->GetValue(), 580) << "the third entry, 580";
  EXPECT_EQ(grid_.GetActiveItem()->pItem, price) << "still editing";
  EXPECT_EQ(grid_.GetInplaceEdit()->GetEditText(), "580");
}

// A grouped header stands as many toolkit header rows high as it has levels; the plain header
// one row.
TEST_F(TradeGrid, AGroupedHeaderIsOneToolkitHeaderHighPerLevel) {
  struct LevelledHeader : CCustomReportHeader {
    LevelledHeader(CXTPReportControl* c, CXTPReportColumns* cols, int levels) : CCustomReportHeader(c, cols), levels(levels) {}
    int GetLevelCount() const override { return levels; }
    int levels;
  };
  CXTPReportPaintManager* paint = grid_.GetPaintManager();
  // The call without arguments gives the height of a single header row, which is the measure for
  // the levels: a header with 3 levels has to be three times as high, one with 1 level no higher
  // than the plain one.
  const int one = paint->GetHeaderHeight();
  ASSERT_GT(one, 0);
  CClientDC dc(&grid_);
  EXPECT_EQ(one, paint->GetHeaderHeight(&grid_, &dc, 500));
  for (int levels : {1, 3}) {
    // The grid takes the new header in place of the old one, so the test does not delete it. The
    // painter asks the grid's current header for its levels on each call, so no redraw is needed
    // in between.
    grid_.SetReportHeader(new LevelledHeader(&grid_, grid_.GetColumns(), levels));
    EXPECT_EQ(one * levels, paint->GetHeaderHeight(&grid_, &dc, 500)) << levels;
  }
}
