/*
 * Carries the statement from its query to a page the user can scroll. The view creates a report
 * window, which creates the HTML control in turn; a ready notice from the push channel leads to
 * ReadAnswer, which keeps the text in m_body and hands it to Render. View and window work as a
 * pair: the window passes on its size and paint requests, and the view answers by setting the line
 * rectangles and drawing with them. Keys also go from the window to the view, which turns them
 * into scroll messages for the page.
 */
#include "miratholm/trade/acctreports/CReportTransQuery.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/StyleSheetText.h"
#include "miratholm/common/text/TextUtil.h"
#include "miratholm/session/quote/CMgrMsg.h"
#include "miratholm/trade/acctreports/CReportGridWnd.h"
#include "miratholm/trade/acctreports/AcctReportData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"

IMPLEMENT_DYNCREATE(CReportTransQuery, CReportViewBase)
IMPLEMENT_DYNCREATE(CReportQueryTransWnd, CWnd)

namespace {

}  // namespace

CString StatementBody(const char* data, int size) {
  if (data == nullptr || size <= 0) return CString();
  // The search stops at size, so data without a zero byte is taken whole. With size 10 and a zero
  // at index 8 the text has 8 characters.
  const char* end = static_cast<const char*>(std::memchr(data, 0, static_cast<size_t>(size)));
  CString text(data, static_cast<int>(end != nullptr ? end - data : size));
  text.TrimRight();
  return text;
}

CString StatementPage(const CString& body, const CString& styleBlock, int fontSize, CFontMgr2* fonts) {
  CString page;
  WrapHtmlPage(StyleElement(styleBlock, fontSize, fonts), body, &page);
  return page;
}

BEGIN_MESSAGE_MAP(CReportTransQuery, CReportViewBase)
ON_WM_CREATE()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CReportQueryTransWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CReportQueryTransWnd::CreateIn(CReportTransQuery* host, UINT nId) {
  // Set before Create, because messages already arrive while Create runs and the handlers look at
  // the host.
  m_pHost = host;
  // Created hidden and without size: ShowByLogin shows it for a verified account and LayoutReport
  // places it.
  return Create(nullptr, "", WS_CHILD | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), host, nId);
}

int CReportQueryTransWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  return m_html.Create(CRect(0, 0, 0, 0), this, kPageId, 3, 0, WS_CHILD | WS_VISIBLE) ? 0 : -1;
}

LRESULT CReportQueryTransWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pHost != nullptr && m_pHost->GetSafeHwnd() != nullptr) {
    // The view scrolls the page by its keys and keeps the focus the page hands on.
    if (message == WM_KEYDOWN) return m_pHost->SendMessage(message, wParam, lParam);
    if (message == WM_SETFOCUS) {
      m_pHost->SetFocus();
      return 0;
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CReportQueryTransWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || m_pHost == nullptr) return;
  CRect client;
  GetClientRect(&client);
  m_pHost->LayoutReportWnd(client);
}

void CReportQueryTransWnd::OnPaint() {
  if (m_pHost == nullptr) {
    // The paint DC validates the window even though nothing is drawn; without it WM_PAINT would
    // keep coming back.
    CPaintDC dc(this);
    return;
  }
  PaintReportWndBuffered(this, [this](CDC& dc, const CRect& client) { m_pHost->PaintReportWnd(dc, client); });
}

CReportTransQuery::CReportTransQuery() : CReportViewBase(42167, "FontSizeTrans", {9709, kReportId, 9697, 9698}) {}

int CReportTransQuery::OnCreate(LPCREATESTRUCT lpcs) {
  if (CReportViewBase::OnCreate(lpcs) == -1) return -1;
  if (!m_wnd.CreateIn(this, kReportId)) return -1;
  Render("<body></body>");
  // Comes last because it lays out the window made above and, for a verified account, joins the
  // channel and starts the query.
  ShowByLogin();
  return 0;
}

void CReportTransQuery::Render(const CString& body) {
  if (m_html.GetSafeHwnd() == nullptr) return;
  // The colour scheme's look, at the view's font size on the font manager's steps.
  CString block;
  // Without a scheme the block stays empty and the body is still shown.
  if (CColorScheme* scheme = GetPaintHost()->GetColorScheme(this)) scheme->GetBlockText(block);
  m_html.SetHtml(StatementPage(body, block, GetFontSize(), GetFontMgr()));
  // The page the user sees takes the keys that scroll it.
  if (IsWindowVisible()) SetFocus();
}

void CReportTransQuery::ClearReport() {
  // An empty body makes HasReport FALSE, which lets ShowByLogin start a new query.
  m_body.Empty();
  Render("<body></body>");
}

LRESULT CReportTransQuery::OnPush(WPARAM kind, CMsgSymbol& s) {
  // The channel's messages were reloaded or reset: the statement is asked for again.
  if (kind == 1 || kind == 4) {
    // Runs Requery before returning: the running query is cancelled, the page emptied and a new
    // query started.
    SendMessage(kMsgReportRefresh, 0, 0);
    return 1;
  }
  if (kind != 2 && kind != 3) return 0;
  return TakeReadyNotice(s) ? 1 : 0;
}

