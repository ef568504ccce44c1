/*
 * Three nested windows share one headline list. The innermost paints and scrolls the grid, the bar
 * around it owns the list and the settings, and the host docks the bar and sizes it. The list is
 * reference counted and replaced as a whole on a rebuild, so the inner windows ask the bar for it
 * at each use instead of keeping a pointer. Service notices reach the bar, which swaps or extends
 * the list and then tells the title window to lay out again. Settings come the other way, through
 * the host's Apply, whose steps depend on their order.
 */
#include "miratholm/news/NewsBar.h"

#include <algorithm>
#include <cstring>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"

namespace {

constexpr int kColBack = 20;
constexpr UINT kMenuBar = 9421;

// Reads a fixed-size char field: strnlen stops at n, so a text that fills the whole array without
// a closing NUL is not read past its end.
CString Field(const char* p, size_t n) { return CString(p, static_cast<int>(strnlen(p, n))); }

}  // namespace

// ---- Title window ----

BEGIN_MESSAGE_MAP(CNewsBarTitleWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CNewsBarWnd* CNewsBarTitleWnd::Bar() const { return dynamic_cast<CNewsBarWnd*>(GetParent()); }

// NULL when the parent is no news bar or the bar has no list yet. The pointer is borrowed: the bar
// releases the old list on a rebuild, so do not hold it from one message to the next.
CNewsHeadlineList* CNewsBarTitleWnd::List() const {
  CNewsBarWnd* bar = Bar();
  return bar ? bar->GetHeadlineList() : nullptr;
}

int CNewsBarTitleWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (!m_scroll.Create(nullptr, nullptr, 0x50000301, CRect(0, 0, 0, 0), this, kScrollBar, nullptr,
                       scheme ? scheme->GetStyle() : 0))
    return -1;
  // The callbacks look the list and the font up at each call, since a rebuild replaces the list
  // object and a pointer stored here would go stale. They capture this, which is sound because the
  // grid is a member of this window.
  CNewsHeadlineGrid::Host host;
  host.list = [this] { return List(); };
  host.font = [this]() -> CFontRef* {
    CNewsBarWnd* bar = Bar();
    return bar ? bar->GetFont() : nullptr;
  };
  host.clicked = [this](int i) { OpenHeadline(i); };
  host.stripeByItem = FALSE;
  host.marker = FALSE;
  host.bandFromTime = TRUE;
  m_grid.SetHost(host);
  if (!m_grid.CreateGrid(this, kGrid)) return -1;
  m_grid.MeasureRowHeight();
  return 0;
}

void CNewsBarTitleWnd::OpenHeadline(int index) {
  CNewsHeadlineList* list = List();
  if (!list) return;
  // The selection moves first, so the clicked row is marked even when its header cannot be had or
  // no frame is found.
  m_grid.SetSelection(index);
  NEWS_HEADER h;
  if (!list->GetHeader(index, &h)) return;
  CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this);
  if (!frame) return;
  CNewsHeadlineItem* item = list->GetItem(index);
  const CString links = NewsSymbolLinks(item ? item->m_strSymbols : CString());
  const NewsHeader article = NewsToArticleHeader(h);
  // Must stay a SendMessage: article and links are locals of this call, and a posted message would
  // arrive after they are gone.
  frame->SendMessage(WM_SHOW_NEWS_ARTICLE, reinterpret_cast<WPARAM>(&article), reinterpret_cast<LPARAM>(&links));
}

