#include "miratholm/panes/sector/CSectorMemberGrid.h"

#include <algorithm>
#include <ctime>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/QuoteCellPaint.h"
#include "miratholm/common/paint/WndDCHelpers.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/panes/sector/SectorHost.h"
#include "miratholm/panes/sector/SectorValues.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColBack = 20, kColText = 21, kColTitle = 22, kColFlat = 27, kColUp = 28, kColDown = 29;
constexpr int kColHeader = 41, kColSelect = 22, kColMarkFill = 35, kColMarkFrame = 60;
constexpr UINT kMarkTimer = 1;

// The settings' eight fields and their titles.
const int kFields[CSectorModeData::kFields] = {SF_PRICE, SF_CHANGE, SF_CHANGEPCT, SF_VOLUME,
                                               SF_TOTALVOL, SF_BID, SF_ASK, SF_HIGH};
const char* const kTitles[CSectorModeData::kFields] = {"成交", "漲跌", "幅度", "單量", "總量", "買進", "賣出", "最高"};

CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

}  // namespace

BEGIN_MESSAGE_MAP(CSectorMemberGrid, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_DESTROY()
  ON_BN_CLICKED(kIdPageButton, OnPageButton)
END_MESSAGE_MAP()

namespace {
constexpr int kBarWidth = 16;
constexpr UINT kStrPageTip = 43671;
}  // namespace

bool CSectorMemberGrid::NeedsScrollBar() const {
  return m_host && m_rowHeight > 0 && m_host->GetMemberCount() > VisibleRows();
}

void CSectorMemberGrid::LayoutScrollBar() {
  if (!m_hWnd || !m_scroll.GetSafeHwnd()) return;
  CRect c;
  GetClientRect(&c);
  m_height = c.Height();
  const bool want = NeedsScrollBar() && c.Width() > 4 * kBarWidth && c.Height() > 2 * kBarWidth;
  if (want) {
    m_scroll.MoveWindow(c.right - kBarWidth, 0, kBarWidth, c.Height() - kBarWidth, FALSE);
    m_pageButton.MoveWindow(c.right - kBarWidth, c.Height() - kBarWidth, kBarWidth, kBarWidth, FALSE);
  } else {
    m_pageButton.MoveWindow(0, 0, 0, 0, FALSE);
    SetTopRow(0);
  }
  m_scroll.ShowWindow(want ? SW_SHOWNA : SW_HIDE);
  m_pageButton.ShowWindow(want ? SW_SHOWNA : SW_HIDE);
  if (want != m_scrollShown) {
    m_scrollShown = want;
    Invalidate(FALSE);
  }
  UpdateScrollRange();
}

void CSectorMemberGrid::UpdateScrollRange() {
  if (!m_scroll.GetSafeHwnd()) return;
  const int n = m_host ? m_host->GetMemberCount() : 0;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = std::max(n - 1, 0);
  si.nPage = static_cast<UINT>(VisibleRows());
  si.nPos = m_top;
  m_scroll.SetScrollInfo(&si, TRUE);
}

void CSectorMemberGrid::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  LayoutScrollBar();
  SetTopRow(m_top);
}

void CSectorMemberGrid::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  const int page = VisibleRows();
  switch (code) {
    case SB_LINEUP: SetTopRow(m_top - 1); break;
    case SB_LINEDOWN: SetTopRow(m_top + 1); break;
    case SB_PAGEUP: SetTopRow(m_top - page); break;
    case SB_PAGEDOWN: SetTopRow(m_top + page); break;
    case SB_TOP: SetTopRow(0); break;
    case SB_BOTTOM: SetTopRow(m_host ? m_host->GetMemberCount() : 0); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTopRow(static_cast<int>(pos)); break;
    default: return;
  }
}

void CSectorMemberGrid::SetAutoPage(bool on, int seconds) {
  seconds = std::clamp(seconds, 1, 3600);
  if (m_pageButton.GetSafeHwnd()) m_pageButton.SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  // The same state keeps its running period.
  if (on == m_autoPage && seconds == m_pageSeconds) return;
  m_autoPage = on;
  m_pageSeconds = seconds;
  if (!m_hWnd) return;
  KillTimer(kPageTimer);
  if (on) SetTimer(kPageTimer, static_cast<UINT>(seconds) * 1000, nullptr);
}

