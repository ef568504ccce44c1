// CString: the framework's narrow string. It holds bytes of the active code page (Big5 or GBK)
// and knows about double-byte characters.
//
// Representation: one pointer to the characters, with a reference-counted header in front of
// them (copy-on-write). Copies share the buffer; the first write makes a private copy. The
// empty string shares one static buffer, so default construction never allocates.
//
// Byte or character semantics: indexes and counts are byte counts, as in the framework, and
// Left, Mid, Right, Delete, Insert, GetAt, SetAt work on bytes exactly as given — callers rely on
// that (fixed-width fields, buffers). The searching and rewriting operations never take a trail
// byte for a character of its own: Find (from any start), ReverseFind, FindOneOf, SpanIncluding,
// SpanExcluding, Replace, Remove, Trim*, Tokenize, MakeUpper/MakeLower (ASCII letters only) and
// MakeReverse walk the text character by character, so "\\" or "|" inside a double-byte
// character is never found, trimmed, replaced or split.
//
// Format: printf semantics, with the Windows meanings of the size prefixes: "l" with an integer
// conversion is 32-bit (a Windows long), "I64"/"ll" is 64-bit, "I32" 32-bit, "I" pointer-sized,
// "h" short; "%s"/"%hs" take narrow text, "%S"/"%ls" UTF-16 text (converted to the code page),
// "%c" a narrow and "%C"/"%lc" a UTF-16 character; "L" with a floating conversion still reads a
// double (a Windows long double is a double). "%n" writes nothing and consumes its argument.
// Format and AppendFormat are templates that hand a CString argument on as its character
// pointer: GCC passes class objects through "..." by hidden reference, so the framework's habit
// of passing a CString by value for "%s" would otherwise print garbage. FormatV takes a va_list
// whose string arguments must already be character pointers.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/win32/wintypes.h"

// Header in front of the characters of every CString buffer.
struct CStringData {
  // > 0: number of CStrings sharing the buffer; -1: locked (LockBuffer) or the static empty
  // buffer, never shared and never freed through the count.
  std::atomic<long> nRefs;
  int nDataLength;   // bytes, excluding the terminator
  int nAllocLength;  // bytes available, excluding the terminator
  char* data() noexcept { return reinterpret_cast<char*>(this + 1); }
};

class CString {
 public:
  // ---- Construction ----
  CString() noexcept;
  CString(const CString& stringSrc) noexcept;
  CString(CString&& stringSrc) noexcept;
  // As in the framework, a "pointer" whose high bits are zero is a string id (MAKEINTRESOURCE):
  // the string is loaded from the string table.
  CString(LPCSTR lpsz);
  CString(const unsigned char* psz);
  CString(LPCSTR lpch, int nLength);          // exactly nLength bytes (NULs included)
  CString(char ch, int nRepeat = 1);
  CString(LPCWSTR lpsz);                      // UTF-16, converted to the active code page
  CString(LPCWSTR lpch, int nLength);
  ~CString();

  // ---- Assignment ----
  CString& operator=(const CString& stringSrc) noexcept;
  CString& operator=(CString&& stringSrc) noexcept;
  CString& operator=(LPCSTR lpsz);
  CString& operator=(const unsigned char* psz);
  CString& operator=(char ch);
  CString& operator=(LPCWSTR lpsz);
  void SetString(LPCSTR lpsz, int nLength);

  // ---- Attributes and element access ----
  int GetLength() const noexcept { return GetData()->nDataLength; }
  BOOL IsEmpty() const noexcept { return GetData()->nDataLength == 0; }
  void Empty() noexcept;
  // GetAt/operator[] return the byte at nIndex (0 for an index outside 0..GetLength()).
  char GetAt(int nIndex) const noexcept {
    return (nIndex >= 0 && nIndex <= GetLength()) ? m_pchData[nIndex] : '\0';
  }
  char operator[](int nIndex) const noexcept { return GetAt(nIndex); }
  // Writes one byte; an index outside 0..GetLength()-1 changes nothing.
  void SetAt(int nIndex, char ch);
  operator LPCTSTR() const noexcept { return m_pchData; }
  LPCTSTR GetString() const noexcept { return m_pchData; }
  operator std::string_view() const noexcept {
    return std::string_view(m_pchData, static_cast<size_t>(GetLength()));
  }