void CNewsBarTitleWnd::LayoutChildren(int cx, int cy) {
  CNewsHeadlineList* list = List();
  // Asks how many rows fit the coming height cy, as the grid has not been moved yet. With 10
  // headlines and room for 3 rows the bar is needed; with exactly 10 rows it is not, and the grid
  // takes the full width. At cx 300 the grid normally gets 284 and the bar the last 16.
  const BOOL needed = list && m_grid.GetVisibleRowCount(cy) < list->GetCount();
  if (needed) {
    // In the frame's second full-screen mode the bar stands just right of the client area.
    const int w = IsFrameInFullScreenMode2(this) ? cx : std::max(cx - 16, 0);
    m_grid.MoveWindow(0, 0, w, cy);
    m_scroll.MoveWindow(w, 0, 16, cy);
    m_scroll.ShowWindow(SW_SHOW);
  } else {
    m_grid.MoveWindow(0, 0, cx, cy);
    m_scroll.MoveWindow(0, 0, 0, 0);
    m_scroll.ShowWindow(SW_HIDE);
  }
}

void CNewsBarTitleWnd::UpdateScrollBar() {
  CNewsHeadlineList* list = List();
  if (!list || !m_scroll.GetSafeHwnd()) return;
  SCROLLINFO si;
  std::memset(&si, 0, sizeof si);
  si.cbSize = sizeof si;
  si.fMask = SIF_DISABLENOSCROLL | SIF_RANGE | SIF_POS;
  si.nMin = 0;
  // The range counts headlines and the page counts visible rows: 10 headlines in 3 rows give 0 to
  // 9 with a page of 3, so by the usual scroll bar rule the last position is 7. An empty list
  // gives 0 to 0, not -1.
  si.nMax = std::max(list->GetCount() - 1, 0);
  si.nPos = m_grid.GetTopIndex();
  const int v = m_grid.GetVisibleRowCount();
  // Without a visible row the page flag stays off and the bar keeps the page it had.
  if (v > 0) {
    si.fMask |= SIF_PAGE;
    si.nPage = static_cast<UINT>(v);
  }
  m_scroll.SetScrollInfo(&si, TRUE);
}

void CNewsBarTitleWnd::InitLayout() {
  if (!m_grid.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  m_grid.SetupColumns(rc.Width());
  LayoutChildren(rc.Width(), rc.Height());
  UpdateScrollBar();
}

void CNewsBarTitleWnd::ResetView() {
  m_grid.Reset();
  CRect rc;
  GetClientRect(&rc);
  // Calls the size handler directly, although the size is unchanged, to get its layout and its
  // hiding of a grid that is too low for one row.
  OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
  Invalidate(FALSE);
}

void CNewsBarTitleWnd::RecalcLayout() {
  if (!m_grid.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  // Measured before the layout, because the number of rows that fit, and with it the need for a
  // scroll bar, follows from the row height of the new font.
  m_grid.MeasureRowHeight();
  LayoutChildren(rc.Width(), rc.Height());
  m_grid.SetColumnWidths(rc.Width());
  m_grid.KeepSelectionVisible(rc.Height());
  m_grid.Invalidate(TRUE);
  UpdateScrollBar();
  Invalidate(FALSE);
}

void CNewsBarTitleWnd::OnListCleared() {
  CNewsHeadlineList* list = List();
  if (!list) return;
  // With headlines still in the list the view keeps its place and just drops the headers it has
  // stored; an empty list has no place to keep, so the view starts over.
  if (list->GetCount() > 0)
    m_grid.ClearStoredHeaders();
  else
    ResetView();
  UpdateScrollBar();
  Invalidate(FALSE);
}

void CNewsBarTitleWnd::ScrollToNewest() {
  m_grid.Navigate(11);
  Invalidate(FALSE);
  UpdateScrollBar();
}

void CNewsBarTitleWnd::OnColorChanged() {
  Invalidate(FALSE);
  if (m_grid.GetSafeHwnd()) m_grid.Invalidate(TRUE);
  if (CColorScheme* s = GetPaintHost()->GetColorScheme(this)) m_scroll.ColorSetChange(s->GetStyle());
}

// The view stays on the headlines the user was looking at; at the top with the first one
// selected it follows the newest.
void CNewsBarTitleWnd::Refresh(BOOL changed) {
  if (!List()) {
    Invalidate(FALSE);
    return;
  }
  CRect rc;
  GetClientRect(&rc);
  // The new list may have crossed the point where the scroll bar is needed, so the children are
  // laid out before the view is anchored again.
  LayoutChildren(rc.Width(), rc.Height());
  UpdateScrollBar();
  if (m_grid.GetTopIndex() != 0 || m_grid.GetSelection() != 0) {
    m_grid.Reanchor();
    if (changed) m_grid.Invalidate(TRUE);
  } else {
    m_grid.Reanchor();
    if (changed) ScrollToNewest();
  }
  m_grid.Invalidate(TRUE);
  Invalidate(FALSE);
}

void CNewsBarTitleWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !m_grid.GetSafeHwnd()) return;
  // Not even one row fits: grid and scroll bar are hidden rather than showing a cut row. The other
  // branch shows the grid again once the height is back.
  if (cy < GetRowHeight()) {
    m_grid.MoveWindow(0, 0, 0, 0);
    m_grid.ShowWindow(SW_HIDE);
    m_scroll.MoveWindow(0, 0, 0, 0);
    m_scroll.ShowWindow(SW_HIDE);
  } else {
    m_grid.ShowWindow(SW_SHOW);
    LayoutChildren(cx, cy);
    m_grid.SetColumnWidths(cx);
    UpdateScrollBar();
  }
  Invalidate(FALSE);
}

void CNewsBarTitleWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* s = GetPaintHost()->GetColorScheme(this);
  // OnEraseBkgnd paints nothing, so the background has to be filled here; black stands in when
  // there is no colour scheme.
  dc.FillSolidRect(&rc, s ? s->GetColor(kColBack) : RGB(0, 0, 0));
}

void CNewsBarTitleWnd::OnKeyDown(UINT key, UINT, UINT) {
  const int top = m_grid.GetTopIndex();
  switch (key) {
    case VK_RETURN: OpenHeadline(m_grid.GetSelection()); break;
    case VK_PRIOR: m_grid.Navigate(5); break;
    case VK_NEXT: m_grid.Navigate(6); break;
    case VK_UP: m_grid.Navigate(1); break;
    case VK_DOWN: m_grid.Navigate(2); break;
    // Other keys leave before the scroll bar update, since they cannot have moved the view.
    default: return;
  }
  if (m_grid.GetTopIndex() != top) Invalidate(FALSE);
  UpdateScrollBar();
}

BOOL CNewsBarTitleWnd::OnMouseWheel(UINT, short delta, CPoint) {
  CNewsHeadlineList* list = List();
  if (!m_scroll.GetSafeHwnd() || !list || list->GetCount() < m_grid.GetVisibleRowCount()) return TRUE;
  // One line per full notch of 120: a delta of -240 gives k = -2 and two line-down messages, while
  // 60 gives 0 and no scrolling.
  const int k = delta / 120;
  for (int i = 0; i < std::abs(k); ++i) SendMessage(WM_VSCROLL, k < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
  return TRUE;
}

void CNewsBarTitleWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  const int top = m_grid.GetTopIndex();
  m_grid.ScrollByBar(code, pos);
  UpdateScrollBar();
  if (m_grid.GetTopIndex() != top) Invalidate(FALSE);
}

void CNewsBarTitleWnd::Print(CDC* dc, int scale) {
  if (!dc) return;
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* s = GetPaintHost()->GetColorScheme(this);
  dc->FillSolidRect(&rc, s ? s->GetColor(kColBack) : RGB(0, 0, 0));
  m_grid.PrintInParent(dc, scale);
  // The scroll bar where it stands, when the list shows it.
  if (IsScrollBarShown()) {
    CRect r;
    m_scroll.GetWindowRect(&r);
    ScreenToClient(&r);
    // The viewport origin is in device units, so the bar's place is multiplied by the scale: at
    // left 284 and scale 4 the origin moves 1136 to the right. The call returns the origin it
    // found, which must be put back for whatever the caller prints next.
    const CPoint old = dc->OffsetViewportOrg(r.left * scale, r.top * scale);
    m_scroll.Printing(dc);
    dc->SetViewportOrg(old);
  }
}

