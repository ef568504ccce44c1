// The fitting of a quote pane's column widths to what the columns show: the column titles and the
// formatted values of the rows around the visible part of the list (never the whole list). The
// widths live in the settings' ColumnWidth, one per title column plus the message column, and
// are handed to every grid of the matrix. Each value is measured by a rule of its field's kind in
// units of E (one CJK character in the text font) and D (one digit in the digit font).
//
// The pane fills a QuoteFitContext for each fit (its fonts, its measuring DC, its row table and
// the screen it shows). UI thread only.
#pragma once
#include <map>
#include <vector>

#include "platform/mfc/CString.h"

class CDC;
class CFontRef;
class CQuoteGridWnd;
class CQuoteModeData;
class IQuoteGridHost;
struct CQuoteRow;

struct QuoteFitContext {
  IQuoteGridHost* host = nullptr;  // title set, list, derived cache, signal messages
  CQuoteModeData* settings = nullptr;
  CDC* dc = nullptr;  // the pane's client DC (or the printer's)
  CFontRef* textFont = nullptr;
  CFontRef* digitFont = nullptr;
  const std::vector<CQuoteRow>* rows = nullptr;  // the row-order table
  int rowCount = 0;     // rows the pane shows
  int gridCount = 1;    // Row x Column
  int screenRows = 0;   // visible rows of the whole matrix (rows per grid x grid count)
  int titleGroup = 0;
  int sortKey = -1;
  CString cursorMark;   // ">>" or empty
  bool alertMarks = false;  // marks in the name column (always while the symbol-alert manager exists)
  bool print = false;       // both fonts are the printing font
};

class CQuoteColumnFit {
 public:
  explicit CQuoteColumnFit(const QuoteFitContext& context);

  // The width a column title needs (10 E for the message column), with room for the sort mark.
  int MeasureHeaderText(int group, int column);
  // The width of one value of a field, by the field's rule; always 4 more than the rule.
  int MeasureFieldText(int field, const CString& text);
  // The width of a message-column value (field 1000); 4 for other fields; 0 without fonts.
  int GetMessageTextWidth(int field, const CString& text);
  // The widest of a column's title at a level and its values on and around the screen.
  int MeasureColumn(int level, int column, CFontRef* font);

  // Measures every column and stores the widths (forced, or only growing); not printing, the
  // grids take them. TRUE when a column measured above 0.
  bool FitColumnWidths(bool force, const std::vector<CQuoteGridWnd*>& grids);
  // One column fitted to its title and values (a double click on its header edge): the widest of
  // its first three title groups' fields, stored as its width and handed to every grid. The
  // width; 0 when nothing was measured.
  int FitOneColumn(int column, const std::vector<CQuoteGridWnd*>& grids);
  // GridAlign 1 and fit mode 1 for every grid, then FitColumnWidths.
  bool AutoFitColumns(bool force, const std::vector<CQuoteGridWnd*>& grids);
  // Raises the widths to the longest texts seen (field id -> text) and the screen's messages;
  // never narrows a column. TRUE when a width changed.
  bool FitColumnsToWindow(const std::map<int, CString>& longest, const std::vector<CQuoteGridWnd*>& grids);

 private:
  // The widest value of a field on the screen's rows, by the field's rule; 0 without any.
  int MeasureScreenTexts(int field);
  int Width(CFontRef* font, const CString& text);
  int E();
  int D();
  bool IsSymbolStock(int stockIndex);
  CString SymbolOf(int stockIndex);

  QuoteFitContext m_c;
  // E and D measured once a fit (every value's rule takes both; the fonts stay through a fit).
  int m_e = -1, m_d = -1;
};
