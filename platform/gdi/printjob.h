// Printer DCs: the page raster behind a printer DC and the PDF document it writes.
#pragma once

#include "platform/gdi/gdi_internal.h"

// Sets a printer DC's device description (resolution, sheet size) from a DEVMODE (NULL: A4
// portrait at 300 dpi).
void GdiPrinterDescribe(GdiDC* dc, const DEVMODEA* dm);
// ResetDC: a new DEVMODE between pages. False while a page is open.
bool GdiPrinterReset(GdiDC* dc, const DEVMODEA* dm);
// Drops a document in progress (DeleteDC before EndDoc): the partial file is removed.
void GdiPrinterAbort(GdiDC* dc);
