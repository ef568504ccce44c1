// The module charts as surfaces of the drawing tools: which tools a module chart admits (in a
// view that hosts it), the focus going to the chart's pane with the tools, the deal chart's
// tooltip of a minute bucket and its newest bucket for the tools, and the rate charts' texts in
// four decimals of the rate.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/CTool.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/tick/TickPriceGrid.h"
#include "miratholm/tick/child/CTickChartModuleWnd.h"
#include "platform/mfc/afxmsg.h"

namespace {
constexpr UINT kStrTickToolTip = 43756;
constexpr int kRateNoValue = static_cast<int>(0x80000000u);

CString Counted(double v) {
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%.0f", v < 0 ? 0.0 : v);
  return buf;
}
}  // namespace

BOOL TickToolMaskFits(int toolMask, int kind) {
  if ((kind & 0xFF & ~toolMask) != 0) return FALSE;
  const int classes = toolMask & 0x3400;
  // A tool of exactly one chart class needs that class; one of several classes fits each.
  if (classes == 0x400 || classes == 0x1000 || classes == 0x2000) return (kind & classes) != 0;
  return TRUE;
}

CString FormatRateText(long v, int decimals, BOOL signedChange) {
  if (v == kRateNoValue || (!signedChange && v < 0)) return CString("--");
  double div = 1;
  for (int k = 0; k < decimals; ++k) div *= 10;
  char buf[48];
  std::snprintf(buf, sizeof(buf), signedChange && v > 0 ? "+%.4f" : "%.4f", static_cast<double>(v) / div);
  return buf;
}

// ---- The plain module chart ------------------------------------------------------------------

BOOL CTickChartModuleWnd::IsHostViewReady() {
  // The chart's pane sits in a document view that shows.
  for (CWnd* w = GetParent(); w; w = w->GetParent())
    if (auto* view = dynamic_cast<CChildViewWnd*>(w)) return view->m_hWnd && view->IsWindowVisible();
  return FALSE;
}

BOOL CTickChartModuleWnd::CanUseTool(int type) {
  CDrawToolMgr* mgr = GetToolMgr();
  std::shared_ptr<CTool> tool = mgr ? (type < 0 ? mgr->GetCurrentTool() : mgr->FindTool(type)) : nullptr;
  if (!tool || !AcceptsDrawingTools() || !IsHostViewReady()) return FALSE;
  return TickToolMaskFits(tool->GetPaneMask(), GetPaneKindMask());
}

BEGIN_MESSAGE_MAP(CTickChartModuleWnd, CTickChartWnd)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

void CTickChartModuleWnd::OnShowWindow(BOOL show, UINT status) {
  if (CDrawToolMgr* mgr = GetToolMgr()) {
    mgr->SelectTool(0);
    if (CWnd* pane = GetOwnerPane(); pane && pane->m_hWnd) pane->SendMessage(kTickToolsEnableMsg, 0, 1);
  }
  CTickChartWnd::OnShowWindow(show, status);
}

void CTickChartModuleWnd::OnToolsEnabled(BOOL enable) {
  // The keys of the tools reach the chart through its pane.
  if (enable)
    if (CWnd* pane = GetOwnerPane(); pane && pane->m_hWnd) pane->SetFocus();
  CTickChartWnd::OnToolsEnabled(enable);
}

// ---- The deal chart --------------------------------------------------------------------------

BOOL CTickChartChequeRateModuleWnd::FormatToolTipText(int area, const CToolChartPos& pos, CString* out) {
  CStockKey* key = GetStockKey();
  if (!out || (area != 0 && area != 1) || !key) return FALSE;
  const int i = pos.nTime;
  if (i < 0 || i >= m_buckets.Count()) return FALSE;
  const size_t b = static_cast<size_t>(i);
  const int dp = static_cast<int>(key->GetDecimalPt());
  CString name, time;
  key->GetName(name);
  const unsigned t = m_buckets.time[b];
  char buf[16];
  if (t < 1) time = "--";
  else if (IsTickAxis()) std::snprintf(buf, sizeof(buf), "%02u:%02u:%02u", t / 3600 % 24, t / 60 % 60, t % 60), time = buf;
  else std::snprintf(buf, sizeof(buf), "%02u:%02u", t / 3600 % 24, t / 60 % 60), time = buf;
  const long rate = static_cast<long>(m_buckets.rate[b]);
  const CString rateText = rate > 0 ? FormatRateText(rate, dp, FALSE) : CString();
  auto day = [&](int v) { return v < 1 ? CString("--") : FormatRateText(v, dp, FALSE); };
  CString format;
  format.LoadString(kStrTickToolTip);
  *out = FillUrlPlaceholders(format, {name, time, rateText, Counted(m_buckets.volume[b]), day(m_buckets.firstRate),
                                      day(m_buckets.highRate), day(m_buckets.lowRate), CString(),
                                      Counted(m_buckets.total[b])});
  return TRUE;
}

BOOL CTickChartChequeRateModuleWnd::AnchorLastBar(BOOL bind) {
  const int date = GetToolDate();
  if (!GetStockKey() || date == 0) return FALSE;
  // The newest bucket, whatever its rate.
  const int last = m_buckets.Count() - 1;
  if (bind) BindCurrentTool();
  NotifyToolLastValue(0, last >= 0 ? m_buckets.rate[static_cast<size_t>(last)] : 0.0, date, last);
  RefreshToolAfterData(bind);
  SetFollowLastBar(TRUE);
  return TRUE;
}

