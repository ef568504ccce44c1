// The currency cross-rate table: how many rows and columns fit, where a scroll lands, which
// quote notices it takes, the printed time, the function group of its symbols, and the window
// of module 6 without a document (the base currency alone, "1" on its diagonal).
#include "miratholm/docview/CFXTableWnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/docview/CNavigationViewWnd.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DocTestHost.h"
#include "platform/mfc/afxwin.h"
#include "platform/user/user_testutil.h"

namespace {

TEST(FXTableGeometry, VisibleRowsColumnsAndScrollTargets) {
  // Client extent, origin, cell size -> rows / columns. A client that divides exactly loses a cell.
  EXPECT_EQ(FXVisibleRows(8 + 16 + 5 * 20, 8, 20), 2);  // exactly 5 cells: 4, minus title and header
  EXPECT_EQ(FXVisibleRows(8 + 16 + 5 * 20 + 1, 8, 20), 3);
  EXPECT_EQ(FXVisibleRows(8 + 16 + 40, 8, 20), 0);
  EXPECT_EQ(FXVisibleRows(10, 8, 20), 0);
  EXPECT_EQ(FXVisibleColumns(8 + 16 + 3 * 80 + 1, 8, 80), 2);
  EXPECT_EQ(FXVisibleColumns(8 + 16 + 3 * 80, 8, 80), 1);
  EXPECT_EQ(FXVisibleColumns(8 + 16 + 80, 8, 80), 0);

  const struct {
    int code, first, page, last, thumb, want;
  } cases[] = {
      {SB_LINEUP, 0, 3, 10, 0, 0},     {SB_LINEUP, 4, 3, 10, 0, 3},
      {SB_LINEDOWN, 6, 3, 10, 0, 7},   {SB_LINEDOWN, 7, 3, 10, 0, 7},  // the last page is reached
      {SB_PAGEUP, 2, 3, 10, 0, 0},     {SB_PAGEUP, 5, 3, 10, 0, 2},
      {SB_PAGEDOWN, 1, 3, 10, 0, 4},   {SB_PAGEDOWN, 5, 3, 10, 0, 7},  // lands on last - page
      {SB_PAGEDOWN, 0, 0, 10, 0, 1},   // page at least 1
      {SB_THUMBPOSITION, 1, 3, 10, 6, 6}, {SB_THUMBTRACK, 1, 3, 10, 6, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FXScrollTarget(c.code, c.first, c.page, c.last, c.thumb), c.want)
        << c.code << " from " << c.first << " page " << c.page;
}

std::vector<unsigned char> Notice(const char* symbol, std::uint32_t count, std::vector<std::uint16_t> codes) {
  std::vector<unsigned char> data(24 + 2 * codes.size(), 0);
  std::memcpy(data.data(), symbol, std::strlen(symbol));
  std::memcpy(data.data() + 20, &count, sizeof count);
  for (size_t i = 0; i < codes.size(); ++i) std::memcpy(data.data() + 24 + 2 * i, &codes[i], 2);
  return data;
}

TEST(FXTableNotices, OnlyQuoteChangesOfKindsThreeAndFiveCount) {
  const struct {
    int kind;
    std::uint32_t count;
    std::vector<std::uint16_t> codes;
    bool want;
  } cases[] = {
      {3, 2, {7, 8}, true},  {5, 0, {}, true},     {5, 2, {3, 1}, true},
      {5, 2, {2, 3}, false},  // a change list without code 1
      {4, 0, {}, false},     {6, 0, {}, false},
  };
  for (const auto& c : cases) {
    auto data = Notice("USDJPY.FX", c.count, c.codes);
    CString symbol;
    EXPECT_EQ(FXNoticeQualifies(c.kind, data.data(), symbol) != FALSE, c.want) << c.kind;
    if (c.want) {
      EXPECT_EQ(symbol, "USDJPY.FX");
    }
  }
  CString symbol;
  EXPECT_FALSE(FXNoticeQualifies(3, nullptr, symbol));
  // A symbol text filling all twenty bytes is not read past.
  auto full = Notice("ABCDEFGHIJKLMNOPQRST", 0, {});
  EXPECT_TRUE(FXNoticeQualifies(5, full.data(), symbol));
  EXPECT_EQ(symbol, "ABCDEFGHIJKLMNOPQRST");
  // A change list claiming more series than a record holds is read only as far as the record.
  HalpNotifyRecord record;
  record.Clear();
  record.SetSymbol("USDJPY.FX");
  record.SetInt32(20, -1);
  for (int i = 0; i < HALP_NOTIFY_MAXSERIES; ++i) record.SetInt16(24 + 2 * i, 3);
  EXPECT_FALSE(FXNoticeQualifies(5, record.data, symbol));
}

TEST(FXTablePrint, TheFooterTimeShowsTheHourModuloTwelve) {
  EXPECT_EQ(FXFormatPrintTime(CTime(2026, 3, 7, 15, 4, 9)), "2026/3/7 03:04:09");
  EXPECT_EQ(FXFormatPrintTime(CTime(2026, 12, 19, 9, 30, 0)), "2026/12/19 09:30:00");
}

TEST(FXTableSymbols, AFunctionGroupGivesSymbolsAndFlagsInOrder) {
  DocTestHost host;
  host.configXml = R"(<Configuration><Maps>
    <Map ID="7" Name="FX" Col="2"><Node Url="USDJPY.FX" Desc="t"/><Other/><Node Url="EURUSD.FX" Desc="f"/></Map>
    <Map ID="8" Name="Empty" Col="2"/>
  </Maps></Configuration>)";
  CUserMenuConfig config;
  std::vector<std::pair<CString, CString>> entries;
  ASSERT_TRUE(config.GetFunctionGroup(7, entries));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, "USDJPY.FX");
  EXPECT_EQ(entries[0].second, "t");
  EXPECT_EQ(entries[1].first, "EURUSD.FX");
  EXPECT_EQ(entries[1].second, "f");
  EXPECT_TRUE(config.GetFunctionGroup(8, entries));
  EXPECT_TRUE(entries.empty());
  EXPECT_FALSE(config.GetFunctionGroup(9, entries));
  host.configXml.clear();
  EXPECT_FALSE(config.GetFunctionGroup(7, entries));
}

