/*
 * Shows an account's open positions in a grid with several pages, each with its own query, columns
 * and rows. An answer is read into m_store, BuildOpenInterestRows turns the stored entries and the
 * current quotes into m_rows, and ShowRows follows. m_nPage steers all of it, since query code,
 * layout and entries are chosen by page, and paging saves it in the profile. CReportFXOPTOI2
 * reuses this with its own pages by overriding QueryCodes and DataPage.
 */
#include "miratholm/trade/acctreports/CReportFXOPTOI.h"
#include "miratholm/trade/acctreports/FuturesFigureBand.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/COrder.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "miratholm/trade/acctreports/AcctReportData.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"

IMPLEMENT_DYNCREATE(CReportFXOPTOI, CReportGridView)
IMPLEMENT_DYNCREATE(CReportFXOPTOI2, CReportFXOPTOI)

namespace {

constexpr UINT kCmdNextPage = 6204;
constexpr char kPageSection[] = "Setting";
constexpr char kPageValue[] = "FXOIPage";
// The colour set's colours of the account line's values (and the link), of the figures band and
// of its figures below zero.
constexpr int kColorAccountValues = 169, kColorFigures = 208, kColorFiguresBelowZero = 209;
// The fill-by-fill page, the only one of the sales desk of kind 1.
constexpr int kFillsPage = 1;

// A field that holds no figure reads far outside any price.
BOOL IsPrice(double v) { return v > -1e9 && v < 1e9 && v != -2147483648.0; }

// The symbol is in the stock pool only while it is read, so once a key was obtained the function
// must run on to DelPoolStockKey. Limits and change without a usable figure become 0, and quoted
// means that at least a name or a price was found.
OpenInterestQuote QuoteOf(const CString& symbol) {
  OpenInterestQuote q;
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr) return q;
  CStockKey* key = stocks->AddPoolStockKey(symbol, 0);
  if (key == nullptr) return q;
  key->UpdateQuote();
  CString text;
  key->GetFieldString(SF_NAME, text);
  if (text != "--") q.name = text;
  const double price = key->GetDoubleFieldString(SF_PRICE, text);
  if (IsPrice(price) && price > 0) {
    q.price = price;
    q.hasPrice = TRUE;
    // Decimals are counted in the price's text: "1.0850" has its dot at 1 and a length of 6, which
    // gives 4. This must happen before the next field call, which is handed the same string.
    const int dot = text.Find('.');
    q.decimals = dot >= 0 ? text.GetLength() - dot - 1 : 0;
  }
  const double change = key->GetDoubleFieldString(SF_CHANGE, text);
  q.change = IsPrice(change) ? change : 0;
  const double up = key->GetDoubleFieldString(SF_UPLIMIT, text), down = key->GetDoubleFieldString(SF_DOWNLIMIT, text);
  q.upLimit = IsPrice(up) ? up : 0;
  q.downLimit = IsPrice(down) ? down : 0;
  q.quoted = q.hasPrice || !q.name.IsEmpty();
  stocks->DelPoolStockKey(symbol);
  return q;
}

}  // namespace

BEGIN_MESSAGE_MAP(CReportFXOPTOI, CReportGridView)
ON_WM_CREATE()
ON_COMMAND(kCmdNextPage, OnNextPage)
ON_UPDATE_COMMAND_UI(kCmdNextPage, OnUpdateNextPage)
END_MESSAGE_MAP()

namespace {

// Both report classes use this one profile value, so a page chosen in either is what the other
// reads when it is constructed.
int StoredPage() {
  CWinApp* app = AfxGetApp();
  return app != nullptr ? static_cast<int>(app->GetProfileInt(kPageSection, kPageValue, 0)) : 0;
}

}  // namespace

// A stored number outside 0 to 2 falls back to the first page.
CReportFXOPTOI::CReportFXOPTOI() : CReportFXOPTOI(42166, "FontSizeFXPOTOI", "FieldIDFXOPTOI", StoredPage(), FALSE) {
  if (m_nPage < 0 || m_nPage > 2) m_nPage = 0;
}

