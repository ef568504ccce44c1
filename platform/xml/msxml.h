// MSXML's DOM (version 3.0 semantics) as plain C++ classes in the shape of the smart pointers
// that the type-library import generates: `MSXML2::IXMLDOMDocumentPtr doc; doc.CreateInstance(
// MSXML2::CLSID_DOMDocument30); doc->loadXML(text); MSXML2::IXMLDOMNodePtr n =
// doc->selectSingleNode("/Result/Data");`. A "Ptr" is a cheap handle (copying shares the same
// node); `ptr->m()` and `ptr.m()` are the same call; a null handle tests false and == NULL.
// Property getters are named GetX/PutX as the import names them (Gettext, Getxml, GetnodeName).
//
// Text crosses as bytes of the active code page (Big5 by default), where MSXML would take and give
// BSTRs that the caller converts from and to that code page: loadXML takes code-page text, every
// getter gives code-page text, a file that declares another encoding (or has a BOM) is converted
// on load and converted back on save. Numeric character references come out in the code page.
//
// Selection is XPath 1.0 (MSXML 3.0's "SelectionLanguage" property is accepted and ignored).
// White space only text nodes are dropped while loading unless preserveWhiteSpace is set, and
// Gettext trims the white space around the text of an element, as MSXML does then.
//
// Lifetime: nodes keep their document alive; a node taken out of the tree (removeChild) or not
// yet put in (createElement) stays valid; loadXML on a document leaves older node handles valid
// but detached from it. A document and its nodes belong to one thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/wintypes.h"

namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
}  // namespace pugi

namespace MSXML2 {

enum DOMNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12,
};

// Class ids the program creates documents by.
extern const CLSID CLSID_DOMDocument;    // {F6D90F11-9C73-11D3-B32E-00C04F990BB4}, "Msxml2.DOMDocument"
extern const CLSID CLSID_DOMDocument30;  // {F5078F32-C551-11D3-89B9-0000F81FE221}, "Msxml2.DOMDocument.3.0"
extern const CLSID CLSID_DOMDocument60;  // {88D96A05-F192-11D4-A65F-0040963251E5}, "Msxml2.DOMDocument.6.0"

// Returned by CreateInstance for a class that is not an XML document.
#define XML_E_CLASSNOTREG ((HRESULT)0x80040154L)

namespace detail {
struct DocState;
struct DocObject;
struct NodeListState;
}  // namespace detail

class IXMLDOMNode;
class IXMLDOMElement;
class IXMLDOMAttribute;
class IXMLDOMNodeList;
class IXMLDOMNamedNodeMap;
class IXMLDOMParseError;
class IXMLDOMDocument;

// Any node: element, attribute, text, CDATA, comment, processing instruction, document.
class IXMLDOMNode {
 public:
  IXMLDOMNode() = default;
  IXMLDOMNode(std::nullptr_t) {}

  explicit operator bool() const { return kind_ != NODE_INVALID; }
  bool operator==(std::nullptr_t) const { return kind_ == NODE_INVALID; }
  bool operator!=(std::nullptr_t) const { return kind_ != NODE_INVALID; }
  // Same node of the same document.
  bool IsSameNode(const IXMLDOMNode& other) const;
  IXMLDOMNode* operator->() { return this; }
  const IXMLDOMNode* operator->() const { return this; }
  void Release() { *this = IXMLDOMNode(); }

  DOMNodeType GetnodeType() const { return kind_; }
  // "#document", "#text", "#cdata-section", "#comment", the tag, attribute name or PI target.
  std::string GetnodeName() const;
  // GetnodeName as a view into the document, for readers that only compare names: no copy. It
  // holds until the node is renamed or its document is reloaded or goes.
  std::string_view NodeNameView() const;
  // Text of text, CDATA, comment, PI and attribute nodes; empty for the others.
  std::string GetnodeValue() const;
  HRESULT PutnodeValue(const char* value);
  // Text of all descendants in document order (attribute: its value).
  std::string Gettext() const;
  // Replaces the children by one text node (attribute: sets the value).
  HRESULT Puttext(const char* text);
  // Outer XML of the node (document: declaration and every top-level node, each ended by CRLF).
  std::string Getxml() const;

