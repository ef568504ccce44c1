/*
 * Runs one cell of a split page: a child window with a strip of tabs, one pane window per tab and
 * the mode set behind each pane. m_panes and m_sets run in parallel and the strip's items keep the
 * same order, so one index serves all three. The active tab and the sync, strip and rotation flags
 * live in the page's pane entry, which is reached by walking up through the split window and the
 * page view. ShowTab changes the shown tab, SetActiveMode swaps the pane inside a tab, and both
 * rely on RecalcLayout to place the children. Commands try the frame's own map first, then the
 * active pane, then a registered mode command object.
 */
#include "miratholm/layout/CPaneFrame.h"

#include <algorithm>
#include <cstring>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/global/IStockMgr.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/CMsgWnd.h"
#include "miratholm/layout/CPageData.h"
#include "miratholm/layout/CPageSplitWnd.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneWnd.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/settings/CModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"
#include "platform/xtp/CXTPControl.h"

namespace {

constexpr UINT kCmdRecalc = 6291;
constexpr UINT kCmdRotateNext = 6261;
constexpr UINT kCmdCloseTab = 6128;
constexpr UINT kCmdZoomToggle = 6206;  // the main frame's zoom command, the page view's zoom toggle
constexpr UINT kZoomBitmap = 93;
constexpr UINT kStrZoomTip = 62660;
constexpr UINT kStrUnzoomTip = 62661;
constexpr UINT kStrNameUsed = 59325;
constexpr int kStripHeight = 16;
constexpr int kZoomWidth = 16;

// The tab strip's menu: string, command, and which rule enables it.
enum class MenuRule { AddTab, SeveralTabs, Unlocked, MultiSync, ShowStrip, CloseTabs, Separator };
struct MenuItem {
  UINT text;
  UINT command;
  MenuRule rule;
};
// Rows appear in the menu in this order. Separator rows carry zeros, because AddTabBarCommands
// appends the line and moves on before it reads the text or command.
constexpr MenuItem kFrameMenu[] = {
    {59328, 6124, MenuRule::AddTab},    {59323, 6128, MenuRule::SeveralTabs}, {59324, 6130, MenuRule::Unlocked},
    {59322, 6127, MenuRule::SeveralTabs}, {0, 0, MenuRule::Separator},      {59320, 6125, MenuRule::MultiSync},
    {0, 0, MenuRule::Separator},          {59329, 6133, MenuRule::ShowStrip}, {0, 0, MenuRule::Separator},
    {59336, 6135, MenuRule::CloseTabs},
};

// One shared object that answers with the base class behaviour while the frame has no page view,
// so callers can use GetHost() in that state without a null test.
IPageViewHost& NullHost() {
  static IPageViewHost host;
  return host;
}

}  // namespace

// Creation through the runtime class uses the default constructor, so the tabs cannot be passed
// there. They arrive in OnCreate through lpCreateParams.
IMPLEMENT_DYNCREATE(CPaneFrame, CWnd)

BEGIN_MESSAGE_MAP(CPaneFrame, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_MESSAGE(WM_PANE_COLOR_CHANGED, OnColorChanged)
  ON_MESSAGE(WM_TABBAR_SELECT, OnTabSelect)
  ON_MESSAGE(WM_TABBAR_CLOSE, OnTabClose)
  ON_MESSAGE(WM_TABBAR_MENU, OnTabMenu)
  ON_COMMAND(kCmdRecalc, OnRecalc)
  ON_COMMAND(kCmdRotateNext, OnRotateNext)
  ON_BN_CLICKED(kPaneFrameZoomId, OnZoomButton)
  ON_UPDATE_COMMAND_UI(kCmdRotateNext, OnUpdateAlways)
  ON_UPDATE_COMMAND_UI(kCmdRecalc, OnUpdateAlways)
  ON_COMMAND_RANGE(6151, 6166, OnSwitchMode)
  ON_COMMAND_RANGE(8476, 8491, OnSetUpMode)
  ON_COMMAND(6102, OnModeWizard)
  ON_UPDATE_COMMAND_UI_RANGE(6151, 6166, OnUpdateSwitchMode)
  ON_COMMAND(6124, OnAddTab)
  ON_UPDATE_COMMAND_UI(6124, OnUpdateAddTab)
  ON_COMMAND(6128, OnCloseTab)
  ON_UPDATE_COMMAND_UI(6128, OnUpdateCloseTab)
  ON_COMMAND(6130, OnRenameTab)
  ON_UPDATE_COMMAND_UI(6130, OnUpdateRenameTab)
  ON_COMMAND(6125, OnMultiSync)
  ON_UPDATE_COMMAND_UI(6125, OnUpdateMultiSync)
  ON_COMMAND(6133, OnShowSingleTab)
  ON_UPDATE_COMMAND_UI(6133, OnUpdateShowSingleTab)
  ON_COMMAND(6200, OnCrossLine)
  ON_UPDATE_COMMAND_UI(6200, OnUpdateCrossLine)
  ON_COMMAND(6208, OnDeleteDrawings)
  ON_UPDATE_COMMAND_UI(6208, OnUpdateDeleteDrawings)
  ON_COMMAND(6127, OnOrderTabs)
  ON_UPDATE_COMMAND_UI(6127, OnUpdateOrderTabs)
  ON_COMMAND(6135, OnTabRotation)
  ON_UPDATE_COMMAND_UI(6135, OnUpdateTabRotation)
  ON_UPDATE_COMMAND_UI(6102, OnUpdateModeWizard)
  ON_UPDATE_COMMAND_UI_RANGE(5002, 5005, OnUpdateListCommand)
  ON_UPDATE_COMMAND_UI(5022, OnUpdateSymbolCommand)
  ON_UPDATE_COMMAND_UI_RANGE(7101, 7102, OnUpdateModeTools)
  ON_UPDATE_COMMAND_UI_RANGE(6105, 6106, OnUpdateFontStep)
  ON_UPDATE_COMMAND_UI(6107, OnUpdateFontCommand)
  ON_UPDATE_COMMAND_UI(kPaneModeComboId, OnUpdateModeCombo)
  ON_NOTIFY_EX_RANGE(CBN_XTP_EXECUTE, kPaneModeComboId, kPaneModeComboId, OnModeComboExecute)
  ON_UPDATE_COMMAND_UI(6115, OnUpdatePaneSettings)
  ON_COMMAND(6137, OnNothing)
  ON_UPDATE_COMMAND_UI(6137, OnUpdateAlways)
END_MESSAGE_MAP()

CPaneFrame::CPaneFrame() : m_tabBar(std::make_shared<CTabBarWnd>(CTabBarWnd::kHorizontal)) {}

// Defaulted here, where CMsgWnd.h is included, because destroying the unique_ptr in m_pMsgWnd
// needs the complete type.
CPaneFrame::~CPaneFrame() = default;

// The frame owns itself: it must be allocated with new, and no pointer to it may be used once its
// window is gone.
void CPaneFrame::PostNcDestroy() { delete this; }

BOOL CPaneFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // PaintBorder fills the whole client area before it draws the edge, so without this style each
  // repaint would wipe over the panes and the strip.
  cs.style |= WS_CLIPCHILDREN;
  return CWnd::PreCreateWindow(cs);
}

// ---- Navigation ----

CPageViewWnd* CPaneFrame::GetPageViewWnd() const {
  // The parent is the split window and its parent is the page view. A missing parent or one of
  // another class gives null, which the callers treat as having no page.
  CWnd* split = GetParent();
  return split ? dynamic_cast<CPageViewWnd*>(split->GetParent()) : nullptr;
}

IPageViewHost* CPaneFrame::GetHost() const {
  CPageViewWnd* view = GetPageViewWnd();
  return view ? view->GetHost() : &NullHost();
}

CPageDocData* CPaneFrame::GetPageDocData() const {
  CPageViewWnd* view = GetPageViewWnd();
  return view ? view->GetPageDocData() : nullptr;
}

