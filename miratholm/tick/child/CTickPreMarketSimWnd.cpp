/*
 * Shows the simulated pre-open matches as a list or a chart inside a container with two view
 * buttons. The container passes symbol, data, settings and colour events to both views, whichever
 * is shown, and its paint code swaps them for a notice when the symbol does not qualify. Each view
 * keeps its own CTickModeData, filled from the owner pane before its window is created and synced
 * again before the base class handles later events. The chart parses two period texts of the key
 * into a session table, against which its axis labels, price line and volume bars are placed.
 */
#include "miratholm/tick/child/CTickPreMarketSimWnd.h"

#include <algorithm>
#include <cstdio>
#include <climits>
#include <cstdlib>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickPMSTSWnd, CTickTSWnd)
IMPLEMENT_DYNCREATE(CTickPMSChartWnd, CTickChartWnd)
IMPLEMENT_DYNCREATE(CTickPreMarketSimWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickPMSTSWnd, CTickTSWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTickPMSChartWnd, CTickChartWnd)
  ON_WM_CREATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTickPreMarketSimWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_COMMAND(1101, OnListButton)
  ON_COMMAND(1102, OnChartButton)
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

// The two button ids must equal the literals 1101 and 1102 in the container's message map, or a
// press reaches no handler.
constexpr UINT kListId = 7710, kChartId = 7711, kListButtonId = 1101, kChartButtonId = 1102;
// First picture of each button; the colour style 0 to 5 is added to it. The runs touch: the list's
// ends at 7667 and the chart's starts at 7668, so neither can grow without moving the other.
constexpr UINT kBmpList = 7662, kBmpChart = 7668;
constexpr UINT kStrKindTitle = 39090, kStrNoKind = 62907;
// Minutes added to the end of the second period only; see PeriodsOf.
constexpr int kExtraMinutes = 2;

// Only the first four columns' layout shows: the simulation has no further columns.
const int kPmsLayouts[6][7] = {{47, 49, 50, 48, 51}, {}, {}, {}, {}, {}};
// Used columns per layout, index for index with kPmsLayouts: five of the seven slots in the first,
// none in the rest. A column added there shows only once its count is raised here.
const int kPmsCounts[6] = {5, 0, 0, 0, 0, 0};

CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}
// A tick field can be absent in two ways, as LONG_MIN or as kTickNoValue; both must be ruled out
// before the number is used as a time.
bool IsValue(long v) { return v != LONG_MIN && v != kTickNoValue; }

// The pane's font size and faces into a window's own settings.
void CopyFonts(CTickChildWnd* w, CTickModeData& own) {
  CTickPaneWnd* pane = w->FindOwnerTickPane();
  CTickModeData* md = pane ? pane->GetTickModeData() : nullptr;
  // Without a pane the window keeps the settings it already has; InitFromPane has supplied
  // defaults by then.
  if (!md) return;
  own.SetFontSize(md->GetFontSize());
  own.SetTextFontFace(md->GetTextFontFace());
  own.SetDigitFontFace(md->GetDigitFontFace());
  // The symbol is copied along with the fonts, so each sync also moves the view's settings to the
  // pane's current symbol.
  CString symbol;
  md->GetSymbolID(&symbol);
  own.SetSymbolID(symbol, TRUE, FALSE);
}

// A simulation window's own settings before it is made: the symbol and the owner pane's fonts,
// the system's defaults without a tick pane.
void InitFromPane(CTickChildWnd* w, CTickModeData& own) {
  // The symbol comes from the window's key here, while CopyFonts takes it from the pane's
  // settings. Without a key the settings keep the symbol they had.
  if (CStockKey* key = w->GetStockKey()) {
    CString id;
    key->GetID(id);
    own.SetSymbolID(id, TRUE, FALSE);
  }
  CTickPaneWnd* pane = w->FindOwnerTickPane();
  if (CTickModeData* md = pane ? pane->GetTickModeData() : nullptr) {
    own.SetFontSize(md->GetFontSize());
    own.SetTextFontFace(md->GetTextFontFace());
    own.SetDigitFontFace(md->GetDigitFontFace());
    // The pane's fonts win; the system defaults below are read only when no pane or no pane
    // settings were found.
    return;
  }
  CString text, digit;
  GetSysParam().GetDefaultFontFaces(text, digit);
  own.SetFontSize(GetSysParam().GetDefaultFont());
  own.SetTextFontFace(text);
  own.SetDigitFontFace(digit);
}

}  // namespace

