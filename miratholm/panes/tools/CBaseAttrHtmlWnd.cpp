#include "miratholm/panes/tools/CBaseAttrHtmlWnd.h"
#include "miratholm/common/style/StyleSheetText.h"

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/text/TextUtil.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr int kColBack = 20;

CColorScheme* SchemeOf(CWnd* wnd) {
  IPaintHost* host = GetPaintHost();
  return host ? host->GetColorScheme(wnd) : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBaseAttrHtmlWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_SETFOCUS()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

BOOL CBaseAttrHtmlWnd::Create(CWnd* pParent, UINT nID) {
  return CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID);
}

int CBaseAttrHtmlWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // Without the control the window stays, showing its background.
  if (m_html.Create(this, CRect(0, 0, 0, 0), kIdHtml)) ShowPage(CString());
  return 0;
}

CStockKey* CBaseAttrHtmlWnd::GetStockKey() {
  auto* host = dynamic_cast<IBaseAttrPageHost*>(GetParent());
  return host ? host->GetBaseAttrKey() : nullptr;
}

int CBaseAttrHtmlWnd::GetFontSize() {
  auto* host = dynamic_cast<IBaseAttrPageHost*>(GetParent());
  const int size = host ? host->GetBaseAttrFontSize() : 0;
  if (size > 0) return size;
  CFontMgr2* fonts = GetFontMgr();
  return fonts ? fonts->GetDefaultFontSize() : 12;
}

CString CBaseAttrHtmlWnd::BuildStyle() {
  CString sheet;
  if (CColorScheme* scheme = SchemeOf(this)) scheme->GetBlockText(sheet);
  return StyleElement(sheet, GetFontSize(), GetFontMgr());
}

void CBaseAttrHtmlWnd::ShowPage(const CString& body) {
  m_scroll = 0;
  WrapHtmlPage(BuildStyle(), body.IsEmpty() ? CString("<body></body>") : body, &m_strPage);
  if (m_html.GetSafeHwnd()) m_html.SetHtml(m_strPage);
}

void CBaseAttrHtmlWnd::InitControl() { Render(); }

void CBaseAttrHtmlWnd::Render() {
  if (!m_html.GetSafeHwnd()) return;
  ShowPage(CString());
  CStockKey* key = GetStockKey();
  if (!key) return;
  // The fundamentals are offered where the user's tick modes for the symbol's kind hold the
  // quick fundamentals window (kind 27); elsewhere the page says the user has no right to them.
  if (!IsBlockOffered(key->GetSymbolType(), key->GetSubType())) {
    CString denied;
    denied.LoadString(kStrNoRight);
    ShowPage("<body><P class=\"t10\">" + denied + "</P></body>");
    return;
  }
  key->UpdateDBData(kBlock, "");
  CString body;
  // Without the block yet the page stays empty in the current style; the host renders again.
  if (key->GetDBBlockData(kBlock, body, "") && !body.IsEmpty()) ShowPage(body);
}

BOOL CBaseAttrHtmlWnd::IsBlockOffered(int symbolType, int subType) {
  CString modes;
  // A plain text search, as the table is written ("127" offers it too).
  return GetUserMenuConfig().GetTickModes(symbolType, subType, modes) && modes.Find("27") >= 0 ? TRUE : FALSE;
}

void CBaseAttrHtmlWnd::RenderAndInvalidate() {
  Render();
  Invalidate(FALSE);
}

void CBaseAttrHtmlWnd::ResetPage() {
  // The key lets go of the block; the next rendering asks for it afresh.
  if (CStockKey* key = GetStockKey()) key->ReleaseDBData(kBlock, "");
  ShowPage(CString());
  Invalidate(FALSE);
}

void CBaseAttrHtmlWnd::ScrollByKey(UINT vk) {
  const int code = vk == VK_PRIOR ? SB_PAGEUP : vk == VK_NEXT ? SB_PAGEDOWN : vk == VK_UP ? SB_LINEUP : vk == VK_DOWN ? SB_LINEDOWN : -1;
  if (code >= 0 && m_hWnd) SendMessage(WM_VSCROLL, static_cast<WPARAM>(code), 0);
}

void CBaseAttrHtmlWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
  if (code != SB_PAGEUP && code != SB_PAGEDOWN && code != SB_LINEUP && code != SB_LINEDOWN) return;
  if (!m_html.GetSafeHwnd()) return;
  // The page scrolls by a line of the normal size, or by the control's height for a page.
  CRect rc;
  m_html.GetClientRect(&rc);
  const int line = GetFontSize() * 4 / 3 + 4;
  const int step = code == SB_PAGEUP || code == SB_PAGEDOWN ? std::max(rc.Height() - line, line) : line;
  m_scroll = std::max(0, m_scroll + (code == SB_PAGEUP || code == SB_LINEUP ? -step : step));
  m_html.SetScrollY(m_scroll);
}

void CBaseAttrHtmlWnd::PrintTo(CDC* pDC, int scale) {
  if (!pDC || !m_html.GetSafeHwnd()) return;
  CRect rc;
  m_html.GetWindowRect(&rc);
  ScreenToClient(&rc);
  const CPoint moved(rc.left * scale, rc.top * scale);
  pDC->OffsetViewportOrg(moved.x, moved.y);
  m_html.Printing(pDC, scale);
  pDC->OffsetViewportOrg(-moved.x, -moved.y);
}

BOOL CBaseAttrHtmlWnd::PreTranslateMessage(MSG* pMsg) {
  // The page is read-only: a click never reaches it.
  if (pMsg && pMsg->message == WM_LBUTTONDOWN) return TRUE;
  return CWnd::PreTranslateMessage(pMsg);
}

void CBaseAttrHtmlWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (m_html.GetSafeHwnd()) m_html.MoveWindow(0, 0, cx, cy);
}

void CBaseAttrHtmlWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* scheme = SchemeOf(this);
  dc.FillSolidRect(&rc, scheme ? scheme->GetColor(kColBack) : RGB(0, 0, 0));
}

void CBaseAttrHtmlWnd::OnSetFocus(CWnd*) {
  if (CWnd* parent = GetParent()) parent->SetFocus();
}
