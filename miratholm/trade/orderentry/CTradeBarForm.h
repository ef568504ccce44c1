// CTradeBarForm: what the trade bar and its owner ask of every order form of the bar (the stock
// form, the futures and options form): the service's accounts and state, loading an order into
// the fields, the order the fields hold and the status line under them.
//
// UI thread only.
#pragma once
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
  virtual void SetTradeService(LPCSTR pszServiceId, BOOL bConnected, int nValue) = 0;
  // Takes the order's fields into the form.
  virtual BOOL LoadOrder(int nMode, const COrder* pOrder) = 0;
  // The order the form holds (its fields as typed: the owner checks them).
  virtual void BuildOrder(COrder* pOrder) const = 0;
  virtual void SetStatus(const CString& strText) = 0;
  virtual CString GetStatus() const = 0;
};
