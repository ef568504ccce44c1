/*
 * Splits, escapes, compares and classifies narrow text, and checks web addresses through WinINet.
 * The splitters share one walk over the separators and differ only in which pieces their callbacks
 * keep and how they store them. The functions that look at single bytes fetch the lead-byte table
 * of the active code page on each call, so that a trail byte is not mistaken for a letter, an
 * ampersand or punctuation. Nothing is kept between calls.
 */
#include "miratholm/common/text/StringUtil.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/net/wininet.h"

namespace {

// Walks the pieces of text between sep characters and hands each to fn(start, length, isLast),
// where isLast marks the piece after the last separator.
template <class Fn>
void ForEachPiece(const CString& text, char sep, Fn fn) {
  // fn runs at least once: an empty text gives the single call (0, 0, true). "a,,b" gives (0, 1,
  // false), (2, 0, false) and (3, 1, true). After a trailing separator start equals len, and the
  // last call gets an empty piece.
  const int len = text.GetLength();
  int start = 0;
  for (;;) {
    const int pos = text.Find(sep, start);
    if (pos < 0) {
      fn(start, len - start, true);
      return;
    }
    fn(start, pos - start, false);
    start = pos + 1;
  }
}

// atoi as the Windows C library does it: leading blanks and a sign, then digits; text that is no
// number gives 0, and a number outside the int range saturates instead of being undefined.
int DecimalToInt(const char* s, int len) {
  // The piece ends at a separator and not at a terminator, so a copy bounds what strtoll reads.
  // Only the first 63 bytes count.
  char buf[64];
  if (len >= static_cast<int>(sizeof(buf))) len = sizeof(buf) - 1;
  memcpy(buf, s, static_cast<size_t>(len));
  buf[len] = '\0';
  errno = 0;
  // "99999999999" fits a long long and is cut to INT_MAX below. Still longer numbers are first
  // clamped by strtoll to the long long limits and then end at the same int limits.
  long long v = strtoll(buf, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// The underscore (0x5F) counts as punctuation; the blank (0x20) does not and is left to
// IsAsciiSpace.
inline bool IsAsciiPunct(unsigned char c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E);
}
inline bool IsAsciiSpace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
inline unsigned char FoldAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

}  // namespace

void SplitString(const CString& text, CStringArray* out, char sep) {
  if (!out) return;
  // The output is emptied before the text is read, so text must not be an element of out. The same
  // holds for the other splitters that take strings out.
  out->RemoveAll();
  const char* p = text.GetString();
  ForEachPiece(text, sep, [&](int start, int n, bool) {
    if (n > 0) out->Add(CString(p + start, n));
  });
}

void SplitStringKeepEmpty(const CString& text, CStringArray* out, char sep) {
  if (!out) return;
  out->RemoveAll();
  const char* p = text.GetString();
  ForEachPiece(text, sep, [&](int start, int n, bool last) {
    // ",a,,b," has five pieces, of which the empty one at the end is dropped: "", "a", "", "b".
    if (!last || n > 0) out->Add(CString(p + start, n));
  });
}

void SplitStringToUInts(const CString& text, CUIntArray* out, char sep) {
  if (!out) return;
  out->RemoveAll();
  const char* p = text.GetString();
  ForEachPiece(text, sep, [&](int start, int n, bool) {
    // A negative number wraps in the cast: "-1" is stored as 4294967295.
    if (n > 0) out->Add(static_cast<UINT>(DecimalToInt(p + start, n)));
  });
}

void SplitStringToVector(const CString& text, std::vector<CString>* out, char sep, BOOL skipEmpty) {
  if (!out) return;
  out->clear();
  const char* p = text.GetString();
  ForEachPiece(text, sep, [&](int start, int n, bool last) {
    if (n > 0 || (!skipEmpty && !last)) out->emplace_back(p + start, n);
  });
}

CString EscapeAmpersands(const CString& text) {
  const int len = text.GetLength();
  const char* src = text.GetString();
  int amps = 0;
  const bool* lead = AcpLeadBytes();
  for (int i = 0; i < len; ++i) {
    // This count sizes the buffer for the second pass, so both loops must treat lead bytes alike.
    // A lead byte at the very end has no partner and counts as a single byte.
    if (lead[static_cast<unsigned char>(src[i])] && i + 1 < len) ++i;
    else if (src[i] == '&') ++amps;
  }
  if (amps == 0) return text;
  CString result;
  char* dst = result.GetBuffer(len + amps);
  int o = 0;
  for (int i = 0; i < len; ++i) {
    const char c = src[i];
    if (lead[static_cast<unsigned char>(c)] && i + 1 < len) {
      dst[o++] = c;
      dst[o++] = src[++i];  // the trail byte goes along unseen, whatever its value
    } else {
      dst[o++] = c;
      if (c == '&') dst[o++] = '&';
    }
  }
  // o equals len + amps here: "R&D" has 3 bytes and one ampersand, and ends at 4.
  result.ReleaseBuffer(o);
  return result;
}

BOOL StartsWithNoCase(const char* prefix, const char* text) {
  if (!prefix || !*prefix) return TRUE;
  if (!text) return FALSE;
  const bool* lead = AcpLeadBytes();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(prefix);
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    // A lead byte that ends the prefix has no trail byte and is compared as a single byte. In the
    // pair test t[1] is read only after t[0] has matched a nonzero byte, so reading stops at the
    // terminator of a short text.
    if (lead[*p] && p[1]) {
      // A double-byte character matches only itself: its trail byte may look like a letter.
      if (t[0] != p[0] || t[1] != p[1]) return FALSE;
      p += 2;
      t += 2;
      continue;
    }
    if (!*t || FoldAscii(*t) != FoldAscii(*p)) return FALSE;
    if (lead[*t] && t[1]) return FALSE;  // the text has a double-byte character here
    ++p;
    ++t;
  }
  return TRUE;
}

