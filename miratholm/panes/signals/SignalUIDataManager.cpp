#include "miratholm/panes/signals/SignalPane.h"

#include "clientlibs/GoxLog/GoxLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "clientlibs/HalpProxy/CHalpCore.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxStock/CStaticKey.h"
#include "clientlibs/goxStock/CStockAttr.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/common/controls/CGridWnd.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/StringUtil.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/CPaneFrame.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/settings/sheets/AlertCatalogue.h"
#include "miratholm/layout/settings/signal/CSignalModeData.h"
#include "miratholm/layout/settings/sheets/signal/CSignalModePropertySheet.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CScrollBar.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

#include "miratholm/panes/signals/SignalPaneShared.h"

using signal_pane::IdsOf;
using signal_pane::kAlertDefKind;
using signal_pane::kAlertMarkets;

namespace {

// The market of an alert id by its suffix (".TW" 1, ".HK" 7, ".SH" 8, ".SZ" 9, looked for in
// that order anywhere in the id); 0 for none. The markets' names of the tabs.
constexpr UINT kStrTaiwan = 47337, kStrHongKong = 47338, kStrChina = 47339;

int MarketOfAlert(const CString& id) {
  const std::pair<const char*, int> suffixes[] = {{".TW", 1}, {".HK", 7}, {".SH", 8}, {".SZ", 9}};
  for (const auto& s : suffixes)
    if (id.Find(s.first) >= 0) return s.second;
  return 0;
}

// The alert catalogue's definition of an id: its display class (0 up, 1 down, other neither)
// and its name; FALSE when no market's definitions hold it.
BOOL FindAlertDef(const CString& id, int* pClass, CString* pName) {
  IAlertCatalogue* catalogue = GetAlertCatalogue();
  if (catalogue == nullptr) return FALSE;
  for (int market : kAlertMarkets) {
    CAlertDefRecord* records = nullptr;
    int count = 0;
    if (!catalogue->GetBaseAttrs(market, kAlertDefKind, &records, &count, 1) || records == nullptr) continue;
    BOOL found = FALSE;
    for (int i = 0; i < count && !found; ++i) {
      const CAlertDefRecord& r = records[i];
      if (id != CString(std::string(r.szID, strnlen(r.szID, sizeof r.szID)).c_str())) continue;
      if (pClass != nullptr) *pClass = r.nDisplayClass;
      if (pName != nullptr) *pName = CString(std::string(r.szName, strnlen(r.szName, sizeof r.szName)).c_str());
      found = TRUE;
    }
    delete[] records;
    if (found) return TRUE;
  }
  return FALSE;
}

// The symbol's quote as the quote library holds it now; FALSE for a symbol it does not know.
BOOL QuoteOf(const CString& symbol, QuoteSnapshot* pQuote) {
  if (symbol.IsEmpty() || symbol.GetLength() > HALP_QUOTE_SYMBOL_SIZE) return FALSE;
  // A request of one entry: the symbol (blank padded), the header, the room for the snapshot.
  const int room = static_cast<int>(sizeof(QuoteSnapshot));
  std::vector<BYTE> buf(HALP_QUOTE_SYMBOL_SIZE + sizeof(HalpQuoteAttr) + sizeof(QuoteSnapshot), 0);
  std::memset(buf.data(), ' ', HALP_QUOTE_SYMBOL_SIZE);
  std::memcpy(buf.data(), symbol.GetString(), static_cast<size_t>(symbol.GetLength()));
  HalpQuoteAttr head{};
  head.nDataLength = room;
  std::memcpy(buf.data() + HALP_QUOTE_SYMBOL_SIZE, &head, sizeof head);
  if (!HalpGetQuote(buf.data(), static_cast<int>(buf.size()), 1, "")) return FALSE;
  std::memcpy(pQuote, buf.data() + HALP_QUOTE_SYMBOL_SIZE + sizeof(HalpQuoteAttr), sizeof *pQuote);
  return TRUE;
}

int ValueOrZero(int32_t v) { return v == QUOTE_NOVALUE ? 0 : v; }

// A price of the alert service in the symbol's quote-field integers; 0 for none.
int ScaledPrice(double v, int decimals) {
  if (v == kNoAlertNumber || !std::isfinite(v) || decimals < 0 || decimals > 8) return 0;
  const double scaled = std::round(v * std::pow(10.0, decimals));
  return scaled > 0 && scaled < 2147483647.0 ? static_cast<int>(scaled) : 0;
}

// The prices the record lacks from the symbol's quote now, and the price's text.
void FillFromQuote(CSignalRecord* r) {
  QuoteSnapshot quote;
  if (QuoteOf(r->symbol, &quote)) {
    if (r->priceValue == 0) r->priceValue = ValueOrZero(quote.last);
    if (r->reference == 0) r->reference = ValueOrZero(quote.reference);
    if (r->limitUp == 0) r->limitUp = ValueOrZero(quote.upperLimit);
    if (r->limitDown == 0) r->limitDown = ValueOrZero(quote.lowerLimit);
    if (r->totalVolume.IsEmpty() && quote.totalVolume > 0) r->totalVolume.Format("%lld", static_cast<long long>(quote.totalVolume));
  }
  if (r->priceValue != 0) {
    const HalpSymbolPtr sym = CHalpCore::Get().Find(static_cast<LPCSTR>(r->symbol));
    CStockAttr::FormatScaled(r->price, r->priceValue, sym ? sym->decimalPt : 0, false);
  }
}

}  // namespace

