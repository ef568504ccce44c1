// The stacked-cell report control with rows of a day's orders (order number, symbol, price and
// a cell of two dates: ordered and last reported, "--" without a report): the lines of a stacked
// cell, rows that grow to their lines, the auto-fit that measures every line as display text,
// sorting that keeps the order of stacked cells, and the picture of the grid.
#include "miratholm/trade/grid/CMiratVariantReportCtrl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/controls/ControlsTestSupport.h"
#include "miratholm/common/paint/PaintTestCanvas.h"
#include "platform/controls/controls.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CDC.h"
#include "platform/xtp/CXTPReportHeader.h"
#include "platform/xtp/CXTPReportPaintManager.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
enum { kColNo, kColSymbol, kColPrice, kColDates };

std::time_t LocalTime(int y, int m, int d, int hh = 9, int mm = 0) {
  std::tm t = {};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_hour = hh;
  t.tm_min = mm;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// A date line of the dates cell: the date, or "--" when the order has none.
CXTPReportRecordItem* DateLine(std::time_t when) {
  if (when == 0) return new CXTPReportRecordItemText("--");
  auto* item = new CXTPReportRecordItemDateTime(COleDateTime(when));
  item->SetFormatString("%Y/%m/%d");
  return item;
}

CXTPReportRecord* OrderRecord(const COrder& order) {
  auto* record = new CXTPReportRecord;
  record->AddItem(new CXTPReportRecordItemText(order.OrderNo));
  record->AddItem(new CXTPReportRecordItemText(order.FormatSymbolString(1)));
  record->AddItem(new CXTPReportRecordItemNumber(order.Price, "%.2f"));
  auto* dates = new CMiratReportRecordItemVariant;
  dates->AddSubItem(DateLine(order.OrderTime), 0);
  dates->AddSubItem(DateLine(order.ReportTime), 0);
  record->AddItem(dates);
  return record;
}

std::vector<COrder> DayOrders() {
  struct Row { const char* no; const char* id; const char* name; double price; std::time_t ordered, reported; };
  const Row rows[] = {
      {"A0012", "2330", "TSMC", 1085.0, LocalTime(2026, 12, 18), LocalTime(2026, 12, 19, 10, 5)},
      {"A0013", "2317", "Hon Hai", 212.5, LocalTime(2026, 12, 17), 0},
      {"A0014", "0050", "Taiwan 50", 198.35, LocalTime(2026, 12, 1), LocalTime(2026, 12, 19, 13, 20)},
      {"A0015", "2454", "MediaTek", 1390.0, LocalTime(2026, 11, 30), LocalTime(2026, 12, 2)},
  };
  std::vector<COrder> orders;
  for (const Row& r : rows) {
    COrder o;
    o.OrderNo = r.no;
    o.ProdID = r.id;
    o.ProdName = r.name;
    o.Price = r.price;
    o.BS = 'B';
    o.Vol = 1000;
    o.OrderTime = r.ordered;
    o.ReportTime = r.reported;
    orders.push_back(o);
  }
  return orders;
}

class VariantReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(controlstest::StartHeadlessDisplay());
    ControlsRegisterClasses();
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 480, 260, nullptr,
                                nullptr));
    ctl = std::make_unique<CMiratVariantReportCtrl>();
    ASSERT_TRUE(ctl->CreateControl(&parent, 6947, CRect(0, 0, 470, 250), 16, 16, 76, 0x50810115));
    ctl->AddColumn(new CXTPReportColumn(kColNo, "Order", 60));
    ctl->AddColumn(new CXTPReportColumn(kColSymbol, "Symbol", 120));
    auto* price = ctl->AddColumn(new CXTPReportColumn(kColPrice, "Price", 70));
    price->SetAlignment(DT_RIGHT);
    ctl->AddColumn(new CXTPReportColumn(kColDates, "Dates", 40));
    for (const COrder& o : DayOrders()) ctl->AddRecord(OrderRecord(o));
    ctl->Populate();
    HeadlessPump();
  }
  void TearDown() override {
    if (ctl) ctl->DestroyWindow();
    ctl.reset();
    parent.DestroyWindow();
    DisplayShutdown();
  }
  // The size of a text in the grid's text font.
  CSize TextSize(const char* text) {
    CClientDC dc(ctl.get());
    CFont* old = dc.SelectObject(ctl->GetPaintManager()->GetTextFont());
    CSize size = dc.GetTextExtent(text);
    dc.SelectObject(old);
    return size;
  }
  int TextHeight(const char* text) { return TextSize(text).cy; }
  int TextWidth(const char* text) { return TextSize(text).cx; }
  CMiratReportRecordItemVariant* Dates(int record) {
    return dynamic_cast<CMiratReportRecordItemVariant*>(ctl->GetRecords()->GetAt(record)->GetItem(kColDates));
  }

  CWnd parent;
  std::unique_ptr<CMiratVariantReportCtrl> ctl;
};

