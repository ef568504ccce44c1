// The maker's JSON library: jsoncpp's classes (Json::Value, Json::Reader, the writers), plus
// code-page-safe reading and writing.
//
// The program's texts are code-page bytes (Big5 or GBK), and a trail byte of a double-byte
// character may be '\' or '"'. jsoncpp reads and writes bytes as if they were UTF-8, so a Big5
// text through its own writers comes out garbled, and a raw Big5 text through its reader can
// have a trail byte taken for an escape. The functions below convert at the boundary instead:
// the JSON text is in the active code page, the values in Json::Value are code-page text (as
// the program stores and compares them), and escapes such as \u4e2d become code-page
// characters. Use them for any JSON that may carry non-ASCII text.
#pragma once
#include <json/json.h>

#include <string>
#include <string_view>

#include "platform/mfc/CString.h"

// Parses one JSON document with the reader's default features (comments allowed; collected
// when collectComments). FALSE on a syntax error or nesting deeper than jsoncpp's limit (1000),
// with jsoncpp's message in *errors when given; it never throws. Comments are not kept in root.
BOOL GoxJsonParse(LPCSTR text, Json::Value& root, BOOL collectComments = TRUE, CString* errors = nullptr);
BOOL GoxJsonParse(const CString& text, Json::Value& root, BOOL collectComments = TRUE, CString* errors = nullptr);
// The same for UTF-8 text from a peer (a server's answer): read with the defaults of jsoncpp's
// CharReaderBuilder, the strings left in UTF-8. FALSE with jsoncpp's message in *errors on a
// syntax error or nesting deeper than 1000; it never throws.
BOOL GoxJsonParseUtf8(std::string_view text, Json::Value& root, std::string* errors = nullptr);

// The indented form of jsoncpp's styled writer and the compact form of its fast writer, each
// ending with a line feed, in the active code page.
CString GoxJsonWriteStyled(const Json::Value& root);
CString GoxJsonWriteFast(const Json::Value& root);
