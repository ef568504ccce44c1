/*
 * Runs a pane that shows a list's stocks as an alert grid, a deal list, a symbol list or a moving
 * marquee; the settings' UI type and type choose which. Resubscribe resolves the settings' list
 * into m_symbols, from which the quote pool, the alert feed, the marquee and the rows all work.
 * Alerts arrive in the feed on the library's thread, wake the UI thread with a queued notice, and
 * become deal rows there in TakeAlerts. RebuildContent makes or drops the child windows for the
 * chosen content and Relayout then places them, so code that switches content calls them in that
 * order. Hidden panes mostly just note that they need a refresh, and OnShowPane builds them
 * afresh.
 */
#include "miratholm/panes/modes/VURPaneWnd.h"
#include "miratholm/common/controls/ScrollInfo.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "clientlibs/HalpProxy/HalpProxy.h"
#include "clientlibs/goxUtil/CXmlAttrSet.h"
#include "clientlibs/goxUtil/CXmlDoc.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "clientlibs/goxTrade/CDealMgr.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "clientlibs/goxSymbol/CListID.h"
#include "miratholm/common/controls/CModalDialogGuard.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/quote/QuoteFrameHooks.h"
#include "miratholm/common/controls/CGridWnd.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/layout/settings/sheets/vur/VURModePropertySheet.h"
#include "miratholm/panes/signals/CAlertGrid.h"
#include "miratholm/layout/settings/vur/VURModeData.h"
#include "miratholm/layout/LayoutMenus.h"
#include "miratholm/layout/CPageViewWnd.h"
#include "miratholm/layout/PageViewHost.h"
#include "miratholm/layout/CPaneModeSet.h"
#include "miratholm/layout/CPaneFrame.h"
#include "miratholm/marquee/TimeSalesMarquee.h"
#include "miratholm/marquee/TimeSalesAlertHub.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"

namespace {

constexpr int kColBack = 20, kColText = 21, kColTitle = 22, kColHeader = 41, kColFlat = 27, kColUp = 28, kColDown = 29;
// CollectSymbols stops once its output holds this many names. Empty entries are skipped before
// they are counted, so they do not use up the limit.
constexpr int kMaxSymbols = 200;
// One id for each column count from one to five: OnColumnCount takes the distance from the first
// id plus one, and BuildPaneMenu ticks the count plus 9002. Three columns are id 9005 in both. The
// two sums and this range have to move together.
constexpr UINT kCmdColumnsFirst = 9003, kCmdColumnsLast = 9007;
// The two ends of a run of four ids. The message map sends the whole run to OnContentKind, and
// BuildPaneMenu ticks kCmdAlertGrid + i in the order alert grid, deal list, symbol list, marquee.
constexpr UINT kCmdAlertGrid = VURPaneWnd::kCmdKindAlertGrid, kCmdMarquee = VURPaneWnd::kCmdKindMarquee;
constexpr UINT kPaneMenuId = 9001;
// Shared by the row scroll bar and the column buttons, which stand above each other in one strip
// to the right of the alert grid.
constexpr int kScrollWidth = 16;
constexpr UINT kMsgListChange = 0x46e;
constexpr UINT kMsgGroupChange = 0x602;

CMemDCCache& Cache() {
  static CMemDCCache cache;
  return cache;
}

CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

// One slot for all panes. As a local static it is built on the first call, so a rule can be set at
// any point of start-up. While it is empty, IsListViewAllowed decides by the account instead.
VURPaneWnd::ListViewRule& ListViewRuleSlot() {
  static VURPaneWnd::ListViewRule rule;
  return rule;
}

// Also one for all panes. It may be empty, so both callers test it before they call it.
VURPaneWnd::AlertSetupHandler& AlertSetup() {
  static VURPaneWnd::AlertSetupHandler handler;
  return handler;
}

// Cuts a comma-separated text into names, trims blanks at both ends and drops what is then empty:
// "A, ,B," gives "A" and "B". Order and repeats are kept; AddSymbolsToUserList deals with repeats
// itself.
std::vector<std::string> SplitSymbols(const CString& csv) {
  std::vector<std::string> out;
  std::string text(csv.GetString());
  size_t at = 0;
  // The test takes in the position just past the text, so a trailing comma or an empty text gives
  // one last empty piece, which is dropped. After it, end + 1 is greater than the size and the
  // loop ends.
  while (at <= text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    std::string s = text.substr(at, end - at);
    // A piece of blanks alone gives npos here, which erases it whole. The search on the next line
    // then gives npos as well, and npos + 1 wraps to 0, so nothing is cut from the empty string.
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    if (!s.empty()) out.push_back(s);
    at = end + 1;
  }
  return out;
}

}  // namespace

// Works on a copy of all the user's lists and hands the whole set back at once, so a failed write
// leaves nothing half done in the copy that the caller could see. Returns how many names were
// added; 0 stands for no manager, an empty or unknown list id, nothing new, or a write that was
// refused.
int AddSymbolsToUserList(CGoxSymbolListMgr* mgr, const CString& listId, const CString& symbols) {
  if (mgr == nullptr || listId.IsEmpty()) return 0;
  std::vector<CGoxSymbolListMgr::ListData> lists = mgr->GetUserLists();
  auto list = std::find_if(lists.begin(), lists.end(), [&](const auto& l) { return l.id == listId.GetString(); });
  if (list == lists.end()) return 0;
  int added = 0;
  for (const std::string& s : SplitSymbols(symbols)) {
    // Names are compared without case, and against those added earlier in this loop too, so
    // "abc.tw,ABC.TW" adds one entry.
    const bool known = std::any_of(list->entries.begin(), list->entries.end(),
                                   [&](const std::string& e) { return CString(e.c_str()).CompareNoCase(s.c_str()) == 0; });
    if (known) continue;
    list->entries.push_back(s);
    ++added;
  }
  // Nothing new: the file stays as it is.
  if (added > 0 && mgr->SetUserLists(lists) == 0) return 0;
  return added;
}

void VURPaneWnd::SetAlertSetupHandler(AlertSetupHandler handler) { AlertSetup() = std::move(handler); }

namespace vurcolumns {

// Turns a column kind, as the settings store it, into a data field. Kind 1, the name column,
// depends on the name setting: with nameField 2 it is field 155, with 0 it is SF_NAME. Because
// that case returns first, the table's second entry just keeps the later ones in place. Kind 3
// gives SF_PRICE, and kind 12 is past the table and gives INT_MIN, which callers take as "no
// field".
int FieldOf(int kind, int nameField) {
  static const int kFields[] = {SF_SYMBOL, SF_NAME, SF_TIME, SF_PRICE, SF_CHANGE, SF_CHANGEPCT,
                                SF_VOLUME, SF_TOTALVOL, SF_BID, SF_ASK, 150, 112};
  if (kind == 1) {
    switch (nameField) {
      case 1: return 164;
      case 2: return 155;
      case 3: return 156;
      case 4: return 157;
      default: return SF_NAME;
    }
  }
  if (kind >= 0 && kind <= 11) return kFields[kind];
  // Negative kinds stand for themselves. CellText has no quote text for them and leaves its "--".
  if (kind >= -9 && kind <= -1) return kind;
  return INT_MIN;
}

// Gives the string resource of a column's title. Kinds from 0 count up from 42002, so kind 3 is
// 42005; the negative ones count up from 63856 as they go down, so -1 is 63856 and -9 is 63864.
UINT TitleIdOf(int kind) {
  if (kind >= -9 && kind <= -1) return static_cast<UINT>(63856 - 1 - kind);
  return static_cast<UINT>(kind + 42002);
}

}  // namespace vurcolumns

// Window class and settings class have to be registered under the same mode. GetVURSettings casts
// the pane's settings to VURModeData, and with settings of another class it gives null, on which
// most methods here return at once.
void RegisterTimeSalesPaneMode() {
  SetPaneWndClass(VURPaneWnd::kMode, RUNTIME_CLASS(VURPaneWnd));
  SetModeDataClass(VURPaneWnd::kMode, RUNTIME_CLASS(VURModeData));
}

IMPLEMENT_DYNCREATE(VURPaneWnd, CModePaneBase)

BEGIN_MESSAGE_MAP(VURPaneWnd, CModePaneBase)
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_CONTEXTMENU()
  ON_WM_LBUTTONDOWN()
  ON_COMMAND_RANGE(kCmdColumnsFirst, kCmdColumnsLast, OnColumnCount)
  ON_COMMAND_RANGE(kCmdAlertGrid, kCmdMarquee, OnContentKind)
  ON_COMMAND_RANGE(kCmdMarqueeSlow, kCmdMarqueeFast, OnMarqueeSpeed)
  ON_COMMAND(kCmdFitColumns, OnFitColumns)
  ON_COMMAND(kCmdAddToGroup, OnAddToGroup)
  ON_COMMAND(kCmdAlertSetup, OnAlertSetup)
  ON_WM_VSCROLL()
  ON_COMMAND_RANGE(kCmdColumnLeft, kCmdColumnRight, OnColumnScroll)
  ON_COMMAND(kCmdAddToList, OnAddToList)
  ON_MESSAGE(kMsgAlertColumnsChanged, OnGridColumnsChanged)
  ON_MESSAGE(kMsgAlertGridRebuild, OnAlertGridRebuild)
  ON_MESSAGE(kMsgAlertRowsChanged, OnGridRowsChanged)
  ON_MESSAGE(WM_HALP_DATANOTIFY, OnDataNotify)
  ON_MESSAGE(kMsgListChange, OnListChange)
  ON_MESSAGE(kMsgGroupChange, OnGroupChange)
  ON_MESSAGE(WM_COLORSET_CHANGED, OnColorSetChanged)
  ON_MESSAGE(0x605, OnRefreshLayout)
END_MESSAGE_MAP()

// ---- The column buttons -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(VURColumnButton, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_ENABLE()
END_MESSAGE_MAP()

BOOL VURColumnButton::Create(CWnd* pane, UINT id) {
  // The glyph strip is loaded once for each button and kept if the window is made again. The
  // window starts hidden and without size; LayoutColumnButtons places it. Its id is also the
  // command it sends and picks its glyph.
  if (!m_bitmap.GetSafeHandle()) m_bitmap.LoadBitmap(kGlyphBitmap);
  return CWnd::Create(AfxRegisterWndClass(0, nullptr), nullptr, WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), pane, id);
}

COLORREF VURColumnButton::Color(int id) {
  auto* pane = dynamic_cast<CModePaneBase*>(GetParent());
  return pane != nullptr ? pane->Color(id) : RGB(128, 128, 128);
}

// Glyphs stand in pairs of left and right, one pair for each of three styles. The right button in
// style 1 takes column 1 + 2 = 3, and style 4 wraps round to the same pair. This needs the right
// button's id to be the left one's plus one.
int VURColumnButton::GlyphColumn(UINT id, int style) {
  return static_cast<int>(id - VURPaneWnd::kCmdColumnLeft) + (style % 3) * 2;
}

// Draws within the rectangle it is given and not at the window's place, so that OnPaint and the
// pane's Paint, which prints into another device context, can share it. Without a scheme or a
// bitmap it draws nothing.
void VURColumnButton::DrawFace(CDC* dc, const CRect& rc) {
  auto* pane = dynamic_cast<CModePaneBase*>(GetParent());
  CColorScheme* scheme = pane ? pane->Scheme() : nullptr;
  if (dc == nullptr || scheme == nullptr || rc.IsRectEmpty() || !m_bitmap.GetSafeHandle()) return;
  const bool enabled = m_hWnd && IsWindowEnabled();
  // The strip holds a left and a right glyph per colour style, the disabled ones in its lower row.
  CDC mem;
  if (!mem.CreateCompatibleDC(dc)) return;
  CBitmap* old = mem.SelectObject(&m_bitmap);
  dc->StretchBlt(rc.left, rc.top, rc.Width(), rc.Height(), &mem,
                 GlyphColumn(static_cast<UINT>(GetDlgCtrlID()), scheme->GetStyle()) * kGlyphWidth, enabled ? 0 : kGlyphHeight,
                 kGlyphWidth, kGlyphHeight, SRCCOPY);
  // The bitmap is a member that outlives the memory context, and Windows lets a bitmap be selected
  // into one context at a time, so it has to come out before the next drawing.
  mem.SelectObject(old);
  // A disabled button has no edge at all; a pressed one has the two edge colours swapped.
  if (enabled) {
    if (m_pressed) dc->Draw3dRect(&rc, Color(53), Color(52));
    else dc->Draw3dRect(&rc, Color(52), Color(53));
  }
}

void VURColumnButton::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  DrawFace(&dc, rc);
}

// The capture brings the release here even when the pointer has left the button by then. Without
// it m_pressed could stay set and the button would go on looking pressed.
void VURColumnButton::OnLButtonDown(UINT, CPoint) {
  if (!IsWindowEnabled()) return;
  m_pressed = true;
  SetCapture();
  Invalidate(FALSE);
}

// A release counts only after a press on this same button. The pressed state and the capture are
// given up before anything is sent, so the pane's handler finds the button at rest.
void VURColumnButton::OnLButtonUp(UINT, CPoint point) {
  if (!m_pressed) return;
  m_pressed = false;
  ReleaseCapture();
  Invalidate(FALSE);
  CWnd* pane = GetParent();
  if (pane == nullptr) return;
  // The focus goes back to the pane, released over the button or not; only a release over it
  // takes the step.
  pane->SetFocus();
  CRect rc;
  GetClientRect(&rc);
  if (!rc.PtInRect(point)) return;
  // Sent, not posted: when the call returns the pane has taken the step and set the buttons'
  // enabled state anew. The command goes through the pane's OnCommand, where the grid may take it
  // first, and otherwise to OnColumnScroll.
  pane->SendMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(m_hWnd));
}

