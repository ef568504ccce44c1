// CViewBase: the base of the trade and query views that the trade desktop shows as tabs. The
// desktop creates a view by runtime-class name from the view's entry of the trade layout, sets
// its owner, footer id and title flag, creates its (hidden child) window, gives it the entry's
// trade type and lets it read its settings from the entry. The base lays out the view's parts
// (top, bottom bar, list, fill window) in a fixed chain, paints its background double-buffered
// and offers the check-all toggle of a report grid's check column.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "platform/mfc/CArray.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/afxwin.h"

class CGoxHtmlCtrl;
constexpr UINT kFooterWndId = 6932;

class CXTPPropExchange;
class CXTPReportControl;
class CListCtrl;
class CComboBox;
class COrder;

// What a view asks of the desktop view that holds it (the trade desktop implements it).
class ITradeViewHost {
 public:
  virtual ~ITradeViewHost() = default;
  // The window of the view in the selected tab; NULL when none.
  virtual CWnd* GetActiveTabWindow() const = 0;
  // Non-zero while the desktop holds back the automatic query of auto-query views.
  virtual BOOL IsAutoQueryHeld() const { return FALSE; }
  // Where the desktop goes after an order was sent: x the group command, y the tab; the
  // second place is for an order whose flags have bit 1 set. (-1, -1) when it goes nowhere.
  virtual POINT GetAfterOrderPlace(BOOL bSecond) const { return {-1, -1}; }
  // The desktop's order view (where an order is entered again), as GetAfterOrderPlace gives places.
  virtual POINT GetOrderViewPlace() const { return {-1, -1}; }
  // The desktop's trade group (its service kind: 0 stocks, 4 after hours, 5 odd lots, 11 the
  // emerging board, ...); -1 for none.
  virtual int GetServiceKind() const { return -1; }
  // The desktop's selected tab; -1 when it does not say.
  virtual int GetSelectedTabIndex() const { return -1; }
  // Keeps the parameter that the view of the tab activated next gets in OnTabEnter.
  virtual void SetTabEnterParam(int nParam) {}
  // A command the view did not handle goes to the desktop's document; FALSE: not handled.
  virtual BOOL RouteDocumentCommand(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) { return FALSE; }
};

// To the desktop holding a view: select the tab lParam of the shown trade group.
constexpr UINT kMsgSelectOwnerTab = 0x5C3;
// To the main frame: show the trade group wParam (500 + its kind) with the tab lParam.
constexpr UINT kMsgSwitchTradeGroup = 0x5C2;

// To the main frame after an order went out: wParam the group (command - 500) in the low word
// and the tab in the high word, lParam a heap COrder the frame deletes.
constexpr UINT kMsgOrderSent = 0x55F;
// To the main frame with orders to prepare: wParam as kMsgOrderSent's (the place of the view to
// take them), lParam a heap CHandoverObject the frame hands to that view and then releases.
constexpr UINT kMsgHandOver = 0x560;

// To the frame's active view, from its child frame (wParam non-zero: shown): the desktop that
// holds the view was shown again.
constexpr UINT kMsgViewShownAgain = 0x630;

// A view of the document the desktop shows: the desktop makes the view of its selected tab its
// frame's active view, so commands reach that view and then the document. The owner (the
// desktop, the trade book, a container) deletes the view; its window going leaves the object.
class CViewBase : public CView {
  DECLARE_DYNCREATE(CViewBase)
 public:
  CViewBase();
  ~CViewBase() override;

  // The desktop of the view was shown again (bShown, kMsgViewShownAgain): the view brings itself
  // up to date; the base has nothing to do.
  virtual BOOL OnViewShown(BOOL bShown) { return TRUE; }

