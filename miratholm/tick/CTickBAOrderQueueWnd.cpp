/*
 * Draws a symbol's bid and ask order queues as rows of volume cells, side by side or stacked, with
 * an optional table of price levels 2 to 10 below each. LoadSide reads a tick series into a
 * snapshot, Build turns it into cells, and a timer later ages their marks. Layout must come before
 * UpdateScrollBars and that before the repaint, because painting reads the side rectangles and the
 * bars' positions. Stacked sides scroll on their own bars; side by side they share the ask side's
 * container.
 */
#include "miratholm/tick/CTickBAOrderQueueWnd.h"

#include <algorithm>

#include "clientlibs/GoxLog/GoxLog.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/tick/TickListRules.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

// ---- CVSContainer -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CVSContainer, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

int CVSContainer::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The bar starts with an empty rectangle and gets its size in OnSize. Its id and style are used
  // here, so the owner must set both before it creates the container.
  return m_bar.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, m_barId, nullptr,
                      m_style)
             ? 0
             : -1;
}

void CVSContainer::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (!m_bar.m_hWnd) return;
  // PlaceBar hides a container by giving it an empty size; that size arrives here and hides the
  // bar inside it.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) {
    SetBarScrollInfo(SCROLLINFO{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0});
    m_bar.ShowWindow(SW_HIDE);
    return;
  }
  m_bar.MoveWindow(0, 0, cx, cy);
  m_bar.ShowWindow(SW_SHOW);
}

void CVSContainer::Print(CDC* dc, int) {
  if (m_bar.m_hWnd) m_bar.Printing(dc);
}

void CVSContainer::OnColorSchemeChanged() {
  if (m_bar.m_hWnd) m_bar.ColorSetChange(m_style);
}

// Fills in the size and the mask itself, so callers may pass an uninitialised structure.
BOOL CVSContainer::GetBarScrollInfo(SCROLLINFO* si) {
  si->cbSize = sizeof *si;
  si->fMask = SIF_ALL;
  return m_bar.GetScrollInfo(si);
}

// Only the size is set here. The mask comes from the caller and decides which of the values take
// effect.
void CVSContainer::SetBarScrollInfo(SCROLLINFO si, BOOL redraw) {
  si.cbSize = sizeof si;
  m_bar.SetScrollInfo(&si, redraw);
}

void CVSContainer::OnVScroll(UINT code, UINT, CScrollBar*) {
  SCROLLINFO si;
  GetBarScrollInfo(&si);
  // A cleared bar has neither range nor page, so there is nothing to scroll.
  if (si.nMax == 0 && si.nPage == 0) return;
  const int pos = TickListScrollTarget(si, code);
  if (pos == si.nPos) return;
  // The position is stored before the parent repaints, because the parent's painting reads it back
  // to find its first row. UpdateWindow then paints at once instead of waiting for the queue to
  // empty.
  m_bar.SetScrollPos(pos, TRUE);
  if (CWnd* parent = GetParent()) {
    parent->Invalidate();
    parent->UpdateWindow();
  }
}

// ---- CTickBAOrderQueueWnd ---------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CTickBAOrderQueueWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickBAOrderQueueWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_TIMER()
  ON_COMMAND(CTickBAOrderQueueWnd::kArrangeId, OnArrange)
  ON_COMMAND(CTickBAOrderQueueWnd::kDepthId, OnDepth)
END_MESSAGE_MAP()

