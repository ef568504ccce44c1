/*
 * Checks the open-interest report from the raw records up to the two windows. Text records made by
 * Leg go through the parser and the row builder directly in the data tests; the window tests wrap
 * them in a fake answer and hand it to a view created in a test frame. The stored page and layout,
 * the host's desk kind and the login are set before a view is created, because they decide what it
 * sets up. Probe classes open the views' inner calls to the tests. Hosts are registered globally,
 * so a test that sets one clears it again at its end.
 */
#include <map>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/trade/acctreports/AcctReportData.h"
#include "miratholm/trade/acctreports/CReportFXOPTOI.h"
#include "miratholm/trade/acctreports/OpenInterestData.h"
#include "miratholm/trade/acctreports/OpenInterestLayouts.h"
#include "miratholm/trade/reports/ReportFrame_test.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CWinApp.h"
#include "platform/user/user_testutil.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecord.h"

namespace {

// Pads on the left, as the numbers stand in a record. The text must not be longer than the width,
// since the unsigned difference would wrap to a huge count.
std::string Num(const std::string& text, size_t width) { return std::string(width - text.size(), ' ') + text; }
// Pads on the right, for symbols and order numbers, under the same limit on the length.
std::string Text(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

// One position record as the report service lays it out (120 bytes).
std::string Leg(char leg, char kind, char side, const char* symbol, int date, const char* order, int fill, const char* price,
                int lots, int profit, const char* balance = "0") {
  // Leg, kind and side take bytes 0 to 2, the symbol 3 to 18, date, order and fill 8 bytes each,
  // the price 43 to 54, the lots 8, the profit 12 and three amounts 14 each. That makes 117 bytes.
  std::string r{leg, kind, side};
  r += Text(symbol, 16) + Num(std::to_string(date), 8) + Text(order, 8) + Num(std::to_string(fill), 8) + Num(price, 12) +
       Num(std::to_string(lots), 8) + Num(std::to_string(profit), 12) + Num("53000", 14) + Num("40000", 14) + Num(balance, 14);
  // Three blanks fill the 117 bytes up to the record size of 120.
  return Text(r, 120);
}

// For records that are meant to be good: a refusal is reported here, and the test goes on with
// whatever the list holds.
std::vector<OpenInterestEntry> Parse(const std::string& records) {
  std::vector<OpenInterestEntry> out;
  EXPECT_TRUE(ParseOpenInterestRecords(records.data(), static_cast<int>(records.size()), 120,
                                       static_cast<int>(records.size() / 120), &out));
  return out;
}

TEST(OpenInterestData, RecordsAreReadWholeOrNotAtAll) {
  // Three records make two entries: the first stands alone, the third is leg 2 and completes the
  // second.
  const std::string good = Leg('1', '1', 'B', "FITX*1.TF", 0, "", 0, "23010.00", 2, 12000) +
                           Leg('1', '3', 'B', "FITX*1.TF", 0, "", 0, "22980.5", 1, -8000, "-12.5") +
                           Leg('2', '3', 'S', "FITX*2.TF", 20261218, "F0040", 1503, "23060", 1, 3000);
  const std::vector<OpenInterestEntry> entries = Parse(good);
  ASSERT_EQ(entries.size(), 2u) << "a second leg joins the entry before it";
  EXPECT_FALSE(entries[0].hasSecond);
  EXPECT_EQ(entries[0].first.qty, 2);
  EXPECT_EQ(entries[1].first.profit, -8000);
  EXPECT_DOUBLE_EQ(entries[1].first.balance, -12.5);
  ASSERT_TRUE(entries[1].hasSecond);
  EXPECT_EQ(entries[1].second.side, 'S');
  EXPECT_EQ(entries[1].second.date, 20261218);
  EXPECT_EQ(entries[1].second.orderNo, CString("F0040"));
  EXPECT_EQ(entries[1].second.fillNo, 1503);

  // A filled list is handed to the bad inputs below, so that a refusal which cleared or changed
  // its size would show.
  std::vector<OpenInterestEntry> kept = entries;
  std::string damaged = good;
  // The price field starts at byte 43 and "23010.00" fills its last eight places from 47, so byte
  // 45 is one of the leading blanks. A stray letter there is enough to refuse the whole answer,
  // though the two other records are good.
  damaged[45] = 'x';  // in the first match price
  // A second leg with no entry before it to join.
  const std::string orphan = Leg('2', '1', 'S', "FITX*2.TF", 0, "", 0, "1", 1, 0);
  // The third record has already completed the last entry, so a further leg 2 has no place left.
  const std::string doubled = good + Leg('2', '3', 'S', "FITX*2.TF", 0, "", 0, "1", 1, 0);
  const struct {
    const std::string* bytes;
    int size, recordSize, count;
  } bad[] = {{&damaged, 360, 120, 3}, {&orphan, 120, 120, 1}, {&doubled, 480, 120, 4}, {&good, 359, 120, 3}, {&good, 360, 100, 3}};
  // The last two cases leave the bytes good and break the sizes: 359 is one byte short of three
  // records of 120, and 100 is not the size of a record.
  for (const auto& b : bad) {
    EXPECT_FALSE(ParseOpenInterestRecords(b.bytes->data(), b.size, b.recordSize, b.count, &kept)) << b.count;
    EXPECT_EQ(kept.size(), 2u);
  }

  double figures[8] = {};
  std::string q011;
  // Eight figures of 14 characters make 112 bytes; the last one is left blank.
  for (const char* f : {"1250000", "1180000", "246000", "318000", "508.13", "-1.25", "932000", ""}) q011 += Num(f, 14);
  ASSERT_TRUE(ParseFuturesFigures(q011.data(), static_cast<int>(q011.size()), figures));
  EXPECT_DOUBLE_EQ(figures[5], -1.25);
  EXPECT_DOUBLE_EQ(figures[7], 0) << "a blank figure reads as 0";
  // 111 bytes, one short of the eight figures.
  EXPECT_FALSE(ParseFuturesFigures(q011.data(), 8 * 14 - 1, figures));
  // Byte 3 is a leading blank of the first figure, whose seven digits start at byte 7.
  q011[3] = '?';
  EXPECT_FALSE(ParseFuturesFigures(q011.data(), static_cast<int>(q011.size()), figures));
}

// The pages' rows: a combined position shows "1" then "2", a plain one an empty first cell and
// no second row; without a quote the contract shows its symbol and the live price "--"; a
// price at the limit is marked, one tick under it not; the offset page shows the offsetting fill
// first and the closed fill without lots and profit.
TEST(OpenInterestData, PagesBuildTheirRowsFromTheEntries) {
  // Four records give three entries: a plain one, a combined one and one with a blank symbol. They
  // make one, two and no rows, so three in all.
  const std::vector<OpenInterestEntry> open = Parse(Leg('1', '1', 'B', "FITX*1.TF", 0, "", 1234, "23010.00", 2, 12000) +
                                                    Leg('1', '3', 'S', "FITX*2.TF", 0, "", 7, "23150", 1, -4000) +
                                                    Leg('2', '3', 'B', "FITX*1.TF", 0, "", 8, "23000", 1, 0) +
                                                    Leg('1', '1', 'B', "", 0, "", 0, "1", 1, 0));
  OpenInterestQuote near;
  near.quoted = near.hasPrice = TRUE;
  near.name = "TX near";
  near.decimals = 0;
  near.price = 25300;
  near.change = 40;
  near.upLimit = 25300;
  near.downLimit = 20700;
  // The quote is captured by reference, so a change to its price below is seen by the next build.
  // The other contract gets a default quote, which is not quoted and has two decimals.
  auto quote = [&](const CString& symbol) { return symbol == "FITX*1.TF" ? near : OpenInterestQuote{}; };

  std::vector<OpenInterestRow> rows = BuildOpenInterestRows(0, open, quote);
  ASSERT_EQ(rows.size(), 3u) << "an entry without a contract gives no row";
  const struct {
    size_t row;
    int column;
    const char* text;
    int tone, limit, colorId;
  } summary[] = {{0, 0, "", 0, 0, 210},         {0, 1, "TX near", 0, 0, 211}, {0, 3, "23010.00", 0, 0, 214},
                 {0, 4, "2", 1, 0, 215},        {0, 5, "12,000", 1, 0, 217},  {0, 6, "25300", 1, 1, 1},
                 {1, 0, "1", 0, 0, 210},        {1, 1, "FITX*2.TF", 0, 0, 211}, {1, 4, "1", -1, 0, 216},
                 {1, 5, "-4,000", -1, 0, 218},  {1, 6, "--", 0, 0, 1},        {1, 9, "0.000", 0, 0, 226},
                 {2, 0, "2", 0, 0, 210},        {2, 9, "0", 0, 0, 226}};
  // Row 0 stands at its limit-up price of 25300, so its live price has limit 1 and the plain
  // colour 1, although its tone is rising. Row 1 has no quote: its zero balance shows three places
  // with the default two decimals, while row 2, quoted with none, shows a bare 0.
  for (const auto& c : summary) {
    const OpenInterestCell& cell = rows[c.row].cells[static_cast<size_t>(c.column)];
    EXPECT_EQ(cell.text, CString(c.text)) << c.row << "/" << c.column;
    EXPECT_EQ(cell.tone, c.tone) << c.row << "/" << c.column;
    EXPECT_EQ(cell.limit, c.limit) << c.row << "/" << c.column;
    EXPECT_EQ(cell.colorId, c.colorId) << c.row << "/" << c.column;
  }
  // Below the limit the tone's colour comes back; the change is still 40, so the price counts as
  // rising.
  near.price = 25100;
  EXPECT_EQ(BuildOpenInterestRows(0, open, quote)[0].cells[6].colorId, 219) << "a rising live price off its limit";
  EXPECT_EQ(rows[0].symbol, CString("FITX*1.TF"));
  near.price = 25299;
  EXPECT_EQ(BuildOpenInterestRows(0, open, quote)[0].cells[6].limit, 0) << "one tick under the limit";

  // The fills page writes the fill number with eight digits, 1234 as 00001234, and the match price
  // with the quote's decimals, so without the two places the summary shows.
  rows = BuildOpenInterestRows(1, open, quote);
  ASSERT_EQ(rows[0].cells.size(), 13u);
  EXPECT_EQ(rows[0].cells[3].text, CString("")) << "no match date";
  EXPECT_EQ(rows[0].cells[5].text, CString("00001234"));
  EXPECT_EQ(rows[0].cells[6].text, CString("23010"));

  // The opening fill comes first in the records and the offsetting one second, with the profit of
  // 28000 on the second. The page turns that order round.
  const std::vector<OpenInterestEntry> offset = Parse(Leg('1', '1', 'B', "FITX*1.TF", 20261215, "F0011", 1102, "22900", 1, 0) +
                                                      Leg('2', '1', 'S', "FITX*1.TF", 20261218, "F0038", 1477, "23040", 1, 28000));
  // An empty quote source is accepted: the rows are made without quotes.
  rows = BuildOpenInterestRows(2, offset, nullptr);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].cells[1].text, CString("2026/12/18")) << "the offsetting fill first";
  EXPECT_EQ(rows[0].cells[7].text, CString("28,000"));
  EXPECT_EQ(rows[0].cells[7].tone, 1);
  EXPECT_EQ(rows[1].cells[2].text, CString("F0011"));
  EXPECT_EQ(rows[1].cells[6].text, CString(""));
  EXPECT_EQ(rows[1].cells[7].text, CString(""));
  // The same entry of two legs now gives one row, the fill of order F0038.
  rows = BuildOpenInterestRows(2, offset, nullptr, FALSE);
  ASSERT_EQ(rows.size(), 1u) << "the offsetting fill alone";
  EXPECT_EQ(rows[0].cells[2].text, CString("F0038"));
}

