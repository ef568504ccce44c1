// CMiniTradeTabDlg: the floating order dialog (template 25171). It puts the order forms of
// order entry on the tabs of one tab control (6945), one form per kind of order, in the trade
// types' tab order 0, 1, 3, 2, 4, 5, 6, 7 (the stock form for 0, the futures and options form for
// futures (1) and options (3), the spread forms for futures (2) and option (4) spreads, the
// emerging-board form for 5, the Hong Kong form for 6 and the odd-lot form for 7, which only the
// TT11 mode shows); each tab's caption is
// string 62640 + its trade type. The dialog sizes itself to its largest form, selects the form
// that takes an order and loads the order into it, and checks and sends what a form hands it
// (0x537, -1) as the order views do. A pin in its caption keeps it above other windows;
// minimising or closing only hides it, and it cannot be sized vertically (horizontally only
// while expanded, 0x57c).
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "clientlibs/goxUI/COwnerDrawCaptionDlg.h"
#include "platform/mfc/CTabCtrl.h"

class COrder;
class CTradeBarForm;

enum : UINT {
  IDD_MINI_TRADE_TABS = 25171,
  IDC_MINI_TRADE_TABS = 6945,
  kMsgMiniTradeExpand = 0x57c,
  kMsgMiniTradeEnable = 0x70a,
  kMsgMiniTradeTabClick = 0x5e1,  // a click chose another tab (wParam the tab before, lParam the new)
};

class CMiniTradeTabDlg : public COwnerDrawCaptionDlg {
  DECLARE_DYNAMIC(CMiniTradeTabDlg)
 public:
  CMiniTradeTabDlg();
  ~CMiniTradeTabDlg() override;

  // Creates the dialog hidden under the parent.
  BOOL CreateDlg(CWnd* pParent);
  // The main frame the dialog is shown for: it hears the forms' service requests (-15).
  void SetOwnerFrame(HWND hFrame) { m_hOwnerFrame = hFrame; }
  HWND GetOwnerFrame() const { return m_hOwnerFrame; }

  // The tab of an order's market kind (deal type): 0 stock (7 for its odd lots, market types 1
  // and 11), 1 futures, 2 a futures spread, 3 options, 4 an option spread, 5 an emerging-board
  // stock, 6 a Hong Kong stock; -1 when no kind of tab takes it.
  static int TabTypeOfOrder(const COrder& order);
  // The trade types that have a form, in tab order: the active service's order of the trade
  // bar's kinds, else 0, 1, 3, 2, 4, 5, 6, 7; of those only the kinds the service trades
  // (CDealMgr::GetSupportTrade), the foreign one (bit 0x10) only when its accounts trade it too
  // (GetAccountSupportTrade). Without a trade manager there is nothing to ask: every kind.
  static std::vector<int> FormTypes();
  // The kinds of that tab order whose support bit (TradeTypeMask) is in the service's bits,
  // bit 0x10 only when the accounts' bits have it as well.
  static std::vector<int> SupportedFormTypes(const std::vector<int>& order, DWORD dwService, DWORD dwAccounts);
  // A trade type's support bit: 1 stocks (0), 2 futures and their spreads (1, 2), 4 options
  // (3), 8 option spreads (4), 32 emerging-board stocks (5), 16 foreign stocks (6), 128 odd lots
  // (7); 0 for any other type.
  static DWORD TradeTypeMask(int nType);
  // What a click that chose another tab tells the dialog: the forms' message (0x537) with code -3
  // and an order of the new tab's form (its symbol; deal type 3 for the option spread form), then
  // 0x5e1 with the tab selected before and the new one. The odd-lot form also shows the
  // service's odd-lot hint.
  static void NotifyTabClick(CWnd* pDialog, CTradeBarForm* pForm, int nType, int nOldTab, int nNewTab);
  // A form of that trade type under the parent (NULL when there is none of that kind here).
  static std::unique_ptr<CTradeBarForm> CreateForm(int nType, CWnd* pParent);
  // The forms' size.
  static CSize FormSize();
  // Readies an order for a form: the empty price marker becomes no price; returns the auto-price
  // flag (1: a single order without a price while the service is connected, the form then
  // prices it).
  static int PrepareOrderForForm(COrder* pOrder, BOOL bConnected);

  // Selects the order's tab and loads the order into its form (in the TT11 mode for odd lots);
  // FALSE for no order, TRUE (nothing loaded) when no tab takes it.
  BOOL ShowOrder(const COrder* pOrder, int nAutoPrice);
  // The active service's accounts and state to every form.
  void UpdateTradeService();
  // Every form hidden and every tab removed; then the tabs of one trade type (-1: all).
  void ClearTabs();
  void AddTabs(int nType);
  // Only type-7 forms shown (nothing else) and title 62649 with the flag, else every other
  // form and title 62648.
  void SetTT11Mode(BOOL bTT11);

  int GetTabCount() const;
  // The trade type of a tab (-1: none) and of the selected tab.
  int TabType(int nTab) const;
  int SelectedTabType() const;
  BOOL SelectTab(int nTab);
  // The form shown on the selected tab; NULL when none.
  CTradeBarForm* GetSelectedForm() const;
  // The form of a trade type; NULL when there is none.
  CTradeBarForm* GetForm(int nType) const;

  BOOL IsTopMost() const { return m_bTopMost; }
  void ToggleTopMost();
  BOOL IsExpanded() const { return m_bExpanded; }
  // The pin in window coordinates (empty until the caption was drawn).
  CRect GetPinRect() const { return m_rcPin; }

  void DrawTitleBarDetail(BOOL bActive, CDC* pDC) override;
  void SetToolTips() override;

 protected:
  BOOL OnInitDialog() override;
  // Enter does not close the dialog.
  void OnOK() override {}
  // Escape hides it.
  void OnCancel() override { ShowWindow(SW_HIDE); }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnDestroy();
  afx_msg void OnClose() { ShowWindow(SW_HIDE); }
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg LRESULT OnNcHitTest(CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
  afx_msg LRESULT OnFormMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnExpand(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIgnored(WPARAM, LPARAM) { return 1; }
  afx_msg LRESULT OnEnableForms(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct Form {
    int type;
    std::unique_ptr<CTradeBarForm> wnd;
  };
  void CreateForms();
  void FitToForms();
  void ShowSelectedForm();
  void ApplyTopMost();
  void DrawPin(CDC* pDC);
  // Checks and sends a form's order; the form's status line says why one was refused.
  BOOL SendFormOrder(COrder* pOrder);
  BOOL PinHot() const;

  CTabCtrl m_tabs;
  std::vector<Form> m_forms;
  std::vector<int> m_tabTypes;  // the trade type of each tab
  HWND m_hOwnerFrame = nullptr;
  BOOL m_bTopMost = FALSE;
  BOOL m_bExpanded = FALSE;
  BOOL m_bPinHover = FALSE;
  int m_nExtraWidth = 0;
  int m_nFormWidth = 0, m_nFormHeight = 0;
  CRect m_rcPin;
  BOOL m_bInitialised = FALSE;
  BOOL m_bTT11 = FALSE;
  int m_nShownTab = -1;  // the tab whose form shows
};
