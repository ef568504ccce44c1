#include "miratholm/panes/tools/CEffectCompareWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/panes/tools/EffectSeries.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr int kColBack = 20, kColText = 21, kColFlat = 27, kColUp = 28, kColDown = 29;
constexpr int kColChart = 41, kColGrid = 70, kColAxis = 74;

CMemDCCache& CompareMemDC() {
  static CMemDCCache cache;
  return cache;
}


}  // namespace

IMPLEMENT_DYNCREATE(CEffectCompareWnd, CWnd)

BEGIN_MESSAGE_MAP(CEffectCompareWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

COLORREF CEffectCompareWnd::LineColor(size_t i) {
  static const COLORREF kLines[] = {RGB(230, 160, 0),  RGB(0, 160, 230),  RGB(220, 60, 60), RGB(60, 180, 60),
                                    RGB(180, 90, 220), RGB(230, 230, 80), RGB(240, 240, 240)};
  return kLines[i % 7];
}

void CEffectCompareWnd::SetSeries(int freqType, int start, int end, std::vector<Symbol> symbols) {
  m_freqType = freqType, m_start = start, m_end = end;
  m_symbols = std::move(symbols);
  Compute();
  if (m_hWnd) Invalidate(FALSE);
}

void CEffectCompareWnd::SetLook(Look look) {
  m_look = std::move(look);
  if (m_hWnd) Invalidate(FALSE);
}

void CEffectCompareWnd::Compute() {
  m_trimmed.clear();
  m_points.clear();
  int earliest = -1;
  for (const Symbol& s : m_symbols) {
    m_trimmed.push_back(effect::TrimToBaseBar(s.bars, m_start, m_end));
    if (!m_trimmed.back().empty()) {
      const int d = m_trimmed.back().front().nDate;
      earliest = earliest < 0 ? d : std::min(earliest, d);
    }
  }
  m_axis = earliest < 0 ? std::vector<int>{}
                        : effect::BuildPeriodAxis(m_trimmed, effect::PeriodKey(earliest, m_freqType),
                                                  effect::RangeLastKey(m_end, m_freqType), m_freqType);
  effect::Scale scale;
  for (const auto& bars : m_trimmed) m_points.push_back(effect::BuildPercentSeries(m_axis, bars, m_freqType, &scale));
  m_max = scale.max, m_min = scale.min;
}

void CEffectCompareWnd::OnPaint() {
  CPaintDC paint(this);
  RECT c;
  GetClientRect(&c);
  CDC* mem = CompareMemDC().GetMemDC(c.right, c.bottom, FALSE);
  if (!mem) {
    Draw(&paint);
    return;
  }
  Draw(mem);
  paint.BitBlt(0, 0, c.right, c.bottom, mem, 0, 0, SRCCOPY);
}

void CEffectCompareWnd::OnContextMenu(CWnd* wnd, CPoint point) {
  // The pane's menu serves its chart too.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(wnd ? wnd->m_hWnd : nullptr),
                                                      MAKELPARAM(point.x, point.y));
}

void CEffectCompareWnd::OnLButtonDown(UINT flags, CPoint point) {
  if (CWnd* parent = GetParent()) parent->SetFocus();
  CWnd::OnLButtonDown(flags, point);
}

void CEffectCompareWnd::Draw(CDC* dc) {
  RECT c;
  GetClientRect(&c);
  Paint(dc, c);
}