namespace {

// Colours of the scheme.
enum : int {
  kBack = 20, kText = 92, kTitleBack = 399, kFlat = 21, kUp = 28, kDown = 29,
  kBidCell = 400, kAskCell = 401, kHeadCell = 402, kAddedText = 403, kStrike = 383,
  kCalloutFill = 404, kCalloutEdge = 408, kCalloutText = 409, kDepthVolume = 408, kFrame = 405, kRowLine = 407,
};

// The strings of a side: 0 the title, 1 the information row's label; 2 the order count's unit,
// 3 the average's, 4 the reduction's label, 5 a cell too narrow for its text.
constexpr UINT kStrTitle[2] = {62621, 62620};
constexpr UINT kStrInfo[2] = {62623, 62622};

CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

// The levels lie in two separate blocks: bid levels 1-5 are fields 17-21 and 6-10 are 231-235; ask
// levels are 27-31 and 241-245. Bid level 7 gives 231 + 7 - 6 = 232.
int PriceField(int side, int level) {  // level 1-10
  const int first = side == CTickBAOrderQueueWnd::kBid ? 17 : 27;
  return level <= 5 ? first + level - 1 : (side == CTickBAOrderQueueWnd::kBid ? 231 : 241) + level - 6;
}

RECT Rect(int l, int t, int r, int b) { return RECT{l, t, r, b}; }
// Reversed rectangles count as empty too, not only those of zero size.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

CString CTickBAOrderQueueWnd::SideString(int side, int what) {
  switch (what) {
    case 0: return Load(kStrTitle[side]);
    case 1: return Load(kStrInfo[side]);
    case 2: return Load(62624);
    case 3: return Load(62625);
    case 4: return Load(62626);
    default: return CString();
  }
}

// Shortens a text from its end with "..." until it fits the width; a cell narrower than both a
// glyph with "..." and the whole text shows the short mark instead.
CString CTickBAOrderQueueWnd::FitText(CDC* dc, const CString& text, int width) {
  if (dc->GetTextExtent(text).cx <= width) return text;
  std::string s(text.GetString());
  // The result when no shortened text fits the width; the check at the end may still replace it
  // with the short mark.
  CString out("...");
  while (!s.empty()) {
    size_t cut = 1;
    if (s.size() >= 2 && static_cast<unsigned char>(s[s.size() - 2]) >= 0x80) cut = 2;
    s.erase(s.size() - std::min(cut, s.size()));
    const CString t = CString(s.c_str()) + "...";
    if (dc->GetTextExtent(t).cx <= width) {
      out = t;
      break;
    }
  }
  const int least = std::min(static_cast<int>(dc->GetTextExtent(CString(ACP("國..."))).cx),
                             static_cast<int>(dc->GetTextExtent(text).cx));
  return width < least ? Load(39113) : out;
}

int CTickBAOrderQueueWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  const DWORD btn = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_CENTER;
  if (!m_arrange.Create("", btn, CRect(0, 0, 0, 0), this, kArrangeId)) return -1;
  if (!m_depthBtn.Create("", btn, CRect(0, 0, 0, 0), this, kDepthId)) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  // Ids and styles go in before Create, since the containers build their bars with them while
  // Create is still running.
  m_askBox.SetBarId(kAskBarId);
  m_bidBox.SetBarId(kBidBarId);
  m_askBox.SetColorStyle(style);
  m_bidBox.SetColorStyle(style);
  if (!m_askBox.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1000)) return -1;
  if (!m_bidBox.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 1001)) return -1;
  m_arrange.SetBitmap(57, 16, 16, 11, RGB(192, 192, 192));
  m_depthBtn.SetBitmap(57, 16, 16, 12, RGB(192, 192, 192));
  // The window works without tips: a failed creation is not an error, and later uses test the
  // tip's handle first.
  if (m_tip.Create(this)) {
    m_tip.AddWindowTool(&m_arrange, "");
    m_tip.AddWindowTool(&m_depthBtn, "");
  }
  // Both buttons stay hidden until OnSize has given them a place.
  m_arrange.ShowWindow(SW_HIDE);
  m_depthBtn.ShowWindow(SW_HIDE);
  // Sets the checks and the tip texts, so it has to follow the creation of the buttons and the
  // tip.
  ReadSettings();
  // The marks of an update age after a second; the timer looks ten times a second.
  SetTimer(kAgeTimer, 100, nullptr);
  return 0;
}

void CTickBAOrderQueueWnd::OnDestroy() {
  KillTimer(kAgeTimer);
  CTickChildWnd::OnDestroy();
}

void CTickBAOrderQueueWnd::ReadSettings() {
  CTickModeData* md = GetTickModeData();
  m_vertical = md ? md->GetBAVertical() : 0;
  m_showDepth = md ? md->GetBAShow() : 0;
  m_arrange.SetCheck(m_vertical);
  // This button works the other way round: it is checked while the depth table is hidden.
  m_depthBtn.SetCheck(m_showDepth ? 0 : 1);
  if (m_tip.m_hWnd) {
    m_tip.UpdateTipText(Load(m_vertical == 1 ? 62631 : 62632), this, reinterpret_cast<UINT_PTR>(m_arrange.m_hWnd));
    m_tip.UpdateTipText(Load(m_showDepth == 1 ? 62633 : 62634), this, reinterpret_cast<UINT_PTR>(m_depthBtn.m_hWnd));
  }
}

CString CTickBAOrderQueueWnd::GetTipText(UINT id) {
  CString s;
  CWnd* b = id == kArrangeId ? static_cast<CWnd*>(&m_arrange) : &m_depthBtn;
  if (m_tip.m_hWnd) m_tip.GetText(s, this, reinterpret_cast<UINT_PTR>(b->m_hWnd));
  return s;
}

// ---- Data -------------------------------------------------------------------------------------

void CTickBAOrderQueueWnd::Build(int side) {
  Side& s = m_side[side];
  // Counts the data entries of all type 3 commands in the snapshot. More than one in a single
  // snapshot puts a dump of it in the log.
  int updates = 0;
  for (int c = 0; c < s.snap.GetCommandCount(); ++c)
    if (s.snap.GetCommandType(c) == 3) updates += s.snap.GetCommandDataCount(c);
  if (updates > 1) GoxMainLog()(64).Text(s.snap.Dump().GetString());
  BuildOrderQueueCells(s.snap, &s.cells, &s.total);
  // Starts the one-second clock that AgingDue checks. An empty queue has no marks, so it is never
  // due.
  s.built = GetTickCount();
  s.aging = !s.cells.empty();
}

// Loads into a fresh snapshot, so the kept one is still there to compare with. With onlyChanged
// and an equal queue, the cells and their age stay as they are. `changed` is only ever set to
// true, so calls for both sides can share one flag.
void CTickBAOrderQueueWnd::LoadSide(int side, bool onlyChanged, bool* changed) {
  COrderQueueSnapshot snap;
  snap.Load(GetStockKey(), side == kBid ? 30 : 31);
  Side& s = m_side[side];
  if (onlyChanged && !snap.IsDifferent(&s.snap)) return;
  s.snap.CopyFrom(&snap);
  Build(side);
  if (changed) *changed = true;
}

void CTickBAOrderQueueWnd::OnSymbolChanged() {
  // Both sides are emptied first, so that nothing of the former symbol remains when there is no
  // key.
  for (Side& s : m_side) {
    s.snap = COrderQueueSnapshot();
    s.cells.clear();
    s.total = 0;
  }
  if (GetStockKey()) {
    LoadSide(kAsk, false, nullptr);
    LoadSide(kBid, false, nullptr);
  }
  UpdateScrollBars(1);
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}

