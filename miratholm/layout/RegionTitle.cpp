/*
 * Builds the XML declaration from a resource format and a region's label; RegionTitle passes the
 * system language to RegionTitleFor.
 */
#include "miratholm/layout/RegionTitle.h"

#include "clientlibs/goxRcFile/goxRcFile.h"
#include "miratholm/common/text/StringUtil.h"

namespace {
constexpr UINT kStrDeclaration = 36075;
constexpr UINT kStrLabelTW = 36076;
constexpr UINT kStrLabelCN = 36077;
}  // namespace

CString RegionTitleFor(const CString& strRegion) {
  const CString format = LoadResString(kStrDeclaration);
  // Without the format string the region plays no part: even "CN" gets the big5 line.
  if (format.IsEmpty()) return CString("<?xml version=\"1.0\" encoding=\"big5\"?>");
  const CString label = strRegion == "TW" ? LoadResString(kStrLabelTW) : strRegion == "CN" ? LoadResString(kStrLabelCN) : CString();
  CString title;
  title.Format(format, (LPCSTR)label);
  return title;
}

CString RegionTitle() { return RegionTitleFor(goxRcGetLang()); }
