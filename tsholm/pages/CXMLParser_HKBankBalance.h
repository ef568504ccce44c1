// The foreign settlement bank's balances. The first page answers balances or a cookie; for a
// cookie the caller gets back, in place of a result, the follow-up request (market 5, command 20,
// parameters "0" and the cookie), which it sends when it wants to ask again. The follow-up page
// answers the same way. Two more forms of the follow-up end with no records or with "Time Out".
// These pages compose their request and read their answer themselves.
#pragma once

#include <array>
#include <vector>

#include "tsholm/pages/CXMLParser.h"

class CXMLParser_HKBankBalance : public CXMLParser {
 public:
  // The forms, by command.
  enum Form { kFirst = 19, kFollowUp = 20, kFollowUpEmpty = 21, kFollowUpTimeOut = 22 };
  explicit CXMLParser_HKBankBalance(Form form) : form_(form) {}

  std::string GetPageFile() const override {
    return form_ == kFirst ? "eHKBankBalance.aspx" : "eHKBankBalance2.aspx";
  }
  BOOL LogsAnswer() const override { return TRUE; }
  void ComposeRequest(int pwdLevel, const std::string& server, CPtrArray* accounts, TSCASign* caSign, CPtrArray* rows,
                      CTradeResultWriter* result) override;
  void ResetAnswerFields() override;
  BOOL LoadAnswerText(const std::string& text) override;
  BOOL ParseLoadedAnswer(CTradeResultWriter* result) override;
  const char* GetHandlerName() const override;

 private:
  // One balance row: the items in the order of the result's long layout, and the cookie.
  enum Item {
    kAID, kMarket, kCurrency, kT2, kT1, kBalance, kBuyingPower, kConfirmDate, kConfirmTime, kType, kTDate, kT3,
    kT10 = kT3 + 7, kSellAmount, kBuyAmount, kTMinus1, kTMinus2, kBankAccount, kBankID, kBrokerID, kWithdrawAmount,
    kItemCount
  };
  struct Balance {
    std::array<std::string, kItemCount> items;
    std::string cookie;
  };

  Form form_;
  std::vector<Balance> balances_;
  std::array<std::string, 7> bank_;  // broker bank id, name, account; investor's; bank address
};
