#include "miratholm/trade/edition/EditionHistory.h"

#include "miratholm/common/text/DateUtil.h"

#include <cstdlib>

#include <algorithm>

#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/trade/edition/EditionViews.h"
#include "miratholm/trade/grid/CLombCells.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/grid/TradeStrings.h"
#include "miratholm/trade/view/CViewErrMsgBox.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/xtp/CXTPReportControl.h"

// A past order's row: a refused order keeps the exchange's reason and code for its status link.
class CBrevHisOrderRec : public CHolmAccountRec {
 public:
  CBrevHisOrderRec(const CString& strMessage, const CString& strCode) : m_strMessage(strMessage), m_strCode(strCode) {}
  // A code other than "0" marks a refused order.
  BOOL IsRefused() const { return !m_strCode.IsEmpty() && m_strCode != "0"; }
  const CString& GetMessage() const { return m_strMessage; }
  const CString& GetCode() const { return m_strCode; }

 private:
  CString m_strMessage, m_strCode;
};

IMPLEMENT_DYNAMIC(CBrevHisView, CHolmAccountView)
IMPLEMENT_DYNCREATE(CViewBrevStockHisMatch, CBrevHisView)
IMPLEMENT_DYNCREATE(CViewBrevStockHisOrder, CBrevHisView)
IMPLEMENT_DYNCREATE(CViewBrevTFXHisMatch, CBrevHisView)
IMPLEMENT_DYNCREATE(CBrevViewStockQueryTrans, CBrevHisView)