CPageData* CPaneFrame::GetPageData() const {
  // The page of this frame's split window: the shown page, or one the document links symbols
  // into while another is shown.
  CPageViewWnd* view = GetPageViewWnd();
  CPageDocData* model = view ? view->GetPageDocData() : nullptr;
  if (model == nullptr) return nullptr;
  // Split windows and pages share one index, so the split window that is this frame's parent also
  // names its page. If none matches, the active page is used.
  for (int i = 0; i < view->GetPageWndCount(); ++i)
    if (view->GetSplitWnd(i) == GetParent()) return model->GetPage(i);
  return model->GetActivePage();
}

// Looks for the entry by this window, then by the first mode set, which can still find it when the
// page knows no entry for the window. Null means no page or no match; the getters that follow turn
// that into FALSE, 0 or -1, and the setters do nothing.
CPaneEntry* CPaneFrame::GetPaneEntry() const {
  CPageData* page = GetPageData();
  if (page == nullptr) return nullptr;
  if (CPaneEntry* entry = page->FindPaneEntry(this)) return entry;
  return m_sets.empty() ? nullptr : page->FindPaneEntryOf(m_sets.front());
}

int CPaneFrame::GetCellIndex() const {
  auto* split = dynamic_cast<CGoxSplitWnd*>(GetParent());
  return split ? split->FindPane(this) : -1;
}

BOOL CPaneFrame::IsActivePaneFrame() const {
  CPageViewWnd* view = GetPageViewWnd();
  return view && view->GetActivePaneFrame() == this;
}

// ---- Tabs ----

CPaneWnd* CPaneFrame::GetPaneWnd(int i) const { return i >= 0 && i < GetTabCount() ? m_panes[static_cast<size_t>(i)] : nullptr; }

CPaneModeSet* CPaneFrame::GetModeSet(int i) const {
  return i >= 0 && i < static_cast<int>(m_sets.size()) ? m_sets[static_cast<size_t>(i)] : nullptr;
}

// Gives -1 when there is no entry. GetPaneWnd and GetModeSet answer that index with null, which is
// why GetActivePane and GetActiveModeSet need no check of their own.
int CPaneFrame::GetActiveTabIndex() const {
  CPaneEntry* entry = GetPaneEntry();
  return entry ? entry->Active : -1;
}

// Only stores the index in the page, under this frame's cell. Nothing changes on screen until
// ShowTab or RecalcLayout acts on it.
void CPaneFrame::SetActiveTabIndex(int i) {
  if (CPageData* page = GetPageData()) page->SetActiveTab(GetCellIndex(), i);
}

CPaneWnd* CPaneFrame::GetActivePane() const { return GetPaneWnd(GetActiveTabIndex()); }

CPaneModeSet* CPaneFrame::GetActiveModeSet() const { return GetModeSet(GetActiveTabIndex()); }

CPaneModeSet* CPaneFrame::FindModeSetOfPane(const CPaneWnd* pane) const {
  // Bounded by both lists, since they can differ in length for a moment: OnCreate and InsertTabs
  // add the set before its pane exists.
  for (size_t i = 0; i < m_panes.size() && i < m_sets.size(); ++i)
    if (m_panes[i] == pane) return m_sets[i];
  return nullptr;
}

BOOL CPaneFrame::IsMultiSync() const {
  CPaneEntry* entry = GetPaneEntry();
  return entry && entry->MultiSync;
}

void CPaneFrame::SetMultiSync(BOOL on) {
  if (CPaneEntry* entry = GetPaneEntry()) entry->MultiSync = on;
}

// Two or more tabs force the strip on whatever ShowTab says; the stored flag matters only for a
// single tab, or none.
BOOL CPaneFrame::IsTabBarShown() const {
  if (GetTabCount() >= 2) return TRUE;
  CPaneEntry* entry = GetPaneEntry();
  return entry && entry->ShowTab;
}

void CPaneFrame::SetShowTab(BOOL on) {
  if (CPaneEntry* entry = GetPaneEntry()) entry->ShowTab = on;
}

BOOL CPaneFrame::IsRotating() const {
  CPaneEntry* entry = GetPaneEntry();
  return entry && entry->Rotate;
}

void CPaneFrame::SetRotate(BOOL on) {
  if (CPaneEntry* entry = GetPaneEntry()) entry->Rotate = on;
}

int CPaneFrame::GetRotateTime() const {
  CPaneEntry* entry = GetPaneEntry();
  return entry ? entry->RotateTime : 0;
}

void CPaneFrame::SetRotateTime(int seconds) {
  if (CPaneEntry* entry = GetPaneEntry()) entry->RotateTime = seconds;
}

void CPaneFrame::SetShowModeTB(BOOL on) {
  if (CPaneEntry* entry = GetPaneEntry()) entry->ShowModeTB = on;
}

int CPaneFrame::GetPRIndex() const {
  CPaneEntry* entry = GetPaneEntry();
  return entry ? entry->PRIndex : -1;
}

// The id depends on the mode alone, so two tabs of the same mode have equal child ids. Find a pane
// by its pointer or index, not by GetDlgItem.
int CPaneFrame::GetPaneWndID(int mode) { return static_cast<int>(kPaneChildIdBase) + mode; }

// Makes the window with an empty rectangle and does not start it. The caller has to put it into
// m_panes, run RecalcLayout to size it, and call OnInitialUpdate when it is first shown. Null
// means the mode has no usable pane class or the window could not be made.
CPaneWnd* CPaneFrame::CreatePane(int mode) {
  CRuntimeClass* cls = GetPaneWndClass(mode);
  if (cls == nullptr) return nullptr;
  auto* pane = dynamic_cast<CPaneWnd*>(cls->CreateObject());
  if (pane == nullptr) return nullptr;
  if (!pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, static_cast<UINT>(GetPaneWndID(mode)))) {
    // A window that failed to be made has deleted its object already.
    return nullptr;
  }
  return pane;
}

// A pane's object goes with its window, so the pointer is dead after this. Callers either replace
// it in m_panes beforehand or clear the list straight afterwards.
void CPaneFrame::DestroyPane(CPaneWnd* pane) {
  if (pane && pane->m_hWnd) pane->DestroyWindow();
}

int CPaneFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The creator must pass a TabList pointer as the create parameter. The frame keeps the mode set
  // pointers from it and deletes none of them. Each return of -1 makes the creation of the window
  // fail.
  auto* sets = static_cast<TabList*>(cs->lpCreateParams);
  if (sets == nullptr) return -1;
  if (!m_tabBar->Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kPaneFrameTabBarId)) return -1;
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (scheme == nullptr) return -1;
  m_tabFont.SetFontSize(12);
  if (CFontRef* font = m_tabFont.GetFont(0, TRUE)) m_tabBar->SetFont(font->GetFont(), FALSE);
  for (CPaneModeSet* set : *sets) {
    m_sets.push_back(set);
    // A null set is kept in m_sets and gets a pane of mode 0. That keeps the indices aligned, and
    // it is why loops over m_sets test each element for null.
    CPaneWnd* pane = CreatePane(set ? set->GetMode() : 0);
    if (pane == nullptr) {
      RemoveAllTabs();
      return -1;
    }
    m_panes.push_back(pane);
    m_tabBar->AddItem(-1, pane->GetDisplayTitle(TRUE));
    RedrawTabBar();
  }
  m_tabBar->SetColors(scheme);
  if (!m_zoomButton.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER, CRect(0, 0, 0, 0), this, kPaneFrameZoomId)) return -1;
  m_zoomButton.SetBitmap(kZoomBitmap, 16, 16, 0, RGB(255, 0, 255));
  m_zoomButton.SetNoFocus(TRUE);
  // A missing tooltip does not fail the creation; SetZoomButtonState checks its window before it
  // changes the text.
  if (m_toolTip.Create(this)) {
    CString tip;
    tip.LoadString(kStrZoomTip);
    m_toolTip.AddWindowTool(&m_zoomButton, tip);
  }
  // Only a page under the warrant rule gets a notice window, and this is decided once, at
  // creation. Elsewhere m_pMsgWnd stays null, so every use of it has to test for that.
  if (CPageData* page = GetPageData(); page && page->IsWarrantRule()) {
    m_pMsgWnd = std::make_unique<CMsgWnd>();
    if (!m_pMsgWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kPaneFrameMessageId)) return -1;
    m_pMsgWnd->ShowMessage(FALSE);
  }
  return 0;
}

