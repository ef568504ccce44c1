// Code-page tables and conversions. See codepage.h.
//
// Each supported double-byte page gets one immutable table, built through iconv the first time
// the page is used and kept for the process: which bytes lead, which bytes may trail, the UTF-16
// value of every single byte and every lead/trail pair, and the reverse map from every UTF-16
// unit. After that, no conversion touches iconv or takes a lock. UTF-8 is coded by hand.
#include "platform/win32/codepage.h"

#include <iconv.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win32/lasterror.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

struct CodePageTable {
  UINT codePage = 0;
  bool lead[256] = {};
  bool trail[256] = {};
  char16_t single[256] = {};  // 0xFFFD where the byte alone is no character
  // [lead - 0x80][trail]: UTF-16 of a pair, 0xFFFD when the page does not define it.
  std::unique_ptr<char16_t[]> dbcs;
  // UTF-16 unit -> bytes: 0 for "not in the page"; a value below 0x100 is one byte; otherwise
  // lead << 8 | trail. U+0000 is handled by the callers (it is the byte 0).
  std::unique_ptr<uint16_t[]> reverse;

  char16_t Pair(unsigned char l, unsigned char t) const { return dbcs[(l - 0x80) * 256 + t]; }
};

// Decodes one UTF-32 code point produced by iconv for `in`; false when iconv rejects it.
bool IconvOne(iconv_t cd, const char* in, size_t inLen, char32_t* out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in);
  char32_t buf[4];
  char* dst = reinterpret_cast<char*>(buf);
  size_t srcLeft = inLen, dstLeft = sizeof(buf);
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
  if (srcLeft != 0 || dstLeft != sizeof(buf) - sizeof(char32_t)) return false;
  *out = buf[0];
  return true;
}

std::unique_ptr<CodePageTable> BuildTable(UINT cp) {
  const char* name = cp == 950 ? "CP950" : "CP936";
  iconv_t cd = iconv_open("UTF-32LE", name);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // Without the converter there is no faithful table; fall back to ASCII-only so text is
    // at least not corrupted further, and say so once.
    std::fprintf(stderr, "codepage: iconv has no %s converter; non-ASCII text cannot be mapped\n", name);
  }
  auto t = std::make_unique<CodePageTable>();
  t->codePage = cp;
  t->dbcs.reset(new char16_t[127 * 256]);
  t->reverse.reset(new uint16_t[65536]());
  for (int i = 0; i < 127 * 256; ++i) t->dbcs[i] = kReplacement;
  for (int b = 0x81; b <= 0xFE; ++b) t->lead[b] = true;
  for (int b = 0x40; b <= 0x7E; ++b) t->trail[b] = true;
  for (int b = (cp == 950 ? 0xA1 : 0x80); b <= 0xFE; ++b) t->trail[b] = true;

  auto addReverse = [&](char32_t u, uint16_t code) {
    if (u == 0 || u > 0xFFFF || (u >= 0xD800 && u <= 0xDFFF)) return;
    if (t->reverse[u] == 0) t->reverse[u] = code;  // the first (lowest) code wins for duplicates
  };
  for (int b = 0; b < 0x80; ++b) {
    t->single[b] = static_cast<char16_t>(b);
    addReverse(static_cast<char32_t>(b), static_cast<uint16_t>(b));
  }
  for (int b = 0x80; b < 0x100; ++b) {
    t->single[b] = kReplacement;
    if (t->lead[b] || cd == reinterpret_cast<iconv_t>(-1)) continue;
    char c = static_cast<char>(b);
    char32_t u;
    if (IconvOne(cd, &c, 1, &u) && u <= 0xFFFF && !(u >= 0xD800 && u <= 0xDFFF)) {
      t->single[b] = static_cast<char16_t>(u);
      addReverse(u, static_cast<uint16_t>(b));
    }
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) {
    for (int l = 0x81; l <= 0xFE; ++l) {
      for (int tr = 0x40; tr <= 0xFE; ++tr) {
        if (!t->trail[tr]) continue;
        char in[2] = {static_cast<char>(l), static_cast<char>(tr)};
        char32_t u;
        if (!IconvOne(cd, in, 2, &u)) continue;
        if (u > 0xFFFF || (u >= 0xD800 && u <= 0xDFFF)) continue;  // never for these pages
        t->dbcs[(l - 0x80) * 256 + tr] = static_cast<char16_t>(u);
        addReverse(u, static_cast<uint16_t>(l << 8 | tr));
      }
    }
    iconv_close(cd);
  }
  return t;
}

