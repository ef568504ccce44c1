/*
 * Keeps a list of fills in a child window and draws, scrolls and hit-tests it. Report lines arrive
 * as pushes or as message updates, are parsed into one record per leg, checked against the listed
 * keys and put into m_rows by time. Relayout measures the fonts into row heights and natural
 * widths, ScrollTo clamps the top row and places the scroll bar, and FitColumns turns natural
 * widths into shown ones; painting and mouse handling both read these results. Layout needs a
 * window and does nothing before Create, so fonts set after Create take effect only through
 * another Relayout.
 */
#include "miratholm/trade/reports/MatchReportGrid.h"

#include <algorithm>
#include <set>

#include "clientlibs/HalpProxy/QuoteDataSource.h"
#include "clientlibs/goxUI/CFlatScrollbar.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/style/PaintHost.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

// The titles are strings 50263 onwards, one per column.
constexpr UINT kIdsLink = 50262, kIdsFirstTitle = 50263;
// What each column must have room for, and whether it is measured in the digit face.
struct ColumnSample {
  const char* text;
  bool digits;
};
// The entries follow the order of the Column enum, which indexes them: entry 3 is kAccount, entry
// 4 kKind. A column added or moved in the enum needs the same change here and in the title
// strings.
constexpr ColumnSample kSamples[CMatchReportGridWnd::kColumns] = {
    {"查詢", true},    {"99:99:99", true}, {"99999", true},   {"9999999", true},    {"國", false},
    {"股票名.(8888)", false}, {"國國(國)", false}, {"9999.99", true}, {"9999999999", true}};

// Texts read from the left, the kind in the middle, figures and the account from the right.
UINT ColumnAlign(int c) {
  switch (c) {
    case CMatchReportGridWnd::kKind: return DT_CENTER;
    case CMatchReportGridWnd::kAccount:
    case CMatchReportGridWnd::kPrice:
    case CMatchReportGridWnd::kQty: return DT_RIGHT;
    default: return DT_LEFT;
  }
}

// DrawAll picks the font of a cell by this test, while Relayout goes by the digits flag of
// kSamples, so a column changed in one place should be checked in the other.
bool IsDigitColumn(int c) {
  return c == CMatchReportGridWnd::kTime || c == CMatchReportGridWnd::kOrderNo || c == CMatchReportGridWnd::kAccount ||
         c == CMatchReportGridWnd::kPrice || c == CMatchReportGridWnd::kQty;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMatchReportGridWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_VSCROLL()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSELEAVE()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CString CMatchReportGridWnd::ColumnTitle(int nColumn) {
  CString title;
  // A column outside 0 to kColumns - 1 gets an empty title, not some neighbouring string.
  if (nColumn >= 0 && nColumn < kColumns) title.LoadString(kIdsFirstTitle + static_cast<UINT>(nColumn));
  return title;
}

CString CMatchReportGridWnd::LinkText() {
  CString text;
  text.LoadString(kIdsLink);
  return text;
}

BOOL CMatchReportGridWnd::Create(CWnd* pParent, UINT nID) {
  // Double clicks open a row.
  if (!CWnd::Create(AfxRegisterWndClass(CS_DBLCLKS, nullptr), nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                    CRect(0, 0, 0, 0), pParent, nID))
    return FALSE;
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  if (!m_scrollBar.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kScrollBarId, nullptr,
                          scheme != nullptr ? scheme->GetStyle() : 0)) {
    // Without its scroll bar the list is taken down again, so that FALSE leaves no half-made
    // window behind.
    DestroyWindow();
    return FALSE;
  }
  // Only now is there a window whose DC can be measured; any earlier call returned at once.
  Relayout();
  return TRUE;
}

