/*
 * Computes column widths from the pane's row table, the host's titles and cached cell texts, and
 * the settings' stored widths. Single titles and values are measured first, MeasureColumn takes
 * the widest of them, and the fitting methods store the results and pass them to the grids.
 * FitColumnWidths can build the stored widths from nothing, while FitColumnsToWindow needs widths
 * that are already there and only raises them. The context is copied at construction and the two
 * unit widths are kept after their first use, so an object serves one set of fonts and one screen
 * position.
 */
#include "miratholm/quotepane/grid/QuoteColumnFit.h"

#include <algorithm>
#include <cstdlib>

#include "clientlibs/GoxAlert/goxKelvoSymbolAlertMgr.h"
#include "miratholm/common/paint/FieldColor.h"
#include "miratholm/common/quotelist/CDerivedQuoteCache.h"
#include "miratholm/common/style/CFontRef.h"
#include "miratholm/quotepane/grid/CQuoteGridWnd.h"
#include "miratholm/quotepane/grid/CQuoteModeData.h"
#include "miratholm/quotepane/grid/CQuoteRow.h"
#include "miratholm/quotepane/grid/IQuoteGridHost.h"
#include "miratholm/quotepane/grid/QuoteGridMatrix.h"
#include "platform/mfc/CDC.h"
#include "platform/win32/codepage.h"

namespace {

// The fields measured as one digit plus their digit text.
bool IsDigitPlusField(int f) {
  // Fields 38, 66, 78, 79, 103, 104, 158, 269 and 270 are in this set too, but MeasureFieldText
  // catches them in earlier branches with rules of their own. Testing this set first would change
  // their widths.
  return (f >= 13 && f <= 16) || (f >= 22 && f <= 26) || (f >= 32 && f <= 38) || (f >= 40 && f <= 43) || f == 51 ||
         f == 52 || (f >= 54 && f <= 62) || f == 65 || f == 66 || f == 72 || f == 74 || f == 78 || f == 79 ||
         f == 81 || (f >= 97 && f <= 104) || (f >= 117 && f <= 119) || f == 129 || f == 130 || f == 132 ||
         f == 134 || f == 135 || (f >= 153 && f <= 158) || f == 162 || f == 163 || f == 269 || f == 270;
}

}  // namespace

// The flag is only raised here, never cleared: a context that asks for alert marks keeps them
// without a manager.
CQuoteColumnFit::CQuoteColumnFit(const QuoteFitContext& context) : m_c(context) {
  // The manager draws its marks in every name cell once it exists: the column makes room.
  if (GetIKelvoSymbolAlertMgr() != nullptr) m_c.alertMarks = true;
}

// A missing font or an empty text measures 0, so callers can add the result without a test of
// their own.
int CQuoteColumnFit::Width(CFontRef* font, const CString& text) {
  return font && !text.IsEmpty() ? font->DoCalcTextSize(m_c.dc, text).cx : 0;
}

int CQuoteColumnFit::E() {
  // -1 means not measured yet. A missing font gives 0, which is kept as well and not asked for
  // again.
  if (m_e < 0) m_e = Width(m_c.textFont, ACP("國"));
  return m_e;
}

int CQuoteColumnFit::D() {
  if (m_d < 0) m_d = Width(m_c.digitFont, "8");
  return m_d;
}

// Group-title rows carry marks from 100000 up and an unset row carries -1; both fail here, as does
// an index past the end of the list. This check must come before any use of a row's index on the
// list.
bool CQuoteColumnFit::IsSymbolStock(int stockIndex) {
  const std::vector<CString>* list = m_c.host ? m_c.host->GetListSymbols() : nullptr;
  return list && stockIndex >= 0 && stockIndex < kQuoteGroupRowBase && stockIndex < static_cast<int>(list->size());
}

CString CQuoteColumnFit::SymbolOf(int stockIndex) {
  return IsSymbolStock(stockIndex) ? (*m_c.host->GetListSymbols())[static_cast<size_t>(stockIndex)] : CString();
}

