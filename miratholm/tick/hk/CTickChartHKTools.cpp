// The Hong Kong intraday chart as a drawing-tool surface: its areas and their deal extents, the
// conversion of points to anchors and back, the tools it admits, the data inspector's lines of
// the deal under a point and the two value tips beside the axes.
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "clientlibs/goxStock/CStockKey.h"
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

namespace {

constexpr UINT kStrName = 39016, kStrTime = 39122, kStrPrice = 39001, kStrChange = 40001, kStrRatio = 40002;
constexpr UINT kStrVolume = 39005, kStrTotal = 39006, kStrMinute = 39125, kStrMinuteVolume = 39126;
constexpr UINT kStrValue = 39018;
constexpr int kFlat = 27, kUp = 28, kDown = 29;

bool Has(long v) { return v != kHKNoValue; }

CString Label(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

CString Clock(long t, bool wholeMinute) {
  if (!Has(t) || t < (wholeMinute ? 0 : 1)) return CString("--:--:--");
  const long d = t % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", d / 3600, d / 60 % 60, wholeMinute ? 0L : d % 60);
  return CString(buf);
}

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
  // The quote's date is yyyymmdd already (read as a time it would fall in 1970).
  return TickTradingDate(key->GetField(3));
}

BOOL CTickChartHKModuleWnd::GetAreaRect(RECT* out, int area) {
  if (area < -1 || area > 2 || !out || !GetStockKey()) return FALSE;
  AttachAll();
  RECT a[CHKChartLayout::kAreaCount];
  if (!GetAreas(nullptr, a) || Empty(a[CHKChartLayout::kPlot])) return FALSE;
  *out = a[CHKChartLayout::kPlot];
  return TRUE;
}

BOOL CTickChartHKModuleWnd::GetAreaName(int area, CString* out) {
  if (!out) return FALSE;
  *out = area == 1 ? "2" : "1";
  return area == 0 || area == 1;
}

int CTickChartHKModuleWnd::FindAreaByName(const CString& name, BOOL) { return name == "2" ? 1 : 0; }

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
      if (lo < 0) lo = i;
      hi = i;
    }
  *out = rect;
  if (lo < 0) {
    out->right = out->left;
    return TRUE;
  }
  auto column = [&](int i) {
    long t = key->GetTickField(1, i, 47);
    if (area == 1) t -= t % 60;
    return m_map.TimeToX(plot, static_cast<int>(t));
  };
  out->left = std::max<LONG>(rect.left, column(lo));
  out->right = std::min<LONG>(rect.right, column(hi) + 1);
  if (first) *first = lo;
  if (last) *last = hi;
  return TRUE;
}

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
    if (pt->y >= plot.bottom) area = !Empty(volume) && volume.bottom == plot.bottom ? 1 : price.bottom == plot.bottom ? 0 : -1;
    else if (pt->y >= plot.top && (pt->y < price.top || pt->y >= price.bottom)) area = 1;
    else area = 0;
  }
  if (area >= 0 && out) GetAreaInfo(area, out);
  return area;
}

BOOL CTickChartHKModuleWnd::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  CStockKey* key = GetStockKey();
  if (area < 0 || area > 2 || !pt || !out || !key) return FALSE;
  RECT extent;
  int first = -1, last = -1;
  CToolAreaInfo info;
  if (!GetAreaInfo(area, &info) || !GetDataExtent(area, &extent, &first, &last) || Empty(info.rect) || Empty(extent))
    return FALSE;
  out->nDate = GetTradingDate();
  if (area == 2) return FALSE;
  RECT a[CHKChartLayout::kAreaCount];
  GetAreas(nullptr, a);
  const RECT& plot = a[CHKChartLayout::kPlot];
  int t = -1;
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
  return t >= 0 && pt->y >= info.rect.top && pt->y < info.rect.bottom;
}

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
    out->y = std::clamp<int>(static_cast<int>(pos.dValue), info.rect.top, info.rect.bottom - 1);
    return TRUE;
  }
  RECT upper, lower;
  int high, low, ref;
  BOOL single;
  if (!m_price.GetMapping(info.rect, &upper, &lower, &high, &low, &ref, &single)) return FALSE;
  if (pos.dValue < low || pos.dValue > high) {
    out->y = info.rect.bottom;
    return FALSE;
  }
  out->y = static_cast<int>(PriceToYf(pos.dValue + 0.0001, upper, lower, ref, high, low, single));
  return TRUE;
}

