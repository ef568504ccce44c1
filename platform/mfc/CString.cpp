// CString. See CString.h.
#include "platform/mfc/CString.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

// The shared empty string: a header and one NUL, never written, never freed.
struct EmptyBlock {
  CStringData header;
  char nul;
};
// The count of -1 is the value that marks a locked buffer, so code that reads nRefs has to compare
// with EmptyData() first. Without that test this static block would pass for a private buffer and
// could be written or freed.
constinit EmptyBlock g_empty = {{{-1}, 0, 0}, '\0'};

inline CStringData* EmptyData() noexcept { return &g_empty.header; }
inline char* EmptyChars() noexcept { return &g_empty.nul; }

// NewData and g_empty both rely on this size: one allocates header plus text in a single block,
// the other places its NUL right behind the header.
static_assert(sizeof(CStringData) == 16, "the characters follow the header directly");
static_assert(sizeof(CString) == sizeof(char*), "CString is one pointer");

// Buffers are sized so that header, text and terminator fill whole 16-byte units.
inline int RoundAlloc(int nLen) {
  // Works back from the rounded total to the usable text length. For nLen 5 the total is 16 + 5 +
  // 1 = 22, rounded to 32, which leaves 15 characters; for nLen 16 it is 33, rounded to 48, which
  // leaves 31.
  size_t total = sizeof(CStringData) + static_cast<size_t>(nLen) + 1;
  total = (total + 15) & ~static_cast<size_t>(15);
  size_t alloc = total - sizeof(CStringData) - 1;
  return alloc > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(alloc);
}

// Returns an empty, terminated block with one reference that belongs to the caller. nAlloc counts
// text only; the extra byte for the terminator is added here, so data()[nAllocLength] may be
// written.
CStringData* NewData(int nAlloc) {
  if (nAlloc < 0) throw std::bad_alloc();
  void* p = std::malloc(sizeof(CStringData) + static_cast<size_t>(nAlloc) + 1);
  if (!p) throw std::bad_alloc();
  CStringData* d = static_cast<CStringData*>(p);
  // malloc returns raw memory, so the atomic counter has to be constructed in place before it is
  // used; FreeData runs the matching destructor.
  new (&d->nRefs) std::atomic<long>(1);
  d->nDataLength = 0;
  d->nAllocLength = nAlloc;
  d->data()[0] = '\0';
  return d;
}

// Frees without looking at the count, so the caller must already know that it holds the last
// reference.
inline void FreeData(CStringData* d) noexcept {
  d->nRefs.~atomic();
  std::free(d);
}

// Growth for appends: at least half again, so a loop of += stays linear.
inline int GrowAlloc(int current, int needed) {
  // Computed in long long because one and a half times a large int would overflow. From 31 to a
  // needed 32 it gives 31 + 15 = 46, which RoundAlloc turns into 47. Near the int limit the extra
  // growth is dropped and just the needed length is requested.
  long long grown = static_cast<long long>(current) + current / 2;
  if (grown < needed) grown = needed;
  if (grown > INT_MAX - 64) grown = needed;
  return RoundAlloc(static_cast<int>(grown));
}

// A null pointer counts as an empty text. Longer texts are cut to INT_MAX - 64, which leaves room
// for the terminator and the rounding in int arithmetic.
inline int SafeLen(const char* s) {
  if (!s) return 0;
  size_t n = std::strlen(s);
  return n > static_cast<size_t>(INT_MAX - 64) ? INT_MAX - 64 : static_cast<int>(n);
}

// ---- Character stepping in the active code page ----

inline int CharLen(const bool* lead, const char* p, const char* end) {
  // A lead byte that is the last byte before end counts as a single character, so stepping by the
  // result cannot pass end. The caller must have p < end.
  return (lead[static_cast<unsigned char>(*p)] && p + 1 < end) ? 2 : 1;
}

// The first character boundary at or after pos. A byte that cannot lead ends a character, so
// the bytes after the last such byte before pos pair up from there: pos splits a character
// exactly when an odd number of lead-valued bytes precede it.
inline int AlignToChar(const bool* lead, const char* b, int pos) {
  // With lead bytes at 3 and 4 and a plain byte at 2, pos 5 has k = 2 and is a boundary. With a
  // lead byte at 4 alone, k = 1, so pos 5 is the second half of a character and 6 is returned. The
  // result can be one past the text, so callers compare with < and not !=.
  int k = 0;
  for (int i = pos - 1; i >= 0 && lead[static_cast<unsigned char>(b[i])]; --i) ++k;
  return (k & 1) ? pos + 1 : pos;
}

// A set of characters given as text: single bytes in a table, double-byte characters in a list.
struct CharSet {
  bool single[256] = {};
  std::string pairs;  // two bytes per double-byte character

  // Splits the set into characters with the same CharLen rule as the searched text, so a trail
  // byte in the set is not entered as a character of its own. A null set matches nothing.
  CharSet(const bool* lead, const char* set) {
    if (!set) return;
    const char* end = set + std::strlen(set);
    for (const char* p = set; p < end;) {
      int k = CharLen(lead, p, end);
      if (k == 2) pairs.append(p, 2);
      else single[static_cast<unsigned char>(*p)] = true;
      p += k;
    }
  }
  // k must be the length CharLen gave for c. The scan goes in steps of two, so the second byte of
  // one pair and the first of the next cannot combine into a false match.
  bool Has(const char* c, int k) const {
    if (k == 1) return single[static_cast<unsigned char>(*c)];
    for (size_t i = 0; i < pairs.size(); i += 2) {
      if (pairs[i] == c[0] && pairs[i + 1] == c[1]) return true;
    }
    return false;
  }
};

// The range from '\t' to '\r' covers the five control characters 9 to 13: tab, line feed, vertical
// tab, form feed and carriage return.
inline bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Grows a formatted text: in a stack buffer first, on the heap when it does not fit.
class FormatOut {
 public:
  FormatOut() = default;
  // Copying is ruled out because p_ may point at the object's own stack_, and a copied heap
  // pointer would be freed twice.
  FormatOut(const FormatOut&) = delete;
  FormatOut& operator=(const FormatOut&) = delete;
  ~FormatOut() {
    if (p_ != stack_) std::free(p_);
  }
  char* data() { return p_; }
  size_t size() const { return len_; }
  size_t avail() const { return cap_ - len_; }
  char* end() { return p_ + len_; }
  // needed is the total capacity, not the increase. The size at least doubles, from 256 to 512 for
  // instance, and the first len_ bytes move over; a terminator behind them does not. If malloc
  // fails, the old buffer is still in place for the destructor.
  void Grow(size_t needed) {
    if (needed <= cap_) return;
    size_t cap = cap_ * 2;
    if (cap < needed) cap = needed;
    char* q = static_cast<char*>(std::malloc(cap));
    if (!q) throw std::bad_alloc();
    std::memcpy(q, p_, len_);
    if (p_ != stack_) std::free(p_);
    p_ = q;
    cap_ = cap;
  }
  // The extra byte in the request keeps avail() at 1 or more, so a following snprintf has room for
  // its terminator. No NUL is written here, so readers of data() must go by size().
  void Append(const char* s, size_t n) {
    Grow(len_ + n + 1);
    std::memcpy(p_ + len_, s, n);
    len_ += n;
  }
  // Counts in bytes that were written directly at end(); n must be smaller than avail().
  void Commit(size_t n) { len_ += n; }

