#include "miratholm/trade/orderentry/CViewTradeM.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombEditCells.h"
#include "miratholm/trade/records/HoldingDealRecords.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/orderentry/CTradeBarHK.h"
#include "miratholm/trade/orderentry/OrderBucket.h"
#include "miratholm/trade/orderentry/OrderEntryStrings.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"

IMPLEMENT_DYNAMIC(COrderEntryRec, CStockTradeRec)
IMPLEMENT_DYNCREATE(CViewTradeM, CViewTrade)
IMPLEMENT_DYNCREATE(CViewTradeMFutOpt, CViewTradeM)

CViewTradeMFutOpt::CViewTradeMFutOpt() { m_bar.SetTrade(1); }

namespace {

constexpr int kLeft = DT_LEFT | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
constexpr int kCentre = DT_CENTER | DT_VCENTER;
const ReportColumnDef kColumns[] = {
    {RUNTIME_CLASS(CLombRepColCheck), COrderEntryRec::kCheck, 37500, 36, 0, false, kCentre, true, true, false},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kAccount, kStrFieldAccount, 110, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kKind, kStrFieldKind, 60, -1, true, kCentre, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kSide, kStrFieldSide, 50, -1, true, kCentre, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kSymbol, kStrFieldSymbol, 120, -1, true, kLeft, false, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kVolume, kStrFieldQuantity, 70, -1, true, kRight, true, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kPrice, kStrFieldPrice, 150, -1, true, kRight, true, true, true},
    {RUNTIME_CLASS(CLombReportCol), COrderEntryRec::kStatus, 37518, 300, -1, false, kLeft, false, true, true},
};

// The board lot of the order's stock in shares.
int StockLot(const COrder& o) {
  CDealMgr* deal = DealMgr();
  int lot = deal != nullptr ? deal->GetProdLotSize(o.ProdID) : 0;
  if (lot <= 0 && deal != nullptr) lot = deal->GetVolUnit(0, 0);
  return lot > 0 ? lot : 1000;
}

// The quantity as the row edits it: contracts, odd-lot shares, or board lots.
int EditedCount(const COrder& o) {
  if (CViewTrade::IsFutOptOrder(o) || o.TT == 1) return o.Vol;
  const int lot = StockLot(o);
  return o.Vol % lot == 0 ? o.Vol / lot : o.Vol;
}

CString QuantityText(const COrder& o) {
  CString text;
  if (CViewTrade::IsFutOptOrder(o)) {
    text.Format("%d %s", o.Vol, OrderEntryString(kStrContracts).GetString());
  } else if (o.TT == 1) {
    text.Format("%d %s", o.Vol, OrderEntryString(kStrShareUnit).GetString());
  } else {
    CDealMgr* deal = DealMgr();
    int lot = deal != nullptr ? deal->GetProdLotSize(o.ProdID) : 0;
    if (lot <= 0 && deal != nullptr) lot = deal->GetVolUnit(0, 0);
    if (lot <= 0) lot = 1000;
    if (o.Vol > 0 && o.Vol % lot == 0) text.Format("%d %s", o.Vol / lot, OrderEntryString(kStrLots).GetString());
    else text.Format("%d %s", o.Vol, OrderEntryString(kStrShareUnit).GetString());
  }
  return text;
}

}  // namespace

// ---- The row ----

COrderEntryRec::COrderEntryRec(COrder* pOrder, BOOL bChecked) : COrderEntryRec(pOrder, bChecked, CellFactory()) {}

