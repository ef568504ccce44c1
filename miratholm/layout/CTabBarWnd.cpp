/*
 * Draws a horizontal or vertical bar of tabs with optional menu, scroll and close buttons, and
 * turns clicks into messages to the owner. Layout measures the texts and decides which tabs are
 * visible and how long each is drawn; BuildGeometry turns that result into rectangles, which both
 * Draw and HitTest use, so a click lands on what was painted. Changes to the items take effect on
 * screen only after the next Layout, which a resize or SelectItem runs. Tooltips go through the
 * same hit test with its actions switched off.
 */
#include "miratholm/layout/CTabBarWnd.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "miratholm/common/style/CColorScheme.h"
#include "platform/controls/commctrl.h"
#include "platform/gdi/gdi.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"
#include "platform/xtp/CXTPCommandBars.h"

namespace {

// Sheets by use: horizontal tabs, vertical tabs, horizontal buttons, vertical buttons; one
// bitmap per colour style, loaded once for the process.
enum Sheet { kTabsH = 0, kTabsV = 1, kButtonsH = 2, kButtonsV = 3 };
// The colour style is added to the first id, so sheet kTabsH with style 2 loads 9316. Each sheet
// takes six consecutive ids.
constexpr UINT kSheetFirstId[4] = {9314, 9320, 9302, 9308};

// The tried flags are kept apart from the handles so that a bitmap that failed to load is not
// looked up again at every paint.
struct Sheets {
  std::array<std::array<HBITMAP, 6>, 4> bitmaps{};
  std::array<std::array<bool, 6>, 4> tried{};
  ~Sheets() {
    for (auto& row : bitmaps)
      for (HBITMAP& b : row)
        if (b) ::DeleteObject(b);
  }
};

Sheets& TheSheets() {
  static Sheets sheets;
  return sheets;
}

// The style must be 0 to 5, the range SetColors reduces it to. The handle returned belongs to the
// cache and must not be deleted by the caller; null means the load failed.
HBITMAP SheetBitmap(int sheet, int style) {
  Sheets& s = TheSheets();
  auto& tried = s.tried[static_cast<size_t>(sheet)][static_cast<size_t>(style)];
  auto& bmp = s.bitmaps[static_cast<size_t>(sheet)][static_cast<size_t>(style)];
  if (!tried) {
    tried = true;
    bmp = ::LoadBitmapA(nullptr, MAKEINTRESOURCEA(kSheetFirstId[sheet] + static_cast<UINT>(style)));
  }
  return bmp;
}

// Sprite positions along the sheet's axis: x for the horizontal sheets, y for the vertical.
struct Sprite {
  int h, hLen, v, vLen;
};
constexpr Sprite kMenuSprite{0, 16, 0, 25};
constexpr Sprite kPrevSprite{16, 16, 25, 25};
constexpr Sprite kNextSprite{32, 16, 50, 25};
constexpr Sprite kCloseSprite{64, 16, 100, 25};
constexpr Sprite kSepFirstActive{331, 10, 9, 16};
constexpr Sprite kSepFirstInactive{9, 10, 107, 16};
constexpr Sprite kSepBeforeActive{141, 10, 239, 16};
constexpr Sprite kSepAfterActive{193, 10, 307, 16};
constexpr Sprite kSepInactive{75, 10, 173, 16};
constexpr Sprite kTrailActive{383, 10, 77, 16};
constexpr Sprite kTrailOther{311, 10, 438, 16};
constexpr Sprite kBodyActive{341, 42, 25, 52};
constexpr Sprite kBodyInactive{19, 56, 123, 50};

double Cross(POINT a, POINT b, POINT p) {
  return static_cast<double>(b.x - a.x) * (p.y - a.y) - static_cast<double>(b.y - a.y) * (p.x - a.x);
}

// The point is inside when the three cross products do not have mixed signs. Zero counts as either
// sign, so points on an edge are inside, and the corners may be given in either turning direction.
bool InTriangle(POINT p, POINT a, POINT b, POINT c) {
  const double d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

POINT Pt(int x, int y) { return POINT{x, y}; }

// The corners of a rectangle, its bottom and right edges inclusive.
POINT TL(const RECT& r) { return Pt(r.left, r.top); }
POINT TR(const RECT& r) { return Pt(r.right - 1, r.top); }
POINT BL(const RECT& r) { return Pt(r.left, r.bottom - 1); }
POINT BR(const RECT& r) { return Pt(r.right - 1, r.bottom - 1); }
POINT Centre(const RECT& r) { return Pt((r.left + r.right - 1) / 2, (r.top + r.bottom - 1) / 2); }

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

BEGIN_MESSAGE_MAP(CTabBarWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CTabBarWnd::CTabBarWnd(BYTE kind)
    : m_kind(kind),
      m_activeText(::GetSysColor(COLOR_WINDOWTEXT)),
      m_activeBack(::GetSysColor(COLOR_WINDOW)),
      m_inactiveText(::GetSysColor(COLOR_WINDOWTEXT)),
      m_inactiveBack(::GetSysColor(COLOR_BTNFACE)) {}

CTabBarWnd::~CTabBarWnd() {
  if (m_hWnd) DestroyWindow();
}

BOOL CTabBarWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, nullptr, style, rect, parent, id);
}

BOOL CTabBarWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPCHILDREN;
  return CWnd::PreCreateWindow(cs);
}

int CTabBarWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // Fills the cache for the current style ahead of the first paint; another style is loaded when
  // it is first drawn.
  for (int sheet = 0; sheet < 4; ++sheet) SheetBitmap(sheet, m_style);
  EnableToolTips(TRUE);
  return 0;
}

// An index outside 0 to the item count, such as -1, appends. The first item added to a bar without
// a selection becomes the current one, without notifying the owner.
BOOL CTabBarWnd::AddItem(int index, const CString& name) {
  Item item;
  item.name = name;
  if (index < 0 || index > GetItemCount())
    m_items.push_back(item);
  else
    m_items.insert(m_items.begin() + index, item);
  if (m_current < 0) m_current = 0;
  return TRUE;
}

BOOL CTabBarWnd::RemoveItem(int index) {
  if (index < 0 || index >= GetItemCount()) return FALSE;
  m_items.erase(m_items.begin() + index);
  return TRUE;
}

void CTabBarWnd::RemoveAllItems() {
  m_items.clear();
  m_current = -1;
  m_first = 0;
  m_visible = 0;
}

void CTabBarWnd::SetItemText(const CString& name, int index) {
  if (index >= 0 && index < GetItemCount()) m_items[static_cast<size_t>(index)].name = name;
}

BOOL CTabBarWnd::GetItemText(int index, CString& name) const {
  if (index < 0 || index >= GetItemCount()) return FALSE;
  name = m_items[static_cast<size_t>(index)].name;
  return TRUE;
}

const CTabBarWnd::Item* CTabBarWnd::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? &m_items[static_cast<size_t>(index)] : nullptr;
}

void CTabBarWnd::SetStripText(const CString& text) {
  m_stripText = text;
  if (m_hWnd) Invalidate(FALSE);
}

void CTabBarWnd::SetCaptionText(const CString& text) {
  if (m_caption == text) return;
  m_caption = text;
  if (m_hWnd) Invalidate(FALSE);
}

// Builds its own font from the description of the given one, so the caller keeps its font and may
// delete it. A null or empty font leaves the present one in place.
void CTabBarWnd::SetFont(CFont* font, BOOL redraw) {
  if (font == nullptr || font->GetSafeHandle() == nullptr) return;
  LOGFONT lf{};
  if (font->GetLogFont(&lf) == 0) return;
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
  if (redraw && m_hWnd) {
    Invalidate();
    UpdateWindow();
  }
}

void CTabBarWnd::SetColors(CColorScheme* scheme) {
  if (scheme == nullptr) return;
  m_fillColor = m_activeBack = m_inactiveBack = scheme->GetColor(20);
  m_activeText = scheme->GetColor(IsHorizontal() ? 42 : 396);
  m_inactiveText = scheme->GetColor(IsHorizontal() ? 43 : 397);
  // The second modulo brings negative styles into range as well: -1 gives (-1 + 6) % 6 = 5.
  // SheetBitmap uses the result as an array index.
  m_style = ((scheme->GetStyle() % 6) + 6) % 6;
  if (m_hWnd) Invalidate(FALSE);
}

