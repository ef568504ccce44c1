#include "miratholm/trade/quick/CQTLadderWnd.h"

#include <algorithm>
#include <cmath>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "platform/mfc/CDC.h"
#include "platform/user/msgbox.h"

namespace {

constexpr int kHeaderHeight = 22;
constexpr int kNoticeHeight = 20;
constexpr UINT kIdsNoConfirmNotice = 63127;
constexpr int kBaseWidths[CQTLadderWnd::kColumns] = {38, 52, 52, 61, 52, 52, 38};
constexpr UINT kCaptions[CQTLadderWnd::kColumns] = {60500, 60501, 60507, 60503, 60508, 60505, 60506};
constexpr int kFooterRows = 2;
constexpr long long kMarketCents = 99999999900LL;
constexpr int kPinMinRows = 12;
constexpr UINT kIdsMarketRow = 64900;
constexpr UINT_PTR kTimerFlash = 1044;
constexpr ULONGLONG kPressedMs = 500;
// The footer's buttons, left to right, and their captions.
constexpr UINT kFooterIds[5] = {CQTLadderWnd::kIdCancelBuys, CQTLadderWnd::kIdMarketBuy, CQTLadderWnd::kIdCentre,
                                CQTLadderWnd::kIdMarketSell, CQTLadderWnd::kIdCancelSells};
constexpr UINT kFooterCaptions[5] = {60510, 60525, 59687, 60526, 60513};
constexpr UINT kOrderIds[6] = {CQTLadderWnd::kIdBuyBid,   CQTLadderWnd::kIdBuyAsk,  CQTLadderWnd::kIdBuyTyped,
                               CQTLadderWnd::kIdSellTyped, CQTLadderWnd::kIdSellAsk, CQTLadderWnd::kIdSellBid};
constexpr UINT kOrderCaptions[6] = {60527, 60528, 60516, 60517, 60530, 60529};
constexpr UINT kIdsBadTypedPrice = 60518, kIdsPriceOffGrid = 60519, kIdsNoBid = 60533, kIdsNoAsk = 60534,
               kIdsMarketBuySim = 60531, kIdsMarketSellSim = 60532;

// The simulated trade service takes a stock's market orders as price types of their own.
bool StockMarketSim() {
  CDealMgr* deal = DealMgr();
  return deal != nullptr && deal->IsTradeSimType(0);
}

// Cell colours: own buys and bids reddish, asks and own sells greenish, the price column grey.
constexpr COLORREF kBack[CQTLadderWnd::kColumns] = {RGB(236, 236, 236), RGB(255, 226, 226), RGB(255, 240, 240),
                                                   RGB(248, 248, 232), RGB(236, 250, 236), RGB(222, 246, 222),
                                                   RGB(236, 236, 236)};
constexpr COLORREF kTotalsBack = RGB(210, 220, 240);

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
  ON_WM_RBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_KILLFOCUS()
  ON_WM_CREATE()
  ON_WM_TIMER()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CQTLadderWnd::~CQTLadderWnd() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CQTLadderWnd::CreateLadder(CWnd* parent, const CRect& rc, UINT id) {
  LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
  return CreateEx(WS_EX_CLIENTEDGE, cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, parent, id);
}

int CQTLadderWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  for (int i = 0; i < 5; ++i) {
    const DWORD style = WS_CHILD | WS_VISIBLE | (kFooterIds[i] == kIdCentre ? BS_CHECKBOX | BS_PUSHLIKE : BS_PUSHBUTTON);
    if (!m_footer[i].Create(Caption(kFooterCaptions[i]), style, CRect(0, 0, 0, 0), this, kFooterIds[i])) return -1;
  }
  for (int i = 0; i < 6; ++i)
    if (!m_orders[i].Create(Caption(kOrderCaptions[i]), WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this,
                            kOrderIds[i]))
      return -1;
  if (!m_priceBox.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, kIdPriceBox))
    return -1;
  m_priceBox.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
  m_footer[2].SetCheck(m_fiveCenter ? BST_CHECKED : BST_UNCHECKED);
  if (m_font.m_hObject) ApplyChildFont();
  else SetFontSize(m_fontStep);
  return 0;
}

void CQTLadderWnd::ApplyChildFont() {
  if (!m_font.m_hObject) return;
  for (CButton& b : m_footer)
    if (b.GetSafeHwnd()) b.SetFont(&m_font);
  for (CButton& b : m_orders)
    if (b.GetSafeHwnd()) b.SetFont(&m_font);
  if (m_priceBox.GetSafeHwnd()) m_priceBox.SetFont(&m_font);
}