 private:
  char stack_[256];
  char* p_ = stack_;
  size_t cap_ = sizeof(stack_);
  size_t len_ = 0;
};

// Formats one conversion through the C library (spec is a complete, glibc-valid conversion).
template <class T>
void EmitOne(FormatOut& out, const char* spec, T value) {
  // Tries in the space that is left and, if that is too small, grows to the length snprintf
  // reported and tries again. With avail 6 and a 6-byte result the terminator has no room, so the
  // test is n < avail and not n <= avail. The value can be passed twice because it is a plain
  // parameter, not read from the va_list here.
  for (;;) {
    size_t avail = out.avail();
    int n = std::snprintf(out.end(), avail, spec, value);
    if (n < 0) return;  // the C library refused (an absurd width): leave the conversion out
    if (static_cast<size_t>(n) < avail) {
      out.Commit(static_cast<size_t>(n));
      return;
    }
    // A conversion that would carry the text beyond INT_MAX - 64 bytes is left out; the rest of
    // the format is still processed.
    if (static_cast<size_t>(n) > static_cast<size_t>(INT_MAX - 64) - out.size()) return;
    out.Grow(out.size() + static_cast<size_t>(n) + 1);
  }
}

// printf with the Windows meanings of the size prefixes (see CString.h).
void FormatInto(FormatOut& out, const char* fmt, va_list args) {
  // A null format produces no text, so FormatV then leaves the string empty and AppendFormatV
  // leaves it unchanged.
  if (!fmt) return;
  const char* p = fmt;
  for (;;) {
    const char* pct = std::strchr(p, '%');
    if (!pct) {
      out.Append(p, std::strlen(p));
      return;
    }
    // The plain text before the '%' goes out first. pct stays on the '%' so that a sequence that
    // turns out not to be a conversion can be copied as written.
    out.Append(p, static_cast<size_t>(pct - p));
    const char* q = pct + 1;
    if (*q == '%') {
      out.Append("%", 1);
      p = q + 1;
      continue;
    }
    // Flags, width and precision, with '*' resolved here so the conversion handed on is plain.
    char flags[8];
    int nFlags = 0;
    bool left = false;
    // The test of *q comes first because strchr also finds the terminator, and the loop would run
    // past the end of the format. At most seven flags are stored; further ones are read over.
    while (*q && std::strchr("-+ #0", *q)) {
      if (*q == '-') left = true;
      if (nFlags < 7 && (*q != '-' || !std::memchr(flags, '-', static_cast<size_t>(nFlags)))) flags[nFlags++] = *q;
      ++q;
    }
    long long width = -1;
    if (*q == '*') {
      // A negative '*' argument means left alignment with the positive width, so -8 becomes '-'
      // and 8. long long holds the negated value even for INT_MIN.
      width = va_arg(args, int);
      if (width < 0) {
        left = true;
        width = -width;
      }
      ++q;
    } else if (*q >= '0' && *q <= '9') {
      // Digits stop counting once the value reaches 100000000 but are still read over, so the
      // number fits an int: 1234567890 yields 123456789.
      width = 0;
      while (*q >= '0' && *q <= '9') width = width < 100000000 ? width * 10 + (*q++ - '0') : (q++, width);
    }
    // -1 stands for no precision. A '.' without digits sets 0, which is a different request: for
    // %s it prints nothing.
    long long precision = -1;
    if (*q == '.') {
      ++q;
      precision = 0;
      if (*q == '*') {
        precision = va_arg(args, int);
        if (precision < 0) precision = -1;  // as if none was given
        ++q;
      } else {
        while (*q >= '0' && *q <= '9') precision = precision < 100000000 ? precision * 10 + (*q++ - '0') : (q++, precision);
      }
    }
    // Puts back the '-' that came from a negative '*' width, since the width written into the spec
    // is now positive.
    if (left && !std::memchr(flags, '-', static_cast<size_t>(nFlags)) && nFlags < 7) flags[nFlags++] = '-';
    // Size prefix.
    enum Size { kDefault, kChar, kShort, kLong32, kLong64, kWide, kPtr } size = kDefault;
    // The longer prefixes are tested before the shorter ones they begin with. If 'I' alone came
    // first, "%I64d" would take '6' for the conversion; the same holds for 'hh' before 'h' and
    // 'll' before 'l'.
    if (q[0] == 'I' && q[1] == '6' && q[2] == '4') {
      size = kLong64, q += 3;
    } else if (q[0] == 'I' && q[1] == '3' && q[2] == '2') {
      size = kLong32, q += 3;
    } else if (q[0] == 'I') {
      size = kPtr, q += 1;
    } else if (q[0] == 'h' && q[1] == 'h') {
      size = kChar, q += 2;
    } else if (q[0] == 'h') {
      size = kShort, q += 1;
    } else if (q[0] == 'l' && q[1] == 'l') {
      size = kLong64, q += 2;
    } else if (q[0] == 'l') {
      size = kLong32, q += 1;  // a Windows long is 32 bits
    } else if (q[0] == 'w') {
      size = kWide, q += 1;
    } else if (q[0] == 'L' || q[0] == 'q' || q[0] == 'j') {
      size = kLong64, q += 1;  // for floating conversions: still a double
    } else if (q[0] == 'z' || q[0] == 't') {
      size = kPtr, q += 1;
    }
    char conv = *q;
    if (!conv) {
      out.Append(pct, std::strlen(pct));  // a dangling '%' at the end is kept as written
      return;
    }
    // From here p is behind the conversion character, so each case of the switch can simply break
    // and the loop goes on with the text that follows.
    p = q + 1;

    // The spec for the C library: '%', flags, width, precision, then the length and conversion.
    char spec[64];
    int s = 0;
    spec[s++] = '%';
    std::memcpy(spec + s, flags, static_cast<size_t>(nFlags));
    s += nFlags;
    auto addNumber = [&](long long v) { s += std::snprintf(spec + s, sizeof(spec) - static_cast<size_t>(s), "%lld", v); };
    if (width >= 0) addNumber(width);
    if (precision >= 0) {
      spec[s++] = '.';
      addNumber(precision);
    }
    // Copies the tail with its NUL but leaves s where it was, so it has to be the last step in
    // building a spec.
    auto finish = [&](const char* tail) {
      size_t n = std::strlen(tail);
      std::memcpy(spec + s, tail, n + 1);
    };

    switch (conv) {
      case 'd':
      case 'i': {
        long long v;
        // The type given to va_arg must match what the caller passed, or the later arguments are
        // read from the wrong place. char and short arrive promoted to int and are cut back by the
        // cast: 70000 under %hd prints 4464. After that each value is a long long, so one "ll"
        // tail serves all sizes.
        if (size == kLong64 || size == kPtr) v = va_arg(args, long long);
        else if (size == kShort) v = static_cast<short>(va_arg(args, int));
        else if (size == kChar) v = static_cast<signed char>(va_arg(args, int));
        else v = va_arg(args, int);
        char tail[4] = {'l', 'l', conv, 0};
        finish(tail);
        EmitOne(out, spec, v);
        break;
      }
      case 'u':
      case 'o':
      case 'x':
      case 'X': {
        // Same scheme as the signed case, but the widening fills with zeros: 300 under %hhu prints
        // 44, and a negative int under %x shows 8 hex digits, not 16.
        unsigned long long v;
        if (size == kLong64 || size == kPtr) v = va_arg(args, unsigned long long);
        else if (size == kShort) v = static_cast<unsigned short>(va_arg(args, unsigned));
        else if (size == kChar) v = static_cast<unsigned char>(va_arg(args, unsigned));
        else v = va_arg(args, unsigned);
        char tail[4] = {'l', 'l', conv, 0};
        finish(tail);
        EmitOne(out, spec, v);
        break;
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A': {
        // A size prefix was read over and has no effect here: the argument is taken as a double,
        // also under 'L'.
        double v = va_arg(args, double);
        char tail[2] = {conv, 0};
        finish(tail);
        EmitOne(out, spec, v);
        break;
      }
      case 'p': {
        void* v = va_arg(args, void*);
        finish("p");
        EmitOne(out, spec, v);
        break;
      }
      case 'c':
      case 'C': {
        // Lower-case 'c' is narrow unless 'l' or 'w' precedes it; upper-case 'C' is wide unless
        // 'h' does. The 's' and 'S' cases choose in the same way.
        bool wide = conv == 'C' ? size != kShort : (size == kLong32 || size == kWide);
        int v = va_arg(args, int);
        if (!wide) {
          finish("c");
          EmitOne(out, spec, v);
        } else {
          // One UTF-16 unit can become more than one byte in the code page, so the converted text
          // is printed through %s and not %c. The width then counts bytes.
          char16_t w = static_cast<char16_t>(v);
          std::string text = Utf16ToAcp(std::u16string_view(&w, 1));
          finish("s");
          EmitOne(out, spec, text.c_str());
        }
        break;
      }
      case 's':
      case 'S': {
        bool wide = conv == 'S' ? size != kShort : (size == kLong32 || size == kWide);
        if (!wide) {
          const char* v = va_arg(args, const char*);
          finish("s");
          EmitOne(out, spec, v);
        } else {
          const char16_t* v = va_arg(args, const char16_t*);
          // The converted copy lives in text until EmitOne has returned. A null wide pointer is
          // replaced by "(null)" here, before a view could be built from it.
          std::string text = v ? Utf16ToAcp(std::u16string_view(v)) : std::string("(null)");
          if (precision >= 0 && static_cast<size_t>(precision) < text.size()) {
            // As the C library does for wide text: at most that many bytes, whole characters.
            const bool* lead = AcpLeadBytes();
            const char* b = text.data();
            const char* e = b + text.size();
            // n counts the bytes kept. With precision 3 and two double-byte characters the first
            // gives n = 2, the second would give 4, so the text is cut to 2 bytes and no half
            // character remains.
            size_t n = 0;
            while (n < text.size()) {
              size_t k = static_cast<size_t>(CharLen(lead, b + n, e));
              if (n + k > static_cast<size_t>(precision)) break;
              n += k;
            }
            text.resize(n);
          }
          // The precision has been applied; hand on flags and width only.
          s = 1 + nFlags;
          // s was set back to just behind the flags, so this overwrites the old width and
          // precision in spec.
          if (width >= 0) addNumber(width);
          finish("s");
          EmitOne(out, spec, text.c_str());
        }
        break;
      }
      // The argument is still taken from the list, so that the conversions after it read their own
      // arguments.
      case 'n':
        (void)va_arg(args, void*);  // never write through a pointer taken from the arguments
        break;
      default:
        // Not a conversion: keep the text as written, consuming nothing.
        out.Append(pct, static_cast<size_t>(p - pct));
        break;
    }
  }
}

}  // namespace

