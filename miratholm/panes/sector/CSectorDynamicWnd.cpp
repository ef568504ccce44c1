/*
 * Shows the members of the active sector, or the market's industry indices, as bubbles: across by
 * volume share or its change, upwards by the price change, sized by volume. Three pools hold the
 * quote keys, and notifications merely update them and invalidate. Each paint starts again from
 * the keys: Compute fills m_set, Layout places the origin from its range, then the grid, bubbles,
 * labels, trail and tip are drawn in that order. DrawBubbles leaves the rectangles in m_bubbles
 * that the mouse handlers test. The view number m_view decides both which set is shown and which
 * measure, and it changes through the tabs, the keyboard or the rotation timer.
 */
#include "miratholm/panes/sector/CSectorDynamicWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/CTAStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/panes/sector/SectorHost.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"

namespace {

using sector::kNoField;
using sector::kNoValue;

constexpr int kColTabBack = 20, kColLabel = 21, kColBack = 41, kColFrame = 70, kColGrid = 73;
// The chart's views: the captions of the tabs; the members' volume share and its change against
// the ten-day average, then the same of the market's industry indices.
constexpr UINT kStrViews[] = {40312, 40313, 40316, 40317};
// Runs parallel to kStrViews, and the order carries meaning: ShowsGroups and ShowsShareChange
// derive the set and the measure from the position. A view added or moved has to change both
// arrays, kViews and those two methods.
constexpr const char* kViewFallbacks[] = {"Volume share", "Share change", "Sector share", "Sector share change"};
constexpr int kViews = 4;
// A member set still missing is asked for again every half second.
constexpr UINT_PTR kTimerMembers = 1002;
constexpr UINT kMembersEveryMs = 500;
// With the strip's rotation on, the views take turns every three seconds.
constexpr UINT_PTR kTimerRotate = 1001;
constexpr UINT kRotateEveryMs = 3000;
constexpr int kDBSectorMembers = 37;
constexpr UINT kStrChangeLabel = 62696, kStrVolumeLabel = 40307, kStrShareLabel = 40314, kStrShareChangeLabel = 40315;

// Chosen by the item's position in m_set modulo 30, so item 30 has the colour of item 0, and a
// symbol's colour changes when its position does.
const COLORREF kPalette[30] = {
    RGB(188, 117, 27), RGB(47, 113, 152), RGB(35, 154, 253), RGB(255, 1, 255),   RGB(67, 4, 178),
    RGB(40, 133, 88),  RGB(253, 203, 80), RGB(199, 206, 55), RGB(255, 0, 0),     RGB(182, 135, 242),
    RGB(121, 131, 0),  RGB(90, 16, 238),  RGB(165, 229, 205), RGB(251, 135, 135), RGB(109, 156, 198),
    RGB(246, 207, 109), RGB(26, 166, 250), RGB(61, 198, 143), RGB(0, 242, 255),   RGB(90, 16, 238),
    RGB(80, 124, 167), RGB(250, 250, 135), RGB(202, 199, 253), RGB(254, 106, 254), RGB(255, 78, 78),
    RGB(0, 160, 171),  RGB(163, 39, 165), RGB(239, 174, 0),  RGB(177, 177, 206), RGB(121, 131, 0)};

// The chart's own log: the clicks on it and the minutes of bad data left out of a path.
CGoxLog& ChartLog() {
  static CGoxLog log(nullptr, "SectorDynamic", "SectorDynamic", TRUE, FALSE);
  return log;
}

CString Loaded(UINT id, const char* fallback) {
  CString s;
  if (!s.LoadString(id)) s = fallback;
  return s;
}

// The markets' volume: the index key's, plus the second index key's when it is there; 0 when
// a present key has none.

std::vector<sector::MinuteBar> MinuteBars(CStockKey* key) {
  std::vector<sector::MinuteBar> out;
  // The pane's pool gives keys that hold their one-minute records.
  auto* ta = dynamic_cast<CTAStockKey*>(key);
  // Also the way out for a null key, which dynamic_cast passes through as null. BuildTrail relies
  // on this when there is no second index.
  if (ta == nullptr) return out;
  ta->UpdateTick(TS_TICK, 0, 0);
  const GoxMinTick* records = nullptr;
  const int n = ta->GetNewMinTickData(1, GOX_FREQ_MIN1, &records, true);
  // A negative count would turn into a huge size_t, so it is raised to 0; the loop below then
  // copies nothing.
  out.reserve(static_cast<size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) out.push_back({records[i].nSeconds, records[i].nClose, records[i].nVolume});
  return out;
}

}  // namespace

// Takes both index keys from the host, which must not be null. The chart itself uses the other
// overload with the second key from its own pool.
double SectorMarketVolume(ISectorHost* host, bool* indexValid) {
  return SectorMarketVolume(host->GetIndexStockKey(0), host->GetMarketSecondIndexKey(), indexValid);
}

// Writes indexValid first, so the pointer must not be null; it speaks for the first key alone.
// Volumes of 300 and 200 give 500. A second key without a valid quote is left out and gives 300,
// but one with a quote and no volume gives 0, as a total lacking one market would make the shares
// too large.
double SectorMarketVolume(CStockKey* first, CStockKey* second, bool* indexValid) {
  *indexValid = first != nullptr && first->IsQuoteValid();
  if (!*indexValid) return 0;
  const long v = first->GetField(SF_TOTALVOL);
  if (v == kNoField || v <= 0) return 0;
  double total = static_cast<double>(v);
  if (second != nullptr && second->IsQuoteValid()) {
    const long w = second->GetField(SF_TOTALVOL);
    if (w == kNoField || w <= 0) return 0;
    total += static_cast<double>(w);
  }
  return total;
}

BEGIN_MESSAGE_MAP(CSectorDynamicWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CSectorDynamicWnd::Create(ISectorHost* host, CWnd* parent, UINT id) {
  // Has to be set first: OnCreate runs inside CWnd::Create and reads the settings and colours
  // through the host.
  m_host = host;
  return CWnd::Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), parent, id);
}