// ---- The list ---------------------------------------------------------------------------------

CTickPMSTSWnd::CTickPMSTSWnd() {
  SetSeries(TS_PREMARKET);
  SetLayouts(kPmsLayouts, kPmsCounts);
  m_settings.SetSubchart(kTickKindPreMarketSim);
}

// Hands out the list's own settings instead of the pane's. Changes in the pane therefore reach the
// list only through SyncFontsFromPane.
CTickModeData* CTickPMSTSWnd::GetTickModeData() { return &m_settings; }

int CTickPMSTSWnd::OnCreate(LPCREATESTRUCT cs) {
  // The list's fonts are the pane's from its first paint on, not only after a settings change.
  m_settings.SetSubchart(kTickKindPreMarketSim);
  // Has to run before the base OnCreate, which then already finds the symbol and fonts in
  // m_settings.
  InitFromPane(this, m_settings);
  return CTickTSWnd::OnCreate(cs);
}

void CTickPMSTSWnd::SyncFontsFromPane() { CopyFonts(this, m_settings); }

// The sync comes first so that the base class handles the change with the new fonts, not the
// previous ones.
void CTickPMSTSWnd::OnSettingsChanged() {
  SyncFontsFromPane();
  CTickTSWnd::OnSettingsChanged();
}

void CTickPMSTSWnd::OnShowChanged(BOOL show) {
  SyncFontsFromPane();
  CTickTSWnd::OnShowChanged(show);
}

// Replaces just one case, a field 51 that is exactly 0, with a fixed text and colours. Other
// fields, other values and a missing key go to the base list. In the replaced case color and back
// are written through, so they must point to valid ints.
CString CTickPMSTSWnd::CellText(int row, int field, int* color, int* back) {
  CStockKey* key = GetStockKey();
  if (field == 51 && key && key->GetTickField(m_nSeries, row, 51) == 0) {
    *color = 27;
    *back = 0;
    return Load(39118);
  }
  return CTickTSWnd::CellText(row, field, color, back);
}

// ---- The chart --------------------------------------------------------------------------------

namespace {

// The fixed view the simulation chart always shows, whatever the pane's settings say.
void SetFixedView(CTickModeData& settings) {
  // Applied in the constructor and again before creation. CopyFonts touches none of these values,
  // so later syncs leave the view as set here.
  settings.SetLayout(1);
  settings.SetSubchart(kTickKindPreMarketSim);
  settings.SetShowTab(0);
  settings.SetShowInd(0);
  settings.SetShowBenchmark(0);
  // The value 2 keeps DrawTimeAxis on its own five-minute labels; 3 would hand the axis to the
  // base chart.
  settings.SetChart(2);
  settings.SetVolume(3);
}

}  // namespace

CTickPMSChartWnd::CTickPMSChartWnd() {
  // Ticks are read through m_nMainSeries throughout the drawing code below, so this choice decides
  // which matches the chart shows.
  m_nMainSeries = TS_PREMARKET;
  m_nQuoteSeries = TS_PREMARKET;
  SetFixedView(m_settings);
}

CTickModeData* CTickPMSChartWnd::GetTickModeData() { return &m_settings; }

void CTickPMSChartWnd::SyncFontsFromPane() { CopyFonts(this, m_settings); }

// Parses texts of the form hhmmhhmm into start and end in seconds of the day. "08300845" gives
// 30600 to 31500. As V2, "08450900" with extra 2 gives 31500 to 32520, that is 08:45 to 09:02. The
// result holds at most two periods, with starts and ends of equal length.
TickSessionTable CTickPMSChartWnd::PeriodsOf(const CString& v1, const CString& v2, int extra) {
  TickSessionTable t;
  const CString texts[2] = {v1, v2};
  for (int i = 0; i < 2; ++i) {
    if (texts[i].IsEmpty()) continue;
    // A leading zero is lost in the number without harm, because the parts are cut off from the
    // right: 8300845 still yields 8, 30, 8 and 45.
    const long v = std::atol(texts[i]);
    const int hh = static_cast<int>(v / 1000000), mm = static_cast<int>(v / 10000 % 100);
    const int eh = static_cast<int>(v / 100 % 100), em = static_cast<int>(v % 100);
    const unsigned start = static_cast<unsigned>(hh * 3600 + mm * 60);
    // The extra belongs to the second text, not to the last period found: with V2 empty, V1 is not
    // lengthened.
    const unsigned end = static_cast<unsigned>((eh * 60 + em + (i == 1 ? extra : 0)) * 60);
    // Empty and backward periods are dropped, so each stored period has its end after its start. A
    // period running past midnight is dropped by the same test.
    if (end <= start) continue;
    t.starts.push_back(start);
    t.ends.push_back(end);
  }
  return t;
}