  // ---- Concatenation ----
  CString& operator+=(const CString& string);
  CString& operator+=(LPCSTR lpsz);
  CString& operator+=(char ch);
  CString& operator+=(LPCWSTR lpsz);
  void Append(LPCSTR lpsz, int nLength);
  void AppendChar(char ch);
  friend CString operator+(const CString& string1, const CString& string2);
  friend CString operator+(const CString& string, LPCSTR lpsz);
  friend CString operator+(LPCSTR lpsz, const CString& string);
  friend CString operator+(const CString& string, char ch);
  friend CString operator+(char ch, const CString& string);

  // ---- Comparison (Collate uses the same order: the code pages sort by byte) ----
  int Compare(LPCSTR lpsz) const;
  int CompareNoCase(LPCSTR lpsz) const;  // folds ASCII letters only
  int Collate(LPCSTR lpsz) const;
  int CollateNoCase(LPCSTR lpsz) const;

  // ---- Extraction (byte positions, clamped to the string as the framework does) ----
  CString Mid(int nFirst) const;
  CString Mid(int nFirst, int nCount) const;
  CString Left(int nCount) const;
  CString Right(int nCount) const;
  CString SpanIncluding(LPCSTR lpszCharSet) const;  // leading characters that are in the set
  CString SpanExcluding(LPCSTR lpszCharSet) const;  // leading characters that are not