// A block of an answer held in memory: its records are one string cut by the size given. The code
// is kept as a pointer, so a literal is passed, and the size must not be 0 because the record
// count divides by it.
class Block : public IDrixTDFBlock {
 public:
  Block(const char* code, std::string records, int size) : code_(code), records_(std::move(records)), size_(size) {}
  LPCSTR GetCode() const override { return code_; }
  short GetHeaderLength() const override { return 0; }
  short GetRecordSize() const override { return static_cast<short>(size_); }
  int GetRecordCount() const override { return static_cast<int>(records_.size()) / size_; }
  int GetReportDate() const override { return 20261218; }
  BOOL GetHeader(void*, int) const override { return FALSE; }
  BOOL GetRecords(void* buffer, int length) const override {
    // A buffer shorter than the records is refused before a byte is written.
    if (length < static_cast<int>(records_.size())) return FALSE;
    std::memcpy(buffer, records_.data(), records_.size());
    return TRUE;
  }

 private:
  const char* code_;
  std::string records_;
  int size_;
};
// The blocks are held by pointer and not owned, so they have to outlive the answer; the tests
// declare them first in the same scope.
class Answer : public IDrixTDF {
 public:
  explicit Answer(std::vector<Block*> blocks) : blocks_(std::move(blocks)) {}
  int GetStatus() const override { return 0; }
  int GetBlockCount() const override { return static_cast<int>(blocks_.size()); }
  BOOL GetBlock(LPCSTR code, IDrixTDFBlock** out) const override {
    *out = nullptr;
    // The search runs to the end, so of two blocks with one code the later would be given. A code
    // not found leaves the null set at the start and returns FALSE.
    for (Block* b : blocks_)
      if (std::strcmp(b->GetCode(), code) == 0) *out = b;
    return *out != nullptr;
  }

