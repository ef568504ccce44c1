/*
 * Shows a symbol's price levels as a list sorted from the highest price down, with the current
 * price merged in as a row of its own. Levels are requested by RefreshLevels, turned into m_items
 * by LoadItems, and read from there by scrolling, measuring and drawing. Notifications either
 * replace the price of the current row or rebuild the whole list, then adjust the scroll bar and
 * repaint. While m_bTrack is set, UpdateScroll keeps the current price near the middle; scrolling
 * by hand clears the flag and the locate button sets it again.
 */
#include "miratholm/tick/child/CTickRSInfoWnd.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/HalpProxy/HalpDBItem.h"
#include "clientlibs/HalpProxy/HalpRecords.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickRSInfoWnd, CTickChildWnd)

BEGIN_MESSAGE_MAP(CTickRSInfoWnd, CTickChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_BN_CLICKED(CTickRSInfoWnd::kLocateId, OnLocate)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipNeedText)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipNeedText)
END_MESSAGE_MAP()

namespace {
constexpr UINT kScrollId = 7607;
constexpr UINT kStrTrade = 39280, kStrReference = 40008, kStrPriceHeader = 39002, kStrNameHeader = 39056,
               kStrLocateTip = 43670;
// Stands for a missing price. It is the lowest 32-bit int, so it also fails the "greater than
// zero" tests on prices.
constexpr int kNoFigure = static_cast<int>(0x80000000u);
constexpr UINT kFlags = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
CString Load(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}
// Right and bottom edges are exclusive: a rectangle ending at x = 10 does not meet one starting at
// x = 10.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
}  // namespace

// A tip request of any tool of this window ends here: the locate button's tip keeps its own
// text, and no request goes on to the pane's badge tip.
BOOL CTickRSInfoWnd::OnToolTipNeedText(UINT, NMHDR*, LRESULT*) { return TRUE; }

// Highest price first, so row 0 is the top of the list. Equal prices are ordered by their key
// text, descending, which keeps their order the same from one sort to the next.
void CTickRSInfoWnd::SortItems(std::vector<CPriceLevelItem>& items) {
  std::stable_sort(items.begin(), items.end(), [](const CPriceLevelItem& a, const CPriceLevelItem& b) {
    if (a.price != b.price) return a.price > b.price;
    return std::strcmp(a.text.GetString(), b.text.GetString()) > 0;
  });
}

// Takes the last trade (field 48) if it is positive, else the reference price (field 6). The label
// is more than a caption: UpdateCurrentItem and UpdateScroll find the current price's row by it.
// With neither price the label stays empty and kNoFigure is returned.
long CTickRSInfoWnd::GetCurrentPriceItem(CStockKey* key, CString* label) {
  label->Empty();
  if (!key) return kNoFigure;
  const long last = key->GetField(48);
  if (last > 0 && last != kNoFigure) {
    *label = Load(kStrTrade);
    return last;
  }
  const long ref = key->GetField(6);
  if (ref > 0 && ref != kNoFigure) {
    *label = Load(kStrReference);
    return ref;
  }
  return kNoFigure;
}

int CTickRSInfoWnd::FindItemByText(const CString& text) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].text == text) return static_cast<int>(i);
  return -1;
}

// Rebuilds m_items from the levels already read, so RefreshLevels has to run first for new ones.
// Returns the last index, which is -1 both for an empty list and for no key.
int CTickRSInfoWnd::LoadItems() {
  m_items.clear();
  CStockKey* key = GetStockKey();
  if (!key) return -1;
  // Prices are kept as whole numbers scaled by the symbol's decimals: with 2 decimals m is 100 and
  // "101.35" becomes 10135. The 0.5 added below rounds, so a product slightly under 10135 is not
  // cut to 10134.
  double m = 1;
  for (int k = 0; k < static_cast<int>(key->GetDecimalPt()); ++k) m *= 10;
  // The levels the key read last (RefreshLevels): each record its name, then its price.
  const int n = key->GetDBItemCount(HALP_DBITEM_CDP, "");
  // Stops one short of kMaxItems so that the current price still finds a place after the levels.
  for (int i = 0; i < n && static_cast<int>(m_items.size()) < kMaxItems - 1; ++i) {
    const CStringArray* a = key->GetDBItemStringArrayAt(HALP_DBITEM_CDP, i, "");
    // A record without both a name and a price is passed over and takes up no place in the list.
    if (!a || a->GetSize() < 2) continue;
    const long price = static_cast<long>(std::atof(a->GetAt(1).GetString()) * m + 0.5);
    if (price > 0 && price != kNoFigure) m_items.push_back({price, a->GetAt(0)});
  }
  CString label;
  const long cur = GetCurrentPriceItem(key, &label);
  if (cur > 0 && cur != kNoFigure) m_items.push_back({cur, label});
  if (m_items.size() > 1) SortItems(m_items);
  return static_cast<int>(m_items.size()) - 1;
}