// ---- Buffer management -------------------------------------------------------------------------

CString::CString() noexcept : m_pchData(EmptyChars()) {}

// An unshared empty block needs no count. For a heap buffer the copy just adds a reference;
// relaxed order is enough because src already holds one, so the block cannot go away meanwhile.
CString::CString(const CString& src) noexcept : m_pchData(EmptyChars()) {
  CStringData* d = src.GetData();
  if (d == EmptyData()) return;
  if (d->nRefs.load(std::memory_order_relaxed) > 0) {
    d->nRefs.fetch_add(1, std::memory_order_relaxed);
    m_pchData = src.m_pchData;
  } else {
    // A locked buffer is its owner's alone.
    try {
      AssignCopy(src.m_pchData, d->nDataLength);
    } catch (...) {
      std::abort();  // out of memory while copying: as the framework, no way to report it here
    }
  }
}

// The buffer changes hands without a change of its count, and src is left as a valid empty string.
// A locked buffer stays locked under its new owner.
CString::CString(CString&& src) noexcept : m_pchData(src.m_pchData) { src.m_pchData = EmptyChars(); }

CString::CString(LPCSTR lpsz) : m_pchData(EmptyChars()) {
  // A non-null pointer value below 65536 is a string table ID carried in a pointer, as
  // MAKEINTRESOURCE makes it, and must not be read as an address. An ID that is not found leaves
  // the string empty.
  if (lpsz && (reinterpret_cast<uintptr_t>(lpsz) >> 16) == 0) {
    LoadString(static_cast<UINT>(reinterpret_cast<uintptr_t>(lpsz) & 0xFFFF));
    return;
  }
  AssignCopy(lpsz, SafeLen(lpsz));
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}

// Takes nLength bytes as they are without looking for a terminator, so NUL bytes inside are kept
// and the caller must have that many bytes readable.
CString::CString(LPCSTR lpch, int nLength) : m_pchData(EmptyChars()) {
  if (lpch && nLength > 0) AssignCopy(lpch, nLength);
}

CString::CString(char ch, int nRepeat) : m_pchData(EmptyChars()) {
  if (nRepeat <= 0) return;
  // AllocBuffer sets the length and the terminator but leaves the text uninitialised, so the
  // memset has to fill all nRepeat bytes.
  AllocBuffer(nRepeat);
  std::memset(m_pchData, ch, static_cast<size_t>(nRepeat));
}

CString::CString(LPCWSTR lpsz) : m_pchData(EmptyChars()) {
  if (!lpsz) return;
  // The byte length is known only after the conversion and may differ from the number of UTF-16
  // units, so it is taken from s.
  std::string s = Utf16ToAcp(std::u16string_view(lpsz));
  AssignCopy(s.data(), static_cast<int>(s.size()));
}

CString::CString(LPCWSTR lpch, int nLength) : m_pchData(EmptyChars()) {
  if (!lpch || nLength <= 0) return;
  std::string s = Utf16ToAcp(std::u16string_view(lpch, static_cast<size_t>(nLength)));
  AssignCopy(s.data(), static_cast<int>(s.size()));
}

CString::~CString() { Release(); }

