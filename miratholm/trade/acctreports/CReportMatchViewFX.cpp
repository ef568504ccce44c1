#include "miratholm/trade/acctreports/CReportMatchViewFX.h"
#include "miratholm/trade/acctreports/FuturesFigureBand.h"

#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "miratholm/trade/acctreports/OpenInterestData.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CReportMatchViewFX, CReportGridView)

namespace {

// A price field that holds none reads far outside any price.
double QuotedPrice(const CString& symbol) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr || symbol.IsEmpty()) return 0;
  // The report names a contract by its code; the quotes by the code and the futures market.
  const CString id = symbol.Find('.') >= 0 ? symbol : symbol + ".TF";
  CStockKey* key = stocks->AddPoolStockKey(id, 0);
  if (key == nullptr) return 0;
  key->UpdateQuote();
  CString text;
  const double price = key->GetDoubleFieldString(SF_PRICE, text);
  stocks->DelPoolStockKey(id);
  return price > 0 && price < 1e9 ? price : 0;
}

CString Figure(double v, const char* format = "%.0f", const char* suffix = "") {
  CString text;
  text.Format(format, v);
  return COrderUtil::ConvertNumber(text, -1) + suffix;
}

CString Price(double v) { return v > 0 ? Figure(v, "%.2f") : CString("--"); }

}  // namespace

CReportMatchViewFX::CReportMatchViewFX()
    : CReportGridView(50241, "FontSizeFXMatch", kGridId, "CReportMatchViewFX", "CMatchFutOptQueryData") {
  m_price = &QuotedPrice;
}

const std::vector<CString>& CReportMatchViewFX::ColumnKeys() {
  static const std::vector<CString> keys = {"TIME",    "NO",     "ID",       "TYPE",      "EQUEL",     "NOTE",  "ASKPRICE",
                                            "ASKAMOUNT", "STATE", "BIDPRICE", "BIDAMOUNT", "VOLREMAIN", "PRICE", "SOURCE"};
  return keys;
}

CString CReportMatchViewFX::ColumnCaption(int i) const { return ReportText(50220 + static_cast<UINT>(i)); }

int CReportMatchViewFX::ColumnAlign(int i) const {
  // Times, numbers and texts as the keys' kinds: the figures right, the labels centred.
  if (i == 1 || i == 2) return DT_LEFT;
  if (i == 6 || i == 7 || i == 9 || i == 10 || i == 11 || i == 12) return DT_RIGHT;
  return DT_CENTER;
}

void CReportMatchViewFX::OnMessages(IMSGData& data, BOOL replace) {
  if (replace) m_fills.clear();
  for (int i = 0; i < data.GetCount(); ++i) {
    ReportFutOptFill fill;
    if (const char* item = data.GetItem(i); item != nullptr && ReadReportFutOptFill(item, &fill)) m_fills.push_back(fill);
  }
  m_rows = BuildFutOptFillRows(m_fills);
  m_prices.clear();
  RefreshPrices();
  ShowRows();
}

LRESULT CReportMatchViewFX::OnPush(WPARAM kind, CMsgSymbol& s) {
  // A ready notice brings the figures' answer; any other new message of the account is a fill
  // or an order to ask for.
  if ((kind == 2 || kind == 3) && FetchReadyAnswer(s)) return 1;
  return CReportGridView::OnPush(kind, s);
}

void CReportMatchViewFX::ClearReport() {
  m_fills.clear();
  m_rows.clear();
  m_prices.clear();
  std::memset(m_figures, 0, sizeof m_figures);
  m_bFigures = FALSE;
  ShowRows();
}