 private:
  std::vector<Block*> blocks_;
};

// Makes the view's inner calls public, so a test can hand it an answer directly and look at the
// layout without a server.
class OpenInterestProbe : public CReportFXOPTOI {
 public:
  using CReportFXOPTOI::Layout;
  using CReportFXOPTOI::QueryCodes;
  using CReportFXOPTOI::ReadAnswer;
  using CReportFXOPTOI::ReadHeaderAnswer;
  // What the view asks: the figures' own query first, then the page's.
  CString Asked() const {
    const CString header = HeaderQueryCode();
    // Without a query for the figures the page's code stands alone, with no comma before it.
    return header.IsEmpty() ? CString(QueryCodes()) : header + "," + QueryCodes();
  }
};

// The view reads the figures and the page's positions of one answer, asks each page by its
// own code, goes round the three pages keeping the page, and each page takes its stored columns.
// The figure captions take the colour of their page; any other caption the text colour.
TEST(OpenInterestData, EachPageColoursItsFigureCaptions) {
  const auto colors = std::make_shared<CReportColorStyle>();
  const struct {
    int page;
    UINT id;
    int colour;
  } cases[] = {{0, 50190, 208}, {0, 50205, 208}, {1, 50195, 232}, {1, 50200, 232}, {2, 50190, 259},
               {2, 50203, 259}, {0, 50196, 1},   {1, 50011, 1},   {2, 50206, 1}};
  // The cases take the edges of both caption ranges and their neighbours: 50190, 50195, 50200 and
  // 50205 get the page's colour, while 50196 and 50206, one past an end, get colour 1.
  for (const auto& c : cases) {
    // No grid is needed, since the colour depends just on the caption's id, the page and the
    // colour set.
    COpenInterestLayout layout(nullptr, nullptr, c.page, "FieldIDFXOI");
    EXPECT_EQ(layout.GetColumnColor(c.id, colors, TRUE), colors->GetStyleColor(c.colour)) << c.page << " " << c.id;
  }
}

