// The odd-lot chart as a surface of the tick charts' tools: its three areas, points to odd-lot
// deals and back, anchors found again and stepped under the arrow keys, the data inspector's
// lines and value tips, the tool tip of the deal under the mouse, and the double click that
// switches the inspector.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/common/controls/ToolTipText.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/chart/tools/Tools.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "miratholm/tick/child/COddTickChart.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/afxmsg.h"

namespace {

// INT_MIN marks a missing value in the streams and also an unset m_high. Test with Has before any
// arithmetic, because as a plain number it would pass for a huge negative price or time.
constexpr int kOddNone = static_cast<int>(0x80000000u);
// Board-lot data is read from two streams: the deal stream for the odd-lot price difference and
// the minute stream for the closing rows of GetInspectorLines.
constexpr int kOddStream = TS_ODD, kBoardStream = TS_MINUTE, kBoardDeals = TS_TICK;
constexpr UINT kStrName = 39016, kStrTime = 39122, kStrPrice = 39001, kStrRatio = 40002, kStrValue = 39018;
constexpr UINT kStrOddPrice = 63032, kStrChange = 64997, kStrChangePct = 64996, kStrShares = 64994,
               kStrDayShares = 64995, kStrOddDif = 63031, kStrSharesUnit = 41067, kStrMissing = 39119,
               kStrBarLabel = 64998;
constexpr int kColFlat = 27, kColUp = 28, kColDown = 29;

CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}
// The cast to int makes the test the same whether long has 32 or 64 bits.
bool Has(long v) { return static_cast<int>(v) != kOddNone; }
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// Right and bottom edges are excluded, so two rectangles that share an edge never both claim a
// point.
bool Holds(const RECT& r, const POINT& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
// Turns seconds into a clock text. 34205 gives 9 hours, 30 minutes and 5 seconds, so "09:30:05".
// Zero, negative and missing times give dashes, and whole days are dropped by the modulo.
CString Clock(long t) {
  if (!Has(t) || t < 1) return CString("--:--:--");
  const int d = static_cast<int>(t % 86400);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d / 3600, d / 60 % 60, d % 60);
  return CString(buf);
}
// A missing or zero reference gives the flat colour, since there is nothing to compare with.
int VsRef(long ref, long v) {
  if (!Has(ref) || ref == 0 || !Has(v)) return kColFlat;
  return v > ref ? kColUp : v < ref ? kColDown : kColFlat;
}
int BySign(long v) { return !Has(v) || v == 0 ? kColFlat : v > 0 ? kColUp : kColDown; }

}  // namespace

// Clears the text before any check, so a caller gets an empty string, not an old one, when there
// is no symbol or position or the area has no deals. The position's nTime is used as an index into
// the odd-lot stream, not as a clock time.
void COddTickChart::FormatStatusText(int area, const CToolChartPos* pos, CString* out) {
  if (!out) return;
  out->Empty();
  CStockKey* key = GetStockKey();
  if (!key || !pos || (area != 0 && area != 1)) return;
  const int i = pos->nTime;
  CString name, time, price;
  key->GetName(name);
  key->GetTickFieldString(kOddStream, i, SF_TIME, time);
  key->GetTickFieldString(kOddStream, i, SF_PRICE, price);
  // A missing count is formatted as 0 here, unlike in the inspector rows.
  auto shares = [&](int field) {
    const long v = key->GetTickField(kOddStream, i, field);
    CString text;
    FormatStockFieldValue(key, &text, Has(v) ? static_cast<double>(v) : 0.0, SF_ODDVOLUME, nullptr, 0);
    return text;
  };
  auto quote = [&](int field) {
    CString text;
    key->GetFieldString(field, text);
    return text;
  };
  // The pattern comes from the string resource, so it must take exactly these nine strings in this
  // order. Changing one side without the other breaks the Format call.
  out->Format(Load(kStrBarLabel).GetString(), name.GetString(), time.GetString(), price.GetString(),
              shares(SF_TOTALVOL).GetString(), quote(SF_OPEN).GetString(), quote(SF_HIGH).GetString(),
              quote(SF_LOW).GetString(), quote(SF_REFERENCE).GetString(), shares(SF_VOLUME).GetString());
}

// Returns 0 without a symbol. Callers treat 0 as "no day" and refuse to create or match an anchor.
int COddTickChart::GetDayDate() {
  CStockKey* key = GetStockKey();
  return key ? TickTradingDate(key->GetField(3)) : 0;
}

// Having no symbol counts as over. ResolveAnchor then refuses anchors, and a double click does not
// switch the inspector.
BOOL COddTickChart::IsMarketOver() {
  CStockKey* key = GetStockKey();
  if (!key) return TRUE;
  const int exch = key->GetExchID(), state = static_cast<int>(key->GetField(714));
  return CExchAuthUtil::IsEOD(exch, state) ||
         (CExchAuthUtil::IsTWClose(exch, state) && CExchAuthUtil::IsInTradingTime(static_cast<int>(key->GetField(5))));
}

