/*
 * Shows a sector's members as a table of quote cells with an optional bar column, and scrolls,
 * pages and marks it. Quotes are read through the host's stock keys into row texts; ratios come
 * next, then their differences from the reference ratios, then the bars, because the later steps
 * read the earlier ones. Painting takes its texts and numbers from these stored results, with the
 * top row added to the row in view to get the member. Timers clear old change marks, turn the
 * pages and watch the cursor while a name is underlined.
 */
#include "miratholm/panes/sector/CSectorMemberGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>

#include "clientlibs/goxStock/CStockKey.h"
#include "clientlibs/goxStock/StockFieldID.h"
#include "miratholm/common/global/SysParam.h"
#include "miratholm/common/paint/DCGuards.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/common/text/SymbolNames.h"
#include "miratholm/layout/settings/CModeData.h"
#include "miratholm/layout/settings/sector/CSectorModeData.h"
#include "miratholm/panes/sector/CSectorDynamicWnd.h"
#include "miratholm/panes/sector/SectorHost.h"
#include "miratholm/panes/sector/SectorValues.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/afxmsg.h"
#include "platform/win32/codepage.h"

namespace {

using sector::kBarColumn;
using sector::kMemberColumns;
using sector::kNoRatio;

// Ids that Color() hands to the host to be turned into colours; the grid line below is a fixed RGB
// value instead.
constexpr int kColBack = 20, kColText = 21, kColFlat = 27, kColUp = 28, kColDown = 29, kColShareBar = 34;
constexpr int kColMarkFill = 35, kColHeader = 50, kColEdgeLight = 52, kColEdgeDark = 53, kColHeaderText = 56;
constexpr int kColMarker = 57, kColRowEven = 58, kColRowOdd = 59, kColMarkFrame = 60, kColAxis = 73;
constexpr COLORREF kGridLine = RGB(119, 120, 123);
constexpr int kScrollWidth = 16;
constexpr UINT kStrPageTip = 43671, kStrFirstTitle = 40302, kStrNationalTitle = 62697;

CString Acp(const char* utf8) { return CString(Utf8ToAcp(utf8).c_str()); }

// Without a font the width is 0, so the layout code can go on without testing for null.
int TextWidth(CFontRef* font, CDC* dc, const CString& text) {
  return font != nullptr ? static_cast<int>(font->CalcTextSizeCached(dc, text).cx) : 0;
}
// The mean of eight wide capitals, rounded down: a sample 100 pixels wide gives 12.
int AverageWidth(CFontRef* font, CDC* dc) { return TextWidth(font, dc, "MMMMWWWW") / 8; }
// At least 1 when there is a font, and 7 without one, so widths built from it do not collapse to
// 0.
int WidestDigit(CFontRef* font) { return font != nullptr ? std::max(font->GetDigitWidth(), 1) : 7; }

// The old pen is selected back before the local pen is destroyed, since a GDI object must not be
// deleted while a DC still holds it. LineTo leaves out the end point itself.
void Line(CDC* dc, int x1, int y1, int x2, int y2, COLORREF colour) {
  CPen pen(PS_SOLID, 1, colour);
  CPen* old = dc->SelectObject(&pen);
  dc->MoveTo(x1, y1);
  dc->LineTo(x2, y2);
  dc->SelectObject(old);
}

}  // namespace

BEGIN_MESSAGE_MAP(CSectorMemberGrid, CGridWnd)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_VSCROLL()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
  ON_BN_CLICKED(kIdPageButton, OnPageButton)
END_MESSAGE_MAP()

CSectorModeData* CSectorMemberGrid::Settings() const { return m_host ? m_host->SectorSettings() : nullptr; }

COLORREF CSectorMemberGrid::Color(int id) const { return m_host ? m_host->SectorColor(id) : RGB(0, 0, 0); }

// Whole seconds, from the m_now hook if one is set. Marks are stored and compared in this unit, so
// everything that handles them has to take its time from here.
long CSectorMemberGrid::Now() const { return m_now ? m_now() : static_cast<long>(std::time(nullptr)); }

BOOL CSectorMemberGrid::Create(ISectorHost* host, CWnd* parent) {
  // Set before the window is created, so that messages arriving during creation already find the
  // host.
  m_host = host;
  if (!CGridWnd::Create(parent, CRect(0, 0, 0, 0), kId)) return FALSE;
  CColorScheme* scheme = host ? host->SectorScheme() : nullptr;
  if (!m_scroll.Create(nullptr, nullptr, WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kIdScrollBar, nullptr,
                       scheme ? scheme->GetStyle() : 0))
    return FALSE;
  // A push-like check box: pressed while the pages turn by themselves.
  if (!m_pageButton.Create(Acp("頁"), WS_CHILD | BS_CHECKBOX | BS_PUSHLIKE | BS_CENTER, CRect(0, 0, 0, 0), this,
                           kIdPageButton))
    return FALSE;
  // The tip is optional: if it cannot be created the grid still works, whereas a missing scroll
  // bar or button makes Create fail.
  if (m_pageTip.Create(this)) {
    CString tip;
    tip.LoadString(kStrPageTip);
    m_pageTip.AddWindowTool(&m_pageButton, tip);
  }
  EnableColumnResize(FALSE);
  // The mark timer ticks far faster than the one-second clock of the marks, so an expired mark
  // goes soon after its second is over. The page timer keeps its 3 seconds until SetAutoPage sees
  // a new state or period.
  SetTimer(kMarkTimer, 100, nullptr);
  SetTimer(kPageTimer, 3000, nullptr);
  return TRUE;
}

void CSectorMemberGrid::OnDestroy() {
  KillTimer(kMarkTimer);
  KillTimer(kPageTimer);
  KillTimer(kHoverTimer);
  CGridWnd::OnDestroy();
}

// ---- Columns ------------------------------------------------------------------------------

CString CSectorMemberGrid::BarTitle() {
  CSectorModeData* md = Settings();
  CString t;
  // Types 1 to 3 take the first to third title; another type leaves the title empty, and missing
  // settings count as type 1.
  const int type = md ? md->GetType() : 1;
  if (type >= 1 && type <= 3) t.LoadString(static_cast<UINT>(kBarTitles[type - 1]));
  return t;
}

