// The style sheet of a locally built HTML page: the colour scheme's style block with its font-size
// places filled around the page's font size on the font manager's size steps, in a <style>
// element ready for the page's head.
#pragma once
#include "platform/mfc/CString.h"

class CFontMgr2;

// "[FONTSIZE_NORMAL]" becomes size, "[FONTSIZE_SMALL]" and "[FONTSIZE_LARGE]" the sizes one step
// down and up, "[FONTSIZE_XSMALL]", "[FONTSIZE_XXSMALL]" and "[FONTSIZE_XXXSMALL]" two, three and
// four steps down (each the next step's size when fonts is null).
CString FillStyleFontSizes(const CString& block, int size, CFontMgr2* fonts);
// The filled block in a <style> element.
CString StyleElement(const CString& block, int size, CFontMgr2* fonts);
