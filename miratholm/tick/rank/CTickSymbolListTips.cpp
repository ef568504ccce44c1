// The list windows' change marks (a cell whose text just changed stands out for a second) and the
// tool tip of a row's symbol cells.
#include <algorithm>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/controls/ToolTipText.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/tick/rank/CTickSymbolListWnd.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/win32/codepage.h"

namespace {
constexpr long kNone = static_cast<long>(static_cast<int>(0x80000000u));
constexpr UINT kStrTipFirst = 40102;
// The tip's lines after the id and the name: date, time, last, change, percent, high and low.
constexpr int kTipFields[7] = {3, 47, 48, 78, 79, 8, 9};
}  // namespace

void CTickSymbolListWnd::NoteChanges(DWORD until) {
  const int n = static_cast<int>(m_order.size());
  const int first = std::clamp(m_top, 0, n), last = std::min(n, m_top + std::max(VisibleRows(), 0) + 1);
  const int h = RowHeight();
  RECT client{};
  if (m_hWnd) GetClientRect(&client);
  for (int p = first; p < last; ++p) {
    const std::string& id = m_symbols[static_cast<size_t>(m_order[static_cast<size_t>(p)])];
    if (!Key(id)) continue;
    std::vector<CString> now;
    for (int f : m_fields) now.push_back(CellText(id, f));
    auto seen = m_seen.find(id);
    bool marked = false;
    if (seen != m_seen.end() && seen->second.size() == now.size()) {
      std::vector<DWORD>& marks = m_marks[id];
      marks.resize(now.size(), 0);
      for (size_t c = 0; c < now.size(); ++c)
        if (now[c] != seen->second[c] && now[c] != "--") {
          marks[c] = until ? until : 1;
          marked = true;
        }
    }
    m_seen[id] = std::move(now);
    if (marked && m_grid.m_hWnd && h > 0) {
      RECT row{client.left, h * (1 + p - m_top), client.right, h * (2 + p - m_top)};
      m_grid.InvalidateRect(&row, FALSE);
    }
  }
}

void CTickSymbolListWnd::ResetShownMarks() {
  const int n = static_cast<int>(m_order.size());
  const int first = std::clamp(m_top, 0, n), last = std::min(n, m_top + std::max(VisibleRows(), 0) + 1);
  bool repaint = false;
  for (int p = first; p < last; ++p) {
    const std::string& id = m_symbols[static_cast<size_t>(m_order[static_cast<size_t>(p)])];
    const auto marks = m_marks.find(id);
    if (marks != m_marks.end()) {
      for (DWORD m : marks->second) repaint = repaint || m != 0;
      m_marks.erase(marks);
    }
    if (!Key(id)) continue;
    std::vector<CString> now;
    for (int f : m_fields) now.push_back(CellText(id, f));
    m_seen[id] = std::move(now);
  }
  if (repaint) InvalidateList();
}

int CTickSymbolListWnd::ExpireMarks(DWORD now) {
  int cleared = 0;
  const int h = RowHeight();
  RECT client{}, dirty{};
  if (m_hWnd) GetClientRect(&client);
  for (auto& [id, marks] : m_marks) {
    bool row = false;
    for (DWORD& m : marks)
      // Marks due now or before (wrapping millisecond counts compared by their difference).
      if (m && static_cast<int32_t>(now - m) >= 0) {
        m = 0;
        ++cleared;
        row = true;
      }
    if (!row || !m_hWnd || h <= 0) continue;
    for (int p = m_top; p < static_cast<int>(m_order.size()); ++p) {
      if (m_symbols[static_cast<size_t>(m_order[static_cast<size_t>(p)])] != id) continue;
      const RECT r{client.left, h * (1 + p - m_top), client.right, h * (2 + p - m_top)};
      if (r.top >= client.bottom) break;
      dirty = dirty.bottom > dirty.top ? RECT{client.left, std::min(dirty.top, r.top), client.right, std::max(dirty.bottom, r.bottom)} : r;
      break;
    }
  }
  // One repaint for every row that lost its marks, unless a page border is being dragged.
  if (dirty.bottom > dirty.top && !IsPaneSplitterTracking() && m_grid.m_hWnd) m_grid.InvalidateRect(&dirty, FALSE);
  return cleared;
}

BOOL CTickSymbolListWnd::IsCellMarked(const std::string& symbol, int field) const {
  const auto it = m_marks.find(symbol);
  if (it == m_marks.end()) return FALSE;
  for (size_t c = 0; c < m_fields.size() && c < it->second.size(); ++c)
    if (m_fields[c] == field && it->second[c]) return TRUE;
  return FALSE;
}

