// What the trade panes show: a service's order form and the report window (see TradePane.h).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpConnect.h"
#include "clientlibs/YorvProxy2/YorvProxy2.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/frame/TradePane.h"
#include "miratholm/trade/pane/CTradeReportModeData.h"
#include "miratholm/trade/pane/CTradeReportPane.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kMsgReportsQueued = WM_USER + 0x140;
constexpr int kRow = 22, kGap = 4, kLabel = 32;

// "12.5" and the like: a positive number with at most four decimals; FALSE for anything else.
BOOL ParsePositivePrice(const CString& text, double* out) {
  if (text.IsEmpty() || text.GetLength() > 16) return FALSE;
  int dots = 0, decimals = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (++dots > 1) return FALSE;
    } else if (c < '0' || c > '9') {
      return FALSE;
    } else if (dots > 0 && ++decimals > 4) {
      return FALSE;
    }
  }
  const double v = std::atof(text);
  if (v <= 0) return FALSE;
  *out = v;
  return TRUE;
}

CString PriceText(double price) {
  CString s;
  s.Format("%.4f", price);
  // Trailing zeros of the decimals go, and a dot left alone.
  while (s.Find('.') >= 0 && (s.Right(1) == "0" || s.Right(1) == ".")) {
    const BOOL dot = s.Right(1) == ".";
    s = s.Left(s.GetLength() - 1);
    if (dot) break;
  }
  return s;
}

// The symbol as the trade service names it: the quote id without its market suffix.
CString TradeSymbol(const CString& id) {
  const int dot = id.ReverseFind('.');
  return dot > 0 ? id.Left(dot) : id;
}

// Shares per trading unit of a stock: the trade API's unit of the symbol, else of the stock
// market, else 1000.
int LotSize(const CString& symbol) {
  CDealMgr* deal = DealMgr();
  int lot = deal != nullptr ? deal->GetProdLotSize(symbol) : 0;
  if (lot <= 0 && deal != nullptr) lot = deal->GetVolUnit(0, 0);
  return lot > 0 ? lot : 1000;
}

}  // namespace

// ---- The order form -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTradeOrderForm, CWnd)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(CTradeOrderForm::kIdBuy, OnBuy)
  ON_BN_CLICKED(CTradeOrderForm::kIdSell, OnSell)
  ON_BN_CLICKED(CTradeOrderForm::kIdLogin, OnLogin)
END_MESSAGE_MAP()

CTradeOrderForm::~CTradeOrderForm() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CTradeOrderForm::CreateForm(CWnd* pParent, const CString& strServiceId) {
  m_strServiceId = strServiceId;
  m_hFrame = pParent != nullptr ? pParent->GetSafeHwnd() : nullptr;
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  if (!CreateEx(0, cls, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 400, 80), pParent, 0)) return FALSE;
  const DWORD child = WS_CHILD | WS_VISIBLE;
  const CRect r(0, 0, 10, 10);
  const char* labels[4] = {ACP("帳號"), ACP("商品"), ACP("價格"), ACP("數量")};
  BOOL ok = m_service.Create(strServiceId, child | SS_LEFT, r, this, kIdService) &&
            m_account.Create(child | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(0, 0, 10, 160), this, kIdAccount) &&
            m_symbol.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, r, this, kIdSymbol) &&
            m_price.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, r, this, kIdPrice) &&
            m_qty.Create(child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_NUMBER, r, this, kIdQty) &&
            m_buy.Create(ACP("買進"), child | WS_TABSTOP | BS_PUSHBUTTON, r, this, kIdBuy) &&
            m_sell.Create(ACP("賣出"), child | WS_TABSTOP | BS_PUSHBUTTON, r, this, kIdSell) &&
            m_login.Create(ACP("登入"), child | WS_TABSTOP | BS_PUSHBUTTON, r, this, kIdLogin) &&
            m_status.Create("", child | SS_LEFT, r, this, kIdStatus);
  for (int i = 0; ok && i < 4; ++i) ok = m_labels[i].Create(labels[i], child | SS_RIGHT, r, this, 0xFFFF);
  if (!ok) return FALSE;
  m_symbol.SetLimitText(19);
  m_price.SetLimitText(16);
  m_qty.SetLimitText(4);
  m_qty.SetWindowText("1");
  FillAccounts();
  CRect rc;
  GetClientRect(&rc);
  Layout(rc.Width(), rc.Height());
  return TRUE;
}

