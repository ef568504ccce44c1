#include "tsholm/net/CDelimitedTextBuilder.h"

CDelimitedTextBuilder::CDelimitedTextBuilder(char separator)
    : buffer_(1024, 1024), pairSeparator_(separator), valueSeparator_(separator), pairMode_(false) {
  Reset();
}

CDelimitedTextBuilder::CDelimitedTextBuilder(char pairSeparator, char valueSeparator)
    : buffer_(1024, 1024), pairSeparator_(pairSeparator), valueSeparator_(valueSeparator), pairMode_(true) {
  Reset();
}

void CDelimitedTextBuilder::Reset() {
  buffer_.Clear();
  count_ = 0;
  noSeparator_ = true;
}

void CDelimitedTextBuilder::Separate() {
  if (!noSeparator_) {
    // In pair mode odd items are values (name=value), even items start a new pair.
    buffer_.AppendByte(pairMode_ && (count_ % 2 == 1) ? valueSeparator_ : pairSeparator_);
  }
  noSeparator_ = false;
  ++count_;
}

void CDelimitedTextBuilder::AddText(std::string_view text) {
  Separate();
  buffer_.Append(text);
}

void CDelimitedTextBuilder::AddChar(char c) {
  Separate();
  buffer_.AppendByte(c);
}
