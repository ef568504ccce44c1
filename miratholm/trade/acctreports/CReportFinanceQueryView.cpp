/*
 * Fills, prices and paints the grid of an account's margin positions. An answer goes through
 * ReadAnswer into the report window's store; RefreshPrices then writes live prices into those
 * stored positions and has the helper work out the maintenance ratio, and the rows are loaded from
 * the store. The sales-menu kind picks positions or fills, and with that the block read, the
 * columns and the handler. The handler is built once for one kind, so a change of desk has to pass
 * through OnVerified before the new answer's rows are shown.
 */
#include "miratholm/trade/acctreports/CReportFontSet.h"
#include "miratholm/trade/acctreports/CReportFinanceQueryView.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CDC.h"

IMPLEMENT_DYNCREATE(CReportFinanceQueryView, CReportGridView)

namespace {

CString Fixed2(double value) {
  CString text;
  text.Format("%.2f", value);
  return text;
}

// The symbol's last price, or its reference before the first trade; 0 without a quote.
double QuotePrice(const CString& symbol) {
  // The key is taken from the pool for this one reading and given back under the same id, so the
  // early return on a null key has nothing to release.
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr) return 0;
  const CString id = GetKelvoSymbolId(symbol);
  CStockKey* key = stocks->AddPoolStockKey(id, 0);
  if (key == nullptr) return 0;
  key->UpdateQuote();
  CString text;
  double price = key->GetDoubleFieldString(SF_PRICE, text);
  // A last price outside 0 to 1e9 counts as missing and the reference price is tried; the return
  // applies the same range to that one. A caller therefore sees a usable price or 0.
  if (!(price > 0 && price < 1e9)) price = key->GetDoubleFieldString(SF_REFERENCE, text);
  stocks->DelPoolStockKey(id);
  return price > 0 && price < 1e9 ? price : 0;
}

}  // namespace

CReportFinanceQueryView::CReportFinanceQueryView()
    : CReportGridView(42162, "FontSizeStkFin", {9710, kGridId, 9699, 9700}, "FieldIDStkFin", kLayoutName,
                      new CReportFinanceQueryWnd) {
  m_price = &QuotePrice;
}

const std::vector<CCredit>& CReportFinanceQueryView::GetPositions() const {
  // The static empty vector lets the method return a reference even when the store holds no
  // positions.
  static const std::vector<CCredit> none;
  const std::vector<CCredit>* credit = m_store.ViewLayoutCredit();
  return credit != nullptr ? *credit : none;
}

void CReportFinanceQueryView::OnMessages(IMSGData& data, BOOL replace) {
  // The old messages must go before the new ones are set, or the clean would remove both. The
  // fills are drawn in the summary strip alone, so the grid is left unpainted.
  if (replace) m_store.CleanMsgData();
  m_store.SetMsgData(&data);
  InvalidateStrip(m_rcSummary, TRUE);
}

const std::vector<CString>& CReportFinanceQueryView::ColumnKeys() { return CFinanceQueryPreLayout::Keys(); }

BOOL CReportFinanceQueryView::ShowsFillDetail() const {
  // Asked of the host on each call, so the answer can change while the window lives; without a
  // host the plain positions are shown. m_bDetailLayout keeps the kind the present handler was
  // made for.
  IPaintHost* host = GetPaintHost();
  return host != nullptr && host->GetSalesMenuKind(const_cast<CReportFinanceQueryView*>(this)) == 0;
}

const char* CReportFinanceQueryView::LayoutName() const {
  return ShowsFillDetail() ? CFinanceDetailPreLayout::kLayoutName : CReportGridView::LayoutName();
}

// Keys, ColumnCaption and ColumnAlign must choose by the same test, because index i has to mean
// the same column in the three of them.
const std::vector<CString>& CReportFinanceQueryView::Keys() const {
  return ShowsFillDetail() ? CFinanceDetailPreLayout::Keys() : ColumnKeys();
}

CString CReportFinanceQueryView::ColumnCaption(int i) const {
  return ShowsFillDetail() ? CFinanceDetailPreLayout::Caption(i) : CFinanceQueryPreLayout::Caption(i);
}
int CReportFinanceQueryView::ColumnAlign(int i) const {
  return ShowsFillDetail() ? CFinanceDetailPreLayout::Align(i) : CFinanceQueryPreLayout::Align(i);
}

void CReportFinanceQueryView::ClearReport() {
  m_store.CleanMsgData();
  m_store.CleanCredit();
  m_store.CleanHeader();
  // A fresh helper drops the ratio worked out from the positions just removed; RefreshPrices would
  // not correct it, since it returns early when the store has no positions.
  m_helper = CReportHelper();
  ShowRows();
}

