/*
 * Joins the plug-ins to the program's trade API, quote library and dialogs. One host builds,
 * checks and sends orders and answers questions about accounts and margins. The other sets up a
 * group of small interface objects, for order rules, logs, pooled quotes and formatting, which
 * plug-ins call through raw pointers that hold until Shutdown. Methods look up the deal or stock
 * manager per call and fall back to a neutral answer, such as 0, FALSE or an empty text, when it
 * is absent. Quote keys are borrowed by symbol and have to be given back under the same symbol,
 * either to the thread's set or to the pool, whichever they came from.
 */
#include "miratholm/app/AppTradeHosts.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "clientlibs/GoxLog/GoxLog.h"
#include "miratholm/session/trade/TradeUidStore.h"
#include "miratholm/panes/signals/CHtmlMessageDlg.h"
#include "miratholm/common/text/SymbolLookup.h"
#include "miratholm/common/text/ValueValidity.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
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
  // The object comes back with a reference that the caller has to give up with Release, as
  // HasAccountOfType and GetAccounts do after their loops.
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
}

// Tells whether the active service has an account whose Type equals the given one. The loop ends
// through its condition instead of returning, so that Release runs on a hit as well as on a miss.
// An account that cannot be read counts as no match and the search goes on.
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
  // Only kinds 0, 1, 2, 3 and 6 make an order; the caller owns the new object and has to expect
  // null for the rest.
  const int kind = r.nKind;
  if (kind != 0 && kind != 1 && kind != 2 && kind != 3 && kind != 6) return nullptr;
  auto* o = new COrder;
  o->DealType = kind;
  o->TT = r.nMarketType;
  o->BS = r.nSide;
  // Kinds 3 and 6 have a second symbol, so only they fill ProdID2 and the two option fields. The
  // other kinds keep what the COrder constructor put there.
  if (kind == 3 || kind == 6) {
    o->OptionFlag = r.nOption1;
    o->QtyAry[5] = r.nOption2;
    o->ProdID2 = r.strSymbol2;
  }
  // OT is set for kind 0 only and Offset for the other kinds only, so a record's nValidity or
  // nMode is ignored where it does not apply.
  if (kind == 0) o->OT = r.nValidity;
  o->PT = r.nPriceFlag;
  if (kind != 0) o->Offset = r.nMode;
  o->Cond = r.nTimeInForce;
  o->AccDeal = r.strAccount;
  o->AccKey = r.strText2;
  o->ProdID = r.strSymbol;
  o->NoteText = r.strText4;
  // For kind 0 the record counts in trading units and the order in single ones: if GetVolUnit
  // gives 1000, a quantity of 3 becomes a Vol of 3000. It is asked of the order itself, so this
  // stays below the lines that set the kind, the trade type and the symbol.
  o->Vol = kind == 0 ? r.nQuantity * o->GetVolUnit() : r.nQuantity;
  o->Price = r.dPrice;
  return o;
}

// The option's underlying: the quote library's first related id of the trade API's kind 3.
CString UnderlyingOf(const CString& optionId) {
  // Borrows the option's key for the thread, copies the related ids out and gives the key back
  // before returning. An empty id, an unknown symbol or an option without related ids all yield an
  // empty text, which the margin calls pass on as it is.
  CStockMgr2* mgr = StockMgr();
  CStockKey* key = mgr != nullptr && !optionId.IsEmpty() ? mgr->AddThreadUseStockkey(optionId) : nullptr;
  if (key == nullptr) return CString();
  CStringArray ids;
  CStockMgr2::GetRelationIDs(key, 3, ids);
  mgr->DelThreadUseStockkey(optionId);
  return ids.GetSize() > 0 ? ids[0] : CString();
}

// Zeroes both arrays over their full size, not just up to the terminator. It changes the record it
// is given, so GetAccounts calls it on its local copy before that copy goes anywhere.
void WipeSecrets(YorvP_ACCOUNT_INFO& a) {
  std::memset(a.Password, 0, sizeof a.Password);
  std::memset(a.TradeKey, 0, sizeof a.TradeKey);
}

}  // namespace

CTradeHost::~CTradeHost() = default;

BOOL CTradeHost::IsLoggedIn() { return CMainFrame::IsSessionLoggedIn(); }

// Starts from the service's support bits and keeps bit 0x10 only if the accounts' word has it too.
// With 0x13 from the service and 0x03 from the accounts the answer is 0x03; the other bits are not
// checked against the accounts.
DWORD CTradeHost::GetSupportTrade() {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return 0;
  const CString tsid = deal->GetActServiceTSID();
  DWORD support = deal->GetSupportTrade(tsid);
  if ((deal->GetAccountSupportTrade() & 0x10) == 0) support &= ~0x10u;
  return support;
}

// Kind 0 needs an account of type 1, and kinds 1, 2, 3 and 6 share type 2. These are the same five
// kinds that OrderOfRecord accepts; any other is answered with FALSE.
BOOL CTradeHost::HasTradeAccount(int nKind) {
  if (nKind == 0) return HasAccountOfType(1) ? TRUE : FALSE;
  if (nKind == 1 || nKind == 2 || nKind == 3 || nKind == 6) return HasAccountOfType(2) ? TRUE : FALSE;
  return FALSE;
}

// Appends to pOut without clearing it. With bCopy the caller owns each record and must delete it;
// without, the records belong to this host and must not be deleted. TRUE means that a service was
// there, even if it had no account to add.
BOOL CTradeHost::GetAccounts(CPtrArray* pOut, int, BOOL bCopy) {
  if (pOut == nullptr) return FALSE;
  ITSObject* ts = ActiveService();
  if (ts == nullptr) return FALSE;
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    if (!ts->GetAccount(i, &a)) continue;
    // A plug-in gets what names an account, never what unlocks it.
    WipeSecrets(a);
    // The copy is taken after the wipe, so both forms of the answer lack the password and the
    // trade key.
    if (bCopy) {
      pOut->Add(new YorvP_ACCOUNT_INFO(a));
      continue;
    }
    // The host's own record of the account, updated in place so that a plug-in's earlier
    // pointers stay good.
    YorvP_ACCOUNT_INFO* kept = nullptr;
    // Records are matched by TradeID, and a new one is made only when none matches, so an id has
    // one record. Entries of m_accounts are not removed here: an account that has gone keeps its
    // record for old pointers but is no longer added to pOut.
    for (auto& k : m_accounts)
      if (std::strcmp(k->TradeID, a.TradeID) == 0) kept = k.get();
    // Each record has its own heap block behind a unique_ptr. When m_accounts grows only the
    // owning pointers move, and the addresses already handed out stay the same.
    if (kept == nullptr) kept = m_accounts.emplace_back(std::make_unique<YorvP_ACCOUNT_INFO>()).get();
    *kept = a;
    pOut->Add(kept);
  }
  ts->Release();
  return TRUE;
}

// The leading colons matter: without them the name would find this method again and the call would
// recurse without end.
COLORREF CTradeHost::GetColor(int nId) { return ::GetColor(nId); }

// The symbol dialogs all follow this pattern: the deal manager runs the dialog and its result is
// returned unchanged. Without a manager the answer is 0 and the caller's id and name are left as
// they were.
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

// The option calculations also need the underlying, which the plug-in does not supply, so it is
// looked up from the option's id for each call. If the lookup fails, the calculation still runs
// with an empty underlying.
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

