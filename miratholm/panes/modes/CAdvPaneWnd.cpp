/*
 * Draws one market indicator as an index chart over the trading day and a breadth chart that grows
 * by a record per update; ids 11 and 12 show a single minute chart instead. Notifications refill
 * the index vectors from the index key, update the history store, copy its records into the
 * breadth vectors and invalidate the window. Painting rounds the ranges, draws from those vectors
 * and leaves the chart rectangles for the tool tip hit test. The store is shared by the panes,
 * which hold their own point counts. Ranges have to be started before the series are computed,
 * because computing widens them.
 */
#include "miratholm/panes/modes/CAdvPaneWnd.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/GoxStockRecords.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxGraphic/CDrawFunc.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/system/ExchAuth.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/settings/adv/CAdvModeData.h"
#include "miratholm/layout/settings/sheets/adv/CAdvModePropertySheet.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"
#include "miratholm/common/text/DateUtil.h"

namespace {

constexpr int kColBack = 20, kColText = 21, kColNoRights = 25, kColAxis = 74, kColA = 78, kColB = 75;
constexpr BYTE kGridPattern = 170;  // dotted
constexpr int kColGrid = 73, kColUp = 28, kColDown = 29, kColEven = 27, kColRise = 76, kColFall = 77;
// The cast through int32_t makes this -2147483648 even where long has 64 bits, so it compares
// equal to a 32-bit missing value that was widened with its sign.
constexpr long kMissing = static_cast<long>(static_cast<int32_t>(0x80000000u));
// The pane's context menu in the resource module (its first popup).
constexpr UINT kMenuAdv = 8425;
// The indicator id is added to this base: id 1 loads 44005 and id 12 loads 44016. The minute
// chart's names count from id 11 instead, so id 12 loads 44018 for its index and 44020 for its
// volume.
constexpr UINT kStrNameBase = 44004;
constexpr UINT kStrMinuteIndexName = 44017, kStrMinuteVolumeName = 44019;  // then the Shenzhen ones
constexpr UINT kStrVolumeName = 47261, kStrIssuesUnit = 44021, kStrPercentUnit = 44022, kStrNoBreadth = 44023;

CMemDCCache& Cache() {
  static CMemDCCache cache;
  return cache;
}

}  // namespace

// ---- The history store ------------------------------------------------------------------------

AdvHistoryStore& AdvHistoryStore::Get() {
  // Built on first use and shared by the panes, so a pane opened later finds the records that
  // another pane of the same indicator has gathered.
  static AdvHistoryStore store;
  return store;
}

// Ids 7 and 8 share slot 6, because their records hold the same two counts and differ just in
// which one is shown. The ids after them move down by one: 9 gives slot 7 and 10 gives slot 8.
// Anything outside 1 to 10, the minute charts included, has no slot and gives -1.
int AdvHistoryStore::SlotOf(int advId) {
  if (advId < 1 || advId > 10) return -1;
  return advId <= 7 ? advId - 1 : advId == 8 ? 6 : advId - 2;
}

// An id without a slot gets an empty static vector, so callers can take the reference without a
// test. Put and DropFirst check the slot before they write, which keeps that vector empty.
std::vector<AdvHistoryRec>& AdvHistoryStore::Records(int advId) {
  static std::vector<AdvHistoryRec> none;
  const int s = SlotOf(advId);
  return s < 0 ? none : m_records[s];
}

// The dummy for an id without a slot is set back to 0 on each call, so a number written through an
// earlier reference does not come back as a count.
int& AdvHistoryStore::Count(int advId) {
  static int none = 0;
  const int s = SlotOf(advId);
  none = 0;
  return s < 0 ? none : m_counts[s];
}

// Runs in the constructor of each pane while others may be showing the same records. It therefore
// keeps what is there: resize preserves the leading records and the counts are clamped, not
// cleared.
void AdvHistoryStore::Resize() {
  for (size_t s = 0; s < std::size(m_records); ++s) {
    m_records[s].resize(kRecords);
    // A history cut shorter keeps only the records it still holds.
    m_counts[s] = std::clamp(m_counts[s], 0, kRecords);
  }
}

// Null for an empty history or a count that runs past the vector. The pointer leads into the
// vector, so it must not be used after a Put, which may grow and move the records.
const AdvHistoryRec* AdvHistoryStore::Last(int advId) {
  const int count = Count(advId);
  const std::vector<AdvHistoryRec>& r = Records(advId);
  if (count <= 0 || static_cast<size_t>(count) > r.size()) return nullptr;
  return &r[static_cast<size_t>(count - 1)];
}

// Writes the record without touching the count, which is the caller's to raise. An index past the
// end grows the vector, so an append does not depend on the size given by Resize.
void AdvHistoryStore::Put(int advId, int i, const AdvHistoryRec& rec) {
  if (i < 0 || SlotOf(advId) < 0) return;
  std::vector<AdvHistoryRec>& r = Records(advId);
  if (static_cast<size_t>(i) >= r.size()) r.resize(static_cast<size_t>(i) + 1);
  r[static_cast<size_t>(i)] = rec;
}

// Moves the remaining records to the front and lowers the count; the vector keeps its size. With
// 80 records and n of 20, records 20 to 79 land at 0 to 59 and the count becomes 60. The forward
// std::move suits the overlap because the target begins before the source. Count and n are clamped
// first, so the ranges stay inside the vector.
void AdvHistoryStore::DropFirst(int advId, int n) {
  int& count = Count(advId);
  std::vector<AdvHistoryRec>& r = Records(advId);
  if (n <= 0 || SlotOf(advId) < 0) return;
  count = std::clamp(count, 0, static_cast<int>(r.size()));
  n = std::min(n, count);
  std::move(r.begin() + n, r.begin() + count, r.begin());
  count -= n;
}

// Stops at the first record that is not older than the given time, so it relies on the history
// standing in time order. The result can be passed straight to DropFirst.
int AdvHistoryStore::CountBefore(int advId, int time) {
  const std::vector<AdvHistoryRec>& r = Records(advId);
  const int count = std::clamp(Count(advId), 0, static_cast<int>(r.size()));
  int n = 0;
  while (n < count && r[static_cast<size_t>(n)].time < time) ++n;
  return n;
}

// ---- The pane ---------------------------------------------------------------------------------

void RegisterAdvPaneMode() {
  // Both registrations have to name the same mode: the pane casts its settings to CAdvModeData
  // and, without them, neither subscribes nor draws a chart.
  SetPaneWndClass(CAdvPaneWnd::kMode, RUNTIME_CLASS(CAdvPaneWnd));
  SetModeDataClass(CAdvPaneWnd::kMode, RUNTIME_CLASS(CAdvModeData));
}

IMPLEMENT_DYNCREATE(CAdvPaneWnd, CModePaneBase)

BEGIN_MESSAGE_MAP(CAdvPaneWnd, CModePaneBase)
  ON_WM_DESTROY()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CAdvPaneWnd::CAdvPaneWnd()
    : CModePaneBase(kMode),
      m_pool(0),
      m_breadthTimes(1600, 0),
      m_indexA(1600, 0.0),
      m_indexB(1600, 0.0),
      m_breadthA(1600, 0.0),
      m_breadthB(1600, 0.0) {
  AdvHistoryStore::Get().Resize();
}

// The keys come from the pool, so the raw pointers are nulled wherever the pool is cleared. The
// same pair of steps stands in OnDestroy, SubscribeAdvKeys and the hiding branch of OnShowPane; a
// new place that clears the pool needs it too.
CAdvPaneWnd::~CAdvPaneWnd() {
  m_pool.ClearPoolStockKey();
  m_pIndexKey = m_pBreadthKey = nullptr;
}

CAdvModeData* CAdvPaneWnd::GetAdvSettings() { return dynamic_cast<CAdvModeData*>(GetPaneSettings()); }

CMemDCCache* CAdvPaneWnd::MemDCCache() { return &Cache(); }

// Gives 0 without settings. GetAdvSeriesKinds refuses that id, which is how most methods here come
// to do nothing for a pane that has no indicator.
int CAdvPaneWnd::AdvID() {
  CAdvModeData* md = GetAdvSettings();
  return md ? md->GetAdvID() : 0;
}

// The table is indexed by the indicator id, with row 0 as filler for an id that is refused. Ids 3
// to 5 read the same fields from different series, while 7 and 8, and likewise 9 and 10, have
// equal rows and differ in the field they show. On FALSE the output is left untouched, so callers
// have to test the result.
BOOL CAdvPaneWnd::GetAdvSeriesKinds(int advId, Kinds* out) {
  static const Kinds kTable[] = {{0, 0, 0, 0, 0},    {1, 1, 11, 11, 2},  {4, 5, 12, 13, 2}, {8, 8, 14, 14, 2},
                                 {19, 19, 15, 15, 2}, {20, 20, 16, 16, 2}, {6, 7, 17, 18, 2}, {8, 8, 14, 14, 1},
                                 {8, 8, 14, 14, 1},   {26, 26, 23, 23, 1}, {26, 26, 23, 23, 1}, {1, 11, 1, 11, 2},
                                 {1, 11, 1, 11, 2}};
  if (advId < 1 || advId > 12) return FALSE;
  *out = kTable[advId];
  return TRUE;
}

// Indices skipped while growing are filled with kNoValue, so they read as gaps and not as zeros. A
// negative index is ignored.
void CAdvPaneWnd::Set(std::vector<double>& v, int i, double x) {
  if (i < 0) return;
  if (static_cast<size_t>(i) >= v.size()) v.resize(static_cast<size_t>(i) + 1, kNoValue);
  v[static_cast<size_t>(i)] = x;
}

void CAdvPaneWnd::OnDestroy() {
  m_pool.ClearPoolStockKey();
  m_pIndexKey = m_pBreadthKey = nullptr;
  CModePaneBase::OnDestroy();
}

// Takes the keys from scratch and clears the census and seeding flags with them, so the breadth
// history can be seeded again for the new subscription. The result says whether the indicator has
// its data source: the index key alone for ids 11 and 12, a breadth source for the rest.
BOOL CAdvPaneWnd::SubscribeAdvKeys() {
  m_pool.ClearPoolStockKey();
  m_pIndexKey = m_pBreadthKey = nullptr;
  m_bCensus = false;
  m_bSeeded = false;
  const int adv = AdvID();
  const char* index = adv == 11 ? "000001.SH" : adv == 12 ? "399001.SZ" : "TSE.TW";
  m_pIndexKey = m_pool.AddPoolStockKey(index, FALSE, TRUE, TRUE, FALSE);
  if (adv == 11 || adv == 12) return m_pIndexKey != nullptr;
  m_pBreadthKey = m_pool.AddPoolStockKey("TSEADV.TW", FALSE, TRUE, TRUE, FALSE);
  // Without the breadth symbol the index itself serves the breadth series, each as its newest
  // row, asked again whenever the index moves.
  if (m_pBreadthKey == nullptr && m_pIndexKey != nullptr) {
    m_bCensus = true;
    // A second of the day is not -1, so the first TakeCensus after subscribing is not held back by
    // the once-a-second test.
    m_nCensusClock = -1;
  }
  return HasBreadth();
}

// In census mode the answer is 0 or 1, however many rows the index's series holds, because the
// pane then uses its newest row as the one current breadth record.
int CAdvPaneWnd::BreadthTicks(int kind) const {
  if (m_pBreadthKey != nullptr) return m_pBreadthKey->GetTickCurrentIndex(kind);
  return m_bCensus && m_pIndexKey != nullptr && m_pIndexKey->GetTickCurrentIndex(kind) > 0 ? 1 : 0;
}

// Row 0 means the newest row for the caller, whichever key serves it. The breadth key is asked
// with i as it is, while for the index's series the number is turned round: of 50 rows, row 0 is
// tick 49 and row 2 is tick 47. A row beyond the series gives kMissing.
long CAdvPaneWnd::BreadthField(int kind, int i, int field) const {
  if (m_pBreadthKey != nullptr) return m_pBreadthKey->GetTickField(kind, i, field);
  // The index's breadth series runs oldest first: row i back from its newest.
  if (!m_bCensus || m_pIndexKey == nullptr || i < 0) return kMissing;
  const int n = m_pIndexKey->GetTickCurrentIndex(kind);
  return i < n ? m_pIndexKey->GetTickField(kind, n - 1 - i, field) : kMissing;
}

// Compares the newest row's time before and after the request. TRUE means that a row of another,
// positive time is there, and the caller then appends a record. A row with an unchanged time gives
// FALSE, so the chart gains no duplicate point.
BOOL CAdvPaneWnd::TakeCensus() {
  Kinds k;
  if (!m_bCensus || m_pIndexKey == nullptr || !GetAdvSeriesKinds(AdvID(), &k)) return FALSE;
  // Asked once a second of the market's clock: a burst of index notifications asks once.
  int32_t day = 0, seconds = 0;
  CHalpCore::Get().Clock(&day, &seconds);
  // A reading of 0 is let through each time, so a clock that stands at 0 does not block the
  // census.
  if (seconds == m_nCensusClock && seconds != 0) return FALSE;
  m_nCensusClock = seconds;
  const long before = BreadthField(k.breadthA, 0, SF_TIME);
  m_pIndexKey->UpdateTick(k.breadthA, 0, 0);
  if (k.breadthB != k.breadthA) m_pIndexKey->UpdateTick(k.breadthB, 0, 0);
  const long now = BreadthField(k.breadthA, 0, SF_TIME);
  return now != kMissing && now > 0 && now != before;
}

// Asks for the series that the indicator's kinds name, the index side and the breadth side
// separately, so a change of one need not ask for both. In census mode the breadth kinds are asked
// of the index key. Ids above 10 need the minute series as well, because ComputeIndexSeries builds
// their chart from minute records.
void CAdvPaneWnd::RequestAdvTicks(BOOL index, BOOL breadth) {
  Kinds k;
  if (!GetAdvSeriesKinds(AdvID(), &k)) return;
  if (m_pIndexKey && index) {
    m_pIndexKey->UpdateQuote();
    m_pIndexKey->UpdateTick(k.indexA, 0, 0);
    m_pIndexKey->UpdateTick(k.indexB, 0, 0);
    if (AdvID() > 10) m_pIndexKey->UpdateTick(TS_MINUTE, 0, 0);
  }
  if (m_pBreadthKey && breadth) {
    m_pBreadthKey->UpdateTick(k.breadthA, 0, 0);
    m_pBreadthKey->UpdateTick(k.breadthB, 0, 0);
  } else if (m_bCensus && m_pIndexKey && breadth) {
    m_pIndexKey->UpdateTick(k.breadthA, 0, 0);
    m_pIndexKey->UpdateTick(k.breadthB, 0, 0);
  }
  const int adv = AdvID();
  // The window is the number of records the breadth chart has room for. AdvanceBreadth trims the
  // history when it is reached, and MapX spreads the points over it. Ids 11 and 12 have no breadth
  // chart and leave it as it is.
  if (adv >= 1 && adv <= 10) m_nBreadthWindow = adv == 1 ? 80 : 30;
}