const CodePageTable* TableFor(UINT cp) {
  // The tables are never freed: objects with static storage (a recent-symbol list saving its
  // file from its destructor) still convert and compare text while the program exits.
  static std::once_flag once950, once936;
  static const CodePageTable* t950 = nullptr;
  static const CodePageTable* t936 = nullptr;
  if (cp == 950) {
    std::call_once(once950, [] { t950 = BuildTable(950).release(); });
    return t950;
  }
  if (cp == 936) {
    std::call_once(once936, [] { t936 = BuildTable(936).release(); });
    return t936;
  }
  return nullptr;
}

std::atomic<UINT> g_acp{950};
std::atomic<const CodePageTable*> g_active{nullptr};

inline const CodePageTable* Active() {
  const CodePageTable* t = g_active.load(std::memory_order_acquire);
  if (t) return t;
  t = TableFor(g_acp.load(std::memory_order_relaxed));
  g_active.store(t, std::memory_order_release);
  return t;
}

// The page a Win32 call names: the active one for the generic values, else the number.
inline UINT ResolveCodePage(UINT cp) {
  if (cp == CP_ACP || cp == CP_OEMCP || cp == CP_THREAD_ACP || cp == CP_MACCP) return GetACP();
  return cp;
}

inline bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One double-byte-page character at p (n > 0 bytes): its UTF-16 value (0xFFFD if invalid) and
// length; *valid tells whether the page defines it.
inline int DecodeDbcs(const CodePageTable* t, const unsigned char* p, size_t n, char16_t* out, bool* valid) {
  unsigned char b = p[0];
  if (b < 0x80) {
    *out = b;
    *valid = true;
    return 1;
  }
  if (t->lead[b]) {
    if (n >= 2 && t->trail[p[1]]) {
      char16_t u = t->Pair(b, p[1]);
      *out = u;
      *valid = u != kReplacement;
      return 2;
    }
    *out = kReplacement;
    *valid = false;
    return 1;
  }
  char16_t u = t->single[b];
  *out = u;
  *valid = u != kReplacement;
  return 1;
}

// One UTF-8 sequence at p (n > 0 bytes): the code point (0xFFFD if malformed) and the bytes
// consumed (a malformed sequence consumes its longest valid-looking prefix, at least one byte).
inline int DecodeUtf8(const unsigned char* p, size_t n, char32_t* out, bool* valid) {
  unsigned char b = p[0];
  if (b < 0x80) {
    *out = b;
    *valid = true;
    return 1;
  }
  int len;
  char32_t cp;
  char32_t min;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2, cp = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, cp = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, cp = b & 0x07, min = 0x10000;
  } else {
    *out = kReplacement;
    *valid = false;
    return 1;
  }
  int i = 1;
  for (; i < len; ++i) {
    if (static_cast<size_t>(i) >= n || (p[i] & 0xC0) != 0x80) break;
    cp = (cp << 6) | (p[i] & 0x3F);
    // Reject overlong forms, surrogates and values above U+10FFFF as soon as they show.
    if (i == 1) {
      if (b == 0xE0 && p[1] < 0xA0) break;
      if (b == 0xED && p[1] > 0x9F) break;
      if (b == 0xF0 && p[1] < 0x90) break;
      if (b == 0xF4 && p[1] > 0x8F) break;
    }
  }
  if (i < len || cp < min) {
    *out = kReplacement;
    *valid = false;
    return i;
  }
  *out = cp;
  *valid = true;
  return len;
}

