#include "miratholm/trade/quick/CQTLadderWnd.h"

#include <algorithm>
#include <cmath>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/grid/CLombButtonRows.h"
#include "miratholm/trade/grid/CLombReportCol.h"
#include "miratholm/trade/grid/CQTReportItemText.h"
#include "miratholm/trade/grid/TradeColors.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/records/QuickTradeRecords.h"
#include "platform/mfc/CDC.h"
#include "platform/user/msgbox.h"
#include "platform/xtp/CXTPReportRecord.h"
#include "platform/xtp/CXTPReportRow.h"

namespace {

constexpr int kNoticeHeight = 20;
constexpr int kFrame = 4;
constexpr UINT kIdsNoConfirmNotice = 63127;
constexpr long long kMarketCents = 99999999900LL;
constexpr UINT kIdsMarketRow = 64900;
constexpr UINT kIdsBadTypedPrice = 60518, kIdsPriceOffGrid = 60519, kIdsNoBid = 60533, kIdsNoAsk = 60534;

// The grid's seven columns: caption, base width; the cells' text alignment.
const ReportColumnDef kLadderColumns[CQTLadderWnd::kColumns] = {
    {RUNTIME_CLASS(CLombReportCol), 0, 60500, 38, -1, false, DT_CENTER, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), 1, 60501, 52, -1, false, DT_RIGHT, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), 2, 60507, 52, -1, false, DT_RIGHT, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), 3, 60503, 61, -1, false, DT_CENTER, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), 4, 60508, 52, -1, false, DT_RIGHT, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), 5, 60505, 52, -1, false, DT_RIGHT, false, true, false},
    {RUNTIME_CLASS(CLombReportCol), 6, 60506, 38, -1, false, DT_CENTER, false, true, false},
};
// The trade colour index each column's cells ask for (the totals row its own).
constexpr int kAskOfColumn[CQTLadderWnd::kColumns] = {-1, 55, 56, 57, 58, 59, -1};
constexpr int kTotalsAskOfColumn[CQTLadderWnd::kColumns] = {-1, 50, 51, 41, 53, 54, -1};

// The simulated trade service takes a stock's market orders as price types of their own.
bool StockMarketSim() {
  CDealMgr* deal = DealMgr();
  return deal != nullptr && deal->IsTradeSimType(0);
}

CString Caption(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// A side's cancel button: shown while orders of the side work at the row's price.
CPtrArray* CancelButtonList() {
  auto* list = new CPtrArray;
  list->Add(MakeCellButton(CQTLadderWnd::kIdCancelButton, "X", CQTLadderWnd::kCancelImage, TRUE));
  return list;
}

}  // namespace

BEGIN_MESSAGE_MAP(CQTLadderWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
  ON_WM_SETFOCUS()
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_GETDLGCODE()
  ON_MESSAGE(kMsgLadderFooter, OnFooterMsg)
  ON_MESSAGE(kMsgLadderRefresh, OnRefreshMsg)
  ON_MESSAGE(kMsgLadderFocusLost, OnGridFocusLost)
END_MESSAGE_MAP()

CQTLadderWnd::~CQTLadderWnd() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CQTLadderWnd::CreateLadder(CWnd* parent, const CRect& rc, UINT id) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
  return CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, parent, id);
}

int CQTLadderWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (!m_grid.CreateLadder(this, CQTLombReportCtrl4::kIdGrid)) return -1;
  m_grid.SetRowHeight(kRowHeight);
  if (!BuildReportColumns(&m_grid, kLadderColumns, kColumns)) return -1;
  m_grid.SetCentreButtonState(m_fiveCenter);
  m_grid.SetSpread(m_spreadOrder, m_spreadPt, m_spreadNum);
  if (m_font.m_hObject) m_grid.SetFont(&m_font);
  else SetFontSize(m_fontStep);
  LayoutGrid();
  RebuildRows();
  return 0;
}

void CQTLadderWnd::OnDestroy() {
  if (m_grid.GetSafeHwnd()) m_grid.DestroyWindow();
  m_buys.clear();
  m_sells.clear();
  CWnd::OnDestroy();
}

int CQTLadderWnd::NoticeHeight() const { return m_noConfirm ? kNoticeHeight : 0; }

