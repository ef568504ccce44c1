// The XML library over pugixml: documents loaded from text or files, XPath selection of single
// nodes, attributes read as text, and atomic saving with the output format of the caller's
// choice. Texts cross in the active code page (pugixml keeps UTF-8 inside).
//
// A node, attribute or document handle keeps the document alive; a handle that names nothing
// reads as empty (empty names and values, null children) and is never an error. A load that
// fails keeps the document's previous content.
#pragma once
#include <memory>

#include "platform/mfc/CString.h"

namespace pugi {
class xml_document;
struct xml_node_struct;
struct xml_attribute_struct;
}  // namespace pugi

// pugixml's parse options, as numbers the callers pass.
enum : unsigned int {
  RUSK_PARSE_DEFAULT = 116,  // CDATA, escapes, end-of-line and attribute white-space normalisation
};
// Output formats.
enum : unsigned int {
  RUSK_FORMAT_INDENT = 1,
  RUSK_FORMAT_RAW = 4,
  RUSK_FORMAT_NO_DECLARATION = 8,
};
// pugixml's node kinds for AppendChild.
enum : int {
  RUSK_NODE_ELEMENT = 2,
  RUSK_NODE_PCDATA = 3,
  RUSK_NODE_CDATA = 4,
  RUSK_NODE_COMMENT = 5,
  RUSK_NODE_DECLARATION = 7,
};

class CPugiXmlAttribute {
 public:
  CPugiXmlAttribute() = default;
  BOOL IsNull() const { return m_attr == nullptr; }
  CString Name() const;
  CString Value() const;  // "" for a null attribute
  BOOL SetValue(LPCSTR szValue);

 private:
  friend class CPugiXmlNode;
  std::shared_ptr<pugi::xml_document> m_doc;
  pugi::xml_attribute_struct* m_attr = nullptr;
};

class CPugiXmlNode {
 public:
  CPugiXmlNode() = default;
  BOOL IsNull() const { return m_node == nullptr; }
  CString Name() const;
  // The text of the node's first text or CDATA child.
  CString Text() const;
  CPugiXmlAttribute Attribute(LPCSTR szName) const;
  CPugiXmlNode Child(LPCSTR szName) const;
  // The first node an XPath query relative to this node selects; null when none, or when the
  // query is not valid XPath.
  CPugiXmlNode SelectSingleNode(LPCSTR szXPath) const;

  CPugiXmlNode AppendChild(LPCSTR szElementName);
  CPugiXmlNode AppendChild(int nKind);
  // Sets the attribute, adding it when missing.
  CPugiXmlAttribute SetAttribute(LPCSTR szName, LPCSTR szValue);
  BOOL SetText(LPCSTR szText);

 protected:
  std::shared_ptr<pugi::xml_document> m_doc;
  pugi::xml_node_struct* m_node = nullptr;
};

class CPugiXmlDocument : public CPugiXmlNode {
 public:
  CPugiXmlDocument();

  BOOL LoadXml(LPCSTR szXml, unsigned int nOptions = RUSK_PARSE_DEFAULT);
  // A file in UTF-8 (with or without a byte-order mark) or in the encoding its declaration
  // names, when that is the active code page's (big5, gb2312, gbk).
  BOOL LoadFile(LPCSTR szPath, unsigned int nOptions = RUSK_PARSE_DEFAULT);
  // Written in UTF-8 through a temporary file renamed over the old one; FALSE, the old file
  // untouched, when it cannot be written.
  BOOL SaveFile(LPCSTR szPath, LPCSTR szIndent = "  ", unsigned int nFormat = RUSK_FORMAT_INDENT) const;
  CString GetXml(LPCSTR szIndent = "  ", unsigned int nFormat = RUSK_FORMAT_RAW) const;
  CPugiXmlNode DocumentElement() const;
  // Why the last load or save failed.
  const CString& GetLastError() const { return m_strError; }

 private:
  BOOL Parse(const std::string& utf8, unsigned int nOptions, LPCSTR szWhat);
  mutable CString m_strError;
};
