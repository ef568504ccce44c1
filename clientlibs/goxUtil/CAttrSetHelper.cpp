/*
 * Stores typed values as text attributes and reads them back. Each SetAttr turns its value into
 * text and passes it to Write, while the reads fetch the text through Read and hand it to the
 * parsers above, which must accept what the writers produce. The required and optional reads share
 * those parsers and differ on failure: GetAttr throws through Fail, GetOptionalAttr falls back to
 * a default. The attribute set is reached only through m_pSet, and a null one makes writes throw
 * and reads find nothing.
 */
#include "clientlibs/goxUtil/CAttrSetHelper.h"

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

IMPLEMENT_DYNAMIC(CAttrSetException, CException)

BOOL CAttrSetException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
  if (pnHelpContext != nullptr) *pnHelpContext = 0;
  return AfxCopyErrorText(lpszError, nMaxError, m_strMessage);
}

namespace {

// Whole-text parses: nothing before or after the number.
template <typename T>
bool ParseNumber(const char* b, const char* e, T& out) {
  if (b == e) return false;
  if constexpr (std::is_unsigned_v<T>) {
    if (*b == '-') return false;
  }
  T v{};
  auto [end, ec] = std::from_chars(b, e, v);
  // Text left over, as in "12px", or a number too large for T is refused, and out keeps its old
  // value. from_chars ignores the locale and takes neither leading blanks nor a plus sign.
  if (ec != std::errc() || end != e) return false;
  out = v;
  return true;
}

// Comma-separated integers; empty text is an empty list.
template <typename T>
bool ParseList(const CString& text, std::vector<T>& out) {
  out.clear();
  const char* p = text.GetString();
  const char* e = p + text.GetLength();
  if (p == e) return true;
  for (;;) {
    const char* comma = (const char*)memchr(p, ',', (size_t)(e - p));
    const char* stop = comma ? comma : e;
    T v{};
    // An empty piece fails too, so "1,,2" and "1," are refused. The numbers before the bad piece
    // stay in out, so callers must go by the result.
    if (!ParseNumber(p, stop, v)) return false;
    out.push_back(v);
    if (!comma) return true;
    p = comma + 1;
  }
}

template <typename T>
CString JoinList(const T* values, int count) {
  std::string s;
  // A count of 0 gives empty text, which ParseList reads back as an empty list; values is not
  // touched then and may be null.
  for (int i = 0; i < count; i++) {
    if (i) s += ',';
    s += std::to_string(values[i]);
  }
  return CString(s.c_str());
}

bool ParseBool(const CString& text, bool& out) {
  // The comma operator sets out and then returns true, meaning the text was readable, for "false"
  // as well. Only these lower-case words match; other text must be an integer, where any value but
  // 0 is true.
  if (text == "true") return out = true, true;
  if (text == "false") return out = false, true;
  long long v = 0;
  if (!ParseNumber(text.GetString(), text.GetString() + text.GetLength(), v)) return false;
  out = v != 0;
  return true;
}

bool ParseDouble(const CString& text, double& out) {
  return ParseNumber(text.GetString(), text.GetString() + text.GetLength(), out);
}

bool ParseInts(const CString& text, int* out, int n) {
  std::vector<int> v;
  // The count must match exactly, so three numbers don't make a rectangle. out is filled only
  // after that check.
  if (!ParseList(text, v) || (int)v.size() != n) return false;
  for (int i = 0; i < n; i++) out[i] = v[i];
  return true;
}

CString EscapeItem(const CString& s) {
  std::string out;
  for (int i = 0; i < s.GetLength(); i++) {
    char c = s[i];
    // The percent sign is escaped along with the comma; otherwise an item that already held "%2C"
    // would come back as a comma. "a,5%" becomes "a%2C5%25".
    if (c == '%')
      out += "%25";
    else if (c == ',')
      out += "%2C";
    else
      out += c;
  }
  return CString(out.data(), (int)out.size());
}

bool UnescapeItem(const char* b, const char* e, CString& out) {
  std::string s;
  for (const char* p = b; p < e; p++) {
    if (*p != '%') {
      s += *p;
      continue;
    }
    // The length test keeps p[1] and p[2] inside this item. An escape other than these two makes
    // the whole text unreadable.
    if (e - p >= 3 && p[1] == '2' && p[2] == '5')
      s += '%';
    else if (e - p >= 3 && p[1] == '2' && (p[2] == 'C' || p[2] == 'c'))
      s += ',';
    else
      return false;
    // With the step of the loop this passes all three characters of the escape.
    p += 2;
  }
  out = CString(s.data(), (int)s.size());
  return true;
}

// Reads a count followed by the escaped items. "2,a%2Cb," gives "a,b" and an empty string. The
// count tells an empty array, "0", from one holding a single empty string, "1,".
bool ParseStrings(const CString& text, CStringArray& out) {
  const char* p = text.GetString();
  const char* e = p + text.GetLength();
  const char* comma = (const char*)memchr(p, ',', (size_t)(e - p));
  int count = 0;
  if (!ParseNumber(p, comma ? comma : e, count) || count < 0) return false;
  std::vector<CString> items;
  // Every comma opens an item, so a trailing comma yields an empty one, and text with no comma has
  // none.
  for (const char* q = comma; q != nullptr;) {
    const char* b = q + 1;
    const char* next = (const char*)memchr(b, ',', (size_t)(e - b));
    CString item;
    if (!UnescapeItem(b, next ? next : e, item)) return false;
    items.push_back(item);
    q = next;
  }
  if ((int)items.size() != count) return false;
  // out is replaced only once all items have been read and counted, so a failure leaves it
  // unchanged.
  out.RemoveAll();
  for (const CString& s : items) out.Add(s);
  return true;
}

}  // namespace

