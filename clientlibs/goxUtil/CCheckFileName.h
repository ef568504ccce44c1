// Whether a text may be the name of a file the user keeps (a page, a list, a bookmark): not
// empty, none of \ / : * ? " < > | or control characters, not ending in a dot or a space, not a
// device name (CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9, also with an extension), at most 200
// bytes. A refusal is explained in a message box owned by pWnd when bShowMessage is set.
#pragma once
#include "platform/mfc/afxwin.h"

class CCheckFileName {
 public:
  static BOOL IsValidName(CWnd* pWnd, LPCSTR szName, BOOL bShowMessage);
};