inline int Utf8Encode(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

// Output sink of the Win32 conversions: counts when there is no buffer, else writes and notes
// overflow (the call then fails with ERROR_INSUFFICIENT_BUFFER).
template <class T>
struct Sink {
  T* buf;
  int cap;
  int len = 0;
  bool overflow = false;
  void Put(T c) {
    if (buf) {
      if (len >= cap) {
        overflow = true;
        return;
      }
      buf[len] = c;
    }
    ++len;
  }
};

// Reads the next UTF-16 code point; a lone surrogate is returned as itself with *valid false.
inline int NextUtf16(const char16_t* p, size_t n, char32_t* out, bool* valid) {
  char32_t c = p[0];
  if (IsHighSurrogate(c) && n >= 2 && IsLowSurrogate(p[1])) {
    *out = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
    *valid = true;
    return 2;
  }
  *out = c;
  *valid = !(IsHighSurrogate(c) || IsLowSurrogate(c));
  return 1;
}

// The bytes of a code point in a double-byte page, or 0 when the page lacks it.
inline uint16_t EncodeDbcs(const CodePageTable* t, char32_t c) {
  if (c == 0) return 0;
  if (c > 0xFFFF) return 0;
  return t->reverse[c];
}

}  // namespace

// ---- The active code page --------------------------------------------------------------------

UINT GetACP() { return g_acp.load(std::memory_order_relaxed); }
UINT GetOEMCP() { return GetACP(); }

BOOL SetActiveCodePage(UINT codePage) {
  if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == CP_THREAD_ACP) return TRUE;
  const CodePageTable* t = TableFor(codePage);
  if (!t) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  g_acp.store(codePage, std::memory_order_relaxed);
  g_active.store(t, std::memory_order_release);
  return TRUE;
}

BOOL IsValidCodePage(UINT codePage) {
  codePage = ResolveCodePage(codePage);
  return codePage == 950 || codePage == 936 || codePage == CP_UTF8;
}

BOOL GetCPInfo(UINT codePage, LPCPINFO info) {
  codePage = ResolveCodePage(codePage);
  if (!info || !IsValidCodePage(codePage)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::memset(info, 0, sizeof(*info));
  info->DefaultChar[0] = '?';
  if (codePage == CP_UTF8) {
    info->MaxCharSize = 4;
  } else {
    info->MaxCharSize = 2;
    info->LeadByte[0] = 0x81;
    info->LeadByte[1] = 0xFE;
  }
  return TRUE;
}

// ---- Win32 conversions -------------------------------------------------------------------------

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                        LPWSTR lpWideCharStr, int cchWideChar) {
  UINT cp = ResolveCodePage(CodePage);
  if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
      (cchWideChar > 0 && !lpWideCharStr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const CodePageTable* t = nullptr;
  if (cp == CP_UTF8) {
    if (dwFlags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
  } else {
    t = TableFor(cp);
    if (!t) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if ((dwFlags & ~static_cast<DWORD>(MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS)) ||
        ((dwFlags & MB_PRECOMPOSED) && (dwFlags & MB_COMPOSITE))) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
  }
  const bool strict = (dwFlags & MB_ERR_INVALID_CHARS) != 0;
  size_t n = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : static_cast<size_t>(cbMultiByte);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
  Sink<char16_t> out{lpWideCharStr, cchWideChar};
  size_t i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      out.Put(p[i++]);
      continue;
    }
    bool valid;
    if (t) {
      char16_t u;
      i += DecodeDbcs(t, p + i, n - i, &u, &valid);
      if (!valid && strict) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      out.Put(u);
    } else {
      char32_t c;
      i += DecodeUtf8(p + i, n - i, &c, &valid);
      if (!valid && strict) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
      }
      if (c >= 0x10000) {
        out.Put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        out.Put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      } else {
        out.Put(static_cast<char16_t>(c));
      }
    }
  }
  if (out.overflow) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  return out.len;
}

