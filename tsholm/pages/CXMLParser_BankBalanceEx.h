// The bank balances per bank account (the balance page read with a shorter map).
#pragma once

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class CXMLParser_BankBalanceEx : public CXMLParser_RecordsPage {
 public:
  std::string GetPageFile() const override { return "eBankBalance.aspx"; }
  const char* GetHandlerName() const override { return "CXMLParser_BankBalanceEx"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
