// The small graphic elements of quote cells, tick windows, charts and grids: arrows, flat marks,
// triangles, sort arrows, dotted lines, gauges and ratio bars, status letters, gradients, text
// fitting and the tiled copy used for printing. Each function makes its own one-pixel pens and
// solid brushes, and puts back the objects and colours it changed before it returns; the marks a
// quote cell draws on every change (the arrow, the triangles) keep their shapes by size and their
// brushes by colour instead (the same pixels). Missing DCs, fonts, keys and empty rectangles draw
// nothing.
#pragma once
#include "platform/mfc/CDC.h"
#include "platform/mfc/CString.h"

class CFontRef;
class CColorScheme;
class CStockKey;
class CStockAttr;
class CDerivedQuoteCache;

void DrawFlatMark(CDC* pDC, COLORREF color, int x, int y, int width, int height);
void DrawUpDownArrow(CDC* pDC, BOOL up, COLORREF color, int x, int y, int width, int height, int maxHeight);
void FillTriangle(CDC* pDC, RECT rect, COLORREF color, BOOL up);
void DrawSortArrow(CDC* pDC, int direction, int x1, int y1, int x2, int y2);
void DrawDottedLine(CDC* pDC, int x1, int y1, int x2, int y2, BYTE pattern, COLORREF fore, COLORREF back);
CString DrawTrendMarks(CDC* pDC, CFontRef* font, RECT rect, CString marks, COLORREF flat, COLORREF up, COLORREF down);
RECT DrawQuoteStatusMark(CDC* pDC, CFontRef* font, CColorScheme* scheme, RECT rect, int status, int value,
                         int reference, COLORREF neutral, COLORREF up, COLORREF down, int exchange, int segment,
                         int ignored, BOOL showStar);
void DrawPercentGauge(CDC* pDC, RECT rect, COLORREF first, double firstPercent, COLORREF second,
                      double secondPercent, COLORREF frame, BOOL noFill);
// The bar of a value scaled by the cache's column-160 maximum; a zero or negative maximum draws
// the whole rectangle rather than dividing by it.
void DrawValueBar(CDC* pDC, CDerivedQuoteCache* cache, RECT rect, COLORREF color, int value);
void DrawSignedValueBar(CDC* pDC, CDerivedQuoteCache* cache, RECT rect, COLORREF positive, COLORREF negative,
                        int value, COLORREF background);
void DrawSplitRatioBar(CDC* pDC, CColorScheme* scheme, CString rightText, CString leftText, double a1, double a2,
                       double a3, double b1, double b2, double b3, BOOL secondOnTop, CFontRef* font, RECT rect,
                       BOOL sideBoxes, int colourMode);
void DrawVolumeRatioBar(CDC* pDC, CColorScheme* scheme, RECT rect, CStockKey* key, CFontRef* font,
                        CString* leftText, CString* rightText, const int* values, int count);
void DrawShadowText(CDC* pDC, CString text, RECT rect, COLORREF color, UINT format);
BOOL FillGradientRect(CDC* pDC, RECT* rect, COLORREF from, COLORREF to, ULONG mode);
int MapValueToPixel(int value, int min, int max, int lo, int ignored, int hi);
void FitCellText(CDC* pDC, CFontRef* font, CString* text, int* align, RECT rect, int fieldId);
void EllipsizeTextStart(CDC* pDC, CFontRef* font, CString* text, RECT rect);
CString FitTextToRect(CDC* pDC, CFontRef* font, CString text, RECT rect);
void BlitInTiles(CDC* pTarget, CDC* pSource, int x1, int y1, int x2, int y2, BOOL direct);
void CopyBitmapAsDIB(CDC* pTarget, CDC* pMem, int x1, int y1, int x2, int y2, int sx1, int sy1, int sx2, int sy2);
BOOL IsQuoteSymbolType(CStockAttr* attr);
int GetTickListKind(CStockAttr* attr);
