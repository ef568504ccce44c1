/*
 * Builds the request of a page (Url and Body) and turns its answer into a result. The Compose
 * methods add accounts, signature and rows to a parameter list, selecting each row before
 * TransformRow sees it. HandleAnswer then reads the answer by one of two routes, and failures in
 * reading it end in PostError, which copies ErrorCode and ErrorMessage to the result. These fields
 * belong to the object and are reset with each answer, so one handler serves one exchange at a
 * time.
 */
#include "tsholm/pages/CXMLParser.h"

#include <cstdio>

#include "tsholm/net/CFormParamList.h"
#include "tsholm/net/TSExchange.h"
#include "tsholm/net/TSStrings.h"
#include "tsholm/net/TSTextConvert.h"
#include "tsholm/net/TextUtils.h"
#include "tsholm/xml/AnswerXml.h"
#include "tsholm/xml/CTradeResultWriter.h"

BOOL CXMLParser::OnRowBegin(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader*) { return TRUE; }
BOOL CXMLParser::OnFieldMissing(const MSXML2::IXMLDOMElement&, const TSFieldMapEntry&, int, int, CAnswerReader*) {
  return FALSE;
}
BOOL CXMLParser::OnRowEnd(const MSXML2::IXMLDOMElement&, int, int, CAnswerReader*) { return TRUE; }
BOOL CXMLParser::OnDetailBegin(const MSXML2::IXMLDOMElement&, int, int, int, CAnswerReader*) { return TRUE; }
BOOL CXMLParser::OnDetailFieldMissing(const MSXML2::IXMLDOMElement&, const TSFieldMapEntry&, int, int, int,
                                      CAnswerReader*) {
  return FALSE;
}
BOOL CXMLParser::OnDetailEnd(const MSXML2::IXMLDOMElement&, int, int, int, CAnswerReader*) { return TRUE; }

CXMLParser::~CXMLParser() = default;

// Keeps the pointer without copying, so the list must outlive its use here. A null is refused and
// leaves the earlier list in place. CurrentRow is not touched: select a row afterwards.
BOOL CXMLParser::SetRowList(CPtrArray* rowList) {
  if (!rowList) return FALSE;
  RowList = rowList;
  return TRUE;
}

// An index outside the list also drops the earlier selection, leaving CurrentRow at -1; without a
// list nothing changes.
BOOL CXMLParser::SelectRow(int index) {
  if (!RowList) return FALSE;
  CurrentRow = -1;
  if (index >= 0 && index < RowList->GetSize()) {
    CurrentRow = index;
    return TRUE;
  }
  return FALSE;
}

// Index -1 stands for the selected row. With nothing selected CurrentRow is itself -1, so the
// range check below returns null. The row returned is the list's own, not a copy.
CStringArray* CXMLParser::GetRow(int index) const {
  if (!RowList) return nullptr;
  if (index == -1) index = CurrentRow;
  if (index < 0 || index >= RowList->GetSize()) return nullptr;
  return static_cast<CStringArray*>(RowList->GetAt(index));
}

void CXMLParser::SetCAInfo(const std::vector<std::string>& caList1, const std::vector<std::string>& caList2,
                           const std::string& caText) {
  CaList1 = caList1;
  CaList2 = caList2;
  CaText = caText;
}

// Server text and page file are joined as they stand, with no separator added between them.
void CXMLParser::ComposeRequest(int pwdLevel, const std::string& server, CPtrArray* accounts, TSCASign* caSign,
                                CPtrArray* rows, CTradeResultWriter* result) {
  Url = server + GetPageFile();
  Body = BuildParameters(pwdLevel, accounts, caSign, rows, result, false);
}

namespace {

// Several accounts go out only if the handler accepts a list; otherwise no account parameters are
// added at all, not even for the first.
void AddAccounts(CFormParamList& params, const CXMLParser& handler, CPtrArray* accounts, bool wantPassword) {
  if (!accounts) return;
  if (accounts->GetSize() == 1) {
    params.AddAccountBlock(accounts, wantPassword);
  } else if (accounts->GetSize() > 1 && handler.AcceptsAccountList()) {
    params.AddAccountListBlock(accounts, wantPassword);
  }
}

CStringArray* RowAt(CPtrArray* rows, INT_PTR i) { return static_cast<CStringArray*>(rows->GetAt(i)); }

}  // namespace

