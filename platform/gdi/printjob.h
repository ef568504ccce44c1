// Printer DCs: the page raster behind a printer DC and the PDF document it writes.
//
// While a page is open, everything drawn goes into the page raster (the print preview shows it,
// GetPixel reads it) and into the page of the PDF: solid rectangles and lines as vector paths,
// text as the glyphs of its fonts (so that a reader finds, selects and copies it); whatever else
// is drawn (pictures, curves, patterns) is placed as a picture of the raster where it drew, when
// the next vector drawing or the end of the page comes, so that the PDF keeps the order of the
// drawing.
#pragma once

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/gdi_private.h"

// Sets a printer DC's device description (resolution, sheet size) from a DEVMODE (NULL: A4
// portrait at 300 dpi).
void GdiPrinterDescribe(GdiDC* dc, const DEVMODEA* dm);
// ResetDC: a new DEVMODE between pages. False while a page is open.
bool GdiPrinterReset(GdiDC* dc, const DEVMODEA* dm);
// Drops a document in progress (DeleteDC before EndDoc): the partial file is removed.
void GdiPrinterAbort(GdiDC* dc);

// The vector forms of the rasteriser's drawing, for a DC with an open page (dc->job set); each
// is false when it draws nothing into the PDF (no open page, or a paint it leaves to the raster),
// and then the raster's pixels go in as a picture.
// A rectangle (surface coordinates) of one solid colour (a pixel value), through the DC's clip.
bool GdiPrinterRect(GdiDC* dc, const RECT& surfaceRect, uint32_t pixel);
// A polyline in device coordinates with a solid pen (GdiDrawPolyline's arguments).
bool GdiPrinterPolyline(GdiDC* dc, const GdiPenInfo& pen, const POINT* pts, int n, bool closed);
struct TextChar;
class FontInstance;
// A run of characters (TextPaintRun's arguments: the pen at the start of the baseline in device
// pixels, the run's own clip in device coordinates or NULL).
bool GdiPrinterText(GdiDC* dc, FontInstance* font, const TextChar* chars, size_t n, int ox, int oy, const RECT* clip,
                    COLORREF color);
