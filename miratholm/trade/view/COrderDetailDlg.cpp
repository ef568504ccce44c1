#include "miratholm/trade/view/COrderDetailDlg.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "clientlibs/VornProxy/VornProxy.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CLombReportCtrl.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/records/CStockTradeRec.h"
#include "miratholm/trade/records/OrderRecords.h"
#include "miratholm/trade/view/CViewErrMsgBox.h"
#include "miratholm/trade/view/CViewTitleBase.h"
#include "miratholm/common/text/DateUtil.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"
#include "platform/user/dialogtemplate.h"
#include "platform/xtp/CXTPPaintManager.h"
#include "platform/xtp/CXTPReportColumn.h"
#include "platform/xtp/CXTPReportRecordItem.h"
#include "platform/xtp/CXTPReportRow.h"
#include "platform/xtp/XTPReportDefines.h"

namespace {

constexpr UINT_PTR kTimeoutTimer = 1;
constexpr int kBadgeWidth = 32;

void RegisterDetailTemplate() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  DialogTemplate t(0, 0, 420, 200, TradeString(kStrDetailTitle).GetString());
  t.Font(9, "MS Shell Dlg")
      .LText(COrderDetailDlg::kHeader, "", 7, 7, 406, 34)
      .LText(COrderDetailDlg::kPlaceholder, "", 7, 44, 406, 128)
      .PushButton(COrderDetailDlg::kQuery, TradeString(kStrQuery).GetString(), 309, 179, 50, 14)
      .PushButton(COrderDetailDlg::kClose, TradeString(kStrOrderDetailClose).GetString(), 363, 179, 50, 14);
  DialogRegisterTemplate(nullptr, MAKEINTRESOURCEA(kOrderDetailDialog), t);
}

CString TimeText(std::time_t t, const char* format) {
  if (t <= 0) return CString();
  std::tm local{};
  localtime_r(&t, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, format, &local);
  return buf;
}

bool IsStockKind(int kind) { return kind == 0 || kind == 5; }
bool IsFutOptKind(int kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 6; }

// The order's shares or contracts per unit the dialog counts in.
int UnitOf(const COrder& o) { return o.DealType == 4 || o.TT == 1 ? 1 : std::max(1, o.GetVolUnit()); }

CString UnitName(const COrder& o) {
  return TradeString(o.TT == 0 || o.TT == 2 ? 59252 : o.TT == 1 || o.TT == 9 ? 59254 : 59253);
}

// The price in the order's decimals with its currency word.
CString FormattedPrice(const COrder& o, double price) {
  const CString currency = TradeString(IsStockKind(o.DealType) ? 59255 : 59256);
  CString text;
  if (o.PriceDecimals < 0) text.Format("%f%s", price, currency.GetString());
  else text.Format("%.*f%s", o.PriceDecimals, price, currency.GetString());
  return text;
}

CString PriceText(const COrder& o) {
  if (o.TT == 2) return TradeString(37231);
  if (o.Price != 0) return FormattedPrice(o, o.Price);
  if (o.PT == 4) return TradeString(37229);
  if (o.PT == 24) return TradeString(37232);
  if (o.PT == 1) return TradeString(37226);
  if (o.PT == 2) return TradeString(37227);
  return FormattedPrice(o, 0);
}

CString SymbolText(const COrder& o) {
  if (o.DealType == 1 || o.DealType == 2) return o.FormatSymbolString(0);
  if (o.DealType == 3 || o.DealType == 6) {
    CString merged;
    char flag = 0;
    COrder::MergeOptFutID(&merged, &flag, o.DealType, o.ProdID, o.BS, o.ProdID2, o.SecondBS());
    return merged;
  }
  return o.FormatSymbolString(1);
}

CString TradeTypeName(int tt) {
  switch (tt) {
    case 0: return TradeString(37145);
    case 1: return TradeString(38082);
    case 2: return TradeString(37147);
    case 9: return TradeString(37199);
    case 11: return TradeString(38080);
    default: return CString();
  }
}

CString OffsetText(int offset) {
  switch (offset) {
    case 0: return TradeString(37276);
    case 1: return TradeString(37277);
    case 2: return TradeString(37278);
    case 3: return TradeString(37369);
    default: return CString();
  }
}

