// Base64 (RFC 4648: the standard alphabet, "=" as pad, no line breaks), the program's one codec.
// Bytes for data that must come back whole (stored values, drawings, digests), and the text
// forms the session shell and its callers use. No state; any thread.
#pragma once
#include <string>

std::string EncodeBase64(const std::string& bytes);
// Strict: FALSE (bytes untouched) for a text that is not Base64: a length that is no multiple of
// four, a character outside the alphabet, or padding anywhere but the last two places.
bool DecodeBase64(const std::string& text, std::string* bytes);

// The text's bytes up to its zero; an empty text (or NULL) gives "".
std::string Base64Encode(const char* text);
// Lenient, group by group: fewer than four characters left empties the whole result; a group
// with a character outside the alphabet (or a pad in its first two places) is dropped and the
// next groups still decoded; the result ends at its first zero byte, so a pad ends the text.
std::string Base64Decode(const char* text);