int CMatchReportGridWnd::AddReports(const std::vector<std::string>& lines, const CString& strBranch,
                                    const CString& strAccount) {
  int taken = 0;
  for (const std::string& line : lines) {
    // A two-leg fill is a row per leg.
    std::vector<CMatchReportRecord> records;
    // A fill of no message slot (kNoSlot) until a slot update names it.
    ParseMatchReportLegs(line, kNoSlot, strBranch, &records);
    // The row of the last leg taken from this line, -1 while there is none. It is reset for each
    // line, so a second leg cannot land under another line's fill.
    int first = -1;
    for (CMatchReportRecord& r : records) {
      // Set before the record is moved into the list, because AddFromMessage and FilterAccounts
      // find rows by this account.
      r.pushAccount = strAccount;
      // The second leg goes right under its first leg (by time alone it would go above it).
      const int row = r.secondLeg && first >= 0 ? InsertRecordAt(std::move(r), first + 1) : InsertRecord(std::move(r));
      // A refused record (already listed, or too old for a full list) is not counted and moves
      // nothing.
      if (row < 0) continue;
      first = row;
      // A reader scrolled down keeps the rows he reads in view.
      if (m_nTop > 0 && row < m_nTop) ++m_nTop;
      ++taken;
    }
  }
  // One layout serves the whole batch: the row count decides whether the scroll bar shows, and
  // with it the column widths.
  if (taken > 0) Relayout();
  return taken;
}

int CMatchReportGridWnd::AddFromMessage(const CMatchReportLines& msg) {
  // The replaced rows go before the keys are collected; otherwise a key of a row about to vanish
  // would make its successor look already listed.
  const int removed = msg.replaced.empty() ? 0 : RemoveReplaced(msg);
  // The keys of the message's rows listed already, so that a long update looks each up once.
  std::set<CString> listedKeys;
  // Only rows of this message's branch and account count here, since only those may take over one
  // of its slot numbers.
  for (const CMatchReportRecord& o : m_rows)
    if (o.branch == msg.branch && o.pushAccount == msg.account) listedKeys.insert(MatchReportKey(o));
  int taken = 0;
  // The range is clipped to the slots that exist: first = -1 and count = 3 gives slots 0 and 1,
  // and a range past the end stops at the last slot.
  for (int i = std::max(0, msg.first); i < msg.first + msg.count && i < static_cast<int>(msg.slots.size()); ++i) {
    const std::string& line = msg.slots[static_cast<size_t>(i)];
    // An empty slot holds no report line, so there is nothing to parse.
    if (line.empty()) continue;
    std::vector<CMatchReportRecord> records;
    ParseMatchReportLegs(line, i, msg.branch, &records);
    int first = -1;
    for (CMatchReportRecord& r : records) {
      r.pushAccount = msg.account;
      // The fill already listed (it came as a push first) is now known by its slot.
      const CString key = MatchReportKey(r);
      if (listedKeys.count(key) != 0) {
        // The key set can name a row that a later insert has pushed off the end of a full list, so
        // the row is searched for again. If it is gone, the record takes the normal insert path
        // below.
        auto listed = std::find_if(m_rows.begin(), m_rows.end(), [&](const CMatchReportRecord& o) {
          return o.branch == r.branch && o.pushAccount == r.pushAccount && MatchReportKey(o) == key;
        });
        if (listed != m_rows.end()) {
          // Only the slot number is taken over; the row keeps its place and texts. From now on
          // RemoveReplaced can find it by that slot.
          listed->lineIndex = i;
          // Remembered although nothing was inserted, so that a new second leg still goes under
          // the listed first leg.
          first = static_cast<int>(listed - m_rows.begin());
          continue;
        }
      }
      const int row = r.secondLeg && first >= 0 ? InsertRecordAt(std::move(r), first + 1) : InsertRecord(std::move(r));
      if (row < 0) continue;
      // The key was computed before r was moved from, and it is added so that the same fill in a
      // later slot of this message is recognised.
      listedKeys.insert(key);
      first = row;
      if (m_nTop > 0 && row < m_nTop) ++m_nTop;
      ++taken;
    }
  }
  // Removals alone also change the row count, so they need the layout as well.
  if (taken > 0 || removed > 0) Relayout();
  return taken;
}

// Rows that came through AddReports carry kNoSlot and so match no real slot number; they stay
// until AddFromMessage has given them one.
int CMatchReportGridWnd::RemoveReplaced(const CMatchReportLines& msg) {
  const std::set<int> slots(msg.replaced.begin(), msg.replaced.end());
  const size_t before = m_rows.size();
  std::erase_if(m_rows, [&](const CMatchReportRecord& r) {
    return r.branch == msg.branch && r.pushAccount == msg.account && slots.count(r.lineIndex) != 0;
  });
  const int removed = static_cast<int>(before - m_rows.size());
  if (removed > 0) {
    // Keeps the top index on an existing row, or at 0 for an empty list: top 8 with 5 rows left
    // becomes 4.
    m_nTop = std::min(m_nTop, std::max(0, static_cast<int>(m_rows.size()) - 1));
    // The rows have shifted, so the old index may now name another fill; the next mouse move finds
    // the row again.
    m_nHoverRow = -1;
    if (m_hWnd) Invalidate(FALSE);
  }
  return removed;
}

