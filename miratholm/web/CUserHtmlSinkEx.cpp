/*
 * Puts the page and a panel of symbol lists into one shortcut bar, below a caption whose button
 * collapses the pane's cell to a narrow strip. The collapse state, the former size and the active
 * item live in the host's settings, and the layout is derived from them. Picking a list filters
 * its symbols and posts them to the host as one comma-separated group. Later session messages are
 * compared with m_lists and m_symbolIndex, so that the panel is refilled or the list picked again
 * only on a difference. The page control is lent to the bar in OnCreate and must be taken back in
 * OnDestroy before the bar goes.
 */
#include "miratholm/web/CUserHtmlSinkEx.h"

#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "clientlibs/goxUI/CGoxHtmlCtrl.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/layout/settings/user/CUserPaneModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"

// The toolkit's task panel has no runtime class of its own.
IMPLEMENT_DYNCREATE(CShortCutBarTaskPanel, CWnd)
IMPLEMENT_DYNCREATE(CUserHtmlSinkEx, CUserHtmlSink)

BEGIN_MESSAGE_MAP(CUserHtmlSinkEx, CUserHtmlSink)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_BN_CLICKED(CUserHtmlSinkEx::kIdCollapse, OnCollapseClicked)
  ON_MESSAGE(XTPWM_SHORTCUTBAR_NOTIFY, OnBarNotify)
  ON_MESSAGE(XTPWM_TASKPANEL_NOTIFY, OnPanelNotify)
  ON_MESSAGE(WM_STOCKMGR_SESSION, OnListChange)
  ON_MESSAGE(0x604, OnColorSetChangeEx)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CUserHtmlSinkEx::CBar, CXTPShortcutBar)
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(XTPWM_TASKPANEL_NOTIFY, OnPanelNotify)
END_MESSAGE_MAP()

namespace {

// The list group's id is its caption's string (the task panel captions a group by its id).
constexpr UINT kTaskGroup = 62905;
constexpr COLORREF kTransparent = RGB(255, 0, 255);

CColorScheme* Scheme() {
  CStockMgr* stocks = CStockMgr::Get();
  return stocks ? stocks->GetColorScheme() : nullptr;
}

// The system colour stands in as long as there is no stock manager or no scheme.
COLORREF SchemeColor(int id, int sysColor) {
  CColorScheme* scheme = Scheme();
  return scheme ? scheme->GetColor(id) : ::GetSysColor(sysColor);
}

}  // namespace

void CUserHtmlSinkEx::CBar::OnLButtonDown(UINT nFlags, CPoint point) {
  // Posted rather than sent, so the activation does not run inside this handler. The sink's base
  // class handles 0x52E in OnParentNotice.
  if (CWnd* parent = GetParent()) parent->PostMessage(0x52E, 0, 0);
  CXTPShortcutBar::OnLButtonDown(nFlags, point);
}

// The panel is a child of the bar, so its notices arrive here and are passed up to the sink, which
// acts on them.
LRESULT CUserHtmlSinkEx::CBar::OnPanelNotify(WPARAM code, LPARAM lParam) {
  CWnd* parent = GetParent();
  return parent ? parent->SendMessage(XTPWM_TASKPANEL_NOTIFY, code, lParam) : 0;
}

CUserHtmlSinkEx::CUserHtmlSinkEx() {
  if (CStockMgr* stocks = CStockMgr::Get()) {
    m_pListMgr = stocks->GetSymbolListMgr();
    m_pTableMgr = stocks->GetSymbolTableMgr();
  }
}

CUserHtmlSinkEx::~CUserHtmlSinkEx() = default;

// A screen of exactly 1024 pixels still gets 14; anything wider gets the default size.
int CUserHtmlSinkEx::FontSizeForScreen(int screenWidth) { return screenWidth > 1024 ? kDefaultFontSize : 14; }

int CUserHtmlSinkEx::ExpandedWidth(int before, int pageViewWidth) {
  // A saved width of 900 in a page view of 600 gives 200, while a saved 300 stays 300. A page view
  // width of 0 leaves the saved width alone.
  if (pageViewWidth > 0 && pageViewWidth < before) return pageViewWidth / 3;
  return before;
}

CString CUserHtmlSinkEx::KeptSymbols(const CStringArray& symbols, const CSymbolTableMgr* table) {
  CString out;
  if (table == nullptr) return out;
  for (INT_PTR i = 0; i < symbols.GetSize(); ++i) {
    const CString& s = symbols[i];
    int type = 0, sub = 0;
    // A symbol is kept only if both lookups succeed and give type 1 and subtype 2. From A, B and C
    // with another subtype for B the result is "A,C".
    if (s.IsEmpty() || !table->LookUpSymbolGetInt(STF_SYMBOLTYPE, s, "", &type) ||
        !table->LookUpSymbolGetInt(STF_SUBTYPE, s, "", &sub) || type != 1 || sub != 2)
      continue;
    if (!out.IsEmpty()) out += ",";
    out += s;
  }
  return out;
}