BOOL CTickPMSChartWnd::SetupPeriods() {
  // Cleared before the key is looked up, so that a missing key leaves no periods of an earlier
  // symbol behind.
  m_periods = TickSessionTable();
  CStockKey* key = GetStockKey();
  if (!key) return FALSE;
  CString v1, v2;
  key->GetExtAttrField(23, "V1", v1);
  key->GetExtAttrField(23, "V2", v2);
  m_periods = PeriodsOf(v1, v2, kExtraMinutes);
  // TRUE says that a key was there, not that it has periods: with both texts empty the table is
  // empty too. Test Count() for that.
  return TRUE;
}

// For 08:30 to 08:45 followed by 08:45 to 09:02 the result is 08:30, 08:35, 08:40, 08:45/08:45,
// 08:50, 08:55 and 09:00. The second period ends between two steps, so 09:02 gets no label.
std::vector<PmsAxisLabel> CTickPMSChartWnd::AxisLabels(const TickSessionTable& periods) {
  std::vector<PmsAxisLabel> out;
  CString label, pending;
  char buf[16];
  const int n = periods.Count();
  for (int p = 0; p < n; ++p) {
    const unsigned start = periods.starts[static_cast<size_t>(p)], end = periods.ends[static_cast<size_t>(p)];
    if (end <= start) continue;
    for (unsigned t = start; t <= end; t += 300) {
      // Rounds down to the full minute. Periods from PeriodsOf start on full minutes, so there u
      // equals t.
      const unsigned u = t / 60 * 60;
      if (u >= start) {
        std::snprintf(buf, sizeof buf, "%02u:%02u", u / 3600 % 100, u / 60 % 60);
        label = buf;
      }
      // pending carries the last label of the previous period over to the first step of this one,
      // where the two are joined.
      if (t == start && !pending.IsEmpty()) {
        label = pending + "/" + label;
        pending.Empty();
      }
      // Must be set before the continue below: the end label skipped there survives only in
      // pending, until the next period's start uses it.
      pending = label;
      // A period's end that another period follows is named by the next period's first label.
      if (t == end && p + 1 < n) continue;
      out.push_back(PmsAxisLabel{u, label});
    }
  }
  return out;
}

void CTickPMSChartWnd::DrawTimeAxis(CDC* dc, const TickChartLayout& l) {
  // Cleared ahead of the early returns, so GetDrawnLabels does not report labels of an earlier
  // paint when nothing is drawn now.
  m_drawn.clear();
  CTickModeData* md = GetTickModeData();
  // The base chart's own axis in its alternative mode.
  if (md && md->GetChart() == 3) {
    CTickChartWnd::DrawTimeAxis(dc, l);
    return;
  }
  CColorScheme* scheme = GetColorScheme();
  const RECT& plot = l.pricePlot;
  const int zeroW = DigitWidth(dc, "0"), zeroH = DigitHeight(dc);
  // Leaves the axis out when the price plot is narrower than two digits or lower than one.
  if (!scheme || plot.right - plot.left < 2 * zeroW || plot.bottom - plot.top < zeroH) return;
  const int gap = std::max(3, zeroW);
  const RECT& band = l.timeAxis;
  // Marks and grid lines reach down to the volume plot's lower edge when m_nVolumeMode is 1,
  // otherwise just to the price plot's.
  const int bottom = m_nVolumeMode == 1 ? l.volumePlot.bottom : plot.bottom;
  const COLORREF text = scheme->GetColor(74), back = scheme->GetColor(20);
  const COLORREF grid = scheme->GetColor(73);
  int lastRight = 0, lastGrid = -1;
  bool drawnOne = false;
  for (const PmsAxisLabel& a : AxisLabels(m_sessions)) {
    const int x = XOfTime(a.time, plot);
    const int w = DigitWidth(dc, a.text);
    // Labels are centred on x and dropped when they come too close to the last drawn one. With a
    // gap of 6 and labels 30 wide, one at x 50 ends at 65; the next at x 80 would start at 65 and
    // is dropped, one at x 100 starts at 85 and stays. The first label has no neighbour, so
    // drawnOne exempts it from the gap test.
    if ((!drawnOne || lastRight + gap < x - w / 2) && x + w / 2 < band.right) {
      RECT r{x - w / 2, band.top, x - w / 2 + w, band.bottom};
      // Only the clip rectangle is cut at the band's edge. The text keeps its origin, so a label
      // at the far left loses its left part instead of shifting away from its time.
      r.left = std::max(r.left, band.left);
      const COLORREF oldText = dc->SetTextColor(text), oldBack = dc->SetBkColor(back);
      dc->ExtTextOut(x - w / 2, band.top, ETO_CLIPPED | ETO_OPAQUE, &r, a.text, nullptr);
      dc->SetBkColor(oldBack);
      dc->SetTextColor(oldText);
      RECT mark{x, bottom, x + 1, bottom + zeroH / 2};
      dc->FillSolidRect(&mark, text);
      // Written as w - w / 2 so that an odd width keeps its last pixel: 31 wide counts 15 to the
      // left and 16 to the right.
      lastRight = x + w - w / 2;
      drawnOne = true;
      m_drawn.push_back(a);
    }
    // Grid lines are drawn for dropped labels too. Those on the plot's borders are left out, as is
    // a second one at the same x.
    if (x != plot.left + 1 && x != plot.right - 1 && x != lastGrid) {
      DrawDottedLine(dc, x, plot.top + 1, x, bottom, 0xAA, grid, back);
      lastGrid = x;
    }
  }
}