void CTickChartChequeRateModuleWnd::OnToolsEnabled(BOOL enable) {
  CTickChartWnd::OnToolsEnabled(enable);
  // With the tools on or off the keys go on to the pane.
  if (CWnd* pane = GetOwnerPane(); pane && pane->m_hWnd) pane->SetFocus();
}

// ---- The rate charts ---------------------------------------------------------------------------

BOOL CTickChartChequeSymbolRateModuleWnd::FormatToolTipText(int area, const CToolChartPos& pos, CString* out) {
  CStockKey* key = GetStockKey();
  if (!out || (area != 0 && area != 1) || !key) return FALSE;
  const int i = pos.nTime, series = 1;
  if (i < 0 || i >= GetTickCurrentIndex(key, series)) return FALSE;
  const int dp = static_cast<int>(key->GetDecimalPt());
  CString name, time, volume, total;
  key->GetName(name);
  GetTickFieldString(key, series, i, SF_TIME, time, 1);
  auto counted = [](long v) { return v != kRateNoValue && v > 0 ? static_cast<double>(v) : 0.0; };
  FormatStockFieldValue(key, &volume, counted(GetTickField(key, series, i, SF_VOLUME)), SF_VOLUME, nullptr, 0);
  FormatStockFieldValue(key, &total, counted(GetTickField(key, series, i, SF_TOTALVOL)), SF_TOTALVOL, nullptr, 0);
  auto quote = [&](int field) { return FormatRateText(GetQuoteField(key, field), dp, FALSE); };
  CString format;
  format.LoadString(kStrTickToolTip);
  *out = FillUrlPlaceholders(format, {name, time, FormatRateText(GetTickField(key, series, i, SF_PRICE), dp, FALSE), volume,
                                      quote(SF_OPEN), quote(SF_HIGH), quote(SF_LOW), quote(SF_REFERENCE), total});
  return TRUE;
}

std::vector<int> ChequeRateEvenGrid(int low, int high, int step, int top, int bottom, int lineHeight) {
  std::vector<int> out;
  if (high <= low || step <= 0 || bottom - top < 2) return out;
  const int64_t span = static_cast<int64_t>(high) - low;
  // As many equal steps of whole price steps as the labels' lines allow, at most eight lines.
  const int n = std::max((bottom - lineHeight / 2 - top - 1) / (lineHeight + 1), 1);
  const int64_t count = span / step;
  int64_t s = (count + n - 1) / n * step;
  if (s <= 0) return out;
  int64_t lines = span / s;
  if (lines <= 0) return out;
  constexpr int64_t kMaxLines = 7;
  while (lines > kMaxLines) {
    s = lines / kMaxLines < 3 ? step * (s / step + 1) : s * (lines / kMaxLines);
    lines = span / s - 1;
  }
  auto y = [&](int64_t v) { return TickValueToY(v, low, high, top, bottom); };
  const int yTop = y(high);
  int last = 3000;
  for (int64_t j = 0; j <= lines + 1 && out.size() < 9; ++j) {
    const int64_t b = low + j * s;
    const int at = y(b);
    // A label that would run into the one below it or into the top one is left out.
    if (b < high && lineHeight + 1 < last - at && lineHeight + 1 < at - yTop) {
      out.push_back(static_cast<int>(b));
      last = at;
    }
  }
  out.push_back(high);
  return out;
}

BOOL CTickChartChequeSymbolRateModuleWnd::FillPriceGrid(CDC* dc, const RECT& plot, int e, int labels[10]) {
  CStockKey* key = GetStockKey();
  const int type = key ? key->GetSymbolType() : 0;
  const int high = GetPriceTop(), low = GetPriceBottom();
  if (!key || high <= low) return FALSE;
  // A reference outside the range spreads an ordinary symbol's grid evenly and leaves an
  // index-like one bare; inside it, a many-decimal symbol's axis is bare. The other cases keep
  // the chart's own schemes.
  const BOOL outside = TickPricePosition(GetReferencePrice(key), high, low, type, key->GetDecimalPt()) == 3;
  const int scaleClass = TickPriceScaleClass(type);
  if ((outside && scaleClass == 1) || (!outside && scaleClass == 2)) {
    std::fill(labels, labels + 10, kTickNoValue);
    if (outside) CalcPriceGridNone(dc, key, 0);
    else CalcPriceGridNone2(dc, key, 0);
    return TRUE;
  }
  if (!outside || scaleClass != 0) return FALSE;
  const std::vector<int> grid = ChequeRateEvenGrid(low, high, std::max(key->FindSpread(high), 1), plot.top, plot.bottom, e);
  if (grid.empty()) return FALSE;
  std::fill(labels, labels + 10, kTickNoValue);
  std::copy(grid.begin(), grid.end(), labels);
  return TRUE;
}

CString CTickChartChequeSymbolRateModuleWnd::FormatPriceLabel(CStockKey* key, int v) {
  if (!key || v == kRateNoValue || v < 0) return CString("--");
  double div = 1;
  for (int k = 0; k < static_cast<int>(key->GetDecimalPt()); ++k) div *= 10;
  char buf[48];
  std::snprintf(buf, sizeof(buf), "%.3f", static_cast<double>(v) / div);
  return buf;
}