BOOL CReportMatchViewFX::ReadAnswer(IDrixTDF* answer) {
  IDrixTDFBlock* block = nullptr;
  std::vector<char> data;
  if (!answer->GetBlock("Q011", &block) || block == nullptr || !ReportBlockRecords(block, &data)) return FALSE;
  double figures[8];
  // A figures record that cannot be read keeps what showed.
  if (!ParseFuturesFigures(data.data(), static_cast<int>(data.size()), figures)) return FALSE;
  std::memcpy(m_figures, figures, sizeof figures);
  m_bFigures = TRUE;
  Invalidate();
  return TRUE;
}

BOOL CReportMatchViewFX::RefreshPrices() {
  std::vector<double> prices;
  for (const FutOptFillRow& r : m_rows) {
    prices.push_back(m_price ? m_price(r.symbol) : 0);
    for (const FutOptFillRow& leg : r.legs) prices.push_back(m_price ? m_price(leg.symbol) : 0);
  }
  if (prices == m_prices) return FALSE;
  m_prices = std::move(prices);
  return TRUE;
}

void CReportMatchViewFX::AddRecords() {
  size_t at = 0;
  auto record = [&](const FutOptFillRow& r, BOOL leg) {
    auto* rec = new CXTPReportRecord;
    const double live = at < m_prices.size() ? m_prices[at] : 0;
    ++at;
    const BOOL sell = r.side == 'S';
    const double none = CAuthMatchReportRecordItemText::kNoNumber;
    const CString kind = ReportText(r.combination ? (r.product == 1 ? 50237 : 50236) : (r.product == 1 ? 50235 : 50234));
    const CString contracts = Figure(static_cast<double>(r.contracts));
    const CString texts[14] = {leg ? CString() : r.time,
                               leg ? CString() : r.orderNo,
                               r.symbol,
                               leg ? CString() : kind,
                               ReportText(r.offset == 1 ? 50239 : 50238),
                               CString(),
                               sell ? Price(r.price) : CString(),
                               sell ? contracts : CString(),
                               ReportText(50240),
                               sell ? CString() : Price(r.price),
                               sell ? CString() : contracts,
                               CString("0"),
                               Price(live),
                               r.source};
    const double numbers[14] = {none, none, none, none, none, none, sell ? r.price : none,
                                sell ? static_cast<double>(r.contracts) : none, none, sell ? none : r.price,
                                sell ? none : static_cast<double>(r.contracts), 0, live > 0 ? live : none, none};
    for (int i = 0; i < 14; ++i) {
      CXTPReportRecordItem* item = i == 2 ? NewSymbolItem(texts[i]) : NewNumberItem(texts[i], numbers[i]);
      if (i == 6 || i == 7) item->SetTextColor(m_clrFall);
      if (i == 9 || i == 10) item->SetTextColor(m_clrRise);
      rec->AddItem(item);
    }
    return rec;
  };
  for (const FutOptFillRow& r : m_rows) {
    CXTPReportRecord* rec = record(r, FALSE);
    for (const FutOptFillRow& leg : r.legs) rec->GetChilds()->Add(record(leg, TRUE));
    m_grid.AddRecord(rec);
  }
}

void CReportMatchViewFX::PaintAccount(CDC& dc, const CRect& rc) {
  CString branch, serviceTitle;
  ReadReportService(&serviceTitle, &branch);
  PaintFuturesAccountLine(m_panel, dc, rc, branch + " - " + GetReportLogin().account, m_figures, m_bFigures, m_clrTitle,
                          BandCaptionFont(), BandFigureFont());
}

void CReportMatchViewFX::PaintSummary(CDC& dc, const CRect& rc) {
  PaintFuturesSummary(m_panel, dc, rc, m_figures, m_bFigures, m_clrTitle, m_clrFall, FALSE, BandCaptionFont(), BandFigureFont());
}

std::vector<CString> CReportMatchViewFX::QuotedSymbols() const {
  std::vector<CString> symbols;
  for (const FutOptFillRow& r : m_rows) {
    symbols.push_back(r.symbol);
    for (const FutOptFillRow& leg : r.legs) symbols.push_back(leg.symbol);
  }
  return symbols;
}