CString CUserHtmlSinkEx::Text(UINT id) const {
  CString s;
  s.LoadString(id);
  return s;
}

BOOL CUserHtmlSinkEx::IsCollapsed() const {
  IUserSinkHost* host = GetHost();
  CUserPaneModeData* md = host ? host->GetSinkSettings() : nullptr;
  // Without a host or settings the sink counts as expanded.
  return md && md->GetCollapse() != 0;
}

int CUserHtmlSinkEx::OnCreate(LPCREATESTRUCT lpcs) {
  if (CUserHtmlSink::OnCreate(lpcs) == -1) return -1;
  CGoxHtmlCtrl* ctrl = GetHtmlCtrl();
  // Returning -1 from here makes the creation of the window fail; the bar needs the control for
  // its page item.
  if (ctrl == nullptr) return -1;
  if (!m_bar.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this, kIdBar)) return -1;
  m_bar.SetTheme(3);
  m_bar.ShowExpandButton(FALSE);
  m_bar.SetExpandedLinesCount(2);
  m_bar.GetToolTipContext()->SetStyle(5);
  // The page lives in the bar's page item.
  ctrl->SetParent(&m_bar);
  SetFontSize(FontSizeForScreen(::GetSystemMetrics(SM_CXSCREEN)));
  UpdateFontStyle();
  if (!m_panel.Create(WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), &m_bar, kIdPanel)) return -1;
  m_panel.SetTheme(11);
  m_panel.SetHotTrackStyle(3);
  m_panel.SetItemLayout(0);
  m_panel.AllowDrag(FALSE);
  m_panel.SetBehaviour(0);
  CXTPShortcutBarItem* page = m_bar.AddItem(kItemPage, ctrl);
  page->SetCaption(Text(kStrPage));
  page->SetTooltip(Text(kStrPage));
  // The item's id is kIdPanel as well; OnPanelNotify compares the selected item with it to see
  // whether the lists are showing.
  CXTPShortcutBarItem* lists = m_bar.AddItem(kIdPanel, &m_panel);
  lists->SetCaption(Text(kStrLists));
  lists->SetTooltip(Text(kStrLists));
  CXTPTaskPanelGroup* group = m_panel.AddGroup(kTaskGroup);
  group->SetCaption(Text(kStrLists));
  group->SetExpanded(TRUE);
  // The panel is filled only now because FillListPanel looks the group up by its id and does
  // nothing without it.
  FillListPanel();
  IUserSinkHost* host = GetHost();
  CUserPaneModeData* md = host ? host->GetSinkSettings() : nullptr;
  const UINT active = md ? static_cast<UINT>(md->GetActiveItem()) : kItemPage;
  // The stored id may name an item this bar does not have, in which case the page is selected.
  m_bar.SelectItem(m_bar.FindItem(active) ? m_bar.FindItem(active) : page);
  if (!m_collapse.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 16, 16), this, kIdCollapse)) return -1;
  m_collapse.SetBitmap(kIdCollapse, 16, 16, 0, kTransparent);
  m_collapse.SetNoFocus(TRUE);
  if (m_tip.Create(this)) m_tip.AddWindowTool(&m_collapse, Text(kStrCollapse));
  // This comes last because OnResize lays nothing out until both the bar and the button have
  // windows.
  ShowCollapseState();
  return 0;
}

void CUserHtmlSinkEx::OnDestroy() {
  // The page goes back under the view first: the view destroys it with itself.
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl && ctrl->GetSafeHwnd()) ctrl->SetParent(this);
  // The panel is a child of the bar, so it is destroyed before its parent.
  if (m_panel.GetSafeHwnd()) m_panel.DestroyWindow();
  if (m_bar.GetSafeHwnd()) m_bar.DestroyWindow();
  if (m_tip.GetSafeHwnd()) m_tip.DestroyWindow();
  CUserHtmlSink::OnDestroy();
}

