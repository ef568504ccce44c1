#include "miratholm/chart/kline/CDuelChartWnd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/chart/kline/CKChartPaneWnd.h"
#include "miratholm/chart/tools/CToolYValueWnd.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/kchart/CKChartModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CDuelChartWnd, CTABaseWnd)

BEGIN_MESSAGE_MAP(CDuelChartWnd, CTABaseWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr int kColBack = 20, kColText = 21, kColRegion = 41, kColFrame = 70, kColGrid = 73, kColAxisText = 74;
constexpr int kColUp = 28, kColDown = 29, kColFlat = 27;
constexpr int kSpacings[6] = {2, 3, 4, 6, 8, 12};
constexpr COLORREF kMainLine = RGB(230, 160, 0), kCompareLine = RGB(0, 160, 230);

bool NoPrice(int v) { return v <= 0 || v == INT_MAX; }

struct Range {
  double hi = -1e300, lo = 1e300;
  void Add(int v) {
    if (v == INT_MIN) return;
    hi = std::max(hi, static_cast<double>(v)), lo = std::min(lo, static_cast<double>(v));
  }
  bool Empty() const { return hi < lo; }
};

}  // namespace

CDuelChartWnd::CDuelChartWnd() = default;

RECT CDuelChartWnd::PlotInner() const {
  return RECT{m_rcPlot.left + 1, m_rcPlot.top + 4, m_rcPlot.right - 1, m_rcPlot.bottom - 4};
}

CDuelChartWnd::~CDuelChartWnd() { delete m_pCompare; }

int CDuelChartWnd::OnCreate(LPCREATESTRUCT cs) { return CTABaseWnd::OnCreate(cs) == -1 ? -1 : 0; }

void CDuelChartWnd::OnDestroy() {
  delete m_pCompare;
  m_pCompare = nullptr;
  CTABaseWnd::OnDestroy();
}

int CDuelChartWnd::Spacing() const { return kSpacings[std::clamp(m_nZoom, 0, 5)]; }

void CDuelChartWnd::Layout() {
  CKChartModeData* settings = GetModeData();
  RECT client = {};
  if (m_hWnd) GetClientRect(&client);
  m_rcTitle = m_rcPlot = m_rcLeft = m_rcRight = m_rcTime = {};
  m_nVisible = 0;
  if (!settings || client.right <= client.left || client.bottom <= client.top) return;
  int titleH = 16, smallH = 12, scaleW = 48;
  {
    CClientDC dc(this);
    if (CFontRef* large = settings->GetLargerFont(0)) titleH = static_cast<int>(large->CalcTextSize(&dc, "國").cy);
    if (CFontRef* small = settings->GetSmallerFont(1)) {
      const CSize s = small->CalcTextSize(&dc, "99999.99");
      smallH = static_cast<int>(s.cy);
      scaleW = static_cast<int>(s.cx) + 8;
    }
  }
  int top = 0;
  if (settings->GetShowTitle()) {
    m_rcTitle = {0, 0, client.right, 2 * (titleH + 4) + 2};
    top = m_rcTitle.bottom;
  }
  m_rcTime = {scaleW, client.bottom - smallH - 4, client.right - scaleW, client.bottom};
  m_rcLeft = {0, top, scaleW, m_rcTime.top};
  m_rcRight = {client.right - scaleW, top, client.right, m_rcTime.top};
  m_rcPlot = {scaleW, top, client.right - scaleW, m_rcTime.top};
  const int w = m_rcPlot.right - m_rcPlot.left - 2;
  // A window narrower than one slot still shows one.
  m_nVisible = std::max(1, w / Spacing());
  // The main symbol's title is the first line, the compare symbol's the second.
  RECT main = m_rcTitle;
  if (main.bottom > main.top) main.bottom = main.top + 1 + (main.bottom - main.top - 2) / 2;
  SetSymbolRect(main);
}