// Cuts the 10 pixel lead-in margin off the left. The min keeps a very narrow area from turning
// inside out: at a width of 6 the left edge stops at the right edge and the area counts as empty.
// Area 2 has no rectangle of its own and gives an empty one.
RECT COddTickChart::ToolArea(int area) const {
  RECT r = area == 0 ? m_rcPrice : area == 1 ? m_rcVolume : RECT{};
  if (!Empty(r)) r.left = std::min(r.left + 10, r.right);
  return r;
}

// The area argument is ignored: the answer is the whole body without the margin.
BOOL COddTickChart::GetAreaRect(RECT* out, int) {
  if (!out || Empty(m_rcBody)) return FALSE;
  *out = m_rcBody;
  out->left = std::min(out->left + 10, out->right);
  return TRUE;
}

BOOL COddTickChart::GetAreaName(int area, CString* out) {
  if (!out || area < 0 || area > 2) return FALSE;
  out->Format("%d", area + 1);
  return TRUE;
}

// Reverses GetAreaName, whose names are the area number plus one. Any unknown name falls back to
// area 0.
int COddTickChart::FindAreaByName(const CString& name, BOOL) { return name == "2" ? 1 : name == "3" ? 2 : 0; }

// Returns 0 for price, 1 for volume and -1 for neither. Area 2 is never hit by a point. With
// outside set, a point beyond the body is still given to an area, so that a position off the chart
// can be resolved.
int COddTickChart::HitTestArea(const POINT* pt, CToolAreaInfo* out, BOOL outside) {
  if (!pt || Empty(m_rcBody) || !GetStockKey()) return -1;
  const RECT price = ToolArea(0), volume = ToolArea(1);
  // The tools see the body without the lead-in margin at its left, as every area.
  RECT body = m_rcBody;
  body.left = std::min(body.left + 10, body.right);
  int area = -1;
  if (Holds(body, *pt)) {
    // A row between the two areas belongs to neither, so a point inside the body can still give
    // -1.
    area = pt->y >= price.top && pt->y < price.bottom ? 0 : pt->y >= volume.top && pt->y < volume.bottom ? 1 : -1;
  } else if (outside) {
    // Above the body means price. Below it means volume only if the volume area reaches down to
    // the body's bottom, otherwise price. Beside the body the row decides, and every row outside
    // the price area goes to volume.
    if (pt->y < body.top) area = 0;
    else if (pt->y >= body.bottom) area = volume.bottom == body.bottom ? 1 : 0;
    else area = pt->y >= price.top && pt->y < price.bottom ? 0 : 1;
  }
  if (area >= 0 && out) GetAreaInfo(area, out);
  return area;
}

// Gives the pixel span and the deal indexes that have a usable time. It returns TRUE even when
// there are no such deals, with last at -1, so callers must check last before using the indexes.
BOOL COddTickChart::GetAreaDataSpan(int area, RECT* out, int* first, int* last) {
  CStockKey* key = GetStockKey();
  if (!out || area < 0 || area > 2 || !key) return FALSE;
  *out = ToolArea(area);
  if (first) *first = 0;
  if (last) *last = -1;
  if (area == 2) return TRUE;
  const int n = key->GetTickCurrentIndex(kOddStream);
  int lo = -1, hi = -1;
  // Deals without a valid time may stand at either end of the stream, so the first and last usable
  // ones are searched for from both sides.
  for (int i = 0; i < n && lo < 0; ++i)
    if (IsValidDaySeconds(static_cast<int>(key->GetTickField(kOddStream, i, SF_TIME)))) lo = i;
  for (int i = n - 1; i >= 0 && hi < 0; --i)
    if (IsValidDaySeconds(static_cast<int>(key->GetTickField(kOddStream, i, SF_TIME)))) hi = i;
  if (lo < 0) return TRUE;
  auto column = [&](int i) {
    int t = static_cast<int>(key->GetTickField(kOddStream, i, SF_TIME));
    // The volume area is laid out by minute, so a deal is placed at the start of its minute: 34245
    // (09:30:45) becomes 34200 (09:30:00).
    if (area == 1) t -= t % 60;
    return X(t, *out);
  };
  const RECT r = *out;
  out->left = std::max<LONG>(r.left, column(lo));
  // The added 1 makes the right edge exclusive while keeping the last deal's own column inside.
  // The result is also held within the area.
  out->right = std::min<LONG>(r.right, column(hi) + 1);
  if (first) *first = lo;
  if (last) *last = hi;
  return TRUE;
}

BOOL COddTickChart::GetAreaInfo(int area, CToolAreaInfo* out) {
  if (area < 0 || area > 2 || !GetStockKey()) return FALSE;
  if (out) {
    *out = CToolAreaInfo();
    out->rect = ToolArea(area);
    RECT span;
    int first = 0, last = -1;
    if (GetAreaDataSpan(area, &span, &first, &last)) {
      // The scale slots carry the span's left and right pixel, then the first and last deal index.
      out->anScale[0] = span.left;
      out->anScale[1] = span.right;
      out->anScale[2] = first;
      out->anScale[3] = last;
    }
  }
  return TRUE;
}