TEST_F(VariantReportTest, SubItemsBelongToTheirCellInLineOrder) {
  CMiratReportRecordItemVariant* dates = Dates(1);
  ASSERT_NE(dates, nullptr);
  EXPECT_EQ(2, dates->GetSubItemCount());
  EXPECT_EQ(2, dates->GetSubItems()->GetItemCount());
  EXPECT_EQ(nullptr, dates->GetSubItem(-1));
  EXPECT_EQ(nullptr, dates->GetSubItem(2));
  EXPECT_STREQ("--", dates->GetSubItem(1)->GetCaption(nullptr));
  EXPECT_STREQ(COleDateTime(LocalTime(2026, 12, 17)).Format("%Y/%m/%d"), dates->GetSubItem(0)->GetCaption(nullptr));
  // Every row is a stacked-cell row.
  for (int i = 0; i < ctl->GetRows()->GetCount(); ++i)
    EXPECT_NE(nullptr, dynamic_cast<CVariantReportRow*>(ctl->GetRows()->GetAt(i)));
  // A created control by its runtime class is the same kind.
  std::unique_ptr<CObject> made(RUNTIME_CLASS(CMiratVariantReportCtrl)->CreateObject());
  EXPECT_NE(nullptr, dynamic_cast<CMiratVariantReportCtrl*>(made.get()));
}

TEST_F(VariantReportTest, LinesTakeTheirHeightOrAnEqualShareOfTheCell) {
  struct Case { int first, second, cellHeight, redTop, redBottom, blueTop, blueBottom; };
  const Case cases[] = {
      {0, 0, 40, 0, 20, 20, 40},   // equal shares of a 40-pixel cell
      {12, 0, 40, 0, 12, 12, 32},  // a fixed line, then half the cell
      {-1, 10, 40, 0, 20, 20, 30}, // below zero counts as a share, then a fixed line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "/" << c.second);
    CMiratReportRecordItemVariant cell;
    auto* a = new CXTPReportRecordItemText("IIIIIIII");
    a->SetTextColor(kRed);
    auto* b = new CXTPReportRecordItemText("IIIIIIII");
    b->SetTextColor(kBlue);
    cell.AddSubItem(a, c.first);
    cell.AddSubItem(b, c.second);
    painttest::Canvas canvas(120, 60);
    CFont* old = canvas.dc()->SelectObject(ctl->GetPaintManager()->GetTextFont());
    XTP_REPORTRECORDITEM_DRAWARGS args;
    args.pDC = canvas.dc();
    args.pControl = ctl.get();
    args.rcItem = CRect(0, 0, 120, c.cellHeight);
    args.nTextAlign = DT_LEFT;
    XTP_REPORTRECORDITEM_METRICS metrics;
    metrics.clrForeground = RGB(0, 0, 0);
    cell.OnDrawCaption(&args, &metrics);
    canvas.dc()->SelectObject(old);
    // The arguments come back as they were given.
    EXPECT_EQ(CRect(0, 0, 120, c.cellHeight), args.rcItem);
    EXPECT_EQ(DT_LEFT, args.nTextAlign);
    EXPECT_EQ(RGB(0, 0, 0), metrics.clrForeground);
    EXPECT_GT(canvas.Count(kRed, RECT{0, c.redTop, 120, c.redBottom}), 0);
    EXPECT_EQ(canvas.Count(kRed, RECT{0, c.redBottom, 120, 60}), 0);
    EXPECT_GT(canvas.Count(kBlue, RECT{0, c.blueTop, 120, c.blueBottom}), 0);
    EXPECT_EQ(canvas.Count(kBlue, RECT{0, 0, 120, c.blueTop}), 0);
    EXPECT_EQ(canvas.Count(kBlue, RECT{0, c.blueBottom, 120, 60}), 0);
  }
}

