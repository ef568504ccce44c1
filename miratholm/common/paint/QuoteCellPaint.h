// Painting of one quote cell (one field of one symbol) of an owner-drawn quote grid: the text, its
// colour and raw value, limit-price backgrounds, the change highlight, status marks, up and down
// triangles, trend arrows, value bars and gauges, and the text with its alignment. The grid
// decides the rectangles, the font and the scheme, clips and double-buffers; a painter paints
// exactly one cell into the DC it is given and puts back the font it selected: it selects the
// cell font only into a DC that does not hold it already (a grid that keeps the font in for a
// row spares a selection per cell), and leaves the text colour and background as it found them.
//
// Three variants, one per family of grids: the quote grid (PaintQuoteCell), the list of the
// sector pane and broker-queue window (PaintListQuoteCell) and the option chain's T grid
// (PaintOptionQuoteCell). The row's symbol id comes from the owner's symbols, indexed by the
// row's list index.
#pragma once
#include <vector>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CString.h"

class CWnd;
class CColorScheme;
class CStockKey;
class CFontRef;
class CDerivedQuoteCache;

struct QuoteCellRequest {
  CWnd* window = nullptr;
  CDC* dc = nullptr;
  CColorScheme* scheme = nullptr;
  int fieldId = 0;
  int listIndex = 0;
  CStockKey* key = nullptr;
  const std::vector<CString>* symbols = nullptr;  // the owner's symbol ids by list index
  RECT textRect = {0, 0, 0, 0};
  CFontRef* font = nullptr;
  RECT cellRect = {0, 0, 0, 0};
  CString* text = nullptr;
  CDerivedQuoteCache* cache = nullptr;
  int* requiredWidth = nullptr;
  BOOL showUpDownSymbol = FALSE;
  BOOL showSuttle = FALSE;
  int modeFlag = 1;
  BOOL fullScreen = FALSE;
  BOOL noUpdateBackground = FALSE;
  BOOL simulated = FALSE;
  // The cell's background not yet filled under cellRect: the painter fills it unless the change
  // highlight covers it, so a changed cell's pixels are filled once.
  bool backgroundPending = false;
  COLORREF pendingBackground = 0;
};

void PaintQuoteCell(const QuoteCellRequest& r);
void PaintListQuoteCell(const QuoteCellRequest& r);
void PaintOptionQuoteCell(const QuoteCellRequest& r);

// The cell's text, colour and value (0x80000000 for none); always TRUE.
BOOL GetQuoteCellText(CWnd* window, CStockKey* key, CDerivedQuoteCache* cache, const std::vector<CString>* symbols,
                      int listIndex, int fieldId, CString* text, COLORREF* color, int* value, CColorScheme* scheme,
                      int modeFlag);
BOOL GetListQuoteCellText(CWnd* window, CDC* dc, CStockKey* key, CDerivedQuoteCache* cache,
                          const std::vector<CString>* symbols, int listIndex, int fieldId, CString* text,
                          COLORREF* color, int* value, CColorScheme* scheme, int modeFlag);
BOOL GetOptionQuoteCellText(CWnd* window, CDC* dc, CStockKey* key, CDerivedQuoteCache* cache,
                            const std::vector<CString>* symbols, int listIndex, int fieldId, CString* text,
                            COLORREF* color, int* value, CColorScheme* scheme, int modeFlag);

// The status mark of a price cell at the right end of rect (letters e, d, c, *, s, !, # or the
// tick arrow); returns the part of rect left of the mark.
RECT DrawCellStatusMark(CDC* dc, CFontRef* font, CColorScheme* scheme, RECT rect, int status, int status2, int last,
                        int compare, COLORREF neutral, COLORREF up, COLORREF down, int exchange, int segment,
                        BOOL simulated, int markField);
void GetListSymbol(CString* out, const std::vector<CString>& list, int index, BOOL stripSuffix);
void StripExchangeSuffix(CString* text, BOOL strip);
void DrawSymbolNameCell(CDC* dc, CStockKey* key, RECT rect, CString* text, UINT align, BOOL spaceTwoCharNames);
void FillSchemeBackground(CDC* dc, CColorScheme* scheme, RECT rect);
int GetPriceColorId(CWnd* window, CColorScheme* scheme, CStockKey* key, int price, int fieldId, BOOL useLast,
                    int limitMode, BOOL noFrameRule);
void FormatHugeValue(double* value, CString* out, int unitMode, BOOL twoDecimals);