void CUserHtmlSinkEx::OnResize(int cx, int cy) {
  m_rcCaption = CRect(0, 0, cx, kCaptionHeight);
  if (!m_bar.GetSafeHwnd() || !m_collapse.GetSafeHwnd()) return;
  if (IsCollapsed()) {
    // In the collapsed strip the button takes the full width and sits halfway down: a height of
    // 416 puts its top at 200.
    m_collapse.MoveWindow(0, (cy - 16) / 2, cx, 16);
    m_bar.ShowWindow(SW_HIDE);
  } else {
    m_collapse.MoveWindow(cx - 16, 0, 16, kCaptionHeight);
    // The height is held at 0 when the sink is lower than its caption, since it would otherwise
    // become negative.
    m_bar.MoveWindow(0, kCaptionHeight, cx, cy > kCaptionHeight ? cy - kCaptionHeight : 0);
    m_bar.ShowWindow(SW_SHOW);
  }
  Invalidate(FALSE);
}

void CUserHtmlSinkEx::ShowCollapseState() {
  const BOOL collapsed = IsCollapsed();
  if (m_collapse.GetSafeHwnd()) {
    m_collapse.SetCheck(collapsed);
    m_collapse.Invalidate(FALSE);
  }
  if (m_tip.GetSafeHwnd()) m_tip.AddWindowTool(&m_collapse, Text(collapsed ? kStrExpand : kStrCollapse));
  CRect rc;
  GetClientRect(&rc);
  // The layout is redone here because a change of state need not change the window's size, and
  // then no resize would trigger it. An empty client area is left for a later resize.
  if (rc.Width() > 0 && rc.Height() > 0) OnResize(rc.Width(), rc.Height());
}

void CUserHtmlSinkEx::ToggleCollapse() {
  IUserSinkHost* host = GetHost();
  CUserPaneModeData* md = host ? host->GetSinkSettings() : nullptr;
  if (md == nullptr) return;
  CWnd* cell = GetParent();
  if (md->GetCollapse() == 0) {
    CRect before;
    if (cell) cell->GetClientRect(&before);
    // The size is saved before the cell shrinks, as it is what the next expansion starts from.
    md->SetPreClient(before);
    // The state is set before ResizeCell, since a resize during that call lays out the children by
    // IsCollapsed.
    md->SetCollapse(1);
    host->ResizeCell(kCollapsedWidth);
  } else {
    md->SetCollapse(0);
    const CRect before(md->GetPreClient());
    host->ResizeCell(ExpandedWidth(before.Width(), host->GetPageViewWidth()));
  }
  ShowCollapseState();
}

void CUserHtmlSinkEx::OnCollapseClicked() { ToggleCollapse(); }

LRESULT CUserHtmlSinkEx::OnBarNotify(WPARAM code, LPARAM lParam) {
  CXTPShortcutBarItem* item = nullptr;
  // The two notices differ in what lParam carries: a right click brings a pointer to a point,
  // which is hit-tested, and a selection change brings the item itself. Either one makes the item
  // the stored active one.
  if (code == XTP_SBN_RCLICK && lParam) item = m_bar.HitTest(*reinterpret_cast<const CPoint*>(lParam));
  if (code == XTP_SBN_SELECTION_CHANGED) item = reinterpret_cast<CXTPShortcutBarItem*>(lParam);
  IUserSinkHost* host = GetHost();
  if (CUserPaneModeData* md = host ? host->GetSinkSettings() : nullptr; md && item)
    md->SetActiveItem(static_cast<int>(item->GetID()));
  return 0;
}

LRESULT CUserHtmlSinkEx::OnPanelNotify(WPARAM code, LPARAM lParam) {
  if (code != XTP_TPN_CLICK && code != XTP_TPN_GROUPEXPANDED) return 0;
  CXTPShortcutBarItem* selected = m_bar.GetSelectedItem();
  // Notices are ignored while the page item is showing, so the panel changes the group only when
  // the user can see it.
  if (selected == nullptr || selected->GetID() != kIdPanel) return 0;
  CXTPTaskPanelGroupItem* item = nullptr;
  if (code == XTP_TPN_CLICK) item = reinterpret_cast<CXTPTaskPanelGroupItem*>(lParam);
  else if (CXTPTaskPanelGroup* group = m_panel.FindGroup(kTaskGroup)) item = group->GetSelectedItem();
  if (item) PickList(static_cast<int>(item->GetID()) - 1);
  return 0;
}

