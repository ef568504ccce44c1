// CWebTradeWnd: the brokerage's web trade page for the active trade service, in an HTML message
// window (child 11050). The broker information of the service names the start page and the
// web trade page (its action addresses 5 and 2: the service file's Config "Logout", the page
// shown while no order is asked for, and "TradeBar", with the application macros expanded). The trade page is loaded with the user's sign-on parameters
// appended (a: the user, b: the branch, then the stamp, the hash and the enciphered account the
// sign-on builder makes under the service's sign key; never the password); an order the program
// routes here becomes the page's request for its symbol, side and price. The trade library's
// notice 0x563 with wParam 0 reloads the page while the user is logged in.
//
// UI thread only.
#pragma once
#include "miratholm/web/CHtmlMessageWnd.h"

class COrder;

class CWebTradeWnd : public CWnd {
 public:
  static constexpr UINT kPageId = 11050;
  static constexpr UINT kStrNoWebTrade = 47431;

  CWebTradeWnd();
  ~CWebTradeWnd() override;

  void LoadStartPage();
  BOOL NavigateTo(const CString& url);
  void ReloadTradePage();
  BOOL GetTradeUrl(CString& url);
  BOOL GetStartUrl(CString& url);
  void PlaceOrder(const COrder* pOrder);
  // The sign-on parameters ("?a=...&b=...&c=...&d=...&e=..."); FALSE when the builder cannot
  // make them (no sign key): then only a and b are given.
  BOOL BuildSignOnParams(CString& params);
  // The order parameters ("&f=...&g=...&h=0&i=...").
  static CString BuildOrderParams(const COrder& order);
  // The address as the log may show it: every value of a sign-on parameter masked.
  static CString MaskSignOnValues(const CString& url);
  CHtmlMessageWnd& GetPage() { return m_msgWnd; }
  const CString& GetLastUrl() const { return m_strLastUrl; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnTradeRefresh(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CHtmlMessageWnd m_msgWnd;
  CString m_strLastUrl;
};

// A top-level window that shows the web trade page (the frame's web trade command opens it);
// one per process, brought to the front when it is open already.
void OpenWebTradeWindow(CWnd* pOwner);
CWebTradeWnd* GetOpenWebTradeWnd();
