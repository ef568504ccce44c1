/*
 * Measures, scrolls and paints the price-volume sessions as a table, using the display array that
 * CTickPVHWnd fills. CalcLayout turns fonts, texts and the content rectangle into cell widths, row
 * height, column groups and rows per group; UpdateLayout sets the scroll range from that, and
 * DrawTable reads the scroll position back to pick its rows. Scroll messages and the paging and
 * arrow keys end in OnVScroll, which moves the position and repaints. Table rows and display
 * indexes are different numberings, so a row number must pass through RowIndex before it reaches
 * the display.
 */
#include "miratholm/tick/child/CTickPVHTableWnd.h"

#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxUI/CGoxToolTip.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/afxmsg.h"

IMPLEMENT_DYNCREATE(CTickPVHTableWnd, CTickPVHWnd)
IMPLEMENT_DYNCREATE(CTickPVHTableWnd1, CTickPVHTableWnd)

BEGIN_MESSAGE_MAP(CTickPVHTableWnd, CTickPVHWnd)
  ON_WM_CREATE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

constexpr UINT kScrollId = 7606;
constexpr int kColBack = 20, kColFlat = 27, kColUp = 28, kColDown = 29, kColUpLimitBack = 31, kColDownLimitBack = 33;
constexpr int kColHeader = 93, kColLastPrice = 94, kColLastVolume = 95, kColUpLimitText = 347, kColDownLimitText = 348;
constexpr UINT kStrPrice = 39001, kStrVolume = 39006, kStrTipOne = 43660, kStrTipRange = 43661;
constexpr UINT kDrawFlags = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;

// The comparisons are strict, so rectangles that merely share an edge do not meet: 0 to 10 and 10
// to 20 give false.
bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

