/*
 * Turns the text of an answer into rows, fields, attributes and dates for the account views.
 * Functions that take an answer text parse it anew on each call and keep nothing, so reading
 * several attributes costs several parses. ForEachRow hands the row nodes to a callback, which can
 * pass them to ReadFields with its own field table.
 */
#include "miratholm/trade/broker/HolmAnswer.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "clientlibs/goxUtil/CXMLHelper.h"
#include "platform/mfc/CPtrArray.h"

namespace holm {

Fields ReadFields(const MSXML2::IXMLDOMNode& element, const ViewFieldDef* table) {
  Fields out;
  CPtrArray rows;
  if (CTradeViewParser::ParseOneRow(element, table, &rows) && rows.GetSize() > 0) {
    auto* row = static_cast<CStringArray*>(rows.GetAt(0));
    for (INT_PTR i = 0; i < row->GetSize(); ++i) out.push_back(row->GetAt(i));
  }
  // Must stay after the copy loop, which reads the rows. It also runs when the parse failed; the
  // result is then empty.
  CTradeViewParser::FreeRows(&rows);
  return out;
}

BOOL ForEachRow(LPCSTR answer, const std::function<void(const MSXML2::IXMLDOMNode&)>& fn) {
  if (answer == nullptr || *answer == '\0') return FALSE;
  MSXML2::IXMLDOMDocument doc;
  if (!CXMLHelper::ParseXML(answer, doc)) return FALSE;
  MSXML2::IXMLDOMNodeList list = doc.selectNodes("/Result/Data/Info/Data/*");
  // The wrapped form is tried first, then the bare one. Neither having rows still returns TRUE, so
  // TRUE means the text was parsed, not that fn was called.
  if (!list || list.Getlength() == 0) list = doc.selectNodes("/Info/Data/*");
  if (!list) return TRUE;
  for (long i = 0; i < list.Getlength(); ++i) {
    MSXML2::IXMLDOMNode node = list.Getitem(i);
    if (node.GetnodeType() == MSXML2::NODE_ELEMENT && node.GetnodeName() == "Row") fn(node);
  }
  return TRUE;
}

MSXML2::IXMLDOMNode ChildElement(const MSXML2::IXMLDOMNode& node, LPCSTR tag) {
  return node ? node.FirstChildElement(tag) : MSXML2::IXMLDOMNode();
}

std::vector<MSXML2::IXMLDOMNode> ChildElements(const MSXML2::IXMLDOMNode& node) {
  std::vector<MSXML2::IXMLDOMNode> out;
  if (!node) return out;
  for (MSXML2::IXMLDOMNode c = node.FirstChildElement(); c; c = c.NextSiblingElement()) out.push_back(c);
  return out;
}

CString AnswerAttribute(LPCSTR answer, LPCSTR path, LPCSTR name) {
  if (answer == nullptr || *answer == '\0') return CString();
  MSXML2::IXMLDOMDocument doc;
  if (!CXMLHelper::ParseXML(answer, doc)) return CString();
  MSXML2::IXMLDOMNode node = doc.selectSingleNode(path);
  if (!node || node.GetnodeType() != MSXML2::NODE_ELEMENT) return CString();
  MSXML2::IXMLDOMElement e(node);
  std::optional<std::string> v = e.getAttribute(name);
  return v ? CString(v->c_str()) : CString();
}

BOOL AnswerHasElement(LPCSTR answer, LPCSTR path) {
  if (answer == nullptr || *answer == '\0') return FALSE;
  MSXML2::IXMLDOMDocument doc;
  if (!CXMLHelper::ParseXML(answer, doc)) return FALSE;
  MSXML2::IXMLDOMNode node = doc.selectSingleNode(path);
  return node && node.GetnodeType() == MSXML2::NODE_ELEMENT;
}

long DateOf(const CString& text) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // The whole text must be a number: "20240307x" gives 0. An empty text is read as 0 and so gives
  // 0 too.
  if (end == nullptr || *end != '\0' || !CTradeViewParser::IsValidDate(v)) return 0;
  return v;
}

}  // namespace holm
