// CTradeBarForm: what every order form of the trade bar (the stock form, the futures and options
// form) is and does alike: the service's accounts of the form's kind and its state (the send
// button follows it), the side buttons, the send button that hands the form's order to the bar's
// owner, the status line under the fields, and its picker of the account's holdings or
// positions, whose picked row fills the form. The forms say which accounts they list and how
// their fields make an order.
//
// UI thread only.
#pragma once
#include <memory>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/afxwin.h"

class COrder;

constexpr UINT WM_TRADEBAR_MESSAGE = 0x537;
constexpr int kTradeBarSendOrder = -1;
constexpr int kTradeBarServiceState = -5;
constexpr int kTradeBarHeight = 64;

class CTradeBarForm : public CWnd {
  DECLARE_DYNAMIC(CTradeBarForm)
 public:
  // The service's accounts of the form's kind and whether it is connected (the send button
  // follows it).
  virtual void SetTradeService(LPCSTR pszServiceId, BOOL bConnected, int nValue);
  // Takes the order's fields into the form.
  virtual BOOL LoadOrder(int nMode, const COrder* pOrder) = 0;
  // The order the form holds (its fields as typed: the owner checks them).
  virtual void BuildOrder(COrder* pOrder) const = 0;
  virtual void SetStatus(const CString& strText);
  virtual CString GetStatus() const { return m_strStatus; }
  // Presses the send button: the order goes to the owner; TRUE when it was sent.
  BOOL Send();
  void SetSide(int nSide);

 protected:
  // The account kinds (the trade API's account type) the account list holds.
  virtual bool ListsAccountType(int nType) const = 0;
  // The account list's selected account.
  CString SelectedAccount() const;
  // The form's picker, made on first use (and again after its window closed) under the form,
  // shown and querying the form's account; nullptr when it cannot open.
  template <class TPicker>
  TPicker* OpenPicker(std::unique_ptr<TPicker>& picker) {
    if (picker && picker->GetSafeHwnd() == nullptr) picker.reset();
    if (!picker) {
      picker = std::make_unique<TPicker>();
      CRect rc;
      GetWindowRect(&rc);
      if (!picker->Create(this, CPoint(rc.left + 40, rc.bottom), [this](COrder* pOrder) { LoadOrder(1, pOrder); })) {
        picker.reset();
        return nullptr;
      }
    }
    picker->ShowWindow(SW_SHOW);
    picker->SelectAccount(SelectedAccount());
    return picker.get();
  }

  // Lays the fields out left to right, onto the next row where the form is narrow, and the
  // quote and status lines side by side under them.
  class FieldFlow {
   public:
    static constexpr int kRow = 22, kGap = 4;
    explicit FieldFlow(int cx) : m_cx(cx) {}
    // keepWith: the width of what must stand on the same row after it (a label's field), so a
    // label never ends a row with its field on the next.
    void Place(CWnd& w, int width, int height = kRow, int keepWith = 0);
    void PlaceLines(CWnd& quote, CWnd& status);

   private:
    int m_cx, m_x = kGap, m_y = kGap;
  };

  // The form's own window in the bar.
  BOOL CreateFormWindow(CWnd* pParent, const CRect& rc);
  // Every field in the dialog font.
  void UseDialogFont();

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSend() { Send(); }

  CString m_strServiceId;
  CString m_strStatus;
  BOOL m_bConnected = FALSE;
  CComboBox m_account;
  CButton m_buy, m_sell, m_send;
  CStatic m_status;
};
