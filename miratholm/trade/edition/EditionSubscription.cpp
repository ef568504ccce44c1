#include "miratholm/trade/edition/EditionSubscription.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/text/DateUtil.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "clientlibs/TSBoundary/ICAPlugin.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/user/dialogtemplate.h"
#include "platform/xtp/CXTPReportControl.h"
#include "platform/xtp/CXTPReportPaintManager.h"
#include "platform/xtp/CXTPReportRow.h"

IMPLEMENT_DYNCREATE(CViewBrevStockAskBuy, CHolmAccountView)

namespace {

enum : UINT {
  kStrTitleAskBuy = 62320,
  kStrApply = 61126,
  kStrCancelApply = 62321,
  kStrColState = 61127,
  kStrColStock = 61007,
  kStrColMarket = 61128,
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
  kStrColSymbol = 61034,
  kStrSendButton = 62021,
  kStrCloseButton = 907,
  kStrSignRefused = 62023,
  kStrAccountRefused = 62026,
  kStrNotReadable = 62024,
  kStrCodeLabel = 37438,
  kStrCodeTextLabel = 37439,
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
    {RUNTIME_CLASS(CLombReportCol), 0, kStrApply, 38, -1, false, DT_RIGHT | DT_VCENTER, false, true, false},
    SCOL(1, kStrColState, 60, DT_CENTER | DT_VCENTER, true),  SCOL(2, kStrColStock, 60, DT_CENTER | DT_VCENTER, true),
    SCOL(3, kStrColMarket, 60, DT_CENTER | DT_VCENTER, true),   SCOL(4, kStrColPrice, 60, DT_RIGHT | DT_VCENTER, true),
    SCOL(5, kStrColPeriod, 60, DT_CENTER | DT_VCENTER, false), SCOL(6, kStrColDrawDate, 60, DT_CENTER | DT_VCENTER, true),
    SCOL(7, kStrColPayDate, 60, DT_CENTER | DT_VCENTER, true), SCOL(8, kStrColRefundDate, 60, DT_CENTER | DT_VCENTER, true),
    SCOL(9, kStrColListDate, 60, DT_CENTER | DT_VCENTER, true), SCOL(10, kStrColIssued, 60, DT_RIGHT | DT_VCENTER, true),
    SCOL(11, kStrColPerApply, 60, DT_RIGHT | DT_VCENTER, true)};
#undef SCOL

long DateAt(const YorvP_RECORD& r, int n) { return std::atol(r.Field(n)); }

// A day of the subscription period: a date cell, "--" without a date.
CXTPReportRecordItem* PeriodDateCell(long date) {
  CXTPReportRecordItem* cell = HolmDateCell(date);
  if (dynamic_cast<CLombBaseRecItemDateTime*>(cell) != nullptr) return cell;
  delete cell;
  return new CLombBaseRecItemText("--");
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

BEGIN_MESSAGE_MAP(CViewBrevStockAskBuy, CHolmAccountView)
ON_MESSAGE(WM_TRADE_REQUERY, OnRequeryList)
END_MESSAGE_MAP()

CViewBrevStockAskBuy::CViewBrevStockAskBuy() {
  // The grid whose period cells stack their two days.
  delete m_pGrid;
  m_pGrid = new CMiratVariantReportCtrl;
  m_bNoDataMessage = TRUE;
  SetTitleText(TradeString(kStrTitleAskBuy));
}

const ReportColumnDef* CViewBrevStockAskBuy::GetColumnTable(int* pCount) const {
  if (pCount != nullptr) *pCount = static_cast<int>(sizeof kAskBuyColumns / sizeof kAskBuyColumns[0]);
  return kAskBuyColumns;
}

BOOL CViewBrevStockAskBuy::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  // The subscriptions open or applied for as of today: a word the service does not read, then
  // today (YYYYMMDD) as the first and the last day.
  const int today = static_cast<int>(GetMarketToday());
  param->AddInt(0);
  param->AddInt(today);
  param->AddInt(today);
  const BOOL ok = YorvPRequest_PurchaseQuery(pObject, ppRequest, param);
  param->Release();
  return ok;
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
    // The period's first and last day, one below the other.
    auto* period = new CMiratReportRecordItemVariant;
    for (int d = 0; d < 2; ++d) period->AddSubItem(PeriodDateCell(DateAt(r, kDate1 + d)), 0);
    rec->AddItem(period);
    for (int d = 2; d <= 5; ++d) rec->AddItem(HolmDateCell(DateAt(r, kDate1 + d)));
    rec->AddItem(CountCell(std::atoi(r.Field(kIssued))));
    rec->AddItem(CountCell(std::atoi(r.Field(kPerApply))));
    rec->SetOrder(nullptr);
    m_pGrid->AddRecord(rec);
    ++shown;
  }
  return shown;
}

