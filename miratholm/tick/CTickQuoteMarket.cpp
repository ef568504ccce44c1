// The quote table's market buttons of an index: the whole market or the market less the index's
// members, and the order and deal figures that choice shows.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/CTickQuoteWnd.h"

namespace {

constexpr UINT kIdWhole = 1101;
// The buttons' pictures, one per colour style: 32 x 16 and 64 x 16.
constexpr UINT kBmpWhole = 7620, kBmpLessMembers = 7686;
constexpr int kSeriesLarger = 36, kSeriesSmaller = 37;
constexpr long kNone = static_cast<long>(static_cast<int>(0x80000000u));
constexpr int kColLabel = kTqLabel, kColFlat = kTqFlat, kColUp = kTqUp, kColDown = kTqDown;

}  // namespace

BOOL CTickQuoteWnd::CreateMarketButtons() {
  if (m_marketButtons[0].m_hWnd && m_marketButtons[1].m_hWnd) return TRUE;
  if (CTickModeData* md = GetTickModeData()) m_nMarket = md->GetTSEMarket() == 1 ? 1 : 2;
  const RECT none{};
  for (int i = 0; i < 2; ++i) {
    if (m_marketButtons[i].m_hWnd) continue;
    // Without the first button the second is not made either.
    if (!m_marketButtons[i].Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_GROUP | BS_CENTER, none, this,
                                   kIdWhole + static_cast<UINT>(i)))
      return FALSE;
  }
  m_nMarketPictureStyle = -1;
  LoadMarketPictures();
  for (CGoxTwoStateBtn& b : m_marketButtons) {
    b.SetDisplayStyle(2, TRUE);
    b.ShowWindow(SW_HIDE);  // shown once placed, for an index only
  }
  return TRUE;
}

void CTickQuoteWnd::LoadMarketPictures() {
  int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (style < 0) style = 0;
  if (style > 5) style = 3;
  if (style == m_nMarketPictureStyle) return;
  m_nMarketPictureStyle = style;
  for (int i = 0; i < 2; ++i) {
    if (!m_marketButtons[i].m_hWnd) continue;
    m_marketButtons[i].SetBitmap((i == 0 ? kBmpWhole : kBmpLessMembers) + static_cast<UINT>(style), i == 0 ? 32 : 64, 16, 0,
                                 RGB(192, 192, 192));
    m_marketButtons[i].Invalidate();
  }
}

BOOL CTickQuoteWnd::HasMarketButtons() {
  CStockKey* key = GetStockKey();
  return key && key->GetSymbolType() == 2 && TickQuoteKind(2, key->GetSubType()) == 3;
}

RECT CTickQuoteWnd::GetMarketButtonRect() {
  CStockKey* key = GetStockKey();
  if (!m_hWnd || !key || !HasMarketButtons() || m_rowHeight <= 0) return RECT{};
  RECT rc;
  GetClientRect(&rc);
  rc = RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
  const int upper = static_cast<int>(TickQuoteLayout(key->GetSymbolType(), key->GetSubType()).upper.size());
  // Below the upper grid's rows and the bar row (each row the row height, the bar 2 pixels more),
  // at least 18 pixels high for the buttons' text; a window too short for the row has none.
  const int top = rc.top + (upper / 2 + 1) * m_rowHeight + 2;
  const int bottom = top + std::max(m_rowHeight, 18);
  if (bottom > rc.bottom + 1) return RECT{};
  return RECT{rc.left, top, rc.right, bottom};
}

void CTickQuoteWnd::PlaceMarketButtons() {
  if (!m_marketButtons[0].m_hWnd || !m_marketButtons[1].m_hWnd) return;
  LoadMarketPictures();
  const RECT row = GetMarketButtonRect();
  if (row.right <= row.left || row.bottom <= row.top) {
    for (CGoxTwoStateBtn& b : m_marketButtons) b.ShowWindow(SW_HIDE);
    return;
  }
  // The pictures' widths, 4 pixels apart, over the row less a pixel above and below.
  const int lefts[2] = {row.left + 2, row.left + 38}, widths[2] = {32, 64};
  for (int i = 0; i < 2; ++i) {
    m_marketButtons[i].MoveWindow(lefts[i], row.top + 1, widths[i], row.bottom - row.top - 2, TRUE);
    m_marketButtons[i].SetCheck(m_nMarket == i + 1 ? 1 : 0);
    m_marketButtons[i].ShowWindow(SW_SHOW);
  }
}