void CTickBAOrderQueueWnd::RedrawNow() {
  // While this is set, OnHalpDataNotify repaints for kinds 4 to 6 even when no queue changed,
  // until QuoteArrived finds the prices and volumes.
  m_waitQuote = true;
  if (CStockKey* key = GetStockKey()) {
    key->UpdateTick(30, 0, 0);
    key->UpdateTick(31, 0, 0);
    LoadSide(kAsk, false, nullptr);
    LoadSide(kBid, false, nullptr);
  }
  // Reason 5 is not among those that keep the position, so both queues start again at their first
  // row.
  UpdateScrollBars(5);
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}

bool CTickBAOrderQueueWnd::QuoteArrived() {
  CStockKey* key = GetStockKey();
  if (!key) return false;
  // The first-level price and volume of the bid (17, 22) and the ask (27, 32). One that is
  // missing, zero or negative means the quote is not complete yet.
  for (int f : {17, 22, 27, 32}) {
    const long v = key->GetField(f);
    if (v <= 0 || static_cast<int>(v) == static_cast<int>(0x80000000u)) return false;
  }
  return true;
}

void CTickBAOrderQueueWnd::OnHalpDataNotify(WPARAM kind, LPARAM, BOOL mine) {
  if (!mine) return;
  CStockKey* key = GetStockKey();
  if (!key) {
    // While a splitter is being dragged, the refresh is left for later instead of repainting now.
    if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
    else if (m_hWnd) Invalidate();
    return;
  }
  // Kinds 1 to 3 build both sides again without comparing; 4 to 6 go through the comparison below,
  // and other kinds are ignored.
  if (kind >= 1 && kind <= 3) {
    LoadSide(kAsk, false, nullptr);
    LoadSide(kBid, false, nullptr);
    UpdateScrollBars(3);
    if (m_hWnd) Invalidate(), UpdateWindow();
    return;
  }
  if (kind < 4 || kind > 6) return;
  // The snapshot is loaded and compared: a side is built again only when its queue changed.
  bool changed = false;
  LoadSide(kBid, true, &changed);
  LoadSide(kAsk, true, &changed);
  if (key->IsQuoteUpdated()) changed = true;
  if (!changed && !m_waitQuote) return;
  // Cleared only after the test above, so the update that completes the quote is itself still
  // painted.
  if (QuoteArrived()) m_waitQuote = false;
  UpdateScrollBars(3);
  if (m_hWnd) Invalidate(), UpdateWindow();
}

bool CTickBAOrderQueueWnd::AgingDue(int side, DWORD now) const {
  // The unsigned difference stays right when the tick counter wraps: built at 0xFFFFFF00 and
  // looked at when it is 0x2E8, the age is 0x3E8 = 1000 and the side is due.
  return m_side[side].aging && now - m_side[side].built >= 1000;
}

void CTickBAOrderQueueWnd::AgeSide(int side) {
  Side& s = m_side[side];
  AgeOrderQueueCells(&s.cells);
  // The marks age once for each Build; the next Build sets the flag again.
  s.aging = false;
  // Row count and cell width are worked out from the cells, so the bars are brought up to date
  // after ageing. The repaint then covers this side alone.
  UpdateScrollBars(3);
  if (m_hWnd) InvalidateRect(&s.rc, TRUE);
}

void CTickBAOrderQueueWnd::OnTimer(UINT_PTR id) {
  if (id != kAgeTimer) return;
  const DWORD now = GetTickCount();
  for (int side : {kAsk, kBid})
    if (AgingDue(side, now)) AgeSide(side);
}

void CTickBAOrderQueueWnd::OnShowChanged(BOOL show) {
  if (show) OnSymbolChanged();
  ReadSettings();
}

void CTickBAOrderQueueWnd::OnSettingsChanged() {
  ReadSettings();
  RECT client;
  // The bars are measured from the side rectangles, so the layout has to be renewed before them.
  if (m_hWnd) GetClientRect(&client), CalcLayout(client);
  UpdateScrollBars(2);
  if (m_hWnd) Invalidate();
}

void CTickBAOrderQueueWnd::OnColorSchemeChanged() {
  if (m_pScheme) {
    // The style is stored first, because the containers pass the stored one on to their bars in
    // OnColorSchemeChanged.
    m_askBox.SetColorStyle(m_pScheme->GetStyle());
    m_bidBox.SetColorStyle(m_pScheme->GetStyle());
    m_askBox.OnColorSchemeChanged();
    m_bidBox.OnColorSchemeChanged();
  }
  if (m_hWnd) Invalidate();
}

// ---- Commands ---------------------------------------------------------------------------------

void CTickBAOrderQueueWnd::OnArrange() {
  m_vertical = m_vertical ? 0 : 1;
  // Saved before ReadSettings, which reads the value back from the mode data; in the other order
  // the old arrangement would return. Without mode data ReadSettings puts it back to 0.
  if (CTickModeData* md = GetTickModeData()) md->SetBAVertical(m_vertical);
  ReadSettings();
  RECT client;
  GetClientRect(&client);
  CalcLayout(client);
  // Turning the arrangement changes how many cells fit in a row, so an old position would point at
  // other orders. Reason 5 starts at the top.
  UpdateScrollBars(5);
  Invalidate();
}

void CTickBAOrderQueueWnd::OnDepth() {
  m_showDepth = m_showDepth ? 0 : 1;
  if (CTickModeData* md = GetTickModeData()) md->SetBAShow(m_showDepth);
  ReadSettings();
  UpdateScrollBars(4);
  Invalidate();
}