void CQTLadderWnd::LayoutGrid() {
  if (!m_grid.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  rc.DeflateRect(kFrame, kFrame);
  rc.top += NoticeHeight();
  if (rc.Width() > 0 && rc.Height() > 0) m_grid.MoveWindow(&rc);
}

void CQTLadderWnd::OnSize(UINT, int cx, int cy) {
  if (cx <= 0 || cy <= 0) return;
  LayoutGrid();
  if (m_fiveCenter) CentreOnLastPrice();
  PostMessage(kMsgLadderRefresh);
}

void CQTLadderWnd::OnSetFocus(CWnd*) {
  // The keys are the grid's; it hands them back here.
  if (m_grid.GetSafeHwnd()) m_grid.SetFocus();
}

LRESULT CQTLadderWnd::OnFooterMsg(WPARAM wParam, LPARAM) {
  FooterCommand(static_cast<UINT>(wParam));
  return 1;
}

LRESULT CQTLadderWnd::OnRefreshMsg(WPARAM, LPARAM) {
  // The rows scrolled, or the hand left them: the rows take the quotes that came meanwhile.
  if (!IsHeld() && m_refreshDue) EndHold();
  else FillVisible();
  return 1;
}

LRESULT CQTLadderWnd::OnGridFocusLost(WPARAM, LPARAM) {
  m_typed = 0;
  return 0;
}

// ---- Settings ------------------------------------------------------------------------------------

void CQTLadderWnd::SetDblClk(BOOL on) { m_grid.SetDblClk(on); }

void CQTLadderWnd::SetRBtnDel(BOOL on) { m_grid.SetRBtnDel(on); }

void CQTLadderWnd::SetFiveCenter(BOOL on) {
  const bool changed = (on != FALSE) != (m_fiveCenter != FALSE);
  m_fiveCenter = on;
  m_grid.SetCentreButtonState(on);
  if (!changed || m_symbol.IsEmpty()) {
    FillVisible();
    return;
  }
  // Settings that change the mode take the market as it stands, with the last price in the
  // middle (before a symbol there is no market: its first rows are made with it).
  RefreshRows();
  CentreOnLastPrice();
}

void CQTLadderWnd::ToggleFiveCenter() {
  SetFiveCenter(!m_fiveCenter);
  // The user's word: the rows follow the market now and the last price comes to the middle,
  // whether or not the pointer is on them.
  RefreshRows();
  CentreOnLastPrice();
  if (m_onFiveCenter) m_onFiveCenter(m_fiveCenter);
}

void CQTLadderWnd::SetSpread(BOOL on, int pt, int num) {
  m_spreadOrder = on;
  // The sheet's ranges: a spread never reaches past ten rows of up to three ticks each.
  m_spreadPt = std::clamp(pt, 1, 3);
  m_spreadNum = std::clamp(num, 1, 10);
  m_grid.SetSpread(m_spreadOrder, m_spreadPt, m_spreadNum);
  FillVisible();
}

void CQTLadderWnd::SetColors(const std::array<QTColorPair, kQTColorItems>& colors) {
  m_colors = colors;
  FillVisible();
}

void CQTLadderWnd::SetFontSize(int step) {
  step = std::clamp(step, 0, 3);
  if (step == m_fontStep && m_font.m_hObject) return;
  m_fontStep = step;
  // Step 0 is the largest, as the window's size and its quick bar's rows are for it; the rows'
  // 22 pixels hold a 16-pixel font at most.
  static constexpr int kHeights[4] = {-16, -14, -12, -11};
  CFont font;
  font.CreateFont(kHeights[step], 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
  // The grid and its footer take the new font before the old one goes.
  if (m_grid.GetSafeHwnd()) m_grid.SetFont(&font);
  m_font.DeleteObject();
  m_font.Attach(font.Detach());
  if (m_grid.GetSafeHwnd()) m_grid.SetFont(&m_font);
}

void CQTLadderWnd::SetNoConfirmNotice(BOOL on) {
  if ((on != FALSE) == (m_noConfirm != FALSE)) return;
  m_noConfirm = on;
  if (GetSafeHwnd()) {
    LayoutGrid();
    CentreOnLastPrice();
    Invalidate(FALSE);
  }
}

int CQTLadderWnd::Ask(UINT textId, UINT type) {
  const CString text = Caption(textId);
  if (m_ask) return m_ask(text, type);
  return ::MessageBoxA(GetSafeHwnd(), text, AfxGetAppName(), type);
}

// ---- Symbol, quotes and orders ---------------------------------------------------------------------

BOOL CQTLadderWnd::SetSymbol(const CString& symbol, int dealKind, int volUnit) {
  if (symbol.IsEmpty()) return FALSE;
  m_symbol = symbol;
  m_dealKind = dealKind;
  m_volUnit = volUnit > 0 ? volUnit : 1;
  m_buys.clear();
  m_sells.clear();
  m_prices.clear();
  m_quote = LadderQuote{};
  m_lastRow = 0;
  m_refreshDue = false;
  m_grid.ResetClickState();
  BuildPriceList();
  RebuildRows();
  SetRowPrices();
  CentreOnLastPrice();
  m_grid.UpdateMarketCaptions(dealKind == 0);
  return TRUE;
}

void CQTLadderWnd::Reset() {
  m_symbol.Empty();
  m_dealKind = 0;
  m_volUnit = 1;
  m_buys.clear();
  m_sells.clear();
  m_prices.clear();
  m_quote = LadderQuote{};
  m_lastRow = 0;
  m_refreshDue = false;
  m_grid.ResetClickState();
  RebuildRows();
  m_grid.UpdateMarketCaptions(TRUE);
  FillVisible();
}

void CQTLadderWnd::SetQuote(const LadderQuote& quote) {
  m_quote = quote;
  if (IsHeld()) {
    // The hand is on the rows: every row keeps its price and its place, so what is clicked is
    // what was aimed at. Only the volumes and the last price's mark move.
    const double last = quote.last > 0 ? quote.last : quote.reference;
    const int row = last > 0 ? FindPriceRow(last) : -1;
    if (row >= 0) m_lastRow = row;
    m_refreshDue = true;
    FillVisible();
    return;
  }
  RefreshRows();
}

void CQTLadderWnd::RefreshRows() {
  // While an order or cancel is being confirmed the rows stay: the grid is inside its click.
  if (m_busy) {
    m_refreshDue = true;
    return;
  }
  m_refreshDue = false;
  const int before = m_lastRow, count = GetRowCount();
  BuildPriceList();
  if (GetRowCount() != count) {
    RebuildRows();
    CentreOnLastPrice();
  } else if (m_lastRow != before && m_fiveCenter) {
    CentreOnLastPrice();
  }
  SetRowPrices();
  FillVisible();
}

void CQTLadderWnd::EndHold() {
  if (IsHeld()) return;
  // The hand has left: the rows follow the market again, centred when the settings say so.
  if (m_refreshDue) {
    RefreshRows();
    if (m_fiveCenter) CentreOnLastPrice();
  }
}

void CQTLadderWnd::RebuildRows() {
  if (!m_grid.GetSafeHwnd() || m_grid.GetRowCount() == GetRowCount()) return;
  m_grid.BeginUpdate();
  m_grid.ResetContent(FALSE);
  // Rows of their own: what was pressed or pointed at is gone with them.
  m_grid.ResetClickState();
  for (int r = 0; r < GetRowCount(); ++r) {
    auto* row = new CQuickTradeRec3(CancelButtonList(), CancelButtonList());
    for (int c : {kColCancelBuy, kColCancelSell})
      if (auto* cell = dynamic_cast<CLombOptionalButtonsItem*>(row->GetItem(c))) cell->SetButtonShown(0, FALSE);
    m_grid.AddRecord(row);
  }
  m_grid.Populate();
  m_grid.EndUpdate();
}

BOOL CQTLadderWnd::SetOrders(const std::vector<COrder>& orders) {
  m_buys.clear();
  m_sells.clear();
  for (const COrder& o : orders) {
    // Working: something still open (the day's query gives the open rest of every order) that
    // the service still lets be cancelled.
    if (o.ProdID != m_symbol || o.Vol <= 0 || o.RemainVol <= 0 || (o.Flags & ORDER_FLAG_CANCELLABLE) == 0) continue;
    if (o.BS != 'B' && o.BS != 'S') continue;
    // An order at the market (no price of its own) counts on its market row.
    const long long key = o.PT == 4 || !(o.Price > 0) ? kMarketCents : Cents(o.Price);
    CQTOrderSum& sum = (o.BS == 'B' ? m_buys : m_sells)[key];
    sum.quantity += o.RemainVol + o.MatchVol;
    sum.matched += o.MatchVol;
  }
  FillVisible();
  return TRUE;
}

// ---- Cells ---------------------------------------------------------------------------------------

QTColorPair CQTLadderWnd::ColorOf(int index) const {
  for (int k = 0; k < kQTColorItems; ++k)
    if (QTColorAskIndex(k) == index) return m_colors[static_cast<size_t>(k)];
  return QTColorPair{GetColor(index), RGB(0, 0, 0)};
}

void CQTLadderWnd::FillCell(int row, int col) {
  if (row < 0 || row >= GetRowCount() || row >= m_grid.GetRowCount() || col < 0 || col >= kColumns) return;
  const long long entry = m_prices[static_cast<size_t>(row)];
  const double price = GetRowPrice(row);
  auto lots = [this](int v) { return m_dealKind == 0 ? v / m_volUnit : v; };
  if (col == kColCancelBuy || col == kColCancelSell) {
    const int side = col == kColCancelBuy ? 'B' : 'S';
    if (CLombOptionalButtonsItem* cell = m_grid.ButtonCell(row, col))
      cell->SetButtonShown(0, entry != 0 && SideOnRow(side, row) && GetSum(side, price) ? TRUE : FALSE);
    return;
  }
  CQTReportItemText* cell = m_grid.TextCell(row, col);
  if (cell == nullptr) return;
  CString text = " ";
  QTColorPair colors = ColorOf(kAskOfColumn[col]);
  switch (col) {
    case kColBuys:
    case kColSells: {
      const int side = col == kColBuys ? 'B' : 'S';
      if (entry != 0 && SideOnRow(side, row))
        if (const CQTOrderSum* s = GetSum(side, price)) text.Format("%d(%d)", lots(s->quantity), lots(s->matched));
      break;
    }
    case kColBid:
    case kColAsk:
      for (int i = 0; i < 5 && entry != 0; ++i) {
        const double p = col == kColBid ? m_quote.bid[i] : m_quote.ask[i];
        const long v = col == kColBid ? m_quote.bidVol[i] : m_quote.askVol[i];
        if (p > 0 && Cents(p) == entry && v > 0) text.Format("%ld", v);
      }
      break;
    case kColPrice: {
      if (IsMarketRow(row)) text = Caption(kIdsMarketRow);
      else if (entry != 0) text = FormatOrderPrice(price);
      // A market row and the empty last row have no price of their own: nothing to click.
      cell->SetPriceValue(entry != 0 && !IsMarketRow(row) ? entry : 0);
      const double lastPrice = m_quote.last > 0 ? m_quote.last : 0;
      // While centring the middle row is marked: the last deal's, or before the first deal the
      // reference price's, which the rows centre on then.
      cell->SetFramed(m_fiveCenter && entry != 0 && !IsMarketRow(row) && row == m_lastRow);
      // The list's highest price (limit up in a list from limit to limit) on red, its lowest on
      // green, whichever list the rows are; the text keeps the price cells' colour.
      const bool market = !StockMarketSim();
      const int highest = market ? 1 : 0, lowest = GetRowCount() - (market ? 3 : 2);
      if (entry != 0 && !IsMarketRow(row) && row == highest) colors.back = RGB(255, 0, 0);
      else if (entry != 0 && !IsMarketRow(row) && row == lowest) colors.back = RGB(0, 255, 0);
      // The last deal's row shows where it was struck: item 63 at the bid, 64 at the ask; a
      // quote that does not tell leaves the row a price cell like the others.
      else if (lastPrice > 0 && row == m_lastRow && (m_quote.lastSide == '1' || m_quote.lastSide == '2'))
        colors = ColorOf(m_quote.lastSide == '1' ? 63 : 64);
      break;
    }
    default:
      break;
  }
  cell->SetValue(text);
  cell->SetBackColor(colors.back);
  cell->SetTextColor(colors.fore);
  cell->SetBold(col == kColBuys || col == kColSells);
}

void CQTLadderWnd::SetRowPrices() {
  if (m_grid.GetRowCount() != GetRowCount()) return;
  // The grid knows which rows have a price of their own (what it marks and flashes) from the
  // price cells, whether or not a row has been in view.
  for (int r = 0; r < GetRowCount(); ++r)
    if (CQTReportItemText* cell = m_grid.TextCell(r, kColPrice))
      cell->SetPriceValue(m_prices[static_cast<size_t>(r)] != 0 && !IsMarketRow(r) ? m_prices[static_cast<size_t>(r)] : 0);
}

void CQTLadderWnd::FillRow(int row) {
  for (int c = 0; c < kColumns; ++c) FillCell(row, c);
}

void CQTLadderWnd::FillVisible() {
  if (!m_grid.GetSafeHwnd() || m_grid.GetRowCount() != GetRowCount() || GetRowCount() == 0) {
    if (m_grid.GetSafeHwnd()) m_grid.RedrawControl();
    return;
  }
  m_grid.SetPinnedEnds(m_fiveCenter && m_prices.front() != 0
                           ? (IsMarketRow(0) ? CQTLombReportCtrl4::kPinMarketRows : CQTLombReportCtrl4::kPinPrices)
                           : CQTLombReportCtrl4::kPinNone);
  // The rows in view, and those a spread from them reaches.
  const int places = m_grid.GetPlaces(), reach = m_spreadOrder ? (m_spreadNum - 1) * m_spreadPt + 1 : 0;
  const int first = std::max(0, m_grid.GetTopRowIndex() - reach);
  const int last = std::min(GetRowCount() - 1, m_grid.GetTopRowIndex() + places + reach);
  for (int r = first; r <= last; ++r) FillRow(r);
  for (int p = 0; p < places; ++p) FillRow(m_grid.RowAtPlace(p));
  FillTotals();
  m_grid.RedrawControl();
}

void CQTLadderWnd::FillTotals() {
  const int row = m_grid.GetTotalsRow();
  if (row < 0 || row >= m_grid.GetRowCount()) return;
  // The totals row: what is still working on each side and the five levels' volumes.
  auto lots = [this](int v) { return m_dealKind == 0 ? v / m_volUnit : v; };
  int q[2] = {}, m[2] = {};
  for (int s = 0; s < 2; ++s)
    for (const auto& [price, sum] : s == 0 ? m_buys : m_sells) {
      q[s] += sum.quantity;
      m[s] += sum.matched;
    }
  long bids = 0, asks = 0;
  for (int i = 0; i < 5; ++i) {
    bids += m_quote.bidVol[i] > 0 ? m_quote.bidVol[i] : 0;
    asks += m_quote.askVol[i] > 0 ? m_quote.askVol[i] : 0;
  }
  for (int col = 0; col < kColumns; ++col) {
    if (CLombOptionalButtonsItem* button = m_grid.ButtonCell(row, col)) {
      button->SetButtonShown(0, FALSE);
      continue;
    }
    CQTReportItemText* cell = m_grid.TextCell(row, col);
    if (cell == nullptr) continue;
    CString text = " ";
    if (col == kColBuys && q[0] > 0 && m[0] < q[0]) text.Format("%d(%d)", lots(q[0]), lots(m[0]));
    if (col == kColSells && q[1] > 0 && m[1] < q[1]) text.Format("%d(%d)", lots(q[1]), lots(m[1]));
    if (col == kColBid && bids > 0) text.Format("%ld", bids);
    if (col == kColAsk && asks > 0) text.Format("%ld", asks);
    if (col == kColPrice && !m_quote.timeText.IsEmpty()) text = m_quote.timeText;
    const QTColorPair colors = ColorOf(kTotalsAskOfColumn[col]);
    cell->SetValue(text);
    cell->SetBackColor(colors.back);
    cell->SetTextColor(colors.fore);
    cell->SetFramed(FALSE);
    cell->SetBold(TRUE);
    // The row keeps its price: a click on the totals does nothing, but a spread from a row above
    // reaches through it, and orders at its price as at any other.
  }
}

CString CQTLadderWnd::GetCellText(int row, int col) {
  if (col < 0 || col >= kColumns || row < -1 || row >= GetRowCount() || m_grid.GetRowCount() != GetRowCount()) return CString();
  const int totals = m_grid.GetTotalsRow();
  const int at = row == -1 ? totals : row;
  if (at < 0) return CString();
  if (row >= 0) FillRow(row);
  CString text;
  if (CLombOptionalButtonsItem* button = m_grid.ButtonCell(at, col)) {
    if (button->IsButtonShown(0)) text = "X";
  } else if (CQTReportItemText* cell = m_grid.TextCell(at, col)) {
    text = cell->GetValue();
    text.Trim();
  }
  // A row under the totals gives its own text and the totals their place back.
  if (row >= 0 && row == totals) FillTotals();
  return text;
}

QTColorPair CQTLadderWnd::CellColors(int row, int col) {
  const int totals = m_grid.GetTotalsRow();
  const int at = row == -1 ? totals : row;
  if (at < 0 || at >= m_grid.GetRowCount() || col < 0 || col >= kColumns) return QTColorPair{};
  if (row >= 0) FillRow(row);
  QTColorPair c{::GetSysColor(COLOR_BTNFACE), RGB(0, 0, 0)};
  if (CQTReportItemText* cell = m_grid.TextCell(at, col)) c = {cell->GetBackColor(), cell->GetTextColor()};
  if (row >= 0 && row == totals) FillTotals();
  return c;
}

BOOL CQTLadderWnd::IsCellPressed(int row, int col) const {
  const CQTReportItemText* cell = row >= 0 && row < m_grid.GetRowCount() ? m_grid.TextCell(row, col) : nullptr;
  return cell != nullptr && cell->IsFlash();
}

BOOL CQTLadderWnd::IsCellHot(int row, int col) const {
  const CQTReportItemText* cell = row >= 0 && row < m_grid.GetRowCount() ? m_grid.TextCell(row, col) : nullptr;
  return cell != nullptr && cell->IsHovered();
}

CRect CQTLadderWnd::GetCellRect(int row, int col) const {
  if (!m_grid.GetSafeHwnd()) return CRect();
  CRect rc = m_grid.GetCellRect(row, col);
  if (rc.IsRectEmpty()) return rc;
  m_grid.MapWindowPoints(const_cast<CQTLadderWnd*>(this), &rc);
  return rc;
}

// ---- Scrolling -----------------------------------------------------------------------------------

void CQTLadderWnd::CentreOnLastPrice() {
  if (!m_grid.GetSafeHwnd()) return;
  // The page counts the totals row, which takes the last place: one up from the page's middle
  // is the middle of the price rows above it.
  const int count = m_grid.GetRowCount();
  // A grid too low for a price row above the totals still starts at the last price.
  const int page = std::max(2, count > 0 ? m_grid.GetReportAreaRows(count - 1, FALSE) : 0);
  const int top = std::max(0, std::min(m_lastRow - page / 2 + 1, count - page));
  m_grid.SetTopRow(top);
  FillVisible();
}

void CQTLadderWnd::ScrollRows(int delta) {
  if (!m_grid.GetSafeHwnd()) return;
  const int top = m_grid.GetTopRowIndex();
  m_grid.SetTopRow(top + delta);
  if (m_grid.GetTopRowIndex() != top) FillVisible();
}

// ---- What the user does --------------------------------------------------------------------------

BOOL CQTLadderWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr == nullptr || hdr->hwndFrom != m_grid.GetSafeHwnd()) return CWnd::OnNotify(wParam, lParam, pResult);
  const UINT code = hdr->code;
  const bool cell = code == kNotifyCellButton || code == static_cast<UINT>(NM_CLICK) || code == static_cast<UINT>(NM_DBLCLK) ||
                    code == static_cast<UINT>(NM_RCLICK) || code == static_cast<UINT>(NM_RDBLCLK);
  if (!cell) return CWnd::OnNotify(wParam, lParam, pResult);
  if (pResult) *pResult = 0;
  auto* nm = reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(lParam);
  // A click ends a typed number.
  if (code == static_cast<UINT>(NM_CLICK)) m_typed = 0;
  if (nm->pRow == nullptr || nm->pColumn == nullptr || !m_grid.IsClickOnPressedCell()) return TRUE;
  const int row = nm->pRow->GetIndex(), col = nm->pColumn->GetItemIndex();
  if (m_grid.IsTotalsRow(row)) return TRUE;
  const BOOL dbl = m_grid.GetDblClk(), rdel = m_grid.GetRBtnDel();
  bool acted = false;
  if (code == kNotifyCellButton) acted = (col == kColCancelBuy || col == kColCancelSell) && OnCellAction(row, col, true, false);
  else if (code == static_cast<UINT>(NM_CLICK)) acted = !dbl && OnCellAction(row, col, false, true);
  else if (code == static_cast<UINT>(NM_DBLCLK)) acted = dbl && OnCellAction(row, col, false, true);
  else if (code == static_cast<UINT>(NM_RCLICK)) acted = rdel && !dbl && OnCellAction(row, col, false, false);
  else if (code == static_cast<UINT>(NM_RDBLCLK)) acted = rdel && dbl && OnCellAction(row, col, false, false);
  if (pResult && acted) *pResult = 1;
  return TRUE;
}

