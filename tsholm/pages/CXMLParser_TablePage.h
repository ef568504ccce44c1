// A page handler described by its line of the command table: page file, API name, trade or
// query server, and which parts of the request it sends. It stands for the stock, general and
// underwriting pages until each gets its own class with its field map; meanwhile it hands the
// answer's Data element back whole as the Info block, so nothing the server said is lost.
#pragma once

#include "tsholm/pages/CXMLParser.h"

struct TSPageSpec {
  const char* handlerName;
  const char* pageFile;
  const char* apiName;  // "" for none
  bool trade;
  bool accounts;  // every account of the account list
  bool rows;      // p0 = row count, p1 ... = rows
  bool ca;        // the five CA signature values
};

class CXMLParser_TablePage : public CXMLParser {
 public:
  CXMLParser_TablePage(const TSPageSpec& spec, int flag) : spec_(spec), flag_(flag) {}

  std::string GetPageFile() const override { return spec_.pageFile; }
  std::string GetApiName() const override { return spec_.apiName; }
  // Pages with an API name (the order pages) send the password at level 0 as well.
  BOOL NeedsPassword(int pwdLevel) const override {
    return spec_.apiName[0] ? (pwdLevel == 0 || pwdLevel == 1) : pwdLevel == 1;
  }
  BOOL AcceptsAccountList() const override { return spec_.accounts; }
  BOOL SendsRowList() const override { return spec_.rows; }
  BOOL SendsCaSignature() const override { return spec_.ca; }
  BOOL IsTradeRequest() const override { return spec_.trade; }
  BOOL UsesResultParser() const override { return TRUE; }
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  const char* GetHandlerName() const override { return spec_.handlerName; }

  int GetConstructionFlag() const { return flag_; }
  const TSPageSpec& GetSpec() const { return spec_; }

 private:
  const TSPageSpec& spec_;
  int flag_;
};