BOOL CQTLadderWnd::IsCellPressed(int row, int col) const {
  for (const Pressed& p : m_pressed)
    if (p.row == row && p.col == col) return TRUE;
  return FALSE;
}

void CQTLadderWnd::FlashCell(int row, int col) {
  if (row < 0 || row >= GetRowCount() || m_prices[static_cast<size_t>(row)] == 0) return;
  // One entry per cell: a second click on it starts its half second again.
  std::erase_if(m_pressed, [row, col](const Pressed& p) { return p.row == row && p.col == col; });
  m_pressed.push_back(Pressed{row, col, ::GetTickCount64()});
  if (GetSafeHwnd()) {
    SetTimer(kTimerFlash, 100, nullptr);
    InvalidateRect(GetCellRect(row, col), FALSE);
  }
}

std::vector<int> CQTLadderWnd::ActionRows(int row, int col) const {
  std::vector<int> rows;
  // Only cells that place or cancel; with spread orders the spread's cells too.
  if (col == kColPrice || row < 0 || row >= GetRowCount() || m_prices[static_cast<size_t>(row)] == 0) return rows;
  const bool place = col != kColCancelBuy && col != kColCancelSell;
  if (IsMarketRow(row) && (place || !SideOnRow(col <= kColBid ? 'B' : 'S', row))) return rows;
  if (place && m_spreadOrder) {
    const int step = col <= kColBid ? m_spreadPt : -m_spreadPt;
    for (int i = 0, r = row; i < m_spreadNum && r >= 0 && r < GetRowCount(); ++i, r += step)
      if (m_prices[static_cast<size_t>(r)] != 0 && !IsMarketRow(r)) rows.push_back(r);
  } else {
    rows.push_back(row);
  }
  return rows;
}

void CQTLadderWnd::FlashAction(int row, int col) {
  for (int r : ActionRows(row, col)) FlashCell(r, col);
}

BOOL CQTLadderWnd::IsCellHot(int row, int col) const {
  if (col != m_hotCol || m_hotRow < 0) return FALSE;
  for (int r : ActionRows(m_hotRow, m_hotCol))
    if (r == row) return TRUE;
  return FALSE;
}

void CQTLadderWnd::OnMouseMove(UINT flags, CPoint pt) {
  // A button released elsewhere (no capture held it) holds nothing any more.
  if (!(flags & (MK_LBUTTON | MK_RBUTTON))) m_buttonDown = false;
  CRect client;
  GetClientRect(&client);
  const bool wasIn = m_pointerIn;
  m_pointerIn = client.PtInRect(pt) != FALSE;
  if (!m_tracking && m_pointerIn) {
    TRACKMOUSEEVENT t = {sizeof t, TME_LEAVE, m_hWnd, 0};
    m_tracking = ::TrackMouseEvent(&t) != FALSE;
  }
  int row = -1, col = -1;
  if (!HitTest(pt, &row, &col)) row = col = -1;
  if (row != m_hotRow || col != m_hotCol) {
    m_hotRow = row;
    m_hotCol = col;
    Invalidate(FALSE);
  }
  // Moved out while a button held the capture: the hold ends with the button.
  if (wasIn && !m_pointerIn) EndHold();
}

void CQTLadderWnd::OnMouseLeave() {
  m_tracking = false;
  m_pointerIn = false;
  if (::GetCapture() != m_hWnd) m_buttonDown = false;
  if (m_hotRow >= 0) {
    m_hotRow = m_hotCol = -1;
    Invalidate(FALSE);
  }
  EndHold();
}

void CQTLadderWnd::BeginPress(CPoint pt, bool capture) {
  CRect client;
  GetClientRect(&client);
  m_pointerIn = client.PtInRect(pt) != FALSE;
  m_buttonDown = true;
  // A press that acts at once (a double click, a right-button cancel) may ask for the order's
  // confirmation: the box must have the mouse, so that press takes no capture.
  if (capture && ::GetCapture() != m_hWnd) SetCapture();
}

