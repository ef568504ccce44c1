/*
 * Runs a view of several pages, each a split window of cells, with the tab bar, focus, commands
 * and keys around them. OnCreate builds the split windows and tabs from the document's page data,
 * then posts a message for the initial update, which creates the cells of the current page;
 * another page can get its cells when SwitchPage first reaches it. Two members steer nearly
 * everything: m_nCurrentPage picks the split window the cell accessors look at, and m_pActiveFrame
 * is the cell that gets focus, commands and keys. Both are mirrored in the page data's Active
 * values and have to change together with them. New panes are collected in a queue and get their
 * own initial update after the split window has its size.
 */
#include "miratholm/layout/CPageViewWnd.h"

#include <algorithm>

#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/store/CPageArea.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageListSync.h"
#include "miratholm/layout/CPageSplitWnd.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"

namespace {

// Stands in when a view has no host, so callers of GetHost need no null check.
IPageViewHost& NullHost() {
  static IPageViewHost host;
  return host;
}

// A local static is initialised on first use, so the provider can be set from other static
// initialisers whatever their order.
PageViewHostProvider& Provider() {
  static PageViewHostProvider provider = nullptr;
  return provider;
}

// Posted at creation: the initial update of a view whose host view does not call it.
constexpr UINT kMsgDeferredInitialUpdate = WM_APP + 0x31;

}  // namespace

// Has to be called before a view's window is created to affect that view, since OnCreate is where
// the provider is asked for a host.
void SetPageViewHostProvider(PageViewHostProvider provider) { Provider() = provider; }
PageViewHostProvider GetPageViewHostProvider() { return Provider(); }

IMPLEMENT_DYNCREATE(CPageViewWnd, CWnd)

BEGIN_MESSAGE_MAP(CPageViewWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_MESSAGE(WM_PANE_COLOR_CHANGED, OnColorChanged)
  ON_MESSAGE(WM_TABBAR_PAGE_SELECT, OnPageTabSelect)
  ON_MESSAGE(kMsgDeferredInitialUpdate, OnDeferredInitialUpdate)
  ON_MESSAGE(WM_PANE_SHOW_SYMBOL, OnShowSymbol)
  ON_MESSAGE(WM_PANE_SHOW_LIST, OnShowList)
  ON_MESSAGE(WM_PAGE_BROADCAST_SYMBOL, OnBroadcastSymbol)
  ON_COMMAND(6101, OnUndoLayout)
  ON_UPDATE_COMMAND_UI(6101, OnUpdateUndoLayout)
  ON_COMMAND(6104, OnUnlink)
  ON_UPDATE_COMMAND_UI(6104, OnUpdateUnlink)
  ON_COMMAND(6108, OnMerge)
  ON_UPDATE_COMMAND_UI(6108, OnUpdateMerge)
  ON_COMMAND_RANGE(6109, 6112, OnSplit)
  ON_UPDATE_COMMAND_UI_RANGE(6109, 6112, OnUpdateSplit)
  ON_COMMAND(6116, OnLock)
  ON_UPDATE_COMMAND_UI(6116, OnUpdateLock)
  ON_COMMAND(6206, OnZoomToggle)
  ON_UPDATE_COMMAND_UI(6206, OnUpdateZoomToggle)
  ON_COMMAND(6209, OnLinkColors)
  ON_UPDATE_COMMAND_UI(6209, OnUpdateLinkColors)
  ON_UPDATE_COMMAND_UI(5062, OnUpdateLinked)
  ON_UPDATE_COMMAND_UI(5063, OnUpdateZoomed)
  ON_UPDATE_COMMAND_UI(5064, OnUpdateLocked)
  ON_UPDATE_COMMAND_UI(6203, OnUpdateAlways)
  ON_COMMAND(6122, OnRestoreSystemPage)
  ON_COMMAND(6103, OnLinkSetup)
  ON_UPDATE_COMMAND_UI(6103, OnUpdateLinkSetup)
  ON_COMMAND(6113, OnCopyCell)
  ON_UPDATE_COMMAND_UI(6113, OnUpdateCopyCell)
  ON_COMMAND(6114, OnPasteAsTab)
  ON_UPDATE_COMMAND_UI(6114, OnUpdatePaste)
  ON_COMMAND(6132, OnPasteWithChoice)
  ON_UPDATE_COMMAND_UI(6132, OnUpdatePaste)
  ON_COMMAND(6140, OnAddPage)
  ON_COMMAND(6141, OnInsertPages)
  ON_UPDATE_COMMAND_UI(6141, OnUpdateAddPage)
  ON_UPDATE_COMMAND_UI(6140, OnUpdateAddPage)
  ON_COMMAND(6143, OnDeletePage)
  ON_UPDATE_COMMAND_UI(6143, OnUpdateDeletePage)
  ON_COMMAND(6144, OnRenamePage)
  ON_UPDATE_COMMAND_UI(6144, OnUpdateRenamePage)
  ON_COMMAND(6145, OnShowPageTabs)
  ON_UPDATE_COMMAND_UI(6145, OnUpdateShowPageTabs)
  ON_COMMAND(6146, OnSyncSymbols)
  ON_UPDATE_COMMAND_UI(6146, OnUpdateSyncSymbols)
  ON_COMMAND(6147, OnNextPage)
  ON_COMMAND(6142, OnOrderPages)
  ON_UPDATE_COMMAND_UI(6142, OnUpdateOrderPages)
  ON_COMMAND(6148, OnPageRotation)
  ON_UPDATE_COMMAND_UI(6148, OnUpdatePageRotation)
END_MESSAGE_MAP()

CPageViewWnd::CPageViewWnd()
    : m_tabBar(std::make_shared<CTabBarWnd>(CTabBarWnd::kVertical)), m_sync(std::make_shared<CPageListSync>()) {}

// DestroyWindow runs here while the members still exist, because the handlers it triggers,
// OnDestroy above all, use the tab bar, the pages and the host. With the active frame already
// cleared, OnPaneFrameDestroyed returns at once.
CPageViewWnd::~CPageViewWnd() {
  m_pActiveFrame = nullptr;
  if (m_hWnd) DestroyWindow();
}

IPageViewHost* CPageViewWnd::GetHost() const { return m_pHost ? m_pHost : &NullHost(); }

// Child windows are clipped out, so painting the background of the view does not draw over the
// cells or the tab bar.
BOOL CPageViewWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  return CWnd::PreCreateWindow(cs);
}