// Returning -1 makes the creation of the window fail. The tab strip has to exist before the stored
// view is selected and before OnColorsChanged, which does nothing without it.
int CSectorDynamicWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (!m_tabs.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), this, kTabsId)) return -1;
  for (int v = 0; v < kViews; ++v) m_tabs.InsertTab(v, Loaded(kStrViews[v], kViewFallbacks[v]));
  // The stored number is clamped, since it later indexes views and tabs. Without settings m_view
  // keeps its initial value.
  if (CSectorModeData* md = m_host ? m_host->SectorSettings() : nullptr)
    m_view = std::clamp(md->GetDynamic(), 0, kViews - 1);
  m_tabs.SetCurSel(m_view);
  m_tabs.SetTabBitmap(2);
  // The strip's rotation button turns the views' rotation on and off; it starts off.
  m_tabs.SetTabRotate(0);
  OnColorsChanged();
  // The rotation timer runs all the time; OnTimer checks at each tick whether the strip's rotation
  // is on.
  SetTimer(kTimerRotate, kRotateEveryMs, nullptr);
  SetTimer(kTimerMembers, kMembersEveryMs, nullptr);
  return 0;
}

void CSectorDynamicWnd::OnDestroy() {
  KillTimer(kTimerRotate);
  KillTimer(kTimerMembers);
  CWnd::OnDestroy();
}

void CSectorDynamicWnd::OnTimer(UINT_PTR id) {
  if (id == kTimerRotate) {
    // After the last view the turn starts again: from tab 3, next is 4 and view 0 is chosen.
    const int next = m_tabs.GetCurSel() + 1;
    // The turn shows the next view as a click on the tab would, but it is no change of the
    // user's: the page stays unmodified.
    if (m_tabs.GetTabRotate() && m_tabs.GetTabCount() > 0) SelectView(next > kViews - 1 ? 0 : next);
    return;
  }
  if (id != kTimerMembers) return;
  // The member set may come later than the pane's members: ask until it is there.
  if (!m_memberIds.empty()) return;
  RemoveMembers();
  LoadMembers();
  // Repaints when the members have arrived; an unsuccessful try leaves the picture alone, and the
  // next tick asks again.
  if (!m_memberIds.empty()) Invalidate(FALSE);
}

// Can be called before the window or its strip exists and then does nothing; OnCreate calls it
// once the strip is there.
void CSectorDynamicWnd::OnColorsChanged() {
  if (m_host == nullptr || !m_tabs.GetSafeHwnd()) return;
  CColorScheme* scheme = m_host->SectorScheme();
  m_tabs.SetBKColor(scheme ? scheme->GetStyle() : 0, m_host->SectorColor(kColTabBack));
  if (CSectorModeData* md = m_host->SectorSettings())
    if (CFontRef* f = md->GetFont(0)) m_tabs.SetTabFont(f->GetFont(), FALSE);
  m_tabs.Invalidate(FALSE);
  Invalidate(FALSE);
}

void CSectorDynamicWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (cx <= 0 || cy <= 0) return;
  // The strip keeps its height at the bottom edge; PrintTo takes the same kTabsHeight off the
  // chart.
  m_tabs.MoveWindow(0, cy - kTabsHeight, cx, kTabsHeight);
  m_tabs.ShowWindow(SW_SHOW);
  Invalidate(FALSE);
}

// Drops the picture and the selection. With reload it also fetches the symbols and index keys
// again.
void CSectorDynamicWnd::Reset(bool reload) {
  m_set.Clear();
  m_bubbles.clear();
  m_trail.clear();
  m_selected.clear();
  m_hover.clear();
  if (reload) {
    // Needed before LoadGroupKeys, which returns at once while m_groups still has entries. The
    // members are removed first for a similar reason, as LoadMembers appends to the list.
    ReleaseGroupKeys();
    LoadGroupKeys();
    RemoveMembers();
    LoadMembers();
    LoadIndexKeys();
  }
  if (m_hWnd) Invalidate(FALSE);
}

// Views 0 and 1 show the sector's members, 2 and 3 the industry indices.
bool CSectorDynamicWnd::ShowsGroups() const { return m_view >= 2; }
// The odd views, 1 and 3, show the change against the average; 0 and 2 show the share itself.
bool CSectorDynamicWnd::ShowsShareChange() const { return m_view % 2 == 1; }

// One flag stands for all three pools. If the group pool does not start, it stays false and the
// next call initialises all three again.
void CSectorDynamicWnd::EnsurePools() {
  if (m_groupPoolReady) return;
  m_groupPoolReady = m_groupPool.Init("") != FALSE;
  m_memberPool.Init("");
  m_indexPool.Init("");
}

// Returns literals and never null, so callers can build a std::string from the result. Empty means
// that the first index stands for the whole market.
const char* CSectorDynamicWnd::SecondIndexSymbol(int exchange, const CString& marketCode) {
  // Taiwan's two markets make its volume together; Shanghai's volume takes Shenzhen's in.
  switch (exchange) {
    case QUOTE_EXCH_TSE: case QUOTE_EXCH_OTC: case QUOTE_EXCH_TAIFEX:
      return marketCode == "T" ? "OTC.TW" : marketCode == "O" ? "TSE.TW" : "";
    case QUOTE_EXCH_SH: return "399001.SZ";
    default: return "";
  }
}

void CSectorDynamicWnd::LoadIndexKeys() {
  if (m_host == nullptr) return;
  // Cleared before anything can return or the old symbol leaves the pool, so that m_second does
  // not go on pointing to a key of the previous market.
  m_second = nullptr;
  CStockKey* index = m_host->GetIndexStockKey(0);
  if (index == nullptr) return;
  EnsurePools();
  const std::string symbol = SecondIndexSymbol(index->GetExchID(), m_host->MarketCode());
  // A symbol is released when the market has changed; the same symbol stays in the pool.
  if (symbol != m_secondSymbol && !m_secondSymbol.empty()) m_indexPool.DelPoolStockKey(m_secondSymbol.c_str());
  m_secondSymbol = symbol;
  if (!symbol.empty()) {
    m_indexPool.AddPoolStockKey(symbol.c_str(), FALSE, TRUE, TRUE, FALSE);
    m_second = m_indexPool.GetPoolStockKey(symbol.c_str());
  }
  for (CStockKey* key : {m_second, index})
    if (key != nullptr) {
      key->UpdateQuote();
      key->UpdateTick(1, 0, 0);
    }
}