// More than a query: when there is no account of type 1 it shows a modal message before it returns
// FALSE, so it should be called where a dialog may appear.
BOOL CTradeHost::CheckStockAccount() {
  if (HasAccountOfType(1)) return TRUE;
  CString text;
  text.LoadString(63841);
  // Over the frame manager's first main frame, when there is one.
  HWND owner = m_pFrameMgr != nullptr && !m_pFrameMgr->MainFrames().empty() ? m_pFrameMgr->MainFrames().front() : nullptr;
  AppMessageBox(owner, text, MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

// Turns plug-in records into orders and sends them in one call. Null records and kinds that make
// no order are skipped, and the rest still go out. TRUE means that the pass ended without an
// exception, which includes a list that produced no order; the send's own result is not reported.
BOOL CTradeHost::SendSpecialOrders(CPtrArray* pRecords) {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || pRecords == nullptr) return FALSE;
  // The orders built so far go on every path, a failure to build or send one among them.
  std::vector<std::unique_ptr<COrder>> built;
  try {
    CPtrArray orders;
    for (INT_PTR i = 0; i < pRecords->GetSize(); ++i) {
      const auto* record = static_cast<const PluginOrderRecord*>(pRecords->GetAt(i));
      std::unique_ptr<COrder> o(record != nullptr ? OrderOfRecord(*record) : nullptr);
      if (!o) continue;
      o->Source = "55";
      deal->GetOrderTDate(o.get());
      // The array holds plain pointers while built owns the objects. Moving the unique_ptr
      // afterwards does not move the order, so the pointer just added stays valid until the method
      // returns.
      orders.Add(o.get());
      built.push_back(std::move(o));
    }
    int result = 0;
    if (orders.GetSize() > 0) deal->SendSpecialOrder(&orders, AUTH_NEW, &result, nullptr);
  } catch (...) {
    return FALSE;
  }
  return TRUE;
}

int CTradeHost::GetTradeBarSetting(LPCSTR pszTsid, int nKind, TradeBarSetting& setting) {
  CDealMgr* deal = DealMgr();
  return deal != nullptr ? deal->GetTradeBarSetting(pszTsid, nKind, setting) : 0;
}

// Borrows keys for up to two symbols, refreshes their quotes and passes them with the numbers to
// the deal manager. The result is 0.0 when a manager or the parameter is missing, and also when a
// named symbol cannot be found.
double CTradeHost::GetTableValue(int nTable, PluginTableParam* pParam) {
  CDealMgr* deal = DealMgr();
  CStockMgr2* mgr = StockMgr();
  if (deal == nullptr || mgr == nullptr || pParam == nullptr) return 0.0;
  CSelEditParam param;
  // Local copies of the ids, so that a key is given back under exactly the text it was borrowed
  // with.
  const CString ids[2] = {pParam->strSymbol, pParam->strSymbol2};
  const CStockKey* keys[2] = {nullptr, nullptr};
  bool missing = false;
  for (int i = 0; i < 2; ++i) {
    // An empty symbol is allowed and leaves its key null; only a symbol that was given but not
    // found counts as missing.
    if (ids[i].IsEmpty()) continue;
    CStockKey* key = mgr->AddThreadUseStockkey(ids[i]);
    if (key == nullptr) {
      missing = true;
      continue;
    }
    key->UpdateQuote();
    keys[i] = key;
  }
  // The value is worked out between borrowing and giving back because param points at the keys. If
  // the first symbol is found and the second is not, the calculation is skipped, the value stays
  // 0.0 and only the first key is given back.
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

// The tests for null come first, and the short circuit keeps the conversion from running on a
// missing text or target.
BOOL CTradeHost::EncryptText(LPCSTR pszText, CString* pOut) {
  return pszText != nullptr && pOut != nullptr && EncryptLocalText(pszText, *pOut);
}

BOOL CTradeHost::DecryptText(LPCSTR pszText, CString* pOut) {
  return pszText != nullptr && pOut != nullptr && DecryptLocalText(pszText, *pOut);
}

int CTradeHost::GetTradeDefaultSetting(LPCSTR pszTsid, TradeDefaultSetting* pSetting) {
  CDealMgr* deal = DealMgr();
  if (pSetting == nullptr || deal == nullptr) return 0;
  // A null or empty id means the service that is active at this moment.
  const CString tsid = pszTsid != nullptr && *pszTsid != '\0' ? CString(pszTsid) : deal->GetActServiceTSID();
  return deal->GetTradeDefaultSetting(tsid, pSetting);
}

// Sends a list of orders that the plug-in has filled in. An empty list, or one entry that is null
// or has no symbol, gives 0 before anything is sent. The last argument turns nConfirm round: 0 is
// passed as TRUE and any other value as FALSE.
int CTradeHost::SendOrders(CPtrArray* pOrders, int nAuthOption, CWnd* pOwner, int nConfirm) {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || pOrders == nullptr || pOrders->GetSize() == 0) return 0;
  // One order that is none keeps the whole list back.
  for (INT_PTR i = 0; i < pOrders->GetSize(); ++i)
    if (!IsValidOrder(static_cast<const COrder*>(pOrders->GetAt(i)))) return 0;
  int result = 1;
  return deal->SendOrder(pOrders, nAuthOption, &result, pOwner, nConfirm == 0 ? TRUE : FALSE);
}

// Only flag 0 yields an order. When memory runs out the plug-in gets null instead of a bad_alloc
// exception, so it has to test the result either way.
COrder* CTradeHost::NewOrder(int nFlag) { return nFlag != 0 ? nullptr : new (std::nothrow) COrder; }

// Answers 1 if the order's volume is valid and 0 if not, with an unusable order or an exception
// during the check also giving 0. Kinds 1, 2, 3 and 6 are checked against the symbol's pooled key;
// other kinds, such as 0, are checked with a null key.
int CTradeHost::CheckOrderVolume(COrder* pOrder) {
  if (!IsValidOrder(pOrder)) return 0;
  const int kind = pOrder->DealType;
  CStockMgr2* mgr = StockMgr();
  const bool pooled = mgr != nullptr && (kind == 1 || kind == 2 || kind == 3 || kind == 6);
  CStockKey* key = pooled ? mgr->AddPoolStockKey(pOrder->ProdID) : nullptr;
  int valid = 0;
  // Exceptions are caught here so that the key's return to the pool below is reached in every
  // case.
  try {
    valid = pOrder->CheckVolValid(key) ? 1 : 0;
  } catch (...) {
    valid = 0;
  }
  if (key != nullptr) mgr->DelPoolStockKey(pOrder->ProdID);
  return valid;
}

// The order is tested before its symbol is read, so a null order gives an empty text. The symbol
// goes into the message only if nWithSymbol is not 0.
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

// Answers a single setting name, compared exactly and with case, and only for kinds 1, 2, 3 and 6.
BOOL CTradeHost::GetSetting(int nKind, LPCSTR* ppszName, int* pOut) {
  if (ppszName == nullptr || *ppszName == nullptr || pOut == nullptr || std::strcmp(*ppszName, "Yorv_OFFSET") != 0)
    return FALSE;
  if (nKind != 1 && nKind != 2 && nKind != 3 && nKind != 6) return FALSE;
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return FALSE;
  // The futures after-order word says which offset the order forms start with.
  const int word = deal->GetTradeSetting()->nFutAfter;
  // Bit 0x01 takes precedence: a word of 0x03 gives 2, and 0x02 alone gives 3. With neither bit
  // set the method still returns TRUE and leaves *pOut alone, so the caller should put its own
  // default there first.
  if (word & 0x01) *pOut = 2;
  else if (word & 0x02) *pOut = 3;
  return TRUE;
}

// Gives a starting symbol for a form: a fixed one for type 0, one from the symbol lists for type 1
// and one from the option months for type 2. Other types return FALSE and leave out unchanged.
BOOL CTradeHost::GetDefaultSymbol(int nType, CString& out) {
  if (nType == 0) {
    out = "2330.TW";
    return TRUE;
  }
  if (nType == 2) {
    // The first option month with strikes: its option nearest the underlying's price now.
    CStockMgr2* mgr = StockMgr();
    if (mgr == nullptr) return FALSE;
    for (const CStrikeMonth& month : mgr->GetOptionMonths()) {
      if (month.strUnderlying.IsEmpty()) continue;
      CStockKey* key = mgr->AddPoolStockKey(month.strUnderlying);
      if (key == nullptr) continue;
      key->UpdateQuote();
      const double price = CStockMgr2::GetPriceNow(key, nullptr, nullptr);
      // The price is a plain number by now, so the key can go back at once. That keeps the two
      // continue paths and the return below from having to release it.
      mgr->DelPoolStockKey(month.strUnderlying);
      const std::vector<CString> nearest = month.GetNearestStrikeList(price);
      // A month without strikes is passed over and the next one is tried; FALSE comes only after
      // the last month.
      if (nearest.empty()) continue;
      out = nearest.front();
      return TRUE;
    }
    return FALSE;
  }
  if (nType != 1) return FALSE;
  // The first futures contract of the symbol table.
  CStockMgr2* mgr = StockMgr();
  CGoxSymbolListMgr* lists = mgr != nullptr ? mgr->GetSymbolListMgr() : nullptr;
  SymbolInfo* infos = nullptr;
  int count = 0;
  // On success the library hands over an array that has to be freed with delete[], which happens
  // below even when the count is 0.
  if (lists == nullptr || !lists->GetSymbolInfos(-1, 6, &infos, &count)) return FALSE;
  const BOOL found = count > 0 ? TRUE : FALSE;
  // The length is capped at the size of the field, because a symbol that fills it completely has
  // no terminator to stop at.
  if (found) out = CString(std::string(infos[0].szSymbol, strnlen(infos[0].szSymbol, sizeof infos[0].szSymbol)).c_str());
  delete[] infos;
  return found;
}

// Maps a symbol's type to an order kind. Type 6 splits on the subtype: with subtype 1 it is kind
// 6, otherwise kind 1. Types without a mapping give 99.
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

// Borrows the pooled key just long enough to read the two type numbers. TRUE means that the symbol
// was found, not that it has an order kind: a symbol of an unmapped type returns TRUE with 99 in
// *pOut.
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

// Fills the list with up to four futures, followed by one option as the last entry. If the symbol
// lists are not available the result is an empty list. Otherwise the last entry is added even when
// no option was found, and it is then an empty text.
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
      // The plain id stands in when the symbol has no display id. A future that cannot be pooled
      // was skipped above, so positions in the list do not tell which future an entry is.
      if (!key->GetReadID(shown)) key->GetID(shown);
      out.Add(shown);
      mgr->DelPoolStockKey(id);
    }
  }
  // The index option nearest the money: the first of the options group whose id carries the
  // index option's price rounded down to a hundred after its first character; else the last.
  const char* options = "G01010,G11010110";
  // The option ids carry whole strike points: the price in points, not the quote's units.
  CString number;
  if (CStockKey* key = mgr->AddPoolStockKey("TXO00.TF")) {
    key->UpdateQuote();
    const int points = static_cast<int>(CStockMgr2::GetPriceNow(key, nullptr, nullptr));
    mgr->DelPoolStockKey("TXO00.TF");
    // Integer division cuts off the last two digits: 17386 / 100 is 173, times 100 is 17300.
    // Without a positive price number stays empty, and the search below then has nothing to match
    // and runs to the last option.
    if (points > 0) number.Format("%d", points / 100 * 100);
  }
  const int count = lists->GetGoxSymbolCount(options, 2);
  CString chosen;
  for (int i = 0; i < count; ++i) {
    SymbolInfo info{};
    if (!lists->GetGoxSymbolInfo(options, i, &info, 2)) continue;
    const CString id(std::string(info.szSymbol, strnlen(info.szSymbol, sizeof info.szSymbol)).c_str());
    // Set before the test, so that chosen is the match if the loop breaks and the last readable id
    // if it does not.
    chosen = id;
    // Find gives -1 for no hit and 0 for a hit at the very start; asking for more than 0 rules out
    // both.
    if (!number.IsEmpty() && id.Find(number) > 0) break;
  }
  out.Add(chosen);
}