// ---- The data manager ----------------------------------------------------------------------------

CSignalUIDataManager::CSignalUIDataManager(CSignalCallBackDataAdapter* adapter) : m_pAdapter(adapter) {}

CSignalUIDataManager::~CSignalUIDataManager() { OnDestroy(); }

void CSignalUIDataManager::SetEventAdapter(std::shared_ptr<CSigalUIEventAdapter> adapter) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_events = std::move(adapter);
}

BOOL CSignalUIDataManager::HasNewData() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_bNewData;
}

void CSignalUIDataManager::ClearNewData() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bNewData = FALSE;
}

void CSignalUIDataManager::NoteNewDataLocked() {
  const BOOL first = !m_bNewData;
  m_bNewData = TRUE;
  if (first && m_events) m_events->OnNewSignals();
}

BOOL SignalFilter::Passes(const CString& symbol) const {
  if (byWatchList) {
    CString upper = symbol;
    upper.MakeUpper();
    if (watch.count(upper) == 0) return FALSE;
  }
  if (!byExchange) return TRUE;
  // The symbol's market and board come from the symbol table: an id's letters do not tell its
  // market ("0005.hk" is Hong Kong's).
  const CSymbolTableMgr table;
  int market = 0, type = 0;
  CString board;
  if (!table.LookUpSymbolGetInt(STF_MARKET, symbol, "", &market) || !table.LookUpSymbolGetString(STF_EXCHTEXT, symbol, "", board))
    return FALSE;
  for (unsigned m : markets) {
    if (m != static_cast<unsigned>(market)) continue;
    switch (market) {
      case 1: return (tse && board == "T") || (otc && board == "O");
      case 7:
        // Hong Kong's stocks, or its futures and options.
        return table.LookUpSymbolGetInt(STF_SYMBOLTYPE, symbol, "", &type) &&
               ((hkStock && type == QUOTE_TYPE_HKSTOCK) ||
                (hkFutOpt && (type == QUOTE_TYPE_FUTURES || type == QUOTE_TYPE_OPTIONS)));
      case 8: return shanghai;
      default: return shenzhen;
    }
  }
  return FALSE;
}

int SignalFilter::ClassOf(const CString& symbol, int market) {
  if (market == 0) {
    // A record that carries no market is placed by its symbol's suffix.
    const CString suffix = symbol.Find('.') >= 0 ? symbol.Mid(symbol.ReverseFind('.') + 1) : CString();
    market = suffix == "HK" ? 7 : suffix == "SH" || suffix == "SZ" ? 8 : 1;
  }
  if (market == 1) return 5;
  if (market == 7) return 4;
  if (market != 8) return -1;
  // A mainland signal's class comes from the symbol table: its market (Shanghai or Shenzhen)
  // and its share class, the board text.
  const CSymbolTableMgr table;
  int at = 0;
  CString share;
  if (!table.LookUpSymbolGetInt(STF_MARKET, symbol, "", &at) || (at != 8 && at != 9) ||
      !table.LookUpSymbolGetString(STF_EXCHTEXT, symbol, "", share) || (share != "A" && share != "B"))
    return -1;
  return (at == 8 ? 0 : 2) + (share == "B" ? 1 : 0);
}

int SignalFilter::BuiltInGroup(const CString& alertID) {
  int group = -1;
  return CBuiltInAlertGroups().Lookup(alertID, group) ? group : -1;
}

double SignalFilter::Threshold(int group, int market) const {
  for (const CAlertCondition& c : conditions) {
    if (c.Enabled != 1 || c.Market != market || c.Kind != group) continue;
    if (c.Params.empty()) return 0.0;
    return group == 0 ? c.Params.front() * (market == 7 ? 10000.0 : 1.0) : c.Params.front() * 0.01;
  }
  return 0.0;
}

BOOL SignalFilter::PassesCondition(const CSignalItem& item, CBuiltInAlertGroups& groups) const {
  int group = -1;
  if (!groups.Lookup(item.alertID, group)) return TRUE;
  return groups.PassCondition(group, Threshold(group, item.market), item);
}

BOOL SignalFilter::PassesCondition(const CSignalItem& item) const {
  CBuiltInAlertGroups groups;
  return PassesCondition(item, groups);
}

bool SignalFilter::HasFloors() const {
  for (int c = 0; c < kClasses; ++c)
    if (price[c].on || avgVolume[c].on) return true;
  return false;
}

