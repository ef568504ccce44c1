// Loading answers and reading values out of them.
#pragma once

#include <string>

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