void CSectorMemberGrid::ApplyAutoPageSettings() {
  CSectorModeData* md = m_host ? m_host->SectorSettings() : nullptr;
  if (md) SetAutoPage(md->GetCycleMode() != 0, md->GetCycleSec());
}

void CSectorMemberGrid::PageOnce() {
  const int n = m_host ? m_host->GetMemberCount() : 0, page = VisibleRows();
  if (!m_autoPage || !NeedsScrollBar() || n <= page) return;
  // A page on; the last page ends flush with the last row once, then back to the first.
  int top = m_top + page;
  if (m_top + page >= n) top = 0;
  else if (top + page > n) top = n - page;
  SetTopRow(top);
}

void CSectorMemberGrid::OnPageButton() {
  SetAutoPage(!m_autoPage, [&] {
    CSectorModeData* md = m_host ? m_host->SectorSettings() : nullptr;
    return md ? md->GetCycleSec() : 5;
  }());
  if (CSectorModeData* md = m_host ? m_host->SectorSettings() : nullptr) md->SetCycleMode(m_autoPage ? 1 : 0);
  if (CWnd* parent = GetParent()) parent->SetFocus();
}

void CSectorMemberGrid::OnDestroy() {
  KillTimer(kPageTimer);
  KillTimer(kMarkTimer);
  CWnd::OnDestroy();
}

long CSectorMemberGrid::Now() const { return m_now ? m_now() : static_cast<long>(std::time(nullptr)); }

bool CSectorMemberGrid::IsMarked(const std::string& symbol, int field) const { return m_marks.IsMarked({symbol, field}, Now()); }

void CSectorMemberGrid::OnTimer(UINT_PTR id) {
  if (id == kPageTimer) {
    PageOnce();
    return;
  }
  if (id != kMarkTimer) {
    CWnd::OnTimer(id);
    return;
  }
  // Marks that ran out are painted away; the timer stops with the last one.
  const bool any = m_marks.Expire(Now());
  Invalidate(FALSE);
  if (!any) {
    KillTimer(kMarkTimer);
    m_timer = false;
  }
}

BOOL CSectorMemberGrid::Create(ISectorHost* host, CWnd* parent) {
  m_host = host;
  if (!CWnd::Create(nullptr, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), parent, kId)) return FALSE;
  CColorScheme* scheme = host ? host->SectorScheme() : nullptr;
  m_scroll.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kIdScrollBar, nullptr,
                  scheme ? scheme->GetStyle() : 0);
  // A push-like check box: pressed while the pages turn by themselves.
  m_pageButton.Create(Acp("頁"), WS_CHILD | BS_CHECKBOX | BS_PUSHLIKE | BS_CENTER, CRect(0, 0, 0, 0), this, kIdPageButton);
  if (m_pageTip.Create(this)) {
    CString tip;
    tip.LoadString(kStrPageTip);
    m_pageTip.AddWindowTool(&m_pageButton, tip);
  }
  ApplyAutoPageSettings();
  return TRUE;
}

std::vector<int> CSectorMemberGrid::Fields() const {
  std::vector<int> cols;
  CSectorModeData* md = m_host ? m_host->SectorSettings() : nullptr;
  if (md == nullptr) return cols;
  for (int i = 0; i < CSectorModeData::kFields; ++i)
    if (md->GetShowField(i)) cols.push_back(i);
  if (cols.empty()) cols = {0, 1, 2};
  return cols;
}

int CSectorMemberGrid::VisibleRows() const {
  return m_rowHeight > 0 ? std::max((m_height - m_bodyTop) / m_rowHeight, 1) : 1;
}

void CSectorMemberGrid::SetTopRow(int top) {
  const int n = m_host ? m_host->GetMemberCount() : 0;
  top = std::clamp(top, 0, std::max(n - VisibleRows(), 0));
  if (top != m_top) {
    m_top = top;
    if (m_hWnd) Invalidate(FALSE);
  }
  UpdateScrollRange();
}

void CSectorMemberGrid::EnsureVisible(int i) {
  if (i < 0) return;
  if (i < m_top) SetTopRow(i);
  else if (i >= m_top + VisibleRows()) SetTopRow(i - VisibleRows() + 1);
}

void CSectorMemberGrid::OnPaint() {
  CPaintDC pdc(this);
  if (m_host == nullptr || m_host->IsDraggingSplitter()) return;
  CRect client;
  GetClientRect(&client);
  PaintClientOffScreen(this, &pdc, [&](CDC* dc) {
    m_painting = true;
    Paint(dc, client);
    m_painting = false;
  });
}