std::string CXMLParser::BuildParameters(int pwdLevel, CPtrArray* accounts, TSCASign* caSign, CPtrArray* rows,
                                        CTradeResultWriter* result, bool apiMode) {
  CFormParamList params(ContextText, CaList1, CaList2, CaText);
  AddAccounts(params, *this, accounts, NeedsPassword(pwdLevel) != FALSE);
  // An empty CA1 counts as no signature, even when caSign is given.
  if (SendsCaSignature() && caSign && !caSign->CA1.IsEmpty()) params.AddCaSignature(*caSign);
  if (rows) {
    if (SendsRowList()) {
      // p0 is the size of the list and names follow position, not the number of rows sent: if the
      // second of three rows is dropped, the request has p0=3, p1 and p3.
      params.AddIntParam("p0", static_cast<int>(rows->GetSize()));
      for (INT_PTR i = 0; i < rows->GetSize(); ++i) {
        // Selected before TransformRow so that GetRow(-1) gives the entry of RowList at the same
        // index. If RowList is shorter than rows, nothing is selected and the row is still sent.
        SelectRow(static_cast<int>(i));
        CStringArray* row = RowAt(rows, i) ? TransformRow(RowAt(rows, i), accounts, result) : nullptr;
        if (!row) continue;
        char name[16];
        std::snprintf(name, sizeof name, "p%d", static_cast<int>(i + 1));
        params.AddJoinedParam(name, *row);
      }
    } else if (rows->GetSize() == 1) {
      // A page without a row list takes exactly one row, sent as separate values; with two or more
      // rows none is added.
      SelectRow(0);
      CStringArray* row = RowAt(rows, 0) ? TransformRow(RowAt(rows, 0), accounts, result) : nullptr;
      if (row) params.AddRowValues(*row);
    }
  }
  return params.GetText();
}

// An empty PageName selects the XML form, built from blockMap alone; otherwise blockMap is ignored
// and a single entry of rows is sent.
void CXMLParser::ComposeBlockRequest(int pwdLevel, const std::string& server, CPtrArray* accounts, CPtrArray* rows,
                                     CMapStringToPtr* blockMap, CTradeResultWriter* result) {
  Url = server + GetPageFile();
  CFormParamList params(ContextText, CaList1, CaList2, CaText);
  AddAccounts(params, *this, accounts, NeedsPassword(pwdLevel) != FALSE);

  if (PageName.empty()) {
    // The order blocks of a cross-market request, as one XML text. Every value is escaped: the
    // server parses this text, and no account id, row value or signature may change its shape.
    std::string blocks;
    std::string market;
    int count = blockMap ? static_cast<int>(blockMap->GetCount()) : 0;
    for (int i = 0; i < count; ++i) {
      char key[16];
      // Blocks are found under the keys "0" to count - 1, which also fixes their order in the
      // request. A missing key or null block is skipped.
      std::snprintf(key, sizeof key, "%d", i);
      void* value = nullptr;
      if (!blockMap->Lookup(key, value) || !value) continue;
      TSOrderBlock* block = static_cast<TSOrderBlock*>(value);
      // RowList now points into this block, and still points into the last one after the loop: the
      // blocks must live as long as rows are looked up.
      SetRowList(&block->rowList);
      std::string rowTexts;
      for (INT_PTR j = 0; j < block->rows.GetSize(); ++j) {
        SelectRow(static_cast<int>(j));
        CStringArray* row = RowAt(&block->rows, j);
        if (!row) continue;
        TransformRow(row, &block->accounts, result);
        std::string attributes;
        // Value 0 is the account id and goes into aid below, so the names shift by one: value 1
        // becomes p0, value 2 becomes p1.
        for (INT_PTR k = 1; k < row->GetSize(); ++k) {
          char name[24];
          std::snprintf(name, sizeof name, " p%d='", static_cast<int>(k - 1));
          attributes += name;
          attributes += XmlEscape(TSView(row->GetAt(k)));
          attributes += '\'';
        }
        rowTexts += "<Row aid='";
        rowTexts += row->GetSize() > 0 ? XmlEscape(TSView(row->GetAt(0))) : std::string();
        rowTexts += "' ";
        rowTexts += attributes;
        rowTexts += " />";
      }
      const TSCASign& ca = block->ca;
      std::string caText = "<CA0>" + XmlEscape(TSView(ca.CA0)) + "</CA0><CA1>" + XmlEscape(TSView(ca.CA1)) +
                           "</CA1><CA2>" + XmlEscape(TSView(ca.CA2)) + "</CA2><CA3>" + XmlEscape(TSView(ca.CA3)) +
                           "</CA3><CA5>" + XmlEscape(TSView(ca.CA5)) + "</CA5>";
      const TSAccount* first =
          block->accounts.GetSize() > 0 ? static_cast<const TSAccount*>(block->accounts.GetAt(0)) : nullptr;
      if (first) {
        if (first->kind == 1) market = "S";
        else if (first->kind == 2) market = "F";
        else if (first->kind == 3) market = "HK";
      }
      blocks += "<Data id='";
      blocks += first ? XmlEscape(TSView(first->id)) : std::string();
      blocks += "' mk='";
      blocks += market;
      blocks += "'>";
      blocks += rowTexts;
      blocks += caText;
      blocks += "</Data>";
    }
    // Here p0 carries the whole XML text, not a row count as in BuildParameters.
    params.AddParam("p0", "<Result>" + blocks + "</Result>", true);
  } else if (rows && rows->GetSize() == 1) {
    SelectRow(0);
    CStringArray* row = RowAt(rows, 0) ? TransformRow(RowAt(rows, 0), accounts, result) : nullptr;
    if (row) params.AddRowValues(*row);
  }
  Body = params.GetText();
}

