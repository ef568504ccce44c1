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
#include "miratholm/frame/MainFrame.h"
#include "miratholm/frame/TradePane.h"
#include "miratholm/trade/orderentry/CTradeBar.h"
#include "miratholm/trade/orderentry/CViewTrade.h"
#include "miratholm/trade/orderentry/OrderFieldCheck.h"
#include "miratholm/trade/pane/CTradeReportModeData.h"
#include "miratholm/trade/pane/CTradeReportPane.h"
#include "platform/win32/codepage.h"

namespace {

constexpr UINT kMsgReportsQueued = WM_USER + 0x140;
constexpr int kRow = 22, kGap = 4;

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

// ---- The trade bar window -----------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTradePaneBarWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(CTradePaneBarWnd::kIdLogin, OnLogin)
  ON_BN_CLICKED(CTradePaneBarWnd::kIdStockKind, OnStockKind)
  ON_BN_CLICKED(CTradePaneBarWnd::kIdFutOptKind, OnFutOptKind)
  ON_MESSAGE(WM_TRADEBAR_MESSAGE, OnTradeBarMessage)
END_MESSAGE_MAP()

CTradePaneBarWnd::~CTradePaneBarWnd() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CTradePaneBarWnd::CreateBarWnd(CWnd* pParent, const CString& strServiceId, CTradePaneMgr* pMgr) {
  m_strServiceId = strServiceId;
  m_pMgr = pMgr;
  m_hFrame = pParent != nullptr ? pParent->GetSafeHwnd() : nullptr;
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  if (!CreateEx(0, cls, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 700, 120), pParent, 0)) return FALSE;
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  const CRect r(0, 0, 10, 10);
  if (!m_stockKind.Create(ACP("股票"), child | BS_AUTORADIOBUTTON | WS_GROUP, r, this, kIdStockKind) ||
      !m_futOptKind.Create(ACP("期貨選擇權"), child | BS_AUTORADIOBUTTON, r, this, kIdFutOptKind) ||
      !m_login.Create(ACP("登入"), child | BS_PUSHBUTTON, r, this, kIdLogin))
    return FALSE;
  if (CFont* font = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))))
    for (CWnd* w : {static_cast<CWnd*>(&m_stockKind), static_cast<CWnd*>(&m_futOptKind), static_cast<CWnd*>(&m_login)})
      w->SetFont(font, FALSE);
  m_pBar = std::make_unique<CTradeBar>();
  if (!m_pBar->TradeBarCreate(this)) return FALSE;
  SelectKind(kStockForm);
  CRect rc;
  GetClientRect(&rc);
  Layout(rc.Width(), rc.Height());
  return TRUE;
}

CTradeBarForm* CTradePaneBarWnd::GetActiveForm() const { return m_pBar ? m_pBar->GetActiveForm() : nullptr; }

void CTradePaneBarWnd::SelectKind(int nKind) {
  if (!m_pBar || !m_pBar->GetSafeHwnd()) return;
  const int kind = nKind == kFutOptForm ? kFutOptForm : kStockForm;
  m_pBar->ChangeTrade(kind, FALSE);
  m_stockKind.SetCheck(kind == kStockForm ? BST_CHECKED : BST_UNCHECKED);
  m_futOptKind.SetCheck(kind == kFutOptForm ? BST_CHECKED : BST_UNCHECKED);
  // A form shown for the first time lists the service's accounts of its kind.
  if (CTradeBarForm* form = GetActiveForm()) form->SetTradeService(m_strServiceId, m_bConnected, 0);
  CRect rc;
  GetClientRect(&rc);
  Layout(rc.Width(), rc.Height());
}

void CTradePaneBarWnd::SetConnected(BOOL bConnected) {
  m_bConnected = bConnected;
  if (CTradeBarForm* form = GetActiveForm()) form->SetTradeService(m_strServiceId, bConnected, 0);
  if (m_login.GetSafeHwnd()) m_login.ShowWindow(bConnected ? SW_HIDE : SW_SHOW);
}