BOOL SignalFilter::PassesFloors(const CString& symbol, int priceValue,
                                const std::function<double(const CString&)>& averageVolume, int market) const {
  if (!HasFloors()) return TRUE;
  const int c = ClassOf(symbol, market);
  if (c < 0) return TRUE;
  // A Taiwan price has one decimal fewer than the other markets' prices: the floor stands for
  // the Taiwan price as it is and for ten times the others'.
  if (price[c].on && static_cast<long long>(priceValue) < static_cast<long long>(price[c].value) * (c == 5 ? 1 : 10))
    return FALSE;
  if (avgVolume[c].on) {
    const double v = averageVolume ? averageVolume(symbol) : 0.0;
    if (!(v > 0) || v < avgVolume[c].value) return FALSE;
  }
  return TRUE;
}

BOOL SignalWatchListSymbols(CListID* id, std::set<CString>* out) {
  CStockList* list = nullptr;
  if (out == nullptr || CStockMgr::Get() == nullptr || !CStockMgr::Get()->CreateStockListFor(id, &list, TRUE) || list == nullptr)
    return FALSE;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString s;
    list->GetSymbolID(i, s, FALSE);
    out->insert(s);
  }
  list->Release();
  return TRUE;
}

double SignalAverageVolume(const CString& symbol) {
  CHalpCore& core = CHalpCore::Get();
  const HalpSourceUse src;  // the pane's worker may ask too: the source stays while it reads
  const HalpSymbolPtr sym = core.Find(static_cast<LPCSTR>(symbol));
  if (!src || !sym || sym->index < 0) return 0;
  int32_t today = 0, seconds = 0;
  src->GetClock(&today, &seconds);
  std::vector<QuoteBar> bars;
  if (!src->GetHistory(sym->index, QUOTE_FREQ_DAY, 0, 6, bars)) return 0;
  double sum = 0;
  int n = 0;
  for (auto it = bars.rbegin(); it != bars.rend() && n < 5; ++it) {
    if (it->date >= today && today > 0) continue;  // today's bar is not a whole day yet
    sum += it->volume;
    ++n;
  }
  return n > 0 ? sum / n : 0;
}

void CSignalUIDataManager::SetAverageVolumeReader(std::function<double(const CString&)> reader) {
  std::lock_guard<std::mutex> lock(m_averageMutex);
  m_averageVolume = std::move(reader);
  m_averageVolumes.clear();
}

double CSignalUIDataManager::AverageVolume(const CString& symbol) {
  std::function<double(const CString&)> reader;
  {
    std::lock_guard<std::mutex> lock(m_averageMutex);
    auto it = m_averageVolumes.find(symbol);
    if (it != m_averageVolumes.end()) return it->second;
    reader = m_averageVolume;
  }
  // Read without the lock: the worker and the pane's thread may both ask.
  const double v = reader ? reader(symbol) : SignalAverageVolume(symbol);
  std::lock_guard<std::mutex> lock(m_averageMutex);
  m_averageVolumes.emplace(symbol, v);
  return v;
}

BOOL CSignalUIDataManager::PassesFloors(const CSignalRecord& record) {
  return m_filter.PassesFloors(record.symbol, record.priceValue,
                               [this](const CString& symbol) { return AverageVolume(symbol); });
}