// The reset date and clock are not cleared here; ReadResetTime does that itself.
void CXMLParser::ResetAnswerFields() {
  ErrorCode.clear();
  ErrorMessage.clear();
  SpareText.clear();
  ServerTime.clear();
}

BOOL CXMLParser::HandleAnswer(TSExchange* exchange, CTradeResultWriter* result) {
  if (!exchange || !result) return FALSE;
  ResetAnswerFields();
  if (UsesResultParser()) {
    if (ParseAnswerXml(exchange->answerText, result)) return TRUE;
    // ParseAnswerXml has already put code and texts into the result; only the code is passed on to
    // the exchange.
    exchange->errorCode = result->GetCode();
    return FALSE;
  }
  int stringId = IDS_TS_E003;
  if (LoadAnswerText(exchange->answerText)) {
    // The text loaded but carried an error of its own: its code and message are posted as they
    // are, not replaced by a client text.
    if (!ErrorCode.empty() || !ErrorMessage.empty()) {
      exchange->errorCode = 8200;
      PostError(result, 8200);
      return FALSE;
    }
    if (ParseLoadedAnswer(result)) return TRUE;
    stringId = IDS_TS_E004;
  }
  // Reached in two ways: the text did not load (E003), or it loaded and the page could not use it
  // (E004).
  exchange->errorCode = 8200;
  exchange->errorMessage = TSLoadString(stringId);
  SetErrorText(result, 8200, exchange->errorMessage);
  return FALSE;
}

// Checks run from the outside in: document, reported error, result element, page data. The times
// are handed over before the page data is read, so a result whose data fails still has them.
BOOL CXMLParser::ParseAnswerXml(const std::string& text, CTradeResultWriter* result) {
  MSXML2::IXMLDOMDocument doc;
  if (!LoadAnswerDocument(text.c_str(), &doc)) {
    SetErrorString(result, 8200, IDS_TS_E003);
    return FALSE;
  }
  if (ReadResultError(doc)) {
    PostError(result, 8200);
    return FALSE;
  }
  MSXML2::IXMLDOMNode resultNode = SelectResult(doc);
  if (!resultNode) {
    // Well-formed but not an answer of the service: an empty success would hide that the
    // page did not answer at all.
    SetErrorString(result, 8200, IDS_TS_E003);
    return FALSE;
  }
  ReadServerTime(resultNode);
  result->SetServerTime(ServerTime);
  ReadResetTime(SelectResult(doc, "Data"));
  result->SetResetTime(ResetDate, ResetClock);
  // ParsePageData may throw a string id as an int to choose the error text, for example
  // IDS_TS_E005. Returning FALSE or throwing anything else gives E004, and no exception leaves
  // this method.
  try {
    if (ParsePageData(resultNode, result)) return TRUE;
    SetErrorString(result, 8200, IDS_TS_E004);
  } catch (int stringId) {
    SetErrorString(result, 8200, stringId);
  } catch (...) {
    SetErrorString(result, 8200, IDS_TS_E004);
  }
  return FALSE;
}