CString CondText(int cond) {
  return cond == 'F' ? TradeString(37282) : cond == 'I' ? TradeString(37283) : cond == 'R' ? TradeString(37279) : CString();
}

// The status code of a detail step as the step rows name its event: placed, filled, reduced,
// cancelled and a price changed; any other event has no code the rows know.
int StepStatusCode(int eventKind) {
  switch (eventKind) {
    case 0: return 0;
    case 1: return 5;
    case 3: return 3;
    case 4: return 4;
    case 5: return CDetailRec::kStatusPriceChanged;
    default: return -1;
  }
}

#define DETAIL_COL(item, caption, width, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, false, align, false, true, item != 3 }
const ReportColumnDef kDetailColumns[10] = {
    DETAIL_COL(0, 59257, 110, DT_LEFT),   DETAIL_COL(1, 59267, 110, DT_LEFT),   DETAIL_COL(2, 59264, 130, DT_LEFT),
    DETAIL_COL(3, 59258, 100, DT_RIGHT),  DETAIL_COL(4, 59259, 85, DT_RIGHT),   DETAIL_COL(5, 37136, 96, DT_RIGHT),
    DETAIL_COL(6, 59260, 96, DT_RIGHT),   DETAIL_COL(7, 59261, 96, DT_RIGHT),   DETAIL_COL(8, 59262, 96, DT_RIGHT),
    DETAIL_COL(9, 59263, 110, DT_LEFT),
};
#undef DETAIL_COL

}  // namespace

// ---- The header ----