// Scans from the newest deal back, so of several deals drawn in one pixel column the newest wins.
// Deals without a valid time are skipped, and -1 means nothing lies at or left of x.
int COddTickChart::FindDealAtX(int x, const RECT& area) {
  CStockKey* key = GetStockKey();
  const int n = key ? key->GetTickCurrentIndex(kOddStream) : 0;
  // The newest deal at or left of x.
  for (int i = n - 1; i >= 0; --i) {
    const int t = static_cast<int>(key->GetTickField(kOddStream, i, SF_TIME));
    if (IsValidDaySeconds(t) && X(t, area) <= x) return i;
  }
  return -1;
}

// Turns a pixel row into a price with one scale above the reference price and another below. The
// split row is cut to a whole pixel, so the reference falls exactly on a row. With rows 0 to 99,
// high 110, low 100 and reference 107, the split is 29.7 cut to 29, and row 29 gives exactly 107.
double COddTickChart::YToPrice(int y, const RECT& area) const {
  // Without a usable range there is no scale, and the returned m_low may still be its unset value.
  // PointToAnchor therefore checks the range before it calls.
  if (m_high == kOddNone || m_low == 0x7FFFFFFF || m_high <= m_low) return m_low;
  // Clamping keeps the split row inside the area when the reference lies outside the shown range.
  // A missing reference becomes m_low, which leaves a single scale over the full height.
  const int ref = std::clamp(const_cast<COddTickChart*>(this)->GetRefPrice(), m_low, m_high);
  const double hgt = area.bottom - 1 - area.top;
  const int split = area.top + static_cast<int>(hgt * (m_high - ref) / (m_high - m_low));
  double v;
  // When the reference equals the high or the low, one of the two parts has no height. The tests
  // for that prevent a division by zero.
  if (y <= split) v = split == area.top ? ref : m_high - double(y - area.top) / (split - area.top) * (m_high - ref);
  else v = area.bottom - 1 == split ? ref : ref - double(y - split) / (area.bottom - 1 - split) * (ref - m_low);
  return std::clamp<double>(v, m_low, m_high);
}

// Snaps a point to a deal and a value. The result tells whether the row lies inside the area, but
// the anchor is filled before that test, so a FALSE may come with a usable, clamped position.
BOOL COddTickChart::PointToAnchor(int area, const POINT* pt, CToolChartPos* out) {
  CStockKey* key = GetStockKey();
  if (!key || !pt || !out || area < 0 || area > 2) return FALSE;
  const RECT rect = ToolArea(area);
  RECT span;
  int first = 0, last = -1;
  if ((area < 2 && Empty(rect)) || !GetAreaDataSpan(area, &span, &first, &last)) return FALSE;
  const int date = GetDayDate();
  if (date == 0) return FALSE;
  out->nDate = date;
  if (area == 2) return FALSE;
  if (last < 0) return FALSE;
  // Points left of the span take the first deal and points right of it the last, so horizontal
  // positions beyond the data still find a deal.
  int i = pt->x < span.left ? first : pt->x >= span.right ? last : FindDealAtX(pt->x, rect);
  if (i < 0) i = last;
  out->nBar = out->nTime = i;
  if (area == 0) {
    // The deal's own price stands only when there is no price range to convert the row with.
    out->dValue = static_cast<double>(key->GetTickField(kOddStream, i, SF_PRICE));
    if (m_high != kOddNone && m_high > m_low) out->dValue = YToPrice(pt->y, rect);
  } else {
    // A volume anchor stores a pixel row, not a number of shares. AnchorToPoint, ResolveAnchor and
    // StepAnchor all rely on this.
    out->dValue = std::clamp<double>(pt->y, rect.top, rect.bottom - 1);
  }
  for (int& v : out->anBarValue) v = static_cast<int>(out->dValue);
  return pt->y >= rect.top && pt->y < rect.bottom;
}

// Converts an anchor back to a pixel. Outside the stream x is left untouched, so the caller's own
// x survives, while y is still computed. TRUE needs both a deal in the stream and a value within
// range.
BOOL COddTickChart::AnchorToPoint(int area, const CToolChartPos& pos, POINT* out) {
  CStockKey* key = GetStockKey();
  if (!key || !out || area < 0 || area > 2) return FALSE;
  const int n = key->GetTickCurrentIndex(kOddStream);
  const RECT price = ToolArea(0), rect = ToolArea(area);
  const bool inStream = pos.nBar >= 0 && pos.nBar < n;
  if (inStream && area < 2) {
    int t = static_cast<int>(key->GetTickField(kOddStream, pos.nBar, SF_TIME));
    if (area == 1) t -= t % 60;
    out->x = X(t, price);
  }
  bool valueOk;
  if (area == 0) {
    valueOk = m_high != kOddNone && pos.dValue >= m_low && pos.dValue <= m_high;
    out->y = PriceToY(static_cast<int>(pos.dValue), rect);
  } else {
    valueOk = pos.dValue >= rect.top && pos.dValue < rect.bottom;
    out->y = std::clamp<int>(static_cast<int>(pos.dValue), rect.top, std::max(rect.top, rect.bottom - 1));
  }
  return inStream && area < 2 && valueOk;
}

