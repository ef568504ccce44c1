// The quote list grid of the comparison list over the simulated market: a double click on a
// value cell hands that row's cell to the main frame's trade pane, whose cursor shows over the
// cells it takes; the name column is no trade cell.
#include "miratholm/tick/rank/CQuoteListGridWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/tick/rank/CTickSymbolListWnd.h"
#include "miratholm/tick/rank/TickRankTestRig.h"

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

}  // namespace