void CSectorMemberGrid::Paint(CDC* dc, const CRect& rect) {
  dc->FillSolidRect(&rect, m_host->SectorColor(kColBack));
  CSectorModeData* md = m_host->SectorSettings();
  if (md == nullptr) return;
  CFontRef* font = md->GetFont(0);
  const int h = font ? font->GetHeight() : 14;
  m_rowHeight = h + 5;
  m_height = rect.Height();
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  dc->SetBkMode(TRANSPARENT);
  m_shown = Fields();
  // Fields that would not fit seven digits each stay out, from the last one on.
  const int digit = font ? std::max(font->GetDigitWidth(), 6) : 7;
  while (!m_shown.empty() && rect.Width() / (static_cast<int>(m_shown.size()) + 2) < digit * 7) m_shown.pop_back();
  const int n = static_cast<int>(m_shown.size()) + 1;
  // The scroll bar takes the right strip of the window (not of a print).
  const bool onWindow = m_painting;
  if (onWindow && NeedsScrollBar() != m_scrollShown) LayoutScrollBar();
  const int w = rect.Width() - (onWindow && m_scrollShown ? kBarWidth : 0);
  m_edges.clear();
  // The name column takes two shares.
  for (int c = 0; c <= n; ++c) m_edges.push_back(rect.left + (c == 0 ? 0 : w * (c + 1) / (n + 1)));
  int y = rect.top;
  const int sortField = m_host->SortField(), sortType = m_host->SortDirection();
  if (md->GetShowHeader()) {
    m_header = {rect.left, y, rect.left + w, y + m_rowHeight};
    dc->FillSolidRect(&m_header, m_host->SectorColor(kColHeader));
    dc->SetTextColor(m_host->SectorColor(kColTitle));
    for (int c = 0; c < n; ++c) {
      CString t = c == 0 ? Acp("名稱") : Acp(kTitles[m_shown[static_cast<size_t>(c - 1)]]);
      if (c > 0 && m_shown[static_cast<size_t>(c - 1)] == sortField && sortType) t += sortType == 1 ? Acp("▼") : Acp("▲");
      RECT cell = {m_edges[static_cast<size_t>(c)] + 2, y, m_edges[static_cast<size_t>(c) + 1] - 3, y + m_rowHeight};
      dc->DrawText(t, &cell, (c == 0 ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    y += m_rowHeight;
  } else {
    m_header = {0, 0, 0, 0};
  }
  m_bodyTop = y;
  const int count = m_host->GetMemberCount();
  m_top = std::clamp(m_top, 0, std::max(count - VisibleRows(), 0));
  const int selected = m_host->SelectedMember();
  for (int i = m_top; i < count && y + m_rowHeight <= rect.bottom; ++i, y += m_rowHeight) {
    CStockKey* key = m_host->GetMemberStockKey(i);
    if (key == nullptr) continue;
    if (i == selected) {
      RECT sel = {rect.left, y, rect.right, y + m_rowHeight};
      dc->Draw3dRect(&sel, m_host->SectorColor(kColSelect), m_host->SectorColor(kColSelect));
    }
    const long change = key->GetField(SF_CHANGE);
    CString name;
    key->GetName(name);
    dc->SetTextColor(m_host->SectorColor(kColText));
    RECT cell = {m_edges[0] + 2, y, m_edges[1] - 3, y + m_rowHeight};
    dc->DrawText(name, &cell, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (i == m_hover) sector::UnderlineCellText(dc, cell, y, m_rowHeight, name, m_host->SectorColor(kColText));
    for (size_t c = 0; c < m_shown.size(); ++c) {
      const int f = kFields[m_shown[c]];
      CString text("--");
      key->GetFieldString(f, text, f == SF_CHANGE ? 1 : 0);
      const bool moving = f == SF_PRICE || f == SF_CHANGE || f == SF_CHANGEPCT;
      dc->SetTextColor(moving && change != sector::kNoField
                           ? m_host->SectorColor(change > 0 ? kColUp : change < 0 ? kColDown : kColFlat)
                           : m_host->SectorColor(kColText));
      RECT vc = {m_edges[c + 1] + 2, y, m_edges[c + 2] - 3, y + m_rowHeight};
      CString id;
      key->GetID(id);
      if (m_marks.Note({id.GetString(), m_shown[c]}, text, Now())) {
        sector::DrawChangeMark(dc, {m_edges[c + 1] + 1, y + 1, m_edges[c + 2] - 1, y + m_rowHeight - 1},
                               m_host->SectorColor(kColMarkFill), m_host->SectorColor(kColMarkFrame));
        if (!m_timer && m_hWnd) m_timer = SetTimer(kMarkTimer, 500, nullptr) != 0;
      }
      if (f == SF_PRICE && md->GetShowSuttle() && text != "--") {
        // The quote's status mark (halted, delayed, closed ...) at the cell's right, the price
        // beside it.
        const COLORREF flat = m_host->SectorColor(kColFlat), up = m_host->SectorColor(kColUp),
                       down = m_host->SectorColor(kColDown);
        vc = DrawCellStatusMark(dc, font, m_host->SectorScheme(), vc, static_cast<int>(key->GetField(SF_STATE)),
                                static_cast<int>(key->GetField(SF_NOTICE)), static_cast<int>(key->GetField(SF_PRICE)),
                                static_cast<int>(key->GetField(SF_COMPARE)), flat, up, down, key->GetExchID(),
                                static_cast<int>(key->GetField(714)), FALSE, -1);
      } else if (f == SF_CHANGE && md->GetShowUpDownSymbol() && change != sector::kNoField && change != 0 &&
                 text != "--") {
        // An up or down triangle before the change.
        const int tw = dc->GetTextExtent(text).cx, h = m_rowHeight;
        RECT mark = {std::max<int>(vc.left, vc.right - tw - digit * 2), y + h / 5, 0, y + h - h / 5};
        mark.right = mark.left + digit * 3 / 2;
        if (mark.right < vc.right - tw) FillTriangle(dc, mark, m_host->SectorColor(change > 0 ? kColUp : kColDown), change > 0);
      }
      dc->DrawText(text, &vc, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
  }
}

int CSectorMemberGrid::RowAt(CPoint p) const {
  if (m_rowHeight <= 0 || p.y < m_bodyTop) return -1;
  const int i = m_top + (p.y - m_bodyTop) / m_rowHeight;
  return m_host && i < m_host->GetMemberCount() && (i - m_top + 1) * m_rowHeight + m_bodyTop <= m_height ? i : -1;
}

int CSectorMemberGrid::MemberAt(CPoint p, CRect* cell) const {
  if (m_edges.size() < 2 || p.x < m_edges[0] || p.x >= m_edges[1]) return -1;
  const int i = RowAt(p);
  if (i >= 0 && cell) *cell = CRect(m_edges[0], m_bodyTop + (i - m_top) * m_rowHeight, m_edges[1], m_bodyTop + (i - m_top + 1) * m_rowHeight);
  return i;
}

void CSectorMemberGrid::OnMouseMove(UINT flags, CPoint point) {
  if (!m_tracking) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    m_tracking = ::TrackMouseEvent(&track) != FALSE;
  }
  const int hover = MemberAt(point, nullptr);
  if (hover != m_hover) {
    m_hover = hover;
    Invalidate(FALSE);
  }
  CWnd::OnMouseMove(flags, point);
}

BOOL CSectorMemberGrid::OnMouseWheel(UINT, short delta, CPoint) {
  SetTopRow(m_top + (delta > 0 ? -3 : 3));
  return TRUE;
}

void CSectorMemberGrid::OnLButtonDown(UINT flags, CPoint point) {
  if (m_host && CRect(m_header).PtInRect(point)) {
    for (size_t c = 1; c + 1 < m_edges.size(); ++c)
      if (point.x >= m_edges[c] && point.x < m_edges[c + 1] && c - 1 < m_shown.size()) {
        m_host->OnFieldHeaderClicked(m_shown[c - 1]);
        break;
      }
  } else if (m_host) {
    if (const int i = RowAt(point); i >= 0) m_host->OnMemberClicked(i, FALSE);
  }
  CWnd::OnLButtonDown(flags, point);
}

void CSectorMemberGrid::OnLButtonDblClk(UINT flags, CPoint point) {
  if (const int i = RowAt(point); i >= 0 && m_host) m_host->OnMemberClicked(i, TRUE);
  CWnd::OnLButtonDblClk(flags, point);
}

void CSectorMemberGrid::OnContextMenu(CWnd*, CPoint point) {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
}

void CSectorMemberGrid::OnMouseLeave() {
  // The mouse left: no name is underlined and no tip is shown.
  m_tracking = false;
  m_hover = -1;
  Invalidate(FALSE);
}