// Order matters. The tools let go first, while the panes still have windows, and the view and page
// are told while the parent chain can still be walked. Then the children are destroyed, and the
// lists are cleared last because the loops before them read m_panes.
void CPaneFrame::OnDestroy() {
  if (IPaneToolHost* tools = GetPaneToolHost())
    for (CPaneWnd* pane : m_panes)
      if (pane != nullptr && pane->GetSafeHwnd() != nullptr) tools->CancelPaneTool(this, pane);
  if (IPageViewHost* host = GetHost()) host->CloseInspectorBar(1);
  if (CPageViewWnd* view = GetPageViewWnd()) view->OnPaneFrameDestroyed(this);
  // Searches by window only. GetPaneEntry could fall back to an entry matched by mode set, and
  // that entry's Frame might already be a different window.
  if (CPageData* page = GetPageData())
    if (CPaneEntry* entry = page->FindPaneEntry(this)) entry->Frame = nullptr;
  if (m_tabBar->m_hWnd) m_tabBar->DestroyWindow();
  if (m_pMsgWnd && m_pMsgWnd->m_hWnd) m_pMsgWnd->DestroyWindow();
  for (CPaneWnd* pane : m_panes) DestroyPane(pane);
  RemoveAllTabs();
  CWnd::OnDestroy();
}

// Forgets the tabs but destroys no window, deletes no mode set and leaves the strip's items alone.
// OnDestroy therefore destroys the panes before it calls this.
void CPaneFrame::RemoveAllTabs() {
  m_panes.clear();
  m_sets.clear();
}

// For a change from tab 0 to tab 2 of three: pane 2 is shown and started or resumed, pane 0 is
// told and then hidden, and pane 1 only gets its title refreshed. Drawing tools then go off for 0
// and on for 2.
void CPaneFrame::ShowTab(int n, BOOL force) {
  const int a = GetActiveTabIndex();
  const BOOL multi = IsMultiSync();
  // Stored before the layout runs, because RecalcLayout shows whichever pane the entry names as
  // active. The previous index has to be read before this line.
  SetActiveTabIndex(n);
  if (n == a && !force) return;
  RecalcLayout();
  const BOOL activeCell = IsActivePaneFrame();
  for (int i = 0; i < GetTabCount(); ++i) {
    CPaneWnd* pane = GetPaneWnd(i);
    if (i == n) {
      pane->ShowWindow(SW_SHOW);
      // Panes start late: one that is not ready gets its initial update the first time it is
      // shown, and later visits only tell it that it is visible again.
      if (pane->IsReady())
        pane->OnShowPane(TRUE);
      else
        pane->OnInitialUpdate();
      RefreshTabTitle(i, TRUE);
      // Focus moves only when this cell is the active one, so a tab that rotates in another cell
      // does not take the keyboard away from the user.
      if (activeCell) pane->SetFocus();
      continue;
    }
    if (i == a) {
      pane->OnShowPane(FALSE);
      pane->ShowWindow(SW_HIDE);
    }
    RefreshTabTitle(i, multi ? FALSE : TRUE);
  }
  RedrawTabBar();
  // Off for the old tab before on for the new one. In a forced refresh both are the same pane, and
  // this order leaves its tools enabled.
  if (CPaneWnd* old = a >= 0 && a < GetTabCount() ? GetPaneWnd(a) : nullptr) old->EnableDrawingTools(FALSE);
  if (CPaneWnd* shown = GetPaneWnd(n)) shown->EnableDrawingTools(TRUE);
  UpdateListBars();
}

// Sets the text of tab i and also the caption of the whole strip. The caption always comes from
// the active tab, whatever i is, and is used only under multi-sync.
void CPaneFrame::RefreshTabTitle(int i, BOOL activeTab) {
  CPaneWnd* pane = GetPaneWnd(i);
  if (pane == nullptr) return;
  m_tabBar->SetItemText(pane->GetDisplayTitle(activeTab), i);
  if (!IsMultiSync()) {
    m_tabBar->SetCaptionText(CString());
    return;
  }
  CPaneModeSet* set = GetActiveModeSet();
  CModeData* data = set ? set->GetActiveModeData() : nullptr;
  if (data == nullptr) return;
  CString symbol;
  // Without a symbol, or in mode 6, the caption is cleared so that the one from an earlier tab
  // does not linger.
  if (set->GetMode() == 6 || !data->GetSymbolID(&symbol) || symbol.IsEmpty()) {
    m_tabBar->SetCaptionText(CString());
    return;
  }
  const CString name = GetHost()->GetSymbolName(symbol);
  // The host may have no name for the symbol; the symbol itself is shown then.
  m_tabBar->SetCaptionText(name.IsEmpty() ? symbol : name);
}

void CPaneFrame::RefreshTabTitles(BOOL activeTab) {
  const BOOL multi = IsMultiSync();
  if (!multi) {
    m_tabBar->SetCaptionText(CString());
  } else if (CPaneModeSet* set = GetActiveModeSet()) {
    if (CModeData* data = set->GetActiveModeData()) {
      CString symbol;
      if (!data->GetSymbolID(&symbol) || symbol.IsEmpty()) {
        m_tabBar->SetCaptionText(CString());
      } else {
        const CString name = GetHost()->GetSymbolName(symbol);
        if (!name.IsEmpty()) m_tabBar->SetCaptionText(name);
      }
    }
  }
  const int active = GetActiveTabIndex();
  for (int i = 0; i < GetTabCount(); ++i) {
    CPaneWnd* pane = GetPaneWnd(i);
    // Under multi-sync the argument is ignored and only the active tab gets the active form of its
    // title. Otherwise every tab gets the form the caller asked for.
    const BOOL flag = multi ? (i == active) : activeTab;
    m_tabBar->SetItemText(pane->GetDisplayTitle(flag), i);
  }
  RedrawTabBar();
}

// The caller is only tested for null; every tab is refreshed whichever pane asked. The strip's
// caption is left as it is.
void CPaneFrame::RefreshTabs(CPaneWnd* caller) {
  if (caller == nullptr) return;
  const int active = GetActiveTabIndex();
  for (int i = 0; i < GetTabCount(); ++i) m_tabBar->SetItemText(GetPaneWnd(i)->GetDisplayTitle(i == active), i);
  RedrawTabBar();
}

void CPaneFrame::RedrawTabBar() {
  if (m_tabBar->m_hWnd) m_tabBar->Layout();
}

void CPaneFrame::SelectTabInBar(int i) { m_tabBar->SelectItem(i, FALSE); }

// The comparison is exact, so names that differ only in case count as different. Every set in
// m_sets takes part, including that of a tab being renamed, if it is already there.
BOOL CPaneFrame::IsTabNameUsed(const CString& name, BOOL showMessage) const {
  for (CPaneModeSet* set : m_sets) {
    if (set && set->GetPaneName() == name) {
      if (showMessage) GetCommonHost()->AppMessageBoxId(const_cast<CPaneFrame*>(this), kStrNameUsed, 0);
      return TRUE;
    }
  }
  return FALSE;
}