bool CQTLadderWnd::OnCellAction(int row, int col, bool button, bool place) {
  if (!m_host || m_busy || row < 0 || row >= GetRowCount() || col < 0 || col >= kColumns || m_prices[row] == 0) return false;
  const double price = GetRowPrice(row);
  if (col == kColPrice) return true;
  const bool buySide = col <= kColBid;
  const int side = buySide ? 'B' : 'S';
  const bool cancelColumn = col == kColCancelBuy || col == kColCancelSell;
  // The cancel buttons act on their click only; the volume and order cells on the click the
  // settings name, placing or (the right button) cancelling.
  if (cancelColumn != button) return true;
  const bool cancel = cancelColumn || !place;
  // A market row places nothing, and cancels only the side it shows.
  if (IsMarketRow(row) && (!cancel || !SideOnRow(side, row))) return true;
  // The confirmation of the host runs its own message loop: nothing clicked meanwhile acts, and
  // the rows stay as they are until it is over.
  m_busy = true;
  if (cancel) {
    if (GetSum(side, price)) {
      GoxMainLog()(GOXLOG_INFO).Write("CQTLadderWnd::OnCellAction()--Cancel %c at %s", side, FormatOrderPrice(price).GetString());
      m_host->CancelPriceOrders(price, side);
    }
  } else if (m_spreadOrder) {
    // Buys spread downwards from the row, sells upwards; empty rows count but add nothing.
    const int step = side == 'B' ? m_spreadPt : -m_spreadPt;
    std::vector<double> prices;
    for (int i = 0, r = row; i < m_spreadNum && r >= 0 && r < GetRowCount(); ++i, r += step)
      if (m_prices[static_cast<size_t>(r)] != 0 && !IsMarketRow(r)) prices.push_back(GetRowPrice(r));
    GoxMainLog()(GOXLOG_INFO).Write("CQTLadderWnd::OnCellAction()--%d orders %c from %s", static_cast<int>(prices.size()), side,
                                    FormatOrderPrice(price).GetString());
    m_host->PlaceOrders(side, 0, prices);
  } else {
    GoxMainLog()(GOXLOG_INFO).Write("CQTLadderWnd::OnCellAction()--Order %c at %s", side, FormatOrderPrice(price).GetString());
    m_host->PlaceOrder(side, 0, price);
  }
  m_busy = false;
  // Quotes that came while the box was up are taken once the grid is out of its click.
  if (m_refreshDue && GetSafeHwnd()) PostMessage(kMsgLadderRefresh);
  return true;
}

