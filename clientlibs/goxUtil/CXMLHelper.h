// Parsing into a DOM document in one call. White-space-only text between elements is dropped, so
// an element's child list holds its elements only. On failure the document is left as it was.
#pragma once
#include "platform/mfc/CString.h"
#include "platform/xml/msxml.h"

class CXMLHelper {
 public:
  static BOOL ParseXML(LPCSTR szXml, MSXML2::IXMLDOMDocument& doc, CString* pError = nullptr);
  static BOOL ParseXMLFile(LPCSTR szPath, MSXML2::IXMLDOMDocument& doc, CString* pError = nullptr);
};

// Values of a node's attributes.
class CXmlUtil {
 public:
  // The attribute's text; FALSE, with the text emptied, when the node or attribute is missing.
  static BOOL GetAttr(const MSXML2::IXMLDOMNode& node, LPCSTR szName, CString& strValue);
  // The attribute as a decimal integer; FALSE, value unchanged, when missing or not a number.
  static BOOL GetAttr(const MSXML2::IXMLDOMNode& node, LPCSTR szName, int& nValue);
  // A number held by the attribute of that name or, failing that, by the text of the child
  // element of that name; FALSE, value unchanged, when neither holds a number.
  static BOOL GetValue(const MSXML2::IXMLDOMNode& node, LPCSTR szName, double& dValue);
  static BOOL GetValue(const MSXML2::IXMLDOMNode& node, LPCSTR szName, CString& strValue);
};