BEGIN_MESSAGE_MAP(COrderDetailHeader, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void COrderDetailHeader::SetContent(int nSide, const CString& s0, const CString& s1, const CString& s2,
                                    const CString& s3, BOOL bClear) {
  if (nSide != 'N' || bClear) m_nSide = nSide;
  const CString* texts[4] = {&s0, &s1, &s2, &s3};
  for (int i = 0; i < 4; ++i)
    if (!texts[i]->IsEmpty() || bClear) m_text[i] = *texts[i];
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

std::pair<CString, CString> COrderDetailHeader::SplitBadgeCaption(const CString& strCaption) {
  // The caption is two double-byte characters in the program's code page: one on each line.
  const int cut = std::min(2, strCaption.GetLength());
  return {strCaption.Left(cut), strCaption.Mid(cut)};
}

void COrderDetailHeader::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CDC mem;
  mem.CreateCompatibleDC(&paint);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&paint, client.Width(), client.Height());
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  mem.FillSolidRect(client, ::GetSysColor(COLOR_3DFACE));
  // The badge: a frame in the side's colour around its inner colour, the caption in two lines.
  const int text = m_nSide == 'B' ? 0 : m_nSide == 'S' ? 1 : 5;
  const int inner = m_nSide == 'B' ? 2 : m_nSide == 'S' ? 3 : 6;
  // The toolkit's regular font, large and heavy.
  LOGFONT lf{};
  CFont* regular = CXTPPaintManager::XTPPaintManager()->GetRegularFont();
  if (regular == nullptr || !regular->GetLogFont(&lf)) std::strcpy(lf.lfFaceName, "MS Shell Dlg");
  lf.lfHeight = -27;
  lf.lfWidth = -14;
  lf.lfWeight = 800;
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* oldFont = mem.SelectObject(&font);
  CRect badge(client.left, client.top, client.left + kBadgeWidth, client.bottom);
  const int wide = mem.GetTextExtent(CString(Utf8ToAcp("國").c_str())).cx + 6;  // one double-byte character
  if (wide > 6 && wide < badge.Width()) badge.right = badge.left + wide;
  mem.FillSolidRect(badge, GetColor(text));
  CRect in = badge;
  in.DeflateRect(2, 2);
  mem.FillSolidRect(in, GetColor(inner));
  const auto [upper, lower] = SplitBadgeCaption(TradeString(m_nSide == 'B' ? 37143 : m_nSide == 'S' ? 37144 : 37142));
  const COLORREF oldText = mem.SetTextColor(GetColor(text));
  const int oldMode = mem.SetBkMode(TRANSPARENT);
  CRect top = in, bottom = in;
  top.bottom = in.top + in.Height() / 2;
  bottom.top = top.bottom;
  mem.DrawText(upper, top, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  mem.DrawText(lower, bottom, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  mem.SelectObject(oldFont);
  // The texts in the window's own font, right of the badge.
  CFont* ownFont = GetFont();
  CFont* before = ownFont != nullptr ? mem.SelectObject(ownFont) : nullptr;
  mem.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  const int x = client.left + kBadgeWidth + 6;
  const int lineHeight = mem.GetTextExtent(CString("Ag")).cy;
  CRect line0(x, client.top, x + mem.GetTextExtent(m_text[0]).cx, client.top + lineHeight);
  mem.DrawText(m_text[0], line0, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  CRect line1(line0.right + 6, client.top, client.right, client.top + lineHeight);
  mem.DrawText(m_text[1], line1, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  int y = line0.bottom;
  for (int i = 2; i < 4; ++i) {
    y += 6;
    CRect line(x, y, client.right, y + lineHeight);
    mem.DrawText(m_text[i], line, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    y = line.bottom;
  }
  if (before != nullptr) mem.SelectObject(before);
  mem.SetBkMode(oldMode);
  mem.SetTextColor(oldText);
  paint.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
  mem.SelectObject(oldBitmap);
}

// ---- The dialog ----

BEGIN_MESSAGE_MAP(COrderDetailDlg, CDialog)
ON_BN_CLICKED(kQuery, OnQuery)
ON_BN_CLICKED(kClose, OnClose2)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(WM_TRADE_REQUEST_DONE, OnRequestDone)
ON_MESSAGE(WM_TRADE_REQUEST_RESULT, OnRequestResult)
END_MESSAGE_MAP()

COrderDetailDlg::COrderDetailDlg(COrder* pOrder, CWnd* pParent)
    : CDialog(kOrderDetailDialog, pParent), m_pOrder(pOrder), m_pGrid(std::make_unique<CLombReportCtrl>()) {
  RegisterDetailTemplate();
}

COrderDetailDlg::~COrderDetailDlg() {
  if (m_pPending != nullptr) {
    m_pPending->Cancel();
    m_pPending->Release();
  }
}

void COrderDetailDlg::BuildHeaderTexts(const COrder& o, CString out[4]) {
  const int unit = UnitOf(o);
  out[0].Format("%s %s", TimeText(o.OrderTime, "%Y/%m/%d").GetString(), (o.AccUI.IsEmpty() ? o.AccDeal : o.AccUI).GetString());
  out[1].Format("%s:%s", TradeString(kStrOrderDetailOrderNo).GetString(), o.OrderNo.GetString());
  if (IsStockKind(o.DealType)) {
    out[2].Format("%s %s %s", TradeTypeName(o.TT).GetString(), FormatOTString(o.OT).GetString(), SymbolText(o).GetString());
    out[3].Format("%d%s %s", o.Vol / unit, UnitName(o).GetString(), PriceText(o).GetString());
  } else {
    out[2] = SymbolText(o);
    if (IsFutOptKind(o.DealType))
      out[3].Format("%d%s %s %s %s", o.Vol / unit, UnitName(o).GetString(), PriceText(o).GetString(),
                    OffsetText(o.Offset).GetString(), CondText(o.Cond).GetString());
    else
      out[3].Empty();
  }
}

CString COrderDetailDlg::OpenColumnCaption(const COrder& o) {
  if (o.DealType == 5 || (o.DealType == 0 && o.TT == 1)) return TradeString(59268);
  if (IsFutOptKind(o.DealType)) return TradeString(59269);
  return TradeString(59258);
}

BOOL COrderDetailDlg::BuildColumns() {
  if (!BuildReportColumns(m_pGrid.get(), kDetailColumns, 10)) return FALSE;
  if (CXTPReportColumn* open = m_pGrid->GetColumns()->Find(3)) open->SetCaption(OpenColumnCaption(*m_pOrder));
  m_pGrid->Populate();
  return TRUE;
}

BOOL COrderDetailDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!m_pOrder) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // The grid takes the placeholder's place, down to 6 pixels above the buttons.
  CRect rc(0, 0, 0, 0);
  if (CWnd* place = GetDlgItem(kPlaceholder)) {
    place->GetWindowRect(&rc);
    place->ShowWindow(SW_HIDE);
    if (CWnd* query = GetDlgItem(kQuery)) {
      CRect button;
      query->GetWindowRect(&button);
      rc.bottom = button.top - 6;
    }
    ScreenToClient(&rc);
  }
  if (!m_pGrid->CreateControl(this, kGrid, rc, 32, 16, 74, 0x50810115)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  BuildColumns();
  m_header.SubclassDlgItem(kHeader, this);
  const COrder& o = *m_pOrder;
  CString texts[4];
  BuildHeaderTexts(o, texts);
  m_header.SetContent(o.DealType == 3 || o.DealType == 6 ? o.SecondBS() : o.BS, texts[0], texts[1], texts[2], texts[3],
                      FALSE);
  StartQuery();
  return TRUE;
}

int COrderDetailDlg::GetRowCount() const {
  return m_pGrid->GetRecords() != nullptr ? m_pGrid->GetRecords()->GetCount() : 0;
}

CString COrderDetailDlg::GetCellText(int nRow, int nItem) const {
  CXTPReportRecord* rec = nRow >= 0 && nRow < GetRowCount() ? m_pGrid->GetRecords()->GetAt(nRow) : nullptr;
  CXTPReportRecordItem* item = rec != nullptr ? rec->GetItem(nItem) : nullptr;
  return item != nullptr ? item->GetCaption(m_pGrid->GetColumns()->Find(nItem)) : CString();
}

CString COrderDetailDlg::GetColumnCaption(int nItem) const {
  CXTPReportColumn* column = m_pGrid->GetColumns() != nullptr ? m_pGrid->GetColumns()->Find(nItem) : nullptr;
  return column != nullptr ? column->GetCaption() : CString();
}

void COrderDetailDlg::SetQuerying(BOOL bQuerying) {
  SetDlgItemText(kClose, TradeString(bQuerying ? kStrStop : kStrDetailClose));
  if (CWnd* query = GetDlgItem(kQuery)) query->EnableWindow(!bQuerying);
}

int COrderDetailDlg::ServiceTradeType(int tradeType) {
  if ((tradeType >= 0 && tradeType <= 6) || tradeType == 9 || tradeType == 10) return tradeType;
  if (tradeType == 7) return 8;
  if (tradeType == 8) return 7;
  if (tradeType == 100 || tradeType == 199) return 199;
  return 99;
}

namespace {
// The trade day (yyyymmdd) the service keeps for the order's trade type; the market's today when
// the login server gave none (the machine's own date can lag the market's).
int DetailTradeDate(CDealMgr* deal, const CString& tsid, int tradeType) {
  Vorn_TDATE date{};
  if (!VornGetTDate(tsid, deal->ConvertTT2TDateType(tradeType), &date) || date.tDate <= 0)
    return static_cast<int>(GetMarketToday());
  std::time_t at = date.tDate;
  std::tm day{};
  if (localtime_r(&at, &day) == nullptr) return 0;
  return (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
}

void CopyBounded(char (&out)[32], const CString& text) {
  std::memset(out, 0, sizeof out);
  std::strncpy(out, text.GetString(), sizeof out - 1);
}
}  // namespace

BOOL COrderDetailDlg::StartQuery() {
  StopQuery();
  CDealMgr* deal = DealMgr();
  const CString tsid = deal != nullptr ? deal->GetActServiceTSID() : CString();
  ITSObject* ts = deal != nullptr && m_pOrder ? deal->GetTSObject(tsid) : nullptr;
  if (ts == nullptr) return FALSE;
  ITSRequest* request = nullptr;
  BOOL ok = FALSE;
  if (IsStockKind(m_pOrder->DealType)) {
    YorvP_QUERY_INFO info{};
    info.TDate = DetailTradeDate(deal, tsid, m_pOrder->TT);
    info.TradeType = ServiceTradeType(m_pOrder->TT);
    info.Refresh = m_nRefresh;
    CopyBounded(info.Serial, m_pOrder->OID);
    CopyBounded(info.OrderNo, m_pOrder->OrderNo);
    ok = YorvPRequest_QueryOrderDetail(ts, &request, &info);
  } else {
    YorvP_TFX_QUERY_INFO info{};
    info.Flags = 1;
    info.TradeType = ServiceTradeType(m_pOrder->TT);
    info.Refresh = m_nRefresh;
    CopyBounded(info.Serial, m_pOrder->OID);
    CopyBounded(info.OrderNo, m_pOrder->OrderNo);
    ok = YorvPRequest_TFXQueryOrderDetail(ts, &request, &info);
  }
  YorvP_ACCOUNT_INFO account{};
  ok = ok && request != nullptr && deal->BuildRequestAccInfo(ts, &account, m_pOrder->AccDeal, m_pOrder->AccKey, '5') &&
       request->AddAccount(&account) >= 0;
  if (ok) {
    YorvP_NOTIFY notify{GetSafeHwnd(), WM_TRADE_REQUEST_DONE, request};
    ok = request->Start(&notify) >= 0;
  }
  if (ok) {
    m_pPending = request;
    SetTimer(kTimeoutTimer, kRequestTimeoutMs, nullptr);
  } else if (request != nullptr) {
    request->Release();
  }
  ts->Release();
  SetQuerying(ok);
  return ok;
}

void COrderDetailDlg::StopQuery() {
  if (m_pPending == nullptr) return;
  KillTimer(kTimeoutTimer);
  m_pPending->Cancel();
  m_pPending->Release();
  m_pPending = nullptr;
  SetQuerying(FALSE);
}

LRESULT COrderDetailDlg::OnRequestDone(WPARAM, LPARAM lParam) {
  // Only the running request's answer is read; a stopped or replaced one is dropped.
  if (m_pPending == nullptr || reinterpret_cast<ITSRequest*>(lParam) != m_pPending) return 1;
  KillTimer(kTimeoutTimer);
  PostMessage(WM_TRADE_REQUEST_RESULT, 0, lParam);
  return 1;
}

LRESULT COrderDetailDlg::OnRequestResult(WPARAM, LPARAM lParam) {
  if (m_pPending == nullptr || reinterpret_cast<ITSRequest*>(lParam) != m_pPending) return 1;
  ITSRequest* request = m_pPending;
  m_pPending = nullptr;
  ITSResult* result = nullptr;
  if (!request->GetResult(&result) || result == nullptr) {
    CViewTitleBase::ShowViewMessage(this, TradeString(37490), MB_ICONHAND);
  } else if (result->GetResultCode() != 0) {
    // The trade API's own text for a code it knows; else the service's message and code.
    CString text;
    CDealMgr* deal = DealMgr();
    if (deal == nullptr || !deal->XferErrorCode(result->GetResultCode(), text))
      text.Format("%s %s", result->GetCodeMessage().GetString(), result->GetCodeText().GetString());
    CViewTitleBase::ShowViewMessage(this, text, MB_ICONHAND);
  } else if (LoadAnswer(result) < 0) {
    CViewTitleBase::ShowViewMessage(this, TradeString(kStrDetailNoOrder), MB_ICONINFORMATION);
  }
  if (result != nullptr) result->Release();
  request->Release();
  SetQuerying(FALSE);
  return 1;
}

void COrderDetailDlg::ClearRows() {
  // Each row owns its order: the records take them along.
  if (m_pGrid->GetRecords() != nullptr) m_pGrid->GetRecords()->RemoveAll();
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->Populate();
}

int COrderDetailDlg::LoadAnswer(ITSResult* pResult) {
  CPtrArray records;
  if (pResult == nullptr || !m_pOrder) return -1;
  const bool stock = IsStockKind(m_pOrder->DealType);
  if (!(stock ? YorvPResult_QueryOrderDetail(pResult, &records) : YorvPResult_TFXQueryOrderDetail(pResult, &records)))
    return -1;
  // The service answers the one order asked: its record carries the events.
  const YorvP_RECORD* mine = nullptr;
  for (INT_PTR i = 0; i < records.GetSize() && mine == nullptr; ++i)
    mine = static_cast<const YorvP_RECORD*>(records.GetAt(i));
  if (mine == nullptr) return -1;
  ClearRows();
  int remaining = m_pOrder->Vol;
  int legRemaining = m_pOrder->Vol;  // a two-leg order's second leg, shown on its rows' child rows
  const bool twoLegs = m_pOrder->TT == 8 || m_pOrder->TT == 10;
  double price = m_pOrder->Price;  // the order's price as the steps changed it
  for (int index = 0;; ++index) {
    auto step = std::make_unique<COrder>(*m_pOrder);
    step->FutOrderVol = step->FutOrderVol2 = m_pOrder->Vol;
    step->CancelVol = step->MatchVol = step->EventKind = 0;
    step->RTPrice = step->Price2 = 0;
    step->Price = 0;
    if (!(stock ? step->ImportQueryDetailData(mine, index) : step->ImportFutOptQueryDetailData(mine, index))) break;
    const bool fill = step->EventKind == 1;
    // A two-leg fill names the second leg's price and contracts too: the leg's child row shows
    // them (its filled contracts and fill price slots).
    if (twoLegs) {
      step->QtyAry[8] = fill ? step->Vol2 : 0;
      step->Amt[3] = fill ? step->Price2 : 0;
    }
    // The books name the order's fills so far on its other events: a step counts what it filled
    // itself. A fill's price is the fill price; the order's price is the one its last change set.
    if (!fill) step->MatchVol = 0;
    if (fill) step->Price2 = step->Price;
    if (!fill && step->Price != 0) price = step->Price;
    step->Price = price;
    if (index > 0) remaining = std::max(0, remaining - step->CancelVol - step->MatchVol);
    step->FutOrderVol = remaining;
    // The second leg's contracts left: the previous step's less what this one cancelled and
    // filled of that leg.
    if (twoLegs && index > 0) legRemaining = std::max(0, legRemaining - step->CancelVol - step->QtyAry[8]);
    step->FutOrderVol2 = legRemaining;
    step->StatusCode = StepStatusCode(step->EventKind);
    // A reduction or a cancel shows what it took off.
    if (step->StatusCode == 3 || step->StatusCode == 4) step->RemainVol = step->CancelVol;
    // Stock prices come in two decimals when the order does not say.
    if (step->PriceDecimals < 0 && IsStockKind(step->DealType)) step->PriceDecimals = 2;
    m_pGrid->GetRecords()->Add(new CDetailRec(std::move(step)));
  }
  m_pGrid->Populate();
  // A futures order's legs hang under its rows: they show opened.
  if (!stock && m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->ExpandAll();
  std::pair<int, int> fit{-1, 10};
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->AutoFitColumns(TRUE, &fit);
  return GetRowCount();
}

BOOL COrderDetailDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kGrid && hdr->code == static_cast<UINT>(XTP_NM_REPORT_HYPERLINK)) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    const auto* rec = nm->pRow != nullptr && nm->pColumn != nullptr && nm->nHyperlink >= 0
                          ? dynamic_cast<CStockTradeRec*>(nm->pRow->GetRecord())
                          : nullptr;
    if (rec != nullptr && rec->GetOrder() != nullptr && rec->GetOrder()->StatusKind != 1) {
      if (m_runErrorBox) {
        m_runErrorBox(*rec->GetOrder());
      } else {
        CDealMgr* deal = DealMgr();
        CViewErrMsgBox::ShowForOrder(this, deal != nullptr ? deal->GetActServiceTSID() : CString(), rec->GetOrder());
      }
    }
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

void COrderDetailDlg::OnQuery() {
  m_nRefresh = 0;
  if (!IsQuerying()) StartQuery();
}

void COrderDetailDlg::OnClose2() {
  if (IsQuerying()) StopQuery();
  else EndDialog(IDCANCEL);
}

BOOL COrderDetailDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg != nullptr && pMsg->message == WM_SYSKEYDOWN && (pMsg->lParam & (1L << 29)) != 0) {
    const UINT id = pMsg->wParam == 'C' ? kClose : pMsg->wParam == 'Q' ? kQuery : 0;
    CWnd* button = id != 0 ? GetDlgItem(id) : nullptr;
    if (button != nullptr && button->IsWindowEnabled()) {
      PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(pMsg);
}

void COrderDetailDlg::OnCancel() {
  // Escape stops a running query first, as the close button does.
  OnClose2();
}

void COrderDetailDlg::OnTimer(UINT_PTR nIDEvent) {
  // The time-out ends the query silently.
  if (nIDEvent == kTimeoutTimer) StopQuery();
  else CDialog::OnTimer(nIDEvent);
}

void COrderDetailDlg::OnDestroy() {
  StopQuery();
  ClearRows();
  if (m_pGrid->GetSafeHwnd() != nullptr) m_pGrid->DestroyWindow();
  CDialog::OnDestroy();
}