// Applies to kinds 0 and 5 only. Either of the bits 0x400 and 0x01 in the stock after-order word
// is enough for TRUE.
BOOL CTradeHost::GetPriceSettingFlag(int nKind) {
  CDealMgr* deal = DealMgr();
  if ((nKind != 0 && nKind != 5) || deal == nullptr) return FALSE;
  const int word = deal->GetTradeSetting()->nStockAfter;
  return (word & 0x400) != 0 || (word & 0x01) != 0 ? TRUE : FALSE;
}


// ---- The plug-ins' quick-trade interfaces ----

namespace {

// The smallest 32-bit integer marks a missing value, because 0 and ordinary negative numbers can
// be real readings. A caller has to compare with it before using a result as a price or an index.
const int kNoValue = static_cast<int>(0x80000000);

// The pooled key of a symbol for one call; it leaves the pool with the holder.
class PooledKey {
 public:
  // A null symbol is taken as empty, and an empty one is not looked up. The holder is then without
  // a key, so each user tests it before using the arrow, which would otherwise go through a null
  // pointer.
  explicit PooledKey(LPCSTR symbol) : m_symbol(symbol != nullptr ? symbol : "") {
    m_mgr = StockMgr();
    m_key = m_mgr != nullptr && !m_symbol.IsEmpty() ? m_mgr->AddPoolStockKey(m_symbol) : nullptr;
  }
  // Releases only what the constructor obtained, under the symbol text kept for that purpose.
  ~PooledKey() {
    if (m_key != nullptr) m_mgr->DelPoolStockKey(m_symbol);
  }
  // A copy would give the same key back a second time when it is destroyed, hence no copying.
  PooledKey(const PooledKey&) = delete;
  PooledKey& operator=(const PooledKey&) = delete;
  CStockKey* operator->() const { return m_key; }
  CStockKey* get() const { return m_key; }
  explicit operator bool() const { return m_key != nullptr; }

 private:
  CString m_symbol;
  CStockMgr2* m_mgr = nullptr;
  CStockKey* m_key = nullptr;
};

// An item's symbol: its text from the third character on.
CString ItemSymbol(IQTItem* item) {
  if (item == nullptr) return CString();
  const CString text = item->GetText();
  // The first two characters are a prefix: a text of XX2330 gives 2330. A text of two characters
  // or fewer has nothing after it and gives an empty symbol.
  return text.GetLength() > 2 ? text.Mid(2) : CString();
}

// Ten to the given power, so 3 gives 1000. Zero and negative powers give 1, and 9 is the highest
// power that fits a 32-bit int.
int TenTo(int power) {
  int v = 1;
  for (int i = 0; i < power; ++i) v *= 10;
  return v;
}

}  // namespace

