#include "miratholm/trade/acctreports/CReportFinanceQueryView.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/trade/reports/FillReportData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "miratholm/common/system/CommonHost.h"

IMPLEMENT_DYNCREATE(CReportFinanceQueryView, CChildViewWnd)

namespace {

constexpr char kSettingSection[] = "ReportViewProperty";
constexpr char kSettingValue[] = "CReportFinanceQueryView";
constexpr char kCodes[] = "F031,F040,F023";
constexpr int kColumnCount = 9;
const UINT kCaptions[kColumnCount] = {50150, 50151, 50056, 50154, 50155, 50156, 50157, 50158, 50159};
const int kAlign[kColumnCount] = {DT_LEFT, DT_CENTER, DT_RIGHT, DT_CENTER, DT_RIGHT, DT_RIGHT, DT_RIGHT, DT_RIGHT, DT_RIGHT};

void PutField(char* field, size_t width, const CString& text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.GetString(), std::min(width - 1, static_cast<size_t>(text.GetLength())));
}

CString Grouped(double value) {
  CString text;
  text.Format("%.0f", value);
  return COrderUtil::ConvertNumber(text, -1);
}
CString Fixed2(double value) {
  CString text;
  text.Format("%.2f", value);
  return text;
}

// The symbol's last price, or its reference before the first trade; 0 without a quote.
double QuotePrice(const CString& symbol) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr) return 0;
  for (const CString& id : {symbol + ".TW", symbol + ".TWO"}) {
    CStockKey* key = stocks->AddPoolStockKey(id, 0);
    if (key == nullptr) continue;
    key->UpdateQuote();
    CString text;
    double price = key->GetDoubleFieldString(SF_PRICE, text);
    if (!(price > 0 && price < 1e9)) price = key->GetDoubleFieldString(SF_REFERENCE, text);
    stocks->DelPoolStockKey(id);
    if (price > 0 && price < 1e9) return price;
  }
  return 0;
}

// A credit header block: the account (10) and the figure's text.
CString HeaderText(IDrixTDFBlock* block) {
  const int n = block->GetHeaderLength();
  if (n <= 10 || n > 4096) return CString();
  std::vector<char> bytes(static_cast<size_t>(n) + 1, '\0');
  if (!block->GetHeader(bytes.data(), n)) return CString();
  CString text(bytes.data() + 10);
  text.Trim();
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CReportFinanceQueryView, CChildViewWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_DRIX_NOTIFY, OnDrixNotify)
ON_MESSAGE(kMsgReportLoginDone, OnLoginDone)
ON_NOTIFY(XTP_NM_REPORT_HEADER_RCLICK, CReportFinanceQueryView::kGridId, OnHeaderRClick)
END_MESSAGE_MAP()

CReportFinanceQueryView::CReportFinanceQueryView() { m_price = &QuotePrice; }

CReportFinanceQueryView::~CReportFinanceQueryView() {
  if (m_nHandle != 0) {
    DrixCancel(m_nHandle);
    DrixRelease(m_nHandle);
  }
}

const std::vector<CString>& CReportFinanceQueryView::ColumnKeys() {
  static const std::vector<CString> keys = {"ID", "TYPE", "AMOUNT", "BIDDATE", "COLLATERAL", "GUARANTEE",
                                            "PREPRESERVERATIO", "PRESERVERATIO", "PRICE"};
  return keys;
}

int CReportFinanceQueryView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
  LOGFONT lf{};
  lf.lfHeight = -13;
  lf.lfCharSet = DEFAULT_CHARSET;
  m_font.CreateFontIndirect(&lf);
  lf.lfHeight = -15;
  lf.lfWeight = FW_BOLD;
  m_boldFont.CreateFontIndirect(&lf);
  JoinReportNotices(m_hWnd, TRUE);
  if (!m_panel.Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kPanelId)) return -1;
  m_panel.SetMode(0);
  m_panel.SetTitle(ReportText(42162));
  if (!m_grid.Create(WS_CHILD | WS_BORDER | WS_TABSTOP, CRect(0, 0, 0, 0), this, kGridId)) return -1;
  BuildColumns();
  SetTimer(kPriceTimer, 1000, nullptr);
  ShowByLogin();
  return 0;
}

void CReportFinanceQueryView::OnDestroy() {
  KillTimer(kPriceTimer);
  JoinReportNotices(m_hWnd, FALSE);
  CChildViewWnd::OnDestroy();
}

