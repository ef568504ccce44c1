// Growable byte buffers shared by the request builder, the result XML and the answer reader.
//
// Texts here are bytes of the active code page; nothing converts. The buffer always keeps one
// byte spare past its end, so GetText can close the text with a zero byte without growing.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "platform/win32/wintypes.h"

class CTextBuffer {
 public:
  CTextBuffer(int initialCapacity = 1024, int growStep = 1024);
  ~CTextBuffer();
  CTextBuffer(const CTextBuffer&) = delete;
  CTextBuffer& operator=(const CTextBuffer&) = delete;

  // Length and written length back to 0; the block stays allocated for reuse.
  void Clear();
  void AppendByte(char byte);
  // count -1: up to the text's zero byte; 0 does nothing.
  void Append(const char* text, int count = -1);
  void Append(std::string_view text) {
    // The common case inline: the piece fits the block (one byte stays spare for GetText).
    if (length_ + text.size() < capacity_) {
      if (text.empty()) return;
      std::memcpy(data_ + length_, text.data(), text.size());
      length_ += text.size();
      if (length_ > written_) written_ = length_;
      return;
    }
    Append(text.data(), static_cast<int>(text.size()));
  }
  // Formats into a 2048-character area; a result that does not fit appends nothing and
  // returns FALSE.
  BOOL AppendFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Appends text with the five XML specials replaced by their entities.
  void AppendXmlEscaped(std::string_view text);
  // Appends text URL-escaped as UrlEscape escapes it (TextUtils.h), without a copy between.
  void AppendUrlEscaped(std::string_view text);
  // before, text escaped as above, after: one room check and three copies when the text has no
  // special (an attribute and its quotes, written for every field of every row).
  void AppendXmlPiece(std::string_view before, std::string_view text, std::string_view after);
  // From byte `from` on, replaces every byte that is not part of a valid Big5 character (a lone
  // or cut lead byte, 0x80, 0xFF) and every control character XML does not allow by '?', so
  // that a text declared big5 is what it says. Returns how many bytes it replaced.
  int ReplaceInvalidBig5(int from);
  // Closes the text with a zero byte (not counted) and returns it.
  const char* GetText();
  std::string_view View() const { return std::string_view(data_ ? data_ : "", length_); }
  int GetLength() const { return static_cast<int>(length_); }
  int GetCapacity() const { return static_cast<int>(capacity_); }
  // Makes room for at least `minimum` bytes; at least doubles the block, in whole steps, and
  // copies only the bytes written. Throws std::bad_alloc when memory runs out.
  void Grow(size_t minimum);

 private:
  void Ensure(size_t needed) {
    if (needed > capacity_) Grow(needed);
  }

  char* data_ = nullptr;
  size_t written_ = 0;  // the most bytes ever written since the last Clear
  size_t capacity_ = 0;
  size_t growStep_;
  size_t length_ = 0;
};