void CTickRSInfoWnd::RefreshLevels() {
  if (CStockKey* key = GetStockKey()) key->UpdateDBData(HALP_DBITEM_CDP, "");
  CStockKey::AddInfoData(HALP_DBITEM_CDP);
}

// Moves the current price's row without reading the levels again. FALSE means there is no key or
// no price, and the list is left as it was. The sort is needed because the new price may have
// passed a level, the measuring because its text may be wider.
BOOL CTickRSInfoWnd::UpdateCurrentItem() {
  CStockKey* key = GetStockKey();
  CString label;
  const long cur = GetCurrentPriceItem(key, &label);
  if (!key || cur == 0 || cur == kNoFigure) return FALSE;
  const int i = FindItemByText(label);
  if (i < 0) {
    if (static_cast<int>(m_items.size()) < kMaxItems) m_items.push_back({cur, label});
  } else {
    m_items[static_cast<size_t>(i)].price = cur;
  }
  if (m_items.size() > 1) SortItems(m_items);
  MeasureColumns();
  return TRUE;
}

// The two current price labels are already display text and are returned as they are; other keys
// are looked up for a name.
CString CTickRSInfoWnd::GetItemName(const CPriceLevelItem& item) {
  if (item.text == Load(kStrTrade) || item.text == Load(kStrReference)) return item.text;
  HalpDBInfo info;
  if (HalpGetDBInfo(HALP_DBITEM_CDP, item.text, &info)) return CString(info.szName);
  return item.text;  // a level the server does not describe keeps its key
}

// Symbols of type 2 are shown in whole units, two digits dropped by rounding: 2000000 gives
// "20000". DrawList compares these texts, so two prices that read the same count as the same
// there.
CString CTickRSInfoWnd::PriceText(long price) {
  CStockKey* key = GetStockKey();
  CString text;
  if (!key || price == 0 || price == kNoFigure) return "--";
  if (key->GetSymbolType() == 2) text.Format("%.f", price * 0.01);
  else key->GetPriceString(static_cast<int>(price), text, 1);
  return text;
}

CString CTickRSInfoWnd::GetCurrentPriceText(CStockKey* key) {
  CString label;
  return PriceText(GetCurrentPriceItem(key, &label));
}

// Leaves a border of 1 pixel and, when there are settings, 20 pixels at the right for the
// controls. In a client area 300 wide the list ends at 279 and GetButtonRect's column runs from
// 281 to 297.
RECT CTickRSInfoWnd::GetListRect(CDC* dc, BOOL withHeader) {
  RECT rc;
  GetClientRect(&rc);
  rc.left += 1, rc.top += 1, rc.right -= 1, rc.bottom -= 1;
  if (GetTickModeData()) rc.right -= 20;
  if (!withHeader) rc.top += std::max(GetFontHeight(dc, 0, FALSE, TRUE), 0);
  return rc;
}

RECT CTickRSInfoWnd::GetButtonRect() {
  RECT rc;
  GetClientRect(&rc);
  return RECT{rc.right - 1 - 18, rc.top + 1, rc.right - 1 - 2, rc.bottom - 1};
}

// The taller of the two fonts decides, since a row holds a price in font 1 and a name in font 0.
// The result can be 0, so callers raise it to 1 before they divide or step by it.
int CTickRSInfoWnd::GetRowHeight(CDC* dc) {
  return std::max({GetFontHeight(dc, 1, FALSE, TRUE), GetFontHeight(dc, 0, FALSE, TRUE), 0});
}

