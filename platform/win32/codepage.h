// Code pages: the active ANSI code page (950 Big5 by default, 936 GBK for the simplified
// edition), Win32's conversion and DBCS helpers, and the UTF-8/UTF-16 boundary functions the
// rest of the platform layer uses where text leaves or enters the program.
//
// Every narrow string in the program holds bytes of the active code page. The tables behind
// these calls are built once per code page (through iconv, then never again), so that the
// per-character work on hot paths (painting, CString scanning) is a table read.
//
// Mapping sources: 950 uses glibc's "CP950" converter (the Windows flavour of Big5, with the
// Windows additions such as the euro sign at A3E1); 936 uses "CP936" (GBK as Windows maps it).
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/winerror.h"
#include "platform/win32/wintypes.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_SYMBOL 42
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

#define MAX_LEADBYTES 12
#define MAX_DEFAULTCHAR 2

typedef struct _cpinfo {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];  // pairs of inclusive ranges, ended by two zero bytes
} CPINFO, *LPCPINFO;

// ---- The active code page ------------------------------------------------------------------

// The active ANSI code page (950 unless SetActiveCodePage chose another).
UINT GetACP();
// The OEM code page; this system has no separate OEM page, so it is the active one.
UINT GetOEMCP();
// Chooses the active code page at start-up: 950 or 936 (CP_ACP/CP_OEMCP keep the current one).
// Returns FALSE, with ERROR_INVALID_PARAMETER and the page unchanged, for any other value. Meant
// to be called once before other threads start; tests may switch between cases.
BOOL SetActiveCodePage(UINT codePage);
// TRUE for the pages this layer converts: 950, 936, CP_UTF8 (and CP_ACP/CP_OEMCP).
BOOL IsValidCodePage(UINT codePage);
BOOL GetCPInfo(UINT codePage, LPCPINFO lpCPInfo);

// ---- Win32 conversions ---------------------------------------------------------------------
// Win32 semantics: a length of -1 means "NUL-terminated, terminator included in the count"; an
// output size of 0 asks for the needed size; a too-small output fails with
// ERROR_INSUFFICIENT_BUFFER (returns 0). Undecodable input becomes U+FFFD unless
// MB_ERR_INVALID_CHARS is given, which makes the call fail with ERROR_NO_UNICODE_TRANSLATION.
// Characters the target page lacks become the default character ("?" unless lpDefaultChar
// gives one; lpDefaultChar must be NULL for CP_UTF8) and set *lpUsedDefaultChar.
int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar);
int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar);

// ---- DBCS navigation -----------------------------------------------------------------------

BOOL IsDBCSLeadByte(BYTE TestChar);
// The active page's lead-byte flags (256 entries, true for a lead byte) for loops that step
// through text a character at a time. Fetch it once per operation: the table belongs to the
// page, so it changes with SetActiveCodePage.
const bool* AcpLeadBytes();
BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);

// CharNext: the next character (two bytes for a lead byte followed by a non-NUL byte); stays on
// the terminator. CharPrev: the start of the character before lpszCurrent, never before
// lpszStart (found by scanning from lpszStart, since a trail byte can look like a lead byte).
LPSTR CharNextA(LPCSTR lpsz);
LPSTR CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent);
LPSTR CharNextExA(WORD CodePage, LPCSTR lpCurrentChar, DWORD dwFlags);
LPSTR CharPrevExA(WORD CodePage, LPCSTR lpStart, LPCSTR lpCurrentChar, DWORD dwFlags);
inline LPSTR CharNext(LPCSTR lpsz) { return CharNextA(lpsz); }
inline LPSTR CharPrev(LPCSTR lpszStart, LPCSTR lpszCurrent) { return CharPrevA(lpszStart, lpszCurrent); }