// ---- Accessors ----

CPageDocData* CPageViewWnd::GetPageDocData() const { return GetHost()->GetPageDocData(); }

CPageData* CPageViewWnd::GetActivePage() const {
  CPageDocData* model = GetPageDocData();
  return model ? model->GetActivePage() : nullptr;
}

// An index out of range gives null, and so does any index before the pages are built or after
// OnDestroy clears them. The cell accessors rely on this and then report no cells.
CPageSplitWnd* CPageViewWnd::GetSplitWnd(int page) const {
  return page >= 0 && page < GetPageWndCount() ? m_pages[static_cast<size_t>(page)] : nullptr;
}

CPageSplitWnd* CPageViewWnd::GetActiveSplitWnd() const { return GetSplitWnd(m_nCurrentPage); }

int CPageViewWnd::GetPaneCount() const {
  CPageSplitWnd* split = GetActiveSplitWnd();
  return split ? split->GetPaneCount() : 0;
}

// Null for a bad page or a child that is not a CPaneFrame, so callers check each frame even inside
// a loop up to GetPaneCount.
CPaneFrame* CPageViewWnd::GetPaneFrame(int i) const {
  CPageSplitWnd* split = GetActiveSplitWnd();
  return split ? dynamic_cast<CPaneFrame*>(split->GetPane(i)) : nullptr;
}

// Matches by window handle, so a frame whose window is gone is not found. Searches the current
// page only and gives -1 when there is no match.
int CPageViewWnd::FindPaneFrame(const CPaneFrame* frame) const {
  CPageSplitWnd* split = GetActiveSplitWnd();
  if (split == nullptr || frame == nullptr) return -1;
  for (int i = 0; i < split->GetPaneCount(); ++i) {
    CWnd* w = split->GetPane(i);
    if (w && w->m_hWnd && w->m_hWnd == frame->m_hWnd) return i;
  }
  return -1;
}

CPaneWnd* CPageViewWnd::GetActivePaneWnd() const { return m_pActiveFrame ? m_pActiveFrame->GetActivePane() : nullptr; }

BOOL CPageViewWnd::IsZoomed() const {
  CPageSplitWnd* split = GetActiveSplitWnd();
  return split && split->IsZoomed();
}

// A page with a single cell cannot be zoomed, nor one already zoomed. The page-opening code asks
// this before it restores a stored Zoom flag.
BOOL CPageViewWnd::CanZoom() const {
  CPageData* page = GetActivePage();
  return page && !page->IsWarrantRule() && !IsZoomed() && GetPaneCount() > 1;
}

BOOL CPageViewWnd::IsSplitterTracking() const {
  CPageSplitWnd* split = GetActiveSplitWnd();
  return split && split->IsTracking();
}

BOOL CPageViewWnd::IsPageLocked() const {
  CPageDocData* model = GetPageDocData();
  return model && model->Lock;
}

// Reads the page data, not the active frame. Sync id 0 counts as linked; a negative one means no
// link.
BOOL CPageViewWnd::IsActivePaneLinked() const {
  CPageData* page = GetActivePage();
  CPaneModeSet* set = page ? page->GetActiveTabSet(page->Active) : nullptr;
  return set && set->GetSyncID() >= 0;
}

void CPageViewWnd::UpdateFrameListBars(int mode, CListID* list) { GetHost()->UpdateListBars(mode, list); }

// Without check, having an active pane is enough and the symbol is not looked at.
BOOL CPageViewWnd::ActivePaneAcceptsSymbol(const CString* symbol, BOOL check) {
  CPaneWnd* pane = GetActivePaneWnd();
  if (pane == nullptr) return FALSE;
  if (!check) return TRUE;
  return pane->AcceptsSymbol(symbol);
}