namespace {

enum : UINT {
  // The past fills and the past orders share one title.
  kStrTitleHisMatch = 37314,
  kStrTitleHisOrder = 37314,
  kStrTitleFutHisMatch = 62312,
  kStrKindAll = 37293,
  kStrKindWhole = 37287,
  kStrKindAfterHours = 37289,
  kStrKindOdd = 37288,
  kStrFutKindAll = 61071,
  kStrFutKindFutures = 61183,
  kStrFutKindFutCombo = 61184,
  kStrFutKindOptions = 61185,
  kStrFutKindOptCombo = 61186,
  kStrColFillTime = 61017,
  kStrColTradeKind = 61005,
  kStrColSide = 61006,
  kStrColStock = 61007,
  kStrColFillQty = 61013,
  kStrColFillPrice = 61018,
  kStrColFillAmount = 61019,
  kStrColOrderTime = 61003,
  kStrColOrderNo = 61004,
  kStrColOrderQty = 61008,
  kStrColOrderPrice = 61010,
  kStrColInForce = 61011,
  kStrColFillsPrice = 61111,
  kStrColStatus = 61016,
  kStrColDate = 61060,
  kStrColFutSide = 61022,
  kStrColContract = 61034,
  kStrColContracts = 61167,
  kStrFutBuy = 37143,
  kStrFutSell = 37144,
  kStrFutNoSide = 37142,
  kStrTitleLending = 62334,
  kStrColLendDate = 61146,
  kStrColAccount = 61020,
  kStrColShares = 61154,
  kStrColAmount = 62004,
  kStrColFee = 61061,
  kStrColTax = 61062,
  kStrColLendFee = 61147,
  kStrColMarginTax = 61148,
  kStrColAuctionFee = 61149,
  kStrColBorrowFee = 61150,
  kStrColInterest = 62005,
  kStrColOther = 61151,
  kStrColNet = 61152,
  kStrTotal = 61109,
};

constexpr int kCenter = DT_CENTER | DT_VCENTER;
constexpr int kRight = DT_RIGHT | DT_VCENTER;
#define BCOL(item, caption, width, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, true, align, false, true, true }

const ReportColumnDef kHisMatchColumns[] = {
    BCOL(0, kStrColFillTime, 70, kCenter), BCOL(1, kStrColTradeKind, 70, kCenter), BCOL(2, kStrColSide, 70, kCenter),
    BCOL(3, kStrColStock, 70, kCenter),    BCOL(4, kStrColFillQty, 70, kRight),    BCOL(5, kStrColFillPrice, 52, kRight),
    BCOL(6, kStrColFillAmount, 52, kRight)};

const ReportColumnDef kHisOrderColumns[] = {
    BCOL(0, kStrColOrderTime, 70, kCenter),  BCOL(1, kStrColOrderNo, 70, kCenter),  BCOL(2, kStrColTradeKind, 70, kCenter),
    BCOL(3, kStrColSide, 70, kCenter),       BCOL(4, kStrColStock, 70, kCenter),    BCOL(5, kStrColOrderQty, 70, kRight),
    BCOL(6, kStrColOrderPrice, 52, kRight),  BCOL(7, kStrColInForce, 70, kRight),   BCOL(8, kStrColFillQty, 70, kRight),
    {RUNTIME_CLASS(CLombReportCol), 9, kStrColFillsPrice, 52, -1, true, kRight, false, false, true},
    BCOL(10, kStrColStatus, 70, kCenter)};

const ReportColumnDef kFutHisMatchColumns[] = {
    BCOL(0, kStrColDate, 70, kCenter),      BCOL(1, kStrColFutSide, 70, kCenter), BCOL(2, kStrColContract, 70, kCenter),
    BCOL(3, kStrColContracts, 70, kRight),  BCOL(4, kStrColFillPrice, 70, kRight), BCOL(5, kStrColOrderNo, 70, kCenter)};
#undef BCOL

template <size_t N>
const ReportColumnDef* Table(const ReportColumnDef (&rows)[N], int* pCount) {
  if (pCount != nullptr) *pCount = static_cast<int>(N);
  return rows;
}

int Int(const YorvP_RECORD& r, int n) { return std::atoi(r.Field(n).GetString()); }
double Num(const YorvP_RECORD& r, int n) { return std::atof(r.Field(n).GetString()); }

// The trade API's side numbers: odd ones buy, even ones sell; 0 for none.
int SideOf(int number) { return number >= 1 && number <= 6 ? (number % 2 ? 'B' : 'S') : 0; }

// The trade kind as the trade views name it (not as the grid rows do).
CString TradeKindText(int tt) { return CViewBase::GetTradeTypeText(nullptr, tt); }

// A number cell: its value sorts, its caption is the grouped number ("--" when not above 0).
CXTPReportRecordItem* CountCell(double value, int decimals) {
  auto* cell = new CReportRecordItemNumber(value, -1, "", "", 0);
  CString text;
  text.Format("%.*f", decimals, value);
  cell->SetCaption(value > 0 ? COrderUtil::ConvertNumber(text, decimals > 0 ? decimals : -1) : CString("--"));
  return cell;
}

// A price cell: its value sorts, its caption the price as the fills show it (not grouped).
CXTPReportRecordItem* PriceCell(double value, int decimals = 2) {
  auto* cell = new CLombBaseRecItemNumber(value);
  cell->SetCaption(BrevHisPriceText(value, decimals));
  return cell;
}

// A cell of a text that sorts by a key of its own (the time, the side and credit kind).
CXTPReportRecordItem* KeyedCell(const CString& text, double key) {
  auto* cell = new CReportRecordItemNumber(key, -1, "", "", 0);
  cell->SetCaption(text);
  return cell;
}

// A row whose side column (sideItem) takes the colour of its side.
CHolmAccountRec* NewRow(std::vector<CXTPReportRecordItem*> cells, int side, int sideItem) {
  auto* rec = new CHolmAccountRec;
  for (CXTPReportRecordItem* c : cells) rec->AddItem(c);
  rec->SetOrder(nullptr);
  rec->SetGains(side == 'B' ? 1 : side == 'S' ? -1 : 0, {sideItem});
  return rec;
}

// A stock side in the trade colours: a buy, a sale, or neither.
COLORREF StockSideColor(int side) { return GetColor(side == 'B' ? 0 : side == 'S' ? 1 : 5); }

double TimeKey(const CString& date, const CString& time) {
  CString digits;
  for (int i = 0; i < time.GetLength(); ++i)
    if (time[i] >= '0' && time[i] <= '9') digits += time[i];
  return std::atof(date) * 1e6 + std::atof(digits.Left(6));
}

}  // namespace

CString BrevHisPriceText(double dPrice) { return BrevHisPriceText(dPrice, 2); }