void CReportFinanceQueryView::BuildColumns() {
  CString stored;
  if (CWinApp* app = AfxGetApp()) stored = app->GetProfileString(kSettingSection, kSettingValue, "");
  const std::vector<bool> visible = ParseLayoutSection(stored, kLayoutName, ColumnKeys()).visible;
  m_grid.GetColumns()->Clear();
  for (int i = 0; i < kColumnCount; ++i) {
    auto* col = new CXTPReportColumn(i, ReportText(kCaptions[i]), i == 0 ? 90 : 96);
    col->SetAlignment(kAlign[i]);
    col->SetVisible(visible[static_cast<size_t>(i)] ? TRUE : FALSE);
    m_grid.AddColumn(col);
  }
}

void CReportFinanceQueryView::SetColumnVisible(int nColumn, BOOL bVisible) {
  CXTPReportColumn* col = m_grid.GetColumns()->Find(nColumn);
  if (col == nullptr) return;
  col->SetVisible(bVisible);
  ColumnLayout layout;
  for (int i = 0; i < kColumnCount; ++i) {
    CXTPReportColumn* c = m_grid.GetColumns()->Find(i);
    layout.visible.push_back(c == nullptr || c->IsVisible());
  }
  if (CWinApp* app = AfxGetApp()) {
    const CString stored = app->GetProfileString(kSettingSection, kSettingValue, "");
    app->WriteProfileString(kSettingSection, kSettingValue,
                            ReplaceLayoutSection(stored, BuildLayoutSection(kLayoutName, ColumnKeys(), layout), kLayoutName));
  }
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.Populate();
}

void CReportFinanceQueryView::OnHeaderRClick(NMHDR* pNotify, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const XTP_NM_REPORTRECORDITEM*>(pNotify);
  CMenu menu;
  if (nm != nullptr && menu.CreatePopupMenu()) {
    int shown = 0;
    for (int i = 0; i < kColumnCount; ++i)
      if (CXTPReportColumn* col = m_grid.GetColumns()->Find(i)) {
        shown += col->IsVisible() ? 1 : 0;
        menu.AppendMenu(MF_STRING | (col->IsVisible() ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1), col->GetCaption());
      }
    const int chosen = static_cast<int>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, nm->pt.x, nm->pt.y, this));
    menu.DestroyMenu();
    // The last shown column stays.
    if (CXTPReportColumn* col = chosen > 0 ? m_grid.GetColumns()->Find(chosen - 1) : nullptr)
      if (!col->IsVisible() || shown > 1) SetColumnVisible(chosen - 1, !col->IsVisible());
  }
  if (pResult != nullptr) *pResult = 1;
}

void CReportFinanceQueryView::ShowByLogin() {
  const BOOL verified = GetReportLogin().verified;
  if (m_panel.GetSafeHwnd() != nullptr) m_panel.ShowWindow(verified ? SW_HIDE : SW_SHOW);
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.ShowWindow(verified ? SW_SHOW : SW_HIDE);
  Layout();
  if (verified && m_nHandle == 0 && m_positions.empty()) StartQuery();
  Invalidate();
}

BOOL CReportFinanceQueryView::StartQuery() {
  const ReportLogin& login = GetReportLogin();
  if (!login.verified || login.account.IsEmpty()) return FALSE;
  CString title, branch;
  ReadReportService(&title, &branch);
  const int again = m_query.szAccount[0] != '\0' ? 1 : 0;
  std::memset(&m_query, 0, sizeof m_query);
  PutField(m_query.szTitle, sizeof m_query.szTitle, title);
  PutField(m_query.szEntry, sizeof m_query.szEntry, branch);
  PutField(m_query.szAccount, sizeof m_query.szAccount, login.account);
  PutField(m_query.szCodes, sizeof m_query.szCodes, kCodes);
  m_query.nRequest = again;
  if (m_nHandle != 0) {
    DrixCancel(m_nHandle);
    DrixRelease(m_nHandle);
  }
  m_nHandle = 0;
  unsigned long handle = 0;
  if (!DrixQueryTDF(&m_query, &handle)) return FALSE;
  m_nHandle = handle;
  return TRUE;
}

void CReportFinanceQueryView::ResetReport() {
  if (m_nHandle != 0) {
    DrixCancel(m_nHandle);
    DrixRelease(m_nHandle);
  }
  m_nHandle = 0;
  std::memset(&m_query, 0, sizeof m_query);
  m_positions.clear();
  m_credit[0].Empty();
  m_credit[1].Empty();
  m_dAccountRatio = 0;
  ShowRows();
}