// A hidden pane gives up its second index and takes it again when shown. The symbol and m_second
// are cleared together, so LoadIndexKeys finds nothing left to release.
void CSectorDynamicWnd::OnPaneShow(BOOL shown) {
  if (shown) {
    LoadIndexKeys();
    return;
  }
  if (!m_secondSymbol.empty()) m_indexPool.DelPoolStockKey(m_secondSymbol.c_str());
  m_secondSymbol.clear();
  m_second = nullptr;
}

const char* CSectorDynamicWnd::GroupListKey(int exchange) {
  // The industry indices of the market in the quote service's group tree.
  switch (exchange) {
    case QUOTE_EXCH_TSE: case QUOTE_EXCH_OTC: return "6,IX";
    case QUOTE_EXCH_HK: return "G03010,G13010015";
    default: return "";
  }
}

// Loads on demand: GetMemberCount calls it in the group views, so it returns quickly once the list
// is filled. While the list is empty, each call tries again.
void CSectorDynamicWnd::LoadGroupKeys() {
  if (!m_groups.empty()) return;
  CStockKey* index = m_host ? m_host->GetIndexStockKey(0) : nullptr;
  if (index == nullptr) return;
  const std::string group = GroupListKey(index->GetExchID());
  if (group.empty()) return;
  EnsurePools();
  std::string csv;
  for (const std::string& symbol : m_host->GroupSymbols(group.c_str())) {
    // A symbol already pooled is reused. One the pool will not take is skipped, so m_groups holds
    // the symbols that had a key.
    CStockKey* key = m_groupPool.GetPoolStockKey(symbol.c_str());
    if (key == nullptr) key = m_groupPool.AddPoolStockKey(symbol.c_str());
    if (key == nullptr) continue;
    key->UpdateQuote();
    key->UpdateTick(1, 0, 0);
    m_groups.push_back(symbol);
    csv += (csv.empty() ? "" : ",") + symbol;
  }
  // All symbols are subscribed as one list, such as "A,B,C". A handle of 0 means there is none,
  // which prevents a second subscription.
  if (!csv.empty() && m_groupList == 0) m_groupList = m_groupPool.AddQuoteListWithData(csv.c_str(), 1, 0, 1);
}

// The subscription goes before the keys it names, and the handle returns to 0 so that
// LoadGroupKeys can subscribe again.
void CSectorDynamicWnd::ReleaseGroupKeys() {
  if (m_groupList != 0) m_groupPool.RemoveQuoteListWithData(m_groupList);
  m_groupList = 0;
  for (const std::string& symbol : m_groups) m_groupPool.DelPoolStockKey(symbol.c_str());
  m_groups.clear();
}

// Finds the active sector's key, reads the key of its member set and from that the symbols. It
// appends to m_memberIds, so RemoveMembers has to run first. Each early return leaves the list as
// it was; if that is empty, the timer asks again.
void CSectorDynamicWnd::LoadMembers() {
  CSectorModeData* md = m_host ? m_host->SectorSettings() : nullptr;
  if (md == nullptr) return;
  // The active sector: the pane member named by the settings (the last such row).
  const CString active = md->GetActiveSymbolID(0);
  CStockKey* sectorKey = nullptr;
  for (int i = 0, n = m_host->GetMemberCount(); i < n; ++i)
    if (CStockKey* key = m_host->GetMemberStockKey(i)) {
      CString id;
      key->GetID(id);
      if (!active.IsEmpty() && id == active) sectorKey = key;
    }
  // Without an active symbol in the settings, or with one that is not among the pane's members,
  // nothing is loaded.
  if (sectorKey == nullptr) return;
  sectorKey->UpdateDBData(kDBSectorMembers, "");
  const CStringArray* texts = sectorKey->GetDBItemStringArrayAt(kDBSectorMembers, 0, "");
  if (texts == nullptr || texts->GetSize() < 1) return;
  const CString setKey = texts->GetAt(0);
  HalpBaseAttr* records = nullptr;
  int count = 0;
  std::string joined;
  if (!setKey.IsEmpty() && HalpGetBaseAttrs(setKey.GetString(), &records, &count, 1) && records != nullptr)
    for (int i = 0; i < count; ++i)
      if (records[i].info.szSymbol[0]) joined += (joined.empty() ? "" : ",") + std::string(records[i].info.szSymbol);
  // The call hands over an array that is freed here, after the symbols have been copied into
  // joined. If it gave none, the pointer is null and delete[] does nothing.
  delete[] records;
  while (!joined.empty() && joined.back() == ',') joined.pop_back();
  if (joined.empty()) return;
  EnsurePools();
  // Splits at the commas: "A,B" gives A, then B from position 2 to the end, and start becomes 4,
  // past the size of 3. A comma at the end would add an empty symbol, which is why those are
  // stripped above.
  size_t start = 0;
  while (start <= joined.size()) {
    const size_t comma = std::min(joined.find(',', start), joined.size());
    m_memberIds.push_back(joined.substr(start, comma - start));
    start = comma + 1;
  }
  for (const std::string& id : m_memberIds) {
    m_memberPool.AddPoolStockKey(id.c_str(), FALSE, TRUE, TRUE, FALSE);
    if (CStockKey* key = m_memberPool.GetPoolStockKey(id.c_str())) {
      key->UpdateQuote();
      key->UpdateTick(1, 0, 0);
    }
  }
}

// The list is what names the keys to release, so it is emptied after the loop.
void CSectorDynamicWnd::RemoveMembers() {
  for (const std::string& id : m_memberIds) m_memberPool.DelPoolStockKey(id.c_str());
  m_memberIds.clear();
}

