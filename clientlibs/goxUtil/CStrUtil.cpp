/*
 * Searches, splits and shortens code-page text without cutting double-byte characters. FindByte
 * does the separator search for the substring and field functions, and GetAttr is in turn built on
 * GetNextField. The functions keep no state; a caller walking through fields holds the position
 * itself. Null text gives an empty string or FALSE.
 */
#include "clientlibs/goxUtil/CStrUtil.h"

#include <cstring>
#include <string_view>

#include "platform/win32/codepage.h"
#include "platform/win32/resstrings.h"

namespace {

// Offset of the first single byte ch at or after from, or -1.
int FindByte(LPCSTR s, int from, char ch) {
  int n = (int)strlen(s);
  for (int i = 0; i < n;) {
    if (i >= from && s[i] == ch) return i;
    i += (IsDBCSLeadByte((BYTE)s[i]) && i + 1 < n) ? 2 : 1;
  }
  return -1;
}

}  // namespace

CString CStrUtil::LoadResourceString(UINT nID) {
  std::string_view text;
  return FindResourceString(nID, &text) ? CString(text.data(), (int)text.size()) : CString();
}

CString CStrUtil::GetSubstringBefore(LPCSTR szText, char ch) {
  if (szText == nullptr) return CString();
  int i = FindByte(szText, 0, ch);
  return i < 0 ? CString(szText) : CString(szText, i);
}

CString CStrUtil::GetSubstringAfter(LPCSTR szText, char ch) {
  if (szText == nullptr) return CString();
  int i = FindByte(szText, 0, ch);
  return i < 0 ? CString(szText) : CString(szText + i + 1);
}

BOOL CStrUtil::GetNextField(LPCSTR szText, int& nPos, CString& strField, char chSep) {
  strField.Empty();
  if (szText == nullptr) return FALSE;
  int n = (int)strlen(szText);
  // At the end there is one more (empty) field only right after a separator.
  if (n == 0 || nPos < 0 || nPos > n || (nPos == n && szText[n - 1] != chSep)) return FALSE;
  int i = FindByte(szText, nPos, chSep);
  if (i < 0) {
    strField = CString(szText + nPos, n - nPos);
    // One past n, so that a finished text can't be mistaken for one that still has an empty last
    // field.
    nPos = n + 1;
  } else {
    strField = CString(szText + nPos, i - nPos);
    nPos = i + 1;
  }
  return TRUE;
}

BOOL CStrUtil::GetAttr(LPCSTR szText, LPCSTR szName, CString& strValue) {
  if (szText == nullptr || szName == nullptr || *szName == 0) return FALSE;
  int pos = 0;
  CString field;
  const int nameLen = (int)strlen(szName);
  while (GetNextField(szText, pos, field, ';')) {
    // The length test keeps the index in range, and the '=' test stops "a" from matching "ab=no".
    // The first matching field wins, and its value may itself contain '='.
    if (field.GetLength() > nameLen && strncmp(field, szName, nameLen) == 0 && field[nameLen] == '=') {
      strValue = field.Mid(nameLen + 1);
      return TRUE;
    }
  }
  return FALSE;
}

CString CStrUtil::TrimNumberString(LPCSTR szText) {
  if (szText == nullptr) return CString();
  std::string_view s(szText);
  size_t b = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  size_t dot = s.find('.');
  if (dot == std::string_view::npos) return CString(szText);
  // Anything besides digits, one leading sign and the first point leaves the text as it is, so
  // "1.2.0" is not trimmed.
  for (size_t i = b; i < s.size(); i++)
    if (i != dot && (s[i] < '0' || s[i] > '9')) return CString(szText);
  size_t end = s.size();
  while (end > dot + 1 && s[end - 1] == '0') end--;
  // All decimals were zeros, so the point goes too: for "3.000" dot is 1, end falls from 5 to 2
  // and then becomes 1, leaving "3".
  if (end == dot + 1) end = dot;
  return CString(szText, (int)end);
}

CString CStrUtil::GetShortText(LPCSTR szText, int nMaxBytes) {
  if (szText == nullptr || nMaxBytes <= 0) return CString();
  int n = (int)strlen(szText);
  if (n <= nMaxBytes) return CString(szText);
  // Three bytes are reserved for the dots. With a limit of 3 or less the text is cut without them.
  const int room = nMaxBytes > 3 ? nMaxBytes - 3 : nMaxBytes;
  int cut = 0;
  for (int i = 0; i < n;) {
    int w = (IsDBCSLeadByte((BYTE)szText[i]) && i + 1 < n) ? 2 : 1;
    // A character that doesn't fit whole is left out, so the result can be shorter than the limit:
    // limit 16 gives room 13, which holds six double-byte characters, 12 bytes, and 15 with the
    // dots.
    if (i + w > room) break;
    i += w;
    cut = i;
  }
  CString out(szText, cut);
  if (nMaxBytes > 3) out += "...";
  return out;
}
