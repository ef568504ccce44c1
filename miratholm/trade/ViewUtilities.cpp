// The view utilities the trade views and rows share: the filter combo and the completion of an
// order before it is shown or sent.
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "miratholm/trade/CViewBase.h"
#include "platform/mfc/CComboBox.h"

// Refills the combo from one of two fixed tables that pair a string resource with the item data
// kept behind it. A null combo, or one without a window, gives FALSE and nothing is posted.
BOOL CViewBase::FillFilterCombo(CComboBox* pCombo, BOOL bShortList, BOOL bAltText) {
  if (pCombo == nullptr || pCombo->GetSafeHwnd() == nullptr) return FALSE;
  struct Item {
    UINT text;
    DWORD data;
  };
  static const Item kShort[] = {{37293, 4}, {37287, 0}, {37289, 2}, {37288, 1}};
  static const Item kLong[] = {{37293, 7}, {37290, 5}, {37370, 10}, {37291, 6}, {37292, 8}};
  pCombo->ResetContent();
  const Item* items = bShortList ? kShort : kLong;
  const int count = bShortList ? 4 : 5;
  for (int i = 0; i < count; ++i) {
    UINT text = items[i].text;
    // The other wording swaps only the captions of rows 1 and 3 of the long list; their data stay,
    // so row 1 reads 59595 instead of 37290 but still yields 5.
    if (!bShortList && bAltText && i == 1) text = 59595;
    if (!bShortList && bAltText && i == 3) text = 59596;
    CString caption;
    caption.LoadString(text);
    const int at = pCombo->AddString(caption);
    // The data go to the index AddString returned, not to i, since a sorting combo may place the
    // caption elsewhere.
    if (at >= 0) pCombo->SetItemData(at, items[i].data);
  }
  pCombo->SetCurSel(0);
  // SetCurSel sends no CBN_SELCHANGE, so the view's handler gets one here, posted so that it runs
  // after the caller is done.
  PostMessage(WM_COMMAND, MAKEWPARAM(pCombo->GetDlgCtrlID(), CBN_SELCHANGE),
              reinterpret_cast<LPARAM>(pCombo->GetSafeHwnd()));
  return TRUE;
}

namespace {

// The exchange and market of the service's market that the order's symbol names.
void ResolveExchange(COrder* pOrder) {
  CDealMgr* mgr = DealMgr();
  if (mgr == nullptr) return;
  CPtrArray markets;
  mgr->GetSupportMarket(pOrder->TSID, &markets);
  // The last dot counts: "0700.HK" gives "HK", and a symbol without a dot gives an empty suffix.
  const int dot = pOrder->ProdID.ReverseFind('.');
  const CString suffix = dot >= 0 ? pOrder->ProdID.Mid(dot + 1) : CString();
  const CMarketInfo* found = nullptr;
  for (int i = 0; i < markets.GetSize() && found == nullptr; ++i) {
    const auto* m = static_cast<const CMarketInfo*>(markets[i]);
    // Without a suffix only deal type 4 finds a market, the first whose ExchangeID is above 99;
    // for other types the exchange and market stay as they were.
    if (!suffix.IsEmpty() ? m->Code.CompareNoCase(suffix) == 0 : pOrder->DealType == 4 && m->ExchangeID > 99)
      found = m;
  }
  if (found != nullptr) {
    pOrder->ExchangeID = found->ExchangeID;
    pOrder->Market = found->Market[0];
    // The market's own price decimals, where the order has none yet.
    if (pOrder->PriceDecimals == -1) pOrder->PriceDecimals = found->PriceDecimals;
    if (pOrder->PriceDecimals2 == -1) pOrder->PriceDecimals2 = found->PriceDecimals2;
  }
  // The list's entries are freed here, after the fields of found, which points at one of them,
  // were copied.
  for (int i = 0; i < markets.GetSize(); ++i) delete static_cast<CMarketInfo*>(markets[i]);
}

// The last resort for an order whose decimals are still -1 after its market was asked.
int DefaultDecimals(int dealType) {
  switch (dealType) {
    case 0: case 5: return 2;
    case 1: case 2: case 3: case 6: return 4;
    default: return 3;
  }
}

}  // namespace

// Fills only what the order leaves open. The market goes first, because the defaults at the end
// take whatever is still -1, service or no service.
void CViewBase::PrepareOrder(COrder* pOrder) {
  if (pOrder == nullptr) return;
  if (CDealMgr* mgr = DealMgr()) {
    if (mgr->GetTradeService(pOrder->TSID) != nullptr) {
      ResolveExchange(pOrder);
      if (pOrder->ProdName.IsEmpty() && !pOrder->ProdID.IsEmpty()) {
        CString symbol, name;
        COrderUtil::ConvertSymbol(pOrder->ProdID, pOrder->DealType, &symbol, &name);
        pOrder->ProdName = name.IsEmpty() ? pOrder->ProdID : name;
      }
    }
  }
  if (pOrder->PriceDecimals == -1) pOrder->PriceDecimals = DefaultDecimals(pOrder->DealType);
  if (pOrder->PriceDecimals2 == -1) pOrder->PriceDecimals2 = DefaultDecimals(pOrder->DealType);
}