// Returns 1 and leaves result untouched when there is no active pane, no mode set or no place for
// the result.
int CPageViewWnd::CallActivePaneSetHook(const CString& text, int* result) {
  CPaneWnd* pane = GetActivePaneWnd();
  CPaneModeSet* set = pane != nullptr ? pane->GetModeDataSet() : nullptr;
  if (set == nullptr || result == nullptr) return 1;
  return set->FilterInput(text, result);
}

// The menu opens at the pane's top left corner. WM_CONTEXTMENU carries screen coordinates, which
// is what GetWindowRect returns, so no conversion is needed.
void CPageViewWnd::ShowActivePaneMenu() {
  CPaneWnd* pane = GetActivePaneWnd();
  if (pane == nullptr) return;
  CRect rc;
  pane->GetWindowRect(&rc);
  pane->PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(rc.left, rc.top));
}

CToolMgr* CPageViewWnd::GetToolMgr() {
  IPaneToolHost* tools = GetPaneToolHost();
  if (tools == nullptr || GetHost()->GetMainFrame() == nullptr) return nullptr;
  return tools->GetToolMgr(this);
}

// Sent rather than posted, so the tool has handled the cancel by the time this returns.
void CPageViewWnd::CancelActiveChartMode() {
  CPaneWnd* pane = GetActivePaneWnd();
  CWnd* tool = pane != nullptr ? pane->GetToolPane() : nullptr;
  if (tool != nullptr && tool->GetSafeHwnd() != nullptr) tool->SendMessage(WM_CANCELMODE, 0, 0);
}

// An unknown window gives 0, the same answer as the first page, unlike FindPaneFrame with its -1.
int CPageViewWnd::IndexOfSplitWnd(CWnd* wnd) const {
  for (int i = 0; i < GetPageWndCount(); ++i)
    if (m_pages[static_cast<size_t>(i)] == wnd) return i;
  return 0;
}

// TRUE means that a main frame was there to post to, not that the command was carried out.
BOOL CPageViewWnd::PostFrameCommand(WPARAM command) {
  CWnd* main = GetHost()->GetMainFrame();
  if (main == nullptr) return FALSE;
  main->PostMessage(WM_COMMAND, command, 0);
  return TRUE;
}

// ---- Creation ----

int CPageViewWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // A host set beforehand wins. One made by the provider is owned by m_ownHost, with m_pHost
  // merely pointing at it. This has to come before the page data is read, because that is fetched
  // through the host.
  if (m_pHost == nullptr && Provider()) {
    m_ownHost = Provider()(GetParent());
    m_pHost = m_ownHost.get();
  }
  m_bInitialUpdateDone = FALSE;
  if (!m_tabBar->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kPageTabBarId)) return -1;
  m_tabBar->RemoveAllItems();
  m_rcTabStrip = RECT{};
  m_tabFont.SetFontSize(13);
  if (CFontRef* font = m_tabFont.GetFont(0, TRUE)) m_tabBar->SetFont(font->GetFont(), FALSE);
  CPageDocData* model = GetPageDocData();
  // Returning -1 from here makes the window's creation fail, so a view without page data does not
  // come up.
  if (model == nullptr) return -1;
  m_nCurrentPage = model->Active;
  m_quickCodes.LoadCodeSet(1, 0);
  m_sync = std::make_shared<CPageListSync>();
  for (int i = 0; i < static_cast<int>(model->pages.size()); ++i) {
    CPageData* page = model->GetPage(i);
    if (page == nullptr) return -1;
    auto* split = dynamic_cast<CPageSplitWnd*>(RUNTIME_CLASS(CPageSplitWnd)->CreateObject());
    if (split == nullptr) return -1;
    // Until it is added to m_pages the split window belongs to this loop, hence the delete on
    // failure; after that OnDestroy deletes it.
    if (!split->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1)) {
      delete split;
      return -1;
    }
    m_pages.push_back(split);
    CString name = page->GetName();
    // A nameless page takes the document's title, and the name is stored back into the page data,
    // not just shown on the tab.
    if (name.IsEmpty()) name = GetHost()->GetDocumentTitle();
    page->SetName(name);
    m_tabBar->AddItem(i, name);
    m_sync->AddPageRules(page, i);
  }
  m_tabBar->SelectItem(model->Active, FALSE);
  m_tabBar->SetColors(GetPaintHost()->GetColorScheme(this));
  // Posted so that it arrives after creation has returned. If the initial update has been run by
  // then, m_bInitialUpdateDone makes the message do nothing.
  PostMessage(kMsgDeferredInitialUpdate, 0, 0);
  return 0;
}

LRESULT CPageViewWnd::OnDeferredInitialUpdate(WPARAM, LPARAM) {
  if (!m_bInitialUpdateDone) OnInitialUpdate();
  return 0;
}

