// The XML declaration line every XML file of the program begins with: string 36075 formatted with
// the region's encoding label (36076 for the "TW" region, 36077 for "CN", empty for any other).
// No line end. The region is the language of the program's system files (goxRcGetLang).
#pragma once
#include "platform/mfc/CString.h"

CString RegionTitle();
// The same for a region named by its code; the text the region title is made of when string
// 36075 is not there is the traditional edition's declaration, so a file is never written
// without one.
CString RegionTitleFor(const CString& strRegion);