// The selection and layout are updated before the owner hears of it, so the owner sees the new
// state while handling the message. With notify the result is the owner's answer, and a zero
// answer does not undo the selection. Selecting the current tab again notifies again.
BOOL CTabBarWnd::SelectItem(int index, BOOL notify) {
  if (index < 0 || index >= GetItemCount()) return FALSE;
  m_current = index;
  if (m_hWnd) Layout();
  if (!notify) return TRUE;
  return static_cast<BOOL>(Notify(IsHorizontal() ? WM_TABBAR_SELECT : WM_TABBAR_PAGE_SELECT, static_cast<WPARAM>(index)));
}

LRESULT CTabBarWnd::Notify(UINT msg, WPARAM wParam) {
  CWnd* owner = GetOwner();
  if (owner == nullptr) owner = GetParent();
  return owner ? owner->SendMessage(msg, wParam, 0) : 0;
}

// The current tab keeps its full name; the others lose every occurrence of the strip text and then
// leading blanks, so with "AB" stripped "AB 1" is shown as "1". The result depends on m_current,
// so Layout calls this before it measures.
void CTabBarWnd::ComputeShownTexts() {
  for (int i = 0; i < GetItemCount(); ++i) {
    Item& item = m_items[static_cast<size_t>(i)];
    item.shown = item.name;
    if (i != m_current && !m_stripText.IsEmpty()) {
      item.shown.Replace(m_stripText, "");
      item.shown.TrimLeft();
    }
  }
}

void CTabBarWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED && cx > 0 && cy > 0) Layout();
}