// Branch and account are tested apart, not as pairs: branches A, B with accounts 1, 2 also match a
// row of A and 2. With either list empty no row matches, so bRemove removes nothing and its
// absence empties the list.
int CMatchReportGridWnd::FilterAccounts(const std::vector<CString>& branches, const std::vector<CString>& accounts,
                                        BOOL bRemove) {
  const std::set<CString> branchSet(branches.begin(), branches.end()), accountSet(accounts.begin(), accounts.end());
  const size_t before = m_rows.size();
  std::erase_if(m_rows, [&](const CMatchReportRecord& r) {
    const bool match = branchSet.count(r.branch) != 0 && accountSet.count(r.pushAccount) != 0;
    return bRemove ? match : !match;
  });
  const int removed = static_cast<int>(before - m_rows.size());
  if (removed > 0) {
    m_nTop = std::min(m_nTop, std::max(0, static_cast<int>(m_rows.size()) - 1));
    m_nHoverRow = -1;
    Relayout();
    if (m_hWnd) Invalidate(FALSE);
  }
  return removed;
}

// The branches come in the order of their first row from the top, not sorted.
std::vector<CString> CMatchReportGridWnd::GetBranches() const {
  std::vector<CString> out;
  for (const CMatchReportRecord& r : m_rows)
    if (std::find(out.begin(), out.end(), r.branch) == out.end()) out.push_back(r.branch);
  return out;
}

// Walks down to the first row that is not newer than the record and inserts above it. With rows at
// 10:03, 10:02 and 10:01, a new 10:02 fill becomes row 1, above the older arrival of that second.
// This relies on the rows being in falling order of time.
int CMatchReportGridWnd::InsertRecord(CMatchReportRecord r) {
  size_t at = m_rows.size();
  for (size_t i = 0; i < m_rows.size(); ++i) {
    if (m_rows[i].time < r.time) {
      at = i;
      break;
    }
    if (m_rows[i].time == r.time) {
      // A push sent again brings fills already listed; only a fill of the same second can be one.
      const CString key = MatchReportKey(r);
      // The key is compared with all rows, not just those of this second, and a hit refuses the
      // record before anything has changed.
      for (const CMatchReportRecord& other : m_rows)
        if (MatchReportKey(other) == key) return -1;
      at = i;
      break;
    }
  }
  const size_t cap = static_cast<size_t>(kMaxRows);
  if (at == m_rows.size()) {
    // The record would go last in a full list, so it is older than every row kept and is dropped.
    if (m_rows.size() >= cap) return -1;
  } else {
    while (m_rows.size() >= cap) m_rows.pop_back();
  }
  // Still a valid position after the trimming: at was below the old size, so with one row popped
  // it is at most the new end.
  m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(r));
  return static_cast<int>(at);
}

// Ignores time altogether, so the caller answers for the place. Like InsertRecord it refuses a key
// already listed.
int CMatchReportGridWnd::InsertRecordAt(CMatchReportRecord r, int at) {
  const CString key = MatchReportKey(r);
  for (const CMatchReportRecord& other : m_rows)
    if (MatchReportKey(other) == key) return -1;
  if (at < 0 || at > static_cast<int>(m_rows.size())) return -1;
  m_rows.insert(m_rows.begin() + at, std::move(r));
  while (m_rows.size() > static_cast<size_t>(kMaxRows)) m_rows.pop_back();
  // Trimming happens after the insert and may take the new record itself: a second leg put at row
  // 300, under a first leg at row 299, is popped at once and reported as -1.
  return at < kMaxRows ? at : -1;
}

void CMatchReportGridWnd::Rebuild() {
  m_rows.clear();
  m_nTop = 0;
  Relayout();
}