void CTradeOrderForm::FillAccounts() {
  if (!m_account.GetSafeHwnd()) return;
  CString current;
  if (m_account.GetCurSel() >= 0) m_account.GetLBText(m_account.GetCurSel(), current);
  m_account.ResetContent();
  CDealMgr* deal = DealMgr();
  ITSObject* ts = deal != nullptr && !m_strServiceId.IsEmpty() ? deal->GetTSObject(m_strServiceId) : nullptr;
  if (ts == nullptr) return;
  for (int i = 0; i < ts->GetAccCount(); ++i) {
    YorvP_ACCOUNT_INFO a{};
    if (ts->GetAccount(i, &a)) m_account.AddString(a.TradeID);
    std::memset(&a, 0, sizeof a);  // the record holds the password
  }
  ts->Release();
  const int keep = current.IsEmpty() ? -1 : m_account.FindStringExact(-1, current);
  if (m_account.GetCount() > 0) m_account.SetCurSel(keep >= 0 ? keep : 0);
}

void CTradeOrderForm::SetConnected(BOOL bConnected) {
  if (m_buy.GetSafeHwnd()) m_buy.EnableWindow(bConnected);
  if (m_sell.GetSafeHwnd()) m_sell.EnableWindow(bConnected);
  if (m_login.GetSafeHwnd()) m_login.ShowWindow(bConnected ? SW_HIDE : SW_SHOW);
}

void CTradeOrderForm::OnLogin() {
  // The session logs the service in (its trade login dialog when it needs the password); the
  // frame knows which of the session's services this is.
  if (m_hFrame != nullptr && ::IsWindow(m_hFrame))
    ::SendMessageA(m_hFrame, kMsgTradePaneLogin, 0, reinterpret_cast<LPARAM>(m_strServiceId.GetString()));
}

void CTradeOrderForm::LoadOrder(const COrder& order, int nQty) {
  if (!GetSafeHwnd()) return;
  if (!order.ProdID.IsEmpty()) m_symbol.SetWindowText(TradeSymbol(order.ProdID));
  if (order.Price > 0) m_price.SetWindowText(PriceText(order.Price));
  const int qty = nQty > 0 ? nQty : order.Vol / LotSize(TradeSymbol(order.ProdID));
  if (qty > 0 && qty <= 9999) {
    CString q;
    q.Format("%d", qty);
    m_qty.SetWindowText(q);
  }
  if (!order.AccDeal.IsEmpty()) {
    const int at = m_account.FindStringExact(-1, order.AccDeal);
    if (at >= 0) m_account.SetCurSel(at);
  }
  if (order.BS == 'B' || order.BS == 'S') m_nSide = order.BS;
  // The side the order asks for is the button that takes the focus.
  if (m_nSide == 'B') m_buy.SetFocus();
  else if (m_nSide == 'S') m_sell.SetFocus();
  m_status.SetWindowText("");
}

CString CTradeOrderForm::GetFieldText(UINT nId) const {
  CString s;
  if (nId == kIdAccount) {
    if (m_account.GetSafeHwnd() && m_account.GetCurSel() >= 0) m_account.GetLBText(m_account.GetCurSel(), s);
    return s;
  }
  if (const CWnd* w = GetDlgItem(static_cast<int>(nId))) w->GetWindowText(s);
  s.Trim();
  return s;
}