int CViewBrevStockAskBuy::GetActiveDesktopId() {
  const IDesktopFrame* frame = FindDesktopFrame(this);
  return frame != nullptr ? frame->GetActiveDesktopID() : -1;
}

LRESULT CViewBrevStockAskBuy::OnRequeryList(WPARAM wParam, LPARAM lParam) {
  constexpr int kTradeDesktopId = 3;
  if (wParam != 0 && lParam != 0 &&
      (reinterpret_cast<HWND>(wParam) == GetSafeHwnd() || lParam != 1 || GetOwnerActiveTabWnd() != this ||
       GetActiveDesktopId() != kTradeDesktopId))
    return 1;
  // Not the user's query: no log, no message of an empty list.
  SetUserQuery(FALSE);
  if (GetPendingCount() > 0) {
    SetPendingRequery(TRUE);
    return 1;
  }
  Query();
  return 1;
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
  YorvP_ACCOUNT_INFO account{};
  const BOOL haveAccount = ts != nullptr && BuildAccountInfo(ts, &account) > 0;
  if (ts != nullptr) ts->Release();
  const CString reason = haveAccount ? SendSubscriptionCommand(nCommand, rec, account, SubscriptionSignText(nCommand, rec))
                                     : TradeString(kStrNotSent);
  std::memset(account.Password, 0, sizeof account.Password);
  if (reason.IsEmpty() && pSent != nullptr) *pSent = TRUE;
  return reason;
}

// ---- Sending a subscription command ----

CString SubscriptionSignText(UINT nCommand, const YorvP_RECORD& rec) {
  if (nCommand == kApplyCommand)
    return "ORDER|" + rec.Field(kSymbol) + "|" + (rec.Field(kPerApply).IsEmpty() ? CString("1") : rec.Field(kPerApply));
  return "CANCEL|" + rec.Field(kOid);
}

namespace {

// Signs the request over the text when the account type's certificate settings ask for it;
// the reason it could not ("" when signed or not needed).
CString SignRequest(ITSObject* ts, ITSRequest* request, const YorvP_ACCOUNT_INFO& account, const CString& text) {
  YorvP_CASETTINGS ca{};
  CString reason;
  if (ts->GetCASetting(account.Type, &ca) && ca.Require) {
    ICAPlugin* plugin = nullptr;
    if (!YorvPGetCAObject(ca.CLSID, &plugin) || plugin == nullptr) {
      reason = TradeString(kStrSignRefused);
    } else {
      const char* signer = ca.Signer[0] ? ca.Signer : account.UID;
      if (!plugin->Init(ca.Param) || !request->SignWith(plugin, signer, ca.SignerKey, text)) {
        // The plug-in's own reason where it gives one (it names no key or PIN).
        CString why;
        int code = 0;
        reason = TradeString(kStrSignRefused);
        if (plugin->GetLastError(&why, &code) && !why.IsEmpty()) reason += ": " + why;
      }
      plugin->Release();
    }
  }
  // The signer's key is the customer's secret: it does not outlive the signing.
  std::memset(ca.SignerKey, 0, sizeof ca.SignerKey);
  return reason;
}

}  // namespace

