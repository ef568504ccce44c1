// The list windows' change marks (a cell whose text just changed stands out for a second) and the
// tool tip of a row's symbol cells.
#include <algorithm>
#include <memory>

#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/controls/ToolTipText.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/tick/rank/CTickSymbolListWnd.h"
#include "platform/controls/commctrl.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/win32/codepage.h"

namespace {
// The value passes through int so that it is -2147483648 whatever the width of long; cast straight
// to a 64-bit long it would be +2147483648.
constexpr long kNone = static_cast<long>(static_cast<int>(0x80000000u));
// Label string ids follow the tip's lines: line i loads 40102 + i, so the nine lines use 40102 to
// 40110.
constexpr UINT kStrTipFirst = 40102;
// The lists show no spot value.
constexpr double kNoSpotValue = -2147483648.0;
// The tip's lines after the id and the name: date, time, last, change, percent, high and low.
constexpr int kTipFields[7] = {3, 47, 48, 78, 79, 8, 9};
}  // namespace

// Gives the position in m_symbols, which is also the cache's entry index, not the view row; view
// rows reach it through m_order.
int CTickSymbolListWnd::IndexOf(const std::string& symbol) const {
  const auto it = m_index.find(symbol);
  return it == m_index.end() ? -1 : it->second;
}

void CTickSymbolListWnd::RebuildQuoteCache() {
  // The grid gets the cache as a plain pointer, so it lets go of the old one here, before the
  // assignment below destroys it. The new one is attached last, once columns and row count fit it.
  m_grid.SetQuoteCache(nullptr, m_listKind, FALSE);
  if (m_cache) m_cache->Clear();
  m_cache = std::make_unique<CDerivedQuoteCache>();
  m_index.clear();
  m_symbolIds.clear();
  CStringArray ids;
  CUIntArray rows;
  for (size_t i = 0; i < m_symbols.size(); ++i) {
    ids.Add(CString(m_symbols[i].c_str()));
    m_symbolIds.emplace_back(m_symbols[i].c_str());
    rows.Add(static_cast<UINT>(i));
    // emplace keeps an existing entry, so a symbol listed twice stays mapped to its first
    // position: A, B, A gives A 0 and B 1.
    m_index.emplace(m_symbols[i], static_cast<int>(i));
  }
  m_cache->BuildForSymbols(&m_pool, ids, m_fields.data(), static_cast<int>(m_fields.size()), rows);
  m_grid.SetSymbols(m_symbols);
  m_grid.SetStockKeyPool(&m_pool);
  m_grid.SetColumnFieldCount(static_cast<int>(m_fields.size()));
  for (size_t c = 0; c < m_fields.size(); ++c) m_grid.SetColumnField(static_cast<int>(c), m_fields[c]);
  m_grid.SetRowCount(static_cast<int>(m_symbols.size()));
  m_grid.SetQuoteCache(m_cache.get(), m_listKind, FALSE);
}

// The header takes the first line, so view row p starts at h * (1 + p - m_top): with h 20, m_top 5
// and p 7 the row spans 60 to 80. One row past VisibleRows is accepted, for the line cut off at
// the bottom.
BOOL CTickSymbolListWnd::ShownRowRect(int p, RECT* r) {
  const int h = RowHeight();
  if (!m_grid.m_hWnd || h <= 0 || p < m_top || p > m_top + std::max(VisibleRows(), 0)) return FALSE;
  RECT client;
  m_grid.GetClientRect(&client);
  *r = RECT{client.left, h * (1 + p - m_top), client.right, h * (2 + p - m_top)};
  return TRUE;
}

BOOL CTickSymbolListWnd::UpdateEntry(int index) {
  if (!m_cache || index < 0 || index >= static_cast<int>(m_symbols.size())) return FALSE;
  CStockKey* key = Key(m_symbols[static_cast<size_t>(index)]);
  if (!key || !m_cache->UpdateFromQuote(key, nullptr, kNoSpotValue, index, nullptr, FALSE, 0)) return FALSE;
  // Only the changed symbol's line is repainted, at once.
  m_grid.RedrawCacheRow(index);
  return TRUE;
}

