// The foreign-market (Hong Kong stocks) pages that read rows: orders, changes, several orders or
// cancels, the cancel of a pre-order, fills, transactions, positions, past orders and fills, the
// order list, bank accounts, withdrawals and amounts to pay. Each is one line of a table (page
// file, request switches, field map, how the row hook derives its fields and which record it
// keeps); the bank-balance pages, which read their answer themselves, are apart.
#pragma once

#include <memory>

#include "tsholm/pages/CXMLParser_RecordsPage.h"

struct TSHKPageSpec;

class CXMLParser_HKPage : public CXMLParser_RecordsPage {
 public:
  explicit CXMLParser_HKPage(const TSHKPageSpec& spec) : spec_(spec) {}

  std::string GetPageFile() const override;
  BOOL NeedsPassword(int pwdLevel) const override;
  BOOL AcceptsAccountList() const override;
  BOOL SendsRowList() const override;
  BOOL SendsCaSignature() const override;
  BOOL IsTradeRequest() const override;
  BOOL LogsAnswer() const override;
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  int CompareRows(const int* context, const MSXML2::IXMLDOMElement& a, const MSXML2::IXMLDOMElement& b) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override;

 protected:
  const TSFieldMapEntry* FieldMap() const override;
  int SortDirection() const override;

 private:
  const TSHKPageSpec& spec_;
};

// The row page of that class name and construction flag (the position page's form); null for
// another name.
std::unique_ptr<CXMLParser> CreateHKRowPage(const char* handlerName, int flag);
