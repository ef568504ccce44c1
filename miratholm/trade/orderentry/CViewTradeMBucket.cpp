// The multi-order view's order buckets: saving the kept rows to a file and taking a file's orders back as rows.
#include "miratholm/trade/orderentry/CViewTradeM.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "clientlibs/goxTrade/CBrokerServiceInfo.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/ITSConfig.h"
#include "miratholm/common/text/OrderText.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombChoiceCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/records/HoldingDealRecords.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"
#include "miratholm/trade/orderentry/CViewTradeMEmerge.h"
#include "miratholm/trade/grid/CLombRepPaintMgr.h"
#include "miratholm/trade/orderentry/OrderBucket.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxTrade/HKOrderPrice.h"
#include "clientlibs/goxTrade/CServiceInfo.h"
#include "clientlibs/goxUtil/CGoxLogMgr.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/xtp/CXTPPropExchange.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportInplaceControls.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPDrawHelpers.h"
#include "platform/xtp/XTPReportDefines.h"

// ---- Order-bucket files ----

CString CViewTradeM::ChooseBucketFile(BOOL bOpen) {
  // An empty path stands for both a missing bucket folder and a cancelled dialog; the two button
  // handlers then do nothing.
  const CString folder = OrderBucketFolder();
  if (folder.IsEmpty()) return CString();
  // One flag set serves both directions: the must-exist flag matters when opening, the overwrite
  // prompt when saving.
  CFileDialog dialog(bOpen, "*.xml", nullptr, OFN_EXPLORER | OFN_NOREADONLYRETURN | OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT,
                     "Orders Data(*.xml)|*.xml||", this);
  // The dialog keeps only a pointer to the folder text, so the string has to live until DoModal
  // returns.
  dialog.m_ofn.lpstrInitialDir = folder;
  return dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
}

void CViewTradeM::OnSaveButton() {
  const CString path = ChooseBucketFile(FALSE);
  if (!path.IsEmpty()) SaveBucket(path);
}

void CViewTradeM::OnLoadButton() {
  const CString path = ChooseBucketFile(TRUE);
  if (!path.IsEmpty()) LoadBucket(path);
}

// Judged by the bar's present trade type, so the same file can give rows in one form and none in
// another. A type without a case here, such as after-hours trading (2), takes no bucket order.
BOOL CViewTradeM::TakesBucketOrder(const COrder& order) const {
  switch (m_bar.GetTrade()) {
    case 0: return order.DealType == 0;
    case 1: return IsFutOptOrder(order);
    case 6: return order.DealType == 4;
    default: return FALSE;
  }
}

std::vector<COrder> CViewTradeM::OrdersToKeep() const {
  std::vector<COrder> orders;
  const int count = GetRowCount();
  for (int n = 0; n < count; ++n) {
    // With three rows in a grid that puts new rows first, the visit goes 2, 1, 0: row 0 is added
    // back last and so ends on top again. An appending grid is visited 0, 1, 2.
    const int i = PutsNewRowsFirst() ? count - 1 - n : n;
    if (COrderEntryRec* row = GetRow(i); row != nullptr && row->GetOrder() != nullptr) orders.push_back(*row->GetOrder());
  }
  return orders;
}

BOOL CViewTradeM::SaveBucket(const CString& strPath) { return SaveOrderBucket(strPath, OrdersToKeep()); }

void CViewTradeM::ExchangeOrders(CXTPPropExchange* pPX) {
  if (pPX == nullptr) return;
  std::unique_ptr<CXTPPropExchange> section(pPX->GetSection("Orders"));
  if (section == nullptr) return;
  if (pPX->IsStoring()) {
    WriteBucketSection(section.get(), OrdersToKeep());
    return;
  }
  // Loading adds to the rows already in the grid, whereas LoadBucket clears them first.
  std::vector<COrder> orders = ReadBucketSection(section.get());
  if (!orders.empty()) AddBucketOrders(orders);
  Refresh();
}

void CViewTradeM::DoPropExchange(CXTPPropExchange* pPX) {
  CViewTrade::DoPropExchange(pPX);
  if (pPX == nullptr) return;
  if (std::unique_ptr<CXTPPropExchange> ui(pPX->GetSection("UserUI")); ui != nullptr) {
    // The section holds its values as attributes; it is read back the same way.
    if (pPX->IsStoring()) ui->EmptySection();
    ui->SetCompactMode(TRUE);
    // Before the box has its window there is no tick to read or set, so the value is passed over;
    // the orders below are exchanged all the same.
    if (m_keep.GetSafeHwnd() != nullptr) {
      DWORD keep = KeepsRows() ? 1 : 0;
      PX_DWord(ui.get(), "KeepOrder", keep, 0);
      if (pPX->IsLoading()) SetKeepRows(keep != 0);
    }
  }
  // This follows the base class's exchange because loading asks the bar for its trade type to
  // decide which orders to take.
  ExchangeOrders(pPX);
}

