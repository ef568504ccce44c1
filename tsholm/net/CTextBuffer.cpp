#include "tsholm/net/CTextBuffer.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "tsholm/net/TextUtils.h"

CTextBuffer::CTextBuffer(int initialCapacity, int growStep)
    : growStep_(growStep > 0 ? static_cast<size_t>(growStep) : 1024) {
  if (initialCapacity > 0) Grow(static_cast<size_t>(initialCapacity));
}

CTextBuffer::~CTextBuffer() { std::free(data_); }

void CTextBuffer::Clear() {
  length_ = 0;
  written_ = 0;
}

void CTextBuffer::Grow(size_t minimum) {
  if (capacity_ >= minimum) return;
  // At least double, in whole steps: appending n bytes piece by piece copies O(n) bytes in all,
  // however many pieces there are.
  size_t capacity = ((minimum + growStep_ - 1) / growStep_) * growStep_;
  if (capacity_ > 0 && capacity < capacity_ * 2) capacity = capacity_ * 2;
  char* block = static_cast<char*>(std::malloc(capacity));
  if (!block) throw std::bad_alloc();
  if (data_) {
    if (written_ < length_) written_ = length_;
    std::memcpy(block, data_, written_);
    std::free(data_);
  }
  data_ = block;
  capacity_ = capacity;
}

void CTextBuffer::AppendByte(char byte) {
  Ensure(length_ + 2);
  data_[length_++] = byte;
  if (length_ > written_) written_ = length_;
}

void CTextBuffer::Append(const char* text, int count) {
  if (!text || count == 0) return;
  size_t n = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
  if (n == 0) return;
  Ensure(length_ + n + 1);
  std::memcpy(data_ + length_, text, n);
  length_ += n;
  if (length_ > written_) written_ = length_;
}

BOOL CTextBuffer::AppendFormat(const char* format, ...) {
  char area[2048];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(area, sizeof area, format, args);
  va_end(args);
  if (n < 0 || n >= static_cast<int>(sizeof area)) return FALSE;
  Append(area, n);
  return TRUE;
}

namespace {

struct XmlSpecials {
  bool is[256] = {};
  constexpr XmlSpecials() {
    for (unsigned char c : {'&', '<', '>', '"', '\''}) is[c] = true;
  }
};
constexpr XmlSpecials kXmlSpecials;

bool HasXmlSpecial(std::string_view text) {
  for (char c : text)
    if (kXmlSpecials.is[static_cast<unsigned char>(c)]) return true;
  return false;
}

}  // namespace

void CTextBuffer::AppendUrlEscaped(std::string_view text) {
  if (text.empty()) return;
  Ensure(length_ + 3 * text.size() + 1);
  length_ = static_cast<size_t>(UrlEscapeInto(data_ + length_, text) - data_);
  if (length_ > written_) written_ = length_;
}

void CTextBuffer::AppendXmlPiece(std::string_view before, std::string_view text, std::string_view after) {
  if (HasXmlSpecial(text)) {
    Append(before);
    AppendXmlEscaped(text);
    Append(after);
    return;
  }
  const size_t n = before.size() + text.size() + after.size();
  if (n == 0) return;
  Ensure(length_ + n + 1);
  char* p = data_ + length_;
  if (!before.empty()) std::memcpy(p, before.data(), before.size());
  p += before.size();
  if (!text.empty()) std::memcpy(p, text.data(), text.size());
  p += text.size();
  if (!after.empty()) std::memcpy(p, after.data(), after.size());
  length_ += n;
  if (length_ > written_) written_ = length_;
}

void CTextBuffer::AppendXmlEscaped(std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!kXmlSpecials.is[static_cast<unsigned char>(text[i])]) continue;
    const char* entity;
    switch (text[i]) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      case '\'': entity = "&apos;"; break;
      default: continue;
    }
    Append(text.substr(start, i - start));
    Append(std::string_view(entity));
    start = i + 1;
  }
  Append(text.substr(start));
}

const char* CTextBuffer::GetText() {
  Ensure(length_ + 1);
  data_[length_] = '\0';
  return data_;
}

namespace {

// Eight bytes at once: true when each is printable ASCII (0x20 to 0x7F), which a result text
// mostly is, so that the byte-by-byte check below runs only around the rest.
bool EightPlain(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  // With each byte's top bit set, subtracting 0x20 borrows from no neighbour and leaves the top
  // bit set exactly where the byte was at least 0x20.
  return (w & kHigh) == 0 && (((w | kHigh) - 0x20 * kOnes) & kHigh) == kHigh;
}

}  // namespace

int CTextBuffer::ReplaceInvalidBig5(int from) {
  int replaced = 0;
  size_t i = from > 0 ? static_cast<size_t>(from) : 0;
  while (i < length_) {
    if (i + 8 <= length_ && EightPlain(data_ + i)) {
      i += 8;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(data_[i]);
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
        data_[i] = '?';
        ++replaced;
      }
      ++i;
      continue;
    }
    bool lead = c >= 0x81 && c <= 0xFE;
    unsigned char t = i + 1 < length_ ? static_cast<unsigned char>(data_[i + 1]) : 0;
    if (lead && ((t >= 0x40 && t <= 0x7E) || (t >= 0xA1 && t <= 0xFE))) {
      i += 2;
      continue;
    }
    data_[i++] = '?';  // the byte after it is looked at on its own
    ++replaced;
  }
  return replaced;
}
