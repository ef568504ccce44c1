// CStringArray: the framework's array of strings (CArray semantics, CString elements).
#pragma once
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"

class CStringArray : public CArray<CString, const CString&> {
  DECLARE_SERIAL(CStringArray)
};