void CSectorMemberGrid::SetupColumns() {
  CSectorModeData* md = Settings();
  if (md == nullptr) return;
  CFontRef* font = md->GetFont(0);
  // Without a window the DC is that of the screen, so texts can be measured before the grid is
  // created.
  CClientDC dc(m_hWnd ? this : nullptr);
  const int w = AverageWidth(font, &dc), c = TextWidth(font, &dc, Acp("國")) / 2;
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  const bool bar = md->GetShowChart() && md->GetLayout() == 1;
  const int reserve = NeedsScrollBar() ? kScrollWidth : 0;
  const int barWidth = bar ? 30 * c : 0, data = bar ? 9 : 8;
  // Starting widths, which RecalcColumns fits again later. With a client width of 800, w = 10, c =
  // 8, the bar shown and no scroll bar, 800 - 240 - 80 leaves 480, and 480 / 9 gives 53 for a data
  // column.
  const int each = (client.Width() - reserve - barWidth - 8 * w) / data;
  for (int i = 0; i < kBarColumn; ++i) {
    CString title;
    // The titles have consecutive string ids, so column 3 loads 40305; the first column has a
    // title of its own when a national index is set.
    title.LoadString(i == 0 && md->GetNationalIndex() ? kStrNationalTitle : kStrFirstTitle + static_cast<UINT>(i));
    AddColumn(title, i == 0 ? 8 * w : each, TRUE);
  }
  if (bar) AddColumn(BarTitle(), barWidth, TRUE);
}

void CSectorMemberGrid::FixColumns() {
  // SetupColumns adds the bar column last, so the column count alone tells whether it exists.
  const int n = GetColumnCount() > kBarColumn ? kMemberColumns : kBarColumn;
  SetFixedColumns(n);
  ScrollToColumn(n + 1);
}

CString CSectorMemberGrid::SampleText(int col) {
  CSectorModeData* md = Settings();
  switch (col) {
    case 0: {
      // For 8 and 19 rows the width comes from a fixed sample and does not depend on the names
      // loaded.
      const int n = Rows();
      if (n == 8) return Acp("國國國國(8)");
      if (n == 19) return Acp("國國國國國國");
      // The longest name is chosen by GetLength, not by measured width, and the first one wins a
      // tie. With no rows, or with empty names throughout, the fixed sample is used.
      const sector::MemberRow* longest = nullptr;
      for (const sector::MemberRow& r : m_rows)
        if (longest == nullptr || r.name.GetLength() > longest->name.GetLength()) longest = &r;
      return longest == nullptr || longest->name.IsEmpty() ? Acp("國國國國(8)") : longest->name;
    }
    // The shorter time form goes with the first index key; ReadMemberQuote is given the same
    // condition, so sample and cell text have to follow it together.
    case 1: return m_host && m_host->GetIndexStockKey(0) ? "99:990" : "99:99:990";
    case 2:
    case 5: return "9999.99";
    case 3:
    case 4:
    case 6:
    case 7:
    case 8: return "99.990";
    case kBarColumn: return Acp("國國國國國0");
    default: (void)md; return Acp("國國國國");
  }
}

// The space kept left of the names for the selection marker. Column fitting, DrawCell and
// UpdateHover must use the same width, or the clickable part of a name would shift away from the
// drawn one.
int CSectorMemberGrid::MarkerWidth(CDC* dc) {
  CSectorModeData* md = Settings();
  CString marker;
  GetMoreMarkText(&marker, this);
  return md && !marker.IsEmpty() ? TextWidth(md->GetFont(0), dc, marker) : 0;
}

void CSectorMemberGrid::RecalcColumns() {
  CSectorModeData* md = Settings();
  // Nothing is laid out before the fonts and columns exist; the widths set so far stay.
  if (md == nullptr || md->GetFont(2) == nullptr || GetColumnCount() == 0) return;
  CFontRef* text = md->GetFont(0);
  CFontRef* digit = md->GetFont(1);
  CClientDC dc(m_hWnd ? this : nullptr);
  sector::MemberColumnFit fit;
  fit.count = std::min(GetColumnCount(), kMemberColumns);
  for (int i = 0; i < fit.count; ++i) {
    const CString sample = SampleText(i);
    // Names are drawn in the text font and numbers in the digit font, so the sample is measured in
    // both and the larger width counts: 40 and 44 give 44.
    const int a = TextWidth(text, &dc, sample), b = TextWidth(digit, &dc, sample);
    CFontRef* wider = b > a ? digit : text;
    fit.sample[i] = std::max(a, b);
    // Room for the triangle that DrawCell puts in front of the change.
    if (i == 3 && md->GetShowUpDownSymbol()) fit.sample[i] += AverageWidth(wider, &dc);
    if (i == 0) fit.sample[i] += MarkerWidth(&dc);
  }
  fit.showTable = md->GetShowTable() != 0;
  for (int i = 0; i < 8; ++i) fit.showField[i] = md->GetShowField(i) != 0;
  fit.barShown = md->GetLayout() == 1 && GetColumnCount() > kBarColumn;
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  fit.clientWidth = client.Width();
  // In the second full-screen mode the scroll bar lies outside the client area.
  fit.scrollReserve = NeedsScrollBar() && !(m_hWnd && IsFrameInFullScreenMode2(this)) ? kScrollWidth : 0;
  // Reads the sample widths, the show flags and the client width, and fills fit.visible and
  // fit.width for the loop below.
  sector::FitMemberColumns(fit);
  for (int i = 0; i < fit.count; ++i) {
    SetColumnVisible(i, fit.visible[i] ? TRUE : FALSE);
    m_columns[i].width = fit.width[i];
  }
  ShowHeader(md->GetShowHeader() ? TRUE : FALSE);
  // The base class recalculates last, when the new widths, the visibility and the header state are
  // in place.
  CGridWnd::RecalcColumns();
}

// ---- Rows ---------------------------------------------------------------------------------

void CSectorMemberGrid::SetMemberCount(int n) {
  // The vectors of row data grow and shrink together. If one allocation fails they are emptied
  // together, so a row index good for one of them stays good for the others.
  n = std::max(n, 0);
  try {
    m_rows.assign(static_cast<size_t>(n), sector::MemberRow());
    m_rowSymbols.assign(static_cast<size_t>(n), CString());
    m_ratios.assign(static_cast<size_t>(n), kNoRatio);
    m_refRatios.assign(static_cast<size_t>(n), kNoRatio);
    m_differences.assign(static_cast<size_t>(n), kNoRatio);
  } catch (const std::bad_alloc&) {
    m_rows.clear();
    m_rowSymbols.clear();
    m_ratios.clear();
    m_refRatios.clear();
    m_differences.clear();
  }
  // Also clears the bars and their scale, which the assignments above do not touch.
  ResetRows();
  // The scroll position survives a new count if its row still exists: with 5 rows a top of 4 stays
  // and a top of 5 goes to 0. An empty grid ends at 0.
  if (m_top >= std::max(Rows(), 1)) m_top = 0;
}

