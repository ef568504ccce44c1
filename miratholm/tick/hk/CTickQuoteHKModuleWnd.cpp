#include "miratholm/tick/hk/CTickQuoteHKModuleWnd.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CTickQuoteHKModuleWnd, CTickNoToolChildWnd)

namespace {

constexpr int kHKStock = 16;
constexpr UINT kStrInner = 42158, kStrOuter = 42159;

}  // namespace

void CTickQuoteHKModuleWnd::RatioTexts(const CString& field80, double inner, double outer, CString& left,
                                       CString& right) {
  CString t = field80;
  t.Trim();
  if (t.IsEmpty() || t == "--" || inner + outer <= 0) {
    left = right = "0.00%";
    return;
  }
  CString number = t;
  if (number.Right(1) == "%") number = number.Left(number.GetLength() - 1);
  left.Format("%.2f%%", 100.0 - std::atof(number));
  right = t.Right(1) == "%" ? t : t + "%";
}

void CTickQuoteHKModuleWnd::RefreshPendingRatio() {
  if (!m_hWnd) return;
  if (m_left == "0.00%" || m_left == "100.00%" || (m_left.IsEmpty() && m_right.IsEmpty())) {
    Invalidate();
    UpdateWindow();
  }
}

void CTickQuoteHKModuleWnd::OnSymbolChanged() {
  if (CStockKey* key = GetStockKey()) key->UpdateQuote();
  if (m_hWnd) Invalidate();
}

void CTickQuoteHKModuleWnd::OnHalpDataNotify(WPARAM kind, LPARAM, BOOL mine) {
  if (!GetStockKey()) return;
  if (kind == HALPS_SUNRISE || ((kind == HALPS_SYMBOLTICK || kind == HALPS_SYMBOLTICKLISTCHANGE) && mine)) {
    if (m_hWnd) Invalidate();
  }
}

BOOL CTickQuoteHKModuleWnd::DrawContent(CDC* dc, const RECT& rc) {
  CStockKey* key = GetStockKey();
  if (!key || key->GetSymbolType() != kHKStock || !m_pScheme) return FALSE;
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  if (!text || !digit) return FALSE;
  const int h = std::max(GetFontHeight(dc, 0, FALSE, FALSE), GetFontHeight(dc, 1, FALSE, FALSE)) + 1;
  if (rc.top + h > rc.bottom) return FALSE;
  const double inner = std::max<long>(0, key->GetField(14) == static_cast<long>(static_cast<int>(0x80000000)) ? 0 : key->GetField(14));
  const double outer = std::max<long>(0, key->GetField(15) == static_cast<long>(static_cast<int>(0x80000000)) ? 0 : key->GetField(15));
  CString f80;
  key->GetFieldString(80, f80);
  RatioTexts(f80, inner, outer, m_left, m_right);
  RECT bar{rc.left, rc.top + 2, rc.right, rc.top + text->GetHeight()};
  DrawRatioBar(dc, m_pScheme, m_right, m_left, inner, 0, outer, 0, 0, 0, FALSE, digit, bar, FALSE, 0);
  // The row of the two percentages with their labels.
  const int top = rc.top + h, bottom = std::min(top + h + 1, static_cast<int>(rc.bottom));
  if (bottom <= top) return TRUE;
  dc->SetBkMode(TRANSPARENT);
  CString l1, l2;
  l1.LoadString(kStrInner);
  l2.LoadString(kStrOuter);
  const int w9 = GetTextWidth(dc, 1, "9", FALSE);
  RECT r1{rc.left, top, std::min<int>(rc.right, rc.left + GetTextWidth(dc, 0, l1, FALSE) + w9 / 3), bottom};
  RECT v1{r1.right, top, std::min<int>(rc.right, r1.right + w9 * 3 / 2 + GetTextWidth(dc, 1, m_left, FALSE)), bottom};
  const UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
  {
    CFontSelector f(dc, text->GetFont());
    dc->SetTextColor(m_pScheme->GetColor(29));
    dc->DrawText(l1, &r1, fmt | DT_LEFT);
  }
  {
    CFontSelector f(dc, digit->GetFont());
    dc->DrawText(m_left, &v1, fmt | DT_CENTER);
  }
  dc->SetTextColor(m_pScheme->GetColor(28));
  const int w2 = GetTextWidth(dc, 1, m_right, FALSE), lw2 = GetTextWidth(dc, 0, l2, FALSE);
  const int half = (rc.right - rc.left) / 2;
  int x = std::max<int>(rc.right - w2, std::max(lw2 + half + w9, lw2 + static_cast<int>(v1.right) + w9));
  RECT v2{x, top, rc.right, bottom};
  {
    CFontSelector f(dc, digit->GetFont());
    dc->DrawText(m_right, &v2, fmt | DT_LEFT);
  }
  RECT r2{std::max<int>(half, v1.right), top, std::min<int>(rc.right, x - w9), bottom};
  {
    CFontSelector f(dc, text->GetFont());
    dc->DrawText(l2, &r2, fmt | DT_RIGHT);
  }
  return TRUE;
}

void CTickQuoteHKModuleWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    if (!IsPaneReady()) return;
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    DrawContent(target, RECT{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3});
    DrawOpenFrame(target, client);
  });
}

void CTickQuoteHKModuleWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(20));
  if (IsPaneReady() && GetStockKey()) {
    DrawContent(dc, RECT{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3});
    DrawOpenFrame(dc, client);
  }
}