// Gives up this string's reference and leaves it empty and usable, which is why Empty() can use it
// too. The empty block must be turned away first, since its -1 would lead to a free of static
// memory.
void CString::Release() noexcept {
  CStringData* d = GetData();
  if (d == EmptyData()) return;
  long refs = d->nRefs.load(std::memory_order_acquire);
  // A locked buffer or a count of 1 has no other holder and is freed without a decrement.
  // Otherwise the holder whose fetch_sub sees 1 frees; the acquire and release order makes the
  // other threads' use of the block finish before that.
  if (refs < 0 || refs == 1 || d->nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeData(d);
  m_pchData = EmptyChars();
}

// A fresh private buffer for nLen bytes (the old one released); the text is uninitialised.
void CString::AllocBuffer(int nLen) {
  if (nLen <= 0) {
    Release();
    return;
  }
  // The new block is obtained before the old one is released, so a bad_alloc leaves the string
  // with its old text.
  CStringData* d = NewData(RoundAlloc(nLen));
  Release();
  d->nDataLength = nLen;
  d->data()[nLen] = '\0';
  m_pchData = d->data();
}

// The buffer must already be private and nLen must not exceed nAllocLength; neither is checked. On
// the empty block it does nothing, because that block must not be written.
void CString::SetLengthUnchecked(int nLen) noexcept {
  CStringData* d = GetData();
  if (d == EmptyData()) return;
  d->nDataLength = nLen;
  m_pchData[nLen] = '\0';
}

// Replaces the text by nLen bytes at lpsz, which may point into this string's own buffer.
void CString::AssignCopy(LPCSTR lpsz, int nLen) {
  if (!lpsz || nLen <= 0) {
    Release();
    return;
  }
  CStringData* d = GetData();
  // The present buffer is reused if it is private or locked and large enough. memmove is needed
  // there, since lpsz may overlap the target when a string is set to a part of itself.
  long refs = d->nRefs.load(std::memory_order_acquire);
  if (d != EmptyData() && (refs == 1 || refs < 0) && d->nAllocLength >= nLen) {
    std::memmove(m_pchData, lpsz, static_cast<size_t>(nLen));
    SetLengthUnchecked(nLen);
    return;
  }
  // The text is copied before Release because lpsz may lie in the buffer that Release frees. A
  // failed allocation leaves the old text in place.
  CStringData* n = NewData(RoundAlloc(nLen));
  std::memcpy(n->data(), lpsz, static_cast<size_t>(nLen));
  n->nDataLength = nLen;
  n->data()[nLen] = '\0';
  Release();
  m_pchData = n->data();
}

// Appends nLen bytes at lpsz, which may point into this string's own buffer.
void CString::ConcatInPlace(LPCSTR lpsz, int nLen) {
  if (!lpsz || nLen <= 0) return;
  CStringData* d = GetData();
  int oldLen = d->nDataLength;
  // Written as a subtraction so that the check itself cannot overflow; with it passed, oldLen +
  // nLen fits an int.
  if (nLen > INT_MAX - 64 - oldLen) throw std::bad_alloc();
  int newLen = oldLen + nLen;
  long refs = d->nRefs.load(std::memory_order_acquire);
  if (d != EmptyData() && (refs == 1 || refs < 0) && d->nAllocLength >= newLen) {
    // For s += s in place, source and target lie next to each other: bytes 0 to oldLen - 1 go to
    // oldLen onwards. The terminator is written afterwards, so the old NUL may be overwritten by
    // the first new byte.
    std::memmove(m_pchData + oldLen, lpsz, static_cast<size_t>(nLen));
    SetLengthUnchecked(newLen);
    return;
  }
  // The first text gets a close fit, since many strings are filled once; later appends go through
  // GrowAlloc for spare room.
  CStringData* n = NewData(oldLen == 0 ? RoundAlloc(newLen) : GrowAlloc(d->nAllocLength, newLen));
  std::memcpy(n->data(), m_pchData, static_cast<size_t>(oldLen));
  std::memcpy(n->data() + oldLen, lpsz, static_cast<size_t>(nLen));
  n->nDataLength = newLen;
  n->data()[newLen] = '\0';
  Release();  // only now: lpsz may have pointed into the old buffer
  m_pchData = n->data();
}

// Makes the buffer this string's own before a write, keeping the text.
void CString::CopyBeforeWrite() {
  // A count of 1 or a locked buffer is private already, so a copy is made for a count above 1. The
  // empty block is left as it is, so callers must not write a character unless the length is above
  // 0.
  CStringData* d = GetData();
  if (d == EmptyData()) return;
  if (d->nRefs.load(std::memory_order_acquire) > 1) {
    CStringData* n = NewData(RoundAlloc(d->nDataLength));
    std::memcpy(n->data(), m_pchData, static_cast<size_t>(d->nDataLength) + 1);
    n->nDataLength = d->nDataLength;
    Release();
    m_pchData = n->data();
  }
}

// A private buffer of at least nLen bytes whose old text need not be kept.
void CString::AllocBeforeWrite(int nLen) {
  // When the present buffer is kept, its recorded length stays as it was; when AllocBuffer runs,
  // the length becomes nLen.
  CStringData* d = GetData();
  long refs = d->nRefs.load(std::memory_order_acquire);
  if (d == EmptyData() || !(refs == 1 || refs < 0) || d->nAllocLength < nLen) AllocBuffer(nLen);
}

// A private buffer of at least nLen bytes that keeps the text.
void CString::Reserve(int nLen) {
  // Returns at once if the buffer is private or locked and large enough. Otherwise the text moves
  // to a new block, even from the empty one, so the string then has a heap buffer and earlier
  // pointers into its text no longer apply.
  CStringData* d = GetData();
  long refs = d->nRefs.load(std::memory_order_acquire);
  if (d != EmptyData() && (refs == 1 || refs < 0) && d->nAllocLength >= nLen) return;
  int len = d->nDataLength;
  CStringData* n = NewData(RoundAlloc(nLen > len ? nLen : len));
  std::memcpy(n->data(), m_pchData, static_cast<size_t>(len) + 1);
  n->nDataLength = len;
  // Decided before Release, as d may be freed there. The lock then passes to the new block, so
  // growing a locked string keeps it locked.
  bool locked = d != EmptyData() && refs < 0;
  Release();
  if (locked) n->nRefs.store(-1, std::memory_order_relaxed);
  m_pchData = n->data();
}

// ---- Assignment ----------------------------------------------------------------------------------

CString& CString::operator=(const CString& src) noexcept {
  // Equal pointers cover self-assignment, two strings that share a buffer and two empty ones.
  if (m_pchData == src.m_pchData) return *this;
  CStringData* d = GetData();
  if (d != EmptyData() && d->nRefs.load(std::memory_order_acquire) < 0) {
    // A locked string keeps its own buffer and takes a copy of the text.
    try {
      AssignCopy(src.m_pchData, src.GetLength());
    } catch (...) {
      std::abort();
    }
    return *this;
  }
  // The copy shares or duplicates the source, and the swap hands this string's old buffer to copy,
  // whose destructor releases it.
  CString copy(src);
  std::swap(m_pchData, copy.m_pchData);
  return *this;
}

CString& CString::operator=(CString&& src) noexcept {
  // Without this test a self-move would release the text and then take over the emptied string.
  if (this != &src) {
    Release();
    m_pchData = src.m_pchData;
    src.m_pchData = EmptyChars();
  }
  return *this;
}

// Unlike the constructor, this takes any non-null pointer as an address; small values are not
// looked up in the string table.
CString& CString::operator=(LPCSTR lpsz) {
  AssignCopy(lpsz, SafeLen(lpsz));
  return *this;
}

CString& CString::operator=(const unsigned char* psz) { return *this = reinterpret_cast<LPCSTR>(psz); }

CString& CString::operator=(char ch) {
  // The length is given as 1, so a NUL character makes a string of length 1 and not an empty one.
  AssignCopy(&ch, 1);
  return *this;
}

CString& CString::operator=(LPCWSTR lpsz) {
  if (!lpsz) {
    Empty();
    return *this;
  }
  std::string s = Utf16ToAcp(std::u16string_view(lpsz));
  AssignCopy(s.data(), static_cast<int>(s.size()));
  return *this;
}

void CString::SetString(LPCSTR lpsz, int nLength) {
  if (!lpsz || nLength <= 0) Empty();
  else AssignCopy(lpsz, nLength);
}

void CString::Empty() noexcept { Release(); }

void CString::SetAt(int nIndex, char ch) {
  // An index outside the text is ignored without notice. The check also keeps the write away from
  // the empty block, whose length is 0. nIndex counts bytes, not characters.
  if (nIndex < 0 || nIndex >= GetLength()) return;
  CopyBeforeWrite();
  m_pchData[nIndex] = ch;
}

// ---- Concatenation -------------------------------------------------------------------------------

CString& CString::operator+=(const CString& string) {
  // Assigning to an empty string can share the other's buffer, which saves the copy an append
  // would make.
  if (IsEmpty()) return *this = string;
  ConcatInPlace(string.m_pchData, string.GetLength());
  return *this;
}

CString& CString::operator+=(LPCSTR lpsz) {
  ConcatInPlace(lpsz, SafeLen(lpsz));
  return *this;
}

CString& CString::operator+=(char ch) {
  ConcatInPlace(&ch, 1);
  return *this;
}

CString& CString::operator+=(LPCWSTR lpsz) {
  if (!lpsz) return *this;
  std::string s = Utf16ToAcp(std::u16string_view(lpsz));
  ConcatInPlace(s.data(), static_cast<int>(s.size()));
  return *this;
}

void CString::Append(LPCSTR lpsz, int nLength) {
  if (!lpsz || nLength <= 0) return;
  // nLength is an upper limit here: the append stops at a NUL, so Append("abc", 10) adds 3 bytes.
  // SetString, in contrast, takes its length as given.
  ConcatInPlace(lpsz, static_cast<int>(strnlen(lpsz, static_cast<size_t>(nLength))));
}

void CString::AppendChar(char ch) { ConcatInPlace(&ch, 1); }

namespace {
CString Concat(const char* a, int na, const char* b, int nb) {
  CString r;
  if (na + nb == 0) return r;
  if (nb > INT_MAX - 64 - na) throw std::bad_alloc();
  // GetBuffer supplies a private block, the two parts are copied in, and ReleaseBufferSetLength
  // records the length and writes the terminator. A null part has length 0 and its memcpy is
  // skipped.
  char* p = r.GetBuffer(na + nb);
  if (na) std::memcpy(p, a, static_cast<size_t>(na));
  if (nb) std::memcpy(p + na, b, static_cast<size_t>(nb));
  r.ReleaseBufferSetLength(na + nb);
  return r;
}
}  // namespace

CString operator+(const CString& s1, const CString& s2) {
  // With one side empty the other is returned as a copy, which normally shares its buffer.
  if (s1.IsEmpty()) return s2;
  if (s2.IsEmpty()) return s1;
  return Concat(s1, s1.GetLength(), s2, s2.GetLength());
}
CString operator+(const CString& s, LPCSTR lpsz) { return Concat(s, s.GetLength(), lpsz, SafeLen(lpsz)); }
CString operator+(LPCSTR lpsz, const CString& s) { return Concat(lpsz, SafeLen(lpsz), s, s.GetLength()); }
CString operator+(const CString& s, char ch) { return Concat(s, s.GetLength(), &ch, 1); }
CString operator+(char ch, const CString& s) { return Concat(&ch, 1, s, s.GetLength()); }

// ---- Comparison ----------------------------------------------------------------------------------

int CString::Compare(LPCSTR lpsz) const { return _mbscmp(m_pchData, lpsz ? lpsz : ""); }
int CString::CompareNoCase(LPCSTR lpsz) const { return _mbsicmp(m_pchData, lpsz ? lpsz : ""); }
// Collation is the plain Compare order; no locale rules are applied.
int CString::Collate(LPCSTR lpsz) const { return Compare(lpsz); }
int CString::CollateNoCase(LPCSTR lpsz) const { return CompareNoCase(lpsz); }

bool operator==(const CString& s1, const CString& s2) noexcept {
  // Lengths and bytes are compared, so NUL bytes inside the text count. The overloads with a plain
  // pointer use strcmp and stop at the first NUL: a three-byte "a\0b" equals the literal "a"
  // there, but differs from a CString holding "a".
  return s1.GetLength() == s2.GetLength() &&
         std::memcmp(s1.GetString(), s2.GetString(), static_cast<size_t>(s1.GetLength())) == 0;
}
bool operator==(const CString& s1, LPCSTR s2) noexcept { return std::strcmp(s1, s2 ? s2 : "") == 0; }
bool operator==(LPCSTR s1, const CString& s2) noexcept { return s2 == s1; }
bool operator!=(const CString& s1, const CString& s2) noexcept { return !(s1 == s2); }
bool operator!=(const CString& s1, LPCSTR s2) noexcept { return !(s1 == s2); }
bool operator!=(LPCSTR s1, const CString& s2) noexcept { return !(s2 == s1); }
bool operator<(const CString& s1, const CString& s2) noexcept { return s1.Compare(s2) < 0; }
bool operator<(const CString& s1, LPCSTR s2) noexcept { return s1.Compare(s2) < 0; }
// With the plain pointer on the left the operands are swapped for Compare, so the sign test is
// turned round: s1 < s2 becomes s2.Compare(s1) > 0.
bool operator<(LPCSTR s1, const CString& s2) noexcept { return s2.Compare(s1) > 0; }
bool operator>(const CString& s1, const CString& s2) noexcept { return s1.Compare(s2) > 0; }
bool operator>(const CString& s1, LPCSTR s2) noexcept { return s1.Compare(s2) > 0; }
bool operator>(LPCSTR s1, const CString& s2) noexcept { return s2.Compare(s1) < 0; }
bool operator<=(const CString& s1, const CString& s2) noexcept { return s1.Compare(s2) <= 0; }
bool operator<=(const CString& s1, LPCSTR s2) noexcept { return s1.Compare(s2) <= 0; }
bool operator<=(LPCSTR s1, const CString& s2) noexcept { return s2.Compare(s1) >= 0; }
bool operator>=(const CString& s1, const CString& s2) noexcept { return s1.Compare(s2) >= 0; }
bool operator>=(const CString& s1, LPCSTR s2) noexcept { return s1.Compare(s2) >= 0; }
bool operator>=(LPCSTR s1, const CString& s2) noexcept { return s2.Compare(s1) <= 0; }

// ---- Extraction ----------------------------------------------------------------------------------

CString CString::Mid(int nFirst) const { return Mid(nFirst, INT_MAX); }

CString CString::Mid(int nFirst, int nCount) const {
  int len = GetLength();
  // Out-of-range values are clamped, not refused. The count is checked against len - nFirst
  // because nFirst + nCount would overflow with the INT_MAX of the one-argument form: length 5,
  // nFirst 3 gives 2. Positions are bytes, so a cut can split a double-byte character.
  if (nFirst < 0) nFirst = 0;
  if (nCount < 0) nCount = 0;
  if (nFirst > len) nFirst = len;
  if (nCount > len - nFirst) nCount = len - nFirst;
  // The whole text is returned as a copy of this string, which can share the buffer.
  if (nFirst == 0 && nCount == len) return *this;
  return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const {
  if (nCount < 0) nCount = 0;
  if (nCount >= GetLength()) return *this;
  return CString(m_pchData, nCount);
}

CString CString::Right(int nCount) const {
  int len = GetLength();
  if (nCount < 0) nCount = 0;
  if (nCount >= len) return *this;
  return CString(m_pchData + len - nCount, nCount);
}

CString CString::SpanIncluding(LPCSTR lpszCharSet) const {
  const bool* lead = AcpLeadBytes();
  // A null or empty set matches nothing, so SpanIncluding returns an empty string and
  // SpanExcluding the whole text. The walk goes by characters, so the cut falls on a character
  // boundary.
  CharSet set(lead, lpszCharSet);
  const char* b = m_pchData;
  const char* e = b + GetLength();
  const char* p = b;
  while (p < e) {
    int k = CharLen(lead, p, e);
    if (!set.Has(p, k)) break;
    p += k;
  }
  return Left(static_cast<int>(p - b));
}

CString CString::SpanExcluding(LPCSTR lpszCharSet) const {
  const bool* lead = AcpLeadBytes();
  CharSet set(lead, lpszCharSet);
  const char* b = m_pchData;
  const char* e = b + GetLength();
  const char* p = b;
  while (p < e) {
    int k = CharLen(lead, p, e);
    if (set.Has(p, k)) break;
    p += k;
  }
  return Left(static_cast<int>(p - b));
}

// ---- Searching -----------------------------------------------------------------------------------

int CString::Find(char ch, int nStart) const {
  int len = GetLength();
  // A start equal to the length is already outside here, while the substring form accepts it.
  if (nStart < 0 || nStart >= len) return -1;
  const bool* lead = AcpLeadBytes();
  const char* b = m_pchData;
  const char* e = b + len;
  for (const char* p = b + AlignToChar(lead, b, nStart); p < e;) {
    int k = CharLen(lead, p, e);
    // Only single-byte characters can match. In code page 932, for instance, a trail byte 0x5C is
    // not taken for a backslash.
    if (k == 1 && *p == ch) return static_cast<int>(p - b);
    p += k;
  }
  return -1;
}

int CString::Find(LPCSTR lpszSub, int nStart) const {
  int len = GetLength();
  if (!lpszSub || nStart < 0 || nStart > len) return -1;
  size_t n = std::strlen(lpszSub);
  // An empty substring is found at nStart itself, even at the end of the text.
  if (n == 0) return nStart;
  const bool* lead = AcpLeadBytes();
  const char* b = m_pchData;
  const char* e = b + len;
  for (const char* p = b + AlignToChar(lead, b, nStart); p < e;) {
    // The remaining length is checked first so that memcmp stays within the text. Trying only at
    // character starts prevents a match that begins on a trail byte.
    if (static_cast<size_t>(e - p) >= n && std::memcmp(p, lpszSub, n) == 0) {
      // The match must also end on a character boundary.
      const char* q = p;
      while (q < p + n) q += CharLen(lead, q, e);
      if (q == p + n) return static_cast<int>(p - b);
    }
    p += CharLen(lead, p, e);
  }
  return -1;
}

int CString::ReverseFind(char ch) const {
  const bool* lead = AcpLeadBytes();
  const char* b = m_pchData;
  const char* e = b + GetLength();
  // The walk runs forward and remembers the last hit, because character boundaries are worked out
  // from the start of the text; a backward scan could take a trail byte for a character.
  int found = -1;
  for (const char* p = b; p < e;) {
    int k = CharLen(lead, p, e);
    if (k == 1 && *p == ch) found = static_cast<int>(p - b);
    p += k;
  }
  return found;
}

int CString::FindOneOf(LPCSTR lpszCharSet) const {
  const bool* lead = AcpLeadBytes();
  CharSet set(lead, lpszCharSet);
  const char* b = m_pchData;
  const char* e = b + GetLength();
  for (const char* p = b; p < e;) {
    int k = CharLen(lead, p, e);
    if (set.Has(p, k)) return static_cast<int>(p - b);
    p += k;
  }
  return -1;
}

// ---- Changing ------------------------------------------------------------------------------------

CString& CString::MakeUpper() {
  // The conversion works in place, so a shared buffer must be separated first or the other strings
  // would change too. The length is passed, so the call does not depend on a terminator.
  CopyBeforeWrite();
  CharUpperBuffA(m_pchData, static_cast<DWORD>(GetLength()));
  return *this;
}

CString& CString::MakeLower() {
  CopyBeforeWrite();
  CharLowerBuffA(m_pchData, static_cast<DWORD>(GetLength()));
  return *this;
}

CString& CString::MakeReverse() {
  int len = GetLength();
  if (len < 2) return *this;
  const bool* lead = AcpLeadBytes();
  CString out;
  char* d = out.GetBuffer(len);
  const char* b = m_pchData;
  const char* e = b + len;
  // Reads forward and fills the new buffer from its end: 'a', a double-byte pair, 'b' comes out as
  // 'b', the same pair, 'a'. The lengths add up to len, so w ends exactly at d.
  char* w = d + len;
  for (const char* p = b; p < e;) {
    int k = CharLen(lead, p, e);
    w -= k;
    std::memcpy(w, p, static_cast<size_t>(k));  // a double-byte character keeps its byte order
    p += k;
  }
  out.ReleaseBufferSetLength(len);
  *this = std::move(out);
  return *this;
}

int CString::Replace(char chOld, char chNew) {
  if (chOld == chNew) return 0;
  const bool* lead = AcpLeadBytes();
  int count = 0;
  int len = GetLength();
  for (int i = 0; i < len;) {
    int k = CharLen(lead, m_pchData + i, m_pchData + len);
    if (k == 1 && m_pchData[i] == chOld) {
      // The buffer is separated at the first hit, so a string without a match stays shared.
      // m_pchData is read afresh in each step because this call may change it.
      if (count++ == 0) CopyBeforeWrite();
      m_pchData[i] = chNew;
    }
    i += k;
  }
  return count;
}

int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew) {
  int nOld = SafeLen(lpszOld);
  if (nOld == 0) return 0;
  int nNew = SafeLen(lpszNew);
  int count = 0;
  // First pass: counts the matches so that the result can be allocated at its final size. The
  // search goes on behind each match, so matches do not overlap and inserted text is not searched
  // again.
  for (int at = Find(lpszOld, 0); at >= 0; at = Find(lpszOld, at + nOld)) ++count;
  if (count == 0) return 0;
  // For "aXbX" with "X" replaced by "--" this is 4 + 2 * (2 - 1) = 6. The product is formed in
  // long long, since many matches with a long replacement can exceed an int.
  long long newLen = GetLength() + static_cast<long long>(count) * (nNew - nOld);
  if (newLen > INT_MAX - 64) throw std::bad_alloc();
  CString out;
  char* d = out.GetBuffer(static_cast<int>(newLen));
  int from = 0, w = 0;
  // Second pass: copies the gap before each match, then the replacement. This string is unchanged
  // until the move at the end, so the same matches are found again and lpszOld or lpszNew may
  // point into it.
  for (int at = Find(lpszOld, 0); at >= 0; at = Find(lpszOld, at + nOld)) {
    std::memcpy(d + w, m_pchData + from, static_cast<size_t>(at - from));
    w += at - from;
    if (nNew) std::memcpy(d + w, lpszNew, static_cast<size_t>(nNew));
    w += nNew;
    from = at + nOld;
  }
  std::memcpy(d + w, m_pchData + from, static_cast<size_t>(GetLength() - from));
  w += GetLength() - from;
  out.ReleaseBufferSetLength(w);
  *this = std::move(out);
  return count;
}

int CString::Remove(char chRemove) {
  const bool* lead = AcpLeadBytes();
  int len = GetLength();
  int count = 0;
  for (int i = 0; i < len;) {
    int k = CharLen(lead, m_pchData + i, m_pchData + len);
    if (k == 1 && m_pchData[i] == chRemove) ++count;
    i += k;
  }
  // Counting first means that a string without a match is neither copied nor changed.
  if (count == 0) return 0;
  CopyBeforeWrite();
  lead = AcpLeadBytes();
  char* s = m_pchData;
  int w = 0;
  for (int i = 0; i < len;) {
    int k = CharLen(lead, s + i, s + len);
    if (!(k == 1 && s[i] == chRemove)) {
      // w cannot get ahead of i, so the kept bytes move down within the same buffer without
      // overwriting unread ones. "a-b-c" without '-' ends with w = 3.
      for (int j = 0; j < k; ++j) s[w++] = s[i + j];
    }
    i += k;
  }
  SetLengthUnchecked(w);
  return count;
}

int CString::Insert(int nIndex, char ch) { return Insert(nIndex, CString(ch, 1)); }

int CString::Insert(int nIndex, LPCSTR pstr) {
  int n = SafeLen(pstr);
  int len = GetLength();
  // Returns the unchanged length for a null or empty pstr; otherwise the index is clamped, so one
  // beyond the end appends.
  if (n == 0) return len;
  if (nIndex < 0) nIndex = 0;
  if (nIndex > len) nIndex = len;
  if (n > INT_MAX - 64 - len) throw std::bad_alloc();
  // Built apart, since pstr may point into this string.
  CString out;
  char* d = out.GetBuffer(len + n);
  std::memcpy(d, m_pchData, static_cast<size_t>(nIndex));
  std::memcpy(d + nIndex, pstr, static_cast<size_t>(n));
  std::memcpy(d + nIndex + n, m_pchData + nIndex, static_cast<size_t>(len - nIndex));
  out.ReleaseBufferSetLength(len + n);
  *this = std::move(out);
  return len + n;
}

int CString::Delete(int nIndex, int nCount) {
  int len = GetLength();
  if (nIndex < 0) nIndex = 0;
  if (nCount < 0) nCount = 0;
  // Returning here also keeps an empty string away from the writes below.
  if (nIndex >= len || nCount == 0) return len;
  // With length 6, index 4 and count 10 the count becomes 2 and the new length 4.
  if (nCount > len - nIndex) nCount = len - nIndex;
  CopyBeforeWrite();
  // The ranges may overlap, hence memmove. The old terminator is not moved; SetLengthUnchecked
  // writes a new one.
  std::memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, static_cast<size_t>(len - nIndex - nCount));
  SetLengthUnchecked(len - nCount);
  return len - nCount;
}

