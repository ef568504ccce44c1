#include "platform/xml/xmltext.h"

std::string XmlAttrEscape(std::string_view text, bool whitespace) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += whitespace ? "&#10;" : "\n"; break;
      case '\r': out += whitespace ? "&#13;" : "\r"; break;
      case '\t': out += whitespace ? "&#9;" : "\t"; break;
      default: out += c;
    }
  }
  return out;
}
