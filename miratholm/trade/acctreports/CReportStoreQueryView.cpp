#include "miratholm/trade/acctreports/CReportStoreQueryView.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/CStockMgr2.h"
#include "clientlibs/goxTrade/COrder.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/trade/reports/FillReportData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"

IMPLEMENT_DYNCREATE(CReportStoreQueryView, CChildViewWnd)

namespace {

constexpr char kSettingSection[] = "ReportViewProperty";
constexpr char kSettingValue[] = "CReportStoreQueryView";
constexpr char kCodes[] = "F031,F040,F011";
constexpr int kColumnCount = 19;
constexpr UINT kGroupCaptions[3] = {50123, 50124, 50125};

void PutField(char* field, size_t width, const CString& text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.GetString(), std::min(width - 1, static_cast<size_t>(text.GetLength())));
}

CString Grouped(long long value) {
  CString text;
  text.Format("%lld", value);
  return COrderUtil::ConvertNumber(text, -1);
}

// The symbol's last price (its reference before the first trade) and change ratio in percent.
BOOL QuoteOf(const CString& symbol, double* price, double* changeRatio) {
  CStockMgr2* stocks = StockMgr();
  if (stocks == nullptr) return FALSE;
  for (const CString& id : {symbol + ".TW", symbol + ".TWO"}) {
    CStockKey* key = stocks->AddPoolStockKey(id, 0);
    if (key == nullptr) continue;
    key->UpdateQuote();
    CString text;
    double p = key->GetDoubleFieldString(SF_PRICE, text);
    if (!(p > 0 && p < 1e9)) p = key->GetDoubleFieldString(SF_REFERENCE, text);
    // Hundredths of a percent; the field's empty mark lies far outside any ratio.
    const long pct = key->GetField(SF_CHANGEPCT);
    stocks->DelPoolStockKey(id);
    if (p > 0 && p < 1e9) {
      *price = p;
      *changeRatio = pct > -10000000 && pct < 10000000 ? static_cast<double>(pct) * 0.01 : 0;
      return TRUE;
    }
  }
  return FALSE;
}

CString HeaderText(IDrixTDFBlock* block) {
  const int n = block->GetHeaderLength();
  if (n <= 10 || n > 4096) return CString();
  std::vector<char> bytes(static_cast<size_t>(n) + 1, '\0');
  if (!block->GetHeader(bytes.data(), n)) return CString();
  CString text(bytes.data() + 10);
  text.Trim();
  return text;
}

CString ColumnCaption(int i) {
  if (i == 0) return ReportText(50120);
  if (i == 1) return ReportText(50121);
  if (i == 2) return ReportText(50122);
  if (i == 18) return ReportText(50131);
  // The grid has one header row: a quantity column names its position kind first.
  return ReportText(kGroupCaptions[(i - 3) / 5]) + ReportText(50126 + static_cast<UINT>((i - 3) % 5));
}

}  // namespace

BEGIN_MESSAGE_MAP(CReportStoreQueryView, CChildViewWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_DRIX_NOTIFY, OnDrixNotify)
ON_MESSAGE(kMsgReportLoginDone, OnLoginDone)
ON_NOTIFY(XTP_NM_REPORT_HEADER_RCLICK, CReportStoreQueryView::kGridId, OnHeaderRClick)
END_MESSAGE_MAP()

CReportStoreQueryView::CReportStoreQueryView() { m_quote = &QuoteOf; }

CReportStoreQueryView::~CReportStoreQueryView() {
  if (m_nHandle != 0) {
    DrixCancel(m_nHandle);
    DrixRelease(m_nHandle);
  }
}

const std::vector<CString>& CReportStoreQueryView::ColumnKeys() {
  static const std::vector<CString> keys = {
      "ID",           "PRICERT",       "PRICECHANGERATIO", "CASHPRE",         "CASHBUY",
      "CASHSELL",     "CASHREMAINDER", "CASHUSABILITY",    "AGENTPRE",        "AGENTBUY",
      "AGENTSELL",    "AGENTREMAINDER", "AGENTUSABILITY",  "CERTIFICATEPRE",  "CERTIFICATEBUY",
      "CERTIFICATESELL", "CERTIFICATEREMAINDER", "CERTIFICATEUSABILITY", "EQUEL"};
  return keys;
}

int CReportStoreQueryView::OnCreate(LPCREATESTRUCT lpcs) {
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
  m_panel.SetTitle(ReportText(42161));
  if (!m_grid.Create(WS_CHILD | WS_BORDER | WS_TABSTOP, CRect(0, 0, 0, 0), this, kGridId)) return -1;
  BuildColumns();
  SetTimer(kPriceTimer, 1000, nullptr);
  ShowByLogin();
  return 0;
}

void CReportStoreQueryView::OnDestroy() {
  KillTimer(kPriceTimer);
  JoinReportNotices(m_hWnd, FALSE);
  CChildViewWnd::OnDestroy();
}