CReportFXOPTOI::CReportFXOPTOI(UINT nPanelTitle, const char* fontSizeKey, const char* settingValue, int storedPage,
                               BOOL bSecond)
    : CReportGridView(nPanelTitle, fontSizeKey, {9709, kReportId, 9697, 9698}, settingValue, "CFXOPTOICollectQueryData",
                      new CReportFXOPTOIWnd),
      m_nPage(storedPage),
      m_settingName(settingValue),
      m_bSecond(bSecond) {
  // The layout and the row building share this one quote source.
  m_quote = &QuoteOf;
}

// Builds the layout on first use and again after m_nPage has changed. m_layout keeps ownership, so
// a returned pointer must not be held across a page change. The result can be null, and callers
// test for it.
COpenInterestLayout* CReportFXOPTOI::Layout() const {
  if (m_layout == nullptr || m_layoutPage != m_nPage) {
    m_layout = MakeOpenInterestLayout(m_bSecond, m_nPage, const_cast<CAuthMatchReportCtrl*>(&m_grid), &m_fontSet, m_settingName);
    m_layoutPage = m_nPage;
    if (m_layout != nullptr) m_layout->SetQuoteSource(m_quote);
  }
  return m_layout.get();
}

const char* CReportFXOPTOI::QueryCodes() const {
  static const char* const kCodes[] = {"Q030", "Q050", "Q020"};
  // An empty code for an unknown page also keeps HeaderQueryCode from asking for the figures.
  return m_nPage < 0 || m_nPage > 2 ? "" : kCodes[m_nPage];
}

const char* CReportFXOPTOI::HeaderQueryCode() const {
  // Without futures financials only the positions are asked; a page without positions asks
  // nothing.
  return QueryCodes()[0] != '\0' && ShowsFutureFin() ? "Q011" : "";
}

BOOL CReportFXOPTOI::ShowsFutureFin() const { return CReportHelper::IsShowFutureFin(const_cast<CReportFXOPTOI*>(this)); }

std::set<int> CReportFXOPTOI::ColumnMenuExcluded() const {
  // The fills' columns the sales desk of kind 1 never shows are not offered either.
  const COpenInterestLayout* layout = Layout();
  if (SalesKind() != 1 || DataPage() != kFillsPage || layout == nullptr) return {};
  const std::vector<int> hidden = layout->DeskHidden();
  return {hidden.begin(), hidden.end()};
}

// Moves the first report to the fills page when the sales desk has no other, and saves that. The
// second report keeps its page.
void CReportFXOPTOI::FitPageToDesk() {
  if (m_bSecond || SalesKind() != 1 || m_nPage == kFillsPage) return;
  m_nPage = kFillsPage;
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(kPageSection, kPageValue, m_nPage);
}

void CReportFXOPTOI::OnVerified() {
  const int before = m_nPage;
  FitPageToDesk();
  // Columns depend on the page, so they are rebuilt only if it changed, and only once the grid has
  // a window.
  if (m_nPage != before && m_grid.GetSafeHwnd() != nullptr) BuildColumns();
  SubscribeReportChannel(TRUE);
}

int CReportFXOPTOI::OnCreate(LPCREATESTRUCT lpcs) {
  // The page is settled before the base class creates the view, so any call it makes back into
  // this class sees the final page.
  FitPageToDesk();
  return CReportGridView::OnCreate(lpcs);
}

// The stored page is not limited here: page 2, which the first report can save, becomes -1 in
// DataPage and leads to an empty query code.
CReportFXOPTOI2::CReportFXOPTOI2() : CReportFXOPTOI(42166, "FontSizeFXOI2", "CReportFXOPTOI2", StoredPage(), TRUE) {}

const char* CReportFXOPTOI2::QueryCodes() const {
  // Nothing is asked on a page it does not have.
  switch (DataPage()) {
    case kOpenInterestRealTimePage: return "Q030";
    case 1: return "Q050";
    default: return "";
  }
}

// Translates the window's page number into the page known to the captions, entries and row
// building; -1 stands for a page this report lacks.
int CReportFXOPTOI2::DataPage() const { return m_nPage == 0 ? kOpenInterestRealTimePage : m_nPage == 1 ? 1 : -1; }

CString CReportFXOPTOI::ColumnCaption(int i) const { return ReportText(OpenInterestCaption(DataPage(), i)); }