// With clamp set and a deal index outside the stream, the caller's x is held inside the data span
// and only y is taken from the anchor. The point is then usable although the result is FALSE.
BOOL COddTickChart::AnchorToViewPoint(int area, POINT* out, const CToolChartPos* pos, BOOL clamp) {
  CStockKey* key = GetStockKey();
  if (!key || !out || !pos) return FALSE;
  const int n = key->GetTickCurrentIndex(kOddStream);
  if ((pos->nBar < 0 || pos->nBar >= n) && clamp) {
    RECT span;
    int first = 0, last = -1;
    if (!GetAreaDataSpan(area, &span, &first, &last)) return FALSE;
    out->x = std::clamp<LONG>(out->x, span.left, std::max(span.left, span.right - 1));
    POINT p = *out;
    AnchorToPoint(area, *pos, &p);
    out->y = p.y;
    return FALSE;
  }
  return AnchorToPoint(area, *pos, out);
}

// Finds a stored anchor again on the current day, and only while the market is not over. The time
// argument is a deal index. TRUE means the anchor was filled, possibly after clamping; inRange
// tells whether index and value fitted.
BOOL COddTickChart::ResolveAnchor(int area, int, int date, int time, double value, CToolChartPos* out, BOOL* inRange) {
  if (inRange) *inRange = FALSE;
  CStockKey* key = GetStockKey();
  if (!key || !out || area < 0 || area > 2 || IsMarketOver() || date == 0 || date != GetDayDate()) return FALSE;
  const int n = key->GetTickCurrentIndex(kOddStream);
  out->nDate = date;
  out->dValue = value;
  bool indexOk = true;
  if (area < 2) {
    if (n <= 0) return FALSE;
    const int i = std::clamp(time, 0, n - 1);
    indexOk = i == time;
    out->nBar = out->nTime = i;
  }
  bool valueOk = true;
  if (area == 0) {
    // Onto the price ticks of the symbol.
    const int spread = key->FindSpread(static_cast<int>(value));
    // Rounds to the nearest price step: with a spread of 5, 1003 becomes 201 * 5 = 1005. A spread
    // of zero or less leaves the value as given, which avoids a division by zero.
    if (spread > 0) out->dValue = std::round(value / spread) * spread;
    valueOk = m_high != kOddNone && out->dValue >= m_low && out->dValue <= m_high;
  } else {
    // Area 2 has an empty rectangle, so its value is measured against the volume area.
    const RECT rect = ToolArea(area == 2 ? 1 : area);
    valueOk = value >= rect.top && value < rect.bottom;
    out->dValue = std::clamp<double>(value, rect.top, std::max(rect.top, rect.bottom - 1));
  }
  for (int& v : out->anBarValue) v = static_cast<int>(out->dValue);
  if (inRange) *inRange = indexOk && valueOk;
  return TRUE;
}

// Moves an anchor by deals (bars) or by value (steps); bars win where both can apply. The result
// tells whether bar, value or date changed.
BOOL COddTickChart::StepAnchor(int area, const CToolChartPos* from, CToolChartPos* out, int bars, int steps) {
  CStockKey* key = GetStockKey();
  if (!key || !from || !out || area < 0 || area > 2) return FALSE;
  // Copied first because from and out may be the same object, and the old position is needed for
  // the comparison at the end.
  const CToolChartPos in = *from;
  *out = in;
  const int n = key->GetTickCurrentIndex(kOddStream);
  if (bars != 0 && area < 2 && n > 0) {
    int i = std::clamp(in.nTime, 0, n - 1);
    if (area == 0) {
      i = std::clamp(i + bars, 0, n - 1);
    } else {
      const long minute = key->GetTickField(kOddStream, i, SF_TIME) / 60;
      // In the volume area a step goes on until the minute changes. With deals at 09:30:10,
      // 09:30:40 and 09:31:05, one step right from the first lands on the third. If no other
      // minute follows, it ends on the last deal reached.
      while (i + bars >= 0 && i + bars < n) {
        i += bars;
        if (key->GetTickField(kOddStream, i, SF_TIME) / 60 != minute) break;
      }
    }
    out->nBar = out->nTime = i;
    if (area == 0) out->dValue = static_cast<double>(key->GetTickField(kOddStream, i, SF_PRICE));
  } else if (steps != 0 && area == 0) {
    int price = static_cast<int>(in.dValue);
    for (int k = 0; k < std::abs(steps); ++k) {
      // Negative steps raise the price, as a smaller row number lies higher on the screen. Prices
      // move by the symbol's own price steps, and the loop ends when the price no longer changes.
      const int next = steps < 0 ? key->FindUpperPrice(price) : key->FindLowerPrice(price);
      if (next == price) break;
      price = next;
    }
    if (m_high != kOddNone && m_high > m_low) price = std::clamp(price, m_low, m_high);
    out->dValue = price;
  } else if (steps != 0) {
    const RECT rect = ToolArea(1);
    // In the other areas a step is one pixel row, matching what the anchor stores.
    out->dValue = std::clamp<double>(in.dValue + steps, rect.top, std::max(rect.top, rect.bottom - 1));
  }
  out->nDate = GetDayDate();
  for (int& v : out->anBarValue) v = static_cast<int>(out->dValue);
  // Landing on the newest deal turns following on, and stepping away from it turns following off.
  SetFollowLastBar(IsAnchorAtLast(area, out->nDate, out->nTime));
  return out->nBar != in.nBar || out->nTime != in.nTime || out->dValue != in.dValue || out->nDate != in.nDate;
}