void CTickPMSChartWnd::InitOwnSettings() {
  SetFixedView(m_settings);
  InitFromPane(this, m_settings);
}

int CTickPMSChartWnd::OnCreate(LPCREATESTRUCT cs) {
  // The settings must be complete before the base class creates the chart, since GetTickModeData
  // already returns them then.
  InitOwnSettings();
  return CTickChartWnd::OnCreate(cs);
}

void CTickPMSChartWnd::BuildSessionTable(CStockKey*) {
  // The chart runs over the simulation's periods, not the trading day's sessions.
  SetupPeriods();
  // Copied whatever SetupPeriods returns: without a key this empties the session table instead of
  // keeping old periods.
  m_sessions = m_periods;
}

// Both ends count as inside, so with a period of 30600 to 31500 a match at 31500 still belongs to
// it.
bool CTickPMSChartWnd::InFirstPeriods(const TickSessionTable& periods, long time) {
  // Negative times go first, because the cast to unsigned would turn them into huge values.
  if (time < 0) return false;
  const unsigned t = static_cast<unsigned>(time);
  for (int i = 0; i < std::min(periods.Count(), 4); ++i)
    if (t >= periods.starts[static_cast<size_t>(i)] && t <= periods.ends[static_cast<size_t>(i)]) return true;
  return false;
}

void CTickPMSChartWnd::TakeTimePrices(CStockKey* key, const std::function<void(long)>& take) {
  // The simulation's own prices, never the day's quote: the range starts empty and the
  // reference price stands in when no simulated match has a price.
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  // Prices are handed over as stored, without the time and exclusion tests that DrawTimePriceLine
  // applies.
  for (int i = 0; i < n; ++i) take(GetTickField(key, m_nMainSeries, i, SF_PRICE));
}

