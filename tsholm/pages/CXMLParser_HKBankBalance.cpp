#include "tsholm/pages/CXMLParser_HKBankBalance.h"

#include "clientlibs/TSBoundary/TSRequest.h"
#include "tsholm/net/RequestTokens.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/net/TextUtils.h"
#include "tsholm/xml/AnswerXml.h"
#include "tsholm/xml/CTradeResultWriter.h"

const char* CXMLParser_HKBankBalance::GetHandlerName() const {
  switch (form_) {
    case kFirst: return "CXMLParser_HKBankBalance";
    case kFollowUp: return "CXMLParser_HKBankBalance2";
    case kFollowUpEmpty: return "CXMLParser_HKBankBalance2Ex";
    default: return "CXMLParser_HKBankBalance2Ex2";
  }
}

void CXMLParser_HKBankBalance::ComposeRequest(int, const std::string& server, CPtrArray* accounts, TSCASign*,
                                              CPtrArray* rows, CTradeResultWriter*) {
  Url = server + GetPageFile();
  Body.clear();
  // Every value is form-encoded: the cookie is the server's text and must not add parameters.
  if (form_ == kFirst) {
    if (!accounts || accounts->GetSize() < 1 || !accounts->GetAt(0)) return;
    std::string u0 = TSString(static_cast<const TSAccount*>(accounts->GetAt(0))->u0);
    Body = "u0=" + UrlEscape(u0) + "&" + BuildTokenQuery(u0);
    return;
  }
  if (!rows || rows->GetSize() != 1 || !rows->GetAt(0)) return;
  auto* row = static_cast<const CStringArray*>(rows->GetAt(0));
  auto value = [row](int i) { return i < row->GetSize() ? TSString(row->GetAt(i)) : std::string(); };
  Body = "p0=" + UrlEscape(value(0)) + "&p1=" + UrlEscape(value(1));
}

void CXMLParser_HKBankBalance::ResetAnswerFields() {
  CXMLParser::ResetAnswerFields();
  balances_.clear();
  bank_ = {};
}

BOOL CXMLParser_HKBankBalance::LoadAnswerText(const std::string& text) {
  MSXML2::IXMLDOMDocument doc;
  if (!LoadAnswerDocument(text.c_str(), &doc)) return FALSE;
  if (ReadResultError(doc)) return TRUE;
  MSXML2::IXMLDOMNode resultNode = doc.selectSingleNode("/Result");
  if (resultNode) ReadServerTime(resultNode);
  MSXML2::IXMLDOMNodeList rows = doc.selectNodes("/Result/Data/Row");
  if (!rows) return FALSE;
  // The items in the order the page reads them, each with whether a balance row needs it.
  static const struct { const char* name; int item; bool required; } kItems[] = {
      {"AID", kAID, true},           {"Currency", kCurrency, true},        {"Balance", kBalance, true},
      {"BuyingPower", kBuyingPower, true}, {"TDate", kTDate, false},       {"Type", kType, false},
      {"Market", kMarket, false},    {"BankAccount", kBankAccount, false}, {"BankID", kBankID, false},
      {"BrokerID", kBrokerID, false}, {"WithdrawAmount", kWithdrawAmount, false}, {"T-2", kTMinus2, false},
      {"T-1", kTMinus1, false},      {"T1", kT1, false},                   {"T2", kT2, false},
      {"T3", kT3, false},            {"T4", kT3 + 1, false},               {"T5", kT3 + 2, false},
      {"T6", kT3 + 3, false},        {"T7", kT3 + 4, false},               {"T8", kT3 + 5, false},
      {"T9", kT3 + 6, false},        {"T10", kT10, false},                 {"SellAmount", kSellAmount, false},
      {"BuyAmount", kBuyAmount, false}, {"ConfirmDate", kConfirmDate, true}, {"ConfirmTime", kConfirmTime, true},
  };
  for (long i = 0; i < rows.Getlength(); ++i) {
    MSXML2::IXMLDOMElement row(rows.Getitem(i));
    balances_.emplace_back();
    Balance& b = balances_.back();
    if (!GetAttributeOr(row, "ErrCode", "").empty() || !GetAttributeOr(row, "ErrMsg", "").empty()) continue;
    for (const auto& item : kItems) {
      std::string value;
      if (GetAttrText(row, item.name, &value)) {
        b.items[item.item] = value;
      } else if (item.required) {
        b.cookie = GetAttributeOr(row, "Cookie", "");
        break;
      }
    }
  }
  MSXML2::IXMLDOMElement account(doc.selectSingleNode("/Result/Account/Row"));
  if (account) {
    static const char* const kBank[] = {"BrokerBankID",   "BrokerBankName", "BrokerBankAcc", "InvestBankID",
                                        "InvestBankName", "InvestBankAcc",  "BankUrl"};
    for (size_t i = 0; i < bank_.size(); ++i) bank_[i] = GetAttributeOr(account, kBank[i], "");
  }
  return TRUE;
}

BOOL CXMLParser_HKBankBalance::ParseLoadedAnswer(CTradeResultWriter* result) {
  if (form_ == kFollowUpEmpty) return TRUE;  // code 0, no records
  if (form_ == kFollowUpTimeOut) {
    result->SetCode(8200, 0);
    result->SetErrCodeText(ErrorCode);
    result->SetDesc("Time Out");
    return TRUE;
  }
  result->SetServerTime(ServerTime);
  for (const Balance& b : balances_) {
    if (!b.cookie.empty()) {
      // The request writer escapes the cookie where it lands in the XML.
      result->Reset();
      result->SetRequestEcho(100, {"5", "20", "0", b.cookie});
      break;
    }
    TSTextList values(b.items.begin(), b.items.end());
    if (form_ == kFollowUp) {
      values[kMarket].clear();
      values[kType].clear();
      values.resize(kBankAccount + 1);
    }
    result->AddRecord(values);
  }
  if (form_ == kFirst) result->SetSummary(TSTextList(bank_.begin(), bank_.end()));
  return TRUE;
}
