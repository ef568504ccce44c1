// The quote grid on the headless display, inside a stand-in pane over the library's test source:
// columns from a title set, the cursor, change-mark expiry, single-cell repaints and the painted
// rows (backgrounds, grid lines, rise and fall, group rows), with a picture of a live grid.
#include "miratholm/quote/grid/CQuoteGridWnd.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "clientlibs/goxStock/CStockkeyPoolMgr.h"
#include "clientlibs/goxTitle/CGoxTitleMgr.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/PaintTestCanvas.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/QuoteTestSource.h"
#include "miratholm/quote/grid/CQuoteCues.h"
#include "miratholm/quote/grid/CQuoteModeData.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/codepage.h"
#include "platform/win32/tempdir_testutil.h"

namespace {

// Answers with the same scheme and frame whichever window asks, so the colours the grid paints
// with are the ones the tests look up through C().
struct Host : IPaintHost {
  CColorScheme scheme;
  CFrameWnd frame;  // the main frame that owns the pane; never shown
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
  CFrameWnd* FindOwnerFrame(CWnd*) override { return &frame; }
};

// The symbol table of the stock manager: names from the library's symbols.
struct TestStockMgr : IStockMgr {
  int LookUpSymbolGetValue(int field, const CString& symbol, const CString&, long* out) override {
    int v = 0;
    // Widens the int answer for callers that want a long; when the lookup finds nothing, out is
    // set to 0.
    const int found = LookUpSymbolGetInt(field, symbol, CString(), &v);
    *out = v;
    return found;
  }
  int LookUpSymbolGetString(int field, const CString& symbol, const CString&, CString& out) override {
    CStockKey key;
    // Names are served for field 2 alone; another field, or a symbol the library cannot set up,
    // counts as not found and leaves out untouched.
    if (field != 2 || !key.Setup(symbol, 0, nullptr, nullptr, 0, false)) return 0;
    return key.GetName(out);
  }
  int LookUpSymbolGetInt(int field, const CString& symbol, const CString&, int* out) override {
    CStockKey key;
    if (field != 110 || !key.Setup(symbol, 0, nullptr, nullptr, 0, false)) return 0;
    *out = key.GetSymbolType();
    return 1;
  }
  CString* HandleDefaultExchangeSymbol(CString* out, const CString& symbol) override {
    *out = symbol;
    return out;
  }
  CGoxSymbolListMgr* GetSymbolListMgr() override { return nullptr; }
  CSymbolTableMgr* GetSymbolTableMgr() override { return nullptr; }
};

// The pane as the grid sees it.
class TestPane : public CWnd, public IQuoteGridHost {
 public:
  // Six columns, parted by commas. The slash in the second one gives it field 2 for the first
  // title group and 155 for the second.
  CGoxTitle title{"T1", "Test", 0, "1,2/155,48,78,51,253", TRUE};
  bool hasTitle = true;
  std::vector<CString> symbols;
  CStockkeyPoolMgr pool;
  CQuoteModeData settings;
  CFontRef* text = nullptr;
  CFontRef* digit = nullptr;
  CDerivedQuoteCache cache;
  CQuoteCueTables cues;
  std::map<CString, CString> messages;