COrderEntryRec::COrderEntryRec(COrder* pOrder, BOOL bChecked, const CellFactory& cellFor) {
  std::unique_ptr<COrder> owned(pOrder);
  if (!owned) return;
  const COrder& o = *owned;
  const CString cells[8] = {
      CString(),
      o.AccDeal,
      CViewTrade::IsFutOptOrder(o) ? OrderEntryString(o.DealType == 2 || o.DealType == 3 ? kStrOptions : kStrFutures)
                                   : OrderEntryString(o.TT == 1 ? kStrOddLot : kStrBoardLot),
      OrderEntryString(o.BS == 'B' ? kStrBuySide : o.BS == 'S' ? kStrSellSide : kStrFieldSide),
      o.FormatSymbolString(1),
      QuantityText(o),
      o.PT == 4 ? OrderEntryString(kStrMarketPrice) : FormatOrderPrice(o.Price),
      CString(),
  };
  const int items[8] = {kCheck, kAccount, kKind, kSide, kSymbol, kVolume, kPrice, kStatus};
  // Cells stand at their item numbers; the numbers between are empty cells.
  for (int item = 0, next = 0; item <= kStatus; ++item) {
    if (CXTPReportRecordItem* own = cellFor ? cellFor(item, o) : nullptr) {
      AddItem(own);
      if (next < 8 && items[next] == item) ++next;
    } else if (next < 8 && items[next] == item) {
      if (item == kCheck) {
        AddItem(new CLombKeyedTextItem(bChecked, ""));
      } else if (item == kVolume) {
        // The quantity and a limit price are changed in place; the unit stands in the form.
        // Board lots (1 to 499), odd-lot shares (1 to 999) or contracts, stepped by one.
        const BOOL futOpt = CViewTrade::IsFutOptOrder(o);
        const double most = futOpt ? FutOptMaxContracts(o.DealType == 2) : o.TT == 1 ? 999 : 499;
        auto* cell = new CLombRecItemComboSpinVol(EditedCount(o), 2, most);
        cell->SetDecimals(0);
        cell->SetButtonShown(FALSE);
        cell->SetSpinWithoutButton(TRUE);
        AddItem(cell);
      } else if (item == kPrice) {
        // The arrows step the price along the symbol's tick ladder; the buttons choose a limit
        // or a market price.
        auto* cell = new CLombRecItemComboSpinButton(o.Price, o.PT, TRUE, 1);
        cell->SetDecimals(2);
        cell->SetButtonShown(FALSE);
        cell->SetSpinWithoutButton(TRUE);
        AddItem(cell);
      } else {
        auto* cell = new CXTPReportRecordItemText(cells[next]);
        cell->SetEditable(FALSE);
        AddItem(cell);
      }
      ++next;
    } else {
      auto* cell = new CXTPReportRecordItemText("");
      cell->SetEditable(FALSE);
      AddItem(cell);
    }
  }
  SetOrder(owned.release());
}

BOOL COrderEntryRec::SpinStep(int nItem, double dValue, int nDirection, double* pNext) {
  const COrder* o = GetOrder();
  if (o == nullptr || pNext == nullptr) return FALSE;
  if (nItem != kPrice) {
    *pNext = dValue + nDirection;
    return TRUE;
  }
  std::vector<CString> ids;
  if (CViewTrade::IsFutOptOrder(*o)) ids.push_back(FutOptQuoteId(o->ProdID));
  else ids = {o->ProdID + ".TW", o->ProdID + ".TWO"};
  return StepPriceOnLadder(StockMgr(), ids, dValue, nDirection, pNext);
}

void COrderEntryRec::SetStatus(const CString& strText) {
  if (auto* cell = dynamic_cast<CXTPReportRecordItemText*>(GetItem(m_nStatusItem))) cell->SetValue(strText);
}

CString COrderEntryRec::GetStatus() const {
  CXTPReportRecordItem* cell = GetItem(m_nStatusItem);
  return cell != nullptr ? cell->GetCaption(nullptr) : CString();
}

BOOL COrderEntryRec::IsRowChecked() const {
  CXTPReportRecordItem* cell = GetItem(kCheck);
  return cell != nullptr && cell->IsChecked();
}

// ---- The view ----

BEGIN_MESSAGE_MAP(CViewTradeM, CViewTrade)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_SIZE()
ON_MESSAGE(WM_TRADEBAR_MESSAGE, OnTradeBarMessage)
ON_MESSAGE(kMsgSpinChoiceChanged, OnSpinChoiceChanged)
ON_BN_CLICKED(kMultiCheckAllId, OnCheckAllButton)
ON_BN_CLICKED(kMultiUncheckAllId, OnUncheckAllButton)
ON_BN_CLICKED(kMultiSendId, OnSendButton)
ON_BN_CLICKED(kMultiDeleteId, OnDeleteButton)
ON_BN_CLICKED(kMultiLoadId, OnLoadButton)
ON_BN_CLICKED(kMultiSaveId, OnSaveButton)
END_MESSAGE_MAP()

CViewTradeM::CViewTradeM() = default;

CViewTradeM::~CViewTradeM() {
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->DestroyWindow();
  delete m_pGrid;
}