// ---- Layout -----------------------------------------------------------------------------------

void CTickBAOrderQueueWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) {
    m_askBox.MoveWindow(0, 0, 0, 0);
    m_bidBox.MoveWindow(0, 0, 0, 0);
    return;
  }
  // The two buttons take the top right corner, the second ending at y = 34. PlaceBar starts the
  // bars below them.
  m_arrange.MoveWindow(cx - 16, 0, 16, 16);
  m_depthBtn.MoveWindow(cx - 16, 18, 16, 16);
  m_arrange.ShowWindow(SW_SHOW);
  m_depthBtn.ShowWindow(SW_SHOW);
  CalcLayout(Rect(0, 0, cx, cy));
  UpdateScrollBars(4);
  Invalidate();
}

void CTickBAOrderQueueWnd::CalcLayout(const RECT& c) {
  RECT& bid = m_side[kBid].rc;
  RECT& ask = m_side[kAsk].rc;
  bid = ask = c;
  // Halves are rounded down and measured from both ends, so an odd size leaves one pixel between
  // the sides: a width of 301 gives the bid 0-150 and the ask 151-301.
  const int w = c.right - c.left, h = c.bottom - c.top;
  if (m_vertical) {
    bid.bottom = c.top + h / 2;
    ask.top = c.bottom - h / 2;
  } else {
    bid.right = c.left + w / 2;
    ask.left = c.right - w / 2;
  }
  CTickModeData* md = GetTickModeData();
  if (Empty(c) || !md) return;
  const int layout = md->GetEffectiveLayout();
  if (layout != 3 && layout != 4) return;
  // Layouts 3 and 4 keep a strip at the bottom free for the pane's clock band.
  int sh = 0;
  if (CFontRef* small = md->GetSmallerFont(1)) {
    CClientDC dc(this);
    CFontSelector fs(&dc, small->GetFont());
    sh = static_cast<int>(small->CalcTextSizeCached(&dc, CString("00:00")).cy);
  }
  // With a bottom of 300 and text 12 high, 300 - 18 - 3 = 279 remains; a tab strip of alignment 2
  // takes 20 more and leaves 259.
  int usable = c.bottom - (3 * sh) / 2 - 3;
  if (md->GetShowTab() && md->GetTabAlignType() == 2) usable -= 20;
  // In a very low window the strip would reach above the top; the sides then become empty rather
  // than reversed.
  usable = std::max(usable, static_cast<int>(c.top));
  if (m_vertical) {
    ask.bottom = usable;
    // The stacked halves are cut again from the shorter height: from 0 to 279, the bid ends and
    // the ask begins at 139.
    bid.bottom = ask.top = c.top + (usable - c.top) / 2;
  } else {
    bid.bottom = ask.bottom = usable;
  }
}

// Heights follow the pane's font but keep a minimum. Text 20 high gives 26, so the title and cell
// rows are 26 and the information row stays 27. The fields set here are used by the row counts,
// PlaceBar and all painting, so this must run before them.
void CTickBAOrderQueueWnd::Metrics(CDC* dc) {
  int h = 0;
  if (CFontRef* f = GetPaneFont(0, FALSE)) {
    CFontSelector fs(dc, f->GetFont());
    h = static_cast<int>(f->DoCalcTextSize(dc, CString(ACP("國"))).cy) + 6;
  }
  m_titleH = std::max(21, h);
  m_infoH = std::max(27, h);
  m_cellH = std::max(22, h);
}

int CTickBAOrderQueueWnd::CellWidth(int side) {
  if (!m_hWnd) return 10;
  CClientDC dc(this);
  int w = 0;
  for (const OrderQueueCell& c : m_side[side].cells) {
    CString t;
    t.Format("%ld", static_cast<long>(c.volume));
    w = std::max(w, static_cast<int>(dc.GetTextExtent(t).cx));
  }
  // The widest volume plus 10 is the width of every cell on the side: a widest text of 24 gives
  // 34. GetRowCount and DrawCells both take it from here, so a change affects scrolling and
  // painting alike.
  return w + 10;
}

int CTickBAOrderQueueWnd::GetRowCount(int side) {
  const RECT& r = m_side[side].rc;
  // The 16 taken off is the width of the scroll bar at the side's right edge.
  return QueueRowCount(static_cast<int>(m_side[side].cells.size()), r.right - r.left - 16, CellWidth(side), m_showDepth == 1);
}

int CTickBAOrderQueueWnd::GetVisibleRows(int side) {
  if (!m_hWnd) return 0;
  CClientDC dc(this);
  // The heights are refreshed here, so UpdateScrollBars has current ones by the time it calls
  // PlaceBar.
  Metrics(&dc);
  const RECT& r = m_side[side].rc;
  return QueueVisibleRows(r.bottom - r.top, m_titleH, m_infoH, m_cellH);
}

void CTickBAOrderQueueWnd::PlaceBar(CVSContainer& box, const RECT& side, bool show) {
  if (!box.m_hWnd) return;
  if (!show) {
    box.MoveWindow(0, 0, 0, 0);
    return;
  }
  int top = side.top + m_titleH;
  if (m_depthBtn.m_hWnd) {
    RECT b;
    m_depthBtn.GetWindowRect(&b);
    ScreenToClient(&b);
    // Keeps the bar clear of the buttons. For a side starting at 0 with a title of 21, a button
    // ending at 34 moves the bar's top to 36; a stacked lower side starts further down and keeps
    // its own title's edge.
    top = std::max(top, static_cast<int>(b.bottom) + 2);
  }
  box.MoveWindow(side.right - 16, top, 16, std::max(0, static_cast<int>(side.bottom) - top));
}

