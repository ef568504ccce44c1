/*
 * Parses answer text into a DOM document and reads values out of it by path, attribute or child
 * name. The loaders work on a local document and fill the caller's only on success, so a failed
 * load leaves it empty. SelectInt builds on SelectText, which takes an element's text through
 * AppendRawText. No state is kept between calls.
 */
#include "tsholm/xml/AnswerXml.h"

#include <climits>

namespace {

// The text of every text and CDATA descendant, as it stands: the DOM's own text property trims
// the white space around an element's text, and a value with a leading blank must not pass for
// a number. Walked by the tree's links in document order, so that an answer nested as deep as
// a hostile server likes cannot run the stack out.
void AppendRawText(const MSXML2::IXMLDOMNode& node, std::string* out) {
  MSXML2::IXMLDOMNode child = node.GetfirstChild();
  while (child) {
    MSXML2::DOMNodeType type = child.GetnodeType();
    if (type == MSXML2::NODE_TEXT || type == MSXML2::NODE_CDATA_SECTION) {
      *out += child.GetnodeValue();
    } else if (type == MSXML2::NODE_ELEMENT) {
      // An element with children is entered here; an empty one goes on to the sibling search, as
      // text does.
      if (MSXML2::IXMLDOMNode first = child.GetfirstChild()) {
        child = first;
        continue;
      }
    }
    // Climbs until a node has a next sibling. Reaching the start node ends the walk before its own
    // siblings, whose text belongs to other values. With 7 inside b inside a, it climbs from the
    // text to b, to a, and stops at the start node.
    while (!child.GetnextSibling()) {
      child = child.GetparentNode();
      if (!child || child.IsSameNode(node)) return;
    }
    child = child.GetnextSibling();
  }
}

}  // namespace

bool LoadAnswerDocument(const char* text, MSXML2::IXMLDOMDocument* out) {
  *out = MSXML2::IXMLDOMDocument();
  if (!text) return false;
  try {
    MSXML2::IXMLDOMDocument doc;
    if (doc.CreateInstance(MSXML2::CLSID_DOMDocument30) < 0) return false;
    doc->PutvalidateOnParse(false);
    // Loading must be synchronous for loadXML's result to be the final verdict.
    doc->Putasync(false);
    if (!doc->loadXML(text)) return false;
    *out = doc;
    return true;
  } catch (...) {
    return false;
  }
}

bool LoadXmlText(const char* text, MSXML2::IXMLDOMElement* out) {
  *out = MSXML2::IXMLDOMElement();
  if (!text || !*text) return false;
  try {
    MSXML2::IXMLDOMDocument doc;
    if (doc.CreateInstance(MSXML2::CLSID_DOMDocument30) < 0) return false;
    doc->Putasync(false);
    if (!doc->loadXML(text) || doc->GetparseError().GeterrorCode() != 0) return false;
    MSXML2::IXMLDOMElement root = doc->GetdocumentElement();
    if (!root) return false;
    *out = root;
    return true;
  } catch (...) {
    return false;
  }
}

bool SelectText(const MSXML2::IXMLDOMNode& node, const char* path, std::string* out) {
  if (!node) return false;
  MSXML2::IXMLDOMNode found = node.selectSingleNode(path);
  if (!found) return false;
  // An element keeps its white space, so a blank before a 5 stays and SelectInt refuses it; other
  // nodes give the DOM's text property.
  if (found.GetnodeType() == MSXML2::NODE_ELEMENT) {
    std::string text;
    AppendRawText(found, &text);
    *out = std::move(text);
  } else {
    *out = found.Gettext();
  }
  return true;
}

bool SelectInt(const MSXML2::IXMLDOMNode& node, const char* path, int* out) {
  std::string text;
  if (!SelectText(node, path, &text)) return false;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    // Checked after each digit, so the long long cannot overflow however many digits come:
    // 2147483647 is read, 2147483648 refused.
    if (value > INT_MAX) return false;
  }
  *out = static_cast<int>(value);
  return true;
}

bool GetAttrText(const MSXML2::IXMLDOMElement& element, const char* name, std::string* out) {
  if (!element) return false;
  std::optional<std::string> value = element.getAttribute(name);
  if (!value) return false;
  *out = std::move(*value);
  return true;
}

std::string GetAttributeOr(const MSXML2::IXMLDOMElement& element, const char* name, const char* fallback) {
  std::string value;
  // An empty value counts as found; the fallback serves only a missing attribute or a null
  // element.
  if (GetAttrText(element, name, &value)) return value;
  return fallback ? fallback : "";
}

MSXML2::IXMLDOMNode FirstChildElement(const MSXML2::IXMLDOMNode& node, std::string_view name) {
  if (name.empty()) return MSXML2::IXMLDOMNode();  // no element is named ""
  return node.FirstChildElement(name);
}

void ChildElements(const MSXML2::IXMLDOMNode& node, std::string_view name, std::vector<MSXML2::IXMLDOMNode>* out) {
  if (name.empty()) return;
  for (MSXML2::IXMLDOMNode child = node.FirstChildElement(name); child; child = child.NextSiblingElement(name))
    out->push_back(child);
}

MSXML2::IXMLDOMNode SelectResult(const MSXML2::IXMLDOMNode& node, std::string_view child) {
  if (!node) return MSXML2::IXMLDOMNode();
  MSXML2::IXMLDOMNode root = node;
  while (root && root.GetnodeType() != MSXML2::NODE_DOCUMENT) root = root.GetparentNode();
  if (!root) {
    // An attribute, or a node outside the document's tree: the path itself decides.
    std::string path = "/Result";
    if (!child.empty()) (path += '/') += child;
    return node.selectSingleNode(path.c_str());
  }
  // With a child name, a Result that lacks it is passed over and the next one tried, as the path
  // would do.
  for (MSXML2::IXMLDOMNode result = root.FirstChildElement("Result"); result;
       result = result.NextSiblingElement("Result")) {
    if (child.empty()) return result;
    MSXML2::IXMLDOMNode found = FirstChildElement(result, child);
    if (found) return found;
  }
  return MSXML2::IXMLDOMNode();
}
