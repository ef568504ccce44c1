#include "miratholm/trade/edition/EditionSubscription.h"

#include <cstdlib>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportRow.h"

IMPLEMENT_DYNCREATE(CViewBrevStockAskBuy, CHolmAccountView)

namespace {

enum : UINT {
  kStrTitleAskBuy = 62320,
  kStrApply = 61126,
  kStrCancelApply = 62321,
  kStrColState = 61127,
  kStrColStock = 61007,
  kStrColKind = 62318,
  kStrColPrice = 61129,
  kStrColPeriod = 61130,
  kStrColDrawDate = 61131,
  kStrColPayDate = 61132,
  kStrColRefundDate = 61133,
  kStrColListDate = 61134,
  kStrColIssued = 61135,
  kStrColPerApply = 61136,
  kStrAskFormat = 62030,
  kStrAskDetail = 62319,
  kStrNotSent = 62027,
};
constexpr UINT kApplyCommand = 6909, kCancelCommand = 6906;

// Fields of an answer row: 0 symbol, 1 name, 2 kind, 4 application number, 6 state text, 8 may
// apply ("Y"), 9 may cancel, 10 price, 12 lots issued, 13 lots per application, 15 to 20 the
// period's first and last day and the draw, payment, refund and listing dates.
enum { kSymbol = 0, kName = 1, kKind = 2, kOid = 4, kState = 6, kCanOrder = 8, kCanCancel = 9, kPrice = 10,
       kIssued = 12, kPerApply = 13, kDate1 = 15 };

#define SCOL(item, caption, width, align, sortable) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, sortable, align, false, true, true }
const ReportColumnDef kAskBuyColumns[] = {
    {RUNTIME_CLASS(CLombReportCol), 0, kStrApply, 72, -1, false, DT_CENTER | DT_VCENTER, false, true, false},
    SCOL(1, kStrColState, 70, DT_CENTER | DT_VCENTER, true),  SCOL(2, kStrColStock, 110, DT_CENTER | DT_VCENTER, true),
    SCOL(3, kStrColKind, 50, DT_CENTER | DT_VCENTER, true),   SCOL(4, kStrColPrice, 60, DT_RIGHT | DT_VCENTER, true),
    SCOL(5, kStrColPeriod, 150, DT_CENTER | DT_VCENTER, false), SCOL(6, kStrColDrawDate, 76, DT_CENTER | DT_VCENTER, true),
    SCOL(7, kStrColPayDate, 76, DT_CENTER | DT_VCENTER, true), SCOL(8, kStrColRefundDate, 76, DT_CENTER | DT_VCENTER, true),
    SCOL(9, kStrColListDate, 76, DT_CENTER | DT_VCENTER, true), SCOL(10, kStrColIssued, 60, DT_RIGHT | DT_VCENTER, true),
    SCOL(11, kStrColPerApply, 60, DT_RIGHT | DT_VCENTER, true)};
#undef SCOL

long DateAt(const YorvP_RECORD& r, int n) { return std::atol(r.Field(n)); }

CString DateText(long date) {
  if (date < 19000101) return "--";
  CString out;
  out.Format("%04ld/%02ld/%02ld", date / 10000, date / 100 % 100, date % 100);
  return out;
}

CXTPReportRecordItem* CountCell(int count) {
  if (count < 1) return new CLombBaseRecItemText("--");
  auto* cell = new CReportRecordItemNumber(count, -1, "", "", 0);
  return cell;
}

CString SymbolText(const YorvP_RECORD& r) {
  return r.Field(kName).IsEmpty() ? r.Field(kSymbol) : COrderUtil::FormatSymbolString(r.Field(kSymbol), r.Field(kName), 1);
}

}  // namespace

CViewBrevStockAskBuy::CViewBrevStockAskBuy() {
  m_bNoDataMessage = TRUE;
  SetTitleText(TradeString(kStrTitleAskBuy));
}

const ReportColumnDef* CViewBrevStockAskBuy::GetColumnTable(int* pCount) const {
  if (pCount != nullptr) *pCount = static_cast<int>(sizeof kAskBuyColumns / sizeof kAskBuyColumns[0]);
  return kAskBuyColumns;
}

BOOL CViewBrevStockAskBuy::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  return YorvPRequest_PurchaseQuery(pObject, ppRequest, nullptr);
}

BOOL CViewBrevStockAskBuy::CopyAnswerRecords(ITSResult* pResult, std::vector<YorvP_RECORD>* pRecords) {
  CPtrArray records;
  if (pResult == nullptr || !YorvPResult_PurchaseQuery(pResult, &records)) return FALSE;
  for (INT_PTR i = 0; i < records.GetSize(); ++i)
    if (const auto* r = static_cast<const YorvP_RECORD*>(records.GetAt(i))) pRecords->push_back(*r);
  return TRUE;
}