void CAttrSetHelper::Fail(LPCSTR szName, LPCSTR szWhy) {
  CString msg;
  msg.Format("Attribute \"%s\": %s", szName ? szName : "", szWhy);
  // Thrown as a pointer in the MFC manner, so the handler that ends it must call Delete. Fail
  // never returns normally, and its callers rely on that when they go on without a return.
  throw new CAttrSetException(msg);
}

void CAttrSetHelper::Write(LPCSTR szName, LPCSTR szText) {
  if (m_pSet == nullptr) Fail(szName, "no attribute set");
  if (!m_pSet->SetAttrText(szName, szText)) Fail(szName, "the attribute set refused the value");
}

// A null set counts as a missing attribute: required reads throw and optional reads give their
// default.
BOOL CAttrSetHelper::Read(LPCSTR szName, CString& strText) { return m_pSet != nullptr && m_pSet->GetAttrText(szName, strText); }

// ---- Writing ----

void CAttrSetHelper::SetAttr(LPCSTR szName, int nValue) { Write(szName, std::to_string(nValue).c_str()); }
void CAttrSetHelper::SetAttr(LPCSTR szName, bool bValue) { Write(szName, bValue ? "1" : "0"); }

void CAttrSetHelper::SetAttr(LPCSTR szName, double dValue) {
  char buf[64];
  // This form of to_chars writes the shortest text that reads back as the same double, whatever
  // the locale. It adds no terminator, hence the zero written at end.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, dValue);
  if (ec != std::errc()) Fail(szName, "the number has no text form");
  *end = 0;
  Write(szName, buf);
}

void CAttrSetHelper::SetAttr(LPCSTR szName, LPCSTR szValue) { Write(szName, szValue ? szValue : ""); }

void CAttrSetHelper::SetAttr(LPCSTR szName, const CRect& rect) {
  // The order left, top, right, bottom is also the one in which the reads build the rectangle.
  const int v[4] = {(int)rect.left, (int)rect.top, (int)rect.right, (int)rect.bottom};
  Write(szName, JoinList(v, 4));
}

void CAttrSetHelper::SetAttr(LPCSTR szName, const CSize& size) {
  const int v[2] = {(int)size.cx, (int)size.cy};
  Write(szName, JoinList(v, 2));
}