// First measures every tab, then either shows them all or picks a window of tabs around the
// current one. The measured length stays in width or height, and the length actually drawn goes to
// drawnWidth or drawnHeight, so cutting or stretching a tab never falsifies the next calculation.
void CTabBarWnd::Layout() {
  if (m_hWnd == nullptr) return;
  const bool horz = IsHorizontal();
  m_scrollFlags = 0;
  if (m_current < 0) m_current = 0;
  ComputeShownTexts();
  CRect client;
  GetClientRect(&client);
  // Buttons are squares whose side is the thickness of the bar.
  m_buttonWidth = m_buttonHeight = horz ? client.Height() : client.Width();
  const int bw = m_buttonWidth;
  const int sep = SeparatorSize();
  const int n = GetItemCount();

  CClientDC dc(this);
  CFont* oldFont = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  int total = 0;
  for (int i = 0; i < n; ++i) {
    Item& item = m_items[static_cast<size_t>(i)];
    if (horz) {
      item.width = dc.GetTextExtent(item.shown).cx + 5;
      item.drawnWidth = item.width;
    } else {
      item.height = static_cast<int>(tm.tmHeight) * item.shown.GetLength() + 5;
      item.drawnHeight = item.height;
    }
    total += (horz ? item.width : item.height) + sep;
  }
  if (oldFont) dc.SelectObject(oldFont);
  const int closeLen = m_showCloseButton ? bw : 0;
  total += closeLen;
  const int menuLen = m_showMenuButton ? bw : 0;
  const int extent = horz ? client.Width() : client.Height();

  auto len = [&](int i) { return horz ? m_items[static_cast<size_t>(i)].width : m_items[static_cast<size_t>(i)].height; };
  auto setDrawn = [&](int i, int v) {
    Item& item = m_items[static_cast<size_t>(i)];
    (horz ? item.drawnWidth : item.drawnHeight) = v;
  };
  // The room a tab takes: its text, the separator before it and, for the current tab only, the
  // close button.
  auto need = [&](int i) { return len(i) + sep + (i == m_current ? closeLen : 0); };

  // The extra separator is the trailing one after the last tab. With tabs of 60 and 80, separators
  // of 10 and no buttons, total is 160 and the bar must be at least 170 long.
  if (n <= 1 || extent >= total + menuLen + sep) {
    m_first = 0;
    m_visible = n;
    m_scrollFlags = 1;
  } else {
    // Bits 2 and 4 are the ones BuildGeometry tests for the previous and next buttons.
    m_scrollFlags = 7;
    int r = extent - menuLen - sep;
    // Takes off the two scroll buttons. A bar too short for them leaves no room, and then no tab
    // is visible.
    r = r < 2 * bw ? 0 : r - 2 * bw;
    // The first visible tab: the current one stays in view.
    if (m_current < m_first) {
      m_first = m_current;
    } else {
      // Walks back from the current tab towards the old first one, using up the room. If each tab
      // needs 100, r is 250, m_first is 0 and tab 3 is current, tabs 3 and 2 leave 50, tab 1 does
      // not fit, and m_first becomes 2. The minimum keeps the index valid after items were
      // removed.
      m_current = std::min(m_current, n - 1);
      int rr = r;
      for (int i = m_current; i >= m_first && rr > 0; --i) {
        if (need(i) > rr) {
          m_first = i == m_current ? m_current : i + 1;
          break;
        }
        rr -= need(i);
        if (horz && rr == 0 && i != m_current) {
          // A horizontal tab that uses the room up exactly is given up here in favour of those
          // after the current one; the backward loop further down takes it back if the room is
          // still free.
          m_first = i + 1;
          break;
        }
      }
    }
    int rr = r;
    m_visible = 0;
    if (rr > 0) {
      for (int i = m_first; i < n && rr > 0; ++i) {
        if (need(i) <= rr) {
          setDrawn(i, len(i));
          rr -= need(i);
        } else {
          // The last tab is cut to what is left. Its separator is not deducted here; BuildGeometry
          // limits the body to the space that really remains.
          setDrawn(i, rr);
          rr = 0;
        }
        ++m_visible;
      }
    }
    if (rr >= 0) {
      // Room left after the last tab is given to tabs before the first. In the example with only
      // four tabs, 50 remain after tabs 2 and 3; tab 1 does not fit whole, but a horizontal bar
      // shows it cut because 50 exceeds 30, leaving three visible tabs.
      while (m_first > 0) {
        const int j = m_first - 1;
        if (len(j) + sep <= rr) {
          setDrawn(j, len(j));
          rr -= len(j) + sep;
        } else if (horz && rr > 30) {
          setDrawn(j, rr - sep);
          rr = 0;
        } else {
          break;
        }
        --m_first;
        ++m_visible;
        if (rr == 0) break;
      }
      if (horz && rr > 0 && m_visible > 0) {
        // Integer division: 20 pixels over three tabs widen each by 6, and the other 2 stay in the
        // fill area.
        const int extra = rr / m_visible;
        for (int i = m_first; i < m_first + m_visible; ++i) m_items[static_cast<size_t>(i)].drawnWidth += extra;
      }
    }
  }
  Invalidate(FALSE);
}

