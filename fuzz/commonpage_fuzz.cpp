// The user's common pages as CommonPage.xml holds them: read, written back and read again (a
// file that read must read the same after its own write). Input: the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/fuzz_tempdir.h"
#include "miratholm/frame/CommonPages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = (fuzztemp::Folder() / "CommonPage.xml").string();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  CCommonPages pages;
  if (!pages.Read(path)) return 0;
  const std::string text = pages.Text();
  if (!pages.Write(path)) return 0;
  CCommonPages again;
  if (!again.Read(path) || again.Text() != text) std::abort();
  return 0;
}