// logLevel is a set of bits: 1 for trade requests, 2 for pages that send a signature, 4 for pages
// that ask for it. Level 5 thus logs the first and third kinds, and 0 none.
BOOL CXMLParser::WantsAnswerLogged(int logLevel) const {
  return ((logLevel & 1) && IsTradeRequest()) || ((logLevel & 2) && SendsCaSignature()) ||
         ((logLevel & 4) && LogsAnswer());
}

// The fields are set before PostError because it reads the texts from them; it also means they are
// filled when result is null.
void CXMLParser::SetErrorText(CTradeResultWriter* result, int code, const std::string& text) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", code);
  ErrorCode = number;
  ErrorMessage = text;
  PostError(result, code);
}

void CXMLParser::SetErrorString(CTradeResultWriter* result, int code, int stringId) {
  SetErrorText(result, code, TSLoadString(stringId));
}

// The number and the code text may differ: an answer with Code="A12" is posted as 8200 with the
// text "A12".
void CXMLParser::PostError(CTradeResultWriter* result, int code) {
  if (!result) return;
  result->SetCode(code, 0);
  result->SetErrCodeText(ErrorCode);
  result->SetDesc(ErrorMessage);
}

// An Error element whose Code and Msg are both missing or empty is no error, and reading goes on;
// either one alone is enough.
BOOL CXMLParser::ReadResultError(const MSXML2::IXMLDOMNode& document) {
  ErrorCode.clear();
  ErrorMessage.clear();
  MSXML2::IXMLDOMElement error(SelectResult(document, "Error"));
  if (!error) return FALSE;
  ErrorCode = GetAttributeOr(error, "Code", "");
  ErrorMessage = GetAttributeOr(error, "Msg", "");
  return !ErrorCode.empty() || !ErrorMessage.empty();
}

// TRUE says only that there was an element; ServerTime may still be empty when the attribute is
// missing.
BOOL CXMLParser::ReadServerTime(const MSXML2::IXMLDOMNode& resultElement) {
  ServerTime.clear();
  MSXML2::IXMLDOMElement element(resultElement);
  if (!element) return FALSE;
  ServerTime = GetAttributeOr(element, "ServerTime", "");
  return TRUE;
}

BOOL CXMLParser::ReadResetTime(const MSXML2::IXMLDOMNode& dataElement) {
  ResetDate.clear();
  ResetClock.clear();
  MSXML2::IXMLDOMElement element(dataElement);
  std::string value;
  if (!element || !GetAttrText(element, "ResetTime", &value)) return FALSE;
  // Only the shape is checked, 13 characters with "-" at index 6: "240315-093000" splits into
  // "240315" and "093000". Any other value leaves both parts empty.
  if (value.size() != 13 || value[6] != '-') return FALSE;
  ResetDate = value.substr(0, 6);
  ResetClock = value.substr(7);
  return TRUE;
}

// Writes to the caller's strings and leaves ErrorCode and ErrorMessage alone, so an error on one
// element does not mark the whole answer as failed.
BOOL CXMLParser::ReadErrAttributes(const MSXML2::IXMLDOMElement& element, std::string* code, std::string* message) {
  *code = GetAttributeOr(element, "ErrCode", "");
  *message = GetAttributeOr(element, "ErrMsg", "");
  return !code->empty() || !message->empty();
}

int CXMLParser::GetLotSize(const char* symbol, void* context) const {
  // 1000 is the lot size when there is no provider or no context to ask it with.
  if (!lotSizeProvider_ || !context) return 1000;
  return lotSizeProvider_->GetLotSize(symbol, context);
}

const char* CXMLParser::GetBrokerCodeText() { return TSLoadString(IDS_TS_BROKERNAME); }