  // ---- Searching (results are byte indexes, -1 when not found) ----
  int Find(char ch, int nStart = 0) const;
  int Find(LPCSTR lpszSub, int nStart = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(LPCSTR lpszCharSet) const;  // the set may hold double-byte characters

  // ---- Changing ----
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  int Replace(char chOld, char chNew);               // returns the number replaced
  int Replace(LPCSTR lpszOld, LPCSTR lpszNew);       // NULL new text removes
  int Remove(char chRemove);                          // returns the number removed
  int Insert(int nIndex, char ch);                    // returns the new length
  int Insert(int nIndex, LPCSTR pstr);
  int Delete(int nIndex, int nCount = 1);             // returns the new length
  CString& Trim();                                    // whitespace
  CString& Trim(char chTarget);
  CString& Trim(LPCSTR lpszTargets);
  CString& TrimLeft();
  CString& TrimLeft(char chTarget);
  CString& TrimLeft(LPCSTR lpszTargets);
  CString& TrimRight();
  CString& TrimRight(char chTarget);
  CString& TrimRight(LPCSTR lpszTargets);

  // The next token at or after iStart: leading delimiters are skipped, iStart moves past the
  // token and its delimiter; at the end the result is empty and iStart becomes -1. With no
  // delimiters the rest of the text is the token.
  CString Tokenize(LPCSTR pszTokens, int& iStart) const;

  // ---- Formatting ----
  template <class... Args>
  void Format(LPCTSTR lpszFormat, const Args&... args);
  template <class... Args>
  void Format(UINT nFormatID, const Args&... args);
  template <class... Args>
  void AppendFormat(LPCTSTR lpszFormat, const Args&... args);
  void FormatV(LPCTSTR lpszFormat, va_list argList);
  void AppendFormatV(LPCTSTR lpszFormat, va_list argList);
  // The C-variadic cores behind the templates (string arguments as character pointers).
  void FormatArgs(LPCTSTR lpszFormat, ...);
  void AppendFormatArgs(LPCTSTR lpszFormat, ...);

  // ---- The string table ----
  // Loads string nID of the active language; FALSE (and an empty string) when it is missing.
  BOOL LoadString(UINT nID);

  // ---- Raw buffer access ----
  // GetBuffer gives a private, writable buffer of at least nMinBufLength bytes plus the
  // terminator, keeping the text; after writing, ReleaseBuffer(-1) takes the length from the
  // terminator, ReleaseBuffer(n) sets it to n. Other members must not be used in between.
  LPTSTR GetBuffer(int nMinBufLength);
  LPTSTR GetBuffer();
  LPTSTR GetBufferSetLength(int nNewLength);
  void ReleaseBuffer(int nNewLength = -1);
  void ReleaseBufferSetLength(int nNewLength);
  void Preallocate(int nLength);
  void FreeExtra();
  int GetAllocLength() const noexcept { return GetData()->nAllocLength; }
  // A locked buffer is never shared: copies of the string get their own.
  LPTSTR LockBuffer();
  void UnlockBuffer();

 private:
  CStringData* GetData() const noexcept { return reinterpret_cast<CStringData*>(m_pchData) - 1; }
  void Release() noexcept;
  void AllocBuffer(int nLen);
  void AssignCopy(LPCSTR lpsz, int nLen);
  void ConcatInPlace(LPCSTR lpsz, int nLen);
  void CopyBeforeWrite();
  void AllocBeforeWrite(int nLen);
  void Reserve(int nLen);
  void SetLengthUnchecked(int nLen) noexcept;

  LPTSTR m_pchData;  // the only member: the characters, NUL-terminated
};

typedef CString CStringA;

// ---- Comparison operators (byte order, as Compare) ----
bool operator==(const CString& s1, const CString& s2) noexcept;
bool operator==(const CString& s1, LPCSTR s2) noexcept;
bool operator==(LPCSTR s1, const CString& s2) noexcept;
bool operator!=(const CString& s1, const CString& s2) noexcept;
bool operator!=(const CString& s1, LPCSTR s2) noexcept;
bool operator!=(LPCSTR s1, const CString& s2) noexcept;
bool operator<(const CString& s1, const CString& s2) noexcept;
bool operator<(const CString& s1, LPCSTR s2) noexcept;
bool operator<(LPCSTR s1, const CString& s2) noexcept;
bool operator>(const CString& s1, const CString& s2) noexcept;
bool operator>(const CString& s1, LPCSTR s2) noexcept;
bool operator>(LPCSTR s1, const CString& s2) noexcept;
bool operator<=(const CString& s1, const CString& s2) noexcept;
bool operator<=(const CString& s1, LPCSTR s2) noexcept;
bool operator<=(LPCSTR s1, const CString& s2) noexcept;
bool operator>=(const CString& s1, const CString& s2) noexcept;
bool operator>=(const CString& s1, LPCSTR s2) noexcept;
bool operator>=(LPCSTR s1, const CString& s2) noexcept;

// Hands an argument of a printf-style call on to C varargs: a CString (or a class derived from
// it) as its character pointer, everything else unchanged. Any printf-style function of the
// program that may receive a CString should be a template that passes each argument through
// GoxVarArg to its C-variadic core, as CString::Format does.
inline LPCTSTR GoxVarArg(const CString& s) noexcept { return s.GetString(); }
template <class T>
  requires(!std::is_base_of_v<CString, T>)
inline const T& GoxVarArg(const T& v) noexcept {
  // Any other class object would reach "..." by hidden reference and print garbage.
  static_assert(std::is_array_v<T> || std::is_trivially_copyable_v<T>,
                "a printf-style argument must be a number, a pointer or a CString (pass .c_str())");
  return v;
}

template <class... Args>
inline void CString::Format(LPCTSTR lpszFormat, const Args&... args) {
  FormatArgs(lpszFormat, GoxVarArg(args)...);
}
template <class... Args>
inline void CString::Format(UINT nFormatID, const Args&... args) {
  CString fmt;
  if (fmt.LoadString(nFormatID)) FormatArgs(fmt.GetString(), GoxVarArg(args)...);
  else Empty();
}
template <class... Args>
inline void CString::AppendFormat(LPCTSTR lpszFormat, const Args&... args) {
  AppendFormatArgs(lpszFormat, GoxVarArg(args)...);
}

template <>
struct std::hash<CString> {
  size_t operator()(const CString& s) const noexcept {
    return std::hash<std::string_view>()(static_cast<std::string_view>(s));
  }
};
