#include "miratholm/app/AppTradeHosts.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "platform/mfc/CStringArray.h"
#include "miratholm/app/AppLookup.h"
#include "miratholm/app/FrameMgr.h"
#include "miratholm/frame/MainFrame.h"
#include "miratholm/session/trade/TradeValues.h"
#include "miratholm/trade/grid/TradeColors.h"

namespace {

// The active trade service's object (counted); NULL without one.
ITSObject* ActiveService() {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
}

bool HasAccountOfType(int type) {
  ITSObject* ts = ActiveService();
  if (ts == nullptr) return false;
  bool found = false;
  for (int i = 0; i < ts->GetAccCount() && !found; ++i) {
    YorvP_ACCOUNT_INFO a{};
    found = ts->GetAccount(i, &a) && a.Type == type;
  }
  ts->Release();
  return found;
}

}  // namespace

// ---- The trade host ----

namespace {

// An order the trade API can act on: one that names its symbol.
bool IsValidOrder(const COrder* o) { return o != nullptr && !o->ProdID.IsEmpty(); }

// The order of a plug-in's record, or null for a kind that makes none.
COrder* OrderOfRecord(const PluginOrderRecord& r) {
  const int kind = r.nKind;
  if (kind != 0 && kind != 1 && kind != 2 && kind != 3 && kind != 6) return nullptr;
  auto* o = new COrder;
  o->DealType = kind;
  o->TT = r.nMarketType;
  o->BS = r.nSide;
  if (kind == 3 || kind == 6) {
    o->OptionFlag = r.nOption1;
    o->QtyAry[5] = r.nOption2;
    o->ProdID2 = r.strSymbol2;
  }
  if (kind == 0) o->OT = r.nValidity;
  o->PT = r.nPriceFlag;
  if (kind != 0) o->Offset = r.nMode;
  o->Cond = r.nTimeInForce;
  o->AccDeal = r.strAccount;
  o->AccKey = r.strText2;
  o->ProdID = r.strSymbol;
  o->NoteText = r.strText4;
  o->Vol = kind == 0 ? r.nQuantity * o->GetVolUnit() : r.nQuantity;
  o->Price = r.dPrice;
  return o;
}

// The option's underlying: the quote library's first related id of the trade API's kind 3.
CString UnderlyingOf(const CString& optionId) {
  CStockMgr2* mgr = StockMgr();
  CStockKey* key = mgr != nullptr && !optionId.IsEmpty() ? mgr->AddThreadUseStockkey(optionId) : nullptr;
  if (key == nullptr) return CString();
  CStringArray ids;
  CStockMgr2::GetRelationIDs(key, 3, ids);
  mgr->DelThreadUseStockkey(optionId);
  return ids.GetSize() > 0 ? ids[0] : CString();
}

void WipeSecrets(YorvP_ACCOUNT_INFO& a) {
  std::memset(a.Password, 0, sizeof a.Password);
  std::memset(a.TradeKey, 0, sizeof a.TradeKey);
}

}  // namespace

CTradeHost::~CTradeHost() = default;

BOOL CTradeHost::IsLoggedIn() { return CMainFrame::IsSessionLoggedIn(); }

DWORD CTradeHost::GetSupportTrade() {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return 0;
  const CString tsid = deal->GetActServiceTSID();
  DWORD support = deal->GetSupportTrade(tsid);
  if ((deal->GetAccountSupportTrade() & 0x10) == 0) support &= ~0x10u;
  return support;
}

BOOL CTradeHost::HasTradeAccount(int nKind) {
  if (nKind == 0) return HasAccountOfType(1) ? TRUE : FALSE;
  if (nKind == 1 || nKind == 2 || nKind == 3 || nKind == 6) return HasAccountOfType(2) ? TRUE : FALSE;
  return FALSE;
}

