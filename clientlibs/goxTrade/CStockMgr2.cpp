/*
 * Combines a hidden window that relays four messages to a list of listening windows, a pool of
 * quote keys by symbol, and price helpers that work in integer quote units. Create comes before
 * Init, which refuses without a window; until Init has made the pool, the key methods return null
 * or FALSE. The static window procedure finds its manager through the process-wide pointer, which
 * StockMgrStart sets and StockMgrStop clears.
 */
#include "clientlibs/goxTrade/CStockMgr2.h"

#include <algorithm>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "platform/mfc/CWnd.h"
#include "platform/user/message.h"
#include "platform/user/window.h"

namespace {
std::unique_ptr<CStockMgr2> g_stockMgr;
constexpr const char* kClass = "GoxTradeStockMgr2";
}  // namespace

CStockMgr2::CStockMgr2() = default;

CStockMgr2::~CStockMgr2() { Fini(); }

LRESULT CALLBACK CStockMgr2::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_STOCKMGR2_QUOTE || msg == WM_STOCKMGR2_SERVICE || msg == WM_STOCKMGR2_REFRESH ||
      msg == WM_STOCKMGR2_TRADE) {
    CStockMgr2* mgr = StockMgr();
    // Relays only for the window of the current process-wide manager. The four messages end with 0
    // either way and do not reach DefWindowProcA.
    if (mgr && mgr->m_hWnd == hWnd) mgr->Broadcast(msg, wParam, lParam);
    return 0;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

BOOL CStockMgr2::Create(CWnd* pParent, BOOL bNotify) {
  (void)bNotify;
  if (m_hWnd) return FALSE;
  // The initializer runs once per process, so a later manager reuses the window class; a failed
  // registration is remembered and makes every later Create fail too.
  static bool registered = [] {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &CStockMgr2::WndProc;
    wc.lpszClassName = kClass;
    return RegisterClassA(&wc) != 0;
  }();
  if (!registered) return FALSE;
  HWND owner = pParent ? pParent->GetSafeHwnd() : nullptr;
  m_hWnd = CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 0, 0, owner, nullptr, nullptr, nullptr);
  return m_hWnd ? TRUE : FALSE;
}

BOOL CStockMgr2::Init(LPCSTR szEdition, LPCSTR, LPCSTR, BOOL, void* pSymbolList) {
  if (!m_hWnd) return FALSE;
  // The list manager is borrowed: Fini forgets the pointer without deleting it.
  m_pSymbolList = static_cast<CGoxSymbolListMgr*>(pSymbolList);
  m_pool = std::make_unique<CStockkeyPoolMgr>();
  return m_pool->Init(szEdition && *szEdition ? szEdition : "StockMgr2");
}

// Each step tolerates an empty state, so the destructor can run this again after an explicit call.
// Create and Init can follow it to start afresh.
void CStockMgr2::Fini() {
  if (m_pool) m_pool->ClearPoolStockKey();
  m_pool.reset();
  m_pSymbolList = nullptr;
  m_notify.clear();
  if (m_hWnd) DestroyWindow(m_hWnd);
  m_hWnd = nullptr;
}

void CStockMgr2::AddNotifyWnd(HWND hWnd) {
  if (hWnd && std::find(m_notify.begin(), m_notify.end(), hWnd) == m_notify.end()) m_notify.push_back(hWnd);
}

void CStockMgr2::RemoveNotifyWnd(HWND hWnd) {
  m_notify.erase(std::remove(m_notify.begin(), m_notify.end(), hWnd), m_notify.end());
}

int CStockMgr2::Broadcast(UINT msg, WPARAM wParam, LPARAM lParam) {
  // A window may leave the list while it handles the message: go over a copy.
  std::vector<HWND> targets = m_notify;
  int reached = 0;
  for (HWND h : targets) {
    // A destroyed window is passed over but stays listed until RemoveNotifyWnd. One removed by an
    // earlier handler during this loop still gets the message, because the copy keeps it.
    if (!IsWindow(h)) continue;
    SendMessageA(h, msg, wParam, lParam);
    ++reached;
  }
  return reached;
}

CStockKey* CStockMgr2::AddPoolStockKey(LPCSTR szSymbol, int) {
  return m_pool && szSymbol && *szSymbol ? m_pool->AddPoolStockKey(szSymbol) : nullptr;
}