// ---- The bar ----

BEGIN_MESSAGE_MAP(CNewsBarWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_CONTEXTMENU()
  ON_MESSAGE(0x464, OnDataNotify)
  ON_MESSAGE(0x605, OnRefreshData)
  ON_MESSAGE(0x604, OnColorMsg)
  ON_MESSAGE(0x60b, OnColorMsg)
  ON_COMMAND(CNewsBarWnd::kCmdShowBar, OnShowNewsBar)
  ON_UPDATE_COMMAND_UI(CNewsBarWnd::kCmdShowBar, OnUpdateShowNewsBar)
  ON_COMMAND(CNewsBarWnd::kCmdSettings, OnNewsBarSettings)
  ON_UPDATE_COMMAND_UI(CNewsBarWnd::kCmdSettings, OnUpdateNewsBarSettings)
  ON_COMMAND_RANGE(6105, 6107, OnFontSizeCommand)
END_MESSAGE_MAP()

CNewsBarWnd::~CNewsBarWnd() {
  // Gives back the reference the bar holds on its current list; a caller that got the list from
  // GetHeadlineList without a reference of its own must not use it after this.
  if (m_list) m_list->Release();
  m_list = nullptr;
}

BOOL CNewsBarWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  // The host creates the bar with no class name, so one is registered here.
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
  return CWnd::PreCreateWindow(cs);
}

int CNewsBarWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  if (!m_title.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, m_hWnd,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTitle))))
    return -1;
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  return 0;
}

void CNewsBarWnd::OnDestroy() {
  // Taken off the manager's list while m_hWnd still names this window, so that no further notice
  // is sent to a dead handle.
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->RemoveNotifyWnd(m_hWnd);
  CWnd::OnDestroy();
  if (m_title.GetSafeHwnd()) m_title.DestroyWindow();
}

void CNewsBarWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0 || !m_title.GetSafeHwnd()) return;
  m_title.ShowWindow(SW_SHOW);
  m_title.MoveWindow(0, 0, cx, cy);
}

void CNewsBarWnd::OnSetFocus(CWnd*) {
  if (m_title.GetSafeHwnd()) m_title.SetFocus();
}