TEST(OpenInterestWindow, ThePagesAskTheirCodesAndShowTheirColumns) {
  CWinApp app;
  app.SetRegistryKey("OpenInterestWindow");
  // Page and layout are stored before the window is created, because creation reads them; the
  // column checks below follow without any further call.
  app.WriteProfileInt("Setting", "FXOIPage", 0);
  // The stored text gives a column's key and then 1 or 0 for shown or hidden, between the names
  // that open and close the page's part.
  app.WriteProfileString("0\\ReportViewProperty", "FieldIDFXOPTOI",
                         "CFXOPTOICollectQueryData,HOLDINGEARNESTMONEY,0,/CFXOPTOICollectQueryData;");
  auto* frame = new CReportTestFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Reports", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
  SetReportLogin(frame, ReportLogin{"0000001", TRUE});
  auto* view = new OpenInterestProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 560), frame, 59648));
  // Without a quote source the rows have no live price, so the test does not depend on market
  // data.
  view->SetQuoteSource(nullptr);
  CXTPReportControl& grid = view->GetGrid();
  EXPECT_EQ(view->Asked(), CString("Q011,Q030"));
  ASSERT_EQ(grid.GetColumns()->GetCount(), 10);
  EXPECT_FALSE(grid.GetColumns()->Find(7)->IsVisible()) << "the stored layout hides the holding margin";

  std::string figures;
  for (const char* f : {"1250000", "1180000", "246000", "318000", "508.13", "392.50", "932000", "70000"}) figures += Num(f, 14);
  // 112 is the eight figures of 14 characters, taken as one record.
  Block q011("Q011", figures, 112);
  // Two records of one combined position: one entry in the view, two rows in the grid.
  Block q030("Q030", Leg('1', '3', 'B', "FITX*1.TF", 0, "", 0, "22980", 1, 8000) + Leg('2', '3', 'S', "FITX*2.TF", 0, "", 0, "23060", 1, -3000), 120);
  // The positions' answer before the figures': the rows show, the figures follow alone.
  Answer positions({&q030});
  ASSERT_TRUE(view->ReadAnswer(&positions));
  EXPECT_EQ(grid.GetRows()->GetCount(), 2);
  EXPECT_FALSE(view->HasFigures());
  Answer header({&q011});
  EXPECT_FALSE(view->ReadAnswer(&header)) << "the page's answer is its positions";
  ASSERT_TRUE(view->ReadHeaderAnswer(&header));
  EXPECT_EQ(grid.GetRows()->GetCount(), 2) << "the figures leave the rows";
  EXPECT_TRUE(view->HasFigures());
  EXPECT_DOUBLE_EQ(view->GetFigure(7), 70000);
  // A lone leg 2 with the rest blank has the right length but no entry to join, so the parser
  // refuses it.
  Block damaged("Q030", "2" + std::string(119, ' '), 120);
  Answer bad({&damaged});
  EXPECT_FALSE(view->ReadAnswer(&bad));
  // One entry is the combined position read earlier, whose two legs count once.
  EXPECT_EQ(view->GetEntries().size(), 1u) << "a damaged answer keeps what showed";

  const struct {
    int page, columns;
    const char* codes;
  } pages[] = {{1, 13, "Q011,Q050"}, {2, 8, "Q011,Q020"}, {0, 10, "Q011,Q030"}};
  // Starting from page 0, three steps pass 1 and 2 and come back to 0. The stored page is checked
  // after each step, so it has to be written at the step itself and not when the window closes.
  for (const auto& p : pages) {
    view->NextPage();
    EXPECT_EQ(view->GetPage(), p.page);
    EXPECT_EQ(app.GetProfileInt("Setting", "FXOIPage", -1), static_cast<UINT>(p.page));
    EXPECT_EQ(grid.GetColumns()->GetCount(), p.columns);
    EXPECT_EQ(view->Asked(), CString(p.codes));
    EXPECT_EQ(grid.GetRows()->GetCount(), 0) << "a new page waits for its answer";
  }
  frame->DestroyWindow();
  usertest::Pump();
}

// Lends the view the desktop's colour scheme, whose style the test switches. The scheme lives
// inside the host, so the host must stay alive while it is registered.
class SchemeHost : public IPaintHost {
 public:
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme_; }
  CColorScheme scheme_;
};

// The positions' cells keep a colour per style: the desktop's switch to its light style turns
// the plain texts black and keeps the gains and losses in their colours, in the same rows.
TEST(OpenInterestWindow, AStyleSwitchRecoloursThePositionsInPlace) {
  CWinApp app;
  app.SetRegistryKey("OpenInterestStyles");
  app.WriteProfileInt("Setting", "FXOIPage", 0);
  SchemeHost host;
  // The scheme starts in style 0 before the view is created, so the first answer's rows are
  // coloured under a known style.
  host.scheme_.SetStyle(0);
  SetPaintHost(&host);
  auto* frame = new CReportTestFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Reports", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
  SetReportLogin(frame, ReportLogin{"0000001", TRUE});
  auto* view = new OpenInterestProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 560), frame, 59648));
  view->SetQuoteSource(nullptr);
  Block q030("Q030", Leg('1', '1', 'B', "FITX*1.TF", 0, "", 0, "22980", 1, 8000) + Leg('1', '1', 'S', "FITX*2.TF", 0, "", 0, "23060", 1, -3000), 120);
  Answer answer({&q030});
  ASSERT_TRUE(view->ReadAnswer(&answer));
  CXTPReportRecords* records = view->GetGrid().GetRecords();
  ASSERT_EQ(records->GetCount(), 2);
  // The two record pointers are kept to prove later that the switch recoloured these records and
  // did not load new ones.
  CXTPReportRecord* const gain = records->GetAt(0);
  CXTPReportRecord* const loss = records->GetAt(1);
  const std::vector<CString>& keys = view->Layout()->GetColumnKeys();
  // Columns are looked up by key, so the test does not rest on their order. A key that is missing
  // would give the index one past the last.
  auto column = [&](const char* key) { return static_cast<int>(std::find(keys.begin(), keys.end(), CString(key)) - keys.begin()); };
  auto colour = [&](CXTPReportRecord* rec, const char* key) {
    // 0x123456 is a marker: an item of another class hands it back, and the comparison with a
    // table colour then fails.
    auto* item = dynamic_cast<CAuthMatchReportRecordItemText*>(rec->GetItem(column(key)));
    return item != nullptr ? item->TextColorFor(0x123456) : COLORREF(0x123456);
  };
  // Each column has its colours of the set: the contract 211, a gain 217, a loss 218.
  const struct {
    int schemeStyle, tableStyle;
  } switches[] = {{0, 0}, {2, 1}, {0, 0}};
  // Scheme style 0 leads to table style 0 and scheme style 2 to table style 1. The return to 0
  // checks the way back on the same records.
  for (const auto& sw : switches) {
    host.scheme_.SetStyle(sw.schemeStyle);
    // SendMessage returns after the message has been handled, so the colours can be compared at
    // once.
    view->SendMessage(kMsgReportStyleChanged, 0, 0);
    ASSERT_EQ(records->GetAt(0), gain) << "the rows stay";
    EXPECT_EQ(records->GetAt(1), loss);
    // The expected colours come from a table of its own, not from the view's.
    CReportColorStyle look;
    look.SetStyle(sw.tableStyle);
    EXPECT_EQ(view->GetColorStyle().GetStyle(), sw.tableStyle);
    EXPECT_EQ(colour(gain, "CONTRACT"), look.GetStyleColor(211)) << sw.schemeStyle;
    EXPECT_EQ(colour(gain, "OIPL"), look.GetStyleColor(217)) << sw.schemeStyle;
    EXPECT_EQ(colour(loss, "OIPL"), look.GetStyleColor(218)) << sw.schemeStyle;
  }
  CReportColorStyle light, dark;
  light.SetStyle(0);
  dark.SetStyle(1);
  // Were colour 211 the same in both styles, the checks of the contract's colour would pass even
  // without a recolouring.
  EXPECT_NE(light.GetStyleColor(211), dark.GetStyleColor(211)) << "the switch is seen";
  frame->DestroyWindow();
  usertest::Pump();
  SetPaintHost(nullptr);
}