int CTickSymbolListWnd::ColumnAt(POINT pt) {
  RECT rc{};
  if (m_hWnd) GetClientRect(&rc);
  int x = rc.left;
  for (size_t c = 0; c < m_fields.size() && c < m_widths.size(); ++c) {
    if (m_widths[c] <= 0) continue;
    if (pt.x >= x && pt.x < x + m_widths[c]) return static_cast<int>(c);
    x += m_widths[c];
  }
  return -1;
}

CString CTickSymbolListWnd::GetRowTipText(int p) {
  if (p < 0 || p >= static_cast<int>(m_order.size())) return CString();
  const std::string& id = m_symbols[static_cast<size_t>(m_order[static_cast<size_t>(p)])];
  CStockKey* k = Key(id);
  if (!k || !k->IsQuoteValid()) return CString();
  const CString colon = ACP(" ： ");
  CString out, label, name;
  auto line = [&](int i, const CString& value) {
    label.LoadString(kStrTipFirst + static_cast<UINT>(i));
    out += label + colon + value + "\r\n";
  };
  line(0, CString(id.c_str()));
  FormatSymbolName(&name, id.c_str(), "", FALSE);
  line(1, name);
  for (int i = 0; i < 7; ++i) {
    const int f = kTipFields[i];
    CString value;
    const long v = k->GetFieldString(f, value, f == 78 ? 1 : f == 79 ? 2 : 0);
    // The change and its percent stay empty without a value; the others read "--".
    if (v == kNone) value = f == 78 || f == 79 ? CString() : CString("--");
    line(2 + i, value);
  }
  return out;
}

INT_PTR CTickSymbolListWnd::OnToolHitTest(CPoint point, tagTOOLINFOA* ti) const {
  auto* self = const_cast<CTickSymbolListWnd*>(this);
  const POINT pt{point.x, point.y};
  const int p = self->RowAt(pt), c = self->ColumnAt(pt);
  if (p < 0 || c < 0) return -1;
  // The alert icon shows the symbol's alerts in its own tip.
  if (OnAlertIcon(pt)) return -1;
  const int f = m_fields[static_cast<size_t>(c)];
  if (f != 1 && f != 2) return -1;
  self->m_strTip = self->GetRowTipText(p);
  if (self->m_strTip.IsEmpty()) return -1;
  const INT_PTR id = 100 + (p - m_top);
  if (ti) {
    const int h = self->RowHeight();
    // The tip belongs to the grid the row shows in.
    ti->hwnd = m_grid.m_hWnd ? m_grid.m_hWnd : m_hWnd;
    ti->uId = static_cast<UINT_PTR>(id);
    ti->lpszText = LPSTR_TEXTCALLBACK;
    RECT client;
    ::GetClientRect(ti->hwnd, &client);
    ti->rect = RECT{client.left, h * (1 + p - m_top), client.right, h * (2 + p - m_top)};
  }
  return id;
}

BOOL CTickSymbolListWnd::FillTip(NMHDR* hdr, LRESULT* pResult) {
  if (!hdr || (hdr->code != TTN_NEEDTEXTA && hdr->code != TTN_NEEDTEXTW)) return FALSE;
  // Nine lines of labels and values, shown as they are (no prefix characters): the thread's tip
  // wraps at 500 pixels, the asking tip only at its lines' ends.
  if (CToolTipCtrl* tip = AfxGetThreadToolTip(); tip && tip->m_hWnd) {
    tip->SetMaxTipWidth(500);
    tip->ModifyStyle(0, TTS_NOPREFIX);
  }
  if (hdr->hwndFrom) ::SendMessage(hdr->hwndFrom, TTM_SETMAXTIPWIDTH, 0, 32767);
  FillToolTipText(hdr, m_strTip, TRUE);
  if (pResult) *pResult = 0;
  return TRUE;
}

BOOL CTickSymbolListWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (FillTip(hdr, pResult)) return TRUE;
  if (hdr && m_grid.m_hWnd && hdr->hwndFrom == m_grid.m_hWnd) {
    // The grid's header and row clicks (the column or the view row in the code).
    if (wParam == GRIDN_HEADERCLICK) {
      SortByColumn(static_cast<int>(hdr->code));
      return TRUE;
    }
    if (wParam == GRIDN_ROWCLICK) {
      if (hdr->idFrom != 0) OnRowClicked(static_cast<int>(hdr->code));
      return TRUE;
    }
  }
  return CTickChildWnd::OnNotify(wParam, lParam, pResult);
}
