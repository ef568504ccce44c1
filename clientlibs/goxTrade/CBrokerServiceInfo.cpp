/*
 * Copies a trade service's broker settings out of the deal manager into plain containers, then
 * answers look-ups from those copies. GetBrokerServiceInfo is the way in: it finds the object for
 * a service id in a process-wide cache, or makes and loads one. A look-up scans or searches the
 * copies, and what the broker left out gives a default value or FALSE. The cache belongs to the
 * deal manager it was filled from, so a different manager, or a reset, destroys the objects and
 * ends the life of pointers handed out earlier.
 */
#include "clientlibs/goxTrade/CBrokerServiceInfo.h"

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"

namespace {

// Moves the records of a pointer array the deal manager filled into values, freeing them.
template <typename T>
void TakeAll(CPtrArray& from, std::vector<T>* to) {
  for (INT_PTR i = 0; i < from.GetSize(); ++i) {
    auto* r = static_cast<T*>(from.GetAt(i));
    // The record is copied before it is deleted. A null slot adds nothing, and deleting null does
    // nothing.
    if (r != nullptr) to->push_back(*r);
    delete r;
  }
  // The array still holds the freed pointers here. Load passes one array to several getters in
  // turn, so it has to be emptied before the next use.
  from.RemoveAll();
}

// The map owns its objects through unique_ptr, so an object keeps its address while other services
// are added. GetBrokerServiceInfo relies on that when it hands out raw pointers.
std::map<std::string, std::unique_ptr<CBrokerServiceInfo>>& Cache() {
  static std::map<std::string, std::unique_ptr<CBrokerServiceInfo>> cache;
  return cache;
}

}  // namespace

// Returns the copied lists to their empty state but keeps the service id and the pending launch
// login, which do not come from the deal manager.
void CBrokerServiceInfo::Clear() {
  m_reports.clear();
  m_markets.clear();
  m_currencies.clear();
  m_exchanges.clear();
  m_defaults = TradeDefaultSetting();
  m_views.clear();
  m_config.clear();
  m_sources.clear();
  m_nPwdMin = m_nPwdMax = 0;
}

BOOL CBrokerServiceInfo::Load() {
  if (m_strTSID.IsEmpty()) return TRUE;
  // Emptying comes before the manager check so that a failure leaves nothing old behind. It also
  // stops a second load from doubling the vectors, because TakeAll appends.
  Clear();
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return FALSE;
  try {
    CMapWordToPtr reports;
    deal->GetActReportInfoList(m_strTSID, &reports);
    // GetNextAssoc moves pos on and makes it null after the last entry, so the loop header has no
    // step of its own.
    for (POSITION pos = reports.GetStartPosition(); pos != nullptr;) {
      WORD kind = 0;
      void* p = nullptr;
      reports.GetNextAssoc(pos, kind, p);
      auto* list = static_cast<CPtrArray*>(p);
      if (list == nullptr) continue;
      // The index creates the kind even for an empty list, so GetActReportList then returns an
      // empty vector rather than nullptr.
      TakeAll(*list, &m_reports[kind]);
      delete list;
    }
    CPtrArray records;
    deal->GetSupportMarket(m_strTSID, &records);
    TakeAll(records, &m_markets);
    deal->GetSupportCurrency(m_strTSID, &records);
    TakeAll(records, &m_currencies);
    deal->GetSupportExchange(m_strTSID, &records);
    TakeAll(records, &m_exchanges);
    deal->GetTradeDefaultSetting(m_strTSID, &m_defaults);
    CMapWordToPtr views;
    deal->GetViewSetting(m_strTSID, &views);
    for (POSITION pos = views.GetStartPosition(); pos != nullptr;) {
      WORD id = 0;
      void* p = nullptr;
      views.GetNextAssoc(pos, id, p);
      auto* v = static_cast<ViewSetting*>(p);
      if (v != nullptr) m_views[id] = *v;
      delete v;
    }
    CMapStringToString config;
    deal->GetExtraConfig(m_strTSID, &config);
    for (POSITION pos = config.GetStartPosition(); pos != nullptr;) {
      CString name, text;
      config.GetNextAssoc(pos, name, text);
      // Keys are kept as std::string, so names are compared exactly, including upper and lower
      // case.
      m_config[name.GetString()] = text;
    }
    CMapWordToPtr sources;
    deal->GetSourceList(m_strTSID, &sources);
    for (POSITION pos = sources.GetStartPosition(); pos != nullptr;) {
      WORD group = 0;
      void* p = nullptr;
      sources.GetNextAssoc(pos, group, p);
      auto* codes = static_cast<CMapStringToPtr*>(p);
      if (codes == nullptr) continue;
      // Sources come as a map of maps, by group and then by code. Each source is freed once
      // copied, and the inner map only after its walk has ended.
      for (POSITION c = codes->GetStartPosition(); c != nullptr;) {
        CString code;
        void* s = nullptr;
        codes->GetNextAssoc(c, code, s);
        auto* source = static_cast<CSourceInfo*>(s);
        if (source != nullptr) m_sources[group][code.GetString()] = *source;
        delete source;
      }
      delete codes;
    }
    deal->GetPwdSetting(m_strTSID, &m_nPwdMin, &m_nPwdMax);
  } catch (...) {
    // An exception can come when some lists are already filled; clearing them keeps the result all
    // or nothing.
    Clear();
    return FALSE;
  }
  return TRUE;
}

