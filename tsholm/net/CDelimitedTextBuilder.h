// A text of items with separators, as the token query and the joined lists use it.
#pragma once

#include <string_view>

#include "tsholm/net/CTextBuffer.h"

// A text of items with separators: in single mode one separator between items; in pair mode
// "name<value sep>value<pair sep>name<value sep>value...".
class CDelimitedTextBuilder {
 public:
  explicit CDelimitedTextBuilder(char separator);
  CDelimitedTextBuilder(char pairSeparator, char valueSeparator);

  void Reset();
  void AddText(std::string_view text);
  void AddChar(char c);
  const char* GetText() { return buffer_.GetText(); }

 private:
  void Separate();

  CTextBuffer buffer_;
  char pairSeparator_;
  char valueSeparator_;
  bool pairMode_;
  int count_ = 0;
  bool noSeparator_ = true;
};
