// Reading the answers of the account views: the rows under /Info/Data of a MIX answer, each
// row's fields by a field table, and a row's nested legs.
#pragma once
#include <functional>
#include <vector>

#include "clientlibs/goxTrade/CTradeViewParser.h"
#include "platform/xml/msxml.h"

namespace holm {

using Fields = std::vector<CString>;

// The table's fields of an element (missing ones empty).
Fields ReadFields(const MSXML2::IXMLDOMNode& element, const ViewFieldDef* table);
// Calls fn with each row element of the answer's data; FALSE for a text that is no answer.
BOOL ForEachRow(LPCSTR answer, const std::function<void(const MSXML2::IXMLDOMNode&)>& fn);
// The first element child of that tag, and every element child; null / empty when none.
MSXML2::IXMLDOMNode ChildElement(const MSXML2::IXMLDOMNode& node, LPCSTR tag);
std::vector<MSXML2::IXMLDOMNode> ChildElements(const MSXML2::IXMLDOMNode& node);
// An attribute of the first element of that path of the answer ("" when absent).
CString AnswerAttribute(LPCSTR answer, LPCSTR path, LPCSTR name);
// The answer has an element at that path.
BOOL AnswerHasElement(LPCSTR answer, LPCSTR path);
// A date YYYYMMDD of a text; 0 when it is not a valid date.
long DateOf(const CString& text);

}  // namespace holm
