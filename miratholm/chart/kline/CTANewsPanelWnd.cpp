/*
 * Hosts a headline list and a flat scroll bar as child windows and keeps the two in step.
 * SetQuery, news notifications and font changes go to the list first and then to Layout, which
 * asks the list whether its rows fit and places both children to match. UpdateScrollInfo copies
 * the list's position to the bar, while OnVScroll carries the bar's commands back to the list. The
 * symbol, date and day count of the last query are kept so that a provider notification can repeat
 * it.
 */
#include "miratholm/chart/kline/CTANewsPanelWnd.h"

#include <algorithm>

#include "clientlibs/HalpProxy/HalpNews.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

BEGIN_MESSAGE_MAP(CTANewsPanelWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {
constexpr int kColBack = 20;
}  // namespace

CTANewsPanelWnd::CTANewsPanelWnd() = default;

CTANewsPanelWnd::~CTANewsPanelWnd() = default;

BOOL CTANewsPanelWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  // A class registered with style 0 has no background brush, so the panel's own pixels come from
  // OnPaint alone.
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
  return CWnd::PreCreateWindow(cs);
}

int CTANewsPanelWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // Both children start empty; Layout gives them their places once the panel has a size. Returning
  // -1 from this handler makes the panel's creation fail.
  const RECT none = {0, 0, 0, 0};
  if (!m_list.Create(this, none, kListId)) return -1;
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!m_bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, none, this, kBarId, nullptr,
                    scheme ? scheme->GetStyle() : 0))
    return -1;
  m_list.AddColumns();
  // The keys and the wheel scroll the list itself: the bar follows.
  m_list.onScrolled = [this] { RecalcLayout(); };
  return 0;
}

BOOL CTANewsPanelWnd::SetQuery(const CString& symbol, const CString& date, int days, int mode) {
  m_strSymbol = symbol;
  m_strDate = date;
  m_nDays = days;
  // The old rows go before the new read. The mode is not kept here: OnDataNotify asks the list for
  // it when it repeats the query.
  m_list.ClearData();
  const BOOL read = m_list.SetQuery(symbol, date, days, mode, TRUE, TRUE);
  RecalcLayout();
  return read;
}

BOOL CTANewsPanelWnd::OnDataNotify(int kind, const void* data) {
  BOOL changed = FALSE;
  switch (kind) {
    case HALPS_NEWSPROVIDERS:
    case HALPS_NEWSDIRECTORY:
      // A provider joined or the providers' days were read anew: only the providers' headlines
      // are read again.
      if (!m_strSymbol.IsEmpty() && m_list.GetMode() != 1)
        changed = m_list.SetQuery(m_strSymbol, m_strDate, m_nDays, m_list.GetMode(), TRUE, FALSE);
      break;
    case HALPS_NEWSHEADLINE:
    case HALPS_NEWSHEADLINES:
      // The record is read as a NEWS_NOTICE for these two kinds only, and a null one counts as no
      // change.
      changed = data && m_list.OnNewsNotice(static_cast<const NEWS_NOTICE*>(data));
      break;
    default:
      break;
  }
  if (changed && m_hWnd) {
    RecalcLayout();
    Invalidate(FALSE);
    m_list.Invalidate(FALSE);
  }
  return changed;
}

BOOL CTANewsPanelWnd::OnKey(UINT key) {
  switch (key) {
    case VK_RETURN:
      m_list.OpenSelected();
      return TRUE;
    case VK_UP:
    case VK_DOWN:
      // ScrollBy takes a command code: 5 and 6 for these keys, 0 to 4 for the bar's commands in
      // OnVScroll.
      m_list.ScrollBy(key == VK_UP ? 5 : 6);
      UpdateScrollInfo();
      return TRUE;
    default:
      return FALSE;
  }
}

void CTANewsPanelWnd::ClearData() {
  m_list.ClearData();
  if (!m_hWnd) return;
  Invalidate(FALSE);
  m_list.Invalidate(FALSE);
}

void CTANewsPanelWnd::OnFontChanged() {
  // Rows are measured before the layout, because the layout asks the list whether they fit.
  m_list.MeasureRowHeight();
  RecalcLayout();
  if (!m_hWnd) return;
  Invalidate(FALSE);
  m_list.Invalidate(FALSE);
}

void CTANewsPanelWnd::OnColorSchemeChanged(int colorStyle) {
  if (m_bar.m_hWnd) m_bar.ColorSetChange(colorStyle);
  if (!m_hWnd) return;
  Invalidate(FALSE);
  m_list.Invalidate(FALSE);
}

void CTANewsPanelWnd::RecalcLayout() {
  if (!m_hWnd) return;
  RECT r;
  GetClientRect(&r);
  Layout(r.right - r.left, r.bottom - r.top);
}