// Discards buffered data and requests it again for the set of the current view and for the index
// keys. The other view's set is not touched.
void CSectorDynamicWnd::RefreshKeys() {
  const auto again = [](CStockKey* key) {
    key->ClearBuffer(1);
    key->UpdateQuote();
    key->UpdateTick(1, 0, 0);
    key->UpdateData(1);
  };
  for (int i = 0;; ++i) {
    // GetMemberKey answers null past the end, which ends the loop; a member without a key ends it
    // as well.
    CStockKey* key = GetMemberKey(i);
    if (key == nullptr) break;
    again(key);
  }
  if (CStockKey* index = m_host ? m_host->GetIndexStockKey(0) : nullptr) again(index);
  if (m_second != nullptr) again(m_second);
}

// For a change of the active sector: the old members leave the pool before the new ones are
// loaded, and bubbles, trail and selection go with them. The industry indices stay.
void CSectorDynamicWnd::ReloadMembers() {
  RemoveMembers();
  LoadMembers();
  m_set.Clear();
  m_bubbles.clear();
  m_selected.clear();
  m_trail.clear();
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CSectorDynamicWnd::OnDataNotify(WPARAM kind, LPARAM data) {
  if (kind == 3) {
    // The quotes start over: the picture is dropped and the set's keys, then the index keys,
    // read their quotes again.
    m_set.Clear();
    m_bubbles.clear();
    m_trail.clear();
    for (int i = 0;; ++i) {
      CStockKey* key = GetMemberKey(i);
      // Stops at the first key that is missing or has no valid quote; the keys after it are not
      // asked here.
      if (key == nullptr || !key->IsQuoteValid()) break;
      key->UpdateQuote();
    }
    CStockKey* index = m_host ? m_host->GetIndexStockKey(0) : nullptr;
    if (index != nullptr && index->IsQuoteValid()) {
      index->UpdateQuote();
      if (m_second != nullptr && m_second->IsQuoteValid()) m_second->UpdateQuote();
    }
    if (m_hWnd) Invalidate(FALSE);
    return TRUE;
  }
  // Both pools digest it, whichever took it.
  const int members = m_memberPool.DoHalpSDataNotify(kind, data);
  // Each pool is called in a statement of its own. Joined with ||, the calls would stop at the
  // first pool that took the message, and the others would miss it.
  const int groups = m_groupPool.DoHalpSDataNotify(kind, data);
  const int indices = m_indexPool.DoHalpSDataNotify(kind, data);
  // New symbol tables: the second index is pooled again.
  if ((kind == 1 || kind == 2) && m_hWnd && IsWindowVisible()) LoadIndexKeys();
  const BOOL took = members != 0 || groups != 0 || indices != 0;
  // A hidden chart skips the repaint. The keys are up to date all the same, and the next paint
  // reads them.
  if (took && m_hWnd && IsWindowVisible()) Invalidate(FALSE);
  return took;
}

// Not a plain getter: in the group views it loads the industry indices if they are still missing.
int CSectorDynamicWnd::GetMemberCount() {
  if (!ShowsGroups()) return static_cast<int>(m_memberIds.size());
  LoadGroupKeys();
  return static_cast<int>(m_groups.size());
}

// Picks the list and the pool by the same test, since a symbol of one set need not be in the
// other's pool. An index outside the list gives null, which the loops over the keys use as their
// end.
CStockKey* CSectorDynamicWnd::GetMemberKey(int i) {
  const std::vector<std::string>& ids = ShowsGroups() ? m_groups : m_memberIds;
  if (i < 0 || i >= static_cast<int>(ids.size())) return nullptr;
  return (ShowsGroups() ? m_groupPool : m_memberPool).GetPoolStockKey(ids[static_cast<size_t>(i)].c_str());
}

// Reads all keys afresh and replaces the picture's data, so each paint shows the latest quotes. A
// member without a key still adds an entry, with no values filled in. The host must not be null;
// PrintTo has checked it.
void CSectorDynamicWnd::Compute() {
  std::vector<sector::BubbleSource> set;
  const int n = GetMemberCount();
  for (int i = 0; i < n; ++i) {
    sector::BubbleSource s;
    if (CStockKey* key = GetMemberKey(i)) {
      s.present = true;
      s.valid = key->IsQuoteValid() != FALSE;
      CString id, name;
      key->GetID(id);
      key->GetName(name);
      s.id = id.GetString();
      s.name = name.GetString();
      s.changeRatio = key->GetField(SF_CHANGEPCT);
      s.volume = key->GetField(SF_TOTALVOL);
      if (ShowsShareChange()) {
        CString average;
        s.hasAverage = key->GetFieldString(sector::kFieldAvgShare, average, 0) != kNoField;
        // Handed over as the text gives it, whereas BuildTrail multiplies the same field by 100 to
        // set it against percentages.
        s.average = s.hasAverage ? std::strtod(average.GetString(), nullptr) : 0;
      }
    }
    set.push_back(std::move(s));
  }
  bool valid = false;
  CStockKey* index = m_host->GetIndexStockKey(0);
  const double total = SectorMarketVolume(index, m_second, &valid);
  // A member's share changes count below the volume of the index read last.
  CStockKey* last = m_second != nullptr && m_second->IsQuoteValid() ? m_second : index;
  const long lastVolume = last != nullptr ? last->GetField(SF_TOTALVOL) : kNoField;
  m_set.Compute(set, valid, total, ShowsShareChange(), lastVolume == kNoField ? 0 : static_cast<double>(lastVolume));
}

// Needs the ranges from Compute, and sets m_plot, m_ox and m_oy for ValueToX and ValueToY. The
// margin is 10 on each side, with 20 more at the bottom for the labels.
void CSectorDynamicWnd::Layout(CDC* dc, const CRect& client) {
  m_plot = {client.left + 10, client.top + 10, client.right - 10, client.bottom - 10 - 20};
  CSectorModeData* md = m_host->SectorSettings();
  CFontRef* small = md ? md->GetSmallerFont(1) : nullptr;
  CFontSelector fs(dc, small ? small->GetFont() : nullptr);
  CRect r(0, 0, 0, 0);
  dc->DrawText("-00.00%-", &r, DT_CALCRECT | DT_SINGLELINE);
  m_ox = m_plot.left + r.Width();
  // The share change: 0 where the range puts it, kept a label's width inside the plot.
  if (ShowsShareChange()) {
    const double range = m_set.XMax() - m_set.XMin();
    // With a range of -2..8 and a plot from 10 to 510, 0 falls on 2 / 10 * 500 + 10 = 110. If that
    // is closer to an edge than a label is wide, it moves inwards by that width, so the labels
    // beside the axis have room.
    m_ox = static_cast<int>(std::fabs(m_set.XMin()) / (range > 0 ? range : 1) * (m_plot.right - m_plot.left) + m_plot.left);
    if (m_ox < m_plot.left + r.Width()) m_ox += r.Width();
    else if (m_ox + r.Width() > m_plot.right) m_ox -= r.Width();
  }
  const double span = m_set.YMax() - m_set.YMin();
  // With a range of -2..3 and a plot from 10 to 310, 0 lies at 3 / 5 * 300 + 10 = 190. An empty
  // range is divided by 1 instead of 0.
  m_oy = static_cast<int>(m_set.YMax() / (span > 0 ? span : 1) * (m_plot.bottom - m_plot.top) + m_plot.top);
}

// The two sides of the origin have their own scales. With m_ox = 110, a plot from 10 to 510 and a
// range of -2..8, 4 gives 110 + 0.5 * 390 = 305 and -1 gives 110 - 110 * 0.5 = 55. DrawGrid
// repeats these widths for its label steps, so both have to change together.
int CSectorDynamicWnd::ValueToX(double x) const {
  if (x >= 0) return static_cast<int>(m_ox + x / m_set.XMax() * (m_plot.right - m_plot.left - m_ox));
  const double lo = std::fabs(m_set.XMin());
  return lo > 0 ? static_cast<int>(m_ox - m_ox * (-x / lo)) : m_ox;
}

// One scale for both signs: with the numbers from Layout, 1 gives 190 - 1 / 5 * 300 = 130, and the
// maximum of 3 gives 10, the top of the plot.
int CSectorDynamicWnd::ValueToY(double y) const {
  const double span = m_set.YMax() - m_set.YMin();
  return static_cast<int>(m_oy - y / (span > 0 ? span : 1) * (m_plot.bottom - m_plot.top));
}

void CSectorDynamicWnd::OnPaint() {
  CPaintDC pdc(this);
  // While the pane's divider moves, the chart waits for its new size.
  if (m_host == nullptr || m_host->IsDraggingSplitter()) return;
  CRect whole;
  GetClientRect(&whole);
  if (whole.Height() <= kTabsHeight || whole.Width() <= 0) return;
  // The picture carries the tab strip's face too, so that the chart's repaints never leave
  // the strip blank; the strip itself takes the clicks.
  CDC mem;
  CBitmap bmp;
  // If the memory picture cannot be made, the chart is drawn straight to the window: it may
  // flicker but is not lost.
  if (mem.CreateCompatibleDC(&pdc) && bmp.CreateCompatibleBitmap(&pdc, whole.Width(), whole.Height())) {
    CBitmap* old = mem.SelectObject(&bmp);
    PrintTo(&mem);
    pdc.BitBlt(0, 0, whole.Width(), whole.Height(), &mem, 0, 0, SRCCOPY);
    // The first bitmap goes back before bmp is destroyed, as GDI does not delete a bitmap that is
    // still selected into a DC.
    mem.SelectObject(old);
  } else {
    PrintTo(&pdc);
  }
}

// Takes its size from the window, not from the DC, so a DC from elsewhere receives the picture at
// the window's size.
void CSectorDynamicWnd::PrintTo(CDC* dc) {
  if (dc == nullptr || m_host == nullptr) return;
  CRect client;
  GetClientRect(&client);
  client.bottom -= kTabsHeight;
  if (client.IsRectEmpty()) return;
  PaintChart(dc, client);
  const CPoint org = dc->GetViewportOrg();
  // PrintTabs draws from its own origin, so the origin moves down to the end of the chart,
  // relative to where the caller had it, and is put back afterwards.
  dc->SetViewportOrg(org.x, org.y + client.bottom);
  m_tabs.PrintTabs(dc);
  dc->SetViewportOrg(org.x, org.y);
}

// The order matters: Layout needs the range from Compute, the grid and bubbles need the origin
// from Layout, and the tip needs the rectangles from DrawBubbles. The labels collected by DrawGrid
// are written after the bubbles, so these do not hide them.
void CSectorDynamicWnd::PaintChart(CDC* dc, const CRect& client) {
  dc->FillSolidRect(&client, m_host->SectorColor(kColBack));
  Compute();
  Layout(dc, client);
  CBrush frame;
  frame.CreateSolidBrush(m_host->SectorColor(kColFrame));
  dc->FrameRect(&m_plot, &frame);
  // Past this point the plot's left edge is not beyond its right one, which std::clamp requires
  // for the label positions below.
  if (m_plot.right < m_ox || m_plot.right < m_plot.left) return;
  DrawGrid(dc);
  // Too small a plot shows its frame and grid only.
  if (m_plot.right - m_plot.left < 200 || m_plot.bottom - m_plot.top < 100) return;
  DrawBubbles(dc);
  CSectorModeData* md = m_host->SectorSettings();
  CFontRef* small = md ? md->GetSmallerFont(1) : nullptr;
  CFontSelector fs(dc, small ? small->GetFont() : nullptr);
  CPen pen(PS_SOLID, 1, m_host->SectorColor(kColLabel));
  CPenSelector ps(dc, &pen);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(m_host->SectorColor(kColLabel));
  const CRect plot(m_plot);
  for (const Label& l : m_yLabels) {
    if (!plot.PtInRect(CPoint(l.x, l.y))) continue;
    CRect r(0, 0, 0, 0);
    dc->DrawText(l.text, &r, DT_CALCRECT | DT_SINGLELINE);
    dc->MoveTo(l.x - 5, l.y);
    dc->LineTo(l.x + 5, l.y);
    // The text goes left of the axis, but a wide one is held at the plot's edge instead of running
    // out of it.
    const int x = std::clamp(static_cast<int>(l.x - r.Width() - 10), static_cast<int>(plot.left), static_cast<int>(plot.right));
    dc->TextOut(x, l.y - r.Height() / 2, l.text);
  }
  for (const Label& l : m_xLabels) {
    if (!plot.PtInRect(CPoint(l.x, l.y))) continue;
    CRect r(0, 0, 0, 0);
    dc->DrawText(l.text, &r, DT_CALCRECT | DT_SINGLELINE);
    dc->MoveTo(l.x, l.y - 5);
    dc->LineTo(l.x, l.y);
    const int x = std::clamp(static_cast<int>(l.x - r.Width() / 2), static_cast<int>(plot.left), static_cast<int>(plot.right));
    dc->TextOut(x, l.y + r.Height() / 2, l.text);
  }
  // Rebuilt for each paint, as new minutes and a changed range both move the path's points.
  BuildTrail();
  DrawTrail(dc);
  DrawTip(dc, client);
}

// Chooses the label steps, draws the dotted horizontal lines and collects the labels; PaintChart
// writes them later.
void CSectorDynamicWnd::DrawGrid(CDC* dc) {
  CSectorModeData* md = m_host->SectorSettings();
  CFontRef* small = md ? md->GetSmallerFont(1) : nullptr;
  CFontSelector fs(dc, small ? small->GetFont() : nullptr);
  const CSize label = dc->GetTextExtent(CString("--00.00%"));
  const double width = m_plot.right - m_ox - m_plot.left;
  // Steps are whole numbers of at least 1. A step of 0 would keep the loops below from ending.
  const auto round = [](double v) { return v < 1 ? 1.0 : std::round(v); };
  // Leaves about two label widths per step: labels 50 wide, a maximum of 8 and 390 pixels give 100
  // * 8 / 390 = 2.05, so a step of 2.
  const double xStep = round(width > 0 ? 2.0 * label.cx * m_set.XMax() / width : 1);
  const double yStep = round(2.0 * label.cy * (m_set.YMax() - m_set.YMin()) / std::max<long>(m_plot.bottom - m_plot.top, 1));
  m_xLabels.clear();
  m_yLabels.clear();
  const COLORREF dots = m_host->SectorColor(kColGrid), back = m_host->SectorColor(kColTabBack);
  for (double v = std::round(m_set.YMin()); v < m_set.YMax(); v += yStep) {
    const int y = ValueToY(v);
    CString t;
    t.Format("%.2f%%", v);
    m_yLabels.push_back({m_ox, y, t});
    if (y > m_plot.top && y < m_plot.bottom) DrawDottedLine(dc, m_plot.left, y, m_plot.right, y, 0xAA, dots, back);
  }
  for (double v = 0; v <= m_set.XMax(); v += xStep) {
    CString t;
    t.Format("%d%%", static_cast<int>(v));
    m_xLabels.push_back({ValueToX(v), m_oy, t});
  }
  if (m_set.XMin() < 0 && m_ox > 0) {
    const double negStep = round(2.0 * label.cx * std::fabs(m_set.XMin()) / m_ox);
    // Runs outwards from 0 and starts one step away from it, because the loop above has already
    // labelled 0.
    for (double v = -negStep; v >= std::round(m_set.XMin()); v -= negStep) {
      CString t;
      t.Format("%d%%", static_cast<int>(v));
      m_xLabels.push_back({ValueToX(v), m_oy, t});
    }
  }
}

// The one way to change the view, for the tabs, the keys and the rotation alike. It stores the
// view in the settings but does not mark the page as modified; the handlers of user actions do
// that themselves. The selection ends, as its symbol may not belong to the new set.
void CSectorDynamicWnd::SelectView(int view) {
  view = std::clamp(view, 0, kViews - 1);
  m_view = view;
  if (m_tabs.GetSafeHwnd() && m_tabs.GetCurSel() != view) m_tabs.SetCurSel(view);
  if (CSectorModeData* md = m_host ? m_host->SectorSettings() : nullptr) md->SetDynamic(view);
  m_selected.clear();
  m_trail.clear();
  m_set.Clear();
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CSectorDynamicWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  // The control's id is checked as well as the code, so that another child's notification goes to
  // the base class.
  if (nm != nullptr && nm->idFrom == kTabsId && nm->code == TCN_SELCHANGE) {
    SelectView(m_tabs.GetCurSel());
    if (m_host) m_host->MarkSectorModified(1);
    if (result) *result = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, result);
}

CString CSectorDynamicWnd::TipText(const sector::BubbleItem& it) const {
  CString t;
  // The strings made by Loaded are temporaries that live until the end of this statement, so their
  // GetString pointers hold during Format.
  t.Format("%s\r\n%s:%5.2f%% \r\n%s:%5.2f%% \r\n%s: %d", it.name.c_str(),
           ShowsShareChange() ? Loaded(kStrShareChangeLabel, "Share change").GetString() : Loaded(kStrShareLabel, "Volume share").GetString(), it.x,
           Loaded(kStrChangeLabel, "Change").GetString(), it.y, Loaded(kStrVolumeLabel, "Volume").GetString(), it.volume);
  return t;
}

// Gives an empty text when the id is empty or no longer in the set; OnMouseMove passes that on,
// which clears the status line.
CString CSectorDynamicWnd::StatusText(const std::string& id) const {
  CString t;
  if (id.empty()) return t;
  for (const sector::BubbleItem& it : m_set.Items())
    if (it.id == id) {
      const CString x = ShowsShareChange() ? Loaded(kStrShareChangeLabel, "Share change") : Loaded(kStrShareLabel, "Volume share");
      t.Format("%s %s %s:%.2f%%  %s:%.2f%%", it.name.c_str(), it.id.c_str(), x.GetString(), it.x,
               Loaded(kStrChangeLabel, "Change").GetString(), it.y);
      break;
    }
  return t;
}

// Draws the items in the order of m_set and records each drawn one, with its index into the items,
// in m_bubbles. BubbleAt and DrawTip depend on that order and that index.
void CSectorDynamicWnd::DrawBubbles(CDC* dc) {
  m_bubbles.clear();
  const int pw = m_plot.right - m_plot.left, ph = m_plot.bottom - m_plot.top;
  CPen black(PS_SOLID, 1, RGB(0, 0, 0));
  CPenSelector ps(dc, &black);
  const auto& items = m_set.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    const sector::BubbleItem& it = items[i];
    // A share of 0 has no place in the volume views; a share equal to its average does in the
    // change views.
    if (it.id.empty() || it.name.empty() || it.x == kNoValue || it.y == kNoValue || it.volume == 0 ||
        (!ShowsShareChange() && it.x == 0))
      continue;
    const int x = ValueToX(it.x), y = ValueToY(it.y);
    int r = sector::BubbleRadius(pw, ph, it.volume, m_set.Total());
    // The few members of a sector are drawn larger than the many groups of the market, and
    // then kept inside the plot.
    if (!ShowsGroups())
      r = std::min({2 * r, static_cast<int>(m_plot.bottom) - y, y - static_cast<int>(m_plot.top),
                    static_cast<int>(m_plot.right) - x, x - static_cast<int>(m_plot.left)});
    // An item exactly on the origin is not drawn. The radius can fall to 0 or below when a
    // member's centre lies on or outside the plot's edge, as it is limited by the distance to that
    // edge: 8 pixels above the bottom, a doubled radius of 30 becomes 8.
    if ((x == m_ox && y == m_oy) || r <= 0) continue;
    CBrush fill;
    // Uses the item's index and not the number drawn, so an item skipped above does not shift the
    // colours of the rest.
    fill.CreateSolidBrush(kPalette[i % 30]);
    CBrush* old = dc->SelectObject(&fill);
    dc->Ellipse(x - r, y - r, x + r, y + r);
    // The brush is deselected before it is destroyed at the end of the turn, for GDI does not
    // delete a selected one.
    dc->SelectObject(old);
    m_bubbles.push_back({it.id, RECT{x - r, y - r, x + r, y + r}, i});
  }
  CPen axis(PS_SOLID, 1, m_host->SectorColor(kColGrid));
  CPenSelector as(dc, &axis);
  dc->MoveTo(m_plot.left, m_oy);
  dc->LineTo(m_plot.right, m_oy);
  dc->MoveTo(m_ox, m_plot.top);
  dc->LineTo(m_ox, m_plot.bottom);
}