LRESULT CReportFinanceQueryView::OnDrixNotify(WPARAM wParam, LPARAM lParam) {
  // Before the login the panel's request is the one that waits.
  if (!GetReportLogin().verified) return m_panel.GetSafeHwnd() != nullptr ? m_panel.OnRequestNotify(wParam, lParam) : 0;
  return OnAnswerReady(wParam, lParam);
}

LRESULT CReportFinanceQueryView::OnAnswerReady(WPARAM wParam, LPARAM lParam) {
  if (m_nHandle == 0 || static_cast<unsigned long>(lParam) != m_nHandle) return 0;
  IDrixTDF* answer = nullptr;
  int status = -1;
  if (wParam == DRIX_NOTICE_ANSWER && DrixGetInterfaceQueryTDF(m_nHandle, &answer) && answer != nullptr)
    status = answer->GetStatus();
  if (status != DRIX_STATUS_OK) {
    static const struct {
      int status;
      UINT text;
    } kRefusals[] = {{7, 50300}, {8, 50301}, {9, 50302}, {10, 57604}, {12, 50303}};
    for (const auto& r : kRefusals)
      if (r.status == status) GetCommonHost()->AppMessageBoxId(this, r.text, 0);
    // The service no longer knows the verification: the account is proven again.
    if (status == DRIX_STATUS_NOT_VERIFIED) {
      GetReportLogin() = ReportLogin{};
      ShowByLogin();
    }
    DrixRelease(m_nHandle);
    m_nHandle = 0;
    return 0;
  }
  std::vector<CreditPosition> positions;
  CString credit[2];
  BOOL read = TRUE;
  for (const char* code : {"F031", "F040", "F023"}) {
    IDrixTDFBlock* block = nullptr;
    if (!answer->GetBlock(code, &block) || block == nullptr) continue;
    if (std::strcmp(code, "F023") != 0) {
      credit[code[2] == '3' ? 0 : 1] = HeaderText(block);
      continue;
    }
    const long long bytes = static_cast<long long>(block->GetRecordSize()) * block->GetRecordCount();
    if (bytes <= 0) continue;
    if (bytes > (1 << 24)) {
      read = FALSE;
      continue;
    }
    std::vector<char> data(static_cast<size_t>(bytes), '\0');
    read = block->GetRecords(data.data(), static_cast<int>(bytes)) &&
           ParseCreditRecords(data.data(), static_cast<int>(bytes), block->GetRecordSize(), block->GetRecordCount(), &positions);
  }
  DrixRelease(m_nHandle);
  m_nHandle = 0;
  // A block that cannot be read keeps the rows the report showed.
  if (!read) return 0;
  m_positions = std::move(positions);
  m_credit[0] = credit[0];
  m_credit[1] = credit[1];
  RefreshPrices();
  ShowRows();
  return 1;
}

BOOL CReportFinanceQueryView::RefreshPrices() {
  BOOL changed = FALSE;
  for (CreditPosition& p : m_positions) {
    const double price = m_price != nullptr ? m_price(p.id) : 0;
    if (price > 0 && price != p.price) {
      p.price = price;
      changed = TRUE;
    }
  }
  m_dAccountRatio = AccountMaintenanceRatio(m_positions);
  return changed;
}

void CReportFinanceQueryView::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kPriceTimer) {
    if (IsWindowVisible() && RefreshPrices()) ShowRows();
    return;
  }
  CChildViewWnd::OnTimer(nIDEvent);
}