// Opens the same inner calls of the second window's view, which is a class of its own.
class SecondOpenInterestProbe : public CReportFXOPTOI2 {
 public:
  using CReportFXOPTOI2::Layout;
  using CReportFXOPTOI2::QueryCodes;
  using CReportFXOPTOI2::ReadAnswer;
  // What the view asks: the figures' own query first, then the page's.
  CString Asked() const {
    const CString header = HeaderQueryCode();
    return header.IsEmpty() ? CString(QueryCodes()) : header + "," + QueryCodes();
  }
};

// The second window has two pages: the summary in seven columns (contract first, a combined
// position in two rows) and the fills page; the offset page the first window stored sets up
// nothing and asks nothing until the next page, which is the fills page.
TEST(OpenInterestWindow, TheSecondWindowGoesRoundItsTwoPages) {
  CWinApp app;
  app.SetRegistryKey("SecondOpenInterestWindow");
  // Both windows keep their page under the same name, so the second can find the first one's
  // offset page here.
  app.WriteProfileInt("Setting", "FXOIPage", 2);
  app.WriteProfileString("0\\ReportViewProperty", "CReportFXOPTOI2",
                         "CFXOPTOIRealTimeQueryData,BALANCE,0,/CFXOPTOIRealTimeQueryData;");
  auto* frame = new CReportTestFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Reports", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
  SetReportLogin(frame, ReportLogin{"0000001", TRUE});
  // The lookup proves that the class can be found by its name; the view under test is still made
  // directly, so that the probe's calls can be used.
  CRuntimeClass* cls = CRuntimeClass::FromName("CReportFXOPTOI2");
  ASSERT_NE(cls, nullptr) << "made by its class name";
  auto* view = new SecondOpenInterestProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 560), frame, 59648));
  view->SetQuoteSource(nullptr);
  CXTPReportControl& grid = view->GetGrid();
  EXPECT_EQ(view->GetPage(), 2);
  // MakeOpenInterestLayout gives nullptr for page 2 of the second window, and from that follow no
  // columns and no query.
  EXPECT_EQ(view->Layout(), nullptr) << "no handler for a page it has not";
  EXPECT_EQ(grid.GetColumns()->GetCount(), 0);
  EXPECT_EQ(view->Asked(), CString(""));
  EXPECT_STREQ(view->GetQueryParam().szCodes, "") << "no query for a page it has not";

  const struct {
    int page, columns;
    const char* codes;
  } pages[] = {{1, 13, "Q011,Q050"}, {0, 7, "Q011,Q030"}, {1, 13, "Q011,Q050"}, {0, 7, "Q011,Q030"}};
  // From the stored page 2 the first step leads to page 1; after it the pages go 0, 1, 0, so the
  // round is seen twice.
  for (const auto& p : pages) {
    view->NextPage();
    EXPECT_EQ(view->GetPage(), p.page);
    EXPECT_EQ(app.GetProfileInt("Setting", "FXOIPage", -1), static_cast<UINT>(p.page));
    // The window's page 0 has seven columns here and not ten, because its handler carries the page
    // number 3.
    EXPECT_EQ(grid.GetColumns()->GetCount(), p.columns);
    EXPECT_EQ(view->Asked(), CString(p.codes));
    // Handler and page are compared both ways, so a page with the wrong handler fails as well as
    // one with none.
    EXPECT_EQ(p.page == 0, dynamic_cast<CFXOPTOIRealTimeLayout*>(view->Layout()) != nullptr) << p.page;
    EXPECT_EQ(p.page == 1, dynamic_cast<CFXOPTOIDetailLayout2*>(view->Layout()) != nullptr) << p.page;
  }
  // The loop ended on page 0, so these are the summary's columns. Column 5, which the stored text
  // does not mention, stays visible.
  EXPECT_FALSE(grid.GetColumns()->Find(6)->IsVisible()) << "the stored layout hides the balance";
  EXPECT_TRUE(grid.GetColumns()->Find(5)->IsVisible());

  Block q030("Q030", Leg('1', '3', 'B', "FITX*1.TF", 0, "", 0, "22980", 1, 8000) + Leg('2', '3', 'S', "FITX*2.TF", 0, "", 0, "23060", 1, -3000), 120);
  Answer answer({&q030});
  ASSERT_TRUE(view->ReadAnswer(&answer));
  ASSERT_EQ(grid.GetRecords()->GetCount(), 2);
  const struct {
    int row;
    const char *contract, *lots;
  } rows[] = {{0, "FITX*1.TF", "1"}, {1, "FITX*2.TF", "1"}};
  // Both legs of the combined position have a record of their own, with the contract in column 0,
  // the lots in column 3 and the live price in column 5.
  for (const auto& r : rows) {
    CXTPReportRecord* rec = grid.GetRecords()->GetAt(r.row);
    EXPECT_EQ(CString(rec->GetItem(0)->GetCaption(nullptr)), CString(r.contract)) << r.row;
    EXPECT_EQ(CString(rec->GetItem(3)->GetCaption(nullptr)), CString(r.lots)) << r.row;
    EXPECT_EQ(CString(rec->GetItem(5)->GetCaption(nullptr)), CString("--")) << "no quote: no live price";
    EXPECT_TRUE(view->Layout()->IsSymbolShown(nullptr, nullptr, r.contract)) << r.row;
  }
  // A contract that no row shows.
  EXPECT_FALSE(view->Layout()->IsSymbolShown(nullptr, nullptr, "TXO*1.TF"));
  // Showing the balance again is kept by the page's handler in the window's own layout value.
  grid.GetColumns()->Find(6)->SetVisible(TRUE);
  view->SaveLayout();
  const CString stored = app.GetProfileString("0\\ReportViewProperty", "CReportFXOPTOI2", "");
  // Searched for as a part, because the stored value may hold other text beside this page's.
  // BALANCE now has 1 where the test had stored 0.
  EXPECT_GE(stored.Find("CFXOPTOIRealTimeQueryData,CONTRACT,1,BS,1,MATCHPRICE,1,OI,1,OIPL,1,RTPRICE,1,BALANCE,1,"), 0)
      << stored.GetString();
  frame->DestroyWindow();
  usertest::Pump();
}