// Order rules and symbol names for plug-ins. It keeps no state between calls: where a rule needs
// an order, a temporary one is filled with just the fields concerned. Texts are returned through
// the caller's CString, which is emptied or overwritten first.
class CQuickTradeOrderUtil : public IQuickTradeOrderUtil {
 public:
  void GetSymbolFullID(CString& out, LPCSTR pszId, LPCSTR pszExchange, int nSymbolType) override {
    out.Empty();
    if (CDealMgr* deal = DealMgr()) deal->GetSymbolFullID(out, pszId, pszExchange, nSymbolType);
  }
  void GetTradeSymbolName(CString& out, LPCSTR pszId, int nSymbolType) override {
    out.Empty();
    if (CDealMgr* deal = DealMgr()) deal->GetTradeSymbolName(out, pszId, nSymbolType);
  }
  int GetVolUnit(int nDealKind, int nTradeType, LPCSTR pszId) override {
    return COrderUtil::GetVolUnit(nDealKind, nTradeType, pszId != nullptr ? pszId : "");
  }
  // Asks a temporary order for its largest volume. Kinds 1 to 3 use the first symbol's key; kind 6
  // uses the key of the combined id made from both symbols.
  int GetMaxVolume(int nKind, int nMarketType, LPCSTR pszSymbol, LPCSTR pszSymbol2) override {
    COrder order;
    order.DealType = nKind;
    order.TT = nMarketType;
    const CString first = pszSymbol != nullptr ? pszSymbol : "", second = pszSymbol2 != nullptr ? pszSymbol2 : "";
    order.ProdID = second.IsEmpty() ? first : second;
    CString keyed;
    if (!first.IsEmpty()) {
      if (nKind >= 1 && nKind <= 3) keyed = first;
      else if (nKind == 6 && !second.IsEmpty()) keyed = COrderUtil::MakeFutureMProdID(first, second);
    }
    // No key is needed for the other kinds, or when a symbol is left out, and the order is asked
    // with null. Once a key is needed but cannot be pooled, the answer is 0.
    if (keyed.IsEmpty()) return order.GetMaxVol(nullptr);
    PooledKey key(keyed);
    return key ? order.GetMaxVol(key.get()) : 0;
  }
  // Reports 4 if the deal manager's check finds something for the symbol and 0 if not. Only flag 0
  // is handled. The check takes an order, so a temporary one is given the symbol and passed
  // through GetOrderTDate first.
  int CheckDisposal(int nFlag, LPCSTR pszSymbol, void*, CString& out, int nValue) override {
    out.Empty();
    CDealMgr* deal = DealMgr();
    if (nFlag != 0 || deal == nullptr || pszSymbol == nullptr) return 0;
    COrder order;
    order.ProdID = pszSymbol;
    deal->GetOrderTDate(&order);
    int kind = 0;
    return deal->CheckDisposalStock2(&order, 0, out, &kind, nValue) ? 4 : 0;
  }
  void GetVolUnitTypeString(CString& out, int nDealKind, int nTradeType, LPCSTR pszId, int nForm) override {
    out = COrderUtil::GetVolUnitTypeString(nDealKind, nTradeType, pszId != nullptr ? pszId : "", nForm);
  }
  int LookUpSymbol(int nKind, LPCSTR pszText, LPCSTR pszText2, CString& out) override {
    CStockMgr2* mgr = StockMgr();
    CGoxSymbolListMgr* lists = mgr != nullptr ? mgr->GetSymbolListMgr() : nullptr;
    if (lists == nullptr) return 0;
    return lists->GetSymbolTableMgr()->LookUpSymbolGetString(nKind, pszText, pszText2, out);
  }
  // Tries the display id, then the plain id, and keeps the given symbol if both are empty or the
  // symbol cannot be pooled. The result is empty only when nothing was passed in.
  CString& GetReadID(CString& out, LPCSTR pszSymbol) override {
    out = pszSymbol != nullptr ? pszSymbol : "";
    PooledKey key(pszSymbol);
    if (key) {
      CString shown;
      if (!key->GetReadID(shown) || shown.IsEmpty()) key->GetID(shown);
      if (!shown.IsEmpty()) out = shown;
    }
    return out;
  }
};

// Ties one of the host's two logs to the interface a plug-in writes to. It keeps a reference to
// the host and looks the log up by number at each write, so the host has to outlive it.
class CQuickTradeLogSink : public IQuickTradeLog {
 public:
  CQuickTradeLogSink(CQuickTradeHost& host, int nLog) : m_host(host), m_nLog(nLog) {}
  BOOL Write(int nLevel, LPCSTR pszText) override {
    m_host.WriteLog(m_nLog, nLevel, pszText != nullptr ? pszText : "");
    return TRUE;
  }

 private:
  CQuickTradeHost& m_host;
  int m_nLog;
};

// Quote access by symbol for plug-ins. The plug-in has to call AddPoolStockKey before reading and
// DelPoolStockKey when done: the readers look a key up in the pool but do not add one. For a
// symbol not in the pool they return kNoValue, or 0 where the method reports success, an index or
// the decimals.
class CQuickTradeStockUtil : public IQuickTradeStockUtil {
 public:
  int AddPoolStockKey(LPCSTR pszSymbol) override {
    CStockMgr2* mgr = StockMgr();
    return mgr != nullptr && pszSymbol != nullptr && mgr->AddPoolStockKey(pszSymbol) != nullptr ? 1 : 0;
  }
  int DelPoolStockKey(LPCSTR pszSymbol) override {
    CStockMgr2* mgr = StockMgr();
    return mgr != nullptr && pszSymbol != nullptr && mgr->DelPoolStockKey(pszSymbol) ? 1 : 0;
  }
  int GetFieldString(LPCSTR pszSymbol, int nField, CString& out) override {
    CStockKey* key = Key(pszSymbol);
    return key != nullptr ? static_cast<int>(key->GetFieldString(nField, out)) : kNoValue;
  }
  int FindUpperPrice(LPCSTR pszSymbol, int nPrice) override {
    CStockKey* key = Key(pszSymbol);
    return key != nullptr ? key->FindUpperPrice(nPrice) : kNoValue;
  }
  // The quote library has one ladder step each way: the 1 forms step as the others do.
  int FindUpperPrice1(LPCSTR pszSymbol, int nPrice) override { return FindUpperPrice(pszSymbol, nPrice); }
  int FindLowerPrice(LPCSTR pszSymbol, int nPrice) override {
    CStockKey* key = Key(pszSymbol);
    return key != nullptr ? key->FindLowerPrice(nPrice) : kNoValue;
  }
  int FindLowerPrice1(LPCSTR pszSymbol, int nPrice) override { return FindLowerPrice(pszSymbol, nPrice); }
  int FindSpread(LPCSTR pszSymbol, int nPrice) override {
    CStockKey* key = Key(pszSymbol);
    return key != nullptr ? key->FindSpread(nPrice) : kNoValue;
  }
  int GetField(LPCSTR pszSymbol, int nField) override {
    CStockKey* key = Key(pszSymbol);
    return key != nullptr ? static_cast<int>(key->GetField(nField)) : kNoValue;
  }
  int CheckUpperPrice(LPCSTR pszSymbol, int nPrice) override {
    CStockKey* key = Key(pszSymbol);
    return key != nullptr ? key->CheckUpperPrice(nPrice) : kNoValue;
  }
  int GetPriceString(LPCSTR pszSymbol, int nPrice, CString& out, int nFlag) override {
    CStockKey* key = Key(pszSymbol);
    if (key == nullptr) return 0;
    key->GetPriceString(nPrice, out, nFlag);
    return 1;
  }
  BOOL HasStockKey(LPCSTR pszSymbol) override { return Key(pszSymbol) != nullptr ? TRUE : FALSE; }
  int GetTickField(LPCSTR pszSymbol, int nKind, int nPosition, int nField) override {
    CStockKey* key = Key(pszSymbol);
    return key != nullptr ? static_cast<int>(key->GetTickField(nKind, nPosition, nField)) : kNoValue;
  }
  // Brings the ticks up to date and gives up if there are none yet. Positions are counted from 1
  // here and from 0 in the library call, so position 1 asks for index 0.
  int GetTickFieldString(LPCSTR pszSymbol, int nKind, int nPosition, int nField, CString& out, int nForm) override {
    CStockKey* key = Key(pszSymbol);
    if (key == nullptr) return kNoValue;
    key->UpdateTick(nKind);
    if (key->GetTickCurrentIndex(nKind) < 0) return kNoValue;
    return static_cast<int>(key->GetTickFieldString(nKind, nPosition - 1, nField, out, nForm));
  }
  int GetTickCurrentIndex(LPCSTR pszSymbol, int nKind) override {
    CStockKey* key = Key(pszSymbol);
    if (key == nullptr) return 0;
    key->UpdateTick(nKind);
    return key->GetTickCurrentIndex(nKind);
  }
  int GetDecimalPt(LPCSTR pszSymbol) override {
    CStockKey* key = Key(pszSymbol);
    return key != nullptr ? key->GetDecimalPt() : 0;
  }

