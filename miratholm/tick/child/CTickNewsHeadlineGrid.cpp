/*
 * Shows the headlines of the owning news window as a three-column grid: a selection mark, the time
 * and the title. The rows stay in the owner; the grid keeps the indexes of the selected, top and
 * hovered headlines, plus copies of the selected and top records so that Relocate can find them
 * again after the list changes. Painting records a rectangle for each visible time and title, and
 * hovering and tool tips are hit-tested against those rectangles, so they must be reset whenever
 * the rows shift. Commands go through TickNewsNavigate, whose result decides how much is
 * repainted.
 */
#include "miratholm/tick/child/CTickNewsHeadlineGrid.h"

#include <algorithm>
#include <cstring>

#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/layout/settings/tick/CTickModeData.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

BEGIN_MESSAGE_MAP(CTickNewsHeadlineGridWnd, CGridWnd)
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr int kColBack = 20, kColText = 21, kColSelBack = 35, kColEven = 58, kColOdd = 59, kColHover = 202;

// The character fields are compared up to their full size, so one without a terminating zero is
// not read past its end.
bool SameHeadline(const CTickNewsWnd::Row& a, const CTickNewsWnd::Row& b) {
  return a.history == b.history && std::strncmp(a.header.szID, b.header.szID, sizeof a.header.szID) == 0 &&
         std::strncmp(a.header.szDate, b.header.szDate, sizeof a.header.szDate) == 0 &&
         std::strncmp(a.header.szTime, b.header.szTime, sizeof a.header.szTime) == 0 &&
         a.header.nSerial == b.header.nSerial && a.title == b.title;
}

// Characters 4 to 7 of the date and 0 to 3 of the time fill the pattern, so the time "093015"
// shows as 09:30. A part that is too short keeps its dashes.
CString TimeText(const CTickNewsWnd::Row& r) {
  char text[] = "--/-- --:--";
  const char* d = r.header.szDate;
  const char* t = r.header.szTime;
  const size_t dl = strnlen(d, sizeof r.header.szDate), tl = strnlen(t, sizeof r.header.szTime);
  if (dl >= 8) text[0] = d[4], text[1] = d[5], text[3] = d[6], text[4] = d[7];
  if (tl >= 4) text[6] = t[0], text[7] = t[1], text[9] = t[2], text[10] = t[3];
  return text;
}

}  // namespace

// Works on plain numbers: n rows, v visible, *s the selection and *t the top row. It returns 2 if
// the top changed, 1 if only the selection did and 0 if neither. The comparison is with the values
// passed in, so pulling an out-of-range selection back into the list counts as a change too.
int TickNewsNavigate(int cmd, int pos, int n, int v, int* s, int* t) {
  const int s0 = *s, t0 = *t;
  int S = std::clamp(*s, 0, std::max(0, n - 1)), T = std::max(0, *t);
  v = std::max(1, v);
  const int last = std::max(0, n - v);
  switch (cmd) {
    case kNewsUp:
      if (n == 0) break;
      if (S == 0) {
        if (T >= 1) T = 0;
        break;
      }
      // The top is set from the old selection so that the new one, S - 1, is in view. With v = 5,
      // T = 10 and S = 20, T becomes 15 and S 19, the last of rows 15 to 19.
      if (S < T) T = S - 1;
      else if (S >= T + v) T = S - v;
      else if (S == T) T = T - 1;
      --S;
      break;
    case kNewsDown:
      if (n == 0) break;
      if (S >= n - 1) {
        if (S >= T + v) T = last;
        break;
      }
      // The mirror case: with v = 5, T = 10 and S = 20, T becomes 17 and S 21, again the last
      // visible row.
      if (S < T) T = S + 1;
      else if (S >= T + v) T = S - v + 2;
      else if (S == T + v - 1) T = T + 1;
      ++S;
      break;
    case kNewsPageUp: T = S = std::max(0, S - v); break;
    case kNewsPageDown: {
      if (n == 0) break;
      const int q = S + v;
      // With less than a full page from q on, the view stops at the last page while the selection
      // still moves by v. For n = 23, v = 10 and S = 5, q is 15, so T is 13 and S 15; from S = 2
      // both become 12.
      if (n - q < v) {
        if (n < v) T = 0, S = n - 1;
        else T = n - v, S = q >= n ? n - 1 : q;
      } else {
        T = S = q;
      }
      break;
    }
    // From here on the commands move only the view; the selection stays put and may scroll out of
    // sight.
    case kNewsScrollPageUp: T = std::max(0, T - v); break;
    case kNewsScrollPageDown: T = n - (T + v) < v ? last : T + v; break;
    case kNewsScrollLineUp: T = T > 0 ? T - 1 : 0; break;
    case kNewsScrollLineDown: T = n - (T + 1) >= v ? T + 1 : last; break;
    case kNewsScrollTo:
      if (pos < 0) break;
      T = std::min(pos, last);
      break;
    case kNewsHome: T = 0; break;
    case kNewsEnd:
      if (n == 0) break;
      T = n - v < 1 ? 0 : n - v;
      break;
    default: break;
  }
  *s = S, *t = T;
  if (T != t0) return 2;
  return S != s0 ? 1 : 0;
}

