/*
 * Decides whether a text can serve as a file name and, on request, tells the user when it cannot.
 * IsValidName hands the text to Valid, which checks the length, then each byte, then the last
 * character, and leaves the reserved names to IsDeviceName. The walk is by character and not by
 * byte, so a trail byte that happens to equal a forbidden sign does not cause a refusal.
 */
#include "clientlibs/goxUtil/CCheckFileName.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

constexpr UINT IDS_BAD_FILE_NAME = 958;
constexpr size_t kMaxName = 200;

// Cuts at the first dot and drops trailing spaces before comparing without case: "con .txt"
// becomes "con" and counts as a device, while "COM10" has five characters and does not.
bool IsDeviceName(const char* s) {
  std::string base(s);
  size_t dot = base.find('.');
  if (dot != std::string::npos) base.resize(dot);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  static const char* const plain[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* d : plain)
    if (strcasecmp(base.c_str(), d) == 0) return true;
  return base.size() == 4 && (strncasecmp(base.c_str(), "COM", 3) == 0 || strncasecmp(base.c_str(), "LPT", 3) == 0) && base[3] >= '1' &&
         base[3] <= '9';
}

bool Valid(const char* s) {
  const size_t n = s ? strlen(s) : 0;
  if (n == 0 || n > kMaxName) return false;
  for (size_t i = 0; i < n; i++) {
    unsigned char c = (unsigned char)s[i];
    if (IsDBCSLeadByte(c) && i + 1 < n) {
      i++;  // the second byte of a double-byte character may be any byte
      continue;
    }
    // c is never zero here, since n comes from strlen; strchr would match its own terminator for a
    // zero byte.
    if (c < 0x20 || strchr("\\/:*?\"<>|", c) != nullptr) return false;
  }
  // The last character is single-byte unless it is the trail of a pair: found by walking.
  size_t i = 0, last = 0;
  while (i < n) {
    last = i;
    i += (IsDBCSLeadByte((unsigned char)s[i]) && i + 1 < n) ? 2 : 1;
  }
  if (last == n - 1 && (s[last] == '.' || s[last] == ' ')) return false;
  return !IsDeviceName(s);
}

}  // namespace

BOOL CCheckFileName::IsValidName(CWnd* pWnd, LPCSTR szName, BOOL bShowMessage) {
  if (Valid(szName)) return TRUE;
  if (bShowMessage) {
    std::string_view text;
    CString msg = FindResourceString(IDS_BAD_FILE_NAME, &text) ? CString(text.data(), (int)text.size()) : CString("Invalid name.");
    ::MessageBoxA(pWnd ? pWnd->m_hWnd : nullptr, msg, AfxGetAppName() ? AfxGetAppName() : "", MB_OK | MB_ICONEXCLAMATION);
  }
  return FALSE;
}
