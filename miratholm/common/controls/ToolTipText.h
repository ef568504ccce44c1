// The answer to a tool tip's request for its text (TTN_NEEDTEXTA / TTN_NEEDTEXTW): the wide form
// takes a copy of at most 79 characters; the narrow form points at the text's own characters
// when the text outlives the tip's use of it (a member of the window), else a copy of at most 79
// bytes.
#pragma once
#include "platform/controls/commctrl.h"
#include "platform/mfc/CString.h"

// FALSE (nothing written) for any other notice.
BOOL FillToolTipText(NMHDR* hdr, const CString& text, BOOL textOutlivesTip);
