/*
 * Fills a report grid from two sources that meet in m_store: pushed messages, which OnMessages
 * files and shows as rows, and the "Q011" answer, from which ReadAnswer takes the figures painted
 * in the account line and the summary band. Live prices are written into the rows themselves, by
 * RefreshPrices for the whole report and by OnDataNotice, through the layout handler, for one
 * contract. The store belongs to the report window, and GetRows hands out a reference to its rows,
 * not a copy.
 */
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
  const CString id = ReportContractQuoteId(symbol);
  // The key is pooled for this one read. DelPoolStockKey below must get the same id, and a return
  // added between the two would skip it.
  CStockKey* key = stocks->AddPoolStockKey(id, 0);
  if (key == nullptr) return 0;
  key->UpdateQuote();
  CString text;
  const double price = key->GetDoubleFieldString(SF_PRICE, text);
  stocks->DelPoolStockKey(id);
  // Both comparisons must hold, so 1e9 itself and a NaN are refused as well. The caller sees the
  // same 0 as for a missing key.
  return price > 0 && price < 1e9 ? price : 0;
}

}  // namespace

// The base is built before the members, and m_store's initializer calls GetReportWnd(), so the
// window has to be passed here and not set in the body.
CReportMatchViewFX::CReportMatchViewFX()
    : CReportGridView(42165, "FontSizeFXMatch", {9709, kReportId, 9697, 9698}, "FieldIDFXMatch", "CMatchFutOptQueryData",
                      new CReportMatchFutOptWnd) {
  m_price = &QuotedPrice;
}

const std::vector<CString>& CReportMatchViewFX::ColumnKeys() { return CMatchFutOptQueryLayout::Keys(); }

const std::vector<CGroupOrder>& CReportMatchViewFX::GetRows() const {
  static const std::vector<CGroupOrder> none;
  const std::vector<CGroupOrder>* rows = m_store.ViewLayoutAuthMatch();
  return rows != nullptr ? *rows : none;
}

void CReportMatchViewFX::OnMessages(IMSGData& data, BOOL replace) {
  if (replace) m_store.CleanMsgData();
  m_store.SetMsgData(&data);
  // Prices go into the rows before ShowRows, so the grid is loaded with them. The result can be
  // ignored because the rows are shown either way.
  RefreshPrices();
  ShowRows();
}

LRESULT CReportMatchViewFX::OnPush(WPARAM kind, CMsgSymbol& s) {
  // A ready notice of the ready channel brings the figures' answer; a new message of the message
  // channel is a fill or an order to ask for.
  if ((kind == 2 || kind == 3) && IsReadyChannelPush(s) && TakeReadyNotice(s)) return 1;
  // A ready-channel push that TakeReadyNotice turns down also ends up here.
  return CReportGridView::OnPush(kind, s);
}

// Both parts have to go, since HasReport stays true while either fills or figures remain.
void CReportMatchViewFX::ClearReport() {
  m_store.CleanMsgData();
  m_store.CleanHeaderFutOpt();
  ShowRows();
}

BOOL CReportMatchViewFX::ReadAnswer(IDrixTDF* answer) {
  IDrixTDFBlock* block = nullptr;
  std::vector<char> data;
  if (!answer->GetBlock("Q011", &block) || block == nullptr || !ReportBlockRecords(block, &data)) return FALSE;
  // A figures record that cannot be read keeps what showed.
  if (!m_store.SetHeaderTDF(data.data(), static_cast<int>(data.size()), COrderHelper::kHeaderFutures)) return FALSE;
  // Only the figures changed, so a repaint is enough and the grid's rows are not loaded again.
  InvalidateView();
  return TRUE;
}

BOOL CReportMatchViewFX::RefreshPrices() {
  std::vector<CGroupOrder>* rows = m_store.ViewLayoutAuthMatch();
  if (rows == nullptr) return FALSE;
  BOOL changed = FALSE;
  auto quote = [&](CGroupOrder& r) {
    const double price = m_price ? m_price(r.symbol) : 0;
    // A lost quote counts as a change too: a row at 101.5 whose source now gives 0 drops to 0 and
    // sets changed. The comma keeps both assignments under the if.
    if (price != r.livePrice) r.livePrice = price, changed = TRUE;
  };
  for (CGroupOrder& r : *rows) {
    quote(r);
    for (CGroupOrder& leg : r.legs) quote(leg);
  }
  return changed;
}

LRESULT CReportMatchViewFX::OnDataNotice(WPARAM kind, LPARAM data) {
  // Only the notices that name one symbol (its text first) carry a contract's quote.
  char id[21];
  if (TakeSymbolNotice(kind, data, id) == nullptr) return 0;
  CReportLayoutHandler* layout = PageLayout();
  if (layout != nullptr && layout->IsSymbolShown(&m_store, &m_pool, id))
    layout->OnQuote(&m_store, &m_pool, id, std::make_shared<CReportColorStyle>(m_colorStyle));
  // The notice counts as taken even when no row shows its symbol.
  return 1;
}

void CReportMatchViewFX::AddRecords() {
  if (CReportLayoutHandler* layout = PageLayout())
    layout->LoadRecords(m_store, &m_pool, std::make_shared<CReportColorStyle>(m_colorStyle));
}

// The handler is made on first use and kept. It holds on to the view's grid and font set by
// address, so it must not outlive the view.
CReportLayoutHandler* CReportMatchViewFX::PageLayout() {
  if (m_layout == nullptr) m_layout = std::make_unique<CMatchFutOptQueryLayout>(&m_grid, &m_fontSet, "FieldIDFXMatch");
  return m_layout.get();
}

// QueryCodes, SummaryLines, HasStatementLink and both painters ask this each time, so an override
// has to answer steadily or the query and the drawing will disagree.
BOOL CReportMatchViewFX::ShowsFutureFin() const { return CReportHelper::IsShowFutureFin(const_cast<CReportMatchViewFX*>(this)); }

void CReportMatchViewFX::PaintAccount(CDC& dc, const CRect& rc) {
  CString branch, serviceTitle;
  ReadReportService(&serviceTitle, &branch);
  const COLORREF colour = m_colorStyle.GetStyleColor(kColorAccountLine);
  PaintFuturesAccountLine(m_panel, dc, rc, branch + " - " + GetReportLogin(this).account, m_store.FuturesFigures(), HasFigures(), colour,
                          BandCaptionFont(), BandFigureFont(), ShowsFutureFin() ? 3 : 1, SalesKind() == 0 ? 50215 : 50210);
  PaintStatementLink(dc, colour);
}

void CReportMatchViewFX::PaintSummary(CDC& dc, const CRect& rc) {
  if (!ShowsFutureFin()) return;
  PaintFuturesSummary(m_panel, dc, rc, m_store.FuturesFigures(), HasFigures(), m_colorStyle.GetStyleColor(kColorFigure),
                      m_colorStyle.GetStyleColor(kColorNegative), FALSE, BandCaptionFont(), BandFigureFont(),
                      SalesKind() == 0 ? 50200 : 50190);
}

// Ids go through ReportContractQuoteId just as in QuotedPrice, so the symbols listed match the
// ones read. Legs are listed beside their order, and repeats stay: two orders in one contract give
// its id twice.
std::vector<CString> CReportMatchViewFX::QuotedSymbols() const {
  std::vector<CString> symbols;
  for (const CGroupOrder& r : GetRows()) {
    symbols.push_back(ReportContractQuoteId(r.symbol));
    for (const FutOptFillRow& leg : r.legs) symbols.push_back(ReportContractQuoteId(leg.symbol));
  }
  return symbols;
}