// The order matters: the rotation timers are stopped through the frames of the current page, so
// that comes before the pages are destroyed.
void CPageViewWnd::OnDestroy() {
  SetRotationTimers(FALSE);
  KillTimer(kPageRotateTimer);
  if (m_tabBar->m_hWnd) m_tabBar->DestroyWindow();
  for (CPageSplitWnd* split : m_pages) {
    if (split->m_hWnd) split->DestroyWindow();
    delete split;
  }
  m_pages.clear();
  m_pActiveFrame = nullptr;
  CWnd::OnDestroy();
  // An own host goes last, since the steps above may still reach it through GetHost. m_pHost is
  // cleared first so it does not dangle; GetHost then answers with the null host. A host supplied
  // from outside is left alone.
  if (m_ownHost) {
    m_pHost = nullptr;
    m_ownHost.reset();
  }
}

// Turns the page data into the rectangles the split window is built from. The cell count is held
// between 0 and kMaxPageCells, and a page without a usable size is treated as 1000 by 1000.
void CPageViewWnd::BuildPageArea(const CPageData& page, CPageArea& area) {
  area.Clear();
  const int count = std::clamp(page.PaneNo, 0, kMaxPageCells);
  area.m_size = page.Size.cx > 0 && page.Size.cy > 0 ? page.Size : CSize(1000, 1000);
  area.SetPaneCount(count);
  for (int i = 0; i < count; ++i) {
    RECT rc{};
    // A cell with no active tab set falls back to its first tab's rectangle; a cell without tabs
    // keeps an empty one.
    if (CPaneModeSet* set = page.GetActiveTabSet(i))
      set->GetRect(&rc);
    else if (page.cells[i] && !page.cells[i]->tabs.empty())
      page.cells[i]->tabs.front()->GetRect(&rc);
    area.SetPaneRect(i, rc);
  }
}

// Ties each cell's data to its frame, shows the active tab's pane and hides the rest. Panes
// needing an initial update are only queued here; the caller runs them once the layout is settled.
void CPageViewWnd::PrepareCells(CPageSplitWnd* split, CPageData* page, std::vector<CPaneWnd*>* queue, BOOL onlyNotReady) {
  for (int i = 0; i < split->GetPaneCount(); ++i) {
    auto* frame = dynamic_cast<CPaneFrame*>(split->GetPane(i));
    CPaneEntry* entry = page->GetPaneEntry(i);
    if (frame == nullptr || entry == nullptr) continue;
    entry->Frame = frame;
    // A stored tab index may not fit the tabs that exist: with 3 tabs, 5 becomes 2. With no tabs
    // the upper bound is held at 0, which keeps the clamp's range valid. The corrected index is
    // written back.
    const int active = std::clamp(entry->Active, 0, std::max(0, frame->GetTabCount() - 1));
    entry->Active = active;
    for (int t = 0; t < frame->GetTabCount(); ++t) {
      CPaneWnd* pane = frame->GetPaneWnd(t);
      if (t == active) {
        pane->ShowWindow(SW_SHOW);
        // With onlyNotReady, panes that were already set up on an earlier visit are not
        // initialised again.
        if (queue && (!onlyNotReady || !pane->IsReady())) queue->push_back(pane);
        frame->SelectTabInBar(t);
      } else {
        pane->ShowWindow(SW_HIDE);
      }
      frame->RefreshTabTitle(t, TRUE);
    }
    frame->RedrawTabBar();
    frame->RecalcLayout();
  }
}

BOOL CPageViewWnd::CreateCells(int pageIndex, CPageSplitWnd* split, CPageData* page) {
  CPageArea area;
  BuildPageArea(*page, area);
  long ids[kMaxPageCells] = {};
  for (int i = 0; i < page->PaneNo && i < kMaxPageCells; ++i)
    ids[i] = static_cast<long>(reinterpret_cast<LONG_PTR>(page->GetTabList(i)));
  // The cells are laid out in the window's own size when it has one.
  const CRect rc = GetSplitRect();
  // Other pages are not the size of the view yet; they are sized when they are switched to.
  if (pageIndex == m_nCurrentPage && rc.Width() > 0 && rc.Height() > 0)
    split->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  // A failure returns before the page is marked as having its panes.
  if (!split->CreatePanes(area, ids, RUNTIME_CLASS(CPaneFrame))) return FALSE;
  split->SetPanesCreated(TRUE);
  return TRUE;
}