BOOL CTradeHost::GetAccounts(CPtrArray* pOut, int, BOOL bCopy) {
  if (pOut == nullptr) return FALSE;
  ITSObject* ts = ActiveService();
  if (ts == nullptr) return FALSE;
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    if (!ts->GetAccount(i, &a)) continue;
    // A plug-in gets what names an account, never what unlocks it.
    WipeSecrets(a);
    if (bCopy) {
      pOut->Add(new YorvP_ACCOUNT_INFO(a));
      continue;
    }
    // The host's own record of the account, updated in place so that a plug-in's earlier
    // pointers stay good.
    YorvP_ACCOUNT_INFO* kept = nullptr;
    for (auto& k : m_accounts)
      if (std::strcmp(k->TradeID, a.TradeID) == 0) kept = k.get();
    if (kept == nullptr) kept = m_accounts.emplace_back(std::make_unique<YorvP_ACCOUNT_INFO>()).get();
    *kept = a;
    pOut->Add(kept);
  }
  ts->Release();
  return TRUE;
}

COLORREF CTradeHost::GetColor(int nId) { return ::GetColor(nId); }

int CTradeHost::SearchStock(CWnd* pOwner, CPtrArray* pOut, CString& id, CString& name) {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->SymbolDlgSearchStock(pOwner, pOut, id, name) : 0;
}

int CTradeHost::SearchFuture(CWnd* pOwner, CPtrArray* pOut, CString& id, CString& name) {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->SymbolDlgSearchFuture(pOwner, pOut, id, name) : 0;
}

int CTradeHost::SearchFutureM(CWnd* pOwner, SymbolInfo** ppFirst, int* pFirst, SymbolInfo** ppSecond, int* pSecond) {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->SymbolDlgSearchFutureM(pOwner, ppFirst, pFirst, ppSecond, pSecond) : 0;
}

int CTradeHost::SearchOption(CWnd* pOwner, CPtrArray* pOut, CString& id, CString& name, int* pCallPut) {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->SymbolDlgSearchOption(pOwner, pOut, id, name, pCallPut) : 0;
}

int CTradeHost::SearchOptionM(CWnd* pOwner, SymbolInfo** ppFirst, int* pFirst, SymbolInfo** ppSecond, int* pSecond,
                              CString& name, int* pCallPut, CObject** ppCombo) {
  CDealMgr* deal = DealMgr();
  // The trade API builds no combination object of its own.
  if (ppCombo != nullptr) *ppCombo = nullptr;
  return deal != nullptr ? deal->SymbolDlgSearchOptionM(pOwner, ppFirst, pFirst, ppSecond, pSecond, name, pCallPut) : 0;
}

double CTradeHost::CalcMarginFutures(CString& id, int nVol, double dPrice) {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->CalcGuaranteeMoneyFutures(id, nVol, dPrice) : 0.0;
}

double CTradeHost::CalcMarginFuturesM(CString& id, CString& id2, CString& combined, int nVol, double dPrice) {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->CalcGuaranteeMoneyFuturesM(id, id2, combined, nVol, dPrice) : 0.0;
}

double CTradeHost::CalcMarginOption(CString& id, int nSide, int nOffset, int nVol, double dStrike, double dPremium) {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->CalcGuaranteeMoneyOption(id, nSide, nOffset, nVol, dStrike, dPremium, UnderlyingOf(id))
                         : 0.0;
}

double CTradeHost::CalcMarginOptionM(CObject*, CString& id, int nSide, CString& id2, int nSide2, double dPremium,
                                     int nVol, int) {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->CalcGuaranteeMoneyOptionM(id, nSide, id2, nSide2, dPremium, nVol, UnderlyingOf(id))
                         : 0.0;
}

CString& CTradeHost::ConvertNumber(CString& out, LPCSTR pszText, int nDecimals) {
  out = COrderUtil::ConvertNumber(pszText != nullptr ? pszText : "", nDecimals);
  return out;
}