BOOL COddTickChart::HasBarAt(const CToolChartPos* pos) {
  CStockKey* key = GetStockKey();
  if (!key || !pos) return FALSE;
  RECT span;
  int first = 0, last = -1;
  if (!GetAreaDataSpan(0, &span, &first, &last) || pos->nBar < first || pos->nBar > last) return FALSE;
  return m_high != kOddNone && pos->dValue >= m_low && pos->dValue <= m_high;
}

// In area 2 any anchor of the current day counts as last, since deal indexes play no part there.
BOOL COddTickChart::IsAnchorAtLast(int area, int date, int index) {
  CStockKey* key = GetStockKey();
  if (!key || date == 0 || date != GetDayDate()) return FALSE;
  return area == 2 || index == key->GetTickCurrentIndex(kOddStream) - 1;
}

void COddTickChart::OnInspectorMoved(int area, const CToolChartPos* pos) {
  SetFollowLastBar(pos && IsAnchorAtLast(area, pos->nDate, pos->nTime));
}

// Puts the inspector on the newest deal that has a valid price, and does nothing if there is none.
// Following is switched on outright, not through IsAnchorAtLast, so it holds even when newer deals
// without a valid price were skipped.
void COddTickChart::MoveInspectorToLastTick(BOOL bind) {
  CStockKey* key = GetStockKey();
  const int date = GetDayDate();
  if (!key || !GetTickModeData() || date == 0) return;
  int i = key->GetTickCurrentIndex(kOddStream) - 1;
  while (i >= 0 && !IsValidPrice(static_cast<int>(key->GetTickField(kOddStream, i, SF_PRICE)), key->GetSymbolType(),
                                 key->GetSubType()))
    --i;
  if (i < 0) return;
  if (bind) BindCurrentTool();
  NotifyToolLastValue(0, static_cast<double>(key->GetTickField(kOddStream, i, SF_PRICE)), date, i);
  RefreshToolAfterData(FALSE);
  SetFollowLastBar(TRUE);
}

