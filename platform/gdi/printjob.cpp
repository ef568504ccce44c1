// Printer DCs. Every printer is our PDF printer: a page raster at the printer's resolution
// behind the ordinary GDI calls, each page also drawn through cairo into a PDF file, its text as
// text and its rectangles and lines as vectors (printjob.h).
#include "platform/gdi/printjob.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/gdi/fontengine.h"
#include "platform/gdi/printqueue.h"
#include "platform/gdi/textinternal.h"
#include "platform/win32/atomicfile.h"
#include "platform/win32/codepage.h"
#include "platform/win32/pathmap.h"


struct GdiPrintJob {
  ~GdiPrintJob() {
    if (cr) cairo_destroy(cr);
    if (pdf) cairo_surface_destroy(pdf);
  }
  // The document: cairo writes it through `file` (beside the target, renamed over it at the end).
  AtomicFileWriter file;
  bool writeFailed = false;
  cairo_surface_t* pdf = nullptr;
  cairo_t* cr = nullptr;  // the open page; user space is the sheet's device pixels
  std::unique_ptr<GdiSurface> page;
  bool pageOpen = false;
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

// cairo's writer: the bytes go into the atomic file; a failed write fails the document.
cairo_status_t WritePdf(void* closure, const unsigned char* data, unsigned int length) {
  auto* job = static_cast<GdiPrintJob*>(closure);
  if (job->writeFailed || job->file.Write(data, length) != 0) {
    job->writeFailed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// The sheet in points.
double PointsX(const GdiDC* dc, int px) { return px * 72.0 / dc->logPixelsX; }
double PointsY(const GdiDC* dc, int px) { return px * 72.0 / dc->logPixelsY; }

void SetColor(cairo_t* cr, uint32_t pixel) {
  cairo_set_source_rgb(cr, ((pixel >> 16) & 0xFF) / 255.0, ((pixel >> 8) & 0xFF) / 255.0, (pixel & 0xFF) / 255.0);
}

// Places what the raster took since the last vector drawing: each touched rectangle of the page
// raster as a picture, which shows there everything drawn so far, in its order.
void PlacePictures(GdiDC* dc) {
  GdiPrintJob* job = dc->job;
  if (!job->cr || !job->page) return;
  std::vector<RECT> touched;
  touched.swap(dc->touched);
  if (dc->touchCur.right > dc->touchCur.left) touched.push_back(dc->touchCur);
  dc->touchCur = RECT{0, 0, 0, 0};
  const GdiSurface& page = *job->page;
  for (RECT r : touched) {
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, page.Width());
    r.bottom = std::min<LONG>(r.bottom, page.Height());
    if (r.left >= r.right || r.top >= r.bottom) continue;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // A copy: cairo writes the picture out later, and the raster goes on changing.
    cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(pic);
      continue;
    }
    cairo_surface_flush(pic);
    unsigned char* data = cairo_image_surface_get_data(pic);
    const int stride = cairo_image_surface_get_stride(pic);
    for (int y = 0; y < h; ++y)
      std::copy_n(page.Row(r.top + y) + r.left, w, reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride));
    cairo_surface_mark_dirty(pic);
    cairo_save(job->cr);
    cairo_set_source_surface(job->cr, pic, r.left, r.top);
    cairo_pattern_set_filter(cairo_get_source(job->cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(job->cr, r.left, r.top, w, h);
    cairo_fill(job->cr);
    cairo_restore(job->cr);
    cairo_surface_destroy(pic);
  }
}

// The page's cairo context for one vector drawing, the pictures before it placed and the DC's
// clip set (restored when it goes); null without an open page or inside an empty clip.
class VectorScope {
 public:
  explicit VectorScope(GdiDC* dc) {
    // Not while a vector drawing's own raster runs (its touches are held off then).
    if (!dc->job || !dc->job->pageOpen || !dc->job->cr || dc->surface != dc->job->page.get() || !dc->touching) return;
    const GdiRegion& clip = GdiGetClip(dc);
    if (clip.IsEmpty()) return;
    PlacePictures(dc);
    cr_ = dc->job->cr;
    cairo_save(cr_);
    cairo_new_path(cr_);
    for (const RECT& r : clip.Rects()) cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr_);
  }
  ~VectorScope() {
    if (cr_) cairo_restore(cr_);
  }
  VectorScope(const VectorScope&) = delete;
  VectorScope& operator=(const VectorScope&) = delete;
  cairo_t* get() const { return cr_; }

 private:
  cairo_t* cr_ = nullptr;
};

// A solid paint that stores one colour whatever the destination holds: its pixel.
bool SolidStore(const GdiPaint& p, uint32_t* pixel) {
  if (p.none || p.pat || p.mix.And(p.color) != 0) return false;
  *pixel = p.mix.Xor(p.color) & 0xFFFFFF;
  return true;
}

// cairo's font faces of the files the font engine draws from, made once.
cairo_font_face_t* FaceFor(const FontInstance::GlyphSource& src) {
  static std::mutex mu;
  static std::map<std::tuple<std::string, int, bool, bool>, cairo_font_face_t*> faces;
  std::lock_guard<std::mutex> lock(mu);
  const auto key = std::make_tuple(*src.path, src.face_index, src.embolden, src.oblique);
  auto it = faces.find(key);
  if (it != faces.end()) return it->second;
  cairo_font_face_t* face = nullptr;
  if (FcPattern* pat = FcPatternCreate()) {
    FcPatternAddString(pat, FC_FILE, reinterpret_cast<const FcChar8*>(src.path->c_str()));
    FcPatternAddInteger(pat, FC_INDEX, src.face_index);
    face = cairo_ft_font_face_create_for_pattern(pat);
    FcPatternDestroy(pat);
  }
  if (face && cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face);
    face = nullptr;
  }
  if (face) {
    unsigned synth = (src.embolden ? CAIRO_FT_SYNTHESIZE_BOLD : 0) | (src.oblique ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0);
    if (synth) cairo_ft_font_face_set_synthesize(face, synth);
  }
  faces.emplace(key, face);
  return face;
}