namespace {

// Trims characters matching pred from the chosen ends, walking characters from the start.
template <class Pred>
void TrimWith(CString& s, bool left, bool right, Pred pred) {
  const bool* lead = AcpLeadBytes();
  const char* b = s.GetString();
  const char* e = b + s.GetLength();
  const char* p = b;
  if (left) {
    while (p < e) {
      int k = CharLen(lead, p, e);
      if (!pred(p, k)) break;
      p += k;
    }
  }
  const char* keepEnd = e;
  if (right) {
    // Moves forward to the end of the last character that does not match. In "  ab c  " p is 2 and
    // keepEnd ends at 6, so the inner space stays. If all characters match, keepEnd stays at p and
    // the text becomes empty.
    keepEnd = p;
    for (const char* q = p; q < e;) {
      int k = CharLen(lead, q, e);
      if (!pred(q, k)) keepEnd = q + k;
      q += k;
    }
  }
  // With nothing to trim the string is not touched, so a shared buffer stays shared.
  if (p == b && keepEnd == e) return;
  // Kept as offsets because GetBuffer may move the text to a new buffer, after which b, p and
  // keepEnd no longer refer to it.
  int from = static_cast<int>(p - b), n = static_cast<int>(keepEnd - p);
  char* d = s.GetBuffer(0);
  std::memmove(d, d + from, static_cast<size_t>(n));
  s.ReleaseBufferSetLength(n);
}

}  // namespace

