// CAccountPickerWnd: what the order forms' pickers share. A small resizable dialog (each picker
// its own template), hosted as a child of a pane or as a pop-up, with an account list
// (the active trade service's accounts of the picker's kinds), a query button and a report; the
// query runs through the trade API's request cycle, so the window stays usable while it waits,
// and a new query drops the old answer. A click on a row's linked cell becomes a ready order,
// handed to the picker's taker (the form that opened it). The pickers say which accounts they
// list, which request they send, how they read its answer and which order a cell makes.
//
// UI thread only.
#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/afxwin.h"
#include "platform/xtp/CXTResizeDialog.h"

class COrder;
class CLombReportCtrl;
class ITSObject;
class ITSParam;
class ITSRequest;
class ITSResult;

constexpr UINT kPickerAccountId = 670;
constexpr UINT kPickerQueryId = 743;
constexpr UINT kPickerReportId = 6947;
constexpr UINT WM_PICKER_REQUEST_DONE = 0x539;
// What the stock manager hands on to the pickers it lists, and what they answer to.
constexpr UINT WM_PICKER_SERVICE = 0x46e;   // service state (kind 8), login-server notice (kind 3)
constexpr UINT WM_PICKER_REQUERY = 0x563;   // a window's user query ended (its window, its market)
constexpr UINT WM_PICKER_PUSH = 1174;       // an order or fill report pushed
constexpr UINT WM_PICKER_COLORSET = 0x604;  // the colour set changed
constexpr UINT WM_PICKER_REFRESH = 0x605;   // the owner asks for the data again
constexpr UINT kHostFocusCommand = 6206;    // the host's command of F10

// The input of a window hosted in a pane, for the pane as its own: F5 asks it to refresh
// (0x605) and goes on; F10 becomes its command 6206; the other keys reach it and then the
// window untranslated; button presses reach it and go on; a right-button release is its alone.
// TRUE when the message needs nothing more.
BOOL ForwardInputToParent(CWnd* pParent, MSG* pMsg);

class CAccountPickerWnd : public CXTResizeDialog {
  DECLARE_DYNAMIC(CAccountPickerWnd)
 public:
  using OrderTaker = std::function<void(COrder* pOrder)>;
  // Where a picker's messages go (for tests); a message box by default.
  using MessageSink = std::function<int(CWnd*, const CString&, UINT)>;

  ~CAccountPickerWnd() override;

  // Selects the account (its id) when listed and queries it.
  BOOL SelectAccount(const CString& strAccount);
  // The list becomes that one account, selected, and the automatic query runs: a host that shows
  // one given account. Before the window exists only the query is tried. TRUE.
  virtual BOOL SetSingleAccount(const CString& strAccount);
  // Queries the selected account; FALSE (with the reason shown, for the user's query) without one.
  BOOL Query(BOOL bUser);
  BOOL IsQueryRunning() const { return m_pPending != nullptr; }
  // A click on the row's cell of that column: the order it makes, handed to the taker. FALSE
  // when the cell makes none.
  virtual BOOL OrderFromCell(int nRow, int nColumn) = 0;
  CLombReportCtrl* GetReport() const { return m_pReport; }
  // Before Create: the picker becomes a child window (id nId) of pParent, without a caption,
  // as the quick-report pane hosts it, instead of a pop-up near a point.
  void SetChildOf(CWnd* pParent, UINT nId) {
    m_pChildParent = pParent;
    m_nChildId = nId;
  }
  CComboBox& GetAccountCombo() { return m_account; }
  // Whether the report takes the colour scheme's background (0x604): a picker hosted in a pane
  // does, a pop-up keeps the grid's own.
  BOOL UsesSchemeColour() const { return m_bUseSchemeColour; }
  // Hosted as a child, the host hears the picker's keys and clicks as its own: F5 asks it to
  // refresh (0x605), F10 becomes its command 6206, the other keys and the button presses reach
  // it too and a right-button release is its alone. A pop-up keeps its input.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  int GetRowCount() const;
  // The automatic query: only while the picker shows, of the selected account.
  BOOL Requery();
  // The active service logged in: the accounts anew and a query; else the picker empties.
  void CheckConnection();
  // The market a picker's user query announces and whose announcements it follows: 1 stock, 2
  // futures and options, 3 Hong Kong.
  virtual int RequeryKind() const = 0;
  // The stock manager's kind-8 notice: a service's key and its state (non-zero connected).
  struct ServiceNotice {
    char szKey[64];
    int nState;
  };
  // The login-server notice of kind 3 (a 512-byte record): its type at 72, its text at 76. Type
  // 18 tells the trade windows about the connection: a text starting with 0 (the connection is
  // going) or 2 (it is ready) asks them to look at it again.
  static constexpr int kNoticeSize = 512, kNoticeTypeAt = 72, kNoticeTextAt = 76, kNoticeConnection = 18;

