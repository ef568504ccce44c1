#include "miratholm/tick/hk/CTickBidAskWnd.h"

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CTickBidAskWnd, CTickBATableHKDataWnd)

namespace {

constexpr UINT kStrBid = 42153, kStrAsk = 42154;
// The level prices: bids 17-21, asks 27-31.
constexpr int kBidPrice = 17, kAskPrice = 27;

}  // namespace

CString CTickBidAskWnd::LevelPriceText(int level, int side) {
  CStockKey* key = GetStockKey();
  CString text = "--";
  if (!key) return text;
  const long v = key->GetField((side == 0 ? kBidPrice : kAskPrice) + level);
  if (v != 0 && v != static_cast<long>(static_cast<int>(0x80000000))) key->GetPriceString(static_cast<int>(v), text);
  return text;
}

void CTickBidAskWnd::DrawContent(CDC* dc) {
  CStockKey* key = GetStockKey();
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  if (!key || !text || !digit || !m_pScheme || !IsPaneReady()) return;
  RECT client;
  GetClientRect(&client);
  RECT c{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3};
  const int t = GetFontHeight(dc, 0, FALSE, FALSE), h = GetFontHeight(dc, 1, FALSE, FALSE);
  if (t <= 0 || h <= 0) return;
  const int mid = c.left + (c.right - c.left) / 2;
  RECT cells[2] = {{c.left, c.top, mid - 3, std::min<int>(c.top + t, c.bottom)},
                   {mid + 3, c.top, c.right, std::min<int>(c.top + t, c.bottom)}};
  const UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pScheme->GetColor(21));
  for (int side = 0; side < 2; ++side) {
    CString label;
    label.LoadString(side == 0 ? kStrBid : kStrAsk);
    dc->FillSolidRect(&cells[side], m_pScheme->GetColor(side == 0 ? 365 : 366));
    CFontSelector f(dc, text->GetFont());
    dc->DrawText(label, &cells[side], fmt);
    RECT price{cells[side].left, cells[side].bottom, cells[side].right, std::min<int>(cells[side].bottom + h, client.bottom)};
    dc->FillSolidRect(&price, m_pScheme->GetColor(side == 0 ? 367 : 368));
    CString best;
    GetBestPriceText(key, side, best);
    CFontSelector g(dc, digit->GetFont());
    dc->DrawText(best, &price, fmt);
  }
  const int top = cells[0].bottom + h;
  const int rows = std::min(5, static_cast<int>((client.bottom - top) / h));
  const int count = GetTextWidth(dc, 1, "(999)", FALSE);
  CFontSelector f(dc, digit->GetFont());
  for (int side = 0; side < 2; ++side) {
    for (int r = 0; r < rows; ++r) {
      RECT row{cells[side].left, top + r * h, cells[side].right, top + (r + 1) * h};
      const CString price = LevelPriceText(r, side);
      RECT pc{row.left, row.top, std::max<int>(row.left, row.right - count), row.bottom};
      dc->DrawText(price, &pc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      RECT cc{std::max<int>(row.right - count, pc.right), row.top, row.right, row.bottom};
      if (cc.right - cc.left >= count) {
        CString n;
        n.Format("%3d)", GetPairValue(r, side));
        dc->DrawText(n, &cc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        dc->DrawText("(", &cc, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      } else {
        dc->DrawText("...", &cc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      }
    }
  }
  DrawOpenFrame(dc, client);
}

void CTickBidAskWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    DrawContent(target);
  });
}

void CTickBidAskWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  DrawContent(dc);
}