void CAttrSetHelper::SetAttr(LPCSTR szName, const CUIntArray& values) {
  std::vector<UINT> v;
  for (INT_PTR i = 0; i < values.GetSize(); i++) v.push_back(values[i]);
  Write(szName, JoinList(v.data(), (int)v.size()));
}

void CAttrSetHelper::SetAttr(LPCSTR szName, const CStringArray& values) {
  CString text;
  // The count goes first, as ParseStrings expects, and each item follows its own comma.
  text.Format("%d", (int)values.GetSize());
  for (INT_PTR i = 0; i < values.GetSize(); i++) text += "," + EscapeItem(values[i]);
  Write(szName, text);
}

void CAttrSetHelper::SetAttr(LPCSTR szName, const int* pValues, int nCount) {
  // A null pointer is accepted when nCount is 0, and empty text is written.
  if (nCount < 0 || (nCount > 0 && pValues == nullptr)) Fail(szName, "no values");
  Write(szName, JoinList(pValues, nCount));
}

void CAttrSetHelper::SetAttr(LPCSTR szName, const CListIDUtil* pListID) {
  if (pListID == nullptr) Fail(szName, "no list id");
  Write(szName, pListID->ToString());
}

// ---- Required reads ----

#define GOX_REQUIRE(parse)                                        \
  CString text;                                                   \
  if (!Read(szName, text)) Fail(szName, "missing");               \
  if (!(parse)) Fail(szName, "unreadable value");

void CAttrSetHelper::GetAttr(LPCSTR szName, int& nValue) {
  int v = 0;
  // The macro declares text itself, which is why its argument can use that name. The parse goes
  // into a local, so when Fail throws the caller's variable is untouched.
  GOX_REQUIRE(ParseNumber(text.GetString(), text.GetString() + text.GetLength(), v));
  nValue = v;
}

void CAttrSetHelper::GetAttr(LPCSTR szName, bool& bValue) {
  bool v = false;
  GOX_REQUIRE(ParseBool(text, v));
  bValue = v;
}

void CAttrSetHelper::GetAttr(LPCSTR szName, double& dValue) {
  double v = 0;
  GOX_REQUIRE(ParseDouble(text, v));
  dValue = v;
}

void CAttrSetHelper::GetAttr(LPCSTR szName, CString& strValue) {
  // Any text will do, even empty; only a missing attribute throws.
  GOX_REQUIRE(true);
  strValue = text;
}

void CAttrSetHelper::GetAttr(LPCSTR szName, CRect& rect) {
  int v[4];
  GOX_REQUIRE(ParseInts(text, v, 4));
  rect = CRect(v[0], v[1], v[2], v[3]);
}

void CAttrSetHelper::GetAttr(LPCSTR szName, CSize& size) {
  int v[2];
  GOX_REQUIRE(ParseInts(text, v, 2));
  size = CSize(v[0], v[1]);
}

void CAttrSetHelper::GetAttr(LPCSTR szName, CUIntArray& values) {
  std::vector<UINT> v;
  GOX_REQUIRE(ParseList(text, v));
  values.RemoveAll();
  for (UINT u : v) values.Add(u);
}

void CAttrSetHelper::GetAttr(LPCSTR szName, CStringArray& values) {
  CStringArray v;
  GOX_REQUIRE(ParseStrings(text, v));
  values.Copy(v);
}

void CAttrSetHelper::GetAttr(LPCSTR szName, CListIDUtil& listID) {
  // Parses straight into the caller's object, with no local copy in between.
  GOX_REQUIRE(listID.FromString(text));
}

#undef GOX_REQUIRE

// ---- Optional reads: a missing or unreadable attribute gives the default ----

void CAttrSetHelper::GetOptionalAttr(LPCSTR szName, int& nValue, int nDefault) {
  CString text;
  int v = 0;
  // The && binds before the ?:, so v is used only when the attribute was found and fully parsed.
  nValue = Read(szName, text) && ParseNumber(text.GetString(), text.GetString() + text.GetLength(), v) ? v : nDefault;
}