SIZE CalcText(CDC* dc, const CString& text) {
  RECT r = {0, 0, 0, 0};
  dc->DrawText(text, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Fills the format by hand, so a percent sign inside a price or volume text is copied as it is. A
// format "%s-%s: %s" with 10, 12 and 500 gives "10-12: 500". Texts without a matching "%s" are
// dropped, and a fourth "%s" stays in the result.
CString FillTip(UINT id, const CString& a, const CString& b, const CString& c) {
  CString fmt;
  fmt.LoadString(id);
  // The texts go in literally, in order, wherever the format has its "%s".
  CString out;
  const CString* args[3] = {&a, &b, &c};
  int used = 0;
  for (int i = 0; i < fmt.GetLength(); ++i) {
    if (fmt[i] == '%' && i + 1 < fmt.GetLength() && fmt[i + 1] == 's' && used < 3) {
      out += *args[used++];
      ++i;
    } else {
      out += fmt[i];
    }
  }
  return out;
}

}  // namespace

CTickPVHTableWnd::CTickPVHTableWnd() = default;

// ---- Layout ------------------------------------------------------------------------------------

BOOL CTickPVHTableWnd::CalcLayout(CDC* dcIn, Layout* out) {
  CTickModeData* md = GetTickModeData();
  if (!FindOwnerTickPane() || !md || !m_hWnd) return FALSE;
  CFontRef* textFont = md->GetFont(0);
  CFontRef* digitFont = md->GetFont(1);
  if (!textFont || !textFont->GetFont() || !digitFont || !digitFont->GetFont()) return FALSE;
  CClientDC client(this);
  CDC* dc = dcIn ? dcIn : &client;
  const RECT rc = GetContentRect(dc, TRUE);
  Layout l;
  {
    CFontSelector fs(dc, textFont->GetFont());
    CString price, volume;
    price.LoadString(kStrPrice);
    volume.LoadString(kStrVolume);
    const SIZE p = CalcText(dc, price), v = CalcText(dc, volume);
    l.priceW = p.cx;
    const CSize cached = textFont->CalcTextSizeCached(dc, price);
    l.headerH = std::max(static_cast<int>(cached.cy), static_cast<int>(v.cy));
    l.volW = v.cx;
  }
  MeasureRows(dc, digitFont, &l.priceW, &l.volW, &l.rowH);
  const int width = rc.right - rc.left;
  // The 44 pixels keep the margin at 22 or more whenever a group fits. A width of 400 with cells
  // of 50 and 60 gives 400 / 154 = 2 groups and a margin of (400 - 220) / 4 = 45. A window too
  // narrow for one group still gets one.
  l.groups = std::max(1, width / (l.priceW + l.volW + 44));
  l.margin = (width - (l.priceW + l.volW) * l.groups) / (2 * l.groups);
  l.rows = (rc.bottom - rc.top - l.headerH - 2) / (l.rowH + 2);
  l.gap = 2;
  if (out) *out = l;
  return TRUE;
}

// Grows the sizes passed in to hold the texts of the whole display, not just the visible rows, so
// the columns stay put while scrolling. The loop ends at the first index for which GetSessionTexts
// returns FALSE.
void CTickPVHTableWnd::MeasureRows(CDC* dc, CFontRef* digitFont, int* priceW, int* volW, int* rowH) {
  if (!dc || !digitFont || !digitFont->GetFont()) return;
  CFontSelector fs(dc, digitFont->GetFont());
  CString price, volume;
  for (int i = 0; GetSessionTexts(i, &price, &volume); ++i) {
    *priceW = std::max(*priceW, static_cast<int>(CalcText(dc, price).cx));
    *volW = std::max(*volW, static_cast<int>(CalcText(dc, volume).cx));
    const CSize a = digitFont->DoCalcTextSize(dc, price), b = digitFont->DoCalcTextSize(dc, volume);
    *rowH = std::max({*rowH, static_cast<int>(a.cy), static_cast<int>(b.cy)});
  }
  if (*rowH <= 0) {  // no rows yet: the digit face's own height
    const CSize a = digitFont->DoCalcTextSize(dc, "0");
    *rowH = static_cast<int>(a.cy);
  }
}

// Places the groups from the right: the last ends at rc.right, the others a full group width
// further left. With a width of 400, cells of 50 and 60 and a margin of 45, group 0 ends at 200,
// its volume cell is 140 to 200 and its price cell 45 to 95. A volume cell without room stays
// empty, which the painters detect by comparing right with left.
CTickPVHTableWnd::GroupCells CTickPVHTableWnd::CalcGroupCells(const RECT& rc, const Layout& l, int g) {
  GroupCells c;
  const int e = rc.right - (l.priceW + 2 * l.margin + l.volW) * (l.groups - g - 1);
  const int top = rc.top, bottom = rc.top + l.headerH;
  if (e - rc.left > l.priceW + l.volW + l.margin) {
    c.volume = RECT{e - l.volW, top, e, bottom};
    c.price = RECT{c.volume.left - l.margin - l.priceW, top, c.volume.left - l.margin, bottom};
  } else if (e - rc.left > l.priceW + l.volW) {
    c.price = RECT{rc.left, top, rc.left + l.priceW, bottom};
    c.volume = RECT{c.price.right + l.margin, top, e, bottom};
  } else {
    c.price = RECT{rc.left, top, std::min(e, static_cast<int>(rc.left) + l.priceW), bottom};
  }
  return c;
}

// ---- Scroll bar --------------------------------------------------------------------------------

int CTickPVHTableWnd::GetScrollPosForLastPrice(int page) {
  m_bLaidOut = TRUE;
  CStockKey* key = GetStockKey();
  if (!key || !FindOwnerTickPane()) return 0;
  const long last = key->GetField(SF_PRICE);
  const int n = m_display.GetSize();
  int i = 0;
  for (int k = 0; k < n; ++k) {
    const CSession* s = m_display.fnGetSession(k, OrderArg());
    if (s && s->m_upper >= last && last >= s->m_lower) {
      i = k;
      break;
    }
  }
  i = RowIndex(i);
  const int pos = i - page / 2;
  if (std::min(n - page, pos) < 0) return 0;
  return std::min(pos, n - page);
}

// toCurrent moves the view to the last price. Otherwise the position read from the bar is kept,
// and pulled back if the last page would run past the final row.
void CTickPVHTableWnd::UpdateLayout(BOOL toCurrent) {
  m_bLaidOut = TRUE;
  if (!m_scroll.m_hWnd) return;
  Layout l;
  if (!CalcLayout(nullptr, &l)) return;
  const int n = m_display.GetSize(), g = l.groups, r = l.rows;
  SCROLLINFO info = {};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&info);
  if (n > g * r && n > 0 && g > 0 && r > 0) {
    const int page = g * r;
    if (toCurrent) {
      const int p = GetScrollPosForLastPrice(page);
      info.nPos = p > 0 ? p : 0;
    }
    if ((static_cast<int>(info.nPage) != page || info.nPos + page - 1 > n - 1) && info.nPos >= n - page)
      info.nPos = n - page;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    // Both forms stop at the same last position, n - g * r, but with five rows or more a page step
    // moves by one column group instead of the whole view. For n = 100, g = 2 and r = 20 the range
    // ends at 79 with a page of 20, so the last position is 60.
    if (r >= 5) {
      info.nMax = n - (g - 1) * r - 1;
      info.nPage = static_cast<UINT>(r);
    } else {
      info.nMax = n - 1;
      info.nPage = static_cast<UINT>(page);
    }
    m_scroll.SetScrollInfo(&info, TRUE);
    m_scroll.EnableScrollBar(SB_CTL, ESB_ENABLE_BOTH);
  } else {
    // The position has to return to 0 along with the range, because DrawTable adds it to the row
    // number even while the bar is disabled.
    SCROLLINFO zero = {};
    zero.cbSize = sizeof(zero);
    zero.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    m_scroll.SetScrollInfo(&zero, TRUE);
    m_scroll.EnableScrollBar(SB_CTL, ESB_DISABLE_BOTH);
  }
}