int CBrokerServiceInfo::GetRowColorMode() const { return m_defaults.Value[2]; }

int CBrokerServiceInfo::GetViewSettingValue(int nViewId, int nField) const {
  auto v = m_views.find(nViewId);
  if (v == m_views.end()) return -1;
  // Fields 2 and 4 hold text, so they fall to -1 here and can be read only through
  // GetViewSettingText.
  switch (nField) {
    case 0: return v->second.Field0;
    case 1: return v->second.Field1;
    case 3: return v->second.Field3;
    case 5: return v->second.Field5;
    default: return -1;
  }
}

CString CBrokerServiceInfo::GetViewSettingText(int nViewId, int nField) const {
  auto v = m_views.find(nViewId);
  CString text;
  if (v == m_views.end()) return text;
  const ViewSetting& s = v->second;
  switch (nField) {
    case 0: text.Format("%d", s.Field0); break;
    case 1: text.Format("%d", s.Field1); break;
    case 2: text = s.Field2; break;
    case 3: text.Format("%d", s.Field3); break;
    case 4: text = s.Field4; break;
    case 5: text.Format("%d", s.Field5); break;
    default: break;
  }
  return text;
}

// The pointer leads into m_reports and is good only until the next Clear or Load, or until the
// cache drops this object.
const std::vector<CActReportInfo>* CBrokerServiceInfo::GetActReportList(int nKind) const {
  auto k = m_reports.find(nKind);
  return k == m_reports.end() ? nullptr : &k->second;
}

int CBrokerServiceInfo::LookupActReportValue(int nKind, int nCode) const {
  // The first entry with the code wins if the broker lists it twice. An entry whose flags are 0
  // gives the same answer as no entry.
  if (const auto* list = GetActReportList(nKind))
    for (const CActReportInfo& r : *list)
      if (r.Code == nCode) return r.Flags;
  return 0;
}

int CBrokerServiceInfo::GetActReportOption(int nKind, int nCode) const {
  if (const auto* list = GetActReportList(nKind))
    for (const CActReportInfo& r : *list)
      if (r.Code == nCode) return r.Option;
  return 1;
}

BOOL CBrokerServiceInfo::ApplyActReportInfo(int nKind, COrder* pOrder) const {
  if (pOrder == nullptr) return FALSE;
  const auto* list = GetActReportList(nKind);
  if (list == nullptr) return FALSE;
  for (const CActReportInfo& r : *list)
    if (r.Code == pOrder->StatusCode) {
      pOrder->ReportFlags = static_cast<unsigned>(r.Flags);
      pOrder->StatusText = r.Text;
      pOrder->NoteText = r.Text2;
      return TRUE;
    }
  // All three fields are overwritten, so an order that had an earlier status does not keep its old
  // texts. Code 8 becomes "08", while 123 stays "123".
  pOrder->ReportFlags = 0;
  pOrder->StatusText.Format("%02d", pOrder->StatusCode);
  pOrder->NoteText.Empty();
  return FALSE;
}