CString BrevSignRequest(ITSObject* pObject, ITSRequest* pRequest, const YorvP_ACCOUNT_INFO& account, const CString& strText) {
  return pObject != nullptr && pRequest != nullptr ? SignRequest(pObject, pRequest, account, strText) : CString();
}

CString SendSubscriptionCommand(UINT nCommand, const YorvP_RECORD& rec, const YorvP_ACCOUNT_INFO& account,
                                const CString& strSignText) {
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
  if (ts == nullptr) return TradeString(kStrNotSent);
  ITSParam* param = YorvPCreateTSParam();
  // An application names the issue and its lots; a cancel names the application.
  if (nCommand == kApplyCommand) {
    param->AddText(rec.Field(kSymbol));
    param->AddText(rec.Field(kPerApply).IsEmpty() ? CString("1") : rec.Field(kPerApply));
  } else {
    param->AddText(rec.Field(kOid));
  }
  ITSRequest* request = nullptr;
  ITSResult* result = nullptr;
  YorvP_ACCOUNT_INFO info = account;
  CString reason;
  const BOOL made = (nCommand == kApplyCommand ? YorvPRequest_Purchase(ts, &request, param)
                                               : YorvPRequest_PurchaseCancel(ts, &request, param)) &&
                    request != nullptr;
  if (!made) {
    reason = TradeString(kStrNotSent);
  } else if (request->SetAccountInfo(&info) < 0) {
    reason = TradeString(kStrAccountRefused);
  } else {
    reason = SignRequest(ts, request, info, strSignText);
  }
  std::memset(info.Password, 0, sizeof info.Password);
  if (!reason.IsEmpty()) {
    // Not signed, not sent.
  } else if (!deal->HandleRequest(request, &result) || result == nullptr) {
    // No answer is no success.
    reason = TradeString(kStrNotSent);
  } else if (result->GetResultCode() != 0) {
    CString known;
    if (deal->XferErrorCode(result->GetResultCode(), known)) {
      reason = known;
    } else if (!result->GetCodeText().IsEmpty() || !result->GetCodeMessage().IsEmpty()) {
      reason.Format("%s:%s\n%s:%s", TradeString(kStrCodeLabel).GetString(), result->GetCodeText().GetString(),
                    TradeString(kStrCodeTextLabel).GetString(), result->GetCodeMessage().GetString());
    } else {
      // A refusal that says nothing is still a refusal.
      reason = TradeString(kStrNotSent);
    }
  } else {
    // An accepted command is taken only once its answer reads as the command's.
    CPtrArray records;
    if (!(nCommand == kApplyCommand ? YorvPResult_Purchase(result, &records) : YorvPResult_PurchaseCancel(result, &records)))
      reason = TradeString(kStrNotReadable);
  }
  if (result != nullptr) result->Release();
  if (request != nullptr) request->Release();
  param->Release();
  ts->Release();
  return reason;
}

// ---- The subscription's table ----

