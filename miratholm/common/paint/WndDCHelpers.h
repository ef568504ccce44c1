// Window and device-context helpers of dialogs, combo boxes and off-screen images: the etched
// separator right of a group label, a combo box's drop-down widened to its longest item, and the
// transfer of an off-screen image onto a device in one block or in 50 x 50 tiles through
// device-independent bits (for devices that cannot take a block transfer from a memory image);
// the flicker-free painting of a window's client area; and the off-screen painting and printing
// of a bar window whose children draw themselves.
#pragma once
#include <functional>

#include "platform/mfc/CDC.h"

class CWnd;
class CComboBox;
class CMemDCCache;

// A 2-pixel etched line from the item's left edge to the dialog's right edge less rightMargin
// dialog units, at the item's vertical middle; nothing when the item does not exist.
void DrawGroupSeparator(CDC* pDC, CWnd* pDialog, int itemId, int rightMargin);
// Widens the drop-down list to the longest item plus a scroll bar and two edges; FALSE for a NULL
// combo or without a DC or font, TRUE otherwise (an empty combo keeps its width).
BOOL SetComboDroppedWidth(CComboBox* pCombo);
// Stretches a rectangle of the bitmap selected into the memory source onto the target rectangle
// through device-independent bits (source rectangle in the bits' bottom-up row order).
void StretchBitmapRect(CDC* pTarget, CDC* pSource, int left, int top, int right, int bottom, int srcLeft,
                       int srcTop, int srcRight, int srcBottom);
// Copies the rectangle to the same place of the target: one block transfer with direct, else
// tile by tile.
void CopyDCRect(CDC* pTarget, CDC* pSource, int left, int top, int right, int bottom, BOOL direct);

// Geometry of the tiled copy: (height + 49) / 50 rows and (width + 49) / 50 columns, the last ones
// taking what is left.
constexpr int kCopyTileSize = 50;

// Paints the window's background off screen and copies it onto the window's paint DC in one
// transfer; nothing when no off-screen image can be made.
void PaintBackgroundOffScreen(CWnd* pWnd, CDC* pPaintDC, const std::function<void(CDC*)>& drawBackground);
// Paints the window's client area into an off-screen image of its size made for this paint and
// copies it onto the paint DC in one transfer, so that it never flickers; straight onto the paint
// DC when no image can be made, nothing when the client area is empty.
void PaintClientOffScreen(CWnd* pWnd, CDC* pPaintDC, const std::function<void(CDC*)>& draw);
// Paints the window's client area into the cache's memory DC and copies it onto the paint DC in
// one transfer, so that it never flickers; straight onto the paint DC when the cache has no memory
// DC. The cache is kept across paints (one per kind of window: they paint one after another).
void PaintClientThroughCache(CWnd* pWnd, CDC* pPaintDC, CMemDCCache& cache, const std::function<void(CDC*)>& draw);
// Prints the window and its children into the DC: the background and the window's WM_PRINT
// into the cache's memory DC (of the client's size, or one that only grows while the window's
// frame shows a print preview), copied onto the DC tile by tile (one block in print preview);
// straight into the DC when the cache has no memory DC.
void PrintWindowWithChildren(CWnd* pWnd, CDC* pDC, CMemDCCache& cache, const std::function<void(CDC*)>& drawBackground);