  // The entry's "ViewData".
  virtual void SetTradeType(DWORD dwType) { m_nTradeType = (int)dwType; }
  // Loads (pPX loading) or saves the view's settings.
  virtual void DoPropExchange(CXTPPropExchange* pPX) {}
  virtual void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {}
  // Tells SetTradeService the active service and whether it is logged in; nothing without
  // the trade API.
  void ShowActiveService();
  // Forgets the view's rows.
  virtual void ClearData() {}
  // The tab is left (FALSE keeps it) / entered with the parameter the desktop kept.
  virtual BOOL OnTabLeave() { return TRUE; }
  virtual void OnTabEnter(int nParam) {}
  // Objects handed over by the view that asked for this tab (NULL when none); the base takes
  // none of them (the desktop releases the list).
  virtual void TakeHandover(CPtrArray* pList) {}
  // A trade link's last steps on the view it showed: a query view selects the account and
  // queries it (bQuery); a trade view shows the order bar's tab. FALSE: the view has none.
  virtual BOOL SelectAccount(LPCSTR pszAccount, BOOL bQuery) { return FALSE; }
  virtual BOOL SelectAccountAndQuery(LPCSTR pszAccount, BOOL bQuery) { return SelectAccount(pszAccount, bQuery); }
  virtual BOOL SelectTradeTab(int nTab) { return FALSE; }
  // Fits the view's columns to their contents (bStretch: the last one takes the rest of the
  // width); FALSE: the view has no columns.
  virtual BOOL AutoSizeColumns(BOOL bStretch) { return FALSE; }
  // Runs when the window is made and again each time the desktop shows the view's tab (the
  // framework's initial-update message).
  void OnInitialUpdate() override;
  int GetInitialUpdateCount() const { return m_nInitialUpdates; }

  // The layout chain: the client rectangle is split at the fill window's top; the part above
  // goes to LayoutTop; below it the footer bar takes the bottom strip, the list the rows it
  // shows (at most nMaxRows) above that, and the fill window the rest.
  virtual void RecalcLayout(CRect rcClient, CWnd* pFill, CListCtrl* pList, int nListWidth, CWnd* pBar, int nMaxRows);
  virtual void LayoutTop(CRect rcTop) {}
  virtual CRect LayoutBottomBar(CRect rc, CWnd* pBar);
  virtual CRect LayoutList(CRect rc, CListCtrl* pList, int nListWidth, int nMaxRows);
  virtual CRect LayoutFill(CRect rc, CWnd* pFill);

  virtual void CheckAll() {}
  virtual void UncheckAll() {}
  virtual void CheckAllBuy() {}
  virtual void CheckAllSell() {}
  virtual void PaintBackground(CDC* pDC, const CRect& rc);
  // The item index of the grid's check column; -1: none.
  virtual int GetCheckColumnIndex() const { return -1; }

  // The header of a report grid was clicked (the grid's 0x698 with the column, or a
  // notification with the click point): on the check column the check-all flag flips, and
  // every check of the column follows it (Toggle...) or CheckAll / UncheckAll run.
  BOOL ToggleCheckAllOnHeaderClick(CXTPReportControl* pGrid, CPoint ptClient);
  BOOL CheckAllOnHeaderClick(CXTPReportControl* pGrid, CPoint ptClient);
  BOOL IsCheckAll() const { return m_bCheckAll; }

