/*
 * Looks a status code up in one constant table and turns the row found into strings from the
 * program's resources and colours from the caller's scheme. The three exported functions share
 * Find, and an unknown code makes them return FALSE.
 */
#include "miratholm/common/paint/QuoteStatusBadges.h"

#include "miratholm/common/style/CColorScheme.h"

namespace {

struct Badge {
  int code;
  UINT label;
  int first, second;
  UINT text;
};
constexpr Badge kBadges[] = {{10, 64906, 613, 614, 40160}, {11, 64907, 615, 616, 40161}, {12, 65015, 617, 618, 40162}};

const Badge* Find(int code) {
  for (const Badge& b : kBadges)
    if (b.code == code) return &b;
  return nullptr;
}

}  // namespace

BOOL GetQuoteStatusBadge(int code, CString& label, COLORREF& first, COLORREF& second, CColorScheme* scheme) {
  const Badge* b = Find(code);
  if (!scheme || !b) return FALSE;
  label.LoadString(b->label);
  first = scheme->GetColor(b->first);
  second = scheme->GetColor(b->second);
  return TRUE;
}

BOOL GetQuoteStatusTip(int code, CString& text) {
  const Badge* b = Find(code);
  if (!b) return FALSE;
  text.LoadString(b->text);
  return TRUE;
}

BOOL GetQuoteStatusNotice(int code, CString& text, COLORREF& colour, CColorScheme* scheme) {
  if (!scheme) return FALSE;
  // Set before the lookup, so a code such as 9 returns FALSE and still hands back a colour.
  colour = scheme->GetColor(548);
  const Badge* b = Find(code);
  if (!b) return FALSE;
  text.LoadString(b->text);
  return TRUE;
}