void CTickBAOrderQueueWnd::SetPosition(CVSContainer& box, int reason, int rows, int visible) {
  SCROLLINFO si;
  box.GetBarScrollInfo(&si);
  int pos = 0;
  // Reasons 2 to 4 keep the position; the others go to the top. A bar that is all zero was cleared
  // and has no position worth keeping.
  if (reason >= 2 && reason <= 4 && !(si.nMax == 0 && si.nPage == 0 && si.nPos == 0)) {
    pos = si.nPos;
    // A bar at its end stays at its end when the row count changes. With 6 visible rows, 20 rows
    // end at 20 - 6 + 1 = 15; when they grow to 25 the position moves on to 20. A position past a
    // shrunken end is pulled back the same way.
    const bool atEnd = si.nPos + static_cast<int>(si.nPage) == si.nMax + 1;
    if (atEnd || pos >= rows - visible + 1) pos = rows - visible + 1;
  }
  SCROLLINFO set = {};
  set.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  set.nMin = 0;
  set.nMax = std::max(0, rows);
  set.nPage = static_cast<UINT>(std::max(0, visible));
  set.nPos = std::max(0, pos);
  box.SetBarScrollInfo(set);
}

// The ask side sets its bar first, and the bid side then works on top of that, because side by
// side both use the same bar. `reason` goes on to SetPosition, where it decides between keeping
// the position and returning to the top.
void CTickBAOrderQueueWnd::UpdateScrollBars(int reason) {
  if (!m_hWnd || !m_askBox.m_hWnd) return;
  const bool key = GetStockKey() != nullptr;
  // A cleared bar holds nothing: range, page and position all 0 (a mask of 0 would change nothing).
  const SCROLLINFO none = {sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  // The ask side first.
  const int askRows = GetRowCount(kAsk), askVisible = GetVisibleRows(kAsk);
  const bool askNeeds = key && askRows > askVisible;
  if (!askNeeds) {
    // Side by side the bar is not cleared yet, as the bid side may still need it; that is settled
    // at the end.
    if (m_vertical) m_askBox.SetBarScrollInfo(none), PlaceBar(m_askBox, m_side[kAsk].rc, false);
  } else {
    if (askVisible > 0) SetPosition(m_askBox, reason, askRows, askVisible);
    else m_askBox.SetBarScrollInfo(none);
    PlaceBar(m_askBox, m_side[kAsk].rc, true);
  }
  // Then the bid side: its own bar stacked, side by side the shared one over the longer side.
  const int bidRows = GetRowCount(kBid), bidVisible = GetVisibleRows(kBid);
  const bool bidNeeds = key && bidRows > bidVisible;
  // Side by side the bid's own container is never shown.
  if (!m_vertical) m_bidBox.SetBarScrollInfo(none), PlaceBar(m_bidBox, m_side[kBid].rc, false);
  CVSContainer& bar = BarOf(kBid);
  const RECT& barSide = m_vertical ? m_side[kBid].rc : m_side[kAsk].rc;
  if (bidNeeds && bidVisible > 0) {
    if (m_vertical) {
      SetPosition(bar, reason, bidRows, bidVisible);
      PlaceBar(bar, barSide, true);
    } else {
      SCROLLINFO si;
      bar.GetBarScrollInfo(&si);
      // The bid side takes over the shared bar only when it has more rows than the bar's range: an
      // ask range of 8 gives way to 12 bid rows.
      if (si.nMax < bidRows) {
        SetPosition(bar, reason, bidRows, bidVisible);
        PlaceBar(bar, barSide, true);
      } else if (reason == 4) {
        PlaceBar(bar, barSide, true);
      }
    }
  } else if (bidNeeds) {
    // There are rows but no height to show even one, so the bar is shown without a range.
    bar.SetBarScrollInfo(none);
    PlaceBar(bar, barSide, true);
  } else if (m_vertical) {
    bar.SetBarScrollInfo(none);
    PlaceBar(bar, barSide, false);
  } else if (!askNeeds) {
    // Neither side needs the shared bar, so it can be cleared now.
    bar.SetBarScrollInfo(none);
    PlaceBar(bar, barSide, false);
  }
}

CVSContainer* CTickBAOrderQueueWnd::BarUnderCursor() {
  CPoint pt;
  GetCursorPos(&pt);
  ScreenToClient(&pt);
  auto in = [&](const RECT& r) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; };
  // PlaceBar hides a bar by shrinking it to nothing, so an empty rectangle means the side does not
  // scroll.
  auto shown = [](CVSContainer& b) {
    if (!b.m_hWnd) return false;
    RECT r;
    b.GetWindowRect(&r);
    return !Empty(r);
  };
  // Side by side the shared bar answers wherever the cursor is. Stacked, the side under the cursor
  // must have a visible bar, otherwise there is no target and the callers do nothing.
  if (!m_vertical || (shown(m_askBox) && in(m_side[kAsk].rc))) return &m_askBox;
  if (shown(m_bidBox) && in(m_side[kBid].rc)) return &m_bidBox;
  return nullptr;
}

void CTickBAOrderQueueWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
  CVSContainer* box = BarUnderCursor();
  if (!box) return;
  SCROLLINFO si;
  box->GetBarScrollInfo(&si);
  if (si.nMax == 0 && si.nPage == 0) return;
  const int pos = TickListScrollTarget(si, code);
  if (pos == si.nPos) return;
  // The position is stored before the repaint, which finds its first row from it.
  box->Bar().SetScrollPos(pos, TRUE);
  Invalidate();
}

