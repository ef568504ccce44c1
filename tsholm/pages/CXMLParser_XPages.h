// The cross-market pages: several orders, or cancels, for stocks, futures and Hong Kong stocks in
// one request, grouped in order blocks (one per account and market kind), answered in the same
// blocks. Each request row becomes an order record of its block's kind in the caller's record
// list (TSOrderRecord, TSFutOrderRecord, TSHKOrderRecord), in block and row order, and each
// block gets a status entry with the answer's id and market; the answer's rows complete the
// records of their own block and row. The request's order blocks are escaped XML built by the
// base (no value can change their shape).
#pragma once

#include <map>
#include <vector>

#include "tsholm/pages/CXMLParser_RecordsPage.h"

class TSRecord;

class CXMLParser_XOrderPage : public CXMLParser {
 public:
  explicit CXMLParser_XOrderPage(bool cancel) : cancel_(cancel) {}

  std::string GetPageFile() const override { return cancel_ ? "eXMultiCancelOrder.aspx" : "eXMultiOrder.aspx"; }
  std::string GetApiName() const override { return cancel_ ? "eXMultiCancelOrder" : "eXMultiOrder"; }
  BOOL NeedsPassword(int pwdLevel) const override { return pwdLevel == 0 || pwdLevel == 1; }
  BOOL AcceptsAccountList() const override { return TRUE; }
  BOOL IsTradeRequest() const override { return TRUE; }
  BOOL UsesResultParser() const override { return TRUE; }
  void ComposeBlockRequest(int pwdLevel, const std::string& server, CPtrArray* accounts, CPtrArray* rows,
                           CMapStringToPtr* blockMap, CTradeResultWriter* result) override;
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override {
    return cancel_ ? "CXMLParser_XMultiCancelOrder" : "CXMLParser_XMultiOrder";
  }

 private:
  // The market kind of a block's accounts: 1 stock, 2 futures, 3 Hong Kong.
  static int KindOf(CPtrArray* accounts);
  TSRecord* RecordOf(int block, int row) const;

  bool cancel_;
  std::vector<CPtrArray*> blockAccounts_;          // the request's blocks in order, by their accounts
  std::vector<std::vector<TSRecord*>> records_;    // per block, the record of each row (null: none)
  int currentBlock_ = -1;                          // the answer block being read
};