int CViewBrevStockAskBuy::AddRows(ITSResult*) {
  int shown = 0;
  for (size_t i = 0; i < m_records.size(); ++i) {
    const YorvP_RECORD& r = m_records[i];
    if (r.Field(kSymbol).IsEmpty()) continue;
    auto* rec = new CHolmAccountRec;
    CXTPReportRecordItem* action = nullptr;
    if (r.Field(kCanOrder) == "Y" || r.Field(kCanCancel) == "Y") {
      auto* buttons = new CPtrArray;
      const bool apply = r.Field(kCanOrder) == "Y";
      buttons->Add(MakeCellButton(apply ? kApplyCommand : kCancelCommand, TradeString(apply ? kStrApply : kStrCancelApply)));
      action = new CLombButtonsItem(buttons);
    } else {
      action = new CLombBaseRecItemText(CString());
    }
    // The button finds its answer record by the cell's data, whatever the grid's order.
    action->SetItemData(i);
    rec->AddItem(action);
    rec->AddItem(new CLombBaseRecItemText(r.Field(kState)));
    rec->AddItem(new CReportRecordItemProdID(SymbolText(r), r.Field(kSymbol)));
    rec->AddItem(new CLombBaseRecItemText(r.Field(kKind)));
    rec->AddItem(new CReportRecordItemNumber(std::atof(r.Field(kPrice)), "%.2f", -1, "", "", 0));
    rec->AddItem(new CLombBaseRecItemText(DateText(DateAt(r, kDate1)) + " ~ " + DateText(DateAt(r, kDate1 + 1))));
    for (int d = 2; d <= 5; ++d) rec->AddItem(HolmDateCell(DateAt(r, kDate1 + d)));
    rec->AddItem(CountCell(std::atoi(r.Field(kIssued))));
    rec->AddItem(CountCell(std::atoi(r.Field(kPerApply))));
    rec->SetOrder(nullptr);
    m_pGrid->AddRecord(rec);
    ++shown;
  }
  return shown;
}

CString CViewBrevStockAskBuy::ConfirmText(UINT nCommand, const YorvP_RECORD& rec) const {
  const CString action = TradeString(nCommand == kApplyCommand ? kStrApply : kStrCancelApply);
  CString title, detail;
  title.Format(TradeString(kStrAskFormat), action.GetString());
  detail.Format(TradeString(kStrAskDetail), SymbolText(rec).GetString(), rec.Field(kPerApply).GetString(),
                rec.Field(kPrice).GetString());
  return title + "\n" + detail;
}

CString CViewBrevStockAskBuy::RunRowCommand(UINT nCommand, int nRecord, BOOL* pSent) {
  if (pSent != nullptr) *pSent = FALSE;
  if (nRecord < 0 || static_cast<size_t>(nRecord) >= m_records.size()) return TradeString(kStrNotSent);
  const YorvP_RECORD rec = m_records[nRecord];
  if (ShowViewMessage(this, ConfirmText(nCommand, rec), MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return CString();
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  ITSParam* param = YorvPCreateTSParam();
  // An application names the issue and its lots; a cancel names the application.
  if (nCommand == kApplyCommand) {
    param->AddText(rec.Field(kSymbol));
    param->AddText(rec.Field(kPerApply).IsEmpty() ? CString("1") : rec.Field(kPerApply));
  } else {
    param->AddText(rec.Field(kOid));
  }
  YorvP_ACCOUNT_INFO account{};
  ITSRequest* request = nullptr;
  ITSResult* result = nullptr;
  CString reason;
  const BOOL made = ts != nullptr && (nCommand == kApplyCommand ? YorvPRequest_Purchase(ts, &request, param)
                                                               : YorvPRequest_PurchaseCancel(ts, &request, param)) &&
                    request != nullptr && BuildAccountInfo(ts, &account) > 0 && request->SetAccountInfo(&account) >= 0;
  std::memset(account.Password, 0, sizeof account.Password);
  if (!made) {
    reason = TradeString(kStrNotSent);
  } else if (!deal->HandleRequest(request, &result) || result == nullptr) {
    // No answer is no success.
    reason = TradeString(kStrNotSent);
  } else if (result->GetResultCode() != 0) {
    CString known;
    reason = deal->XferErrorCode(result->GetResultCode(), known) ? known : result->GetCodeMessage();
    if (reason.IsEmpty()) reason = result->GetCodeText();
    if (reason.IsEmpty()) reason = TradeString(kStrNotSent);
  } else if (pSent != nullptr) {
    *pSent = TRUE;
  }
  if (result != nullptr) result->Release();
  if (request != nullptr) request->Release();
  param->Release();
  if (ts != nullptr) ts->Release();
  return reason;
}

BOOL CViewBrevStockAskBuy::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  if (nm != nullptr && nm->hdr.idFrom == kReportGridId && nm->hdr.code == kNotifyCellButton &&
      (nm->pt.x == static_cast<LONG>(kApplyCommand) || nm->pt.x == static_cast<LONG>(kCancelCommand))) {
    CXTPReportRecord* rec = nm->pRow != nullptr ? nm->pRow->GetRecord() : nullptr;
    CXTPReportRecordItem* action = rec != nullptr ? rec->GetItem(0) : nullptr;
    if (action != nullptr) {
      BOOL sent = FALSE;
      const CString reason = RunRowCommand(static_cast<UINT>(nm->pt.x), static_cast<int>(action->GetItemData()), &sent);
      if (!reason.IsEmpty()) ShowViewMessage(this, reason, MB_ICONEXCLAMATION);
      // What was sent changes the list.
      if (sent) {
        SetUserQuery(FALSE);
        Query();
      }
    }
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  return CHolmAccountView::OnNotify(wParam, lParam, pResult);
}