BEGIN_MESSAGE_MAP(CBrevAskBuyDetail, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CBrevAskBuyDetail::SetItems(const CString& strSymbol, const CString& strCount, const CString& strPrice,
                                 const CString& strAction) {
  m_items = {{TradeString(kStrColSymbol), strSymbol},
             {TradeString(kStrColIssued), strCount},
             {TradeString(kStrColPrice), strPrice},
             {TradeString(kStrApply), strAction}};
  if (GetSafeHwnd() != nullptr) Invalidate();
}

void CBrevAskBuyDetail::OnPaint() {
  CPaintDC dc(this);
  Paint(&dc);
}

void CBrevAskBuyDetail::Paint(CDC* pDC) {
  CDC& dc = *pDC;
  CRect rc;
  GetClientRect(&rc);
  dc.FillSolidRect(&rc, RGB(255, 255, 255));
  // A sunken double frame: shadow over highlight outside, the other way round one pixel in.
  dc.Draw3dRect(&rc, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
  CRect inner = rc;
  inner.DeflateRect(1, 1);
  dc.Draw3dRect(&inner, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
  CRect content(rc.left + 6, rc.top + 6, rc.right - 8, rc.bottom - 8);
  if (m_items.empty() || content.IsRectEmpty()) return;
  // The table's texts in the current face at 24 pixels, large enough to read the subscription
  // at a glance.
  LOGFONT lf{};
  CFont* current = dc.GetCurrentFont();
  if (current == nullptr || current->GetLogFont(&lf) == 0) ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  lf.lfHeight = -24;
  lf.lfWidth = 0;
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = dc.SelectObject(&font);
  // Each column as wide as its wider text, the spare width shared out evenly.
  std::vector<int> widths;
  int sum = 0;
  for (const auto& [caption, value] : m_items) {
    widths.push_back(std::max(dc.GetTextExtent(caption).cx, dc.GetTextExtent(value).cx));
    sum += widths.back();
  }
  const int n = static_cast<int>(widths.size());
  const int spare = content.Width() - 12 * n - sum;
  const int share = spare > 0 ? spare / n : 0;
  const int mid = content.top + content.Height() / 2;
  CPen pen(PS_SOLID, 1, RGB(0xB6, 0xB3, 0xB1));
  CPen* old = dc.SelectObject(&pen);
  dc.SetBkMode(TRANSPARENT);
  // Every line is two pixels thick: a vertical one doubled to its right, a horizontal one below.
  auto vertical = [&](int x) {
    for (int d = 0; d < 2; ++d) {
      dc.MoveTo(x + d, content.top);
      dc.LineTo(x + d, content.bottom);
    }
  };
  auto horizontal = [&](int x0, int x1, int y) {
    for (int d = 0; d < 2; ++d) {
      dc.MoveTo(x0, y + d);
      dc.LineTo(x1, y + d);
    }
  };
  int x = content.left;
  vertical(x);
  for (int i = 0; i < n; ++i) {
    const int w = widths[i] + share + 12;
    CRect upper(x, content.top, x + w, mid), lower(x, mid, x + w, content.bottom);
    horizontal(x, x + w, content.top);
    dc.FillSolidRect(upper.left + 2, upper.top + 2, upper.Width() - 2, upper.Height() - 2, RGB(0xFD, 0xE6, 0xE8));
    dc.DrawText(m_items[i].first, -1, &upper, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    horizontal(x, x + w, mid);
    dc.FillSolidRect(lower.left + 2, lower.top + 2, lower.Width() - 2, lower.Height() - 2,
                     i == 0 ? RGB(0xF1, 0xF2, 0xF2) : RGB(255, 255, 255));
    dc.DrawText(m_items[i].second, -1, &lower, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    horizontal(x, x + w + 2, content.bottom);
    x += w;
    vertical(x);
  }
  dc.SelectObject(old);
  dc.SelectObject(oldFont);
}

// ---- The confirmation dialog ----

namespace {

void RegisterAskBuyTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 300, 110, "");
  t.Font(9, "MS Shell Dlg")
      .LText(CBrevStockAskBuyDlg::kPlaceholderId, "", 7, 7, 286, 50)
      .LText(CBrevStockAskBuyDlg::kMessageId, "", 7, 62, 286, 24)
      .PushButton(IDOK, TradeString(kStrSendButton).GetString(), 186, 90, 50, 14)
      .PushButton(IDCANCEL, TradeString(kStrCloseButton).GetString(), 243, 90, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(CBrevStockAskBuyDlg::kDialogId), t);
}

}  // namespace

CBrevStockAskBuyDlg::CBrevStockAskBuyDlg(UINT nCommand, const YorvP_RECORD& rec, const YorvP_ACCOUNT_INFO& account,
                                         CWnd* pParent)
    : CDialog(kDialogId, pParent), m_nCommand(nCommand), m_rec(rec), m_account(account) {
  RegisterAskBuyTemplate();
}

CBrevStockAskBuyDlg::~CBrevStockAskBuyDlg() { std::memset(m_account.Password, 0, sizeof m_account.Password); }

BOOL CBrevStockAskBuyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const CString action = TradeString(m_nCommand == kApplyCommand ? kStrApply : kStrCancelApply);
  CString title;
  title.Format(TradeString(kStrAskFormat), action.GetString());
  SetWindowText(title);
  CWnd* placeholder = GetDlgItem(kPlaceholderId);
  if (placeholder == nullptr ||
      !m_detail.CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                         kDetailId))
    return FALSE;
  CRect rc;
  placeholder->GetWindowRect(&rc);
  ScreenToClient(&rc);
  placeholder->ShowWindow(SW_HIDE);
  m_detail.MoveWindow(rc);
  CString count, price;
  // The count under its caption: the lots, as the list's column of that caption.
  count.Format("%d", std::atoi(m_rec.Field(kIssued)));
  price.Format("%.2f", std::atof(m_rec.Field(kPrice)));
  m_detail.SetItems(SymbolText(m_rec), count, price, action);
  SetState(kReady);
  return TRUE;
}

void CBrevStockAskBuyDlg::SetState(int nState) {
  m_nState = nState;
  CWnd* ok = GetDlgItem(IDOK);
  if (ok == nullptr) return;
  ok->SetWindowText(TradeString(kStrSendButton));
  ok->EnableWindow(nState == kReady);
  // While the request is out, Cancel is what stops it: its caption says so from then on.
  if (CWnd* cancel = GetDlgItem(IDCANCEL); cancel != nullptr && nState == kSending)
    cancel->SetWindowText(TradeString(kStrCancelApply));
}

CString CBrevStockAskBuyDlg::BuildSignText() const { return SubscriptionSignText(m_nCommand, m_rec); }

BOOL CBrevStockAskBuyDlg::Send() {
  if (m_nState != kReady) return FALSE;
  SetState(kSending);
  // The request runs here, on the UI thread: the buttons show the sending state before it goes.
  UpdateWindow();
  m_strMessage = SendSubscriptionCommand(m_nCommand, m_rec, m_account, BuildSignText());
  if (m_strMessage.IsEmpty()) {
    EndDialog(IDOK);
    return TRUE;
  }
  if (CWnd* label = GetDlgItem(kMessageId)) label->SetWindowText(m_strMessage);
  SetState(kFailed);
  return FALSE;
}

void CBrevStockAskBuyDlg::OnOK() { Send(); }

void CBrevStockAskBuyDlg::OnCancel() {
  // The request runs to its end inside Send: a cancel comes after it, never during it.
  EndDialog(IDCANCEL);
}

BOOL CViewBrevStockAskBuy::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
  if (nm != nullptr && nm->hdr.idFrom == kReportGridId && nm->hdr.code == kNotifyCellButton &&
      (nm->pt.x == static_cast<LONG>(kApplyCommand) || nm->pt.x == static_cast<LONG>(kCancelCommand))) {
    CXTPReportRecord* rec = nm->pRow != nullptr ? nm->pRow->GetRecord() : nullptr;
    CXTPReportRecordItem* action = rec != nullptr ? rec->GetItem(0) : nullptr;
    const size_t index = action != nullptr ? static_cast<size_t>(action->GetItemData()) : m_records.size();
    CDealMgr* deal = DealMgr();
    ITSObject* ts = deal != nullptr && index < m_records.size() ? deal->GetTSObject(deal->GetActServiceTSID()) : nullptr;
    YorvP_ACCOUNT_INFO account{};
    const BOOL haveAccount = ts != nullptr && BuildAccountInfo(ts, &account) > 0;
    if (ts != nullptr) ts->Release();
    if (haveAccount) {
      CBrevStockAskBuyDlg dialog(static_cast<UINT>(nm->pt.x), m_records[index], account, this);
      std::memset(account.Password, 0, sizeof account.Password);
      // What was sent changes the list: asked again once this notification has returned, as a
      // re-query that is not the user's.
      if (RunAskDialog(dialog) == IDOK) PostMessage(WM_TRADE_REQUERY, 0, 0);
    }
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  return CHolmAccountView::OnNotify(wParam, lParam, pResult);
}
