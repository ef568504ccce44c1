// The quote pane's printed report and its image at a scale.
#include <algorithm>
#include <functional>
#include <memory>

#include "clientlibs/goxCommon/goxCommon.h"
#include "clientlibs/goxStock/CStockKey.h"
#include "miratholm/common/paint/CMemDCCache.h"
#include "miratholm/common/paint/DrawPrimitives.h"
#include "miratholm/common/paint/QuoteCellPaint.h"
#include "miratholm/common/style/PaintHost.h"
#include "miratholm/common/style/CColorScheme.h"
#include "miratholm/common/style/CFontMgr2.h"
#include "miratholm/common/style/CFontRef.h"
#include "clientlibs/goxSymbol/CGoxSymbolListMgr.h"
#include "miratholm/quote/CQuoteTitleSet.h"
#include "miratholm/quote/CStockList.h"
#include "miratholm/quote/CStockMgr.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/QuoteColumnFit.h"
#include "miratholm/quotepane/CQuotePaneWnd.h"
#include "miratholm/quotepane/QuotePaneParts.h"
#include "miratholm/layout/PrintDialogSource.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CPrintDialog.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
// Colour ids in the scheme, not colours; PrintChangeCell looks them up for its triangles.
constexpr int kPrintRise = 28;
constexpr int kPrintFall = 29;

// Header and cells both ask here, which keeps a heading aligned with its column. PrintCell tests
// this before its special fields, so a field added to the list is printed as plain left-aligned
// text.
bool IsLeftAligned(int field) {
  static const int kLeft[] = {1, 2, 81, 99, 100, 134, 135, 155, 156, 157, 164, 1000};
  return std::find(std::begin(kLeft), std::end(kLeft), field) != std::end(kLeft);
}

// The report prints in the text font of the default size, whatever font the pane shows.
CFontRef* DefaultTextFont() {
  // When this gives null, PreparePrint lays nothing out and answers one page.
  CFontMgr2* fonts = GetFontMgr();
  CFontRef* font = nullptr;
  if (!fonts || !fonts->GetTextFont(fonts->GetDefaultFontSize(), &font)) return nullptr;
  return font;
}

}  // namespace

// The same for every device; PrintReportPages adapts it to the printer's resolution.
BOOL CQuotePaneWnd::GetPrintScale(int* scale) {
  *scale = 3;
  return TRUE;
}

// Lays out the whole report, not just the count, and marks the job so that the later calls for
// single pages print the report. If the preparation gave up, there are no keys, the job stays
// unmarked and the one page counted shows the pane's picture.
int CQuotePaneWnd::GetPrintPageCount(int scale, int left, int top, int right, int bottom, int, int) {
  CClientDC dc(this);
  const int pages = PreparePrint(&dc, scale, RECT{left, top, right, bottom});
  m_print.job = !m_print.keys.empty();
  return pages;
}

// Assigning a fresh PrintState drops keys, widths, breaks, prepared rows and the job mark
// together. The fonts are held outside it and need their own reset.
void CQuotePaneWnd::ResetPrintState() {
  m_print = PrintState();
  m_printFontRef.reset();
  m_printFont.reset();
}

// The steps build on each other: the print font is made first because PrepareRowTexts selects it,
// and the keys come before the breaks and the texts, which both walk them. Missing settings, list,
// title, font or DC, or a scale below 1, give one page with nothing prepared.
int CQuotePaneWnd::PreparePrint(CDC* dc, int scale, const RECT& area) {
  ResetPrintState();
  CQuoteModeData* settings = GetQuoteModeData();
  CFontRef* base = DefaultTextFont();
  if (!settings || !m_pStockList || !m_pTitle || !base || !dc || scale < 1) return 1;
  m_print.scale = scale;
  m_print.area = area;
  // The print font at the device's scale: the layout is in the font's units, times the scale.
  LOGFONT lf{};
  if (base->GetHFont() && ::GetObject(base->GetHFont(), sizeof(lf), &lf) > 0) {
    // A negative height in a LOGFONT is a character height, a positive one a cell height. The sign
    // is dropped here: -12 at scale 3 becomes 36, taken as a cell height.
    lf.lfHeight = (lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight) * scale;
    m_printFont = std::make_unique<CFont>();
    if (!m_printFont->CreateFontIndirect(&lf)) {
      m_printFont.reset();
    } else {
      // The painters measure with it; the handle stays the CFont's.
      m_printFontRef = std::make_unique<CFontRef>();
      // Detach takes the handle out of the CFont, so the reset below destroys an empty wrapper and
      // not the font in use.
      m_printFontRef->SetHFont(static_cast<HFONT>(m_printFont->Detach()));
      // The measures are the screen font's times the scale, not read from the new font, so they
      // agree with column widths that are scaled in the same way.
      m_printFontRef->SetHeight(base->GetHeight() * scale);
      m_printFontRef->SetDigitWidth(base->GetDigitWidth() * scale);
      m_printFontRef->SetLatinWidth(base->GetLatinWidth() * scale);
      m_printFontRef->SetDoubleByteWidth(base->GetDoubleByteWidth() * scale);
      m_printFont.reset();
    }
  }
  // A font 16 high at scale 3 gives rows of 3 * (16 + 20) = 108 units; an area 2700 high then
  // takes 25 rows.
  m_print.rowHeight = scale * (base->GetHeight() + 20);
  m_print.rows = m_nRowCount;
  // A page lower than one row still prints one row per page.
  m_print.rowsPerPage = std::max(1, static_cast<int>((area.bottom - area.top) / m_print.rowHeight));
  // Rounded up: 60 rows at 25 a page need three pages, 50 need two. An empty list still has one.
  m_print.pagesDown = std::max(1, m_print.rows / m_print.rowsPerPage + (m_print.rows % m_print.rowsPerPage ? 1 : 0));
  CollectPrintKeys();
  m_print.pagesAcross = ComputeColumnBreaks(area.right - area.left, scale);
  PrepareRowTexts();
  return std::max(1, m_print.pagesAcross * m_print.pagesDown);
}

