// Text helpers over code-page strings. Searches for a single-byte separator skip the second
// byte of double-byte characters, which in Big5 may equal '|', '\\' and other ASCII bytes.
#pragma once
#include "platform/mfc/CString.h"

class CStrUtil {
 public:
  // The UI string of that id from the string table; "" when there is none.
  static CString LoadResourceString(UINT nID);

  // The text before / after the first ch; the whole text when ch does not occur.
  static CString GetSubstringBefore(LPCSTR szText, char ch);
  static CString GetSubstringAfter(LPCSTR szText, char ch);

  // Fields separated by chSep: the field starting at nPos into strField, nPos moved past its
  // separator (to the end after the last field). FALSE, with strField empty, once nPos is past
  // the text's end; an empty text has no field, "a," has the fields "a" and "".
  static BOOL GetNextField(LPCSTR szText, int& nPos, CString& strField, char chSep = ',');

  // Named values "name=value" separated by ';' ("a=1;b=x y"): the value of szName. FALSE, value
  // unchanged, when the name is missing. Names match exactly.
  static BOOL GetAttr(LPCSTR szText, LPCSTR szName, CString& strValue);

  // A number's text without the zeros after its decimal point that add nothing, and without the
  // point when nothing follows it: "12.500" -> "12.5", "3.000" -> "3", "100" -> "100". Other
  // text is returned unchanged.
  static CString TrimNumberString(LPCSTR szText);

  // The text cut to at most nMaxBytes bytes, never in the middle of a double-byte character;
  // a cut text ends in "..." within the limit.
  static CString GetShortText(LPCSTR szText, int nMaxBytes);
};