// The cut at 79 bytes leaves room for the terminating zero in the 80-character buffer of a tip
// request.
CString TickNewsTipText(const CTickNewsWnd::Row& row) {
  CString title = row.title;
  title.TrimRight();
  return (TimeText(row) + " " + title).Left(79);
}

// ---- Window ------------------------------------------------------------------------------------

BOOL CTickNewsHeadlineGridWnd::CreateGrid() {
  if (!Create(m_pNews, CRect(0, 0, 0, 0), kGridId)) return FALSE;
  DeleteAllColumns();
  // The widths of 10 are only starting values; SetColumnWidths sets the real ones.
  AddColumn("", 10, TRUE);
  AddColumn("時間", 10, TRUE);
  AddColumn("標題", 10, TRUE);
  SetFixedColumns(3);
  ScrollToColumn(3);
  MeasureRowHeight();
  EnableToolTips(TRUE);
  Reset();
  return TRUE;
}

void CTickNewsHeadlineGridWnd::OnDestroy() {
  KillTimer(kHoverTimer);
  CGridWnd::OnDestroy();
}

void CTickNewsHeadlineGridWnd::SetColumnWidths(const int widths[3]) {
  for (int i = 0; i < 3; ++i) SetColumnWidth(i, std::max(widths[i], kGridMinColumnWidth), FALSE);
  RecalcLayout();
  if (m_hWnd) Invalidate(FALSE);
}

int CTickNewsHeadlineGridWnd::Count() const { return m_pNews ? static_cast<int>(m_pNews->GetRows().size()) : 0; }

// At least 1 even when no row fits, so that paging always has a step to move by.
int CTickNewsHeadlineGridWnd::Visible() { return std::max(1, GetVisibleRowCount()); }

void CTickNewsHeadlineGridWnd::MeasureRowHeight() {
  CTickModeData* md = m_pNews ? m_pNews->GetTickModeData() : nullptr;
  CFontRef* f = md ? md->GetFont(0) : nullptr;
  // Without a font or a window the last measured height stays in force.
  if (!f || !m_hWnd) return;
  CClientDC dc(this);
  CFont* old = dc.SelectObject(f->GetFont());
  m_nFixedRowHeight = f->DoCalcTextSize(&dc, "國").cy;
  dc.SelectObject(old);
}

int CTickNewsHeadlineGridWnd::GetFontHeight() { return m_nFixedRowHeight > 0 ? m_nFixedRowHeight : 12; }

// Copies the records, not pointers to them, because the owner's list may be replaced. An index
// past the end clears its flag, so Relocate does not search for an outdated record. The owner must
// be set.
void CTickNewsHeadlineGridWnd::StoreRecords() {
  const auto& rows = m_pNews->GetRows();
  m_bSelRecord = m_nSel < static_cast<int>(rows.size());
  if (m_bSelRecord) m_selRecord = rows[static_cast<size_t>(m_nSel)];
  m_bTopRecord = m_nTop < static_cast<int>(rows.size());
  if (m_bTopRecord) m_topRecord = rows[static_cast<size_t>(m_nTop)];
}

void CTickNewsHeadlineGridWnd::SetSelectedRow(int s) {
  if (s < 0) return;
  m_nSel = s;
  StoreRecords();
}

void CTickNewsHeadlineGridWnd::SetTopRow(int t) {
  if (t < 0) return;
  m_nTop = t;
  StoreRecords();
}