BOOL CSignalUIDataManager::SetModeData(CSignalModeData* settings) {
  SignalFilter filter;
  {
    std::lock_guard<std::mutex> lock(m_averageMutex);
    m_averageVolumes.clear();
  }
  if (settings != nullptr) {
    for (int c = 0; c < SignalFilter::kClasses; ++c) {
      filter.price[c] = {settings->GetFilterByPrice(c) > 0, settings->GetPrice(c)};
      filter.avgVolume[c] = {settings->GetFilterByAvgVol(c) > 0, settings->GetAvgVol(c)};
    }
    filter.byExchange = settings->m_nFilterByExch != 0;
    filter.tse = settings->m_nTSE != 0;
    filter.otc = settings->m_nOTC != 0;
    filter.hkStock = settings->m_nHKStock != 0;
    filter.hkFutOpt = settings->m_nHKFutOpt != 0;
    filter.shanghai = settings->m_nShanghai != 0;
    filter.shenzhen = settings->m_nShenzhen != 0;
    for (INT_PTR i = 0; i < settings->GetExchIDs().GetSize(); ++i) filter.markets.push_back(settings->GetExchIDs()[i]);
    filter.byWatchList = settings->m_nSymbolList != 0;
    filter.conditions = settings->GetConditions();
    // The watch list as the stock manager resolves it now; while it cannot give the list, the
    // symbols resolved before stay.
    std::set<CString> symbols;
    const BOOL resolved = filter.byWatchList &&
                          (m_watchReader ? m_watchReader(settings->GetListID(TRUE), &symbols)
                                         : SignalWatchListSymbols(settings->GetListID(TRUE), &symbols));
    if (resolved) {
      for (CString s : symbols) {
        s.MakeUpper();
        if (!s.IsEmpty()) filter.watch.insert(s);
      }
    } else {
      std::lock_guard<std::mutex> lock(m_mutex);
      filter.watch = m_filter.watch;
    }
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_filter = std::move(filter);
  }
  std::vector<CString> ids = IdsOf(settings);
  // Each alert's definition gives its direction; the enabled condition of its market the values
  // of its message's placeholders.
  m_names.clear();
  {
    std::lock_guard<std::mutex> lock(m_tabMutex);
    m_tabNames.clear();
  }
  for (const CString& id : ids) {
    int direction = -1;
    // The alert's name: the quote data's (as the quote pane's message column reads it), else
    // the alert catalogue's, else the id itself.
    CString name, defName;
    FindAlertDef(id, &direction, &defName);
    if (CStaticKey().GetFieldString(id, SF_NAME, name) == QUOTE_NOVALUE || name == "--") name.Empty();
    if (name.IsEmpty()) name = defName;
    m_names[id] = name.IsEmpty() ? id : name;
    // A built-in group's placeholders take the values of the enabled condition that added the
    // group at its position of the alert ids (a market's two groups each have their own); any
    // other alert those of its market's first enabled condition.
    const int market = MarketOfAlert(id) == 9 ? 8 : MarketOfAlert(id);
    std::vector<CString> params;
    INT_PTR position = -1;
    if (settings != nullptr && SignalFilter::BuiltInGroup(id) >= 0)
      for (INT_PTR i = 0; i < settings->GetAlertIDs().GetSize() && position < 0; ++i)
        if (settings->GetAlertIDs()[i] == id) position = i;
    if (settings != nullptr)
      for (const CAlertCondition& c : settings->GetConditions()) {
        if (c.Enabled != 1 || c.Market != market) continue;
        if (position >= 0 && (c.AlertIndex != position || c.Params.empty())) continue;
        for (int p : c.Params) {
          CString text;
          text.Format("%d", p);
          params.push_back(text);
        }
        break;
      }
    m_list.SetAlert(id, direction, std::move(params));
  }
  if (ids == m_ids) {
    // The same groups, but the alert service came up after the pane started (its login): it is
    // heard from now on and the day's alerts load.
    IKelvoSymbolAlertData* alerts = GetIKelvoSymbolAlertData();
    if (!m_bActive || m_pAlerts != nullptr || alerts == nullptr || m_ids.empty()) return FALSE;
    alerts->AddListener(this);
    m_pAlerts = alerts;
    m_nHistory = alerts->RequestHistory(this);
    return TRUE;
  }
  const BOOL active = m_bActive;
  if (active) Activate(FALSE);
  m_ids = std::move(ids);
  if (std::find(m_ids.begin(), m_ids.end(), m_selected) == m_ids.end()) m_selected.Empty();
  m_nTab = m_selected.IsEmpty() ? 0 : static_cast<int>(std::find(m_ids.begin(), m_ids.end(), m_selected) - m_ids.begin()) + 1;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shownId = m_selected;
  }
  m_list.Clear();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wanted = std::set<CString>(m_ids.begin(), m_ids.end());
    m_arrived.clear();
    RebuildListsLocked();
  }
  {
    // Other groups, other names: the name column measures afresh.
    std::lock_guard<std::mutex> lock(m_longestMutex);
    m_strLongest.Empty();
  }
  if (active) Activate(TRUE);
  return TRUE;
}

void CSignalUIDataManager::Activate(BOOL bOn) {
  bOn = bOn ? TRUE : FALSE;
  if (bOn == m_bActive) return;
  m_bActive = bOn;
  if (bOn) {
    if (m_pAdapter != nullptr) {
      if (!m_bListening) m_pAdapter->AddListener(this);
      m_bListening = TRUE;
      // The group shown keeps its whole day: the tab's group, or a pane's only group.
      const CString shown = !m_selected.IsEmpty() ? m_selected : m_ids.size() == 1 ? m_ids.front() : CString();
      if (!m_ids.empty()) m_pAdapter->Subscribe(m_ids, shown);
      if (!m_selected.IsEmpty()) m_pAdapter->SetActiveAlertID(m_selected, true);
      LoadHeldSignals();
    }
    // The service exists from the login on; the day's alerts of the groups load from it.
    if (IKelvoSymbolAlertData* alerts = GetIKelvoSymbolAlertData(); alerts != nullptr && !m_ids.empty()) {
      alerts->AddListener(this);
      m_pAlerts = alerts;
      m_nHistory = alerts->RequestHistory(this);
    }
    return;
  }
  if (m_pAdapter != nullptr) {
    if (!m_selected.IsEmpty()) m_pAdapter->SetActiveAlertID(m_selected, false);
    if (!m_ids.empty()) m_pAdapter->Unsubscribe(m_ids);
    // After it returns the adapter calls this manager no more.
    if (m_bListening) m_pAdapter->RemoveListener(this);
    m_bListening = FALSE;
  }
  // Nothing queued from the adapter runs after this.
  m_worker.Stop();
  // A service that ended (Finit) calls nobody any more.
  if (m_pAlerts != nullptr && m_pAlerts == GetIKelvoSymbolAlertData()) {
    m_pAlerts->CancelHistory(m_nHistory);
    m_pAlerts->RemoveListener(this);
  }
  m_pAlerts = nullptr;
  m_nHistory = 0;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_arrived.clear();
  m_arrivedAlerts.clear();
}

