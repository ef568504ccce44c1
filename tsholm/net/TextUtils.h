// Text functions shared by the request encoding, the result XML and the answer reader.
//
// Texts are bytes of the active code page; none of these converts code pages. A Big5 character
// is two bytes, and each is escaped on its own where escaping applies.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Letters and digits stay, a blank becomes "+", every other byte "%XX" (upper-case hex); the
// byte 0 ends the text.
std::string UrlEscape(std::string_view text);
// UrlEscape written at out, which has room for 3 * text.size() bytes; the end of what it wrote.
char* UrlEscapeInto(char* out, std::string_view text);
// "+" becomes a blank and "%XX" (upper-case hex) its byte. A "%" without two upper-case hex
// digits, or an escape of the byte 0, ends the result there.
std::string UrlUnescape(std::string_view text);
// UrlUnescape appended to out.
void AppendUrlUnescaped(std::string& out, std::string_view text);
// Standard alphabet with "=" padding, no line breaks.
std::string Base64EncodeBytes(const void* bytes, size_t length);
// & < > " ' replaced by their entities; a text without them comes back unchanged.
std::string XmlEscape(std::string_view text);
// A CDATA section holding text; a "]]>" inside is split across two sections so the text
// cannot end the section early.
std::string CDataSection(std::string_view text);
// The items with the separator between them.
std::string JoinTexts(const std::vector<std::string>& items, char separator);
// The decimal digits of value (a '-' first when negative) appended, padded on the left with `pad`
// to at least `width` characters, as printf's "%*lld" ("%0*lld" with '0') writes them.
void AppendDecimal(std::string& out, long long value, int width = 0, char pad = ' ');
// Orders (a1, a2) against (b1, b2): first numbers first, then second numbers; -1, 0 or 1.
int ComparePairs(int a1, int a2, int b1, int b2);