void CTickPMSChartWnd::DrawTimePriceLine(CDC* dc, CStockKey* key, const RECT& p) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetColorScheme();
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  // Reset before the early return, so the getters report no value when this paint draws no line.
  m_high = m_low = kTickNoValue;
  if (!dc || !key || !md || !scheme || n <= 0 || m_sessions.Count() == 0) return;
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  const int width = std::clamp(md->GetLineWidth(), 1, 4);
  // With line colour 2 rising and falling segments get their own colours; otherwise the three pens
  // look alike.
  const bool byDirection = md->GetLineColor() == 2;
  CPen flat(PS_SOLID, width, scheme->GetColor(78));
  CPen up(PS_SOLID, width, scheme->GetColor(byDirection ? 76 : 78));
  CPen down(PS_SOLID, width, scheme->GetColor(byDirection ? 77 : 78));
  // Declared after the pens and therefore destroyed before them, while whichever pen was selected
  // last still exists.
  CPenSelector ps(dc, &flat);
  auto yOf = [&](long price) { return TickValueToY(price, m_nPriceBottom, m_nPriceTop, p.top, p.bottom); };
  int ref = GetReferencePrice(key);
  // Without a valid reference price the lead-in runs at the middle of the price range: 17900 to
  // 18100 gives 18000.
  if (!IsValidPrice(ref, type, sub)) ref = m_nPriceBottom + (m_nPriceTop - m_nPriceBottom) / 2;
  // The lead-in at the reference price from the area's edge to the first period's start.
  int lastX = XOfTime(m_sessions.starts.front(), p);
  // Starting from the reference makes the first match's segment rise or fall against it.
  long lastPrice = ref;
  dc->MoveTo(LeadInX(p), yOf(ref));
  dc->LineTo(lastX, yOf(ref));
  int spanX = lastX, spanHigh = yOf(ref), spanLow = spanHigh;
  bool spanOpen = false;
  // Draws the vertical stroke for several prices at one x. LineTo leaves out its end pixel, hence
  // the - 1: for y values 120, 110 and 115 it runs from 120 towards 109 and covers 120 to 110. A
  // single price needs no stroke.
  auto flushSpan = [&] {
    if (!spanOpen || spanHigh == spanLow) return;
    dc->MoveTo(spanX, spanLow);
    dc->LineTo(spanX, spanHigh - 1);
  };
  for (int i = 0; i < n; ++i) {
    const long t = GetTickField(key, m_nMainSeries, i, SF_TIME), price = GetTickField(key, m_nMainSeries, i, SF_PRICE);
    // A skipped match does not break the line: lastX and lastPrice stay, and the next accepted one
    // connects to them.
    if (!IsValue(t) || !IsValidPrice(static_cast<int>(price), type, sub) || !InFirstPeriods(m_sessions, t)) continue;
    if (IsTickExcluded(i)) continue;
    const int x = XOfTime(static_cast<unsigned>(t), p), y = yOf(price);
    // The strict comparison keeps the time of the first match at the highest price when later ones
    // equal it; the lowest price works the same way.
    if (m_high == kTickNoValue || price > m_high) {
      m_high = price;
      m_highTime = static_cast<unsigned>(t);
    }
    if (m_low == kTickNoValue || price < m_low) {
      m_low = price;
      m_lowTime = static_cast<unsigned>(t);
    }
    if (spanOpen && x == spanX) {
      // Ticks at one x widen that x's span from its lowest to its highest price.
      spanHigh = std::min(spanHigh, y);
      spanLow = std::max(spanLow, y);
    } else {
      // Comes before the pen changes, so the finished stroke keeps the colour of the segment that
      // led to it.
      flushSpan();
      dc->SelectObject(price > lastPrice ? &up : price < lastPrice ? &down : &flat);
      // The stroke has moved the pen position, so the segment is started anew from the last price
      // at the previous x, not from an end of the stroke.
      dc->MoveTo(lastX, spanOpen ? yOf(lastPrice) : yOf(ref));
      dc->LineTo(x, y);
      spanX = x;
      spanHigh = spanLow = y;
      spanOpen = true;
    }
    lastX = x;
    lastPrice = price;
  }
  flushSpan();
  // A lone point still shows.
  if (spanOpen) dc->SetPixel(lastX, yOf(lastPrice), scheme->GetColor(78));
}

void CTickPMSChartWnd::DrawTimeVolume(CDC* dc, const TickChartLayout& l) {
  CStockKey* key = GetStockKey();
  CColorScheme* scheme = GetColorScheme();
  // With no positive maximum there is no scale to draw bars against.
  if (!dc || !key || !scheme || m_nVolumeMax <= 0) return;
  const RECT& v = l.volumePlot;
  CPen pen(PS_SOLID, 1, scheme->GetColor(75));
  CPenSelector ps(dc, &pen);
  const BOOL linear = IsLinearVolumeScale();
  const int64_t top = GetVolumeAxisTop(dc, l);
  const int n = GetTickCurrentIndex(key, m_nMainSeries);
  for (int i = 0; i < n; ++i) {
    const long t = GetTickField(key, m_nMainSeries, i, SF_TIME), vol = GetTickField(key, m_nMainSeries, i, SF_VOLUME);
    if (!IsValue(t) || !InFirstPeriods(m_sessions, t) || !IsValidNonNegative(static_cast<double>(vol)) || vol <= 0) continue;
    // A simulated match's bar stands at its own time, not at its minute's start.
    const int x = XOfTime(static_cast<unsigned>(t), v);
    if (x < v.left || x >= v.right) continue;
    // The - 1 on the end again makes up for the pixel LineTo leaves out. Bars at the same x cover
    // each other and are not added up, so the tallest one shows.
    dc->MoveTo(x, v.bottom - 1);
    dc->LineTo(x, TickVolumeToY(vol, top, v.top, v.bottom, linear) - 1);
  }
}