// An empty rectangle means that the symbol was not drawn in the last paint.
RECT CSectorDynamicWnd::BubbleRect(const std::string& id) const {
  for (const Bubble& b : m_bubbles)
    if (b.id == id) return b.rect;
  return RECT{0, 0, 0, 0};
}

std::string CSectorDynamicWnd::BubbleAt(CPoint p) const {
  // The smallest bubble on top wins: the larger ones were drawn first.
  for (auto it = m_bubbles.rbegin(); it != m_bubbles.rend(); ++it) {
    // Tests the ellipse and not its rectangle. For a rectangle from 100 to 120 both ways, the
    // point (106, 102) gives 0.16 + 0.64 = 0.8 and hits, while the corner point (101, 101) gives
    // 1.62 and misses.
    const double rx = (it->rect.right - it->rect.left) / 2.0, ry = (it->rect.bottom - it->rect.top) / 2.0;
    if (rx <= 0 || ry <= 0) continue;
    const double dx = (p.x - (it->rect.left + rx)) / rx, dy = (p.y - (it->rect.top + ry)) / ry;
    if (dx * dx + dy * dy <= 1.0) return it->id;
  }
  return std::string();
}

// Turns the selected symbol's minutes into points of the plot. It needs the origin from Layout and
// the range from Compute, so it runs after both. Without a selection, a valid index quote or a
// valid quote of the member, the trail stays empty.
void CSectorDynamicWnd::BuildTrail() {
  m_trail.clear();
  if (m_selected.empty()) return;
  CStockKey* index = m_host->GetIndexStockKey(0);
  if (index == nullptr || !index->IsQuoteValid()) return;
  CStockKey* member = nullptr;
  for (int i = 0; i < GetMemberCount() && member == nullptr; ++i)
    if (CStockKey* k = GetMemberKey(i)) {
      CString id;
      k->GetID(id);
      if (m_selected == id.GetString()) member = k;
    }
  if (member == nullptr || !member->IsQuoteValid()) return;
  CStockKey* second = m_second;
  // An index without a quote is left out here as SectorMarketVolume leaves it out, so the minutes
  // and the last point share one basis.
  if (second != nullptr && !second->IsQuoteValid()) second = nullptr;
  const std::vector<sector::MinuteBar> a = MinuteBars(index), m = MinuteBars(member);
  const std::vector<sector::MinuteBar> b = MinuteBars(second);
  long reference = member->GetField(SF_REFERENCE);
  if (reference == kNoField) reference = 0;
  std::vector<int> dirty;
  std::vector<sector::TrailPoint> points = sector::BuildTrail(a, second ? &b : nullptr, m, reference, &dirty);
  // The times are seconds of the day: 34200 is written as 09:30.
  for (int t : dirty) ChartLog()(64).Write("%02d:%02d: Dirty Data -- ChangeRatio \n", t / 3600, t / 60 % 60);
  // The latest quote ends the path.
  bool valid = false;
  const double total = SectorMarketVolume(index, m_second, &valid);
  // The change field counts hundredths of a percent: 125 becomes 1.25. A volume of 5 in a total of
  // 200 gives a share of 2.5.
  const long vol = member->GetField(SF_TOTALVOL), chg = member->GetField(SF_CHANGEPCT);
  if (total > 0 && vol != kNoField && vol > 0 && chg != kNoField)
    points.push_back({static_cast<int>(member->GetField(SF_TIME)), static_cast<double>(vol) * 100.0 / total, chg * 0.01});
  // Against the ten-day average in the share-change view (0 without one).
  double average = 0;
  bool hasAverage = false;
  if (ShowsShareChange()) {
    CString text;
    hasAverage = member->GetFieldString(sector::kFieldAvgShare, text, 0) != kNoField;
    average = hasAverage ? std::strtod(text.GetString(), nullptr) * 100 : 0;
  }
  const CRect plot(m_plot);
  for (const sector::TrailPoint& p : points) {
    const double x = ShowsShareChange() ? (hasAverage ? p.share - average : 0) : p.share;
    // Points outside the plot are dropped, and the line then joins the neighbours on either side
    // of them.
    const CPoint px(ValueToX(x), ValueToY(p.change));
    if (plot.PtInRect(px)) m_trail.push_back(px);
  }
}