BOOL ExtractMarkedText(const CString& text, const CString& marker, char endChar, CString* out) {
  if (text.IsEmpty() || marker.IsEmpty() || !out) return FALSE;
  const int start = text.Find(marker.GetString());
  if (start < 0) return FALSE;
  // The search begins behind the marker, so an endChar within the marker itself does not end the
  // piece. In "x#a#b;c" start is 1 and end is 5, the piece is "#a#b", and removing the markers
  // leaves "ab".
  const int end = text.Find(endChar, start + marker.GetLength());
  CString piece = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
  piece.Replace(marker.GetString(), "");
  *out = piece;
  return TRUE;
}

BOOL IsAllSingleByte(const CString& text) {
  const bool* lead = AcpLeadBytes();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.GetString());
  // No trail byte needs skipping, since the first lead byte already ends the scan.
  for (int i = 0, n = text.GetLength(); i < n; ++i)
    if (lead[p[i]]) return FALSE;
  return TRUE;
}

BOOL IsPlainWord(const CString& text) {
  const bool* lead = AcpLeadBytes();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.GetString());
  for (int i = 0, n = text.GetLength(); i < n; ++i)
    if (lead[p[i]] || IsAsciiPunct(p[i]) || IsAsciiSpace(p[i])) return FALSE;
  return TRUE;
}

CString LoadResString(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

BOOL IsValidUrl(const char* url) {
  if (!url || !*url) return FALSE;
  char copy[2048];
  size_t n = strnlen(url, sizeof(copy) - 1);
  memcpy(copy, url, n);
  copy[n] = '\0';
  char canonical[2048];
  DWORD size = sizeof(canonical);
  // When canonicalising fails, for example because the result outgrows its buffer, the plain copy
  // is judged instead; the verdict is left to the cracking step.
  const char* candidate = copy;
  if (InternetCanonicalizeUrlA(copy, canonical, &size, ICU_BROWSER_MODE)) candidate = canonical;
  char host[INTERNET_MAX_HOST_NAME_LENGTH + 1];
  char path[INTERNET_MAX_PATH_LENGTH + 1];
  URL_COMPONENTSA parts;
  memset(&parts, 0, sizeof(parts));
  // WinINet requires the structure size. The members left at zero ask for no other components, and
  // a host or path that does not fit its buffer makes the call fail.
  parts.dwStructSize = sizeof(parts);
  parts.lpszHostName = host;
  parts.dwHostNameLength = sizeof(host);
  parts.lpszUrlPath = path;
  parts.dwUrlPathLength = sizeof(path);
  return InternetCrackUrlA(candidate, 0, 0, &parts) ? TRUE : FALSE;
}
