// Printer DCs: the page raster behind a printer DC and the PDF document it writes.
#pragma once

#include "platform/gdi/gdi_internal.h"

// Sets a printer DC's device description (resolution, sheet size) from a DEVMODE (NULL: A4
// portrait at 300 dpi).
void GdiPrinterDescribe(GdiDC* dc, const DEVMODEA* dm);
// ResetDC: a new DEVMODE between pages. False while a page is open.
bool GdiPrinterReset(GdiDC* dc, const DEVMODEA* dm);
struct TextChar;
class FontInstance;
// The characters of a run drawn on an open page of a printer DC, kept to be written as the
// page's text (device pixels; the pen at the start of the baseline; a clip leaves out the
// characters that start outside it).
void GdiPrinterNoteText(GdiDC* dc, FontInstance* font, const TextChar* chars, size_t n, int ox, int oy, const RECT* clip);
// Drops a document in progress (DeleteDC before EndDoc): the partial file is removed.
void GdiPrinterAbort(GdiDC* dc);
