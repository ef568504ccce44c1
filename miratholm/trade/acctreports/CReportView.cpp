/*
 * Shows one account's fills in several page arrangements over a single message store. Arriving
 * messages go into m_store and ShowRows rebuilds the rows from it, while quote notices change
 * cells of rows already there. m_nPage decides the captions, the title and the CFillLayout that
 * Layout() supplies, so it has to change before columns and rows are rebuilt.
 */
#include "miratholm/trade/acctreports/CReportView.h"

#include <cstring>
#include <memory>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"

IMPLEMENT_DYNCREATE(CReportView, CReportGridView)

namespace {

constexpr UINT kCmdNextPage = 6204;
constexpr char kPageSection[] = "Setting";
constexpr char kPageValue[] = "MatchPage";

}  // namespace


BEGIN_MESSAGE_MAP(CReportView, CReportGridView)
ON_COMMAND(kCmdNextPage, OnNextPage)
ON_UPDATE_COMMAND_UI(kCmdNextPage, OnUpdateNextPage)
END_MESSAGE_MAP()

CReportView::CReportView() : CReportGridView(42160, "FontSizeStkMatch", {9708, kReportId, 9695, 9696}, "FieldIDStkMatch", "CMatchSortDataTime",
                                                new CReportMatchWnd) {
  // The page must be settled before the window is created, since OnCreate builds the columns
  // through Layout(), which chooses by m_nPage. Without an application object it stays 0.
  if (CWinApp* app = AfxGetApp()) {
    const int stored = static_cast<int>(app->GetProfileInt(kPageSection, kPageValue, 0));
    m_nPage = NormalizeFillPage(stored);
    // A page the report has not is the first page from now on.
    if (m_nPage != stored) app->WriteProfileInt(kPageSection, kPageValue, m_nPage);
  }
}

// Gives the plain layout's keys for pages 4 and 5 too; Keys() is what switches those two to the
// grouped set.
const std::vector<CString>& CReportView::ColumnKeys(int page) { return CFillLayout::Keys(page); }

namespace {
BOOL IsGroupedPage(int page) { return page == 4 || page == 5; }
}  // namespace

const std::vector<CString>& CReportView::Keys() const {
  return IsGroupedPage(m_nPage) ? CGroupedFillLayout::GroupedKeys(m_nPage) : ColumnKeys(m_nPage);
}
CString CReportView::ColumnCaption(int i) const {
  return IsGroupedPage(m_nPage) ? CGroupedFillLayout::GroupedCaption(m_nPage, i) : CFillLayout::Caption(m_nPage, i);
}
int CReportView::ColumnAlign(int i) const {
  return IsGroupedPage(m_nPage) ? CGroupedFillLayout::GroupedAlign(m_nPage, i) : CFillLayout::Align(m_nPage, i);
}
UINT CReportView::TitleText() const {
  if (IsGroupedPage(m_nPage)) return m_nPage == 4 ? 58320 : 58321;
  return CFillLayout::TitleId(m_nPage);
}

BOOL CReportView::RefreshPrices() {
  // The pages set their live cells in place.
  if (CFillLayout* layout = Layout()) layout->UpdateAllQuotes(this, &m_pool, std::make_shared<CReportColorStyle>(m_colorStyle));
  // FALSE tells the base's notice handling that no rows need rebuilding; TRUE would make it run
  // ShowRows for a mere price change.
  return FALSE;
}

LRESULT CReportView::OnDataNotice(WPARAM kind, LPARAM data) {
  char id[21];
  // Null means the kind is not 3 to 6, the symbol is not pooled or its key did not take the
  // notice. Otherwise the key already holds the new quote, whether or not a row shows it.
  if (TakeSymbolNotice(kind, data, id) == nullptr) return 0;
  // Only the rows of the noticed symbol change; a scroll brings every row in view up to date.
  CFillLayout* layout = Layout();
  if (layout != nullptr && layout->IsSymbolShown(&m_store, &m_pool, id))
    layout->OnQuote(&m_store, &m_pool, id, std::make_shared<CReportColorStyle>(m_colorStyle));
  return 1;
}