// An empty result means the name is free as it stands, so callers rename only when out is not
// empty. With "Chart" and "Chart(1)" taken, the result is "Chart(2)". The loop ends because the
// frame holds a finite number of names.
void CPaneFrame::MakeUniqueTabName(const CString& name, CString* out) const {
  out->Empty();
  if (!IsTabNameUsed(name, FALSE)) return;
  for (int n = 1;; ++n) {
    CString candidate;
    candidate.Format("%s(%d)", name.GetString(), n);
    if (!IsTabNameUsed(candidate, FALSE)) {
      *out = candidate;
      return;
    }
  }
}

// sets is the full list as it should be afterwards, not just the additions. With tabs A and B,
// after = 0 and sets A, X, B, the scan starts at position 1, inserts X there, and skips B because
// it is already held. The first new tab becomes the shown one.
BOOL CPaneFrame::InsertTabs(int after, TabList* sets) {
  if (sets == nullptr) return FALSE;
  const int firstNew = after + 1;
  int inserted = -1;
  for (int pos = firstNew; pos < static_cast<int>(sets->size()); ++pos) {
    CPaneModeSet* set = (*sets)[static_cast<size_t>(pos)];
    if (std::find(m_sets.begin(), m_sets.end(), set) != m_sets.end()) continue;
    CString unique;
    // Done before the set joins m_sets; otherwise its own name would count as used and every new
    // tab would get a number.
    MakeUniqueTabName(set->GetPaneName(), &unique);
    if (!unique.IsEmpty()) set->SetPaneName(unique);
    // Limited to the current tab count, since inserting beyond the end of a vector is undefined.
    const size_t at = static_cast<size_t>(std::min(pos, GetTabCount()));
    m_sets.insert(m_sets.begin() + static_cast<std::ptrdiff_t>(at), set);
    CPaneWnd* pane = CreatePane(set->GetMode());
    if (pane == nullptr) {
      RemoveAllTabs();
      return FALSE;
    }
    m_panes.insert(m_panes.begin() + static_cast<std::ptrdiff_t>(at), pane);
    // CreatePane makes visible windows, so each new pane is hidden here until ShowTab brings up
    // the one that is wanted.
    pane->ShowWindow(SW_HIDE);
    m_tabBar->AddItem(static_cast<int>(at), pane->GetDisplayTitle(TRUE));
    if (inserted < 0) inserted = static_cast<int>(at);
  }
  // Nothing new in the list counts as success and leaves the selection alone.
  if (inserted < 0) return TRUE;
  m_tabBar->SelectItem(inserted, FALSE);
  RedrawTabBar();
  RecalcLayout();
  ShowTab(inserted, FALSE);
  return TRUE;
}

// Overwrites tabs position by position, appends when there are more sets than tabs, and trims when
// there are fewer. With three tabs and two sets, 0 and 1 get new panes and the third is popped, so
// old ends up with all three earlier panes. The active index is not stored here; RecalcLayout
// reads it from the page entry, which should already agree.
BOOL CPaneFrame::ReplaceAllTabs(int active, TabList* sets) {
  if (sets == nullptr) return FALSE;
  std::vector<CPaneWnd*> old;
  std::vector<CPaneWnd*> fresh;
  for (int b = 0; b < static_cast<int>(sets->size()); ++b) {
    CPaneModeSet* set = (*sets)[static_cast<size_t>(b)];
    CPaneWnd* pane = CreatePane(set->GetMode());
    if (pane == nullptr) {
      for (CPaneWnd* p : old) DestroyPane(p);
      RemoveAllTabs();
      return FALSE;
    }
    fresh.push_back(pane);
    if (b < GetTabCount()) {
      old.push_back(m_panes[static_cast<size_t>(b)]);
      m_panes[static_cast<size_t>(b)] = pane;
      m_sets[static_cast<size_t>(b)] = set;
      m_tabBar->SetItemText(pane->GetDisplayTitle(TRUE), b);
    } else {
      m_panes.push_back(pane);
      m_sets.push_back(set);
      m_tabBar->AddItem(-1, pane->GetDisplayTitle(TRUE));
    }
  }
  for (int b = 0; b < static_cast<int>(fresh.size()); ++b) {
    if (b == active) {
      fresh[static_cast<size_t>(b)]->ShowWindow(SW_SHOW);
      // Only the active pane is started now. The others stay unready and get their initial update
      // from ShowTab when they are first selected.
      fresh[static_cast<size_t>(b)]->OnInitialUpdate();
    } else {
      fresh[static_cast<size_t>(b)]->ShowWindow(SW_HIDE);
    }
  }
  while (GetTabCount() > static_cast<int>(sets->size())) {
    old.push_back(m_panes.back());
    m_panes.pop_back();
    m_sets.pop_back();
    m_tabBar->RemoveItem(m_tabBar->GetItemCount() - 1);
  }
  if (IsTabBarShown()) m_tabBar->SelectItem(active, FALSE);
  RecalcLayout();
  // The old windows go last, once the new ones are in the lists and laid out, so nothing in
  // between can reach a destroyed pane through m_panes.
  for (CPaneWnd* p : old) DestroyPane(p);
  return TRUE;
}

BOOL CPaneFrame::ReplaceTab(int i, TabList* sets) {
  // sets is the whole list, of which only element i is used, so i has to lie inside both that list
  // and the present tabs.
  if (sets == nullptr || i < 0 || i >= static_cast<int>(sets->size()) || i >= GetTabCount()) return FALSE;
  CPaneModeSet* set = (*sets)[static_cast<size_t>(i)];
  CPaneWnd* pane = CreatePane(set->GetMode());
  if (pane == nullptr) {
    RemoveAllTabs();
    return FALSE;
  }
  CString unique;
  MakeUniqueTabName(set->GetPaneName(), &unique);
  if (!unique.IsEmpty()) set->SetPaneName(unique);
  CPaneWnd* old = m_panes[static_cast<size_t>(i)];
  m_sets[static_cast<size_t>(i)] = set;
  m_panes[static_cast<size_t>(i)] = pane;
  pane->OnInitialUpdate();
  m_tabBar->SetItemText(pane->GetDisplayTitle(TRUE), i);
  pane->ShowWindow(SW_SHOW);
  RecalcLayout();
  DestroyPane(old);
  return TRUE;
}

// ---- Modes ----

