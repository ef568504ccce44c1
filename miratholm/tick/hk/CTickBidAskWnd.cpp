/*
 * Paints the price levels of both sides and keeps the scroll bar in step with the window's height.
 * MeasureGeometry is the common base: sizing, bar placement, painting and printing all take the
 * header cells and row height from it. OnSize derives m_nVisible, PlaceScrollBar then limits
 * m_nOffset to it, and DrawContent starts its rows at that offset. OnDraw and DrawBackground share
 * DrawContent, so screen and print show the same rows.
 */
#include "miratholm/tick/hk/CTickBidAskWnd.h"

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CTickBidAskWnd, CTickBATableHKDataWnd)

BEGIN_MESSAGE_MAP(CTickBidAskWnd, CTickBATableHKDataWnd)
  ON_WM_MOUSEMOVE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

constexpr UINT kStrBid = 42153, kStrAsk = 42154;
// The level prices: bids 17-21, asks 27-31.
constexpr int kBidPrice = 17, kAskPrice = 27;

}  // namespace

// The level is added to the side's first field, so level 2 of the ask side reads field 27 + 2 =
// 29. Zero and the smallest 32-bit integer both mean that there is no price and leave "--".
CString CTickBidAskWnd::LevelPriceText(int level, int side) {
  CStockKey* key = GetStockKey();
  CString text = "--";
  if (!key) return text;
  const long v = key->GetField((side == 0 ? kBidPrice : kAskPrice) + level);
  // The cast through int keeps the constant negative even where long is wider than 32 bits.
  if (v != 0 && v != static_cast<long>(static_cast<int>(0x80000000))) key->GetPriceString(static_cast<int>(v), text);
  return text;
}

// The price cell has priority and the count gets what is left. In a row from 0 to 100 with a price
// width of 60 and a count width of 50, the price takes 0 to 60 and the count 60 to 100;
// DrawContent sees that 40 is less than 50 and draws "..." there.
void CTickBidAskWnd::SplitRow(const RECT& row, int priceWidth, int countWidth, RECT* price, RECT* count) {
  *price = RECT{row.left, row.top, std::min<int>(row.right, row.left + priceWidth), row.bottom};
  *count = RECT{std::max<int>(row.right - countWidth, price->right), row.top, row.right, row.bottom};
}