// Rebuilds the rows from scratch and returns their number. When no deal is found the labels stay
// and the values read as missing, so the main rows do not jump; the value row under the pointer is
// left out.
int COddTickChart::GetInspectorLines(POINT pt, std::vector<CTickInspectRow>* rows) {
  rows->clear();
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (!key || !md || !m_pScheme) return 0;
  const int area = HitTestArea(&pt, nullptr, FALSE);
  CToolChartPos pos;
  const BOOL found = area >= 0 && area < 2 && PointToAnchor(area, &pt, &pos);
  const int i = found ? pos.nTime : -1;
  const CString missing = Load(kStrMissing), none("--"), shares = Load(kStrSharesUnit);
  // Looks at the odd-lot index for every row. The board-lot rows at the end depend on a different
  // index and so bypass this helper.
  auto add = [&](UINT label, const CString& value, int colour) {
    rows->push_back(CTickInspectRow{Load(label), i < 0 ? missing : value, m_pScheme->GetColor(colour)});
  };
  CString name, text;
  key->GetName(name);
  add(kStrName, name, kColFlat);
  const long t = i >= 0 ? key->GetTickField(kOddStream, i, SF_TIME) : kOddNone;
  add(kStrTime, Clock(t), kColFlat);
  const long price = i >= 0 ? key->GetTickField(kOddStream, i, SF_PRICE) : kOddNone;
  const long ref = GetRefPrice();
  text = none;
  if (Has(price)) key->GetPriceString(static_cast<int>(price), text);
  add(kStrOddPrice, text, kColFlat);
  // Needs both prices and a positive reference; otherwise change stays missing and both change
  // rows show dashes in the flat colour.
  const long change = Has(price) && Has(ref) && ref > 0 ? key->CalcPriceDiff(static_cast<int>(price), static_cast<int>(ref)) : kOddNone;
  text = none;
  if (Has(change)) key->GetPriceChangeString(static_cast<int>(change), text);
  add(kStrChange, text, BySign(change));
  text = none;
  if (Has(change)) key->GetPriceChangeRatioString(key->CalcPriceRatio(static_cast<int>(price), static_cast<int>(ref)), text);
  add(kStrChangePct, text, BySign(change));
  auto sharesText = [&](long v) {
    CString out;
    if (Has(v) && v >= 0) {
      FormatStockFieldValue(key, &out, static_cast<double>(v), SF_ODDVOLUME, nullptr, 0);
      out += shares;
    }
    return out;
  };
  const long side = i >= 0 ? key->GetTickField(kOddStream, i, 53) : kOddNone;
  add(kStrShares, sharesText(i >= 0 ? key->GetTickField(kOddStream, i, SF_ODDVOLUME) : kOddNone),
      side == '1' ? kColDown : side == '2' ? kColUp : kColFlat);
  // Sums the deals from the start of the stream up to the one shown, so the total belongs to that
  // moment, not to the whole day. Volumes of 100, missing and 50 give 150. The cost grows with the
  // deal's index.
  long day = 0;
  for (int k = 0; k <= i; ++k)
    if (const long v = key->GetTickField(kOddStream, k, SF_ODDVOLUME); Has(v) && v > 0) day += v;
  add(kStrDayShares, sharesText(day), kColFlat);
  // The board lot's last deal at that moment.
  int board = -1;
  // Searches backwards for the newest board-lot deal no later than the odd-lot deal, so the price
  // difference never uses a later price.
  if (Has(t))
    for (int k = key->GetTickCurrentIndex(kBoardDeals) - 1; k >= 0 && board < 0; --k)
      if (key->GetTickField(kBoardDeals, k, SF_TIME) <= t) board = k;
  if (md->GetShowOddPriceDifForOdd()) {
    text = none;
    const long bp = board >= 0 ? key->GetTickField(kBoardDeals, board, SF_PRICE) : kOddNone;
    if (Has(price) && Has(bp)) key->GetPriceChangeString(key->CalcPriceDiff(static_cast<int>(price), static_cast<int>(bp)), text);
    add(kStrOddDif, text, kColFlat);
  }
  if (found) {
    if (area == 0) {
      key->GetPriceString(static_cast<int>(pos.dValue), text);
      rows->push_back(CTickInspectRow{Load(kStrValue), text, m_pScheme->GetColor(VsRef(ref, static_cast<long>(pos.dValue)))});
    } else {
      const RECT rect = ToolArea(1);
      // The bottom row stands for 0 and the top row for m_volumeMax. With rows 100 to 200 and a
      // maximum of 500, row 150 gives 50 / 100 * 500 = 250 shares. The checks avoid dividing by a
      // zero height.
      const double v = rect.bottom - 1 > rect.top && m_volumeMax > 0
                           ? double(rect.bottom - 1 - pt.y) / (rect.bottom - 1 - rect.top) * m_volumeMax
                           : 0.0;
      rows->push_back(CTickInspectRow{Load(kStrValue), sharesText(static_cast<long>(std::max(0.0, v))), m_pScheme->GetColor(kColFlat)});
    }
  }
  if (md->GetShowTickChartForOdd()) {
    int minute = -1;
    if (Has(t))
      for (int k = key->GetTickCurrentIndex(kBoardStream) - 1; k >= 0 && minute < 0; --k)
        if (key->GetTickField(kBoardStream, k, SF_TIME) <= t) minute = k;
    const long mt = minute >= 0 ? key->GetTickField(kBoardStream, minute, SF_TIME) : kOddNone;
    const long mp = minute >= 0 ? key->GetTickField(kBoardStream, minute, SF_PRICE) : kOddNone;
    const long pref = key->GetField(6);
    rows->push_back(CTickInspectRow{Load(kStrTime), minute >= 0 ? Clock(mt) : missing, m_pScheme->GetColor(kColFlat)});
    text = missing;
    if (Has(mp)) key->GetPriceString(static_cast<int>(mp), text);
    rows->push_back(CTickInspectRow{Load(kStrPrice), text, m_pScheme->GetColor(VsRef(pref, mp))});
    text = none;
    const long mc = Has(mp) && Has(pref) && pref > 0 ? key->CalcPriceDiff(static_cast<int>(mp), static_cast<int>(pref)) : kOddNone;
    if (Has(mc)) key->GetPriceChangeRatioString(key->CalcPriceRatio(static_cast<int>(mp), static_cast<int>(pref)), text);
    rows->push_back(CTickInspectRow{Load(kStrRatio), text, m_pScheme->GetColor(BySign(mc))});
  }
  return static_cast<int>(rows->size());
}

