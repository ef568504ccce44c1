// The tick pane's symbol-group band: a line under the title with the first item of each of the
// symbol's first three groups, a click opening the group's page, and a button whose menu lists
// every item of every group.
#include <algorithm>

#include "clientlibs/HalpProxy/HalpFixPage.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxSymbol/CSymbolTableMgr.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/system/CommonHost.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/tick/CTickPaneWnd.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/win32/codepage.h"

namespace {
constexpr int kColBandBack = 20;
constexpr int kColBandText = 21;
constexpr int kColBandFrame = 130;
constexpr UINT kStrNoGroupItem = 39138;
constexpr int kButtonSize = 13;

// The right and bottom edges are exclusive, so neighbouring rectangles never both claim a point
// and an all-zero rectangle contains none.
bool Contains(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
}  // namespace

// Rebuilds m_groups from the stock key. If the mode data is missing or the band is switched off,
// it returns before Clear, so the earlier entries stay in place; IsGroupBandShown tests the
// setting itself and hides them.
void CTickPaneWnd::BuildGroupInfo() {
  CTickModeData* md = GetTickModeData();
  if (!md) return;
  CString symbol;
  md->GetSymbolID(&symbol);
  if (!md->GetShowGroupInfo()) return;
  m_groups.Clear();
  if (!symbol.IsEmpty() && m_pStockKey) {
    CString id, a, b;
    m_pStockKey->GetID(id);
    if (!id.IsEmpty()) {
      // The symbol's exchange row of information table 22 names the area and branch the look-up
      // narrows to.
      CString exchange;
      // The two narrowing values are optional: if the exchange or its row is not found, a and b
      // stay empty and the search still runs with the ID alone.
      if (CStockMgr* mgr = CStockMgr::Get(); mgr && mgr->LookUpSymbolGetString(STF_EXCHANGE, id, CString(), exchange))
        if (const CStringArray* row = CStockKey::GetInfoStringArray(22, exchange, nullptr, nullptr, 0)) {
          // Each column is checked separately, because a short row may hold the first value
          // without the second.
          if (row->GetSize() > 2) a = row->GetAt(2);
          if (row->GetSize() > 3) b = row->GetAt(3);
        }
      HalpGroupInfo* records = nullptr;
      int count = 0;
      if (HalpFindSymbolGroup(id, a, b, &records, &count) && records) m_groups.AddRecords(records, count);
      // This stands outside the condition so that an array handed back by an unsuccessful search
      // is freed too; deleting null does nothing.
      delete[] records;
    }
  }
  // Finish runs even when no key or no records were found, with exchange 0 standing in for a
  // missing key.
  m_groups.Finish(m_pStockKey ? m_pStockKey->GetExchID() : 0);
}

BOOL CTickPaneWnd::IsGroupBandShown() {
  CTickModeData* md = GetTickModeData();
  return md && md->GetShowGroupInfo() && m_pStockKey && !m_groups.Entries().empty();
}

// Takes the taller of the two small fonts, measured on a full-width character and a digit, then
// adds 8 percent and 2 pixels. A text height of 12 gives 12 * 108 / 100 = 12 in integer
// arithmetic, so 14.
int CTickPaneWnd::GetBandLineHeight(CDC* dc) {
  CTickModeData* md = GetTickModeData();
  if (!md || !dc) return 5;
  int h = 0;
  if (CFontRef* text = md->GetSmallerFont(0)) {
    CFontSelector fs(dc, text->GetFont());
    h = std::max(h, static_cast<int>(text->CalcTextSizeCached(dc, CString(ACP("國"))).cy));
  }
  if (CFontRef* digit = md->GetSmallerFont(1)) {
    CFontSelector fs(dc, digit->GetFont());
    h = std::max(h, static_cast<int>(digit->CalcTextSizeCached(dc, CString("0")).cy));
  }
  return h * 108 / 100 + 2;
}

// With a line height of 14 this reserves 24 pixels, whereas LayoutGroupBand moves the top down by
// only 20; change the two together.
int CTickPaneWnd::GetGroupBandRoom(CDC* dc) { return IsGroupBandShown() ? 4 + GetBandLineHeight(dc) + 4 + 2 : 0; }

// Places the band at the top of rc and then lowers rc.top past it, so the caller lays out the rest
// in what remains. An early return leaves both rc and the previous rectangles as they were.
void CTickPaneWnd::LayoutGroupBand(CDC* dc, RECT& rc) {
  if (!dc || IsEmptyRect(rc)) return;
  const int h = GetBandLineHeight(dc);
  m_rcBand = RECT{rc.left + 2, rc.top, rc.right - 2, rc.top + h + 4};
  const RECT inner = {m_rcBand.left + 4, m_rcBand.top + 2, m_rcBand.right - 4, m_rcBand.bottom - 2};
  // The button stands at the inner rectangle's left, 4 pixels below its top.
  const int by = inner.top + 4;
  m_rcGroupButton = IsEmptyRect(inner) ? RECT{0, 0, 0, 0} : RECT{inner.left, by, inner.left + kButtonSize, by + kButtonSize};
  // The items start 15 pixels in, which clears the 13-pixel button and a gap of 2. The extra pixel
  // at the bottom is the row where DrawGroupItems puts the hover underline.
  const RECT items = {inner.left + 15, inner.top, inner.right, inner.bottom + 1};
  LayoutGroupItems(dc, items);
  rc.top = m_rcBand.bottom + 2;
}

void CTickPaneWnd::LayoutGroupItems(CDC* dc, const RECT& area) {
  CTickModeData* md = GetTickModeData();
  auto& entries = m_groups.Entries();
  if (!dc || IsEmptyRect(area) || !m_pStockKey || !md || !md->GetShowGroupInfo() || entries.empty()) return;
  CFontRef* text = md->GetSmallerFont(0);
  if (!text) return;
  CFontSelector fs(dc, text->GetFont());
  const int spacing = static_cast<int>(text->CalcTextSizeCached(dc, CString(ACP("國"))).cx);
  // The lone placeholder entry gets the whole width, since it has no item text to measure.
  if (m_groups.IsSingleEmpty()) {
    entries[0].rcItem = area;
    return;
  }
  int x = area.left + 2;
  for (size_t i = 0; i < entries.size() && i < 3; ++i) {
    TickGroupEntry& e = entries[i];
    if (e.items.empty()) continue;
    const int w = static_cast<int>(text->CalcTextSizeCached(dc, e.items[0].second).cx);
    // With area.left 100, a text width of 40 and a spacing of 12, the first item spans 102 to 142
    // and the next starts at 154. An item that would start beyond the right edge gets an empty
    // rectangle, so it is neither drawn nor hit; one that only overruns is cut there and drawn
    // with an ellipsis.
    e.rcItem = x >= area.right ? RECT{0, 0, 0, 0} : RECT{x, area.top, std::min(x + w, static_cast<int>(area.right)), area.bottom};
    x += w + spacing;
  }
}

void CTickPaneWnd::ClearGroupBand() {
  m_rcGroupButton = RECT{0, 0, 0, 0};
  m_rcBand = RECT{0, 0, 0, 0};
  for (TickGroupEntry& e : m_groups.Entries()) e.rcItem = RECT{0, 0, 0, 0};
}

void CTickPaneWnd::DrawGroupItems(CDC* dc) {
  CTickModeData* md = GetTickModeData();
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !md || !scheme) return;
  CFontRef* text = md->GetSmallerFont(0);
  CFontSelector fs(dc, text ? text->GetFont() : nullptr);
  auto& entries = m_groups.Entries();
  for (size_t i = 0; i < entries.size() && i < 3; ++i) {
    const TickGroupEntry& e = entries[i];
    CString s;
    // An entry without a code or without items shows the resource text instead.
    if (!e.strCode.IsEmpty() && !e.items.empty()) s = e.items[0].second;
    else s.LoadString(kStrNoGroupItem);
    if (IsEmptyRect(e.rcItem)) continue;
    RECT r = e.rcItem;
    // Keeps the text off the last pixel row, which belongs to the underline.
    r.bottom -= 1;
    dc->SetBkColor(scheme->GetColor(kColBandBack));
    dc->SetBkMode(OPAQUE);
    dc->SetTextColor(scheme->GetColor(kColBandText));
    dc->DrawText(s, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (e.bHover) {
      CPen pen(PS_SOLID, 1, scheme->GetColor(kColBandText));
      CPenSelector ps(dc, &pen);
      dc->MoveTo(e.rcItem.left, e.rcItem.bottom - 1);
      dc->LineTo(e.rcItem.right, e.rcItem.bottom - 1);
    }
  }
  dc->SetBkMode(TRANSPARENT);
}

void CTickPaneWnd::DrawBandFrame(CDC* dc) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !scheme || IsEmptyRect(m_rcBand)) return;
  CPen pen(PS_SOLID, 1, scheme->GetColor(kColBandFrame));
  CPenSelector ps(dc, &pen);
  const RECT& r = m_rcBand;
  dc->MoveTo(r.left, r.top);
  // GDI rectangles exclude their right and bottom edges, so the lines run one pixel inside them.
  dc->LineTo(r.right - 1, r.top);
  dc->LineTo(r.right - 1, r.bottom - 1);
  dc->LineTo(r.left, r.bottom - 1);
  dc->LineTo(r.left, r.top);
}