  BOOL HasTitleSet() override { return hasTitle; }
  int GetTitleFieldCount() override { return hasTitle ? title.GetCount() : 0; }
  int GetTitleFieldAt(int group, int column) override {
    GoxTitleField f{};
    if (!title.GetTitleField(column, &f)) return 0;
    // Looks from the group's own level down to level 0 and takes the first positive field, so a
    // column with a single field serves the other groups too. Groups above 2 start at level 2.
    for (int level = std::min(group, 2); level >= 0; --level)
      if (f.nField[level] > 0) return f.nField[level];
    return 0;
  }
  CString GetTitleFieldName(int group, int column) override {
    char buf[CGoxTitleMgr::kFieldNameBuffer];
    const int f = GetTitleFieldAt(group, column);
    // Without a field, or when the title manager has no name for it, the column gets an empty
    // name.
    return f > 0 && CGoxTitleMgr::FieldName(f, buf, sizeof buf) ? CString(buf) : CString();
  }
  const std::vector<CString>* GetListSymbols() override { return &symbols; }
  CStockKey* GetStockKey(const CString& s) override { return pool.GetPoolStockKey(s); }
  CQuoteModeData* GetQuoteModeData() override { return &settings; }
  CFontRef* GetTextFont() override { return text; }
  CFontRef* GetDigitFont() override { return digit; }
  CDerivedQuoteCache* GetDerivedCache() override { return &cache; }
  const CQuoteCueTables* GetCueTables() override { return &cues; }
  BOOL GetSignalMessage(const CString& s, CString& out, int* color) override {
    auto it = messages.find(s);
    if (it == messages.end()) return FALSE;
    out = it->second;
    *color = 28;
    return TRUE;
  }
};

// Lets the tests hold a column drag open.
class ProbeGrid : public CQuoteGridWnd {
 public:
  // The flag belongs to the grid's base class, so a test can act as if a drag were under way
  // without sending mouse input.
  void SetTrackLine(BOOL on) { m_bTrackLineDrawn = on; }
};

constexpr int kSymbols = 12;
// Runs side by side with kNames: position i is the same stock in both, and also its place in sym_,
// the pane's symbols and the cache.
const char* const kIds[kSymbols] = {"2303.TW", "2317.TW", "2454.TW", "2412.TW", "2882.TW", "1301.TW",
                                    "2002.TW", "2603.TW", "3008.TW", "2308.TW", "1216.TW", "2891.TW"};
const char* const kNames[kSymbols] = {"聯電", "鴻海", "聯發科", "中華電", "國泰金", "台塑",
                                      "中鋼", "長榮", "大立光", "台達電", "統一", "中信金"};

// Sets up twelve stocks in a test source, a key pool and derived cache filled from them, and a
// grid inside a visible pane. Tests feed prices through Deal, arrange rows with SetRows, and then
// check grid state or painted pixels.
class QuoteGridTest : public mira::test::QuoteTest {
 protected:
  void Adjust(CHalpTestSource& src) override {
    // Reference prices are in hundredths and rise with the index: stock 0 gets 5000, or 50.00, and
    // stock 3 gets 8000, or 80.00. The deals in the tests are chosen as rises or falls against
    // these.
    for (int i = 0; i < kSymbols; ++i)
      sym_[i] = src.AddSymbol(kIds[i], kNames[i], QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON,
                              5000 + 1000 * i);
  }
  void SetUp() override {
    QuoteTest::SetUp();
    char arg0[] = "quote_grid_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
    host_.scheme.LoadStyle(0);
    // The paint host and the stock manager are reached through globals that point into this
    // fixture, so both are set before the windows exist and cleared again in TearDown.
    SetPaintHost(&host_);
    g_pStockMgr = &stockMgr_;
    // System parameters outlive a test, and some tests leave another line type behind, so each
    // test starts again from no grid lines.
    GetSysParam().SetGridLineType(0);
    GetSysParam().SetShowDataUpdateBkClr(TRUE);
    GetFontMgr()->Init();
    ASSERT_TRUE(GetFontMgr()->GetFontRefByFace("Arial", 14, FALSE, &pane_.text));
    ASSERT_TRUE(GetFontMgr()->GetFontRefByFace("Arial", 14, FALSE, &pane_.digit));
    pane_.settings.SetFontSize(14);
    pane_.pool.Init("grid");
    CStringArray ids;
    CUIntArray indexes;
    for (int i = 0; i < kSymbols; ++i) {
      pane_.symbols.push_back(kIds[i]);
      ASSERT_NE(nullptr, pane_.pool.AddPoolStockKey(kIds[i]));
      ids.Add(kIds[i]);
      indexes.Add(static_cast<UINT>(i));
    }
    int fields[16];
    for (int c = 0; c < pane_.GetTitleFieldCount(); ++c) fields[c] = pane_.GetTitleFieldAt(0, c);
    // The indexes run from 0 to 11 beside the ids, which is why Deal can address a cache entry
    // with the plain stock index.
    pane_.cache.BuildForSymbols(&pane_.pool, ids, fields, pane_.GetTitleFieldCount(), indexes);
    ASSERT_TRUE(pane_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 520, 260, nullptr,
                               nullptr));
    ASSERT_TRUE(grid_.Create(RECT{0, 0, 500, 240}, &pane_, 1));
    // Create was handed the pane as its parent window; this checks that the grid also found the
    // pane's host interface, through which the pane supplies titles, keys and the cache.
    ASSERT_EQ(static_cast<IQuoteGridHost*>(&pane_), grid_.GetHost());
    SetRows({});
    CUIntArray widths;
    // One width for each of the six title fields, so the usual grid has no message column; a test
    // that needs it passes a seventh width.
    for (UINT w : {70u, 80u, 70u, 70u, 80u, 40u}) widths.Add(w);
    ASSERT_TRUE(grid_.SetupColumns(&widths));
    grid_.SetFixedColumnMode(2);
    grid_.RecalcLayout();
    HeadlessPump();
  }
  void TearDown() override {
    // The windows go first, child before parent, while the paint host and the display are still
    // there for messages they may cause.
    grid_.DestroyWindow();
    pane_.DestroyWindow();
    HeadlessPump();
    SetPaintHost(nullptr);
    g_pStockMgr = nullptr;
    DisplayShutdown();
    QuoteTest::TearDown();
  }
  // Rows in list order; a negative entry g is a group-title row (stock index 100000 x -g).
  void SetRows(std::vector<int> order) {
    // An empty order stands for the twelve stocks in list order, so a grid with no rows cannot be
    // asked for this way.
    if (order.empty())
      for (int i = 0; i < kSymbols; ++i) order.push_back(i);
    std::vector<CQuoteRow> rows;
    for (size_t i = 0; i < order.size(); ++i) {
      CQuoteRow r;
      r.nStockIndex = order[i] < 0 ? kQuoteGroupRowBase * -order[i] : order[i];
      r.nListPos = static_cast<int>(i);
      r.strText = order[i] < 0 ? ACP("電子類股") : "";
      rows.push_back(r);
    }
    grid_.SetRows(rows, static_cast<int>(rows.size()));
    // The row count is set apart from the rows and has to follow them; the scroll position goes
    // back to the top so that row numbers in a test match what is on screen.
    grid_.SetRowCount(static_cast<int>(rows.size()));
    grid_.SetFirstRow(0);
  }
  // Takes one trade the whole way: the source sends it, the message loop delivers it, the key
  // reads the new quote, and the cache entry takes the values and change marks. The grid is not
  // told, so a test asks for the repaint itself.
  void Deal(int i, int price, int volume) {
    // The time grows with each deal, so a later deal in a test does not carry the time of an
    // earlier one.
    src_.Deal(sym_[i], 32400 + ++time_, price, volume);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    CStockKey* key = pane_.pool.GetPoolStockKey(kIds[i]);
    key->UpdateQuote();
    pane_.cache.UpdateFromQuote(key, nullptr, -2147483648.0, i, nullptr, FALSE, 0);
  }
  RECT Cell(int row, int col) {
    RECT r{};
    grid_.GetCellRect(row, col, &r);
    return r;
  }
  COLORREF C(int id) { return host_.scheme.GetColor(id); }