// The position is an index into m_items, that of the first row drawn, not a pixel offset.
int CTickRSInfoWnd::GetScrollPos() const {
  return m_scroll.m_hWnd ? std::max(0, m_scroll.GetScrollPos()) : 0;
}

// A width of 0 means "not measured yet" and makes DrawList call this again. The dot added to each
// price leaves some slack. With a widest price of 60 pixels the names start at 74.
void CTickRSInfoWnd::MeasureColumns() {
  m_priceWidth = m_textOffset = 0;
  CStockKey* key = GetStockKey();
  if (!key || !m_hWnd) return;
  CClientDC dc(this);
  for (const CPriceLevelItem& i : m_items)
    if (i.price > 0) m_priceWidth = std::max(m_priceWidth, GetTextWidth(&dc, 1, PriceText(i.price) + ".", FALSE));
  m_priceWidth = std::max(m_priceWidth, GetTextWidth(&dc, 0, Load(kStrPriceHeader), FALSE));
  m_textOffset = m_priceWidth + 14;
}

// The reason tells who calls: 1 Locate, 2 a new symbol, 3 settings, 4 data, 5 a new size, 6
// RedrawNow. Returns TRUE when the first row has to change, which Locate uses to decide on a
// repaint.
BOOL CTickRSInfoWnd::UpdateScroll(int reason) {
  if (!m_hWnd || !m_scroll.m_hWnd) return FALSE;
  CClientDC dc(this);
  const RECT list = GetListRect(&dc, FALSE);
  const int h = list.bottom - list.top;
  SCROLLINFO zero = {};
  zero.cbSize = sizeof zero;
  zero.fMask = SIF_ALL;
  if (h < 1) {
    m_scroll.SetScrollInfo(&zero, TRUE);
    return FALSE;
  }
  const int rh = std::max(GetRowHeight(&dc), 1);
  const int rows = h / rh;
  const int last = static_cast<int>(m_items.size()) - 1;
  const bool scroll = last > -1 && last + 1 > rows;
  int cur = FindItemByText(Load(kStrTrade));
  if (cur < 0) cur = FindItemByText(Load(kStrReference));
  int pos = GetScrollPos();
  BOOL moved = FALSE;
  if (m_bTrack && cur >= 0) {
    // Centres the current row but never leaves blank rows at the end that the list could fill.
    // With 20 items and 10 rows, item 12 gives top 7; item 18 would give 13 and is held at 10.
    const int top = std::min(std::max(0, cur - rows / 2), std::max(0, last - rows + 1));
    if (top != pos) pos = top, moved = TRUE;
  } else if (reason >= 2 && reason <= 5 && pos + rows - 1 > last) {
    // Without tracking, a list that became shorter or a window that grew pulls the position back
    // to fill the last page: position 14 of 20 items with 10 rows becomes 10.
    pos = std::max(0, last - rows + 1);
    moved = TRUE;
  }
  if (!scroll) {
    m_scroll.SetScrollInfo(&zero, TRUE);
    return moved;
  }
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  // The range ends at the last index and the page is the row count, so the furthest position is
  // last - rows + 1, here too 10 for 20 items and 10 rows.
  si.nMax = std::max(0, last);
  si.nPage = static_cast<UINT>(rows);
  si.nPos = std::clamp(pos, 0, si.nMax);
  m_scroll.SetScrollInfo(&si, TRUE);
  return moved;
}

// Controls that do not fit are hidden. A column 36 pixels high leaves 20 for the scroll bar and
// shows both; at 35 only the button remains, and below 16 neither.
void CTickRSInfoWnd::LayoutControls() {
  const RECT r = GetButtonRect();
  // The locate button takes the column's bottom 16 pixels, the scroll bar the rest.
  const bool button = r.bottom - r.top > 15, bar = button && r.bottom - r.top - 16 > 19;
  if (m_locate.m_hWnd) {
    if (button) m_locate.MoveWindow(r.left, r.bottom - 16, r.right - r.left, 16, TRUE);
    m_locate.ShowWindow(button ? SW_SHOW : SW_HIDE);
  }
  if (m_scroll.m_hWnd) {
    if (bar) m_scroll.MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top - 16, TRUE);
    m_scroll.ShowWindow(bar ? SW_SHOW : SW_HIDE);
  }
}