// A quote of one contract takes the cells of its rows in view where they stand; its rows
// scrolled out of view wait for the scroll, which brings every row's prices.
TEST(OpenInterestWindow, AQuoteChangesOnlyItsContractsRowsInView) {
  CWinApp app;
  app.SetRegistryKey("OpenInterestQuotes");
  // Page 0 of the second window is the seven-column summary, whose live price is column 5.
  app.WriteProfileInt("Setting", "FXOIPage", 0);
  auto* frame = new CReportTestFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Reports", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
  SetReportLogin(frame, ReportLogin{"0000001", TRUE});
  auto* view = new SecondOpenInterestProbe;
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 560), frame, 59648));
  // The source reads this map by reference whenever a row is made. It is empty while the answer is
  // read, so the prices start as "--"; a later change shows when a row is made again.
  std::map<std::string, OpenInterestQuote> quotes;
  view->SetQuoteSource([&quotes](const CString& symbol) {
    const auto it = quotes.find(symbol.GetString());
    return it != quotes.end() ? it->second : OpenInterestQuote{};
  });
  // The near month at the top and at the bottom, many others between.
  std::string legs = Leg('1', '3', 'B', "FITX*1.TF", 0, "", 0, "22980", 1, 8000);
  // With the one before and the one after, these make 82 records, far more than a view 560 pixels
  // high can hold, so the last is out of view at first.
  for (int i = 0; i < 80; ++i) legs += Leg('1', '3', 'S', "MXF*1.TF", 0, "", 0, "23060", 1, -3000);
  legs += Leg('1', '3', 'S', "FITX*1.TF", 0, "", 0, "23000", 1, 100);
  Block q030("Q030", legs, 120);
  Answer answer({&q030});
  ASSERT_TRUE(view->ReadAnswer(&answer));
  CAuthMatchReportCtrl& grid = view->GetGrid();
  ASSERT_EQ(grid.GetRecords()->GetCount(), 82);
  ASSERT_TRUE(grid.IsVScrollBarShown()) << "the rows do not all fit";
  // From the top, record 0 is in view and record 81 is not, which the quote below depends on.
  grid.SetTopRow(0);
  CXTPReportRecord* top = grid.GetRecords()->GetAt(0);
  CXTPReportRecord* bottom = grid.GetRecords()->GetAt(81);
  auto price = [](CXTPReportRecord* rec) { return CString(rec->GetItem(5)->GetCaption(nullptr)); };
  COpenInterestLayout* layout = view->Layout();
  ASSERT_NE(layout, nullptr);
  const auto colors = std::make_shared<CReportColorStyle>();
  EXPECT_TRUE(layout->IsSymbolShown(nullptr, nullptr, "FITX*1.TF"));
  EXPECT_TRUE(layout->IsSymbolShown(nullptr, nullptr, "MXF*1.TF"));

  OpenInterestQuote q;
  q.quoted = q.hasPrice = TRUE;
  q.price = 23010;
  q.change = 30;
  q.decimals = 0;
  // Putting the quote into the map changes no cell yet; the rows take it when OnQuote makes them
  // again.
  quotes["FITX*1.TF"] = q;
  EXPECT_TRUE(layout->OnQuote(nullptr, nullptr, "FITX*1.TF", colors));
  // The same pointer at index 0 means the record was rewritten and not replaced.
  EXPECT_EQ(grid.GetRecords()->GetAt(0), top) << "the row is changed in place";
  EXPECT_EQ(price(top), CString("23010"));
  EXPECT_EQ(price(bottom), CString("--")) << "out of view: not yet";
  EXPECT_EQ(price(grid.GetRecords()->GetAt(1)), CString("--")) << "another contract's row";

  // The last row comes into view and the first one leaves it, as the 82 rows do not fit together.
  grid.SetTopRow(81);
  EXPECT_FALSE(layout->IsSymbolShown(nullptr, nullptr, "TXO*1.TF"));
  EXPECT_TRUE(layout->IsSymbolShown(nullptr, nullptr, "FITX*1.TF")) << "the last row is in view now";
  quotes["FITX*1.TF"].price = 23020;
  // Both prices change although record 0 is now out of view, which sets this call apart from
  // OnQuote.
  EXPECT_TRUE(layout->UpdateAllQuotes(nullptr, nullptr, colors));
  EXPECT_EQ(price(top), CString("23020")) << "every row on a scroll";
  EXPECT_EQ(price(bottom), CString("23020"));
  frame->DestroyWindow();
  usertest::Pump();
}