BOOL CPaneFrame::SetActiveMode(int mode) {
  // Replaces the pane window of the active tab while the tab and its mode set stay. The settings
  // are prepared first, then the new pane takes over the slot, the old one is destroyed, and
  // symbol and list are carried across before the new pane starts.
  CPaneModeSet* set = GetActiveModeSet();
  if (set == nullptr) return FALSE;
  // Asking for the current mode is a success without rebuilding the pane.
  if (mode == set->GetMode()) return TRUE;
  SetShowModeTB(mode != 0);
  IPaneToolHost* tools = GetPaneToolHost();
  // A registered tool host without a tool manager for this frame refuses the change; with no tool
  // host at all, the change goes ahead without tools.
  if (tools != nullptr && !tools->HasToolMgr(this)) return FALSE;
  if (CGoxLog* log = GetPaintHost()->GetAppLog()) (*log)(GOXLOG_INFO).Write("CPaneFrame::SetActiveMode - %d", mode);
  // The set keeps settings per mode, so going back to an earlier mode finds them again. Missing
  // settings are created from the defaults, uninitialized ones are filled in, and initialized ones
  // are used untouched.
  CModeData* fresh = set->GetModeData(mode);
  if (fresh == nullptr) {
    if (CGoxLog* log = GetPaintHost()->GetAppLog()) (*log)(GOXLOG_INFO).Write("CPaneFrame::SetActiveMode - pModeDataNew == NULL");
    fresh = CreateModeDataFromDefaults(mode);
    if (fresh) {
      fresh->Validate();
      fresh->SetInitialized(1);
      set->AddModeData(fresh, mode);
    }
  } else if (!fresh->IsInitialized()) {
    // Settings read with a page but never shown start from the user's default of the mode, with
    // the shared font settings of the system.
    CPaneModeSet* defaults = GetDefaultPaneModeSet();
    const CModeData* def = defaults ? defaults->GetModeData(mode) : nullptr;
    // The default is copied only when it is itself initialized and of exactly the same class, as
    // CopyFrom takes over another object's settings.
    if (def && def->IsInitialized() && def->GetRuntimeClass() == fresh->GetRuntimeClass()) {
      fresh->CopyFrom(def);
      fresh->ResetToDefaults();
    }
    fresh->Validate();
    fresh->SetInitialized(1);
  }
  // Made before the old pane is touched, so a failure here leaves the tab with the window it had.
  CPaneWnd* pane = CreatePane(mode);
  if (pane == nullptr) return FALSE;
  const int index = GetActiveTabIndex();
  CPaneWnd* old = m_panes[static_cast<size_t>(index)];
  m_panes[static_cast<size_t>(index)] = pane;
  pane->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  // The tools have to release the old pane while it still exists, that is, before DestroyPane.
  if (tools != nullptr && old != nullptr) tools->ReleasePaneTool(this, old);
  RecalcLayout();
  DestroyPane(old);
  // Has to be read before SetMode, because GetMode is what identifies the settings being left.
  CModeData* previous = set->GetModeData(set->GetMode());
  set->SetMode(mode);
  if (previous && fresh) {
    CString symbol;
    // The link symbol and the list go into the new settings before OnInitialUpdate, so the pane
    // starts with them instead of loading its own first. The list is passed on only if the new
    // mode accepts its type.
    if (previous->GetLinkSymbol(&symbol)) fresh->SetSymbolID(symbol, FALSE, FALSE);
    CListID* from = previous->GetListID(TRUE);
    CListID* to = fresh->GetListID(TRUE);
    if (from && to && fresh->AcceptsListType(from->GetType())) to->SetData(from->GetType(), from->GetID(), FALSE);
  }
  pane->OnInitialUpdate();
  RefreshTabTitle(index, TRUE);
  RedrawTabBar();
  pane->SetFocus();
  IPageViewHost* host = GetHost();
  host->CloseInspectorBar(0);
  if (tools != nullptr) tools->AttachPaneTool(this, pane, TRUE);
  // Sent last and synchronously: when the main frame reacts, the new pane is in place, started and
  // focused.
  if (CWnd* main = host->GetMainFrame()) main->SendMessage(WM_PANE_MODE_CHANGED, 0, 1);
  return TRUE;
}

void CPaneFrame::SwitchMode(int mode) {
  // Accepts modes 1 to 16 only. Mode 0 is not reachable this way; ResetActiveTab is the method
  // that sets it. A locked document refuses every switch.
  if (mode < 1 || mode > 16) return;
  CPageDocData* model = GetPageDocData();
  if (model == nullptr || model->Lock) return;
  if (SetActiveMode(mode)) {
    UpdateListBars();
    SetModifiedLevel(2, TRUE, FALSE);
  }
}

// Puts the active tab back to mode 0. It follows the same swap as SetActiveMode but prepares no
// settings and carries over no symbol or list.
BOOL CPaneFrame::ResetActiveTab() {
  CPaneModeSet* set = GetActiveModeSet();
  if (set == nullptr) return FALSE;
  CPaneWnd* pane = CreatePane(0);
  if (pane == nullptr) return FALSE;
  const int index = GetActiveTabIndex();
  CPaneWnd* old = m_panes[static_cast<size_t>(index)];
  IPaneToolHost* tools = GetPaneToolHost();
  // The inspector must be dropped while the old pane still exists, hence before the swap and
  // DestroyPane.
  if (tools != nullptr && old != nullptr && tools->HasToolMgr(this)) tools->DropInspector(this, old);
  m_panes[static_cast<size_t>(index)] = pane;
  pane->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  RecalcLayout();
  DestroyPane(old);
  set->SetMode(0);
  pane->OnInitialUpdate();
  pane->SetFocus();
  GetHost()->CloseInspectorBar(0);
  if (tools != nullptr && tools->HasToolMgr(this)) tools->AttachPaneTool(this, pane, FALSE);
  RefreshTabTitle(index, TRUE);
  RedrawTabBar();
  return TRUE;
}

// ---- Propagation ----

void CPaneFrame::ApplySymbolToTabs(CPaneModeSet* from, int skip) {
  CModeData* data = from ? from->GetActiveModeData() : nullptr;
  if (data == nullptr) return;
  CString symbol;
  // If the source mode has no list and is not mode 6, the symbol stays empty, and the empty string
  // is what the other tabs receive.
  if (data->HasListID() || from->GetMode() == 6) data->GetSymbolID(&symbol);
  for (int i = 0; i < GetTabCount(); ++i) {
    if (i == skip) continue;
    CPaneWnd* pane = GetPaneWnd(i);
    if (pane->IsReady()) {
      // The receiver gets a pointer into the local string. SendMessage returns only after it was
      // handled, so the pointer stays valid; PostMessage would leave it dangling.
      pane->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
    } else if (CModeData* other = GetModeSet(i) ? GetModeSet(i)->GetActiveModeData() : nullptr) {
      // A pane that has not started cannot show anything, so the symbol is written into its
      // settings for later, unless the symbol is locked there.
      if (!other->IsSymbolLocked()) other->SetSymbolID(symbol, TRUE, FALSE);
    }
  }
  for (int i = 0; i < GetTabCount(); ++i) RefreshTabTitle(i, TRUE);
  RedrawTabBar();
}

void CPaneFrame::ApplyActiveSymbolToTabs() { ApplySymbolToTabs(GetActiveModeSet(), GetActiveTabIndex()); }

void CPaneFrame::ApplyActiveListToTabs() {
  CPaneModeSet* active = GetActiveModeSet();
  CModeData* data = active ? active->GetActiveModeData() : nullptr;
  CListID* list = data ? data->GetListID(TRUE) : nullptr;
  const int activeIndex = GetActiveTabIndex();
  for (int i = 0; i < GetTabCount(); ++i) {
    // The active tab is the source and needs only its title. With no list to hand out, every tab
    // takes this branch.
    if (i == activeIndex || list == nullptr) {
      RefreshTabTitle(i, TRUE);
      continue;
    }
    CPaneWnd* pane = GetPaneWnd(i);
    if (pane->IsReady()) {
      // Passes the active tab's own list object, not a copy, so the message must be sent and not
      // posted, and the receiver must not keep or free the pointer.
      pane->SendMessage(WM_PANE_SHOW_LIST, reinterpret_cast<WPARAM>(list), 0);
    } else if (CModeData* other = GetModeSet(i) ? GetModeSet(i)->GetActiveModeData() : nullptr) {
      // Modes without a list are left as they are; the others copy type and id into their own list
      // object.
      if (other->HasListID())
        if (CListID* to = other->GetListID(TRUE)) to->SetData(list->GetType(), list->GetID(), FALSE);
    }
    RefreshTabTitle(i, FALSE);
  }
  RedrawTabBar();
  if (IsMultiSync() && list && data) {
    CString symbol;
    data->GetSymbolID(&symbol);
    if (CPageViewWnd* view = GetPageViewWnd()) view->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(symbol.GetString()), 0);
  }
}

void CPaneFrame::AnnounceActiveList() {
  if (!IsMultiSync()) return;
  ApplyActiveSymbolToTabs();
  ApplyActiveListToTabs();
}

