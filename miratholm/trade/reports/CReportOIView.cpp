/*
 * Shows the open futures and options positions of an account with their unrealised gains, which
 * follow the quotes between queries. ParseResult fills m_positions, and ShowRows derives the rest
 * from it in one pass: the grid rows, m_gains and the totals of the summary band. A timer calls
 * RefreshGains, which compares fresh gains with m_gains and runs ShowRows again only when one
 * differs. The page decides whether the positions are merged or listed singly, and both methods
 * must choose their rows in the same way.
 */
#include "miratholm/trade/reports/CReportOIView.h"

#include <algorithm>

#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/orderentry/COpenInterestDlg.h"
#include "miratholm/trade/records/OpenInterestRecords.h"
#include "platform/win32/codepage.h"

IMPLEMENT_DYNCREATE(CReportOIView, CViewTitleBase)

namespace {

CString Text(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

CString Count(long long value) {
  CString text;
  text.Format("%lld", value);
  return COrderUtil::ConvertNumber(text, -1);
}
CString Money(double value) {
  // The no-price value is a marker passed along unchanged, so an exact comparison finds it.
  if (value == kNoPriceValue) return "--";
  CString text;
  text.Format("%.0f", value);
  return COrderUtil::ConvertNumber(text, -1);
}
CString Price(double value) {
  if (value == kNoPriceValue) return "--";
  CString text;
  text.Format("%.2f", value);
  // Only a full .00 is cut: 100.00 becomes 100, while 12.50 stays 12.50.
  if (text.Right(3) == ".00") text = text.Left(text.GetLength() - 3);
  return text;
}

struct ColumnDef {
  const char* caption;
  int width;
  bool right;
};
// ShowRows lists its cell texts in this same order, so a column added here needs its text at the
// same place there.
const ColumnDef kColumns[] = {{"商品代號", 90, false}, {"商品名稱", 110, false}, {"買賣", 44, false},
                              {"未平倉口數", 80, true}, {"平均成本", 90, true},  {"市價", 80, true},
                              {"未實現損益", 110, true}, {"幣別", 50, false}};

}  // namespace

BEGIN_MESSAGE_MAP(CReportOIView, CViewTitleBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_TIMER()
ON_BN_CLICKED(kOIPageButtonId, OnPageButton)
END_MESSAGE_MAP()

CReportOIView::CReportOIView() {
  m_bAutoQuery = true;
  SetTitleText(Text("期權未平倉"));
  // Type 1 is the futures and options type, set here because this report serves no other.
  SetTradeType(1);
  m_price = &FutOptCurrentPrice;
}

int CReportOIView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CViewTitleBase::OnCreate(lpcs) == -1) return -1;
  LOGFONT lf{};
  lf.lfHeight = -13;
  lf.lfCharSet = DEFAULT_CHARSET;
  m_font.CreateFontIndirect(&lf);
  lf.lfWeight = FW_BOLD;
  lf.lfHeight = -15;
  m_boldFont.CreateFontIndirect(&lf);
  // A failure here or at the button returns before the timer is started.
  if (!m_grid.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 0, 0), this, kOIReportGridId)) return -1;
  if (!m_pageButton.Create(Text("下一頁"), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, CRect(0, 0, 0, 0), this,
                           kOIPageButtonId))
    return -1;
  for (int i = 0; i < static_cast<int>(sizeof kColumns / sizeof kColumns[0]); ++i) {
    auto* col = new CXTPReportColumn(i, Text(kColumns[i].caption), kColumns[i].width);
    col->SetAlignment(kColumns[i].right ? DT_RIGHT : DT_LEFT);
    m_grid.AddColumn(col);
  }
  SetTimer(kOIGainTimer, 1000, nullptr);
  return 0;
}

void CReportOIView::OnDestroy() {
  // Stopped while the window still exists, as the timer belongs to it.
  KillTimer(kOIGainTimer);
  CViewTitleBase::OnDestroy();
}

void CReportOIView::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kOIGainTimer) {
    // The report's own timer ends here and other timers go to the base class. A tick without a
    // changed gain repaints nothing.
    if (RefreshGains()) Invalidate(FALSE);
    return;
  }
  CViewTitleBase::OnTimer(nIDEvent);
}