// Reads what Layout left and changes nothing. Along the axis come the menu button, the previous
// button, a separator and body for each visible tab, a trailing separator, the fill and, at the
// far end, the next button.
CTabBarWnd::Geometry CTabBarWnd::BuildGeometry() const {
  Geometry g;
  CRect client;
  GetClientRect(&client);
  const bool horz = IsHorizontal();
  const int bw = m_buttonWidth;
  const int sep = SeparatorSize();
  // Positions along the bar's axis; make() turns a span into a rectangle.
  const int endAll = horz ? client.right : client.bottom;
  auto make = [&](int from, int to) {
    return horz ? RECT{from, client.top, to, client.bottom} : RECT{client.left, from, client.right, to};
  };
  int pos = 0;
  if (m_showMenuButton) {
    g.menu = make(pos, std::min(pos + bw, endAll));
    g.hasMenu = TRUE;
    pos += bw;
  }
  if ((m_scrollFlags & 2) && endAll - pos >= bw) {
    g.prev = make(pos, pos + bw);
    g.hasPrev = TRUE;
    pos += bw;
  }
  int end = endAll;
  // Checked after the previous button has taken its place, so on a very short bar that one wins:
  // with a length of 40 and buttons of 16, menu and previous end at 32 and the next button is left
  // out.
  if ((m_scrollFlags & 4) && end - pos >= bw) {
    g.next = make(end - bw, end);
    g.hasNext = TRUE;
    end -= bw;
  }
  if (pos < end && !m_items.empty()) {
    for (int k = 0; k < m_visible; ++k) {
      const int i = m_first + k;
      // m_visible dates from the last Layout and may exceed the items left after a removal, so the
      // index is checked again.
      if (i >= GetItemCount() || pos + sep > end) break;
      Geometry::Tab tab{};
      tab.index = i;
      tab.sep = make(pos, pos + sep);
      pos += sep;
      const Item& item = m_items[static_cast<size_t>(i)];
      int bodyLen = (horz ? item.drawnWidth : item.drawnHeight) + (i == m_current && m_showCloseButton ? bw : 0);
      // Keeps room for the trailing separator and never lets the length go negative.
      bodyLen = std::max(0, std::min(bodyLen, end - sep - pos));
      tab.body = make(pos, pos + bodyLen);
      pos += bodyLen;
      g.tabs.push_back(tab);
    }
    if (!g.tabs.empty() && pos + sep <= end) {
      g.trailing = make(pos, pos + sep);
      g.hasTrailing = TRUE;
      pos += sep;
    }
  }
  // pos can pass end when the bar is shorter than a button; the minimum then gives an empty fill,
  // which Draw skips.
  g.fill = make(std::min(pos, end), end);
  return g;
}

// The square at the far end of the body, drawn in 2 pixels on every side. On a horizontal bar 16
// high, a body from 100 to 180 gives 166 to 178 across and 2 to 14 down. Draw and HitTest share
// it.
RECT CTabBarWnd::CloseRect(const RECT& body) const {
  RECT r = body;
  if (IsHorizontal()) {
    r.left = r.right - m_buttonWidth;
    r.left += 2;
    r.right -= 2;
    r.bottom -= 2;
    r.top += 2;
  } else {
    r.top = r.bottom - m_buttonHeight;
    r.top += 2;
    r.right -= 2;
    r.bottom -= 2;
    r.left += 2;
  }
  return r;
}

// Stretches one span of a sheet over the target, or fills the target with the fallback colour when
// the bitmap is missing, so the bar stays usable without its pictures.
void CTabBarWnd::DrawSprite(CDC* dc, int sheet, int srcPos, int srcLen, const RECT& dst, COLORREF fallback) const {
  if (dst.right <= dst.left || dst.bottom <= dst.top) return;
  HBITMAP bmp = SheetBitmap(sheet, m_style);
  if (bmp == nullptr) {
    dc->FillSolidRect(&dst, fallback);
    return;
  }
  CDC mem;
  mem.CreateCompatibleDC(dc);
  HGDIOBJ old = mem.SelectObject(static_cast<HGDIOBJ>(bmp));
  const bool horz = IsHorizontal();
  const int thick = sheet == kTabsH || sheet == kButtonsH ? 16 : 25;
  if (horz)
    dc->StretchBlt(dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, &mem, srcPos, 0, srcLen, thick, SRCCOPY);
  else
    dc->StretchBlt(dst.left, dst.top, dst.right - dst.left, dst.bottom - dst.top, &mem, 0, srcPos, thick, srcLen, SRCCOPY);
  // The cached bitmap must be selected out again: it outlives this memory DC, and a bitmap can be
  // selected into only one DC at a time.
  mem.SelectObject(old);
}

void CTabBarWnd::OnPaint() {
  CPaintDC dc(this);
  Draw(&dc);
}

void CTabBarWnd::Print(CDC* dc, int /*scale*/) { Draw(dc); }

