// The order pages of the futures and options market: an order, a change of one, several orders
// or cancels in one request, and the conditional orders the server holds (set, execute, cancel,
// cancel several). Every one is a signed trade request with the order pages' password rule; each
// order sent is cached in the caller's record list (when it gave one) with the caller's own codes,
// and answer row i completes the record of request row i.
#pragma once

#include "tsholm/pages/CXMLParser_OrderPage.h"

class TSFutOrderRecord;

// What the futures order pages share: the futures order records and the state attributes of the
// answer (the order-state list, saved from index 0).
class CXMLParser_FutOrderPageBase : public CXMLParser_OrderPage {
 protected:
  bool Accepts(TSRecord* record, CAnswerReader* reader) override;
  TSFutOrderRecord* OrderForRow(CAnswerReader* reader, int rowIndex);
};

class CXMLParser_FutOrder : public CXMLParser_FutOrderPageBase {
 public:
  std::string GetPageFile() const override { return "efOrder.aspx"; }
  std::string GetApiName() const override { return "efOrder"; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutOrder"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};

class CXMLParser_FutModifyOrder : public CXMLParser_FutOrderPageBase {
 public:
  std::string GetPageFile() const override { return "efModifyOrder.aspx"; }
  std::string GetApiName() const override { return "efModifyOrder"; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutModifyOrder"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};

class CXMLParser_FutMultiOrder : public CXMLParser_FutOrderPageBase {
 public:
  std::string GetPageFile() const override { return "efMultiOrder.aspx"; }
  std::string GetApiName() const override { return "efMultiOrder"; }
  BOOL AcceptsAccountList() const override { return TRUE; }
  BOOL SendsRowList() const override { return TRUE; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutMultiOrder"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};

class CXMLParser_FutMultiCancelOrder : public CXMLParser_FutOrderPageBase {
 public:
  std::string GetPageFile() const override { return "efMultiCancelOrder.aspx"; }
  std::string GetApiName() const override { return "efMultiCancelOrder"; }
  BOOL AcceptsAccountList() const override { return TRUE; }
  BOOL SendsRowList() const override { return TRUE; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutMultiCancelOrder"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};

// The conditional-order pages; their records are TSFutCondOrderRecords.
class CXMLParser_FutCondPageBase : public CXMLParser_OrderPage {
 protected:
  bool Accepts(TSRecord* record, CAnswerReader* reader) override;
  const TSFieldMapEntry* FieldMap() const override;  // IOID F1, Date F2, Mode extra 0
};

class CXMLParser_FutIOrderSet : public CXMLParser_FutCondPageBase {
 public:
  std::string GetPageFile() const override { return "efIOrderSet.aspx"; }
  // The socket path names this one by its page file.
  std::string GetApiName() const override { return "efIOrderSet.aspx"; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutIOrderSet"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};

class CXMLParser_FutIExecute : public CXMLParser_FutCondPageBase {
 public:
  std::string GetPageFile() const override { return "eIExecute.aspx"; }
  std::string GetApiName() const override { return "eIExecute"; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutIExecute"; }
};

class CXMLParser_FutIOrderCancel : public CXMLParser_FutCondPageBase {
 public:
  std::string GetPageFile() const override { return "eIOrderCancel.aspx"; }
  std::string GetApiName() const override { return "eIOrderCancel"; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutIOrderCancel"; }
};

class CXMLParser_FutIOrderMultiCancel : public CXMLParser_FutCondPageBase {
 public:
  std::string GetPageFile() const override { return "eIOrderMultiCancel.aspx"; }
  std::string GetApiName() const override { return "eIOrderMultiCancel"; }
  BOOL AcceptsAccountList() const override { return TRUE; }
  BOOL SendsRowList() const override { return TRUE; }
  CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  const char* GetHandlerName() const override { return "CXMLParser_FutIOrderMultiCancel"; }

 protected:
  const TSFieldMapEntry* FieldMap() const override;
};