// Without a window there is no DC to measure with, so the call does nothing. A missing font falls
// back to the one selected in the DC.
void CMatchReportGridWnd::Relayout() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  auto measure = [&](CFontRef* font, const CString& text) {
    return font != nullptr ? font->DoCalcTextSize(&dc, text) : dc.GetTextExtent(text);
  };
  // A line is as high as the text face's tallest character with a margin of one pixel above and
  // below and the line between rows; the header takes the font's height and six pixels.
  const int text = std::max(static_cast<int>(measure(m_pFonts[0], CString(ACP("國"))).cy), 1);
  m_nRowHeight = text + 3;
  m_nHeaderHeight = text + 6;
  for (int c = 0; c < kColumns; ++c) {
    const int sample = measure(m_pFonts[kSamples[c].digits ? 1 : 0], CString(ACP(kSamples[c].text))).cx;
    // The link column is measured by the link text its rows show, the others by their titles.
    const int second = measure(m_pFonts[0], c == kLink ? LinkText() : ColumnTitle(c)).cx;
    m_natural[c] = std::max(sample, second);
  }
  // The heights must be set first, because ScrollTo and FitColumns both count the visible rows
  // with them; FitColumns also needs the natural widths.
  ScrollTo(m_nTop);
  FitColumns();
  Invalidate(FALSE);
}