int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                        LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                        LPBOOL lpUsedDefaultChar) {
  UINT cp = ResolveCodePage(CodePage);
  if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
      (cbMultiByte > 0 && !lpMultiByteStr)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const CodePageTable* t = nullptr;
  if (cp == CP_UTF8) {
    if (dwFlags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    if (lpDefaultChar || lpUsedDefaultChar) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
  } else {
    t = TableFor(cp);
    if (!t) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // WC_ERR_INVALID_CHARS is for UTF-8 only, as in Win32.
    if (dwFlags & ~static_cast<DWORD>(WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR |
                                      WC_NO_BEST_FIT_CHARS)) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
  }
  size_t n = 0;
  if (cchWideChar == -1) {
    while (lpWideCharStr[n]) ++n;
    ++n;
  } else {
    n = static_cast<size_t>(cchWideChar);
  }
  // The default character: one or two bytes of the caller's text, else '?'.
  char def[2] = {'?', 0};
  int defLen = 1;
  if (t && lpDefaultChar && lpDefaultChar[0]) {
    def[0] = lpDefaultChar[0];
    if (t->lead[static_cast<unsigned char>(def[0])] && t->trail[static_cast<unsigned char>(lpDefaultChar[1])]) {
      def[1] = lpDefaultChar[1];
      defLen = 2;
    }
  }
  const bool strict = (dwFlags & WC_ERR_INVALID_CHARS) != 0;
  bool usedDefault = false;
  Sink<char> out{lpMultiByteStr, cbMultiByte};
  size_t i = 0;
  while (i < n) {
    char32_t c = lpWideCharStr[i];
    if (c < 0x80) {
      out.Put(static_cast<char>(c));
      ++i;
      continue;
    }
    bool valid;
    i += NextUtf16(lpWideCharStr + i, n - i, &c, &valid);
    if (!t) {
      if (!valid) {
        if (strict) {
          SetLastError(ERROR_NO_UNICODE_TRANSLATION);
          return 0;
        }
        c = kReplacement;
      }
      char buf[4];
      int k = Utf8Encode(c, buf);
      for (int j = 0; j < k; ++j) out.Put(buf[j]);
      continue;
    }
    uint16_t code = valid ? EncodeDbcs(t, c) : 0;
    if (code == 0) {
      usedDefault = true;
      for (int j = 0; j < defLen; ++j) out.Put(def[j]);
    } else if (code < 0x100) {
      out.Put(static_cast<char>(code));
    } else {
      out.Put(static_cast<char>(code >> 8));
      out.Put(static_cast<char>(code & 0xFF));
    }
  }
  if (out.overflow) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (lpUsedDefaultChar) *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
  return out.len;
}

// ---- DBCS navigation ---------------------------------------------------------------------------

BOOL IsDBCSLeadByte(BYTE TestChar) { return Active()->lead[TestChar] ? TRUE : FALSE; }

const bool* AcpLeadBytes() { return Active()->lead; }

BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar) {
  UINT cp = ResolveCodePage(CodePage);
  if (cp == CP_UTF8) return FALSE;
  const CodePageTable* t = TableFor(cp);
  if (!t) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return t->lead[TestChar] ? TRUE : FALSE;
}

namespace {

inline LPSTR NextIn(const CodePageTable* t, LPCSTR p) {
  if (!p) return nullptr;
  if (!*p) return const_cast<LPSTR>(p);
  if (t && t->lead[static_cast<unsigned char>(*p)] && p[1]) return const_cast<LPSTR>(p + 2);
  return const_cast<LPSTR>(p + 1);
}

inline LPSTR PrevIn(const CodePageTable* t, LPCSTR start, LPCSTR cur) {
  if (!start || !cur) return const_cast<LPSTR>(start ? start : cur);
  if (cur <= start) return const_cast<LPSTR>(start);
  // A trail byte may look like a lead byte, so the boundary can only be found from a known
  // character start.
  LPCSTR p = start;
  for (;;) {
    LPCSTR q = (t && t->lead[static_cast<unsigned char>(*p)] && p[1]) ? p + 2 : p + 1;
    if (q >= cur) return const_cast<LPSTR>(p);
    p = q;
  }
}

inline char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

template <char (*Map)(char)>
DWORD MapBuff(LPSTR s, DWORD n) {
  if (!s) return 0;
  const CodePageTable* t = Active();
  for (DWORD i = 0; i < n; ++i) {
    if (t->lead[static_cast<unsigned char>(s[i])]) {
      ++i;  // its trail byte is part of the character, never a letter of its own
      continue;
    }
    s[i] = Map(s[i]);
  }
  return n;
}

template <char (*Map)(char)>
LPSTR MapString(LPSTR s) {
  if (reinterpret_cast<uintptr_t>(s) >> 16 == 0) {
    // A single character packed into the pointer, as Win32 allows.
    char c = static_cast<char>(reinterpret_cast<uintptr_t>(s) & 0xFF);
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(static_cast<unsigned char>(Map(c))));
  }
  const CodePageTable* t = Active();
  for (char* p = s; *p; ++p) {
    if (t->lead[static_cast<unsigned char>(*p)]) {
      if (!p[1]) break;
      ++p;
      continue;
    }
    *p = Map(*p);
  }
  return s;
}

}  // namespace

