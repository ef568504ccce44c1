// Printer DCs. Every printer is our PDF printer: a page raster at the printer's resolution
// behind the ordinary GDI calls, each page written as an image into a PDF file.
#include "platform/gdi/printjob.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "platform/gdi/gdi_private.h"
#include "platform/gdi/pdfwriter.h"
#include "platform/gdi/printqueue.h"
#include "platform/gdi/textinternal.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"


struct GdiPrintJob {
  GdiPdfWriter pdf;
  std::unique_ptr<GdiSurface> page;
  bool pageOpen = false;
  std::vector<GdiPdfText> texts;  // the open page's text runs
  // A document for a CUPS queue is written into a folder of its own, sent when it ends and
  // removed then (or when it is dropped).
  std::string queue, title, tempDir, path;
};

namespace {

constexpr int kDefaultDpi = 300;
constexpr int kMaxDpi = 600;  // bounds the page raster (A3 at 600 dpi is 280 MB already)

// Sheet size in tenths of a millimetre.
void PaperSize(short paper, int* w, int* h) {
  switch (paper) {
    case DMPAPER_LETTER: *w = 2159; *h = 2794; break;
    case DMPAPER_LEGAL: *w = 2159; *h = 3556; break;
    case DMPAPER_A3: *w = 2970; *h = 4200; break;
    case DMPAPER_A5: *w = 1480; *h = 2100; break;
    case DMPAPER_B4: *w = 2570; *h = 3640; break;
    case DMPAPER_B5: *w = 1820; *h = 2570; break;
    default: *w = 2100; *h = 2970; break;  // A4
  }
}

std::string DataRoot() { return GetDataRoot(); }

bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// A file name made from a document title: no separators, no control characters, no leading dot.
std::string SafeName(LPCSTR title) {
  std::string t = title ? AcpToUtf8(title) : std::string();
  std::string out;
  for (unsigned char c : t) {
    if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
        c == '|')
      out += '_';
    else
      out += static_cast<char>(c);
  }
  while (!out.empty() && (out[0] == '.' || out[0] == ' ')) out.erase(0, 1);
  if (out.size() > 120) out.resize(120);  // may cut a UTF-8 sequence: the name stays a byte string
  if (out.empty()) out = "document";
  return out;
}

std::string DefaultOutput(LPCSTR docName) {
  std::string dir = DataRoot() + "/Print";
  ::mkdir(DataRoot().c_str(), 0700);
  ::mkdir(dir.c_str(), 0700);
  std::string base = dir + "/" + SafeName(docName);
  std::string p = base + ".pdf";
  for (int k = 2; Exists(p) && k < 10000; ++k) p = base + " (" + std::to_string(k) + ").pdf";
  return p;
}

GdiDC* PrinterDC(HDC hdc) {
  GdiDC* dc = GdiGetDC(hdc);
  return dc && dc->dcType == GDI_DC_PRINTER ? dc : nullptr;
}

}  // namespace