BOOL CQTLadderWnd::PreTranslateMessage(MSG* msg) {
  // The window's keys reach it from the grid's footer too; Home and Insert edit the price box.
  if (msg->message == WM_KEYDOWN && m_host &&
      (msg->wParam == VK_ESCAPE ||
       ((msg->wParam == VK_HOME || msg->wParam == VK_INSERT) && msg->hwnd != PriceBox().GetSafeHwnd())) &&
      msg->hwnd != GetSafeHwnd() && msg->hwnd != m_grid.GetSafeHwnd() && ::IsChild(GetSafeHwnd(), msg->hwnd)) {
    m_host->HandleKey(static_cast<int>(msg->wParam));
    return TRUE;
  }
  return CWnd::PreTranslateMessage(msg);
}

void CQTLadderWnd::OnKillFocus(CWnd* next) {
  CWnd::OnKillFocus(next);
  m_typed = 0;
}

void CQTLadderWnd::OnKeyDown(UINT key, UINT, UINT) {
  if (const int digit = DigitOfKey(key); digit >= 0) {
    TypeDigit(digit);
    return;
  }
  m_typed = 0;
  if (key == VK_ESCAPE || key == VK_HOME || key == VK_INSERT) {
    // The window's keys: close, the centre button, everything asked again.
    if (m_host && m_host->HandleKey(static_cast<int>(key))) return;
    if (key == VK_HOME) ToggleFiveCenter();
    return;
  }
  const int delta = key == VK_UP ? -1 : key == VK_DOWN ? 1 : key == VK_PRIOR ? -GetVisibleRows() : key == VK_NEXT ? GetVisibleRows() : 0;
  if (delta == 0) return;
  if (m_fiveCenter) ToggleFiveCenter();
  ScrollRows(delta);
}

void CQTLadderWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // The frame: three lines in the view colour, the inner one grey.
  CRect r = client;
  for (int i = 0; i < kFrame; ++i) {
    const COLORREF c = i == kFrame - 1 ? RGB(192, 192, 192) : GetColor(4);
    dc.Draw3dRect(r, c, c);
    r.DeflateRect(1, 1);
  }
  if (m_noConfirm) {
    // A standing notice: the orders of this window go out without their confirmation.
    CRect band(kFrame, kFrame, client.right - kFrame, kFrame + kNoticeHeight);
    dc.FillSolidRect(band, RGB(255, 240, 160));
    CFont* old = m_font.m_hObject ? dc.SelectObject(&m_font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(170, 0, 0));
    dc.DrawText(Caption(kIdsNoConfirmNotice), band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (old) dc.SelectObject(old);
  }
}

// ---- Prices, orders and the footer ---------------------------------------------------------------

BOOL CQTLadderWnd::CheckPrice(double price) const {
  if (m_symbol.IsEmpty() || !(price > 0)) return FALSE;
  const double up = m_quote.up, down = m_quote.down;
  // Without the day's limits any price is the service's to judge.
  if (!(up > 0) || !(down > 0)) return TRUE;
  if (up < down) return FALSE;
  // In the quote's units (cents); the limits are on them exactly, a typed price may carry
  // the binary fraction of its decimal text.
  const double p = price * 100.0;
  constexpr double kSlack = 1e-6;
  if (p > static_cast<double>(Cents(up)) + kSlack || p < static_cast<double>(Cents(down)) - kSlack) return FALSE;
  // The price rounded to the quote's units must lie on a tick.
  const long long n = static_cast<long long>(p + 0.5);
  const double rounded = static_cast<double>(n) / 100.0;
  const double tick = m_dealKind == 0 ? StockLadderTick(m_quote.ladder, rounded) : FutOptTickSize(m_dealKind == 2, rounded);
  const long long tickCents = std::llround(tick * 100.0);
  return tickCents > 0 && n % tickCents == 0 ? TRUE : FALSE;
}

