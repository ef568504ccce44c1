// The accounts of one trade service as the trade views list them (CDealMgr::GetTradeService),
// and a product's converter between the units a query counts in (CDealMgr::GetTradeUnitConverter).
// Neither holds a password.
#pragma once

#include <vector>

#include "platform/mfc/afx.h"

struct CTradeAccountLomb {
  int Kind = 0;    // 1 stock, 2 futures and options, 3 foreign, 4 other stock accounts
  CString ID;      // the trade id ("branch-account")
  CString Key;     // the trade key the service gave the account (may be empty)
  CString Text;    // what the account lists show
  int Credit = 0;  // the account's credit type (0: cash only)
};

class CTradeServiceLomb {
 public:
  CString TSID;
  std::vector<CTradeAccountLomb> Accounts;

  int GetAccCount() const { return static_cast<int>(Accounts.size()); }
  const CTradeAccountLomb* FindAccount(const CString& id) const {
    for (const CTradeAccountLomb& a : Accounts)
      if (a.ID == id) return &a;
    return nullptr;
  }
  // The credit type of the account of that trade id; -1 when the service has no such account.
  int AccCreditType(const CString& id) const {
    const CTradeAccountLomb* a = FindAccount(id);
    return a ? a->Credit : -1;
  }
};

// A product traded in one unit and queried in another (an emerging stock: shares traded, lots
// reported): the texts of the small and the big unit and the small units in one big unit.
class CTradeUnitConverter {
 public:
  CTradeUnitConverter(const CString& small, const CString& big, int unit)
      : small_(small), big_(big), unit_(unit > 0 ? unit : 1) {}
  const CString& GetQuerySmallUnit() const { return small_; }
  const CString& GetQueryBigUnit() const { return big_; }
  int GetUnit() const { return unit_; }
  // Small units as whole big units (the rest dropped) and back.
  int ToBig(int small) const { return small / unit_; }
  int ToSmall(int big) const { return big * unit_; }

 private:
  CString small_, big_;
  int unit_;
};
