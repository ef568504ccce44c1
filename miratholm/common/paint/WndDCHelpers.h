// Window and device-context helpers of dialogs, combo boxes and off-screen images: the etched
// separator right of a group label, a combo box's drop-down widened to its longest item, and the
// transfer of an off-screen image onto a device in one block or in 50 x 50 tiles through
// device-independent bits (for devices that cannot take a block transfer from a memory image).
#pragma once
#include "platform/mfc/CDC.h"

class CWnd;
class CComboBox;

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