 private:
  // The key the plug-in pooled (AddPoolStockKey); NULL when it holds none.
  static CStockKey* Key(LPCSTR pszSymbol) {
    CStockMgr2* mgr = StockMgr();
    return mgr != nullptr && pszSymbol != nullptr ? mgr->GetPoolStockKey(pszSymbol) : nullptr;
  }
};

// The entry point a plug-in holds; from it the other interfaces are reached. Those getters return
// pointers that the host owns, so a plug-in must not delete them or use them after Shutdown. Most
// other methods replace null texts with empty ones and pass the work to the host's static
// functions or to the managers.
class CQuickTradeHostApi : public IQuickTradeHost {
 public:
  explicit CQuickTradeHostApi(CQuickTradeHost& host) : m_host(host) {}

  IQuickTradeOrderUtil* GetOrderUtil() override { return m_host.m_pOrderUtil.get(); }
  IQuickTradeLog* GetLog1() override { return m_host.m_pLogSinks[0].get(); }
  IQuickTradeLog* GetLog2() override { return m_host.m_pLogSinks[1].get(); }
  IQuickTradeStockUtil* GetStockUtil() override { return m_host.m_pStockUtil.get(); }
  CWnd* GetMainFrame() override { return GetPluginAppHost()->GetMainFrame(nullptr); }