int CQuoteColumnFit::MeasureHeaderText(int group, int column) {
  if (!m_c.host || !m_c.textFont) return 0;
  const int u = E();
  const int fields = m_c.host->GetTitleFieldCount();
  // The message column follows the last title field and has no field id to look up, so its width
  // is fixed. With E at 16 it takes 160, or 176 when the sort key is 1000 or more.
  if (column == fields) return 10 * u + (m_c.sortKey >= 1000 ? u : 0);
  const int f = m_c.host->GetTitleFieldAt(group, column);
  CString name = m_c.host->GetTitleFieldName(group, column);
  // The percent sign is added to the name before measuring, so the title has room for it.
  if (f == 79 || f == 270) name += "%";
  int w = Width(m_c.textFont, name) + (f == 144 ? u : static_cast<int>(0.8 * u));
  // The sort mark's room depends on the field at the context's title group, not at the group being
  // measured. All groups of a sorted column therefore get the extra E.
  if (m_c.host->GetTitleFieldAt(m_c.titleGroup, column) == m_c.sortKey && m_c.sortKey >= 0) w += u;
  return w;
}

// The branches run from special fields to general ones, and their order matters because
// IsDigitPlusField overlaps several of them. Results are in pixels. With D at 8, a digit-plus
// value 40 wide gives 8 + 40, and the closing margin makes it 52.
int CQuoteColumnFit::MeasureFieldText(int g, const CString& text) {
  CFontRef* digit = m_c.digitFont;
  const int d = D(), e = E();
  const bool upDown = m_c.settings ? m_c.settings->GetShowUpDownSymbol() != 0 : true;
  const bool suttle = m_c.settings ? m_c.settings->GetShowSuttle() != 0 : true;
  int w = 0;
  if (g == 1 || g == 2 || g == 208) {
    // Long names are capped at six E. With E at 16, a text 120 wide counts as 96 and ends at 104
    // after both margins of 4; field 2 with alert marks ends at 136.
    w = std::min(Width(m_c.textFont, text), 6 * e) + 4;
    if (g == 2 && m_c.alertMarks) w += 2 * e;
  } else if (g == 80) {
    // This rule and those for 126, 159, 253, 47 and 3 ignore the text and give a fixed width, so
    // even an empty value takes the full room.
    w = 4 * e;
  } else if (g == 126) {
    w = 12 * d;
  } else if (g == 159) {
    w = Width(digit, "000.0000");
  } else if (g == 253) {
    w = static_cast<int>(1.8 * d + e);
  } else if (g == 38 || g == 66) {
    // A positive value is measured with a plus sign in front, so "2.5" takes the width of "+2.5".
    // Zero and negative values are measured as they are.
    const CString shown = std::atof(text) > 0.0 ? "+" + text : text;
    w = d + Width(digit, shown);
  } else if (g == 78 || g == 269) {
    // One D is added in either case; the up-down symbol takes two more D, and without it half a D
    // remains.
    w = Width(digit, text) + (upDown ? static_cast<int>(d * 2.0) : static_cast<int>(d * 0.5)) + d;
  } else if (g == 79 || g == 270) {
    w = Width(digit, text) + static_cast<int>(0.8 * d);
  } else if (g == 103 || g == 104) {
    w = Width(digit, text) + static_cast<int>(2.5 * d);
  } else if (g == 158) {
    w = Width(digit, text) + static_cast<int>(1.5 * d);
  } else if (IsDigitPlusField(g)) {
    w = d + Width(digit, text);
  } else if ((g == 48 || g == 268) && suttle) {
    // The sum is cut to whole pixels only at the end, but d / 2 is an integer division. With D at
    // 7 and a text 40 wide, 10.5 + 3 + 40 becomes 53. With the suttle setting off, these fields
    // fall through to the last rule.
    w = static_cast<int>(1.5 * d + (d / 2 + Width(digit, text)));
  } else if (g == 47) {
    w = Width(digit, "00:00:000") + d / 2;
  } else if (g == 3) {
    w = Width(digit, "1970/01/010");
  } else {
    w = d / 2 + Width(digit, text);
  }
  return w + 4;
}

