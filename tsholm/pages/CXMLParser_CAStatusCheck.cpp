#include "tsholm/pages/CXMLParser_CAStatusCheck.h"

#include "tsholm/xml/AnswerXml.h"
#include "tsholm/xml/CTradeResultWriter.h"

BOOL CXMLParser_CAStatusCheck::ParsePageData(const MSXML2::IXMLDOMNode& resultNode, CTradeResultWriter* result) {
  MSXML2::IXMLDOMNodeList list = resultNode.selectNodes("Data/CA");
  long count = list ? list.Getlength() : 0;
  if (count == 0) return FALSE;
  std::string xml = "<Info><Data>";
  for (long i = 0; i < count; ++i) {
    try {
      MSXML2::IXMLDOMElement ca(list.Getitem(i));
      std::string type;
      if (ca && GetAttrText(ca, "Type", &type) && !type.empty()) xml += ca.Getxml();
    } catch (...) {
      // One element that cannot be read is left out; the others still answer.
    }
  }
  xml += "</Data></Info>";
  result->SetInfoXml(xml);
  return TRUE;
}