CString& CString::Trim() {
  TrimWith(*this, true, true, [](const char* c, int k) { return k == 1 && IsSpace(*c); });
  return *this;
}
CString& CString::Trim(char chTarget) {
  TrimWith(*this, true, true, [chTarget](const char* c, int k) { return k == 1 && *c == chTarget; });
  return *this;
}
CString& CString::Trim(LPCSTR lpszTargets) {
  // The set holds its own copy of the characters, so lpszTargets may point into this string
  // although the trim moves its text.
  CharSet set(AcpLeadBytes(), lpszTargets);
  TrimWith(*this, true, true, [&set](const char* c, int k) { return set.Has(c, k); });
  return *this;
}
CString& CString::TrimLeft() {
  TrimWith(*this, true, false, [](const char* c, int k) { return k == 1 && IsSpace(*c); });
  return *this;
}
CString& CString::TrimLeft(char chTarget) {
  TrimWith(*this, true, false, [chTarget](const char* c, int k) { return k == 1 && *c == chTarget; });
  return *this;
}
CString& CString::TrimLeft(LPCSTR lpszTargets) {
  CharSet set(AcpLeadBytes(), lpszTargets);
  TrimWith(*this, true, false, [&set](const char* c, int k) { return set.Has(c, k); });
  return *this;
}
CString& CString::TrimRight() {
  TrimWith(*this, false, true, [](const char* c, int k) { return k == 1 && IsSpace(*c); });
  return *this;
}
CString& CString::TrimRight(char chTarget) {
  TrimWith(*this, false, true, [chTarget](const char* c, int k) { return k == 1 && *c == chTarget; });
  return *this;
}
CString& CString::TrimRight(LPCSTR lpszTargets) {
  CharSet set(AcpLeadBytes(), lpszTargets);
  TrimWith(*this, false, true, [&set](const char* c, int k) { return set.Has(c, k); });
  return *this;
}