void CTickPVHTableWnd::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  if (!m_scroll.m_hWnd) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  m_scroll.GetScrollInfo(&si);
  int p = si.nPos;
  switch (code) {
    case SB_LINEUP: --p; break;
    case SB_LINEDOWN: ++p; break;
    case SB_PAGEUP: p -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: p += static_cast<int>(si.nPage); break;
    case SB_THUMBPOSITION: p = static_cast<int>(pos); break;
    case SB_THUMBTRACK: p = si.nTrackPos; break;
    default: return;
  }
  // The last position is nMax - nPage + 1, such as 79 - 20 + 1 = 60. The inner max keeps the
  // bounds in the order std::clamp requires.
  p = std::clamp(p, si.nMin, std::max(si.nMin, si.nMax - static_cast<int>(si.nPage) + 1));
  if (p == si.nPos) return;
  si.fMask = SIF_POS;
  si.nPos = p;
  m_scroll.SetScrollInfo(&si, TRUE);
  Invalidate();
}

void CTickPVHTableWnd::OnKeyDown(UINT key, UINT, UINT) {
  UINT code;
  switch (key) {
    case VK_PRIOR: code = SB_PAGEUP; break;
    case VK_NEXT: code = SB_PAGEDOWN; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    default: ForwardKeyToPane(key); return;
  }
  // Keys take the same message as the bar, so the clamping in OnVScroll covers both.
  SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(m_scroll.m_hWnd));
}

// ---- Controls ----------------------------------------------------------------------------------

void CTickPVHTableWnd::LayoutControls() {
  if (!m_hWnd) return;
  // FALSE leaves the button column inside the rectangle, since the buttons and the bar are placed
  // in that strip. An empty m_scrollRect means no room for the bar, which is then hidden.
  StackButtonColumn(GetContentRect(nullptr, FALSE), &m_scrollRect);
  if (!m_scroll.m_hWnd) return;
  if (m_scrollRect.bottom > m_scrollRect.top) {
    m_scroll.MoveWindow(&m_scrollRect);
    m_scroll.ShowWindow(SW_SHOW);
  } else {
    m_scroll.ShowWindow(SW_HIDE);
  }
}