// The enabled state picks the glyph row and the edge, so a change of it needs a new drawing.
void VURColumnButton::OnEnable(BOOL) { Invalidate(FALSE); }

// ---- The pane ---------------------------------------------------------------------------------

VURPaneWnd::VURPaneWnd() : CModePaneBase(kMode), m_pool(0) {}

// Repeats part of OnDestroy for a pane that goes without having had a window. UnsubscribeAlerts
// does nothing the second time, as the kept symbol text is empty by then. The hub holds a pointer
// to m_feed, a member, so the feed must have left it before the members are destroyed. The grid
// object is freed here; OnDestroy just closes it.
VURPaneWnd::~VURPaneWnd() {
  UnsubscribeAlerts();
  if (m_pMarquee) m_pMarquee->DestroyView();
  delete m_pGrid;
}

VURModeData* VURPaneWnd::GetVURSettings() { return dynamic_cast<VURModeData*>(GetPaneSettings()); }

CMemDCCache* VURPaneWnd::MemDCCache() { return &Cache(); }

// Sources of new data go first: the alert feed, then the grid and the marquee, and after them the
// quote list and its keys. The base class comes last, while the pane's own parts are already down.
void VURPaneWnd::OnDestroy() {
  UnsubscribeAlerts();
  if (m_pGrid) m_pGrid->Close();
  if (m_pMarquee) m_pMarquee->DestroyView();
  m_pMarquee.reset();
  if (m_rowScroll.GetSafeHwnd()) m_rowScroll.DestroyWindow();
  m_dealView.Detach();
  if (m_hList) m_pool.RemoveQuoteListWithData(m_hList);
  m_hList = 0;
  m_pool.ClearPoolStockKey();
  CModePaneBase::OnDestroy();
}

// UI type 1 means the alert grid, whatever the type says. For any other UI type the type decides:
// 1 is the symbol list, 2 the marquee and the rest the deal list. Without settings the three tests
// IsAlertGrid, IsDealList and IsMarquee are all false.
bool VURPaneWnd::IsAlertGrid() {
  VURModeData* md = GetVURSettings();
  return md != nullptr && md->GetUIType() == 1;
}

void VURPaneWnd::SetListViewRule(ListViewRule rule) { ListViewRuleSlot() = std::move(rule); }

// A rule that has been set decides alone. Without one the account's trade flags must hold bit
// 0x10, and with no deal manager the answer is no. OnInitialUpdate turns a pane that gets a no
// into an alert grid.
BOOL VURPaneWnd::IsListViewAllowed() {
  if (ListViewRuleSlot()) return ListViewRuleSlot()();
  CDealMgr* deals = DealMgr();
  return deals != nullptr && (deals->GetAccountSupportTrade() & 0x10) != 0;
}

// OnContentKind stores type 3 for this content, but every type other than 1 and 2 counts, so a
// stored 0 shows the deal list as well.
bool VURPaneWnd::IsDealList() {
  VURModeData* md = GetVURSettings();
  return md != nullptr && md->GetUIType() != 1 && md->GetType() != 1 && md->GetType() != 2;
}

bool VURPaneWnd::IsMarquee() {
  VURModeData* md = GetVURSettings();
  return md != nullptr && md->GetUIType() != 1 && md->GetType() == 2;
}

// The key handed out is the position in m_symbols. It holds until the next Resubscribe, which may
// put another symbol there. The lock is needed because the marquee looks symbols up from the
// library's thread.
BOOL VURPaneWnd::FindSymbol(const CString& symbol, int* key) {
  std::lock_guard<std::mutex> lock(m_symbolsMu);
  for (size_t i = 0; i < m_symbols.size(); ++i) {
    if (symbol.CompareNoCase(m_symbols[i].c_str()) != 0) continue;
    if (key) *key = static_cast<int>(i);
    return TRUE;
  }
  return FALSE;
}

// The way back from a key of FindSymbol. The text is copied while the lock is held, so the caller
// can keep it after the list is replaced; a key out of range gives an empty text.
CString VURPaneWnd::GetSymbolOfKey(int key) {
  std::lock_guard<std::mutex> lock(m_symbolsMu);
  return key >= 0 && key < static_cast<int>(m_symbols.size()) ? CString(m_symbols[static_cast<size_t>(key)].c_str())
                                                               : CString();
}

// The marquee hears the library's alerts itself (on the library's thread) and finds their
// symbols in the pane's list; it is made afresh for a new list so that it keeps none of the old.
void VURPaneWnd::RebuildMarquee() {
  VURModeData* md = GetVURSettings();
  if (m_pMarquee) {
    m_pMarquee->DestroyView();
    m_pMarquee.reset();
  }
  // The old marquee is already gone here, so for another content, or without a window, the call
  // amounts to removing it.
  if (!m_hWnd || md == nullptr || !IsMarquee()) return;
  auto marquee = std::make_unique<CTimeSalesMarqueeWnd>(this);
  marquee->SetFonts(md->GetFont(0), md->GetFont(1));
  // m_pMarquee is set only at the end. If the view cannot be made the object is dropped and the
  // member stays null, and the next RebuildContent sees the mismatch and tries again.
  if (!marquee->CreateView(this)) return;
  marquee->ApplySettings(md);
  marquee->SetSymbolHandler([this](const CString& symbol, BOOL dbl) { OnAlertLink(symbol, dbl ? 1 : 0); });
  // Right clicks on the strip: an alert's name gives the alert's symbol menu, the rest the pane's.
  marquee->SetAlertMenuHandler(
      [this](CWnd*, int x, int y, const CString& symbol, int) { ShowGridSymbolMenu(CPoint(x, y), symbol); });
  marquee->SetMenuHandler([this](CWnd*, int x, int y) { OnContextMenu(this, CPoint(x, y)); });
  m_pMarquee = std::move(marquee);
}

// Compares the child windows that exist with those the settings want and changes just the
// difference, so it can be called after any change. It places nothing: new windows have no useful
// size until Relayout runs. The row scroll bar is made once for every content and stays hidden
// where it has no use.
void VURPaneWnd::RebuildContent() {
  VURModeData* md = GetVURSettings();
  if (!m_hWnd || md == nullptr) return;
  RebuildDealGrids();
  // A marquee that should be there and is there is left running. A new symbol list is the other
  // reason to make it afresh, and Resubscribe sees to that.
  if (IsMarquee() != (m_pMarquee != nullptr)) RebuildMarquee();
  if (!m_rowScroll.GetSafeHwnd())
    m_rowScroll.Create(nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS | SBS_VERT, CRect(0, 0, 0, 0), this, kRowScrollId,
                       nullptr, Scheme() ? Scheme()->GetStyle() : 0);
  if (!IsAlertGrid()) {
    if (m_pGrid) {
      m_pGrid->Close();
      delete m_pGrid;
      m_pGrid = nullptr;
    }
    return;
  }
  if (m_pGrid == nullptr) {
    // No last row is known for a new grid. LayoutRowScroll takes a negative value as such and does
    // not count the first rows as growth.
    m_lastMaxRow = -1;
    m_pGrid = new CAlertGrid;
    CRect empty(0, 0, 0, 0), title(0, 0, 0, TitleHeight());
    // A grid that cannot be made leaves the pane's own area empty, never a pane that fails.
    if (!m_pGrid->Create(this, &empty, &title, 0)) {
      m_pGrid->Close();
      delete m_pGrid;
      m_pGrid = nullptr;
      return;
    }
  }
  m_pGrid->ApplySettings(md->GetListID(FALSE), md);
  m_pGrid->SetOuterRowScroll(TRUE);
  // The columns start where the page last left them.
  m_pGrid->ScrollToColumn(md->GetFirstCol() >= 0 ? md->GetFirstCol() : m_pGrid->GetLeadColumnCount());
  // Adding i relies on the right command following the left one. The buttons are made the first
  // time an alert grid needs them and are kept from then on, hidden when not wanted.
  for (UINT i = 0; i < 2; ++i)
    if (!m_columnButtons[i].GetSafeHwnd()) m_columnButtons[i].Create(this, kCmdColumnLeft + i);
}

// The buttons show only while the grid's columns are wider than its view. Otherwise both are
// hidden and the columns go back to their start. With a header of 30 each button is 15 high; with
// a very low header the height stops at 4.
void VURPaneWnd::LayoutColumnButtons() {
  const bool grid = m_pGrid && m_pGrid->GetSafeHwnd();
  if (grid && m_pGrid->ColumnsWiderThan(0) && m_columnButtons[0].GetSafeHwnd() && m_columnButtons[1].GetSafeHwnd()) {
    // Just right of the grid's header, in the scroll bar's column above the bar: left above,
    // right below, each half the header high.
    CRect rc;
    m_pGrid->GetWindowRect(&rc);
    ScreenToClient(&rc);
    const int h = std::max(m_pGrid->GetHeaderHeight() / 2, 4);
    for (int i = 0; i < 2; ++i) {
      m_columnButtons[i].SetWindowPos(&CWnd::wndTop, rc.right, rc.top + i * h, kScrollWidth, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    }
    UpdateScrollButtons();
    return;
  }
  // The buttons are about to go, and columns still scrolled off to the left could then not be
  // brought back.
  if (grid) m_pGrid->ScrollToColumn(m_pGrid->GetLeadColumnCount());
  for (VURColumnButton& b : m_columnButtons)
    if (b.GetSafeHwnd()) b.ShowWindow(SW_HIDE);
}

// Each button is enabled only while a step its way is possible. Runs after each layout and each
// step, since either can bring the columns to an end.
void VURPaneWnd::UpdateScrollButtons() {
  const bool grid = m_pGrid && m_pGrid->GetSafeHwnd();
  for (int i = 0; i < 2; ++i)
    if (m_columnButtons[i].GetSafeHwnd()) m_columnButtons[i].EnableWindow(grid && m_pGrid->CanScrollColumns(i == 0 ? -1 : 1));
}

LRESULT VURPaneWnd::OnGridColumnsChanged(WPARAM, LPARAM) {
  LayoutColumnButtons();
  return 0;
}

// The grid decides how far a step goes; the column it ended at is read back and stored, so that
// RebuildContent can start a new grid there.
void VURPaneWnd::OnColumnScroll(UINT id) {
  VURModeData* md = GetVURSettings();
  if (!m_pGrid || !m_pGrid->GetSafeHwnd() || md == nullptr) return;
  m_pGrid->ScrollColumn(id == kCmdColumnRight ? 1 : -1);
  md->SetFirstCol(m_pGrid->GetFirstColumn());
  UpdateScrollButtons();
  MarkModified(2);
  Invalidate(FALSE);
}

// A click on the alert grid's trigger sources in the title lets the user choose them; a new
// choice is kept with the page and the grid starts again from it.
void VURPaneWnd::OnLButtonDown(UINT flags, CPoint point) {
  if (IsAlertGrid() && m_pGrid && m_pGrid->GetSafeHwnd() && m_pGrid->GetTriggerSourceArea().PtInRect(point)) {
    // Just a result of 1 means a new choice. The click is used up in either case, and the base
    // class does not see it.
    if (m_pGrid->ChooseTriggerSources() == 1) {
      m_pGrid->SetTopRow(0);
      MarkModified();
      RebuildContent();
      Relayout();
      Invalidate(FALSE);
    }
    return;
  }
  CModePaneBase::OnLButtonDown(flags, point);
}

// Resubscribe comes before RebuildContent because it may put the default list into the settings,
// and RebuildContent hands the settings' list to the grid. Returns 1 when the grid was started
// again and 0 when the pane has none.
LRESULT VURPaneWnd::OnAlertGridRebuild(WPARAM, LPARAM) {
  // The alert grid starts again from the pane's settings, at its first row.
  if (!IsAlertGrid() || m_pGrid == nullptr || !m_pGrid->GetSafeHwnd()) return 0;
  m_pGrid->SetTopRow(0);
  MarkModified();
  Resubscribe();
  RebuildContent();
  Relayout();
  SetRowScrollInfo(0, GetMaxRowIndex(), 0, GetVisibleRows());
  Invalidate(FALSE);
  return 1;
}

LRESULT VURPaneWnd::OnColorSetChanged(WPARAM, LPARAM) {
  CColorScheme* scheme = Scheme();
  if (!IsReady() || scheme == nullptr) return 0;
  Invalidate(FALSE);
  // The grid keeps brushes and colours of its own; the marquee and the lists paint from the
  // scheme each time.
  if (m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->OnColorSchemeChanged();
  if (m_pMarquee && m_pMarquee->GetSafeHwnd()) m_pMarquee->Invalidate(FALSE);
  for (VURColumnButton& b : m_columnButtons)
    if (b.GetSafeHwnd()) b.Invalidate(FALSE);
  if (m_rowScroll.GetSafeHwnd()) m_rowScroll.ColorSetChange(scheme->GetStyle());
  return 0;
}

LRESULT VURPaneWnd::OnRefreshLayout(WPARAM, LPARAM) {
  if (!IsReady()) return 0;
  Relayout();
  Invalidate(FALSE);
  return 0;
}

// The grid is asked first. A command it takes does not get to the pane's message map.
BOOL VURPaneWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_pGrid && m_pGrid->GetSafeHwnd() && m_pGrid->OnPaneCommand(LOWORD(wParam), HIWORD(wParam))) return TRUE;
  return CModePaneBase::OnCommand(wParam, lParam);
}