RECT CDuelChartWnd::GetCompareTitleRect() const {
  if (m_rcTitle.bottom <= m_rcTitle.top) return RECT{};
  const int lineH = (m_rcTitle.bottom - m_rcTitle.top - 2) / 2;
  return RECT{m_rcTitle.left, m_rcTitle.top + 1 + lineH, m_rcTitle.right, m_rcTitle.top + 1 + 2 * lineH};
}

void CDuelChartWnd::OnSize(UINT type, int cx, int cy) {
  CTABaseWnd::OnSize(type, cx, cy);
  if (cx <= 0 || cy <= 0 || !IsInitialized()) return;
  const int lastShown = m_nFirst + m_nVisible - 1;
  const bool atNewest = lastShown >= static_cast<int>(m_main.size()) - 1;
  Layout();
  // A resize keeps the last shown bar where it can.
  m_nFirst = atNewest ? static_cast<int>(m_main.size()) + kBlankSlots - m_nVisible : lastShown - m_nVisible + 1;
  BuildWindow();
  SetScrollBar();
  Invalidate(FALSE);
}

// ---- Data ------------------------------------------------------------------------------------

BOOL CDuelChartWnd::OpenCompareKey() {
  CKChartModeData* settings = GetModeData();
  delete m_pCompare;
  m_pCompare = nullptr;
  if (!settings) return FALSE;
  CString symbol;
  if (!settings->GetCurrentCompareSymbol(&symbol) || symbol.IsEmpty()) {
    // Every frequency gets a compare symbol when the current one has none.
    settings->FillCompareSymbol();
    if (!settings->GetCurrentCompareSymbol(&symbol) || symbol.IsEmpty()) return FALSE;
  }
  CStockMgr* mgr = CStockMgr::Get();
  CStockKey* key = nullptr;
  if (!mgr || !mgr->CreateStockKey(symbol, &key, 1) || !key) return FALSE;
  key->UpdateQuote();
  m_pCompare = key;
  return TRUE;
}

std::vector<GoxHistData> CDuelChartWnd::LoadBars(CStockKey* key, int freq) {
  std::vector<GoxHistData> out;
  if (!key) return out;
  GoxHistData* buf = nullptr;
  const int n = key->GetNewHistData(freq, -1, 0, kMaxBars, 0, &buf, true, true);
  for (int i = 0; buf && i < n; ++i)
    if (buf[i].nDate > 0 && !NoPrice(buf[i].nClose)) out.push_back(buf[i]);
  delete[] buf;
  // Bars out of order or repeated are taken in time order, each once (the later wins).
  std::stable_sort(out.begin(), out.end(), [](const GoxHistData& a, const GoxHistData& b) {
    return a.nDate != b.nDate ? a.nDate < b.nDate : a.nTime < b.nTime;
  });
  std::vector<GoxHistData> unique;
  for (const GoxHistData& b : out) {
    if (!unique.empty() && unique.back().nDate == b.nDate && unique.back().nTime == b.nTime) unique.back() = b;
    else unique.push_back(b);
  }
  return unique;
}

BOOL CDuelChartWnd::Reload() {
  CKChartModeData* settings = GetModeData();
  CStockKey* key = GetStockKey();
  m_main.clear();
  m_cmp.clear();
  if (!settings || !key) {
    BuildWindow();
    SetScrollBar();
    if (m_hWnd) Invalidate(FALSE);
    return FALSE;
  }
  m_nFreq = GetEffectiveFreq(key, settings);
  m_main = LoadBars(key, m_nFreq);
  const BOOL haveCompare = OpenCompareKey();
  if (haveCompare) m_cmp = LoadBars(m_pCompare, m_nFreq);
  if (m_nVisible <= 0) Layout();
  // A rebuild starts again at the newest bar, with the blank slots to its right.
  m_nFirst = static_cast<int>(m_main.size()) + kBlankSlots - std::max(1, m_nVisible);
  BuildWindow();
  SetScrollBar();
  if (CKChartPaneWnd* pane = GetKChartPane()) pane->SendMessage(0x60C, 0, 0);
  if (m_hWnd) Invalidate(FALSE);
  return haveCompare && !m_main.empty();
}

