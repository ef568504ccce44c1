// CTradeBarForm: what every order form of the trade bar (the stock, the futures and options and the
// Hong Kong forms) is and does alike: the service's accounts of the form's kind and its state (the send
// button follows it), the side buttons, the send button that hands the form's order to the bar's
// owner, the status line under the fields, and its picker of the account's holdings or
// positions, whose picked row fills the form. The forms say which accounts they list and how
// their fields make an order.
//
// UI thread only.
#pragma once
#include <initializer_list>
#include <memory>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/afxwin.h"

class COrder;
struct OrderPriceLimits;
class CStockKey;

constexpr UINT WM_TRADEBAR_MESSAGE = 0x537;
constexpr int kTradeBarSendOrder = -1;
constexpr int kTradeBarServiceState = -5;
// A form asks its view to show one of the view's footers: lParam points to the note, whose index
// counts from the view's own footer number.
constexpr int kTradeBarShowFooter = -7;
struct TradeBarFooterNote {
  int nIndex = 0;
};
constexpr int kTradeBarHeight = 64;

class CTradeBarForm : public CWnd {
  DECLARE_DYNAMIC(CTradeBarForm)
 public:
  // The service's accounts of the form's kind and whether it is connected (the send button
  // follows it).
  virtual void SetTradeService(LPCSTR pszServiceId, BOOL bConnected, int nValue);
  // Takes the order's fields into the form; with nMode 1 an order that names no price takes the
  // symbol's last deal price (where its quote has one).
  virtual BOOL LoadOrder(int nMode, const COrder* pOrder) = 0;
  // Loads a copy of the order with the mode GetOrderQuoteFlag gives it.
  BOOL LoadOrderWithQuoteFlag(const COrder* pOrder);
  // The order the form holds (its fields as typed: the owner checks them).
  virtual void BuildOrder(COrder* pOrder) const = 0;
  virtual void SetStatus(const CString& strText);
  virtual CString GetStatus() const { return m_strStatus; }
  // Presses the send button: the order goes to the owner; TRUE when it was sent.
  BOOL Send();
  void SetSide(int nSide);
  // A field's text: a combo's selected text, another field's text trimmed.
  CString GetFieldText(UINT nId) const;
  // A combo selects the text where it lists it, another field shows it; the form follows.
  void SetFieldText(UINT nId, const CString& strText);
  // The quote line under the fields (empty when the symbol has no quote).
  CString GetQuoteLine() const { return m_strQuote; }

 protected:
  // The account kinds (the trade API's account type) the account list holds.
  virtual bool ListsAccountType(int nType) const = 0;
  // The account list's selected account.
  CString SelectedAccount() const;
  // The form's combo of that field id; nullptr for the other fields.
  virtual CComboBox* Combo(UINT nId) const = 0;
  // Follows a field SetFieldText set (a combo's choice changes other fields, a symbol its quote).
  virtual void OnFieldSet(UINT) {}
  // Places the fields for the form's width (Create and every resize).
  virtual void Layout(int cx) = 0;
  // The form's picker, made on first use (and again after its window closed) under the form,
  // shown and querying the form's account; nullptr when it cannot open.
  template <class TPicker>
  TPicker* OpenPicker(std::unique_ptr<TPicker>& picker) {
    if (picker && picker->GetSafeHwnd() == nullptr) picker.reset();
    if (!picker) {
      picker = std::make_unique<TPicker>();
      CRect rc;
      GetWindowRect(&rc);
      if (!picker->Create(this, CPoint(rc.left + 40, rc.bottom), [this](COrder* pOrder) { LoadOrderWithQuoteFlag(pOrder); })) {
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

  // One child window of a form, made in the table's order (its tab order): a drop-down combo
  // (height: its list's), an edit, a button or a text (text: a string id, 0 for none).
  struct Field {
    enum Kind { kCombo, kEdit, kButton, kText };
    Kind kind;
    CWnd* wnd;
    UINT id;
    DWORD style = 0;
    UINT text = 0;
    int height = 100;
  };
  // The form's window and its fields in the dialog font, the labels (right-aligned, in order)
  // after them; FALSE when one could not be made.
  BOOL CreateFields(CWnd* pParent, const CRect& rc, std::initializer_list<Field> fields, CStatic* labels,
                    std::initializer_list<UINT> labelTexts);
  // One field's place in the flow: its width and height, and the width of the field a label
  // keeps on its row.
  struct Slot {
    CWnd* wnd;
    int width;
    int height = FieldFlow::kRow;
    int keepWith = 0;
  };
  static constexpr int kLabelHeight = FieldFlow::kRow - 4;
  // Places the slots in their order, the quote and status lines under them.
  void LayoutFields(int cx, std::initializer_list<Slot> slots);
  // The account and side of an order loaded into the form.
  void LoadAccountAndSide(const COrder* pOrder);
  // Its service, account and side into an order the form builds.
  void BuildAccountAndSide(COrder* pOrder) const;
  // The quantity field shows that count (none for 0 or less).
  void ShowQuantity(int nCount);
  // The quote line of the symbol's reference and limit prices.
  static CString PriceLimitsLine(const OrderPriceLimits& limits);
  // The price field takes the symbol's reference price when it is empty or the symbol is
  // another than its price was for; never while the user is typing a price.
  void OfferPrice(const CString& strSymbol, const CString& strPrice);
  // The quote line shows m_strQuote.
  void ShowQuote();
  // The price field shows the symbol's last deal price when its quote has one (for the symbol
  // the field is then priced for); TRUE when it did.
  BOOL TakeCurrentPrice(CStockKey* pKey, const CString& strSymbol);
  // A picker's window goes with the form.
  template <class TPicker>
  static void ClosePicker(std::unique_ptr<TPicker>& picker) {
    if (picker && picker->GetSafeHwnd() != nullptr) picker->DestroyWindow();
  }

  // The form's own window in the bar.
  BOOL CreateFormWindow(CWnd* pParent, const CRect& rc);
  // Every field in the dialog font.
  void UseDialogFont();

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  static constexpr UINT kMsgSelectPrice = WM_APP + 0x61;
  afx_msg LRESULT OnSelectPrice(WPARAM, LPARAM);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSend() { Send(); }
  DECLARE_MESSAGE_MAP()

  CString m_strServiceId;
  CString m_strStatus;
  CString m_strQuote;
  // The symbol the price field's price is for.
  CString m_strPricedSymbol;
  BOOL m_bConnected = FALSE;
  CComboBox m_account;
  CButton m_buy, m_sell, m_send;
  CEdit m_price, m_quantity;
  CStatic m_status, m_unit, m_quote;
};