void CTickPMSChartWnd::OnSymbolChanged() {
  // Brings the pane's new symbol as well as its fonts into m_settings before the base chart
  // reacts.
  SyncFontsFromPane();
  CTickChartWnd::OnSymbolChanged();
}

void CTickPMSChartWnd::OnSettingsChanged() {
  SyncFontsFromPane();
  CTickChartWnd::OnSettingsChanged();
}

void CTickPMSChartWnd::OnShowChanged(BOOL show) {
  SyncFontsFromPane();
  CTickChartWnd::OnShowChanged(show);
}

// ---- The container ----------------------------------------------------------------------------

bool CTickPreMarketSimWnd::IsPreMarketSymbol(int exchange, int type, int sub) {
  // On exchange 3, type 9 qualifies with any subtype and type 6 with any but 1: (3, 9, 1) and (3,
  // 6, 0) pass, (3, 6, 1) does not.
  return exchange == 3 && (type == 9 || (type == 6 && sub != 1));
}

bool CTickPreMarketSimWnd::IsPreMarketSymbol() {
  CStockKey* key = GetStockKey();
  // A TRUE result implies a key, which OnSymbolChanged relies on when it uses the key without
  // another test.
  return key && IsPreMarketSymbol(key->GetExchID(), key->GetSymbolType(), key->GetSubType());
}

int CTickPreMarketSimWnd::OnCreate(LPCREATESTRUCT cs) {
  // Returning -1 from here or below makes the creation of the window fail.
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  CTickModeData* md = GetTickModeData();
  if (!md) return -1;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER;
  // The buttons start with an empty rectangle and get their place in OnSize.
  if (!m_btnList.Create("", style, RECT{}, this, kListButtonId) ||
      !m_btnChart.Create("", style | WS_GROUP, RECT{}, this, kChartButtonId))
    return -1;
  m_btnList.SetDisplayStyle(2, FALSE);
  m_btnChart.SetDisplayStyle(2, FALSE);
  LoadButtonPictures();
  m_pList = std::make_unique<CTickPMSTSWnd>();
  m_pChart = std::make_unique<CTickPMSChartWnd>();
  // The owner has to be set before Create, because Create runs the view's OnCreate, which already
  // looks for the owner pane.
  m_pList->SetOwnerPane(this);
  m_pChart->SetOwnerPane(this);
  if (!m_pList->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kListId) ||
      !m_pChart->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kChartId))
    return -1;
  // Any stored value other than 2 selects the list. ApplyView comes last because it does nothing
  // until both views have windows.
  m_nView = md->GetPreMarketSim() == 2 ? 2 : 1;
  ApplyView();
  return 0;
}

void CTickPreMarketSimWnd::LoadButtonPictures() {
  if (!m_pScheme) return;
  int s = m_pScheme->GetStyle();
  if (s < 0) return;
  // Styles above 5 have no pictures of their own and use those of style 3: style 7 loads 7665 and
  // 7671.
  if (s > 5) s = 3;
  const COLORREF mask = RGB(192, 192, 192);
  const UINT ids[2] = {kBmpList + static_cast<UINT>(s), kBmpChart + static_cast<UINT>(s)};
  CGoxTwoStateBtn* buttons[2] = {&m_btnList, &m_btnChart};
  for (int i = 0; i < 2; ++i) {
    // A colour change can come before the buttons exist; OnCreate loads the pictures once they do.
    if (!buttons[i]->m_hWnd) continue;
    buttons[i]->SetBitmap(ids[i], 32, 16, 0, mask);
    buttons[i]->Invalidate();
  }
}