  IXMLDOMNode GetparentNode() const;
  IXMLDOMNode GetfirstChild() const;
  IXMLDOMNode GetlastChild() const;
  IXMLDOMNode GetnextSibling() const;
  IXMLDOMNode GetpreviousSibling() const;
  IXMLDOMNodeList GetchildNodes() const;
  // Element steps for readers that walk a tree by tag (the XPath steps "tag" and
  // "following-sibling::tag[1]"): the first element child named tag, or the next element sibling
  // so named; an empty tag takes any element. Null when there is none. The nodes passed over
  // are not handed out, so a step costs one handle however many nodes it skips.
  IXMLDOMNode FirstChildElement(std::string_view tag = {}) const;
  IXMLDOMNode NextSiblingElement(std::string_view tag = {}) const;
  // Attributes of an element; a null map for every other node.
  IXMLDOMNamedNodeMap Getattributes() const;
  IXMLDOMDocument GetownerDocument() const;
  bool hasChildNodes() const;

  // First node selected by an XPath expression from this node; null when none or when the
  // expression is not valid XPath.
  IXMLDOMNode selectSingleNode(const char* xpath) const;
  // Every selected node in document order; a null list when the expression is not valid.
  IXMLDOMNodeList selectNodes(const char* xpath) const;

  // Tree changes. A node of another document is copied in; a node already in the tree moves.
  // Return the inserted (or removed) node, null on failure.
  IXMLDOMNode appendChild(const IXMLDOMNode& child);
  IXMLDOMNode insertBefore(const IXMLDOMNode& child, const IXMLDOMNode& refChild);
  IXMLDOMNode removeChild(const IXMLDOMNode& child);
  IXMLDOMNode cloneNode(bool deep) const;

 protected:
  friend struct detail::DocState;
  friend class IXMLDOMNodeList;
  friend class IXMLDOMNamedNodeMap;
  friend class IXMLDOMDocument;
  IXMLDOMNode(std::shared_ptr<detail::DocState> doc, pugi::xml_node_struct* node,
              pugi::xml_attribute_struct* attr);

  std::shared_ptr<detail::DocState> doc_;        // the tree the node lives in
  std::shared_ptr<detail::DocObject> obj_;       // set for the document node: follows its loads
  pugi::xml_node_struct* node_ = nullptr;        // the node, or the element owning attr_
  pugi::xml_attribute_struct* attr_ = nullptr;   // set for attribute nodes
  DOMNodeType kind_ = NODE_INVALID;
};
typedef IXMLDOMNode IXMLDOMNodePtr;
typedef IXMLDOMNode IXMLDOMText;
typedef IXMLDOMNode IXMLDOMTextPtr;
typedef IXMLDOMNode IXMLDOMProcessingInstruction;
typedef IXMLDOMNode IXMLDOMProcessingInstructionPtr;
typedef IXMLDOMNode IXMLDOMComment;
typedef IXMLDOMNode IXMLDOMCommentPtr;

// An attribute node. Converting another node kind gives a null handle.
class IXMLDOMAttribute : public IXMLDOMNode {
 public:
  IXMLDOMAttribute() = default;
  IXMLDOMAttribute(std::nullptr_t) {}
  IXMLDOMAttribute(const IXMLDOMNode& node);
  IXMLDOMAttribute* operator->() { return this; }
  const IXMLDOMAttribute* operator->() const { return this; }

  std::string Getname() const { return GetnodeName(); }
  std::string Getvalue() const { return GetnodeValue(); }
  HRESULT Putvalue(const char* value) { return PutnodeValue(value); }
};
typedef IXMLDOMAttribute IXMLDOMAttributePtr;