BOOL CTradeOrderForm::BuildOrder(int nSide, COrder* pOrder, CString* pReason) const {
  const CString account = GetFieldText(kIdAccount);
  const CString symbol = GetFieldText(kIdSymbol);
  const CString qtyText = GetFieldText(kIdQty);
  double price = 0;
  const int qty = std::atoi(qtyText);
  const char* problem = nullptr;
  if (m_strServiceId.IsEmpty() || account.IsEmpty()) problem = ACP("帳號");
  else if (symbol.IsEmpty() || symbol.GetLength() > 19) problem = ACP("商品");
  else if (!ParsePositivePrice(GetFieldText(kIdPrice), &price)) problem = ACP("價格");
  else if (qtyText.SpanIncluding("0123456789") != qtyText || qty <= 0 || qty > 9999) problem = ACP("數量");
  if (problem != nullptr) {
    if (pReason != nullptr) pReason->Format("%s ?", problem);
    return FALSE;
  }
  pOrder->TSID = m_strServiceId;
  pOrder->AccDeal = account;
  pOrder->ProdID = symbol;
  pOrder->BS = nSide;
  pOrder->Price = price;
  // The form counts whole trading units (lots); the order carries shares.
  pOrder->Vol = qty * LotSize(symbol);
  return TRUE;
}

BOOL CTradeOrderForm::SendOrder(int nSide) {
  COrder order;
  CString reason;
  if (!BuildOrder(nSide, &order, &reason)) {
    m_status.SetWindowText(reason);
    return FALSE;
  }
  CDealMgr* deal = DealMgr();
  int out = 0;
  const BOOL sent = deal != nullptr && deal->SendOrder(&order, AUTH_NEW, &out, this);
  // The account stays out of the log.
  GoxMainLog()(sent ? GOXLOG_INFO : GOXLOG_ERROR)
      .Write("CTradeOrderForm::SendOrder() %s %c %s", sent ? "sent" : "not sent", nSide, order.ProdID.GetString());
  m_status.SetWindowText(sent ? order.OrderNo : order.StatusText);
  // The report pane lists what went out.
  if (sent && m_hFrame != nullptr && ::IsWindow(m_hFrame)) {
    auto* copy = new COrder(order);
    if (!::PostMessage(m_hFrame, 0x537, static_cast<WPARAM>(kOrderCodeReport), reinterpret_cast<LPARAM>(copy))) delete copy;
  }
  return sent;
}

BOOL CTradeOrderForm::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void CTradeOrderForm::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout(cx, cy);
}

void CTradeOrderForm::Layout(int cx, int /*cy*/) {
  if (!m_buy.GetSafeHwnd()) return;
  // The fields flow left to right and onto the next row where the pane is narrow; the buttons
  // follow them, then the service and the last result.
  constexpr int kField = 96, kButton = 56;
  int x = kGap, y = kGap;
  auto next = [&](int width) {
    if (x > kGap && x + width > cx - kGap) {
      x = kGap;
      y += kRow + kGap;
    }
    const int at = x;
    x += width + kGap;
    return at;
  };
  CWnd* inputs[4] = {&m_account, &m_symbol, &m_price, &m_qty};
  for (int i = 0; i < 4; ++i) {
    const int at = next(kLabel + kGap + kField);
    m_labels[i].MoveWindow(at, y + 3, kLabel, kRow - 4);
    inputs[i]->MoveWindow(at + kLabel + kGap, y, kField, i == 0 ? 160 : kRow);
  }
  m_buy.MoveWindow(next(kButton), y, kButton, kRow);
  m_sell.MoveWindow(next(kButton), y, kButton, kRow);
  m_login.MoveWindow(next(kButton), y, kButton, kRow);
  y += kRow + kGap;
  m_service.MoveWindow(kGap, y + 2, 80, kRow - 4);
  m_status.MoveWindow(kGap + 80 + kGap, y + 2, std::max(10, cx - 80 - 3 * kGap), kRow - 4);
}

