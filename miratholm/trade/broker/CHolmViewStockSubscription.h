// The share-subscription tab: no grid and no query; its button opens the brokerage's
// subscription page for the account in the user's browser. Under the title band the view holds
// a page window (6934), emptied when the trade service goes away. The page's address comes from the
// broker's setting of the view (text field 2 of the view setting whose id is the view's footer
// id): a template whose first two "%s" take the account's branch and number.
#pragma once
#include <memory>

#include "miratholm/trade/view/CViewTitleBase.h"

class CGoxHtmlCtrl;

// The address of the template for an account "branch-number": the branch padded with "0" to
// at least 3 characters and the number to at least 7 (only the first "-" splits), each put in
// place of one "%s" as it is (percent-encoded where an address needs it), in order. The
// template is never used as a format: any other "%" sequence stays as written. Empty for an
// empty template or an account without "-".
CString FormatSubscriptionAddress(const CString& strTemplate, const CString& strAccount);

class CHolmViewStockSubscription : public CViewTitleBase {
  DECLARE_DYNCREATE(CHolmViewStockSubscription)
 public:
  CHolmViewStockSubscription();
  ~CHolmViewStockSubscription() override;
  BOOL ReselectOnRefresh() const override { return FALSE; }
  // The button is never disabled: the view sends no request.
  void OnQueryState(int) override {}
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  int UpdateDisplay() override;
  CGoxHtmlCtrl* GetPageWnd() const { return m_pPage.get(); }
  // The title band's gradient, down to the page placeholder (669; the whole client area
  // without one).
  void PaintBackground(CDC* pDC, const CRect& rc) override;
  BOOL MakeRequest() override { return TRUE; }
  int ParseResult(ITSResult*) override { return TRUE; }
  BOOL IsAccountAccepted(const TradeAccount* pAccount) const override { return IsStockAccount(pAccount); }
  // The page's address for the selected account; empty without a template or account.
  CString GetPageAddress() const;
  // Opens the page; FALSE when there is no address or the browser cannot take it.
  BOOL OpenSubscriptionPage();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnOpenPage();
  afx_msg LRESULT OnRequeryPage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
  // The page window from the placeholder 669 (kept under the title band) down to the footer;
  // without the placeholder the page keeps its size and place.
  void PlacePage();

 private:
  std::unique_ptr<CGoxHtmlCtrl> m_pPage;
  CStatic m_pagePlace;
};