int CViewTradeM::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewTrade::OnCreate(lpcs) == -1) return -1;
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const CRect r(0, 0, 10, 10);
  if (!m_checkAll.Create(OrderEntryString(kStrCheckAll), child | BS_PUSHBUTTON, r, this, kMultiCheckAllId) ||
      !m_uncheckAll.Create(OrderEntryString(kStrUncheckAll), child | BS_PUSHBUTTON, r, this, kMultiUncheckAllId) ||
      !m_send.Create(OrderEntryString(kStrSendChecked), child | BS_PUSHBUTTON, r, this, kMultiSendId) ||
      !m_delete.Create(OrderEntryString(kStrDeleteChecked), child | BS_PUSHBUTTON, r, this, kMultiDeleteId) ||
      !m_keep.Create(OrderEntryString(kStrKeepRows), child | BS_AUTOCHECKBOX, r, this, kMultiKeepId) ||
      !m_load.Create(OrderEntryString(kStrLoadBucket), child | BS_PUSHBUTTON, r, this, kMultiLoadId) ||
      !m_save.Create(OrderEntryString(kStrSaveBucket), child | BS_PUSHBUTTON, r, this, kMultiSaveId))
    return -1;
  if (CFont* font = CFont::FromHandle((HFONT)::GetStockObject(DEFAULT_GUI_FONT)))
    for (CButton* b : {&m_checkAll, &m_uncheckAll, &m_send, &m_delete, &m_keep, &m_load, &m_save}) b->SetFont(font, FALSE);
  m_pGrid = new CLombReportCtrl;
  if (!m_pGrid->CreateControl(this, kMultiGridId, CRect(0, 0, 10, 10), 32, 16, 74, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP))
    return -1;
  if (!CreateColumns()) return -1;
  m_pGrid->AllowEdit(TRUE);
  m_pGrid->Populate();
  CRect rc;
  GetClientRect(&rc);
  Layout(rc.Width(), rc.Height());
  if (m_nLastPriceTimer != 0) SetTimer(m_nLastPriceTimer, 1000, nullptr);
  return 0;
}

void CViewTradeM::OnDestroy() {
  if (m_nLastPriceTimer != 0) KillTimer(m_nLastPriceTimer);
  CViewTrade::OnDestroy();
}

void CViewTradeM::OnTimer(UINT_PTR nIDEvent) {
  if (m_nLastPriceTimer != 0 && nIDEvent == m_nLastPriceTimer) {
    RefreshLastPrices();
    return;
  }
  CViewTrade::OnTimer(nIDEvent);
}

BOOL CViewTradeM::CreateColumns() {
  if (!BuildReportColumns(m_pGrid, kColumns, static_cast<int>(sizeof kColumns / sizeof kColumns[0]))) return FALSE;
  // The price kinds the rows' option buttons offer.
  CXTPReportColumn* price = m_pGrid->GetColumns() != nullptr ? m_pGrid->GetColumns()->Find(COrderEntryRec::kPrice) : nullptr;
  if (price != nullptr && price->GetEditOptions() != nullptr) {
    price->GetEditOptions()->AddConstraint(TradeString(kStrPriceKindLimit), 0);
    price->GetEditOptions()->AddConstraint(TradeString(kStrPriceKindMarket), 4);
  }
  return TRUE;
}

LRESULT CViewTradeM::OnSpinChoiceChanged(WPARAM wParam, LPARAM) {
  const auto* args = reinterpret_cast<const XTP_REPORTRECORDITEM_CLICKARGS*>(wParam);
  auto* row = args != nullptr && args->pRow != nullptr ? dynamic_cast<COrderEntryRec*>(args->pRow->GetRecord()) : nullptr;
  auto* cell = row != nullptr ? dynamic_cast<CLombRecItemComboSpinButton*>(row->GetItem(COrderEntryRec::kPrice)) : nullptr;
  if (cell == nullptr || row->GetOrder() == nullptr) return 0;
  COrder& o = *row->GetOrder();
  o.PT = cell->GetChoice();
  // A limit price chosen again takes the number the cell kept.
  if (o.PT == 0 && cell->GetValue() > 0 && cell->GetValue() < 1e8) o.Price = cell->GetValue();
  OnRowPriceTypeChanged(row);
  COrder copy(o);
  m_lastCheck = OrderCheck{};
  row->SetStatus(CheckFieldsQuietly(&copy) ? CString() : m_lastCheck.Text());
  return 1;
}