CString CString::Tokenize(LPCSTR pszTokens, int& iStart) const {
  int len = GetLength();
  // iStart carries the walk between calls: start at 0 and repeat until it is -1. The empty string
  // returned with -1 is the end mark, not a token.
  if (iStart < 0 || iStart >= len) {
    iStart = -1;
    return CString();
  }
  if (!pszTokens || !*pszTokens) {
    // No delimiters: the rest is the token (and the next call ends the walk).
    CString rest = Mid(iStart);
    iStart = len;
    return rest;
  }
  const bool* lead = AcpLeadBytes();
  CharSet set(lead, pszTokens);
  const char* b = m_pchData;
  const char* e = b + len;
  const char* p = b + AlignToChar(lead, b, iStart);
  // Runs of delimiters are skipped as a whole, so no empty tokens arise between them.
  while (p < e) {  // leading delimiters
    int k = CharLen(lead, p, e);
    if (!set.Has(p, k)) break;
    p += k;
  }
  if (p >= e) {
    iStart = -1;
    return CString();
  }
  const char* t = p;
  while (t < e) {
    int k = CharLen(lead, t, e);
    if (set.Has(t, k)) break;
    t += k;
  }
  // Past the token and its delimiter, a whole character even when it is a double-byte one.
  int next = static_cast<int>(t - b);
  // In "a,b" with "," the first call stops at t = 1 and sets iStart to 2. The second returns "b"
  // and sets it to len + 1 = 4, so the last token is still delivered and the third call reports
  // -1.
  if (t < e) next += CharLen(lead, t, e);
  else next = len + 1;
  iStart = next;
  return CString(p, static_cast<int>(t - p));
}