void CTradePaneBarWnd::OnLogin() {
  // The session logs the service in (its trade login dialog when it needs the password); the
  // frame knows which of the session's services this is.
  if (m_hFrame != nullptr && ::IsWindow(m_hFrame))
    ::SendMessageA(m_hFrame, kMsgTradePaneLogin, 0, reinterpret_cast<LPARAM>(m_strServiceId.GetString()));
}

CTradeBarForm* CTradePaneBarWnd::SelectTradeForOrder(const COrder& order) {
  // Stock accounts (types 1 and 4) take stock orders, futures and options accounts (type 2)
  // the others.
  const BOOL futOpt = order.DealType == 1 || order.DealType == 2;
  BOOL found = FALSE;
  CDealMgr* deal = DealMgr();
  if (ITSObject* ts = deal != nullptr && !m_strServiceId.IsEmpty() ? deal->GetTSObject(m_strServiceId) : nullptr) {
    for (int i = 0; i < ts->GetAccCount() && !found; ++i) {
      YorvP_ACCOUNT_INFO a{};
      if (ts->GetAccount(i, &a)) found = futOpt ? a.Type == 2 : a.Type == 1 || a.Type == 4;
      std::memset(&a, 0, sizeof a);  // the record holds the password
    }
    ts->Release();
  }
  if (!found || (order.DealType != 0 && !futOpt)) return nullptr;
  SelectKind(futOpt ? kFutOptForm : kStockForm);
  return GetActiveForm();
}

BOOL CTradePaneBarWnd::LoadOrder(const COrder& order, int nQty) {
  CTradeBarForm* form = SelectTradeForOrder(order);
  if (form == nullptr) return FALSE;
  COrder loaded(order);
  loaded.ProdID = TradeSymbol(order.ProdID);
  if (nQty > 0) {
    const BOOL stock = order.DealType == 0 && order.TT != 1;
    loaded.Vol = stock ? nQty * LotSize(loaded.ProdID) : nQty;
  }
  return form->LoadOrderWithQuoteFlag(&loaded);
}

BOOL CTradePaneBarWnd::LoadSymbol(const COrder& order) {
  if (SelectTradeForOrder(order) == nullptr) return FALSE;
  const CString symbol = TradeSymbol(order.ProdID);
  if (CTradeBarStock* stock = m_pBar->GetActiveTradeDlg()) {
    stock->SetFieldText(CTradeBarStock::kIdSymbol, symbol);
    return TRUE;
  }
  CTradeBarFutOpt* futOpt = m_pBar->GetActiveFutOptDlg();
  if (futOpt == nullptr) return FALSE;
  futOpt->SetFieldText(CTradeBarFutOpt::kIdContract, symbol);
  return TRUE;
}

CString CTradePaneBarWnd::GetFieldText(UINT nId) const {
  if (CTradeBarStock* stock = m_pBar ? m_pBar->GetActiveTradeDlg() : nullptr) return stock->GetFieldText(nId);
  CTradeBarFutOpt* futOpt = m_pBar ? m_pBar->GetActiveFutOptDlg() : nullptr;
  if (futOpt == nullptr) return CString();
  switch (nId) {
    case CTradeBarStock::kIdAccount: return futOpt->GetFieldText(CTradeBarFutOpt::kIdAccount);
    case CTradeBarStock::kIdSymbol: return futOpt->GetFieldText(CTradeBarFutOpt::kIdContract);
    case CTradeBarStock::kIdPrice: return futOpt->GetFieldText(CTradeBarFutOpt::kIdPrice);
    case CTradeBarStock::kIdQuantity: return futOpt->GetFieldText(CTradeBarFutOpt::kIdQuantity);
    default: return CString();
  }
}

int CTradePaneBarWnd::GetSide() const {
  const CTradeBarForm* form = GetActiveForm();
  if (form == nullptr) return 0;
  COrder order;
  form->BuildOrder(&order);
  return order.BS == 'B' || order.BS == 'S' ? order.BS : 0;
}