class FXTableView : public usertest::UserTest {};

// The session's once-a-second clients, as the frame manager keeps them.
struct SecondClients : ISecondTimerHost {
  std::set<ISecondTimerClient*> clients;
  void AddSecondTimerClient(ISecondTimerClient* c) override { clients.insert(c); }
  void RemoveSecondTimerClient(ISecondTimerClient* c) override { clients.erase(c); }
};

TEST_F(FXTableView, ModuleSixWithoutADocumentShowsTheBaseCurrencyAlone) {
  SecondClients seconds;
  SetSecondTimerHost(&seconds);
  CRuntimeClass* cls = GetModuleViewClass(6);
  ASSERT_EQ(cls, RUNTIME_CLASS(CFXTableViewWnd));
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  auto* view = dynamic_cast<CFXTableViewWnd*>(cls->CreateObject());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 1));
  CFXTableWnd& table = view->GetTable();
  ASSERT_TRUE(::IsWindow(table.m_hWnd));
  EXPECT_EQ(table.GetDlgCtrlID(), CFXTableViewWnd::kTable);
  CRect rc;
  table.GetClientRect(&rc);
  EXPECT_EQ(rc.Width(), 600);
  EXPECT_EQ(rc.Height(), 400);
  // The marks age with the session's second, which the table joins while it lives.
  EXPECT_EQ(seconds.clients, std::set<ISecondTimerClient*>{&table});

  EXPECT_EQ(table.GetSymbolCount(), 0);
  EXPECT_EQ(table.GetRowKeyCount(), 0);
  EXPECT_EQ(table.GetCellText(0, 0), "1");
  // Title band, header row and one data row; header column and one data column.
  const CRect& t = table.GetTableRect();
  EXPECT_EQ(t.left, 8);
  EXPECT_EQ(t.top, 8);
  EXPECT_EQ(t.Width(), 2 * table.GetColumnWidth());
  EXPECT_EQ(t.Height(), 3 * table.GetRowHeight());
  EXPECT_EQ(table.GetFirstRow(), 0);
  EXPECT_EQ(table.GetFirstColumn(), 0);
  // Scrolling a table that fits changes nothing.
  table.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
  table.SendMessage(WM_HSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(table.GetFirstRow(), 0);
  EXPECT_EQ(table.GetFirstColumn(), 0);
  // Refresh and deactivation keep the empty table.
  table.SendMessage(0x605, 0, 0);
  view->OnActivateFrame(FALSE);
  view->OnActivateFrame(TRUE);
  EXPECT_EQ(table.GetRowKeyCount(), 0);
  table.Invalidate();
  table.UpdateWindow();
  top.DestroyWindow();
  EXPECT_TRUE(seconds.clients.empty());
  SetSecondTimerHost(nullptr);
}

// A printed page carries the table's scroll bars at their places, scaled with the table.
TEST_F(FXTableView, ThePrintedPageCarriesTheScrollBars) {
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr));
  auto* view = new CFXTableViewWnd;  // deletes itself with its window
  ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 1));
  CClientDC screen(&top);
  CDC mem;
  ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
  const int horz = mem.GetDeviceCaps(HORZRES), vert = mem.GetDeviceCaps(VERTRES);
  ASSERT_GT(horz, 0);
  ASSERT_GT(vert, 0);
  CBitmap page;
  ASSERT_TRUE(page.CreateCompatibleBitmap(&screen, horz, vert));
  CBitmap* old = mem.SelectObject(&page);
  const COLORREF paper = RGB(1, 2, 3);
  mem.FillSolidRect(0, 0, horz, vert, paper);
  view->OnPrint(&mem, 0, 0, nullptr);
  const int d = NavPrintScale(600, 400, horz, vert);
  // The middle of the vertical bar (right edge, 16 wide) and of the horizontal one (bottom edge).
  EXPECT_NE(mem.GetPixel(d * (600 - 8), d * 150), paper);
  EXPECT_NE(mem.GetPixel(d * 300, d * (400 - 8)), paper);
  mem.SelectObject(old);
  top.DestroyWindow();
}

}  // namespace