BOOL CTradeHost::CheckStockAccount() {
  if (HasAccountOfType(1)) return TRUE;
  CString text;
  text.LoadString(63841);
  // Over the frame manager's first main frame, when there is one.
  HWND owner = m_pFrameMgr != nullptr && !m_pFrameMgr->MainFrames().empty() ? m_pFrameMgr->MainFrames().front() : nullptr;
  AppMessageBox(owner, text, MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

BOOL CTradeHost::SendSpecialOrders(CPtrArray* pRecords) {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || pRecords == nullptr) return FALSE;
  CPtrArray orders;
  for (INT_PTR i = 0; i < pRecords->GetSize(); ++i) {
    const auto* record = static_cast<const PluginOrderRecord*>(pRecords->GetAt(i));
    COrder* o = record != nullptr ? OrderOfRecord(*record) : nullptr;
    if (o == nullptr) continue;
    o->Source = "55";
    deal->GetOrderTDate(o);
    orders.Add(o);
  }
  int result = 0;
  if (orders.GetSize() > 0) deal->SendSpecialOrder(&orders, AUTH_NEW, &result, nullptr);
  for (INT_PTR i = 0; i < orders.GetSize(); ++i) delete static_cast<COrder*>(orders.GetAt(i));
  return TRUE;
}

int CTradeHost::GetTradeBarSetting(LPCSTR pszTsid, int nKind, TradeBarSetting& setting) {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->GetTradeBarSetting(pszTsid, nKind, setting) : 0;
}

double CTradeHost::GetTableValue(int nTable, PluginTableParam* pParam) {
  CDealMgr* deal = DealMgr();
  CStockMgr2* mgr = StockMgr();
  if (deal == nullptr || mgr == nullptr || pParam == nullptr) return 0.0;
  CSelEditParam param;
  const CString ids[2] = {pParam->strSymbol, pParam->strSymbol2};
  const CStockKey* keys[2] = {nullptr, nullptr};
  bool missing = false;
  for (int i = 0; i < 2; ++i) {
    if (ids[i].IsEmpty()) continue;
    CStockKey* key = mgr->AddThreadUseStockkey(ids[i]);
    if (key == nullptr) {
      missing = true;
      continue;
    }
    key->UpdateQuote();
    keys[i] = key;
  }
  double value = 0.0;
  if (!missing) {
    param.pKey = keys[0];
    param.pKey2 = keys[1];
    for (int i = 0; i < 5; ++i) param.nValue[i] = pParam->nValue[i];
    param.dValue = pParam->dValue;
    value = deal->GetTableValue(nTable, param);
  }
  for (int i = 0; i < 2; ++i)
    if (keys[i] != nullptr) mgr->DelThreadUseStockkey(ids[i]);
  return value;
}

BOOL CTradeHost::EncryptText(LPCSTR pszText, CString* pOut) {
  return pszText != nullptr && pOut != nullptr && EncryptLocalText(pszText, *pOut);
}

BOOL CTradeHost::DecryptText(LPCSTR pszText, CString* pOut) {
  return pszText != nullptr && pOut != nullptr && DecryptLocalText(pszText, *pOut);
}

int CTradeHost::GetTradeDefaultSetting(LPCSTR pszTsid, TradeDefaultSetting* pSetting) {
  CDealMgr* deal = DealMgr();
  if (pSetting == nullptr || deal == nullptr) return 0;
  const CString tsid = pszTsid != nullptr && *pszTsid != '\0' ? CString(pszTsid) : deal->GetActServiceTSID();
  return deal->GetTradeDefaultSetting(tsid, pSetting);
}

int CTradeHost::SendOrders(CPtrArray* pOrders, int nAuthOption, CWnd* pOwner, int nConfirm) {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || pOrders == nullptr || pOrders->GetSize() == 0) return 0;
  // One order that is none keeps the whole list back.
  for (INT_PTR i = 0; i < pOrders->GetSize(); ++i)
    if (!IsValidOrder(static_cast<const COrder*>(pOrders->GetAt(i)))) return 0;
  int result = 1;
  return deal->SendOrder(pOrders, nAuthOption, &result, pOwner, nConfirm == 0 ? TRUE : FALSE);
}

COrder* CTradeHost::NewOrder(int nFlag) { return nFlag != 0 ? nullptr : new (std::nothrow) COrder; }

int CTradeHost::CheckOrderVolume(COrder* pOrder) {
  if (!IsValidOrder(pOrder)) return 0;
  const int kind = pOrder->DealType;
  CStockMgr2* mgr = StockMgr();
  const bool pooled = mgr != nullptr && (kind == 1 || kind == 2 || kind == 3 || kind == 6);
  CStockKey* key = pooled ? mgr->AddPoolStockKey(pOrder->ProdID) : nullptr;
  const int valid = pOrder->CheckVolValid(key) ? 1 : 0;
  if (key != nullptr) mgr->DelPoolStockKey(pOrder->ProdID);
  return valid;
}