// Without a "." the order's own market code is not consulted either: "0005" with code "TW" gives
// FALSE. "A.B.HK" without a code gives "B.HK".
BOOL CBrokerServiceInfo::MarketText(const COrder& order, CString* pText) {
  const int dot = order.ProdID.Find('.');
  if (dot < 0) return FALSE;
  *pText = !order.MarketCode.IsEmpty() ? order.MarketCode : order.ProdID.Mid(dot + 1);
  return TRUE;
}

namespace {

// A market gives an order the decimals of its prices; the views default the ones it leaves -1.
void TakeDecimals(const CMarketInfo& m, COrder* pOrder) {
  pOrder->PriceDecimals = m.PriceDecimals;
  pOrder->PriceDecimals2 = m.PriceDecimals2;
}

}  // namespace

BOOL CBrokerServiceInfo::ResolveExchange(COrder* pOrder, BOOL bExchangeId) const {
  if (pOrder == nullptr) return FALSE;
  CString market;
  if (MarketText(*pOrder, &market)) {
    for (const CMarketInfo& m : m_markets)
      if (m.Code == market) {
        pOrder->MarketName = m.Name;
        for (int i = 0; i < 3; ++i) pOrder->MarketNo[i] = m.Market[i];
        TakeDecimals(m, pOrder);
        if (bExchangeId) pOrder->ExchangeID = m.ExchangeID;
        return TRUE;
      }
    // The unknown text stands as the name unless the exchange id below finds a market: "0005.ZZ"
    // with id 100 ends with the name of the market whose exchange id is 100.
    pOrder->MarketName = market;
  }
  // Ids below 100 are not searched, so an order with id 99 fails even if a market has that id.
  if (pOrder->ExchangeID >= 100)
    for (const CMarketInfo& m : m_markets)
      if (m.ExchangeID == pOrder->ExchangeID) {
        pOrder->MarketName = m.Name;
        for (int i = 0; i < 3; ++i) pOrder->MarketNo[i] = m.Market[i];
        TakeDecimals(m, pOrder);
        return TRUE;
      }
  // Failure is marked in the first market number and the first decimals only. The other numbers
  // and PriceDecimals2 keep what the order held, so they mean something only after TRUE.
  pOrder->MarketNo[0] = -1;
  pOrder->PriceDecimals = -1;
  return FALSE;
}

BOOL CBrokerServiceInfo::FindMarket(const CString& strCode, CMarketInfo* pMarket) const {
  for (const CMarketInfo& m : m_markets)
    if (m.Code == strCode) {
      // Every field handled here but Code is copied, so the caller's Code stays as it was. A null
      // pMarket just asks whether the market exists.
      if (pMarket != nullptr) {
        pMarket->Name = m.Name;
        for (int i = 0; i < 3; ++i) pMarket->Market[i] = m.Market[i];
        pMarket->ExchangeID = m.ExchangeID;
        pMarket->PriceDecimals = m.PriceDecimals;
        pMarket->PriceDecimals2 = m.PriceDecimals2;
      }
      return TRUE;
    }
  return FALSE;
}

BOOL CBrokerServiceInfo::FindExchange(const CString& strCode, CExchangeInfo* pExchange) const {
  for (const CExchangeInfo& e : m_exchanges)
    if (e.Code == strCode) {
      if (pExchange != nullptr) *pExchange = e;
      return TRUE;
    }
  return FALSE;
}

BOOL CBrokerServiceInfo::FillExchangeName(COrder* pOrder) const {
  CString market;
  // The null check must stand first, because MarketText takes the order by reference.
  if (pOrder == nullptr || !MarketText(*pOrder, &market)) return FALSE;
  CExchangeInfo exchange;
  if (FindExchange(market, &exchange)) {
    pOrder->MarketName = exchange.Name;
    return TRUE;
  }
  pOrder->MarketName = market;
  return FALSE;
}