int CQuoteColumnFit::GetMessageTextWidth(int field, const CString& text) {
  if (!m_c.settings || !m_c.textFont || !m_c.digitFont) return 0;
  // Any other field gets just the bare margin, so it cannot widen a column that already has a
  // title.
  if (field != kMessageFieldId) return 4;
  return Width(m_c.digitFont, "8") + Width(m_c.textFont, text) + 4;
}

// The font passed in measures only the cursor mark of column 0; titles and values use the
// context's fonts. A missing font still makes the whole result 0.
int CQuoteColumnFit::MeasureColumn(int level, int column, CFontRef* font) {
  if (!m_c.settings || !m_c.host || !m_c.host->HasTitleSet() || !font) return 0;
  int w = MeasureHeaderText(level, column);
  const std::vector<CString>* list = m_c.host->GetListSymbols();
  CDerivedQuoteCache* cache = m_c.host->GetDerivedCache();
  const int fields = m_c.host->GetTitleFieldCount();
  const int tableSize = m_c.rows ? static_cast<int>(m_c.rows->size()) : 0;
  if (list && !list->empty() && m_c.rows) {
    if (column < fields && cache) {
      // screenRows already covers the whole matrix, so multiplying by the grid count reaches well
      // past the screen. With 4 grids and 40 screen rows the reach is 160: a list of 100 is
      // measured from row 0, while a list of 500 shown from row 200 is measured over rows 200 to
      // 359.
      const int reach = m_c.gridCount * m_c.screenRows;
      const int first = static_cast<int>(list->size()) < reach ? 0 : m_c.settings->GetScreenStart();
      const int f = m_c.host->GetTitleFieldAt(level, column);
      for (int i = std::max(first, 0); i < first + reach && i < tableSize; ++i) {
        const int stock = (*m_c.rows)[static_cast<size_t>(i)].nStockIndex;
        if (!IsSymbolStock(stock)) continue;
        CString text;
        cache->GetCellText(stock, f, &text);
        w = std::max(w, MeasureFieldText(f, text));
      }
    } else if (column == fields) {
      const int first = m_c.settings->GetScreenStart();
      for (int i = std::max(first, 0); i < first + m_c.screenRows && i < tableSize; ++i) {
        const int stock = (*m_c.rows)[static_cast<size_t>(i)].nStockIndex;
        if (!IsSymbolStock(stock)) continue;
        CString text;
        int color = 0;
        if (m_c.host->GetSignalMessage(SymbolOf(stock), text, &color) && !text.IsEmpty())
          w = std::max(w, GetMessageTextWidth(kMessageFieldId, text));
      }
    }
  }
  // The mark stands beside the text in the first column, so its width is added to the widest entry
  // instead of being compared with it.
  if (column == 0) w += Width(font, m_c.cursorMark);
  return w;
}

int CQuoteColumnFit::MeasureScreenTexts(int field) {
  CDerivedQuoteCache* cache = m_c.host ? m_c.host->GetDerivedCache() : nullptr;
  if (!cache || !m_c.rows || !m_c.settings) return 0;
  const int tableSize = static_cast<int>(m_c.rows->size());
  const int first = std::max(m_c.settings->GetScreenStart(), 0);
  int w = 0;
  for (int r = first; r < first + m_c.screenRows && r < m_c.rowCount && r < tableSize; ++r) {
    const int stock = (*m_c.rows)[static_cast<size_t>(r)].nStockIndex;
    if (!IsSymbolStock(stock)) continue;
    CString text;
    cache->GetCellText(stock, field, &text);
    // An empty text must be skipped, because the fixed-width rules would return their full width
    // for it and the result would no longer be 0 for a field without values.
    if (!text.IsEmpty()) w = std::max(w, MeasureFieldText(field, text));
  }
  return w;
}