// Leaves a start value and not a usable scale. InitAdvRanges has to follow before the series are
// computed, and for ids 1, 11 and 12 ComputeIndexSeries takes an index floor that is still 0 as
// one that was not set. The vectors keep their size and are filled with gaps.
void CAdvPaneWnd::ResetIndexChart() {
  m_nIndexPoints = 0;
  m_indexVolMin = 0, m_indexVolMax = 1;
  m_indexMin = 0, m_indexMax = 1;
  m_reference = 0;
  std::fill(m_indexA.begin(), m_indexA.end(), kNoValue);
  std::fill(m_indexB.begin(), m_indexB.end(), kNoValue);
  m_lead.clear();
  m_minutes.clear();
}

// The range of 45 to 55 suits the percent shares of ids 2 to 6; InitAdvRanges gives the other ids
// their own. The shared store is not touched, so RescaleBreadth can fill the chart again from the
// records.
void CAdvPaneWnd::ResetBreadthChart() {
  m_nBreadthPoints = 0;
  m_breadthVolMin = 0, m_breadthVolMax = 1;
  m_breadthMin = 45, m_breadthMax = 55;
  std::fill(m_breadthA.begin(), m_breadthA.end(), kNoValue);
  std::fill(m_breadthB.begin(), m_breadthB.end(), kNoValue);
}

// Chooses the ranges from which the computing steps start. Those steps push a bound outwards when
// a value passes it and mostly do not pull it back in, so the start is kept close about a centre:
// the previous close, the newest tick or a neutral figure, depending on the indicator. The flags
// say which of the two charts to start again.
void CAdvPaneWnd::InitAdvRanges(BOOL index, BOOL breadth) {
  Kinds k;
  const int adv = AdvID();
  if (!GetAdvSeriesKinds(adv, &k) || m_pIndexKey == nullptr) return;
  const long close = m_pIndexKey->GetField(SF_REFERENCE);
  // The reference comes in hundredths: 1834567 gives ref 18345.67, while the integer division
  // below it gives whole 18345. A missing reference counts as 0 in both.
  const double ref = close == kMissing ? 0 : close * 0.01;
  const double whole = close == kMissing ? 0 : static_cast<double>(close / 100);
  const bool ticks = m_pIndexKey->GetTickCurrentIndex(k.indexA) > 0;
  if (adv == 1 || adv == 11 || adv == 12) {
    if (index || adv > 10) {
      m_reference = ref;
      if (adv == 1) {
        // Id 1 starts 2 percent either side of the whole previous close: 18345 gives 17978.1 to
        // 18711.9. The minute charts start with 1 percent about the exact close.
        m_indexMin = whole - whole * 0.02;
        m_indexMax = whole + whole * 0.02;
      } else {
        m_indexMin = ref - ref * 0.01;
        m_indexMax = ref * 1.01;
      }
    }
    if (!ticks || adv > 10) {
      if (m_reference == 0) {
        // Until the quote brings a previous close, a reference of 100 with a range of 0 to 200
        // gives the chart a scale whose top lies above its floor, which the drawing needs.
        m_reference = 100;
        m_indexMin = 0, m_indexMax = 200;
      }
      if (breadth && adv == 1) {
        m_breadthCentre = m_reference;
        m_breadthMin = m_reference - m_reference * 0.0005;
        m_breadthMax = m_reference * 1.0005;
      }
    } else if (breadth) {
      const int last = m_pIndexKey->GetTickCurrentIndex(k.indexA) - 1;
      const long p = m_pIndexKey->GetTickField(k.indexA, last, SF_PRICE);
      m_breadthCentre = p == kMissing ? 0 : p * 0.01;
      // With index ticks present the breadth chart centres on the newest price. A price of 1834567
      // gives w 18345 and a range of about 18339.5 to 18350.5, so that moves of a few points
      // remain visible.
      const double w = p == kMissing ? 0 : static_cast<double>(p / 100);
      m_breadthMin = w - w * 0.0003;
      m_breadthMax = w + w * 0.0003;
    }
    return;
  }
  // These ids show percent shares. When the index has ticks its range is left alone here, since
  // ScaleIndex sets 0 to 100 before the drawing. The breadth range is taken from the first record
  // in CopyBreadthPoint, so the values below hold while no record has come.
  if (adv >= 2 && adv <= 6) {
    if (!ticks) m_indexMin = 0, m_indexMax = 100;
    if (HasBreadth() && BreadthTicks(k.breadthA) <= 0) {
      m_breadthCentre = 1;
      m_breadthMin = 45, m_breadthMax = 55;
      m_breadthVolMin = 0, m_breadthVolMax = 1;
    }
    return;
  }
  auto newest = [&](int field) {
    const long v = m_pIndexKey->GetTickField(k.indexA, m_pIndexKey->GetTickCurrentIndex(k.indexA) - 1, field);
    return v == kMissing ? 0.0 : static_cast<double>(v);
  };
  if (adv == 7 || adv == 8) {
    if (!ticks) {
      if (breadth) m_breadthCentre = 5000, m_breadthMin = 0, m_breadthMax = 10000;
      if (index) m_indexMin = 0, m_indexMax = 10000;
    } else if (breadth) {
      // The same fields that the chart plots: 73 for id 7 and 75 for id 8. The range opens 0.05
      // percent either side of the newest count, and the records then widen it.
      const double v = newest(adv == 7 ? 73 : 75);
      m_breadthCentre = v;
      m_breadthMin = v - v * 0.0005, m_breadthMax = v + v * 0.0005;
      // No stock at its limit yet: a scale of a few issues, not an empty one.
      if (v == 0) m_breadthMin = 0, m_breadthMax = 10;
    }
    return;
  }
  // AdvID 9 and 10.
  if (!HasBreadth() || BreadthTicks(k.breadthA) <= 0) {
    if (m_reference == 0) m_reference = 100, m_indexMin = 0, m_indexMax = 200;
    if (breadth) m_breadthCentre = 50, m_breadthMin = 0, m_breadthMax = 100;
  } else if (breadth) {
    const double c = ticks ? newest(adv == 9 ? 165 : 166) : 0;
    m_breadthCentre = c;
    // Three widths by size: 0 opens 0 to 10, a value below 10 gets one unit either side (6 gives 5
    // to 7), and a larger one 10 percent (120 gives 108 to 132). A plain percentage would leave
    // small values almost no height.
    if (c == 0) m_breadthMin = 0, m_breadthMax = 10;
    else if (c < 10) m_breadthMin = c - 1, m_breadthMax = c + 1;
    else m_breadthMin = c * 0.9, m_breadthMax = c * 1.1;
  }
}

// Values that are not positive change nothing. The second pass of id 1 carries volumes, which have
// a range of their own without a margin. Elsewhere a bound moves to the value times its margin:
// with up at 1.0005 a new high of 18400 puts the top at 18409.2, so the next small rise still
// fits.
void CAdvPaneWnd::ExtendIndexRange(int pass, double value, double up, double down) {
  if (!(value > 0)) return;
  if (pass == 1 && AdvID() == 1) {
    m_indexVolMax = std::max(m_indexVolMax, value);
    m_indexVolMin = std::min(m_indexVolMin, value);
    return;
  }
  if (value > m_indexMax) m_indexMax = value * up;
  if (value < m_indexMin) m_indexMin = value * down;
}

// The minute chart's counterpart: part 1 of pass 0 is the volume, while the index line and the
// lead line widen the same price range, because both are drawn against one axis.
void CAdvPaneWnd::ExtendMinuteRange(int pass, double value, double up, double down, int part) {
  if (!(value > 0)) return;
  if (pass == 0 && part == 1) {
    m_indexVolMax = std::max(m_indexVolMax, value);
    m_indexVolMin = std::min(m_indexVolMin, value);
    return;
  }
  if (value > m_indexMax) m_indexMax = value * up;
  if (value < m_indexMin) m_indexMin = value * down;
}

// A minute outside the records changes by 0. Minute 0 has no record before it and is measured from
// the previous close, which comes in hundredths and is scaled here to match the record.
double CAdvPaneWnd::GetMinuteChange(int j) const {
  if (j < 0 || static_cast<size_t>(j) >= m_minutes.size()) return 0;
  if (j > 0) return m_minutes[static_cast<size_t>(j)].index - m_minutes[static_cast<size_t>(j) - 1].index;
  const long close = m_pIndexKey ? m_pIndexKey->GetField(SF_REFERENCE) : kMissing;
  return m_minutes[0].index - (close == kMissing ? 0 : close * 0.01);
}

// Fills the vectors that painting and tool tips read. The breadth flag copies just the last
// history record, since the earlier ones are already in place; the index flag reads the index's
// series from the first row. Ranges are widened on the way, so a caller that wants them to shrink
// resets and initialises them first.
void CAdvPaneWnd::ComputeIndexSeries(BOOL index, BOOL breadth) {
  Kinds k;
  const int adv = AdvID();
  if (!GetAdvSeriesKinds(adv, &k)) return;
  m_nPasses = k.passes;
  // The lower limit of 0 matters after RestartFromToday, which leaves a record at position 0 with
  // a count of 0: that record still sets the range.
  if (breadth && adv >= 1 && adv <= 10 && HasBreadth()) CopyBreadthPoint(std::max(m_nBreadthPoints - 1, 0));
  if (!index || m_pIndexKey == nullptr) return;
  // Prices and counts get a margin of 0.05 percent when they widen the range; the shares of ids 2
  // to 6 get none.
  double up = adv == 1 || adv >= 7 ? 1.0005 : 1, down = adv == 1 || adv >= 7 ? 0.9995 : 1;
  if (adv > 10) {
    // The one-day minute chart: a record a minute from the index's own minute records (close and
    // volume), with the lead line's value of that minute.
    const long unit = m_pIndexKey->GetField(SF_UNIT);
    // Minute volumes are multiplied by the symbol's unit. A missing unit or one that is not
    // positive counts as 1, so the volumes are not wiped out.
    const double m = unit == kMissing || unit <= 0 ? 1.0 : static_cast<double>(unit);
    const GoxMinTick* recs = nullptr;
    auto* ta = dynamic_cast<CTAStockKey*>(m_pIndexKey);
    const int n = ta ? ta->GetNewMinTickData(1, GOX_FREQ_MIN1, &recs, true) : 0;
    // Without records the point count is 0 whatever n says, because the loop below reads through
    // recs.
    if (recs == nullptr) m_nIndexPoints = 0;
    else m_nIndexPoints = n;
    for (int s = 0; s < m_nIndexPoints; ++s) {
      if (static_cast<size_t>(s) >= m_minutes.size()) m_minutes.push_back(AdvMinuteRec{});
      AdvMinuteRec& r = m_minutes[static_cast<size_t>(s)];
      r.index = recs[s].nClose * 0.01;
      r.volume = recs[s].nVolume * m;
      r.time = recs[s].nSeconds;
      ExtendMinuteRange(0, r.index, up, down, 2);
      ExtendMinuteRange(0, r.volume, up, down, 1);
    }
    // The lead line comes as rows of its own series (the library keeps minute records of the
    // deals only): a minute takes the newest row before its end.
    const int leads = m_pIndexKey->GetTickCurrentIndex(k.indexB);
    int row = -1;
    // Records and lead rows both run forward in time, so row moves on through the whole loop
    // instead of being searched for each minute. A row has to be earlier than the record's time:
    // with records at 34260 and 34320, a row at 34260 is first taken by the second. Minutes before
    // the first lead row get 0, which the column below leaves as a gap.
    for (int s = 0; s < m_nIndexPoints; ++s) {
      AdvMinuteRec& r = m_minutes[static_cast<size_t>(s)];
      while (row + 1 < leads && m_pIndexKey->GetTickField(k.indexB, row + 1, SF_TIME) < r.time) ++row;
      const long lead = row >= 0 ? m_pIndexKey->GetTickField(k.indexB, row, SF_PRICE) : kMissing;
      r.lead = lead == kMissing ? 0 : lead * 0.01;
      ExtendMinuteRange(1, r.lead, up, down, 2);
    }
    // The drawing and the tips read the records as the index chart's columns: no value where
    // a minute has none.
    m_lead.assign(static_cast<size_t>(m_nIndexPoints), kNoValue);
    for (int s = 0; s < m_nIndexPoints; ++s) {
      const AdvMinuteRec& r = m_minutes[static_cast<size_t>(s)];
      Set(m_indexA, s, r.index > 0 ? r.index : kNoValue);
      Set(m_indexB, s, r.volume > 0 ? r.volume : kNoValue);
      if (r.lead > 0) m_lead[static_cast<size_t>(s)] = r.lead;
    }
    if (m_indexMin == 0) {
      const long close = m_pIndexKey->GetField(SF_REFERENCE);
      const double w = close == kMissing ? 0 : static_cast<double>(close / 100);
      // No price has moved the floor off 0, so it is put 5 percent below the whole previous close:
      // 3050 gives 2897.5.
      m_indexMin = w - w * 0.05;
    }
    return;
  }
  // The share of x in x + y in percent: 300 against 100 gives 75. A missing field or a sum of 0
  // gives kNoValue, which the chart leaves out, and keeps the division from running on 0.
  auto ratio = [&](int kind, int i, int fx, int fy) {
    const long x = m_pIndexKey->GetTickField(kind, i, fx), y = m_pIndexKey->GetTickField(kind, i, fy);
    if (x == kMissing || y == kMissing || x + y == 0) return kNoValue;
    return 100.0 * x / (x + y);
  };
  for (int pass = 0; pass < m_nPasses; ++pass) {
    const int kind = pass == 0 ? k.indexA : k.indexB;
    const int n = m_pIndexKey->GetTickCurrentIndex(kind);
    // The second pass can only lower the number of points, so a point that is drawn has a row in
    // both series: 120 and 118 rows give 118 points.
    m_nIndexPoints = pass == 0 ? std::max(n, 0) : std::min(m_nIndexPoints, std::max(n, 0));
    std::vector<double>& series = pass == 0 ? m_indexA : m_indexB;
    for (int s = 0; s < n; ++s) {
      double v = kNoValue;
      switch (adv) {
        case 1: {
          if (pass == 0) {
            const long p = m_pIndexKey->GetTickField(kind, s, SF_PRICE);
            v = p == kMissing ? kNoValue : p * 0.01;
          } else {
            const long vol = m_pIndexKey->GetTickField(kind, s, SF_VOLUME);
            const long total = m_pIndexKey->GetTickField(kind, s, SF_TOTALVOL);
            // The index chart holds volumes in ten-thousandths (25000 becomes 2.5), while the
            // breadth records of id 1 hold them whole. TipText scales only the latter, so the two
            // must not be mixed. The first row is left without a volume.
            v = total != kMissing && vol != kMissing && s > 0 ? vol * 0.0001 : kNoValue;
          }
          break;
        }
        case 2: v = pass == 0 ? ratio(kind, s, 55, 54) : ratio(kind, s, 15, 14); break;
        case 6: v = pass == 0 ? ratio(kind, s, 56, 57) : ratio(kind, s, 61, 62); break;
        case 3: case 4: case 5: v = pass == 0 ? ratio(kind, s, 72, 74) : ratio(kind, s, 73, 75); break;
        default: {
          const int field = adv == 7 ? 73 : adv == 8 ? 75 : adv == 9 ? 165 : 166;
          const long f = m_pIndexKey->GetTickField(kind, s, field);
          // Id 7 accepts a count of 0, the other ids need a positive value. A row without one
          // keeps what the series already holds at this place, which is a gap after
          // ResetIndexChart.
          if (f != kMissing && (adv == 7 ? f >= 0 : f > 0)) v = static_cast<double>(f);
          else v = At(series, s);
          // The first row's value becomes the floor, so the range begins at the data instead of at
          // 0.
          if (s == 0 && v > 0) m_indexMin = v;
        }
      }
      if (adv >= 2 && adv <= 6) up = down = 1;
      Set(series, s, v);
      ExtendIndexRange(pass, v, up, down);
    }
  }
  if (m_indexMin == 0 && (adv == 1 || adv == 11 || adv == 12)) {
    const long close = m_pIndexKey->GetField(SF_REFERENCE);
    const double w = close == kMissing ? 0 : static_cast<double>(close / 100);
    m_indexMin = w - w * 0.05;
  }
}