BOOL CQTLadderWnd::PriceOrder(int side, double price) {
  m_declined = false;
  if (!m_host || m_busy || m_symbol.IsEmpty()) return FALSE;
  // A price the ladder would not show is asked about; No sends nothing.
  if (!CheckPrice(price) && Ask(kIdsPriceOffGrid, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
    m_declined = true;
    return FALSE;
  }
  m_busy = true;
  GoxMainLog()(GOXLOG_INFO).Write("CQTLadderWnd::PriceOrder()--Order %c at %s", side, FormatOrderPrice(price).GetString());
  const BOOL placed = m_host->PlaceOrder(side, 0, price);
  m_declined = !placed && m_host->LastOrderDeclined();
  m_busy = false;
  return placed;
}

void CQTLadderWnd::FooterCommand(UINT id) {
  if (!m_host || m_busy) return;
  const int buy = 'B', sell = 'S';
  switch (id) {
    case kIdCentre:
      ToggleFiveCenter();
      break;
    case kIdCancelBuys:
    case kIdCancelSells:
      m_busy = true;
      GoxMainLog()(GOXLOG_INFO).Write("CQTLadderWnd::FooterCommand()--Cancel every %c", id == kIdCancelBuys ? buy : sell);
      m_host->CancelSideOrders(id == kIdCancelBuys ? buy : sell);
      m_busy = false;
      break;
    case kIdMarketBuy:
    case kIdMarketSell: {
      if (m_symbol.IsEmpty()) break;
      const bool isBuy = id == kIdMarketBuy;
      const int type = m_dealKind != 0 || !StockMarketSim() ? 4 : (isBuy ? 1 : 2);
      m_busy = true;
      GoxMainLog()(GOXLOG_INFO).Write("CQTLadderWnd::FooterCommand()--Order %c at the market", isBuy ? buy : sell);
      m_host->PlaceOrder(isBuy ? buy : sell, type, 0.0);
      m_busy = false;
      break;
    }
    case kIdBuyTyped:
    case kIdSellTyped: {
      CString text;
      if (PriceBox().GetSafeHwnd()) PriceBox().GetWindowText(text);
      double price = 0;
      if (!ParsePriceText(text, &price)) {
        Ask(kIdsBadTypedPrice, MB_OK | MB_ICONEXCLAMATION);
      } else if (!PriceOrder(id == kIdBuyTyped ? buy : sell, price) && m_declined && PriceBox().GetSafeHwnd()) {
        // A price the user said No to is not left standing for the next press; a price the
        // service refused stays, for its reason is on the status line.
        PriceBox().SetWindowText("");
      }
      break;
    }
    case kIdBuyBid:
    case kIdBuyAsk:
    case kIdSellBid:
    case kIdSellAsk: {
      if (m_symbol.IsEmpty()) break;
      const bool atBid = id == kIdBuyBid || id == kIdSellBid;
      const double price = atBid ? m_quote.bid[0] : m_quote.ask[0];
      if (!(price > 0)) Ask(atBid ? kIdsNoBid : kIdsNoAsk, MB_OK | MB_ICONINFORMATION);
      else PriceOrder(id == kIdBuyBid || id == kIdBuyAsk ? buy : sell, price);
      break;
    }
    default:
      return;
  }
  if (GetSafeHwnd()) {
    SetFocus();
    Invalidate(FALSE);
  }
}

long long CQTLadderWnd::Cents(double price) { return std::llround(price * 100.0); }

namespace {

// The tick of the step a price in cents lies in.
long long TickCentsAt(int dealKind, long long cents, const StockLadder& ladder) {
  const double price = static_cast<double>(cents) / 100.0;
  const double tick = dealKind == 0 ? StockLadderTick(ladder, price) : FutOptTickSize(dealKind == 2, price);
  return std::max<long long>(1, std::llround(tick * 100.0));
}

}  // namespace

// In whole cents, so that a row stays on the grid across the steps' edges however many ticks
// lie between it and the last price.
long long CQTLadderWnd::TickUp(int dealKind, long long cents, const StockLadder& ladder) {
  if (cents < 0) return 0;
  const long long tick = TickCentsAt(dealKind, cents, ladder);
  return (cents / tick + 1) * tick;
}

long long CQTLadderWnd::TickDown(int dealKind, long long cents, const StockLadder& ladder) {
  if (cents < 2) return 0;
  const long long tick = TickCentsAt(dealKind, cents - 1, ladder);
  return (cents - 1) / tick * tick;
}

bool CQTLadderWnd::BuildPriceList() {
  const double up = m_quote.up, down = m_quote.down;
  // Without both limits (or with limits that make no range) the rows are a window of ticks
  // around the last price; so is the first list a ladder makes.
  if (!(up > 0) || !(down > 0) || !(down < up) || !m_listBuilt) {
    m_listBuilt = true;
    return BuildTickWindow(kHalfWindow);
  }
  const double last = m_quote.last > 0 ? m_quote.last : m_quote.reference;
  const bool market = !StockMarketSim();
  const size_t n = m_prices.size();
  const size_t first = market ? 1 : 0, lowest = n >= 3 ? (market ? n - 3 : n - 2) : 0;
  // A list from limit to limit stays as it is while the last price sits on its row (and the
  // stock's ticks are those it was stepped by).
  if (n > first + 1 && m_prices[first] == Cents(up) && m_prices[lowest] == Cents(down) && m_listLadder == m_quote.ladder &&
      m_lastRow >= 0 &&
      static_cast<size_t>(m_lastRow) < n && m_prices[static_cast<size_t>(m_lastRow)] == Cents(last))
    return false;
  std::vector<long long> prices;
  if (market) prices.push_back(kMarketCents);
  // Every price from limit up down to limit down: both limits are rows of their own.
  for (long long p = Cents(up);;) {
    prices.push_back(p);
    if (p <= Cents(down)) break;
    const long long next = TickDown(m_dealKind, p, m_quote.ladder);
    if (next <= 0 || next >= p) break;
    p = next;
  }
  if (market) prices.push_back(kMarketCents);
  prices.push_back(0);
  m_prices.swap(prices);
  m_listLadder = m_quote.ladder;
  m_lastRow = 0;
  while (static_cast<size_t>(m_lastRow) + 1 < m_prices.size() && m_prices[static_cast<size_t>(m_lastRow)] > Cents(last))
    ++m_lastRow;
  return m_prices.size() != n;
}

bool CQTLadderWnd::BuildTickWindow(int half) {
  const double last = m_quote.last > 0 ? m_quote.last : m_quote.reference;
  const size_t count = static_cast<size_t>(2 * half + 1);
  if (!(last > 0)) {
    // No price at all: empty rows, nothing to click.
    m_prices.assign(count, 0);
    m_lastRow = 0;
    return true;
  }
  // The window follows the last price only while centring (or when it has no prices yet);
  // otherwise its rows stay, and the last price's mark moves to its row when it has one.
  if (!m_prices.empty() && !m_fiveCenter && m_prices.front() != 0) {
    const int row = FindPriceRow(last);
    if (row >= 0) m_lastRow = row;
    return false;
  }
  const bool market = !StockMarketSim();
  m_prices.assign(count, 0);
  const size_t mid = static_cast<size_t>(half);
  m_prices[mid] = Cents(last);
  for (size_t i = mid; i-- > 0;) m_prices[i] = TickUp(m_dealKind, m_prices[i + 1], m_quote.ladder);
  for (size_t i = mid + 1; i + 1 < count; ++i) m_prices[i] = TickDown(m_dealKind, m_prices[i - 1], m_quote.ladder);
  if (market) {
    m_prices.front() = kMarketCents;
    m_prices[count - 2] = kMarketCents;
  }
  m_lastRow = half;
  return true;
}

BOOL CQTLadderWnd::IsMarketRow(int row) const {
  return row >= 0 && row < GetRowCount() && m_prices[static_cast<size_t>(row)] == kMarketCents;
}

bool CQTLadderWnd::SideOnRow(int side, int row) const {
  if (!IsMarketRow(row)) return true;
  return side == 'B' ? row == 0 : row == GetRowCount() - 2;
}

const CQTOrderSum* CQTLadderWnd::GetSum(int side, double price) const {
  const auto& map = side == 'B' ? m_buys : m_sells;
  auto it = map.find(Cents(price));
  return it == map.end() || it->second.matched >= it->second.quantity ? nullptr : &it->second;
}

double CQTLadderWnd::GetRowPrice(int row) const {
  if (row < 0 || row >= GetRowCount()) return -1;
  if (m_prices[row] == kMarketCents) return kMarketPrice;
  return static_cast<double>(m_prices[row]) / 100.0;
}

int CQTLadderWnd::FindPriceRow(double price) const {
  const long long c = Cents(price);
  if (c <= 0) return -1;
  for (int i = 0; i < GetRowCount(); ++i)
    if (m_prices[i] == c) return i;
  return -1;
}

int CQTLadderWnd::DigitOfKey(UINT key) {
  if (key >= '0' && key <= '9') return static_cast<int>(key - '0');
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<int>(key - VK_NUMPAD0);
  return -1;
}

void CQTLadderWnd::TypeDigit(int digit) {
  // Digits one after the other make one quantity ("1", "5": 15); past what the bar takes the
  // next number starts with the digit just typed.
  constexpr int kMaxTyped = 99999;
  const int joined = m_typed > 0 && m_typed <= (kMaxTyped - digit) / 10 ? m_typed * 10 + digit : digit;
  if (m_host && m_host->ForwardToQuickBar(joined)) m_typed = joined;
  else if (joined != digit && m_host && m_host->ForwardToQuickBar(digit)) m_typed = digit;
  else m_typed = 0;
}