void CSectorDynamicWnd::DrawTrail(CDC* dc) {
  if (m_trail.empty()) return;
  const COLORREF red = RGB(255, 0, 0);
  CPen pen(PS_SOLID, 1, red);
  CPenSelector ps(dc, &pen);
  // The start: a ring left of the first point.
  const POINT& p0 = m_trail.front();
  // Four filled strips, 2 pixels thick, make a square outline of 8 by 8 that ends at the first
  // point and is centred on its height.
  dc->FillSolidRect(p0.x - 8, p0.y - 4, 8, 2, red);
  dc->FillSolidRect(p0.x - 8, p0.y + 2, 8, 2, red);
  dc->FillSolidRect(p0.x - 8, p0.y - 2, 2, 4, red);
  dc->FillSolidRect(p0.x - 2, p0.y - 2, 2, 4, red);
  dc->MoveTo(p0);
  for (size_t i = 1; i < m_trail.size(); ++i) dc->LineTo(m_trail[i]);
}

void CSectorDynamicWnd::DrawTip(CDC* dc, const CRect& client) {
  if (m_hover.empty()) return;
  const auto b = std::find_if(m_bubbles.begin(), m_bubbles.end(), [&](const Bubble& x) { return x.id == m_hover; });
  // The hovered symbol may have left the picture since the mouse moved. Where it is found, its
  // item index is valid, because m_bubbles was built from m_set in this same paint.
  if (b == m_bubbles.end()) return;
  const CString text = TipText(m_set.Items()[b->item]);
  CSectorModeData* md = m_host->SectorSettings();
  CFontRef* small = md ? md->GetSmallerFont(0) : nullptr;
  CFontSelector fs(dc, small ? small->GetFont() : nullptr);
  CRect r(0, 0, 0, 0);
  dc->DrawText(text, &r, DT_CALCRECT | DT_NOPREFIX);
  r.InflateRect(0, 0, 8, 6);
  // The tip stands right of the bubble, changes to its left when it would pass the chart's right
  // edge, and is pushed up when it would pass the bottom.
  r.OffsetRect(b->rect.right + 2, b->rect.top);
  if (r.right > client.right) r.OffsetRect(b->rect.left - 2 - r.right, 0);
  if (r.bottom > client.bottom) r.OffsetRect(0, client.bottom - r.bottom);
  dc->FillSolidRect(&r, RGB(255, 255, 225));
  dc->Draw3dRect(&r, RGB(0, 0, 0), RGB(0, 0, 0));
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0, 0, 0));
  CRect t = r;
  t.DeflateRect(4, 3);
  dc->DrawText(text, &t, DT_NOPREFIX);
}

