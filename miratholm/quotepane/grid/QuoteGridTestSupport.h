// Test support of the quote grid: a stand-in pane (the grid's host) over the quote library's test
// source with twelve Taiwan stocks, a stand-in stock manager answering their names and types, and
// a fixture that shows one grid of the pane on the headless display.
#pragma once
#include "miratholm/quotepane/grid/CQuoteGridWnd.h"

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
#include "miratholm/quotepane/grid/CQuoteCues.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "platform/display/display.h"
#include "platform/display/headlessinput.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/win32/codepage.h"
#include "platform/win32/tempdir_testutil.h"
#include "platform/user/passquit.h"

namespace quotegridtest {


// Lets a test drive a quote grid without the application around it. The grid draws its title
// fields, symbols, stock keys, fonts and cached values from the pane, and what it hands back lands
// in the pane's list of strings for the test to compare. One index from 0 to 11 stands for a stock
// throughout: in the ID and name tables, the pane's symbols, the cache and the rows. A deal runs
// from the test source through the pooled stock key into the cache. SetUp installs global pointers
// to the fixture's own members, so TearDown must clear them before the fixture dies.
struct Host : IPaintHost {
  CColorScheme scheme;
  CFrameWnd frame;  // the main frame that owns the pane; never shown
  CColorScheme* GetColorScheme(CWnd*) override { return &scheme; }
  CFrameWnd* FindOwnerFrame(CWnd*) override { return &frame; }
};

// The symbol table of the stock manager: names from the library's symbols.
struct TestStockMgr : IStockMgr {
  // Takes the integer lookup and widens its result. A failed lookup still writes 0 to out, because
  // v starts at 0.
  int LookUpSymbolGetValue(int field, const CString& symbol, const CString&, long* out) override {
    int v = 0;
    const int found = LookUpSymbolGetInt(field, symbol, CString(), &v);
    *out = v;
    return found;
  }
  // Answers field 2 alone, from a key set up for the symbol on the spot; another field or a failed
  // setup returns 0 and leaves out as it was.
  int LookUpSymbolGetString(int field, const CString& symbol, const CString&, CString& out) override {
    CStockKey key;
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
  CGoxTitle title{"T1", "Test", 0, "1,2/155,48,78,51,253", TRUE};
  // Set to false, the pane reports no title set and a field count of 0; GetTitleFieldAt does not
  // look at it and still reads the title.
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
  // Searches from the asked level down to level 0 and takes the first positive field, so a column
  // without a field of its own for a group falls back to a lower one. Column 1 holds 2/155 and
  // gives 2 for group 0; column 2 holds just 48 and gives 48 for group 1 too. Groups above 2 count
  // as 2, and 0 means no field.
  int GetTitleFieldAt(int group, int column) override {
    GoxTitleField f{};
    if (!title.GetTitleField(column, &f)) return 0;
    for (int level = std::min(group, 2); level >= 0; --level)
      if (f.nField[level] > 0) return f.nField[level];
    return 0;
  }
  CString GetTitleFieldName(int group, int column) override {
    char buf[CGoxTitleMgr::kFieldNameBuffer];
    const int f = GetTitleFieldAt(group, column);
    return f > 0 && CGoxTitleMgr::FieldName(f, buf, sizeof buf) ? CString(buf) : CString();
  }
  const std::vector<CString>* GetListSymbols() override { return &symbols; }
  CStockKey* GetStockKey(const CString& s) override { return pool.GetPoolStockKey(s); }
  CQuoteModeData* GetQuoteModeData() override { return &settings; }
  int sortKey = -1;
  int GetSortKey() override { return sortKey; }
  CFontRef* GetTextFont() override { return text; }
  CFontRef* GetDigitFont() override { return digit; }
  CDerivedQuoteCache* GetDerivedCache() override { return &cache; }
  const CQuoteCueTables* GetCueTables() override { return &cues; }
  // What the grid handed on: "page:<symbol>,<underlying>,<last>", "trade:<field>,<test>",
  // "open:<symbol>", "menu:<list row>,<field>,<x>,<y>", "context:<x>,<y>", "notify:<code>,<row>".
  std::vector<std::string> calls;
  BOOL tradeTakes = FALSE;
  void SyncSymbolToPage(const CString& s, const CString& u, int last) override {
    calls.push_back("page:" + std::string(s.GetString()) + "," + u.GetString() + "," + std::to_string(last));
  }
  // A test call leaves no entry in calls, so the list holds real sends alone; both kinds get the
  // answer the test put in tradeTakes.
  BOOL SendQuoteToTradePane(CStockKey*, int field, BOOL test, int) override {
    if (!test) calls.push_back("trade:" + std::to_string(field));
    return tradeTakes;
  }
  void OpenRowSymbol(const CString& s) override { calls.push_back("open:" + std::string(s.GetString())); }
  void ShowRowMenu(CQuoteGridWnd*, CPoint, int listRow, CPoint corner, int field) override {
    calls.push_back("menu:" + std::to_string(listRow) + "," + std::to_string(field) + "," + std::to_string(corner.x) +
                    "," + std::to_string(corner.y));
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The coordinates are read as signed 16-bit values, so a packed 0xFFFF is recorded as -1 and
    // not as 65535.
    if (message == WM_CONTEXTMENU) {
      calls.push_back("context:" + std::to_string(static_cast<short>(LOWORD(lParam))) + "," +
                      std::to_string(static_cast<short>(HIWORD(lParam))));
      return 0;
    }
    // The entry holds wParam first and then the header's code, cast to int so that negative codes
    // read as such. The message ends here and does not reach CWnd.
    if (message == WM_NOTIFY) {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      calls.push_back("notify:" + std::to_string(wParam) + "," + std::to_string(static_cast<int>(hdr->code)));
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Without an entry for the symbol, neither out nor color is written.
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
  void SetTrackLine(BOOL on) { m_bTrackLineDrawn = on; }
};

constexpr int kSymbols = 12;
// Runs parallel to kNames: entry i of both describes the same stock, so a change of order or
// length must be made in both and in kSymbols.
const char* const kIds[kSymbols] = {"2303.TW", "2317.TW", "2454.TW", "2412.TW", "2882.TW", "1301.TW",
                                    "2002.TW", "2603.TW", "3008.TW", "2308.TW", "1216.TW", "2891.TW"};
const char* const kNames[kSymbols] = {"聯電", "鴻海", "聯發科", "中華電", "國泰金", "台塑",
                                      "中鋼", "長榮", "大立光", "台達電", "統一", "中信金"};

class GridFixture : public mira::test::QuoteTest {
 protected:
  // Stores the source's handle of each stock in sym_, which Deal needs later. The last argument
  // climbs by 1000 per stock, from 5000 for the first to 16000 for the twelfth, so no two stocks
  // share it.
  void Adjust(CHalpTestSource& src) override {
    for (int i = 0; i < kSymbols; ++i)
      sym_[i] = src.AddSymbol(kIds[i], kNames[i], QUOTE_EXCH_TSE, QUOTE_TYPE_STOCK, QUOTE_SUB_COMMON,
                              5000 + 1000 * i);
  }
  // The order matters: display and colours come first, then the global pointers and fonts, then
  // the pane's symbols, pool and cache, and the windows last, since the grid turns to all of these
  // through its host. A failed ASSERT leaves the method at once and skips the remaining steps.
  void SetUp() override {
    QuoteTest::SetUp();
    char arg0[] = "quote_grid_test", arg1[] = "--headless";
    char* argv[] = {arg0, arg1, nullptr};
    ASSERT_TRUE(DisplayInit(2, argv));
    ASSERT_TRUE(CColorScheme::LoadColorsetResource(kColorsetResourceId));
    host_.scheme.LoadStyle(0);
    SetPaintHost(&host_);
    g_pStockMgr = &stockMgr_;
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
    // Room for 16 columns, of which the title uses six; a title with more than 16 needs a larger
    // array.
    int fields[16];
    for (int c = 0; c < pane_.GetTitleFieldCount(); ++c) fields[c] = pane_.GetTitleFieldAt(0, c);
    pane_.cache.BuildForSymbols(&pane_.pool, ids, fields, pane_.GetTitleFieldCount(), indexes);
    ASSERT_TRUE(pane_.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 0, 0, 520, 260, nullptr,
                               nullptr));
    ASSERT_TRUE(grid_.Create(RECT{0, 0, 500, 240}, &pane_, 1));
    // The cast is needed because the pane has two bases: the address of its IQuoteGridHost part is
    // what the grid must have found, not that of its CWnd part.
    ASSERT_EQ(static_cast<IQuoteGridHost*>(&pane_), grid_.GetHost());
    SetRows({});
    CUIntArray widths;
    // One width for each of the six title columns. They add up to 410, which leaves 90 of the
    // grid's 500 pixels free.
    for (UINT w : {70u, 80u, 70u, 70u, 80u, 40u}) widths.Add(w);
    ASSERT_TRUE(grid_.SetupColumns(&widths));
    grid_.SetFixedColumnMode(2);
    grid_.RecalcLayout();
    HeadlessPump();
  }
  // Undoes SetUp backwards: the child window goes before its parent, and the pump runs while the
  // paint host and stock manager are still installed. Both globals point into this fixture and
  // must not outlive it.
  void TearDown() override {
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
    // An empty list stands for all twelve stocks in index order, not for a grid without rows.
    if (order.empty())
      for (int i = 0; i < kSymbols; ++i) order.push_back(i);
    std::vector<CQuoteRow> rows;
    for (size_t i = 0; i < order.size(); ++i) {
      CQuoteRow r;
      // The order {0, -2, 3} gives the stock indexes 0, twice the group base and 3 at list
      // positions 0, 1 and 2. Group numbers start at -1, because 0 is the first stock.
      r.nStockIndex = order[i] < 0 ? kQuoteGroupRowBase * -order[i] : order[i];
      r.nListPos = static_cast<int>(i);
      r.strText = order[i] < 0 ? ACP("電子類股") : "";
      rows.push_back(r);
    }
    grid_.SetRows(rows, static_cast<int>(rows.size()));
    grid_.SetRowCount(static_cast<int>(rows.size()));
    grid_.SetFirstRow(0);
  }
  void Deal(int i, int price, int volume) {
    // The time stamp rises by one per call, 32401 for the first deal of a test, so successive
    // deals never carry the same time.
    src_.Deal(sym_[i], 32400 + ++time_, price, volume);
    MSG m;
    while (PeekMessagePassQuit(&m, nullptr, 0, 0)) DispatchMessage(&m);
    // Pending messages have been dispatched by now, so the key is updated after whatever the deal
    // posted. The cache comes last because it reads from the key; i is the index it was built
    // with.
    CStockKey* key = pane_.pool.GetPoolStockKey(kIds[i]);
    key->UpdateQuote();
    pane_.cache.UpdateFromQuote(key, nullptr, -2147483648.0, i, nullptr, FALSE, 0);
  }
  RECT Cell(int row, int col) {
    // Starts as an all-zero rectangle, which is what the caller gets if the grid fills in nothing.
    RECT r{};
    grid_.GetCellRect(row, col, &r);
    return r;
  }
  COLORREF C(int id) { return host_.scheme.GetColor(id); }

  Host host_;
  TestStockMgr stockMgr_;
  TestPane pane_;
  // Declared after pane_ and therefore destroyed before it, as a grid has to go before its host.
  ProbeGrid grid_;
  int sym_[kSymbols] = {};
  int time_ = 0;
};

}  // namespace quotegridtest