void CPageViewWnd::OnInitialUpdate() {
  if (m_bInitialUpdateDone) return;
  // Set before any work, so a call that comes back in while the panes are being built returns at
  // once.
  m_bInitialUpdateDone = TRUE;
  CPageDocData* model = GetPageDocData();
  GetHost()->CloseInspectorBar(0);
  if (IPaneToolHost* tools = GetPaneToolHost()) tools->PutToolDown(this);
  if (model == nullptr) return;
  CString query = GetHost()->GetUrlQuery();
  if (!query.IsEmpty()) ApplyUrlQuery(query);
  // Window, tab and page data are matched by index, so nothing is built unless the counts agree
  // and the active page is still the one OnCreate recorded.
  if (GetPageWndCount() != static_cast<int>(model->pages.size()) || model->Active != m_nCurrentPage) return;
  std::vector<CPaneWnd*> queue;
  for (int i = 0; i < GetPageWndCount(); ++i) {
    CPageSplitWnd* split = GetSplitWnd(i);
    CPageData* page = model->GetPage(i);
    if (split == nullptr || page == nullptr) return;
    split->ShowWindow(i == m_nCurrentPage ? SW_SHOW : SW_HIDE);
    // Only the current page gets its cells now; the others wait for SwitchPage.
    if (i != m_nCurrentPage) continue;
    if (!CreateCells(i, split, page)) return;
    PrepareCells(split, page, &queue, FALSE);
    // ActivatePaneFrame returns early for the frame that is already active, so the old pointer is
    // cleared first. The quiet call does not call SetActive, which is why that follows separately.
    m_pActiveFrame = nullptr;
    ActivatePaneFrame(std::clamp(page->Active, 0, std::max(0, split->GetPaneCount() - 1)), TRUE);
    if (m_pActiveFrame) m_pActiveFrame->SetActive(TRUE);
    const CRect rc = GetSplitRect();
    // Sized before the panes' initial update, so they start with their real dimensions. Zooming
    // comes after both.
    split->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    for (CPaneWnd* pane : queue) pane->OnInitialUpdate();
    if (page->Zoom && CanZoom()) Zoom(TRUE);
  }
  // RotateTimer is in seconds, with at least one second used: 0 gives 1000 ms, 5 gives 5000 ms.
  if (model->Rotate) SetTimer(kPageRotateTimer, static_cast<UINT>(std::max(1, model->RotateTimer) * 1000));
  GetHost()->SetModifiedLevel(0, TRUE, FALSE);
}

// Builds the cells of one page on request. For a page other than the current one it stops after
// the panes' initial update; focus, size and zoom are applied to the current page alone.
BOOL CPageViewWnd::CreatePagePanes(int pageIndex) {
  CPageDocData* model = GetPageDocData();
  if (model == nullptr || static_cast<int>(model->pages.size()) != GetPageWndCount()) return FALSE;
  CPageSplitWnd* split = GetSplitWnd(pageIndex);
  CPageData* page = model->GetPage(pageIndex);
  if (split == nullptr || page == nullptr) return FALSE;
  if (!CreateCells(pageIndex, split, page)) return FALSE;
  std::vector<CPaneWnd*> queue;
  PrepareCells(split, page, &queue, FALSE);
  for (CPaneWnd* pane : queue) pane->OnInitialUpdate();
  if (pageIndex == m_nCurrentPage) {
    m_pActiveFrame = nullptr;
    ActivatePaneFrame(std::clamp(page->Active, 0, std::max(0, split->GetPaneCount() - 1)), TRUE);
    if (m_pActiveFrame) {
      m_pActiveFrame->SetActive(TRUE);
      m_pActiveFrame->SetFocus();
    }
    const CRect rc = GetSplitRect();
    split->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    if (page->Zoom && CanZoom()) Zoom(TRUE);
  }
  return TRUE;
}

// Leaves one page and enters another. The old page is dealt with first, while m_nCurrentPage still
// names it, then the page data and the members change together, and the new page is built or
// refreshed.
void CPageViewWnd::SwitchPage(int from, int to) {
  if (to < 0 || to >= GetPageWndCount()) return;
  CPageDocData* model = GetPageDocData();
  if (model == nullptr) return;
  if (CPageSplitWnd* old = GetSplitWnd(from)) {
    old->ShowWindow(SW_HIDE);
    // ShowPanes works on the current page, so this must run before m_nCurrentPage changes, or the
    // new page's panes would be told they are hidden.
    ShowPanes(FALSE);
  }
  if (m_pActiveFrame) m_pActiveFrame->SetActive(FALSE);
  m_pActiveFrame = nullptr;
  model->Active = to;
  m_nCurrentPage = to;
  CPageSplitWnd* split = GetSplitWnd(to);
  CPageData* page = model->GetPage(to);
  if (page == nullptr) return;
  // The first visit creates the cells. On failure the new page is already the current one, but it
  // has no active frame.
  if (!split->ArePanesCreated() && !CreateCells(to, split, page)) return;
  split->ShowWindow(SW_SHOW);
  std::vector<CPaneWnd*> queue;
  PrepareCells(split, page, &queue, TRUE);
  // OnColorChanged reaches the frames of the current page only, so a page that was hidden during a
  // colour change catches up here.
  for (int i = 0; i < split->GetPaneCount(); ++i)
    if (CPaneFrame* frame = GetPaneFrame(i)) frame->OnColorSchemeChanged();
  ActivatePaneFrame(std::clamp(page->Active, 0, std::max(0, split->GetPaneCount() - 1)), TRUE);
  if (m_pActiveFrame) m_pActiveFrame->SetFocus();
  // LayoutView sizes the current page alone; a page that was hidden while the view was resized
  // gets the present size here.
  const CRect rc = GetSplitRect();
  split->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  for (CPaneWnd* pane : queue) pane->OnInitialUpdate();
  // Comes after the initial updates because ShowPanes passes over panes that are not ready. It
  // also starts the new page's tab rotation.
  ShowPanes(TRUE);
  if (m_pActiveFrame) m_pActiveFrame->SetActive(TRUE);
  if (page->Zoom && CanZoom()) Zoom(TRUE);
}

