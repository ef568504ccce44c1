// CLombView: the view of the trade desktop (desktop kind 3). It shows the trade and query views
// of one trade group of the active trade layout as tabs (or, for a single-view group, its one
// view without tabs), with the trade library's order bar above them. Groups are "GroupDoc"
// sections with id 500 + trade type 0..12; SetTradeType switches between them, writing the
// settings of the old group's views and its selected tab back into the layout. Views are made
// by runtime-class name from their "View-<i>" section, at once for "PreCreate" groups, else
// when their tab is first shown. The view keeps the query results its views share.
//
// The order bar (CDesktopTradeBar) is there when the layout has a "TradeBar" section; without
// one the desktop shows its tabs over the whole view. Its trade kind follows the trade type
// (GetBarTradeType); the types without an order form hide it. The bar's forms hand their orders
// to this view, their bar's parent, which checks and sends them as the trade views' own forms
// do: the trade API confirms each with the user before it goes out.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "miratholm/docview/CSharedQueryResult.h"
#include "miratholm/docview/CgoxView.h"
#include "platform/mfc/CArray.h"
#include "miratholm/trade/CViewBase.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "platform/xtp/CXTPTabControl.h"

class CTradeGroup;
class CTradeLayoutDoc;
class CXTPPropExchange;
class COrder;

// Messages of the trade desktop's view.
constexpr UINT WM_LOMB_ACTIVATETAB = 0x55E;  // activate the selected tab's view
constexpr UINT WM_LOMB_SELECTTAB = 0x5C3;    // lParam: the tab to select
constexpr UINT kLombTabControlId = 6945;
constexpr int kNoTradeType = 13;

// The trade desktop's own order bar: the trade library's bar (CTradeBar) with the desktop's
// mode and key handling. Keys other than Tab, Enter and Escape stay with an edit box that has
// the focus, so the desktop's accelerators do not take the letters typed into the form.
class CDesktopTradeBar : public CTradeBar {
 public:
  // The bar's mode (3 on the desktop, 4 for trade type 12).
  int m_nMode = 0;

  // The market information and support mask of the service, and the quote line: the library's
  // bar takes them from its forms, so these only give a place to follow them.
  virtual void SetupMarketInfo(const CString& strKey) {}
  virtual void SetSupportTrade(DWORD dwMask) {}
  virtual void EnableQuote(BOOL bEnable) {}
  // Makes the bar's window, a child of the parent.
  virtual BOOL TradeBarCreate(CWnd* pParent) { return CTradeBar::TradeBarCreate(pParent); }
  virtual void ChangeTrade(int nKind, BOOL bReset) { CTradeBar::ChangeTrade(nKind, bReset); }
  // Whether the shown trade kind has an order form.
  virtual BOOL HasActiveTradeDlg() const { return GetActiveForm() != nullptr; }
  // The stock form takes the trade manager's credit type; the other forms have none.
  virtual void SetStockDialogMode(int nDisplayMode, int nCreditType);
  // The shown form is told the service and whether it is connected.
  virtual void NotifyTradeService(const CString& strServiceId, BOOL bConnected, int nValue);
  // Keys typed into an edit box of the form stay the box's but for Tab, Enter and Escape; the
  // bar's command bars see a key first (Escape ends their customise mode, a toolbar box keeps
  // its keys), then the bar's own translation.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  // The bar's command bars see each message first: the idle update refreshes their controls, a
  // colour or settings change their paint manager.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// The trade layout's attribute naming the class (a CTradeBarLayout) that lays out its bar.
inline constexpr char kClassBarLayoutHandler[] = "ClassBarLayoutHandler";

// Prepares the bar (market information, the layout handler the trade layout of pParent's main
// frame names, the service's support mask, mode, quotes, trade kind) and makes its window under
// pParent, which becomes its owner; a stock form takes display mode 4 and the trade manager's
// credit type. FALSE without a bar, without the trade
// manager, or without an active order dialog afterwards.
BOOL SetupTradeBar(const CString& strKey, CDesktopTradeBar* pBar, CWnd* pParent, int nValue, BOOL bEnableQuotes);

class CLombView : public CgoxView, public ITradeViewHost {
  DECLARE_DYNCREATE(CLombView)
 public:
  CLombView();
  ~CLombView() override;