void CSignalUIDataManager::ReloadHeldSignals() {
  if (m_bActive && m_pAdapter != nullptr) LoadHeldSignals();
}

void CSignalUIDataManager::LoadHeldSignals(const CString& only) {
  // What the adapter already holds of the groups (another window asked for them first): the day
  // so far, in time order; the records it hands on later are new ones.
  std::vector<std::shared_ptr<CSignalItem>> held;
  for (const CString& id : m_ids) {
    if (!only.IsEmpty() && id != only) continue;
    for (short recordClass : CSignalCallBackDataAdapter::kClasses) {
      CSignalItemList items;
      if (m_pAdapter->GetSignalItems(id, recordClass, &items)) held.insert(held.end(), items.begin(), items.end());
    }
  }
  if (held.empty()) return;
  std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a->time < b->time; });
  OnSignalCallBack(CString(), static_cast<int>(held.size()), std::make_shared<CSignalItemList>(std::move(held)));
}

void CSignalUIDataManager::OnDestroy() {
  Activate(FALSE);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_events.reset();
  m_bNewData = FALSE;
  m_arrived.clear();
  m_arrivedAlerts.clear();
}

void CSignalUIDataManager::OnSignalCallBack(const CString& alertID, int, std::shared_ptr<CSignalItemList> items) {
  if (!items) return;
  // The quote library's thread only queues the batch.
  m_worker.Start();
  m_worker.Post([this, alertID, items] { TakeBatch(alertID, items); });
}

void CSignalUIDataManager::WaitIdle() {
  m_worker.Start();
  try {
    m_worker.PostWaitable([] {}).wait();
  } catch (const std::exception&) {
  }
}

void CSignalUIDataManager::TakeBatch(const CString& alertID, const std::shared_ptr<CSignalItemList>& items) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (!alertID.IsEmpty() && m_wanted.count(alertID) == 0) return;
  // The quote library's call-back deals (record classes 24 and 25) go through their id's list,
  // which knows them by their sequence numbers; a symbol-alert record has no such number and
  // comes as it is.
  CSignalItemList passed;
  std::map<CString, CSignalItemList> byId;
  // A call-back deal carries its own price: the floors judge it here, before a list takes it.
  const auto averageVolume = [this](const CString& symbol) { return AverageVolume(symbol); };
  for (const std::shared_ptr<CSignalItem>& item : *items)
    if (item && !item->symbol.IsEmpty() && m_wanted.count(item->alertID) != 0 && m_filter.Passes(item->symbol) &&
        m_filter.PassesCondition(*item, m_groups) &&
        ((item->recordClass != 24 && item->recordClass != 25) ||
         m_filter.PassesFloors(item->symbol, item->value, averageVolume, item->market))) {
      passed.push_back(item);
      if (item->recordClass == 24 || item->recordClass == 25) byId[item->alertID].push_back(item);
    }
  const std::shared_ptr<CSignalUIList> all = FindListLocked("ALL");
  std::set<const CSignalItem*> taken;
  if (alertID.IsEmpty()) {
    // A load of what the adapter held: each list takes it in time order, without the items it
    // holds already; the record list drops the signals it shows already.
    CSignalItemList gathered;
    for (const auto& entry : byId)
      if (const std::shared_ptr<CSignalUIList> list = FindListLocked(entry.first); list && list->AddItems(entry.second))
        gathered.insert(gathered.end(), entry.second.begin(), entry.second.end());
    if (all && !gathered.empty()) all->AddItems(gathered);
    for (const auto& item : gathered) taken.insert(item.get());
  } else {
    // A live batch: only what its id's list took is new (not a duplicate, not of a past day).
    for (const auto& entry : byId) {
      const std::shared_ptr<CSignalUIList> list = FindListLocked(entry.first);
      CSignalItemList added, ignored;
      BOOL inOrder = TRUE;
      if (!list || !list->MergeItems(entry.second, added, inOrder)) continue;
      if (inOrder) m_bTurnAgain = TRUE;
      if (added.empty()) continue;
      if (all) all->MergeItems(added, ignored, inOrder);
      for (const auto& item : added) taken.insert(item.get());
    }
  }
  for (const auto& item : passed)
    if ((item->recordClass != 24 && item->recordClass != 25) || taken.count(item.get()) != 0) m_arrived.push_back(item);
  // Only the newest can be kept anyway: a flood waits no deeper than the list is long.
  const size_t keep = static_cast<size_t>(kKeptSignals) * std::max<size_t>(1, m_wanted.size());
  if (m_arrived.size() > keep) m_arrived.erase(m_arrived.begin(), m_arrived.end() - static_cast<std::ptrdiff_t>(keep));
  // A group another tab shows waits silently: the pane takes it with the next wake-up or when
  // that tab is shown.
  const bool shown = alertID.IsEmpty() || m_shownId.IsEmpty() || alertID == m_shownId || m_bTickerShown;
  if (shown && !m_arrived.empty()) NoteNewDataLocked();
}