void CNewsBarWnd::OnContextMenu(CWnd*, CPoint pt) {
  CMenu menu;
  if (!LoadLayoutMenu(kMenuBar, menu)) return;
  // The bar is the menu's owner, so the chosen command comes back to this window's own message
  // map.
  if (CMenu* sub = menu.GetSubMenu(0)) sub->TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

void CNewsBarWnd::SetModeData(const CNewsBarModeData* data) {
  if (!data) return;
  m_settings = *data;
  // A size of 0 or less in the settings means none was chosen and gives 12.
  m_font.SetFontSize(m_settings.GetFontSize() > 0 ? m_settings.GetFontSize() : 12);
  m_font.SetTextFontFace(m_settings.GetTextFontFace());
}

CFontRef* CNewsBarWnd::GetFont() {
  // Sets the font up at first use when no settings have been applied yet. SetModeData then assigns
  // m_settings to itself, so that class's assignment must bear it.
  if (m_font.FontSize() <= 0) SetModeData(&m_settings);
  return m_font.GetFont(0, m_settings.GetTextFontFace().IsEmpty());
}

void CNewsBarWnd::Refresh() {
  // The stock manager may come after the main frame that made the bar: the bar joins it here
  // as well (a window is registered once).
  if (CStockMgr* mgr = CStockMgr::Get()) mgr->AddNotifyWnd(m_hWnd);
  // The list is built before the layout, which compares its count with the rows that fit.
  BuildHeadlineList(&m_list);
  m_title.InitLayout();
}

void CNewsBarWnd::ReloadAndReset() {
  BuildHeadlineList(&m_list);
  m_title.ResetView();
}

// A count of 0 or less means the rows of the settings. Three rows of 16 give 48, and the result is
// 0 while the grid has no window.
int CNewsBarWnd::CalcHeight(int rows) {
  if (rows <= 0) rows = m_settings.GetRows();
  return rows * m_title.GetRowHeight();
}

void CNewsBarWnd::BuildSourceFilter(CNewsSourceList* src) {
  NewsFillSources(src);
  src->SetFilterCategory(m_settings.m_nFilterCat);
  src->SetFilterProvider(m_settings.m_nFilterProvider);
  src->SetFilterSymbol(FALSE);
  NEWS_PROVIDER p;
  for (int i = 0; i < src->GetProviderCount(); ++i) {
    // Each provider is set on or off explicitly, and the inner loop ends at the first match. A
    // saved id that the service no longer lists matches nothing and has no effect; with no saved
    // ids, all are switched off. Categories below work the same way.
    BOOL on = FALSE;
    if (src->GetProvider(i, &p))
      for (INT_PTR k = 0; k < m_settings.m_arProvider.GetSize() && !on; ++k) on = m_settings.m_arProvider[k] == p.szID;
    src->SetProviderChecked(i, on);
  }
  NEWS_CATEGORY c;
  for (int i = 0; i < src->GetCategoryCount(); ++i) {
    BOOL on = FALSE;
    if (src->GetCategory(i, &c))
      for (INT_PTR k = 0; k < m_settings.m_arCat.GetSize() && !on; ++k) on = m_settings.m_arCat[k] == c.szID;
    src->SetCategoryChecked(i, on);
  }
}

BOOL CNewsBarWnd::BuildHeadlineList(CNewsHeadlineList** list) {
  CNewsHeadlineList* fresh = nullptr;
  if (!list || !NewsCreateList(&fresh)) return FALSE;
  CNewsSourceList src;
  BuildSourceFilter(&src);
  CStringArray codes, symbols;
  // The codes are gathered only with the category filter on; otherwise the query gets an empty
  // array.
  if (src.GetFilterCategory()) fresh->GetCheckedCategoryCodes(&src, &codes);
  fresh->Query(&src, &symbols, &codes, "", "", kMaxHeadlines);
  // The old list is released only once the new one exists, so a failed creation leaves the
  // caller's list as it was. On success the caller owns the new reference and must release it.
  if (*list) (*list)->Release();
  *list = fresh;
  return TRUE;
}

BOOL CNewsBarWnd::IsViewChanged(CNewsHeadlineList* older, CNewsHeadlineList* newer) {
  if (!older || !newer) return TRUE;
  const int v = m_title.Grid().GetVisibleRowCount(), t = m_title.Grid().GetTopIndex();
  // When either list fits the view completely, the view counts as changed without a comparison.
  if (older->GetCount() <= v || newer->GetCount() <= v) return TRUE;
  auto title = [](CNewsHeadlineList* l, int i) {
    NEWS_HEADER h;
    return l->GetHeader(i, &h) ? Field(h.szTitle, sizeof h.szTitle) : CString();
  };
  // Compares the titles of the top and bottom visible rows: with top 2 and 3 rows, those at 2 and
  // 4. A header that cannot be had counts as an empty title.
  return title(older, t) != title(newer, t) || title(older, t + v - 1) != title(newer, t + v - 1);
}

int CNewsBarWnd::InsertPushedHeadline(const NEWS_NOTICE* notice) {
  if (!m_list) return 0;
  CNewsSourceList src;
  BuildSourceFilter(&src);
  CStringArray codes, symbols;
  if (src.GetFilterCategory()) m_list->GetCheckedCategoryCodes(&src, &codes);
  // Uses the same filter and the same limit as a full build, so a pushed headline gets in on the
  // terms a rebuild would apply.
  return m_list->InsertNew(notice, &src, &symbols, &codes, "", "", kMaxHeadlines);
}

LRESULT CNewsBarWnd::OnDataNotify(WPARAM wParam, LPARAM lParam) {
  switch (static_cast<int>(wParam)) {
    case 12:
    case 16:
    case 17:
    case 19: {
      // Built into a local, not into m_list, because the comparison needs the old and the new list
      // side by side; the old one is released after it. If the build fails the bar is left without
      // a list, and the title window merely repaints.
      CNewsHeadlineList* fresh = nullptr;
      if (!BuildHeadlineList(&fresh)) fresh = nullptr;
      const BOOL changed = IsViewChanged(m_list, fresh);
      if (m_list) m_list->Release();
      m_list = fresh;
      m_title.Refresh(changed);
      break;
    }
    case 18: {
      if (!lParam || !m_list) break;
      const int inserted = InsertPushedHeadline(reinterpret_cast<const NEWS_NOTICE*>(lParam));
      // The list was extended in place, so there is no old one to compare. A view scrolled down
      // reports no change and stays on its headlines; at the top an inserted headline counts as
      // one.
      m_title.Refresh(m_title.Grid().GetTopIndex() == 0 && inserted != 0);
      break;
    }
    default: break;
  }
  return 0;
}

LRESULT CNewsBarWnd::OnRefreshData(WPARAM, LPARAM) {
  if (CStockMgr* mgr = CStockMgr::Get())
    if (CNewsCage* cage = mgr->GetNewsCage()) cage->ClearHeadlines();
  if (m_list) m_list->RequestUpdate(nullptr);
  m_title.OnListCleared();
  return 0;
}

LRESULT CNewsBarWnd::OnColorMsg(WPARAM, LPARAM) {
  OnColorChanged();
  return 0;
}

void CNewsBarWnd::OnColorChanged() {
  Invalidate(FALSE);
  m_title.OnColorChanged();
}

void CNewsBarWnd::PrintTo(CDC* dc, int scale) {
  if (!dc || !m_title.GetSafeHwnd()) return;
  CRect r;
  m_title.GetWindowRect(&r);
  ScreenToClient(&r);
  CPoint old = dc->OffsetViewportOrg(r.left * scale, r.top * scale);
  m_title.Print(dc, scale);
  dc->SetViewportOrg(old);
}

void CNewsBarWnd::OnShowNewsBar() {
  // Passed on to the frame, which keeps the master settings. Posted, so this handler returns
  // before the frame changes or hides the bar.
  if (CFrameWnd* f = GetPaintHost()->FindOwnerFrame(this)) f->PostMessage(WM_COMMAND, kCmdShowBar, 0);
}

void CNewsBarWnd::OnUpdateShowNewsBar(CCmdUI* cmd) {
  cmd->Enable(TRUE);
  cmd->SetCheck(TRUE);
}

void CNewsBarWnd::OnNewsBarSettings() {
  if (CFrameWnd* f = GetPaintHost()->FindOwnerFrame(this)) f->PostMessage(WM_COMMAND, kCmdSettings, 0);
}

void CNewsBarWnd::OnUpdateNewsBarSettings(CCmdUI* cmd) { cmd->Enable(TRUE); }

void CNewsBarWnd::OnFontSizeCommand(UINT) { m_title.RecalcLayout(); }

// ---- Host bar ----

BEGIN_MESSAGE_MAP(CNewsBarHost, CFloatingDialogBar)
  ON_MESSAGE(0x604, OnColorMsg)
  ON_MESSAGE(0x60b, OnStyleMsg)
  ON_UPDATE_COMMAND_UI(CNewsBarHost::kNewsBarId, OnUpdateNewsBar)
END_MESSAGE_MAP()

BOOL CNewsBarHost::CreateBar(CFrameWnd* frame) {
  if (!CreateDocking(frame, kIdsTitle, kBarId)) return FALSE;
  // Room for three rows of 16 plus the 6 that Apply also adds: 54 high.
  m_sizeDefault = CSize(300, 3 * 16 + 6);
  if (!m_bar.CreateEx(0, nullptr, "", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kNewsBarId))))
    return FALSE;
  DockAtBottom(frame);
  m_bar.SetFocus();
  m_bar.EnableWindow(TRUE);
  return TRUE;
}