// Copies one record of the shared store into this pane's vectors and widens the breadth range by
// it. It tests i against the vector's size and not against the count, which lets RestartFromToday
// copy record 0 while the count is 0.
void CAdvPaneWnd::CopyBreadthPoint(int i) {
  AdvHistoryStore& store = AdvHistoryStore::Get();
  const int adv = AdvID();
  const std::vector<AdvHistoryRec>& r = store.Records(adv);
  if (i < 0 || static_cast<size_t>(i) >= r.size()) return;
  const AdvHistoryRec& rec = r[static_cast<size_t>(i)];
  if (static_cast<size_t>(i) >= m_breadthTimes.size()) m_breadthTimes.resize(static_cast<size_t>(i) + 1, 0);
  m_breadthTimes[static_cast<size_t>(i)] = rec.time;
  double a = rec.v1, b = rec.v2;
  // Ids 7 and 8 share their records, so the choice is made here: id 7 plots v1 and id 8 plots v2,
  // both as the first line. The second value becomes 0, which the drawing skips.
  if (adv == 7) b = 0;
  if (adv == 8) a = rec.v2, b = 0;
  Set(m_breadthA, i, a);
  Set(m_breadthB, i, b);
  const bool wide = adv >= 2 && adv <= 6;
  if (wide && i == 0) {
    // For the shares the first record replaces the starting range: 60 and 40 give a top of 63 and
    // a floor of 38. With one positive value, both bounds are taken from it: 60 alone gives 57 to
    // 63.
    if (a > 0 && b > 0) m_breadthMax = std::max(a, b) * 1.05, m_breadthMin = std::min(a, b) * 0.95;
    else if (a > 0 || b > 0) m_breadthMax = std::max(a, b) * 1.05, m_breadthMin = std::max(a, b) * 0.95;
  }
  const double up = wide ? 1.05 : 1.0003, down = wide ? 0.95 : 0.9997;
  // For ids 9 and 10 a value of 0 is a real reading and pulls the floor down to 0. For the others
  // 0 stands for no value and must not stretch the scale.
  if (a > 0 || ((adv == 9 || adv == 10) && a == 0)) {
    if (a > m_breadthMax) m_breadthMax = a * up;
    if (a < m_breadthMin) m_breadthMin = a * down;
  }
  if (b > 0) {
    // The volume of id 1 is far from the size of a price, so it widens a range of its own; for the
    // others b is a second line on the same axis.
    if (adv == 1) {
      m_breadthVolMax = std::max(m_breadthVolMax, b);
      m_breadthVolMin = std::min(m_breadthVolMin, b);
    } else {
      if (b > m_breadthMax) m_breadthMax = b * up;
      if (b < m_breadthMin) m_breadthMin = b * down;
    }
  }
}

// Takes over the store's count, which another pane may have changed, and copies the records from
// the first on. Ids 2 to 6 get a new range from their first record; for the rest earlier extremes
// stay in the range unless the caller has started it again.
void CAdvPaneWnd::RescaleBreadth() {
  m_nBreadthPoints = AdvHistoryStore::Get().Count(AdvID());
  for (int i = 0; i < m_nBreadthPoints; ++i) CopyBreadthPoint(i);
}

// Builds a record from whatever row the callback reads, so the rules for the fields do not depend
// on which key serves them. An id without kinds gets a default record. Missing fields count as 0
// except in the shares of ids 3 to 5.
AdvHistoryRec CAdvPaneWnd::ComposeBreadthRecord(int adv, const std::function<long(int kind, int field)>& field) {
  Kinds k;
  AdvHistoryRec rec;
  if (!GetAdvSeriesKinds(adv, &k)) return rec;
  auto f = [&](int kind, int id) {
    const long v = field(kind, id);
    return v == kMissing ? 0.0 : static_cast<double>(v);
  };
  auto share = [&](int kind, int x, int y) {
    const double a = f(kind, x), b = f(kind, y);
    return a + b == 0 ? 0.0 : 100.0 * a / (a + b);
  };
  // The advance/decline shares keep a missing field as no value, which the chart leaves out.
  auto ratio = [&](int kind, int x, int y) {
    const long a = field(kind, x), b = field(kind, y);
    if (a == kMissing || b == kMissing) return kNoValue;
    return a + b == 0 ? 0.0 : 100.0 * static_cast<double>(a) / (static_cast<double>(a) + static_cast<double>(b));
  };
  rec.time = static_cast<int>(f(k.breadthA, SF_TIME));
  switch (adv) {
    // The price comes in hundredths and is stored in index points, like IndexA; the volume is
    // stored as it comes.
    case 1: rec.v1 = f(11, SF_PRICE) * 0.01, rec.v2 = f(11, SF_VOLUME); break;
    case 2: rec.v1 = share(12, 55, 54), rec.v2 = share(13, 15, 14); break;
    case 3: case 4: case 5: rec.v1 = ratio(k.breadthA, 72, 74), rec.v2 = ratio(k.breadthA, 73, 75); break;
    case 6: rec.v1 = share(17, 56, 57), rec.v2 = share(18, 61, 62); break;
    // Both counts are stored whichever of the two ids is shown, because a pane of the other id
    // reads the same slot.
    case 7: case 8: rec.v1 = f(14, 73), rec.v2 = f(14, 75); break;
    default: rec.v1 = f(23, adv == 9 ? 165 : 166); break;
  }
  return rec;
}

AdvHistoryRec CAdvPaneWnd::BreadthRecord(int age) {
  return ComposeBreadthRecord(AdvID(), [&](int kind, int field) { return BreadthField(kind, age, field); });
}

// Fills the history once per subscription from the index chart's vectors, so ComputeIndexSeries
// has to have run before. With fewer than two rows it returns without setting m_bSeeded, and
// AdvanceBreadth tries again on a later update. Once it runs, it replaces the records that the
// store held for the indicator.
void CAdvPaneWnd::SeedBreadthHistory() {
  const int adv = AdvID();
  Kinds k;
  if (m_bSeeded || adv < 1 || adv > 10 || !HasBreadth() || m_pIndexKey == nullptr || !GetAdvSeriesKinds(adv, &k)) return;
  // The breadth key gives its newest row alone; the index's series hold the same figures tick by
  // tick since the open (the index chart), so the day before the pane opened is read from them.
  const int rows = m_nIndexPoints;
  if (rows < 2) return;
  m_bSeeded = true;
  // The history starts at the session's first tick, taken evenly over the day so that it fills
  // three quarters of the breadth window and leaves the rest to the updates to come.
  const int take = std::min(rows, std::max(2, m_nBreadthWindow * 3 / 4));
  AdvHistoryStore& store = AdvHistoryStore::Get();
  int n = 0;
  for (int j = 0; j < take; ++j) {
    // Spreads the picks evenly with the first and last rows included: of 241 rows and 60 picks, j
    // of 0, 1 and 59 read rows 0, 4 and 240. The product is formed in 64 bits so that long series
    // do not overflow it.
    const int i = static_cast<int>(static_cast<long long>(j) * (rows - 1) / (take - 1));
    AdvHistoryRec rec;
    const long time = m_pIndexKey->GetTickField(k.indexA, i, SF_TIME);
    rec.time = time == kMissing ? 0 : static_cast<int>(time);
    auto field = [&](int kind, int f) {
      const long v = m_pIndexKey->GetTickField(kind, i, f);
      return v == kMissing || v < 0 ? 0.0 : static_cast<double>(v);
    };
    auto value = [](double v) { return v > 0 ? v : 0.0; };
    switch (adv) {
      // IndexA is already in index points, but the volume is read again from the tick, because
      // IndexB holds it in ten-thousandths and the history keeps it whole.
      case 1: rec.v1 = value(IndexA(i)), rec.v2 = field(k.indexB, SF_VOLUME); break;
      case 7: case 8: rec.v1 = field(k.indexA, 73), rec.v2 = field(k.indexA, 75); break;
      // The advance shares keep a tick without them as no value, as their updates do.
      case 3: case 4: case 5: rec.v1 = IndexA(i), rec.v2 = IndexB(i); break;
      default: rec.v1 = value(IndexA(i)), rec.v2 = value(IndexB(i)); break;
    }
    // Kept records rise strictly in time, which CountBefore and the comparison with the last
    // record rely on. A row without a time, or with the time of the record before it, is skipped,
    // and n counts just the kept ones.
    if (rec.time <= 0 || (n > 0 && rec.time <= store.Records(adv)[static_cast<size_t>(n - 1)].time)) continue;
    store.Put(adv, n++, rec);
  }
  store.Count(adv) = n;
  m_nBreadthPoints = n;
}

// The count is a reference into the store, so the store and this pane advance together. With 12
// records and an update of the same time as record 11, the count drops to 11, the record is
// written there and the count returns to 12. The pane's vectors are not filled here:
// ComputeIndexSeries with the breadth flag copies the record afterwards.
void CAdvPaneWnd::AppendBreadthRecord() {
  const int adv = AdvID();
  Kinds k;
  if (adv < 1 || adv > 10 || !HasBreadth() || !GetAdvSeriesKinds(adv, &k)) return;
  AdvHistoryStore& store = AdvHistoryStore::Get();
  int& count = store.Count(adv);
  const AdvHistoryRec rec = BreadthRecord(0);
  // An update of the same time overwrites the last record.
  const AdvHistoryRec* last = store.Last(adv);
  if (last != nullptr && rec.time == last->time) --count;
  store.Put(adv, count, rec);
  ++count;
  m_nBreadthPoints = count;
}

// Equal counts are taken as the sign that this pane has seen the last change. A pane that lags
// behind leaves the store alone and catches up in RescaleBreadth. The pane's own count is not
// lowered here either, so RescaleBreadth has to follow.
void CAdvPaneWnd::DropOldestAdvRecords(int n) {
  const int adv = AdvID();
  AdvHistoryStore& store = AdvHistoryStore::Get();
  // Another pane of the indicator may have changed the history meanwhile.
  if (adv < 1 || adv > 10 || m_nBreadthPoints != store.Count(adv)) return;
  store.DropFirst(adv, n);
}

void CAdvPaneWnd::DropRecordsBeforeMinute() {
  Kinds k;
  const int adv = AdvID();
  if (adv < 1 || adv > 10 || m_pIndexKey == nullptr || !GetAdvSeriesKinds(adv, &k)) return;
  if (m_pIndexKey->GetTickCurrentIndex(k.indexA) <= 0 || m_pIndexKey->GetTickCurrentIndex(k.indexB) <= 0) return;
  // Records older than the index's first minute of the day are left from before the session (a
  // feed that ran on past the close): the day's chart starts at the open.
  const long open = m_pIndexKey->GetTickField(k.indexA, 0, SF_TIME);
  if (open == kMissing || open < 0) return;
  // The limit is the start of the first tick's minute: a first tick at 32405 (09:00:05) gives
  // 32400, so records of 09:00:00 and later stay.
  const int n = AdvHistoryStore::Get().CountBefore(adv, static_cast<int>(open - open % 60));
  if (n > 0) DropOldestAdvRecords(n);
}

// Empties the history when there is no breadth source, when a later day has begun, or when the
// last record and the newest breadth row lie too far apart. Emptying means setting the count to 0;
// the records stay in the vector and are overwritten from the front.
void CAdvPaneWnd::CheckAdvHistoryAge() {
  AdvHistoryStore& store = AdvHistoryStore::Get();
  const int adv = AdvID();
  if (!HasBreadth()) {
    store.Count(adv) = 0;
    return;
  }
  int date = 0;
  if (m_pBreadthKey == nullptr) {
    // The index's breadth belongs to the market's day.
    int32_t day = 0, seconds = 0;
    CHalpCore::Get().Clock(&day, &seconds);
    date = day;
  } else if (m_pBreadthKey->IsQuoteValid()) {
    date = static_cast<int>(LocalDateOfTime(m_pBreadthKey->GetField(SF_DATE)));
  }
  // A quote that is not valid leaves date at 0, which is not later than a day already noted, so
  // the history is not dropped for want of a date.
  if (store.latestDate < date) {
    store.latestDate = date;
    store.Count(adv) = 0;
    return;
  }
  // A gap in the feed (a restart of the breadth service, a pane hidden for long) leaves a history
  // that no longer joins today's updates: it starts again.
  Kinds k;
  const AdvHistoryRec* last = store.Last(adv);
  if (last == nullptr || !GetAdvSeriesKinds(adv, &k)) return;
  const long newest = BreadthField(k.breadthA, 0, SF_TIME);
  // The distance counts in both directions: with a last record at 36000, a newest row at 36030
  // still joins, while 36031 empties the history.
  if (newest != kMissing && std::abs(newest - static_cast<long>(last->time)) > 30) store.Count(adv) = 0;
}

// State '1' of the index is taken as a market that starts over. The callers then rebuild the
// breadth history from today's figures instead of adding to it.
bool CAdvPaneWnd::MarketRestarted() const {
  return m_pIndexKey != nullptr && m_pIndexKey->GetField(SF_STATE) == '1';
}