CString BrevHisPriceText(double dPrice, int nDecimals) {
  if (!(dPrice > 0)) return "--";
  CString format = "%f", text;
  if (nDecimals >= 0) format.Format("%%.%df", nDecimals);
  text.Format(format, dPrice);
  return text;
}

bool BrevHisKindAccepts(int nKindItem, int nTradeType) { return nKindItem == 4 || nKindItem == nTradeType; }

bool BrevHisFutKindAccepts(int nKindItem, const YorvP_RECORD& rec) {
  return BrevFutKindTypeAccepts(nKindItem, BrevFutOrderType(rec.Field(1) == "1", !rec.Field(7).IsEmpty()));
}

CString BrevDateTimeText(const CString& strDate, const CString& strTime) {
  const long date = std::atol(strDate);
  if (date < 19000101 || date > 99991231 || date / 100 % 100 < 1 || date / 100 % 100 > 12 || date % 100 < 1 || date % 100 > 31)
    return CString();
  CString digits;
  for (int i = 0; i < strTime.GetLength(); ++i)
    if (strTime[i] >= '0' && strTime[i] <= '9') digits += strTime[i];
  while (digits.GetLength() < 6) digits = "0" + digits;
  CString out;
  out.Format("%04ld/%02ld/%02ld %s:%s:%s", date / 10000, date / 100 % 100, date % 100, digits.Mid(0, 2).GetString(),
             digits.Mid(2, 2).GetString(), digits.Mid(4, 2).GetString());
  return out;
}

// ---- The shared part ----

CBrevHisView::CBrevHisView() {
  m_bDates = TRUE;
  m_bCsv = TRUE;
  // The query button asks only for a range the broker allows: the start not after the end,
  // within the history limit and the span limit.
  m_bCheckHistory = m_bCheckSpan = TRUE;
}

BOOL CBrevHisView::CopyAnswerRecords(ITSResult* pResult, std::vector<YorvP_RECORD>* pRecords) {
  CPtrArray records;
  if (pResult == nullptr || !ReadRecords(pResult, &records)) return FALSE;
  for (INT_PTR i = 0; i < records.GetSize(); ++i)
    if (const auto* r = static_cast<const YorvP_RECORD*>(records.GetAt(i))) pRecords->push_back(*r);
  return TRUE;
}

CString CBrevHisView::GetCsvCellText(int nItemIndex, const CString& shown) const {
  // A spreadsheet sums the quantities: no quantity is a count of none there.
  return IsCountColumn(nItemIndex) && shown == "--" ? CString("0") : shown;
}

void CBrevHisView::FillDateParams(ITSParam* pParam, int nKindCode) {
  pParam->AddInt(static_cast<int>(GetStartDate()));
  pParam->AddInt(static_cast<int>(GetEndDate()));
  pParam->AddInt(nKindCode);
}

namespace {
#define LCOL(item, caption, width, align) \
  { RUNTIME_CLASS(CLombReportCol), item, caption, width, -1, true, align, false, true, true }
const ReportColumnDef kLendingColumns[] = {
    LCOL(0, kStrColLendDate, 76, kRight),   LCOL(1, kStrColAccount, 60, kCenter),  LCOL(2, kStrColSide, 60, kCenter),
    LCOL(3, kStrColStock, 76, kCenter),     LCOL(4, kStrColShares, 60, kRight),    LCOL(5, kStrColFillPrice, 60, kRight),
    LCOL(6, kStrColAmount, 60, kRight),     LCOL(7, kStrColFee, 60, kRight),       LCOL(8, kStrColTax, 60, kRight),
    LCOL(9, kStrColLendFee, 60, kRight),    LCOL(10, kStrColMarginTax, 60, kRight), LCOL(11, kStrColAuctionFee, 60, kRight),
    LCOL(12, kStrColBorrowFee, 60, kRight), LCOL(13, kStrColInterest, 60, kRight), LCOL(14, kStrColOther, 60, kRight),
    LCOL(15, kStrColNet, 60, kRight)};
#undef LCOL
}  // namespace

// ---- Past stock fills ----