// Starts afresh from m_natural on each call, so columns dropped in a narrow window return when it
// widens.
void CMatchReportGridWnd::FitColumns() {
  if (!m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  std::copy(std::begin(m_natural), std::end(m_natural), std::begin(m_widths));
  int total = 0;
  for (int w : m_natural) total += w;
  // The bar covers the right edge, so its width is reserved under the same condition by which
  // LayoutScrollBar shows it.
  if (GetRowCount() > GetVisibleRowCount()) total += kScrollBarWidth;
  // What a narrow list leaves out first; the link, time and order number always stay.
  static constexpr int kDropOrder[] = {kQty, kPrice, kSide, kName, kKind, kAccount};
  // Stops as soon as the rest fits. With a total of 400, a client width of 350 and a quantity of
  // 60, only the quantity goes. If even the three fixed columns are too wide, they keep their
  // natural widths and run past the edge.
  for (int c : kDropOrder) {
    if (rc.Width() >= total) break;
    total -= m_widths[c];
    m_widths[c] = 0;
  }
  int shown = 0;
  for (int c = 0; c < kColumns; ++c)
    if (m_widths[c] > 0) ++shown;
  // Total still includes the reserved bar, so the spare width never reaches under it. A spare of
  // 25 over nine columns gives 2 to each and the remaining 7 to the quantity.
  if (rc.Width() > total && shown > 0) {
    const int spare = rc.Width() - total;
    for (int c = 0; c < kColumns; ++c)
      if (m_widths[c] > 0) m_widths[c] += spare / shown;
    if (m_widths[kQty] > 0) m_widths[kQty] += spare % shown;
  }
}

int CMatchReportGridWnd::GetVisibleRowCount() const {
  if (!m_hWnd) return 0;
  CRect rc;
  GetClientRect(&rc);
  // A row cut off at the bottom does not count: height 200, header 20 and row height 18 give 10
  // rows, height 199 gives 9. A window lower than its header gives 0.
  return std::max(0, (rc.Height() - m_nHeaderHeight) / std::max(m_nRowHeight, 1));
}

CString CMatchReportGridWnd::CellText(const CMatchReportRecord& r, int nColumn) const {
  // A second leg's row continues the one above it: no link, time, order or account of its own.
  if (r.secondLeg && nColumn <= kAccount) return CString();
  switch (nColumn) {
    case kLink: return LinkText();
    case kAccount: return r.accountText;
    case kTime: return r.timeText;
    case kOrderNo: return r.orderNo;
    // A record without a name shows its symbol instead.
    case kName: return r.symbolName.IsEmpty() ? r.symbol : r.symbolName;
    case kSide: return r.sideText;
    case kKind: return r.kindText;
    case kPrice: return r.priceText;
    case kQty: return r.qtyText;
    default: return CString();
  }
}

// The highest top row still fills the window: 25 rows with 10 visible allow 0 to 15. It does not
// repaint; callers invalidate themselves.
void CMatchReportGridWnd::ScrollTo(int nTop) {
  const int last = std::max(0, GetRowCount() - GetVisibleRowCount());
  m_nTop = std::clamp(nTop, 0, last);
  LayoutScrollBar();
}

void CMatchReportGridWnd::UpdateScrollBar() {
  if (!m_hWnd) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  // By the Win32 rule the highest position is nMax - nPage + 1, here 24 - 10 + 1 = 15 for 25 rows
  // and 10 visible, the same limit ScrollTo sets.
  si.nMax = std::max(0, GetRowCount() - 1);
  si.nPage = static_cast<UINT>(GetVisibleRowCount());
  si.nPos = m_nTop;
  if (m_scrollBar.GetSafeHwnd()) m_scrollBar.SetScrollInfo(&si, TRUE);
}

void CMatchReportGridWnd::LayoutScrollBar() {
  if (!m_hWnd || !m_scrollBar.GetSafeHwnd()) return;
  CRect rc;
  GetClientRect(&rc);
  if (GetRowCount() > GetVisibleRowCount()) {
    m_scrollBar.MoveWindow(rc.right - kScrollBarWidth, rc.top, kScrollBarWidth, rc.Height());
    m_scrollBar.ShowWindow(SW_SHOW);
    UpdateScrollBar();
  } else {
    m_scrollBar.ShowWindow(SW_HIDE);
    m_scrollBar.MoveWindow(0, 0, 0, 0);
    m_nTop = 0;
  }
}

void CMatchReportGridWnd::OnColorSetChange() {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  // The bar holds a style of its own and must be told; the list asks for its colours at each
  // paint, so a repaint is enough.
  if (m_scrollBar.GetSafeHwnd()) m_scrollBar.ColorSetChange(scheme != nullptr ? scheme->GetStyle() : 0);
  if (m_hWnd) Invalidate(FALSE);
}

// Serves both the screen and PrintTo, so it draws only from the rectangle given and the stored
// layout.
void CMatchReportGridWnd::DrawAll(CDC* pDC, const CRect& rc) {
  CColorScheme* scheme = GetPaintHost()->GetColorScheme(this);
  auto color = [scheme](int id) { return scheme != nullptr ? scheme->GetColor(id) : (id == 20 ? RGB(0, 0, 0) : RGB(255, 255, 255)); };
  const int style = scheme != nullptr ? scheme->GetStyle() : 0;
  // Fills the whole area first, as OnEraseBkgnd paints nothing and rows and columns may not cover
  // everything.
  pDC->FillSolidRect(&rc, color(20));
  // Mode, text colour and font are kept to be put back at the end, since PrintTo passes a DC that
  // belongs to its caller.
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const COLORREF oldColor = pDC->GetTextColor();
  CFont* fonts[2] = {m_pFonts[0] ? m_pFonts[0]->GetFont() : nullptr, m_pFonts[1] ? m_pFonts[1]->GetFont() : nullptr};
  CFont* oldFont = fonts[0] ? pDC->SelectObject(fonts[0]) : nullptr;
  // The header: each title on a raised cell of the list colours (50 inside, 52/53 the frame),
  // shrunk to "..." where even "國..." does not fit.
  int x = rc.left;
  pDC->SetTextColor(color(56));
  const int minTitle = pDC->GetTextExtent(ACP("國...")).cx;
  for (int c = 0; c < kColumns; ++c) {
    CRect cell(x, rc.top, x + m_widths[c], rc.top + m_nHeaderHeight);
    x = cell.right;
    if (cell.Width() <= 0) continue;
    CRect inner = cell;
    inner.DeflateRect(1, 1);
    pDC->FillSolidRect(&inner, color(50));
    pDC->Draw3dRect(&cell, color(52), color(53));
    const CString title = inner.Width() < minTitle ? CString("...") : ColumnTitle(c);
    inner.DeflateRect(2, 0);
    pDC->DrawText(title, &inner, ColumnAlign(c) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
  int y = rc.top + m_nHeaderHeight;
  // Runs until the bottom edge, so a partly visible last row is drawn too. The bands count from
  // the top row shown, so they stay in place while the texts scroll.
  for (int row = m_nTop; row < GetRowCount() && y < rc.bottom; ++row, y += m_nRowHeight) {
    const CMatchReportRecord& r = m_rows[static_cast<size_t>(row)];
    // Lines in alternating bands.
    pDC->FillSolidRect(rc.left, y, rc.Width(), m_nRowHeight, color((row - m_nTop) % 2 ? 59 : 58));
    x = rc.left;
    for (int c = 0; c < kColumns; ++c) {
      CRect cell(x, y, x + m_widths[c], y + m_nRowHeight);
      x = cell.right;
      if (cell.Width() <= 0) continue;
      if (CFont* f = fonts[IsDigitColumn(c) ? 1 : 0]) pDC->SelectObject(f);
      // The fill line palette knows the columns by their numbers.
      pDC->SetTextColor(GetMatchReportTextColor(style, c, r.side));
      // A price of 0 or QUOTE_NOVALUE is no real price and must not match a limit field holding
      // the same value.
      if (c == kPrice && r.price != 0 && r.price != QUOTE_NOVALUE && (r.price == r.limitUp || r.price == r.limitDown)) {
        // The limit-up and limit-down backgrounds; a price at both limits is at the upper one.
        pDC->FillSolidRect(&cell, color(r.price == r.limitUp ? 31 : 33));
        pDC->SetTextColor(color(347));
      }
      if (c == kLink) {
        // The link starts at the cell's left edge, where the mouse finds it; under the mouse it
        // is underlined over its text's width.
        CRect link = cell;
        link.DeflateRect(1, 1);
        pDC->SetTextColor(color(21));
        pDC->DrawText(CellText(r, c), &link, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        // A second leg's link cell is empty, so there is no text to underline.
        if (row == m_nHoverRow && !r.secondLeg) {
          const int w = std::min(pDC->GetTextExtent(LinkText()).cx, link.Width());
          pDC->FillSolidRect(link.left, link.bottom - 1, w, 1, color(21));
        }
        continue;
      }
      // A margin as the titles have, so that a right-aligned cell does not run into the next.
      CRect text = cell;
      text.DeflateRect(2, 0);
      pDC->DrawText(CellText(r, c), &text, ColumnAlign(c) | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    }
  }
  if (oldFont) pDC->SelectObject(oldFont);
  pDC->SetTextColor(oldColor);
  pDC->SetBkMode(oldMode);
}

void CMatchReportGridWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  DrawAll(&dc, rc);
}

BOOL CMatchReportGridWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CMatchReportGridWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A taller window may show more rows than remain below the top: with 25 rows and top 15, growing
  // from 10 to 12 visible rows moves the top to 13. The measured heights and natural widths do not
  // depend on the size, so Relayout is not needed.
  ScrollTo(m_nTop);
  FitColumns();
  Invalidate(FALSE);
}

void CMatchReportGridWnd::PrintTo(CDC* pDC, int nScale) {
  if (pDC == nullptr || !m_hWnd) return;
  CRect rc;
  GetClientRect(&rc);
  DrawAll(pDC, rc);
  // The bar is a window of its own that DrawAll does not draw, so it is printed separately.
  if (m_scrollBar.GetSafeHwnd() && m_scrollBar.IsWindowVisible()) {
    CRect bar;
    m_scrollBar.GetWindowRect(&bar);
    ScreenToClient(&bar);
    // The viewport origin is in device units, hence the scale: a bar at x = 284 printed at scale 2
    // starts at 568. The call returns the former origin, which is restored afterwards.
    const CPoint old = pDC->OffsetViewportOrg(bar.left * std::max(nScale, 1), bar.top * std::max(nScale, 1));
    m_scrollBar.Printing(pDC);
    pDC->SetViewportOrg(old);
  }
}

void CMatchReportGridWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
  // Nothing to scroll while every row is in view.
  if (GetRowCount() <= GetVisibleRowCount()) return;
  // At least one row, so that paging still moves in a window too low for a whole row.
  const int page = std::max(1, GetVisibleRowCount());
  switch (nSBCode) {
    case SB_LINEUP: ScrollTo(m_nTop - 1); break;
    case SB_LINEDOWN: ScrollTo(m_nTop + 1); break;
    case SB_PAGEUP: ScrollTo(m_nTop - page); break;
    case SB_PAGEDOWN: ScrollTo(m_nTop + page); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: ScrollTo(static_cast<int>(nPos)); break;
    default: return;
  }
  Invalidate(FALSE);
}

void CMatchReportGridWnd::OnKeyDown(UINT nChar, UINT, UINT) {
  // Backspace and Space are the pane's keys.
  if (nChar == VK_BACK || nChar == VK_SPACE) {
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_KEYDOWN, nChar, 0);
    return;
  }
  // Tests the bar's own visible style, which LayoutScrollBar sets and clears; a hidden bar means
  // all rows fit.
  if (!m_scrollBar.GetSafeHwnd() || (m_scrollBar.GetStyle() & WS_VISIBLE) == 0) return;
  const struct {
    UINT key;
    UINT code;
  } keys[] = {{VK_UP, SB_LINEUP}, {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN}};
  // Keys go through WM_VSCROLL so that OnVScroll alone does the clamping and repainting.
  for (const auto& k : keys)
    if (k.key == nChar) SendMessage(WM_VSCROLL, k.code, reinterpret_cast<LPARAM>(m_scrollBar.m_hWnd));
}

// The arrow and paging keys reach OnKeyDown only while the list has the focus.
void CMatchReportGridWnd::OnLButtonDown(UINT, CPoint) { SetFocus(); }

int CMatchReportGridWnd::RowAt(CPoint point) const {
  if (point.y < m_nHeaderHeight || m_nRowHeight <= 0) return -1;
  // With top row 5, header 20 and row height 18, y = 60 gives 5 + 40 / 18 = row 7. The x position
  // is not looked at.
  const int row = m_nTop + (point.y - m_nHeaderHeight) / m_nRowHeight;
  return row < GetRowCount() ? row : -1;
}

int CMatchReportGridWnd::LinkTextWidth() const {
  CClientDC dc(const_cast<CMatchReportGridWnd*>(this));
  return m_pFonts[0] != nullptr ? m_pFonts[0]->DoCalcTextSize(&dc, LinkText()).cx : dc.GetTextExtent(LinkText()).cx;
}

// Writes *pRow only when it returns true. The extra pixel in the width makes up for DrawAll
// starting the text one pixel inside the cell.
bool CMatchReportGridWnd::OnLink(CPoint point, int* pRow) const {
  const int row = RowAt(point);
  // The link text runs from the cell's left edge (the list's own).
  const int w = std::min(LinkTextWidth() + 1, m_widths[kLink]);
  if (row < 0 || point.x < 0 || point.x >= w) return false;
  *pRow = row;
  return true;
}

void CMatchReportGridWnd::SetHoverRow(int nRow) {
  // Mouse moves come in quick succession, so the list is repainted only when the row changes.
  if (nRow == m_nHoverRow) return;
  m_nHoverRow = nRow;
  Invalidate(FALSE);
}

void CMatchReportGridWnd::OnMouseMove(UINT, CPoint point) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
    // Windows sends WM_MOUSELEAVE only on request, and once per request. If the request fails, the
    // flag stays false and the next move tries again.
    m_bTracking = ::TrackMouseEvent(&tme) != FALSE;
  }
  int row = -1;
  if (OnLink(point, &row)) SetHoverRow(row);
  else if (point.x < m_widths[kLink]) SetHoverRow(-1);
}

BOOL CMatchReportGridWnd::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
  return TRUE;
}

void CMatchReportGridWnd::OnMouseLeave() {
  // The request is used up, so the next move into the list must make a new one.
  m_bTracking = false;
  SetHoverRow(-1);
}

void CMatchReportGridWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
  // The link's cell opens the account's page; a second leg's row has no link of its own.
  const int row = point.x >= 0 && point.x < m_widths[kLink] ? RowAt(point) : -1;
  CWnd* parent = GetParent();
  // An empty account stands for no row, a second leg or a fill without account, and all three get
  // the default handling. Past that test the row is known to be valid.
  const CString account = row >= 0 && !GetRow(row).secondLeg ? GetRow(row).accountText : CString();
  if (account.IsEmpty() || parent == nullptr) {
    CWnd::OnLButtonDblClk(nFlags, point);
    return;
  }
  // Lives on this stack frame, which is why the message is sent and not posted; the receiver may
  // use the pointer only during the call.
  CMatchReportRowOpen open{account, GetRow(row).market};
  const UINT message = OpenRowMessage();
  parent->SendMessage(message, reinterpret_cast<WPARAM>(&open), static_cast<LPARAM>(message));
}