void CSectorMemberGrid::ResetRows() {
  for (sector::MemberRow& r : m_rows) r = sector::MemberRow();
  // kNoRatio stands for a missing value, as 0 is a real ratio. The bars start from 0, which paints
  // the axis without a bar.
  std::fill(m_ratios.begin(), m_ratios.end(), kNoRatio);
  std::fill(m_refRatios.begin(), m_refRatios.end(), kNoRatio);
  std::fill(m_differences.begin(), m_differences.end(), kNoRatio);
  std::fill(std::begin(m_bars), std::end(m_bars), 0.0);
  m_barMax = 0;
  m_changeChars = 0;
}

void CSectorMemberGrid::RefreshAll(BOOL reload) {
  if (reload) {
    // The rows as they were, by member: a member that moved to another row (the order changed)
    // keeps its marks and is marked where its own texts changed.
    std::map<CString, sector::MemberRow> before;
    // Copied before the first ReloadRow, which overwrites rows in place: if A and B change places,
    // loading B into row 0 destroys A's old texts, which row 1 still needs. Empty symbols are left
    // out so that a row without a key finds nothing; of two rows with one symbol the first is
    // kept.
    for (int r = 0; r < Rows(); ++r)
      if (!m_rowSymbols[static_cast<size_t>(r)].IsEmpty())
        before.emplace(m_rowSymbols[static_cast<size_t>(r)], m_rows[static_cast<size_t>(r)]);
    for (int r = 0; r < Rows(); ++r) {
      CStockKey* key = m_host ? m_host->GetMemberStockKey(r) : nullptr;
      CString symbol;
      if (key) key->GetID(symbol);
      const auto was = before.find(symbol);
      ReloadRow(r, key, symbol, was == before.end() ? nullptr : &was->second);
    }
  }
  // The order matters: differences are computed from the ratios, and bars from both.
  RefreshRatios();
  RefreshDifferences();
  RefreshBars();
}

void CSectorMemberGrid::ReloadRow(int row, CStockKey* key, const CString& symbol, const sector::MemberRow* before) {
  sector::MemberRow& r = m_rows[static_cast<size_t>(row)];
  const sector::MemberQuote q = sector::ReadMemberQuote(key, m_host && m_host->GetIndexStockKey(0));
  // A member not seen before, or one without a quote, starts with no marks, so a first fill does
  // not light up the whole row.
  if (before == nullptr || !q.present) {
    sector::FillMemberRow(r, q);
    for (long& m : r.markUntil) m = 0;
  } else {
    const sector::MemberRow was = *before;
    // The old row is taken over first so that marks still running go with the member; the new
    // quote is then filled in on top.
    r = was;
    sector::FillMemberRow(r, q);
    // A mark made in second 10 gets the end 11 and is cleared in second 12, so it lasts between
    // one and two seconds, depending on where in the second it began.
    const long until = Now() + 1;
    // Old and new texts in pairs, where entry c - 1 belongs to column c. The volume in column 5 is
    // compared as a number instead, and the ratio columns after it are not marked here.
    const CString* cells[][2] = {
        {&was.time, &r.time}, {&was.price, &r.price}, {&was.change, &r.change}, {&was.changeRatio, &r.changeRatio}};
    std::vector<int> changed;
    for (int c = 1; c <= 4; ++c)
      if (*cells[c - 1][0] != *cells[c - 1][1]) changed.push_back(c);
    if (was.volume != r.volume) changed.push_back(5);
    // The marks and the symbol are stored for the whole row before the first FlashCell, because
    // that call repaints at once.
    for (int c : changed) r.markUntil[c] = until;
    m_rowSymbols[static_cast<size_t>(row)] = symbol;
    // The changed cells of a shown row are painted marked at once; while the page's border is
    // dragged they wait for the pane's repaint.
    if (m_hWnd && !(m_host && m_host->IsDraggingSplitter()))
      for (int c : changed) FlashCell(row, c);
    return;
  }
  // A row without a quote keeps no symbol, so its next quote is taken as new and not as a change.
  m_rowSymbols[static_cast<size_t>(row)] = q.present ? symbol : CString();
}

void CSectorMemberGrid::RefreshRow(int row, BOOL reload) {
  if (row < 0 || row >= Rows()) return;
  if (reload) {
    CStockKey* key = m_host ? m_host->GetMemberStockKey(row) : nullptr;
    CString symbol;
    if (key) key->GetID(symbol);
    const sector::MemberRow was = m_rows[static_cast<size_t>(row)];
    // The old row is passed on only if the same member is still in it; otherwise the texts of two
    // different members would be compared and marked.
    ReloadRow(row, key, symbol, symbol == m_rowSymbols[static_cast<size_t>(row)] ? &was : nullptr);
  }
  RefreshRatio(row);
  RefreshDifferences();
  // Redone for the whole grid, because one row can change the largest value, to which the other
  // bars are scaled.
  RefreshBars();
}

bool CSectorMemberGrid::IsMarked(const CString& symbol, int col) const {
  const long now = Now();
  for (int r = 0; r < Rows(); ++r)
    if (m_rowSymbols[static_cast<size_t>(r)] == symbol && col >= 0 && col < kMemberColumns) {
      const long until = m_rows[static_cast<size_t>(r)].markUntil[col];
      return until != 0 && now <= until;
    }
  return false;
}

double SectorMemberRatio(ISectorHost* host, CStockKey* key) {
  if (host == nullptr) return kNoRatio;
  CSectorModeData* md = host->SectorSettings();
  const auto valid = [&](int n) {
    CStockKey* k = host->GetIndexStockKey(n);
    return k != nullptr && k->IsQuoteValid();
  };
  // The share is of the market's volume: it needs the index (both, for the group of both markets).
  if (md && md->GetGroupIdx().CompareNoCase("2") == 0 ? !(valid(0) && valid(1)) : !valid(0)) return kNoRatio;
  if (key == nullptr || !key->IsQuoteValid()) return kNoRatio;
  CString text;
  // The returned number serves only to detect a missing value; the ratio itself is parsed from the
  // text filled in by the same call.
  if (key->GetDoubleFieldString(159, text) != -2147483648.0) return std::atof(text);
  return kNoRatio;
}

void CSectorMemberGrid::RefreshRatio(int row) {
  if (row < 0 || row >= Rows()) return;
  m_ratios[static_cast<size_t>(row)] = m_host ? SectorMemberRatio(m_host, m_host->GetMemberStockKey(row)) : kNoRatio;
}

void CSectorMemberGrid::RefreshRatios() {
  for (int r = 0; r < Rows(); ++r) RefreshRatio(r);
}