// Fields: 0 date, 1 trade kind, 2 symbol, 3 side number, 4 credit code, 5 price, 6 quantity,
// 7 amount, 8 clock, 13 order number, 15 name.
CViewBrevStockHisMatch::CViewBrevStockHisMatch() {
  // One grid record serves every row.
  m_bVirtualRows = TRUE;
  // A typed symbol must be one the quotes know.
  m_bSymbol = m_bResolveSymbol = TRUE;
  m_kindItems = {{kStrKindAll, 4}, {kStrKindWhole, 0}, {kStrKindAfterHours, 2}, {kStrKindOdd, 1}};
  SetTitleText(TradeString(kStrTitleHisMatch));
}

const ReportColumnDef* CViewBrevStockHisMatch::GetColumnTable(int* pCount) const { return Table(kHisMatchColumns, pCount); }

BOOL CViewBrevStockHisMatch::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  FillDateParams(param, 4);
  const BOOL ok = YorvPRequest_QueryHisMatch(pObject, ppRequest, param);
  param->Release();
  return ok;
}

int CViewBrevStockHisMatch::AddRows(ITSResult*) {
  const int kind = GetKindItem();
  int shown = 0;
  for (const YorvP_RECORD& r : m_records) {
    if (kind < 0 || !BrevHisKindAccepts(kind, Int(r, 1))) continue;
    if (!m_strQuerySymbol.IsEmpty() && r.Field(2).CompareNoCase(m_strQuerySymbol) != 0) continue;
    const int side = SideOf(Int(r, 3)), ot = Int(r, 4);
    const CString name = r.Field(15).IsEmpty() ? r.Field(2) : r.Field(15);
    // The price in the decimals of the fill's market, the stock default where none are known.
    COrder market;
    if (!market.ImportStockHisMatch2Data(&r)) continue;
    if (CDealMgr* deal = DealMgr()) market.TSID = deal->GetActServiceTSID();
    CViewBase::PrepareOrder(&market);
    CHolmAccountRec* rec = NewRow({KeyedCell(BrevDateTimeText(r.Field(0), r.Field(8)), TimeKey(r.Field(0), r.Field(8))),
                                   KeyedCell(TradeKindText(Int(r, 1)), Int(r, 1)),
                                   KeyedCell(FormatOTString(ot) + GetSideText(side), side * 100 + ot),
                                   new CReportRecordItemProdID(COrderUtil::FormatSymbolString(r.Field(2), name, 1), r.Field(2)),
                                   CountCell(Int(r, 6), 0), PriceCell(market.Price, market.PriceDecimals), CountCell(Num(r, 7), 0)},
                                  side, 2);
    rec->SetItemColor(2, StockSideColor(side));
    m_pGrid->AddRecord(rec);
    ++shown;
  }
  return shown;
}

// ---- Past stock orders ----

CString BrevHisOrderNumberText(const YorvP_RECORD& rec) { return rec.Field(8).IsEmpty() ? rec.Field(21) : rec.Field(8); }

// Fields: 0 date, 1 trade kind, 2 symbol, 3 side number, 4 credit code, 5 price kind, 6 price,
// 7 ordered, 8 order number, 9 filled, 10 left in force, 12 and 13 the order's date and clock,
// 15 state text, 16 the fills' price, 18 refusal code, 21 replacement number.
CViewBrevStockHisOrder::CViewBrevStockHisOrder() {
  // One grid record serves every row.
  m_bVirtualRows = TRUE;
  // A typed symbol must be one the quotes know.
  m_bSymbol = m_bResolveSymbol = TRUE;
  m_kindItems = {{kStrKindAll, 4}, {kStrKindWhole, 0}, {kStrKindAfterHours, 2}, {kStrKindOdd, 1}};
  SetTitleText(TradeString(kStrTitleHisOrder));
}

const ReportColumnDef* CViewBrevStockHisOrder::GetColumnTable(int* pCount) const { return Table(kHisOrderColumns, pCount); }

BOOL CViewBrevStockHisOrder::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  FillDateParams(param, 4);
  const BOOL ok = YorvPRequest_QueryHisOrder(pObject, ppRequest, param);
  param->Release();
  return ok;
}