// The button's pushed look is the sign of tracking. BM_SETSTATE changes the look only and raises
// no click.
void CTickRSInfoWnd::ShowTracking() {
  if (m_locate.m_hWnd) m_locate.SendMessage(BM_SETSTATE, m_bTrack ? 1 : 0, 0);
}

CString CTickRSInfoWnd::GetLocateTip() {
  CString text;
  if (m_tip.m_hWnd && m_locate.m_hWnd) m_tip.GetText(text, this, reinterpret_cast<UINT_PTR>(m_locate.m_hWnd));
  return text;
}

// The flag must be set before UpdateScroll, which centres the current price only while tracking.
// Focus then goes back to the pane.
void CTickRSInfoWnd::Locate() {
  m_bTrack = TRUE;
  if (UpdateScroll(1) && m_hWnd) Invalidate();
  ShowTracking();
  if (CWnd* pane = GetOwnerPane(); pane && pane->m_hWnd) pane->SetFocus();
}

// Used both for the screen and for DrawBackground's picture, so it draws into the given context
// and puts its background mode back at the end.
void CTickRSInfoWnd::DrawList(CDC* dc, const RECT& clip) {
  CStockKey* key = GetStockKey();
  if (!key || !GetTickModeData()) return;
  const RECT area = GetListRect(dc, TRUE);
  if (!Meets(area, clip)) return;
  if (m_priceWidth == 0) MeasureColumns();
  const int hh = std::max(GetFontHeight(dc, 0, FALSE, TRUE), 0);
  CFontRef* text = GetPaneFont(0, FALSE);
  CFontRef* digit = GetPaneFont(1, FALSE);
  const int mode = dc->SetBkMode(TRANSPARENT);
  {
    CFontSelector fs(dc, text ? text->GetFont() : nullptr);
    dc->SetTextColor(m_pScheme->GetColor(115));
    RECT p{area.left, area.top, std::min(area.left + m_priceWidth, static_cast<int>(area.right)), area.top + hh};
    dc->DrawText(Load(kStrPriceHeader), &p, kFlags | DT_RIGHT);
    RECT n{area.left + m_textOffset, area.top, area.right, area.top + hh};
    dc->DrawText(Load(kStrNameHeader), &n, kFlags | DT_LEFT);
  }
  const int rh = std::max(GetRowHeight(dc), 1);
  const long ref = key->GetField(6), up = key->GetField(10), down = key->GetField(11);
  const CString refText = PriceText(ref), cur = GetCurrentPriceText(key);
  CString previous;
  int top = area.top + hh;
  for (size_t i = static_cast<size_t>(GetScrollPos()); i < m_items.size(); ++i, top += rh) {
    // Only whole rows are drawn, in agreement with the row count UpdateScroll works out.
    if (top + rh > area.bottom) break;
    const CPriceLevelItem& item = m_items[i];
    const CString price = PriceText(item.price);
    RECT p{area.left, top, std::min(area.left + m_priceWidth, static_cast<int>(area.right)), top + rh};
    // The first matching case wins: a repeated price, the current price, the prices of fields 10
    // and 11 with a background of their own, then above or below the reference. With a reference
    // of 10000, 10500 takes colour 28 and 9500 colour 29.
    int color = 27, back = 0;
    CString shown = price;
    if (price == previous) shown.Empty();  // a price is not repeated
    else if (price == cur) color = 117;
    else if (item.price == up) color = 347, back = 31;
    else if (item.price == down) color = 348, back = 33;
    else if (price == "--") color = 27;
    else if (ref <= 0 || price == refText) color = 27;
    else color = item.price > ref ? 28 : 29;
    {
      CFontSelector fs(dc, digit ? digit->GetFont() : nullptr);
      if (back && !shown.IsEmpty()) {
        RECT hl = p;
        // The highlight covers just the width of the text, and is held at the column's left edge
        // when the text is wider than the column.
        hl.left = std::max(static_cast<int>(p.left), static_cast<int>(p.right) - GetTextWidth(dc, 1, shown, FALSE));
        dc->FillSolidRect(&hl, m_pScheme->GetColor(back));
      }
      dc->SetTextColor(m_pScheme->GetColor(color));
      dc->DrawText(shown, &p, kFlags | DT_RIGHT);
    }
    CFontSelector fs(dc, text ? text->GetFont() : nullptr);
    dc->SetTextColor(m_pScheme->GetColor(27));
    RECT n{area.left + m_textOffset, top, area.right, top + rh};
    dc->DrawText(GetItemName(item), &n, kFlags | DT_LEFT);
    // Keeps the full text, not the blanked one, so a third row of the same price is left blank
    // too.
    previous = price;
  }
  dc->SetBkMode(mode);
}