void CSectorMemberGrid::RefreshRefRatios() {
  for (int r = 0; r < Rows(); ++r) {
    CStockKey* key = m_host ? m_host->GetMemberStockKey(r) : nullptr;
    // A member without a key also keeps its last reference ratio.
    if (key == nullptr) continue;
    CString text;
    // A raw 0 is no average yet: the last one stays.
    if (key->GetFieldString(177, text, 0) != 0) m_refRatios[static_cast<size_t>(r)] = std::atof(text) * 100;
  }
  // The differences depend on the reference ratios and the bars on the differences, so both must
  // follow.
  RefreshDifferences();
  RefreshBars();
}

void CSectorMemberGrid::RefreshDifferences() { m_differences = sector::RatioDifferences(m_ratios, m_refRatios); }

void CSectorMemberGrid::RefreshBars() {
  std::fill(std::begin(m_bars), std::end(m_bars), 0.0);
  m_barMax = 0;
  m_changeChars = 0;
  CSectorModeData* md = Settings();
  const int type = md ? md->GetType() : 0;
  for (int r = 0; r < Rows(); ++r) {
    const sector::MemberRow& row = m_rows[static_cast<size_t>(r)];
    // Taken over the whole table, not just the rows in view, so the triangles in the change column
    // keep their place while scrolling.
    m_changeChars = std::max(m_changeChars, row.changeChars);
    // Bars are kept for rows 0 to 99; DrawCell takes 0 for later rows. The test comes after the
    // text length so that later rows still count there.
    if (r >= 100) continue;
    m_bars[r] = sector::MemberBarValue(type, row.changeRatioValue, m_ratios[static_cast<size_t>(r)],
                                       m_differences[static_cast<size_t>(r)]);
    m_barMax = std::max(m_barMax, std::fabs(m_bars[r]));
  }
}

void CSectorMemberGrid::RefreshNames() {
  // Replaces the names alone; quotes and running marks stay, and nothing is repainted here.
  for (int r = 0; r < Rows(); ++r) {
    CStockKey* key = m_host ? m_host->GetMemberStockKey(r) : nullptr;
    CString name("--");
    if (key) key->GetName(name);
    m_rows[static_cast<size_t>(r)].name = name;
  }
}

BOOL CSectorMemberGrid::IsRowCurrent(CStockKey* key, int row) {
  if (key == nullptr || !HasRows()) return FALSE;
  // A row outside the table counts as current, while a null key or an empty grid does not.
  if (row < 0 || row >= Rows()) return TRUE;
  // Reads the quote afresh and compares it with the stored row without changing the row.
  return sector::MemberRowEquals(m_rows[static_cast<size_t>(row)],
                                 sector::ReadMemberQuote(key, m_host && m_host->GetIndexStockKey(0)))
             ? TRUE
             : FALSE;
}

double CSectorMemberGrid::GetValue(int array, int row) const {
  // Arrays 0, 1 and 2 are the ratios, reference ratios and differences. Another array or a row out
  // of range gives 0.0, not kNoRatio.
  const std::vector<double>* a = array == 0 ? &m_ratios : array == 1 ? &m_refRatios : array == 2 ? &m_differences : nullptr;
  return a && row >= 0 && row < static_cast<int>(a->size()) ? (*a)[static_cast<size_t>(row)] : 0.0;
}

// The order matters. The rows must be sized before they are filled, and the reference ratios must
// be there when RefreshAll computes the differences. The row height decides how many rows fit, so
// it comes before the scroll bar, and the column widths come last because they depend on both the
// names and the scroll bar.
void CSectorMemberGrid::Rebuild(int members) {
  DeleteAllColumns();
  SetupColumns();
  FixColumns();
  SetMemberCount(members);
  UpdateRowHeight();
  RefreshRefRatios();
  RefreshAll(TRUE);
  ApplyAutoPageSettings();
  LayoutScrollBar();
  RecalcColumns();
  if (m_hWnd) Invalidate(FALSE);
}

void CSectorMemberGrid::UpdateRowHeight() {
  CSectorModeData* md = Settings();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  if (font == nullptr) return;
  CClientDC dc(m_hWnd ? this : nullptr);
  const int h = static_cast<int>(font->CalcTextSizeCached(&dc, Acp("國")).cy);
  // If the glyph measures 0 the font's own height is used, so a failed measurement does not give
  // rows without height.
  m_nFixedRowHeight = h > 0 ? h : font->GetHeight();
}

int CSectorMemberGrid::GetFontHeight() {
  CSectorModeData* md = Settings();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  return font ? font->GetHeight() : 14;
}

void CSectorMemberGrid::OnColorSchemeChanged() {
  CColorScheme* scheme = m_host ? m_host->SectorScheme() : nullptr;
  if (scheme && m_scroll.GetSafeHwnd()) m_scroll.ColorSetChange(scheme->GetStyle());
}

// ---- Scrolling ----------------------------------------------------------------------------

int CSectorMemberGrid::ShownRows() { return GetVisibleRowCount(); }

// Without a window the answer is no. Rows that just fit, such as 10 in 10 lines, need no bar.
BOOL CSectorMemberGrid::NeedsScrollBar() { return m_hWnd && Rows() > ShownRows() ? TRUE : FALSE; }

void CSectorMemberGrid::SetTopRow(int top) {
  // With 20 rows and 8 shown the top can be 0 to 12; when the rows all fit it can only be 0. The
  // callers rely on this and pass values out of range, such as -1.
  top = std::clamp(top, 0, std::max(Rows() - ShownRows(), 0));
  // The clamped value is what the settings keep, even when the view does not move.
  if (CSectorModeData* md = Settings()) md->SetScreenStart(0, top);
  if (top != m_top) {
    m_top = top;
    if (m_hWnd) Invalidate(FALSE);
  }
  // Done even if the top is unchanged, since the number of rows or the page size may have changed.
  UpdateScrollRange();
}

void CSectorMemberGrid::ScrollTo(int row) {
  if (ShownRows() <= 0 || !HasRows()) return;
  if (row != m_top) SetTopRow(row);
}

void CSectorMemberGrid::EnsureVisible(int row) {
  const int shown = std::max(ShownRows(), 1);
  if (row < 0) return;
  // Scrolls no further than needed: a row above the view becomes the top, a row below it becomes
  // the last one shown. With top 0 and 8 rows shown, row 8 gives top 1.
  if (row < m_top) ScrollTo(row);
  else if (row >= m_top + shown) ScrollTo(row - shown + 1);
}

void CSectorMemberGrid::UpdateScrollRange() {
  if (!m_scroll.GetSafeHwnd()) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  // The last index, not the count. Windows limits the thumb to nMax - nPage + 1, so 20 rows with 8
  // shown give 19 - 8 + 1 = 12, the same limit as in SetTopRow.
  si.nMax = std::max(Rows() - 1, 0);
  si.nPage = static_cast<UINT>(std::max(ShownRows(), 0));
  si.nPos = m_top;
  m_scroll.SetScrollInfo(&si, TRUE);
}

