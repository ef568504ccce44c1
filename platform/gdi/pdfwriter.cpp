/*
 * Builds a PDF as a run of numbered objects appended to one file. Open resets the state and writes
 * the header, AddPage compresses a raster and appends that page's objects, and Close adds the
 * catalog, page tree and cross-reference table. All output passes through Write, which counts it
 * in pos_; NewObject notes pos_ as an object's offset, so it must be called right before that
 * object's first line is printed. A failed step clears ok_, which stops further output and makes
 * Close abandon the file.
 */
#include "platform/gdi/pdfwriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/gdi/surface.h"

// Object 1 is the catalog and object 2 the page tree; both are written at Close, when the pages
// are known, and the cross-reference table takes objects in any order.

GdiPdfWriter::~GdiPdfWriter() { Abort(); }

bool GdiPdfWriter::Open(const std::string& utf8Path) {
  Abort();
  if (file_.Open(utf8Path, 0644) != 0) return false;
  buffer_.clear();
  ok_ = true;
  pos_ = 0;
  // Slots 0 to 2 are reserved, so the first NewObject returns 3.
  offsets_.assign(3, 0);
  pageObjs_.clear();
  fontObj_ = 0;
  static const char head[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  return Write(head, sizeof(head) - 1);
}

bool GdiPdfWriter::Write(const void* p, size_t n) {
  if (!file_.IsOpen() || !ok_) return false;
  buffer_.append(static_cast<const char*>(p), n);
  // Counts buffered bytes too, so offsets hold before anything reaches the disk.
  pos_ += static_cast<long>(n);
  if (buffer_.size() >= (1u << 16)) {
    if (file_.Write(buffer_) != 0) ok_ = false;
    buffer_.clear();
  }
  return ok_;
}

bool GdiPdfWriter::Printf(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(buf, sizeof(buf), fmt, ap);
  va_end(ap);
  // Text that doesn't fit fails the document rather than being cut short. The limit is 511
  // characters, so longer data goes through Write.
  if (n < 0 || n >= static_cast<int>(sizeof(buf))) {
    ok_ = false;
    return false;
  }
  return Write(buf, static_cast<size_t>(n));
}

int GdiPdfWriter::NewObject() {
  offsets_.push_back(pos_);
  return static_cast<int>(offsets_.size()) - 1;
}

namespace {

// The code units of a text as a PDF hex string's digits.
void AppendHex(std::string* out, char16_t c) {
  static const char digits[] = "0123456789ABCDEF";
  // Highest digit first, always four: 'A' becomes 0041, the two-byte code that Identity-H expects.
  for (int shift = 12; shift >= 0; shift -= 4) out->push_back(digits[(c >> shift) & 0xF]);
}

// The text runs of a page as content: each character placed at its own left edge on the
// baseline, invisible.
std::string TextContent(const std::vector<GdiPdfText>& texts, int pageHeight, int dpi) {
  std::string out;
  const double k = 72.0 / dpi;
  char buf[160];
  for (const GdiPdfText& t : texts) {
    // Runs that can't be placed are dropped; if none remain, the empty result tells AddPage that
    // the page needs no font.
    if (t.text.empty() || t.height <= 0 || t.x.size() != t.text.size()) continue;
    const double size = t.height * k;
    std::snprintf(buf, sizeof buf, "BT 3 Tr /F1 %.2f Tf\n", size);
    out += buf;
    for (size_t i = 0; i < t.text.size(); ++i) {
      // TextFont declares each glyph 1000 units wide, so it is as wide as the font size. At 300
      // dpi a height of 50 gives size 12, and an advance of 25 pixels is 6 points, hence a scale
      // of 50 percent. The floor of 1 covers zero or negative advances.
      const int next = i + 1 < t.x.size() ? t.x[i + 1] : t.right;
      // The glyph's width (1000 units) scaled to the character's own advance.
      const double scale = std::max(1.0, (next - t.x[i]) * k / size * 100.0);
      // Tm sets an absolute position, so rounding doesn't add up along the run. PDF's y axis
      // points up, hence the baseline is taken from the page height.
      std::snprintf(buf, sizeof buf, "%.1f Tz 1 0 0 1 %.2f %.2f Tm <", scale, t.x[i] * k, (pageHeight - t.baseline) * k);
      out += buf;
      AppendHex(&out, t.text[i]);
      out += "> Tj\n";
    }
    out += "ET\n";
  }
  return out;
}

}  // namespace

int GdiPdfWriter::TextFont() {
  // Written once per document and shared by its pages. It emits four whole objects, so it can't be
  // called while another object is being written.
  if (fontObj_) return fontObj_;
  // The ToUnicode table: code = UTF-16 value, in 256 ranges (a range may only vary in its last byte).
  std::string cmap =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
      "1 begincodespacerange <0000> <FFFF> endcodespacerange\n";
  char line[64];
  // A bfrange block may hold at most 100 entries, so the 256 ranges go out as 100, 100 and 56.
  for (int block = 0; block < 256; block += 100) {
    const int n = std::min(100, 256 - block);
    std::snprintf(line, sizeof line, "%d beginbfrange\n", n);
    cmap += line;
    for (int hi = block; hi < block + n; ++hi) {
      std::snprintf(line, sizeof line, "<%02X00> <%02XFF> <%02X00>\n", hi, hi, hi);
      cmap += line;
    }
    cmap += "endbfrange\n";
  }
  cmap += "endcmap CMapName currentdict /CMap defineresource pop end end\n";
  const int toUnicode = NewObject();
  Printf("%d 0 obj\n<< /Length %zu >>\nstream\n", toUnicode, cmap.size());
  Write(cmap.data(), cmap.size());
  Printf("\nendstream\nendobj\n");
  const int descriptor = NewObject();
  Printf("%d 0 obj\n<< /Type /FontDescriptor /FontName /PrintedText /Flags 4 /FontBBox [0 -200 1000 800] "
         "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 >>\nendobj\n",
         descriptor);
  const int cid = NewObject();
  Printf("%d 0 obj\n<< /Type /Font /Subtype /CIDFontType2 /BaseFont /PrintedText /CIDSystemInfo << /Registry (Adobe) "
         "/Ordering (Identity) /Supplement 0 >> /FontDescriptor %d 0 R /DW 1000 /CIDToGIDMap /Identity >>\nendobj\n",
         cid, descriptor);
  fontObj_ = NewObject();
  Printf("%d 0 obj\n<< /Type /Font /Subtype /Type0 /BaseFont /PrintedText /Encoding /Identity-H /DescendantFonts [%d 0 R] "
         "/ToUnicode %d 0 R >>\nendobj\n",
         fontObj_, cid, toUnicode);
  return fontObj_;
}

bool GdiPdfWriter::AddPage(const GdiSurface& page, int dpi, const std::vector<GdiPdfText>& texts) {
  if (!file_.IsOpen() || !ok_ || page.Width() <= 0 || page.Height() <= 0 || dpi <= 0) return false;
  int w = page.Width(), h = page.Height();
  // The image: RGB rows, deflated as they go.
  std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(w) * h / 4 + 1024);
  z_stream z;
  std::memset(&z, 0, sizeof(z));
  if (deflateInit(&z, 6) != Z_OK) return ok_ = false;
  uint8_t buf[65536];
  for (int y = 0; y < h; ++y) {
    const uint32_t* src = page.Row(y);
    for (int x = 0; x < w; ++x) {
      // Pixels hold red in bits 16 to 23, so 0x123456 gives the bytes 12 34 56; the top byte is
      // dropped.
      row[x * 3] = static_cast<uint8_t>(src[x] >> 16);
      row[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(src[x]);
    }
    z.next_in = row.data();
    z.avail_in = static_cast<uInt>(row.size());
    int flush = y == h - 1 ? Z_FINISH : Z_NO_FLUSH;
    int rc;
    // A full output buffer may mean that more is waiting, so deflate runs again; the last row goes
    // on until the stream ends. Z_BUF_ERROR only says there was nothing left to do, so it isn't
    // treated as a failure.
    do {
      z.next_out = buf;
      z.avail_out = sizeof(buf);
      rc = deflate(&z, flush);
      if (rc == Z_STREAM_ERROR) {
        deflateEnd(&z);
        return ok_ = false;
      }
      out.insert(out.end(), buf, buf + (sizeof(buf) - z.avail_out));
    } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
  }
  deflateEnd(&z);

  double pw = w * 72.0 / dpi, ph = h * 72.0 / dpi;
  // Objects start only now because the dictionary states the compressed length ahead of the data.
  int img = NewObject();
  Printf("%d 0 obj\n<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
         "/BitsPerComponent 8 /Filter /FlateDecode /Length %zu >>\nstream\n",
         img, w, h, out.size());
  Write(out.data(), out.size());
  Printf("\nendstream\nendobj\n");
  char image[128];
  // An image fills the unit square, so this matrix stretches it over the sheet: 2480 pixels at 300
  // dpi make 595.20 points.
  std::snprintf(image, sizeof(image), "q %.2f 0 0 %.2f 0 0 cm /Im0 Do Q\n", pw, ph);
  const std::string content = image + TextContent(texts, h, dpi);
  const bool hasText = content.size() > std::strlen(image);
  // Has to come before the content object is numbered, since the first call writes the font's own
  // objects.
  const int font = hasText ? TextFont() : 0;
  int cont = NewObject();
  Printf("%d 0 obj\n<< /Length %zu >>\nstream\n", cont, content.size());
  Write(content.data(), content.size());
  Printf("endstream\nendobj\n");
  int pg = NewObject();
  char fonts[48] = "";
  if (hasText) std::snprintf(fonts, sizeof fonts, " /Font << /F1 %d 0 R >>", font);
  Printf("%d 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] /Resources << /XObject << /Im0 %d 0 R >>%s >> "
         "/Contents %d 0 R >>\nendobj\n",
         pg, pw, ph, img, fonts, cont);
  pageObjs_.push_back(pg);
  return ok_;
}

bool GdiPdfWriter::Close() {
  if (!file_.IsOpen()) return false;
  offsets_[1] = pos_;
  Printf("1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  offsets_[2] = pos_;
  Printf("2 0 obj\n<< /Type /Pages /Kids [");
  for (int p : pageObjs_) Printf(" %d 0 R", p);
  Printf(" ] /Count %zu >>\nendobj\n", pageObjs_.size());
  // Kept before the table is printed, because startxref needs its beginning and pos_ moves on.
  long xref = pos_;
  Printf("xref\n0 %zu\n0000000000 65535 f \n", offsets_.size());
  // Each entry must be exactly 20 bytes, including the space before the newline, as readers find
  // entries by multiplying.
  for (size_t i = 1; i < offsets_.size(); ++i) Printf("%010ld 00000 n \n", offsets_[i]);
  Printf("trailer\n<< /Size %zu /Root 1 0 R >>\nstartxref\n%ld\n%%%%EOF\n", offsets_.size(), xref);
  // Write flushes only from 64 KB up, so the remainder is written here.
  bool good = ok_ && file_.Write(buffer_) == 0;
  buffer_.clear();
  if (!good) {
    file_.Abandon();
    return false;
  }
  return file_.Commit() == 0;
}

void GdiPdfWriter::Abort() {
  // Page list and offsets stay until the next Open, so PageCount still answers.
  file_.Abandon();
  buffer_.clear();
}
