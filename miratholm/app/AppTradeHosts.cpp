#include "miratholm/app/AppTradeHosts.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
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

BOOL CTradeHost::IsLoggedIn() const { return CMainFrame::IsSessionLoggedIn(); }

DWORD CTradeHost::GetSupportTrade() const {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr) return 0;
  const CString tsid = deal->GetActServiceTSID();
  DWORD support = deal->GetSupportTrade(tsid);
  if ((deal->GetAccountSupportTrade() & 0x10) == 0) support &= ~0x10u;
  return support;
}

BOOL CTradeHost::HasTradeAccount(int nKind) const {
  if (nKind == 0) return HasAccountOfType(1) ? TRUE : FALSE;
  if (nKind == 1 || nKind == 2 || nKind == 3 || nKind == 6) return HasAccountOfType(2) ? TRUE : FALSE;
  return FALSE;
}

BOOL CTradeHost::GetAccounts(std::vector<YorvP_ACCOUNT_INFO>* pOut) const {
  if (pOut == nullptr) return FALSE;
  ITSObject* ts = ActiveService();
  if (ts == nullptr) return FALSE;
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    if (!ts->GetAccount(i, &a)) continue;
    // A plug-in gets what names an account, never what unlocks it.
    std::memset(a.Password, 0, sizeof a.Password);
    std::memset(a.TradeKey, 0, sizeof a.TradeKey);
    pOut->push_back(a);
  }
  ts->Release();
  return TRUE;
}

COLORREF CTradeHost::GetColor(int nId) const { return ::GetColor(nId); }

CString CTradeHost::ConvertNumber(LPCSTR pszText, int nDecimals) const {
  return COrderUtil::ConvertNumber(pszText != nullptr ? pszText : "", nDecimals);
}

BOOL CTradeHost::CheckStockAccount() const {
  if (HasAccountOfType(1)) return TRUE;
  CString text;
  text.LoadString(63841);
  // Over the frame manager's first main frame, when there is one.
  HWND owner = m_pFrameMgr != nullptr && !m_pFrameMgr->MainFrames().empty() ? m_pFrameMgr->MainFrames().front() : nullptr;
  AppMessageBox(owner, text, MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}

int CTradeHost::GetTradeDefaultSetting(LPCSTR pszTsid, TradeDefaultSetting* pSetting) const {
  CDealMgr* deal = DealMgr();
  if (pSetting == nullptr || deal == nullptr) return 0;
  const CString tsid = pszTsid != nullptr && *pszTsid != '\0' ? CString(pszTsid) : deal->GetActServiceTSID();
  return deal->GetTradeDefaultSetting(tsid, pSetting);
}

int CTradeHost::SendOrders(std::vector<COrder*>& orders, int nAuthOption, CWnd* pOwner) const {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || orders.empty()) return 0;
  CPtrArray list;
  for (COrder* o : orders) {
    // One order that is none (no symbol) keeps the whole list back.
    if (o == nullptr || o->ProdID.IsEmpty()) return 0;
    list.Add(o);
  }
  int result = 1;
  return deal->SendOrder(&list, nAuthOption, &result, pOwner);
}

COrder* CTradeHost::NewOrder(int nFlag) const { return nFlag != 0 ? nullptr : new COrder; }

BOOL CTradeHost::GetDefaultSymbol(int nType, CString& out) const {
  if (nType != 0) return FALSE;
  out = "2330.TW";
  return TRUE;
}

BOOL CTradeHost::GetSetting(int nKind, LPCSTR pszName, int* pOut) const {
  if (pszName == nullptr || pOut == nullptr || std::strcmp(pszName, "Yorv_OFFSET") != 0) return FALSE;
  if (nKind != 1 && nKind != 2 && nKind != 3 && nKind != 6) return FALSE;
  // The price setting carries no extra record of the offset here: nothing to answer.
  return FALSE;
}

BOOL CTradeHost::EncryptText(LPCSTR pszText, CString* pOut) const {
  return pszText != nullptr && pOut != nullptr && EncryptLocalText(pszText, *pOut);
}

BOOL CTradeHost::DecryptText(LPCSTR pszText, CString* pOut) const {
  return pszText != nullptr && pOut != nullptr && DecryptLocalText(pszText, *pOut);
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