void CSignalUIDataManager::SetTickerShown(BOOL shown) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_bTickerShown = shown ? TRUE : FALSE;
}

CString CSignalUIDataManager::GetLongestText() const {
  std::lock_guard<std::mutex> lock(m_longestMutex);
  return m_strLongest;
}

BOOL CSignalUIDataManager::SetLongestText(const CString& text) {
  std::lock_guard<std::mutex> lock(m_longestMutex);
  if (text.GetLength() <= m_strLongest.GetLength()) return FALSE;
  m_strLongest = text;
  return TRUE;
}

CString CSignalUIDataManager::GetSampleText() { return ACP("國國國國國國國國國國國國國國國國國國國國"); }

void CSignalUIDataManager::RebuildListsLocked() {
  m_lists.clear();
  for (const CString& id : m_ids) m_lists.emplace(id, std::make_shared<CSignalUIList>(id));
  m_lists.emplace("ALL", std::make_shared<CSignalUIList>("ALL"));
  for (auto& entry : m_lists) entry.second->Init();
  if (m_ids.size() == 1) m_lists[m_ids.front()]->SetKeepAll(TRUE);
  if (const auto list = FindListLocked(m_selected)) list->SetKeepAll(TRUE);
}

std::shared_ptr<CSignalUIList> CSignalUIDataManager::FindListLocked(const CString& id) const {
  if (id.IsEmpty()) return nullptr;
  const auto it = m_lists.find(id);
  return it != m_lists.end() ? it->second : nullptr;
}

std::shared_ptr<CSignalUIList> CSignalUIDataManager::GetItemList(const CString& id) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return FindListLocked(id);
}

void CSignalUIDataManager::SetListKeepAll(const CString& id, BOOL keep) {
  std::shared_ptr<CSignalUIList> list;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    list = FindListLocked(id);
  }
  if (!list) return;
  list->SetKeepAll(keep);
  if (keep) return;
  m_worker.Start();
  m_worker.Post([list] { list->Trim(); });
}

void CSignalUIDataManager::DoSunrise() {
  // Batches of the ended day still queued are void.
  m_worker.Clear();
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto& entry : m_lists) entry.second->Clear();
  {
    std::lock_guard<std::mutex> tabs(m_tabMutex);
    m_tabNames.clear();
  }
  m_arrived.clear();
  m_arrivedAlerts.clear();
  m_bNewData = FALSE;
  if (m_events) m_events->DoSunrise();
}

void CSignalUIDataManager::OnSunrise(const CString& alertID) {
  GoxMainLog()(GOXLOG_INFO).Write("CSignalUIDataManager::DoSunrise");
  m_worker.Start();
  m_worker.Post([this, alertID] {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::shared_ptr<CSignalUIList> list = FindListLocked(alertID), all = FindListLocked("ALL");
    if (!list || !all) return;
    list->Clear();
    all->Clear();
    m_arrived.erase(std::remove_if(m_arrived.begin(), m_arrived.end(),
                                   [&alertID](const std::shared_ptr<CSignalItem>& item) { return item->alertID == alertID; }),
                    m_arrived.end());
    {
      std::lock_guard<std::mutex> tabs(m_tabMutex);
      m_tabNames.clear();
    }
    if (m_events) m_events->DoSunrise();
  });
}

void CSignalUIDataManager::OnAlertItem(const AlertItemPtr& item) {
  if (!item || item->symbol.IsEmpty()) return;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_wanted.count(item->sensorId) == 0 || !m_filter.Passes(item->symbol)) return;
  const bool wasEmpty = m_arrived.empty() && m_arrivedAlerts.empty();
  m_arrivedAlerts.push_back(item);
  if (m_arrivedAlerts.size() > static_cast<size_t>(kKeptSignals) * std::max<size_t>(1, m_wanted.size()))
    m_arrivedAlerts.erase(m_arrivedAlerts.begin());
  if (wasEmpty) NoteNewDataLocked();
}

void CSignalUIDataManager::OnReset() {
  // The service's alerts are gone (a new day, a refresh, a logout); a refresh gives them again.
  std::lock_guard<std::mutex> lock(m_mutex);
  m_arrived.clear();
  m_arrivedAlerts.clear();
  m_bNewData = FALSE;
  if (m_events) m_events->OnReset();
}

void CSignalUIDataManager::OnHistory(int id, const std::vector<AlertItemPtr>& items) {
  if (id == 0 || id != m_nHistory) return;
  m_nHistory = 0;
  std::set<CString> wanted;
  SignalFilter filter;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    wanted = m_wanted;
    filter = m_filter;
  }
  // Newest last: each goes to the head in turn.
  int added = 0;
  for (const AlertItemPtr& item : items)
    if (item && !item->symbol.IsEmpty() && wanted.count(item->sensorId) != 0 && filter.Passes(item->symbol)) {
      CSignalRecordPtr record = RecordOfAlert(*item);
      if (!PassesFloors(*record)) continue;
      AddRecord(std::move(record));
      ++added;
    }
  m_list.KeepNewestPerAlert(kKeptSignals, KeptWhole());
  // The day's alerts of every group are loaded again.
  std::shared_ptr<CSigalUIEventAdapter> events;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    events = m_events;
  }
  if (added > 0 && events) events->OnListReloaded(CString());
}

