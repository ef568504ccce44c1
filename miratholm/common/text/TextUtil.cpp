/*
 * Joins, replaces and splits text for callers that pass in the result object. Both splitters walk
 * the text from separator to separator and handle the remainder after the loop, so a trailing
 * separator adds no item. GetExtAttrList only fetches the attribute text and leaves the splitting
 * to AppendExtAttrItems.
 */
#include "miratholm/common/text/TextUtil.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "clientlibs/goxStock/CStockKey.h"

namespace {
// atoi with the Windows C library's saturation instead of undefined overflow.
UINT PieceToInt(const char* s, int len) {
  char buf[64];
  // The piece is copied because it ends at a separator, not a terminator; beyond 63 characters it
  // is cut.
  if (len >= static_cast<int>(sizeof(buf))) len = sizeof(buf) - 1;
  memcpy(buf, s, static_cast<size_t>(len));
  buf[len] = '\0';
  long long v = strtoll(buf, nullptr, 10);
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  // Negative values wrap when stored: "-1" becomes 4294967295, while "3000000000" was clamped to
  // 2147483647 above.
  return static_cast<UINT>(static_cast<int>(v));
}
}  // namespace

void WrapHtmlPage(const CString& head, const CString& body, CString* out) {
  if (!out) return;
  // Built apart from *out, so out may be the same object as head or body.
  CString page;
  // The fixed tags take 26 characters, which the 32 extra cover.
  page.Preallocate(head.GetLength() + body.GetLength() + 32);
  page += "<html><head>";
  page += head;
  page += "</head>";
  page += body;
  page += "</html>";
  *out = page;
}

int ReplaceAll(CString* text, const CString& from, const CString& to) {
  if (!text) return 0;
  return text->Replace(from.GetString(), to.GetString());
}

void SplitToInts(const CString& text, CUIntArray* out, char separator) {
  if (!out) return;
  out->RemoveAll();
  const char* p = text.GetString();
  int start = 0;
  for (;;) {
    const int pos = text.Find(separator, start);
    if (pos < 0) break;
    out->Add(PieceToInt(p + start, pos - start));
    start = pos + 1;
  }
  if (start < text.GetLength()) out->Add(PieceToInt(p + start, text.GetLength() - start));
}

void GetExtAttrList(CStockKey* key, CStringArray* out) {
  if (!key || !out) return;
  CString text;
  key->GetExtAttrField(12, "V1", text);
  AppendExtAttrItems(text, out);
}

void AppendExtAttrItems(const CString& text, CStringArray* out) {
  if (!out) return;
  CString taken;  // the items taken so far, each followed by ","
  bool first = true;
  const auto take = [&](const CString& item) {
    // The search is for a substring: after "AB," has been taken, "A" is dropped. The first item
    // skips the search, even when empty.
    if (first || taken.Find(item.GetString()) < 0) {
      out->Add(item);
      taken += item;
      taken += ',';
    }
    first = false;
  };
  int start = 0;
  for (;;) {
    const int pos = text.Find(',', start);
    if (pos < 0) break;
    take(text.Mid(start, pos - start));
    start = pos + 1;
  }
  if (start < text.GetLength()) take(text.Mid(start));
}

CString ResourceStringFirstLine(UINT id) {
  CString s;
  if (!s.LoadString(id)) return CString();
  const int cut = s.Find('\n');
  return cut >= 0 ? s.Left(cut) : s;
}
