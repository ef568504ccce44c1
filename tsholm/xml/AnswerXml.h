// Loading answers and reading values out of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/msxml.h"

// Loads an answer text (active code page) into a new DOM document; FALSE when the text is not
// well-formed XML or the document cannot be created.
bool LoadAnswerDocument(const char* text, MSXML2::IXMLDOMDocument* out);
// Loads a text and hands out its document element (the init document).
bool LoadXmlText(const char* text, MSXML2::IXMLDOMElement* out);
// The text of the first node that path selects from node; FALSE when nothing is selected.
bool SelectText(const MSXML2::IXMLDOMNode& node, const char* path, std::string* out);
// SelectText, TRUE only when every character is a decimal digit (an empty text gives 0); out
// is left unchanged otherwise. A value beyond int stays unread too.
bool SelectInt(const MSXML2::IXMLDOMNode& node, const char* path, int* out);
// The attribute's value; FALSE and out unchanged when it is missing.
bool GetAttrText(const MSXML2::IXMLDOMElement& element, const char* name, std::string* out);
// The attribute's value, or the default when it is missing.
std::string GetAttributeOr(const MSXML2::IXMLDOMElement& element, const char* name, const char* fallback);
// The first element child of node named name (null when none), as the XPath step "name"
// selects it, without evaluating an expression.
MSXML2::IXMLDOMNode FirstChildElement(const MSXML2::IXMLDOMNode& node, std::string_view name);
// Appends every element child of node named name, in document order (the XPath step "name").
void ChildElements(const MSXML2::IXMLDOMNode& node, std::string_view name, std::vector<MSXML2::IXMLDOMNode>* out);
// What "/Result" (child empty) or "/Result/<child>" selects first from any node of an answer's
// document, found by walking the tree: every answer asks for these, and walking a few nodes
// costs a fraction of evaluating the path.
MSXML2::IXMLDOMNode SelectResult(const MSXML2::IXMLDOMNode& node, std::string_view child = {});