void CTANewsPanelWnd::Layout(int cx, int cy) {
  if (!m_list.m_hWnd) return;
  // The rows that fit depend on the height alone: the bar is wanted when they do not all fit.
  // The list is moved only when its size changes, so a scroll redraws only the rows it uncovers.
  RECT at;
  // The new height is applied first, still at the old width, so that NeedsScrollBar answers for
  // the height the list will really have.
  m_list.GetClientRect(&at);
  if (at.bottom - at.top != cy) m_list.MoveWindow(0, 0, at.right > at.left ? at.right - at.left : cx, cy, TRUE);
  // The second full-screen mode never shows the bar.
  const BOOL bar = m_bar.m_hWnd && cx > 2 * kBarWidth && m_list.NeedsScrollBar() && !IsFrameInFullScreenMode2(this);
  // A panel 300 wide gives the list 284 and puts the bar at 284 to 300. At 32 or narrower the list
  // takes the whole width.
  const int width = bar ? cx - kBarWidth : cx;
  m_list.GetClientRect(&at);
  if (at.right - at.left != width || at.bottom - at.top != cy) m_list.MoveWindow(0, 0, width, cy, TRUE);
  if (!bar) {
    if (m_bar.m_hWnd && m_bar.IsWindowVisible()) m_bar.ShowWindow(SW_HIDE);
    return;
  }
  RECT place;
  m_bar.GetWindowRect(&place);
  ScreenToClient(&place);
  if (place.left != cx - kBarWidth || place.top != 0 || place.right != cx || place.bottom != cy)
    m_bar.MoveWindow(cx - kBarWidth, 0, kBarWidth, cy, TRUE);
  UpdateScrollInfo();
  if (!m_bar.IsWindowVisible()) m_bar.ShowWindow(SW_SHOWNA);
}

// With 40 headlines and 10 visible rows the range is 0 to 39 and the page 10, so the thumb's last
// position is 30.
void CTANewsPanelWnd::UpdateScrollInfo() {
  if (!m_bar.m_hWnd) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_DISABLENOSCROLL | SIF_POS;
  si.nPos = m_list.GetTopItem();
  // With no headlines the range stays as it was.
  if (const int n = m_list.GetItemCount(); n > 0) {
    si.fMask |= SIF_RANGE;
    si.nMin = 0;
    si.nMax = n - 1;
  }
  if (const int page = m_list.GetVisibleRows(); page > 0) {
    si.fMask |= SIF_PAGE;
    si.nPage = static_cast<UINT>(page);
  }
  m_bar.SetScrollInfo(&si, TRUE);
  m_bar.Invalidate(FALSE);
}

void CTANewsPanelWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A minimised or empty panel keeps its last layout.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  Layout(cx, cy);
  Invalidate(FALSE);
}

void CTANewsPanelWnd::OnPaint() {
  CPaintDC dc(this);
  RECT r;
  GetClientRect(&r);
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  dc.FillSolidRect(&r, scheme ? scheme->GetColor(kColBack) : RGB(255, 255, 255));
}

void CTANewsPanelWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  if (!m_list.m_hWnd || !m_list.NeedsScrollBar()) return;
  switch (code) {
    case SB_LINEUP: m_list.ScrollBy(0); break;
    case SB_LINEDOWN: m_list.ScrollBy(1); break;
    case SB_PAGEUP: m_list.ScrollBy(2); break;
    case SB_PAGEDOWN: m_list.ScrollBy(3); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: m_list.ScrollBy(4, static_cast<int>(pos)); break;
    // Other codes, such as the end of a scroll, move nothing and need no update of the bar.
    default: return;
  }
  UpdateScrollInfo();
}

void CTANewsPanelWnd::Print(CDC* dc, int scale) {
  if (!dc || !m_list.m_hWnd) return;
  // Gives a child's rectangle in the panel's client coordinates. Print multiplies it by scale: a
  // bar at left 284 and scale 4 is drawn 1136 to the right of the origin.
  auto at = [this](CWnd& child) {
    RECT r;
    child.GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  const RECT lr = at(m_list);
  const CPoint origin = dc->GetViewportOrg();
  dc->SetViewportOrg(origin.x + lr.left * scale, origin.y + lr.top * scale);
  m_list.DrawAll(dc);
  // The origin is put back after each child, so the offsets do not add up and the caller gets its
  // dc back as it was.
  dc->SetViewportOrg(origin.x, origin.y);
  if (m_bar.m_hWnd && m_bar.IsWindowVisible()) {
    const RECT br = at(m_bar);
    dc->SetViewportOrg(origin.x + br.left * scale, origin.y + br.top * scale);
    m_bar.Printing(dc);
    dc->SetViewportOrg(origin.x, origin.y);
  }
}
