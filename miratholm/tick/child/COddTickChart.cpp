/*
 * Draws the odd-lot chart: a price line, an optional board-lot line, volume bars and
 * price-difference bars on one time axis. Reload rebuilds the trading sections, the value range
 * and the volume maximum, and DrawChart lays out the areas and paints the layers from them.
 * OnHalpDataNotify answers incoming data either with a full reload or with an incremental pass
 * that ends in RepaintAfterDeals. That pass invalidates a narrow strip at the newest deals and
 * keeps a start entry per series, which DrawStart uses at the next paint to skip older entries.
 * The drawing methods in turn record how many entries they saw, and the next strip is measured
 * from those counts.
 */
#include "miratholm/tick/child/COddTickChart.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "clientlibs/goxUtil/CExchAuthUtil.h"
#include "miratholm/chart/tools/CDrawToolMgr.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/QuoteValueText.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/common/text/ValueValidity.h"
#include "miratholm/layout/SymbolMarkBadge.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/CTickChartWnd.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/user/menu.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(COddTickChart, CTickChildWnd)

BEGIN_MESSAGE_MAP(COddTickChart, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_SHOWWINDOW()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The marker for a missing value is the smallest 32-bit int, so a field has to be tested with
// Missing before it enters a comparison or a difference.
constexpr int kOddNoValue = static_cast<int>(0x80000000u);
// The unset ends lie at the extremes of int, the high at the smallest and the low at the largest
// value, so the first real price replaces both.
constexpr int kUnsetHigh = kOddNoValue, kUnsetLow = 0x7FFFFFFF;
constexpr int kOddStream = TS_ODD;       // odd-lot deals (the bars of the chart)
constexpr int kBoardStream = TS_MINUTE;  // board-lot minutes (the overlay)
constexpr UINT kMenuOptions = 26514;
// OnCommand accepts these commands as one range from the first to the last, so their numbers must
// stay consecutive.
constexpr UINT kCmdBoardLine = 26515, kCmdPriceDif = 26516, kCmdHighLow = 26517, kCmdScaleData = 26518,
               kCmdScaleLimits = 26519;
constexpr UINT kStrNotOffered = 62907, kStrMarkBefore = 39145, kStrMarkAfter = 39146, kStrShares = 41067;
constexpr int kColBack = 20, kColText = 21, kColFlat = 27, kColUp = 28, kColDown = 29, kColBody = 41, kColFrame = 70,
              kColGrid = 73, kColVolume = 75, kColLine = 78, kColRef = 90, kColBoardLine = 612, kColHigh = 466,
              kColLow = 467, kColUpLimitBack = 31, kColDownLimitBack = 33, kColUpLimitText = 347,
              kColDownLimitText = 348, kColDelayed = 548, kColStateTitle = 152;

// An inverted rectangle counts as empty as well, which lets the layout and the tail code pass on
// rectangles that collapsed below zero width.
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// The smallest rectangle holding both; an empty one adds nothing.
RECT JoinRects(const RECT& a, const RECT& b) {
  if (IsEmptyRect(a)) return b;
  if (IsEmptyRect(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
bool Missing(long v) { return static_cast<int>(v) == kOddNoValue; }

// A section is packed as start and end in hours and minutes, HHMMHHMM. 9001330 gives 900 for the
// start, thus 9 * 3600 + 0 = 32400 seconds.
int SectionStart(int packed) { return (packed / 10000) / 100 * 3600 + (packed / 10000) % 100 * 60; }
// The extra minutes are added to the end before the change to seconds: 9001330 with 7 extra gives
// (13 * 60 + 30 + 7) * 60 = 49020, which is 13:37.
int SectionEnd(int packed, int extra) { return ((packed % 10000) / 100 * 60 + packed % 100 + extra) * 60; }

}  // namespace

// ---- Pure rules --------------------------------------------------------------------------------

std::vector<COddTickChart::Section> COddTickChart::MergeSections(const int* board, int boardCount, const int* odd,
                                                                  int oddCount, int extra) {
  // Board-lot sections come first, then the odd-lot sections that begin after everything listed so
  // far. With 7 extra minutes, board 9001330 covers 32400 to 49020; an odd-lot 13401430 starts at
  // 49200 and is appended, while one starting at 13:35 (48900) is left out.
  std::vector<Section> out;
  for (int i = 0; i < boardCount; ++i) {
    const int t = board[i];
    // The first zero, negative or missing entry ends the list, even when later slots are filled.
    if (t <= 0 || t == kOddNoValue) break;
    out.push_back(Section{SectionStart(t), SectionEnd(t, extra)});
  }
  for (int i = 0; i < oddCount; ++i) {
    const int t = odd[i];
    if (t <= 0 || t == kOddNoValue) break;
    const Section s{SectionStart(t), SectionEnd(t, extra)};
    // The comparison uses the latest end of the whole list, not the last entry's, and that end
    // still holds the extra minutes.
    int lastEnd = INT_MIN;
    bool listed = false;
    for (const Section& o : out) {
      lastEnd = std::max(lastEnd, o.end);
      listed = listed || (o.start == s.start && o.end == s.end);
    }
    if (!listed && (out.empty() || s.start > lastEnd)) out.push_back(s);
  }
  // Every section was built with the extra minutes, but just the last one keeps them. In the
  // example above the first end goes back from 49020 to 48600, 13:30. Writing the test as i + 1
  // keeps an empty list from wrapping the unsigned size.
  for (size_t i = 0; i + 1 < out.size(); ++i) out[i].end -= extra * 60;
  return out;
}

// Maps a time onto left..right - 1 by traded seconds, so breaks between sections take no width.
// With sections 9:00-10:00 and 11:00-12:00, left 0 and right 101, 11:30 has 3600 + 1800 of 7200
// seconds behind it and lands at 100 * 5400 / 7200 = 75.
int COddTickChart::TimeToX(const std::vector<Section>& sections, int left, int right, int t, BOOL clamp,
                           int firstTime) {
  long long total = 0;
  const size_t n = std::min<size_t>(sections.size(), 4);
  for (size_t i = 0; i < n; ++i)
    if (sections[i].end != sections[i].start) total += sections[i].end - sections[i].start;
  // Sections without any length would make the division below fail, so they answer the left edge,
  // as an empty list does.
  if (n == 0 || sections[0].start == -1 || sections[0].end == -1 || total == 0) return left;
  long long offset = 0;
  if (n == 1) {
    // With a single section, times outside it are pulled to its nearer end before the offset is
    // taken.
    offset = std::min(std::max(t, sections[0].start), sections[0].end) - sections[0].start;
    if (clamp && t > sections[0].end) offset = 0;
  } else {
    bool found = false;
    long long before = 0;
    // The first pass looks for the section that holds the time; the seconds of the sections passed
    // so far are its base.
    for (size_t j = 0; j < n && !found; ++j) {
      if (sections[j].start <= t && t <= sections[j].end) {
        offset = before + (t - sections[j].start);
        found = true;
      }
      before += sections[j].end - sections[j].start;
    }
    // A time in a break goes to the start of the next section, provided the first deal's time is
    // known and not later. In the example above 10:30 gets offset 3600 and x 50.
    before = 0;
    for (size_t j = 0; j < n && !found; ++j) {
      if (firstTime > 0 && firstTime <= t && t < sections[j].start) {
        offset = before;
        found = true;
      }
      before += sections[j].end - sections[j].start;
    }
    // What neither pass placed: before the first section it is the left edge, after the last one
    // it is one second past the total, which the cap at right - 1 catches, and in a break it is
    // the end of the first section.
    if (!found) {
      if (t < sections[0].start) offset = 0;
      else if (t > sections[n - 1].end) offset = total + 1;
      else offset = sections[0].end - sections[0].start;
    }
  }
  const long long x = left + (right - 1 - left) * offset / total;
  return static_cast<int>(std::min<long long>(x, right - 1));
}

// Picks a round step near a quarter of the maximum plus a fifth. For 1000 that is 1200, whose two
// leading digits are 12; the first factor above 12 / 4 = 3 is 5, and with scale 100 the step is
// 500.
int COddTickChart::VolumeLabelStep(int maximum) {
  const long long m = static_cast<long long>(maximum) * 12 / 10;
  int d = 0;
  for (long long v = m; v > 0; v /= 10) ++d;
  // Very small maxima are raised so that the step is at least 1: a maximum of 0 counts as 6, and
  // the first factor above 1.5 gives step 2.
  long long c = m == 0 ? 6 : (m < 5 ? m + 1 : m);
  long long scale = 1;
  for (int i = 0; i < d - 2; ++i) scale *= 10;
  if (d > 2) c /= scale;
  // Two leading digits are at most 99, a quarter of which is 24.75, so the last factor, 25, covers
  // every case.
  for (int f : {1, 2, 3, 5, 10, 15, 20, 25})
    if (f > c * 0.25) return static_cast<int>(scale * f);
  return 0;
}

// ---- Data --------------------------------------------------------------------------------------

COddTickChart::COddTickChart() : m_high(kUnsetHigh), m_low(kUnsetLow), m_dayHigh(kUnsetHigh), m_dayLow(kUnsetLow) {}

void COddTickChart::SetupTradeSessions() {
  // Cleared before the checks, so that without a symbol or settings the list stays empty; the
  // series and the time axis then draw nothing.
  m_sections.clear();
  CStockKey* key = GetStockKey();
  if (!key || !GetTickModeData()) return;
  // The same extension of the closing section as the board-lot chart's.
  const int type = key->GetSymbolType();
  // The closing section is lengthened by 10 minutes for these symbol types or with the benchmark
  // shown, otherwise by 7. A change of that setting takes effect at the next Reload.
  const bool longer = GetTickModeData()->GetShowBenchmark() || (type >= 2 && type <= 4) || type == 11 || type == 15;
  const int extra = longer ? 10 : 7;
  int board[4], odd[4];
  for (int i = 0; i < 4; ++i) {
    board[i] = key->GetTradeTime(i);
    odd[i] = key->GetOddTradeTime(i);
  }
  m_sections = MergeSections(board, 4, odd, 4, extra);
}

// The reference price is field 850 when valid, otherwise the first valid odd-lot deal. Without
// either it is the missing marker, and callers must test for it, since the price line, the
// board-lot line and the scale all hang on this value.
int COddTickChart::GetRefPrice() {
  CStockKey* key = GetStockKey();
  if (!key) return kOddNoValue;
  const long r = key->GetField(850);
  if (IsValidPrice(static_cast<int>(r), key->GetSymbolType(), key->GetSubType())) return static_cast<int>(r);
  const int n = key->GetTickCurrentIndex(kOddStream);
  for (int i = 0; i < n; ++i) {
    const int p = static_cast<int>(key->GetTickField(kOddStream, i, SF_PRICE));
    if (IsValidPrice(p, key->GetSymbolType(), key->GetSubType())) return p;
  }
  return kOddNoValue;
}

// Works out the price range, from the price limits or from the deals, and returns TRUE when an end
// moved outwards or was set for the first time. A return for lack of a usable reference leaves the
// kept range as it was.
BOOL COddTickChart::CalcValueRange() {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (!key || !md) return FALSE;
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  auto usable = [&](long v) { return IsValidPrice(static_cast<int>(v), type, sub) != FALSE; };
  const int keptHigh = m_high, keptLow = m_low;
  int high = kUnsetHigh, low = kUnsetLow;
  const long up = key->GetField(10), down = key->GetField(11), oddUp = key->GetField(853), oddDown = key->GetField(854);
  // The limit scale needs both board-lot limits; if one is unusable the range is taken from the
  // deals instead.
  bool fromLimits = md->GetChartCoordTypeForOdd() == 1 && usable(up) && usable(down);
  if (fromLimits) {
    // The odd-lot limits may push the range outwards but not shrink it. With 1100 and 1105 the top
    // is 1105; with 900 and an odd-lot lower limit of 0 the bottom stays 900, because 0 counts as
    // not given there.
    high = static_cast<int>(!Missing(oddUp) && up < oddUp ? oddUp : up);
    low = static_cast<int>(!Missing(oddDown) && oddDown != 0 && oddDown < down ? oddDown : down);
    fromLimits = high != kOddNoValue && low != kOddNoValue && !(high == 0 && low == 0);
  }
  if (!fromLimits) {
    const int ref = GetRefPrice();
    if (!usable(ref)) return FALSE;
    // The range grows out from the reference price, so the reference line always lies inside it
    // before the margins and limits are applied.
    high = low = ref;
    auto scan = [&](int stream, int hiField, int loField) {
      const int n = key->GetTickCurrentIndex(stream);
      for (int i = 0; i < n; ++i) {
        long h = key->GetTickField(stream, i, hiField), l = key->GetTickField(stream, i, loField);
        const long c = key->GetTickField(stream, i, SF_PRICE);
        // An entry without a usable high or low is taken at its deal price; if that is unusable
        // too, the entry leaves the range alone.
        if (!usable(h)) h = c;
        if (!usable(l)) l = c;
        if (usable(h)) high = std::max(high, static_cast<int>(h));
        if (usable(l)) low = std::min(low, static_cast<int>(l));
      }
    };
    scan(kOddStream, SF_BARHIGH, SF_BARLOW);
    // The board-lot line shares the price area, so its prices have to widen the range as well, or
    // PriceToY would flatten them against the edge.
    if (md->GetShowTickChartForOdd()) scan(kBoardStream, SF_BARHIGH, SF_BARLOW);
    // A single price would give a range without height, for which PriceToY puts everything in the
    // middle, so the range is opened by one unit on each side and then aligned to permitted
    // prices.
    if (high == low) {
      high = key->CheckUpperPrice(high + 1);
      low = key->CheckLowerPrice(low - 1);
    }
    // Half a per cent of margin. A high of 1010 becomes 1015 and a low of 990 becomes 985, cut to
    // whole units. For a negative high the factor is reversed, because multiplying by 1.005 would
    // move it inwards: -1010 becomes -1004.
    high = static_cast<int>(high > 0 ? high * 1.005 : high * 0.995);
    low = static_cast<int>(low > 0 ? low * 0.995 : low * 1.005);
    high = key->CheckUpperPrice(high);
    // The bottom end is kept at or above the price step found over zero, or 1 when there is none,
    // so the margin cannot take it to zero or below.
    low = std::max(key->CheckLowerPrice(low), key->FindUpperPrice(0) > 0 ? key->FindUpperPrice(0) : 1);
    // The margin must not pass the wider of the two pairs of limits. This applies only when all
    // four limits are present and not zero.
    if (!Missing(oddUp) && !Missing(oddDown) && !Missing(up) && !Missing(down) && oddUp && oddDown && up && down) {
      high = std::min(high, static_cast<int>(std::max(oddUp, up)));
      low = std::max(low, static_cast<int>(std::min(oddDown, down)));
    }
  }
  // The range only widens until the next reset.
  BOOL changed = FALSE;
  // A kept range of 1000 to 1100 and a new one of 1010 to 1120 give 1000 to 1120 and TRUE.
  // OnHalpDataNotify takes TRUE as the sign that every drawn y is out of date.
  if (keptHigh == kUnsetHigh || high > keptHigh) changed = TRUE;
  else high = keptHigh;
  if (keptLow == kUnsetLow || low < keptLow) changed = TRUE;
  else low = keptLow;
  m_high = high;
  m_low = low;
  return changed;
}

// The clamp turns a start of -1, which TailRect leaves when it finds no start, into 0, and a start
// beyond a series that became shorter into its end.
void COddTickChart::CalcVolumeMax() {
  CStockKey* key = GetStockKey();
  if (!key) return;
  const int n = key->GetTickCurrentIndex(kOddStream);
  // The maximum only grows, and the entries before the volume bars' kept start were counted by
  // an earlier pass: the scan starts there (at 0 after a reload).
  for (int i = std::clamp(m_volumeTail.index, 0, n); i < n; ++i) {
    const long v = key->GetTickField(kOddStream, i, SF_ODDVOLUME);
    if (!Missing(v) && v > m_volumeMax) m_volumeMax = static_cast<int>(v);
  }
}

// Brings all derived values back to unset and works them out again. It does not repaint; the
// callers do that, so it can also run while there is no window.
void COddTickChart::Reload() {
  m_high = kUnsetHigh;
  m_low = kUnsetLow;
  m_volumeMax = 0;
  // DrawPriceLine finds the day's high and low again while drawing, since with the starts cleared
  // it begins at entry 0.
  m_dayHigh = kUnsetHigh;
  m_dayLow = kUnsetLow;
  m_dayHighTime = m_dayLowTime = 0;
  // The drawers start from entry 0 again until the next tail is taken.
  m_priceTail = m_volumeTail = m_boardTail = m_difTail = TailStart{};
  SetupTradeSessions();
  CalcValueRange();
  // Has to follow the clearing of the starts: the scan begins at m_volumeTail.index, and with the
  // maximum back at 0 an old start would leave the earlier deals uncounted.
  CalcVolumeMax();
}

// ---- Options -----------------------------------------------------------------------------------

void COddTickChart::SyncOptions() {
  CTickModeData* md = GetTickModeData();
  if (!md) return;
  // The map is a copy for the menu; the settings object holds the real state. The two scale
  // entries both derive from one setting, so at most one of them is on.
  m_options[kCmdBoardLine] = md->GetShowTickChartForOdd();
  m_options[kCmdPriceDif] = md->GetShowOddPriceDifForOdd();
  m_options[kCmdHighLow] = md->GetShowHighLowPriceForOdd();
  m_options[kCmdScaleData] = md->GetChartCoordTypeForOdd() == 0;
  m_options[kCmdScaleLimits] = md->GetChartCoordTypeForOdd() == 1;
}

BOOL COddTickChart::IsOptionChecked(UINT id) const {
  auto it = m_options.find(id);
  // An id that is not in the map counts as unchecked, which is also the answer before the first
  // SyncOptions.
  return it != m_options.end() && it->second;
}

// Flips one option in the settings, then refreshes the copy, the derived values and the window.
// FALSE means that the id is no option or that there are no settings.
BOOL COddTickChart::RunOption(UINT id) {
  CTickModeData* md = GetTickModeData();
  if (!md) return FALSE;
  // The new state is the opposite of the map's entry, so the map must match the settings first;
  // they may have been changed elsewhere.
  SyncOptions();
  auto it = m_options.find(id);
  if (it == m_options.end()) return FALSE;
  const BOOL on = !it->second;
  CStockKey* key = GetStockKey();
  switch (id) {
    case kCmdBoardLine:
      md->SetShowTickChartForOdd(on);
      // The board-lot series is requested and given up together with its option, in step with what
      // OnShowChanged does when the chart is shown or hidden.
      if (key) on ? key->UpdateTick(kBoardStream, 0, 0) : key->RemoveTickID(kBoardStream);
      break;
    case kCmdPriceDif: md->SetShowOddPriceDifForOdd(on); break;
    case kCmdHighLow: md->SetShowHighLowPriceForOdd(on); break;
    // Choosing the scale that is already in force switches to the other one. With type 0 the entry
    // is on, so the new state is off and type 1 is set.
    case kCmdScaleData: md->SetChartCoordTypeForOdd(on ? 0 : 1); break;
    case kCmdScaleLimits: md->SetChartCoordTypeForOdd(on ? 1 : 0); break;
    default: return FALSE;
  }
  SyncOptions();
  if (CTickPaneWnd* pane = FindOwnerTickPane()) pane->MarkModified(2);
  // A full reload is needed because the range only widens: a smaller one, after the overlay is
  // switched off or the scale is changed, can come only from a reset.
  Reload();
  if (m_hWnd) Invalidate();
  return TRUE;
}

void COddTickChart::TrackOptionsMenu(CMenu* menu, POINT screen) {
  // The chart itself is the menu's owner window, so the chosen command comes back to it as
  // WM_COMMAND and is handled in OnCommand.
  menu->TrackPopupMenu(TPM_LEFTALIGN, screen.x, screen.y, this);
}

void COddTickChart::ShowOptionsMenu() {
  CMenu bar;
  // The menu comes from the resource folder's menus.
  if (!bar.Attach(UserLoadResourceMenu(kMenuOptions))) return;
  CMenu* menu = bar.GetSubMenu(0);
  if (!menu) return;
  // The check marks are read from the map, so it is brought in line with the settings just before
  // the menu opens.
  SyncOptions();
  for (const auto& [id, on] : m_options)
    if (on) menu->CheckMenuItem(id, MF_BYCOMMAND | MF_CHECKED);
  POINT pt = {m_rcButton.right, m_rcButton.bottom};
  ClientToScreen(&pt);
  TrackOptionsMenu(menu, pt);
}

BOOL COddTickChart::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // The sender's window is compared besides the id, so a command of the same number from elsewhere
  // goes on to the checks below. The button's other notifications are consumed without effect.
  if (id == kIdOddOptionsButton && m_pButton && reinterpret_cast<HWND>(lParam) == m_pButton->m_hWnd) {
    if (HIWORD(wParam) == BN_CLICKED) ShowOptionsMenu();
    return TRUE;
  }
  if (id >= kCmdBoardLine && id <= kCmdScaleLimits) return RunOption(id);
  return CTickChildWnd::OnCommand(wParam, lParam);
}

// ---- Events ------------------------------------------------------------------------------------

void COddTickChart::OnSize(UINT type, int cx, int cy) {
  // No area is computed here. The rectangles belong to painting, where LayoutAllAreas has a device
  // context to measure text with, so a repaint is enough after a new size.
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  Invalidate();
}

void COddTickChart::OnLButtonDown(UINT flags, CPoint pt) {
  // The click makes the chart the pane's tool surface and goes to the tool.
  if (!GetToolMgr()) return;
  if (CWnd* pane = FindOwnerTickPane(); pane && pane->m_hWnd) pane->SetFocus();
  TickChartTakeTools(this);
  CTickChildWnd::OnLButtonDown(flags, pt);
  SyncPaneTickIndex();
}

void COddTickChart::Repaint() {
  if (!m_hWnd) return;
  // While a pane splitter is dragged the chart does not repaint; it marks the pane as needing a
  // refresh instead. RepaintAfterDeals follows the same rule.
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

// Requests the chart's series when it appears and gives them up when it is hidden. The board-lot
// series is touched only while its option is on, so the two calls stay paired with RunOption's.
void COddTickChart::OnShowChanged(BOOL show) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (!key || !md) return;
  if (!show) {
    key->RemoveTickID(kOddStream);
    if (md->GetShowTickChartForOdd()) key->RemoveTickID(kBoardStream);
    return;
  }
  key->UpdateTick(kOddStream, 0, 0);
  if (md->GetShowTickChartForOdd()) key->UpdateTick(kBoardStream, 0, 0);
  SyncOptions();
  // Values kept from before the chart was hidden may not fit the present data, so the range and
  // the maximum start afresh.
  Reload();
  Repaint();
}

// The series are requested before the reload, which reads them. Without a symbol the reload still
// empties the sections and unsets the range, so nothing of the former symbol is drawn.
void COddTickChart::OnSymbolChanged() {
  if (CStockKey* key = GetStockKey(); key && GetTickModeData()) {
    key->UpdateTick(kOddStream, 0, 0);
    if (GetTickModeData()->GetShowTickChartForOdd()) key->UpdateTick(kBoardStream, 0, 0);
  }
  SyncOptions();
  Reload();
  Repaint();
}

void COddTickChart::OnSettingsChanged() {
  SyncOptions();
  Reload();
  Repaint();
}

void COddTickChart::RedrawNow() {
  // A tool bound here is bound again and follows the newest deal from the fresh data on.
  if (CDrawToolMgr* mgr = m_hWnd ? GetToolMgr() : nullptr; mgr && mgr->IsCurrentToolBoundTo(this)) {
    ReleaseTool();
    BindCurrentTool();
    SetFollowLastBar(TRUE);
  }
  // The tip describes a deal at its old place, so it is hidden before the data is worked out
  // again.
  m_tips.Hide();
  Reload();
  if (!m_hWnd) return;
  Invalidate();
  // Paints before returning instead of waiting for the next WM_PAINT.
  UpdateWindow();
}

// Tells whether a notification is about this chart's symbol, by either of its two ids and without
// regard to case. The data has to be a valid pointer of the form that the kind calls for.
BOOL COddTickChart::NamesThisSymbol(WPARAM kind, LPARAM data) {
  CStockKey* key = GetStockKey();
  if (!key || !data) return FALSE;
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  // For HALPS_SUNRISE the data is the symbol's text itself; for the other kinds it is a record
  // that contains the symbol.
  const CString sym(kind == HALPS_SUNRISE ? reinterpret_cast<const char*>(data) : rec->Symbol());
  // An empty second id is left out of the comparison, as it would otherwise match a notification
  // that carries an empty symbol.
  return sym.CompareNoCase(id) == 0 || (!readId.IsEmpty() && sym.CompareNoCase(readId) == 0);
}

// Narrows a symbol's notifications down to those whose series concern the chart. The symbol is
// checked first, so the switch deals only with records for this symbol.
BOOL COddTickChart::IsNotifyForChart(WPARAM kind, LPARAM data) {
  if (!NamesThisSymbol(kind, data)) return FALSE;
  const auto* rec = reinterpret_cast<const HalpNotifyRecord*>(data);
  auto ours = [](int s) { return s == 1 || s == 50 || s == 58 || s == 60 || s == 62; };
  switch (kind) {
    case HALPS_SUNRISE: return TRUE;
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICK: {
      // The record has a count at offset 20 and 16-bit series ids from offset 24 on: a count of 3
      // is read at 24, 26 and 28. The clamp keeps a wrong count from leading the loop past the
      // record's list.
      const int n = std::clamp(static_cast<int>(rec->GetInt32(20)), 0, HALP_NOTIFY_MAXSERIES);
      // A record that lists no series is taken to concern the whole symbol.
      if (n == 0) return TRUE;
      for (int i = 0; i < n; ++i)
        if (ours(rec->GetInt16(24 + 2 * i))) return TRUE;
      return FALSE;
    }
    case HALPS_SYMBOLTICKLISTCHANGE: return ours(rec->GetInt16(20));
    default: return FALSE;
  }
}

void COddTickChart::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  // A chart the pane does not show for its choice follows nothing.
  if (!key || !GetTickModeData() || !IsSubchartOffered()) return;
  // An inspector that follows the newest deal moves on to it.
  auto follow = [this] {
    CDrawToolMgr* mgr = m_hWnd ? GetToolMgr() : nullptr;
    if (mgr && mgr->IsCurrentToolBoundTo(this) && IsFollowingLastBar()) MoveInspectorToLastTick(FALSE);
  };
  // Kinds 1 and 2, the sunrise and a changed series list start from nothing with Reload. Deal
  // notifications keep the range and the maximum and extend them, so that a single deal does not
  // cost a scan and a repaint of the whole chart.
  switch (kind) {
    case 1:
    case 2:
      if (!mine) return;
      Reload();
      Repaint();
      return;
    case HALPS_SUNRISE:
    case HALPS_SYMBOLTICKLISTCHANGE:
      if (!IsNotifyForChart(kind, data)) return;
      if (kind == HALPS_SUNRISE && key->IsQuoteUpdated()) key->UpdateQuote();
      Reload();
      if (kind == HALPS_SUNRISE) follow();
      Repaint();
      return;
    case HALPS_TICKRESET:
    case HALPS_SYMBOLTICK:
      // A rebuilt record of the symbol counts whichever series it names; an update only for
      // the series the chart draws.
      if (kind == HALPS_TICKRESET ? !NamesThisSymbol(kind, data) : !IsNotifyForChart(kind, data)) return;
    {
      // The range and the maximum are both brought up to date before the inspector moves and
      // before the repaint is chosen. If either grew, the scale has changed for everything already
      // drawn and the narrow strip would not do.
      const BOOL rangeGrew = CalcValueRange();
      const int keptMax = m_volumeMax;
      // A rebuilt record may have changed entries the volume maximum already counted.
      if (kind == HALPS_TICKRESET) m_volumeTail = TailStart{};
      CalcVolumeMax();
      follow();
      RepaintAfterDeals(rangeGrew || m_volumeMax > keptMax);
      return;
    }
    default: return;
  }
}

RECT COddTickChart::TailRect(int stream, const RECT& area, BOOL clamp, int inset, int drawn, TailStart* start) {
  CStockKey* key = GetStockKey();
  // The early returns leave *start as it was; it is rewritten only once a newest entry with a
  // valid time has been found.
  if (!key || IsEmptyRect(area) || m_sections.empty()) return RECT{};
  auto time = [&](int i) { return static_cast<int>(key->GetTickField(stream, i, SF_TIME)); };
  // Entries at the end may not have a time yet, so the strip is measured from the newest one that
  // has.
  int newest = key->GetTickCurrentIndex(stream) - 1;
  while (newest >= 0 && !IsValidDaySeconds(time(newest))) --newest;
  if (newest < 0) return RECT{};
  // The series stand in from the area's left, behind the reference stub.
  RECT series = area;
  series.left += inset;
  const int x = X(time(newest), series, clamp);
  // Every entry since the last drawing lies right of the start, so walking back begins at the
  // older of the newest and the last drawn.
  *start = TailStart{-1, static_cast<int>(area.left)};
  // The start has to lie two columns back. With entries one pixel apart and the newest at x 200,
  // the first column found left of 199 is 198, the start is the entry at 196, and the strip runs
  // from 196 up to, but not including, 202.
  int column = INT_MIN;
  // An entry drawn last time may have changed since, so the walk begins two before the drawn count
  // and not at the first new entry. The lower of the two bounds covers a series that became
  // shorter.
  for (int i = std::max(0, std::min(newest - 2, drawn - 2)); i >= 0; --i) {
    if (!IsValidDaySeconds(time(i))) continue;
    const int xi = X(time(i), series, clamp);
    if (column == INT_MIN) {
      if (xi < x - 1) column = xi;
    } else if (xi <= column - 2) {
      *start = TailStart{i, xi};
      break;
    }
  }
  return RECT{std::max(static_cast<int>(area.left), start->x), area.top, std::min(x + 2, static_cast<int>(area.right)),
              area.bottom};
}

RECT COddTickChart::GetPriceTailRect() {
  // The area, inset and clamp flag must be the ones DrawPriceLine uses for X, or the strip would
  // miss the points that it is meant to repaint.
  RECT r = TailRect(kOddStream, m_rcPrice, FALSE, 10, m_drawnOdd, &m_priceTail);
  if (CTickModeData* md = GetTickModeData(); md && md->GetShowOddPriceDifForOdd()) {
    // The difference bars rise from the top of the volume area into the price area, so their strip
    // belongs to this one.
    r = JoinRects(r, GetPriceDiffTailRect());
  }
  return r;
}

RECT COddTickChart::GetVolumeTailRect() { return TailRect(kOddStream, m_rcVolume, FALSE, 10, m_drawnOdd, &m_volumeTail); }

RECT COddTickChart::GetBoardLotTailRect() {
  // DrawBoardLotLine uses the same inset and clamp flag; changing one place without the other
  // would shift the strip against the line.
  return TailRect(kBoardStream, m_rcPrice, TRUE, BoardLotInset(), m_drawnBoard, &m_boardTail);
}

RECT COddTickChart::GetPriceDiffTailRect() {
  // The band is derived from the present layout each time, because DrawChart may have returned
  // before setting it.
  SetPriceDiffArea();
  if (IsEmptyRect(m_rcDif)) return RECT{};
  // The bars scale to the largest difference: a larger one changes every bar.
  std::vector<std::pair<unsigned, long>> difs;
  // m_difMax is the maximum of the last drawing. While the new one does not exceed it, the older
  // bars keep their lengths and the newest strip is enough.
  if (CollectPriceDiffs(&difs) > m_difMax) return m_rcDif;
  // The bars stand at their deals' x on the volume area's axis.
  const RECT band = {m_rcVolume.left, m_rcDif.top, m_rcVolume.right, m_rcDif.bottom};
  return TailRect(kOddStream, band, FALSE, 10, m_drawnOdd, &m_difTail);
}

// Invalidates as little as the new deals allow: the joined strips of the visible series plus the
// title band, or the whole window when a scale changed or nothing has been laid out yet.
void COddTickChart::RepaintAfterDeals(BOOL rangeGrew) {
  // Stays empty unless this call ends in a narrow repaint, so it also tells which way was taken.
  m_rcLastDeal = RECT{};
  if (!m_hWnd) return;
  if (IsPaneSplitterTracking()) {
    SetPaneNeedRefresh(TRUE);
    return;
  }
  CTickModeData* md = GetTickModeData();
  RECT client;
  GetClientRect(&client);
  // Before the first layout there is no tail to speak of.
  if (rangeGrew || !md || IsEmptyRect(m_rcBody)) {
    Invalidate();
    return;
  }
  RECT region = {};
  auto join = [&region](const RECT& r) { region = JoinRects(region, r); };
  join(GetPriceTailRect());
  join(GetVolumeTailRect());
  // The board-lot line's newest part only when it has entries the last drawing did not show.
  CStockKey* key = GetStockKey();
  if (md->GetShowTickChartForOdd() && key && key->GetTickCurrentIndex(kBoardStream) != m_drawnBoard)
    join(GetBoardLotTailRect());
  // A deal past the day's high or low moves its label, which reaches beyond the tail: the
  // labels' whole price area.
  if (key && md->GetShowHighLowPriceForOdd()) {
    const int n = key->GetTickCurrentIndex(kOddStream);
    // Begins at the last drawn entry and not after it, since that entry's price may have been
    // updated in place.
    for (int i = std::max(0, m_drawnOdd - 1); i < n; ++i) {
      const long c = key->GetTickField(kOddStream, i, SF_PRICE);
      if (!IsValidPrice(static_cast<int>(c), key->GetSymbolType(), key->GetSubType())) continue;
      if (m_dayHigh == kUnsetHigh || c > m_dayHigh || m_dayLow == kUnsetLow || c < m_dayLow) {
        join(m_rcPrice);
        break;
      }
    }
  }
  if (IsEmptyRect(region)) return;
  // The line's pen reaches half its width above its points.
  region.top = std::max(0, static_cast<int>(region.top) - md->GetLineWidth() / 2);
  // A strip as wide as the window saves nothing, so the whole window is invalidated.
  if (region.right - region.left >= client.right - client.left) {
    Invalidate();
    return;
  }
  m_rcLastDeal = region;
  // FALSE leaves the background alone: OnDraw fills the whole paint box itself, and an erase in
  // between would flicker.
  InvalidateRect(&region, FALSE);
  // The title shows the last price, its change, the volume and the time, so it goes along with
  // every deal.
  InvalidateRect(&m_rcTitle, FALSE);
}

// ---- Layout ------------------------------------------------------------------------------------

CFontRef* COddTickChart::LabelFont() {
  CTickModeData* md = GetTickModeData();
  return md ? md->GetSmallerFont(1) : nullptr;
}

// Cuts the client area into title, price and volume areas, their label columns and the time band.
// FALSE means there is no room below the title or nothing to measure with. The price labels are
// measured from m_high and m_low, so the range has to be worked out before.
BOOL COddTickChart::LayoutAllAreas(CDC* dc, const RECT& client) {
  CTickModeData* md = GetTickModeData();
  CFontRef* label = LabelFont();
  if (!md || !label || !dc) return FALSE;
  // The title band: one line of the text font.
  const int e = GetFontHeight(dc, 0, FALSE, TRUE);
  m_rcTitle = RECT{client.left, client.top, client.right, client.top + e + 4};
  // The button is a square of about three quarters of the text height, centred in the band. For a
  // text height of 16 the side is 54 / 4 = 13 and the top lies 10 - 54 / 8 = 4 pixels below the
  // band's.
  const int f = (e * 3 + 6) / 4;
  m_rcButton = m_rcTitle.right - m_rcTitle.left < f
                   ? RECT{}
                   : RECT{m_rcTitle.left + 2, m_rcTitle.top + (e + 4) / 2 - (e * 3 + 6) / 8,
                          m_rcTitle.left + 2 + f, m_rcTitle.top + (e + 4) / 2 - (e * 3 + 6) / 8 + f};
  RECT r = {client.left + 1, m_rcTitle.bottom + 1, client.right - 1, client.bottom - 1};
  r.left += 10;
  if (r.left > r.right) return FALSE;
  // The label font must be selected before any of the extents below are taken, as they decide
  // every width and height that follows.
  CFontSelector fs(dc, label->GetFont());
  const SIZE s = dc->GetTextExtent("00:00");
  const int h = s.cy;
  m_rcTime = RECT{r.left, r.bottom - h, r.right, r.bottom};
  // Half a label height stays free above and below the body, because the labels are centred on
  // their lines and the outermost ones reach past the edge.
  RECT body = {r.left, r.top + h / 2 + 3, r.right, m_rcTime.top - (h / 2 + 3)};
  if (body.top > body.bottom) return FALSE;
  if (body.right - body.left < 3 * h || body.bottom - body.top < h) {
    m_rcTime = RECT{};
    return TRUE;
  }
  // Label widths: the widest price text of the range and the widest volume text.
  CStockKey* key = GetStockKey();
  int wP = 2, wV = 2;
  if (key) {
    CString t;
    for (int v : {m_high, m_low}) {
      if (v == kUnsetHigh || v == kUnsetLow) continue;
      key->GetPriceString(v, t);
      wP = std::max(wP, static_cast<int>(dc->GetTextExtent(t).cx));
    }
    // At least 1 is measured, so the column has room for a label before the first volume arrives.
    FormatStockFieldValue(key, &t, static_cast<double>(std::max(m_volumeMax, 1)), 51, nullptr, 0);
    wV = std::max(wV, static_cast<int>(dc->GetTextExtent(t).cx));
  }
  // Both label columns end at the same x, set by the wider text, so the price and the volume area
  // start at one left edge and share the time axis.
  const int axisX = body.left + std::max(wP, wV);
  const int H = body.bottom - body.top;
  const int priceH = PriceAreaHeight(H);
  m_rcPriceLabels = RECT{axisX - wP, body.top - h / 2, axisX, body.top + h / 2 + priceH};
  m_rcVolumeLabels = RECT{axisX - wV, m_rcPriceLabels.bottom, axisX, body.bottom + h / 2};
  m_rcBody = RECT{axisX + 3, body.top, body.right - 3, body.bottom};
  m_rcPrice = RECT{m_rcBody.left, m_rcBody.top, m_rcBody.right, m_rcBody.top + priceH};
  m_rcVolume = RECT{m_rcBody.left, m_rcPrice.bottom, m_rcBody.right, m_rcBody.bottom};
  // The time band starts half a label further left, so that a label centred on the body's left
  // edge is not cut off.
  m_rcTime.left = m_rcBody.left - s.cx / 2;
  m_rcTime.right = m_rcBody.right;
  return TRUE;
}

int COddTickChart::X(int t, const RECT& area, BOOL clamp) {
  CStockKey* key = GetStockKey();
  // TimeToX needs the first deal's time to place times in a break; 0 stands for an empty series or
  // a missing time and switches that rule off.
  const int first = key && key->GetTickCurrentIndex(kOddStream) > 0
                        ? static_cast<int>(key->GetTickField(kOddStream, 0, SF_TIME))
                        : 0;
  return TimeToX(m_sections, area.left, area.right, t, clamp, first == kOddNoValue ? 0 : first);
}

// Scales the parts above and below the reference price separately, both meeting at its pixel row.
// With a range of 90 to 110, a reference of 100 and rows 0 to 100, the split is 50; 105 gives 25
// and 95 gives 75.
int COddTickChart::PriceToY(int price, const RECT& area) const {
  if (m_high == kUnsetHigh || m_low == kUnsetLow || m_high <= m_low) return (area.top + area.bottom) / 2;
  // The reference may lie outside the range or be missing; clamped, it falls on an end, and the
  // split then coincides with the top or bottom row.
  const int ref = std::clamp(const_cast<COddTickChart*>(this)->GetRefPrice(), m_low, m_high);
  const double hgt = area.bottom - 1 - area.top;
  const int split = area.top + static_cast<int>(hgt * (m_high - ref) / (m_high - m_low));
  double y;
  // When the reference equals an end, its part has no height, and the check avoids a division by
  // zero.
  if (price >= ref) y = ref == m_high ? split : area.top + (split - area.top) * double(m_high - price) / (m_high - ref);
  else y = ref == m_low ? split : split + (area.bottom - 1 - split) * double(ref - price) / (ref - m_low);
  // Prices outside the range are drawn on the edge row instead of outside the area.
  return std::clamp(static_cast<int>(y), static_cast<int>(area.top), static_cast<int>(area.bottom - 1));
}

// ---- Painting ----------------------------------------------------------------------------------

BOOL COddTickChart::DrawOddNotice(CDC* dc, const RECT& client) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  CTickPaneWnd* pane = FindOwnerTickPane();
  if (!md || !pane) return FALSE;
  // FALSE lets the chart be drawn. TRUE means that the notice has filled the client area, and
  // DrawChart must stop there.
  if (key && HasOddLotTradeTime(key) && IsSubchartOffered()) return FALSE;
  // The strip's tabs follow what the pane shows in the chart's place.
  pane->InvalidateTabStrip();
  dc->FillSolidRect(&client, m_pScheme->GetColor(kColBack));
  // The notice names the kind the pane was asked for, not this chart.
  CString text, name;
  text.LoadString(kStrNotOffered);
  name.LoadString(kStrTickKindNameBase + static_cast<UINT>(md->GetSubchart()));
  // The kind's name fills the placeholder literally; the text is never used as a format.
  const int at = text.Find("%s");
  // Without a placeholder in the text the name is simply appended, so it is shown in either case.
  text = at >= 0 ? text.Left(at) + name + text.Mid(at + 2) : text + name;
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pScheme->GetColor(kColText));
  RECT r = client;
  dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  return TRUE;
}