TEST_F(VariantReportTest, RowsGrowToTheirNonEmptyLines) {
  CClientDC dc(ctl.get());
  const int line = TextHeight("2026/12/18") + 4;
  CXTPReportRow* row = ctl->GetRows()->GetAt(0);
  const int plain = row->CXTPReportRow::GetHeight(&dc, 400);
  EXPECT_EQ(std::max(plain, 2 * line), row->GetHeight(&dc, 400));
  EXPECT_GE(row->GetHeight(&dc, 400), 2 * line);

  // An empty line takes no room: a cell of one date and one empty caption needs one line.
  auto* record = new CXTPReportRecord;
  for (const char* text : {"A0016", "1101 TCC", "41.10"}) record->AddItem(new CXTPReportRecordItemText(text));
  auto* dates = new CMiratReportRecordItemVariant;
  dates->AddSubItem(new CXTPReportRecordItemText("2026/12/19"), 0);
  dates->AddSubItem(new CXTPReportRecordItemText(""), 0);
  record->AddItem(dates);
  ctl->AddRecord(record);
  ctl->Populate();
  CXTPReportRow* single = ctl->GetRows()->Find(record);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(std::max(plain, line), single->GetHeight(&dc, 400));
}

TEST_F(VariantReportTest, AutoFitMeasuresEveryLineAsDisplayText) {
  // A stacked cell whose widest line is a number: measured with thousands grouped; an empty
  // line adds nothing.
  auto* record = new CXTPReportRecord;
  for (const char* text : {"A0017", "2603 Evergreen", "176.5"}) record->AddItem(new CXTPReportRecordItemText(text));
  auto* cell = new CMiratReportRecordItemVariant;
  cell->AddSubItem(new CXTPReportRecordItemText("123456789"), 0);
  cell->AddSubItem(new CXTPReportRecordItemText(""), 0);
  record->AddItem(cell);
  ctl->AddRecord(record);
  ctl->Populate();

  int w = 0;
  ctl->MeasureItemWidth(ctl->GetColumns()->Find(kColDates), record, &w);
  EXPECT_EQ(TextWidth("123,456,789"), w);
  int kept = 1000;
  ctl->MeasureItemWidth(ctl->GetColumns()->Find(kColDates), record, &kept);
  EXPECT_EQ(1000, kept);  // never lowered
  int none = 5;
  ctl->MeasureItemWidth(nullptr, record, &none);
  ctl->MeasureItemWidth(ctl->GetColumns()->Find(kColDates), nullptr, &none);
  EXPECT_EQ(5, none);

  // The fit: the dates column as wide as its widest line (plus padding); without stretching
  // the spare width stays unused.
  ctl->AutoFitColumns(FALSE, nullptr);
  EXPECT_EQ(std::max(TextWidth("123,456,789"), TextWidth("--")) + 6, ctl->GetColumns()->Find(kColDates)->GetWidth());
  int dateWidth = TextWidth(COleDateTime(LocalTime(2026, 12, 18)).Format("%Y/%m/%d"));
  EXPECT_GE(ctl->GetColumns()->Find(kColDates)->GetWidth(), dateWidth + 6);
}

TEST_F(VariantReportTest, AutoFitSharesSpareWidthAndShrinksNamedColumnsToTheirMinimum) {
  ctl->GetColumns()->Find(kColPrice)->SetAutoSize(FALSE);
  ctl->GetColumns()->Find(kColPrice)->SetWidth(70);
  ctl->AutoFitColumns(FALSE, nullptr);
  CRect client;
  ctl->GetClientRect(&client);
  auto width = [&](int index) { return ctl->GetColumns()->Find(index)->GetWidth(); };
  const int no = width(kColNo), symbol = width(kColSymbol), dates = width(kColDates);
  EXPECT_EQ(70, width(kColPrice));
  int spare = client.Width() - (no + symbol + 70 + dates);
  ASSERT_GT(spare, 3);

  // Stretching: the spare pixels go to the three auto-size columns, the first ones one more.
  ctl->AutoFitColumns(TRUE, nullptr);
  EXPECT_EQ(no + spare / 3 + (spare % 3 > 0 ? 1 : 0), width(kColNo));
  EXPECT_EQ(symbol + spare / 3 + (spare % 3 > 1 ? 1 : 0), width(kColSymbol));
  EXPECT_EQ(dates + spare / 3, width(kColDates));
  EXPECT_EQ(70, width(kColPrice));

  // Overflow: a wide fixed column pushes the rest out; the listed columns shrink in list order,
  // each down to its minimum at most, and the walk stops once the overflow is absorbed.
  const int over = 40;
  ctl->GetColumns()->Find(kColPrice)->SetWidth(client.Width() - (no + symbol + dates) + over);
  std::vector<std::pair<int, int>> list = {{kColSymbol, symbol - 25}, {kColNo, 10}, {kColDates, 10}};
  ctl->AutoFitColumnsList(TRUE, &list);
  EXPECT_EQ(symbol - 25, width(kColSymbol));
  EXPECT_EQ(no - (over - 25), width(kColNo));
  EXPECT_EQ(dates, width(kColDates));
  // One named column with a minimum that cannot take the whole overflow.
  const std::pair<int, int> one = {kColSymbol, symbol - 10};
  ctl->AutoFitColumns(TRUE, &one);
  EXPECT_EQ(symbol - 10, width(kColSymbol));
  EXPECT_EQ(no, width(kColNo));
}