// To be called after the list has changed, while the stored copies still describe the old one. If
// two headlines arrive in front, a selection at 3 moves to 5. Index 0 is deliberately not searched
// for, so a view at the top stays there and shows the new arrivals. A record that is gone falls
// back to 0.
void CTickNewsHeadlineGridWnd::Relocate() {
  const auto& rows = m_pNews->GetRows();
  auto find = [&](BOOL have, const CTickNewsWnd::Row& r) {
    if (!have) return 0;
    for (size_t i = 0; i < rows.size(); ++i)
      if (SameHeadline(rows[i], r)) return static_cast<int>(i);
    return 0;
  };
  if (m_nSel != 0) m_nSel = find(m_bSelRecord, m_selRecord);
  if (m_nTop != 0) m_nTop = find(m_bTopRecord, m_topRecord);
  m_nHover = -1;
  StoreRecords();
}

void CTickNewsHeadlineGridWnd::Reset() {
  m_nTop = m_nSel = 0;
  m_nHover = -1;
  m_bSelRecord = m_bTopRecord = FALSE;
  m_selRecord = m_topRecord = CTickNewsWnd::Row{};
}

void CTickNewsHeadlineGridWnd::Refresh() {
  if (!m_hWnd) return;
  MeasureRowHeight();
  const int n = Count(), v = Visible();
  // Pulls the top back when the list has become too short: with 30 rows, 10 visible and a top of
  // 25 it becomes 20.
  if (m_nTop + v >= n) m_nTop = std::max(0, std::min(m_nTop, n - v));
  ResetLinks();
  Invalidate(FALSE);
}

// The empty rectangles hit nothing until DrawCell fills them in. Unlike Visible, the size may be 0
// here.
void CTickNewsHeadlineGridWnd::ResetLinks() {
  const size_t v = m_hWnd ? static_cast<size_t>(std::max(0, GetVisibleRowCount())) : 0;
  for (auto& links : m_links) links.assign(v, CRect(0, 0, 0, 0));
}

// Returns an index into the whole list, or -1. The title's rectangle covers only its text, so the
// blank space after a short title does not hit.
int CTickNewsHeadlineGridWnd::HitTestLink(CPoint pt) const {
  const int n = Count();
  for (int c = 1; c < 3; ++c)
    for (size_t r = 0; r < m_links[c].size(); ++r)
      if (!m_links[c][r].IsRectEmpty() && m_links[c][r].PtInRect(pt)) {
        const int h = m_nTop + static_cast<int>(r);
        // The list may have shrunk since the rectangles were painted.
        return h < n ? h : -1;
      }
  return -1;
}

// Takes a list index, not a screen row. A negative one is ignored, which lets SetHover pass -1 for
// "none".
void CTickNewsHeadlineGridWnd::InvalidateLine(int h) {
  const int r = h - m_nTop;
  RECT rc;
  if (h < 0 || !m_hWnd || !GetRowRect(r, &rc)) return;
  InvalidateRect(&rc, FALSE);
}

void CTickNewsHeadlineGridWnd::SetHover(int h) {
  if (h == m_nHover) return;
  // The old line has to be invalidated before the member changes, or its highlight would stay on
  // screen.
  InvalidateLine(m_nHover);
  m_nHover = h;
  InvalidateLine(m_nHover);
  UpdateWindow();
  // The pointer's leaving is looked for only while a headline is lit.
  if (m_nHover >= 0) SetTimer(kHoverTimer, 300, nullptr);
  else KillTimer(kHoverTimer);
}

void CTickNewsHeadlineGridWnd::OnTimer(UINT_PTR id) {
  if (id != kHoverTimer) {
    CGridWnd::OnTimer(id);
    return;
  }
  POINT pt;
  ::GetCursorPos(&pt);
  // Moves within the grid are handled by OnMouseMove; this catches a pointer that has left or is
  // now over another window.
  if (m_nHover < 0 || ::WindowFromPoint(pt) != m_hWnd) SetHover(-1);
}

void CTickNewsHeadlineGridWnd::OnSize(UINT type, int cx, int cy) {
  CGridWnd::OnSize(type, cx, cy);
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  Invalidate(FALSE);
  // The number of visible rows may have changed, and the rectangles are kept one per visible row.
  ResetLinks();
  const int n = Count(), v = Visible();
  if (m_nTop + v >= n) m_nTop = std::max(0, n - v);
}

void CTickNewsHeadlineGridWnd::OnMouseMove(UINT flags, CPoint pt) {
  SetHover(HitTestLink(pt));
  CGridWnd::OnMouseMove(flags, pt);
}