void CViewTradeM::OnSize(UINT nType, int cx, int cy) {
  CViewTrade::OnSize(nType, cx, cy);
  Layout(cx, cy);
}

void CViewTradeM::Layout(int cx, int cy) {
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  int top = 0;
  if (m_bar.GetSafeHwnd() != nullptr) {
    CRect bar;
    m_bar.GetWindowRect(&bar);
    top = bar.Height();
  }
  int x = 4;
  const int y = top + 4;
  for (CButton* b : {&m_checkAll, &m_uncheckAll, &m_send, &m_delete}) {
    b->MoveWindow(x, y, 72, 22);
    x += 76;
  }
  m_keep.MoveWindow(x + 8, y, 120, 22);
  x += 136;
  for (CButton* b : {&m_load, &m_save}) {
    b->MoveWindow(x, y, 56, 22);
    x += 60;
  }
  const int gridTop = y + 26;
  m_pGrid->MoveWindow(0, gridTop, cx, std::max(0, cy - gridTop - GetFooterWndHeight()));
}

void CViewTradeM::SetKeepRows(BOOL bKeep) {
  if (m_keep.GetSafeHwnd() != nullptr) m_keep.SetCheck(bKeep ? BST_CHECKED : BST_UNCHECKED);
}

void CViewTradeM::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  // Rows of a service that went away cannot be sent any more.
  if (!bConnected && m_pGrid != nullptr && m_pGrid->GetRecords() != nullptr && m_pGrid->GetRecords()->GetCount() > 0) {
    m_pGrid->GetRecords()->RemoveAll();
    Refresh();
  }
  CViewTrade::SetTradeService(pszServiceId, bConnected);
}

int CViewTradeM::GetRowCount() const {
  return m_pGrid != nullptr && m_pGrid->GetRecords() != nullptr ? m_pGrid->GetRecords()->GetCount() : 0;
}

COrderEntryRec* CViewTradeM::GetRow(int nIndex) const {
  if (nIndex < 0 || nIndex >= GetRowCount()) return nullptr;
  return dynamic_cast<COrderEntryRec*>(m_pGrid->GetRecords()->GetAt(nIndex));
}

void CViewTradeM::Refresh() {
  if (m_pGrid == nullptr || m_pGrid->GetSafeHwnd() == nullptr) return;
  m_pGrid->Populate();
  m_pGrid->AutoFitColumns(TRUE, nullptr);
}

BOOL CViewTradeM::AddOrder(COrder* pOrder) {
  if (pOrder == nullptr || m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) {
    delete pOrder;
    return FALSE;
  }
  m_pGrid->AddRecord(new COrderEntryRec(pOrder, TRUE));
  return TRUE;
}

BOOL CViewTradeM::AddCheckedCopy(const COrder* pOrder) {
  if (pOrder == nullptr) return FALSE;
  auto copy = std::make_unique<COrder>(*pOrder);
  if (!(IsFutOptOrder(*copy) ? CheckFutOptOrder(copy.get()) : CheckStockOrder(copy.get()))) return FALSE;
  return AddOrder(copy.release());
}

BOOL CViewTradeM::LoadOrders(const std::vector<COrder>& orders) {
  for (const COrder& o : orders) {
    auto copy = std::make_unique<COrder>(o);
    if (!FillOrderAccount(IsFutOptOrder(*copy) ? 2 : 1, copy.get())) return FALSE;
    if (!AddOrder(copy.release())) return FALSE;
  }
  Refresh();
  return TRUE;
}

LRESULT CViewTradeM::OnTradeBarMessage(WPARAM wParam, LPARAM lParam) {
  switch (static_cast<int>(wParam)) {
    case kTradeBarSendOrder:  // the bar's order becomes a row here
    case kTradeBarAddOrder: {
      const BOOL added = AddCheckedCopy(reinterpret_cast<const COrder*>(lParam));
      Refresh();
      return added;
    }
    case kTradeBarAddOrders: {
      const auto* orders = reinterpret_cast<const CPtrArray*>(lParam);
      if (orders == nullptr) return 0;
      for (INT_PTR i = 0; i < orders->GetSize(); ++i)
        if (const auto* o = static_cast<const COrder*>(orders->GetAt(i))) AddCheckedCopy(o);
      Refresh();
      return 1;
    }
    default:
      return CViewTrade::OnTradeBarMessage(wParam, lParam);
  }
}