// Writes record 0 from the index's newest ticks and leaves the count alone. Ids 1, 2 and 6 take
// their values from the computed vectors, so ComputeIndexSeries has to come first; the other ids
// read the ticks.
void CAdvPaneWnd::PutTodayRecord() {
  const int adv = AdvID();
  Kinds k;
  if (adv < 1 || adv > 10 || m_pIndexKey == nullptr || !GetAdvSeriesKinds(adv, &k)) return;
  const int p = m_pIndexKey->GetTickCurrentIndex(k.indexA) - 1, q = m_pIndexKey->GetTickCurrentIndex(k.indexB) - 1;
  if (p < 0) return;
  // Only the first series is known to have a row at this point. The second may be empty, which
  // makes q -1, so the helpers treat a negative index as a missing field.
  auto field = [&](int kind, int i, int f) {
    const long v = i < 0 ? kMissing : m_pIndexKey->GetTickField(kind, i, f);
    return v == kMissing || v < 0 ? 0.0 : static_cast<double>(v);
  };
  auto ratio = [&](int kind, int i, int fx, int fy) {
    const long x = i < 0 ? kMissing : m_pIndexKey->GetTickField(kind, i, fx);
    const long y = i < 0 ? kMissing : m_pIndexKey->GetTickField(kind, i, fy);
    if (x == kMissing || y == kMissing || x + y == 0) return kNoValue;
    return 100.0 * static_cast<double>(x) / (static_cast<double>(x) + static_cast<double>(y));
  };
  AdvHistoryRec rec;
  const long time = m_pIndexKey->GetTickField(k.indexA, p, SF_TIME);
  rec.time = time == kMissing ? 0 : static_cast<int>(time);
  switch (adv) {
    case 1: case 2: case 6: rec.v1 = IndexA(p), rec.v2 = IndexB(q); break;
    case 3: case 4: case 5: rec.v1 = ratio(k.indexA, p, 72, 74), rec.v2 = ratio(k.indexA, q, 73, 75); break;
    case 7: case 8: rec.v1 = field(k.indexA, p, 73), rec.v2 = field(k.indexA, p, 75); break;
    default: rec.v1 = field(k.indexA, p, adv == 9 ? 165 : 166); break;
  }
  AdvHistoryStore::Get().Put(adv, 0, rec);
}

// The count stays 0 after the record is written, so nothing is drawn yet; copying the record
// merely prepares the breadth range. The next AppendBreadthRecord finds an empty history and
// writes over position 0.
void CAdvPaneWnd::RestartFromToday() {
  const int adv = AdvID();
  if (adv < 1 || adv > 10) return;
  AdvHistoryStore::Get().Count(adv) = 0;
  m_nBreadthPoints = 0;
  PutTodayRecord();
  CopyBreadthPoint(0);
}

// The order matters: the ticks are requested from the new keys, the ranges are started before the
// series widen them, and the index series are ready before the history is touched, since seeding
// reads them.
void CAdvPaneWnd::CreateAdvKeys() {
  SubscribeAdvKeys();
  RequestAdvTicks(TRUE, TRUE);
  if (m_pIndexKey) {
    InitAdvRanges(TRUE, TRUE);
    ComputeIndexSeries(TRUE, FALSE);
  }
  Kinds k;
  const int adv = AdvID();
  if (adv >= 1 && adv <= 10 && HasBreadth() && GetAdvSeriesKinds(adv, &k)) {
    CheckAdvHistoryAge();
    if (BreadthTicks(k.breadthA) > 0 && !MarketRestarted()) {
      // A pane just opened joins the history as another pane left it.
      m_nBreadthPoints = AdvHistoryStore::Get().Count(adv);
      // The count taken over above lets the drop go ahead, as it needs equal counts. Seeding may
      // then replace the history, RescaleBreadth copies the result into the vectors, and the
      // newest row is appended and copied last.
      DropRecordsBeforeMinute();
      SeedBreadthHistory();
      RescaleBreadth();
      AppendBreadthRecord();
      ComputeIndexSeries(FALSE, TRUE);
    } else {
      RestartFromToday();
    }
  }
}

// Also serves as the full reload, called again when the pane is shown and for notification kind 1.
// The pool and the tool tips are therefore set up behind the IsReady test, while charts and keys
// are made anew each time.
void CAdvPaneWnd::OnInitialUpdate() {
  if (GetAdvSettings() == nullptr) return;
  if (!IsReady()) {
    m_pool.Init("");
    EnableToolTips(TRUE);
  }
  ResetIndexChart();
  ResetBreadthChart();
  CreateAdvKeys();
  CModePaneBase::OnInitialUpdate();
}

// A hidden pane gives up its keys, so showing it again runs the whole start instead of relying on
// what the vectors held. The shared history survives and is checked for its age on the way.
void CAdvPaneWnd::OnShowPane(BOOL shown) {
  CModePaneBase::OnShowPane(shown);
  if (shown) {
    SetNeedRefresh(FALSE);
    OnInitialUpdate();
    Invalidate(FALSE);
  } else {
    m_pool.ClearPoolStockKey();
    m_pIndexKey = m_pBreadthKey = nullptr;
    m_bCensus = false;
  }
}

// Requests the index data anew and starts its range, but does not compute the series: the chart
// stays empty until a notification leads to ComputeIndexSeries. The breadth chart is left as it
// is.
void CAdvPaneWnd::OnRefreshData() {
  ResetIndexChart();
  if (m_pIndexKey) {
    m_pIndexKey->ClearBuffer(1);
    RequestAdvTicks(TRUE, FALSE);
    m_pIndexKey->UpdateData(1);
  }
  InitAdvRanges(TRUE, FALSE);
}

int CAdvPaneWnd::GetTitleFlag() {
  CAdvModeData* md = GetAdvSettings();
  return md ? md->GetShowTitle() : -1;
}

void CAdvPaneWnd::SetTitleFlag(int flag) {
  if (CAdvModeData* md = GetAdvSettings()) md->SetShowTitle(flag);
}

// Accepts an edited copy as well as the pane's own settings, for which the copying is skipped.
// Validate runs before the ids are compared, so a corrected id decides whether the keys are taken
// anew. Other changes need no more than a repaint.
BOOL CAdvPaneWnd::ApplyAdvSettings(CModeData* edited) {
  auto* copy = dynamic_cast<CAdvModeData*>(edited);
  CAdvModeData* md = GetAdvSettings();
  if (copy == nullptr || md == nullptr) return FALSE;
  MarkModified();
  const int oldId = md->GetAdvID();
  if (copy != md) md->CopyFrom(copy);
  md->Validate();
  if (md->GetAdvID() != oldId) {
    ResetIndexChart();
    ResetBreadthChart();
    CreateAdvKeys();
    if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  }
  if (m_hWnd) Invalidate(FALSE);
  return TRUE;
}

void CAdvPaneWnd::OnModeDataChanged(CModeData* edited) {
  if (IsReady() && ApplyAdvSettings(edited)) Invalidate(FALSE);
}

BOOL CAdvPaneWnd::RunSettingsSheet(CModeData* settings) {
  auto* md = dynamic_cast<CAdvModeData*>(settings);
  if (md == nullptr) return FALSE;
  CAdvModePropertySheet sheet(this);
  if (!RunSheetOnCopy(sheet, *md)) return FALSE;
  return ApplyAdvSettings(&sheet.m_data);
}

CString CAdvPaneWnd::GetTitle(BOOL activeTab) {
  const int adv = AdvID();
  // The indicator's name before the mode's title.
  const CString mode = CModePaneBase::GetTitle(activeTab);
  CString name;
  if (adv >= 1 && adv <= 12 && name.LoadString(kStrNameBase + static_cast<UINT>(adv)) && !name.IsEmpty())
    return name + " " + mode;
  return mode;
}

// ---- Notifications ----------------------------------------------------------------------------

void CAdvPaneWnd::AdvanceBreadth() {
  // The index chart had fewer than two rows when seeding was last tried. If it succeeds now, the
  // records have to be copied as a whole, because the steps below bring over just the last one.
  if (!m_bSeeded) {
    CheckAdvHistoryAge();
    SeedBreadthHistory();
    if (m_bSeeded) RescaleBreadth();
  }
  // A quarter is dropped at once, so the chart moves left in jumps and not with each update: 80
  // records become 60 and 30 become 23. If the age check empties the history first, the counts
  // differ, nothing is dropped, and RescaleBreadth brings the pane to 0.
  if (m_nBreadthPoints >= m_nBreadthWindow) {
    CheckAdvHistoryAge();
    DropOldestAdvRecords(m_nBreadthWindow / 4);
    RescaleBreadth();
  }
  AppendBreadthRecord();
  ComputeIndexSeries(FALSE, TRUE);
}

bool CAdvPaneWnd::KeyMatches(WPARAM kind, LPARAM data, CStockKey* key, int a, int b) const {
  const int series[2] = {a, b};
  return DataNotifyConcerns(kind, data, key, series);
}

// Offers each notification to the index key first and to the breadth key only if the index key did
// not take it. Kind 1 reloads the pane, kind 2 takes the keys again, kinds 3 and 6 rebuild the
// index chart, and kinds 4 and 5 update it. A hidden pane is marked for refresh instead of being
// repainted.
LRESULT CAdvPaneWnd::OnDataNotify(WPARAM kind, LPARAM data) {
  if (!IsReady()) return 0;
  if (kind == 1) {
    if (IsWindowVisible()) OnInitialUpdate();
    else SetNeedRefresh(TRUE);
    return 0;
  }
  Kinds k;
  if (!GetAdvSeriesKinds(AdvID(), &k)) return 0;
  LRESULT r = m_pIndexKey ? m_pIndexKey->OnHalpSDataNotify(kind, data) : 0;
  bool changed = false;
  // The index chart read again from the index's series as the library now holds them.
  auto indexReload = [&] {
    RequestAdvTicks(TRUE, FALSE);
    // The reset has to come before the new range and the range before the series, since
    // ComputeIndexSeries widens whatever range it finds.
    ResetIndexChart();
    InitAdvRanges(TRUE, FALSE);
    ComputeIndexSeries(TRUE, FALSE);
  };
  if (kind == 2 && r > 0) {
    // The index symbol itself changed: the keys are taken again.
    if (!IsWindowVisible()) {
      SetNeedRefresh(TRUE);
      return r;
    }
    // Subscribing clears m_bSeeded, so the next AdvanceBreadth fills the breadth history again
    // from the reloaded index chart.
    if (SubscribeAdvKeys()) {
      indexReload();
      NoteDataRepaint();
      Invalidate(FALSE);
    }
    return r;
  }
  if (r > 0 && (kind == 3 || kind == 6) && KeyMatches(kind, data, m_pIndexKey, k.indexA, k.indexB)) {
    // Kind 3 requests the series again before reading them; kind 6 reads them as they stand.
    if (kind == 3) {
      indexReload();
    } else {
      ResetIndexChart();
      InitAdvRanges(TRUE, TRUE);
      ComputeIndexSeries(TRUE, FALSE);
      // A series the index no longer has, or a market that starts over, leaves the breadth
      // history nothing to join: it starts again from today's figures.
      const bool none = m_pIndexKey->GetTickCurrentIndex(k.indexA) <= 0 && m_pIndexKey->GetTickCurrentIndex(k.indexB) <= 0;
      if (none || MarketRestarted()) RestartFromToday();
    }
    changed = true;
  }
  // The index's breadth series move with its deals: they are asked again when those change.
  const bool asked = k.indexA != TS_TICK && (kind == 4 || kind == 5) && KeyMatches(kind, data, m_pIndexKey, TS_TICK, TS_TICK);
  if (r > 0 && (kind == 4 || kind == 5) && (asked || KeyMatches(kind, data, m_pIndexKey, k.indexA, k.indexB))) {
    if (asked) RequestAdvTicks(TRUE, FALSE);
    const bool ticks = m_pIndexKey->GetTickCurrentIndex(k.indexA) > 0 && m_pIndexKey->GetTickCurrentIndex(k.indexB) > 0;
    if ((kind == 4 || kind == 5) && ticks && AdvID() <= 10 && HasBreadth()) {
      // The breadth range starts again from the index as it stands: one taken before the index's
      // quote and deals had come (its placeholder about 100) would keep every point off the chart.
      m_breadthVolMin = 0, m_breadthVolMax = 1;
      m_breadthMin = 45, m_breadthMax = 55;
      InitAdvRanges(TRUE, TRUE);
      // Old records go before RescaleBreadth, so that they do not widen the range that was just
      // started again.
      DropRecordsBeforeMinute();
      RescaleBreadth();
    } else {
      InitAdvRanges(TRUE, FALSE);
    }
    ComputeIndexSeries(TRUE, FALSE);
    if (MarketRestarted()) RestartFromToday();
    changed = true;
  }
  if (r <= 0 && AdvID() <= 10 && m_pBreadthKey) {
    r = m_pBreadthKey->OnHalpSDataNotify(kind, data);
    // The library names no breadth kinds in a change of the breadth symbol (they are asked of
    // the quote service each time): any change of it may carry a new breadth row.
    if (r > 0 && (kind == 3 || kind == 4 || kind == 5) &&
        (kind != 3 || KeyMatches(kind, data, m_pBreadthKey, k.breadthA, k.breadthB))) {
      if (kind == 3) {
        // The breadth series were sent anew: a history built from the old ones would mix two
        // sets of figures, so it starts again and is made afresh with the next update.
        AdvHistoryStore::Get().Count(AdvID()) = 0;
        ResetBreadthChart();
        m_bSeeded = false;
        InitAdvRanges(TRUE, TRUE);
      } else {
        // The newest breadth row is requested before AdvanceBreadth, which reads row 0 for the new
        // record.
        RequestAdvTicks(TRUE, TRUE);
        AdvanceBreadth();
      }
      if (MarketRestarted()) RestartFromToday();
      changed = true;
    }
  } else if (m_bCensus && m_pIndexKey != nullptr && (kind == 3 || kind == 4 || kind == 5) &&
             (r > 0 || KeyMatches(kind, data, m_pIndexKey, k.indexA, k.indexB)) && TakeCensus()) {
    // The market moved: its stocks are counted again and the count is the newest record.
    AdvanceBreadth();
    changed = true;
  }
  if (changed) {
    // A hidden pane needs no painting; OnShowPane loads it in full when it is shown again.
    if (!IsWindowVisible()) SetNeedRefresh(TRUE);
    else {
      NoteDataRepaint();
      Invalidate(FALSE);
    }
  }
  return r;
}

// ---- Painting ---------------------------------------------------------------------------------

bool CAdvPaneWnd::Overlap() {
  CAdvModeData* md = GetAdvSettings();
  return md != nullptr && md->GetOverlap() != 0;
}