void CTickPaneWnd::DrawGroupButton(CDC* dc) {
  CColorScheme* scheme = GetPaintHost() ? GetPaintHost()->GetColorScheme(this) : nullptr;
  if (!dc || !scheme || IsEmptyRect(m_rcGroupButton)) return;
  // A small box with a down-pointing triangle: the menu of every group's items.
  const RECT& b = m_rcGroupButton;
  CPen pen(PS_SOLID, 1, scheme->GetColor(kColBandFrame));
  CPenSelector ps(dc, &pen);
  dc->MoveTo(b.left, b.top);
  dc->LineTo(b.right - 1, b.top);
  dc->LineTo(b.right - 1, b.bottom - 1);
  dc->LineTo(b.left, b.bottom - 1);
  dc->LineTo(b.left, b.top);
  const int cx = (b.left + b.right) / 2, top = b.top + 5;
  // The rows are 7, 5 and 3 pixels wide, each starting one pixel further right. For a button from
  // 10 to 23, cx is 16 and the rows cover 13 to 19, 14 to 18 and 15 to 17.
  for (int i = 0; i < 3; ++i) dc->FillSolidRect(cx - 3 + i, top + i, 7 - 2 * i, 1, scheme->GetColor(kColBandText));
}

// Besides finding the entry under the point, this updates every coded entry's hover flag. The loop
// therefore goes on after a hit, to clear the entry the mouse has left. Without a hit, code and
// itemCode are not touched.
BOOL CTickPaneWnd::HitTestGroupItem(int x, int y, CString& code, CString& itemCode) {
  BOOL hit = FALSE;
  for (TickGroupEntry& e : m_groups.Entries()) {
    if (e.strCode.IsEmpty()) continue;
    const bool in = !hit && Contains(e.rcItem, x, y);
    if (in) {
      hit = TRUE;
      code = e.strCode;
      if (!e.items.empty()) itemCode = e.items[0].first;
    }
    const BYTE want = in ? 1 : 0;
    // Repaints only entries whose state changed, so moving the mouse within one item causes no
    // redraw.
    if (e.bHover != want) {
      e.bHover = want;
      if (m_hWnd) InvalidateRect(&e.rcItem, FALSE);
    }
  }
  return hit;
}

