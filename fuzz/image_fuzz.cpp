// Image files as the drawing layer decodes them: BMP (file or bare DIB), PNG, and ICO/CUR
// files with their choice of entry by size. Input: one byte choosing the decoder and the
// wanted icon size, then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_tempdir.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_private.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const std::string file = (fuzztemp::Folder() / "image").string();
  const uint8_t choice = data[0];
  ++data;
  --size;
  GdiImage image;
  bool ok = false;
  switch (choice & 3) {
    case 0: ok = GdiDecodeBmp(data, size, true, &image); break;
    case 1: ok = GdiDecodeBmp(data, size, false, &image); break;
    case 2: ok = GdiDecodePng(data, size, &image); break;
    default: {
      std::ofstream(file, std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
      static const int kSizes[] = {0, 16, 32, 48};
      const int want = kSizes[(choice >> 2) & 3];
      ok = GdiDecodeImageFile(file, (choice & 16) ? IMAGE_CURSOR : IMAGE_ICON, want, want, &image);
      break;
    }
  }
  if (ok && image.w > 0 && image.h > 0 && image.w <= 1024 && image.h <= 1024) {
    HBITMAP bitmap = GdiBitmapFromImage(image, (choice & 32) != 0);
    if (bitmap) DeleteObject(bitmap);
  }
  return 0;
}