// A split chart keeps its lower third for the volume: from 10 to 310 the lines end at 210. The
// minute charts are split, id 1 is unless its overlap setting is on, and the others use the whole
// height. Drawing, scaling and hit test go by this one line.
int CAdvPaneWnd::LineBottom(const RECT& rc) {
  const bool split = AdvID() > 10 || (AdvID() == 1 && !Overlap());
  return split ? rc.bottom - (rc.bottom - rc.top) / 3 : rc.bottom;
}

// Screen rows grow downwards, so hi lands near the top. With top 0, bottom 100 and a range of 0 to
// 200, the value 50 gives 101 - 25 = 76. Values outside the range are held one pixel inside the
// frame. The callers make sure that hi is greater than lo, as it divides.
int CAdvPaneWnd::MapY(double v, double lo, double hi, int top, int bottom) {
  const int y = static_cast<int>(bottom + 1 - (bottom - top) * (v - lo) / (hi - lo));
  return std::clamp(y, top + 1, bottom - 1);
}

// The series whose tick times place the index chart's points. It has to be the one the points were
// counted from, because MapX uses the same index for the point and the tick.
int CAdvPaneWnd::TimedSeries() {
  Kinds kinds;
  if (AdvID() > 10) return TS_MINUTE;
  return GetAdvSeriesKinds(AdvID(), &kinds) ? kinds.indexA : TS_TICK;
}

int CAdvPaneWnd::TimeX(const RECT& rc, long seconds) {
  if (AdvID() > 10 && m_pIndexKey) {
    // The minute chart runs over both trading periods, the lunch break left out.
    auto secs = [](int hhmm) { return (hhmm / 100) * 3600 + (hhmm % 100) * 60; };
    // A trading period is packed as opening times 10000 plus closing: 9301130 is 09:30 to 11:30,
    // which secs turns into 34200 and 41400.
    const int t0 = m_pIndexKey->GetTradeTime(0), t1 = m_pIndexKey->GetTradeTime(1);
    const int s0 = secs(t0 / 10000), e0 = secs(t0 % 10000), s1 = secs(t1 / 10000), e1 = secs(t1 % 10000);
    const bool two = t1 > 0 && s1 >= e0 && e1 > s1;
    const long slots = (e0 - s0) + (two ? e1 - s1 : 0);
    if (slots > 0) {
      // With periods of 09:30 to 11:30 and 13:00 to 15:00 there are 14400 slots: 13:30 stands at
      // 7200 + 1800 = 9000. A time inside the break is held at the end of the first period.
      const long pos = seconds <= e0 || !two ? seconds - s0 : seconds >= s1 ? (e0 - s0) + (seconds - s1) : e0 - s0;
      return rc.left + 1 + static_cast<int>(pos * (rc.right - rc.left - 4) / slots);
    }
  }
  const int t = m_pIndexKey ? m_pIndexKey->GetTradeTime(0) : 0;
  const int start = (t / 10000 / 100) * 3600 + (t / 10000 % 100) * 60;
  // The axis runs five minutes past the close, so late ticks still fall inside the chart: a close
  // of 13:30 gives 48600 + 300 = 48900.
  const int end = (t % 10000 / 100) * 3600 + (t % 10000 % 100) * 60 + 300;
  if (end <= start) return rc.left + 1;
  return rc.left + 1 + static_cast<int>((seconds - start) * (rc.right - rc.left - 4) / (end - start));
}

int CAdvPaneWnd::MapX(const RECT& rc, int i, bool byTime) {
  // The index chart's points stand at the times of its own series over the trading day; the
  // breadth chart's at their places in the breadth window.
  if (byTime && m_pIndexKey) {
    // The period is tested here before TimeX is used. If it is not usable, the index chart's
    // points are placed by their number, like those of the breadth chart.
    const int t = m_pIndexKey->GetTradeTime(0);
    const int start = (t / 10000 / 100) * 3600 + (t / 10000 % 100) * 60;
    const int end = (t % 10000 / 100) * 3600 + (t % 10000 % 100) * 60 + 300;
    if (end > start && AdvID() > 10)
      return TimeX(rc, i >= 0 && static_cast<size_t>(i) < m_minutes.size() ? m_minutes[static_cast<size_t>(i)].time : 0);
    if (end > start) return TimeX(rc, m_pIndexKey->GetTickField(TimedSeries(), i, SF_TIME));
  }
  const int width = rc.right - rc.left;
  int lo = 0, hi = std::max(m_nBreadthWindow, 1);
  if (width < 80) {
    // A chart narrower than 80 pixels shows at most one point per pixel, the newest ones: with a
    // width of 60 and 80 points, lo becomes 20 and hi 80. The short windows keep room for at least
    // 20 points.
    hi = m_nBreadthWindow == 80 ? std::max(width, m_nBreadthPoints) : std::max(20, m_nBreadthPoints);
    if (m_nBreadthPoints > width) lo = m_nBreadthPoints - width;
  }
  if (hi <= lo) hi = lo + 1;
  // The points before the shown ones stand on the chart's edge, where nothing is drawn.
  if (i < lo) return rc.left;
  // With a width of 304 and a window of 80, point 40 stands at left + 1 + 150. The four pixels
  // taken off keep the last point clear of the right frame.
  return rc.left + 1 + static_cast<int>(static_cast<long long>(i - lo) * (width - 4) / (hi - lo));
}

int CAdvPaneWnd::BarTop(const RECT& rc, double v, double volMax) {
  const int top = LineBottom(rc) + 1;
  return volMax > 0 ? std::clamp(static_cast<int>(rc.bottom - (rc.bottom - top) * v / volMax), top, rc.bottom - 2)
                    : rc.bottom - 2;
}

// ---- Inspection -------------------------------------------------------------------------------

INT_PTR CAdvPaneWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const {
  // A hit's tool: its id, its rectangle, and the text asked for when the tip shows.
  const auto fill = [&](int hit, const RECT& where) -> INT_PTR {
    // A miss of -1 goes back as it is and leaves ti untouched, which tells the framework that no
    // tool lies here. For a hit the callback text makes the tip ask OnToolTipText.
    if (hit >= 0 && ti) {
      ti->hwnd = m_hWnd;
      ti->uId = static_cast<UINT_PTR>(hit);
      ti->rect = where;
      ti->lpszText = LPSTR_TEXTCALLBACKA;
      ti->lParam = 0;
    }
    return hit;
  };
  // The hit test is const by its base class, while the mapping helpers are not; they are used here
  // for reading.
  auto* self = const_cast<CAdvPaneWnd*>(this);
  const int adv = self->AdvID();
  if (adv < 1 || adv > 12) return -1;
  auto inside = [&](const RECT& rc) {
    return rc.right > rc.left && point.x >= rc.left && point.x < rc.right && point.y >= rc.top && point.y < rc.bottom;
  };
  if (adv > 10) {
    // The minute chart: the index line, the lead line, then the volume bars (a later hit wins).
    if (!inside(m_rcBreadthChart) || !(m_indexMax > m_indexMin)) return -1;
    const RECT& rc = m_rcBreadthChart;
    const int i = self->HitMinuteLine(point, m_indexA), j = self->HitMinuteLine(point, m_lead);
    // The number carries series and point for TipText: 10000 the index line, 20000 the volume
    // bars, 50000 the lead line, and 40000 both lines at the same minute. Where the lines hit
    // different minutes, the lead line wins.
    int hit = i >= 0 && j == i ? 40000 + i : j >= 0 ? 50000 + j : i >= 0 ? 10000 + i : -1;
    RECT where = {point.x - 1, point.y - 1, point.x + 1, point.y + 1};
    const double volMax = self->VolumeTop(true, m_indexB, m_nIndexPoints);
    for (int k = 0; k < m_nIndexPoints; ++k) {
      const double v = At(m_indexB, k);
      if (v == kNoValue || !(v > 0)) continue;
      const int x = self->MapX(rc, k, true);
      // A bar is one pixel wide and hard to point at, so its area reaches halfway to its
      // neighbours: with bars at 100, 104 and 108 the middle one answers from 102 to 106.
      const int l = k == 0 ? rc.left : (self->MapX(rc, k - 1, true) + x) / 2;
      const int r = k + 1 < m_nIndexPoints ? (self->MapX(rc, k + 1, true) + x) / 2 : x + 1;
      const int y = self->BarTop(rc, v, volMax);
      if (point.x >= l && point.x <= r && point.y >= y && point.y < rc.bottom) hit = 20000 + k, where = {l, y, r + 1, rc.bottom};
    }
    return fill(hit, where);
  }
  // The index chart wins where both lie.
  const bool index = inside(m_rcIndexChart) || (adv > 10 && inside(m_rcBreadthChart));
  if (!index && !inside(m_rcBreadthChart)) return -1;
  const RECT& rc = inside(m_rcIndexChart) ? m_rcIndexChart : m_rcBreadthChart;
  const std::vector<double>& a = index ? m_indexA : m_breadthA;
  const std::vector<double>& b = index ? m_indexB : m_breadthB;
  const int points = index ? m_nIndexPoints : m_nBreadthPoints;
  const double lo = index ? m_indexMin : m_breadthMin, hi = index ? m_indexMax : m_breadthMax;
  if (!(hi > lo)) return -1;
  const int bottom = self->LineBottom(rc);
  const double volMax = self->VolumeTop(index, b, points);
  int hit = -1;
  RECT where{};
  // The newest point first: a later point drawn over an earlier one is the one shown.
  for (int i = points - 1; i >= 0 && hit < 0; --i) {
    const int x = self->MapX(rc, i, index);
    if (x <= rc.left) continue;  // not shown
    const double va = At(a, i), vb = At(b, i);
    if (va != kNoValue && va > 0) {
      const int y = MapY(va, lo, hi, rc.top, bottom);
      // The breadth chart counts its points from 100 and its second series from 200, so a window
      // of up to 80 records fits between the two. The tip's rectangle is slightly larger than the
      // area that hits, which keeps it from closing at the smallest move.
      if (std::abs(x - point.x) <= 2 && std::abs(y - point.y) <= 3) hit = (index ? 10000 : 100) + i, where = {x - 3, y - 3, x + 4, y + 4};
    }
    if (hit < 0 && vb != kNoValue && vb > 0) {
      if (adv == 1 || adv > 10) {
        const int y = self->BarTop(rc, vb, volMax);
        if (std::abs(x - point.x) <= 1 && point.y >= y && point.y < rc.bottom) hit = (index ? 20000 : 200) + i, where = {x - 1, y, x + 2, rc.bottom};
      } else {
        const int y = MapY(vb, lo, hi, rc.top, rc.bottom);
        if (std::abs(x - point.x) <= 2 && std::abs(y - point.y) <= 3) hit = (index ? 20000 : 200) + i, where = {x - 3, y - 3, x + 4, y + 4};
      }
    }
  }
  return fill(hit, where);
}

// Whether the segment from a to b crosses the rectangle: its corners lie on both sides of the
// segment's line and the two boxes overlap (a vertical segment: the rectangle's middle height
// within its height range).
static bool SegmentHitsRect(POINT a, POINT b, const RECT& r) {
  const long long dx = b.x - a.x, dy = b.y - a.y;
  // The sign tells on which side of the line a corner lies. For a segment from (0,0) to (10,10),
  // the corner (4,2) gives -20 and (6,8) gives 20, so the line runs between them.
  auto side = [&](long x, long y) { return dx * (y - a.y) - dy * (x - a.x); };
  const long long c[4] = {side(r.left, r.top), side(r.right, r.top), side(r.left, r.bottom), side(r.right, r.bottom)};
  const bool pos = c[0] > 0 || c[1] > 0 || c[2] > 0 || c[3] > 0, neg = c[0] < 0 || c[1] < 0 || c[2] < 0 || c[3] < 0;
  const bool boxes = std::min(a.x, b.x) <= r.right && std::max(a.x, b.x) >= r.left && std::min(a.y, b.y) <= r.bottom &&
                     std::max(a.y, b.y) >= r.top;
  if (pos && neg && boxes) return true;
  const long mid = (r.top + r.bottom) / 2;
  return dx == 0 && a.x >= r.left && a.x <= r.right && mid >= std::min(a.y, b.y) && mid <= std::max(a.y, b.y);
}

// Looks from the newest minute back for a point, or a segment to the minute before, that touches
// the three pixel square about the cursor. A segment counts for its later minute. A minute without
// a value has no segment on either side. The result is -1 when nothing is near.
int CAdvPaneWnd::HitMinuteLine(CPoint point, const std::vector<double>& values) {
  const RECT& rc = m_rcBreadthChart;
  const int bottom = LineBottom(rc);
  const RECT mouse = {point.x - 1, point.y - 1, point.x + 1, point.y + 1};
  auto at = [&](int i, POINT* p) {
    const double v = At(values, i);
    if (v == kNoValue || !(v > 0)) return false;
    *p = {MapX(rc, i, true), MapY(v, m_indexMin, m_indexMax, rc.top, bottom)};
    return true;
  };
  for (int i = std::min(m_nIndexPoints, static_cast<int>(values.size())) - 1; i >= 0; --i) {
    POINT p, q;
    if (!at(i, &p)) continue;
    if (p.x - 2 <= mouse.right && mouse.left <= p.x + 2 && p.y - 2 <= mouse.bottom && mouse.top <= p.y + 2) return i;
    if (i > 0 && at(i - 1, &q) && SegmentHitsRect(q, p, mouse)) return i;
  }
  return -1;
}

namespace {
// The hour is padded with a blank and not with a zero: 34260 gives " 9:31:00".
CString MinuteTime(int t) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%2d:%02d:%02d", t / 3600, t / 60 % 60, t % 60);
  return buf;
}
}  // namespace