int CViewTradeM::LoadBucket(const CString& strPath) {
  if (m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) return -1;
  // The old rows go before the file is read, so an unreadable file returns -1 with the grid empty,
  // while a readable one with no fitting order returns 0.
  m_pGrid->GetRecords()->RemoveAll();
  Refresh();
  std::vector<COrder> orders;
  CString error;
  if (!LoadOrderBucket(strPath, &orders, &error)) {
    CString text;
    text.Format(OrderEntryString(kStrBucketUnreadable), error.GetString());
    ShowMessage(text, MB_OK | MB_ICONEXCLAMATION);
    return -1;
  }
  return AddBucketOrders(orders);
}

// Works in two passes: it first collects the active service's accounts, then filters each order by
// kind, account and symbol. Accepted orders are also altered in the caller's vector before they
// are copied into rows.
int CViewTradeM::AddBucketOrders(std::vector<COrder>& orders) {
  // The orders of the kinds the view takes, on the active service's accounts of their kind.
  CDealMgr* deal = DealMgr();
  const CString tsid = deal != nullptr ? deal->GetActServiceTSID() : CString();
  std::vector<CString> stockAccounts, futuresAccounts;
  std::vector<std::pair<CString, CString>> keys;  // every account's id and key, in the service's order
  const std::vector<CString> hkAccounts = ListHongKongAccounts(tsid);
  if (ITSObject* ts = deal != nullptr ? deal->GetTSObject(tsid) : nullptr) {
    for (int i = 0; i < ts->GetAccCount(); ++i) {
      YorvP_ACCOUNT_INFO a{};
      if (ts->GetAccount(i, &a)) {
        // Every account read is kept here whatever its type, so the key lookup below does not
        // depend on the stock and futures lists.
        keys.emplace_back(a.TradeID, a.TradeKey);
        if (a.Type == 2) futuresAccounts.emplace_back(a.TradeID);
        else if (a.Type == 1 || a.Type == 4) stockAccounts.emplace_back(a.TradeID);
      }
      std::memset(&a, 0, sizeof a);  // the record holds the password
    }
    // Balances GetTSObject; the accounts were copied into the lists, so nothing below needs the
    // object.
    ts->Release();
  }
  int added = 0;
  for (COrder& o : orders) {
    if (!TakesBucketOrder(o)) continue;
    const BOOL futures = IsFutOptOrder(o), hk = o.DealType == 4;
    const std::vector<CString>& accounts = futures ? futuresAccounts : hk ? hkAccounts : stockAccounts;
    if (std::find(accounts.begin(), accounts.end(), o.AccDeal) == accounts.end()) continue;
    // A symbol the quotes do not know is no order to keep.
    if (CStockMgr2* stocks = StockMgr()) {
      // Adding a key to the pool serves as the test for a known symbol. A stock order for 2330
      // tries 2330.TW and, if that fails, 2330.TWO; the first hit ends the search.
      BOOL known = FALSE;
      const std::vector<CString> ids = futures ? std::vector<CString>{FutOptQuoteId(o.ProdID)}
                                       : hk    ? std::vector<CString>{o.ProdID + ".hk"}
                                               : std::vector<CString>{o.ProdID + ".TW", o.ProdID + ".TWO"};
      for (const CString& id : ids)
        if (!id.IsEmpty() && stocks->AddPoolStockKey(id, 0) != nullptr) {
          // Gives back the pool entry taken for the test; a row holds its symbol's quote on its
          // own account.
          stocks->DelPoolStockKey(id);
          known = TRUE;
          break;
        }
      if (!known) continue;
    } else if (futures && FutOptQuoteId(o.ProdID).IsEmpty()) {
      // Without a stock manager only a futures or options order whose quote id cannot be formed is
      // dropped; stock and Hong Kong orders pass untested.
      continue;
    }
    o.TSID = tsid;
    // The order goes out on the account as the service names it now.
    const auto account = std::find_if(keys.begin(), keys.end(), [&o](const auto& k) { return k.first == o.AccDeal; });
    // An account missing from the collected keys leaves the order with the key it came with.
    if (account != keys.end()) o.AccKey = account->second;
    // A foreign order takes its market from the broker's list, as one entered in the form does.
    if (hk)
      if (const CBrokerServiceInfo* info = GetBrokerServiceInfo(tsid)) info->ResolveExchange(&o, TRUE);
    // The order starts afresh as an unsent one, without the flags and order number it was stored
    // with.
    o.Flags = 0;
    o.OrderNo.Empty();
    // AddOrder owns the copy from here and deletes it on failure, so it must not be freed here;
    // only orders that became rows are counted.
    if (AddOrder(new COrder(o))) ++added;
  }
  Refresh();
  return added;
}