void CReportStoreQueryView::BuildColumns() {
  CString stored;
  if (CWinApp* app = AfxGetApp()) stored = app->GetProfileString(kSettingSection, kSettingValue, "");
  const std::vector<bool> visible = ParseLayoutSection(stored, kLayoutName, ColumnKeys()).visible;
  m_grid.GetColumns()->Clear();
  for (int i = 0; i < kColumnCount; ++i) {
    auto* col = new CXTPReportColumn(i, ColumnCaption(i), i == 0 ? 60 : 72);
    col->SetAlignment(i == 0 ? DT_LEFT : DT_RIGHT);
    col->SetVisible(visible[static_cast<size_t>(i)] ? TRUE : FALSE);
    m_grid.AddColumn(col);
  }
}

void CReportStoreQueryView::SetColumnVisible(int nColumn, BOOL bVisible) {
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

void CReportStoreQueryView::OnHeaderRClick(NMHDR* pNotify, LRESULT* pResult) {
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
    if (CXTPReportColumn* col = chosen > 0 ? m_grid.GetColumns()->Find(chosen - 1) : nullptr)
      if (!col->IsVisible() || shown > 1) SetColumnVisible(chosen - 1, !col->IsVisible());
  }
  if (pResult != nullptr) *pResult = 1;
}

void CReportStoreQueryView::ShowByLogin() {
  const BOOL verified = GetReportLogin().verified;
  if (m_panel.GetSafeHwnd() != nullptr) m_panel.ShowWindow(verified ? SW_HIDE : SW_SHOW);
  if (m_grid.GetSafeHwnd() != nullptr) m_grid.ShowWindow(verified ? SW_SHOW : SW_HIDE);
  Layout();
  if (verified && m_nHandle == 0 && m_holdings.empty()) StartQuery();
  Invalidate();
}

BOOL CReportStoreQueryView::StartQuery() {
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

void CReportStoreQueryView::ResetReport() {
  if (m_nHandle != 0) {
    DrixCancel(m_nHandle);
    DrixRelease(m_nHandle);
  }
  m_nHandle = 0;
  std::memset(&m_query, 0, sizeof m_query);
  m_holdings.clear();
  m_credit[0].Empty();
  m_credit[1].Empty();
  m_nReportDate = 0;
  ShowRows();
}

LRESULT CReportStoreQueryView::OnDrixNotify(WPARAM wParam, LPARAM lParam) {
  if (!GetReportLogin().verified) return m_panel.GetSafeHwnd() != nullptr ? m_panel.OnRequestNotify(wParam, lParam) : 0;
  return OnAnswerReady(wParam, lParam);
}

LRESULT CReportStoreQueryView::OnAnswerReady(WPARAM wParam, LPARAM lParam) {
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
    if (status == DRIX_STATUS_NOT_VERIFIED) {
      GetReportLogin() = ReportLogin{};
      ShowByLogin();
    }
    DrixRelease(m_nHandle);
    m_nHandle = 0;
    return 0;
  }
  std::vector<StockHolding> holdings;
  CString credit[2];
  int date = 0;
  BOOL read = TRUE;
  for (const char* code : {"F031", "F040", "F011"}) {
    IDrixTDFBlock* block = nullptr;
    if (!answer->GetBlock(code, &block) || block == nullptr) continue;
    if (std::strcmp(code, "F011") != 0) {
      credit[code[2] == '3' ? 0 : 1] = HeaderText(block);
      continue;
    }
    date = block->GetReportDate();
    const long long bytes = static_cast<long long>(block->GetRecordSize()) * block->GetRecordCount();
    if (bytes <= 0) continue;
    if (bytes > (1 << 24)) {
      read = FALSE;
      continue;
    }
    std::vector<char> data(static_cast<size_t>(bytes), '\0');
    read = block->GetRecords(data.data(), static_cast<int>(bytes)) &&
           ParseHoldingRecords(data.data(), static_cast<int>(bytes), block->GetRecordSize(), block->GetRecordCount(), &holdings);
  }
  DrixRelease(m_nHandle);
  m_nHandle = 0;
  // A block that cannot be read keeps the rows the report showed.
  if (!read) return 0;
  m_holdings = std::move(holdings);
  m_credit[0] = credit[0];
  m_credit[1] = credit[1];
  m_nReportDate = date;
  RefreshPrices();
  ShowRows();
  return 1;
}

BOOL CReportStoreQueryView::RefreshPrices() {
  BOOL changed = FALSE;
  for (StockHolding& h : m_holdings) {
    double price = 0, ratio = 0;
    if (m_quote == nullptr || !m_quote(h.id, &price, &ratio)) continue;
    if (!h.quoted || price != h.price || ratio != h.changeRatio) {
      h.price = price;
      h.changeRatio = ratio;
      h.quoted = TRUE;
      changed = TRUE;
    }
  }
  return changed;
}