BOOL CSectorMemberGrid::LayoutScrollBar() {
  if (!m_hWnd || !m_scroll.GetSafeHwnd()) return FALSE;
  CRect c;
  GetClientRect(&c);
  const BOOL want = NeedsScrollBar();
  if (want) {
    const int x = IsFrameInFullScreenMode2(this) ? c.Width() : c.Width() - kScrollWidth;
    // The button takes the square under the scroll bar; in a client area narrower or lower than
    // that square it shrinks to nothing.
    const int bw = c.Width() < kScrollWidth ? 0 : kScrollWidth, bh = c.Height() < kScrollWidth ? 0 : kScrollWidth;
    m_scroll.MoveWindow(x, 0, kScrollWidth, std::max(c.Height() - kScrollWidth, 0), FALSE);
    m_pageButton.MoveWindow(x, c.Height() - bh, bw, bh, FALSE);
  } else {
    m_pageButton.MoveWindow(0, 0, 0, 0, FALSE);
  }
  m_scroll.ShowWindow(want ? SW_SHOWNA : SW_HIDE);
  m_pageButton.ShowWindow(want ? SW_SHOWNA : SW_HIDE);
  // The bar takes width from the columns, so its coming or going calls for a new fit. The flag is
  // also what PageOnce and PageKey go by.
  if ((want != FALSE) != m_scrollShown) {
    m_scrollShown = want != FALSE;
    RecalcColumns();
    Invalidate(FALSE);
  }
  // Without a bar the whole table fits, so an old scroll position must not hide its first rows.
  if (!want) SetTopRow(0);
  else UpdateScrollRange();
  return want;
}

void CSectorMemberGrid::OnSize(UINT type, int cx, int cy) {
  // A minimised or empty window keeps its layout and its top row for when it is shown again.
  if (type == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  CGridWnd::OnSize(type, cx, cy);
  LayoutScrollBar();
  // A taller window may need a lower top: with 20 rows and top 12, growing from 8 to 10 shown rows
  // gives top 10.
  SetTopRow(m_top);
}

void CSectorMemberGrid::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  const int page = std::max(ShownRows(), 1), n = Rows();
  int top = m_top;
  switch (code) {
    case SB_LINEUP: top = m_top - 1; break;
    case SB_LINEDOWN: top = m_top + page < n ? m_top + 1 : m_top; break;
    case SB_PAGEUP: top = std::max(m_top - page, 0); break;
    case SB_PAGEDOWN: top = std::min(m_top + page, std::max(n - page, 0)); break;
    case SB_TOP: top = 0; break;
    // One past the last row on purpose; SetTopRow brings it back to the last full page.
    case SB_BOTTOM: top = n; break;
    // The rows move when the thumb is let go; the tracking codes sent while it is dragged end in
    // the default case.
    case SB_THUMBPOSITION: top = static_cast<int>(pos); break;
    default: return;
  }
  SetTopRow(top);
}

BOOL CSectorMemberGrid::OnMouseWheel(UINT, short delta, CPoint) {
  // One message moves three rows, whatever the size of delta; only its sign counts.
  SetTopRow(m_top + (delta > 0 ? -3 : 3));
  return TRUE;
}

void CSectorMemberGrid::SetAutoPage(bool on, int seconds) {
  seconds = std::clamp(seconds, 1, 3600);
  // Set before the early return, so that the button shows the state even if nothing else changes.
  if (m_pageButton.GetSafeHwnd()) m_pageButton.SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
  // The same state keeps its running period.
  if (on == m_autoPage && seconds == m_pageSeconds) return;
  m_autoPage = on;
  m_pageSeconds = seconds;
  if (!m_hWnd) return;
  // The timer runs on while automatic paging is off, and PageOnce ignores its ticks then.
  // Restarting it gives the page in view a full period before the next turn.
  KillTimer(kPageTimer);
  SetTimer(kPageTimer, static_cast<UINT>(seconds) * 1000, nullptr);
}

void CSectorMemberGrid::ApplyAutoPageSettings() {
  if (CSectorModeData* md = Settings()) SetAutoPage(md->GetCycleMode() != 0, md->GetCycleSec());
}

void CSectorMemberGrid::PageOnce() {
  const int n = Rows(), page = ShownRows();
  if (!m_autoPage || !m_scrollShown || page <= 0 || n <= page) return;
  // A page on; the last page ends flush with the last row once, then back to the first.
  int top = m_top + page;
  // With 20 rows and 8 shown the tops run 0, 8, 12 and 0 again: from 8 a full page would end at
  // 24, so it is cut to 20 - 8.
  if (m_top + page >= n) top = 0;
  else if (top + page > n) top = n - page;
  SetTopRow(top);
  Invalidate(FALSE);
}

// TRUE means the key was used, even when the selection is already at the end and nothing moves;
// other keys, or a grid without a host, give FALSE.
BOOL CSectorMemberGrid::PageKey(UINT key) {
  if (m_host == nullptr) return FALSE;
  if (key == VK_SCROLL) {
    OnPageButton();
    return TRUE;
  }
  if (key == VK_UP || key == VK_DOWN) {
    const int n = Rows(), selected = m_host->SelectedMember();
    const int row = key == VK_UP ? selected - 1 : selected + 1;
    // Up needs a selected row with one above it. Down also works with no selection: from -1 it
    // goes to row 0.
    if (n == 0 || (key == VK_UP && selected <= 0) || row >= n) return TRUE;
    m_host->OnMemberClicked(row, FALSE);
    // A step past the view's edge moves the view a line with it.
    EnsureVisible(row);
    return TRUE;
  }
  if (key != VK_PRIOR && key != VK_NEXT) return FALSE;
  const int n = Rows(), page = std::max(ShownRows(), 1), selected = m_host->SelectedMember();
  if (n == 0 || (key == VK_PRIOR && selected < 0)) return TRUE;
  // With 20 rows, a page of 8 and row 3 selected, Page Down goes to 11, then 19, and stays there.
  // With nothing selected it counts from row 0.
  const int row = key == VK_PRIOR ? std::max(selected - page, 0) : std::min(std::max(selected, 0) + page, n - 1);
  m_host->OnMemberClicked(row, FALSE);
  // The chosen row at the top, the last page ending with the last row.
  SetTopRow(m_scrollShown ? row : 0);
  return TRUE;
}