LRESULT CPageViewWnd::OnPageTabSelect(WPARAM wParam, LPARAM) {
  const int selected = static_cast<int>(wParam);
  if (selected != m_nCurrentPage) {
    // Stops the tab rotation of the page being left, which has to happen while it is still the
    // current one. Choosing the current page again changes nothing.
    SetRotationTimers(FALSE);
    SwitchPage(m_nCurrentPage, selected);
    m_tabBar->Layout();
    GetHost()->SetModifiedLevel(2, TRUE, FALSE);
  }
  return 0;
}

// Tells the visible pane of each cell, not the panes behind its other tabs. Showing also restarts
// the rotation timers; hiding leaves them as they are.
void CPageViewWnd::ShowPanes(BOOL show) {
  if (show) SetRotationTimers(TRUE);
  for (int i = 0; i < GetPaneCount(); ++i) {
    CPaneFrame* frame = GetPaneFrame(i);
    CPaneWnd* pane = frame ? frame->GetActivePane() : nullptr;
    if (pane && pane->IsReady()) pane->OnShowPane(show);
  }
}

// Turning on touches only cells set to rotate and converts their time from seconds to
// milliseconds; turning off clears the timer of every cell on the current page.
void CPageViewWnd::SetRotationTimers(BOOL on) {
  for (int i = 0; i < GetPaneCount(); ++i) {
    CPaneFrame* frame = GetPaneFrame(i);
    if (frame == nullptr) continue;
    if (on) {
      if (frame->IsRotating()) frame->SetRotateTimer(kTabRotateTimer, frame->GetRotateTime() * 1000, TRUE);
    } else {
      frame->SetRotateTimer(kTabRotateTimer, 0, FALSE);
    }
  }
}

// FALSE means that nothing changed: there is no such cell, or it is active already. A quiet call
// just records the cell, leaving focus, the modified state and the frames' active marks to the
// caller.
BOOL CPageViewWnd::ActivatePaneFrame(int i, BOOL quiet) {
  CPaneFrame* frame = GetPaneFrame(i);
  if (frame == nullptr) return FALSE;
  if (frame == m_pActiveFrame) return FALSE;
  CPaneFrame* previous = m_pActiveFrame;
  // Set before the focus moves, so a focus change that leads back into ActivatePaneOf finds the
  // frame active and stops there.
  m_pActiveFrame = frame;
  if (!quiet) {
    CPaneModeSet* set = frame->GetActiveModeSet();
    // A cell in mode 13 becomes active without being given the focus.
    if (!(set && set->GetMode() == 13)) frame->SetFocus();
  }
  // Done for quiet calls too, so the page data and m_pActiveFrame name the same cell.
  if (CPageData* page = GetActivePage()) page->Active = i;
  if (quiet) return TRUE;
  GetHost()->SetModifiedLevel(1, TRUE, FALSE);
  if (previous) previous->SetActive(FALSE);
  frame->SetActive(TRUE);
  return TRUE;
}

BOOL CPageViewWnd::ActivatePaneFrameOf(const CPaneFrame* frame) {
  const int i = FindPaneFrame(frame);
  return i >= 0 ? ActivatePaneFrame(i, FALSE) : FALSE;
}

// The pane's direct parent must be its frame. TRUE is also the answer when that frame was active
// before, so it does not tell whether anything changed.
BOOL CPageViewWnd::ActivatePaneOf(CPaneWnd* pane) {
  auto* frame = pane ? dynamic_cast<CPaneFrame*>(pane->GetParent()) : nullptr;
  if (frame == nullptr || GetActiveSplitWnd() == nullptr) return FALSE;
  if (frame == m_pActiveFrame) return TRUE;
  ActivatePaneFrameOf(frame);
  return TRUE;
}

// Must be called while the frame still has its window, since its rectangle is read here and kept
// in view coordinates. Clearing the pointer keeps focus, keys and commands from going to a dead
// frame.
void CPageViewWnd::OnPaneFrameDestroyed(const CPaneFrame* frame) {
  if (frame != m_pActiveFrame || frame == nullptr) return;
  CRect rc;
  frame->GetWindowRect(&rc);
  ScreenToClient(&rc);
  m_rcDestroyedFrame = rc;
  m_pActiveFrame = nullptr;
}

// ---- Layout and painting ----

CRect CPageViewWnd::GetSplitRect() const {
  CRect rc;
  GetClientRect(&rc);
  // The tab strip's width decides where the cells begin, so m_rcTabStrip has to be up to date
  // before this is called. Without a strip the cells start at the left edge, with no gap.
  const int strip = m_rcTabStrip.right - m_rcTabStrip.left;
  rc.left = strip > 0 ? strip + kPageTabGap : 0;
  return rc;
}