void CTickBAOrderQueueWnd::OnKeyDown(UINT key, UINT, UINT) {
  UINT code;
  switch (key) {
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    default: return;
  }
  // Keys take the same path as the bar: Page Down becomes SB_PAGEDOWN sent to the container, whose
  // handler moves the position and repaints this window.
  if (CVSContainer* box = BarUnderCursor()) box->SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0);
}

// ---- Painting ---------------------------------------------------------------------------------

void CTickBAOrderQueueWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(kBack));
    PaintQueues(target);
  });
}

void CTickBAOrderQueueWnd::DrawBackground(CDC* dc, int scale) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, m_pScheme->GetColor(kBack));
  if (!IsPaneReady()) return;
  PaintQueues(dc);
  auto printAt = [&](CWnd& w, auto&& print) {
    if (!w.m_hWnd) return;
    RECT wr;
    w.GetWindowRect(&wr);
    if (Empty(wr)) return;
    ScreenToClient(&wr);
    // Each child prints from its own origin, so the viewport is moved to its place and put back
    // afterwards. The offset is in device units and needs the scale: a left edge of 184 at scale 2
    // becomes 368.
    const CPoint old = dc->OffsetViewportOrg(scale * wr.left, scale * wr.top);
    print();
    dc->SetViewportOrg(old);
  };
  printAt(m_askBox, [&] { m_askBox.Print(dc, scale); });
  printAt(m_bidBox, [&] { m_bidBox.Print(dc, scale); });
  printAt(m_arrange, [&] { m_arrange.Printing(dc); });
  printAt(m_depthBtn, [&] { m_depthBtn.Printing(dc); });
}

void CTickBAOrderQueueWnd::PaintQueues(CDC* dc) {
  CFontRef* font = GetPaneFont(0, FALSE);
  if (!GetTickModeData() || !font || !m_pScheme) return;
  Metrics(dc);
  // The counters tell what the latest paint drew, so they start from zero each time.
  for (Side& s : m_side) s.painted = Painted{};
  CFontSelector fs(dc, font->GetFont());
  const COLORREF oldBack = dc->SetBkColor(m_pScheme->GetColor(kBack));
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(kText));
  // Row lines across each side.
  for (int side : {kAsk, kBid}) {
    const RECT& r = m_side[side].rc;
    CPen pen(PS_SOLID, 1, m_pScheme->GetColor(kRowLine));
    CPen* old = dc->SelectObject(&pen);
    // The first step is the information row's height, later ones a cell's: heights of 21, 27 and
    // 22 put the lines at 21, 48, 70 and 92 below the side's top.
    for (int y = r.top + m_titleH, k = 0; y < r.bottom; y += k == 0 ? m_infoH : m_cellH, ++k) {
      dc->MoveTo(r.left, y);
      dc->LineTo(r.right, y);
    }
    dc->SelectObject(old);
  }
  DrawTitle(dc, kBid);
  DrawTitle(dc, kAsk);
  DrawCells(dc, kAsk);
  DrawCells(dc, kBid);
  // DrawCells has just left each depth area below its last row of cells. Side by side both tables
  // begin at the lower of the two: ask 92 and bid 136 give 136 for both, so equal levels stay on
  // one line.
  if (!m_vertical) m_side[kAsk].depth.top = m_side[kBid].depth.top = std::max(m_side[kAsk].depth.top, m_side[kBid].depth.top);
  if (m_showDepth == 1) {
    DrawDepth(dc, kAsk);
    DrawDepth(dc, kBid);
  }
  // Frames: the bid side's ends where the ask side begins.
  CPen frame(PS_SOLID, 1, m_pScheme->GetColor(kFrame));
  CPen* oldPen = dc->SelectObject(&frame);
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  RECT bid = m_side[kBid].rc;
  if (m_vertical) bid.bottom = m_side[kAsk].rc.top;
  else bid.right = m_side[kAsk].rc.left;
  dc->Rectangle(&bid);
  dc->Rectangle(&m_side[kAsk].rc);
  if (oldBrush) dc->SelectObject(oldBrush);
  // The pen must be out of the device context before it is destroyed at the end of the function.
  dc->SelectObject(oldPen);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

