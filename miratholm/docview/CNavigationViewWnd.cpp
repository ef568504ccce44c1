/*
 * Shows one module map of the menu configuration as a grid of links and opens the chosen one
 * through the desktop frame. Refresh is the centre: it parses the document's URL query, reads the
 * map, filters items by account flags, fills the panel and ends in ApplyLook. Creation and certain
 * data and list notices lead to it, while a colour notice only repeats ApplyLook. A choice in the
 * grid reaches OnNotify and leaves through OpenItem with the stored suffix added. The derived
 * window builds on this with its own message routing and an Escape command.
 */
#include "miratholm/docview/CNavigationViewWnd.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PrintHeader.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/docview/CUserMenuConfig.h"
#include "miratholm/docview/CgoxDoc.h"
#include "miratholm/docview/DesktopFrame.h"
#include "miratholm/docview/DocHost.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CPrintDialog.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CNavigationViewWnd, CChildViewWnd)
IMPLEMENT_DYNCREATE(CNavigationWnd, CNavigationViewWnd)

namespace {
constexpr UINT kMsgDataNotify = 0x464;
constexpr UINT kMsgListChange = 0x46e;
constexpr UINT kMsgColorSet = 0x604;
constexpr UINT kMsgRefresh = 0x605;
constexpr UINT kMsgFontFaces = 0x609;
constexpr UINT kMsgAppearance = 0x60b;
constexpr UINT kStrNoMap = 47262;
constexpr UINT kStrNoItems = 47263;
constexpr UINT kCmdEscape = 6490;
constexpr UINT kCmdDesktopBase = 6460;
}  // namespace

// The suffix is cut off first, so a comma inside it is never read as a column count: "1001,3;A,2"
// gives map 1001, 3 columns and ";A,2" with its semicolon. A separator counts only after at least
// one character, so ";X" and ",3" both yield map 0, no columns and no suffix.
NavViewQuery ParseNavViewQuery(const CString& strQuery) {
  NavViewQuery q;
  CString text = strQuery;
  const int semi = text.Find(';');
  if (semi > 0) {
    q.strSuffix = text.Mid(semi);
    text = text.Left(semi);
  }
  const int comma = text.Find(',');
  if (comma > 0) {
    q.nMapId = std::atoi(text.Left(comma));
    q.nColumns = std::atoi(text.Mid(comma + 1));
  } else {
    q.nMapId = std::atoi(text);
  }
  return q;
}

// Whole division finds the tighter side, whose length less a fixed allowance (300 across, 400
// down) is then divided. A 400 x 300 view on 1200 x 1600 compares 3 with 5, so the width decides
// and (1200 - 300) / 400 gives 2. Raising the sizes to 1 avoids a division by zero.
int NavPrintScale(int w, int h, int horzRes, int vertRes) {
  w = std::max(1, w);
  h = std::max(1, h);
  const int d = (horzRes / w > vertRes / h) ? (vertRes - 400) / h : (horzRes - 300) / w;
  return std::max(1, d);
}

void PrintViewPage(CWnd* pView, CDC* pDC, int nKind, CPrintInfo* pInfo, const std::function<void(int)>& content) {
  if (pDC == nullptr || pView == nullptr) return;
  CRect client;
  pView->GetClientRect(&client);
  const int w = std::max(1, client.Width()), h = std::max(1, client.Height());
  const int horz = pDC->GetDeviceCaps(HORZRES), vert = pDC->GetDeviceCaps(VERTRES);
  const int d = NavPrintScale(w, h, horz, vert);
  const int offY = (nKind == 1 || nKind == 2) ? 200 : 0;
  const int offX = (nKind == 1 || nKind == 2) ? (horz - w * d) / 2 : 0;
  const int saved = pDC->SaveDC();
  const int curPage = pInfo ? (int)pInfo->m_nCurPage : 0;
  const int maxPage = pInfo ? (int)pInfo->GetMaxPage() : 0;
  // The header and footer are drawn before the mapping changes below, so they keep the device
  // context's incoming units and are not scaled by d.
  if (maxPage != 0) {
    CString frameTitle;
    if (CWnd* top = pView->GetTopLevelParent()) top->GetWindowText(frameTitle);
    DrawPrintHeaderFooter(pView, pDC, frameTitle, curPage, maxPage, PrintTimeText(CTime::GetCurrentTime()));
  }
  // The mode comes first because the extents have no effect in a fixed mode such as MM_TEXT. One
  // client unit then covers d device units.
  pDC->SetMapMode(MM_ANISOTROPIC);
  pDC->SetWindowExt(w, h);
  pDC->SetViewportExt(d * w, d * h);
  pDC->SetViewportOrg(offX, offY);
  content(d);
  pDC->RestoreDC(saved);
}

