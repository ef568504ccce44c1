// CMiniTradeTabPage: the order forms on tabs as a page of the quick-report pane (its mini-trade
// report). The same forms and tab order as the floating order dialog (CMiniTradeTabDlg), as a
// child window that fills its pane: it selects the form of a symbol linked to it (0x601) or of
// an order handed to it (0x537, -11) when the service's accounts trade that kind, tells its
// pane the trade type shown (0x5e2) so the pane keeps it, checks and sends a form's order as
// the order views do, hands the forms' service requests (-15) to the window the pane names
// (0x5e0) and passes clicks on to the pane; F5 refreshes the pane and F10
// becomes its command 6206, other keys stay in the forms.
//
// UI thread only.
#pragma once
#include <memory>
#include <vector>

#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/afxwin.h"

class COrder;
class CTradeBarForm;

enum : UINT {
  kMsgMiniTradeOwner = 0x5e0,
  kMsgMiniTradeDealType = 0x5e2,
  kMsgMiniTradeSymbol = 0x601,
};

class CMiniTradeTabPage : public CWnd {
  DECLARE_DYNAMIC(CMiniTradeTabPage)
 public:
  // The page opens on the tab of that trade type (0 to 7; the first tab otherwise).
  explicit CMiniTradeTabPage(int nInitialType = 0);
  ~CMiniTradeTabPage() override;

  BOOL Create(CWnd* pParent, UINT nId);
  // The window that takes the forms' orders (0x537, -1); none: nothing is sent.
  void SetOwnerWindow(HWND hOwner) { m_hOwner = hOwner; }

  // The form of a symbol: FALSE (nothing changes) for an unknown symbol, one of no kind with a
  // form here, or one the service's accounts do not trade.
  BOOL ShowSymbol(const CString& strSymbol);
  // Selects the order's tab, tells the pane, and loads the order; FALSE for no order.
  BOOL ShowOrder(const COrder* pOrder, int nAutoPrice);
  // The same, only when the active service's accounts trade the order's kind.
  BOOL ShowOrderIfSupported(const COrder* pOrder, int nAutoPrice);
  BOOL SelectTradeType(int nType);
  void UpdateTradeConnection();
  // A trade service's login state (0x46e kind 8): the service's key, then 0 logged out, else in.
  struct ServiceNotice {
    char szKey[64];
    int nState;
  };

  int GetTabCount() const { return static_cast<int>(m_tabTypes.size()); }
  int SelectedTabType() const;
  CTradeBarForm* GetForm(int nType) const;
  CTradeBarForm* GetSelectedForm() const { return GetForm(SelectedTabType()); }
  // The accounts' market bit of a tab's trade type (0 for a type without one).
  static DWORD TradeTypeMask(int nType);
  // The two legs of a futures spread's symbol ("first/second"); FALSE when it has not two, or a
  // leg has no trade id.
  static BOOL SpreadLegs(const CString& strSymbol, CString* pFirst, CString* pSecond);

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  // Every form takes the active service, connected or not.
  void TellForms(BOOL bConnected);
  afx_msg LRESULT OnFormMessage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOwner(WPARAM wParam, LPARAM) {
    m_hOwner = reinterpret_cast<HWND>(wParam);
    return 1;
  }
  afx_msg LRESULT OnSymbol(WPARAM wParam, LPARAM);
  afx_msg LRESULT OnServiceNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIgnored(WPARAM, LPARAM) { return 1; }
  DECLARE_MESSAGE_MAP()

 private:
  struct Form {
    int type;
    std::unique_ptr<CTradeBarForm> wnd;
  };
  void ShowSelectedForm();
  // Key and mouse messages for the pane: TRUE when the message is eaten.
  BOOL ForwardToPane(MSG* pMsg);

  CTabCtrl m_tabs;
  std::vector<Form> m_forms;
  std::vector<int> m_tabTypes;
  int m_nShownTab = -1;  // the tab whose form shows
  HWND m_hOwner = nullptr;
  int m_nInitialType = 0;
};