BOOL VURPaneWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The alert grid's column notices: a drag going on, a width released, an edge double-clicked.
  const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
  // These notices use the header's fields in their own way: wParam is the notice, code is the drag
  // state or the column number, and idFrom is the new width. They are told apart by coming from
  // the grid's own window; all others go on to the grid's OnPaneNotify and then to the base class.
  if (m_pGrid && m_pGrid->GetSafeHwnd() && nm != nullptr && nm->hwndFrom == m_pGrid->m_hWnd &&
      (wParam == GRIDN_TRACK || wParam == GRIDN_COLUMNWIDTH || wParam == GRIDN_EDGEDBLCLK)) {
    if (wParam == GRIDN_TRACK) {
      m_pGrid->SetFocusState(nm->code != 0);
    } else {
      const int column = static_cast<int>(nm->code);
      const BOOL changed = wParam == GRIDN_COLUMNWIDTH ? m_pGrid->SetColumnWidth(column, static_cast<int>(nm->idFrom))
                                                       : m_pGrid->AutoFitColumn(column);
      if (changed) {
        m_pGrid->StoreColumnWidths();
        Relayout();
        Invalidate(FALSE);
      }
    }
    if (result) *result = 0;
    return TRUE;
  }
  if (m_pGrid && m_pGrid->GetSafeHwnd() && m_pGrid->OnPaneNotify(reinterpret_cast<const NMHDR*>(lParam))) {
    if (result) *result = 0;
    return TRUE;
  }
  return CModePaneBase::OnNotify(wParam, lParam, result);
}

// The kinds of all columns from left to right: first the symbol columns, then the chosen fields.
// With id and name shown and a field list of "3" and "4" this is 0, 1, 3, 4.
std::vector<int> VURPaneWnd::Columns() {
  VURModeData* md = GetVURSettings();
  if (md == nullptr) return {};
  const CStringArray* list = GetFieldList(md);
  const int n = GetLeadColumnCount() + static_cast<int>(list->GetSize());
  std::vector<int> out;
  for (int c = 0; c < n; ++c) out.push_back(GetColumnKind(c));
  return out;
}

// Gives 0, 1 or 2, which is also the number of symbol columns at the left. GetColumnKind takes it
// off a column number to get the place in the field list.
int VURPaneWnd::GetSymbolColumnMode() {
  VURModeData* md = GetVURSettings();
  if (md == nullptr) return 0;
  return (md->GetShowSymbolIDField() ? 1 : 0) + (md->GetShowSymbolnNameField() ? 1 : 0);
}

int VURPaneWnd::GetLeadColumnCount() { return GetSymbolColumnMode(); }

// The alert grid and the lists each keep a field list of their own. The settings must not be null
// here; the callers have tested them.
CStringArray* VURPaneWnd::GetFieldList(VURModeData* md) {
  return md->GetUIType() == 1 ? md->GetAlertCheckField() : md->GetCheckField();
}

// With one symbol column, column 0 is kind 0 for the id or 1 for the name; with both, the column
// number is the kind. After them come the field list's entries: with one symbol column and a list
// of "3", "4", column 2 is entry 1 and so kind 4. Beyond the end the answer is INT_MIN.
int VURPaneWnd::GetColumnKind(int column) {
  VURModeData* md = GetVURSettings();
  if (md == nullptr || column < 0) return INT_MIN;
  const int mode = GetSymbolColumnMode();
  const CStringArray* list = GetFieldList(md);
  int index = column - mode;
  if (mode == 1 && column == 0) return md->GetShowSymbolIDField() ? 0 : 1;
  if (mode != 1 && column < mode) return column;
  if (index >= list->GetSize()) return INT_MIN;
  return std::atoi((*list)[index].GetString());
}

int VURPaneWnd::GetColumnField(int column) {
  VURModeData* md = GetVURSettings();
  const int kind = GetColumnKind(column);
  if (md == nullptr || kind == INT_MIN) return INT_MIN;
  return vurcolumns::FieldOf(kind, md->GetNameField());
}

// Falls back to SF_NAME when there are no settings, as FieldOf does for a name setting it does not
// know.
int VURPaneWnd::GetNameFieldNumber() {
  VURModeData* md = GetVURSettings();
  return vurcolumns::FieldOf(1, md != nullptr ? md->GetNameField() : 0);
}

BOOL VURPaneWnd::LoadColumnTitle(int kind, CString& title) {
  title.LoadString(vurcolumns::TitleIdOf(kind));
  return TRUE;
}

// Order counts as well as content, and entries are compared as text. Each side is asked for the
// list of its own UI type, so alert grid settings are compared by their alert fields. Two nulls
// are equal, one null is not equal to anything.
BOOL VURPaneWnd::SameFieldLists(VURModeData* a, VURModeData* b) {
  if (a == nullptr || b == nullptr) return a == b;
  const CStringArray* la = GetFieldList(a);
  const CStringArray* lb = GetFieldList(b);
  if (la->GetSize() != lb->GetSize() || a->GetShowSymbolIDField() != b->GetShowSymbolIDField() ||
      a->GetShowSymbolnNameField() != b->GetShowSymbolnNameField() || a->GetNameField() != b->GetNameField())
    return FALSE;
  for (INT_PTR i = 0; i < la->GetSize(); ++i)
    if (std::strcmp((*la)[i].GetString(), (*lb)[i].GetString()) != 0) return FALSE;
  return TRUE;
}

// For user and account lists an empty code or a failed look-up gives the default list's name, and
// so do kinds not treated here. Group and special lists return what the look-up left, which may be
// empty; GetTitle then leaves the name out.
CString VURPaneWnd::GetListName(int kind, const CString& code) {
  CStockMgr* stocks = CStockMgr::Get();
  CGoxSymbolListMgr* mgr = stocks != nullptr ? stocks->GetSymbolListMgr() : nullptr;
  CString name;
  if (mgr == nullptr) return name;
  if (kind == LISTID_USER || kind == LISTID_ACCOUNT) {
    if (code.IsEmpty() || !mgr->GetGoxSymbolListName(code.GetString(), name, kind)) return GetDefaultListName();
    return name;
  }
  if (kind == LISTID_GROUP || kind == LISTID_SPECIAL) {
    mgr->GetGroupName(kind == LISTID_GROUP ? 1 : 3, code.GetString(), name, 1);
    return name;
  }
  return GetDefaultListName();
}

CString VURPaneWnd::GetDefaultListName() {
  CStockMgr* stocks = CStockMgr::Get();
  CGoxSymbolListMgr* mgr = stocks != nullptr ? stocks->GetSymbolListMgr() : nullptr;
  CString name;
  if (mgr == nullptr) return name;
  GoxSymbolListInfo info{};
  const int at = mgr->GetDefaultListIdx();
  if (at >= 0 && mgr->GetGoxSymbolListInfo(at, &info, LISTID_USER)) mgr->GetGoxSymbolListName(info.szID, name, LISTID_USER);
  return name;
}

// Adds to what out already holds, and the limit counts those names too. False means that no list
// could be made; an existing list without symbols gives true. The stock list made here is released
// once its names are copied.
bool VURPaneWnd::CollectSymbols(CListID* id, std::vector<std::string>& out) {
  CStockMgr* mgr = CStockMgr::Get();
  CStockList* list = nullptr;
  if (mgr == nullptr || id == nullptr || !mgr->CreateStockListFor(id, &list, TRUE) || list == nullptr) return false;
  for (int i = 0; i < list->GetCount() && static_cast<int>(out.size()) < kMaxSymbols; ++i) {
    CString s;
    list->GetSymbolID(i, s, FALSE);
    if (!s.IsEmpty()) out.emplace_back(s.GetString());
  }
  list->Release();
  return true;
}

// Locks the pane onto its settings' list from scratch. Old subscriptions and pool keys go before
// the new names come in, and SubscribeAlerts runs near the end because it leaves out symbols that
// have no key in the pool yet. Returns whether any symbol was found.
BOOL VURPaneWnd::Resubscribe() {
  VURModeData* md = GetVURSettings();
  CStockMgr* mgr = CStockMgr::Get();
  std::vector<std::string> symbols;
  bool locked = false;
  if (md && mgr) {
    locked = CollectSymbols(md->GetListID(TRUE), symbols);
    // A pane whose list names nothing (a new pane) follows the user's default list.
    if (symbols.empty() && mgr->GetSymbolListMgr()) {
      CListID def;
      if (mgr->GetDefaultListID(mgr->GetSymbolListMgr(), &def, TRUE)) {
        std::vector<std::string> fallback;
        if (CollectSymbols(&def, fallback) && !fallback.empty()) {
          symbols = std::move(fallback);
          locked = true;
          // The default list is written into the settings, not just used for now, so the title and
          // later comparisons name the list whose symbols are shown. OnListChange sees by this
          // that the list was replaced.
          md->SetListID(&def);
        }
      }
    }
  }
  // True also for a list that exists but is empty. The data and list notices test this flag, so
  // such a pane still hears when its list gets symbols.
  m_hasLockedList = locked;
  UnsubscribeAlerts();
  if (m_hList) m_pool.RemoveQuoteListWithData(m_hList);
  m_hList = 0;
  m_pool.ClearPoolStockKey();
  {
    // This is where m_symbols is written, on the UI thread. That is why the UI thread reads it
    // elsewhere without the lock while look-ups from the library's thread take it.
    std::lock_guard<std::mutex> lock(m_symbolsMu);
    m_symbols = symbols;
  }
  // The marquee keeps no alert of the old list.
  if (m_pMarquee) RebuildMarquee();
  // Widths, deals and deal grids all belong to the old list: the widths were measured on its
  // texts, and the deals hold tick positions of its keys.
  m_fitWidths.clear();
  m_deals.clear();
  m_dealView.Init();
  std::string csv;
  for (const std::string& s : m_symbols) csv += (csv.empty() ? "" : ",") + s;
  if (!csv.empty()) m_hList = m_pool.AddQuoteListWithData(csv.c_str());
  // Each symbol gets a key in the pool and asks for its quote and its ticks. QueueAlertDeal later
  // searches those ticks for the deal behind an alert. A symbol that gets no key stays in the list
  // and shows "--".
  for (const std::string& s : m_symbols) {
    CStockKey* key = m_pool.AddPoolStockKey(s.c_str());
    if (key == nullptr) continue;
    key->UpdateQuote();
    key->UpdateTick(TS_TICK, 0, 0);
  }
  m_top = 0;
  FlushDeals();
  SubscribeAlerts();
  if (m_hWnd) Invalidate(FALSE);
  return !m_symbols.empty();
}

// Also run again by OnShowPane for a pane that changed while hidden, hence the test before the
// pool is set up. The UI type is settled before Resubscribe, because the alert feed depends on the
// content.
void VURPaneWnd::OnInitialUpdate() {
  VURModeData* md = GetVURSettings();
  if (md == nullptr) return;
  if (!IsReady()) m_pool.Init("");
  md->Validate();
  if (!IsListViewAllowed()) md->SetUIType(1);
  Resubscribe();
  CModePaneBase::OnInitialUpdate();
  RebuildContent();
  Relayout();
}

void VURPaneWnd::OnShowPane(BOOL shown) {
  CModePaneBase::OnShowPane(shown);
  if (shown) {
    // What came while hidden is taken in by building afresh; otherwise the content stays and
    // only the alert feed resumes.
    if (NeedsRefresh()) {
      SetNeedRefresh(FALSE);
      OnInitialUpdate();
    } else if (IsAlertGrid()) {
      if (m_pGrid) m_pGrid->OnShown(TRUE);
    } else if (m_hasLockedList) {
      SubscribeAlerts();
    }
  } else if (IsAlertGrid()) {
    if (m_pGrid) m_pGrid->OnShown(FALSE);
  } else {
    // Leaving the feed also empties its queue, so alerts that come while the pane is hidden make
    // no rows later.
    UnsubscribeAlerts();
  }
}

// Gives -1 without settings, which is neither shown nor hidden. ShowTitleIfHidden acts on 0 alone
// and so leaves such a pane as it is.
int VURPaneWnd::GetTitleFlag() {
  VURModeData* md = GetVURSettings();
  return md ? md->GetShowTitle() : -1;
}

void VURPaneWnd::SetTitleFlag(int flag) {
  if (VURModeData* md = GetVURSettings()) md->SetShowTitle(flag);
}

void VURPaneWnd::ShowTitleIfHidden() {
  if (GetTitleFlag() == 0) OnShowTitle();
}

// Kept column widths were measured in the old font and are dropped first. The marquee gets its
// fonts before it measures itself again. The buttons are laid out a second time at the end, as
// their height comes from the grid's header and the grid has only just heard of the font.
void VURPaneWnd::OnLayoutChanged() {
  m_fitWidths.clear();
  if (VURModeData* md = GetVURSettings(); md && m_pMarquee) {
    m_pMarquee->SetFonts(md->GetFont(0), md->GetFont(1));
    m_pMarquee->SetSpeedIndex(md->GetMarqueeData());
    m_pMarquee->RemeasureAndRedraw();
  }
  RebuildContent();
  Relayout();
  if (m_pGrid) m_pGrid->OnFontChanged();
  LayoutColumnButtons();
}

int VURPaneWnd::TitleHeight() {
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  return GetTitleRect(client).Height();
}