void CUserHtmlSinkEx::FillListPanel() {
  CXTPTaskPanelGroup* group = m_panel.FindGroup(kTaskGroup);
  if (group == nullptr) return;
  group->RemoveAllItems();
  m_lists.clear();
  m_listIndex.clear();
  const int count = m_pListMgr ? m_pListMgr->GetGoxSymbolListCount(1) : 0;
  for (int i = 0; i < count; ++i) {
    ListEntry entry{};
    if (!m_pListMgr->GetGoxSymbolListInfo(i, &entry.info, 1)) continue;
    // The index counts the lists actually stored, not the manager's positions. If the second of
    // three lists cannot be read, the third gets index 1 and item id 2, and the ids still lead to
    // the right entry of m_lists.
    const int index = static_cast<int>(m_lists.size());
    // Item ids count from 1 (0 names no item).
    CXTPTaskPanelGroupItem* item = group->AddLinkItem(static_cast<UINT>(index + 1));
    item->SetCaption(entry.info.szName);
    // FocusedListChanged and OnPanelNotify later read this selection.
    if (index == 0) group->SetSelectedItem(item);
    m_listIndex[CString(entry.info.szName)] = index;
    m_lists.push_back(entry);
  }
  m_panel.Reposition();
}

void CUserHtmlSinkEx::PickList(int index) {
  // An item id of 0 arrives here as -1 and is turned away with the other bad indexes.
  if (index < 0 || index >= static_cast<int>(m_lists.size()) || m_pListMgr == nullptr) return;
  CStringArray symbols;
  m_pListMgr->GetSymbolListIDs(1, m_lists[static_cast<size_t>(index)].info.szID, nullptr, &symbols);
  const CString kept = KeptSymbols(symbols, m_pTableMgr);
  // The map records what was picked, each symbol with its position, for FocusedListChanged to
  // compare against.
  m_symbolIndex.clear();
  int n = 0;
  // For "A,B" the first round takes A and moves start to 2; the second finds no further comma,
  // takes B and ends. An empty string skips the loop and leaves the map empty.
  for (int start = 0; start <= kept.GetLength() && !kept.IsEmpty();) {
    const int comma = kept.Find(',', start);
    const CString s = comma < 0 ? kept.Mid(start) : kept.Mid(start, comma - start);
    // A symbol that occurs twice keeps its last position: "A,B,A" gives A 2 and B 1.
    if (!s.IsEmpty()) m_symbolIndex[s] = n++;
    if (comma < 0) break;
    start = comma + 1;
  }
  // The group is posted even when no symbol was kept, so the host then receives an empty text.
  if (IUserSinkHost* host = GetHost()) host->PostGroupChange(kept);
}

BOOL CUserHtmlSinkEx::FocusedListChanged() const {
  // FindGroup is not callable on a const panel, hence the cast; the call is used as a lookup only.
  CXTPTaskPanelGroup* group = const_cast<CShortCutBarTaskPanel&>(m_panel).FindGroup(kTaskGroup);
  CXTPTaskPanelGroupItem* item = group ? group->GetSelectedItem() : nullptr;
  const int index = item ? static_cast<int>(item->GetID()) - 1 : -1;
  if (index < 0 || index >= static_cast<int>(m_lists.size()) || m_pListMgr == nullptr) return FALSE;
  CStringArray symbols;
  m_pListMgr->GetSymbolListIDs(1, m_lists[static_cast<size_t>(index)].info.szID, nullptr, &symbols);
  const CString kept = KeptSymbols(symbols, m_pTableMgr);
  std::map<CString, int> now;
  int n = 0;
  // The text must be split exactly as in PickList, or an unchanged list would look changed.
  for (int start = 0; start <= kept.GetLength() && !kept.IsEmpty();) {
    const int comma = kept.Find(',', start);
    const CString s = comma < 0 ? kept.Mid(start) : kept.Mid(start, comma - start);
    if (!s.IsEmpty()) now[s] = n++;
    if (comma < 0) break;
    start = comma + 1;
  }
  // Positions are part of the comparison, so a mere change of order counts too: after "A,B" was
  // picked, "B,A" gives different maps.
  return now != m_symbolIndex;
}

LRESULT CUserHtmlSinkEx::OnListChange(WPARAM kind, LPARAM record) {
  if (kind != STOCKMGR_SESSION_MESSAGE || record == 0 || m_pListMgr == nullptr) return 0;
  int32_t sub = 0;
  // The number is copied out bytewise, so the record's address needs no particular alignment.
  std::memcpy(&sub, reinterpret_cast<const BYTE*>(record) + 72, sizeof(sub));
  if (sub != 4) return 0;
  // Count and names are compared in order; a difference in a list's symbols does not show here and
  // is left to FocusedListChanged.
  BOOL same = m_pListMgr->GetGoxSymbolListCount(1) == static_cast<int>(m_lists.size());
  for (int i = 0; same && i < static_cast<int>(m_lists.size()); ++i) {
    GoxSymbolListInfo info{};
    same = m_pListMgr->GetGoxSymbolListInfo(i, &info, 1) && strcmp(info.szName, m_lists[static_cast<size_t>(i)].info.szName) == 0;
  }
  if (!same) {
    FillListPanel();
    return 0;
  }
  // The list is picked again only if its kept symbols differ, which spares the host a group change
  // for each unrelated notice.
  if (FocusedListChanged()) {
    CXTPTaskPanelGroup* group = m_panel.FindGroup(kTaskGroup);
    if (CXTPTaskPanelGroupItem* item = group ? group->GetSelectedItem() : nullptr) PickList(static_cast<int>(item->GetID()) - 1);
  }
  return 0;
}