LPSTR CharNextA(LPCSTR lpsz) { return NextIn(Active(), lpsz); }
LPSTR CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent) { return PrevIn(Active(), lpszStart, lpszCurrent); }

LPSTR CharNextExA(WORD CodePage, LPCSTR lpCurrentChar, DWORD) {
  UINT cp = ResolveCodePage(CodePage);
  return NextIn(cp == CP_UTF8 ? nullptr : TableFor(cp), lpCurrentChar);
}

LPSTR CharPrevExA(WORD CodePage, LPCSTR lpStart, LPCSTR lpCurrentChar, DWORD) {
  UINT cp = ResolveCodePage(CodePage);
  return PrevIn(cp == CP_UTF8 ? nullptr : TableFor(cp), lpStart, lpCurrentChar);
}

LPSTR CharUpperA(LPSTR lpsz) { return MapString<AsciiUpper>(lpsz); }
LPSTR CharLowerA(LPSTR lpsz) { return MapString<AsciiLower>(lpsz); }
DWORD CharUpperBuffA(LPSTR lpsz, DWORD cchLength) { return MapBuff<AsciiUpper>(lpsz, cchLength); }
DWORD CharLowerBuffA(LPSTR lpsz, DWORD cchLength) { return MapBuff<AsciiLower>(lpsz, cchLength); }

// ---- Classic string calls ----------------------------------------------------------------------

int lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

LPSTR lstrcpyA(LPSTR d, LPCSTR s) {
  if (!d || !s) return nullptr;
  std::memmove(d, s, std::strlen(s) + 1);
  return d;
}

LPSTR lstrcpynA(LPSTR d, LPCSTR s, int n) {
  if (!d || !s || n <= 0) return d;
  const CodePageTable* t = Active();
  int i = 0;
  while (i < n - 1 && s[i]) {
    if (t->lead[static_cast<unsigned char>(s[i])] && s[i + 1]) {
      if (i + 2 > n - 1) break;  // the whole character or nothing
      d[i] = s[i];
      d[i + 1] = s[i + 1];
      i += 2;
    } else {
      d[i] = s[i];
      ++i;
    }
  }
  d[i] = '\0';
  return d;
}

LPSTR lstrcatA(LPSTR d, LPCSTR s) {
  if (!d || !s) return nullptr;
  std::memmove(d + std::strlen(d), s, std::strlen(s) + 1);
  return d;
}