// The position in keys is the column number for the whole report: widths, breaks and each prepared
// row's texts use the same index. The message field has to stay last, since the positions before
// it double as title columns.
void CQuotePaneWnd::CollectPrintKeys() {
  m_print.keys.clear();
  if (!m_pTitle) return;
  for (int c = 0; c < m_pTitle->GetCount(); ++c) m_print.keys.push_back(m_pTitle->GetFieldAt(0, c));
  if (m_bShowMessageField) m_print.keys.push_back(kMessageFieldId);
}

// Fills widths with unscaled column widths and breaks with the first column of each page, and
// returns the pages across. Example: eight columns of 100 at scale 3 on a page 1000 wide. The
// total starts at 1 and reaches 1201 at column 3, so a page begins there, and another at column 6.
// The breaks become 0, 3, 6, 8, which is three pages.
int CQuotePaneWnd::ComputeColumnBreaks(int pageWidth, int scale) {
  CQuoteModeData* settings = GetQuoteModeData();
  CFontRef* base = DefaultTextFont();
  if (!settings || !m_pTitle || !base || !m_pStockList || !m_hWnd) return 0;
  CUIntArray* columnWidths = settings->GetColumnWidths();
  CUIntArray saved;
  // The fit below writes into the settings' own widths. They are saved here and put back before
  // returning, so a new early return in between would leave the pane with the printing widths.
  saved.Copy(*columnWidths);
  // The widths the printing font needs, measured as the pane fits its columns; the grids keep
  // theirs.
  CClientDC screen(this);
  QuoteFitContext context;
  context.host = this;
  context.settings = settings;
  // Measured on the screen with the unscaled font; the scale is applied where the widths are used.
  context.dc = &screen;
  context.textFont = base;
  context.digitFont = base;
  context.rows = &m_rows;
  context.rowCount = GetShownRowCount();
  context.gridCount = static_cast<int>(std::max<size_t>(1, m_grids.size()));
  context.screenRows = GetRowsPerScreen();
  // Matches CollectPrintKeys, which takes its fields from level 0.
  context.titleGroup = 0;
  context.sortKey = m_nSortKey;
  context.print = true;
  CQuoteColumnFit(context).FitColumnWidths(true, m_grids);
  m_print.widths.clear();
  m_print.breaks.assign(1, 0);
  int pages = 1, total = 1;
  const int charWidth = base->GetLatinWidth();
  for (size_t i = 0; i < m_print.keys.size(); ++i) {
    const int field = m_print.keys[i];
    const CString header = field == kMessageFieldId ? quote_pane::LoadText(42058) : GetTitleFieldName(0, static_cast<int>(i));
    int w = i < static_cast<size_t>(columnWidths->GetSize()) ? static_cast<int>(columnWidths->GetAt(static_cast<INT_PTR>(i))) : 0;
    // No column is narrower than its heading: 8 characters of width 7 ask for 8 * 7 + 20 = 76.
    // This is also what a column without a saved width gets.
    w = std::max(w, header.GetLength() * charWidth + 20);
    m_print.widths.push_back(w);
    total += scale * w;
    // A page starts with the column that no longer fits; a page's first column stays on it,
    // however wide.
    if (total >= pageWidth && static_cast<int>(i) > m_print.breaks.back()) {
      m_print.breaks.push_back(static_cast<int>(i));
      ++pages;
      total = scale * w;
    }
  }
  // The end mark gives breaks one entry more than there are pages, so PrintPage can read a page's
  // end from the next entry.
  m_print.breaks.push_back(static_cast<int>(m_print.keys.size()));
  columnWidths->Copy(saved);
  return pages;
}

// Runs a modal progress dialog over the request for all the list's symbols, then refreshes the
// quotes. If the request can't start, the refresh still runs and the report prints what the keys
// hold.
void CQuotePaneWnd::FetchAllRowsForPrint() {
  if (!m_pStockList) return;
  if (char* symbols = m_pStockList->BuildSymbolText(nullptr)) {
    CBackProcProgressDlg progress(nullptr);
    if (progress.StartRequest(symbols)) goxDoModal(&progress, FALSE, TRUE, FALSE);
    // The text built by the list is a new[] array that belongs to the caller.
    delete[] symbols;
  }
  m_pStockList->RefreshQuotes(nullptr, TRUE);
}