void CSectorMemberGrid::OnPageButton() {
  CSectorModeData* md = Settings();
  // The button and the Scroll Lock key both end here. SetAutoPage flips m_autoPage first, so the
  // line below stores the new state.
  SetAutoPage(!m_autoPage, md ? md->GetCycleSec() : 5);
  if (md) md->SetCycleMode(m_autoPage ? 1 : 0);
  // A click leaves the focus on the button; passing it to the parent keeps later keys from going
  // there.
  if (CWnd* parent = GetParent()) parent->SetFocus();
}

// ---- Change marks -------------------------------------------------------------------------

BOOL CSectorMemberGrid::FlashCell(int row, int col) {
  const int v = row - m_top;
  // A cell out of view is refused and gets no mark here, which is why ReloadRow sets its marks
  // itself before calling. Column -1 means the whole row.
  if (!HasRows() || row < 0 || row >= Rows() || v < 0 || v >= ShownRows() || col < -1 || col >= kMemberColumns)
    return FALSE;
  if (col >= 1 && (col >= GetColumnCount() || !IsColumnVisible(col))) return FALSE;
  sector::MemberRow& r = m_rows[static_cast<size_t>(row)];
  const long until = Now() + 1;
  if (col == -1) {
    for (long& m : r.markUntil) m = until;
    InvalidateRow(v, TRUE);
  } else {
    r.markUntil[col] = until;
    InvalidateCell(v, col);
  }
  // Paints at once instead of waiting for the next paint message, so a short mark is not lost in a
  // busy queue.
  UpdateWindow();
  return TRUE;
}

void CSectorMemberGrid::ExpireMarks() {
  const long now = Now();
  const int shown = ShownRows();
  for (int r = 0; r < Rows(); ++r)
    for (int c = 0; c < kMemberColumns; ++c) {
      long& m = m_rows[static_cast<size_t>(r)].markUntil[c];
      // Strictly less, so a mark still shows during its end second.
      if (m == 0 || m >= now) continue;
      // Cleared even if the cell is out of view or the splitter is being dragged; only the repaint
      // is left out then.
      m = 0;
      if (r < m_top || r >= m_top + shown || c >= GetColumnCount()) continue;
      if (m_host && m_host->IsDraggingSplitter()) continue;
      InvalidateCell(r - m_top, c);
    }
}

void CSectorMemberGrid::OnTimer(UINT_PTR id) {
  if (id == kMarkTimer) {
    ExpireMarks();
  } else if (id == kPageTimer) {
    PageOnce();
  } else if (id == kHoverTimer) {
    // No mouse move arrives once the cursor has left the window, so the position is polled;
    // otherwise the underline would stay.
    CPoint p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    UpdateHover(p);
  } else {
    CGridWnd::OnTimer(id);
  }
}

// ---- Painting -----------------------------------------------------------------------------

void CSectorMemberGrid::OnPaint() {
  if (m_host && m_host->IsDraggingSplitter()) {
    // Creating the paint DC validates the window even though nothing is drawn; without it Windows
    // would send WM_PAINT again and again.
    CPaintDC dc(this);
    return;
  }
  CGridWnd::OnPaint();
}

void CSectorMemberGrid::Paint(CDC* dc, const CRect&) { DrawAll(dc); }

void CSectorMemberGrid::PrintControls(CDC* dc, int scale) {
  if (dc == nullptr) return;
  DrawAll(dc);
  if (!NeedsScrollBar()) return;
  const int k = std::max(scale, 1);
  const CPoint org = dc->GetViewportOrg();
  // The button and the scroll bar are child windows and not part of DrawAll, so they are drawn
  // separately. The origin is moved to each one's place, times the scale: a control at 300, 100
  // with scale 2 is drawn 600, 200 from the old origin, which is then put back.
  for (CWnd* w : {static_cast<CWnd*>(&m_pageButton), static_cast<CWnd*>(&m_scroll)}) {
    if (!w->GetSafeHwnd()) continue;
    CRect rc;
    w->GetWindowRect(&rc);
    ScreenToClient(&rc);
    dc->SetViewportOrg(org.x + k * rc.left, org.y + k * rc.top);
    if (w == &m_scroll) m_scroll.Printing(dc);
    else {
      CRect face(0, 0, rc.Width(), rc.Height());
      dc->Draw3dRect(&face, Color(kColEdgeLight), Color(kColEdgeDark));
    }
    dc->SetViewportOrg(org.x, org.y);
  }
}

void CSectorMemberGrid::DrawBackground(CDC* dc, const RECT* area) { dc->FillSolidRect(area, Color(kColBack)); }

void CSectorMemberGrid::DrawHeader(const RECT*, CDC* dc, RECT) {
  for (int i = 0; i < GetColumnCount(); ++i)
    if (m_columns[i].shown) DrawHeaderCell(i, &m_columns[i].rect, dc);
}