CString& CTradeHost::GetOrderErrorText(CString& out, COrder* pOrder, int nCode, int nWithSymbol, int nTradeType) {
  out = IsValidOrder(pOrder)
            ? COrderUtil::OrderCheckErrorString(nCode, nWithSymbol != 0 ? pOrder->ProdID : CString(), nTradeType)
            : CString();
  return out;
}

int CTradeHost::GetOrderTradeDate(COrder* pOrder) {
  CDealMgr* deal = DealMgr();
  return deal != nullptr && IsValidOrder(pOrder) ? deal->GetOrderTDate(pOrder) : 0;
}

CString& CTradeHost::GetEmptyText(CString& out, int, int) {
  out.Empty();
  return out;
}

BOOL CTradeHost::GetSetting(int nKind, LPCSTR* ppszName, int* pOut) {
  if (ppszName == nullptr || *ppszName == nullptr || pOut == nullptr || std::strcmp(*ppszName, "Yorv_OFFSET") != 0)
    return FALSE;
  if (nKind != 1 && nKind != 2 && nKind != 3 && nKind != 6) return FALSE;
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return FALSE;
  // The futures after-order word says which offset the order forms start with.
  const int word = deal->GetTradeSetting()->nFutAfter;
  if (word & 0x01) *pOut = 2;
  else if (word & 0x02) *pOut = 3;
  return TRUE;
}

BOOL CTradeHost::GetDefaultSymbol(int nType, CString& out) {
  if (nType == 0) {
    out = "2330.TW";
    return TRUE;
  }
  if (nType != 1) return FALSE;
  // The first futures contract of the symbol table.
  CStockMgr2* mgr = StockMgr();
  CGoxSymbolListMgr* lists = mgr != nullptr ? mgr->GetSymbolListMgr() : nullptr;
  SymbolInfo* infos = nullptr;
  int count = 0;
  if (lists == nullptr || !lists->GetSymbolInfos(-1, 6, &infos, &count)) return FALSE;
  const BOOL found = count > 0 ? TRUE : FALSE;
  if (found) out = CString(std::string(infos[0].szSymbol, strnlen(infos[0].szSymbol, sizeof infos[0].szSymbol)).c_str());
  delete[] infos;
  return found;
}

int CTradeHost::OrderKindOfSymbol(int nSymbolType, int nSubType) {
  switch (nSymbolType) {
    case 1: return 0;
    case 6: return nSubType == 1 ? 6 : 1;
    case 9: return 2;
    case 12: return 5;
    case 16: return 4;
    default: return 99;
  }
}

BOOL CTradeHost::GetOrderKindOfSymbol(LPCSTR* ppszId, int* pOut) {
  CStockMgr2* mgr = StockMgr();
  if (ppszId == nullptr || *ppszId == nullptr || **ppszId == '\0' || pOut == nullptr || mgr == nullptr) return FALSE;
  const CString id = *ppszId;
  CStockKey* key = mgr->AddPoolStockKey(id);
  if (key == nullptr) return FALSE;
  *pOut = OrderKindOfSymbol(key->GetSymbolType(), key->GetSubType());
  mgr->DelPoolStockKey(id);
  return TRUE;
}

void CTradeHost::GetDefaultFuturesList(CStringArray& out) {
  out.RemoveAll();
  CStockMgr2* mgr = StockMgr();
  CGoxSymbolListMgr* lists = mgr != nullptr ? mgr->GetSymbolListMgr() : nullptr;
  if (lists == nullptr) return;
  // The index futures of the market's futures group, by their display ids.
  if (lists->GetGoxSymbolCount("G01010,G11010010", 2) > 0) {
    for (const char* id : {"FITX*1.TF", "FITE*1.TF", "FITF*1.TF", "FIMTX*1.TF"}) {
      CStockKey* key = mgr->AddPoolStockKey(id);
      if (key == nullptr) continue;
      CString shown;
      if (!key->GetReadID(shown)) key->GetID(shown);
      out.Add(shown);
      mgr->DelPoolStockKey(id);
    }
  }
  // The index option nearest the money: the first of the options group whose id carries the
  // index option's price rounded down to a hundred after its first character; else the last.
  const char* options = "G01010,G11010110";
  CString number;
  if (CStockKey* key = mgr->AddPoolStockKey("TXO00.TF")) {
    key->UpdateQuote();
    const long price = key->GetField(48);
    mgr->DelPoolStockKey("TXO00.TF");
    if (price != static_cast<long>(0x80000000)) number.Format("%d", static_cast<int>(price / 100 * 100));
  }
  const int count = lists->GetGoxSymbolCount(options, 2);
  CString chosen;
  for (int i = 0; i < count; ++i) {
    SymbolInfo info{};
    if (!lists->GetGoxSymbolInfo(options, i, &info, 2)) continue;
    const CString id(std::string(info.szSymbol, strnlen(info.szSymbol, sizeof info.szSymbol)).c_str());
    chosen = id;
    if (!number.IsEmpty() && id.Find(number) > 0) break;
  }
  out.Add(chosen);
}