// ---- The report window ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTradePaneReportWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_DESTROY()
  ON_MESSAGE(kMsgTradeReportLayout, OnRelayout)
  ON_MESSAGE(kMsgReportsQueued, OnReportsQueued)
END_MESSAGE_MAP()

CTradePaneReportWnd::~CTradePaneReportWnd() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CTradePaneReportWnd::CreateReport(CWnd* pParent, CTradeReportModeData* pModeData) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  if (!CreateEx(0, cls, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 230, 115), pParent, 0)) return FALSE;
  if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 230, 115), this, 1)) return FALSE;
  m_hFrame = pParent != nullptr ? pParent->GetSafeHwnd() : nullptr;
  m_pPane = std::make_unique<CTradeReportPane>();
  if (!m_pPane->CreatePane(this, 2, pModeData)) return FALSE;
  m_pPane->SetFrame(m_hFrame);
  m_pPane->ShowWindow(SW_SHOW);
  m_target = std::make_shared<HWND>(m_hWnd);
  if (CDealMgr* deal = DealMgr()) {
    // Reports may come on another thread: they wait in the queue for the window's thread.
    std::weak_ptr<HWND> target = m_target;
    m_nListener = deal->AddActReportListener([this, target](const COrder& order) {
      if (auto t = target.lock(); t && *t) QueueReport(order);
    });
  }
  return TRUE;
}

void CTradePaneReportWnd::OnDestroy() {
  if (m_pPane && m_pPane->GetSafeHwnd()) m_pPane->DestroyWindow();
  if (m_nListener != 0)
    if (CDealMgr* deal = DealMgr()) deal->RemoveActReportListener(m_nListener);
  m_nListener = 0;
  if (m_target) *m_target = nullptr;
  m_target.reset();
  CWnd::OnDestroy();
}

namespace {
// The handling flag of the broker's report table that names a fill.
constexpr unsigned kReportFlagFill = 0x04;
}  // namespace

BOOL CTradePaneReportWnd::IsFillReport(const COrder& order) {
  return (order.ReportFlags & kReportFlagFill) != 0 || order.EventKind == 1;
}

CString CTradePaneReportWnd::DescribeOrder(const COrder& order) {
  // The line carries the server's time, as the status bar's clock does.
  std::tm tm{};
  HalpServerClockTm(0, &tm);
  const char* side = order.BS == 'B' ? ACP("買") : order.BS == 'S' ? ACP("賣") : "-";
  CString line;
  // The account stays off the screen line's start: the service and what was traded come first.
  // A fill says so and gives the filled quantity at the fill's price; an order its own.
  if (IsFillReport(order))
    line.Format("%02d:%02d:%02d %s %s %s %s %d @ %s %s", tm.tm_hour, tm.tm_min, tm.tm_sec, order.TSID.GetString(),
                ACP("成交"), side, order.ProdID.GetString(), order.MatchVol > 0 ? order.MatchVol : order.Vol,
                PriceText(order.Price).GetString(), order.OrderNo.GetString());
  else {
    // A report of the order says what became of it (the broker's status text) after its number.
    CString tail = order.OrderNo;
    if (!order.StatusText.IsEmpty() && order.StatusText != order.OrderNo)
      tail += tail.IsEmpty() ? order.StatusText : " " + order.StatusText;
    line.Format("%02d:%02d:%02d %s %s %s %d @ %s %s", tm.tm_hour, tm.tm_min, tm.tm_sec, order.TSID.GetString(), side,
                order.ProdID.GetString(), order.Vol, PriceText(order.Price).GetString(), tail.GetString());
  }
  return line.TrimRight();
}