void CTickNewsHeadlineGridWnd::OnLButtonDown(UINT, CPoint pt) {
  // Focus goes to the owner, not the grid, even if the click then opens nothing.
  if (m_pNews && m_pNews->m_hWnd) m_pNews->SetFocus();
  if (!m_pNews || !m_pNews->GetTickModeData() || GetColumnCount() < 3) return;
  const int h = GetRowHeight();
  const int r = h > 0 ? pt.y / h : -1;
  // A click counts across the full width of the time and title columns, unlike hovering, which
  // needs the text itself. OpenHeadline refuses a row below the last headline.
  if (pt.x < m_columns[1].rect.left || pt.x >= m_columns[2].rect.right || r < 0) return;
  OpenHeadline(m_nTop + r);
}

BOOL CTickNewsHeadlineGridWnd::OpenHeadline(int h) {
  if (h < 0 || h >= Count()) return FALSE;
  if (h != m_nSel) {
    const int old = m_nSel;
    m_nSel = h;
    InvalidateLine(old);
    InvalidateLine(h);
    // The new selection is painted at once, before OpenRow runs.
    if (m_hWnd) UpdateWindow();
  }
  StoreRecords();
  return m_pNews->OpenRow(h);
}

// Returns TRUE if the selection or the top moved, or for the open command whatever OpenRow
// reports.
BOOL CTickNewsHeadlineGridWnd::DoCommand(int cmd, int pos) {
  if (!m_pNews) return FALSE;
  if (cmd == kNewsOpen) return OpenHeadline(m_nSel);
  const int oldSel = m_nSel;
  const int moved = TickNewsNavigate(cmd, pos, Count(), Visible(), &m_nSel, &m_nTop);
  StoreRecords();
  if (!m_hWnd || moved == 0) return moved != 0;
  // A new top puts other headlines on the visible lines, so all are repainted and the old
  // rectangles dropped; otherwise the two lines whose selection mark changes are enough.
  if (moved == 2) {
    ResetLinks();
    Invalidate(FALSE);
  } else {
    InvalidateLine(oldSel);
    InvalidateLine(m_nSel);
  }
  return TRUE;
}

// ---- Tool tip ----------------------------------------------------------------------------------

BOOL CTickNewsHeadlineGridWnd::PreTranslateMessage(MSG* pMsg) {
  FilterToolTipMessage(pMsg);
  return CGridWnd::PreTranslateMessage(pMsg);
}

INT_PTR CTickNewsHeadlineGridWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* pTI) const {
  const int i = HitTestLink(point);
  if (i < 0) return -1;
  if (pTI) {
    const int r = i - m_nTop;
    // The time column's rectangle gives the line's top and bottom even when the title was hit, and
    // the tip's area then spans both columns.
    const CRect& band = m_links[1][static_cast<size_t>(r)];
    pTI->hwnd = m_hWnd;
    pTI->uId = static_cast<UINT_PTR>(i);
    // The text is not supplied here: the tip asks for it by notification, and OnNotify takes the
    // id set above as the list index.
    pTI->lpszText = LPSTR_TEXTCALLBACK;
    pTI->rect = CRect(m_columns[1].rect.left, band.top, m_columns[2].rect.right, band.bottom);
  }
  return i;
}

BOOL CTickNewsHeadlineGridWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && (hdr->code == TTN_NEEDTEXTA || hdr->code == TTN_NEEDTEXTW)) {
    // The two forms lay their fields out differently: each is read and filled as its own.
    const bool wide = hdr->code == TTN_NEEDTEXTW;
    const UINT flags = wide ? reinterpret_cast<NMTTDISPINFOW*>(hdr)->uFlags : reinterpret_cast<NMTTDISPINFOA*>(hdr)->uFlags;
    UINT_PTR id = hdr->idFrom;
    if (flags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
    const int i = static_cast<int>(id);
    // The list may have changed since the hit test, so an index no longer in it gives an empty
    // tip.
    const CString text = i >= 0 && i < Count() ? TickNewsTipText(m_pNews->GetRows()[static_cast<size_t>(i)]) : CString();
    if (wide) {
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(hdr);
      constexpr int kChars = static_cast<int>(sizeof info->szText / sizeof info->szText[0]);
      info->szText[0] = 0;
      if (!text.IsEmpty()) {
        // The tip text is at most 79 bytes, so its wide form always fits the 80 characters; the
        // request's characters are the compiler's wide ones, filled unit by unit.
        WCHAR units[kChars] = {};
        // A failed conversion returns 0 and leaves the text empty; the upper bound keeps one place
        // for the terminating zero.
        const int n = std::clamp(MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), units, kChars - 1), 0, kChars - 1);
        for (int k = 0; k < n; ++k) info->szText[k] = static_cast<wchar_t>(units[k]);
        info->szText[n] = 0;
      }
    } else {
      auto* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
      std::strncpy(info->szText, text, sizeof info->szText - 1);
      // strncpy writes no terminating zero when the text fills the space, so it is set explicitly.
      info->szText[sizeof info->szText - 1] = 0;
    }
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CGridWnd::OnNotify(wParam, lParam, pResult);
}

