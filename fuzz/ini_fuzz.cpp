// INI profiles as the profile calls read them: the input is the file; every section is listed,
// every key read as text (into buffers of several sizes, so the cuts at double-byte characters
// are tried) and as a number, and some inputs are also written back through a key change.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_tempdir.h"
#include "platform/win32/profile.h"

namespace {

std::vector<std::string> List(const char* data, size_t length) {
  std::vector<std::string> out;
  for (const char* p = data; p < data + length && *p; p += out.back().size() + 1) out.emplace_back(p);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = (fuzztemp::Folder() / "fuzz.ini").string();
  const DWORD cut = size ? 1 + data[0] % 24 : 8;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static char big[1 << 16];
  char small[32];
  DWORD n = GetPrivateProfileSectionNamesA(big, sizeof big, file.c_str());
  GetPrivateProfileSectionNamesA(small, cut, file.c_str());
  std::vector<std::string> sections = List(big, n);
  for (const std::string& section : sections) {
    GetPrivateProfileSectionA(section.c_str(), small, cut, file.c_str());
    DWORD k = GetPrivateProfileStringA(section.c_str(), nullptr, "", big, sizeof big, file.c_str());
    for (const std::string& key : List(big, k)) {
      char value[4096];
      GetPrivateProfileStringA(section.c_str(), key.c_str(), " default ", value, sizeof value, file.c_str());
      GetPrivateProfileStringA(section.c_str(), key.c_str(), nullptr, small, cut, file.c_str());
      GetPrivateProfileIntA(section.c_str(), key.c_str(), -7, file.c_str());
    }
  }
  if (size && data[0] % 8 == 0 && !sections.empty()) {
    WritePrivateProfileStringA(sections[0].c_str(), "FuzzKey", "value", file.c_str());
    WritePrivateProfileStringA(sections.back().c_str(), nullptr, nullptr, file.c_str());
  }
  return 0;
}