void COddTickChart::DrawTitle(CDC* dc) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (!key || !md || IsEmptyRect(m_rcTitle)) return;
  dc->FillSolidRect(&m_rcTitle, m_pScheme->GetColor(kColBack));
  int x = m_rcTitle.left + 2;
  // The options button's window sits at the band's left; the title starts after it.
  if (!IsEmptyRect(m_rcButton)) x = m_rcButton.right + 4;
  CFontRef* text = md->GetFont(0);
  dc->SetBkMode(TRANSPARENT);
  auto put = [&](const CString& s, CFontRef* font, COLORREF color) {
    CFontSelector fs(dc, font ? font->GetFont() : nullptr);
    dc->SetTextColor(color);
    RECT r = {x, m_rcTitle.top, m_rcTitle.right, m_rcTitle.bottom};
    dc->DrawText(s, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // x is shared by all pieces of the title: each one leaves it 8 pixels behind its text.
    x += dc->GetTextExtent(s).cx + 8;
  };
  CString id, oddName;
  md->GetSymbolID(&id);
  if (id.IsEmpty()) key->GetID(id);
  // The symbol's title and the chart's name in the symbol's own colour (its list's, or the
  // colour of a symbol outside the user's rights).
  const COLORREF nameColor = GetSymbolNameColor(id, m_pScheme);
  put(GetSymbolTitleText(id, CString(), md->GetShowSymbolID(), FALSE), text, nameColor);
  oddName.LoadString(kStrTickKindNameBase + static_cast<UINT>(kTickKindOddChart));
  put(oddName, text, nameColor);
  // Takes back the gap after the last text, because the badge follows the name directly.
  x -= 8;
  // The symbol's status badge after the name.
  {
    CFontSelector fs(dc, text ? text->GetFont() : nullptr);
    CRect badge(x, m_rcTitle.top, m_rcTitle.right, m_rcTitle.bottom);
    DrawSymbolMarkBadge(dc, &badge, key, m_pScheme);
    // The badge call receives the rest of the band by pointer; the title goes on 8 pixels right of
    // the left edge found in the rectangle afterwards.
    x = badge.left + 8;
  }
  // The live odd-lot items: those that fit, by priority, drawn in the display order.
  const auto measure = [this, dc](int code, int at) { return DrawTitleItem(dc, code, at, TRUE); };
  for (int code : FitTitleItems(measure, x, m_rcTitle.right)) x += DrawTitleItem(dc, code, x, FALSE);
}

