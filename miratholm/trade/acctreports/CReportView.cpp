#include "miratholm/trade/acctreports/CReportView.h"

#include <iterator>

#include "clientlibs/goxTrade/COrder.h"
#include "platform/mfc/CCmdUI.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"

IMPLEMENT_DYNCREATE(CReportView, CReportGridView)

namespace {

constexpr UINT kCmdNextPage = 6204;
constexpr char kPageSection[] = "Setting";
constexpr char kPageValue[] = "MatchPage";

CString Grouped(double value, const char* format = "%.0f") {
  CString text;
  text.Format(format, value);
  return COrderUtil::ConvertNumber(text, -1);
}

// The page's place in the cycle 0, 2, 3, 4, 5.
int PageIndex(int page) {
  switch (NormalizeFillPage(page)) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 0;
  }
}

CXTPReportRecord* RecordOf(const FillReportRow& row) {
  auto* rec = new CXTPReportRecord;
  CString side;
  if (row.cSide == 'B' || row.cSide == 'S') side = ReportText(row.cSide == 'B' ? 50049 : 50050);
  CString count;
  count.Format("%d", row.nFills);
  const double tax = static_cast<double>(row.nTax), net = FillNet(row.cSide, row.dAmount, row.dFee, row.nTax);
  const CString texts[] = {row.strTime, row.strOrderNo, side, row.strSymbol, Grouped(static_cast<double>(row.nQty)),
                           row.dPrice > 0 ? Grouped(row.dPrice, "%.2f") : CString("--"), Grouped(row.dAmount), count,
                           Grouped(row.dFee), Grouped(tax), Grouped(net)};
  const double none = CAuthMatchReportRecordItemText::kNoNumber;
  const double numbers[] = {none, none, none, none, static_cast<double>(row.nQty), row.dPrice > 0 ? row.dPrice : none,
                            row.dAmount, static_cast<double>(row.nFills), row.dFee, tax, net};
  static_assert(std::size(texts) == std::size(numbers));
  for (size_t i = 0; i < std::size(texts); ++i)
    rec->AddItem(i == 3 ? NewSymbolItem(texts[i]) : NewNumberItem(texts[i], numbers[i]));
  for (const FillReportRow& child : row.children) rec->GetChilds()->Add(RecordOf(child));
  return rec;
}

}  // namespace

double FillNet(char side, double amount, double fee, long long tax) {
  // A sale brings its amount less what it costs; a purchase costs its amount with its charges
  // (a row without a side counts as bought).
  return side == 'S' ? amount - fee - static_cast<double>(tax) : -(amount + fee + static_cast<double>(tax));
}

ReportFill ToReportFill(const ReportMessageFill& f) {
  ReportFill r;
  // The message's clock is HHMMSS and its milliseconds.
  const CString clock = f.time;
  r.strTime = clock.GetLength() >= 6 ? clock.Left(2) + ":" + clock.Mid(2, 2) + ":" + clock.Mid(4, 2) : clock;
  r.strOrderNo = f.orderNo;
  r.cSide = f.side;
  r.strSymbol = f.symbol;
  r.nQty = f.shares;
  r.dPrice = f.price;
  r.dAmount = f.price * static_cast<double>(f.shares);
  r.dFee = static_cast<double>(f.fee);
  r.nTax = f.tax;
  return r;
}

BEGIN_MESSAGE_MAP(CReportView, CReportGridView)
ON_COMMAND(kCmdNextPage, OnNextPage)
ON_UPDATE_COMMAND_UI(kCmdNextPage, OnUpdateNextPage)
END_MESSAGE_MAP()

CReportView::CReportView() : CReportGridView(42160, "FontSizeStkMatch", kGridId, "CReportView", "CMatchSortDataTime") {
  if (CWinApp* app = AfxGetApp()) m_nPage = NormalizeFillPage(static_cast<int>(app->GetProfileInt(kPageSection, kPageValue, 0)));
}

const std::vector<CString>& CReportView::ColumnKeys() {
  static const std::vector<CString> keys = {"TIME", "NO", "BS", "ID", "QTY", "PRICE", "AMT", "CNT", "FEE", "TAX", "NET"};
  return keys;
}

CString CReportView::ColumnCaption(int i) const {
  return ReportText(i < 8 ? 50041 + static_cast<UINT>(i) : 50076 + static_cast<UINT>(i - 8));
}
UINT CReportView::TitleText() const { return 50036 + static_cast<UINT>(PageIndex(m_nPage)); }

const char* CReportView::LayoutName() const {
  static const char* const kNames[] = {"CMatchSortDataTime", "CMatchQueryData", "CMatchTradeMergerData",
                                       "CMatchArrangeByAuthNoData", "CMatchStatisticsByBSData"};
  return kNames[PageIndex(m_nPage)];
}

void CReportView::NextPage() {
  m_nPage = NextFillPage(m_nPage);
  if (CWinApp* app = AfxGetApp()) app->WriteProfileInt(kPageSection, kPageValue, m_nPage);
  if (m_grid.GetSafeHwnd() == nullptr) return;
  BuildColumns();
  ShowRows();
  Invalidate();
}

void CReportView::OnNextPage() {
  if (GetReportLogin().verified) NextPage();
}

void CReportView::OnUpdateNextPage(CCmdUI* pCmdUI) { pCmdUI->Enable(GetReportLogin().verified); }

BOOL CReportView::PreTranslateMessage(MSG* pMsg) {
  if (GetReportLogin().verified && pMsg->message == WM_CHAR && pMsg->wParam == '-' &&
      (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    NextPage();
    return TRUE;
  }
  return CReportGridView::PreTranslateMessage(pMsg);
}

void CReportView::OnMessages(IMSGData& data, BOOL replace) {
  if (replace) m_fills.clear();
  for (int i = 0; i < data.GetCount(); ++i) {
    ReportMessageFill fill;
    if (const char* item = data.GetItem(i); item != nullptr && ReadReportMessageFill(item, &fill))
      m_fills.push_back(ToReportFill(fill));
  }
  ShowRows();
}

void CReportView::ClearReport() {
  m_fills.clear();
  ShowRows();
}

void CReportView::AddRecords() {
  for (const FillReportRow& row : BuildFillPage(m_nPage, m_fills)) m_grid.AddRecord(RecordOf(row));
}

void CReportView::PaintAccount(CDC& dc, const CRect& rc) {
  CString branch, serviceTitle;
  ReadReportService(&serviceTitle, &branch);
  CRect line = rc;
  line.bottom = rc.top + rc.Height() / 2;
  dc.DrawText(branch + " - " + GetReportLogin().account, line, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

void CReportView::PaintSummary(CDC& dc, const CRect& rc) {
  const FillSummary s = SummarizeFills(m_fills);
  // What the fills leave the account: the fees and taxes they cost come off.
  const double net = s.Net();
  const CString values[6] = {Grouped(static_cast<double>(s.nBuyQty)), Grouped(s.dBuyAmount), Grouped(static_cast<double>(s.nSellQty)),
                             Grouped(s.dSellAmount), Grouped(static_cast<double>(s.nBuyFills + s.nSellFills)), Grouped(net)};
  const COLORREF colours[6] = {m_clrRise, m_clrRise, m_clrFall, m_clrFall, m_clrTitle, net < 0 ? m_clrFall : m_clrRise};
  // Two a column: the buys, the sells, then the fills with the net amount.
  m_panel.SetShape(3, 6, 1);
  m_panel.SetCells(values, nullptr, colours);
  m_panel.Draw(rc.left, rc.top, rc.right, rc.bottom, &dc, BandCaptionFont(), BandFigureFont(), 50030);
}
