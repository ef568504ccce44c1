// A minimal PDF writer for printed pages: each page is one RGB image, Flate-compressed, placed
// over the whole sheet. Written beside the target and renamed over it on Close (AtomicFileWriter),
// so a half-written document never takes the final name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/atomicfile.h"

class GdiSurface;

class GdiPdfWriter {
 public:
  GdiPdfWriter() = default;
  ~GdiPdfWriter();
  GdiPdfWriter(const GdiPdfWriter&) = delete;
  GdiPdfWriter& operator=(const GdiPdfWriter&) = delete;

  bool Open(const std::string& utf8Path);
  // The page's pixels; the sheet is width x height pixels at `dpi`.
  bool AddPage(const GdiSurface& page, int dpi);
  bool Close();   // writes the page tree and cross-reference, renames into place
  void Abort();   // drops the partial file
  int PageCount() const { return static_cast<int>(pageObjs_.size()); }

 private:
  int NewObject();  // records the offset of the next object and returns its number
  bool Write(const void* p, size_t n);
  bool Printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

  AtomicFileWriter file_;
  std::string buffer_;  // written out in large pieces
  long pos_ = 0;
  bool ok_ = true;
  std::vector<long> offsets_;  // offsets_[n] = file offset of object n (index 0 unused)
  std::vector<int> pageObjs_;
};