void CPageViewWnd::LayoutView(int cx, int cy) {
  CPageSplitWnd* split = GetActiveSplitWnd();
  CPageDocData* model = GetPageDocData();
  if (split == nullptr || model == nullptr) return;
  IPaintHost* paint = GetPaintHost();
  // The strip is set first because GetSplitRect reads it a few lines down. It disappears when the
  // page data turns tabs off or the owner frame is full screen without a tool bar.
  if (model->ShowTab && !paint->IsFullScreenNoToolBar(paint->FindOwnerFrame(this)))
    m_rcTabStrip = RECT{0, 0, kPageTabStripWidth, cy};
  else
    m_rcTabStrip = RECT{};
  m_tabBar->MoveWindow(&m_rcTabStrip, TRUE);
  m_tabBar->ShowWindow(m_rcTabStrip.right > 0 ? SW_SHOW : SW_HIDE);
  const CRect rc = GetSplitRect();
  split->ShowWindow(SW_SHOW);
  // In a view narrower than the strip and its gap the width comes out negative, so it is held at
  // 0.
  split->SetWindowPos(nullptr, rc.left, rc.top, std::max(0, rc.Width()), std::max(0, cy), SWP_NOACTIVATE | SWP_NOZORDER);
  (void)cx;
}

void CPageViewWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Minimising keeps the last layout instead of shrinking the cells to nothing.
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) LayoutView(cx, cy);
}

// The view does not keep the focus for itself but hands it on to the active cell.
void CPageViewWnd::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  if (m_pActiveFrame && m_pActiveFrame->m_hWnd) m_pActiveFrame->SetFocus();
}

// Fills the gap between the tab strip and the cells, and nothing at all when there is no strip.
// Printing calls it as well, so it must draw on the context it is given.
void CPageViewWnd::PaintBackground(CDC* dc) {
  if (GetActiveSplitWnd() == nullptr) return;
  const int strip = m_rcTabStrip.right - m_rcTabStrip.left;
  if (strip <= 0) return;
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  dc->FillSolidRect(strip, 0, kPageTabGap, rc.Height(), scheme ? scheme->GetColor(12) : ::GetSysColor(COLOR_BTNSHADOW));
}

void CPageViewWnd::OnPaint() {
  CPaintDC dc(this);
  PaintBackground(&dc);
}

LRESULT CPageViewWnd::OnColorChanged(WPARAM, LPARAM) {
  if (CPageSplitWnd* split = GetActiveSplitWnd()) split->Invalidate(FALSE);
  for (int i = 0; i < GetPaneCount(); ++i)
    if (CPaneFrame* frame = GetPaneFrame(i)) frame->OnColorSchemeChanged();
  m_tabBar->SetColors(GetPaintHost()->GetColorScheme(this));
  // The view itself is not invalidated here, so the gap is repainted directly.
  CClientDC dc(this);
  PaintBackground(&dc);
  return 0;
}

void CPageViewWnd::OnTimer(UINT_PTR id) {
  if (id == kPageRotateTimer) {
    ShowNextPage();
    return;
  }
  CWnd::OnTimer(id);
}

// ---- The child-view operations ----

BOOL CPageViewWnd::CancelToolMode(int code) {
  CPaneWnd* pane = GetActivePaneWnd();
  return pane ? pane->CancelToolMode(code) : FALSE;
}

// Reaches the active tab's pane in each cell of the current page; other tabs and pages hear
// nothing.
BOOL CPageViewWnd::BroadcastToPanes(int code) {
  for (int i = 0; i < GetPaneCount(); ++i) {
    CPaneFrame* frame = GetPaneFrame(i);
    if (CPaneWnd* pane = frame ? frame->GetActivePane() : nullptr) pane->OnPageBroadcast(code);
  }
  return TRUE;
}

int CPageViewWnd::OnActivateFrame(int active) {
  for (int i = 0; i < GetPaneCount(); ++i) {
    CPaneFrame* frame = GetPaneFrame(i);
    if (CPaneWnd* pane = frame ? frame->GetActivePane() : nullptr) pane->OnActivateFrame(active);
  }
  return GetPaneCount();
}

BOOL CPageViewWnd::OnQuickCode(LPCSTR code) {
  CPaneWnd* pane = GetActivePaneWnd();
  if (pane != nullptr && pane->HandleShortcut(code)) return TRUE;
  // Not the pane's own code: a code of the page view names the pane mode (index + 1) the active
  // cell switches to. The match-report mode (14) needs a user of a type other than 0; a system
  // page never changes.
  int index = -1;
  // The lookup gives an index from 0 while modes count from 1: index 13 means mode 14.
  if (!m_quickCodes.Lookup(code, index)) return FALSE;
  const int mode = index + 1;
  if (mode == 14 && GetHost()->GetUserType() == 0) return FALSE;
  CPageDocData* model = GetPageDocData();
  if (model == nullptr || model->System || m_pActiveFrame == nullptr) return FALSE;
  m_pActiveFrame->SwitchMode(mode);
  return TRUE;
}

// An active pane with an empty symbol counts as a failure too.
BOOL CPageViewWnd::GetActiveSymbol(CString* symbol) {
  CPaneWnd* pane = GetActivePaneWnd();
  if (pane == nullptr || symbol == nullptr) return FALSE;
  pane->GetActiveSymbol(symbol);
  return !symbol->IsEmpty();
}