  Host host_;
  TestStockMgr stockMgr_;
  TestPane pane_;
  ProbeGrid grid_;
  int sym_[kSymbols] = {};
  int time_ = 0;
};

TEST_F(QuoteGridTest, ColumnsComeFromTheTitleSetAndTheWidthList) {
  struct Case {
    std::vector<UINT> widths;
    int columns;
    const char* last;
  } cases[] = {
      {{}, 0, nullptr},
      {{50, 60}, 2, nullptr},                  // a short list makes only the columns it has widths for
      {{50, 60, 70, 70, 70, 30}, 6, nullptr},  // one per field
      {{50, 60, 70, 70, 70, 30, 90, 90}, 7, "Message"},  // and the message column, nothing further
  };
  // The number of columns is the number of widths, up to the six fields plus the message column:
  // two widths give 2 columns, eight give 7.
  for (const Case& c : cases) {
    CUIntArray widths;
    for (UINT w : c.widths) widths.Add(w);
    ASSERT_TRUE(grid_.SetupColumns(&widths));
    EXPECT_EQ(c.columns, grid_.GetColumnCount()) << c.widths.size();
    CGridColumn col;
    if (c.last && grid_.GetColumnInfo(c.columns - 1, &col)) {
      EXPECT_EQ(CString(c.last), col.title);
    }
  }
  EXPECT_GT(grid_.GetTextHeight(), 0);
  CGridColumn name;
  ASSERT_TRUE(grid_.GetColumnInfo(1, &name));
  grid_.RefreshTitles(1);  // the second title group shows field 155 in column 1
  CGridColumn group1;
  ASSERT_TRUE(grid_.GetColumnInfo(1, &group1));
  EXPECT_EQ(pane_.GetTitleFieldName(1, 1), group1.title);
  EXPECT_NE(name.title, group1.title);
  pane_.hasTitle = false;
  // With no title set the call fails before it touches the columns, so the 7 from the last case
  // are still there.
  EXPECT_FALSE(grid_.SetupColumns(nullptr));
  EXPECT_EQ(7, grid_.GetColumnCount());
}