// An empty symbol ends the selection. The trail is dropped here and built again by the next paint.
void CSectorDynamicWnd::Select(const std::string& symbol) {
  m_selected = symbol;
  m_trail.clear();
  if (m_hWnd) Invalidate(FALSE);
}

void CSectorDynamicWnd::OnMouseMove(UINT flags, CPoint point) {
  // The request covers a single leave, so it is made again after OnMouseLeave has cleared the
  // flag.
  if (!m_tracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    m_tracking = ::TrackMouseEvent(&track) != FALSE;
  }
  const std::string at = BubbleAt(point);
  if (at != m_hover) {
    m_hover = at;
    Invalidate(FALSE);
  }
  // The frame's status line names the bubble under the mouse with its values.
  if (CFrameWnd* frame = GetPaintHost() ? GetPaintHost()->FindOwnerFrame(this) : nullptr)
    frame->SetMessageText(StatusText(at));
  CWnd::OnMouseMove(flags, point);
}

void CSectorDynamicWnd::OnLButtonDown(UINT flags, CPoint point) {
  // A second click on the selected bubble, like a click beside every bubble, ends the selection.
  std::string at = BubbleAt(point);
  ChartLog()(64).Write("hit on: %s \n", at.c_str());
  // The index windows show the symbol clicked.
  if (m_host != nullptr && !at.empty()) m_host->ShowInIdxInfo(CString(at.c_str()));
  // Comes after the symbol has been passed to the host, as clearing it sooner would keep a second
  // click from showing it in the index windows.
  if (at == m_selected) at.clear();
  Select(at);
  // The chart clicked takes the keys that turn its views.
  SetFocus();
  CWnd::OnLButtonDown(flags, point);
}

void CSectorDynamicWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key != VK_BACK && key != VK_SPACE) {
    CWnd::OnKeyDown(key, repeat, flags);
    return;
  }
  // Space goes one view on, Backspace one back. Adding kViews - 1 instead of subtracting 1 keeps
  // the number from going negative: from view 0, (0 + 3) % 4 gives 3.
  SelectView((m_view + (key == VK_BACK ? kViews - 1 : 1)) % kViews);
  // A key press is the user's own change, so the page is marked here, unlike for a turn of the
  // rotation timer.
  if (m_host) m_host->MarkSectorModified(1);
}

void CSectorDynamicWnd::OnMouseLeave() {
  // The mouse left: no name is underlined and no tip is shown.
  m_tracking = false;
  // The tip is part of the picture, so clearing the symbol needs a repaint to remove it.
  m_hover.clear();
  Invalidate(FALSE);
}
