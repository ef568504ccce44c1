// The quote list grid of the comparison list over the simulated market: a double click on a
// value cell hands that row's cell to the main frame's trade pane, whose cursor shows over the
// cells it takes; the name column is no trade cell. A name under the mouse is underlined; in the
// Hong Kong layout a clicked name is handed over.
#include "miratholm/tick/rank/CQuoteListGridWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/tick/rank/CTickSymbolListWnd.h"
#include "miratholm/tick/rank/TickRankTestRig.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"

namespace {

struct Offer {
  std::string symbol;
  int field;
  BOOL test;
  bool operator==(const Offer& o) const { return symbol == o.symbol && field == o.field && test == o.test; }
};
std::vector<Offer> g_offers;
WNDPROC g_frameProc = nullptr;

LRESULT CALLBACK TradeSpy(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == QuoteTradeOfferMessage()) {
    const auto* o = reinterpret_cast<const CQuoteTradeOffer*>(l);
    CString id;
    if (o->pKey) o->pKey->GetID(id);
    g_offers.push_back({id.GetString(), o->nField, o->bTest});
    return TRUE;
  }
  return ::CallWindowProcA(g_frameProc, h, m, w, l);
}

class ListGridTest : public tick_rank_test::Rig {
 protected:
  ListGridTest() : Rig(10 * 3600, 0.05, "listgrid", 900, 700) {}
};

TEST_F(ListGridTest, ADoubleClickOffersTheRowsCellToTheTradePane) {
  ASSERT_TRUE(host_.frame.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  g_frameProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(host_.frame.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TradeSpy)));
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare, "2330.TW");
  ASSERT_NE(nullptr, list);
  CQuoteListGridWnd& grid = list->GetGrid();
  ASSERT_GT(list->GetSymbols().size(), 2u);
  const std::string second = list->GetShownSymbols()[1];
  RECT row;
  ASSERT_TRUE(grid.GetRowRect(1, &row));
  auto cell = [&](int col) {
    CGridColumn c;
    EXPECT_TRUE(grid.GetColumnInfo(col, &c));
    return POINT{(c.rect.left + c.rect.right) / 2, (row.top + row.bottom) / 2};
  };
  const int field = list->GetFields()[1];
  const POINT value = cell(1), name = cell(0);
  grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(value.x, value.y));
  grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(name.x, name.y));
  EXPECT_EQ(g_offers, (std::vector<Offer>{{second, field, FALSE}}));
  g_offers.clear();
  // The cursor over a cell only asks; over the name nothing is asked.
  for (POINT at : {value, name}) {
    POINT screen = at;
    grid.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    grid.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(grid.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  }
  EXPECT_EQ(g_offers, (std::vector<Offer>{{second, field, TRUE}}));
  // The frame object is the host's: its window goes without it.
  ::SetWindowLongPtrA(host_.frame.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
  ::DestroyWindow(host_.frame.Detach());
}

// A page key moves the selection by a page and brings it to the top (as far as the list
// reaches); a line key moves it by one and scrolls only to keep it in view.
TEST_F(ListGridTest, PageKeysBringTheSelectionToTheTop) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare, "2330.TW");
  ASSERT_NE(nullptr, list);
  pane_->MoveWindow(0, 0, 600, 200);
  Pump();
  const int n = static_cast<int>(list->GetSymbols().size()), v = list->GetGrid().GetVisibleRowCount();
  ASSERT_GT(v, 1);
  ASSERT_GT(n, 3 * v);
  const struct {
    UINT key;
    int sel, top;
  } steps[] = {{VK_NEXT, v, v}, {VK_DOWN, v + 1, v}, {VK_PRIOR, 1, 1}, {VK_UP, 0, 0}, {VK_UP, 0, 0}};
  for (const auto& s : steps) {
    list->SendMessage(WM_KEYDOWN, s.key, 0);
    EXPECT_EQ(s.sel, list->GetSelectedRow()) << s.key;
    EXPECT_EQ(s.top, list->GetTopRow()) << s.key;
  }
}