// Gives out the room by priority but returns the items in display order. With x 0, right 170 and
// widths 60, 50, 80, 40 and 70 in priority order, 48 and 78 take 110, 52 would end at 190 and is
// skipped, 79 ends at 150, 47 is skipped; drawn are 48, 78, 79.
std::vector<int> COddTickChart::FitTitleItems(const std::function<int(int, int)>& measure, int x, int right) {
  static const int fitting[] = {48, 78, 52, 79, 47};
  static const int display[] = {47, 48, 78, 79, 52};
  std::vector<int> kept;
  for (int code : fitting) {
    if (x >= right) break;
    const int w = measure(code, x);
    // An item that does not fit is passed over and not taken as the end, since a narrower one of
    // lower priority may still fit.
    if (w <= 0 || x + w >= right) continue;
    kept.push_back(code);
    x += w;
  }
  std::vector<int> out;
  for (int code : display)
    if (std::find(kept.begin(), kept.end(), code) != kept.end()) out.push_back(code);
  return out;
}

// Serves both passes of the title: with measureOnly it returns the width without drawing, and the
// drawing pass returns the same width to advance x. Both must go through the same text and mark
// choices, or the items would overlap. 0 means nothing to show.
int COddTickChart::DrawTitleItem(CDC* dc, int item, int x, BOOL measureOnly) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  if (!key || !md || !m_pScheme) return 0;
  CFontRef* digit = md->GetFont(1);
  CFontRef* textFont = md->GetFont(0);
  CFontSelector fs(dc, digit ? digit->GetFont() : nullptr);
  CString t, unit;
  int color = kColFlat, back = -1, triangle = 0;
  const long ref = key->GetField(SF_REFERENCE);
  switch (item) {
    case 47: {
      // The time of the last odd-lot deal.
      const int n = key->GetTickCurrentIndex(kOddStream);
      // Without a deal, or with a missing time, the item keeps its place and shows dashes.
      const long tm = n > 0 ? key->GetTickField(kOddStream, n - 1, SF_TIME) : kOddNoValue;
      if (Missing(tm)) t = "--";
      else t.Format("%02ld:%02ld:%02ld", tm / 3600, tm / 60 % 60, tm % 60);
      break;
    }
    case 48: {
      const long p = key->GetField(SF_ODDLAST);
      if (!IsValidPrice(static_cast<int>(p), key->GetSymbolType(), key->GetSubType())) {
        t = "--";
        break;
      }
      key->GetPriceString(static_cast<int>(p), t);
      // A price exactly at one of the odd-lot limits gets the limit's text colour on a filled
      // background; otherwise the colour follows from the comparison with the reference, if there
      // is a positive one.
      if (p == key->GetField(853)) back = kColUpLimitBack, color = kColUpLimitText;
      else if (p == key->GetField(854)) back = kColDownLimitBack, color = kColDownLimitText;
      else if (!Missing(ref) && ref > 0) color = p > ref ? kColUp : p < ref ? kColDown : kColFlat;
      break;
    }
    case 78: {
      // The call fills in the text and returns the number, whose sign alone decides the colour and
      // the triangle's direction.
      const long v = key->GetFieldString(SF_ODDCHANGE, t, 1);
      if (Missing(v)) t = "--";
      else if (v > 0) color = kColUp, triangle = 1;
      else if (v < 0) color = kColDown, triangle = -1;
      break;
    }
    case 79: {
      const long v = key->GetFieldString(SF_ODDCHANGEPCT, t, 2);
      if (Missing(v)) t = "--";
      else color = v > 0 ? kColUp : v < 0 ? kColDown : kColFlat;
      break;
    }
    case 52: {
      const long v = key->GetField(SF_ODDDAYVOL);
      if (Missing(v)) t = "--";
      else {
        FormatStockFieldValue(key, &t, static_cast<double>(v), 52, nullptr, 0);
        unit.LoadString(kStrShares);
      }
      break;
    }
    default: return 0;
  }
  const int tri = triangle ? md->GetFontSize() + 2 : 0;
  const int tw = dc->GetTextExtent(t).cx;
  int uw = 0;
  if (!unit.IsEmpty()) {
    CFontSelector fu(dc, textFont ? textFont->GetFont() : nullptr);
    uw = dc->GetTextExtent(unit).cx;
  }
  // The price's status mark: the quote's delivery (end of day, delayed, closed), then the
  // symbol's own trading marks.
  CString mark;
  int markColor = kColFlat, arrow = 0;  // arrow: 1 up, -1 down, 2 even
  if (item == 48 && t != "--") {
    const int exch = key->GetExchID(), market = static_cast<int>(key->GetField(SF_MARKETSTATE));
    const char sym = static_cast<char>(key->GetField(kFieldSymbolMark)), sub = static_cast<char>(key->GetField(kFieldSymbolSubMark));
    const long p = key->GetField(SF_ODDLAST), ref867 = key->GetField(867);
    // The first match wins, so one mark at most is shown. How the quote is delivered comes before
    // the symbol's own marks, and the arrow against field 867 appears only when none of the marks
    // before it applies.
    if (CExchAuthUtil::IsEOD(exch, market)) mark = "e", markColor = 546;
    else if (CExchAuthUtil::IsDelay(exch, market).first) mark = "d", markColor = 545;
    else if (CExchAuthUtil::IsTWClose(exch, market)) mark = "c", markColor = 547;
    else if (sym == '1') mark = "s", markColor = kColFlat;
    else if (sym == '2') mark = "!", markColor = 447;
    else if (sub != '1' && sub != '2' && !Missing(ref867) && ref867 != 0)
      arrow = ref867 < p ? 1 : ref867 == p ? 2 : -1;
    else if (sub == '1' || sub == '2') mark = "*", markColor = 451;
  }
  // Every mark and arrow gets the width of one letter, so the item's width does not depend on
  // which of them is shown.
  const int mw = (mark.IsEmpty() && !arrow) ? 0 : dc->GetTextExtent("s").cx;
  // Includes the gaps and 8 pixels to the next item. A text of 40 with a mark of 6 and no triangle
  // or unit gives 40 + 8 + 8 = 56.
  const int width = (tri ? tri + 2 : 0) + tw + uw + (mw ? mw + 2 : 0) + (t.IsEmpty() ? 0 : 8);
  if (measureOnly) return width;
  // What would pass the band's right edge is not drawn.
  if (x + (tri ? tri + 2 : 0) + tw + uw > m_rcTitle.right) return 0;
  int cx = x;
  if (tri) {
    // The triangle is held 4 pixels below the band's height, so a large font cannot push it over
    // the edges.
    const int mid = (m_rcTitle.top + m_rcTitle.bottom) / 2, h = std::min(tri, static_cast<int>(m_rcTitle.bottom - m_rcTitle.top) - 4);
    CDrawFunc::DrawTriangle(dc, CRect(cx, mid - h / 2, cx + h, mid - h / 2 + h), m_pScheme->GetColor(color), triangle > 0);
    cx += tri + 2;
  }
  RECT r = {cx, m_rcTitle.top, cx + tw, m_rcTitle.bottom};
  if (back >= 0) dc->FillSolidRect(&r, m_pScheme->GetColor(back));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pScheme->GetColor(color));
  dc->DrawText(t, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (uw) {
    CFontSelector fu(dc, textFont ? textFont->GetFont() : nullptr);
    RECT u = {r.right, m_rcTitle.top, r.right + uw, m_rcTitle.bottom};
    dc->SetTextColor(m_pScheme->GetColor(kColFlat));
    dc->DrawText(unit, &u, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  // The mark starts where a unit would start too. They do not meet, because marks belong to item
  // 48 and the unit to item 52.
  if (mw && r.right + 2 + mw <= m_rcTitle.right) {
    RECT m = {r.right + 2, m_rcTitle.top, r.right + 2 + mw, m_rcTitle.bottom};
    dc->FillSolidRect(&m, m_pScheme->GetColor(kColBack));
    if (arrow == 2) {
      CDrawFunc::DrawEven(dc, m_pScheme->GetColor(kColFlat), m.left, m.top, mw, m.bottom - m.top);
    } else if (arrow) {
      CDrawFunc::DrawArrow(dc, arrow > 0, m_pScheme->GetColor(arrow > 0 ? kColUp : kColDown), m.left, m.top, mw,
                           m.bottom - m.top, m.bottom - m.top);
    } else {
      dc->SetTextColor(m_pScheme->GetColor(markColor));
      dc->DrawText(mark, &m, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
  }
  return width;
}

void COddTickChart::DrawPriceScale(CDC* dc) {
  CStockKey* key = GetStockKey();
  CFontRef* label = LabelFont();
  const int ref = GetRefPrice();
  if (!key || !label || ref == kOddNoValue || m_high == kUnsetHigh || m_low == kUnsetLow) return;
  CFontSelector fs(dc, label->GetFont());
  const int h = dc->GetTextExtent("0").cy;
  CString upText, downText;
  const long up = key->GetField(10), oddUp = key->GetField(853), down = key->GetField(11), oddDown = key->GetField(854);
  // The limit texts are taken from the outer one of the board-lot and odd-lot limits. Levels are
  // later compared with them as text, so a level counts as a limit when it reads the same.
  if (!Missing(up)) key->GetPriceString(static_cast<int>(std::max(up, Missing(oddUp) ? up : oddUp)), upText);
  if (!Missing(down))
    key->GetPriceString(static_cast<int>(!Missing(oddDown) && oddDown != 0 && oddDown < down ? oddDown : down),
                        downText);
  // Read again without GetRefPrice's fallback to a deal: if field 850 is missing, the labels keep
  // the flat colour.
  const int refRef = static_cast<int>(key->GetField(850));
  // The reference line, then five levels between the range's ends, each with its label.
  const int refY = PriceToY(std::clamp(ref, m_low, m_high), m_rcPrice);
  CPen refPen(PS_DOT, 1, m_pScheme->GetColor(kColRef));
  {
    CPenSelector ps(dc, &refPen);
    dc->SetBkColor(m_pScheme->GetColor(kColBody));
    dc->MoveTo(m_rcPrice.left + 1, refY);
    dc->LineTo(m_rcPrice.right, refY);
  }
  CPen grid(PS_DOT, 1, m_pScheme->GetColor(kColGrid));
  std::vector<int> levels;
  // Five evenly spaced levels, each moved to a permitted price. A range of 900 to 1000 asks for
  // 900, 925, 950, 975 and 1000.
  for (int i = 0; i <= 4; ++i) levels.push_back(key->CheckLowerPrice(m_low + static_cast<int>((m_high - m_low) * i / 4.0)));
  levels.push_back(ref);
  int lastY = -1000000;
  // The overlap test looks only at the label before, so the levels, including the reference added
  // at the end, must be in ascending order.
  std::sort(levels.begin(), levels.end());
  for (int v : levels) {
    // Moving to a permitted price can take the lowest level out of the range; PriceToY would then
    // put its label on the edge under a wrong price.
    if (v < m_low || v > m_high) continue;
    const int y = PriceToY(v, m_rcPrice);
    // A label closer than one text height to the one below it is dropped, and equal levels fall
    // away with it. The reference has no precedence here, though its dotted line is already drawn.
    if (std::abs(y - lastY) < h) continue;
    lastY = y;
    CString t;
    key->GetPriceString(v, t);
    COLORREF color = m_pScheme->GetColor(kColFlat), back = m_pScheme->GetColor(kColBack);
    bool special = false;
    if (!upText.IsEmpty() && t == upText) {
      color = m_pScheme->GetColor(kColUpLimitText), back = m_pScheme->GetColor(kColUpLimitBack), special = true;
    } else if (!downText.IsEmpty() && t == downText) {
      color = m_pScheme->GetColor(kColDownLimitText), back = m_pScheme->GetColor(kColDownLimitBack), special = true;
    } else if (!Missing(refRef)) {
      color = m_pScheme->GetColor(v > refRef ? kColUp : v < refRef ? kColDown : kColFlat);
    }
    RECT r = {m_rcPriceLabels.left, y - h / 2, m_rcPriceLabels.right, y - h / 2 + h};
    if (special) dc->FillSolidRect(&r, back);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    dc->DrawText(t, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    // No grid line where the reference line runs or right under the top frame.
    if (v != ref && std::abs(y - refY) > 0 && y - m_rcPrice.top > 3) {
      CPenSelector ps(dc, &grid);
      dc->MoveTo(m_rcPrice.left + 1, y);
      dc->LineTo(m_rcPrice.right, y);
    }
  }
}

void COddTickChart::DrawVolumeScale(CDC* dc) {
  CStockKey* key = GetStockKey();
  CFontRef* label = LabelFont();
  if (!key || !label || IsEmptyRect(m_rcVolume)) return;
  const int step = VolumeLabelStep(m_volumeMax);
  if (step <= 0) return;
  CFontSelector fs(dc, label->GetFont());
  const int h = dc->GetTextExtent("0").cy;
  // The volume maximum is 0 until the first volume arrives, and it is the divisor below.
  const int scaleMax = std::max(m_volumeMax, 1);
  CPen grid(PS_DOT, 1, m_pScheme->GetColor(kColGrid));
  CString zero;
  FormatStockFieldValue(key, &zero, 0.0, 51, nullptr, 0);
  // At most four labels from the zero line upwards. With a maximum of 1000 the step is 500: 0
  // stands on the bottom row, 500 halfway up, and 1000 would reach the top and is stopped by the
  // next check.
  for (int k = 0; k < 4; ++k) {
    const long long v = static_cast<long long>(step) * k;
    const int y = (m_rcVolume.bottom - 1) -
                  static_cast<int>((m_rcVolume.bottom - 1 - m_rcVolume.top) * static_cast<double>(v) / scaleMax);
    // Higher values lie higher still, so the loop can end at the first label that comes too near
    // the top edge, where the price labels begin.
    if (y < m_rcVolume.top + h * 108 / 100) break;
    CString t;
    FormatStockFieldValue(key, &t, static_cast<double>(v), 51, nullptr, 0);
    // A step too small for the display unit reads the same as zero and is not shown a second time.
    if (k > 0 && t == zero) continue;
    RECT r = {m_rcVolumeLabels.left, y - h / 2, m_rcVolumeLabels.right, y - h / 2 + h};
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_pScheme->GetColor(kColText));
    dc->DrawText(t, &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    if (v != 0) {
      CPenSelector ps(dc, &grid);
      dc->MoveTo(m_rcVolume.left + 1, y);
      dc->LineTo(m_rcVolume.right, y);
    }
  }
}

void COddTickChart::DrawTimeAxis(CDC* dc) {
  CFontRef* label = LabelFont();
  if (!label || IsEmptyRect(m_rcTime) || m_sections.empty()) return;
  CFontSelector fs(dc, label->GetFont());
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_pScheme->GetColor(kColText));
  const int w = dc->GetTextExtent("00:00").cx;
  int lastRight = INT_MIN;
  CPen grid(PS_DOT, 1, m_pScheme->GetColor(kColGrid));
  for (const Section& s : m_sections) {
    // Labels stand on full hours, starting with the first one in the section: a start of 9:10
    // (33000) is rounded up to 36000, 10:00, while 9:00 stays.
    for (int t = (s.start + 3599) / 3600 * 3600; t <= s.end; t += 3600) {
      const int x = X(t, m_rcBody);
      // Sections are joined without a gap, so the last hour of one and the first of the next can
      // fall close together; the later label gives way, and its grid line with it.
      if (x - w / 2 <= lastRight + 4) continue;
      CString text;
      text.Format("%02d:%02d", t / 3600, t / 60 % 60);
      RECT r = {x - w / 2, m_rcTime.top, x - w / 2 + w, m_rcTime.bottom};
      dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      lastRight = r.right;
      if (x > m_rcBody.left + 1) {
        CPenSelector ps(dc, &grid);
        dc->MoveTo(x, m_rcBody.top);
        dc->LineTo(x, m_rcBody.bottom);
      }
    }
  }
}

// Draws the overlay, with the deals of one pixel column gathered into a stroke. The area is passed
// by value because its left edge is shifted past the stub.
void COddTickChart::DrawBoardLotLine(CDC* dc, RECT area) {
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  const int n = key ? key->GetTickCurrentIndex(kBoardStream) : 0;
  // Recorded before any return, as RepaintAfterDeals compares this count with the present one to
  // see whether the overlay has new entries.
  m_drawnBoard = n;
  const int ref = GetRefPrice();
  if (!md || n <= 0 || ref == kOddNoValue || m_sections.empty()) return;
  const int lineWidth = std::max(1, md->GetLineWidth());
  CPen pen(PS_SOLID, lineWidth, m_pScheme->GetColor(kColBoardLine));
  CPenSelector ps(dc, &pen);
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  const int yRef = PriceToY(ref, area);
  // The stub at the reference price is left out for chart kind 3, and BoardLotInset then leaves no
  // room for it.
  if (md->GetChart() != 3) {
    const int x0 = X(m_sections.front().start, area);
    dc->MoveTo(x0, yRef);
    dc->LineTo(x0 + 10, yRef);
  }
  area.left += BoardLotInset();
  const int first = DrawStart(dc, kBoardStream, area, TRUE, m_boardTail);
  if (first < 0) return;
  // Deals that share a pixel column make one vertical stroke over their span; the line joins
  // the columns from each one's last close.
  bool started = false, open = false;
  int colX = 0, colTop = 0, colBottom = 0, lastY = 0;
  // Closes of 50, 40 and 60 as y in one column give a stroke from 40 to 60. Afterwards the pen
  // goes back to 60, the last close, so that the next LineTo joins from there.
  auto closeColumn = [&]() {
    if (!open) return;
    dc->MoveTo(colX, colTop);
    dc->LineTo(colX, colBottom);
    dc->MoveTo(colX, lastY);
    open = false;
  };
  for (int i = first; i < n; ++i) {
    const int t = static_cast<int>(key->GetTickField(kBoardStream, i, SF_TIME));
    const int c = static_cast<int>(key->GetTickField(kBoardStream, i, SF_BARCLOSE));
    if (!IsValidDaySeconds(t) || !IsValidPrice(c, type, sub)) continue;
    const int x = X(t, area, TRUE), y = PriceToY(c, area);
    // Further deals in the open column only widen its span and move its last close; nothing is
    // drawn until the column is closed.
    if (open && x == colX) {
      colTop = std::min(colTop, y), colBottom = std::max(colBottom, y), lastY = y;
      continue;
    }
    closeColumn();
    if (!started) {
      // From the stub at the reference price, or from the kept start's own point.
      if (first == 0) dc->LineTo(x, yRef);
      else dc->MoveTo(x, y);
      started = true;
    }
    dc->LineTo(x, y);
    colX = x, colTop = colBottom = lastY = y, open = true;
  }
  if (!started) return;
  closeColumn();
  // The line goes on a little past the last column so that the newest price can be seen, but stays
  // inside the area's right edge.
  const int tail = std::min(colX + (lineWidth + 1) / 2 + 2, static_cast<int>(area.right) - 1);
  if (tail > colX) dc->LineTo(tail, lastY);
}

// The stub's width, asked for by the drawing and by the tail strip alike, so that both place the
// deals at the same x.
int COddTickChart::BoardLotInset() {
  CTickModeData* md = GetTickModeData();
  return md && md->GetChart() == 3 ? 0 : 10;
}

int COddTickChart::DrawStart(CDC* dc, int stream, const RECT& series, BOOL clamp, const TailStart& cache) {
  RECT clip = {};
  // The answer is the entry to start from: -1 when nothing is to be painted, 0 for the whole
  // series, otherwise an entry left of the clip box.
  if (dc->GetClipBox(&clip) == NULLREGION || IsEmptyRect(clip)) return -1;
  CStockKey* key = GetStockKey();
  const int n = key ? key->GetTickCurrentIndex(stream) : 0;
  // No usable start is kept after a reload, or when the series became shorter than the kept entry;
  // the series is then drawn from the beginning.
  if (!key || cache.index <= 0 || cache.index >= n) return 0;
  // A label drawn over the series must be repainted whole, so the series under it too.
  for (const RECT& label : m_rcHighLow) {
    if (!IsEmptyRect(label) && label.left < clip.right && clip.left < label.right && label.top < clip.bottom &&
        clip.top < label.bottom)
      return 0;
  }
  auto xAt = [&](int i, int* x) {
    const int t = static_cast<int>(key->GetTickField(stream, i, SF_TIME));
    if (!IsValidDaySeconds(t)) return false;
    *x = X(t, series, clamp);
    return true;
  };
  // The layout may have moved since the cache was kept: its entry's x is taken anew.
  int x = 0;
  // The entry returned lies left of the clip box and serves as the anchor: the drawers move the
  // pen there, so the segment that enters the box is drawn whole.
  if (xAt(cache.index, &x) && x < clip.left) return cache.index;
  // The kept entry is not far enough left, for instance when the box covers more than the last
  // strip, so older entries are tried one by one.
  for (int i = cache.index - 1; i > 0; --i)
    if (xAt(i, &x) && x < clip.left - 2) return i;
  return 0;
}

// Draws the odd-lot line and notes the day's high and low on the way, so DrawHighLowLabels must
// come after it.
void COddTickChart::DrawPriceLine(CDC* dc, RECT area) {
  m_nDrawnPoints = 0;
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  const int n = key ? key->GetTickCurrentIndex(kOddStream) : 0;
  // The next tail strip starts from this count, so it is recorded even if nothing can be drawn
  // below.
  m_drawnOdd = n;
  const int ref = GetRefPrice();
  if (!md || n <= 0 || ref == kOddNoValue || m_sections.empty()) return;
  CPen pen(PS_SOLID, std::max(1, md->GetLineWidth()), m_pScheme->GetColor(kColLine));
  CPenSelector ps(dc, &pen);
  const int type = key->GetSymbolType(), sub = key->GetSubType();
  // The reference stub at the first section's start.
  const int x0 = X(m_sections.front().start, area);
  const int yRef = PriceToY(ref, area);
  dc->MoveTo(x0, yRef);
  dc->LineTo(x0 + 10, yRef);
  // The deals are laid out right of the stub; the volume and difference bars use the same shift of
  // 10, which keeps all three above one another.
  area.left += 10;
  const int first = DrawStart(dc, kOddStream, area, FALSE, m_priceTail);
  if (first < 0) return;
  int prevX = INT_MIN;
  for (int i = first; i < n; ++i) {
    const int t = static_cast<int>(key->GetTickField(kOddStream, i, SF_TIME));
    const int c = static_cast<int>(key->GetTickField(kOddStream, i, SF_PRICE));
    if (!IsValidDaySeconds(t) || !IsValidPrice(c, type, sub)) continue;
    const int x = X(t, area), y = PriceToY(c, area);
    // An entry that falls left of the one before it is skipped, so the line does not run
    // backwards.
    if (x < prevX) continue;
    // From the stub at the reference price, or from the kept start's own point.
    if (prevX == INT_MIN && first == 0) dc->LineTo(X(t / 60 * 60, area), yRef);
    else if (prevX == INT_MIN) dc->MoveTo(x, y);
    // A narrow repaint sees just the newest entries, so the extremes found earlier are kept and
    // only widened. An equal price does not replace them: the label stays at the first deal of
    // that price.
    if (c > m_dayHigh || m_dayHigh == kUnsetHigh) m_dayHigh = c, m_dayHighTime = t;
    if (c < m_dayLow || m_dayLow == kUnsetLow) m_dayLow = c, m_dayLowTime = t;
    dc->LineTo(x, y);
    prevX = x;
    ++m_nDrawnPoints;
  }
}

void COddTickChart::DrawVolumeBars(CDC* dc, RECT area) {
  CStockKey* key = GetStockKey();
  const int n = key ? key->GetTickCurrentIndex(kOddStream) : 0;
  // Without a positive maximum there is no scale, and the division below would fail.
  if (n <= 0 || m_volumeMax <= 0 || m_sections.empty()) return;
  area.left += 10;
  const int first = DrawStart(dc, kOddStream, area, FALSE, m_volumeTail);
  if (first < 0) return;
  CPen pen(PS_SOLID, 1, m_pScheme->GetColor(kColVolume));
  CPenSelector ps(dc, &pen);
  for (int i = first; i < n; ++i) {
    const int t = static_cast<int>(key->GetTickField(kOddStream, i, SF_TIME));
    const long v = key->GetTickField(kOddStream, i, SF_ODDVOLUME);
    if (!IsValidDaySeconds(t) || Missing(v) || v < 0) continue;
    const int x = X(t, area);
    // The largest volume reaches the top row. With rows 0 to 100 and a maximum of 200, a volume of
    // 50 gives 100 - 25 = 75.
    const int y = std::max(static_cast<int>(area.top),
                           static_cast<int>((area.bottom - 1) -
                                            (area.bottom - 1 - area.top) * static_cast<double>(v) / m_volumeMax));
    dc->MoveTo(x, y);
    // LineTo leaves out its end point, so the bottom row with the frame is spared, and a volume of
    // 0 draws nothing.
    dc->LineTo(x, area.bottom - 1);
  }
}

void COddTickChart::SetPriceDiffArea() {
  m_rcDif = RECT{};
  if (IsEmptyRect(m_rcBody) || IsEmptyRect(m_rcVolume)) return;
  const int h = m_rcVolume.bottom - m_rcVolume.top, zero = m_rcVolume.top;
  // The band is as high as the volume area and centred on its top edge: for a volume area from 200
  // to 260 it runs from 170 to 230, with the zero line at 200.
  m_rcDif = RECT{m_rcBody.left, zero - h / 2, m_rcBody.right, zero - h / 2 + h};
}

long COddTickChart::CollectPriceDiffs(std::vector<std::pair<unsigned, long>>* out) {
  CStockKey* key = GetStockKey();
  if (!key) return 0;
  // Each odd-lot deal against the board lot's price of its moment: its last deal at or before it.
  out->clear();
  // The board-lot side is the deal series TS_TICK and not the minute series of the overlay, so
  // each difference is taken against a single deal.
  const int odd = key->GetTickCurrentIndex(kOddStream), board = key->GetTickCurrentIndex(TS_TICK);
  long boardPrice = kOddNoValue;
  // Both series are walked once, with j carried on from one odd-lot deal to the next, which relies
  // on their time order. With board deals of 100 at 9:00 and 101 at 9:05, an odd-lot deal of 102
  // at 9:03 gives +2 and one of 100 at 9:05 gives -1.
  for (int i = 0, j = 0; i < odd; ++i) {
    const long t = key->GetTickField(kOddStream, i, SF_TIME), p = key->GetTickField(kOddStream, i, SF_PRICE);
    if (!IsValidDaySeconds(static_cast<int>(t))) continue;
    for (; j < board; ++j) {
      const long bt = key->GetTickField(TS_TICK, j, SF_TIME);
      if (!Missing(bt) && bt > t) break;
      const long bp = key->GetTickField(TS_TICK, j, SF_PRICE);
      // An entry without a usable price leaves the last known board-lot price in force.
      if (!Missing(bp) && bp > 0) boardPrice = bp;
    }
    if (Missing(p) || p <= 0 || Missing(boardPrice)) continue;
    out->emplace_back(static_cast<unsigned>(t), p - boardPrice);
  }
  // The result is the largest distance from zero in either direction, or 0 when there are no
  // differences.
  long max = 0;
  for (const auto& d : *out) max = std::max(max, std::labs(d.second));
  return max;
}

void COddTickChart::DrawPriceDiffBars(CDC* dc) {
  if (IsEmptyRect(m_rcDif) || m_sections.empty()) return;
  CStockKey* key = GetStockKey();
  if (!key) return;
  std::vector<std::pair<unsigned, long>> difs;
  const long max = CollectPriceDiffs(&difs);
  // Kept for GetPriceDiffTailRect, which asks for the whole band once a later maximum exceeds it.
  m_difMax = max;
  if (max <= 0) return;
  const int zero = m_rcVolume.top, half = (m_rcDif.bottom - m_rcDif.top) / 2;
  // The bars stand at their deals' x, as the volume bars do.
  RECT axis = m_rcVolume;
  axis.left += 10;
  // Every difference sets the bars' scale, but only those from the kept start on can reach a
  // narrow repaint's clip box.
  const int first = DrawStart(dc, kOddStream, axis, FALSE, m_difTail);
  if (first < 0) return;
  // The list leaves out deals without a price or a valid time, so an index into the series does
  // not fit it; the start entry is therefore turned into a time.
  const long from = first > 0 ? key->GetTickField(kOddStream, first, SF_TIME) : 0;
  CPen up(PS_SOLID, 1, m_pScheme->GetColor(76)), down(PS_SOLID, 1, m_pScheme->GetColor(77));
  CPenSelector ps(dc, &up);
  for (const auto& [t, d] : difs) {
    if (!IsValidDaySeconds(static_cast<int>(t)) || d == 0 || static_cast<long>(t) < from) continue;
    // At least one pixel, so that a small difference remains visible. With half 30 and a maximum
    // of 8, a difference of 2 gives 7 pixels.
    const int len = std::max(1, static_cast<int>(static_cast<double>(std::labs(d)) * half / static_cast<double>(max)));
    const int x = X(static_cast<int>(t), axis);
    dc->SelectObject(d > 0 ? &up : &down);
    dc->MoveTo(x, zero);
    // A deal above the board lot's price is drawn upwards from the zero line, one below it
    // downwards.
    dc->LineTo(x, d > 0 ? zero - len : zero + len);
    ++m_nDrawnDifBars;
  }
}

void COddTickChart::DrawHighLowLabels(CDC* dc) {
  // Emptied before the checks, because DrawStart redraws the whole series when the clip box
  // touches a kept label, which must not happen for a label that is no longer shown.
  for (int which = 0; which < 2; ++which) m_highLowText[which].Empty(), m_rcHighLow[which] = RECT{};
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  CFontRef* label = LabelFont();
  if (!key || !md || !label || !m_pScheme || !md->GetShowHighLowPriceForOdd()) return;
  CFontSelector fs(dc, label->GetFont());
  dc->SetBkMode(TRANSPARENT);
  // A label right of its point starts with an arrow back to it; flipped left of the point, the
  // arrow follows the price.
  CString before, after;
  before.LoadString(kStrMarkBefore);
  after.LoadString(kStrMarkAfter);
  for (int which = 0; which < 2; ++which) {
    const int price = which == 0 ? m_dayHigh : m_dayLow, time = which == 0 ? m_dayHighTime : m_dayLowTime;
    if (price == kUnsetHigh || price == kUnsetLow || time == 0) continue;
    CString p, text;
    key->GetPriceString(price, p);
    text = before + p;
    const int x = X(time, m_rcPrice), y = PriceToY(price, m_rcPrice);
    RECT r = {x, y, x, y};
    dc->DrawText(text, &r, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_CALCRECT);
    const int h = r.bottom - r.top;
    // The high's label stands above its point and the low's below it, so that neither covers the
    // line at that place.
    if (which == 0) r.top = y - h, r.bottom = y;
    // A label that would pass the right edge is rebuilt with the arrow behind the price and ends
    // at the point.
    if (r.right > m_rcPrice.right) {
      text = p + after;
      RECT m = {0, 0, 0, 0};
      dc->DrawText(text, &m, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_CALCRECT);
      r.left = x - (m.right - m.left), r.right = x;
    }
    // If the label still leaves the price area, the high's goes to the area's top edge and the
    // low's to its bottom edge, at the same x.
    if (r.left < m_rcPrice.left || r.right > m_rcPrice.right || r.top < m_rcPrice.top || r.bottom > m_rcPrice.bottom) {
      if (which == 0) r.top = m_rcPrice.top, r.bottom = r.top + h;
      else r.bottom = m_rcPrice.bottom, r.top = r.bottom - h;
    }
    dc->SetTextColor(m_pScheme->GetColor(which == 0 ? kColHigh : kColLow));
    dc->DrawText(text, &r, DT_LEFT | DT_TOP | DT_SINGLELINE);
    m_highLowText[which] = text;
    // DrawStart reads this rectangle at the next paint to see whether a narrow repaint cuts
    // through the label.
    m_rcHighLow[which] = r;
  }
}

// Returns the first notice that applies: the symbol's mark, the quote's state, delayed delivery,
// then end of day. strong becomes TRUE for all but the last and selects the watermark's colour; it
// may be null.
CString COddTickChart::BuildStatusNotice(CStockKey* key, BOOL* strong) {
  CString out;
  if (strong) *strong = FALSE;
  if (!key) return out;
  // The symbol's trading mark first (paused, trial matching, attention, disposition).
  const char mark = static_cast<char>(key->GetField(kFieldSymbolMark)), sub = static_cast<char>(key->GetField(kFieldSymbolSubMark));
  if (GetSymbolMarkTipText(mark, sub, &out) && !out.IsEmpty()) {
    if (strong) *strong = TRUE;
    return out;
  }
  // Each failed attempt may have left something in the string, so it is emptied before the next
  // source is tried.
  out.Empty();
  // Then the quote's own state: a halted symbol or a trial match.
  UINT id = 0;
  switch (key->GetField(SF_STATE)) {
    case '2': id = 40112; break;
    case '3': id = 40113; break;
    case '7': id = 40116; break;
    default: break;
  }
  if (id && out.LoadString(id) && !out.IsEmpty()) {
    if (strong) *strong = TRUE;
    return out;
  }
  out.Empty();
  const int exch = key->GetExchID(), market = static_cast<int>(key->GetField(SF_MARKETSTATE));
  if (const auto delay = CExchAuthUtil::IsDelay(exch, market); delay.first) {
    if (out.LoadString(64616) && !out.IsEmpty()) {
      if (strong) *strong = TRUE;
      // The delay returned with the flag replaces the placeholder in the loaded text.
      return FillIntPlaceholder(out, delay.second);
    }
    out.Empty();
  }
  if (CExchAuthUtil::IsEOD(exch, market) && out.LoadString(64614)) return out;
  out.Empty();
  return out;
}

void COddTickChart::DrawStatusWatermark(CDC* dc, const RECT& body) {
  // Set again only after the text has been drawn, so an empty string means that this paint has no
  // watermark.
  m_strWatermark.Empty();
  CStockKey* key = GetStockKey();
  CTickModeData* md = GetTickModeData();
  BOOL strong = FALSE;
  const CString notice = BuildStatusNotice(key, &strong);
  CFontRef* base = md ? md->GetLargerFont(0) : nullptr;
  if (!dc || IsEmptyRect(body) || !m_pScheme || notice.IsEmpty() || !base || !base->GetFont()) return;
  // Only a symbol of an exchange the user may see carries the notice.
  CString symbol;
  md->GetSymbolID(&symbol);
  int authorised = 0;
  CStockMgr* mgr = CStockMgr::Get();
  if (!mgr || !mgr->CheckSymbolExchAuth(symbol, &authorised) || !authorised) return;
  LOGFONT lf = {};
  base->GetFont()->GetLogFont(&lf);
  // LOGFONT gives a character height as a negative number, and the height is brought to that form
  // before scaling: -12 stays, 12 becomes -12 and 0 becomes -1.
  const int h = lf.lfHeight < 0 ? lf.lfHeight : -std::max(1, static_cast<int>(lf.lfHeight));
  // Three times the base height, smaller when the notice would not fit the body's width.
  lf.lfHeight = TickTitleFontHeight(h, notice.GetLength(), body.right - body.left);
  CFont font;
  if (!font.CreateFontIndirect(&lf)) return;
  CFontSelector fs(dc, &font);
  // The mode and the text colour are put back at the end, so the layers painted after the
  // watermark find the context as it was.
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(strong ? kColDelayed : kColStateTitle));
  RECT r = body;
  dc->DrawText(notice, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc->SetTextColor(old);
  dc->SetBkMode(mode);
  m_strWatermark = notice;
}

// Paints back to front, so the order of the calls decides what covers what. It also places or
// removes the options button, because only here is it known whether the chart or the notice is
// shown.
void COddTickChart::DrawChart(CDC* dc, const RECT& client) {
  m_bDrewNotice = FALSE;
  m_nDrawnPoints = 0;
  m_nDrawnDifBars = 0;
  dc->FillSolidRect(&client, m_pScheme->GetColor(kColBack));
  if (!GetStockKey() || !GetTickModeData()) {
    PlaceOptionsButton(FALSE);
    return;
  }
  if (DrawOddNotice(dc, client)) {
    m_bDrewNotice = TRUE;
    PlaceOptionsButton(FALSE);
    return;
  }
  const BOOL laidOut = LayoutAllAreas(dc, client);
  // Placed after the layout, which sets m_rcButton, and also when the layout failed, since the
  // title is drawn in both cases.
  PlaceOptionsButton(TRUE);
  if (!laidOut) {
    DrawTitle(dc);
    return;
  }
  DrawTitle(dc);
  if (IsEmptyRect(m_rcBody)) return;
  dc->FillSolidRect(&m_rcBody, m_pScheme->GetColor(kColBody));
  // Comes right after the body's fill, so that the scales and the series are drawn over the
  // notice.
  DrawStatusWatermark(dc, m_rcBody);
  DrawTimeAxis(dc);
  DrawPriceScale(dc);
  DrawVolumeScale(dc);
  const COLORREF frame = m_pScheme->GetColor(kColFrame);
  if (!IsEmptyRect(m_rcPrice)) dc->Draw3dRect(&m_rcPrice, frame, frame);
  if (!IsEmptyRect(m_rcVolume)) dc->Draw3dRect(&m_rcVolume, frame, frame);
  // Without a range there is no price axis to draw the series on; the frames and scales drawn so
  // far remain.
  if (m_high == kUnsetHigh || m_low == kUnsetLow || IsEmptyRect(m_rcPrice)) return;
  // The overlay goes first, so the odd-lot line lies on top where the two cross.
  if (GetTickModeData()->GetShowTickChartForOdd()) DrawBoardLotLine(dc, m_rcPrice);
  DrawPriceLine(dc, m_rcPrice);
  DrawVolumeBars(dc, m_rcVolume);
  SetPriceDiffArea();
  if (GetTickModeData()->GetShowOddPriceDifForOdd()) DrawPriceDiffBars(dc);
  // Last, because DrawPriceLine has to update the day's high and low first and the labels should
  // lie above all series.
  DrawHighLowLabels(dc);
}

void COddTickChart::OnDraw(CDC* dc) {
  RECT client;
  GetClientRect(&client);
  if (client.right <= 0 || client.bottom <= 0 || !m_pScheme) return;
  // Only this box is painted, through a memory context so that the steps of the drawing do not
  // show. The layout still uses the whole client area, which keeps every position the same in a
  // narrow repaint.
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(kColBack));
    if (IsPaneReady()) DrawChart(target, client);
  });
  // Drawn straight onto the window, after the finished picture has been copied there.
  DrawToolFeedback(dc);
}

// Draws the chart into a context supplied by the caller, without the memory context and without
// the tool's feedback.
void COddTickChart::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  DrawChart(dc, client);
}