// Success guarantees a row height above zero, which OnSize and DrawContent rely on when they
// divide by it. On failure the geometry must not be read.
BOOL CTickBidAskWnd::MeasureGeometry(CDC* dc, Geometry* g) {
  if (!m_hWnd || !dc) return FALSE;
  RECT client;
  GetClientRect(&client);
  const RECT c{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
  const int t = GetFontHeight(dc, 0, FALSE, FALSE), h = GetFontHeight(dc, 1, FALSE, FALSE);
  if (t <= 0 || h <= 0) return FALSE;
  // The halves keep 3 pixels each from the middle. A client 206 wide leaves 3 to 203 inside the
  // margin, so the middle is 103 and the labels span 3 to 100 and 106 to 203.
  const int mid = c.left + (c.right - c.left) / 2;
  g->labels[0] = RECT{c.left, c.top, mid - 3, std::min<int>(c.top + t, c.bottom)};
  g->labels[1] = RECT{mid + 3, c.top, c.right, std::min<int>(c.top + t, c.bottom)};
  for (int side = 0; side < 2; ++side)
    g->prices[side] = RECT{g->labels[side].left, g->labels[side].bottom, g->labels[side].right,
                           std::min<int>(g->labels[side].bottom + h, client.bottom)};
  g->rowHeight = h;
  return TRUE;
}

int CTickBidAskWnd::ScrollTo(UINT code, UINT pos, int offset, int visible) {
  // The last offset that still fills the view: with three levels visible it is 2, so a page down
  // from 0 stops at 2 and not at 3.
  const int last = std::max(kLevels - visible, 0);
  int p = offset;
  switch (code) {
    case SB_LINEUP: p = offset - 1; break;
    case SB_LINEDOWN: p = std::min(offset + 1, last); break;
    case SB_PAGEUP: p = std::max(offset - visible, 0); break;
    case SB_PAGEDOWN: p = std::min(offset + visible, last); break;
    // Dragging the thumb moves nothing until it is let go.
    case SB_THUMBPOSITION: p = static_cast<int>(pos); break;
    default: return -1;
  }
  // A line up from offset 0 gives -1 and is held at 0 here, so it is not mistaken for the -1 that
  // means no change.
  if (p < 0) return 0;
  return p <= kLevels - 1 ? p : -1;
}

void CTickBidAskWnd::PlaceScrollBar() {
  CClientDC dc(this);
  Geometry g;
  const BOOL measured = MeasureGeometry(&dc, &g);
  const bool needed = measured && m_nVisible < kLevels && !IsFrameInFullScreenMode2(this);
  // When all levels fit, or in full screen, the bar is hidden and the offset returns to 0;
  // otherwise the first levels would stay out of reach with no bar to bring them back.
  if (!needed) {
    if (m_scroll.m_hWnd) m_scroll.ShowWindow(SW_HIDE);
    m_nOffset = 0;
    return;
  }
  // The bar is created at its first need, with the scheme's style of that moment;
  // OnColorSchemeChanged passes on later styles.
  if (!m_scroll.m_hWnd &&
      !m_scroll.Create(nullptr, "", 0x50000301, CRect(0, 0, 0, 0), this, kScrollId, nullptr, m_pScheme ? m_pScheme->GetStyle() : 0))
    return;
  RECT client;
  GetClientRect(&client);
  const int top = g.prices[1].bottom;
  m_scroll.MoveWindow(client.right - 1 - 16, top, 16, std::max<int>(0, client.bottom - 1 - top));
  // A taller window shows more levels, so an offset that was valid before can now be too large.
  m_nOffset = std::clamp(m_nOffset, 0, std::max(kLevels - m_nVisible, 0));
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = kLevels - 1;
  // By the SCROLLINFO convention the furthest position is nMax - (nPage - 1). With three visible
  // levels that is 4 - 2 = 2, the same limit as the clamp above.
  si.nPage = static_cast<UINT>(std::max(m_nVisible, 0));
  si.nPos = m_nOffset;
  m_scroll.SetScrollInfo(&si, TRUE);
  m_scroll.ShowWindow(SW_SHOW);
}

void CTickBidAskWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  CClientDC dc(this);
  Geometry g;
  // Only whole rows count: a height of 100 with the header ending at 33 and rows of 16 gives 67 /
  // 16 = 4. This must be known before PlaceScrollBar, which decides by it whether a bar is needed.
  if (MeasureGeometry(&dc, &g)) m_nVisible = std::clamp((cy - static_cast<int>(g.prices[0].bottom)) / g.rowHeight, 0, kLevels);
  PlaceScrollBar();
}

void CTickBidAskWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  const int p = ScrollTo(code, pos, m_nOffset, m_nVisible);
  if (p >= 0 && p != m_nOffset) {
    m_nOffset = p;
    if (m_scroll.m_hWnd) m_scroll.SetScrollPos(p, TRUE);
  }
  Invalidate();
  if (code == SB_PAGEUP) UpdateWindow();
}

