// What the logs may show of a form body: the body decoded for reading, with every secret
// (enciphered password, request tokens, certificate signature values) replaced by "***".
#pragma once

#include <string>
#include <string_view>

// Masks the values of u4, t0, t1 and ca0..ca5 in the raw (escaped) body, then decodes escapes
// and '+', then masks the content of the CA0..CA5 elements of a block request.
std::string MaskedBodyForLog(std::string_view rawBody);