CSize CNewsBarHost::CalcDynamicLayout(int nLength, DWORD dwMode) {
  // Docked, the bar spans the current view rather than the whole frame.
  if ((dwMode & (LM_VERTDOCK | LM_HORZDOCK)) && m_initialised && m_currentView) {
    CWnd* view = m_currentView();
    if (view != nullptr && view->GetSafeHwnd() != nullptr) {
      CRect rc;
      view->GetWindowRect(&rc);
      m_sizeDocked.cx = rc.Width();
      LayoutChildren(m_sizeDocked.cx, m_sizeDocked.cy);
    }
  }
  return CFloatingDialogBar::CalcDynamicLayout(nLength, dwMode);
}

void CNewsBarHost::Apply(const CNewsBarModeData& settings, BOOL shown, BOOL initial) {
  if (!m_bar.GetSafeHwnd()) return;
  // A copy, not the pointer: SetModeData below overwrites the bar's settings, and the comparisons
  // after it need the old values.
  const CNewsBarModeData before = *m_bar.GetModeData();
  // A bar that comes into view takes the store as it is now (it was not told while hidden from
  // before the login).
  const BOOL appearing = shown && !IsVisible();
  if (initial || !m_initialised || appearing) {
    m_bar.Refresh();
    m_initialised = TRUE;
  }
  m_bar.SetModeData(&settings);
  // A new filter lists other headlines; more rows or another font keep the view where it is.
  if (before.IsFilterDifferent(&settings) || initial) m_bar.ReloadAndReset();
  if (before.GetFontSize() != settings.GetFontSize() || before.GetTextFontFace() != settings.GetTextFontFace())
    m_bar.OnFontChanged();
  // Follows the font step because the row height must already be that of the new font, and
  // precedes ShowControlBar so that the bar is shown at the new height.
  m_sizeDocked.cy = m_bar.CalcHeight(0) + 6;
  if (CFrameWnd* frame = GetDockingFrame()) frame->ShowControlBar(this, shown, FALSE);
  CRect rc;
  GetClientRect(&rc);
  if (rc.Width() > 0 && rc.Height() > 0) LayoutChildren(rc.Width(), rc.Height());
  m_bar.SendMessage(0x604, 0, 0);
}

void CNewsBarHost::LayoutChildren(int cx, int cy) {
  if (!m_bar.GetSafeHwnd() || cx <= 4 || cy <= 2) return;
  // Leaves 2 at the left, top and right and nothing at the bottom: 300 by 54 gives a bar of 296 by
  // 52, enough for the 48 of three rows. This call also makes the bar visible, as it is created
  // without WS_VISIBLE.
  m_bar.SetWindowPos(nullptr, 2, 2, cx - 4, cy - 2, SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CNewsBarHost::OnUpdateNewsBar(CCmdUI* cmd) { cmd->Enable(TRUE); }

// Both notices go on to the hosted window as they came, with no arguments.
LRESULT CNewsBarHost::OnColorMsg(WPARAM, LPARAM) {
  if (m_bar.GetSafeHwnd()) m_bar.SendMessage(0x604, 0, 0);
  return 0;
}

LRESULT CNewsBarHost::OnStyleMsg(WPARAM, LPARAM) {
  if (m_bar.GetSafeHwnd()) m_bar.SendMessage(0x60b, 0, 0);
  return 0;
}