  CString& FormatValue(CString& out, IQTValueFormatter* pFormatter, int nIndex, IQTSource* pSource,
                       IQTSeries* pSeries) override {
    out = "--";
    if (pFormatter == nullptr || pSource == nullptr) return out;
    // A series fetched here has to be released here, while one passed in stays the caller's.
    // Keeping the fetched one in its own variable makes that difference visible at the end.
    IQTSeries* own = pSeries == nullptr ? pSource->GetSeries() : nullptr;
    IQTSeries* series = pSeries != nullptr ? pSeries : own;
    if (series == nullptr) return out;
    series->Prepare();
    out = Formatted(pFormatter, pSource, series->GetValue(nIndex));
    if (own != nullptr) own->Release();
    return out;
  }
  // Unlike FormatValue it does not fetch a series itself: without one the result is an empty text
  // rather than the two dashes.
  CString& FormatValue2(CString& out, IQTValueFormatter* pFormatter, int a, int b, IQTSource* pSource,
                        IQTSeries* pSeries) override {
    out.Empty();
    if (pFormatter == nullptr || pSource == nullptr || pSeries == nullptr) return out;
    pSeries->Prepare();
    out = Formatted(pFormatter, pSource, pSeries->GetValue2(a, b));
    return out;
  }
  CString& GetSpotID(CString& out, IQTItem* pItem) override {
    out.Empty();
    CStockMgr2* mgr = StockMgr();
    const CString symbol = ItemSymbol(pItem);
    CStockKey* key = mgr != nullptr && !symbol.IsEmpty() ? mgr->AddThreadUseStockkey(symbol) : nullptr;
    if (key == nullptr) return out;
    key->GetSpotID(out);
    mgr->DelThreadUseStockkey(symbol);
    return out;
  }
  bool MakeFutureMProdID(LPCSTR pszFirst, LPCSTR pszSecond, CString& out) override {
    out = COrderUtil::MakeFutureMProdID(pszFirst != nullptr ? pszFirst : "", pszSecond != nullptr ? pszSecond : "");
    return !out.IsEmpty();
  }
  bool FutureMID2TwoID(LPCSTR pszCombined, CString& first, CString& second) override {
    return COrderUtil::FutureMID2TwoID(pszCombined != nullptr ? pszCombined : "", &first, &second) != FALSE;
  }
  // Picks the quote field that a trade bar should start from, according to the user's setting for
  // this trade kind, and returns its raw integer price. Divide by ten to the power of *pDecimals
  // to get the real price. An unknown symbol returns 0 and leaves *pDecimals alone.
  int GetBarPrice(IQTItem* pItem, int nSide, int* pDecimals, int nTradeKind) override {
    CStockMgr2* mgr = StockMgr();
    CDealMgr* deal = DealMgr();
    const CString symbol = ItemSymbol(pItem);
    CStockKey* key = mgr != nullptr && !symbol.IsEmpty() ? mgr->AddThreadUseStockkey(symbol) : nullptr;
    if (key == nullptr) return 0;
    const CTPSettingType* type = deal != nullptr ? deal->GetTradeSetting()->GetTPSettingType(nTradeKind) : nullptr;
    int field = 0;
    if (type != nullptr) {
      // Type 0 uses field '0' for both sides. Type 1 gives '1' for a buy and '2' for a sell, and
      // type 2 swaps them. Any other combination leaves field at 0, and the price is then 0
      // without a quote being read.
      const int bar = type->GetBarPriceType();
      if (bar == 0) field = '0';
      else if (bar == 1 && nSide == 'B') field = '1';
      else if (bar == 1 && nSide == 'S') field = '2';
      else if (bar == 2 && nSide == 'B') field = '2';
      else if (bar == 2 && nSide == 'S') field = '1';
    }
    int price = 0;
    if (field != 0) {
      key->UpdateQuote();
      CString text;
      price = static_cast<int>(key->GetFieldString(field, text));
    }
    if (pDecimals != nullptr) *pDecimals = key->GetDecimalPt();
    mgr->DelThreadUseStockkey(symbol);
    return price;
  }
  double StepPrice(LPCSTR pszSymbol, LPCSTR pszText, BOOL bUp, double dPrice) override {
    return CQuickTradeHost::StepPrice(pszSymbol != nullptr ? pszSymbol : "", pszText != nullptr ? pszText : "", bUp,
                                      dPrice);
  }
  CString& GetFieldText(CString& out, LPCSTR pszSymbol, int nField) override {
    out = CQuickTradeHost::GetFieldText(pszSymbol != nullptr ? pszSymbol : "", nField);
    return out;
  }
  double GetPriceNow(LPCSTR pszSymbol, CString& out) override {
    out.Empty();
    PooledKey key(pszSymbol);
    if (!key) return 0.0;
    key->UpdateQuote();
    return CStockMgr2::GetPriceNow(key.get(), &out, nullptr);
  }
  // Price of a two-symbol combination: the sum when both sides are equal, otherwise the second
  // minus the first. Both symbols must be available, or the result is 0.0 with an empty text.
  double GetSpreadPrice(LPCSTR pszSymbol, LPCSTR pszSymbol2, int nSide, int nSide2, int nDealKind, CString& out) override {
    out.Empty();
    PooledKey first(pszSymbol), second(pszSymbol2);
    if (!first || !second) return 0.0;
    first->UpdateQuote();
    second->UpdateQuote();
    int power1 = 0, power2 = 0;
    // Prices arrive as integers with a power of ten each. Take 1052 with power 1 and 10550 with
    // power 2: the first is raised to 10520 so that both count in hundredths.
    double price1 = static_cast<double>(COrderUtil::GetFitPriceLong3(first.get(), nSide, &power1, nDealKind));
    double price2 = static_cast<double>(COrderUtil::GetFitPriceLong3(second.get(), nSide2, &power2, nDealKind));
    // Both prices in the finer of the two units.
    if (power1 < power2) price1 *= TenTo(power2 - power1);
    else if (power2 < power1) price2 *= TenTo(power1 - power2);
    const int power = power1 > power2 ? power1 : power2;
    // With the larger power as divisor, 10550 - 10520 over 100 gives 0.3 for opposite sides, and
    // the sum gives 210.7 for equal ones.
    const double spread = (nSide == nSide2 ? price2 + price1 : price2 - price1) / TenTo(power);
    out.Format("%f", spread);
    return spread;
  }
  CString& FormatNumber(CString& out, double dValue) override {
    out = CQuickTradeHost::FormatNumber(dValue);
    return out;
  }
  CString& GetPrimaryUID(CString& out) override {
    out.Empty();
    CDealMgr* deal = DealMgr();
    if (deal == nullptr) return out;
    if (CTradeUidEntry* entry = TradeUidStore().FindEntry(deal->GetActServiceTSID())) out = entry->MainUID();
    return out;
  }
  BOOL IsTradeSimType(int nType) override { return CQuickTradeHost::IsTradeSimType(nType); }
  BOOL IsNumberText(LPCSTR pszText) override { return CQuickTradeHost::IsNumberText(pszText != nullptr ? pszText : ""); }
  // TRUE only when the dialog ends with 1, the value of IDOK. Closing or cancelling it counts as
  // no.
  BOOL ShowMessage(LPCSTR pszHtml, LPCSTR pszText, CWnd* pParent) override {
    return m_host.RunMessageDialog(pParent, pszHtml != nullptr ? pszHtml : "", pszText != nullptr ? pszText : "", 43706,
                                   43707, 0, 0, CString()) == 1
               ? TRUE
               : FALSE;
  }
  BOOL SendWarning(int nCode, CWnd* pParent) override {
    return ShowBrokerMessage(nCode, "SendWarning", pParent, CString(), 0) == 1 ? TRUE : FALSE;
  }
  CString& GetTradeID(CString& out, LPCSTR pszSymbol) override {
    // The brokerage trades a symbol by its id without the market's suffix.
    out = pszSymbol != nullptr ? pszSymbol : "";
    // Cuts at the first dot, so 2330.TW becomes 2330. A text that begins with a dot is left whole,
    // since cutting there would leave nothing.
    if (const int dot = out.Find('.'); dot > 0) out = out.Left(dot);
    return out;
  }
  // The typed text through the program's symbol lists (the search dialog, over the first main
  // frame, when it names no single symbol); the group name is the symbol's code-and-name text. The
  // object a plug-in passes is its own and is not read.
  BOOL ResolveSymbol(void*, LPCSTR pszText, CString& symbol, CString& group) override {
    CString id, text;
    // Works on local texts so that symbol and group change only when a symbol was found; after
    // FALSE they hold what they held before.
    if (!ResolveSymbolAndText(GetMainFrame(), pszText != nullptr ? pszText : "", &id, &text)) return FALSE;
    symbol = id;
    group = text;
    return TRUE;
  }
  BOOL IsEqual(double a, double b) override { return CQuickTradeHost::IsEqual(a, b); }
  BOOL IsGreaterOrEqual(double a, double b) override { return CQuickTradeHost::IsGreaterOrEqual(a, b); }
  BOOL IsLessOrEqual(double a, double b) override { return CQuickTradeHost::IsLessOrEqual(a, b); }
  BOOL CheckTickTime(IQTTickSource* pTicks, int nIndex, CString& message) override {
    if (pTicks == nullptr) return FALSE;
    // The server time is a number of the form HHMMSS, while the tick's field is taken as seconds
    // since midnight. CheckTickTime brings the two together.
    return CQuickTradeHost::CheckTickTime(HalpGetServerTime(), pTicks->GetTickField(47, nIndex),
                                          &message);
  }
  BOOL IsValidPrice(int nValue, int nSymbolType, int nMode) override {
    return ::IsValidPrice(nValue, nSymbolType, nMode);
  }
  // Looks up the exchange rate for the symbol's currency. An unknown symbol, a symbol without a
  // currency and a currency missing from the table all give 1.0, which leaves an amount unchanged
  // when multiplied.
  double GetCurrencyRate(LPCSTR pszSymbol) override {
    PooledKey key(pszSymbol);
    if (!key) return 1.0;
    key->UpdateQuote();
    CString currency;
    key->GetFieldString(184, currency);
    double rate = 1.0;
    // In each row column 0 is the currency and column 2 the rate as text, which is why rows of
    // fewer than three columns are skipped.
    CPtrArray* rows = currency.IsEmpty() || currency == "--" ? nullptr : CStockKey::GetInfoArray(12);
    for (INT_PTR i = 0; rows != nullptr && i < rows->GetSize(); ++i) {
      const auto* row = static_cast<const CStringArray*>(rows->GetAt(i));
      // The last row of the currency wins.
      if (row != nullptr && row->GetSize() > 2 && (*row)[0] == currency) rate = std::atof((*row)[2].GetString());
    }
    return rate;
  }
  int ShowMessageEx(LPCSTR pszHtml, LPCSTR pszText, CWnd* pParent, int nWidth, int nHeight) override {
    return m_host.RunMessageDialog(pParent, pszHtml != nullptr ? pszHtml : "", pszText != nullptr ? pszText : "", 0, 0,
                                   nWidth, nHeight, CString());
  }
  // Kinds 0, 1 and 2 show messages 10009, 10004 and 10008, and only the last has a title of its
  // own. Other kinds show nothing and return 0, the same as when the service has no such message.
  int ShowQuickTradeMessage(int nKind, CWnd* pParent) override {
    if (nKind == 2) {
      CString title;
      title.LoadString(59694);
      return ShowBrokerMessage(10008, "QTHelpMsg", pParent, title, 0);
    }
    if (nKind == 1) return ShowBrokerMessage(10004, "QuickTradeMsg", pParent, CString(), 0);
    if (nKind == 0) return ShowBrokerMessage(10009, "QuickTradeMsg", pParent, CString(), 0);
    return 0;
  }
  int GetDecimalBase(LPCSTR pszSymbol) override {
    return CQuickTradeHost::GetDecimalBase(pszSymbol != nullptr ? pszSymbol : "");
  }
  void LoadSymbolColors(int nCount, COLORREF* pOut, int nListIndex) override {
    // The main frame is handed out as a CWnd, and the cast makes sure it really is a CMainFrame
    // before its colours are read. If not, the array stays as it was; otherwise it must have room
    // for nCount colours.
    auto* frame = dynamic_cast<CMainFrame*>(GetMainFrame());
    if (frame != nullptr && pOut != nullptr) frame->GetFrameColorScheme()->LoadSymbolColors(nCount, pOut, nListIndex);
  }
  // Keeps exceptions from reaching the plug-in. A list that was partly filled when one occurred is
  // emptied again, so FALSE from that path does not come with half a result.
  BOOL GetSymbolList(BOOL bByService, LPCSTR pszArgument, CStringArray& out) override {
    out.RemoveAll();
    try {
      return ReadSymbolList(bByService, pszArgument, out);
    } catch (...) {
      out.RemoveAll();
      return FALSE;
    }
  }
  BOOL ReadSymbolList(BOOL bByService, LPCSTR pszArgument, CStringArray& out) {
    CStockMgr2* mgr = StockMgr();
    CGoxSymbolListMgr* lists = mgr != nullptr ? mgr->GetSymbolListMgr() : nullptr;
    if (lists == nullptr) return FALSE;
    CString text;
    BOOL found = FALSE;
    if (bByService) {
      // The argument is an account type: what the active service's accounts of that type hold.
      CDealMgr* deal = DealMgr();
      if (deal == nullptr || pszArgument == nullptr) return FALSE;
      found = lists->GetTSSymbolLists(deal->GetActServiceTSID(), std::atoi(pszArgument), nullptr, text);
    } else {
      // Without an argument the default list is read.
      found = lists->GetSymoblIDList(pszArgument != nullptr && *pszArgument != '\0' ? pszArgument : "KelvoSYSLIST1",
                                     text, LISTID_USER);
    }
    // Splits the text at commas and drops empty parts: 2330,,2317 gives 2330 and 2317. The end of
    // the text counts as a last comma, so the final part is not lost and the loop ends.
    for (int start = 0; found && start < text.GetLength();) {
      int comma = text.Find(',', start);
      if (comma < 0) comma = text.GetLength();
      const CString one = text.Mid(start, comma - start);
      if (!one.IsEmpty()) out.Add(one);
      start = comma + 1;
    }
    return found;
  }
  int ShowMessageStr(LPCSTR pszText, LPCSTR, int nType) override {
    CWnd* frame = GetMainFrame();
    return goxShowMessageStr(frame != nullptr ? frame->GetSafeHwnd() : nullptr, pszText != nullptr ? pszText : "",
                             static_cast<UINT>(nType));
  }
  int SetFilterHwnd(HWND hWnd, int nValue) override {
    if (hWnd == nullptr) return 0;
    // The function takes an array of windows; the address of the parameter serves as an array of
    // one.
    goxSetFilterHwnd(&hWnd, 1, nValue);
    return 1;
  }
  int RemoveFilterHwnd(HWND hWnd) override { return goxRemoveFilterHwnd(hWnd); }