void CQuotePaneWnd::PrepareRowTexts() {
  if (!m_pStockList) return;
  CClientDC dc(this);
  CFont* font = m_printFontRef ? m_printFontRef->GetFont() : nullptr;
  CFont* old = font ? dc.SelectObject(font) : nullptr;
  // Must come before the loop, which turns the keys' present values into fixed texts. Pages
  // printed later don't read the quotes again for them.
  FetchAllRowsForPrint();
  const int listCount = static_cast<int>(m_listSymbols.size());
  for (const CQuoteRow& row : m_rows) {
    if (!IsSymbolRow(row, listCount)) continue;
    if (CStockKey* key = m_pStockList->GetStockKey(row.nStockIndex)) PrepareRowText(key, &dc, row.nStockIndex);
  }
  if (old) dc.SelectObject(old);
}

void CQuotePaneWnd::PrepareRowText(CStockKey* key, CDC*, int stockIndex) {
  // Kept by stock index, not by row number, since that is how PrintPage looks a row up. An entry
  // of the same index is emptied first, or its texts would be added twice.
  PrintRow& row = m_print.prepared[stockIndex];
  row = PrintRow();
  for (int field : m_print.keys) {
    CString text;
    if (field == kMessageFieldId) {
      int color = 0;
      // A text is added for the message even when the index lies outside the symbol copy; skipping
      // it would shift the texts of the following columns.
      if (stockIndex < static_cast<int>(m_listSymbols.size()))
        GetSignalMessage(m_listSymbols[static_cast<size_t>(stockIndex)], text, &color);
      row.texts.push_back(text);
      continue;
    }
    COLORREF color = 0;
    // The lowest int stands for "no value" throughout the printing code.
    int value = static_cast<int>(0x80000000u);
    // From the key: the derived cache holds only the rows around the screen.
    GetQuoteCellText(this, key, nullptr, &m_listSymbols, stockIndex, field, &text, &color, &value, m_pColorScheme, 0);
    row.texts.push_back(text);
    // A field that the title lists twice has its values kept once. Fields without values of their
    // own get an empty entry, which also counts as kept.
    if (!row.values.count(field)) KeepPrintValues(row, key, field, value);
  }
}

// Keeps the numbers for cells that are drawn rather than written. The order within each vector is
// a contract with PrintCell, which reads the values back by position, so both must change
// together.
void CQuotePaneWnd::KeepPrintValues(PrintRow& row, CStockKey* key, int field, int formatted) {
  constexpr int kNone = static_cast<int>(0x80000000u);
  // Where long has 64 bits, the "no value" mark can arrive as -2147483648 or as +2147483648. The
  // first test catches the former, the cast to int the latter.
  auto orZero = [](long v) { return v == static_cast<long>(kNone) || static_cast<int>(v) == kNone ? 0 : static_cast<int>(v); };
  // Warrant columns read the underlying's key, only for a warrant.
  const bool warrant = (key->GetSymbolType() == 1 && key->GetSubType() == 2) || key->GetSymbolType() == 9;
  std::vector<int>& v = row.values[field];
  switch (field) {
    case 48:
    case 268: {
      CStockKey* from = field == 48 ? key : warrant ? UnderlyingKeyOf(key) : nullptr;
      if (!from) {
        // Field 268 of a key that is no warrant, or whose underlying is not found, gets zeros.
        // PrintCell then reads 0 at position 2 and writes the plain text without marks.
        v.assign(6, 0);
        break;
      }
      v = {orZero(from->GetField(5)), orZero(from->GetField(82)), orZero(from->GetField(48)), from->GetExchID(),
           static_cast<int>(from->GetField(714)), static_cast<int>(from->GetField(12))};
      break;
    }
    case 78:
    case 269: {
      CStockKey* from = field == 78 ? key : warrant ? UnderlyingKeyOf(key) : nullptr;
      CString text;
      // With no key to read, the mark for "no value" is kept and PrintChangeCell prints "--".
      v = {from ? static_cast<int>(from->GetFieldString(78, text, 1)) : kNone};
      break;
    }
    case 80:
      // Uses the number GetQuoteCellText gave along with the text.
      v = {formatted};
      break;
    case 103: {
      CString text;
      key->GetFieldString(103, text, 0);
      // Field 103 puts its own value first, so the fields that follow sit one position later than
      // for 48. A text that is no number becomes 0 through atoi, and the cell is printed without
      // marks.
      v = {atoi(text.GetString()), orZero(key->GetField(5)), orZero(key->GetField(82)), key->GetExchID(),
           static_cast<int>(key->GetField(714)), static_cast<int>(key->GetField(12))};
      break;
    }
    case 159:
    case 160: {
      CString text;
      const int value = GetRefValue(m_pRefList, &m_mapRefList, key, text);
      // Field 159 is printed from this text, not from the one in texts.
      if (field == 159) row.refText = text;
      v = {value};
      break;
    }
    case 161:
      v = {static_cast<int>(key->GetField(79))};
      break;
    default:
      break;
  }
}