// Undoes the numbering of OnToolHitTest: 20015 is point 15 of the index chart's second series, 215
// the same point of the breadth chart's. An empty text means that no tip is shown, as for a point
// whose value has gone since the hit test.
CString CAdvPaneWnd::TipText(int tool) {
  const int adv = AdvID();
  Kinds k;
  if (!GetAdvSeriesKinds(adv, &k)) return CString();
  if (adv > 10 && tool >= 40000) {
    // The minute chart's lead line, alone or under the index line's text at the same minute.
    const int i = tool - (tool >= 50000 ? 50000 : 40000);
    const double v = At(m_lead, i);
    if (i < 0 || i >= static_cast<int>(m_minutes.size()) || !(v > 0) || v == kNoValue) return CString();
    CString time = MinuteTime(m_minutes[static_cast<size_t>(i)].time), name;
    name.LoadString(adv == 11 ? 44015 : 44016);
    char value[64];
    std::snprintf(value, sizeof value, " %.2f", v);
    const CString lead = name + " " + time + " " + value;
    if (tool >= 50000) return lead;
    // Both lines were hit, so the index line's text is made by the same method. 10000 + i lies
    // below 40000, so the call does not come back to this branch.
    const CString index = TipText(10000 + i);
    return index.IsEmpty() ? lead : index + " \r\n" + lead;
  }
  const bool index = tool >= 10000;
  const int which = index ? (tool >= 20000 ? 1 : 0) : (tool >= 200 ? 1 : 0);
  const int i = tool - (index ? (which ? 20000 : 10000) : (which ? 200 : 100));
  const double v = index ? At(which ? m_indexB : m_indexA, i) : At(which ? m_breadthB : m_breadthA, i);
  if (!(v > 0) || v == kNoValue) return CString();
  CString time;
  if (index && adv > 10) {
    if (i < 0 || i >= static_cast<int>(m_minutes.size())) return CString();
    time = MinuteTime(m_minutes[static_cast<size_t>(i)].time);
  } else if (index) {
    const int timed = which ? k.indexB : k.indexA;
    if (m_pIndexKey == nullptr || i >= m_pIndexKey->GetTickCurrentIndex(timed)) return CString();
    m_pIndexKey->GetTickFieldString(timed, i, SF_TIME, time, 0);
  } else {
    if (i < 0 || i >= static_cast<int>(m_breadthTimes.size())) return CString();
    const int t = m_breadthTimes[static_cast<size_t>(i)];
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2d:%.2d:%.2d", t / 3600, t / 60 % 60, t % 60);
    time = buf;
  }
  auto load = [](UINT id) {
    CString text;
    text.LoadString(id);
    return text;
  };
  CString name = load(kStrNameBase + static_cast<UINT>(adv)), label, unit;
  const char* format = " %.2f";
  double shown = v;
  if (adv > 10) {
    // The minute chart names its index and its volume by the market.
    name = load((which == 1 ? kStrMinuteVolumeName : kStrMinuteIndexName) + static_cast<UINT>(adv - 11));
  } else if (adv == 1 && which == 1) {
    name = load(kStrVolumeName);
    // The breadth chart keeps the volume in ten-thousandths, as its volume axis shows it.
    if (!index) shown = v * 0.0001 + 1e-8, format = " %.4f";
  }
  if (adv == 2 || adv == 6) label = load(which ? 40551 : 40550), format = " %.2f%%";
  if (adv >= 3 && adv <= 5) label = load(which ? 40553 : 40552), format = " %.2f%%";
  // The counts and the ratios come as the series hold them: issues and percents.
  if (adv == 7 || adv == 8) unit = load(kStrIssuesUnit), format = " %.0f";
  if (adv == 9 || adv == 10) unit = load(kStrPercentUnit), format = " %.0f";
  char value[64];
  std::snprintf(value, sizeof value, format, shown);
  CString text = name + " " + time;
  if (!label.IsEmpty()) text += " " + label;
  text += value;
  if (!unit.IsEmpty()) text += " " + unit;
  return text;
}

// The ANSI answer hands out a pointer into the text, so the text lives in m_tip and must stay
// unchanged while the tip shows. The wide answer is copied into the notification's own buffer. The
// maximum width is set because the control breaks lines only when it has one, and the minute
// chart's tip may have two.
BOOL CAdvPaneWnd::OnToolTipText(UINT, NMHDR* hdr, LRESULT* result) {
  if (hdr == nullptr) return FALSE;
  m_tip = TipText(static_cast<int>(hdr->idFrom));
  if (m_tip.IsEmpty()) return FALSE;
  ::SendMessage(hdr->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 32767);
  if (hdr->code == TTN_NEEDTEXTW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(hdr);
    WCHAR units[80] = {};
    // At most 79 units are converted, so the last place of the 80 stays 0 and ends the text.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, m_tip, m_tip.GetLength(), units, 79);
    for (int i = 0; i < 80; ++i) info->szText[i] = i < n ? static_cast<wchar_t>(units[i]) : 0;
  } else {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
    info->lpszText = const_cast<LPSTR>(m_tip.GetString());
  }
  if (result) *result = 0;
  return TRUE;
}

// Takes the largest of 1, 3, 5 and 11 lines that leaves each a text line and two pixels: with a
// font of 14, a height of 200 has room for 12 and gives 11, and 100 has room for 6 and gives 5.
// Room for fewer than two gives 0, no axis. The odd counts put a line in the middle.
int CAdvPaneWnd::GridLines(int height, int fontHeight) {
  const int raw = height / std::max(fontHeight + 2, 1);
  if (raw <= 1) return 0;
  int n = 1;
  for (int c : {3, 5, 11})
    if (c <= raw) n = c;
  return n;
}

// Every grid line falls on a round value. The index's floor goes down until its distance in grid halves is a whole number of steps; the
// breadth's until the distance itself is.
void CAdvPaneWnd::RoundRange(double& lo, double& hi, int centre, int step, int multiplier, int n, bool byHalves) {
  // The centre goes up to the next multiple of step: 18343 with a step of 5 becomes 18345. It is a
  // copy, so the caller goes on with its own centre.
  if (step > 0 && centre % step != 0) centre += step - ((centre % step) + step) % step;
  const int half = (n - 1) / 2;
  // With 5 lines, step 5 and multiplier 1, half is 2 and whole is 10. Around a centre of 18345, a
  // range of 18322 to 18362 becomes 18315 to 18365, 30 below and 20 above. The floor stops at 0.
  // Fewer than three lines have no half, and the range stays as it is.
  const int whole = half * step * multiplier;
  if (half < 1 || whole < 1) return;
  if (byHalves)
    while ((static_cast<int>(centre - lo) / half) % (step * multiplier) != 0 && lo > 0) lo -= 1;
  else
    while (static_cast<int>(centre - lo) % whole != 0 && lo > 0) lo -= 1;
  while ((hi - centre) / half < 1) hi += 1;
  while (hi - centre <= 1) hi += 1;
  while (static_cast<int>(hi - centre) < whole) hi += 1;
  while (static_cast<int>(hi - centre) % whole != 0) hi += 1;
}

// Rounds the breadth range in place and sets m_nLines, so it has to run before DrawAxis. With no
// room for lines the range stays as computed. Ids 2 to 6 are rounded to whole percents and need no
// centre.
void CAdvPaneWnd::ScaleBreadth(int height, int fontHeight) {
  const int adv = AdvID();
  const int n = GridLines(adv == 1 && !Overlap() ? height * 2 / 3 : height, fontHeight);
  m_nLines = n;
  if (n == 0) return;
  const int multiplier = m_breadthMax - m_breadthMin > 1000 ? 10 : 1;
  m_breadthMax = std::ceil(m_breadthMax);
  m_breadthMin = std::floor(m_breadthMin);
  if ((adv >= 2 && adv <= 6) || n == 1) return;
  const bool centred = adv == 1 || adv >= 7;
  const int centre = centred ? static_cast<int>(m_breadthCentre) : 0;
  const int step = centred ? (m_breadthMax <= 10000 ? 2 : 5) : 1;
  RoundRange(m_breadthMin, m_breadthMax, centre, step, multiplier, n, false);
  if (adv == 1) {
    // Symmetric about the centre whenever the floor is not 0.
    const int up = static_cast<int>(m_breadthMax - centre), down = static_cast<int>(centre - m_breadthMin);
    if (up > down && m_breadthMin != 0) m_breadthMin = centre - up;
    else if (up < down) m_breadthMax = centre + down;
  }
}

// The index chart's counterpart of ScaleBreadth, setting m_nIndexLines. The height counted is that
// of the line part, two thirds of a split chart. Shares get the full 0 to 100, so their axis does
// not move, and the minute charts take their range from ScalePercent.
void CAdvPaneWnd::ScaleIndex(int height, int fontHeight) {
  const int adv = AdvID();
  const int n = GridLines((adv == 1 && !Overlap()) || adv > 10 ? height * 2 / 3 : height, fontHeight);
  m_nIndexLines = n;
  if (n == 0) return;
  const int multiplier = m_indexMax - m_indexMin > 1000 ? 10 : 1;
  m_indexMax = std::ceil(m_indexMax);
  m_indexMin = std::ceil(m_indexMin);
  if (adv >= 2 && adv <= 6) {
    m_indexMin = 0, m_indexMax = 100;
    return;
  }
  if (adv > 10) return ScalePercent();
  if (n == 1) return;
  // Without a valid previous close the centre stays 0, and the bounds are rounded by their
  // distance from zero.
  int centre = 0;
  if (adv == 1 && m_pIndexKey && m_pIndexKey->IsQuoteValid()) {
    const long close = m_pIndexKey->GetField(SF_REFERENCE);
    centre = close == kMissing ? 0 : static_cast<int>(close / 100);
  }
  RoundRange(m_indexMin, m_indexMax, centre, m_indexMax <= 10000 ? 2 : 5, multiplier, n, true);
}

void CAdvPaneWnd::ScalePercent() {
  // Symmetric about the previous close in whole percents, wide enough for every minute of both
  // the index and the lead line.
  const int centre = static_cast<int>(m_reference);
  if (centre <= 0) return;
  // A minute that lacks either line is left out of the measuring, so a gap does not count as a
  // fall to 0.
  auto both = [&](int j, double* a, double* l) {
    *a = At(m_indexA, j), *l = At(m_lead, j);
    return *a != kNoValue && *l != kNoValue && *a != 0 && *l != 0;
  };
  double p = 0, a, l;
  for (int j = 0; j < m_nIndexPoints; ++j)
    if (both(j, &a, &l)) p = std::max({p, std::fabs(a - centre) / centre * 100, std::fabs(l - centre) / centre * 100});
  // Adding 1 and cutting the fraction further down rounds up: 1.3 becomes 2.3 and gives a step of
  // 2. A p of exactly 0 becomes 1, so a flat day still has a range with some height.
  if (p != std::floor(p)) p += 1;
  if (static_cast<int>(p) == 0) p += 1;
  for (int j = 0; j < m_nIndexPoints; ++j) {
    if (!both(j, &a, &l)) continue;
    const double up = centre * (1 + p / 100), down = centre * (1 - p / 100);
    if (a > up || a < down || l > up || l < down) p += 1;
  }
  m_nPercentStep = static_cast<int>(p);
  // With a centre of 3050 and a step of 2, the range is 3050 plus and minus 61: 2989 to 3111. The
  // division is made in whole numbers.
  m_indexMax = centre + m_nPercentStep * centre / 100;
  m_indexMin = centre - m_nPercentStep * centre / 100;
}

// Labels count from the bottom: with 0 to 100 over 4 divisions, k of 1 gives "25%". Without
// divisions the label is that of the floor. DrawAxis reads the number back from this text to
// choose the colour.
std::string CAdvPaneWnd::AxisLabel(int adv, bool index, double lo, double hi, int k, int lines) {
  const double v = lines > 0 ? lo + (hi - lo) / lines * k : lo;
  char buf[32];
  // The shares of the breadth indicators in percents; the ten-thousandths of 7 and 8 as units.
  const int share = lines > 0 ? static_cast<int>(hi - lo) * k / lines + static_cast<int>(lo) : 0;
  if (adv >= 2 && adv <= 6 && index) std::snprintf(buf, sizeof buf, "%d%%", share);
  else if (adv >= 2 && adv <= 6) std::snprintf(buf, sizeof buf, "%.2f%%", static_cast<double>(share));
  else if (adv == 7 || adv == 8) std::snprintf(buf, sizeof buf, "%.2f", v * 0.0001);
  else if (adv == 1 && !index) std::snprintf(buf, sizeof buf, "%.1f", v);
  else std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
  return buf;
}

// The height that centres a label on its line and decides whether two labels overlap. It is 16
// when there are no settings or no face to measure.
int CAdvPaneWnd::LabelHeight(CDC* dc) {
  CAdvModeData* md = GetAdvSettings();
  if (md == nullptr) return 16;
  if (AdvID() > 10) {
    // The minute chart's labels are a line of its smaller face high.
    CFontRef* f = md->GetSmallerFont(0);
    if (f == nullptr || dc == nullptr) return 16;
    return static_cast<int>(f->CalcTextSizeCached(dc, CString(Utf8ToAcp("國").c_str())).cy);
  }
  CFontRef* f = md->GetFont(0);
  return f ? f->GetHeight() : 16;
}