int lstrcmpA(LPCSTR a, LPCSTR b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  int r = std::strcmp(a, b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int lstrcmpiA(LPCSTR a, LPCSTR b) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  int r = _mbsicmp(a, b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

namespace {

template <bool kFold>
int MbsCompare(const unsigned char* s1, const unsigned char* s2) {
  const CodePageTable* t = Active();
  for (;;) {
    unsigned c1 = *s1++;
    if (t->lead[c1] && *s1) c1 = (c1 << 8) | *s1++;
    unsigned c2 = *s2++;
    if (t->lead[c2] && *s2) c2 = (c2 << 8) | *s2++;
    if (kFold) {
      if (c1 >= 'A' && c1 <= 'Z') c1 += 32;
      if (c2 >= 'A' && c2 <= 'Z') c2 += 32;
    }
    if (c1 != c2) return c1 < c2 ? -1 : 1;
    if (c1 == 0) return 0;
  }
}

}  // namespace

int _mbscmp(const unsigned char* s1, const unsigned char* s2) { return MbsCompare<false>(s1, s2); }
int _mbsicmp(const unsigned char* s1, const unsigned char* s2) { return MbsCompare<true>(s1, s2); }

// ---- Boundary helpers --------------------------------------------------------------------------

std::string AcpToUtf8(std::string_view acp) {
  const CodePageTable* t = Active();
  std::string out;
  out.reserve(acp.size() + acp.size() / 2);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(acp.data());
  size_t n = acp.size(), i = 0;
  char buf[4];
  while (i < n) {
    if (p[i] < 0x80) {
      out.push_back(static_cast<char>(p[i++]));
      continue;
    }
    char16_t u;
    bool valid;
    i += DecodeDbcs(t, p + i, n - i, &u, &valid);
    out.append(buf, Utf8Encode(u, buf));
  }
  return out;
}

namespace {

std::string Utf8ToAcpWith(const CodePageTable* t, std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
  size_t n = utf8.size(), i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      out.push_back(static_cast<char>(p[i++]));
      continue;
    }
    char32_t c;
    bool valid;
    i += DecodeUtf8(p + i, n - i, &c, &valid);
    uint16_t code = valid ? EncodeDbcs(t, c) : 0;
    if (code == 0) {
      out.push_back('?');
    } else if (code < 0x100) {
      out.push_back(static_cast<char>(code));
    } else {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    }
  }
  return out;
}

}  // namespace

std::string Utf8ToAcp(std::string_view utf8) { return Utf8ToAcpWith(Active(), utf8); }

std::u16string AcpToUtf16(std::string_view acp) {
  const CodePageTable* t = Active();
  std::u16string out;
  out.reserve(acp.size());
  const unsigned char* p = reinterpret_cast<const unsigned char*>(acp.data());
  size_t n = acp.size(), i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      out.push_back(p[i++]);
      continue;
    }
    char16_t u;
    bool valid;
    i += DecodeDbcs(t, p + i, n - i, &u, &valid);
    out.push_back(u);
  }
  return out;
}

std::string Utf16ToAcp(std::u16string_view utf16) {
  const CodePageTable* t = Active();
  std::string out;
  out.reserve(utf16.size() * 2);
  size_t n = utf16.size(), i = 0;
  while (i < n) {
    char32_t c = utf16[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    bool valid;
    i += NextUtf16(utf16.data() + i, n - i, &c, &valid);
    uint16_t code = valid ? EncodeDbcs(t, c) : 0;
    if (code == 0) {
      out.push_back('?');
    } else if (code < 0x100) {
      out.push_back(static_cast<char>(code));
    } else {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    }
  }
  return out;
}

int AcpDecodeChar(const char* p, size_t n, char32_t* cp) {
  if (!p || n == 0) return 0;
  unsigned char b = static_cast<unsigned char>(p[0]);
  if (b < 0x80) {
    *cp = b;
    return 1;
  }
  char16_t u;
  bool valid;
  int k = DecodeDbcs(Active(), reinterpret_cast<const unsigned char*>(p), n, &u, &valid);
  *cp = u;
  return k;
}

// ---- The literal helper ------------------------------------------------------------------------

namespace {

struct TransparentHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

struct LiteralCache {
  std::shared_mutex mutex;
  // Node-based: the converted strings never move, so their c_str() stays valid for good.
  std::unordered_map<std::string, std::string, TransparentHash, std::equal_to<>> map;
};

LiteralCache& CacheFor(UINT cp) {
  // Never destroyed: pointers handed out must outlive every static destructor that might use
  // them.
  static LiteralCache* c950 = new LiteralCache;
  static LiteralCache* c936 = new LiteralCache;
  return cp == 936 ? *c936 : *c950;
}

}  // namespace

const char* ACP(const char* utf8) {
  if (!utf8) return "";
  std::string_view key(utf8);
  // Even pure ASCII is interned: the caller's buffer need not outlive the result.
  UINT cp = GetACP();
  LiteralCache& cache = CacheFor(cp);
  {
    std::shared_lock lock(cache.mutex);
    auto it = cache.map.find(key);
    if (it != cache.map.end()) return it->second.c_str();
  }
  std::string converted = Utf8ToAcpWith(TableFor(cp), key);
  std::unique_lock lock(cache.mutex);
  auto it = cache.map.try_emplace(std::string(key), std::move(converted)).first;
  return it->second.c_str();
}