int CViewBrevStockHisOrder::AddRows(ITSResult*) {
  const int kind = GetKindItem();
  int shown = 0;
  for (const YorvP_RECORD& r : m_records) {
    if (kind < 0 || !BrevHisKindAccepts(kind, Int(r, 1))) continue;
    if (!m_strQuerySymbol.IsEmpty() && r.Field(2).CompareNoCase(m_strQuerySymbol) != 0) continue;
    const int side = SideOf(Int(r, 3)), ot = Int(r, 4);
    const CString date = r.Field(12).IsEmpty() ? r.Field(0) : r.Field(12);
    COrder priced;
    priced.PT = Int(r, 5);
    priced.Price = Num(r, 6);
    auto* price = Num(r, 6) != 0 ? CountCell(Num(r, 6), 2) : KeyedCell(GetPriceTypeText(&priced), 0);
    auto* rec = new CBrevHisOrderRec(r.Field(17), r.Field(18));
    auto* status = new CLombBaseRecItemText(r.Field(15));
    // A refused order's status stands out, and is a link to the exchange's reason.
    if (rec->IsRefused()) {
      status->SetTextColor(RGB(255, 0, 0));
      status->AddHyperlink(new CXTPReportHyperlink(0, std::max(1, r.Field(15).GetLength())));
    }
    for (CXTPReportRecordItem* c :
         {KeyedCell(BrevDateTimeText(date, r.Field(13)), TimeKey(date, r.Field(13))),
          static_cast<CXTPReportRecordItem*>(new CLombBaseRecItemText(BrevHisOrderNumberText(r))),
          KeyedCell(TradeKindText(Int(r, 1)), Int(r, 1)), KeyedCell(FormatOTString(ot) + GetSideText(side), side * 100 + ot),
          static_cast<CXTPReportRecordItem*>(new CReportRecordItemProdID(r.Field(2), r.Field(2))), CountCell(Int(r, 7), 0),
          price, CountCell(Int(r, 10), 0), CountCell(Int(r, 9), 0), CountCell(Num(r, 16), 2),
          static_cast<CXTPReportRecordItem*>(status)})
      rec->AddItem(c);
    rec->SetOrder(nullptr);
    rec->SetItemColor(3, StockSideColor(side));
    m_pGrid->AddRecord(rec);
    ++shown;
  }
  return shown;
}

const CBrevHisOrderRec* CViewBrevStockHisOrder::RefusedRow(int nRow) {
  // The grid's one record shows the kept row behind the grid row.
  const auto* rec = dynamic_cast<const CBrevHisOrderRec*>(StoredRowRecord(StoredIndexOf(nRow)));
  return rec != nullptr && rec->IsRefused() ? rec : nullptr;
}

BOOL CViewBrevStockHisOrder::IsLinkCell(int nItemIndex, int nRow) {
  return nItemIndex == kStatusItem && RefusedRow(nRow) != nullptr;
}

BOOL CViewBrevStockHisOrder::OpenStatusDetail(int nRow) {
  const CBrevHisOrderRec* rec = RefusedRow(nRow);
  if (rec == nullptr) return FALSE;
  IDesktopFrame* frame = FindDesktopFrame(this);
  CViewErrMsgBox::Show(this, frame != nullptr ? frame->GetActiveTradePaneKey() : CString(), rec->GetMessage(),
                       rec->GetCode());
  return TRUE;
}

BOOL CViewBrevStockHisOrder::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (hdr != nullptr && hdr->idFrom == kReportGridId && hdr->code == static_cast<UINT>(XTP_NM_REPORT_HYPERLINK)) {
    const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(lParam);
    // Only the status cell's link of a refused order opens the reason; a click elsewhere in the
    // row does nothing.
    if (nm->nHyperlink >= 0 && nm->pRow != nullptr && nm->pItem != nullptr &&
        nm->pItem->GetIndex() == kStatusItem)
      OpenStatusDetail(nm->pRow->GetIndex());
    if (pResult != nullptr) *pResult = 1;
    return TRUE;
  }
  return CBrevHisView::OnNotify(wParam, lParam, pResult);
}