int CReportFXOPTOI::ColumnAlign(int i) const {
  const COpenInterestLayout* layout = Layout();
  return layout != nullptr ? layout->ColumnAlign(i) : DT_LEFT;
}

void CReportFXOPTOI::NextPage() {
  // The sales desk of kind 1 has the fills page only: the next page is that page again.
  m_nPage = !m_bSecond && SalesKind() == 1 ? kFillsPage : FollowingPage(m_nPage);
  // Saved even when there is no grid yet, so the choice is kept for the next start.
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(kPageSection, kPageValue, m_nPage);
  if (m_grid.GetSafeHwnd() == nullptr) return;
  // Comes after m_nPage is set, because Layout compares the page number to decide whether to build
  // anew.
  BuildColumns();
  // Each page is a query of its own: from an empty grid until its answer.
  if (!Requery()) ClearReport();
  InvalidateView();
}

void CReportFXOPTOI::OnNextPage() {
  // The page switch is the report window's.
  if (GetReportLogin(this).verified && GetReportWnd() != nullptr) GetReportWnd()->NextPage();
}

void CReportFXOPTOI::OnUpdateNextPage(CCmdUI* pCmdUI) { pCmdUI->Enable(GetReportLogin(this).verified); }

BOOL CReportFXOPTOI::PreTranslateMessage(MSG* pMsg) {
  // A '-' typed in this window or any of its children turns the page and is swallowed, so no child
  // control receives it. Before the login is verified it passes through as usual.
  if (GetReportLogin(this).verified && pMsg->message == WM_CHAR && pMsg->wParam == '-' &&
      (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    NextPage();
    return TRUE;
  }
  return CReportGridView::PreTranslateMessage(pMsg);
}

LRESULT CReportFXOPTOI::OnPush(WPARAM kind, CMsgSymbol& s) {
  // The account's positions were reloaded or reset: everything again.
  if (kind == 1 || kind == 4) {
    // Posted rather than sent, so the reload runs after this notice has been handled.
    PostMessage(kMsgReportRefresh, 0, 0);
    return 1;
  }
  if (kind == 2 || kind == 3) return FetchReadyAnswer(s) ? 1 : 0;
  return 0;
}

const CPairOrderVector& CReportFXOPTOI::GetEntries() const {
  // An empty static vector lets the function return a valid reference for a page without entries.
  static const CPairOrderVector none;
  const CPairOrderVector* entries = OpenInterestEntriesOf(m_store, DataPage());
  return entries != nullptr ? *entries : none;
}

// Empties the figures as well as all three position stores, so nothing of the previous page
// remains when the rows are shown.
void CReportFXOPTOI::ClearReport() {
  m_store.CleanOISummary();
  m_store.CleanOIDetail();
  m_store.CleanOffsetData();
  m_store.CleanHeaderFutOpt();
  m_rows.clear();
  ShowRows();
}

BOOL CReportFXOPTOI::ReadHeaderAnswer(IDrixTDF* answer) {
  // The figures alone: the rows stay as they are.
  IDrixTDFBlock* block = nullptr;
  std::vector<char> data;
  // The order of the tests matters: the block is used only after it was found and is not null, and
  // the records only after they were read.
  if (!answer->GetBlock("Q011", &block) || block == nullptr || !ReportBlockRecords(block, &data)) return FALSE;
  return m_store.SetHeaderTDF(data.data(), static_cast<int>(data.size()), COrderHelper::kHeaderFutures);
}

BOOL CReportFXOPTOI::ReadAnswer(IDrixTDF* answer) {
  // The positions alone; an answer that cannot be read keeps what showed.
  BOOL read = FALSE;
  IDrixTDFBlock* block = nullptr;
  std::vector<char> data;
  const char* body = OpenInterestBodyCode(DataPage());
  if (answer->GetBlock(body, &block) && block != nullptr && ReportBlockRecords(block, &data)) {
    // Without record data the count is forced to 0, whatever the block reports.
    const int size = static_cast<int>(data.size()), count = data.empty() ? 0 : block->GetRecordCount();
    const int recordSize = block->GetRecordSize();
    BOOL taken = FALSE;
    switch (DataPage()) {
      case 1: taken = m_store.SetRecordOIDetailTDF(data.data(), size, recordSize, count); break;
      case 2: taken = m_store.SetOffsetData(data.data(), size, recordSize, count); break;
      default: taken = m_store.SetRecordOISummaryTDF(data.data(), size, recordSize, count); break;
    }
    if (taken) {
      // Rows are rebuilt only after the store accepted the data, because GetEntries reads from
      // that store. On failure m_rows is not touched.
      m_rows = BuildOpenInterestRows(DataPage(), GetEntries(), m_quote, SalesKind() != 1);
      ShowRows();
      read = TRUE;
    }
  }
  return read;
}

BOOL CReportFXOPTOI::RefreshPrices() {
  if (GetEntries().empty()) return FALSE;
  // Built with the same arguments as in ReadAnswer, so for unchanged entries only quotes can make
  // a difference.
  std::vector<OpenInterestRow> rows = BuildOpenInterestRows(DataPage(), GetEntries(), m_quote, SalesKind() != 1);
  // A different row count already counts as a change and keeps the loops from indexing m_rows
  // beyond its end.
  BOOL changed = rows.size() != m_rows.size();
  for (size_t r = 0; !changed && r < rows.size(); ++r)
    for (size_t c = 0; !changed && c < rows[r].cells.size(); ++c)
      changed = rows[r].cells[c].text != m_rows[r].cells[c].text || rows[r].cells[c].tone != m_rows[r].cells[c].tone ||
                rows[r].cells[c].limit != m_rows[r].cells[c].limit;
  if (changed) m_rows = std::move(rows);
  return changed;
}

LRESULT CReportFXOPTOI::OnDataNotice(WPARAM kind, LPARAM data) {
  // Only the notices that name one symbol (its text first) carry a contract's quote.
  char id[21];
  if (TakeSymbolNotice(kind, data, id) == nullptr) return 0;
  COpenInterestLayout* layout = Layout();
  // A hidden window or a symbol that is not on show costs no grid update; the notice still counts
  // as handled.
  if (layout != nullptr && IsWindowVisible() && layout->IsSymbolShown(&m_store, &m_pool, id))
    layout->OnQuote(&m_store, &m_pool, id, std::make_shared<CReportColorStyle>(m_colorStyle));
  return 1;
}

void CReportFXOPTOI::AddRecords() {
  // The layout gets a new style object built from m_colorStyle, not a pointer to the member
  // itself.
  if (COpenInterestLayout* layout = Layout()) layout->LoadRecords(m_store, &m_pool, std::make_shared<CReportColorStyle>(m_colorStyle));
}

void CReportFXOPTOI::PaintAccount(CDC& dc, const CRect& rc) {
  CString branch, serviceTitle;
  ReadReportService(&serviceTitle, &branch);
  const BOOL figures = ShowsFutureFin();
  // The account's values and the link in the colour set's account colour.
  const COLORREF account = m_colorStyle.GetStyleColor(kColorAccountValues);
  // Without futures financials the line is asked for with 1 instead of 3, and the sales kind
  // selects the caption strings.
  PaintFuturesAccountLine(m_panel, dc, rc, branch + " - " + GetReportLogin(this).account, m_store.FuturesFigures(), HasFigures(), account,
                          BandCaptionFont(), BandFigureFont(), figures ? 3 : 1, SalesKind() == 0 ? 50215 : 50210);
  PaintStatementLink(dc, account);
}

void CReportFXOPTOI::PaintSummary(CDC& dc, const CRect& rc) {
  // Matches HeaderQueryCode, which asks for no figures in this case.
  if (!ShowsFutureFin()) return;
  PaintFuturesSummary(m_panel, dc, rc, m_store.FuturesFigures(), HasFigures(), m_colorStyle.GetStyleColor(kColorFigures),
                      m_colorStyle.GetStyleColor(kColorFiguresBelowZero), TRUE, BandCaptionFont(),
                      BandFigureFont(), SalesKind() == 0 ? 50200 : 50190);
}

// One symbol per row in row order, so a symbol held in several rows appears several times.
std::vector<CString> CReportFXOPTOI::QuotedSymbols() const {
  std::vector<CString> symbols;
  for (const OpenInterestRow& r : m_rows) symbols.push_back(r.symbol);
  return symbols;
}