// A main frame of a sales-menu kind that records the addresses it is asked to open.
class DeskHost : public IPaintHost, public IDocHost {
 public:
  CFrameWnd* FindOwnerFrame(CWnd*) override { return frame; }
  int GetSalesMenuKind(CWnd*) override { return kind; }
  BOOL OpenUrl(CgoxDoc*, const CString& url, int) override {
    opened.push_back(url);
    return TRUE;
  }
  CFrameWnd* frame = nullptr;
  int kind = 2;
  std::vector<CString> opened;
};

// Also lets a test decide whether the futures figures are shown. The flag is set after the object
// is made and before Create, so the view's setup already goes by it.
class DeskProbe : public CReportFXOPTOI {
 public:
  using CReportFXOPTOI::ColumnMenuExcluded;
  using CReportFXOPTOI::QueryCodes;
  using CReportFXOPTOI::ReadAnswer;
  using CReportFXOPTOI::SummaryLines;
  // What the view asks: the figures' own query first, then the page's.
  CString Asked() const {
    const CString header = HeaderQueryCode();
    return header.IsEmpty() ? CString(QueryCodes()) : header + "," + QueryCodes();
  }
  BOOL ShowsFutureFin() const override { return futureFin; }
  BOOL futureFin = TRUE;
};

// The sales desk of kind 1 sees only the fills page, whatever page was stored, and its next page
// is that page again; the others go round the three. Without futures financials only the
// positions are asked, the figures band is gone and the account line ends in a link that opens
// the account's statement.
TEST(OpenInterestWindow, TheDeskDecidesThePagesAndTheFigures) {
  CWinApp app;
  // The desk test stores its settings under a key of its own, apart from the other windows' tests.
  app.SetRegistryKey("OpenInterestDesk");
  DeskHost host;
  SetPaintHost(&host);
  SetDocHost(&host);
  auto* frame = new CReportTestFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Reports", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
  SetReportLogin(frame, ReportLogin{"0000001", TRUE});
  host.frame = frame;
  // For kind 1 the stored page 0 or 2 gives way to page 1, and the next page is 1 again. For the
  // other kinds the stored page stands and the round goes on, from 2 to 0 or from 0 to 1. Without
  // the figures Q011 is missing from both queries.
  const struct {
    int kind, stored;
    BOOL futureFin;
    int page, next;
    const char *codes, *nextCodes;
  } cases[] = {
      {1, 0, TRUE, 1, 1, "Q011,Q050", "Q011,Q050"},
      {1, 2, FALSE, 1, 1, "Q050", "Q050"},
      {2, 2, TRUE, 2, 0, "Q011,Q020", "Q011,Q030"},
      {0, 0, FALSE, 0, 1, "Q030", "Q050"},
  };
  for (const auto& c : cases) {
    // The trace number joins kind and stored page: 12 is kind 1 with page 2 stored.
    SCOPED_TRACE(c.kind * 10 + c.stored);
    host.kind = c.kind;
    // One host serves all the cases, so the addresses of an earlier one are dropped here.
    host.opened.clear();
    app.WriteProfileInt("Setting", "FXOIPage", c.stored);
    auto* view = new DeskProbe;
    view->futureFin = c.futureFin;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 560), frame, 59648));
    view->SetQuoteSource(nullptr);
    EXPECT_EQ(view->GetPage(), c.page);
    // The page shown is written back: for kind 1 with 2 stored the setting now reads 1.
    EXPECT_EQ(app.GetProfileInt("Setting", "FXOIPage", -1), static_cast<UINT>(c.page));
    EXPECT_EQ(view->Asked(), CString(c.codes));
    EXPECT_EQ(view->SummaryLines(), c.futureFin ? 2 : 0);
    const CRect link = view->GetLinkRect();
    // The link stands exactly where the figures do not: its rectangle is empty when they are
    // shown.
    EXPECT_EQ(link.IsRectEmpty(), c.futureFin);
    if (!c.futureFin) {
      // The view is 880 wide, so the link ends two pixels before its right edge.
      EXPECT_EQ(link.right, 878) << "at the right end of the account line";
      // The outside point lies five pixels left of the link at the same height, so just the
      // horizontal position tells the two apart.
      const CPoint outside(link.left - 5, link.CenterPoint().y), inside = link.CenterPoint();
      // The mouse is over the report's window, which covers the view's report area.
      CWnd* report = view->GetReportWnd();
      ASSERT_NE(report, nullptr);
      report->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
      EXPECT_TRUE(view->IsLinkHovered());
      // Moving off the link has to end the hover the move before it began.
      report->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(outside.x, outside.y));
      EXPECT_FALSE(view->IsLinkHovered());
      // The click beside comes first, while the list is still empty, so a wrong opening could not
      // hide behind the right one.
      report->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(outside.x, outside.y));
      EXPECT_TRUE(host.opened.empty()) << "a click beside the link opens nothing";
      report->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inside.x, inside.y));
      ASSERT_EQ(host.opened.size(), 1u);
      // The address ends in the account number of the login set above.
      EXPECT_EQ(host.opened[0], CString("module://13?0000001"));
    }
    view->NextPage();
    EXPECT_EQ(view->GetPage(), c.next);
    EXPECT_EQ(view->Asked(), CString(c.nextCodes));
    // The next case creates its view in the same frame under the same id, so this one goes first.
    view->DestroyWindow();
  }
  // A window opened before the report login: the desk that logs in decides the page it shows.
  SetReportLogin(frame, ReportLogin{});
  host.kind = 0;
  app.WriteProfileInt("Setting", "FXOIPage", 2);
  auto* early = new DeskProbe;
  ASSERT_TRUE(early->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 560), frame, 59648));
  early->SetQuoteSource(nullptr);
  EXPECT_EQ(early->GetPage(), 2);
  // The kind changes before the login is repeated and ShowByLogin called, and that call moves the
  // open window from page 2 to page 1.
  host.kind = 1;
  SetReportLogin(frame, ReportLogin{"0000001", TRUE});
  early->ShowByLogin();
  EXPECT_EQ(early->GetPage(), 1);
  EXPECT_EQ(app.GetProfileInt("Setting", "FXOIPage", -1), 1u);
  EXPECT_EQ(early->Asked(), CString("Q011,Q050"));
  // The grid has to follow the page: the offset page's eight columns are replaced by those of the
  // fills page.
  EXPECT_EQ(early->GetGrid().GetColumns()->GetCount(), static_cast<int>(OpenInterestKeys(1).size())) << "the fills page's columns";
  early->DestroyWindow();
  frame->DestroyWindow();
  usertest::Pump();
  // The host is a local object, so both registrations are cleared before it goes out of scope.
  SetDocHost(nullptr);
  SetPaintHost(nullptr);
}