  int GetTradeType() const { return m_nTradeType; }
  void SetFooterId(DWORD dwFooter) { m_dwFooterId = dwFooter; }
  DWORD GetFooterId() const { return m_dwFooterId; }
  void SetShowTitle(BOOL bShow) { m_bShowTitle = bShow; }
  BOOL GetShowTitle() const { return m_bShowTitle; }
  // Whether an order view's trade bar shows its indicator (on by default).
  void SetIndicator(BOOL bEnable) { m_bIndicator = bEnable; }
  BOOL GetIndicator() const { return m_bIndicator; }
  BOOL IsAutoQuery() const { return m_bAutoQuery; }
  BOOL IsInitialised() const { return m_bInitialised; }
  // The owner set by the desktop, else the parent.
  CWnd* GetOwnerWnd() const { return GetOwner() != nullptr ? GetOwner() : GetParent(); }
  // The desktop that holds the view, when its owner is one.
  ITradeViewHost* GetViewHost() const { return dynamic_cast<ITradeViewHost*>(GetOwnerWnd()); }
  // The window of the desktop's selected tab; NULL when the owner is no desktop.
  CWnd* GetOwnerActiveTabWnd() const;
  // Shows the tab nTab of the desktop's group of kind nKind (0 stays 0, 5 becomes 11, 7
  // becomes 5, any other the group shown now), the view there getting nParam in OnTabEnter: in
  // place when that group is shown, else through the main frame. FALSE when the owner is no
  // desktop or nothing could be posted.
  BOOL SwitchOwnerTab(int nKind, int nTab, int nParam);
  // The trade API's trade type of a view's trade type.
  static int TransformTradeType(int nType);
  // After a send that went out: posts kMsgOrderSent with a copy of the order to the main frame
  // holding the view, for the desktop's after-order place. FALSE (nothing posted) when the
  // owner is no desktop, the desktop has no such place or there is no frame.
  BOOL PostOrderSent(const COrder& order) const;
  // The same for the desktop's order view: the order is to be entered again there.
  BOOL PostOrderToOrderView(const COrder& order) const;
  // Fills a filter combo of the view: with bShortList the trade types (all, board lots, after
  // hours, odd lots), else the order states (all, working, partly filled, filled, failed; the
  // working and filled items in their other wording with bAltText). The item data is the
  // filter's number. Selects the first item and lets the view's own selection handler run (a
  // CBN_SELCHANGE posted to the view). FALSE without a combo window.
  BOOL FillFilterCombo(CComboBox* pCombo, BOOL bShortList, BOOL bAltText);
  // Completes an order before it is shown or sent: its exchange and market from the markets its
  // service (TSID, else the active one) trades (by the symbol's suffix; a foreign order without
  // one takes the service's first foreign market), its name when it has none (the quote
  // library's name, else the code itself), and its price decimals where they are -1 (2 for
  // stocks and emerging stocks, 4 for futures and options, 3 for the others). Nothing for null.
  static void PrepareOrder(COrder* pOrder);
  // The trade kind as the views name it: cash (0), then kinds 1-7 and 8-10 each by its own text;
  // empty for any other kind. The grid rows name fewer kinds in their own words (the records'
  // GetTradeTypeText); a view's own cells take this one.
  static CString GetTradeTypeText(CString* pOut, int nTradeType);

  // The footer strip's height (no footer window: 0).
  int GetFooterWndHeight() const;
  void ExcludeFooter(CRect& rc) const {
    if (!rc.IsRectEmpty()) rc.bottom -= GetFooterWndHeight();
  }
  // The active service's footer of that number along the bottom edge: its page or HTML text at
  // the height the service gives; none when the service has neither or no height for it.
  BOOL LoadFooter(DWORD dwFooterId);
  CGoxHtmlCtrl* GetFooterWnd() const { return m_pFooter.get(); }

 protected:
  // Posts kMsgOrderSent with a copy of the order for a desktop place (x the group command).
  BOOL PostOrderToPlace(POINT place, const COrder& order) const;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override {}
 public:
  // The view's own handlers, then the desktop's document (no framework document: the desktop
  // that holds the view passes it on).
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg void OnPaint();
  afx_msg int OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }
  afx_msg LRESULT OnInitialUpdateMsg(WPARAM, LPARAM);
  afx_msg LRESULT OnViewShownMsg(WPARAM wParam, LPARAM) { return OnViewShown(wParam != 0 ? TRUE : FALSE); }
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()
  void PlaceFooter();

  int m_nTradeType = -1;
  BOOL m_bShowTitle = TRUE;
  BOOL m_bIndicator = TRUE;
  bool m_bCheckAll = false;
  bool m_bInitialised = false;
  // Subclasses set it in their constructors: the view redoes its initial update (and its query)
  // on every activation of its tab.
  bool m_bAutoQuery = false;
  DWORD m_dwFooterId = 0;
  int m_nInitialUpdates = 0;
  int m_nFooterHeight = 0;
  std::unique_ptr<CGoxHtmlCtrl> m_pFooter;
};

