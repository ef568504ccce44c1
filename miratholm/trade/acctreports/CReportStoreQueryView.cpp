#include "miratholm/trade/acctreports/CReportFontSet.h"
#include "miratholm/trade/acctreports/CReportStoreQueryView.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/trade/acctreports/CReportView.h"
#include "miratholm/trade/acctreports/CTreeReportHeader.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CReportStoreQueryView, CReportGridView)

namespace {

CString Grouped(long long value) {
  CString text;
  text.Format("%lld", value);
  return COrderUtil::ConvertNumber(text, -1);
}

// The symbol's last price (its reference before the first trade) and change ratio in percent.
BOOL QuoteOf(const CString& symbol, double* price, double* changeRatio) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr) return FALSE;
  const CString id = GetKelvoSymbolId(symbol);
  CStockKey* key = stocks->AddPoolStockKey(id, 0);
  if (key == nullptr) return FALSE;
  key->UpdateQuote();
  CString text;
  double p = key->GetDoubleFieldString(SF_PRICE, text);
  if (!(p > 0 && p < 1e9)) p = key->GetDoubleFieldString(SF_REFERENCE, text);
  // Hundredths of a percent; the field's empty mark lies far outside any ratio.
  const long pct = key->GetField(SF_CHANGEPCT);
  stocks->DelPoolStockKey(id);
  if (!(p > 0 && p < 1e9)) return FALSE;
  *price = p;
  *changeRatio = pct > -10000000 && pct < 10000000 ? static_cast<double>(pct) * 0.01 : 0;
  return TRUE;
}

}  // namespace

CReportStoreQueryView::CReportStoreQueryView()
    : CReportGridView(42161, "FontSizeStkStore", {9709, kReportId, 9697, 9698}, "FieldIDStkStore", kLayoutName,
                      new CReportStoreQueryWnd) {
  m_quote = &QuoteOf;
}

const std::vector<CString>& CReportStoreQueryView::ColumnKeys() { return CStoreQueryLayout::Keys(); }
CString CReportStoreQueryView::ColumnCaption(int i) const { return CStoreQueryLayout::Caption(i); }
CString CReportStoreQueryView::ColumnMenuCaption(int i) const { return CStoreQueryLayout::MenuCaption(i); }


CReportLayoutHandler* CReportStoreQueryView::PageLayout() {
  if (m_layout == nullptr) m_layout = std::make_unique<CStoreQueryLayout>(&m_grid, &m_fontSet, "FieldIDStkStore");
  return m_layout.get();
}

const std::vector<StockHolding>& CReportStoreQueryView::GetHoldings() const {
  static const std::vector<StockHolding> none;
  const std::vector<StockHolding>* holdings = m_store.ViewLayoutStore();
  return holdings != nullptr ? *holdings : none;
}

void CReportStoreQueryView::OnMessages(IMSGData& data, BOOL replace) {
  if (replace) m_store.CleanMsgData();
  m_store.SetMsgData(&data);
  InvalidateStrip(m_rcSummary, TRUE);
}

void CReportStoreQueryView::ClearReport() {
  m_store.CleanMsgData();
  m_store.CleanStore();
  m_store.CleanHeader();
  m_store.SetReportDate(0);
  ShowRows();
}

BOOL CReportStoreQueryView::ReadAnswer(IDrixTDF* answer) {
  // A block of holdings that cannot be read keeps what the report showed, its headers and date
  // too; an answer without one has no holdings.
  IDrixTDFBlock* block = nullptr;
  int date = 0;
  if (answer->GetBlock("F011", &block) && block != nullptr) {
    std::vector<char> data;
    date = block->GetReportDate();
    if (!ReportBlockRecords(block, &data) ||
        !m_store.SetRecordStoreTDF(data.data(), static_cast<int>(data.size()), block->GetRecordSize(),
                                   data.empty() ? 0 : block->GetRecordCount()))
      return FALSE;
  } else {
    m_store.SetRecordStoreTDF(nullptr, 0, 0, 0);
  }
  m_store.SetReportDate(date);
  StoreReportHeaders(answer, m_store);
  RefreshPrices();
  ShowRows();
  RecomputeCreditRatio();
  return TRUE;
}