BEGIN_MESSAGE_MAP(CNavigationViewWnd, CChildViewWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_KEYDOWN()
  ON_MESSAGE(kMsgDataNotify, OnDataNotify)
  ON_MESSAGE(kMsgListChange, OnListChange)
  ON_MESSAGE(kMsgColorSet, OnColorSetChange)
  ON_MESSAGE(kMsgRefresh, OnIgnored)
  ON_MESSAGE(kMsgFontFaces, OnIgnored)
  ON_UPDATE_COMMAND_UI_RANGE(6105, 6107, OnUpdateDisabled)
  ON_UPDATE_COMMAND_UI(6203, OnUpdateDisabled)
  ON_UPDATE_COMMAND_UI_RANGE(5022, 5023, OnUpdateDisabled)
END_MESSAGE_MAP()

CNavigationViewWnd::CNavigationViewWnd() = default;
CNavigationViewWnd::~CNavigationViewWnd() = default;

int CNavigationViewWnd::OnCreate(LPCREATESTRUCT lpcs) {
  if (CChildViewWnd::OnCreate(lpcs) == -1) return -1;
  if (CStockMgr* mgr = CStockMgr::Get()) {
    if (!mgr->AddNotifyWnd(m_hWnd)) return -1;
    m_registered = true;
  }
  if (!m_panel.Create(this, CRect(0, 0, 0, 0), kGrid)) return -1;
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->UpdateListBars(0, nullptr);
  // Refresh is virtual, so a derived window's version runs here. It fills the panel, which must
  // therefore have been created by now.
  Refresh();
  return 0;
}

void CNavigationViewWnd::OnDestroy() {
  if (m_registered) {
    if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
    m_registered = false;
  }
  CChildViewWnd::OnDestroy();
}

void CNavigationViewWnd::OnSize(UINT nType, int cx, int cy) {
  CChildViewWnd::OnSize(nType, cx, cy);
  if (cx != 0 && cy != 0 && m_panel.m_hWnd) ShowAndPlace(&m_panel, 0, 0, cx, cy);
}

void CNavigationViewWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  m_panel.OnKey(nChar);
  CChildViewWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CNavigationViewWnd::PreTranslateMessage(MSG* pMsg) {
  // FALSE leaves the space to normal dispatch and keeps it from the base class's translation.
  if (pMsg->message == WM_CHAR && pMsg->wParam == ' ') return FALSE;
  return CChildViewWnd::PreTranslateMessage(pMsg);
}

void CNavigationViewWnd::ApplyLook() {
  m_panel.SetFontSizes(32, 32);
  if (CColorScheme* s = GetPaintHost()->GetColorScheme(this)) {
    m_panel.SetColors(s->GetStyle(), s->GetColor(20), s->GetColor(336), s->GetColor(337), s->GetColor(335), 255,
                      s->GetColor(331), s->GetColor(330), s->GetColor(333), s->GetColor(332), s->GetColor(334));
  }
  m_panel.Relayout();
}

void CNavigationViewWnd::Refresh() {
  CgoxDoc* doc = GetDocument();
  const NavViewQuery q = ParseNavViewQuery(doc ? doc->GetUrlQuery() : CString());
  // A query without a suffix leaves the earlier one in force.
  if (!q.strSuffix.IsEmpty()) m_strSuffix = q.strSuffix;
  CUserMenuConfig::ModuleMap map;
  const bool hasMap = GetUserMenuConfig().GetModuleMap(q.nMapId, map) != FALSE;
  int columns = q.nColumns;
  // The query's column count wins, then the map's own, then 2 when there is no map.
  if (columns == 0) columns = hasMap ? map.columns : 2;
  const int userFlags = GetDocHost()->GetUserType();
  CStringArray names, urls;
  for (const auto& item : map.items) {
    if (!NavItemShown(item.accFlag, userFlags)) continue;
    if (!item.name.IsEmpty()) names.Add(item.name);
    if (!item.url.IsEmpty()) urls.Add(item.url);
  }
  CString title = map.name;
  if (title.IsEmpty()) title.LoadString(kStrNoMap);
  int selected = 0;
  if (hasMap && !map.items.empty()) {
    // An unchanged map ends here, before the selection is set again, so a notice does not move the
    // user's place in the grid.
    if (m_panel.GetCount() > 0 && m_panel.GetNavGrid().SameContents(&names, &urls)) return;
    m_panel.ClearTexts();
    m_panel.ClearValues();
    m_panel.SetTitle(title);
    for (int i = 0; i < names.GetSize(); ++i) m_panel.AddText(names[i]);
    for (int i = 0; i < urls.GetSize(); ++i) m_panel.AddValue(urls[i]);
  } else {
    m_panel.SetTitle(title);
    m_panel.ClearTexts();
    m_panel.ClearValues();
    CString none;
    none.LoadString(kStrNoItems);
    m_panel.GetNavGrid().ShowMessage(none);
    selected = -1;
  }
  m_nColumns = columns;
  m_panel.SetColumns(columns);
  m_panel.SetCurrent(selected);
  ApplyLook();
}

CString CNavigationViewWnd::OpenItem(int nIndex) {
  CString name, url;
  if (nIndex < 0 || nIndex >= m_panel.GetCount() || !m_panel.GetItem(nIndex, &name, &url) || url.IsEmpty())
    return CString();
  const CString text = url + m_strSuffix;
  if (IDesktopFrame* frame = FindDesktopFrame(this)) frame->PostLinkCommand(kLinkType, text);
  return text;
}

BOOL CNavigationViewWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* nm = reinterpret_cast<const NMITEMGRID*>(lParam);
  if (nm != nullptr && nm->hdr.idFrom == kGrid) {
    OpenItem(nm->nIndex);
    *pResult = 0;
    return TRUE;
  }
  return CChildViewWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CNavigationViewWnd::OnDataNotify(WPARAM wParam, LPARAM) {
  if (wParam == 13 || wParam == 14) Refresh();
  return 0;
}

// The record must reach past byte 76 and its text must end in a zero byte, because strtol reads on
// without a length. The whole leading number counts: "2 maps" passes, "23" fails, and "x 2" fails
// because no digits were read.
BOOL IsNavMapListNotice(WPARAM wParam, const void* pRecord) {
  if (wParam != 3 || pRecord == nullptr) return FALSE;
  const auto* rec = static_cast<const unsigned char*>(pRecord);
  int32_t kind = 0;
  std::memcpy(&kind, rec + 72, sizeof kind);
  const char* text = reinterpret_cast<const char*>(rec + 76);
  if (kind != 18 || text[0] == '\0') return FALSE;
  char* end = nullptr;
  const long lead = std::strtol(text, &end, 10);
  return end != text && (lead == 2 || lead == 3);
}

LRESULT CNavigationViewWnd::OnListChange(WPARAM wParam, LPARAM lParam) {
  if (IsNavMapListNotice(wParam, reinterpret_cast<const void*>(lParam))) Refresh();
  return 0;
}

LRESULT CNavigationViewWnd::OnColorSetChange(WPARAM, LPARAM) {
  ApplyLook();
  return 0;
}

LRESULT CNavigationViewWnd::OnIgnored(WPARAM, LPARAM) { return 0; }

void CNavigationViewWnd::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

void CNavigationViewWnd::OnPrint(CDC* pDC, int nKind, int, CPrintInfo* pInfo) {
  if (!m_panel.m_hWnd) return;
  PrintViewPage(this, pDC, nKind, pInfo, [&](int d) { m_panel.Print(pDC, d); });
}

// ---- CNavigationWnd ----

BEGIN_MESSAGE_MAP(CNavigationWnd, CNavigationViewWnd)
  ON_MESSAGE(kMsgColorSet, OnIgnored)
  ON_MESSAGE(kMsgListChange, OnIgnored)
  ON_MESSAGE(kMsgAppearance, OnAppearance)
  ON_COMMAND(kCmdEscape, OnEscape)
END_MESSAGE_MAP()

void CNavigationWnd::Refresh() {
  CNavigationViewWnd::Refresh();
  m_panel.Relayout();
  m_panel.Invalidate();
}

// In this class the look follows message 0x60b; its map sends 0x604 to OnIgnored ahead of the base
// entry.
LRESULT CNavigationWnd::OnAppearance(WPARAM, LPARAM) {
  ApplyLook();
  return 0;
}

// Goes back only when the active desktop id is above 1 and one is remembered, -1 meaning none. The
// command id carries the target: desktop 3 is sent as 6463.
void CNavigationWnd::OnEscape() {
  IDesktopFrame* frame = FindDesktopFrame(this);
  CWnd* owner = FindOwnerFrame(this);
  if (frame == nullptr || owner == nullptr) return;
  const int remembered = frame->GetRememberedDesktopID();
  if (frame->GetActiveDesktopID() > 1 && remembered != -1) owner->SendMessage(WM_COMMAND, kCmdDesktopBase + remembered, 0);
}