void CViewTradeM::CheckAll() {
  if (m_pGrid != nullptr) m_pGrid->SetAllChecked(TRUE, COrderEntryRec::kCheck);
  Refresh();
}

void CViewTradeM::UncheckAll() {
  if (m_pGrid != nullptr) m_pGrid->SetAllChecked(FALSE, COrderEntryRec::kCheck);
  Refresh();
}

int CViewTradeM::SendChecked() {
  CDealMgr* deal = DealMgr();
  if (deal == nullptr || m_pGrid == nullptr) return 0;
  // Each checked row is checked once more (the day's limits may have moved); the rows that pass
  // go out together, each once.
  std::vector<COrderEntryRec*> rows;
  CPtrArray orders;
  std::vector<std::unique_ptr<COrder>> copies;
  for (int i = 0; i < GetRowCount(); ++i) {
    COrderEntryRec* row = GetRow(i);
    if (row == nullptr || !row->IsRowChecked() || row->GetOrder() == nullptr) continue;
    auto copy = std::make_unique<COrder>(*row->GetOrder());
    m_lastCheck = OrderCheck{};
    if (!CheckFieldsQuietly(copy.get())) {
      row->SetStatus(m_lastCheck.Text());
      continue;
    }
    row->SetStatus("");
    rows.push_back(row);
    orders.Add(copy.get());
    copies.push_back(std::move(copy));
  }
  int sent = 0;
  if (!rows.empty()) {
    int out = 0;
    deal->SendOrder(&orders, AUTH_NEW, &out, GetTopLevelParent());
    const BOOL keep = m_keep.GetSafeHwnd() != nullptr && m_keep.GetCheck() == BST_CHECKED;
    std::vector<CXTPReportRecord*> gone;
    CString numbers;
    for (size_t i = 0; i < rows.size(); ++i) {
      const COrder& result = *copies[i];
      if ((result.Flags & ORDER_FLAG_SENT) != 0) {
        ++sent;
        numbers += (numbers.IsEmpty() ? "" : ", ") + result.OrderNo;
        CString text;
        text.Format(OrderEntryString(kStrOrderSent), result.OrderNo.GetString());
        rows[i]->SetStatus(text);
        if (keep) {
          // A kept row is unchecked, so a second press does not send it again.
          if (CXTPReportRecordItem* check = rows[i]->GetItem(COrderEntryRec::kCheck)) check->SetChecked(FALSE);
        } else {
          gone.push_back(rows[i]);
        }
      } else {
        CString text;
        text.Format(OrderEntryString(kStrOrderNotSent), result.StatusText.GetString());
        rows[i]->SetStatus(text);
      }
    }
    for (CXTPReportRecord* rec : gone) m_pGrid->GetRecords()->RemoveAt(rec->GetIndex());
    // A sent row leaves the grid with its status: the form's status line keeps what went out.
    if (sent > 0) {
      CString text;
      text.Format(OrderEntryString(kStrOrderSent), numbers.GetString());
      if (CTradeBarForm* form = m_bar.GetActiveForm()) form->SetStatus(text);
    }
  }
  orders.RemoveAll();
  Refresh();
  return sent;
}

int CViewTradeM::DeleteChecked() {
  int removed = 0;
  for (int i = GetRowCount() - 1; i >= 0; --i) {
    COrderEntryRec* row = GetRow(i);
    if (row != nullptr && row->IsRowChecked()) {
      m_pGrid->GetRecords()->RemoveAt(i);
      ++removed;
    }
  }
  Refresh();
  return removed;
}

// ---- Order-bucket files ----