// ---- Painting ----------------------------------------------------------------------------------

void CTickNewsHeadlineGridWnd::DrawBackground(CDC* dc, const RECT* area) {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (dc && area) dc->FillSolidRect(area, scheme ? scheme->GetColor(kColBack) : RGB(0, 0, 0));
}

void CTickNewsHeadlineGridWnd::DrawRow(int row, const RECT* rowRect, CDC* dc) {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (!scheme || !m_pNews || !m_pNews->GetTickModeData()) return;
  if (m_links[0].size() != static_cast<size_t>(std::max(0, GetVisibleRowCount()))) ResetLinks();
  // Cleared before the cells are drawn, so a line without a headline keeps no rectangle from an
  // earlier paint.
  for (auto& links : m_links)
    if (static_cast<size_t>(row) < links.size()) links[static_cast<size_t>(row)] = CRect(0, 0, 0, 0);
  const int h = m_nTop + row;
  // The stripe follows the list index, not the screen row, so a headline keeps its colour while
  // scrolling.
  dc->FillSolidRect(rowRect, scheme->GetColor(h == m_nSel ? kColSelBack : (h % 2 == 0 ? kColEven : kColOdd)));
  CGridWnd::DrawRow(row, rowRect, dc);
}

void CTickNewsHeadlineGridWnd::DrawCell(int row, int col, const RECT* cell, CDC* dc) {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  CTickModeData* md = m_pNews ? m_pNews->GetTickModeData() : nullptr;
  if (!scheme || !md) return;
  const int n = Count(), h = m_nTop + row;
  CFontRef* font = md->GetFont(0);
  CFont* oldFont = font ? dc->SelectObject(font->GetFont()) : nullptr;
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const COLORREF oldText = dc->SetTextColor(scheme->GetColor(h == m_nHover ? kColHover : kColText));
  CRect rc(*cell);
  auto underline = [&](int right) {
    CPen pen(PS_SOLID, 1, scheme->GetColor(kColText));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(rc.left, rc.bottom - 1);
    dc->LineTo(right, rc.bottom - 1);
    // The pen is destroyed when the lambda returns, so it must be out of the device context by
    // then.
    dc->SelectObject(old);
  };
  auto link = [&](const CRect& r) {
    // A row outside the stored range is skipped; a negative one becomes a huge size_t and fails
    // the same test.
    if (static_cast<size_t>(row) < m_links[col].size()) m_links[col][static_cast<size_t>(row)] = r;
  };
  if (col == 0) {
    if (h == m_nSel && n > 0) dc->DrawText(">>", &rc, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  } else if (h < n) {
    const CTickNewsWnd::Row& r = m_pNews->GetRows()[static_cast<size_t>(h)];
    CString title = r.title;
    title.TrimRight();
    if (col == 1) {
      dc->DrawText(TimeText(r), &rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
      if (h == m_nHover && !title.IsEmpty()) underline(rc.right);
      link(rc);
    } else if (col == 2) {
      // DT_NOPREFIX keeps an ampersand in a title from being taken as an underline mark.
      dc->DrawText(title, &rc, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      // Limited to the cell, because a title cut off with an ellipsis measures wider than what is
      // shown.
      const int width = title.IsEmpty() ? 0 : std::min<int>(dc->GetTextExtent(title).cx, rc.Width());
      if (h == m_nHover && width > 0) underline(rc.left + width);
      link(CRect(rc.left, rc.top, rc.left + width, rc.bottom));
    }
  }
  // Each branch above falls through to here, so the font, colour and mode are restored whatever
  // was drawn.
  if (oldFont) dc->SelectObject(oldFont);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
}