BOOL CPageViewWnd::GetActiveList(CString* list) {
  if (list == nullptr) return FALSE;
  // Emptied first, so a failure leaves an empty string and not an old value. On success the text
  // is the type and the id with a comma between: type 3 with id abc gives "3,abc".
  list->Empty();
  CPaneModeSet* set = m_pActiveFrame ? m_pActiveFrame->GetActiveModeSet() : nullptr;
  CModeData* data = set ? set->GetActiveModeData() : nullptr;
  CListID* id = data ? data->GetListID(TRUE) : nullptr;
  if (id == nullptr) return FALSE;
  list->Format("%d,%s", id->GetType(), id->GetID().GetString());
  return !list->IsEmpty();
}

BOOL CPageViewWnd::PreparePanesForClosing() {
  for (int i = 0; i < GetPaneCount(); ++i)
    if (CPaneFrame* frame = GetPaneFrame(i)) frame->MarkPanesClosing();
  return TRUE;
}

BOOL CPageViewWnd::OnToolCommand(int id) {
  CPaneWnd* pane = GetActivePaneWnd();
  return pane && pane->OnToolCommand(id);
}

// With keyboard type 0 the pane is not asked, and default handling is refused as well. Otherwise
// allowDefault is TRUE only if the pane did not take the key and left the default permitted.
BOOL CPageViewWnd::OnKeyCommand(int key, BOOL* allowDefault) {
  BOOL useDefault = TRUE;
  BOOL taken = FALSE;
  if (GetHost()->GetKeyBoardType() == 0)
    useDefault = FALSE;
  else if (CPaneWnd* pane = GetActivePaneWnd())
    taken = pane->TranslateHotKey(key, &useDefault);
  if (allowDefault) *allowDefault = !taken && useDefault;
  return taken;
}

void CPageViewWnd::MoveToCell(int step) {
  const int count = GetPaneCount();
  if (m_pActiveFrame == nullptr || count == 0) return;
  const int at = FindPaneFrame(m_pActiveFrame);
  // Adding count before the remainder lets a step back wrap around: in a page of 4 cells, cell 0
  // with step -1 gives (0 - 1 + 4) % 4 = 3. A frame that is not found counts as cell 0.
  const int next = ((at < 0 ? 0 : at) + step + count) % count;
  ActivatePaneFrame(next, FALSE);
}

// Sees messages before they are dispatched; TRUE means the message is finished with. Keys are
// offered to the menu key, then the pane, then Tab's move between cells.
BOOL CPageViewWnd::PreTranslateMessage(MSG* pMsg) {
  // Windows delivers F10 as a system key, so the WM_KEYDOWN branch below would miss it.
  if (pMsg->message == WM_SYSKEYDOWN && pMsg->wParam == VK_F10 && OnKeyCommand(VK_F10)) return TRUE;
  if (pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam != VK_F6) GetHost()->StopPopupTimer();
    if (pMsg->wParam == 0xBF) {
      ShowActivePaneMenu();
      return TRUE;
    }
    // The active pane's hot keys come first, Tab among them.
    if (OnKeyCommand(static_cast<int>(pMsg->wParam))) return TRUE;
    if (pMsg->wParam == VK_TAB) {
      // A drawing tool placing a figure holds the mouse for its chart: Tab is the tool's then.
      CPaneWnd* pane = GetActivePaneWnd();
      CWnd* tool = pane != nullptr ? pane->GetToolPane() : nullptr;
      IPaneToolHost* tools = GetPaneToolHost();
      const BOOL toolCapturing = tools != nullptr ? tools->IsToolCapturing(tool) : IPaneToolHost::IsHoldingCapture(tool);
      if (!IsZoomed() && m_pActiveFrame && !toolCapturing) {
        MoveToCell((::GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1);
        return TRUE;
      }
      // Skips the base class as well, so Tab is dispatched as an ordinary key to the window with
      // the focus.
      return FALSE;
    }
  }
  // A character the active pane keeps for itself goes to it now: left to the windows above,
  // the document's host would start symbol entry with it.
  // A chart's character is its drawing tool's while the main frame has no tool manager to ask,
  // or when the manager takes it.
  if (pMsg->message == WM_CHAR) {
    CPaneWnd* pane = GetActivePaneWnd();
    CWnd* tool = pane != nullptr ? pane->GetToolPane() : nullptr;
    BOOL toPane = pane != nullptr && pane->WantsKey(pMsg);
    if (!toPane && tool != nullptr && tool->m_hWnd != nullptr) {
      IPaneToolHost* tools = GetPaneToolHost();
      toPane = tools == nullptr || !tools->HasToolMgr(m_pActiveFrame) || tools->ToolTakesKey(m_pActiveFrame, tool, pMsg);
    }
    if (toPane) {
      ::DispatchMessage(pMsg);
      // The character has been dispatched already; TRUE keeps the message loop from delivering it
      // a second time.
      return TRUE;
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}

// The active cell has the first say on commands and on their enabled state, since both travel this
// route. The view's message map handles what the cell leaves.
BOOL CPageViewWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_pActiveFrame && m_pActiveFrame->m_hWnd && m_pActiveFrame->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