void CReportFinanceQueryView::ShowRows() {
  if (m_grid.GetSafeHwnd() != nullptr) {
    m_grid.BeginUpdate();
    m_grid.ResetContent(FALSE);
    for (const CreditPosition& p : m_positions) {
      auto* rec = new CXTPReportRecord;
      const CString kind = ReportText(p.kind == 5 ? 50170 : p.kind == 6 ? 50171 : 0);
      const CString texts[kColumnCount] = {p.id,
                                           kind,
                                           Grouped(static_cast<double>(p.shares)),
                                           p.date,
                                           Grouped(p.first),
                                           p.kind == 6 ? Grouped(p.second) : CString(),
                                           Fixed2(p.closeRatio),
                                           p.price > 0 ? Fixed2(PositionMaintenanceRatio(p)) : CString("--"),
                                           p.price > 0 ? Fixed2(p.price) : CString("--")};
      for (const CString& t : texts) rec->AddItem(new CXTPReportRecordItemText(t));
      m_grid.AddRecord(rec);
    }
    m_grid.Populate();
    m_grid.EndUpdate();
  }
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CReportFinanceQueryView::Layout() {
  if (GetSafeHwnd() == nullptr) return;
  CRect client;
  GetClientRect(&client);
  if (m_panel.GetSafeHwnd() != nullptr) m_panel.MoveWindow(client);
  const int line = 22;
  CRect area = client;
  area.DeflateRect(2, 2);
  m_rcTitle = area;
  m_rcTitle.bottom = std::min<int>(area.bottom, area.top + line + 4);
  area.top = m_rcTitle.bottom;
  m_rcAccount = area;
  m_rcAccount.bottom = std::min<int>(area.bottom, area.top + 2 * line);
  area.top = m_rcAccount.bottom;
  m_rcSummary = area;
  m_rcSummary.top = std::max<int>(area.top, area.bottom - 2 * line);
  area.bottom = m_rcSummary.top;
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.MoveWindow(area);
}

void CReportFinanceQueryView::OnSize(UINT nType, int cx, int cy) {
  CChildViewWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  Layout();
  Invalidate();
}

void CReportFinanceQueryView::OnSetFocus(CWnd* pOld) {
  CChildViewWnd::OnSetFocus(pOld);
  if (!GetReportLogin().verified && m_panel.GetSafeHwnd() != nullptr) m_panel.PostMessage(kMsgReportLoginFocus, 0, 0);
}

LRESULT CReportFinanceQueryView::OnLoginDone(WPARAM, LPARAM) {
  ResetReport();
  ShowByLogin();
  return 0;
}

BOOL CReportFinanceQueryView::PreTranslateMessage(MSG* pMsg) {
  if (!GetReportLogin().verified && m_panel.GetSafeHwnd() != nullptr) {
    // What is typed into the panel stays there (no symbol entry); the panel had its keys.
    if (pMsg->hwnd == m_panel.m_hWnd || ::IsChild(m_panel.m_hWnd, pMsg->hwnd)) return FALSE;
    if (m_panel.PreTranslateMessage(pMsg)) return TRUE;
  }
  return CChildViewWnd::PreTranslateMessage(pMsg);
}

void CReportFinanceQueryView::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (!GetReportLogin().verified) return;
  dc.FillSolidRect(client, RGB(250, 250, 252));
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(&m_boldFont);
  dc.SetTextColor(RGB(20, 40, 90));
  // The page indicator: the grid's page of rows.
  const int rows = static_cast<int>(m_positions.size());
  int perPage = 1;
  if (m_grid.GetSafeHwnd() != nullptr) {
    CRect g;
    m_grid.GetClientRect(&g);
    perPage = std::max<int>(1, g.Height() / 20 - 1);
  }
  CString page;
  page.Format("1/%d", std::max<int>(1, (rows + perPage - 1) / perPage));
  CRect title = m_rcTitle;
  title.right -= dc.GetTextExtent(page).cx + 6;
  dc.DrawText(ReportText(50140), title, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  dc.DrawText(page, m_rcTitle, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  dc.SelectObject(&m_font);
  dc.SetTextColor(RGB(40, 40, 40));
  CString branch, serviceTitle;
  ReadReportService(&serviceTitle, &branch);
  CRect row1 = m_rcAccount, row2 = m_rcAccount;
  row1.bottom = row1.top + m_rcAccount.Height() / 2;
  row2.top = row1.bottom;
  dc.DrawText(branch + " - " + GetReportLogin().account, row1, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  CString figures = ReportText(50160) + m_credit[0] + "    " + ReportText(50161) + m_credit[1];
  dc.DrawText(figures, row2, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  dc.DrawText(ReportText(50162) + Fixed2(m_dAccountRatio) + "%", row1, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  // The band: each kind's positions and amounts, then the account's ratio.
  long long counts[2] = {0, 0};
  double amounts[2] = {0, 0};
  for (const CreditPosition& p : m_positions) {
    const int k = p.kind == 5 ? 0 : p.kind == 6 ? 1 : -1;
    if (k < 0) continue;
    ++counts[k];
    amounts[k] += p.first;
  }
  const CString values[4] = {Grouped(static_cast<double>(counts[0])), Grouped(amounts[0]),
                             Grouped(static_cast<double>(counts[1])), Grouped(amounts[1])};
  const int width = m_rcSummary.Width() / 4;
  for (int f = 0; f < 4; ++f) {
    CRect cell(m_rcSummary.left + f * width + 4, m_rcSummary.top, m_rcSummary.left + (f + 1) * width - 8, m_rcSummary.bottom);
    dc.SetTextColor(RGB(90, 90, 90));
    dc.DrawText(ReportText(50163 + f), cell, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    dc.SetTextColor(f < 2 ? RGB(190, 0, 0) : RGB(0, 120, 0));
    dc.DrawText(values[f], cell, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  }
  dc.SelectObject(old);
}