void CQTLadderWnd::EndPress(CPoint pt) {
  CRect client;
  GetClientRect(&client);
  m_pointerIn = client.PtInRect(pt) != FALSE;
  m_buttonDown = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CQTLadderWnd::OnCaptureChanged(CWnd*) {
  // Another window took the mouse (a confirmation box): no button is held here any more.
  m_buttonDown = false;
}

void CQTLadderWnd::OnTimer(UINT_PTR id) {
  if (id != kTimerFlash) {
    CWnd::OnTimer(id);
    return;
  }
  const ULONGLONG now = ::GetTickCount64();
  const size_t before = m_pressed.size();
  std::erase_if(m_pressed, [now](const Pressed& p) { return now - p.since > kPressedMs; });
  if (m_pressed.size() != before) Invalidate(FALSE);
  if (m_pressed.empty()) KillTimer(kTimerFlash);
}

int CQTLadderWnd::FooterTop() const {
  CRect rc;
  if (GetSafeHwnd()) GetClientRect(&rc);
  return rc.bottom - kFooterRows * kRowHeight;
}

void CQTLadderWnd::LayoutFooter() {
  if (!m_priceBox.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int top = FooterTop();
  // The first row over the column groups: cancel over the cancel and own-order columns, the
  // market buttons over the volumes, the centre button over the prices.
  CRect cols[kColumns];
  for (int c = 0; c < kColumns; ++c) cols[c] = GetCellRect(-1, c);
  const int left[5] = {cols[0].left, cols[2].left, cols[3].left, cols[4].left, cols[5].left};
  const int right[5] = {cols[1].right, cols[2].right, cols[3].right, cols[4].right, client.right};
  for (int i = 0; i < 5; ++i) m_footer[i].MoveWindow(left[i], top, right[i] - left[i], kRowHeight);
  // The second row in sevenths; the price box takes what the division leaves.
  const int u = client.Width() / 7, r = client.Width() % 7, y = top + kRowHeight;
  int x = 0;
  for (int i = 0; i < 3; ++i, x += u) m_orders[i].MoveWindow(x, y, u, kRowHeight);
  m_priceBox.MoveWindow(x, y, u + r, kRowHeight);
  x += u + r;
  for (int i = 3; i < 6; ++i, x += u) m_orders[i].MoveWindow(x, y, u, kRowHeight);
}

int CQTLadderWnd::Ask(UINT textId, UINT type) {
  const CString text = Caption(textId);
  if (m_ask) return m_ask(text, type);
  return ::MessageBoxA(GetSafeHwnd(), text, AfxGetAppName(), type);
}

void CQTLadderWnd::SetFiveCenter(BOOL on) {
  m_fiveCenter = on;
  if (m_footer[2].GetSafeHwnd()) m_footer[2].SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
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
}

BOOL CQTLadderWnd::ParsePriceText(const CString& text, double* out) {
  CString t = text;
  t.Trim();
  if (t.IsEmpty()) return FALSE;
  int points = 0;
  for (int i = 0; i < t.GetLength(); ++i) {
    const char c = t[i];
    if (c == '.') ++points;
    else if (c < '0' || c > '9') return FALSE;
  }
  if (points > 1) return FALSE;
  *out = std::strtod(t.GetString(), nullptr);
  return TRUE;
}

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
  if (!m_host || m_busy || m_symbol.IsEmpty()) return FALSE;
  // A price the ladder would not show is asked about; No sends nothing.
  if (!CheckPrice(price) && Ask(kIdsPriceOffGrid, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return FALSE;
  m_busy = true;
  GoxMainLog()(GOXLOG_INFO).Write("CQTLadderWnd::PriceOrder()--Order %c at %s", side, FormatOrderPrice(price).GetString());
  m_host->PlaceOrder(side, 0, price);
  m_busy = false;
  return TRUE;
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
      if (m_priceBox.GetSafeHwnd()) m_priceBox.GetWindowText(text);
      double price = 0;
      if (!ParsePriceText(text, &price)) Ask(kIdsBadTypedPrice, MB_OK | MB_ICONEXCLAMATION);
      else PriceOrder(id == kIdBuyTyped ? buy : sell, price);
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

BOOL CQTLadderWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= kIdCancelBuys && id <= kIdSellAsk && id != kIdPriceBox) {
    FooterCommand(id);
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

BOOL CQTLadderWnd::PreTranslateMessage(MSG* msg) {
  // The window's keys reach it from the footer too; Home and Insert edit the price box.
  if (msg->message == WM_KEYDOWN && m_host &&
      (msg->wParam == VK_ESCAPE || ((msg->wParam == VK_HOME || msg->wParam == VK_INSERT) && msg->hwnd != m_priceBox.GetSafeHwnd())) &&
      msg->hwnd != GetSafeHwnd() && ::IsChild(GetSafeHwnd(), msg->hwnd)) {
    m_host->HandleKey(static_cast<int>(msg->wParam));
    return TRUE;
  }
  return CWnd::PreTranslateMessage(msg);
}

long long CQTLadderWnd::Cents(double price) { return std::llround(price * 100.0); }

double CQTLadderWnd::TickUp(int dealKind, double price, const StockLadder& ladder) {
  if (dealKind == 0) return price + StockLadderTick(ladder, price);
  return price + FutOptTickSize(dealKind == 2, price);
}

double CQTLadderWnd::TickDown(int dealKind, double price, const StockLadder& ladder) {
  // The tick below a price is the tick of the step under it (10.00 steps down by 0.01).
  if (dealKind == 0) return price - StockLadderTick(ladder, price - 0.001);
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
  m_pressed.clear();
  m_hotRow = m_hotCol = -1;
  m_quote = LadderQuote{};
  m_lastRow = m_top = 0;
  m_downRow = m_downCol = m_downTop = -1;
  m_refreshDue = false;
  BuildPriceList();
  CentreOnLastPrice();
  if (m_footer[1].GetSafeHwnd()) {
    const bool sim = dealKind == 0 && StockMarketSim();
    m_footer[1].SetWindowText(Caption(sim ? kIdsMarketBuySim : kFooterCaptions[1]));
    m_footer[3].SetWindowText(Caption(sim ? kIdsMarketSellSim : kFooterCaptions[3]));
  }
  if (GetSafeHwnd()) Invalidate(FALSE);
  return TRUE;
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
  for (double p = up;;) {
    prices.push_back(Cents(p));
    if (Cents(p) <= Cents(down)) break;
    const double next = TickDown(m_dealKind, p, m_quote.ladder);
    if (!(next > 0) || Cents(next) >= Cents(p)) break;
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
  double p = last;
  for (size_t i = mid; i-- > 0;) {
    p = TickUp(m_dealKind, p, m_quote.ladder);
    m_prices[i] = Cents(p);
  }
  p = last;
  for (size_t i = mid + 1; i + 1 < count; ++i) {
    p = p >= 0.02 ? TickDown(m_dealKind, p, m_quote.ladder) : 0;
    m_prices[i] = p > 0 ? Cents(p) : 0;
    if (!(p > 0)) p = 0;
  }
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

void CQTLadderWnd::SetQuote(const LadderQuote& quote) {
  m_quote = quote;
  if (IsHeld()) {
    // The hand is on the rows: every row keeps its price and its place, so what is clicked is
    // what was aimed at. Only the last price's mark moves, to its row when it has one.
    const double last = quote.last > 0 ? quote.last : quote.reference;
    const int row = last > 0 ? FindPriceRow(last) : -1;
    if (row >= 0) m_lastRow = row;
    m_refreshDue = true;
    if (GetSafeHwnd()) Invalidate(FALSE);
    return;
  }
  RefreshRows();
}

void CQTLadderWnd::RefreshRows() {
  m_refreshDue = false;
  const int before = m_lastRow, count = GetRowCount();
  BuildPriceList();
  if (GetRowCount() != count) {
    // Rows of their own: what was pressed or pointed at is gone with them.
    m_top = std::clamp(m_top, 0, std::max(0, GetRowCount() - GetVisibleRows()));
    m_pressed.clear();
    m_hotRow = m_hotCol = -1;
    CentreOnLastPrice();
  } else if (m_lastRow != before && m_fiveCenter) {
    CentreOnLastPrice();
  }
  if (GetSafeHwnd()) Invalidate(FALSE);
}

BOOL CQTLadderWnd::IsHeld() const { return m_pointerIn || m_buttonDown; }

void CQTLadderWnd::EndHold() {
  if (IsHeld()) return;
  // The hand has left: the rows follow the market again, centred when the settings say so.
  if (m_refreshDue) {
    RefreshRows();
    if (m_fiveCenter) CentreOnLastPrice();
  }
}

BOOL CQTLadderWnd::SetOrders(const std::vector<COrder>& orders) {
  m_buys.clear();
  m_sells.clear();
  for (const COrder& o : orders) {
    // Working: something still open (the day's query gives the open rest of every order).
    if (o.ProdID != m_symbol || o.Vol <= 0 || o.RemainVol <= 0) continue;
    if (o.BS != 'B' && o.BS != 'S') continue;
    // An order at the market (no price of its own) counts on its market row.
    const long long key = o.PT == 4 || !(o.Price > 0) ? kMarketCents : Cents(o.Price);
    CQTOrderSum& sum = (o.BS == 'B' ? m_buys : m_sells)[key];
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

int CQTLadderWnd::GetVisibleRows() const {
  CRect rc;
  if (GetSafeHwnd()) GetClientRect(&rc);
  // The header on top and the totals row at the bottom take a row each, the footer two.
  return std::max(1, (rc.Height() - HeaderHeight() - kFooterRows * kRowHeight) / kRowHeight - 1);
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
      if (SideOnRow(col == kColCancelBuy ? 'B' : 'S', row) && GetSum(col == kColCancelBuy ? 'B' : 'S', price)) text = "X";
      break;
    case kColBuys:
    case kColSells:
      if (!SideOnRow(col == kColBuys ? 'B' : 'S', row)) break;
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
      text = IsMarketRow(row) ? Caption(kIdsMarketRow) : FormatOrderPrice(price);
      break;
    default:
      break;
  }
  return text;
}

void CQTLadderWnd::FitColumns(int width, int widths[kColumns]) {
  int base = 0;
  for (int w : kBaseWidths) base += w;
  // Every column gains (or gives) the same share of the difference; the price column takes what
  // the division leaves. A share below the next whole number rounds down, not toward zero.
  const int share = base < width ? (width - base) / kColumns : (width - kColumns - base + 1) / kColumns;
  bool fits = true;
  for (int c = 0; c < kColumns; ++c) {
    widths[c] = kBaseWidths[c] + share;
    fits = fits && widths[c] > 0;
  }
  widths[kColPrice] += width - kColumns * share - base;
  if (fits || width <= 0) return;
  // Too narrow for a share of every column: each keeps its part of the width.
  int x = 0;
  for (int c = 0; c < kColumns; ++c) {
    widths[c] = c == kColumns - 1 ? std::max(width, 0) - x : kBaseWidths[c] * std::max(width, 0) / base;
    x += widths[c];
  }
}

CRect CQTLadderWnd::GetCellRect(int row, int col) const {
  if (col < 0 || col >= kColumns || !GetSafeHwnd()) return CRect();
  CRect rc;
  GetClientRect(&rc);
  int widths[kColumns];
  FitColumns(rc.Width(), widths);
  int x = 0;
  for (int c = 0; c < col; ++c) x += widths[c];
  const int right = col == kColumns - 1 ? rc.Width() : x + widths[col];
  const int visible = GetVisibleRows();
  int y = -1;
  if (row == -1) {
    y = HeaderHeight() + visible * kRowHeight;
  } else {
    for (int pos = 0; pos < visible && y < 0; ++pos)
      if (RowAtPosition(pos) == row) y = HeaderHeight() + pos * kRowHeight;
    if (y < 0) return CRect();
  }
  return CRect(x, y, right, y + kRowHeight);
}

int CQTLadderWnd::RowAtPosition(int pos) const {
  const int visible = GetVisibleRows(), count = GetRowCount();
  const int natural = m_top + pos;
  if (pos < 0 || pos >= visible) return -1;
  // While centring, the ends of the list stay in view: the market rows and the highest and
  // lowest prices (only those with the simulated service, which has no market rows); in a
  // short ladder the prices around the last one come first.
  if (m_fiveCenter && visible >= kPinMinRows && count > visible && m_prices.front() != 0) {
    const bool market = IsMarketRow(0);
    if (pos == 0) return 0;
    if (pos == visible - 1) return count - 2;
    if (market && pos == 1) return 1;
    if (market && pos == visible - 2) return count - 3;
  }
  return natural < count ? natural : -1;
}

BOOL CQTLadderWnd::HitTest(CPoint pt, int* row, int* col) const {
  CRect rc;
  GetClientRect(&rc);
  if (!rc.PtInRect(pt) || pt.y < HeaderHeight()) return FALSE;
  const int pos = (pt.y - HeaderHeight()) / kRowHeight;
  const int r = RowAtPosition(pos);  // none beyond the rows: the totals row
  if (r < 0) return FALSE;
  for (int c = 0; c < kColumns; ++c) {
    const CRect column = GetCellRect(-1, c);
    if (pt.x >= column.left && pt.x < column.right) {
      *row = r;
      *col = c;
      return TRUE;
    }
  }
  return FALSE;
}

void CQTLadderWnd::CellAction(int row, int col, bool cancelOnly) {
  if (!m_host || m_busy || row < 0 || row >= GetRowCount() || m_prices[row] == 0) return;
  const double price = GetRowPrice(row);
  const bool buySide = col <= kColBid;
  if (col == kColPrice) return;
  const int side = buySide ? 'B' : 'S';
  const bool cancel = col == kColCancelBuy || col == kColCancelSell || cancelOnly;
  // A market row places nothing, and cancels only the side it shows.
  if (IsMarketRow(row) && (!cancel || !SideOnRow(side, row))) return;
  // The confirmation of the host runs its own message loop: nothing clicked meanwhile acts.
  m_busy = true;
  if (cancel) {
    if (GetSum(side, price)) {
      GoxMainLog()(GOXLOG_INFO).Write("CQTLadderWnd::CellAction()--Cancel %c at %s", side, FormatOrderPrice(price).GetString());
      m_host->CancelPriceOrders(price, side);
    }
  } else if (m_spreadOrder) {
    // Buys spread downwards from the row, sells upwards; empty rows count but add nothing.
    const int step = side == 'B' ? m_spreadPt : -m_spreadPt;
    std::vector<double> prices;
    for (int i = 0, r = row; i < m_spreadNum && r >= 0 && r < GetRowCount(); ++i, r += step)
      if (m_prices[static_cast<size_t>(r)] != 0 && !IsMarketRow(r)) prices.push_back(GetRowPrice(r));
    GoxMainLog()(GOXLOG_INFO).Write("CQTLadderWnd::CellAction()--%d orders %c from %s", static_cast<int>(prices.size()), side,
                                    FormatOrderPrice(price).GetString());
    m_host->PlaceOrders(side, 0, prices);
  } else {
    GoxMainLog()(GOXLOG_INFO).Write("CQTLadderWnd::CellAction()--Order %c at %s", side, FormatOrderPrice(price).GetString());
    m_host->PlaceOrder(side, 0, price);
  }
  m_busy = false;
}

void CQTLadderWnd::OnLButtonDown(UINT, CPoint pt) {
  SetFocus();
  BeginPress(pt, true);
  m_typed = 0;
  int row = -1, col = -1;
  if (!HitTest(pt, &row, &col)) {
    m_downRow = -1;
    return;
  }
  // The row's price goes into the price box, for an order at a price typed from there.
  if (m_priceBox.GetSafeHwnd())
    m_priceBox.SetWindowText(m_prices[static_cast<size_t>(row)] != 0 && !IsMarketRow(row) ? GetCellText(row, kColPrice) : CString());
  // With double click on, the first press of a double click starts it.
  m_downRow = row;
  m_downCol = col;
  m_downTop = m_top;
  m_downCents = m_prices[static_cast<size_t>(row)];
}

bool CQTLadderWnd::IsReleaseOnPressedCell(CPoint pt, int* row, int* col) const {
  // The same cell, with the rows where they were and the row still at the price pressed: the
  // price list is rebuilt when the last price leaves it or the limits change, and a row of the
  // new list may hold another price at the same place.
  return HitTest(pt, row, col) && *row == m_downRow && *col == m_downCol && m_top == m_downTop &&
         m_prices[static_cast<size_t>(*row)] == m_downCents;
}

void CQTLadderWnd::OnLButtonUp(UINT, CPoint pt) {
  int row = -1, col = -1;
  const bool same = IsReleaseOnPressedCell(pt, &row, &col);
  const bool cancelCell = col == kColCancelBuy || col == kColCancelSell;
  EndPress(pt);
  if (same && (cancelCell || !m_dblClk)) {
    // Cancel buttons act on a single click in either mode; orders only without double click.
    m_downRow = -1;
    FlashAction(row, col);
    CellAction(row, col, false);
  } else if (!same) {
    m_downRow = -1;
  }
  EndHold();
}

void CQTLadderWnd::OnLButtonDblClk(UINT, CPoint pt) {
  int row = -1, col = -1;
  const bool same = IsReleaseOnPressedCell(pt, &row, &col);
  BeginPress(pt, false);
  m_downRow = -1;
  // Without double click the first click has acted already: the second sends nothing.
  if (!m_dblClk || !same || col == kColCancelBuy || col == kColCancelSell) return;
  FlashAction(row, col);
  CellAction(row, col, false);
}

void CQTLadderWnd::OnRButtonDown(UINT, CPoint pt) {
  int row = -1, col = -1;
  BeginPress(pt, false);
  m_downRow = -1;
  if (m_rbtnDel && HitTest(pt, &row, &col) && col != kColPrice) {
    FlashCell(row, col);
    CellAction(row, col, true);
  }
}

void CQTLadderWnd::OnRButtonUp(UINT, CPoint pt) {
  EndPress(pt);
  EndHold();
}

BOOL CQTLadderWnd::OnMouseWheel(UINT, short delta, CPoint) {
  m_downRow = -1;
  // Scrolling by hand ends the centring, as the centre button does.
  if (m_fiveCenter) ToggleFiveCenter();
  ScrollRows(delta > 0 ? -3 : 3);
  return TRUE;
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

void CQTLadderWnd::OnKillFocus(CWnd* next) {
  CWnd::OnKillFocus(next);
  m_typed = 0;
}

void CQTLadderWnd::OnKeyDown(UINT key, UINT, UINT) {
  m_downRow = -1;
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

void CQTLadderWnd::OnSize(UINT, int cx, int cy) {
  if (cx > 0 && cy > 0) {
    if (m_fiveCenter) CentreOnLastPrice();
    else m_top = std::clamp(m_top, 0, std::max(0, GetRowCount() - GetVisibleRows()));
    LayoutFooter();
  }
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
  ApplyChildFont();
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
    // A deal struck at the bid shows the price giving way, at the ask rising; without the side
    // of the deal, a last price at or under the best bid is one at the bid.
    const bool down = m_quote.lastSide == '1' ||
                      (m_quote.lastSide != '2' && m_quote.bid[0] > 0 && Cents(lastPrice) <= Cents(m_quote.bid[0]));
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
  for (int pos = 0; pos < visible; ++pos) {
    const int r = RowAtPosition(pos);
    if (r < 0) break;
    for (int c = 0; c < kColumns; ++c) {
      QTColorPair colors = CellColors(r, c);
      if (c == kColCancelBuy) colors.fore = RGB(200, 0, 0);
      if (c == kColCancelSell) colors.fore = RGB(0, 128, 0);
      const UINT align = c == kColPrice || c == kColCancelBuy || c == kColCancelSell ? DT_CENTER : DT_RIGHT;
      const bool pressed = IsCellPressed(r, c) != FALSE;
      // Pressed: the cell's colour darkened, sunk by a shadow on its top and left.
      if (pressed) colors.back = RGB(GetRValue(colors.back) * 3 / 4, GetGValue(colors.back) * 3 / 4, GetBValue(colors.back) * 3 / 4);
      // At its own position: a row pinned at an end may show at its place in the list as well.
      CRect cell = GetCellRect(-1, c);
      cell.top = HeaderHeight() + pos * kRowHeight;
      cell.bottom = cell.top + kRowHeight;
      DrawCell(&dc, cell, GetCellText(r, c), colors.back, colors.fore, align, c == kColBuys || c == kColSells);
      if (pressed) {
        dc.FillSolidRect(cell.left, cell.top, cell.Width(), 2, RGB(96, 96, 96));
        dc.FillSolidRect(cell.left, cell.top, 2, cell.Height(), RGB(96, 96, 96));
      } else if (IsCellHot(r, c)) {
        // Where a click would act: a frame in the hover colour.
        const COLORREF hot = RGB(0, 96, 220);
        dc.FillSolidRect(cell.left, cell.top, cell.Width(), 1, hot);
        dc.FillSolidRect(cell.left, cell.bottom - 2, cell.Width(), 1, hot);
        dc.FillSolidRect(cell.left, cell.top, 1, cell.Height(), hot);
        dc.FillSolidRect(cell.right - 2, cell.top, 1, cell.Height(), hot);
      }
    }
  }
  for (int c = 0; c < kColumns; ++c) {
    CRect t = GetCellRect(-1, c);
    t.bottom = FooterTop();
    const QTColorPair colors = CellColors(-1, c);
    DrawCell(&dc, t, GetCellText(-1, c), colors.back, colors.fore, DT_RIGHT, true);
  }
  dc.SelectObject(old);
}