void CSectorMemberGrid::DrawHeaderCell(int col, const RECT* cellRect, CDC* dc) {
  CSectorModeData* md = Settings();
  if (md == nullptr || cellRect == nullptr) return;
  CRect cell(*cellRect);
  cell.DeflateRect(1, 1);
  dc->FillSolidRect(&cell, Color(kColHeader));
  dc->SetTextColor(Color(kColHeaderText));
  dc->SetBkMode(TRANSPARENT);
  // Read again at each paint, so a change of the bar's type shows without rebuilding the columns.
  if (col == kBarColumn) m_columns[col].title = BarTitle();
  CFontRef* font = md->GetFont(0);
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  const int digit = WidestDigit(font);
  const bool pressed = m_columns[col].pressed != FALSE;
  // A cell no wider than one digit gets no edge, as there would be no face left inside it.
  if (m_columns[col].whole && cell.Width() > 2 * digit) {
    if (pressed) dc->Draw3dRect(&cell, Color(kColEdgeDark), Color(kColEdgeLight));
    else dc->Draw3dRect(&cell, Color(kColEdgeLight), Color(kColEdgeDark));
  } else if (cell.Width() > digit) {
    dc->Draw3dRect(&cell, Color(kColEdgeLight), Color(kColEdgeDark));
  }
  // A pressed header moves its text down by one pixel.
  CRect text(cell.left + 2, cell.top + (pressed ? 1 : 0), cell.right - 2, cell.bottom + (pressed ? 1 : 0));
  const int sortType = m_host ? m_host->SortDirection() : 0, sortColumn = m_host ? m_host->SortField() : m_sortColumn;
  if (col == sortColumn && sortType > 0) {
    const int x2 = cell.right - 3, x1 = x2 - digit;
    DrawSortArrow(dc, sortType != 1, x1, cell.top + 2, x2, cell.bottom - 5);
    // Keeps the title clear of the arrow. With a digit width of 7 the arrow starts 10 pixels
    // before the cell's right edge and the text ends 15 before it.
    text.right -= digit + 6;
  }
  CString title = m_columns[col].title;
  if (text.Width() < TextWidth(font, dc, Acp("國..."))) title = "...";
  const UINT align = col == 0 ? DT_LEFT : col == kBarColumn ? DT_CENTER : DT_RIGHT;
  dc->DrawText(title, &text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

void CSectorMemberGrid::DrawRow(int row, const RECT* rowRect, CDC* dc) {
  // The row counts from the top of the view; the member behind it is m_top + row, and lines below
  // the last member are not drawn.
  if (row < 0 || row >= ShownRows() || m_top < 0 || m_top + row >= Rows()) return;
  CRect r(*rowRect);
  // The stripes follow the place on the screen, not the member, so they stand still while
  // scrolling.
  dc->FillSolidRect(&r, Color(row % 2 == 0 ? kColRowEven : kColRowOdd));
  if (GetSysParam().GetGridLineType() == 1) {
    dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, kGridLine);
    // The other rows use the line at the bottom of the row above as their top line.
    if (row == 0) dc->FillSolidRect(r.left, r.top, r.Width(), 1, kGridLine);
  }
  CSectorModeData* md = Settings();
  CFontRef* font = md ? md->GetFont(0) : nullptr;
  CFontSelector fs(dc, font ? font->GetFont() : nullptr);
  // The cells come after the background and grid lines, which would otherwise cover them.
  CGridWnd::DrawRow(row, rowRect, dc);
}

void CSectorMemberGrid::DrawCell(int row, int col, const RECT* cellRect, CDC* dc) {
  CSectorModeData* md = Settings();
  const int r = m_top + row;
  if (md == nullptr || m_host == nullptr || r < 0 || r >= Rows() || cellRect == nullptr) return;
  CRect cell(*cellRect);
  if (col == 0 && cell.Width() <= 1) return;
  const sector::MemberRow& data = m_rows[static_cast<size_t>(r)];
  const int lines = GetSysParam().GetGridLineType();
  // The part of the cell inside its grid lines; texts, fills and mark frames stay within it so
  // that the lines are not painted over.
  CRect area(cell);
  if (lines == 1 || lines == 2) {
    dc->FillSolidRect(cell.right - 1, cell.top, 1, cell.Height(), kGridLine);
    if (col == 0) dc->FillSolidRect(cell.left, cell.top, 1, cell.Height(), kGridLine);
    area.left += 1;
    area.bottom -= 1;
    if (!(lines == 1 && row != 0)) area.top += 1;
    if (col == GetColumnCount() - 1) area.right -= 1;
  }
  const bool marked = col < kMemberColumns && data.markUntil[col] != 0;
  // Marks have two styles: a filled background painted before the text, or a frame drawn after it.
  // Neither is used for the name, the time or the bar, though a changed time is recorded as a mark
  // too.
  const bool fillMarks = GetSysParam().GetShowDataUpdateBkClr() != FALSE;
  if (fillMarks && col != 0 && col != 1 && col != kBarColumn && marked) dc->FillSolidRect(&area, Color(kColMarkFill));
  dc->SetBkMode(TRANSPARENT);
  CFontRef* text = md->GetFont(0);
  CFontRef* digits = md->GetFont(1);
  CStockKey* key = m_host->GetMemberStockKey(r);
  const UINT numeric = DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;
  const auto narrow = [&](const char* yardstick) { return area.Width() < TextWidth(text, dc, Acp(yardstick)); };
  CString s;
  COLORREF colour = Color(kColText);
  int frameLeft = INT_MIN;  // the left of the change mark's frame (INT_MIN: from the text)
  switch (col) {
    case 0: {
      CString marker;
      GetMoreMarkText(&marker, this);
      // The marker's width is kept free in unselected rows too, so the names line up.
      const int mw = marker.IsEmpty() ? 0 : TextWidth(text, dc, marker);
      CFontSelector fs(dc, text ? text->GetFont() : nullptr);
      if (r == m_host->SelectedMember() && !marker.IsEmpty()) {
        dc->SetTextColor(Color(kColMarker));
        CRect m(area.left, area.top, area.left + mw, area.bottom);
        dc->DrawText(marker, &m, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      }
      CString id;
      if (key) key->GetID(id);
      colour = key ? GetSymbolColor(id, m_host->SectorScheme()) : Color(kColText);
      CRect name(area.left + mw, area.top, area.right, area.bottom);
      s = name.Width() < TextWidth(text, dc, Acp("國...")) ? CString("...") : data.name;
      dc->SetTextColor(colour);
      dc->DrawText(s, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
      if (row == m_hover) {
        // The underline is as long as the drawn text but ends at the cell's edge. Its row is the
        // one in view, as m_hover is.
        const int w = std::min(TextWidth(text, dc, s), name.Width());
        dc->FillSolidRect(name.left, cell.bottom - 1, w, 1, colour);
      }
      return;
    }
    case 1: s = data.time; break;
    case 2:
      s = data.price;
      colour = !sector::ChangeShown(data.changeValue) ? Color(kColText)
               : data.changeValue > 0                 ? Color(kColUp)
               : data.changeValue < 0                 ? Color(kColDown)
                                                      : Color(kColFlat);
      break;
    case 3: {
      if (!sector::ChangeShown(data.changeValue)) {
        s = "--";
        break;
      }
      s = data.change;
      const int box = AverageWidth(text, dc);
      // Placed by the longest change text of the table rather than this row's, so the triangles
      // stand in one line. With the right edge at 200, 5 characters of 7 pixels and a box of 12,
      // the left is 200 - 47 = 153.
      const int left = area.right - (m_changeChars * WidestDigit(digits) + box);
      const int th = text ? static_cast<int>(text->CalcTextSizeCached(dc, Acp("國")).cy) : area.Height();
      CRect tri(left, area.top + (area.Height() - th) / 2, left + box, area.top + (area.Height() - th) / 2 + th - 1);
      if (data.changeValue == 0) {
        colour = Color(kColFlat);
        s = "0.00";
      } else {
        colour = Color(data.changeValue > 0 ? kColUp : kColDown);
        if (md->GetShowUpDownSymbol()) {
          FillTriangle(dc, tri, colour, data.changeValue > 0);
          frameLeft = tri.left;
        }
      }
      // A wider yardstick than for the other columns, as the triangle needs room too; the common
      // test below therefore skips this column.
      if (narrow("國8...")) s = "...";
      break;
    }
    case 4:
      if (!sector::ChangeRatioShown(data.changeRatioValue)) s = "--";
      else {
        s = data.changeRatio;
        colour = key ? GetChangeColor(key, m_host->SectorScheme()) : Color(kColText);
      }
      break;
    case 5: s = sector::MemberVolumeText(data.volume); break;
    case 6:
    // Columns 6 and 7 are arrays 0 and 1 of GetValue, and column 8 is array 2.
    case 7: s = sector::MemberRatioText(GetValue(col - 6, r)); break;
    case 8: {
      const double d = GetValue(2, r);
      s = sector::MemberDifferenceText(d);
      colour = d == kNoRatio || d == 0 ? Color(kColText) : Color(d > 0 ? kColUp : kColDown);
      break;
    }
    case kBarColumn: {
      const double x = r < 100 ? m_bars[r] : 0.0;
      // A missing value leaves the cell empty, without even the axis; a value of 0 still gets its
      // axis.
      if (x == kNoRatio) return;
      const int type = md->GetType();
      const int axis = type == 2 ? cell.left + 5 : cell.left + cell.Width() / 2, half = cell.Width() / 2;
      const int headerBottom = GetHeaderHeight();
      // Starts a little above the cell so that the axis joins that of the row above, but never
      // reaches into the header.
      const int top = std::max(cell.top - 4, headerBottom + 1);
      Line(dc, axis, top, axis, cell.bottom, Color(kColAxis));
      const int inset = cell.Height() / 4;
      if (x == 0 || m_barMax <= 0) return;
      // The largest value fills half the cell. With half = 60 and a maximum of 3, -1.5 gives -30,
      // a bar of 30 pixels ending at the axis. A positive value gets at least one pixel.
      const int len = static_cast<int>(x * half / m_barMax);
      const COLORREF fill = type == 2 ? Color(kColShareBar) : Color(x > 0 ? kColUp : kColDown);
      if (x > 0) dc->FillSolidRect(axis + 1, cell.top + inset, std::max(len, 1), cell.Height() - 2 * inset, fill);
      else dc->FillSolidRect(axis + len, cell.top + inset, -len, cell.Height() - 2 * inset, fill);
      return;
    }
    default: return;
  }
  if (col != 3 && narrow("8...")) {
    s = "...";
    if (col == 8) colour = Color(kColText);
  }
  CFontSelector fs(dc, digits ? digits->GetFont() : nullptr);
  dc->SetTextColor(colour);
  dc->DrawText(s, &area, numeric);
  if (!fillMarks && col >= 2 && col <= 8 && marked) {
    const int tw = TextWidth(digits, dc, s);
    // The frame starts at the triangle if there is one, otherwise two pixels left of the text.
    const int left = frameLeft != INT_MIN ? frameLeft : area.right - tw - 2;
    CRect frame(left, area.top, area.right, area.bottom);
    dc->Draw3dRect(&frame, Color(kColMarkFrame), Color(kColMarkFrame));
  }
}

// ---- Input --------------------------------------------------------------------------------

void CSectorMemberGrid::UpdateHover(CPoint point) {
  int hover = -1;
  int row = -1, col = -1;
  RECT cell;
  if (HasRows() && HitTestCell(point.x, point.y, &row, &col, &cell) && col == 0 && m_top + row < Rows()) {
    CSectorModeData* md = Settings();
    CClientDC dc(this);
    const int left = cell.left + MarkerWidth(&dc);
    const int width = md ? TextWidth(md->GetFont(0), &dc, m_rows[static_cast<size_t>(m_top + row)].name) : 0;
    // Only the name's own text counts, not the empty rest of the cell, since m_hover also decides
    // what a click selects.
    if (point.x >= left && point.x < left + width) hover = row;
  }
  if (hover == m_hover) return;
  // Both the cell losing the underline and the one gaining it must be repainted.
  if (m_hover >= 0) InvalidateCell(m_hover, 0);
  m_hover = hover;
  if (hover >= 0) {
    InvalidateCell(hover, 0);
    SetTimer(kHoverTimer, 500, nullptr);
  } else {
    KillTimer(kHoverTimer);
  }
  UpdateWindow();
}

// Returns the member's index, not the row in view, and -1 outside the first column or below the
// last member. The cell is written only when there is a hit.
int CSectorMemberGrid::MemberAt(CPoint p, CRect* cell) const {
  auto* self = const_cast<CSectorMemberGrid*>(this);
  int row = -1, col = -1;
  RECT rc;
  if (!self->HitTestCell(p.x, p.y, &row, &col, &rc) || col != 0 || m_top + row >= Rows()) return -1;
  if (cell) *cell = CRect(rc);
  return m_top + row;
}

BOOL CSectorMemberGrid::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
  CPoint p;
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  UpdateHover(p);
  int row = -1, col = -1;
  if (HitTestCell(p.x, p.y, &row, &col, nullptr) && col == kBarColumn && m_top + row < Rows()) {
    ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
    // TRUE ends the handling of the message, so the default cursor does not replace the hand.
    return TRUE;
  }
  return CGridWnd::OnSetCursor(wnd, hitTest, message);
}

void CSectorMemberGrid::OnMouseMove(UINT flags, CPoint point) {
  UpdateHover(point);
  CGridWnd::OnMouseMove(flags, point);
}

void CSectorMemberGrid::OnLButtonDown(UINT flags, CPoint point) {
  // The test below relies on m_hover, and a click may come without a mouse move before it.
  UpdateHover(point);
  int row = -1, col = -1;
  if (HitTestCell(point.x, point.y, &row, &col, nullptr)) {
    const bool onBar = col == kBarColumn && m_top + row < Rows();
    // Only a member's name or its bar selects it.
    if (!(m_hover >= 0 && m_hover == row) && !onBar) return;
    if (m_host) m_host->OnMemberClicked(m_top + row, FALSE);
  }
  // Reached after a selection and for points outside the cells; a click elsewhere in a cell has
  // already returned.
  CGridWnd::OnLButtonDown(flags, point);
}

void CSectorMemberGrid::OnLButtonDblClk(UINT, CPoint point) {
  UpdateHover(point);
  // Needs the cursor on a name, so a double click on a bar has no effect of its own.
  if (m_hover < 0 || m_host == nullptr) return;
  if (m_host->GetMemberStockKey(m_top + m_hover)) m_host->OnMemberClicked(m_top + m_hover, TRUE);
}

void CSectorMemberGrid::OnContextMenu(CWnd*, CPoint point) {
  // No page turns while the menu is up.
  const bool was = m_autoPage;
  // Changes the running state but not the stored cycle mode, so the settings still know whether
  // paging was on.
  SetAutoPage(false, m_pageSeconds);
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
  // SendMessage returns when the parent is done with the menu, which may have changed the
  // settings; so they are read again, and the remembered state is used only if there are none.
  if (CSectorModeData* md = Settings()) SetAutoPage(md->GetCycleMode() != 0, md->GetCycleSec());
  else SetAutoPage(was, m_pageSeconds);
}
