// Code-page conversion: bytes of code page 950, 936 or UTF-8 to UTF-16 and back, with output
// sizes from "ask" to "cut short" to "enough", and the double-byte walks over the same bytes.
// Input: one byte choosing the page, the active page and the flags, then the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win32/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const UINT kPages[] = {950, 936, CP_UTF8, CP_ACP};
  const uint8_t choice = data[0];
  const UINT page = kPages[choice & 3];
  SetActiveCodePage((choice & 4) ? 936 : 950);
  const DWORD mbFlags = (choice & 8) ? MB_ERR_INVALID_CHARS : 0;
  const LPCSTR text = reinterpret_cast<LPCSTR>(data + 1);
  const int length = static_cast<int>(size - 1);

  int need = MultiByteToWideChar(page, mbFlags, text, length, nullptr, 0);
  std::vector<WCHAR> wide(static_cast<size_t>(need) + 1);
  int got = MultiByteToWideChar(page, mbFlags, text, length, wide.data(), need);
  if (need > 1) MultiByteToWideChar(page, mbFlags, text, length, wide.data(), need / 2);

  // Back again, and the input read as UTF-16 (unpaired surrogates included) into the page.
  for (int pass = 0; pass < 2; ++pass) {
    const WCHAR* w = wide.data();
    int count = got;
    std::vector<WCHAR> raw;
    if (pass == 1) {
      raw.resize(static_cast<size_t>(length) / 2 + 1);
      std::memcpy(raw.data(), text, static_cast<size_t>(length) / 2 * 2);
      w = raw.data();
      count = length / 2;
    }
    if (count <= 0) continue;
    BOOL usedDefault = FALSE;
    const bool utf8 = page == CP_UTF8;
    int bytes = WideCharToMultiByte(page, 0, w, count, nullptr, 0, utf8 ? nullptr : "#", utf8 ? nullptr : &usedDefault);
    std::vector<char> out(static_cast<size_t>(bytes) + 1);
    WideCharToMultiByte(page, 0, w, count, out.data(), bytes, nullptr, nullptr);
    if (bytes > 1) WideCharToMultiByte(page, 0, w, count, out.data(), bytes - 1, nullptr, nullptr);
  }

  // The walks need a terminated text.
  std::vector<char> z(text, text + length);
  z.push_back('\0');
  const char* start = z.data();
  const char* end = start;
  for (int steps = 0; *end && steps < length + 1; ++steps) end = CharNextA(end);
  for (const char* p = end; p > start;) p = CharPrevA(start, p);
  CharUpperBuffA(z.data(), static_cast<DWORD>(length));
  CharLowerA(z.data());
  lstrlenA(z.data());
  return 0;
}