BOOL CReportOIView::MakeRequest() {
  return SendAccountsRequest(
      [](ITSObject* ts, ITSRequest** request) { return YorvPRequest_TFXQueryOI(ts, request, nullptr); });
}

int CReportOIView::ParseResult(ITSResult* pResult) {
  CPtrArray records;
  // The null test must stand first, since the other two use the result. An answer that fails any
  // of them leaves the positions as they were.
  if (pResult == nullptr || pResult->GetResultCode() != 0 || !YorvPResult_TFXQueryOI(pResult, &records)) return 0;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  m_strServerTime.Empty();
  if (pResult->GetServerTime(&y, &mo, &d, &h, &mi, &sec))
    m_strServerTime.Format("%04d%02d%02d %02d%02d%02d", y, mo, d, h, mi, sec);
  std::vector<COrder> positions;
  for (INT_PTR i = 0; i < records.GetSize(); ++i) {
    COrder order;
    // A record the trade API cannot read is dropped, as is a closed position.
    if (!order.ImportFutOptQueryOIData(static_cast<const YorvP_RECORD*>(records.GetAt(i))) || order.Vol < 1) continue;
    positions.push_back(order);
  }
  // Replaced only after the whole answer was read. ShowRows then computes the gains and totals for
  // the new list.
  m_positions = std::move(positions);
  ShowRows();
  return static_cast<int>(m_positions.size());
}

int CReportOIView::UpdateDisplay() {
  SetUpdateTime(m_strServerTime);
  return static_cast<int>(m_positions.size());
}

void CReportOIView::ClearData() {
  // ShowRows on the empty list also sets the totals back to zero.
  m_positions.clear();
  ShowRows();
}

void CReportOIView::NextPage() {
  // Switches between 0 and 1, shown as 1/2 and 2/2.
  m_nPage = 1 - m_nPage;
  ShowRows();
}

void CReportOIView::OnPageButton() { NextPage(); }