const char* CReportView::LayoutName() const { return CFillLayout::LayoutName(m_nPage); }

void CReportView::NextPage() {
  m_nPage = NextFillPage(m_nPage);
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(kPageSection, kPageValue, m_nPage);
  // Before the grid has a window only the page number changes; OnCreate builds the columns for it
  // later.
  if (m_grid.GetSafeHwnd() == nullptr) return;
  // This reaches Layout(), which replaces the old page's handler, so it must come before ShowRows
  // fills the new columns.
  BuildColumns();
  ShowRows();
  InvalidateView();
  // Each page starts from an empty report and asks the account's messages again.
  SendMessage(kMsgReportRefresh, 0, 0);
}

void CReportView::OnNextPage() {
  // The page switch is the report window's.
  if (GetReportLogin(this).verified && GetReportWnd() != nullptr) GetReportWnd()->NextPage();
}

void CReportView::OnUpdateNextPage(CCmdUI* pCmdUI) { pCmdUI->Enable(GetReportLogin(this).verified); }

BOOL CReportView::PreTranslateMessage(MSG* pMsg) {
  // The login test leaves a '-' typed into the login panel alone, and the window test does the
  // same for one typed outside this view.
  if (GetReportLogin(this).verified && pMsg->message == WM_CHAR && pMsg->wParam == '-' &&
      (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    NextPage();
    return TRUE;
  }
  return CReportGridView::PreTranslateMessage(pMsg);
}

void CReportView::OnMessages(IMSGData& data, BOOL replace) {
  // Cleaning has to come before SetMsgData, or it would throw away the messages just taken.
  if (replace) m_store.CleanMsgData();
  m_store.SetMsgData(&data);
  ShowRows();
}

// The emptied store also makes HasReport FALSE, so ShowByLogin runs OnVerified again and the
// messages are asked for anew.
void CReportView::ClearReport() {
  m_store.CleanMsgData();
  ShowRows();
}

std::vector<ReportFill> CReportView::GetFills() const {
  std::vector<ReportFill> fills;
  for (const ReportMessageFill& f : m_store.ViewLayoutMatch(FALSE)) fills.push_back(ToReportFill(f));
  return fills;
}

void CReportView::AddRecords() {
  // ShowRows comes here when told not to fit the columns; its usual path uses the handler's
  // Refresh instead.
  if (CFillLayout* layout = Layout()) layout->LoadRecords(m_store, &m_pool, std::make_shared<CReportColorStyle>(m_colorStyle));
}

CFillLayout* CReportView::Layout() {
  // The handler is made on first use and again after a page change, for instance from 1 to 2.
  // Making it destroys the previous one, so a pointer from an earlier call must not be kept across
  // NextPage. Normalizing m_nPage here keeps an unknown page number from forcing a new handler on
  // every call.
  if (m_layout == nullptr || m_layout->GetPage() != NormalizeFillPage(m_nPage))
    m_layout = MakeFillLayout(m_nPage, &m_grid, &m_fontSet, "FieldIDStkMatch");
  return m_layout.get();
}

void CReportView::PaintAccount(CDC& dc, const CRect& rc) {
  // One captioned figure: the account's channel and the account its messages are keyed by.
  const CString values[1] = {GetChannel() + " - " + GetChannelKey()};
  const COLORREF colours[1] = {m_colorStyle.GetStyleColor(kColorAccountLine)};
  // PaintSummary hands the same m_panel to the helper, so the one-cell shape is set anew at each
  // painting.
  m_panel.SetShape(1, 1, 1);
  m_panel.SetCells(values, nullptr, colours);
  m_panel.Draw(rc.left, rc.top, rc.right, rc.bottom, &dc, BandCaptionFont(), BandFigureFont(), 50000);
}

void CReportView::PaintSummary(CDC& dc, const CRect& rc) {
  // The fills' totals in two rows of six, coloured by the page's handler.
  m_helper.DrawFillSummaryBand(&dc, Layout(), m_panel, m_store.GetMatchData(), rc, std::make_shared<CReportColorStyle>(m_colorStyle),
                               m_fontSet);
}
