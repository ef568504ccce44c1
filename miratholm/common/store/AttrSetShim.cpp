/*
 * Converts attribute text to an int, a size or a rectangle and back, and is compiled only when
 * GOX_ATTRSET_SHIM is defined. The getters fetch the text, let ParseInts fill a local array and
 * assign the caller's value after the whole text has parsed, so a failed read leaves that value as
 * it was. The setters write the same comma form that the getters accept.
 */
#include "miratholm/common/store/AttrSetShim.h"

#ifdef GOX_ATTRSET_SHIM
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Exactly n integers separated by commas (blanks around them allowed), nothing else.
bool ParseInts(const char* s, int* out, int n) {
  for (int i = 0; i < n; i++) {
    while (*s == ' ') s++;
    // strtol reports overflow through errno but does not reset it on success, so a stale ERANGE
    // would reject a good number.
    errno = 0;
    char* end = nullptr;
    long v = strtol(s, &end, 10);
    // An empty field such as the second in "1,,3" moves end nowhere and fails here.
    if (end == s || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out[i] = (int)v;
    s = end;
    while (*s == ' ') s++;
    if (i + 1 < n) {
      if (*s != ',') return false;
      s++;
    }
  }
  // Leftover text fails too: "1,2,3" read as a size stops at the second comma.
  return *s == 0;
}

}  // namespace

BOOL CAttrSetHelper::GetAttr(IAttrSet* pSet, LPCSTR szName, int& nValue) {
  CString text;
  int v[1];
  if (!pSet || !pSet->GetAttrText(szName, text) || !ParseInts(text, v, 1)) return FALSE;
  nValue = v[0];
  return TRUE;
}

BOOL CAttrSetHelper::GetAttr(IAttrSet* pSet, LPCSTR szName, CSize& size) {
  CString text;
  int v[2];
  if (!pSet || !pSet->GetAttrText(szName, text) || !ParseInts(text, v, 2)) return FALSE;
  size = CSize(v[0], v[1]);
  return TRUE;
}

BOOL CAttrSetHelper::GetAttr(IAttrSet* pSet, LPCSTR szName, CRect& rect) {
  CString text;
  int v[4];
  if (!pSet || !pSet->GetAttrText(szName, text) || !ParseInts(text, v, 4)) return FALSE;
  rect = CRect(v[0], v[1], v[2], v[3]);
  return TRUE;
}

BOOL CAttrSetHelper::SetAttr(IAttrSet* pSet, LPCSTR szName, int nValue) { return pSet && pSet->SetAttrInt(szName, nValue); }

BOOL CAttrSetHelper::SetAttr(IAttrSet* pSet, LPCSTR szName, const CSize& size) {
  CString text;
  text.Format("%d,%d", (int)size.cx, (int)size.cy);
  return pSet && pSet->SetAttrText(szName, text);
}

BOOL CAttrSetHelper::SetAttr(IAttrSet* pSet, LPCSTR szName, const CRect& rect) {
  CString text;
  text.Format("%d,%d,%d,%d", (int)rect.left, (int)rect.top, (int)rect.right, (int)rect.bottom);
  return pSet && pSet->SetAttrText(szName, text);
}

#endif