// An element node. Converting another node kind gives a null handle (as QueryInterface would).
class IXMLDOMElement : public IXMLDOMNode {
 public:
  IXMLDOMElement() = default;
  IXMLDOMElement(std::nullptr_t) {}
  IXMLDOMElement(const IXMLDOMNode& node);
  IXMLDOMElement* operator->() { return this; }
  const IXMLDOMElement* operator->() const { return this; }

  std::string GettagName() const { return GetnodeName(); }
  // The attribute's value; std::nullopt when the element has no such attribute (MSXML's VT_NULL),
  // an empty text when the attribute is present and empty.
  std::optional<std::string> getAttribute(const char* name) const;
  IXMLDOMAttribute getAttributeNode(const char* name) const;
  // getAttribute as a view into the document (no copy); it holds until the element's attributes
  // change or its document is reloaded or goes.
  std::optional<std::string_view> GetAttributeView(const char* name) const;
  // Every attribute in document order (repeated names included), read in one pass, for readers
  // that take many of an element's attributes: out's contents are replaced, empty for a null
  // handle. The views point into the document and hold until its attributes change.
  struct AttributeView {
    std::string_view name, value;
  };
  void GetAttributeViews(std::vector<AttributeView>* out) const;
  HRESULT setAttribute(const char* name, const char* value);
  HRESULT removeAttribute(const char* name);
  // Descendant elements of that tag ("*" for all) in document order.
  IXMLDOMNodeList getElementsByTagName(const char* tagName) const;
};
typedef IXMLDOMElement IXMLDOMElementPtr;

// A list of nodes (a selection or the children of a node), with MSXML's cursor.
class IXMLDOMNodeList {
 public:
  IXMLDOMNodeList() = default;
  IXMLDOMNodeList(std::nullptr_t) {}
  explicit operator bool() const { return state_ != nullptr; }
  bool operator==(std::nullptr_t) const { return state_ == nullptr; }
  bool operator!=(std::nullptr_t) const { return state_ != nullptr; }
  IXMLDOMNodeList* operator->() { return this; }
  const IXMLDOMNodeList* operator->() const { return this; }
  void Release() { state_.reset(); }

  long Getlength() const;
  // Null for an index out of range.
  IXMLDOMNode Getitem(long index) const;
  // The node at the cursor, then the cursor moves on; null after the last one.
  IXMLDOMNode nextNode();
  void reset();

 private:
  friend class IXMLDOMNode;
  friend class IXMLDOMElement;
  explicit IXMLDOMNodeList(std::shared_ptr<detail::NodeListState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::NodeListState> state_;
};
typedef IXMLDOMNodeList IXMLDOMNodeListPtr;
typedef IXMLDOMNodeList IXMLDOMSelection;
typedef IXMLDOMNodeList IXMLDOMSelectionPtr;

// The attributes of one element, in document order.
class IXMLDOMNamedNodeMap {
 public:
  IXMLDOMNamedNodeMap() = default;
  IXMLDOMNamedNodeMap(std::nullptr_t) {}
  explicit operator bool() const { return element_ != nullptr; }
  bool operator==(std::nullptr_t) const { return element_ == nullptr; }
  bool operator!=(std::nullptr_t) const { return element_ != nullptr; }
  IXMLDOMNamedNodeMap* operator->() { return this; }
  const IXMLDOMNamedNodeMap* operator->() const { return this; }
  void Release() { *this = IXMLDOMNamedNodeMap(); }

  long Getlength() const;
  IXMLDOMNode Getitem(long index) const;
  // Null when the element has no attribute of that name.
  IXMLDOMNode getNamedItem(const char* name) const;
  IXMLDOMNode removeNamedItem(const char* name);