  // Shows the group 500 + nType (0..12). FALSE for another type, without a registry or when
  // the layout's group cannot be read.
  BOOL SetTradeType(int nType);
  // The trade-bar kind of a trade type (99: no bar).
  int GetBarTradeType(int nType) const;
  CWnd* GetActiveTabWindow() const override;
  BOOL IsAutoQueryHeld() const override { return m_nAutoQueryHold != 0; }
  // The group's "QueryView" place, the "PreOrderView" one for the second.
  POINT GetAfterOrderPlace(BOOL bSecond) const override;
  POINT GetOrderViewPlace() const override;
  int GetServiceKind() const override { return m_nTradeType; }
  // A command the active tab's view left goes to this view's document.
  BOOL RouteDocumentCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // While non-zero the views of a newly shown group do not query by themselves.
  int m_nAutoQueryHold = 0;
  // The shown tab's view fits its columns to their contents (the last one stretched); a tab
  // whose view is not made yet fits when it is.
  void AutoSizeActiveTab();
  CString GetActiveTabTitle() const;
  CViewBase* GetTabView(int nIndex) const;
  // The view of a tab of the shown group, made (hidden) when it is not made yet.
  CViewBase* MakeTabView(int nIndex);
  CString GetTabCaption(int nIndex) const;
  int GetTabCount() const;
  int GetSelectedTab() const;
  // Loads or saves the settings of the shown group's views (every tab, or the selected one).
  void ExchangeViewStates(BOOL bLoading, BOOL bAll);
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected, int nValue);
  void RecreateTradeBar();
  CDesktopTradeBar* GetTradeBar() const { return m_pTradeBar; }
  CXTPTabControl& GetTabControl() { return m_tabs; }
  BOOL IsSingleView() const { return m_bSingleView; }
  CWnd* GetSingleView() const { return m_pSingleView; }
  int GetGroupId() const { return m_nGroupId; }

  BOOL AddSharedResult(const CSharedQueryResultPtr& p) { return m_results.Add(p); }
  CSharedQueryResultPtr FindSharedResult(const CString& strName, int nFirst, int nSecond) const {
    return m_results.Find(strName, nFirst, nSecond);
  }
  std::vector<CSharedQueryResultPtr> FindSharedResultsByName(const CString& strName) const { return m_results.FindByName(strName); }
  const CSharedQueryResultList& GetSharedResults() const { return m_results; }

  // Read by the main frame and the views.
  int m_nTradeType = kNoTradeType;
  POINT m_ptViewLocations[5] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  // Objects for the next activated view (owned; each released with argument 1).
  CPtrArray* m_pHandoverList = nullptr;

  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override {}
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
  void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override {}
  void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override {}

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg LRESULT OnActivateTabMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnSelectTabMsg(WPARAM, LPARAM);
  afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
  // The bar's forms: -1 sends their order (TRUE when it went out), -5 asks for the service again.
  afx_msg LRESULT OnTradeBarMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CTradeLayoutDoc* GetActiveTradeLayout() const;
  CString GetActiveTradePaneKey() const;
  CTradeGroup* GetGroup(int nGroupId) const;
  void RememberBarTrade();
  void CloseGroup();
  // Destroys and deletes a view of the group (NULL: nothing).
  void DestroyTabView(CWnd* pView);
  BOOL LoadGroupTabs(int nGroupId);
  CViewBase* CreateTabView(int nGroupId, int nIndex);
  CViewBase* CreateTradeView(CRuntimeClass* pClass, int nIndex, DWORD dwFooter, DWORD dwViewData, int nNoTitle);
  void ExchangeTabView(CXTPPropExchange* pGroup, int nIndex, BOOL bLoading);
  void ActivateCurrentTab();
  void SelectTab(int nIndex);
  void ReleaseHandoverList();
  void RecalcLayout();
  void DestroyTradeBar();
  void CreateDesktopTradeBar();
  BOOL SendBarOrder(COrder* pOrder);

  CXTPTabControl m_tabs;
  // The view of each tab (NULL until made), owned.
  std::vector<CViewBase*> m_tabViews;
  CWnd* m_pSingleView = nullptr;
  CDesktopTradeBar* m_pTradeBar = nullptr;
  CSharedQueryResultList m_results;
  int m_nBarTrade = 99;
  BOOL m_bSingleView = FALSE;
  BOOL m_bFitWhenShown = FALSE;
  int m_nGroupId = 0;
};