BOOL CTickChartHKModuleWnd::CanUseTool(int type) {
  CDrawToolMgr* mgr = GetToolMgr();
  std::shared_ptr<CTool> tool = mgr ? (type < 0 ? mgr->GetCurrentTool() : mgr->FindTool(type)) : nullptr;
  if (!tool || !IsViewToolReady()) return FALSE;
  const int m = tool->GetPaneMask(), c = m & 0x3400;
  if ((GetPaneKindMask() & 0xFF & ~m) != 0) return FALSE;
  return c != 0x400 && c != 0x2000;
}

int CTickChartHKModuleWnd::GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) {
  rows->clear();
  CStockKey* key = GetStockKey();
  CColorScheme* scheme = GetColorScheme();
  if (!key || !scheme || !IsViewToolReady()) return 0;
  CTickModeData* md = GetTickModeData();
  const int area = [&] {
    const int hit = HitTestArea(&pt, nullptr, FALSE);
    return hit < 0 ? 2 : hit;
  }();
  CToolChartPos anchor;
  int t = -1;
  if (area < 2) {
    PointToAnchor(area, &pt, &anchor);
    t = anchor.nTime;
  }
  auto add = [&](UINT label, const CString& value, int colour) {
    rows->push_back(CTickInspectRow{Label(label), value, scheme->GetColor(colour)});
  };
  const CString none("--");
  const long ref = key->GetField(6);
  CString text, name, unit;
  key->GetName(name);
  GetVolumeUnitText(key, unit);
  add(kStrName, name, kFlat);
  const long time = t >= 0 ? key->GetTickField(1, t, 47) : kHKNoValue;
  add(kStrTime, Clock(time, false), kFlat);
  const long price = t >= 0 ? key->GetTickField(1, t, 48) : kHKNoValue;
  text = none;
  if (Has(price) && t >= 0) key->GetTickFieldString(1, t, 48, text, 1);
  add(kStrPrice, text, VsRef(ref, price));
  // A deal list without its change fields gives the change against the reference.
  long change = t >= 0 ? key->GetTickField(1, t, 78) : kHKNoValue;
  const bool own = Has(change);
  if (!own && t >= 0 && Has(price) && Has(ref) && ref > 0) change = key->CalcPriceDiff(static_cast<int>(price), static_cast<int>(ref));
  text = none;
  if (own) key->GetTickFieldString(1, t, 78, text, 1);
  else if (Has(change) && t >= 0) key->GetPriceChangeString(static_cast<int>(change), text);
  add(kStrChange, text, BySign(change));
  text = none;
  if (t >= 0 && Has(key->GetTickField(1, t, 79))) key->GetTickFieldString(1, t, 79, text, 1);
  else if (Has(change) && t >= 0) key->GetPriceChangeRatioString(key->CalcPriceRatio(static_cast<int>(price), static_cast<int>(ref)), text);
  add(kStrRatio, text, BySign(change));
  auto volumeText = [&](long v, int field) {
    CString out = none;
    if (Has(v)) {
      FormatStockFieldValue(key, &out, static_cast<double>(std::max(v, 0L)), field, nullptr, 0);
      out += unit;
    }
    return out;
  };
  int side = kFlat;
  if (t >= 0) {
    const int type = key->GetSymbolType();
    if (type == 2 || type == 3 || type == 4 || type == 11) {
      side = t > 0 ? VsRef(key->GetTickField(1, t - 1, 48), price) : kFlat;
    } else {
      const long mark = key->GetTickField(1, t, 53);
      side = mark == 49 ? kDown : mark == 50 ? kUp : kFlat;
    }
  }
  add(kStrVolume, t >= 0 ? volumeText(key->GetTickField(1, t, 51), 51) : none, side);
  add(kStrTotal, t >= 0 ? volumeText(key->GetTickField(1, t, 52), 52) : none, kFlat);
  const long minute = Has(time) && time >= 0 ? time - time % 60 : -1;
  add(kStrMinute, Clock(minute, true), kFlat);
  int bucket = -1;
  text = none;
  if (minute >= 0 && m_volume.FindMinute(static_cast<int>(minute), &bucket)) text = volumeText(m_volume.m_volumes[bucket], 51);
  add(kStrMinuteVolume, text, kFlat);
  if (area < 2) {
    RECT a[CHKChartLayout::kAreaCount];
    GetAreas(nullptr, a);
    if (area == 0) {
      const int v = static_cast<int>(anchor.dValue);
      text = none;
      if (m_price.IsPercentLabels()) key->GetPriceChangeRatioString(key->CalcPriceRatio(v, static_cast<int>(ref)), text);
      else key->GetPriceString(v, text, 1);
      add(kStrValue, text, VsRef(ref, v));
    } else {
      const double v = YToVolume(pt.y, a[CHKChartLayout::kVolumePlot], m_volume.m_max);
      add(kStrValue, volumeText(static_cast<long>(v), 51), kFlat);
    }
  }
  if (md && md->GetShowBenchmark() && Has(time)) {
    RECT a[CHKChartLayout::kAreaCount];
    GetAreas(nullptr, a);
    for (size_t i = 0; i < m_compare.size(); ++i) {
      CStockKey* c = m_compare[i];
      CString cname;
      c->GetName(cname);
      add(kStrName, cname, i < 9 ? 79 + static_cast<int>(i) : 88);
      int k = -1;
      const RECT& plot = a[CHKChartLayout::kPlot];
      m_map.FindTickAtTime(c, plot, m_map.TimeToX(plot, static_cast<int>(time)), static_cast<int>(time), &k);
      const long cref = c->GetField(6);
      const long cp = k >= 0 ? c->GetTickField(1, k, 48) : kHKNoValue;
      text = none;
      if (k >= 0) c->GetTickFieldString(1, k, 48, text, 1);
      add(kStrPrice, text, VsRef(cref, cp));
      text = none;
      long cchange = k >= 0 ? c->GetTickField(1, k, 78) : kHKNoValue;
      if (k >= 0 && Has(c->GetTickField(1, k, 79))) c->GetTickFieldString(1, k, 79, text, 1);
      else if (k >= 0 && Has(cp) && Has(cref) && cref > 0) {
        c->GetPriceChangeRatioString(c->CalcPriceRatio(static_cast<int>(cp), static_cast<int>(cref)), text);
        cchange = c->CalcPriceDiff(static_cast<int>(cp), static_cast<int>(cref));
      }
      add(kStrRatio, text, BySign(cchange));
    }
  }
  return static_cast<int>(rows->size());
}