// Shows the time under the chart and the value beside the labels. Any reason not to show,
// including show being FALSE, hides both tips first and returns FALSE.
BOOL COddTickChart::ShowInspectorTips(POINT pt, BOOL show) {
  CStockKey* key = GetStockKey();
  const int area = show && key ? HitTestArea(&pt, nullptr, FALSE) : -1;
  CToolChartPos pos;
  POINT at{};
  if (area < 0 || area > 1 || !PointToAnchor(area, &pt, &pos)) {
    m_tips.Hide();
    return FALSE;
  }
  // Only x is used: it moves the time tip to the deal's own column, while the value tip stays on
  // the pointer's row.
  AnchorToPoint(area, pos, &at);
  CString value;
  if (area == 0) {
    key->GetPriceString(static_cast<int>(pos.dValue), value);
  } else {
    const RECT rect = ToolArea(1);
    const double v = rect.bottom - 1 > rect.top && m_volumeMax > 0
                         ? double(rect.bottom - 1 - pt.y) / (rect.bottom - 1 - rect.top) * m_volumeMax
                         : 0.0;
    FormatStockFieldValue(key, &value, std::max(0.0, v), SF_ODDVOLUME, nullptr, 0);
  }
  CFontRef* font = LabelFont();
  const RECT labels = area == 0 ? m_rcPriceLabels : m_rcVolumeLabels;
  // The second tip is tried only if the first could be shown.
  const BOOL shown =
      m_tips.Show(this, font, 0, Clock(key->GetTickField(kOddStream, pos.nTime, SF_TIME)), POINT{at.x, m_rcTime.top},
                  CTickCursorTips::kCentreUnder, m_rcTime.left, m_rcTime.right) &&
      m_tips.Show(this, font, 1, value, POINT{labels.right, pt.y}, CTickCursorTips::kRightEndAt, labels.top, labels.bottom);
  UpdateWindow();
  return shown;
}

// The id changes with every 3 pixel cell, so the tool tip code sees a new tool and asks for fresh
// text as the mouse moves. At (30, 60) with area code 2 the upper part is 100 + 2 + 20000 = 20102.
// Cells repeat after 300 pixels.
INT_PTR COddTickChart::ToolTipId(POINT pt, int areaCode, int code) {
  return static_cast<INT_PTR>(((pt.x / 3 % 100) * 10 + areaCode + (pt.y / 3 % 100) * 1000)) * 65536 + code;
}

CString COddTickChart::GetToolTipText(POINT pt) {
  CStockKey* key = GetStockKey();
  const int area = HitTestArea(&pt, nullptr, FALSE);
  CToolChartPos pos;
  if (!key || area < 0 || area > 1 || !PointToAnchor(area, &pt, &pos)) return CString();
  CString price;
  key->GetPriceString(static_cast<int>(key->GetTickField(kOddStream, pos.nTime, SF_PRICE)), price);
  return Clock(key->GetTickField(kOddStream, pos.nTime, SF_TIME)) + " " + price;
}

// The framework declares this method const, hence the cast to store the text. The text is built
// here and kept in m_strTip, because the text callback set below makes the control ask for it
// later through OnNotify.
INT_PTR COddTickChart::OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const {
  auto* self = const_cast<COddTickChart*>(this);
  const RECT box{point.x - 1, point.y - 1, point.x + 1, point.y + 1};
  if (!self->GetStockKey() || !(box.left < m_rcBody.right && m_rcBody.left < box.right && box.top < m_rcBody.bottom &&
                                m_rcBody.top < box.bottom))
    return -1;
  const POINT p{point.x, point.y};
  // Only the price area has tips: its deals' time and price.
  const int code = Holds(m_rcPrice, p) ? 2 : Holds(m_rcVolume, p) ? 3 : 0;
  if (code != 2) return -1;
  self->m_strTip = self->GetToolTipText(p);
  // Without a deal there is no text, and -1 keeps an empty tip from appearing.
  if (self->m_strTip.IsEmpty()) return -1;
  const INT_PTR id = ToolTipId(p, code, 1);
  if (ti) {
    ti->hwnd = m_hWnd;
    ti->uId = static_cast<UINT_PTR>(id);
    ti->rect = box;
    ti->lpszText = LPSTR_TEXTCALLBACK;
  }
  return id;
}

BOOL COddTickChart::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Handles only tip text requests; every other notification goes to the base class.
  if (FillToolTipText(reinterpret_cast<NMHDR*>(lParam), m_strTip, TRUE)) {
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CTickChildWnd::OnNotify(wParam, lParam, pResult);
}

// Returning -1 makes window creation fail. The button is handed to m_pButton only after its
// pictures are loaded, and it starts hidden with no size until PlaceOptionsButton gives it a
// place.
int COddTickChart::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  auto button = std::make_unique<COddOptionsButton>();
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER;
  if (!button->Create("", style, CRect(0, 0, 0, 0), this, kIdOddOptionsButton)) return -1;
  if (!m_pScheme || !button->SetPictures(m_pScheme->GetStyle())) {
    button->DestroyWindow();
    return -1;
  }
  button->SetDisplayStyle(2, TRUE);
  button->ShowWindow(SW_HIDE);
  m_pButton = std::move(button);
  SyncOptions();
  EnableToolTips(TRUE);
  return 0;
}

// The button's window goes before the object that wraps it, and both before the base class cleans
// up. PlaceOptionsButton then finds no button and does nothing.
void COddTickChart::OnDestroy() {
  if (m_pButton) {
    if (m_pButton->m_hWnd) m_pButton->DestroyWindow();
    m_pButton.reset();
  }
  CTickChildWnd::OnDestroy();
}