CString CViewTradeM::ChooseBucketFile(BOOL bOpen) {
  const CString folder = OrderBucketFolder();
  if (folder.IsEmpty()) return CString();
  CFileDialog dialog(bOpen, "*.xml", nullptr, OFN_EXPLORER | OFN_NOREADONLYRETURN | OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT,
                     "Orders Data(*.xml)|*.xml||", this);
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

BOOL CViewTradeM::TakesBucketOrder(const COrder& order) const {
  switch (m_bar.GetTrade()) {
    case 0: return order.DealType == 0;
    case 1: return IsFutOptOrder(order);
    case 6: return order.DealType == 4;
    default: return FALSE;
  }
}

BOOL CViewTradeM::SaveBucket(const CString& strPath) {
  std::vector<COrder> orders;
  for (int i = 0; i < GetRowCount(); ++i)
    if (COrderEntryRec* row = GetRow(i); row != nullptr && row->GetOrder() != nullptr) orders.push_back(*row->GetOrder());
  return SaveOrderBucket(strPath, orders);
}

int CViewTradeM::LoadBucket(const CString& strPath) {
  if (m_pGrid == nullptr || m_pGrid->GetRecords() == nullptr) return -1;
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

int CViewTradeM::AddBucketOrders(std::vector<COrder>& orders) {
  // The orders of the kinds the view takes, on the active service's accounts of their kind.
  CDealMgr* deal = DealMgr();
  const CString tsid = deal != nullptr ? deal->GetActServiceTSID() : CString();
  std::vector<CString> stockAccounts, futuresAccounts;
  const std::vector<CString> hkAccounts = ListHongKongAccounts(tsid);
  if (ITSObject* ts = deal != nullptr ? deal->GetTSObject(tsid) : nullptr) {
    for (int i = 0; i < ts->GetAccCount(); ++i) {
      YorvP_ACCOUNT_INFO a{};
      if (ts->GetAccount(i, &a) && a.Type == 2) futuresAccounts.emplace_back(a.TradeID);
      else if (a.Type == 1 || a.Type == 4) stockAccounts.emplace_back(a.TradeID);
      std::memset(&a, 0, sizeof a);  // the record holds the password
    }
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
      BOOL known = FALSE;
      const std::vector<CString> ids = futures ? std::vector<CString>{FutOptQuoteId(o.ProdID)}
                                       : hk    ? std::vector<CString>{o.ProdID + ".hk"}
                                               : std::vector<CString>{o.ProdID + ".TW", o.ProdID + ".TWO"};
      for (const CString& id : ids)
        if (!id.IsEmpty() && stocks->AddPoolStockKey(id, 0) != nullptr) {
          stocks->DelPoolStockKey(id);
          known = TRUE;
          break;
        }
      if (!known) continue;
    } else if (futures && FutOptQuoteId(o.ProdID).IsEmpty()) {
      continue;
    }
    o.TSID = tsid;
    o.Flags = 0;
    o.OrderNo.Empty();
    if (AddOrder(new COrder(o))) ++added;
  }
  Refresh();
  return added;
}

// ---- Changes in place ----

BOOL CViewTradeM::ApplyCellEdit(COrderEntryRec* pRow, int nItem) {
  if (pRow == nullptr || pRow->GetOrder() == nullptr) return FALSE;
  auto* cell = dynamic_cast<CLombRecItemComboSpin*>(pRow->GetItem(nItem));
  if (cell == nullptr) return FALSE;
  COrder& o = *pRow->GetOrder();
  const double value = cell->GetValue();
  if (nItem == COrderEntryRec::kVolume) {
    const long long count = value > 0 && value < 1e7 ? static_cast<long long>(value) : 0;
    o.Vol = static_cast<int>(IsFutOptOrder(o) || o.TT == 1 ? count : count * StockLot(o));
  } else if (nItem == COrderEntryRec::kPrice) {
    o.Price = value > 0 && value < 1e8 ? value : 0;
    // A typed price is a limit price.
    if (auto* kinds = dynamic_cast<CLombRecItemComboSpinButton*>(cell); kinds != nullptr && o.Price > 0) {
      kinds->SetChoice(0);
      o.PT = 0;
    }
  } else {
    return FALSE;
  }
  // The changed row is checked at once: its status says what is wrong with it now.
  COrder copy(o);
  m_lastCheck = OrderCheck{};
  pRow->SetStatus(CheckFieldsQuietly(&copy) ? CString() : m_lastCheck.Text());
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
  return TRUE;
}

BOOL CViewTradeM::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kMultiGridId && hdr->code == XTP_NM_REPORT_VALUECHANGED) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    if (nm->pRow != nullptr && nm->pColumn != nullptr && nm->pRow->GetRecord() != nullptr)
      ApplyCellEdit(dynamic_cast<COrderEntryRec*>(nm->pRow->GetRecord()), nm->pColumn->GetItemIndex());
    if (pResult != nullptr) *pResult = 0;
    return TRUE;
  }
  return CViewTrade::OnNotify(wParam, lParam, pResult);
}

