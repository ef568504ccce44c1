// A minimal PDF writer for printed pages: each page is one RGB image, Flate-compressed, placed
// over the whole sheet, with the page's text laid over it as invisible text (render mode 3) at
// the places it was drawn, so that a reader can search, select and copy it. The text's font is
// a Type 0 font whose character codes are the characters' UTF-16 values, mapped back to them by
// its ToUnicode table; it is not embedded (nothing draws with it). Written beside the target and renamed over it on Close (AtomicFileWriter),
// so a half-written document never takes the final name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/atomicfile.h"

class GdiSurface;

// One run of text on a page: its characters (UTF-16 code units, BMP only) each with its left
// edge, the baseline and the font's height, in the page raster's pixels.
struct GdiPdfText {
  std::u16string text;
  std::vector<int> x;  // one per character
  int right = 0;       // where the last character ends
  int baseline = 0;
  int height = 0;
};

class GdiPdfWriter {
 public:
  GdiPdfWriter() = default;
  ~GdiPdfWriter();
  GdiPdfWriter(const GdiPdfWriter&) = delete;
  GdiPdfWriter& operator=(const GdiPdfWriter&) = delete;

  bool Open(const std::string& utf8Path);
  // The page's pixels; the sheet is width x height pixels at `dpi`.
  bool AddPage(const GdiSurface& page, int dpi, const std::vector<GdiPdfText>& texts = {});
  bool Close();   // writes the page tree and cross-reference, renames into place
  void Abort();   // drops the partial file
  int PageCount() const { return static_cast<int>(pageObjs_.size()); }

 private:
  int NewObject();
  int TextFont();  // records the offset of the next object and returns its number
  bool Write(const void* p, size_t n);
  bool Printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

  AtomicFileWriter file_;
  std::string buffer_;  // written out in large pieces
  long pos_ = 0;
  bool ok_ = true;
  std::vector<long> offsets_;  // offsets_[n] = file offset of object n (index 0 unused)
  std::vector<int> pageObjs_;
  int fontObj_ = 0;  // the text font, written with the first page that has text
};
