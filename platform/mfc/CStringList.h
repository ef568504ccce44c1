// CStringList: the framework's list of strings (CList semantics; Find compares exactly).
#pragma once
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

class CStringList : public CList<CString, const CString&> {
  DECLARE_SERIAL(CStringList)
 public:
  explicit CStringList(INT_PTR nBlockSize = 10) : CList(nBlockSize) {}
};