// Example with multi-sync on, no force, tab 0 active and ready, syncID 1 and tabs with sync ids 1,
// 1, 2: tab 0 gets the message, tab 1 has the symbol stored in its settings, and tab 2 is skipped.
// Without multi-sync only the active tab can react. Force overrides both the origin and the sync
// id test.
void CPaneFrame::SendSymbolToTabs(const CString* symbol, BOOL force, CPaneWnd* origin, int syncID) {
  if (symbol == nullptr) return;
  const BOOL multi = IsMultiSync();
  const int active = GetActiveTabIndex();
  for (int i = 0; i < GetTabCount(); ++i) {
    CPaneWnd* pane = GetPaneWnd(i);
    CPaneModeSet* set = GetModeSet(i);
    if (pane == origin && !force) continue;
    if (!force && (set == nullptr || set->GetSyncID() != syncID)) continue;
    if (multi) {
      if (i == active && pane->IsReady()) {
        pane->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(symbol->GetString()), 0);
      } else if (CModeData* data = set ? set->GetActiveModeData() : nullptr) {
        data->SetSymbolID(*symbol, TRUE, FALSE);
      }
    } else if (i == active) {
      pane->SendMessage(WM_PANE_SHOW_SYMBOL, reinterpret_cast<WPARAM>(symbol->GetString()), 0);
    }
  }
  RefreshTabTitles(TRUE);
}

void CPaneFrame::UpdateListBars() {
  CPaneModeSet* set = GetActiveModeSet();
  if (set == nullptr) return;
  CModeData* data = set->GetActiveModeData();
  CListID* list = data ? data->GetListID(TRUE) : nullptr;
  // The list is resolved before the view gets it. With no settings or no list, the view is still
  // called, with a null list.
  if (list && g_pStockMgr) g_pStockMgr->ResolveListID(g_pStockMgr->GetSymbolListMgr(), list, 0);
  if (CPageViewWnd* view = GetPageViewWnd()) view->UpdateFrameListBars(set->GetMode(), list);
}

BOOL CPaneFrame::OnSymbolListChanged(const void* notice) {
  if (notice == nullptr) return FALSE;
  const auto* bytes = static_cast<const char*>(notice);
  int16_t kind = 0;
  // The notice is raw bytes: a 16-bit kind followed by a name. memcpy reads the kind without
  // relying on the alignment of the buffer.
  std::memcpy(&kind, bytes, sizeof kind);
  // The name need not be terminated, so its length is capped at the end of the record. The caller
  // has to supply HALP_NOTIFY_SIZE readable bytes unless the name ends earlier.
  const CString name(bytes + 2, static_cast<int>(strnlen(bytes + 2, HALP_NOTIFY_SIZE - 2)));
  // Kind 1 becomes list type 2, kinds 3 and 6 keep their number, and any other kind, such as 2,
  // becomes 0.
  const int type = kind == 1 ? 2 : kind == 3 ? 3 : kind == 6 ? 6 : 0;
  BOOL matched = FALSE;
  for (CPaneModeSet* set : m_sets) {
    CModeData* data = set ? set->GetActiveModeData() : nullptr;
    CListID* list = data ? data->GetListID(FALSE) : nullptr;
    if (list == nullptr) break;
    // Only account lists with exactly this name are synchronized, and the result tells the caller
    // whether there was one.
    if (list->GetType() != LISTID_ACCOUNT || list->GetID() != name) continue;
    data->SyncListID(type);
    matched = TRUE;
  }
  return matched;
}

// ---- Activation and drawing ----

void CPaneFrame::SetActive(BOOL active) {
  if (CPaneWnd* pane = GetActivePane()) {
    if (active) UpdateListBars();
    pane->EnableDrawingTools(active);
  }
  if (m_hWnd) {
    Invalidate(FALSE);
    // Repaints at once instead of waiting for the next paint message, because the border colour
    // shows which cell is active.
    UpdateWindow();
  }
}

// Has to stay in step with RecalcLayout, which works out the same area. In a 400 by 300 client
// area with the strip shown, the edge leaves 2,2 to 398,298, and the strip with its one pixel gap
// moves the top to 19.
CRect CPaneFrame::GetPaneRect() const {
  CRect rc;
  GetClientRect(&rc);
  IPaintHost* paint = GetPaintHost();
  if (!paint->IsFullScreenNoToolBar(paint->FindOwnerFrame(const_cast<CPaneFrame*>(this)))) rc.DeflateRect(2, 2);
  if (IsTabBarShown() && !GetHost()->IsFullScreenMode2() && GetPageData()) rc.top += kStripHeight + 1;
  return rc;
}

BOOL CPaneFrame::IsZoomButtonShown() const { return m_zoomButton.m_hWnd && m_zoomButton.IsWindowVisible(); }