void CDuelChartWnd::BuildWindow() {
  m_slots.clear();
  m_mainCloses.clear();
  m_cmpCloses.clear();
  const int n = static_cast<int>(m_main.size());
  if (n == 0) {
    m_nFirst = 0;
    return;
  }
  int visible = std::max(1, m_nVisible);
  // Fewer bars than slots: the bars and the blank slots share the whole width.
  if (n + kBlankSlots < visible) visible = n + kBlankSlots;
  m_nFirst = std::clamp(m_nFirst, 0, std::max(0, n - 1));
  const int shown = std::min(visible, n - m_nFirst);
  std::vector<duel::Slot> dates;
  std::vector<GoxHistData> shownMain;
  for (int i = m_nFirst; i < m_nFirst + shown; ++i) {
    dates.push_back({m_main[static_cast<size_t>(i)].nDate, m_main[static_cast<size_t>(i)].nTime});
    shownMain.push_back(m_main[static_cast<size_t>(i)]);
  }
  m_slots = duel::BuildSlotList(dates, visible);
  // Both series are placed by date on the real slots; the padded blank slots take no bar.
  m_mainCloses = duel::AlignCloses(m_slots, 0, shown - 1, shownMain, m_nFreq);
  m_cmpCloses = duel::AlignCloses(m_slots, 0, shown - 1, m_cmp, m_nFreq);
}

void CDuelChartWnd::SetScrollBar() {
  CKChartPaneWnd* pane = GetKChartPane();
  if (!pane || !pane->GetHScrollBar().m_hWnd) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  const int total = static_cast<int>(m_main.size()) + kBlankSlots;
  si.nMin = 0;
  si.nMax = m_main.empty() ? 0 : total - 1;
  si.nPage = static_cast<UINT>(m_main.empty() ? 0 : std::min(std::max(1, m_nVisible), total));
  si.nPos = m_nFirst;
  pane->SetHScrollInfo(si);
}

