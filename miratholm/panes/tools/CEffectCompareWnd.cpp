#include "miratholm/panes/tools/CEffectCompareWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/panes/tools/EffectSeries.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr int kColBack = 20, kColText = 21, kColFlat = 27, kColUp = 28, kColDown = 29;
constexpr int kColChart = 41, kColGrid = 70, kColAxis = 74;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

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
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CEffectCompareWnd::CEffectCompareWnd() = default;
CEffectCompareWnd::~CEffectCompareWnd() = default;

void CEffectCompareWnd::OnDestroy() {
  // The marks go with the window.
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && !m_marks.empty()) mgr->RemoveMarks(m_hWnd, CString());
  m_marks.clear();
  CWnd::OnDestroy();
}

RECT CEffectCompareWnd::BadgeRect(size_t i) const { return i < m_badges.size() ? m_badges[i] : RECT{0, 0, 0, 0}; }

int CEffectCompareWnd::HitTestBadge(POINT pt) const {
  for (size_t i = 0; i < m_badges.size(); ++i) {
    const RECT& r = m_badges[i];
    if (r.right > r.left && Inside(r, pt)) return static_cast<int>(i);
  }
  return -1;
}

void CEffectCompareWnd::SyncAlertMarks(CDC* dc, std::vector<AlertSymbolItem> items) {
  IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr();
  IAlertInspectSink* bar = mgr ? GetQuoteAlertBar(this) : nullptr;
  if (!mgr || !bar || !m_hWnd) return;
  if (!m_alertTip) {
    m_alertTip = std::make_unique<CGoxToolTip>();
    if (!m_alertTip->Create(this)) m_alertTip.reset();
  }
  auto find = [](const std::vector<AlertSymbolItem>& list, const CString& symbol) {
    return std::find_if(list.begin(), list.end(), [&](const AlertSymbolItem& i) { return i.strSymbol == symbol; });
  };
  // Symbols no longer in the legend drop their marks; new ones are added, moved ones updated.
  for (const AlertSymbolItem& old : m_marks)
    if (find(items, old.strSymbol) == items.end()) mgr->RemoveMarks(m_hWnd, old.strSymbol);
  std::vector<AlertSymbolItem> added, moved;
  for (const AlertSymbolItem& i : items) {
    const auto known = find(m_marks, i.strSymbol);
    if (known == m_marks.end()) added.push_back(i);
    else if (!SameRect(known->rect, i.rect)) moved.push_back(i);
  }
  if (!added.empty()) mgr->AddMarks(m_hWnd, &added, 0, bar, m_alertTip.get());
  if (!moved.empty()) mgr->UpdateMarks(m_hWnd, &moved, 0, 0);
  m_marks = std::move(items);
  mgr->DrawMarks(m_hWnd, dc, &m_marks, 0);
}

void CEffectCompareWnd::OnMouseMove(UINT flags, CPoint point) {
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && !m_marks.empty()) {
    mgr->OnMarkMouse(0, m_hWnd, &point, 0);
    if (!m_tracking) {
      TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, m_hWnd, 0};
      m_tracking = ::TrackMouseEvent(&t) != FALSE;
    }
  }
  CWnd::OnMouseMove(flags, point);
}

LRESULT CEffectCompareWnd::OnMouseLeave(WPARAM, LPARAM) {
  m_tracking = false;
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr(); mgr && !m_marks.empty()) mgr->OnMarkMouseLeave(m_hWnd);
  return 0;
}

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
  // A mark that has alerts opens the inspection bar on its symbol.
  if (IKelvoSymbolAlertMgr* mgr = GetIKelvoSymbolAlertMgr())
    for (const AlertSymbolItem& m : m_marks)
      if (Inside(m.rect, point) && mgr->HasAlert(m.strSymbol)) {
        mgr->OnMarkMouse(1, m_hWnd, &point, 0);
        return;
      }
  CWnd::OnLButtonDown(flags, point);
}

void CEffectCompareWnd::Draw(CDC* dc) {
  RECT c;
  GetClientRect(&c);
  m_onScreen = true;
  Paint(dc, c);
  m_onScreen = false;
}

