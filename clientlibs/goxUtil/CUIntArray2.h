// A list of unsigned numbers in one text: the count, then the numbers, all joined by ","
// ("3,10,20,30"). Reading takes every number that follows the count, also when the count says
// otherwise, so no stored value is lost.
#pragma once
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"

class CUIntArray2 : public CUIntArray {
 public:
  // FALSE, the array unchanged, when an item is no unsigned number. "" is an empty list.
  BOOL FromString(LPCSTR szText);
  CString ToString() const;
};