LRESULT CUserHtmlSinkEx::OnColorSetChangeEx(WPARAM, LPARAM) {
  // This entry takes message 0x604 ahead of the base class's handler, whose steps are therefore
  // repeated below. Nothing happens in another style mode or without a scheme.
  if (GetStyleMode() != 1 || Scheme() == nullptr) return 0;
  m_collapse.SetBitmap(kIdCollapse, 16, 16, 0, kTransparent);
  m_collapse.Invalidate(FALSE);
  UpdateFontStyle();
  FireEvent("OnSetCSS");
  if (CGoxHtmlCtrl* ctrl = GetHtmlCtrl(); ctrl && ctrl->GetSafeHwnd()) ctrl->Invalidate(FALSE);
  Invalidate(FALSE);
  return 0;
}

void CUserHtmlSinkEx::Draw(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  const COLORREF back = SchemeColor(20, COLOR_BTNFACE);
  dc->FillSolidRect(&rc, back);
  if (IsCollapsed()) return;
  CRect text = m_rcCaption;
  // The right inset leaves room for the button: in a width of 200 the text ends at 180 and the 16
  // pixel button starts at 184.
  text.DeflateRect(4, 0, 20, 0);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = dc->SetTextColor(SchemeColor(21, COLOR_BTNTEXT));
  dc->DrawText(Text(kStrCaption), &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  // The old colour and mode are put back because the DC may be the cached one or the caller's.
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
}

void CUserHtmlSinkEx::DrawToDC(CDC* pDC, int nScale) {
  if (pDC == nullptr) return;
  CRect client;
  GetClientRect(&client);
  // One cache serves all sinks, which works only because drawing stays on the UI thread.
  static CMemDCCache cache;
  CDC* mem = cache.GetMemDC(client.Width(), client.Height(), TRUE);
  CDC* dc = mem ? mem : pDC;
  // Offsets are device units: on the device itself its mapping scales the client by nScale.
  const int f = mem ? 1 : (nScale < 1 ? 1 : nScale);
  Draw(dc);
  // A child at its place in the sink.
  auto at = [this, dc, f](CWnd* child, const std::function<void()>& print) {
    CRect rc;
    child->GetWindowRect(&rc);
    ScreenToClient(&rc);
    // With a child at left 10 and an nScale of 4, the origin moves by 40 on the device itself but
    // by 10 in the off-screen copy.
    const CPoint old = dc->OffsetViewportOrg(rc.left * f, rc.top * f);
    print();
    dc->SetViewportOrg(old);
  };
  if (m_collapse.GetSafeHwnd()) at(&m_collapse, [&] { m_collapse.Printing(dc); });
  if (!IsCollapsed() && m_bar.GetSafeHwnd()) {
    at(&m_bar, [&] {
      m_bar.DrawBar(dc);
      CXTPShortcutBarItem* item = m_bar.GetSelectedItem();
      CWnd* shown = item ? item->GetClientWindow() : nullptr;
      if (shown == nullptr || !shown->GetSafeHwnd()) return;
      const CRect pane = m_bar.GetClientPaneRect();
      // The pane rectangle is relative to the bar, so this offset adds to the bar's own: a bar at
      // 20 with its pane at 2 puts the content at 22.
      const CPoint old = dc->OffsetViewportOrg(pane.left * f, pane.top * f);
      // The page control draws itself through its own Printing; other windows are asked by
      // WM_PRINT to draw their client area and children.
      if (auto* page = dynamic_cast<CGoxHtmlCtrl*>(shown)) page->Printing(dc, 1);
      else shown->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CLIENT | PRF_CHILDREN | PRF_OWNED);
      dc->SetViewportOrg(old);
    });
  }
  // Without the off-screen copy everything is already on pDC.
  if (mem) BlitInTiles(pDC, mem, 0, 0, client.Width(), client.Height(), FALSE);
}

void CUserHtmlSinkEx::OnPaint() {
  CPaintDC dc(this);
  // Only the background and the caption are painted here; the bar and the button are windows that
  // paint themselves.
  Draw(&dc);
}