void CTickPVHTableWnd::GetControlRects(RECT* p7605, RECT* p7604, RECT* p7603, RECT* p7602, RECT* p7601,
                                       RECT* pScroll) {
  CTickPVHWnd::GetControlRects(p7605, p7604, p7603, p7602, p7601, nullptr);
  if (pScroll) *pScroll = m_scrollRect;
}

void CTickPVHTableWnd::ApplyScrollStyle() {
  if (m_scroll.m_hWnd && m_pScheme) m_scroll.ColorSetChange(m_pScheme->GetStyle());
}

// ---- Painting ----------------------------------------------------------------------------------

void CTickPVHTableWnd::DrawHeader(CDC* dc, CFontRef* textFont, RECT priceCell, RECT volumeCell) {
  CFontSelector fs(dc, textFont->GetFont());
  const COLORREF oldBack = dc->SetBkColor(m_pScheme->GetColor(kColBack));
  const COLORREF oldText = dc->SetTextColor(m_pScheme->GetColor(kColHeader));
  CString price, volume;
  price.LoadString(kStrPrice);
  volume.LoadString(kStrVolume);
  dc->DrawText(price, &priceCell, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  if (volumeCell.right > volumeCell.left) dc->DrawText(volume, &volumeCell, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

void CTickPVHTableWnd::DrawRow(CDC* dc, CFontRef* digitFont, RECT priceCell, RECT volumeCell, int index) {
  CStockKey* key = GetStockKey();
  if (!key || index < 0 || index >= m_display.GetSize()) return;
  const CSession* s = m_display.fnGetSession(index, OrderArg());
  if (!s) return;
  long p = s->m_price;
  const long u = s->m_upper, l = s->m_lower;
  // From here p just chooses colours; the printed text comes from GetSessionTexts and shows the
  // session's own price. A type 9 session at price 0 is compared as if it stood at field 11.
  if (key->GetSymbolType() == 9 && p == 0) p = key->GetField(11);
  if (p < 0) p = 0;
  CString priceText, volumeText;
  GetSessionTexts(index, &priceText, &volumeText);
  const long last = GetLastPrice();
  const long ref = key->GetField(6), up = key->GetField(10), down = key->GetField(11);
  const bool atLast = last != -1 && l <= last && last <= u;
  int back = kColBack, text;
  int flag = 0;  // 1 up, -1 down
  // The order decides: a limit beats the last price, which beats rise and fall. With a reference
  // of 100 and limits of 110 and 90, 110 takes the up-limit colours and 105 the rise colour,
  // unless 105 is the last price. The zero tests keep an unset limit from matching price 0.
  if (up != 0 && p == up) back = kColUpLimitBack, text = kColUpLimitText, flag = 1;
  else if (down != 0 && p == down) back = kColDownLimitBack, text = kColDownLimitText, flag = -1;
  else if (atLast) text = kColLastPrice;
  else if (p == ref || ref <= 0) text = kColFlat;
  else if (p > ref) text = kColUp, flag = 1;
  else text = kColDown, flag = -1;
  CFontSelector fs(dc, digitFont->GetFont());
  const COLORREF oldText = dc->GetTextColor(), oldBack = dc->GetBkColor();
  const int oldMode = dc->SetBkMode(OPAQUE);
  dc->FillSolidRect(&priceCell, m_pScheme->GetColor(back));
  dc->SetBkColor(m_pScheme->GetColor(back));
  dc->SetTextColor(m_pScheme->GetColor(text));
  dc->DrawText(priceText, &priceCell, kDrawFlags);
  if (volumeCell.right > volumeCell.left) {
    dc->SetBkColor(m_pScheme->GetColor(kColBack));
    dc->SetTextColor(m_pScheme->GetColor(atLast ? kColLastVolume : flag < 0 ? kColDown : flag > 0 ? kColUp : kColFlat));
    dc->DrawText(volumeText, &volumeCell, kDrawFlags);
  }
  // DrawTable has already removed the previous row tips, so ids count up from 100 with m_nRowTips,
  // the count ClearRowTips needs to delete them again.
  if (m_pTips && m_pTips->m_hWnd) {
    const CString tip = l == u ? FillTip(kStrTipOne, PriceText(l), volumeText, CString())
                               : FillTip(kStrTipRange, PriceText(l), PriceText(u), volumeText);
    const int right = volumeCell.right > volumeCell.left ? volumeCell.right : priceCell.right;
    m_pTips->AddRectTool(this, tip, CRect(priceCell.left, priceCell.top, right, priceCell.bottom),
                         static_cast<UINT>(100 + m_nRowTips++));
  }
  dc->SetBkMode(oldMode);
  dc->SetBkColor(oldBack);
  dc->SetTextColor(oldText);
}

void CTickPVHTableWnd::DrawTable(CDC* dc, RECT clip) {
  m_drawn.clear();
  if (!Meets(clip, GetContentRect(dc, TRUE))) return;
  if (m_pTips) ClearRowTips(this, *m_pTips, m_nRowTips);
  CTickModeData* md = GetTickModeData();
  if (!md || !GetStockKey()) return;
  CFontRef* textFont = md->GetFont(0);
  CFontRef* digitFont = md->GetFont(1);
  Layout l;
  if (!textFont || !digitFont || !CalcLayout(dc, &l)) return;
  SCROLLINFO si = {};
  si.cbSize = sizeof(si);
  si.fMask = SIF_ALL;
  if (m_scroll.m_hWnd) m_scroll.GetScrollInfo(&si);
  const RECT rc = GetContentRect(dc, TRUE);
  const int n = m_display.GetSize();
  for (int g = 0; g < l.groups; ++g) {
    const GroupCells c = CalcGroupCells(rc, l, g);
    if (Meets(c.price, clip) || Meets(c.volume, clip)) DrawHeader(dc, textFont, c.price, c.volume);
    if (g * l.rows >= n) continue;
    for (int j = 0; j < l.rows; ++j) {
      // The groups continue one another: with 20 rows and a position of 50, row 3 of group 1 is k
      // = 73, which in price order is display index 26 of 100.
      const int k = g * l.rows + si.nPos + j;
      if (k >= n) break;
      const int top = c.price.bottom + (l.rowH + 2) * j + 2;
      RECT price = c.price, volume = c.volume;
      price.top = top, price.bottom = top + l.rowH;
      if (volume.right > volume.left) volume.top = top, volume.bottom = top + l.rowH;
      if (!Meets(price, clip) && !Meets(volume, clip)) continue;
      DrawRow(dc, digitFont, price, volume, RowIndex(k));
      m_drawn.push_back(RowIndex(k));
    }
  }
}

// ---- Slots -------------------------------------------------------------------------------------

int CTickPVHTableWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CTickPVHWnd::OnCreate(cs) == -1) return -1;
  const int style = m_pScheme ? m_pScheme->GetStyle() : 0;
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollId, nullptr,
                       style))
    return -1;
  EnableToolTips(TRUE);
  return 0;
}

void CTickPVHTableWnd::OnSymbolChanged() {
  CTickPVHWnd::OnSymbolChanged();
  ApplyScrollStyle();
}

void CTickPVHTableWnd::OnShowChanged(BOOL show) {
  CTickPVHWnd::OnShowChanged(show);
  if (show) ApplyScrollStyle();
}

void CTickPVHTableWnd::OnSettingsChanged() {
  // The fonts may have changed, so the cells are measured again; FALSE keeps the current scroll
  // position.
  UpdateLayout(FALSE);
  UpdateRange();
  if (m_hWnd) Invalidate();
}

void CTickPVHTableWnd::OnColorSchemeChanged() {
  ApplyScrollStyle();
  if (m_hWnd) Invalidate();
}