CString CBrokerServiceInfo::GetCurrencyName(const CString& strCode) const {
  for (const CCurrencyInfo& c : m_currencies)
    if (c.Code == strCode) return c.Name;
  return strCode;
}

BOOL CBrokerServiceInfo::FillCurrencyName(COrder* pOrder) const {
  if (pOrder == nullptr) return FALSE;
  pOrder->CurrencyName = GetCurrencyName(pOrder->Currency);
  return TRUE;
}

BOOL CBrokerServiceInfo::LookupExtraConfig(int nGroup, const CString& strCode, CString* pText) const {
  auto g = m_sources.find(nGroup);
  if (g == m_sources.end()) return FALSE;
  auto s = g->second.find(strCode.GetString());
  if (s == g->second.end()) return FALSE;
  // The caller's text is written only on success, so a default placed there beforehand survives a
  // FALSE.
  if (pText != nullptr) *pText = s->second.Text;
  return TRUE;
}

BOOL CBrokerServiceInfo::GetExtraConfig(const CString& strName, CString* pText) const {
  auto c = m_config.find(strName.GetString());
  if (c == m_config.end()) return FALSE;
  if (pText != nullptr) *pText = c->second;
  return TRUE;
}

BOOL CBrokerServiceInfo::GetActionUrl(int nAction, CString* pText) const {
  static const char* const kNames[] = {"LoginDB", "LoginConfirm", "TradeBar", "QueryOrder",
                                       "MatchOrder", "Logout", "KelvoUSDownload"};
  // The bound 7 is the length of kNames, and the two have to change together.
  return GetExtraConfig(nAction >= 0 && nAction < 7 ? kNames[nAction] : "", pText);
}

// Answers TRUE even before a load, when both limits are 0. Either pointer may be null.
BOOL CBrokerServiceInfo::GetPwdSetting(int* pMin, int* pMax) const {
  if (pMin != nullptr) *pMin = m_nPwdMin;
  if (pMax != nullptr) *pMax = m_nPwdMax;
  return TRUE;
}

BOOL CBrokerServiceInfo::GetBrokerInfo(CMapStringToString* pInfo) const {
  if (pInfo == nullptr) return FALSE;
  // Without a deal manager the map is left as it came, and the answer is still TRUE.
  if (CDealMgr* deal = DealMgr()) deal->GetBrokerInfo(m_strTSID, pInfo);
  return TRUE;
}

CString CBrokerServiceInfo::FormatDecimal(double dValue, int nDecimals) {
  CString text;
  // A negative count means no precision was given, and "%f" then writes six decimals: 1.5 becomes
  // "1.500000", but "1.50" with nDecimals 2.
  if (nDecimals < 0) {
    text.Format("%f", dValue);
  } else {
    // The precision goes as an argument, never into a format built from outside text.
    text.Format("%.*f", nDecimals, dValue);
  }
  return text;
}

CBrokerServiceInfo* GetBrokerServiceInfo(const CString& strTSID) {
  CDealMgr* deal = DealMgr();
  if (strTSID.IsEmpty() || deal == nullptr) return nullptr;
  auto& cache = Cache();
  // A deal manager started anew brings its services anew.
  static CDealMgr* filledFor = nullptr;
  // The managers are compared by address only. A restart that reuses an address is not noticed
  // here, which is why DealMgrStop empties the cache itself.
  if (filledFor != deal) cache.clear();
  filledFor = deal;
  auto it = cache.find(strTSID.GetString());
  if (it != cache.end() && it->second) return it->second.get();
  try {
    auto info = std::make_unique<CBrokerServiceInfo>(strTSID);
    info->Load();  // a failed load keeps an empty object: its look-ups give their defaults
    // The raw pointer is taken before the move, since info is null afterwards.
    CBrokerServiceInfo* p = info.get();
    cache[strTSID.GetString()] = std::move(info);
    return p;
  } catch (...) {
    return nullptr;
  }
}

// Pointers from GetBrokerServiceInfo must not be used after this call.
void ResetBrokerServiceInfo() { Cache().clear(); }