 private:
  CString Formatted(IQTValueFormatter* pFormatter, IQTSource* pSource, int value) {
    // Symbols of type 6 and subtype 1, the pair that OrderKindOfSymbol maps to 6, can have a price
    // of zero or below. For them -5 is formatted as a value, while for other symbols anything up
    // to 0 is shown as two dashes.
    const bool signedValues = pSource->GetSymbolType() == 6 && pSource->GetSubType() == 1;
    if (value == kNoValue || (!signedValues && value <= 0)) return "--";
    return pFormatter->Format(value, 10, pSource->GetDecimals());
  }
  // A message of the active service in the dialog, at the size it asks for.
  int ShowBrokerMessage(int nCode, LPCSTR name, CWnd* pParent, const CString& title, UINT okId) {
    CDealMgr* deal = DealMgr();
    if (deal == nullptr) return 0;
    CString html, text;
    int width = 0, height = 0;
    // Without such a message no dialog opens and the result is 0, which callers that compare with
    // 1 read as not confirmed.
    if (!deal->GetHtmlTextMessage(deal->GetActServiceTSID(), nCode, name, html, text, &width, &height)) return 0;
    return m_host.RunMessageDialog(pParent, html, text, okId, 0, width, height, title);
  }

  CQuickTradeHost& m_host;
};

// ---- The quote and order utility host ----

CQuickTradeHost::CQuickTradeHost() = default;
// Shutdown may already have been called; resetting empty pointers a second time does nothing.
CQuickTradeHost::~CQuickTradeHost() { Shutdown(); }

// Sets up the base service first and creates nothing if that fails. The logs come before the sinks
// that write to them, and the interface object that hands everything out comes last.
BOOL CQuickTradeHost::Init() {
  if (!CPluginQuickTradeService::Init()) return FALSE;
  m_logs[0] = std::make_unique<CGoxLog>(nullptr, "QuickTrade", "QuickTrade", TRUE, TRUE);
  m_logs[1] = std::make_unique<CGoxLog>(nullptr, "QuickTrade2", "QuickTrade2", TRUE, TRUE);
  m_pOrderUtil = std::make_unique<CQuickTradeOrderUtil>();
  m_pLogSinks[0] = std::make_unique<CQuickTradeLogSink>(*this, 0);
  m_pLogSinks[1] = std::make_unique<CQuickTradeLogSink>(*this, 1);
  m_pStockUtil = std::make_unique<CQuickTradeStockUtil>();
  m_pApi = std::make_unique<CQuickTradeHostApi>(*this);
  return TRUE;
}

// Takes things down in the reverse order of use: the interface object before what it hands out,
// the sinks before their logs, the base service at the end. Pointers that plug-ins still hold from
// the getters are dead after this.
void CQuickTradeHost::Shutdown() {
  m_pApi.reset();
  m_pStockUtil.reset();
  m_pLogSinks[0].reset();
  m_pLogSinks[1].reset();
  m_pOrderUtil.reset();
  m_logs[0].reset();
  m_logs[1].reset();
  CPluginQuickTradeService::Shutdown();
}