std::string CTradePaneReportWnd::OrderKey(const COrder& order) {
  // A fill is an event of its order, listed on its own; an order without a number cannot be told
  // from another.
  if (IsFillReport(order) || order.OrderNo.IsEmpty()) return std::string();
  return std::string(order.TSID.GetString()) + '\n' + order.OrderNo.GetString();
}

void CTradePaneReportWnd::AddLine(const CString& strLine, const std::string& strKey) {
  if (!m_list.GetSafeHwnd()) return;
  m_keys.resize(static_cast<size_t>(m_list.GetCount()));
  if (!strKey.empty()) {
    auto it = std::find(m_keys.begin(), m_keys.end(), strKey);
    if (it != m_keys.end()) {
      const int i = static_cast<int>(it - m_keys.begin());
      const int selected = m_list.GetCurSel();
      m_list.DeleteString(static_cast<UINT>(i));
      m_list.InsertString(i, strLine);
      if (selected == i) m_list.SetCurSel(i);
      return;
    }
  }
  m_list.InsertString(0, strLine);
  m_keys.insert(m_keys.begin(), strKey);
  while (m_list.GetCount() > kMaxLines) {
    m_list.DeleteString(static_cast<UINT>(m_list.GetCount() - 1));
    m_keys.pop_back();
  }
}

void CTradePaneReportWnd::AddOrder(const COrder& order) { AddLine(DescribeOrder(order), OrderKey(order)); }

void CTradePaneReportWnd::QueueReport(const COrder& order) {
  CString line = DescribeOrder(order);
  std::string key = OrderKey(order);
  HWND target = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_mu);
    m_queued.emplace_back(std::move(line), std::move(key));
    target = m_target ? *m_target : nullptr;
  }
  if (target != nullptr) ::PostMessage(target, kMsgReportsQueued, 0, 0);
}

LRESULT CTradePaneReportWnd::OnReportsQueued(WPARAM, LPARAM) {
  std::deque<std::pair<CString, std::string>> lines;
  {
    std::lock_guard<std::mutex> lock(m_mu);
    lines.swap(m_queued);
  }
  for (const auto& [line, key] : lines) AddLine(line, key);
  return 0;
}

int CTradePaneReportWnd::GetLineCount() const { return m_list.GetSafeHwnd() ? m_list.GetCount() : 0; }

CString CTradePaneReportWnd::GetLine(int i) const {
  CString s;
  if (m_list.GetSafeHwnd() && i >= 0 && i < m_list.GetCount()) m_list.GetText(i, s);
  return s;
}

void CTradePaneReportWnd::SetService(const CString& strServiceId, BOOL bConnected) {
  // The report pane asks the service for the account's orders and fills; the strip keeps what
  // the service reported while it was connected.
  GoxMainLog()(GOXLOG_DEBUG).Write("CTradePaneReportWnd::SetService(%s, %d)", strServiceId.GetString(), bConnected ? 1 : 0);
  if (m_pPane && m_pPane->GetSafeHwnd()) m_pPane->OnServiceChanged(strServiceId, bConnected);
}

LRESULT CTradePaneReportWnd::OnRelayout(WPARAM wParam, LPARAM) {
  SetDirection(static_cast<int>(wParam));
  if (m_pPane && m_pPane->GetSafeHwnd()) m_pPane->OnDockingChanged(static_cast<int>(wParam));
  CRect rc;
  GetClientRect(&rc);
  OnSize(0, rc.Width(), rc.Height());
  return 0;
}

void CTradePaneReportWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The strip of report lines takes three lines at the bottom when the pane has room for it
  // beside the grids.
  const int strip = cy >= 240 ? 48 : 0;
  if (m_list.GetSafeHwnd()) {
    m_list.MoveWindow(0, cy - strip, cx, strip);
    m_list.ShowWindow(strip > 0 ? SW_SHOW : SW_HIDE);
  }
  if (m_pPane && m_pPane->GetSafeHwnd()) m_pPane->MoveWindow(0, 0, cx, std::max(0, cy - strip));
}