CStockKey* CStockMgr2::GetPoolStockKey(LPCSTR szSymbol) const {
  return m_pool && szSymbol && *szSymbol ? m_pool->GetPoolStockKey(szSymbol) : nullptr;
}

BOOL CStockMgr2::DelPoolStockKey(LPCSTR szSymbol) {
  return m_pool && szSymbol && *szSymbol ? m_pool->DelPoolStockKey(szSymbol) : FALSE;
}

BOOL CStockMgr2::GetProdLotSize(LPCSTR szProdID, int* pLot, int* pFlag) const {
  int lot = 0;
  if (CDealMgr* mgr = DealMgr(); mgr && szProdID) lot = mgr->GetProdLotSize(szProdID);
  // The outs are written on failure as well: a lot of 0 gives unit 1, flag 0 and FALSE, while 1000
  // gives 1000, 1 and TRUE.
  if (pLot) *pLot = lot > 0 ? lot : 1;
  if (pFlag) *pFlag = lot > 0 ? 1 : 0;
  return lot > 0 ? TRUE : FALSE;
}

int CStockMgr2::GetDecimalBase(const CStockKey* pKey, int) {
  if (pKey == nullptr || !pKey->IsValid()) return 1;
  int base = 1;
  // Three decimals give 1000. The cap of nine keeps the product within an int, since ten to the
  // tenth would overflow; negative decimals leave 1.
  for (int i = 0, n = pKey->GetDecimalPt(); i < n && i < 9; ++i) base *= 10;
  return base;
}

double CStockMgr2::GetPriceNow(const CStockKey* pKey, CString* pText, LPCSTR szNone) {
  long price = pKey != nullptr ? pKey->GetField(SF_PRICE) : QUOTE_NOVALUE;
  // Zero and negative prices count as no deal. A null key stays at QUOTE_NOVALUE and leaves
  // through the next check, so pKey can be used without a test below it.
  if (price == QUOTE_NOVALUE || price <= 0) price = pKey != nullptr ? pKey->GetField(SF_REFERENCE) : QUOTE_NOVALUE;
  if (price == QUOTE_NOVALUE || price <= 0) {
    if (pText) *pText = szNone ? szNone : "";
    return 0;
  }
  if (pText) pKey->GetPriceString(static_cast<int>(price), *pText);
  return static_cast<double>(price) / GetDecimalBase(pKey, 0);
}

int CStockMgr2::FindNearestPrice(int nPrice, const CStockKey* pKey) {
  if (pKey == nullptr || !pKey->IsValid() || nPrice == QUOTE_NOVALUE) return nPrice;
  const int up = pKey->CheckUpperPrice(nPrice);
  const int down = pKey->CheckLowerPrice(nPrice);
  // The differences are widened so that they cannot overflow an int. For 1003 between 1000 and
  // 1005, 2 is less than 3 and 1005 wins; the strict comparison sends a tie down.
  return static_cast<long long>(up) - nPrice < static_cast<long long>(nPrice) - down ? up : down;
}

BOOL CStockMgr2::GetProdUpDowmLimit(const CStockKey* pKey, int* pUp, int* pDown) {
  if (pKey == nullptr) return FALSE;
  const long up = pKey->GetField(SF_UPLIMIT), down = pKey->GetField(SF_DOWNLIMIT);
  // Both limits must be positive before either out is written, which lets ClampToLimits return the
  // price unchanged when one is absent.
  if (up == QUOTE_NOVALUE || down == QUOTE_NOVALUE || up <= 0 || down <= 0) return FALSE;
  if (pUp) *pUp = static_cast<int>(up);
  if (pDown) *pDown = static_cast<int>(down);
  return TRUE;
}

int CStockMgr2::ClampToLimits(int nPrice, const CStockKey* pKey) {
  int up = 0, down = 0;
  if (!GetProdUpDowmLimit(pKey, &up, &down)) return nPrice;
  return nPrice > up ? up : nPrice < down ? down : nPrice;
}

CStockMgr2* StockMgr() { return g_stockMgr.get(); }

CStockMgr2* StockMgrStart() {
  // Starting again destroys the former manager, so pointers obtained from it earlier end here. The
  // new one still needs Create and Init.
  g_stockMgr = std::make_unique<CStockMgr2>();
  return g_stockMgr.get();
}

void StockMgrStop() { g_stockMgr.reset(); }
