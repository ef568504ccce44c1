// URL encoding of bytes: letters, digits and "-._~" stay, every other byte becomes "%XX"
// (upper-case hexadecimal), so the text is safe in a query and in a form body. Decoding turns
// "%XX" back into its byte and "+" into a space; a "%" not followed by two hexadecimal digits
// stays as it is. Both return a new zero-terminated buffer (malloc) that the caller frees
// with Free; NULL for a NULL text.
#pragma once
#include "platform/win32/wintypes.h"

class CUrlEncoder {
 public:
  static char* Encode(LPCSTR szText);
  static char* Decode(LPCSTR szText);
  static void Free(char* p);
};