 protected:
  CAccountPickerWnd() = default;

  // The dialog of the picker's template: a child of the host SetChildOf named, else a pop-up
  // owned by pOwner at ptAt with its title; its size, the account list, the query button, the
  // picker's own control beside them, and the report at rcReport. Made hidden.
  BOOL CreatePicker(CWnd* pOwner, CPoint ptAt, OrderTaker taker, const CString& strTitle, CSize size, const CRect& rcReport);
  // The picker's control right of the query button (it gets the dialog font); nullptr fails.
  virtual CWnd* CreateSideControl(DWORD dwChildStyle) = 0;
  // The number of the picker's dialog template.
  virtual UINT TemplateId() const = 0;
  // Enter and Escape close nothing: the picker lives as long as its host keeps it.
  void OnOK() override {}
  void OnCancel() override {}
  virtual void BuildColumns() = 0;
  // The account kinds (the trade API's account type) the list holds.
  virtual bool ListsAccountType(int nType) const = 0;
  virtual BOOL StartRequest(ITSObject* pObject, ITSRequest** ppRequest) = 0;
  // The query's parameters: the day the service trades for accounts of that type (1 stock, 2
  // futures and options, 3 foreign) as yyyymmdd, today when it names none; then the values
  // given; last 1 for an automatic query, 0 for the user's. Null when none can be made; the
  // caller releases it.
  ITSParam* MakeQueryParam(int nAccountType, std::initializer_list<int> values) const;
  // The same with the day given (yyyymmdd).
  ITSParam* MakeQueryParamOn(int nDate, std::initializer_list<int> values) const;
  // Before a query of that account starts (bUser: the user's own, by the query button).
  virtual void BeforeQuery(BOOL /*bUser*/, const CString& /*strAccount*/) {}
  // The answer of the query in flight, for the selected account (rows already cleared).
  virtual void ReadAnswer(ITSResult* pResult, const CString& strAccount) = 0;
  // Shows the rows read; the report is populated and its columns fitted by default.
  virtual void ShowAnswer();
  // The trade service whose accounts the picker lists and asks: the trade API's active one.
  virtual CString ServiceTSID() const;
  // After the user's query was refused and the reason shown.
  virtual void OnQueryRefused() {}
  // The account selected once the list is filled (the kinds of its entries in order): the
  // first entry by default.
  virtual void SelectFilledAccount(const std::vector<int>& kinds);
  virtual MessageSink& Sink() const = 0;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnClose() { DestroyWindow(); }
  afx_msg void OnQueryButton() { Query(TRUE); }
  afx_msg void OnAccountChanged() { Query(FALSE); }
  afx_msg LRESULT OnRequestDone(WPARAM, LPARAM);
  afx_msg LRESULT OnPush(WPARAM, LPARAM) { Requery(); return 1; }
  afx_msg LRESULT OnRefresh(WPARAM, LPARAM) { Requery(); return 0; }
  afx_msg LRESULT OnRequeryBroadcast(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnServiceNotice(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnColorSet(WPARAM, LPARAM);
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override {}
  DECLARE_MESSAGE_MAP()

  void FillAccounts();
  void ClearRows();
  void ReleasePending();
  int ShowMessage(const CString& strText);

  CComboBox m_account;
  CButton m_query;
  CLombReportCtrl* m_pReport = nullptr;
  CWnd* m_pChildParent = nullptr;
  UINT m_nChildId = 0;
  ITSRequest* m_pPending = nullptr;
  BOOL m_bUserQuery = FALSE;  // the query in flight is the user's
  BOOL m_bUseSchemeColour = FALSE;
  OrderTaker m_taker;
  // The controls above the report as they were made (their rectangles): when the window is too
  // narrow for the row only the account list narrows, down to 10 pixels, and the controls right
  // of it follow it.
  struct RowControl {
    HWND hWnd;
    CRect rc;
  };
  std::vector<RowControl> m_row;
  void LayoutRow(int cx);
};