void CReportStoreQueryView::RecomputeCreditRatio() {
  std::vector<CCredit>* credit = m_store.ViewLayoutCredit();
  if (credit == nullptr) return;
  for (CCredit& p : *credit) {
    double price = 0, ratio = 0;
    if (m_quote != nullptr && m_quote(p.id, &price, &ratio)) p.price = price;
  }
  const double before = m_helper.GetMaintenanceRatio();
  // The account block shows the ratio: it is drawn again when the ratio moved.
  if (m_helper.CalcMaintenanceRatio(*credit) != before) InvalidateStrip(m_rcAccount, TRUE);
}

BOOL CReportStoreQueryView::RefreshPrices() {
  std::vector<StockHolding>* holdings = m_store.ViewLayoutStore();
  if (holdings == nullptr) return FALSE;
  BOOL changed = FALSE;
  for (StockHolding& h : *holdings) {
    double price = 0, ratio = 0;
    if (m_quote == nullptr || !m_quote(h.id, &price, &ratio)) continue;
    if (!h.quoted || price != h.price || ratio != h.changeRatio) {
      h.price = price;
      h.changeRatio = ratio;
      h.quoted = TRUE;
      changed = TRUE;
    }
  }
  return changed;
}

LRESULT CReportStoreQueryView::OnDataNotice(WPARAM kind, LPARAM data) {
  // Only the notices that name one symbol (its text first) carry its quote.
  char id[21];
  if (TakeSymbolNotice(kind, data, id) == nullptr) return 0;
  // The holdings' prices feed the summary's figures, whether or not a row shows the symbol.
  if (RefreshPrices()) InvalidateStrip(m_rcSummary, TRUE);
  CReportLayoutHandler* layout = PageLayout();
  if (layout != nullptr && layout->IsSymbolShown(&m_store, &m_pool, id))
    layout->OnQuote(&m_store, &m_pool, id, std::make_shared<CReportColorStyle>(m_colorStyle));
  // A credit position's symbol need not be a row's: the ratio follows every pooled quote.
  RecomputeCreditRatio();
  return 1;
}

void CReportStoreQueryView::AddRecords() {
  if (CReportLayoutHandler* layout = PageLayout())
    layout->LoadRecords(m_store, &m_pool, std::make_shared<CReportColorStyle>(m_colorStyle));
}