void COddTickChart::PlaceOptionsButton(BOOL show) {
  if (!m_pButton || !m_pButton->m_hWnd) return;
  RECT now;
  m_pButton->GetWindowRect(&now);
  // GetWindowRect gives screen coordinates while m_rcButton is in client coordinates, so the two
  // can be compared only after this conversion.
  ScreenToClient(&now);
  const BOOL room = show && m_rcButton.right > m_rcButton.left && m_rcButton.bottom > m_rcButton.top;
  const RECT want = room ? m_rcButton : RECT{0, 0, 0, 0};
  // Moved only when the place changed: a move in every paint would paint the chart again.
  if (now.left != want.left || now.top != want.top || now.right != want.right || now.bottom != want.bottom)
    m_pButton->MoveWindow(want.left, want.top, want.right - want.left, want.bottom - want.top);
  if (!room) {
    if (m_pButton->IsWindowVisible()) m_pButton->ShowWindow(SW_HIDE);
    return;
  }
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (style != m_pButton->GetPictureStyle()) m_pButton->SetPictures(style);
  // SW_SHOWNA shows the button without activating it, so the keyboard focus stays where it is.
  if (!m_pButton->IsWindowVisible()) m_pButton->ShowWindow(SW_SHOWNA);
}

// Passes the inspector's deal index to the owning pane. It does nothing unless the inspector is
// the selected tool and has an anchor on this chart; a date of -1 means there is none.
void COddTickChart::SyncPaneTickIndex() {
  CDrawToolMgr* mgr = GetToolMgr();
  CTickPaneWnd* pane = FindOwnerTickPane();
  if (!mgr || !pane || !mgr->IsInspectorSelected()) return;
  const auto inspector = std::dynamic_pointer_cast<CInspectorTool>(mgr->GetCurrentTool());
  CToolObjectAnchor at;
  if (!inspector || !inspector->GetEditedObject(this, &at) || at.nDate == -1) return;
  pane->SyncTickIndex(at.nTime);
}

void COddTickChart::OnMouseMove(UINT flags, CPoint pt) {
  if (!IsTickInspectorOn(this)) m_tips.Hide();
  // The tool handling must come first, since the index passed on below is read from the inspector
  // after it has moved. A chart that is not the tool surface skips that handling.
  if (IsTickToolSurface(this)) CTickChildWnd::OnMouseMove(flags, pt);
  else CWnd::OnMouseMove(flags, pt);
  // A drag moves the inspector, and so does hovering on a page whose cross-line option is on.
  CDrawToolMgr* mgr = GetToolMgr();
  if (!mgr || !mgr->IsInspectorSelected() || !GetTickModeData()) return;
  const auto inspector = std::dynamic_pointer_cast<CInspectorTool>(mgr->GetCurrentTool());
  // The comparison is exact: the left button together with Shift or Ctrl does not count as a drag
  // here.
  if (flags == MK_LBUTTON || (inspector && inspector->IsHoverInspection(this))) SyncPaneTickIndex();
}

void COddTickChart::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (IsTickToolSurface(this)) CTickChildWnd::OnKeyDown(key, repeat, flags);
  else CWnd::OnKeyDown(key, repeat, flags);
  // Only these two keys pass on a new deal index, after the tool handling above has moved the
  // anchor.
  if (key == VK_LEFT || key == VK_RIGHT) SyncPaneTickIndex();
}

void COddTickChart::OnLButtonDblClk(UINT flags, CPoint pt) {
  CDrawToolMgr* mgr = GetToolMgr();
  CTickPaneWnd* pane = FindOwnerTickPane();
  // Not the pane's choice, or after the close, the click is the window's plain double click.
  if (!mgr || !pane || !GetTickModeData() || !IsSubchartOffered() || IsMarketOver() ||
      !Holds(m_rcBody, POINT{pt.x, pt.y})) {
    CTickChildWnd::OnLButtonDblClk(flags, pt);
    return;
  }
  // The inspector on and off from the chart itself.
  if (CTickChildWnd* chart = pane->GetChartWnd()) mgr->ReleaseWnd(chart);
  // Decided before SelectTool changes the selection, then reused for the message to the frame and
  // for the branch below.
  const int type = mgr->IsInspectorSelected() ? kToolModify : kToolInspector;
  mgr->SelectTool(type);
  // The main frame's tool bar follows the choice.
  if (IPaintHost* host = GetPaintHost())
    if (CFrameWnd* frame = host->FindOwnerFrame(pane); frame && frame->m_hWnd)
      frame->SendMessage(WM_PANE_MODE_CHANGED, static_cast<WPARAM>(type), 1);
  if (type == kToolInspector) {
    // The chart takes the tools before the inspector is bound and moved to the newest deal.
    TickChartTakeTools(this);
    MoveInspectorToLastTick(TRUE);
  } else {
    m_tips.Hide();
  }
}

void COddTickChart::OnShowWindow(BOOL show, UINT status) {
  CWnd::OnShowWindow(show, status);
  // Without this the tips could stay up after the chart itself is hidden.
  if (!show) m_tips.Hide();
}