void CEffectCompareWnd::Paint(CDC* dc, const RECT& c) {
  if (dc == nullptr || !m_look.color) return;
  auto color = m_look.color;
  dc->FillSolidRect(&c, color(kColBack));
  CFontSelector fs(dc, m_look.font ? m_look.font->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  const int h = m_look.font ? m_look.font->GetHeight() : 14;
  // The legend row: each symbol's badge, name, alert mark, price and change over the range, the
  // name in its line colour's swatch, the figures in the colour of the change.
  int x = c.left + 4, rowTop = c.top + 2;
  m_badges.assign(m_symbols.size(), RECT{0, 0, 0, 0});
  std::vector<AlertSymbolItem> marks;
  const int markSize = std::max(h - 1, 8);
  for (size_t i = 0; i < m_symbols.size(); ++i) {
    const Symbol& s = m_symbols[i];
    double last = effect::kNoValue;
    for (double p : i < m_points.size() ? m_points[i] : std::vector<double>{})
      if (p != effect::kNoValue) last = p;
    char buf[96];
    const std::string label = s.name.empty() ? s.id : s.name;
    const std::vector<GoxHistData>& bars = m_trimmed[i];
    const double price = bars.empty() ? 0 : bars.back().nClose / std::pow(10.0, s.decimals);
    if (last == effect::kNoValue) std::snprintf(buf, sizeof buf, "--");
    else if (m_look.hidePrice) std::snprintf(buf, sizeof buf, "%+.2f%%", last);
    else std::snprintf(buf, sizeof buf, "%.*f %+.2f%%", s.decimals, price, last);
    const CString name(label.c_str()), figures(buf);
    CString badgeLabel;
    COLORREF badgeBack = 0, badgeText = 0;
    const bool badge = m_look.scheme && GetSymbolMarkBadge(s.mark, s.subMark, &badgeLabel, &badgeBack, &badgeText, m_look.scheme);
    const int nameW = static_cast<int>(dc->GetTextExtent(name).cx);
    const int w = 14 + (badge ? h + 6 : 0) + nameW + 4 + markSize + 4 + static_cast<int>(dc->GetTextExtent(figures).cx) + 14;
    if (x > c.left + 4 && x + w > c.right) x = c.left + 4, rowTop += h + 2;  // the legend wraps
    RECT sw = {x, rowTop + h / 2 - 1, x + 10, rowTop + h / 2 + 2};
    dc->FillSolidRect(&sw, LineColor(i));
    x += 14;
    if (badge) {
      // A square as high as the text, framed and lettered in the mark's colours.
      const RECT b = {x, rowTop + 1, x + h, rowTop + h + 1};
      dc->FillSolidRect(&b, badgeBack);
      CBrush frame(badgeText);
      dc->FrameRect(&b, &frame);
      dc->SetTextColor(badgeText);
      RECT lr = b;
      dc->DrawText(badgeLabel, &lr, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      m_badges[i] = b;
      x += h + 6;
      // The badge's tip names the mark (window paints only).
      CString tip;
      if (m_onScreen && GetSymbolMarkTipText(s.mark, s.subMark, &tip)) {
        if (!m_alertTip) {
          m_alertTip = std::make_unique<CGoxToolTip>();
          if (!m_alertTip->Create(this)) m_alertTip.reset();
        }
        if (m_alertTip) m_alertTip->AddRectTool(this, tip, CRect(b), static_cast<UINT>(100 + i));
      }
    }
    dc->SetTextColor(LineColor(i));
    RECT nr = {x, rowTop, c.right, rowTop + h + 2};
    dc->DrawText(name, &nr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    x += nameW + 4;
    // The alert mark right after the name, when it fits in the row.
    if (x + markSize <= c.right) {
      AlertSymbolItem item;
      item.strSymbol = s.id.c_str();
      item.rect = {x, rowTop + (h + 2 - markSize) / 2, x + markSize, rowTop + (h + 2 - markSize) / 2 + markSize};
      item.nIndex = static_cast<int>(i);
      marks.push_back(item);
    }
    x += markSize + 4;
    dc->SetTextColor(last == effect::kNoValue || last == 0 ? color(kColFlat) : last > 0 ? color(kColUp) : color(kColDown));
    RECT tr = {x, rowTop, c.right, rowTop + h + 2};
    dc->DrawText(figures, &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    x += static_cast<int>(dc->GetTextExtent(figures).cx) + 14;
  }
  if (m_onScreen) SyncAlertMarks(dc, std::move(marks));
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
