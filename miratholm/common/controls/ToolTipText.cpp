/*
 * Answers the two tool tip text requests, either with a bounded copy in the notice's own buffer or
 * with a pointer to the caller's characters.
 */
#include "miratholm/common/controls/ToolTipText.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/codepage.h"

BOOL FillToolTipText(NMHDR* hdr, const CString& text, BOOL textOutlivesTip) {
  if (!hdr) return FALSE;
  if (hdr->code == TTN_NEEDTEXTW) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(hdr);
    WCHAR wide[80] = {};
    int n = text.IsEmpty() ? 0 : ::MultiByteToWideChar(CP_ACP, 0, text, text.GetLength(), wide, 79);
    if (n < 0) n = 0;
    for (int k = 0; k < n; ++k) info->szText[k] = static_cast<wchar_t>(wide[k]);
    info->szText[n] = 0;
    return TRUE;
  }
  if (hdr->code != TTN_NEEDTEXTA) return FALSE;
  auto* info = reinterpret_cast<NMTTDISPINFOA*>(hdr);
  if (textOutlivesTip) {
    // Nothing is copied here, so the string must be neither changed nor destroyed while the tip
    // still uses it.
    info->lpszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
    return TRUE;
  }
  const size_t n = std::min<size_t>(static_cast<size_t>(text.GetLength()), 79);
  std::memcpy(info->szText, static_cast<LPCSTR>(text), n);
  info->szText[n] = '\0';
  return TRUE;
}