 private:
  friend class IXMLDOMNode;
  IXMLDOMNamedNodeMap(std::shared_ptr<detail::DocState> doc, pugi::xml_node_struct* element)
      : doc_(std::move(doc)), element_(element) {}
  std::shared_ptr<detail::DocState> doc_;
  pugi::xml_node_struct* element_ = nullptr;
};
typedef IXMLDOMNamedNodeMap IXMLDOMNamedNodeMapPtr;

// The outcome of the last load. errorCode 0 means the load succeeded.
class IXMLDOMParseError {
 public:
  IXMLDOMParseError* operator->() { return this; }
  const IXMLDOMParseError* operator->() const { return this; }
  long GeterrorCode() const { return errorCode_; }
  std::string Getreason() const { return reason_; }
  std::string GetsrcText() const { return srcText_; }
  std::string Geturl() const { return url_; }
  long Getline() const { return line_; }
  long Getlinepos() const { return linepos_; }
  long GetfilePos() const { return filepos_; }

 private:
  friend struct detail::DocObject;
  long errorCode_ = 0;
  std::string reason_, srcText_, url_;
  long line_ = 0, linepos_ = 0, filepos_ = 0;
};
typedef IXMLDOMParseError IXMLDOMParseErrorPtr;

// The document. A default-constructed handle is null until CreateInstance; copies share the
// same document, as smart pointers to one COM object do.
class IXMLDOMDocument : public IXMLDOMNode {
 public:
  IXMLDOMDocument() = default;
  IXMLDOMDocument(std::nullptr_t) {}
  IXMLDOMDocument(const IXMLDOMNode& node);  // null unless the node is a document
  IXMLDOMDocument* operator->() { return this; }
  const IXMLDOMDocument* operator->() const { return this; }
  void Release() { *this = IXMLDOMDocument(); }

  // A new, empty document. Accepts the class ids above, their text form in braces and the
  // ProgIDs "Msxml2.DOMDocument", "Msxml2.DOMDocument.3.0", "Msxml2.DOMDocument.6.0",
  // "Microsoft.XMLDOM"; anything else gives XML_E_CLASSNOTREG.
  HRESULT CreateInstance(REFCLSID clsid);
  HRESULT CreateInstance(const char* progIdOrClsid);

  // Parses code-page text (the declared encoding is ignored, as for a BSTR). On failure the
  // document is empty and GetparseError tells why.
  bool loadXML(const char* text);
  // Parses a file (Windows or POSIX path) in its declared encoding.
  bool load(const char* path);
  // Writes the document to a file in its declared encoding (UTF-8 when none is declared).
  HRESULT save(const char* path) const;

  IXMLDOMElement GetdocumentElement() const;
  HRESULT putref_documentElement(const IXMLDOMElement& element);
  IXMLDOMParseError GetparseError() const;

  bool Getasync() const;
  void Putasync(bool async);  // loads are always synchronous; the flag is kept for readers
  bool GetvalidateOnParse() const;
  void PutvalidateOnParse(bool validate);  // no DTD validation is done either way
  bool GetpreserveWhiteSpace() const;
  void PutpreserveWhiteSpace(bool preserve);
  bool GetresolveExternals() const;
  void PutresolveExternals(bool resolve);  // external entities are never fetched
  // "SelectionLanguage" ("XPath" or "XSLPattern") and "SelectionNamespaces" are accepted.
  HRESULT setProperty(const char* name, const char* value);

  IXMLDOMElement createElement(const char* tagName);
  IXMLDOMNode createTextNode(const char* data);
  IXMLDOMNode createCDATASection(const char* data);
  IXMLDOMNode createComment(const char* data);
  IXMLDOMNode createProcessingInstruction(const char* target, const char* data);
  IXMLDOMAttribute createAttribute(const char* name);

 private:
  friend class IXMLDOMNode;
  detail::DocObject* Object() const { return obj_.get(); }
};
typedef IXMLDOMDocument IXMLDOMDocumentPtr;
typedef IXMLDOMDocument IXMLDOMDocument2;
typedef IXMLDOMDocument IXMLDOMDocument2Ptr;
typedef IXMLDOMDocument IXMLDOMDocument3;
typedef IXMLDOMDocument IXMLDOMDocument3Ptr;
typedef IXMLDOMDocument DOMDocument30;

}  // namespace MSXML2