void CPaneFrame::RecalcLayout() {
  if (m_hWnd == nullptr) return;
  CRect rc;
  GetClientRect(&rc);
  IPaintHost* paint = GetPaintHost();
  if (!paint->IsFullScreenNoToolBar(paint->FindOwnerFrame(this))) rc.DeflateRect(2, 2);
  // Any message mode other than 0 hides the strip, the zoom button and the active pane; they are
  // still positioned, so they are right when they come back.
  const BOOL hidden = m_nMessageMode != 0;
  // Uses the rectangle before the strip is taken off, so the notice covers the tabs as well.
  if (m_pMsgWnd && m_pMsgWnd->m_hWnd)
    m_pMsgWnd->SetWindowPos(nullptr, rc.left, rc.top, std::max(0, rc.Width()), std::max(0, rc.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
  if (IsTabBarShown() && !GetHost()->IsFullScreenMode2()) {
    CPageData* page = GetPageData();
    if (page == nullptr) return;
    // The zoom button needs a page with PaneNo above 1 and no warrant rule.
    const BOOL zoom = page->PaneNo > 1 && !page->IsWarrantRule();
    const int w = zoom ? kZoomWidth : 0;
    // With an inner width of 396 and the zoom button shown, the strip gets 396 - 16 - 16 = 364
    // pixels. The max keeps very narrow cells from producing a negative width.
    m_tabBar->SetWindowPos(nullptr, rc.left, rc.top, std::max(0, rc.Width() - w - 16), kStripHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    m_tabBar->ShowWindow(hidden ? SW_HIDE : SW_SHOW);
    if (zoom) {
      m_zoomButton.SetWindowPos(nullptr, rc.right - kZoomWidth, rc.top, kZoomWidth, kStripHeight, SWP_NOZORDER | SWP_NOACTIVATE);
      m_zoomButton.ShowWindow(hidden ? SW_HIDE : SW_SHOW);
    } else {
      m_zoomButton.ShowWindow(SW_HIDE);
    }
    rc.top += kStripHeight + 1;
  } else {
    m_tabBar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    m_tabBar->ShowWindow(SW_HIDE);
    m_zoomButton.ShowWindow(SW_HIDE);
  }
  const int active = GetActiveTabIndex();
  for (int i = 0; i < GetTabCount(); ++i) {
    CPaneWnd* pane = GetPaneWnd(i);
    // Hidden panes are resized too, so they already fit when their tab is selected. Only the
    // active one has its visibility changed here.
    pane->SetWindowPos(nullptr, rc.left, rc.top, std::max(0, rc.Width()), std::max(0, rc.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
    if (i == active) pane->ShowWindow(hidden ? SW_HIDE : SW_SHOW);
  }
}

void CPaneFrame::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // Posted, so the layout runs after the sizing message has been dealt with. Minimized or empty
  // sizes and a frame without tabs need no layout.
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0 && GetTabCount() > 0) PostMessage(WM_COMMAND, kCmdRecalc, 0);
}

void CPaneFrame::OnRecalc() {
  RecalcLayout();
  Invalidate(FALSE);
}

void CPaneFrame::PaintBorder(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  // Without a colour scheme every index falls back to the system's button face colour.
  auto color = [&](int id) { return scheme ? scheme->GetColor(id) : ::GetSysColor(COLOR_BTNFACE); };
  dc->FillSolidRect(&rc, color(20));
  CPaneModeSet* set = GetActiveModeSet();
  if (set == nullptr) return;
  const int sync = set->GetSyncID();
  CPageViewWnd* view = GetPageViewWnd();
  CPageData* page = GetPageData();
  const BOOL warrant = page && page->IsWarrantRule();
  const BOOL active = IsActivePaneFrame();
  // Link colours need a sync id other than -1, the host's setting, an unzoomed view and a page
  // without the warrant rule. Sync id 2 then uses scheme colour 5 for the inner line, and for the
  // outer one too unless the cell is active.
  const BOOL linkColors = sync != -1 && GetHost()->GetShowLinkColors() && !(view && view->IsZoomed()) && !warrant;
  COLORREF outer, inner;
  if (linkColors) {
    inner = color(sync + 3);
    outer = active ? color(1) : color(sync + 3);
  } else {
    outer = active && !warrant ? color(1) : color(2);
    inner = color(0);
  }
  CBrush outerBrush(outer), innerBrush(inner);
  dc->FrameRect(&rc, &outerBrush);
  // Two one-pixel lines make up the edge, which is the 2 pixels that RecalcLayout takes off each
  // side.
  rc.DeflateRect(1, 1);
  dc->FrameRect(&rc, &innerBrush);
}

void CPaneFrame::OnPaint() {
  CPaintDC dc(this);
  PaintBorder(&dc);
}

void CPaneFrame::PrintFrame(CDC* dc, int scale, int x, int y) {
  // OffsetViewportOrg returns the earlier origin, and each part restores it after drawing, so the
  // offsets of border, notice, strip and button do not add up.
  const CPoint old = dc->OffsetViewportOrg(x, y);
  PaintBorder(dc);
  dc->SetViewportOrg(old);
  if (IsShowingNotice()) {
    CRect at;
    m_pMsgWnd->GetWindowRect(&at);
    ScreenToClient(&at);
    const CPoint before = dc->OffsetViewportOrg(x + scale * at.left, y + scale * at.top);
    m_pMsgWnd->DrawTo(dc);
    dc->SetViewportOrg(before);
    // The notice covers the cell: nothing of the tabs shows.
    return;
  }
  CPageViewWnd* view = GetPageViewWnd();
  if (view == nullptr || !IsTabBarShown()) return;
  CRect bar;
  m_tabBar->GetWindowRect(&bar);
  // Screen pixels become page view pixels, which are then multiplied by the scale: a strip at
  // 10,20 printed at scale 4 is moved by 40,80.
  view->ScreenToClient(&bar);
  // Relative to the page's own origin, which the printing view has placed on the paper.
  const CPoint before = dc->OffsetViewportOrg(bar.left * scale, bar.top * scale);
  m_tabBar->Print(dc, scale);
  dc->SetViewportOrg(before);
  CPageData* page = GetPageData();
  CRect button;
  if (m_zoomButton.m_hWnd) m_zoomButton.GetWindowRect(&button);
  if (page == nullptr || page->IsWarrantRule() || button.IsRectEmpty() || !m_zoomButton.IsWindowVisible()) return;
  view->ScreenToClient(&button);
  const CPoint at = dc->OffsetViewportOrg(button.left * scale, button.top * scale);
  m_zoomButton.Printing(dc);
  dc->SetViewportOrg(at);
}

void CPaneFrame::OnColorSchemeChanged() {
  m_tabBar->SetColors(GetPaintHost()->GetColorScheme(this));
  if (m_hWnd) Invalidate(FALSE);
}

LRESULT CPaneFrame::OnColorChanged(WPARAM, LPARAM) {
  m_zoomButton.SetBitmap(kZoomBitmap, 16, 16, 0, RGB(255, 0, 255));
  if (m_zoomButton.m_hWnd) m_zoomButton.Invalidate();
  OnColorSchemeChanged();
  return 0;
}

void CPaneFrame::SetZoomButtonState(BOOL zoomed) {
  if (m_zoomButton.m_hWnd == nullptr) return;
  m_zoomButton.SetState(zoomed ? 1 : 0);
  if (m_toolTip.m_hWnd) {
    CString tip;
    tip.LoadString(zoomed ? kStrUnzoomTip : kStrZoomTip);
    // The tip is found by the button's window handle, the tool that was added in OnCreate.
    m_toolTip.UpdateTipText(tip, this, reinterpret_cast<UINT_PTR>(m_zoomButton.m_hWnd));
  }
}

// TRUE hides. It shows or hides the strip and the zoom button without asking whether the layout
// wants them, so OnMessageShown runs RecalcLayout afterwards to settle that.
void CPaneFrame::ShowContent(BOOL hide) {
  const int cmd = hide ? SW_HIDE : SW_SHOW;
  if (CPaneWnd* pane = GetActivePane()) pane->ShowWindow(cmd);
  if (m_tabBar->m_hWnd) m_tabBar->ShowWindow(cmd);
  if (m_zoomButton.m_hWnd) m_zoomButton.ShowWindow(cmd);
}

void CPaneFrame::OnMessageShown(BOOL shown) {
  // Must be set before RecalcLayout, which reads it to decide what is visible.
  m_nMessageMode = shown ? 1 : 0;
  ShowContent(shown);
  RecalcLayout();
}

BOOL CPaneFrame::IsShowingNotice() const {
  // A notice window without text does not count as showing, so printing falls through to the tabs.
  return m_pMsgWnd && m_pMsgWnd->m_hWnd && m_pMsgWnd->IsMessageShown() && !m_pMsgWnd->GetText().IsEmpty();
}

// Empty text takes the notice down and brings the tabs back. Frames without a notice window ignore
// the call.
void CPaneFrame::ShowNotice(const CString& text) {
  if (m_pMsgWnd == nullptr || m_pMsgWnd->m_hWnd == nullptr) return;
  m_pMsgWnd->SetOwnerFrame(this);
  m_pMsgWnd->SetText(text);
  const BOOL show = !text.IsEmpty();
  m_pMsgWnd->ShowMessage(show);
  OnMessageShown(show);
  if (show) {
    m_pMsgWnd->Invalidate(FALSE);
    m_pMsgWnd->UpdateWindow();
  }
}

void CPaneFrame::SetMessageMode(int mode) {
  m_nMessageMode = mode;
  RecalcLayout();
}

void CPaneFrame::UpdateChildFrameTitle() {
  CPageViewWnd* view = GetPageViewWnd();
  if (view) GetHost()->UpdateChildFrameTitle(view->IsZoomed());
}

BOOL CPaneFrame::MarkPanesClosing() {
  for (CPaneWnd* pane : m_panes) pane->MarkClosing();
  return TRUE;
}

void CPaneFrame::SetModifiedLevel(int level, BOOL updateTitles, BOOL force) {
  if (GetPageViewWnd()) GetHost()->SetModifiedLevel(level, updateTitles, force);
}

// ---- Messages ----

BOOL CPaneFrame::PreTranslateMessage(MSG* pMsg) {
  const UINT m = pMsg->message;
  if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK) {
    CPaneModeSet* set = GetActiveModeSet();
    const BOOL left = m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK;
    // Clicks meant for child windows also pass through here before they are dispatched, so a click
    // inside a pane activates its cell. A left click in a mode 0 pane is the exception. The
    // message is not consumed and goes on to its target.
    if (GetPageData() && set && !(left && set->GetMode() == 0))
      if (CPageViewWnd* view = GetPageViewWnd()) view->ActivatePaneFrameOf(this);
  }
  return CWnd::PreTranslateMessage(pMsg);
}

void CPaneFrame::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  // The frame does not keep the keyboard; giving it the focus, as OnZoomButton does, ends up in
  // the active pane.
  if (CPaneWnd* pane = GetActivePane()) pane->SetFocus();
}

LRESULT CPaneFrame::OnTabSelect(WPARAM wParam, LPARAM) {
  const int n = static_cast<int>(wParam);
  // Read before ShowTab stores the new index; afterwards the comparison that marks the page as
  // modified would never see a change.
  const int old = GetActiveTabIndex();
  // Comes before ShowTab, which focuses the new pane only if this cell is already the active one.
  if (CPageViewWnd* view = GetPageViewWnd()) view->ActivatePaneFrameOf(this);
  ShowTab(n, FALSE);
  if (n != old) {
    SelectTabInBar(n);
    SetModifiedLevel(2, FALSE, FALSE);
  }
  UpdateChildFrameTitle();
  return 1;
}

LRESULT CPaneFrame::OnTabClose(WPARAM, LPARAM) {
  // Goes through the command map, so the strip's close button and the menu row with the same id
  // run the same handler.
  SendMessage(WM_COMMAND, kCmdCloseTab, 0);
  return 0;
}

LRESULT CPaneFrame::OnTabMenu(WPARAM, LPARAM) {
  if (CPageViewWnd* view = GetPageViewWnd()) view->ActivatePaneFrameOf(this);
  return 0;
}

CToolMgr* IPaneToolHost::GetPaneToolMgr(CPaneWnd* pane) {
  CPageViewWnd* view = pane != nullptr ? pane->GetPageViewWnd() : nullptr;
  return view != nullptr ? GetToolMgr(view) : nullptr;
}

void CPaneFrame::OnZoomButton() {
  // The button makes this cell the active one and gives the main frame the zoom command, which
  // reaches the page view of its current document and toggles the zoom of its active cell.
  CPageViewWnd* view = GetPageViewWnd();
  if (view == nullptr) return;
  SetFocus();
  view->ActivatePaneFrameOf(this);
  // Only the step into zoom sets the button here, and only if the view can zoom. It has to come
  // before the command, which changes what IsZoomed returns.
  if (!view->IsZoomed() && view->CanZoom()) SetZoomButtonState(TRUE);
  CWnd* main = GetHost() != nullptr ? GetHost()->GetMainFrame() : nullptr;
  if (main != nullptr && main->GetSafeHwnd() != nullptr) main->SendMessage(WM_COMMAND, kCmdZoomToggle, 0);
}

namespace {
// One pointer for all frames, not owned here. The object must stay alive until SetModeCommands
// replaces it or sets it to null.
IPaneModeCommands* g_modeCommands = nullptr;
}  // namespace

void CPaneFrame::SetModeCommands(IPaneModeCommands* commands) { g_modeCommands = commands; }

// The first taker wins: the frame's own map, then the active pane, then the shared mode commands.
// A handler added to the frame's map therefore hides one with the same id in a pane.
BOOL CPaneFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Reporting the command as handled keeps it from the pane. Only the command itself is stopped;
  // update requests for the same id still reach the pane.
  if (nCode == CN_COMMAND && StopsPaneCommand(nID)) return TRUE;
  CPaneWnd* pane = GetActivePane();
  if (pane && pane->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (g_modeCommands == nullptr || !IsModeCommand(nID)) return FALSE;
  if (pHandlerInfo != nullptr) return nCode == CN_COMMAND;  // asked only whether it is handled
  // MFC defines this code as an unsigned -1, so the cast is needed for a comparison with the
  // signed nCode.
  if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
    g_modeCommands->Update(this, static_cast<CCmdUI*>(pExtra));
    return TRUE;
  }
  if (nCode != CN_COMMAND) return FALSE;
  g_modeCommands->Run(this, nID);
  return TRUE;
}