void CTickQuoteWnd::SelectMarket(int market) {
  market = market == 1 ? 1 : 2;
  if (!m_marketButtons[0].m_hWnd || !m_marketButtons[1].m_hWnd || market == m_nMarket) return;
  m_nMarket = market;
  m_marketButtons[0].SetCheck(market == 1 ? BST_CHECKED : BST_UNCHECKED);
  m_marketButtons[1].SetCheck(market == 2 ? BST_CHECKED : BST_UNCHECKED);
  if (CTickModeData* md = GetTickModeData()) md->SetTSEMarket(market);
  if (CTickPaneWnd* pane = FindOwnerTickPane()) pane->MarkModified(2);
  m_layoutDirty = true;
  if (m_hWnd) Invalidate();
}

void CTickQuoteWnd::OnMarketButton(UINT id) {
  SelectMarket(static_cast<int>(id - kIdWhole) + 1);
  // A click flips the picture button itself: the chosen market's button stays down.
  for (int i = 0; i < 2; ++i)
    if (m_marketButtons[i].m_hWnd) m_marketButtons[i].SetCheck(m_nMarket == i + 1 ? 1 : 0);
}

long CTickQuoteWnd::LastStatField(CStockKey* key, int series, int field) {
  const int n = key->GetTickCurrentIndex(series);
  if (n <= 0) return 0;
  const long v = key->GetTickField(series, n - 1, field);
  return v == kNone ? 0 : v;
}

TickQuoteCell CTickQuoteWnd::MarketFieldCell(CStockKey* key, int f) {
  if (!key || m_nMarket != 2 || !HasMarketButtons()) return TickQuoteFieldCell(key, f);
  auto less = [&](int field) -> long {
    const long v = key->GetField(field);
    if (v == kNone) return kNone;
    return v - LastStatField(key, kSeriesLarger, field) - LastStatField(key, kSeriesSmaller, field);
  };
  TickQuoteCell c;
  switch (f) {
    case 40: case 42: case 97: {
      const long v = less(f);
      c.value = static_cast<int>(v);
      c.text = v == kNone ? CString("--") : TickQuoteFourDecimals(static_cast<int>(v));
      c.color = v == kNone ? kColLabel : f == 40 ? kColUp : f == 42 ? kColDown : c.color;
      return c;
    }
    case 58: {
      // The market's deals (its statistics' field 97) less the halves' deals.
      const long v = key->GetField(58);
      if (v == kNone) return TickQuoteFieldCell(key, f);
      c = TickQuoteFieldCell(key, f);
      const long d = v - LastStatField(key, kSeriesLarger, 97) - LastStatField(key, kSeriesSmaller, 97);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%ld", d);
      c.text = buf;
      c.value = static_cast<int>(d);
      return c;
    }
    case 115: {
      const long a = less(40), b = less(42);
      if (a == kNone && b == kNone) return TickQuoteFieldCell(key, f);
      if ((a == kNone || a == 0) && (b == kNone || b == 0)) {
        c.text = "--";
        c.color = kColLabel;
        return c;
      }
      const long d = (a == kNone ? 0 : a) - (b == kNone ? 0 : b);
      // The rest of the market's orders count in ten thousands too, as the whole market's do:
      // the whole ten thousands of the difference.
      char buf[32];
      std::snprintf(buf, sizeof buf, "%ld", std::atol(TickQuoteFourDecimals(static_cast<int>(d)).GetString()));
      c.text = buf;
      c.value = static_cast<int>(d);
      c.color = d > 0 ? kColUp : d < 0 ? kColDown : kColFlat;
      return c;
    }
    case 117: case 118: {
      // The lots per order of the rest of the market, in hundredths.
      const long count = less(f == 117 ? 40 : 42), volume = less(f == 117 ? 41 : 43);
      c.text = "--";
      if (count != kNone && volume != kNone && count > 0) {
        const long v = static_cast<long>(static_cast<double>(volume) * 100.0 / static_cast<double>(count) + 0.5);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", v / 100.0);
        c.text = buf;
        c.value = static_cast<int>(v);
      }
      c.color = kColFlat;
      return c;
    }
    case 14: case 15:
      // The deals at the bid and at the ask are the whole market's only: none for the rest.
      c.text = "--";
      c.color = kColLabel;
      return c;
    default: return TickQuoteFieldCell(key, f);
  }
}