// Row 1 is a group title between stocks 0 and 1. The thirteen rows are numbered 0 to 12, with
// stock 1 on row 2.
TEST_F(QuoteGridTest, CursorSkipsGroupRowsAndStopsAtTheGridEdge) {
  SetRows({0, -1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  const int visible = grid_.GetVisibleRowCount();
  // The last visible row must lie well below the group row, or the edge checks further down would
  // run into the skipping of group rows.
  ASSERT_GE(visible, 6);
  grid_.SetCursorMark(0);
  // With the cursor mark off, a valid row is accepted, yet the grid goes on reporting no cursor,
  // -1. A row past the visible ones is refused all the same.
  EXPECT_TRUE(grid_.SetCursorRow(3));
  EXPECT_EQ(-1, grid_.GetCursorRow());
  EXPECT_FALSE(grid_.SetCursorRow(visible));

  grid_.SetCursorMark(1);
  EXPECT_TRUE(grid_.SetCursorRow(1));  // a group row: moved on down
  EXPECT_EQ(2, grid_.GetCursorRow());
  EXPECT_TRUE(grid_.SetCursorRow(0));
  // Going from row 0 to row 2 takes a single step, as the group row between them is passed over;
  // the way back up does the same.
  EXPECT_TRUE(grid_.MoveCursorDown());
  EXPECT_EQ(2, grid_.GetCursorRow());
  EXPECT_TRUE(grid_.MoveCursorUp());
  EXPECT_EQ(0, grid_.GetCursorRow());
  EXPECT_FALSE(grid_.MoveCursorUp());
  EXPECT_TRUE(grid_.SetCursorRow(visible - 1));
  EXPECT_FALSE(grid_.MoveCursorDown());
  EXPECT_EQ(visible - 1, grid_.GetCursorRow());

  EXPECT_EQ(100000, grid_.GetStockIndex(1));
  // Row 13 is one past the last of the thirteen rows.
  EXPECT_EQ(-1, grid_.GetStockIndex(13));
  EXPECT_TRUE(grid_.HasSymbolRow());
  // Group titles alone do not count as symbol rows.
  SetRows({-1, -2});
  EXPECT_FALSE(grid_.HasSymbolRow());
}

TEST_F(QuoteGridTest, FirstRowWaitsForAColumnDrag) {
  grid_.SetTrackLine(TRUE);
  // Scrolling is refused while the track line is drawn and the first row stays at 0; the refused
  // request is not kept for later, so the test has to ask again.
  EXPECT_FALSE(grid_.SetFirstRow(5));
  EXPECT_EQ(0, grid_.GetFirstRow());
  grid_.SetTrackLine(FALSE);
  EXPECT_TRUE(grid_.SetFirstRow(5));
  EXPECT_EQ(5, grid_.GetFirstRow());
  // A negative count is refused and the earlier count of twelve stays in force.
  EXPECT_FALSE(grid_.SetRowCount(-1));
  EXPECT_EQ(kSymbols, grid_.GetRowCount());
}

TEST_F(QuoteGridTest, ChangeMarksExpireAfterTheirSecond) {
  Deal(0, 5100, 3);
  CDerivedQuoteEntry* entry = pane_.cache.FindEntry(0);
  ASSERT_NE(nullptr, entry);
  const CTime stamp(2025, 3, 10, 9, 30, 0);
  int marked = 0;
  for (int i = 0; i < entry->GetItemCount(); ++i)
    if (entry->GetItem(i)->GetValue()) {
      // A non-zero value is a change mark. Giving the marked items one fixed time makes the expiry
      // independent of the real clock and of how long the test runs.
      entry->GetItem(i)->SetTime(stamp);
      ++marked;
    }
  // Without at least one mark the checks below would pass without testing anything.
  ASSERT_GT(marked, 0);
  auto stillMarked = [&] {
    int n = 0;
    for (int i = 0; i < entry->GetItemCount(); ++i) n += entry->GetItem(i)->GetValue() != 0;
    return n;
  };
  // A tick within the marks' own second, 9:30:00, leaves them standing; the tick at 9:30:01 clears
  // them.
  grid_.OnSecondTimer(stamp);
  EXPECT_EQ(marked, stillMarked());
  grid_.OnSecondTimer(CTime(2025, 3, 10, 9, 30, 1));
  EXPECT_EQ(0, stillMarked());

  grid_.EnableSecondTimer(TRUE);
  EXPECT_TRUE(grid_.IsSecondTimerEnabled());
  grid_.EnableSecondTimer(FALSE);
  EXPECT_FALSE(grid_.IsSecondTimerEnabled());
}

TEST_F(QuoteGridTest, AChangedRowRepaintsOnlyItsChangedCells) {
  // Handles paints still waiting from the set-up, so that they do not cover the test colour later.
  HeadlessPump();
  EXPECT_FALSE(grid_.RedrawChangedCell(1));  // nothing marked
  Deal(1, 6300, 5);                          // above the reference of 60.00
  // Paint the changed cell's background over so that the repaint shows.
  CClientDC dc(&grid_);
  const RECT price = Cell(1, 2), name = Cell(1, 1);
  // Both cells get a colour the grid is not expected to use. Where it is gone afterwards the grid
  // has painted; where it remains the grid has left the cell alone. Column 2 shows the price,
  // column 1 the name.
  dc.FillSolidRect(&price, RGB(1, 2, 3));
  dc.FillSolidRect(&name, RGB(1, 2, 3));
  EXPECT_TRUE(grid_.RedrawChangedCell(1));
  EXPECT_NE(RGB(1, 2, 3), dc.GetPixel(price.left + 2, price.top + 2));
  EXPECT_EQ(RGB(1, 2, 3), dc.GetPixel(name.left + 2, name.top + 2));  // the name did not change
  // Row 15 does not exist in a grid of twelve rows.
  EXPECT_FALSE(grid_.RedrawChangedCell(kSymbols + 3));
  grid_.SetFirstRow(4);
  EXPECT_FALSE(grid_.RedrawChangedCell(1));  // scrolled away
}

TEST_F(QuoteGridTest, GridLinesFollowTheSystemParameter) {
  struct Case {
    int type;
    bool horizontal, vertical;
  } cases[] = {{0, false, false}, {1, true, true}, {2, false, true}};
  for (const Case& c : cases) {
    GetSysParam().SetGridLineType(c.type);
    painttest::Canvas canvas(500, 240);
    grid_.DrawAll(canvas.dc());
    const RECT r = Cell(3, 2);
    int across = 0, down = 0;
    // The horizontal line is looked for on the cell's last pixel row, the vertical one on the
    // pixel column just right of the cell. The margins at both ends keep the crossing lines out of
    // the count.
    for (int x = r.left + 3; x < r.right - 3; ++x) across += canvas.At(x, r.bottom - 1) == kQuoteGridLineColor;
    for (int y = r.top + 2; y < r.bottom - 2; ++y) down += canvas.At(r.right, y) == kQuoteGridLineColor;
    // More than half the width must carry the line colour, so a few stray pixels do not pass for a
    // line.
    EXPECT_EQ(c.horizontal, across > (r.right - r.left) / 2) << c.type;
    EXPECT_EQ(c.vertical, down > 0) << c.type;
  }
}

TEST_F(QuoteGridTest, PaintsRowsWithRiseAndFallAndGroupTitlesAcrossTheGrid) {
  Deal(0, 5300, 10);  // up from 50.00
  Deal(2, 6500, 4);   // down from 70.00
  // The group title pushes stock 2 down to row 3, so its fall is looked for there, while stock 0
  // stays on row 0.
  SetRows({0, 1, -1, 2, 3});
  struct Case {
    bool groups;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    grid_.SetShowGroupRows(c.groups);
    painttest::Canvas canvas(500, 240);
    grid_.DrawAll(canvas.dc());
    // The same cells are checked in both cases: turning group rows off blanks the title but does
    // not move the rows below it up.
    const RECT up = Cell(0, 2), down = Cell(3, 2), group = Cell(2, 0);
    EXPECT_GT(canvas.Count(C(28), up), 0);
    EXPECT_GT(canvas.Count(C(29), down), 0);
    // The group title is written in the first column only while group rows show.
    EXPECT_EQ(c.groups, canvas.InkColumns(group, C(20)).first >= 0);
  }
}

TEST_F(QuoteGridTest, PriceRangeAndMessageColumns) {
  CUIntArray widths;
  // The seven widths add up to 500, the width the grid was created with, so the message column
  // fits inside it.
  for (UINT w : {70u, 80u, 70u, 70u, 80u, 40u, 90u}) widths.Add(w);
  ASSERT_TRUE(grid_.SetupColumns(&widths));
  grid_.RecalcLayout();
  // Against a reference of 80.00 the three deals give a high of 82.00, a low of 79.00 and a last
  // price of 81.00, so the range reaches to both sides of the reference.
  Deal(3, 8200, 5);
  Deal(3, 7900, 5);
  Deal(3, 8100, 5);
  CStockKey* key = pane_.pool.GetPoolStockKey(kIds[3]);
  ASSERT_TRUE(pane_.cues.UpdatePriceSnapshot(3, key));
  // The second call finds the same prices as the first and reports no change.
  EXPECT_FALSE(pane_.cues.UpdatePriceSnapshot(3, key));
  pane_.messages[kIds[3]] = "breakout";
  painttest::Canvas canvas(560, 240);
  grid_.DrawAll(canvas.dc());
  const RECT bar = Cell(3, 5), message = Cell(3, 6), noBar = Cell(4, 5), noMessage = Cell(4, 6);
  // The bar may be made up of any of three colours, so their counts are added and one painted
  // pixel is enough.
  EXPECT_GT(canvas.Count(C(0), bar) + canvas.Count(C(257), bar) + canvas.Count(C(277), bar), 0);
  EXPECT_GT(canvas.Count(C(28), message), 0);
  EXPECT_EQ(0, canvas.Count(C(28), noMessage));
  // Stock 4 had no deal, so its range cell must be colour 20 on every pixel, with no part of a bar
  // in it.
  EXPECT_EQ(canvas.Count(C(20), noBar), (noBar.right - noBar.left) * (noBar.bottom - noBar.top));
}

TEST_F(QuoteGridTest, PictureOfALiveGrid) {
  // The last term runs through -100, 0 and 100, so the picture has falling, unchanged and rising
  // stocks: 49.00 against 50.00, 60.00 against 60.00, 71.00 against 70.00.
  for (int i = 0; i < kSymbols; ++i) Deal(i, 5000 + 1000 * i + (i % 3 - 1) * 100, 10 + i);
  pane_.cues.RecordCues(4, pane_.pool.GetPoolStockKey(kIds[4]), true, false, true, 100);
  grid_.SetCursorMark(1);
  grid_.SetCursorRow(2);
  GetSysParam().SetGridLineType(1);
  grid_.Invalidate(TRUE);
  // The picture is taken from the display, so the invalidated grid has to be painted before the
  // screenshot.
  HeadlessPump();
  const std::string dir = gox::test::MakeTempDir("quote_grid_");
  ASSERT_FALSE(dir.empty());
  const char* keep = std::getenv("GOX_SHOT_DIR");
  // With GOX_SHOT_DIR set, the picture is written there and kept for viewing. Unset or empty, it
  // goes to the temporary folder and is deleted below, since rmdir removes only an empty folder.
  const std::string path = (keep != nullptr && *keep != '\0' ? std::string(keep) : dir) + "/quote_grid_live.png";
  EXPECT_TRUE(DisplayScreenshot(pane_.m_hWnd, path.c_str()));
  if (keep == nullptr || *keep == '\0') std::remove(path.c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