void CTickPaneWnd::UpdateGroupHover(int x, int y) {
  // The codes are discarded; only the hover update inside the hit test matters here.
  CString code, item;
  HitTestGroupItem(x, y, code, item);
}

// Does nothing unless both codes, the host and a non-empty URL of type 9 are there.
void CTickPaneWnd::OpenGroupUrl(const CString& code, const CString& itemCode) {
  ICommonHost* host = GetCommonHost();
  CString format;
  if (code.IsEmpty() || itemCode.IsEmpty() || !host || !host->GetUrlByType(9, format) || format.IsEmpty()) return;
  // The configuration's text is filled literally, never used as a format.
  const CString url = FillUrlPlaceholders(format, {code, itemCode});
  if (!url.IsEmpty()) OpenUrlInFrame(url);
}

// Numbers the items from 1 straight through all groups: two items in the first group and one in
// the second give 1, 2 and 3. OnGroupItemCmd hands these numbers to m_groups.FindCommand, so both
// must count in the same order.
std::vector<std::pair<UINT, CString>> CTickPaneWnd::GetGroupMenuItems() const {
  std::vector<std::pair<UINT, CString>> out;
  UINT id = 1;
  for (const TickGroupEntry& e : m_groups.Entries())
    for (const auto& item : e.items) {
      CString text = item.second;
      // A single ampersand in a menu text would mark the next letter as a shortcut and vanish from
      // view.
      text.Replace("&", "&&");
      out.emplace_back(id++, text);
    }
  return out;
}

void CTickPaneWnd::OnGroupButton() {
  if (m_groups.Entries().empty() || m_groups.IsSingleEmpty() || IsEmptyRect(m_rcGroupButton)) return;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  for (const auto& [id, text] : GetGroupMenuItems()) {
    // IDs ascend, so the first one past the limit ends the list; OnGroupItemCmd refuses the same
    // range.
    if (id > kCmdGroupItemLast) break;
    menu.AppendMenu(MF_STRING, id, text);
  }
  POINT pt = {m_rcGroupButton.right, m_rcGroupButton.bottom};
  ClientToScreen(&pt);
  // TrackPopupMenu returns only once the menu is closed, and messages keep arriving meanwhile; the
  // flag marks that period.
  m_bMenuOpen = TRUE;
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, pt.x, pt.y, this);
  m_bMenuOpen = FALSE;
  menu.DestroyMenu();
}

// FALSE means the ID is not one of the group items. TRUE means it was recognised, even if
// OpenGroupUrl found no URL to open.
BOOL CTickPaneWnd::OnGroupItemCmd(UINT id) {
  CString code, item;
  if (id < 1 || id > kCmdGroupItemLast || !m_groups.FindCommand(static_cast<int>(id), &code, &item)) return FALSE;
  OpenGroupUrl(code, item);
  return TRUE;
}