void CEffectCompareWnd::Paint(CDC* dc, const RECT& c) {
  if (dc == nullptr || !m_look.color) return;
  auto color = m_look.color;
  dc->FillSolidRect(&c, color(kColBack));
  CFontSelector fs(dc, m_look.font ? m_look.font->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  const int h = m_look.font ? m_look.font->GetHeight() : 14;
  // The legend row: each symbol's name, price and change over the range in its line colour.
  int x = c.left + 4, rowTop = c.top + 2;
  for (size_t i = 0; i < m_symbols.size(); ++i) {
    const Symbol& s = m_symbols[i];
    double last = effect::kNoValue;
    for (double p : i < m_points.size() ? m_points[i] : std::vector<double>{})
      if (p != effect::kNoValue) last = p;
    char buf[96];
    const std::string label = s.name.empty() ? s.id : s.name;
    const std::vector<GoxHistData>& bars = m_trimmed[i];
    const double price = bars.empty() ? 0 : bars.back().nClose / std::pow(10.0, s.decimals);
    if (last == effect::kNoValue) std::snprintf(buf, sizeof buf, "%s --", label.c_str());
    else if (m_look.hidePrice) std::snprintf(buf, sizeof buf, "%s %+.2f%%", label.c_str(), last);
    else std::snprintf(buf, sizeof buf, "%s %.*f %+.2f%%", label.c_str(), s.decimals, price, last);
    CString text(buf);
    const int w = static_cast<int>(dc->GetTextExtent(text).cx) + 14;
    if (x > c.left + 4 && x + w > c.right) x = c.left + 4, rowTop += h + 2;  // the legend wraps
    RECT sw = {x, rowTop + h / 2 - 1, x + 10, rowTop + h / 2 + 2};
    dc->FillSolidRect(&sw, LineColor(i));
    x += 14;
    dc->SetTextColor(last == effect::kNoValue || last == 0 ? color(kColFlat) : last > 0 ? color(kColUp) : color(kColDown));
    RECT tr = {x, rowTop, c.right, rowTop + h + 2};
    dc->DrawText(text, &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    x += w;
  }
  const int legendBottom = rowTop + h + 2;
  const int dateStrip = h + 6;
  RECT plot = {c.left + 4, legendBottom + 2, c.right - 4, c.bottom - dateStrip};
  effect::Labels labels = effect::ComputeValueScale(m_max, m_min, plot.top, plot.bottom, h, 0.05);
  const int labelW = static_cast<int>(dc->GetTextExtent(CString((labels.widest.empty() ? "-100%" : labels.widest).c_str())).cx) + 8;
  plot.right -= labelW;
  if (plot.right - plot.left < 20 || plot.bottom - plot.top < 20) return;
  labels = effect::ComputeValueScale(m_max, m_min, plot.top, plot.bottom, h, 0.05);
  dc->FillSolidRect(&plot, color(kColChart));
  const double max = labels.max, min = labels.min;
  CPen grid(PS_DOT, 1, color(kColGrid));
  CPen zero(PS_SOLID, 1, color(kColAxis));
  CPen* old = dc->SelectObject(&grid);
  dc->SetTextColor(color(kColAxis));
  for (const auto& [y, text] : labels.rows) {
    if (y < plot.top || y >= plot.bottom) continue;
    const bool isZero = text == "0%" || text == "0.0%";
    if (m_look.grid || isZero) {
      dc->SelectObject(isZero ? &zero : &grid);
      dc->MoveTo(plot.left, y);
      dc->LineTo(plot.right, y);
    }
    RECT lr = {plot.right + 4, y - h / 2 - 1, c.right, y + h / 2 + 1};
    dc->DrawText(CString(text.c_str()), &lr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  const int last = static_cast<int>(m_axis.size()) - 1;
  // Period labels under the plot: one where the year changes first, then, on day charts, one
  // where the month changes, none overlapping another.
  if (last >= 0) {
    const int gap = static_cast<int>(dc->GetTextExtent(CString("99")).cx);
    std::vector<RECT> placed;
    dc->SelectObject(&grid);
    auto place = [&](int i, const CString& text) {
      const int xi = effect::IndexToX(i, 0, last, plot.left, plot.right);
      const RECT r = {xi, plot.bottom + 2, xi + static_cast<int>(dc->GetTextExtent(text).cx) + gap, c.bottom};
      if (r.right > plot.right) return;
      for (const RECT& o : placed)
        if (r.left < o.right && o.left < r.right) return;
      placed.push_back(r);
      RECT tr = r;
      dc->DrawText(text, &tr, DT_LEFT | DT_SINGLELINE | DT_TOP | DT_NOPREFIX);
      if (m_look.grid) {
        dc->MoveTo(xi, plot.top);
        dc->LineTo(xi, plot.bottom);
      }
    };
    const bool monthly = m_freqType == 2 || m_freqType == 5;
    int lastKey = 0;
    for (int i = 0; i <= last; ++i) {
      const int k = monthly ? m_axis[static_cast<size_t>(i)] * 100 : m_axis[static_cast<size_t>(i)];
      if (k / 10000 == lastKey / 10000) continue;
      char buf[24];
      std::snprintf(buf, sizeof buf, "%d/%02d", k / 10000, k / 100 % 100);
      place(i, CString(buf));
      lastKey = k;
    }
    if (m_freqType == 0 || m_freqType == 3) {
      for (int i = 0; i <= last; ++i) {
        const int k = m_axis[static_cast<size_t>(i)];
        if (k / 100 == lastKey / 100) continue;
        char buf[24];
        std::snprintf(buf, sizeof buf, "%02d/%02d", k / 100 % 100, k % 100);
        place(i, CString(buf));
        lastKey = k;
      }
    }
  }
  dc->SelectObject(old);
  // The lines, main symbol last so it stays on top; a no-value point breaks the line.
  const int width = std::max(m_look.lineWidth, 1);
  for (size_t k = m_points.size(); k-- > 0;) {
    CPen pen(PS_SOLID, k == 0 ? width + 1 : width, LineColor(k));
    old = dc->SelectObject(&pen);
    bool down = false;
    for (size_t i = 0; i < m_points[k].size(); ++i) {
      const double p = m_points[k][i];
      if (p == effect::kNoValue) continue;  // the line joins the values on both sides
      const int xi = effect::IndexToX(static_cast<int>(i), 0, last, plot.left, plot.right);
      const int yi = std::clamp(effect::ValueToY(p, plot.top, plot.bottom - 1, max, min), static_cast<int>(plot.top),
                                static_cast<int>(plot.bottom - 1));
      if (down) dc->LineTo(xi, yi);
      else dc->MoveTo(xi, yi);
      down = true;
    }
    dc->SelectObject(old);
  }
}