void CSignalUIDataManager::AddRecord(CSignalRecordPtr record) {
  if (record && !m_list.HasRecordId(record->recordId)) m_list.AddSignal(std::move(record));
}

void CSignalUIDataManager::SelectAlert(const CString& id) {
  if (id == m_selected) return;
  const bool told = m_bActive && m_pAdapter != nullptr;
  if (told && !m_selected.IsEmpty()) m_pAdapter->SetActiveAlertID(m_selected, false);
  // A pane's only id keeps its whole day whichever tab shows.
  const bool trim = !m_selected.IsEmpty() && m_ids.size() != 1;
  if (trim) SetListKeepAll(m_selected, FALSE);
  m_selected = id;
  if (!m_selected.IsEmpty()) SetListKeepAll(m_selected, TRUE);
  // The tab left goes back to its newest signals; the tab shown gets the whole day the adapter
  // holds of its group.
  if (trim) m_list.KeepNewestPerAlert(kKeptSignals, KeptWhole());
  if (told && !m_selected.IsEmpty()) {
    m_pAdapter->SetActiveAlertID(m_selected, true);
    LoadHeldSignals(m_selected);
  }
}

CString CSignalUIDataManager::KeptWhole() const {
  return !m_selected.IsEmpty() ? m_selected : m_ids.size() == 1 ? m_ids.front() : CString();
}

CString CSignalUIDataManager::GetTabName(const CString& id) const {
  {
    std::lock_guard<std::mutex> lock(m_tabMutex);
    if (const auto it = m_tabNames.find(id); it != m_tabNames.end()) return it->second;
  }
  bool known = false;
  const CString tab = BuildTabName(id, &known);
  if (known) {
    std::lock_guard<std::mutex> lock(m_tabMutex);
    m_tabNames.emplace(id, tab);
  }
  return tab;
}

CString CSignalUIDataManager::BuildTabName(const CString& id, bool* known) const {
  CString name;
  *known = CStaticKey().GetFieldString(id, SF_NAME, name) != QUOTE_NOVALUE && name != "--" && !name.IsEmpty();
  // Until the quote data names the alert its tab has no text.
  if (!*known) return CString();
  CSignalRecord shown;
  shown.alertId = id;
  m_list.ExpandMessage(shown, &name);
  const CString marketName = MarketName(id);
  if (!marketName.IsEmpty()) name += "(" + marketName + ")";
  return name;
}

CString CSignalUIDataManager::AlertName(const CString& id) const {
  auto it = m_names.find(id);
  return it != m_names.end() ? it->second : id;
}

CSignalRecordPtr CSignalUIDataManager::RecordOfItem(const CSignalItem& item) const {
  auto r = std::make_shared<CSignalRecord>();
  if (item.time >= 0 && item.time < 24 * 3600)
    r->time.Format("%02d:%02d:%02d", item.time / 3600, item.time / 60 % 60, item.time % 60);
  r->symbol = item.symbol;
  r->alertId = item.alertID;
  if (item.index > 0) {
    // A record of the call-back data: the deal that raised it, numbered within its id and class.
    r->recordId.Format("%s:%d:%u", item.alertID.GetString(), item.recordClass, item.index);
    if (item.value > 0) r->priceValue = item.value;
    if (item.baseValue > 0) r->reference = item.baseValue;
    if (item.volume > 0) r->volume.Format("%d", item.volume);
    if (item.totalVolume > 0) r->totalVolume.Format("%d", item.totalVolume);
    r->side = item.side;
  }
  FillFromQuote(r.get());
  // The deal names its alert as the quote data does; the catalogue's name or the id stand in
  // while the quote data has none.
  r->message = item.alertName.IsEmpty() ? AlertName(item.alertID) : item.alertName;
  r->marketName = item.marketName;
  return r;
}