BOOL CTradeHost::GetPriceSettingFlag(int nKind) {
  CDealMgr* deal = DealMgr();
  if ((nKind != 0 && nKind != 5) || deal == nullptr) return FALSE;
  const int word = deal->GetTradeSetting()->nStockAfter;
  return (word & 0x400) != 0 || (word & 0x01) != 0 ? TRUE : FALSE;
}

// ---- The quote and order utility host ----

CQuickTradeHost::CQuickTradeHost() = default;
CQuickTradeHost::~CQuickTradeHost() { Shutdown(); }

BOOL CQuickTradeHost::Init() {
  if (!CPluginQuickTradeService::Init()) return FALSE;
  m_logs[0] = std::make_unique<CGoxLog>(nullptr, "QuickTrade", "QuickTrade", TRUE, TRUE);
  m_logs[1] = std::make_unique<CGoxLog>(nullptr, "QuickTrade2", "QuickTrade2", TRUE, TRUE);
  return TRUE;
}

void CQuickTradeHost::Shutdown() {
  m_logs[0].reset();
  m_logs[1].reset();
  CPluginQuickTradeService::Shutdown();
}

CString CQuickTradeHost::FormatNumber(double dValue) {
  CString text;
  text.Format("%.4f", dValue);
  if (text.Find('.') >= 0) {
    text.TrimRight('0');
    text.TrimRight('.');
  }
  return text;
}

BOOL CQuickTradeHost::IsNumberText(const CString& strText) {
  int digits = 0, minus = 0, points = 0;
  for (int i = 0; i < strText.GetLength(); ++i) {
    const char c = strText[i];
    if (c >= '0' && c <= '9') ++digits;
    else if (c == '-') ++minus;
    else if (c == '.') ++points;
  }
  return digits > 0 && minus <= 1 && points <= 1 ? TRUE : FALSE;
}

BOOL CQuickTradeHost::IsEqual(double a, double b) { return std::fabs(a - b) < 1e-7 ? TRUE : FALSE; }
BOOL CQuickTradeHost::IsGreaterOrEqual(double a, double b) { return a > b || IsEqual(a, b) ? TRUE : FALSE; }
BOOL CQuickTradeHost::IsLessOrEqual(double a, double b) { return a < b || IsEqual(a, b) ? TRUE : FALSE; }

BOOL CQuickTradeHost::CheckTickTime(int nServerHHMMSS, int nTickSeconds, CString* pMessage) {
  CString server;
  server.Format("%06d", nServerHHMMSS);
  CString message;
  BOOL keep = FALSE;
  if (server.GetLength() != 6 || nServerHHMMSS < 0) {
    message.Format("HalpGetServerTime GetLength != 6 - %s", server.GetString());
  } else {
    const int sh = std::atoi(server.Mid(0, 2)), sm = std::atoi(server.Mid(2, 2)), ss = std::atoi(server.Mid(4, 2));
    const int th = nTickSeconds / 3600, tm = nTickSeconds / 60 % 60, ts = nTickSeconds % 60;
    long serverAt = sh * 3600L + sm * 60 + ss;
    const long tickAt = th * 3600L + tm * 60 + ts;
    const char* prefix = "";
    // The server has passed midnight, the tick has not.
    if (serverAt - tickAt < -3600) {
      serverAt += 86400;
      prefix = " Server time add 24 Hour -";
    }
    if (serverAt < tickAt) {
      message.Format("Future tick -%s ServerTime:%d:%d:%d < TickTime:%d:%d:%d", prefix, sh, sm, ss, th, tm, ts);
      keep = TRUE;
    } else if (serverAt - tickAt < 30) {
      keep = TRUE;
    } else {
      message.Format("Drop tick -%s ServerTime:%d:%d:%d : TickTime:%d:%d:%d", prefix, sh, sm, ss, th, tm, ts);
    }
  }
  if (pMessage != nullptr) *pMessage = message;
  return keep;
}