// ---- Formatting ----------------------------------------------------------------------------------

void CString::FormatV(LPCTSTR lpszFormat, va_list argList) {
  // Into a separate buffer: an argument may point into this string.
  FormatOut out;
  va_list args;
  // Formatting consumes the list it is given, so it works on a copy and the caller's argList can
  // still be used.
  va_copy(args, argList);
  FormatInto(out, lpszFormat, args);
  va_end(args);
  // The length comes from the formatter, so a NUL written by %c stays part of the text.
  AssignCopy(out.data(), static_cast<int>(out.size()));
}

void CString::AppendFormatV(LPCTSTR lpszFormat, va_list argList) {
  FormatOut out;
  va_list args;
  va_copy(args, argList);
  FormatInto(out, lpszFormat, args);
  va_end(args);
  // The old text is still in place while the arguments are read, so the string can be one of its
  // own arguments. An empty result appends nothing.
  ConcatInPlace(out.data(), static_cast<int>(out.size()));
}

void CString::FormatArgs(LPCTSTR lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  FormatV(lpszFormat, args);
  va_end(args);
}

void CString::AppendFormatArgs(LPCTSTR lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  AppendFormatV(lpszFormat, args);
  va_end(args);
}

// ---- The string table ----------------------------------------------------------------------------

BOOL CString::LoadString(UINT nID) {
  // An entry that exists but is empty returns TRUE with an empty string; an unknown ID also
  // empties the string but returns FALSE. The text is copied by its length, so the view needs no
  // terminator.
  std::string_view text;
  if (!FindResourceString(nID, &text)) {
    Empty();
    return FALSE;
  }
  AssignCopy(text.data(), static_cast<int>(text.size()));
  return TRUE;
}

// ---- Raw buffer access ---------------------------------------------------------------------------

LPTSTR CString::GetBuffer(int nMinBufLength) {
  if (nMinBufLength < 0) nMinBufLength = 0;
  int len = GetLength();
  // At least 1 is requested even for an empty string, so the caller gets a private heap block and
  // not the shared empty one; RoundAlloc makes that 15 usable characters. The recorded length does
  // not follow what the caller writes until ReleaseBuffer is called.
  Reserve(nMinBufLength > len ? nMinBufLength : (len > 0 ? len : 1));
  return m_pchData;
}

LPTSTR CString::GetBuffer() { return GetBuffer(0); }

LPTSTR CString::GetBufferSetLength(int nNewLength) {
  if (nNewLength < 0) nNewLength = 0;
  GetBuffer(nNewLength);
  // Bytes beyond the old text are uninitialised, so the caller has to fill them.
  SetLengthUnchecked(nNewLength);
  return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
  CStringData* d = GetData();
  if (d == EmptyData()) return;
  // The string may have been copied since GetBuffer, which makes the buffer shared again; it is
  // separated before the length and terminator are written. d is read again because the block may
  // have changed.
  CopyBeforeWrite();
  d = GetData();
  if (nNewLength < 0) {
    // The caller's terminator, but never past the buffer when it forgot to write one.
    nNewLength = static_cast<int>(strnlen(m_pchData, static_cast<size_t>(d->nAllocLength)));
  }
  // A length larger than the buffer is cut to it, which keeps the terminator inside the
  // allocation.
  if (nNewLength > d->nAllocLength) nNewLength = d->nAllocLength;
  SetLengthUnchecked(nNewLength);
}

// A negative length would make ReleaseBuffer search for the terminator, so it is turned into 0
// here.
void CString::ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength < 0 ? 0 : nNewLength); }

void CString::Preallocate(int nLength) {
  // Grows the buffer and never shrinks it; the text and its length stay as they are.
  if (nLength > GetData()->nAllocLength) Reserve(nLength);
}

void CString::FreeExtra() {
  CStringData* d = GetData();
  if (d == EmptyData()) return;
  long refs = d->nRefs.load(std::memory_order_acquire);
  if (refs > 1) return;  // shared: nothing this string could give back alone
  if (d->nDataLength == 0 && refs == 1) {
    Release();
    return;
  }
  // Compares with the smallest block the rounding allows. A text of 5 in a buffer of 47 moves to
  // one of 15; in a buffer of 15 there is nothing to gain.
  if (RoundAlloc(d->nDataLength) >= d->nAllocLength) return;
  CStringData* n = NewData(RoundAlloc(d->nDataLength));
  std::memcpy(n->data(), m_pchData, static_cast<size_t>(d->nDataLength) + 1);
  n->nDataLength = d->nDataLength;
  if (refs < 0) n->nRefs.store(-1, std::memory_order_relaxed);
  // The count is known to be 1 or -1 at this point, so the old block can be freed directly, after
  // its text was copied.
  FreeData(d);
  m_pchData = n->data();
}

LPTSTR CString::LockBuffer() {
  // Must come before the -1 is stored: it gives the string a private heap buffer, where otherwise
  // a buffer shared with other strings would be marked as locked.
  GetBuffer(0);
  GetData()->nRefs.store(-1, std::memory_order_release);
  return m_pchData;
}

void CString::UnlockBuffer() {
  CStringData* d = GetData();
  // Sets the count back to 1, the one reference this string holds, so copies can share the buffer
  // again. A string that is not locked is left alone, and the empty block keeps its own -1.
  if (d != EmptyData() && d->nRefs.load(std::memory_order_acquire) < 0) d->nRefs.store(1, std::memory_order_release);
}