BOOL CTickChartHKModuleWnd::ShowInspectorTips(POINT pt, BOOL show) {
  auto hide = [&] {
    for (auto& tip : m_tips)
      if (tip && tip->GetSafeHwnd() && tip->IsWindowVisible())
        tip->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  CStockKey* key = GetStockKey();
  CFontRef* font = m_text.GetFont();
  const int area = show && key && font && IsViewToolReady() ? HitTestArea(&pt, nullptr, FALSE) : -1;
  CToolChartPos anchor;
  if (area < 0 || area > 1 || !PointToAnchor(area, &pt, &anchor)) {
    hide();
    return FALSE;
  }
  RECT a[CHKChartLayout::kAreaCount];
  GetAreas(nullptr, a);
  POINT at{};
  if (!AnchorToPoint(area, anchor, &at)) at = POINT{at.x, pt.y};
  CString texts[2];
  texts[0] = Clock(key->GetTickField(1, anchor.nTime, 47), false);
  if (area == 0) {
    const int v = static_cast<int>(anchor.dValue);
    const int ref = m_price.GetReferencePrice(key);
    if (m_price.IsPercentLabels()) key->GetPriceChangeRatioString(key->CalcPriceRatio(v, ref), texts[1]);
    else if (m_price.IsIndexFormatted()) m_price.FormatIndexPrice(v, texts[1], TRUE);
    else key->GetPriceString(v, texts[1], 2);
  } else {
    FormatStockFieldValue(key, &texts[1], YToVolume(pt.y, a[CHKChartLayout::kVolumePlot], m_volume.m_max), 51, nullptr, 0);
  }
  const POINT place[2] = {POINT{at.x, a[CHKChartLayout::kTimeRow].top}, POINT{a[CHKChartLayout::kPlot].left - 3, pt.y}};
  bool moved = false;
  for (int i = 0; i < 2; ++i) {
    auto& tip = m_tips[i];
    if (!tip) tip = std::make_unique<CToolYValueWnd>();
    if (!tip->GetSafeHwnd() && !tip->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), this, 0xE921 + i)) return FALSE;
    CString old;
    tip->GetWindowText(old);
    tip->SetWindowText(texts[i]);
    RECT size;
    tip->MeasureText(font->GetFont(), &size);
    const POINT p = i == 0 ? POINT{place[0].x - size.right / 2, place[0].y}
                           : POINT{place[1].x - size.right, place[1].y - size.bottom / 2};
    RECT now;
    tip->GetWindowRect(&now);
    ScreenToClient(&now);
    if (old == texts[i] && tip->IsWindowVisible() && now.left == p.x && now.top == p.y) continue;
    tip->SetWindowPos(nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    tip->ShowTextWithFont(font->GetFont());
    moved = true;
  }
  if (moved) UpdateWindow();
  return TRUE;
}

