// The Hong Kong intraday chart as a drawing-tool surface: its areas and their deal extents, the
// conversion of points to anchors and back, the tools it admits, the data inspector's lines of
// the deal under a point and the two value tips beside the axes.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CFrequencyUtility.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/ToolObject.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/TickToolSurface.h"
#include "miratholm/tick/hk/CTickChartHKModuleWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CWinApp.h"

namespace {

// These are string resource ids for the row labels, the text shown for a missing value and the
// deal summary. Label loads them at the point of use.
constexpr UINT kStrName = 39016, kStrTime = 39122, kStrPrice = 39001, kStrChange = 40001, kStrRatio = 40002;
constexpr UINT kStrVolume = 39005, kStrTotal = 39006, kStrMinute = 39125, kStrMinuteVolume = 39126;
constexpr UINT kStrValue = 39018, kStrMissing = 39119, kStrTickSummary = 43756;
// Colour scheme indices for a value level with, above or below its reference; DrawPriceGrid picks
// the same three for the price labels.
constexpr int kFlat = 27, kUp = 28, kDown = 29;
constexpr int kHKTickFreq = 1;

// Zero counts as a value here and only the kHKNoValue marker is missing, so callers to whom zero
// means nothing test for it themselves.
bool Has(long v) { return v != kHKNoValue; }

CString Label(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// Turns seconds into a clock text on a 24-hour face: 34265 gives 09:31:05, or 09:31:00 with
// wholeMinute, and 90000 wraps past midnight to 01:00:00. A deal time of 0 reads as dashes, while
// a whole minute may start at 0 and reads 00:00:00; the -1 that GetInspectorText passes for an
// absent minute gives dashes too.
CString Clock(long t, bool wholeMinute) {
  if (!Has(t) || t < (wholeMinute ? 0 : 1)) return CString("--:--:--");
  const long d = t % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", d / 3600, d / 60 % 60, wholeMinute ? 0L : d % 60);
  return CString(buf);
}

// The reference comes first: VsRef(100, 105) is kUp. A missing or zero reference, or a missing
// value, stays flat instead of colouring a comparison that has no basis.
int VsRef(long ref, long v) {
  if (!Has(ref) || ref == 0 || !Has(v)) return kFlat;
  return v > ref ? kUp : v < ref ? kDown : kFlat;
}

int BySign(long v) {
  if (!Has(v) || v == 0) return kFlat;
  return v > 0 ? kUp : kDown;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
bool Inside(const RECT& r, const POINT& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

// Gate for the tool methods that need a visible, laid out chart. AttachAll precedes GetAreas here
// and in the other geometry methods, the order in which OnDraw also attaches before it calculates
// its areas.
BOOL CTickChartHKModuleWnd::IsViewToolReady() {
  // The tools work in the main frame's current view only.
  IPaintHost* host = GetPaintHost();
  if (!host || !host->HasCurrentHostedView(this)) return FALSE;
  if (!m_hWnd || !IsWindowVisible() || !GetStockKey()) return FALSE;
  AttachAll();
  RECT a[CHKChartLayout::kAreaCount];
  return GetAreas(nullptr, a);
}

int CTickChartHKModuleWnd::GetTradingDate() {
  CStockKey* key = GetStockKey();
  if (!key) return 0;
  // The quote gives its date as a time; the anchors carry its local day.
  return TickTradingDate(key->GetField(3));
}

// The area number is only checked for range, and each accepted one from -1 to 2 yields the whole
// plot. Callers that need the price or volume rows use GetAreaInfo.
BOOL CTickChartHKModuleWnd::GetAreaRect(RECT* out, int area) {
  if (area < -1 || area > 2 || !out || !GetStockKey()) return FALSE;
  AttachAll();
  RECT a[CHKChartLayout::kAreaCount];
  if (!GetAreas(nullptr, a) || Empty(a[CHKChartLayout::kPlot])) return FALSE;
  *out = a[CHKChartLayout::kPlot];
  return TRUE;
}

// Writes a name even for an area it refuses, so the return value decides whether the name counts.
// FindAreaByName is the inverse: "2" is the volume area, and any other name falls back to the
// price area.
BOOL CTickChartHKModuleWnd::GetAreaName(int area, CString* out) {
  if (!out) return FALSE;
  *out = area == 1 ? "2" : "1";
  return area == 0 || area == 1;
}

int CTickChartHKModuleWnd::FindAreaByName(const CString& name, BOOL) { return name == "2" ? 1 : 0; }

// Gives the columns between the first and last valid deal of an area, with the indices of those
// two deals. Area 0 is the price plot, 1 the volume plot and 2 the whole plot, which has no deals
// of its own and reports -1 for both indices.
BOOL CTickChartHKModuleWnd::GetDataExtent(int area, RECT* out, int* first, int* last) {
  CStockKey* key = GetStockKey();
  if (area < 0 || area > 2 || !key) return FALSE;
  AttachAll();
  RECT a[CHKChartLayout::kAreaCount];
  if (!GetAreas(nullptr, a)) return FALSE;
  const RECT& plot = a[CHKChartLayout::kPlot];
  const RECT rect = area == 0 ? a[CHKChartLayout::kPricePlot] : area == 1 ? a[CHKChartLayout::kVolumePlot] : plot;
  if (first) *first = -1;
  if (last) *last = -1;
  if (area == 2) {
    *out = rect;
    return TRUE;
  }
  const int n = key->GetTickCurrentIndex(1);
  int lo = -1, hi = -1;
  for (int i = 0; i < n; ++i)
    if (CHKTimeMap::IsValidTick(key, i)) {
      // lo keeps the first valid index and hi is overwritten up to the last, so invalid deals at
      // either end don't widen the extent.
      if (lo < 0) lo = i;
      hi = i;
    }
  *out = rect;
  // Without a valid deal the call still succeeds but with zero width, which PointToAnchor detects
  // through Empty.
  if (lo < 0) {
    out->right = out->left;
    return TRUE;
  }
  auto column = [&](int i) {
    long t = key->GetTickField(1, i, 47);
    // A volume bar belongs to its minute, not to a single deal, so a deal at 10:31:45 (37905) is
    // placed at 10:31:00 (37860). AnchorToPoint rounds the same way, and the two must agree or
    // HasBarAt would reject anchors at the edges.
    if (area == 1) t -= t % 60;
    return m_map.TimeToX(plot, static_cast<int>(t));
  };
  out->left = std::max<LONG>(rect.left, column(lo));
  // The right edge is exclusive, hence the added pixel: a single valid deal still has an extent
  // one column wide.
  out->right = std::min<LONG>(rect.right, column(hi) + 1);
  if (first) *first = lo;
  if (last) *last = hi;
  return TRUE;
}

// A null out merely asks whether the area can be laid out. For the price and volume areas anScale
// carries the extent's left and right and the first and last deal index; for area 2 it keeps what
// CToolAreaInfo sets.
BOOL CTickChartHKModuleWnd::GetAreaInfo(int area, CToolAreaInfo* out) {
  if (area < 0 || area > 2 || !GetStockKey()) return FALSE;
  AttachAll();
  RECT a[CHKChartLayout::kAreaCount];
  if (!GetAreas(nullptr, a)) return FALSE;
  if (out) {
    *out = CToolAreaInfo();
    out->rect = area == 0 ? a[CHKChartLayout::kPricePlot] : area == 1 ? a[CHKChartLayout::kVolumePlot] : a[CHKChartLayout::kPlot];
    RECT extent;
    int first = -1, last = -1;
    if (area < 2 && GetDataExtent(area, &extent, &first, &last)) {
      out->anScale[0] = extent.left;
      out->anScale[1] = extent.right;
      out->anScale[2] = first;
      out->anScale[3] = last;
    }
  }
  return TRUE;
}

// Returns -1 for no area, which includes a point inside the plot but in neither the price nor the
// volume rows. With outside set, a point off the plot is still given to an area by its height.
int CTickChartHKModuleWnd::HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL outside) {
  if (!pt || !GetStockKey()) return -1;
  AttachAll();
  RECT a[CHKChartLayout::kAreaCount];
  if (!GetAreas(nullptr, a)) return -1;
  const RECT& plot = a[CHKChartLayout::kPlot];
  const RECT& price = a[CHKChartLayout::kPricePlot];
  const RECT& volume = a[CHKChartLayout::kVolumePlot];
  int area = -1;
  if (Inside(plot, *pt)) {
    if (Inside(price, *pt)) area = 0;
    else if (Inside(volume, *pt)) area = 1;
  } else if (outside) {
    // Below the plot the area that reaches the plot's bottom wins, volume before price, and none
    // if neither does. Beside the plot, heights outside the price rows go to volume. Points above
    // the plot go to price.
    if (pt->y >= plot.bottom) area = !Empty(volume) && volume.bottom == plot.bottom ? 1 : price.bottom == plot.bottom ? 0 : -1;
    else if (pt->y >= plot.top && (pt->y < price.top || pt->y >= price.bottom)) area = 1;
    else area = 0;
  }
  if (area >= 0 && out) GetAreaInfo(area, out);
  return area;
}

// Snaps a point to a deal horizontally and reads its height as the value. The anchor's dValue is a
// price in area 0 but a client pixel row in area 1, and the methods that take anchors rely on that
// difference.
BOOL CTickChartHKModuleWnd::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  CStockKey* key = GetStockKey();
  if (area < 0 || area > 2 || !pt || !out || !key) return FALSE;
  RECT extent;
  int first = -1, last = -1;
  CToolAreaInfo info;
  if (!GetAreaInfo(area, &info) || !GetDataExtent(area, &extent, &first, &last) || Empty(info.rect) || Empty(extent))
    return FALSE;
  out->nDate = GetTradingDate();
  // The whole-chart area gets its date filled in and nothing else.
  if (area == 2) return FALSE;
  RECT a[CHKChartLayout::kAreaCount];
  GetAreas(nullptr, a);
  const RECT& plot = a[CHKChartLayout::kPlot];
  int t = -1;
  // Left of the first deal's column the first deal is taken, and right of the last one, or when no
  // deal is found near the column, the last.
  if (pt->x < extent.left) t = first;
  else if (pt->x >= extent.right) t = last;
  else if (!m_map.FindTickNearX(key, plot, pt->x, &t)) t = last;
  out->nBar = out->nTime = t;
  if (area == 0) {
    RECT upper, lower;
    int high, low, ref;
    BOOL single;
    if (!m_price.GetMapping(info.rect, &upper, &lower, &high, &low, &ref, &single)) return FALSE;
    out->dValue = YToPrice(pt->y, upper, lower, ref, high, low, single);
  } else {
    out->dValue = std::clamp<double>(pt->y, info.rect.top, info.rect.bottom - 1);
  }
  for (int& v : out->anBarValue) v = static_cast<int>(out->dValue);
  // The anchor is already complete when this fails for a point above or below the area's rows.
  // FindInspectorAnchor uses it anyway, while ShowInspectorTips hides the tips.
  return t >= 0 && pt->y >= info.rect.top && pt->y < info.rect.bottom;
}

// Reverse of PointToAnchor, with nBar choosing the column and dValue the height. It can fail with
// out partly set, so callers that ignore the result must start from an initialised point.
BOOL CTickChartHKModuleWnd::AnchorToPoint(int area, const CToolChartPos& pos, POINT* out) {
  CStockKey* key = GetStockKey();
  if ((area != 0 && area != 1) || !out || !key) return FALSE;
  CToolAreaInfo info;
  if (!GetAreaInfo(area, &info)) return FALSE;
  const int n = key->GetTickCurrentIndex(1);
  if (pos.nBar < 0 || pos.nBar >= n) return FALSE;
  RECT a[CHKChartLayout::kAreaCount];
  GetAreas(nullptr, a);
  long t = key->GetTickField(1, pos.nBar, 47);
  if (area == 1) t -= t % 60;
  out->x = m_map.TimeToX(a[CHKChartLayout::kPlot], static_cast<int>(t));
  if (area == 1) {
    // In the volume area dValue is already a row, so it is only kept within the area as it may
    // have shrunk since the anchor was made.
    out->y = std::clamp<int>(static_cast<int>(pos.dValue), info.rect.top, info.rect.bottom - 1);
    return TRUE;
  }
  RECT upper, lower;
  int high, low, ref;
  BOOL single;
  if (!m_price.GetMapping(info.rect, &upper, &lower, &high, &low, &ref, &single)) return FALSE;
  // A price off the scale has a column but no height: x stays valid and y becomes the area's
  // bottom, which is where ShowValueTips then places its value tip.
  if (pos.dValue < low || pos.dValue > high) {
    out->y = info.rect.bottom;
    return FALSE;
  }
  // The small addition keeps a price that came out just under a whole number from being cut down
  // by the cast: 12349.99995 becomes 12350, not 12349.
  out->y = PriceToY(static_cast<int>(pos.dValue + 0.0001), upper, lower, ref, high, low, single);
  return TRUE;
}

BOOL CTickChartHKModuleWnd::CanUseTool(int type) {
  // The current tool is the one working here; a tool asked for by type is the main frame's.
  CDrawToolMgr* mgr = type < 0 ? GetToolMgr() : CDrawToolMgr::FromWindow(AfxGetMainWnd());
  std::shared_ptr<CTool> tool = mgr ? (type < 0 ? mgr->GetCurrentTool() : mgr->FindTool(type)) : nullptr;
  if (!tool || !IsViewToolReady()) return FALSE;
  const int m = tool->GetPaneMask(), c = m & 0x3400;
  // Each low bit of the pane's kind must be in the tool's mask. A pane of 0x05 accepts a tool of
  // 0x07, but a tool of 0x04 leaves 0x01 uncovered and is refused.
  if ((GetPaneKindMask() & 0xFF & ~m) != 0) return FALSE;
  // Of the three bits kept in c, 0x400 alone or 0x2000 alone refuses the tool; none of them, both
  // together, or any set with 0x1000 passes.
  return c != 0x400 && c != 0x2000;
}

// Builds the rows in display order: nine for the symbol, one for the value under the pointer in
// areas 0 and 1, then three for each compare symbol if the benchmark setting is on. Values a deal
// lacks still get their row with a filler text, so the rows don't shift while the pointer moves.
int CTickChartHKModuleWnd::GetInspectorText(int area, const CToolChartPos* pos, std::vector<CToolInspectLine>* out) {
  if (!out) return 0;
  out->clear();
  CStockKey* key = GetStockKey();
  CColorScheme* scheme = GetColorScheme();
  RECT a[CHKChartLayout::kAreaCount];
  if (area < 0 || area > 2 || !pos || !key || !scheme || !IsViewToolReady() || !GetAreas(nullptr, a)) return 0;
  CTickModeData* md = GetTickModeData();
  const RECT& plot = a[CHKChartLayout::kPlot];
  const int n = key->GetTickCurrentIndex(1);
  auto inTicks = [&](int i) { return i >= 0 && i < n; };
  // The chart as a whole has no deal of its own: it asks for the deal at midnight, which there
  // normally is not.
  int t = -1;
  if (area < 2) t = inTicks(pos->nTime) ? pos->nTime : -1;
  else m_map.FindTickAtTime(key, plot, m_map.TimeToX(plot, 0), 0, &t);
  // Compare symbols have their own deal indices, so they are matched by the time of the inspected
  // deal and not by its index.
  const long compareTime = area < 2 && inTicks(pos->nBar) ? key->GetTickField(1, pos->nBar, 47) : 0;
  auto add = [&](UINT label, const CString& value, int colour) {
    out->push_back(CToolInspectLine{Label(label), value, scheme->GetColor(colour)});
  };
  // Two fillers are in use: the loaded text for an absent price or volume, and dashes for an
  // absent change or ratio.
  const CString missing = Label(kStrMissing), dashes("--");
  const long ref = key->GetField(6);
  CString text, name, unit;
  key->GetName(name);
  GetVolumeUnitText(key, unit);
  auto volumeText = [&](long v, int field) {
    CString s;
    // Negative volumes are shown as zero; the missing marker has to be sorted out by the caller
    // first, because it would be formatted like a number.
    FormatStockFieldValue(key, &s, static_cast<double>(std::max(v, 0L)), field, nullptr, 0);
    return s + unit;
  };
  add(kStrName, name, kFlat);
  const long time = t >= 0 ? key->GetTickField(1, t, 47) : kHKNoValue;
  add(kStrTime, Clock(time, false), kFlat);
  const long price = t >= 0 ? key->GetTickField(1, t, 48) : kHKNoValue;
  text = missing;
  if (t >= 0 && Has(price)) key->GetTickFieldString(1, t, 48, text, 1);
  add(kStrPrice, text, VsRef(ref, price));
  const long change = t >= 0 ? key->GetTickField(1, t, 78) : kHKNoValue;
  text = dashes;
  if (t >= 0 && Has(change)) key->GetTickFieldString(1, t, 78, text, 1);
  add(kStrChange, text, BySign(change));
  text = dashes;
  if (t >= 0 && Has(key->GetTickField(1, t, 79))) key->GetTickFieldString(1, t, 79, text, 1);
  // The ratio takes its colour from the sign of the change, so the two rows always match.
  add(kStrRatio, text, BySign(change));
  int side = kFlat;
  if (t >= 0) {
    const int type = key->GetSymbolType();
    // For these symbol types the volume is coloured by comparing the deal's price with the one
    // before it, so the very first deal stays flat. The other types carry a mark on the deal
    // itself, and a mark other than the two tested is flat.
    if (type == 2 || type == 3 || type == 4 || type == 11) {
      side = t > 0 ? VsRef(key->GetTickField(1, t - 1, 48), price) : kFlat;
    } else {
      const long mark = key->GetTickField(1, t, 53);
      side = mark == 49 ? kDown : mark == 50 ? kUp : kFlat;
    }
  }
  const long volume = t >= 0 ? key->GetTickField(1, t, 51) : kHKNoValue;
  add(kStrVolume, Has(volume) ? volumeText(volume, 51) : missing, side);
  const long total = t >= 0 ? key->GetTickField(1, t, 52) : kHKNoValue;
  add(kStrTotal, Has(total) ? volumeText(total, 52) : missing, kFlat);
  // The start of the deal's minute is the key to the per-minute volumes: 34265 becomes 34260. With
  // no deal time it is -1, which skips the lookup below.
  const long minute = Has(time) && time >= 0 ? time - time % 60 : -1;
  add(kStrMinute, Clock(minute, true), kFlat);
  int bucket = -1;
  text = missing;
  if (minute >= 0 && m_shownVolume.FindMinute(static_cast<int>(minute), &bucket)) {
    const long v = static_cast<long>(m_shownVolume.m_volumes[bucket]);
    text = v == kHKNoValue ? dashes : volumeText(v, 51);
  }
  add(kStrMinuteVolume, text, kFlat);
  if (area == 0) {
    const int v = static_cast<int>(pos->dValue);
    text.Empty();
    if (m_price.IsPercentLabels()) key->GetPriceChangeRatioString(key->CalcPriceRatio(v, static_cast<int>(ref)), text);
    else key->GetPriceString(v, text, 1);
    add(kStrValue, text, VsRef(ref, v));
  } else if (area == 1) {
    // The volume anchor holds a pixel row, so it has to go through the volume scale before it can
    // be shown as an amount.
    const double v = YToVolume(static_cast<int>(pos->dValue), a[CHKChartLayout::kVolumePlot], m_volume.m_max);
    text.Empty();
    FormatStockFieldValue(key, &text, v, 51, nullptr, 0);
    add(kStrValue, text, kFlat);
  }
  if (md && md->GetShowBenchmark())
    for (size_t i = 0; i < m_compare.size(); ++i) {
      CStockKey* c = m_compare[i];
      CString cname;
      c->GetName(cname);
      // Same colours as DrawLines gives the compare lines: 79 to 87 for the first nine, then 88
      // for all that follow, so a name matches its line.
      add(kStrName, cname, i < 9 ? 79 + static_cast<int>(i) : 88);
      int k = -1;
      m_map.FindTickAtTime(c, plot, m_map.TimeToX(plot, static_cast<int>(compareTime)), static_cast<int>(compareTime), &k);
      const long cp = k >= 0 ? c->GetTickField(1, k, 48) : kHKNoValue;
      text = missing;
      if (k >= 0 && Has(cp)) c->GetTickFieldString(1, k, 48, text, 1);
      add(kStrPrice, text, VsRef(c->GetField(6), cp));
      const long cchange = k >= 0 ? c->GetTickField(1, k, 78) : kHKNoValue;
      text = dashes;
      if (k >= 0 && Has(c->GetTickField(1, k, 79))) c->GetTickFieldString(1, k, 79, text, 1);
      add(kStrRatio, text, BySign(cchange));
    }
  return static_cast<int>(out->size());
}

// Always succeeds. PointToAnchor's result is dropped, so GetInspectorText checks the deal index
// again before reading it.
BOOL CTickChartHKModuleWnd::FindInspectorAnchor(POINT pt, int* area, CToolChartPos* anchor) {
  // Off the plot the chart as a whole is inspected.
  const int hit = HitTestArea(&pt, nullptr, FALSE);
  *area = hit < 0 ? 2 : hit;
  *anchor = CToolChartPos();
  if (*area < 2) PointToAnchor(*area, &pt, anchor);
  return TRUE;
}

int CTickChartHKModuleWnd::GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) {
  rows->clear();
  int area = 2;
  CToolChartPos anchor;
  if (!GetStockKey() || !IsViewToolReady() || !FindInspectorAnchor(pt, &area, &anchor)) return 0;
  std::vector<CToolInspectLine> lines;
  GetInspectorText(area, &anchor, &lines);
  for (const CToolInspectLine& l : lines) rows->push_back(CTickInspectRow{l.label, l.value, l.color});
  return static_cast<int>(rows->size());
}

// Leaves out untouched when the anchor names no existing deal, so the caller's earlier text stays.
void CTickChartHKModuleWnd::FormatStatusText(int area, const CToolChartPos* pos, CString* out) {
  CStockKey* key = GetStockKey();
  if (!out || !pos || (area != 0 && area != 1) || !key) return;
  const int t = pos->nTime;
  if (t < 0 || t >= key->GetTickCurrentIndex(1)) return;
  CString name, time, price, volume, open, high, low, ref, total;
  key->GetName(name);
  key->GetTickFieldString(1, t, 47, time, 1);
  key->GetTickFieldString(1, t, 48, price, 1);
  // Missing, zero and negative amounts are all formatted as 0.
  auto counted = [](long v) { return Has(v) && v > 0 ? static_cast<double>(v) : 0.0; };
  FormatStockFieldValue(key, &volume, counted(key->GetTickField(1, t, 51)), 51, nullptr, 0);
  key->GetFieldString(7, open, 1);
  key->GetFieldString(8, high, 1);
  key->GetFieldString(9, low, 1);
  key->GetFieldString(6, ref, 1);
  FormatStockFieldValue(key, &total, counted(key->GetTickField(1, t, 52)), 52, nullptr, 0);
  *out = FillUrlPlaceholders(Label(kStrTickSummary), {name, time, price, volume, open, high, low, ref, total});
}

void CTickChartHKModuleWnd::HideValueTips() {
  // Windows already hidden are skipped, and SWP_NOACTIVATE keeps the tool's window active while
  // the tips go.
  for (auto& tip : m_tips)
    if (tip && tip->GetSafeHwnd() && tip->IsWindowVisible())
      tip->SetWindowPos(nullptr, 0, 0, 0, 0,
                        SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

// Puts the deal's time in the first tip, under the plot, and the value in the second, left of the
// plot. Any condition that rules out a position hides both tips; FALSE is also returned if one of
// the windows does not exist.
BOOL CTickChartHKModuleWnd::ShowValueTips(int area, const CToolChartPos& pos, BOOL show, BOOL asPrice) {
  CStockKey* key = GetStockKey();
  CFontRef* font = m_text.GetFont();
  RECT a[CHKChartLayout::kAreaCount];
  if (!show || (area != 0 && area != 1) || !key || !font || !IsViewToolReady() || !GetAreas(nullptr, a)) {
    HideValueTips();
    return FALSE;
  }
  POINT at{};
  // The result is ignored on purpose of placement: an off-scale price still gives the column, and
  // at starts as zero for the case where nothing is written.
  AnchorToPoint(area, pos, &at);
  CString texts[2];
  const int n = key->GetTickCurrentIndex(1);
  if (pos.nTime >= 0 && pos.nTime < n) texts[0] = Clock(key->GetTickField(1, pos.nTime, 47), false);
  if (area == 0) {
    const int v = static_cast<int>(pos.dValue);
    const int ref = m_price.GetReferencePrice(key);
    if (asPrice) key->GetPriceString(v, texts[1], 1);
    else if (m_price.IsPercentLabels()) key->GetPriceChangeRatioString(key->CalcPriceRatio(v, ref), texts[1]);
    else if (m_price.IsIndexFormatted()) m_price.FormatIndexPrice(v, texts[1], TRUE);
    else m_price.FormatToolPrice(v, texts[1]);
  } else {
    // Reads the row from at and not from dValue, because AnchorToPoint has already limited it to
    // the volume rows.
    FormatStockFieldValue(key, &texts[1], YToVolume(at.y, a[CHKChartLayout::kVolumePlot], m_volume.m_max), 51, nullptr,
                          0);
  }
  const POINT place[2] = {POINT{at.x, a[CHKChartLayout::kTimeRow].top}, POINT{a[CHKChartLayout::kPlot].left - 3, at.y}};
  bool moved = false;
  for (int i = 0; i < 2; ++i) {
    auto& tip = m_tips[i];
    if (!tip || !tip->GetSafeHwnd()) return FALSE;
    CString old;
    // The old text must be read before the new one is set, or the comparison below would never see
    // a change.
    tip->GetWindowText(old);
    tip->SetWindowText(texts[i]);
    RECT size;
    tip->MeasureText(font->GetFont(), &size);
    // The time tip is centred on its column: at x 400 and 60 wide it starts at 370. The value tip
    // ends three pixels left of the plot and is centred on its row.
    const POINT p = i == 0 ? POINT{place[0].x - size.right / 2, place[0].y}
                           : POINT{place[1].x - size.right, place[1].y - size.bottom / 2};
    RECT now;
    tip->GetWindowRect(&now);
    ScreenToClient(&now);
    // A tip that already shows this text at this place is left alone, which saves repainting the
    // chart beneath it on each small mouse move.
    if (old == texts[i] && tip->IsWindowVisible() && now.left == p.x && now.top == p.y) continue;
    tip->SetWindowPos(nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
    tip->ShowTextWithFont(font->GetFont());
    moved = true;
  }
  if (moved) UpdateWindow();
  return TRUE;
}

void CTickChartHKModuleWnd::ShowAxisLabels(int area, const CToolChartPos* pos, BOOL show) {
  // A second owner of the tips would move them back and forth with the tool's, and each move
  // repaints the chart beneath.
  if (show && IsInspectorHere()) return;
  ShowValueTips(area, pos ? *pos : CToolChartPos(), show && pos, FALSE);
}

void CTickChartHKModuleWnd::ShowValueLabel(double value, int area, CToolChartPos pos, COLORREF, BOOL show) {
  // The inspector's value reads as the price labels do; a tool being dragged reads the price it
  // stands on as the symbol writes its prices.
  pos.dValue = value;
  ShowValueTips(area, pos, show, !IsInspectorHere());
}

// Being selected is not enough: the inspector must also be bound to this chart, otherwise another
// window's inspector would block the axis labels here.
BOOL CTickChartHKModuleWnd::IsInspectorHere() {
  CDrawToolMgr* mgr = GetToolMgr();
  return mgr && mgr->IsInspectorSelected() && mgr->IsCurrentToolBoundTo(this);
}

BOOL CTickChartHKModuleWnd::ShowInspectorTips(POINT pt, BOOL show) {
  int area = 2;
  CToolChartPos anchor;
  // The order of the tests matters, since FindInspectorAnchor sets the area checked next.
  // PointToAnchor is called a second time because the first call's failure was not passed on.
  if (!show || !GetStockKey() || !IsViewToolReady() || !FindInspectorAnchor(pt, &area, &anchor) || area > 1 ||
      !PointToAnchor(area, &pt, &anchor)) {
    HideValueTips();
    return FALSE;
  }
  return ShowValueTips(area, anchor, TRUE, FALSE);
}

void CTickChartHKModuleWnd::OnMouseMove(UINT flags, CPoint pt) {
  // The inspector moves the tips while it works; any other tool leaves them hidden.
  CDrawToolMgr* mgr = GetToolMgr();
  if (!mgr || !mgr->IsInspectorSelected()) ShowInspectorTips(POINT{0, 0}, FALSE);
  // Only the pane's chart for the tools takes the mouse to them.
  auto* host = dynamic_cast<CTickPaneWnd*>(GetOwnerWnd());
  if (!host || host->GetChartWnd() == this) CTickChildWnd::OnMouseMove(flags, pt);
}

// An anchor on an existing deal overwrites out, and TRUE then says nothing about whether its price
// is on the scale. Otherwise, with clamp set, out is also input: its x is pulled into the deal
// extent and y is left as it was.
BOOL CTickChartHKModuleWnd::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) {
  CStockKey* key = GetStockKey();
  if (area < 0 || area > 2 || !out || !pos || !key) return FALSE;
  const int n = key->GetTickCurrentIndex(1);
  if (area < 2 && pos->nBar >= 0 && pos->nBar < n) {
    AnchorToPoint(area, *pos, out);
    return TRUE;
  }
  if (!clamp) return FALSE;
  RECT extent, plot;
  int first = -1, last = -1;
  if (!GetDataExtent(area, &extent, &first, &last) || !GetAreaRect(&plot, -1)) return FALSE;
  // Tested before the clamp, since afterwards the original x is lost.
  const bool inside = out->x >= plot.left && out->x < plot.right;
  // The extent's right edge is exclusive, so the last usable column is one less. The inner max
  // keeps the upper limit from falling below the lower one for an empty extent, which std::clamp
  // does not allow.
  out->x = std::clamp<LONG>(out->x, extent.left, std::max(extent.left, extent.right - 1));
  return inside;
}

// Rebuilds an anchor from its stored date, deal index and value. TRUE means the request could be
// handled; inRange tells whether the exact deal was found, and stays FALSE for another trading
// day, a symbol without deals, and area 2.
BOOL CTickChartHKModuleWnd::ResolveAnchor(int area, int, int date, int time, double value, CToolChartPos* out,
                                          BOOL* inRange) {
  if (inRange) *inRange = FALSE;
  CStockKey* key = GetStockKey();
  if (area < 0 || area > 2 || !out || !key || !IsViewToolReady()) return FALSE;
  out->nDate = GetTradingDate();
  if (date != out->nDate) return TRUE;
  out->dValue = value;
  if (area < 2) {
    const int n = key->GetTickCurrentIndex(1);
    if (n <= 0) return TRUE;
    // Despite its name, time is a deal index. With 500 deals a stored 620 resolves to 499 and
    // inRange is FALSE.
    const int i = std::clamp(time, 0, n - 1);
    if (inRange) *inRange = i == time;
    out->nBar = out->nTime = i;
  }
  const int v = area == 0 && out->nBar >= 0 ? static_cast<int>(key->GetTickField(1, out->nBar, 48)) : static_cast<int>(value);
  for (int& c : out->anBarValue) c = v;
  return TRUE;
}

// Moves an anchor by bars horizontally or, when bars is 0, by steps vertically, with negative
// steps going up the screen. Returns whether the anchor changed.
BOOL CTickChartHKModuleWnd::StepAnchor(int area, const CToolChartPos* from, CToolChartPos* out, int bars, int steps) {
  CStockKey* key = GetStockKey();
  if (area < 0 || area > 2 || !from || !out || !key || !IsViewToolReady()) return FALSE;
  // The caller may step an anchor in place.
  const CToolChartPos in = *from;
  const CToolChartPos* pos = &in;
  RECT a[CHKChartLayout::kAreaCount];
  if (!GetAreas(nullptr, a)) return FALSE;
  *out = *pos;
  const RECT& plot = a[CHKChartLayout::kPlot];
  const int n = key->GetTickCurrentIndex(1);
  RECT extent;
  int first = -1, last = -1;
  if (area < 2) GetDataExtent(area, &extent, &first, &last);
  if (bars == 0 && area == 0) {
    RECT upper, lower;
    int high, low, ref;
    BOOL single;
    if (!m_price.GetMapping(a[CHKChartLayout::kPricePlot], &upper, &lower, &high, &low, &ref, &single)) return FALSE;
    const double y0 = PriceToYf(pos->dValue, upper, lower, ref, high, low, single);
    int price = static_cast<int>(pos->dValue);
    // The first step lands on the symbol's price ticks (a price on them stays, the pixel rule
    // below still moves it); each further step is one whole tick.
    if (steps != 0) {
      const int onTick = steps < 0 ? key->FindUpperPrice1(price) : key->FindLowerPrice1(price);
      if (onTick != kHKNoValue) price = onTick;
    }
    // Landing on a price tick counted as the first step, so steps of -3 adds two more here. The
    // loop ends early when the symbol offers no further price.
    for (int k = 1; k < std::abs(steps); ++k) {
      const int next = steps < 0 ? key->FindUpperPrice(price) : key->FindLowerPrice(price);
      if (next == price || next == kHKNoValue) break;
      price = next;
    }
    price = std::clamp(price, low, high);
    double y = PriceToYf(price, upper, lower, ref, high, low, single);
    // At least one pixel in the step's direction, so a dense scale still moves.
    if (steps < 0 && y > y0 - 1) y = y0 - 1;
    // If one tick is worth 0.3 pixels, a step down from row 200 gives 200.3 and is pushed to 201;
    // a tick of four pixels already gives 204 and is kept.
    if (steps > 0 && y < y0 + 1) y = y0 + 1;
    const RECT& pp = a[CHKChartLayout::kPricePlot];
    y = std::clamp<double>(y, pp.top, pp.bottom - 1);
    out->dValue = std::clamp<double>(YToPrice(y, upper, lower, ref, high, low, single), low, high);
  } else if (bars == 0) {
    // Here dValue is a height, so a step is one pixel, kept off the plot's top and bottom rows.
    out->dValue = std::clamp<double>(pos->dValue + steps, plot.top + 1, plot.bottom - 1);
  } else if (area == 0 && first >= 0) {
    int i = pos->nTime + bars;
    const int dir = bars > 0 ? 1 : -1;
    while (i >= first && i <= last && key->GetTickField(1, i, 47) == 0) i += dir;
    // The skipping loop may run past either end; the clamp brings it back to the first or last
    // valid deal.
    i = std::clamp(i, first, last);
    out->nBar = out->nTime = i;
    out->dValue = static_cast<double>(key->GetTickField(1, i, 48));
  } else if (area == 1 && first >= 0) {
    const int from = std::clamp(pos->nTime, first, last);
    const long minute = key->GetTickField(1, from, 47) / 60 * 60;
    int i = from;
    // Goes on until the deal lies in another minute, because all deals of one minute share a
    // volume bar and a single move would often leave the anchor on the same one. bars is not 0 in
    // this branch, so the loop always advances.
    while (i + bars >= first && i + bars <= last) {
      i += bars;
      if (std::labs(key->GetTickField(1, i, 47) / 60 * 60 - minute) >= 60) break;
    }
    out->nBar = out->nTime = std::clamp(i, first, last);
  }
  const bool moved = out->nBar != pos->nBar || out->nTime != pos->nTime || out->dValue != pos->dValue;
  if (moved) {
    out->nDate = GetTradingDate();
    // A price anchor keeps its deal's price, the others their height.
    const bool deal = area == 0 && out->nTime >= 0 && out->nTime < n;
    const int copy = deal ? static_cast<int>(key->GetTickField(1, out->nTime, 48)) : static_cast<int>(out->dValue);
    for (int& c : out->anBarValue) c = copy;
  }
  // Updated even if nothing moved: stepping against the right end leaves the anchor on the last
  // deal, and following must then be on. Any earlier deal turns it off.
  SetFollowLastBar(area == 2 ? out->nDate == GetTradingDate() : n > 0 && out->nTime == n - 1);
  return moved;
}

// True only for a tick frequency and an anchor whose deal exists, lies within the deal extent and
// has a value inside the area: a row for volume, a price between the scale's limits for price.
BOOL CTickChartHKModuleWnd::HasBarAt(const CToolChartPos* pos, int freq, int area) {
  CStockKey* key = GetStockKey();
  if (!pos || !key || (area != 0 && area != 1) || !CFrequencyUtility::IsTick(freq)) return FALSE;
  if (pos->nBar < 0 || pos->nBar >= key->GetTickCurrentIndex(1)) return FALSE;
  RECT extent;
  int first = -1, last = -1;
  CToolAreaInfo info;
  POINT p{};
  if (!GetAreaInfo(area, &info) || !GetDataExtent(area, &extent, &first, &last)) return FALSE;
  if (!AnchorToPoint(area, *pos, &p) || p.x < extent.left || p.x >= std::max(extent.right, extent.left + 1)) return FALSE;
  if (area == 1) return pos->dValue >= info.rect.top && pos->dValue < info.rect.bottom;
  return pos->dValue >= m_price.m_low && pos->dValue <= m_price.m_high;
}

// The anchor doesn't tell which area it belongs to, so its value is tried as a price first and
// then as a volume row.
BOOL CTickChartHKModuleWnd::HasBarAt(const CToolChartPos* pos) {
  return HasBarAt(pos, kHKTickFreq, 0) || HasBarAt(pos, kHKTickFreq, 1);
}

// Following the newest deal is on only while the inspector stands on the last one; a null position
// or a symbol without deals switches it off.
void CTickChartHKModuleWnd::OnInspectorMoved(int, const CToolChartPos* pos) {
  CStockKey* key = GetStockKey();
  const int n = key ? key->GetTickCurrentIndex(1) : 0;
  SetFollowLastBar(pos && n > 0 && pos->nTime == n - 1);
}