BOOL CDuelChartWnd::ScrollBars(int step) {
  const int total = static_cast<int>(m_main.size()) + kBlankSlots;
  const int first = std::clamp(m_nFirst + step, 0, std::max(0, total - std::max(1, m_nVisible)));
  if (first == m_nFirst || m_main.empty()) return FALSE;
  m_nFirst = first;
  BuildWindow();
  SetScrollBar();
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

// ---- What the pane calls ---------------------------------------------------------------------

void CDuelChartWnd::InitChart() {
  CTABaseWnd::InitChart();
  Layout();
  Reload();
  if (m_hWnd) {
    Invalidate(TRUE);
    UpdateWindow();
  }
}

void CDuelChartWnd::OnDataNotify(int kind, const void* data, int keyAnswer) {
  CStockKey* key = GetStockKey();
  if (!key) return;
  const auto* rec = static_cast<const HalpNotifyRecord*>(data);
  switch (kind) {
    case HALPS_EXCHCHANGE: Reload(); break;
    case HALPS_EXCHSYMBOLCHANGE:
      if (keyAnswer != 0) Reload();
      break;
    case HALPS_SUNRISE:
      if (IsRecordOfKey(key, rec)) Reload();
      break;
    case HALPS_SYMBOLTICK:
    case HALPS_TICKRESET:
      // A tick of either symbol renews the newest bars; the window stays where it is.
      if (IsRecordOfKey(key, rec) || (m_pCompare && IsRecordOfKey(m_pCompare, rec))) {
        const int first = m_nFirst;
        const bool atNewest = m_nFirst + m_nVisible >= static_cast<int>(m_main.size()) + kBlankSlots;
        m_main = LoadBars(key, m_nFreq);
        if (m_pCompare) m_cmp = LoadBars(m_pCompare, m_nFreq);
        m_nFirst = atNewest ? static_cast<int>(m_main.size()) + kBlankSlots - std::max(1, m_nVisible) : first;
        BuildWindow();
        SetScrollBar();
        if (m_hWnd) Invalidate(FALSE);
      }
      break;
    default: break;
  }
}

void CDuelChartWnd::ApplySettings(CKChartModeData* old, CKChartModeData* edited) {
  CTABaseWnd::ApplySettings(old, edited);
  Layout();
  Reload();
}

void CDuelChartWnd::OnChartHScroll(UINT code, UINT pos) {
  int step = 0;
  switch (code) {
    case SB_LINEUP: step = -1; break;
    case SB_LINEDOWN: step = 1; break;
    case SB_TOP: step = -m_nFirst; break;
    case SB_BOTTOM: step = static_cast<int>(m_main.size()); break;
    case SB_PAGEUP: step = 1 - m_nVisible; break;
    case SB_PAGEDOWN: step = m_nVisible - 1; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: step = static_cast<int>(pos) - m_nFirst; break;
    default: return;
  }
  ScrollBars(step);
}

BOOL CDuelChartWnd::OnChartKey(UINT key, UINT, UINT) {
  switch (key) {
    case VK_LEFT: ScrollBars(-1); return TRUE;
    case VK_RIGHT: ScrollBars(1); return TRUE;
    case VK_HOME: ScrollBars(-static_cast<int>(m_main.size()) - kBlankSlots); return TRUE;
    case VK_END: ScrollBars(static_cast<int>(m_main.size()) + kBlankSlots); return TRUE;
    default: return FALSE;
  }
}

void CDuelChartWnd::OnZoomCommand(UINT id) {
  int z = m_nZoom;
  if (id == kKChartZoomOut) z = std::max(0, z - 1);
  else if (id == kKChartZoomIn) z = std::min(5, z + 1);
  else if (id == kKChartZoomReset) z = 3;
  else return;
  if (z == m_nZoom) return;
  const int last = m_nFirst + m_nVisible - 1;
  m_nZoom = z;
  Layout();
  // The window keeps its last bar, but never runs past the blank slots after the newest bar.
  m_nFirst = std::clamp(last - m_nVisible + 1, 0,
                        std::max(0, static_cast<int>(m_main.size()) + kBlankSlots - m_nVisible));
  BuildWindow();
  SetScrollBar();
  if (m_hWnd) Invalidate(FALSE);
}

// ---- Painting --------------------------------------------------------------------------------

void CDuelChartWnd::OnPaint() {
  CPaintDC paint(this);
  PaintBuffered(paint);
}

void CDuelChartWnd::DrawChart(CDC* dc, const RECT& client) {
  CKChartModeData* settings = GetModeData();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !settings || !scheme) return;
  dc->FillSolidRect(&client, scheme->GetColor(kColBack));
  CStockKey* key = GetStockKey();
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  // Two title lines: each symbol with its newest close and its change from the bar before.
  if (m_rcTitle.bottom > m_rcTitle.top) {
    CFontRef* large = settings->GetLargerFont(0);
    CFontSelector fs(dc, large ? large->GetFont() : nullptr);
    const int lineH = (m_rcTitle.bottom - m_rcTitle.top - 2) / 2;
    auto line = [&](int row, CStockKey* k, const std::vector<GoxHistData>& bars, COLORREF swatch) {
      RECT r = {m_rcTitle.left + 4, m_rcTitle.top + 1 + row * lineH, m_rcTitle.right - 4, m_rcTitle.top + 1 + (row + 1) * lineH};
      RECT sw = {r.left, (r.top + r.bottom) / 2 - 1, r.left + 12, (r.top + r.bottom) / 2 + 2};
      dc->FillSolidRect(&sw, swatch);
      r.left += 16;
      if (!k) {
        dc->SetTextColor(scheme->GetColor(kColText));
        dc->DrawText(CString("--"), &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        return;
      }
      CString id, name;
      k->GetID(id, 0);
      k->GetName(name);
      CString text = settings->GetShowSymbolID() ? id + " " + name : name;
      dc->SetTextColor(scheme->GetColor(kColText));
      dc->DrawText(text, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      r.left += static_cast<int>(dc->GetTextExtent(text).cx) + 12;
      const int dec = k->GetDecimalPt();
      const double scale = std::pow(10.0, dec);
      char buf[96] = "--";
      int change = 0;
      if (!bars.empty()) {
        const int close = bars.back().nClose;
        change = bars.size() > 1 ? close - bars[bars.size() - 2].nClose : 0;
        const double pct = bars.size() > 1 ? change * 100.0 / bars[bars.size() - 2].nClose : 0;
        std::snprintf(buf, sizeof buf, "%.*f  %+.*f  %+.2f%%", dec, close / scale, dec, change / scale, pct);
      }
      dc->SetTextColor(scheme->GetColor(change > 0 ? kColUp : change < 0 ? kColDown : kColFlat));
      dc->DrawText(CString(buf), &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    };
    line(0, key, m_main, kMainLine);
    line(1, m_pCompare, m_cmp, kCompareLine);
  }
  if (DrawUnauthorizedNotice(dc, m_rcPlot) || m_rcPlot.right - m_rcPlot.left < 4 || m_rcPlot.bottom - m_rcPlot.top < 8) {
    dc->SetBkMode(oldMode);
    return;
  }
  dc->FillSolidRect(&m_rcPlot, scheme->GetColor(kColRegion));
  const COLORREF frame = scheme->GetColor(kColFrame);
  dc->Draw3dRect(&m_rcPlot, frame, frame);
  Range mainR, cmpR;
  for (int v : m_mainCloses) mainR.Add(v);
  for (int v : m_cmpCloses) cmpR.Add(v);
  const bool logScale = settings->GetCoordType() == 2;
  const RECT inner = PlotInner();
  auto mapY = [&](const Range& r, double v) {
    double hi = r.hi, lo = r.lo;
    if (logScale && lo > 0) hi = std::log(hi), lo = std::log(lo), v = std::log(v);
    if (hi - lo <= 0) return (inner.top + inner.bottom) / 2;
    return static_cast<int>(inner.bottom - (v - lo) * (inner.bottom - inner.top) / (hi - lo) + 0.5);
  };
  const int visible = std::max(1, static_cast<int>(m_slots.size()));
  const double slotW = static_cast<double>(inner.right - inner.left) / visible;
  auto slotX = [&](size_t i) { return static_cast<int>(inner.left + slotW * (static_cast<double>(i) + 0.5)); };
  CFontRef* small = settings->GetSmallerFont(1);
  CFontSelector fs(dc, small ? small->GetFont() : nullptr);
  const int h = static_cast<int>(dc->GetTextExtent("9").cy);
  // The value scales: five rows each, the main symbol's at the right, the compare's at the left.
  auto scaleLabels = [&](const Range& r, CStockKey* k, const RECT& axis, bool right, COLORREF color) {
    if (r.Empty() || !k) return;
    const double scale = std::pow(10.0, k->GetDecimalPt());
    dc->SetTextColor(color);
    for (int i = 0; i <= 4; ++i) {
      const double v = r.lo + (r.hi - r.lo) * i / 4;
      const int y = mapY(r, v);
      if (right && settings->GetShowGrid())
        DrawDottedLine(dc, m_rcPlot.left, y, m_rcPlot.right, y, 0xAA, scheme->GetColor(kColGrid), scheme->GetColor(kColRegion));
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.*f", k->GetDecimalPt(), v / scale);
      RECT lr = {axis.left + 3, y - h / 2, axis.right - 3, y - h / 2 + h};
      dc->DrawText(CString(buf), &lr, (right ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  };
  scaleLabels(mainR, key, m_rcRight, true, kMainLine);
  scaleLabels(cmpR, m_pCompare, m_rcLeft, false, kCompareLine);
  // The time axis: a label where the month changes (the year on month charts).
  {
    dc->SetTextColor(scheme->GetColor(kColAxisText));
    const bool monthly = m_nFreq == 10 || m_nFreq == 13;
    int prev = 0, right = -1;
    for (size_t i = 0; i < m_mainCloses.size() && i < m_slots.size(); ++i) {
      const int d = m_slots[i].date;
      if (prev != 0 && (monthly ? d / 10000 == prev / 10000 : d / 100 == prev / 100)) continue;
      prev = d;
      char text[24];
      std::snprintf(text, sizeof text, "%d/%02d", d / 10000, d / 100 % 100);
      const int x = slotX(i);
      const int tw = static_cast<int>(dc->GetTextExtent(text).cx);
      if (x <= right || x + tw > m_rcTime.right) continue;
      dc->TextOut(x, m_rcTime.top + 2, text, static_cast<int>(std::strlen(text)));
      if (settings->GetShowGrid())
        DrawDottedLine(dc, x, m_rcPlot.top, x, m_rcPlot.bottom, 0xAA, scheme->GetColor(kColGrid), scheme->GetColor(kColRegion));
      right = x + tw + 8;
    }
  }
  // The two lines; a slot without a bar interrupts a line.
  auto drawLine = [&](const std::vector<int>& closes, const Range& r, COLORREF color, int width) {
    if (r.Empty()) return;
    CPen pen(PS_SOLID, width, color);
    CPen* old = dc->SelectObject(&pen);
    bool down = false;
    for (size_t i = 0; i < closes.size(); ++i) {
      if (closes[i] == INT_MIN) {
        down = false;
        continue;
      }
      const int x = slotX(i), y = mapY(r, closes[i]);
      if (down) dc->LineTo(x, y);
      else {
        dc->MoveTo(x, y);
        dc->LineTo(x + 1, y);
        dc->MoveTo(x, y);
      }
      down = true;
    }
    dc->SelectObject(old);
  };
  // Shapes lie under the lines, every other drawing over them.
  DrawTools(dc, TRUE);
  drawLine(m_cmpCloses, cmpR, kCompareLine, 1);
  drawLine(m_mainCloses, mainR, kMainLine, 2);
  DrawTools(dc, FALSE);
  // The highest and lowest closes of both series in the window, when the settings show them.
  auto highLow = [&](const std::vector<int>& closes, const Range& r, CStockKey* k, COLORREF color) {
    if (!k || r.Empty()) return;
    int hiIdx = -1, loIdx = -1;
    for (size_t i = 0; i < closes.size(); ++i) {
      if (closes[i] == INT_MIN) continue;
      if (hiIdx < 0 || closes[i] > closes[static_cast<size_t>(hiIdx)]) hiIdx = static_cast<int>(i);
      if (loIdx < 0 || closes[i] < closes[static_cast<size_t>(loIdx)]) loIdx = static_cast<int>(i);
    }
    const double scale = std::pow(10.0, k->GetDecimalPt());
    dc->SetTextColor(color);
    for (int idx : {hiIdx, loIdx}) {
      if (idx < 0) continue;
      const int v = closes[static_cast<size_t>(idx)];
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.*f", k->GetDecimalPt(), v / scale);
      const int x = slotX(static_cast<size_t>(idx)), y = mapY(r, v);
      const int tw = static_cast<int>(dc->GetTextExtent(buf).cx);
      const int tx = x + tw + 4 > m_rcPlot.right ? x - tw - 2 : x + 2;
      const int ty = idx == loIdx ? std::min(y + 1, static_cast<int>(m_rcPlot.bottom) - h)
                                  : std::max(y - h - 1, static_cast<int>(m_rcPlot.top));
      dc->TextOut(tx, ty, buf, static_cast<int>(std::strlen(buf)));
    }
  };
  if (settings->GetShowHighLowPrice()) {
    highLow(m_mainCloses, mainR, key, kMainLine);
    highLow(m_cmpCloses, cmpR, m_pCompare, kCompareLine);
  }
  dc->SetBkMode(oldMode);
}

void CDuelChartWnd::OnLButtonDown(UINT flags, CPoint pt) {
  if (!GetModeData() || OnSymbolTitleClick(pt)) return;
  // The pane takes the keys, which it hands to the drawing tool first (Escape, Delete).
  if (GetKChartPane()) GetKChartPane()->SetFocus();
  RouteMouseToTool(WM_LBUTTONDOWN, flags, pt.x, pt.y);
}