// The title takes the whole width and the font's height plus 4, or 20 in all when there is no
// font; with the title turned off the rectangle is empty, and TitleHeight is 0. A caller that
// wants the source label gets a rectangle two full-width characters wide at the right edge, empty
// unless the pane is an alert grid.
CRect VURPaneWnd::GetTitleRect(const CRect& client, CRect* sourceLabel) {
  if (sourceLabel) sourceLabel->SetRectEmpty();
  VURModeData* md = GetVURSettings();
  if (md == nullptr || !md->GetShowTitle()) return CRect(0, 0, 0, 0);
  CFontRef* f = md->GetFont(0);
  const int h = (f ? f->GetHeight() : 16) + 4;
  if (sourceLabel && md->GetUIType() == 1 && f && m_hWnd) {
    CClientDC dc(this);
    const int w = static_cast<int>(f->CalcTextSizeCached(&dc, Acp("國")).cx);
    *sourceLabel = CRect(client.right - 2 * w, 0, client.right, h);
  }
  return CRect(0, 0, client.Width(), h);
}

void VURPaneWnd::LayoutSourceLabel(const CRect& client) {
  m_sourceLabel.SetRectEmpty();
  VURModeData* md = GetVURSettings();
  CFontRef* f = md != nullptr ? md->GetFont(0) : nullptr;
  if (!IsAlertGrid() || f == nullptr || !md->GetShowTitle() || !m_hWnd) return;
  CString text;
  text.LoadString(47052);
  CClientDC dc(this);
  const int w = static_cast<int>(f->CalcTextSizeCached(&dc, text).cx);
  m_sourceLabel = CRect(client.right - w, 0, client.right, f->GetHeight() + 4);
}