// A quote-cache entry with a marked cell repaints its line at once while the row shows; an
// unmarked entry, a row out of view and an index outside the list repaint nothing.
TEST_F(ListGridTest, AMarkedEntryRepaintsItsLineOnlyWhileItShows) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare, "2330.TW");
  ASSERT_NE(nullptr, list);
  pane_->MoveWindow(0, 0, 600, 200);
  Pump();
  CQuoteListGridWnd& grid = list->GetGrid();
  CDerivedQuoteCache* cache = list->GetQuoteCache();
  ASSERT_NE(nullptr, cache);
  const int n = static_cast<int>(list->GetSymbols().size()), v = list->GetVisibleRowCount();
  ASSERT_EQ(0, list->GetTopRow());
  ASSERT_GT(n, v + 3);
  const struct {
    int index;
    bool marked;
    BOOL painted;
  } cases[] = {{1, true, TRUE}, {1, false, FALSE}, {v + 2, true, FALSE}, {-1, true, FALSE}, {n, true, FALSE}};
  for (const auto& c : cases) {
    for (int i = 0; i < n; ++i) cache->SetEntryChanged(i, 0);
    if (c.marked) cache->SetEntryChanged(c.index, 1);
    EXPECT_EQ(c.painted, grid.RedrawCacheRow(c.index)) << c.index << " " << c.marked;
  }
}

// The mouse on a row's name underlines it in the symbol's colour; off the name the row is plain.
TEST_F(ListGridTest, TheNameUnderTheMouseIsUnderlinedInTheSymbolsColour) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare, "2330.TW");
  ASSERT_NE(nullptr, list);
  CQuoteListGridWnd& grid = list->GetGrid();
  ASSERT_GT(list->GetSymbols().size(), 2u);
  RECT row, client;
  ASSERT_TRUE(grid.GetRowRect(1, &row));
  list->GetClientRect(&client);
  CGridColumn name, value;
  ASSERT_TRUE(grid.GetColumnInfo(0, &name));
  ASSERT_TRUE(grid.GetColumnInfo(1, &value));
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bmp = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
  ::ReleaseDC(nullptr, screen);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  auto pixels = [&] {
    list->DrawBackground(CDC::FromHandle(mem), 1);
    std::vector<COLORREF> out;
    for (LONG y = row.top; y < row.bottom; ++y)
      for (LONG x = name.rect.left; x < name.rect.right; ++x) out.push_back(::GetPixel(mem, x, y));
    return out;
  };
  auto move = [&](int x) {
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(x, (row.top + row.bottom) / 2));
    return grid.GetHoverRow();
  };
  const std::vector<COLORREF> plain = pixels();
  const CString marker = grid.GetMarker();
  // Inside the name's text, just past the marker's indent.
  CClientDC dc(&grid);
  const int indent = marker.IsEmpty() ? 0 : static_cast<int>(dc.GetTextExtent(marker).cx);
  EXPECT_EQ(list->GetTopRow() + 1, move(name.rect.left + indent + 6));
  const std::vector<COLORREF> hovered = pixels();
  const COLORREF want = GetSymbolColor(CString(list->GetShownSymbols()[1].c_str()), list->GetColorScheme());
  int changed = 0, named = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == hovered[i]) continue;
    ++changed;
    named += hovered[i] == want;
  }
  EXPECT_GT(changed, 3) << "a line under the name";
  EXPECT_EQ(changed, named) << "drawn in the symbol's colour";
  EXPECT_EQ(-1, move((value.rect.left + value.rect.right) / 2)) << "a value cell of the row";
  EXPECT_EQ(-1, move(name.rect.left + 1)) << "the marker's indent";
  EXPECT_EQ(plain, pixels());
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
}

// In the Hong Kong layout a click on a row's name hands its symbol over, and a double click hands
// it over applied; the pane's own page is left alone.
std::vector<std::string> g_handed;
void RecordHandOver(CWnd*, const CString& symbol, BOOL apply) {
  g_handed.push_back(std::string(symbol.GetString()) + (apply ? "/apply" : ""));
}