// ---- What the multi-row grids share ----

CString COrderEntryRec::GetCellText(int nItem) const {
  CXTPReportRecordItem* cell = GetItem(nItem);
  return cell != nullptr ? cell->GetCaption(nullptr) : CString();
}

CXTPReportRecordItem* COrderEntryRec::MakeRowButtons() {
  auto* buttons = new CPtrArray;
  buttons->Add(MakeCellButton(kCmdDeleteRow, OrderEntryString(kStrRowDelete)));
  buttons->Add(MakeCellButton(kCmdSendRow, OrderEntryString(kStrRowSend)));
  return new CLombButtonsItem(buttons, 36);
}

void COrderEntryRec::AddTextCell(const CString& strText) {
  auto* cell = new CXTPReportRecordItemText(strText);
  cell->SetEditable(FALSE);
  AddItem(cell);
}

void COrderEntryRec::AddChoiceCell(UINT nValue) {
  auto* cell = new CLombRecItemCombo(nValue);
  cell->SetEditable(TRUE);
  AddItem(cell);
}

BOOL CViewTradeM::KeepsRows() const { return m_keep.GetSafeHwnd() != nullptr && m_keep.GetCheck() == BST_CHECKED; }

BOOL CViewTradeM::DeleteRowAsked(CXTPReportRecord* pRow) {
  if (ShowMessage(OrderEntryString(kStrAskDeleteRow), MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
  m_pGrid->GetRecords()->RemoveAt(pRow->GetIndex());
  Refresh();
  return TRUE;
}

void CViewTradeM::OfferSides(int nItem) {
  CXTPReportColumn* side = m_pGrid->GetColumns()->Find(nItem);
  if (side == nullptr) return;
  CXTPReportRecordItemEditOptions* options = side->GetEditOptions();
  options->GetConstraints()->RemoveAll();
  options->AddConstraint(OrderEntryString(kStrBuySide), 'B');
  options->AddConstraint(OrderEntryString(kStrSellSide), 'S');
}

const XTP_NM_REPORTRECORDITEM* CViewTradeM::GridCellNotice(LPARAM lParam, COrderEntryRec** ppRow) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr == nullptr || hdr->idFrom != kMultiGridId || (hdr->code != XTP_NM_REPORT_VALUECHANGED && hdr->code != kNotifyCellButton))
    return nullptr;
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  CXTPReportRecord* rec = nm->pRow != nullptr ? nm->pRow->GetRecord() : nm->pItem != nullptr ? nm->pItem->GetRecord() : nullptr;
  *ppRow = dynamic_cast<COrderEntryRec*>(rec);
  return nm;
}

void CViewTradeM::RefreshLastPricesBy(const std::function<double(const COrder&)>& priceOf) {
  if (StockMgr() == nullptr) return;
  for (int i = 0; i < GetRowCount(); ++i)
    if (COrderEntryRec* row = GetRow(i); row != nullptr && row->GetOrder() != nullptr) row->SetLastPrice(priceOf(*row->GetOrder()));
  if (m_pGrid != nullptr && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->RedrawControl();
}

void CViewTradeM::DefaultRowOrder(COrder& o) {
  if (o.Cond == ' ' || o.Cond == 0) o.Cond = 'R';
  if (o.DealType != 4) return;
  if (o.OT != kHKOrderAtAuction) o.OT = kHKOrderEnhancedLimit;
  o.PriceDecimals = 3;  // Hong Kong prices go to the thousandth
}

double QuotedLastPrice(const std::vector<CString>& ids, CString* pName) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr) return 0;
  for (const CString& id : ids) {
    CStockKey* key = stocks->AddPoolStockKey(id, 0);
    if (key == nullptr) continue;
    key->UpdateQuote();
    if (pName != nullptr) key->GetName(*pName);
    CString text;
    double price = key->GetDoubleFieldString(SF_PRICE, text);
    if (!(price > 0 && price < 1e7)) price = key->GetDoubleFieldString(SF_REFERENCE, text);
    stocks->DelPoolStockKey(id);
    return price > 0 && price < 1e7 ? price : 0;
  }
  return 0;
}