TEST_F(VariantReportTest, SortingIsAStrictWeakOrderThatKeepsStackedCellsInPlace) {
  auto single = [](const char* text) {
    auto* c = new CMiratReportRecordItemVariant;
    c->AddSubItem(new CXTPReportRecordItemText(text), 0);
    return c;
  };
  std::unique_ptr<CMiratReportRecordItemVariant> one(single("x")), other(single("y"));
  one->SetCaption("b");
  other->SetCaption("a");
  CMiratReportRecordItemVariant* two = Dates(0);
  CMiratReportRecordItemVariant* two2 = Dates(1);
  CXTPReportRecordItemText plain("m");
  struct Case { CXTPReportRecordItem* a; CXTPReportRecordItem* b; int sign; };
  const Case cases[] = {
      {one.get(), other.get(), 1},  // single-line cells compare as plain items
      {two, two2, 0},               // two-line cells are equal: the sort keeps them in place
      {one.get(), two, -1},         // single-line cells go before two-line cells
      {two, &plain, plain.Compare(nullptr, two) > 0 ? -1 : 1},  // a plain neighbour by caption
  };
  for (const Case& c : cases) {
    auto* va = dynamic_cast<CMiratReportRecordItemVariant*>(c.a);
    auto* vb = dynamic_cast<CMiratReportRecordItemVariant*>(c.b);
    int ab = va->Compare(nullptr, c.b);
    EXPECT_EQ(c.sign, (ab > 0) - (ab < 0));
    if (vb) {
      int ba = vb->Compare(nullptr, c.a);
      EXPECT_EQ(-c.sign, (ba > 0) - (ba < 0));  // antisymmetric
    }
  }
  EXPECT_EQ(0, two->Compare(nullptr, two));  // irreflexive

  // Sorting the grid by the dates column leaves the rows in their order.
  std::vector<CString> before;
  for (int i = 0; i < ctl->GetRows()->GetCount(); ++i)
    before.push_back(ctl->GetRows()->GetAt(i)->GetRecord()->GetItem(kColNo)->GetCaption(nullptr));
  for (BOOL up : {TRUE, FALSE}) {
    ctl->GetColumns()->SetSortColumn(ctl->GetColumns()->Find(kColDates), up);
    ctl->Populate();
    for (int i = 0; i < ctl->GetRows()->GetCount(); ++i)
      EXPECT_STREQ(before[static_cast<size_t>(i)], ctl->GetRows()->GetAt(i)->GetRecord()->GetItem(kColNo)->GetCaption(nullptr));
  }
}

TEST_F(VariantReportTest, PaintsBothDatesOfEachOrder) {
  ctl->AutoFitColumns(TRUE, nullptr);
  ctl->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HeadlessPump();
  // Each row shows its two lines: ink in both halves of the dates cell.
  CXTPReportColumn* dates = ctl->GetColumns()->Find(kColDates);
  CXTPReportRow* row = ctl->GetRows()->GetAt(0);
  CRect cell = row->GetItemRect(Dates(0));
  ASSERT_FALSE(cell.IsRectEmpty());
  EXPECT_EQ(dates->GetRect().left, cell.left);
  painttest::Canvas canvas(470, 250);
  ctl->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()->GetSafeHdc()), PRF_CLIENT);
  COLORREF text = ctl->GetPaintManager()->m_clrWindowText;
  const int mid = (cell.top + cell.bottom) / 2;
  EXPECT_GT(canvas.Count(text, RECT{cell.left, cell.top, cell.right, mid}), 0);
  EXPECT_GT(canvas.Count(text, RECT{cell.left, mid, cell.right, cell.bottom}), 0);

  EXPECT_TRUE(controlstest::TakeWindowPicture(parent.m_hWnd, "stacked_cell_report.png"));
}

}  // namespace