void CTabBarWnd::Draw(CDC* dc) {
  const bool horz = IsHorizontal();
  const int tabs = horz ? kTabsH : kTabsV;
  const int buttons = horz ? kButtonsH : kButtonsV;
  auto pick = [&](const Sprite& s) { return std::pair<int, int>(horz ? s.h : s.v, horz ? s.hLen : s.vLen); };
  auto sprite = [&](int sheet, const Sprite& s, const RECT& dst, COLORREF fallback) {
    const auto [p, l] = pick(s);
    DrawSprite(dc, sheet, p, l, dst, fallback);
  };
  const COLORREF buttonFace = ::GetSysColor(COLOR_BTNFACE);
  const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
  const Geometry g = BuildGeometry();
  if (g.hasMenu) sprite(buttons, kMenuSprite, g.menu, buttonFace);
  if (g.hasPrev) sprite(buttons, kPrevSprite, g.prev, buttonFace);
  if (g.hasNext) sprite(buttons, kNextSprite, g.next, buttonFace);

  CFont* oldFont = m_font.GetSafeHandle() ? dc->SelectObject(const_cast<CFont*>(&m_font)) : nullptr;
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  dc->SetBkMode(TRANSPARENT);
  for (size_t k = 0; k < g.tabs.size(); ++k) {
    const Geometry::Tab& t = g.tabs[k];
    const bool active = t.index == m_current;
    const Sprite* sep;
    // A separator is the joint between two tabs, so its picture depends on both: whether it opens
    // the bar, and whether the current tab lies after it, before it or on neither side.
    if (k == 0)
      sep = active ? &kSepFirstActive : &kSepFirstInactive;
    else if (active)
      sep = &kSepBeforeActive;
    else if (g.tabs[k - 1].index == m_current)
      sep = &kSepAfterActive;
    else
      sep = &kSepInactive;
    sprite(tabs, *sep, t.sep, shadow);
    sprite(tabs, active ? kBodyActive : kBodyInactive, t.body, active ? m_activeBack : m_inactiveBack);
    const Item& item = m_items[static_cast<size_t>(t.index)];
    dc->SetTextColor(active ? m_activeText : m_inactiveText);
    RECT text = t.body;
    const bool withClose = active && m_showCloseButton;
    if (horz) {
      text.top += 2;
      if (withClose) text.right -= m_buttonWidth;
      // DT_VCENTER works only together with DT_SINGLELINE. Fonts with an internal leading below 3
      // are instead drawn from the top, at the 2-pixel offset set above.
      const UINT format = tm.tmInternalLeading < 3 ? (DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS)
                                                   : (DT_CENTER | DT_VCENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      dc->DrawText(item.shown, &text, format);
    } else {
      text.left += 2;
      if (withClose) text.bottom -= m_buttonHeight;
      // One character per line; a double-byte character stays whole.
      CString lines;
      for (LPCSTR p = item.shown.GetString(); *p;) {
        LPCSTR next = ::CharNextA(p);
        lines += CString(p, static_cast<int>(next - p));
        lines += "\r\n";
        p = next;
      }
      dc->DrawText(lines, &text, DT_CENTER | DT_NOPREFIX);
    }
    if (withClose) sprite(buttons, kCloseSprite, CloseRect(t.body), buttonFace);
  }
  if (oldFont) dc->SelectObject(oldFont);
  if (g.hasTrailing) {
    // This looks at the last tab drawn, which need not be the last item when the bar is scrolled.
    const bool lastActive = !g.tabs.empty() && g.tabs.back().index == m_current;
    sprite(tabs, lastActive ? kTrailActive : kTrailOther, g.trailing, shadow);
  }
  if (g.fill.right > g.fill.left && g.fill.bottom > g.fill.top) {
    dc->FillSolidRect(&g.fill, m_fillColor);
    // The caption uses only the space the tabs leave over, so it shortens to an ellipsis as they
    // grow; vertical bars do not show it.
    if (!m_caption.IsEmpty() && horz) {
      RECT text = g.fill;
      text.right -= 4;
      dc->SetBkMode(TRANSPARENT);
      dc->SetTextColor(m_activeText);
      CFont* f = m_font.GetSafeHandle() ? dc->SelectObject(const_cast<CFont*>(&m_font)) : nullptr;
      dc->DrawText(m_caption, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
      if (f) dc->SelectObject(f);
    }
  }
}

// Returns the index of the tab under the point, or -1. Buttons also give -1, but with click set
// their action is carried out here first. rect is written only when a tab is hit, and an empty bar
// reports nothing, not even its menu button.
int CTabBarWnd::HitTest(POINT pt, RECT* rect, BOOL click) {
  if (m_items.empty()) return -1;
  const Geometry g = BuildGeometry();
  if (g.hasMenu && Inside(g.menu, pt)) {
    if (click) {
      POINT at = IsHorizontal() ? Pt(g.menu.left, g.menu.bottom) : Pt(g.menu.right, g.menu.top);
      ClientToScreen(&at);
      OpenPopup(at);
    }
    return -1;
  }
  if (g.hasPrev && Inside(g.prev, pt)) {
    // The scroll buttons move the selection, and Layout then brings the new current tab into view.
    // At either end the index is out of range and SelectItem refuses it.
    if (click) SelectItem(m_current - 1, TRUE);
    return -1;
  }
  if (g.hasNext && Inside(g.next, pt)) {
    if (click) SelectItem(m_current + 1, TRUE);
    return -1;
  }
  const bool horz = IsHorizontal();
  auto give = [&](int index, const RECT& r) {
    if (rect) *rect = r;
    return index;
  };
  for (size_t k = 0; k < g.tabs.size(); ++k) {
    const Geometry::Tab& t = g.tabs[k];
    const RECT& s = t.sep;
    const int before = t.index - 1;
    // Before the first visible tab there is no drawn neighbour; the tab's own body only gives the
    // reference something to bind to.
    const RECT& beforeBody = k > 0 ? g.tabs[k - 1].body : t.body;
    // Tabs meet along a slant, so a separator is split into triangles. Between two horizontal
    // tabs, the current tab owns the upper right half and its predecessor the left quarter;
    // otherwise the predecessor owns the upper left half and this tab the right quarter. The
    // bottom quarter belongs to neither. Vertical bars give this tab the lower right half and the
    // predecessor the top quarter.
    if (Inside(s, pt)) {
      if (horz) {
        if (k == 0) {
          if (InTriangle(pt, TL(s), BL(s), TR(s))) return give(t.index, t.body);
        } else if (t.index == m_current) {
          if (InTriangle(pt, TL(s), BR(s), TR(s))) return give(t.index, t.body);
          if (InTriangle(pt, TL(s), Centre(s), BL(s))) return give(before, beforeBody);
        } else {
          if (InTriangle(pt, TL(s), BL(s), TR(s))) return give(before, beforeBody);
          if (InTriangle(pt, TR(s), Centre(s), BR(s))) return give(t.index, t.body);
        }
      } else {
        if (k == 0 || t.index == m_current) {
          if (InTriangle(pt, BL(s), TR(s), BR(s))) return give(t.index, t.body);
          if (k > 0 && InTriangle(pt, TL(s), Centre(s), TR(s))) return give(before, beforeBody);
        } else {
          if (InTriangle(pt, BL(s), TR(s), BR(s))) return give(t.index, t.body);
          if (InTriangle(pt, TL(s), Centre(s), TR(s))) return give(before, beforeBody);
        }
      }
      return -1;
    }
    if (Inside(t.body, pt)) {
      if (t.index == m_current && m_showCloseButton && Inside(CloseRect(t.body), pt)) {
        if (click) Notify(WM_TABBAR_CLOSE, static_cast<WPARAM>(t.index));
        // Returning -1 keeps OnLButtonDown from selecting the tab after its close message was
        // sent.
        return -1;
      }
      return give(t.index, t.body);
    }
  }
  if (g.hasTrailing && Inside(g.trailing, pt)) {
    const RECT& s = g.trailing;
    const bool hit = horz ? InTriangle(pt, TL(s), BL(s), TR(s)) : InTriangle(pt, BR(s), TR(s), BL(s));
    if (hit) return give(g.tabs.back().index, g.tabs.back().body);
  }
  return -1;
}

void CTabBarWnd::OnLButtonDown(UINT flags, CPoint point) {
  const int hit = HitTest(point, nullptr, TRUE);
  // Only tab hits arrive here, since HitTest has already carried out the button actions.
  if (hit >= 0) SelectItem(hit, TRUE);
  CWnd::OnLButtonDown(flags, point);
}

// Tab entries get their index plus one as id, because a result of 0 from the menu means nothing
// was chosen. An owner that implements ITabBarMenuSource can add its own commands after the
// separator and have the tab entries greyed.
void CTabBarWnd::FillPopup(CMenu* menu) {
  CWnd* owner = GetOwner();
  if (owner == nullptr) owner = GetParent();
  for (int i = 0; i < GetItemCount(); ++i) {
    const UINT flags = MF_STRING | (i == m_current ? MF_CHECKED : 0);
    menu->AppendMenu(flags, static_cast<UINT_PTR>(i + 1), m_items[static_cast<size_t>(i)].shown);
  }
  menu->AppendMenu(MF_SEPARATOR);
  BOOL tabsEnabled = TRUE;
  if (auto* source = dynamic_cast<ITabBarMenuSource*>(owner)) source->AddTabBarCommands(menu, &tabsEnabled);
  if (!tabsEnabled)
    for (int i = 0; i < GetItemCount(); ++i) menu->EnableMenuItem(static_cast<UINT>(i + 1), MF_BYCOMMAND | MF_GRAYED);
}

void CTabBarWnd::OpenPopup(POINT screenPt) {
  CWnd* owner = GetOwner();
  if (owner == nullptr) owner = GetParent();
  // Posted rather than sent, so the owner handles it when messages are next pumped, not before the
  // menu is filled.
  if (owner) owner->PostMessage(WM_TABBAR_MENU, 0, 0);
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  FillPopup(&menu);
  const int chosen = static_cast<int>(
      CXTPCommandBars::TrackPopupMenu(&menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, screenPt.x, screenPt.y, this));
  if (chosen <= 0) return;
  // With five tabs, 3 selects index 2 and 6 goes to the owner as a command, so the owner's command
  // ids must lie above the number of tabs. Unlike a click, choosing the current tab sends nothing.
  if (chosen <= GetItemCount()) {
    if (chosen - 1 != m_current) SelectItem(chosen - 1, TRUE);
    return;
  }
  if (owner) owner->SendMessage(WM_COMMAND, static_cast<WPARAM>(chosen), 0);
}

INT_PTR CTabBarWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  RECT rect{};
  // With click FALSE the hit test changes no state, so the const_cast does not alter the object
  // while the mouse merely hovers.
  const int tab = const_cast<CTabBarWnd*>(this)->HitTest(point, &rect, FALSE);
  if (tab < 0) return -1;
  // Packs the tab and the x position into one id: tab 2 at x 57 gives 20057, and GetToolText
  // divides by 10000 to get 2 back. This needs x to stay below 10000.
  const INT_PTR id = static_cast<INT_PTR>(tab) * 10000 + point.x;
  if (pTI) {
    pTI->hwnd = m_hWnd;
    pTI->uId = static_cast<UINT_PTR>(id);
    pTI->rect = rect;
    // Makes the tooltip ask for its text through the notifications handled in OnNotify.
    pTI->lpszText = LPSTR_TEXTCALLBACK;
  }
  return id;
}

CString CTabBarWnd::GetToolText(UINT_PTR id) const {
  const Item* item = GetItem(static_cast<int>(id / 10000));
  // szText holds 80 characters, so 79 leave room for the terminator that OnNotify copies along.
  // The full name is used, not the shortened one on the tab.
  return item ? item->name.Left(79) : CString();
}

BOOL CTabBarWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->code == TTN_NEEDTEXTA) {
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
    const CString text = GetToolText(hdr->idFrom);
    std::memcpy(info->szText, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
    return TRUE;
  }
  if (hdr && hdr->code == TTN_NEEDTEXTW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    const CString text = GetToolText(hdr->idFrom);
    WCHAR units[80] = {};
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), units, 79);
    // At most 79 units are converted, so the zeros written from n onwards always end the text; a
    // failed conversion gives n = 0 and an empty tip.
    for (int i = 0; i < 80; ++i) info->szText[i] = i < n ? static_cast<wchar_t>(units[i]) : 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, pResult);
}