// Works through the title columns and then the message column, if shown. The result tells whether
// something was measured, not whether a stored width changed.
bool CQuoteColumnFit::FitColumnWidths(bool force, const std::vector<CQuoteGridWnd*>& grids) {
  if (!m_c.settings || !m_c.host || !m_c.host->HasTitleSet()) return false;
  const int fields = m_c.host->GetTitleFieldCount();
  const int count = fields + (m_c.settings->GetShowMessageField() ? 1 : 0);
  if (count == 0) return false;
  CUIntArray& widths = *m_c.settings->GetColumnWidths();
  bool measured = false, stored = false;
  for (int i = 0; i < count; ++i) {
    int w = 0;
    if (i == fields) {
      w = MeasureColumn(0, i, m_c.textFont);
    } else {
      int previous = -1;
      for (int level = 0; level < 3; ++level) {
        const int f = m_c.host->GetTitleFieldAt(level, i);
        // Neighbouring levels that hold the same field are measured once. The previous field alone
        // is remembered, so a field at levels 0 and 2 with another between them is measured twice.
        if (f == previous) continue;
        previous = f;
        CFontRef* font = m_c.print || IsSpecialFieldId(f) ? m_c.textFont : m_c.digitFont;
        w = std::max(w, MeasureColumn(level, i, font));
      }
    }
    if (w > 0) measured = true;
    // Columns before the first one with a width are left alone. Once one has measured above 0,
    // later columns are stored even at 0.
    if (!measured) continue;
    // Skipped leading columns are filled with 0 so that index and column stay in step. If columns
    // 0 and 1 gave nothing and column 2 gives 60, an empty array becomes 0, 0, 60.
    if (widths.GetSize() <= i) {
      while (widths.GetSize() < i) widths.Add(0);
      widths.Add(static_cast<UINT>(w));
      stored = true;
    } else if (force || static_cast<UINT>(w) > widths[i]) {
      widths[i] = static_cast<UINT>(w);
      stored = true;
    }
  }
  // A print fit is stored in its settings but not handed to the grids. The size test guarantees
  // that the copy below stays inside the array.
  if (stored && !m_c.print && widths.GetSize() >= count) {
    std::vector<unsigned> v;
    for (int i = 0; i < count; ++i) v.push_back(widths[i]);
    ApplyQuoteColumnWidths(grids, v, count);
  }
  return measured;
}

int CQuoteColumnFit::FitOneColumn(int column, const std::vector<CQuoteGridWnd*>& grids) {
  if (!m_c.settings || !m_c.host || !m_c.host->HasTitleSet() || column < 0) return 0;
  const int fields = m_c.host->GetTitleFieldCount();
  const bool messages = m_c.settings->GetShowMessageField() != 0;
  // The index one past the title fields is accepted only while the message column is shown.
  if (column > fields || (column == fields && !messages)) return 0;
  int w = 0;
  if (column < fields) {
    int previous = -1;
    for (int level = 0; level < 3; ++level) {
      const int f = m_c.host->GetTitleFieldAt(level, column);
      if (f == previous) continue;
      previous = f;
      w = std::max(w, MeasureColumn(level, column, IsSpecialFieldId(f) ? m_c.textFont : m_c.digitFont));
    }
  }
  if (messages) w = std::max(w, MeasureColumn(0, column, m_c.textFont));
  // Nothing measured leaves both the settings and the grids as they were.
  if (w <= 0) return 0;
  m_c.settings->SetColumnWidth(column, w, FALSE);
  for (CQuoteGridWnd* g : grids) {
    // A grid may hold fewer columns than the title set, so each one is checked before its width is
    // set.
    if (!g || column >= g->GetColumnCount()) continue;
    g->SetColumnWidth(column, w, FALSE);
    g->RecalcLayout();
    if (g->m_hWnd) g->Invalidate(FALSE);
  }
  return w;
}