// A new trade view of a runtime class, not yet created as a window: owned by pOwner, with its
// footer id and title flag; NULL (nothing left behind) when the class makes no CViewBase.
CViewBase* NewOwnedTradeView(CRuntimeClass* pClass, CWnd* pOwner, DWORD dwFooterId, BOOL bShowTitle);

// A view of views: its own title stands for the tab caption in the desktop's title. Its entry
// of the trade layout holds the sub-views' entries (View-0, View-1, ... in the same form as the
// desktop's) and "InitView"; each sub-view is one tab of the container's own tab bar, made by its
// runtime-class name the first time its tab is shown, owned like the container (the desktop
// stays every sub-view's owner) and given the trade service the container is given.
class CViewTabContainer : public CViewBase {
  DECLARE_DYNCREATE(CViewTabContainer)
 public:
  CViewTabContainer();
  ~CViewTabContainer() override;
  virtual CString GetTitle() const { return m_strTitle; }
  // Shows its inner tab (the views' own number); FALSE when it has none such. A container made
  // anew opens on its settings' "InitView".
  virtual BOOL SelectInnerTab(int nTab);
  void SetTitle(const CString& strTitle) { m_strTitle = strTitle; }

  void DoPropExchange(CXTPPropExchange* pPX) override;
  void SetTradeService(LPCSTR pszServiceId, BOOL bConnected) override;
  void OnInitialUpdate() override;
  BOOL AutoSizeColumns(BOOL bStretch) override;
  BOOL SelectAccount(LPCSTR pszAccount, BOOL bQuery) override;
  // The sub-view shown now (made when needed); NULL when there is none.
  CViewBase* GetActiveInnerView();
  // The sub-view of that entry number when it was made; NULL otherwise.
  CViewBase* GetInnerView(int nTab) const;
  int GetInnerTabCount() const { return static_cast<int>(m_entries.size()); }
  // The entry number of the shown tab; -1 without tabs.
  int GetSelectedInnerTab() const;
  // The shown tab's caption; empty without one.
  CString GetCurrentTabCaption() const;
  // Shows the tab at that position.
  void SetCurrentTab(int nIndex);
  // A sub-view of the class made now and given a tab at the end: its owner is the container, its
  // window a child of the tab bar (id 0xE900 plus the tabs so far). NULL when the class is not a
  // view of this kind or its window cannot be made.
  CViewBase* AddSubView(CRuntimeClass* pClass, const CString& strCaption, int nIconIndex, DWORD dwViewData,
                        DWORD dwFooterId, BOOL bShowTitle);

 protected:
  struct Entry {
    int nNumber = 0;  // the entry's View- number
    CString strClass, strCaption;
    DWORD dwFooter = 0, dwViewData = 0;
    int nNoTitle = 0;
    int nIconIndex = -1;  // the tab's image; -1: none
    CString strSettings;  // the entry's section as read: the view reads its own keys from it
    CViewBase* pView = nullptr;
  };
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTabSelChange(NMHDR*, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()
  CViewBase* MakeInnerView(Entry& entry);
  void ShowSelected();
  void LayoutTabs();

  CString m_strTitle;
  std::vector<Entry> m_entries;
  std::unique_ptr<class CXTPTabControl> m_pTabs;
  CString m_strServiceId;
  // The sub-view shown last (not owned).
  CViewBase* m_pActive = nullptr;
  BOOL m_bConnected = FALSE;
  BOOL m_bHaveService = FALSE;
};

// Something a view hands to the next activated view; the receiver releases it (argument 1).
class CHandoverObject {
 public:
  virtual ~CHandoverObject() = default;
  virtual void Release(int nHow) { delete this; }
};
