// IAccountMgr: what the trade API asks of the program's multi-account manager (the login ids a
// customer trades under and the default account of each account type). The program implements
// it and registers it with CDealMgr::SetAccMgrIF.
#pragma once

#include "platform/mfc/CString.h"

class CStringArray;

class IAccountMgr {
 public:
  virtual ~IAccountMgr() = default;
  // The default account id of the account type; empty when the type has none.
  virtual CString GetDefaultAccount(const CString& type) const = 0;
  // Empties the array and appends the login ids that are not empty; the number of login ids.
  virtual int GetUIDList(CStringArray* out) const = 0;
};