void CPaneFrame::AddTabBarCommands(CMenu* menu, BOOL* tabsEnabled) {
  CPageDocData* model = GetPageDocData();
  const BOOL pageRotate = model && model->Rotate;
  *tabsEnabled = !pageRotate;
  // tabsEnabled is already set at this point, so the caller gets an answer even when no rows are
  // added.
  if (GetPageData() == nullptr || GetCommonHost()->GetDisplayMode(nullptr) != 1 || (model && model->System)) return;
  const BOOL locked = GetHost()->IsActivePageLocked();
  const BOOL tabRotate = IsRotating();
  const int tabs = GetTabCount();
  CPageData* page = GetPageData();
  const int cell = page ? page->Active : -1;
  for (const MenuItem& item : kFrameMenu) {
    if (item.rule == MenuRule::Separator) {
      menu->AppendMenu(MF_SEPARATOR);
      continue;
    }
    BOOL enabled = FALSE;
    BOOL checked = FALSE;
    switch (item.rule) {
      // With 15 tabs another can still be added; at 16 the row is greyed, so 16 is the limit
      // through this menu.
      case MenuRule::AddTab: enabled = !(locked || tabs > 15 || tabRotate || pageRotate); break;
      case MenuRule::SeveralTabs: enabled = tabs != 1 && !locked && !tabRotate && !pageRotate; break;
      case MenuRule::Unlocked: enabled = !locked && !tabRotate && !pageRotate; break;
      case MenuRule::MultiSync:
        checked = page && page->GetMultiSync(cell);
        enabled = !locked && !pageRotate;
        break;
      case MenuRule::ShowStrip:
        checked = IsTabBarShown();
        // With two or more tabs the strip is always shown, so the row is ticked and cannot be
        // switched off.
        enabled = tabs <= 1 && !locked && !pageRotate;
        break;
      // The row's command, 6135, is handled by OnTabRotation. Running tab rotation does not grey
      // it, while a lock, a rotating page or a single tab does.
      case MenuRule::CloseTabs: enabled = !(locked || pageRotate || tabs == 1); break;
      case MenuRule::Separator: break;
    }
    CString text;
    text.LoadString(item.text);
    menu->AppendMenu(MF_STRING | (enabled ? 0 : MF_GRAYED) | (checked ? MF_CHECKED : 0), item.command, text);
  }
}

// ---- Rotation ----

void CPaneFrame::SetRotateTimer(UINT id, int milliseconds, BOOL on) {
  // Other timer ids are ignored. The delay is at least one millisecond, and setting the timer
  // while it runs replaces it and starts the wait again.
  if (id != kTabRotateTimer || m_hWnd == nullptr) return;
  if (on)
    SetTimer(kTabRotateTimer, static_cast<UINT>(std::max(1, milliseconds)));
  else
    KillTimer(kTabRotateTimer);
}

// The stored time is in seconds, so 5 becomes 5000 milliseconds. FALSE stops the timer whether or
// not rotation is on; TRUE does nothing unless it is on.
void CPaneFrame::RestartRotateTimer(BOOL on) {
  if (IsRotating())
    SetRotateTimer(kTabRotateTimer, GetRotateTime() * 1000, on);
  else if (!on)
    SetRotateTimer(kTabRotateTimer, 0, FALSE);
}

void CPaneFrame::OnTimer(UINT_PTR id) {
  if (id == kTabRotateTimer) {
    RotateToNextTab();
    return;
  }
  CWnd::OnTimer(id);
}

void CPaneFrame::OnRotateNext() { RotateToNextTab(); }

void CPaneFrame::RotateToNextTab() {
  IPageViewHost* host = GetHost();
  // A tick is skipped without a main frame, on a desktop that is not active, or during print
  // preview. The timer keeps running, so rotation resumes by itself.
  if (host->GetMainFrame() == nullptr || !host->IsOnActiveDesktop(this) || host->IsInPrintPreview()) return;
  // Protects the remainder in the next step from a division by zero.
  if (GetTabCount() == 0) return;
  // Wraps around: with three tabs, 2 is followed by 0. An unknown active tab, -1, also leads to 0,
  // and a single tab leads back to itself, where ShowTab returns early.
  const int next = (GetActiveTabIndex() + 1) % GetTabCount();
  SelectTabInBar(next);
  ShowTab(next, FALSE);
}

namespace {
// Shared by all frames and null until a host is set, which is why the frame tests it before each
// use. It is not owned here.
IPaneToolHost* g_paneTools = nullptr;
}  // namespace

void SetPaneToolHost(IPaneToolHost* host) { g_paneTools = host; }
IPaneToolHost* GetPaneToolHost() { return g_paneTools; }
