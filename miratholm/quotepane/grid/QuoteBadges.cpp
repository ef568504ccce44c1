/*
 * Turns mark and state codes into a one-character label and two colours; for a code without a case
 * the answer is FALSE and the caller's badge stays untouched.
 */
#include "miratholm/quotepane/grid/QuoteBadges.h"

#include "platform/win32/codepage.h"

namespace {
void Set(QuoteBadge* out, const char* utf8, COLORREF fore, COLORREF back) {
  out->label = ACP(utf8);
  out->fore = fore;
  out->back = back;
}
}  // namespace

BOOL GetSymbolMarkBadge(int, int mark, QuoteBadge* out) {
  switch (mark) {
    case '1':
      Set(out, "注", RGB(255, 255, 255), RGB(176, 96, 0));
      return TRUE;
    case '2':
      Set(out, "處", RGB(255, 255, 255), RGB(160, 0, 160));
      return TRUE;
    default:
      return FALSE;
  }
}

// The cases mix plain numbers with character codes: '2' is 50, so a status of plain 2 gets no
// badge.
BOOL GetQuoteStatusBadge(int status, QuoteBadge* out) {
  switch (status) {
    case 10:
    case 11:
    case 12:
    case '2':
      Set(out, "停", RGB(255, 255, 255), RGB(128, 128, 128));
      return TRUE;
    case '3':
      Set(out, "暫", RGB(0, 0, 0), RGB(255, 200, 0));
      return TRUE;
    case '7':
      Set(out, "試", RGB(255, 255, 255), RGB(0, 96, 192));
      return TRUE;
    default:
      return FALSE;
  }
}
