#include "miratholm/trade/quick/CQTLadderWnd.h"

#include <algorithm>
#include <cmath>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "platform/mfc/CDC.h"

namespace {

constexpr int kHeaderHeight = 22;
constexpr int kNoticeHeight = 20;
constexpr UINT kIdsNoConfirmNotice = 63127;
constexpr int kBaseWidths[CQTLadderWnd::kColumns] = {38, 52, 52, 61, 52, 52, 38};
constexpr UINT kCaptions[CQTLadderWnd::kColumns] = {60500, 60501, 60507, 60503, 60508, 60505, 60506};

// Cell colours: own buys and bids reddish, asks and own sells greenish, the price column grey.
constexpr COLORREF kBack[CQTLadderWnd::kColumns] = {RGB(236, 236, 236), RGB(255, 226, 226), RGB(255, 240, 240),
                                                   RGB(248, 248, 232), RGB(236, 250, 236), RGB(222, 246, 222),
                                                   RGB(236, 236, 236)};
constexpr COLORREF kLastUp = RGB(255, 200, 120), kLastDown = RGB(150, 220, 150), kTotalsBack = RGB(210, 220, 240);

CString Caption(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

BEGIN_MESSAGE_MAP(CQTLadderWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_RBUTTONDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CQTLadderWnd::~CQTLadderWnd() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CQTLadderWnd::CreateLadder(CWnd* parent, const CRect& rc, UINT id) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
  return CreateEx(WS_EX_CLIENTEDGE, cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, parent, id);
}

long long CQTLadderWnd::Cents(double price) { return std::llround(price * 100.0); }

double CQTLadderWnd::TickUp(int dealKind, double price) {
  if (dealKind == 0) return price + StockTickSize(price);
  return price + FutOptTickSize(dealKind == 2, price);
}

double CQTLadderWnd::TickDown(int dealKind, double price) {
  // The tick below a price is the tick of the step under it (10.00 steps down by 0.01).
  if (dealKind == 0) return price - StockTickSize(price - 0.001);
  return price - FutOptTickSize(dealKind == 2, price - 0.001);
}

BOOL CQTLadderWnd::SetSymbol(const CString& symbol, int dealKind, int volUnit) {
  if (symbol.IsEmpty()) return FALSE;
  m_symbol = symbol;
  m_dealKind = dealKind;
  m_volUnit = volUnit > 0 ? volUnit : 1;
  m_buys.clear();
  m_sells.clear();
  m_prices.clear();
  m_quote = LadderQuote{};
  m_lastRow = m_top = 0;
  m_downRow = m_downCol = m_downTop = -1;
  BuildPriceList();
  CentreOnLastPrice();
  if (GetSafeHwnd()) Invalidate(FALSE);
  return TRUE;
}

void CQTLadderWnd::BuildPriceList() {
  const double last = m_quote.last > 0 ? m_quote.last : m_quote.reference;
  m_prices.clear();
  if (!(last > 0)) {
    // No price at all: empty rows, nothing to click.
    m_prices.assign(2 * kHalfWindow + 1, 0);
    m_lastRow = 0;
    return;
  }
  const double up = m_quote.up > 0 && m_quote.down > 0 && m_quote.down < m_quote.up ? m_quote.up : 0;
  const double down = up > 0 ? m_quote.down : 0;
  std::vector<long long> above;
  double p = last;
  for (int i = 0; i < kHalfWindow; ++i) {
    p = TickUp(m_dealKind, p);
    if (up > 0 && Cents(p) > Cents(up)) break;
    above.push_back(Cents(p));
  }
  m_prices.assign(above.rbegin(), above.rend());
  m_lastRow = static_cast<int>(m_prices.size());
  m_prices.push_back(Cents(last));
  p = last;
  for (int i = 0; i < kHalfWindow; ++i) {
    p = TickDown(m_dealKind, p);
    if (p <= 0 || (down > 0 && Cents(p) < Cents(down))) break;
    m_prices.push_back(Cents(p));
  }
  m_prices.push_back(0);
}

void CQTLadderWnd::SetQuote(const LadderQuote& quote) {
  const LadderQuote before = m_quote;
  m_quote = quote;
  const double last = quote.last > 0 ? quote.last : quote.reference;
  const int row = last > 0 ? FindPriceRow(last) : -1;
  // The rows stay while the last price is inside them and the limits are the same, so a click
  // being made is not moved under the pointer.
  const bool rebuild = m_prices.empty() || row < 0 || Cents(before.up) != Cents(quote.up) ||
                       Cents(before.down) != Cents(quote.down) || (m_prices.front() == 0 && last > 0);
  if (rebuild) {
    BuildPriceList();
    CentreOnLastPrice();
  } else if (row != m_lastRow) {
    m_lastRow = row;
    // A press made before the rows moved sends nothing (the release sees another top row).
    if (m_fiveCenter) CentreOnLastPrice();
  }
  if (GetSafeHwnd()) Invalidate(FALSE);
}

BOOL CQTLadderWnd::SetOrders(const std::vector<COrder>& orders) {
  m_buys.clear();
  m_sells.clear();
  for (const COrder& o : orders) {
    // Working: something still open (the day's query gives the open rest of every order).
    if (o.ProdID != m_symbol || o.Vol <= 0 || o.RemainVol <= 0) continue;
    if (o.BS != 'B' && o.BS != 'S') continue;
    CQTOrderSum& sum = (o.BS == 'B' ? m_buys : m_sells)[Cents(o.Price)];
    sum.quantity += o.RemainVol + o.MatchVol;
    sum.matched += o.MatchVol;
  }
  if (GetSafeHwnd()) Invalidate(FALSE);
  return TRUE;
}

const CQTOrderSum* CQTLadderWnd::GetSum(int side, double price) const {
  const auto& map = side == 'B' ? m_buys : m_sells;
  auto it = map.find(Cents(price));
  return it == map.end() || it->second.matched >= it->second.quantity ? nullptr : &it->second;
}

double CQTLadderWnd::GetRowPrice(int row) const {
  if (row < 0 || row >= GetRowCount()) return -1;
  return static_cast<double>(m_prices[row]) / 100.0;
}

int CQTLadderWnd::FindPriceRow(double price) const {
  const long long c = Cents(price);
  if (c <= 0) return -1;
  for (int i = 0; i < GetRowCount(); ++i)
    if (m_prices[i] == c) return i;
  return -1;
}

int CQTLadderWnd::GetVisibleRows() const {
  CRect rc;
  if (GetSafeHwnd()) GetClientRect(&rc);
  // The header on top and the totals row at the bottom take a row each.
  return std::max(1, (rc.Height() - HeaderHeight()) / kRowHeight - 1);
}

void CQTLadderWnd::CentreOnLastPrice() {
  const int page = GetVisibleRows();
  m_top = std::clamp(m_lastRow - page / 2, 0, std::max(0, GetRowCount() - page));
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQTLadderWnd::ScrollRows(int delta) {
  const int top = std::clamp(m_top + delta, 0, std::max(0, GetRowCount() - GetVisibleRows()));
  if (top == m_top) return;
  m_top = top;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

CString CQTLadderWnd::GetCellText(int row, int col) const {
  CString text;
  auto lots = [this](int v) { return m_dealKind == 0 ? v / m_volUnit : v; };
  if (row == -1) {
    // The totals row: what is still working on each side and the five levels' volumes.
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
    if (col == kColBuys && q[0] > 0 && m[0] < q[0]) text.Format("%d(%d)", lots(q[0]), lots(m[0]));
    if (col == kColSells && q[1] > 0 && m[1] < q[1]) text.Format("%d(%d)", lots(q[1]), lots(m[1]));
    if (col == kColBid && bids > 0) text.Format("%ld", bids);
    if (col == kColAsk && asks > 0) text.Format("%ld", asks);
    return text;
  }
  if (row < 0 || row >= GetRowCount() || m_prices[row] == 0) return text;
  const double price = GetRowPrice(row);
  switch (col) {
    case kColCancelBuy:
    case kColCancelSell:
      if (GetSum(col == kColCancelBuy ? 'B' : 'S', price)) text = "X";
      break;
    case kColBuys:
    case kColSells:
      if (const CQTOrderSum* s = GetSum(col == kColBuys ? 'B' : 'S', price))
        text.Format("%d(%d)", lots(s->quantity), lots(s->matched));
      break;
    case kColBid:
    case kColAsk:
      for (int i = 0; i < 5; ++i) {
        const double p = col == kColBid ? m_quote.bid[i] : m_quote.ask[i];
        const long v = col == kColBid ? m_quote.bidVol[i] : m_quote.askVol[i];
        if (p > 0 && Cents(p) == m_prices[row] && v > 0) text.Format("%ld", v);
      }
      break;
    case kColPrice:
      text = FormatOrderPrice(price);
      break;
    default:
      break;
  }
  return text;
}

CRect CQTLadderWnd::GetCellRect(int row, int col) const {
  if (col < 0 || col >= kColumns || !GetSafeHwnd()) return CRect();
  CRect rc;
  GetClientRect(&rc);
  int total = 0;
  for (int w : kBaseWidths) total += w;
  int x = 0;
  for (int c = 0; c < col; ++c) x += kBaseWidths[c] * rc.Width() / total;
  const int right = col == kColumns - 1 ? rc.Width() : x + kBaseWidths[col] * rc.Width() / total;
  const int visible = GetVisibleRows();
  int y;
  if (row == -1) {
    y = HeaderHeight() + visible * kRowHeight;
  } else {
    if (row < m_top || row >= m_top + visible || row >= GetRowCount()) return CRect();
    y = HeaderHeight() + (row - m_top) * kRowHeight;
  }
  return CRect(x, y, right, y + kRowHeight);
}

BOOL CQTLadderWnd::HitTest(CPoint pt, int* row, int* col) const {
  CRect rc;
  GetClientRect(&rc);
  if (!rc.PtInRect(pt) || pt.y < HeaderHeight()) return FALSE;
  const int r = m_top + (pt.y - HeaderHeight()) / kRowHeight;
  if ((pt.y - HeaderHeight()) / kRowHeight >= GetVisibleRows() || r >= GetRowCount()) return FALSE;  // the totals row
  for (int c = 0; c < kColumns; ++c)
    if (GetCellRect(r, c).PtInRect(pt)) {
      *row = r;
      *col = c;
      return TRUE;
    }
  return FALSE;
}

void CQTLadderWnd::CellAction(int row, int col, bool cancelOnly) {
  if (!m_host || m_busy || row < 0 || row >= GetRowCount() || m_prices[row] == 0) return;
  const double price = GetRowPrice(row);
  const bool buySide = col <= kColBid;
  if (col == kColPrice) return;
  const int side = buySide ? 'B' : 'S';
  // The confirmation of the host runs its own message loop: nothing clicked meanwhile acts.
  m_busy = true;
  if (col == kColCancelBuy || col == kColCancelSell || cancelOnly) {
    if (GetSum(side, price)) {
      GoxMainLog()(GOXLOG_INFO).Write("CQTLadderWnd::CellAction()--Cancel %c at %s", side, FormatOrderPrice(price).GetString());
      m_host->CancelPriceOrders(price, side);
    }
  } else {
    GoxMainLog()(GOXLOG_INFO).Write("CQTLadderWnd::CellAction()--Order %c at %s", side, FormatOrderPrice(price).GetString());
    m_host->PlaceOrder(side, 0, price);
  }
  m_busy = false;
}

void CQTLadderWnd::OnLButtonDown(UINT, CPoint pt) {
  SetFocus();
  int row = -1, col = -1;
  if (!HitTest(pt, &row, &col)) {
    m_downRow = -1;
    return;
  }
  // With double click on, the first press of a double click starts it.
  m_downRow = row;
  m_downCol = col;
  m_downTop = m_top;
}

void CQTLadderWnd::OnLButtonUp(UINT, CPoint pt) {
  int row = -1, col = -1;
  const bool same = HitTest(pt, &row, &col) && row == m_downRow && col == m_downCol && m_top == m_downTop;
  const bool cancelCell = col == kColCancelBuy || col == kColCancelSell;
  if (!same) {
    m_downRow = -1;
    return;
  }
  // Cancel buttons act on a single click in either mode; orders only without double click.
  if (cancelCell || !m_dblClk) {
    m_downRow = -1;
    CellAction(row, col, false);
  }
}

void CQTLadderWnd::OnLButtonDblClk(UINT, CPoint pt) {
  int row = -1, col = -1;
  const bool same = HitTest(pt, &row, &col) && row == m_downRow && col == m_downCol && m_top == m_downTop;
  m_downRow = -1;
  // Without double click the first click has acted already: the second sends nothing.
  if (!m_dblClk || !same || col == kColCancelBuy || col == kColCancelSell) return;
  CellAction(row, col, false);
}

void CQTLadderWnd::OnRButtonDown(UINT, CPoint pt) {
  int row = -1, col = -1;
  m_downRow = -1;
  if (m_rbtnDel && HitTest(pt, &row, &col) && col != kColPrice) CellAction(row, col, true);
}

BOOL CQTLadderWnd::OnMouseWheel(UINT, short delta, CPoint) {
  m_downRow = -1;
  ScrollRows(delta > 0 ? -3 : 3);
  return TRUE;
}

void CQTLadderWnd::OnKeyDown(UINT key, UINT, UINT) {
  m_downRow = -1;
  if (key == VK_UP) ScrollRows(-1);
  else if (key == VK_DOWN) ScrollRows(1);
  else if (key == VK_PRIOR) ScrollRows(-GetVisibleRows());
  else if (key == VK_NEXT) ScrollRows(GetVisibleRows());
  else if (key == VK_HOME) CentreOnLastPrice();
}

void CQTLadderWnd::OnSize(UINT, int cx, int cy) {
  if (cx > 0 && cy > 0) CentreOnLastPrice();
}

void CQTLadderWnd::DrawCell(CDC* dc, const CRect& rc, const CString& text, COLORREF back, COLORREF fore, UINT align,
                            bool bold) {
  dc->FillSolidRect(&rc, back);
  CRect frame = rc;
  dc->FillSolidRect(frame.right - 1, frame.top, 1, frame.Height(), RGB(200, 200, 200));
  dc->FillSolidRect(frame.left, frame.bottom - 1, frame.Width(), 1, RGB(200, 200, 200));
  if (text.IsEmpty()) return;
  dc->SetTextColor(fore);
  CRect t = rc;
  t.DeflateRect(3, 0);
  dc->DrawText(text, &t, align | DT_VCENTER | DT_SINGLELINE);
  if (bold) {
    t.OffsetRect(1, 0);
    dc->DrawText(text, &t, align | DT_VCENTER | DT_SINGLELINE);
  }
}

int CQTLadderWnd::HeaderHeight() const { return kHeaderHeight + (m_noConfirm ? kNoticeHeight : 0); }

void CQTLadderWnd::SetColors(const std::array<QTColorPair, kQTColorItems>& colors) {
  m_colors = colors;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQTLadderWnd::SetFontSize(int step) {
  step = std::clamp(step, 0, 3);
  if (step == m_fontStep && m_font.m_hObject) return;
  m_fontStep = step;
  m_font.DeleteObject();
  static constexpr int kHeights[4] = {-11, -12, -14, -16};
  m_font.CreateFont(kHeights[step], 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CQTLadderWnd::SetNoConfirmNotice(BOOL on) {
  if ((on != FALSE) == (m_noConfirm != FALSE)) return;
  m_noConfirm = on;
  if (GetSafeHwnd()) {
    CentreOnLastPrice();
    Invalidate(FALSE);
  }
}

QTColorPair CQTLadderWnd::CellColors(int row, int col) const {
  // The items by kind of cell; the cancel columns keep the ladder's own grey.
  static constexpr int kItemOfColumn[kColumns] = {-1, 0, 1, 2, 3, 4, -1};
  static constexpr int kTotalsItemOfColumn[kColumns] = {-1, 9, 10, 11, 13, 12, -1};
  const int item = row < 0 ? kTotalsItemOfColumn[col] : kItemOfColumn[col];
  QTColorPair c = item >= 0 ? m_colors[static_cast<size_t>(item)] : QTColorPair{kBack[col], RGB(0, 0, 0)};
  if (item < 0 && row < 0) c.back = kTotalsBack;
  if (row < 0 || col != kColPrice || row >= GetRowCount()) return c;
  const double lastPrice = m_quote.last > 0 ? m_quote.last : 0;
  if (lastPrice > 0 && row == m_lastRow) {
    const bool down = m_quote.bid[0] > 0 && Cents(lastPrice) <= Cents(m_quote.bid[0]);
    c = m_colors[down ? 6 : 5];
  }
  const long long p = m_prices[static_cast<size_t>(row)];
  if (p != 0 && m_quote.up > 0 && p == Cents(m_quote.up)) c.back = RGB(255, 0, 0);
  if (p != 0 && m_quote.down > 0 && p == Cents(m_quote.down)) c.back = RGB(0, 255, 0);
  return c;
}

void CQTLadderWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(255, 255, 255));
  if (!m_font.m_hObject) SetFontSize(m_fontStep);
  CFont* font = m_font.m_hObject ? &m_font : CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
  CFont* old = dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  if (m_noConfirm) {
    // A standing notice: the orders of this window go out without their confirmation.
    CRect band(0, 0, client.right, kNoticeHeight);
    DrawCell(&dc, band, Caption(kIdsNoConfirmNotice), RGB(255, 240, 160), RGB(170, 0, 0), DT_CENTER, true);
  }
  const int headTop = m_noConfirm ? kNoticeHeight : 0;
  for (int c = 0; c < kColumns; ++c) {
    CRect h = GetCellRect(m_top, c);
    if (h.IsRectEmpty()) h = GetCellRect(-1, c);
    h.top = headTop;
    h.bottom = headTop + kHeaderHeight;
    DrawCell(&dc, h, Caption(kCaptions[c]), RGB(64, 64, 96), RGB(255, 255, 255), DT_CENTER, false);
  }
  const int visible = GetVisibleRows();
  for (int r = m_top; r < m_top + visible && r < GetRowCount(); ++r)
    for (int c = 0; c < kColumns; ++c) {
      QTColorPair colors = CellColors(r, c);
      if (c == kColCancelBuy) colors.fore = RGB(200, 0, 0);
      if (c == kColCancelSell) colors.fore = RGB(0, 128, 0);
      const UINT align = c == kColPrice || c == kColCancelBuy || c == kColCancelSell ? DT_CENTER : DT_RIGHT;
      DrawCell(&dc, GetCellRect(r, c), GetCellText(r, c), colors.back, colors.fore, align, c == kColBuys || c == kColSells);
    }
  for (int c = 0; c < kColumns; ++c) {
    CRect t = GetCellRect(-1, c);
    t.bottom = client.bottom;
    const QTColorPair colors = CellColors(-1, c);
    DrawCell(&dc, t, GetCellText(-1, c), colors.back, colors.fore, DT_RIGHT, true);
  }
  dc.SelectObject(old);
}