void CTickSymbolListWnd::NoteChanges() {
  const int n = static_cast<int>(m_order.size());
  // first is clamped to n so that a top row beyond a shorter list gives an empty range; last adds
  // one row for a partly visible line. With m_top 10, five visible rows and 12 symbols, rows 10
  // and 11 are walked.
  const int first = std::clamp(m_top, 0, n), last = std::min(n, m_top + std::max(VisibleRows(), 0) + 1);
  for (int p = first; p < last; ++p) UpdateEntry(m_order[static_cast<size_t>(p)]);
}

// Called after scrolling or resizing: rows that come into view may still carry marks, since
// ExpireMarks looks at shown rows alone.
void CTickSymbolListWnd::ResetShownMarks() {
  if (!m_cache) return;
  const int n = static_cast<int>(m_order.size());
  const int first = std::clamp(m_top, 0, n), last = std::min(n, m_top + std::max(VisibleRows(), 0) + 1);
  bool repaint = false;
  for (int p = first; p < last; ++p) {
    const int i = m_order[static_cast<size_t>(p)];
    CDerivedQuoteEntry* entry = m_cache->FindEntry(i);
    if (!entry) continue;
    // The values must be read before SetEntryChanged below; once one mark is found the later rows
    // skip this scan but are still reset.
    for (int c = 0; c < entry->GetItemCount() && !repaint; ++c) repaint = entry->GetItem(c)->GetValue() != 0;
    m_cache->SetEntryChanged(i, 0);
  }
  if (repaint) InvalidateList();
}

int CTickSymbolListWnd::ExpireMarks(CTime now) {
  if (!m_cache) return 0;
  const int n = static_cast<int>(m_order.size());
  const int first = std::clamp(m_top, 0, n), last = std::min(n, m_top + std::max(VisibleRows(), 0) + 1);
  int cleared = 0;
  RECT dirty{};
  for (int p = first; p < last; ++p) {
    CDerivedQuoteEntry* entry = m_cache->FindEntry(m_order[static_cast<size_t>(p)]);
    if (!entry) continue;
    bool row = false;
    for (int c = 0; c < entry->GetItemCount(); ++c) {
      CDerivedQuoteItem* item = entry->GetItem(c);
      if (item->GetValue() && item->GetTime() < now) {
        item->SetValue(0);
        ++cleared;
        row = true;
      }
    }
    RECT r;
    if (!row || !ShownRowRect(p, &r)) continue;
    // The rectangle grows to hold each cleared row: rows at 60 to 80 and 120 to 140 give 60 to
    // 140, so unmarked rows between them are repainted too.
    dirty = dirty.bottom > dirty.top
                ? RECT{r.left, std::min(dirty.top, r.top), r.right, std::max(dirty.bottom, r.bottom)}
                : r;
  }
  // One repaint for every row that lost its marks, unless a page border is being dragged.
  if (dirty.bottom > dirty.top && !IsPaneSplitterTracking()) m_grid.InvalidateRect(&dirty, FALSE);
  return cleared;
}

BOOL CTickSymbolListWnd::IsCellMarked(const std::string& symbol, int field) const {
  const int i = IndexOf(symbol);
  if (!m_cache || i < 0) return FALSE;
  const int changed = m_cache->IsCellChanged(i, field);
  return changed != CDerivedQuoteItem::kNoValue && changed != 0;
}

int CTickSymbolListWnd::ColumnAt(POINT pt) {
  RECT rc{};
  if (m_hWnd) GetClientRect(&rc);
  int x = rc.left;
  for (size_t c = 0; c < m_fields.size() && c < m_widths.size(); ++c) {
    // Hidden columns have width 0 and take no room: widths 80, 0, 50 put x 80 in column 2.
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

// MFC asks this const hook whether a tip belongs at the point. The text is built now and kept in
// m_strTip, because the tip control asks for it later and FillTip answers from there.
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
  // The id changes with the shown row, so moving to another row brings a new tip. RowAt yields no
  // row above m_top, so the id is 100 or more and can't be taken for the -1 of no hit.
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
  // A tip control breaks text at line ends only once a maximum width is set; 32767 is large enough
  // that the width itself does not wrap a line.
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