BOOL CReportTransQuery::ReadAnswer(IDrixTDF* answer) {
  IDrixTDFBlock* block = nullptr;
  std::vector<char> data;
  // A block without records still counts as read, with an empty vector, so emptiness is tested
  // separately. On each of these failures the statement shown before stays in place.
  if (!answer->GetBlock("Q040", &block) || block == nullptr || !ReportBlockRecords(block, &data) || data.empty()) return FALSE;
  m_body = StatementBody(data.data(), static_cast<int>(data.size()));
  Render(m_body);
  return TRUE;
}

BOOL ScrollStatementPage(CWnd& page, UINT nChar) {
  // Home and End stay with the page's own handling.
  static const struct {
    UINT key, message, code;
  } kKeys[] = {{VK_PRIOR, WM_VSCROLL, SB_PAGEUP}, {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN}, {VK_UP, WM_VSCROLL, SB_LINEUP},
               {VK_DOWN, WM_VSCROLL, SB_LINEDOWN}, {VK_LEFT, WM_HSCROLL, SB_LINELEFT}, {VK_RIGHT, WM_HSCROLL, SB_LINERIGHT}};
  for (const auto& k : kKeys)
    if (k.key == nChar) {
      // A key from the table counts as handled even while the page has no window.
      if (page.GetSafeHwnd() != nullptr) page.SendMessage(k.message, k.code, 0);
      return TRUE;
    }
  return FALSE;
}

void CReportTransQuery::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  ScrollStatementPage(m_html, nChar);
  CReportViewBase::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CReportTransQuery::LayoutReport(CRect area) {
  // The window takes the report's area from the view's origin (the lines' rectangles read the
  // same in the view and in the window); it lays them out in its client area.
  area.top = m_rcTitle.top;
  // Undoes the margin that Layout took off, since LayoutReportWnd takes it off again inside the
  // window. A 400 by 300 view gives 2,2 to 398,298 and here 0,0 to 400,300 again.
  area.InflateRect(2, 2);
  if (m_wnd.GetSafeHwnd() == nullptr) return;
  m_wnd.MoveWindow(area);
  CRect client;
  m_wnd.GetClientRect(&client);
  // MoveWindow brings a WM_SIZE only when the size changes, so after a mere font change this call
  // is what gives the lines their new heights.
  LayoutReportWnd(client);
}

void CReportTransQuery::LayoutReportWnd(const CRect& client) {
  CRect area = client;
  area.DeflateRect(2, 2);
  m_rcTitle = area;
  // At font size 16 in a client area 300 high, the title runs from 2 to 32, the account line from
  // 32 to 56 and the page from 56 to 298. The minimum keeps the lines inside a window too low for
  // them.
  m_rcTitle.bottom = std::min<int>(area.bottom, area.top + GetFontSize() + 14);
  area.top = m_rcTitle.bottom;
  m_rcAccount = area;
  m_rcAccount.bottom = std::min<int>(area.bottom, area.top + GetFontSize() + 8);
  area.top = m_rcAccount.bottom;
  if (m_html.GetSafeHwnd() != nullptr) m_html.MoveWindow(area);
  if (m_wnd.GetSafeHwnd() != nullptr) m_wnd.Invalidate(FALSE);
}

// The window paints its lines itself.
void CReportTransQuery::PaintReport(CDC&, const CRect&) {}

void CReportTransQuery::PaintReportWnd(CDC& dc, const CRect& client) {
  // Filled before the login test, because OnEraseBkgnd leaves the background to this painting.
  dc.FillSolidRect(client, m_clrBack);
  if (!GetReportLogin(this).verified) return;
  dc.SetBkMode(TRANSPARENT);
  CFont* old = dc.SelectObject(&m_boldFont);
  dc.SetTextColor(m_clrTitle);
  // The bold font must already be selected, as the helper measures both texts with it to choose
  // zero to eight spaces between them.
  dc.DrawText(ReportTitleWithName(dc, ReportText(50181), m_rcTitle.Width()), m_rcTitle, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  dc.SelectObject(&m_font);
  dc.SetTextColor(m_clrText);
  CString branch, serviceTitle;
  ReadReportService(&serviceTitle, &branch);
  dc.SelectObject(old);
  // The account as the one cell of the line; the panel draws from the top, so start it where a
  // centred line of the font would.
  const CString account[1] = {branch + " - " + GetReportLogin(this).account};
  const COLORREF ink[1] = {m_colorStyle.GetStyleColor(kColorAccountLine)};
  const int top = m_rcAccount.top + std::max(0, (m_rcAccount.Height() - GetFontSize()) / 2 - 2);
  m_panel.SetShape(1, 1, 1);
  m_panel.SetCells(account, nullptr, ink);
  m_panel.Draw(m_rcAccount.left, top, m_rcAccount.right, m_rcAccount.bottom, &dc, BandCaptionFont(), BandFigureFont(), 50210);
}