double CQuickTradeHost::StepPrice(const CString& strSymbol, const CString& strText, BOOL bUp, double dPrice) {
  if (!strText.IsEmpty()) return bUp ? dPrice + 1 : dPrice - 1;
  CStockMgr2* mgr = StockMgr();
  CStockKey* key = mgr != nullptr ? mgr->AddPoolStockKey(strSymbol) : nullptr;
  if (key == nullptr) return 0.0;
  key->UpdateQuote();
  int base = 1;
  for (int d = key->GetDecimalPt(); d > 0; --d) base *= 10;
  const int p = static_cast<int>(base * dPrice + 0.1);
  int next = bUp ? key->FindUpperPrice(p) : key->FindLowerPrice(p);
  const long lower = key->GetField(SF_DOWNLIMIT), upper = key->GetField(SF_UPLIMIT);
  const long none = static_cast<long>(0x80000000);
  if (lower != none && lower > 0 && next < lower) next = static_cast<int>(lower);
  else if (upper != none && upper > 0 && upper < next) next = static_cast<int>(upper);
  mgr->DelPoolStockKey(strSymbol);
  CString text;
  text.Format("%.4f", static_cast<double>(next) / base);
  return std::atof(text.GetString());
}

CString CQuickTradeHost::GetFieldText(const CString& strSymbol, int nFieldId) {
  CStockMgr2* mgr = StockMgr();
  CStockKey* key = mgr != nullptr && !strSymbol.IsEmpty() ? mgr->AddPoolStockKey(strSymbol) : nullptr;
  if (key == nullptr) return "--";
  key->UpdateQuote();
  CString text;
  key->GetFieldString(nFieldId, text);
  mgr->DelPoolStockKey(strSymbol);
  return text.IsEmpty() ? CString("--") : text;
}

int CQuickTradeHost::GetDecimalBase(const CString& strSymbol) {
  CStockMgr2* mgr = StockMgr();
  CStockKey* key = mgr != nullptr && !strSymbol.IsEmpty() ? mgr->AddPoolStockKey(strSymbol) : nullptr;
  if (key == nullptr) return static_cast<int>(0x80000000);
  int base = 1;
  for (int d = key->GetDecimalPt(); d > 0; --d) base *= 10;
  mgr->DelPoolStockKey(strSymbol);
  return base;
}

BOOL CQuickTradeHost::IsTradeSimType(int nType) {
  CDealMgr* deal = DealMgr();
  return deal != nullptr && deal->IsTradeSimType(nType);
}

int CQuickTradeHost::LogLevelOf(int nLevel) { return nLevel == 1 ? 128 : nLevel == 2 ? 64 : nLevel == 3 ? 8 : 256; }

void CQuickTradeHost::WriteLog(int nLog, int nLevel, const CString& strText) {
  if (nLog < 0 || nLog > 1 || !m_logs[nLog]) return;
  // The plug-in's text is written as it stands: it is no format.
  (*m_logs[nLog])(LogLevelOf(nLevel)).Text(strText.GetString());
}

BOOL CQuickTradeHost::CheckForceUpdate(const std::function<void(const CString&, const CString&, BOOL)>& show) {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || m_dVersion == 0.0 || !(deal->GetVersion(10123) > m_dVersion)) return FALSE;
  const BOOL forced = deal->GetForceUpdate(10123).CompareNoCase("Y") == 0 ? TRUE : FALSE;
  if (!forced && m_bNoticeShown) return FALSE;
  m_bNoticeShown = TRUE;
  CString title, text = deal->GetFooterInfo(deal->GetActServiceTSID(), 10123);
  title.LoadString(63839);
  text.Replace("]]>", "");
  if (show) show(title, text, forced);
  return forced;
}