void CTickChartHKModuleWnd::OnMouseMove(UINT flags, CPoint pt) {
  // The inspector moves the tips while it works; any other tool leaves them hidden.
  CDrawToolMgr* mgr = GetToolMgr();
  if (!mgr || mgr->GetCurrentToolType() != kToolInspector) ShowInspectorTips(POINT{0, 0}, FALSE);
  // Only the pane's chart for the tools takes the mouse to them.
  auto* host = dynamic_cast<CTickPaneWnd*>(GetOwnerWnd());
  if (!host || host->GetChartWnd() == this) CTickChildWnd::OnMouseMove(flags, pt);
}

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
  const bool inside = out->x >= plot.left && out->x < plot.right;
  out->x = std::clamp<LONG>(out->x, extent.left, std::max(extent.left, extent.right - 1));
  return inside;
}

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
    const int i = std::clamp(time, 0, n - 1);
    if (inRange) *inRange = i == time;
    out->nBar = out->nTime = i;
  }
  const int v = area == 0 && out->nBar >= 0 ? static_cast<int>(key->GetTickField(1, out->nBar, 48)) : static_cast<int>(value);
  for (int& c : out->anBarValue) c = v;
  return TRUE;
}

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
    // Whole price ticks of the symbol; the first step from a value off the ticks lands on one.
    for (int k = 0; k < std::abs(steps); ++k) {
      const int next = steps < 0 ? key->FindUpperPrice(price) : key->FindLowerPrice(price);
      if (next == price || next == kHKNoValue) break;
      price = next;
    }
    price = std::clamp(price, low, high);
    double y = PriceToYf(price, upper, lower, ref, high, low, single);
    // At least one pixel in the step's direction, so a dense scale still moves.
    if (steps < 0 && y > y0 - 1) y = y0 - 1;
    if (steps > 0 && y < y0 + 1) y = y0 + 1;
    const RECT& pp = a[CHKChartLayout::kPricePlot];
    y = std::clamp<double>(y, pp.top, pp.bottom - 1);
    out->dValue = std::clamp<double>(YToPrice(y, upper, lower, ref, high, low, single), low, high);
  } else if (bars == 0) {
    out->dValue = std::clamp<double>(pos->dValue + steps, plot.top + 1, plot.bottom - 1);
  } else if (area == 0 && first >= 0) {
    int i = pos->nTime + bars;
    const int dir = bars > 0 ? 1 : -1;
    while (i >= first && i <= last && key->GetTickField(1, i, 47) == 0) i += dir;
    i = std::clamp(i, first, last);
    out->nBar = out->nTime = i;
    out->dValue = static_cast<double>(key->GetTickField(1, i, 48));
  } else if (area == 1 && first >= 0) {
    const int from = std::clamp(pos->nTime, first, last);
    const long minute = key->GetTickField(1, from, 47) / 60 * 60;
    int i = from;
    while (i + bars >= first && i + bars <= last) {
      i += bars;
      if (std::labs(key->GetTickField(1, i, 47) / 60 * 60 - minute) >= 60) break;
    }
    out->nBar = out->nTime = std::clamp(i, first, last);
  }
  const bool moved = out->nBar != pos->nBar || out->nTime != pos->nTime || out->dValue != pos->dValue;
  if (moved) {
    out->nDate = GetTradingDate();
    for (int& c : out->anBarValue) c = static_cast<int>(out->dValue);
  }
  SetFollowLastBar(area == 2 ? out->nDate == GetTradingDate() : n > 0 && out->nTime == n - 1);
  return moved;
}

BOOL CTickChartHKModuleWnd::HasBarAt(const CToolChartPos* pos) {
  CStockKey* key = GetStockKey();
  if (!pos || !key || pos->nBar < 0 || pos->nBar >= key->GetTickCurrentIndex(1)) return FALSE;
  RECT extent;
  int first = -1, last = -1;
  POINT p{};
  if (!GetDataExtent(0, &extent, &first, &last) || !AnchorToPoint(0, *pos, &p)) return FALSE;
  return p.x >= extent.left && p.x < std::max(extent.right, extent.left + 1);
}

void CTickChartHKModuleWnd::OnInspectorMoved(int, const CToolChartPos* pos) {
  CStockKey* key = GetStockKey();
  const int n = key ? key->GetTickCurrentIndex(1) : 0;
  SetFollowLastBar(pos && n > 0 && pos->nTime == n - 1);
}