// A field that was not kept and a position past its values both read as 0, which the price columns
// take as nothing to mark.
int CQuotePaneWnd::PrintValue(const PrintRow& row, int field, size_t index) const {
  auto it = row.values.find(field);
  return it == row.values.end() || index >= it->second.size() ? 0 : it->second[index];
}

void CQuotePaneWnd::ChoosePrintColours(CDC* dc) {
  // A printer of few colours gets a plain red and green.
  const bool preview = GetPaintHost()->IsInPrintPreview(this);
  if (!preview && dc && dc->GetDeviceCaps(NUMCOLORS) <= 256) {
    m_print.up = RGB(237, 27, 35);
    m_print.down = RGB(186, 217, 128);
  } else if (m_pColorScheme) {
    // Also used in a preview, whatever colours its DC reports. With no scheme the two colours stay
    // as they are in m_print.
    m_print.up = m_pColorScheme->GetColor(28);
    m_print.down = m_pColorScheme->GetColor(33);
  }
}

// Prints the columns from firstCol up to but not including endCol, placed by the same widths and
// scale as the cells in PrintPage, so borders meet.
void CQuotePaneWnd::PrintHeaderRow(CDC* dc, int firstCol, int endCol, int y) {
  int x = m_print.area.left;
  for (int c = firstCol; c < endCol; ++c) {
    const int w = m_print.scale * m_print.widths[static_cast<size_t>(c)];
    const int field = m_print.keys[static_cast<size_t>(c)];
    RECT cell{x, y, x + w, y + m_print.rowHeight};
    dc->Draw3dRect(&cell, kBlack, kBlack);
    RECT inner{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
    // Column c of the report is column c of the title; the message column lies past the title and
    // has a text of its own.
    const CString text = field == kMessageFieldId ? quote_pane::LoadText(42058) : GetTitleFieldName(0, c);
    dc->DrawText(text, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (IsLeftAligned(field) ? DT_LEFT : DT_RIGHT));
    x += w;
  }
}

void CQuotePaneWnd::PrintSubTitleRow(CDC* dc, const RECT& band, const CString& text) {
  dc->Draw3dRect(&band, kBlack, kBlack);
  RECT inner{band.left + 1, band.top + 1, band.right - 1, band.bottom - 1};
  const COLORREF old = dc->SetTextColor(kBlack);
  dc->DrawText(text, &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  dc->SetTextColor(old);
}

// The value picks the mark, the text is what gets written. From 1 up a rising triangle may be
// drawn, from -1 to -9999 a falling one, and 0 is written as "0.00". Values from -10000 to -100000
// print their text with no triangle; anything lower, like the "no value" mark, prints "--".
void CQuotePaneWnd::PrintChangeCell(CDC* dc, RECT inner, int value, CString text) {
  if (!m_printFontRef) return;
  constexpr int kNone = static_cast<int>(0x80000000u);
  if (value == kNone || value < -100000) {
    text = "--";
  } else {
    // A square of one character left of where the right-aligned text starts.
    const int side = m_printFontRef->GetLatinWidth();
    const int textWidth = dc->GetTextExtent(text).cx;
    const int middle = (inner.top + inner.bottom) / 2;
    // With a right edge of 200, a text 40 wide and a side of 8, the square runs from 152 to 160
    // and touches the text. The width is measured in the DC's current font, so PrintPage must have
    // selected the print font before.
    RECT square{inner.right - textWidth - side, middle - side / 2, inner.right - textWidth, middle - side / 2 + side};
    CQuoteModeData* settings = GetQuoteModeData();
    if (value >= 1) {
      if (settings && settings->GetShowUpDownSymbol() && m_pColorScheme)
        FillTriangle(dc, square, m_pColorScheme->GetColor(kPrintRise), TRUE);
    } else if (value >= -9999 && value < 0) {
      if (m_pColorScheme) FillTriangle(dc, square, m_pColorScheme->GetColor(kPrintFall), FALSE);
    } else if (value == 0) {
      text = "0.00";
    }
  }
  dc->DrawText(text, &inner, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Chooses by field how a cell is drawn: text, price marks, gauge, trend marks or bars. Fields not
// named here are right-aligned text. The text colour is put back at the end, so a new branch must
// not return early.
void CQuotePaneWnd::PrintCell(CDC* dc, const RECT& cell, int field, const PrintRow& row, const CQuoteRow& quoteRow,
                              size_t column) {
  dc->Draw3dRect(&cell, kBlack, kBlack);
  const COLORREF oldColor = dc->SetTextColor(kBlack);
  RECT inner{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
  // The report's column number, not the position on the page, picks the text; past the end the
  // cell stays empty.
  const CString text = column < row.texts.size() ? row.texts[column] : CString();
  constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  auto right = [&](const CString& t, const RECT& r) { dc->DrawText(t, const_cast<RECT*>(&r), kFormat | DT_RIGHT); };
  constexpr int kNone = static_cast<int>(0x80000000u);
  CColorScheme* scheme = m_pColorScheme;
  auto C = [scheme](int id) { return scheme ? scheme->GetColor(id) : kBlack; };
  auto priceMark = [&](int rise, int fall) {
    // The price's state marks at the right, the text left of them.
    RECT r = inner;
    r.right -= 2;
    const int v = PrintValue(row, field, 0);
    // For 103 status and compare are at positions 1 and 2, behind its own value at 0. For 48 and
    // 268 they are at 0 and 1, with the price at 2. Positions 3 to 5 mean the same for all three.
    const int status = PrintValue(row, field, field == 103 ? 1 : 0);
    const int compare = PrintValue(row, field, field == 103 ? 2 : 1);
    const int last = field == 103 ? v : PrintValue(row, field, 2);
    r = DrawCellStatusMark(dc, m_printFontRef.get(), scheme, r, status, PrintValue(row, field, 5), last, compare,
                           kBlack, C(rise), C(fall), PrintValue(row, field, 3), PrintValue(row, field, 4), FALSE, -1);
    right(text, r);
  };
  if (IsLeftAligned(field)) {
    dc->DrawText(text, &inner, kFormat | DT_LEFT);
  } else if (field == 48 || field == 268) {
    // A price of 0 has nothing to compare, so it is written without marks; so is any price when
    // the print font or the scheme is missing.
    if (PrintValue(row, field, 2) != 0 && m_printFontRef && scheme) priceMark(28, 29);
    else right(text, inner);
  } else if (field == 103) {
    if (PrintValue(row, field, 0) != 0 && m_printFontRef && scheme) priceMark(29, 28);
    else right(text, inner);
  } else if (field == 78 || field == 269) {
    PrintChangeCell(dc, inner, PrintValue(row, field, 0), text);
  } else if (field == 80) {
    const int v = PrintValue(row, field, 0);
    // The value counts hundredths of a percent: 6250 draws shares of 62.5 and 37.5. -1 draws the
    // gauge with both shares at 0, and "no value" is written as "--".
    if (v == kNone) right("--", inner);
    else if (v == -1) DrawPercentGauge(dc, inner, m_print.up, 0, m_print.down, 0, C(302), FALSE);
    else DrawPercentGauge(dc, inner, m_print.up, v / 100.0, m_print.down, (10000 - v) / 100.0, C(302), FALSE);
  } else if (field == 126) {
    if (text != "--" && m_printFontRef) DrawTrendMarks(dc, m_printFontRef.get(), inner, text, C(21), C(28), C(29));
    else right(text, inner);
  } else if (field == 168) {
    if (m_printFontRef) DrawTrendMarks(dc, m_printFontRef.get(), inner, text, C(21), C(28), C(29));
  } else if (field == 159) {
    right(row.refText, inner);
  } else if (field == 160) {
    DrawValueBar(dc, m_pDerivedCache, inner, m_print.up, PrintValue(row, field, 0));
  } else if (field == 161) {
    DrawSignedValueBar(dc, m_pDerivedCache, inner, m_print.up, m_print.down, PrintValue(row, field, 0), C(302));
  } else if (field == 253) {
    // The range bar is painted by a grid, the one with the cursor, and a negative grid number is
    // taken as 0. The cell keeps just its border when there is no such grid or no list.
    const size_t cursorGrid = static_cast<size_t>(std::max(0, m_nCurGrid));
    if (cursorGrid < m_grids.size() && m_pStockList)
      m_grids[cursorGrid]->DrawPriceRangeBar(dc, inner, quoteRow.nStockIndex,
                                             m_pStockList->GetStockKey(quoteRow.nStockIndex));
  } else {
    right(text, inner);
  }
  dc->SetTextColor(oldColor);
}

// Pages are numbered from 1, down the rows first and then across the columns. With three pages
// down and 25 rows each, page 5 is block 1, the second set of columns, starting at row 25.
void CQuotePaneWnd::PrintPage(CDC* dc, int page) {
  if (m_print.keys.empty() || page < 1 || !dc) return;
  const int block = (page - 1) / m_print.pagesDown;
  const int firstRow = ((page - 1) % m_print.pagesDown) * m_print.rowsPerPage;
  // A page past the prepared ones prints only its header.
  const bool past = block + 1 >= static_cast<int>(m_print.breaks.size());
  const int firstCol = past ? 0 : m_print.breaks[static_cast<size_t>(block)];
  // One past the page's last column, taken from the next break.
  const int endCol = past ? static_cast<int>(m_print.keys.size()) : m_print.breaks[static_cast<size_t>(block) + 1];
  ChoosePrintColours(dc);
  CFont* font = m_printFontRef ? m_printFontRef->GetFont() : nullptr;
  // Selected before anything is printed, because cells measure their text with the DC's font as
  // well as draw with it.
  CFont* old = font ? dc->SelectObject(font) : nullptr;
  dc->SetBkMode(TRANSPARENT);
  const int left = m_print.area.left;
  int y = m_print.area.top;
  int right = left;
  // The right end of this page's columns, so that a subtitle's band is as wide as the rows around
  // it.
  for (int c = firstCol; c < endCol; ++c) right += m_print.scale * m_print.widths[static_cast<size_t>(c)];
  PrintHeaderRow(dc, firstCol, endCol, y);
  y += m_print.rowHeight;
  // Bounded by the row count taken at preparation and by m_rows as it is now, since the rows can
  // have become fewer in between. y moves on in the loop's head, so a row left by continue still
  // takes up its height.
  for (int r = firstRow; !past && r < firstRow + m_print.rowsPerPage && r < m_print.rows && r < static_cast<int>(m_rows.size());
       ++r, y += m_print.rowHeight) {
    const CQuoteRow& row = m_rows[static_cast<size_t>(r)];
    // A stock index outside 0 to 99999 marks a subtitle row, which has a text but no quotes.
    if (row.nStockIndex < 0 || row.nStockIndex > 99999) {
      PrintSubTitleRow(dc, RECT{left, y, right, y + m_print.rowHeight}, row.strText);
      continue;
    }
    auto it = m_print.prepared.find(row.nStockIndex);
    // A row whose symbol was not prepared, for instance one added since, leaves a blank line.
    if (it == m_print.prepared.end()) continue;
    int x = left;
    for (int c = firstCol; c < endCol; ++c) {
      const int w = m_print.scale * m_print.widths[static_cast<size_t>(c)];
      PrintCell(dc, RECT{x, y, x + w, y + m_print.rowHeight}, m_print.keys[static_cast<size_t>(c)], it->second, row,
                static_cast<size_t>(c));
      x += w;
    }
  }
  if (old) dc->SelectObject(old);
}

void CQuotePaneWnd::PrintPage(CDC* dc, int scale, int page, const CRect& cell, int x, int y) {
  // A job that did not ask for the pages (the whole desktop's page) prints the picture, never a
  // report left from an earlier job.
  if (dc == nullptr || !m_print.job || m_print.keys.empty()) {
    // Also taken when GetPrintPageCount found nothing to lay out, which leaves the job unmarked.
    CPaneWnd::PrintPage(dc, scale, page, cell, x, y);
    return;
  }
  // The report was laid out in device units: the job's scaling of the page's picture is left
  // aside for it.
  const int saved = dc->SaveDC();
  dc->SetMapMode(MM_TEXT);
  dc->SetWindowOrg(0, 0);
  const int width = m_print.area.right - m_print.area.left, height = m_print.area.bottom - m_print.area.top;
  // Centres the report and takes out the offset already in its coordinates. For a page 2400 wide
  // and an area from 150 to 2250, (2400 - 2100) / 2 - 150 = 0 and nothing moves; an area from 0 to
  // 2000 is moved by 200. An area wider than the page starts at the page's edge.
  const int left = std::max(0, (dc->GetDeviceCaps(HORZRES) - width) / 2) - m_print.area.left;
  const int top = std::max(0, (dc->GetDeviceCaps(VERTRES) - height) / 2) - m_print.area.top;
  dc->SetViewportOrg(left, top);
  PrintPage(dc, page);
  dc->RestoreDC(saved);
  // The last page ends the job, so a later request without a new page count gets the picture.
  if (page >= m_print.pagesAcross * m_print.pagesDown) m_print.job = false;
}

BOOL CQuotePaneWnd::PrintReportPages(CDC& printer) {
  int scale = 1;
  GetPrintScale(&scale);
  // At 600 dots per inch 3 becomes 6. At 72 the division gives 0, which PreparePrint would refuse,
  // so it is raised to 1. Multiplying before dividing keeps the fraction from being lost early.
  scale = std::max(1, scale * printer.GetDeviceCaps(LOGPIXELSX) / 300);
  // Margins of 150 and 200 device units at 300 dots per inch.
  const int mx = 150 * printer.GetDeviceCaps(LOGPIXELSX) / 300, my = 200 * printer.GetDeviceCaps(LOGPIXELSY) / 300;
  const RECT area{mx, my, printer.GetDeviceCaps(HORZRES) - mx, printer.GetDeviceCaps(VERTRES) - my};
  // Called directly rather than through GetPrintPageCount, so m_print.job stays off; the pages
  // below are printed by the overload that doesn't ask for it.
  const int pages = PreparePrint(&printer, scale, area);
  for (int page = 1; page <= pages; ++page) {
    // Zero or less means the page could not be started. The remaining pages are given up and the
    // caller learns it from FALSE.
    if (printer.StartPage() <= 0) return FALSE;
    PrintPage(&printer, page);
    if (printer.EndPage() <= 0) return FALSE;
  }
  return TRUE;
}

// A null dlg brings up the printer dialog; a given one is used as it is, without being shown.
// Cancelling returns FALSE with why left empty.
BOOL CQuotePaneWnd::PrintReport(CPrintDialog* dlg, CString* why) {
  if (why) why->Empty();
  // Declared outside the branch because dlg points into it until PrintDocument has returned.
  std::unique_ptr<CPrintDialog> own;
  if (dlg == nullptr) {
    // The printer as the document views choose it: a CUPS queue or the PDF file printer.
    own = NewPrintDialog(this);
    if (own->DoModal() != IDOK) return FALSE;
    dlg = own.get();
  }
  return PrintDocument(*dlg, GetTitle(TRUE), [this](CDC& dc) { return PrintReportPages(dc); }, why);
}

// The dialog object is never shown; it just carries the paper size and the output path, and
// passing it keeps PrintReport from asking.
BOOL CQuotePaneWnd::PrintToPdf(LPCSTR path) {
  CPrintDialog file(FALSE);
  file.m_nPaperSize = DMPAPER_A4;
  file.m_strOutput = path;
  return PrintReport(&file);
}

// The image of every quote pane is painted in one off-screen DC, kept for the process.
CDC* CQuotePaneWnd::GetImageDC(int cx, int cy, BOOL preview) {
  // Shared by the panes, so what is painted in it must be copied out before another pane paints
  // its image.
  static CMemDCCache cache;
  return cache.GetMemDC(cx, cy, !preview);
}

void CQuotePaneWnd::Paint(CDC* dc, int scale) {
  if (!GetQuoteModeData() || !dc) return;
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return;
  // On a printer, whose mapping scales what is drawn, the image is drawn straight, so that the
  // text is text; elsewhere it is painted off screen at scale 1 and copied.
  const bool printer = dc->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER;
  const BOOL preview = GetPaintHost()->IsInPrintPreview(this);
  // Null on a printer, and then everything is drawn straight to dc and the copying at the end is
  // skipped.
  CDC* mem = printer ? nullptr : GetImageDC(client.Width(), client.Height(), preview);
  CDC* target = mem ? mem : dc;
  const int saved = target->SaveDC();
  target->FillSolidRect(&client, m_pColorScheme ? m_pColorScheme->GetColor(20) : RGB(0, 0, 0));
  // The band and the gaps; the grids paint their own areas.
  for (CQuoteGridWnd* grid : m_grids) {
    // A hidden grid is not cut out, so the background covers its place.
    if (!grid->m_hWnd || !grid->IsWindowVisible()) continue;
    CRect rc;
    grid->GetWindowRect(&rc);
    ScreenToClient(&rc);
    target->ExcludeClipRect(&rc);
  }
  Draw(target);
  // The restore drops the clipping set above and has to come before PaintChildren, which would
  // otherwise find the grids' areas cut out.
  target->RestoreDC(saved);
  PaintChildren(target, false);
  if (!mem) return;
  // A client area of 400 by 300 at scale 3 is stretched to 1200 by 900.
  if (scale > 1)
    dc->StretchBlt(0, 0, client.Width() * scale, client.Height() * scale, mem, 0, 0, client.Width(), client.Height(),
                   SRCCOPY);
  else
    BlitInTiles(dc, mem, 0, 0, client.Width(), client.Height(), preview);
}

// Unlike Paint it scales through the DC's mapping and copies no bitmap, so text is drawn at the
// larger size.
void CQuotePaneWnd::PaintControls(CDC* dc, int scale) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings || !dc) return;
  const int saved = dc->SaveDC();
  if (scale > 1) {
    // The mode has to be set before the extents, which GDI ignores in modes such as MM_TEXT. One
    // logical unit then covers scale device units: 10 becomes 30 at scale 3.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(1, 1);
    dc->SetViewportExt(scale, scale);
  }
  CListID* id = settings->GetListID(FALSE);
  if (settings->GetShowTitle() && !(id && id->GetType() == LISTID_BASEATTR)) {
    CRect client;
    GetClientRect(&client);
    // Covers the whole client area, so the title and the children must be drawn after it.
    dc->FillSolidRect(&client, m_pColorScheme ? m_pColorScheme->GetColor(20) : RGB(0, 0, 0));
    DrawPrintTitle(dc);
  }
  PaintChildren(dc, true);
  dc->RestoreDC(saved);
}

// FALSE means that the list manager or the list ID is missing. TRUE doesn't promise a text: a
// lookup that finds nothing can leave the name empty.
BOOL CQuotePaneWnd::GetPrintListName(CString& name) {
  name.Empty();
  CQuoteModeData* settings = GetQuoteModeData();
  CGoxSymbolListMgr* lists = quote_pane::StockMgr() ? quote_pane::StockMgr()->GetSymbolListMgr() : nullptr;
  CListID* id = settings ? settings->GetListID(FALSE) : nullptr;
  if (!lists || !id) return FALSE;
  const CString text = id->GetID();
  auto defaultName = [&] {
    CString n;
    GoxSymbolListInfo info{};
    // The index is tested first, so a negative one, meaning no default list, is never looked up;
    // the name is then empty.
    if (lists->GetDefaultListIdx() >= 0 && lists->GetGoxSymbolListInfo(lists->GetDefaultListIdx(), &info, 1))
      lists->GetGoxSymbolListName(info.szID, n, 1);
    return n;
  };
  switch (id->GetType()) {
    case LISTID_USER:
      lists->GetGoxSymbolListName(text, name, 1);
      break;
    case LISTID_GROUP:
      lists->GetGroupName(1, text, name, 0);
      break;
    case LISTID_SPECIAL: {
      lists->GetGroupName(3, text, name, 0);
      // The cast gives null when the list held is of another class or there is none, and the
      // group's name stands alone. With a basket the result has the form "group(basket)".
      auto* special = dynamic_cast<CSpecialList*>(m_pStockList);
      const CString basket = special ? special->GetBasketName() : CString();
      if (!basket.IsEmpty()) {
        CString both;
        both.Format("%s(%s)", name.GetString(), basket.GetString());
        name = both;
      }
      break;
    }
    case LISTID_ALL:
      name = quote_pane::LoadText(46003);
      break;
    case LISTID_ACCOUNT:
      lists->GetGoxSymbolListName(text, name, 6);
      break;
    default:
      // List types not named above show a fixed label with the default list's name in brackets.
      name.Format("%s(%s)", quote_pane::LoadText(40039).GetString(), defaultName().GetString());
      break;
  }
  return TRUE;
}

// Writes the list's name where the pane shows its two list boxes. Without a title font nothing is
// drawn. Font, background mode and text colour are put back for the children painted next.
void CQuotePaneWnd::DrawPrintTitle(CDC* dc) {
  CFont* font = m_pTitleFont ? m_pTitleFont->GetFont() : nullptr;
  if (!dc || !GetQuoteModeData() || !font) return;
  CString name;
  GetPrintListName(name);
  CRect client;
  GetClientRect(&client);
  CRect band(0, 0, client.Width(), GetTitleBandHeight());
  CFont* old = dc->SelectObject(font);
  const int mode = dc->SetBkMode(TRANSPARENT);
  const COLORREF color = dc->SetTextColor(m_pColorScheme ? m_pColorScheme->GetColor(21) : RGB(255, 255, 255));
  CString text;
  text.Format("%s", name.GetString());
  dc->DrawText(text, &band, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  dc->SetTextColor(color);
  dc->SetBkMode(mode);
  if (old) dc->SelectObject(old);
}

// Paints the child windows over what is already in dc. With report set the list boxes are left
// out, as PaintControls has written the name instead, and the column buttons appear even if the
// header is hidden.
void CQuotePaneWnd::PaintChildren(CDC* dc, bool report) {
  CQuoteModeData* settings = GetQuoteModeData();
  if (!settings) return;
  auto at = [&](CWnd& child, const std::function<void()>& paint) {
    if (!child.m_hWnd || !child.IsWindowVisible()) return;
    CRect rc;
    child.GetWindowRect(&rc);
    ScreenToClient(&rc);
    const int saved = dc->SaveDC();
    // Moves the origin to the child's corner, so a child at (40, 30) draws from its own (0, 0).
    // The clip comes after the move because it is given in the child's coordinates.
    dc->OffsetViewportOrg(rc.left, rc.top);
    dc->IntersectClipRect(0, 0, rc.Width(), rc.Height());
    paint();
    dc->RestoreDC(saved);
  };
  auto print = [&](CWnd& child) {
    // WM_PRINT has a window draw itself into the given DC; the two flags ask for its inside and
    // its frame.
    at(child, [&] { child.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc->GetSafeHdc()), PRF_CLIENT | PRF_NONCLIENT); });
  };
  CListID* id = settings->GetListID(FALSE);
  if (!report && settings->GetShowTitle() && !(id && id->GetType() == LISTID_BASEATTR)) {
    at(m_cbGroupType, [&] { m_cbGroupType.Printing(dc); });
    at(m_cbGroup, [&] { m_cbGroup.Printing(dc); });
  }
  // The button's window may not exist yet, and its rectangle can be read only when it does. An
  // empty rectangle means there is nothing to paint.
  if (m_bShowSubTitle && m_btnPartialSort.m_hWnd) {
    CRect rc;
    m_btnPartialSort.GetWindowRect(&rc);
    if (!rc.IsRectEmpty()) at(m_btnPartialSort, [&] { m_btnPartialSort.Printing(dc); });
  }
  for (CQuoteGridWnd* grid : m_grids) at(*grid, [&] { grid->DrawAll(dc); });
  if (ColumnsOverflow(m_cxClient) && (report || settings->GetShowHeader())) {
    print(m_btnColLeft);
    print(m_btnColRight);
  }
  // The cycle button and the scroll bar belong to a list longer than the screen, so they are left
  // out when all rows fit.
  if (Geometry().RowsOverflow()) {
    at(m_btnCycle, [&] { m_btnCycle.Printing(dc); });
    at(m_scrollBar, [&] { m_scrollBar.Printing(dc); });
  }
}