CSignalRecordPtr CSignalUIDataManager::RecordOfAlert(const KelvoSymbolAlertCenterDataItem& item) const {
  auto r = std::make_shared<CSignalRecord>();
  const int hhmmss = item.triggerTime > 0 ? item.triggerTime : item.time;
  if (hhmmss >= 0 && hhmmss < 240000 && hhmmss % 100 < 60 && hhmmss / 100 % 100 < 60)
    r->time.Format("%02d:%02d:%02d", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
  r->symbol = item.symbol;
  r->alertId = item.sensorId;
  r->recordId = item.recordId;
  const HalpSymbolPtr sym = CHalpCore::Get().Find(static_cast<LPCSTR>(item.symbol));
  const int decimals = sym ? sym->decimalPt : 0;
  r->priceValue = ScaledPrice(item.price, decimals);
  r->reference = ScaledPrice(item.previousClose, decimals);
  r->limitUp = ScaledPrice(item.upperLimit, decimals);
  r->limitDown = ScaledPrice(item.lowerLimit, decimals);
  if (item.volume != kNoAlertNumber && item.volume >= 0) r->volume.Format("%.0f", item.volume);
  if (item.totalVolume != kNoAlertNumber && item.totalVolume >= 0) r->totalVolume.Format("%.0f", item.totalVolume);
  r->side = item.side == 1 ? '1' : item.side == 2 ? '2' : 0;
  FillFromQuote(r.get());
  r->message = AlertSaying(item.sensorName.IsEmpty() ? AlertName(item.sensorId) : item.sensorName, item.message);
  return r;
}

int CSignalUIDataManager::TakeArrived() {
  std::vector<std::shared_ptr<CSignalItem>> arrived;
  std::vector<AlertItemPtr> alerts;
  BOOL turnAgain = FALSE;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    arrived.swap(m_arrived);
    alerts.swap(m_arrivedAlerts);
    turnAgain = m_bTurnAgain;
    m_bTurnAgain = FALSE;
    // Taken: the next arrival wakes the pane again.
    m_bNewData = FALSE;
  }
  // The floors need the records' prices, which come together on this thread.
  int taken = 0;
  auto take = [&](CSignalRecordPtr record) {
    if (!record || !PassesFloors(*record)) return;
    AddRecord(std::move(record));
    ++taken;
  };
  for (const std::shared_ptr<CSignalItem>& item : arrived) take(RecordOfItem(*item));
  for (const AlertItemPtr& item : alerts) take(RecordOfAlert(*item));
  m_list.KeepNewestPerAlert(kKeptSignals, KeptWhole());
  if (turnAgain) m_list.ResetTurn();
  return taken;
}

void CSignalUIDataManager::Clear() {
  m_list.Clear();
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto& entry : m_lists) entry.second->Clear();
}

std::vector<CSignalRecordPtr> CSignalUIDataManager::GetSignals() const { return m_list.GetSignals(); }

int CSignalUIDataManager::GetSignalCount() const { return m_list.GetCount(); }

void CSignalUIDataManager::SelectTab(int index) {
  const int count = static_cast<int>(m_ids.size());
  if (count == 0) return;
  if (count == 1) {
    m_nTab = 0;
    return;
  }
  if (index < 0 || count < m_nTab || count < index) return;
  const CString wanted = index > 0 ? m_ids[static_cast<size_t>(index - 1)] : CString();
  if (index == m_nTab && wanted == m_selected) return;
  SelectAlert(wanted);
  m_nTab = index;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_shownId = wanted;
}

std::shared_ptr<CSignalUIList> CSignalUIDataManager::ShownList() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_nTab > 0)
    return m_nTab <= static_cast<int>(m_ids.size()) ? FindListLocked(m_ids[static_cast<size_t>(m_nTab - 1)]) : nullptr;
  // One group and "ALL" hold the same items: the group's own list is read.
  if (m_lists.size() >= 3) return FindListLocked("ALL");
  return m_ids.empty() ? nullptr : FindListLocked(m_ids.front());
}

int CSignalUIDataManager::GetCount() const {
  const std::shared_ptr<CSignalUIList> list = ShownList();
  return list ? list->GetCount() : 0;
}

std::shared_ptr<CSignalItem> CSignalUIDataManager::GetItem(int row) const {
  const std::shared_ptr<CSignalUIList> list = ShownList();
  return list ? list->GetAt(row) : nullptr;
}

bool CSignalUIDataManager::IsListedRecord(const CSignalRecord& record) {
  const int colon = record.recordId.Find(':');
  if (colon <= 0 || record.recordId.Left(colon) != record.alertId) return false;
  const CString rest = record.recordId.Mid(colon, 4);
  return rest == ":24:" || rest == ":25:";
}

CString CSignalUIDataManager::MarketName(const CString& alertID) {
  CString name;
  if (const int m = MarketOfAlert(alertID); m != 0) name.LoadString(m == 1 ? kStrTaiwan : m == 7 ? kStrHongKong : kStrChina);
  return name;
}

CString CSignalUIDataManager::ListedRecordId(const CSignalItem& item) {
  CString id;
  if (item.index > 0 && (item.recordClass == 24 || item.recordClass == 25))
    id.Format("%s:%d:%u", item.alertID.GetString(), item.recordClass, item.index);
  return id;
}

CSignalRecordPtr CSignalUIDataManager::GetNextTickerSignal() { return m_list.GetNextTickerSignal(); }

void CSignalUIDataManager::ExpandMessage(const CSignalRecord& record, CString* pMessage) {
  m_list.ExpandMessage(record, pMessage);
}

int CSignalUIDataManager::GetAlertDirection(const CString& strAlertId) {
  return m_direction ? m_direction(strAlertId) : m_list.GetAlertDirection(strAlertId);
}