int CTradePaneBarWnd::GetAccountCount() const {
  const CTradeBarForm* form = GetActiveForm();
  const auto* combo = form != nullptr ? dynamic_cast<const CComboBox*>(form->GetDlgItem(
                                            m_pBar->GetActiveTradeDlg() ? static_cast<int>(CTradeBarStock::kIdAccount)
                                                                          : static_cast<int>(CTradeBarFutOpt::kIdAccount)))
                                      : nullptr;
  return combo != nullptr && combo->GetSafeHwnd() ? combo->GetCount() : 0;
}

BOOL CTradePaneBarWnd::SendFormOrder(COrder* pOrder) {
  CTradeBarForm* form = GetActiveForm();
  if (pOrder == nullptr || form == nullptr) return FALSE;
  if (pOrder->TSID.IsEmpty()) pOrder->TSID = m_strServiceId;
  const OrderCheck check = CViewTrade::CheckAgainstQuote(*pOrder);
  if (!check.ok()) {
    form->SetStatus(check.Text());
    return FALSE;
  }
  CPtrArray one;
  one.Add(pOrder);
  const BOOL sent = m_pMgr != nullptr && m_pMgr->SendOrders(&one) != 0 && (pOrder->Flags & ORDER_FLAG_SENT) != 0;
  if (!sent) {
    // The trade API's reason, or nothing when the user did not confirm.
    form->SetStatus(pOrder->StatusText);
  }
  return sent;
}

LRESULT CTradePaneBarWnd::OnTradeBarMessage(WPARAM wParam, LPARAM lParam) {
  switch (static_cast<int>(wParam)) {
    case kTradeBarSendOrder:
      return SendFormOrder(reinterpret_cast<COrder*>(lParam));
    case kTradeBarServiceState:
      SetConnected(m_bConnected);
      return 0;
    default:
      return 0;
  }
}

BOOL CTradePaneBarWnd::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(rc, ::GetSysColor(COLOR_BTNFACE));
  return TRUE;
}

void CTradePaneBarWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Layout(cx, cy);
}

void CTradePaneBarWnd::Layout(int cx, int cy) {
  if (!m_login.GetSafeHwnd() || !m_pBar || !m_pBar->GetSafeHwnd()) return;
  // The kind buttons and the log-in button stand in a column at the left; the bar takes the rest.
  constexpr int kColumn = 84;
  m_stockKind.MoveWindow(kGap, kGap, kColumn - kGap, kRow);
  m_futOptKind.MoveWindow(kGap, kGap + kRow, kColumn - kGap, kRow);
  m_login.MoveWindow(kGap, kGap + 2 * kRow + kGap, kColumn - 2 * kGap, kRow);
  m_pBar->MoveWindow(kColumn, 0, std::max(10, cx - kColumn), std::max(kTradeBarHeight, cy));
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

CString CTradePaneReportWnd::SentNotice(const COrder& order) {
  CString text;
  text.Format("Q:%s:%d:%d:%s:%d", order.TSID.GetString(), order.DealType, order.TT, order.AccDeal.GetString(),
              static_cast<int>(order.Flags));
  return text;
}

BOOL CTradePaneReportWnd::CreateReport(CWnd* pParent, CTradeReportModeData* pModeData) {
  LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  if (!CreateEx(0, cls, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 230, 115), pParent, 0)) return FALSE;
  if (!m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 230, 115), this, 1)) return FALSE;
  m_hFrame = pParent != nullptr ? pParent->GetSafeHwnd() : nullptr;
  m_pPane = std::make_unique<CTradeReportPane>();
  if (!m_pPane->CreatePane(this, 2, pModeData)) return FALSE;
  m_pPane->SetFrame(m_hFrame);
  // What the pane sent is told to the main frame as its trade notice: the service, the market
  // type, the order kind, the account and the order's flags of the first order.
  if (CTradeReportController* controller = m_pPane->GetController()) {
    const HWND frame = m_hFrame;
    controller->SetAfterSentListener([frame](const COrder& order) {
      auto* main = dynamic_cast<CMainFrame*>(CWnd::FromHandlePermanent(frame));
      if (main == nullptr) return;
      main->OnTradeNotifyText(SentNotice(order));
    });
  }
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