void CReportStoreQueryView::PaintAccount(CDC& dc, const CRect& rc) {
  CString branch, serviceTitle;
  ReadReportService(&serviceTitle, &branch);
  const COLORREF ink = m_colorStyle.GetStyleColor(kColorStoreAccount);
  if (const CreditSummary* summary = m_store.GetCreditSummary()) {
    // The account's eight credit figures, the ratio at the live prices of its credit positions
    // beside the one the summary holds.
    m_helper.DrawCreditSummaryBand(&dc, m_creditPanel, summary, rc, branch + " - " + GetReportLogin(this).account, ink, m_fontSet);
    return;
  }
  const COLORREF before = dc.SetTextColor(ink);
  CRect row1 = rc, row2 = rc;
  row1.bottom = row1.top + rc.Height() / 2;
  row2.top = row1.bottom;
  dc.DrawText(branch + " - " + GetReportLogin(this).account, row1, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (const int day = m_store.GetReportDate(); day > 0) {
    CString date;
    date.Format("%04d/%02d/%02d", day / 10000, day / 100 % 100, day % 100);
    dc.DrawText(ReportText(50112) + date, row1, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  }
  dc.DrawText(ReportText(50160) + m_store.GetHeaderText(COrderHelper::kHeaderCredit) + "    " + ReportText(50161) +
                  m_store.GetHeaderText(COrderHelper::kHeaderMargin), row2, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  CString ratio;
  ratio.Format("%.2f%%", GetCreditRatio() * 100.0);
  dc.DrawText(ReportText(50162) + ratio, row2, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  dc.SetTextColor(before);
}

void CReportStoreQueryView::PaintSummary(CDC& dc, const CRect& rc) {
  // The band: the number of holdings, then each position kind's remaining shares; the shares
  // bought and sold today are the rows' (each kind's second and third figures).
  long long remaining[3] = {0, 0, 0}, bought = 0, sold = 0;
  for (const StockHolding& h : GetHoldings())
    for (int k = 0; k < 3; ++k) {
      remaining[k] += h.quantities[k * 5 + 3];
      bought += h.quantities[k * 5 + 1];
      sold += h.quantities[k * 5 + 2];
    }
  // Two a column: the holdings with the cash shares, the agent's with the certificates'.
  // The panel puts its own colon after a caption.
  CString held = ReportText(50111);
  const CString colon = ACP("：");
  if (held.Right(colon.GetLength()) == colon) held = held.Left(held.GetLength() - colon.GetLength());
  const std::vector<CString> captions = {held, ReportText(50123) + ReportText(50129),
                                         ReportText(50124) + ReportText(50129), ReportText(50125) + ReportText(50129),
                                         CString(), CString()};
  const CString values[6] = {Grouped(static_cast<long long>(GetHoldings().size())), Grouped(remaining[0]), Grouped(remaining[1]),
                             Grouped(remaining[2])};
  const COLORREF ink[6] = {m_clrTitle, m_clrTitle, m_clrTitle, m_clrTitle, m_clrTitle, m_clrTitle};
  CRect first = rc, second = rc;
  first.bottom = rc.top + rc.Height() / 2;
  second.top = first.bottom;
  m_panel.SetShape(3, 6, 1);
  m_panel.SetCells(values, nullptr, ink);
  m_panel.Draw(first.left, first.top, first.right, first.bottom, &dc, BandCaptionFont(), BandFigureFont(), captions);
  std::vector<ReportFill> fills;
  for (const ReportMessageFill& f : m_store.GetMatchData()) fills.push_back(ToReportFill(f));
  const FillSummary s = SummarizeFills(fills);
  // What the fills leave the account after their fees and taxes, signed as the login server's
  // rule says.
  const double net = NetFigure(s.Net(), ReportNetRule());
  // The shares come from the rows they sum; the amounts and the number of fills from the fills.
  const CString figures[6] = {Grouped(GetHoldings().empty() ? s.nBuyQty : bought), Grouped(std::llround(s.dBuyAmount)),
                              Grouped(GetHoldings().empty() ? s.nSellQty : sold),
                              Grouped(std::llround(s.dSellAmount)), Grouped(s.nBuyFills + s.nSellFills),
                              Grouped(std::llround(net))};
  // The page's figure colours; the net in its loss colour below 0.
  COLORREF colours[6];
  CReportLayoutHandler* layout = PageLayout();
  const ReportColorStylePtr style = std::make_shared<CReportColorStyle>(m_colorStyle);
  for (int i = 0; i < 6; ++i)
    colours[i] = layout != nullptr ? layout->GetColumnColor(50011 + static_cast<UINT>(i), style, TRUE) : m_clrTitle;
  if (layout != nullptr && net < 0) colours[5] = layout->GetColumnColor(50016, style, FALSE);
  m_panel.SetShape(3, 6, 1);
  m_panel.SetCells(figures, nullptr, colours);
  m_panel.Draw(second.left, second.top, second.right, second.bottom, &dc, BandCaptionFont(), BandFigureFont(), 50030);
}

std::vector<CString> CReportStoreQueryView::QuotedSymbols() const {
  std::vector<CString> symbols;
  for (const StockHolding& h : GetHoldings()) symbols.push_back(GetKelvoSymbolId(h.id));
  // The credit positions' symbols are pooled too: their quotes move the credit ratio.
  if (const std::vector<CCredit>* credit = m_store.ViewLayoutCredit())
    for (const CCredit& p : *credit) symbols.push_back(GetKelvoSymbolId(p.id));
  return symbols;
}