int CQuickTradeHost::RunMessageDialog(CWnd* parent, const CString& html, const CString& text, UINT okId, UINT cancelId,
                                      int cx, int cy, const CString& title) {
  // When m_messageDialog is set it replaces the built-in dialog completely, and its return value
  // is passed on as the dialog's result.
  if (m_messageDialog) return m_messageDialog(parent, html, text, okId, cancelId, cx, cy, title);
  CHtmlMessageDlg dialog(parent, cx, cy);
  // The HTML when there is one, else the plain text as a page of its own.
  if (!html.IsEmpty()) dialog.SetHtml(html);
  else dialog.SetHtml(text);
  if (!title.IsEmpty()) dialog.SetTitle(title);
  // Button texts are changed only if an OK caption is given; a cancel caption on its own has no
  // effect.
  if (okId != 0) {
    dialog.SetOkCaptionId(okId);
    if (cancelId != 0) dialog.SetCancelCaptionId(cancelId);
    dialog.SetUseCaptionIds(TRUE);
  }
  return static_cast<int>(goxDoModal(&dialog));
}

// Writes up to four decimals without trailing zeros: 12.5 gives 12.5 and 100 gives 100.
CString CQuickTradeHost::FormatNumber(double dValue) {
  CString text;
  text.Format("%.4f", dValue);
  // The dot stops the trimming of zeros, so 100.0000 shrinks to 100. and then loses the dot. A
  // text without a dot is left alone, because its last zeros could belong to the whole number.
  if (text.Find('.') >= 0) {
    text.TrimRight('0');
    text.TrimRight('.');
  }
  return text;
}

// Counts characters instead of parsing: at least one digit, at most one minus and at most one dot.
// Other characters are not counted, so 1,234 passes while 1.2.3 does not.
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

// Prices reach these comparisons through floating-point steps, so differences below 1e-7 count as
// equal. The two functions below build on it: 1.0 is still greater than or equal to 1.00000005.
BOOL CQuickTradeHost::IsEqual(double a, double b) { return std::fabs(a - b) < 1e-7 ? TRUE : FALSE; }
BOOL CQuickTradeHost::IsGreaterOrEqual(double a, double b) { return a > b || IsEqual(a, b) ? TRUE : FALSE; }
BOOL CQuickTradeHost::IsLessOrEqual(double a, double b) { return a < b || IsEqual(a, b) ? TRUE : FALSE; }

// Decides whether a tick is recent enough to keep. Ticks less than 30 seconds old are kept without
// a message, ticks ahead of the server are kept with one, and older ticks are dropped with one.
BOOL CQuickTradeHost::CheckTickTime(int nServerHHMMSS, int nTickSeconds, CString* pMessage) {
  CString server;
  // Leading zeros are restored so that the parts can be cut out by position: 90503 becomes 090503,
  // which is 09:05:03.
  server.Format("%06d", nServerHHMMSS);
  CString message;
  BOOL keep = FALSE;
  // The length alone would let a small negative number through, as -5 is written -00005 and has
  // six characters too. Hence the separate test of the sign.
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
      // For a server time of 00:00:05 and a tick at 23:59:55 the difference is 5 - 86395 = -86390
      // seconds. Adding a day makes it 10, so the tick is kept. The threshold of an hour leaves
      // ticks that are only slightly ahead to the next test.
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

// Moves a price one step up or down. With a text given the step is exactly 1; without one it
// follows the symbol's price ladder and stays within the day's limits. An unknown symbol gives
// 0.0.
double CQuickTradeHost::StepPrice(const CString& strSymbol, const CString& strText, BOOL bUp, double dPrice) {
  if (!strText.IsEmpty()) return bUp ? dPrice + 1 : dPrice - 1;
  CStockMgr2* mgr = StockMgr();
  CStockKey* key = mgr != nullptr ? mgr->AddPoolStockKey(strSymbol) : nullptr;
  if (key == nullptr) return 0.0;
  key->UpdateQuote();
  int base = 1;
  for (int d = key->GetDecimalPt(); d > 0; --d) base *= 10;
  // The library works with integer prices, and the cast cuts off decimals. 0.29 * 100 comes out
  // slightly below 29 in floating point and would become 28; the added 0.1 keeps it at 29.
  const int p = static_cast<int>(base * dPrice + 0.1);
  int next = bUp ? key->FindUpperPrice(p) : key->FindLowerPrice(p);
  const long lower = key->GetField(SF_DOWNLIMIT), upper = key->GetField(SF_UPLIMIT);
  const long none = static_cast<long>(0x80000000);
  // A limit that is missing, zero or negative is ignored. With an upper limit of 1100, a step up
  // to 1105 is brought back to 1100.
  if (lower != none && lower > 0 && next < lower) next = static_cast<int>(lower);
  else if (upper != none && upper > 0 && upper < next) next = static_cast<int>(upper);
  mgr->DelPoolStockKey(strSymbol);
  CString text;
  // Going through a text with four decimals rounds off what the division leaves behind.
  text.Format("%.4f", static_cast<double>(next) / base);
  return std::atof(text.GetString());
}

// Returns two dashes for an unknown symbol and for an empty field alike, so the result can be
// displayed without a further test.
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

// The factor between a price and its integer form: two decimals give 100, none give 1. Without a
// key the result is the same marker as kNoValue, so test for it before dividing.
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
  // Text for an unknown log number, or written before Init or after Shutdown, is dropped without
  // an error.
  if (nLog < 0 || nLog > 1 || !m_logs[nLog]) return;
  // The plug-in's text is written as it stands: it is no format.
  (*m_logs[nLog])(LogLevelOf(nLevel)).Text(strText.GetString());
}

// Tells whether the plug-in must stop because a newer version is required. A notice that is not
// forced is shown once per host and returns FALSE; a forced one is shown at each call and returns
// TRUE.
BOOL CQuickTradeHost::CheckForceUpdate(const std::function<void(const CString&, const CString&, BOOL)>& show) {
  CDealMgr* deal = DealMgr();
  // A version of 0.0 means that it is not known yet, and then nothing is compared.
  if (deal == nullptr || m_dVersion == 0.0 || !(deal->GetVersion(10123) > m_dVersion)) return FALSE;
  const BOOL forced = deal->GetForceUpdate(10123).CompareNoCase("Y") == 0 ? TRUE : FALSE;
  if (!forced && m_bNoticeShown) return FALSE;
  m_bNoticeShown = TRUE;
  CString title, text = deal->GetFooterInfo(deal->GetActServiceTSID(), 10123);
  title.LoadString(63839);
  // Removes the end mark of an XML CDATA section, which would otherwise appear in the message.
  text.Replace("]]>", "");
  if (show) show(title, text, forced);
  return forced;
}

// Shows the notice in the message dialog, with a different button caption for a forced update. The
// dialog's result is not used: how the user closes it does not change the answer.
BOOL CQuickTradeHost::CheckForceUpdate(CWnd* pParent) {
  return CheckForceUpdate([&](const CString& title, const CString& text, BOOL forced) {
    RunMessageDialog(pParent, text, CString(), forced ? 43704 : 43705, 0, 0, 0, title);
  });
}

// The base service's reason to block comes first and ends the check. The plug-in's version is then
// stored once it is known, which has to happen before CheckForceUpdate, since that returns FALSE
// while the version is 0.0.
BOOL CQuickTradeHost::CheckBlocked(HWND hOwner) {
  if (CPluginQuickTradeService::CheckBlocked(hOwner)) return TRUE;
  if (m_dVersion == 0.0 && GetPluginVersion() > 0) m_dVersion = GetPluginVersion();
  return CheckForceUpdate(hOwner != nullptr ? CWnd::FromHandle(hOwner) : nullptr);
}