// The fit mode reaches the grids before FitColumnWidths, which may lay them out again.
bool CQuoteColumnFit::AutoFitColumns(bool force, const std::vector<CQuoteGridWnd*>& grids) {
  if (m_c.settings) m_c.settings->SetGridAlign(1);
  for (CQuoteGridWnd* g : grids)
    if (g) g->SetFitMode(1);
  return FitColumnWidths(force, grids);
}

bool CQuoteColumnFit::FitColumnsToWindow(const std::map<int, CString>& longest,
                                         const std::vector<CQuoteGridWnd*>& grids) {
  if (!m_c.settings || !m_c.host || !m_c.host->HasTitleSet() || !m_c.host->GetListSymbols() || longest.empty())
    return false;
  CUIntArray& widths = *m_c.settings->GetColumnWidths();
  const int fields = m_c.host->GetTitleFieldCount();
  // The title columns must already have stored widths, with the first and last above 0; otherwise
  // there is nothing to raise and the call ends without a change.
  if (widths.GetSize() == 0 || widths[0] == 0 || fields == 0 || widths.GetSize() < fields || widths[fields - 1] == 0)
    return false;
  const int count = fields + (m_c.settings->GetShowMessageField() ? 1 : 0);
  const int tableSize = m_c.rows ? static_cast<int>(m_c.rows->size()) : 0;
  bool changed = false;
  for (int i = 0; i < count; ++i) {
    int w = 0;
    if (i < fields) {
      for (int level = 0; level < 3; ++level) {
        w = std::max(w, MeasureHeaderText(level, i));
        const int f = m_c.host->GetTitleFieldAt(level, i);
        auto it = longest.find(f);
        if (it != longest.end()) w = std::max(w, MeasureFieldText(f, it->second));
        // The longest-text record holds changed values only: names, codes and the values a row
        // is filled with and that rarely change (the reference, the day's high and low, the
        // last deal's volume of a row added later) never reach it. The screen's own texts are
        // measured too, so no shown value is cut while the column may grow.
        if (f > 0) w = std::max(w, MeasureScreenTexts(f));
      }
      if (i == 0) {
        // The font of the cursor mark follows the field at the third title group, whichever group
        // is showing.
        const bool text = IsSpecialFieldId(m_c.host->GetTitleFieldAt(2, 0));
        w += Width(text ? m_c.textFont : m_c.digitFont, m_c.cursorMark);
      }
    } else {
      w = MeasureHeaderText(0, i);
      const int first = m_c.settings->GetScreenStart();
      for (int r = std::max(first, 0); r < first + m_c.screenRows && r < m_c.rowCount && r < tableSize; ++r) {
        const int stock = (*m_c.rows)[static_cast<size_t>(r)].nStockIndex;
        if (!IsSymbolStock(stock)) continue;
        CString text;
        int color = 0;
        if (m_c.host->GetSignalMessage(SymbolOf(stock), text, &color) && !text.IsEmpty())
          w = std::max(w, GetMessageTextWidth(kMessageFieldId, text));
      }
    }
    // Only the message column can be missing here, since the check above requires a width for each
    // title field. One Add therefore lands on the right index.
    if (i >= widths.GetSize()) {
      widths.Add(static_cast<UINT>(w));
      changed = true;
    } else if (widths[i] < static_cast<UINT>(w)) {
      widths[i] = static_cast<UINT>(w);
      changed = true;
    }
  }
  if (changed) {
    std::vector<unsigned> v;
    // All stored widths are handed on, even those past count; ApplyQuoteColumnWidths stops at each
    // grid's own column count.
    for (INT_PTR i = 0; i < widths.GetSize(); ++i) v.push_back(widths[i]);
    ApplyQuoteColumnWidths(grids, v, static_cast<int>(v.size()));
  }
  return changed;
}