// ---- Past futures and options fills ----

// Fields: 0 date, 1 product type, 2 contract, 3 its name, 4 side number, 5 price, 6
// contracts, 7 to 11 the second leg's contract, name, side, price and contracts, 12 order number.
CViewBrevTFXHisMatch::CViewBrevTFXHisMatch() {
  m_bFutures = TRUE;
  m_kindItems = {{kStrFutKindAll, 7},
                 {kStrFutKindFutures, 5},
                 {kStrFutKindFutCombo, 10},
                 {kStrFutKindOptions, 6},
                 {kStrFutKindOptCombo, 8}};
  SetTitleText(TradeString(kStrTitleFutHisMatch));
}

const ReportColumnDef* CViewBrevTFXHisMatch::GetColumnTable(int* pCount) const { return Table(kFutHisMatchColumns, pCount); }

BOOL CViewBrevTFXHisMatch::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  YorvP_TFX_QUERYHISORDER_INFO info{};
  info.StartDate = static_cast<int>(GetStartDate());
  info.EndDate = static_cast<int>(GetEndDate());
  info.Kind = 8;
  return YorvPRequest_TFXQueryHisMatch(pObject, ppRequest, &info);
}

int CViewBrevTFXHisMatch::AddRows(ITSResult*) {
  const int kind = GetKindItem();
  int shown = 0;
  auto sideText = [](int side) {
    return TradeString(side == 'B' ? UINT(kStrFutBuy) : side == 'S' ? UINT(kStrFutSell) : UINT(kStrFutNoSide));
  };
  for (const YorvP_RECORD& r : m_records) {
    if (kind < 0 || !BrevHisFutKindAccepts(kind, r)) continue;
    const long date = std::atol(r.Field(0));
    CString dateText;
    if (date > 0) dateText.Format("%02ld / %02ld", date / 100 % 100, date % 100);
    // The answer gives no price decimals: a contract's prices take the futures and options
    // default, as the day's fills and the open positions do.
    COrder contract;
    contract.DealType = r.Field(1) == "1" ? 2 : 1;
    const int decimals = CBrevFutOptTFXQueryOIRec::PositionPriceDecimals(contract);
    auto price = [decimals](double value) {
      auto* cell = new CReportRecordItemNumber(value, -1, "", "", 0);
      CString text;
      text.Format("%.*f", decimals, value);
      cell->SetCaption(text);
      return cell;
    };
    const int side = SideOf(Int(r, 4));
    auto* rec = NewRow({KeyedCell(dateText, date), KeyedCell(sideText(side), side),
                        new CReportRecordItemProdID(COrderUtil::FormatSymbolString(r.Field(2), r.Field(3), 0), r.Field(2)),
                        CountCell(Int(r, 6), 0), price(Num(r, 5)), new CLombBaseRecItemText(r.Field(12))},
                       side, 1);
    // A combination's second leg is its own line under the fill.
    if (!r.Field(7).IsEmpty()) {
      const int side2 = SideOf(Int(r, 9));
      rec->GetChilds()->Add(NewRow({KeyedCell("", date), KeyedCell(sideText(side2), side2),
                                    new CReportRecordItemProdID(COrderUtil::FormatSymbolString(r.Field(7), r.Field(8), 0), r.Field(7)),
                                    CountCell(Int(r, 11), 0), price(Num(r, 10)), new CLombBaseRecItemText("")},
                                   side2, 1));
    }
    m_pGrid->AddRecord(rec);
    ++shown;
  }
  return shown;
}

// ---- Lending and borrowing transactions ----

namespace {
// A lending price: two decimals, also at zero.
CXTPReportRecordItem* LendingPriceCell(double price) {
  auto* cell = new CReportRecordItemNumber(price, -1, "", "", 0);
  CString text;
  text.Format("%.2f", price);
  cell->SetCaption(COrderUtil::ConvertNumber(text, 2));
  return cell;
}
}  // namespace

CBrevViewStockQueryTrans::CBrevViewStockQueryTrans() {
  m_bSymbol = TRUE;
  // A typed symbol must be one the quotes know; the dates within the broker's limits.
  m_bResolveSymbol = TRUE;
  m_bCheckHistory = m_bCheckSpan = TRUE;
  SetTitleText(TradeString(kStrTitleLending));
}