void CTickBAOrderQueueWnd::DrawTitle(CDC* dc, int side) {
  const RECT& r = m_side[side].rc;
  if (r.bottom - r.top < m_titleH) return;
  RECT title = Rect(r.left, r.top, r.right, r.top + m_titleH);
  dc->FillSolidRect(&title, m_pScheme->GetColor(kTitleBack));
  const int mode = dc->SetBkMode(TRANSPARENT);
  CString text = SideString(side, 0);
  if (side == kAsk) text = FitText(dc, text, title.right - title.left);
  dc->DrawText(text, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // Space for the bar is left on the ask side and, when stacked, on the bid side too; side by side
  // no bar lies over the bid.
  RECT info = Rect(r.left, title.bottom, r.right - (side == kAsk || m_vertical ? 16 : 0), title.bottom + m_infoH);
  if (info.bottom <= r.bottom) {
    CStockKey* key = GetStockKey();
    const int priceField = side == kBid ? 17 : 27, volumeField = side == kBid ? 22 : 32;
    CString price, volume;
    long p = key ? key->GetFieldString(priceField, price) : 0x80000000L;
    // A bid without a price text shows the ask's first price, and `p` is replaced with it so that
    // the colour matches the text.
    if (key && side == kBid && price.IsEmpty()) p = key->GetFieldString(27, price);
    const long v = key ? key->GetFieldString(volumeField, volume) : 0;
    const long ref = key ? key->GetField(6) : 0;
    const int count = static_cast<int>(m_side[side].cells.size());
    // The snapshot's total comes first and the number of cells is used when it is 0. A volume of
    // 1200 over 16 orders averages 75.00; with no orders the average is 0.00 and nothing is
    // divided.
    const int n = m_side[side].total != 0 ? m_side[side].total : count;
    CString orders, average;
    orders.Format("%d", n);
    orders += SideString(side, 2);
    average.Format("%.2f", n != 0 && key ? static_cast<double>(v) / n : 0.0);
    average += SideString(side, 3);
    const CString items[5] = {SideString(side, 1), price, volume, orders, average};
    int x = info.left + 2;
    // Items run from left to right, each as wide as its text plus 10. The one that meets the right
    // edge is shortened by FitText and those after it are dropped.
    for (int i = 0; i < 5 && x < info.right; ++i) {
      const int w = static_cast<int>(dc->GetTextExtent(items[i]).cx) + 10;
      RECT cell = Rect(x, info.top, std::min(static_cast<int>(info.right), x + w), info.bottom);
      COLORREF old = dc->GetTextColor();
      if (i == 1) dc->SetTextColor(m_pScheme->GetColor(p > ref ? kUp : p < ref ? kDown : kFlat));
      dc->DrawText(FitText(dc, items[i], cell.right - cell.left), &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      dc->SetTextColor(old);
      x += w;
    }
  }
  dc->SetBkMode(mode);
}

void CTickBAOrderQueueWnd::DrawCells(CDC* dc, int side) {
  Side& s = m_side[side];
  const RECT& r = s.rc;
  const int indent = static_cast<int>(dc->GetTextExtent(CString(ACP("國"))).cx);
  RECT area = Rect(r.left + indent, r.top + m_titleH + m_infoH, r.right - 16, r.bottom);
  const int cw = CellWidth(side);
  const int perRow = cw > 0 ? (area.right - area.left) / cw : 0;
  const int count = static_cast<int>(s.cells.size());
  const int shown = ShownQueueCells(count);
  const bool more = QueueHasMore(count, s.total);
  SCROLLINFO si;
  BarOf(side).GetBarScrollInfo(&si);
  // The bar counts rows, so position 3 with 8 cells a row starts at cell 24. When not even one
  // cell fits in a row, the loop below does not run.
  int index = perRow > 0 ? std::max(0, si.nPos) * perRow : shown;
  int y = area.top;
  const COLORREF cellBack = m_pScheme->GetColor(side == kBid ? kBidCell : kAskCell);
  // Only whole rows are drawn. Reaching `shown` allows one more slot, and only when there are
  // further orders to hint at with the dots.
  while (perRow > 0 && y + m_cellH <= r.bottom && index <= shown && !(index == shown && !more)) {
    for (int x = area.left; x + cw <= area.right && index <= shown; x += cw, ++index) {
      RECT cell = Rect(x, y, x + cw, y + m_cellH);
      if (index == shown) {
        if (!more) break;
        RECT dots = Rect(cell.left, cell.top + 1, cell.right, cell.bottom - 1);
        const COLORREF old = dc->SetTextColor(cellBack);
        const int mode = dc->SetBkMode(TRANSPARENT);
        dc->DrawText("...", &dots, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        dc->SetBkMode(mode);
        dc->SetTextColor(old);
        s.painted.more = true;
        // Moves past `shown`, which ends the outer loop as well.
        ++index;
        break;
      }
      const OrderQueueCell& c = s.cells[static_cast<size_t>(index)];
      const CString text = FormatQueueVolume(c.volume);
      // The cell's box: as wide as its text, at the cell's right edge.
      CFontRef* base = GetPaneFont(0, FALSE);
      // Declared before the selector, so that it is destroyed after the selector has put the
      // former font back.
      CFont bold;
      LOGFONT lf = {};
      CFont* use = base ? base->GetFont() : nullptr;
      if (use && c.volume >= 500 && use->GetLogFont(&lf)) {
        lf.lfWeight = 700;
        if (bold.CreateFontIndirect(&lf)) use = &bold;
      }
      CFontSelector fs(dc, use);
      // Measured after the font is selected, because the bold text of volumes from 500 up is
      // wider.
      const int tw = static_cast<int>(dc->GetTextExtent(text).cx) + 2;
      RECT boxRc = Rect(std::max(static_cast<int>(cell.left), static_cast<int>(cell.right) - tw), cell.top + 1, cell.right, cell.bottom);
      dc->FillSolidRect(&boxRc, c.state == kQueueCellLeftHead ? m_pScheme->GetColor(kHeadCell) : cellBack);
      const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(c.state == kQueueCellAdded ? kAddedText : kBack));
      const int mode = dc->SetBkMode(TRANSPARENT);
      dc->DrawText(text, &boxRc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
      dc->SetBkMode(mode);
      dc->SetTextColor(old);
      if (c.state == kQueueCellLeftInside) {
        CPen pen(PS_SOLID, 2, m_pScheme->GetColor(kStrike));
        CPen* op = dc->SelectObject(&pen);
        const int ym = (boxRc.top + boxRc.bottom) / 2;
        dc->MoveTo(boxRc.left, ym);
        dc->LineTo(boxRc.right, ym);
        dc->SelectObject(op);
      }
      if (c.state == kQueueCellReduced) {
        // The bubble points at the middle of the volume and stands above its row. Rows are painted
        // downwards, so it covers cells already drawn and is not painted over by its own row.
        DrawCallout(dc, cell.right - tw / 2, cell.top, r.left, r.right, SideString(side, 4), FormatQueueVolume(c.reduction));
        ++s.painted.callouts;
      }
      ++s.painted.cells;
    }
    y += m_cellH;
  }
  // Starts right after the last row drawn, or directly below the information row when there was
  // none.
  s.depth = Rect(r.left, y, r.right - 16, r.bottom);
}

void CTickBAOrderQueueWnd::DrawCallout(CDC* dc, int x, int y, int left, int, const CString& label, const CString& number) {
  const CString text = label + number;
  const SIZE sz = dc->GetTextExtent(text);
  // The margins match the text rectangle below: 5 + 4 across and 4 + 3 down. Text of 40 by 14
  // gives a bubble of 49 by 21.
  const int w = sz.cx + 9, h = sz.cy + 7;
  const int bottom = y - 4, top = bottom - h;
  const bool right = x - sz.cx + 1 < left;  // no room on the left: the bubble goes right
  // With that width and x = 200 the bubble covers 155 to 204. At x = 30 with the side starting at
  // 0 it would stick out on the left, so it turns and covers 26 to 75.
  const int l = right ? x - 4 : x + 4 - w, rr = l + w;
  POINT pts[6];
  if (right) {
    // The outline starts at the tip. Its two neighbours, at x - 4 and x + 4 on the bubble's lower
    // edge, form the pointer.
    pts[0] = {x, y};
    pts[1] = {l, bottom};
    pts[2] = {l, top};
    pts[3] = {rr, top};
    pts[4] = {rr, bottom};
    pts[5] = {x + 4, bottom};
  } else {
    pts[0] = {x, y};
    pts[1] = {x - 4, bottom};
    pts[2] = {l, bottom};
    pts[3] = {l, top};
    pts[4] = {rr, top};
    pts[5] = {rr, bottom};
  }
  CBrush brush(m_pScheme->GetColor(kCalloutFill));
  CPen pen(PS_SOLID, 1, m_pScheme->GetColor(kCalloutEdge));
  CBrush* ob = dc->SelectObject(&brush);
  CPen* op = dc->SelectObject(&pen);
  dc->Polygon(pts, 6);
  dc->SelectObject(op);
  dc->SelectObject(ob);
  RECT in = Rect(l + 5, top + 4, rr - 4, bottom - 3);
  const COLORREF old = dc->SetTextColor(m_pScheme->GetColor(kCalloutText));
  const int mode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(text, &in, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc->SetBkMode(mode);
  dc->SetTextColor(old);
}

void CTickBAOrderQueueWnd::DrawDepth(CDC* dc, int side) {
  CStockKey* key = GetStockKey();
  Side& s = m_side[side];
  if (!key || Empty(s.depth)) return;
  CString labels[9], prices[9], volumes[9];
  long raw[9];
  int widest = 0;
  for (int k = 0; k < 9; ++k) {
    // The table starts at level 2, as the information row already shows level 1.
    const int pf = PriceField(side, k + 2);
    labels[k] = Load(side == kBid ? 62513 + k : 62524 + k);
    raw[k] = key->GetFieldString(pf, prices[k]);
    // In both blocks of fields the volume lies 5 after the price: 18 and 23, 231 and 236.
    key->GetFieldString(pf + 5, volumes[k]);
    for (const CString* t : {&labels[k], &prices[k], &volumes[k]}) widest = std::max(widest, static_cast<int>(dc->GetTextExtent(*t).cx));
  }
  // Three equal columns, each at most a third of the area: a widest text of 50 asks for 80, but an
  // area 200 wide allows 66.
  const int cw = std::min(widest + 30, static_cast<int>(s.depth.right - s.depth.left) / 3);
  SCROLLINFO si;
  BarOf(side).GetBarScrollInfo(&si);
  // The table takes the last nine rows of the scroll range. With a maximum of 20 it stays whole up
  // to position 11; at 13 the first 13 - 20 + 9 = 2 levels have scrolled away.
  const int first = si.nMax >= 9 ? std::max(0, si.nPos - si.nMax + 9) : 0;
  const long ref = key->GetField(6);
  const int mode = dc->SetBkMode(TRANSPARENT);
  int y = s.depth.top;
  for (int k = first; k < 9 && y + m_cellH <= s.depth.bottom; ++k, y += m_cellH) {
    RECT c0 = Rect(s.depth.left, y, s.depth.left + cw, y + m_cellH);
    RECT c1 = Rect(c0.right, y, c0.right + cw, c0.bottom);
    RECT c2 = Rect(c1.right, y, c1.right + cw, c0.bottom);
    dc->DrawText(FitText(dc, labels[k], cw), &c0, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // A price of 0 is drawn in the level colour, so an empty level does not look like a fall.
    COLORREF old = dc->SetTextColor(m_pScheme->GetColor(raw[k] == 0 || raw[k] == ref ? kFlat : raw[k] > ref ? kUp : kDown));
    dc->DrawText(FitText(dc, prices[k], cw), &c1, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(m_pScheme->GetColor(kDepthVolume));
    dc->DrawText(FitText(dc, volumes[k], cw), &c2, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(old);
    ++s.painted.depthRows;
  }
  dc->SetBkMode(mode);
}