void CReportOIView::ShowRows() {
  const std::vector<COrder> rows = m_nPage == 0 ? MergeOpenInterest(m_positions) : m_positions;
  // The gains and totals are rebuilt with the rows even when there is no grid window, because the
  // getters read them too.
  m_gains.clear();
  m_nLong = m_nShort = 0;
  m_dGain = 0;
  m_nUnpriced = 0;
  if (m_grid.GetSafeHwnd() != nullptr) {
    m_grid.BeginUpdate();
    m_grid.ResetContent(FALSE);
  }
  for (const COrder& p : rows) {
    // Without a price source a position counts as having no price.
    const double current = m_price != nullptr ? m_price(p.ProdID) : kNoPriceValue;
    const double gain = OpenInterestGain(p, current);
    // Stored for positions without a price as well, so that m_gains[i] stays the gain of row i, as
    // RefreshGains expects. In the contract totals below, a side other than B counts as short.
    m_gains.push_back(gain);
    (p.BS == 'B' ? m_nLong : m_nShort) += p.Vol;
    // The marker must not enter the sum, so such a position is only counted.
    if (gain == kNoPriceValue) ++m_nUnpriced;
    else m_dGain += gain;
    if (m_grid.GetSafeHwnd() == nullptr) continue;
    auto* rec = new CXTPReportRecord;
    // A current price of 0 is shown as "--" just like a missing one, and a name equal to the code
    // is left blank.
    const CString texts[] = {p.ProdID, p.ProdName != p.ProdID ? p.ProdName : CString(),
                             p.BS == 'B' ? Text("買") : p.BS == 'S' ? Text("賣") : CString(),
                             Count(p.Vol), Price(p.Price),
                             Price(current == kNoPriceValue || current == 0 ? kNoPriceValue : current),
                             Money(gain), p.Currency};
    for (const CString& t : texts) rec->AddItem(new CXTPReportRecordItemText(t));
    m_grid.AddRecord(rec);
  }
  if (m_grid.GetSafeHwnd() != nullptr) {
    m_grid.Populate();
    m_grid.EndUpdate();
  }
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

BOOL CReportOIView::RefreshGains() {
  const std::vector<COrder> rows = m_nPage == 0 ? MergeOpenInterest(m_positions) : m_positions;
  BOOL changed = FALSE;
  // Compares by position, which works because the rows are built from the same positions and page
  // as in ShowRows. It looks at the gain and not the price, and a price that appears or goes away
  // also counts as a change.
  for (size_t i = 0; i < rows.size() && i < m_gains.size(); ++i) {
    const double gain = OpenInterestGain(rows[i], m_price != nullptr ? m_price(rows[i].ProdID) : kNoPriceValue);
    if (gain != m_gains[i]) changed = TRUE;
  }
  if (changed) ShowRows();
  return changed;
}

CString CReportOIView::GetSummaryValue(int nFigure) const {
  switch (nFigure) {
    case 0: return Count(m_nLong);
    case 1: return Count(m_nShort);
    case 2: return Money(m_dGain);
    case 3: return Count(m_nUnpriced);
    default: return CString();
  }
}

void CReportOIView::OnSize(UINT nType, int cx, int cy) {
  CViewTitleBase::OnSize(nType, cx, cy);
  // A minimised or empty window keeps the previous layout.
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  const int line = 22;
  CRect area(2, GetTitleHeight() + 2, cx - 2, cy - 2);
  m_rcTitle = area;
  m_rcTitle.bottom = std::min<int>(area.bottom, area.top + line);
  area.top = m_rcTitle.bottom;
  m_rcAccount = area;
  m_rcAccount.bottom = std::min<int>(area.bottom, area.top + line);
  area.top = m_rcAccount.bottom;
  m_rcSummary = area;
  // One line high and never above the account line's end. With a title height of 30 and cy of 400
  // the summary is 376 to 398 and the grid 76 to 376.
  m_rcSummary.top = std::max<int>(area.top, area.bottom - line);
  area.bottom = m_rcSummary.top;
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.MoveWindow(area);
  if (m_pageButton.GetSafeHwnd() != nullptr)
    m_pageButton.MoveWindow(CRect(m_rcAccount.right - 70, m_rcAccount.top, m_rcAccount.right, m_rcAccount.bottom));
  Invalidate(FALSE);
}

void CReportOIView::PaintBackground(CDC* pDC, const CRect& rc) {
  CViewTitleBase::PaintBackground(pDC, rc);
  CFont* old = pDC->SelectObject(&m_boldFont);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetColor(7));
  const CString indicator = m_nPage == 0 ? "1/2" : "2/2";
  CRect left = m_rcTitle;
  // Leaves room for the indicator, measured in the bold font that draws it.
  left.right -= pDC->GetTextExtent(indicator).cx + 4;
  pDC->DrawText(Text(m_nPage == 0 ? "未平倉彙總（依商品）" : "未平倉明細"), left, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  pDC->DrawText(indicator, m_rcTitle, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  pDC->SelectObject(&m_font);
  const TradeAccount* account = GetSelectedAccount();
  CString line = Text("帳號：");
  if (account != nullptr) line += account->strDisplay;
  pDC->DrawText(line, m_rcAccount, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  static const char* const kCaptions[] = {"多方口數", "空方口數", "未實現損益", "無市價部位"};
  const int width = m_rcSummary.Width() / 4;
  for (int f = 0; f < 4; ++f) {
    CRect cell(m_rcSummary.left + f * width, m_rcSummary.top, m_rcSummary.left + (f + 1) * width - 8, m_rcSummary.bottom);
    pDC->SetTextColor(GetColor(17));
    pDC->DrawText(Text(kCaptions[f]), cell, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // Only the total gain is coloured by sign: red above zero, green below, and the ordinary text
    // colour at exactly zero.
    pDC->SetTextColor(f == 2 ? (m_dGain > 0 ? RGB(200, 0, 0) : m_dGain < 0 ? RGB(0, 128, 0) : GetColor(17)) : GetColor(17));
    pDC->DrawText(GetSummaryValue(f), cell, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  }
  // Takes the view's font out of the device context again.
  pDC->SelectObject(old);
}