// Case mapping touches ASCII letters only, and never a trail byte, so double-byte text stays
// intact. As in Win32, a "pointer" whose high bits are zero is one character in the low byte,
// and the mapped character is returned the same way.
LPSTR CharUpperA(LPSTR lpsz);
LPSTR CharLowerA(LPSTR lpsz);
DWORD CharUpperBuffA(LPSTR lpsz, DWORD cchLength);
DWORD CharLowerBuffA(LPSTR lpsz, DWORD cchLength);
inline LPSTR CharUpper(LPSTR lpsz) { return CharUpperA(lpsz); }
inline LPSTR CharLower(LPSTR lpsz) { return CharLowerA(lpsz); }
inline DWORD CharUpperBuff(LPSTR lpsz, DWORD n) { return CharUpperBuffA(lpsz, n); }
inline DWORD CharLowerBuff(LPSTR lpsz, DWORD n) { return CharLowerBuffA(lpsz, n); }

// ---- Classic string calls ------------------------------------------------------------------
// NULL-safe as in Win32 (lstrlen(NULL) is 0). lstrcpyn copies at most iMaxLength-1 bytes and
// always terminates; it never leaves half a double-byte character at the end. lstrcmp compares
// bytes; lstrcmpi folds ASCII letters only (double-byte characters compare by their bytes).
int lstrlenA(LPCSTR lpString);
LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
LPSTR lstrcatA(LPSTR lpString1, LPCSTR lpString2);
int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2);
int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);
inline int lstrlen(LPCSTR s) { return lstrlenA(s); }
inline LPSTR lstrcpy(LPSTR d, LPCSTR s) { return lstrcpyA(d, s); }
inline LPSTR lstrcpyn(LPSTR d, LPCSTR s, int n) { return lstrcpynA(d, s, n); }
inline LPSTR lstrcat(LPSTR d, LPCSTR s) { return lstrcatA(d, s); }
inline int lstrcmp(LPCSTR a, LPCSTR b) { return lstrcmpA(a, b); }
inline int lstrcmpi(LPCSTR a, LPCSTR b) { return lstrcmpiA(a, b); }

// The C runtime's multibyte comparisons in the active code page. _mbscmp orders by character,
// a double-byte character as its 16-bit value lead << 8 | trail (so above every single byte);
// _mbsicmp also folds ASCII letters to lower case, never bytes of double-byte characters.
int _mbscmp(const unsigned char* s1, const unsigned char* s2);
int _mbsicmp(const unsigned char* s1, const unsigned char* s2);
inline int _mbscmp(const char* s1, const char* s2) {
  return _mbscmp(reinterpret_cast<const unsigned char*>(s1), reinterpret_cast<const unsigned char*>(s2));
}
inline int _mbsicmp(const char* s1, const char* s2) {
  return _mbsicmp(reinterpret_cast<const unsigned char*>(s1), reinterpret_cast<const unsigned char*>(s2));
}

// ---- Boundary helpers ----------------------------------------------------------------------
// Conversions between the active code page and UTF-8/UTF-16, for the places where text meets
// Linux (file names, X11, fonts, clipboard, XML, the network). Undecodable input becomes U+FFFD;
// characters the code page lacks become "?".
std::string AcpToUtf8(std::string_view acp);
std::string Utf8ToAcp(std::string_view utf8);
std::u16string AcpToUtf16(std::string_view acp);
std::string Utf16ToAcp(std::u16string_view utf16);

// Decodes the character at p (n bytes available) for the glyph renderer: stores its code point
// and returns the bytes consumed (1 or 2). A lead byte without a valid trail byte, or a byte the
// page does not define, gives U+FFFD and 1; a well-formed pair the page does not define gives
// U+FFFD and 2. n == 0 gives 0.
int AcpDecodeChar(const char* p, size_t n, char32_t* cp);

// The literal helper: source literals are UTF-8; this returns the text in the active code page.
// The result is interned per code page: a stable pointer for the life of the process, safe to
// call from any thread, converted once.
const char* ACP(const char* utf8);