void CReportStoreQueryView::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kPriceTimer) {
    if (IsWindowVisible() && RefreshPrices()) ShowRows();
    return;
  }
  CChildViewWnd::OnTimer(nIDEvent);
}

void CReportStoreQueryView::ShowRows() {
  if (m_grid.GetSafeHwnd() != nullptr) {
    m_grid.BeginUpdate();
    m_grid.ResetContent(FALSE);
    for (const StockHolding& h : m_holdings) {
      auto* rec = new CXTPReportRecord;
      CString price("--"), ratio("--");
      if (h.quoted) {
        price.Format("%.2f", h.price);
        ratio.Format("%.2f%%", h.changeRatio);
      }
      rec->AddItem(new CXTPReportRecordItemText(h.id));
      rec->AddItem(new CXTPReportRecordItemText(price));
      rec->AddItem(new CXTPReportRecordItemText(ratio));
      for (long long q : h.quantities) rec->AddItem(new CXTPReportRecordItemText(Grouped(q)));
      rec->AddItem(new CXTPReportRecordItemText(Grouped(h.quantities[3] + h.quantities[8] + h.quantities[13])));
      m_grid.AddRecord(rec);
    }
    m_grid.Populate();
    m_grid.EndUpdate();
  }
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CReportStoreQueryView::Layout() {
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

void CReportStoreQueryView::OnSize(UINT nType, int cx, int cy) {
  CChildViewWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  Layout();
  Invalidate();
}

void CReportStoreQueryView::OnSetFocus(CWnd* pOld) {
  CChildViewWnd::OnSetFocus(pOld);
  if (!GetReportLogin().verified && m_panel.GetSafeHwnd() != nullptr) m_panel.PostMessage(kMsgReportLoginFocus, 0, 0);
}

LRESULT CReportStoreQueryView::OnLoginDone(WPARAM, LPARAM) {
  ResetReport();
  ShowByLogin();
  return 0;
}

BOOL CReportStoreQueryView::PreTranslateMessage(MSG* pMsg) {
  if (!GetReportLogin().verified && m_panel.GetSafeHwnd() != nullptr) {
    if (pMsg->hwnd == m_panel.m_hWnd || ::IsChild(m_panel.m_hWnd, pMsg->hwnd)) return FALSE;
    if (m_panel.PreTranslateMessage(pMsg)) return TRUE;
  }
  return CChildViewWnd::PreTranslateMessage(pMsg);
}

void CReportStoreQueryView::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (!GetReportLogin().verified) return;
  dc.FillSolidRect(client, RGB(250, 250, 252));
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(&m_boldFont);
  dc.SetTextColor(RGB(20, 40, 90));
  const int rows = static_cast<int>(m_holdings.size());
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
  dc.DrawText(ReportText(50110), title, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  dc.DrawText(page, m_rcTitle, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  dc.SelectObject(&m_font);
  dc.SetTextColor(RGB(40, 40, 40));
  CString branch, serviceTitle;
  ReadReportService(&serviceTitle, &branch);
  CRect row1 = m_rcAccount, row2 = m_rcAccount;
  row1.bottom = row1.top + m_rcAccount.Height() / 2;
  row2.top = row1.bottom;
  dc.DrawText(branch + " - " + GetReportLogin().account, row1, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (m_nReportDate > 0) {
    CString date;
    date.Format("%04d/%02d/%02d", m_nReportDate / 10000, m_nReportDate / 100 % 100, m_nReportDate % 100);
    dc.DrawText(ReportText(50112) + date, row1, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  }
  dc.DrawText(ReportText(50160) + m_credit[0] + "    " + ReportText(50161) + m_credit[1], row2,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  // The band: the number of holdings, then each position kind's remaining shares.
  long long remaining[3] = {0, 0, 0};
  for (const StockHolding& h : m_holdings)
    for (int k = 0; k < 3; ++k) remaining[k] += h.quantities[k * 5 + 3];
  const CString captions[4] = {ReportText(50111), ReportText(50123) + ReportText(50129), ReportText(50124) + ReportText(50129),
                               ReportText(50125) + ReportText(50129)};
  const CString values[4] = {Grouped(rows), Grouped(remaining[0]), Grouped(remaining[1]), Grouped(remaining[2])};
  const int width = m_rcSummary.Width() / 4;
  for (int f = 0; f < 4; ++f) {
    CRect cell(m_rcSummary.left + f * width + 4, m_rcSummary.top, m_rcSummary.left + (f + 1) * width - 8, m_rcSummary.bottom);
    dc.SetTextColor(RGB(90, 90, 90));
    dc.DrawText(captions[f], cell, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    dc.SetTextColor(RGB(20, 40, 90));
    dc.DrawText(values[f], cell, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  }
  dc.SelectObject(old);
}