void CTickRSInfoWnd::OnDraw(CDC* dc) {
  if (!m_pScheme) return;
  const RECT box = PaintBox(dc);
  PaintThroughMemDC(dc, box, [&](CDC* target) {
    target->FillSolidRect(&box, m_pScheme->GetColor(20));
    if (IsPaneReady()) DrawList(target, box);
  });
}

void CTickRSInfoWnd::DrawBackground(CDC* dc, int) {
  if (!dc || !m_hWnd || !m_pScheme) return;
  RECT rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, m_pScheme->GetColor(20));
  DrawList(dc, rc);
}

// Returning -1 makes the window's creation fail. The controls start with empty rectangles and get
// their places in OnSize; a tip that cannot be created is no failure.
int CTickRSInfoWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickChildWnd::OnCreate(cs) == -1) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                       style))
    return -1;
  if (!m_locate.Create("", WS_CHILD | WS_VISIBLE | BS_CENTER | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, kLocateId))
    return -1;
  m_locate.SetDisplayStyle(2, FALSE);
  m_locate.SetBitmap(57, 16, 16, 8, RGB(192, 192, 192));
  m_locate.SetNoFocus(TRUE);
  if (m_tip.Create(this)) m_tip.AddWindowTool(&m_locate, Load(kStrLocateTip));
  ShowTracking();
  return 0;
}

void CTickRSInfoWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx == 0 || cy == 0) return;
  LayoutControls();
  UpdateScroll(5);
}

// The old position is cleared first so that it does not carry over to the new symbol.
// RefreshLevels comes before LoadItems, which reads what the key holds, and tracking is on before
// UpdateScroll so that the list opens around the current price.
void CTickRSInfoWnd::OnSymbolChanged() {
  if (m_scroll.m_hWnd) {
    SCROLLINFO zero = {};
    zero.cbSize = sizeof zero;
    zero.fMask = SIF_ALL;
    m_scroll.SetScrollInfo(&zero, TRUE);
  }
  ClearItems();
  RefreshLevels();
  m_bTrack = TRUE;
  ShowTracking();
  LoadItems();
  UpdateScroll(2);
  MeasureColumns();
  if (m_pScheme && m_scroll.m_hWnd) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (m_hWnd) Invalidate();
}

void CTickRSInfoWnd::OnShowChanged(BOOL show) {
  if (show) OnSymbolChanged();
}

// Unlike OnSymbolChanged it leaves the tracking flag alone: with tracking off the list goes back
// to its top. UpdateWindow paints before the call returns.
void CTickRSInfoWnd::RedrawNow() {
  if (m_scroll.m_hWnd) {
    SCROLLINFO zero = {};
    zero.cbSize = sizeof zero;
    zero.fMask = SIF_ALL;
    m_scroll.SetScrollInfo(&zero, TRUE);
  }
  ClearItems();
  RefreshLevels();
  LoadItems();
  UpdateScroll(6);
  MeasureColumns();
  if (!m_hWnd) return;
  Invalidate();
  UpdateWindow();
}

void CTickRSInfoWnd::OnSettingsChanged() {
  UpdateScroll(3);
  MeasureColumns();
  if (m_hWnd) Invalidate();
}

void CTickRSInfoWnd::OnColorSchemeChanged() {
  if (m_pScheme && m_scroll.m_hWnd) m_scroll.ColorSetChange(m_pScheme->GetStyle());
  if (m_hWnd) Invalidate();
}