void AppendUtf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

bool GdiPrinterRect(GdiDC* dc, const RECT& r, uint32_t pixel) {
  if (r.left >= r.right || r.top >= r.bottom) return true;
  VectorScope v(dc);
  cairo_t* cr = v.get();
  if (!cr) return false;
  SetColor(cr, pixel);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
  return true;
}

bool GdiPrinterPolyline(GdiDC* dc, const GdiPenInfo& pen, const POINT* pts, int n, bool closed) {
  uint32_t pixel;
  if (n < 2 || pen.style.styled || !SolidStore(pen.paint, &pixel)) return false;
  VectorScope v(dc);
  cairo_t* cr = v.get();
  if (!cr) return false;
  SetColor(cr, pixel);
  // Through the pixels' centres, as wide as the raster draws it.
  const double ox = dc->originX + 0.5, oy = dc->originY + 0.5;
  cairo_move_to(cr, pts[0].x + ox, pts[0].y + oy);
  for (int i = 1; i < n; ++i) cairo_line_to(cr, pts[i].x + ox, pts[i].y + oy);
  if (closed) cairo_close_path(cr);
  if (pen.cosmetic) {
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  } else {
    cairo_set_line_width(cr, std::max(1, pen.width));
    cairo_set_line_cap(cr, pen.endCap == PS_ENDCAP_FLAT     ? CAIRO_LINE_CAP_BUTT
                           : pen.endCap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                            : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, pen.join == PS_JOIN_BEVEL   ? CAIRO_LINE_JOIN_BEVEL
                            : pen.join == PS_JOIN_MITER ? CAIRO_LINE_JOIN_MITER
                                                        : CAIRO_LINE_JOIN_ROUND);
  }
  cairo_stroke(cr);
  return true;
}