void CTickPreMarketSimWnd::ShowButtons(bool show) {
  if (!show) {
    // Hiding also releases both buttons; ApplyView sets the held one again when they come back.
    m_btnList.SetCheck(0);
    m_btnChart.SetCheck(0);
  }
  if (m_btnList.m_hWnd) m_btnList.ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (m_btnChart.m_hWnd) m_btnChart.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

RECT CTickPreMarketSimWnd::GetButtonRect(int i) {
  CGoxTwoStateBtn& b = GetButton(i);
  RECT r = {};
  if (!b.m_hWnd) return r;
  b.GetWindowRect(&r);
  ScreenToClient(&r);
  return r;
}

// The shown view's button stands up, the other is held down.
void CTickPreMarketSimWnd::ApplyView() {
  if (!m_pList || !m_pList->m_hWnd || !m_pChart || !m_pChart->m_hWnd) return;
  m_btnList.SetCheck(m_nView == 1 ? 0 : 1);
  m_btnChart.SetCheck(m_nView == 2 ? 0 : 1);
  m_pList->ShowWindow(m_nView == 1 ? SW_SHOW : SW_HIDE);
  m_pChart->ShowWindow(m_nView == 2 ? SW_SHOW : SW_HIDE);
}

void CTickPreMarketSimWnd::SetView(int view) {
  // Anything but 2 means the list, the same rule as in OnCreate.
  view = view == 2 ? 2 : 1;
  CTickModeData* md = GetTickModeData();
  if (!md) return;
  if (view == m_nView) {
    // A press on the shown view's button toggled it: it stands up again.
    ApplyView();
    return;
  }
  // m_nView has to change before ApplyView, which reads it to choose the window to show and the
  // button to hold down.
  m_nView = view;
  md->SetPreMarketSim(view);
  ApplyView();
  // Only the view that has just appeared is told, so that it takes over the pane's fonts again
  // before it paints.
  if (m_nView == 1 && m_pList) m_pList->OnShowChanged(TRUE);
  if (m_nView == 2 && m_pChart) m_pChart->OnShowChanged(TRUE);
  if (m_hWnd) Invalidate(TRUE);
}

void CTickPreMarketSimWnd::OnListButton() { SetView(1); }
void CTickPreMarketSimWnd::OnChartButton() { SetView(2); }

void CTickPreMarketSimWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || !GetStockKey()) return;
  // A strip of 2 pixels, then the row of the view buttons, 32 wide every 36 pixels.
  const RECT row{0, 2, cx, 22};
  if (row.bottom > cy) return;  // too low for the buttons: the windows keep their place
  CGoxTwoStateBtn* buttons[2] = {&m_btnList, &m_btnChart};
  for (int i = 0; i < 2; ++i) {
    const int left = row.left + 36 * i;
    // A button that does not fit keeps its old place. At a width of 60 the list's takes 0 to 32,
    // while the chart's would end at 68 and is not moved.
    if (!buttons[i]->m_hWnd || left + 32 > row.right) continue;
    buttons[i]->MoveWindow(left, row.top, 32, row.bottom - row.top, TRUE);
    buttons[i]->ShowWindow(SW_SHOW);
  }
  // Both views get this same area, for 200 by 100 the part from 22 down to 100. DrawBackground
  // uses it to place the shown view.
  m_content = RECT{0, row.bottom, cx, cy};
  if (m_pList && m_pList->m_hWnd) m_pList->MoveWindow(&m_content, TRUE);
  if (m_pChart && m_pChart->m_hWnd) m_pChart->MoveWindow(&m_content, TRUE);
}

// TRUE means the notice was painted and nothing else should be. The call also shows or hides the
// buttons and views, so after a symbol change a repaint is enough to switch between content and
// notice. m_pScheme must be set; both callers here test it first.
BOOL CTickPreMarketSimWnd::DrawNoDataNotice(CDC* dc) {
  if (!m_pList || !m_pChart || !m_pList->m_hWnd || !m_pChart->m_hWnd) return FALSE;
  if (IsPreMarketSymbol()) {
    ShowButtons(true);
    ApplyView();
    return FALSE;
  }
  ShowButtons(false);
  m_pList->ShowWindow(SW_HIDE);
  m_pChart->ShowWindow(SW_HIDE);
  RECT rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, m_pScheme->GetColor(20));
  CString notice = Load(kStrNoKind);
  // The message holds a %s that takes the title of this window kind.
  notice.Replace("%s", Load(kStrKindTitle));
  CTickModeData* md = GetTickModeData();
  CFontRef* f = md ? md->GetFont(0) : nullptr;
  CFontSelector fs(dc, f ? f->GetFont() : nullptr);
  const int mode = dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pScheme->GetColor(21));
  dc->DrawText(notice, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc->SetBkMode(mode);
  return TRUE;
}

void CTickPreMarketSimWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    // The result is not needed: when the symbol qualifies, the views are windows and paint
    // themselves.
    DrawNoDataNotice(target);
  });
}

void CTickPreMarketSimWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, m_pScheme->GetColor(20));
  if (DrawNoDataNotice(dc) || !GetStockKey()) return;
  // The picture holds the view buttons, then the shown view, each at its place.
  for (int i = 0; i < 2; ++i) {
    CGoxTwoStateBtn& b = GetButton(i);
    if (!b.m_hWnd) continue;
    const RECT r = GetButtonRect(i);
    // Moved from where the caller put this window's origin (the pane moves it to the window).
    const CPoint old = dc->OffsetViewportOrg(r.left * scale, r.top * scale);
    b.Printing(dc);
    dc->SetViewportOrg(old.x, old.y);
  }
  // The cast gives both branches the common base type; without it the two pointer types would not
  // match.
  CTickChildWnd* shown = m_nView == 1 ? static_cast<CTickChildWnd*>(m_pList.get()) : m_pChart.get();
  if (!shown || !shown->m_hWnd) return;
  const CPoint old = dc->OffsetViewportOrg(m_content.left * scale, m_content.top * scale);
  shown->DrawBackground(dc, scale);
  dc->SetViewportOrg(old.x, old.y);
}

void CTickPreMarketSimWnd::OnSymbolChanged() {
  // The key is asked for quote and ticks before the views are told. For other symbols only the
  // repaint below happens, which brings up the notice.
  if (IsPreMarketSymbol()) {
    CStockKey* key = GetStockKey();
    key->UpdateQuote();
    key->UpdateTick(TS_PREMARKET, 0, 0);
    if (m_pList) m_pList->OnSymbolChanged();
    if (m_pChart) m_pChart->OnSymbolChanged();
  }
  if (m_hWnd) Invalidate();
}

void CTickPreMarketSimWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  // Data for a symbol without simulation is ignored, since only the notice is on screen.
  if (!IsPreMarketSymbol() || !m_hWnd) return;
  Invalidate();
  if (m_pList) m_pList->OnHalpDataNotify(kind, data, mine);
  if (m_pChart) m_pChart->OnHalpDataNotify(kind, data, mine);
}

void CTickPreMarketSimWnd::OnSettingsChanged() {
  if (IsPreMarketSymbol()) {
    if (m_pList) m_pList->OnSettingsChanged();
    if (m_pChart) m_pChart->OnSettingsChanged();
  }
  if (m_hWnd) Invalidate();
}

void CTickPreMarketSimWnd::OnColorSchemeChanged() {
  // Passed on whatever the symbol is, so hidden views have the right colours when they are shown
  // later.
  if (m_pList) m_pList->OnColorSchemeChanged();
  if (m_pChart) m_pChart->OnColorSchemeChanged();
  LoadButtonPictures();
  if (m_hWnd) Invalidate();
}

void CTickPreMarketSimWnd::OnShowChanged(BOOL show) {
  if (!show) return;
  if (IsPreMarketSymbol()) {
    // Data is requested afresh on every show, before the views are told they are visible.
    OnSymbolChanged();
    if (m_pList) m_pList->OnShowChanged(TRUE);
    if (m_pChart) m_pChart->OnShowChanged(TRUE);
  } else if (m_hWnd) {
    Invalidate();
  }
}

void CTickPreMarketSimWnd::RedrawNow() {
  if (IsPreMarketSymbol()) {
    OnSymbolChanged();
    if (m_pList) m_pList->RedrawNow();
    if (m_pChart) m_pChart->RedrawNow();
  }
  if (!m_hWnd) return;
  Invalidate();
  // UpdateWindow paints at once but only what is marked as invalid, so it has to follow
  // Invalidate.
  UpdateWindow();
}

void CTickPreMarketSimWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  // Goes to the list even while the chart is shown. The message is rebuilt from its parts, without
  // the scroll bar's handle.
  if (m_pList && m_pList->m_hWnd) m_pList->SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), 0);
}

void CTickPreMarketSimWnd::OnKeyDown(UINT ch, UINT rep, UINT flags) {
  // Puts the repeat count back into the low word and the flags into the high word, the layout
  // WM_KEYDOWN has.
  if (m_pList && m_pList->m_hWnd) m_pList->SendMessage(WM_KEYDOWN, ch, MAKELPARAM(rep, flags));
}