void CTickBidAskWnd::DrawContent(CDC* dc) {
  CStockKey* key = GetStockKey();
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  if (!key || !text || !digit || !m_pScheme || !IsPaneReady()) return;
  RECT client;
  GetClientRect(&client);
  Geometry g;
  if (!MeasureGeometry(dc, &g)) return;
  const int h = g.rowHeight;
  const UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pScheme->GetColor(21));
  // The samples stand for the shortest useful cut text, one character and the dots. A cell
  // narrower than that gets plain "..." from FitCell, and a wider one leaves the shortening to
  // DT_END_ELLIPSIS.
  const int labelSample = GetTextWidth(dc, 0, ACP("國..."), FALSE), digitSample = GetTextWidth(dc, 1, "9...", FALSE);
  auto width = [](const RECT& r) { return static_cast<int>(r.right - r.left); };
  for (int side = 0; side < 2; ++side) {
    CString label;
    label.LoadString(side == 0 ? kStrBid : kStrAsk);
    dc->FillSolidRect(&g.labels[side], m_pScheme->GetColor(side == 0 ? 365 : 366));
    CFontSelector f(dc, text->GetFont());
    label = FitCell(label, width(g.labels[side]), GetTextWidth(dc, 0, label, FALSE), labelSample);
    dc->DrawText(label, &g.labels[side], fmt);
    dc->FillSolidRect(&g.prices[side], m_pScheme->GetColor(side == 0 ? 367 : 368));
    CString best;
    GetBestPriceText(key, side, best);
    CFontSelector gs(dc, digit->GetFont());
    best = FitCell(best, width(g.prices[side]), GetTextWidth(dc, 1, best, FALSE), digitSample);
    dc->DrawText(best, &g.prices[side], fmt);
  }
  const int top = g.prices[0].bottom;
  // Limited both by the levels left after the offset and by the whole rows that fit, so the last
  // row is never cut at the bottom.
  const int rows = std::min(kLevels - m_nOffset, static_cast<int>((client.bottom - top) / h));
  const int count = GetTextWidth(dc, 1, "(999)", FALSE);
  // The ask rows make room for the scroll bar while it shows.
  const int askRight = g.labels[1].right - (IsScrollBarShown() ? 16 : 0);
  CFontSelector f(dc, digit->GetFont());
  // Each side's prices line up in a column as wide as its widest shown price.
  int column[2] = {0, 0};
  // The widths come from the rows in view only, so a column can change its width on scrolling.
  // They must be complete before the first row is split.
  for (int side = 0; side < 2; ++side)
    for (int r = 0; r < rows; ++r) column[side] = std::max(column[side], GetTextWidth(dc, 1, LevelPriceText(m_nOffset + r, side), FALSE));
  for (int side = 0; side < 2; ++side) {
    for (int r = 0; r < rows; ++r) {
      const int n = m_nOffset + r;
      RECT row{g.labels[side].left, top + r * h, side == 0 ? g.labels[0].right : askRight, top + (r + 1) * h};
      RECT pc, cc;
      SplitRow(row, column[side], count, &pc, &cc);
      const CString price = LevelPriceText(n, side);
      dc->DrawText(FitCell(price, width(pc), GetTextWidth(dc, 1, price, FALSE), digitSample), &pc,
                   DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      if (width(cc) >= count) {
        CString num;
        // The number is padded to three places and drawn from the right, the opening bracket from
        // the left. Both brackets thus line up down the column, whether the number is 7 or 123.
        num.Format("%3d)", GetPairValue(n, side));
        dc->DrawText(num, &cc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        dc->DrawText("(", &cc, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      } else {
        dc->DrawText("...", &cc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      }
    }
  }
}

void CTickBidAskWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    // The background is filled even while the pane is not ready, so no old pixels remain.
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    if (!IsPaneReady()) return;
    DrawContent(target);
    RECT client;
    GetClientRect(&client);
    DrawOpenFrame(target, client);
  });
}

void CTickBidAskWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  if (IsPaneReady()) DrawContent(dc);
  // The bar prints at the ask price cell's right end, below it; the frame comes last.
  Geometry g;
  if (IsScrollBarShown() && MeasureGeometry(dc, &g)) {
    const POINT org = dc->GetViewportOrg();
    // The viewport origin counts in device units, so the cell's position is multiplied by the
    // scale: a bar at 187, 35 printed at scale 4 starts at 748, 140. The old origin is put back
    // because the frame is drawn from it.
    dc->SetViewportOrg(org.x + (g.prices[1].right - 16) * scale, org.y + g.prices[1].bottom * scale);
    m_scroll.Printing(dc);
    dc->SetViewportOrg(org.x, org.y);
  }
  DrawOpenFrame(dc, client);
}

void CTickBidAskWnd::OnColorSchemeChanged() {
  if (m_scroll.m_hWnd && m_pScheme) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  Invalidate();
}