bool GdiPrinterText(GdiDC* dc, FontInstance* font, const TextChar* chars, size_t n, int ox, int oy, const RECT* clip,
                    COLORREF color) {
  if (n == 0) return true;
  // Every character needs a face cairo can draw from (not our own Marlett glyphs).
  std::vector<FontInstance::GlyphSource> src(n);
  for (size_t i = 0; i < n; ++i) {
    const char32_t cp = chars[i].cp;
    if (cp < 0x20 || cp == 0x7F) continue;  // drawn as nothing in the PDF
    if (!font->Source(cp, &src[i])) {
      if (cp == ' ' || cp == 0x3000) continue;
      return false;
    }
  }
  VectorScope v(dc);
  cairo_t* cr = v.get();
  if (!cr) return false;
  if (clip) {
    cairo_rectangle(cr, clip->left + dc->originX, clip->top + dc->originY, clip->right - clip->left,
                    clip->bottom - clip->top);
    cairo_clip(cr);
  }
  SetColor(cr, GdiDCPixel(dc, color));
  const double angle = font->Escapement() * M_PI / 1800.0, cs = std::cos(angle), sn = std::sin(angle);
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, std::max(1, font->PpemX()), std::max(1, font->PpemY()));
  if (font->Escapement() != 0) {
    cairo_matrix_t rot;
    cairo_matrix_init_rotate(&rot, -angle);
    cairo_matrix_multiply(&m, &m, &rot);
  }
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  const double px = ox + dc->originX, py = oy + dc->originY;
  // One show call for each stretch of characters from one face, each character its own cluster,
  // so that the PDF maps every glyph back to its character.
  for (size_t i = 0; i < n;) {
    if (!src[i].path) {
      ++i;
      continue;
    }
    size_t j = i;
    std::string utf8;
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    while (j < n && src[j].path && *src[j].path == *src[i].path && src[j].face_index == src[i].face_index &&
           src[j].embolden == src[i].embolden && src[j].oblique == src[i].oblique) {
      const size_t before = utf8.size();
      AppendUtf8(&utf8, chars[j].cp);
      glyphs.push_back(cairo_glyph_t{src[j].glyph, px + chars[j].x * cs, py - chars[j].x * sn});
      clusters.push_back(cairo_text_cluster_t{static_cast<int>(utf8.size() - before), 1});
      ++j;
    }
    cairo_font_face_t* face = FaceFor(src[i]);
    if (face) {
      cairo_scaled_font_t* sf = nullptr;
      cairo_matrix_t ctm;
      cairo_get_matrix(cr, &ctm);
      sf = cairo_scaled_font_create(face, &m, &ctm, options);
      if (cairo_scaled_font_status(sf) == CAIRO_STATUS_SUCCESS) {
        cairo_set_scaled_font(cr, sf);
        cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(), static_cast<int>(glyphs.size()),
                               clusters.data(), static_cast<int>(clusters.size()), static_cast<cairo_text_cluster_flags_t>(0));
      }
      cairo_scaled_font_destroy(sf);
    }
    i = j;
  }
  cairo_font_options_destroy(options);
  return true;
}

namespace {

bool OpenCairo(GdiDC* dc, GdiPrintJob* job) {
  job->pdf = cairo_pdf_surface_create_for_stream(WritePdf, job, PointsX(dc, dc->physWidth), PointsY(dc, dc->physHeight));
  if (cairo_surface_status(job->pdf) != CAIRO_STATUS_SUCCESS) return false;
  cairo_pdf_surface_restrict_to_version(job->pdf, CAIRO_PDF_VERSION_1_5);
  return true;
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
  // What cairo still writes while it closes goes nowhere, and the partial file goes.
  dc->job->writeFailed = true;
  if (dc->job->cr) cairo_destroy(dc->job->cr);
  dc->job->cr = nullptr;
  if (dc->job->pdf) cairo_surface_destroy(dc->job->pdf);
  dc->job->pdf = nullptr;
  dc->job->file.Abandon();
  dc->touching = false;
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
  if (path.empty() || job->file.Open(path, 0644) != 0 || !OpenCairo(dc, job)) {
    job->writeFailed = true;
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
  cairo_pdf_surface_set_size(job->pdf, PointsX(dc, dc->physWidth), PointsY(dc, dc->physHeight));
  if (!job->cr) job->cr = cairo_create(job->pdf);
  cairo_identity_matrix(job->cr);
  cairo_scale(job->cr, 72.0 / dc->logPixelsX, 72.0 / dc->logPixelsY);
  cairo_save(job->cr);
  job->pageOpen = true;
  // What the raster draws is noted, to be placed in the PDF as pictures.
  dc->touched.clear();
  dc->touchCur = RECT{0, 0, 0, 0};
  dc->touching = true;
  dc->surface = job->page.get();
  dc->InvalidateClip();
  return 1;
}

int EndPage(HDC hdc) {
  GdiDC* dc = PrinterDC(hdc);
  if (!dc || !dc->job || !dc->job->pageOpen) return SP_ERROR;
  GdiPrintJob* job = dc->job;
  PlacePictures(dc);
  dc->touching = false;
  job->pageOpen = false;
  cairo_restore(job->cr);
  cairo_show_page(job->cr);
  dc->surface = nullptr;
  dc->InvalidateClip();
  if (dc->abortProc && !dc->abortProc(hdc, 0)) {
    GdiPrinterAbort(dc);
    return SP_APPABORT;
  }
  if (job->writeFailed || cairo_status(job->cr) != CAIRO_STATUS_SUCCESS) {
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
  GdiPrintJob* job = dc->job;
  cairo_destroy(job->cr);
  job->cr = nullptr;
  cairo_surface_finish(job->pdf);
  const bool written = cairo_surface_status(job->pdf) == CAIRO_STATUS_SUCCESS && !job->writeFailed && job->file.Commit() == 0;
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