// The payload is read according to the kind, so the kind is checked before the pointer is used. A
// match with either the key's ID or its read ID counts, regardless of case.
BOOL CTickRSInfoWnd::ConcernsSymbol(int kind, const void* payload) {
  CStockKey* key = GetStockKey();
  if (!key || !payload || !(kind == 3 || kind == 4 || kind == 5 || kind == 8)) return FALSE;
  // Kind 3 carries the symbol text alone, the others a record that starts with it.
  const CString sym(kind == HALPS_SUNRISE ? static_cast<const char*>(payload)
                                          : static_cast<const HalpNotifyRecord*>(payload)->Symbol());
  CString id, readId;
  key->GetID(id);
  key->GetReadID(readId);
  return id.CompareNoCase(sym) == 0 || (!readId.IsEmpty() && readId.CompareNoCase(sym) == 0);
}

// While the pane's splitter is being dragged the repaint is put off and the pane only marked for a
// refresh.
void CTickRSInfoWnd::Redraw() {
  if (!m_hWnd) return;
  if (IsPaneSplitterTracking()) SetPaneNeedRefresh(TRUE);
  else Invalidate();
}

void CTickRSInfoWnd::OnHalpDataNotify(WPARAM kind, LPARAM data, BOOL mine) {
  CStockKey* key = GetStockKey();
  if (!mine || !FindOwnerTickPane() || !m_hWnd) return;
  const void* payload = reinterpret_cast<const void*>(data);
  switch (kind) {
    case HALPS_EXCHCHANGE:
    case HALPS_EXCHSYMBOLCHANGE:
      // The next load reads the levels afresh; nothing on screen changes yet.
      if (key) RefreshLevels();
      return;
    case 3:
      if (!ConcernsSymbol(3, payload)) return;
      OnSymbolChanged();
      Redraw();
      return;
    case 4:
    case 5:
      if (!key || !ConcernsSymbol(static_cast<int>(kind), payload) || !UpdateCurrentItem()) return;
      // The levels come once the server has worked them out: asked again while there are none.
      if (m_items.size() <= 1) {
        RefreshLevels();
        LoadItems();
      }
      UpdateScroll(4);
      Redraw();
      return;
    case 8:
      if (!ConcernsSymbol(8, payload)) return;
      RefreshLevels();
      LoadItems();
      MeasureColumns();
      UpdateScroll(4);
      Redraw();
      return;
    case HALPS_INFOCHANGE:
      // A repaint is enough, as GetItemName looks the names up at every drawing.
      Redraw();
      return;
    default: return;
  }
}

// Also serves the keys of OnKeyDown. Tracking ends after any scroll code, even one that leaves the
// position where it was.
void CTickRSInfoWnd::OnVScroll(UINT code, UINT, CScrollBar*) {
  SCROLLINFO si = {};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&si);
  int pos = si.nPos;
  switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    // A page moves one row less than it shows, so one row stays in view as a link: 9 rows for a
    // page of 10.
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage) - 1; break;
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage) - 1; break;
    // The drag position comes from the scroll info, which holds 32 bits; the scroll message itself
    // carries only 16.
    case SB_THUMBPOSITION: case SB_THUMBTRACK: pos = si.nTrackPos; break;
    default: break;
  }
  pos = std::clamp(pos, si.nMin, std::max(si.nMin, si.nMax - static_cast<int>(si.nPage) + 1));
  if (pos != si.nPos) {
    m_scroll.SetScrollPos(pos, TRUE);
    Invalidate();
    UpdateWindow();
  }
  // Scrolling by hand lets the current price go.
  if (m_bTrack) {
    m_bTrack = FALSE;
    ShowTracking();
  }
}

void CTickRSInfoWnd::OnKeyDown(UINT ch, UINT, UINT) {
  switch (ch) {
    case VK_PRIOR: OnVScroll(SB_PAGEUP, 0, nullptr); break;
    case VK_NEXT: OnVScroll(SB_PAGEDOWN, 0, nullptr); break;
    case VK_UP: OnVScroll(SB_LINEUP, 0, nullptr); break;
    case VK_DOWN: OnVScroll(SB_LINEDOWN, 0, nullptr); break;
    default: ForwardKeyToPane(ch); break;
  }
}