void CAttrSetHelper::GetOptionalAttr(LPCSTR szName, bool& bValue, bool bDefault) {
  CString text;
  bool v = false;
  bValue = Read(szName, text) && ParseBool(text, v) ? v : bDefault;
}

void CAttrSetHelper::GetOptionalAttr(LPCSTR szName, double& dValue, double dDefault) {
  CString text;
  double v = 0;
  dValue = Read(szName, text) && ParseDouble(text, v) ? v : dDefault;
}

void CAttrSetHelper::GetOptionalAttr(LPCSTR szName, CString& strValue, LPCSTR szDefault) {
  CString text;
  // An attribute that is present but empty gives empty text, not the default. A null default
  // counts as empty.
  strValue = Read(szName, text) ? text : CString(szDefault ? szDefault : "");
}

void CAttrSetHelper::GetOptionalAttr(LPCSTR szName, CRect& rect, const CRect& rcDefault) {
  CString text;
  // Left unset because it is read only after ParseInts has filled all four.
  int v[4];
  rect = Read(szName, text) && ParseInts(text, v, 4) ? CRect(v[0], v[1], v[2], v[3]) : rcDefault;
}

void CAttrSetHelper::GetOptionalAttr(LPCSTR szName, CSize& size, const CSize& szDefault) {
  CString text;
  int v[2];
  size = Read(szName, text) && ParseInts(text, v, 2) ? CSize(v[0], v[1]) : szDefault;
}

void CAttrSetHelper::GetOptionalAttr(LPCSTR szName, CUIntArray& values) {
  CUIntArray none;
  // With no defaults given, a missing or unreadable attribute empties the array.
  GetOptionalAttr(szName, values, none);
}

void CAttrSetHelper::GetOptionalAttr(LPCSTR szName, CUIntArray& values, const CUIntArray& defaults) {
  CString text;
  std::vector<UINT> v;
  if (Read(szName, text) && ParseList(text, v)) {
    values.RemoveAll();
    for (UINT u : v) values.Add(u);
  } else if (&values != &defaults) {
    // A caller may pass one array as both target and default to keep its contents; the test above
    // avoids copying it onto itself.
    values.Copy(defaults);
  }
}

void CAttrSetHelper::GetOptionalAttr(LPCSTR szName, CStringArray& values, const CStringArray& defaults) {
  CString text;
  CStringArray v;
  if (Read(szName, text) && ParseStrings(text, v))
    values.Copy(v);
  else if (&values != &defaults)
    values.Copy(defaults);
}

void CAttrSetHelper::GetOptionalAttr(LPCSTR szName, CListIDUtil& listID, const CListIDUtil& defaultID) {
  CString text;
  if (Read(szName, text) && listID.FromString(text)) return;
  // The default is copied by way of its text form, unless both are the same object.
  if (&listID != &defaultID) listID.FromString(defaultID.ToString());
}

void CAttrSetHelper::GetOptionalAttr(LPCSTR szName, int* pValues, int nCount, const int* pDefaults) {
  // A minimum of 0 accepts a list of any length, even an empty one.
  GetOptionalAttr(szName, pValues, nCount, 0, pDefaults);
}

void CAttrSetHelper::GetOptionalAttr(LPCSTR szName, int* pValues, int nCount, int nMinCount, const int* pDefaults) {
  if (pValues == nullptr || nCount <= 0) return;
  CString text;
  std::vector<int> v;
  // A list shorter than nMinCount is ignored as a whole. With nCount 4, nMinCount 2 and defaults
  // 1, 2, 3, 4, the text "7,8" gives 7, 8, 3, 4, while "7" gives 1, 2, 3, 4.
  bool use = Read(szName, text) && ParseList(text, v) && (int)v.size() >= nMinCount;
  // Numbers beyond nCount are dropped. Without defaults, the places that the list doesn't reach
  // keep what the caller had in them.
  for (int i = 0; i < nCount; i++) {
    if (use && i < (int)v.size())
      pValues[i] = v[i];
    else if (pDefaults != nullptr)
      pValues[i] = pDefaults[i];
  }
}
