// XML text for the files and answers the program and its simulated peers write by hand (not
// through the DOM): an attribute value with the characters that would end it or break the
// document written as references.
#pragma once

#include <string>
#include <string_view>

// & < > ' " as entities, so the value may stand between either quote. With whitespace, tab,
// newline and carriage return as character references too, so that a reader's normalisation of
// attribute values gives them back. Every byte written so is below 0x40, never the second byte
// of a double-byte character: code-page text passes through whole.
std::string XmlAttrEscape(std::string_view text, bool whitespace = false);