// Needs the line count and the rounded range from ScaleIndex or ScaleBreadth. The reference is
// drawn first, because the grid labels that follow have to give way to its label.
void CAdvPaneWnd::DrawAxis(CDC* dc, const RECT& rc, double lo, double hi, bool index) {
  const int adv = AdvID();
  const bool minute = adv > 10;
  const int n = index ? m_nIndexLines : m_nLines;
  const int lines = n - 1;
  if (lines < 1 || !(hi > lo)) return;
  const int bottom = LineBottom(rc);
  CRect client;
  GetClientRect(&client);
  // The breadth chart's labels stand in the column on its right, left-aligned; the index chart's
  // (and the minute chart's prices) in the column on its left, right-aligned; the minute chart
  // adds its percents on the right.
  const int labelH = LabelHeight(dc);
  auto leftLabel = [&](int y) { return RECT{0, y - labelH / 2, rc.left - 1, y - labelH / 2 + labelH}; };
  auto rightLabel = [&](int y) {
    return RECT{rc.right + (minute ? 4 : 2), y - labelH / 2, client.right - 1, y - labelH / 2 + labelH};
  };
  const bool left = index;
  // AdvID 1 draws its reference: the breadth centre, or the index's previous close.
  double reference = kNoValue;
  if (adv == 1) reference = index ? std::floor(m_reference) : m_breadthCentre;
  if (minute && m_reference > 0) reference = m_reference;  // the minute chart's previous close
  CPen grid(PS_DOT, 1, Color(kColGrid));
  CPen* old = dc->SelectObject(&grid);
  RECT refLabel{};
  auto draw = [&](const char* text, RECT r, bool onLeft) {
    dc->DrawText(CString(text), &r, (onLeft ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  };
  if (reference != kNoValue && reference > lo && reference < hi) {
    const int y = MapY(reference, lo, hi, rc.top, bottom);
    CPen ref(PS_SOLID, 1, Color(kColText));
    dc->SelectObject(&ref);
    dc->MoveTo(rc.left + 1, y);
    dc->LineTo(rc.right - 1, y);
    // The reference pen ends with this block, so it is taken out of the device context before
    // that; a pen must not be deleted while selected.
    dc->SelectObject(&grid);
    char buf[32];
    if (index) std::snprintf(buf, sizeof buf, "%d", static_cast<int>(reference + 0.5));
    else std::snprintf(buf, sizeof buf, "%.1f", reference);
    refLabel = left ? leftLabel(y) : rightLabel(y);
    dc->SetTextColor(Color(kColText));
    draw(buf, refLabel, left);
    if (minute) draw("0.00%", rightLabel(y), false);
  }
  for (int k = 0; k <= lines; ++k) {
    const int y = bottom - (bottom - rc.top) * k / lines;
    const std::string label = AxisLabel(adv, index, lo, hi, k, lines);
    const char* buf = label.c_str();
    const RECT lr = left ? leftLabel(y) : rightLabel(y);
    // A label that would overlap the reference's is skipped together with its grid line and
    // percent, so the reference line stands alone there.
    if (refLabel.right > refLabel.left && lr.top < refLabel.bottom && refLabel.top < lr.bottom) continue;
    // Above the reference red, below it green, on it the reference's colour.
    int colour = kColText;
    if (reference != kNoValue) {
      // The printed number decides, cut to a whole one, so a label that reads the same as the
      // reference takes the neutral colour even when the values behind them differ by a fraction.
      const int shown = std::atoi(buf), ref = static_cast<int>(adv == 1 && !index ? reference : reference + 0.5);
      colour = shown > ref ? kColUp : shown < ref ? kColDown : kColEven;
    }
    dc->SetTextColor(Color(colour));
    draw(buf, lr, left);
    if (minute) {
      // The percents run from +p % at the top to -p % at the bottom, 0 % on the reference.
      const int h = lines / 2;
      char pct[32];
      // With 4 divisions and a step of 2, the lines read 2.00, 1.00, 0.00, 1.00 and 2.00 percent.
      // The sign is dropped; the colour tells the side.
      std::snprintf(pct, sizeof pct, "%.2f%%", h > 0 ? std::fabs(static_cast<double>(m_nPercentStep) / h * (k - h)) : 0.0);
      dc->SetTextColor(Color(colour));
      draw(pct, rightLabel(y), false);
    }
    // The lowest line is the chart's frame where it lies on the bottom, a line of its own above a volume part.
    if ((k > 0 || y != rc.bottom) && y > rc.top)
      CDrawFunc::DrawArtLine(dc, rc.left + 1, y, rc.right - 1, y, kGridPattern, Color(kColGrid), Color(kColBack));
  }
  dc->SelectObject(old);
}

// Measures the widest label in the font now selected. Draw calls it before the chart rectangles
// are set, since their right edge depends on it, and thus before the ranges are rounded. The 8
// pixels are the gap around the text.
int CAdvPaneWnd::RightLabelWidth(CDC* dc) {
  const int adv = AdvID();
  if (dc == nullptr || adv < 1 || adv > 12) return 0;
  auto w = [&](const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return static_cast<int>(dc->GetTextExtent(CString(buf)).cx);
  };
  const double larger = std::max(m_breadthMax, m_breadthVolMax * 0.0001);
  int width;
  if (adv == 1) width = std::max(w("%.1f", m_breadthMax), w("%.4f", m_breadthVolMax * 0.0001));
  else if (adv == 7 || adv == 8) width = w("%.2f", larger);
  else if (adv == 9 || adv == 10) width = w("%.0f", larger);
  else if (adv > 10) width = w("%.2fD", m_indexMax > 0 ? (m_indexMax - m_indexMin) * 0.5 / m_indexMax * 100 : 0);
  else width = w("%.2f%%", larger);
  return width + 8;
}

// The left column's counterpart, taking the larger of the index and volume tops. The minute chart
// gets no gap added here, because Draw adds its own 4 pixels.
int CAdvPaneWnd::LeftLabelWidth(CDC* dc) {
  const int adv = AdvID();
  if (dc == nullptr || adv < 1 || adv > 12) return 0;
  auto w = [&](const char* text) { return static_cast<int>(dc->GetTextExtent(CString(text)).cx); };
  const double m = std::max(m_indexMax, m_indexVolMax);
  char buf[64];
  if (adv > 10) {
    std::snprintf(buf, sizeof buf, "%.02f", m_indexVolMax);
    const int vol = w(buf);
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(m));
    return std::max(vol, w(buf));
  }
  if (adv == 7 || adv == 8) std::snprintf(buf, sizeof buf, "%.2f", m * 0.0001);
  else if (adv >= 2 && adv <= 6) std::snprintf(buf, sizeof buf, "%lld%%", static_cast<long long>(m));
  else std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(m));
  return w(buf) + 8;
}

// Draws the frame, the axes, the first series as a line and the second as bars or a line. The
// byTime flag also marks the index chart and picks its axis members. A rectangle up to 5 pixels
// wide or high gets nothing, and one up to 19 wide or 9 high gets the frame alone.
void CAdvPaneWnd::DrawChart(CDC* dc, const RECT& rc, const std::vector<double>& a, const std::vector<double>& b,
                            int points, double lo, double hi, bool byTime) {
  if (rc.right - rc.left <= 5 || rc.bottom - rc.top <= 5) return;
  DrawPlotFrame(dc, rc);
  if (rc.right - rc.left <= 19 || rc.bottom - rc.top <= 9 || !(hi > lo)) return;
  DrawAxis(dc, rc, lo, hi, byTime);
  if (LineBottom(rc) != rc.bottom) DrawVolumeAxis(dc, rc, byTime);
  CAdvModeData* md = GetAdvSettings();
  const int width = md ? std::max(md->GetLineWidth(), 1) : 1;
  const int lineBottom = LineBottom(rc);
  auto mapY = [&](double v, int top, int bottom) { return MapY(v, lo, hi, top, bottom); };
  auto mapX = [&](int i) { return MapX(rc, i, byTime); };
  CPen lineA(PS_SOLID, width, Color(kColA));
  CPen* old = dc->SelectObject(&lineA);
  bool moved = false;
  for (int i = 0; i < points; ++i) {
    const double v = At(a, i);
    if (v == kNoValue) continue;
    const int x = mapX(i), y = mapY(v, rc.top, lineBottom);
    // Points that MapX holds on the left edge lie before the shown part and are skipped. A gap
    // does not lift the pen either: the line runs straight from the last drawn point to the next.
    if (x <= rc.left || x >= rc.right) continue;
    if (!moved) dc->MoveTo(x, y);
    else dc->LineTo(x, y);
    moved = true;
  }
  dc->SelectObject(old);
  // The second series: volume bars in the lower third for the index of AdvID 1, a line else.
  CPen lineB(PS_SOLID, AdvID() == 1 || AdvID() > 10 ? 1 : width, Color(kColB));
  old = dc->SelectObject(&lineB);
  // One top for the series, so the bars here and the areas that OnToolHitTest works out agree.
  const double volMax = VolumeTop(byTime, b, points);
  moved = false;
  for (int i = 0; i < points; ++i) {
    const double v = At(b, i);
    if (v == kNoValue || !(v > 0)) continue;
    const int x = mapX(i);
    if (x <= rc.left || x >= rc.right) continue;
    if (AdvID() == 1 || AdvID() > 10) {
      const int y = BarTop(rc, v, volMax);
      dc->MoveTo(x, rc.bottom - 1);
      dc->LineTo(x, y);
    } else {
      const int y = mapY(v, rc.top, rc.bottom);
      if (!moved) dc->MoveTo(x, y);
      else dc->LineTo(x, y);
      moved = true;
    }
  }
  dc->SelectObject(old);
}

// Gives the title as runs of text with a colour each, from which DrawTitleStrip takes text and
// order. Minute charts and panes without a breadth source show the index's newest value; the
// others show the newest breadth record, with " --" where a value is missing.
std::vector<CAdvPaneWnd::TitlePart> CAdvPaneWnd::TitleParts() {
  std::vector<TitlePart> parts;
  const int adv = AdvID();
  Kinds k;
  if (!GetAdvSeriesKinds(adv, &k)) return parts;
  auto load = [](UINT id) {
    CString text;
    text.LoadString(id);
    return text;
  };
  // Without the right to the breadth symbol the whole line is in the colour of the
  // unauthorised; a scheme that gives both the same colour shows the labels in their own.
  bool rights = true;
  if (m_pBreadthKey != nullptr) {
    CString id;
    m_pBreadthKey->GetID(id, 0);
    rights = IsExchAuthorized(GetSymbolExchangeId(static_cast<LPCSTR>(id))) != FALSE ||
             Color(kColNoRights) == Color(kColText);
  }
  const int text = rights ? kColText : kColNoRights;
  const int colA = rights ? kColA : kColNoRights, colB = rights ? kColB : kColNoRights;
  parts.push_back({GetTitle(TRUE), text});
  CString time = " -- ";
  auto tickTime = [&](int kind) {
    const int n = m_pIndexKey ? m_pIndexKey->GetTickCurrentIndex(kind) : 0;
    if (n <= 0) return false;
    m_pIndexKey->GetTickFieldString(kind, n - 1, SF_TIME, time, 0);
    time = " " + time;
    return true;
  };
  if (adv > 10 || !HasBreadth()) {
    // The index chart's newest point (the minute chart's: the lead line's newest row).
    tickTime(adv > 10 ? k.indexB : TimedSeries());
    char buf[32];
    const double v = At(m_indexA, m_nIndexPoints - 1);
    std::snprintf(buf, sizeof buf, v > 0 && v != kNoValue ? " %.2f" : " --", v);
    parts.push_back({time, text});
    parts.push_back({CString(buf), text});
    if (!HasBreadth() && adv <= 10) parts.push_back({"  " + load(kStrNoBreadth), text});
    return parts;
  }
  // The breadth chart's newest point: its time, then its values with their labels.
  const bool restarted = MarketRestarted();
  const int last = m_nBreadthPoints - 1;
  // The record's own time is shown while the breadth data goes on; with no record, or a market
  // that starts over, the index's newest tick gives the time.
  if ((BreadthTicks(k.breadthA) > 0 || BreadthTicks(k.breadthB) > 0) && !restarted && last >= 0 &&
      last < static_cast<int>(m_breadthTimes.size())) {
    const int t = m_breadthTimes[static_cast<size_t>(last)];
    char buf[48];
    std::snprintf(buf, sizeof buf, " %.2d:%.2d:%.2d", t / 3600, t / 60 % 60, t % 60);
    time = buf;
  } else {
    tickTime(k.indexA);
  }
  CString label1, label2, unit;
  const char* format = " %.2f";
  if (adv == 2 || adv == 6) label1 = load(40550), label2 = load(40551), format = " %.2f%%";
  if (adv >= 3 && adv <= 5) label1 = load(40552), label2 = load(40553), format = " %.2f%%";
  if (adv == 7 || adv == 8) unit = " " + load(kStrIssuesUnit), format = " %.0f";
  if (adv == 9 || adv == 10) unit = " " + load(kStrPercentUnit), format = " %.0f";
  auto value = [&](double v) {
    char buf[32];
    if (v > 0 && v != kNoValue) std::snprintf(buf, sizeof buf, format, v);
    else std::snprintf(buf, sizeof buf, " --");
    return CString(buf);
  };
  const double a = last >= 0 ? At(m_breadthA, last) : kNoValue, b = last >= 0 ? At(m_breadthB, last) : kNoValue;
  // Without a first value the time is blanked too, so that it does not seem to belong to a
  // reading.
  if (!(a > 0) || a == kNoValue) time = " -- ";
  parts.push_back({time, text});
  if (!label1.IsEmpty()) parts.push_back({" " + label1, colA});
  parts.push_back({value(a) + (a > 0 && a != kNoValue ? unit : CString()), text});
  if (!label2.IsEmpty()) {
    parts.push_back({" " + label2, colB});
    parts.push_back({value(b), text});
  }
  return parts;
}