void GdiPrinterDescribe(GdiDC* dc, const DEVMODEA* dm) {
  int w10, h10;
  PaperSize(dm && (dm->dmFields & DM_PAPERSIZE) ? dm->dmPaperSize : DMPAPER_A4, &w10, &h10);
  if (dm && (dm->dmFields & DM_PAPERWIDTH) && dm->dmPaperWidth > 0) w10 = dm->dmPaperWidth;
  if (dm && (dm->dmFields & DM_PAPERLENGTH) && dm->dmPaperLength > 0) h10 = dm->dmPaperLength;
  if (dm && (dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE) std::swap(w10, h10);
  int dpiX = kDefaultDpi, dpiY = kDefaultDpi;
  if (dm && (dm->dmFields & DM_PRINTQUALITY) && dm->dmPrintQuality > 0) dpiX = dpiY = dm->dmPrintQuality;
  if (dm && (dm->dmFields & DM_YRESOLUTION) && dm->dmYResolution > 0) dpiY = dm->dmYResolution;
  dpiX = std::clamp(dpiX, 72, kMaxDpi);
  dpiY = std::clamp(dpiY, 72, kMaxDpi);
  dc->logPixelsX = dpiX;
  dc->logPixelsY = dpiY;
  dc->physWidth = static_cast<int>((static_cast<long long>(w10) * dpiX + 127) / 254);
  dc->physHeight = static_cast<int>((static_cast<long long>(h10) * dpiY + 127) / 254);
  // A PDF sheet has no unprintable border.
  dc->physOffsetX = dc->physOffsetY = 0;
  dc->horzRes = dc->physWidth;
  dc->vertRes = dc->physHeight;
  dc->bitsPixel = 24;
  dc->InvalidateXform();
}

bool GdiPrinterReset(GdiDC* dc, const DEVMODEA* dm) {
  if (dc->job && dc->job->pageOpen) return false;
  GdiPrinterDescribe(dc, dm);
  if (dc->job) dc->job->page.reset();
  return true;
}

void GdiPrinterNoteText(GdiDC* dc, FontInstance* font, const TextChar* chars, size_t n, int ox, int oy, const RECT* clip) {
  if (!dc->job || !dc->job->pageOpen || !font) return;
  const FontMetrics& m = font->Metrics();
  GdiPdfText run;
  run.baseline = oy;
  run.height = m.ascent + m.descent;
  for (size_t i = 0; i < n; ++i) {
    const int left = ox + chars[i].x;
    if (clip && (left < clip->left || left >= clip->right || oy < clip->top || oy - m.ascent >= clip->bottom)) continue;
    // Characters beyond the 16-bit plane have no code in the text font; spaces keep their place.
    const char32_t cp = chars[i].cp;
    if (cp > 0xFFFF || (cp < 0x20 && cp != '\t')) continue;
    run.text.push_back(static_cast<char16_t>(cp == '\t' ? ' ' : cp));
    run.x.push_back(left);
    run.right = left + chars[i].advance;
  }
  if (!run.text.empty()) dc->job->texts.push_back(std::move(run));
}

namespace {

void RemoveQueueCopy(GdiPrintJob* job) {
  if (job->tempDir.empty()) return;
  ::unlink(job->path.c_str());
  ::rmdir(job->tempDir.c_str());
  job->tempDir.clear();
}

}  // namespace

void GdiPrinterAbort(GdiDC* dc) {
  if (!dc->job) return;
  dc->job->pdf.Abort();
  RemoveQueueCopy(dc->job);
  delete dc->job;
  dc->job = nullptr;
  dc->surface = nullptr;
  dc->InvalidateClip();
}

int StartDocA(HDC hdc, const DOCINFOA* di) {
  GdiDC* dc = PrinterDC(hdc);
  if (!dc || !di || dc->job) {
    SetLastErrorGdi(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  auto* job = new GdiPrintJob;
  std::string path;
  if (di->lpszOutput && *di->lpszOutput) {
    path = GdiPosixPath(di->lpszOutput);
  } else if (!dc->printQueue.empty()) {
    // Only this user may read the copy on its way to the queue.
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/mirat-print-XXXXXX";
    if (!::mkdtemp(dir.data())) {
      delete job;
      SetLastErrorGdi(ERROR_ACCESS_DENIED);
      return SP_ERROR;
    }
    job->tempDir = dir;
    job->queue = dc->printQueue;
    job->title = di->lpszDocName ? AcpToUtf8(di->lpszDocName) : std::string();
    path = dir + "/" + SafeName(di->lpszDocName) + ".pdf";
  } else {
    path = DefaultOutput(di->lpszDocName);
  }
  job->path = path;
  if (path.empty() || !job->pdf.Open(path)) {
    RemoveQueueCopy(job);
    delete job;
    SetLastErrorGdi(ERROR_ACCESS_DENIED);
    return SP_ERROR;
  }
  dc->job = job;
  static int nextJob = 1;
  return nextJob++;
}

int SetAbortProc(HDC hdc, ABORTPROC proc) {
  GdiDC* dc = PrinterDC(hdc);
  if (!dc) return SP_ERROR;
  dc->abortProc = proc;
  return 1;
}

int StartPage(HDC hdc) {
  GdiDC* dc = PrinterDC(hdc);
  if (!dc || !dc->job || dc->job->pageOpen) return SP_ERROR;
  GdiPrintJob* job = dc->job;
  if (!job->page || job->page->Width() != dc->physWidth || job->page->Height() != dc->physHeight)
    job->page = std::make_unique<GdiSurface>(dc->physWidth, dc->physHeight);
  if (job->page->Width() != dc->physWidth) {
    SetLastErrorGdi(ERROR_NOT_ENOUGH_MEMORY);
    return SP_OUTOFMEMORY;
  }
  job->page->Clear(0xFFFFFF);
  job->texts.clear();
  job->pageOpen = true;
  dc->surface = job->page.get();
  dc->InvalidateClip();
  return 1;
}

int EndPage(HDC hdc) {
  GdiDC* dc = PrinterDC(hdc);
  if (!dc || !dc->job || !dc->job->pageOpen) return SP_ERROR;
  GdiPrintJob* job = dc->job;
  job->pageOpen = false;
  dc->surface = nullptr;
  dc->InvalidateClip();
  if (dc->abortProc && !dc->abortProc(hdc, 0)) {
    GdiPrinterAbort(dc);
    return SP_APPABORT;
  }
  if (!job->pdf.AddPage(*job->page, dc->logPixelsX, job->texts)) {
    GdiPrinterAbort(dc);
    return SP_OUTOFDISK;
  }
  return 1;
}

int EndDoc(HDC hdc) {
  GdiDC* dc = PrinterDC(hdc);
  if (!dc || !dc->job) return SP_ERROR;
  if (dc->job->pageOpen) EndPage(hdc);
  if (!dc->job) return SP_ERROR;
  const bool written = dc->job->pdf.Close();
  bool sent = true;
  if (written && !dc->job->queue.empty()) {
    std::string why;
    sent = PrintQueueSubmit(dc->job->queue, dc->job->path, dc->job->title, &why) > 0;
    PrintQueueSetLastError(sent ? std::string() : dc->job->queue + ": " + why);
  }
  RemoveQueueCopy(dc->job);
  delete dc->job;
  dc->job = nullptr;
  dc->surface = nullptr;
  dc->InvalidateClip();
  return !written ? SP_OUTOFDISK : sent ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  GdiDC* dc = PrinterDC(hdc);
  if (!dc || !dc->job) return SP_ERROR;
  GdiPrinterAbort(dc);
  return 1;
}

int Escape(HDC hdc, int, int, LPCSTR, LPVOID) {
  // No printer escapes: the answer Windows gives for an escape a driver does not know.
  (void)hdc;
  return 0;
}
