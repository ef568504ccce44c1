// Table kind 7 of the quote table: a dealer-quoted bond's dealers' quotes under its upper grid,
// the bids on the left and the asks on the right, each side under a header with its total.
#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/tick/CTickQuoteWnd.h"
#include "platform/mfc/CDC.h"

namespace {
constexpr UINT kStrDealer = 39131, kStrBid = 39007, kStrAsk = 39008;
CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}
}  // namespace

void CTickQuoteWnd::LoadDealerQuotes() {
  CStockKey* key = GetStockKey();
  const int t = key ? key->GetSymbolType() : 0;
  if (t != 12 && t != 27) key = nullptr;
  // The dealers of a dealer-quoted bond are named from information kind 5, an emerging-board
  // stock's market makers from kind 1.
  if (key) CStockKey::AddInfoData(t == 27 ? 5 : 1);
  LoadRelatedItemRows(key, m_dealerBids, &m_nDealerBids, m_dealerAsks, &m_nDealerAsks, kMaxDealerQuotes);
}

const CRelatedItemRow* CTickQuoteWnd::GetDealerQuote(int side, int index) const {
  if (index < 0 || index >= GetDealerQuoteCount(side)) return nullptr;
  return &(side == 0 ? m_dealerBids : m_dealerAsks)[index];
}

void CTickQuoteWnd::DealerRowTexts(const CRelatedItemRow& row, CString texts[3]) {
  CString cells[4];
  row.FormatCells(cells, TRUE, GetStockKey());
  texts[0] = cells[0];
  // A dealer's row carries its price as its third cell; a market maker's its value as its last.
  if (row.GetKind() == 5) {
    texts[1] = cells[2];
    texts[2] = cells[1];
  } else {
    row.GetPriceText(texts[1], GetStockKey());
    texts[2] = cells[3];
  }
}

void CTickQuoteWnd::DrawDealerList(CDC* dc, RECT area) {
  CStockKey* key = GetStockKey();
  if (!key) return;
  CClientDC measure(this);
  CDC* mdc = dc ? dc : &measure;
  const int counts[2] = {m_nDealerBids, m_nDealerAsks};
  double totals[2] = {0, 0};
  CString header[2][3];
  for (int s = 0; s < 2; ++s) {
    for (int i = 0; i < counts[s]; ++i) totals[s] += GetDealerQuote(s, i)->GetValue();
    header[s][0] = Load(kStrDealer);
    header[s][1] = Load(s == 0 ? kStrBid : kStrAsk);
    header[s][2].Format("%.0f", totals[s]);
  }
  // Six columns, each the widest of its texts: names in the text font, prices and volumes in digits.
  int w[6] = {};
  for (int s = 0; s < 2; ++s) {
    w[3 * s] = GetTextWidthCached(mdc, 0, header[s][0], FALSE);
    w[3 * s + 1] = GetTextWidthCached(mdc, 0, header[s][1], FALSE);
    w[3 * s + 2] = GetTextWidthCached(mdc, 1, header[s][2], FALSE);
    for (int i = 0; i < counts[s]; ++i) {
      CString texts[3];
      DealerRowTexts(*GetDealerQuote(s, i), texts);
      w[3 * s] = std::max(w[3 * s], GetTextWidthCached(mdc, 0, texts[0], FALSE));
      w[3 * s + 1] = std::max(w[3 * s + 1], GetTextWidthCached(mdc, 1, texts[1], FALSE));
      w[3 * s + 2] = std::max(w[3 * s + 2], GetTextWidthCached(mdc, 1, texts[2], FALSE));
    }
  }
  int sum = 0;
  for (int v : w) sum += v;
  const int W = area.right - area.left;
  const int gap = sum + 10 >= W ? 2 : (W - sum) / 5;
  std::copy(std::begin(w), std::end(w), m_dealerWidths);
  int x[6];
  x[0] = area.left;
  for (int c = 1; c < 6; ++c) x[c] = x[c - 1] + w[c - 1] + gap;
  const int h = m_rowHeight;
  const int rows = 1 + std::max(counts[0], counts[1]);
  m_dealerRows = 0;
  for (int r = 0; r < rows; ++r) {
    const int top = area.top + r * h, bottom = top + h;
    if (bottom > area.bottom + 1) break;
    ++m_dealerRows;
    for (int s = 0; s < 2; ++s) {
      CString texts[3];
      COLORREF text = m_pScheme->GetColor(kTqLabel), back = m_pScheme->GetColor(kTqBack);
      const CRelatedItemRow* e = nullptr;
      if (r == 0) {
        for (int k = 0; k < 3; ++k) texts[k] = header[s][k];
      } else if ((e = GetDealerQuote(s, r - 1)) != nullptr) {
        DealerRowTexts(*e, texts);
        e->GetColors(m_pScheme, key, &text, &back);
      } else {
        continue;
      }
      for (int k = 0; k < 3; ++k) {
        const int c = 3 * s + k;
        RECT cell = RECT{x[c], top, std::min(static_cast<int>(area.right), x[c] + w[c]), bottom};
        // A row's price is a value the hit test finds (a double-click hands it on).
        Record(cell, k == 1 && e ? (s == 0 ? 17 : 27) : 0, k == 1 && e, std::string(texts[k].GetString()));
        if (!dc || cell.right <= cell.left) continue;
        CFontRef* font = GetPaneFont(r == 0 || k == 0 ? 0 : 1, FALSE);
        CFontSelector fs(dc, font ? font->GetFont() : nullptr);
        if (e) dc->FillSolidRect(&cell, back);
        const COLORREF oldText = dc->SetTextColor(text);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        dc->DrawText(texts[k], &cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        dc->SetBkMode(oldMode);
        dc->SetTextColor(oldText);
      }
    }
  }
}
