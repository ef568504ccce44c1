// The base of every page handler: the request and answer state that all pages share, the form
// body built from the caller's records, and the common frame of every answer (/Result, its
// Error, ServerTime and ResetTime) before the page's own ParsePageData.
#pragma once

#include <string>
#include <vector>

#include "platform/mfc/CMapStringToPtr.h"
#include "platform/mfc/CPtrArray.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CStringArray.h"
#include "clientlibs/TSBoundary/ITSObject.h"
#include "clientlibs/TSBoundary/TSRequest.h"
#include "tsholm/xml/CAnswerReader.h"

class CTradeResultWriter;
struct TSExchange;

class CXMLParser : public IAnswerHooks, public RowComparator {
 public:
  CXMLParser() = default;
  CXMLParser(const CXMLParser&) = delete;
  CXMLParser& operator=(const CXMLParser&) = delete;

  // Answer hooks; the base accepts every row and rejects a row with a missing field.
  BOOL OnRowBegin(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  BOOL OnFieldMissing(const MSXML2::IXMLDOMElement& row, const TSFieldMapEntry& entry, int context, int rowIndex,
                      CAnswerReader* reader) override;
  BOOL OnRowEnd(const MSXML2::IXMLDOMElement& row, int context, int rowIndex, CAnswerReader* reader) override;
  BOOL OnDetailBegin(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                     CAnswerReader* reader) override;
  BOOL OnDetailFieldMissing(const MSXML2::IXMLDOMElement& subrow, const TSFieldMapEntry& entry, int context,
                            int rowIndex, int subIndex, CAnswerReader* reader) override;
  BOOL OnDetailEnd(const MSXML2::IXMLDOMElement& subrow, int context, int rowIndex, int subIndex,
                   CAnswerReader* reader) override;
  virtual ~CXMLParser();

  // Url = server + page file; Body = BuildParameters (page mode).
  virtual void ComposeRequest(int pwdLevel, const std::string& server, CPtrArray* accounts, TSCASign* caSign,
                              CPtrArray* rows, CTradeResultWriter* result);
  // Block requests: the order blocks of the map as one "p0" XML text (no page name), or the
  // single row's values (page name set).
  virtual void ComposeBlockRequest(int pwdLevel, const std::string& server, CPtrArray* accounts, CPtrArray* rows,
                                   CMapStringToPtr* blockMap, CTradeResultWriter* result);
  virtual BOOL LoadAnswerText(const std::string& text) { return FALSE; }
  virtual BOOL ParseLoadedAnswer(CTradeResultWriter* result) { return FALSE; }
  virtual std::string GetPageFile() const { return std::string(); }
  virtual std::string GetApiName() const { return std::string(); }
  virtual std::string BuildParameters(int pwdLevel, CPtrArray* accounts, TSCASign* caSign, CPtrArray* rows,
                                      CTradeResultWriter* result, bool apiMode);
  virtual BOOL NeedsPassword(int pwdLevel) const { return pwdLevel == 1; }
  virtual BOOL AcceptsAccountList() const { return FALSE; }
  virtual BOOL SendsRowList() const { return FALSE; }
  virtual BOOL SendsCaSignature() const { return FALSE; }
  virtual BOOL EncryptsBody() const { return TRUE; }
  virtual BOOL IsTradeRequest() const { return FALSE; }
  virtual BOOL LogsAnswer() const { return FALSE; }
  // The row as it is sent; the base sends it unchanged. A handler that returns another array
  // keeps ownership of it.
  virtual CStringArray* TransformRow(CStringArray* row, CPtrArray* accounts, CTradeResultWriter* result) { return row; }
  virtual void ResetAnswerFields();
  virtual BOOL UsesResultParser() const { return FALSE; }
  virtual BOOL ParseAnswerXml(const std::string& text, CTradeResultWriter* result);
  virtual BOOL ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) { return TRUE; }
  // The handler's class name, for the logs and the command table's checks.
  virtual const char* GetHandlerName() const { return "CXMLParser"; }

  BOOL SetRowList(CPtrArray* rowList);
  BOOL SelectRow(int index);
  CStringArray* GetRow(int index) const;
  void SetCAInfo(const std::vector<std::string>& caList1, const std::vector<std::string>& caList2,
                 const std::string& caText);
  void SetContextText(const std::string& text) { ContextText = text; }
  void SetPageName(const std::string& name) { PageName = name; }
  void SetLotSizeProvider(ITSLotSizeProvider* provider) { lotSizeProvider_ = provider; }

  BOOL HandleAnswer(TSExchange* exchange, CTradeResultWriter* result);
  BOOL WantsAnswerLogged(int logLevel) const;
  void SetErrorText(CTradeResultWriter* result, int code, const std::string& text);
  void SetErrorString(CTradeResultWriter* result, int code, int stringId);
  void PostError(CTradeResultWriter* result, int code);
  BOOL ReadResultError(const MSXML2::IXMLDOMNode& document);
  BOOL ReadServerTime(const MSXML2::IXMLDOMNode& resultElement);
  BOOL ReadResetTime(const MSXML2::IXMLDOMNode& dataElement);
  static BOOL ReadErrAttributes(const MSXML2::IXMLDOMElement& element, std::string* code, std::string* message);
  // 1000 without a provider or a context.
  int GetLotSize(const char* symbol, void* context) const;
  static const char* GetBrokerCodeText();

  const std::string& GetUrl() const { return Url; }
  const std::string& GetBody() const { return Body; }
  const std::string& GetErrorCode() const { return ErrorCode; }
  const std::string& GetErrorMessage() const { return ErrorMessage; }
  const std::string& GetServerTime() const { return ServerTime; }
  const std::string& GetResetDate() const { return ResetDate; }
  const std::string& GetResetClock() const { return ResetClock; }
  int GetCurrentRow() const { return CurrentRow; }

 protected:
  std::string ErrorCode;
  std::string ErrorMessage;
  std::string SpareText;
  std::string ServerTime;
  std::string ResetDate;
  std::string ResetClock;
  std::string Url;
  std::string Body;
  int KeepServerOrder = 0;
  std::string ContextText;
  std::string PageName;
  CPtrArray* RowList = nullptr;
  int CurrentRow = -1;
  std::vector<std::string> CaList1, CaList2;
  std::string CaText;

 private:
  ITSLotSizeProvider* lotSizeProvider_ = nullptr;
};