TEST_F(ListGridTest, TheHongKongLayoutHandsTheNameOver) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare, "2330.TW");
  ASSERT_NE(nullptr, list);
  CTickSymbolListWnd::SetSymbolHandOver(RecordHandOver);
  g_handed.clear();
  pane_->settings.SetLayout(6);
  CQuoteListGridWnd& grid = list->GetGrid();
  ASSERT_GT(list->GetSymbols().size(), 2u);
  RECT row;
  ASSERT_TRUE(grid.GetRowRect(1, &row));
  CGridColumn name;
  ASSERT_TRUE(grid.GetColumnInfo(0, &name));
  CClientDC dc(&grid);
  const CString marker = grid.GetMarker();
  const int indent = marker.IsEmpty() ? 0 : static_cast<int>(dc.GetTextExtent(marker).cx);
  const LPARAM at = MAKELPARAM(name.rect.left + indent + 6, (row.top + row.bottom) / 2);
  grid.SendMessage(WM_MOUSEMOVE, 0, at);
  ASSERT_GE(grid.GetHoverRow(), 0);
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  grid.SendMessage(WM_LBUTTONUP, 0, at);
  grid.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  const std::string second = list->GetShownSymbols()[1];
  EXPECT_EQ(g_handed, (std::vector<std::string>{second, second + "/apply"}));
  CTickSymbolListWnd::SetSymbolHandOver(nullptr);
}

}  // namespace

// A picture of a list longer than its view shows the scroll bar where it stands.
TEST_F(ListGridTest, APictureShowsTheScrollBarOfAnOverflowingList) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare, "2330.TW");
  ASSERT_NE(nullptr, list);
  ASSERT_GT(list->GetSymbols().size(), 4u);
  const COLORREF back = list->GetColorScheme()->GetColor(20);
  auto barColumn = [&](int height) {
    list->MoveWindow(0, 0, 400, height);
    RECT client;
    list->GetClientRect(&client);
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    list->DrawBackground(CDC::FromHandle(mem), 1);
    int painted = 0;
    for (LONG y = 0; y < client.bottom; ++y) painted += ::GetPixel(mem, client.right - 8, y) != back;
    ::SelectObject(mem, old);
    ::DeleteObject(bmp);
    ::DeleteDC(mem);
    return painted;
  };
  const int rowHeight = list->GetGrid().GetRowHeight();
  ASSERT_GT(rowHeight, 0);
  EXPECT_GT(barColumn(rowHeight * 4), 0) << "the bar beside three rows";
  EXPECT_TRUE(list->GetScrollBar().IsWindowVisible());
}

// A column's width is measured in the face its cells are drawn in (the settings' text face for
// the name, the digit face for the rest, at their full size) with each field's room beside the
// text: the name also the selection marker; and the rows are as high as "國" in the text face.
TEST_F(ListGridTest, ColumnsAreMeasuredInTheFacesTheCellsAreDrawnIn) {
  auto* list = Open<CTickSymbolListWnd>(kTickKindCompare, "2330.TW");
  ASSERT_NE(nullptr, list);
  CTickModeData& md = pane_->settings;
  ASSERT_NE(nullptr, md.GetFont(0));
  ASSERT_NE(nullptr, md.GetFont(1));
  CClientDC dc(list);
  auto extent = [&](int style, const CString& s) {
    CFontRef* f = md.GetFont(style);
    CFontSelector fs(&dc, f->GetFont());
    return s.IsEmpty() ? 0 : static_cast<int>(f->DoCalcTextSize(&dc, s).cx);
  };
  const int c = extent(1, "0");
  ASSERT_GT(c, 0);
  const int marker = extent(0, list->GetGrid().GetMarker());
  ASSERT_GT(marker, 0);
  struct Case {
    int field;
    const char* sample;
    int room;  // beyond the sample's own width
  };
  const Case cases[] = {
      {2, "TSMC", marker + c},    {48, "1234.50", 2 * c}, {78, "+12.50", 2 * c},     {51, "12,345", c},
      {52, "345", c},             {121, "--", c},         {79, "+1.25%", c * 8 / 10}, {3, "20260601", -1},
      {47, "10:00:00", -1},
  };
  for (const Case& k : cases) {
    const int style = k.field == 2 ? 0 : 1;
    const int want = k.field == 47 ? extent(1, "00:00:000") : k.room < 0 ? 0 : extent(style, k.sample) + k.room;
    EXPECT_EQ(want, list->GetGrid().GetColumnWidthForField(k.field, k.sample)) << k.field;
  }
  CFontRef* text = md.GetFont(0);
  CFontSelector fs(&dc, text->GetFont());
  EXPECT_EQ(static_cast<int>(text->CalcTextSizeCached(&dc, CString(ACP("國"))).cy), list->GetGrid().GetRowHeight());
}