// The sales desk of kind 1 never sees the fills page's legs, fill numbers and margins nor the
// offsets' fill numbers, even where the stored layout shows them, and the column menu does not
// offer the fills' ones; its offset page (which the window itself never opens for it) shows the
// offsetting fills without the fills they closed. The other desks see every stored column and
// both rows.
TEST(OpenInterestWindow, TheSalesDeskSeesItsOwnColumnsAndRows) {
  CWinApp app;
  app.SetRegistryKey("OpenInterestDeskColumns");
  DeskHost host;
  SetPaintHost(&host);
  auto* frame = new CReportTestFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Reports", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
  SetReportLogin(frame, ReportLogin{"0000001", TRUE});
  host.frame = frame;
  // One offset entry: the opening fill F0011 as leg 1 and the offsetting fill F0038 as leg 2.
  Block q020("Q020", Leg('1', '1', 'B', "FITX*1.TF", 20261215, "F0011", 1102, "22900", 1, 0) +
                         Leg('2', '1', 'S', "FITX*1.TF", 20261218, "F0038", 1477, "23040", 1, 28000), 120);
  Answer offsets({&q020});
  const struct {
    int kind, page;
    std::vector<int> hidden, excluded;
    int offsetRows;
  } cases[] = {
      {1, 1, {0, 5, 10, 11}, {0, 5, 10, 11}, 1},
      {2, 1, {}, {}, 2},
      {2, 2, {}, {}, 2},
  };
  // For kind 1 the legs (0), the fill number (5) and the margins (10 and 11) are hidden and kept
  // out of the menu; for kind 2 both lists are empty. The rows are counted on the offset page.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind * 10 + c.page);
    host.kind = c.kind;
    app.WriteProfileInt("Setting", "FXOIPage", c.page);
    auto* view = new DeskProbe;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 560), frame, 59648));
    view->SetQuoteSource(nullptr);
    CXTPReportColumns* columns = view->GetGrid().GetColumns();
    std::vector<int> hidden;
    // Collected in rising order, so the list can be compared directly with the expected one; the
    // set below is sorted the same way.
    for (int i = 0; i < columns->GetCount(); ++i)
      if (!columns->Find(i)->IsVisible()) hidden.push_back(i);
    EXPECT_EQ(hidden, c.hidden);
    const std::set<int> excluded = view->ColumnMenuExcluded();
    EXPECT_EQ(std::vector<int>(excluded.begin(), excluded.end()), c.excluded);
    if (c.page == 2) {
      ASSERT_TRUE(view->ReadAnswer(&offsets));
      ASSERT_EQ(view->GetGrid().GetRecords()->GetCount(), c.offsetRows);
      EXPECT_EQ(CString(view->GetGrid().GetRecords()->GetAt(0)->GetItem(2)->GetCaption(nullptr)), CString("F0038"))
          << "the offsetting fill first";
    }
    // The offset page's handler on the same grid, as the desk sees it.
    CFXOPTOffsetLayout offsetPage(&view->GetGrid(), nullptr, "FieldIDFXOPTOI");
    ASSERT_TRUE(offsetPage.AddColumns());
    // Eight and not a sum with the earlier columns: AddColumns replaces what the grid had.
    EXPECT_EQ(columns->GetCount(), 8);
    // Column 3 is the offset page's fill number, hidden for kind 1 alone.
    EXPECT_EQ(columns->Find(3)->IsVisible(), c.kind != 1);
    view->DestroyWindow();
  }
  // The second window's fills page keeps the legs for that desk.
  host.kind = 1;
  app.WriteProfileInt("Setting", "FXOIPage", 1);
  auto* second = new SecondOpenInterestProbe;
  ASSERT_TRUE(second->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 880, 560), frame, 59648));
  EXPECT_EQ(second->GetPage(), 1);
  CXTPReportColumns* columns = second->GetGrid().GetColumns();
  ASSERT_EQ(columns->GetCount(), 13);
  // Ten of the thirteen columns stay visible, column 0 with the legs among them.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(columns->Find(i)->IsVisible(), i != 5 && i != 10 && i != 11) << i;
  frame->DestroyWindow();
  usertest::Pump();
  SetPaintHost(nullptr);
}

}  // namespace