// The grid comes first, because the scroll bar and the column buttons take their places from its
// window rectangle. The row figures for the pane's own drawing come last, and ScrollTo then brings
// m_top into the new range.
void VURPaneWnd::Relayout() {
  VURModeData* md = GetVURSettings();
  if (md == nullptr || !m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  if (m_pGrid && m_pGrid->GetSafeHwnd()) {
    // The grid's title strip holds its buttons and search: it is never less than 24 high.
    const CRect title(client.left, client.top, client.right, client.top + std::max(TitleHeight(), 24));
    // The grid leaves the row scroll bar its column while rows or columns are out of view.
    m_pGrid->Layout(&client, &title, 0);
  }
  LayoutSourceLabel(client);
  LayoutRowScroll();
  if (m_pMarquee) {
    const CRect area(client.left, client.top + TitleHeight(), client.right, client.bottom);
    m_pMarquee->PlaceView(&area);
  }
  LayoutColumnButtons();
  LayoutDealGrids();
  CFontRef* f = md->GetFont(1);
  m_rowHeight = (f ? f->GetHeight() : 14) + 4;
  const int header = md->GetShowHeader() ? m_rowHeight : 0;
  const int blocks = std::clamp(md->GetColumn(), 1, 5);
  // Rows of all blocks together. In a client area 400 high with a title of 20 and header and rows
  // of 18, one block holds 362 / 18 = 20 rows, and two blocks 40. Draw divides by the blocks
  // again, which comes out even.
  m_visibleRows = std::max((client.Height() - TitleHeight() - header) / m_rowHeight, 0) * blocks;
  ScrollTo(m_top);
}

void VURPaneWnd::OnSize(UINT type, int cx, int cy) {
  CModePaneBase::OnSize(type, cx, cy);
  // A minimized or empty window is not laid out. Its figures would leave no visible rows and lose
  // the scroll positions.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  Relayout();
  // Columns that fit again start from the first after the symbol columns.
  VURModeData* md = GetVURSettings();
  if (md != nullptr && m_pGrid && m_pGrid->GetSafeHwnd() && !m_pGrid->ColumnsWiderThan(0))
    md->SetFirstCol(m_pGrid->GetLeadColumnCount());
  Invalidate(FALSE);
}

// The alert grid counts its own rows, so the pane has none then and ScrollTo keeps m_top at 0.
// GetMaxRowIndex serves the grid instead.
int VURPaneWnd::RowCount() {
  if (IsAlertGrid()) return 0;
  return IsDealList() ? static_cast<int>(m_deals.size()) : static_cast<int>(m_symbols.size());
}

// The last possible top row leaves a full view below it: with 30 rows and 12 visible it is 18, so
// a wish for 25 ends at 18. When all rows fit it is 0. Callers rely on this and pass targets
// beyond either end.
void VURPaneWnd::ScrollTo(int top) {
  m_top = std::clamp(top, 0, std::max(RowCount() - std::max(m_visibleRows, 1), 0));
  if (m_hWnd) Invalidate(FALSE);
}

// Finds the stock key behind a row and, for a deal with a known tick, the tick's index; tick is -1
// otherwise. A null result means that the row does not exist or that the pool has no key for the
// symbol.
CStockKey* VURPaneWnd::RowKey(int row, int* tick) {
  *tick = -1;
  if (row < 0 || row >= RowCount()) return nullptr;
  if (IsDealList()) {
    const Deal& d = m_deals[static_cast<size_t>(row)];
    *tick = d.tick;
    return m_pool.GetPoolStockKey(d.symbol.c_str());
  }
  return m_pool.GetPoolStockKey(m_symbols[static_cast<size_t>(row)].c_str());
}

// Tries the sources in a fixed order: the id, then the deal's tick, then what the alert itself
// said, then the quote. The text starts as "--" and stays so where no source has a value.
CString VURPaneWnd::CellText(int row, int kind) {
  VURModeData* md = GetVURSettings();
  int tick = -1;
  CStockKey* key = RowKey(row, &tick);
  CString text("--");
  if (key == nullptr || md == nullptr) return text;
  const int field = vurcolumns::FieldOf(kind, md->GetNameField());
  if (field == INT_MIN) return text;
  if (kind == 0) {
    key->GetID(text, 0);
    return text;
  }
  // A deal's own time, price and volume come from its tick; the rest from the quote.
  if (tick >= 0 && (field == SF_TIME || field == SF_PRICE || field == SF_VOLUME || field == SF_TOTALVOL ||
                    field == SF_BID || field == SF_ASK)) {
    key->GetTickFieldString(TS_TICK, tick, field, text, 0);
    return text;
  }
  // An alert whose deal the key does not hold shows the alert's own time and price.
  if (tick < 0 && IsDealList() && (field == SF_TIME || field == SF_PRICE || field == SF_VOLUME)) {
    const Deal& d = m_deals[static_cast<size_t>(row)];
    if (field == SF_TIME) {
      // The alert's time counts seconds from midnight: 34205 is 9 hours, 30 minutes and 5 seconds,
      // shown as 09:30:05.
      text.Format("%02d:%02d:%02d", d.time / 3600, d.time / 60 % 60, d.time % 60);
    } else if (field == SF_PRICE && d.price != INT_MIN) {
      const int dp = std::clamp(key->GetDecimalPt(), 0, 9);
      long long scale = 1;
      for (int i = 0; i < dp; ++i) scale *= 10;
      // Prices are whole numbers with the decimal point left out. With two decimals -12345 becomes
      // "-123.45". The sign is written apart because -5 is "-0.05", and the whole part 0 could not
      // carry it. Widening to long long comes before the absolute value, so no int overflows.
      const long long v = std::llabs(static_cast<long long>(d.price));
      if (dp == 0) {
        text.Format("%s%lld", d.price < 0 ? "-" : "", v);
      } else {
        text.Format("%s%lld.%0*lld", d.price < 0 ? "-" : "", v / scale, dp, v % scale);
      }
    }
    return text;
  }
  if (field < 0) return text;
  key->GetFieldString(field, text, field == SF_CHANGE ? 1 : 0);
  return text;
}

// ---- Painting ---------------------------------------------------------------------------------

CString VURPaneWnd::GetTitle(BOOL activeTab) {
  const CString title = CModePaneBase::GetTitle(activeTab);
  VURModeData* md = GetVURSettings();
  if (md == nullptr) return title;
  // The title says which content the pane shows: the alert list, or the quote list of a named
  // symbol list.
  CString suffix;
  suffix.LoadString(md->GetUIType() != 0 ? 63855 : 63854);
  CListID* list = md->GetListID(TRUE);
  CString text;
  if (list == nullptr || md->GetUIType() != 0) {
    text.Format("%s-%s", title.GetString(), suffix.GetString());
    return text;
  }
  // A list without a name leaves just the base title, without the suffix.
  const CString name = GetListName(list->GetType(), list->GetID());
  if (name.IsEmpty()) return title;
  text.Format("%s %s-%s", name.GetString(), title.GetString(), suffix.GetString());
  return text;
}

// Draws the whole pane into a given context, such as a scaled one. The children do not paint into
// it by themselves, so each is told to print after the pane's own drawing; buttons and scroll bar
// only when they are to be seen.
void VURPaneWnd::Paint(CDC* dc, int scale) {
  if (dc == nullptr || GetVURSettings() == nullptr) return;
  scale = std::max(scale, 1);
  Draw(dc);
  if (m_pMarquee) m_pMarquee->PrintView(dc, scale);
  m_dealView.Print(dc, scale);
  if (!m_pGrid || !m_pGrid->GetSafeHwnd()) return;
  m_pGrid->Print(dc, scale);
  for (VURColumnButton& b : m_columnButtons) {
    if (!b.GetSafeHwnd() || !b.IsWindowVisible()) continue;
    CRect rc;
    b.GetWindowRect(&rc);
    ScreenToClient(&rc);
    // The viewport origin is in device units, so the child's place in the pane is multiplied by
    // the scale. Within the shifted origin the child draws from 0, 0, and afterwards the old
    // origin is put back for the next one.
    const CPoint old = dc->OffsetViewportOrg(rc.left * scale, rc.top * scale);
    b.DrawFace(dc, CRect(0, 0, rc.Width(), rc.Height()));
    dc->SetViewportOrg(old);
  }
  if (m_rowScroll.GetSafeHwnd() && m_rowScroll.IsWindowVisible()) {
    CRect rc;
    m_rowScroll.GetWindowRect(&rc);
    ScreenToClient(&rc);
    const CPoint old = dc->OffsetViewportOrg(rc.left * scale, rc.top * scale);
    m_rowScroll.Printing(dc);
    dc->SetViewportOrg(old);
  }
}

// Measures the rows in view only, with the font they are drawn in, as the extents depend on the
// font selected. Returns one width for each column in the order of Columns, and none at all
// without settings.
std::vector<int> VURPaneWnd::FitColumns(CDC* dc) {
  VURModeData* md = GetVURSettings();
  const std::vector<int> cols = Columns();
  std::vector<int> widths;
  if (dc == nullptr || md == nullptr) return widths;
  CFontRef* font = md->GetFont(1);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  auto width = [dc](const CString& text) { return text.IsEmpty() ? 0 : dc->GetTextExtent(text).cx; };
  // As the quote grid: a column takes its widest text, the title's included, and a gap of
  // most of a full-width character; a name takes at most six of those characters.
  const int e = width(Acp("國"));
  const int last = std::min(m_top + std::max(m_visibleRows, 0), RowCount());
  for (int kind : cols) {
    int need = 0;
    if (md->GetShowHeader()) {
      CString t;
      t.LoadString(vurcolumns::TitleIdOf(kind));
      need = width(t);
    }
    for (int row = m_top; row < last; ++row) need = std::max(need, width(CellText(row, kind)));
    if (kind == 1) need = std::min(need, 6 * e);
    // Rows that scroll by keep the width their widest text took.
    int& kept = m_fitWidths[kind];
    // With a full-width character of 15 and a widest text of 40 the column is 40 + 12 + 5 = 57
    // wide. A width can grow here but not shrink; m_fitWidths is emptied for a new list, layout or
    // content.
    kept = std::max(kept, need + e * 4 / 5 + 5);
    widths.push_back(kept);
  }
  return widths;
}

void VURPaneWnd::Draw(CDC* dc) {
  if (dc == nullptr) return;
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, Color(kColBack));
  VURModeData* md = GetVURSettings();
  if (md == nullptr) return;
  dc->SetBkMode(TRANSPARENT);
  if (m_pGrid && m_pGrid->GetSafeHwnd()) {
    // The same strip height that Relayout gave the grid. If the two differed, the painted title
    // and the grid's buttons in it would part.
    const CRect title(client.left, client.top, client.right, client.top + std::max(TitleHeight(), 24));
    m_pGrid->DrawTitle(dc, &title, nullptr);
    return;
  }
  const int titleH = TitleHeight();
  if (titleH > 0) {
    CFontRef* text = md->GetFont(0);
    CFontSelector fs(dc, text ? text->GetFont() : nullptr);
    dc->SetTextColor(Color(kColTitle));
    RECT rc = {client.left + 2, client.top, client.right, client.top + titleH};
    dc->DrawText(GetTitle(TRUE), &rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  // The deal list's grids and the marquee draw themselves.
  if (m_dealView.GridCount() > 0 || IsMarquee()) return;
  CFontRef* font = md->GetFont(1);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const std::vector<int> cols = Columns();
  const int blocks = std::clamp(md->GetColumn(), 1, 5);
  const int blockW = client.Width() / blocks;
  const int header = md->GetShowHeader() ? m_rowHeight : 0;
  // m_visibleRows counts all blocks, so this gives back the rows of a single one. It is 0 until
  // Relayout has run with room for rows.
  const int perBlock = std::max(m_visibleRows / blocks, 0);
  const int n = static_cast<int>(cols.size());
  if (n == 0) return;
  const std::vector<int> widths = FitColumns(dc);
  for (int b = 0; b < blocks; ++b) {
    const int x0 = b * blockW;
    int y = client.top + titleH;
    // Each column as wide as its content, from the block's left; what does not fit is cut at
    // the block's right edge.
    std::vector<int> edges{x0};
    // Each edge is both the right side of one column and the left side of the next, so there is
    // one more edge than columns. In a block 100 wide, widths of 57, 40 and 30 give 0, 57, 97,
    // 100: the last column is cut, and any after it would be empty.
    for (int w : widths) edges.push_back(std::min(edges.back() + w, x0 + blockW));
    if (header) {
      RECT band = {x0, y, x0 + blockW, y + header};
      dc->FillSolidRect(&band, Color(kColHeader));
      dc->SetTextColor(Color(kColTitle));
      for (int c = 0; c < n; ++c) {
        CString t;
        t.LoadString(vurcolumns::TitleIdOf(cols[static_cast<size_t>(c)]));
        RECT cell = {edges[static_cast<size_t>(c)] + 2, y, edges[static_cast<size_t>(c) + 1] - 3, y + header};
        dc->DrawText(t, &cell, (c < 2 ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      }
      y += header;
    }
    for (int i = 0; i < perBlock; ++i, y += m_rowHeight) {
      const int row = m_top + b * perBlock + i;
      if (row >= RowCount()) break;
      int tick = -1;
      CStockKey* key = RowKey(row, &tick);
      long change = 0;
      if (key) {
        const long price = tick >= 0 ? key->GetTickField(TS_TICK, tick, SF_PRICE) : key->GetField(SF_PRICE);
        const long ref = key->GetField(SF_REFERENCE);
        // INT_MIN marks a missing figure. If price or reference is missing the change stays 0 and
        // the row takes the flat colour; subtracting would give a false, huge change.
        if (price != static_cast<long>(INT_MIN) && ref != static_cast<long>(INT_MIN)) change = price - ref;
      }
      for (int c = 0; c < n; ++c) {
        const int kind = cols[static_cast<size_t>(c)];
        // Price, change and change percent, kinds 3 to 5, take the up, down or flat colour; the
        // other columns keep the text colour.
        const bool moving = kind >= 3 && kind <= 5;
        dc->SetTextColor(moving ? Color(change > 0 ? kColUp : change < 0 ? kColDown : kColFlat) : Color(kColText));
        RECT cell = {edges[static_cast<size_t>(c)] + 2, y, edges[static_cast<size_t>(c) + 1] - 3, y + m_rowHeight};
        dc->DrawText(CellText(row, kind), &cell,
                     (c < 2 ? DT_LEFT : DT_RIGHT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      }
    }
  }
}

// ---- Input, commands and notifications --------------------------------------------------------

BOOL VURPaneWnd::OnMouseWheel(UINT, short delta, CPoint) {
  // The alert grid's rows go a page a notch through its row scroll bar.
  if (IsAlertGrid()) {
    // The wheel is refused when the grid's rows all fit, and when the turn is not a whole number
    // of notches.
    if (!NeedsRowScroll() || delta == 0 || delta % WHEEL_DELTA != 0) return FALSE;
    // Sent as a scroll message, so the wheel runs through OnVScroll and keeps the same limits as
    // the bar. However many notches one message holds, it moves one page.
    SendMessage(WM_VSCROLL, MAKEWPARAM(delta < 0 ? SB_PAGEDOWN : SB_PAGEUP, 0), reinterpret_cast<LPARAM>(m_rowScroll.GetSafeHwnd()));
    return TRUE;
  }
  const int notches = delta / WHEEL_DELTA;
  if (notches == 0) return TRUE;
  // Three rows a notch, turning away from the user going up: a delta of -240 is two notches down
  // and adds 6 to the top row.
  ScrollTo(m_top - notches * 3);
  return TRUE;
}

void VURPaneWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // A page is one row less than the view, so that one row stays in sight as a guide; it is at
  // least 1, or the page keys would do nothing in a very low pane.
  const int page = std::max(m_visibleRows - 1, 1);
  switch (key) {
    case VK_UP: ScrollTo(m_top - 1); break;
    case VK_DOWN: ScrollTo(m_top + 1); break;
    case VK_PRIOR: ScrollTo(m_top - page); break;
    case VK_NEXT: ScrollTo(m_top + page); break;
    case VK_HOME: ScrollTo(0); break;
    case VK_END: ScrollTo(RowCount()); break;
    default: CModePaneBase::OnKeyDown(key, repeat, flags);
  }
}

// The pane menu: menu 9001 (title, column count, marquee speed, fit, fonts, content kinds) with
// the pane's settings items, then the adding of the content's symbols to a list.
BOOL VURPaneWnd::BuildPaneMenu(CMenu& menu) {
  VURModeData* md = GetVURSettings();
  CMenu resource;
  if (md == nullptr || !LoadLayoutMenu(kPaneMenuId, resource)) return FALSE;
  CMenu* popup = resource.GetSubMenu(0);
  if (popup == nullptr) return FALSE;
  // The popup belongs to the loaded menu, which would destroy it along with itself at the end of
  // this method. Detaching it from its wrapper and removing it from its parent, which does not
  // destroy it, leaves the handle to the caller's menu.
  HMENU handle = popup->Detach();
  resource.RemoveMenu(0, MF_BYPOSITION);
  if (!menu.Attach(handle)) return FALSE;
  const bool grid = IsAlertGrid();
  const int type = md->GetType();
  // Positions 1 to 3: for the lists the column count and the marquee speed.
  menu.EnableMenuItem(1, MF_BYPOSITION | MF_GRAYED);
  for (UINT pos : {2u, 3u}) menu.EnableMenuItem(pos, MF_BYPOSITION | (grid ? MF_GRAYED : MF_ENABLED));
  menu.CheckMenuItem(kCmdShowTitle, MF_BYCOMMAND | (md->GetShowTitle() && type != 2 ? MF_CHECKED : MF_UNCHECKED));
  menu.EnableMenuItem(kCmdShowTitle, MF_BYCOMMAND | (type == 2 && !grid ? MF_GRAYED : MF_ENABLED));
  for (UINT id = kCmdColumnsFirst; id <= kCmdColumnsLast; ++id) {
    const bool off = type == 2;
    menu.EnableMenuItem(id, MF_BYCOMMAND | (off ? MF_GRAYED : MF_ENABLED));
    menu.CheckMenuItem(id, MF_BYCOMMAND | (!off && static_cast<int>(id) == md->GetColumn() + 9002 ? MF_CHECKED : MF_UNCHECKED));
  }
  const int speed = md->GetMarqueeData();
  // Three speeds have an item: 0, 3 and 6. Any other stored speed leaves all of them without a
  // tick. OnMarqueeSpeed turns the ids back into the same numbers.
  for (UINT id = kCmdMarqueeSlow; id <= kCmdMarqueeFast; ++id) {
    const bool off = type == 1;
    const bool on = (id == kCmdMarqueeSlow && speed == 0) || (id == kCmdMarqueeMid && speed == 3) ||
                    (id == kCmdMarqueeFast && speed == 6);
    menu.EnableMenuItem(id, MF_BYCOMMAND | (off ? MF_GRAYED : MF_ENABLED));
    menu.CheckMenuItem(id, MF_BYCOMMAND | (!off && on ? MF_CHECKED : MF_UNCHECKED));
  }
  menu.EnableMenuItem(kCmdFitColumns, MF_BYCOMMAND | (grid && m_pGrid ? MF_ENABLED : MF_GRAYED));
  // The order has to match the four ids from kCmdAlertGrid on, as the loop below pairs them by
  // position. At most one entry is true.
  const bool kinds[] = {grid, IsDealList(), !grid && type == 1, IsMarquee()};
  for (UINT i = 0; i < 4; ++i)
    menu.CheckMenuItem(kCmdAlertGrid + i, MF_BYCOMMAND | (kinds[i] ? MF_CHECKED : MF_UNCHECKED));
  AppendSettingsItems(&menu);
  CString add, symbols;
  add.LoadString(40031);
  menu.AppendMenu(MF_SEPARATOR);
  // Greyed when the content has no symbols to give. OnAddToGroup collects them again when the item
  // is chosen, as rows may have come in between.
  menu.AppendMenu(MF_STRING | (GetSelectedSymbols(symbols) < 1 ? MF_GRAYED : 0), kCmdAddToGroup, add);
  return TRUE;
}

void VURPaneWnd::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  if (!BuildPaneMenu(menu)) return;
  // The content holds still while the menu is up.
  const BOOL marqueeBusy = m_pMarquee ? m_pMarquee->SetBusyFlag(1) : 0;
  // The deal list keeps its deals queued meanwhile; they come in with the next wake-up.
  const int dealsHeld = m_dealView.SetPaused(1);
  TrackPaneMenu(&menu, point);
  // The states found before the menu are put back, not simply cleared, so a hold set by someone
  // else outlasts the menu.
  m_dealView.SetPaused(dealsHeld);
  if (m_pMarquee) m_pMarquee->SetBusyFlag(marqueeBusy);
  menu.DestroyMenu();
}

// Fills out with comma-separated symbols and returns their number. Each content gives its own: the
// grid its symbols, the marquee its queue, the deal grids their deals, and the drawn list the rows
// in view. A caller takes less than 1 as nothing to work on.
int VURPaneWnd::GetSelectedSymbols(CString& out) {
  out.Empty();
  if (IsAlertGrid()) return m_pGrid && m_pGrid->GetSafeHwnd() ? m_pGrid->GetSymbols(out) : 0;
  if (m_pMarquee) return m_pMarquee->GetQueueText(&out);
  // The deal list: the symbols of the deals it keeps, each once.
  if (DealGridCount() > 0) return m_dealView.GetSymbolsText(out);
  // The symbol list: the symbols of the rows in view.
  std::vector<std::string> seen;
  const int last = std::min(m_top + std::max(m_visibleRows, 1), RowCount());
  for (int row = m_top; row < last; ++row) {
    const std::string& s = IsDealList() ? m_deals[static_cast<size_t>(row)].symbol : m_symbols[static_cast<size_t>(row)];
    // Several deals can share a symbol; each is named once, in the order it first appears.
    if (std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
    seen.push_back(s);
    out += (out.IsEmpty() ? "" : ",");
    out += s.c_str();
  }
  return static_cast<int>(seen.size());
}

// The symbols are gathered before the dialog opens, so rows that arrive while it is up change
// nothing. Others are told only if at least one symbol was really added.
void VURPaneWnd::OnAddToGroup() {
  CStockMgr* mgr = CStockMgr::Get();
  CString symbols;
  if (mgr == nullptr || mgr->GetSymbolListMgr() == nullptr || GetSelectedSymbols(symbols) < 1) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  int type = LISTID_USER;
  CString id;
  if (CGoxSymbolListMgr::DoSelectUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), m_hWnd, &type, id, 0, FALSE) == 0)
    return;
  // Only the user's own lists take symbols.
  if (type != LISTID_USER) return;
  if (AddSymbolsToUserList(mgr->GetSymbolListMgr(), id, symbols) > 0) mgr->AnnounceUserChange(4, "ListCntChange");
}

void VURPaneWnd::OnMarqueeSpeed(UINT id) {
  VURModeData* md = GetVURSettings();
  if (md == nullptr) return;
  // The middle speed also serves for any id that is neither of the two ends.
  const int speed = id == kCmdMarqueeSlow ? 0 : id == kCmdMarqueeFast ? 6 : 3;
  if (speed == md->GetMarqueeData()) return;
  if (m_pMarquee) m_pMarquee->SetSpeedIndex(speed);
  md->SetMarqueeData(speed);
  MarkModified(2);
}

void VURPaneWnd::OnFitColumns() {
  if (!IsAlertGrid() || m_pGrid == nullptr || !m_pGrid->GetSafeHwnd()) return;
  // Every column its widest text: the page keeps a width for each built column, so a fit that
  // spared stored widths would fit none.
  for (int c = 0; c < m_pGrid->GetColumnCount(); ++c) m_pGrid->AutoFitColumn(c);
  Relayout();
  Invalidate(FALSE);
}

// ---- The row scroll bar of the alert grid ------------------------------------------------------

BOOL VURPaneWnd::NeedsRowScroll() { return IsAlertGrid() && m_pGrid && m_pGrid->GetSafeHwnd() && m_pGrid->HasHiddenRows(); }

// The index of the last row, not a count: an alert grid without rows gives -1, another content
// gives 0.
int VURPaneWnd::GetMaxRowIndex() { return IsAlertGrid() && m_pGrid ? m_pGrid->GetRowCount() - 1 : 0; }

int VURPaneWnd::GetVisibleRows() { return IsAlertGrid() && m_pGrid && m_pGrid->GetSafeHwnd() ? m_pGrid->GetVisibleRowCount() : 0; }

void VURPaneWnd::SetRowScrollInfo(int min, int max, int pos, int page) {
  if (!m_rowScroll.GetSafeHwnd()) return;
  SCROLLINFO si = ScrollInfoOf(min, max, pos, page);
  m_rowScroll.SetScrollInfo(&si, TRUE);
}

// Hides the bar when all rows fit and otherwise places it along the grid's right side. Both ways
// end with the grid's top row and the bar's position in agreement, and with the last row index
// noted for the next call.
void VURPaneWnd::LayoutRowScroll() {
  if (!m_rowScroll.GetSafeHwnd()) return;
  if (!NeedsRowScroll()) {
    m_rowScroll.ShowWindow(SW_HIDE);
    m_rowScroll.MoveWindow(0, 0, 0, 0, FALSE);
    // All rows fit, so the first one belongs at the top. A top row left over from a longer list
    // would hide rows with no bar to bring them back.
    if (m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->SetTopRow(0);
    SetRowScrollInfo(0, 0, 0, 0);
    m_lastMaxRow = GetMaxRowIndex();
    return;
  }
  CRect client, grid;
  GetClientRect(&client);
  m_pGrid->GetWindowRect(&grid);
  ScreenToClient(&grid);
  if (CColorScheme* scheme = Scheme()) m_rowScroll.ColorSetChange(scheme->GetStyle());
  // With columns out of view the column buttons take the column's first header height.
  const int top = grid.top + (m_pGrid->ColumnsWiderThan(0) ? m_pGrid->GetHeaderHeight() : 0);
  m_rowScroll.MoveWindow(client.right - kScrollWidth, top, kScrollWidth, std::max(0, static_cast<int>(grid.bottom) - top), FALSE);
  m_rowScroll.ShowWindow(SW_SHOWNA);
  const int max = GetMaxRowIndex(), visible = GetVisibleRows();
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  m_rowScroll.GetScrollInfo(&si);
  int pos = m_pGrid->GetTopRow();
  // A reader scrolled down keeps the rows in view while new ones come on top.
  if (pos > 0 && m_lastMaxRow >= 0) {
    // Counts the rows added below the reader's position. With the last index going from 47 to 50
    // at position 10 it is 40 - 37 = 3, and the position moves to 13, where the same rows now are.
    // When rows went away the result is not positive and the position stays. At position 0 none of
    // this runs and the newest rows show.
    const int growth = std::max(0, max - pos) - std::max(0, m_lastMaxRow - pos);
    if (growth > 0) pos += growth;
  }
  m_lastMaxRow = max;
  SetRowScrollInfo(0, max, pos, visible);
  m_pGrid->SetTopRow(pos);
  m_rowScroll.Invalidate(FALSE);
}

LRESULT VURPaneWnd::OnGridRowsChanged(WPARAM, LPARAM) {
  if (!m_rowScroll.GetSafeHwnd()) return 0;
  // The bar's own state, not whether it can be seen: on a hidden desk it is never seen, and a
  // layout made for that would resize the grid, whose size tells this again, without end.
  const bool shown = (m_rowScroll.GetStyle() & WS_VISIBLE) != 0;
  // The bar comes or goes: the grid's width follows.
  if (shown != static_cast<bool>(NeedsRowScroll())) {
    Relayout();
  } else {
    LayoutRowScroll();
  }
  return 0;
}

// Here v is the number of visible rows and m the index of the last row, so the lowest full view
// starts at m + 1 - v. Codes not listed leave the position alone.
void VURPaneWnd::OnVScroll(UINT code, UINT thumb, CScrollBar*) {
  if (!IsAlertGrid() || m_pGrid == nullptr || !m_pGrid->GetSafeHwnd() || !m_rowScroll.GetSafeHwnd()) return;
  int p = m_rowScroll.GetScrollPos();
  const int v = GetVisibleRows(), m = GetMaxRowIndex();
  switch (code) {
    case SB_LINEUP: p = std::max(0, p - 1); break;
    case SB_LINEDOWN: p = p + v <= m ? p + 1 : p; break;
    case SB_PAGEUP: p = std::max(0, p - v); break;
    // With 100 rows and 20 visible, m is 99 and the last top row 80. From 59 a page gives 59 + 39
    // = 98, below 99, so it goes to 79; from 60 it would reach 99 and stops at 80. With fewer rows
    // than fit it goes to 0.
    case SB_PAGEDOWN: p = p + 2 * v - 1 < m ? p + v : std::max(0, m + 1 - v); break;
    // The rows follow the thumb while it is dragged: the bar takes its track position afresh
    // from every position set, so a drag that left the position behind would end where it began.
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: p = static_cast<int>(thumb); break;
    default: break;
  }
  m_rowScroll.SetScrollPos(p, TRUE);
  // Keeps LayoutRowScroll from taking rows that were already there during this scroll as new ones
  // and moving the reader again.
  m_lastMaxRow = m;
  m_pGrid->SetTopRow(p);
  m_pGrid->Invalidate(FALSE);
  // Paints at once. While the thumb is dragged the messages keep coming, and a paint left in the
  // queue would lag behind the thumb.
  m_pGrid->UpdateWindow();
}

// ---- Symbol menus -----------------------------------------------------------------------------

BOOL VURPaneWnd::BuildGridSymbolMenu(const CString& symbol, CMenu& menu) {
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  if (source == nullptr || symbol.IsEmpty()) return FALSE;
  HMENU handle = source->CreateSymbolMenu(nullptr, symbol);
  if (handle == nullptr || !menu.Attach(handle)) return FALSE;
  // Commands carry an id but no symbol. OnAddToList and OnAlertSetup read it from here, so it is
  // set once the menu is known to exist.
  m_selectedSymbol = symbol;
  CString add;
  add.LoadString(40031);
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kCmdAddToList, add);
  AppendSymbolPriceMenuItem(&menu);
  return TRUE;
}

// The menu returns the chosen id and does not send it, so the command runs after the hold is
// lifted and the menu destroyed. Returns FALSE when no menu could be built, in which case nothing
// else has happened.
BOOL VURPaneWnd::ShowGridSymbolMenu(CPoint screen, const CString& symbol) {
  CMenu menu;
  if (!BuildGridSymbolMenu(symbol, menu)) return FALSE;
  LinkSymbolToPage(CPaneWnd::JoinLinkParam(symbol, CString()));
  UINT id = 0;
  {
    CActivePaneScope scope(this);
    // The content holds still while the menu is up.
    const int previous = SetContentHold(1);
    id = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, this));
    // Messages are handled while the menu is up, and the pane's window may have been destroyed by
    // one of them; the hold is put back only if it still exists.
    if (m_hWnd) SetContentHold(previous);
  }
  menu.DestroyMenu();
  RunSymbolMenuCommand(id, symbol);
  return TRUE;
}

// An id of 0 means that the menu was closed without a choice. Adding to a list and the alert setup
// are run here; everything else is posted to the owning frame and so runs after the current
// handler has returned.
void VURPaneWnd::RunSymbolMenuCommand(UINT id, const CString& symbol) {
  if (id == 0) return;
  if (id == kCmdAddToList) {
    OnAddToList();
    return;
  }
  if (id == kCmdAlertSetup) {
    if (AlertSetup()) AlertSetup()(symbol);
    return;
  }
  // The symbol menu's other commands are the main frame's (they may close or replace this pane).
  if (CFrameWnd* frame = GetPaintHost()->FindOwnerFrame(this)) frame->PostMessage(WM_COMMAND, id, 0);
}

void VURPaneWnd::OnAlertSetup() {
  if (!m_selectedSymbol.IsEmpty() && AlertSetup()) AlertSetup()(m_selectedSymbol);
}

// Id 9005 gives 3 columns. The deal list has one grid for each, so the grids are made before
// Relayout gives them their places.
void VURPaneWnd::OnColumnCount(UINT id) {
  VURModeData* md = GetVURSettings();
  const int n = static_cast<int>(id - kCmdColumnsFirst) + 1;
  if (md == nullptr || md->GetColumn() == n) return;
  md->SetColumn(n);
  RebuildDealGrids();
  Relayout();
  Invalidate(FALSE);
  MarkModified();
}

// The three lists share UI type 2 and differ in type, 1 for the symbol list, 2 for the marquee and
// 3 for the deals. The alert grid changes the UI type alone and leaves the type as it was.
// Choosing the present content again does nothing and does not mark the page as changed.
void VURPaneWnd::OnContentKind(UINT id) {
  VURModeData* md = GetVURSettings();
  if (md == nullptr) return;
  const int ui = id == kCmdAlertGrid ? 1 : 2;
  const int type = id == kCmdKindSymbolList ? 1 : id == kCmdMarquee ? 2 : 3;
  if (md->GetUIType() == ui && (ui == 1 || md->GetType() == type)) return;
  md->SetUIType(ui);
  if (ui != 1) md->SetType(type);
  m_top = 0;
  m_fitWidths.clear();
  RebuildContent();
  // The alert grid has feeds of its own; the lists hold their symbols on the alert feed.
  SubscribeAlerts();
  Relayout();
  Invalidate(FALSE);
  MarkModified();
}

// The sheet works on its own copy, so the pane's settings are untouched unless it is closed with
// OK. Returns FALSE for a cancelled sheet as well as for settings of another class.
BOOL VURPaneWnd::RunSettingsSheet(CModeData* settings) {
  auto* md = dynamic_cast<VURModeData*>(settings);
  if (md == nullptr) return FALSE;
  VURModePropertySheet sheet(this);
  sheet.m_data.CopyBaseFrom(md);
  sheet.m_data.CopyFrom(*md);
  if (RunSheet(&sheet) != IDOK) return FALSE;
  if (ShowListModeOnly(sheet.m_data)) return TRUE;
  // A copy, because GetListID points into the settings, which the next line overwrites. Compared
  // through the pointer, the list would look unchanged every time.
  CListID before = *md->GetListID(TRUE);
  md->CopyFrom(&sheet.m_data);
  // The list changed: locked anew; else the content kind may have: the feed follows it.
  if (!(before == *md->GetListID(TRUE))) {
    Resubscribe();
    AnnounceListChange();
  } else {
    SubscribeAlerts();
  }
  // Comes after Resubscribe, which may have replaced the list in the settings by the default one.
  if (m_pGrid) m_pGrid->ApplySettings(md->GetListID(FALSE), md);
  return TRUE;
}

void VURPaneWnd::AnnounceListChange() {
  VURModeData* md = GetVURSettings();
  if (md == nullptr) return;
  // The panes of the sync group follow the list this pane now shows.
  CPaneModeSet* set = GetModeDataSet();
  CPageViewWnd* view = GetPageViewWnd();
  if (set && view) view->NotifySyncGroup(this, set->GetSyncID(), reinterpret_cast<WPARAM>(md->GetListID(TRUE)));
  CModeData::RefreshListName(md->GetListID(TRUE));
  // The main frame's list choosers show it too (as a quote list's).
  if (IPageViewHost* host = view ? view->GetHost() : nullptr) host->UpdateListBars(4, md->GetListID(TRUE));
}

namespace {

// The settings as a page file holds them, to tell which of them a change touches.
CString SettingsText(VURModeData& d) {
  CXmlDoc doc;
  // An empty text stands for failure. OnlySortFieldDiffers takes it as "more differs", so the
  // caller goes the full way.
  if (!doc.LoadString("<Pane/>")) return CString();
  CXmlAttrSet* out = CXmlAttrSet::Create(doc.GetRoot(), true);
  if (out == nullptr) return CString();
  d.Save(out, 1);
  out->Release();
  return doc.GetXml();
}

// Whether incoming differs from own in the alert grid's list mode ("SortField") alone.
bool OnlySortFieldDiffers(VURModeData& own, const VURModeData& incoming) {
  if (own.GetSortField() == incoming.GetSortField() || own.GetUIType() != 1 || incoming.GetUIType() != 1) return false;
  // The probe is the incoming settings with this pane's own sort field put in. If it then saves to
  // the same text as the pane's settings, the sort field was the sole difference. The base part is
  // copied too, or base settings would count as changed.
  VURModeData probe;
  probe.CopyBaseFrom(&incoming);
  probe.CopyFrom(incoming);
  probe.SetSortField(own.GetSortField());
  const CString a = SettingsText(probe), b = SettingsText(own);
  return !a.IsEmpty() && a == b;
}

}  // namespace

// TRUE means that the change is complete and the caller should stop there. The shortcut avoids
// handing the grid its settings afresh; when it does not apply, it returns FALSE before touching
// anything.
BOOL VURPaneWnd::ShowListModeOnly(const VURModeData& incoming) {
  VURModeData* md = GetVURSettings();
  if (md == nullptr || m_pGrid == nullptr || !m_pGrid->GetSafeHwnd() || !OnlySortFieldDiffers(*md, incoming)) return FALSE;
  // The grid keeps its alerts and shows the other list mode from its top row.
  md->SetSortField(incoming.GetSortField());
  m_pGrid->SetTopRow(0);
  m_pGrid->SetListMode(incoming.GetSortField());
  MarkModified();
  Relayout();
  Invalidate(FALSE);
  return TRUE;
}

void VURPaneWnd::OnModeDataChanged(CModeData* edited) {
  auto* copy = dynamic_cast<VURModeData*>(edited);
  VURModeData* md = GetVURSettings();
  // Settings that are already the pane's own object are left alone: copying them onto themselves
  // would change nothing, and no difference could be found.
  if (copy == nullptr || md == nullptr || copy == md) return;
  if (ShowListModeOnly(*copy)) return;
  CListID before = *md->GetListID(TRUE);
  md->CopyFrom(copy);
  // The list changed: locked anew; else the content kind may have: the feed follows it.
  if (!(before == *md->GetListID(TRUE))) {
    Resubscribe();
    AnnounceListChange();
  } else {
    SubscribeAlerts();
  }
  if (m_pGrid) m_pGrid->ApplySettings(md->GetListID(FALSE), md);
  // The content kind may have changed (the marquee comes or goes with it).
  RebuildContent();
  if (m_pMarquee) m_pMarquee->SetSpeedIndex(md->GetMarqueeData());
  Relayout();
  MarkModified();
  Invalidate(FALSE);
}

// Returns the marquee's earlier state, or 0 without a marquee, for the caller to pass back later.
// m_hold notes the last value asked for, whether or not there is a marquee.
int VURPaneWnd::SetContentHold(int hold) {
  int previous = 0;
  if (m_hWnd && m_pMarquee && m_pMarquee->GetSafeHwnd()) previous = m_pMarquee->SetBusyFlag(hold);
  m_hold = hold;
  return previous;
}

// Resubscribe replaces the marquee by a new one, so the second call gives the earlier state to a
// different window than the first call held.
void VURPaneWnd::Reload() {
  ++m_reloads;
  // The content stands still while its list is locked anew.
  const int previous = SetContentHold(1);
  Resubscribe();
  if (m_hWnd) Invalidate(FALSE);
  SetContentHold(previous);
}

// A hidden pane does no work now. The flag makes OnShowPane run OnInitialUpdate, which locks the
// list anew as Reload would.
void VURPaneWnd::ReloadWhenVisible() {
  if (m_hWnd && IsWindowVisible()) {
    Reload();
  } else {
    SetNeedRefresh(TRUE);
  }
}

// Points into m_keyTexts, not to a copy, so later notices for the same key can lengthen the text
// the caller sees. Null means that the key is unknown.
const CString* VURPaneWnd::KeyText(short key) const {
  const auto it = m_keyTexts.find(key);
  return it != m_keyTexts.end() ? &it->second : nullptr;
}

// The lists need the symbols in any case, the alert grid only when its product filter is set.
// OnGroupChange uses this to spare a reload that would show nothing new.
BOOL VURPaneWnd::UsesSymbolList() {
  VURModeData* md = GetVURSettings();
  if (md == nullptr) return FALSE;
  return md->GetUIType() != 1 || md->GetFilterProd() != 0;
}

// Returns 1 when the list, read afresh, still has the same symbols in the same order. 0 covers
// both a difference and a list that could not be read. The list is read before the lock is taken,
// so the lock spans just the comparison.
int VURPaneWnd::RefreshLockedList() {
  VURModeData* md = GetVURSettings();
  if (!m_hasLockedList || md == nullptr) return 0;
  std::vector<std::string> now;
  if (!CollectSymbols(md->GetListID(TRUE), now)) return 0;
  std::lock_guard<std::mutex> lock(m_symbolsMu);
  return now == m_symbols ? 1 : 0;
}

// Pieces together a text that arrives in several records under one key. Kind 35 opens an entry,
// each kind 2 adds a piece after a blank, and kind 36 asks whether the whole names one of the
// pane's symbols. After 35, "A.TW" and "B.TW" for key 7, the text is " A.TW B.TW", and 36 gives
// TRUE if the pane holds either. Only kind 36 can give TRUE.
BOOL VURPaneWnd::NoteKeyText(int kind, const void* record) {
  if (record == nullptr) return FALSE;
  const char* rec = static_cast<const char*>(record);
  int16_t key = 0;
  if (kind == 2) {
    // The text runs from byte 4 up to the key at byte 196 at most.
    std::memcpy(&key, rec + 196, sizeof key);
    // The length is bounded by the 192 bytes between the text's start and the key, so a text that
    // fills its space without a NUL does not run on into the key.
    const CString text(std::string(rec + 4, strnlen(rec + 4, 192)).c_str());
    auto it = m_keyTexts.find(key);
    if (it != m_keyTexts.end()) {
      it->second.Format("%s %s", it->second.GetString(), text.GetString());
    } else {
      m_keyTexts.emplace(key, text);
    }
    return FALSE;
  }
  std::memcpy(&key, rec, sizeof key);
  if (kind == 35) {
    // An entry that is already there keeps its text, as emplace does not replace it.
    m_keyTexts.emplace(key, CString());
    return FALSE;
  }
  const auto it = m_keyTexts.find(key);
  if (kind != 36 || it == m_keyTexts.end() || it->second.IsEmpty()) return FALSE;
  const std::string text(it->second.GetString());
  std::lock_guard<std::mutex> lock(m_symbolsMu);
  return std::any_of(m_symbols.begin(), m_symbols.end(),
                     [&](const std::string& s) { return !s.empty() && text.find(s) != std::string::npos; });
}

LRESULT VURPaneWnd::OnDataNotify(WPARAM kind, LPARAM data) {
  const int k = static_cast<int>(kind);
  const void* record = reinterpret_cast<const void*>(data);
  if (k == HALPS_MSGDATA && record != nullptr) {
    int16_t value = 0;
    std::memcpy(&value, record, sizeof value);
    // Every window hears the notice: only a pane whose feed holds alerts takes it.
    if (value == kAlertsNotice) {
      // Handled before the tests for a ready pane and a locked list, and answered with 0 like a
      // notice that was not for this pane.
      if (m_feed.HasWaiting()) OnAlertsWaiting();
      return 0;
    }
  }
  if (!IsReady()) return 0;
  if (CStockMgr* mgr = CStockMgr::Get(); k != 0 && mgr && mgr->GetDataMode() == 0) mgr->SetDataMode(1);
  // Notice 1 has the whole list locked anew, at once or when the pane is next shown, and goes no
  // further.
  if (k == 1) {
    ReloadWhenVisible();
    return 1;
  }
  if (!m_hasLockedList) return 0;
  VURModeData* md = GetVURSettings();
  if (k == 14 && md != nullptr) {
    CPaneFrame* frame = GetPaneFrame();
    if (frame != nullptr && frame->OnSymbolListChanged(record)) CModeData::RefreshListName(md->GetListID(TRUE));
  }
  // The content digests the notice: the grid its own, the lists through the pane's quote pool.
  if (m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->OnDataNotify(k, const_cast<void*>(record));
  LRESULT r = m_pool.DoHalpSDataNotify(kind, data);
  // An exchange's key-text notices concern every row of the lists, whichever symbols they hold.
  if (!IsAlertGrid() && (k == 35 || k == 36) && record != nullptr) r = 1;
  if (r == 0) return 0;
  // A result that is not 0 means that the shown content is affected. A visible pane brings in its
  // queued deals and repaints; a hidden one just notes it.
  if (m_hWnd && IsWindowVisible()) {
    FlushDeals();
    NoteDataRepaint();
    Invalidate(FALSE);
  } else {
    SetNeedRefresh(TRUE);
  }
  if (record != nullptr) {
    if (k == 13 || k == 14) {
      // The list is read again and compared before reloading, so a notice about some other list
      // does not restart this pane's quotes.
      if (RefreshLockedList() == 0) ReloadWhenVisible();
    } else if ((k == 2 || k == 35 || k == 36) && NoteKeyText(k, record)) {
      ReloadWhenVisible();
    }
  }
  return r;
}

// The alert feed's wake-up: the alerts that came meanwhile become rows.
void VURPaneWnd::OnAlertsWaiting() {
  // Taken even when the pane cannot be seen. The feed sends a wake-up only for an alert that finds
  // its queue empty, so alerts left lying there would keep later ones from being announced. Both
  // branches below end with the queued deals being shown, as LayoutDealGrids flushes them too.
  const int taken = TakeAlerts();
  if (!IsWindowVisible()) return;
  // New rows may need wider columns (the grids take the widths their texts need).
  if (taken > 0) {
    LayoutDealGrids();
  } else {
    FlushDeals();
  }
  NoteDataRepaint();
  Invalidate(FALSE);
}

LRESULT VURPaneWnd::OnListChange(WPARAM wParam, LPARAM lParam) {
  if (!IsReady()) return 0;
  if (m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->OnListNotify(static_cast<int>(wParam), reinterpret_cast<void*>(lParam));
  VURModeData* md = GetVURSettings();
  if (wParam != 3 || lParam == 0 || md == nullptr || !m_hasLockedList || md->GetUIType() != 0) return 0;
  // A service notice of kind 4 (byte 72 of its record) says a symbol list changed.
  int32_t notice = 0;
  std::memcpy(&notice, reinterpret_cast<const char*>(lParam) + 72, sizeof notice);
  if (notice != 4 || RefreshLockedList() != 0) return 0;
  const CListID before = *md->GetListID(TRUE);
  Reload();
  // A list that went gives way to the default one: the page keeps that.
  if (*md->GetListID(TRUE) != before) {
    CModeData::RefreshListName(md->GetListID(TRUE));
    MarkModified(1);
  }
  return 0;
}

// Follows a list chosen elsewhere, unless this pane's symbol is locked. It does not call
// AnnounceListChange, so a pane that follows does not announce the change in its turn. The tabs
// are refreshed even when the list was already the same.
LRESULT VURPaneWnd::OnGroupChange(WPARAM wParam, LPARAM) {
  VURModeData* md = GetVURSettings();
  auto* id = reinterpret_cast<CListID*>(wParam);
  if (id == nullptr || md == nullptr || id->GetType() == 3 || md->IsSymbolLocked()) return 0;
  CListID* mine = md->GetListID(TRUE);
  if (mine == nullptr || mine->GetID() != id->GetID() || mine->GetType() != id->GetType()) {
    md->SetListID(id);
    CModeData::RefreshListName(md->GetListID(TRUE));
    MarkModified(1);
    if (UsesSymbolList()) Reload();
  }
  if (CPaneFrame* frame = GetPaneFrame()) frame->RefreshTabs(this);
  return 0;
}

// ---- The deal list's grids --------------------------------------------------------------------

void FillAlertSymbol(CStockKey* key, const std::string& symbol, TradeAlertSymbol* sym) {
  sym->symbol = symbol.c_str();
  // Without a key just the symbol itself is filled in, and the rest keeps its defaults.
  if (key == nullptr) return;
  // Text fields come back as "--" when they have no value. The grids want those empty, so the
  // marker is taken out.
  auto none = [](CString* text) {
    if (*text == "--") text->Empty();
  };
  key->GetFieldString(SF_NAME, sym->name, 0);
  none(&sym->name);
  sym->type = key->GetSymbolType();
  sym->option = key->GetSubType();
  sym->hasType = sym->hasOption = true;
  sym->decimals = std::max(key->GetDecimalPt(), 0);
  const long rule = key->GetField(SF_SPREADRULE);
  sym->stepRule = rule == static_cast<long>(INT_MIN) ? 0 : std::max(static_cast<int>(rule), 0);
  sym->exchange = key->GetExchID();
  key->GetFieldString(112, sym->exchangeName, 0);
  none(&sym->exchangeName);
  // The symbol table's own figures: the futures volume multiplier (176, else 128), value 186
  // and the texts 155-157 and 164; what the table lacks keeps its default.
  CStockMgr* mgr = CStockMgr::Get();
  const CSymbolTableMgr* table = mgr ? mgr->GetSymbolTableMgr() : nullptr;
  if (table == nullptr) return;
  // Shared by the two number look-ups below. Each uses it only after its own look-up has
  // succeeded, so a value left from the one before cannot slip through.
  long v = 0;
  if (table->LookUpSymbolGetValue(sym->type == 12 ? 176 : SF_UNIT, symbol.c_str(), "", &v) && v != static_cast<long>(INT_MIN))
    sym->multiplier = static_cast<int>(v);
  if (table->LookUpSymbolGetValue(186, symbol.c_str(), "", &v) && v != static_cast<long>(INT_MIN))
    sym->value186 = static_cast<int>(v);
  const struct {
    int field;
    CString* out;
  } texts[] = {{155, &sym->text155}, {156, &sym->text156}, {157, &sym->text157}, {164, &sym->text164}};
  for (const auto& t : texts) table->LookUpSymbolGetString(t.field, symbol.c_str(), "", *t.out);
}

void VURPaneWnd::QueueDeal(CStockKey* key, const std::string& symbol, int tick) {
  // The key marks a missing number with INT_MIN and the alert record with kTradeAlertNone; every
  // figure passes through here so that the one is not shown as a price or a volume.
  auto field = [](long v) { return v == static_cast<long>(INT_MIN) ? kTradeAlertNone : static_cast<int>(v); };
  TradeAlertRecord rec;
  rec.reference = field(key->GetField(SF_REFERENCE));
  rec.price = field(key->GetTickField(TS_TICK, tick, SF_PRICE));
  rec.price2 = field(key->GetTickField(TS_TICK, tick, SF_BID));
  rec.price3 = field(key->GetTickField(TS_TICK, tick, SF_ASK));
  rec.volume = field(key->GetTickField(TS_TICK, tick, SF_VOLUME));
  rec.volume2 = field(key->GetTickField(TS_TICK, tick, SF_TOTALVOL));
  const long side = key->GetTickField(TS_TICK, tick, SF_SIDE);
  // Values from 1 to 127 fit a char as a positive number; a missing side, a negative or a larger
  // one counts as none.
  rec.direction = side > 0 && side < 128 ? static_cast<char>(side) : 0;
  rec.bandA = field(key->GetField(SF_UPLIMIT));
  rec.bandB = field(key->GetField(SF_DOWNLIMIT));
  rec.time = std::max(field(key->GetTickField(TS_TICK, tick, SF_TIME)), 0);
  TradeAlertSymbol sym;
  FillAlertSymbol(key, symbol, &sym);
  const auto it = std::find(m_symbols.begin(), m_symbols.end(), symbol);
  // The row id is the symbol's place in m_symbols, which BuildRowSymbolMenu turns back into the
  // symbol. A symbol not in the list gives the list's size, and that method refuses it.
  // Resubscribe, which changes the places, also starts the deal view afresh.
  const int rowId = static_cast<int>(it - m_symbols.begin());
  m_dealView.Queue(rowId, rec, 1, sym);
}

// ---- The alert feed ----------------------------------------------------------------------------

void VURPaneWnd::AlertFeed::SetSymbols(std::map<std::string, std::string> symbols, std::map<int, std::string> markets,
                                       HWND notify) {
  std::lock_guard<std::mutex> lock(m_mu);
  m_symbols = std::move(symbols);
  m_markets = std::move(markets);
  m_notify = notify;
  // Alerts still waiting belong to the old symbols and go with them. It also leaves the queue
  // empty, so the first alert for the new list sends a wake-up.
  m_waiting.clear();
}

// Builds the name that the pane's lists use from an alert's code and exchange. "ABC   " on an
// exchange known as "HK" gives "ABC.HK"; an exchange that is unknown or has no name is taken as
// "TW". A code of blanks gives an empty text, which matches no symbol.
std::string VURPaneWnd::AlertFeed::SymbolOf(const CAlertTSEvent& ev, const std::map<int, std::string>& markets) {
  // The code is blank padded and need not end in a NUL.
  std::string code(ev.code, strnlen(ev.code, sizeof ev.code));
  code.erase(code.find_last_not_of(' ') + 1);
  const auto it = markets.find(ev.exchangeId);
  const std::string exch = it != markets.end() && !it->second.empty() ? it->second : std::string("TW");
  return code.empty() ? code : code + "." + exch;
}

void VURPaneWnd::AlertFeed::OnTSAlert(const void* record) {
  if (record == nullptr) return;
  const CAlertTSEvent ev = AlertEventOfRecord(*static_cast<const HalpAlertTSRecord*>(record));
  OnAlertTSEvent(&ev);
}

// Runs on the library's thread and touches the feed's own members only, under its lock. The name
// is put in capitals to match the map's keys; the map's value is the symbol as the pane spells it,
// and that is what is queued. An alert for another symbol is dropped here.
void VURPaneWnd::AlertFeed::OnAlertTSEvent(const CAlertTSEvent* pEvent) {
  if (pEvent == nullptr) return;
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(m_mu);
    std::string symbol = SymbolOf(*pEvent, m_markets);
    std::transform(symbol.begin(), symbol.end(), symbol.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const auto it = m_symbols.find(symbol);
    if (it == m_symbols.end()) return;
    // A UI thread that lags behind keeps the newest alerts.
    if (m_waiting.size() >= kMaxWaiting) m_waiting.erase(m_waiting.begin());
    if (m_waiting.empty()) wake = m_notify != nullptr;
    m_waiting.push_back(Alert{it->second, *pEvent});
  }
  // One wake-up for the alerts that come before the UI thread takes them: the library's
  // message-data notice, which it queues under its own lock for its UI-thread drain.
  if (wake) HalpAddMsgDataNotify(kAlertsNotice, 0);
}

bool VURPaneWnd::AlertFeed::HasWaiting() {
  std::lock_guard<std::mutex> lock(m_mu);
  return !m_waiting.empty();
}

// The queue is exchanged for an empty one, which keeps the lock short; the caller then works
// through the alerts without holding up the library's thread.
std::vector<VURPaneWnd::AlertFeed::Alert> VURPaneWnd::AlertFeed::Take() {
  std::lock_guard<std::mutex> lock(m_mu);
  std::vector<Alert> out;
  out.swap(m_waiting);
  return out;
}

// Gives up any earlier subscription first, so it can be called whenever list or content may have
// changed. The alert grid has feeds of its own and ends up without this one. Symbols that have no
// key in the pool are left out.
void VURPaneWnd::SubscribeAlerts() {
  UnsubscribeAlerts();
  if (IsAlertGrid() || m_symbols.empty()) return;
  std::map<std::string, std::string> bySymbol;
  std::map<int, std::string> markets;
  CStockMgr* mgr = CStockMgr::Get();
  CSymbolTableMgr* table = mgr ? mgr->GetSymbolTableMgr() : nullptr;
  std::string csv;
  for (const std::string& s : m_symbols) {
    CStockKey* key = m_pool.GetPoolStockKey(s.c_str());
    if (key == nullptr) continue;
    std::string upper = s;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Keyed by capitals, because that is how the feed looks an alert up, with the pane's own
    // spelling as the value.
    bySymbol[upper] = s;
    // The markets are looked up here, on the UI thread: the alerts come on the library's.
    const int exch = key->GetExchID();
    if (markets.count(exch) == 0) {
      const CString m = table ? table->FindExchID(exch) : CString();
      // Where the symbol table has no name for the exchange, the part after the symbol's last dot
      // serves: "ABC.TW" gives "TW".
      markets[exch] = m.IsEmpty() ? s.substr(s.rfind('.') + 1) : std::string(m.GetString());
    }
    csv += (csv.empty() ? "" : ",") + s;
  }
  if (csv.empty()) return;
  // The feed gets its symbols before it joins the hub, and it joins before the library is asked
  // for alerts, so the first alert already finds everything in place.
  m_feed.SetSymbols(std::move(bySymbol), std::move(markets), m_hWnd);
  CTimeSalesAlertHub::Instance().AddListener(&m_feed);
  HalpAddAlertTS(csv.c_str());
  // Keeps exactly what was asked for. UnsubscribeAlerts hands the same text back, even if
  // m_symbols has changed since, and takes an empty one as "not subscribed".
  m_alertCsv = csv;
}

// Undoes SubscribeAlerts from the outside in: the library's alerts, then the hub, then the feed's
// symbols with whatever still waits. Calling it again does nothing.
void VURPaneWnd::UnsubscribeAlerts() {
  if (m_alertCsv.empty()) return;
  HalpRemoveAlertTS(m_alertCsv.c_str());
  CTimeSalesAlertHub::Instance().RemoveListener(&m_feed);
  m_feed.SetSymbols({}, {}, nullptr);
  m_alertCsv.clear();
}

// The feed is emptied before the content is looked at, so alerts do not pile up for a content that
// shows no deals. They come oldest first and each goes to the front, so the newest ends on top;
// what exceeds kMaxDeals falls off the old end. Returns the number of rows made.
int VURPaneWnd::TakeAlerts() {
  const std::vector<AlertFeed::Alert> alerts = m_feed.Take();
  if (!IsDealList()) return 0;
  int taken = 0;
  for (const AlertFeed::Alert& a : alerts) {
    CStockKey* key = m_pool.GetPoolStockKey(a.symbol.c_str());
    if (key == nullptr) continue;
    QueueAlertDeal(key, a.symbol, a.event);
    ++taken;
    // A reader scrolled away keeps the rows it looks at.
    if (m_top > 0) ++m_top;
  }
  while (m_deals.size() > kMaxDeals) m_deals.pop_back();
  return taken;
}

void VURPaneWnd::QueueAlertDeal(CStockKey* key, const std::string& symbol, const CAlertTSEvent& ev) {
  // The second price steps in when the alert carries none. It is also the price compared with the
  // ticks below.
  const int price = ev.price != INT_MIN ? ev.price : ev.altPrice;
  // The alert's deal among the symbol's latest ticks gives the row its volume and sides.
  const int n = key->GetTickCurrentIndex(TS_TICK);
  // Goes back from the newest tick over at most 64 of them: with 200 ticks, from 199 down to 136.
  // Time and price must both match, and the newest match is taken. The row then keeps the tick's
  // index, from which CellText reads the deal.
  for (int i = n - 1; i >= 0 && i >= n - 64; --i) {
    if (key->GetTickField(TS_TICK, i, SF_TIME) == ev.time && key->GetTickField(TS_TICK, i, SF_PRICE) == price) {
      m_deals.push_front(Deal{symbol, i, ev.time, price});
      QueueDeal(key, symbol, i);
      return;
    }
  }
  // Not among them (yet): the alert's own time and price.
  m_deals.push_front(Deal{symbol, -1, ev.time, price});
  // Just the figures the alert carries are set, so volume and side keep the record's defaults.
  // INT_MIN is turned into the record's own mark for a missing value, as in QueueDeal.
  TradeAlertRecord rec;
  rec.reference = ev.reference == INT_MIN ? kTradeAlertNone : ev.reference;
  rec.price = price == INT_MIN ? kTradeAlertNone : price;
  rec.bandA = ev.limitUp == INT_MIN ? kTradeAlertNone : ev.limitUp;
  rec.bandB = ev.limitDown == INT_MIN ? kTradeAlertNone : ev.limitDown;
  rec.time = std::max(ev.time, 0);
  TradeAlertSymbol sym;
  FillAlertSymbol(key, symbol, &sym);
  const auto it = std::find(m_symbols.begin(), m_symbols.end(), symbol);
  const int rowId = static_cast<int>(it - m_symbols.begin());
  m_dealView.Queue(rowId, rec, 1, sym);
}

void VURPaneWnd::FlushDeals() { m_dealView.OnDataReady(); }

// The deal list wants one grid for each column of the setting, from 1 to 5; other contents want
// none. An equal count keeps the grids and their deals and renews only the fonts. Any other count
// takes all of them down first and then makes the new set.
void VURPaneWnd::RebuildDealGrids() {
  VURModeData* md = GetVURSettings();
  const int want = md != nullptr && IsDealList() ? std::clamp(md->GetColumn(), 1, 5) : 0;
  if (want > 0 && want == DealGridCount()) {
    // The same grids: fonts of new settings.
    for (int i = 0; i < want; ++i) GetDealGrid(i)->ApplyFonts();
    return;
  }
  m_dealView.Detach();
  if (want == 0 || !m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  const CRect band(client.left, client.top, client.right, client.top + TitleHeight());
  if (m_dealView.Attach(this, client, band, want)) m_dealView.Init();
  m_dealColumns = Columns();
}

// Titles and kinds are taken from the same list in the same order, so that a grid's column number
// leads to the right kind in m_dealColumns. Also runs for new alerts, whose texts may need wider
// columns, and ends by bringing in the queued deals.
void VURPaneWnd::LayoutDealGrids() {
  VURModeData* md = GetVURSettings();
  if (DealGridCount() == 0 || md == nullptr) return;
  m_dealColumns = Columns();
  CRect client;
  GetClientRect(&client);
  std::vector<CString> titles;
  for (int kind : m_dealColumns) {
    CString title;
    title.LoadString(vurcolumns::TitleIdOf(kind));
    titles.push_back(title);
  }
  m_dealView.SetColumns(titles, md->GetShowHeader());
  m_dealView.Resize(client, CRect(client.left, client.top, client.right, client.top + TitleHeight()));
  FlushDeals();
}

// Reads the kinds noted at the last layout, not the present settings, so that cells go with the
// titles the grids show until the next layout. A number out of range gives INT_MIN.
int VURPaneWnd::AlertColumnKind(int col) {
  return col >= 0 && col < static_cast<int>(m_dealColumns.size()) ? m_dealColumns[static_cast<size_t>(col)] : INT_MIN;
}

int VURPaneWnd::AlertColumnField(int col) {
  VURModeData* md = GetVURSettings();
  const int kind = AlertColumnKind(col);
  return md != nullptr && kind != INT_MIN ? vurcolumns::FieldOf(kind, md->GetNameField()) : INT_MIN;
}

// The marquee passes 0 for a single click and 1 for a double one. A single click first links an
// empty symbol to the page; both then pass the clicked symbol on.
void VURPaneWnd::OnAlertLink(const CString& symbol, int mode) {
  if (mode == 0) LinkSymbolToPage(CString());
  SyncSymbolToPage(&symbol, FALSE, TRUE, CString(), -1);
}

// The row id is the place in m_symbols that was queued with the deal. FALSE, for an id out of
// range or a menu that cannot be made, leaves m_selectedSymbol as it was.
BOOL VURPaneWnd::BuildRowSymbolMenu(int rowId, CMenu& menu) {
  IQuoteSymbolMenuSource* source = GetQuoteSymbolMenuSource();
  if (source == nullptr || rowId < 0 || rowId >= static_cast<int>(m_symbols.size())) return FALSE;
  const CString symbol(m_symbols[static_cast<size_t>(rowId)].c_str());
  HMENU handle = source->CreateSymbolMenu(m_pool.GetPoolStockKey(symbol), symbol);
  if (handle == nullptr || !menu.Attach(handle)) return FALSE;
  m_selectedSymbol = symbol;
  CString add;
  if (add.LoadString(40031) && !add.IsEmpty()) {
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, kCmdAddToList, add);
  }
  AppendSymbolPriceMenuItem(&menu);
  return TRUE;
}

// A row without a symbol menu gets the pane's own menu at the same place. Otherwise the page hears
// of the symbol before the menu opens, and the chosen command runs after the menu is destroyed.
void VURPaneWnd::ShowAlertSymbolMenu(CPoint screen, int rowId) {
  CMenu menu;
  if (!BuildRowSymbolMenu(rowId, menu)) {
    OnContextMenu(this, screen);
    return;
  }
  NotifySelectedSymbol(m_selectedSymbol, CString(), CString());
  UINT id = 0;
  {
    CActivePaneScope scope(this);
    id = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, this));
  }
  menu.DestroyMenu();
  RunSymbolMenuCommand(id, m_selectedSymbol);
}

// Works on the symbol of the last symbol menu, which must have been opened before. The dialog is
// also given the id of the list the pane shows.
void VURPaneWnd::OnAddToList() {
  CStockMgr* mgr = CStockMgr::Get();
  if (GetVURSettings() == nullptr || mgr == nullptr || m_selectedSymbol.IsEmpty()) return;
  CModalDialogGuard guard;
  if (!guard.CanShowDialog(this)) return;
  CString list;
  GetListIDString(&list);
  CGoxSymbolListMgr::DoSymbolAddUI(mgr->GetSymbolListMgr(), mgr->GetSymbolTableMgr(), m_hWnd, m_selectedSymbol, list);
}