const ReportColumnDef* CBrevViewStockQueryTrans::GetColumnTable(int* pCount) const { return Table(kLendingColumns, pCount); }

void CBrevViewStockQueryTrans::SetTradeService(LPCSTR pszServiceId, BOOL bConnected) {
  CBrevHisView::SetTradeService(pszServiceId, bConnected);
  if (!bConnected) {
    const long today = GetMarketToday();
    SetDateRange(today, today);
  }
  // The service's accounts decide whether rows need to name theirs, before any answer.
  ApplyAccountColumn();
}

void CBrevViewStockQueryTrans::OnInitialUpdate() {
  CBrevHisView::OnInitialUpdate();
  ApplyAccountColumn();
}

void CBrevViewStockQueryTrans::ApplyAccountColumn() {
  if (m_pGrid->GetSafeHwnd() != nullptr) ApplyColumnVisibility({{1, GetAccountCombo().GetCount() > 1}});
}

BOOL CBrevViewStockQueryTrans::BuildRequest(ITSObject* pObject, ITSRequest** ppRequest) {
  ITSParam* param = YorvPCreateTSParam();
  if (param == nullptr) return FALSE;
  CString text;
  text.Format("%ld", GetStartDate());
  param->AddText(text);
  text.Format("%ld", GetEndDate());
  param->AddText(text);
  const BOOL ok = YorvPRequest_QueryTrans(pObject, ppRequest, param);
  param->Release();
  return ok;
}

int CBrevViewStockQueryTrans::AddRows(ITSResult*) {
  m_totals.assign(10, 0);
  // The rows are the selected account's (the account asked for): its name as the combo shows it.
  const TradeAccount* account = GetSelectedAccount();
  const CString accountText = account != nullptr ? account->strDisplay : CString();
  ApplyAccountColumn();
  int shown = 0;
  for (const YorvP_RECORD& r : m_records) {
    COrder o;
    if (!o.ImportBookStockResData(&r)) continue;
    if (!m_strQuerySymbol.IsEmpty() && o.ProdID.CompareNoCase(m_strQuerySymbol) != 0) continue;
    const long date = std::atol(r.Field(0));
    const int side = o.BS == 'B' ? 'B' : 'S';
    const long long amounts[10] = {static_cast<long long>(o.Amt[0]), o.IntAmt[0], o.IntAmt[1], o.IntAmt[2], o.IntAmt[3],
                                   o.IntAmt[4], o.IntAmt[5], o.IntAmt[6], o.IntAmt[7], o.NetAmt};
    std::vector<CXTPReportRecordItem*> cells = {
        date > 0 ? HolmDateCell(date) : HolmTextCell(""), HolmTextCell(accountText),
        KeyedCell(FormatOTString(o.OT) + GetSideText(side), side * 100 + o.OT),
        new CReportRecordItemProdID(COrderUtil::FormatSymbolString(o.ProdID, o.ProdName.IsEmpty() ? o.ProdID : o.ProdName, 1), o.ProdID),
        new CReportRecordItemNumber(o.Vol, -1, "", "", 0), LendingPriceCell(o.Price)};
    for (int k = 0; k < 10; ++k) {
      cells.push_back(HolmIntCell(amounts[k]));
      m_totals[static_cast<size_t>(k)] += amounts[k];
    }
    m_pGrid->AddRecord(NewRow(cells, side, 2));
    ++shown;
  }
  if (shown > 0) {
    // The totals row: its label under the price, the sums under the amounts.
    auto* total = new CHolmAccountRec;
    for (int i = 0; i < 5; ++i) total->AddItem(HolmTotalCell(""));
    total->AddItem(HolmTotalCell(TradeString(kStrTotal)));
    for (long long sum : m_totals) {
      CString text;
      text.Format("%lld", sum);
      total->AddItem(HolmTotalCell(COrderUtil::ConvertNumber(text, -1)));
    }
    total->SetOrder(nullptr);
    m_pGrid->AddRecord(total);
  }
  return shown;
}
