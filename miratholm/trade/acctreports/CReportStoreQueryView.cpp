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
    : CReportGridView(42161, "FontSizeStkStore", kGridId, "CReportStoreQueryView", kLayoutName) {
  m_quote = &QuoteOf;
}

const std::vector<CString>& CReportStoreQueryView::ColumnKeys() { return CStoreQueryLayout::Keys(); }
CString CReportStoreQueryView::ColumnCaption(int i) const { return CStoreQueryLayout::Caption(i); }
CString CReportStoreQueryView::ColumnMenuCaption(int i) const { return CStoreQueryLayout::MenuCaption(i); }

void CReportStoreQueryView::SetupHeader() {
  if (CReportLayoutHandler* layout = PageLayout()) layout->SetupHeader();
}

CReportLayoutHandler* CReportStoreQueryView::PageLayout() {
  if (m_layout == nullptr) m_layout = std::make_unique<CStoreQueryLayout>(&m_grid, &m_fontSet, "CReportStoreQueryView");
  return m_layout.get();
}

void CReportStoreQueryView::OnMessages(IMSGData& data, BOOL replace) {
  if (replace) m_fills.clear();
  for (int i = 0; i < data.GetCount(); ++i) {
    ReportMessageFill fill;
    if (const char* item = data.GetItem(i); item != nullptr && ReadReportMessageFill(item, &fill))
      m_fills.push_back(ToReportFill(fill));
  }
  InvalidateRect(m_rcSummary, TRUE);
}

void CReportStoreQueryView::ClearReport() {
  m_fills.clear();
  m_holdings.clear();
  m_credit[0].Empty();
  m_credit[1].Empty();
  m_nReportDate = 0;
  ShowRows();
}

BOOL CReportStoreQueryView::ReadAnswer(IDrixTDF* answer) {
  std::vector<StockHolding> holdings;
  CString credit[2];
  int date = 0;
  BOOL read = TRUE;
  for (const char* code : {"F031", "F040", "F011"}) {
    IDrixTDFBlock* block = nullptr;
    if (!answer->GetBlock(code, &block) || block == nullptr) continue;
    if (std::strcmp(code, "F011") != 0) {
      credit[code[2] == '3' ? 0 : 1] = ReportHeaderText(block);
      continue;
    }
    date = block->GetReportDate();
    std::vector<char> data;
    read = ReportBlockRecords(block, &data) &&
           (data.empty() || ParseHoldingRecords(data.data(), static_cast<int>(data.size()), block->GetRecordSize(),
                                                block->GetRecordCount(), &holdings));
  }
  // A block that cannot be read keeps the rows the report showed.
  if (!read) return FALSE;
  m_holdings = std::move(holdings);
  m_credit[0] = credit[0];
  m_credit[1] = credit[1];
  m_nReportDate = date;
  RefreshPrices();
  ShowRows();
  return TRUE;
}

BOOL CReportStoreQueryView::RefreshPrices() {
  BOOL changed = FALSE;
  for (StockHolding& h : m_holdings) {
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

void CReportStoreQueryView::AddRecords() {
  if (CReportLayoutHandler* layout = PageLayout())
    layout->LoadRecords(m_store, &m_pool, std::make_shared<CReportColorStyle>(m_colorStyle));
}

void CReportStoreQueryView::PaintAccount(CDC& dc, const CRect& rc) {
  CString branch, serviceTitle;
  ReadReportService(&serviceTitle, &branch);
  CRect row1 = rc, row2 = rc;
  row1.bottom = row1.top + rc.Height() / 2;
  row2.top = row1.bottom;
  dc.DrawText(branch + " - " + GetReportLogin().account, row1, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (m_nReportDate > 0) {
    CString date;
    date.Format("%04d/%02d/%02d", m_nReportDate / 10000, m_nReportDate / 100 % 100, m_nReportDate % 100);
    dc.DrawText(ReportText(50112) + date, row1, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  }
  dc.DrawText(ReportText(50160) + m_credit[0] + "    " + ReportText(50161) + m_credit[1], row2, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

void CReportStoreQueryView::PaintSummary(CDC& dc, const CRect& rc) {
  // The band: the number of holdings, then each position kind's remaining shares.
  long long remaining[3] = {0, 0, 0};
  for (const StockHolding& h : m_holdings)
    for (int k = 0; k < 3; ++k) remaining[k] += h.quantities[k * 5 + 3];
  // Two a column: the holdings with the cash shares, the agent's with the certificates'.
  // The panel puts its own colon after a caption.
  CString held = ReportText(50111);
  const CString colon = ACP("：");
  if (held.Right(colon.GetLength()) == colon) held = held.Left(held.GetLength() - colon.GetLength());
  const std::vector<CString> captions = {held, ReportText(50123) + ReportText(50129),
                                         ReportText(50124) + ReportText(50129), ReportText(50125) + ReportText(50129),
                                         CString(), CString()};
  const CString values[6] = {Grouped(static_cast<long long>(m_holdings.size())), Grouped(remaining[0]), Grouped(remaining[1]),
                             Grouped(remaining[2])};
  const COLORREF ink[6] = {m_clrTitle, m_clrTitle, m_clrTitle, m_clrTitle, m_clrTitle, m_clrTitle};
  CRect first = rc, second = rc;
  first.bottom = rc.top + rc.Height() / 2;
  second.top = first.bottom;
  m_panel.SetShape(3, 6, 1);
  m_panel.SetCells(values, nullptr, ink);
  m_panel.Draw(first.left, first.top, first.right, first.bottom, &dc, BandCaptionFont(), BandFigureFont(), captions);
  const FillSummary s = SummarizeFills(m_fills);
  // What the fills leave the account after their fees and taxes, signed as the login server's
  // rule says.
  const double net = NetFigure(s.Net(), ReportNetRule());
  const CString figures[6] = {Grouped(s.nBuyQty), Grouped(std::llround(s.dBuyAmount)), Grouped(s.nSellQty),
                              Grouped(std::llround(s.dSellAmount)), Grouped(s.nBuyFills + s.nSellFills),
                              Grouped(std::llround(net))};
  const COLORREF colours[6] = {m_clrRise, m_clrRise, m_clrFall, m_clrFall, m_clrTitle, net < 0 ? m_clrFall : m_clrRise};
  m_panel.SetShape(3, 6, 1);
  m_panel.SetCells(figures, nullptr, colours);
  m_panel.Draw(second.left, second.top, second.right, second.bottom, &dc, BandCaptionFont(), BandFigureFont(), 50030);
}

std::vector<CString> CReportStoreQueryView::QuotedSymbols() const {
  std::vector<CString> symbols;
  for (const StockHolding& h : m_holdings) symbols.push_back(GetKelvoSymbolId(h.id));
  return symbols;
}