BOOL CReportFinanceQueryView::ReadAnswer(IDrixTDF* answer) {
  // A block of positions that cannot be read keeps what the report showed, its headers too; an
  // answer without one has no positions.
  IDrixTDFBlock* block = nullptr;
  std::vector<char> data;
  // The block asked for here must be the one QueryCodes names for the same kind: F024 for the
  // fills, F023 for the positions.
  if (answer->GetBlock(ShowsFillDetail() ? "F024" : "F023", &block) && block != nullptr) {
    // A block without bytes is stored with a record count of 0, so the store is not told of
    // records the buffer lacks. A failure returns before the headers are stored, which keeps old
    // headers with old positions.
    if (!ReportBlockRecords(block, &data) ||
        !m_store.SetRecordCreditTDF(data.data(), static_cast<int>(data.size()), block->GetRecordSize(),
                                    data.empty() ? 0 : block->GetRecordCount()))
      return FALSE;
  } else {
    m_store.SetRecordCreditTDF(nullptr, 0, 0, 0);
  }
  StoreReportHeaders(answer, m_store);
  // Prices come before the rows, so the first display already has the live prices and the ratio.
  RefreshPrices();
  ShowRows();
  return TRUE;
}

BOOL CReportFinanceQueryView::RefreshPrices() {
  BOOL changed = FALSE;
  std::vector<CCredit>* credit = m_store.ViewLayoutCredit();
  if (credit == nullptr) return FALSE;
  for (CCredit& p : *credit) {
    const double price = m_price != nullptr ? m_price(p.id) : 0;
    // A price of 0 means no quote and leaves the stored price alone: a position at 50 stays at 50
    // on 0, and takes 51 and reports a change on 51.
    if (price > 0 && price != p.price) {
      p.price = price;
      changed = TRUE;
    }
  }
  // Worked out even when no price moved, because a new answer may bring other positions at
  // unchanged prices.
  m_helper.CalcMaintenanceRatio(*credit);
  return changed;
}

void CReportFinanceQueryView::AddRecords() {
  if (CReportLayoutHandler* layout = PageLayout())
    layout->LoadRecords(m_store, &m_pool, std::make_shared<CReportColorStyle>(m_colorStyle));
}

// Makes the handler on first use and records its kind; later calls return the same one whatever
// the desk is by then.
CReportLayoutHandler* CReportFinanceQueryView::PageLayout() {
  if (m_layout != nullptr) return m_layout.get();
  m_bDetailLayout = ShowsFillDetail();
  if (m_bDetailLayout) m_layout = std::make_unique<CFinanceDetailPreLayout>(&m_grid, &m_fontSet, "FieldIDStkFin");
  else m_layout = std::make_unique<CFinanceQueryPreLayout>(&m_grid, &m_fontSet, "FieldIDStkFin");
  return m_layout.get();
}

void CReportFinanceQueryView::OnVerified() {
  // The query asks the desk's block; its rows need the handler and the columns of that block.
  if (m_layout != nullptr && m_bDetailLayout != ShowsFillDetail()) {
    // The old handler goes first, so that the next PageLayout call makes one of the new kind. The
    // grid is emptied before its columns are rebuilt, and the base class continues only after
    // that.
    m_layout.reset();
    if (m_grid.GetSafeHwnd() != nullptr) {
      m_grid.ResetContent(FALSE);
      BuildColumns();
      m_grid.Populate();
    }
  }
  CReportGridView::OnVerified();
}

void CReportFinanceQueryView::PaintAccount(CDC& dc, const CRect& rc) {
  CString branch, serviceTitle;
  ReadReportService(&serviceTitle, &branch);
  if (const CreditSummary* summary = m_store.GetCreditSummary()) {
    // The eight credit figures in the band's three columns (three, two and three of them), with the
    // ratio at today's prices beside the one the summary holds.
    m_helper.DrawCreditSummaryBand(&dc, m_creditPanel, summary, rc, branch + " - " + GetReportLogin(this).account,
                                   m_colorStyle.GetStyleColor(kColorAccount), m_fontSet);
    return;
  }
  // Without a credit summary the strip is split into two rows, the second taking the odd pixel: a
  // height of 61 gives 30 and 31. The account and the ratio share the first row, at its left and
  // right ends; a ratio of 1.5 reads 150.00%.
  CRect row1 = rc, row2 = rc;
  row1.bottom = row1.top + rc.Height() / 2;
  row2.top = row1.bottom;
  dc.DrawText(branch + " - " + GetReportLogin(this).account, row1, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  dc.DrawText(ReportText(50160) + GetCreditText(0) + "    " + ReportText(50161) + GetCreditText(1), row2, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  dc.DrawText(ReportText(50162) + Fixed2(GetAccountRatio()) + "%", row1, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
}

void CReportFinanceQueryView::PaintSummary(CDC& dc, const CRect& rc) {
  // The day's margin fills from the account's report messages: amounts, each with its shares
  // beside it, the nets signed as the login server's rule says.
  m_helper.DrawFillSummaryBand(&dc, PageLayout(), m_panel, m_store.GetMatchData(), rc, std::make_shared<CReportColorStyle>(m_colorStyle),
                               m_fontSet);
}

// The codes are mapped to ids just as QuotePrice maps them, so both name the same quotes. A symbol
// held in several positions is listed once for each.
std::vector<CString> CReportFinanceQueryView::QuotedSymbols() const {
  std::vector<CString> symbols;
  for (const CCredit& p : GetPositions()) symbols.push_back(GetKelvoSymbolId(p.id));
  return symbols;
}