// Measures each run without drawing it, draws it, and moves on by its width and 2 pixels. Runs
// that no longer fit in the strip are left out.
void CAdvPaneWnd::DrawTitleStrip(CDC* dc, const RECT& strip) {
  RECT at = strip;
  for (const TitlePart& part : TitleParts()) {
    if (at.left >= at.right) break;
    dc->SetTextColor(Color(part.color));
    RECT measure = at;
    dc->DrawText(part.text, &measure, DT_LEFT | DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    dc->DrawText(part.text, &at, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    at.left += measure.right - measure.left + 2;
  }
}

// The signed length of a bar, five times its true scale, so that small changes can be seen. With a
// reference of 3050, a range of 2989 to 3111 and 200 pixels, a change of 3 gives 3 / 61 * 100, cut
// to 4, times 5 is 20, less one is 19. The cut comes before the factor, so lengths go in steps of
// five. The reference must lie inside the range for a bar to have length.
int CAdvPaneWnd::ChangeBarLength(double change, double reference, double lo, double hi, int top, int bottom) {
  const int height = bottom - top, half = height / 2;
  const double side = change >= 0 ? hi - reference : reference - lo;
  int length = 0;
  if (hi > lo && side > 0) {
    length = 5 * static_cast<int>(change / side * half);
    // A bar never runs past its side of the chart.
    const double room = side / (hi - lo) * height;
    if (!(room > std::abs(length)) && length != 0) length = (length > 0 ? 1 : -1) * static_cast<int>(room - 1);
  }
  // The bar starts a pixel off the reference line: one pixel less of it.
  return length >= 0 ? length - 1 : length + 1;
}

// Runs after DrawChart, so the lead line and the bars lie over the index line, and uses the same
// price range. Without a previous close there is no base line, and nothing is drawn.
void CAdvPaneWnd::DrawChangeBars(CDC* dc, const RECT& rc) {
  // Each minute's change against the minute before (the first against the previous close), as a
  // bar up from the reference line for a rise and down for a fall.
  if (rc.right - rc.left <= 19 || !(m_indexMax > m_indexMin) || !(m_reference > 0)) return;
  const int bottom = LineBottom(rc);
  const int y0 = MapY(m_reference, m_indexMin, m_indexMax, rc.top, bottom);
  // The lead line over the index line.
  CAdvModeData* md = GetAdvSettings();
  // The lead line is a pixel thinner than the index line, but at least one pixel wide.
  const int width = md && md->GetLineWidth() > 1 ? md->GetLineWidth() - 1 : 1;
  CPen leadPen(PS_SOLID, width, Color(kColA));
  CPen* before = dc->SelectObject(&leadPen);
  bool moved = false;
  for (int j = 0; j < m_nIndexPoints && j < static_cast<int>(m_lead.size()); ++j) {
    const double v = m_lead[static_cast<size_t>(j)];
    const int x = MapX(rc, j, true);
    if (v == kNoValue || x <= rc.left || x >= rc.right) continue;
    const int y = MapY(v, m_indexMin, m_indexMax, rc.top, bottom);
    if (!moved) dc->MoveTo(x, y);
    else dc->LineTo(x, y);
    moved = true;
  }
  dc->SelectObject(before);
  CPen rise(PS_SOLID, 1, Color(kColRise)), fall(PS_SOLID, 1, Color(kColFall));
  CPen* old = dc->SelectObject(&rise);
  for (int j = 0; j < m_nIndexPoints; ++j) {
    const int x = MapX(rc, j, true);
    if (x <= rc.left || x >= rc.right) continue;
    const double change = GetMinuteChange(j);
    const int length = ChangeBarLength(change, m_reference, m_indexMin, m_indexMax, rc.top, bottom);
    dc->SelectObject(change > 0 ? &rise : &fall);
    // The bar starts beside the reference line, which stays visible. A change of 0 has length -1
    // and runs from y0 + 1 to y0 + 2, a mark of one pixel below the line.
    const int from = change > 0 ? y0 - 1 : y0 + 1;
    dc->MoveTo(x, from);
    dc->LineTo(x, std::clamp(from - length, rc.top + 1, bottom - 1));
  }
  dc->SelectObject(old);
}

// Counts the minutes of both periods plus one, as both ends have a slot: 9301130 and 13001500 give
// 120 + 120 + 1 = 241. A period that is missing or not positive adds nothing.
int CAdvPaneWnd::MinuteSlotCount(int trade0, int trade1) {
  auto minutes = [](int t) {
    if (t <= 0 || t == static_cast<int>(kMissing)) return 0;
    const int start = (t / 10000 / 100) * 60 + t / 10000 % 100, end = (t % 10000 / 100) * 60 + t % 10000 % 100;
    return std::max(end - start, 0);
  };
  return minutes(trade0) + minutes(trade1) + 1;
}

// Pairs each full hour of the periods with its slot from the opening. For 9301130 and 13001500,
// hours 10 and 11 give slots 30 and 90, and hours 13, 14 and 15 give 120, 180 and 240. The 90
// minutes taken off in the second period are the break from 11:30 to 13:00. A period whose ends
// are equal is skipped.
std::vector<std::pair<int, int>> CAdvPaneWnd::HourSlots(int trade0, int trade1) {
  std::vector<std::pair<int, int>> out;
  const int start0 = (trade0 / 10000 / 100) * 60 + trade0 / 10000 % 100;
  for (int period = 0; period < 2; ++period) {
    const int t = period == 0 ? trade0 : trade1;
    if (t <= 0 || t == static_cast<int>(kMissing)) continue;
    const int start = (t / 10000 / 100) * 60 + t / 10000 % 100, end = (t % 10000 / 100) * 60 + t % 10000 % 100;
    if (start == end) continue;
    for (int hour = (start + 59) / 60; hour <= end / 60; ++hour) out.emplace_back(hour, hour * 60 - start0 - (period == 1 ? 90 : 0));
  }
  return out;
}

// Uses the same margins as TimeX, so that the hour lines stand under the minutes they name. Slot
// 120 of 0 to 240 in a width of 484 gives left + 241. An empty range puts everything on the first
// column.
int CAdvPaneWnd::MapPosToX(double value, double lo, double hi, const RECT& rc) {
  if (!(hi > lo)) return rc.left + 1;
  return rc.left + 1 + static_cast<int>(static_cast<long long>(value - lo) * (rc.right - rc.left - 4) / static_cast<long long>(hi - lo));
}

void CAdvPaneWnd::DrawHourAxis(CDC* dc, const RECT& rc, int textHeight, int clientBottom) {
  if (m_pIndexKey == nullptr || rc.right - rc.left <= 19) return;
  CAdvModeData* md = GetAdvSettings();
  const int t0 = m_pIndexKey->GetTradeTime(0), t1 = m_pIndexKey->GetTradeTime(1);
  const int slots = MinuteSlotCount(t0, t1);
  dc->SetTextColor(Color(kColAxis));
  // Low enough for the first label to pass the distance test, and far enough from INT_MIN for the
  // sum with 5.
  int lastEnd = INT_MIN / 2;
  for (const auto& [hour, slot] : HourSlots(t0, t1)) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:00", hour);
    const CString label(buf);
    const int x = MapPosToX(slot, 0, slots - 1, rc);
    // The label is as wide as the wider of the text and the digit face make it.
    int w = dc->GetTextExtent(label).cx;
    for (int face : {0, 1})
      if (CFontRef* f = md ? md->GetFont(face) : nullptr) {
        CFontSelector fs(dc, f->GetFont());
        w = std::max<int>(w, dc->GetTextExtent(label).cx);
      }
    RECT lr = {x - w / 2, clientBottom - 4 - textHeight, x - w / 2 + w, clientBottom - 4};
    // A label needs more than 5 pixels after the one before it and has to end inside the chart.
    // When it is left out, its grid line is still drawn.
    if (lr.left > lastEnd + 5 && lr.right < rc.right) {
      dc->DrawText(label, &lr, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      lastEnd = lr.right;
    }
    if (x > rc.left + 1 && x < rc.right - 1)
      CDrawFunc::DrawArtLine(dc, x, rc.top + 1, x, rc.bottom - 1, kGridPattern, Color(kColGrid), Color(kColBack));
  }
}

// Rounds the top of the volume range in place, through a reference to the member, and leaves the
// floor. The line count is taken from the lower third of the chart. DrawVolumeAxis and VolumeTop
// read the result, so this has to run before them.
void CAdvPaneWnd::ScaleVolume(bool index, int height, int fontHeight) {
  const int adv = AdvID();
  const int n = GridLines(height / 3, fontHeight);
  (index ? m_nIndexVolLines : m_nVolLines) = n;
  if (n == 0) return;
  double& top = index ? m_indexVolMax : m_breadthVolMax;
  const double bottom = index ? m_indexVolMin : m_breadthVolMin;
  if (index && adv > 10) {
    top = std::ceil(top);
    if (n == 1) return;
    top = std::max(top, 1.0);
    return;
  }
  const double range = top - bottom;
  top = std::ceil(top);
  if (n == 1) return;
  if (!index) {
    // The top becomes a multiple of the unit times the divisions: with 3 lines and a range of at
    // least 100 that is 1000, so 12340 goes up to 13000.
    const int unit = range >= 100 ? 500 : 5;
    while (static_cast<int>(top) < (n - 1) * unit) top += 1;
    while (static_cast<int>(top) % ((n - 1) * unit) != 0) top += 1;
    return;
  }
  // Here the value of one division has to be a multiple of the unit: with 3 lines and a unit of 5,
  // a top of 23 goes up to 30, which gives 15 per division.
  const int unit = range < 100 ? 5 : (m_indexMax <= 10000 ? 2 : 5);
  while (static_cast<int>(top) < (n - 1) * unit) top += 1;
  while (static_cast<int>(top / (n - 1)) % unit != 0) top += 1;
}

// The volume that gets the full height of the bar part. Where a volume axis exists, its rounded
// top is used if it is larger than the series, so the bars match the labels.
double CAdvPaneWnd::VolumeTop(bool index, const std::vector<double>& b, int points) {
  double top = 0;
  for (int i = 0; i < points; ++i) top = std::max(top, At(b, i));
  const int adv = AdvID();
  if (adv == 1 || adv > 10) top = std::max(top, index ? m_indexVolMax : m_breadthVolMax);
  return top;
}

void CAdvPaneWnd::DrawVolumeAxis(CDC* dc, const RECT& rc, bool index) {
  const int adv = AdvID();
  // Cleared before the tests below, so an axis that is not drawn leaves no old labels behind.
  if (index) m_volumeLabels.clear();
  const int lines = (index ? m_nIndexVolLines : m_nVolLines) - 1;
  const double top = index ? m_indexVolMax : m_breadthVolMax, bottomValue = index ? m_indexVolMin : m_breadthVolMin;
  if (lines < 1 || !(top > bottomValue)) return;
  const int priceBottom = LineBottom(rc), bottom = rc.bottom;
  CRect client;
  GetClientRect(&client);
  const int labelH = LabelHeight(dc), half = labelH / 2;
  dc->SetTextColor(Color(kColText));
  for (int k = 0; k <= lines; ++k) {
    const double v = bottomValue + (top - bottomValue) / lines * k;
    const int y = bottom - (bottom - priceBottom) * k / lines;
    // The volume labels stay below the price part: the first that would reach into it ends them.
    if (y - half < priceBottom) break;
    char buf[32];
    if (adv > 10) std::snprintf(buf, sizeof buf, "%.2f", v);
    else if (!index) std::snprintf(buf, sizeof buf, "%.4f", v * 0.0001);
    else std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    RECT lr = index ? RECT{0, y - half, rc.left - 1, y - half + labelH}
                    : RECT{rc.right + 2, y - half, client.right - 1, y - half + labelH};
    dc->DrawText(CString(buf), &lr, (index ? DT_RIGHT : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (index || adv > 10) m_volumeLabels.emplace_back(buf);
    if (!(k == 0 && y >= bottom - 1))
      CDrawFunc::DrawArtLine(dc, rc.left + 1, y, rc.right - 1, y, kGridPattern, Color(kColGrid), Color(kColBack));
  }
}

// Works from the outside in: the title strip, the label columns, the chart rectangles, then
// scaling and drawing. The columns come first because they fix the chart's width, and the scaling
// comes before DrawChart, which takes the rounded ranges by value.
void CAdvPaneWnd::Draw(CDC* dc) {
  if (dc == nullptr) return;
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, Color(kColBack));
  CAdvModeData* md = GetAdvSettings();
  if (md == nullptr || !IsReady()) return;
  CFontRef* big = md->GetLargerFont(0);
  CFontRef* text = md->GetFont(0);
  const int h = big ? big->GetHeight() : 16;
  dc->SetBkMode(TRANSPARENT);
  int strip = 0;
  if (md->GetShowTitle()) {
    strip = h * 108 / 100 + 2;
    RECT sr = {client.left + 4, client.top + 4, client.right, client.top + 4 + strip};
    CFontSelector fs(dc, big ? big->GetFont() : nullptr);
    DrawTitleStrip(dc, sr);
  }
  CFontSelector fs(dc, text ? text->GetFont() : nullptr);
  const int textH = text ? text->GetHeight() : 14;
  // The label columns are measured in the smaller digit font, which the axes draw in.
  CFontRef* small = md->GetSmallerFont(1);
  CFontSelector smallFont(dc, small ? small->GetFont() : nullptr);
  const int rightLabels = RightLabelWidth(dc), leftLabels = LeftLabelWidth(dc);
  // Cleared before the size tests, so a window too small for a chart leaves none for OnToolHitTest
  // to find.
  m_rcIndexChart = m_rcBreadthChart = RECT{};
  if (AdvID() > 10) {
    RECT minute = {leftLabels + 4, h / 2 + strip + 4, client.right - rightLabels - 5, client.bottom - h * 150 / 100 - 6};
    if (minute.right <= minute.left || minute.bottom <= minute.top) return;
    m_rcBreadthChart = minute;
    ScaleIndex(minute.bottom - minute.top, textH);
    ScaleVolume(true, minute.bottom - minute.top, textH);
    DrawChart(dc, minute, m_indexA, m_indexB, m_nIndexPoints, m_indexMin, m_indexMax, true);
    DrawChangeBars(dc, minute);
    DrawHourAxis(dc, minute, textH, client.bottom);
    return;
  }
  RECT breadth = {4, h / 2 + strip + 4, client.right - rightLabels, client.bottom - textH};
  if (breadth.right <= breadth.left || breadth.bottom <= breadth.top) return;
  RECT index = breadth;
  const bool both = md->GetType() == 2;
  if (both) {
    index.left = leftLabels;
    // With room for it, the index chart is 200 wide and the breadth chart takes the rest after a
    // gap of 4: for labels of 50 on the left and a right edge at 540, they span 50 to 250 and 254
    // to 540.
    if (index.right - index.left >= 305) {
      index.right = index.left + 200;
      breadth.left = index.left + 204;
    } else {
      // In a narrower pane the breadth chart takes the right 100 pixels, or half the width when
      // the index chart would have less than 125 to begin with.
      breadth.left = index.right - index.left < 125 ? breadth.right - (breadth.right - breadth.left) / 2 : breadth.right - 100;
      index.right = breadth.left - 4;
    }
    ScaleIndex(index.bottom - index.top, textH);
    // Follows ScaleIndex, because the unit for the volume is chosen by the rounded index top.
    if (AdvID() == 1) ScaleVolume(true, index.bottom - index.top, textH);
    DrawChart(dc, index, m_indexA, m_indexB, m_nIndexPoints, m_indexMin, m_indexMax, true);
  }
  // A chart that is not shown gets an empty rectangle, which no cursor position lies in.
  m_rcIndexChart = both ? index : RECT{};
  m_rcBreadthChart = breadth;
  // The volume bars keep a rounded scale under the statistic too, though no axis shows it there.
  ScaleBreadth(breadth.bottom - breadth.top, textH);
  if (AdvID() == 1) ScaleVolume(false, breadth.bottom - breadth.top, textH);
  DrawChart(dc, breadth, m_breadthA, m_breadthB, m_nBreadthPoints, m_breadthMin, m_breadthMax, false);
}

// ---- Menu -------------------------------------------------------------------------------------

BOOL CAdvPaneWnd::BuildPaneMenu(CMenu& menu) {
  CAdvModeData* md = GetAdvSettings();
  CMenu resource;
  if (md == nullptr || !LoadLayoutMenu(kMenuAdv, resource)) return FALSE;
  CMenu* popup = resource.GetSubMenu(0);
  if (popup == nullptr) return FALSE;
  // The popup is detached and its entry removed, so that destroying the resource menu does not
  // take the handle with it; from here on the caller's menu owns it.
  HMENU handle = popup->Detach();
  resource.RemoveMenu(0, MF_BYPOSITION);
  if (!menu.Attach(handle)) return FALSE;
  // Restoring the page (6121) is offered on a system page only.
  CPageViewWnd* view = GetPageViewWnd();
  IPageViewHost* host = view ? view->GetHost() : nullptr;
  if (host == nullptr || host->GetSystemPageName().IsEmpty()) {
    const int n = static_cast<int>(menu.GetMenuItemCount());
    // Runs from the end, so that removing an entry does not shift the positions still to be looked
    // at.
    for (int pos = n - 1; pos >= 0; --pos)
      if (menu.GetMenuItemID(pos) == kCmdRestoreSystemPage) {
        menu.RemoveMenu(static_cast<UINT>(pos), MF_BYPOSITION);
        // A separator left last goes with it.
        const int last = static_cast<int>(menu.GetMenuItemCount()) - 1;
        // A pos greater than last means that the removed entry was the final one: of five entries,
        // removing position 4 leaves 3 as the last, which goes too if it is a separator.
        if (last >= 0 && pos > last && (menu.GetMenuState(static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
          menu.RemoveMenu(static_cast<UINT>(last), MF_BYPOSITION);
      }
  }
  AppendUserSettingsMenuItem(&menu);
  menu.CheckMenuItem(kCmdShowTitle, MF_BYCOMMAND | (md->GetShowTitle() ? MF_CHECKED : MF_UNCHECKED));
  return TRUE;
}

void CAdvPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!BuildPaneMenu(menu)) return;
  TrackPaneMenu(&menu, point);
}
