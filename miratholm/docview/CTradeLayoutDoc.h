// The trade layout of a trade service: the XML document that lists the trade desktop's groups
// of trade and query views, its trade bar and each view's settings (root "GroupDocs"), and the
// service's trade menu (root "TradeMenu"), both built by the trade library's layout builder.
//
// Views may keep orders (prepared orders, order buckets) under their "Orders" section. The
// layout is rebuilt from the trade library at each start, so the kept orders are saved apart
// (SaveLayoutOrders) into a small document (root "ZophConfig", one section "<view>-<group id>"
// per view that keeps orders) and put back into a freshly built layout (LoadLayoutOrders), with
// their price and volume cleared, keeping only orders of trade services the user still has.
// The kept orders never carry passwords, signatures, certificates or tokens: such properties
// are left out of the copy. The store is the main frame's settings when a frame is given,
// else the file "LombOrders" of the user's data folder, replaced whole.
//
// UI thread only.
#pragma once
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/xtp/CXTPPropExchange.h"

// What the layout asks of the trade library and the main frame.
class ITradeLayoutHost {
 public:
  virtual ~ITradeLayoutHost() = default;
  // The layout builder's layout and menu XML of a support value and service id ("" when none).
  virtual CString GetLayoutXML(DWORD dwSupport, const CString& strServiceId) { return CString(); }
  virtual CString GetMenuXML(DWORD dwSupport, const CString& strServiceId) { return CString(); }
  // The service's trade book: XML text (root "ZophConfig") holding its group 513 ("" when none).
  virtual CString GetTradeBookXML(const CString& strServiceId) { return CString(); }
  // The ids of the trade manager's current trade services.
  virtual std::vector<CString> GetTradeServiceIds() { return {}; }
  // The user's default order side ('B', 'S'; 'N' when none): by default the first of the trade
  // manager's trade defaults for the active service.
  virtual char GetDefaultSide();
  // The main frame's settings value "TradeAppProp" / "Property" (pFrame not NULL).
  virtual CString ReadFrameOrders(void* pFrame) { return CString(); }
  virtual BOOL WriteFrameOrders(void* pFrame, const CString& strXml) { return FALSE; }
  // The trade manager: cancels its pending request; whether a service is connected (its
  // connection state 2 or 3); the support mask of a service (the kinds of its accounts); the
  // credit type. The defaults ask the running trade manager (nothing, 0 without one).
  virtual void CancelPendingRequest();
  virtual BOOL IsServiceConnected(const CString& strServiceId) { return FALSE; }
  virtual DWORD GetServiceSupport(const CString& strServiceId);
  virtual int GetCreditType();
  // Another order bar in place of the trade desktop's own (its window not made yet); NULL: the
  // desktop's own bar.
  virtual class CDesktopTradeBar* CreateTradeBar() { return nullptr; }
};
ITradeLayoutHost* GetTradeLayoutHost();
void SetTradeLayoutHost(ITradeLayoutHost* pHost);

class CTradeLayoutDoc : public CXTPPropExchangeXMLNode {
 public:
  explicit CTradeLayoutDoc(BOOL bLoading = TRUE);
  ~CTradeLayoutDoc() override;
  CTradeLayoutDoc(const CTradeLayoutDoc&) = delete;
  CTradeLayoutDoc& operator=(const CTradeLayoutDoc&) = delete;

  // Builds the layout and the menu; TRUE at once when already built for these values.
  BOOL Load(DWORD dwSupport, const CString& strServiceId);
  int GetServiceType() const { return m_nServiceType; }
  int GetSupportTrade() const { return m_nSupportTrade; }
  const CString& GetServiceId() const { return m_strServiceId; }
  CXTPPropExchangeXMLNode* GetMenuDoc() const { return m_pMenuDoc; }

 private:
  int m_nSupportTrade = -1;
  int m_nServiceType = -1;
  CString m_strServiceId;
  CXTPPropExchangeXMLNode* m_pMenuDoc;
};

// pFrame: the main frame whose settings keep the orders, or NULL for the file.
BOOL SaveLayoutOrders(CXTPPropExchangeXMLNode* pLayout, void* pFrame);
BOOL LoadLayoutOrders(CXTPPropExchangeXMLNode* pLayout, void* pFrame);
BOOL ExchangeLayoutOrders(CXTPPropExchangeXMLNode* pLayout, BOOL bLoad, void* pFrame);
// The kept orders' file when no frame is given (program path).
CString GetKeptOrdersFilePath();
